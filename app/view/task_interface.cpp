#include "app/view/task_interface.h"

#include "app/common/database/database.h"
#include "app/common/icon.h"
#include "app/common/signal_bus.h"
#include "app/components/downloader_missing_bar.h"
#include "app/components/empty_status_widget.h"
#include "app/components/kept_videos_bar.h"
#include "app/components/task_card.h"
#include "app/service/download_task_service.h"
#include "app/service/z3i8ze_service.h"

#include "toolkit/common/config.h"
#include "toolkit/common/icon.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/layout/tab_order.h"
#include "toolkit/components/navigation/segmented_widget.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/check_box.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/label.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <tuple>
#include <utility>

using lumetta::InfoBarPosition;
using lumetta::SorvelIcon;

namespace cadmora {

// ---------------------------------------------------------------- TaskStackedWidget

TaskStackedWidget::TaskStackedWidget(QWidget *parent)
    : QStackedWidget(parent)
{
    // The hints change with the page on show; the layouts above cache them.
    connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
    // Grows with its list; what is shown already stays as painted.
    setAttribute(Qt::WA_StaticContents);
}

QSize TaskStackedWidget::sizeHint() const
{
    QWidget *page = currentWidget();
    return page ? page->sizeHint() : QStackedWidget::sizeHint();
}

QSize TaskStackedWidget::minimumSizeHint() const
{
    QWidget *page = currentWidget();
    return page ? page->minimumSizeHint() : QStackedWidget::minimumSizeHint();
}

bool TaskStackedWidget::hasHeightForWidth() const
{
    QWidget *page = currentWidget();
    return page ? page->hasHeightForWidth() : QStackedWidget::hasHeightForWidth();
}

int TaskStackedWidget::heightForWidth(int width) const
{
    QWidget *page = currentWidget();
    return page ? page->heightForWidth(width) : QStackedWidget::heightForWidth(width);
}

// ---------------------------------------------------------------- TaskCardView

namespace {

// A layout keeps its height for a width until it is itself invalidated; a
// nested one only when its top layout is activated, which a card never shown
// is not between two texts. The widgets' own size hints are theirs to drop.
void invalidateLayouts(QLayout *layout)
{
    layout->invalidate();
    for (int i = 0; QLayoutItem *child = layout->itemAt(i); ++i) {
        if (QLayout *nested = child->layout())
            invalidateLayouts(nested);
    }
}

int cardHeight(TaskCardBase *card, int width)
{
    if (QLayout *layout = card->layout())
        invalidateLayouts(layout);
    return card->hasHeightForWidth() ? card->heightForWidth(width) : card->sizeHint().height();
}

// A name that a label shows as one run of plain text: the only kind whose
// single-line width tells whether it wraps.
bool isPlainLine(const QString &name)
{
    if (name.isEmpty() || Qt::mightBeRichText(name))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

} // namespace

// How the rows of one card class are sized at one card width and mode: a
// hidden card of the class, never shown, measures the rows whose file name
// may wrap; every other row is as tall as a card whose name fits one line.
struct TaskCardView::KindMetrics
{
    QPointer<TaskCardBase> sizer;
    int width = -1;
    bool selection = false;
    int oneLineHeight = 0;
    int minimumWidth = 0;
    // Room for the name on one line, and the font it is shown in.
    int nameRoom = -1;
    std::optional<QFontMetricsF> nameFont;
    // The font the rows' name widths of this class were measured in.
    std::optional<QFont> widthsFont;
    // The name label's width, and what a card whose name is its tallest item
    // adds to the label's height.
    int labelWidth = -1;
    int wrappedOffset = 0;
};

TaskCardView::TaskCardView(QWidget *parent)
    : QWidget(parent)
    , commandView(new TaskCommandBarView(window()))
{
    holdTaskCardStyleSheets(this);
    // The list's one stop in the window's chain; it hands the focus on.
    setFocusPolicy(Qt::TabFocus);
    // The list grows page by page as a history loads: only what comes into
    // view needs painting, not the cards already shown.
    setAttribute(Qt::WA_StaticContents);
    commandView->hide();
    m_realizeLater.setSingleShot(true);
    m_realizeLater.setInterval(0);
    connect(&m_realizeLater, &QTimer::timeout, this, &TaskCardView::_realizeAfterPaint);
    m_remeasureLater.setSingleShot(true);
    m_remeasureLater.setInterval(0);
    connect(&m_remeasureLater, &QTimer::timeout, this, &TaskCardView::_remeasureAfterRestyle);
    _connectSignalToSlot();
}

TaskCardView::~TaskCardView()
{
    // The bar lives in the main window, which may outlive the list.
    delete commandView.data();
}

void TaskCardView::_connectSignalToSlot()
{
    connect(commandView->redownloadAction, &QAction::triggered, this, &TaskCardView::_restartSelectedTasks);
    connect(commandView->deleteAction, &QAction::triggered, this, &TaskCardView::_removeSelectedTasks);
    connect(commandView->selectAllAction, &QAction::triggered, this, &TaskCardView::selectAll);
    connect(commandView->cancelAction, &QAction::triggered, this, [this] { setSelectionMode(false); });
}

void TaskCardView::_connectCard(TaskCardBase *card)
{
    connect(card, &TaskCardBase::deleted, this, &TaskCardView::removeTask);
    connect(card, &TaskCardBase::checkedChanged, this, [this, card](bool checked) { _onCardChecked(card, checked); });
    connect(card, &TaskCardBase::removeConfirmed, this, [this](const TaskPtr &task, bool deleteFile) {
        if (!deleteTask(task, deleteFile))
            emit deleteConfirmedElsewhere(task, deleteFile);
    });
}

int TaskCardView::cardKind(const TaskRow &) const
{
    return 0;
}

void TaskCardView::addTask(const TaskPtr &task)
{
    auto row = std::make_unique<TaskRow>();
    row->task = task;
    const TaskRow *added = row.get();
    std::vector<std::unique_ptr<TaskRow>> one;
    one.push_back(std::move(row));
    _insertRows(0, std::move(one));
    _rowAdded(*added);
}

void TaskCardView::_rowAdded(const TaskRow &) {}

void TaskCardView::_rowRemoved(const TaskRow &) {}

void TaskCardView::_insertRows(int index, std::vector<std::unique_ptr<TaskRow>> added,
                               const std::function<bool(const TaskRow &)> &takesId, bool showNow)
{
    // Sized as the rows there are, which the next layout pass sizes anew
    // when the width has changed meanwhile.
    _layoutRowsFor(_sizingWidth());
    for (const auto &row : added) {
        row->height = _rowHeight(*row, m_sizedWidth);
        m_heightSum += row->height;
    }
    rows.insert(index, std::move(added), takesId);
    if (showNow) {
        _placesChanged();
        return;
    }
    m_offsetsDirty = true;
    updateGeometry();
    m_realizeLater.start();
}

void TaskCardView::removeTask(const TaskPtr &task)
{
    TaskRow *row = rows.find(task->id);
    if (!row)
        return;
    _removeRows([row](const TaskRow &candidate) { return &candidate == row; });
}

void TaskCardView::_removeRows(const std::function<bool(const TaskRow &)> &removed)
{
    // A row that goes with the focus hands it to the row that takes its place.
    TaskCardBase *focused = _focusedCard();
    int focusIndex = -1;
    int focusControl = 0;
    Qt::FocusReason focusReason = Qt::OtherFocusReason;
    if (focused && removed(*m_rowOfCard.value(focused))) {
        focusIndex = _indexOfCard(focused);
        QWidget *focus = QApplication::focusWidget();
        focusControl = qMax(0, int(focused->keyboardStops().indexOf(focus)));
        focusReason = lumetta::followingFocusReason(focus);
        for (int i = focusIndex - 1; i >= 0; --i) {
            if (removed(*rows.at(i)))
                --focusIndex;
        }
        // Dropped before its card hides, which would have Qt move it on.
        focus->clearFocus();
    }
    std::vector<std::unique_ptr<TaskRow>> taken = rows.takeAll(removed);
    if (taken.empty())
        return;
    for (const auto &row : taken) {
        m_heightSum -= row->height;
        if (TaskCardBase *card = m_cardOfRow.value(row.get()))
            _release(card);
        _rowRemoved(*row);
    }
    _placesChanged();
    if (focusIndex >= 0 && count() > 0)
        _focusRow(qMin(focusIndex, count() - 1), focusControl, focusReason);
    else if (focusIndex >= 0)
        emit focusLeftEmptyList(focusReason);
    // Reported as one removal after the other: the last checked row ends
    // selection mode, and every removal tells the count after it.
    int remaining = count() + int(taken.size());
    for (const auto &row : taken) {
        if (row->checked)
            _onCardCheckedChanged(false);
        emit cardCountChanged(--remaining);
    }
}

TaskCardBase *TaskCardView::findCard(const TaskPtr &task) const
{
    TaskRow *row = rows.find(task->id);
    return row ? m_cardOfRow.value(row) : nullptr;
}

TaskPtr TaskCardView::taskAt(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return rows.at(index)->record();
}

QRect TaskCardView::rowRect(int index)
{
    if (index < 0 || index >= count())
        return QRect();
    _layoutRowsFor(_cardWidth());
    _contentHeight();
    const TaskRow *row = rows.at(index);
    return QRect(kTaskListSideMargin, m_offsets[size_t(index)], _cardWidth(), row->height);
}

int TaskCardView::rowAt(int y)
{
    if (count() == 0)
        return -1;
    _layoutRowsFor(_cardWidth());
    return _rowAt(y);
}

bool TaskCardView::deleteTask(const TaskPtr &task, bool deleteFile)
{
    TaskRow *row = rows.find(task->id);
    if (!row)
        return false;
    _actingCard(row)->removeTask(deleteFile);
    return true;
}

TaskCardBase *TaskCardView::_actingCard(TaskRow *row)
{
    if (TaskCardBase *card = m_cardOfRow.value(row))
        return card;
    TaskCardBase *card = _metrics(cardKind(*row), *row, _sizingWidth()).sizer;
    card->setTask(row->record());
    return card;
}

// ---------------------------------------------------------------- sizes and places

QList<TaskCardBase *> &TaskCardView::_poolOf(int kind)
{
    if (m_pool.size() <= size_t(kind))
        m_pool.resize(size_t(kind) + 1);
    return m_pool[size_t(kind)];
}

TaskCardView::KindMetrics &TaskCardView::_metrics(int kind, const TaskRow &sample, int width)
{
    if (m_metrics.size() <= size_t(kind))
        m_metrics.resize(size_t(kind) + 1);
    std::unique_ptr<KindMetrics> &metrics = m_metrics[size_t(kind)];
    if (!metrics)
        metrics = std::make_unique<KindMetrics>();
    if (!metrics->sizer) {
        metrics->sizer = createCard(sample.record());
        _adoptCard(metrics->sizer);
        _connectCard(metrics->sizer);
        metrics->sizer->hide();
        metrics->width = -1;
    }
    if (metrics->width != width || metrics->selection != isSelectionMode)
        _measure(kind, *metrics, width);
    return *metrics;
}

void TaskCardView::_measure(int kind, KindMetrics &metrics, int width)
{
    TaskCardBase *card = metrics.sizer;
    card->setSelectionMode(isSelectionMode);
    card->ensurePolished();
    metrics.width = width;
    metrics.selection = isSelectionMode;
    metrics.nameRoom = -1;
    metrics.nameFont.reset();
    BodyLabel *label = card->nameLabel();
    if (label)
        label->setText(QStringLiteral("x"));
    metrics.oneLineHeight = cardHeight(card, width);
    metrics.minimumWidth = card->minimumSizeHint().width();
    if (!label)
        return;
    card->resize(width, metrics.oneLineHeight);
    card->layout()->activate();
    metrics.nameRoom = label->contentsRect().width() - 2 * label->margin();
    metrics.nameFont.emplace(label->font());
    // The rows' name widths hold for the font they were measured in.
    if (metrics.widthsFont != label->font()) {
        if (metrics.widthsFont) {
            for (const auto &row : rows) {
                if (cardKind(*row) == kind)
                    row->nameWidth = -1;
            }
        }
        metrics.widthsFont = label->font();
    }
    // A name taller than the row's other items grows the card line for line:
    // measured once, on a name of several lines.
    metrics.labelWidth = label->width();
    label->setText(QStringLiteral("x\nx\nx\nx"));
    metrics.wrappedOffset = cardHeight(card, width) - label->heightForWidth(metrics.labelWidth);
}

void TaskCardView::_remeasureAfterRestyle()
{
    bool changed = false;
    for (size_t kind = 0; kind < m_metrics.size(); ++kind) {
        KindMetrics *metrics = m_metrics[kind].get();
        if (!metrics || !metrics->sizer || metrics->width < 0 || metrics->selection != isSelectionMode)
            continue;
        const auto measured = [metrics] {
            return std::make_tuple(metrics->oneLineHeight, metrics->minimumWidth, metrics->nameRoom,
                                   metrics->widthsFont, metrics->labelWidth, metrics->wrappedOffset);
        };
        const auto before = measured();
        _measure(int(kind), *metrics, metrics->width);
        changed = changed || before != measured();
    }
    // A theme switch recolours the cards and leaves their sizes: a long
    // history is then not measured again.
    if (!changed)
        return;
    m_sizedWidth = -1;
    _placesChanged();
}

int TaskCardView::_rowHeight(TaskRow &row, int width)
{
    KindMetrics &metrics = _metrics(cardKind(row), row, width);
    const QString &name = row.fileName();
    if (metrics.nameFont && isPlainLine(name)) {
        if (row.nameWidth < 0)
            row.nameWidth = float(metrics.nameFont->horizontalAdvance(name));
        // A pixel to spare: the label lays the text out in its own rounding.
        if (row.nameWidth <= metrics.nameRoom - 1)
            return metrics.oneLineHeight;
    }
    BodyLabel *label = metrics.sizer->nameLabel();
    if (!label)
        return metrics.oneLineHeight;
    // The label alone is measured: a whole card's layout costs five times more.
    label->setText(name);
    return qMax(metrics.oneLineHeight, label->heightForWidth(metrics.labelWidth) + metrics.wrappedOffset);
}

void TaskCardView::_layoutRowsFor(int cardWidth)
{
    if (m_sizedWidth == cardWidth && m_sizedForSelection == isSelectionMode)
        return;
    m_sizedWidth = cardWidth;
    m_sizedForSelection = isSelectionMode;
    m_heightSum = 0;
    for (const auto &row : rows) {
        row->height = _rowHeight(*row, cardWidth);
        m_heightSum += row->height;
    }
    m_offsetsDirty = true;
}

int TaskCardView::_contentHeight() const
{
    if (m_offsetsDirty) {
        m_offsets.resize(size_t(count()));
        int y = 0;
        for (int i = 0; i < count(); ++i) {
            m_offsets[size_t(i)] = y;
            y += rows.at(i)->height + kTaskListSpacing;
        }
        m_offsetsDirty = false;
    }
    return count() == 0 ? 0 : int(m_heightSum) + kTaskListSpacing * (count() - 1);
}

int TaskCardView::_rowAt(int y) const
{
    _contentHeight();
    const auto above = std::upper_bound(m_offsets.begin(), m_offsets.end(), y);
    return qBound(0, int(above - m_offsets.begin()) - 1, count() - 1);
}

void TaskCardView::_placesChanged()
{
    m_offsetsDirty = true;
    updateGeometry();
    // Rows added, removed or re-sized by the user's doing: their cards are
    // there in the same frame. A list that fills or is first shown makes its
    // cards a few per turn instead.
    _realize(kAllCards);
}

QSize TaskCardView::sizeHint() const
{
    return QSize(minimumSizeHint().width(), _contentHeight());
}

QSize TaskCardView::minimumSizeHint() const
{
    if (isHidden())
        return QSize(0, 0);
    int cards = 0;
    for (const auto &metrics : m_metrics) {
        if (metrics && metrics->sizer)
            cards = qMax(cards, metrics->minimumWidth);
    }
    return QSize(cards + 2 * kTaskListSideMargin, 0);
}

int TaskCardView::heightForWidth(int width) const
{
    if (isHidden())
        return -1;
    // Layouts ask for other widths than the one they give, the scroll area at
    // every layout pass for the width of the size hint, whose answer it drops:
    // sizing every row for each would cost a pass over the whole history.
    // Rows are sized once for the width the list gets; until then a list that
    // has been sized answers the height it has.
    if (m_sizedWidth < 0)
        const_cast<TaskCardView *>(this)->_layoutRowsFor(_cardWidthIn(width));
    return _contentHeight();
}

// ---------------------------------------------------------------- cards for the rows in view

QRect TaskCardView::_shownRect() const
{
    QRect shown = rect();
    QPoint offset;
    for (const QWidget *w = this; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        offset += w->pos();
        shown &= w->parentWidget()->rect().translated(-offset);
        if (shown.isEmpty())
            return QRect();
    }
    return shown;
}

void TaskCardView::_followScrollArea()
{
    QAbstractScrollArea *area = nullptr;
    for (QWidget *w = parentWidget(); w && !area; w = w->parentWidget())
        area = qobject_cast<QAbstractScrollArea *>(w);
    if (area == m_scrollArea)
        return;
    if (m_scrollArea) {
        disconnect(m_scrollArea->verticalScrollBar(), nullptr, this, nullptr);
        m_scrollArea->viewport()->removeEventFilter(this);
    }
    m_scrollArea = area;
    if (!area)
        return;
    // The content moves under the viewport without the list being moved.
    // Scrolling brings rows into view that must have their cards in the
    // same frame.
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { _realize(kAllCards); });
    area->viewport()->installEventFilter(this);
}

void TaskCardView::_realize(int budget)
{
    if (m_realizing || !isVisible())
        return;
    QScopedValueRollback<bool> busy(m_realizing, true);
    _layoutRowsFor(_cardWidth());
    _contentHeight();

    int first = 0;
    int last = -1;
    int firstShown = 0;
    int lastShown = -1;
    const QRect shown = _shownRect();
    if (!shown.isEmpty() && count() > 0) {
        const int ahead = int(shown.height() * kTaskPrefetchScreens);
        first = _rowAt(shown.top() - ahead);
        last = _rowAt(shown.bottom() + ahead);
        firstShown = _rowAt(shown.top());
        lastShown = _rowAt(shown.bottom());
    }
    QSet<const TaskRow *> wanted;
    for (int i = first; i <= last; ++i)
        wanted.insert(rows.at(i));
    // The card with the focus stays with its row, wherever that is scrolled:
    // the focus is not handed to another task behind the user's back.
    TaskCardBase *focused = _focusedCard();
    if (focused)
        wanted.insert(m_rowOfCard.value(focused));
    const QList<TaskCardBase *> bound = m_rowOfCard.keys();
    for (TaskCardBase *card : bound) {
        if (!wanted.contains(m_rowOfCard.value(card)))
            _release(card);
    }

    // The rows in view first, top down, then those about to come, at most
    // `budget` new cards, of them a few for the rows about to come; the rest
    // in the next turns. Cards are re-used first: making one takes a few
    // milliseconds, and a list that fills or is first shown keeps the window
    // answering while it does.
    std::vector<int> order;
    for (int i = firstShown; i <= lastShown; ++i)
        order.push_back(i);
    for (int i = lastShown + 1; i <= last; ++i)
        order.push_back(i);
    for (int i = firstShown - 1; i >= first; --i)
        order.push_back(i);
    int madeAhead = 0;
    bool waiting = false;
    const int width = _cardWidth();
    for (const int i : order) {
        TaskRow *row = rows.at(i);
        TaskCardBase *card = m_cardOfRow.value(row);
        if (!card) {
            QList<TaskCardBase *> &pool = _poolOf(cardKind(*row));
            if (pool.isEmpty()) {
                const bool inView = i >= firstShown && i <= lastShown;
                // The budget is the turn's: several calls may come in one.
                const bool spent = budget != kAllCards && m_madeThisTurn >= budget;
                if (spent || (!inView && madeAhead == kTaskCardsMadeAhead)) {
                    waiting = true;
                    continue;
                }
                if (!inView)
                    ++madeAhead;
                if (budget != kAllCards && m_madeThisTurn++ == 0)
                    m_realizeLater.start(); // the next turn has a budget anew
                card = createCard(row->record());
                _adoptCard(card);
                _connectCard(card);
            } else {
                card = pool.takeLast();
                card->setTask(row->record());
            }
            m_cardOfRow.insert(row, card);
            m_rowOfCard.insert(card, row);
            _bindCard(card, *row);
        }
        const QRect place(kTaskListSideMargin, m_offsets[size_t(i)], width, row->height);
        if (card->geometry() != place)
            card->setGeometry(place);
        if (card->isHidden())
            card->show();
    }
    if (focused) {
        const int i = _indexOfCard(focused);
        const QRect place(kTaskListSideMargin, m_offsets[size_t(i)], width, rows.at(i)->height);
        if (focused->geometry() != place)
            focused->setGeometry(place);
    }

    for (QList<TaskCardBase *> &pool : m_pool) {
        // A card whose question is open stays until it has been answered.
        for (int i = pool.size() - 1; i >= 0 && pool.size() > kTaskSpareCards; --i) {
            if (!pool.at(i)->isAsking())
                pool.takeAt(i)->deleteLater();
        }
    }
    if (waiting)
        m_realizeLater.start();
}

void TaskCardView::_realizeAfterPaint()
{
    m_madeThisTurn = 0;
    // A list that has not been painted yet is painted first, and its rows'
    // cards come after: the window's first paint does not wait for them.
    if (isVisible() && !m_painted) {
        m_waitingForPaint = true;
        return;
    }
    _realize();
}

void TaskCardView::_bindCard(TaskCardBase *card, const TaskRow &row)
{
    if (card->isSelectionMode != isSelectionMode)
        card->setSelectionMode(isSelectionMode);
    card->setChecked(row.checked);
}

void TaskCardView::_release(TaskCardBase *card)
{
    TaskRow *row = m_rowOfCard.take(card);
    m_cardOfRow.remove(row);
    card->hide();
    // A question the card asked before may still be open: what it answers
    // must not reach the task the card shows next, nor one that has gone.
    card->task.reset();
    _poolOf(cardKind(*row)).append(card);
}

void TaskCardView::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    const int before = _contentHeight();
    _realize();
    if (_contentHeight() != before)
        updateGeometry();
    if (!commandView)
        return;
    // Placed in the coordinates of the window it floats in.
    const QWidget *host = commandView->parentWidget() ? commandView->parentWidget() : window();
    const int x = lumetta::floorHalf(host->width()) - lumetta::floorHalf(commandView->width());
    const int y = host->height() - commandView->sizeHint().height() - kTaskCommandBottomMargin;
    commandView->move(x, y);
}

