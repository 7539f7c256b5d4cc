#pragma once

#include <QLabel>
#include <QList>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include "toolkit/components/layout/expand_layout.h"

namespace lumetta {

constexpr int kSettingCardGroupTitleSize = 20;
constexpr int kSettingCardGroupTitleSpacing = 12;
constexpr int kSettingCardGroupCardSpacing = 2;
// Room above the cards: the title line, its gap and what the title's layout adds.
constexpr int kSettingCardGroupHeaderHeight = 46;
} // namespace lumetta

// Setting cards stacked under a title; the group is as high as its cards need
// and follows their height changes.
class SettingCardGroup : public QWidget
{
    Q_OBJECT
public:
    explicit SettingCardGroup(const QString &title, QWidget *parent = nullptr);

    // The group becomes the card's parent; a card it already holds is not added again.
    void addSettingCard(QWidget *card);
    void addSettingCards(const QList<QWidget *> &cards);

    // Hides QWidget's: the height from the visible cards, the width kept.
    void adjustSize();

    QLabel *titleLabel;
    QVBoxLayout *vBoxLayout;
    lumetta::ExpandLayout *cardLayout;
};
