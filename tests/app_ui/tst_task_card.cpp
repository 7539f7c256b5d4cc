/*
 * Drives the task cards as a list and a user would: a bare card for what the base does alone, then
 * the four real kinds for running and ended tasks. A typical test makes a task with the shared
 * fixture, lays out files in its save folder, clicks a button or calls removeTask, and reads
 * labels, signals, info bars or the files left. Modal questions are answered by callbacks
 * registered before the click that opens them. Fixture, save folder and the recorded openings are
 * shared by the tests, so a test that depends on them clears what an earlier row may have left.
 */
#include "task_page_fixture.h"
#include "colour_probe.h"

#include "app/common/platform/desktop_launcher.h"
#include "app/common/logger.h"
#include "app/common/signal_bus.h"
#include "app/components/task_cards/delete_task_dialog.h"
#include "app/components/task_cards/downloading_task_card_base.h"
#include "app/components/task_cards/ended_task_card_base.h"
#include "app/components/task_cards/failed_task_card.h"
#include "app/components/task_cards/live_downloading_task_card.h"
#include "app/components/task_cards/success_task_card.h"
#include "app/components/task_cards/task_card_base.h"
#include "app/components/task_cards/task_cover.h"
#include "app/components/task_cards/vod_downloading_task_card.h"
#include "app/service/files/entry_facts.h"
#include "app/service/files/task_file_remover.h"

#include "support/store_lock.h"

#include "toolkit/base/color.h"
#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/check_box.h"
#include "toolkit/components/widgets/icon_widget.h"
#include "toolkit/components/widgets/info_badge.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/components/widgets/progress_bar.h"

#include <QClipboard>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QPalette>
#include <QScopedValueRollback>

#include <optional>

using namespace cadmora;
using taskpage::flushDeletes;
using taskpage::touch;
using colourtest::blend;
using colourtest::describe;
using colourtest::Host;
using colourtest::near;

namespace {

// A card of the base alone: removeTask only records.
class ProbeCard : public TaskCardBase
{
public:
    // The list is borrowed and has to be alive whenever removeTask may run. It need not outlive
    // the card: the tests declare it after the host, so it goes first, and the card is destroyed
    // later without touching it.
    explicit ProbeCard(QList<bool> *calls, QWidget *parent = nullptr)
        : TaskCardBase(parent)
        , m_calls(calls)
    {
        auto *layout = new QHBoxLayout(this);
        layout->addWidget(checkBox);
        layout->addWidget(deleteButton);
        // The click takes the base's own way, question included, and ends in the removeTask below;
        // only the removal itself is replaced by a record.
        connect(deleteButton, &QAbstractButton::clicked, this, &ProbeCard::_onDeleteButtonClicked);
        // The pixel and click positions in the tests count on this size: 120,40 is the middle of
        // the card and 2,40 lies on its left edge at half height.
        setFixedSize(240, 80);
    }

    // One entry for each call, in order, so an empty list shows that no removal was asked for, and
    // {true} that it was asked once with the files.
    void removeTask(bool deleteFile) override { m_calls->append(deleteFile); }

    // Made without a parent and before the constructor's body runs; adding it to the layout there
    // gives it to the card, which then deletes it.
    ToolButton *deleteButton = new ToolButton(lumetta::SorvelIcon::DELETE);

private:
    QList<bool> *m_calls;
};

// A JPEG of the given size, as FFmpeg's covers are.
bool writeJpeg(const QString &path, const QSize &size, const QColor &color)
{
    // QImage::save does not make missing folders, and would just answer false.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image.save(path, "JPG");
}

// Vod and Live cards derive from DownloadingTaskCardBase, Success and Failed ones from
// EndedTaskCardBase. The tests' static casts rest on this split, so a new kind has to be placed on
// one side of it.
enum class Kind { Vod, Live, Success, Failed };

// The card comes without a parent and belongs to the caller. A test that also gives it a host as
// parent must declare the host first: the card is then destroyed before it and leaves its list of
// children. The other way round, the host would delete the card and the pointer would delete it
// again.
std::unique_ptr<TaskCardBase> makeCard(Kind kind, const TaskPtr &task)
{
    switch (kind) {
    case Kind::Vod: return std::make_unique<VODDownloadingTaskCard>(task);
    case Kind::Live: return std::make_unique<LiveDownloadingTaskCard>(task);
    case Kind::Success: return std::make_unique<SuccessTaskCard>(task);
    case Kind::Failed: return std::make_unique<FailedTaskCard>(task);
    }
    return nullptr;
}

// A bar that cannot open something offers its path: the button puts it on
// the clipboard and says so.
void expectCopiedPath(InfoBar *bar, const QString &path)
{
    // A failed check in here returns from this helper only: the test is marked as failed, but the
    // caller goes on with its next line.
    const QList<PushButton *> buttons = bar->findChildren<PushButton *>();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.first()->text(), QStringLiteral("Copy path"));
    // Cleared first, so that a path copied by an earlier row cannot pass for this one.
    QGuiApplication::clipboard()->clear();
    buttons.first()->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), path);
    QCOMPARE(buttons.first()->text(), QStringLiteral("Path copied"));
}

} // namespace

// QTest::addColumn and QFETCH carry values as QVariant, which needs the type known to Qt. The
// macro must stand at global scope, outside the unnamed namespace that holds the enum.
Q_DECLARE_METATYPE(Kind)

class tst_TaskCard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_fixture.stop(); }
    // The theme is one setting for the whole program: without this, the dark row of selectedLook
    // would colour the tests after it.
    void init() { lumetta::setTheme(lumetta::Theme::LIGHT); }
    // Cards, bars and dialogs let go with deleteLater are still there when a test returns; they
    // are cleared here, so that the next test does not meet them.
    void cleanup() { flushDeletes(); }

    void selectionStates_data();
    void selectionStates();
    void selectedLook_data();
    void selectedLook();
    void deleteFlow_data();
    void deleteFlow();
    void cardReleasedWhileAsked_data();
    void cardReleasedWhileAsked();
    void deleteDialogForms_data();
    void deleteDialogForms();

    void vodFigures_data();
    void vodFigures();
    void liveStates_data();
    void liveStates();
    void downloadingRevealsTemporaryFolder_data();
    void downloadingRevealsTemporaryFolder();
    void downloadingRemoval_data();
    void downloadingRemoval();
    void finishLiveRecordingTask_data();
    void finishLiveRecordingTask();

    void finishedPicture_data();
    void finishedPicture();
    void fileIconWithoutIconTheme_data();
    void fileIconWithoutIconTheme();
    void endedFigures_data();
    void endedFigures();
    void toolTips_data();
    void toolTips();
    void revealVideo_data();
    void revealVideo();
    void openLog_data();
    void openLog();
    void failedCardTellsWhy_data();
    void failedCardTellsWhy();
    void storedFailedCardWhileStoreHeld_data();
    void storedFailedCardWhileStoreHeld();
    void endedRemoval_data();
    void endedRemoval();
    void restartAsksOnce_data();
    void restartAsksOnce();
    void recordWithoutNameOrFolder_data();
    void recordWithoutNameOrFolder();

private:
    taskpage::Fixture m_fixture;
};

void tst_TaskCard::initTestCase()
{
    // With the store: a deleted task's files go once its record is dropped.
    QVERIFY(m_fixture.start(true));
}

// ---------------------------------------------------------------- base

