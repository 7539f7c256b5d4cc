/*
 * Shows pop-up menus whose rows are items of a list widget laid over a QMenu, which holds the
 * actions for shortcuts and mnemonics. A row stores its action or sub-menu as a QObject pointer,
 * and the action names its row in a property, so both directions can be looked up. Changing rows
 * resizes the list first and the menu after it. A mouse click ends in _onItemClicked, which closes
 * the chain of menus before it triggers the action. Sub-menus open after a hover delay or at once
 * by key, and edit menus rebuild their rows at each exec.
 */
#include "toolkit/components/widgets/menu.h"

#include "toolkit/common/popup_shadow.h"
#include "toolkit/base/config.h"
#include "toolkit/common/font.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/common/screen.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/scroll_area.h"
#include "toolkit/components/widgets/scroll_bar.h"
#include "toolkit/components/widgets/tool_tip.h"
#include "window_frame/linux/window_effect.h"

#include <QActionEvent>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleFactory>
#include <QTextEdit>

#include <algorithm>
#include <stdexcept>
#include <utility>

using lumetta::MenuAnimationType;

namespace lumetta {

namespace {

// Gives null for a row without data, such as a separator or a row that _removeItem has emptied.
QObject *rowObject(const QVariant &data)
{
    return data.value<QObject *>();
}

// Actions and sub-menus both go in as a plain QObject pointer, so one reader serves both and the
// callers' qobject_cast tells them apart.
QVariant rowData(QObject *object)
{
    return QVariant::fromValue(object);
}

} // namespace

// Null for separators and for sub-menu rows, whose object is a RoundMenu and fails the cast.
QAction *menuRowAction(const QModelIndex &index)
{
    return qobject_cast<QAction *>(rowObject(index.data(Qt::UserRole)));
}

QAction *menuRowAction(const QListWidgetItem *item)
{
    return item ? qobject_cast<QAction *>(rowObject(item->data(Qt::UserRole))) : nullptr;
}

// The counterpart of menuRowAction: null for action rows, separators and a null item, so callers
// can use the result as a test for a sub-menu row.
RoundMenu *menuRowMenu(const QListWidgetItem *item)
{
    return item ? qobject_cast<RoundMenu *>(rowObject(item->data(Qt::UserRole))) : nullptr;
}

// ------------------------------------------------------------------ delegates

MenuItemDelegate::MenuItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

// A separator carries a marker string in the decoration role, where other rows carry an icon. The
// type is compared first, so an icon is never read as text.
bool MenuItemDelegate::_isSeparator(const QModelIndex &index)
{
    const QVariant value = index.model() ? index.model()->data(index, Qt::DecorationRole) : QVariant();
    return value.typeId() == QMetaType::QString && value.toString() == kMenuSeparatorMarker;
}

void MenuItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!_isSeparator(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    const int c = isDarkTheme() ? 255 : 0;
    QPen pen(QColor(c, c, c, 25), 1);
    // A cosmetic pen stays one pixel wide under any painter transform.
    pen.setCosmetic(true);
    painter->setPen(pen);
    const QRect r = option.rect;
    // The line starts at the view's left edge and lies 4 pixels below the row's top: a separator
    // at y = 100 gets its line at y = 104.
    painter->drawLine(0, r.y() + 4, r.width() + 12, r.y() + 4);
    painter->restore();
}

bool MenuItemDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                 const QModelIndex &index)
{
    // Qt's own tooltip never shows on menu rows.
    if (!view)
        return false;
    // Built at the first help event and kept for later ones, so the delegate is bound to the view
    // of that first call.
    if (!tooltipDelegate)
        tooltipDelegate = new ItemViewToolTipDelegate(view, kMenuToolTipDelay, ItemViewToolTipType::LIST);
    return tooltipDelegate->helpEvent(event, view, option, index);
}

void ShortcutMenuItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    // The base paints the row, separators included; the shortcut then goes on top, which is why
    // separators leave only after this call.
    MenuItemDelegate::paint(painter, option, index);
    if (_isSeparator(index))
        return;
    // Null for sub-menu rows, which therefore show no shortcut.
    QAction *action = menuRowAction(index);
    if (!action || action->shortcut().isEmpty())
        return;

    painter->save();
    if (!(option.state & QStyle::State_Enabled))
        painter->setOpacity(isDarkTheme() ? 0.5 : 0.6);
    // The same font size is used by _longestShortcutWidth when it reserves room; changing one
    // without the other makes shortcuts overlap the text or leave a gap.
    const QFont font = getFont(12);
    painter->setFont(font);
    painter->setPen(isDarkTheme() ? QColor(255, 255, 255, 200) : QColor(0, 0, 0, 153));
    const QString shortcut = action->shortcut().toString(QKeySequence::NativeText);
    const int sw = QFontMetrics(font).boundingRect(shortcut).width();
    const QRect r = option.rect;
    // Aligns the shortcut to the right, 20 pixels from the row's edge: in a row 200 wide, a
    // shortcut 40 wide is drawn from x = 140 to x = 180.
    painter->translate(r.width() - sw - 20, 0);
    painter->drawText(QRectF(0, r.y(), sw, r.height()), Qt::AlignLeft | Qt::AlignVCenter, shortcut);
    painter->restore();
}

void IndicatorMenuItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    MenuItemDelegate::paint(painter, option, index);
    if (!(option.state & QStyle::State_Selected))
        return;
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(themeColor());
    // The offsets count from the row's top and do not follow its height: the bar covers y + 11 to
    // y + 26.
    painter->drawRoundedRect(QRectF(6, option.rect.y() + 11, 3, 15), 1.5, 1.5);
    painter->restore();
}

// Paints the text and shortcut first, then the mark of a checked action. The save and restore
// around _drawIndicator let subclasses change opacity, pen and brush freely.
void CheckableMenuItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    ShortcutMenuItemDelegate::paint(painter, option, index);
    QAction *action = menuRowAction(index);
    if (!action || !action->isChecked())
        return;
    painter->save();
    _drawIndicator(painter, option, index);
    painter->restore();
}

void RadioIndicatorMenuItemDelegate::_drawIndicator(QPainter *painter, const QStyleOptionViewItem &option,
                                                    const QModelIndex &) const
{
    const QRect rect = option.rect;
    // For a row at y = 0 and 33 high the integer centre is 16, so the dot spans 13.5 to 18.5. Its
    // centre lies 24.5 pixels from the row's left, as does that of the check mark.
    const QRectF r(rect.x() + 22, rect.center().y() - 2.5, 5, 5);
    painter->setRenderHint(QPainter::Antialiasing);
    if (!(option.state & QStyle::State_MouseOver))
        painter->setOpacity(isDarkTheme() ? 0.75 : 0.65);
    painter->setPen(Qt::NoPen);
    painter->setBrush(isDarkTheme() ? Qt::white : Qt::black);
    painter->drawEllipse(r);
}

void CheckIndicatorMenuItemDelegate::_drawIndicator(QPainter *painter, const QStyleOptionViewItem &option,
                                                    const QModelIndex &) const
{
    const QRect rect = option.rect;
    // An 11-pixel square starting at 19 has its centre at 24.5, in the same column as the radio
    // dot.
    const QRectF r(rect.x() + 19, rect.center().y() - 5.5, 11, 11);
    painter->setRenderHint(QPainter::Antialiasing);
    if (!(option.state & QStyle::State_MouseOver))
        painter->setOpacity(0.75);
    SorvelIcon::ACCEPT.render(painter, r);
}

