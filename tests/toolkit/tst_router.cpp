/*
 * Exercises a navigation history that spans several page stacks, together with the separate
 * history kept for each stack. The first tests drive a stack's history directly, and the later
 * ones go through the router and check that both levels agree after pushes, pops and removals.
 * Page requests land in a string log, while announcements are read from a signal spy or, where
 * their order against page requests matters, written into that same log. Tests that use the router
 * build their own, except the one for the process-wide instance, so no routes carry over between
 * them.
 */
#include "toolkit/common/router.h"

#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include <functional>

using lumetta::RouteItem;
using lumetta::Router;
using lumetta::StackedHistory;

namespace {

// A page stack that only records which page it was asked to show, into a log
// it may share with the router's signals.
class RecordingStack : public QWidget
{
    Q_OBJECT
public:
    // The pages are children found by object name. The log is borrowed and must outlive the stack,
    // so tests declare it first.
    RecordingStack(QStringList *log, const QStringList &pageNames) : m_log(log)
    {
        for (const QString &name : pageNames) {
            auto *page = new QWidget(this);
            page->setObjectName(name);
        }
    }

    // What the window does on a page change; runs inside the request.
    std::function<void(QWidget *)> onShow;

public slots:
    // Logs before calling onShow, so whatever the callback triggers appears after its own "show:"
    // entry. The page must not be null.
    void setCurrentWidget(QWidget *page)
    {
        m_log->append(QStringLiteral("show:") + page->objectName());
        if (onShow)
            onShow(page);
    }

private:
    QStringList *m_log;
};

// Keeps only the keys, so a comparison made with this says nothing about which stack an entry
// belongs to.
QStringList keysOf(const QList<RouteItem> &items)
{
    QStringList keys;
    for (const RouteItem &item : items)
        keys << item.routeKey;
    return keys;
}

// The spy keeps collecting, so a second call in a test returns the earlier emissions as well. The
// as_const stops the loop from detaching the spy's list.
QStringList logOf(QSignalSpy &spy)
{
    QStringList log;
    for (const QList<QVariant> &args : std::as_const(spy))
        log << (args.at(0).toBool() ? QStringLiteral("empty:true") : QStringLiteral("empty:false"));
    return log;
}

} // namespace

// Qt Test pairs a _data slot with its test by name, so the two must be renamed together or the
// test loses its rows.
class tst_Router : public QObject
{
    Q_OBJECT

private slots:
    void newHistoryIsEmpty();
    void historyPush_data();
    void historyPush();
    void historyRemove_data();
    void historyRemove();
    void setDefaultReplacesEntryZeroOnly();

    void pushEmitsEvenWhenRefused();
    void popOnEmptyIsSilent();
    void stepBackOrdersSignalBeforeSwitch();
    void removeCollapsesAcrossStacks();
    void removeOfKeyNoStackHolds();
    void goToTopOnlyHandsOverPages();
    void destroyedStackIsSkipped();
    void oneRouterPerProcess();
};

// Entry zero is reserved for the default route and is null until one is set. That is why the
// length is 1 while the history counts as empty, and why pop leaves it in place.
void tst_Router::newHistoryIsEmpty()
{
    QStringList log;
    RecordingStack stack(&log, {QStringLiteral("A")});
    StackedHistory history(&stack);
    QCOMPARE(history.length(), 1);
    QVERIFY(history.isEmpty());
    QVERIFY(history.top().isNull());
    history.pop();
    QCOMPARE(history.length(), 1);
    QVERIFY(log.isEmpty());
}

void tst_Router::historyPush_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QList<bool>>("accepted");

    // Only the top entry blocks a push: the second A is accepted because B is on top by then, so a
    // key may occur more than once.
    QTest::newRow("A, B, A onto [D]") << QStringList{"A", "B", "A"} << QStringList{"D", "A", "B", "A"}
                                      << QList<bool>{true, true, true};
    QTest::newRow("top again refused") << QStringList{"A", "A"} << QStringList{"D", "A"}
                                       << QList<bool>{true, false};
    QTest::newRow("default on top refused") << QStringList{"D"} << QStringList{"D"} << QList<bool>{false};
    QTest::newRow("case-sensitive") << QStringList{"a", "A"} << QStringList{"D", "a", "A"}
                                    << QList<bool>{true, true};
}

