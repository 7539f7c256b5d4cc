#pragma once

#include "toolkit/components/widgets/label.h"

namespace cadmora {

// The picture at the head of the downloader card: square, at most as large
// as it was made, and smaller, down to `minimum`, where a large zoom leaves
// the card too narrow for it beside the text.
class InfoCardIcon : public ImageLabel
{
    Q_OBJECT
    LUMETTA_IMAGE_LABEL_FORMS(InfoCardIcon, ImageLabel)

    void setMinimumSide(int minimum);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void _postInit() override;

private:
    int m_minimum = 0;
};

} // namespace cadmora
