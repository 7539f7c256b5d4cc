// The pages at every zoom the settings offer, on a 1280 x 800 screen: the
// program is started once per zoom (Qt reads the scale when its application
// object is made), every start at once, each on an X server of its own, and
// in each start every page of the main window must let the user reach each
// of its controls, by sight or by scrolling, with nothing lying over anything
// else, in both themes.
#include "app/common/config.h"
#include "app/common/setting.h"
#include "app/common/signal_bus.h"
#include "app/components/config_cards/advance_config_card.h"
#include "app/components/config_cards/basic_config_card.h"
#include "app/components/config_cards/live_config_card.h"
#include "app/components/config_cards/stream_list_notice.h"
#include "app/components/config_cards/time_spin_box.h"
#include "app/components/cut_recordings_bar.h"
#include "app/components/empty_status_widget.h"
#include "app/components/open_failure_bar.h"
#include "app/components/quit_saving_notice.h"
#include "app/components/skipped_lines_bar.h"
#include "app/components/store_lock_bar.h"
#include "app/components/task_cards/ended_task_card_base.h"
#include "app/components/task_cards/task_card_base.h"
#include "app/components/task_name_label.h"
#include "app/service/restart_queue.h"
#include "app/service/run/run_outcome.h"
#include "app/service/z3i8ze_service.h"
#include "app/view/home_interface.h"
#include "app/view/main_window.h"
#include "app/view/setting_interface.h"
#include "app/view/task_interface.h"
#include "app/service/version_service.h"
#include "main_window_fixture.h"
#include "support/line_breaks.h"
#include "support/seen_rect.h"
#include "zoom_starts.h"
#include "widget_reach.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/dialog_box/dialog.h"
#include "toolkit/components/widgets/combo_box.h"
#include "toolkit/components/navigation/segmented_widget.h"
#include "toolkit/components/widgets/icon_widget.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/scroll_area.h"
#include "toolkit/components/widgets/scroll_bar.h"
#include "toolkit/components/widgets/spin_box.h"
#include "toolkit/components/widgets/state_tool_tip.h"
#include "toolkit/components/widgets/switch_button.h"
#include "toolkit/components/widgets/stacked_widget.h"
#include "toolkit/components/widgets/tool_tip.h"
#include "toolkit/components/settings/setting_card.h"
#include "toolkit/components/widgets/switch_button.h"
#include "toolkit/window/stacked_widget.h"
#include "toolkit/x11_shot.h"

#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include <algorithm>
#include <memory>

using namespace cadmora;
using namespace widgetreach;

namespace {

using testsupport::seenRect;

// A row for each of the names, in each theme.
void themedRows(const char *column, std::initializer_list<const char *> names)
{
    QTest::addColumn<QString>(column);
    QTest::addColumn<bool>("dark");
    for (const char *name : names) {
        QTest::addRow("%s light", name) << QString::fromLatin1(name) << false;
        QTest::addRow("%s dark", name) << QString::fromLatin1(name) << true;
    }
}

// A row for each page of the window, in each theme.
void pageRows()
{
    themedRows("page", {"home", "task", "settings"});
}

// The first parent that cuts the widget, described; empty for none.
QString cutBy(const QWidget *widget)
{
    const QWidget *window = widget->window();
    const QRect whole(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget *part = widget->parentWidget(); part && part != window; part = part->parentWidget()) {
        const QRect at(part->mapTo(window, QPoint(0, 0)), part->size());
        if (!at.contains(whole))
            return QStringLiteral(", cut by %1 at %2").arg(describe(part), QDebug::toString(at));
    }
    return QString();
}

// The band's "Details", shown while the bar on show is cut short (none in
// a band that cuts no bar: hidden, then).
const QWidget *detailsOf(const lumetta::InfoBarArea *area)
{
    return area->host()->findChild<QAbstractButton *>(QStringLiteral("infoBarAreaDetailsButton"),
                                                      Qt::FindDirectChildrenOnly);
}

// Whether the bar shows only the start of its text.
bool isCut(const InfoBar *bar)
{
    return bar->contentLabel->text().endsWith(QChar(0x2026));
}

bool isInBar(const QWidget *widget)
{
    for (const QWidget *part = widget; part; part = part->parentWidget()) {
        if (qobject_cast<const InfoBar *>(part))
            return true;
    }
    return false;
}

} // namespace

// ------------------------------------------------------------------ one zoom

class ZoomedPages : public QObject
{
    Q_OBJECT
public:
    ZoomedPages(windowtest::ProgramFixture *program, const zoomstarts::ThisStart &start)
        : m_program(program), m_start(start)
    {}

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pageIsUsable_data();
    void pageIsUsable();
    void releaseCheckFailure_data();
    void releaseCheckFailure();
    void barsClearOfFocus_data();
    void barsClearOfFocus();
    void smallestWindow_data();
    void smallestWindow();
    void longNames_data();
    void longNames();
    void contentFitsView_data();
    void contentFitsView();
    void scrollBarBesideView_data();
    void scrollBarBesideView();
    void themeChangeKeepsPlace_data();
    void themeChangeKeepsPlace();
    void stepFlyoutClearOfBars_data();
    void stepFlyoutClearOfBars();
    void pointerKeepsItsTarget_data();
    void pointerKeepsItsTarget();
    void streamListKeepsDownload_data();
    void streamListKeepsDownload();
    void toldWhole_data();
    void toldWhole();
    void namesBreakAtSeparators_data();
    void namesBreakAtSeparators();

private:
    // The finished list with names short, long and very long, Han too.
    void showFinishedTasks();
    // A task of the name, its video in the program's folder.
    TaskPtr videoTask(const QString &name) const
    {
        auto task = std::make_shared<Task>();
        task->fileName = name;
        task->saveFolder = m_program->filePath(QStringLiteral("videos"));
        task->size = QStringLiteral("12.34MB");
        return task;
    }
    // The page on show and at rest: a switch slides it in first.
    bool showPage(QWidget *page);
    ScrollArea *pageNamed(const QString &page) const;
    // What stands fixed above the page's bar area and view.
    QList<const QWidget *> headerOf(const QString &page) const;
    // Tab on the window, done once the window system has given the keyboard
    // where the focus went (a field's flyout takes it, the window gets it
    // back): a key sent sooner may leave it nowhere. False where it did not.
    bool pressTab();

    QString shotPath(const QString &page, const QString &part, bool dark) const
    {
        return m_start.shotPath(QStringLiteral("zoomed_") + page, part, dark);
    }

    windowtest::ProgramFixture *m_program;
    zoomstarts::ThisStart m_start;
    zoomstarts::Catalogues m_catalogues;
    std::unique_ptr<MainWindow> m_window;
};

void ZoomedPages::initTestCase()
{
    zoomstarts::showWindow(m_program, m_start, m_catalogues, m_window);
    if (QTest::currentTestFailed())
        return;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(available.contains(m_window->frameGeometry()), qPrintable(QDebug::toString(m_window->frameGeometry())));
}

void ZoomedPages::cleanupTestCase()
{
    m_window.reset();
}

void ZoomedPages::pageIsUsable_data()
{
    // "home, unreadable": the basic card tells beside the stream choice why
    // the address's list cannot be read. "home, refused": beside Download,
    // why it cannot start; "home, failed": with no tray to tell it, a
    // failed download's bar over the page.
    themedRows("page", {"home", "home, unreadable", "home, refused", "home, failed", "task", "settings"});
}

