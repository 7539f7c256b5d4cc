/*
 * Shows a bubble window whose tail points at a target widget, with an image above, below or beside
 * its text. One tail position selects a manager class, and the window, the bubble and the view
 * each hold their own: the window asks it where to go, the bubble how to lay out and paint, the
 * view which side the image takes. Those positions have to match for the parts to fit. Showing the
 * tip places it, fades it in and starts the timer that later fades it out and closes it; changes
 * to the parent's window place it again. The placement takes the window's shadow margins back out,
 * so that the bubble and not the window meets the target.
 */
#include "toolkit/components/widgets/teaching_tip.h"

#include "toolkit/base/config.h"
#include "toolkit/common/screen.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/label.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace lumetta {

namespace {

// Distance of a corner tail's tip from its end of the edge, and the tail's half base.
constexpr int kCornerTailTip = 27;
// The base ends are the tip's distance minus and plus the half base: 27 - 7 = 20 and 27 + 7 = 34.
// Change the three together to keep the tail symmetrical.
constexpr int kCornerTailNear = 20;
constexpr int kCornerTailFar = 34;
// The same pattern on the left and right edges: 17 - 7 = 10 and 17 + 7 = 24. The body starts at 1
// and its corner arc ends at 1 + 8 = 9, so a base that starts at 10 stays on the straight part of
// the edge.
constexpr int kSideTailNear = 10;
constexpr int kSideTailTip = 17;
constexpr int kSideTailFar = 24;
constexpr double kTailHalfBase = 7;
// The lower left tail sits one pixel further in, its body one pixel wider.
constexpr int kLeftBottomTailDepth = 9;

// Body and tail as one outline, so no seam shows between them.
void drawBubble(QPainter *painter, const QRectF &body, const QPolygonF &tail)
{
    QPainterPath path;
    path.addRoundedRect(body, kTeachingTipRadius, kTeachingTipRadius);
    // The tail's points run base, tip, base, and both base points lie on the body's edge. That
    // shared edge is what simplified() removes when it merges the two shapes; a base set apart
    // from the body would leave two separate outlines.
    path.addPolygon(tail);
    painter->drawPath(path.simplified());
}

QMargins bubbleMargins(TeachTipBubble *tip)
{
    // These are the margins doLayout() set, so the top and bottom tails are painted in exactly the
    // room the layout left free.
    return tip->hBoxLayout->contentsMargins();
}

// What the tail managers place a tip by. None when the target is gone.
struct Placement
{
    // A plain pointer, so a Placement is good for one calculation only and must not be kept across
    // events.
    QWidget *target;
    // The size the tip wants, which can differ from its current size before adjustSize() has run.
    QSize hint;
    // Margins of the tip window, the transparent room for the shadow, and not those of the bubble.
    QMargins m;

    // A corner of the target in global coordinates. The right and bottom values are the full width
    // and height, so they lie just past the target's last pixel.
    QPoint at(bool right, bool bottom) const
    {
        return target->mapToGlobal(QPoint(right ? target->width() : 0, bottom ? target->height() : 0));
    }
    // Left of a tip centred on the target (top and bottom tails).
    int centredX(const QPoint &anchor) const
    {
        // With the target's left at 100, a target 80 wide and a hint 230 wide this gives 100 + 40
        // - 115 = 25, and both centres are at 140. Centring the window centres the bubble only
        // because the left and right window margins are equal.
        return anchor.x() + floorHalf(target->width()) - floorHalf(hint.width());
    }
    // Puts the bubble's top on the anchor: for y 300 the window starts at 300 - 8 = 292 and its
    // top margin overlaps the target.
    int belowY(const QPoint &anchor) const { return anchor.y() - m.top(); }
    // Puts the bubble's bottom on the anchor: for y 300 and a hint 120 high the window starts at
    // 300 - 120 + 20 = 200 and ends at 320, its bubble at 300.
    int aboveY(const QPoint &anchor) const { return anchor.y() - hint.height() + m.bottom(); }
    int rightOfX(const QPoint &anchor) const { return anchor.x() - m.left(); }
    // Puts the bubble's right edge on the anchor: for x 400, a hint 230 wide and a side margin of
    // 15 the window starts at 185 and ends at 415.
    int leftOfX(const QPoint &anchor, int sideMargin) const { return anchor.x() - hint.width() + sideMargin; }
};

// The target is a QPointer that turns null when the widget is destroyed. Callers must test the
// result and fall back to the base _pos(), which leaves the tip where it is.
std::optional<Placement> placement(TeachingTip *tip)
{
    if (!tip->target)
        return std::nullopt;
    return Placement{tip->target, tip->sizeHint(), tip->layout()->contentsMargins()};
}

// Top of a tip whose bubble is centred on the target vertically (left and right
// tails); the bubble's height follows the view's.
int sideCentredY(TeachingTip *tip, const Placement &p, const QPoint &anchor)
{
    // The view's height is used because the window's top and bottom margins differ (8 and 20), so
    // centring the window would put the bubble off centre. Anchor y 200, view 100 high, target 40
    // high: 200 - 50 + 20 - 8 = 162, the bubble starts at 170 and its centre is at 220, like the
    // target's.
    return anchor.y() - floorHalf(tip->view()->sizeHint().height()) + floorHalf(p.target->height()) - p.m.top();
}

QString invalidPositionMessage(TeachingTipTailPosition position)
{
    return QStringLiteral("`%1` is an invalid teaching tip position.").arg(static_cast<int>(position));
}

} // namespace

