/*
 * Lays out one figure, with the value in a larger, semi-bold font above its caption.
 */
#include "app/components/statistic_widget.h"

#include "toolkit/common/font.h"
#include "toolkit/components/widgets/label.h"

#include <QVBoxLayout>

namespace cadmora {

StatisticsWidget::StatisticsWidget(const QString &title, const QString &value, QWidget *parent)
    : QWidget(parent)
    , titleLabel(new CaptionLabel(title, this))
    , valueLabel(new BodyLabel(value, this))
    , vBoxLayout(new QVBoxLayout(this))
{
    vBoxLayout->setContentsMargins(kStatisticSideMargin, 0, kStatisticSideMargin, 0);
    // Top and bottom alignment send spare height between the two labels instead of around them.
    vBoxLayout->addWidget(valueLabel, 0, Qt::AlignTop);
    vBoxLayout->addWidget(titleLabel, 0, Qt::AlignBottom);

    lumetta::setFont(valueLabel, kStatisticValueFontSize, QFont::DemiBold);
    // Object names let a style sheet address the two labels separately.
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    valueLabel->setObjectName(QStringLiteral("valueLabel"));
}

} // namespace cadmora