void ZoomedPages::pageIsUsable()
{
    QFETCH(QString, page);
    QFETCH(bool, dark);
    QVERIFY(lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT));

    const bool unreadable = page == QLatin1String("home, unreadable");
    if (unreadable) {
        const QString playlist = m_program->filePath(QStringLiteral("index.m3u8"));
        QVERIFY(testsupport::writeFile(playlist, "<!DOCTYPE html><html><body>Please sign in</body></html>\n"));
        m_window->homeInterface->setDownloadLink(playlist);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->homeInterface->basicSettingCard->streamInfoNotice()->isVisibleTo(
                                     m_window->homeInterface),
                                 20000);
        page = QStringLiteral("home_unreadable");
    }
    const bool refused = page == QLatin1String("home, refused");
    BasicConfigCard *basic = m_window->homeInterface->basicSettingCard;
    if (refused) {
        basic->urlLineEdit()->setText(QStringLiteral("https://example.org/watch/episode-12.html"));
        basic->fileNameLineEdit()->setText(QStringLiteral(".."));
        page = QStringLiteral("home_refused");
    }
    QPointer<InfoBar> failureBar;
    if (page == QLatin1String("home, failed")) {
        auto task = std::make_shared<Task>();
        task->fileName = QStringLiteral("Episode 12");
        emit z3i8zeService()->taskEnded(
            task, false,
            RunOutcome::endedWithoutVideo(1, QStringLiteral("The remote server returned an error: (404) Not Found.")));
        for (InfoBar *bar : m_window->findChildren<InfoBar *>()) {
            if (bar->isVisible())
                failureBar = bar;
        }
        QVERIFY(failureBar);
        page = QStringLiteral("home_failed");
    }
    const auto clearLink = qScopeGuard([&] {
        if (unreadable || refused) {
            m_window->homeInterface->setDownloadLink(QString());
            basic->fileNameLineEdit()->clear();
        }
        if (failureBar)
            failureBar->close();
    });

    QAbstractScrollArea *shown = page.startsWith("home") ? static_cast<QAbstractScrollArea *>(m_window->homeInterface)
        : page == "task"                        ? static_cast<QAbstractScrollArea *>(m_window->taskInterface)
                                                : static_cast<QAbstractScrollArea *>(m_window->settingInterface);
    QVERIFY(showPage(shown));
    QVERIFY(!stillImage(m_window.get()).isNull());
    if (failureBar) {
        // The bar lies in the window, its text whole.
        const QRect frame(failureBar->mapTo(m_window.get(), QPoint()), failureBar->size());
        QVERIFY2(m_window->rect().contains(frame), qPrintable(QDebug::toString(frame)));
        QVERIFY(failureBar->contentLabel->height() >= failureBar->contentLabel->heightForWidth(failureBar->contentLabel->width()));
    }

    // The page lies inside the window, the window on the screen.
    const QRect inWindow(shown->mapTo(m_window.get(), QPoint()), shown->size());
    QVERIFY2(m_window->rect().contains(inWindow), qPrintable(QDebug::toString(inWindow)));

    QList<const QWidget *> leaves;
    collectLeaves(shown, &leaves);
    QVERIFY(leaves.size() > 3);
    QStringList faults;
    for (const QWidget *leaf : leaves) {
        QString why = unreachable(leaf, shown);
        // A line of text squeezed below its length shows only part of it.
        const auto *label = qobject_cast<const QLabel *>(leaf);
        if (why.isEmpty() && label && !label->wordWrap() && label->width() < label->minimumSizeHint().width())
            why = QStringLiteral("its text is cut, %1 of %2 px shown")
                      .arg(label->width())
                      .arg(label->minimumSizeHint().width());
        if (!why.isEmpty())
            faults.append(describe(leaf) + QStringLiteral(": ") + why);
    }
    faults += overlaps(shown);
    if (page == "task") {
        // Laid over the list, under the page's header.
        const TaskInterface *tasks = m_window->taskInterface;
        QVERIFY(tasks->emptyStatusWidget->isVisible());
        if (tasks->emptyStatusWidget->geometry().top() < tasks->viewport()->geometry().top())
            faults.append(QStringLiteral("the empty-state card reaches into the page's header"));
    }

    // Top, then the far end of what scrolls, as the user sees them.
    QVERIFY(stillImage(m_window.get()).save(shotPath(page, QStringLiteral("top"), dark)));
    if (unreadable) {
        // The stream row with its notice, scrolled into sight.
        auto *area = qobject_cast<QScrollArea *>(shown);
        QVERIFY(area);
        area->ensureWidgetVisible(m_window->homeInterface->basicSettingCard->streamInfoComboBox(), 0, 120);
        QVERIFY(stillImage(m_window.get()).save(shotPath(page, QStringLiteral("notice"), dark)));
    }
    if (refused) {
        // The reason beside Download, scrolled into sight, its lines whole.
        auto *area = qobject_cast<QScrollArea *>(shown);
        QVERIFY(area);
        area->ensureWidgetVisible(basic->hintIcon(), 50, 120);
        if (basic->hintLabel()->height() < basic->hintLabel()->heightForWidth(basic->hintLabel()->width()))
            faults.append(QStringLiteral("the hint beside Download is cut"));
        QVERIFY(stillImage(m_window.get()).save(shotPath(page, QStringLiteral("hint"), dark)));
    }
    if (shown->verticalScrollBar()->maximum() > 0 || shown->horizontalScrollBar()->maximum() > 0) {
        shown->verticalScrollBar()->setValue(shown->verticalScrollBar()->maximum());
        shown->horizontalScrollBar()->setValue(shown->horizontalScrollBar()->maximum());
        QVERIFY(stillImage(m_window.get()).save(shotPath(page, QStringLiteral("end"), dark)));
        shown->verticalScrollBar()->setValue(0);
        shown->horizontalScrollBar()->setValue(0);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
}

void ZoomedPages::releaseCheckFailure_data()
{
    shot::themeRows();
}

// "Check update" with nothing listening at the endpoint: the box that says
// the check could not be made lies in the window, its text whole.
void ZoomedPages::releaseCheckFailure()
{
    QFETCH(bool, dark);
    QVERIFY(lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT));
    m_window->versionManager->setReleaseApiUrl(QUrl(QStringLiteral("http://127.0.0.1:1/latest")));
    QVERIFY(showPage(m_window->settingInterface));

    QStringList faults;
    bool came = false;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        for (MessageBox *box : m_window->findChildren<MessageBox *>()) {
            if (!box->isVisible() || box->property("seen").toBool())
                continue;
            box->setProperty("seen", true);
            came = true;
            const QImage still = stillImage(m_window.get());
            if (!still.save(shotPath(QStringLiteral("release_check_failed"), QStringLiteral("box"), dark)))
                faults.append(QStringLiteral("the screenshot was not saved"));
            const QRect frame(box->widget->mapTo(m_window.get(), QPoint()), box->widget->size());
            if (!m_window->rect().contains(frame))
                faults.append(QStringLiteral("the box leaves the window: ") + QDebug::toString(frame));
            QList<const QWidget *> leaves;
            collectLeaves(box->widget, &leaves);
            for (const QWidget *leaf : leaves) {
                const QString why = unreachable(leaf, box->widget);
                if (!why.isEmpty())
                    faults.append(describe(leaf) + QStringLiteral(": ") + why);
            }
            box->cancelButton->click();
        }
    });
    poll.start();
    emit signalBus()->checkUpdateSig();
    QTRY_VERIFY_WITH_TIMEOUT(came, 20000);
    poll.stop();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
}

void ZoomedPages::barsClearOfFocus_data()
{
    pageRows();
}

