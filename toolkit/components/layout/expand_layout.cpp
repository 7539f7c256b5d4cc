/*
 * Lays out a column of widgets kept apart from Qt's item list: addWidget fills _widgets, while
 * addItem, count and itemAt work on _items. One pass, _doLayout, serves both heightForWidth, which
 * only measures, and setGeometry, which also moves the widgets. Heights come from the widgets
 * themselves, and the event filter set in addWidget passes their changes on to the parent.
 */
#include "toolkit/components/layout/expand_layout.h"

#include <QResizeEvent>
#include <QWidget>

#include <algorithm>

namespace lumetta {

ExpandLayout::ExpandLayout(QWidget *parent) : QLayout(parent) {}

ExpandLayout::~ExpandLayout()
{
    // Deletes the layout items alone; the widgets in _widgets are left to their parents.
    qDeleteAll(_items);
}

void ExpandLayout::addWidget(QWidget *widget)
{
    if (!widget || _widgets.contains(widget))
        return;
    _widgets.append(widget);
    widget->installEventFilter(this);
}

void ExpandLayout::addItem(QLayoutItem *item)
{
    _items.append(item);
}

int ExpandLayout::count() const
{
    return int(_items.size());
}

QLayoutItem *ExpandLayout::itemAt(int index) const
{
    return index >= 0 && index < _items.size() ? _items.at(index) : nullptr;
}

QLayoutItem *ExpandLayout::takeAt(int index)
{
    if (index < 0 || index >= _items.size())
        return nullptr;
    if (index < _widgets.size())
        _widgets.removeAt(index);
    return _items.takeAt(index);
}

Qt::Orientations ExpandLayout::expandingDirections() const
{
    return Qt::Vertical;
}

bool ExpandLayout::hasHeightForWidth() const
{
    return true;
}

int ExpandLayout::heightForWidth(int width) const
{
    return _doLayout(QRect(0, 0, width, 0), false);
}

void ExpandLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    _doLayout(rect, true);
}

QSize ExpandLayout::sizeHint() const
{
    return minimumSize();
}

QSize ExpandLayout::minimumSize() const
{
    // Collects the largest minimum in each direction, not a sum of heights; a hidden widget's set
    // minimum size still counts.
    QSize size;
    for (const QPointer<QWidget> &w : _widgets) {
        if (!w)
            continue;
        size = size.expandedTo(w->minimumSize());
        // Never narrower than a shown widget's content: a scroll area around
        // the layout then scrolls sideways instead of cutting the widget.
        if (!w->isHidden() && w->minimumWidth() == 0)
            size.setWidth(std::max(size.width(), w->minimumSizeHint().width()));
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// Sets position and width only, so each widget keeps its current height. With no margins, spacing
// 6 and heights 50, 30 (hidden) and 70, the shown widgets go to y = 0 and y = 56 and the result is
// 126.
int ExpandLayout::_doLayout(const QRect &rect, bool move) const
{
    const QMargins m = contentsMargins();
    const int x = rect.x() + m.left();
    int y = rect.y() + m.top();
    const int width = rect.width() - m.left() - m.right();

    for (qsizetype i = 0; i < _widgets.size(); ++i) {
        QWidget *w = _widgets.at(i);
        // A destroyed member takes no room, as a hidden one.
        if (!w || w->isHidden())
            continue;
        // By position, not by visible neighbours: a hidden first widget still
        // leaves one spacing above the next.
        if (i > 0)
            y += spacing();
        if (move)
            w->setGeometry(x, y, width, w->height());
        y += w->height();
    }
    return y - rect.y();
}

bool ExpandLayout::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() == QEvent::Resize && obj->isWidgetType()
        && _widgets.contains(static_cast<QWidget *>(obj))) {
        const auto *re = static_cast<QResizeEvent *>(e);
        const QSize ds = re->size() - re->oldSize();
        QWidget *p = parentWidget();
        // Width changes are left out because _doLayout itself alters widths at an unchanged
        // height, which must not resize the parent. A member going from 60 to 100 high at the same
        // width makes the parent 40 higher.
        if (ds.height() != 0 && ds.width() == 0 && p)
            p->resize(p->width(), p->height() + ds.height());
    }
    return QLayout::eventFilter(obj, e);
}

} // namespace lumetta
