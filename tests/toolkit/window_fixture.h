#pragma once

// Small pieces the window, splash and segmented tests share: named pages, a
// solid icon, colour comparison with a tolerance and the stack's slides.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QVariant>
#include <QWidget>

#include "toolkit/window/stacked_widget.h"

namespace windowfixture {

// A page whose object name is its route key; the transparency property only when given.
inline QWidget *page(const QString &name, const QVariant &isStackedTransparent = QVariant())
{
    auto *w = new QWidget;
    w->setObjectName(name);
    if (isStackedTransparent.isValid())
        w->setProperty("isStackedTransparent", isStackedTransparent);
    return w;
}

inline QIcon filledIcon(const QColor &color, int size = 32)
{
    QPixmap pixmap(size, size);
    pixmap.fill(color);
    return QIcon(pixmap);
}

inline bool closeTo(const QColor &a, const QColor &b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

// The stack's slide of that page; null for a widget that is no page.
inline QPropertyAnimation *slideOf(const StackedWidget *stack, const QWidget *page)
{
    for (const lumetta::PopUpAniInfo &info : stack->view->aniInfos) {
        if (info.widget == page)
            return info.ani;
    }
    return nullptr;
}

// Runs every slide of the stack to its end at once.
inline void finishSlides(const StackedWidget *stack)
{
    for (const lumetta::PopUpAniInfo &info : stack->view->aniInfos) {
        if (info.ani && info.ani->state() == QAbstractAnimation::Running)
            info.ani->setCurrentTime(info.ani->duration());
    }
}

} // namespace windowfixture
