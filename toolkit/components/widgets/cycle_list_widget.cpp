/*
 * Shows a column of texts with the current one in the middle, moved by wheel, arrow keys, clicks
 * and two edge buttons. Each of these calls setCurrentIndex and then scrollToItem: the first
 * settles the row, switching to the other copy near the ends of a looping list, and the second
 * glides there and emits currentItemChanged. The order matters, because the glide starts where the
 * switch left the view. _createItems chooses between looping and padding, and isCycle records the
 * choice for later steps.
 */
#include "toolkit/components/widgets/cycle_list_widget.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

#include "toolkit/base/config.h"
#include "toolkit/components/widgets/scroll_bar.h"

using namespace lumetta;

// ---------------------------------------------------------------- scroll button

ScrollButton::ScrollButton(const SorvelIconBase &icon, QWidget *parent)
    : QToolButton(parent)
    , _icon(icon.share())
{
    isPressed = false;
    // Filtering its own events updates isPressed before QToolButton handles the press or release.
    installEventFilter(this);
}

bool ScrollButton::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == this) {
        if (e->type() == QEvent::MouseButtonPress) {
            isPressed = true;
            update();
        } else if (e->type() == QEvent::MouseButtonRelease) {
            isPressed = false;
            update();
        }
    }
    return QToolButton::eventFilter(obj, e);
}

void ScrollButton::paintEvent(QPaintEvent *e)
{
    QToolButton::paintEvent(e);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double size = isPressed ? kScrollButtonPressedGlyphSize : kScrollButtonGlyphSize;
    const QRectF rect((width() - size) / 2, (height() - size) / 2, size, size);
    if (isDarkTheme())
        _icon->render(&painter, rect);
    else
        _icon->render(&painter, rect, Theme::AUTO, std::nullopt,
                      {{QStringLiteral("fill"), QString::fromLatin1(kScrollButtonLightFill)}});
}

// ---------------------------------------------------------------- list

CycleListWidget::CycleListWidget(const QStringList &items, const QSize &size, Qt::Alignment alignment,
                                 QWidget *parent)
    : QListWidget(parent)
    , itemSize(size)
    , align(alignment)
{
    upButton = new ScrollButton(SorvelIcon::CARE_UP_SOLID, this);
    downButton = new ScrollButton(SorvelIcon::CARE_DOWN_SOLID, this);
    scrollDuration = kCycleScrollDuration;
    originItems = items;
    vScrollBar = new SmoothScrollBar(Qt::Vertical, this);
    visibleNumber = kCycleVisibleNumber;

    // Sized before the fill: where the fill scrolls to depends on the viewport.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    vScrollBar->setScrollAnimation(scrollDuration);
    vScrollBar->setForceHidden(true);
    setFixedSize(itemSize.width() + kCycleExtraWidth, itemSize.height() * visibleNumber);
    setViewportMargins(0, 0, 0, 0);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    setItems(items);

    upButton->hide();
    downButton->hide();
    connect(upButton, &QToolButton::clicked, this, &CycleListWidget::scrollUp);
    connect(downButton, &QToolButton::clicked, this, &CycleListWidget::scrollDown);
    connect(this, &QListWidget::itemClicked, this, &CycleListWidget::_onItemClicked);

    installEventFilter(this);
}

void CycleListWidget::setItems(const QStringList &items)
{
    originItems = items;
    // Deletes the old rows, so pointers obtained from currentItem() are invalid after a refill.
    clear();
    _createItems(items);
}

void CycleListWidget::_createItems(const QStringList &items)
{
    // A glide still running would write its old course over the new rows.
    vScrollBar->ani->stop();

    const int n = visibleNumber / 2;
    isCycle = items.size() > visibleNumber;
    if (isCycle) {
        _addColumnItems(items);
        _addColumnItems(items);
        // Starts on the first text of the second copy, with rows to spare both ways. With 12 texts
        // there are 24 rows: 12 is current and 8 goes to the top, so rows 8 to 16 show.
        _currentIndex = int(items.size());
        QListWidget::scrollToItem(item(_currentIndex - n), QAbstractItemView::PositionAtTop);
    } else {
        const QStringList blanks(n, QString());
        _addColumnItems(blanks, true);
        _addColumnItems(items);
        _addColumnItems(blanks, true);
        // The blanks let the first and last text reach the middle. With no texts at all, this row
        // is itself a blank one.
        _currentIndex = n;
        // A refill of a scrolled list must show its first text in the middle again.
        QListWidget::verticalScrollBar()->setValue(0);
    }
}

