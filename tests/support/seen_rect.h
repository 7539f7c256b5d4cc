#pragma once

// What is seen of a widget, in the frame of one of its parents (its window
// unless given): its rectangle cut by every parent on the way, and by the
// mask a parent or the widget itself is clipped to.

#include <QLabel>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <algorithm>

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

// Where a widget draws, in the frame of one of its parents (its parent
// unless given): of a label, its text alone (laid at its top left, as the
// toolkit's are); of any other widget, the whole of it.
inline QRect drawnRect(const QWidget *widget, const QWidget *frame = nullptr)
{
    if (!frame)
        frame = widget->parentWidget();
    const QPoint origin = widget->mapTo(frame, QPoint(0, 0));
    const auto *label = qobject_cast<const QLabel *>(widget);
    if (!label || label->wordWrap() || label->textFormat() == Qt::RichText)
        return QRect(origin, widget->size());
    const QRect inside = label->contentsRect();
    int width = 0;
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    for (const QString &line : lines)
        width = std::max(width, label->fontMetrics().horizontalAdvance(line));
    return QRect(origin + inside.topLeft(),
                 QSize(std::min(width, inside.width()),
                       std::min(int(lines.size()) * label->fontMetrics().lineSpacing(), inside.height())));
}

// What of `container`'s own parts (its visible children, as drawn) `widget`
// lies over, both seen in their window; empty for nothing.
inline QList<const QWidget *> coveredParts(const QWidget *container, const QWidget *widget)
{
    QList<const QWidget *> covered;
    const QRect over(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    for (const QWidget *part : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (part->isVisible() && drawnRect(part, part->window()).intersects(over))
            covered << part;
    }
    return covered;
}

} // namespace testsupport
