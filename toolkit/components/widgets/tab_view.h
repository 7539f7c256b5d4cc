#pragma once

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/scroll_area.h"

class QGraphicsDropShadowEffect;
class QHBoxLayout;
class QPropertyAnimation;

namespace lumetta {

// When a tab shows its close button.
enum class TabCloseButtonDisplayMode {
    ALWAYS = 0,
    ON_HOVER = 1,
    NEVER = 2,
};

constexpr int kTabToolButtonWidth = 32;
constexpr int kTabToolButtonHeight = 24;
constexpr int kTabToolButtonIconSize = 12;
constexpr int kTabCloseIconSize = 10;
constexpr const char *kTabToolGlyphLight = "#484848";
constexpr const char *kTabToolGlyphDark = "#eaeaea";

constexpr int kTabHeight = 36;
constexpr int kTabMinWidth = 64;
constexpr int kTabMaxWidth = 240;
constexpr int kTabBorderRadius = 5;
constexpr int kTabFontSize = 12;
constexpr int kTabToolTipDelay = 1000;
constexpr int kTabSlideDuration = 250;
constexpr int kTabShadowAlpha = 50;
constexpr int kTabShadowBlur = 5;
// The close button stands this far in from the tab's right edge.
constexpr int kTabCloseRightMargin = 6;
constexpr QRect kTabIconRect{10, 10, 16, 16};
// A text that does not fit fades out over this many pixels.
constexpr int kTabTextFade = 10;
constexpr double kTabUnselectedOpacityLight = 0.61;
constexpr double kTabUnselectedOpacityDark = 0.79;

constexpr int kTabBarHeight = 46;
constexpr int kTabBarItemMargin = 5;
constexpr int kTabBarAddButtonGap = 3;
constexpr int kTabSeparatorLength = 16;

} // namespace lumetta

// The tab view's small icon button: each tab's close button and the bar's add
// button. Its themed glyph is recoloured for the theme at every paint.
class TabToolButton : public TransparentToolButton
{
    Q_OBJECT
    LUMETTA_TOOL_BUTTON_FORMS(TabToolButton, TransparentToolButton)

protected:
    void _postInit() override;
    void _drawIcon(const lumetta::IconValue &icon, QPainter *painter, const QRectF &rect,
                   QIcon::State state = QIcon::Off) override;
};

// One tab of a TabBar: paints itself (a rounded card while selected, a tint
// while hovered or pressed), carries its close button and slides on request.
// Every press, move and release is passed on to the parent after the tab's own
// handling, so that the bar can reorder tabs by dragging.
class TabItem : public PushButton
{
    Q_OBJECT
    LUMETTA_PUSH_BUTTON_FORMS(TabItem, PushButton)

public:
    void slideTo(int x, int duration = lumetta::kTabSlideDuration);
    void setShadowEnabled(bool isEnabled);
    void setRouteKey(const QString &key);
    // A null text when no key was set.
    QString routeKey() const { return _routeKey; }
    void setBorderRadius(int radius);
    void setSelected(bool isSelected);
    void setCloseButtonDisplayMode(lumetta::TabCloseButtonDisplayMode mode);
    void setTextColor(const QColor &color);
    void setSelectedBackgroundColor(const QColor &light, const QColor &dark);

    QSize sizeHint() const override;

    int borderRadius = lumetta::kTabBorderRadius;
    bool isSelected = false;
    bool isShadowEnabled = true;
    lumetta::TabCloseButtonDisplayMode closeButtonDisplayMode = lumetta::TabCloseButtonDisplayMode::ALWAYS;
    // Invalid: the theme's text colour.
    QColor textColor;
    QColor lightSelectedBackgroundColor{249, 249, 249};
    QColor darkSelectedBackgroundColor{40, 40, 40};
    TabToolButton *closeButton = nullptr;
    QGraphicsDropShadowEffect *shadowEffect = nullptr;
    QPropertyAnimation *slideAni = nullptr;

signals:
    void closed();

protected:
    void _postInit() override;

    bool _canShowShadow() const { return isSelected && isShadowEnabled; }
    void _forwardMouseEvent(QMouseEvent *e);
    void _drawSelectedBackground(QPainter *painter);
    void _drawNotSelectedBackground(QPainter *painter);
    void _drawText(QPainter *painter);

    void resizeEvent(QResizeEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

    QString _routeKey;

private:
    void _updateShadow();
};

// A horizontal strip of tabs, each filed under a route key unique within the
// bar, followed by an add button. The bar reports what the user does and
// leaves the decision to its owner: a close or add click only emits a signal.
class TabBar : public SingleDirectionScrollArea
{
    Q_OBJECT
    Q_PROPERTY(bool movable READ isMovable WRITE setMovable)
    Q_PROPERTY(bool scrollable READ isScrollable WRITE setScrollable)
    Q_PROPERTY(int tabMaxWidth READ tabMaximumWidth WRITE setTabMaximumWidth)
    Q_PROPERTY(int tabMinWidth READ tabMinimumWidth WRITE setTabMinimumWidth)
    Q_PROPERTY(bool tabShadowEnabled READ isTabShadowEnabled WRITE setTabShadowEnabled)

public:
    using ClickHandler = std::function<void()>;

