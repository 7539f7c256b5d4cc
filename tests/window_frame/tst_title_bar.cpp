/*
 * Drives the title bars with synthetic mouse input and checks what reaches the window: system
 * moves, maximising, minimising, closing, and title and icon changes. Most tests build a Fixture,
 * which joins a counting window, a TitleBar and a recorder that takes the place of the platform's
 * move facility, so a drag is seen as a recorded entry. The window is shown and exposed before
 * input is sent, and results that arrive through the event loop are awaited with the QTRY macros.
 */
#include "recording_platform.h"

#include "window_frame/titlebar/title_bar.h"

#include <QApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A window whose state changes are counted, to show the bar's filter passes them on.
class Window : public QWidget
{
public:
    int stateChanges = 0;
    // Counts mouse events that the bar let through. Qt offers a mouse event to the parent widget
    // when the child ignores it, so zero means the bar accepted them.
    int mouseEvents = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++mouseEvents; }
    void mouseMoveEvent(QMouseEvent *) override { ++mouseEvents; }
    void mouseDoubleClickEvent(QMouseEvent *) override { ++mouseEvents; }

    void changeEvent(QEvent *e) override
    {
        if (e->type() == QEvent::WindowStateChange)
            ++stateChanges;
        // QWidget's own handling must still run; the override only adds the count.
        QWidget::changeEvent(e);
    }
};

// The member order matters. The override takes the address of moveResize, so the recorder comes
// first, and destruction runs backwards: the window goes first and takes the bar with it, then the
// override, then the recorder.
struct Fixture
{
    Fixture()
        : override(bezelle::PlatformFacilities{nullptr, nullptr, &moveResize})
    {
        window.resize(800, 600);
        bar = new TitleBar(&window);
        // The column numbers in dragRegion_data() rest on this width of 800.
        bar->resize(800, bar->height());
    }

    testsupport::RecordingMoveResize moveResize;
    bezelle::ScopedPlatformOverride override;
    Window window;
    TitleBar *bar;
};

} // namespace

class tst_TitleBar : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void dragRegion_data();
    void dragRegion();
    void pressStartsSystemMove_data();
    void pressStartsSystemMove();
    void pressedButtonBlocksDrag();
    void doubleClick_data();
    void doubleClick();
    void mouseEventsStayInBar_data();
    void mouseEventsStayInBar();
    void maxButtonFollowsWindowState();
    void buttonsActOnWindow();
    void standardTitleBarFollowsWindow();
    void standardTitleBarIcon_data();
    void standardTitleBarIcon();
};

void tst_TitleBar::construction()
{
    QWidget window;
    TitleBarBase base(&window);
    QCOMPARE(base.size(), QSize(200, 32));
    QCOMPARE(base.minimumHeight(), 32);
    QCOMPARE(base.maximumHeight(), 32);
    QVERIFY(base.isDoubleClickEnabled());

    TitleBar bar(&window);
    // The three buttons are items 1 to 3, so item 0 is what lies to their left.
    QCOMPARE(bar.hBoxLayout->count(), 4);
    QCOMPARE(bar.hBoxLayout->itemAt(1)->widget(), bar.minBtn);
    QCOMPARE(bar.hBoxLayout->itemAt(2)->widget(), bar.maxBtn);
    QCOMPARE(bar.hBoxLayout->itemAt(3)->widget(), bar.closeBtn);
    QCOMPARE(bar.hBoxLayout->itemAt(3)->alignment(), Qt::AlignRight);
}

void tst_TitleBar::dragRegion_data()
{
    QTest::addColumn<bool>("hideMinMax");
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("draggable");

    // Column 0 is never draggable. Three buttons of 46 pixels take 138, so the free part ends
    // before 800 - 138 = 662; with the close button alone it ends before 800 - 46 = 754.
    QTest::newRow("left edge column") << false << 0 << false;
    QTest::newRow("first column") << false << 1 << true;
    QTest::newRow("last free column") << false << 661 << true;
    QTest::newRow("first button column") << false << 662 << false;
    QTest::newRow("close only: last free column") << true << 753 << true;
    QTest::newRow("close only: close button") << true << 754 << false;
}

void tst_TitleBar::dragRegion()
{
    QFETCH(bool, hideMinMax);
    QFETCH(int, x);
    QFETCH(bool, draggable);

    Fixture f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    // No events run between hiding the buttons and asking canDrag(), so the answer must take the
    // hidden state into account at once, without waiting for a new layout pass.
    if (hideMinMax) {
        f.bar->minBtn->hide();
        f.bar->maxBtn->hide();
    }
    QCOMPARE(f.bar->canDrag(QPoint(x, 10)), draggable);
}

