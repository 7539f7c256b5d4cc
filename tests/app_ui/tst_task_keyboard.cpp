#include "app/common/config.h"
#include "app/components/task_cards/delete_task_dialog.h"
#include "app/components/task_cards/ended_task_card_base.h"
#include "app/components/task_cards/failed_task_card.h"
#include "app/components/task_cards/live_downloading_task_card.h"
#include "app/components/task_cards/success_task_card.h"
#include "app/components/task_cards/task_card_base.h"
#include "app/components/task_cards/vod_downloading_task_card.h"
#include "app/service/z3i8ze_service.h"
#include "app/view/task_interface.h"
#include "support/focus_mark_shown.h"
#include "support/focus_probe.h"
#include "support/runs_ended.h"
#include "task_page_fixture.h"

#include "toolkit/base/config.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/layout/tab_order.h"
#include "toolkit/components/dialog_box/dialog.h"
#include "toolkit/components/navigation/segmented_widget.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/check_box.h"
#include "toolkit/components/widgets/command_bar.h"

#include <QtTest>

#include <QApplication>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

using namespace cadmora;
using testsupport::isMarked;
using focusprobe::press;

namespace {

TaskCardBase *cardOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *card = qobject_cast<TaskCardBase *>(w))
            return card;
    }
    return nullptr;
}

// Where the focus is in a list: the task of the card, and which of the
// card's controls (an index into its controls()).
struct Place
{
    QString fileName;
    int control = -1;
    bool operator==(const Place &o) const { return fileName == o.fileName && control == o.control; }
};

QDebug operator<<(QDebug debug, const Place &place)
{
    return debug << place.fileName << place.control;
}

// A card's controls as the user reads them: the check box, then the buttons.
QList<QWidget *> controlsOf(TaskCardBase *card)
{
    QList<QWidget *> controls{card->checkBox};
    if (auto *success = qobject_cast<SuccessTaskCard *>(card))
        controls << success->restartButton << success->openFolderButton << success->deleteButton;
    else if (auto *failed = qobject_cast<FailedTaskCard *>(card))
        controls << failed->restartButton << failed->logButton << failed->deleteButton;
    else if (auto *live = qobject_cast<LiveDownloadingTaskCard *>(card))
        controls << live->openFolderButton << live->stopButton << live->deleteButton;
    else if (auto *vod = qobject_cast<VODDownloadingTaskCard *>(card))
        controls << vod->openFolderButton << vod->deleteButton;
    return controls;
}

// Whatever keys a case presses, no question of the page stays open: after a
// while every one still shown is answered with Cancel.
void neverLeftOpen(QWidget *window)
{
    auto *sweep = new QTimer(window);
    sweep->setInterval(500);
    QObject::connect(sweep, &QTimer::timeout, window, [window] {
        for (QDialog *dialog : window->findChildren<QDialog *>()) {
            if (dialog->isVisible())
                dialog->reject();
        }
    });
    QTimer::singleShot(5000, sweep, qOverload<>(&QTimer::start));
}

Place placeOf(QWidget *focus)
{
    TaskCardBase *card = cardOf(focus);
    if (!card || !card->task)
        return {};
    return {card->task->fileName, int(controlsOf(card).indexOf(focus))};
}

} // namespace

// The task page driven by the keyboard alone: Tab goes from the list
// selector through every card's controls, row after row, scrolling each
// into view, and on to the command bar; the focus stays with its task while
// the list re-uses cards; the list keys move it along; selection, the
// command bar and the card's questions all work from the keys.
class tst_TaskKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void selectorSwitchesByKeys_data();
    void selectorSwitchesByKeys();
    void tabWalkThroughCards_data();
    void tabWalkThroughCards();
    void deepListKeepsCardsFew();
    void focusStaysWithItsTask_data();
    void focusStaysWithItsTask();
    void focusedRowGoes_data();
    void focusedRowGoes();
    void listKeysTakeTheFocus_data();
    void listKeysTakeTheFocus();
    void selectionByKeyboard();
    void deleteQuestionByKeyboard_data();
    void deleteQuestionByKeyboard();
    void stopQuestionByKeyboard_data();
    void stopQuestionByKeyboard();
    void askedRowLeavesMeanwhile_data();
    void askedRowLeavesMeanwhile();

