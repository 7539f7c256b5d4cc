#pragma once

#include "toolkit/common/smooth_scroll.h"
#include "toolkit/components/widgets/scroll_bar.h"

#include <QEasingCurve>
#include <QMargins>
#include <QScrollArea>

#include <memory>

// The toolkit's scroll areas are no Tab stops: the controls in them take the
// focus, and the area scrolls to each (and by the keys a control leaves alone).

namespace lumetta {
// Shared by the toolkit's scroll areas.
void enableTransparentScrollAreaBackground(QScrollArea *area);
} // namespace lumetta

// A scroll area with overlay bars whose wheel notches glide.
class ScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit ScrollArea(QWidget *parent = nullptr);

    void enableTransparentBackground();
    // Qt's setters are not virtual: these take their place for callers of this class.
    void setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy);
    void setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy policy);

    // The margins the view keeps by itself (a header above it); room for
    // info bars comes on top of them.
    void setViewportMargins(int left, int top, int right, int bottom);
    void setViewportMargins(const QMargins &margins);
    QMargins ownViewportMargins() const { return m_ownMargins; }

    // While on, the view draws back from the info bars that stand at the top
    // or the foot of the area, so that nothing it shows, and no control that
    // takes the focus, lies under one; the control with the focus is kept in
    // sight as the view shrinks. The bars placed by the area's managers are
    // counted by themselves; bars that their owner places over the area ask
    // for their room with setHeldInfoBarRoom. Off by default.
    void setViewClearOfInfoBars(bool clear);
    bool isViewClearOfInfoBars() const { return m_clearOfBars; }
    void setHeldInfoBarRoom(int top, int bottom);
    // What the view gives up to bars now, beyond its own margins.
    QMargins infoBarRoom() const { return m_barRoom; }

    lumetta::SmoothScrollDelegate *scrollDelagate;

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void scheduleInfoBarRoom();
    void updateInfoBarRoom();

    QMargins m_ownMargins;
    QMargins m_heldRoom;
    QMargins m_barRoom;
    bool m_clearOfBars = false;
    bool m_roomPending = false;
};

// A scroll area whose wheel scrolls one direction only.
class SingleDirectionScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit SingleDirectionScrollArea(QWidget *parent = nullptr, Qt::Orientation orient = Qt::Vertical);
    ~SingleDirectionScrollArea() override;

    void setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy);
    void setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy policy);
    void setSmoothMode(lumetta::SmoothMode mode);
    void enableTransparentBackground();
    // Dialogs that hold the area set its margins from outside.
    using QAbstractScrollArea::setViewportMargins;

    Qt::Orientation orient;
    std::unique_ptr<lumetta::SmoothScroll> smoothScroll;
    SmoothScrollBar *vScrollBar;
    SmoothScrollBar *hScrollBar;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
};

// A scroll area whose wheel turns move the overlay bars through their animation.
class SmoothScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit SmoothScrollArea(QWidget *parent = nullptr);

    void setScrollAnimation(Qt::Orientation orient, int duration,
                            const QEasingCurve &easing = QEasingCurve::OutCubic);
    void enableTransparentBackground();
    void setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy);
    void setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy policy);

    lumetta::SmoothScrollDelegate *delegate;
};
