#include "toolkit/components/widgets/pips_pager.h"

#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/scroll_bar.h"
#include "toolkit/components/widgets/tool_tip.h"

using namespace lumetta;
using lumetta::pips::PipsDelegate;
using lumetta::pips::ScrollButton;

namespace {

// Both pagers read the base's context at run time; the catalogues carry the
// tooltips under the subclasses' names too, and these marks keep them there.
[[maybe_unused]] const char *const kPagerSubclassTexts[] = {
    QT_TRANSLATE_NOOP("HorizontalPipsPager", "Previous Page"),
    QT_TRANSLATE_NOOP("HorizontalPipsPager", "Next Page"),
    QT_TRANSLATE_NOOP("VerticalPipsPager", "Previous Page"),
    QT_TRANSLATE_NOOP("VerticalPipsPager", "Next Page"),
};

} // namespace

namespace lumetta {

void drawPagingCaret(QPainter *painter, const IconValue &icon, const QSize &size, bool active, bool pressed,
                     qreal opacity)
{
    const bool dark = isDarkTheme();
    const QColor color = dark ? QColor(Qt::white) : QColor(Qt::black);
    const double factor = dark ? (active ? kPagingActiveOpacityDark : kPagingOpacityDark)
                               : (active ? kPagingActiveOpacityLight : kPagingOpacityLight);
    painter->setOpacity(opacity * factor);

    const double s = pressed ? kPagingPressedGlyphSize : kPagingGlyphSize;
    const QRectF rect((size.width() - s) / 2, (size.height() - s) / 2, s, s);
    drawIcon(icon, painter, rect, QIcon::Off, {{QStringLiteral("fill"), color.name()}});
}

SmoothScrollBar *setUpPagedList(QListWidget *list, Qt::Orientation orientation)
{
    auto *bar = new SmoothScrollBar(orientation, list);
    bar->setScrollAnimation(kPagedScrollDuration);
    bar->setForceHidden(true);

    list->setMovement(QListView::Static);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return bar;
}

} // namespace lumetta

// ---------------------------------------------------------------- scroll button

void ScrollButton::_postInit()
{
    setFixedSize(kPipsButtonSize, kPipsButtonSize);
}

void ScrollButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    drawPagingCaret(&painter, _icon, size(), isHover || isPressed, isPressed);
}

// ---------------------------------------------------------------- delegate

PipsDelegate::PipsDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void PipsDelegate::setPressedRow(int row)
{
    pressedRow = row;
    _updateView();
}

void PipsDelegate::setHoveredRow(int row)
{
    hoveredRow = row;
    _updateView();
}

void PipsDelegate::_updateView() const
{
    if (auto *view = qobject_cast<PipsPager *>(parent()))
        view->viewport()->update();
}

void PipsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!qobject_cast<PipsPager *>(parent()))
        return;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);

    const bool isHover = index.row() == hoveredRow;
    const bool isPressed = index.row() == pressedRow;
    const bool active = isHover || isPressed;
    if (isDarkTheme())
        painter->setBrush(active ? QColor(255, 255, 255, 197) : QColor(255, 255, 255, 138));
    else
        painter->setBrush(active ? QColor(0, 0, 0, 157) : QColor(0, 0, 0, 114));

    // The centre stays 6 px into the cell, whatever the cell's size.
    const int r = (option.state & QStyle::State_Selected) || (isHover && !isPressed) ? 3 : 2;
    const int x = option.rect.x() + kPipsGridSize / 2 - r;
    const int y = option.rect.y() + kPipsGridSize / 2 - r;
    painter->drawEllipse(QRectF(x, y, 2 * r, 2 * r));

    painter->restore();
}

// ---------------------------------------------------------------- pager

PipsPager::PipsPager(QWidget *parent) : PipsPager(Qt::Horizontal, parent) {}

PipsPager::PipsPager(Qt::Orientation orient, QWidget *parent) : QListWidget(parent), orientation(orient)
{
    _postInit();
}

