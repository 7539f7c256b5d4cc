/*
 * Ties a spin box or a combo box to a settings item in a fixed order: offer the item's range or
 * options, show the stored value, and only then connect the write-back.
 */
#include "app/components/config_cards/config_card_fields.h"

#include "app/common/config.h"
#include "toolkit/components/widgets/combo_box.h"
#include "toolkit/components/widgets/spin_box.h"

#include <QStringList>

namespace cadmora {

void bindToItem(CompactSpinBox *spinBox, lumetta::RangeConfigItem &item)
{
    const auto range = item.range();
    spinBox->setRange(range.first.toInt(), range.second.toInt());
    spinBox->setValue(cfg().get(item).toInt());
    // The lambda outlives this call, so it keeps a pointer to the item, which must live as long as
    // the field does.
    lumetta::RangeConfigItem *bound = &item;
    QObject::connect(spinBox, qOverload<int>(&QSpinBox::valueChanged), spinBox,
                     [bound](int value) { cfg().set(*bound, value); });
}

void bindToItem(ComboBox *comboBox, lumetta::OptionsConfigItem &item)
{
    QStringList texts;
    for (const QVariant &option : item.options())
        texts.append(option.toString());
    comboBox->addItems(texts);
    comboBox->setCurrentText(cfg().get(item).toString());
    lumetta::OptionsConfigItem *bound = &item;
    QObject::connect(comboBox, &ComboBox::currentTextChanged, comboBox,
                     [bound](const QString &text) { cfg().set(*bound, text); });
}

} // namespace cadmora
