// Headings in Chinese are as heavy as in English: the toolkit's font, asked
// for a heading's weight, draws Han glyphs from a face of that weight.
#include <QtTest>

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include "toolkit/common/font.h"

namespace {

// The faces that draw the glyphs of the text, or of `length` characters of it from `from`.
QList<QRawFont> facesOf(const QString &text, const QFont &font, int from = -1, int length = -1)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<QRawFont> faces;
    for (const QGlyphRun &run : layout.glyphRuns(from, length))
        faces.append(run.rawFont());
    return faces;
}

// The weight the face itself declares (its OS/2 table), not the one asked
// for: a regular face drawn for a bold request still says 400 here.
int declaredWeight(const QRawFont &face)
{
    const QByteArray table = face.fontTable("OS/2");
    if (table.size() < 6)
        return 0;
    return (uchar(table.at(4)) << 8) | uchar(table.at(5));
}

// How much ink the text leaves, black on white: the sum of every pixel's darkness.
qint64 inkOf(const QString &text, const QFont &font)
{
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 8, metrics.height() + 8, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(4, 4 + metrics.ascent()), text);
    }
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            ink += 255 - line[x];
    }
    return ink;
}

} // namespace

class tst_HanFontWeights : public QObject
{
    Q_OBJECT
private slots:
    // As the program does at start.
    void initTestCase() { QVERIFY(lumetta::installFontStandIns()); }
    void headingFace_data();
    void headingFace();
    void latinKeepsTheDesktopFace_data();
    void latinKeepsTheDesktopFace();
};

void tst_HanFontWeights::headingFace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::addColumn<QFont::Weight>("weight");
    // The page titles, a settings group's and a card's heading, and a bold label.
    QTest::newRow("settings page title") << QStringLiteral("设置") << 23 << QFont::DemiBold;
    QTest::newRow("task page title") << QStringLiteral("任务") << 23 << QFont::DemiBold;
    QTest::newRow("settings group") << QStringLiteral("个性化") << 14 << QFont::DemiBold;
    QTest::newRow("card heading") << QStringLiteral("基本设置") << 15 << QFont::DemiBold;
    QTest::newRow("traditional heading") << QStringLiteral("個性化設定") << 14 << QFont::DemiBold;
    QTest::newRow("bold label") << QStringLiteral("下载线程") << 14 << QFont::Bold;
}

void tst_HanFontWeights::headingFace()
{
    QFETCH(QString, text);
    QFETCH(int, size);
    QFETCH(QFont::Weight, weight);

    const QFont heading = lumetta::getFont(size, weight);
    const QFont regular = lumetta::getFont(size, QFont::Normal);

    const QList<QRawFont> faces = facesOf(text, heading);
    QVERIFY(!faces.isEmpty());
    for (const QRawFont &face : faces) {
        // Every glyph is there, from a face that is bold itself: a face that
        // only comes in a regular weight would draw the heading plain.
        QVERIFY2(face.supportsCharacter(text.at(0)), qPrintable(face.familyName()));
        QVERIFY2(declaredWeight(face) >= QFont::DemiBold,
                 qPrintable(QStringLiteral("%1 %2: weight %3")
                                .arg(face.familyName(), face.styleName())
                                .arg(declaredWeight(face))));
    }
    for (const QRawFont &face : facesOf(text, regular))
        QVERIFY2(declaredWeight(face) < QFont::DemiBold,
                 qPrintable(face.familyName() + QLatin1Char(' ') + face.styleName()));

    // And it shows: the heading leaves clearly more ink than the same text plain.
    const qint64 headingInk = inkOf(text, heading);
    const qint64 regularInk = inkOf(text, regular);
    QVERIFY2(headingInk * 100 >= regularInk * 115,
             qPrintable(QStringLiteral("heading %1, regular %2").arg(headingInk).arg(regularInk)));
}

void tst_HanFontWeights::latinKeepsTheDesktopFace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QFont::Weight>("weight");
    QTest::newRow("regular") << QStringLiteral("Download URL") << QFont::Normal;
    QTest::newRow("heading") << QStringLiteral("Basic Settings") << QFont::DemiBold;
    // In a mixed line only the Han glyphs come from the Han face.
    QTest::newRow("mixed") << QStringLiteral("Download 下载") << QFont::DemiBold;
}

// Latin text is drawn as the desktop draws it, whatever stands in for Han.
void tst_HanFontWeights::latinKeepsTheDesktopFace()
{
    QFETCH(QString, text);
    QFETCH(QFont::Weight, weight);
    const QString desktop = QFontInfo(QGuiApplication::font()).family();
    const QList<QRawFont> faces = facesOf(text, lumetta::getFont(14, weight), 0, int(text.indexOf(QLatin1Char(' '))));
    QVERIFY(!faces.isEmpty());
    for (const QRawFont &face : faces)
        QCOMPARE(face.familyName().toLower(), desktop.toLower());
}

QTEST_MAIN(tst_HanFontWeights)
#include "tst_han_font_weights.moc"
