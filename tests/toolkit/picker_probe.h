#pragma once

// Shared steps of the picker cases: opening a picker's panel as a click does,
// waiting for its columns to rest, and turning a column by one wheel step.

#include <QAbstractAnimation>
#include <QBoxLayout>
#include <QApplication>
#include <QListWidgetItem>
#include <QPropertyAnimation>
#include <QWheelEvent>
#include <QtTest>

#include "toolkit/components/date_time/picker_base.h"
#include "toolkit/components/widgets/cycle_list_widget.h"
#include "toolkit/components/widgets/scroll_bar.h"

namespace picker {

// The newest of the picker's panels that is shown (an older one may still fade), if any.
inline PickerPanel *openPanel(QWidget *picker)
{
    const QList<PickerPanel *> panels = picker->findChildren<PickerPanel *>(Qt::FindDirectChildrenOnly);
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
        if ((*it)->isVisible())
            return *it;
    }
    return nullptr;
}

// Clicks the picker and answers the panel it opened.
inline PickerPanel *click(QPushButton *picker)
{
    picker->click();
    return openPanel(picker);
}

inline bool atRest(CycleListWidget *list)
{
    return list->vScrollBar->ani->state() == QAbstractAnimation::Stopped;
}

inline QString current(CycleListWidget *list)
{
    return list->currentItem() ? list->currentItem()->text() : QString();
}

// One wheel step: downwards gives the next entry.
inline void wheel(CycleListWidget *list, bool down)
{
    QWidget *viewport = list->viewport();
    const QPointF pos(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent e(pos, viewport->mapToGlobal(pos), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &e);
}

inline QStringList texts(const QVariantList &values)
{
    return lumetta::pickerTexts(values);
}

inline QStringList cellTexts(const PickerBase &picker)
{
    QStringList list;
    for (PickerColumnButton *cell : picker.columns)
        list << cell->text();
    return list;
}

} // namespace picker
