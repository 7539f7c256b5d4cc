#pragma once

#include <QButtonGroup>
#include <QByteArray>
#include <QLabel>
#include <QStringList>
#include <QVariant>

#include "toolkit/base/config.h"
#include "toolkit/components/settings/expand_setting_card.h"
#include "toolkit/components/widgets/button.h"

namespace lumetta {
constexpr int kChoiceSpacing = 19;
constexpr int kChoiceMarginLeft = 48;
constexpr int kChoiceMarginVertical = 18;
} // namespace lumetta

// An expandable card bound to an options settings item: a radio button per
// option in the body, the current choice's text in the header.
class OptionsSettingCard : public ExpandSettingCard
{
    Q_OBJECT
public:
    OptionsSettingCard(lumetta::OptionsConfigItem *configItem, const lumetta::IconValue &icon, const QString &title,
                       const QString &content = QString(), const QStringList &texts = QStringList(),
                       QWidget *parent = nullptr);

    void setValue(const QVariant &value) override;

    // The dynamic property in which each button carries its option: the item's
    // name behind a prefix, so that an item named like a real property ("text")
    // cannot overwrite it.
    QByteArray optionProperty() const;

    QStringList texts;
    lumetta::OptionsConfigItem *configItem;
    QString configName;
    QLabel *choiceLabel;
    QButtonGroup *buttonGroup;

signals:
    void optionChanged(lumetta::OptionsConfigItem *item);

private:
    void _onButtonClicked(QAbstractButton *button);
    // Checks the button carrying the value and shows its text.
    void _showValue(const QVariant &value);
};
