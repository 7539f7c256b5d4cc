#pragma once

#include "toolkit/components/widgets/command_bar.h"

#include <QPointF>
#include <QSize>

class QGraphicsDropShadowEffect;

namespace lumetta {
class Action;
}

namespace cadmora {

inline constexpr QSize kTaskCommandIconSize{18, 18};
inline constexpr qreal kTaskCommandShadowBlur = 35;
inline constexpr QPointF kTaskCommandShadowOffset{0, 8};
inline constexpr int kTaskCommandShadowAlphaLight = 30;
inline constexpr int kTaskCommandShadowAlphaDark = 80;
// Gap between the floating bar and the window's bottom edge.
inline constexpr int kTaskCommandBottomMargin = 20;

// The floating bar of a list in selection mode: Restart, Delete, a separator,
// Select All and Cancel, on a panel with a soft shadow. The list connects the
// actions.
class TaskCommandBarView : public CommandBarView
{
    Q_OBJECT
public:
    explicit TaskCommandBarView(QWidget *parent = nullptr);

    // Fixes the width to the bar's buttons and separators with the panel's
    // margins, at once rather than at the first showing, so that the list
    // places the hidden bar by its final width.
    void fitToButtons();

    // The colour is the theme's of this moment; a later change keeps it.
    void setShadowEffect(qreal blurRadius = kTaskCommandShadowBlur,
                         const QPointF &offset = kTaskCommandShadowOffset);

    lumetta::Action *restartAction;
    lumetta::Action *deleteAction;
    lumetta::Action *selectAllAction;
    lumetta::Action *cancelAction;
    QGraphicsDropShadowEffect *shadowEffect = nullptr;
};

} // namespace cadmora
