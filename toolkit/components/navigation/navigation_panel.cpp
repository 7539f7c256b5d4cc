/*
 * Builds the navigation panel and runs its display modes. Items enter through insertWidget, which
 * records them in a map by route key and places them in the top, scrolling or bottom area or under
 * a parent tree item. expand() and collapse() share one geometry animation, whose "expand"
 * property tells the finish handler which way it went; opening sets the mode at the start, closing
 * only at the end. Clicks change the selection first and then close a floating panel or open a
 * flyout with the children. Signals and the history can run the owner's code, so loops and
 * handlers hold guarded pointers across such calls.
 */
#include "toolkit/components/navigation/navigation_panel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/layout/tab_order.h"
#include "toolkit/components/material/acrylic_flyout.h"
#include "toolkit/components/navigation/navigation_widget.h"
#include "toolkit/components/widgets/flyout.h"
#include "toolkit/components/widgets/scroll_area.h"

namespace lumetta {

// The key stands between backquotes: for "home" the message reads `home` is illegal.
RouteKeyError RouteKeyError::forKey(const QString &routeKey)
{
    return RouteKeyError((QLatin1Char('`') + routeKey + QStringLiteral("` is illegal.")).toStdString());
}

// A value can have a kind and still hold nothing: a path icon with an empty string, or a QIcon
// that is null, counts as not set. Kinds without a case of their own count as set.
bool isIconSet(const IconValue &icon)
{
    switch (icon.kind()) {
    case IconValue::Kind::None:
        return false;
    case IconValue::Kind::QIcon:
    case IconValue::Kind::Icon:
        return !icon.qicon().isNull();
    case IconValue::Kind::Path:
        return !icon.path().isEmpty();
    default:
        return true;
    }
}

// An open item already shows its text, so the tooltip is held back unless the item is compacted.
// The item is found as the filter's parent, which is why the filter must be created with the item
// as parent.
bool NavigationToolTipFilter::_canShowToolTip()
{
    if (!ToolTipFilter::_canShowToolTip())
        return false;
    const auto *item = qobject_cast<const NavigationWidget *>(parent());
    return item && item->isCompacted;
}

} // namespace lumetta

using namespace lumetta;

// ---------------------------------------------------------------- NavigationItemLayout

void NavigationItemLayout::setGeometry(const QRect &rect)
{
    // The base class has to place everything first, since the loop below starts from the geometry
    // it gives.
    QVBoxLayout::setGeometry(rect);
    for (int i = 0; i < count(); ++i) {
        QLayoutItem *item = itemAt(i);
        if (auto *separator = qobject_cast<NavigationSeparator *>(item->widget())) {
            const QRect geo = item->geometry();
            // Only x changes. In an area with a left margin of 4 the separator moves from x 4 to x
            // 0 and so starts at the panel's edge, while the items keep their margin.
            separator->setGeometry(0, geo.y(), geo.width(), geo.height());
        }
    }
}

// ---------------------------------------------------------------- NavigationPanel

NavigationPanel::NavigationPanel(QWidget *parent, bool isMinimalEnabled)
    : QFrame(parent),
      _parent(parent),
      acrylicBrush(this, kNavigationPanelBlurRadius),
      scrollArea(new ScrollArea(this)),
      scrollWidget(new QWidget()),
      menuButton(new NavigationToolButton(SorvelIcon::MENU, this)),
      returnButton(new NavigationToolButton(SorvelIcon::RETURN, this)),
      vBoxLayout(new NavigationItemLayout(this)),
      topLayout(new NavigationItemLayout()),
      bottomLayout(new NavigationItemLayout()),
      scrollLayout(new NavigationItemLayout(scrollWidget)),
      history(&qrouter()),
      expandAni(new QPropertyAnimation(this, "geometry", this)),
      isMinimalEnabled(isMinimalEnabled),
      displayMode(isMinimalEnabled ? NavigationDisplayMode::MINIMAL : NavigationDisplayMode::COMPACT)
{
    // _parent keeps the original host, because parent() changes when the panel floats and the way
    // back would be lost. The scroll widget and the top and bottom layouts are created without a
    // parent and get one in the calls below.
    initWidget();
}

