/*
 * Follows teaching tip windows through their life: made over a target, faded in, kept for their
 * display time, faded out, closed and deleted. init puts up a fresh target window, the slots open
 * tips through create, make or a constructor and watch visibility, the opacity animation and
 * deletion, and cleanup removes tips left behind before the target goes. A tip deletes itself on
 * closing unless told otherwise, so slots that let time pass hold it in a QPointer and test that
 * for null. Elapsed times are checked as lower bounds, because a slow machine may stretch them.
 */
#include "paint_recorder.h"
#include "teaching_tip_fixture.h"

#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/teaching_tip.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using lumetta::Theme;
using tipfix::Tail;

namespace {

// A window that counts what reaches its own handlers.
class CountingWindow : public QWidget
{
public:
    // Frameless, so that the window's position and its client area coincide and a move by (60, 40)
    // is seen as exactly that. The counts prove that a tip watching this window still lets each
    // event through to it.
    CountingWindow() : QWidget(nullptr, Qt::FramelessWindowHint) {}
    int moves = 0;
    int resizes = 0;

protected:
    void moveEvent(QMoveEvent *) override { ++moves; }
    void resizeEvent(QResizeEvent *) override { ++resizes; }
};

// Both fades run on the one opacityAni, so a running animation is not enough: the end value 0
// marks the fade-out, 1 the fade-in. tip must not be null, so callers test their QPointer first.
bool fadingOut(const TeachingTip *tip)
{
    return tip->opacityAni->state() == QAbstractAnimation::Running && tip->opacityAni->endValue().toDouble() == 0.0;
}

QList<TeachingTip *> shownTips()
{
    QList<TeachingTip *> tips;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *tip = qobject_cast<TeachingTip *>(w); tip && tip->isVisible())
            tips << tip;
    return tips;
}

} // namespace

// The tip window: its frame, its fades and display time, following its
// parent's window, and the two factories.
class tst_TeachingTip : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(lumetta::setTheme(Theme::LIGHT));
        // The manager keeps a tip on the screen under the pointer, which makes the pointer's place
        // part of the set-up.
        QCursor::setPos(20, 20);
        m_target = tipfix::makeTarget(QRect(300, 400, 100, 30));
        QVERIFY(QTest::qWaitForWindowExposed(m_target.get()));
    }
    void cleanup()
    {
        // topLevelWidgets returns its list by value, so deleting widgets while looping leaves the
        // list whole. The loop also catches hidden tips and those of a slot that stopped early, so
        // that they do not reach the next case.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TeachingTip *>(w))
                delete w;
        m_target.reset();
    }

    void window_data();
    void window();
    void createDefaults();
    void durations_data();
    void durations();
    void showAgain();
    void followsParent_data();
    void followsParent();
    void noParentStays();
    void closeButton();
    void addWidget();
    void setView();
    void factories();

private:
    std::unique_ptr<QWidget> m_target;
};

void tst_TeachingTip::window_data()
{
    QTest::addColumn<bool>("popup");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("shadowAlpha");
    QTest::newRow("tip, light") << false << false << 30;
    QTest::newRow("tip, dark") << false << true << 80;
    QTest::newRow("pop-up, light") << true << false << 30;
}