// ---------------------------------------------------------------- base: no tail

void TeachingTipManager::doLayout(TeachTipBubble *tip) const
{
    // Set explicitly because a new layout otherwise takes its margins from the style.
    tip->hBoxLayout->setContentsMargins(0, 0, 0, 0);
}

ImagePosition TeachingTipManager::imagePosition() const
{
    // Bottom tails inherit this too, which keeps their image at the end away from the tail.
    return ImagePosition::TOP;
}

QPoint TeachingTipManager::position(TeachingTip *tip) const
{
    // Virtual, so each subclass supplies only the ideal spot and the clamping stays in one place.
    // Clamping moves the window but not the tail, which then no longer points at the spot the
    // subclass chose.
    const QPoint pos = _pos(tip);
    const QRect rect = getCurrentScreenGeometry();
    // The lower bound last: a tip larger than the area starts at its left and top.
    const int x = std::max(rect.left(), std::min(pos.x(), rect.right() - tip->width() - kTeachingTipScreenGap));
    // QRect::bottom() is the last row inside the area. For an area ending at 1039 and a tip 120
    // high the largest y is 1039 - 120 - 4 = 915, so a wanted 950 becomes 915. The gap is kept at
    // the right and bottom only.
    const int y = std::max(rect.top(), std::min(pos.y(), rect.bottom() - tip->height() - kTeachingTipScreenGap));
    return {x, y};
}

void TeachingTipManager::draw(TeachTipBubble *tip, QPainter *painter) const
{
    // The inset of one pixel leaves room for the outline, half of whose width falls outside the
    // path.
    const QRectF body = QRectF(tip->rect()).adjusted(1, 1, -1, -1);
    painter->drawRoundedRect(body, kTeachingTipRadius, kTeachingTipRadius);
}

QPoint TeachingTipManager::_pos(TeachingTip *tip) const
{
    return tip->pos();
}

std::unique_ptr<TeachingTipManager> TeachingTipManager::make(TeachingTipTailPosition position)
{
    using P = TeachingTipTailPosition;
    // There is no default case, so compilers that check enum switches can report a newly added
    // position that is not handled here.
    switch (position) {
    case P::TOP: return std::make_unique<TopTailTeachingTipManager>();
    case P::BOTTOM: return std::make_unique<BottomTailTeachingTipManager>();
    case P::LEFT: return std::make_unique<LeftTailTeachingTipManager>();
    case P::RIGHT: return std::make_unique<RightTailTeachingTipManager>();
    case P::TOP_LEFT: return std::make_unique<TopLeftTailTeachingTipManager>();
    case P::TOP_RIGHT: return std::make_unique<TopRightTailTeachingTipManager>();
    case P::BOTTOM_LEFT: return std::make_unique<BottomLeftTailTeachingTipManager>();
    case P::BOTTOM_RIGHT: return std::make_unique<BottomRightTailTeachingTipManager>();
    case P::LEFT_TOP: return std::make_unique<LeftTopTailTeachingTipManager>();
    case P::LEFT_BOTTOM: return std::make_unique<LeftBottomTailTeachingTipManager>();
    case P::RIGHT_TOP: return std::make_unique<RightTopTailTeachingTipManager>();
    case P::RIGHT_BOTTOM: return std::make_unique<RightBottomTailTeachingTipManager>();
    case P::NONE: return std::make_unique<TeachingTipManager>();
    }
    // Reached by a value cast from a number that matches no enumerator.
    throw std::invalid_argument(invalidPositionMessage(position).toStdString());
}