void TaskCardView::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    _followScrollArea();
    _realize();
}

void TaskCardView::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        m_remeasureLater.start();
}

bool TaskCardView::event(QEvent *e)
{
    if (e->type() == QEvent::ParentChange) {
        _followScrollArea();
    } else if (e->type() == QEvent::Move) {
        _realize();
    } else if (e->type() == QEvent::Paint) {
        m_painted = true;
        if (m_waitingForPaint) {
            m_waitingForPaint = false;
            m_realizeLater.start();
        }
    }
    return QWidget::event(e);
}

bool TaskCardView::eventFilter(QObject *watched, QEvent *e)
{
    if (m_scrollArea && watched == m_scrollArea->viewport() && e->type() == QEvent::Resize)
        _realize();
    return QWidget::eventFilter(watched, e);
}

// ---------------------------------------------------------------- keyboard

namespace {

bool isTabReachable(const QWidget *w, const QWidget *window)
{
    return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isEnabled() && w->window() == window
        && w->isVisibleTo(window);
}

} // namespace

void TaskCardView::_adoptCard(TaskCardBase *card)
{
    for (QWidget *control : card->controls())
        control->setFocusPolicy(Qt::FocusPolicy(control->focusPolicy() & ~Qt::TabFocus));
    connect(card, &TaskCardBase::focusOutlivedTask, this,
            [this, card](const TaskPtr &asked, int control, Qt::FocusReason reason) {
                _onFocusOutlivedTask(card, asked, control, reason);
            });
}

