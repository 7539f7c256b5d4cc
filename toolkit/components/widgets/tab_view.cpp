/*
 * Implements a row of tabs that can be selected, closed, hidden and dragged into a new order. The
 * bar holds its tabs in items by position, in itemMap by route key and in itemLayout for geometry,
 * with _currentIndex pointing into items. A press reaches the bar twice: the tab's pressed signal
 * selects it, then the forwarded mouse event prepares a drag. While dragging, items and
 * _currentIndex change at once, but itemLayout keeps the old order until the slide after the
 * release ends and _adjustLayout rebuilds it.
 */
#include "toolkit/components/widgets/tab_view.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>

#include <algorithm>
#include <stdexcept>
#include <type_traits>

#include "toolkit/base/config.h"
#include "toolkit/common/font.h"
#include "toolkit/common/router.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/tool_tip.h"

using namespace lumetta;

namespace {

// The guard of the per-tab operations: runs op for an index that names a tab
// (hidden tabs included), otherwise answers the fallback, a fresh value.
template <class Op, class Result = std::invoke_result_t<Op>>
Result checkIndex(const TabBar *bar, int index, Op &&op, Result fallback = Result())
{
    if (0 <= index && index < bar->count())
        return op();
    return fallback;
}

// The form for operations that answer nothing; checkIndex cannot serve them, as a parameter of
// type void is not possible.
template <class Op>
void checkIndexed(const TabBar *bar, int index, Op &&op)
{
    if (0 <= index && index < bar->count())
        op();
}

const QColor kSeparatorLight(0, 0, 0, 15);
const QColor kSeparatorDark(255, 255, 255, 21);

} // namespace

// ---------------------------------------------------------------- tool button

void TabToolButton::_postInit()
{
    setFixedSize(kTabToolButtonWidth, kTabToolButtonHeight);
    setIconSize(QSize(kTabToolButtonIconSize, kTabToolButtonIconSize));
}

void TabToolButton::_drawIcon(const IconValue &icon, QPainter *painter, const QRectF &rect, QIcon::State state)
{
    // Chosen at each draw, so the glyph follows a theme change with the next repaint.
    const QColor color(isDarkTheme() ? kTabToolGlyphDark : kTabToolGlyphLight);
    // Only a themed glyph can be recoloured; anything else is drawn as given.
    if (const SorvelIconBase *themed = icon.sorvelIcon())
        ToolButton::_drawIcon(IconValue(themed->icon(Theme::AUTO, color)), painter, rect, state);
    else
        ToolButton::_drawIcon(icon, painter, rect, state);
}

// ---------------------------------------------------------------- tab

void TabItem::_postInit()
{
    PushButton::_postInit();

    borderRadius = kTabBorderRadius;
    isSelected = false;
    isShadowEnabled = true;
    closeButtonDisplayMode = TabCloseButtonDisplayMode::ALWAYS;
    _routeKey = QString();
    // An invalid colour stands for "follow the theme": _drawText then takes white or black.
    textColor = QColor();
    lightSelectedBackgroundColor = QColor(249, 249, 249);
    darkSelectedBackgroundColor = QColor(40, 40, 40);

    // The button and the effect must exist before setSelected below, which recolours the shadow
    // and can show or hide the button.
    closeButton = new TabToolButton(SorvelIcon::CLOSE, this);
    shadowEffect = new QGraphicsDropShadowEffect(this);
    // Moves the tab itself, past the layout that placed it; the bar later brings the layout back
    // in line.
    slideAni = new QPropertyAnimation(this, "pos", this);

    lumetta::setFont(this, kTabFontSize);
    setFixedHeight(kTabHeight);
    setMaximumWidth(kTabMaxWidth);
    setMinimumWidth(kTabMinWidth);
    installEventFilter(new ToolTipFilter(this, kTabToolTipDelay));
    // Makes the layout place the tab by its whole rectangle, without margins a style may ask for,
    // so that widths add up to positions as _tabRect assumes.
    setAttribute(Qt::WA_LayoutUsesWidgetRect);

    closeButton->setIconSize(QSize(kTabCloseIconSize, kTabCloseIconSize));

    shadowEffect->setBlurRadius(kTabShadowBlur);
    shadowEffect->setOffset(0, 1);
    setGraphicsEffect(shadowEffect);
    // The flag is already false; the call is here to give the shadow its first colour.
    setSelected(false);

    // The tab does not remove itself. The bar turns this into tabCloseRequested with an index, and
    // the receiver decides whether to call removeTab.
    connect(closeButton, &QToolButton::clicked, this, &TabItem::closed);
}

