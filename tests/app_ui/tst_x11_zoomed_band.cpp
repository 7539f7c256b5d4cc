// The band of lasting bars at the foot of the pages at every zoom the
// settings offer, on a 1280 x 800 screen, in both themes (the program is
// started once per zoom, as in the zoomed pages' case): the lock's bar stays
// on show while it lasts, the fold line's button stays under the pointer
// that pages with it, and a bar that tells what to do next keeps that in
// sight where the band cuts its text.
#include "app/common/config.h"
#include "app/common/setting.h"
#include "app/common/utils.h"
#include "app/components/downloader_missing_bar.h"
#include "app/components/open_failure_bar.h"
#include "app/components/store_lock_bar.h"
#include "app/service/run/run_outcome.h"
#include "app/service/z3i8ze_service.h"
#include "app/view/home_interface.h"
#include "app/view/main_window.h"
#include "app/view/setting_interface.h"
#include "app/view/task_interface.h"
#include "main_window_fixture.h"
#include "support/seen_rect.h"
#include "widget_reach.h"
#include "zoom_starts.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/scroll_area.h"
#include "toolkit/components/widgets/stacked_widget.h"
#include "toolkit/window/stacked_widget.h"
#include "toolkit/x11_shot.h"

#include <QtTest>

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>

#include <memory>
#include <vector>

using namespace cadmora;
using namespace widgetreach;
using testsupport::seenRect;

namespace {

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

QRect inWindow(const QWidget *widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// Where the window system last said the pointer moved to, while it lives.
class PointerMoves : public QObject
{
public:
    PointerMoves() { qApp->installEventFilter(this); }
    QPoint last;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::MouseMove && e->spontaneous() && watched->isWindowType())
            last = static_cast<QMouseEvent *>(e)->globalPosition().toPoint();
        return false;
    }
};

// The downloader chosen at a long path where nothing is, for the life of the object.
class MissingDownloader
{
public:
    explicit MissingDownloader(const windowtest::ProgramFixture *program)
        : m_chosen(cfg().get(cfg().z3i8zePath).toString())
    {
        cfg().set(cfg().z3i8zePath,
                  program->filePath(QStringLiteral("tools/downloaders/stream-tools/").repeated(5)
                                    + QStringLiteral("N_z3i8ZE-RE")),
                  false);
    }
    ~MissingDownloader() { cfg().set(cfg().z3i8zePath, m_chosen, false); }
    MissingDownloader(const MissingDownloader &) = delete;
    MissingDownloader &operator=(const MissingDownloader &) = delete;

private:
    QString m_chosen;
};

} // namespace

class ZoomedBand : public QObject
{
    Q_OBJECT
public:
    ZoomedBand(windowtest::ProgramFixture *program, const zoomstarts::ThisStart &start)
        : m_program(program), m_start(start)
    {}

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void lockStaysOnShow_data() { shot::themeRows(); }
    void lockStaysOnShow();
    void lineStaysUnderPointer_data() { shot::themeRows(); }
    void lineStaysUnderPointer();
    void nextStepInSight_data();
    void nextStepInSight();

private:
    // The page on show and at rest: a switch slides it in first.
    bool showPage(QWidget *page);
    // The screen's pointer brought to the point of the window from its title
    // bar, as a hand moves it (what Qt tells of enter and leave at a show or
    // a hide follows the screen's pointer); whether its moves came.
    bool pointAt(const QPoint &at);
    // The task page on show in the theme, its band holding a download that
    // failed (no tray to tell it) and the store's lock, which is on show.
    lumetta::InfoBarArea *taskBand(bool dark);
    // A file of the task page's that could not be opened, told in its band.
    InfoBar *failOpen();
    QString shotPath(const QString &part, bool dark) const
    {
        return m_start.shotPath(QStringLiteral("zoomed_band"), part, dark);
    }

    windowtest::ProgramFixture *m_program;
    zoomstarts::ThisStart m_start;
    zoomstarts::Catalogues m_catalogues;
    std::unique_ptr<MainWindow> m_window;
};

