/*
 * Shows a warning icon and a short wrapping text for a failure, and takes no room while there is
 * none. Each call of setFailure replaces the text, refits the label to it and then sets the
 * visibility from the same optional, so text and visibility agree.
 */
#include "app/components/config_cards/stream_list_notice.h"

#include "toolkit/components/widgets/icon_widget.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>

#include <algorithm>

namespace cadmora {

StreamListNotice::StreamListNotice(QWidget *parent)
    : QWidget(parent)
{
    _iconWidget = new IconWidget(lumetta::InfoBarIcon::WARNING, this);
    _label = new CaptionLabel(this);
    _iconWidget->setFixedSize(kStreamNoticeIconSize, kStreamNoticeIconSize);
    _label->setWordWrap(true);
    _label->setMaximumWidth(kStreamNoticeMaxWidth);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kStreamNoticeSpacing);
    layout->addWidget(_iconWidget, 0, Qt::AlignVCenter);
    layout->addWidget(_label, 0, Qt::AlignVCenter);
    hide();
}

void StreamListNotice::setFailure(const std::optional<LoadFailure> &failure)
{
    // The text goes in before the fit, which measures what the label holds.
    _label->setText(failure ? failure->text() : QString());
    _fitLabel();
    setVisible(failure.has_value());
}

void StreamListNotice::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new font or style changes the measured width, so the old minimum would no longer match the
    // text.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        _fitLabel();
}

void StreamListNotice::_fitLabel()
{
    // A wrapping label asks for about half its line, so a short reason would
    // break in two: it gets its whole line, and wraps only past the bound.
    const int line = _label->fontMetrics().horizontalAdvance(_label->text()) + 1;
    // A text 150 px wide gives 151 and keeps one line; one of 400 px is capped at 220, the label's
    // maximum too, and wraps.
    _label->setMinimumWidth(std::min(line, kStreamNoticeMaxWidth));
}

QString StreamListNotice::text() const
{
    return _label->text();
}

} // namespace cadmora
