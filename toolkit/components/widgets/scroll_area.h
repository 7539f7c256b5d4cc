#pragma once

#include "toolkit/common/smooth_scroll.h"
#include "toolkit/components/widgets/scroll_bar.h"

#include <QEasingCurve>
#include <QHash>
#include <QMargins>
#include <QPointer>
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

    // A short view: while the header (the view's own top margin) and the
    // bars at the top would leave the view fewer pixels than this, they
    // scroll with the content, above it, as one column; the bars at the foot
    // stay where they stand, and the column is seen above them. 0: never.
    void setMinimumClearViewHeight(int height);
    int minimumClearViewHeight() const { return m_minimumClearView; }
    bool isHeaderScrolling() const { return m_lead > 0; }
    // How far the header has scrolled away; 0 while it stands.
    int headerScroll() const { return m_headerScroll; }
    // Where in the area the header can be seen: all of it while it stands,
    // above the bars at the foot while it scrolls.
    QRect headerSight() const;
    // For a widget that stands over the header from outside the area (a bar
    // its owner places on a parent of it): puts it at `rest`, in its
    // parent's frame, less the header's scroll, clipped to headerSight.
    void placeWithHeader(QWidget *widget, const QPoint &rest) const;

    // Scrolls the least that brings the whole of the control into sight,
    // `margin` clear of the view's edges where there is room for it: inside
    // the view, off the overlay scroll bars on show, or for a control of the
    // header, inside headerSight. (Qt's ensureWidgetVisible settles for a
    // text control's cursor and leaves the rest of it out of sight.) With
    // the view clear of bars, every control that takes the focus is brought
    // into sight so.
    void ensureControlVisible(QWidget *control, int margin = kControlSightMargin);

    static constexpr int kControlSightMargin = 10;
    static constexpr int kMinimumClearViewHeight = 160;

    lumetta::SmoothScrollDelegate *scrollDelagate;

signals:
    // The header has scrolled, or the part where it is seen has changed:
    // what stands over it from outside (placeWithHeader) is placed anew.
    void headerMoved();

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void scheduleInfoBarRoom();
    void updateInfoBarRoom();
    void applyViewportMargins();
    // The content starts `lead` lower while the header scrolls above it.
    void setContentLead(int lead);
    void updateHeaderScroll();
    // Whether a child of the area moves with the header while it scrolls.
    bool ridesWithHeader(const QWidget *child) const;
    void placeHeaderPart(QWidget *child);
    void placeHeader();
    // The part of the view, in the area's frame, that no overlay bar covers.
    QRect clearView() const;

    QMargins m_ownMargins;
    QMargins m_heldRoom;
    QMargins m_barRoom;
    bool m_clearOfBars = false;
    bool m_roomPending = false;
    int m_minimumClearView = kMinimumClearViewHeight;
    // The height of the header and the top bars while they scroll; 0 else.
    int m_lead = 0;
    int m_headerScroll = 0;
    QPointer<QWidget> m_leadContent;
    int m_appliedLead = 0;
    // A header part's resting place (where its layout or owner put it), and
    // where it was last put for the scroll: a move elsewhere is a new rest.
    struct HeaderPart
    {
        QPoint rest;
        QPoint shownAt;
    };
    QHash<const QObject *, HeaderPart> m_headerParts;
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
