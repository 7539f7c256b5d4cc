/*
 * Opens message boxes and a frameless dialog on a real X screen and compares single pixels with
 * the expected theme colours. Each test sets the theme, shows its windows, then takes screen
 * pictures until a known spot has the right colour, and reads its other spots from that same
 * picture. The two boxes lie over a parent window, so their parts are mapped to that window's
 * coordinates; the dialog stands alone and uses its own.
 */
#include "dialog_fixture.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/dialog_box/dialog.h"
#include "toolkit/components/dialog_box/message_box_base.h"
#include "toolkit/components/widgets/label.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

using namespace lumetta;
using namespace dialogtest;

namespace {

// The task-deletion question's shape, for the custom-content box.
class Question : public MessageBoxBase
{
public:
    // Builds the content in a layout of its own and hands it to the base class's viewLayout, which
    // takes ownership. The minimum width set here is what customContentBox() checks later.
    explicit Question(QWidget *parent) : MessageBoxBase(parent)
    {
        auto *title = new SubtitleLabel("Delete task", this);
        auto *body = new BodyLabel("Are you sure to delete this task?", this);
        auto *check = new QCheckBox("Remove file", this);
        check->setChecked(true);
        auto *box = new QVBoxLayout;
        box->setContentsMargins(0, 0, 0, 0);
        // With no default spacing, the gaps are exactly the 12 and 10 px added by hand.
        box->setSpacing(0);
        box->addWidget(title);
        box->addSpacing(12);
        box->addWidget(body);
        box->addSpacing(10);
        box->addWidget(check);
        viewLayout->addLayout(box);
        widget->setMinimumWidth(330);
    }
};

} // namespace

class tst_X11MessageBox : public QObject
{
    Q_OBJECT

private slots:
    void messageBox_data();
    void messageBox();
    void customContentBox();
    void framelessDialog_data();
    void framelessDialog();
};

void tst_X11MessageBox::messageBox_data()
{
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<QColor>("card");
    QTest::addColumn<QColor>("bar");

    QTest::newRow("light") << Theme::LIGHT << QColor(255, 255, 255) << QColor(243, 243, 243);
    QTest::newRow("dark") << Theme::DARK << QColor(43, 43, 43) << QColor(32, 32, 32);
}

