#pragma once

#include <QImage>

class QWidget;

namespace testsupport {

// What the widget and its children paint themselves, over transparency
// (grab() would first fill the window colour), at the widget's pixel ratio.
QImage paintedOnly(QWidget *widget);

} // namespace testsupport