    explicit TabBar(QWidget *parent = nullptr);

    void setAddButtonVisible(bool isVisible);

    // Both throw std::invalid_argument for a route key the bar already holds,
    // changing nothing. No exception may cross the event loop: owners that
    // add tabs from a slot check tab(routeKey) first.
    TabItem *addTab(const QString &routeKey, const QString &text,
                    const lumetta::IconValue &icon = lumetta::IconValue(), const ClickHandler &onClick = {});
    // An index of -1 (or below) appends; one beyond count() inserts at the end.
    TabItem *insertTab(int index, const QString &routeKey, const QString &text,
                       const lumetta::IconValue &icon = lumetta::IconValue(), const ClickHandler &onClick = {});
    void removeTab(int index);
    void removeTabByKey(const QString &routeKey);

    // Neither emits a signal; an index that names no tab is ignored.
    void setCurrentIndex(int index);
    void setCurrentTab(const QString &routeKey);
    int currentIndex() const { return _currentIndex; }
    TabItem *currentTab() const { return tabItem(currentIndex()); }

    // Per-tab operations: an index that names no tab changes nothing and
    // answers no value (the empty text for the texts).
    TabItem *tabItem(int index) const;
    std::optional<QRect> tabRect(int index) const;
    QString tabText(int index) const;
    std::optional<QIcon> tabIcon(int index) const;
    QString tabToolTip(int index) const;
    void setTabIcon(int index, const lumetta::IconValue &icon);
    void setTabText(int index, const QString &text);
    void setTabVisible(int index, bool isVisible);
    void setTabTextColor(int index, const QColor &color);
    void setTabToolTip(int index, const QString &toolTip);

    TabItem *tab(const QString &routeKey) const { return itemMap.value(routeKey, nullptr); }
    // The area of all tabs with the tab layout's margins, in view's coordinates.
    QRect tabRegion() const;
    // Hidden tabs included.
    int count() const { return int(items.size()); }

    void setCloseButtonDisplayMode(lumetta::TabCloseButtonDisplayMode mode);
    void setTabsClosable(bool isClosable);
    bool tabsClosable() const { return closeButtonDisplayMode != lumetta::TabCloseButtonDisplayMode::NEVER; }
    void setTabSelectedBackgroundColor(const QColor &light, const QColor &dark);
    void setTabShadowEnabled(bool isEnabled);
    bool isTabShadowEnabled() const { return _isTabShadowEnabled; }
    void setMovable(bool movable);
    bool isMovable() const { return _isMovable; }
    void setScrollable(bool scrollable);
    bool isScrollable() const { return _isScrollable; }
    void setTabMaximumWidth(int width);
    int tabMaximumWidth() const { return _tabMaxWidth; }
    void setTabMinimumWidth(int width);
    int tabMinimumWidth() const { return _tabMinWidth; }

    QList<TabItem *> items;
    QHash<QString, TabItem *> itemMap;
    QPoint dragPos;
    // True from the first move of a drag until its release.
    bool isDraging = false;
    QColor lightSelectedBackgroundColor{249, 249, 249};
    QColor darkSelectedBackgroundColor{40, 40, 40};
    lumetta::TabCloseButtonDisplayMode closeButtonDisplayMode = lumetta::TabCloseButtonDisplayMode::ALWAYS;
    QWidget *view = nullptr;
    QHBoxLayout *hBoxLayout = nullptr;
    QHBoxLayout *itemLayout = nullptr;
    QHBoxLayout *widgetLayout = nullptr;
    TabToolButton *addButton = nullptr;

signals:
    void currentChanged(int index);
    void tabBarClicked(int index);
    void tabCloseRequested(int index);
    void tabAddRequested();

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

    int _currentIndex = -1;
    bool _isMovable = false;
    bool _isScrollable = false;
    bool _isTabShadowEnabled = true;
    int _tabMaxWidth = lumetta::kTabMaxWidth;
    int _tabMinWidth = lumetta::kTabMinWidth;

private slots:
    void _onItemPressed();
    void _adjustLayout();

private:
    void _initWidget();
    void _initLayout();
    void _swapItem(int index);
    // tabRect for an index known to name a tab.
    QRect _tabRect(int index) const;
    // A position of the viewport in view's coordinates (they differ while scrolled).
    QPoint _viewPos(const QPointF &viewportPos) const;
};