void NavigationPanel::initWidget()
{
    resize(kNavigationPanelCompactWidth, height());
    setAttribute(Qt::WA_StyledBackground);
    // The filter goes on whatever window() is at this moment, so the host must already be inside
    // its window for resizes and clicks there to arrive.
    window()->installEventFilter(this);

    returnButton->hide();
    // Starts disabled and then follows the history: the value of emptyChanged goes straight into
    // setDisabled. Whether the button is visible is a separate matter, set by
    // setReturnButtonVisible.
    returnButton->setDisabled(true);

    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->horizontalScrollBar()->setEnabled(false);
    scrollArea->setWidget(scrollWidget);
    scrollArea->setWidgetResizable(true);

    expandAni->setEasingCurve(QEasingCurve::OutQuad);
    expandAni->setDuration(kNavigationPanelAniDuration);

    connect(menuButton, &NavigationWidget::clicked, this, &NavigationPanel::toggle);
    connect(expandAni, &QPropertyAnimation::finished, this, &NavigationPanel::_onExpandAniFinished);
    connect(history, &Router::emptyChanged, returnButton, &QWidget::setDisabled);
    connect(returnButton, &NavigationWidget::clicked, history, &Router::pop);

    returnButton->installEventFilter(new ToolTipFilter(returnButton, kNavigationToolTipDelay));
    returnButton->setToolTip(tr("Back"));
    menuButton->installEventFilter(new ToolTipFilter(menuButton, kNavigationToolTipDelay));
    menuButton->setToolTip(tr("Open Navigation"));

    scrollWidget->setObjectName(QStringLiteral("scrollWidget"));
    // Before the sheet: its first polish must see the property.
    setProperty("menu", false);
    SorvelStyleSheet::NAVIGATION_INTERFACE.apply(this);
    SorvelStyleSheet::NAVIGATION_INTERFACE.apply(scrollWidget);
    initLayout();
}

void NavigationPanel::initLayout()
{
    vBoxLayout->setContentsMargins(0, 5, 0, 5);
    topLayout->setContentsMargins(4, 0, 4, 0);
    bottomLayout->setContentsMargins(4, 0, 4, 0);
    scrollLayout->setContentsMargins(4, 0, 4, 0);
    for (NavigationItemLayout *layout : {vBoxLayout, topLayout, bottomLayout, scrollLayout})
        layout->setSpacing(4);

    // The stretch of 1 gives all spare height to the scroll area, so the top and bottom areas keep
    // to the height their items need.
    vBoxLayout->addLayout(topLayout, 0);
    vBoxLayout->addWidget(scrollArea, 1);
    vBoxLayout->addLayout(bottomLayout, 0);

    vBoxLayout->setAlignment(Qt::AlignTop);
    topLayout->setAlignment(Qt::AlignTop);
    scrollLayout->setAlignment(Qt::AlignTop);
    bottomLayout->setAlignment(Qt::AlignBottom);

    // These two are ordinary entries of the top layout, so they count towards its positions even
    // while hidden: the first added item follows them at position 2.
    topLayout->addWidget(returnButton, 0, Qt::AlignTop);
    topLayout->addWidget(menuButton, 0, Qt::AlignTop);
}

NavigationTreeWidget *NavigationPanel::addItem(const QString &routeKey, const IconValue &icon, const QString &text,
                                               const NavigationClickHandler &onClick, bool selectable,
                                               NavigationItemPosition position, const QString &tooltip,
                                               const QString &parentRouteKey)
{
    return insertItem(-1, routeKey, icon, text, onClick, selectable, position, tooltip, parentRouteKey);
}

NavigationTreeWidget *NavigationPanel::insertItem(int index, const QString &routeKey, const IconValue &icon,
                                                  const QString &text, const NavigationClickHandler &onClick,
                                                  bool selectable, NavigationItemPosition position,
                                                  const QString &tooltip, const QString &parentRouteKey)
{
    // Checked before the widget is created. insertWidget would also refuse a duplicate, but
    // without a return value, and the new widget would be left over outside any layout.
    if (items.contains(routeKey))
        return nullptr;
    auto *widget = new NavigationTreeWidget(icon, text, selectable, this);
    insertWidget(index, routeKey, widget, onClick, position, tooltip, parentRouteKey);
    return widget;
}

void NavigationPanel::addWidget(const QString &routeKey, NavigationWidget *widget, const NavigationClickHandler &onClick,
                                NavigationItemPosition position, const QString &tooltip, const QString &parentRouteKey)
{
    insertWidget(-1, routeKey, widget, onClick, position, tooltip, parentRouteKey);
}

