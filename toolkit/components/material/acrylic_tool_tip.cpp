/*
 * Gives tool tips an acrylic box: the filter creates the tip, the tip creates the container, and
 * each show refreshes the container's backdrop.
 */
#include "toolkit/components/material/acrylic_tool_tip.h"

#include <QShowEvent>

AcrylicToolTipContainer::AcrylicToolTipContainer(QWidget *parent) : AcrylicWidget(parent)
{
    setProperty("transparent", true);
}

QPainterPath AcrylicToolTipContainer::acrylicClipPath() const
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), lumetta::kAcrylicToolTipClipRadius,
                        lumetta::kAcrylicToolTipClipRadius);
    return path;
}

AcrylicToolTip::AcrylicToolTip(const QString &text, QWidget *parent) : ToolTip(text, parent, DeferredInit{})
{
    // Run here because a virtual call from the base constructor would not yet reach this class's
    // _createContainer.
    initToolTip();
}

QFrame *AcrylicToolTip::_createContainer()
{
    return new AcrylicToolTipContainer(this);
}

void AcrylicToolTip::showEvent(QShowEvent *e)
{
    // Taken before the tool tip itself is on the screen.
    const QRect rect(pos() + container->pos(), container->size());
    // The cast relies on _createContainer having supplied the container.
    static_cast<AcrylicToolTipContainer *>(container)->acrylicBrush.grabImage(rect);
    ToolTip::showEvent(e);
}

ToolTip *AcrylicToolTipFilter::_createToolTip()
{
    auto *widget = qobject_cast<QWidget *>(parent());
    // A parent that is not a widget gives an empty text and no parent window.
    return new AcrylicToolTip(widget ? widget->toolTip() : QString(), widget ? widget->window() : nullptr);
}