// ---------------------------------------------------------------- top and bottom tails

void TopTailTeachingTipManager::doLayout(TeachTipBubble *tip) const
{
    tip->hBoxLayout->setContentsMargins(0, kTeachingTipTailDepth, 0, 0);
}

ImagePosition TopTailTeachingTipManager::imagePosition() const
{
    return ImagePosition::BOTTOM;
}

void TopTailTeachingTipManager::draw(TeachTipBubble *tip, QPainter *painter) const
{
    const int w = tip->width(), h = tip->height(), pt = bubbleMargins(tip).top();
    const double mid = w / 2.0;
    // The body runs from the tail's depth down to one pixel above the widget's end. In a bubble of
    // 200 x 100 with a top margin of 8 it is (1, 8, 198, 91), and the tail goes from (93, 8) over
    // (100, 1) to (107, 8).
    drawBubble(painter, QRectF(1, pt, w - 2, h - pt - 1),
               QPolygonF{{mid - kTailHalfBase, double(pt)}, {mid, 1}, {mid + kTailHalfBase, double(pt)}});
}

QPoint TopTailTeachingTipManager::_pos(TeachingTip *tip) const
{
    const auto p = placement(tip);
    if (!p)
        return TeachingTipManager::_pos(tip);
    // The anchor is the target's lower left corner: a tail on the top edge means the tip hangs
    // below its target.
    const QPoint a = p->at(false, true);
    return {p->centredX(a), p->belowY(a)};
}

void TopLeftTailTeachingTipManager::draw(TeachTipBubble *tip, QPainter *painter) const
{
    const int w = tip->width(), h = tip->height(), pt = bubbleMargins(tip).top();
    drawBubble(painter, QRectF(1, pt, w - 2, h - pt - 1),
               QPolygonF{QPointF(kCornerTailNear, pt), QPointF(kCornerTailTip, 1), QPointF(kCornerTailFar, pt)});
}

QPoint TopLeftTailTeachingTipManager::_pos(TeachingTip *tip) const
{
    const auto p = placement(tip);
    if (!p)
        return TeachingTipManager::_pos(tip);
    const QPoint a = p->at(false, true);
    // The left edges of bubble and target line up, so the tail's tip is 27 pixels right of the
    // target's left edge, whatever the target's width.
    return {p->rightOfX(a), p->belowY(a)};
}

void TopRightTailTeachingTipManager::draw(TeachTipBubble *tip, QPainter *painter) const
{
    const int w = tip->width(), h = tip->height(), pt = bubbleMargins(tip).top();
    // Corner distances are counted from the right edge here: in a bubble 200 wide the tail's
    // points are at x 180, 173 and 166.
    drawBubble(painter, QRectF(1, pt, w - 2, h - pt - 1),
               QPolygonF{QPointF(w - kCornerTailNear, pt), QPointF(w - kCornerTailTip, 1),
                         QPointF(w - kCornerTailFar, pt)});
}

QPoint TopRightTailTeachingTipManager::_pos(TeachingTip *tip) const
{
    const auto p = placement(tip);
    if (!p)
        return TeachingTipManager::_pos(tip);
    const QPoint a = p->at(true, true);
    // The bubble's right edge meets the target's right edge and the bubble extends to the left
    // from there.
    return {p->leftOfX(a, p->m.left()), p->belowY(a)};
}

void BottomTailTeachingTipManager::doLayout(TeachTipBubble *tip) const
{
    tip->hBoxLayout->setContentsMargins(0, 0, 0, kTeachingTipTailDepth);
}

