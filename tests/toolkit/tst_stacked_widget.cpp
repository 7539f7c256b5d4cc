/*
 * Tests two stacked widgets that animate a change of page, one by sliding and one by fading. Both
 * have a direction in which the target becomes current at once and is animated in, and another in
 * which the page being left is animated away and the index changes at the end. The tests therefore
 * look at the index and signals twice, right after the request and again after the animation. A
 * request or a removal during a running animation has to complete that animation first, and
 * several cases use long durations to get into this state.
 */
#include "toolkit/components/widgets/stacked_widget.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QtTest>

#include <stdexcept>

namespace {

// Upper limit in milliseconds, not a delay: the waits return as soon as the signal or state
// arrives.
constexpr int kWait = 5000;

// A pop-up stack of named pages whose signals go into one log, in order.
struct PopUpFixture
{
    explicit PopUpFixture(int pages = 3)
    {
        stack.resize(400, 300);
        for (int i = 0; i < pages; ++i) {
            auto *page = new QWidget;
            page->setObjectName(QString::number(i));
            stack.addWidget(page);
        }
        stack.show();
        // Connected after the pages are added, so the currentChanged that QStackedWidget sends for
        // its first page does not enter the log.
        QObject::connect(&stack, &QStackedWidget::currentChanged,
                         [this](int i) { log << QStringLiteral("current:%1").arg(i); });
        QObject::connect(&stack, &PopUpAniStackedWidget::aniStart, [this] { log << QStringLiteral("start"); });
        QObject::connect(&stack, &PopUpAniStackedWidget::aniFinished, [this] { log << QStringLiteral("finished"); });
    }

    QWidget *page(int i) const { return stack.widget(i); }
    // The records are in page order, so a page index selects its animation. The index must be
    // valid.
    QPropertyAnimation *aniOf(int i) const { return stack.aniInfos.at(i).ani; }
    // Call this while a switch is still running. The spy sees only signals sent after it is made,
    // so a finish that has already come would cost the full wait and return false.
    bool waitFinished()
    {
        QSignalSpy spy(&stack, &PopUpAniStackedWidget::aniFinished);
        return spy.wait(kWait);
    }

    PopUpAniStackedWidget stack;
    // Comparing the whole list catches a missing, doubled or misplaced signal in one check.
    QStringList log;
};

struct FadeFixture
{
    FadeFixture()
    {
        stack.resize(300, 200);
        for (int i = 0; i < 3; ++i)
            stack.addWidget(new QWidget);
        stack.show();
    }
    // Relies on the animations being children of the stack in the order the pages were added. A
    // position past the end gives null, and removing a page shifts the later positions.
    QPropertyAnimation *aniOf(int i) const
    {
        return stack.findChildren<QPropertyAnimation *>().value(i);
    }
    // The page must still belong to the stack: after a removal opacityEffect() returns null, which
    // would be dereferenced here.
    qreal opacity(int i) const { return stack.opacityEffect(stack.widget(i))->opacity(); }

    OpacityAniStackedWidget stack;
};

} // namespace

// Each case builds its own fixture, so no stack state passes from one to the next. The cases whose
// names begin with fade use FadeFixture, the others PopUpFixture.
class tst_StackedWidget : public QObject
{
    Q_OBJECT

private slots:
    void popUpDefaults();
    void slideIn();
    void popOut();
    void illegalIndex_data();
    void illegalIndex();
    void sameIndexDoesNothing();
    void secondRequestFinishesTheFirst();
    void requestForLeavingPageDuringPopOut();
    void removeKeepsRecordsInStep();
    void removeDuringSwitchCompletesIt();

    void fadeForward();
    void fadeBackward();
    void fadeRevealsFadedPageWhole();
    void fadeBadIndex_data();
    void fadeBadIndex();
    void fadeRemoveDropsEffect();
};

void tst_StackedWidget::popUpDefaults()
{
    // Starts without pages, so that records 0 and 1 belong to the two pages added here.
    PopUpFixture f(0);
    auto *page = new QWidget;
    f.stack.addWidget(page);
    // The given offsets replace the default ones of 0 and 76.
    f.stack.addWidget(new QWidget, 10, 20);
    QCOMPARE(f.stack.aniInfos.size(), 2);
    QCOMPARE(f.stack.aniInfos.at(0).widget.data(), page);
    QCOMPARE(f.stack.aniInfos.at(0).deltaX, 0);
    QCOMPARE(f.stack.aniInfos.at(0).deltaY, 76);
    QCOMPARE(f.stack.aniInfos.at(1).deltaX, 10);
    QCOMPARE(f.stack.aniInfos.at(1).deltaY, 20);
    QCOMPARE(f.aniOf(0)->parent(), &f.stack);
    QCOMPARE(f.aniOf(0)->propertyName(), QByteArray("pos"));
    QCOMPARE(f.aniOf(0)->targetObject(), page);
}

