/*
 * Exercises the controls of a colour dialog one by one: the hue and saturation panel, the colour
 * card, the brightness slider and the line edits for channels, hex and opacity. A typical test
 * builds a control, spies on its change signal, drives it by a setter, mouse or keys, then
 * compares the signals, the stored state and sometimes the painted pixels. User input is expected
 * to be reported, while setters on the panel and the line edits stay silent; the slider's
 * setColor() does report when the brightness changes. Controls created with new belong to a
 * PlainWindow on the stack, which deletes them.
 */
#include "dialog_fixture.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/dialog_box/color_dialog.h"

#include <QValidator>
#include <QtTest>

using namespace lumetta;
using namespace dialogtest;

namespace {

// Grabs the parent rather than the child, so a translucent child is blended with the background
// under it. Pixel (0, 0) of the result is the child's top left corner; the coordinates used by the
// callers match widget coordinates at a device pixel ratio of 1.
QImage imageOf(QWidget &ground, QWidget *child)
{
    return ground.grab(child->geometry()).toImage();
}

} // namespace

// The tests read members such as pickerPos, huePixmap, clearButton and suffixLabel directly, so
// these must stay accessible under the same names.
class tst_ColorControls : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void panelDefaults();
    void panelSetColor_data();
    void panelSetColor();
    void panelPick_data();
    void panelPick();
    void panelDragAndHover();
    void panelShowsWhatItPicks_data();
    void panelShowsWhatItPicks();
    void panelRingColour_data();
    void panelRingColour();

    void cardCheckerboard_data();
    void cardCheckerboard();

    void sliderBuiltQuietly();
    void sliderSetColor_data();
    void sliderSetColor();
    void sliderByKeyAndPress();

    void channelField_data();
    void channelField();
    void channelFieldClearButton();
    void nonAsciiDigits();
    void hexField_data();
    void hexField();
    void opacityField_data();
    void opacityField();
    void opacitySuffixFollowsText();
};

void tst_ColorControls::init()
{
    // Theme changes outlast a test, and cardCheckerboard may end in the dark one. If this check
    // fails, QtTest skips the test function instead of running it in the wrong theme.
    QVERIFY(setTheme(Theme::LIGHT));
}

void tst_ColorControls::panelDefaults()
{
    HuePanel panel;
    QCOMPARE(panel.size(), QSize(256, 256));
    QCOMPARE(panel.hue(), 0);
    // Hue grows from left to right and saturation falls from top to bottom, so pure red puts the
    // ring at (0, 0).
    QCOMPARE(panel.saturation(), 255);
    QCOMPARE(panel.color.value(), 255);
    QCOMPARE(panel.pickerPos, QPoint(0, 0));
    QVERIFY(!panel.huePixmap.isNull());
}

void tst_ColorControls::panelSetColor_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("saturation");
    QTest::addColumn<QPoint>("ring");

    // The ring is at x = hue / 360 * 256 and y = (255 - saturation) / 255 * 256, both cut to whole
    // numbers. Hue 240 gives 170.67, so 170; saturation 128 gives 127.5, so 127. An achromatic hue
    // of -1 gives -0.71, which is cut to 0, and saturation 0 puts the ring at 256, one past the
    // last row.
    QTest::newRow("dark translucent blue") << QColor(0, 0, 128, 100) << 240 << 255 << QPoint(170, 0);
    QTest::newRow("white") << QColor(Qt::white) << -1 << 0 << QPoint(0, 256);
    QTest::newRow("grey") << QColor(128, 128, 128) << -1 << 0 << QPoint(0, 256);
    QTest::newRow("black") << QColor(Qt::black) << -1 << 0 << QPoint(0, 256);
    QTest::newRow("half-saturated cyan") << QColor::fromHsv(180, 128, 40) << 180 << 128 << QPoint(128, 127);
    QTest::newRow("by name") << QColor("#00ff00") << 120 << 255 << QPoint(85, 0);
}