void BottomTailTeachingTipManager::draw(TeachTipBubble *tip, QPainter *painter) const
{
    const int w = tip->width(), h = tip->height(), pb = bubbleMargins(tip).bottom();
    const double mid = w / 2.0;
    // The body ends at h - pb, where the tail starts. In a bubble of 200 x 100 with a bottom
    // margin of 8 that is y 92, and the tail's tip is at 99.
    drawBubble(painter, QRectF(1, 1, w - 2, h - pb - 1),
               QPolygonF{{mid - kTailHalfBase, double(h - pb)}, {mid, double(h - 1)},
                         {mid + kTailHalfBase, double(h - pb)}});
}

QPoint BottomTailTeachingTipManager::_pos(TeachingTip *tip) const
{
    const auto p = placement(tip);
    if (!p)
        return TeachingTipManager::_pos(tip);
    // The anchor is the target's upper left corner, as this tip stands above its target.
    const QPoint a = p->at(false, false);
    return {p->centredX(a), p->aboveY(a)};
}

void BottomLeftTailTeachingTipManager::draw(TeachTipBubble *tip, QPainter *painter) const
{
    const int w = tip->width(), h = tip->height(), pb = bubbleMargins(tip).bottom();
    drawBubble(painter, QRectF(1, 1, w - 2, h - pb - 1),
               QPolygonF{QPointF(kCornerTailNear, h - pb), QPointF(kCornerTailTip, h - 1),
                         QPointF(kCornerTailFar, h - pb)});
}

QPoint BottomLeftTailTeachingTipManager::_pos(TeachingTip *tip) const
{
    const auto p = placement(tip);
    if (!p)
        return TeachingTipManager::_pos(tip);
    const QPoint a = p->at(false, false);
    return {p->rightOfX(a), p->aboveY(a)};
}

void BottomRightTailTeachingTipManager::draw(TeachTipBubble *tip, QPainter *painter) const
{
    const int w = tip->width(), h = tip->height(), pb = bubbleMargins(tip).bottom();
    drawBubble(painter, QRectF(1, 1, w - 2, h - pb - 1),
               QPolygonF{QPointF(w - kCornerTailNear, h - pb), QPointF(w - kCornerTailTip, h - 1),
                         QPointF(w - kCornerTailFar, h - pb)});
}

QPoint BottomRightTailTeachingTipManager::_pos(TeachingTip *tip) const
{
    const auto p = placement(tip);
    if (!p)
        return TeachingTipManager::_pos(tip);
    const QPoint a = p->at(true, false);
    return {p->leftOfX(a, p->m.left()), p->aboveY(a)};
}

// ---------------------------------------------------------------- left and right tails
// Their tail depth is fixed, not read from the bubble's margins.

void LeftTailTeachingTipManager::doLayout(TeachTipBubble *tip) const
{
    tip->hBoxLayout->setContentsMargins(kTeachingTipTailDepth, 0, 0, 0);
}

ImagePosition LeftTailTeachingTipManager::imagePosition() const
{
    return ImagePosition::RIGHT;
}

void LeftTailTeachingTipManager::draw(TeachTipBubble *tip, QPainter *painter) const
{
    const int w = tip->width(), h = tip->height(), pl = kTeachingTipTailDepth;
    // Half the bubble's own height. sideCentredY() brings that height level with the target's
    // middle, so the tail points there unless position() had to clamp.
    const double mid = h / 2.0;
    drawBubble(painter, QRectF(pl, 1, w - pl - 2, h - 2),
               QPolygonF{{double(pl), mid - kTailHalfBase}, {1, mid}, {double(pl), mid + kTailHalfBase}});
}

QPoint LeftTailTeachingTipManager::_pos(TeachingTip *tip) const
{
    const auto p = placement(tip);
    if (!p)
        return TeachingTipManager::_pos(tip);
    const QPoint a = p->at(true, false);
    return {p->rightOfX(a), sideCentredY(tip, *p, a)};
}

ImagePosition LeftTopTailTeachingTipManager::imagePosition() const
{
    // With the tail near the top end the image goes below the text, so it is stacked and not
    // placed beside the text as in the parent class.
    return ImagePosition::BOTTOM;
}

