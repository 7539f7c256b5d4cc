#include "toolkit/components/settings/setting_card_group.h"

#include <QLabel>
#include <QVBoxLayout>

#include "toolkit/common/font.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/layout/expand_layout.h"

using namespace lumetta;

SettingCardGroup::SettingCardGroup(const QString &title, QWidget *parent)
    : QWidget(parent)
    , titleLabel(new QLabel(title, this))
    , vBoxLayout(new QVBoxLayout(this))
    , cardLayout(new ExpandLayout())
{
    vBoxLayout->setContentsMargins(0, 0, 0, 0);
    vBoxLayout->setAlignment(Qt::AlignTop);
    vBoxLayout->setSpacing(0);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(kSettingCardGroupCardSpacing);

    vBoxLayout->addWidget(titleLabel);
    vBoxLayout->addSpacing(kSettingCardGroupTitleSpacing);
    vBoxLayout->addLayout(cardLayout, 1);

    SorvelStyleSheet::SETTING_CARD_GROUP.apply(this);
    lumetta::setFont(titleLabel, kSettingCardGroupTitleSize);
    titleLabel->adjustSize();
}

void SettingCardGroup::addSettingCard(QWidget *card)
{
    // The layout does not reparent: the card must be the group's child first.
    // Reparenting hides a card; one the caller did not hide shows again in a
    // visible group, as in Qt's own layouts.
    const bool explicitlyHidden = card->isHidden() && card->testAttribute(Qt::WA_WState_ExplicitShowHide);
    card->setParent(this);
    if (isVisible() && !explicitlyHidden)
        card->show();
    cardLayout->addWidget(card);
    adjustSize();
}

void SettingCardGroup::addSettingCards(const QList<QWidget *> &cards)
{
    for (QWidget *card : cards)
        addSettingCard(card);
}

void SettingCardGroup::adjustSize()
{
    const int h = cardLayout->heightForWidth(width()) + kSettingCardGroupHeaderHeight;
    resize(width(), h);
}