// With three lasting bars at once (a download that failed where no tray can
// tell it, the store's lock over every page, and "Show in folder" failing
// four times, told in one bar), every page keeps them in its bar area: one
// bar on show, the lock's while it lasts, whole and unscrolled, its text cut
// short behind "Details" where the share has no room for it; the others wait
// behind one line that counts them by kind and brings each, whole, in turn.
// Nothing lies over another part, over the page's title or over what the
// page scrolls, and the band takes at most its share of the page. Tab brings
// every stop of the page, the bars' buttons among them, wholly into sight,
// clear of the bars and of the overlay scroll bars, the band's line after
// the bar it stands below; the wheel over a bar scrolls the page. Once the
// lock has gone, the newest bar shows. Nothing here waits on the network or
// on a clock: what the case starts is in place when it looks.
void ZoomedPages::barsClearOfFocus()
{
    QFETCH(QString, page);
    QFETCH(bool, dark);
    QVERIFY(lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT));
    TaskInterface *tasks = m_window->taskInterface;
    showFinishedTasks();
    ScrollArea *shown = page == "home" ? static_cast<ScrollArea *>(m_window->homeInterface)
        : page == "task"                ? static_cast<ScrollArea *>(tasks)
                                        : static_cast<ScrollArea *>(m_window->settingInterface);
    const QList<const QWidget *> header = headerOf(page);
    QVERIFY(showPage(shown));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // The pointer over the title bar: no tooltip over what is looked at.
    QTest::mouseMove(m_window.get(), QPoint(m_window->width() / 2 + 60, 12));

    auto task = std::make_shared<Task>();
    task->fileName = QStringLiteral("Episode 12");
    emit z3i8zeService()->taskEnded(
        task, false, RunOutcome::endedWithoutVideo(1, QStringLiteral("The remote server returned an error: (404) Not Found.")));
    m_window->onStoreLockWaiting(2);
    const QString folder = m_program->filePath(QStringLiteral("videos/Evening news"));
    for (int i = 0; i < 4; ++i)
        showOpenFailure(OpenResult::NoOpener, QStringLiteral("Open failed"), folder, QString(), shown, Qt::Vertical);
    const auto bars = [&] {
        QList<InfoBar *> found;
        for (InfoBar *bar : m_window->findChildren<InfoBar *>()) {
            if (bar->parentWidget() == shown && shown->infoBarArea()->holds(bar))
                found << bar;
        }
        return found;
    };
    const auto closeAll = qScopeGuard([&] {
        m_window->onStoreLockEnded();
        for (InfoBar *bar : m_window->findChildren<InfoBar *>())
            bar->close();
        shown->verticalScrollBar()->setValue(0);
    });
    lumetta::InfoBarArea *area = shown->infoBarArea();
    QVERIFY(area);
    const QWidget *detailsButton = detailsOf(area);
    // All three are held at once, in place, with no turn of the event loop.
    QStringList faults;
    if (bars().size() != 3)
        faults << QStringLiteral("%1 bars held instead of three (one for the four failures to open)").arg(bars().size());
    const auto inWindow = [&](const QWidget *widget) {
        return QRect(widget->mapTo(m_window.get(), QPoint(0, 0)), widget->size());
    };
    // What the area shows now: one bar, whole, its text whole or cut behind
    // "Details"; the line below it counting the others; none of them over
    // another, over the header or over the view; within its share.
    const auto checkArea = [&](const QString &when, const QString &expected) {
        QList<const QWidget *> parts;
        for (const InfoBar *bar : area->shownBars())
            parts << bar;
        if (parts.size() != 1) {
            faults << when + QStringLiteral("%1 bars on show").arg(parts.size());
            return;
        }
        const InfoBar *bar = area->shownBars().value(0);
        if (!expected.isEmpty() && bar->title != expected)
            faults << when + QStringLiteral("\"%1\" is on show, not \"%2\"").arg(bar->title, expected);
        for (const InfoBar *other : bars()) {
            if (other != bar && other->isVisible())
                faults << when + QStringLiteral("\"%1\" is seen behind the line").arg(other->title);
        }
        for (const QWidget *button : {static_cast<const QWidget *>(detailsButton),
                                      static_cast<const QWidget *>(area->foldButton())}) {
            if (button && button->isVisible())
                parts << button;
        }
        for (int i = 0; i < parts.size(); ++i) {
            const QRect part = seenRect(parts.at(i));
            if (part != inWindow(parts.at(i)))
                faults << when + describe(parts.at(i)) + QStringLiteral(" is cut at ") + QDebug::toString(part);
            for (int j = i + 1; j < parts.size(); ++j) {
                // The line may stand in the bar, beside its buttons, over none of them.
                const QRect other = seenRect(parts.at(j));
                if (parts.at(i) == bar && part.contains(other)) {
                    for (const QWidget *inBar : testsupport::coveredParts(bar, parts.at(j)))
                        faults << when + describe(parts.at(j)) + QStringLiteral(" lies over ") + describe(inBar);
                } else if (part.intersects(other)) {
                    faults << when + describe(parts.at(i)) + QStringLiteral(" lies over ") + describe(parts.at(j));
                }
            }
            for (const QWidget *title : std::as_const(header)) {
                if (part.intersects(inWindow(title)))
                    faults << when + describe(parts.at(i)) + QStringLiteral(" covers the title ") + describe(title);
            }
            if (part.intersects(inWindow(shown->viewport())))
                faults << when + describe(parts.at(i)) + QStringLiteral(" lies over the page's view");
        }
        // Every line of its text whole in its label.
        const QLabel *content = bar->contentLabel;
        if (content->height() < content->heightForWidth(content->width())
            || content->width() < content->minimumSizeHint().width())
            faults << when + QStringLiteral("the text of \"%1\" is cut by its label").arg(bar->title);
        if (isCut(bar) != (detailsButton && detailsButton->isVisible()))
            faults << when + QStringLiteral("\"%1\" cut: %2, Details shown: %3")
                                 .arg(bar->title)
                                 .arg(isCut(bar))
                                 .arg((detailsButton && detailsButton->isVisible()));
        // Within its share, unless cut to the first line of its text, which shows whatever room it takes.
        const bool least = isCut(bar) && !bar->contentLabel->text().contains(QLatin1Char('\n'));
        if (area->height() > area->maximumHeight() && !least)
            faults << when + QStringLiteral("the bar area takes %1 of %2 px").arg(area->height()).arg(shown->height());
        if (area->foldedCount() != bars().size() - 1)
            faults << when + QStringLiteral("%1 bars folded of %2").arg(area->foldedCount()).arg(bars().size());
        const QString line = area->foldButton()->text();
        if (!area->foldButton()->isVisible() || !line.contains(QString::number(bars().size() - 1)))
            faults << when + QStringLiteral("the line says \"%1\" for %2 waiting").arg(line).arg(bars().size() - 1);
    };
    // "Details" of a cut bar opens its whole text over the window, whole,
    // with a way to copy it; closed, the band is as it was.
    int detailsSeen = 0;
    const auto checkDetails = [&](const QString &when) {
        if (!detailsButton || !detailsButton->isVisible())
            return;
        const InfoBar *bar = area->shownBars().value(0);
        const_cast<QAbstractButton *>(qobject_cast<const QAbstractButton *>(detailsButton))->click();
        auto *box = m_window->findChild<MessageBox *>(QStringLiteral("infoBarDetails"));
        if (!box) {
            faults << when + QStringLiteral("Details opened nothing");
            return;
        }
        QTRY_VERIFY(box->isVisible());
        const auto frameOf = [&] { return QRect(box->widget->mapTo(m_window.get(), QPoint()), box->widget->size()); };
        // Laid out over the window once shown.
        QTest::qWaitFor([&] { return m_window->rect().contains(frameOf()); }, 2000);
        const QRect frame = frameOf();
        if (!m_window->rect().contains(frame))
            faults << when + QStringLiteral("the details leave the window: ") + QDebug::toString(frame);
        if (box->content != bar->content)
            faults << when + QStringLiteral("the details tell \"%1\"").arg(box->content);
        QList<const QWidget *> leaves;
        collectLeaves(box->widget, &leaves);
        for (const QWidget *leaf : leaves) {
            const QString why = unreachable(leaf, box->widget);
            if (!why.isEmpty())
                faults << when + describe(leaf) + QStringLiteral(": ") + why;
        }
        if (detailsSeen++ == 0)
            QVERIFY(stillImage(m_window.get()).save(shotPath(QStringLiteral("bars_") + page, QStringLiteral("details"), dark)));
        QPointer<MessageBox> guard(box);
        box->cancelButton->click();
        QTRY_VERIFY(!guard || !guard->isVisible());
    };
    checkArea(QString(), StoreLockBar::title());
    checkDetails(QString());
    QVERIFY(stillImage(m_window.get()).save(shotPath(QStringLiteral("bars_") + page, QStringLiteral("top"), dark)));

    // Every stop of the page by Tab, in sight and clear of the bars and of
    // the overlay scroll bars: the page's content, then the bar's own
    // buttons, its close button last, then the band's line.
    const auto walkTab = [&](const QString &when, const QString &shot) {
        QList<QWidget *> reached;
        // A stop is a control and, in a list whose cards are used again for
        // other rows, the task its card shows.
        QList<QPair<QWidget *, QString>> stops;
        const auto stopOf = [](QWidget *focus) {
            for (QWidget *part = focus; part; part = part->parentWidget()) {
                if (const auto *card = qobject_cast<const TaskCardBase *>(part))
                    return qMakePair(focus, card->task ? card->task->fileName : QString());
            }
            return qMakePair(focus, QString());
        };
        // From the window's first stop, whatever a row before left focused.
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
        for (int i = 0; i < 80; ++i) {
            if (!pressTab()) {
                faults << when + QStringLiteral("the keyboard did not come back to the window");
                break;
            }
            QWidget *focus = QApplication::focusWidget();
            if (!focus || !shown->isAncestorOf(focus) || shown->viewport() == focus)
                continue;
            if (stops.contains(stopOf(focus)))
                break;
            stops << stopOf(focus);
            reached << focus;
            const bool inBar = isInBar(focus) || focus == area->foldButton() || focus == detailsButton;
            // A list that takes the focus as a whole, a link as wide as its card.
            if (!inBar && (focus->height() > shown->viewport()->height() || focus->width() > shown->viewport()->width()))
                continue;
            const QRect seen = seenRect(focus);
            if (seen != inWindow(focus))
                faults << when + describe(focus) + QStringLiteral(" is out of sight at ") + QDebug::toString(inWindow(focus));
            for (const InfoBar *bar : area->shownBars()) {
                // The band's line may stand in the bar, over nothing of it.
                const bool over = seenRect(bar).intersects(seen)
                    && (!seenRect(bar).contains(seen) || !testsupport::coveredParts(bar, focus).isEmpty());
                if (!bar->isAncestorOf(focus) && over)
                    faults << when + QStringLiteral("%1 is under the bar \"%2\"").arg(describe(focus), bar->title);
            }
            for (const ScrollBar *bar : shown->findChildren<ScrollBar *>(Qt::FindDirectChildrenOnly)) {
                if (bar->isVisible() && seen.intersects(inWindow(bar)))
                    faults << when + describe(focus) + QStringLiteral(" is under the scroll bar");
            }
        }
        const qsizetype fold = reached.indexOf(area->foldButton());
        const qsizetype details = reached.indexOf(detailsButton);
        qsizetype lastBarStop = -1;
        for (qsizetype i = 0; i < reached.size(); ++i) {
            if (isInBar(reached.at(i)))
                lastBarStop = i;
        }
        // The page's content first, then the bar on show, its buttons before its
        // close button, then the band's line: never a bar in the middle of the page.
        const auto isBand = [&](const QWidget *w) { return isInBar(w) || w == area->foldButton() || w == detailsButton; };
        const auto firstBand = std::find_if(reached.cbegin(), reached.cend(), isBand);
        if (const auto after = std::find_if_not(firstBand, reached.cend(), isBand); after != reached.cend())
            faults << when + QStringLiteral("Tab reached %1 of the band before %2 of the page")
                          .arg(describe(*firstBand), describe(*after));
        for (const InfoBar *bar : area->shownBars()) {
            const qsizetype close = reached.indexOf(bar->closeButton);
            for (qsizetype i = close + 1; close >= 0 && i < reached.size(); ++i) {
                if (bar->isAncestorOf(reached.at(i)))
                    faults << when + QStringLiteral("Tab reached the close button of \"%1\" before %2")
                                  .arg(bar->title, describe(reached.at(i)));
            }
        }
        if (reached.size() < 3)
            faults << when + QStringLiteral("Tab reached only %1 controls of the page").arg(reached.size());
        if (lastBarStop < 0) {
            QStringList names;
            for (QWidget *w : reached)
                names << describe(w);
            faults << when + QStringLiteral("Tab reached no control of the bar: ") + names.join(QStringLiteral(", "));
        }
        if (fold < 0)
            faults << when + QStringLiteral("Tab did not reach the fold line");
        else if (fold != reached.size() - 1)
            faults << when + QStringLiteral("Tab reached the fold line at stop %1 of %2, before %3")
                          .arg(fold + 1)
                          .arg(reached.size())
                          .arg(describe(reached.at(fold + 1)));
        if ((detailsButton && detailsButton->isVisible()) && details != lastBarStop + 1)
            faults << when + QStringLiteral("Tab reached Details at stop %1, the bar's last at %2").arg(details + 1).arg(lastBarStop + 1);
        if (!stillImage(m_window.get()).save(shotPath(QStringLiteral("bars_") + page, shot, dark)))
            faults << when + QStringLiteral("the screenshot was not saved");
    };
    walkTab(QString(), QStringLiteral("tab"));

    // The fold line's button, pressed from the keyboard, brings every bar in
    // turn, whole, and back to the first.
    QSet<InfoBar *> seenBars{area->shownBars().value(0)};
    for (int turn = 0; turn < 3; ++turn) {
        area->foldButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(area->foldButton(), Qt::Key_Space);
        seenBars << area->shownBars().value(0);
        checkArea(QStringLiteral("folded on, turn %1: ").arg(turn + 1), turn == 2 ? StoreLockBar::title() : QString());
        checkDetails(QStringLiteral("folded on, turn %1: ").arg(turn + 1));
        if (turn < 2)
            QVERIFY(stillImage(m_window.get())
                        .save(shotPath(QStringLiteral("bars_") + page,
                                       QStringLiteral("more%1").arg(turn == 0 ? QString() : QString::number(turn + 1)),
                                       dark)));
    }
    if (seenBars.size() != bars().size())
        faults << QStringLiteral("%1 of %2 bars were ever shown").arg(seenBars.size()).arg(bars().size());

    // The wheel over the bar scrolls the page.
    shown->verticalScrollBar()->setValue(0);
    QWidget *first = area->shownBars().value(0);
    QVERIFY(first->isVisible());
    const QPoint over = first->rect().center();
    QWheelEvent wheel(over, first->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // As the window system's: only such a turn goes on to the parents (and
    // sendEvent would take that mark off).
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(first, &wheel);
    // Looked at once the page has glided to rest: the steps below start from a still page.
    QTRY_VERIFY(!shown->scrollDelagate->isScrolling());
    if (shown->verticalScrollBar()->maximum() > 0)
        QVERIFY2(shown->verticalScrollBar()->value() > 0, "the wheel over a bar did not scroll the page");

    // The lock gone, the newest shows: the failure to open.
    m_window->onStoreLockEnded();
    checkArea(QStringLiteral("unlocked: "), QStringLiteral("Open failed"));
    // Its "Copy path" before its close button.
    walkTab(QStringLiteral("unlocked: "), QStringLiteral("unlocked_tab"));
    QVERIFY(stillImage(m_window.get()).save(shotPath(QStringLiteral("bars_") + page, QStringLiteral("unlocked"), dark)));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
}