void LeftTopTailTeachingTipManager::draw(TeachTipBubble *tip, QPainter *painter) const
{
    const int w = tip->width(), h = tip->height(), pl = kTeachingTipTailDepth;
    drawBubble(painter, QRectF(pl, 1, w - pl - 2, h - 2),
               QPolygonF{QPointF(pl, kSideTailNear), QPointF(1, kSideTailTip), QPointF(pl, kSideTailFar)});
}

QPoint LeftTopTailTeachingTipManager::_pos(TeachingTip *tip) const
{
    const auto p = placement(tip);
    if (!p)
        return TeachingTipManager::_pos(tip);
    const QPoint a = p->at(true, false);
    // With an anchor at the target's top, belowY() lines up the two top edges; the tip is still
    // beside the target, not below it.
    return {p->rightOfX(a), p->belowY(a)};
}

ImagePosition LeftBottomTailTeachingTipManager::imagePosition() const
{
    return ImagePosition::TOP;
}

void LeftBottomTailTeachingTipManager::draw(TeachTipBubble *tip, QPainter *painter) const
{
    // Affects the painting only; the layout keeps the margin of kTeachingTipTailDepth inherited
    // from the parent class.
    const int w = tip->width(), h = tip->height(), pl = kLeftBottomTailDepth;
    drawBubble(painter, QRectF(pl, 1, w - pl - 1, h - 2),
               QPolygonF{QPointF(pl, h - kSideTailNear), QPointF(1, h - kSideTailTip),
                         QPointF(pl, h - kSideTailFar)});
}

QPoint LeftBottomTailTeachingTipManager::_pos(TeachingTip *tip) const
{
    const auto p = placement(tip);
    if (!p)
        return TeachingTipManager::_pos(tip);
    const QPoint a = p->at(true, true);
    // The anchor is the target's lower right corner, so aboveY() lines up the two bottom edges.
    return {p->rightOfX(a), p->aboveY(a)};
}

void RightTailTeachingTipManager::doLayout(TeachTipBubble *tip) const
{
    tip->hBoxLayout->setContentsMargins(0, 0, kTeachingTipTailDepth, 0);
}

ImagePosition RightTailTeachingTipManager::imagePosition() const
{
    return ImagePosition::LEFT;
}

void RightTailTeachingTipManager::draw(TeachTipBubble *tip, QPainter *painter) const
{
    const int w = tip->width(), h = tip->height(), pr = kTeachingTipTailDepth;
    const double mid = h / 2.0;
    // The body's right edge is 1 + (w - pr - 1) = w - pr, exactly where the tail's base lies.
    drawBubble(painter, QRectF(1, 1, w - pr - 1, h - 2),
               QPolygonF{{double(w - pr), mid - kTailHalfBase}, {double(w - 1), mid},
                         {double(w - pr), mid + kTailHalfBase}});
}

QPoint RightTailTeachingTipManager::_pos(TeachingTip *tip) const
{
    const auto p = placement(tip);
    if (!p)
        return TeachingTipManager::_pos(tip);
    const QPoint a = p->at(false, false);
    // The anchor is on the target's left side, and the right margin is taken out so that the
    // tail's side touches it.
    return {p->leftOfX(a, p->m.right()), sideCentredY(tip, *p, a)};
}

ImagePosition RightTopTailTeachingTipManager::imagePosition() const
{
    return ImagePosition::BOTTOM;
}

void RightTopTailTeachingTipManager::draw(TeachTipBubble *tip, QPainter *painter) const
{
    const int w = tip->width(), h = tip->height(), pr = kTeachingTipTailDepth;
    drawBubble(painter, QRectF(1, 1, w - pr - 1, h - 2),
               QPolygonF{QPointF(w - pr, kSideTailNear), QPointF(w - 1, kSideTailTip),
                         QPointF(w - pr, kSideTailFar)});
}

QPoint RightTopTailTeachingTipManager::_pos(TeachingTip *tip) const
{
    const auto p = placement(tip);
    if (!p)
        return TeachingTipManager::_pos(tip);
    const QPoint a = p->at(false, false);
    return {p->leftOfX(a, p->m.right()), p->belowY(a)};
}

