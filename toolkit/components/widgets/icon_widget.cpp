/*
 * Keeps one icon value and draws it over the widget's whole rectangle at each paint; the icon
 * constructors first delegate to the parent-only one, which stores an empty QIcon, then replace it
 * through setIcon().
 */
#include "toolkit/components/widgets/icon_widget.h"

#include <QPainter>

using namespace lumetta;

IconWidget::IconWidget(QWidget *parent) : QWidget(parent)
{
    setIcon(QIcon());
}

IconWidget::IconWidget(const SorvelIconBase &icon, QWidget *parent) : IconWidget(parent)
{
    setIcon(icon);
}

IconWidget::IconWidget(const QIcon &icon, QWidget *parent) : IconWidget(parent)
{
    setIcon(icon);
}

IconWidget::IconWidget(const Icon &icon, QWidget *parent) : IconWidget(parent)
{
    setIcon(icon);
}

IconWidget::IconWidget(const QString &iconPath, QWidget *parent) : IconWidget(parent)
{
    setIcon(iconPath);
}

// Converted at each call; the stored value stays as given.
QIcon IconWidget::getIcon() const
{
    return toQIcon(_icon).qicon();
}

void IconWidget::setIcon(const IconValue &icon)
{
    _icon = icon;
    update();
}

void IconWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    drawIcon(_icon, &painter, rect());
}