void ZoomedBand::initTestCase()
{
    zoomstarts::showWindow(m_program, m_start, m_catalogues, m_window);
    if (QTest::currentTestFailed())
        return;
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void ZoomedBand::cleanupTestCase()
{
    m_window.reset();
}

void ZoomedBand::init()
{
    // The pointer over the title bar: no tooltip over what is looked at.
    QVERIFY(pointAt(QPoint(m_window->width() / 2 + 60, 12)));
}

void ZoomedBand::cleanup()
{
    m_window->onStoreLockEnded();
    for (InfoBar *bar : m_window->findChildren<InfoBar *>())
        bar->close();
    QTRY_VERIFY(m_window->findChildren<InfoBar *>().isEmpty());
}

bool ZoomedBand::showPage(QWidget *page)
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

bool ZoomedBand::pointAt(const QPoint &at)
{
    QWidget *window = m_window.get();
    PointerMoves moves;
    for (const QPoint &point : {QPoint(window->width() / 2 + 60, 12), at}) {
        const QPoint global = window->mapToGlobal(point);
        // The screen's pixels are whole at any zoom.
        const auto near = [&](const QPoint &p) { return (p - global).manhattanLength() <= 2; };
        // Already there, it does not move.
        if (near(QCursor::pos()))
            continue;
        QCursor::setPos(global);
        if (!QTest::qWaitFor([&] { return near(moves.last); }, 5000))
            return false;
    }
    return true;
}

lumetta::InfoBarArea *ZoomedBand::taskBand(bool dark)
{
    TaskInterface *tasks = m_window->taskInterface;
    if (!lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT) || !showPage(tasks))
        return nullptr;
    auto task = std::make_shared<Task>();
    task->fileName = QStringLiteral("Episode 12");
    emit z3i8zeService()->taskEnded(
        task, false, RunOutcome::endedWithoutVideo(1, QStringLiteral("The remote server returned an error: (404) Not Found.")));
    m_window->onStoreLockWaiting(2);
    lumetta::InfoBarArea *band = tasks->infoBarArea();
    return band->shownBar() && band->shownBar()->title == StoreLockBar::title() ? band : nullptr;
}

InfoBar *ZoomedBand::failOpen()
{
    return showOpenFailure(OpenResult::NoOpener, QStringLiteral("Open failed"),
                           m_program->filePath(QStringLiteral("videos")), QString(), m_window->taskInterface,
                           Qt::Vertical);
}

// Paged away from the lock's bar, the user sees it again as soon as another
// bar comes, which waits behind it on the fold line, counted.
void ZoomedBand::lockStaysOnShow()
{
    QFETCH(bool, dark);
    lumetta::InfoBarArea *band = taskBand(dark);
    QVERIFY(band);

    QAbstractButton *fold = band->foldButton();
    QVERIFY(fold->isVisible());
    const QPoint at = inWindow(fold).center();
    QVERIFY(pointAt(at));
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, at);
    QVERIFY(band->shownBar()->title != StoreLockBar::title());
    QVERIFY(stillImage(m_window.get()).save(shotPath(QStringLiteral("lock_paged"), dark)));

    InfoBar *came = failOpen();
    QVERIFY(band->holds(came));
    QCOMPARE(band->shownBar()->title, StoreLockBar::title());
    QVERIFY(came->isHidden());
    QCOMPARE(band->foldedCount(), 2);
    QVERIFY2(fold->text().contains(QLatin1Char('2')), qPrintable(fold->text()));
    const InfoBar *lock = band->shownBar();
    QCOMPARE(seenRect(lock), inWindow(lock));
    QVERIFY(stillImage(m_window.get()).save(shotPath(QStringLiteral("lock_again"), dark)));
}

