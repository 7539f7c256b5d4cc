#pragma once

#include <QFrame>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVBoxLayout>

#include <functional>
#include <stdexcept>
#include <utility>

#include "toolkit/base/icon.h"
#include "toolkit/common/router.h"
#include "toolkit/components/widgets/acrylic_label.h"
#include "toolkit/components/widgets/tool_tip.h"

class Flyout;
class NavigationFlyoutMenu;
class NavigationToolButton;
class NavigationTreeWidget;
class NavigationWidget;
class QPropertyAnimation;
class ScrollArea;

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

namespace lumetta {

// The panel's widths: the strip, the default expansion and the window width
// from which it expands in place; the flyout keeps this far below the title.
constexpr int kNavigationPanelCompactWidth = 48;
constexpr int kNavigationPanelExpandWidth = 322;
constexpr int kNavigationPanelMinimumExpandWidth = 1008;
constexpr int kNavigationPanelAniDuration = 150;
constexpr int kNavigationPanelBlurRadius = 30;
constexpr int kNavigationToolTipDelay = 1000;
constexpr qreal kNavigationPanelRadius = 7;
constexpr int kNavigationFlyoutTopGap = 42;

} // namespace lumetta

// A box layout whose separators start at the parent's left edge, under the margin.
class NavigationItemLayout : public QVBoxLayout
{
    Q_OBJECT
public:
    using QVBoxLayout::QVBoxLayout;

    void setGeometry(const QRect &rect) override;
};

// The expandable vertical navigation: a strip of icons that opens in place
// beside the pages, or floats over them when the window is narrow.
class NavigationPanel : public QFrame
{
    Q_OBJECT
public:
    explicit NavigationPanel(QWidget *parent = nullptr, bool isMinimalEnabled = false);

    // Null, creating nothing, when the key is registered already. A parent key
    // that is not registered throws RouteKeyError, one of an item that is no
    // tree std::invalid_argument: the new item is then registered but placed nowhere.
    NavigationTreeWidget *addItem(const QString &routeKey, const lumetta::IconValue &icon, const QString &text,
                                  const lumetta::NavigationClickHandler &onClick = {}, bool selectable = true,
                                  lumetta::NavigationItemPosition position = lumetta::NavigationItemPosition::TOP,
                                  const QString &tooltip = QString(), const QString &parentRouteKey = QString());
    // The index counts within the area (in the top one after the return and
    // menu buttons at 0 and 1) or among the parent's children; outside the
    // layout's range it appends.
    NavigationTreeWidget *insertItem(int index, const QString &routeKey, const lumetta::IconValue &icon,
                                     const QString &text, const lumetta::NavigationClickHandler &onClick = {},
                                     bool selectable = true,
                                     lumetta::NavigationItemPosition position = lumetta::NavigationItemPosition::TOP,
                                     const QString &tooltip = QString(), const QString &parentRouteKey = QString());
    void addWidget(const QString &routeKey, NavigationWidget *widget, const lumetta::NavigationClickHandler &onClick = {},
                   lumetta::NavigationItemPosition position = lumetta::NavigationItemPosition::TOP,
                   const QString &tooltip = QString(), const QString &parentRouteKey = QString());
    void insertWidget(int index, const QString &routeKey, NavigationWidget *widget,
                      const lumetta::NavigationClickHandler &onClick = {},
                      lumetta::NavigationItemPosition position = lumetta::NavigationItemPosition::TOP,
                      const QString &tooltip = QString(), const QString &parentRouteKey = QString());
    void addSeparator(lumetta::NavigationItemPosition position = lumetta::NavigationItemPosition::TOP);
    void insertSeparator(int index, lumetta::NavigationItemPosition position = lumetta::NavigationItemPosition::TOP);
    // Throws RouteKeyError for a key that is not registered.
    NavigationWidget *widget(const QString &routeKey) const;
    // With its registered descendants; their keys leave the history too.
    void removeWidget(const QString &routeKey);

    void setMenuButtonVisible(bool isVisible);
    void setReturnButtonVisible(bool isVisible);
    void setCollapsible(bool on);
    // 42 or less changes nothing; the items' expanded width follows, 10 less.
    void setExpandWidth(int width);
    void setMinimumExpandWidth(int width);
    void setAcrylicEnabled(bool isEnabled);
    bool isAcrylicEnabled() const { return _isAcrylicEnabled; }

    void expand(bool useAni = true);
    // The mode changes when the narrowing ends; ignored while one runs.
    void collapse();
    void toggle();
    bool isCollapsed() const { return displayMode == lumetta::NavigationDisplayMode::COMPACT; }
    // The height the host must keep: both fixed areas and every separator.
    int layoutMinHeight() const;

    // Selects the item of the key and deselects every other; an unknown key changes nothing.
    void setCurrentItem(const QString &routeKey);

    bool eventFilter(QObject *obj, QEvent *e) override;

    QPointer<QWidget> _parent;
    bool _isMenuButtonVisible = true;
    bool _isReturnButtonVisible = false;
    bool _isCollapsible = true;
    bool _isAcrylicEnabled = false;
    lumetta::AcrylicBrush acrylicBrush;
    ScrollArea *scrollArea;
    QWidget *scrollWidget;
    NavigationToolButton *menuButton;
    NavigationToolButton *returnButton;
    NavigationItemLayout *vBoxLayout;
    NavigationItemLayout *topLayout;
    NavigationItemLayout *bottomLayout;
    NavigationItemLayout *scrollLayout;
    lumetta::RouteKeyMap<lumetta::NavigationItem> items;
    lumetta::Router *history;
    QPropertyAnimation *expandAni;
    int expandWidth = lumetta::kNavigationPanelExpandWidth;
    int minimumExpandWidth = lumetta::kNavigationPanelMinimumExpandWidth;
    bool isMinimalEnabled;
    lumetta::NavigationDisplayMode displayMode;

signals:
    void displayModeChanged(lumetta::NavigationDisplayMode displayMode);

protected:
    void paintEvent(QPaintEvent *e) override;

    void _updateAcrylicColor();
    void _setWidgetCompacted(bool isCompacted);
    bool _canDrawAcrylic() const;
    void _showFlyoutNavigationMenu(NavigationWidget *widget);
    void _adjustFlyoutMenuSize(Flyout *flyout, NavigationTreeWidget *widget, NavigationFlyoutMenu *menu);

private slots:
    void _onWidgetClicked();
    void _onExpandAniFinished();

private:
    void initWidget();
    void initLayout();
    void _registerWidget(const QString &routeKey, const QString &parentRouteKey, NavigationWidget *widget,
                         const lumetta::NavigationClickHandler &onClick, const QString &tooltip);
    void _insertWidgetToLayout(int index, NavigationWidget *widget, lumetta::NavigationItemPosition position);
    void _setMenuProperty(bool isMenu);
};
