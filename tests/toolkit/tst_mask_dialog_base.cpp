/*
 * Drives a MaskDialogBase over a PlainWindow and checks what shows from outside: geometry, blended
 * mask colour, the order of the result signals around the fade-out, mask clicks and resizing.
 * Tests build the window first and the dialog on it, since the dialog takes its size and mask
 * colour when constructed. Tests of closing then listen to QDialog's signals, because a result
 * arrives only once the fade-out has ended. The theme is state shared by all tests, so it is put
 * back to light before each one.
 */
#include "dialog_fixture.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/dialog_box/mask_dialog_base.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

using namespace lumetta;
using namespace dialogtest;

namespace {

// The smallest subclass: a bounded centre frame with one button in it.
class SmallDialog : public MaskDialogBase
{
public:
    // The button can take `widget` as its parent because the base constructor, which makes the
    // centre frame, runs before this class's members are initialised.
    explicit SmallDialog(QWidget *parent) : MaskDialogBase(parent), button(new QPushButton("Inside", widget))
    {
        // In an 800 x 600 window the centred frame covers x 300 to 499 and y 240 to 359, so points
        // near the window's corner, such as (5, 5) and (20, 20), lie on bare mask.
        widget->setFixedSize(200, 120);
        // Kept in the top left corner, so that the point (150, 100) of the frame, which
        // maskClick() presses, is not on the button.
        button->move(10, 10);
    }
    QPushButton *button;
};

// Runs exec() with `action` scheduled inside its event loop.
int execWith(QDialog &dialog, const std::function<void()> &action, int delay = 0)
{
    // Must be scheduled before exec(), which blocks until the dialog is done; the timer then fires
    // in exec()'s own loop. With the dialog as context, the action is dropped if the dialog is
    // destroyed first.
    QTimer::singleShot(delay, &dialog, action);
    return dialog.exec();
}

// The dialog is a child of the window, so grabbing the window paints both, and the pixel shows the
// mask blended over the window's background.
QColor pixelAt(QWidget &window, const QPoint &pos)
{
    return window.grab().toImage().pixelColor(pos);
}

} // namespace

class tst_MaskDialogBase : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row. maskByTheme()
    // leaves the theme switched, which would otherwise carry over into the next test.
    void init();
    void constructionCoversWindow();
    void maskByTheme_data();
    void maskByTheme();
    void resultComesAfterFadeOut_data();
    void resultComesAfterFadeOut();
    void lastDoneDuringFadeWins();
    void doneDuringFadeInStopsIt();
    void maskClick_data();
    void maskClick();
    void followsWindowResize();
    void childParentTakesWindowSizeAtResize();
};

void tst_MaskDialogBase::init()
{
    QVERIFY(setTheme(Theme::LIGHT));
}