private:
    // `count` tasks of the status on their list, the last one on top, named
    // "<prefix> 00" upwards; the page shows that list.
    QList<TaskPtr> fill(int status, int count, const QString &prefix = QStringLiteral("task"));
    TaskCardView *listOf(int status) const;
    // Tabs from the list selector's current item until the focus is on the
    // control of the row's card (at most `limit` presses).
    bool tabTo(int row, int control, TaskCardView *list, int limit = 200);
    bool isOnScreen(QWidget *widget) const;

    taskpage::Fixture m_fixture;
    std::unique_ptr<QWidget> m_window;
    TaskInterface *m_page = nullptr;
};

void tst_TaskKeyboard::initTestCase()
{
    QVERIFY(m_fixture.start(true));
}

void tst_TaskKeyboard::cleanupTestCase()
{
    QVERIFY(testsupport::endRuns());
    m_window.reset();
    m_fixture.stop();
}

void tst_TaskKeyboard::init()
{
    sqlRequest(QStringLiteral("taskService"), QStringLiteral("clearTable"));
    m_window = std::make_unique<QWidget>();
    m_window->resize(860, 760);
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_page = new TaskInterface(m_window.get());
    layout->addWidget(m_page);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    neverLeftOpen(m_window.get());
    // The stored lists have answered: empty.
    QTRY_VERIFY(!m_page->successTaskView->hasUnreadRows() && !m_page->failedTaskView->hasUnreadRows());
}

void tst_TaskKeyboard::cleanup()
{
    QVERIFY(testsupport::endRuns());
    m_window.reset();
    m_page = nullptr;
    taskpage::flushDeletes();
    lumetta::setTheme(lumetta::Theme::LIGHT);
}

QList<TaskPtr> tst_TaskKeyboard::fill(int status, int count, const QString &prefix)
{
    QList<TaskPtr> tasks;
    TaskCardView *list = listOf(status);
    for (int i = 0; i < count; ++i) {
        tasks << m_fixture.makeTask(QStringLiteral("%1 %2").arg(prefix).arg(i, 2, 10, QLatin1Char('0')), status);
        list->addTask(tasks.last());
    }
    m_page->stackedWidget->setCurrentWidget(list);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return tasks;
}

TaskCardView *tst_TaskKeyboard::listOf(int status) const
{
    if (status == TaskStatus::SUCCESS)
        return m_page->successTaskView;
    if (status == TaskStatus::FAILED)
        return m_page->failedTaskView;
    return m_page->downloadingTaskView;
}

bool tst_TaskKeyboard::tabTo(int row, int control, TaskCardView *list, int limit)
{
    m_page->pivot->currentItem()->setFocus(Qt::TabFocusReason);
    const QString name = list->taskAt(row)->fileName;
    for (int i = 0; i < limit; ++i) {
        press(m_window.get(), Qt::Key_Tab);
        if (placeOf(QApplication::focusWidget()) == Place{name, control})
            return true;
    }
    return false;
}

bool tst_TaskKeyboard::isOnScreen(QWidget *widget) const
{
    if (!widget->isVisible())
        return false;
    const QRect place(widget->mapTo(m_page->viewport(), QPoint(0, 0)), widget->size());
    return m_page->viewport()->rect().contains(place);
}

void tst_TaskKeyboard::selectorSwitchesByKeys_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Finished by Space") << 1 << Qt::Key_Space;
    QTest::newRow("Failed by Return") << 2 << Qt::Key_Return;
    QTest::newRow("Downloading by Return") << 0 << Qt::Key_Return;
}