// The delegate comes back without a parent, so the caller has to give it an owner. A value outside
// the two styles, possible through a cast, throws std::domain_error.
CheckableMenuItemDelegate *createCheckableMenuItemDelegate(MenuIndicatorType style)
{
    if (style == MenuIndicatorType::RADIO)
        return new RadioIndicatorMenuItemDelegate();
    if (style == MenuIndicatorType::CHECK)
        return new CheckIndicatorMenuItemDelegate();
    throw std::domain_error(QStringLiteral("`%1` is not a valid menu indicator type.")
                                .arg(static_cast<int>(style))
                                .toStdString());
}

// With a null base QProxyStyle falls back on a default style, and only the metric overridden below
// differs from it.
CustomMenuStyle::CustomMenuStyle(int size)
    : QProxyStyle(static_cast<QStyle *>(nullptr))
    , iconSize(size)
{
}

int CustomMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == QStyle::PM_SmallIconSize)
        return iconSize;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

} // namespace lumetta

using namespace lumetta;

// ------------------------------------------------------------------ sub-menu row

SubMenuItemWidget::SubMenuItemWidget(QMenu *m, QListWidgetItem *i, QWidget *parent)
    : QWidget(parent)
    , menu(m)
    , item(i)
{
}

// The widget lies over its row, so it reports the hover itself and passes its item along;
// RoundMenu::_showSubMenu then starts the delay.
void SubMenuItemWidget::enterEvent(QEnterEvent *e)
{
    QWidget::enterEvent(e);
    emit showMenuSig(item);
}

void SubMenuItemWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Dividing by 2.0 keeps half pixels: in a row 33 high the 9-pixel chevron spans y = 12 to 21,
    // with one pixel free on its right.
    SorvelIcon::CHEVRON_RIGHT.render(&painter, QRectF(width() - 10, height() / 2.0 - 4.5, 9, 9));
}

// ------------------------------------------------------------------ list

MenuActionListWidget::MenuActionListWidget(QWidget *parent)
    : QListWidget(parent)
{
    setViewportMargins(0, kMenuListMarginTop, 0, kMenuListMarginBottom);
    setTextElideMode(Qt::ElideNone);
    setDragEnabled(false);
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setIconSize(QSize(kMenuIconSize, kMenuIconSize));
    setItemDelegate(new ShortcutMenuItemDelegate(this));
    // Must exist before the scroll bar policies are set below: those calls reach this class's own
    // setters, which hand the policy to the delegate.
    scrollDelegate = new SmoothScrollDelegate(this);
    setStyleSheet(QStringLiteral("MenuActionListWidget{font: 14px \"Segoe UI\", \"Microsoft YaHei\", \"PingFang SC\"}"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The menu takes the keys: a list with the focus would move its current
    // row by rules of its own and choose nothing.
    setFocusPolicy(Qt::NoFocus);
}

// Hides QListWidget's method of the same name. Rows have to be changed through this class, because
// the base's calls would leave the fixed size of the list as it was.
void MenuActionListWidget::insertItem(int row, QListWidgetItem *item)
{
    QListWidget::insertItem(row, item);
    adjustSize();
}

void MenuActionListWidget::addItem(QListWidgetItem *item)
{
    QListWidget::addItem(item);
    adjustSize();
}

// The caller owns the returned item, which is null when the row does not exist. The list is
// resized only after the row has left the count.
QListWidgetItem *MenuActionListWidget::takeItem(int row)
{
    QListWidgetItem *item = QListWidget::takeItem(row);
    adjustSize();
    return item;
}

// Fixes the list's size from the rows' size hints, limited by the room the animation type finds at
// `pos`, the minimum width and the maximum number of visible rows. The menu around the list is not
// touched; RoundMenu::adjustSize does that afterwards.
void MenuActionListWidget::adjustSize(const QPoint &pos, MenuAnimationType aniType)
{
    int w = -1;
    // Starting at -1 makes the sum one pixel short: three rows of 33 give 32, 65 and then 98. The
    // 3 pixels added below more than make up for it.
    int h = -1;
    for (int i = 0; i < count(); ++i) {
        const QSize s = item(i)->sizeHint();
        w = std::max({s.width(), w, 1});
        h = std::max(1, h + s.height());
    }

    const QSize available = MenuAnimationManager::make(this, aniType)->availableViewSize(pos);
    const QMargins m = viewportMargins();
    // With the horizontal margins of 0 set in the constructor, a widest row of 150 gives a list of
    // 152.
    w += m.left() + m.right() + 2;
    h += m.top() + m.bottom();
    h = std::min(available.height(), h + 3);
    // The minimum width is applied last, so it wins over the room on the screen.
    w = std::max(std::min(available.width(), w), minimumWidth());
    // The limit counts rows of the standard height: 5 rows of 33 allow 165 pixels plus the margins
    // and 3. Zero or a negative number sets no limit here.
    if (maxVisibleItems() > 0)
        h = std::min(h, maxVisibleItems() * _itemHeight + m.top() + m.bottom() + 3);
    setFixedSize(w, h);
}

// Rows that hold a widget keep their size, since their hint comes with the widget. An unchanged
// height returns before any layout work.
void MenuActionListWidget::setItemHeight(int height)
{
    if (height == _itemHeight)
        return;
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem *it = item(i);
        if (!itemWidget(it))
            it->setSizeHint(QSize(it->sizeHint().width(), height));
    }
    // Stored before adjustSize, which multiplies it by the maximum number of visible rows.
    _itemHeight = height;
    adjustSize();
}

void MenuActionListWidget::setMaxVisibleItems(int num)
{
    _maxVisibleItems = num;
    adjustSize();
}

// Adds the rows' own heights, unlike the limit in adjustSize: with 8 rows and a maximum of 5, the
// first five hints count. A negative maximum means every row.
int MenuActionListWidget::itemsHeight() const
{
    const int k = _maxVisibleItems < 0 ? count() : std::min(_maxVisibleItems, count());
    int h = 0;
    for (int i = 0; i < k; ++i)
        h += item(i)->sizeHint().height();
    const QMargins m = viewportMargins();
    return h + m.top() + m.bottom();
}

// The height an opening animation has to cover: the content, or the room on the screen if that is
// smaller. The cast is needed because the manager takes a mutable view; this method itself changes
// nothing.
int MenuActionListWidget::heightForAnimation(const QPoint &pos, MenuAnimationType aniType) const
{
    auto *self = const_cast<MenuActionListWidget *>(this);
    const int available = MenuAnimationManager::make(self, aniType)->availableViewSize(pos).height();
    return std::min(itemsHeight(), available);
}

// Hides the base's setter and leaves the policy to the smooth scrolling delegate, which therefore
// has to exist before the first call.
void MenuActionListWidget::setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    scrollDelegate->setVerticalScrollBarPolicy(policy);
}

void MenuActionListWidget::setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    scrollDelegate->setHorizontalScrollBarPolicy(policy);
}

// ------------------------------------------------------------------ round menu

RoundMenu::RoundMenu(const QString &title, QWidget *parent)
    : QMenu(parent)
{
    setTitle(title);
    hBoxLayout = new QHBoxLayout(this);
    view = new MenuActionListWidget(this);
    timer = new QTimer(this);
    // Runs last, as it wires up the layout, the view and the timer created above.
    initWidgets();
}

RoundMenu::~RoundMenu()
{
    // Sub-menus that are children of this menu are destroyed after this body, when the members
    // used by the watches' slot are already gone. Cutting the connections first keeps that slot
    // from running then.
    for (const QMetaObject::Connection &watch : m_subMenuWatches)
        disconnect(watch);
    // Sub-menus may outlive this menu: their rows go with it.
    for (const QPointer<RoundMenu> &menu : std::as_const(_subMenus)) {
        // A sub-menu that has since been added to another menu names a row there, and that link
        // must stay.
        if (menu && menu->parentMenu == this)
            menu->menuItem = nullptr;
    }
}

