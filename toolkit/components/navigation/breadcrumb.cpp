/*
 * Keeps a trail of clickable crumbs in step with a current index and lays it out by hand, without
 * a QLayout. A crumb's click goes through its route key to setCurrentIndex, which cuts off the
 * later crumbs, runs a layout pass and then emits both signals. That pass splits the crumbs
 * between the visible row and hiddenItems, and the elide button's menu is built from hiddenItems
 * as the last pass left it. Crumb sizes are fixed from text, font and spacing, so a size change
 * moves the neighbours only when updateGeometry runs again.
 */
#include "toolkit/components/navigation/breadcrumb.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "toolkit/base/config.h"
#include "toolkit/base/icon.h"
#include "toolkit/common/font.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/menu.h"

using namespace lumetta;

// QFont::pixelSize() is -1 for a font set in points; QFontInfo then gives the size of the font
// that was actually matched.
int lumetta::fontPixelSize(const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

// ---------------------------------------------------------------- BreadcrumbWidget

BreadcrumbWidget::BreadcrumbWidget(QWidget *parent) : QWidget(parent) {}

void BreadcrumbWidget::mousePressEvent(QMouseEvent *)
{
    isPressed = true;
    update();
}

// Any button, wherever the pointer is now.
void BreadcrumbWidget::mouseReleaseEvent(QMouseEvent *)
{
    // Cleared before the signal, so a slot that opens a menu or drops crumbs finds the widget
    // already released.
    isPressed = false;
    update();
    emit clicked();
}

void BreadcrumbWidget::enterEvent(QEnterEvent *)
{
    isHover = true;
    update();
}

void BreadcrumbWidget::leaveEvent(QEvent *)
{
    isHover = false;
    update();
}

// ---------------------------------------------------------------- ElideButton

ElideButton::ElideButton(QWidget *parent) : BreadcrumbWidget(parent)
{
    setFixedSize(kElideButtonSize, kElideButtonSize);
}

void ElideButton::clearState()
{
    // Qt's own under-mouse attribute has to go along with the flag. The update() queued by the
    // release handler before clicked() then paints the idle look.
    setAttribute(Qt::WA_UnderMouse, false);
    isHover = false;
    // A stack event will do: sendEvent delivers it before returning and, unlike postEvent, takes
    // no ownership.
    QHoverEvent e(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), QPointF(0, 0));
    QApplication::sendEvent(this, &e);
}

void ElideButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Pressed wins over hover; with hover alone neither branch runs and the opacity stays 1.
    if (isPressed)
        painter.setOpacity(kElidePressedOpacity);
    else if (!isHover)
        painter.setOpacity(kElideIdleOpacity);
    SorvelIcon::MORE.render(&painter, QRectF(rect()));
}

// ---------------------------------------------------------------- BreadcrumbItem

BreadcrumbItem::BreadcrumbItem(const QString &routeKey, const QString &text, int index, QWidget *parent)
    : BreadcrumbWidget(parent), text(text), routeKey(routeKey), index(index)
{
}

void BreadcrumbItem::setText(const QString &text)
{
    this->text = text;
    const QRect r = fontMetrics().boundingRect(text);
    // A tenth of the font size, rounded up, is added as slack: at 14 px, 1.4 becomes 2, so a 50 px
    // caption takes 52 px, or 72 px in a non-root crumb with spacing 10.
    int w = r.width() + int(std::ceil(fontPixelSize(font()) / 10.0));
    if (!isRoot())
        w += 2 * spacing;
    setFixedWidth(w);
    setFixedHeight(r.height());
    update();
}

void BreadcrumbItem::setSelected(bool isSelected)
{
    this->isSelected = isSelected;
    update();
}

void BreadcrumbItem::setFont(const QFont &font)
{
    // The font must be in place before setText, which measures with fontMetrics(); the caption
    // itself does not change.
    QWidget::setFont(font);
    setText(text);
}

void BreadcrumbItem::setSpacing(int spacing)
{
    this->spacing = spacing;
    setText(text);
}

void BreadcrumbItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);

    const int sw = 2 * spacing;
    if (!isRoot()) {
        // At 14 px the chevron is 8 px square. With spacing 10 its strip is 20 px wide, so it
        // starts at x = (20 - 8) / 2 = 6.
        const qreal s = fontPixelSize(font()) / 14.0 * 8;
        painter.setOpacity(kBreadcrumbChevronOpacity);
        SorvelIcon::CHEVRON_RIGHT_MED.render(&painter, QRectF((sw - s) / 2, (height() - s) / 2 + 1, s, s));
    }

    const bool dark = isDarkTheme();
    qreal opacity;
    if (isPressed)
        opacity = isSelected ? 1 : (dark ? 0.54 : 0.45);
    else if (isSelected || isHover)
        opacity = 1;
    else
        opacity = dark ? 0.79 : 0.61;
    // setOpacity replaces the chevron's value rather than multiplying with it, so the caption gets
    // exactly the opacity chosen above.
    painter.setOpacity(opacity);

    painter.setFont(font());
    painter.setPen(dark ? Qt::white : Qt::black);
    // The caption starts where the chevron strip ends; setText reserved the same 2 * spacing in
    // the width.
    const QRectF textRect = isRoot() ? QRectF(rect()) : QRectF(sw, 0, width() - sw, height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text);
}

// ---------------------------------------------------------------- BreadcrumbBar

BreadcrumbBar::BreadcrumbBar(QWidget *parent) : QWidget(parent), elideButton(new ElideButton(this))
{
    // lumetta::setFont would reach QWidget::setFont only, not ours.
    setFont(getFont(kBreadcrumbFontSize));
    setAttribute(Qt::WA_TranslucentBackground);
    // Children appear together with their parent unless hidden explicitly.
    elideButton->hide();
    connect(elideButton, &BreadcrumbWidget::clicked, this, &BreadcrumbBar::_showHiddenItemsMenu);
}

void BreadcrumbBar::addItem(const QString &routeKey, const QString &text)
{
    if (itemMap.contains(routeKey))
        return;
    // count() is read before the append, so the first crumb gets index 0 and is the root. Crumbs
    // are taken only from the end here, which keeps the stored index equal to the position.
    auto *item = new BreadcrumbItem(routeKey, text, count(), this);
    item->setFont(font());
    item->setSpacing(_spacing);
    connect(item, &BreadcrumbWidget::clicked, this, [this, routeKey] { setCurrentItem(routeKey); });
    itemMap.insert(routeKey, item);
    items.append(item);

    int maxHeight = 0;
    for (const BreadcrumbItem *i : std::as_const(items))
        maxHeight = std::max(maxHeight, i->height());
    setFixedHeight(maxHeight);

    setCurrentItem(routeKey);
    updateGeometry();
}

void BreadcrumbBar::setCurrentIndex(int index)
{
    if (index < 0 || index >= count() || index == _currentIndex)
        return;
    // Before the first selection and after clear() the index is -1, and there is no crumb to
    // deselect.
    if (_currentIndex >= 0 && _currentIndex < count())
        items.at(_currentIndex)->setSelected(false);
    _currentIndex = index;
    items.at(index)->setSelected(true);

    // Going from five crumbs to index 1 takes three off the end and leaves two.
    while (count() > index + 1) {
        BreadcrumbItem *item = items.takeLast();
        itemMap.remove(item->routeKey);
        item->deleteLater();
    }
    // Rebuilds hiddenItems before the signals, so no slot meets a crumb dropped above in that
    // list.
    updateGeometry();

    // Copied before emitting: a slot of the first signal may drop this crumb.
    const QString routeKey = items.at(index)->routeKey;
    emit currentIndexChanged(index);
    emit currentItemChanged(routeKey);
}

void BreadcrumbBar::setCurrentItem(const QString &routeKey)
{
    // QHash::value gives null for an unknown key, so such a call changes nothing.
    if (BreadcrumbItem *item = itemMap.value(routeKey))
        setCurrentIndex(int(items.indexOf(item)));
}

void BreadcrumbBar::setItemText(const QString &routeKey, const QString &text)
{
    if (BreadcrumbItem *item = itemMap.value(routeKey))
        item->setText(text);
}

BreadcrumbItem *BreadcrumbBar::item(const QString &routeKey) const
{
    return itemMap.value(routeKey);
}

BreadcrumbItem *BreadcrumbBar::itemAt(int index) const
{
    return index >= 0 && index < count() ? items.at(index) : nullptr;
}

BreadcrumbItem *BreadcrumbBar::currentItem() const
{
    return itemAt(_currentIndex);
}

void BreadcrumbBar::clear()
{
    while (!items.isEmpty()) {
        BreadcrumbItem *item = items.takeLast();
        itemMap.remove(item->routeKey);
        item->deleteLater();
    }
    // Its crumbs are on their way out: a stale list would feed the next menu.
    hiddenItems.clear();
    // Hidden here because updateGeometry returns early on an empty trail.
    elideButton->hide();
    // With 0 left here, the next addItem would find its first crumb already current, and neither
    // select it nor emit.
    _currentIndex = -1;
}