ImagePosition RightBottomTailTeachingTipManager::imagePosition() const
{
    return ImagePosition::TOP;
}

void RightBottomTailTeachingTipManager::draw(TeachTipBubble *tip, QPainter *painter) const
{
    const int w = tip->width(), h = tip->height(), pr = kTeachingTipTailDepth;
    // Tail heights count up from the bottom: in a bubble 100 high the base is at y 90 and 76 and
    // the tip at 83.
    drawBubble(painter, QRectF(1, 1, w - pr - 1, h - 2),
               QPolygonF{QPointF(w - pr, h - kSideTailNear), QPointF(w - 1, h - kSideTailTip),
                         QPointF(w - pr, h - kSideTailFar)});
}

QPoint RightBottomTailTeachingTipManager::_pos(TeachingTip *tip) const
{
    const auto p = placement(tip);
    if (!p)
        return TeachingTipManager::_pos(tip);
    const QPoint a = p->at(false, true);
    return {p->leftOfX(a, p->m.right()), p->aboveY(a)};
}

} // namespace lumetta

using namespace lumetta;

// ---------------------------------------------------------------- view

TeachingTipView::TeachingTipView(const QString &title, const QString &content, const IconValue &icon,
                                 const FlyoutImage &image, bool isClosable, TeachingTipTailPosition tailPosition,
                                 QWidget *parent)
    : FlyoutView(title, content, icon, image, isClosable, parent, DeferInit{})
    , manager(TeachingTipManager::make(tailPosition))
    , hBoxLayout(new QHBoxLayout)
{
    // The two calls below read manager, so they can run only once this class's members exist; a
    // virtual call made from the base constructor would not reach the overrides here. The image is
    // sized before it enters a layout, so that the text's height is measured without it.
    hBoxLayout->setContentsMargins(0, 0, 0, 0);
    _adjustImage();
    _addImageToLayout();
}

// This body runs before the QWidget base deletes its layouts, so hBoxLayout is still alive when
// its parent is read.
TeachingTipView::~TeachingTipView()
{
    // Owned by vBoxLayout once the image went beside the text; ours otherwise.
    if (!hBoxLayout->parent())
        delete hBoxLayout;
}

void TeachingTipView::_adjustImage()
{
    const ImagePosition pos = manager->imagePosition();
    if (pos == ImagePosition::TOP || pos == ImagePosition::BOTTOM) {
        FlyoutView::_adjustImage();
        return;
    }
    // Beside the text: as tall as the text block.
    imageLabel->scaledToHeight(vBoxLayout->sizeHint().height() - 2);
}

void TeachingTipView::_addImageToLayout()
{
    // A hidden label takes no room in a layout, so a view without an image can go through the same
    // cases below.
    imageLabel->setHidden(imageLabel->isNull());
    const ImagePosition pos = manager->imagePosition();
    const auto sideBySide = [this] {
        // Expects the content row to be the first item. It has to leave vBoxLayout before it is
        // added elsewhere, because Qt refuses a layout that already has a parent.
        vBoxLayout->removeItem(vBoxLayout->itemAt(0));
        hBoxLayout->addLayout(viewLayout);
        vBoxLayout->addLayout(hBoxLayout);
    };
    switch (pos) {
    case ImagePosition::TOP:
        // Only the corners that meet the bubble's outline are rounded, with the bubble's radius of
        // 8. As the four cases show, the order is top left, top right, bottom left, bottom right.
        imageLabel->setBorderRadius(8, 8, 0, 0);
        vBoxLayout->insertWidget(0, imageLabel);
        break;
    case ImagePosition::BOTTOM:
        imageLabel->setBorderRadius(0, 0, 8, 8);
        vBoxLayout->addWidget(imageLabel);
        break;
    case ImagePosition::LEFT:
        sideBySide();
        imageLabel->setBorderRadius(8, 0, 8, 0);
        // Must follow sideBySide(): index 0 then puts the image in front of the content row
        // already there.
        hBoxLayout->insertWidget(0, imageLabel);
        break;
    case ImagePosition::RIGHT:
        sideBySide();
        imageLabel->setBorderRadius(0, 8, 0, 8);
        hBoxLayout->addWidget(imageLabel);
        break;
    }
}

