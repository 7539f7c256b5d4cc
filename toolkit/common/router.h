#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

namespace lumetta {

// One recorded page switch: the page stack it happened in and the page's key.
class RouteItem
{
public:
    RouteItem(QWidget *stacked, const QString &routeKey) : stacked(stacked), routeKey(routeKey) {}

    // Same stack (by identity) and the same key, case-sensitively.
    bool operator==(const RouteItem &other) const
    {
        return stacked == other.stacked && routeKey == other.routeKey;
    }
    bool operator!=(const RouteItem &other) const { return !(*this == other); }

    QPointer<QWidget> stacked;
    QString routeKey;
};

// The keys one page stack has shown, oldest first. Entry 0 is the stack's
// default page (a null key until set); the last entry is the page it shows.
class StackedHistory
{
public:
    explicit StackedHistory(QWidget *stacked);

    int length() const { return int(history.size()); }
    bool isEmpty() const { return length() <= 1; }
    // False, changing nothing, when the key is already on top.
    bool push(const QString &routeKey);
    void pop();
    void remove(const QString &routeKey);
    QString top() const { return history.constLast(); }
    void setDefaultRouteKey(const QString &routeKey);
    // Asks the stack to show the page named by top().
    void goToTop();

    QPointer<QWidget> stacked;
    QString defaultRouteKey;
    QStringList history;
};

// The process-wide back-navigation history over every registered page stack.
class Router : public QObject
{
    Q_OBJECT
public:
    explicit Router(QObject *parent = nullptr);
    ~Router() override;

    void setDefaultRouteKey(QWidget *stacked, const QString &routeKey);
    void push(QWidget *stacked, const QString &routeKey);
    void pop();
    void remove(const QString &routeKey);

    const QList<RouteItem> &history() const { return m_history; }
    // The history of a registered stack that is still alive; null otherwise.
    const StackedHistory *stackHistory(const QWidget *stacked) const;
    // Every stack history in registration order, those of destroyed stacks included.
    const std::vector<std::unique_ptr<StackedHistory>> &stackHistories() const { return m_stackHistories; }

signals:
    void emptyChanged(bool isEmpty);

private:
    StackedHistory *findHistory(const QWidget *stacked) const;
    StackedHistory &historyOf(QWidget *stacked);

    QList<RouteItem> m_history;
    // Held by pointer: goToTop may re-enter push, which can register a stack
    // while an entry is in use.
    std::vector<std::unique_ptr<StackedHistory>> m_stackHistories;
};

// The one router of the process, made on first use.
Router &qrouter();

} // namespace lumetta