TaskCardBase *TaskCardView::_focusedCard() const
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus == this || !isAncestorOf(focus))
        return nullptr;
    QWidget *w = focus;
    while (w->parentWidget() != this)
        w = w->parentWidget();
    auto *card = qobject_cast<TaskCardBase *>(w);
    return card && m_rowOfCard.contains(card) ? card : nullptr;
}

int TaskCardView::_indexOfCard(const TaskCardBase *card) const
{
    const TaskRow *row = m_rowOfCard.value(const_cast<TaskCardBase *>(card));
    if (!row || count() == 0)
        return -1;
    // A bound card stands at its row's top: found there at once, not by a
    // walk over a long history.
    const int at = _rowAt(card->y());
    return rows.at(at) == row ? at : rows.indexOf(row);
}

int TaskCardView::_rowInView(bool last)
{
    if (count() == 0)
        return -1;
    _layoutRowsFor(_cardWidth());
    _contentHeight();
    const QRect shown = _shownRect();
    if (shown.isEmpty())
        return last ? count() - 1 : 0;
    int top = _rowAt(shown.top());
    int bottom = _rowAt(shown.bottom());
    if (!last) {
        if (m_offsets[size_t(top)] < shown.top() && top < bottom)
            ++top;
        return top;
    }
    if (m_offsets[size_t(bottom)] + rows.at(bottom)->height - 1 > shown.bottom() && bottom > top)
        --bottom;
    return bottom;
}

