/*
 * Draws the caption buttons and tracks their interaction state. Mouse events set the state and
 * request a repaint; each paint then looks up the colour pair for that state, fills the background
 * and adds the glyph. Minimise and maximise draw lines with a shared pen, while close renders an
 * SVG whose strokes are recoloured first.
 */
#include "window_frame/titlebar/title_bar_buttons.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

TitleBarButton::TitleBarButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::ArrowCursor);
    setFixedSize(WIDTH, HEIGHT);
    _state = State::NORMAL;
    // Defaults only: a subclass constructor or a style sheet's qproperty entries run later and
    // replace them.
    _normalColor = DEFAULT_NORMAL_COLOR;
    _hoverColor = DEFAULT_HOVER_COLOR;
    _pressedColor = DEFAULT_PRESSED_COLOR;
    _normalBgColor = DEFAULT_NORMAL_BG_COLOR;
    _hoverBgColor = DEFAULT_HOVER_BG_COLOR;
    _pressedBgColor = DEFAULT_PRESSED_BG_COLOR;
}

void TitleBarButton::setState(State state)
{
    _state = state;
    update();
}

bool TitleBarButton::isPressed() const
{
    return _state == State::PRESSED;
}

void TitleBarButton::storeColor(QColor &field, const QColor &color)
{
    field = color;
    update();
}

QPair<QColor, QColor> TitleBarButton::_getColors() const
{
    switch (_state) {
    case State::NORMAL:
        return {_normalColor, _normalBgColor};
    case State::HOVER:
        return {_hoverColor, _hoverBgColor};
    default:
        return {_pressedColor, _pressedBgColor};
    }
}

void TitleBarButton::enterEvent(QEnterEvent *e)
{
    setState(State::HOVER);
    QAbstractButton::enterEvent(e);
}

void TitleBarButton::leaveEvent(QEvent *e)
{
    setState(State::NORMAL);
    QAbstractButton::leaveEvent(e);
}

void TitleBarButton::mousePressEvent(QMouseEvent *e)
{
    // Other buttons are swallowed: neither armed nor passed to the title bar.
    if (e->button() != Qt::LeftButton)
        return;
    setState(State::PRESSED);
    // The base class arms the button here; without this call no clicked signal would follow on
    // release.
    QAbstractButton::mousePressEvent(e);
}

void TitleBarButton::paintBackground(QPainter &painter, const QColor &background)
{
    painter.setBrush(background);
    painter.setPen(Qt::NoPen);
    painter.drawRect(rect());
}

void TitleBarButton::paintLineGlyphBase(QPainter &painter)
{
    const auto [color, background] = _getColors();
    paintBackground(painter, background);
    // Has to follow the background, which leaves its own brush set and the pen off. With that
    // brush still active, rectangles would be filled instead of outlined.
    painter.setBrush(Qt::NoBrush);
    QPen pen(color, 1);
    // A cosmetic pen ignores the painter's scale, so the line keeps its width when MaximizeButton
    // scales down.
    pen.setCosmetic(true);
    painter.setPen(pen);
}

SvgTitleBarButton::SvgTitleBarButton(const QString &iconPath, QWidget *parent)
    : TitleBarButton(parent)
{
    setIcon(iconPath);
}

void SvgTitleBarButton::setIcon(const QString &iconPath)
{
    QFile file(iconPath);
    // A missing file leaves an empty document: the button then paints no glyph.
    _svgDom = QDomDocument();
    if (file.open(QIODevice::ReadOnly))
        _svgDom.setContent(file.readAll());
    file.close();
}

void SvgTitleBarButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const auto [color, background] = _getColors();
    paintBackground(painter, background);

    // name() gives "#rrggbb" without alpha, so white becomes "#ffffff" and a translucent glyph
    // colour is drawn opaque.
    const QString stroke = color.name();
    const QDomNodeList paths = _svgDom.elementsByTagName(QStringLiteral("path"));
    // Edits the stored document in place, overwriting the stroke of the previous paint. Elements
    // other than path keep their own colours.
    for (int i = 0; i < paths.count(); ++i)
        paths.at(i).toElement().setAttribute(QStringLiteral("stroke"), stroke);

    QSvgRenderer renderer(_svgDom.toByteArray());
    renderer.render(&painter, QRectF(rect()));
}

void MinimizeButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintLineGlyphBase(painter);
    // Centred: 18 pixels remain on either side of the 10 pixel span in a width of 46, and 16 is
    // half the height.
    painter.drawLine(18, 16, 28, 16);
}

MaximizeButton::MaximizeButton(QWidget *parent)
    : TitleBarButton(parent)
{
    _isMax = false;
}

void MaximizeButton::setMaxState(bool isMax)
{
    // Window state changes that leave the maximised state alone must not wipe out a hover or
    // press.
    if (_isMax == isMax)
        return;
    _isMax = isMax;
    // Clears a PRESSED state left by the click that led here, and requests the repaint that shows
    // the new glyph.
    setState(State::NORMAL);
}

MaximizeButton::Glyph MaximizeButton::glyphGeometry(bool isMax, qreal r)
{
    Glyph glyph;
    if (!isMax) {
        // At r = 1.5 this is (27, 16, 15, 15): 16.5 is truncated to 16, keeping the edges on whole
        // device pixels.
        glyph.front = QRect(int(18 * r), int(11 * r), int(10 * r), int(10 * r));
        return glyph;
    }
    glyph.front = QRect(int(18 * r), int(13 * r), int(8 * r), int(8 * r));
    // y0 deliberately stays untruncated.
    const qreal x0 = int(18 * r) + int(2 * r);
    const qreal y0 = 13 * r;
    const qreal dw = int(2 * r);
    // An open line around the part of the rear window that shows. At r = 1 the front is (18, 13,
    // 8, 8) and the line runs (20,13), (20,11), (28,11), (28,19), (26,19), from the front's top
    // edge to its right edge.
    glyph.backOutline = {QPointF(x0, y0), QPointF(x0, y0 - dw), QPointF(x0 + 8 * r, y0 - dw),
                         QPointF(x0 + 8 * r, y0 - dw + 8 * r), QPointF(x0 + 8 * r - dw, y0 - dw + 8 * r)};
    return glyph;
}

void MaximizeButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintLineGlyphBase(painter);

    const qreal r = devicePixelRatioF();
    // Cancels the device pixel ratio, since the glyph is given in device pixels. The background
    // was filled before this, in logical units.
    painter.scale(1 / r, 1 / r);
    const Glyph glyph = glyphGeometry(_isMax, r);
    painter.drawRect(glyph.front);
    if (!glyph.backOutline.isEmpty()) {
        QPainterPath path(glyph.backOutline.first());
        for (int i = 1; i < glyph.backOutline.size(); ++i)
            path.lineTo(glyph.backOutline.at(i));
        painter.drawPath(path);
    }
}

// The icon is read once, during construction, so the resource must be registered by then or the
// glyph stays empty.
CloseButton::CloseButton(QWidget *parent)
    : SvgTitleBarButton(QString::fromLatin1(ICON_PATH), parent)
{
    setHoverColor(Qt::white);
    setPressedColor(Qt::white);
    setHoverBackgroundColor(HOVER_BG_COLOR);
    setPressedBackgroundColor(PRESSED_BG_COLOR);
}
