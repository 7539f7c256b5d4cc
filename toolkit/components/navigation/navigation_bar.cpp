/*
 * Builds a vertical bar of icon-over-caption tiles in a top, a scrolling and a bottom area, and
 * moves the selection among them by route key. A widget enters through insertWidget, which
 * connects its click, stores the key on it as a property and places it in a layout. A click on a
 * selectable widget reads that property back and calls setCurrentItem, which passes the new state
 * to the registered items. A tile answers a real change by starting its slide animation, whose
 * steps repaint it; the paint code uses the offset only while the selected caption is hidden.
 */
#include "toolkit/components/navigation/navigation_bar.h"

#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include "toolkit/base/config.h"
#include "toolkit/common/font.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/layout/tab_order.h"
#include "toolkit/components/widgets/scroll_area.h"

using namespace lumetta;

// ---------------------------------------------------------------- IconSlideAnimation

IconSlideAnimation::IconSlideAnimation(QWidget *parent) : QPropertyAnimation(parent)
{
    // The animation drives its own property, so the name set below must match the Q_PROPERTY
    // declared on this class.
    setTargetObject(this);
    setPropertyName("offset");
}

void IconSlideAnimation::setOffset(qreal value)
{
    _offset = value;
    // Without a widget as parent the value is still stored, and nothing is repainted.
    if (auto *widget = qobject_cast<QWidget *>(parent()))
        widget->update();
}

// No start value: a run starts where the offset is, and a call during a run
// only retargets it (start() does nothing on a running animation).
void IconSlideAnimation::slideDown()
{
    setEndValue(qreal(maxOffset));
    setDuration(kIconSlideDuration);
    start();
}

void IconSlideAnimation::slideUp()
{
    setEndValue(qreal(0));
    setDuration(kIconSlideDuration);
    start();
}

// ---------------------------------------------------------------- NavigationBarPushButton

NavigationBarPushButton::NavigationBarPushButton(const IconValue &icon, const QString &text, bool isSelectable,
                                                 const IconValue &selectedIcon, QWidget *parent)
    : NavigationPushButton(icon, text, isSelectable, parent),
      iconAni(new IconSlideAnimation(this)),
      _selectedIcon(selectedIcon)
{
    // The paint rectangles are constants measured for this tile: the 20 px icon at x = 22 leaves
    // 22 px on its right in a width of 64. A change of size has to move them too.
    setFixedSize(kNavigationBarButtonWidth, kNavigationBarButtonHeight);
    lumetta::setFont(this, kNavigationBarFontSize);
}

QIcon NavigationBarPushButton::selectedIcon() const
{
    return isIconSet(_selectedIcon) ? toQIcon(_selectedIcon).qicon() : QIcon();
}

void NavigationBarPushButton::setSelectedIcon(const IconValue &icon)
{
    _selectedIcon = icon;
    update();
}

void NavigationBarPushButton::setSelectedTextVisible(bool isVisible)
{
    _isSelectedTextVisible = isVisible;
    update();
}

void NavigationBarPushButton::setSelected(bool isSelected)
{
    // setCurrentItem calls this on items whose state stays the same; returning here keeps them
    // from starting a slide.
    if (isSelected == this->isSelected)
        return;
    // There is no update() call because the slide repaints: each step goes through setOffset, even
    // while the caption is visible and the offset goes unused.
    this->isSelected = isSelected;
    if (isSelected)
        iconAni->slideDown();
    else
        iconAni->slideUp();
}

void NavigationBarPushButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    // One painter for the three steps: the icon's opacity holds for the caption too.
    _drawBackground(&painter);
    _drawIcon(&painter);
    _drawText(&painter);
}

FocusShape NavigationBarPushButton::_focusShape() const
{
    // The ring grows the 64 x 58 tile by 3 px on each side to 70 x 64. Its radius grows by the
    // same amount, from 5 to 8, so the corners stay concentric with the plate's.
    const qreal out = kNavigationBarRingOutset;
    return {QRectF(rect()).adjusted(-out, -out, out, out), kNavigationBarPlateRadius + out};
}

