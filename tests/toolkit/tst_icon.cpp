/*
 * Tests the icon layer from file to pixel: theme words and paths, rewriting of svg attributes,
 * drawing into rectangles, the engines behind QIcon, and the themed icon of an Action. Most tests
 * draw into an image and read it back through opaqueColor and transparentPixels, which ignore
 * half-covered edge pixels. FileIcon provides themed icons over chosen files, and RecordingEngine
 * reveals what SorvelIconEngine hands to the QIcon it wraps. The theme is shared state: init()
 * sets it to light before each row, and tests that need dark switch it themselves, often after
 * making the icon to see whether it follows.
 */
#include "support/dark_theme.h"
#include <QtTest>

#include <QDir>
#include <QDomDocument>
#include <QPainter>
#include <QSvgRenderer>
#include <QToolButton>

#include "support/test_support.h"
#include "toolkit/base/config.h"
#include "toolkit/base/icon.h"

using namespace lumetta;
using testsupport::setDarkTheme;

// Test columns and QFETCH carry values through the meta-type system, which has to know this type.
// The macro specialises a template of Qt's and therefore stands outside any namespace.
Q_DECLARE_METATYPE(lumetta::PathIndexes)

// Disabled and selected icons are dimmed by these opacities.
static_assert(SorvelIconEngine::DISABLED_OPACITY == 0.5 && SorvelIconEngine::SELECTED_OPACITY == 0.7);

namespace {

QString dataFile(const QString &name)
{
    return testsupport::sourceDataDir() + QStringLiteral("/toolkit/data/icon/") + name;
}

QImage blankImage(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so without this fill the untouched ones could not be
    // counted as transparent.
    image.fill(Qt::transparent);
    return image;
}

// The one colour of the fully opaque pixels, invalid when they disagree or none exists;
// every other pixel must be antialiasing or fully transparent.
QColor opaqueColor(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    QColor found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Partly covered pixels are passed over without a check, so a glyph with soft edges
            // still yields one colour. Opaque red next to opaque blue gives the invalid QColor.
            if (c.alpha() != 255)
                continue;
            if (found.isValid() && found != c)
                return QColor();
            // Rebuilt from 8-bit channels, the colour compares equal to one written as QColor(0,
            // 255, 0).
            found = QColor::fromRgba(c.rgba());
        }
    }
    return found;
}

int transparentPixels(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    // The comparison below yields 0 or 1, so the sum counts pixels whose alpha is exactly 0; a
    // faint edge pixel is not among them.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).alpha() == 0;
    return count;
}

// Lists the fill of each path in document order. A path with no fill attribute gives "-", which
// keeps it apart from one that is explicitly black. An empty text gives an empty list.
QList<QString> pathFills(const QString &svg)
{
    QDomDocument dom;
    dom.setContent(svg);
    QList<QString> fills;
    const QDomNodeList paths = dom.elementsByTagName(QStringLiteral("path"));
    for (int i = 0; i < paths.count(); ++i)
        fills.append(paths.item(i).toElement().attribute(QStringLiteral("fill"), QStringLiteral("-")));
    return fills;
}

// A themed icon over two files of the test's own.
class FileIcon : public SorvelIconBase
{
public:
    FileIcon(QString light, QString dark) : m_light(std::move(light)), m_dark(std::move(dark)) {}
    QString path(Theme theme = Theme::AUTO) const override
    {
        // getIconColor resolves AUTO to the current theme, so the file is chosen anew at each call
        // and the icon follows a theme switch.
        return getIconColor(theme) == QLatin1String("white") ? m_dark : m_light;
    }

private:
    QString m_light;
    QString m_dark;
};

// Records what a QIcon built on it is asked to paint.
class RecordingEngine : public QIconEngine
{
public:
    // The opacity is stored at the moment of the call because the engine under test puts the
    // painter's value back afterwards.
    struct Call
    {
        QRect rect;
        QIcon::Mode mode;
        QIcon::State state;
        qreal opacity;
    };
    explicit RecordingEngine(QList<Call> *calls) : m_calls(calls) {}
    // Draws nothing on purpose: the tests read the arguments handed down, not pixels.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        m_calls->append({rect, mode, state, painter->opacity()});
    }
    // A clone writes to the same list, so a call is recorded whichever copy of the engine QIcon
    // paints with.
    QIconEngine *clone() const override { return new RecordingEngine(m_calls); }

private:
    // Not owned; the list has to exist for as long as an icon built on this engine is painted.
    QList<Call> *m_calls;
};

// Saves a one-coloured picture and returns its path. The file goes away with dir, so the caller
// keeps dir alive while an icon may still read it.
QString writePng(const QTemporaryDir &dir, const QString &name, const QColor &color, QSize size = {16, 16})
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

} // namespace

class tst_Icon : public QObject
{
    Q_OBJECT

private slots:
    void init() { setDarkTheme(false); }
    void cleanupTestCase() { setDarkTheme(false); }

    void iconColor_data();
    void iconColor();
    void builtInPath_data();
    void builtInPath();
    void builtInMembers();
    void builtInFiles();
    void builtInGlyphRecolours();
    void writeSvgAttributes_data();
    void writeSvgAttributes();
    void drawSvgIconSources();
    void iconFixedAndColoured();
    void renderKinds();
    void coloredIcon_data();
    void coloredIcon();
    void iconFollowsThemeWhenDrawn();
    void toQIconKinds();
    void drawIconPlainQIcon();
    void engineOpacityAndState_data();
    void engineOpacityAndState();
    void engineRectAdjustment_data();
    void engineRectAdjustment();
    void engineFollowsTheme_data();
    void engineFollowsTheme();
    void enginePixmapAndClone();
    void toolButtonFollowsTheme();
    void svgEngine();
    void actionConstructors();
    void actionThemedIcon();
    void nullThemedIcon_data();
    void nullThemedIcon();
};