void tst_MaskDialogBase::constructionCoversWindow()
{
    PlainWindow window;
    SmallDialog dialog(&window);
    // Without the Qt::Dialog bit that a QDialog normally carries, the dialog stays a child drawn
    // inside its parent, and its geometry is in the parent's coordinates.
    QCOMPARE(dialog.windowFlags(), Qt::WindowFlags(Qt::FramelessWindowHint));
    QVERIFY(!dialog.isWindow());
    QVERIFY(dialog.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(dialog.geometry(), QRect(0, 0, 800, 600));
    QCOMPARE(dialog.windowMask->size(), QSize(800, 600));
    QCOMPARE(dialog.widget->objectName(), QStringLiteral("centerWidget"));
    QVERIFY(!dialog.isClosableOnMaskClicked());
    auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(dialog.widget->graphicsEffect());
    QVERIFY(shadow);
    QCOMPARE(shadow->blurRadius(), 60.0);
    QCOMPARE(shadow->offset(), QPointF(0, 10));
    QCOMPARE(shadow->color().rgba(), QColor(0, 0, 0, 100).rgba());

    // Shown over a window that was not moved: QDialog must not re-centre it.
    window.show();
    QVERIFY(showAndSettle(dialog));
    QCOMPARE(dialog.pos(), QPoint(0, 0));
    // QRect::center() rounds down, but alike on both sides: the 800 x 600 dialog gives (399, 299),
    // and so does the 200 x 120 frame at (300, 240).
    QCOMPARE(dialog.widget->geometry().center(), dialog.rect().center());
}

void tst_MaskDialogBase::maskByTheme_data()
{
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<QColor>("behind");
    QTest::addColumn<bool>("fixedMask");
    QTest::addColumn<int>("grey");

    // 60 % white over black, 60 % black over white, and the fixed mask of alpha 76.
    QTest::newRow("light over black") << Theme::LIGHT << QColor(Qt::black) << false << 153;
    // White shows through the dark mask at 40 %: 0.4 x 255 = 102. In the row above, the light mask
    // alone gives 0.6 x 255 = 153.
    QTest::newRow("dark over white") << Theme::DARK << QColor(Qt::white) << false << 102;
    // The fixed mask leaves 255 - 76 = 179 of the white behind it, and the same in the next row,
    // since it does not depend on the theme.
    QTest::newRow("fixed mask, light") << Theme::LIGHT << QColor(Qt::white) << true << 179;
    QTest::newRow("fixed mask, dark") << Theme::DARK << QColor(Qt::white) << true << 179;
}

void tst_MaskDialogBase::maskByTheme()
{
    QFETCH(Theme, theme);
    QFETCH(QColor, behind);
    QFETCH(bool, fixedMask);
    QFETCH(int, grey);

    // Has to come before the dialog is constructed, as that is when the mask takes its colour from
    // the theme.
    QVERIFY(setTheme(theme));
    PlainWindow window(behind);
    SmallDialog dialog(&window);
    if (fixedMask)
        dialog.setMaskColor(MaskDialogBase::FIXED_MASK_COLOR);
    // The mask keeps the colour it was given, whatever the theme does later.
    QVERIFY(setTheme(theme == Theme::LIGHT ? Theme::DARK : Theme::LIGHT));
    window.show();
    QVERIFY(showAndSettle(dialog));
    // Read only after the dialog has settled: while it fades in, its opacity would thin the mask
    // and shift the grey.
    const QColor corner = pixelAt(window, QPoint(5, 5));
    QVERIFY2(nearGrey(corner, grey), qPrintable(corner.name()));
}

void tst_MaskDialogBase::resultComesAfterFadeOut_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("expected");

    QTest::newRow("accept") << "accept" << int(QDialog::Accepted);
    QTest::newRow("reject") << "reject" << int(QDialog::Rejected);
    QTest::newRow("escape key") << "escape" << int(QDialog::Rejected);
    QTest::newRow("close") << "close" << int(QDialog::Rejected);
    // 7 is neither Accepted nor Rejected, so QDialog emits finished(7) alone, with no accepted or
    // rejected before it.
    QTest::newRow("done with a code of its own") << "done" << 7;
}