void TabItem::slideTo(int x, int duration)
{
    // start() does nothing on a running animation: a slide asked for mid-way
    // must start over from where the tab is.
    slideAni->stop();
    slideAni->setStartValue(pos());
    slideAni->setEndValue(QPoint(x, y()));
    slideAni->setDuration(duration);
    slideAni->setEasingCurve(QEasingCurve::InOutQuad);
    slideAni->start();
}

void TabItem::setShadowEnabled(bool isEnabled)
{
    if (isEnabled == isShadowEnabled)
        return;
    isShadowEnabled = isEnabled;
    _updateShadow();
}

void TabItem::_updateShadow()
{
    // The effect stays installed all the time; a shadow that is off is just fully transparent.
    shadowEffect->setColor(QColor(0, 0, 0, _canShowShadow() ? kTabShadowAlpha : 0));
}

void TabItem::setRouteKey(const QString &key)
{
    // Changes the tab's own copy only. The bar's itemMap still files the tab under the key given
    // at insertion, so lookups by key go on using that one.
    _routeKey = key;
}

void TabItem::setBorderRadius(int radius)
{
    borderRadius = radius;
    update();
}

void TabItem::setSelected(bool selected)
{
    isSelected = selected;
    _updateShadow();
    update();
    // The selected tab has to lie above its neighbours, as a drag moves it across them.
    if (selected)
        raise();
    if (closeButtonDisplayMode == TabCloseButtonDisplayMode::ON_HOVER)
        closeButton->setVisible(selected);
}

void TabItem::setCloseButtonDisplayMode(TabCloseButtonDisplayMode mode)
{
    if (mode == closeButtonDisplayMode)
        return;
    closeButtonDisplayMode = mode;
    switch (mode) {
    case TabCloseButtonDisplayMode::ALWAYS:
        closeButton->show();
        break;
    case TabCloseButtonDisplayMode::ON_HOVER:
        // The mouse may already be over the tab, with no enter event to come, so the present hover
        // and selection decide.
        closeButton->setVisible(isHover || isSelected);
        break;
    case TabCloseButtonDisplayMode::NEVER:
        closeButton->hide();
        break;
    }
}

void TabItem::setTextColor(const QColor &color)
{
    textColor = color;
    update();
}

void TabItem::setSelectedBackgroundColor(const QColor &light, const QColor &dark)
{
    lightSelectedBackgroundColor = light;
    darkSelectedBackgroundColor = dark;
    update();
}

QSize TabItem::sizeHint() const
{
    // Each tab asks for its maximum width, and the layout squeezes it towards the minimum when the
    // bar is too narrow for all.
    return QSize(maximumWidth(), kTabHeight);
}

void TabItem::resizeEvent(QResizeEvent *)
{
    // The close button is in no layout, so it is pinned to the right edge again on each resize and
    // centred vertically.
    const int x = int(width() - kTabCloseRightMargin - closeButton->width());
    const int y = int(height() / 2.0 - closeButton->height() / 2.0);
    closeButton->move(x, y);
}

void TabItem::enterEvent(QEnterEvent *e)
{
    PushButton::enterEvent(e);
    if (closeButtonDisplayMode == TabCloseButtonDisplayMode::ON_HOVER)
        closeButton->show();
}

void TabItem::leaveEvent(QEvent *e)
{
    PushButton::leaveEvent(e);
    // A selected tab keeps its button without the mouse, in step with setSelected.
    if (closeButtonDisplayMode == TabCloseButtonDisplayMode::ON_HOVER && !isSelected)
        closeButton->hide();
}

void TabItem::mousePressEvent(QMouseEvent *e)
{
    // A handler of pressed may delete the tab.
    QPointer<TabItem> guard(this);
    // The base call comes first because it emits pressed, on which the bar makes this tab the
    // current one. The forwarded press then sets the starting point of a drag, and a drag moves
    // the current tab.
    PushButton::mousePressEvent(e);
    if (guard)
        _forwardMouseEvent(e);
}