void NavigationPanel::insertWidget(int index, const QString &routeKey, NavigationWidget *widget,
                                   const NavigationClickHandler &onClick, NavigationItemPosition position,
                                   const QString &tooltip, const QString &parentRouteKey)
{
    // On a null widget or a taken key nothing happens, and the widget stays with the caller.
    if (!widget || items.contains(routeKey))
        return;
    // An empty parent key is no parent: the item goes to its area.
    const QString parentKey = parentRouteKey.isEmpty() ? QString() : parentRouteKey;
    // "No parent" is stored as a null string, and the later tests use isNull; an empty string kept
    // as it came would be taken for a real parent key.
    _registerWidget(routeKey, parentKey, widget, onClick, tooltip);

    if (parentKey.isNull()) {
        _insertWidgetToLayout(index, widget, position);
        return;
    }
    // The lookup throws RouteKeyError for an unregistered parent; a parent that exists but cannot
    // hold children throws invalid_argument below.
    auto *parentItem = dynamic_cast<NavigationTreeWidgetBase *>(this->widget(parentKey));
    if (!parentItem)
        throw std::invalid_argument((QLatin1Char('`') + parentKey + QStringLiteral("` is no tree item.")).toStdString());
    parentItem->insertChild(index, widget);
}

void NavigationPanel::_registerWidget(const QString &routeKey, const QString &parentRouteKey, NavigationWidget *widget,
                                      const NavigationClickHandler &onClick, const QString &tooltip)
{
    // The panel's slot first: the selection has changed when the owner's handler runs.
    connect(widget, &NavigationWidget::clicked, this, &NavigationPanel::_onWidgetClicked);
    // The handler is copied into the lambda, so the caller's object need not outlive this call.
    // Using the panel as context ends the connection when the panel is destroyed.
    if (onClick)
        connect(widget, &NavigationWidget::clicked, this, [onClick] { onClick(); });
    // The click handler and removeWidget read the key back from this property, so they need no
    // search through the map.
    widget->setProperty("routeKey", routeKey);
    // An invalid QVariant leaves the property unset, so a root item has no parentRouteKey at all
    // instead of an empty one.
    widget->setProperty("parentRouteKey", parentRouteKey.isNull() ? QVariant() : QVariant(parentRouteKey));
    items.insert(routeKey, NavigationItem(routeKey, parentRouteKey, widget));

    // expand() has already passed over the items that were present, so one that joins an open
    // panel must be opened here.
    if (displayMode == NavigationDisplayMode::EXPAND || displayMode == NavigationDisplayMode::MENU)
        widget->setCompacted(false);
    if (!tooltip.isEmpty()) {
        widget->setToolTip(tooltip);
        widget->installEventFilter(new NavigationToolTipFilter(widget, kNavigationToolTipDelay));
    }
}

void NavigationPanel::_insertWidgetToLayout(int index, NavigationWidget *widget, NavigationItemPosition position)
{
    if (position == NavigationItemPosition::TOP) {
        widget->setParent(this);
        topLayout->insertWidget(layoutInsertIndex(index, topLayout->count()), widget, 0, Qt::AlignTop);
    } else if (position == NavigationItemPosition::SCROLL) {
        // Must be a child of the scrolled widget, not of the panel, to move with the scroll area's
        // content.
        widget->setParent(scrollWidget);
        scrollLayout->insertWidget(layoutInsertIndex(index, scrollLayout->count()), widget, 0, Qt::AlignTop);
    } else {
        widget->setParent(this);
        bottomLayout->insertWidget(layoutInsertIndex(index, bottomLayout->count()), widget, 0, Qt::AlignBottom);
    }
    // Changing a widget's parent hides it, so it has to be shown again.
    widget->show();
    // Tab goes down the items as they stand, whatever order they came in.
    setTabOrderAsLaidOut(this);
}

void NavigationPanel::addSeparator(NavigationItemPosition position)
{
    insertSeparator(-1, position);
}

void NavigationPanel::insertSeparator(int index, NavigationItemPosition position)
{
    // A separator gets no route key and no entry in the map, so it can be neither selected nor
    // removed by key.
    _insertWidgetToLayout(index, new NavigationSeparator(this), position);
}

NavigationWidget *NavigationPanel::widget(const QString &routeKey) const
{
    if (!items.contains(routeKey))
        throw RouteKeyError::forKey(routeKey);
    return items.value(routeKey).widget;
}

