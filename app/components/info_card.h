#pragma once

#include "toolkit/components/widgets/card_widget.h"

#include <QSize>
#include <QString>

class BodyLabel;
class HyperlinkLabel;
class ImageLabel;
class PillPushButton;
class PrimaryPushButton;
class QHBoxLayout;
class QVBoxLayout;
class TitleLabel;
class TransparentToolButton;

namespace lumetta {
class CardRowLayout;
}

namespace cadmora {

class StatisticsWidget;

inline const QString DOWNLOADER_ICON_PATH = QStringLiteral(":/app/images/ico/Z3I8ZE.ico");
inline const QString DOWNLOADER_AUTHOR = QStringLiteral("z3i8ze-project");
inline const QString DOWNLOADER_PROJECT_URL = QStringLiteral("https://git.example.org/z3i8ze-project/N_z3i8ZE-RE");
// Shown as they stand: facts about the release, never translated.
inline const QString DOWNLOADER_VERSION = QStringLiteral("v0.3.0");
inline const QString DOWNLOADER_FILE_SIZE = QStringLiteral("19MB");
inline const QString DOWNLOADER_UPDATE_TIME = QStringLiteral("2024-12-01");

inline constexpr int kInfoCardRadius = 8;
inline constexpr int kInfoCardIconWidth = 120;
// Where the card is too narrow for the whole picture beside its text.
inline constexpr int kInfoCardIconMinimumWidth = 64;
inline constexpr int kInfoCardUpdateButtonWidth = 160;
// Between the name and Update.
inline constexpr int kInfoCardTopSpacing = 10;
inline constexpr QSize kInfoCardTagSize{80, 32};
inline constexpr QSize kInfoCardShareSize{32, 32};
inline constexpr QSize kInfoCardShareIconSize{14, 14};

// The card at the head of the home page that presents the outside
// downloader. Everything on it is fixed when it is built; its buttons are
// only for show.
class Z3I8ZEInfoCard : public SimpleCardWidget
{
    Q_OBJECT
public:
    explicit Z3I8ZEInfoCard(QWidget *parent = nullptr);

    void initLayout();
    // An empty text shows "0.3.0"; any other is shown as it stands.
    void setVersion(const QString &version = QString());

    ImageLabel *iconLabel;
    TitleLabel *nameLabel;
    PrimaryPushButton *updateButton;
    HyperlinkLabel *companyLabel;
    StatisticsWidget *versionWidget;
    StatisticsWidget *fileSizeWidget;
    StatisticsWidget *updateTimeWidget;
    BodyLabel *descriptionLabel;
    PillPushButton *tagButton;
    TransparentToolButton *shareButton;
    QHBoxLayout *hBoxLayout;
    QVBoxLayout *vBoxLayout;
    // The name, and Update at its right or, on a narrow card, below it.
    lumetta::CardRowLayout *topLayout;
    QHBoxLayout *statisticsLayout;
    QHBoxLayout *buttonLayout;

private:
    void initWidgets();
};

} // namespace cadmora