void tst_TaskCard::selectionStates_data()
{
    // Each step is a word that the test turns into a click or a call. A word without a branch
    // there does nothing, so a new step needs its branch too.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("selectionMode");
    QTest::addColumn<bool>("checked");
    // Each signal as value:mode-flag at the time it went out.
    QTest::addColumn<QStringList>("emitted");

    QTest::newRow("new card") << QStringList{} << false << false << QStringList{};
    // "1:1" reads as checked with the mode already on: the card enters selection mode before it
    // checks itself, and a listener to checkedChanged can count on that.
    QTest::newRow("click enters and checks") << QStringList{"click"} << true << true << QStringList{"1:1"};
    QTest::newRow("second click unchecks, mode stays") << QStringList{"click", "click"} << true << false
                                                       << QStringList{"1:1", "0:1"};
    QTest::newRow("right button as left") << QStringList{"right"} << true << true << QStringList{"1:1"};
    // The box is checked while the mode is still off, hence "1:0". Entering the mode afterwards
    // changes no value and so sends nothing.
    QTest::newRow("entering keeps the state") << QStringList{"check", "enter"} << true << true
                                              << QStringList{"1:0"};
    QTest::newRow("same value is silent") << QStringList{"click", "check", "enter"} << true << true
                                          << QStringList{"1:1"};
    // Leaving unchecks the card, and the flag is down before the signal goes out: "0:0", not
    // "0:1".
    QTest::newRow("leaving a checked card") << QStringList{"click", "leave"} << false << false
                                            << QStringList{"1:1", "0:0"};
    QTest::newRow("leaving an unchecked card") << QStringList{"enter", "leave"} << false << false << QStringList{};
    // One signal only: a click on the box must not be taken a second time by the card around it,
    // which would uncheck it again.
    QTest::newRow("click on the box") << QStringList{"enter", "box"} << true << true << QStringList{"1:1"};
}

void tst_TaskCard::selectionStates()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, selectionMode);
    QFETCH(bool, checked);
    QFETCH(QStringList, emitted);

    Host host;
    QList<bool> removals;
    auto *card = new ProbeCard(&removals, &host);
    // isVisible() of a child is true only while its window is shown too, so the check box can be
    // judged only on a shown host.
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QStringList seen;
    // The mode is read inside the slot, at the moment of the signal; read after the steps, it
    // would give the final mode for each entry and hide the order the table is about.
    connect(card, &TaskCardBase::checkedChanged, this, [&](bool value) {
        seen << QStringLiteral("%1:%2").arg(int(value)).arg(int(card->isSelectionMode));
    });

    for (const QString &step : std::as_const(steps)) {
        if (step == "click")
            QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(120, 40));
        else if (step == "right")
            QTest::mouseClick(card, Qt::RightButton, {}, QPoint(120, 40));
        else if (step == "check")
            card->setChecked(true);
        else if (step == "enter")
            card->setSelectionMode(true);
        else if (step == "leave")
            card->setSelectionMode(false);
        else if (step == "box")
            QTest::mouseClick(card->checkBox, Qt::LeftButton, {}, card->checkBox->rect().center());
    }
    QCOMPARE(card->isSelectionMode, selectionMode);
    QCOMPARE(card->checkBox->isVisible(), selectionMode);
    QCOMPARE(card->isChecked(), checked);
    QCOMPARE(seen, emitted);
    // The clicks on the card and on its box select; none of them may end in a removal.
    QVERIFY(removals.isEmpty());
}

void tst_TaskCard::selectedLook_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void tst_TaskCard::selectedLook()
{
    QFETCH(bool, dark);
    lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT);
    const QColor page = dark ? QColor(32, 32, 32) : QColor(243, 243, 243);
    // The host is painted in the page's colour, which the expected colours below are worked out
    // from.
    Host host(page);
    QList<bool> removals;
    auto *card = new ProbeCard(&removals, &host);
    card->move(20, 20);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    // Checked but not selecting: still the normal card.
    card->setChecked(true);
    // The last number is how far the colours may lie apart. It is wide here, 30, because the edge
    // must not even come close to the accent; where the outline is expected, 6 is allowed.
    QVERIFY(!near(host.grab().toImage().pixelColor(card->x() + 2, card->y() + 40), lumetta::themeColor(), 30));

    // Both conditions hold from here on, checked and selecting, and only together do they give the
    // selected look.
    card->setSelectionMode(true);
    const QImage image = host.grab().toImage();
    const QColor fill = image.pixelColor(card->x() + 60, card->y() + 70);
    // What is grabbed is the fill already laid over the page, so the constant cannot be compared
    // as it is: it is blended with the page's colour first.
    const QColor expectedFill = blend(page, dark ? kTaskSelectedFillDark : kTaskSelectedFillLight);
    QVERIFY2(near(fill, expectedFill), qPrintable(describe(fill) + " vs " + describe(expectedFill)));
    // The 2 px outline in the accent colour, 2 px inside the edge.
    const QColor edge = image.pixelColor(card->x() + 2, card->y() + 40);
    QVERIFY2(near(edge, lumetta::themeColor(), 6), qPrintable(describe(edge)));
    // The card stands at 20,20: the outline was read at x 22, and the card's own first column, x
    // 20, must still show the page.
    const QColor outside = image.pixelColor(card->x() + 0, card->y() + 40);
    QVERIFY2(near(outside, page, 2), qPrintable(describe(outside)));

    // Unchecked in selection mode: the normal card again.
    card->setChecked(false);
    const QColor normal = host.grab().toImage().pixelColor(card->x() + 2, card->y() + 40);
    QVERIFY2(!near(normal, lumetta::themeColor(), 30), qPrintable(describe(normal)));
}

void tst_TaskCard::deleteFlow_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("removeFile");
    QTest::addColumn<QList<bool>>("calls");
    QTest::newRow("OK, files kept") << true << false << QList<bool>{false};
    QTest::newRow("OK, files removed") << true << true << QList<bool>{true};
    // The box is ticked here as well, so the row shows that Cancel wins over it: no call at all,
    // not a call with false.
    QTest::newRow("Cancel") << false << true << QList<bool>{};
}

void tst_TaskCard::deleteFlow()
{
    QFETCH(bool, ok);
    QFETCH(bool, removeFile);
    QFETCH(QList<bool>, calls);

    Host host;
    QList<bool> removals;
    auto *card = new ProbeCard(&removals, &host);
    card->setSelectionMode(true);
    host.show();

    // Guarded, because the dialog deletes itself after the answer and the test looks at it both
    // before and after that.
    QPointer<DeleteTaskDialog> asked;
    bool startedUnchecked = false;
    QString title, content;
    // Registered before the click, which does not return until the question is answered. The
    // callback only collects: a failed check inside it would return from the callback alone, leave
    // the dialog unanswered and hold the test there. The comparisons therefore come after the
    // click.
    taskpage::whenOpen<DeleteTaskDialog>(&host, [&](DeleteTaskDialog *dialog) {
        asked = dialog;
        startedUnchecked = !dialog->deleteFileCheckBox->isChecked() && dialog->deleteFileCheckBox->isVisible();
        title = dialog->titleLabel->text();
        content = dialog->contentLabel->text();
        // Set before either button is clicked, as the answer takes the box as it stands at that
        // moment.
        dialog->deleteFileCheckBox->setChecked(removeFile);
        (ok ? static_cast<QAbstractButton *>(dialog->yesButton) : dialog->cancelButton)->click();
    });
    card->deleteButton->click();

    QCOMPARE(removals, calls);
    QVERIFY(startedUnchecked);
    QCOMPARE(title, QStringLiteral("Delete task"));
    QCOMPARE(content, QStringLiteral("Are you sure to delete this task?"));
    QVERIFY(asked);
    // The parent is the window and not the card, so the dialog covers the window and does not die
    // with the card. It can still be read here because its deletion waits for the event loop,
    // which the next check lets run.
    QCOMPARE(asked->parentWidget(), &host);
    // Released in every case; the card's own state is left alone.
    QTRY_VERIFY(asked.isNull());
    // The card was put into selection mode before the question; clicking its delete button must
    // neither end that mode nor check the card.
    QVERIFY(card->isSelectionMode);
    QVERIFY(!card->isChecked());
}

void tst_TaskCard::cardReleasedWhileAsked_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("stop");
    QTest::newRow("on-demand, delete question") << Kind::Vod << false;
    QTest::newRow("live, delete question") << Kind::Live << false;
    QTest::newRow("live, stop question") << Kind::Live << true;
    QTest::newRow("finished, delete question") << Kind::Success << false;
}