void TabItem::mouseMoveEvent(QMouseEvent *e)
{
    PushButton::mouseMoveEvent(e);
    _forwardMouseEvent(e);
}

void TabItem::mouseReleaseEvent(QMouseEvent *e)
{
    QPointer<TabItem> guard(this);
    PushButton::mouseReleaseEvent(e);
    if (guard)
        _forwardMouseEvent(e);
}

void TabItem::_forwardMouseEvent(QMouseEvent *e)
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    const QPoint pos = mapToParent(e->position().toPoint());
    // A copy in the parent's coordinates. The parent, the bar's view, leaves mouse events
    // unhandled, so Qt passes the copy on to the viewport and with that to the bar's own mouse
    // handlers, translating the position on the way. Without this the bar would learn nothing of a
    // drag that begins on a tab.
    QMouseEvent event(e->type(), QPointF(pos), e->globalPosition(), e->button(), e->buttons(), e->modifiers());
    QApplication::sendEvent(parent, &event);
}

void TabItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    if (isSelected)
        _drawSelectedBackground(&painter);
    else
        _drawNotSelectedBackground(&painter);

    // Set after the background is drawn, so only the icon and the text are dimmed.
    if (!isSelected)
        painter.setOpacity(isDarkTheme() ? kTabUnselectedOpacityDark : kTabUnselectedOpacityLight);

    drawIcon(_icon, &painter, QRectF(kTabIconRect));
    _drawText(&painter);
}

void TabItem::_drawSelectedBackground(QPainter *painter)
{
    const int w = width();
    const int h = height();
    const int r = borderRadius;
    const int d = 2 * r;
    const bool dark = isDarkTheme();

    // One rounded outline in two strokes that meet half-way round each bottom
    // corner, so that the lower one can be drawn darker.
    const QRectF bottomLeft(1, h - d - 1, d, d);
    const QRectF bottomRight(w - d - 1, h - d - 1, d, d);

    QPainterPath upper;
    // Angles run counterclockwise from three o'clock, so 225 is the middle of the bottom left
    // corner. The path goes clockwise from there, up the left side, along the top and down the
    // right side to 315, the middle of the bottom right corner. Without arcMoveTo it would begin
    // with a line from the origin.
    upper.arcMoveTo(bottomLeft, 225);
    upper.arcTo(bottomLeft, 225, -45);
    upper.lineTo(1, r);
    upper.arcTo(QRectF(1, 1, d, d), -180, -90);
    upper.lineTo(w - r, 1);
    upper.arcTo(QRectF(w - d - 1, 1, d, d), 90, -90);
    upper.lineTo(w - 1, h - r);
    upper.arcTo(bottomRight, 0, -45);

    QPainterPath lower;
    // Starts at the same 225 but runs the other way, along the bottom edge, and ends at 315, where
    // the upper stroke ended.
    lower.arcMoveTo(bottomLeft, 225);
    lower.arcTo(bottomLeft, 225, 45);
    lower.lineTo(w - r - 1, h - 1);
    lower.arcTo(bottomRight, 270, 45);

    QColor upperColor(0, 0, 0, 16);
    QColor lowerColor(0, 0, 0, 63);
    // In the dark theme both strokes share one colour, which reacts to press and hover. The light
    // theme keeps its darker lower edge in every state.
    if (dark) {
        if (isPressed)
            upperColor = QColor(255, 255, 255, 18);
        else if (isHover)
            upperColor = QColor(255, 255, 255, 13);
        else
            upperColor = QColor(0, 0, 0, 20);
        lowerColor = upperColor;
    }

    painter->strokePath(upper, QPen(upperColor));
    painter->strokePath(lower, QPen(lowerColor));

    // Filled after the strokes, so the fill covers their inner half and leaves a thin rim.
    painter->setPen(Qt::NoPen);
    painter->setBrush(dark ? darkSelectedBackgroundColor : lightSelectedBackgroundColor);
    painter->drawRoundedRect(rect().adjusted(1, 1, -1, -1), r, r);
}

