#pragma once

class QWidget;

namespace testsupport {

// Whether the control shows the keyboard's focus mark (false for none).
bool isMarked(const QWidget *widget);

} // namespace testsupport
