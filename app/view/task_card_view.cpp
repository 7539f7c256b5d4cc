#include "app/view/task_card_view.h"

#include "app/components/task_cards/task_card_base.h"
#include "app/service/download_task_service.h"

#include "toolkit/base/config.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/label.h"

#include <QAbstractScrollArea>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <tuple>
#include <utility>

namespace cadmora {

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
    // The check boxes take room from the names.
    connect(&m_selection, &TaskCardSelection::selectionModeChanged, this, &TaskCardView::_placesChanged);
    _connectSignalToSlot();
}

TaskCardView::~TaskCardView()
{
    // The bar lives in the main window, which may outlive the list.
    delete commandView.data();
}

void TaskCardView::_connectSignalToSlot()
{
    connect(commandView->restartAction, &QAction::triggered, &m_selection,
            &TaskCardSelection::restartSelectedTasks);
    connect(commandView->deleteAction, &QAction::triggered, &m_selection, &TaskCardSelection::removeSelectedTasks);
    connect(commandView->selectAllAction, &QAction::triggered, this, &TaskCardView::selectAll);
    connect(commandView->cancelAction, &QAction::triggered, this, [this] { setSelectionMode(false); });
}

void TaskCardView::_connectCard(TaskCardBase *card)
{
    connect(card, &TaskCardBase::deleted, this, &TaskCardView::removeTask);
    connect(card, &TaskCardBase::checkedChanged, this, [this, card](bool checked) {
        m_selection.onCardChecked(card, checked);
    });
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
    int checked = 0;
    for (const auto &row : added) {
        row->height = _rowHeight(*row, m_sizedWidth);
        m_heightSum += row->height;
        checked += int(row->checked);
    }
    rows.insert(index, std::move(added), takesId);
    if (showNow) {
        _placesChanged();
    } else {
        m_offsetsDirty = true;
        updateGeometry();
        m_realizeLater.start();
    }
    m_selection.onCheckedRowsAdded(checked);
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
    const TaskCardFocus::Handover focus = m_focus.takeFrom(removed);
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
    m_focus.handOver(focus);
    // Reported as one removal after the other: the last checked row ends
    // selection mode, and every removal tells the count after it.
    int remaining = count() + int(taken.size());
    for (const auto &row : taken) {
        if (row->checked)
            m_selection.onRowCheckedChanged(false);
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
    actingCard(row)->removeTask(deleteFile);
    return true;
}

TaskCardBase *TaskCardView::actingCard(TaskRow *row)
{
    if (TaskCardBase *card = m_cardOfRow.value(row))
        return card;
    TaskCardBase *card = _metrics(cardKind(*row), *row, _sizingWidth()).sizer;
    card->actFor(row->record());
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
        m_focus.adoptCard(metrics->sizer);
        _connectCard(metrics->sizer);
        metrics->sizer->hide();
        metrics->width = -1;
    }
    if (metrics->width != width || metrics->selection != m_selection.isSelectionMode())
        _measure(kind, *metrics, width);
    return *metrics;
}

void TaskCardView::_measure(int kind, KindMetrics &metrics, int width)
{
    TaskCardBase *card = metrics.sizer;
    card->setSelectionMode(m_selection.isSelectionMode());
    card->ensurePolished();
    metrics.width = width;
    metrics.selection = m_selection.isSelectionMode();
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
        if (!metrics || !metrics->sizer || metrics->width < 0 || metrics->selection != m_selection.isSelectionMode())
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
    if (m_sizedWidth == cardWidth && m_sizedForSelection == m_selection.isSelectionMode())
        return;
    m_sizedWidth = cardWidth;
    m_sizedForSelection = m_selection.isSelectionMode();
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
    if (m_placesHeld) {
        m_placesChangedMeanwhile = true;
        return;
    }
    updateGeometry();
    // Rows added, removed or re-sized by the user's doing: their cards are
    // there in the same frame. A list that fills or is first shown makes its
    // cards a few per turn instead.
    _realize(kAllCards);
}

int TaskCardView::_footRoom() const
{
    if (!m_selection.isSelectionMode() || !commandView || count() == 0)
        return 0;
    return commandView->sizeHint().height() + kTaskCommandBottomMargin;
}

QSize TaskCardView::sizeHint() const
{
    return QSize(minimumSizeHint().width(), _contentHeight() + _footRoom());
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
    return _contentHeight() + _footRoom();
}