void NavigationPanel::removeWidget(const QString &routeKey)
{
    if (!items.contains(routeKey))
        return;
    // The entry goes first, so that code run by the steps below no longer finds the key
    // registered.
    const NavigationItem item = items.take(routeKey);
    QPointer<NavigationWidget> widget = item.widget;

    if (!item.parentRouteKey.isNull()) {
        if (auto *parentItem = dynamic_cast<NavigationTreeWidgetBase *>(items.value(item.parentRouteKey).widget))
            parentItem->removeChild(widget);
    }

    // Items nested in a tree have their own map entries and history keys. They must go with the
    // tree, or both would keep keys of destroyed widgets: removing "a" with a child "b" drops "a"
    // and "b".
    if (qobject_cast<NavigationTreeWidgetBase *>(widget)) {
        // The history may switch pages as keys leave it: take the list first.
        QList<QPointer<NavigationWidget>> descendants;
        for (NavigationWidget *child : widget->findChildren<NavigationWidget *>(Qt::FindChildrenRecursively))
            descendants.append(child);
        for (const QPointer<NavigationWidget> &child : std::as_const(descendants)) {
            if (!child)
                continue;
            const QVariant key = child->property("routeKey");
            // Child widgets without a key were never registered here and go with their parent.
            if (!key.isValid())
                continue;
            items.take(key.toString());
            // deleteLater, because the removal may have been started by a signal from this very
            // widget, which must live until that call returns.
            child->deleteLater();
            history->remove(key.toString());
        }
    }

    if (widget)
        widget->deleteLater();
    // Comes last, when the map no longer holds the item, since the history may react by switching
    // pages.
    history->remove(routeKey);
}

void NavigationPanel::setMenuButtonVisible(bool isVisible)
{
    // The wish is stored apart from the button, whose isVisible() is also false whenever the panel
    // is hidden. The window filter uses it to decide whether to reopen the panel by itself.
    _isMenuButtonVisible = isVisible;
    menuButton->setVisible(isVisible);
}

void NavigationPanel::setReturnButtonVisible(bool isVisible)
{
    _isReturnButtonVisible = isVisible;
    returnButton->setVisible(isVisible);
}

void NavigationPanel::setCollapsible(bool on)
{
    // Must be set before expand(), which reads it to choose the pushed-aside mode whatever the
    // window's width.
    _isCollapsible = on;
    if (!on && displayMode != NavigationDisplayMode::EXPAND)
        expand(false);
}

void NavigationPanel::setExpandWidth(int width)
{
    // Too narrow a width is dropped and the old one stays: 42 is refused, 43 is taken.
    if (width <= 42)
        return;
    expandWidth = width;
    // This is a static value shared by the navigation widgets of all panels, so the last call
    // wins. Items are 10 narrower than the panel: 300 gives 290. A panel that is already open
    // keeps its size until it next expands.
    NavigationWidget::EXPAND_WIDTH = width - 10;
}

void NavigationPanel::setMinimumExpandWidth(int width)
{
    // Takes effect at the next expand() or window resize; the current mode is not checked again
    // here.
    minimumExpandWidth = width;
}

void NavigationPanel::setAcrylicEnabled(bool isEnabled)
{
    if (isEnabled == isAcrylicEnabled())
        return;
    _isAcrylicEnabled = isEnabled;
    // Stores whether acrylic can really be drawn, not just whether it was asked for: enabled on a
    // system where the brush is unavailable still gives false.
    setProperty("transparent", _canDrawAcrylic());
    // A changed property alone does not restyle a widget. Setting the style again polishes it, so
    // that style sheet rules on the property are matched anew.
    setStyle(QApplication::style());
    update();
}

void NavigationPanel::_updateAcrylicColor()
{
    // Worked out again at each acrylic paint, so a change of theme shows with the next repaint.
    if (isDarkTheme()) {
        acrylicBrush.tintColor = QColor(32, 32, 32, 200);
        acrylicBrush.luminosityColor = QColor(0, 0, 0, 0);
    } else {
        acrylicBrush.tintColor = QColor(255, 255, 255, 180);
        acrylicBrush.luminosityColor = QColor(255, 255, 255, 0);
    }
}

void NavigationPanel::_setMenuProperty(bool isMenu)
{
    setProperty("menu", isMenu);
    setStyle(QApplication::style());
}