void NavigationBarPushButton::_drawBackground(QPainter *painter)
{
    const bool dark = isDarkTheme();
    // Selection wins over hover and press; a press on a selected tile shows only in the pill.
    if (isSelected) {
        painter->setBrush(dark ? QColor(255, 255, 255, kNavigationBarSelectedDarkAlpha) : QColor(Qt::white));
        painter->drawRoundedRect(rect(), kNavigationBarPlateRadius, kNavigationBarPlateRadius);
        painter->setBrush(themeColor());
        // Drawn after the plate to lie on top of it. Pressing shortens the pill from 24 to 18 px
        // about the same centre, y = 28 (16 + 12 and 19 + 9).
        painter->drawRoundedRect(isPressed ? kNavigationBarPressedPillRect : kNavigationBarPillRect,
                                 kNavigationBarPillRadius, kNavigationBarPillRadius);
    } else if (isPressed || isEnter) {
        const int c = dark ? 255 : 0;
        painter->setBrush(QColor(c, c, c, isEnter ? kNavigationBarHoverAlpha : kNavigationBarPressedAlpha));
        painter->drawRoundedRect(rect(), kNavigationBarPlateRadius, kNavigationBarPlateRadius);
    }
}

void NavigationBarPushButton::_drawIcon(QPainter *painter)
{
    // An unselected icon is dimmed at rest and while pressed, and reaches full opacity on hover
    // alone.
    if ((isPressed || !isEnter) && !isSelected)
        painter->setOpacity(kNavigationBarIdleOpacity);
    // Comes second so that it wins: setOpacity replaces the idle value, and a disabled tile is
    // dimmed even when selected.
    if (!isEnabled())
        painter->setOpacity(kNavigationBarDisabledOpacity);

    QRectF rect = kNavigationBarIconRect;
    // With the caption hidden, the icon sinks into the freed room: at the full offset of 6 its top
    // moves from 13 to 19.
    if (!_isSelectedTextVisible)
        rect.translate(0, iconAni->getOffset());

    // Without a selected icon of its own, a selected tile falls back to the normal one.
    const IconValue &selected = isIconSet(_selectedIcon) ? _selectedIcon : _icon;
    // A themed icon is recoloured by overriding its fill with the accent colour; other kinds are
    // drawn with the colours they have.
    if (isSelected && selected.isThemed())
        selected.sorvelIcon()->render(painter, rect, Theme::AUTO, std::nullopt,
                                      {{QStringLiteral("fill"), themeColor().name()}});
    else if (isSelected)
        drawIcon(selected, painter, rect);
    else
        drawIcon(_icon, painter, rect);
}

void NavigationBarPushButton::_drawText(QPainter *painter)
{
    // Only the selected tile loses its caption; the others keep theirs whatever the setting.
    if (isSelected && !_isSelectedTextVisible)
        return;
    if (isSelected)
        painter->setPen(themeColor());
    else
        painter->setPen(isDarkTheme() ? Qt::white : Qt::black);
    painter->setFont(font());
    // The caption box runs from y = 32 to 58, the tile's bottom edge, and the text is centred in
    // it.
    painter->drawText(QRect(0, kNavigationBarTextTop, width(), kNavigationBarTextHeight), Qt::AlignCenter, text());
}

// ---------------------------------------------------------------- NavigationBar

NavigationBar::NavigationBar(QWidget *parent)
    : QWidget(parent),
      scrollArea(new ScrollArea(this)),
      scrollWidget(new QWidget()),
      vBoxLayout(new QVBoxLayout(this)),
      topLayout(new QVBoxLayout()),
      bottomLayout(new QVBoxLayout()),
      scrollLayout(new QVBoxLayout(scrollWidget)),
      history(&qrouter())
{
    initWidget();
}

