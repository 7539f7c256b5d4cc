/*
 * Draws the rows of a vertical navigation and turns mouse and keyboard input on them into click
 * signals. A press merely marks a row; the release, by pointer or key, ends in _activate, which
 * emits clicked. A tree node wraps one such row and its child nodes in a vertical layout: the row
 * reports itemClicked, the node opens or closes itself and then emits its own clicked. Opening
 * animates the node's geometry, and the steps resize the nodes around it. The flyout menu shows
 * linked copies of a node's children and fits its size to them, while the badge manager keeps a
 * badge placed on its item.
 */
#include "toolkit/components/navigation/navigation_widget.h"

#include <QApplication>
#include <QCursor>
#include <QEasingCurve>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <type_traits>
#include <variant>

#include "toolkit/base/color.h"
#include "toolkit/base/config.h"
#include "toolkit/common/font.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/components/layout/tab_order.h"

using namespace lumetta;

namespace {

// Used for all three colour channels, with the alpha supplied by the caller: a faint white on the
// dark theme, a faint black on the light one.
int greyLevel()
{
    return isDarkTheme() ? 255 : 0;
}

// Space counts only without modifiers, so that shortcuts such as Ctrl+Space pass through.
bool isPressKey(const QKeyEvent *e)
{
    return isEnterKey(e) || (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier);
}

} // namespace

// ---------------------------------------------------------------- NavigationWidget

NavigationWidget::NavigationWidget(bool isSelectable, QWidget *parent)
    : QWidget(parent), isSelectable(isSelectable)
{
    // Here, not in a static initialiser, which the static library would drop:
    // no badge can be pinned to an item before the first item exists.
    static const bool badgeManagerRegistered = [] {
        InfoBadgeManager::register_<NavigationItemInfoBadgeManager>(InfoBadgePosition::NAVIGATION_ITEM);
        return true;
    }();
    Q_UNUSED(badgeManagerRegistered);
    setFixedSize(kNavigationCompactWidth, kNavigationItemHeight);
    // Tab reaches every item; a click leaves the focus where it was, unless
    // it was on another item (see mousePressEvent).
    setFocusPolicy(Qt::TabFocus);
    // Asked at paint time, so that a subclass's shape is the one used.
    FocusMark::install(this, [](const QWidget *w) { return static_cast<const NavigationWidget *>(w)->_focusShape(); });
}

// The same rectangle and radius as the background fill, so the ring follows its outline.
FocusShape NavigationWidget::_focusShape() const
{
    return {QRectF(rect()), kNavigationFillRadius};
}

void NavigationWidget::enterEvent(QEnterEvent *)
{
    isEnter = true;
    update();
}

// Ends the pressed look together with the hover, so neither outlives the pointer's stay.
void NavigationWidget::leaveEvent(QEvent *)
{
    isEnter = false;
    isPressed = false;
    update();
}

void NavigationWidget::mousePressEvent(QMouseEvent *e)
{
    QWidget::mousePressEvent(e);
    // The keyboard's place among the items follows the click, unmarked: the
    // ring would stay on the item left behind. From a page's field a click
    // leaves the focus where it is.
    const auto *focused = qobject_cast<const NavigationWidget *>(QApplication::focusWidget());
    // The focus policy test matters for tree nodes: the base handler lets a press travel on from
    // the row to the node around it, and that node, being NoFocus, must not take the focus the row
    // has just received.
    if (focused && focused != this && focused->window() == window() && (focusPolicy() & Qt::TabFocus))
        setFocus(Qt::MouseFocusReason);
    isPressed = true;
    update();
}

// Every release clicks, whatever the button and wherever the pointer is now.
void NavigationWidget::mouseReleaseEvent(QMouseEvent *e)
{
    QWidget::mouseReleaseEvent(e);
    isPressed = false;
    update();
    // Comes last because a receiver of the signals may delete this item; nothing here touches it
    // afterwards.
    _activate(_isArrowAt(e->position()));
}

// Only marks the row and remembers the key; the click waits for the release, as with the mouse.
// Repeats of a held key are accepted but change nothing, and other keys go to the base class.
void NavigationWidget::keyPressEvent(QKeyEvent *e)
{
    if (!isPressKey(e)) {
        QWidget::keyPressEvent(e);
        return;
    }
    if (!e->isAutoRepeat()) {
        m_pressKey = e->key();
        isPressed = true;
        update();
    }
    e->accept();
}