void PipsPager::_postInit()
{
    _visibleNumber = kPipsVisibleNumber;
    isHover = false;

    delegate = new PipsDelegate(this);
    scrollBar = setUpPagedList(this, orientation);

    // itemEntered needs tracking without a held button.
    setMouseTracking(true);
    setUniformItemSizes(true);
    setGridSize(QSize(kPipsGridSize, kPipsGridSize));
    setItemDelegate(delegate);
    // The list's own jump to a new current item would run ahead of the glide
    // and make it flicker; the pager centres the window itself.
    setAutoScroll(false);

    SorvelStyleSheet::PIPS_PAGER.apply(this);

    const int m = kPipsViewportMargin;
    if (isHorizontal()) {
        setFlow(QListView::LeftToRight);
        setViewportMargins(m, 0, m, 0);
        preButton = new ScrollButton(SorvelIcon::CARE_LEFT_SOLID, this);
        nextButton = new ScrollButton(SorvelIcon::CARE_RIGHT_SOLID, this);
        setFixedHeight(kPipsGridSize);
        preButton->installEventFilter(new ToolTipFilter(preButton, kPipsToolTipDelay, ToolTipPosition::LEFT));
        nextButton->installEventFilter(new ToolTipFilter(nextButton, kPipsToolTipDelay, ToolTipPosition::RIGHT));
    } else {
        setViewportMargins(0, m, 0, m);
        preButton = new ScrollButton(SorvelIcon::CARE_UP_SOLID, this);
        nextButton = new ScrollButton(SorvelIcon::CARE_DOWN_SOLID, this);
        setFixedWidth(kPipsGridSize);
        preButton->installEventFilter(new ToolTipFilter(preButton, kPipsToolTipDelay, ToolTipPosition::TOP));
        nextButton->installEventFilter(new ToolTipFilter(nextButton, kPipsToolTipDelay, ToolTipPosition::BOTTOM));
    }

    setPreviousButtonDisplayMode(PipsScrollButtonDisplayMode::NEVER);
    setNextButtonDisplayMode(PipsScrollButtonDisplayMode::NEVER);
    preButton->setToolTip(tr("Previous Page"));
    nextButton->setToolTip(tr("Next Page"));

    connect(preButton, &QToolButton::clicked, this, &PipsPager::scrollPrevious);
    connect(nextButton, &QToolButton::clicked, this, &PipsPager::scrollNext);
    connect(this, &QListWidget::itemPressed, this, &PipsPager::_setPressedItem);
    connect(this, &QListWidget::itemEntered, this, &PipsPager::_setHoveredItem);
}

void PipsPager::setPageNumber(int n)
{
    clear();
    for (int r = 0; r < n; ++r) {
        auto *page = new QListWidgetItem(QStringLiteral("15555"), this);
        page->setData(Qt::UserRole, r + 1);
        page->setSizeHint(gridSize());
    }
    setCurrentIndex(0);
    adjustSize();
}

void PipsPager::setVisibleNumber(int n)
{
    _visibleNumber = n;
    adjustSize();
}

void PipsPager::adjustSize()
{
    const QMargins m = viewportMargins();
    if (isHorizontal())
        setFixedWidth(_visibleNumber * gridSize().width() + m.left() + m.right());
    else
        setFixedHeight(_visibleNumber * gridSize().height() + m.top() + m.bottom());
}

int PipsPager::currentIndex() const
{
    return QListWidget::currentIndex().row();
}

void PipsPager::setCurrentIndex(int index)
{
    if (index < 0 || index >= count())
        return;

    // Slots of currentIndexChanged may delete the pager or replace its pages.
    QPointer<PipsPager> guard(this);
    scrollToItem(item(index));
    if (!guard || index >= count())
        return;

    setCurrentItem(item(index));
    _updateScrollButtonVisibility();
}

void PipsPager::scrollToItem(QListWidgetItem *item, QAbstractItemView::ScrollHint)
{
    if (!item || item->listWidget() != this)
        return;

    const int index = row(item);
    scrollBar->scrollTo(_centredValue(item));

    clearSelection();
    item->setSelected(false);
    emit currentIndexChanged(index);
}