void TabItem::_drawNotSelectedBackground(QPainter *painter)
{
    // An idle tab paints no background, so the bar behind it shows through.
    if (!(isPressed || isHover))
        return;

    const bool dark = isDarkTheme();
    QColor color;
    if (isPressed)
        color = dark ? QColor(255, 255, 255, 12) : QColor(0, 0, 0, 7);
    else
        color = dark ? QColor(255, 255, 255, 15) : QColor(0, 0, 0, 10);

    painter->setBrush(color);
    painter->setPen(Qt::NoPen);
    painter->drawRoundedRect(rect().adjusted(1, 1, -1, -1), borderRadius, borderRadius);
}

void TabItem::_drawText(QPainter *painter)
{
    const int tw = fontMetrics().boundingRect(text()).width();
    const bool hasIcon = !icon().isNull();
    // Hidden by the display mode; isVisible() would also be false in a grab
    // of a tab that is not on screen.
    const bool closeShown = !closeButton->isHidden();
    const int w = width();

    double x = 10;
    // For a tab 240 wide without an icon, the text runs from 10 to 203 beside a close button, or
    // to 230 without one. With an icon it starts at 33 and ends at 203 or 228.
    double rw = closeShown ? w - 47 : w - 20;
    if (hasIcon) {
        x = 33;
        rw = closeShown ? w - 70 : w - 45;
    }
    const QRectF textRect(x, 0, rw, height());

    QPen pen;
    QColor color = textColor;
    if (!color.isValid())
        color = isDarkTheme() ? QColor(Qt::white) : QColor(Qt::black);

    // Text that does not fit fades out instead of being elided. The gradient spans the full text
    // width: with tw = 200 and rw = 100 it is transparent from 0.5 on. An empty text has a width
    // of 0 and must stay out, as a very narrow tab makes rw negative and the divisions below would
    // then be by 0.
    if (tw > rw && !text().isEmpty()) {
        QLinearGradient gradient(x, 0, x + tw, 0);
        gradient.setColorAt(0, color);
        // A gradient accepts stops from 0 to 1 only. When rw is negative, both computed stops land
        // on 0, where the later, transparent one replaces the colour.
        gradient.setColorAt(std::max(0.0, (rw - kTabTextFade) / tw), color);
        gradient.setColorAt(std::max(0.0, rw / tw), Qt::transparent);
        gradient.setColorAt(1, Qt::transparent);
        pen.setBrush(gradient);
    } else {
        pen.setColor(color);
    }

    painter->setPen(pen);
    painter->setFont(font());
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text());
}

// ---------------------------------------------------------------- bar

TabBar::TabBar(QWidget *parent) : SingleDirectionScrollArea(parent, Qt::Horizontal)
{
    view = new QWidget(this);
    hBoxLayout = new QHBoxLayout(view);
    // Created without a parent, as addLayout in _initLayout hands both inner layouts to
    // hBoxLayout.
    itemLayout = new QHBoxLayout();
    widgetLayout = new QHBoxLayout();
    addButton = new TabToolButton(SorvelIcon::ADD, this);

    _initWidget();
}

void TabBar::_initWidget()
{
    setFixedHeight(kTabBarHeight);
    setWidget(view);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    hBoxLayout->setSizeConstraint(QLayout::SetMaximumSize);

    // The bar adds no tab of its own accord; a receiver of the signal calls addTab or insertTab.
    connect(addButton, &QToolButton::clicked, this, &TabBar::tabAddRequested);

    view->setObjectName(QStringLiteral("view"));
    SorvelStyleSheet::TAB_VIEW.apply(this);
    SorvelStyleSheet::TAB_VIEW.apply(view);

    _initLayout();
}

void TabBar::_initLayout()
{
    const Qt::Alignment alignment = Qt::AlignVCenter | Qt::AlignLeft;
    hBoxLayout->setAlignment(alignment);
    itemLayout->setAlignment(alignment);
    widgetLayout->setAlignment(alignment);

    itemLayout->setContentsMargins(kTabBarItemMargin, kTabBarItemMargin, kTabBarItemMargin, kTabBarItemMargin);
    widgetLayout->setContentsMargins(0, 0, 0, 0);
    hBoxLayout->setContentsMargins(0, 0, 0, 0);

    itemLayout->setSizeConstraint(QLayout::SetMinAndMaxSize);

    hBoxLayout->setSpacing(0);
    // Must stay 0: _tabRect finds a slot by adding up tab widths alone, and a gap here would shift
    // the slots a dragged tab settles into.
    itemLayout->setSpacing(0);

    hBoxLayout->addLayout(itemLayout);
    hBoxLayout->addSpacing(kTabBarAddButtonGap);
    hBoxLayout->addLayout(widgetLayout);
    widgetLayout->addWidget(addButton, 0, Qt::AlignLeft);
    // Takes up the spare width, so the add button follows the last tab instead of drifting to the
    // far edge.
    hBoxLayout->addStretch(1);
}

