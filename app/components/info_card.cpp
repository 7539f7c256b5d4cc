/*
 * Builds the card that presents the downloader: the picture on the left, and on the right a column
 * with the name and update button, the author link, three figures, the description and a last row
 * of two buttons. The constructor creates every member widget and layout, then initWidgets sets
 * sizes and wrapping and ends by calling initLayout, which nests the layouts and fills them.
 * Afterwards only setVersion changes what is shown.
 */
#include "app/components/info_card.h"

#include "app/components/info_card_icon.h"
#include "app/components/statistic_widget.h"
#include "toolkit/base/icon.h"
#include "toolkit/common/font.h"
#include "toolkit/components/layout/card_row_layout.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/components/widgets/separator.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QUrl>
#include <QVBoxLayout>

namespace cadmora {

Z3I8ZEInfoCard::Z3I8ZEInfoCard(QWidget *parent)
    : SimpleCardWidget(parent)
{
    setBorderRadius(kInfoCardRadius);

    auto *icon = new InfoCardIcon(QIcon(DOWNLOADER_ICON_PATH).pixmap(kInfoCardIconWidth, kInfoCardIconWidth), this);
    // Lets the picture shrink from 120 px down to 64 on a narrow card.
    icon->setMinimumSide(kInfoCardIconMinimumWidth);
    iconLabel = icon;
    nameLabel = new TitleLabel(QCoreApplication::translate("Z3I8ZEInfoCard", "D3O8 Downloader"), this);
    updateButton = new PrimaryPushButton(QCoreApplication::translate("Z3I8ZEInfoCard", "Update"), this);
    companyLabel = new HyperlinkLabel(QUrl(DOWNLOADER_PROJECT_URL), DOWNLOADER_AUTHOR, this);
    // The card translates the titles; the values are shown as they stand.
    versionWidget
        = new StatisticsWidget(QCoreApplication::translate("Z3I8ZEInfoCard", "Version"), DOWNLOADER_VERSION, this);
    fileSizeWidget = new StatisticsWidget(QCoreApplication::translate("Z3I8ZEInfoCard", "File Size"),
                                          DOWNLOADER_FILE_SIZE, this);
    updateTimeWidget = new StatisticsWidget(QCoreApplication::translate("Z3I8ZEInfoCard", "Update Time"),
                                            DOWNLOADER_UPDATE_TIME, this);
    descriptionLabel = new BodyLabel(
        QCoreApplication::translate("Z3I8ZEInfoCard",
                                    "Cross-Platform, modern and powerful stream downloader for MPD/D3O8/ISM. "
                                    "Supports regular AES-128-CBC decryption, multi threading and custom request "
                                    "headers."),
        this);
    tagButton = new PillPushButton(QCoreApplication::translate("Z3I8ZEInfoCard", "D3O8"), this);
    shareButton = new TransparentToolButton(lumetta::SorvelIcon::SHARE, this);

    // Only this layout is installed on the card; the others are created without a parent and join
    // it when initLayout nests them.
    hBoxLayout = new QHBoxLayout(this);
    vBoxLayout = new QVBoxLayout;
    topLayout = new lumetta::CardRowLayout;
    statisticsLayout = new QHBoxLayout;
    buttonLayout = new QHBoxLayout;

    // Has to come last, since the steps it starts dereference the widgets and layouts created
    // above.
    initWidgets();
}

void Z3I8ZEInfoCard::initWidgets()
{
    iconLabel->setBorderRadius(kInfoCardRadius, kInfoCardRadius, kInfoCardRadius, kInfoCardRadius);

    updateButton->setFixedWidth(kInfoCardUpdateButtonWidth);
    // At a large zoom the card is narrower than the name beside Update.
    nameLabel->setWordWrap(true);
    descriptionLabel->setWordWrap(true);

    // A click must not leave the tag looking switched on.
    tagButton->setCheckable(false);
    lumetta::setFont(tagButton, 12);
    tagButton->setFixedSize(kInfoCardTagSize);

    shareButton->setFixedSize(kInfoCardShareSize);
    shareButton->setIconSize(kInfoCardShareIconSize);

    nameLabel->setObjectName(QStringLiteral("nameLabel"));
    descriptionLabel->setObjectName(QStringLiteral("descriptionLabel"));
    initLayout();
}

// Meant to run once, from initWidgets: a further call would add the spacings again and create two
// more separators.
void Z3I8ZEInfoCard::initLayout()
{
    hBoxLayout->setSpacing(30);
    hBoxLayout->setContentsMargins(34, 24, 24, 24);
    // Its height follows the width the card leaves it.
    hBoxLayout->addWidget(iconLabel, 0, Qt::AlignVCenter);
    hBoxLayout->addLayout(vBoxLayout);

    vBoxLayout->setContentsMargins(0, 0, 0, 0);
    // With no spacing of its own, the column gets its gaps from the explicit addSpacing calls, so
    // each can differ: 3 below the name, 20 around the figures, 12 above the buttons.
    vBoxLayout->setSpacing(0);
    vBoxLayout->addLayout(topLayout);

    // The row takes layouts for its text and its controls, so the name and the button are each
    // wrapped in one without margins.
    auto *nameLayout = new QVBoxLayout;
    nameLayout->setContentsMargins(0, 0, 0, 0);
    nameLayout->addWidget(nameLabel);
    auto *updateLayout = new QHBoxLayout;
    updateLayout->setContentsMargins(0, 0, 0, 0);
    updateLayout->addWidget(updateButton);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(kInfoCardTopSpacing);
    topLayout->setText(nameLayout);
    topLayout->setControls(updateLayout);

    vBoxLayout->addSpacing(3);
    vBoxLayout->addWidget(companyLabel);
    vBoxLayout->addSpacing(20);
    vBoxLayout->addLayout(statisticsLayout);

    statisticsLayout->setContentsMargins(0, 0, 0, 0);
    statisticsLayout->setSpacing(10);
    statisticsLayout->addWidget(versionWidget);
    // Created without a parent; the card becomes its owner through the layout.
    statisticsLayout->addWidget(new VerticalSeparator);
    statisticsLayout->addWidget(fileSizeWidget);
    statisticsLayout->addWidget(new VerticalSeparator);
    statisticsLayout->addWidget(updateTimeWidget);
    // Aligns the row as a whole, so spare width stays to the right of the last figure instead of
    // spreading between them.
    statisticsLayout->setAlignment(Qt::AlignLeft);

    vBoxLayout->addSpacing(20);
    vBoxLayout->addWidget(descriptionLabel);
    vBoxLayout->addSpacing(12);

    buttonLayout->setContentsMargins(0, 0, 0, 0);
    vBoxLayout->addLayout(buttonLayout);
    buttonLayout->addWidget(tagButton, 0, Qt::AlignLeft);
    // The opposite alignments push the two buttons to the two ends of the row.
    buttonLayout->addWidget(shareButton, 0, Qt::AlignRight);
}

void Z3I8ZEInfoCard::setVersion(const QString &version)
{
    // The constructor's "v0.3.0" stays until the first call; setVersion() then shows "0.3.0", and
    // setVersion("1.2") shows "1.2", with no "v" added.
    const QString text = version.isEmpty() ? QStringLiteral("0.3.0") : version;
    versionWidget->valueLabel->setText(text);
    // Black is for the light theme, white for the dark one.
    versionWidget->valueLabel->setTextColor(QColor(0, 0, 0), QColor(255, 255, 255));
}

} // namespace cadmora