void NavigationWidget::keyReleaseEvent(QKeyEvent *e)
{
    // Only the key pressed last completes the click, and 0 means that none is pending. With Space
    // held and Enter pressed after it, m_pressKey is Enter: releasing Space goes to the base
    // class, releasing Enter clicks once.
    if (m_pressKey == 0 || e->key() != m_pressKey || e->isAutoRepeat()) {
        QWidget::keyReleaseEvent(e);
        return;
    }
    m_pressKey = 0;
    isPressed = false;
    update();
    e->accept();
    // The state is reset before this, as a receiver may delete the item. A key has no position, so
    // it never counts as a hit on the arrow.
    _activate(false);
}

void NavigationWidget::focusOutEvent(QFocusEvent *e)
{
    // A key held while the focus went elsewhere presses nothing.
    if (m_pressKey != 0) {
        m_pressKey = 0;
        isPressed = false;
        update();
    }
    QWidget::focusOutEvent(e);
}

// The arrow flag has no meaning for a plain row; the tree row's version passes it on in
// itemClicked.
void NavigationWidget::_activate(bool)
{
    emit clicked(true);
}

// Emits the signal directly instead of going through _activate, so a tree row clicked this way
// sends no itemClicked.
void NavigationWidget::click()
{
    emit clicked(true);
}

void NavigationWidget::setCompacted(bool isCompacted)
{
    // An unchanged state returns before the resize, so a width set from outside, as the flyout
    // menu does, is not overwritten.
    if (isCompacted == this->isCompacted)
        return;
    this->isCompacted = isCompacted;
    if (isCompacted)
        setFixedSize(kNavigationCompactWidth, kNavigationItemHeight);
    else
        setFixedSize(EXPAND_WIDTH, kNavigationItemHeight);
    update();
}

void NavigationWidget::setSelected(bool isSelected)
{
    // An item that cannot be selected keeps its state and sends no signal. For the others
    // selectedChanged goes out even when the value is the same as before.
    if (!isSelectable)
        return;
    this->isSelected = isSelected;
    update();
    emit selectedChanged(isSelected);
}

// Chosen at each call, so after a theme change a repaint is enough to get the right colour.
QColor NavigationWidget::textColor() const
{
    return isDarkTheme() ? darkTextColor : lightTextColor;
}

void NavigationWidget::setLightTextColor(const QColor &color)
{
    lightTextColor = QColor(color);
    update();
}

void NavigationWidget::setDarkTextColor(const QColor &color)
{
    darkTextColor = QColor(color);
    update();
}

void NavigationWidget::setTextColor(const QColor &light, const QColor &dark)
{
    setLightTextColor(light);
    setDarkTextColor(dark);
}

// ---------------------------------------------------------------- NavigationPushButton

NavigationPushButton::NavigationPushButton(const IconValue &icon, const QString &text, bool isSelectable,
                                           QWidget *parent)
    : NavigationWidget(isSelectable, parent), _icon(icon), _text(text)
{
    lumetta::setFont(this);
}

QString NavigationPushButton::text() const
{
    return _text;
}

void NavigationPushButton::setText(const QString &text)
{
    _text = text;
    update();
}

QIcon NavigationPushButton::icon() const
{
    return toQIcon(_icon).qicon();
}

void NavigationPushButton::setIcon(const IconValue &icon)
{
    _icon = icon;
    update();
}

// Space kept free at the row's sides. The tree row overrides it for its indent and its arrow, and
// the painting below takes both into account.
QMargins NavigationPushButton::_margins() const
{
    return QMargins(0, 0, 0, 0);
}

bool NavigationPushButton::_canDrawIndicator() const
{
    return isSelected;
}