void TeachingTipView::paintEvent(QPaintEvent *)
{
    // The bubble behind the view paints fill and outline.
}

// ---------------------------------------------------------------- bubble

TeachTipBubble::TeachTipBubble(FlyoutViewBase *view, TeachingTipTailPosition tailPosition, QWidget *parent)
    : QWidget(parent)
    , manager(TeachingTipManager::make(tailPosition))
    , hBoxLayout(new QHBoxLayout(this))
    , view(view)
{
    // Needs hBoxLayout, which doLayout() writes to and which the member order has created by now.
    manager->doLayout(this);
    // Adding the view makes the bubble its parent, so the bubble owns it from here on.
    hBoxLayout->addWidget(view);
}

void TeachTipBubble::setView(FlyoutViewBase *view)
{
    // Replacing a view by itself would delete the view on show.
    if (!view || view == this->view)
        return;
    hBoxLayout->removeWidget(this->view);
    // Hidden at once, because the deletion waits for the event loop and the old view would stay
    // visible over the new one until then. The delay also lets a slot called by the old view
    // replace it.
    this->view->hide();
    this->view->deleteLater();
    this->view = view;
    hBoxLayout->addWidget(view);
}

void TeachTipBubble::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The theme is read at each paint, so a switch shows with the next repaint and no colour is
    // stored.
    painter.setBrush(isDarkTheme() ? kTeachingTipFillDark : kTeachingTipFillLight);
    painter.setPen(isDarkTheme() ? kTeachingTipBorderDark : kTeachingTipBorderLight);
    manager->draw(this, &painter);
}

// ---------------------------------------------------------------- tip window

TeachingTip::TeachingTip(FlyoutViewBase *view, QWidget *target, int duration, TeachingTipTailPosition tailPosition,
                         QWidget *parent, bool isDeleteOnClose)
    : QWidget(parent)
    , target(target)
    , duration(duration)
    , isDeleteOnClose(isDeleteOnClose)
    , manager(TeachingTipManager::make(tailPosition))
    , hBoxLayout(new QHBoxLayout(this))
    , opacityAni(new QPropertyAnimation(this, "windowOpacity", this))
    , bubble(new TeachTipBubble(view, tailPosition, this))
{
    // These margins are the transparent frame that Placement subtracts; changing them needs no
    // change in the position formulas as long as left and right stay equal.
    hBoxLayout->setContentsMargins(kTeachingTipMarginLeft, kTeachingTipMarginTop, kTeachingTipMarginRight,
                                   kTeachingTipMarginBottom);
    hBoxLayout->addWidget(bubble);
    setShadowEffect();
    setAttribute(Qt::WA_TranslucentBackground);
    // Qt::Tool makes this a window of its own although it has a parent, which still owns it.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // Without a parent nothing is watched, and the tip stays where it was when its surroundings
    // move.
    if (parent && parent->window())
        parent->window()->installEventFilter(this);
}

TeachingTip::~TeachingTip() = default;

void TeachingTip::setShadowEffect(double blurRadius, const QPointF &offset)
{
    // On the bubble: the window's margins are the room in which it shows.
    shadowEffect = setFlyoutShadow(this, bubble, blurRadius, offset);
}

void TeachingTip::addWidget(QWidget *widget, int stretch, Qt::Alignment align)
{
    view()->addWidget(widget, stretch, align);
}

FlyoutViewBase *TeachingTip::view() const
{
    return bubble->view;
}

void TeachingTip::setView(FlyoutViewBase *view)
{
    // Neither the tip's position nor a connection to the new view's closed signal is set up here;
    // createAs() connects only the view it builds.
    bubble->setView(view);
}

void TeachingTip::_fadeOut()
{
    // Fade-in and fade-out share one animation object, so each run has to set both end values
    // anew.
    opacityAni->setDuration(kTeachingTipFadeDuration);
    opacityAni->setStartValue(1.0);
    opacityAni->setEndValue(0.0);
    // A fade-in started later on the same animation must not close the tip.
    connect(opacityAni, &QAbstractAnimation::finished, this, &QWidget::close, Qt::SingleShotConnection);
    opacityAni->start();
}

