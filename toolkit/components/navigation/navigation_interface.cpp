/*
 * Wraps a navigation panel in a widget that a window's layout can hold. Calls that add something
 * end in the panel's insert methods and then recompute the host's minimum height; the remaining
 * setters and getters go straight to the panel. Sizes travel both ways: the panel's width reaches
 * the host through an event filter, and the host's height reaches the panel through resizeEvent.
 * While the panel floats it may be a child of the window, so the width link is cut and the
 * destructor has to look at who owns it.
 */
#include "toolkit/components/navigation/navigation_interface.h"

#include <QResizeEvent>

using namespace lumetta;

NavigationInterface::NavigationInterface(QWidget *parent, bool showMenuButton, bool showReturnButton, bool collapsible)
    : QWidget(parent), panel(new NavigationPanel(this))
{
    // Both flags must be set for the button to show: asking for it on a panel that cannot collapse
    // leaves it hidden.
    panel->setMenuButtonVisible(showMenuButton && collapsible);
    panel->setReturnButtonVisible(showReturnButton);
    panel->setCollapsible(collapsible);
    panel->installEventFilter(this);
    connect(panel, &NavigationPanel::displayModeChanged, this, &NavigationInterface::displayModeChanged);

    resize(kNavigationPanelCompactWidth, height());
    setMinimumWidth(kNavigationPanelCompactWidth);
    setAttribute(Qt::WA_TranslucentBackground);
}

NavigationInterface::~NavigationInterface()
{
    // The pointer is null if the window has already destroyed a floating panel, and a panel still
    // parented here is deleted by QWidget's own destructor, so neither is deleted twice.
    if (panel && panel->parent() != this)
        delete panel;
}

NavigationTreeWidget *NavigationInterface::addItem(const QString &routeKey, const IconValue &icon, const QString &text,
                                                   const NavigationClickHandler &onClick, bool selectable,
                                                   NavigationItemPosition position, const QString &tooltip,
                                                   const QString &parentRouteKey)
{
    return insertItem(-1, routeKey, icon, text, onClick, selectable, position, tooltip, parentRouteKey);
}

void NavigationInterface::addWidget(const QString &routeKey, NavigationWidget *widget,
                                    const NavigationClickHandler &onClick, NavigationItemPosition position,
                                    const QString &tooltip, const QString &parentRouteKey)
{
    insertWidget(-1, routeKey, widget, onClick, position, tooltip, parentRouteKey);
}

NavigationTreeWidget *NavigationInterface::insertItem(int index, const QString &routeKey, const IconValue &icon,
                                                      const QString &text, const NavigationClickHandler &onClick,
                                                      bool selectable, NavigationItemPosition position,
                                                      const QString &tooltip, const QString &parentRouteKey)
{
    NavigationTreeWidget *widget =
        panel->insertItem(index, routeKey, icon, text, onClick, selectable, position, tooltip, parentRouteKey);
    _updateMinimumHeight();
    return widget;
}

void NavigationInterface::insertWidget(int index, const QString &routeKey, NavigationWidget *widget,
                                       const NavigationClickHandler &onClick, NavigationItemPosition position,
                                       const QString &tooltip, const QString &parentRouteKey)
{
    panel->insertWidget(index, routeKey, widget, onClick, position, tooltip, parentRouteKey);
    _updateMinimumHeight();
}

void NavigationInterface::addSeparator(NavigationItemPosition position)
{
    insertSeparator(-1, position);
}

void NavigationInterface::insertSeparator(int index, NavigationItemPosition position)
{
    panel->insertSeparator(index, position);
    _updateMinimumHeight();
}

void NavigationInterface::_updateMinimumHeight()
{
    // The panel works the figure out from its current layouts, so this has to run after an
    // insertion, not before it.
    setMinimumHeight(panel->layoutMinHeight());
}

void NavigationInterface::removeWidget(const QString &routeKey)
{
    panel->removeWidget(routeKey);
}

void NavigationInterface::setCurrentItem(const QString &name)
{
    panel->setCurrentItem(name);
}

void NavigationInterface::expand(bool useAni)
{
    panel->expand(useAni);
}

void NavigationInterface::toggle()
{
    panel->toggle();
}

void NavigationInterface::setExpandWidth(int width)
{
    panel->setExpandWidth(width);
}

void NavigationInterface::setMinimumExpandWidth(int width)
{
    panel->setMinimumExpandWidth(width);
}

void NavigationInterface::setMenuButtonVisible(bool isVisible)
{
    panel->setMenuButtonVisible(isVisible);
}

void NavigationInterface::setReturnButtonVisible(bool isVisible)
{
    panel->setReturnButtonVisible(isVisible);
}

void NavigationInterface::setCollapsible(bool collapsible)
{
    panel->setCollapsible(collapsible);
}

bool NavigationInterface::isAcrylicEnabled() const
{
    return panel->isAcrylicEnabled();
}

void NavigationInterface::setAcrylicEnabled(bool isEnabled)
{
    panel->setAcrylicEnabled(isEnabled);
}

NavigationWidget *NavigationInterface::widget(const QString &routeKey) const
{
    return panel->widget(routeKey);
}

bool NavigationInterface::eventFilter(QObject *obj, QEvent *e)
{
    if (obj != panel || e->type() != QEvent::Resize)
        return QWidget::eventFilter(obj, e);
    // A floating panel covers the pages instead of pushing them aside.
    if (panel->displayMode != NavigationDisplayMode::MENU) {
        // A change of height alone comes from resizeEvent below and must not touch the width. A
        // change of width is copied at each step of the animation: from 200 to 210 the host
        // becomes fixed at 210, and the pages beside it give way.
        const auto *re = static_cast<QResizeEvent *>(e);
        if (re->oldSize().width() != re->size().width())
            setFixedWidth(re->size().width());
    }
    return QWidget::eventFilter(obj, e);
}

void NavigationInterface::resizeEvent(QResizeEvent *e)
{
    // No layout ties the panel to the host, so the height is pushed down by hand. This also
    // reaches a panel that is floating in the window at the time.
    if (e->oldSize().height() != height())
        panel->setFixedHeight(height());
}
