// Failures told on the task page as a user meets them, at 100 % and 200 %,
// in both themes. The failed card's tooltips: the long name's, with the
// failure's reason under it, on a window against the screen's right edge,
// and the picture's, on a window against the screen's left edge, where the
// tooltip centred over the picture would stand left of the window; each
// wraps to the screen and stays on it. The "cannot open" bar when the
// desktop's opener ran and found no program for what it was given (a
// stand-in that ends with 3), for a log and for a web page, with the path or
// the address and its Copy button whole on the page.
#include "task_page_fixture.h"

#include "app/common/platform/desktop_launcher.h"
#include "app/common/logger.h"
#include "app/components/open_failure_bar.h"
#include "app/components/task_cards/failed_task_card.h"
#include "app/components/task_name_label.h"
#include "app/service/run/run_outcome.h"
#include "app/service/z3i8ze_service.h"
#include "app/view/task_interface.h"

#include "toolkit/components/navigation/segmented_widget.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/tool_tip.h"
#include "toolkit/x11_shot.h"

#include <QApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QtTest>

#include <algorithm>

using namespace cadmora;

namespace {

const QString kLongName = QStringLiteral("A_recording_whose_name_has_no_blanks_at_all_and_is_far_too_long_"
                                         "for_its_card_at_any_zoom_of_the_settings_")
                              .repeated(2);

ToolTip *shownTip()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *tip = qobject_cast<ToolTip *>(top); tip && tip->isVisible() && tip->windowOpacity() == 1.0)
            return tip;
    }
    return nullptr;
}

} // namespace

class tst_X11FailuresTold : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fixture.start(false)); }
    void cleanupTestCase()
    {
        lumetta::setTheme(lumetta::Theme::LIGHT);
        m_fixture.stop();
    }
    void cleanup() { taskpage::flushDeletes(); }

    void failedCardToolTips_data() { shot::scaledThemeRows("over", {"name", "picture"}); }
    void failedCardToolTips();
    void openerFoundNoProgram_data() { shot::scaledThemeRows("what", {"log", "web page"}); }
    void openerFoundNoProgram();

private:
    const QString m_shotFolder = QDir::currentPath();
    taskpage::Fixture m_fixture;
};

void tst_X11FailuresTold::failedCardToolTips()
{
    QFETCH(int, scale);
    QFETCH(bool, dark);
    QFETCH(QString, over);
    QString failure;
    if (!shot::atScale(scale, m_shotFolder, &failure)) {
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        return;
    }
    QScreen *screen = QGuiApplication::primaryScreen();

    QWidget window;
    window.setObjectName(QStringLiteral("pageWindow"));
    auto *page = new TaskInterface(&window);
    QVERIFY(shot::preparePage(&window, dark, QStringLiteral("QWidget#pageWindow")));
    const QRect area = screen->availableGeometry();
    window.resize(std::min(960, area.width()), std::min(700, area.height()));
    page->resize(window.size());
    // The name against the screen's right edge, the picture against its left.
    window.move(over == QLatin1String("name") ? QPoint(area.right() + 1 - window.width(), area.top())
                                              : area.topLeft());
    auto failed = m_fixture.makeTask(kLongName, TaskStatus::FAILED);
    {
        const std::shared_ptr<Logger> log = Logger::get(QStringLiteral("Tasks/long failed"), false);
        failed->logFile = log->logFile();
        log->info(QStringLiteral("ERROR: The remote server returned an error: (404) Not Found."));
        log->error(RunOutcome::failureMessage(
            failed->fileName, RunOutcome::endedWithoutVideo(
                                  1, QStringLiteral("The remote server returned an error: (404) Not Found."))));
    }
    page->failedTaskView->addTask(failed);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    page->pivot->setCurrentItem(QStringLiteral("failed"));
    auto *card = static_cast<FailedTaskCard *>(page->failedTaskView->findCard(failed));
    QVERIFY(card);
    QTRY_VERIFY(card->isVisible());

    QWidget *target = over == QLatin1String("name") ? static_cast<QWidget *>(card->fileNameLabel)
                                                    : static_cast<QWidget *>(card->imageLabel);
    QTest::mouseMove(&window, target->mapTo(&window, QPoint(4, 4)));
    QTRY_VERIFY_WITH_TIMEOUT(shownTip(), 5000);
    ToolTip *tip = shownTip();
    const QString told = tip->label->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
    QVERIFY2(told.contains(QStringLiteral("(404) Not Found")), qPrintable(told));
    QVERIFY2(area.contains(tip->frameGeometry()), qPrintable(QDebug::toString(tip->frameGeometry())));
    const QRect shown = window.frameGeometry().united(tip->frameGeometry()).intersected(screen->geometry());
    QVERIFY(!shot::grabSaved(&window, m_shotFolder + QStringLiteral("/task_tool_tip_%1_%2").arg(over).arg(scale),
                             dark, shown)
                 .isNull());
    QTest::mouseMove(&window, QPoint(window.width() - 4, window.height() - 4));
    QTRY_VERIFY(!shownTip());
}