void tst_Router::historyPush()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, expected);
    QFETCH(QList<bool>, accepted);

    QStringList log;
    RecordingStack stack(&log, {QStringLiteral("D"), QStringLiteral("A"), QStringLiteral("B")});
    StackedHistory history(&stack);
    history.setDefaultRouteKey(QStringLiteral("D"));
    QList<bool> results;
    for (const QString &key : keys)
        results << history.push(key);
    QCOMPARE(results, accepted);
    QCOMPARE(history.history, expected);
    // Empty means that nothing but the default entry is left.
    QCOMPARE(history.isEmpty(), expected.size() == 1);
    QVERIFY(log.isEmpty()); // pushing never switches pages
}

void tst_Router::historyRemove_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("requests");

    // Taking out C leaves A, B, A, A; the equal neighbours merge into A, B, A, and the new top is
    // requested.
    QTest::newRow("[A,B,A,C,A] - C") << QStringList{"A", "B", "A", "C", "A"} << "C"
                                     << QStringList{"A", "B", "A"} << QStringList{"show:A"};
    QTest::newRow("[A,B,A] - B") << QStringList{"A", "B", "A"} << "B" << QStringList{"A"}
                                 << QStringList{"show:A"};
    // Entry zero survives the removal of its own key. The list does not change, yet the top page B
    // is still requested.
    QTest::newRow("[A,B] - A keeps the default") << QStringList{"A", "B"} << "A" << QStringList{"A", "B"}
                                                 << QStringList{"show:B"};
    // Only the later A goes; the one at entry zero stays, giving A, B.
    QTest::newRow("[A,B,A] - A collapses to the default") << QStringList{"A", "B", "A"} << "A"
                                                          << QStringList{"A", "B"} << QStringList{"show:B"};
    // C names a page of the stack but is not in the history, so there is no request either.
    QTest::newRow("unknown key: nothing") << QStringList{"A", "B"} << "C" << QStringList{"A", "B"}
                                          << QStringList{};
}

void tst_Router::historyRemove()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, key);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, requests);

    QStringList log;
    RecordingStack stack(&log, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    StackedHistory history(&stack);
    // Filled in directly, with no default key set, so what protects the first entry in these rows
    // is its position.
    history.history = entries;
    history.remove(key);
    QCOMPARE(history.history, expected);
    QCOMPARE(log, requests);
}

void tst_Router::setDefaultReplacesEntryZeroOnly()
{
    QStringList log;
    RecordingStack stack(&log, {QStringLiteral("A"), QStringLiteral("B")});
    Router router;
    router.push(&stack, QStringLiteral("A"));
    router.push(&stack, QStringLiteral("B"));
    QSignalSpy spy(&router, &Router::emptyChanged);
    router.setDefaultRouteKey(&stack, QStringLiteral("A"));
    // Before the call the entries were null, A, B. Only the null one is replaced, and the
    // resulting pair of equal neighbours is not merged as it would be after a removal.
    QCOMPARE(router.stackHistory(&stack)->history, (QStringList{"A", "A", "B"}));
    QCOMPARE(router.stackHistory(&stack)->defaultRouteKey, QStringLiteral("A"));
    QCOMPARE(spy.count(), 0);
    QVERIFY(log.isEmpty());
}