// A plain request makes the target current first and then moves it from its offset to the origin.
void tst_StackedWidget::slideIn()
{
    PopUpFixture f;
    QCOMPARE(f.page(1)->pos(), QPoint(0, 0));
    f.stack.setCurrentIndex(1);
    QCOMPARE(f.log, (QStringList{"current:1", "start"}));
    QCOMPARE(f.stack.currentIndex(), 1);

    QPropertyAnimation *ani = f.aniOf(1);
    QCOMPARE(ani->startValue().toPoint(), QPoint(0, 76));
    QCOMPARE(ani->endValue().toPoint(), QPoint(0, 0));
    QCOMPARE(ani->duration(), 250);
    QCOMPARE(ani->easingCurve().type(), QEasingCurve::OutQuad);
    // No event loop has run since the request, so the page must already stand below its final
    // place. Otherwise it could be seen at the origin before it starts to move.
    QVERIFY(f.page(1)->y() > 0);

    QVERIFY(f.waitFinished());
    QCOMPARE(f.log, (QStringList{"current:1", "start", "finished"}));
    QCOMPARE(f.page(1)->pos(), QPoint(0, 0));
}

void tst_StackedWidget::popOut()
{
    PopUpFixture f;
    f.stack.setCurrentIndex(1);
    // The first slide has to end before the log is cleared, or its finished entry would be mixed
    // with those of the pop-out.
    QVERIFY(f.waitFinished());
    f.log.clear();

    // With true as the second argument the page being left moves away, and the target stays hidden
    // until that movement ends.
    f.stack.setCurrentIndex(0, true, false, 200, QEasingCurve::InQuad);
    QCOMPARE(f.log, QStringList{"start"});
    QCOMPARE(f.stack.currentIndex(), 1);
    QVERIFY(!f.page(0)->isVisible());
    // This is the animation of page 1, the one being left, which runs from the origin to the
    // offset.
    QPropertyAnimation *ani = f.aniOf(1);
    QCOMPARE(ani->startValue().toPoint(), QPoint(0, 0));
    QCOMPARE(ani->endValue().toPoint(), QPoint(0, 76));
    QCOMPARE(ani->duration(), 200);
    QCOMPARE(ani->easingCurve().type(), QEasingCurve::InQuad);

    QVERIFY(f.waitFinished());
    QCOMPARE(f.log, (QStringList{"start", "current:0", "finished"}));
    QCOMPARE(f.stack.currentIndex(), 0);
    QVERIFY(f.page(0)->isVisible());
    QCOMPARE(f.page(1)->pos(), QPoint(0, 76)); // left where the movement ended
}

void tst_StackedWidget::illegalIndex_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("message");
    // The last of three pages has index 2, so the count itself is the first index past the end.
    QTest::newRow("count") << 3 << 3 << "The index `3` is illegal";
    QTest::newRow("negative") << 3 << -1 << "The index `-1` is illegal";
    QTest::newRow("empty stack") << 0 << 0 << "The index `0` is illegal";
}

void tst_StackedWidget::illegalIndex()
{
    QFETCH(int, pages);
    QFETCH(int, index);
    QFETCH(QString, message);

    PopUpFixture f(pages);
    // This is -1 for the row without pages.
    const int current = f.stack.currentIndex();
    // Stays empty if nothing is thrown, and the comparison with the message then fails.
    QString thrown;
    try {
        f.stack.setCurrentIndex(index);
    } catch (const std::runtime_error &e) {
        thrown = QString::fromUtf8(e.what());
    }
    QCOMPARE(thrown, message);
    // The refusal has to come before any change: the index, the log and the animations are as they
    // were.
    QCOMPARE(f.stack.currentIndex(), current);
    QVERIFY(f.log.isEmpty());
    for (const auto &info : std::as_const(f.stack.aniInfos))
        QCOMPARE(info.ani->state(), QAbstractAnimation::Stopped);

    // A widget that is no page asks for index -1.
    QWidget stranger;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, f.stack.setCurrentWidget(&stranger));
}

// Page 0 is current from the start, so a request for it neither signals nor animates, in either
// direction.
void tst_StackedWidget::sameIndexDoesNothing()
{
    PopUpFixture f;
    f.stack.setCurrentIndex(0);
    f.stack.setCurrentIndex(0, true);
    QVERIFY(f.log.isEmpty());
    QCOMPARE(f.aniOf(0)->state(), QAbstractAnimation::Stopped);
}