// The download ends while the question is open and the list lets the card
// go: the answer reaches no card and no service.
void tst_TaskCard::cardReleasedWhileAsked()
{
    QFETCH(Kind, kind);
    QFETCH(bool, stop);

    // The status fits the kind: a finished card gets an ended task, the downloading ones a running
    // task, so that it is not the status that stops a removal.
    const TaskPtr task = m_fixture.makeTask(QStringLiteral("released"),
                                            kind == Kind::Success ? TaskStatus::SUCCESS : TaskStatus::RUNNING,
                                            kind == Kind::Live);
    const QString tmp = QDir(m_fixture.saveFolder()).filePath(task->fileName);
    // The temporary folder's segment and the video beside it are what a removal with files could
    // take; both are looked for again at the end.
    touch(QDir(tmp).filePath("segment_0.part"));
    touch(QDir(m_fixture.saveFolder()).filePath("released.mp4"));

    Host host;
    // Ownership leaves the unique_ptr, since the card is to go by deleteLater; kept there, it
    // would be deleted a second time. The QPointer tells when it is gone.
    QPointer<TaskCardBase> card = makeCard(kind, task).release();
    card->setParent(&host);
    host.show();
    QSignalSpy deleted(card.data(), &TaskCardBase::deleted);

    // As the list does it: the card goes at the next turn of the dialog's loop,
    // and the user answers OK (with "Remove file") once it is gone.
    const auto release = [&](QDialog *dialog) {
        // Asked for inside the dialog's own loop, so that loop carries out the deletion, while the
        // click that opened the question has not yet returned. This is the case the test is for:
        // the code after the question wakes up without its card.
        card->deleteLater();
        // A child of the dialog, so the timer cannot outlive the dialog it answers.
        auto *poll = new QTimer(dialog);
        connect(poll, &QTimer::timeout, dialog, [&, dialog, poll] {
            if (card)
                return;
            // Stopped before the answer, so that a further tick cannot click again while the
            // dialog is closing.
            poll->stop();
            if (auto *question = qobject_cast<DeleteTaskDialog *>(dialog)) {
                // The answer that would do most: with the box ticked, a removal that still went
                // through would show in the files.
                question->deleteFileCheckBox->setChecked(true);
                question->yesButton->click();
            } else {
                static_cast<MessageBox *>(dialog)->yesButton->click();
            }
        });
        poll->start(5);
    };
    // A null pointer alone could mean that the dialog never opened or that it opened and went. The
    // flag keeps the two apart.
    QPointer<QDialog> asked;
    bool opened = false;
    if (stop) {
        taskpage::whenOpen<MessageBox>(&host, [&](MessageBox *box) { opened = true; asked = box; release(box); });
        QMetaObject::invokeMethod(static_cast<LiveDownloadingTaskCard *>(card.data())->stopButton, "click");
    } else {
        taskpage::whenOpen<DeleteTaskDialog>(&host, [&](DeleteTaskDialog *d) { opened = true; asked = d; release(d); });
        // Each of the two bases has a deleteButton of its own, so the cast has to find the right
        // base first; what is not a downloading card is an ended one here.
        QAbstractButton *button = nullptr;
        if (auto *c = qobject_cast<DownloadingTaskCardBase *>(card.data()))
            button = c->deleteButton;
        else
            button = static_cast<EndedTaskCardBase *>(card.data())->deleteButton;
        // Called directly, as sender and button live in one thread: it returns after the question
        // has been answered, and by then the button is gone together with its card. The pointer
        // must not be used after this line.
        QMetaObject::invokeMethod(button, "click");
    }

    QVERIFY(opened);
    QTRY_VERIFY_WITH_TIMEOUT(asked.isNull(), 10000);
    QVERIFY(card.isNull());
    // The spy outlives the card and can still be read. A deleted signal here would have told the
    // list of a removal that nobody carried out.
    QCOMPARE(deleted.count(), 0);
    // No service ran: the files the answer named are all still there.
    QVERIFY(QFileInfo::exists(QDir(tmp).filePath("segment_0.part")));
    QVERIFY(QFileInfo::exists(QDir(m_fixture.saveFolder()).filePath("released.mp4")));
}

void tst_TaskCard::deleteDialogForms_data()
{
    QTest::addColumn<bool>("showCheckBox");
    QTest::addColumn<bool>("deleteOnClose");
    QTest::newRow("defaults") << true << true;
    QTest::newRow("no check box") << false << true;
    QTest::newRow("kept after closing") << true << false;
}

void tst_TaskCard::deleteDialogForms()
{
    QFETCH(bool, showCheckBox);
    QFETCH(bool, deleteOnClose);
    Host host;
    host.show();
    QPointer<DeleteTaskDialog> dialog = new DeleteTaskDialog(&host, showCheckBox, deleteOnClose);
    QCOMPARE(dialog->deleteFileCheckBox->text(), QStringLiteral("Remove file"));
    // The dialog by itself starts with the box ticked. The card's question shows it unticked,
    // which deleteFlow checks, so unticking belongs to the card and not to the dialog.
    QVERIFY(dialog->deleteFileCheckBox->isChecked());
    QCOMPARE(dialog->testAttribute(Qt::WA_DeleteOnClose), deleteOnClose);
    QVERIFY(dialog->widget->minimumWidth() >= kDeleteDialogMinWidth);

    // Visibility and real width exist only while the dialog is open, so they are read from inside
    // the loop that exec() runs.
    QTimer::singleShot(0, dialog, [&] {
        QCOMPARE(dialog->deleteFileCheckBox->isVisible(), showCheckBox);
        QVERIFY(dialog->widget->width() >= kDeleteDialogMinWidth);
        dialog->yesButton->click();
    });
    // True stands for the OK answer. With deleteOnClose the dialog may be used no further than
    // this, except through the guarded pointer.
    QVERIFY(dialog->exec());
    flushDeletes();
    QCOMPARE(dialog.isNull(), deleteOnClose);
    // Only the row that keeps the dialog gets here: its box can still be read after closing, and
    // the caller has to delete it.
    if (dialog) {
        QVERIFY(dialog->deleteFileCheckBox->isChecked());
        delete dialog;
    }
}

// ---------------------------------------------------------------- downloading cards

void tst_TaskCard::vodFigures_data()
{
    QTest::addColumn<VODDownloadProgressInfo>("info");
    QTest::addColumn<QStringList>("labels"); // speed, remaining time, size
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");

    // The first two numbers are chunks done and chunks in all: 12 of 40 gives the bar the value 12
    // and the maximum 40. The two sizes end up joined in one label, "3.50MB/10.00MB", and the
    // other texts are shown as they come.
    VODDownloadProgressInfo record{12, 40, "1.20MB/s", "00:00:05", "3.50MB", "10.00MB"};
    QTest::newRow("record") << record << QStringList{"1.20MB/s", "00:00:05", "3.50MB/10.00MB"} << 40 << 12;
    // Before the chunks are counted the total is 0, and the bar takes it as its maximum unchanged;
    // no division by the total may be made on the way.
    VODDownloadProgressInfo none{0, 0, "0Bps", "--:--:--", "0.00KB", "0.00KB"};
    QTest::newRow("no chunks yet") << none << QStringList{"0Bps", "--:--:--", "0.00KB/0.00KB"} << 0 << 0;
}

