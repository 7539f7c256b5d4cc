/*
 * Lets a test inspect what a widget draws as exact geometry. A QPainter opened on a
 * RecordingDevice is served by its RecordingEngine: state changes arrive in updateState() and are
 * cached, and a later draw call stores its geometry, mapped to device coordinates, with a copy of
 * that cached state. record() renders a widget into a fresh device and returns only its shapes;
 * texts and pictures are read from a device the test renders into itself. The lists grow with each
 * render into the same device.
 */
#pragma once

// Records the shapes a widget paints, in its own coordinates, with the pen and
// brush each was drawn with: for checks of exact geometry that pixels blur
// (antialiased edges, rounded corners, fractional positions). Texts are kept
// with their pen and opacity, images with their target and clip; pixmaps are
// not recorded.

#include <QImage>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QWidget>

namespace paintrec {

struct Shape
{
    QPainterPath path;
    QPen pen;
    QBrush brush;
    bool antialiased = false;
    double opacity = 1;

    // A missing pen or brush gives an invalid colour, so it cannot be mistaken for a shape drawn
    // in black.
    QColor penColor() const { return pen.style() == Qt::NoPen ? QColor() : pen.color(); }
    QColor brushColor() const { return brush.style() == Qt::NoBrush ? QColor() : brush.color(); }
};

struct Text
{
    QString text;
    QColor pen;
    double opacity = 1;
    QPointF pos;  // the start of the baseline
    QBrush brush; // the pen's brush: a gradient fades a text
};

struct Picture
{
    QRectF target;
    QImage image;
    QPainterPath clip; // empty when no clip path was set
};

class RecordingEngine final : public QPaintEngine
{
public:
    // Claiming all features keeps QPainter from emulating any: gradients, transforms and opacity
    // arrive as set, and applying the transform is left to this engine.
    RecordingEngine() : QPaintEngine(AllFeatures) {}

    // QPainter refuses to start on a device whose engine returns false here.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyBrush)
            m_brush = state.brush();
        // Has to come before the clip path below, which is mapped with this transform when both
        // change in one update.
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
        if (state.state() & DirtyHints)
            m_antialiased = state.renderHints() & QPainter::Antialiasing;
        if (state.state() & DirtyOpacity)
            m_opacity = state.opacity();
        // The latest clip path replaces the kept one; it is not intersected with it.
        if (state.state() & DirtyClipPath)
            m_clip = state.clipOperation() == Qt::NoClip ? QPainterPath() : m_transform.map(state.clipPath());
        if (state.state() & DirtyClipEnabled && !state.isClipEnabled())
            m_clip = QPainterPath();
    }

    void drawPath(const QPainterPath &path) override { record(path); }
    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            QPainterPath path;
            path.addRect(rects[i]);
            record(path);
        }
    }
    void drawRects(const QRect *rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QRectF rect(rects[i]);
            drawRects(&rect, 1);
        }
    }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode) override
    {
        QPainterPath path;
        // The draw mode is not kept: polylines and polygons both end up as one closed path.
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        path.closeSubpath();
        record(path);
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &r, const QImage &image, const QRectF &sr, Qt::ImageConversionFlags) override
    {
        // Only the source part is kept, as a copy, with its rectangle rounded to whole pixels.
        pictures.append({m_transform.mapRect(r), image.copy(sr.toRect()), m_clip});
    }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        texts.append({item.text(), m_pen.color(), m_opacity, m_transform.map(p), m_pen.brush()});
    }

    QList<Shape> shapes;
    QList<Text> texts;
    // The qualification is needed: inside the engine, a bare Picture names the enumerator
    // inherited from QPaintEngine::Type.
    QList<paintrec::Picture> pictures;

private:
    void record(const QPainterPath &path)
    {
        // The initialisers follow the declaration order of Shape's fields; reordering those fields
        // breaks this line.
        shapes.append({m_transform.map(path), m_pen, m_brush, m_antialiased, m_opacity});
    }

    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
    bool m_antialiased = false;
    double m_opacity = 1;
    QPainterPath m_clip;
};

class RecordingDevice final : public QPaintDevice
{
public:
    explicit RecordingDevice(const QSize &size) : m_size(size) {}

    QPaintEngine *paintEngine() const override { return &m_engine; }
    QList<Shape> &shapes() { return m_engine.shapes; }
    QList<Text> &texts() { return m_engine.texts; }
    QList<paintrec::Picture> &pictures() { return m_engine.pictures; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmDepth: return 32;
        // A fixed resolution and a pixel ratio of 1 keep recorded coordinates independent of the
        // screen.
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
        }
    }

private:
    QSize m_size;
    // Mutable because paintEngine() is const yet must hand out an engine that can be modified.
    mutable RecordingEngine m_engine;
};

// What the widget itself (not its children) paints.
inline QList<Shape> record(QWidget *widget)
{
    RecordingDevice device(widget->size());
    // The empty region means the whole widget. The empty flags leave out the children and the
    // window background, both of which render() draws by default.
    widget->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    return device.shapes();
}

// The shapes drawn with this brush colour.
inline QList<Shape> withBrush(const QList<Shape> &shapes, const QColor &color)
{
    QList<Shape> found;
    for (const Shape &s : shapes) {
        if (s.brushColor() == color)
            found << s;
    }
    return found;
}

// Builds the outline QPainter::drawRoundedRect would draw for the same radius in both directions,
// for comparison with a recorded path.
inline QPainterPath roundedRect(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace paintrec