void NavigationBar::initWidget()
{
    // Only the width is set here; the height stays as it is.
    resize(kNavigationBarInitialWidth, height());
    // A QWidget subclass paints a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);

    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->horizontalScrollBar()->setEnabled(false);
    // scrollWidget was created without a parent; the scroll area takes ownership of it here.
    scrollArea->setWidget(scrollWidget);
    scrollArea->setWidgetResizable(true);

    // Named before the style sheets are applied, so that a rule selecting by object name can
    // match.
    scrollWidget->setObjectName(QStringLiteral("scrollWidget"));
    SorvelStyleSheet::NAVIGATION_INTERFACE.apply(this);
    SorvelStyleSheet::NAVIGATION_INTERFACE.apply(scrollWidget);
    initLayout();
}

void NavigationBar::initLayout()
{
    vBoxLayout->setContentsMargins(0, 5, 0, 5);
    topLayout->setContentsMargins(4, 0, 4, 0);
    bottomLayout->setContentsMargins(4, 0, 4, 0);
    scrollLayout->setContentsMargins(4, 0, 4, 0);
    for (QVBoxLayout *layout : {vBoxLayout, topLayout, bottomLayout, scrollLayout})
        layout->setSpacing(4);

    // The order of these calls is the order on screen. The top and bottom layouts had no parent
    // until now and become children of vBoxLayout.
    vBoxLayout->addLayout(topLayout, 0);
    vBoxLayout->addWidget(scrollArea, 0);
    vBoxLayout->addLayout(bottomLayout, 0);

    vBoxLayout->setAlignment(Qt::AlignTop);
    topLayout->setAlignment(Qt::AlignTop);
    scrollLayout->setAlignment(Qt::AlignTop);
    bottomLayout->setAlignment(Qt::AlignBottom);
}

// An unknown key throws, but a registered widget that was deleted elsewhere gives null, because
// the map holds guarded pointers.
NavigationWidget *NavigationBar::widget(const QString &routeKey) const
{
    if (!items.contains(routeKey))
        throw RouteKeyError::forKey(routeKey);
    return items.value(routeKey);
}

NavigationBarPushButton *NavigationBar::addItem(const QString &routeKey, const IconValue &icon, const QString &text,
                                                const NavigationClickHandler &onClick, bool selectable,
                                                const IconValue &selectedIcon, NavigationItemPosition position)
{
    // -1 lies outside [0, count], so the tile goes to the end of its area.
    return insertItem(-1, routeKey, icon, text, onClick, selectable, selectedIcon, position);
}

void NavigationBar::addWidget(const QString &routeKey, NavigationWidget *widget, const NavigationClickHandler &onClick,
                              NavigationItemPosition position)
{
    insertWidget(-1, routeKey, widget, onClick, position);
}

NavigationBarPushButton *NavigationBar::insertItem(int index, const QString &routeKey, const IconValue &icon,
                                                   const QString &text, const NavigationClickHandler &onClick,
                                                   bool selectable, const IconValue &selectedIcon,
                                                   NavigationItemPosition position)
{
    // Checked before the button is created: insertWidget would turn down a held key silently and
    // leave a button that is in no layout.
    if (items.contains(routeKey))
        return nullptr;
    auto *button = new NavigationBarPushButton(icon, text, selectable, selectedIcon, this);
    insertWidget(index, routeKey, button, onClick, position);
    return button;
}

void NavigationBar::insertWidget(int index, const QString &routeKey, NavigationWidget *widget,
                                 const NavigationClickHandler &onClick, NavigationItemPosition position)
{
    if (!widget || items.contains(routeKey))
        return;
    // Both refusals come before this point, so a rejected widget is neither connected nor moved to
    // a new parent.
    _registerWidget(routeKey, widget, onClick);
    _insertWidgetToLayout(index, widget, position);
}

