/*
 * Paints a plain light or dark background with an icon widget in the middle and a title bar across
 * the top. The constructor builds the children and, when there is a parent, watches it through an
 * event filter. A parent resize then runs through eventFilter to resize, whose resizeEvent places
 * the icon and widens the bar.
 */
#include "toolkit/window/splash_screen.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QResizeEvent>

#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/icon_widget.h"
#include "window_frame/titlebar/title_bar.h"

SplashScreen::SplashScreen(const lumetta::IconValue &icon, QWidget *parent, bool enableShadow)
    : QWidget(parent), _icon(icon), _iconSize(DEFAULT_ICON_SIZE, DEFAULT_ICON_SIZE)
{
    titleBar = new TitleBar(this);
    iconWidget = new IconWidget(this);
    iconWidget->setIcon(icon);
    shadowEffect = new QGraphicsDropShadowEffect(this);

    iconWidget->setFixedSize(_iconSize);
    shadowEffect->setColor(SHADOW_COLOR);
    shadowEffect->setBlurRadius(SHADOW_BLUR_RADIUS);
    shadowEffect->setOffset(0, SHADOW_OFFSET_Y);

    lumetta::SorvelStyleSheet::SORVEL_WINDOW.apply(titleBar);

    if (enableShadow)
        iconWidget->setGraphicsEffect(shadowEffect);
    if (parent)
        parent->installEventFilter(this);

    titleBar->hide();
}

void SplashScreen::setIcon(const lumetta::IconValue &icon)
{
    _icon = icon;
    iconWidget->setIcon(icon);
    update();
}

QIcon SplashScreen::icon() const
{
    return lumetta::toQIcon(_icon).qicon();
}

void SplashScreen::setIconSize(const QSize &size)
{
    _iconSize = size;
    iconWidget->setFixedSize(size);
    update();
}

void SplashScreen::setTitleBar(QWidget *bar)
{
    // Passing the bar in use would otherwise schedule it for deletion and then install it again.
    if (!bar || bar == titleBar)
        return;
    if (titleBar)
        titleBar->deleteLater();
    titleBar = bar;
    bar->setParent(this);
    bar->raise();
    bar->resize(width(), bar->height());
}

void SplashScreen::finish()
{
    close();
}

bool SplashScreen::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == parentWidget()) {
        if (e->type() == QEvent::Resize)
            resize(static_cast<QResizeEvent *>(e)->size());
        else if (e->type() == QEvent::ChildAdded)
            raise();
    }
    // The filter only observes: the base call returns false, so the parent still receives its own
    // events.
    return QWidget::eventFilter(obj, e);
}

void SplashScreen::resizeEvent(QResizeEvent *)
{
    const int iw = _iconSize.width();
    const int ih = _iconSize.height();
    // Half the free space goes on each side: with a width of 500 and a 96-pixel icon, x is 250 -
    // 48 = 202. A window smaller than the icon gives a negative position, so the icon overhangs
    // evenly.
    iconWidget->move(width() / 2 - iw / 2, height() / 2 - ih / 2);
    if (titleBar)
        titleBar->resize(width(), titleBar->height());
}

void SplashScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    const int c = lumetta::isDarkTheme() ? DARK_GREY : LIGHT_GREY;
    painter.setBrush(QColor(c, c, c));
    painter.drawRect(rect());
}