void tst_TaskCard::vodFigures()
{
    QFETCH(VODDownloadProgressInfo, info);
    QFETCH(QStringList, labels);
    QFETCH(int, maximum);
    QFETCH(int, value);

    VODDownloadingTaskCard card(m_fixture.makeTask(QStringLiteral("clip")));
    QCOMPARE(card.fileNameLabel->text(), QStringLiteral("clip"));
    QCOMPARE(card.fileNameLabel->font().pixelSize(), kTaskFileNameFontSize);
    QCOMPARE(card.fileNameLabel->font().weight(), QFont::Bold);
    QVERIFY(card.fileNameLabel->wordWrap());
    // These texts stand until the first record comes. They are the card's own, and differ from
    // what an empty record would bring, such as "0Bps" for the speed.
    QCOMPARE((QStringList{card.speedLabel->text(), card.remainTimeLabel->text(), card.sizeLabel->text()}),
             (QStringList{"0MB/s", "00:00:00", "0MB/0MB"}));
    QCOMPARE(card.progressBar->value(), 0);

    // One call replaces every figure and the bar's range together, so no label keeps a value from
    // before.
    card.setInfo(info);
    QCOMPARE((QStringList{card.speedLabel->text(), card.remainTimeLabel->text(), card.sizeLabel->text()}), labels);
    QCOMPARE(card.progressBar->minimum(), 0);
    QCOMPARE(card.progressBar->maximum(), maximum);
    QCOMPARE(card.progressBar->value(), value);
}

void tst_TaskCard::liveStates_data()
{
    QTest::addColumn<QList<LiveDownloadProgressInfo>>("records");
    QTest::addColumn<QString>("status");
    QTest::addColumn<lumetta::InfoLevel>("level");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<int>("value");

    // A waiting record shows in three places at once: the word, the warning level of the dot and
    // the paused bar. The bar still moves to the record's 30.
    const LiveDownloadProgressInfo waiting{"Waiting", "-", 30, "01m05s", "10m00s"};
    const LiveDownloadProgressInfo recording{"Recording", "1.50MB/s", 42, "01m06s", "10m00s"};
    // Without a record the card already passes for recording, with zero times and an unpaused bar.
    QTest::newRow("before any record") << QList<LiveDownloadProgressInfo>{} << "Recording"
                                       << lumetta::InfoLevel::SUCCESS << false << "00m00s/00m00s" << "0MB/s" << 0;
    QTest::newRow("waiting") << QList<LiveDownloadProgressInfo>{waiting} << "Waiting" << lumetta::InfoLevel::WARNING
                             << true << "01m05s/10m00s" << "-" << 30;
    // Waiting comes first here on purpose of the check: the second record has to take back the
    // warning level and the pause, not merely set its own texts.
    QTest::newRow("recording again") << QList<LiveDownloadProgressInfo>{waiting, recording} << "Recording"
                                     << lumetta::InfoLevel::SUCCESS << false << "01m06s/10m00s" << "1.50MB/s" << 42;
}

void tst_TaskCard::liveStates()
{
    QFETCH(QList<LiveDownloadProgressInfo>, records);
    QFETCH(QString, status);
    QFETCH(lumetta::InfoLevel, level);
    QFETCH(bool, paused);
    QFETCH(QString, time);
    QFETCH(QString, speed);
    QFETCH(int, value);

    LiveDownloadingTaskCard card(m_fixture.makeTask(QStringLiteral("show"), TaskStatus::RUNNING, true));
    QCOMPARE(card.statusIcon->size(), kTaskStatusDotSize);
    for (const LiveDownloadProgressInfo &record : std::as_const(records))
        card.setInfo(record);
    QCOMPARE(card.statusLabel->text(), status);
    QCOMPARE(card.statusIcon->level(), level);
    QCOMPARE(card.progressBar->isPaused(), paused);
    QCOMPARE(card.timeLabel->text(), time);
    QCOMPARE(card.speedLabel->text(), speed);
    // A live record brings no total, only a share: 42 is shown as 42 of a fixed 100, unlike the
    // on-demand card, whose maximum comes with each record.
    QCOMPARE(card.progressBar->maximum(), 100);
    QCOMPARE(card.progressBar->value(), value);
}

void tst_TaskCard::downloadingRevealsTemporaryFolder_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<bool>("opener");
    // What the desktop answers without a file manager: nothing started, or the opener's status.
    QTest::addColumn<int>("failure");
    const int notStarted = OpenFailure::kNotStarted;
    QTest::newRow("on-demand") << Kind::Vod << true << true << notStarted;
    QTest::newRow("live") << Kind::Live << true << true << notStarted;
    // The opener works in this row, so the bar it expects is about the missing folder and not
    // about the desktop.
    QTest::newRow("no folder yet") << Kind::Vod << false << true << notStarted;
    QTest::newRow("no file manager") << Kind::Live << true << false << notStarted;
    QTest::newRow("no program set for the folder") << Kind::Vod << true << false << OpenFailure::kNoProgramSet;
}

void tst_TaskCard::downloadingRevealsTemporaryFolder()
{
    QFETCH(Kind, kind);
    QFETCH(bool, folderExists);
    QFETCH(bool, opener);
    QFETCH(int, failure);
    // Both answers are shared by the tests. The rollbacks put them back also when a failed check
    // returns early.
    QScopedValueRollback<bool> fails(taskpage::revealFails(), !opener);
    QScopedValueRollback<OpenFailure> answer(taskpage::revealFailure(), OpenFailure{failure});
    const TaskPtr task = m_fixture.makeTask(QStringLiteral("reveal me"), TaskStatus::RUNNING, kind == Kind::Live);
    const QString folder = QDir(m_fixture.saveFolder()).filePath(task->fileName);
    // The rows use one task name and so one folder; without this, the row that wants no folder
    // would find the one an earlier row made.
    QDir(folder).removeRecursively();
    // A video of the task's name beside the folder: the running card must open the folder all the
    // same and not point at this file.
    touch(QDir(m_fixture.saveFolder()).filePath("reveal me.mp4"));
    if (folderExists)
        touch(QDir(folder).filePath("segment_0.part"));
    taskpage::revealedPaths().clear();

    auto card = makeCard(kind, task);
    static_cast<DownloadingTaskCardBase *>(card.get())->openFolderButton->click();
    // Revealed only if the folder is there and the opener works; in the other rows the list has to
    // stay empty.
    QCOMPARE(taskpage::revealedPaths(), folderExists && opener ? QStringList{QFileInfo(folder).absoluteFilePath()}
                                                               : QStringList{});
    if (!opener) {
        // Named, so that the user can open it by hand.
        QTRY_COMPARE(card->findChildren<InfoBar *>().size(), 1);
        // The card has no parent here and is its own window, so the bar is found among its
        // children; under a host it would be the host's.
        InfoBar *bar = card->findChildren<InfoBar *>().first();
        QCOMPARE(bar->title, QStringLiteral("Open failed"));
        // The status picks the words: nothing started means that no program was found, while the
        // opener's own status means that the desktop ran it and had no program set for the folder.
        QCOMPARE(bar->content,
                 (failure == OpenFailure::kNotStarted
                      ? QStringLiteral("No program to open it was found: %1")
                      : QStringLiteral("The desktop could not open it (no program is set for it): %1"))
                     .arg(QDir::toNativeSeparators(folder)));
        // A duration of -1 keeps the bar up until it is closed, which leaves time to use its copy
        // button.
        QCOMPARE(bar->duration, -1);
        expectCopiedPath(bar, QDir::toNativeSeparators(folder));
        return;
    }
    // A folder not there is said, not passed over in silence.
    const QList<InfoBar *> bars = card->findChildren<InfoBar *>();
    QCOMPARE(bars.size(), folderExists ? 0 : 1);
    if (!folderExists)
        QCOMPARE(bars.first()->content,
                 QStringLiteral("The folder does not exist: %1").arg(QDir::toNativeSeparators(folder)));
}

void tst_TaskCard::downloadingRemoval_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("deleteFile");
    QTest::addColumn<int>("deletedSignals");
    QTest::addColumn<bool>("folderKept");

    QTest::newRow("on-demand, files kept") << Kind::Vod << TaskStatus::RUNNING << false << 1 << true;
    QTest::newRow("on-demand, files removed") << Kind::Vod << TaskStatus::RUNNING << true << 1 << false;
    // The run ended while the card was still shown as downloading: the on-demand card then deletes
    // nothing and does not signal, although removal of the files was asked for.
    QTest::newRow("on-demand, ended meanwhile") << Kind::Vod << TaskStatus::SUCCESS << true << 0 << true;
    QTest::newRow("live, files removed") << Kind::Live << TaskStatus::RUNNING << true << 1 << false;
    // The live card tells the list even then, in contrast to the on-demand row above; the folder
    // stays because no removal of files was asked for.
    QTest::newRow("live, ended meanwhile") << Kind::Live << TaskStatus::FAILED << false << 1 << true;
}