void tst_X11MessageBox::messageBox()
{
    QFETCH(Theme, theme);
    QFETCH(QColor, card);
    QFETCH(QColor, bar);

    // The checks depend on what the X server really shows, so another platform plugin fails here
    // at once.
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    QVERIFY(setTheme(theme));
    PlainWindow window(QColor(200, 220, 240), QSize(720, 480));
    window.move(30, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Declared after its parent window and so destroyed before it. In the reverse order the window
    // would delete a child that lives on the stack.
    MessageBox box("Stop recording", "Are you sure to stop recording the live stream?", &window);
    // show() returns at once, unlike exec(), so the test can go on and look at the open box.
    box.show();
    // Waits until the box carries no graphics effect, as an effect still at work could blend the
    // colours read below.
    QTRY_VERIFY_WITH_TIMEOUT(!box.graphicsEffect(), 5000);

    QFrame *frame = box.widget;
    const QPoint origin = frame->mapTo(&window, QPoint(0, 0));
    const QPoint barOrigin = box.buttonGroup->mapTo(&window, QPoint(0, 0));
    QImage shot;
    // The comma expression takes a fresh picture on every try and then tests it, so the one that
    // passed stays in shot for the checks below. The extra parentheses keep the macro from
    // splitting it into two arguments.
    QTRY_VERIFY_WITH_TIMEOUT((shot = screenShot(window), near(shot.pixelColor(barOrigin + QPoint(40, 10)), bar)), 5000);
    QVERIFY(shot.save(QStringLiteral("message_box_%1.png").arg(QTest::currentDataTag())));

    // The mask colour is sampled near the window's corner, outside the card, since it depends on
    // the window colour beneath it.
    const QColor mask = shot.pixelColor(5, 5);
    // The card's 10 px corners show the mask; its face is the card colour.
    QVERIFY(near(shot.pixelColor(origin + QPoint(frame->width() - 20, 20)), card));
    QVERIFY(near(shot.pixelColor(origin), mask, 6));
    QVERIFY(near(shot.pixelColor(origin + QPoint(frame->width() - 1, 0)), mask, 6));
    // With a 10 px radius the arc's centre is (10, 10). The middle of pixel (3, 3) is about 9.2 px
    // from it, just inside the card, while that of pixel (0, 0) is about 13.4 px away, outside.
    QVERIFY(!near(shot.pixelColor(origin + QPoint(3, 3)), mask, 6));
    // The bar's lower corners are rounded by 8 px: its colour is not in the corner.
    const QPoint barCorner = barOrigin + QPoint(1, box.buttonGroup->height() - 2);
    QVERIFY(!near(shot.pixelColor(barCorner), bar));
    QVERIFY(near(shot.pixelColor(barOrigin + QPoint(9, box.buttonGroup->height() - 9)), bar));
    // Reads the same height as the corner check but mid-width, which shows that the corner misses
    // the bar colour because of the rounding and not because the bar ends higher up.
    QVERIFY(near(shot.pixelColor(barOrigin + QPoint(box.buttonGroup->width() / 2, box.buttonGroup->height() - 2)), bar));
}

void tst_X11MessageBox::customContentBox()
{
    QVERIFY(setTheme(Theme::LIGHT));
    PlainWindow window(QColor(200, 220, 240), QSize(720, 480));
    window.move(30, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Same order as in messageBox(): the box must be destroyed before the window that is its
    // parent.
    Question box(&window);
    box.show();
    QTRY_VERIFY_WITH_TIMEOUT(!box.graphicsEffect(), 5000);
    const QPoint barOrigin = box.buttonGroup->mapTo(&window, QPoint(0, 0));
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT(
        (shot = screenShot(window), near(shot.pixelColor(barOrigin + QPoint(40, 10)), QColor(243, 243, 243))), 5000);
    QVERIFY(shot.save(QStringLiteral("message_box_base_light.png")));
    QVERIFY(box.widget->width() >= 330);
    // The custom box must have the rounded bar corner too, so the bar colour may not appear at
    // this spot.
    QVERIFY(!near(shot.pixelColor(barOrigin + QPoint(1, box.buttonGroup->height() - 2)), QColor(243, 243, 243)));
}

void tst_X11MessageBox::framelessDialog_data()
{
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<QColor>("face");
    QTest::addColumn<QColor>("strip");

    QTest::newRow("light") << Theme::LIGHT << QColor(255, 255, 255) << QColor(243, 243, 243);
    QTest::newRow("dark") << Theme::DARK << QColor(43, 43, 43) << QColor(32, 32, 32);
}

void tst_X11MessageBox::framelessDialog()
{
    QFETCH(Theme, theme);
    QFETCH(QColor, face);
    QFETCH(QColor, strip);

    QVERIFY(setTheme(theme));
    // Has no parent, so it is a window of its own and is pictured directly.
    Dialog dialog("Are you sure you want to delete the folder?",
                  "If you delete the \"Music\" folder and remove it from the list, the folder will no longer appear "
                  "in the list, but will not be deleted.");
    dialog.move(60, 60);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QImage shot;
    // Pixel (3, 3) lies in the title strip at the top, which shares its colour with the button
    // bar.
    QTRY_VERIFY_WITH_TIMEOUT((shot = screenShot(dialog), near(shot.pixelColor(3, 3), strip)), 5000);
    QVERIFY(shot.save(QStringLiteral("frameless_dialog_%1.png").arg(QTest::currentDataTag())));
    // Five pixels below the title label the strip has ended and the dialog's face begins.
    QVERIFY(near(shot.pixelColor(dialog.width() - 5, dialog.windowTitleLabel->height() + 5), face));
    // The bar keeps square corners in the frameless window.
    QVERIFY(near(shot.pixelColor(1, dialog.height() - 2), strip));
}

QTEST_MAIN(tst_X11MessageBox)
#include "tst_x11_message_box.moc"