bool ZoomedPages::pressTab()
{
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Tab);
    return QTest::qWaitFor([&] {
        const QWidget *popup = QApplication::activePopupWidget();
        return QGuiApplication::focusWindow() == (popup ? popup->windowHandle() : m_window->windowHandle());
    });
}

bool ZoomedPages::showPage(QWidget *page)
{
    PopUpAniStackedWidget *pages = m_window->stackedWidget->view;
    if (pages->currentWidget() != page) {
        QSignalSpy rested(pages, &PopUpAniStackedWidget::aniFinished);
        m_window->switchTo(page);
        if (rested.isEmpty() && !rested.wait(5000))
            return false;
    }
    return pages->currentWidget() == page && page->pos() == QPoint(0, 0);
}

void ZoomedPages::showFinishedTasks()
{
    TaskInterface *tasks = m_window->taskInterface;
    if (tasks->successTaskView->count() == 0) {
        // Newest on top: the long names come first in the list.
        for (const QString &name :
             {QStringLiteral("Evening news"),
              QStringLiteral("A_recording_whose_name_has_no_blanks_at_all_and_is_far_too_long_"
                             "for_its_card_at_any_zoom_of_the_settings"),
              QStringLiteral("Concert, second night"),
              QStringLiteral("A_recording_whose_name_of_300_characters_has_no_blanks_").repeated(6).left(300),
              QStringLiteral("晚间新闻第二场音乐会现场录像完整版本，附字幕与花絮，").repeated(5)}) {
            emit z3i8zeService()->taskEnded(videoTask(name), true, QString());
        }
    }
    tasks->pivot->setCurrentItem(QStringLiteral("finished"));
}

void ZoomedPages::longNames_data()
{
    shot::themeRows();
}

// Cards of names of every length: each card whole inside the list, its name
// clear of its buttons and at most a few lines high, a longer one cut with
// an ellipsis.
void ZoomedPages::longNames()
{
    QFETCH(bool, dark);
    QVERIFY(lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT));
    TaskInterface *page = m_window->taskInterface;
    showFinishedTasks();
    QVERIFY(showPage(page));
    TaskCardView *list = page->successTaskView;
    QTRY_COMPARE(page->stackedWidget->currentWidget(), list);
    // The pointer over the title bar: no card takes it as the list scrolls.
    QTest::mouseMove(m_window.get(), QPoint(m_window->width() / 2 + 60, 12));

    QStringList faults;
    const auto inWindow = [&](const QWidget *widget) {
        return QRect(widget->mapTo(m_window.get(), QPoint(0, 0)), widget->size());
    };
    for (int row = 0; row < list->count(); ++row) {
        // The row's card at the top of the view.
        page->verticalScrollBar()->setValue(list->mapTo(page->view, list->rowRect(row).topLeft()).y());
        auto *card = qobject_cast<EndedTaskCardBase *>(list->findCard(list->taskAt(row)));
        QVERIFY(card);
        QTRY_VERIFY(card->isVisible());
        const QString name = list->taskAt(row)->fileName.left(24);
        if (seenRect(card) != inWindow(card))
            faults << name + QStringLiteral(": the card is cut at ") + QDebug::toString(seenRect(card));
        auto *label = qobject_cast<TaskNameLabel *>(card->nameLabel());
        QVERIFY(label);
        for (const QAbstractButton *button : card->findChildren<QAbstractButton *>()) {
            if (button->isVisible() && inWindow(button).intersects(inWindow(label)))
                faults << name + QStringLiteral(": the name lies over a button");
        }
        const QStringList lines = label->shownLines(label->contentsRect().width());
        if (lines.size() > kTaskNameMaxLines)
            faults << name + QStringLiteral(": %1 lines").arg(lines.size());
        if (label->height() < lines.size() * label->fontMetrics().lineSpacing())
            faults << name + QStringLiteral(": the name is cut by its label");
        if (list->taskAt(row)->fileName.size() >= 150 && !label->isElided())
            faults << name + QStringLiteral(": a very long name is not cut short");
        // The newest on top: the Han name, then the one of 300 characters.
        if (row < 2)
            QVERIFY(stillImage(m_window.get())
                        .save(shotPath(QStringLiteral("long_names"), row == 0 ? QStringLiteral("han") : QStringLiteral("latin"),
                                       dark)));
        // The whole of the longest name in its tooltip, inside the window.
        if (list->taskAt(row)->fileName.size() == 300) {
            QTest::mouseMove(label, label->rect().center());
            const auto shownTip = [&]() -> ToolTip * {
                for (ToolTip *tip : m_window->findChildren<ToolTip *>()) {
                    if (tip->isVisible())
                        return tip;
                }
                return nullptr;
            };
            QTRY_VERIFY(shownTip());
            ToolTip *tip = shownTip();
            QVERIFY(stillImage(m_window.get()).save(shotPath(QStringLiteral("long_names"), QStringLiteral("tooltip"), dark)));
            if (!m_window->rect().contains(QRect(tip->mapTo(m_window.get(), QPoint(0, 0)), tip->size())))
                faults << name + QStringLiteral(": the tooltip leaves the window");
            QTest::mouseMove(m_window.get(), QPoint(m_window->width() / 2 + 60, 12));
            QTRY_VERIFY(!tip->isVisible());
        }
    }
    page->verticalScrollBar()->setValue(0);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
}

ScrollArea *ZoomedPages::pageNamed(const QString &page) const
{
    if (page == QLatin1String("home"))
        return m_window->homeInterface;
    if (page == QLatin1String("task"))
        return m_window->taskInterface;
    return m_window->settingInterface;
}

QList<const QWidget *> ZoomedPages::headerOf(const QString &page) const
{
    if (page == QLatin1String("task"))
        return {m_window->taskInterface->titleLabel, m_window->taskInterface->pivot};
    if (page == QLatin1String("settings"))
        return {m_window->settingInterface->settingLabel};
    return {};
}

void ZoomedPages::contentFitsView_data()
{
    pageRows();
}