void tst_TitleBar::pressStartsSystemMove_data()
{
    QTest::addColumn<Qt::MouseButton>("mouseButton");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("moves");

    // The mouse button makes no difference to a drag; the position alone decides.
    QTest::newRow("left in region") << Qt::LeftButton << 300 << 1;
    QTest::newRow("right in region") << Qt::RightButton << 300 << 1;
    QTest::newRow("middle in region") << Qt::MiddleButton << 5 << 1;
    QTest::newRow("left at x = 0") << Qt::LeftButton << 0 << 0;
}

void tst_TitleBar::pressStartsSystemMove()
{
    QFETCH(Qt::MouseButton, mouseButton);
    QFETCH(int, x);
    QFETCH(int, moves);

    Fixture f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    const QPoint pos(x, 12);
    QTest::mousePress(f.bar, mouseButton, {}, pos);
    QCOMPARE(f.moveResize.moves.size(), moves);
    // The list is empty in the rows that expect no move, and first() must not be called on an
    // empty list.
    if (moves) {
        QCOMPARE(f.moveResize.moves.first().window.data(), &f.window);
        // The press is sent in the bar's coordinates, while the facility must receive the position
        // on the screen.
        QCOMPARE(f.moveResize.moves.first().globalPos, f.bar->mapToGlobal(pos));
    }
    // Releases the button again so that no press is left pending for the next row.
    QTest::mouseRelease(f.bar, mouseButton, {}, pos);
}

void tst_TitleBar::pressedButtonBlocksDrag()
{
    Fixture f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.bar->maxBtn->hide();
    // The button is hidden and still blocks the drag, so the check goes by its state and not by
    // whether it can be seen. x = 300 would be draggable otherwise.
    f.bar->maxBtn->setState(bezelle::TitleBarButtonState::PRESSED);
    QVERIFY(!f.bar->canDrag(QPoint(300, 10)));
    QTest::mousePress(f.bar, Qt::LeftButton, {}, QPoint(300, 10));
    QVERIFY(f.moveResize.moves.isEmpty());
}

void tst_TitleBar::doubleClick_data()
{
    QTest::addColumn<Qt::MouseButton>("mouseButton");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("startMaximized");
    QTest::addColumn<bool>("endMaximized");

    QTest::newRow("left maximises") << Qt::LeftButton << true << false << true;
    QTest::newRow("left restores") << Qt::LeftButton << true << true << false;
    QTest::newRow("right does nothing") << Qt::RightButton << true << false << false;
    QTest::newRow("disabled does nothing") << Qt::LeftButton << false << false << false;
}

void tst_TitleBar::doubleClick()
{
    QFETCH(Qt::MouseButton, mouseButton);
    QFETCH(bool, enabled);
    QFETCH(bool, startMaximized);
    QFETCH(bool, endMaximized);

    Fixture f;
    if (startMaximized)
        f.window.showMaximized();
    else
        f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    // The starting state has to be settled first, or the double-click could toggle from the wrong
    // one.
    QTRY_COMPARE(f.window.isMaximized(), startMaximized);
    f.bar->setDoubleClickEnabled(enabled);

    QTest::mouseDClick(f.bar, mouseButton, {}, QPoint(300, 10));
    QTRY_COMPARE(f.window.isMaximized(), endMaximized);
}

void tst_TitleBar::mouseEventsStayInBar_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("moves");

    QTest::newRow("drag move") << "move" << 300 << 0;
    QTest::newRow("press in region") << "press" << 300 << 1;
    QTest::newRow("press at x = 0") << "press" << 0 << 0;
    // Only the double-click event itself: it must not run the press handling.
    QTest::newRow("double-click event") << "dclick" << 300 << 0;
    // Real delivery: press, release, double-click, release; only the first press moves.
    QTest::newRow("double-click on the window") << "window dclick" << 300 << 1;
}

void tst_TitleBar::mouseEventsStayInBar()
{
    QFETCH(QString, gesture);
    QFETCH(int, x);
    QFETCH(int, moves);

    Fixture f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    const QPoint pos(x, 10);
    if (gesture == "move") {
        // Built by hand to look like a drag: a move event has no button of its own, and the left
        // button appears among those held down.
        QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(f.bar->mapToGlobal(pos)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.bar, &move);
    } else if (gesture == "press") {
        QTest::mousePress(f.bar, Qt::LeftButton, {}, pos);
        QTest::mouseRelease(f.bar, Qt::LeftButton, {}, pos);
    } else if (gesture == "dclick") {
        QTest::mouseDClick(f.bar, Qt::LeftButton, {}, pos);
    } else {
        // Sent to the native window, so Qt itself finds the widget under the pointer. That needs
        // window coordinates, hence the mapping from the bar.
        QTest::mouseDClick(f.window.windowHandle(), Qt::LeftButton, {}, f.bar->mapTo(&f.window, pos));
    }
    QCOMPARE(f.moveResize.moves.size(), moves);
    QCOMPARE(f.window.mouseEvents, 0);
}

