// The dialogs and boxes the program can show, at 100, 150 and 200 % on a
// 1280 x 800 screen (Han text at 200 % too), in both themes: each lies whole
// in the window it masks or on the screen, its texts whole, long ones
// wrapped; and it is worked from the keyboard alone: it opens with a marked
// focus on a control of its own, Tab and Backtab go round its controls only,
// Escape cancels, Enter and Space act on the focused button, and the focus
// goes back with its mark to the control that opened it.
#include "app/common/stream/load_failure.h"
#include "app/components/start_up_error_dialog.h"
#include "app/components/task_cards/delete_task_dialog.h"
#include "app/components/task_cards/live_downloading_task_card.h"
#include "app/view/main_window.h"
#include "app/view/home_interface.h"
#include "main_window_fixture.h"
#include "widget_reach.h"
#include "zoom_starts.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/components/dialog_box/color_dialog.h"
#include "toolkit/components/dialog_box/dialog.h"
#include "toolkit/components/dialog_box/folder_list_dialog.h"

#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QScreen>

#include <functional>
#include <memory>

using namespace cadmora;
using namespace widgetreach;

namespace {

// Long enough to need several lines at every zoom.
const QString kLongPath = QStringLiteral(
    "/home/someone/.local/share/Cadmora/a folder with a rather long name/and another one below it/tasks.db");

// How a round of the dialog ends: the key, and on what.
enum class Ending {
    // Escape wherever the focus is.
    Escape,
    // Tab to the button that cancels, then Enter on it.
    EnterOnCancel,
    // Space on the control that had the focus when it opened.
    SpaceOnFirst,
};

// What one round saw.
struct Round
{
    bool came = false;
    int result = -1;
    QStringList faults;
};

bool showsMark(const QWidget *control)
{
    const lumetta::FocusMark *mark = lumetta::FocusMark::of(control);
    return mark && mark->isShown();
}

// A control the focus came to, and whether it showed its mark then.
struct Stop
{
    QWidget *control = nullptr;
    bool marked = false;
    friend bool operator==(const Stop &a, const Stop &b) { return a.control == b.control; }
};

// The controls the focus visits from the one that has it, `key` pressed
// until it comes back (at most `limit` presses).
QList<Stop> walk(Qt::Key key, int limit = 40)
{
    QList<Stop> visited;
    QWidget *start = QApplication::focusWidget();
    if (!start)
        return visited;
    visited << Stop{start, showsMark(start)};
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QWidget *now = QApplication::focusWidget();
        if (!now || now == start)
            break;
        visited << Stop{now, showsMark(now)};
    }
    return visited;
}

QString nameOf(const QWidget *widget)
{
    return widget ? describe(widget) : QStringLiteral("nothing");
}

} // namespace

class ZoomedDialogs : public QObject
{
    Q_OBJECT
public:
    ZoomedDialogs(windowtest::ProgramFixture *program, const zoomstarts::ThisStart &start)
        : m_program(program), m_start(start)
    {}

private slots:
    void initTestCase();
    void cleanupTestCase();
    void dialogIsUsable_data();
    void dialogIsUsable();

private:
    // A dialog of the table: opens it (returning once it has closed), and
    // names its button that cancels; whether Space on its first control
    // may act (no page opened in a browser, nothing removed).
    struct Opening
    {
        std::function<void()> open;
        std::function<QAbstractButton *(QDialog *)> cancelButton;
        bool spaceActs = true;
        // Its first control accepts (OK), or cancels (Close alone).
        bool firstAccepts = true;
        // Drawn in a window of its own, with no window behind it to mask.
        bool ownWindow = false;
        // Opened with no control of the program's before it (at start-up).
        bool noOpener = false;
        // Qt's own, whose controls the style marks, not the toolkit.
        bool qtOwn = false;
    };
    Opening opening(const QString &dialog);

    // Opens the dialog from the opener, checks it (its layout on the first
    // round), ends it as `ending` says and checks where the focus went.
    Round runRound(const Opening &open, Ending ending, bool checkLayout, const QString &shot);
    // Faults in how the dialog lies and what it shows.
    QStringList layoutFaults(QDialog *dialog, bool ownWindow);
    // Faults in the dialog's keyboard: its first focus and Tab's round, and
    // where `marks`, the toolkit's focus ring on each button reached.
    QStringList keyboardFaults(QDialog *dialog, bool marks);