void tst_StackedWidget::secondRequestFinishesTheFirst()
{
    PopUpFixture f;
    // The long duration keeps this pop-out running when the next request arrives.
    f.stack.setCurrentIndex(1, true, false, 5000);
    f.stack.setCurrentIndex(2);
    // The second request ends the first on the spot: page 1 becomes current and finished is sent
    // before the slide to page 2 begins.
    QCOMPARE(f.log, (QStringList{"start", "current:1", "finished", "current:2", "start"}));
    QVERIFY(f.waitFinished());

    // Many switches later, each still finishes once.
    for (int i : {0, 1, 0, 2, 1})
        f.stack.setCurrentIndex(i, i == 0);
    // Only the last switch is still running, because each earlier one was completed by the request
    // after it. The requests for page 0 pop out and the others slide in.
    QVERIFY(f.waitFinished());
    QCOMPARE(f.log.count(QStringLiteral("start")), f.log.count(QStringLiteral("finished")));
    QCOMPARE(f.stack.currentIndex(), 1);
}

// During a pop-out the page being left is still the current one. A request for it is thus a
// request for the current page and is ignored, and the move from 0 to 2 goes on to its end.
void tst_StackedWidget::requestForLeavingPageDuringPopOut()
{
    PopUpFixture f;
    f.stack.setCurrentIndex(2, true);
    f.stack.setCurrentIndex(0);
    QCOMPARE(f.log, QStringList{"start"});
    QVERIFY(f.waitFinished());
    QCOMPARE(f.stack.currentIndex(), 2);
}

// Records and pages are matched by position, so a removal has to drop the record as well. The
// second page moves from index 1 to 0 and must bring its own offset of 10 and 20 along.
void tst_StackedWidget::removeKeepsRecordsInStep()
{
    PopUpFixture f(0);
    auto *first = new QWidget;
    auto *second = new QWidget;
    f.stack.addWidget(first);
    f.stack.addWidget(second, 10, 20);
    f.stack.addWidget(new QWidget);
    f.stack.setCurrentIndex(2);
    QVERIFY(f.waitFinished());

    f.stack.removeWidget(first);
    QCOMPARE(f.stack.aniInfos.size(), 2);
    QCOMPARE(f.stack.aniInfos.at(0).widget.data(), second);
    f.stack.removeWidget(first); // no longer a page: nothing
    QCOMPARE(f.stack.aniInfos.size(), 2);

    // Puts the page at the origin, so that the expected start is exactly its offset.
    second->move(0, 0);
    f.stack.setCurrentIndex(0);
    QCOMPARE(f.stack.currentWidget(), second);
    QCOMPARE(f.aniOf(0)->startValue().toPoint(), QPoint(10, 20));
    QCOMPARE(f.aniOf(0)->endValue().toPoint(), QPoint(0, 0));
    QVERIFY(f.waitFinished());
    // removeWidget() does not delete the page, so the pointer is still valid here.
    delete first;
}

void tst_StackedWidget::removeDuringSwitchCompletesIt()
{
    PopUpFixture f;
    // Both pages are held by pointer because the removal shifts the indexes. The target goes from
    // 1 to 0, and the old index 1 would then mean the former page 2.
    QWidget *target = f.page(1);
    QWidget *removed = f.page(0);
    f.stack.setCurrentIndex(2);
    QVERIFY(f.waitFinished());
    f.log.clear();

    f.stack.setCurrentIndex(1, true, false, 5000);
    f.stack.removeWidget(removed);
    // The pop-out ends on the page it was heading for, not on whatever now
    // sits at its old index.
    QCOMPARE(f.log, (QStringList{"start", "current:1", "finished"}));
    QCOMPARE(f.stack.currentWidget(), target);
    QCOMPARE(f.stack.aniInfos.size(), 2);
    QCOMPARE(f.stack.aniInfos.at(0).widget.data(), target);
    delete removed;
}

// Towards a higher index the target becomes current at once, and its opacity effect runs from 0 to
// 1.
void tst_StackedWidget::fadeForward()
{
    FadeFixture f;
    QSignalSpy changed(&f.stack, &QStackedWidget::currentChanged);
    f.stack.setCurrentIndex(2);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 2);

    QPropertyAnimation *ani = f.aniOf(2);
    QCOMPARE(ani->targetObject(), f.stack.opacityEffect(f.stack.widget(2)));
    QCOMPARE(ani->startValue().toDouble(), 0.0);
    QCOMPARE(ani->endValue().toDouble(), 1.0);
    QCOMPARE(ani->duration(), 220);
    QCOMPARE(ani->easingCurve().type(), QEasingCurve::Linear);
    // The page being left stays visible, so that it shows through while the new page is partly
    // transparent.
    QVERIFY(f.stack.widget(0)->isVisible());

    QTRY_COMPARE_WITH_TIMEOUT(ani->state(), QAbstractAnimation::Stopped, kWait);
    QCOMPARE(f.opacity(2), 1.0);
    QVERIFY(f.stack.widget(0)->isVisible());
    // The end of the fade must not announce the change a second time.
    QCOMPARE(changed.count(), 1);
}

