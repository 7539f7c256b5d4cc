#include <QtTest>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>

#include "toolkit/common/style_sheet.h"

// The toolkit's resource tree, compiled into the static library: folders,
// counts, naming rules, and the sizes and colours of its pictures.
class tst_Resource : public QObject
{
    Q_OBJECT

private slots:
    void resourcesAreRegistered();
    void folderCounts_data();
    void folderCounts();
    void iconsComeInPairs();
    void styleSheetFoldersMatchTheFamilies();
    void styleSheetFormat_data();
    void styleSheetFormat();
    void sheetImagesExist();
    void svgGlyphs_data();
    void svgGlyphs();
    void pictures_data();
    void pictures();
    void noiseTexture();
    void huePanel_data();
    void huePanel();
};

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

QSet<QString> fills(const QString &svgPath)
{
    QFile file(svgPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression fill(QStringLiteral("fill=\"([^\"]+)\""));
    QSet<QString> found;
    auto it = fill.globalMatch(QString::fromUtf8(file.readAll()));
    while (it.hasNext())
        found.insert(it.next().captured(1));
    return found;
}

} // namespace

void tst_Resource::resourcesAreRegistered()
{
    // The static library's resources only reach the program when their
    // initialiser is linked in; opening a file proves it is.
    QFile sheet(QStringLiteral(":/lumetta/qss/light/button.qss"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    QVERIFY(sheet.readAll().contains("PushButton"));
}

void tst_Resource::folderCounts_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("count");

    QTest::newRow("qss/light") << "qss/light" << 34;
    QTest::newRow("qss/dark") << "qss/dark" << 34;
    QTest::newRow("info_bar") << "images/info_bar" << 8;
    QTest::newRow("check_box") << "images/check_box" << 4;
    QTest::newRow("spin_box") << "images/spin_box" << 4;
    QTest::newRow("table_view") << "images/table_view" << 4;
    QTest::newRow("tree_view") << "images/tree_view" << 4;
    QTest::newRow("folder_list_dialog") << "images/folder_list_dialog" << 4;
    QTest::newRow("color_dialog") << "images/color_dialog" << 3;
    QTest::newRow("acrylic") << "images/acrylic" << 1;
    QTest::newRow("controls") << "images/controls" << 73;
    QTest::newRow("images (logo only)") << "images" << 1;
    QTest::newRow("icons") << "images/icons" << 348;
    QTest::newRow("i18n") << "i18n" << 6;
}

void tst_Resource::folderCounts()
{
    QFETCH(QString, folder);
    QFETCH(int, count);
    const QString path = QStringLiteral(":/lumetta/") + folder;
    if ((folder == QLatin1String("images/icons") || folder == QLatin1String("i18n")) && !QDir(path).exists())
        QSKIP("this part of the tree is not in this build");
    QVERIFY2(QDir(path).exists(), qPrintable(path));
    QCOMPARE(entries(path).size(), count);
}

void tst_Resource::iconsComeInPairs()
{
    const QString folder = QStringLiteral(":/lumetta/images/icons");
    if (!QDir(folder).exists())
        QSKIP("the built-in icon set is not part of this build");
    QSet<QString> black;
    QSet<QString> white;
    for (const QString &file : entries(folder)) {
        if (file.endsWith(QLatin1String("_black.svg")))
            black.insert(file.chopped(10));
        else if (file.endsWith(QLatin1String("_white.svg")))
            white.insert(file.chopped(10));
        else
            QFAIL(qPrintable(QStringLiteral("unexpected file in the icon folder: ") + file));
    }
    QCOMPARE(black, white);
}

void tst_Resource::styleSheetFoldersMatchTheFamilies()
{
    QStringList expected;
    for (const lumetta::SorvelStyleSheet *member : lumetta::SorvelStyleSheet::members())
        expected.append(member->value() + QStringLiteral(".qss"));
    expected.sort();
    QCOMPARE(entries(QStringLiteral(":/lumetta/qss/light")), expected);
    QCOMPARE(entries(QStringLiteral(":/lumetta/qss/dark")), expected);
}

void tst_Resource::styleSheetFormat_data()
{
    QTest::addColumn<QString>("path");
    for (const char *theme : {"light", "dark"}) {
        for (const lumetta::SorvelStyleSheet *member : lumetta::SorvelStyleSheet::members()) {
            const QString path = QStringLiteral(":/lumetta/qss/%1/%2.qss").arg(QLatin1String(theme), member->value());
            QTest::addRow("%s/%s", theme, qPrintable(member->value())) << path;
        }
    }
}

void tst_Resource::styleSheetFormat()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(!bytes.isEmpty());
    QVERIFY2(!bytes.startsWith("\xEF\xBB\xBF"), "byte-order mark");
    for (const char c : bytes)
        QVERIFY2(uchar(c) < 0x80, "non-ASCII byte");
    // CRLF line ends only.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
    // Rules are balanced and never nested.
    int depth = 0;
    int rules = 0;
    for (const char c : bytes) {
        if (c == '{') {
            QCOMPARE(depth, 0);
            ++depth;
            ++rules;
        } else if (c == '}') {
            QCOMPARE(depth, 1);
            --depth;
        }
    }
    QCOMPARE(depth, 0);
    QVERIFY(rules > 0);
}

