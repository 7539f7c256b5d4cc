#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRegion>

class QGraphicsDropShadowEffect;
class QWidget;

namespace lumetta {

// The drop shadow of a pop-up window's body, shown in the translucent margin the
// window keeps around the body. Translucency needs a compositing manager: without
// one the margin shows black. So whenever the window is shown without one, the
// shadow is off and the window is cut to the pixels its body paints, with the
// body's own fill beneath its soft edge. Size and place of the window stay as they
// are, so every placement that counts the margin still puts the body where it goes
// with a compositing manager.
class PopupShadow : public QObject
{
    Q_OBJECT
public:
    // The shadow of this pop-up window, made at the first call; the window owns it.
    static PopupShadow *of(QWidget *window);

    // Installs the drop shadow on body, a widget inside the window's margin (see
    // installDropShadow); the body's shadow before is replaced.
    QGraphicsDropShadowEffect *install(QWidget *body, qreal blurRadius, const QPointF &offset, const QColor &color);

    // The window's own mask (window coordinates, empty for none); while the window is
    // cut to its body, only where both meet shows.
    void setMask(const QRegion &region);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PopupShadow(QWidget *window);

    void applyCompositing();
    void updateShape();
    void updateMask();

    QWidget *const m_window;
    QPointer<QWidget> m_body;
    QPointer<QGraphicsDropShadowEffect> m_effect;
    QRegion m_ownMask;
    // The pixels the body paints, in window coordinates, and the colour beneath
    // them, while cut.
    QRegion m_shape;
    QColor m_backdrop;
    bool m_cut = false;
    // Whether the window's mask is one this object set.
    bool m_maskSet = false;
    bool m_shown = false;
    // The shadow this object switched off, to switch it on again.
    bool m_effectSwitchedOff = false;
};

// PopupShadow::of(window)->install(body, ...): the shadow of every pop-up family.
QGraphicsDropShadowEffect *installPopupShadow(QWidget *window, QWidget *body, qreal blurRadius,
                                              const QPointF &offset, const QColor &color);

// Sets a pop-up window's own mask, through its PopupShadow when it has one.
void setPopupMask(QWidget *window, const QRegion &region);

} // namespace lumetta
