/*
 * Checks the main window's animated page stack: how its frame passes calls on to an inner view,
 * when it reports a page change, and how it works with the navigation history. Timing is the main
 * point. A slide-in switches the page at once and then animates, whereas a pop-out first animates
 * the old page away and switches at the end. The tests therefore read some values straight after a
 * call and wait on signals for others.
 */
#include "toolkit/common/router.h"
#include "toolkit/components/widgets/scroll_area.h"
#include "toolkit/window/stacked_widget.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <stdexcept>

namespace {

// An upper limit in milliseconds, not a delay: the waits end as soon as the signal or state
// arrives. The slides take only 300 and 200.
constexpr int kWait = 5000;

QWidget *page(const QString &name)
{
    auto *w = new QWidget;
    // The object name doubles as the route key in mainWindowRoad().
    w->setObjectName(name);
    return w;
}

// A tall scroll-area page, scrolled down.
ScrollArea *scrolledArea(const QString &name)
{
    auto *area = new ScrollArea;
    area->setObjectName(name);
    auto *content = new QLabel(QStringLiteral("content"));
    // Far taller than the 300 high frame used below, so the scroll bar can really reach 500.
    content->setFixedSize(200, 2000);
    area->setWidget(content);
    return area;
}

} // namespace

class tst_WindowStackedWidget : public QObject
{
    Q_OBJECT

private slots:
    void frame();
    void firstPageEmitsCurrentChanged();
    void mainWindowRoad();
    void scrollAreaPageShownFromTop_data();
    void scrollAreaPageShownFromTop();
    void noPage_data();
    void noPage();
    void removeKeepsOffsets();
};

void tst_WindowStackedWidget::frame()
{
    StackedWidget frame;
    QCOMPARE(frame.metaObject()->className(), "StackedWidget");
    QVERIFY(frame.testAttribute(Qt::WA_StyledBackground));
    QCOMPARE(frame.view->parent(), &frame);
    QCOMPARE(frame.hBoxLayout->contentsMargins(), QMargins());
    QCOMPARE(frame.hBoxLayout->count(), 1);
    // Asking an empty stack for a page gives null and does not throw.
    QVERIFY(!frame.widget(0));
}

void tst_WindowStackedWidget::firstPageEmitsCurrentChanged()
{
    StackedWidget frame;
    // Has to exist before the first page is added, because that page becomes current right away
    // and emits index 0. The second page changes nothing.
    QSignalSpy spy(&frame, &StackedWidget::currentChanged);
    frame.addWidget(page(QStringLiteral("a")));
    frame.addWidget(page(QStringLiteral("b")));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 0);
    QCOMPARE(frame.count(), 2);
    QCOMPARE(frame.view->aniInfos.at(1).deltaY, 76);
}

// As the main window wires its page stack to the history.
void tst_WindowStackedWidget::mainWindowRoad()
{
    lumetta::Router &router = lumetta::qrouter();
    StackedWidget frame;
    frame.resize(600, 400);
    QWidget *home = page(QStringLiteral("packageInterface"));
    QWidget *task = page(QStringLiteral("Task"));
    frame.addWidget(home);
    // Connected only after home was added, so that home's own signal is not pushed. Home becomes
    // the default route instead, which does not count as history.
    connect(&frame, &StackedWidget::currentChanged, this,
            [&](int) { router.push(&frame, frame.currentWidget()->objectName()); });
    router.setDefaultRouteKey(&frame, home->objectName());
    frame.addWidget(task);
    frame.addWidget(page(QStringLiteral("settingInterface")));
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));

    // The spies start after the set-up, so they count only what the navigation below causes.
    QSignalSpy empty(&router, &lumetta::Router::emptyChanged);
    QSignalSpy changed(&frame, &StackedWidget::currentChanged);
    QSignalSpy finished(frame.view, &PopUpAniStackedWidget::aniFinished);

    // Passing false asks for a slide-in: the change is reported at once, with Task's index 1.
    frame.setCurrentWidget(task, false);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 1);
    QCOMPARE(router.history().size(), 1);
    QCOMPARE(router.history().first().routeKey, QStringLiteral("Task"));
    QCOMPARE(empty.count(), 1);
    QCOMPARE(empty.at(0).at(0).toBool(), false);
    QPropertyAnimation *slide = frame.view->aniInfos.at(1).ani;
    QCOMPARE(slide->duration(), 300);
    QCOMPARE(slide->easingCurve().type(), QEasingCurve::OutQuad);
    // The slide must be over before the step back, or the two animations would overlap.
    QVERIFY(finished.wait(kWait));

    empty.clear();
    changed.clear();
    // Takes Task off the history, which is then empty, and starts the pop-out back to home.
    router.pop();
    QCOMPARE(empty.count(), 1);
    QCOMPARE(empty.at(0).at(0).toBool(), true);
    QCOMPARE(changed.count(), 0); // pop-out: the switch comes at the end
    QCOMPARE(frame.currentWidget(), task);
    // Index 1 again: on the way back it is the leaving page that moves, down by its 76 pixels,
    // while home stays hidden.
    QPropertyAnimation *pop = frame.view->aniInfos.at(1).ani;
    QCOMPARE(pop->duration(), 200);
    QCOMPARE(pop->easingCurve().type(), QEasingCurve::InQuad);
    QCOMPARE(pop->endValue().toPoint(), QPoint(0, 76));
    QVERIFY(!home->isVisible());

    QVERIFY(changed.wait(kWait));
    QCOMPARE(frame.currentWidget(), home);
    // The window's re-push after the step back is refused.
    QCOMPARE(empty.count(), 2);
    // The switch to home triggers the connected push. It adds nothing, but the history reports
    // once more that it is empty.
    QCOMPARE(empty.at(1).at(0).toBool(), true);
    QVERIFY(router.history().isEmpty());
    QCOMPARE(router.stackHistory(&frame)->history, QStringList{"packageInterface"});
    // This spy was not cleared: one finish from the slide-in and one from the pop-out.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, kWait);
}