// The list selector's segments are stops, marked; Space or Enter shows their
// list, the focus staying on the segment, and Tab goes on into that list's
// rows, not into a list hidden behind it.
void tst_TaskKeyboard::selectorSwitchesByKeys()
{
    QFETCH(int, item);
    QFETCH(Qt::Key, key);
    const QList<int> statuses{TaskStatus::RUNNING, TaskStatus::SUCCESS, TaskStatus::FAILED};
    for (int status : statuses)
        fill(status, 3, QStringLiteral("list %1").arg(status));
    // Another list on show first.
    m_page->pivot->setCurrentItem(item == 1 ? QStringLiteral("failed") : QStringLiteral("finished"));
    const QList<QWidget *> segments = lumetta::tabStopsAsLaidOut(m_page->pivot);
    QCOMPARE(segments.size(), 3);
    // The window gave its first stop the focus when it opened: taken anew.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    segments.first()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < item; ++i)
        press(m_window.get(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), segments.at(item));
    QVERIFY(isMarked(segments.at(item)));

    press(m_window.get(), key);
    TaskCardView *list = listOf(statuses.at(item));
    QCOMPARE(m_page->stackedWidget->currentWidget(), list);
    QCOMPARE(m_page->pivot->currentItem(), segments.at(item));
    QCOMPARE(QApplication::focusWidget(), segments.at(item));
    QVERIFY(isMarked(segments.at(item)));

    for (int i = item; i < segments.size(); ++i)
        press(m_window.get(), Qt::Key_Tab);
    QCOMPARE(placeOf(QApplication::focusWidget()), (Place{list->taskAt(0)->fileName, 1}));
    QVERIFY(isMarked(QApplication::focusWidget()));
}

void tst_TaskKeyboard::tabWalkThroughCards_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<lumetta::Theme>("theme");
    QTest::newRow("finished, light") << int(TaskStatus::SUCCESS) << lumetta::Theme::LIGHT;
    QTest::newRow("finished, dark") << int(TaskStatus::SUCCESS) << lumetta::Theme::DARK;
    QTest::newRow("failed, light") << int(TaskStatus::FAILED) << lumetta::Theme::LIGHT;
    QTest::newRow("downloading, dark") << int(TaskStatus::RUNNING) << lumetta::Theme::DARK;
}

// From the selector Tab goes through every card's buttons, left to right,
// from the top row to the last, each shown and marked, re-used cards and all;
// then on round to the selector; Backtab goes the same way back.
void tst_TaskKeyboard::tabWalkThroughCards()
{
    QFETCH(int, status);
    QFETCH(lumetta::Theme, theme);
    lumetta::setTheme(theme);
    constexpr int kRows = 14;
    fill(status, kRows);
    TaskCardView *list = listOf(status);
    QWidget *window = m_window.get();
    QList<QWidget *> pivotItems = lumetta::tabStopsAsLaidOut(m_page->pivot);

    QList<Place> places;
    QStringList offScreen;
    pivotItems.first()->setFocus(Qt::TabFocusReason);
    const QList<focusprobe::Stop> stops =
        focusprobe::walk(window, Qt::Key_Tab, 200, [&](QWidget *w) {
            places << placeOf(w);
            if (cardOf(w) && !isOnScreen(cardOf(w)))
                offScreen << placeOf(w).fileName;
            return focusprobe::shotInPage(w);
        });

    // The selector's other items, each row's controls in turn, newest row
    // first, then round to the selector's first item.
    QList<Place> expected{Place{}, Place{}};
    for (int row = 0; row < kRows; ++row) {
        const QString name = list->taskAt(row)->fileName;
        // The card classes of a list share their controls' places.
        const int controls = status == TaskStatus::RUNNING ? 3 : 4;
        for (int control = 1; control < controls; ++control)
            expected << Place{name, control};
    }
    expected << Place{};
    QCOMPARE(places, expected);
    const QList<QWidget *> reached = focusprobe::widgetsOf(stops);
    QCOMPARE(reached.mid(0, 2), pivotItems.mid(1));
    QCOMPARE(reached.last(), pivotItems.first());
    QVERIFY2(offScreen.isEmpty(), qPrintable(offScreen.join(u", ")));
    const QStringList failures = focusprobe::unmarked(stops, [](QWidget *w) {
        return QString::fromLatin1(w->metaObject()->className()) + u' ' + placeOf(w).fileName;
    });
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u"; ")));

    // Back from the selector's first item, with the last row in view: its
    // controls right to left, up to the first row's, then the selector.
    QList<Place> reversed = expected.mid(2, expected.size() - 3);
    std::reverse(reversed.begin(), reversed.end());
    pivotItems.first()->setFocus(Qt::TabFocusReason);
    QList<Place> back;
    const QList<focusprobe::Stop> backStops =
        focusprobe::walk(window, Qt::Key_Backtab, int(reversed.size() + pivotItems.size()), [&](QWidget *w) {
            back << placeOf(w);
            return QImage();
        });
    QCOMPARE(back.mid(0, reversed.size()), reversed);
    QList<QWidget *> selectorBack = pivotItems;
    std::reverse(selectorBack.begin(), selectorBack.end());
    QCOMPARE(focusprobe::widgetsOf(backStops).mid(reversed.size()), selectorBack);
}

