#pragma once

#include <QColor>
#include <QSize>
#include <QWidget>

namespace testsupport {

// A window of one colour that the widgets under test stand on or open over.
class PlainWindow : public QWidget
{
public:
    explicit PlainWindow(const QColor &color = Qt::white, const QSize &size = QSize(800, 600));
    explicit PlainWindow(const QSize &size) : PlainWindow(Qt::white, size) {}
};

} // namespace testsupport
