/*
 * Paints flyout contents on acrylic and times the screen grab behind them. Both view classes use
 * one outline for clip and border, and their paintEvent replaces the inherited painting
 * altogether. AcrylicFlyout::exec fills the view's brush before the window appears, so later
 * paints have a backdrop to draw.
 */
#include "toolkit/components/material/acrylic_flyout.h"

#include <QHBoxLayout>
#include <QPainter>

using namespace lumetta;

namespace {

QRectF viewOutline(const QWidget *view)
{
    // One pixel in on each side, so the border's pen stays inside the widget: a 300 x 200 view
    // gives a 298 x 198 outline at (1, 1).
    return QRectF(view->rect()).adjusted(1, 1, -1, -1);
}

QPainterPath viewClipPath(const QWidget *view)
{
    QPainterPath path;
    path.addRoundedRect(viewOutline(view), kFlyoutViewRadius, kFlyoutViewRadius);
    return path;
}

// The acrylic in place of the solid card, then the card's border, through one
// painter: a second one on the view must not end while the first still draws.
void paintAcrylicView(FlyoutViewBase *view, AcrylicSurface *surface)
{
    QPainter painter(view);
    painter.setRenderHint(QPainter::Antialiasing);
    surface->_drawAcrylic(&painter);
    // Without this, drawing the border could fill the outline over the acrylic.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(view->borderColor(), 1));
    painter.drawRoundedRect(viewOutline(view), kFlyoutViewRadius, kFlyoutViewRadius);
}

} // namespace

QPainterPath AcrylicFlyoutViewBase::acrylicClipPath() const
{
    return viewClipPath(this);
}

void AcrylicFlyoutViewBase::paintEvent(QPaintEvent *)
{
    paintAcrylicView(this, this);
}

AcrylicFlyoutView::AcrylicFlyoutView(const QString &title, const QString &content, const IconValue &icon,
                                     const FlyoutImage &image, bool isClosable, QWidget *parent)
    : AcrylicWidget(title, content, icon, image, isClosable, parent, DeferInit{})
{
    _adjustImage();
    _addImageToLayout();
}

QPainterPath AcrylicFlyoutView::acrylicClipPath() const
{
    return viewClipPath(this);
}

void AcrylicFlyoutView::paintEvent(QPaintEvent *)
{
    paintAcrylicView(this, this);
}

void AcrylicFlyout::exec(const QPoint &pos, FlyoutAnimationType aniType)
{
    aniManager = FlyoutAnimationManager::make(aniType, this);
    QPoint at = pos;
    if (auto *surface = dynamic_cast<AcrylicSurface *>(view)) {
        at = aniManager->_adjustPosition(pos);
        // The grab must come before show(), or the flyout could appear in its own backdrop. The
        // adjusted point used here is also the one handed to the manager below.
        surface->acrylicBrush.grabImage(QRect(at, layout()->sizeHint()));
    }
    show();
    aniManager->exec(at);
}
