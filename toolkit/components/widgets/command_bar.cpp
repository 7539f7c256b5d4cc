/*
 * Lays out buttons, separators and plain widgets in a row and moves those that don't fit into a
 * menu behind a "more" button. Insertions, resizes and most setters end in updateGeometry, which
 * asks _visibleWidgets how many leading items fit, places them and records the rest in
 * _hiddenWidgets. A click on the more button turns that record, plus the actions that are hidden
 * by choice, into menu rows through _overflowActions. CommandBarView wraps a CommandViewBar in a
 * painted flyout panel and forwards its calls to it; while the menu is open, the panel squares its
 * corners on the menu's side. Items are held by QPointer, so the lists must be pruned before their
 * entries are counted or used.
 */
#include "toolkit/components/widgets/command_bar.h"

#include "toolkit/base/config.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/common/font.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHoverEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QStyle>

#include <algorithm>
#include <exception>

using namespace lumetta;

namespace {

// The kBeside and kUnder positions are pixels inside a button, used by paintEvent, while the two
// paddings are what sizeHint adds to the text width. They have to change together: a text 40 wide
// beside its icon gives a button of 40 + 47 = 87, whose text area runs from 26 to 87 and leaves
// 10.5 on each side of the text.
constexpr int kBesideIconLeft = 11;
constexpr int kBesideTextLeft = 26;
constexpr int kUnderIconTop = 9;
constexpr int kUnderTextGap = 13;
constexpr int kTextPadding = 32;
constexpr int kBesideTextPadding = 47;
// The menu's right edge lands this far past the more button's left edge, less
// the button's width and the menu's right margin.
constexpr int kMenuRightOffset = 18;
// Both pull-up values are y positions counted from the more button's top, so a negative one starts
// above the button.
constexpr int kMenuPullUpY = -5;
constexpr int kViewMenuPullUpY = -13;
constexpr int kLongMenuSlack = 5;

// A QPointer turns null by itself when its object is destroyed, but its entry stays in the list
// and would still count in sizes and indexes.
template<class T>
void prune(QList<QPointer<T>> &list)
{
    list.removeIf([](const QPointer<T> &p) { return p.isNull(); });
}

} // namespace

// ---------------------------------------------------------------- tool tip

bool CommandToolTipFilter::_canShowToolTip()
{
    // The base class's own conditions come first. The button's state is then read at each query,
    // so a button that gains visible text stops showing its tip without the filter being replaced.
    if (!ToolTipFilter::_canShowToolTip())
        return false;
    auto *button = qobject_cast<CommandButton *>(parent());
    return button && button->isIconOnly();
}

// ---------------------------------------------------------------- button

void CommandButton::_postInit()
{
    // The base setup runs first because the lines after it override what it set. Checkability is
    // switched off here and comes back only from an action, in _onActionChanged.
    TransparentToggleToolButton::_postInit();
    setCheckable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    lumetta::setFont(this, kCommandBarFontSize);
    _text.clear();
    _action = nullptr;
    _isTight = false;
}

void CommandButton::setTight(bool isTight)
{
    _isTight = isTight;
    update();
}

// An empty text makes any style icon-only, and Qt::ToolButtonFollowStyle counts as icon-only too.
// Size, painting and tool tip all ask this method, so they agree on which form the button has.
bool CommandButton::isIconOnly() const
{
    if (text().isEmpty())
        return true;
    const Qt::ToolButtonStyle style = toolButtonStyle();
    return style == Qt::ToolButtonIconOnly || style == Qt::ToolButtonFollowStyle;
}

QSize CommandButton::sizeHint() const
{
    if (isIconOnly())
        return {isTight() ? kCommandButtonTightWidth : kCommandButtonWidth, kCommandButtonHeight};

    // With a text 40 wide, the button asks for 87 beside an icon and 72 as text only. The default
    // branch serves the text under the icon, since the icon-only styles have already returned; it
    // alone uses the taller height.
    const int tw = fontMetrics().boundingRect(text()).width();
    switch (toolButtonStyle()) {
    case Qt::ToolButtonTextBesideIcon: return {tw + kBesideTextPadding, kCommandButtonHeight};
    case Qt::ToolButtonTextOnly: return {tw + kTextPadding, kCommandButtonHeight};
    default: return {tw + kTextPadding, kCommandButtonUnderIconHeight};
    }
}