void tst_TaskCard::downloadingRemoval()
{
    QFETCH(Kind, kind);
    QFETCH(int, status);
    QFETCH(bool, deleteFile);
    QFETCH(int, deletedSignals);
    QFETCH(bool, folderKept);

    const TaskPtr task = m_fixture.makeTask(QStringLiteral("dropped"), status, kind == Kind::Live);
    const QString folder = QDir(m_fixture.saveFolder()).filePath(task->fileName);
    touch(QDir(folder).filePath("segment_0.part"));
    task->ownsTmpFolder = true; // the folder is its run's own
    // Taken after the segment was written, since the mark is read from the folder on disk, which
    // must exist by then.
    task->tmpFolderMark = folderMark(folder);
    auto card = makeCard(kind, task);
    // The live card tells the list first; the on-demand one after the
    // service, which has the folder's removal under way by then.
    QList<bool> removalAtSignal;
    connect(card.get(), &TaskCardBase::deleted, this, [&](const TaskPtr &t) {
        QCOMPARE(t, task);
        removalAtSignal << z3i8zeService()->fileRemover()->isPending(task->saveFolder, task->fileName);
    });

    card->removeTask(deleteFile);
    QCOMPARE(removalAtSignal.size(), deletedSignals);
    // The removal is only under way when removeTask returns, so the folder is looked at after it
    // has been waited for.
    QVERIFY(testsupport::removalsDone());
    QCOMPARE(QFileInfo::exists(folder), folderKept);
    // With files to remove, the on-demand card records {true}, the live one {false}. The row
    // without a signal leaves the list empty, and first() must not be called on it.
    if (deletedSignals && deleteFile)
        QCOMPARE(removalAtSignal.first(), kind != Kind::Live);
}

void tst_TaskCard::finishLiveRecordingTask_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void tst_TaskCard::finishLiveRecordingTask()
{
    QFETCH(bool, ok);
    Host host;
    auto *card = new LiveDownloadingTaskCard(m_fixture.makeTask(QStringLiteral("stop"), TaskStatus::RUNNING, true),
                                             &host);
    host.show();
    QSignalSpy deleted(card, &TaskCardBase::deleted);
    QString title, content;
    // Set up before the click for the same reason as in deleteFlow: the click returns only once
    // the box has been answered.
    taskpage::whenOpen<MessageBox>(&host, [&](MessageBox *box) {
        title = box->titleLabel->text();
        content = box->contentLabel->text();
        (ok ? static_cast<QAbstractButton *>(box->yesButton) : box->cancelButton)->click();
    });
    card->stopButton->click();
    QCOMPARE(title, QStringLiteral("Stop recording"));
    QCOMPARE(content, QStringLiteral("Are you sure to stop recording the live stream?"));
    // Stopping tells the list through the same signal as a deletion, once; after Cancel the card
    // stays in the list and has to keep quiet.
    QCOMPARE(deleted.count(), ok ? 1 : 0);
    // The box releases itself.
    flushDeletes();
    QTRY_VERIFY(host.findChildren<MessageBox *>().isEmpty());
}

// ---------------------------------------------------------------- finished and failed cards

void tst_TaskCard::finishedPicture_data()
{
    QTest::addColumn<QString>("cover"); // "none", "jpeg", "broken"
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<QSize>("size");
    QTest::newRow("no cover file") << "none" << true << kTaskCoverSize;
    QTest::newRow("cover file") << "jpeg" << false << kTaskCoverSize;
    // A cover that exists but cannot be read is not replaced by the default one: the label keeps
    // an empty picture and shrinks to 0 by 0.
    QTest::newRow("unreadable cover") << "broken" << false << QSize(0, 0);
}

void tst_TaskCard::finishedPicture()
{
    QFETCH(QString, cover);
    QFETCH(bool, isDefault);
    QFETCH(QSize, size);

    const TaskPtr task = m_fixture.makeTask(QStringLiteral("pictured ") + cover, TaskStatus::SUCCESS);
    // A cover left by an earlier run would turn the row without one into another case.
    QFile::remove(task->coverPath());
    if (cover == "jpeg")
        QVERIFY(writeJpeg(task->coverPath(), QSize(1920, 1080), Qt::red));
    else if (cover == "broken")
        touch(task->coverPath(), "not a picture");

    SuccessTaskCard card(task);
    // Equal keys mean the very same shared image, not just one with the same pixels; the
    // comparison is then matched against the row's flag, so both outcomes are checked by one line.
    QCOMPARE(card.imageLabel->image.cacheKey() == defaultTaskCover().cacheKey(), isDefault);
    QCOMPARE(card.imageLabel->size(), size);
    QCOMPARE(card.imageLabel->topLeftRadius(), kTaskCoverRadius);
    QCOMPARE(card.imageLabel->bottomRightRadius(), kTaskCoverRadius);
    if (cover == "jpeg") {
        // Read reduced to the pixels the card shows, not the whole frame.
        QCOMPARE(card.imageLabel->image.size(), kTaskCoverSize * qApp->devicePixelRatio());
        // JPEG does not keep colours exactly, so pure red is allowed to come back up to 8 off.
        QVERIFY(near(card.imageLabel->image.pixelColor(10, 10), Qt::red, 8));
    }
}

void tst_TaskCard::fileIconWithoutIconTheme_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("videoExists");
    QTest::newRow("downloading") << Kind::Vod << false;
    QTest::newRow("live") << Kind::Live << false;
    QTest::newRow("failed, no video") << Kind::Failed << false;
    QTest::newRow("failed, with video") << Kind::Failed << true;
}

// A desktop whose icon theme has no icon for the video's type still shows a
// file icon, not an empty place beside the name.
void tst_TaskCard::fileIconWithoutIconTheme()
{
    QFETCH(Kind, kind);
    QFETCH(bool, videoExists);
    // The theme names belong to the whole program; the guard below gives them back even if a check
    // returns early.
    const QString theme = QIcon::themeName();
    const QString fallback = QIcon::fallbackThemeName();
    QIcon::setThemeName(QStringLiteral("no-such-icon-theme"));
    // The fallback theme has to go too, or it would supply the icon that the main theme lacks and
    // the card's own way out would not be tried.
    QIcon::setFallbackThemeName(QStringLiteral("no-such-icon-theme"));
    const auto restore = qScopeGuard([&] {
        QIcon::setThemeName(theme);
        QIcon::setFallbackThemeName(fallback);
    });

    // The task is a failed one for each kind; what differs between the rows is the card class and
    // whether a video lies on disk.
    const TaskPtr task = m_fixture.makeTask(QStringLiteral("iconless"), TaskStatus::FAILED, kind == Kind::Live);
    QFile::remove(task->videoPath());
    if (videoExists)
        touch(task->videoPath(), "video");

    const std::unique_ptr<TaskCardBase> card = makeCard(kind, task);
    const auto *label = card->findChild<ImageLabel *>();
    QVERIFY(label);
    // Checked apart from the size, since a label can have the right size and still hold no
    // picture.
    QVERIFY(!label->image.isNull());
    QCOMPARE(label->size(), kTaskFileIconSize);
}

void tst_TaskCard::endedFigures_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("live");
    QTest::addColumn<bool>("sized");
    // Of the four rows only this one shows a size: both a live recording and a failed run hide it.
    QTest::newRow("finished") << Kind::Success << false << true;
    QTest::newRow("finished, live") << Kind::Success << true << false;
    // A failed run has no video: what the downloader last told is of no file.
    QTest::newRow("failed") << Kind::Failed << false << false;
    QTest::newRow("failed, live") << Kind::Failed << true << false;
}

