/*
 * Checks the toolkit's font helpers and its lookup of the screen under the mouse pointer. Data
 * functions feed rows to the test of the same name, and the results are read straight from the
 * returned fonts, widgets and rectangles, so no window has to be shown. The pointer test moves the
 * real cursor and depends on the platform allowing that.
 */
#include <QtTest>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "toolkit/common/font.h"
#include "toolkit/common/screen.h"

using namespace lumetta;

class tst_FontScreen : public QObject
{
    Q_OBJECT
private slots:
    void getFont_data();
    void getFont();
    void setFontReplacesWholeFont();
    void screenUnderPointer_data();
    void screenUnderPointer();
};

void tst_FontScreen::getFont_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QFont::Weight>("weight");
    QTest::addColumn<bool>("defaults");
    QTest::newRow("defaults") << 14 << QFont::Normal << true;
    QTest::newRow("large demibold") << 20 << QFont::DemiBold << false;
    QTest::newRow("small bold") << 12 << QFont::Bold << false;
}

void tst_FontScreen::getFont()
{
    QFETCH(int, size);
    QFETCH(QFont::Weight, weight);
    QFETCH(bool, defaults);
    // The defaults row calls getFont() with no arguments, so its 14 and Normal are expected
    // results there, not inputs.
    const QFont font = defaults ? lumetta::getFont() : lumetta::getFont(size, weight);
    // The named families are not installed here: check what was asked for, not what resolved.
    QCOMPARE(font.families(), (QStringList{"Segoe UI", "Microsoft YaHei", "PingFang SC"}));
    QCOMPARE(font.pixelSize(), size);
    QCOMPARE(font.weight(), weight);
    QCOMPARE(font.pointSize(), -1); // a pixel size, never a point size
}

void tst_FontScreen::setFontReplacesWholeFont()
{
    QWidget w;
    QFont italic = w.font();
    italic.setItalic(true);
    w.setFont(italic);
    // The italic set above has to vanish, which shows that the font is replaced and not merely
    // adjusted in size and weight.
    lumetta::setFont(&w);
    QCOMPARE(w.font(), lumetta::getFont());
    QVERIFY(!w.font().italic());
    lumetta::setFont(&w, 18, QFont::Medium);
    QCOMPARE(w.font().pixelSize(), 18);
    QCOMPARE(w.font().weight(), QFont::Medium);
}

void tst_FontScreen::screenUnderPointer_data()
{
    QTest::addColumn<bool>("insideScreen");
    QTest::addColumn<bool>("avaliable");
    QTest::newRow("inside, available area") << true << true;
    QTest::newRow("inside, full geometry") << true << false;
    QTest::newRow("outside falls back to primary") << false << true;
}

void tst_FontScreen::screenUnderPointer()
{
    QFETCH(bool, insideScreen);
    QFETCH(bool, avaliable);
    QScreen *primary = QGuiApplication::primaryScreen();
    QVERIFY(primary);
    const QRect g = primary->geometry();
    const QPoint target = insideScreen ? g.center() : g.bottomRight() + QPoint(5000, 5000);
    QCursor::setPos(target);
    // Reading the position back tells whether the move took effect; otherwise the checks below
    // would judge the wrong point.
    if (QCursor::pos() != target)
        QSKIP("this platform does not move the pointer");

    QCOMPARE(getCurrentScreen(), insideScreen ? primary : nullptr);
    // Off every screen the lookup yields null, yet the geometry still comes from the primary
    // screen.
    QCOMPARE(getCurrentScreenGeometry(avaliable), avaliable ? primary->availableGeometry() : g);
}

QTEST_MAIN(tst_FontScreen)
#include "tst_font_screen.moc"