void TabBar::setAddButtonVisible(bool isVisible)
{
    addButton->setVisible(isVisible);
}

TabItem *TabBar::addTab(const QString &routeKey, const QString &text, const IconValue &icon,
                        const ClickHandler &onClick)
{
    return insertTab(-1, routeKey, text, icon, onClick);
}

TabItem *TabBar::insertTab(int index, const QString &routeKey, const QString &text, const IconValue &icon,
                           const ClickHandler &onClick)
{
    // Tested before anything is changed, so the exception leaves the bar as it was. An empty key
    // counts like any other and can be used once.
    if (itemMap.contains(routeKey))
        throw std::invalid_argument(
            (QStringLiteral("The route key `") + routeKey + QStringLiteral("` is duplicated.")).toStdString());

    // A negative index or one past the end appends: with 3 tabs, both -1 and 7 become 3.
    if (index < 0 || index > count())
        index = count();

    // The current tab moves one place to the right when something is put at or before it: with 2
    // current, an insertion at 1 or 2 makes it 3. The same tab stays selected, so no signal is
    // sent.
    if (index <= currentIndex() && currentIndex() >= 0)
        _currentIndex += 1;

    auto *item = new TabItem(text, view, icon);
    item->setRouteKey(routeKey);

    item->setMinimumWidth(isScrollable() ? tabMaximumWidth() : tabMinimumWidth());
    item->setMaximumWidth(tabMaximumWidth());

    // The bar-wide setters reach only the tabs that exist when they are called, so a new tab picks
    // up the stored settings here.
    item->setShadowEnabled(isTabShadowEnabled());
    item->setCloseButtonDisplayMode(closeButtonDisplayMode);
    item->setSelectedBackgroundColor(lightSelectedBackgroundColor, darkSelectedBackgroundColor);

    // Connected before onClick, so that the bar has handled the selection by the time the handler
    // runs.
    connect(item, &TabItem::pressed, this, &TabBar::_onItemPressed);
    // The position is the one at the moment of the click, not at insertion.
    connect(item, &TabItem::closed, this, [this, item] { emit tabCloseRequested(int(items.indexOf(item))); });
    if (onClick)
        connect(item, &TabItem::pressed, item, onClick);

    itemLayout->insertWidget(index, item, 1);
    items.insert(index, item);
    itemMap.insert(routeKey, item);

    // The first tab becomes current without currentChanged, as setCurrentIndex sends no signal.
    if (count() == 1)
        setCurrentIndex(0);

    return item;
}

void TabBar::removeTab(int index)
{
    if (index < 0 || index >= count())
        return;

    TabItem *item = items.at(index);
    QPointer<TabBar> guard(this);

    // Moved while the tab is still counted, so that slots of currentChanged
    // still find it.
    const int current = currentIndex();
    // Removing a tab before the current one shifts it: with 3 current, removing 1 makes it 2. The
    // selected tab is the same, so nothing is emitted.
    if (index < current) {
        _currentIndex -= 1;
    } else if (index == current && current > 0) {
        setCurrentIndex(current - 1);
        emit currentChanged(currentIndex());
    } else if (index == current && count() == 1) {
        _currentIndex = -1;
    } else if (index == current) {
        // The first of several tabs goes, so the right neighbour takes over. It sits at 1 now and
        // at 0 once the tab is gone, and 0 is the index stored and announced.
        setCurrentIndex(1);
        _currentIndex = 0;
        emit currentChanged(0);
    }

    // A slot may have deleted the bar or removed the tab itself.
    if (!guard)
        return;
    // Slots may also have inserted tabs, so the old index can no longer be relied on.
    index = int(items.indexOf(item));
    if (index < 0)
        return;

    items.removeAt(index);
    // The key the tab is filed under, also when the tab was re-keyed since.
    const QString key = itemMap.key(item);
    itemMap.remove(key);
    itemLayout->removeWidget(item);
    qrouter().remove(key);
    // Deletion is deferred because the removal may run inside a signal of this very tab, such as
    // the click on its close button.
    item->deleteLater();
    viewport()->update();
}