void tst_Icon::iconColor_data()
{
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("word");
    // In this row and the next the application runs in the opposite theme, so a right answer can
    // only come from the argument.
    QTest::newRow("light") << Theme::LIGHT << false << true << "black";
    QTest::newRow("dark") << Theme::DARK << false << false << "white";
    QTest::newRow("auto in light") << Theme::AUTO << false << false << "black";
    QTest::newRow("auto in dark") << Theme::AUTO << false << true << "white";
    QTest::newRow("light reversed") << Theme::LIGHT << true << false << "white";
    QTest::newRow("dark reversed") << Theme::DARK << true << true << "black";
    // AUTO is resolved first and reversed second: dark gives white, which then turns into black.
    QTest::newRow("auto in dark reversed") << Theme::AUTO << true << true << "black";
}

void tst_Icon::iconColor()
{
    QFETCH(Theme, theme);
    QFETCH(bool, reverse);
    QFETCH(bool, dark);
    QFETCH(QString, word);
    setDarkTheme(dark);
    QCOMPARE(getIconColor(theme, reverse), word);
}

void tst_Icon::builtInPath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<QString>("path");
    // Paths are written out in full because no single rule leads from member to file name: IOT
    // keeps its capitals, while ARROW_DOWN leads to ChevronDown.
    const QString base = QStringLiteral(":/lumetta/images/icons/");
    QTest::newRow("add dark") << "ADD" << Theme::DARK << base + "Add_white.svg";
    QTest::newRow("add light") << "ADD" << Theme::LIGHT << base + "Add_black.svg";
    // BOOK_SHELF and LIBRARY are one object, and looking it up under this second name has to work
    // as well.
    QTest::newRow("book shelf alias") << "BOOK_SHELF" << Theme::LIGHT << base + "BookShelf_black.svg";
    QTest::newRow("iot keeps capitals") << "IOT" << Theme::DARK << base + "IOT_white.svg";
    QTest::newRow("vpn keeps capitals") << "VPN" << Theme::LIGHT << base + "VPN_black.svg";
    QTest::newRow("arrow down") << "ARROW_DOWN" << Theme::LIGHT << base + "ChevronDown_black.svg";
    QTest::newRow("background fill") << "BACKGROUND_FILL" << Theme::DARK << base + "BackgroundColor_white.svg";
    // The file name is spelled differently from the member here, while in the next row the odd
    // spelling is shared by both.
    QTest::newRow("hightlight") << "HIGHTLIGHT" << Theme::LIGHT << base + "Highlight_black.svg";
    QTest::newRow("constract") << "CONSTRACT" << Theme::LIGHT << base + "Constract_black.svg";
    QTest::newRow("care up solid") << "CARE_UP_SOLID" << Theme::DARK << base + "CareUpSolid_white.svg";
    QTest::newRow("github") << "GITHUB" << Theme::LIGHT << base + "GitHub_black.svg";
}

void tst_Icon::builtInPath()
{
    QFETCH(QString, name);
    QFETCH(Theme, theme);
    QFETCH(QString, path);
    const SorvelIcon *icon = SorvelIcon::fromName(name);
    // An unknown name gives null, so the pointer is checked before it is used.
    QVERIFY(icon);
    QCOMPARE(icon->path(theme), path);

    // The automatic theme is read at every call.
    setDarkTheme(theme == Theme::DARK);
    QCOMPARE(icon->path(), path);
}

void tst_Icon::builtInMembers()
{
    const auto &members = SorvelIcon::members();
    // Counts objects, not names: the one reachable as both LIBRARY and BOOK_SHELF is listed once.
    QCOMPARE(members.size(), 174);
    QCOMPARE(&SorvelIcon::BOOK_SHELF, &SorvelIcon::LIBRARY);
    QCOMPARE(SorvelIcon::BOOK_SHELF.name(), QStringLiteral("LIBRARY"));
    // Together with the first and last entry this pins the order of the list; a member inserted
    // ahead of LIBRARY would shift the index.
    QCOMPARE(members.indexOf(&SorvelIcon::LIBRARY), 95);
    QCOMPARE(members.count(&SorvelIcon::LIBRARY), 1);
    QCOMPARE(members.first(), &SorvelIcon::UP);
    QCOMPARE(members.last(), &SorvelIcon::EXPRESSIVE_INPUT_ENTRY);
    QCOMPARE(SorvelIcon::fromName(QStringLiteral("NOT_A_NAME")), nullptr);

    // A set drops repeats, so reaching 174 values again proves that no two members share one.
    QSet<QString> values;
    for (const SorvelIcon *member : members) {
        QCOMPARE(SorvelIcon::fromName(member->name()), member);
        values.insert(member->value());
    }
    QCOMPARE(values.size(), 174);
}