// Paints from back to front: the fill, the selection indicator, the icon and, unless compacted,
// the text.
void NavigationPushButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);

    if (isPressed)
        painter.setOpacity(kNavigationPressedOpacity);
    // setOpacity replaces the earlier value rather than multiplying it, so for a row both pressed
    // and disabled the disabled opacity wins.
    if (!isEnabled())
        painter.setOpacity(kNavigationDisabledOpacity);

    const int c = greyLevel();
    const QMargins margins = _margins();
    const int pl = margins.left();
    const int pr = margins.right();
    // In screen coordinates, to be compared with QCursor::pos() below.
    const QRect globalRect(mapToGlobal(QPoint()), size());

    if (_canDrawIndicator()) {
        painter.setBrush(QColor(c, c, c, isEnter ? kNavigationSelectedHoverAlpha : kNavigationFillAlpha));
        painter.drawRoundedRect(rect(), kNavigationFillRadius, kNavigationFillRadius);
        painter.setBrush(themeColor());
        painter.drawRoundedRect(QRectF(pl, kNavigationIndicatorTop, kNavigationIndicatorWidth, kNavigationIndicatorHeight),
                                kNavigationIndicatorRadius, kNavigationIndicatorRadius);
    } else if (isEnter && isEnabled() && globalRect.contains(QCursor::pos())) {
        // isEnter can be stale (the leave event went elsewhere): trust the cursor.
        painter.setBrush(QColor(c, c, c, kNavigationFillAlpha));
        painter.drawRoundedRect(rect(), kNavigationFillRadius, kNavigationFillRadius);
    }

    drawIcon(_icon, &painter, QRectF(pl + kNavigationIconLeft, kNavigationIconTop, kNavigationIconSize, kNavigationIconSize));

    if (isCompacted)
        return;

    painter.setFont(font());
    painter.setPen(textColor());
    // A row without an icon starts its text further over, in a place of its own. Since left
    // already contains the left margin, the width below subtracts only the right one.
    const int left = icon().isNull() ? pl + kNavigationTextLeftWithoutIcon : pl + kNavigationTextLeft;
    painter.drawText(QRectF(left, 0, width() - kNavigationTextRightGap - left - pr, height()), Qt::AlignVCenter,
                     text());
}

// ---------------------------------------------------------------- NavigationToolButton

NavigationToolButton::NavigationToolButton(const IconValue &icon, QWidget *parent)
    : NavigationPushButton(icon, QString(), false, parent)
{
}

// Takes the strip's size whatever the state asked for. The base class is not called, so
// isCompacted stays as it was.
void NavigationToolButton::setCompacted(bool)
{
    setFixedSize(kNavigationCompactWidth, kNavigationItemHeight);
}

// ---------------------------------------------------------------- NavigationSeparator

NavigationSeparator::NavigationSeparator(QWidget *parent) : NavigationWidget(false, parent)
{
    setFocusPolicy(Qt::NoFocus);
    // The base constructor has given this widget the size of an ordinary row; this call replaces
    // it with the separator's.
    setCompacted(true);
}

void NavigationSeparator::setCompacted(bool isCompacted)
{
    // There is no early return for an unchanged state, since the constructor relies on this call
    // to set the size.
    if (isCompacted)
        setFixedSize(kNavigationSeparatorCompactWidth, kNavigationSeparatorHeight);
    else
        setFixedSize(EXPAND_WIDTH + kNavigationSeparatorExtraWidth, kNavigationSeparatorHeight);
    update();
}

void NavigationSeparator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int c = greyLevel();
    QPen pen(QColor(c, c, c, kNavigationSeparatorAlpha));
    // A cosmetic pen stays one device pixel wide under any scaling.
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.drawLine(0, 1, width(), 1);
}

// ---------------------------------------------------------------- NavigationTreeItem

NavigationTreeItem::NavigationTreeItem(const IconValue &icon, const QString &text, bool isSelectable, QWidget *parent)
    : NavigationPushButton(icon, text, isSelectable, parent), rotateAni(new QPropertyAnimation(this, "arrowAngle", this))
{
}

// The row's parent is its node. The result is null for a row placed in some other widget, and the
// callers here check for that.
NavigationTreeWidget *NavigationTreeItem::node() const
{
    return qobject_cast<NavigationTreeWidget *>(parentWidget());
}

void NavigationTreeItem::setExpanded(bool isExpanded)
{
    // No start value is set, so the animation starts from the current angle: a row closed halfway
    // through its opening turns back from where the arrow stands.
    rotateAni->stop();
    rotateAni->setEndValue(isExpanded ? qreal(180) : qreal(0));
    rotateAni->setDuration(kNavigationArrowDuration);
    rotateAni->start();
}

