/*
 * Breaks its items into rows in one pass, _doLayout, which heightForWidth runs only to measure,
 * and which setGeometry, the timer and the parent's Show event run to move. In animated mode
 * setGeometry only restarts the timer, and the later pass gives new targets to the animations that
 * move the widgets. _items and _anis are parallel lists, so insertions and removals change both at
 * the same index. _onWidgetAdded must run once the item is in _items, since it fills that item's
 * slot in _anis.
 */
#include "toolkit/components/layout/flow_layout.h"

#include <QEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>
#include <QWidgetItem>

namespace lumetta {

FlowLayout::FlowLayout(QWidget *parent, bool needAni, bool isTight)
    : QLayout(parent),
      needAni(needAni),
      isTight(isTight),
      _aniGroup(new QParallelAnimationGroup(this)),
      _deBounceTimer(new QTimer(this))
{
    _deBounceTimer->setSingleShot(true);
    connect(_deBounceTimer, &QTimer::timeout, this, [this] { _doLayout(geometry(), true); });
}

FlowLayout::~FlowLayout()
{
    qDeleteAll(_items);
}

void FlowLayout::addItem(QLayoutItem *item)
{
    _items.append(item);
    _anis.append(nullptr);
}

void FlowLayout::insertItem(int index, QLayoutItem *item)
{
    if (index < 0 || index > _items.size())
        index = int(_items.size());
    _items.insert(index, item);
    _anis.insert(index, nullptr);
}

void FlowLayout::addWidget(QWidget *w)
{
    QLayout::addWidget(w);
    _onWidgetAdded(w);
}

void FlowLayout::insertWidget(int index, QWidget *w)
{
    // The index is settled here because _onWidgetAdded uses it again as the slot in _anis, where a
    // negative one means the last.
    if (index < 0 || index > _items.size())
        index = int(_items.size());
    insertItem(index, new QWidgetItem(w));
    // Gives the widget its parent before _onWidgetAdded looks for one to watch.
    addChildWidget(w);
    _onWidgetAdded(w, index);
}

void FlowLayout::_onWidgetAdded(QWidget *w, int index)
{
    // The parent is watched for its Show event; a widget without a parent is itself watched for
    // the ParentChange that brings one. Until the flag is set, each added widget installs the
    // filter again, which does not make it run twice: Qt keeps a filter object once per watched
    // object.
    if (!_isInstalledEventFilter) {
        if (QWidget *parent = w->parentWidget()) {
            _wParent = parent;
            parent->installEventFilter(this);
        } else {
            w->installEventFilter(this);
        }
    }
    if (!needAni)
        return;

    // No start value is set, so each run begins at the widget's geometry of that moment.
    auto *ani = new QPropertyAnimation(w, "geometry");
    ani->setEndValue(QRect(QPoint(0, 0), w->size()));
    ani->setDuration(duration);
    ani->setEasingCurve(ease);
    w->setProperty("flowAni", QVariant::fromValue<QObject *>(ani));
    _aniGroup->addAnimation(ani);
    // The item is already in place (addItem or insertItem): fill its slot.
    _anis[index < 0 ? _anis.size() - 1 : index] = ani;
}

void FlowLayout::setAnimation(int duration, const QEasingCurve &ease)
{
    if (!needAni)
        return;
    this->duration = duration;
    this->ease = ease;
    // Brings existing animations into line; later ones read the two members stored above.
    for (const QPointer<QPropertyAnimation> &ani : std::as_const(_anis)) {
        if (ani) {
            ani->setDuration(duration);
            ani->setEasingCurve(ease);
        }
    }
}

int FlowLayout::count() const
{
    return int(_items.size());
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < _items.size() ? _items.at(index) : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= _items.size())
        return nullptr;
    if (QPropertyAnimation *ani = _anis.takeAt(index)) {
        // Removing the animation from the group hands its ownership back, so it has to be deleted
        // here.
        _aniGroup->removeAnimation(ani);
        ani->deleteLater();
    }
    return _items.takeAt(index);
}

QWidget *FlowLayout::takeWidget(int index)
{
    QLayoutItem *item = takeAt(index);
    if (!item)
        return nullptr;
    // The widget is read before its item goes; deleting the item does not delete the widget.
    QWidget *w = item->widget();
    delete item;
    if (w)
        w->setProperty("flowAni", QVariant());
    return w;
}