void tst_Icon::builtInFiles()
{
    const QDir folder(QStringLiteral(":/lumetta/images/icons"));
    // 174 members with a light and a dark file each make 348, so a stray or missing file changes
    // the count.
    QCOMPARE(folder.entryList(QDir::Files).size(), 348);
    QVERIFY(QFile::exists(QStringLiteral(":/lumetta/licenses/phosphor-icons-core.txt")));

    for (const SorvelIcon *member : SorvelIcon::members()) {
        for (Theme theme : {Theme::LIGHT, Theme::DARK}) {
            const QString path = member->path(theme);
            QFile file(path);
            QVERIFY2(file.open(QFile::ReadOnly), qPrintable(path));
            const QString svg = QString::fromUtf8(file.readAll());
            // One path, so recolouring by fill reaches the whole glyph.
            const QList<QString> fills = pathFills(svg);
            QCOMPARE(fills.size(), 1);
            // The attribute's text is compared, not the colour it means: a fill written as "white"
            // would fail here.
            QCOMPARE(fills.first(), theme == Theme::DARK ? QStringLiteral("#ffffff") : QStringLiteral("#000000"));
            QSvgRenderer renderer(path);
            QVERIFY2(renderer.isValid(), qPrintable(path));
            QCOMPARE(renderer.defaultSize(), QSize(16, 16));
        }
    }
    // The drawing may use far finer units than its default size of 16 by 16, because the renderer
    // scales the view box to the target.
    QCOMPARE(QSvgRenderer(SorvelIcon::CARE_DOWN_SOLID.path(Theme::LIGHT)).viewBox(), QRect(0, 0, 2048, 2048));
}

void tst_Icon::builtInGlyphRecolours()
{
    // Every glyph takes the colour wherever it draws and leaves the rest transparent.
    const QColor red(255, 0, 0);
    for (const SorvelIcon *member : SorvelIcon::members()) {
        QImage image = blankImage(32, 32);
        QPainter painter(&image);
        // The dark file is white, so a part that the new fill misses shows up as high green and
        // blue values.
        member->render(&painter, QRectF(0, 0, 32, 32), Theme::DARK, std::nullopt, {{"fill", red.name()}});
        painter.end();
        const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
        int drawn = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const QColor c = plain.pixelColor(x, y);
                if (c.alpha() == 0)
                    continue;
                ++drawn;
                // Edge pixels are checked too, whatever their alpha; the margin of 5 leaves room
                // for rounding in the premultiplied image.
                QVERIFY2(c.red() >= 250 && c.green() <= 5 && c.blue() <= 5,
                         qPrintable(member->value() + QStringLiteral(" at %1,%2").arg(x).arg(y)));
            }
        }
        // The upper bound is 1024 * 3 / 4 = 768 pixels: a glyph has to show something but must not
        // flood its square.
        QVERIFY2(drawn > 20 && drawn < 32 * 32 * 3 / 4, qPrintable(member->value()));
    }
}

void tst_Icon::writeSvgAttributes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<PathIndexes>("indexes");
    QTest::addColumn<SvgAttributes>("attributes");
    QTest::addColumn<QList<QString>>("fills");

    const SvgAttributes red{{"fill", "red"}};
    // Leaving the indexes out selects every path. The third path of this file has no fill of its
    // own, so "red" in its place shows that the attribute is added where it was absent.
    QTest::newRow("all paths") << "three_paths.svg" << PathIndexes() << red
                               << QList<QString>{"red", "red", "red"};
    // Indexes count from zero, so 1 is the middle path; the third is left without a fill
    // attribute.
    QTest::newRow("second only") << "three_paths.svg" << PathIndexes(QList<int>{1}) << red
                                 << QList<QString>{"#000000", "red", "-"};
    QTest::newRow("empty list means all") << "three_paths.svg" << PathIndexes(QList<int>{}) << red
                                          << QList<QString>{"red", "red", "red"};
    // Naming a path twice must have the effect of naming it once: an attribute written twice would
    // make the xml malformed.
    QTest::newRow("repeated index") << "three_paths.svg" << PathIndexes(QList<int>{0, 0}) << red
                                    << QList<QString>{"red", "#000000", "-"};
    // The three paths have the indexes 0 to 2, so 5 and -1 match nothing and are passed over,
    // leaving the fills as they were.
    QTest::newRow("index past the end") << "three_paths.svg" << PathIndexes(QList<int>{5, -1}) << red
                                        << QList<QString>{"#000000", "#000000", "-"};
    QTest::newRow("no attributes") << "three_paths.svg" << PathIndexes() << SvgAttributes()
                                   << QList<QString>{"#000000", "#000000", "-"};
    // The suffix has to be recognised whatever its case; otherwise the file would not be taken for
    // an svg.
    QTest::newRow("upper-case suffix") << "THREE_PATHS_UPPER.SVG" << PathIndexes(QList<int>{2}) << red
                                       << QList<QString>{"#000000", "#000000", "red"};
}

void tst_Icon::writeSvgAttributes()
{
    QFETCH(QString, file);
    QFETCH(PathIndexes, indexes);
    QFETCH(SvgAttributes, attributes);
    QFETCH(QList<QString>, fills);
    const QString svg = lumetta::writeSvg(dataFile(file), indexes, attributes);
    QCOMPARE(pathFills(svg), fills);
}