void NavigationTreeItem::setArrowAngle(qreal angle)
{
    _arrowAngle = angle;
    update();
}

QMargins NavigationTreeItem::_margins() const
{
    const NavigationTreeWidget *n = node();
    if (!n)
        return QMargins();
    // The indent grows with the depth: a leaf at depth 2 gets two indent widths on the left and
    // nothing on the right, while a node with children also keeps room for its arrow.
    return QMargins(n->nodeDepth * kNavigationIndentWidth, 0, n->isLeaf() ? 0 : kNavigationArrowMargin, 0);
}

bool NavigationTreeItem::_canDrawIndicator() const
{
    const NavigationTreeWidget *n = node();
    if (!n)
        return isSelected;
    // A selected node marks itself, and an unselected leaf has no descendants to speak for, so
    // both are settled by the node's own flag.
    if (n->isLeaf() || n->isSelected)
        return n->isSelected;
    for (const NavigationTreeWidget *child : n->treeChildren) {
        // A hidden child that would draw the indicator hands it up to its parent. Take A
        // containing B containing C, with C selected: if A is closed, C passes it to B and B to A;
        // if A is open and B closed, B draws it and A does not, because B is visible.
        if (child->itemWidget->_canDrawIndicator() && !child->isVisible())
            return true;
    }
    return false;
}

// A leaf has no arrow, so a click in that box counts as one on the row.
bool NavigationTreeItem::_isArrowAt(const QPointF &pos) const
{
    // A QRectF: the box's right and bottom borders belong to it.
    const QRectF arrow(width() - kNavigationArrowBoxRight, kNavigationArrowBoxTop, kNavigationArrowBoxSize,
                       kNavigationArrowBoxSize);
    const NavigationTreeWidget *n = node();
    return arrow.contains(pos) && n && !n->isLeaf();
}

// Sends the plain clicked first, then itemClicked with the arrow flag, which is the signal the
// surrounding node acts on.
void NavigationTreeItem::_activate(bool onArrow)
{
    // A clicked() receiver may delete the item.
    QPointer<NavigationTreeItem> guard(this);
    NavigationPushButton::_activate(onArrow);
    if (!guard)
        return;
    emit itemClicked(true, onArrow);
    if (guard)
        update();
}

void NavigationTreeItem::paintEvent(QPaintEvent *e)
{
    NavigationPushButton::paintEvent(e);
    const NavigationTreeWidget *n = node();
    if (isCompacted || !n || n->isLeaf())
        return;

    // A second painter starts with default settings, so the opacity has to be chosen again for the
    // arrow to match the row.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (isPressed)
        painter.setOpacity(kNavigationPressedOpacity);
    if (!isEnabled())
        painter.setOpacity(kNavigationDisabledOpacity);
    // Moves the origin to the arrow's centre before rotating, because rotation turns about the
    // origin; the icon's box therefore begins at -5, -5.
    painter.translate(width() - kNavigationArrowCentreRight, kNavigationArrowCentreY);
    painter.rotate(_arrowAngle);
    SorvelIcon::ARROW_DOWN.render(&painter, QRectF(-5, -5, kNavigationArrowSize, kNavigationArrowSize));
}

// ---------------------------------------------------------------- NavigationTreeWidget