void tst_ColorControls::panelSetColor()
{
    QFETCH(QColor, colour);
    QFETCH(int, hue);
    QFETCH(int, saturation);
    QFETCH(QPoint, ring);

    HuePanel panel;
    QSignalSpy changed(&panel, &HuePanel::colorChanged);
    panel.setColor(colour);
    QCOMPARE(panel.hue(), hue);
    QCOMPARE(panel.saturation(), saturation);
    // Brightness and alpha of the given colour are dropped: the dark blue with value 128 and alpha
    // 100 is stored at 255 for both.
    QCOMPARE(panel.color.value(), 255);
    QCOMPARE(panel.color.alpha(), 255);
    QCOMPARE(panel.pickerPos, ring);
    // Setting a colour from code emits nothing, so a handler of colorChanged can update the panel
    // without starting a loop.
    QCOMPARE(changed.count(), 0);
}

void tst_ColorControls::panelPick_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("saturation");

    // The way back is hue = x / 256 * 360 and saturation = (256 - y) / 256 * 255, again cut down:
    // row 128 gives 127.5, so 127, and row 1 gives 254.004, so 254.
    QTest::newRow("centre") << QPoint(128, 128) << 180 << 127;
    QTest::newRow("top row") << QPoint(10, 0) << 14 << 255;
    QTest::newRow("second row") << QPoint(10, 1) << 14 << 254;
    // White, but the picked hue stays: it is not the -1 of an achromatic colour.
    QTest::newRow("bottom row") << QPoint(100, 255) << 140 << 0;
    // Points outside are limited before they become a colour. Without a limit, x = 300 would give
    // hue 421, which wraps to 61, where the row below expects 0.
    QTest::newRow("below the panel") << QPoint(100, 400) << 140 << 0;
    // 360 is red again.
    QTest::newRow("beyond the top right") << QPoint(300, -20) << 0 << 255;
    QTest::newRow("left of the panel") << QPoint(-5, 64) << 0 << 191;
}

void tst_ColorControls::panelPick()
{
    QFETCH(QPoint, point);
    QFETCH(int, hue);
    QFETCH(int, saturation);

    // The start colour has hue 210 and saturation 170, which no row expects, so a pick that
    // changed nothing cannot pass.
    HuePanel panel(QColor(10, 20, 30));
    QSignalSpy changed(&panel, &HuePanel::colorChanged);
    panel.setPickerPosition(point);
    QCOMPARE(changed.count(), 1);
    const QColor reported = changed.at(0).at(0).value<QColor>();
    QCOMPARE(reported.hue(), hue);
    QCOMPARE(reported.saturation(), saturation);
    QCOMPARE(reported.value(), 255);
    QCOMPARE(reported.alpha(), 255);
    QCOMPARE(panel.hue(), hue);
    // The ring is not clamped to the panel.
    QCOMPARE(panel.pickerPos, point);
}

void tst_ColorControls::panelDragAndHover()
{
    PlainWindow ground(Qt::white, QSize(300, 300));
    // Created before ground.show(), so the panel is shown together with its parent; a child added
    // to a visible window would need its own show().
    auto *panel = new HuePanel(QColor(255, 0, 0), &ground);
    panel->move(20, 20);
    ground.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ground));
    QSignalSpy changed(panel, &HuePanel::colorChanged);
    // Asked for after show(), because a widget may have no native window before that.
    QWindow *window = ground.windowHandle();

    // No button held: nothing.
    QTest::mouseMove(window, QPoint(60, 60));
    QCOMPARE(changed.count(), 0);

    // The right button picks just as a press at this point should. The panel sits at (20, 20), so
    // window point (148, 148) is panel point (128, 128).
    QTest::mousePress(window, Qt::RightButton, {}, QPoint(20 + 128, 20 + 128));
    QCOMPARE(changed.count(), 1);
    // Qt drops a move to the same point; one that reaches the panel reports the same colour again.
    QMouseEvent still(QEvent::MouseMove, QPointF(128, 128), panel->mapToGlobal(QPointF(128, 128)), Qt::NoButton,
                      Qt::RightButton, Qt::NoModifier);
    // Sent straight to the widget, which bypasses the window's check for an unchanged position.
    QApplication::sendEvent(panel, &still);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).value<QColor>().rgba(), changed.at(0).at(0).value<QColor>().rgba());
    // Held, moves outside the panel still count.
    QTest::mouseMove(window, QPoint(290, 5));
    // The release adds no report: the three are the press, the repeated move and the drag. Window
    // point (290, 5) less the offset of 20 gives (270, -15), and the negative row still counts as
    // full saturation.
    QTest::mouseRelease(window, Qt::RightButton, {}, QPoint(290, 5));
    QCOMPARE(changed.count(), 3);
    QCOMPARE(panel->pickerPos, QPoint(270, -15));
    QCOMPARE(panel->saturation(), 255);
}