void RoundMenu::initWidgets()
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);

    // setStyle does not take ownership.
    if (QStyle *style = QStyleFactory::create(QStringLiteral("fusion"))) {
        style->setParent(this);
        setStyle(style);
    }

    // Single shot: one hover gives one timeout, and _showSubMenu starts the timer again for the
    // next.
    timer->setSingleShot(true);
    timer->setInterval(kSubMenuDelay);
    connect(timer, &QTimer::timeout, this, &RoundMenu::_onShowMenuTimeOut);

    setShadowEffect();
    hBoxLayout->addWidget(view, 1, Qt::AlignCenter);
    hBoxLayout->setContentsMargins(kMenuMarginLeft, kMenuMarginTop, kMenuMarginRight, kMenuMarginBottom);
    SorvelStyleSheet::MENU.apply(this);

    connect(view, &QListWidget::itemClicked, this, &RoundMenu::_onItemClicked);
    connect(view, &QListWidget::itemEntered, this, &RoundMenu::_onItemEntered);
    // An action that QMenu makes active (its mnemonics, setActiveAction) shows as the current row.
    connect(this, &QMenu::hovered, this, [this](QAction *action) {
        if (!_actions.contains(action))
            return;
        if (QListWidgetItem *item = rowOf(action))
            view->setCurrentItem(item);
    });
}

// The list takes its new size first, because adjustSize reads the view's width and height.
void RoundMenu::setMaxVisibleItems(int num)
{
    view->setMaxVisibleItems(num);
    adjustSize();
}

// The value is kept here for rows added later, while the view applies it to the rows it already
// has.
void RoundMenu::setItemHeight(int height)
{
    if (height == itemHeight)
        return;
    itemHeight = height;
    view->setItemHeight(height);
}

void RoundMenu::setShadowEffect(qreal blurRadius, const QPointF &offset, const QColor &color)
{
    shadowEffect = installPopupShadow(this, view, blurRadius, offset, color);
}

// Links a sub-menu to its row in the parent. isSubMenu follows from the parent, and decides
// whether the menu hides alone or closes.
void RoundMenu::_setParentMenu(RoundMenu *parent, QListWidgetItem *item)
{
    parentMenu = parent;
    menuItem = item;
    isSubMenu = parent != nullptr;
}

// Wraps the menu around the current size of the list, so the list must have been resized before
// this is called.
void RoundMenu::adjustSize()
{
    const QMargins m = hBoxLayout->contentsMargins();
    setFixedSize(view->width() + m.left() + m.right(), view->height() + m.top() + m.bottom());
}

void RoundMenu::setIcon(const IconValue &icon)
{
    if (icon.isThemed())
        _icon = IconValue(Icon(icon.sorvelIconPtr()));
    else
        _icon = toQIcon(icon);
}

void RoundMenu::setTitle(const QString &title)
{
    _title = title;
    // QMenu needs the title too, since it is the text of its menuAction().
    QMenu::setTitle(title);
}

// ---- rows of actions

int RoundMenu::textWidth(const QString &text) const
{
    // The style sheet's font applies once the view is polished. Without this, rows added before
    // the first show would be measured in another font and get the wrong width.
    view->ensurePolished();
    return view->fontMetrics().boundingRect(text).width();
}

void RoundMenu::addAction(QAction *action)
{
    if (!action) {
        qWarning("RoundMenu::addAction: a null action is ignored");
        return;
    }
    QListWidgetItem *item = _createActionItem(action);
    view->addItem(item);
    adjustSize();
}

// Registers the action here and with QMenu at the same place, then builds its row without putting
// it into the view; that is left to the caller. An unknown `before` throws before anything is
// registered or allocated.
QListWidgetItem *RoundMenu::_createActionItem(QAction *action, QAction *before)
{
    if (!before) {
        _actions.append(action);
        QMenu::addAction(action);
    } else if (_actions.contains(before)) {
        _actions.insert(_actions.indexOf(before), action);
        QMenu::insertAction(before, action);
    } else {
        throw std::invalid_argument("`before` is not in the action list");
    }

    // The action is already in _actions at this point, so _hasItemIcon counts its icon: the first
    // action with an icon gets it shown.
    auto *item = new QListWidgetItem(_createItemIcon(action), action->text());
    _adjustItemText(item, action);
    // A row without flags can be neither clicked nor highlighted.
    if (!action->isEnabled())
        item->setFlags(Qt::NoItemFlags);
    // QAction falls back on its text when no tooltip is set, so equal strings mean there is
    // nothing more to show.
    if (action->text() != action->toolTip())
        item->setToolTip(action->toolTip());
    item->setData(Qt::UserRole, rowData(action));
    // The way back from action to row. A second menu that adds the same action overwrites it,
    // which rowOf and releaseRow allow for.
    action->setProperty(kMenuItemProperty, QVariant::fromValue(item));
    // An action added twice keeps a single connection, so one change is handled once.
    connect(action, &QAction::changed, this, &RoundMenu::_onActionChanged, Qt::UniqueConnection);
    return item;
}

// Sets the row's text and size hint and returns its width. Without icons, a text of 50 pixels and
// a longest shortcut of 40 give 40 + 50 + 62 = 152.
int RoundMenu::_adjustItemText(QListWidgetItem *item, QAction *action)
{
    int sw = 0;
    // Only delegates that paint shortcuts need the column. Its width comes from the longest
    // shortcut of the menu, not from this row's, so that the rows agree.
    if (qobject_cast<ShortcutMenuItemDelegate *>(view->itemDelegate())) {
        sw = _longestShortcutWidth();
        if (sw)
            sw += 22;
    }

    int w;
    if (!_hasItemIcon()) {
        item->setText(action->text());
        w = 40 + textWidth(action->text()) + sw;
    } else {
        item->setText(QLatin1Char(' ') + action->text());
        // Makes up for the width of the leading space so that the gap counts as 4 pixels in any
        // font: a space 3 wide adds 1, and a text of 30 including that space gives 60 + 30 + 1 =
        // 91 without shortcuts.
        const int space = 4 - textWidth(QStringLiteral(" "));
        w = 60 + textWidth(item->text()) + sw + space;
    }
    item->setSizeHint(QSize(w, itemHeight));
    return w;
}

// Zero when no action has a shortcut, in which case no column is reserved. Guards of deleted
// actions are skipped.
int RoundMenu::_longestShortcutWidth() const
{
    const QFontMetrics fm(getFont(12));
    int width = 0;
    for (const QPointer<QAction> &action : _actions) {
        if (action)
            width = std::max(width, fm.boundingRect(action->shortcut().toString()).width());
    }
    return width;
}

// One icon on an action or sub-menu is enough: the other rows are then indented as well, so that
// the texts line up.
bool RoundMenu::_hasItemIcon() const
{
    for (const QPointer<QAction> &action : _actions) {
        if (action && !actionIcon(action).qicon().isNull())
            return true;
    }
    for (const QPointer<RoundMenu> &menu : _subMenus) {
        if (menu && !menu->icon().isNull())
            return true;
    }
    return false;
}

// Three results: no icon at all if the menu has none, a transparent placeholder of icon size for a
// row without an icon among rows with one, and otherwise the icon itself, drawn by an engine that
// the QIcon owns.
QIcon RoundMenu::itemIcon(const IconValue &value) const
{
    const bool hasIcon = _hasItemIcon();
    if (hasIcon && value.qicon().isNull()) {
        QPixmap pixmap(view->iconSize());
        pixmap.fill(Qt::transparent);
        return QIcon(pixmap);
    }
    if (!hasIcon)
        return QIcon();
    return QIcon(new SorvelIconEngine(value));
}

