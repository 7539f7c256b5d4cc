#pragma once

// What is seen of a widget, in the frame of one of its parents (its window
// unless given): its rectangle cut by every parent on the way, and by the
// mask a parent or the widget itself is clipped to.

#include <QRect>
#include <QRegion>
#include <QWidget>

namespace testsupport {

inline QRect seenRect(const QWidget *widget, const QWidget *frame = nullptr)
{
    if (!frame)
        frame = widget->window();
    QRect seen(widget->mapTo(frame, QPoint(0, 0)), widget->size());
    for (const QWidget *part = widget; part && part != frame; part = part->parentWidget()) {
        QRect whole(part->mapTo(frame, QPoint(0, 0)), part->size());
        if (!part->mask().isEmpty())
            whole = part->mask().boundingRect().translated(whole.topLeft());
        seen &= whole;
    }
    return seen;
}

} // namespace testsupport