void NavigationBar::_registerWidget(const QString &routeKey, NavigationWidget *widget,
                                    const NavigationClickHandler &onClick)
{
    // The bar's slot first: the selection has changed when the owner's handler runs.
    connect(widget, &NavigationWidget::clicked, this, &NavigationBar::_onWidgetClicked);
    // An empty handler is not connected. The lambda keeps its own copy of the handler, and the
    // connection ends with the bar or the widget, whichever goes first.
    if (onClick)
        connect(widget, &NavigationWidget::clicked, this, [onClick] { onClick(); });
    // _onWidgetClicked has only the sender to go by and reads the key from this property, so it
    // must match the key in the map.
    widget->setProperty("routeKey", routeKey);
    items.insert(routeKey, widget);
}

void NavigationBar::_insertWidgetToLayout(int index, NavigationWidget *widget, NavigationItemPosition position)
{
    if (position == NavigationItemPosition::TOP) {
        widget->setParent(this);
        topLayout->insertWidget(layoutInsertIndex(index, topLayout->count()), widget, 0,
                                Qt::AlignTop | Qt::AlignHCenter);
    } else if (position == NavigationItemPosition::SCROLL) {
        // Scrolling items belong to scrollWidget, not to the bar, so that they move with the
        // scrolled content.
        widget->setParent(scrollWidget);
        scrollLayout->insertWidget(layoutInsertIndex(index, scrollLayout->count()), widget, 0,
                                   Qt::AlignTop | Qt::AlignHCenter);
    } else {
        widget->setParent(this);
        bottomLayout->insertWidget(layoutInsertIndex(index, bottomLayout->count()), widget, 0,
                                   Qt::AlignBottom | Qt::AlignHCenter);
    }
    // A change of parent hides a widget, and a child added to a visible bar starts hidden, so it
    // has to be shown explicitly.
    widget->show();
    // Tab goes down the items as they stand, whatever order they came in.
    setTabOrderAsLaidOut(this);
}

void NavigationBar::removeWidget(const QString &routeKey)
{
    if (!items.contains(routeKey))
        return;
    // If the widget is already gone, the key and its history entry are still removed. deleteLater
    // lets an item be removed from its own click handler, since it lives until control returns to
    // the event loop.
    if (NavigationWidget *widget = items.take(routeKey))
        widget->deleteLater();
    history->remove(routeKey);
}

void NavigationBar::setCurrentItem(const QString &routeKey)
{
    if (!items.contains(routeKey))
        return;
    // A selection handler may remove items: walk a guarded copy.
    const auto snapshot = items;
    // With the keys home, music and settings, selecting music passes false, true, false. An item
    // destroyed during the walk reads as null and is skipped.
    for (const auto &[key, item] : snapshot) {
        if (item)
            item->setSelected(key == routeKey);
    }
}

void NavigationBar::_onWidgetClicked()
{
    // sender() is valid only in a slot called through a signal, so this must not be called
    // directly. For a widget that is not selectable the selection stays, and only the owner's
    // handler has an effect.
    auto *widget = qobject_cast<NavigationWidget *>(sender());
    if (widget && widget->isSelectable)
        setCurrentItem(widget->property("routeKey").toString());
}

void NavigationBar::setFont(const QFont &font)
{
    QWidget::setFont(font);
    // Reaches push-button items only; other registered widgets are not set here.
    for (NavigationPushButton *button : buttons())
        button->setFont(font);
}

void NavigationBar::setSelectedTextVisible(bool isVisible)
{
    // Applies to the tiles registered now; one added later starts with its caption visible.
    for (NavigationPushButton *button : buttons()) {
        if (auto *barButton = qobject_cast<NavigationBarPushButton *>(button))
            barButton->setSelectedTextVisible(isVisible);
    }
}

QList<NavigationPushButton *> NavigationBar::buttons() const
{
    QList<NavigationPushButton *> buttons;
    for (const auto &entry : items) {
        // The cast gives null both for another kind of widget and for one already deleted, so
        // callers need no null check.
        if (auto *button = qobject_cast<NavigationPushButton *>(entry.second.data()))
            buttons.append(button);
    }
    return buttons;
}
