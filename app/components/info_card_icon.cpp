#include "app/components/info_card_icon.h"

namespace cadmora {

void InfoCardIcon::_postInit()
{
    ImageLabel::_postInit();
    // The picture fixes the label to its own size; here it is the largest.
    const QSize largest = image.isNull() ? QSize() : image.size();
    setMinimumSize(m_minimum, m_minimum);
    setMaximumSize(largest.isValid() ? largest : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void InfoCardIcon::setMinimumSide(int minimum)
{
    m_minimum = minimum;
    setMinimumSize(minimum, minimum);
}

QSize InfoCardIcon::sizeHint() const
{
    return maximumSize().boundedTo(image.size());
}

QSize InfoCardIcon::minimumSizeHint() const
{
    return QSize(m_minimum, m_minimum);
}

} // namespace cadmora