void tst_ColorControls::panelShowsWhatItPicks_data()
{
    QTest::addColumn<QPoint>("point");
    // These points stay well away from the white bottom edge, where 8-bit channels are too coarse
    // to recover a hue. At saturation 127 one channel step is about half a degree.
    for (const QPoint &p : {QPoint(3, 3), QPoint(64, 30), QPoint(128, 128), QPoint(200, 90), QPoint(250, 12)})
        QTest::newRow(qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y()))) << p;
}

void tst_ColorControls::panelShowsWhatItPicks()
{
    QFETCH(QPoint, point);
    HuePanel panel;
    panel.setPickerPosition(point);
    // The pixmap is read at the picked point without scaling, so its pixels must line up with the
    // panel's coordinates.
    const QColor shown = panel.huePixmap.toImage().pixelColor(point);
    QCOMPARE(shown.alpha(), 255);
    // The pixmap holds rounded RGB, so converting back to HSV may be one off. The brightest
    // channel is 255 at full value and needs no such allowance.
    QVERIFY2(qAbs(shown.hsvHue() - panel.hue()) <= 1, qPrintable(shown.name()));
    QVERIFY2(qAbs(shown.hsvSaturation() - panel.saturation()) <= 1, qPrintable(shown.name()));
    QCOMPARE(shown.value(), 255);
}

void tst_ColorControls::panelRingColour_data()
{
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("saturation");
    QTest::addColumn<bool>("black");

    // The ring is black above saturation 153, whatever the hue. At 153 the hue decides: black from
    // 41 to 179, white at 40 and at 180. The rows sit on both sides of each limit.
    QTest::newRow("saturation 154 at hue 0") << 0 << 154 << true;
    QTest::newRow("saturation 153 at hue 0") << 0 << 153 << false;
    QTest::newRow("saturation 153 at hue 40") << 40 << 153 << false;
    QTest::newRow("saturation 153 at hue 41") << 41 << 153 << true;
    QTest::newRow("saturation 153 at hue 179") << 179 << 153 << true;
    QTest::newRow("saturation 153 at hue 180") << 180 << 153 << false;
    QTest::newRow("white") << -1 << 0 << false;
}

void tst_ColorControls::panelRingColour()
{
    QFETCH(int, hue);
    QFETCH(int, saturation);
    QFETCH(bool, black);

    PlainWindow ground(Qt::white, QSize(300, 300));
    auto *panel = new HuePanel(QColor(255, 0, 0), &ground);
    panel->setColor(QColor::fromHsv(hue, saturation, 255));
    const QImage image = imageOf(ground, panel);
    // Right of the centre, in the middle of the 3 px stroke.
    const QPoint onRing = panel->pickerPos + QPoint(hue < 0 ? 0 : 8, hue < 0 ? -8 : 0);
    // White puts the centre at (0, 256), just below the image, so a point to its right would fall
    // outside; the one 8 px above is at (0, 248). In the coloured rows the bare panel passes
    // neither check: it has one channel at 255 and another near 102.
    const QColor ring = image.pixelColor(onRing);
    if (black)
        QVERIFY2(ring.red() < 40 && ring.green() < 40 && ring.blue() < 40, qPrintable(ring.name()));
    else
        QVERIFY2(ring.red() > 240 && ring.green() > 240 && ring.blue() > 240, qPrintable(ring.name()));
}