void tst_Icon::drawSvgIconSources()
{
    // Two attributes land on every chosen element; an existing fill is replaced, not doubled.
    const QString svg = writeSvg(dataFile("three_paths.svg"), std::nullopt, {{"fill", "#00ff00"}, {"stroke", "blue"}});
    // Two of the fills are replacements and one is new, on the path that had none; a doubled
    // attribute would raise the count above 3.
    QCOMPARE(svg.count(QStringLiteral("fill=")), 3);
    QCOMPARE(svg.count(QStringLiteral("stroke=\"blue\"")), 3);

    QTemporaryDir dir;
    const QString png = writePng(dir, "solid.png", Qt::red);
    // A picture that is not svg and a file that does not exist both end in an empty text instead
    // of an error.
    QCOMPARE(writeSvg(png, std::nullopt, {{"fill", "red"}}), QString());
    QCOMPARE(writeSvg(dir.filePath("missing.svg"), std::nullopt, {{"fill", "red"}}), QString());

    const QString recoloured = writeSvg(dataFile("three_paths.svg"), std::nullopt, {{"fill", "#00ff00"}});
    QImage asBytes = blankImage(30, 10);
    QPainter painter(&asBytes);
    // Passing bytes selects the overload that takes svg content; the same content as a QString
    // would be read as a file name.
    drawSvgIcon(recoloured.toUtf8(), &painter, QRectF(0, 0, 30, 10));
    painter.end();
    QCOMPARE(opaqueColor(asBytes), QColor(0, 255, 0));
    // The three paths fill the whole 30 by 10 drawing, so not a single pixel may stay transparent.
    QCOMPARE(transparentPixels(asBytes), 0);

    // Text is a file name: svg content passed as text draws nothing.
    QImage asText = blankImage(30, 10);
    painter.begin(&asText);
    drawSvgIcon(recoloured, &painter, QRectF(0, 0, 30, 10));
    painter.end();
    // 30 * 10 = 300, which means every pixel is still untouched.
    QCOMPARE(transparentPixels(asText), 300);

    // A fractional rectangle is used as it is: the left column is only half covered.
    QImage fractional = blankImage(40, 12);
    painter.begin(&fractional);
    drawSvgIcon(dataFile("three_paths.svg"), &painter, QRectF(0.5, 0.5, 30, 10));
    painter.end();
    // The rectangle starts at x = 0.5, so column 0 is covered from 0.5 to 1 and gets roughly half
    // the alpha. Rounding the rectangle to whole pixels would give 0 or 255 here.
    const int edgeAlpha = fractional.pixelColor(0, 5).alpha();
    QVERIFY2(edgeAlpha > 0 && edgeAlpha < 255, qPrintable(QString::number(edgeAlpha)));
    QCOMPARE(fractional.pixelColor(15, 5).alpha(), 255);
}

void tst_Icon::iconFixedAndColoured()
{
    const QImage darkGlyph = SorvelIcon::ADD.icon(Theme::DARK).pixmap(32, 32).toImage();
    QCOMPARE(opaqueColor(darkGlyph), QColor(Qt::white));

    // The alpha of 100 does not reach the glyph: if it did, there would be no opaque pixel and
    // opaqueColor would return an invalid colour.
    const QImage red = SorvelIcon::ADD.icon(Theme::LIGHT, QColor(255, 0, 0, 100)).pixmap(32, 32).toImage();
    QCOMPARE(opaqueColor(red), QColor(255, 0, 0));
    QVERIFY(transparentPixels(red) > 0);

    // No colour, an empty text, and an unreadable one (filled black).
    QCOMPARE(opaqueColor(SorvelIcon::ADD.icon(Theme::LIGHT, "").pixmap(32, 32).toImage()), QColor(Qt::black));
    // The dark file is white, so black shows that the unreadable name did replace the fill instead
    // of being ignored as the empty text is.
    QCOMPARE(opaqueColor(SorvelIcon::ADD.icon(Theme::DARK, "no-such-colour").pixmap(32, 32).toImage()),
             QColor(Qt::black));
    QCOMPARE(opaqueColor(SorvelIcon::ADD.icon(Theme::DARK, Qt::blue).pixmap(32, 32).toImage()), QColor(Qt::blue));

    // Fixed at the call: a theme switch later changes nothing.
    const QIcon fixed = SorvelIcon::ADD.icon();
    // The icon was made under the light theme, so it has to stay black even though path() would
    // now name the white file.
    setDarkTheme(true);
    QCOMPARE(opaqueColor(fixed.pixmap(32, 32).toImage()), QColor(Qt::black));

    QTemporaryDir dir;
    const FileIcon png(writePng(dir, "green.png", Qt::green), writePng(dir, "blue.png", Qt::blue));
    // A colour applies to svg files only. The png keeps its green, and LIGHT chooses it over the
    // blue one.
    QCOMPARE(opaqueColor(png.icon(Theme::LIGHT, Qt::red).pixmap(16, 16).toImage()), QColor(Qt::green));
}

void tst_Icon::renderKinds()
{
    QTemporaryDir dir;
    const FileIcon png(writePng(dir, "green.png", Qt::green), writePng(dir, "blue.png", Qt::blue));

    // A pixmap goes into the rectangle rounded to whole pixels.
    QImage image = blankImage(20, 20);
    QPainter painter(&image);
    // The fill attribute has no effect on a png, so the square stays green.
    png.render(&painter, QRectF(2.4, 2.4, 10.2, 10.2), Theme::LIGHT, std::nullopt, {{"fill", "red"}});
    painter.end();
    // The rectangle runs from 2.4 to 12.6. Pixels 2 and 11 must be painted and 1 and 13 must not;
    // pixel 12 is left out, as it depends on how the width is rounded.
    QCOMPARE(image.pixelColor(2, 2), QColor(Qt::green));
    QCOMPARE(image.pixelColor(11, 11), QColor(Qt::green));
    QCOMPARE(image.pixelColor(1, 1).alpha(), 0);
    QCOMPARE(image.pixelColor(13, 13).alpha(), 0);

    // Indexes without attributes draw the file itself.
    const FileIcon svg(dataFile("three_paths.svg"), dataFile("three_paths.svg"));
    QImage plain = blankImage(30, 10);
    painter.begin(&plain);
    svg.render(&painter, QRectF(0, 0, 30, 10), Theme::AUTO, QList<int>{1});
    painter.end();
    QCOMPARE(opaqueColor(plain), QColor(Qt::black));
}

