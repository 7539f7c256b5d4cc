#pragma once

#include <QButtonGroup>
#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "toolkit/base/config.h"
#include "toolkit/components/settings/expand_setting_card.h"
#include "toolkit/components/widgets/button.h"

namespace lumetta {
constexpr QMargins kCustomColorRowMargins{48, 18, 44, 18};
} // namespace lumetta

// Keeps a colour settings item at its default or gives it a colour of the
// user's own, picked in the colour dialog. The item is read once, when the
// card is built.
class CustomColorSettingCard : public ExpandGroupSettingCard
{
    Q_OBJECT
public:
    CustomColorSettingCard(lumetta::ConfigItem *configItem, const lumetta::IconValue &icon, const QString &title,
                           const QString &content = QString(), QWidget *parent = nullptr, bool enableAlpha = false);

    bool enableAlpha;
    lumetta::ConfigItem *configItem;
    QColor defaultColor;
    QColor customColor;
    QLabel *choiceLabel;
    QWidget *radioWidget;
    QVBoxLayout *radioLayout;
    RadioButton *defaultRadioButton;
    RadioButton *customRadioButton;
    QButtonGroup *buttonGroup;
    QWidget *customColorWidget;
    QHBoxLayout *customColorLayout;
    QLabel *customLabel;
    QPushButton *chooseColorButton;

signals:
    void colorChanged(const QColor &color);

private:
    void _initWidget();
    void _initLayout();
    void _onRadioButtonClicked(QAbstractButton *button);
    void _showColorDialog();
    void _onCustomColorChanged(const QColor &color);
};