    QString shotPath(const QString &dialog, bool dark) const
    {
        return m_start.shotPath(QStringLiteral("zoomed_dialog_") + dialog, QString(), dark);
    }

    windowtest::ProgramFixture *m_program;
    zoomstarts::ThisStart m_start;
    zoomstarts::Catalogues m_catalogues;
    std::unique_ptr<MainWindow> m_window;
    // The control the dialogs are opened from, by the keyboard.
    QPointer<QWidget> m_opener;
};

void ZoomedDialogs::initTestCase()
{
    zoomstarts::showWindow(m_program, m_start, m_catalogues, m_window);
    if (QTest::currentTestFailed())
        return;
    m_window->activateWindow();
    QTRY_VERIFY(m_window->isActiveWindow());
    // A button of the page on show, as the one that opens a dialog.
    QList<QAbstractButton *> buttons = m_window->homeInterface->findChildren<QAbstractButton *>();
    buttons.removeIf([](const QAbstractButton *b) { return !b->isVisible() || !(b->focusPolicy() & Qt::TabFocus); });
    QVERIFY(!buttons.isEmpty());
    m_opener = buttons.first();
}

void ZoomedDialogs::cleanupTestCase()
{
    m_window.reset();
}

ZoomedDialogs::Opening ZoomedDialogs::opening(const QString &dialog)
{
    MainWindow *window = m_window.get();
    const auto messageCancel = [](QDialog *d) -> QAbstractButton * {
        QAbstractButton *cancel = nullptr;
        if (auto *box = qobject_cast<MessageBox *>(d))
            cancel = box->cancelButton;
        else if (auto *box = qobject_cast<Dialog *>(d))
            cancel = box->cancelButton;
        else if (auto *box = qobject_cast<MessageBoxBase *>(d))
            cancel = box->cancelButton;
        else if (auto *box = qobject_cast<ColorDialog *>(d))
            cancel = box->cancelButton;
        // Where the only button closes, Escape is its key.
        return cancel && cancel->isVisibleTo(d) ? cancel : nullptr;
    };
    if (dialog == QLatin1String("delete_task")) {
        return {[window] {
                    DeleteTaskDialog question(window, true, false);
                    question.exec();
                },
                messageCancel, true, true};
    }
    if (dialog == QLatin1String("stop_recording")) {
        // As a live recording's card asks it.
        return {[window] {
                    MessageBox box(QCoreApplication::translate("LiveDownloadingTaskCard", "Stop recording"),
                                   QCoreApplication::translate("LiveDownloadingTaskCard",
                                                               "Are you sure to stop recording the live stream?"),
                                   window);
                    box.exec();
                },
                messageCancel, true, true};
    }
    if (dialog == QLatin1String("no_updates"))
        return {[window] { window->onVersionInfoFetched(false); }, messageCancel, true, false};
    if (dialog == QLatin1String("updates_available"))
        return {[window] { window->onVersionInfoFetched(true); }, messageCancel, false, true};
    if (dialog == QLatin1String("update_check_failed")) {
        return {[window] { window->onVersionCheckFailed(LoadFailure{LoadFailure::Kind::NoAnswer}); },
                messageCancel, true, false};
    }
    if (dialog == QLatin1String("unhandled_error"))
        return {[window] { window->onAppError(QStringLiteral("std::bad_alloc")); }, messageCancel, false, true};
    if (dialog == QLatin1String("start_up_error")) {
        Opening start{[] {
                          StartUpErrorDialog box(StartUpErrorDialog::storeText(
                              kLongPath, QStringLiteral("database disk image is malformed")));
                          box.exec();
                      },
                      messageCancel, true, true};
        start.ownWindow = true;
        start.noOpener = true;
        return start;
    }
    if (dialog == QLatin1String("start_up_refused") || dialog == QLatin1String("start_up_unmarked")) {
        // A running copy that does not answer, or a lock that cannot be made.
        SingletonApplication::Refusal refusal{kLongPath + QStringLiteral("/Cadmora"),
                                              QLocalSocket::ServerNotFoundError, QString(), QString()};
        if (dialog == QLatin1String("start_up_unmarked"))
            refusal = {QString(), QLocalSocket::UnknownSocketError, kLongPath + QStringLiteral("/Cadmora.running"),
                       QStringLiteral("Read-only file system")};
        Opening start{[refusal] {
                          StartUpErrorDialog box(StartUpErrorDialog::refusalText(refusal));
                          box.exec();
                      },
                      messageCancel, true, true};
        start.ownWindow = true;
        start.noOpener = true;
        return start;
    }
    if (dialog == QLatin1String("folder_removal")) {
        // The folder list card's question before a folder leaves the list.
        Opening removal{[window] {
                            Dialog box(QCoreApplication::translate("FolderListSettingCard",
                                                                   "Are you sure you want to delete the folder?"),
                                       QCoreApplication::translate("FolderListSettingCard", "If you delete the ")
                                           + QStringLiteral("\"a folder with a rather long name\"")
                                           + QCoreApplication::translate(
                                               "FolderListSettingCard",
                                               " folder and remove it from the list, the folder will no longer "
                                               "appear in the list, but will not be deleted."),
                                       window);
                            box.exec();
                        },
                        messageCancel, true, true};
        removal.ownWindow = true;
        return removal;
    }
    if (dialog == QLatin1String("colour")) {
        return {[window] {
                    ColorDialog picker(QColor(0, 159, 170), QCoreApplication::translate("CustomColorSettingCard",
                                                                                         "Choose color"),
                                       window);
                    picker.exec();
                },
                messageCancel, true, true};
    }
    if (dialog == QLatin1String("folder_list")) {
        return {[window] {
                    FolderListDialog list({kLongPath, QStringLiteral("/srv/videos")},
                                          QStringLiteral("Download folders"),
                                          QStringLiteral("Folders the downloads may be saved in"), window);
                    list.exec();
                },
                // Done with the list as it was closes it unchanged.
                [](QDialog *) -> QAbstractButton * { return nullptr; }, true, false};
    }
    if (dialog == QLatin1String("open_file") || dialog == QLatin1String("choose_folder")) {
        // The file choosers of "Open File" and of the path cards.
        const bool file = dialog == QLatin1String("open_file");
        Opening chooser{[window, file] {
                            if (file)
                                window->openFile();
                            else
                                lumetta::chooseFolder(window, QStringLiteral("Choose folder"), QDir::homePath());
                        },
                        [](QDialog *d) -> QAbstractButton * {
                            auto *buttons = d->findChild<QDialogButtonBox *>();
                            return buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
                        },
                        // Its first control is the name field.
                        false, false};
        chooser.ownWindow = true;
        chooser.qtOwn = true;
        return chooser;
    }
    return {};
}