void tst_Icon::coloredIcon_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<PathIndexes>("indexes");
    QTest::addColumn<QList<QColor>>("thirds");
    // Each row lists the expected colour of the left, middle and right third of the drawing, one
    // per path.
    const QColor red(255, 0, 0), blue(0, 0, 255), black(0, 0, 0);
    QTest::newRow("light theme") << false << PathIndexes() << QList<QColor>{red, red, red};
    QTest::newRow("dark theme") << true << PathIndexes() << QList<QColor>{blue, blue, blue};
    // The left path keeps the black of the file, and the right one has no fill and is drawn in
    // svg's default, which is black too.
    QTest::newRow("second path only") << false << PathIndexes(QList<int>{1}) << QList<QColor>{black, red, black};
}

void tst_Icon::coloredIcon()
{
    QFETCH(bool, dark);
    QFETCH(PathIndexes, indexes);
    QFETCH(QList<QColor>, thirds);
    // Both themes use the same file, so a difference in colour can only come from the two colours
    // given to colored().
    const FileIcon svg(dataFile("three_paths.svg"), dataFile("three_paths.svg"));
    const auto colored = svg.colored(QColor("red"), Qt::blue);
    // The wrapper refers to the very object it was made from and not to a copy, so svg has to
    // outlive colored.
    QCOMPARE(&colored->sorvelIcon(), &svg);
    // Switched after the coloured icon was made, so the colour has to be chosen at the time of
    // drawing.
    setDarkTheme(dark);

    QImage image = blankImage(30, 10);
    QPainter painter(&image);
    // The caller's fill is replaced by the theme's colour.
    drawIcon(colored, &painter, QRectF(0, 0, 30, 10), QIcon::Off, {{"fill", "#00ff00"}}, indexes);
    painter.end();
    // The samples at x = 5, 15 and 25 are the middles of the three 10-pixel bands, clear of the
    // seams between paths.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(image.pixelColor(5 + 10 * i, 5), thirds.at(i));

    // icon() and qicon() show the wrapped glyph's plain file.
    QCOMPARE(opaqueColor(colored->icon().pixmap(30, 10).toImage()), QColor(Qt::black));
    QCOMPARE(opaqueColor(colored->qicon().pixmap(30, 10).toImage()), QColor(Qt::black));
}

void tst_Icon::iconFollowsThemeWhenDrawn()
{
    // Made under the light theme. The QIcon part holds the black glyph from then on, while
    // drawIcon goes through the themed icon and asks for the file again.
    const Icon icon(SorvelIcon::ADD);
    QCOMPARE(&icon.sorvelIcon(), &SorvelIcon::ADD);
    setDarkTheme(true);

    QImage drawn = blankImage(32, 32);
    QPainter painter(&drawn);
    drawIcon(icon, &painter, QRectF(0, 0, 32, 32));
    painter.end();
    QCOMPARE(opaqueColor(drawn), QColor(Qt::white));

    // As a plain QIcon it keeps the glyph of the theme it was made in.
    QCOMPARE(opaqueColor(icon.pixmap(32, 32).toImage()), QColor(Qt::black));

    // A coloured icon made at run time outlives the expression that made it.
    IconValue value(SorvelIcon::ADD.colored(Qt::red, Qt::green));
    QImage coloured = blankImage(32, 32);
    painter.begin(&coloured);
    drawIcon(value, &painter, QRectF(0, 0, 32, 32));
    painter.end();
    // The dark theme is still on, so the second of the two colours is the one to show.
    QCOMPARE(opaqueColor(coloured), QColor(Qt::green));
}

void tst_Icon::toQIconKinds()
{
    // No icon at all stays that way and is not turned into an empty QIcon, which is a different
    // kind.
    QCOMPARE(toQIcon(IconValue()).kind(), IconValue::Kind::None);

    const Icon icon(SorvelIcon::ADD);
    const IconValue fromIcon = toQIcon(icon);
    QCOMPARE(fromIcon.kind(), IconValue::Kind::Icon);
    QCOMPARE(fromIcon.sorvelIcon(), &SorvelIcon::ADD);
    // Equal cache keys mean that the same icon data was passed through and not built anew.
    QCOMPARE(fromIcon.qicon().cacheKey(), icon.cacheKey());

    // A text is taken as a file path. The result is an ordinary QIcon that remembers no themed
    // icon, so it shows the white file although the theme is light.
    const IconValue fromPath = toQIcon(SorvelIcon::ADD.path(Theme::DARK));
    QCOMPARE(fromPath.kind(), IconValue::Kind::QIcon);
    QCOMPARE(opaqueColor(fromPath.qicon().pixmap(32, 32).toImage()), QColor(Qt::white));

    const IconValue fromThemed = toQIcon(SorvelIcon::ADD);
    QCOMPARE(fromThemed.kind(), IconValue::Kind::QIcon);
    // The kind alone no longer tells that this came from a themed icon, yet it shows the glyph of
    // the current theme.
    QCOMPARE(opaqueColor(fromThemed.qicon().pixmap(32, 32).toImage()), QColor(Qt::black));

    // An empty QIcon is a QIcon, not nothing.
    QCOMPARE(toQIcon(QIcon()).kind(), IconValue::Kind::QIcon);
}