QIcon RoundMenu::_createItemIcon(QAction *action) const
{
    return itemIcon(actionIcon(action));
}

QIcon RoundMenu::_createItemIcon(RoundMenu *menu) const
{
    return itemIcon(menu->iconValue());
}

void RoundMenu::_onActionChanged()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    // The changed signal stays connected after an action has been removed, so an action that is no
    // longer listed has to be ignored here.
    QListWidgetItem *item = _actions.contains(action) ? rowOf(action) : nullptr;
    if (!item)
        return;

    item->setIcon(_createItemIcon(action));
    if (action->text() != action->toolTip())
        item->setToolTip(action->toolTip());
    _adjustItemText(item, action);
    // These are the two flags that isChoosable asks for; enabling an action makes its row
    // reachable by mouse and keys again.
    item->setFlags(action->isEnabled() ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : Qt::NoItemFlags);
    // A new text or shortcut may change the row's width, so the list is measured again before the
    // menu.
    view->adjustSize();
    adjustSize();
}

void RoundMenu::addWidget(QWidget *widget, bool selectable, std::function<void()> onClick)
{
    // Owned by the menu: nothing outside refers to it.
    auto *action = new QAction(this);
    // Read by _onItemClicked, which closes the menu and triggers the action only for selectable
    // widget rows.
    action->setProperty(kMenuSelectableProperty, selectable);

    QListWidgetItem *item = _createActionItem(action);
    // Replaces the hint computed from the empty text. The widget must have its final size by now,
    // since later resizing does not reach the row.
    item->setSizeHint(widget->size());
    view->addItem(item);
    // The item has to be in the view before it can hold a widget; the view owns the widget from
    // here on.
    view->setItemWidget(item, widget);
    if (!selectable)
        item->setFlags(Qt::NoItemFlags);
    // An empty function is allowed and leaves a row whose click only closes the menu.
    if (onClick)
        connect(action, &QAction::triggered, this, [onClick] { onClick(); });
    adjustSize();
}

// ---- editing

void RoundMenu::addActions(const QList<QAction *> &actions)
{
    // Null entries are reported and passed over by addAction, and the rest are still added.
    for (QAction *action : actions)
        addAction(action);
}

void RoundMenu::insertAction(QAction *before, QAction *action)
{
    if (!action) {
        qWarning("RoundMenu::insertAction: a null action is ignored");
        return;
    }
    // Unlike insertMenu, an unknown `before` is ignored, so the exception in _createActionItem is
    // not reached from here.
    if (!before || !_actions.contains(before))
        return;
    QListWidgetItem *beforeItem = rowOf(before);
    if (!beforeItem)
        return;
    // _createActionItem leaves the view alone, so this index still names the row of `before` when
    // the new item goes in.
    const int index = view->row(beforeItem);
    QListWidgetItem *item = _createActionItem(action, before);
    view->insertItem(index, item);
    adjustSize();
}

void RoundMenu::insertActions(QAction *before, const QList<QAction *> &actions)
{
    // Each action goes directly in front of `before`, which keeps their order: inserting A and
    // then B before X gives A, B, X.
    for (QAction *action : actions)
        insertAction(before, action);
}

QListWidgetItem *RoundMenu::rowOf(QAction *action) const
{
    // The property names the row of the menu that added the action last; an
    // action shared by several menus is found in this view by its row data.
    auto *item = action->property(kMenuItemProperty).value<QListWidgetItem *>();
    // An item belonging to another menu's view fails this test, and the search below goes through
    // the rows of this one.
    if (item && item->listWidget() == view)
        return item;
    for (int i = 0; i < view->count(); ++i) {
        if (rowObject(view->item(i)->data(Qt::UserRole)) == action)
            return view->item(i);
    }
    return nullptr;
}

// Clears the action's property only if it names this row or nothing. If menus A and B share an
// action and B added it last, removing it from A leaves the link to B's row.
void RoundMenu::releaseRow(QAction *action, QListWidgetItem *item)
{
    auto *named = action->property(kMenuItemProperty).value<QListWidgetItem *>();
    if (!named || named == item)
        action->setProperty(kMenuItemProperty, QVariant());
}

// The hover members are plain pointers: this must come before a row is deleted, or the pending
// hover timer would use a dead item.
void RoundMenu::forgetRow(QListWidgetItem *item)
{
    if (lastHoverItem == item)
        lastHoverItem = nullptr;
    if (lastHoverSubMenuItem == item)
        lastHoverSubMenuItem = nullptr;
}

void RoundMenu::removeAction(QAction *action)
{
    const int index = _actions.indexOf(action);
    // The list may hold guards that have become null, so a null action could match one of them and
    // is refused.
    if (!action || index < 0)
        return;
    QListWidgetItem *item = rowOf(action);
    // Taken off the list before QMenu::removeAction, whose ActionRemoved event reaches
    // actionEvent: it no longer finds the action there and does not delete the row a second time.
    _actions.removeAt(index);
    releaseRow(action, item);
    if (!item)
        return;
    _removeItem(item);
    QMenu::removeAction(action);
    // Nothing names an action row once it is out.
    forgetRow(item);
    delete item;
}

// Takes the row out of the view and empties its data, but does not delete the item; the caller
// decides whether to delete or keep it.
void RoundMenu::_removeItem(QListWidgetItem *item)
{
    // The view no longer reports the widget once the row is out.
    QWidget *widget = view->itemWidget(item);
    const int row = view->row(item);
    if (row >= 0)
        view->takeItem(row);
    item->setData(Qt::UserRole, QVariant());
    // Deleted later rather than at once, since the removal may have been started by an event of
    // this very widget.
    if (widget)
        widget->deleteLater();
}

void RoundMenu::removeMenu(QMenu *menu)
{
    auto *round = qobject_cast<RoundMenu *>(menu);
    // A null menu, a plain QMenu or a menu without a row here gives -1 and changes nothing.
    const int index = round ? _subMenus.indexOf(round) : -1;
    if (index < 0)
        return;
    QListWidgetItem *item = round->menuItem;
    _subMenus.removeAt(index);
    if (!item)
        return;
    _removeItem(item);
    // The row is kept and not deleted: the sub-menu's menuItem and the slot watching its
    // destruction still hold its address.
    m_takenItems.emplace_back(item);
}

// Takes out action and sub-menu rows from the end. Both removals shorten their list before
// anything else can return, so the loops end; guards of deleted objects are simply dropped. The
// actions and menus themselves are not deleted.
void RoundMenu::clear()
{
    while (!_actions.isEmpty()) {
        QPointer<QAction> action = _actions.last();
        if (action)
            removeAction(action);
        else
            _actions.removeLast();
    }
    while (!_subMenus.isEmpty()) {
        QPointer<RoundMenu> menu = _subMenus.last();
        if (menu)
            removeMenu(menu);
        else
            _subMenus.removeLast();
    }
}

void RoundMenu::setDefaultAction(QAction *action)
{
    if (!action || !_actions.contains(action))
        return;
    // Makes the row current, so that a menu opened by keyboard starts there instead of on its
    // first row.
    if (QListWidgetItem *item = rowOf(action))
        view->setCurrentItem(item);
}

void RoundMenu::addMenu(QMenu *menu)
{
    auto *round = qobject_cast<RoundMenu *>(menu);
    // A null pointer and a plain QMenu both end here, because neither has the row and parent links
    // that sub-menus need.
    if (!round)
        throw std::invalid_argument("`menu` should be an instance of `RoundMenu`.");
    auto [item, w] = _createSubMenuItem(round);
    view->addItem(item);
    view->setItemWidget(item, w);
    adjustSize();
}