// Deep in a long history the keyboard works on the few cards there are:
// Tab into the list lands on the row in view, goes on row by row, and Home
// and End reach either end, all without cards for the rows in between.
void tst_TaskKeyboard::deepListKeepsCardsFew()
{
    constexpr int kRows = 100000;
    QList<TaskPtr> tasks;
    tasks.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        tasks << m_fixture.makeTask(QStringLiteral("stored %1").arg(i, 6, 10, QLatin1Char('0')), TaskStatus::SUCCESS);
    StoredTaskCardView *list = m_page->successTaskView;
    list->_loadTasks(tasks);
    QCOMPARE(list->count(), kRows);
    m_page->stackedWidget->setCurrentWidget(list);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QScrollBar *bar = m_page->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    const int top = list->rowAt(bar->value() - list->mapTo(m_page->widget(), QPoint(0, 0)).y());
    QVERIFY(top > 1000);
    // The cards bound to rows; spare ones are hidden.
    const auto cards = [list] {
        const QList<TaskCardBase *> all = list->findChildren<TaskCardBase *>(Qt::FindDirectChildrenOnly);
        return std::count_if(all.cbegin(), all.cend(), [](const TaskCardBase *card) { return !card->isHidden(); });
    };

    lumetta::tabStopsAsLaidOut(m_page->pivot).last()->setFocus(Qt::TabFocusReason);
    press(m_window.get(), Qt::Key_Tab);
    // Cards are for the rows in view and half a view around them, whatever
    // the rows the keyboard went through.
    const int pitch = list->rowRect(1).top() - list->rowRect(0).top();
    const int bound = 2 * m_page->viewport()->height() / pitch + 3;
    QVERIFY2(cards() <= bound, qPrintable(QString::number(cards())));
    TaskCardBase *card = cardOf(QApplication::focusWidget());
    QVERIFY(card);
    QVERIFY(isOnScreen(card));
    const int first = list->rows.indexOf(list->rows.find(card->task->id));
    QVERIFY2(qAbs(first - top) <= 1, qPrintable(QStringLiteral("%1 for %2").arg(first).arg(top)));
    for (int i = 0; i < 3 * 20; ++i)
        press(m_window.get(), Qt::Key_Tab);
    card = cardOf(QApplication::focusWidget());
    QCOMPARE(card->task->fileName, list->taskAt(first + 20)->fileName);
    QVERIFY(isOnScreen(card));
    QVERIFY(isMarked(QApplication::focusWidget()));
    QVERIFY2(cards() <= bound, qPrintable(QString::number(cards())));

    press(m_window.get(), Qt::Key_End);
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(cardOf(QApplication::focusWidget())->task->fileName, tasks.first()->fileName);
    press(m_window.get(), Qt::Key_Home);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(cardOf(QApplication::focusWidget())->task->fileName, tasks.last()->fileName);
    QVERIFY(isMarked(QApplication::focusWidget()));
    QVERIFY2(cards() <= bound, qPrintable(QString::number(cards())));
}

void tst_TaskKeyboard::focusStaysWithItsTask_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("scrolled away") << QStringLiteral("scroll");
    QTest::newRow("rows added above") << QStringLiteral("add");
    QTest::newRow("page resized") << QStringLiteral("resize");
    QTest::newRow("selection mode entered by a click") << QStringLiteral("select");
}