void tst_WindowStackedWidget::scrollAreaPageShownFromTop_data()
{
    QTest::addColumn<bool>("alreadyCurrent");
    QTest::addColumn<bool>("popOut");
    QTest::addColumn<bool>("keepsPlace");
    QTest::newRow("slide-in") << false << false << false;
    QTest::newRow("pop-out") << false << true << false;
    QTest::newRow("already current") << true << false << false;
    QTest::newRow("slide-in, keeps its place") << false << false << true;
    QTest::newRow("pop-out, keeps its place") << false << true << true;
    QTest::newRow("already current, keeps its place") << true << false << true;
}

void tst_WindowStackedWidget::scrollAreaPageShownFromTop()
{
    QFETCH(bool, alreadyCurrent);
    QFETCH(bool, popOut);
    QFETCH(bool, keepsPlace);

    StackedWidget frame;
    frame.resize(400, 300);
    ScrollArea *area = scrolledArea(QStringLiteral("area"));
    if (keepsPlace)
        area->setProperty(StackedWidget::KEEPS_PLACE, true);
    // Without a page before it the area is the first one added and thus already current.
    if (!alreadyCurrent)
        frame.addWidget(page(QStringLiteral("home")));
    frame.addWidget(area);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    area->verticalScrollBar()->setValue(500);
    QCOMPARE(area->verticalScrollBar()->value(), 500);

    QSignalSpy changed(&frame, &StackedWidget::currentChanged);
    QSignalSpy started(frame.view, &PopUpAniStackedWidget::aniStart);
    frame.setCurrentWidget(area, popOut);
    // Read directly after the call: the jump to the top happens when the switch is requested, not
    // when the animation ends, and even for the page already shown.
    QCOMPARE(area->verticalScrollBar()->value(), keepsPlace ? 500 : 0);
    QCOMPARE(started.count(), alreadyCurrent ? 0 : 1);
    if (alreadyCurrent)
        QCOMPARE(changed.count(), 0);
    else
        QTRY_COMPARE_WITH_TIMEOUT(frame.currentWidget(), static_cast<QWidget *>(area), kWait);
}

void tst_WindowStackedWidget::noPage_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("count") << 2;
    QTest::newRow("negative") << -3;
}

void tst_WindowStackedWidget::noPage()
{
    QFETCH(int, index);
    StackedWidget frame;
    frame.addWidget(page(QStringLiteral("a")));
    frame.addWidget(page(QStringLiteral("b")));
    // Stays empty if nothing is thrown, which makes the comparison below fail.
    QString message;
    try {
        frame.setCurrentIndex(index);
    } catch (const std::runtime_error &e) {
        message = QString::fromUtf8(e.what());
    }
    // The text names -1 whatever index was passed: 2 and -3 give the same message.
    QCOMPARE(message, QStringLiteral("The index `-1` is illegal"));
    QCOMPARE(frame.currentIndex(), 0);
}

void tst_WindowStackedWidget::removeKeepsOffsets()
{
    StackedWidget frame;
    QWidget *a = page(QStringLiteral("a"));
    frame.addWidget(a);
    frame.addWidget(page(QStringLiteral("b")));
    frame.removeWidget(a);
    // Removing a page that is no longer there must change nothing.
    frame.removeWidget(a);
    QCOMPARE(frame.count(), 1);
    QCOMPARE(frame.view->aniInfos.size(), 1);
    // The animation entries have to stay in step with the page indices: b has moved from 1 to 0,
    // and so has its entry.
    QCOMPARE(frame.view->aniInfos.at(0).widget.data(), frame.widget(0));
    QCOMPARE(frame.indexOf(a), -1);
    // Removal leaves the page alive, so it is deleted by hand.
    delete a;
}

QTEST_MAIN(tst_WindowStackedWidget)
#include "tst_window_stacked_widget.moc"
