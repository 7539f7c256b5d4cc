#pragma once

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <utility>

#include "toolkit/base/icon.h"
#include "toolkit/common/animation.h"
#include "toolkit/components/navigation/navigation_bar.h"
#include "toolkit/components/navigation/navigation_interface.h"
#include "toolkit/components/navigation/navigation_panel.h"
#include "toolkit/window/stacked_widget.h"
#include "window_frame/bezelle.h"

class QHBoxLayout;
class QVBoxLayout;

// Background pairs (light theme, dark theme) for windows that want another look.
class SorvelBackgroundTheme
{
public:
    using ColorPair = std::pair<QColor, QColor>;

    static constexpr ColorPair DEFAULT{QColor(243, 243, 243), QColor(32, 32, 32)};
    static constexpr ColorPair DEFAULT_BLUE{QColor(240, 244, 249), QColor(25, 33, 42)};
};

// The base of the main windows: a frameless window that paints its own themed
// background, owns the animated page stack and keeps navigation, history and the
// stack's look in step with the page shown. Each window style registers pages
// and supplies the navigation.
class SorvelWindowBase : public lumetta::BackgroundAnimationWidget<FramelessWindow>
{
    Q_OBJECT
public:
    static constexpr QColor LIGHT_BACKGROUND{240, 244, 249};
    static constexpr QColor DARK_BACKGROUND{32, 32, 32};
    // Width of the strip of window buttons at the right end of the top edge, and
    // its distance from the top outside full screen.
    static constexpr int SYSTEM_BUTTON_STRIP_WIDTH = 75;
    static constexpr int SYSTEM_BUTTON_STRIP_TOP = 9;

    explicit SorvelWindowBase(QWidget *parent = nullptr);

    // Only a window style registers and removes pages: these throw
    // lumetta::NotImplementedError. Each style declares its own.
    void addSubInterface(QWidget *interface, const lumetta::IconValue &icon, const QString &text,
                         lumetta::NavigationItemPosition position = lumetta::NavigationItemPosition::TOP);
    void removeInterface(QWidget *interface, bool isDelete = false);

    // Slides the page in; the page already shown is not switched again.
    void switchTo(QWidget *interface);

    // Each a QColor, a Qt colour or a colour name ("#rrggbb", "red").
    void setCustomBackgroundColor(const QColor &light, const QColor &dark);

    // The material does not exist here: the flag keeps its value.
    void setMicaEffectEnabled(bool isEnabled);
    bool isMicaEffectEnabled() const { return _isMicaEnabled; }

    QRect systemTitleBarRect(const QSize &size) const override;
    // Also hides the bar's drawn buttons while the window buttons are shown.
    void setTitleBar(TitleBar *titleBar) override;

    QHBoxLayout *hBoxLayout;
    StackedWidget *stackedWidget;

protected:
    // The page-change sequence: select the page's item, record it, restyle the stack.
    void _onCurrentInterfaceChanged(int index);
    void _updateStackedBackground();
    // Selects the navigation item of the key; each window style asks its own navigation.
    virtual void _setCurrentNavigationItem(const QString &routeKey);

    // The registration every style shares, around the style's own request for
    // an item (addItem, given the route key and the click handler).
    template <class AddItem>
    auto _registerInterface(QWidget *interface, bool isTransparent, AddItem &&addItem)
    {
        interface->setProperty("isStackedTransparent", isTransparent);
        stackedWidget->addWidget(interface);
        const QString routeKey = interface->objectName();
        auto *item = addItem(routeKey, _showInterfaceHandler(interface));
        if (stackedWidget->count() == 1)
            _adoptFirstInterface(routeKey);
        _updateStackedBackground();
        return item;
    }
    // What a click on a page's item runs: the page shown, while it is still in the stack.
    lumetta::NavigationClickHandler _showInterfaceHandler(QWidget *interface);
    // The first page: the stack's changes followed from now on, its item
    // selected, its key the stack's default route.
    void _adoptFirstInterface(const QString &routeKey);
    // The removal every style shares once its navigation has let the item go.
    void _dropInterface(QWidget *interface, bool isDelete);

    QColor _normalBackgroundColor() const override;
    void _onThemeChangedFinished();

    void paintEvent(QPaintEvent *e) override;

    bool _isMicaEnabled = false;
    // Members with initialisers, so that they hold their colours before the
    // background mix-in first asks for the normal colour.
    QColor _lightBackgroundColor = LIGHT_BACKGROUND;
    QColor _darkBackgroundColor = DARK_BACKGROUND;
};