// Pressed at one point again and again, the fold line's button brings each
// bar in turn: it stays where it was, highlighted while the pointer rests
// on it, and no bar's button or text comes under the pointer. Moved from
// under the pointer (a bar it counted goes), it loses its highlight.
void ZoomedBand::lineStaysUnderPointer()
{
    QFETCH(bool, dark);
    // Of every shape: with a button below its text or none, short or cut.
    lumetta::InfoBarArea *band = taskBand(dark);
    QVERIFY(band);
    failOpen();
    const MissingDownloader missing(m_program);
    InfoBar *downloader = showDownloaderMissing(m_window->taskInterface);
    QCOMPARE(band->bars().size(), 4);
    QAbstractButton *fold = band->foldButton();
    QVERIFY(fold->isVisible());
    const QRect place = inWindow(fold);
    // At its start, before its icon.
    const QPoint at(place.left() + 4, place.center().y());
    QVERIFY(pointAt(at));
    QVERIFY(fold->underMouse());
    QSignalSpy presses(fold, &QAbstractButton::clicked);
    // What the bars' own buttons take ("Show failed tasks", "Copy path", ...).
    std::vector<std::pair<QAbstractButton *, std::unique_ptr<QSignalSpy>>> barPresses;
    for (InfoBar *bar : band->bars()) {
        for (QAbstractButton *button : bar->findChildren<QAbstractButton *>())
            barPresses.emplace_back(button, std::make_unique<QSignalSpy>(button, &QAbstractButton::pressed));
    }
    QStringList faults;
    QList<InfoBar *> seen;
    for (int press = 0; press <= band->bars().size(); ++press) {
        InfoBar *bar = band->shownBar();
        const QString when = QStringLiteral("\"%1\" on show: ").arg(bar->title);
        if (!seen.contains(bar))
            seen << bar;
        if (inWindow(fold) != place)
            faults << when + QStringLiteral("the line's button moved to ") + QDebug::toString(inWindow(fold));
        if (m_window->childAt(at) != fold)
            faults << when + describe(m_window->childAt(at)) + QStringLiteral(" is under the pointer");
        if (!fold->underMouse())
            faults << when + QStringLiteral("the button under the pointer is not highlighted");
        for (const QAbstractButton *button : {fold, band->detailsButton()}) {
            if (!button->isVisible())
                continue;
            if (seenRect(button) != inWindow(button))
                faults << when + describe(button) + QStringLiteral(" is cut");
            for (const QWidget *part : testsupport::coveredParts(bar, button))
                faults << when + describe(button) + QStringLiteral(" lies over ") + describe(part);
        }
        if (seenRect(bar) != inWindow(bar))
            faults << when + QStringLiteral("the bar is cut at ") + QDebug::toString(seenRect(bar));
        QVERIFY(stillImage(m_window.get()).save(shotPath(QStringLiteral("line_%1").arg(press + 1), dark)));
        if (press < band->bars().size())
            QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, at);
    }
    if (presses.count() != band->bars().size())
        faults << QStringLiteral("%1 of %2 presses paged").arg(presses.count()).arg(band->bars().size());
    if (seen.size() != band->bars().size())
        faults << QStringLiteral("%1 of %2 bars were shown").arg(seen.size()).arg(band->bars().size());
    for (const auto &[button, spy] : barPresses) {
        if (!spy->isEmpty())
            faults << describe(button) + QStringLiteral(" was pressed");
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));

    // A bar it counted goes: narrower, it leaves the pointer at its start,
    // and the highlight goes with it.
    downloader->close();
    QTRY_COMPARE(band->bars().size(), 3);
    QTRY_COMPARE(fold->underMouse(), m_window->childAt(at) == fold);
    QVERIFY(fold->isVisible());
    QVERIFY(stillImage(m_window.get()).save(shotPath(QStringLiteral("line_narrowed"), dark)));
}

void ZoomedBand::nextStepInSight_data()
{
    themedRows("page", {"home", "settings"});
}

// A downloader chosen at a long path that is not there: the bar that says
// so (on a download page, or on the settings page) keeps what to do next in
// sight below the start of its text where the band cuts it, whenever the
// band shows more than one line of that text; Details opens the whole.
void ZoomedBand::nextStepInSight()
{
    QFETCH(QString, page);
    QFETCH(bool, dark);
    QVERIFY(lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT));
    const MissingDownloader missing(m_program);
    const bool settings = page == QLatin1String("settings");
    ScrollArea *shown = settings ? static_cast<ScrollArea *>(m_window->settingInterface)
                                 : static_cast<ScrollArea *>(m_window->homeInterface);
    // The settings page tells of its downloader as it shows.
    if (settings)
        QVERIFY(showPage(m_window->homeInterface));
    QVERIFY(showPage(shown));
    if (!settings)
        showDownloaderMissing(shown);
    lumetta::InfoBarArea *band = shown->infoBarArea();
    QTRY_VERIFY(band->shownBar());
    const InfoBar *bar = band->shownBar();
    // What to do, after the path.
    QVERIFY2(bar->content.contains(QLatin1Char('\n')), qPrintable(bar->content));
    const QString step = bar->content.section(QLatin1Char('\n'), -1);
    const QStringList lines = bar->contentLabel->text().split(QLatin1Char('\n'));
    QStringList faults;
    if (lines.size() > 1 && lines.last() != step)
        faults << QStringLiteral("the bar shows \"%1\"").arg(bar->contentLabel->text());
    if (bar->isContentCut() != band->detailsButton()->isVisible())
        faults << QStringLiteral("cut: %1, Details shown: %2").arg(bar->isContentCut()).arg(band->detailsButton()->isVisible());
    if (seenRect(bar) != inWindow(bar))
        faults << QStringLiteral("the bar is cut at ") + QDebug::toString(seenRect(bar));
    if (inWindow(bar).intersects(inWindow(shown->viewport())))
        faults << QStringLiteral("the bar lies over the page's view");
    QVERIFY(stillImage(m_window.get()).save(shotPath(QStringLiteral("step_") + page, dark)));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
}

int main(int argc, char *argv[])
{
    return zoomstarts::zoomMain(
        argc, argv, zoomstarts::zoomStarts(), [&](windowtest::ProgramFixture *program, const zoomstarts::ThisStart &start) {
            ZoomedBand test(program, start);
            return QTest::qExec(&test, argc, argv);
        });
}

#include "tst_x11_zoomed_band.moc"
#include "moc_zoom_starts.cpp"
