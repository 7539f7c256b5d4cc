#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <functional>
#include <stdexcept>
#include <utility>

#include "toolkit/common/icon.h"
#include "toolkit/components/widgets/tool_tip.h"

class NavigationWidget;

namespace lumetta {

// Q_NAMESPACE may stand only once per namespace, so the navigation enums get one of their own.
namespace navigation_enums {
Q_NAMESPACE

// The states of the expandable navigation panel.
enum class NavigationDisplayMode { MINIMAL = 0, COMPACT = 1, EXPAND = 2, MENU = 3 };
Q_ENUM_NS(NavigationDisplayMode)

// The three areas of a vertical navigation container, top to bottom.
enum class NavigationItemPosition { TOP = 0, SCROLL = 1, BOTTOM = 2 };
Q_ENUM_NS(NavigationItemPosition)

} // namespace navigation_enums

using navigation_enums::NavigationDisplayMode;
using navigation_enums::NavigationItemPosition;

// Thrown by a container's widget(routeKey) for a key it does not hold.
class RouteKeyError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;

    // "`key` is illegal."
    static RouteKeyError forKey(const QString &routeKey);
};

// True for an icon that shows something: not nothing, not an empty QIcon, not an empty path.
bool isIconSet(const IconValue &icon);

// A box layout asserts on an index past its end: anything outside [0, count] appends.
constexpr int layoutInsertIndex(int index, int count)
{
    return index >= 0 && index <= count ? index : -1;
}

// What a container runs after its own click handling.
using NavigationClickHandler = std::function<void()>;

// Route key to item, iterated in registration order. A handful of entries per
// container, so a flat list serves better than a hash beside an order list.
template <class T>
class RouteKeyMap
{
public:
    using Entry = std::pair<QString, T>;

    bool contains(const QString &key) const { return find(key) >= 0; }
    // The default value for a key that is not held.
    T value(const QString &key) const
    {
        const int i = find(key);
        return i >= 0 ? m_entries.at(i).second : T();
    }
    // Appends; a held key keeps its place and takes the new value.
    void insert(const QString &key, const T &value)
    {
        const int i = find(key);
        if (i >= 0)
            m_entries[i].second = value;
        else
            m_entries.append(Entry(key, value));
    }
    T take(const QString &key)
    {
        const int i = find(key);
        return i >= 0 ? m_entries.takeAt(i).second : T();
    }
    void clear() { m_entries.clear(); }
    int size() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    QList<QString> keys() const
    {
        QList<QString> keys;
        for (const Entry &entry : m_entries)
            keys.append(entry.first);
        return keys;
    }
    QList<T> values() const
    {
        QList<T> values;
        for (const Entry &entry : m_entries)
            values.append(entry.second);
        return values;
    }
    typename QList<Entry>::const_iterator begin() const { return m_entries.cbegin(); }
    typename QList<Entry>::const_iterator end() const { return m_entries.cend(); }

private:
    int find(const QString &key) const
    {
        for (int i = 0; i < m_entries.size(); ++i) {
            if (m_entries.at(i).first == key)
                return i;
        }
        return -1;
    }

    QList<Entry> m_entries;
};

// The panel's record of one registered item; it does not own the widget.
class NavigationItem
{
public:
    NavigationItem() = default;
    NavigationItem(const QString &routeKey, const QString &parentRouteKey, NavigationWidget *widget)
        : routeKey(routeKey), parentRouteKey(parentRouteKey), widget(widget)
    {
    }

    QString routeKey;
    // A null string for an item at the top level of its area.
    QString parentRouteKey;
    NavigationWidget *widget = nullptr;
};

// Shows a navigation item's tool tip only while the item is compacted: an
// expanded item shows its text already.
class NavigationToolTipFilter : public ToolTipFilter
{
    Q_OBJECT
public:
    using ToolTipFilter::ToolTipFilter;

protected:
    bool _canShowToolTip() override;
};

} // namespace lumetta
