#pragma once

// Helpers of the acrylic tests: an opaque window to grab the screen over
// (plain, or painted so that every pixel tells its own global position), and
// a counter of the warnings written.

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QWidget>
#include <QtTest>

#include <atomic>

namespace acrylic {

// Pixel (x, y) of the coded backdrop: low bytes of x and y in red and green,
// their high bits in blue.
inline QColor codeOf(int x, int y)
{
    return QColor(x & 255, y & 255, ((x >> 8) << 4) | (y >> 8));
}

inline QPoint decode(const QColor &c)
{
    return QPoint(c.red() | ((c.blue() >> 4) << 8), c.green() | ((c.blue() & 15) << 8));
}

// An opaque 800 x 800 frameless window at the screen's top-left corner; the
// offscreen screen composes grabs from shown windows only.
class Backdrop : public QWidget
{
public:
    explicit Backdrop(const QColor &color = QColor()) : m_color(color)
    {
        setWindowFlags(Qt::FramelessWindowHint);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(0, 0, 800, 800);
    }

    bool showAndWait()
    {
        show();
        if (!QTest::qWaitForWindowExposed(this))
            return false;
        QCursor::setPos(400, 400);
        // The first paint reaches the screen before anyone grabs it.
        return QTest::qWaitFor([this] { return painted; }, 5000);
    }

    bool painted = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (m_color.isValid()) {
            painter.fillRect(rect(), m_color);
        } else {
            QImage image(size(), QImage::Format_RGB32);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixelColor(x, y, codeOf(x + this->x(), y + this->y()));
            painter.drawImage(0, 0, image);
        }
        painted = true;
    }

private:
    QColor m_color;
};

// The global top-left that a grabbed image of the coded backdrop was taken at.
inline QPoint grabbedAt(const QPixmap &pixmap)
{
    return decode(pixmap.toImage().pixelColor(0, 0));
}

inline std::atomic_int &warnings()
{
    static std::atomic_int count{0};
    return count;
}

inline void countWarnings(QtMsgType type, const QMessageLogContext &, const QString &)
{
    if (type == QtWarningMsg)
        ++warnings();
}

inline bool near(const QColor &a, const QColor &b, int tolerance = 2)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}

} // namespace acrylic