void TabBar::removeTabByKey(const QString &routeKey)
{
    if (TabItem *item = tab(routeKey))
        removeTab(int(items.indexOf(item)));
}

// Moves the selection without a signal. removeTab, setTabVisible and _onItemPressed emit
// currentChanged themselves; other callers get a silent change.
void TabBar::setCurrentIndex(int index)
{
    if (index == _currentIndex || index < 0 || index >= count())
        return;

    // With no current tab the index is -1 and tabItem answers null.
    if (TabItem *current = tabItem(currentIndex()))
        current->setSelected(false);

    _currentIndex = index;
    items.at(index)->setSelected(true);
}

void TabBar::setCurrentTab(const QString &routeKey)
{
    if (TabItem *item = tab(routeKey))
        setCurrentIndex(int(items.indexOf(item)));
}

void TabBar::_onItemPressed()
{
    auto *pressed = qobject_cast<TabItem *>(sender());
    if (!pressed || !items.contains(pressed))
        return;

    // The look changes for all tabs before any signal. Receivers of tabBarClicked thus see the
    // pressed tab selected, while currentIndex() still names the previous one; currentChanged
    // follows only if the index really differs.
    for (TabItem *item : std::as_const(items))
        item->setSelected(item == pressed);

    QPointer<TabBar> guard(this);
    emit tabBarClicked(int(items.indexOf(pressed)));
    if (!guard)
        return;

    // Looked up again, since a receiver of tabBarClicked may have removed or shifted the tab; -1
    // then ends the matter.
    const int index = int(items.indexOf(pressed));
    if (index >= 0 && index != currentIndex()) {
        setCurrentIndex(index);
        emit currentChanged(index);
    }
}

// ---------------------------------------------------------------- per tab

TabItem *TabBar::tabItem(int index) const
{
    return checkIndex(this, index, [&] { return items.at(index); }, static_cast<TabItem *>(nullptr));
}

// The slot of a tab, not where it is on screen: x is the sum of the widths before it, so with
// widths 100 and 120 tab 2 belongs at 220. That holds in mid-drag as well, when geometry() gives a
// passing position. The index is not checked here.
QRect TabBar::_tabRect(int index) const
{
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += items.at(i)->width();
    QRect rect = items.at(index)->geometry();
    rect.moveLeft(x);
    return rect;
}

std::optional<QRect> TabBar::tabRect(int index) const
{
    // No fallback is given, so an index without a tab yields an empty optional.
    return checkIndex(this, index, [&] { return std::optional<QRect>(_tabRect(index)); });
}

QString TabBar::tabText(int index) const
{
    return checkIndex(this, index, [&] { return items.at(index)->text(); }, QString(""));
}

std::optional<QIcon> TabBar::tabIcon(int index) const
{
    return checkIndex(this, index, [&] { return std::optional<QIcon>(items.at(index)->icon()); });
}

QString TabBar::tabToolTip(int index) const
{
    return checkIndex(this, index, [&] { return items.at(index)->toolTip(); }, QString(""));
}

void TabBar::setTabIcon(int index, const IconValue &icon)
{
    checkIndexed(this, index, [&] { items.at(index)->setIcon(icon); });
}

void TabBar::setTabText(int index, const QString &text)
{
    checkIndexed(this, index, [&] { items.at(index)->setText(text); });
}

void TabBar::setTabTextColor(int index, const QColor &color)
{
    checkIndexed(this, index, [&] { items.at(index)->setTextColor(color); });
}

void TabBar::setTabToolTip(int index, const QString &toolTip)
{
    checkIndexed(this, index, [&] { items.at(index)->setToolTip(toolTip); });
}

void TabBar::setTabVisible(int index, bool isVisible)
{
    checkIndexed(this, index, [&] {
        items.at(index)->setVisible(isVisible);

        if (isVisible) {
            if (currentIndex() < 0)
                setCurrentIndex(0);
            return;
        }
        const int current = currentIndex();
        if (index != current)
            return;
        // The current tab was hidden, so the selection goes to the left neighbour, or from the
        // first tab to the right one.
        if (current > 0) {
            setCurrentIndex(current - 1);
            emit currentChanged(currentIndex());
        } else if (count() == 1) {
            // The hidden tab keeps its selected look.
            _currentIndex = -1;
        } else {
            // A hidden tab keeps its place in items, so the new current tab stays at 1, unlike in
            // removeTab, where it ends up at 0.
            setCurrentIndex(1);
            emit currentChanged(1);
        }
    });
}