void tst_ColorControls::cardCheckerboard_data()
{
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<bool>("enableAlpha");
    QTest::addColumn<bool>("switchTheme");
    // Sign of (tinted square - clear square): 0 no checkerboard, -1 darker, +1 lighter.
    QTest::addColumn<int>("difference");

    QTest::newRow("light, alpha off") << Theme::LIGHT << false << false << 0;
    QTest::newRow("light, alpha on") << Theme::LIGHT << true << false << -1;
    QTest::newRow("dark, alpha on") << Theme::DARK << true << false << 1;
    // The tile keeps the tint of the theme in force when the card was built, so after the switch
    // its squares are still darker.
    QTest::newRow("built light, shown dark") << Theme::LIGHT << true << true << -1;
}

void tst_ColorControls::cardCheckerboard()
{
    QFETCH(Theme, theme);
    QFETCH(bool, enableAlpha);
    QFETCH(bool, switchTheme);
    QFETCH(int, difference);

    QVERIFY(setTheme(theme));
    PlainWindow ground(QColor(128, 128, 128), QSize(300, 300));
    auto *card = new ColorCard(QColor(255, 0, 0, 128), &ground, enableAlpha);
    card->move(10, 10);
    QCOMPARE(card->size(), QSize(44, 128));
    // The switch comes after construction and before the grab, to separate what is fixed at build
    // time from what is read while painting.
    if (switchTheme)
        QVERIFY(setTheme(theme == Theme::LIGHT ? Theme::DARK : Theme::LIGHT));
    const QImage image = imageOf(ground, card);
    // (13, 9) lies in a tinted square of the 8 px tile, (9, 9) in a clear one.
    const QColor tinted = image.pixelColor(13, 9);
    // Within the 8 px tile these are columns 5 and 1 of row 1. The clear square must show red 255
    // * 128/255 + 128 * 127/255 = 191.75 and green 63.75. That holds for every row, so the card
    // stays translucent even with enableAlpha off.
    const QColor clear = image.pixelColor(9, 9);
    // Red at alpha 128 over the grey ground.
    QVERIFY2(qAbs(clear.red() - 191) <= 2 && qAbs(clear.green() - 64) <= 2, qPrintable(clear.name()));
    const int delta = tinted.green() - clear.green();
    // Just the sign is compared, so the strength of the tint may change. For the row without a
    // checkerboard the two pixels must be identical.
    QCOMPARE(delta == 0 ? 0 : (delta < 0 ? -1 : 1), difference);
}

namespace {

// Selects everything, types `keys` (a "\b" is one Backspace), and reports what came out.
void typeInto(QLineEdit &field, const QString &keys, bool replace = true)
{
    // With replace, the first accepted key overwrites the old text, and a refused key leaves the
    // selection in place. Otherwise typing continues at the end with nothing selected.
    if (replace)
        field.selectAll();
    else
        field.end(false);
    // Keys go in one at a time so that the intermediate texts are reported too: "30" gives "3" and
    // then "30".
    for (const QChar c : keys) {
        if (c == QLatin1Char('\b'))
            QTest::keyClick(&field, Qt::Key_Backspace);
        else
            typeText(&field, QString(c));
    }
}

// The two ways to finish editing; channelField expects the same outcome from both.
enum class Leave { FocusOut, Return };

void leave(QLineEdit &field, Leave how)
{
    if (how == Leave::Return) {
        QTest::keyClick(&field, Qt::Key_Return);
    } else {
        sendFocusOut(&field);
    }
}

} // namespace

void tst_ColorControls::channelField_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("reported");
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("afterLeaving");

    QTest::newRow("a value") << "30" << QStringList{"3", "30"} << false << "30";
    // Still being typed: it stays in the field, reports nothing, and is put back.
    QTest::newRow("above 255") << "300" << QStringList{"3", "30"} << true << "30";
    // No valid value was typed after construction, so leaving brings back the initial 7.
    QTest::newRow("emptied") << "\b" << QStringList() << true << "7";
    QTest::newRow("letters refused") << "a1b" << QStringList{"1"} << false << "1";
    QTest::newRow("255") << "255" << QStringList{"2", "25", "255"} << false << "255";
}

