/*
 * Drives ColorDialog through its own child widgets: keys typed into the hexadecimal, channel and
 * opacity fields, positions set on the hue panel, values set on the brightness slider, clicks on
 * the buttons. Each case then checks how the other controls and the stored colour follow. Cases
 * that need a modal run queue their input on a zero timer before exec(), since exec() blocks until
 * the dialog closes. A function ending in _data supplies the rows for the case of the same name,
 * so a column added there has to be fetched in that case too. The dialog sits over a PlainWindow
 * on the stack, declared first so that it outlives the dialog.
 */
#include "dialog_fixture.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/common/translator.h"
#include "toolkit/components/dialog_box/color_dialog.h"

#include <QTimer>
#include <QtTest>

using namespace lumetta;
using namespace dialogtest;

namespace {

// Types `keys` over the whole text of a field, as the user does.
void retype(QLineEdit *field, const QString &keys)
{
    // The selection makes the first typed character replace the old text; without it the keys
    // would be inserted into what is already there.
    field->selectAll();
    typeText(field, keys);
}

// Returns red, green, blue in that order, read from the fields and not from the stored colour, so
// a field out of step with the colour makes a comparison fail.
QStringList channels(const ColorDialog &d)
{
    return {d.redLineEdit->text(), d.greenLineEdit->text(), d.blueLineEdit->text()};
}

} // namespace

class tst_ColorDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void geometry_data();
    void geometry();
    void okReportsEditedColour_data();
    void okReportsEditedColour();
    void nothingReported_data();
    void nothingReported();
    void secondOkDuringFadeReEmits();
    void hexEditSetsEveryControl();
    void unacceptedHexKeepsColour();
    void opacityEdit();
    void channelToBlack();
    void panelAndSliderStayApart();
    void pickOnBlack();
    void dragBeyondRightEdge();
    void texts();
};

void tst_ColorDialog::init()
{
    // QtTest calls init() before each case and again before each data row, so no row depends on
    // the theme an earlier one left behind.
    QVERIFY(setTheme(Theme::LIGHT));
}

void tst_ColorDialog::geometry_data()
{
    QTest::addColumn<bool>("alpha");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("content");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<int>("startAlpha");

    // The hexadecimal text puts alpha first: 128 is 80 in hexadecimal, followed by ff0000. With
    // alpha on, frame and content are both 40 px taller than in the next row.
    QTest::newRow("alpha on") << true << QSize(488, 736) << QSize(440, 600) << "80ff0000" << 128;
    QTest::newRow("alpha off") << false << QSize(488, 696) << QSize(440, 560) << "ff0000" << 255;
}

void tst_ColorDialog::geometry()
{
    QFETCH(bool, alpha);
    QFETCH(QSize, frame);
    QFETCH(QSize, content);
    QFETCH(QString, hex);
    QFETCH(int, startAlpha);

    PlainWindow window(QSize(1000, 900));
    window.show();
    // Both rows start from alpha 128. With alpha off the dialog must replace it by 255 in its
    // colours and cards, which is what the startAlpha column checks.
    ColorDialog dialog(QColor(255, 0, 0, 128), "t", &window, alpha);
    dialog.show();
    // Sizes and positions are read only once the dialog carries no graphics effect any more.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.graphicsEffect(), 5000);

    QCOMPARE(dialog.widget->size(), frame);
    QCOMPARE(dialog.scrollWidget->size(), content);
    QCOMPARE(dialog.buttonGroup->size(), QSize(486, 81));
    QCOMPARE(dialog.yesButton->geometry().topLeft(), QPoint(24, 25));
    // The height is taken from the button itself, so this line fixes only its position and its
    // width of 216.
    QCOMPARE(dialog.cancelButton->geometry(), QRect(250, 25, 216, dialog.cancelButton->height()));
    QCOMPARE(dialog.huePanel->pos(), QPoint(0, 46));
    QCOMPARE(dialog.oldColorCard->pos(), QPoint(288, 174));
    // QRect::right() is left + width - 1, so adding 1 gives the true edge. The field therefore
    // ends at 332, where the slider below it ends as well.
    QCOMPARE(dialog.hexLineEdit->geometry().right() + 1, 332);
    QCOMPARE(dialog.brightSlider->width(), 332);
    QCOMPARE(dialog.hexLineEdit->text(), hex);
    QCOMPARE(dialog.oldColor.alpha(), startAlpha);
    QCOMPARE(dialog.color.alpha(), startAlpha);
    QCOMPARE(dialog.newColorCard->color.alpha(), startAlpha);
    QCOMPARE(dialog.oldColorCard->color.alpha(), startAlpha);
    QCOMPARE(dialog.newColorCard->enableAlpha, alpha);
    // isVisible() is true only when all ancestors are shown too, so this check relies on the
    // window and dialog having been shown above.
    QCOMPARE(dialog.opacityLineEdit->isVisible(), alpha);
    QCOMPARE(dialog.opacityLabel->isVisible(), alpha);
    if (alpha) {
        // 128 of 255 is 50.2 percent, shown as 50.
        QCOMPARE(dialog.opacityLineEdit->text(), QStringLiteral("50"));
        QCOMPARE(dialog.opacityLineEdit->pos(), QPoint(0, 560));
    }
    QVERIFY(!dialog.isClosableOnMaskClicked());
}