QRect TabBar::tabRegion() const
{
    // In view's coordinates, which is why the mouse handlers convert positions with _viewPos
    // before comparing.
    return itemLayout->geometry();
}

// ---------------------------------------------------------------- bar-wide

void TabBar::setCloseButtonDisplayMode(TabCloseButtonDisplayMode mode)
{
    if (mode == closeButtonDisplayMode)
        return;
    closeButtonDisplayMode = mode;
    for (TabItem *item : std::as_const(items))
        item->setCloseButtonDisplayMode(mode);
}

void TabBar::setTabsClosable(bool isClosable)
{
    // Passing true also replaces an ON_HOVER mode by ALWAYS.
    setCloseButtonDisplayMode(isClosable ? TabCloseButtonDisplayMode::ALWAYS : TabCloseButtonDisplayMode::NEVER);
}

void TabBar::setTabSelectedBackgroundColor(const QColor &light, const QColor &dark)
{
    lightSelectedBackgroundColor = QColor(light);
    darkSelectedBackgroundColor = QColor(dark);
    for (TabItem *item : std::as_const(items))
        item->setSelectedBackgroundColor(light, dark);
}

void TabBar::setTabShadowEnabled(bool isEnabled)
{
    if (isEnabled == isTabShadowEnabled())
        return;
    _isTabShadowEnabled = isEnabled;
    for (TabItem *item : std::as_const(items))
        item->setShadowEnabled(isEnabled);
}

void TabBar::setMovable(bool movable)
{
    _isMovable = movable;
}

void TabBar::setScrollable(bool scrollable)
{
    _isScrollable = scrollable;
    // With the minimum raised to the maximum the tabs cannot shrink, so a long row outgrows the
    // viewport and scrolls. Otherwise they are squeezed down to the minimum.
    const int w = scrollable ? _tabMaxWidth : _tabMinWidth;
    for (TabItem *item : std::as_const(items))
        item->setMinimumWidth(w);
}

void TabBar::setTabMaximumWidth(int width)
{
    if (width == _tabMaxWidth)
        return;
    _tabMaxWidth = width;
    for (TabItem *item : std::as_const(items))
        item->setMaximumWidth(width);
}

void TabBar::setTabMinimumWidth(int width)
{
    if (width == _tabMinWidth)
        return;
    _tabMinWidth = width;
    // While scrollable, the minimum of the tabs is tied to the maximum; the stored value takes
    // effect when scrolling is turned off.
    if (isScrollable())
        return;
    for (TabItem *item : std::as_const(items))
        item->setMinimumWidth(width);
}

// ---------------------------------------------------------------- painting

void TabBar::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(isDarkTheme() ? kSeparatorDark : kSeparatorLight);
    // Tab geometry is in view's coordinates, which scroll within the viewport.
    painter.translate(view->pos());

    // Hidden tabs are left out first, so that "next" below means the next tab in sight.
    QList<TabItem *> shown;
    for (TabItem *item : std::as_const(items)) {
        if (!item->isHidden())
            shown << item;
    }

    const int y = height() / 2 - kTabSeparatorLength / 2;
    for (int i = 0; i < shown.size(); ++i) {
        const TabItem *item = shown.at(i);
        // A line belongs to the right edge of a tab and is dropped beside a highlighted one. Of A,
        // B, C and D with B selected, A and B get none, while C and D do.
        if (item->isHover || item->isSelected)
            continue;
        if (i + 1 < shown.size() && (shown.at(i + 1)->isHover || shown.at(i + 1)->isSelected))
            continue;
        const int x = item->geometry().right();
        painter.drawLine(x, y, x, y + kTabSeparatorLength);
    }
}

// ---------------------------------------------------------------- dragging

QPoint TabBar::_viewPos(const QPointF &viewportPos) const
{
    // With the row scrolled by 50, view lies at x = -50, and 30 in the viewport becomes 80 in
    // view.
    return view->mapFrom(viewport(), viewportPos.toPoint());
}