void CycleListWidget::_addColumnItems(const QStringList &items, bool disabled)
{
    for (const QString &text : items) {
        auto *row = new QListWidgetItem(text, this);
        row->setSizeHint(itemSize);
        row->setTextAlignment(align | Qt::AlignVCenter);
        if (disabled)
            row->setFlags(Qt::NoItemFlags);
    }
}

QListWidgetItem *CycleListWidget::currentItem() const
{
    return item(currentIndex());
}

void CycleListWidget::setCurrentIndex(int index)
{
    if (!isCycle) {
        const int n = visibleNumber / 2;
        // Keeps blank rows from becoming current: 3 texts allow rows 4 to 6. With no texts the
        // upper bound is 3, below the lower one, which std::clamp does not permit; the outer max
        // still gives 4.
        _currentIndex = std::max(n, std::min(n + int(originItems.size()) - 1, index));
        return;
    }

    // Stepping yields -1 ... count(); anything further would leave the copies.
    index = std::clamp(index, -1, count());
    const int half = count() / 2;
    const int m = (visibleNumber + 1) / 2;
    _currentIndex = index;
    // Near either end: the same text in the other copy, with the row next to
    // it (the one a step comes from) centred at once, so the jump is unseen.
    if (index >= count() - m) {
        // With 12 texts, a step down from row 18 asks for 19. That becomes row 7, row 6 (the same
        // text as 18) is centred, and the glide runs from 6 to 7.
        _currentIndex = half + index - count();
        QListWidget::scrollToItem(item(_currentIndex - 1), QAbstractItemView::PositionAtCenter);
    } else if (index <= m - 1) {
        // The mirror case: a step up from row 5 asks for 4, which becomes 16 with row 17 centred;
        // -1 becomes 11.
        _currentIndex = half + index;
        QListWidget::scrollToItem(item(half + index + 1), QAbstractItemView::PositionAtCenter);
    }
}

void CycleListWidget::scrollToItem(QListWidgetItem *item)
{
    if (!item)
        return;
    const int r = row(item);
    // The middle row is four below the top one, so row 12 at height 40 scrolls to 320.
    const int y = item->sizeHint().height() * (r - visibleNumber / 2);
    vScrollBar->scrollTo(y);

    clearSelection();
    item->setSelected(false);
    // Sent while the glide may still be running, and also when the row is unchanged, as on a step
    // past the end of a padded list.
    emit currentItemChanged(item);
}

void CycleListWidget::scrollDown()
{
    setCurrentIndex(currentIndex() + 1);
    scrollToItem(currentItem());
}

void CycleListWidget::scrollUp()
{
    setCurrentIndex(currentIndex() - 1);
    scrollToItem(currentItem());
}

void CycleListWidget::setSelectedItem(const QString &text)
{
    if (text.isNull())
        return;
    const QList<QListWidgetItem *> found = findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        return;
    // When looping, a text that occurs once in the items has two rows, and the second copy is
    // taken: rows 3 and 15 give 15.
    setCurrentIndex(row(found.size() >= 2 ? found.at(1) : found.at(0)));
    QListWidget::scrollToItem(currentItem(), QAbstractItemView::PositionAtCenter);
}

void CycleListWidget::_onItemClicked(QListWidgetItem *item)
{
    setCurrentIndex(row(item));
    // The clicked row may not be the current one now: of 24 rows, a click on 20 makes 8 current.
    scrollToItem(currentItem());
}

bool CycleListWidget::eventFilter(QObject *obj, QEvent *e)
{
    // Runs before QListWidget's key handling, where the arrows would move the base list's own
    // current item.
    if (obj == this && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Down) {
            scrollDown();
            return true;
        }
        if (key == Qt::Key_Up) {
            scrollUp();
            return true;
        }
    }
    return QListWidget::eventFilter(obj, e);
}

void CycleListWidget::wheelEvent(QWheelEvent *e)
{
    // One row per event, whatever its size.
    if (e->angleDelta().y() < 0)
        scrollDown();
    else
        scrollUp();
    e->accept();
}

void CycleListWidget::enterEvent(QEnterEvent *e)
{
    QListWidget::enterEvent(e);
    upButton->show();
    downButton->show();
}

void CycleListWidget::leaveEvent(QEvent *e)
{
    QListWidget::leaveEvent(e);
    // Moving onto a button sends the list no leave event, since the button is its child, so it
    // stays visible while in use.
    upButton->hide();
    downButton->hide();
}

void CycleListWidget::resizeEvent(QResizeEvent *e)
{
    QListWidget::resizeEvent(e);
    upButton->resize(width(), kCycleButtonHeight);
    downButton->resize(width(), kCycleButtonHeight);
    downButton->move(0, height() - kCycleButtonHeight);
}
