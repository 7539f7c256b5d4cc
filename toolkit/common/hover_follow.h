#pragma once

class QWidget;

namespace lumetta {

// Qt tells a widget that the pointer came or went when the pointer moves,
// or when the widget is shown or hidden, not when the widget itself moves
// or shrinks from under a pointer that stays still: its hover (its
// highlight, :hover in its style sheet) would stay until the pointer moved
// again. Followed so, a widget that leaves a still pointer is told at once,
// as one that is hidden is. Once for a widget; the watch goes with it.
void followHoverOnMove(QWidget *widget);

} // namespace lumetta