void tst_Resource::sheetImagesExist()
{
    // Every glyph a sheet names is in the tree, black for light and white for dark.
    static const QRegularExpression url(QStringLiteral("url\\(([^)]+)\\)"));
    int seen = 0;
    for (const char *theme : {"light", "dark"}) {
        for (const lumetta::SorvelStyleSheet *member : lumetta::SorvelStyleSheet::members()) {
            QFile file(QStringLiteral(":/lumetta/qss/%1/%2.qss").arg(QLatin1String(theme), member->value()));
            QVERIFY(file.open(QIODevice::ReadOnly));
            auto it = url.globalMatch(QString::fromUtf8(file.readAll()));
            while (it.hasNext()) {
                const QString path = it.next().captured(1);
                QVERIFY2(QFile::exists(path), qPrintable(path));
                QVERIFY(path.endsWith(qstrcmp(theme, "light") == 0 ? QLatin1String("_black.svg")
                                                                   : QLatin1String("_white.svg")));
                ++seen;
            }
        }
    }
    // Branch arrows (2 rules) and sort arrows (2 rules) of two families, both themes.
    QCOMPARE(seen, 2 * (2 + 2 + 2));
}

void tst_Resource::svgGlyphs_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("colours");

    const struct
    {
        const char *level;
        const char *light;
        const char *dark;
    } levels[] = {
        {"Info", "#00b7c3", "#29f7ff"},
        {"Success", "#0F7B0F", "#6CCB5F"},
        {"Warning", "#9D5D00", "#FCE100"},
        {"Error", "#C42B1C", "#FF99A4"},
    };
    for (const auto &l : levels) {
        QTest::addRow("info_bar/%s_light", l.level)
            << QStringLiteral(":/lumetta/images/info_bar/%1_light.svg").arg(QLatin1String(l.level)) << QSize(16, 16)
            << QStringList{QLatin1String(l.light), QStringLiteral("#ffffff")};
        QTest::addRow("info_bar/%s_dark", l.level)
            << QStringLiteral(":/lumetta/images/info_bar/%1_dark.svg").arg(QLatin1String(l.level)) << QSize(16, 16)
            << QStringList{QLatin1String(l.dark), QStringLiteral("#000")};
    }

    const struct
    {
        const char *file;
        int w;
        int h;
        const char *black;
        const char *white;
    } glyphs[] = {
        {"check_box/Accept", 13, 13, "#000000", "#ffffff"},
        {"check_box/PartialAccept", 13, 13, "#000000", "#ffffff"},
        {"spin_box/Up", 16, 16, "#797979", "#ffffff"},
        {"spin_box/Down", 16, 16, "#797979", "#ffffff"},
        {"table_view/Up", 12, 12, "#000000", "#ffffff"},
        {"table_view/Down", 12, 12, "#000000", "#ffffff"},
        {"tree_view/TreeViewClose", 16, 16, "#383838", "#ffffff"},
        {"tree_view/TreeViewOpen", 16, 16, "#383838", "#ffffff"},
        {"color_dialog/Clear", 16, 16, "#000000", "#FFFFFF"},
    };
    for (const auto &g : glyphs) {
        for (const bool dark : {false, true}) {
            const QString file = QLatin1String(g.file) + (dark ? QStringLiteral("_white") : QStringLiteral("_black"));
            QTest::newRow(qPrintable(file)) << QStringLiteral(":/lumetta/images/%1.svg").arg(file) << QSize(g.w, g.h)
                                            << QStringList{QLatin1String(dark ? g.white : g.black)};
        }
    }
}