void tst_Icon::drawIconPlainQIcon()
{
    QTemporaryDir dir;
    QIcon icon;
    icon.addFile(writePng(dir, "off.png", Qt::red, {8, 8}), QSize(8, 8), QIcon::Normal, QIcon::Off);
    icon.addFile(writePng(dir, "on.png", Qt::blue, {8, 8}), QSize(8, 8), QIcon::Normal, QIcon::On);

    QImage image = blankImage(16, 16);
    QPainter painter(&image);
    // The offset of 0.2 rounds away, leaving a target of 16 by 16 at the origin.
    drawIcon(icon, &painter, QRectF(0.2, 0.2, 16, 16), QIcon::On, {{"fill", "#00ff00"}});
    painter.end();
    // Centred, in the On variant, attributes ignored.
    QCOMPARE(image.pixelColor(8, 8), QColor(Qt::blue));
    // QIcon does not enlarge an 8-pixel picture, so in a 16-pixel target it sits at 4 to 11 in
    // each direction: (1, 1) stays empty and (4, 4) is its first pixel.
    QCOMPARE(image.pixelColor(1, 1).alpha(), 0);
    QCOMPARE(image.pixelColor(4, 4), QColor(Qt::blue));
}

void tst_Icon::engineOpacityAndState_data()
{
    QTest::addColumn<QIcon::Mode>("mode");
    QTest::addColumn<QIcon::State>("state");
    QTest::addColumn<qreal>("opacity");
    // The painter comes in at 0.9, and the normal and active modes must leave that as it is.
    QTest::newRow("normal") << QIcon::Normal << QIcon::Off << 0.9;
    QTest::newRow("active") << QIcon::Active << QIcon::Off << 0.9;
    // The dimmed modes replace the painter's opacity and do not multiply it: the expected value is
    // 0.5, not 0.9 * 0.5 = 0.45.
    QTest::newRow("disabled") << QIcon::Disabled << QIcon::Off << SorvelIconEngine::DISABLED_OPACITY;
    QTest::newRow("selected, on") << QIcon::Selected << QIcon::On << SorvelIconEngine::SELECTED_OPACITY;
}

void tst_Icon::engineOpacityAndState()
{
    QFETCH(QIcon::Mode, mode);
    QFETCH(QIcon::State, state);
    QFETCH(qreal, opacity);
    QList<RecordingEngine::Call> calls;
    // QIcon takes ownership of the recording engine, while the list stays with the test and is
    // declared first so that it outlives both.
    SorvelIconEngine engine(QIcon(new RecordingEngine(&calls)), true);

    QImage image = blankImage(16, 16);
    QPainter painter(&image);
    painter.setOpacity(0.9);
    engine.paint(&painter, QRect(0, 0, 16, 16), mode, state);
    // The painter belongs to the caller, so its opacity has to be back to the old value once paint
    // returns.
    QCOMPARE(painter.opacity(), 0.9);
    painter.end();

    QCOMPARE(calls.size(), 1);
    // The dimming is already done through the opacity. Handing down Disabled as well could make
    // the wrapped icon grey itself a second time, so only the state is passed on unchanged.
    QCOMPARE(calls.first().mode, QIcon::Normal);
    QCOMPARE(calls.first().state, state);
    QVERIFY(qFuzzyCompare(calls.first().opacity, opacity));
}

void tst_Icon::engineRectAdjustment_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("painted");
    // A left edge of exactly 19 moves to 18 while the right side stays: 19 + 16 and 18 + 17 both
    // give 35. The height and the top are untouched.
    QTest::newRow("left edge 19") << QRect(19, 4, 16, 16) << QRect(18, 4, 17, 16);
    QTest::newRow("left edge 19, other size") << QRect(19, 0, 8, 30) << QRect(18, 0, 9, 30);
    // The neighbours 18 and 20 pass unchanged, which shows that the adjustment applies to one
    // value and is no general rounding to even numbers.
    QTest::newRow("left edge 18") << QRect(18, 4, 16, 16) << QRect(18, 4, 16, 16);
    QTest::newRow("left edge 20") << QRect(20, 4, 16, 16) << QRect(20, 4, 16, 16);
}

void tst_Icon::engineRectAdjustment()
{
    QFETCH(QRect, rect);
    QFETCH(QRect, painted);
    QList<RecordingEngine::Call> calls;
    SorvelIconEngine engine(QIcon(new RecordingEngine(&calls)));
    QImage image = blankImage(64, 64);
    QPainter painter(&image);
    engine.paint(&painter, rect, QIcon::Normal, QIcon::Off);
    painter.end();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().rect, painted);
}

void tst_Icon::engineFollowsTheme_data()
{
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<QColor>("inLight");
    QTest::addColumn<QColor>("inDark");
    QTest::newRow("follows") << false << QColor(Qt::black) << QColor(Qt::white);
    QTest::newRow("reversed") << true << QColor(Qt::white) << QColor(Qt::black);
}

void tst_Icon::engineFollowsTheme()
{
    QFETCH(bool, reverse);
    QFETCH(QColor, inLight);
    QFETCH(QColor, inDark);

    // This icon and the next reach the engine by two routes, from the themed icon directly and
    // through an Icon. Both have to read the theme at every request and apply the reverse flag to
    // it.
    const QIcon themed = SorvelIcon::ADD.qicon(reverse);
    const QIcon fromIcon(new SorvelIconEngine(Icon(SorvelIcon::ADD), reverse));
    QCOMPARE(opaqueColor(themed.pixmap(32, 32).toImage()), inLight);
    QCOMPARE(opaqueColor(fromIcon.pixmap(32, 32).toImage()), inLight);
    // The same two QIcon objects are asked again after the switch, so a pixmap kept from the first
    // request would show up as the old colour.
    setDarkTheme(true);
    QCOMPARE(opaqueColor(themed.pixmap(32, 32).toImage()), inDark);
    QCOMPARE(opaqueColor(fromIcon.pixmap(32, 32).toImage()), inDark);

    // A plain QIcon is shown unchanged whatever the theme and the flag.
    const QIcon plain(new SorvelIconEngine(QIcon(SorvelIcon::ADD.path(Theme::LIGHT)), reverse));
    QCOMPARE(opaqueColor(plain.pixmap(32, 32).toImage()), QColor(Qt::black));
}