void TeachingTip::showEvent(QShowEvent *e)
{
    // A duration of 0 starts the fade-out as soon as the event loop gets to it. With this as the
    // timer's context, a tip destroyed earlier is not called.
    if (duration >= 0)
        QTimer::singleShot(duration, this, &TeachingTip::_fadeOut);
    // Worked out at each show, so a target that moved while the tip was hidden is found again.
    move(manager->position(this));
    adjustSize();
    opacityAni->setDuration(kTeachingTipFadeDuration);
    // Qt sends this event just before the window appears, so it starts out transparent and does
    // not flash at full opacity.
    opacityAni->setStartValue(0.0);
    opacityAni->setEndValue(1.0);
    opacityAni->start();
    QWidget::showEvent(e);
}

void TeachingTip::closeEvent(QCloseEvent *e)
{
    // Deferred, since the object is still handling its own event. With the flag off the tip is
    // kept, and a later show() places it, fades it in and starts the timer again.
    if (isDeleteOnClose)
        deleteLater();
    QWidget::closeEvent(e);
}

bool TeachingTip::eventFilter(QObject *obj, QEvent *e)
{
    QWidget *parent = parentWidget();
    // The filter sits on the parent's top-level window, so a target moved by a layout inside an
    // unchanged window does not move the tip.
    if (parent && obj == parent->window()) {
        switch (e->type()) {
        case QEvent::Resize:
        case QEvent::WindowStateChange:
        case QEvent::Move: move(manager->position(this)); break;
        default: break;
        }
    }
    // The base returns false, so the parent's window still handles the event itself.
    return QWidget::eventFilter(obj, e);
}

TeachingTip *TeachingTip::make(FlyoutViewBase *view, QWidget *target, int duration,
                               TeachingTipTailPosition tailPosition, QWidget *parent, bool isDeleteOnClose)
{
    // By default the tip deletes itself on close, so a caller that keeps the returned pointer
    // should hold it in a QPointer.
    return makeAs<TeachingTip>(view, target, duration, tailPosition, parent, isDeleteOnClose);
}

TeachingTip *TeachingTip::create(QWidget *target, const QString &title, const QString &content,
                                 const IconValue &icon, const FlyoutImage &image, bool isClosable, int duration,
                                 TeachingTipTailPosition tailPosition, QWidget *parent, bool isDeleteOnClose)
{
    // The same tail position goes to the new view and to the tip, so image side and tail agree.
    return createAs<TeachingTip>(target, title, content, icon, image, isClosable, duration, tailPosition, parent,
                                 isDeleteOnClose);
}

// ---------------------------------------------------------------- pop-up tip

PopupTeachingTip::PopupTeachingTip(FlyoutViewBase *view, QWidget *target, int duration,
                                   TeachingTipTailPosition tailPosition, QWidget *parent, bool isDeleteOnClose)
    : TeachingTip(view, target, duration, tailPosition, parent, isDeleteOnClose)
{
    // Replaces the whole set of flags from the base constructor, Qt::Tool included, so the
    // frameless flag must be repeated. The system's shadow is turned off because the bubble has
    // its own.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
}

PopupTeachingTip *PopupTeachingTip::make(FlyoutViewBase *view, QWidget *target, int duration,
                                         TeachingTipTailPosition tailPosition, QWidget *parent,
                                         bool isDeleteOnClose)
{
    return makeAs<PopupTeachingTip>(view, target, duration, tailPosition, parent, isDeleteOnClose);
}

PopupTeachingTip *PopupTeachingTip::create(QWidget *target, const QString &title, const QString &content,
                                           const IconValue &icon, const FlyoutImage &image, bool isClosable,
                                           int duration, TeachingTipTailPosition tailPosition, QWidget *parent,
                                           bool isDeleteOnClose)
{
    // The template argument decides the window class. Showing, and closing by the view's closed
    // signal, work as for the plain tip.
    return createAs<PopupTeachingTip>(target, title, content, icon, image, isClosable, duration, tailPosition,
                                      parent, isDeleteOnClose);
}
