#include "app/components/config_cards/config_card_fields.h"

#include "toolkit/common/config.h"
#include "toolkit/components/widgets/spin_box.h"

namespace cadmora {

void setSpinRange(CompactSpinBox *spinBox, const lumetta::RangeConfigItem &item)
{
    const auto range = item.range();
    spinBox->setRange(range.first.toInt(), range.second.toInt());
}

QStringList optionTexts(const lumetta::OptionsConfigItem &item)
{
    QStringList texts;
    for (const QVariant &option : item.options())
        texts.append(option.toString());
    return texts;
}

} // namespace cadmora
