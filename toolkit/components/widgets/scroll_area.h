#pragma once

#include "toolkit/common/smooth_scroll.h"
#include "toolkit/components/widgets/scroll_bar.h"

#include <QEasingCurve>
#include <QMargins>
#include <QPointer>
#include <QScrollArea>

#include <memory>

// The toolkit's scroll areas are no Tab stops: the controls in them take the
// focus, and the area scrolls to each (and by the keys a control leaves alone).

namespace lumetta {
// Shared by the toolkit's scroll areas.
void enableTransparentScrollAreaBackground(QScrollArea *area);
class InfoBarArea;
// Before a pop-up opens next to a control (a key may open one for a
// control the page was scrolled away from): a control wholly out of sight
// is brought into it, each scroll area around it scrolling at once the
// least for that. False where it is on show yet not seen on its screen
// then (cut off by a part of the window that does not scroll): no pop-up
// should open for it.
bool bringIntoSight(QWidget *control);
} // namespace lumetta

// A scroll area with overlay bars whose wheel notches glide. The wheel over
// what stands above its view (a header, its bars) scrolls the view too.
class ScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit ScrollArea(QWidget *parent = nullptr);

    void enableTransparentBackground();
    // Qt's setters are not virtual: these take their place for callers of this class.
    void setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy);
    void setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy policy);

    // The margins the view keeps by itself (a header above it); the bar
    // area comes below them.
    void setViewportMargins(int left, int top, int right, int bottom);
    void setViewportMargins(const QMargins &margins);
    QMargins ownViewportMargins() const { return m_ownMargins; }

    // A band for the area's lasting bars (lumetta::InfoBarArea) between the
    // view and its own bottom margin, the view ending above it: no bar lies
    // over what the view shows, none scrolls away, and a bar that comes or
    // goes moves nothing the view shows (at the end of the range, the room a
    // band leaves stays empty until scrolled into). Made at the first call; bars shown
    // before it stay with their managers.
    lumetta::InfoBarArea *enableInfoBarArea();
    // Null until enabled.
    lumetta::InfoBarArea *infoBarArea() const { return m_barArea; }

    // While on, a control of the content that takes the focus from the
    // keyboard, also one reached from outside the area, is brought wholly
    // into sight, and kept there as the view changes its size (a bar comes
    // or goes) and the content its width (a layout that settles later); one
    // the mouse gave the focus stays where it is. Off by default.
    void setFocusKeptInSight(bool keep);
    bool isFocusKeptInSight() const { return m_keepFocus; }

    // Scrolls the least that brings the whole of a control of the content
    // into sight, `margin` clear of the view's edges where there is room
    // for it: inside the view and off the overlay scroll bars on show.
    // (Qt's ensureWidgetVisible settles for a text control's cursor and
    // leaves the rest of it out of sight.) What stands outside the view is
    // in sight as it is. A scroll under way (the wheel's glide) ends here.
    void ensureControlVisible(QWidget *control, int margin = kControlSightMargin);

    static constexpr int kControlSightMargin = 10;

    lumetta::SmoothScrollDelegate *scrollDelagate;

protected:
    bool event(QEvent *e) override;
    // An area being hidden hands its focus on without scrolling to where it
    // goes: it would be shown again scrolled elsewhere.
    bool focusNextPrevChild(bool next) override;

private:
    void applyViewportMargins();
    // Gives the view back the room a band left, as far as the content below fills it.
    void releaseBandRoom();
    // While the focus is kept in sight: brings the control with it into sight.
    void keepFocusInSight();
    // The part of the view, in the area's frame, that no overlay bar covers.
    QRect clearView() const;

    QMargins m_ownMargins;
    lumetta::InfoBarArea *m_barArea = nullptr;
    bool m_keepFocus = false;
    // The control that had the focus when the area was hidden, while the
    // area's show hands it back (in the turn of the show).
    QPointer<QWidget> m_focusComingBack;
    bool m_forwardingWheel = false;
    // Room a band left at the view's foot that the view does not take yet.
    int m_bandRoom = 0;
    bool m_applyingMargins = false;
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