QWidget *FlowLayout::removeWidget(QWidget *widget)
{
    for (qsizetype i = 0; i < _items.size(); ++i) {
        if (widget && _items.at(i)->widget() == widget)
            return takeWidget(int(i));
    }
    return nullptr;
}

void FlowLayout::removeAllWidgets()
{
    while (!_items.isEmpty())
        takeWidget(0);
}

void FlowLayout::takeAllWidgets()
{
    while (!_items.isEmpty()) {
        if (QWidget *w = takeWidget(0))
            w->deleteLater();
    }
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return _doLayout(QRect(0, 0, width, 0), false);
}

void FlowLayout::setGeometry(const QRect &rect)
{
    // The base call stores the rectangle that the timer's pass later reads through geometry(), so
    // it has to come before the timer starts.
    QLayout::setGeometry(rect);
    if (needAni)
        _deBounceTimer->start(kDebounceInterval);
    else
        _doLayout(rect, true);
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

QSize FlowLayout::minimumSize() const
{
    // Room for the largest single item; the height that several rows need comes from
    // heightForWidth.
    QSize size;
    for (const QLayoutItem *item : _items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QPropertyAnimation *FlowLayout::animationAt(int index) const
{
    return index >= 0 && index < _anis.size() ? _anis.at(index).data() : nullptr;
}

bool FlowLayout::eventFilter(QObject *obj, QEvent *event)
{
    if (event->type() == QEvent::ParentChange) {
        for (const QLayoutItem *item : std::as_const(_items)) {
            if (item->widget() != obj)
                continue;
            if (QWidget *parent = item->widget()->parentWidget()) {
                _wParent = parent;
                parent->installEventFilter(this);
                _isInstalledEventFilter = true;
            }
            break;
        }
    }
    if (obj == _wParent && event->type() == QEvent::Show) {
        // Runs the pass at once instead of waiting for the timer.
        _doLayout(geometry(), true);
        _isInstalledEventFilter = true;
    }
    return QLayout::eventFilter(obj, event);
}

int FlowLayout::_doLayout(const QRect &rect, bool move) const
{
    bool aniRestart = false;
    const QMargins margin = contentsMargins();
    int x = rect.x() + margin.left();
    int y = rect.y() + margin.top();
    int rowHeight = 0;
    const int spaceX = horizontalSpacing();
    const int spaceY = verticalSpacing();

    for (qsizetype i = 0; i < _items.size(); ++i) {
        QLayoutItem *item = _items.at(i);
        // isVisible is also false while an ancestor is hidden, so a tight layout measured before
        // its parent is shown leaves its widgets out. Items without a widget, such as spacers,
        // always keep their room.
        if (item->widget() && !item->widget()->isVisible() && isTight)
            continue;

        const QSize hint = item->sizeHint();
        int nextX = x + hint.width() + spaceX;
        // The row height is 0 until a row has an item with some height, so an item wider than the
        // layout stays on its own row instead of leaving an empty one above. With no margins,
        // spacing 10 and width 300, items of 90 by 30 go to x = 0, 100 and 200; the fourth would
        // end at 390, so it moves to y = 40 and the total height is 70.
        if (nextX - spaceX > rect.right() - margin.right() && rowHeight > 0) {
            x = rect.x() + margin.left();
            y = y + rowHeight + spaceY;
            nextX = x + hint.width() + spaceX;
            rowHeight = 0;
        }

        if (move) {
            const QRect target(QPoint(x, y), hint);
            QPropertyAnimation *ani = needAni ? _anis.at(i).data() : nullptr;
            if (!ani) {
                // Items without an animation (spacers, items added directly) are placed at once.
                item->setGeometry(target);
            } else if (ani->endValue().toRect() != target) {
                // The end value doubles as the record of the last target, so a pass that changes
                // no target restarts nothing.
                ani->stop();
                ani->setEndValue(target);
                aniRestart = true;
            }
        }

        x = nextX;
        rowHeight = qMax(rowHeight, hint.height());
    }

    // One restart after the loop covers all new targets; animations with an unchanged target run
    // again too, from the widget's current place to the same end.
    if (needAni && aniRestart) {
        _aniGroup->stop();
        _aniGroup->start();
    }
    return y + rowHeight + margin.bottom() - rect.y();
}

} // namespace lumetta
