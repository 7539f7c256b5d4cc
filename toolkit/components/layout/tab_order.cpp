#include "toolkit/components/layout/tab_order.h"

#include <QLayout>
#include <QSet>
#include <QWidget>

#include "toolkit/components/layout/expand_layout.h"

namespace lumetta {

namespace {

class StopCollector
{
public:
    void inside(QWidget *w)
    {
        if (QLayout *layout = w->layout())
            laidOut(layout);
        for (QObject *child : w->children()) {
            if (auto *widget = qobject_cast<QWidget *>(child))
                widgetStop(widget);
        }
    }

    QList<QWidget *> stops;
    QSet<QWidget *> seen;

private:
    void laidOut(QLayout *layout)
    {
        // Its members are no layout items: it keeps them in a list of its own.
        if (auto *expand = qobject_cast<ExpandLayout *>(layout)) {
            for (QWidget *w : expand->widgets()) {
                if (w)
                    widgetStop(w);
            }
        }
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem *item = layout->itemAt(i);
            if (QWidget *w = item->widget())
                widgetStop(w);
            else if (QLayout *inner = item->layout())
                laidOut(inner);
        }
    }

    void widgetStop(QWidget *w)
    {
        // Pop-ups and dialogs are windows with a focus chain of their own.
        if (w->isWindow() || seen.contains(w))
            return;
        seen.insert(w);
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
            stops.append(w);
            return;
        }
        inside(w);
    }
};

} // namespace

QList<QWidget *> tabStopsAsLaidOut(QWidget *root)
{
    StopCollector collector;
    collector.seen.insert(root);
    collector.inside(root);
    return collector.stops;
}

void setTabOrderAsLaidOut(QWidget *root)
{
    const QList<QWidget *> stops = tabStopsAsLaidOut(root);
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops.at(i - 1), stops.at(i));
}

void setTabOrderFirst(const QList<QWidget *> &stops)
{
    if (stops.isEmpty())
        return;
    // The chain runs from the window: the first stop goes right after it. Qt
    // orders no widget after one that takes no focus, as a window mostly is,
    // so the window takes it for the moment of the move.
    QWidget *window = stops.first()->window();
    const Qt::FocusPolicy policy = window->focusPolicy();
    window->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(window, stops.first());
    window->setFocusPolicy(policy);
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops.at(i - 1), stops.at(i));
}

} // namespace lumetta