void TabBar::mousePressEvent(QMouseEvent *e)
{
    SingleDirectionScrollArea::mousePressEvent(e);
    if (!isMovable() || e->button() != Qt::LeftButton)
        return;
    const QPoint pos = _viewPos(e->position());
    if (!tabRegion().contains(pos))
        return;
    dragPos = pos;
}

void TabBar::mouseMoveEvent(QMouseEvent *e)
{
    SingleDirectionScrollArea::mouseMoveEvent(e);
    const QPoint pos = _viewPos(e->position());
    // Outside the tab row the drag pauses with dragPos unchanged, so on return dx covers the whole
    // gap: from 100 to 160 the tab jumps by 60.
    if (!isMovable() || count() <= 1 || !tabRegion().contains(pos))
        return;

    // Only possible after the only tab was hidden and another added.
    const int index = currentIndex();
    if (index < 0)
        return;
    TabItem *item = tabItem(index);

    const int dx = pos.x() - dragPos.x();
    // Updated even if a check below stops the tab at the end of the row, so it moves again as soon
    // as the pointer turns back.
    dragPos = pos;

    if (index == 0 && dx < 0 && item->x() <= 0)
        return;
    if (index == count() - 1 && dx > 0 && item->geometry().right() >= itemLayout->sizeHint().width())
        return;

    // Moves the widget directly; the layout is not involved until _adjustLayout.
    item->move(item->x() + dx, item->y());
    isDraging = true;

    if (dx < 0 && index > 0) {
        // The swap comes once the leading edge passes the neighbour's centre. A neighbour at 0
        // with a width of 100 has its centre at 49, so the dragged tab must get to 48 or less.
        if (item->x() < tabItem(index - 1)->geometry().center().x())
            _swapItem(index - 1);
    } else if (dx > 0 && index < count() - 1) {
        if (item->geometry().right() > tabItem(index + 1)->geometry().center().x())
            _swapItem(index + 1);
    }
}

void TabBar::_swapItem(int index)
{
    TabItem *item = tabItem(index);
    // The slot the dragged tab gives up, taken before the order changes. With tabs 100 wide,
    // dragging tab 2 over tab 1 sends the neighbour from 100 to 200, while the dragged tab stays
    // with the pointer.
    const int x = _tabRect(currentIndex()).left();
    items.swapItemsAt(currentIndex(), index);
    _currentIndex = index;
    item->slideTo(x);
}

void TabBar::mouseReleaseEvent(QMouseEvent *e)
{
    SingleDirectionScrollArea::mouseReleaseEvent(e);
    // A press and release without a move sets no drag flag, so a plain click ends here.
    if (!isMovable() || !isDraging || currentIndex() < 0)
        return;
    isDraging = false;

    TabItem *item = tabItem(currentIndex());
    // items already has the new order, so this is the slot the tab was dropped into. Being 50 away
    // with a width of 200 gives a quarter of the full duration.
    const int x = _tabRect(currentIndex()).left();
    // A tab one width away from its slot slides for the full duration.
    const int duration =
        item->width() > 0 ? int(std::abs(item->x() - x) * double(kTabSlideDuration) / item->width()) : 0;

    // Connected first: a slide of 0 ms finishes inside slideTo.
    connect(item->slideAni, &QPropertyAnimation::finished, this, &TabBar::_adjustLayout);
    item->slideTo(x, duration);
}

void TabBar::_adjustLayout()
{
    // The connection serves one release. If it stayed, a later slide of the same tab, such as
    // giving way to another one, would rebuild the layout in the middle of a drag.
    if (auto *ani = qobject_cast<QPropertyAnimation *>(sender()))
        disconnect(ani, &QPropertyAnimation::finished, nullptr, nullptr);

    // A neighbour still giving way would end its slide off the slot that the
    // layout is about to give it.
    for (TabItem *item : std::as_const(items))
        item->slideAni->stop();
    // The layout still has the order from before the drag. All tabs are taken out and put back in
    // the order of items, after which layout and list agree again.
    for (TabItem *item : std::as_const(items))
        itemLayout->removeWidget(item);
    for (TabItem *item : std::as_const(items))
        itemLayout->addWidget(item);
}