void RoundMenu::insertMenu(QAction *before, QMenu *menu)
{
    auto *round = qobject_cast<RoundMenu *>(menu);
    if (!round)
        throw std::invalid_argument("`menu` should be an instance of `RoundMenu`.");
    // Checked before the row is created, so a failed call leaves the menu unchanged.
    if (!before || !_actions.contains(before))
        throw std::invalid_argument("`before` should be in menu action list");
    auto [item, w] = _createSubMenuItem(round);
    view->insertItem(view->row(rowOf(before)), item);
    view->setItemWidget(item, w);
    adjustSize();
}

// Builds the row and its widget and links the sub-menu to this menu. The caller must put the item
// into the view first and then set the widget on it.
std::pair<QListWidgetItem *, SubMenuItemWidget *> RoundMenu::_createSubMenuItem(RoundMenu *menu)
{
    // Listed first, so that _hasItemIcon takes the new menu's own icon into account.
    _subMenus.append(menu);
    auto *item = new QListWidgetItem(_createItemIcon(menu), menu->title());
    int w;
    if (!_hasItemIcon()) {
        // Sub-menu rows get a wider allowance than actions: a title of 50 pixels gives 110, where
        // an action without shortcuts gets 90.
        w = 60 + textWidth(menu->title());
    } else {
        item->setText(QLatin1Char(' ') + item->text());
        w = 72 + textWidth(item->text());
    }
    menu->_setParentMenu(this, item);
    item->setSizeHint(QSize(w, itemHeight));
    item->setData(Qt::UserRole, rowData(menu));
    auto *widget = new SubMenuItemWidget(menu, item, this);
    connect(widget, &SubMenuItemWidget::showMenuSig, this, &RoundMenu::_showSubMenu);
    // The slot captures the row's address, so the row must outlive the sub-menu or be deleted by
    // that slot. The connection is stored for the destructor to cut.
    m_subMenuWatches.push_back(connect(menu, &QObject::destroyed, this, [this, item] { onSubMenuDestroyed(item); }));
    widget->resize(item->sizeHint());
    return {item, widget};
}

void RoundMenu::onSubMenuDestroyed(QListWidgetItem *item)
{
    // Only the row is touched here: guards of a widget being destroyed still
    // point at it, so the list of sub-menus is purged once it is gone.
    if (view->row(item) >= 0) {
        _removeItem(item);
        forgetRow(item);
        // Reached only for a row still in the view; one taken out by removeMenu is held in
        // m_takenItems and must not be deleted here.
        delete item;
    }
    // A null guard equals every guard that has been cleared, so one call purges them all. With
    // this menu as context, the queued call is dropped if the menu is destroyed first.
    QMetaObject::invokeMethod(this, [this] { _subMenus.removeAll(QPointer<RoundMenu>()); }, Qt::QueuedConnection);
}

void RoundMenu::addSeparator()
{
    const QMargins m = view->viewportMargins();
    const int w = view->width() - m.left() - m.right();
    auto *item = new QListWidgetItem();
    item->setFlags(Qt::NoItemFlags);
    // The hint is set before the row is added, because addItem measures the rows at once.
    item->setSizeHint(QSize(w, kMenuSeparatorHeight));
    view->addItem(item);
    // The marker that MenuItemDelegate recognises; without it the row would be painted as an empty
    // item.
    item->setData(Qt::DecorationRole, kMenuSeparatorMarker);
    adjustSize();
}

// Leaves out separators and sub-menus, as well as actions deleted since they were added. Actions
// created by addWidget are included.
QList<QAction *> RoundMenu::menuActions() const
{
    QList<QAction *> actions;
    for (const QPointer<QAction> &action : _actions) {
        if (action)
            actions.append(action);
    }
    return actions;
}

void RoundMenu::actionEvent(QActionEvent *e)
{
    QMenu::actionEvent(e);
    // An action deleted while it has a row: drop the row before it dangles.
    if (e->type() != QEvent::ActionRemoved)
        return;
    QAction *action = e->action();
    // A deleted action announces itself from QAction's destructor, before QPointer guards are
    // cleared, so it can still be found. After removeAction the index is -1, as the row has
    // already been dealt with.
    const int index = _actions.indexOf(action);
    if (index < 0)
        return;
    QListWidgetItem *item = rowOf(action);
    _actions.removeAt(index);
    releaseRow(action, item);
    if (item) {
        _removeItem(item);
        forgetRow(item);
        delete item;
    }
}

// ---- events

void RoundMenu::_onItemClicked(QListWidgetItem *item)
{
    // Null for sub-menu rows: a click on one triggers nothing and leaves the menu open.
    QAction *action = menuRowAction(item);
    if (!action || !_actions.contains(action) || !action->isEnabled())
        return;
    if (view->itemWidget(item) && !action->property(kMenuSelectableProperty).toBool())
        return;

    // Receivers of the closings may delete the action, and those of a
    // top-level menu's closedSignal the menu itself.
    QPointer<QAction> guard(action);
    // Copied before the menu hides, because this object may no longer exist afterwards.
    const bool subMenu = isSubMenu;
    // Hidden with false so that hideEvent leaves the parents alone; they are closed explicitly
    // next. The action is triggered last, when no menu of the chain is open any more and a slot
    // can open a dialog or another menu.
    _hideMenu(false);
    if (subMenu)
        _closeParentMenu();
    if (guard)
        guard->trigger();
}

// Starts with this menu itself and goes up to the top-level one. The parent is read before close,
// since receivers of closedSignal may delete the menu just closed.
void RoundMenu::_closeParentMenu()
{
    QPointer<RoundMenu> menu(this);
    while (menu) {
        QPointer<RoundMenu> parent = menu->parentMenu;
        menu->close();
        menu = parent;
    }
}

void RoundMenu::_onItemEntered(QListWidgetItem *item)
{
    // Recorded for every kind of row: moving on to a plain action makes it differ from
    // lastHoverSubMenuItem, which cancels the pending sub-menu.
    lastHoverItem = item;
    if (menuRowMenu(item))
        _showSubMenu(item);
}

// Entering a row starts the delay again, so a mouse sweeping over several sub-menu rows opens only
// the one it rests on.
void RoundMenu::_showSubMenu(QListWidgetItem *item)
{
    lastHoverItem = item;
    lastHoverSubMenuItem = item;
    timer->stop();
    timer->start();
}

void RoundMenu::_onShowMenuTimeOut()
{
    // If the mouse went from a sub-menu row to another row within the delay, the two pointers
    // differ and nothing opens.
    if (!lastHoverSubMenuItem || lastHoverItem != lastHoverSubMenuItem)
        return;
    openSubMenu(lastHoverSubMenuItem, false);
}

RoundMenu *RoundMenu::openSubMenu(QListWidgetItem *item, bool byKeyboard)
{
    auto *w = qobject_cast<SubMenuItemWidget *>(view->itemWidget(item));
    if (!w)
        return nullptr;
    auto *menu = qobject_cast<RoundMenu *>(w->menu.data());
    // The timer may fire after the parent has been closed, or after the sub-menu has been deleted;
    // neither may bring up a menu.
    if (!menu || (menu->parentMenu && menu->parentMenu->isHidden()))
        return nullptr;
    // Five pixels right of the row and five above it: a row 150 wide at (300, 200) on the screen
    // opens its sub-menu at (455, 195).
    const QPoint pos = w->mapToGlobal(QPoint(w->width() + 5, -5));
    try {
        // Must come before exec, which reads the flag and resets it.
        menu->setOpenedByKeyboard(byKeyboard);
        menu->exec(pos);
    } catch (const std::exception &e) {
        // This runs from a timer or a key event, and exceptions must not travel through Qt's event
        // loop. The failure ends as a warning and a null result.
        qWarning("Cannot open the sub-menu: %s", e.what());
        return nullptr;
    }
    return menu;
}

