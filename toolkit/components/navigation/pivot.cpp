/*
 * Keeps a row of keyed widgets, at most one of them current, and draws an accent bar that slides
 * to the current one. A click travels from the item's itemClicked signal to _onItemClicked, which
 * reads the key stored on the item and calls setCurrentItem; that starts the slide, tells the
 * items their selection and emits currentItemChanged. The items map, the layout and
 * _currentRouteKey have to change together, because painting looks the current item up by key and
 * takes its position from slideAni, not from the item.
 */
#include "toolkit/components/navigation/pivot.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>

#include <stdexcept>

#include "toolkit/base/config.h"
#include "toolkit/common/animation.h"
#include "toolkit/common/font.h"
#include "toolkit/common/router.h"
#include "toolkit/common/style_sheet.h"

using namespace lumetta;

namespace lumetta {

PivotClickRelay::PivotClickRelay(NavigationClickHandler handler, QObject *parent)
    : QObject(parent), m_handler(std::move(handler))
{
}

void PivotClickRelay::run()
{
    if (m_handler)
        m_handler();
}

void restylePivotItemSelection(QWidget *item, bool &isSelected, bool selected)
{
    if (selected == isSelected)
        return;
    isSelected = selected;
    item->setProperty("isSelected", selected);
    // A changed property alone does not make Qt evaluate the sheet's property selectors again;
    // setting the style polishes the item anew. The property must therefore be written first.
    item->setStyle(QApplication::style());
    item->update();
}

} // namespace lumetta

// ---------------------------------------------------------------- PivotItem

void PivotItem::_postInit()
{
    isSelected = false;
    // Set before the sheet is applied, so that its selectors find a value at the first polish.
    setProperty("isSelected", false);
    connect(this, &QPushButton::clicked, this, [this] { emit itemClicked(true); });
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    SorvelStyleSheet::PIVOT.apply(this);
    lumetta::setFont(this, kPivotItemFontSize);
}

void PivotItem::setSelected(bool isSelected)
{
    restylePivotItemSelection(this, this->isSelected, isSelected);
}

// ---------------------------------------------------------------- Pivot