// The base class isn't told of the text: paintEvent draws it from here, in the place the style
// calls for.
void CommandButton::setText(const QString &text)
{
    _text = text;
    update();
}

// Call it once per button: each call adds connections and another tool tip filter, and none of an
// earlier action's connections are dropped. A null action is ignored and leaves the button as it
// was.
void CommandButton::setAction(QAction *action)
{
    if (!action)
        return;
    _action = action;
    _onActionChanged();
    // A click on a checkable button flips the button first and then triggers the action, which
    // flips too and reports back through toggled. The setChecked that follows finds the value
    // already in place, and it never emits clicked, so the two don't trigger each other in a loop.
    connect(this, &QAbstractButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::toggled, this, &QAbstractButton::setChecked);
    connect(action, &QAction::changed, this, &CommandButton::_onActionChanged);
    installEventFilter(new CommandToolTipFilter(this, kCommandButtonToolTipDelay));
}

void CommandButton::_onActionChanged()
{
    // Null once the action has been destroyed; the button then keeps its last look.
    QAction *action = _action.data();
    if (!action)
        return;
    setIcon(actionIcon(action));
    setText(action->text());
    setToolTip(action->toolTip());
    setEnabled(action->isEnabled());
    // Must come before setChecked, which a button that isn't checkable ignores.
    setCheckable(action->isCheckable());
    setChecked(action->isChecked());
}