// ---------------------------------------------------------------- display modes

void NavigationPanel::expand(bool useAni)
{
    // Items open before the panel widens, so their full form is uncovered as the edge moves.
    _setWidgetCompacted(false);
    expandAni->setProperty("expand", true);
    menuButton->setToolTip(tr("Close Navigation"));

    // A panel wider than the standard width asks for that much more window: with a minimum of 1000
    // and a panel 50 wider than standard, 1050 pushes the pages aside and 1049 floats. A panel
    // that cannot collapse never floats.
    const int threshold = minimumExpandWidth + expandWidth - kNavigationPanelExpandWidth;
    if ((window()->width() >= threshold && !isMinimalEnabled) || !_isCollapsible) {
        displayMode = NavigationDisplayMode::EXPAND;
    } else {
        _setMenuProperty(true);
        displayMode = NavigationDisplayMode::MENU;
        // Grabbed before the panel moves and widens, and at the full open width, so the picture
        // also covers the part the animation has yet to reach.
        if (_canDrawAcrylic())
            acrylicBrush.grabImage(QRect(mapToGlobal(QPoint(0, 0)), QSize(expandWidth, height())));
        // If the host is itself the window, the panel is already its direct child and needs no
        // move.
        if (_parent && !_parent->isWindow()) {
            // Over the host wherever the panel is now: in the host, or left in
            // the window by an earlier minimal collapse.
            QWidget *window = _parent->window();
            const QPoint pos = _parent->mapTo(window, QPoint(0, 0));
            setParent(window);
            move(pos);
        }
        // Needed after setParent, which hides the widget, and after a minimal collapse, which hid
        // the panel.
        show();
    }

    if (useAni) {
        // Listeners hear of an opening before the first frame. A closing is announced only in the
        // finish handler.
        emit displayModeChanged(displayMode);
        expandAni->setStartValue(QRect(pos(), QSize(kNavigationPanelCompactWidth, height())));
        expandAni->setEndValue(QRect(pos(), QSize(expandWidth, height())));
        expandAni->start();
    } else {
        // Without an animation there is no finished signal, so the handler is called directly once
        // the width is set.
        resize(expandWidth, height());
        _onExpandAniFinished();
    }
}

void NavigationPanel::collapse()
{
    // Also holds while the panel is still opening: a second click on the menu button then does
    // nothing.
    if (expandAni->state() == QAbstractAnimation::Running)
        return;

    // Folding a tree may run the owner's code: walk a guarded copy.
    QList<QPointer<NavigationWidget>> widgets;
    for (const auto &entry : items)
        widgets.append(entry.second.widget);
    for (const QPointer<NavigationWidget> &widget : std::as_const(widgets)) {
        auto *tree = qobject_cast<NavigationTreeWidgetBase *>(widget.data());
        // Folding the roots is enough to hide the branches below them.
        if (tree && tree->isRoot())
            tree->setExpanded(false);
    }

    // displayMode stays as it was until the animation ends. The host therefore narrows along with
    // a panel that pushed the pages aside, but keeps its width while a floating one closes.
    expandAni->setStartValue(QRect(pos(), size()));
    expandAni->setEndValue(QRect(pos(), QSize(kNavigationPanelCompactWidth, height())));
    expandAni->setProperty("expand", false);
    expandAni->start();
    menuButton->setToolTip(tr("Open Navigation"));
}

void NavigationPanel::toggle()
{
    if (displayMode == NavigationDisplayMode::COMPACT || displayMode == NavigationDisplayMode::MINIMAL)
        expand();
    else
        collapse();
}

void NavigationPanel::_onExpandAniFinished()
{
    // After an opening the mode is already EXPAND or MENU, so nothing below applies. Only a
    // closing changes it here.
    if (!expandAni->property("expand").toBool()) {
        displayMode = isMinimalEnabled ? NavigationDisplayMode::MINIMAL : NavigationDisplayMode::COMPACT;
        emit displayModeChanged(displayMode);
    }

    if (displayMode == NavigationDisplayMode::MINIMAL) {
        // A minimal panel vanishes instead of shrinking to a strip, and stays a child of the
        // window if it floated there; expand() finds its place again from the host.
        hide();
        _setMenuProperty(false);
    } else if (displayMode == NavigationDisplayMode::COMPACT) {
        _setMenuProperty(false);
        // Items are compacted only now, so they keep their open form while the panel narrows.
        for (const auto &entry : items) {
            if (entry.second.widget)
                entry.second.widget->setCompacted(true);
        }
        if (_parent && !_parent->isWindow()) {
            // Brings a floating panel home to the host's top left corner. The order matters:
            // setParent hides the widget, so show comes last.
            setParent(_parent);
            move(0, 0);
            show();
        }
    }
}

