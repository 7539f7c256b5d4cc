#include "toolkit/components/layout/card_row_layout.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace lumetta {

namespace {

// Between the wrapped text and the controls below it.
constexpr int kStackedGap = 8;

// How wide the item is with none of its labels wrapped: a label that wraps
// answers a narrow size hint whatever room it has.
int oneLineWidth(QLayoutItem *item)
{
    if (QWidget *widget = item->widget()) {
        if (widget->isHidden())
            return 0;
        const auto *label = qobject_cast<const QLabel *>(widget);
        if (!label || !label->wordWrap())
            return item->sizeHint().width();
        const QMargins margins = label->contentsMargins();
        const int text = label->fontMetrics().size(0, label->text()).width();
        return std::clamp(text + margins.left() + margins.right() + 2 * label->margin() + std::max(label->indent(), 0),
                          label->minimumWidth(), label->maximumWidth());
    }
    if (QLayout *layout = item->layout()) {
        // A column: its widest item.
        int width = 0;
        for (int i = 0; i < layout->count(); ++i)
            width = std::max(width, oneLineWidth(layout->itemAt(i)));
        const QMargins margins = layout->contentsMargins();
        return width + margins.left() + margins.right();
    }
    return item->sizeHint().width();
}

int heightAt(const QLayoutItem *item, int width)
{
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

} // namespace

CardRowLayout::CardRowLayout(QWidget *parent) : QLayout(parent) {}

CardRowLayout::~CardRowLayout()
{
    for (QLayoutItem *&part : m_parts) {
        delete part;
        part = nullptr;
    }
}

void CardRowLayout::setLead(QWidget *lead)
{
    addChildWidget(lead);
    setPart(Lead, new QWidgetItem(lead));
}

void CardRowLayout::setText(QLayout *text)
{
    addChildLayout(text);
    setPart(Text, text);
}

void CardRowLayout::setControls(QLayout *controls)
{
    addChildLayout(controls);
    setPart(Controls, controls);
}

void CardRowLayout::setPart(Part part, QLayoutItem *item)
{
    delete m_parts[part];
    m_parts[part] = item;
    invalidate();
}

void CardRowLayout::addItem(QLayoutItem *item)
{
    // Only the named parts have a place; the first free one takes it.
    for (QLayoutItem *&part : m_parts) {
        if (!part) {
            part = item;
            invalidate();
            return;
        }
    }
    delete item;
}

int CardRowLayout::count() const
{
    return int(std::count_if(std::begin(m_parts), std::end(m_parts), [](const QLayoutItem *p) { return p; }));
}

QLayoutItem *CardRowLayout::itemAt(int index) const
{
    for (QLayoutItem *part : m_parts) {
        if (part && index-- == 0)
            return part;
    }
    return nullptr;
}

QLayoutItem *CardRowLayout::takeAt(int index)
{
    for (QLayoutItem *&part : m_parts) {
        if (part && index-- == 0) {
            QLayoutItem *taken = part;
            part = nullptr;
            invalidate();
            return taken;
        }
    }
    return nullptr;
}

bool CardRowLayout::shown(Part part) const
{
    return m_parts[part] && !m_parts[part]->isEmpty();
}

QSize CardRowLayout::hint(Part part) const
{
    return shown(part) ? m_parts[part]->sizeHint() : QSize(0, 0);
}

int CardRowLayout::sideBySideWidth() const
{
    const QMargins margins = contentsMargins();
    int width = margins.left() + margins.right();
    if (shown(Lead))
        width += hint(Lead).width() + spacing();
    if (shown(Text))
        width += oneLineWidth(m_parts[Text]);
    if (shown(Controls))
        width += spacing() + hint(Controls).width();
    return width;
}

bool CardRowLayout::isSideBySide(int width) const
{
    return !shown(Controls) || width >= sideBySideWidth();
}

CardRowLayout::Placement CardRowLayout::place(int width) const
{
    const QMargins margins = contentsMargins();
    const int inner = std::max(width - margins.left() - margins.right(), 0);
    const int leadWidth = hint(Lead).width();
    const int textLeft = margins.left() + (shown(Lead) ? leadWidth + spacing() : 0);
    Placement at;
    if (isSideBySide(width)) {
        // The lead and the controls the row's full height, the controls at
        // their size hint at the right end, the text between, its lines
        // centred in the row's height.
        const int controlsWidth = hint(Controls).width();
        const int textWidth = std::max(margins.left() + inner - textLeft - (shown(Controls) ? spacing() + controlsWidth : 0), 0);
        const int textHeight = shown(Text) ? heightAt(m_parts[Text], textWidth) : 0;
        int height = std::max(hint(Lead).height(), textHeight);
        if (shown(Controls))
            height = std::max(height, heightAt(m_parts[Controls], controlsWidth));
        at.lead = QRect(margins.left(), margins.top(), leadWidth, height);
        at.text = QRect(textLeft, margins.top() + (height - textHeight) / 2, textWidth, textHeight);
        at.controls = QRect(margins.left() + inner - controlsWidth, margins.top(), controlsWidth, height);
        at.height = margins.top() + height + margins.bottom();
        return at;
    }
    // The text over the row's width beside the lead, the controls below it
    // from its left edge, as wide as they wish where there is room.
    const int textWidth = std::max(margins.left() + inner - textLeft, 0);
    const int textHeight = shown(Text) ? heightAt(m_parts[Text], textWidth) : 0;
    const QLayoutItem *controls = m_parts[Controls];
    const int controlsWidth = std::max(controls->minimumSize().width(), std::min(hint(Controls).width(), textWidth));
    const int controlsTop = margins.top() + (shown(Text) ? textHeight + kStackedGap : 0);
    at.lead = QRect(margins.left(), margins.top(), leadWidth, std::max(textHeight, hint(Lead).height()));
    at.text = QRect(textLeft, margins.top(), textWidth, textHeight);
    at.controls = QRect(textLeft, controlsTop, controlsWidth, heightAt(controls, controlsWidth));
    at.height = std::max(at.controls.bottom() + 1, at.lead.bottom() + 1) + margins.bottom();
    return at;
}

Qt::Orientations CardRowLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

bool CardRowLayout::hasHeightForWidth() const
{
    return true;
}

int CardRowLayout::heightForWidth(int width) const
{
    if (width != m_cachedWidth) {
        m_cachedHeight = place(width).height;
        m_cachedWidth = width;
    }
    return m_cachedHeight;
}

QSize CardRowLayout::sizeHint() const
{
    const int width = sideBySideWidth();
    return QSize(width, heightForWidth(width));
}

QSize CardRowLayout::minimumSize() const
{
    // As narrow as the wider of the wrapped text and the controls at their
    // smallest; as low as the row side by side, which a wider row is.
    const QMargins margins = contentsMargins();
    int inner = 0;
    if (shown(Text))
        inner = m_parts[Text]->minimumSize().width();
    if (shown(Controls))
        inner = std::max(inner, m_parts[Controls]->minimumSize().width());
    if (shown(Lead))
        inner += hint(Lead).width() + spacing();
    return QSize(margins.left() + inner + margins.right(), heightForWidth(sideBySideWidth()));
}

void CardRowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const Placement at = place(rect.width());
    const QPoint origin = rect.topLeft();
    if (shown(Lead))
        m_parts[Lead]->setGeometry(at.lead.translated(origin));
    if (shown(Text))
        m_parts[Text]->setGeometry(at.text.translated(origin));
    if (shown(Controls))
        m_parts[Controls]->setGeometry(at.controls.translated(origin));
}

void CardRowLayout::invalidate()
{
    m_cachedWidth = -1;
    QLayout::invalidate();
}

} // namespace lumetta