void tst_ColorDialog::okReportsEditedColour_data()
{
    QTest::addColumn<QColor>("start");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QColor>("reported");

    QTest::newRow("hex ABCDEF") << QColor(255, 0, 0) << "hex" << "ABCDEF" << QColor(171, 205, 239);
    // The slider's inner pass must not leave its whole-degree rebuild in the colour.
    QTest::newRow("hex fe0100 from red") << QColor(255, 0, 0) << "hex" << "fe0100" << QColor(254, 1, 0);
    QTest::newRow("green channel") << QColor(255, 0, 0) << "green" << "128" << QColor(255, 128, 0);
    // The start has its maximum, 250, in blue. With blue at 3 the maximum is red's 200, so the
    // brightness has to fall to 200 while red and green keep their values.
    QTest::newRow("blue channel lowers brightness") << QColor(200, 100, 250) << "blue" << "3" << QColor(200, 100, 3);
}

void tst_ColorDialog::okReportsEditedColour()
{
    QFETCH(QColor, start);
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QColor, reported);

    PlainWindow window(QSize(1000, 900));
    window.show();
    ColorDialog dialog(start, "t", &window);
    QStringList order;
    QColor got;
    // Both connections and the line after exec() append to one list, so the list shows the order
    // of the events and not merely that they happened.
    connect(&dialog, &ColorDialog::colorChanged, this, [&](const QColor &c) {
        order << "colorChanged";
        got = c;
    });
    connect(&dialog, &QDialog::finished, this, [&] { order << "finished"; });
    // The timer fires inside the event loop that exec() starts. Calling the lambda directly would
    // click OK before the modal run had begun.
    QTimer::singleShot(0, &dialog, [&] {
        // The cast gives both branches of the conditional one pointer type. A field name other
        // than "hex" or "green" selects the blue field.
        QLineEdit *edit = field == "hex" ? static_cast<QLineEdit *>(dialog.hexLineEdit)
                          : field == "green" ? dialog.greenLineEdit
                                             : dialog.blueLineEdit;
        retype(edit, keys);
        dialog.yesButton->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    order << "exec";
    QCOMPARE(order, (QStringList{"colorChanged", "finished", "exec"}));
    // rgba() compares the 8-bit channels. QColor's own equality also compares the colour model, so
    // an HSV colour would differ from an equal RGB one.
    QCOMPARE(got.rgba(), reported.rgba());
    // What OK reported is what the fields show.
    QCOMPARE(channels(dialog), (QStringList{QString::number(reported.red()), QString::number(reported.green()),
                                            QString::number(reported.blue())}));
    QCOMPARE(dialog.newColorCard->color.rgba(), reported.rgba());
}

void tst_ColorDialog::nothingReported_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("close");
    QTest::addColumn<int>("result");

    // The results are the values of QDialog::Accepted (1) and QDialog::Rejected (0). The first row
    // is accepted and still emits nothing, because the colour is the one it started with.
    QTest::newRow("OK without an edit") << false << "ok" << 1;
    QTest::newRow("Cancel after an edit") << true << "cancel" << 0;
    QTest::newRow("Escape after an edit") << true << "escape" << 0;
}

