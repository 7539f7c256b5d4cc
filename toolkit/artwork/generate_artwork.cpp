// Paints the toolkit's raster pictures (logo, folder-list glyphs, hue panel,
// acrylic noise, control previews) into the build tree. Every picture is a
// pure function of its file name, so builds are reproducible.
//
// usage: generate_artwork <output folder> <relative file>...

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSize>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>

namespace {

constexpr int kNoiseWidth = 800;
constexpr int kNoiseHeight = 600;
constexpr int kNoiseMin = 24;
constexpr int kNoiseMax = 226;
constexpr double kNoiseMean = 127.0;
constexpr double kNoiseDeviation = 30.0;
constexpr std::uint32_t kNoiseSeed = 20231231u;

constexpr int kHuePanelSize = 256;
constexpr int kLogoSize = 192;
constexpr int kPreviewSize = 72;
constexpr double kPi = 3.14159265358979323846;

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// Grey levels with equal R, G and B, roughly normal around the mean and
// clamped to the allowed range. std::normal_distribution is not portable, so
// the transform is written out (Box-Muller on mt19937's specified stream).
QImage noise()
{
    QImage image(kNoiseWidth, kNoiseHeight, QImage::Format_ARGB32);
    std::mt19937 engine(kNoiseSeed);
    auto uniform = [&engine] { return (double(engine()) + 0.5) / 4294967296.0; };
    for (int y = 0; y < kNoiseHeight; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < kNoiseWidth; ++x) {
            const double z = std::sqrt(-2.0 * std::log(uniform())) * std::cos(2.0 * kPi * uniform());
            const int level = std::clamp(int(std::lround(kNoiseMean + kNoiseDeviation * z)), kNoiseMin, kNoiseMax);
            line[x] = qRgba(level, level, level, 255);
        }
    }
    return image;
}

// Hue runs from red at the left edge back to red at the right edge, sampled at
// the pixel centres as the panel picks them; saturation falls from full at the
// top to none (white) at the bottom, one step per row.
QImage huePanel()
{
    QImage image(kHuePanelSize, kHuePanelSize, QImage::Format_ARGB32);
    for (int y = 0; y < kHuePanelSize; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const double saturation = (255.0 - y) / 255.0;
        for (int x = 0; x < kHuePanelSize; ++x) {
            const double hue = (x + 0.5) / kHuePanelSize;
            line[x] = QColor::fromHsvF(float(hue), float(saturation), 1.0f).rgba();
        }
    }
    return image;
}

void strokeLines(QImage &image, const QColor &color, double width, const QList<QLineF> &lines)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    for (const QLineF &line : lines)
        painter.drawLine(line);
}

// A plus of two 2 px bars across the whole image; the first pixel column of
// each bar is a grey edge (dark for the black glyph, light for the white one).
QImage plus(const QColor &color, const QColor &edge)
{
    QImage image = blank(28, 28);
    for (int i = 0; i < 28; ++i) {
        image.setPixelColor(13, i, edge);
        image.setPixelColor(14, i, color);
    }
    for (int i = 0; i < 28; ++i) {
        image.setPixelColor(i, 13, i == 0 ? edge : color);
        image.setPixelColor(i, 14, i == 0 ? edge : color);
    }
    return image;
}

// A diagonal cross from corner to corner whose smoothed edges are opaque greys
// between the glyph colour and its opposite.
QImage closeCross(const QColor &color)
{
    QImage coverage = blank(15, 15);
    strokeLines(coverage, Qt::black, 1.5, {QLineF(0.5, 0.5, 14.5, 14.5), QLineF(14.5, 0.5, 0.5, 14.5)});
    const QColor opposite = color == QColor(Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
    QImage image = blank(15, 15);
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 15; ++x) {
            const double c = coverage.pixelColor(x, y).alphaF();
            if (c <= 0)
                continue;
            auto mix = [c](int from, int to) { return int(std::lround(from + (to - from) * c)); };
            image.setPixelColor(x, y, QColor(mix(opposite.red(), color.red()), mix(opposite.green(), color.green()),
                                             mix(opposite.blue(), color.blue())));
        }
    }
    return image;
}

