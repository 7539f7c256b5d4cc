#pragma once

#include "app/components/task_command_bar_view.h"
#include "app/store/entity/task.h"
#include "app/view/task_card_bindings.h"
#include "app/view/task_card_focus.h"
#include "app/view/task_card_selection.h"
#include "app/view/task_rows.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

class QAbstractScrollArea;

namespace cadmora {

class TaskCardBase;

inline constexpr int kTaskListSpacing = 5;
inline constexpr int kTaskListSideMargin = 30;
// Cards are bound this far (in viewport heights) beyond the part that can be
// seen, so that scrolling finds them ready; and at most this many are kept
// spare per kind.
inline constexpr double kTaskPrefetchScreens = 0.5;
inline constexpr int kTaskSpareCards = 4;
// New cards made per turn of the event loop (but as many as scrolling
// needs), and of those at most this many for the rows just out of view.
inline constexpr int kTaskCardsMadePerTurn = 2;
inline constexpr int kTaskCardsMadeAhead = 1;

// A column of task cards, newest on top. The list keeps its tasks as rows
// (TaskRows) and shows cards only for the rows in and near the part of it
// that can be seen, re-using them as the user scrolls; its height is that of
// all its rows, so that the page's scroll range is the whole list's. Every
// row is sized as its card would be, from the cards' own layout. A selection
// mode driven by the cards' check boxes (TaskCardSelection) keeps the check
// states in the rows and shows a floating command bar in the main window.
// From the keyboard the list is one stop of its window's Tab chain, which
// takes the focus through the rows (TaskCardFocus).
class TaskCardView : public QWidget, private TaskCardBindings
{
    Q_OBJECT
public:
    explicit TaskCardView(QWidget *parent = nullptr);
    ~TaskCardView() override;

    void addTask(const TaskPtr &task);
    void removeTask(const TaskPtr &task);
    // The card that shows the task's row now: rows out of view have none.
    TaskCardBase *findCard(const TaskPtr &task) const;
    int count() const { return rows.count(); }
    // The task of the row at `index`, 0 the top; a stored row's is made from
    // its summary.
    TaskPtr taskAt(int index) const;
    // Where the row at `index` is in the list, as its card is placed.
    QRect rowRect(int index);
    // The row at `y` in the list (the one above, in the gap after it); -1
    // when the list is empty.
    int rowAt(int y);
    // Deletes the task's row as its card's Delete does (its record, files or
    // download go too), shown or not; false when the list holds no row of
    // the task's id.
    bool deleteTask(const TaskPtr &task, bool deleteFile);

    // Selection mode, its count and Select All: the selection's, which tells
    // the mode's and the count's changes.
    const TaskCardSelection &selection() const { return m_selection; }
    void setSelectionMode(bool enter);

    // Whether the focus is on a control of one of the list's cards.
    bool hasFocusedCard() const { return m_focus.focusedCard() != nullptr; }
    // Whether some of the card with the focus is in view.
    bool isFocusedCardShown() const { return m_focus.isFocusedCardShown(); }
    // Gives the focus to the first (or the last) row wholly in view, to the
    // control in the place of the one that has it.
    void focusRowInView(bool last) { m_focus.focusRowInView(last); }
    // Checks every row. Until selection mode ends, rows that the list still
    // reads from the store are taken in checked too; rows added meanwhile
    // are not.
    virtual void selectAll();

    QSize sizeHint() const override;
    // A list the stack does not show takes no room: Qt's page stack asks
    // every page for these and keeps the largest.
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    TaskRows rows;
    // A child of the main window, which owns it; released with the list.
    QPointer<TaskCommandBarView> commandView;
    // Floats it at the window's foot, above the band of bars of the page.
    void placeCommandView();

signals:
    void cardCountChanged(int count);
    // A delete confirmed on one of the list's cards for a task that left the
    // list meanwhile (its download ended): the list that holds it now
    // deletes it.
    void deleteConfirmedElsewhere(const cadmora::TaskPtr &task, bool deleteFile);
    // The focus was on the list, which has no row left to give it to.
    void focusLeftEmptyList(Qt::FocusReason reason);

protected:
    virtual TaskCardBase *createCard(const TaskPtr &task) = 0;
    // Which of the list's card classes shows the row: a pool, and a card that
    // sizes rows, for each.
    virtual int cardKind(const TaskRow &row) const;
    // Puts the row on a card: its task and the row's selection.
    virtual void _bindCard(TaskCardBase *card, const TaskRow &row);
    // addTask has put the row on top.
    virtual void _rowAdded(const TaskRow &row);
    // The row has left the list; it is destroyed after this.
    virtual void _rowRemoved(const TaskRow &row);

    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    // The list as a stop of the chain passes the focus on to a row in view.
    void focusInEvent(QFocusEvent *e) override;
    // Tab and Backtab from a card's control, and a control that hides.
    bool focusNextPrevChild(bool next) override;