// ---------------------------------------------------------------- cards for the rows in view

QRect TaskCardView::shownRect() const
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
    const QRect shown = shownRect();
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
    TaskCardBase *focused = m_focus.focusedCard();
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
                m_focus.adoptCard(card);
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
        const int i = indexOfCard(focused);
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
    if (card->isSelectionMode != m_selection.isSelectionMode())
        card->setSelectionMode(m_selection.isSelectionMode());
    card->setChecked(row.checked);
}

void TaskCardView::_release(TaskCardBase *card, int kind)
{
    TaskRow *row = m_rowOfCard.take(card);
    m_cardOfRow.remove(row);
    card->hide();
    // A question the card asked before may still be open: what it answers
    // must not reach the task the card shows next, nor one that has gone.
    card->task.reset();
    _poolOf(kind >= 0 ? kind : cardKind(*row)).append(card);
}

void TaskCardView::_rowKindChanged(TaskRow *row, int formerKind)
{
    TaskCardBase *card = m_cardOfRow.value(row);
    const TaskCardFocus::Handover focus =
        m_focus.takeFrom([row](const TaskRow &candidate) { return &candidate == row; });
    if (card)
        _release(card, formerKind);
    _layoutRowsFor(_sizingWidth());
    m_heightSum -= row->height;
    row->height = _rowHeight(*row, m_sizedWidth);
    m_heightSum += row->height;
    _placesChanged();
    m_focus.handOver(focus);
}

void TaskCardView::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    const int before = _contentHeight();
    _realize();
    if (_contentHeight() != before)
        updateGeometry();
    placeCommandView();
}

void TaskCardView::placeCommandView()
{
    if (!commandView)
        return;
    // Placed in the coordinates of the window it floats in.
    const QWidget *host = commandView->parentWidget() ? commandView->parentWidget() : window();
    const int x = lumetta::floorHalf(host->width()) - lumetta::floorHalf(commandView->width());
    const int height = commandView->sizeHint().height() + kTaskCommandBottomMargin;
    int y = host->height() - height;
    for (const QWidget *page = parentWidget(); page; page = page->parentWidget()) {
        const lumetta::InfoBarArea *band = lumetta::InfoBarArea::of(page);
        if (!band)
            continue;
        if (band->height() > 0) {
            const QPoint top = page->mapTo(window(), QPoint(0, band->geometry().top()));
            y = std::min(y, host->mapFrom(window(), top).y() - height);
        }
        break;
    }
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

// ---------------------------------------------------------------- rows and the focus

int TaskCardView::indexOfCard(const TaskCardBase *card) const
{
    const TaskRow *row = m_rowOfCard.value(const_cast<TaskCardBase *>(card));
    if (!row || count() == 0)
        return -1;
    // A bound card stands at its row's top: found there at once, not by a
    // walk over a long history.
    const int at = _rowAt(card->y());
    return rows.at(at) == row ? at : rows.indexOf(row);
}

int TaskCardView::rowInView(bool last)
{
    if (count() == 0)
        return -1;
    _layoutRowsFor(_cardWidth());
    _contentHeight();
    const QRect shown = shownRect();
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

void TaskCardView::showRow(int index)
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

void TaskCardView::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    m_focus.focusIn(e->reason());
}

bool TaskCardView::focusNextPrevChild(bool next)
{
    return m_focus.focusNextPrevChild(next) || QWidget::focusNextPrevChild(next);
}

// ---------------------------------------------------------------- selection

void TaskCardView::setSelectionMode(bool enter)
{
    m_selection.setSelectionMode(enter);
}

void TaskCardView::selectAll()
{
    m_selection.selectAll();
}

void TaskCardView::removeCheckedRows(bool deleteFile)
{
    QPointer<TaskCardView> self(this);
    const DownloadTaskService::DeleteRequest request(downloadTaskService());
    m_placesHeld = true;
    const QList<TaskPtr> checked = m_selection.checkedTasks();
    for (const TaskPtr &task : checked) {
        // Each removal takes its row away before the next is looked for; the
        // list may go with one.
        if (!self)
            return;
        TaskRow *row = rows.find(task->id);
        if (row && row->checked)
            actingCard(row)->removeTask(deleteFile);
    }
    if (!self)
        return;
    m_placesHeld = false;
    if (std::exchange(m_placesChangedMeanwhile, false))
        _placesChanged();
}

} // namespace cadmora