// The signal reports the state after each push, accepted or not. D is refused as it is already on
// top, giving "empty:true"; P is accepted once and refused once, giving "empty:false" both times.
void tst_Router::pushEmitsEvenWhenRefused()
{
    QStringList log;
    RecordingStack stack(&log, {QStringLiteral("D")});
    Router router;
    router.setDefaultRouteKey(&stack, QStringLiteral("D"));
    QSignalSpy spy(&router, &Router::emptyChanged);
    router.push(&stack, QStringLiteral("D"));
    QCOMPARE(logOf(spy), QStringList{"empty:true"});
    QVERIFY(router.history().isEmpty());

    router.push(&stack, QStringLiteral("P"));
    router.push(&stack, QStringLiteral("P"));
    QCOMPARE(logOf(spy), (QStringList{"empty:true", "empty:false", "empty:false"}));
    QCOMPARE(keysOf(router.history()), QStringList{"P"});
}

void tst_Router::popOnEmptyIsSilent()
{
    QStringList log;
    RecordingStack stack(&log, {QStringLiteral("D")});
    Router router;
    router.setDefaultRouteKey(&stack, QStringLiteral("D"));
    QSignalSpy spy(&router, &Router::emptyChanged);
    router.pop();
    QCOMPARE(spy.count(), 0);
    QVERIFY(log.isEmpty());
}

void tst_Router::stepBackOrdersSignalBeforeSwitch()
{
    QStringList log;
    RecordingStack stack(&log, {QStringLiteral("D"), QStringLiteral("P")});
    Router router;
    connect(&router, &Router::emptyChanged, this,
            [&log](bool empty) { log << (empty ? QStringLiteral("empty:true") : QStringLiteral("empty:false")); });
    // As a main window does: every page change is pushed again.
    stack.onShow = [&](QWidget *page) { router.push(&stack, page->objectName()); };

    router.setDefaultRouteKey(&stack, QStringLiteral("D"));
    router.push(&stack, QStringLiteral("P"));
    // Drops the announcement made by the push of P, leaving only what pop causes.
    log.clear();

    // P must leave both histories before the page switch. The callback then pushes D while D is
    // already the top, and it is refused; with P still on top, D would be accepted and the
    // router's history would not end up empty.
    router.pop();
    // The re-push from inside the switch is refused and announces the same value.
    QCOMPARE(log, (QStringList{"empty:true", "show:D", "empty:true"}));
    QVERIFY(router.history().isEmpty());
    QCOMPARE(router.stackHistory(&stack)->history, QStringList{"D"});
}

void tst_Router::removeCollapsesAcrossStacks()
{
    QStringList log;
    RecordingStack s1(&log, {QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("E")});
    RecordingStack s2(&log, {QStringLiteral("C")});
    Router router;
    // Neither D nor F names a page here: a default key is accepted without one.
    router.setDefaultRouteKey(&s1, QStringLiteral("D"));
    router.setDefaultRouteKey(&s2, QStringLiteral("F"));
    router.push(&s1, QStringLiteral("B"));
    router.push(&s1, QStringLiteral("E"));
    router.push(&s2, QStringLiteral("C"));
    router.push(&s1, QStringLiteral("B"));
    // The router held B, E, C, B and s1 held D, B, E, B. Without E the two B entries are
    // neighbours in s1 and merge, but in the router C still stands between them.
    router.remove(QStringLiteral("E"));
    QCOMPARE(keysOf(router.history()), (QStringList{"B", "C", "B"}));
    QCOMPARE(router.stackHistory(&s1)->history, (QStringList{"D", "B"}));
    log.clear();

    QSignalSpy spy(&router, &Router::emptyChanged);
    // With C gone the router's two B entries meet and merge into one.
    router.remove(QStringLiteral("C"));
    QCOMPARE(router.history().size(), 1);
    QCOMPARE(router.history().first(), RouteItem(&s1, QStringLiteral("B")));
    QCOMPARE(logOf(spy), QStringList{"empty:false"});
    // s1, registered first, holds a widget named C: its history (without C) is
    // left as it was and no page is shown; s2 is never touched.
    QCOMPARE(router.stackHistory(&s1)->history, (QStringList{"D", "B"}));
    QCOMPARE(router.stackHistory(&s2)->history, (QStringList{"F", "C"}));
    QVERIFY(log.isEmpty());
}

