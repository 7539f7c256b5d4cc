#pragma once

#include <QColor>
#include <QIcon>
#include <QMargins>
#include <QRectF>
#include <QString>
#include <QWidget>

#include "toolkit/common/icon.h"

class QEnterEvent;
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