void tst_TeachingTip::window()
{
    QFETCH(bool, popup);
    QFETCH(bool, dark);
    QFETCH(int, shadowAlpha);

    QVERIFY(lumetta::setTheme(dark ? Theme::DARK : Theme::LIGHT));
    auto *view = new tipfix::SizedView;
    std::unique_ptr<TeachingTip> tip(popup ? new PopupTeachingTip(view, m_target.get())
                                           : new TeachingTip(view, m_target.get()));
    QVERIFY(!tip->isVisible());
    const Qt::WindowFlags flags = popup ? Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint
                                        : Qt::Tool | Qt::FramelessWindowHint;
    // A window type is a number within WindowType_Mask, not a single bit. The hints are therefore
    // compared with the type masked out, and the type is compared by itself.
    QCOMPARE(tip->windowFlags() & ~Qt::WindowType_Mask, flags & ~Qt::WindowType_Mask);
    QCOMPARE(tip->windowType(), popup ? Qt::Popup : Qt::Tool);
    QVERIFY(tip->testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(tip->duration, 1000);
    QVERIFY(tip->isDeleteOnClose);
    QCOMPARE(tip->view(), view);
    QCOMPARE(tip->bubble->view, view);
    QCOMPARE(tip->hBoxLayout->contentsMargins(), QMargins(15, 8, 15, 20));
    QCOMPARE(tip->hBoxLayout->indexOf(tip->bubble), 0);
    // Each piece holds its own manager, of the same class.
    QCOMPARE(tip->manager->metaObject()->className(), "lumetta::BottomTailTeachingTipManager");
    QCOMPARE(tip->bubble->manager->metaObject()->className(), "lumetta::BottomTailTeachingTipManager");
    QVERIFY(tip->manager.get() != tip->bubble->manager.get());

    // The shadow sits on the bubble, in the theme of its making.
    QVERIFY(tip->shadowEffect);
    QCOMPARE(tip->bubble->graphicsEffect(), tip->shadowEffect.data());
    QCOMPARE(tip->shadowEffect->blurRadius(), 35.0);
    QCOMPARE(tip->shadowEffect->offset(), QPointF(0, 8));
    QCOMPARE(tip->shadowEffect->color(), QColor(0, 0, 0, shadowAlpha));
    // Switching the theme does not recolour a shadow already made. The one made next takes the
    // alpha of the theme now set, so the dark row ends at 30 and the light rows at 80.
    QVERIFY(lumetta::setTheme(dark ? Theme::LIGHT : Theme::DARK));
    QCOMPARE(tip->shadowEffect->color(), QColor(0, 0, 0, shadowAlpha));
    // A second shadow replaces the first.
    QPointer<QGraphicsDropShadowEffect> first = tip->shadowEffect;
    tip->setShadowEffect(10, QPointF(2, 3));
    // QWidget deletes the old effect when a new one is installed, so the QPointer reads null at
    // once.
    QVERIFY(!first);
    QCOMPARE(tip->bubble->graphicsEffect(), tip->shadowEffect.data());
    QCOMPARE(tip->shadowEffect->color(), QColor(0, 0, 0, dark ? 30 : 80));
}

void tst_TeachingTip::createDefaults()
{
    QElapsedTimer clock;
    clock.start();
    QPointer<TeachingTip> tip = TeachingTip::create(m_target.get(), QStringLiteral("Title"), QStringLiteral("Content"));
    QVERIFY(tip);
    QVERIFY(tip->isVisible());
    // Comparing meta-objects asks for the exact class; a qobject_cast would accept a subclass such
    // as PopupTeachingTip too.
    QCOMPARE(tip->metaObject(), &TeachingTip::staticMetaObject);
    auto *view = qobject_cast<TeachingTipView *>(tip->view());
    QVERIFY(view);
    QVERIFY(!view->closeButton->isHidden());
    QCOMPARE(view->parentWidget(), tip->bubble);

    // Above the target, centred on it: the bubble's bottom edge on its top edge.
    QCOMPARE(tip->size(), tip->sizeHint());
    const QRect g = tip->geometry();
    // bottom() is the last pixel inside, so + 1 gives the edge. Below the bubble the window has a
    // margin of 20, and taking that off must give the target's top at 400. The centre is 300 + 100
    // / 2 = 350.
    QCOMPARE(g.bottom() + 1 - 20, 400);
    QCOMPARE(g.x() + g.width() / 2, 300 + 50);

    // Fades in over 167 ms from 0.
    QCOMPARE(tip->opacityAni->duration(), 167);
    QCOMPARE(tip->opacityAni->startValue().toDouble(), 0.0);
    QCOMPARE(tip->opacityAni->endValue().toDouble(), 1.0);
    QTRY_COMPARE_WITH_TIMEOUT(tip->windowOpacity(), 1.0, 3000);
    QVERIFY(clock.elapsed() >= 150);

    // Fades out from 1000 ms, closed and deleted after it.
    QTRY_VERIFY_WITH_TIMEOUT(!tip || fadingOut(tip), 5000);
    QVERIFY(tip);
    QVERIFY(clock.elapsed() >= 990);
    QCOMPARE(tip->opacityAni->duration(), 167);
    QTRY_VERIFY_WITH_TIMEOUT(!tip, 5000);
    // 1000 ms of display and a 167 ms fade make 1167; the bounds here and above sit a little lower
    // to allow for coarse timers.
    QVERIFY(clock.elapsed() >= 1150);
}

void tst_TeachingTip::durations_data()
{
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("closedAfter"); // at the least, in ms; -1: never
    // With 0 the closing fade begins at once, so a single fade of 167 ms is all that passes; 300
    // gives 300 + 167 = 467. The limits 150 and 450 leave some slack.
    QTest::newRow("0: the fade-out takes over the fade-in") << 0 << 150;
    QTest::newRow("300") << 300 << 450;
    QTest::newRow("negative: stays") << -1 << -1;
}

void tst_TeachingTip::durations()
{
    QFETCH(int, duration);
    QFETCH(int, closedAfter);

    // A 600 ms tip beside it tells how long "stays" has been watched.
    QPointer<TeachingTip> clockTip =
        TeachingTip::create(m_target.get(), QStringLiteral("Clock"), QString(), {}, {}, false, 600);
    QElapsedTimer clock;
    clock.start();
    QPointer<TeachingTip> tip = TeachingTip::create(m_target.get(), QStringLiteral("Title"), QStringLiteral("Content"),
                                                    {}, {}, true, duration);
    if (closedAfter < 0) {
        // The clock tip lives about 600 + 167 = 767 ms, well past the 167 ms fade-in, so the other
        // tip must have reached full opacity by then.
        QTRY_VERIFY_WITH_TIMEOUT(!clockTip, 5000);
        QVERIFY(tip);
        QVERIFY(tip->isVisible());
        QCOMPARE(tip->windowOpacity(), 1.0);
        QVERIFY(!fadingOut(tip));
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!tip, 5000);
    QVERIFY2(clock.elapsed() >= closedAfter, qPrintable(QString::number(clock.elapsed())));
}

void tst_TeachingTip::showAgain()
{
    QPointer<TeachingTip> tip = TeachingTip::make(new tipfix::SizedView, m_target.get(), 300, Tail::BOTTOM, nullptr,
                                                  false);
    QTRY_VERIFY_WITH_TIMEOUT(!tip->isVisible(), 5000);
    // Runs deferred deletions now, so a tip still there has truly been kept and is not just
    // waiting to be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(tip);

    // Shown again: placed, faded in, and kept for its whole time once more.
    tip->move(0, 0);
    QElapsedTimer clock;
    clock.start();
    tip->show();
    QCOMPARE(tip->pos(), tip->manager->position(tip));
    QCOMPARE(tip->opacityAni->endValue().toDouble(), 1.0);
    // The 300 ms of display outlast the 167 ms fade-in, so there is a time when the animation has
    // stopped and the tip is still up.
    QTRY_VERIFY_WITH_TIMEOUT(tip->opacityAni->state() == QAbstractAnimation::Stopped, 3000);
    QVERIFY(tip->isVisible());
    QCOMPARE(tip->windowOpacity(), 1.0);
    QTRY_VERIFY_WITH_TIMEOUT(!tip->isVisible(), 5000);
    QVERIFY(clock.elapsed() >= 450);
    QVERIFY(tip);
}

void tst_TeachingTip::followsParent_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("moved") << "move";
    QTest::newRow("resized") << "resize";
    QTest::newRow("maximised") << "maximise";
}