void TaskCardView::_showRow(int index)
{
    auto *area = qobject_cast<QScrollArea *>(m_scrollArea.data());
    if (!area || !area->widget() || !area->widget()->isAncestorOf(this))
        return;
    const QRect row = rowRect(index);
    // The content's top is at the bar's value; a row taller than the view
    // shows its top.
    QScrollBar *bar = area->verticalScrollBar();
    const int top = mapTo(area->widget(), row.topLeft()).y();
    const int view = area->viewport()->height();
    if (top < bar->value())
        bar->setValue(top);
    else if (top + row.height() > bar->value() + view)
        bar->setValue(qMin(top, top + row.height() - view));
}

bool TaskCardView::_focusRow(int index, int control, Qt::FocusReason reason)
{
    if (index < 0 || index >= count())
        return false;
    _showRow(index);
    // The row's card now, not in a later turn.
    _realize(kAllCards);
    TaskCardBase *card = m_cardOfRow.value(rows.at(index));
    if (!card)
        return false;
    const QList<QWidget *> stops = card->keyboardStops();
    if (stops.isEmpty())
        return false;
    const qsizetype at =
        control < 0 ? qMax<qsizetype>(0, stops.size() + control) : qMin<qsizetype>(control, stops.size() - 1);
    stops.at(at)->setFocus(reason);
    return true;
}

void TaskCardView::_focusIntoRows(Qt::FocusReason reason)
{
    if (!_focusRow(_rowInView(reason == Qt::BacktabFocusReason), reason == Qt::BacktabFocusReason ? -1 : 0, reason)
        && count() == 0)
        emit focusLeftEmptyList(reason);
}