NavigationTreeWidget::NavigationTreeWidget(const IconValue &icon, const QString &text, bool isSelectable,
                                           QWidget *parent)
    : NavigationTreeWidgetBase(isSelectable, parent), _icon(icon)
{
    // The row takes the keyboard, not the node around it and its children.
    setFocusPolicy(Qt::NoFocus);
    itemWidget = new NavigationTreeItem(icon, text, isSelectable, this);
    vBoxLayout = new QVBoxLayout(this);
    expandAni = new QPropertyAnimation(this, "geometry", this);

    vBoxLayout->setSpacing(kNavigationTreeSpacing);
    vBoxLayout->setContentsMargins(0, 0, 0, 0);
    vBoxLayout->addWidget(itemWidget, 0, Qt::AlignTop);
    // itemClicked rather than clicked, because _onClicked has to know whether the arrow was hit.
    connect(itemWidget, &NavigationTreeItem::itemClicked, this, &NavigationTreeWidget::_onClicked);
    setAttribute(Qt::WA_TranslucentBackground);
    // A fixed size would hold the widget back from the animated geometry, so it is moved along
    // with each step.
    connect(expandAni, &QPropertyAnimation::valueChanged, this,
            [this](const QVariant &value) { setFixedSize(value.toRect().size()); });
    // Goes out at each step of the animation, not once at its end, so a listener can follow the
    // changing height.
    connect(expandAni, &QPropertyAnimation::valueChanged, this, &NavigationTreeWidget::expanded);
    // The container's layout takes the node's final size once the animation ends.
    if (parent && parent->layout()) {
        // Only a layout the parent has at construction is connected. As the receiver's context, it
        // also ends the connection when it is destroyed.
        QLayout *layout = parent->layout();
        connect(expandAni, &QPropertyAnimation::finished, layout, [layout] { layout->invalidate(); });
    }
}

void NavigationTreeWidget::addChild(NavigationWidget *child)
{
    insertChild(-1, child);
}

void NavigationTreeWidget::insertChild(int index, NavigationWidget *child)
{
    auto *node = qobject_cast<NavigationTreeWidget *>(child);
    if (!node) {
        qWarning("NavigationTreeWidget::insertChild: only tree nodes can be children");
        return;
    }
    // A child inserted again is left in its place; going on would connect its animation a second
    // time.
    if (treeChildren.contains(node))
        return;

    node->treeParent = this;
    node->nodeDepth = nodeDepth + 1;
    // A child added to a closed node stays hidden until setExpanded shows it.
    node->setVisible(isExpanded);

    // While a child animates, this node and every ancestor follow each step.
    connect(node->expandAni, &QPropertyAnimation::valueChanged, this, [this] { setFixedSize(sizeHint()); });
    connect(node->expandAni, &QPropertyAnimation::valueChanged, this, &NavigationTreeWidget::expanded);
    for (NavigationTreeWidget *ancestor = treeParent; ancestor; ancestor = ancestor->treeParent)
        connect(node->expandAni, &QPropertyAnimation::valueChanged, ancestor,
                [ancestor] { ancestor->setFixedSize(ancestor->sizeHint()); });

    // An index outside the range appends: with three children, both -1 and 5 become 3.
    if (index < 0 || index > treeChildren.size())
        index = treeChildren.size();
    treeChildren.insert(index, node);
    // The node's own row holds slot 0 of the layout, so child 0 stands at 1.
    vBoxLayout->insertWidget(index + 1, node, 0, Qt::AlignTop);
    // A widget re-parented goes to the end of the focus chain: Tab goes down
    // the whole tree's rows as they stand instead.
    NavigationTreeWidget *top = this;
    // Climbs to the root, since the tab order is laid anew for the whole tree and not just for
    // this branch.
    while (top->treeParent)
        top = top->treeParent;
    lumetta::setTabOrderAsLaidOut(top);
}

bool NavigationTreeWidget::removeChild(NavigationWidget *child)
{
    auto *node = qobject_cast<NavigationTreeWidget *>(child);
    if (!node || !treeChildren.contains(node)) {
        qWarning("NavigationTreeWidget::removeChild: the widget is not a child of this node");
        return false;
    }
    // The child leaves the list and the layout but is not deleted, and this node remains its
    // parent widget; what becomes of it is up to the caller.
    treeChildren.removeOne(node);
    vBoxLayout->removeWidget(node);
    return true;
}

QList<NavigationWidget *> NavigationTreeWidget::childItems() const
{
    return QList<NavigationWidget *>(treeChildren.cbegin(), treeChildren.cend());
}