void tst_ColorControls::channelField()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, reported);
    QFETCH(bool, error);
    QFETCH(QString, afterLeaving);

    // A new field for each way of leaving, so text and error state from the first pass do not
    // affect the second.
    for (Leave how : {Leave::FocusOut, Leave::Return}) {
        ColorLineEdit field(7);
        QCOMPARE(field.text(), QStringLiteral("7"));
        QCOMPARE(field.size(), QSize(136, 33));
        QVERIFY(field.isClearButtonEnabled());
        QSignalSpy changed(&field, &ColorLineEdit::valueChanged);
        typeInto(field, keys);
        QStringList seen;
        for (const QList<QVariant> &args : std::as_const(changed))
            seen << args.at(0).toString();
        QCOMPARE(seen, reported);
        // The error state belongs to unfinished text and is read before leaving, which restores a
        // valid text and clears it.
        QCOMPARE(field.isError(), error);

        leave(field, how);
        QCOMPARE(field.text(), afterLeaving);
        QVERIFY(!field.isError());
        // Putting the old value back is not an edit and must not be reported.
        QCOMPARE(changed.count(), reported.size());
    }
}

void tst_ColorControls::channelFieldClearButton()
{
    ColorLineEdit field(42);
    QSignalSpy changed(&field, &ColorLineEdit::valueChanged);
    field.setText(QStringLiteral("12"));
    // setText() is silent, yet it does replace the value to fall back on: the field later returns
    // to 12, not to the 42 it was built with.
    QCOMPARE(changed.count(), 0);
    field.clearButton->click();
    QCOMPARE(field.text(), QString());
    // Clearing counts as unfinished input, like deleting the text by hand: an error, but no
    // report.
    QCOMPARE(changed.count(), 0);
    QVERIFY(field.isError());
    leave(field, Leave::FocusOut);
    QCOMPARE(field.text(), QStringLiteral("12"));
}

void tst_ColorControls::nonAsciiDigits()
{
    ColorLineEdit field(0);
    // QLineEdit hands out its validator as const, hence the cast. The locale is changed on the
    // field's own validator, so the application's default locale stays as it was.
    const_cast<QValidator *>(field.validator())->setLocale(QLocale(QLocale::Arabic, QLocale::Egypt));
    QSignalSpy changed(&field, &ColorLineEdit::valueChanged);
    // Arabic-Indic one, two, three.
    const QString digits = QString::fromUtf8("\u0661\u0662\u0663");
    typeInto(field, digits);
    QVERIFY(!changed.isEmpty());
    // The signal carries the text as typed, not a number. A receiver has to convert it with
    // valueOf(), which takes both digit sets; QString::toInt() reads the C locale and would fail
    // on these.
    QCOMPARE(changed.last().at(0).toString(), digits);
    QCOMPARE(field.valueOf(digits), 123);
    QCOMPARE(field.valueOf(QStringLiteral("45")), 45);
}

void tst_ColorControls::hexField_data()
{
    QTest::addColumn<bool>("alpha");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QStringList>("reported");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("afterLeaving");

    // Letter case is kept as typed. A text is reported once it has its full length, 6 digits or 8
    // with alpha; a shorter one stays visible until the field is left and then gives way to the
    // last full value.
    QTest::newRow("six digits") << false << "ABCDEF" << true << QStringList{"ABCDEF"} << "ABCDEF" << "ABCDEF";
    QTest::newRow("five digits") << false << "abcde" << true << QStringList() << "abcde" << "ff0000";
    QTest::newRow("# and g refused") << false << "#g12" << true << QStringList() << "12" << "ff0000";
    QTest::newRow("a seventh digit refused") << false << "1" << false << QStringList() << "ff0000" << "ff0000";
    QTest::newRow("backspace") << false << "\b" << false << QStringList() << "ff000" << "ff0000";
    QTest::newRow("alpha: six digits") << true << "abcdef" << true << QStringList() << "abcdef" << "ffff0000";
    // Alpha comes first, as in QColor's ARGB names: 80 is the alpha and abcdef the colour.
    QTest::newRow("alpha: eight digits") << true << "80abcdef" << true << QStringList{"80abcdef"} << "80abcdef" << "80abcdef";
}