    // Rows go in at `index` together; each takes its id over unless `takesId`
    // says no. Emits nothing of the list's; those that go in checked are
    // counted by the selection. Their cards are shown at once, or with
    // `showNow` false in the next turn of the event loop.
    void _insertRows(int index, std::vector<std::unique_ptr<TaskRow>> added,
                     const std::function<bool(const TaskRow &)> &takesId = {}, bool showNow = true);
    // Takes out every row `removed` picks in one pass, then reports as that
    // many removals one by one would: one cardCountChanged each.
    void _removeRows(const std::function<bool(const TaskRow &)> &removed);
    // The row, shown so far on a card of `formerKind`, now takes one of its
    // cardKind: sized anew, and given the focus back where its card had it.
    void _rowKindChanged(TaskRow *row, int formerKind);
    // The card showing the row, or one bound to it until the next use.
    TaskCardBase *actingCard(TaskRow *row) override;
    // What a confirmed Delete does: each checked row's card removes its task
    // (rows out of view act through a card bound to them for the moment).
    void removeCheckedRows(bool deleteFile) override;
    // Follows the card's signals; every card of the list is made known here.
    virtual void _connectCard(TaskCardBase *card);

private:
    struct KindMetrics;

    // What the keyboard and the selection reach of the list (TaskCardBindings).
    QWidget *listWidget() override { return this; }
    const TaskRows &listRows() const override { return rows; }
    TaskCommandBarView *commandBar() override { return commandView; }
    void tellFocusLeftEmptyList(Qt::FocusReason reason) override { emit focusLeftEmptyList(reason); }
    void tellDeleteConfirmedElsewhere(const TaskPtr &task, bool deleteFile) override
    {
        emit deleteConfirmedElsewhere(task, deleteFile);
    }
    TaskCardBase *boundCard(const TaskRow *row) const override { return m_cardOfRow.value(row); }
    TaskRow *boundRow(TaskCardBase *card) const override { return m_rowOfCard.value(card); }
    QList<TaskCardBase *> boundCards() const override { return m_rowOfCard.keys(); }
    int indexOfCard(const TaskCardBase *card) const override;
    void showRow(int index) override;
    void bindShownRows() override { _realize(kAllCards); }
    int rowInView(bool last) override;
    QRect shownRect() const override;

    void _connectSignalToSlot();
    // Every row sized for that card width and the mode of this moment.
    void _layoutRowsFor(int cardWidth);
    int _rowHeight(TaskRow &row, int cardWidth);
    KindMetrics &_metrics(int kind, const TaskRow &sample, int cardWidth);
    // Measures the class's sizer card at that width in the mode of this moment.
    void _measure(int kind, KindMetrics &metrics, int cardWidth);
    // After a restyle: the rows are sized again only if a card class now
    // measures otherwise.
    void _remeasureAfterRestyle();
    QList<TaskCardBase *> &_poolOf(int kind);
    void _placesChanged();
    static int _cardWidthIn(int listWidth) { return qMax(0, listWidth - 2 * kTaskListSideMargin); }
    int _cardWidth() const { return _cardWidthIn(width()); }
    // The card width the rows are sized for, else the list's own.
    int _sizingWidth() const { return m_sizedWidth >= 0 ? m_sizedWidth : _cardWidth(); }
    int _contentHeight() const;
    // What the list asks below its last card: in selection mode, room for
    // the floating bar, so that the last card scrolls out from under it.
    int _footRoom() const;
    int _rowAt(int y) const;
    // Binds cards to the rows that can be seen or are about to be, frees the
    // others; makes at most `budget` new cards, and the others later.
    static constexpr int kAllCards = std::numeric_limits<int>::max();
    void _realize(int budget = kTaskCardsMadePerTurn);
    void _followScrollArea();
    void _realizeAfterPaint();
    // Back to the spare cards of its kind: `kind`, or its row's when below 0.
    void _release(TaskCardBase *card, int kind = -1);

    // Metrics per kind; width and mode they are for.
    std::vector<std::unique_ptr<KindMetrics>> m_metrics;
    int m_sizedWidth = -1;
    bool m_sizedForSelection = false;
    // Top of each row, and the sum of heights and gaps, valid unless dirty.
    mutable std::vector<int> m_offsets;
    mutable bool m_offsetsDirty = true;
    qint64 m_heightSum = 0;

    QHash<const TaskRow *, TaskCardBase *> m_cardOfRow;
    QHash<TaskCardBase *, TaskRow *> m_rowOfCard;
    std::vector<QList<TaskCardBase *>> m_pool;
    QPointer<QAbstractScrollArea> m_scrollArea;
    bool m_realizing = false;
    // While the checked rows go, the rows left are placed once, at the end:
    // hundreds may go at once. Whether a change of places came meanwhile.
    bool m_placesHeld = false;
    bool m_placesChangedMeanwhile = false;
    // Cards made in this turn of the event loop; the next call of the timer
    // starts the count anew.
    int m_madeThisTurn = 0;
    QTimer m_realizeLater;
    // A restyle reaches the list before its cards: they are measured once
    // all of them have it.
    QTimer m_remeasureLater;
    bool m_painted = false;
    bool m_waitingForPaint = false;
    TaskCardFocus m_focus{*this};
    TaskCardSelection m_selection{*this, m_focus};
};

} // namespace cadmora