void TaskCardView::_focusOutside(bool next)
{
    QWidget *top = window();
    for (QWidget *w = next ? nextInFocusChain() : previousInFocusChain(); w && w != this;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (!isAncestorOf(w) && isTabReachable(w, top)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void TaskCardView::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    const Qt::FocusReason reason = e->reason();
    if (count() == 0 && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) {
        // Nothing to stop at: Tab goes on past the empty list.
        _focusOutside(reason == Qt::TabFocusReason);
        return;
    }
    _focusIntoRows(reason);
}

bool TaskCardView::focusNextPrevChild(bool next)
{
    TaskCardBase *card = _focusedCard();
    if (!card || !isVisible())
        return QWidget::focusNextPrevChild(next);
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    const int index = _indexOfCard(card);
    // The next control of the card in reading order; the focus may be on one
    // just hidden (the check box as selection mode ends).
    const QList<QWidget *> &controls = card->controls();
    const qsizetype at = controls.indexOf(QApplication::focusWidget());
    const qsizetype step = next ? 1 : -1;
    const qsizetype from = at < 0 ? (next ? 0 : controls.size() - 1) : at + step;
    for (qsizetype i = from; i >= 0 && i < controls.size(); i += step) {
        QWidget *control = controls.at(i);
        if (control->isVisibleTo(card) && control->isEnabled()) {
            _showRow(index);
            control->setFocus(reason);
            return true;
        }
    }
    if (!_focusRow(index + int(step), next ? 0 : -1, reason))
        _focusOutside(next);
    return true;
}

bool TaskCardView::isFocusedCardShown() const
{
    const TaskCardBase *card = _focusedCard();
    return card && _shownRect().intersects(card->geometry());
}

void TaskCardView::focusRowInView(bool last)
{
    TaskCardBase *card = _focusedCard();
    if (!card)
        return;
    QWidget *focus = QApplication::focusWidget();
    const int control = qMax(0, int(card->keyboardStops().indexOf(focus)));
    _focusRow(_rowInView(last), control, lumetta::followingFocusReason(focus));
}

void TaskCardView::_onFocusOutlivedTask(TaskCardBase *card, const TaskPtr &asked, int control, Qt::FocusReason reason)
{
    // The focus came back to a card that shows another task by now, or went
    // elsewhere as the card had left the view: it goes to the asked task's
    // row, or, when that left the list, into the rows.
    TaskRow *row = rows.find(asked->id);
    const int index = row ? rows.indexOf(row) : -1;
    const int stop = qMax(0, int(card->keyboardStops().indexOf(card->controls().value(control))));
    if (index < 0 || !_focusRow(index, stop, reason))
        _focusIntoRows(reason);
}

// ---------------------------------------------------------------- selection

void TaskCardView::setSelectionMode(bool enter)
{
    if (enter == isSelectionMode)
        return;
    isSelectionMode = enter;
    // Rows first: what the cards report on leaving then changes nothing.
    if (!enter) {
        for (const auto &row : rows)
            row->checked = false;
    }
    for (TaskCardBase *card : m_rowOfCard.keys())
        card->setSelectionMode(enter);
    if (enter) {
        commandView->show();
        commandView->raise();
    } else {
        // The bar's command ended selection mode: the focus goes back to the
        // rows, before Qt takes it from the hiding bar to wherever.
        QWidget *focus = QApplication::focusWidget();
        if (focus && commandView->isAncestorOf(focus))
            _focusIntoRows(lumetta::followingFocusReason(focus));
        commandView->hide();
        selectionCount = 0;
        m_allSelected = false;
    }
    // The check boxes take room from the names.
    _placesChanged();
}

void TaskCardView::selectAll()
{
    bool any = false;
    for (const auto &row : rows) {
        if (!row->checked) {
            row->checked = true;
            ++selectionCount;
            any = true;
        }
    }
    if (any) {
        setSelectionMode(true);
        for (TaskCardBase *card : m_rowOfCard.keys())
            card->setChecked(true);
    }
    m_allSelected = isSelectionMode;
}

void TaskCardView::_onCardChecked(TaskCardBase *card, bool checked)
{
    if (TaskRow *row = m_rowOfCard.value(card))
        _setRowChecked(row, checked);
}

void TaskCardView::_setRowChecked(TaskRow *row, bool checked)
{
    if (row->checked == checked)
        return;
    row->checked = checked;
    if (TaskCardBase *card = m_cardOfRow.value(row))
        card->setChecked(checked);
    _onCardCheckedChanged(checked);
}

void TaskCardView::_onCardCheckedChanged(bool checked)
{
    if (checked) {
        ++selectionCount;
        setSelectionMode(true);
        return;
    }
    --selectionCount;
    if (selectionCount == 0)
        setSelectionMode(false);
}

void TaskCardView::_removeSelectedTasks()
{
    QPointer<TaskCardView> self(this);
    // Only a task of this session can be running: a stored row's record is
    // not made for it (a long history would have one made for every row).
    QList<TaskPtr> running;
    for (const auto &row : rows) {
        if (row->checked && row->task && row->task->isRunning())
            running << row->task;
    }
    QPointer<DeleteTaskDialog> dialog = new DeleteTaskDialog(window(), true, false);
    dialog->contentLabel->setText(
        QCoreApplication::translate("TaskCardView", "Are you sure to delete these selected tasks?"));
    dialog->deleteFileCheckBox->setChecked(false);
    const bool accepted = dialog->exec();
    if (!dialog)
        return;
    const bool deleteFile = dialog->deleteFileCheckBox->isChecked();
    dialog->deleteLater();
    if (!accepted || !self)
        return;
    // Collected now: downloads that ended while the question was open have
    // taken their rows away already. Where those went decides what becomes
    // of them, as for one card's question.
    _removeCheckedRows(deleteFile);
    for (const TaskPtr &task : std::as_const(running)) {
        if (!self)
            return;
        if (!task->isRunning() && !rows.find(task->id))
            emit deleteConfirmedElsewhere(task, deleteFile);
    }
}

QList<TaskPtr> TaskCardView::_checkedTasks() const
{
    QList<TaskPtr> checked;
    for (const auto &row : rows) {
        if (row->checked)
            checked << row->record();
    }
    return checked;
}

void TaskCardView::_removeCheckedRows(bool deleteFile)
{
    const QList<TaskPtr> checked = _checkedTasks();
    QPointer<TaskCardView> self(this);
    for (const TaskPtr &task : checked) {
        // Each removal takes its row away before the next is looked for.
        TaskRow *row = rows.find(task->id);
        if (!self)
            return;
        if (row && row->checked)
            _actingCard(row)->removeTask(deleteFile);
    }
}

void TaskCardView::_restartSelectedTasks()
{
    const QList<TaskPtr> checked = _checkedTasks();
    // A re-run may wait for the stream probe, during which rows may go.
    QPointer<TaskCardView> self(this);
    for (const TaskPtr &task : checked) {
        if (!self)
            return;
        if (TaskRow *row = rows.find(task->id))
            _actingCard(row)->redownload();
    }
}

// ---------------------------------------------------------------- DownloadingTaskView

void DownloadingTaskView::_connectCard(TaskCardBase *card)
{
    TaskCardView::_connectCard(card);
    if (auto *live = qobject_cast<LiveDownloadingTaskCard *>(card))
        connect(live, &LiveDownloadingTaskCard::stopConfirmed, this, &DownloadingTaskView::stopRecording);
}

void DownloadingTaskView::stopRecording(const TaskPtr &task)
{
    // A recording that ended meanwhile is in the Finished or Failed list
    // already, kept as it ended.
    TaskRow *row = rows.find(task->id);
    if (!row)
        return;
    if (auto *card = qobject_cast<LiveDownloadingTaskCard *>(_actingCard(row)))
        card->stopRecording();
}

DownloadingTaskView::DownloadingTaskView(QWidget *parent)
    : TaskCardView(parent)
{
    setObjectName(QStringLiteral("downloading"));
    // A running download has nothing to restart. The bar would show a merely
    // hidden button again at its next layout pass, so the button goes.
    commandView->removeAction(commandView->redownloadAction);
    commandView->fitToButtons();
}

TaskCardBase *DownloadingTaskView::createCard(const TaskPtr &task)
{
    // Made on the list, which holds the sheets the card's widgets share.
    if (task->isLive)
        return new LiveDownloadingTaskCard(task, this);
    return new VODDownloadingTaskCard(task, this);
}

int DownloadingTaskView::cardKind(const TaskRow &row) const
{
    return row.isLive() ? 1 : 0;
}

template<typename Card, typename Info>
void DownloadingTaskView::_setProgress(const TaskPtr &task, const Info &info)
{
    TaskRow *row = rows.find(task->id);
    if (!row)
        return;
    m_progress.insert(row, info);
    if (auto *card = qobject_cast<Card *>(findCard(task)))
        card->setInfo(info);
}

void DownloadingTaskView::setProgress(const TaskPtr &task, const VODDownloadProgressInfo &info)
{
    _setProgress<VODDownloadingTaskCard>(task, info);
}

void DownloadingTaskView::setProgress(const TaskPtr &task, const LiveDownloadProgressInfo &info)
{
    _setProgress<LiveDownloadingTaskCard>(task, info);
}

void DownloadingTaskView::_bindCard(TaskCardBase *card, const TaskRow &row)
{
    TaskCardView::_bindCard(card, row);
    const auto it = m_progress.constFind(&row);
    if (it == m_progress.constEnd())
        return;
    if (const auto *info = std::get_if<VODDownloadProgressInfo>(&it.value())) {
        if (auto *vod = qobject_cast<VODDownloadingTaskCard *>(card))
            vod->setInfo(*info);
    } else if (auto *live = qobject_cast<LiveDownloadingTaskCard *>(card)) {
        live->setInfo(std::get<LiveDownloadProgressInfo>(it.value()));
    }
}

void DownloadingTaskView::_rowRemoved(const TaskRow &row)
{
    m_progress.remove(&row);
}

// ---------------------------------------------------------------- StoredTaskCardView

StoredTaskCardView::StoredTaskCardView(int status, QWidget *parent)
    : TaskCardView(parent)
    , m_status(status)
{
    _requestPage();
}

void StoredTaskCardView::_requestPage()
{
    const int limit = m_pagesRead == 0 ? kTaskFirstPageRows : kTaskPageRows;
    m_paging = true;
    sqlRequestWithError(
        this, QStringLiteral("taskService"), QStringLiteral("listSummaries"),
        [this, limit](const QVariant &answer, const QString &failure) {
            _onPage(answer.value<QList<TaskSummary>>(), limit, failure);
        },
        {{QStringLiteral("status"), m_status}, {QStringLiteral("limit"), limit}, {QStringLiteral("after"), m_after}});
}

void StoredTaskCardView::showEvent(QShowEvent *e)
{
    TaskCardView::showEvent(e);
    // Shown again after a read failed: the user may have freed the file.
    if (!m_readFailure.isEmpty() && !m_paging)
        _requestPage();
}

void StoredTaskCardView::_onPage(const QList<TaskSummary> &page, int limit, const QString &failure)
{
    const bool wasUnread = isUnread();
    const bool failureChanged = m_readFailure != failure;
    m_readFailure = failure;
    const auto tellReadState = [&] {
        if (failureChanged || wasUnread != isUnread())
            emit readStateChanged();
    };
    if (!failure.isEmpty()) {
        // A list not read says so, never that it has no tasks. The load stays
        // open, so that the rows read at a later try go below those read
        // before; what a Delete of everything took in is not deleted later,
        // out of the user's sight.
        m_paging = false;
        m_deleteUnread.reset();
        m_afterFailedRead = true;
        tellReadState();
        return;
    }
    ++m_pagesRead;
    if (!page.isEmpty()) {
        // Tasks are mostly saved into a few folders: one copy of each name.
        QSet<QString> folders;
        std::vector<std::unique_ptr<TaskRow>> loaded;
        loaded.reserve(size_t(page.size()));
        for (const TaskSummary &summary : page) {
            auto row = std::make_unique<TaskRow>();
            row->summary = summary;
            row->summary.saveFolder = *folders.insert(summary.saveFolder);
            // Only the page's last text is needed, to go on from: a long
            // history would otherwise hold every time twice.
            row->summary.createTimeText = QString();
            loaded.push_back(std::move(row));
        }
        m_after = QVariantList{page.last().createTimeText, page.last().id};
        _insertLoaded(std::move(loaded));
    }
    m_afterFailedRead = false;
    tellReadState();
    if (page.size() == limit) {
        _requestPage();
        return;
    }
    m_paging = false;
    m_deleteUnread.reset();
    if (_isLoading)
        _finishLoad();
}

void StoredTaskCardView::_loadTasks(const QList<TaskPtr> &tasks)
{
    if (tasks.isEmpty())
        return;
    std::vector<std::unique_ptr<TaskRow>> loaded;
    loaded.reserve(size_t(tasks.size()));
    for (auto it = tasks.rbegin(); it != tasks.rend(); ++it) {
        auto row = std::make_unique<TaskRow>();
        row->task = *it;
        loaded.push_back(std::move(row));
    }
    _insertLoaded(std::move(loaded));
    if (!m_paging)
        _finishLoad();
}

void StoredTaskCardView::_insertLoaded(std::vector<std::unique_ptr<TaskRow>> loaded)
{
    if (m_deleteUnread)
        loaded = _deleteUnread(std::move(loaded));
    if (loaded.empty())
        return;
    // Select All took in what was still to come. A stored row of a task the
    // list already shows is that task's copy: it follows the row on show,
    // which a task that ended after Select All gave unchecked.
    int checked = 0;
    if (_isAllSelected()) {
        for (const auto &row : loaded) {
            const TaskRow *shown = rows.find(row->id());
            if (!shown || shown->checked) {
                row->checked = true;
                ++checked;
            }
        }
    }
    if (!_isLoading) {
        _isLoading = true;
        m_claimedIds.clear();
        m_rowsBeforeLoad.clear();
        // Rows that ended after a failed answer came later than it: they
        // stay above the history, as those after a whole load do.
        if (!m_afterFailedRead) {
            for (const auto &row : rows)
                m_rowsBeforeLoad.insert(row.get());
        }
    }
    // Newest first, each page below the one before: the top of the list is
    // there first, and the end is the order of adding them one by one. Their
    // cards come in the next turn: a paint that is due is not kept waiting.
    _insertRows(
        count() - int(m_rowsBeforeLoad.size()), std::move(loaded),
        [this](const TaskRow &row) {
            if (m_claimedIds.contains(row.id()))
                return false;
            m_claimedIds.insert(row.id());
            return true;
        },
        false);
    selectionCount += checked;
    emit rowsLoaded();
}

std::vector<std::unique_ptr<TaskRow>> StoredTaskCardView::_deleteUnread(std::vector<std::unique_ptr<TaskRow>> loaded)
{
    QList<TaskPtr> deleted;
    std::vector<std::unique_ptr<TaskRow>> kept;
    // A task the list shows was not there for the Delete (it ended since).
    for (auto &row : loaded) {
        if (rows.find(row->id()))
            kept.push_back(std::move(row));
        else
            deleted << row->record();
    }
    m_deleteUnread->add(deleted);
    return kept;
}

void StoredTaskCardView::_finishLoad()
{
    _isLoading = false;
    m_rowsBeforeLoad.clear();
    m_claimedIds.clear();
    emit cardCountChanged(count());
}

void StoredTaskCardView::_rowAdded(const TaskRow &row)
{
    if (_isLoading)
        m_claimedIds.insert(row.id());
}

void StoredTaskCardView::_rowRemoved(const TaskRow &row)
{
    m_rowsBeforeLoad.remove(&row);
}

void StoredTaskCardView::_removeCheckedRows(bool deleteFile)
{
    std::unique_ptr<TaskDeletion> deletion = _deletion(deleteFile);
    const QList<TaskPtr> checked = _checkedTasks();
    deletion->add(checked);
    // Every row was selected, also those not read yet: they go as they
    // come, in the same delete.
    if (_isAllSelected() && m_paging)
        m_deleteUnread = std::move(deletion);
    if (checked.isEmpty())
        return;
    _removeRows([](const TaskRow &row) { return row.checked; });
}

SuccessTaskView::SuccessTaskView(QWidget *parent)
    : StoredTaskCardView(TaskStatus::SUCCESS, parent)
{
    setObjectName(QStringLiteral("finished"));
}

TaskCardBase *SuccessTaskView::createCard(const TaskPtr &task)
{
    return new SuccessTaskCard(task, this);
}

std::unique_ptr<TaskDeletion> SuccessTaskView::_deletion(bool deleteFile)
{
    return downloadTaskService()->deletion(true, deleteFile);
}

FailedTaskView::FailedTaskView(QWidget *parent)
    : StoredTaskCardView(TaskStatus::FAILED, parent)
{
    setObjectName(QStringLiteral("failed"));
}

TaskCardBase *FailedTaskView::createCard(const TaskPtr &task)
{
    return new FailedTaskCard(task, this);
}

std::unique_ptr<TaskDeletion> FailedTaskView::_deletion(bool deleteFile)
{
    return downloadTaskService()->deletion(false, deleteFile);
}

// ---------------------------------------------------------------- TaskInterface

TaskInterface::TaskInterface(QWidget *parent)
    : Interface(parent)
    , pivot(nullptr)
    , stackedWidget(nullptr)
    , downloadingTaskView(nullptr)
    , successTaskView(nullptr)
    , failedTaskView(nullptr)
    , emptyStatusWidget(nullptr)
    , keptVideosBar(new KeptVideosBar(this, m3u8Service()->fileRemover()))
{
    setTitle(QCoreApplication::translate("TaskInterface", "Task"));
    pivot = new SegmentedWidget;
    stackedWidget = new TaskStackedWidget;
    downloadingTaskView = new DownloadingTaskView(this);
    successTaskView = new SuccessTaskView(this);
    failedTaskView = new FailedTaskView(this);
    emptyStatusWidget = new EmptyStatusWidget(
        Logo::SMILEFACE, QCoreApplication::translate("TaskInterface", "Currently no download tasks"), this);
    _initWidgets();
}

void TaskInterface::_initWidgets()
{
    setViewportMargins(0, 140, 0, 10);
    pivot->addItem(QStringLiteral("downloading"), QCoreApplication::translate("TaskInterface", "Downloading"), {},
                   SorvelIcon::SYNC);
    pivot->addItem(QStringLiteral("finished"), QCoreApplication::translate("TaskInterface", "Finished"), {},
                   SorvelIcon::COMPLETED);
    pivot->addItem(QStringLiteral("failed"), QCoreApplication::translate("TaskInterface", "Failed"), {},
                   SorvelIcon::INFO);
    pivot->setCurrentItem(QStringLiteral("downloading"));
    emptyStatusWidget->setMinimumWidth(kEmptyStatusMinWidth);
    view->setAttribute(Qt::WA_StaticContents);

    stackedWidget->addWidget(downloadingTaskView);
    stackedWidget->addWidget(successTaskView);
    stackedWidget->addWidget(failedTaskView);

    _initLayout();
    _initKeyboardFocus();
    _connectSignalToSlot();
}

void TaskInterface::_initKeyboardFocus()
{
    QList<QWidget *> stops = lumetta::tabStopsAsLaidOut(pivot);
    const QList<TaskCardView *> lists{downloadingTaskView, successTaskView, failedTaskView};
    for (TaskCardView *list : lists)
        stops << list;
    // The floating bar of selection mode stands below the list it serves.
    for (TaskCardView *list : lists)
        stops << lumetta::tabStopsAsLaidOut(list->commandView);
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops.at(i - 1), stops.at(i));
}

void TaskInterface::_initLayout()
{
    vBoxLayout->addWidget(pivot, 0, Qt::AlignLeft);
    viewLayout->addWidget(stackedWidget);
}

void TaskInterface::_connectSignalToSlot()
{
    connect(pivot, &SegmentedWidget::currentItemChanged, this, [this](const QString &key) {
        auto *list = findChild<QWidget *>(key);
        if (list && stackedWidget->indexOf(list) >= 0)
            stackedWidget->setCurrentWidget(list);
    });
    connect(stackedWidget, &QStackedWidget::currentChanged, this, &TaskInterface::_onCurrentWidgetChanged);
    connect(downloadingTaskView, &TaskCardView::cardCountChanged, this, &TaskInterface::_updateEmptyStatus);
    connect(successTaskView, &TaskCardView::cardCountChanged, this, &TaskInterface::_updateEmptyStatus);
    connect(failedTaskView, &TaskCardView::cardCountChanged, this, &TaskInterface::_updateEmptyStatus);
    // A long history is on show page by page before its count is told.
    connect(successTaskView, &StoredTaskCardView::rowsLoaded, this, &TaskInterface::_updateEmptyStatus);
    connect(failedTaskView, &StoredTaskCardView::rowsLoaded, this, &TaskInterface::_updateEmptyStatus);
    connect(successTaskView, &StoredTaskCardView::readStateChanged, this, &TaskInterface::_updateEmptyStatus);
    connect(failedTaskView, &StoredTaskCardView::readStateChanged, this, &TaskInterface::_updateEmptyStatus);
    connect(signalBus(), &SignalBus::redownloadTask, this, &TaskInterface::_redownload);
    connect(downloadingTaskView, &TaskCardView::deleteConfirmedElsewhere, this,
            &TaskInterface::_deleteEndedWhileAsked);
    connect(successTaskView, &TaskCardView::deleteConfirmedElsewhere, this, &TaskInterface::_deleteWhereItIs);
    connect(failedTaskView, &TaskCardView::deleteConfirmedElsewhere, this, &TaskInterface::_deleteWhereItIs);
    for (TaskCardView *list : {static_cast<TaskCardView *>(downloadingTaskView),
                               static_cast<TaskCardView *>(successTaskView),
                               static_cast<TaskCardView *>(failedTaskView)}) {
        // A list emptied under the focus gives it to its selector.
        connect(list, &TaskCardView::focusLeftEmptyList, this, [this](Qt::FocusReason reason) {
            if (QWidget *item = pivot->currentItem(); item && item->isVisible())
                item->setFocus(reason);
        });
    }
    QScrollBar *bar = verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, &TaskInterface::_onScrollRangeChanged);
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        // Scrolled elsewhere by the user: End no longer holds.
        if (!m_scrolling && value != bar->maximum())
            m_endFollowed = false;
    });

    Z3I8ZEService *service = m3u8Service();
    connect(service, &Z3I8ZEService::downloadCreated, this, &TaskInterface::_onTaskCreated);
    connect(service, qOverload<const TaskPtr &, const VODDownloadProgressInfo &>(&Z3I8ZEService::downloadProcessChanged),
            this, &TaskInterface::_onDownloadProgressChanged);
    connect(service,
            qOverload<const TaskPtr &, const LiveDownloadProgressInfo &>(&Z3I8ZEService::downloadProcessChanged),
            this, &TaskInterface::_onLiveDownloadProgressChanged);
    connect(service, &Z3I8ZEService::downloadFinished, this, &TaskInterface::_onDownloadFinished);
    connect(service, &Z3I8ZEService::coverSaved, this, &TaskInterface::_onCoverSaved);
    connect(downloadTaskService(), &DownloadTaskService::videosKept, keptVideosBar, &KeptVideosBar::tell);
    // The view moves down as bars come: the empty list's card with it.
    connect(infoBarArea(), &lumetta::InfoBarArea::heightChanged, this, &TaskInterface::_placeEmptyStatus);
}