void NavigationTreeWidget::setExpanded(bool isExpanded, bool ani)
{
    // A repeated call with the same state does not restart the animation.
    if (isExpanded == this->isExpanded)
        return;
    this->isExpanded = isExpanded;
    itemWidget->setExpanded(isExpanded);

    // Must come before the size hint is read below: the layout leaves hidden widgets out, so
    // showing two leaf children raises the hint from one row to three rows and two spacings.
    for (NavigationTreeWidget *child : std::as_const(treeChildren)) {
        child->setVisible(isExpanded);
        child->setFixedSize(child->sizeHint());
    }

    if (ani) {
        expandAni->stop();
        // Starts from the geometry of the moment, so a node reversed in mid-animation goes on from
        // its current height without a jump.
        expandAni->setStartValue(geometry());
        expandAni->setEndValue(QRect(pos(), sizeHint()));
        expandAni->setDuration(kNavigationExpandDuration);
        expandAni->setEasingCurve(QEasingCurve::OutQuad);
        expandAni->start();
    } else {
        // Takes the final size at once. The expanded signal comes from the animation's steps and
        // is not sent on this path.
        setFixedSize(sizeHint());
    }
}

// The row holds the text and the text colours; the node forwards to it, so callers deal with the
// node alone.
QString NavigationTreeWidget::text() const
{
    return itemWidget->text();
}

QIcon NavigationTreeWidget::icon() const
{
    return itemWidget->icon();
}

void NavigationTreeWidget::setText(const QString &text)
{
    itemWidget->setText(text);
}

void NavigationTreeWidget::setIcon(const IconValue &icon)
{
    itemWidget->setIcon(icon);
}

QColor NavigationTreeWidget::textColor() const
{
    return itemWidget->textColor();
}

void NavigationTreeWidget::setLightTextColor(const QColor &color)
{
    itemWidget->setLightTextColor(color);
}

void NavigationTreeWidget::setDarkTextColor(const QColor &color)
{
    itemWidget->setDarkTextColor(color);
}

void NavigationTreeWidget::setTextColor(const QColor &light, const QColor &dark)
{
    itemWidget->setTextColor(light, dark);
}

void NavigationTreeWidget::setFont(const QFont &font)
{
    QWidget::setFont(font);
    itemWidget->setFont(font);
}

// Both flags are needed: the node's decides how a click is handled and sends the selectedChanged
// that copies follow, the row's is its own state as a button.
void NavigationTreeWidget::setSelected(bool isSelected)
{
    NavigationTreeWidgetBase::setSelected(isSelected);
    itemWidget->setSelected(isSelected);
}

// The node's flag steers its click handling, the row's its painting. A change gives the node the
// height of a single row, whatever children it has.
void NavigationTreeWidget::setCompacted(bool isCompacted)
{
    NavigationTreeWidgetBase::setCompacted(isCompacted);
    itemWidget->setCompacted(isCompacted);
}

// Deliberately empty: the row lets its release travel on to this node, and the base handler would
// then emit clicked a second time beside the one from _onClicked.
void NavigationTreeWidget::mouseReleaseEvent(QMouseEvent *) {}

void NavigationTreeWidget::_onClicked(bool triggerByUser, bool clickArrow)
{
    QPointer<NavigationTreeWidget> guard(this);
    if (!isCompacted) {
        // The first click on an unselected, selectable node only opens it, never closes it; once
        // it is selected, a click toggles, as the arrow does at any time. This has to run before
        // clicked goes out, because a receiver may select the node and so change the outcome.
        if (isSelectable && !isSelected && !clickArrow)
            setExpanded(true, true);
        else
            setExpanded(!isExpanded, true);
    }
    // A click on the arrow only opens or closes the node. While compacted no arrow is painted, so
    // a click in its place counts as one on the row.
    if (guard && (!clickArrow || isCompacted))
        emit clicked(triggerByUser);
}

// Copies the whole branch. Each copy stays tied to its original: a click on the copy is emitted by
// the original, and a selection change of the original reaches the copy. Whether a node is open is
// not carried over.
NavigationTreeWidget *NavigationTreeWidget::clone()
{
    auto *root = new NavigationTreeWidget(_icon, text(), isSelectable, parentWidget());
    root->setSelected(isSelected);
    root->setFixedSize(size());
    // Set before the children are added, because insertChild derives a child's depth from its
    // parent's.
    root->nodeDepth = nodeDepth;
    connect(root, &NavigationWidget::clicked, this, &NavigationWidget::clicked);
    connect(this, &NavigationWidget::selectedChanged, root, &NavigationTreeWidget::setSelected);
    for (NavigationTreeWidget *child : std::as_const(treeChildren))
        root->addChild(child->clone());
    return root;
}