void ZoomedDialogs::dialogIsUsable_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("dark");
    // Those in windows of their own last: with no window manager here,
    // nothing but the case gives the main window back its activation.
    for (const char *dialog : {"delete_task", "stop_recording", "no_updates", "updates_available",
                               "update_check_failed", "unhandled_error", "colour", "folder_list", "folder_removal",
                               "open_file", "choose_folder", "start_up_error", "start_up_refused",
                               "start_up_unmarked"}) {
        QTest::addRow("%s light", dialog) << QString::fromLatin1(dialog) << false;
        QTest::addRow("%s dark", dialog) << QString::fromLatin1(dialog) << true;
    }
}

void ZoomedDialogs::dialogIsUsable()
{
    QFETCH(QString, dialog);
    QFETCH(bool, dark);
    QVERIFY(lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT));
    QVERIFY(!stillImage(m_window.get()).isNull());
    const Opening open = opening(dialog);
    QVERIFY(open.open);

    QStringList faults;
    const QList<Ending> endings{Ending::Escape, Ending::EnterOnCancel, Ending::SpaceOnFirst};
    for (Ending ending : endings) {
        if (ending == Ending::SpaceOnFirst && !open.spaceActs)
            continue;
        const QString label = ending == Ending::Escape ? QStringLiteral("Escape")
            : ending == Ending::EnterOnCancel          ? QStringLiteral("Enter on Cancel")
                                                       : QStringLiteral("Space on the first control");
        const Round round = runRound(open, ending, ending == Ending::Escape, shotPath(dialog, dark));
        if (!round.came) {
            faults << label + QStringLiteral(": no dialog came");
            continue;
        }
        for (const QString &fault : round.faults)
            faults << label + QStringLiteral(": ") + fault;
        const int expected = ending == Ending::SpaceOnFirst && open.firstAccepts ? QDialog::Accepted
                                                                                  : QDialog::Rejected;
        if (round.result != expected)
            faults << label + QStringLiteral(": ended with %1, not %2").arg(round.result).arg(expected);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
}

