/*
 * Colours a widget through its palette's Window role, which the automatic background fill paints.
 */
#include "plain_window.h"

#include <QPalette>

namespace testsupport {

PlainWindow::PlainWindow(const QColor &color, const QSize &size)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    resize(size);
}

} // namespace testsupport