// The width at which the row shows its text uncut, measured in the row's own font, with the indent
// and the arrow's space included.
int NavigationTreeWidget::suitableWidth() const
{
    const QMargins m = itemWidget->_margins();
    const int left = (icon().isNull() ? kNavigationSuitableLeftWithoutIcon : kNavigationSuitableLeft) + m.left();
    const int tw = itemWidget->fontMetrics().boundingRect(text()).width();
    return left + tw + m.right();
}

// ---------------------------------------------------------------- NavigationAvatarWidget

namespace {

// Nothing at all, an empty path and a null image object each count as no picture.
bool isNoPicture(const FlyoutImage &image)
{
    return std::visit(
        [](const auto &value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return true;
            else if constexpr (std::is_same_v<T, QString>)
                return value.isEmpty();
            else
                return value.isNull();
        },
        image.value());
}

} // namespace

NavigationAvatarWidget::NavigationAvatarWidget(const QString &name, const FlyoutImage &avatar, QWidget *parent)
    : NavigationWidget(false, parent), name(name)
{
    this->avatar = new AvatarWidget(this);
    this->avatar->setRadius(kNavigationAvatarRadius);
    this->avatar->setText(name);
    this->avatar->move(kNavigationAvatarPos);
    lumetta::setFont(this);
    // With no picture given, the label is left with the name set as its text above.
    if (!isNoPicture(avatar))
        setAvatar(avatar);
}

void NavigationAvatarWidget::setName(const QString &name)
{
    this->name = name;
    avatar->setText(name);
    update();
}

void NavigationAvatarWidget::setAvatar(const FlyoutImage &image)
{
    image.applyTo(avatar);
    // setImage sized the label to the picture: back to the small circle.
    avatar->setRadius(kNavigationAvatarRadius);
    update();
}

// Paints just the hover fill and the name; the avatar is a child widget and draws itself.
void NavigationAvatarWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (isPressed)
        painter.setOpacity(kNavigationPressedOpacity);
    if (isEnter) {
        const int c = greyLevel();
        painter.setBrush(QColor(c, c, c, kNavigationFillAlpha));
        painter.drawRoundedRect(rect(), kNavigationFillRadius, kNavigationFillRadius);
    }
    if (isCompacted)
        return;
    painter.setPen(textColor());
    painter.setFont(font());
    painter.drawText(kNavigationAvatarTextRect, Qt::AlignVCenter, name);
}

// ---------------------------------------------------------------- badges on items

bool NavigationItemInfoBadgeManager::eventFilter(QObject *obj, QEvent *e)
{
    // Brings the badge back when its item is shown again; the base class then still handles the
    // event.
    if (obj == target() && e->type() == QEvent::Show && badge())
        badge()->show();
    return InfoBadgeManager::eventFilter(obj, e);
}

QPoint NavigationItemInfoBadgeManager::position() const
{
    QWidget *t = target();
    InfoBadge *b = badge();
    if (!t || !b)
        return QPoint();
    // Asking for the position also matches the badge's visibility to its item's.
    b->setVisible(t->isVisible());

    const QRect g = t->geometry();
    const auto *item = qobject_cast<const NavigationWidget *>(t);
    // Near the top right corner, in the coordinates of the item's parent. For an item 40 wide at
    // (4, 0) and a badge 16 wide, topRight is (43, 0) and the result (25, 2).
    if (item && item->isCompacted)
        return g.topRight() - QPoint(b->width() + 2, -2);
    if (const auto *node = qobject_cast<const NavigationTreeWidget *>(t)) {
        const int dx = node->isLeaf() ? kNavigationBadgeRightGap : kNavigationBadgeArrowGap;
        // Centred on the node's own row rather than on its geometry, which grows downwards as the
        // node opens. A node with children uses a different gap on account of its arrow.
        return QPoint(g.right() - b->width() - dx, g.y() + kNavigationItemHeight / 2 - b->height() / 2);
    }
    return QPoint(g.right() - b->width() - kNavigationBadgeRightGap, g.center().y() - b->height() / 2);
}

// ---------------------------------------------------------------- NavigationFlyoutMenu

