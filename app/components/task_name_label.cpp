#include "app/components/task_name_label.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace cadmora {

QStringList TaskNameLabel::shownLines(int width) const
{
    QStringList lines;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString &paragraph : text().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(width, 1));
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        if (paragraph.isEmpty())
            lines << QString();
    }
    return lines;
}

QRect TaskNameLabel::textArea(const QRect &rect) const
{
    return rect.marginsRemoved(contentsMargins()).adjusted(margin(), margin(), -margin(), -margin());
}

int TaskNameLabel::heightOfLines(qsizetype lines) const
{
    const QMargins margins = contentsMargins();
    return int(std::max<qsizetype>(lines, 1)) * fontMetrics().lineSpacing() + margins.top() + margins.bottom()
        + 2 * margin();
}

QSize TaskNameLabel::sizeHint() const
{
    // The name on one line, as a label without wrapping would want it.
    const QMargins margins = contentsMargins();
    const int wanted = fontMetrics().horizontalAdvance(text()) + 1 + margins.left() + margins.right() + 2 * margin();
    return QSize(wanted, heightForWidth(wanted));
}

QSize TaskNameLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    return QSize(fontMetrics().maxWidth() + margins.left() + margins.right() + 2 * margin(), heightOfLines(1));
}

int TaskNameLabel::heightForWidth(int width) const
{
    return heightOfLines(shownLines(textArea(QRect(0, 0, width, 1)).width()).size());
}

void TaskNameLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = textArea(rect());
    const int lineHeight = fontMetrics().lineSpacing();
    int y = area.top();
    for (const QString &line : shownLines(area.width())) {
        painter.drawText(QRect(area.left(), y, area.width(), lineHeight),
                         int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), line);
        y += lineHeight;
    }
}

} // namespace cadmora
