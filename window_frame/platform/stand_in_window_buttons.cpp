/*
 * Draws three round window buttons and carries out their clicks on the window that holds them. The
 * strip spans the window's width but is masked down to the buttons that are not hidden, so the
 * content beneath stays reachable. Its event filter watches the buttons to renew the mask and the
 * window to keep width and stacking right. Hover is shared: the strip's state decides whether the
 * buttons show their glyphs.
 */
#include "window_frame/platform/stand_in_window_buttons.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>

StandInWindowButton::StandInWindowButton(Kind kind, QWidget *parent)
    : QAbstractButton(parent)
    , m_kind(kind)
{
    setFixedSize(WIDTH, HEIGHT);
    setCursor(Qt::ArrowCursor);
    // A click must not take the keyboard focus from the window's content.
    setFocusPolicy(Qt::NoFocus);
    static const char *const names[] = {"close", "minimize", "zoom"};
    // The names are indexed by the kind's number, so their order must follow the Kind enumerators.
    setObjectName(QString::fromLatin1(names[static_cast<int>(kind)]));
}

QColor StandInWindowButton::discColor() const
{
    switch (m_kind) {
    case Kind::CLOSE:
        return CLOSE_COLOR;
    case Kind::MINIATURIZE:
        return MINIATURIZE_COLOR;
    case Kind::ZOOM:
        return ZOOM_COLOR;
    }
    return CLOSE_COLOR;
}

// Asks the strip, not the button itself, so that pointing at one button shows the glyphs on all of
// them.
bool StandInWindowButton::showsGlyph() const
{
    return parentWidget() && parentWidget()->underMouse();
}

void StandInWindowButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Dividing by 2.0 keeps half pixels, so the disc stays centred when the leftover space is odd.
    const QRectF disc((WIDTH - DISC_DIAMETER) / 2.0, (HEIGHT - DISC_DIAMETER) / 2.0, DISC_DIAMETER, DISC_DIAMETER);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isDown() ? discColor().darker(120) : discColor());
    painter.drawEllipse(disc);
    if (!showsGlyph())
        return;

    QPen pen(GLYPH_COLOR, 1.2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const QPointF c = disc.center();
    // Reach from the centre in each direction, so the minimise bar runs from x - 3 to x + 3.
    const double arm = 3;
    switch (m_kind) {
    case Kind::CLOSE:
        painter.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
        painter.drawLine(c + QPointF(arm, -arm), c + QPointF(-arm, arm));
        break;
    case Kind::MINIATURIZE:
        painter.drawLine(c + QPointF(-arm, 0), c + QPointF(arm, 0));
        break;
    case Kind::ZOOM:
        painter.drawLine(c + QPointF(-arm, 0), c + QPointF(arm, 0));
        painter.drawLine(c + QPointF(0, -arm), c + QPointF(0, arm));
        break;
    }
}

// Qt ownership runs from window to strip to buttons. The strip has no mask yet; updateMask() has
// to run once the buttons are placed.
StandInButtonStrip::StandInButtonStrip(QWidget *window)
    : QWidget(window)
    , m_close(new StandInWindowButton(StandInWindowButton::Kind::CLOSE, this))
    , m_miniaturize(new StandInWindowButton(StandInWindowButton::Kind::MINIATURIZE, this))
    , m_zoom(new StandInWindowButton(StandInWindowButton::Kind::ZOOM, this))
{
    setObjectName(QStringLiteral("standInButtonStrip"));
    setGeometry(0, 0, window->width(), HEIGHT);
    for (StandInWindowButton *button : {m_close, m_miniaturize, m_zoom}) {
        button->installEventFilter(this);
        connect(button, &QAbstractButton::clicked, this, [this, button] { onButtonClicked(button->kind()); });
    }
    // A child widget does not follow its parent's size by itself, and later siblings are stacked
    // above it.
    window->installEventFilter(this);
}

StandInWindowButton *StandInButtonStrip::button(StandInWindowButton::Kind kind) const
{
    switch (kind) {
    case StandInWindowButton::Kind::CLOSE:
        return m_close;
    case StandInWindowButton::Kind::MINIATURIZE:
        return m_miniaturize;
    case StandInWindowButton::Kind::ZOOM:
        return m_zoom;
    }
    return nullptr;
}

void StandInButtonStrip::updateMask()
{
    QRegion region;
    for (StandInWindowButton *button : {m_close, m_miniaturize, m_zoom}) {
        // isHidden() is the button's own setting. isVisible() would be false for every button
        // until the window is shown, leaving the region empty.
        if (!button->isHidden())
            region += button->geometry();
    }
    // An empty mask would mean no mask at all, so an empty strip hides instead.
    if (region.isEmpty()) {
        hide();
        return;
    }
    // Button geometry is already in strip coordinates, as setMask() expects. With zoom hidden,
    // only the close and miniaturize rectangles remain.
    setMask(region);
    show();
    raise();
}

// Only observes: the event goes on to the base class and reaches its target as usual.
bool StandInButtonStrip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            resize(parentWidget()->width(), HEIGHT);
        else if (event->type() == QEvent::ChildAdded && isVisible())
            raise();
    } else if (event->type() == QEvent::Move || event->type() == QEvent::Show || event->type() == QEvent::Hide) {
        updateMask();
    }
    return QWidget::eventFilter(watched, event);
}

// Entering the strip changes what showsGlyph() returns for all buttons, but Qt does not repaint
// them for that, so each is updated here and again on leaving.
void StandInButtonStrip::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    for (StandInWindowButton *button : {m_close, m_miniaturize, m_zoom})
        button->update();
}

void StandInButtonStrip::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    for (StandInWindowButton *button : {m_close, m_miniaturize, m_zoom})
        button->update();
}

// The strip's parent is the window acted on. close() may be refused by the window's own close
// handler.
void StandInButtonStrip::onButtonClicked(StandInWindowButton::Kind kind)
{
    QPointer<QWidget> window = parentWidget();
    if (!window)
        return;
    switch (kind) {
    case StandInWindowButton::Kind::CLOSE:
        window->close();
        break;
    case StandInWindowButton::Kind::MINIATURIZE:
        window->showMinimized();
        break;
    case StandInWindowButton::Kind::ZOOM:
        // Zoom is a toggle: the first click maximises, the next restores.
        if (window->isMaximized())
            window->showNormal();
        else
            window->showMaximized();
        break;
    }
}