// The list gives its cards to the rows coming into view: the card with the
// focus stays with its task, and Tab goes on from that task.
void tst_TaskKeyboard::focusStaysWithItsTask()
{
    QFETCH(QString, change);
    const QList<TaskPtr> tasks = fill(TaskStatus::SUCCESS, 30);
    TaskCardView *list = m_page->successTaskView;
    QVERIFY(tabTo(1, 2, list));
    QWidget *focus = QApplication::focusWidget();
    const Place before = placeOf(focus);
    TaskCardBase *card = cardOf(focus);

    QScrollBar *bar = m_page->verticalScrollBar();
    if (change == QLatin1String("scroll")) {
        bar->setValue(bar->maximum());
    } else if (change == QLatin1String("add")) {
        for (int i = 0; i < 12; ++i)
            list->addTask(m_fixture.makeTask(QStringLiteral("newer %1").arg(i), TaskStatus::SUCCESS));
    } else if (change == QLatin1String("resize")) {
        m_window->resize(700, 500);
        QTRY_COMPARE(m_page->width(), 700);
    } else {
        TaskCardBase *other = list->findCard(list->taskAt(0));
        QTest::mouseClick(other, Qt::LeftButton, Qt::NoModifier, QPoint(other->width() / 2, 8));
        QVERIFY(list->selection().isSelectionMode());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), focus);
    QCOMPARE(cardOf(focus), card);
    QCOMPARE(placeOf(focus), before);
    QVERIFY(isMarked(focus));

    // On from where it is: the next control of the same task, in view again.
    press(m_window.get(), Qt::Key_Tab);
    QCOMPARE(placeOf(QApplication::focusWidget()), (Place{before.fileName, before.control + 1}));
    QVERIFY(isOnScreen(cardOf(QApplication::focusWidget())));
    press(m_window.get(), Qt::Key_Tab);
    const int row = list->rows.indexOf(list->rows.find(tasks.at(28)->id));
    const int first = list->selection().isSelectionMode() ? 0 : 1;
    QCOMPARE(placeOf(QApplication::focusWidget()), (Place{list->taskAt(row + 1)->fileName, first}));
    QVERIFY(isOnScreen(cardOf(QApplication::focusWidget())));
}

void tst_TaskKeyboard::focusedRowGoes_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("control");
    QTest::addColumn<int>("expectedRow");
    QTest::newRow("download ended, the next row moves up") << int(TaskStatus::RUNNING) << 5 << 1 << 2 << 1;
    QTest::newRow("deleted, the next row moves up") << int(TaskStatus::SUCCESS) << 5 << 2 << 2 << 2;
    QTest::newRow("the last row went") << int(TaskStatus::SUCCESS) << 5 << 4 << 3 << 3;
    QTest::newRow("the only row went") << int(TaskStatus::FAILED) << 1 << 0 << 3 << -1;
}

// A row that goes with the focus hands it to the row that takes its place,
// at the same control, marked; the selector takes it from an emptied list.
void tst_TaskKeyboard::focusedRowGoes()
{
    QFETCH(int, status);
    QFETCH(int, rows);
    QFETCH(int, row);
    QFETCH(int, control);
    QFETCH(int, expectedRow);
    const QList<TaskPtr> tasks = fill(status, rows);
    TaskCardView *list = listOf(status);
    QVERIFY(tabTo(row, control, list));
    const TaskPtr gone = list->taskAt(row);

    if (status == TaskStatus::RUNNING)
        list->removeTask(gone);
    else
        QVERIFY(list->deleteTask(gone, false));
    QCOMPARE(list->count(), rows - 1);
    QWidget *focus = QApplication::focusWidget();
    if (expectedRow < 0) {
        QCOMPARE(focus, m_page->pivot->currentItem());
    } else {
        QCOMPARE(placeOf(focus), (Place{list->taskAt(expectedRow)->fileName, control}));
        QVERIFY(isOnScreen(cardOf(focus)));
    }
    QVERIFY(isMarked(focus));
}

void tst_TaskKeyboard::listKeysTakeTheFocus_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<QString>("expected");
    QTest::newRow("End") << Qt::Key_End << 0 << QStringLiteral("last");
    QTest::newRow("Home") << Qt::Key_Home << 39 << QStringLiteral("first");
    QTest::newRow("Page Down") << Qt::Key_PageDown << 0 << QStringLiteral("top in view");
    QTest::newRow("Page Up") << Qt::Key_PageUp << 39 << QStringLiteral("bottom in view");
}