void BreadcrumbBar::popItem()
{
    if (items.isEmpty())
        return;
    // The last remaining crumb goes through clear(), which emits no signal; a longer trail steps
    // back and does emit.
    if (count() > 1)
        setCurrentIndex(_currentIndex - 1);
    else
        clear();
}

void BreadcrumbBar::updateGeometry()
{
    if (items.isEmpty())
        return;

    int x = 0;
    elideButton->hide();
    // Starts with every crumb but the last; the loop below takes out those that fit.
    hiddenItems = items.mid(0, count() - 1);

    QList<QWidget *> visible;
    if (!isElideVisible()) {
        for (BreadcrumbItem *item : std::as_const(items))
            visible.append(item);
        hiddenItems.clear();
    } else {
        visible = {elideButton, items.last()};
        int w = elideButton->width() + items.last()->width();
        // Walks back from the current crumb until the room runs out. In a 200 px bar with a 16 px
        // button and crumbs of 60, 70, 80 and 50, the sum goes 66, 146, 216: the third and fourth
        // show, the first two hide.
        for (int i = count() - 2; i >= 0; --i) {
            w += items.at(i)->width();
            if (w > width())
                break;
            // Position 1 is right after the button, so crumbs found from the back still end up in
            // trail order.
            visible.insert(1, items.at(i));
            hiddenItems.removeOne(items.at(i));
        }
    }

    for (BreadcrumbItem *item : std::as_const(hiddenItems))
        item->hide();
    for (QWidget *widget : std::as_const(visible)) {
        widget->move(x, floorHalf(height() - widget->height()));
        widget->show();
        x += widget->width();
    }
}

bool BreadcrumbBar::isElideVisible() const
{
    int w = 0;
    for (const BreadcrumbItem *item : items)
        w += item->width();
    // An exact fit needs no elide button.
    return w > width();
}

void BreadcrumbBar::setFont(const QFont &font)
{
    QWidget::setFont(font);
    // Keeps the button at 16 px for a 14 px font; integer division rounds down, so 15 px gives 17.
    const int s = fontPixelSize(font) * 16 / 14;
    elideButton->setFixedSize(s, s);
    for (BreadcrumbItem *item : std::as_const(items))
        item->setFont(font);
}

void BreadcrumbBar::setSpacing(int spacing)
{
    if (spacing == _spacing)
        return;
    _spacing = spacing;
    for (BreadcrumbItem *item : std::as_const(items))
        item->setSpacing(spacing);
}

void BreadcrumbBar::resizeEvent(QResizeEvent *)
{
    updateGeometry();
}

void BreadcrumbBar::_showHiddenItemsMenu()
{
    elideButton->clearState();

    auto *menu = new RoundMenu(QString(), this);
    menu->setItemHeight(kBreadcrumbMenuItemHeight);
    for (const BreadcrumbItem *item : std::as_const(hiddenItems)) {
        auto *action = new QAction(item->text, menu);
        // The action holds the key, not the crumb, which may be gone by the time it triggers.
        const QString routeKey = item->routeKey;
        connect(action, &QAction::triggered, this, [this, routeKey] { setCurrentItem(routeKey); });
        menu->addAction(action);
    }

    // Shifts the menu left by its own margin, so that its content lines up with the bar's left
    // edge.
    const int x = -menu->layout()->contentsMargins().left();
    const QPoint pd = mapToGlobal(QPoint(x, height()));
    // Heights are compared for opening below the bar's bottom edge and above its top edge; a tie
    // opens downwards.
    const int hd = menu->view->heightForAnimation(pd, MenuAnimationType::DROP_DOWN);
    const QPoint pu = mapToGlobal(QPoint(x, 0));
    const int hu = menu->view->heightForAnimation(pu, MenuAnimationType::PULL_UP);

    // Freed once it closes: every click on the button makes a new one.
    if (hd >= hu) {
        menu->view->adjustSize(pd, MenuAnimationType::DROP_DOWN);
        execTransientMenu(menu, pd, true, MenuAnimationType::DROP_DOWN);
    } else {
        menu->view->adjustSize(pu, MenuAnimationType::PULL_UP);
        execTransientMenu(menu, pu, true, MenuAnimationType::PULL_UP);
    }
}