// ---- keys

bool RoundMenu::isChoosable(const QListWidgetItem *item) const
{
    // Separators, disabled actions and fixed widget rows have no flags.
    const Qt::ItemFlags needed = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A null item is simply not choosable, so callers can pass highlightedItem() unchecked.
    if (!item || item->isHidden() || (item->flags() & needed) != needed)
        return false;
    if (QAction *action = menuRowAction(item))
        return action->isEnabled() && _actions.contains(action);
    // The row's object must also still be listed in this menu; data alone is not enough.
    RoundMenu *menu = menuRowMenu(item);
    return menu && _subMenus.contains(menu);
}

QListWidgetItem *RoundMenu::nextChoosable(const QListWidgetItem *from, int step) const
{
    const int n = view->count();
    // Without a starting row, going down starts at -1, so that row 0 is tried first, and going up
    // starts at n, so that the last row is.
    const int start = from ? view->row(from) : (step > 0 ? -1 : n);
    for (int i = 1; i <= n; ++i) {
        // Wraps at both ends. With 4 rows, going down from row 3 gives 4 % 4 = 0; going up from
        // row 0 gives -1, and adding n makes it 3. After n steps the starting row itself is tried,
        // and an empty view skips the loop and its division.
        QListWidgetItem *item = view->item(((start + step * i) % n + n) % n);
        if (isChoosable(item))
            return item;
    }
    return nullptr;
}

QListWidgetItem *RoundMenu::highlightedItem() const
{
    QListWidgetItem *current = view->currentItem();
    // clearSelection leaves the current row in place, so a current row counts as highlighted only
    // while it is selected.
    if (current && current->isSelected())
        return current;
    // A sub-menu selects its row in the parent without making it current.
    const QList<QListWidgetItem *> selected = view->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void RoundMenu::setHighlightedItem(QListWidgetItem *item)
{
    if (!item) {
        view->clearSelection();
        return;
    }
    // Moves the current row and the selection together, which highlightedItem relies on; scrolling
    // then keeps the row visible in a list with limited height.
    view->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    view->scrollToItem(item);
}

void RoundMenu::chooseRow(QListWidgetItem *item)
{
    if (menuRowMenu(item)) {
        // A hover's pending delay would open it a second time.
        timer->stop();
        openSubMenu(item, true);
        return;
    }
    view->clickItem(item);
}

void RoundMenu::keyPressEvent(QKeyEvent *e)
{
    // Shortcuts and mnemonics stay QMenu's.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QMenu::keyPressEvent(e);
        return;
    }
    QListWidgetItem *highlighted = highlightedItem();
    if (isEnterKey(e) || e->key() == Qt::Key_Space) {
        if (isChoosable(highlighted))
            chooseRow(highlighted);
        // Accepted even when nothing can be chosen, so that the key is not passed on.
        e->accept();
        return;
    }
    QListWidgetItem *next = nullptr;
    switch (e->key()) {
    case Qt::Key_Down:
    case Qt::Key_Tab:
        next = nextChoosable(highlighted, 1);
        break;
    case Qt::Key_Up:
    case Qt::Key_Backtab:
        next = nextChoosable(highlighted, -1);
        break;
    // With no starting row the search begins outside the list, so Home finds the first choosable
    // row and End the last.
    case Qt::Key_Home:
        next = nextChoosable(nullptr, 1);
        break;
    case Qt::Key_End:
        next = nextChoosable(nullptr, -1);
        break;
    case Qt::Key_Right:
        // Sub-menus open on the right in either layout direction.
        if (menuRowMenu(highlighted) && isChoosable(highlighted))
            chooseRow(highlighted);
        break;
    case Qt::Key_Left:
        // In a top-level menu the Left key does nothing but is still accepted below.
        if (isSubMenu)
            _hideMenu(false);
        break;
    case Qt::Key_Escape:
        // A sub-menu hides alone: its parent stays open with its row highlighted.
        _hideMenu(false);
        break;
    default:
        // Letters end up here, and QMenu uses them for mnemonics.
        QMenu::keyPressEvent(e);
        return;
    }
    if (next)
        setHighlightedItem(next);
    e->accept();
}

// The flag tells hideEvent whether to take the parents along: true closes the whole chain, false
// hides this menu alone. A sub-menu hides and so sends no closedSignal, while a top-level menu
// closes and does. The menu may be gone once this returns.
void RoundMenu::_hideMenu(bool hideBySystem)
{
    isHideBySystem = hideBySystem;
    view->clearSelection();
    if (isSubMenu)
        hide();
    else
        close();
}

void RoundMenu::hideEvent(QHideEvent *e)
{
    if (isHideBySystem && isSubMenu)
        _closeParentMenu();
    // Set back after each hide, so that a later one which did not come through _hideMenu, such as
    // Qt closing the pop-up, counts as made by the system.
    isHideBySystem = true;
    e->accept();
}

void RoundMenu::closeEvent(QCloseEvent *e)
{
    e->accept();
    QPointer<RoundMenu> guard(this);
    emit closedSignal();
    // A receiver of closedSignal may have deleted the menu, and the view with it.
    if (guard)
        view->clearSelection();
}

void RoundMenu::mousePressEvent(QMouseEvent *e)
{
    QWidget *w = childAt(e->position().toPoint());
    // A press on the margin around the list, or outside the menu, where childAt finds nothing,
    // dismisses it; from a sub-menu the whole chain closes.
    if (w != view && !(w && view->isAncestorOf(w)))
        _hideMenu(true);
}

// An open sub-menu also receives the mouse moves made over its parent. It hides when the pointer
// is over the parent but neither on the row that opened it nor on the sub-menu itself.
void RoundMenu::mouseMoveEvent(QMouseEvent *e)
{
    if (!isSubMenu || !parentMenu || !menuItem)
        return;
    const QPoint pos = e->globalPosition().toPoint();
    MenuActionListWidget *parentView = parentMenu->view;
    const QMargins margin = parentView->viewportMargins();
    QRect rect = parentView->visualItemRect(menuItem).translated(parentView->mapToGlobal(QPoint(0, 0)));
    // visualItemRect counts from the viewport while the mapping above starts at the list's corner,
    // so the viewport margins have to be added.
    rect.translate(margin.left(), margin.top() + 2);
    if (parentMenu->geometry().contains(pos) && !rect.contains(pos) && !geometry().contains(pos)) {
        parentView->clearSelection();
        _hideMenu(false);
    }
}

// Left empty because the actions are also in the QMenu, which would otherwise paint its own rows
// behind the list.
void RoundMenu::paintEvent(QPaintEvent *)
{
}

// ---- showing

void RoundMenu::exec(const QPoint &pos, bool, MenuAnimationType aniType)
{
    // Asked before the menu shows: the focus is still the opener's.
    const bool byKeyboard = std::exchange(m_openedByKeyboard, false);
    aniManager = MenuAnimationManager::make(this, aniType);
    aniManager->exec(pos);
    // Returns at once, unlike QMenu::exec: a choice arrives through the action's triggered signal
    // and the end through closedSignal.
    show();
    // Keeps the opening row highlighted in the parent while the sub-menu is shown.
    if (isSubMenu && menuItem && parentMenu)
        menuItem->setSelected(true);
    // A click highlights nothing; the keyboard starts on the first row, or
    // on the one already highlighted (a combo box's current item).
    if (byKeyboard && !highlightedItem())
        setHighlightedItem(nextChoosable(nullptr, 1));
}

void RoundMenu::exec_(const QPoint &pos, bool ani, MenuAnimationType aniType)
{
    exec(pos, ani, aniType);
}