// The page's content is as wide as its view, at every zoom: nothing scrolls
// sideways, no control or text reaches past the view's right edge (a row
// too narrow for its text beside its control puts the text above it), and
// Tab brings every control of the content wholly into the view, clear of
// the vertical scroll bar.
void ZoomedPages::contentFitsView()
{
    QFETCH(QString, page);
    QFETCH(bool, dark);
    QVERIFY(lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT));
    showFinishedTasks();
    ScrollArea *shown = pageNamed(page);
    QVERIFY(showPage(shown));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::mouseMove(m_window.get(), QPoint(m_window->width() / 2 + 60, 12));
    QWidget *content = shown->widget();
    QWidget *view = shown->viewport();
    // Laid out for the view's width: the content has taken it.
    QTRY_COMPARE(content->width(), view->width() + shown->horizontalScrollBar()->maximum());

    QStringList faults;
    if (shown->horizontalScrollBar()->maximum() != 0)
        faults << QStringLiteral("the page scrolls %1 px sideways").arg(shown->horizontalScrollBar()->maximum());
    QList<const QWidget *> leaves;
    collectLeaves(content, &leaves);
    QVERIFY(leaves.size() > 3);
    for (const QWidget *leaf : std::as_const(leaves)) {
        // Where it lies unscrolled.
        const QRect inContent(leaf->mapTo(content, QPoint(0, 0)), leaf->size());
        if (inContent.right() >= view->width())
            faults << describe(leaf) + QStringLiteral(" reaches %1 px past the view's right edge")
                                           .arg(inContent.right() + 1 - view->width());
        // A text that wraps to fit has the height of all its lines, in its
        // own font (a glyph of a fallback font may stand taller than the
        // line it is scaled to). A task's name is cut to a few lines on
        // purpose (longNames looks at those).
        const auto *label = qobject_cast<const QLabel *>(leaf);
        if (label && label->wordWrap() && !qobject_cast<const TaskNameLabel *>(label)) {
            QFont font = label->font();
            font.setStyleStrategy(QFont::NoFontMerging);
            const int lines = QFontMetrics(font)
                                  .boundingRect(QRect(0, 0, label->contentsRect().width(), 100000), Qt::TextWordWrap,
                                                label->text())
                                  .height();
            if (label->contentsRect().height() < lines)
                faults << describe(leaf) + QStringLiteral(" is %1 px high, its lines need %2")
                                               .arg(label->contentsRect().height())
                                               .arg(lines);
        }
    }
    QVERIFY(stillImage(m_window.get()).save(shotPath(QStringLiteral("fit_") + page, QStringLiteral("top"), dark)));

    const auto inWindow = [&](const QWidget *widget) {
        return QRect(widget->mapTo(m_window.get(), QPoint(0, 0)), widget->size());
    };
    // Every stop of the content by Tab, from wherever the focus is.
    QSet<QWidget *> reached;
    for (int i = 0; i < 80; ++i) {
        QVERIFY(pressTab());
        QWidget *focus = QApplication::focusWidget();
        if (!focus || !content->isAncestorOf(focus))
            continue;
        if (reached.contains(focus))
            break;
        reached << focus;
        // A list that takes the focus as a whole is taller than the view.
        if (focus->height() > view->height())
            continue;
        const QRect seen = seenRect(focus);
        if (seen != inWindow(focus) || !inWindow(view).contains(seen))
            faults << describe(focus) + QStringLiteral(" is out of the view at ") + QDebug::toString(inWindow(focus))
                    + cutBy(focus);
        for (const ScrollBar *bar : shown->findChildren<ScrollBar *>(Qt::FindDirectChildrenOnly)) {
            if (bar->isVisible() && seen.intersects(inWindow(bar)))
                faults << describe(focus) + QStringLiteral(" is under the scroll bar");
        }
    }
    if (reached.isEmpty())
        faults << QStringLiteral("Tab reached nothing of the content");
    if (page == QLatin1String("home")) {
        // The rows of the first and of the longest card, at the top of the view.
        HomeInterface *home = m_window->homeInterface;
        for (QWidget *card : {static_cast<QWidget *>(home->basicSettingCard), static_cast<QWidget *>(home->advanceSettingCard)}) {
            shown->verticalScrollBar()->setValue(card->y());
            QVERIFY(stillImage(m_window.get()).save(shotPath(QStringLiteral("fit_") + page,
                                                             card == home->basicSettingCard ? QStringLiteral("basic")
                                                                                            : QStringLiteral("advance"),
                                                             dark)));
        }
        // The foot of the first card: the hint beside Download.
        shown->verticalScrollBar()->setValue(0);
        shown->ensureWidgetVisible(home->basicSettingCard->downloadButton(), 0, 20);
        QVERIFY(stillImage(m_window.get()).save(shotPath(QStringLiteral("fit_") + page, QStringLiteral("download"), dark)));
    }
    if (shown->verticalScrollBar()->maximum() > 0) {
        shown->verticalScrollBar()->setValue(shown->verticalScrollBar()->maximum());
        QVERIFY(stillImage(m_window.get()).save(shotPath(QStringLiteral("fit_") + page, QStringLiteral("end"), dark)));
        shown->verticalScrollBar()->setValue(0);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
}

void ZoomedPages::scrollBarBesideView_data()
{
    pageRows();
}

// With a lasting bar in the page's bar area, the vertical overlay scroll
// bar stands beside the view it scrolls, from its top to its bottom, clear
// of the page's header and of the bar area, also while the pointer has
// opened it; at the window's size and at its smallest.
void ZoomedPages::scrollBarBesideView()
{
    QFETCH(QString, page);
    QFETCH(bool, dark);
    QVERIFY(lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT));
    showFinishedTasks();
    ScrollArea *shown = pageNamed(page);
    const QList<const QWidget *> header = headerOf(page);
    QVERIFY(showPage(shown));
    const QSize size = m_window->size();
    m_window->onStoreLockWaiting(2);
    const auto restore = qScopeGuard([&] {
        m_window->onStoreLockEnded();
        m_window->resize(size);
        QTest::mouseMove(m_window.get(), QPoint(m_window->width() / 2 + 60, 12));
    });
    lumetta::InfoBarArea *area = shown->infoBarArea();
    QVERIFY(area);
    QTRY_VERIFY(area->height() > 0);
    QTRY_COMPARE(shown->viewport()->geometry().bottom() + 1,
                 shown->height() - shown->ownViewportMargins().bottom() - area->height());

    ScrollBar *bar = shown->scrollDelagate->vScrollBar;
    QStringList faults;
    const auto check = [&](const QString &when) {
        const QRect view = shown->viewport()->geometry();
        const QRect at = bar->geometry();
        if (at.top() < view.top() || at.bottom() > view.bottom())
            faults << when + QStringLiteral("the scroll bar at %1 runs beyond the view at %2")
                                 .arg(QDebug::toString(at), QDebug::toString(view));
        if (at.intersects(area->geometry()))
            faults << when + QStringLiteral("the scroll bar runs over the bar area");
        for (const QWidget *part : std::as_const(header)) {
            const QRect partAt(part->mapTo(shown, QPoint(0, 0)), part->size());
            if (at.intersects(partAt))
                faults << when + QStringLiteral("the scroll bar runs over the header's ") + describe(part);
        }
    };
    const auto opened = [&](const QString &part) {
        // The pointer over it opens the groove: what is drawn is where it stands.
        QTest::mouseMove(bar, bar->rect().center());
        QTRY_VERIFY(bar->isExpanded());
        QVERIFY(stillImage(m_window.get()).save(shotPath(QStringLiteral("scroll_bar_") + page, part, dark)));
        QTest::mouseMove(m_window.get(), QPoint(m_window->width() / 2 + 60, 12));
        QTRY_VERIFY(!bar->isExpanded());
    };
    if (shown->verticalScrollBar()->maximum() > 0) {
        QTRY_VERIFY(bar->isVisible());
        check(QString());
        opened(QStringLiteral("window"));
    }
    m_window->resize(m_window->minimumSize());
    QTRY_COMPARE(m_window->size(), m_window->minimumSize());
    QTRY_VERIFY(shown->verticalScrollBar()->maximum() > 0);
    QTRY_VERIFY(bar->isVisible());
    check(QStringLiteral("smallest: "));
    opened(QStringLiteral("smallest"));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
}

void ZoomedPages::pointerKeepsItsTarget_data()
{
    // Download pressed at the view's foot: its refusal comes in the band,
    // and a second click there goes to nothing the bar brought.
    // A switch of the settings clicked at the view's foot, and a bar comes.
    // Download half in view, pressed on its seen half.
    // A bar's close button double-clicked: what its going brings under the
    // pointer (Download, below the view until then) takes no click.
    themedRows("situation", {"bar after Download", "switch, then a bar", "half-seen Download", "double click on x"});
}