void tst_Icon::enginePixmapAndClone()
{
    // Widgets skip null icons: a theme-following icon must not look null.
    QVERIFY(!SorvelIcon::ADD.qicon().isNull());
    QVERIFY(!SorvelIcon::ADD.icon(Theme::AUTO, Qt::red).isNull());

    SorvelIconEngine engine(SorvelIcon::ADD);
    const QImage pixmap = engine.pixmap(QSize(32, 32), QIcon::Normal, QIcon::Off).toImage();
    QCOMPARE(pixmap.size(), QSize(32, 32));
    // The area around the glyph has to be transparent, which requires the engine to clear the
    // pixmap before painting on it.
    QVERIFY(transparentPixels(pixmap) > 0);
    QCOMPARE(opaqueColor(pixmap), QColor(Qt::black));

    // clone() hands its result over to the caller, hence the unique_ptr. An equal picture shows
    // that the copy took the themed icon along.
    std::unique_ptr<QIconEngine> copy(engine.clone());
    QCOMPARE(copy->pixmap(QSize(32, 32), QIcon::Normal, QIcon::Off).toImage(), pixmap);
}

void tst_Icon::toolButtonFollowsTheme()
{
    QToolButton button;
    // Grey 128 lies between the black and the white glyph, so either one stands out: black lowers
    // the minimum, white raises the maximum.
    button.setStyleSheet(QStringLiteral("QToolButton { background: rgb(128, 128, 128); border: none; }"));
    button.setIconSize(QSize(32, 32));
    button.setFixedSize(48, 48);
    button.setIcon(SorvelIcon::ADD.qicon());

    // The darkest and the lightest pixel of the button: only the glyph leaves the grey.
    const auto extremes = [&button] {
        const QImage image = button.grab().toImage();
        int lo = 255, hi = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int v = qGray(image.pixel(x, y));
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        return std::make_pair(lo, hi);
    };
    auto [lo, hi] = extremes();
    // Black glyph: the darkest pixel is near 0, and nothing is brighter than the grey of 128, give
    // or take a small margin.
    QVERIFY2(lo < 10 && hi < 140, qPrintable(QStringLiteral("%1 %2").arg(lo).arg(hi)));
    // No call on the button follows the switch; the next grab paints it anew, and the icon has to
    // pick up the theme on its own.
    setDarkTheme(true);
    std::tie(lo, hi) = extremes();
    // White glyph: now the grey is the darkest colour and the maximum comes close to 255.
    QVERIFY2(lo > 120 && hi > 245, qPrintable(QStringLiteral("%1 %2").arg(lo).arg(hi)));
}

void tst_Icon::svgEngine()
{
    // Colouring the first path alone makes the drawing lopsided, so the samples below also tell
    // where each part landed.
    const QString svg = writeSvg(dataFile("three_paths.svg"), QList<int>{0}, {{"fill", "#ff0000"}});
    // Unlike drawSvgIcon, this engine takes a text as svg content and not as a file name.
    SvgIconEngine engine(svg);
    const QImage normal = engine.pixmap(QSize(30, 10), QIcon::Normal, QIcon::Off).toImage();
    QCOMPARE(normal.size(), QSize(30, 10));
    QCOMPARE(normal.pixelColor(5, 5), QColor(Qt::red));
    QCOMPARE(normal.pixelColor(15, 5), QColor(Qt::black));
    // Mode and state make no difference here: unlike SorvelIconEngine, this engine does not dim a
    // disabled icon.
    QCOMPARE(engine.pixmap(QSize(30, 10), QIcon::Disabled, QIcon::On).toImage(), normal);

    const QImage square = engine.pixmap(QSize(32, 32), QIcon::Normal, QIcon::Off).toImage();
    QCOMPARE(square.size(), QSize(32, 32));
    // Stretched over the whole square.
    QCOMPARE(transparentPixels(square), 0);
    // The 3 to 1 proportion of the drawing is not kept. Each path is about 32 / 3 = 10.7 pixels
    // wide and reaches down to the last row, so red is found at x = 5, y = 31.
    QCOMPARE(square.pixelColor(5, 31), QColor(Qt::red));

    std::unique_ptr<QIconEngine> copy(engine.clone());
    QVERIFY(copy.get() != &engine);
    QCOMPARE(copy->pixmap(QSize(30, 10), QIcon::Normal, QIcon::Off).toImage(), normal);
}

void tst_Icon::actionConstructors()
{
    // Declared ahead of the actions so that it is destroyed after them. A parent that went first
    // would delete its children, and these live on the stack.
    QObject parent;
    Action bare;
    QCOMPARE(bare.text(), QString());
    QCOMPARE(bare.parent(), nullptr);
    // An action without an icon answers with a null QIcon and not with the kind None, so code that
    // asks for the kind has to test the QIcon as well.
    QCOMPARE(bare.icon().kind(), IconValue::Kind::QIcon);
    QVERIFY(bare.icon().qicon().isNull());

    // A lone nullptr has to select the constructor that takes a parent, not one that takes a text
    // or an icon.
    Action nullParent(nullptr);
    QCOMPARE(nullParent.parent(), nullptr);

    Action text(QStringLiteral("Open"), &parent);
    QCOMPARE(text.text(), QStringLiteral("Open"));
    QCOMPARE(text.parent(), &parent);
    QCOMPARE(text.sorvelIcon(), nullptr);

    // An Icon is a QIcon: no themed icon is stored.
    Action fromIcon(Icon(SorvelIcon::ADD), QStringLiteral("Add"), &parent);
    QCOMPARE(fromIcon.sorvelIcon(), nullptr);
    QCOMPARE(fromIcon.icon().kind(), IconValue::Kind::QIcon);

    const FileIcon own(dataFile("three_paths.svg"), dataFile("three_paths.svg"));
    Action ownSet(own, QStringLiteral("Own"), &parent);
    // The action keeps the address of the themed icon and no copy of it, so own has to outlive
    // ownSet; the order of declaration sees to that.
    QCOMPARE(ownSet.sorvelIcon(), &own);
    QCOMPARE(ownSet.icon().kind(), IconValue::Kind::Icon);
}