void RoundMenu::adjustPosition()
{
    const QMargins m = hBoxLayout->contentsMargins();
    const QRect rect = getCurrentScreenGeometry();
    const int w = hBoxLayout->sizeHint().width() + 5;
    const int h = hBoxLayout->sizeHint().height();
    // Moves left by the margin, so that the list and not the margin around it lines up, and no
    // further right than the screen allows.
    const int x = std::min(this->x() - m.left(), rect.right() - w);
    int y = this->y();
    // Near the bottom the menu flips upwards. With a screen bottom of 1079, a height of 200 and a
    // bottom margin of 20, y = 950 is past 879 and becomes 950 - 200 + 20 = 770.
    if (y > rect.bottom() - h)
        y = this->y() - h + m.bottom();
    move(x, y);
}

// ------------------------------------------------------------------ checkable menu

CheckableMenu::CheckableMenu(const QString &title, QWidget *parent, MenuIndicatorType indicatorType)
    : RoundMenu(title, parent)
{
    // The view owns its painter.
    CheckableMenuItemDelegate *delegate = createCheckableMenuItemDelegate(indicatorType);
    delegate->setParent(view);
    // The checkable delegates build on the shortcut delegate, so _adjustItemText still reserves
    // the shortcut column.
    view->setItemDelegate(delegate);
    view->setObjectName(QStringLiteral("checkableListWidget"));
}

void CheckableMenu::exec(const QPoint &pos, bool ani, MenuAnimationType aniType)
{
    RoundMenu::exec(pos, ani, aniType);
}

int CheckableMenu::_adjustItemText(QListWidgetItem *item, QAction *action)
{
    const int w = RoundMenu::_adjustItemText(item, action);
    // The base has already set the narrower hint, so it is written again with the extra width.
    item->setSizeHint(QSize(w + kCheckableMenuExtraWidth, itemHeight));
    return w + kCheckableMenuExtraWidth;
}

// ------------------------------------------------------------------ tray menus

namespace {

// Leaves the right margin, apart from 5 pixels, and the bottom margin out of the hint: a layout of
// 230 by 180 with margins of 12 and 20 gives 223 by 160.
QSize traySizeHint(const QLayout *layout)
{
    const QMargins m = layout->contentsMargins();
    const QSize s = layout->sizeHint();
    return {s.width() - m.right() + 5, s.height() - m.bottom()};
}

} // namespace

QSize SystemTrayMenu::sizeHint() const
{
    return traySizeHint(layout());
}

QSize CheckableSystemTrayMenu::sizeHint() const
{
    return traySizeHint(layout());
}

// ------------------------------------------------------------------ edit menus

EditMenu::EditMenu(const char *context, const QString &title, QWidget *parent)
    : RoundMenu(title, parent)
    , m_context(context)
{
}

// Creates five new actions owned by the menu and connects them to the editor's slots, if there is
// an editor.
void EditMenu::createActions()
{
    QWidget *editor = parentWidget();
    auto make = [this, editor](const SorvelIconBase *icon, const char *text, const char *shortcut, const char *slot) {
        const QString label = QCoreApplication::translate(m_context, text);
        auto *action = icon ? new QAction(icon->icon(), label, this) : new QAction(label, this);
        action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
        // Connected by name because QLineEdit and the text editors share no base class that
        // declares these slots. The names are resolved at run time, so a misspelt one shows only
        // as a warning there.
        if (editor)
            connect(action, SIGNAL(triggered()), editor, slot);
        return action;
    };
    cutAct = make(&SorvelIcon::CUT, QT_TRANSLATE_NOOP("LineEditMenu", "Cut"), "Ctrl+X", SLOT(cut()));
    copyAct = make(&SorvelIcon::COPY, QT_TRANSLATE_NOOP("LineEditMenu", "Copy"), "Ctrl+C", SLOT(copy()));
    pasteAct = make(&SorvelIcon::PASTE, QT_TRANSLATE_NOOP("LineEditMenu", "Paste"), "Ctrl+V", SLOT(paste()));
    cancelAct = make(&SorvelIcon::CANCEL, QT_TRANSLATE_NOOP("LineEditMenu", "Cancel"), "Ctrl+Z", SLOT(undo()));
    selectAllAct = make(nullptr, QT_TRANSLATE_NOOP("LineEditMenu", "Select all"), "Ctrl+A", SLOT(selectAll()));
    // _createRows picks rows by position, so this order must stay: cut, copy, paste, cancel,
    // select all.
    action_list = {cutAct, copyAct, pasteAct, cancelAct, selectAllAct};
}

void EditMenu::exec(const QPoint &pos, bool ani, MenuAnimationType aniType)
{
    // With nothing to offer the menu stays hidden and sends no closedSignal; execTransientMenu
    // deletes it in that case.
    if (_createRows())
        RoundMenu::exec(pos, ani, aniType);
}

bool EditMenu::_createRows()
{
    // Takes out the rows of an earlier exec, which would otherwise appear twice.
    clear();
    createActions();

    const QMimeData *mime = QApplication::clipboard()->mimeData();
    const bool hasClipboardText = mime && mime->hasText();
    const bool hasText = !_parentText().isEmpty();
    // Read as a property because the line edit and the text editors all have it under this name.
    const bool readOnly = parentWidget() && parentWidget()->property("readOnly").toBool();

    QList<QAction *> rows;
    // With text but no selection, a clipboard text gives mid(2): paste, cancel, select all. With a
    // selection and no clipboard text, mid(0, 2) + mid(3) gives cut, copy, cancel, select all.
    // With neither, cancel and select all remain. A read-only editor gets at most copy and select
    // all.
    if (hasText) {
        const bool hasSelection = !_parentSelectedText().isEmpty();
        if (readOnly)
            rows = hasSelection ? QList<QAction *>{copyAct, selectAllAct} : QList<QAction *>{selectAllAct};
        else if (hasClipboardText)
            rows = hasSelection ? action_list : action_list.mid(2);
        else
            rows = hasSelection ? action_list.mid(0, 2) + action_list.mid(3) : action_list.mid(3);
    } else if (hasClipboardText && !readOnly) {
        // An empty, writable editor can only be pasted into.
        rows = {pasteAct};
    }

    if (rows.isEmpty())
        return false;
    if (rows.size() == 1)
        addAction(rows.first());
    else
        addActions(rows);
    return true;
}

// Takes the selection when the menu is created, because the field may lose it while the menu is
// open. The parent is dereferenced here and must not be null.
LineEditMenu::LineEditMenu(QLineEdit *parent)
    : EditMenu("LineEditMenu", QString(), parent)
    , selectionStart(parent->selectionStart())
    , selectionLength(parent->selectionLength())
{
}

void LineEditMenu::exec(const QPoint &pos, bool ani, MenuAnimationType aniType)
{
    EditMenu::exec(pos, ani, aniType);
}

QLineEdit *LineEditMenu::lineEdit() const
{
    return qobject_cast<QLineEdit *>(parentWidget());
}

QString LineEditMenu::_parentText() const
{
    return lineEdit() ? lineEdit()->text() : QString();
}

QString LineEditMenu::_parentSelectedText() const
{
    return lineEdit() ? lineEdit()->selectedText() : QString();
}

void LineEditMenu::_onItemClicked(QListWidgetItem *item)
{
    QLineEdit *edit = lineEdit();
    // QLineEdit reports -1 when nothing was selected, and then the field is left as it is.
    // Otherwise the selection has to be back before the base triggers cut, copy or paste.
    if (edit && selectionStart >= 0)
        edit->setSelection(selectionStart, selectionLength);
    RoundMenu::_onItemClicked(item);
}