int PipsPager::_centredValue(const QListWidgetItem *item) const
{
    const int s = isHorizontal() ? item->sizeHint().width() : item->sizeHint().height();
    return s * (row(item) - floorHalf(_visibleNumber));
}

void PipsPager::showEvent(QShowEvent *e)
{
    QListWidget::showEvent(e);
    // Pages set while hidden have no scroll range until they are laid out:
    // the current page is centred now, at once and silently.
    executeDelayedItemsLayout();
    if (QListWidgetItem *current = item(currentIndex()))
        scrollBar->scrollTo(_centredValue(current), false);
}

void PipsPager::scrollNext()
{
    setCurrentIndex(currentIndex() + 1);
}

void PipsPager::scrollPrevious()
{
    setCurrentIndex(currentIndex() - 1);
}

bool PipsPager::isPreviousButtonVisible() const
{
    if (currentIndex() <= 0 || previousButtonDisplayMode == PipsScrollButtonDisplayMode::NEVER)
        return false;
    if (previousButtonDisplayMode == PipsScrollButtonDisplayMode::ON_HOVER)
        return isHover;
    return true;
}

bool PipsPager::isNextButtonVisible() const
{
    if (currentIndex() >= count() - 1 || nextButtonDisplayMode == PipsScrollButtonDisplayMode::NEVER)
        return false;
    if (nextButtonDisplayMode == PipsScrollButtonDisplayMode::ON_HOVER)
        return isHover;
    return true;
}

void PipsPager::setPreviousButtonDisplayMode(PipsScrollButtonDisplayMode mode)
{
    previousButtonDisplayMode = mode;
    preButton->setVisible(isPreviousButtonVisible());
}

void PipsPager::setNextButtonDisplayMode(PipsScrollButtonDisplayMode mode)
{
    nextButtonDisplayMode = mode;
    nextButton->setVisible(isNextButtonVisible());
}

void PipsPager::_updateScrollButtonVisibility()
{
    preButton->setVisible(isPreviousButtonVisible());
    nextButton->setVisible(isNextButtonVisible());
}

void PipsPager::_setPressedItem(QListWidgetItem *item)
{
    delegate->setPressedRow(row(item));
    setCurrentIndex(row(item));
}

void PipsPager::_setHoveredItem(QListWidgetItem *item)
{
    delegate->setHoveredRow(row(item));
}

void PipsPager::mouseReleaseEvent(QMouseEvent *e)
{
    QListWidget::mouseReleaseEvent(e);
    delegate->setPressedRow(-1);
}

void PipsPager::enterEvent(QEnterEvent *e)
{
    QListWidget::enterEvent(e);
    isHover = true;
    _updateScrollButtonVisibility();
}

void PipsPager::leaveEvent(QEvent *e)
{
    QListWidget::leaveEvent(e);
    isHover = false;
    delegate->setHoveredRow(-1);
    _updateScrollButtonVisibility();
}

void PipsPager::wheelEvent(QWheelEvent *)
{
    // The dots move only through the pager's own operations.
}

void PipsPager::resizeEvent(QResizeEvent *)
{
    // The pager's own size: the viewport's resize arrives here too.
    const int w = width();
    const int h = height();
    const int bw = preButton->width();
    const int bh = preButton->height();
    if (isHorizontal()) {
        const int y = int((h - bh) / 2.0);
        preButton->move(0, y);
        nextButton->move(w - bw, y);
    } else {
        const int x = int((w - bw) / 2.0);
        preButton->move(x, 0);
        nextButton->move(x, h - bh);
    }
}

HorizontalPipsPager::HorizontalPipsPager(QWidget *parent) : PipsPager(Qt::Horizontal, parent) {}

VerticalPipsPager::VerticalPipsPager(QWidget *parent) : PipsPager(Qt::Vertical, parent) {}
