/*
 * Wraps an animated page stack in a styled frame and forwards page handling to it. Both ways of
 * switching end in setCurrentWidget, which settles the scroll position before it starts the
 * animation, and the stack's currentChanged signal is passed on as this class's own.
 */
#include "toolkit/window/stacked_widget.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QScrollBar>

StackedWidget::StackedWidget(QWidget *parent)
    : QFrame(parent), hBoxLayout(new QHBoxLayout(this)), view(new PopUpAniStackedWidget(this))
{
    hBoxLayout->setContentsMargins(0, 0, 0, 0);
    hBoxLayout->addWidget(view);
    connect(view, &QStackedWidget::currentChanged, this, &StackedWidget::currentChanged);
    setAttribute(Qt::WA_StyledBackground);
}

void StackedWidget::addWidget(QWidget *widget)
{
    view->addWidget(widget);
}

void StackedWidget::removeWidget(QWidget *widget)
{
    view->removeWidget(widget);
}

QWidget *StackedWidget::widget(int index) const
{
    return view->widget(index);
}

int StackedWidget::currentIndex() const
{
    return view->currentIndex();
}

QWidget *StackedWidget::currentWidget() const
{
    return view->currentWidget();
}

int StackedWidget::indexOf(QWidget *widget) const
{
    return view->indexOf(widget);
}

int StackedWidget::count() const
{
    return view->count();
}

void StackedWidget::setCurrentWidget(QWidget *widget, bool popOut)
{
    // The cast gives null for a page that is no scroll area, and for a null widget, so those skip
    // the scrolling. An unset property reads as false, which means a page starts at its top by
    // default.
    auto *area = qobject_cast<QAbstractScrollArea *>(widget);
    if (area && !area->property(KEEPS_PLACE).toBool())
        area->verticalScrollBar()->setValue(0);

    if (!popOut)
        view->setCurrentWidget(widget, false, true, kSlideInDuration, QEasingCurve::OutQuad);
    else
        view->setCurrentWidget(widget, true, false, kPopOutDuration, QEasingCurve::InQuad);
}

void StackedWidget::setCurrentIndex(int index, bool popOut)
{
    setCurrentWidget(view->widget(index), popOut);
}