void tst_ColorControls::hexField()
{
    QFETCH(bool, alpha);
    QFETCH(QString, keys);
    QFETCH(bool, replace);
    QFETCH(QStringList, reported);
    QFETCH(QString, shown);
    QFETCH(QString, afterLeaving);

    HexColorLineEdit field(QColor(255, 0, 0), nullptr, alpha);
    QCOMPARE(field.text(), alpha ? QStringLiteral("ffff0000") : QStringLiteral("ff0000"));
    // The # is a label beside the text, never part of it, which is why typing one is refused.
    QCOMPARE(field.prefixLabel->text(), QStringLiteral("#"));
    QCOMPARE(field.prefixLabel->pos(), QPoint(7, 2));
    QCOMPARE(field.textMargins(), QMargins(4, 0, 33, 0));
    QSignalSpy changed(&field, &ColorLineEdit::valueChanged);
    typeInto(field, keys, replace);
    QStringList seen;
    for (const QList<QVariant> &args : std::as_const(changed))
        seen << args.at(0).toString();
    QCOMPARE(seen, reported);
    QCOMPARE(field.text(), shown);
    // The expected error follows from the length alone: 5 of 6 digits is an error, and so is 6 of
    // 8.
    QCOMPARE(field.isError(), shown.size() != (alpha ? 8 : 6));
    leave(field, Leave::FocusOut);
    QCOMPARE(field.text(), afterLeaving);

    // Without alpha the fourth component is dropped, giving 010203 rather than 04010203. The
    // setter reports nothing, so the count below is still that of the typing.
    field.setColor(QColor(1, 2, 3, 4));
    QCOMPARE(field.text(), alpha ? QStringLiteral("04010203") : QStringLiteral("010203"));
    QCOMPARE(changed.count(), reported.size());
}

void tst_ColorControls::opacityField_data()
{
    QTest::addColumn<int>("alpha");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("reported");
    QTest::addColumn<QString>("shown");

    // The percentage is alpha / 255 * 100 with the fraction cut off: 128 gives 50.2 and shows 50,
    // 127 gives 49.8 and shows 49, and 2 gives 0.78 and shows 0.
    QTest::newRow("255 is 100") << 255 << "100" << "" << QStringList() << "100";
    QTest::newRow("128 is 50") << 128 << "50" << "" << QStringList() << "50";
    QTest::newRow("127 is 49") << 127 << "49" << "" << QStringList() << "49";
    QTest::newRow("2 is 0") << 2 << "0" << "" << QStringList() << "0";
    // The last key is refused outright, leaving 10, whereas a channel field lets 300 stand as an
    // error.
    QTest::newRow("101 refused") << 255 << "100" << "101" << QStringList{"1", "10"} << "10";
    // The zero is neither stripped from the text nor from the report.
    QTest::newRow("leading zero") << 255 << "100" << "05" << QStringList{"0", "05"} << "05";
    QTest::newRow("100") << 0 << "0" << "100" << QStringList{"1", "10", "100"} << "100";
}

void tst_ColorControls::opacityField()
{
    QFETCH(int, alpha);
    QFETCH(QString, initial);
    QFETCH(QString, keys);
    QFETCH(QStringList, reported);
    QFETCH(QString, shown);

    OpacityLineEdit field(alpha, nullptr, true);
    QCOMPARE(field.text(), initial);
    QSignalSpy changed(&field, &ColorLineEdit::valueChanged);
    if (!keys.isEmpty())
        typeInto(field, keys);
    QStringList seen;
    for (const QList<QVariant> &args : std::as_const(changed))
        seen << args.at(0).toString();
    QCOMPARE(seen, reported);
    QCOMPARE(field.text(), shown);
}

void tst_ColorControls::opacitySuffixFollowsText()
{
    PlainWindow ground(Qt::white, QSize(300, 300));
    auto *field = new OpacityLineEdit(128, &ground);
    ground.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ground));
    QCOMPARE(field->suffixLabel->text(), QStringLiteral("%"));
    // Measures the text at the moment of the call, so the same lambda gives the new position after
    // each change. The 18 px are a fixed offset, which is all that remains once the text is empty.
    auto expectedX = [field] { return field->fontMetrics().boundingRect(field->text()).width() + 18; };
    QCOMPARE(field->suffixLabel->pos(), QPoint(expectedX(), 2));
    field->setText(QStringLiteral("100"));
    QCOMPARE(field->suffixLabel->pos(), QPoint(expectedX(), 2));
    field->clear();
    QCOMPARE(field->suffixLabel->pos(), QPoint(18, 2));
}