// Home, End and the page keys scroll the list on show as they do from the
// selector, also from a card's button, and the focus comes along into view.
void tst_TaskKeyboard::listKeysTakeTheFocus()
{
    QFETCH(Qt::Key, key);
    QFETCH(int, startRow);
    QFETCH(QString, expected);
    constexpr int kRows = 40;
    fill(TaskStatus::SUCCESS, kRows);
    TaskCardView *list = m_page->successTaskView;
    QVERIFY(tabTo(startRow, 3, list, 400));
    QScrollBar *bar = m_page->verticalScrollBar();
    const int before = bar->value();

    press(m_window.get(), key);
    if (key == Qt::Key_End)
        QCOMPARE(bar->value(), bar->maximum());
    else if (key == Qt::Key_Home)
        QCOMPARE(bar->value(), 0);
    else if (key == Qt::Key_PageDown)
        QCOMPARE(bar->value(), qMin(bar->maximum(), before + bar->pageStep()));
    else
        QCOMPARE(bar->value(), qMax(0, before - bar->pageStep()));
    QWidget *focus = QApplication::focusWidget();
    TaskCardBase *card = cardOf(focus);
    QVERIFY(card);
    QVERIFY(isOnScreen(card));
    QVERIFY(isMarked(focus));
    QCOMPARE(placeOf(focus).control, 3);
    const int row = list->rows.indexOf(list->rows.find(card->task->id));
    if (expected == QLatin1String("last"))
        QCOMPARE(row, kRows - 1);
    else if (expected == QLatin1String("first"))
        QCOMPARE(row, 0);
    // Next to where the focus was: nothing in view between.
    const int offset = list->mapTo(m_page->widget(), QPoint(0, 0)).y();
    const int topRow = list->rowAt(bar->value() - offset);
    if (expected == QLatin1String("top in view"))
        QVERIFY2(row - topRow <= 1 && row >= topRow, qPrintable(QStringLiteral("%1, %2").arg(row).arg(topRow)));
    if (expected == QLatin1String("bottom in view")) {
        const int bottomRow = list->rowAt(bar->value() + m_page->viewport()->height() - 1 - offset);
        QVERIFY2(bottomRow - row <= 1 && row <= bottomRow,
                 qPrintable(QStringLiteral("%1, %2").arg(row).arg(bottomRow)));
    }
}