QImage logo()
{
    QImage image = blank(kLogoSize, kLogoSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(8, 8, kLogoSize - 16, kLogoSize - 16);
    QLinearGradient gradient(tile.topLeft(), tile.bottomRight());
    gradient.setColorAt(0, QColor(0x29, 0xc4, 0xcc));
    gradient.setColorAt(1, QColor(0x00, 0x7a, 0x85));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(tile, 36, 36);

    // Three stacked rounded panes: the toolkit's layered surfaces.
    const QList<QPair<QRectF, int>> panes = {
        {QRectF(46, 52, 76, 56), 90},
        {QRectF(58, 70, 76, 56), 160},
        {QRectF(70, 88, 76, 56), 255},
    };
    for (const auto &pane : panes) {
        painter.setBrush(QColor(255, 255, 255, pane.second));
        painter.drawRoundedRect(pane.first, 12, 12);
    }
    return image;
}

// Initials of a CamelCase name: "AppBarToggleButton" -> "ABT"; a single word
// keeps two letters ("Grid" -> "Gr").
QString abbreviation(const QString &name)
{
    QString letters;
    for (const QChar c : name) {
        if (c.isUpper())
            letters += c;
    }
    if (letters.size() <= 1)
        return name.left(2);
    return letters.left(3);
}

std::uint32_t fnv1a(const QString &text)
{
    std::uint32_t hash = 2166136261u;
    for (const QChar c : text) {
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    return hash;
}

QSize previewSize(const QString &name)
{
    static const QHash<QString, QSize> odd = {
        {QStringLiteral("AnimatedIcon"), {72, 73}},
        {QStringLiteral("AppBarSeparator"), {72, 73}},
        {QStringLiteral("Canvas"), {72, 73}},
        {QStringLiteral("ConnectedAnimation"), {72, 73}},
        {QStringLiteral("EasingFunction"), {72, 73}},
        {QStringLiteral("Grid"), {72, 73}},
        {QStringLiteral("IconElement"), {72, 73}},
        {QStringLiteral("Line"), {72, 73}},
        {QStringLiteral("RelativePanel"), {72, 73}},
        {QStringLiteral("RepeatButton"), {72, 73}},
        {QStringLiteral("RichTextBlock"), {72, 73}},
        {QStringLiteral("StackPanel"), {72, 73}},
        {QStringLiteral("VariableSizedWrapGrid"), {72, 73}},
        {QStringLiteral("VerticalLine"), {72, 73}},
        {QStringLiteral("Viewbox"), {72, 73}},
        {QStringLiteral("MediaPlayerElement"), {74, 72}},
        {QStringLiteral("ColorPaletteResources"), {76, 72}},
    };
    return odd.value(name, QSize(kPreviewSize, kPreviewSize));
}

QImage preview(const QString &name)
{
    const QSize size = previewSize(name);
    QImage image = blank(size.width(), size.height());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const int hue = int(fnv1a(name) % 360u);
    const QRectF tile = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(4, 4, -4, -4);
    QLinearGradient gradient(tile.topLeft(), tile.bottomLeft());
    gradient.setColorAt(0, QColor::fromHsv(hue, 120, 225));
    gradient.setColorAt(1, QColor::fromHsv(hue, 160, 185));
    painter.setPen(QPen(QColor::fromHsv(hue, 170, 160), 1));
    painter.setBrush(gradient);
    painter.drawRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(abbreviation(name).size() > 2 ? 18 : 24);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(tile, Qt::AlignCenter, abbreviation(name));
    return image;
}

QImage paint(const QString &relative)
{
    static const QHash<QString, std::function<QImage()>> fixed = {
        {QStringLiteral("images/logo.png"), logo},
        {QStringLiteral("images/acrylic/noise.png"), noise},
        {QStringLiteral("images/color_dialog/HuePanel.png"), huePanel},
        {QStringLiteral("images/folder_list_dialog/Add_black.png"), [] { return plus(Qt::black, QColor(69, 69, 69)); }},
        {QStringLiteral("images/folder_list_dialog/Add_white.png"), [] { return plus(Qt::white, QColor(186, 186, 186)); }},
        {QStringLiteral("images/folder_list_dialog/Close_black.png"), [] { return closeCross(Qt::black); }},
        {QStringLiteral("images/folder_list_dialog/Close_white.png"), [] { return closeCross(Qt::white); }},
    };
    if (const auto it = fixed.constFind(relative); it != fixed.constEnd())
        return (*it)();

    static const QRegularExpression control(QStringLiteral("^images/controls/([A-Za-z]+)\\.png$"));
    if (const auto match = control.match(relative); match.hasMatch())
        return preview(match.captured(1));
    return {};
}

} // namespace

int main(int argc, char *argv[])
{
    // Text needs a GUI application; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() < 3) {
        err << "usage: generate_artwork <output folder> <relative file>...\n";
        return 2;
    }
    const QDir out(args.at(1));
    for (const QString &relative : args.mid(2)) {
        const QImage image = paint(relative);
        if (image.isNull()) {
            err << "generate_artwork: no painter for " << relative << '\n';
            return 1;
        }
        const QString path = out.filePath(relative);
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !image.save(path, "PNG")) {
            err << "generate_artwork: cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