// What the user points at stays under the pointer: a bar that comes or goes
// scrolls no page (a click gave the focus, no key), a press takes the
// control it lands on, and what a change of layout brings under a still
// pointer takes no click for a moment.
void ZoomedPages::pointerKeepsItsTarget()
{
    QFETCH(QString, situation);
    QFETCH(bool, dark);
    QVERIFY(lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT));
    const bool settings = situation.startsWith(QLatin1String("switch"));
    ScrollArea *page = settings ? static_cast<ScrollArea *>(m_window->settingInterface)
                                : static_cast<ScrollArea *>(m_window->homeInterface);
    QVERIFY(showPage(page));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QWindow *handle = m_window->windowHandle();
    const auto inWindow = [&](const QWidget *widget) {
        return QRect(widget->mapTo(m_window.get(), QPoint(0, 0)), widget->size());
    };
    // The pointer brought to the point from the title bar, as a hand moves it.
    const auto pointAt = [&](const QPoint &at) {
        QTest::mouseMove(handle, QPoint(m_window->width() / 2 + 60, 12));
        QTest::mouseMove(handle, at);
    };
    QScrollBar *scroll = page->verticalScrollBar();
    const auto restore = qScopeGuard([&] {
        for (InfoBar *bar : m_window->findChildren<InfoBar *>())
            bar->close();
        QTest::mouseMove(handle, QPoint(m_window->width() / 2 + 60, 12));
        scroll->setValue(0);
    });
    // Its foot `by` px above the view's (below it, when negative).
    const auto scrollTo = [&](const QWidget *control, int by) {
        const int top = control->mapTo(page->widget(), QPoint(0, 0)).y();
        scroll->setValue(top + control->height() + by - page->viewport()->height());
        return scroll->value() == top + control->height() + by - page->viewport()->height();
    };
    const QString shot = QStringLiteral("pointer_") + QString(situation).replace(QLatin1Char(' '), QLatin1Char('_'));
    QStringList faults;

    if (settings) {
        SwitchButton *toggle = m_window->settingInterface->autoResetLinkCard->switchButton;
        if (!scrollTo(toggle, 2))
            QSKIP("The page shows the switch above its foot at this zoom");
        const bool was = toggle->isChecked();
        const auto back = qScopeGuard([&] {
            if (toggle->isChecked() != was)
                toggle->setChecked(was);
        });
        const QRect before = inWindow(toggle->indicator);
        pointAt(before.center());
        QTest::mouseClick(handle, Qt::LeftButton, {}, before.center());
        QCOMPARE(toggle->isChecked(), !was);
        const int value = scroll->value();
        showOpenFailure(OpenResult::NoOpener, QStringLiteral("Open failed"), m_program->filePath(QStringLiteral("videos")),
                        QString(), page, Qt::Vertical);
        QVERIFY(page->infoBarArea()->height() > 0);
        if (scroll->value() != value || inWindow(toggle->indicator) != before)
            faults << QStringLiteral("the switch moved from %1 to %2 as the bar came")
                          .arg(QDebug::toString(before), QDebug::toString(inWindow(toggle->indicator)));
        QVERIFY(stillImage(m_window.get()).save(shotPath(shot, QStringLiteral("after"), dark)));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
        return;
    }

    // A download the page can take, with no program to run it: Download tells so in a bar.
    HomeInterface *home = m_window->homeInterface;
    BasicConfigCard *basic = home->basicSettingCard;
    const QString playlist = m_program->filePath(QStringLiteral("pointer.m3u8"));
    QVERIFY(testsupport::writeFile(playlist, "#EXTM3U\n#EXT-X-ENDLIST\n"));
    const QString downloader = cfg().get(cfg().z3i8zePath).toString();
    cfg().set(cfg().z3i8zePath, m_program->filePath(QStringLiteral("no/N_z3i8ZE-RE")), false);
    const auto unset = qScopeGuard([&] {
        cfg().set(cfg().z3i8zePath, downloader, false);
        home->setDownloadLink(QString());
        basic->fileNameLineEdit()->clear();
    });
    home->setDownloadLink(playlist);
    basic->fileNameLineEdit()->setText(QStringLiteral("Episode 12"));
    QPushButton *download = basic->downloadButton();
    QTRY_VERIFY(download->isEnabled());
    // Its stream list read: the card has its rows.
    QTRY_VERIFY_WITH_TIMEOUT(basic->streamInfoNotice()->isVisibleTo(home), 20000);
    QSignalSpy downloads(download, &QAbstractButton::clicked);
    QSignalSpy toSettings(signalBus(), &SignalBus::switchToDownloaderSettingSig);

    if (situation == "bar after Download" || situation == "half-seen Download") {
        const bool half = situation.startsWith(QLatin1String("half"));
        if (!scrollTo(download, half ? -download->height() / 2 : 2))
            QSKIP("The page shows Download above its foot at this zoom");
        const QRect before = inWindow(download);
        const QRect seen = before.intersected(inWindow(page->viewport()));
        const QPoint at = seen.center();
        pointAt(at);
        const int value = scroll->value();
        QTest::mouseClick(handle, Qt::LeftButton, {}, at);
        if (downloads.count() != 1)
            faults << QStringLiteral("the press on Download took %1 clicks").arg(downloads.count());
        QTRY_VERIFY(page->infoBarArea()->height() > 0);
        if (scroll->value() != value || inWindow(download) != before)
            faults << QStringLiteral("the page scrolled %1 px as the bar came").arg(scroll->value() - value);
        if (!half) {
            // At once the second click of a double one: what the band brought there takes none.
            QTest::mouseClick(handle, Qt::LeftButton, {}, at);
            QWidget *under = m_window->childAt(at);
            if (toSettings.count() != 0)
                faults << QStringLiteral("the second click opened the settings");
            if (under != download && downloads.count() != 1)
                faults << QStringLiteral("the second click reached ") + describe(under);
        }
        QVERIFY(stillImage(m_window.get()).save(shotPath(shot, QStringLiteral("after"), dark)));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
        return;
    }

    // A bar in the band, Download below the view, where the bar's close
    // button will be once the bar has gone.
    InfoBar *bar = showOpenFailure(OpenResult::NoOpener, QStringLiteral("Open failed"),
                                   m_program->filePath(QStringLiteral("videos")), QString(), page, Qt::Vertical);
    QVERIFY(bar);
    QTRY_VERIFY(page->infoBarArea()->shownBars().value(0) == bar);
    const QPoint close = inWindow(bar->closeButton).center();
    const int centre = download->mapTo(page->widget(), QPoint(0, download->height() / 2)).y();
    scroll->setValue(centre + page->viewport()->mapTo(m_window.get(), QPoint(0, 0)).y() - close.y());
    QVERIFY2(!inWindow(page->viewport()).intersects(inWindow(download)), "Download is in sight");
    const QRect below = inWindow(download).translated(0, 0);
    QVERIFY2(below.contains(close), qPrintable(QDebug::toString(below) + QDebug::toString(close)));
    pointAt(close);
    QTest::mouseDClick(handle, Qt::LeftButton, {}, close);
    QTRY_VERIFY(page->infoBarArea()->height() == 0);
    if (inWindow(download) != below)
        faults << QStringLiteral("Download moved from %1 to %2 as the bar went")
                      .arg(QDebug::toString(below), QDebug::toString(inWindow(download)));
    if (downloads.count() != 0)
        faults << QStringLiteral("the double click on the close button pressed Download");
    QVERIFY(stillImage(m_window.get()).save(shotPath(shot, QStringLiteral("after"), dark)));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
}

void ZoomedPages::streamListKeepsDownload_data()
{
    shot::themeRows();
}

// Whatever the basic card says of the address's stream list, while it is
// read, when it cannot be read (the reason short or long), when it names no
// stream and when it lists streams of long descriptions, Download stays where
// it stood without an address: what comes or goes on the card moves no
// control from under the pointer.
void ZoomedPages::streamListKeepsDownload()
{
    QFETCH(bool, dark);
    QVERIFY(lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT));
    HomeInterface *home = m_window->homeInterface;
    QVERIFY(showPage(home));
    BasicConfigCard *basic = home->basicSettingCard;
    QPushButton *download = basic->downloadButton();
    const auto restore = qScopeGuard([&] {
        home->setDownloadLink(QString());
        home->verticalScrollBar()->setValue(0);
    });
    const QString none = m_program->filePath(QStringLiteral("streams_none.m3u8"));
    const QString page = m_program->filePath(QStringLiteral("streams_page.m3u8"));
    const QString master = m_program->filePath(QStringLiteral("streams_master.m3u8"));
    QVERIFY(testsupport::writeFile(none, "#EXTM3U\n#EXT-X-ENDLIST\n"));
    QVERIFY(testsupport::writeFile(page, "<!DOCTYPE html><html><body>Please sign in</body></html>\n"));
    QVERIFY(testsupport::writeFile(
        master, "#EXTM3U\n"
                "#EXT-X-STREAM-INF:BANDWIDTH=6400000,RESOLUTION=1920x1080,CODECS=\"avc1.640028,mp4a.40.2\","
                "FRAME-RATE=59.940\nhigh.m3u8\n"
                "#EXT-X-STREAM-INF:BANDWIDTH=640000,RESOLUTION=640x360,CODECS=\"avc1.4d401e,mp4a.40.2\","
                "FRAME-RATE=29.970\nlow.m3u8\n"));
    home->ensureWidgetVisible(download, 0, 0);
    const QPoint place = download->mapTo(m_window.get(), QPoint());
    const int scrolled = home->verticalScrollBar()->value();
    QStringList faults;
    const auto check = [&](const QString &state) {
        // Laid out as it will be drawn: the layouts' requests wait in the queue.
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (home->verticalScrollBar()->value() != scrolled)
            faults << state + QStringLiteral(": the page scrolled");
        const QPoint at = download->mapTo(m_window.get(), QPoint());
        if (at != place)
            faults << state + QStringLiteral(": Download moved by %1 px").arg(at.y() - place.y());
        QList<const QWidget *> leaves;
        collectLeaves(basic, &leaves);
        for (const QWidget *leaf : leaves) {
            const QString why = unreachable(leaf, home);
            if (!why.isEmpty())
                faults << state + QStringLiteral(": ") + describe(leaf) + QStringLiteral(": ") + why;
        }
        faults += overlaps(basic);
        home->ensureWidgetVisible(basic->streamInfoComboBox(), 0, 0);
        const QString name = QStringLiteral("stream_list_") + QString(state).replace(QLatin1Char(' '), QLatin1Char('_'));
        if (!stillImage(m_window.get()).save(shotPath(name, QStringLiteral("card"), dark)))
            faults << state + QStringLiteral(": the screenshot was not saved");
        home->verticalScrollBar()->setValue(scrolled);
    };
    // Read from a folder of the program's own: nothing to wait for but the parser.
    const auto read = [&](const QString &address, const QString &state, bool told) {
        home->setDownloadLink(address);
        check(state + QStringLiteral(", being read"));
        QTRY_VERIFY_WITH_TIMEOUT(basic->streamInfoNotice()->isVisibleTo(home) == told
                                     && (told || basic->streamInfoComboBox()->count() > 1), 20000);
        check(state);
    };
    check(QStringLiteral("no address"));
    read(none, QStringLiteral("no streams"), true);
    read(page, QStringLiteral("not a playlist"), true);
    read(master, QStringLiteral("streams found"), false);
    // The server's port closed: the longest of the reasons.
    read(QStringLiteral("http://127.0.0.1:1/live/index.m3u8"), QStringLiteral("refused"), true);
    home->setDownloadLink(QString());
    check(QStringLiteral("address cleared"));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
}

void ZoomedPages::smallestWindow_data()
{
    shot::themeRows();
}

// The window at its smallest: Tab brings every control of the home page's
// configuration cards wholly into sight, clear of the overlay scroll bars
// (the threads box among them), and with the page scrolled to its end both
// ways its last control stands clear of them too.
void ZoomedPages::smallestWindow()
{
    QFETCH(bool, dark);
    QVERIFY(lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT));
    HomeInterface *home = m_window->homeInterface;
    QVERIFY(showPage(home));
    const QSize size = m_window->size();
    const auto restore = qScopeGuard([&] { m_window->resize(size); });
    m_window->resize(m_window->minimumSize());
    QTRY_COMPARE(m_window->size(), m_window->minimumSize());
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    QStringList faults;
    const auto inWindow = [&](const QWidget *widget) {
        return QRect(widget->mapTo(m_window.get(), QPoint(0, 0)), widget->size());
    };
    const auto check = [&](const QWidget *control) {
        const QRect seen = seenRect(control);
        if (seen != inWindow(control))
            faults << describe(control) + QStringLiteral(" is out of sight at ") + QDebug::toString(inWindow(control));
        for (const ScrollBar *bar : home->findChildren<ScrollBar *>(Qt::FindDirectChildrenOnly)) {
            if (bar->isVisible() && seen.intersects(inWindow(bar)))
                faults << describe(control) + QStringLiteral(" is under the scroll bar");
        }
    };
    BasicConfigCard *basic = home->basicSettingCard;
    basic->urlLineEdit()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(basic->urlLineEdit()->hasFocus());
    bool threads = false;
    for (QWidget *focus = basic->urlLineEdit(); focus && home->isAncestorOf(focus);
         focus = QApplication::focusWidget()) {
        if (focus->width() <= home->viewport()->width())
            check(focus);
        if (focus == basic->threadCountSpinBox()) {
            threads = true;
            QVERIFY(stillImage(m_window.get()).save(shotPath(QStringLiteral("smallest"), QStringLiteral("threads"), dark)));
        }
        QVERIFY(pressTab());
    }
    QVERIFY(threads);

    home->verticalScrollBar()->setValue(home->verticalScrollBar()->maximum());
    home->horizontalScrollBar()->setValue(home->horizontalScrollBar()->maximum());
    const QWidget *last = nullptr;
    for (const QWidget *widget : home->widget()->findChildren<QWidget *>()) {
        if (isControl(widget) && widget->isVisible() && (!last || inWindow(widget).bottom() > inWindow(last).bottom()))
            last = widget;
    }
    QVERIFY(last);
    check(last);
    QVERIFY(stillImage(m_window.get()).save(shotPath(QStringLiteral("smallest"), QStringLiteral("end"), dark)));
    home->verticalScrollBar()->setValue(0);
    home->horizontalScrollBar()->setValue(0);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
}