void NavigationPanel::_setWidgetCompacted(bool isCompacted)
{
    // Searches the child widgets instead of the map, and so also reaches the menu and return
    // buttons, which have no entry there.
    for (NavigationWidget *widget : findChildren<NavigationWidget *>(Qt::FindChildrenRecursively))
        widget->setCompacted(isCompacted);
}

int NavigationPanel::layoutMinHeight() const
{
    // Ordinary items in the scroll area add nothing, since they can scroll out of sight, but
    // separators are summed wherever they stand. Spacing is counted once per entry: with 3 entries
    // on top, 2 at the bottom and a spacing of 4, it adds 12 and 8.
    int height = 36 + topLayout->minimumSize().height() + bottomLayout->minimumSize().height();
    for (const NavigationSeparator *separator : findChildren<NavigationSeparator *>(Qt::FindChildrenRecursively))
        height += separator->height();
    height += topLayout->count() * topLayout->spacing();
    height += bottomLayout->count() * bottomLayout->spacing();
    return height;
}

bool NavigationPanel::_canDrawAcrylic() const
{
    return acrylicBrush.isAvailable() && isAcrylicEnabled();
}

bool NavigationPanel::eventFilter(QObject *obj, QEvent *e)
{
    // A panel that cannot collapse ignores the window's size and clicks altogether.
    if (obj != window() || !_isCollapsible)
        return QFrame::eventFilter(obj, e);

    if (e->type() == QEvent::MouseButtonRelease) {
        const QPoint pos = static_cast<QMouseEvent *>(e)->position().toPoint();
        // A floating panel is a child of the window, so its geometry and the click position are in
        // the same coordinates and can be compared directly.
        if (!geometry().contains(pos) && displayMode == NavigationDisplayMode::MENU)
            collapse();
    } else if (e->type() == QEvent::Resize) {
        // With a minimum of 1000, a window 999 wide closes an open panel, and one 1000 wide
        // reopens a compact one. It reopens only if the menu button is hidden; with the button
        // there, opening is left to the user.
        const int w = static_cast<QResizeEvent *>(e)->size().width();
        if (w < minimumExpandWidth && displayMode == NavigationDisplayMode::EXPAND)
            collapse();
        else if (w >= minimumExpandWidth && displayMode == NavigationDisplayMode::COMPACT && !_isMenuButtonVisible)
            expand();
    }
    return QFrame::eventFilter(obj, e);
}

void NavigationPanel::paintEvent(QPaintEvent *e)
{
    if (!_canDrawAcrylic() || displayMode != NavigationDisplayMode::MENU) {
        QFrame::paintEvent(e);
        return;
    }

    QPainterPath path;
    // The two shapes overlap. The default odd-even rule would leave a hole where they do; winding
    // fill joins them.
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(QRectF(0, 1, width() - 1, height() - 1), kNavigationPanelRadius, kNavigationPanelRadius);
    // Squares off the left corners, which lie against the window's edge, and leaves the right ones
    // round.
    path.addRect(QRectF(0, 1, 8, height() - 1));
    // Assigned, not set: setClipPath repaints, and this is the paint.
    acrylicBrush.clipPath = path;
    _updateAcrylicColor();
    acrylicBrush.paint();
    // Drawn after the brush, so the frame lies on top of the blurred background.
    QFrame::paintEvent(e);
}

// ---------------------------------------------------------------- selection and flyout

void NavigationPanel::setCurrentItem(const QString &routeKey)
{
    // An unknown key leaves the current selection alone instead of clearing it.
    if (!items.contains(routeKey))
        return;
    // A selection handler may remove items: walk a guarded copy.
    QList<std::pair<QString, QPointer<NavigationWidget>>> snapshot;
    for (const auto &entry : items)
        snapshot.append({entry.first, entry.second.widget});
    for (const auto &[key, widget] : std::as_const(snapshot)) {
        // Every other item is told it is not selected, so at most one registered item stays
        // selected whichever was before.
        if (widget)
            widget->setSelected(key == routeKey);
    }
}

