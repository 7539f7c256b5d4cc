#include "app/components/task_name_label.h"

#include "toolkit/common/auto_wrap.h"
#include "toolkit/components/widgets/tool_tip.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace cadmora {

namespace {

// The toolkit's tooltip with the whole name, over a name cut short, in lines
// of a readable width (a name may have no blank to break it at), and the
// label's note. Over a whole name without a note it shows none and leaves
// the help event to the card.
class ElidedNameToolTip : public lumetta::ToolTipFilter
{
public:
    explicit ElidedNameToolTip(TaskNameLabel *label)
        : ToolTipFilter(label)
        , m_label(label)
    {}

    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (e->type() == QEvent::ToolTip && m_label->toolTipNote().isEmpty() && !m_label->isElided())
            return false;
        return ToolTipFilter::eventFilter(obj, e);
    }

protected:
    // Asked as the pointer comes: the name may have changed, or the width.
    bool _canShowToolTip() override
    {
        m_label->refreshToolTip();
        return ToolTipFilter::_canShowToolTip();
    }

private:
    TaskNameLabel *m_label;
};

} // namespace

void TaskNameLabel::_init()
{
    BodyLabel::_init();
    installEventFilter(new ElidedNameToolTip(this));
}

void TaskNameLabel::setToolTipNote(const QString &note)
{
    m_note = note;
    refreshToolTip();
}

void TaskNameLabel::refreshToolTip()
{
    QStringList parts;
    if (isElided())
        parts << lumetta::TextWrap::wrap(text(), kTaskNameToolTipColumns, false).first;
    if (!m_note.isEmpty())
        parts << m_note;
    setToolTip(parts.join(QStringLiteral("\n\n")));
}

void TaskNameLabel::setMaximumLineCount(int lines)
{
    lines = std::max(lines, 1);
    if (lines == m_maxLines)
        return;
    m_maxLines = lines;
    updateGeometry();
    update();
}

QStringList TaskNameLabel::wrappedLines(int width, QList<int> *starts) const
{
    const QStringList lines = lumetta::wrapAtSeparators(text(), font(), std::max(width, 1));
    if (starts) {
        // Each line is the next piece of the name, less the blanks it broke at.
        qsizetype offset = 0;
        for (const QString &line : lines) {
            const qsizetype at = text().indexOf(line, offset);
            // A name holding the breaker's own marks finds no piece: the last start stands.
            if (at >= 0)
                offset = at;
            *starts << int(offset);
            offset += line.size();
        }
    }
    return lines;
}

QStringList TaskNameLabel::shownLines(int width) const
{
    QList<int> starts;
    QStringList lines = wrappedLines(width, &starts);
    if (lines.size() <= m_maxLines)
        return lines;
    // The last line allowed holds the rest of the name, cut to the width.
    const QString rest = text().mid(starts.at(m_maxLines - 1)).simplified();
    lines.resize(m_maxLines);
    lines.last() = fontMetrics().elidedText(rest, Qt::ElideRight, std::max(width, 1));
    return lines;
}

bool TaskNameLabel::isElided() const
{
    return wrappedLines(textArea(rect()).width()).size() > m_maxLines;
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
