#pragma once

#include <QList>

class QWidget;

namespace lumetta {

// The controls under the root that take the focus by Tab, in the order their
// layouts hold them: a layout's members in its item order (an expand
// layout's widgets too), so a vertical one top to bottom and a horizontal one
// left to right, right to left in a right-to-left layout. A control is one
// stop, whatever it holds; a widget that takes no focus is looked into,
// through its layout, then through the children placed by hand.
QList<QWidget *> tabStopsAsLaidOut(QWidget *root);

// Makes Tab follow tabStopsAsLaidOut(root), whatever order the controls were
// made in.
void setTabOrderAsLaidOut(QWidget *root);

// Makes Tab reach these controls of one window first, in this order; every
// other control keeps its place after them.
void setTabOrderFirst(const QList<QWidget *> &stops);

} // namespace lumetta
