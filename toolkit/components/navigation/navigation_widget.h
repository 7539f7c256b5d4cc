#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include "toolkit/base/icon.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/components/widgets/flyout.h"
#include "toolkit/components/widgets/info_badge.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/components/widgets/scroll_area.h"

class QEnterEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class NavigationTreeWidget;

namespace lumetta {

// Sizes of a navigation item: compacted width and the one height of every row.
constexpr int kNavigationCompactWidth = 40;
constexpr int kNavigationItemHeight = 36;
// Hover and selection fills: grey 0 (light) or 255 (dark) at these alphas.
constexpr int kNavigationFillAlpha = 10;
constexpr int kNavigationSelectedHoverAlpha = 6;
constexpr qreal kNavigationFillRadius = 5;
constexpr qreal kNavigationPressedOpacity = 0.7;
constexpr qreal kNavigationDisabledOpacity = 0.4;
// The accent bar left of a selected entry (x is the left margin).
constexpr qreal kNavigationIndicatorTop = 10;
constexpr qreal kNavigationIndicatorWidth = 3;
constexpr qreal kNavigationIndicatorHeight = 16;
constexpr qreal kNavigationIndicatorRadius = 1.5;
// The 16 x 16 icon, 11.5 px right of the left margin; the text after it.
constexpr qreal kNavigationIconLeft = 11.5;
constexpr qreal kNavigationIconTop = 10;
constexpr qreal kNavigationIconSize = 16;
constexpr int kNavigationTextLeft = 44;
constexpr int kNavigationTextLeftWithoutIcon = 16;
constexpr int kNavigationTextRightGap = 13;
// The separator: compacted 48 x 3, expanded EXPAND_WIDTH + 10 wide.
constexpr int kNavigationSeparatorCompactWidth = 48;
constexpr int kNavigationSeparatorHeight = 3;
constexpr int kNavigationSeparatorExtraWidth = 10;
constexpr int kNavigationSeparatorAlpha = 15;
// Tree rows: 28 px of indent a level; the arrow turns in its 20 x 20 box,
// whose left edge is 30 px and centre 20 px from the row's right end.
constexpr int kNavigationIndentWidth = 28;
constexpr int kNavigationArrowMargin = 20;
constexpr int kNavigationArrowDuration = 150;
constexpr int kNavigationArrowBoxRight = 30;
constexpr int kNavigationArrowBoxTop = 8;
constexpr int kNavigationArrowBoxSize = 20;
constexpr int kNavigationArrowCentreRight = 20;
constexpr int kNavigationArrowCentreY = 18;
constexpr qreal kNavigationArrowSize = 9.6;
constexpr int kNavigationTreeSpacing = 4;
constexpr int kNavigationExpandDuration = 120;
// What a row needs beside its text, with and without an icon.
constexpr int kNavigationSuitableLeft = 57;
constexpr int kNavigationSuitableLeftWithoutIcon = 29;
// The avatar item's 24 px circle and its name.
constexpr int kNavigationAvatarRadius = 12;
constexpr QPoint kNavigationAvatarPos{8, 6};
constexpr QRect kNavigationAvatarTextRect{44, 0, 255, 36};
// Badges on expanded items: gap to the right end, wider left of an arrow.
constexpr int kNavigationBadgeRightGap = 10;
constexpr int kNavigationBadgeArrowGap = 35;
// The flyout menu of a collapsed node.
constexpr int kNavigationFlyoutSpacing = 5;
constexpr QMargins kNavigationFlyoutMargins{5, 8, 5, 8};
constexpr int kNavigationFlyoutExtraWidth = 10;
constexpr int kNavigationFlyoutWidthMargin = 25;
constexpr int kNavigationFlyoutHeightMargin = 48;

} // namespace lumetta

// What every item of a vertical navigation shares: compacted or expanded form
// at a fixed size, hover, press and selection flags, its place in a tree and
// one text colour per theme. It paints nothing; subclasses paint from the flags.
class NavigationWidget : public QWidget
{
    Q_OBJECT
public:
    // The width of an expanded item, one value for every item of the process;
    // the navigation panel rewrites it. Read when an item switches to expanded.
    static inline int EXPAND_WIDTH = 312;

    explicit NavigationWidget(bool isSelectable, QWidget *parent = nullptr);

    bool isCompacted = true;
    bool isSelected = false;
    bool isPressed = false;
    bool isEnter = false;
    bool isSelectable;
    // The parent node when the item is part of a navigation tree (set by the node).
    NavigationTreeWidget *treeParent = nullptr;
    int nodeDepth = 0;
    QColor lightTextColor{0, 0, 0};
    QColor darkTextColor{255, 255, 255};