TaskCardView *TaskInterface::_currentView() const
{
    return qobject_cast<TaskCardView *>(stackedWidget->currentWidget());
}

void TaskInterface::_onCurrentWidgetChanged()
{
    // The page scrolls for the list it shows: each list's own place is kept,
    // by its row, as the width may change while another list is shown.
    m_endFollowed = false;
    if (m_shownList)
        m_scrollPlaces.insert(m_shownList, _scrollPlace(qobject_cast<TaskCardView *>(m_shownList.data())));
    m_shownList = stackedWidget->currentWidget();

    for (int i = 0; i < stackedWidget->count(); ++i) {
        if (auto *list = qobject_cast<TaskCardView *>(stackedWidget->widget(i)))
            list->setSelectionMode(false);
    }
    if (QWidget *shown = stackedWidget->currentWidget())
        pivot->setCurrentItem(shown->objectName());
    _updateEmptyStatus();
    _scrollTo(_currentView(), m_scrollPlaces.value(m_shownList));
}

TaskInterface::ScrollPlace TaskInterface::_scrollPlace(TaskCardView *list) const
{
    ScrollPlace place;
    place.value = verticalScrollBar()->value();
    if (!list || place.value <= 0)
        return place;
    const int y = place.value - list->mapTo(view, QPoint(0, 0)).y();
    place.row = y < 0 ? -1 : list->rowAt(y);
    if (place.row < 0)
        return place;
    place.id = list->rows.at(place.row)->id();
    place.into = y - list->rowRect(place.row).top();
    return place;
}