// Ctrl+Space selects a card as a click on it does; the check box is then the
// card's first stop, and the command bar's buttons follow the last row.
void tst_TaskKeyboard::selectionByKeyboard()
{
    const QList<TaskPtr> tasks = fill(TaskStatus::SUCCESS, 4);
    TaskCardView *list = m_page->successTaskView;
    QVERIFY(tabTo(1, 2, list));
    QWidget *open = QApplication::focusWidget();
    TaskCardBase *card = cardOf(open);

    press(m_window.get(), Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(list->selection().isSelectionMode());
    QVERIFY(card->isChecked());
    QCOMPARE(list->selection().count(), 1);
    QCOMPARE(QApplication::focusWidget(), open);
    QVERIFY(isMarked(open));

    // Back to the check box, which Space unchecks: selection mode ends and
    // the focus goes on to the card's first button.
    press(m_window.get(), Qt::Key_Backtab);
    press(m_window.get(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), card->checkBox);
    QVERIFY(isMarked(card->checkBox));
    press(m_window.get(), Qt::Key_Space);
    QVERIFY(!list->selection().isSelectionMode());
    QCOMPARE(placeOf(QApplication::focusWidget()), (Place{card->task->fileName, 1}));
    QVERIFY(isMarked(QApplication::focusWidget()));

    // Selected again; past the last row the bar's buttons, then the selector.
    press(m_window.get(), Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(list->selection().isSelectionMode());
    const QList<CommandButton *> buttons = list->commandView->bar->commandButtons();
    QCOMPARE(buttons.size(), 4);
    QList<QWidget *> after;
    for (int i = 0; i < 40 && !buttons.contains(QApplication::focusWidget()); ++i)
        press(m_window.get(), Qt::Key_Tab);
    QCOMPARE(placeOf(QApplication::focusWidget()), Place{});
    for (int i = 0; i < 5; ++i) {
        after << QApplication::focusWidget();
        press(m_window.get(), Qt::Key_Tab);
    }
    QCOMPARE(after, (QList<QWidget *>{buttons.at(0), buttons.at(1), buttons.at(2), buttons.at(3),
                                      lumetta::tabStopsAsLaidOut(m_page->pivot).first()}));

    // Select All by Space, Cancel by Enter: the focus goes back to the rows.
    for (int i = 0; i < 3; ++i)
        press(m_window.get(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), buttons.at(2));
    QVERIFY(isMarked(buttons.at(2)));
    press(m_window.get(), Qt::Key_Space);
    QCOMPARE(list->selection().count(), 4);
    press(m_window.get(), Qt::Key_Tab);
    press(m_window.get(), Qt::Key_Return);
    QVERIFY(!list->selection().isSelectionMode());
    QCOMPARE(list->selection().count(), 0);
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(cardOf(focus));
    QCOMPARE(placeOf(focus), (Place{tasks.last()->fileName, 1}));
    QVERIFY(isMarked(focus));

    // Delete from the bar: the question opens on OK, Enter confirms.
    press(m_window.get(), Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(list->selection().count(), 1);
    buttons.at(1)->setFocus(Qt::TabFocusReason);
    QWidget *opened = nullptr;
    QWidget *yes = nullptr;
    bool openedMarked = false;
    taskpage::whenOpen<DeleteTaskDialog>(m_window.get(), [&](DeleteTaskDialog *dialog) {
        opened = QApplication::focusWidget();
        yes = dialog->yesButton;
        openedMarked = isMarked(opened);
        press(m_window.get(), Qt::Key_Return);
    });
    press(m_window.get(), Qt::Key_Return);
    QCOMPARE(list->count(), 3);
    QVERIFY(opened);
    QCOMPARE(opened, yes);
    QVERIFY(openedMarked);
    QVERIFY(!list->selection().isSelectionMode());
    QVERIFY(cardOf(QApplication::focusWidget()));
    QVERIFY(isMarked(QApplication::focusWidget()));
}

void tst_TaskKeyboard::deleteQuestionByKeyboard_data()
{
    QTest::addColumn<QList<Qt::Key>>("keys");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<bool>("fileRemoved");
    QTest::newRow("Escape keeps the task") << QList<Qt::Key>{Qt::Key_Escape} << false << false;
    QTest::newRow("Enter on OK deletes the task") << QList<Qt::Key>{Qt::Key_Return} << true << false;
    QTest::newRow("Space on Remove file, then Enter") << QList<Qt::Key>{Qt::Key_Backtab, Qt::Key_Space, Qt::Key_Return}
                                                      << true << true;
    QTest::newRow("Enter on Cancel keeps the task") << QList<Qt::Key>{Qt::Key_Tab, Qt::Key_Return} << false << false;
}

// The card's Delete question from the keyboard: it opens on OK, marked; Tab
// goes round its check box and buttons only; the keys answer it; the focus
// goes back to the Delete button, or to the row in the deleted one's place.
void tst_TaskKeyboard::deleteQuestionByKeyboard()
{
    QFETCH(QList<Qt::Key>, keys);
    QFETCH(bool, deleted);
    QFETCH(bool, fileRemoved);
    const QList<TaskPtr> tasks = fill(TaskStatus::SUCCESS, 3);
    TaskCardView *list = m_page->successTaskView;
    const QString video = QDir(m_fixture.saveFolder()).filePath(tasks.at(1)->fileName + QStringLiteral(".mp4"));
    taskpage::saveVideo(*tasks.at(1));
    QVERIFY(tabTo(1, 3, list));
    QWidget *deleteButton = QApplication::focusWidget();
    QCOMPARE(deleteButton, static_cast<EndedTaskCardBase *>(cardOf(deleteButton))->deleteButton);

    QWidget *first = nullptr;
    QWidget *yes = nullptr;
    bool firstMarked = false;
    QList<QWidget *> round;
    QList<QWidget *> expected;
    taskpage::whenOpen<DeleteTaskDialog>(m_window.get(), [&](DeleteTaskDialog *dialog) {
        first = QApplication::focusWidget();
        yes = dialog->yesButton;
        firstMarked = isMarked(first);
        expected = {dialog->cancelButton, dialog->deleteFileCheckBox, dialog->yesButton};
        round = focusprobe::widgetsOf(focusprobe::walk(m_window.get(), Qt::Key_Tab, 10, {}));
        // The walk ended one past the start: back on OK.
        press(m_window.get(), Qt::Key_Backtab);
        for (Qt::Key key : keys)
            press(m_window.get(), key);
    });
    press(m_window.get(), Qt::Key_Return);

    QVERIFY(first);
    QCOMPARE(first, yes);
    QVERIFY(firstMarked);
    QCOMPARE(round, expected);
    QCOMPARE(list->count(), deleted ? 2 : 3);
    // The video goes once the store has dropped the row.
    QVERIFY(testsupport::removalsDone());
    QCOMPARE(QFileInfo::exists(video), !fileRemoved);
    QWidget *focus = QApplication::focusWidget();
    QCOMPARE(placeOf(focus), (Place{tasks.at(deleted ? 0 : 1)->fileName, 3}));
    QVERIFY(isMarked(focus));
}

void tst_TaskKeyboard::stopQuestionByKeyboard_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<bool>("stopped");
    QTest::newRow("Escape keeps recording") << Qt::Key_Escape << false;
    QTest::newRow("Enter stops") << Qt::Key_Return << true;
}

// A recording's Stop question from the keyboard, as the Delete question.
void tst_TaskKeyboard::stopQuestionByKeyboard()
{
    QFETCH(Qt::Key, key);
    QFETCH(bool, stopped);
    TaskCardView *list = m_page->downloadingTaskView;
    QList<TaskPtr> tasks;
    for (int i = 0; i < 2; ++i) {
        tasks << m_fixture.makeTask(QStringLiteral("live %1").arg(i), TaskStatus::RUNNING, true);
        list->addTask(tasks.last());
    }
    QVERIFY(tabTo(0, 2, list));
    auto *card = qobject_cast<LiveDownloadingTaskCard *>(cardOf(QApplication::focusWidget()));
    QVERIFY(card);
    QCOMPARE(QApplication::focusWidget(), card->stopButton);

    QWidget *first = nullptr;
    bool firstMarked = false;
    QList<QWidget *> round;
    QList<QWidget *> expected;
    QObject context;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, &context, [&] {
        for (MessageBox *box : m_window->findChildren<MessageBox *>()) {
            if (!box->isVisible() || first)
                continue;
            first = QApplication::focusWidget();
            firstMarked = isMarked(first);
            expected = {box->cancelButton, box->yesButton};
            round = focusprobe::widgetsOf(focusprobe::walk(m_window.get(), Qt::Key_Tab, 10, {}));
            press(m_window.get(), Qt::Key_Backtab);
            press(m_window.get(), key);
        }
    });
    poll.start();
    press(m_window.get(), Qt::Key_Space);
    poll.stop();

    QVERIFY(firstMarked);
    QCOMPARE(round, expected);
    QCOMPARE(list->count(), stopped ? 1 : 2);
    QWidget *focus = QApplication::focusWidget();
    // Stopped, the row below takes the place and the focus, at its Stop.
    QCOMPARE(placeOf(focus), (Place{tasks.at(stopped ? 0 : 1)->fileName, 2}));
    QVERIFY(isMarked(focus));
}

void tst_TaskKeyboard::askedRowLeavesMeanwhile_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("a row stays") << 2;
    QTest::newRow("the list empties") << 1;
}