void tst_MaskDialogBase::resultComesAfterFadeOut()
{
    QFETCH(QString, how);
    QFETCH(int, expected);

    PlainWindow window;
    window.show();
    SmallDialog dialog(&window);
    QStringList order;
    connect(&dialog, &QDialog::accepted, this, [&] { order << "accepted"; });
    connect(&dialog, &QDialog::rejected, this, [&] { order << "rejected"; });
    QElapsedTimer clock;
    // Stays -1 if finished never arrives, which then fails the duration check below.
    qint64 finishedAfter = -1;
    connect(&dialog, &QDialog::finished, this, [&](int code) {
        order << QStringLiteral("finished(%1)").arg(code);
        finishedAfter = clock.elapsed();
    });

    bool visibleDuringFade = false;
    const int result = execWith(dialog, [&] {
        // Started right before the call that closes the dialog, so that finishedAfter measures the
        // fade-out and not the time exec() took to start.
        clock.start();
        if (how == "accept")
            dialog.accept();
        else if (how == "reject")
            dialog.reject();
        else if (how == "escape")
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else if (how == "close")
            dialog.close();
        else
            dialog.done(7);
        // Nothing is delivered at the call: the dialog fades first, still visible.
        visibleDuringFade = dialog.isVisible() && order.isEmpty();
    });

    QCOMPARE(result, expected);
    QVERIFY(visibleDuringFade);
    // Qt's animation clock counts from its last tick, up to a frame before the call.
    QVERIFY2(finishedAfter >= MaskDialogBase::FADE_OUT_DURATION - 20, qPrintable(QString::number(finishedAfter)));
    QStringList want;
    if (expected == QDialog::Accepted)
        want << "accepted";
    else if (expected == QDialog::Rejected)
        want << "rejected";
    // finished comes last, after the signal for its code: accept() gives "accepted",
    // "finished(1)", while done(7) gives only "finished(7)".
    want << QStringLiteral("finished(%1)").arg(expected);
    QCOMPARE(order, want);
    QVERIFY(!dialog.isVisible());
    QVERIFY(!dialog.graphicsEffect());
    // The shadow is gone with the fade-out.
    QVERIFY(!dialog.widget->graphicsEffect());
}

void tst_MaskDialogBase::lastDoneDuringFadeWins()
{
    PlainWindow window;
    window.show();
    SmallDialog dialog(&window);
    QVERIFY(showAndSettle(dialog));
    QSignalSpy finished(&dialog, &QDialog::finished);

    dialog.accept();
    // Long enough for the first fade-out to get going, but it has to stay shorter than
    // FADE_OUT_DURATION; otherwise the accept would complete before reject() is called.
    QTest::qWait(30);
    dialog.reject();
    // Returns at the first finished signal, so a second one can be ruled out only by waiting on
    // and counting afterwards.
    QVERIFY(finished.wait(5000));
    // The first fade-out was stopped short: QDialog's done ran once, with the last code.
    QTest::qWait(MaskDialogBase::FADE_OUT_DURATION * 2);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void tst_MaskDialogBase::doneDuringFadeInStopsIt()
{
    PlainWindow window;
    window.show();
    SmallDialog dialog(&window);
    dialog.show();
    // The effect is there as soon as show() returns, so no event loop has to run between show()
    // and accept().
    auto *fadeIn = qobject_cast<QGraphicsOpacityEffect *>(dialog.graphicsEffect());
    QVERIFY(fadeIn);
    // Setting another graphics effect deletes the old one. The guard turns null when that happens,
    // whereas the plain pointer dangles and must not be used after accept().
    QPointer<QGraphicsOpacityEffect> fadeInGuard(fadeIn);
    QSignalSpy finished(&dialog, &QDialog::finished);

    dialog.accept();
    // The fade-in's effect is replaced and the fade-out starts from full opacity.
    QVERIFY(!fadeInGuard);
    auto *fadeOut = qobject_cast<QGraphicsOpacityEffect *>(dialog.graphicsEffect());
    QVERIFY(fadeOut);
    QCOMPARE(fadeOut->opacity(), 1.0);
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));

    // Shown again it fades in again, now without a shadow.
    dialog.show();
    QVERIFY(qobject_cast<QGraphicsOpacityEffect *>(dialog.graphicsEffect()));
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.graphicsEffect(), 5000);
    QVERIFY(!dialog.widget->graphicsEffect());
}

void tst_MaskDialogBase::maskClick_data()
{
    QTest::addColumn<bool>("closable");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("pressOnMask");
    QTest::addColumn<bool>("releaseOnMask");
    QTest::addColumn<bool>("rejects");

    QTest::newRow("left click, closable") << true << Qt::LeftButton << true << true << true;
    QTest::newRow("left click, not closable") << false << Qt::LeftButton << true << true << false;
    QTest::newRow("right click") << true << Qt::RightButton << true << true << false;
    QTest::newRow("middle click") << true << Qt::MiddleButton << true << true << false;
    // The press alone decides: the dialog rejects even though the button comes up over the frame.
    QTest::newRow("pressed on mask, released on frame") << true << Qt::LeftButton << true << false << true;
    // The frame took the press, so Qt sends it the release as well, and the mask click never
    // happens.
    QTest::newRow("pressed on frame, released on mask") << true << Qt::LeftButton << false << true << false;
}