void TaskInterface::_settleLayouts(const QWidget *list)
{
    // The range and the rows' places are the new ones once the layouts have
    // run: rows that just came in are in the range only then. A layout that
    // runs asks its parent's for a pass of its own, posted after this one:
    // a pass for each level from the list up to the page.
    const QWidget *level = list;
    do {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        level = level ? level->parentWidget() : nullptr;
    } while (level && level != this);
}

void TaskInterface::_scrollTo(TaskCardView *list, const ScrollPlace &place)
{
    _settleLayouts(list);
    int value = place.value;
    if (list && place.row >= 0) {
        int row = place.row;
        // Rows may have come or gone above it meanwhile: the id finds it then.
        if (row >= list->count() || list->rows.at(row)->id() != place.id) {
            const TaskRow *found = list->rows.find(place.id);
            row = found ? list->rows.indexOf(found) : -1;
        }
        if (row >= 0) {
            const QRect rect = list->rowRect(row);
            value = list->mapTo(view, rect.topLeft()).y() + qMin(place.into, rect.height());
        }
    }
    QScopedValueRollback<bool> scrolling(m_scrolling, true);
    verticalScrollBar()->setValue(value);
}

void TaskInterface::_scrollToEdge(bool end)
{
    _settleLayouts(_currentView());
    QScrollBar *bar = verticalScrollBar();
    // A list still being read grows below what is shown: its end is not
    // there yet, and the view follows it until it is.
    auto *stored = qobject_cast<StoredTaskCardView *>(_currentView());
    m_endFollowed = end && stored && stored->hasUnreadRows();
    QScopedValueRollback<bool> scrolling(m_scrolling, true);
    bar->setValue(end ? bar->maximum() : bar->minimum());
}

void TaskInterface::_onScrollRangeChanged()
{
    if (!m_endFollowed)
        return;
    QScrollBar *bar = verticalScrollBar();
    {
        QScopedValueRollback<bool> scrolling(m_scrolling, true);
        bar->setValue(bar->maximum());
    }
    // End took the focus to the last row: it follows the end as it grows.
    if (TaskCardView *list = _currentView(); list && list->hasFocusedCard() && !list->isFocusedCardShown())
        list->focusRowInView(true);
    auto *stored = qobject_cast<StoredTaskCardView *>(_currentView());
    if (!stored || !stored->hasUnreadRows())
        m_endFollowed = false;
}

void TaskInterface::keyPressEvent(QKeyEvent *e)
{
    TaskCardView *list = _currentView();
    const bool plain = !(e->modifiers() & ~(Qt::ControlModifier | Qt::KeypadModifier));
    if (plain && (e->key() == Qt::Key_Home || e->key() == Qt::Key_End)) {
        const bool end = e->key() == Qt::Key_End;
        _scrollToEdge(end);
        // A card's control with the focus: the focus goes along.
        if (list && list->hasFocusedCard())
            list->focusRowInView(end);
        e->accept();
        return;
    }
    const bool down = e->matches(QKeySequence::MoveToNextPage);
    const bool up = e->matches(QKeySequence::MoveToPreviousPage);
    Interface::keyPressEvent(e);
    // A page scrolled away from the card with the focus: the focus comes to
    // the row next to it in view.
    if ((down || up) && list && list->hasFocusedCard() && !list->isFocusedCardShown())
        list->focusRowInView(up);
}

TaskInterface::~TaskInterface()
{
    // A delete that ends as its list goes (a Delete of everything while the
    // history came in) tells nobody: its bar would be made on a page that is
    // being destroyed.
    delete keptVideosBar;
    keptVideosBar = nullptr;
}

void TaskInterface::_deleteWhereItIs(const TaskPtr &task, bool deleteFile)
{
    // A download that ended while its delete was asked is in the Finished or
    // Failed list by now: it is deleted there, as that list deletes.
    for (TaskCardView *list : {static_cast<TaskCardView *>(downloadingTaskView),
                               static_cast<TaskCardView *>(successTaskView),
                               static_cast<TaskCardView *>(failedTaskView)}) {
        if (list->deleteTask(task, deleteFile))
            return;
    }
}

void TaskInterface::_deleteEndedWhileAsked(const TaskPtr &task, bool deleteFile)
{
    // "Remove file" agreed to lose a download's partial files, not the video
    // it has become meanwhile.
    if (task->status != TaskStatus::SUCCESS) {
        _deleteWhereItIs(task, deleteFile);
        return;
    }
    const QString title = QCoreApplication::translate("TaskInterface", "Task kept");
    const QString content = QCoreApplication::translate("TaskInterface",
                                                        "\"%1\" finished while you were asked and was kept")
                                .arg(task->fileName);
    if (!_isBarShown(title, content))
        InfoBar::info(title, content, Qt::Horizontal, true, -1, InfoBarPosition::BOTTOM, this);
}

void TaskInterface::setHistoryWaiting(bool waiting)
{
    if (m_historyWaiting == waiting)
        return;
    m_historyWaiting = waiting;
    _updateEmptyStatus();
}