// A download that ends while its Delete question is open leaves the list:
// the answered question gives the focus to the rows still there, or to the
// selector, not to whatever task its card shows by then.
void tst_TaskKeyboard::askedRowLeavesMeanwhile()
{
    QFETCH(int, rows);
    const QList<TaskPtr> tasks = fill(TaskStatus::RUNNING, rows);
    TaskCardView *list = m_page->downloadingTaskView;
    QVERIFY(tabTo(0, 2, list));
    const TaskPtr asked = list->taskAt(0);
    bool asking = false;
    taskpage::whenOpen<DeleteTaskDialog>(m_window.get(), [&](DeleteTaskDialog *) {
        asking = true;
        // As the page does when the download ends.
        list->removeTask(asked);
        m_page->successTaskView->addTask(asked);
        press(m_window.get(), Qt::Key_Escape);
    });
    press(m_window.get(), Qt::Key_Return);
    QVERIFY(asking);
    QCOMPARE(list->count(), rows - 1);
    QWidget *focus = QApplication::focusWidget();
    if (rows == 1)
        QCOMPARE(focus, m_page->pivot->currentItem());
    else
        QCOMPARE(placeOf(focus), (Place{tasks.first()->fileName, 1}));
    QVERIFY(isMarked(focus));
}

QTEST_MAIN(tst_TaskKeyboard)
#include "tst_task_keyboard.moc"