void tst_TaskCard::endedFigures()
{
    QFETCH(Kind, kind);
    QFETCH(bool, live);
    QFETCH(bool, sized);
    // Ended with success even for the failed cards, and given a size below, so what hides the size
    // is the card's kind or the live flag and not a lack of text.
    const TaskPtr task = m_fixture.makeTask(QStringLiteral("figures"), TaskStatus::SUCCESS, live);
    task->createTime = QDateTime(QDate(2025, 3, 5), QTime(7, 8, 9));
    task->size = QStringLiteral("12.34MB");
    Host host;
    auto card = makeCard(kind, task);
    auto *ended = static_cast<EndedTaskCardBase *>(card.get());
    card->setParent(&host);
    // The checks of isVisible() need a shown window: on a hidden one, each label would count as
    // hidden and the rows without a size would pass for nothing.
    host.show();

    QCOMPARE(ended->createTimeLabel->text(), QStringLiteral("2025-03-05 07:08:09"));
    // The text is there in each row, also where the label is hidden; hiding, not clearing, keeps
    // the figure from the user.
    QCOMPARE(ended->sizeLabel->text(), QStringLiteral("12.34MB"));
    QCOMPARE(ended->sizeLabel->isVisible(), sized);
    QCOMPARE(ended->sizeIcon->isVisible(), sized);
    QVERIFY(ended->createTimeIcon->isVisible());
    QCOMPARE(ended->fileNameLabel->font().weight(), QFont::Bold);
    // A card given another task on reuse keeps to the same rule.
    card->setTask(m_fixture.makeTask(QStringLiteral("again"), TaskStatus::SUCCESS, live));
    QCOMPARE(ended->sizeLabel->isVisible(), sized);
}

void tst_TaskCard::toolTips_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("tips"); // the row's buttons from left to right
    QTest::newRow("on-demand") << Kind::Vod << QStringList{"Show in folder", "Remove task"};
    QTest::newRow("live") << Kind::Live << QStringList{"Show in folder", "Stop recording", "Remove task"};
    QTest::newRow("finished") << Kind::Success << QStringList{"Restart", "Show in folder", "Remove task"};
    QTest::newRow("failed") << Kind::Failed << QStringList{"Restart", "View log", "Remove task"};
}

void tst_TaskCard::toolTips()
{
    QFETCH(Kind, kind);
    QFETCH(QStringList, tips);
    auto card = makeCard(kind, m_fixture.makeTask(QStringLiteral("tips"), TaskStatus::SUCCESS, kind == Kind::Live));
    QList<ToolButton *> buttons;
    QLayout *row = card->layout();
    // Walks the layout in its own order, which is left to right here. An item that holds no
    // widget, such as a stretch, gives null, and the cast passes over it as it does over labels.
    for (int i = 0; i < row->count(); ++i) {
        if (auto *button = qobject_cast<ToolButton *>(row->itemAt(i)->widget()))
            buttons << button;
    }
    QStringList seen;
    for (ToolButton *button : std::as_const(buttons)) {
        seen << button->toolTip();
        // A button without words keeps Qt's default of -1; one with words must have the duration
        // set as well.
        QCOMPARE(button->toolTipDuration(), button->toolTip().isEmpty() ? -1 : kTaskToolTipDuration);
    }
    QCOMPARE(seen, tips);
}

void tst_TaskCard::revealVideo_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<bool>("opener");
    QTest::addColumn<QString>("revealed"); // empty: the error bar
    QTest::addColumn<QString>("content");
    QTest::newRow("mp4") << QStringList{"v.mp4"} << true << "v.mp4" << "";
    // Its video is the one its merge flags name (an .mp4 here): a .ts of its
    // name is another's.
    QTest::newRow("ts only") << QStringList{"v.ts"} << true << "" << "Video file have been deleted";
    QTest::newRow("both: the one its flags name") << QStringList{"v.ts", "v.mp4"} << true << "v.mp4" << "";
    QTest::newRow("neither") << QStringList{} << true << "" << "Video file have been deleted";
    // The @ stands for the save folder with its separator, known only at run time: "@v.mp4"
    // becomes the folder's path followed by v.mp4.
    QTest::newRow("no file manager") << QStringList{"v.mp4"} << false << ""
                                     << "No program to open it was found: @v.mp4";
    QTest::newRow("no program set for the folder")
        << QStringList{"v.mp4"} << false << "" << "The desktop could not open it (no program is set for it): @v.mp4";
}

void tst_TaskCard::revealVideo()
{
    QFETCH(QStringList, present);
    QFETCH(bool, opener);
    QFETCH(QString, revealed);
    QFETCH(QString, content);
    const QDir save(m_fixture.saveFolder());
    // Both names are removed first, because the rows share the folder and each one lists only what
    // is to be there.
    for (const char *name : {"v.mp4", "v.ts"})
        QFile::remove(save.filePath(QString::fromLatin1(name)));
    for (const QString &name : std::as_const(present))
        touch(save.filePath(name));
    taskpage::revealedPaths().clear();
    QScopedValueRollback<bool> fails(taskpage::revealFails(), !opener);
    // The desktop's answer is derived from the expected words, so the table needs no column for
    // it: words that begin with "The desktop" ask for the opener's status, all others for a
    // program that did not start.
    QScopedValueRollback<OpenFailure> answer(
        taskpage::revealFailure(),
        OpenFailure{content.startsWith("The desktop") ? OpenFailure::kNoProgramSet : OpenFailure::kNotStarted});

    Host host;
    auto *card = new SuccessTaskCard(m_fixture.makeTask(QStringLiteral("v"), TaskStatus::SUCCESS), &host);
    host.show();
    card->openFolderButton->click();

    if (revealed.isEmpty()) {
        QVERIFY(taskpage::revealedPaths().isEmpty());
        QTRY_COMPARE(host.findChildren<InfoBar *>().size(), 1);
        const QList<InfoBar *> bars = host.findChildren<InfoBar *>();
        QCOMPARE(bars.first()->title, QStringLiteral("Open failed"));
        // A text without @ passes through the replacement unchanged, so one line serves the
        // deleted video as well as the path messages.
        QCOMPARE(bars.first()->content,
                 QString(content).replace('@', QDir::toNativeSeparators(save.absolutePath()) + QDir::separator()));
        // At the foot, clear of the page's header, where the page's view keeps clear of it.
        QCOMPARE(int(bars.first()->position), int(lumetta::InfoBarPosition::BOTTOM));
        QPointer<InfoBar> bar = bars.first();
        if (!opener) {
            // The video is there to be opened by hand: the bar waits to be closed.
            QCOMPARE(bar->duration, -1);
            expectCopiedPath(bar, QDir::toNativeSeparators(save.absoluteFilePath(QStringLiteral("v.mp4"))));
            bar->close();
        } else {
            QCOMPARE(bar->duration, kOpenFailedDuration);
        }
        // In one case the bar was closed just above, in the other it has to go by itself. The 10
        // seconds must therefore stay longer than kOpenFailedDuration and the time the bar takes
        // to leave.
        QTRY_VERIFY_WITH_TIMEOUT(bar.isNull(), 10000);
    } else {
        QVERIFY(host.findChildren<InfoBar *>().isEmpty());
        QCOMPARE(taskpage::revealedPaths(), QStringList{save.absoluteFilePath(revealed)});
    }
}

void tst_TaskCard::openLog_data()
{
    QTest::addColumn<bool>("logExists");
    QTest::addColumn<bool>("opener");
    QTest::addColumn<QString>("content"); // empty: the log opens
    QTest::newRow("log deleted") << false << true << "The file no longer exists: @";
    QTest::newRow("opener missing") << true << false << "No program to open it was found: @";
    // The desktop's opener runs and ends with 3: told once it has ended.
    QTest::newRow("no program set") << true << false << "The desktop could not open it (no program is set for it): @";
    QTest::newRow("fine") << true << true << "";
}