// The 48-px title bar of the main windows: the window's icon and title on the
// left, the drawn window buttons in a column at the top right.
class SorvelTitleBar : public TitleBar
{
    Q_OBJECT
public:
    static constexpr int HEIGHT = 48;
    static constexpr int ICON_SIZE = 18;

    explicit SorvelTitleBar(QWidget *parent);

    void setTitle(const QString &title);
    void setIcon(const QIcon &icon);
    void setIcon(const QString &path) { setIcon(QIcon(path)); }

    QLabel *iconLabel;
    QLabel *titleLabel;
    QVBoxLayout *vBoxLayout;
    QHBoxLayout *buttonLayout;
};

// The store-style window's title bar: the icon 20 px in, the title 2 px after it.
class MSSorvelTitleBar : public SorvelTitleBar
{
    Q_OBJECT
public:
    static constexpr int LEFT_SPACING = 20;
    static constexpr int ICON_TITLE_SPACING = 2;

    explicit MSSorvelTitleBar(QWidget *parent);
};

// The split-style window's title bar: icon and title at its bottom left, over
// the top of the pages.
class SplitTitleBar : public TitleBar
{
    Q_OBJECT
public:
    static constexpr int LEFT_SPACING = 12;

    explicit SplitTitleBar(QWidget *parent);

    void setTitle(const QString &title);
    void setIcon(const QIcon &icon);
    void setIcon(const QString &path) { setIcon(QIcon(path)); }

    QLabel *iconLabel;
    QLabel *titleLabel;
};

// The panel-style main window: the expandable navigation panel on the left,
// the title bar right of its 48-px strip, the page stack below the bar.
class SorvelWindow : public SorvelWindowBase
{
    Q_OBJECT
public:
    // The title bar covers the last 2 px of the navigation's 48-px strip.
    static constexpr int TITLE_BAR_LEFT = 46;

    explicit SorvelWindow(QWidget *parent = nullptr);

    // The page's object name is its route key, the text also its tooltip; the
    // item is nested under the item of a registered parent page. An empty
    // object name of the page or of the parent throws std::invalid_argument
    // before anything changes; a parent whose key is not registered throws
    // RouteKeyError after the page has joined the stack. Null when the
    // navigation holds the key already.
    NavigationTreeWidget *addSubInterface(
        QWidget *interface, const lumetta::IconValue &icon, const QString &text,
        lumetta::NavigationItemPosition position = lumetta::NavigationItemPosition::TOP, QWidget *parent = nullptr,
        bool isTransparent = false);
    // The page is hidden; with isDelete it is deleted later, otherwise it is the caller's.
    void removeInterface(QWidget *interface, bool isDelete = false);

    NavigationInterface *navigationInterface;
    QHBoxLayout *widgetLayout;

protected:
    // Places the title bar; the frameless window's own handling is not wanted here.
    void resizeEvent(QResizeEvent *e) override;
    void _setCurrentNavigationItem(const QString &routeKey) override;
    // Keeps the installed title bar above the panel whenever its display mode changes.
    void _raiseTitleBarOnDisplayModeChange();
};

// The panel-style window whose pages reach the top edge, under a 48-px title bar.
class SplitSorvelWindow : public SorvelWindow
{
    Q_OBJECT
public:
    static constexpr int TITLE_BAR_HEIGHT = 48;

    explicit SplitSorvelWindow(QWidget *parent = nullptr);
};

// The store-style main window: a title bar across the top, a narrow navigation
// bar on the left and the page stack filling the rest.
class MSSorvelWindow : public SorvelWindowBase
{
    Q_OBJECT
public:
    explicit MSSorvelWindow(QWidget *parent = nullptr);

    // The page's object name is its route key; an empty one throws
    // std::invalid_argument before anything changes. Null when the bar holds
    // the key already (the page is still appended to the stack).
    NavigationBarPushButton *addSubInterface(
        QWidget *interface, const lumetta::IconValue &icon, const QString &text,
        const lumetta::IconValue &selectedIcon = lumetta::IconValue(),
        lumetta::NavigationItemPosition position = lumetta::NavigationItemPosition::TOP, bool isTransparent = false);
    // The page is hidden; with isDelete it is deleted later, otherwise it is the caller's.
    void removeInterface(QWidget *interface, bool isDelete = false);

    NavigationBar *navigationInterface;

protected:
    void _setCurrentNavigationItem(const QString &routeKey) override;
};