void tst_ColorDialog::nothingReported()
{
    QFETCH(bool, edit);
    QFETCH(QString, close);
    QFETCH(int, result);

    PlainWindow window(QSize(1000, 900));
    window.show();
    ColorDialog dialog(QColor(10, 20, 30), "t", &window);
    QSignalSpy changed(&dialog, &ColorDialog::colorChanged);
    QTimer::singleShot(0, &dialog, [&] {
        if (edit)
            retype(dialog.redLineEdit, "99");
        // The mask does not close this dialog.
        QTest::mouseClick(dialog.windowMask, Qt::LeftButton, {}, QPoint(3, 3));
        if (close == "ok")
            dialog.yesButton->click();
        else if (close == "cancel")
            dialog.cancelButton->click();
        else
            QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    QCOMPARE(dialog.exec(), result);
    // In the edited rows red went from 10 to 99, so there was a change to report; a count of 0
    // shows that Cancel and Escape drop it.
    QCOMPARE(changed.count(), 0);
}

void tst_ColorDialog::secondOkDuringFadeReEmits()
{
    PlainWindow window(QSize(1000, 900));
    window.show();
    ColorDialog dialog(QColor(255, 0, 0), "t", &window);
    QSignalSpy changed(&dialog, &ColorDialog::colorChanged);
    QTimer::singleShot(0, &dialog, [&] {
        retype(dialog.hexLineEdit, "00ff00");
        dialog.yesButton->click();
        // The second click comes 30 ms after the first, while exec() is still running. Accepting
        // does not block a further OK, so the signal goes out once for each click and a receiver
        // has to cope with a repeat.
        QTimer::singleShot(30, &dialog, [&] { dialog.yesButton->click(); });
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(changed.count(), 2);
}

void tst_ColorDialog::hexEditSetsEveryControl()
{
    PlainWindow window(QSize(1000, 900));
    ColorDialog dialog(QColor(255, 0, 0), "t", &window);
    retype(dialog.hexLineEdit, "ABCDEF");
    QCOMPARE(channels(dialog), (QStringList{"171", "205", "239"}));
    // Capitals are accepted, but the field is rewritten from the colour in lower case.
    QCOMPARE(dialog.hexLineEdit->text(), QStringLiteral("abcdef"));
    // For (171, 205, 239) the value is the largest channel, 239, and the hue is 240 - 60 * 34 / 68
    // = 210.
    QCOMPARE(dialog.brightSlider->value(), QColor(171, 205, 239).value());
    QCOMPARE(dialog.huePanel->hue(), QColor(171, 205, 239).hue());
    QCOMPARE(dialog.oldColorCard->color.rgba(), QColor(255, 0, 0).rgba());
    // The cursor ends at the end of the rewritten text.
    QCOMPARE(dialog.hexLineEdit->cursorPosition(), 6);
}

void tst_ColorDialog::unacceptedHexKeepsColour()
{
    PlainWindow window(QSize(1000, 900));
    ColorDialog dialog(QColor(255, 0, 0), "t", &window);
    // end(false) moves the cursor to the end without selecting, so Backspace removes only the last
    // digit.
    dialog.hexLineEdit->end(false);
    QTest::keyClick(dialog.hexLineEdit, Qt::Key_Backspace);
    QCOMPARE(dialog.hexLineEdit->text(), QStringLiteral("ff000"));
    QVERIFY(dialog.hexLineEdit->isError());
    QCOMPARE(dialog.color.rgba(), QColor(255, 0, 0).rgba());
    // Losing the focus rewrites the field from the stored colour, which the five-digit text never
    // reached, and ends the error state.
    sendFocusOut(dialog.hexLineEdit);
    QCOMPARE(dialog.hexLineEdit->text(), QStringLiteral("ff0000"));
    QVERIFY(!dialog.hexLineEdit->isError());

    // A channel emptied, then Return.
    retype(dialog.greenLineEdit, "");
    // retype() with no keys has no character to replace the selection with, so clear() is what
    // empties the field.
    dialog.greenLineEdit->clear();
    QVERIFY(dialog.greenLineEdit->isError());
    QTest::keyClick(dialog.greenLineEdit, Qt::Key_Return);
    QCOMPARE(dialog.greenLineEdit->text(), QStringLiteral("0"));
    QCOMPARE(dialog.color.rgba(), QColor(255, 0, 0).rgba());
}

void tst_ColorDialog::opacityEdit()
{
    PlainWindow window(QSize(1000, 900));
    ColorDialog dialog(QColor(255, 0, 0), "t", &window, true);
    retype(dialog.opacityLineEdit, "50");
    // 50 percent of 255 is 127.5, cut to 127, which is 7f in the hexadecimal field.
    QCOMPARE(dialog.color.alpha(), 127);
    QVERIFY(dialog.hexLineEdit->text().startsWith(QStringLiteral("7f")));
    QCOMPARE(dialog.newColorCard->color.alpha(), 127);
    // A hexadecimal edit of the alpha leaves the opacity field as the user left it.
    retype(dialog.hexLineEdit, "ff00ff00");
    QCOMPARE(dialog.color.alpha(), 255);
    QCOMPARE(dialog.opacityLineEdit->text(), QStringLiteral("50"));
}

void tst_ColorDialog::channelToBlack()
{
    PlainWindow window(QSize(1000, 900));
    ColorDialog dialog(QColor(255, 0, 0), "t", &window);
    // Red was the only channel above zero, so this edit takes the brightness to 0 as well.
    retype(dialog.redLineEdit, "0");
    QCOMPARE(dialog.brightSlider->value(), 0);
    QCOMPARE(channels(dialog), (QStringList{"0", "0", "0"}));
    QCOMPARE(dialog.hexLineEdit->text(), QStringLiteral("000000"));
    // Black has hue 0 and saturation 0. Hue runs from the left edge and saturation falls towards
    // the bottom, so the ring goes to x 0, y 256.
    QCOMPARE(dialog.huePanel->pickerPos, QPoint(0, 256));
}

void tst_ColorDialog::panelAndSliderStayApart()
{
    PlainWindow window(QSize(1000, 900));
    ColorDialog dialog(QColor::fromHsv(0, 255, 200), "t", &window);
    const QString sheet = dialog.brightSlider->styleSheet();
    // On the 256 px panel x 128 gives hue 128 / 256 * 360 = 180, and y 128 gives saturation 127.5,
    // cut to 127. These are the numbers expected in the groove below.
    dialog.huePanel->setPickerPosition(QPoint(128, 128));
    // Picking keeps the brightness: the slider stays, its groove follows the hue.
    QCOMPARE(dialog.brightSlider->value(), 200);
    QCOMPARE(dialog.color.value(), 200);
    QCOMPARE(dialog.color.hue(), 180);
    QVERIFY(dialog.brightSlider->styleSheet() != sheet);
    QVERIFY(dialog.brightSlider->styleSheet().contains(QStringLiteral("hsv(180, 127, 255)")));

    const QPoint ring = dialog.huePanel->pickerPos;
    // The other direction: the slider changes only the brightness, so the ring must stay where the
    // pick left it while the channel fields follow.
    dialog.brightSlider->setValue(100);
    QCOMPARE(dialog.color.value(), 100);
    QCOMPARE(dialog.huePanel->pickerPos, ring);
    QCOMPARE(dialog.redLineEdit->text(), QString::number(dialog.color.red()));
}

void tst_ColorDialog::pickOnBlack()
{
    PlainWindow window(QSize(1000, 900));
    ColorDialog dialog(QColor(0, 0, 0), "t", &window);
    // x 64 gives hue 90 and y 32 gives saturation 224 / 256 * 255 = 223. At brightness 0 the
    // colour is black whatever the hue, so the pick shows only in the ring and the groove.
    dialog.huePanel->setPickerPosition(QPoint(64, 32));
    QCOMPARE(dialog.color.rgba(), QColor(0, 0, 0).rgba());
    QCOMPARE(channels(dialog), (QStringList{"0", "0", "0"}));
    QCOMPARE(dialog.brightSlider->value(), 0);
    QVERIFY(dialog.brightSlider->styleSheet().contains(QStringLiteral("hsv(90, 223, 0)")));
    QCOMPARE(dialog.huePanel->pickerPos, QPoint(64, 32));
}

void tst_ColorDialog::dragBeyondRightEdge()
{
    PlainWindow window(QSize(1000, 900));
    ColorDialog dialog(QColor(0, 255, 0), "t", &window);
    // The point lies outside on both axes. Limited to the panel it is x 256, y 0, which means hue
    // 360 at full saturation; the green start supplies the full brightness.
    dialog.huePanel->setPickerPosition(QPoint(300, -40));
    // Hue 360 is red: the ring is put back on the left edge, the top for full saturation.
    QCOMPARE(dialog.color.hue(), 0);
    QCOMPARE(dialog.huePanel->pickerPos, QPoint(0, 0));
    QCOMPARE(dialog.hexLineEdit->text(), QStringLiteral("ff0000"));
}

void tst_ColorDialog::texts()
{
    SorvelTranslator translator{QLocale(QStringLiteral("zh_CN"))};
    QVERIFY(QCoreApplication::installTranslator(&translator));
    PlainWindow window(QSize(1000, 900));
    ColorDialog dialog(QColor(255, 0, 0), QStringLiteral("选择颜色"), &window, true);
    // The texts are looked up while the dialog is built, so they stay Chinese after the translator
    // is gone. Removing it here also keeps it out of later cases.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(dialog.editLabel->text(), QStringLiteral("编辑颜色"));
    QCOMPARE(dialog.redLabel->text(), QStringLiteral("红色"));
    QCOMPARE(dialog.greenLabel->text(), QStringLiteral("绿色"));
    QCOMPARE(dialog.blueLabel->text(), QStringLiteral("蓝色"));
    QCOMPARE(dialog.opacityLabel->text(), QStringLiteral("透明度"));
    QCOMPARE(dialog.yesButton->text(), QStringLiteral("确认"));
    QCOMPARE(dialog.cancelButton->text(), QStringLiteral("取消"));
}

// Supplies main() with a QApplication. The moc output is included by hand below because the
// Q_OBJECT class is defined in a source file, and it has to follow the class.
QTEST_MAIN(tst_ColorDialog)
#include "tst_color_dialog.moc"