void tst_ColorControls::sliderBuiltQuietly()
{
    BrightnessSlider slider(QColor(255, 0, 0));
    // A QSlider goes up to 99 by default, so 255 can be held only once the range has been raised.
    QCOMPARE(slider.value(), 255);
    QCOMPARE(slider.orientation(), Qt::Horizontal);
    QCOMPARE(slider.maximum(), 255);
    QCOMPARE(slider.singleStep(), 1);
    // The groove runs from value 0 to 255 at the colour's own hue and saturation.
    QVERIFY(slider.styleSheet().contains(QStringLiteral("stop:0 hsv(0, 255, 0), stop:1 hsv(0, 255, 255)")));
}

void tst_ColorControls::sliderSetColor_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("reports");
    QTest::addColumn<QString>("stops");

    QTest::newRow("other value") << QColor::fromHsv(120, 200, 90, 50) << 1 << "stop:0 hsv(120, 200, 0), stop:1 hsv(120, 200, 255)";
    // Going from red to this blue leaves the value at 255, so nothing is reported although the hue
    // changes. The gradient must still be redrawn.
    QTest::newRow("same value") << QColor::fromHsv(240, 100, 255) << 0 << "stop:0 hsv(240, 100, 0), stop:1 hsv(240, 100, 255)";
    QTest::newRow("grey") << QColor(128, 128, 128) << 1 << "stop:0 hsv(-1, 0, 0), stop:1 hsv(-1, 0, 255)";
}

void tst_ColorControls::sliderSetColor()
{
    QFETCH(QColor, colour);
    QFETCH(int, reports);
    QFETCH(QString, stops);

    BrightnessSlider slider(QColor(255, 0, 0));
    QSignalSpy changed(&slider, &BrightnessSlider::colorChanged);
    slider.setColor(colour);
    QCOMPARE(changed.count(), reports);
    if (reports) {
        const QColor c = changed.at(0).at(0).value<QColor>();
        // The report already has the new hue and saturation, 120 and 200 in the first row, so the
        // colour must be stored before the slider's value moves and emits.
        QCOMPARE(c.hue(), colour.hue());
        QCOMPARE(c.saturation(), colour.saturation());
        QCOMPARE(c.value(), colour.value());
        QCOMPARE(c.alpha(), colour.alpha());
    }
    QCOMPARE(slider.value(), colour.value());
    QVERIFY2(slider.styleSheet().contains(stops), qPrintable(stops));
}

void tst_ColorControls::sliderByKeyAndPress()
{
    PlainWindow ground(Qt::white, QSize(400, 100));
    auto *slider = new BrightnessSlider(QColor::fromHsv(30, 200, 100, 77), &ground);
    ground.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ground));
    QCOMPARE(slider->width(), 332);
    QSignalSpy changed(slider, &BrightnessSlider::colorChanged);

    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).value<QColor>().value(), 101);
    // The slider changes just the value; alpha 77 and hue 30 are carried through from the colour
    // it was given.
    QCOMPARE(changed.last().at(0).value<QColor>().alpha(), 77);

    // A quarter of the width of 332: 83 / 332 * 255 = 63.75, cut to 63. The press moves the handle
    // straight to that spot rather than by a page step.
    const int x = 83;
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(x, slider->height() / 2));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(x, slider->height() / 2));
    const int expected = int(double(x) / slider->width() * 255);
    QCOMPARE(slider->value(), expected);
    // The latest report is used because the number of signals from a press and release is left
    // open.
    QCOMPARE(changed.last().at(0).value<QColor>().value(), expected);
    QCOMPARE(changed.last().at(0).value<QColor>().hue(), 30);
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(tst_ColorControls)
#include "tst_color_controls.moc"
