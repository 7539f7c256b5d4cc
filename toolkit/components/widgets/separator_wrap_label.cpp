/*
 * Measures and paints a plain text label whose line breaks come from wrapAtSeparators. Height and
 * painting both take their lines from shownLines() at the width textArea() leaves, so the height
 * given to a layout fits the lines drawn at that width. The lines are not stored: each query wraps
 * the text again.
 */
#include "toolkit/components/widgets/separator_wrap_label.h"

#include "toolkit/common/auto_wrap.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

// A word-wrapped QLabel asks for at most this many average characters across.
constexpr int kHintColumns = 80;

} // namespace

SeparatorWrapLabel::SeparatorWrapLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    // Markup in the text is shown as it stands, not interpreted.
    setTextFormat(Qt::PlainText);
    // Read as a wrapping label by the layouts and by those who look at it.
    setWordWrap(true);
}

QStringList SeparatorWrapLabel::shownLines(int width) const
{
    return lumetta::wrapAtSeparators(text(), font(), width);
}

QRect SeparatorWrapLabel::textArea(const QRect &rect) const
{
    return rect.marginsRemoved(contentsMargins()).adjusted(margin(), margin(), -margin(), -margin());
}

// Counts at least one line, so an empty label keeps its height.
int SeparatorWrapLabel::heightOfLines(qsizetype lines) const
{
    const QMargins margins = contentsMargins();
    return int(std::max<qsizetype>(lines, 1)) * fontMetrics().lineSpacing() + margins.top() + margins.bottom()
        + 2 * margin();
}

QSize SeparatorWrapLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const int around = margins.left() + margins.right() + 2 * margin();
    int widest = 0;
    for (const QString &line : text().split(QLatin1Char('\n')))
        widest = std::max(widest, fontMetrics().horizontalAdvance(line) + 1);
    // With an average character of 7 pixels, a line measured at 701 asks for min(701, 560) = 560
    // plus the surroundings; heightForWidth then allows for the lines this wraps into.
    const int wanted = std::min(widest, kHintColumns * fontMetrics().averageCharWidth()) + around;
    return QSize(wanted, heightForWidth(wanted));
}

QSize SeparatorWrapLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    return QSize(fontMetrics().maxWidth() + margins.left() + margins.right() + 2 * margin(), heightOfLines(1));
}

int SeparatorWrapLabel::heightForWidth(int width) const
{
    if (text().isEmpty())
        return heightOfLines(1);
    // Only the rectangle's width matters here; its height of 1 is a filler.
    return heightOfLines(shownLines(textArea(QRect(0, 0, width, 1)).width()).size());
}

void SeparatorWrapLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = textArea(rect());
    const QStringList lines = shownLines(area.width());
    const int lineHeight = fontMetrics().lineSpacing();
    // Placed in the area as the label's alignment asks, as a block.
    const int block = int(lines.size()) * lineHeight;
    int y = area.top();
    // A block taller than the area starts at the top, so its first lines stay in view.
    if (alignment() & Qt::AlignVCenter)
        y += std::max(0, (area.height() - block) / 2);
    else if (alignment() & Qt::AlignBottom)
        y += std::max(0, area.height() - block);
    const int horizontal = int(alignment() & Qt::AlignHorizontal_Mask);
    for (const QString &line : lines) {
        style()->drawItemText(&painter, QRect(area.left(), y, area.width(), lineHeight),
                              horizontal | int(Qt::AlignVCenter | Qt::TextSingleLine), palette(), isEnabled(), line,
                              foregroundRole());
        y += lineHeight;
    }
}
