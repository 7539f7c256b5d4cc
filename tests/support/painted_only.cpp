/*
 * Renders a widget into an image counted in device pixels: 100x50 at ratio 2 gives 200x100.
 */
#include "painted_only.h"

#include <QWidget>

namespace testsupport {

QImage paintedOnly(QWidget *widget)
{
    QImage image(widget->size() * widget->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(widget->devicePixelRatioF());
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background that render() draws by default.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace testsupport