void tst_X11FailuresTold::openerFoundNoProgram()
{
    QFETCH(int, scale);
    QFETCH(bool, dark);
    QFETCH(QString, what);
    QString failure;
    if (!shot::atScale(scale, m_shotFolder, &failure)) {
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        return;
    }
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    // A page of the program's own, which keeps its view clear of its bars.
    auto *page = new TaskInterface;
    QVERIFY(shot::hostPage(&window, page, QSize(std::min(960, area.width()), std::min(700, area.height())), dark));
    window.move(area.topLeft());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QString log = m_fixture.filePath(QStringLiteral("logs/Tasks/A recording of the evening news.log"));
    taskpage::touch(log, "ERROR: The remote server returned an error: (404) Not Found.\n");
    {
        const testsupport::NoOpener none(m_fixture.catcher.get());
        const testsupport::StandInOpener opener(OpenFailure::kNoProgramSet);
        DesktopLauncher launcher;
        if (what == QLatin1String("log"))
            openLog(log, page);
        else
            openWebPage(QStringLiteral("https://example.org/help/downloading-live-streams"), page);
        QTRY_VERIFY(launcher.children().isEmpty());
    }
    InfoBar *bar = nullptr;
    QTRY_VERIFY((bar = page->findChild<InfoBar *>()) && bar->isVisible());
    const lumetta::InfoBarManager *manager = lumetta::InfoBarManager::find(bar->position);
    QVERIFY(manager);
    const auto atRest = [manager] {
        const QList<QPropertyAnimation *> anis = manager->slideAnis();
        return std::all_of(anis.cbegin(), anis.cend(),
                           [](QPropertyAnimation *ani) { return ani->state() == QAbstractAnimation::Stopped; });
    };
    QVERIFY2(bar->content.startsWith(QStringLiteral("The desktop could not open")), qPrintable(bar->content));
    // The path or the address and its button whole on the page, once the bar
    // has come to rest: it is placed again once its lines are laid out.
    auto *copy = bar->findChild<PushButton *>();
    QVERIFY(copy);
    QVERIFY(copy->isVisible());
    const auto button = [&] { return QRect(copy->mapTo(page, QPoint()), copy->size()); };
    QTRY_VERIFY2(atRest() && page->rect().contains(button()), qPrintable(QDebug::toString(button())));
    const QString target = what == QLatin1String("log") ? QDir::toNativeSeparators(log) : QStringLiteral("https://");
    QVERIFY2(bar->content.contains(target), qPrintable(bar->content));
    const QString name =
        QStringLiteral("/open_failure_%1_%2").arg(what == QLatin1String("log") ? "log" : "web_page").arg(scale);
    QVERIFY(!shot::grabSaved(&window, m_shotFolder + name, dark).isNull());
    bar->close();
}

QTEST_MAIN(tst_X11FailuresTold)
#include "tst_x11_failures_told.moc"