// Pushing does not check that a page exists, so X enters both histories. Removal clears it from
// the router only, as no stack has a widget named X, and a key found nowhere still causes an
// announcement.
void tst_Router::removeOfKeyNoStackHolds()
{
    QStringList log;
    RecordingStack stack(&log, {QStringLiteral("A")});
    Router router;
    router.setDefaultRouteKey(&stack, QStringLiteral("A"));
    router.push(&stack, QStringLiteral("X"));
    QSignalSpy spy(&router, &Router::emptyChanged);
    router.remove(QStringLiteral("X"));
    QCOMPARE(logOf(spy), QStringList{"empty:true"});
    QVERIFY(router.history().isEmpty());
    QCOMPARE(router.stackHistory(&stack)->history, (QStringList{"A", "X"}));
    QVERIFY(log.isEmpty());

    router.remove(QStringLiteral("nothing"));
    QCOMPARE(logOf(spy), (QStringList{"empty:true", "empty:true"}));
}

void tst_Router::goToTopOnlyHandsOverPages()
{
    QStackedWidget stack;
    auto *home = new QWidget;
    home->setObjectName(QStringLiteral("home"));
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    // A descendant of a page, so it can be found by name without being a page of the stack.
    auto *inner = new QWidget(page);
    inner->setObjectName(QStringLiteral("inner"));
    stack.addWidget(home);
    stack.addWidget(page);

    StackedHistory history(&stack);
    history.setDefaultRouteKey(QStringLiteral("home"));
    history.push(QStringLiteral("page"));
    history.goToTop();
    QCOMPARE(stack.currentWidget(), page);

    history.push(QStringLiteral("inner"));
    // Must come before the call that warns; the test also fails if the warning never arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("\"inner\".*no page"));
    history.goToTop();
    QCOMPARE(stack.currentWidget(), page);

    // Takes "inner" off by hand so that pop removes "page" and has to switch to "home". Popping
    // "inner" would lead back to "page", which is already showing.
    history.history.removeLast();
    history.pop();
    QCOMPARE(stack.currentWidget(), home);
}

void tst_Router::destroyedStackIsSkipped()
{
    QStringList log;
    Router router;
    // On the heap so that it can be destroyed while the router lives on.
    auto *stack = new RecordingStack(&log, {QStringLiteral("A")});
    router.setDefaultRouteKey(stack, QStringLiteral("D"));
    router.push(stack, QStringLiteral("A"));
    delete stack;

    QSignalSpy spy(&router, &Router::emptyChanged);
    router.remove(QStringLiteral("A"));
    router.push(nullptr, QStringLiteral("A"));
    router.pop();
    // Three calls, two announcements: remove and the push with a null stack each report an empty
    // history, and pop then finds nothing and stays silent.
    QCOMPARE(logOf(spy), (QStringList{"empty:true", "empty:true"}));

    // A new stack, even at the address of the old one, gets a history of its own.
    RecordingStack other(&log, {QStringLiteral("B")});
    router.push(&other, QStringLiteral("B"));
    // Entry zero is null rather than D, so nothing of the destroyed stack's history is carried
    // over.
    QCOMPARE(router.stackHistory(&other)->history, (QStringList{QString(), "B"}));
    router.pop();
    QVERIFY(log.isEmpty()); // the null default names no page
}

void tst_Router::oneRouterPerProcess()
{
    // Compares addresses: each call must return the same object, and having no parent means no
    // other QObject deletes it as its child.
    QCOMPARE(&lumetta::qrouter(), &lumetta::qrouter());
    QVERIFY(!lumetta::qrouter().parent());
}

// The classes with Q_OBJECT are defined in this source file, so their generated meta-object code
// has to be included here, after the definitions.
QTEST_MAIN(tst_Router)
#include "tst_router.moc"
