#pragma once

#include <QString>
#include <QWidget>

class BodyLabel;
class CaptionLabel;
class QVBoxLayout;

namespace cadmora {

inline constexpr int kStatisticSideMargin = 16;
inline constexpr int kStatisticValueFontSize = 18;

// One figure shown as its value above a small caption.
class StatisticsWidget : public QWidget
{
    Q_OBJECT
public:
    StatisticsWidget(const QString &title, const QString &value, QWidget *parent = nullptr);

    CaptionLabel *titleLabel;
    BodyLabel *valueLabel;
    QVBoxLayout *vBoxLayout;
};

} // namespace cadmora