    // Emits clicked(true); changes no state.
    void click();

    virtual void setCompacted(bool isCompacted);
    // Stores and signals every call on a selectable item, also an unchanged value.
    virtual void setSelected(bool isSelected);
    // The colour for the theme in force at this call.
    virtual QColor textColor() const;
    virtual void setLightTextColor(const QColor &color);
    virtual void setDarkTextColor(const QColor &color);
    virtual void setTextColor(const QColor &light, const QColor &dark);

signals:
    // true when the user triggered it.
    void clicked(bool triggerByUser);
    void selectedChanged(bool isSelected);

protected:
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    // Space, Enter and Return press the item as a click does: the pressed
    // look at the key's press, the click at its release.
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

    // What a click's release and a pressing key's release do alike; onArrow
    // for a release on the item's arrow (a key presses beside it).
    virtual void _activate(bool onArrow);
    // Whether the point lies on an arrow of the item that does a work of its own.
    virtual bool _isArrowAt(const QPointF &) const { return false; }
    // Where the keyboard focus ring runs: around the inside of the item.
    virtual lumetta::FocusShape _focusShape() const;

private:
    // The key whose press is held on the item, or 0.
    int m_pressKey = 0;
};

// An icon and, while expanded, a text on a rounded hover and selection fill,
// with an accent bar at the left of a selected entry.
class NavigationPushButton : public NavigationWidget
{
    Q_OBJECT
public:
    NavigationPushButton(const lumetta::IconValue &icon, const QString &text, bool isSelectable,
                         QWidget *parent = nullptr);

    virtual QString text() const;
    virtual void setText(const QString &text);
    // The stored icon converted at this call (a themed icon for the theme in force).
    virtual QIcon icon() const;
    // Stored as given, converted only when drawn or asked for.
    virtual void setIcon(const lumetta::IconValue &icon);

    const lumetta::IconValue &storedIcon() const { return _icon; }

protected:
    // Only the left and right values are used: they move the indicator, icon and text.
    virtual QMargins _margins() const;
    virtual bool _canDrawIndicator() const;

    void paintEvent(QPaintEvent *e) override;

    lumetta::IconValue _icon;
    QString _text;
};

// Icon only, 40 x 36 in every state, never selectable.
class NavigationToolButton : public NavigationPushButton
{
    Q_OBJECT
public:
    explicit NavigationToolButton(const lumetta::IconValue &icon, QWidget *parent = nullptr);

    // Keeps the compacted size whatever the argument; stores nothing.
    void setCompacted(bool isCompacted) override;
};

// A thin line between groups of entries.
class NavigationSeparator : public NavigationWidget
{
    Q_OBJECT
public:
    explicit NavigationSeparator(QWidget *parent = nullptr);

    // Resizes and repaints at every call; isCompacted stays true.
    void setCompacted(bool isCompacted) override;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// ---------------------------------------------------------------- trees

// The row of a tree node: indented by the node's depth, with an arrow that
// turns as the node opens when it has children.
class NavigationTreeItem : public NavigationPushButton
{
    Q_OBJECT
    Q_PROPERTY(qreal arrowAngle READ getArrowAngle WRITE setArrowAngle)
public:
    NavigationTreeItem(const lumetta::IconValue &icon, const QString &text, bool isSelectable,
                       QWidget *parent = nullptr);

    // Turns the arrow from where it is: up for expanded, down for collapsed.
    void setExpanded(bool isExpanded);

    qreal getArrowAngle() const { return _arrowAngle; }
    void setArrowAngle(qreal angle);

    // Public: the node measures with them and rows ask each other.
    QMargins _margins() const override;
    // On this row while the selected node is this one, or a descendant
    // hidden in a collapsed subtree.
    bool _canDrawIndicator() const override;

    QPropertyAnimation *rotateAni;

signals:
    // clickArrow is true only for a release on the arrow of a node with children.
    void itemClicked(bool triggerByUser, bool clickArrow);

protected:
    void paintEvent(QPaintEvent *e) override;
    void _activate(bool onArrow) override;
    // The arrow of a node with children.
    bool _isArrowAt(const QPointF &pos) const override;

private:
    NavigationTreeWidget *node() const;

    qreal _arrowAngle = 0;
};

// The type by which containers recognise tree nodes.
class NavigationTreeWidgetBase : public NavigationWidget
{
    Q_OBJECT
public:
    using NavigationWidget::NavigationWidget;