void TaskInterface::_updateEmptyStatus()
{
    TaskCardView *list = _currentView();
    const auto *stored = qobject_cast<const StoredTaskCardView *>(list);
    bool shown = list && list->count() == 0;
    QString text;
    const Logo *icon = &Logo::SMILEFACE;
    if (stored && !stored->readFailure().isEmpty()) {
        text = QCoreApplication::translate("TaskInterface", "The task history cannot be read (%1)")
                   .arg(stored->readFailure());
        icon = &Logo::CARD_FILE_BOX;
    } else if (stored && stored->isUnread()) {
        // Until the first answer nothing is said, unless the read waits.
        shown = shown && m_historyWaiting;
        text = QCoreApplication::translate("TaskInterface", "The task history is waiting for the database");
        icon = &Logo::HOURGLASS;
    } else {
        text = QCoreApplication::translate("TaskInterface", "Currently no download tasks");
    }
    if (emptyStatusWidget->label->text() != text) {
        emptyStatusWidget->setIcon(*icon);
        emptyStatusWidget->setText(text);
        // Centred anew for the text's width.
        _placeEmptyStatus();
    }
    emptyStatusWidget->setVisible(shown);
    _updateReadFailureBar(stored);
}

void TaskInterface::_updateReadFailureBar(const StoredTaskCardView *stored)
{
    if (!stored || stored->readFailure().isEmpty()) {
        m_readFailureTold = nullptr;
        if (m_readFailureBar)
            m_readFailureBar->close();
        return;
    }
    if (stored->count() == 0 || m_readFailureTold == stored)
        return;
    // One bar, about the list on show.
    if (m_readFailureBar)
        m_readFailureBar->close();
    m_readFailureTold = stored;
    const QString content = stored == successTaskView
        ? QCoreApplication::translate("TaskInterface",
                                      "Some finished tasks could not be read from the database (%1), so this list "
                                      "is not complete. It is read again each time you show it.")
        : QCoreApplication::translate("TaskInterface",
                                      "Some failed tasks could not be read from the database (%1), so this list "
                                      "is not complete. It is read again each time you show it.");
    m_readFailureBar = InfoBar::error(QCoreApplication::translate("TaskInterface", "Task history incomplete"),
                                      content.arg(stored->readFailure()), Qt::Vertical, true, -1,
                                      InfoBarPosition::BOTTOM, this);
}

void TaskInterface::_onTaskCreated(const TaskPtr &task)
{
    downloadingTaskView->addTask(task);
    if (stackedWidget->currentIndex() == 0)
        emptyStatusWidget->hide();
}

void TaskInterface::_onDownloadProgressChanged(const TaskPtr &task, const VODDownloadProgressInfo &info)
{
    downloadingTaskView->setProgress(task, info);
}

void TaskInterface::_onLiveDownloadProgressChanged(const TaskPtr &task, const LiveDownloadProgressInfo &info)
{
    downloadingTaskView->setProgress(task, info);
}

void TaskInterface::_onDownloadFinished(const TaskPtr &task, bool isSuccess, const QString &errorMsg)
{
    Q_UNUSED(errorMsg)
    downloadingTaskView->removeTask(task);
    if (isSuccess)
        successTaskView->addTask(task);
    else
        failedTaskView->addTask(task);
    _updateEmptyStatus();
}

void TaskInterface::_onCoverSaved(const TaskPtr &task)
{
    if (auto *card = qobject_cast<SuccessTaskCard *>(successTaskView->findCard(task)))
        card->updateCover();
}

void TaskInterface::_redownload(const TaskPtr &task)
{
    if (!m3u8Service()->isAvailable()) {
        if (!_isBarShown(downloaderMissingTitle(), downloaderMissingContent()))
            showDownloaderMissing(this);
        return;
    }
    m_restarts.enqueue(task);
    _runRestarts();
}

void TaskInterface::_runRestarts()
{
    // A start may wait for the stream probe in a nested event loop, where
    // more requests come: they wait their turn.
    if (m_restarting)
        return;
    m_restarting = true;
    QPointer<TaskInterface> self(this);
    while (!m_restarts.isEmpty()) {
        const TaskPtr task = m_restarts.dequeue();
        if (TaskSummary::isSummaryOf(*task)) {
            // A stored row's record leaves the command out: it is read first,
            // and the requests after it wait for it.
            downloadTaskService()->readStoredTask(task, this, [this](const TaskPtr &stored) {
                QPointer<TaskInterface> self(this);
                _restart(stored);
                if (!self)
                    return;
                m_restarting = false;
                _runRestarts();
            });
            return;
        }
        _restart(task);
        if (!self)
            return;
    }
    m_restarting = false;
}

void TaskInterface::_restart(const TaskPtr &task)
{
    QPointer<TaskInterface> self(this);
    QString refusal;
    const bool success = downloadTaskService()->redownload(task, &refusal);
    if (!self)
        return;

    const QString title = success ? QCoreApplication::translate("TaskInterface", "Task created")
                                  : QCoreApplication::translate("TaskInterface", "Task failed");
    QString content = QCoreApplication::translate("TaskInterface", "Please check the download task");
    if (!success) {
        content = refusal.isEmpty() ? QCoreApplication::translate("TaskInterface", "Please check the error log")
                                    : refusal;
    }
    // Restarting many selected tasks: one bar tells of them all.
    if (_isBarShown(title, content))
        return;

    InfoBar *bar = nullptr;
    auto *button = new PushButton(QCoreApplication::translate("TaskInterface", "Check"));
    if (success) {
        bar = InfoBar::success(title, content, Qt::Horizontal, true, kTaskCreatedDuration, InfoBarPosition::BOTTOM,
                               this);
        connect(button, &QAbstractButton::clicked, signalBus(), &SignalBus::switchToTaskInterfaceSig);
    } else {
        bar = InfoBar::error(title, content, Qt::Horizontal, true, -1, InfoBarPosition::BOTTOM, this);
        connect(button, &QAbstractButton::clicked, this, [this] { showDownloadLog(this); });
    }
    bar->widgetLayout->insertSpacing(0, 10);
    bar->addWidget(button);
}

bool TaskInterface::_isBarShown(const QString &title, const QString &content) const
{
    // Hidden with the page is still shown, and so is one folded in the bar
    // area; a closed bar is hidden itself.
    const QList<InfoBar *> bars = findChildren<InfoBar *>(Qt::FindDirectChildrenOnly);
    return std::any_of(bars.cbegin(), bars.cend(), [&](const InfoBar *bar) {
        return (!bar->isHidden() || infoBarArea()->holds(bar)) && bar->title == title && bar->content == content;
    });
}

void TaskInterface::resizeEvent(QResizeEvent *e)
{
    // Rows change height with the width: the row at the top stays there. The
    // place is the one before the first resize of a burst, and the view goes
    // back to it once the burst's layouts have run.
    if (!m_placeBeforeResize && !m_endFollowed) {
        const ScrollPlace place = _scrollPlace(_currentView());
        if (place.row >= 0) {
            m_placeBeforeResize = place;
            m_resizedList = _currentView();
            QMetaObject::invokeMethod(this, &TaskInterface::_scrollAfterResize, Qt::QueuedConnection);
        }
    }
    Interface::resizeEvent(e);
    _placeEmptyStatus();
    if (m_endFollowed)
        _onScrollRangeChanged();
}

void TaskInterface::_placeEmptyStatus()
{
    emptyStatusWidget->adjustSize();
    const int x = static_cast<int>(width() / 2.0 - emptyStatusWidget->width() / 2.0);
    int y = lumetta::floorHalf(height()) - lumetta::floorHalf(emptyStatusWidget->height());
    // A page too low to centre it on (a large zoom) would have it over the
    // list selector or the bars: it is centred on the list's view then.
    const QRect view = viewport()->geometry();
    if (y < view.top())
        y = view.top() + std::max(0, lumetta::floorHalf(view.height()) - lumetta::floorHalf(emptyStatusWidget->height()));
    emptyStatusWidget->move(x, y);
}

void TaskInterface::_scrollAfterResize()
{
    const std::optional<ScrollPlace> place = std::exchange(m_placeBeforeResize, std::nullopt);
    // Another list shown meanwhile goes to its own place; End followed keeps
    // to the end.
    if (place && m_resizedList && m_resizedList == _currentView() && !m_endFollowed)
        _scrollTo(m_resizedList, *place);
}

} // namespace cadmora