void tst_TeachingTip::followsParent()
{
    QFETCH(QString, change);

    CountingWindow window;
    window.setGeometry(100, 100, 400, 300);
    auto *target = new QPushButton(QStringLiteral("Target"), &window);
    target->setGeometry(150, 150, 100, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Parented to a child: the tip watches that child's window.
    QPointer<TeachingTip> tip = TeachingTip::create(target, QStringLiteral("Title"), QStringLiteral("Content"), {}, {},
                                                    true, -1, Tail::TOP, target);
    // Although its parent is a button, the tip stays a window of its own. The parent decides which
    // window is watched, and it deletes the tip along with itself.
    QVERIFY(tip->isWindow());
    const QPoint placed = tip->pos();
    QCOMPARE(placed, tip->manager->position(tip));
    const int moves = window.moves, resizes = window.resizes;

    tip->move(5, 5); // so that a re-placement shows even when nothing else moved
    if (change == "move") {
        window.move(160, 140);
        QTRY_COMPARE(window.moves, moves + 1);
        QTRY_COMPARE(tip->pos(), placed + QPoint(60, 40));
    } else if (change == "resize") {
        window.resize(500, 350);
        QTRY_COMPARE(window.resizes, resizes + 1);
        // The button keeps its place inside the window, so the tip must come back from (5, 5) to
        // where it was.
        QTRY_COMPARE(tip->pos(), placed);
    } else {
        window.showMaximized();
        QTRY_VERIFY(window.windowState() & Qt::WindowMaximized);
        QTRY_COMPARE(window.resizes, resizes + 1);
        // The maximised geometry is up to the platform, so the expected place is asked of the
        // manager. The check against (5, 5) rules out a match by a tip that never moved.
        QTRY_COMPARE(tip->pos(), tip->manager->position(tip));
        QVERIFY(tip->pos() != QPoint(5, 5));
    }
    QCOMPARE(tip->pos(), tip->manager->position(tip));
}

void tst_TeachingTip::noParentStays()
{
    QPointer<TeachingTip> tip = TeachingTip::create(m_target.get(), QStringLiteral("Title"), QStringLiteral("Content"),
                                                    {}, {}, true, -1, Tail::TOP);
    const QPoint placed = tip->pos();
    m_target->move(200, 200);
    QTRY_COMPARE(m_target->pos(), QPoint(200, 200));
    QCOMPARE(tip->pos(), placed);

    // A target deleted meanwhile leaves a tip where it is.
    m_target.reset();
    QVERIFY(!tip->target);
    // hide() does not delete the tip as a close would. With the target gone, the show() after it
    // has nothing to place the tip by and must leave it alone.
    tip->hide();
    tip->show();
    QCOMPARE(tip->pos(), placed);
}

void tst_TeachingTip::closeButton()
{
    QPointer<TeachingTip> tip =
        TeachingTip::create(m_target.get(), QStringLiteral("Title"), QStringLiteral("Content"), {}, {}, true, -1);
    auto *view = static_cast<TeachingTipView *>(tip->view());
    QVERIFY(QTest::qWaitForWindowExposed(tip));
    QTest::mouseClick(view->closeButton, Qt::LeftButton);
    QVERIFY(!tip->isVisible()); // at once, without a fade
    // Deletion is left to the event loop, which is why the visibility check before it can still
    // use the tip.
    QTRY_VERIFY(!tip);

    QPointer<TeachingTip> fixed =
        TeachingTip::create(m_target.get(), QStringLiteral("Title"), QStringLiteral("Content"), {}, {}, false, -1);
    QVERIFY(static_cast<TeachingTipView *>(fixed->view())->closeButton->isHidden());
}

void tst_TeachingTip::addWidget()
{
    QPointer<TeachingTip> tip =
        TeachingTip::create(m_target.get(), QStringLiteral("Title"), QStringLiteral("Content"), {}, {}, true, -1);
    auto *view = static_cast<TeachingTipView *>(tip->view());
    auto *button = new QPushButton(QStringLiteral("Action"));
    tip->addWidget(button);
    QCOMPARE(button->parentWidget(), view);
    tip->adjustSize();
    QTRY_VERIFY(button->isVisible());
    // The layout settles in the event loop, hence the wait. The gap is measured from bottom() + 1,
    // the edge just past the label's last line of pixels.
    QTRY_COMPARE(button->y() - (view->contentLabel->geometry().bottom() + 1), 8);
    QCOMPARE(button->x(), view->contentLabel->x());

    // A view without addWidget says so; nothing is added.
    std::unique_ptr<TeachingTip> plain(new TeachingTip(new FlyoutViewBase, m_target.get()));
    auto *label = new QLabel(QStringLiteral("Extra"));
    QVERIFY_THROWS_EXCEPTION(lumetta::NotImplementedError, plain->addWidget(label));
    QVERIFY(!label->parent());
    // The exception leaves the label without a parent, so it still belongs to the test.
    delete label;
}

void tst_TeachingTip::setView()
{
    QPointer<TeachingTip> tip =
        TeachingTip::create(m_target.get(), QStringLiteral("Title"), QStringLiteral("Content"), {}, {}, true, -1);
    QPointer<FlyoutViewBase> old = tip->view();
    auto *next = new TeachingTipView(QStringLiteral("Next"), QStringLiteral("Other content"));
    tip->setView(next);
    QCOMPARE(tip->view(), next);
    QCOMPARE(next->parentWidget(), tip->bubble);
    QVERIFY(old);
    QTRY_VERIFY(!old);
    // The old view's close connection went with it: the caller connects the new one.
    QTRY_VERIFY(next->closeButton->isVisible());
    QTest::mouseClick(next->closeButton, Qt::LeftButton);
    QVERIFY(tip->isVisible());
}

void tst_TeachingTip::factories()
{
    PopupTeachingTip *popup = PopupTeachingTip::create(m_target.get(), QStringLiteral("Title"), QStringLiteral("Content"));
    QCOMPARE(popup->metaObject(), &PopupTeachingTip::staticMetaObject);
    QCOMPARE(popup->windowType(), Qt::Popup);
    QVERIFY(popup->isVisible());
    QVERIFY(qobject_cast<TeachingTipView *>(popup->view()));

    auto *view = new tipfix::SizedView;
    TeachingTip *tip = TeachingTip::make(view, m_target.get(), 2000, Tail::LEFT, nullptr, false);
    QCOMPARE(tip->metaObject(), &TeachingTip::staticMetaObject);
    QCOMPARE(tip->view(), view);
    QCOMPARE(tip->duration, 2000);
    QVERIFY(!tip->isDeleteOnClose);
    QCOMPARE(tip->bubble->hBoxLayout->contentsMargins(), QMargins(8, 0, 0, 0));
    QVERIFY(tip->isVisible());

    PopupTeachingTip *made = PopupTeachingTip::make(new tipfix::SizedView, m_target.get());
    QCOMPARE(made->metaObject(), &PopupTeachingTip::staticMetaObject);
    // No event loop has run since the first tip was shown, so none can have timed out.
    // PopupTeachingTip derives from TeachingTip, so the cast in shownTips counts all three.
    QCOMPARE(shownTips().size(), 3);
}

QTEST_MAIN(tst_TeachingTip)
#include "tst_teaching_tip.moc"
