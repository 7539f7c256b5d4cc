/*
 * Cuts a pop-up window to the pixels its body paints whenever the window is shown without a
 * compositing manager, and otherwise leaves the body's drop shadow to do its work. A PopupShadow
 * filters the events of the window and of the body. The window's Show event settles whether to
 * cut, and later resizes and body moves recompute the shape while the cut lasts. Data runs one
 * way: the body is rendered to an image, the image gives a region and a backdrop colour, and the
 * region joined with the caller's own mask becomes the window mask. The shape therefore has to be
 * updated before the mask.
 */
#include "toolkit/common/popup_shadow.h"

#include "toolkit/common/animation.h"
#include "window_frame/linux/native_interfaces.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

namespace lumetta {

namespace {

bool isCompositing()
{
    const bezelle::CompositingState *state = bezelle::platformFacilities().compositing;
    // With no compositing state to ask, compositing is assumed, so nothing is cut and the shadow
    // stays on.
    return !state || state->isCompositing();
}

// A mask that leaves nothing of the window: an empty region would clear the mask.
const QRegion &nothingShown()
{
    // One pixel up and left of the window's origin: not empty as a region, yet it covers no pixel
    // of the window.
    static const QRegion outside(-1, -1, 1, 1);
    return outside;
}

// The pixels of the image that are painted at all.
QRegion paintedArea(const QImage &image)
{
    // Rows with the same runs make one block of rectangles, as QRegion keeps them.
    QList<QRect> rects;
    // Each pair is an inclusive run of painted columns. If rows 0 and 1 are painted from x 1 to 3
    // and row 2 is blank, the change at y = 2 closes the block as one rectangle from (1, 0) to (3,
    // 1).
    std::vector<std::pair<int, int>> block, row;
    int blockTop = 0;
    auto closeBlock = [&](int bottom) {
        for (const auto &[left, right] : block)
            rects.append(QRect(QPoint(left, blockTop), QPoint(right, bottom - 1)));
    };
    for (int y = 0; y < image.height(); ++y) {
        row.clear();
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            if (qAlpha(line[x]) == 0) {
                ++x;
                continue;
            }
            const int left = x;
            while (x < image.width() && qAlpha(line[x]) != 0)
                ++x;
            row.emplace_back(left, x - 1);
        }
        if (row != block) {
            closeBlock(y);
            block.swap(row);
            blockTop = y;
        }
    }
    // The last block has no differing row after it to close it.
    closeBlock(image.height());
    QRegion region;
    // setRects needs rectangles that don't overlap, sorted by top and then by left, which is the
    // order the scan yields them in.
    region.setRects(rects.constData(), int(rects.size()));
    return region;
}

// The opaque colour the image shows most, which for a pop-up's body is its fill.
std::optional<QColor> mostPaintedColor(const QImage &image)
{
    QHash<QRgb, int> counts;
    QRgb best = 0;
    int bestCount = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Only full alpha counts: there a premultiplied value equals the plain colour, while
            // soft edge pixels would give darkened ones.
            if (qAlpha(line[x]) != 255)
                continue;
            const int count = ++counts[line[x]];
            if (count > bestCount) {
                best = line[x];
                bestCount = count;
            }
        }
    }
    if (bestCount == 0)
        return std::nullopt;
    return QColor::fromRgb(best);
}

} // namespace

PopupShadow::PopupShadow(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

PopupShadow *PopupShadow::of(QWidget *window)
{
    // Direct children only, so that the PopupShadow of another pop-up nested deeper under this
    // window isn't taken for its own.
    if (auto *shadow = window->findChild<PopupShadow *>(QString(), Qt::FindDirectChildrenOnly))
        return shadow;
    return new PopupShadow(window);
}

QGraphicsDropShadowEffect *PopupShadow::install(QWidget *body, qreal blurRadius, const QPointF &offset,
                                                const QColor &color)
{
    if (m_body != body) {
        if (m_body)
            m_body->removeEventFilter(this);
        m_body = body;
        body->installEventFilter(this);
    }
    m_effect = installDropShadow(body, blurRadius, offset, color);
    // The flag spoke of the effect before this one. If the window is already up, no Show event
    // will come to settle the new effect, so it is done here.
    m_effectSwitchedOff = false;
    if (m_shown)
        applyCompositing();
    return m_effect;
}

void PopupShadow::setMask(const QRegion &region)
{
    m_ownMask = region;
    updateMask();
}

bool PopupShadow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        // Sent before the window is mapped, so that it never shows uncut.
        if (watched == m_window) {
            m_shown = true;
            applyCompositing();
        }
        break;
    case QEvent::Hide:
        if (watched == m_window)
            m_shown = false;
        break;
    case QEvent::Paint:
        // Beneath the body's soft edge, which an uncomposed window would show
        // darkened by its own transparency.
        if (watched == m_window && m_cut && !m_shape.isEmpty()) {
            QPainter painter(m_window);
            painter.setClipRegion(m_shape);
            painter.fillRect(m_window->rect(), m_backdrop);
        }
        break;
    case QEvent::Resize:
    case QEvent::Move:
        // The window's own moves leave its shape alone.
        if (m_cut && m_shown && (watched == m_body || event->type() == QEvent::Resize)) {
            updateShape();
            updateMask();
        }
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void PopupShadow::applyCompositing()
{
    // Cutting makes sense only for a top-level window that really contains the body.
    m_cut = m_body && m_body->window() == m_window && m_window->isWindow() && !isCompositing();
    if (m_effect) {
        if (m_cut && m_effect->isEnabled()) {
            m_effect->setEnabled(false);
            // Set only when the effect was on, so an effect that someone else disabled isn't
            // enabled when the cut ends.
            m_effectSwitchedOff = true;
        } else if (!m_cut && m_effectSwitchedOff) {
            m_effect->setEnabled(true);
            m_effectSwitchedOff = false;
        }
    }
    updateShape();
    updateMask();
}

void PopupShadow::updateShape()
{
    if (!m_cut || !m_body) {
        m_shape = QRegion();
        return;
    }
    // The body as it paints itself, shadow off.
    QImage image(m_body->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves pixels the body doesn't paint transparent;
    // paintedArea relies on that.
    m_body->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    m_shape = paintedArea(image).translated(m_body->mapTo(m_window, QPoint()));
    m_backdrop = mostPaintedColor(image).value_or(m_window->palette().color(QPalette::Window));
}

void PopupShadow::updateMask()
{
    QRegion mask = m_ownMask;
    if (m_cut) {
        // An empty own mask means no restriction, so it must not be intersected, which would hide
        // everything.
        mask = mask.isEmpty() ? m_shape : mask.intersected(m_shape);
        if (mask.isEmpty())
            mask = nothingShown();
    }
    // A mask set by no one here is left alone, so that with compositing nothing changes.
    if (!mask.isEmpty())
        m_window->setMask(mask);
    else if (m_maskSet)
        m_window->clearMask();
    m_maskSet = !mask.isEmpty();
}

QGraphicsDropShadowEffect *installPopupShadow(QWidget *window, QWidget *body, qreal blurRadius,
                                              const QPointF &offset, const QColor &color)
{
    return PopupShadow::of(window)->install(body, blurRadius, offset, color);
}

void setPopupMask(QWidget *window, const QRegion &region)
{
    if (auto *shadow = window->findChild<PopupShadow *>(QString(), Qt::FindDirectChildrenOnly))
        shadow->setMask(region);
    else
        window->setMask(region);
}

} // namespace lumetta