void tst_Icon::actionThemedIcon()
{
    Action action(SorvelIcon::DOWNLOAD, QStringLiteral("Download"));
    const IconValue icon = action.icon();
    QCOMPARE(icon.kind(), IconValue::Kind::Icon);
    QCOMPARE(icon.sorvelIcon(), &SorvelIcon::DOWNLOAD);
    // QAction::icon() is not virtual and is hidden by Action's own icon(), so the qualified call
    // is what reaches the plain QIcon stored in the base class.
    QCOMPARE(opaqueColor(action.QAction::icon().pixmap(32, 32).toImage()), QColor(Qt::black));

    setDarkTheme(true);
    QCOMPARE(opaqueColor(action.icon().qicon().pixmap(32, 32).toImage()), QColor(Qt::white));
    // The QAction itself does not follow the theme.
    QCOMPARE(opaqueColor(action.QAction::icon().pixmap(32, 32).toImage()), QColor(Qt::black));

    // Code that holds a plain QAction still reaches the themed icon.
    QAction *plain = &action;
    // Calling icon() through this pointer would run QAction's version; actionIcon finds the themed
    // icon from the object itself.
    QCOMPARE(actionIcon(plain).sorvelIcon(), &SorvelIcon::DOWNLOAD);
    QAction other;
    // An action that is no Action has only its QIcon to offer.
    QCOMPARE(actionIcon(&other).kind(), IconValue::Kind::QIcon);

    // A plain QIcon replaces the themed icon; a themed one comes back.
    action.setIcon(QIcon());
    // Setting a plain icon has to drop the themed one; otherwise icon() would go on answering with
    // DOWNLOAD.
    QCOMPARE(action.sorvelIcon(), nullptr);
    QCOMPARE(action.icon().kind(), IconValue::Kind::QIcon);
    action.setIcon(SorvelIcon::ADD.colored(Qt::red, Qt::blue));
    // The coloured icon is made in the call itself, so the action has to hold on to it for this
    // pointer to stay valid.
    QVERIFY(action.sorvelIcon());
    QCOMPARE(action.icon().kind(), IconValue::Kind::Icon);
}

void tst_Icon::nullThemedIcon_data()
{
    QTest::addColumn<int>("kind");
    // The number selects the case in the test's switch: two ways through Action, one through Icon
    // and one through ColoredSorvelIcon.
    QTest::newRow("action made with it") << 0;
    QTest::newRow("action given it") << 1;
    QTest::newRow("Icon") << 2;
    QTest::newRow("coloured icon") << 3;
}

void tst_Icon::nullThemedIcon()
{
    QFETCH(int, kind);

    // Every form ends as "no icon": nothing to show, nothing drawn.
    const SorvelIconPtr none;
    // Each case leaves its result here, so that all four forms go through the same drawing checks
    // after the switch.
    IconValue value;
    switch (kind) {
    case 0: {
        Action action(none, QStringLiteral("Open"));
        QCOMPARE(action.text(), QStringLiteral("Open"));
        QVERIFY(action.QAction::icon().isNull());
        // Taken out before the action ends with this block; the value goes on being used
        // afterwards.
        value = action.icon();
        break;
    }
    case 1: {
        Action action(SorvelIcon::ADD, QStringLiteral("Open"));
        // Starting from ADD shows that a null pointer also clears an icon that was already set,
        // including the one kept by QAction.
        action.setIcon(none);
        QVERIFY(action.QAction::icon().isNull());
        value = action.icon();
        break;
    }
    case 2: {
        const Icon icon(none);
        QVERIFY(icon.isNull());
        QCOMPARE(icon.sorvelIconPtr(), nullptr);
        // sorvelIcon() returns a reference even when there is no icon, and the object behind it
        // answers an empty path. Only sorvelIconPtr() tells that nothing is there.
        QCOMPARE(icon.sorvelIcon().path(), QString());
        value = IconValue(icon);
        break;
    }
    case 3: {
        // The wrapper itself is a real object around nothing, so its emptiness has to show in
        // empty paths and a null icon instead of a null pointer.
        const auto colored = std::make_shared<ColoredSorvelIcon>(none, Qt::red, Qt::blue);
        QCOMPARE(colored->path(), QString());
        QCOMPARE(colored->path(Theme::DARK), QString());
        QCOMPARE(colored->sorvelIcon().path(), QString());
        QVERIFY(colored->icon().isNull());
        value = IconValue(colored);
        break;
    }
    }
    QVERIFY(value.qicon().isNull());

    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawIcon(value, &painter, QRectF(0, 0, 16, 16));
    // Painting through an engine wrapped around the same value has to come to nothing too; the
    // temporary QIcon owns that engine and deletes it.
    QIcon(new SorvelIconEngine(value)).paint(&painter, QRect(0, 0, 16, 16));
    painter.end();
    // All 256 pixels are untouched after both ways of drawing.
    QCOMPARE(transparentPixels(image), 16 * 16);
}

QTEST_MAIN(tst_Icon)
#include "tst_icon.moc"
