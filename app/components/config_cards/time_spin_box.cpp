/*
 * Puts three number boxes in a row with colons between them and reads them back as one
 * RecordLimit, from which the text form is taken as well. The constructor creates the layout and
 * the boxes first, because the two init steps it starts use them.
 */
#include "app/components/config_cards/time_spin_box.h"

#include "toolkit/components/widgets/label.h"
#include "toolkit/components/widgets/spin_box.h"

#include <QHBoxLayout>

namespace cadmora {

TimeSpinBox::TimeSpinBox(QWidget *parent)
    : QWidget(parent)
{
    _hBoxLayout = new QHBoxLayout(this);
    _hourSpinBox = new CompactSpinBox(this);
    _minuteSpinBox = new CompactSpinBox(this);
    _secondsSpinBox = new CompactSpinBox(this);
    _initWidgets();
}

void TimeSpinBox::_initWidgets()
{
    // Minutes and seconds stop at 59 and only the hours run on, so ninety minutes is entered as
    // 1:30:0.
    _hourSpinBox->setRange(0, 100000);
    _minuteSpinBox->setRange(0, 59);
    _secondsSpinBox->setRange(0, 59);
    _initLayout();
}

void TimeSpinBox::_initLayout()
{
    _hBoxLayout->addWidget(_hourSpinBox);
    _hBoxLayout->addWidget(new BodyLabel(QStringLiteral(":")));
    _hBoxLayout->addWidget(_minuteSpinBox);
    _hBoxLayout->addWidget(new BodyLabel(QStringLiteral(":")));
    _hBoxLayout->addWidget(_secondsSpinBox);
    _hBoxLayout->setContentsMargins(0, 0, 0, 0);
    _hBoxLayout->setSpacing(5);
}

RecordLimit TimeSpinBox::limit() const
{
    return {_hourSpinBox->value(), _minuteSpinBox->value(), _secondsSpinBox->value()};
}

QString TimeSpinBox::time() const
{
    return limit().text();
}

} // namespace cadmora