Round ZoomedDialogs::runRound(const Opening &open, Ending ending, bool checkLayout, const QString &shot)
{
    Round round;
    if (!open.noOpener) {
        m_window->activateWindow();
        if (!QTest::qWaitFor([this] { return m_window->isActiveWindow(); })) {
            round.faults << QStringLiteral("the main window is not active");
            return round;
        }
        m_opener->setFocus(Qt::TabFocusReason);
    }

    QPointer<QDialog> seen;
    bool busy = false;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (busy || seen)
            return;
        QDialog *dialog = nullptr;
        for (QWidget *w : QApplication::allWidgets()) {
            auto *d = qobject_cast<QDialog *>(w);
            if (d && d->isVisible())
                dialog = d;
        }
        if (!dialog)
            return;
        busy = true;
        seen = dialog;
        round.came = true;
        connect(dialog, &QDialog::finished, this, [&round](int result) { round.result = result; });
        QWidget *shown = open.ownWindow ? static_cast<QWidget *>(dialog) : static_cast<QWidget *>(m_window.get());
        if (!QTest::qWaitForWindowExposed(shown->windowHandle()))
            round.faults << QStringLiteral("never on the screen");
        // A masked dialog drops its fade once it is wholly in.
        if (!QTest::qWaitFor([dialog] { return !dialog->graphicsEffect(); }))
            round.faults << QStringLiteral("its fade never ends");
        const QImage still = stillImage(shown);
        if (checkLayout) {
            if (!still.save(shot))
                round.faults << QStringLiteral("the screenshot was not saved");
            round.faults += layoutFaults(dialog, open.ownWindow);
        }
        round.faults += keyboardFaults(dialog, !open.qtOwn);
        QWidget *focus = QApplication::focusWidget();
        if (!focus) {
            round.faults << QStringLiteral("no focus to end it from");
            dialog->reject();
            return;
        }
        switch (ending) {
        case Ending::Escape:
            QTest::keyClick(focus, Qt::Key_Escape);
            break;
        case Ending::EnterOnCancel: {
            QAbstractButton *cancel = open.cancelButton(dialog);
            if (!cancel) {
                QTest::keyClick(focus, Qt::Key_Escape);
                break;
            }
            for (int i = 0; i < 40 && QApplication::focusWidget() != cancel; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() != cancel) {
                round.faults << QStringLiteral("Tab never reaches %1").arg(nameOf(cancel));
                dialog->reject();
                break;
            }
            QTest::keyClick(cancel, Qt::Key_Return);
            break;
        }
        case Ending::SpaceOnFirst:
            QTest::keyClick(focus, Qt::Key_Space);
            break;
        }
    });
    poll.start();
    open.open();
    poll.stop();
    if (!round.came)
        return round;
    if (round.result < 0)
        round.faults << QStringLiteral("closed without a result");
    if (!open.noOpener) {
        // As a window manager gives the activation back to the window below.
        if (open.ownWindow)
            m_window->activateWindow();
        if (!QTest::qWaitFor([this] { return m_opener->hasFocus(); }))
            round.faults << QStringLiteral("the focus went to %1, not back to %2")
                                .arg(nameOf(QApplication::focusWidget()), nameOf(m_opener));
        else if (!showsMark(m_opener))
            round.faults << QStringLiteral("the focus came back to %1 without its mark").arg(nameOf(m_opener));
    }
    return round;
}

