/*
 * Declares the host widget through which a window uses its navigation panel. Items are known by a
 * route key: the add and insert calls register it, and the later calls to select, look up or
 * remove use the same key. The add calls are the insert calls with index -1. The event filter and
 * resizeEvent keep the sizes of host and panel in step, and the panel's display mode changes are
 * sent on as the host's own signal.
 */
#pragma once

#include <QPointer>
#include <QWidget>

#include "toolkit/components/navigation/navigation_panel.h"

// Hosts a navigation panel beside a window's pages: passes its operations
// through, takes its width (except while it floats over the pages) and gives
// it the host's height.
class NavigationInterface : public QWidget
{
    Q_OBJECT
public:
    // With collapsible false the panel opens during construction and showMenuButton has no effect.
    explicit NavigationInterface(QWidget *parent = nullptr, bool showMenuButton = true, bool showReturnButton = false,
                                 bool collapsible = true);
    // A panel floating in the window would outlive the host: it goes with it.
    ~NavigationInterface() override;

    NavigationTreeWidget *addItem(const QString &routeKey, const lumetta::IconValue &icon, const QString &text,
                                  const lumetta::NavigationClickHandler &onClick = {}, bool selectable = true,
                                  lumetta::NavigationItemPosition position = lumetta::NavigationItemPosition::TOP,
                                  const QString &tooltip = QString(), const QString &parentRouteKey = QString());
    void addWidget(const QString &routeKey, NavigationWidget *widget, const lumetta::NavigationClickHandler &onClick = {},
                   lumetta::NavigationItemPosition position = lumetta::NavigationItemPosition::TOP,
                   const QString &tooltip = QString(), const QString &parentRouteKey = QString());
    // Returns null if the key is already taken. A non-empty parentRouteKey must name a registered
    // tree item, otherwise the call throws; position is then ignored, since the item goes under
    // its parent.
    NavigationTreeWidget *insertItem(int index, const QString &routeKey, const lumetta::IconValue &icon,
                                     const QString &text, const lumetta::NavigationClickHandler &onClick = {},
                                     bool selectable = true,
                                     lumetta::NavigationItemPosition position = lumetta::NavigationItemPosition::TOP,
                                     const QString &tooltip = QString(), const QString &parentRouteKey = QString());
    void insertWidget(int index, const QString &routeKey, NavigationWidget *widget,
                      const lumetta::NavigationClickHandler &onClick = {},
                      lumetta::NavigationItemPosition position = lumetta::NavigationItemPosition::TOP,
                      const QString &tooltip = QString(), const QString &parentRouteKey = QString());
    void addSeparator(lumetta::NavigationItemPosition position = lumetta::NavigationItemPosition::TOP);
    void insertSeparator(int index, lumetta::NavigationItemPosition position = lumetta::NavigationItemPosition::TOP);
    // Takes the items nested below a tree item with it. An unknown key is ignored.
    void removeWidget(const QString &routeKey);
    void setCurrentItem(const QString &name);
    void expand(bool useAni = true);
    void toggle();
    // Widths of 42 or less are ignored.
    void setExpandWidth(int width);
    void setMinimumExpandWidth(int width);
    void setMenuButtonVisible(bool isVisible);
    void setReturnButtonVisible(bool isVisible);
    // Turning this off opens the panel at once, without animation; turning it on leaves the panel
    // as it is.
    void setCollapsible(bool collapsible);
    bool isAcrylicEnabled() const;
    void setAcrylicEnabled(bool isEnabled);
    // Throws RouteKeyError for a key that is not registered.
    NavigationWidget *widget(const QString &routeKey) const;

    bool eventFilter(QObject *obj, QEvent *e) override;

    // Guarded, because a floating panel can belong to the window and be destroyed before the host.
    QPointer<NavigationPanel> panel;

signals:
    void displayModeChanged(lumetta::NavigationDisplayMode displayMode);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void _updateMinimumHeight();
};
