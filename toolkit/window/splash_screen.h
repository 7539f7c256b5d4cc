#pragma once

#include <QIcon>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include "toolkit/base/icon.h"

class IconWidget;
class QGraphicsDropShadowEffect;

// Covers its parent window with the theme's base colour and a centred icon
// while the window builds its content; follows the parent's size and stays
// above the children the parent gains until finish() hides it.
class SplashScreen : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DEFAULT_ICON_SIZE = 96;
    static constexpr QColor SHADOW_COLOR{0, 0, 0, 50};
    static constexpr int SHADOW_BLUR_RADIUS = 15;
    static constexpr int SHADOW_OFFSET_Y = 4;
    static constexpr int DARK_GREY = 32;
    static constexpr int LIGHT_GREY = 255;

    // Without a parent the caller sizes and shows the splash screen itself.
    explicit SplashScreen(const lumetta::IconValue &icon, QWidget *parent = nullptr, bool enableShadow = true);

    // Also shows the icon in the icon widget.
    void setIcon(const lumetta::IconValue &icon);
    QIcon icon() const;

    // The icon widget takes the size at once; it is centred at the next resize.
    void setIconSize(const QSize &size);
    QSize iconSize() const { return _iconSize; }

    // The new bar is not hidden and gets no style sheet here.
    void setTitleBar(QWidget *titleBar);

    // Hides the splash screen; it is not deleted.
    void finish();

    bool eventFilter(QObject *obj, QEvent *e) override;

    QPointer<QWidget> titleBar;
    IconWidget *iconWidget;
    QGraphicsDropShadowEffect *shadowEffect;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    lumetta::IconValue _icon;
    QSize _iconSize;
};