void ZoomedPages::themeChangeKeepsPlace_data()
{
    QTest::addColumn<bool>("onShow");
    QTest::addColumn<bool>("dark"); // the theme chosen
    QTest::newRow("from the settings page, to dark") << false << true;
    QTest::newRow("from the settings page, to light") << false << false;
    QTest::newRow("on show, to dark") << true << true;
    QTest::newRow("on show, to light") << true << false;
}

// A change of theme restyles the pages where they stand: the home page,
// scrolled down, stays where the user left it, on show or behind another.
void ZoomedPages::themeChangeKeepsPlace()
{
    QFETCH(bool, onShow);
    QFETCH(bool, dark);
    const lumetta::Theme before = dark ? lumetta::Theme::LIGHT : lumetta::Theme::DARK;
    const lumetta::Theme chosen = dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT;
    cfg().set(cfg().themeMode, QVariant::fromValue(before));
    QCOMPARE(lumetta::isDarkTheme(), !dark);
    HomeInterface *home = m_window->homeInterface;
    QVERIFY(showPage(home));
    QScrollBar *scroll = home->verticalScrollBar();
    QTRY_VERIFY(scroll->maximum() > 0);
    // The name typed, then the page scrolled on to the cards below.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    LineEdit *name = home->basicSettingCard->fileNameLineEdit();
    home->ensureWidgetVisible(name);
    QTest::mouseClick(name, Qt::LeftButton);
    QTRY_VERIFY(name->hasFocus());
    const int place = scroll->maximum() / 2;
    scroll->setValue(place);
    QTRY_COMPARE(scroll->value(), place);
    const QPoint liveCard = m_window->homeInterface->liveSettingCard->mapTo(home, QPoint());
    const auto restore = qScopeGuard([&] {
        cfg().set(cfg().themeMode, QVariant::fromValue(lumetta::Theme::LIGHT));
        lumetta::setTheme(lumetta::Theme::LIGHT);
        name->clearFocus();
        scroll->setValue(0);
    });
    if (!onShow)
        QVERIFY(showPage(m_window->settingInterface));
    // As the theme card writes it.
    cfg().set(cfg().themeMode, QVariant::fromValue(chosen));
    QCOMPARE(lumetta::isDarkTheme(), dark);
    QVERIFY(showPage(home));
    QVERIFY(stillImage(m_window.get()).save(shotPath(QStringLiteral("theme_change"), onShow ? "shown" : "behind", dark)));
    QCOMPARE(scroll->value(), place);
    QCOMPARE(m_window->homeInterface->liveSettingCard->mapTo(home, QPoint()), liveCard);
}

void ZoomedPages::stepFlyoutClearOfBars_data()
{
    QTest::addColumn<bool>("byTab");
    QTest::addColumn<bool>("dark");
    for (const bool byTab : {false, true}) {
        QTest::addRow("%s light", byTab ? "Tab" : "click") << byTab << false;
        QTest::addRow("%s dark", byTab ? "Tab" : "click") << byTab << true;
    }
}

// The Record Limit's hours, just above the band while the store is
// locked: the step flyout they open lies clear of the lock's bar, opened by
// a click or by Tab, and the field stays where it was.
void ZoomedPages::stepFlyoutClearOfBars()
{
    QFETCH(bool, byTab);
    QFETCH(bool, dark);
    QVERIFY(lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT));
    HomeInterface *home = m_window->homeInterface;
    QVERIFY(showPage(home));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->onStoreLockWaiting(2);
    CompactSpinBox *hours = home->liveSettingCard->timeSpinBox()->hourSpinBox();
    const auto restore = qScopeGuard([&] {
        hours->spinFlyout->close();
        hours->clearFocus();
        m_window->onStoreLockEnded();
        home->verticalScrollBar()->setValue(0);
        // The pop-up took the window's activation with it: a tooltip shows
        // only in the active window.
        m_window->activateWindow();
        QTest::qWaitForWindowActive(m_window.get());
        QTest::mouseMove(m_window.get(), QPoint(m_window->width() / 2 + 60, 12));
    });
    lumetta::InfoBarArea *band = home->infoBarArea();
    QTRY_VERIFY(band->height() > 0);
    // The field's foot a little above the view's, as much as Tab keeps a
    // control clear of the view's edges.
    const int clear = ScrollArea::kControlSightMargin;
    const int fieldFoot = hours->mapTo(home->widget(), QPoint(0, hours->height())).y();
    home->verticalScrollBar()->setValue(fieldFoot + clear - home->viewport()->height());
    QTRY_COMPARE(hours->mapTo(home->viewport(), QPoint(0, hours->height())).y(), home->viewport()->height() - clear);
    const QPoint fieldAt = hours->mapToGlobal(QPoint());
    if (byTab) {
        // As Tab brings it from the row above.
        home->liveSettingCard->fixVttButton()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(home->liveSettingCard->fixVttButton()->hasFocus());
        hours->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(hours->hasFocus());
    } else {
        QTest::mouseClick(hours->compactSpinButton, Qt::LeftButton);
    }
    QTRY_VERIFY(hours->spinFlyout->isVisible());
    const QRect drawn(hours->spinFlyoutView->mapToGlobal(QPoint()), hours->spinFlyoutView->size());
    QStringList faults;
    for (const InfoBar *bar : band->shownBars()) {
        if (drawn.intersects(QRect(bar->mapToGlobal(QPoint()), bar->size())))
            faults << QStringLiteral("the flyout at %1 lies over the bar \"%2\"").arg(QDebug::toString(drawn), bar->title);
    }
    const QRect bandAt(home->mapToGlobal(band->geometry().topLeft()), band->geometry().size());
    if (drawn.intersects(bandAt))
        faults << QStringLiteral("the flyout at %1 lies over the band at %2")
                      .arg(QDebug::toString(drawn), QDebug::toString(bandAt));
    if (!QRect(m_window->mapToGlobal(QPoint()), m_window->size()).contains(drawn))
        faults << QStringLiteral("the flyout at %1 leaves the window").arg(QDebug::toString(drawn));
    if (hours->mapToGlobal(QPoint()) != fieldAt)
        faults << QStringLiteral("the field moved");
    // Its buttons step the field still.
    QTest::mouseClick(hours->spinFlyoutView->upButton, Qt::LeftButton);
    if (hours->value() != 1)
        faults << QStringLiteral("the flyout's up button stepped the hours to %1").arg(hours->value());
    hours->setValue(0);
    QVERIFY(stillImage(m_window.get()).save(shotPath(QStringLiteral("step_flyout"), byTab ? "tab" : "click", dark)));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
}

void ZoomedPages::toldWhole_data()
{
    // "cut recording(s)": what the end of the program cut short, told at
    // the next start over every page; "skipped lines": a batch file's lines
    // that gave nothing; "restart renamed": a restart whose video takes
    // another name; "quit saving": a quit that waits for recordings' saves.
    themedRows("told", {"cut recording", "cut recordings", "skipped lines", "restart renamed", "quit saving"});
}