void NavigationPanel::_onWidgetClicked()
{
    // sender() is only set while a signal is being delivered, so this works as a slot and not as a
    // plain call.
    QPointer<NavigationWidget> widget = qobject_cast<NavigationWidget *>(sender());
    if (!widget)
        return;
    // An item that cannot be selected leaves the selection unchanged; at most it opens its flyout.
    if (!widget->isSelectable) {
        _showFlyoutNavigationMenu(widget);
        return;
    }

    // Selecting may run code that destroys the panel or the item, so both are checked again before
    // any member is read.
    QPointer<NavigationPanel> guard(this);
    setCurrentItem(widget->property("routeKey").toString());
    if (!guard || !widget)
        return;

    auto *tree = qobject_cast<NavigationTreeWidgetBase *>(widget.data());
    // Anything that is not a tree has no children and counts as a leaf. Choosing a leaf closes a
    // floating panel, while a branch leaves it open so that its children can be reached.
    const bool isLeaf = !tree || tree->isLeaf();
    if (displayMode == NavigationDisplayMode::MENU && isLeaf)
        collapse();
    else if (isCollapsed())
        _showFlyoutNavigationMenu(widget);
}

void NavigationPanel::_showFlyoutNavigationMenu(NavigationWidget *widget)
{
    auto *tree = qobject_cast<NavigationTreeWidget *>(widget);
    // An open panel shows the children in place, so the flyout is only for a collapsed one, and
    // only for a root item that has children.
    if (!isCollapsed() || !tree || !tree->isRoot() || tree->isLeaf())
        return;

    auto *layout = new QHBoxLayout();
    FlyoutViewBase *view;
    Flyout *flyout;
    if (_canDrawAcrylic()) {
        view = new AcrylicFlyoutViewBase();
        view->setLayout(layout);
        flyout = new AcrylicFlyout(view, window());
    } else {
        view = new FlyoutViewBase();
        view->setLayout(layout);
        flyout = new Flyout(view, window());
    }

    auto *menu = new NavigationFlyoutMenu(tree, view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(menu);

    // The size is fixed before the position is asked for, because the position may depend on it.
    // The animation manager made here is a temporary used just for that.
    flyout->resize(flyout->sizeHint());
    const QPoint pos = SlideRightFlyoutAnimationManager(flyout).position(tree);
    flyout->exec(pos, FlyoutAnimationType::SLIDE_RIGHT);

    // Any of the three may go first (the flyout closes itself, the panel may remove the tree).
    QPointer<Flyout> flyoutGuard(flyout);
    QPointer<NavigationTreeWidget> treeGuard(tree);
    QPointer<NavigationFlyoutMenu> menuGuard(menu);
    // Unfolding a branch inside the flyout changes the menu's size, and the flyout has to be
    // fitted and placed again.
    connect(menu, &NavigationFlyoutMenu::expanded, this, [this, flyoutGuard, treeGuard, menuGuard] {
        if (flyoutGuard && treeGuard && menuGuard)
            _adjustFlyoutMenuSize(flyoutGuard, treeGuard, menuGuard);
    });
}

void NavigationPanel::_adjustFlyoutMenuSize(Flyout *flyout, NavigationTreeWidget *widget, NavigationFlyoutMenu *menu)
{
    // The view comes first: the flyout's size is then taken from its layout, which has to see the
    // new view.
    flyout->view->setFixedSize(menu->size());
    flyout->setFixedSize(flyout->layout()->sizeHint());
    if (!flyout->aniManager)
        return;

    const QPoint pos = flyout->aniManager->position(widget);
    const QRect rect = window()->geometry();
    const int w = flyout->sizeHint().width() + 5;
    const int h = flyout->sizeHint().height();
    // Keeps the flyout inside the window. With the window from 100 to 899 and w at 305 the limit
    // is 594, so 700 becomes 594 and 50 becomes 100. If the window is too narrow for both limits,
    // the outer max lets the left edge win.
    const int x = std::max(rect.left(), std::min(pos.x(), rect.right() - w));
    // The same for the height, with a gap kept free at the top. With the bottom at 699 and h at
    // 300 the limit is 404, so a position of 500 becomes 496 and then 404.
    const int y = std::max(rect.top() + kNavigationFlyoutTopGap, std::min(pos.y() - 4, rect.bottom() - h + 5));
    flyout->move(x, y);
}