void tst_TaskCard::openLog()
{
    QFETCH(bool, logExists);
    QFETCH(bool, opener);
    QFETCH(QString, content);
    const TaskPtr task = m_fixture.makeTask(QStringLiteral("logged"), TaskStatus::FAILED);
    QFile::remove(task->logFile);
    if (logExists)
        touch(task->logFile, "ERROR: Could not load the stream\n");
    // Addresses caught by an earlier test would otherwise count as opened by this one.
    m_fixture.catcher->urls.clear();

    Host host;
    auto *card = new FailedTaskCard(task, &host);
    host.show();
    const bool openerRuns = content.startsWith("The desktop");
    {
        // The three live to the end of this block and go in reverse order, the launcher before the
        // opener it was made for. The first is set in both rows with opener false, the other two
        // only where the opener is to run and fail.
        std::optional<testsupport::NoOpener> none;
        std::optional<testsupport::StandInOpener> standIn;
        std::optional<DesktopLauncher> launcher;
        if (!opener)
            none.emplace(m_fixture.catcher.get());
        if (openerRuns) {
            standIn.emplace(OpenFailure::kNoProgramSet);
            launcher.emplace();
        }
        card->logButton->click();
        // The bar comes only after the opener has ended, so it is waited for in here: leaving the
        // block earlier would take the opener away before its answer.
        if (openerRuns) {
            QTRY_COMPARE(host.findChildren<InfoBar *>().size(), 1);
            // The opener was really run, once, with the log's address; the message alone would not
            // show that.
            QCOMPARE(standIn->opened(), QStringList{QUrl::fromLocalFile(task->logFile).toString()});
        }
    }

    const QList<InfoBar *> bars = host.findChildren<InfoBar *>();
    if (content.isEmpty()) {
        QVERIFY(bars.isEmpty());
        QCOMPARE(m_fixture.openedFiles(), QStringList{task->logFile});
        return;
    }
    QVERIFY(m_fixture.openedFiles().isEmpty());
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars.first()->title, QStringLiteral("Cannot open the log"));
    QCOMPARE(bars.first()->content, QString(content).replace('@', QDir::toNativeSeparators(task->logFile)));
    // A log that is gone leaves nothing to open by hand, so this bar closes by itself and no copy
    // button is looked for.
    if (opener) {
        QCOMPARE(bars.first()->duration, kOpenFailedDuration);
        return;
    }
    QCOMPARE(bars.first()->duration, -1);
    expectCopiedPath(bars.first(), QDir::toNativeSeparators(task->logFile));
}

void tst_TaskCard::failedCardTellsWhy_data()
{
    QTest::addColumn<QStringList>("entries"); // level, message, level, message... of the task's log
    QTest::addColumn<QString>("told");        // the tooltip of the name and the picture
    const QString why = QStringLiteral("\"why\"download failed: the downloader ended with status 1: HTTP Error 404");
    // The downloader's own line begins with "ERROR:" too but was logged as INFO; the card tells
    // the entry with the whole reason, not the first line that looks like an error.
    QTest::newRow("its log ends with why") << QStringList{"INFO", "ERROR: HTTP Error 404", "ERROR", why} << why;
    // The reason is not the last line here, so looking at the end of the log alone would miss it.
    QTest::newRow("output after it") << QStringList{"ERROR", why, "INFO", "INFO : Done"} << why;
    QTest::newRow("a log that never said") << QStringList{"INFO", "ERROR: HTTP Error 404"} << "";
    // A tooltip keeps to one line: a long reason comes in lines of its own.
    const QString longer = QStringLiteral("\"why\"download failed: the downloader ended with status 1: The SSL "
                                          "connection could not be established, see inner exception.");
    // The first line ends after 89 characters, at a space; with "established," it would have come
    // to 102. The break replaces the space, so no word is cut and none is lost.
    QTest::newRow("a long reason") << QStringList{"ERROR", longer}
                                   << QStringLiteral("\"why\"download failed: the downloader ended with status 1: "
                                                     "The SSL connection could not be\nestablished, see inner "
                                                     "exception.");
}

// The words the tray had for the failure, where the card is: on its name.
void tst_TaskCard::failedCardTellsWhy()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, told);
    const TaskPtr task = m_fixture.makeTask(QStringLiteral("why"), TaskStatus::FAILED);
    {
        // The row's tag is part of the log's name, so each row writes to a log of its own and
        // cannot find the reason of another.
        const std::shared_ptr<Logger> log = Logger::get(QStringLiteral("Tasks/why_") + QTest::currentDataTag(), false);
        task->logFile = log->logFile();
        // Takes the list in pairs, level and then message; a level left without a message at the
        // end is not written.
        for (int i = 0; i + 1 < entries.size(); i += 2)
            entries.at(i) == "ERROR" ? log->error(entries.at(i + 1)) : log->info(entries.at(i + 1));
    }

    Host host;
    auto *card = new FailedTaskCard(task, &host);
    host.show();
    // Read when the pointer comes, not for every card of a list.
    QCOMPARE(card->fileNameLabel->toolTip(), QString());
    // Made once and sent twice. sendEvent returns after the card has handled it, so the tooltips
    // can be read straight away.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(card->mapToGlobal(QPoint(5, 5))));
    QCoreApplication::sendEvent(card, &enter);
    QCOMPARE(card->fileNameLabel->toolTip(), told);
    QCOMPARE(card->imageLabel->toolTip(), told);
    QCOMPARE(card->fileNameLabel->toolTipDuration(), kTaskToolTipDuration);

    // Given another task, it says nothing of the first.
    const TaskPtr other = m_fixture.makeTask(QStringLiteral("other"), TaskStatus::FAILED);
    card->setTask(other);
    // Cleared by the change of task itself, before the pointer comes again; otherwise the old
    // reason would stay on the new name until then.
    QCOMPARE(card->fileNameLabel->toolTip(), QString());
    QCoreApplication::sendEvent(card, &enter);
    QCOMPARE(card->fileNameLabel->toolTip(), QString());
}

void tst_TaskCard::storedFailedCardWhileStoreHeld_data()
{
    QTest::addColumn<QString>("asked");
    QTest::newRow("View log") << "log";
    QTest::newRow("why it failed, on its name") << "why";
}

// A failed task read from the store, as a list shows it, while another
// program holds the store and a finished task's write waits for it: its log
// opens and its failure shows, read ahead of that write.
void tst_TaskCard::storedFailedCardWhileStoreHeld()
{
    QFETCH(QString, asked);
    const TaskPtr task = m_fixture.makeTask(QStringLiteral("held"), TaskStatus::FAILED);
    task->url = QStringLiteral("https://media.example.org/held/index.m3u8");
    task->command = QStringLiteral("--save-name held");
    const QString why = QStringLiteral("\"held\"download failed: the downloader ended with status 1");
    {
        const std::shared_ptr<Logger> log = Logger::get(QStringLiteral("Tasks/held_") + QTest::currentDataTag(), false);
        task->logFile = log->logFile();
        // Written and let go before the card exists, so the log is complete when the card reads
        // it.
        log->error(why);
    }
    QVERIFY(taskpage::Fixture::store({task}));
    TaskPtr summary;
    // Asked for as a list asks: one status, a limit and no row to start after. The wanted row is
    // then picked by its id, as other failed tasks may be stored too.
    for (const TaskSummary &row : taskpage::Fixture::ask(QStringLiteral("listSummaries"),
                                                        {{QStringLiteral("status"), TaskStatus::FAILED},
                                                         {QStringLiteral("limit"), 1000},
                                                         {QStringLiteral("after"), QVariant()}})
                                      .value<QList<TaskSummary>>()) {
        if (row.id == task->id)
            summary = row.toTask();
    }
    // The card is given the short row and not the task made above, so the log's path has to come
    // by way of the store. With the full task the test would pass without any read.
    QVERIFY(summary && TaskSummary::isSummaryOf(*summary));
    m_fixture.catcher->urls.clear();

    Host host;
    auto *card = new FailedTaskCard(summary, &host);
    host.show();
    const TaskPtr waiting = m_fixture.makeTask(QStringLiteral("waits"), TaskStatus::SUCCESS);
    {
        // Taken before the write is asked for: the write then has to wait, and the card's read is
        // asked for behind it.
        testsupport::StoreLock lock(DB_PATH());
        QVERIFY(lock.taken());
        sqlRequest(QStringLiteral("taskService"), QStringLiteral("add"), nullptr,
                   {{QStringLiteral("task"), QVariant::fromValue(waiting)}});
        if (asked == "log") {
            card->logButton->click();
            // Waited for while the lock is still held. After the block the write could go through,
            // and an answer would no longer show that the read went ahead of it.
            QTRY_COMPARE(m_fixture.openedFiles(), QStringList{task->logFile});
        } else {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(card->mapToGlobal(QPoint(5, 5))));
            QCoreApplication::sendEvent(card, &enter);
            QTRY_COMPARE(card->fileNameLabel->toolTip(), why);
        }
        // No error bar either: a store that is busy must not be told to the user as a log that
        // cannot be opened.
        QVERIFY(host.findChildren<InfoBar *>().isEmpty());
    }
    // Both records are dropped once the lock is gone, so that later tests do not find them in the
    // shared store.
    taskpage::Fixture::ask(QStringLiteral("removeBatch"),
                           {{QStringLiteral("ids"), QVariantList{task->id, waiting->id}}});
}