NavigationFlyoutMenu::NavigationFlyoutMenu(NavigationTreeWidget *tree, QWidget *parent)
    : ScrollArea(parent), view(new QWidget(this)), treeWidget(tree), vBoxLayout(new QVBoxLayout(view))
{
    setWidget(view);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("ScrollArea{border:none;background:transparent}"));
    view->setStyleSheet(QStringLiteral("QWidget{border:none;background:transparent}"));

    vBoxLayout->setSpacing(kNavigationFlyoutSpacing);
    vBoxLayout->setContentsMargins(kNavigationFlyoutMargins);

    for (NavigationTreeWidget *child : std::as_const(tree->treeChildren)) {
        NavigationTreeWidget *copy = child->clone();
        // Follows each step of a copy's animation, so the menu grows and shrinks along with it.
        connect(copy, &NavigationTreeWidget::expanded, this, [this] { _adjustViewSize(); });
        treeChildren.append(copy);
        vBoxLayout->addWidget(copy);
    }
    _initNode(treeChildren);
    // Sets the first size without emitting expanded.
    _adjustViewSize(false);
}

void NavigationFlyoutMenu::_initNode(const QList<NavigationTreeWidget *> &children)
{
    for (NavigationTreeWidget *c : children) {
        // The node whose menu this is does not appear in it, so its descendants move up one level:
        // depth 1 becomes 0 and loses its indent, depth 2 becomes 1.
        c->nodeDepth -= 1;
        c->setCompacted(false);
        if (c->isLeaf()) {
            // The window is looked up at this moment, so a leaf closes the flyout on a click only
            // if the menu already stands inside one when it is built.
            if (auto *flyout = qobject_cast<Flyout *>(window()))
                connect(c, &NavigationWidget::clicked, flyout, &Flyout::fadeOut);
        }
        _initNode(c->treeChildren);
    }
}

// The widget that owns the menu's top-level window, whose size limits the menu; null when that
// window has no parent.
QWidget *NavigationFlyoutMenu::boundingWindow() const
{
    return window() ? window()->parentWidget() : nullptr;
}

// Goes through the copies level by level. A hidden child is left out together with everything
// below it.
QList<NavigationTreeWidget *> NavigationFlyoutMenu::visibleTreeNodes() const
{
    QList<NavigationTreeWidget *> nodes;
    QList<NavigationTreeWidget *> queue = treeChildren;
    while (!queue.isEmpty()) {
        NavigationTreeWidget *node = queue.takeFirst();
        nodes.append(node);
        for (NavigationTreeWidget *child : std::as_const(node->treeChildren))
            if (!child->isHidden())
                queue.append(child);
    }
    return nodes;
}

int NavigationFlyoutMenu::_suitableWidth() const
{
    // Finds the widest row, then caps it at half the bounding widget's width less a margin: for
    // one 1000 wide, at 500 minus that margin.
    int w = 0;
    for (const NavigationTreeWidget *node : visibleTreeNodes())
        if (!node->isHidden())
            w = std::max(w, node->suitableWidth() + kNavigationFlyoutExtraWidth);
    // A window without parent gives no bound.
    if (const QWidget *bound = boundingWindow())
        w = std::min(bound->width() / 2 - kNavigationFlyoutWidthMargin, w);
    // This extra is the view's share around the rows; _adjustViewSize takes it off again to get
    // the width of a row.
    return w + kNavigationFlyoutExtraWidth;
}

void NavigationFlyoutMenu::_adjustViewSize(bool emit_)
{
    const int w = _suitableWidth();
    for (NavigationTreeWidget *node : visibleTreeNodes()) {
        // Node and row each have a fixed width of their own, so both must be set for the row to
        // fill the node.
        node->setFixedWidth(w - kNavigationFlyoutExtraWidth);
        node->itemWidget->setFixedWidth(w - kNavigationFlyoutExtraWidth);
    }
    // The view takes the full height of its contents, while the menu's own height is capped below;
    // the difference is what can be scrolled.
    view->setFixedSize(w, view->sizeHint().height());
    int h = view->height();
    if (const QWidget *bound = boundingWindow())
        h = std::min(bound->height() - kNavigationFlyoutHeightMargin, h);
    setFixedSize(w, h);
    if (emit_)
        emit expanded();
}
