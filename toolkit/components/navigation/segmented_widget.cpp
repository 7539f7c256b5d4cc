/*
 * Variants of the pivot that mark the current item with a tile and a bar, or with an accent fill.
 * Keys, clicks, selection and the slide stay with Pivot; the classes here replace the items
 * created and the painting. A mark takes its size from the current item and its left edge from
 * slideAni, so during a slide it already has the new item's size. The containers paint behind
 * their items, which are child widgets drawn on top.
 */
#include "toolkit/components/navigation/segmented_widget.h"

#include <QPainter>

#include "toolkit/base/color.h"
#include "toolkit/base/config.h"
#include "toolkit/common/animation.h"
#include "toolkit/common/font.h"
#include "toolkit/common/style_sheet.h"

using namespace lumetta;

// ---------------------------------------------------------------- items

void SegmentedItem::_postInit()
{
    PivotItem::_postInit();
    // The base has just set the pivot's font size, so this call has to come after it.
    lumetta::setFont(this, kSegmentedItemFontSize);
}

void SegmentedToolItem::_postInit()
{
    isSelected = false;
    setProperty("isSelected", false);
    // Pivot::insertWidget looks for itemClicked(bool) by name, so each item family emits it from
    // its own button's click.
    connect(this, &QToolButton::clicked, this, [this] { emit itemClicked(true); });
    setFixedSize(kSegmentedToolItemSize);
    // Takes the place of the button sheet the tool button applied.
    SorvelStyleSheet::PIVOT.apply(this);
}

void SegmentedToolItem::setSelected(bool isSelected)
{
    restylePivotItemSelection(this, this->isSelected, isSelected);
}

void SegmentedToggleToolItem::_postInit()
{
    TransparentToolButton::_postInit();
    isSelected = false;
    setFixedSize(kSegmentedToggleToolItemSize);
    connect(this, &QToolButton::clicked, this, [this] { emit itemClicked(true); });
}

void SegmentedToggleToolItem::setSelected(bool isSelected)
{
    // No restyling as in the other items: the flag takes effect when _drawIcon reads it at the
    // next painting.
    this->isSelected = isSelected;
}

void SegmentedToggleToolItem::_drawIcon(const IconValue &icon, QPainter *painter, const QRectF &rect,
                                        QIcon::State state)
{
    // On the accent fill a themed glyph takes the other theme's colour.
    if (isSelected && icon.isThemed()) {
        // In the dark theme the LIGHT variant is drawn, in the light theme the DARK one. Icons
        // that are not themed have no such variants and are drawn as they are, selected or not.
        const Theme other = isDarkTheme() ? Theme::LIGHT : Theme::DARK;
        drawIcon(IconValue(icon.sorvelIcon()->icon(other)), painter, rect, state);
        return;
    }
    drawIcon(icon, painter, rect, state);
}

// ---------------------------------------------------------------- segmented widget

SegmentedWidget::SegmentedWidget(QWidget *parent) : Pivot(parent)
{
    // Qt paints a style sheet's background on a QWidget subclass only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
}

QWidget *SegmentedWidget::insertItem(int index, const QString &routeKey, const QString &text,
                                     const NavigationClickHandler &onClick, const IconValue &icon)
{
    return _insertTextItem<SegmentedItem>(index, routeKey, text, onClick, icon);
}

void SegmentedWidget::paintEvent(QPaintEvent *e)
{
    // The plain widget's painting: the sheet's frame, not the pivot's underline.
    QWidget::paintEvent(e);
    QWidget *item = currentItem();
    if (!item)
        return;

    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    const bool dark = isDarkTheme();
    painter.setPen(dark ? kSegmentedTilePenDark : kSegmentedTilePenLight);
    painter.setBrush(dark ? kSegmentedTileBrushDark : kSegmentedTileBrushLight);

    const double slide = slideAni->value().toDouble();
    // The slide alone places the tile, as rect() starts at 0. An item of 100 x 36 gives a tile of
    // 98 x 34 at (1, 1); a slide of 40.7 is cut to 40 and moves it to x 41.
    const QRect tile = item->rect().adjusted(1, 1, -1, -1).translated(static_cast<int>(slide), 0);
    painter.drawRoundedRect(tile, kSegmentedTileRadius, kSegmentedTileRadius);

    // Drops the tile's outline pen, which would otherwise also frame the bar. The bar is drawn
    // second so that it lies on the tile.
    painter.setPen(Qt::NoPen);
    painter.setBrush(themeColor());
    painter.drawRoundedRect(_indicatorRect(item, height() - kSegmentedIndicatorBottom), kPivotIndicatorRadius,
                            kPivotIndicatorRadius);
}

// ---------------------------------------------------------------- tool widgets

SegmentedToolWidget::SegmentedToolWidget(QWidget *parent) : SegmentedWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
}

QWidget *SegmentedToolWidget::addItem(const QString &routeKey, const IconValue &icon,
                                      const NavigationClickHandler &onClick)
{
    return insertItem(-1, routeKey, icon, onClick);
}

QWidget *SegmentedToolWidget::insertItem(int index, const QString &routeKey, const IconValue &icon,
                                         const NavigationClickHandler &onClick)
{
    // Checked before anything is created: insertWidget ignores a registered key and would leave
    // the new item without an owner.
    if (items.contains(routeKey))
        return nullptr;
    QWidget *item = _createItem(icon);
    insertWidget(index, routeKey, item, onClick);
    return item;
}

QWidget *SegmentedToolWidget::insertItem(int index, const QString &routeKey, const QString &text,
                                         const NavigationClickHandler &onClick, const IconValue &)
{
    // Overrides the pivot's text form, so addItem called through a Pivot also ends in _createItem.
    // The text itself becomes the icon value, and the separate icon argument is ignored.
    return insertItem(index, routeKey, IconValue(text), onClick);
}

QWidget *SegmentedToolWidget::_createItem(const IconValue &icon)
{
    // Created without a parent; inserting it into the pivot's layout gives it one.
    auto *item = new SegmentedToolItem;
    item->setIcon(icon);
    return item;
}

QWidget *SegmentedToggleToolWidget::_createItem(const IconValue &icon)
{
    // This item swaps its icon's colour while selected, to suit the accent fill that paintEvent
    // puts behind it.
    auto *item = new SegmentedToggleToolItem;
    item->setIcon(icon);
    return item;
}

void SegmentedToggleToolWidget::paintEvent(QPaintEvent *e)
{
    // Calls QWidget directly, passing over both the pivot's bar and the segmented tile, so the
    // fill is the only mark.
    QWidget::paintEvent(e);
    QWidget *item = currentItem();
    if (!item)
        return;

    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(themeColor());
    // The fill follows the slide value exactly, fraction included.
    const QRectF fill(slideAni->value().toDouble(), 0, item->width(), item->height());
    painter.drawRoundedRect(fill, kSegmentedToggleFillRadius, kSegmentedToggleFillRadius);
}
