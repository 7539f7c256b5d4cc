// The failed card's tooltips as a user meets them, at 100 % and at 200 %, in
// both themes: the long name's tooltip with the failure's reason under it, on
// a window against the screen's right edge, and the picture's, on a window
// against the screen's left edge, where the tooltip centred over the picture
// would stand left of the window. Each wraps to the screen and stays on it.
#include "task_page_fixture.h"

#include "app/common/logger.h"
#include "app/components/task_card.h"
#include "app/components/task_name_label.h"
#include "app/service/z3i8ze_service.h"
#include "app/view/task_interface.h"

#include "toolkit/components/navigation/segmented_widget.h"
#include "toolkit/components/widgets/tool_tip.h"
#include "toolkit/x11_shot.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>

using namespace cadmora;

namespace {

// The text holds no blank and ends in an underscore, so the two copies join into one unbroken word
// and a wrap finds no space to break at.
const QString kLongName = QStringLiteral("A_recording_whose_name_has_no_blanks_at_all_and_is_far_too_long_"
                                         "for_its_card_at_any_zoom_of_the_settings_")
                              .repeated(2);

// Returns the first visible tooltip at full opacity, or null. One still fading counts as not
// shown, so a caller that waits for a result gets a tooltip that has finished appearing.
ToolTip *shownTip()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *tip = qobject_cast<ToolTip *>(top); tip && tip->isVisible() && tip->windowOpacity() == 1.0)
            return tip;
    }
    return nullptr;
}

} // namespace

class tst_X11TaskToolTips : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fixture.start(false)); }
    void cleanupTestCase()
    {
        // Themes set by the dark rows outlive their windows, so the light one is put back before
        // the fixture stops.
        lumetta::setTheme(lumetta::Theme::LIGHT);
        m_fixture.stop();
    }
    void cleanup() { taskpage::flushDeletes(); }

    void failedCard_data();
    void failedCard();

private:
    const QString m_shotFolder = QDir::currentPath();
    taskpage::Fixture m_fixture;
};

// Two scales, two themes and two targets give eight rows, named like "200 %, dark, picture".
void tst_X11TaskToolTips::failedCard_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("over");
    for (const int scale : {100, 200}) {
        for (const bool dark : {false, true}) {
            for (const char *over : {"name", "picture"})
                QTest::addRow("%d %%, %s, %s", scale, dark ? "dark" : "light", over) << scale << dark << over;
        }
    }
}

void tst_X11TaskToolTips::failedCard()
{
    QFETCH(int, scale);
    QFETCH(bool, dark);
    QFETCH(QString, over);
    QString failure;
    // False with an empty failure ends this row here without an error; false with a text fails it
    // with that text.
    if (!shot::atScale(scale, m_shotFolder, &failure)) {
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        return;
    }
    QScreen *screen = QGuiApplication::primaryScreen();

    // The page is a child of this stack window, so both go when the function returns, also when a
    // failed check returns early.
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
        // Both entries are written, and the task knows its log file, before the page receives the
        // task. The block then drops this reference to the logger.
        const std::shared_ptr<Logger> log = Logger::get(QStringLiteral("Tasks/long failed"), false);
        failed->logFile = log->logFile();
        log->info(QStringLiteral("ERROR: The remote server returned an error: (404) Not Found."));
        log->error(Z3I8ZEService::failureMessage(
            failed->fileName, Z3I8ZEService::endedWithoutVideo(
                                  1, QStringLiteral("The remote server returned an error: (404) Not Found."))));
    }
    page->failedTaskView->addTask(failed);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    page->pivot->setCurrentItem(QStringLiteral("failed"));
    // The cast is unchecked: the check below catches only a null, not a card of another type.
    auto *card = static_cast<FailedTaskCard *>(page->failedTaskView->findCard(failed));
    QVERIFY(card);
    QTRY_VERIFY(card->isVisible());

    QWidget *target = over == QLatin1String("name") ? static_cast<QWidget *>(card->fileNameLabel)
                                                    : static_cast<QWidget *>(card->imageLabel);
    QTest::mouseMove(&window, target->mapTo(&window, QPoint(4, 4)));
    QTRY_VERIFY_WITH_TIMEOUT(shownTip(), 5000);
    ToolTip *tip = shownTip();
    // Wrapping may put a line break inside the phrase looked for, so breaks become blanks before
    // the search.
    const QString told = tip->label->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
    QVERIFY2(told.contains(QStringLiteral("(404) Not Found")), qPrintable(told));
    QVERIFY2(area.contains(tip->frameGeometry()), qPrintable(QDebug::toString(tip->frameGeometry())));
    // The tooltip can reach beyond the window, so the picture covers both frames, cut to the whole
    // screen.
    const QRect shown = window.frameGeometry().united(tip->frameGeometry()).intersected(screen->geometry());
    QVERIFY(!shot::grabSaved(&window, m_shotFolder + QStringLiteral("/task_tool_tip_%1_%2").arg(over).arg(scale),
                             dark, shown)
                 .isNull());
    // The far corner takes the pointer off the target. The wait ends once the tooltip is hidden or
    // no longer fully opaque.
    QTest::mouseMove(&window, QPoint(window.width() - 4, window.height() - 4));
    QTRY_VERIFY(!shownTip());
}

QTEST_MAIN(tst_X11TaskToolTips)
#include "tst_x11_task_tool_tips.moc"