void tst_TaskCard::endedRemoval_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("deleteFile");
    // Whether the task carries the mark of v.mp4: a finished run's video, or
    // the one a run ended by a quit wrote; a failed run takes none.
    QTest::addColumn<bool>("videoMarked");
    QTest::addColumn<QStringList>("remaining"); // of v.mp4, v.ts, v/seg, the cover
    QTest::newRow("finished, files kept") << Kind::Success << false << true
                                          << QStringList{"v.mp4", "v.ts", "v/seg", "cover"};
    // Only the marked video goes. The .ts of the same name stays, and so do the folder and the
    // cover, although the folder is marked as the run's own.
    QTest::newRow("finished, video removed") << Kind::Success << true << true << QStringList{"v.ts", "v/seg", "cover"};
    QTest::newRow("failed, files kept") << Kind::Failed << false << false
                                        << QStringList{"v.mp4", "v.ts", "v/seg", "cover"};
    // The other way round from a finished task: the folder goes, while v.mp4 stays because this
    // task carries no mark of it.
    QTest::newRow("failed, folder removed") << Kind::Failed << true << false << QStringList{"v.mp4", "v.ts", "cover"};
    QTest::newRow("failed by a quit, folder and video removed") << Kind::Failed << true << true
                                                                << QStringList{"v.ts", "cover"};
}

void tst_TaskCard::endedRemoval()
{
    QFETCH(Kind, kind);
    QFETCH(bool, deleteFile);
    QFETCH(bool, videoMarked);
    QFETCH(QStringList, remaining);
    const TaskPtr task =
        m_fixture.makeTask(QStringLiteral("v"), kind == Kind::Failed ? TaskStatus::FAILED : TaskStatus::SUCCESS);
    const QDir save(m_fixture.saveFolder());
    // Short names for the paths, the same ones the rows use in their lists of what remains.
    QMap<QString, QString> files{{"v.mp4", save.filePath("v.mp4")},
                                 {"v.ts", save.filePath("v.ts")},
                                 {"v/seg", save.filePath("v/seg")},
                                 {"cover", task->coverPath()}};
    // All four are made in each row, so one that is missing afterwards was taken by the removal.
    for (const QString &path : std::as_const(files))
        touch(path);
    task->ownsTmpFolder = true; // the folder v is its run's own
    task->tmpFolderMark = folderMark(save.filePath("v"));
    // Taken once the file is there, as the mark is read from the file itself; the .ts is never
    // marked.
    if (videoMarked)
        task->videoMark = fileMark(save.filePath("v.mp4"));

    auto card = makeCard(kind, task);
    QSignalSpy deleted(card.get(), &TaskCardBase::deleted);
    card->removeTask(deleteFile);
    QVERIFY(testsupport::removalsDone());
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(deleted.first().first().value<TaskPtr>(), task);
    // Checked both ways: a file in the list must still exist, and one that is not must be gone.
    // The message names the file the row failed on.
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        QVERIFY2(QFileInfo::exists(it.value()) == remaining.contains(it.key()), qPrintable(it.key()));
}

void tst_TaskCard::restartAsksOnce_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("finished") << Kind::Success;
    QTest::newRow("failed") << Kind::Failed;
}

void tst_TaskCard::restartAsksOnce()
{
    QFETCH(Kind, kind);
    const TaskPtr task = m_fixture.makeTask(QStringLiteral("again"), TaskStatus::SUCCESS);
    auto card = makeCard(kind, task);
    // The card only asks, over the bus, and passes its task on. It starts nothing itself, so the
    // request is all there is to look at.
    QSignalSpy asked(signalBus(), &SignalBus::restartTask);
    QSignalSpy deleted(card.get(), &TaskCardBase::deleted);
    static_cast<EndedTaskCardBase *>(card.get())->restartButton->click();
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.first().first().value<TaskPtr>(), task);
    // A restart is no deletion: the card must not tell the list that its task has gone.
    QCOMPARE(deleted.count(), 0);
}

void tst_TaskCard::recordWithoutNameOrFolder_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("noName");
    QTest::newRow("on-demand, no name") << Kind::Vod << true;
    QTest::newRow("live, no folder") << Kind::Live << false;
    QTest::newRow("finished, no name") << Kind::Success << true;
    QTest::newRow("finished, no folder") << Kind::Success << false;
    QTest::newRow("failed, no name") << Kind::Failed << true;
}

// A stored row without a file name or save folder makes the record's paths
// throw: no card action lets that escape.
void tst_TaskCard::recordWithoutNameOrFolder()
{
    QFETCH(Kind, kind);
    QFETCH(bool, noName);
    const bool downloading = kind == Kind::Vod || kind == Kind::Live;
    auto task = m_fixture.makeTask(QStringLiteral("named"), downloading ? TaskStatus::RUNNING : TaskStatus::SUCCESS,
                                   kind == Kind::Live);
    // Emptied before the card is made, so building the card already meets the paths that throw,
    // not just the buttons.
    if (noName)
        task->fileName = QString();
    else
        task->saveFolder = QString();

    Host host;
    auto owned = makeCard(kind, task);
    TaskCardBase *card = owned.get();
    card->setParent(&host);
    host.show();
    QSignalSpy deleted(card, &TaskCardBase::deleted);
    taskpage::revealedPaths().clear();

    // A failed card takes neither branch and is tested on being built and on its removal alone.
    if (auto *running = qobject_cast<DownloadingTaskCardBase *>(card)) {
        running->openFolderButton->click();
        QVERIFY(taskpage::revealedPaths().isEmpty());
    } else if (auto *finished = qobject_cast<SuccessTaskCard *>(card)) {
        // No cover path can be made for such a record, so the card falls back to the default
        // picture.
        QCOMPARE(finished->imageLabel->image.cacheKey(), defaultTaskCover().cacheKey());
        finished->openFolderButton->click();
        const QList<InfoBar *> bars = host.findChildren<InfoBar *>();
        // The bar is there as soon as the click returns; without a path there is no desktop to
        // wait for.
        QCOMPARE(bars.size(), 1);
        QCOMPARE(bars.first()->title, QStringLiteral("Open failed"));
    }
    // Asked with the files, the harder case: their paths cannot be worked out, yet the list must
    // be told once, or the broken record could never be cleared from it.
    card->removeTask(true);
    QCOMPARE(deleted.count(), 1);
}

QTEST_MAIN(tst_TaskCard)
#include "tst_task_card.moc"