void tst_TitleBar::maxButtonFollowsWindowState()
{
    Fixture f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QVERIFY(!f.bar->maxBtn->isMax());
    // Showing the window may already have caused state changes, so the test compares with this
    // count and not with zero.
    const int before = f.window.stateChanges;

    f.window.showMaximized();
    QTRY_VERIFY(f.bar->maxBtn->isMax());
    QVERIFY(f.window.stateChanges > before);
    f.window.showNormal();
    QTRY_VERIFY(!f.bar->maxBtn->isMax());

    // The maximise button toggles even with double-click switched off.
    f.bar->setDoubleClickEnabled(false);
    QTest::mouseClick(f.bar->maxBtn, Qt::LeftButton);
    QTRY_VERIFY(f.window.isMaximized());
}

void tst_TitleBar::buttonsActOnWindow()
{
    Fixture f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QTest::mouseClick(f.bar->minBtn, Qt::LeftButton);
    QTRY_VERIFY(f.window.isMinimized());
    // The window has to be back from its minimised state before the close button is clicked.
    f.window.showNormal();
    QTRY_VERIFY(!f.window.isMinimized());
    QTest::mouseClick(f.bar->closeBtn, Qt::LeftButton);
    // Closing hides the window without deleting it, which matters because the fixture holds it by
    // value.
    QTRY_VERIFY(!f.window.isVisible());
}

void tst_TitleBar::standardTitleBarFollowsWindow()
{
    QWidget window;
    // Set before the bar exists: the bar does not pick up a title already there, so its label
    // starts empty and follows later changes.
    window.setWindowTitle("Before");
    StandardTitleBar bar(&window);
    QCOMPARE(bar.titleLabel->text(), QString());
    // Three items more than in the plain TitleBar, which moves the minimise button from index 1 to
    // 4. Code that inserts by index has to allow for this.
    QCOMPARE(bar.hBoxLayout->count(), 7);
    QCOMPARE(bar.hBoxLayout->itemAt(1)->widget(), bar.iconLabel);
    QCOMPARE(bar.hBoxLayout->itemAt(2)->widget(), bar.titleLabel);
    QCOMPARE(bar.hBoxLayout->itemAt(4)->widget(), bar.minBtn);

    window.setWindowTitle("Downloads");
    QCOMPARE(bar.titleLabel->text(), QString("Downloads"));
    // Checked right after the title change with no event loop in between, so the label must resize
    // itself at once.
    QCOMPARE(bar.titleLabel->size(), bar.titleLabel->sizeHint());

    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::red);
    window.setWindowIcon(QIcon(pixmap));
    QCOMPARE(bar.iconLabel->pixmap().size(), QSize(20, 20));
}

void tst_TitleBar::standardTitleBarIcon_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("shown");
    // Icons are fitted into 20 x 20 with their proportions kept: 64 x 32 is scaled by 20 / 64 to
    // 20 x 10. Smaller ones are not enlarged, so 16 x 16 stays as it is.
    QTest::newRow("64 x 64") << QSize(64, 64) << QSize(20, 20);
    QTest::newRow("64 x 32") << QSize(64, 32) << QSize(20, 10);
    QTest::newRow("16 x 16") << QSize(16, 16) << QSize(16, 16);
}

void tst_TitleBar::standardTitleBarIcon()
{
    QFETCH(QSize, source);
    QFETCH(QSize, shown);
    QWidget window;
    StandardTitleBar bar(&window);
    QPixmap pixmap(source);
    pixmap.fill(Qt::blue);
    bar.setIcon(pixmap);
    QCOMPARE(bar.iconLabel->pixmap().size(), shown);

    // The blue icon is still set at this point, so a path that cannot be loaded must clear the
    // label and not leave the old picture.
    bar.setIcon(QStringLiteral("/nonexistent/icon.png"));
    QVERIFY(bar.iconLabel->pixmap().isNull());
}

QTEST_MAIN(tst_TitleBar)
#include "tst_title_bar.moc"
