#include "app/components/task_command_bar_view.h"

#include "app/common/icon.h"

#include "toolkit/base/config.h"
#include "toolkit/base/icon.h"
#include "toolkit/common/style_sheet.h"

#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>
#include <QLayout>

using lumetta::SorvelIcon;

namespace cadmora {

TaskCommandBarView::TaskCommandBarView(QWidget *parent)
    : CommandBarView(parent)
    , restartAction(
          new lumetta::Action(SorvelIcon::UPDATE, QCoreApplication::translate("TaskCommandBarView", "Restart"), this))
    , deleteAction(
          new lumetta::Action(SorvelIcon::DELETE, QCoreApplication::translate("TaskCommandBarView", "Delete"), this))
    , selectAllAction(
          new lumetta::Action(Icon::SELECT, QCoreApplication::translate("TaskCommandBarView", "Select All"), this))
    , cancelAction(new lumetta::Action(SorvelIcon::CLEAR_SELECTION,
                                       QCoreApplication::translate("TaskCommandBarView", "Cancel"), this))
{
    // Style and size first: every button is made with them.
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(kTaskCommandIconSize);
    addActions({restartAction, deleteAction});
    addSeparator();
    addActions({selectAllAction, cancelAction});
    // One button sheet, held here, for all the bar's buttons: before they are
    // first measured, which would have each parse its own.
    lumetta::addStyleSheet(this, lumetta::SorvelStyleSheet::BUTTON);
    for (CommandButton *button : bar->commandButtons())
        lumetta::useAncestorStyleSheet(button);
    lumetta::useAncestorStyleSheet(bar->moreButton);
    fitToButtons();
    setShadowEffect();
}

void TaskCommandBarView::fitToButtons()
{
    resizeToSuitableWidth();
    // The suitable width leaves out the layout's margins; the layout's own
    // size constraint adds them, but only once it runs.
    layout()->activate();
}

void TaskCommandBarView::setShadowEffect(qreal blurRadius, const QPointF &offset)
{
    const QColor color(0, 0, 0, lumetta::isDarkTheme() ? kTaskCommandShadowAlphaDark : kTaskCommandShadowAlphaLight);
    shadowEffect = new QGraphicsDropShadowEffect(this);
    shadowEffect->setBlurRadius(blurRadius);
    shadowEffect->setOffset(offset);
    shadowEffect->setColor(color);
    // Qt deletes the effect installed before.
    setGraphicsEffect(nullptr);
    setGraphicsEffect(shadowEffect);
}

} // namespace cadmora