QStringList ZoomedDialogs::layoutFaults(QDialog *dialog, bool ownWindow)
{
    QStringList faults;
    QWidget *frame = dialog;
    if (auto *masked = qobject_cast<MaskDialogBase *>(dialog))
        frame = masked->widget;
    if (ownWindow) {
        const QRect screen = dialog->screen()->availableGeometry();
        if (!screen.contains(dialog->frameGeometry()))
            faults << QStringLiteral("it leaves the screen %1: %2")
                          .arg(QDebug::toString(screen), QDebug::toString(dialog->frameGeometry()));
    } else {
        const QRect inWindow(frame->mapTo(m_window.get(), QPoint()), frame->size());
        if (!m_window->rect().contains(inWindow))
            faults << QStringLiteral("it leaves the window %1: %2")
                          .arg(QDebug::toString(m_window->rect()), QDebug::toString(inWindow));
    }
    QList<const QWidget *> leaves;
    collectLeaves(frame, &leaves);
    if (leaves.isEmpty())
        faults << QStringLiteral("it shows nothing");
    for (const QWidget *leaf : leaves) {
        QString why = unreachable(leaf, frame);
        const auto *label = qobject_cast<const QLabel *>(leaf);
        if (why.isEmpty() && label && !label->wordWrap() && label->width() < label->minimumSizeHint().width())
            why = QStringLiteral("its text is cut, %1 of %2 px shown")
                      .arg(label->width())
                      .arg(label->minimumSizeHint().width());
        if (why.isEmpty() && label && label->wordWrap() && label->height() < label->heightForWidth(label->width()))
            why = QStringLiteral("its lines are cut, %1 of %2 px shown")
                      .arg(label->height())
                      .arg(label->heightForWidth(label->width()));
        if (why.isEmpty()) {
            if (const auto *button = qobject_cast<const QAbstractButton *>(leaf);
                button && button->width() < button->fontMetrics().horizontalAdvance(button->text()))
                why = QStringLiteral("its text is wider than the button");
        }
        if (!why.isEmpty())
            faults << describe(leaf) + QStringLiteral(": ") + why;
    }
    faults += overlaps(frame);
    return faults;
}

QStringList ZoomedDialogs::keyboardFaults(QDialog *dialog, bool marks)
{
    QStringList faults;
    QWidget *first = QApplication::focusWidget();
    if (!first || !dialog->isAncestorOf(first)) {
        faults << QStringLiteral("it opens with the focus on %1").arg(nameOf(first));
        return faults;
    }
    if (!isControl(first))
        faults << QStringLiteral("it opens with the focus on %1, no control").arg(nameOf(first));
    else if (marks && qobject_cast<QAbstractButton *>(first) && !showsMark(first))
        faults << QStringLiteral("it opens with the focus on %1 without a mark").arg(nameOf(first));

    const QList<Stop> forth = walk(Qt::Key_Tab);
    if (QApplication::focusWidget() != first)
        faults << QStringLiteral("Tab does not come round to %1").arg(nameOf(first));
    QList<Stop> back = walk(Qt::Key_Backtab);
    if (QApplication::focusWidget() != first)
        faults << QStringLiteral("Backtab does not come round to %1").arg(nameOf(first));
    for (const Stop &stop : forth + back) {
        if (!dialog->isAncestorOf(stop.control))
            faults << QStringLiteral("Tab reaches %1 outside the dialog").arg(nameOf(stop.control));
        else if (marks && qobject_cast<const QAbstractButton *>(stop.control) && !stop.marked)
            faults << QStringLiteral("Tab reaches %1 without a mark").arg(nameOf(stop.control));
    }
    // Backtab visits the same controls the other way round.
    if (back.size() > 1)
        std::reverse(back.begin() + 1, back.end());
    if (back != forth)
        faults << QStringLiteral("Backtab's round differs from Tab's");
    if (first != QApplication::focusWidget())
        first->setFocus(Qt::TabFocusReason);
    return faults;
}

int main(int argc, char *argv[])
{
    // 100, 150 and 200 %.
    const auto zooms = zoomstarts::zoomStarts([](double zoom) { return zoom == 1 || zoom == 1.5 || zoom == 2; });
    return zoomstarts::zoomMain(argc, argv, zooms, [&](windowtest::ProgramFixture *program, const zoomstarts::ThisStart &start) {
            ZoomedDialogs test(program, start);
            return QTest::qExec(&test, argc, argv);
        });
}

#include "tst_x11_zoomed_dialogs.moc"
#include "moc_zoom_starts.cpp"
