#include "toolkit/common/router.h"

#include <QMetaObject>
#include <QStackedWidget>

#include <algorithm>
#include <optional>

namespace lumetta {

namespace {

// Whether the stack holds the widget as one of its own pages. A stack that
// answers no indexOf is trusted with any descendant.
std::optional<bool> holdsPage(QWidget *stacked, QWidget *page)
{
    if (auto *stack = qobject_cast<QStackedWidget *>(stacked))
        return stack->indexOf(page) >= 0;
    if (stacked->metaObject()->indexOfMethod("indexOf(QWidget*)") < 0)
        return std::nullopt;
    int index = -1;
    QMetaObject::invokeMethod(stacked, "indexOf", Qt::DirectConnection, Q_RETURN_ARG(int, index),
                              Q_ARG(QWidget *, page));
    return index >= 0;
}

// Collapses each run of equal neighbours into its first element.
template <class List, class Equal>
void collapseRuns(List &list, Equal equal)
{
    list.erase(std::unique(list.begin(), list.end(), equal), list.end());
}

} // namespace

// ---------------------------------------------------------------- stack history

StackedHistory::StackedHistory(QWidget *stacked) : stacked(stacked), history{QString()} {}

bool StackedHistory::push(const QString &routeKey)
{
    if (top() == routeKey)
        return false;
    history.append(routeKey);
    return true;
}

void StackedHistory::pop()
{
    if (isEmpty())
        return;
    history.removeLast();
    goToTop();
}

void StackedHistory::remove(const QString &routeKey)
{
    if (!history.contains(routeKey))
        return;
    // Entry 0 is the default page: it stays whatever its key.
    history.erase(std::remove(history.begin() + 1, history.end(), routeKey), history.end());
    collapseRuns(history, [](const QString &a, const QString &b) { return a == b; });
    goToTop();
}

void StackedHistory::setDefaultRouteKey(const QString &routeKey)
{
    defaultRouteKey = routeKey;
    history[0] = routeKey;
}

void StackedHistory::goToTop()
{
    const QString key = top();
    // An empty name would match any descendant.
    if (!stacked || key.isEmpty())
        return;
    QWidget *page = stacked->findChild<QWidget *>(key);
    if (!page)
        return;
    if (holdsPage(stacked, page) == false) {
        qWarning("Router: \"%s\" in %s is no page of the stack, not shown", qUtf8Printable(key),
                 stacked->metaObject()->className());
        return;
    }
    // The page alone: a window page stack then takes its default, the pop-out.
    if (!QMetaObject::invokeMethod(stacked, "setCurrentWidget", Qt::DirectConnection, Q_ARG(QWidget *, page)))
        qWarning("Router: %s cannot show a page by setCurrentWidget", stacked->metaObject()->className());
}

// ---------------------------------------------------------------- router

Router::Router(QObject *parent) : QObject(parent) {}

Router::~Router() = default;

StackedHistory *Router::findHistory(const QWidget *stacked) const
{
    if (!stacked)
        return nullptr;
    for (const auto &history : m_stackHistories) {
        if (history->stacked && history->stacked == stacked)
            return history.get();
    }
    return nullptr;
}

StackedHistory &Router::historyOf(QWidget *stacked)
{
    if (StackedHistory *history = findHistory(stacked))
        return *history;
    m_stackHistories.push_back(std::make_unique<StackedHistory>(stacked));
    return *m_stackHistories.back();
}

const StackedHistory *Router::stackHistory(const QWidget *stacked) const
{
    return findHistory(stacked);
}

void Router::setDefaultRouteKey(QWidget *stacked, const QString &routeKey)
{
    if (!stacked)
        return;
    historyOf(stacked).setDefaultRouteKey(routeKey);
}

void Router::push(QWidget *stacked, const QString &routeKey)
{
    if (stacked && historyOf(stacked).push(routeKey))
        m_history.append(RouteItem(stacked, routeKey));
    emit emptyChanged(m_history.isEmpty());
}

void Router::pop()
{
    if (m_history.isEmpty())
        return;
    const RouteItem item = m_history.takeLast();
    emit emptyChanged(m_history.isEmpty());
    // Edited before the switch: the push that the page change causes sees the new top.
    if (StackedHistory *history = findHistory(item.stacked))
        history->pop();
}

void Router::remove(const QString &routeKey)
{
    m_history.removeIf([&](const RouteItem &item) { return item.routeKey == routeKey; });
    collapseRuns(m_history, [](const RouteItem &a, const RouteItem &b) { return a.routeKey == b.routeKey; });
    emit emptyChanged(m_history.isEmpty());

    if (routeKey.isEmpty())
        return;
    // Pick the stack first and edit after the walk: the edit may switch a page,
    // and the push that follows may register another stack.
    StackedHistory *target = nullptr;
    for (const auto &history : m_stackHistories) {
        if (history->stacked && history->stacked->findChild<QWidget *>(routeKey)) {
            target = history.get();
            break;
        }
    }
    if (target)
        target->remove(routeKey);
}

Router &qrouter()
{
    static Router router;
    return router;
}

} // namespace lumetta