Pivot::Pivot(QWidget *parent)
    : QWidget(parent),
      hBoxLayout(new QHBoxLayout(this)),
      slideAni(SorvelAnimation::create(SorvelAnimationType::POINT_TO_POINT, SorvelAnimationProperty::SCALE,
                                       SorvelAnimationSpeed::FAST, qreal(0), this))
{
    SorvelStyleSheet::PIVOT.apply(this);
    hBoxLayout->setSpacing(0);
    hBoxLayout->setAlignment(Qt::AlignLeft);
    hBoxLayout->setContentsMargins(0, 0, 0, 0);
    // Keeps the pivot from being made smaller than its items need.
    hBoxLayout->setSizeConstraint(QLayout::SetMinimumSize);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

QWidget *Pivot::addItem(const QString &routeKey, const QString &text, const NavigationClickHandler &onClick,
                        const IconValue &icon)
{
    return insertItem(-1, routeKey, text, onClick, icon);
}

void Pivot::addWidget(const QString &routeKey, QWidget *widget, const NavigationClickHandler &onClick)
{
    insertWidget(-1, routeKey, widget, onClick);
}

QWidget *Pivot::insertItem(int index, const QString &routeKey, const QString &text,
                           const NavigationClickHandler &onClick, const IconValue &icon)
{
    return _insertTextItem<PivotItem>(index, routeKey, text, onClick, icon);
}

void Pivot::insertWidget(int index, const QString &routeKey, QWidget *widget, const NavigationClickHandler &onClick)
{
    // The widget is not reparented on this path, so it still belongs to the caller.
    if (!widget || items.contains(routeKey))
        return;
    // A connection by signature fails only at run time, with a warning, so the signal is looked up
    // beforehand. Throwing here leaves the map, the layout and the widget unchanged.
    if (!dynamic_cast<PivotItemInterface *>(widget) || widget->metaObject()->indexOfSignal("itemClicked(bool)") < 0)
        throw std::invalid_argument(std::string(widget->metaObject()->className())
                                    + " is no pivot item: it needs itemClicked(bool) and setSelected(bool)");

    // _onItemClicked finds the key here; without it a click could not be traced to an entry.
    widget->setProperty("routeKey", routeKey);
    // Ours first: the new item is current when the owner's handler runs.
    connect(widget, SIGNAL(itemClicked(bool)), this, SLOT(_onItemClicked()));
    if (onClick) {
        // A signal known only by its signature needs a real slot, which a lambda is not. The relay
        // goes with the pivot, its parent, or with the item, whichever is destroyed first; as the
        // context of the second connection it also ends that connection.
        auto *relay = new PivotClickRelay(onClick, this);
        connect(widget, SIGNAL(itemClicked(bool)), relay, SLOT(run()));
        connect(widget, &QObject::destroyed, relay, [relay] { delete relay; });
    }
    items.insert(routeKey, widget);
    hBoxLayout->insertWidget(layoutInsertIndex(index, hBoxLayout->count()), widget, 1);
}

void Pivot::removeWidget(const QString &routeKey)
{
    if (!items.contains(routeKey))
        return;
    // The guarded pointer is null if the widget was destroyed elsewhere; the key is still cleaned
    // up then.
    QPointer<QWidget> item = items.take(routeKey);
    if (item)
        hBoxLayout->removeWidget(item);
    // A key left behind would name no item: the pivot then has no current one.
    if (items.isEmpty() || routeKey == _currentRouteKey)
        _currentRouteKey = QString();
    qrouter().remove(routeKey);
    // Deferred, since the removal may come from the item's own click handler, while its signal is
    // still being emitted.
    if (item)
        item->deleteLater();
    update();
}

void Pivot::clear()
{
    // The map is emptied before the router is called, so the loop needs its own copy of the
    // entries.
    const auto entries = items;
    items.clear();
    _currentRouteKey = QString();
    for (const auto &[key, item] : entries) {
        if (item)
            hBoxLayout->removeWidget(item);
        qrouter().remove(key);
        if (item)
            item->deleteLater();
    }
    update();
}

QWidget *Pivot::currentItem() const
{
    if (_currentRouteKey.isNull())
        return nullptr;
    return items.value(_currentRouteKey);
}

void Pivot::setCurrentItem(const QString &routeKey)
{
    if (!items.contains(routeKey) || routeKey == _currentRouteKey)
        return;
    // Stored before the items and listeners are told, so a handler that asks for the current key
    // gets the new one.
    _currentRouteKey = routeKey;
    if (QWidget *item = items.value(routeKey))
        slideAni->startAnimation(qreal(item->x()));

    // A selection handler may remove items: walk a guarded copy.
    const auto snapshot = items;
    // Goes over all items, not just the old and the new one. An item deleted meanwhile is a null
    // pointer in the copy, and the cast of null skips it.
    for (const auto &[key, item] : snapshot) {
        if (auto *selectable = dynamic_cast<PivotItemInterface *>(item.data()))
            selectable->setSelected(key == routeKey);
    }
    emit currentItemChanged(routeKey);
}

void Pivot::setItemFontSize(int size)
{
    for (const auto &entry : items) {
        QWidget *item = entry.second;
        if (!item)
            continue;
        QFont font = item->font();
        font.setPixelSize(size);
        item->setFont(font);
        item->adjustSize();
    }
}

void Pivot::setItemText(const QString &routeKey, const QString &text)
{
    // Goes through the property system because an inserted widget need not be a PivotItem; a
    // button's own text property receives the value.
    widget(routeKey)->setProperty("text", text);
}

QWidget *Pivot::widget(const QString &routeKey) const
{
    // An unknown key throws, but a registered key whose widget was destroyed elsewhere gives null.
    if (!items.contains(routeKey))
        throw RouteKeyError::forKey(routeKey);
    return items.value(routeKey);
}

void Pivot::_onItemClicked()
{
    // There is no sender when the slot is called directly rather than by a signal; nothing happens
    // then.
    if (QObject *item = sender())
        setCurrentItem(item->property("routeKey").toString());
}

void Pivot::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    _adjustIndicatorPos();
}

void Pivot::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    _adjustIndicatorPos();
}

void Pivot::_adjustIndicatorPos()
{
    if (QWidget *item = currentItem()) {
        // A running slide would overwrite the value at its next step and head for an outdated
        // position, so it is stopped first. The bar then jumps to the item without animation.
        slideAni->stop();
        slideAni->setValue(qreal(item->x()));
    }
}

void Pivot::paintEvent(QPaintEvent *e)
{
    QWidget::paintEvent(e);
    QWidget *item = currentItem();
    if (!item)
        return;

    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(themeColor());
    painter.drawRoundedRect(_indicatorRect(item, height() - kPivotIndicatorHeight), kPivotIndicatorRadius,
                            kPivotIndicatorRadius);
}

QRectF Pivot::_indicatorRect(const QWidget *item, qreal top) const
{
    // Halved in floating point: an integer half would shift the bar on odd widths.
    const int x = int(item->width() / 2.0 - kPivotIndicatorWidth / 2.0 + slideAni->value().toDouble());
    // The slide value is the item's left edge, so half the item less half the bar centres it.
    // Width 101 at slide 20.5 gives 50.5 - 8 + 20.5 = 63, where halving 101 to 50 would give 62.
    return QRectF(x, top, kPivotIndicatorWidth, kPivotIndicatorHeight);
}