// What the window tells in a bar of its own, or in the toast of a quit that
// waits, lies whole in the window at every zoom: the bar the one on show in
// its page's band, below what the page scrolls; its title, text and buttons
// whole and clear of each other; a text with no room cut behind "Details".
void ZoomedPages::toldWhole()
{
    QFETCH(QString, told);
    QFETCH(bool, dark);
    QVERIFY(lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT));
    ScrollArea *shown = told == "restart renamed" ? static_cast<ScrollArea *>(m_window->taskInterface)
        : told == "cut recordings"                ? static_cast<ScrollArea *>(m_window->settingInterface)
                                                  : static_cast<ScrollArea *>(m_window->homeInterface);
    QVERIFY(showPage(shown));
    const auto inWindow = [&](const QWidget *widget) {
        return QRect(widget->mapTo(m_window.get(), QPoint(0, 0)), widget->size());
    };
    const QString shot = QString(told).replace(QLatin1Char(' '), QLatin1Char('_'));
    const auto closeAll = qScopeGuard([&] {
        for (InfoBar *bar : m_window->findChildren<InfoBar *>())
            bar->close();
    });
    QStringList faults;
    // Each part whole in the window, its text whole in it.
    const auto checkParts = [&](const QWidget *shownPart) {
        QList<const QWidget *> leaves;
        collectLeaves(shownPart, &leaves);
        for (const QWidget *leaf : leaves) {
            if (seenRect(leaf) != inWindow(leaf))
                faults << describe(leaf) + QStringLiteral(" is cut at ") + QDebug::toString(seenRect(leaf));
            const auto *label = qobject_cast<const QLabel *>(leaf);
            if (label && label->wordWrap() && label->height() < label->heightForWidth(label->width()))
                faults << describe(leaf) + QStringLiteral(": its lines are cut");
            if (label && !label->wordWrap() && label->width() < label->minimumSizeHint().width())
                faults << describe(leaf) + QStringLiteral(": its text is cut, %1 of %2 px shown")
                                               .arg(label->width())
                                               .arg(label->minimumSizeHint().width());
        }
        faults += overlaps(shownPart);
    };

    if (told == "quit saving") {
        QuitSavingNotice notice(m_window.get(), nullptr, false);
        notice.show(12);
        auto *toast = m_window->findChild<StateToolTip *>();
        QVERIFY(toast);
        QTRY_VERIFY(toast->isVisible());
        QVERIFY(!stillImage(m_window.get()).isNull());
        if (!m_window->rect().contains(inWindow(toast)))
            faults << QStringLiteral("the toast leaves the window: ") + QDebug::toString(inWindow(toast));
        if (toast->contentLabel->text() != QuitSavingNotice::content(12))
            faults << QStringLiteral("the toast says \"%1\"").arg(toast->contentLabel->text());
        checkParts(toast);
        QVERIFY(stillImage(m_window.get()).save(shotPath(QStringLiteral("told"), shot, dark)));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
        return;
    }

    QString title;
    if (told.startsWith(QLatin1String("cut recording"))) {
        QList<TaskPtr> cut;
        for (const QString &name : {QStringLiteral("Evening news, second night"), QStringLiteral("Concert")}) {
            auto task = std::make_shared<Task>();
            task->fileName = name;
            task->saveFolder = m_program->filePath(QStringLiteral("videos/Recorded live on the second night"));
            task->isLiveRealTimeMerge = true;
            cut << task;
        }
        if (told == "cut recording")
            cut = cut.mid(0, 1);
        emit z3i8zeService()->recordingsCut(cut);
        title = CutRecordingsBar::title(int(cut.size()));
    } else if (told == "skipped lines") {
        BatchSkips skips;
        skips.unusable = {2, 5};
        skips.tooLong = {7};
        skips.limit = SaveNameLimit(SaveNameLimit::kCommonNameMax, SaveNameLimit::Unit::Bytes);
        SkippedLinesBar *skipped = m_window->homeInterface->skippedLinesBar;
        skipped->tell(m_program->filePath(QStringLiteral("recordings of the second night.txt")), skips);
        title = skipped->title();
    } else {
        auto *restarts = m_window->taskInterface->findChild<RestartQueue *>();
        QVERIFY(restarts);
        emit restarts->restarted(true, QString(), QStringLiteral("Evening news, second night_2027-01-02_14-30-35"),
                                 DownloadNamePlanner::NameTaken::File);
        title = QCoreApplication::translate("TaskInterface", "Task created");
    }
    lumetta::InfoBarArea *area = shown->infoBarArea();
    QVERIFY(area);
    InfoBar *bar = nullptr;
    for (InfoBar *made : shown->findChildren<InfoBar *>()) {
        if (made->title == title)
            bar = made;
    }
    QVERIFY(bar);
    QTRY_VERIFY(bar->isVisible());
    // A lasting bar is the one on show in the band.
    if (area->holds(bar) && area->shownBars() != QList<InfoBar *>{bar})
        faults << QStringLiteral("%1 bars on show in the band").arg(area->shownBars().size());
    QVERIFY(!stillImage(m_window.get()).isNull());
    if (seenRect(bar) != inWindow(bar))
        faults << QStringLiteral("the bar is cut at ") + QDebug::toString(seenRect(bar));
    // A toast passes over the page; a lasting bar stands below it.
    if (area->holds(bar) && inWindow(bar).intersects(inWindow(shown->viewport())))
        faults << QStringLiteral("the bar lies over the page's view");
    checkParts(bar);
    const QWidget *details = detailsOf(area);
    if (bar->isContentCut() != (details && details->isVisible()))
        faults << QStringLiteral("cut: %1, Details shown: %2").arg(bar->isContentCut()).arg(details && details->isVisible());
    // Laid in lines, each word of it there.
    const auto words = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); };
    if (!bar->isContentCut() && words(bar->contentLabel->text()) != words(bar->content))
        faults << QStringLiteral("the bar says \"%1\"").arg(bar->contentLabel->text());
    // A toast's text of four lines or more takes the most of its width, not a column beside its title.
    if (!area->holds(bar) && bar->contentLabel->text().count(QLatin1Char('\n')) >= 3
        && bar->contentLabel->width() * 2 < bar->width())
        faults << QStringLiteral("the toast's text takes %1 of its %2 px in %3 lines")
                      .arg(bar->contentLabel->width())
                      .arg(bar->width())
                      .arg(bar->contentLabel->text().count(QLatin1Char('\n')) + 1);
    QVERIFY(stillImage(m_window.get()).save(shotPath(QStringLiteral("told"), shot, dark)));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
}

void ZoomedPages::namesBreakAtSeparators_data()
{
    shot::themeRows();
}

// On a card of every kind a long name breaks where the bars break their
// texts, at a blank, after a path's separator or beside a wide character,
// never inside a name (at a hyphen) that would fit a line; one wider than
// its line breaks where it must.
void ZoomedPages::namesBreakAtSeparators()
{
    QFETCH(bool, dark);
    QVERIFY(lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT));
    TaskInterface *page = m_window->taskInterface;
    QVERIFY(showPage(page));
    const auto made = [&](const QString &name, bool live, bool liveKnown) {
        TaskPtr task = videoTask(name);
        task->isLive = live;
        task->liveKnown = liveKnown;
        return task;
    };
    struct Shown
    {
        QString kind;
        QString pivotItem;
        TaskCardView *list;
        TaskPtr task;
    };
    const QString downloading = QStringLiteral("downloading");
    // Newest on top: each card the first of its list.
    const QList<Shown> cards{
        {QStringLiteral("on_demand"), downloading, page->downloadingTaskView,
         made(QStringLiteral("Late-night concert, re-recorded for the second-hand shop"), false, true)},
        {QStringLiteral("recording"), downloading, page->downloadingTaskView,
         made(QStringLiteral("Evening news, second night_2027-01-02, the late-night re-run"), true, true)},
        {QStringLiteral("untold"), downloading, page->downloadingTaskView,
         made(QStringLiteral("show_2027-01-03_01-33-56_2027-01-03_01-39-07, a re-run of the late-night show"), false,
              false)},
        {QStringLiteral("finished"), QStringLiteral("finished"), page->successTaskView,
         made(QStringLiteral("Second-hand news, re-recorded_2027-01-02 at the late-night desk"), false, true)},
        {QStringLiteral("failed"), QStringLiteral("failed"), page->failedTaskView,
         made(QStringLiteral("Re-tried stream, the late-night news of the second-hand shop"), false, true)},
    };
    const auto removeAll = qScopeGuard([&] {
        for (const Shown &shown : cards)
            shown.list->removeTask(shown.task);
        page->pivot->setCurrentItem(downloading);
    });
    for (const Shown &shown : cards) {
        if (shown.list == page->downloadingTaskView)
            emit z3i8zeService()->taskCreated(shown.task);
        else
            emit z3i8zeService()->taskEnded(shown.task, shown.list == page->successTaskView,
                                            QStringLiteral("the downloader ended with status 1"));
    }
    // The failure's bar closed: the cards in the whole view.
    for (InfoBar *bar : m_window->findChildren<InfoBar *>())
        bar->close();
    QTRY_VERIFY(m_window->findChildren<InfoBar *>().isEmpty());
    // The pointer over the title bar: no card takes it as the list scrolls.
    QTest::mouseMove(m_window.get(), QPoint(m_window->width() / 2 + 60, 12));

    QStringList faults;
    for (const Shown &shown : cards) {
        page->pivot->setCurrentItem(shown.pivotItem);
        TaskCardView *list = shown.list;
        QTRY_COMPARE(page->stackedWidget->currentWidget(), list);
        int row = 0;
        while (row < list->count() && list->taskAt(row) != shown.task)
            ++row;
        QVERIFY2(row < list->count(), qPrintable(shown.kind));
        // The card at the top of the view (a list makes the cards it shows).
        page->verticalScrollBar()->setValue(list->mapTo(page->view, list->rowRect(row).topLeft()).y());
        TaskCardBase *card = nullptr;
        QTRY_VERIFY((card = list->findCard(shown.task)) && card->isVisible());
        auto *label = qobject_cast<TaskNameLabel *>(card->nameLabel());
        QVERIFY2(label, qPrintable(shown.kind));
        const int width = label->contentsRect().width();
        const QStringList lines = label->shownLines(width);
        const QStringList inside =
            testsupport::breaksInsideNames(shown.task->fileName, lines, label->fontMetrics(), width);
        if (!inside.isEmpty())
            faults << QStringLiteral("%1: breaks inside %2 in %3")
                          .arg(shown.kind, inside.join(QStringLiteral(", ")), lines.join(QLatin1Char('|')));
        if (label->height() < lines.size() * label->fontMetrics().lineSpacing())
            faults << shown.kind + QStringLiteral(": the name is cut by its label");
        QVERIFY(stillImage(m_window.get()).save(shotPath(QStringLiteral("name_breaks"), shown.kind, dark)));
    }
    page->verticalScrollBar()->setValue(0);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
}

// ------------------------------------------------------------------ every zoom

int main(int argc, char *argv[])
{
    return zoomstarts::zoomMain(
        argc, argv, zoomstarts::zoomStarts(), [&](windowtest::ProgramFixture *program, const zoomstarts::ThisStart &start) {
            ZoomedPages test(program, start);
            return QTest::qExec(&test, argc, argv);
        });
}

#include "tst_x11_zoomed_pages.moc"
#include "moc_zoom_starts.cpp"