// Towards a lower index the page being left fades out, and the index changes when that is done.
void tst_StackedWidget::fadeBackward()
{
    FadeFixture f;
    f.stack.setCurrentIndex(2);
    QTRY_COMPARE_WITH_TIMEOUT(f.aniOf(2)->state(), QAbstractAnimation::Stopped, kWait);

    QSignalSpy changed(&f.stack, &QStackedWidget::currentChanged);
    f.stack.setCurrentIndex(0);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(f.stack.currentIndex(), 2);
    QCOMPARE(f.aniOf(2)->startValue().toDouble(), 1.0);
    QCOMPARE(f.aniOf(2)->endValue().toDouble(), 0.0);

    QVERIFY(changed.wait(kWait));
    QCOMPARE(changed.at(0).at(0).toInt(), 0);
    QCOMPARE(f.opacity(2), 0.0);
    QVERIFY(f.stack.widget(0)->isVisible());
}

// 1 fades out on the way back to 0; later, leaving 2 for 1 reveals it.
void tst_StackedWidget::fadeRevealsFadedPageWhole()
{
    FadeFixture f;
    QSignalSpy changed(&f.stack, &QStackedWidget::currentChanged);
    f.stack.setCurrentIndex(1);
    QTRY_COMPARE_WITH_TIMEOUT(f.aniOf(1)->state(), QAbstractAnimation::Stopped, kWait);
    f.stack.setCurrentIndex(0);
    // Waits for the index instead of the animation state, because the index is what changes last
    // on the way back.
    QTRY_COMPARE_WITH_TIMEOUT(f.stack.currentIndex(), 0, kWait);
    // Page 1 keeps the opacity at which its fade ended, and the rest of the test depends on this.
    QCOMPARE(f.opacity(1), 0.0);
    f.stack.setCurrentIndex(2);
    QTRY_COMPARE_WITH_TIMEOUT(f.aniOf(2)->state(), QAbstractAnimation::Stopped, kWait);

    // This fades page 2, not page 1. The opacity of page 1 has to be restored separately, or the
    // page revealed would be invisible.
    f.stack.setCurrentIndex(1);
    QTRY_COMPARE_WITH_TIMEOUT(f.stack.currentIndex(), 1, kWait);
    QCOMPARE(f.opacity(1), 1.0);
    QVERIFY(f.stack.widget(1)->isVisible());
}

void tst_StackedWidget::fadeBadIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("throws");
    QTest::newRow("past the end") << 5 << true;
    QTest::newRow("count") << 3 << true;
    // A negative index is ignored here, unlike in the sliding stack, which throws for it too.
    QTest::newRow("negative") << -1 << false;
}

void tst_StackedWidget::fadeBadIndex()
{
    QFETCH(int, index);
    QFETCH(bool, throws);

    FadeFixture f;
    // Page 1 is made current so that a wrong fall back to page 0 would be noticed.
    f.stack.setCurrentIndex(1);
    QTRY_COMPARE_WITH_TIMEOUT(f.aniOf(1)->state(), QAbstractAnimation::Stopped, kWait);
    QSignalSpy changed(&f.stack, &QStackedWidget::currentChanged);

    if (throws)
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, f.stack.setCurrentIndex(index));
    else
        f.stack.setCurrentIndex(index);
    // Whether the call threw or returned, no fade may have started.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(f.aniOf(i)->state(), QAbstractAnimation::Stopped);
    QCOMPARE(f.stack.currentIndex(), 1);
    QCOMPARE(f.opacity(1), 1.0);
    QCOMPARE(changed.count(), 0);
}

void tst_StackedWidget::fadeRemoveDropsEffect()
{
    FadeFixture f;
    QWidget *page = f.stack.widget(1);
    QPointer<QGraphicsOpacityEffect> effect = f.stack.opacityEffect(page);
    QPointer<QPropertyAnimation> ani = f.aniOf(1);
    // This fade is still running when the page is removed.
    f.stack.setCurrentIndex(2);
    f.stack.removeWidget(page);

    QCOMPARE(f.stack.count(), 2);
    QCOMPARE(f.stack.currentIndex(), 1); // the fade to the former page 2 completed first
    QVERIFY(!page->graphicsEffect());
    // The effect is gone at once, whereas the animation may be deleted through the event loop, so
    // the check for it polls.
    QVERIFY(!effect);
    QVERIFY(!f.stack.opacityEffect(page));
    QTRY_VERIFY(!ani);

    f.stack.setCurrentIndex(0);
    // The spy can be made after the request because a fade to a lower index signals only at its
    // end.
    QSignalSpy changed(&f.stack, &QStackedWidget::currentChanged);
    QVERIFY(changed.wait(kWait));
    QCOMPARE(f.stack.currentIndex(), 0);
    delete page;
}

QTEST_MAIN(tst_StackedWidget)
#include "tst_stacked_widget.moc"
