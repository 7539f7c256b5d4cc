#pragma once

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <utility>

#include "toolkit/common/animation.h"
#include "toolkit/common/icon.h"
#include "toolkit/components/navigation/navigation_bar.h"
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