namespace {

// Runs f on the editor as whichever of the two text editors it is; both offer
// the operations the menu needs under the same names.
template<class F>
void withTextEditor(QWidget *editor, F &&f)
{
    // For a null or other widget f does not run, and the callers' initial values stay: a null
    // cursor or an empty text.
    if (auto *edit = qobject_cast<QTextEdit *>(editor))
        f(edit);
    else if (auto *edit = qobject_cast<QPlainTextEdit *>(editor))
        f(edit);
}

} // namespace

// The text editors' menu reads the same texts under its own context; these
// marks keep them in the catalogues when those are updated from the sources.
[[maybe_unused]] const char *const kTextEditMenuTexts[] = {
    QT_TRANSLATE_NOOP("TextEditMenu", "Cut"),    QT_TRANSLATE_NOOP("TextEditMenu", "Copy"),
    QT_TRANSLATE_NOOP("TextEditMenu", "Paste"),  QT_TRANSLATE_NOOP("TextEditMenu", "Cancel"),
    QT_TRANSLATE_NOOP("TextEditMenu", "Select all"),
};

TextEditMenu::TextEditMenu(QTextEdit *parent)
    : TextEditMenu(parent, parent->textCursor())
{
}

TextEditMenu::TextEditMenu(QPlainTextEdit *parent)
    : TextEditMenu(parent, parent->textCursor())
{
}

// A cursor's selection start is the smaller position whichever way the user dragged: selecting
// from 12 back to 5 gives a start of 5 and a length of 7. Without a selection the start is the
// caret and the length 0.
TextEditMenu::TextEditMenu(QWidget *editor, const QTextCursor &cursor)
    : EditMenu("TextEditMenu", QString(), editor)
    , selectionStart(cursor.selectionStart())
    , selectionLength(cursor.selectionEnd() - cursor.selectionStart())
{
}

void TextEditMenu::exec(const QPoint &pos, bool ani, MenuAnimationType aniType)
{
    EditMenu::exec(pos, ani, aniType);
}

QTextCursor TextEditMenu::textCursor() const
{
    QTextCursor cursor;
    withTextEditor(parentWidget(), [&cursor](auto *edit) { cursor = edit->textCursor(); });
    return cursor;
}

void TextEditMenu::setTextCursor(const QTextCursor &cursor)
{
    withTextEditor(parentWidget(), [&cursor](auto *edit) { edit->setTextCursor(cursor); });
}

QString TextEditMenu::_parentText() const
{
    QString text;
    withTextEditor(parentWidget(), [&text](auto *edit) { text = edit->toPlainText(); });
    return text;
}

QString TextEditMenu::_parentSelectedText() const
{
    return textCursor().selectedText();
}

void TextEditMenu::_onItemClicked(QListWidgetItem *item)
{
    QTextCursor cursor = textCursor();
    if (selectionStart >= 0 && !cursor.isNull()) {
        // Positions, not character steps: right for bidirectional text and emoji.
        const int end = std::min(selectionStart + selectionLength, cursor.document()->characterCount() - 1);
        // The document counts one character more than it has typed text, so "hello" ends at
        // position 5. If 3 to 7 was selected and the text has since shrunk to "hello", the end
        // becomes 5 and the start stays 3.
        cursor.setPosition(std::min(selectionStart, end));
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        // textCursor() gives a copy, so the editor sees the selection only after it is set back.
        setTextCursor(cursor);
    }
    RoundMenu::_onItemClicked(item);
}

// ------------------------------------------------------------------ label menu

LabelContextMenu::LabelContextMenu(QLabel *parent)
    : RoundMenu(QString(), parent)
    , selectedText(parent->selectedText())
    , copyAct(new QAction(SorvelIcon::COPY.icon(), QCoreApplication::translate("LabelContextMenu", "Copy"), this))
    , selectAllAct(new QAction(QCoreApplication::translate("LabelContextMenu", "Select all"), this))
{
    copyAct->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    selectAllAct->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    connect(copyAct, &QAction::triggered, this, &LabelContextMenu::_onCopy);
    connect(selectAllAct, &QAction::triggered, this, &LabelContextMenu::_onSelectAll);
}

QLabel *LabelContextMenu::label() const
{
    return qobject_cast<QLabel *>(parentWidget());
}

void LabelContextMenu::_onCopy()
{
    // Copies the text taken when the menu was created, even if the label has lost its selection
    // since.
    QApplication::clipboard()->setText(selectedText);
}

void LabelContextMenu::_onSelectAll()
{
    if (QLabel *l = label())
        l->setSelection(0, l->text().length());
}

void LabelContextMenu::exec(const QPoint &pos, bool ani, MenuAnimationType aniType)
{
    // Copy is offered only while the label has a selection; select all is offered in both cases.
    if (label() && label()->hasSelectedText())
        addActions({copyAct, selectAllAct});
    else
        addAction(selectAllAct);
    RoundMenu::exec(pos, ani, aniType);
}

// ------------------------------------------------------------------ per-request menus

void lumetta::execTransientMenu(RoundMenu *menu, const QPoint &pos, bool ani, MenuAnimationType aniType)
{
    if (!menu)
        return;
    // Makes the menu delete itself once closed. The deletion is deferred because closedSignal is
    // sent from within the menu's own closeEvent, and the unique connection keeps a repeated call
    // from adding another.
    QObject::connect(menu, &RoundMenu::closedSignal, menu, &QObject::deleteLater, Qt::UniqueConnection);
    QPointer<RoundMenu> guard(menu);
    try {
        menu->exec(pos, ani, aniType);
    } catch (...) {
        if (guard)
            guard->deleteLater();
        throw;
    }
    // A menu that never became visible, such as an edit menu without rows, sends no closedSignal
    // and has to be deleted here.
    if (guard && !guard->isVisible())
        guard->deleteLater();
}

// Opens a menu at the place of a context menu request and takes over its deletion. The menu must
// therefore be on the heap and not be used after closing; a null menu does nothing.
void lumetta::execContextMenu(RoundMenu *menu, const QContextMenuEvent *e)
{
    QPoint at = e->globalPos();
    if (menu && e->reason() == QContextMenuEvent::Keyboard) {
        menu->setOpenedByKeyboard(true);
        // The focused editor may have been scrolled out of sight: it is
        // brought back and its menu opens beside it there, or not at all.
        if (QWidget *editor = menu->parentWidget()) {
            const QPoint was = editor->mapToGlobal(QPoint(0, 0));
            if (!bringIntoSight(editor)) {
                // execTransientMenu is not reached on this path, so the menu is deleted here.
                menu->deleteLater();
                return;
            }
            // Follows the editor as it scrolls back: if it moved from y = 900 to y = 600, the
            // opening position goes up by 300 too.
            at += editor->mapToGlobal(QPoint(0, 0)) - was;
        }
    } else if (menu) {
        menu->setOpenedByKeyboard(false);
    }
    execTransientMenu(menu, at);
}

// ------------------------------------------------------------------ native-shadow menu

DWMMenu::DWMMenu(const QString &title, QWidget *parent)
    : QMenu(title, parent)
    , windowEffect(std::make_unique<bezelle::MacWindowEffect>(this))
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::Popup | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_StyledBackground);
    // setStyle does not take ownership.
    auto *style = new CustomMenuStyle();
    style->setParent(this);
    setStyle(style);
    SorvelStyleSheet::MENU.apply(this);
}

// Defined here, where the included header gives the type that the unique_ptr has to delete.
DWMMenu::~DWMMenu() = default;

bool DWMMenu::event(QEvent *e)
{
    // The shadow belongs to the native window. When Qt creates that window or replaces it, the id
    // changes and the effect has to be applied to the new one.
    if (e->type() == QEvent::WinIdChange)
        windowEffect->addMenuShadowEffect(winId());
    return QMenu::event(e);
}
