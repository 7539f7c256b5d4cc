#pragma once

#include <QFont>
#include <QList>
#include <QPointer>
#include <QPropertyAnimation>
#include <QString>
#include <QWidget>

#include "toolkit/base/icon.h"
#include "toolkit/common/router.h"
#include "toolkit/components/navigation/navigation_panel.h"
#include "toolkit/components/navigation/navigation_widget.h"

class QPainter;
class QVBoxLayout;
class ScrollArea;

namespace lumetta {

// The store-style tile: icon above a one-line caption.
constexpr int kNavigationBarButtonWidth = 64;
constexpr int kNavigationBarButtonHeight = 58;
constexpr int kNavigationBarFontSize = 11;
constexpr qreal kNavigationBarPlateRadius = 5;
constexpr QRectF kNavigationBarPillRect{0, 16, 4, 24};
constexpr QRectF kNavigationBarPressedPillRect{0, 19, 4, 18};
constexpr qreal kNavigationBarPillRadius = 2;
constexpr QRectF kNavigationBarIconRect{22, 13, 20, 20};
constexpr int kNavigationBarTextTop = 32;
constexpr int kNavigationBarTextHeight = 26;
constexpr int kNavigationBarSelectedDarkAlpha = 42;
constexpr int kNavigationBarHoverAlpha = 9;
constexpr int kNavigationBarPressedAlpha = 6;
constexpr qreal kNavigationBarIdleOpacity = 0.6;
constexpr qreal kNavigationBarDisabledOpacity = 0.4;
// The selected tile's icon sinks this far, linearly, in this time.
constexpr int kIconSlideMaxOffset = 6;
constexpr int kIconSlideDuration = 100;
// The bar before any item widens it.
constexpr int kNavigationBarInitialWidth = 48;
// How far the keyboard focus ring stands out of a tile.
constexpr qreal kNavigationBarRingOutset = 3;

} // namespace lumetta

// Moves a bar tile's icon down while the tile is selected; its own target.
class IconSlideAnimation : public QPropertyAnimation
{
    Q_OBJECT
    Q_PROPERTY(qreal offset READ getOffset WRITE setOffset)
public:
    // The parent is the widget that every step repaints.
    explicit IconSlideAnimation(QWidget *parent = nullptr);

    qreal getOffset() const { return _offset; }
    void setOffset(qreal value);

    void slideDown();
    void slideUp();

    int maxOffset = lumetta::kIconSlideMaxOffset;

private:
    qreal _offset = 0;
};

// A 64 x 58 tile of the store-style bar; selected, it shows a plate, an accent
// pill at its left edge and, when given, its selected icon.
class NavigationBarPushButton : public NavigationPushButton
{
    Q_OBJECT
public:
    NavigationBarPushButton(const lumetta::IconValue &icon, const QString &text, bool isSelectable,
                            const lumetta::IconValue &selectedIcon = lumetta::IconValue(),
                            QWidget *parent = nullptr);

    // Null when no selected icon is set.
    QIcon selectedIcon() const;
    void setSelectedIcon(const lumetta::IconValue &icon);
    // Only painting changes: while hidden the selected caption goes and the icon slides.
    void setSelectedTextVisible(bool isVisible);

    // Selects whatever isSelectable says (the bar's owner may select an action
    // tile), slides the icon on a real change and emits nothing.
    void setSelected(bool isSelected) override;

    IconSlideAnimation *iconAni;

protected:
    void paintEvent(QPaintEvent *e) override;
    // Round the tile, in the room the bar leaves about it: the accent pill
    // of a selected tile stays in sight.
    lumetta::FocusShape _focusShape() const override;
    virtual void _drawBackground(QPainter *painter);
    virtual void _drawIcon(QPainter *painter);
    virtual void _drawText(QPainter *painter);

    lumetta::IconValue _selectedIcon;
    bool _isSelectedTextVisible = true;
};

// The store-style vertical navigation: tiles in a top, a scrolling and a bottom
// area under route keys. Its owner switches pages in the click handlers and
// calls setCurrentItem when the page changes.
class NavigationBar : public QWidget
{
    Q_OBJECT
public:
    explicit NavigationBar(QWidget *parent = nullptr);

    // Throws RouteKeyError for a key that is not registered.
    NavigationWidget *widget(const QString &routeKey) const;

    // Null, creating nothing, when the key is registered already.
    NavigationBarPushButton *addItem(const QString &routeKey, const lumetta::IconValue &icon, const QString &text,
                                     const lumetta::NavigationClickHandler &onClick = {}, bool selectable = true,
                                     const lumetta::IconValue &selectedIcon = lumetta::IconValue(),
                                     lumetta::NavigationItemPosition position = lumetta::NavigationItemPosition::TOP);
    void addWidget(const QString &routeKey, NavigationWidget *widget,
                   const lumetta::NavigationClickHandler &onClick = {},
                   lumetta::NavigationItemPosition position = lumetta::NavigationItemPosition::TOP);
    // The index counts within the area; outside [0, count] it appends.
    NavigationBarPushButton *insertItem(int index, const QString &routeKey, const lumetta::IconValue &icon,
                                        const QString &text, const lumetta::NavigationClickHandler &onClick = {},
                                        bool selectable = true,
                                        const lumetta::IconValue &selectedIcon = lumetta::IconValue(),
                                        lumetta::NavigationItemPosition position = lumetta::NavigationItemPosition::TOP);
    // A registered key leaves the widget untouched.
    void insertWidget(int index, const QString &routeKey, NavigationWidget *widget,
                      const lumetta::NavigationClickHandler &onClick = {},
                      lumetta::NavigationItemPosition position = lumetta::NavigationItemPosition::TOP);
    // Unregisters, drops the key from the history and deletes the item later.
    void removeWidget(const QString &routeKey);
    // Selects the item of the key and deselects every other; an unknown key changes nothing.
    void setCurrentItem(const QString &routeKey);

    // Hides QWidget::setFont: the bar's own font, then every push-button item's.
    void setFont(const QFont &font);
    void setSelectedTextVisible(bool isVisible);
    // The registered push-button items, in registration order.
    QList<NavigationPushButton *> buttons() const;

    ScrollArea *scrollArea;
    QWidget *scrollWidget;
    QVBoxLayout *vBoxLayout;
    QVBoxLayout *topLayout;
    QVBoxLayout *bottomLayout;
    QVBoxLayout *scrollLayout;
    lumetta::RouteKeyMap<QPointer<NavigationWidget>> items;
    lumetta::Router *history;

private slots:
    void _onWidgetClicked();

private:
    void initWidget();
    void initLayout();
    void _registerWidget(const QString &routeKey, NavigationWidget *widget,
                         const lumetta::NavigationClickHandler &onClick);
    void _insertWidgetToLayout(int index, NavigationWidget *widget, lumetta::NavigationItemPosition position);
};
