/*
 * Keeps a list of widgets in step with the Qt layout: adding goes through addWidget, which records
 * and shows the widget, and removal drops it from both.
 */
#include "toolkit/components/layout/v_box_layout.h"

#include <QWidget>

#include <stdexcept>

namespace lumetta {

VBoxLayout::VBoxLayout(QWidget *parent) : QVBoxLayout(parent) {}

void VBoxLayout::addWidgets(const QList<QWidget *> &widgets, int stretch, Qt::Alignment alignment)
{
    for (QWidget *widget : widgets)
        addWidget(widget, stretch, alignment);
}

void VBoxLayout::addWidget(QWidget *widget, int stretch, Qt::Alignment alignment)
{
    QVBoxLayout::addWidget(widget, stretch, alignment);
    widgets.append(widget);
    widget->show();
}

void VBoxLayout::removeWidget(QWidget *widget)
{
    QVBoxLayout::removeWidget(widget);
    const qsizetype index = widgets.indexOf(widget);
    // Null is tested separately because entries of destroyed widgets also read as null, so indexOf
    // could find one. Throwing here also keeps deleteWidget from touching a null pointer.
    if (!widget || index < 0)
        throw std::invalid_argument("VBoxLayout::removeWidget: the widget was not added to this layout");
    widgets.removeAt(index);
}

void VBoxLayout::deleteWidget(QWidget *widget)
{
    removeWidget(widget);
    widget->hide();
    widget->deleteLater();
}

void VBoxLayout::removeAllWidget()
{
    for (const QPointer<QWidget> &widget : std::as_const(widgets)) {
        if (widget)
            QVBoxLayout::removeWidget(widget);
    }
    widgets.clear();
}

} // namespace lumetta