    virtual void addChild(NavigationWidget *child) = 0;
    // A negative index, or one past the end, appends.
    virtual void insertChild(int index, NavigationWidget *child) = 0;
    // False, with a warning, for a node that is not a child.
    virtual bool removeChild(NavigationWidget *child) = 0;
    virtual bool isRoot() const { return true; }
    virtual bool isLeaf() const { return true; }
    virtual void setExpanded(bool isExpanded, bool ani = false) = 0;
    virtual QList<NavigationWidget *> childItems() const = 0;
};

// An expandable node: its row, and below it its child nodes while expanded.
class NavigationTreeWidget : public NavigationTreeWidgetBase
{
    Q_OBJECT
public:
    // The parent's layout is invalidated at the end of every expand animation.
    NavigationTreeWidget(const lumetta::IconValue &icon, const QString &text, bool isSelectable,
                         QWidget *parent = nullptr);

    // Children must be tree nodes; anything else is refused with a warning.
    void addChild(NavigationWidget *child) override;
    void insertChild(int index, NavigationWidget *child) override;
    bool removeChild(NavigationWidget *child) override;
    QList<NavigationWidget *> childItems() const override;
    bool isRoot() const override { return treeParent == nullptr; }
    bool isLeaf() const override { return treeChildren.isEmpty(); }
    // Animated changes resize the ancestors at every step and emit expanded.
    void setExpanded(bool isExpanded, bool ani = false) override;

    QString text() const;
    QIcon icon() const;
    void setText(const QString &text);
    // The row's icon; clones keep the one given at construction.
    void setIcon(const lumetta::IconValue &icon);
    QColor textColor() const override;
    void setLightTextColor(const QColor &color) override;
    void setDarkTextColor(const QColor &color) override;
    void setTextColor(const QColor &light, const QColor &dark) override;
    // The node's font, then the row's.
    void setFont(const QFont &font);

    void setSelected(bool isSelected) override;
    void setCompacted(bool isCompacted) override;

    // A detached copy of the subtree, collapsed and compacted: its clicks are
    // emitted again by this node, and this node's selection reaches it.
    NavigationTreeWidget *clone();
    // The width the row needs to show its whole text.
    int suitableWidth() const;

    QList<NavigationTreeWidget *> treeChildren;
    bool isExpanded = false;
    lumetta::IconValue _icon;
    NavigationTreeItem *itemWidget;
    QVBoxLayout *vBoxLayout;
    QPropertyAnimation *expandAni;

signals:
    // At every step of this node's animation and of its direct children's.
    void expanded();

protected:
    // A release outside the row clicks nothing.
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void _onClicked(bool triggerByUser, bool clickArrow);
};

// ---------------------------------------------------------------- avatar

// A round picture (or the name's first letter) and, expanded, the name.
class NavigationAvatarWidget : public NavigationWidget
{
    Q_OBJECT
public:
    // A path, a pixmap or an image; an empty or null one shows the letter.
    explicit NavigationAvatarWidget(const QString &name, const lumetta::FlyoutImage &avatar = {},
                                    QWidget *parent = nullptr);

    virtual void setName(const QString &name);
    virtual void setAvatar(const lumetta::FlyoutImage &avatar);

    QString name;
    AvatarWidget *avatar;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// Pins a badge to a navigation item: the top-right corner while compacted,
// the row's right end while expanded (left of a tree node's arrow).
class NavigationItemInfoBadgeManager : public lumetta::InfoBadgeManager
{
    Q_OBJECT
public:
    using InfoBadgeManager::InfoBadgeManager;

    bool eventFilter(QObject *obj, QEvent *e) override;
    // Also shows or hides the badge with its target.
    QPoint position() const override;
};

// ---------------------------------------------------------------- flyout menu

// The children of a collapsed root node, as expandable copies in a scrolling
// list sized to the widest visible copy, within half its window's parent.
class NavigationFlyoutMenu : public ScrollArea
{
    Q_OBJECT
public:
    // Built inside its flyout's view: the window's parent bounds its size.
    explicit NavigationFlyoutMenu(NavigationTreeWidget *tree, QWidget *parent = nullptr);

    // emit_: "emit" is taken by Qt.
    void _adjustViewSize(bool emit_ = true);
    int _suitableWidth() const;
    // Breadth first: the top-level copies, then the children of shown ones.
    QList<NavigationTreeWidget *> visibleTreeNodes() const;

    QWidget *view;
    QPointer<NavigationTreeWidget> treeWidget;
    QList<NavigationTreeWidget *> treeChildren;
    QVBoxLayout *vBoxLayout;

signals:
    void expanded();

private:
    void _initNode(const QList<NavigationTreeWidget *> &children);
    // Its window's parent, whose size bounds the menu; null: no bound.
    QWidget *boundingWindow() const;
};