void CommandButton::paintEvent(QPaintEvent *e)
{
    // The base paints the background first, so the icon and text drawn below lie on top of it.
    TransparentToggleToolButton::paintEvent(e);

    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const bool dark = isDarkTheme();
    // The checked panel is the accent colour: the text takes the other theme's colour.
    painter.setPen(isChecked() == dark ? QColor(Qt::black) : QColor(Qt::white));
    // The opacity is set before any drawing, so it dims icon and text alike. Disabled wins over
    // pressed.
    if (!isEnabled())
        painter.setOpacity(kToolDisabledOpacity);
    else if (isPressed)
        painter.setOpacity(kToolPressedOpacity);

    const double iw = iconSize().width();
    const double ih = iconSize().height();
    const double w = width();
    const double h = height();
    // Qualified: this class's own _drawIcon is empty.
    const auto drawButtonIcon = [&](const QRectF &rect) {
        TransparentToggleToolButton::_drawIcon(_icon, &painter, rect);
    };

    if (isIconOnly()) {
        drawButtonIcon(QRectF((w - iw) / 2, (h - ih) / 2, iw, ih));
        return;
    }
    painter.setFont(font());
    switch (toolButtonStyle()) {
    case Qt::ToolButtonTextOnly:
        painter.drawText(rect(), Qt::AlignCenter, text());
        break;
    case Qt::ToolButtonTextBesideIcon:
        drawButtonIcon(QRectF(kBesideIconLeft, (h - ih) / 2, iw, ih));
        painter.drawText(QRectF(kBesideTextLeft, 0, w - kBesideTextLeft, h), Qt::AlignCenter, text());
        break;
    case Qt::ToolButtonTextUnderIcon:
        // With an icon 16 high, the icon covers 9 to 25 and the text starts at 16 + 13 = 29, which
        // leaves a gap of 4 between them.
        drawButtonIcon(QRectF((w - iw) / 2, kUnderIconTop, iw, ih));
        painter.drawText(QRectF(0, ih + kUnderTextGap, w, h - ih - kUnderTextGap), Qt::AlignHCenter | Qt::AlignTop,
                         text());
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- companions

void MoreActionsButton::_postInit()
{
    CommandButton::_postInit();
    setIcon(SorvelIcon::MORE);
}

// Takes the hover look off the button before a menu opens over it, since the popup can keep the
// real leave event from arriving. The attribute and the event are both needed: one is the flag Qt
// keeps, the other tells the button's own handlers. The point (-1, -1) lies just outside the
// button.
void MoreActionsButton::clearState()
{
    setAttribute(Qt::WA_UnderMouse, false);
    const QPointF outside(-1, -1);
    QHoverEvent e(QEvent::HoverLeave, outside, mapToGlobal(outside), QPointF());
    QApplication::sendEvent(this, &e);
}

CommandSeparator::CommandSeparator(QWidget *parent) : QWidget(parent)
{
    setFixedSize(kCommandSeparatorSize);
}

void CommandSeparator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(isDarkTheme() ? QColor(255, 255, 255, 21) : QColor(0, 0, 0, 15));
    painter.drawLine(5, 2, 5, height() - 2);
}

CommandMenu::CommandMenu(QWidget *parent) : RoundMenu(QString(), parent)
{
    setItemHeight(kCommandMenuItemHeight);
    view->setIconSize(QSize(16, 16));
}

void CommandMenu::exec(const QPoint &pos, bool ani, MenuAnimationType aniType)
{
    RoundMenu::exec(pos, ani, aniType);
}

// ---------------------------------------------------------------- bar

CommandBar::CommandBar(QWidget *parent) : QFrame(parent)
{
    moreButton = new MoreActionsButton(this);
    // Through the virtual call, so a derived bar's opening runs; nothing may
    // escape into the event loop.
    connect(moreButton, &QAbstractButton::clicked, this, [this] {
        try {
            _showMoreActionsMenu();
        } catch (const std::exception &e) {
            qWarning("Cannot open the command bar's menu: %s", e.what());
        }
    });
    moreButton->hide();
    setFont(getFont(kCommandBarFontSize));
    setAttribute(Qt::WA_TranslucentBackground);
}

void CommandBar::setSpaing(int spacing)
{
    if (spacing == _spacing)
        return;
    _spacing = spacing;
    updateGeometry();
}

// Returns null for a null action and for one the bar already has, hidden actions included, because
// both kinds are entered in QWidget's action list. Callers have to check the result before using
// the button.
CommandButton *CommandBar::addAction(QAction *action)
{
    if (!action || actions().contains(action))
        return nullptr;
    CommandButton *button = _createButton(action);
    _insertWidgetToLayout(-1, button);
    QWidget::addAction(action);
    return button;
}

void CommandBar::addActions(const QList<QAction *> &actions)
{
    for (QAction *action : actions)
        addAction(action);
}

// The action gets no button and is reachable only through the menu, so a single one is enough to
// keep the more button shown at any width.
void CommandBar::addHiddenAction(QAction *action)
{
    if (!action || actions().contains(action))
        return;
    _hiddenActions.append(action);
    updateGeometry();
    QWidget::addAction(action);
}

void CommandBar::addHiddenActions(const QList<QAction *> &actions)
{
    for (QAction *action : actions)
        addHiddenAction(action);
}

CommandButton *CommandBar::insertAction(QAction *before, QAction *action)
{
    if (!action)
        return nullptr;
    // A null or unknown "before" gives -1 and nothing is inserted, unlike QWidget::insertAction,
    // which would append.
    const int index = actions().indexOf(before);
    if (index < 0)
        return nullptr;
    CommandButton *button = _createButton(action);
    _insertWidgetToLayout(index, button);
    QWidget::insertAction(before, action);
    return button;
}

void CommandBar::addSeparator()
{
    insertSeparator(-1);
}

// A negative index, or one at or past the end, appends.
void CommandBar::insertSeparator(int index)
{
    _insertWidgetToLayout(index, new CommandSeparator(this));
}

void CommandBar::addWidget(QWidget *widget)
{
    if (widget)
        _insertWidgetToLayout(-1, widget);
}

void CommandBar::removeAction(QAction *action)
{
    if (!action || !actions().contains(action))
        return;
    for (CommandButton *button : commandButtons()) {
        if (button->action() != action)
            continue;
        // Taken out of the list before the new layout, so the button no longer holds a place.
        // Deletion is deferred because the removal may come from the button's own click; until
        // then the button has to be hidden by hand.
        _widgets.removeOne(button);
        button->hide();
        button->deleteLater();
        break;
    }
    updateGeometry();
}

// Only takes the widget out of the row. It is neither hidden nor deleted here and stays a child of
// the bar.
void CommandBar::removeWidget(QWidget *widget)
{
    if (!widget || !_widgets.contains(widget))
        return;
    _widgets.removeOne(widget);
    updateGeometry();
}

void CommandBar::removeHiddenAction(QAction *action)
{
    if (action)
        _hiddenActions.removeOne(action);
}

void CommandBar::setToolButtonStyle(Qt::ToolButtonStyle style)
{
    if (style == toolButtonStyle())
        return;
    // Kept as well as handed out: _createButton gives the stored style to buttons added later.
    // Tightness and icon size work the same way.
    _toolButtonStyle = style;
    for (CommandButton *button : commandButtons())
        button->setToolButtonStyle(style);
}

void CommandBar::setButtonTight(bool isTight)
{
    if (isTight == isButtonTight())
        return;
    _isButtonTight = isTight;
    for (CommandButton *button : commandButtons())
        button->setTight(isTight);
    updateGeometry();
}

void CommandBar::setIconSize(const QSize &size)
{
    if (size == _iconSize)
        return;
    _iconSize = size;
    for (CommandButton *button : commandButtons())
        button->setIconSize(size);
}

// Lets a layout shrink the bar until only the more button is left, with all items in the menu.
QSize CommandBar::minimumSizeHint() const
{
    return moreButton->size();
}

void CommandBar::resizeEvent(QResizeEvent *)
{
    updateGeometry();
}

CommandButton *CommandBar::_createButton(QAction *action)
{
    auto *button = new CommandButton(this);
    // The action goes in first, so the text is known before the style, tightness and font that the
    // size hint is worked out from. All of it is done before the button is shown and its size is
    // taken.
    button->setAction(action);
    button->setToolButtonStyle(toolButtonStyle());
    button->setTight(isButtonTight());
    button->setIconSize(iconSize());
    button->setFont(font());
    return button;
}

void CommandBar::_insertWidgetToLayout(int index, QWidget *widget)
{
    // The bar becomes the parent and so will delete the widget. A change of parent hides a widget,
    // which is why it has to be shown afterwards.
    widget->setParent(this);
    // Never sized by the bar: shown here, it takes its size hint.
    widget->show();
    // Destroyed items have to go first: they would shift the index, and the height loop below
    // would dereference null.
    pruneItems();
    if (index < 0 || index >= _widgets.size())
        _widgets.append(widget);
    else
        _widgets.insert(index, widget);

    int h = 0;
    for (const QPointer<QWidget> &w : std::as_const(_widgets))
        h = std::max(h, w->height());
    // The bar is as high as its tallest item. A changed height can bring a resize event that lays
    // out the row, but an unchanged one brings none, so the layout is also run explicitly.
    setFixedHeight(h);
    updateGeometry();
}

void CommandBar::pruneItems()
{
    prune(_widgets);
    prune(_hiddenWidgets);
    prune(_hiddenActions);
}

// Hides QWidget::updateGeometry, which isn't virtual, and does the bar's layout itself instead of
// notifying a parent layout. It is rebuilt from scratch on each call and never resizes the bar, so
// resizeEvent can call it without recursion.
void CommandBar::updateGeometry()
{
    pruneItems();
    _hiddenWidgets.clear();
    moreButton->hide();

    const QList<QWidget *> visible = _visibleWidgets();
    int x = contentsMargins().left();
    const int h = height();
    // Each size is read after showing: an item back from the overflow takes
    // its size hint as it is shown.
    for (QWidget *w : visible) {
        w->show();
        w->move(x, floorHalf(h - w->height()));
        x += w->width() + spacing();
    }

    if (!_hiddenActions.isEmpty() || visible.size() < _widgets.size()) {
        moreButton->show();
        moreButton->move(x, floorHalf(h - moreButton->height()));
    }

    // Recorded in bar order, which _overflowActions relies on for the order of the menu rows.
    for (qsizetype i = visible.size(); i < _widgets.size(); ++i) {
        QWidget *w = _widgets.at(i);
        w->hide();
        _hiddenWidgets.append(w);
    }
}

QList<QWidget *> CommandBar::_visibleWidgets() const
{
    QList<QWidget *> widgets;
    for (const QPointer<QWidget> &w : _widgets) {
        if (w)
            widgets.append(w);
    }
    if (suitableWidth() <= width())
        return widgets;

    // Room for the more button is set aside first. In a bar 120 wide, with a more button of 40,
    // spacing 4 and three items of 40, all three would need 128. The sum then runs 80, 124; the
    // second step exceeds 120, so only the first item stays.
    int w = moreButton->width();
    for (qsizetype i = 0; i < widgets.size(); ++i) {
        w += widgets.at(i)->width();
        if (i > 0)
            w += spacing();
        if (w > width())
            return widgets.mid(0, i);
    }
    // Only reached with hidden actions: the last item yields its place.
    return widgets.mid(0, std::max<qsizetype>(widgets.size() - 1, 0));
}

// The width at which nothing has to overflow: item widths plus one spacing between neighbours, so
// three items of 40 with spacing 4 give 128. The more button counts as an item only if there are
// hidden actions. Null entries are skipped because a const method can't prune.
int CommandBar::suitableWidth() const
{
    QList<int> widths;
    for (const QPointer<QWidget> &w : _widgets) {
        if (w)
            widths.append(w->width());
    }
    bool hasHiddenAction = std::any_of(_hiddenActions.begin(), _hiddenActions.end(),
                                       [](const QPointer<QAction> &a) { return !a.isNull(); });
    if (hasHiddenAction)
        widths.append(moreButton->width());

    int total = 0;
    for (int w : std::as_const(widths))
        total += w;
    return total + spacing() * std::max<int>(int(widths.size()) - 1, 0);
}

void CommandBar::resizeToSuitableWidth()
{
    setFixedWidth(suitableWidth());
}

void CommandBar::setFont(const QFont &font)
{
    QWidget::setFont(font);
    for (CommandButton *button : commandButtons())
        button->setFont(font);
}

QList<CommandButton *> CommandBar::commandButtons() const
{
    QList<CommandButton *> buttons;
    for (const QPointer<QWidget> &w : _widgets) {
        if (auto *button = qobject_cast<CommandButton *>(w.data()))
            buttons.append(button);
    }
    return buttons;
}

void CommandBar::setMenuDropDown(bool down)
{
    _menuAnimation = down ? MenuAnimationType::DROP_DOWN : MenuAnimationType::PULL_UP;
}

bool CommandBar::isMenuDropDown() const
{
    return _menuAnimation == MenuAnimationType::DROP_DOWN;
}

// Overflowed buttons come first, in bar order, then the hidden actions. Walking backwards while
// prepending keeps that order: with buttons A and B overflowed and X hidden, the list grows from X
// to B, X to A, B, X. Separators and other plain widgets are left out.
QList<QAction *> CommandBar::_overflowActions()
{
    pruneItems();
    QList<QAction *> list;
    for (const QPointer<QAction> &action : std::as_const(_hiddenActions))
        list.append(action);
    for (qsizetype i = _hiddenWidgets.size() - 1; i >= 0; --i) {
        // A button added as a plain widget may have no action: it adds no row.
        auto *button = qobject_cast<CommandButton *>(_hiddenWidgets.at(i).data());
        if (button && button->action())
            list.prepend(button->action());
    }
    return list;
}

// Reads the menu's width, so the menu must already be filled and sized. For a menu 200 wide with a
// right margin of 12 and a button 40 wide, x is -200 + 12 + 40 + 18 = -130; the menu ends at 70
// and the list inside it at 58, which is 18 past the button's right edge.
QPoint CommandBar::_menuPosition(const RoundMenu *menu, int y) const
{
    const int x = -menu->width() + menu->layout()->contentsMargins().right() + moreButton->width() + kMenuRightOffset;
    return moreButton->mapToGlobal(QPoint(x, y));
}

template<class Menu>
Menu *CommandBar::_newMenu()
{
    moreButton->clearState();
    const QList<QAction *> actions = _overflowActions();
    auto *menu = new Menu(this);
    menu->addActions(actions);
    // Made from the more button's click, whose way the menu is told.
    menu->setOpenedByKeyboard(lumetta::KeyClick::isUnderWay(moreButton));
    return menu;
}

void CommandBar::_showMoreActionsMenu()
{
    auto *menu = _newMenu<CommandMenu>();
    const int y = _menuAnimation == MenuAnimationType::DROP_DOWN ? moreButton->height() : kMenuPullUpY;
    execTransientMenu(menu, _menuPosition(menu, y), true, _menuAnimation);
}

// ---------------------------------------------------------------- view

CommandViewMenu::CommandViewMenu(QWidget *parent) : CommandMenu(parent)
{
    view->setObjectName(QStringLiteral("commandListWidget"));
}

// The style sheet picks its rules by these two properties, so they have to be set before the style
// is applied again.
void CommandViewMenu::setDropDown(bool down, bool isLong)
{
    view->setProperty("dropDown", down);
    view->setProperty("long", isLong);
    // Evaluates the property selectors of the style sheet afresh.
    view->setStyle(QApplication::style());
}

void CommandViewMenu::exec(const QPoint &pos, bool ani, MenuAnimationType aniType)
{
    CommandMenu::exec(pos, ani, aniType);
}

CommandViewBar::CommandViewBar(QWidget *parent) : CommandBar(parent)
{
    CommandViewBar::setMenuDropDown(true);
}

// Stores the fading variants, which the base getter doesn't compare against; setter and getter
// therefore have to be overridden as a pair.
void CommandViewBar::setMenuDropDown(bool down)
{
    _menuAnimation = down ? MenuAnimationType::FADE_IN_DROP_DOWN : MenuAnimationType::FADE_IN_PULL_UP;
}

bool CommandViewBar::isMenuDropDown() const
{
    return _menuAnimation == MenuAnimationType::FADE_IN_DROP_DOWN;
}

void CommandViewBar::_showMoreActionsMenu()
{
    // A bar placed in some other parent has no panel to match and opens the base class's menu.
    auto *view = qobject_cast<CommandBarView *>(parentWidget());
    if (!view) {
        CommandBar::_showMoreActionsMenu();
        return;
    }

    auto *menu = _newMenu<CommandViewMenu>();
    // The panel squares its corners now and rounds them again on the close signal, which is
    // connected before the menu opens so that no close is missed. With the view as context, the
    // connection ends if the view is destroyed first.
    view->setMenuVisible(true);
    connect(menu, &RoundMenu::closedSignal, view, [view] { view->setMenuVisible(false); });

    // "long" is decided on the list's own width, before any widening.
    const int listWidth = menu->view->width();
    // With a view 100 wide, a list of 106 is long and one of 105 isn't. A list of 90 is widened to
    // 100, and adjustSize then brings the menu's own width up to date before _menuPosition reads
    // it.
    menu->setDropDown(isMenuDropDown(), listWidth > view->width() + kLongMenuSlack);
    if (listWidth < view->width()) {
        menu->view->setFixedWidth(view->width());
        menu->adjustSize();
    }

    int y = moreButton->height();
    if (!isMenuDropDown()) {
        y = kViewMenuPullUpY;
        // The list sits at the bottom of its window, on the view's top edge.
        menu->setShadowEffect(0, QPointF(0, 0), QColor(0, 0, 0, 0));
        // Top and bottom margins are swapped on purpose, which moves the list down. The right
        // margin, which _menuPosition uses, stays as it was.
        menu->layout()->setContentsMargins(kMenuMarginLeft, kMenuMarginBottom, kMenuMarginRight, kMenuMarginTop);
    }
    execTransientMenu(menu, _menuPosition(menu, y), true, _menuAnimation);
}

CommandBarView::CommandBarView(QWidget *parent) : FlyoutViewBase(parent)
{
    bar = new CommandViewBar(this);
    hBoxLayout = new QHBoxLayout(this);
    hBoxLayout->setContentsMargins(6, 6, 6, 6);
    hBoxLayout->addWidget(bar);
    // Ties the panel's minimum and maximum size to those of its layout, and so to the bar's. The
    // two setters after it forward to the bar and need it to exist already.
    hBoxLayout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    setButtonTight(true);
    setIconSize(QSize(14, 14));
    _isMenuVisible = false;
}

void CommandBarView::setMenuVisible(bool isVisible)
{
    _isMenuVisible = isVisible;
    update();
}

int CommandBarView::suitableWidth() const
{
    const QMargins m = contentsMargins();
    return m.left() + m.right() + bar->suitableWidth();
}

void CommandBarView::resizeToSuitableWidth()
{
    bar->resizeToSuitableWidth();
    setFixedWidth(suitableWidth());
}

void CommandBarView::addWidget(QWidget *widget, int, Qt::Alignment)
{
    bar->addWidget(widget);
}

// The view keeps no items or settings of its own: these calls go straight to the bar, along with
// their rules for null, duplicates and indexes.
void CommandBarView::setSpaing(int spacing) { bar->setSpaing(spacing); }
int CommandBarView::spacing() const { return bar->spacing(); }
CommandButton *CommandBarView::addAction(QAction *action) { return bar->addAction(action); }
void CommandBarView::addActions(const QList<QAction *> &actions) { bar->addActions(actions); }
void CommandBarView::addHiddenAction(QAction *action) { bar->addHiddenAction(action); }
void CommandBarView::addHiddenActions(const QList<QAction *> &actions) { bar->addHiddenActions(actions); }
CommandButton *CommandBarView::insertAction(QAction *before, QAction *action) { return bar->insertAction(before, action); }
void CommandBarView::addSeparator() { bar->addSeparator(); }
void CommandBarView::insertSeparator(int index) { bar->insertSeparator(index); }
void CommandBarView::removeAction(QAction *action) { bar->removeAction(action); }
void CommandBarView::removeWidget(QWidget *widget) { bar->removeWidget(widget); }
void CommandBarView::removeHiddenAction(QAction *action) { bar->removeHiddenAction(action); }
void CommandBarView::setToolButtonStyle(Qt::ToolButtonStyle style) { bar->setToolButtonStyle(style); }
Qt::ToolButtonStyle CommandBarView::toolButtonStyle() const { return bar->toolButtonStyle(); }
void CommandBarView::setButtonTight(bool isTight) { bar->setButtonTight(isTight); }
bool CommandBarView::isButtonTight() const { return bar->isButtonTight(); }
void CommandBarView::setIconSize(const QSize &size) { bar->setIconSize(size); }
QSize CommandBarView::iconSize() const { return bar->iconSize(); }
void CommandBarView::setFont(const QFont &font) { bar->setFont(font); }
void CommandBarView::setMenuDropDown(bool down) { bar->setMenuDropDown(down); }
// The bar's actions, not the view's own QWidget list, which addAction here never fills.
QList<QAction *> CommandBarView::actions() const { return bar->actions(); }

void CommandBarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath path;
    // The squaring strip overlaps the rounded panel. Winding fill keeps the overlap filled, where
    // the default odd-even rule would cut it out, and simplified() merges the outlines so that no
    // border line runs across the panel.
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(QRectF(rect().adjusted(1, 1, -1, -1)), kFlyoutViewRadius, kFlyoutViewRadius);
    if (_isMenuVisible) {
        // Squares the two corners on the menu's side.
        const int y = bar->isMenuDropDown() ? height() - 10 : 1;
        // The strip is 9 high and ends flush with the panel: at a height of 48 it covers 38 to 47,
        // and the panel covers 1 to 47.
        path.addRect(1, y, width() - 2, 9);
    }

    painter.setBrush(isDarkTheme() ? kCommandBarViewFillDark : kCommandBarViewFillLight);
    painter.setPen(isDarkTheme() ? kCommandBarViewBorderDark : kCommandBarViewBorderLight);
    painter.drawPath(path.simplified());
}