void tst_Resource::svgGlyphs()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(QStringList, colours);

    QSvgRenderer renderer(path);
    QVERIFY2(renderer.isValid(), qPrintable(path));
    QCOMPARE(renderer.defaultSize(), size);
    QCOMPARE(fills(path), QSet<QString>(colours.cbegin(), colours.cend()));
    if (path.contains(QLatin1String("/info_bar/")))
        QCOMPARE(renderer.viewBoxF(), QRectF(0, 0, 2048, 2048));
}

void tst_Resource::pictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    QTest::newRow("logo") << "images/logo.png" << QSize(192, 192);
    QTest::newRow("Add_black") << "images/folder_list_dialog/Add_black.png" << QSize(28, 28);
    QTest::newRow("Add_white") << "images/folder_list_dialog/Add_white.png" << QSize(28, 28);
    QTest::newRow("Close_black") << "images/folder_list_dialog/Close_black.png" << QSize(15, 15);
    QTest::newRow("Close_white") << "images/folder_list_dialog/Close_white.png" << QSize(15, 15);
    QTest::newRow("HuePanel") << "images/color_dialog/HuePanel.png" << QSize(256, 256);
    QTest::newRow("noise") << "images/acrylic/noise.png" << QSize(800, 600);

    int tall = 0;
    int wide = 0;
    for (const QString &file : entries(QStringLiteral(":/lumetta/images/controls"))) {
        const QSize size = QImage(QStringLiteral(":/lumetta/images/controls/") + file).size();
        tall += size == QSize(72, 73);
        wide += size == QSize(74, 72) || size == QSize(76, 72);
        QTest::newRow(qPrintable(file)) << QStringLiteral("images/controls/") + file << size;
    }
    // The previews are 72 x 72 but for fifteen 72 x 73, one 74 x 72 and one 76 x 72.
    QCOMPARE(tall, 15);
    QCOMPARE(wide, 2);
}

void tst_Resource::pictures()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QImage image(QStringLiteral(":/lumetta/") + path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
    QVERIFY(image.hasAlphaChannel());
    QVERIFY(size.width() >= 72 || !path.startsWith(QLatin1String("images/controls/")));
}

void tst_Resource::noiseTexture()
{
    const QImage image = QImage(QStringLiteral(":/lumetta/images/acrylic/noise.png")).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!image.isNull());
    int low = 255;
    int high = 0;
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            QCOMPARE(qAlpha(p), 255);
            if (qRed(p) != qGreen(p) || qRed(p) != qBlue(p))
                QFAIL("noise pixel is not grey");
            low = qMin(low, qRed(p));
            high = qMax(high, qRed(p));
            sum += qRed(p);
        }
    }
    QCOMPARE(low, 24);
    QCOMPARE(high, 226);
    const double mean = sum / (image.width() * image.height());
    QVERIFY2(qAbs(mean - 127.0) < 0.5, qPrintable(QString::number(mean)));
}

void tst_Resource::huePanel_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("top left: red") << QPoint(0, 0) << QColor(255, 0, 0);
    QTest::newRow("top right: red again") << QPoint(255, 0) << QColor(255, 0, 0);
    QTest::newRow("top, a third in: green") << QPoint(85, 0) << QColor(0, 255, 0);
    QTest::newRow("top, halfway: cyan") << QPoint(128, 0) << QColor(0, 255, 255);
    QTest::newRow("top, two thirds in: blue") << QPoint(170, 0) << QColor(0, 0, 255);
    QTest::newRow("bottom left: white") << QPoint(0, 255) << QColor(255, 255, 255);
    QTest::newRow("bottom middle: white") << QPoint(128, 255) << QColor(255, 255, 255);
}

void tst_Resource::huePanel()
{
    QFETCH(QPoint, point);
    QFETCH(QColor, colour);
    const QImage image(QStringLiteral(":/lumetta/images/color_dialog/HuePanel.png"));
    const QColor pixel = image.pixelColor(point);
    QCOMPARE(pixel.alpha(), 255);
    // One step of the 256-pixel gradient is 1.4 degrees of hue.
    QVERIFY2(qAbs(pixel.red() - colour.red()) <= 8 && qAbs(pixel.green() - colour.green()) <= 8
                 && qAbs(pixel.blue() - colour.blue()) <= 8,
             qPrintable(pixel.name()));
}

QTEST_GUILESS_MAIN(tst_Resource)
#include "tst_resource.moc"
