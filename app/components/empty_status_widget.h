#pragma once

#include "toolkit/base/icon.h"
#include "toolkit/components/widgets/card_widget.h"

#include <QColor>
#include <QSize>

class CaptionLabel;
class IconWidget;
class QVBoxLayout;

namespace cadmora {

inline constexpr int kEmptyStatusRadius = 10;
inline constexpr QSize kEmptyStatusIconSize{80, 80};
inline constexpr QColor kEmptyStatusFillLight{255, 255, 255, 200};
inline constexpr QColor kEmptyStatusFillDark{255, 255, 255, 13};
inline constexpr QColor kEmptyStatusTextLight{96, 96, 96};
inline constexpr QColor kEmptyStatusTextDark{216, 216, 216};

// A rounded card without an outline: a large icon above a one-line caption,
// telling the user that there is nothing to show.
class EmptyStatusWidget : public SimpleCardWidget
{
    Q_OBJECT
public:
    EmptyStatusWidget(const lumetta::IconValue &icon, const QString &text, QWidget *parent = nullptr);

    void setIcon(const lumetta::IconValue &icon);
    void setText(const QString &text);

    IconWidget *iconWidget;
    CaptionLabel *label;
    QVBoxLayout *vBoxLayout;

protected:
    QColor _normalBackgroundColor() const override;
    void paintEvent(QPaintEvent *e) override;

private:
    void _initWidget();
};

} // namespace cadmora
