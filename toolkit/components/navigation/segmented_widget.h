#pragma once

#include <QColor>

#include "toolkit/components/navigation/pivot.h"
#include "toolkit/components/widgets/button.h"

namespace lumetta {

constexpr int kSegmentedItemFontSize = 14;
// The tile under the current segment: the item's rectangle 1 px in, rounded.
constexpr int kSegmentedTileRadius = 5;
// The accent bar sits this far above the control's bottom edge.
constexpr qreal kSegmentedIndicatorBottom = 3.5;
constexpr QColor kSegmentedTilePenLight{0, 0, 0, 19};
constexpr QColor kSegmentedTileBrushLight{255, 255, 255, 179};
constexpr QColor kSegmentedTilePenDark{255, 255, 255, 14};
constexpr QColor kSegmentedTileBrushDark{255, 255, 255, 15};

constexpr QSize kSegmentedToolItemSize{38, 33};
constexpr QSize kSegmentedToggleToolItemSize{50, 32};
constexpr qreal kSegmentedToggleFillRadius = 4;

} // namespace lumetta

// A segment: a pivot item with the smaller font.
class SegmentedItem : public PivotItem
{
    Q_OBJECT
    LUMETTA_PUSH_BUTTON_FORMS(SegmentedItem, PivotItem)

protected:
    void _postInit() override;
};

// An icon segment of fixed size that takes the segment rules of the pivot sheet.
class SegmentedToolItem : public ToolButton, public lumetta::PivotItemInterface
{
    Q_OBJECT
    LUMETTA_TOOL_BUTTON_FORMS(SegmentedToolItem, ToolButton)

public:
    // Re-polishes so that the style sheet sees the new "isSelected".
    void setSelected(bool isSelected) override;

    bool isSelected = false;

signals:
    void itemClicked(bool checked);

protected:
    void _postInit() override;
};

// A transparent icon segment; while selected it lies on the accent fill and
// draws a themed glyph in the other theme's colour.
class SegmentedToggleToolItem : public TransparentToolButton, public lumetta::PivotItemInterface
{
    Q_OBJECT
    LUMETTA_TOOL_BUTTON_FORMS(SegmentedToggleToolItem, TransparentToolButton)

public:
    // Only the flag: the glyph follows at the next paint, which the control's
    // slide brings about.
    void setSelected(bool isSelected) override;

    bool isSelected = false;

signals:
    void itemClicked(bool checked);

protected:
    void _postInit() override;
    void _drawIcon(const lumetta::IconValue &icon, QPainter *painter, const QRectF &rect,
                   QIcon::State state = QIcon::Off) override;
};

// A framed row of segments; the current one lies on a light tile with a short
// accent bar, both sliding to the segment that becomes current.
class SegmentedWidget : public Pivot
{
    Q_OBJECT
public:
    explicit SegmentedWidget(QWidget *parent = nullptr);

    QWidget *insertItem(int index, const QString &routeKey, const QString &text,
                        const lumetta::NavigationClickHandler &onClick = {},
                        const lumetta::IconValue &icon = lumetta::IconValue()) override;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// Icon-only segments of 38 x 33 px, painted like the segmented widget.
class SegmentedToolWidget : public SegmentedWidget
{
    Q_OBJECT
public:
    explicit SegmentedToolWidget(QWidget *parent = nullptr);

    // The icon takes the text's place: a text given here is an icon path.
    QWidget *addItem(const QString &routeKey, const lumetta::IconValue &icon,
                     const lumetta::NavigationClickHandler &onClick = {});
    QWidget *insertItem(int index, const QString &routeKey, const lumetta::IconValue &icon,
                        const lumetta::NavigationClickHandler &onClick = {});
    // The pivot's text form, reached through a Pivot: the text is an icon path
    // and the icon argument is not used.
    QWidget *insertItem(int index, const QString &routeKey, const QString &text,
                        const lumetta::NavigationClickHandler &onClick = {},
                        const lumetta::IconValue &icon = lumetta::IconValue()) override;

protected:
    // The item made for an icon, without a parent; the layout adopts it.
    virtual QWidget *_createItem(const lumetta::IconValue &icon);
};

// Icon segments of 50 x 32 px; the current one is filled with the accent colour.
class SegmentedToggleToolWidget : public SegmentedToolWidget
{
    Q_OBJECT
public:
    using SegmentedToolWidget::SegmentedToolWidget;

protected:
    QWidget *_createItem(const lumetta::IconValue &icon) override;
    void paintEvent(QPaintEvent *e) override;
};