void tst_MaskDialogBase::maskClick()
{
    QFETCH(bool, closable);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, pressOnMask);
    QFETCH(bool, releaseOnMask);
    QFETCH(bool, rejects);

    PlainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    SmallDialog dialog(&window);
    dialog.setClosableOnMaskClicked(closable);
    QVERIFY(showAndSettle(dialog));
    QSignalSpy rejected(&dialog, &QDialog::rejected);

    // Through the window, so that the release goes where Qt sends it: to the widget that took the press.
    const QPoint onMask(20, 20);
    // For the frame at (300, 240) this is (450, 340) in window coordinates, which the mouse calls
    // below expect because they go to the window's handle.
    const QPoint onFrame = dialog.widget->mapTo(&window, QPoint(150, 100));
    QWindow *handle = window.windowHandle();
    // Pointed at from the other part, not pressed where the pointer was
    // left before the dialog came.
    QTest::mouseMove(handle, pressOnMask ? onFrame : onMask);
    QTest::mouseMove(handle, pressOnMask ? onMask : onFrame);
    QTest::mousePress(handle, button, {}, pressOnMask ? onMask : onFrame);
    QTest::mouseMove(handle, releaseOnMask ? onMask : onFrame);
    QTest::mouseRelease(handle, button, {}, releaseOnMask ? onMask : onFrame);

    if (rejects) {
        QVERIFY(rejected.wait(5000));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    } else {
        // There is no signal to wait for here, so the test allows twice the fade-out, time enough
        // for a wrongly started reject to be delivered.
        QTest::qWait(MaskDialogBase::FADE_OUT_DURATION * 2);
        QCOMPARE(rejected.count(), 0);
        QVERIFY(dialog.isVisible());
        // No effect on the dialog means that no fade-out is under way either.
        QVERIFY(!dialog.graphicsEffect());
    }
}

void tst_MaskDialogBase::followsWindowResize()
{
    PlainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    SmallDialog dialog(&window);
    // Constructed and hidden, and then open: both follow the window.
    window.resize(640, 480);
    QCOMPARE(dialog.size(), QSize(640, 480));
    QVERIFY(showAndSettle(dialog));
    // A hidden widget gets its resize event when shown.
    QCOMPARE(dialog.windowMask->size(), QSize(640, 480));

    window.resize(1000, 700);
    QTRY_COMPARE(dialog.size(), QSize(1000, 700));
    QCOMPARE(dialog.pos(), QPoint(0, 0));
    QCOMPARE(dialog.windowMask->geometry(), QRect(0, 0, 1000, 700));
    // At 1000 x 700 both centres are (499, 349), with the frame moved to (400, 290).
    QTRY_COMPARE(dialog.widget->geometry().center(), dialog.rect().center());
}

void tst_MaskDialogBase::childParentTakesWindowSizeAtResize()
{
    PlainWindow window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(50, 40, 50, 40);
    auto *panel = new QFrame(&window);
    layout->addWidget(panel);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    SmallDialog dialog(panel);
    // The first size comes from the direct parent: the margins leave the panel 800 - 100 = 700 by
    // 600 - 80 = 520.
    QCOMPARE(dialog.size(), panel->size());
    window.resize(900, 650);
    // After the resize the panel is 800 x 570, yet the dialog takes the full 900 x 650 of the
    // window. Its position is still counted from the panel's corner.
    QTRY_COMPARE(dialog.size(), QSize(900, 650));
    QCOMPARE(dialog.pos(), QPoint(0, 0));
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_MaskDialogBase)
#include "tst_mask_dialog_base.moc"
