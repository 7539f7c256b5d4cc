#include "app/common/concurrent/task_executor.h"
#include "app/common/config.h"
#include "app/store/database.h"
#include "app/common/logger.h"
#include "app/common/stream/m3u8_media_parser.h"
#include "app/common/stream/media_parser.h"
#include "app/common/setting.h"
#include "app/common/signal_bus.h"
#include "app/components/config_cards/basic_config_card.h"
#include "app/components/config_cards/stream_list_notice.h"
#include "app/components/info_card.h"
#include "app/components/lasting_bar.h"
#include "app/components/skipped_lines_bar.h"
#include "app/service/names/save_name_limit.h"
#include "app/service/z3i8ze_command.h"
#include "app/service/z3i8ze_service.h"
#include "app/view/home_interface.h"
#include "config_card_fixture.h"
#include "home_fixture.h"
#include "toolkit/common/keyboard_focus.h"
#include "support/http_test_server.h"
#include "support/runs_ended.h"
#include "support/standin_scenario.h"
#include "support/store_thread.h"
#include "support/url_catcher.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/combo_box.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/scroll_bar.h"

#include <QtTest>

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QScrollBar>
#include <QThreadPool>
#include <QTimer>
#include <QTranslator>

#include <memory>

using namespace cadmora;

namespace {

// Path of the program run in the downloader's place, given by the build as a macro. init() makes
// it the configured downloader, so a case that wants a broken one has to set its own path after
// init().
const QString kStandin = QStringLiteral(CADMORA_STANDIN_DOWNLOADER);

// A master playlist whose variants are told apart by their widths.
QByteArray masterPlaylist(const QList<int> &widths)
{
    // The header line comes first because a playlist is recognised by it; the variants follow in
    // the order of the widths given, which is also the order the tests expect in the stream box.
    QByteArray text = "#EXTM3U\n";
    for (int width : widths) {
        // Width 1920 gives BANDWIDTH=1920000 and RESOLUTION=1920x1080. The height is a
        // whole-number division, so 854 gives 480 and 426 gives 239; the tests look at the widths
        // alone.
        text += "#EXT-X-STREAM-INF:BANDWIDTH=" + QByteArray::number(width * 1000) + ",RESOLUTION="
                + QByteArray::number(width) + "x" + QByteArray::number(width * 9 / 16) + "\n";
        text += "v" + QByteArray::number(width) + ".m3u8\n";
    }
    return text;
}

// Drag enter, then the drop, where a user's drop lands: on the viewport.
bool dragAndDrop(HomeInterface &page, QMimeData *data)
{
    // A scroll area gets its drag events through its viewport, so sending them to the page itself
    // would pass by the path a real drop takes.
    QWidget *target = page.viewport();
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    // Qt sends no drop to a widget that refused the enter, so the helper stops here too. False
    // therefore means the drag was refused; true says only that a drop was delivered, not that the
    // page made use of it.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return true;
}

QStringList createdNames(const QSignalSpy &created)
{
    QStringList names;
    for (const QList<QVariant> &call : created)
        names << call.at(0).value<TaskPtr>()->fileName;
    return names;
}

} // namespace

// Holds the fixtures that outlive a single case. Qt Test calls the private slots in the order
// declared here, and runs a slot named with _data once, before the rows of the slot it belongs to.
class tst_HomeInterface : public QObject
{
    Q_OBJECT

private slots:
    // These four frame the run: the first and last are called once, init() and cleanup() around
    // every row of every case. A _data slot runs after initTestCase() but before the init() of its
    // first row, so it may use the fixtures but must not count on settings that init() puts back.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void layout();
    void scrollsSidewaysOnlyWhenNarrow_data();
    void scrollsSidewaysOnlyWhenNarrow();
    void setDownloadLink_data();
    void setDownloadLink();
    void drops_data();
    void drops();
    void dragEnterWantsUrls_data();
    void dragEnterWantsUrls();
    void downloaderMissing_data();
    void downloaderMissing();
    void noTaskFound_data();
    void noTaskFound();
    void secondPressLandsOnDownload_data();
    void secondPressLandsOnDownload();
    void batchWithRefusedLine();
    void skippedLinesAreSaid_data();
    void skippedLinesAreSaid();
    void skippedLinesBarLasts_data();
    void skippedLinesBarLasts();
    void autoReset_data();
    void autoReset();
    void checkShowsTaskPage();
    void changedNameIsTold_data();
    void changedNameIsTold();
    void batchClashesAreTold();
    void batchClashReasonsAreTold();
    void serviceRefusesNameTooLong();
    void barsTranslated_data();
    void barsTranslated();
    void staleStreamList();
    void unreadableStreamList_data();
    void unreadableStreamList();
    void clickDuringLiveProbe();
    void silentServerPressIsAnswered();
    void addressTypedDuringBatch_data();
    void addressTypedDuringBatch();
    void secondClickOnTheSameBatch();

private:
    // The blank in the folder's name is deliberate input: each download of these cases carries a
    // save path that would fall apart if it were split at blanks.
    QString saveDir() const { return m_settings.filePath(QStringLiteral("My Videos")); }
    QString writeBatch(const QString &name, const QByteArray &text) const;
    // A batch file of two lines, the first a playlist at `slowPath` that the
    // server answers `delayMs` late, so that its probe waits.
    QString slowFirstBatch(const QString &file, const QString &slowPath, int delayMs, const QByteArray &first,
                           const QByteArray &second, const QString &secondAddress);
    // Gives a path in the settings folder and writes nothing there. Cases that need no more than
    // an address ending in .m3u8 use it as it is; addressTypedDuringBatch() writes the playlist
    // itself.
    QString localPlaylist(const QString &name) const { return m_settings.filePath(name); }

    // Declared first and so destroyed last: the paths the other members work with lie in its
    // folder.
    cardtest::SettingsFixture m_settings;
    // The download log opens here, not in an editor.
    testsupport::UrlCatcher m_opened{{QStringLiteral("file")}};
    testsupport::HttpTestServer m_server;
    // A pointer, so that the store can be built in initTestCase() once the database is ready, and
    // ended in cleanupTestCase() at a chosen moment.
    std::unique_ptr<testsupport::StoreThread> m_store;
    QString m_argsFile;
};

// Builds the shared fixtures in the order they depend on each other: the settings folder first, as
// the save folder and the argument file lie in it, and the database before the store that uses it.
// If a check fails here, Qt Test runs none of the cases.
void tst_HomeInterface::initTestCase()
{
    QVERIFY(m_settings.start());
    QVERIFY(QDir().mkpath(saveDir()));
    QVERIFY(m_server.start());
    QVERIFY(DBInitializer::init());
    m_store = std::make_unique<testsupport::StoreThread>();
    m_argsFile = m_settings.filePath(QStringLiteral("args.txt"));
    qputenv("STANDIN_ARGS_FILE", m_argsFile.toUtf8());
}

void tst_HomeInterface::init()
{
    m_settings.reset();
    m_opened.urls.clear();
    // Without this, a file left by an earlier row would break the checks that no downloader was
    // started.
    QFile::remove(m_argsFile);
    cfg().set(cfg().z3i8zePath, kStandin, false);
    cfg().set(cfg().saveFolder, saveDir(), false);
    // Comes after the settings above, so that saved() later speaks of what the case itself caused
    // and not of this preparation.
    m_settings.forgetSave();
    // What an earlier case saved would change the names of this one's videos.
    QVERIFY(QDir(saveDir()).removeRecursively() && QDir().mkpath(saveDir()));
}

void tst_HomeInterface::cleanup()
{
    QVERIFY(testsupport::endRuns());
}

void tst_HomeInterface::cleanupTestCase()
{
    m_store.reset();
}

// Writes a batch file into the settings folder and gives its path, or an empty string if the write
// failed, which callers can check. The bytes are written as given, so a case can put in broken
// UTF-8.
QString tst_HomeInterface::writeBatch(const QString &name, const QByteArray &text) const
{
    const QString path = m_settings.filePath(name);
    return testsupport::writeFile(path, text) ? path : QString();
}

// Writes "first,slow address" and "second,secondAddress" as two lines. The delay stays set on the
// shared server, so the callers set it back to 0 at their end.
QString tst_HomeInterface::slowFirstBatch(const QString &file, const QString &slowPath, int delayMs,
                                          const QByteArray &first, const QByteArray &second,
                                          const QString &secondAddress)
{
    // The end tag makes the slow playlist a finished recording: once its late answer is in, the
    // probe finds nothing live about it.
    m_server.setBody(slowPath, "#EXTM3U\n#EXT-X-ENDLIST\n", "application/vnd.apple.mpegurl");
    m_server.setDelay(slowPath, delayMs);
    const QByteArray slow = m_server.url(slowPath).toString().toUtf8();
    return writeBatch(file, first + ',' + slow + '\n' + second + ',' + secondAddress.toUtf8() + '\n');
}

// Pins down the page's structure and its distances in pixels. The first part needs no window; the
// distances are measured after the page is shown, because the layout has placed the cards only
// then.
void tst_HomeInterface::layout()
{
    HomeInterface page;
    QCOMPARE(page.objectName(), QStringLiteral("packageInterface"));
    QCOMPARE(page.widget(), page.view);
    QVERIFY(page.widgetResizable());
    QVERIFY(page.acceptDrops());
    // Where a user's drop lands.
    QVERIFY(page.viewport()->acceptDrops());
    QCOMPARE(page.size(), kHomeInitialSize);

    // Only the seven cards, top to bottom in this order, then the room below them.
    const QList<QWidget *> expected{page.z3i8zeInfoCard, page.basicSettingCard, page.liveSettingCard,
                                    page.decryptionCard, page.muxSettingCard, page.proxySettingCard,
                                    page.advanceSettingCard};
    // Seven cards and one spacer make eight items. The exact count catches an extra widget that
    // the loop below would not notice.
    QCOMPARE(page.vBoxLayout->count(), expected.size() + 1);
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(page.vBoxLayout->itemAt(i)->widget(), expected.at(i));
        QCOMPARE(expected.at(i)->parentWidget(), page.view);
    }
    QVERIFY(page.vBoxLayout->itemAt(expected.size())->spacerItem());

    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // QRect::bottom() is the last row inside the rectangle, hence the 1 taken off. A card at 0
    // with a height of 100 has its bottom at 99; if the next one starts at 110, the gap is 110 -
    // 99 - 1 = 10.
    for (int i = 1; i < expected.size(); ++i)
        QCOMPARE(expected.at(i)->y() - expected.at(i - 1)->geometry().bottom() - 1, kHomeCardSpacing);
    QCOMPARE(expected.first()->y(), 0);
    // The same count for the right side: right() is the last column inside the card, so the 1
    // taken off leaves the free columns between card and view edge, which must be 10.
    QCOMPARE(page.view->width() - expected.first()->geometry().right() - 1, 10);
}

void tst_HomeInterface::scrollsSidewaysOnlyWhenNarrow_data()
{
    // The page's width in pixels, and whether the overlay bar for sideways scrolling has to show
    // at that width.
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("sideways");
    QTest::newRow("the cards fit") << 900 << false;
    // As a large zoom leaves the page: the cards keep their width.
    QTest::newRow("narrower than the cards") << 320 << true;
}

// Shows the page at a given width and looks at both directions. Sideways scrolling may appear only
// when the cards no longer fit, while the column of cards is taller than the 400 px page in both
// rows and so scrolls down each time.
void tst_HomeInterface::scrollsSidewaysOnlyWhenNarrow()
{
    QFETCH(int, width);
    QFETCH(bool, sideways);
    HomeInterface page;
    page.resize(width, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Qt's own bars stay off: the toolkit's overlay bars stand for them.
    QCOMPARE(page.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!page.horizontalScrollBar()->isVisible());
    QCOMPARE(page.scrollDelagate->hScrollBar->isVisible(), sideways);
    if (sideways) {
        // Far enough to show the right end of the widest card.
        QVERIFY(page.view->width() >= page.view->minimumSizeHint().width());
        // The reach of a scroll area is what the view has beyond the viewport. A view 700 px wide
        // in a 320 px viewport scrolls up to 380, which brings its right edge just into sight.
        QCOMPARE(page.horizontalScrollBar()->maximum(), page.view->width() - page.viewport()->width());
    } else {
        // With room enough the view is stretched to the viewport, no wider, so there is nothing to
        // scroll to.
        QCOMPARE(page.view->width(), page.viewport()->width());
    }
    // The column is taller than the page: that one scrolls.
    QVERIFY(page.view->height() > page.viewport()->height());
    QTRY_VERIFY(page.scrollDelagate->vScrollBar->isVisible());
}

void tst_HomeInterface::setDownloadLink_data()
{
    // Each text must reach the field unchanged. Blanks at the ends, a leading dash and the empty
    // text are the ones that trimming or checking at this point would alter.
    QTest::addColumn<QString>("text");
    QTest::newRow("mpd file") << "/home/user/Videos/show.mpd";
    QTest::newRow("blanks kept") << "  https://example.org/a.m3u8  ";
    QTest::newRow("option-like") << "--help";
    QTest::newRow("empty") << "";
}

void tst_HomeInterface::setDownloadLink()
{
    QFETCH(QString, text);
    HomeInterface page;
    // Filled beforehand so that the "empty" row shows the field being cleared; in a new field an
    // ignored call would look the same.
    page.basicSettingCard->urlLineEdit()->setText(QStringLiteral("before"));
    page.setDownloadLink(text);
    QCOMPARE(page.basicSettingCard->urlLineEdit()->text(), text);
}

// The rows settle which drops change the address field: the first URL alone decides, and it has to
// be an existing local file with the ending .txt in either case. Where the first one does not
// qualify, the field stays as it was, even if a later one would.
void tst_HomeInterface::drops_data()
{
    QTest::addColumn<QStringList>("make"); // files (ending "/" for folders) made in the work folder
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("expected"); // empty: the field keeps "before"

    const QString work = m_settings.workPath();
    auto local = [&](const QString &name) { return QUrl::fromLocalFile(work + QLatin1Char('/') + name); };
    QTest::newRow("capital TXT") << QStringList{"LIST.TXT"} << QList<QUrl>{local("LIST.TXT")}
                                 << work + "/LIST.TXT";
    // The slash at the end makes drops() create a folder. Its URL looks like a text file's, so a
    // check of the ending alone would take it.
    QTest::newRow("folder named x.txt") << QStringList{"x.txt/"} << QList<QUrl>{local("x.txt")} << QString();
    QTest::newRow("missing file") << QStringList{} << QList<QUrl>{local("gone.txt")} << QString();
    QTest::newRow("playlist file") << QStringList{"a.m3u8"} << QList<QUrl>{local("a.m3u8")} << QString();
    QTest::newRow("web address") << QStringList{} << QList<QUrl>{QUrl("https://example.org/list.txt")} << QString();
    QTest::newRow("two files, first wins") << QStringList{"first.txt", "second.txt"}
                                           << QList<QUrl>{local("first.txt"), local("second.txt")}
                                           << work + "/first.txt";
    QTest::newRow("first not a list") << QStringList{"a.m3u8", "second.txt"}
                                      << QList<QUrl>{local("a.m3u8"), local("second.txt")} << QString();
    // An empty URL list still puts the URL format into the mime data, so the drag is expected to
    // be accepted and the drop to change nothing.
    QTest::newRow("no urls") << QStringList{} << QList<QUrl>{} << QString();
}

// Makes the files of the row, drops the URLs on the page and compares the field. The files are
// removed at the end, because the work folder is shared by the rows and a name left there could
// make a "missing" file exist.
void tst_HomeInterface::drops()
{
    QFETCH(QStringList, make);
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, expected);

    for (const QString &name : make) {
        const QString path = m_settings.filePath(name);
        if (name.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(testsupport::writeFile(path, "a,https://example.org/a.m3u8\n"));
    }

    HomeInterface page;
    page.basicSettingCard->urlLineEdit()->setText(QStringLiteral("before"));
    QMimeData data;
    data.setUrls(urls);
    // The drag itself is accepted in each of these rows, usable or not; the choice is made at the
    // drop.
    QVERIFY(dragAndDrop(page, &data));
    QCOMPARE(page.basicSettingCard->urlLineEdit()->text(), expected.isEmpty() ? QStringLiteral("before") : expected);
    // A drop that is not used passes in silence: no bar tells of it.
    QVERIFY(hometest::bars(page).isEmpty());

    for (const QString &name : make) {
        const QString path = m_settings.filePath(name);
        name.endsWith(QLatin1Char('/')) ? QDir(path).removeRecursively() : QFile::remove(path);
    }
}

void tst_HomeInterface::dragEnterWantsUrls_data()
{
    QTest::addColumn<bool>("withUrls");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("urls of any kind") << true << true;
    QTest::newRow("plain text") << false << false;
}

// Sends the enter event alone. The text is set in both rows and looks like a usable path, so the
// URLs are the one difference that can decide.
void tst_HomeInterface::dragEnterWantsUrls()
{
    QFETCH(bool, withUrls);
    QFETCH(bool, accepted);

    HomeInterface page;
    QMimeData data;
    data.setText(QStringLiteral("/tmp/list.txt"));
    if (withUrls)
        data.setUrls({QUrl("https://example.org/video.mp4")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page.viewport(), &enter);
    QCOMPARE(enter.isAccepted(), accepted);
}

// Each row is one way the downloader cannot be started, with the words the bar must use for it.
// The @ is replaced by the row's real path, which is known only when the case runs.
void tst_HomeInterface::downloaderMissing_data()
{
    QTest::addColumn<QString>("downloader");
    QTest::addColumn<QString>("content"); // @: the downloader's path
    const QString choose = QStringLiteral("\nChoose the program file in the settings");
    QTest::newRow("missing") << "missing" << "N_z3i8ZE-RE is not found at @" + choose;
    // Started anyway, these showed "Task created" and then a failed task.
    QTest::newRow("a folder") << "folder" << "@ is a folder, not the N_z3i8ZE-RE program" + choose;
    QTest::newRow("without its run bit")
        << "norunbit"
        << "N_z3i8ZE-RE at @ is not allowed to run\n"
           "Allow it to run as a program, or choose another file in the settings";
    QTest::newRow("none chosen") << "none" << "No N_z3i8ZE-RE program is chosen" + choose;
}

// Presses Download with an unusable downloader and checks that nothing happened apart from one
// bar: no task, no program started, no setting saved. Then it mends the fault and checks that the
// next press works with no other change to the page.
void tst_HomeInterface::downloaderMissing()
{
    QFETCH(QString, downloader);
    QFETCH(QString, content);
    // The path for the "missing" row. The mending step below creates a file there, so other cases
    // need a path of their own for a downloader that does not exist.
    QString path = m_settings.filePath(QStringLiteral("no-such-downloader"));
    if (downloader == "none") {
        path.clear();
    } else if (downloader == "folder") {
        path = m_settings.filePath(QStringLiteral("downloader-folder"));
        QVERIFY(QDir().mkpath(path));
    } else if (downloader == "norunbit") {
        path = m_settings.filePath(QStringLiteral("downloader-without-run-bit"));
        // Copied only when not there yet, since QFile::copy() does not overwrite. The permissions
        // are set each time, as the mending step gives the run bit back.
        QVERIFY(QFile::exists(path) || QFile::copy(kStandin, path));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    cfg().set(cfg().z3i8zePath, path, false);
    cfg().set(cfg().useSystemProxy, false, false);
    HomeInterface page;
    // Both would be stored if their cards were asked for options.
    page.proxySettingCard->proxyLineEdit()->setText(QStringLiteral("http://127.0.0.1:3128"));
    page.muxSettingCard->muxAfterDoneLineEdit()->setText(QStringLiteral("format=mkv"));
    page.setDownloadLink(localPlaylist(QStringLiteral("show.m3u8")));
    page.basicSettingCard->fileNameLineEdit()->setText(QStringLiteral("show"));
    // Filling the fields above may already have led to a save. Forgetting it here makes the later
    // check speak of the presses alone.
    m_settings.forgetSave();
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QVERIFY(page.basicSettingCard->downloadButton()->isEnabled());
    // One bar however often it is pressed, each press answered.
    for (int press = 0; press < 3; ++press)
        QTest::mouseClick(page.basicSettingCard->downloadButton(), Qt::LeftButton);

    // Three presses leave a list of exactly one text. For the "missing" row it reads "Task failed
    // / N_z3i8ZE-RE is not found at", the path, and on a second line the advice to choose the
    // file.
    QCOMPARE(hometest::barTexts(page), QStringList{"Task failed / " + content.replace('@', path)});
    InfoBar *bar = hometest::bars(page).first();
    QCOMPARE(bar->duration, kLastingBarDuration);
    QVERIFY(bar->position == InfoBar::Position::BOTTOM);
    // The way to where the downloader is chosen.
    PushButton *button = hometest::checkButton(bar);
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Open settings"));
    QSignalSpy toSettings(signalBus(), &SignalBus::switchToDownloaderSettingSig);
    button->click();
    QCOMPARE(toSettings.count(), 1);
    QCOMPARE(created.count(), 0);
    QVERIFY(!QFile::exists(m_argsFile));
    QVERIFY(!m_settings.saved());
    QCOMPARE(cfg().get(cfg().customProxy).toString(), QString());

    // Mended, as the user would: the next press starts the download, and the
    // bar that told of the fault goes with it.
    if (downloader == "missing")
        QVERIFY(QFile::copy(kStandin, path));
    else if (downloader == "norunbit")
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    else
        cfg().set(cfg().z3i8zePath, kStandin, false);
    // The same button on the same page, with no reload between: the downloader has to be looked at
    // anew on each press, not once when the page is built.
    QTest::mouseClick(page.basicSettingCard->downloadButton(), Qt::LeftButton);
    QCOMPARE(created.count(), 1);
    QCOMPARE(hometest::barTexts(page), QStringList{"Task created / Please check the download task"});
    QTRY_COMPARE_WITH_TIMEOUT(z3i8zeService()->processMap().size(), 0, 30000);
}

// Each row is a batch file that yields no task, with the line and reason the bar has to name. Good
// lines beside a bad one do not help: a line that breaks the format refuses the whole file.
void tst_HomeInterface::noTaskFound_data()
{
    QTest::addColumn<QByteArray>("batch");
    QTest::addColumn<QString>("reason"); // which line and why; empty: nothing wrong with a line
    QTest::newRow("malformed line") << QByteArray("a,https://example.org/a.m3u8\nno comma here\n")
                                    << "Line 2 has no comma between the file name and the address";
    QTest::newRow("two commas") << QByteArray("a,https://example.org/a.m3u8?x=1,2\n")
                                << "Line 1 has 2 commas: it may have only the one between the file name and the "
                                   "address";
    QTest::newRow("an empty line") << QByteArray("a,https://example.org/a.m3u8\n\nb,https://example.org/b.m3u8\n")
                                   << "Line 2 is empty: each line must be \"file name,address\"";
    QTest::newRow("not UTF-8") << QByteArray("a,https://example.org/a.m3u8\ncaf\xe9,https://example.org/b.m3u8\n")
                               << "Line 2 is not UTF-8 text: save the file as UTF-8";
    // A marker, not a batch: noTaskFound() writes the file so that it has a path, then removes it
    // before the page reads it.
    QTest::newRow("no such file") << QByteArray("@gone")
                                  << "The batch file cannot be read: No such file or directory";
    QTest::newRow("empty file") << QByteArray() << QString();
}

// Gives the page a batch file it cannot use, presses Download twice and expects one lasting bar
// and no task.
void tst_HomeInterface::noTaskFound()
{
    QFETCH(QByteArray, batch);
    QFETCH(QString, reason);
    QString path = writeBatch(QStringLiteral("broken.txt"), batch);
    QVERIFY(!path.isEmpty());
    if (batch == "@gone")
        QVERIFY(QFile::remove(path));

    HomeInterface page;
    page.setDownloadLink(path);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    // Told once however often it is pressed.
    QTest::mouseClick(page.basicSettingCard->downloadButton(), Qt::LeftButton);
    QTest::mouseClick(page.basicSettingCard->downloadButton(), Qt::LeftButton);

    // The general sentence comes first, and the reason, if there is one, follows on a line of its
    // own. For the empty file the sentence stands alone, as there is no line to name.
    QString told = QStringLiteral("Task failed / No available tasks found, please check the format of txt");
    if (!reason.isEmpty())
        told += '\n' + reason;
    QCOMPARE(hometest::barTexts(page), QStringList{told});
    QCOMPARE(hometest::bars(page).first()->duration, kLastingBarDuration);
    // This bar carries no button: its text already says all there is to know, so there is no log
    // or page to lead to.
    QVERIFY(!hometest::checkButton(hometest::bars(page).first()));
    QCOMPARE(created.count(), 0);
}

// Two causes of a failure bar, each with the page at its top and scrolled down, since a bar that
// takes up room could shift the two differently.
void tst_HomeInterface::secondPressLandsOnDownload_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("scrolled");
    QTest::newRow("downloader missing") << "missing" << false;
    QTest::newRow("downloader missing, page scrolled") << "missing" << true;
    QTest::newRow("no task in the batch") << "batch" << false;
    QTest::newRow("no task in the batch, page scrolled") << "batch" << true;
}

// Download pressed twice at one point, with the bar its first press brings in
// between: the bar takes its room at the page's foot, so that Download and
// the cards stay where they were and the second press lands on Download too,
// which keeps the focus, unmarked.
void tst_HomeInterface::secondPressLandsOnDownload()
{
    QFETCH(QString, cause);
    QFETCH(bool, scrolled);
    // Not the path the missing downloader's case makes good.
    if (cause == "missing")
        cfg().set(cfg().z3i8zePath, m_settings.filePath(QStringLiteral("never-made-downloader")), false);
    HomeInterface page;
    page.setDownloadLink(cause == "batch" ? writeBatch(QStringLiteral("broken.txt"), "no comma here\n")
                                          : localPlaylist(QStringLiteral("show.m3u8")));
    page.basicSettingCard->fileNameLineEdit()->setText(QStringLiteral("show"));
    page.resize(1000, 900);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // QApplication::focusWidget() knows a widget only while its window is active, and the case
    // ends by asking who has the focus.
    QApplication::setActiveWindow(&page);
    PushButton *download = page.basicSettingCard->downloadButton();
    if (scrolled) {
        // Scrolls so that Download's upper edge lies about 120 px below the top of the viewport,
        // as far as the scroll range allows. The next check makes sure that the page really did
        // scroll.
        page.verticalScrollBar()->setValue(download->mapTo(page.view, QPoint(0, 0)).y() - 120);
        QVERIFY(page.verticalScrollBar()->value() > 0);
    }
    const int value = page.verticalScrollBar()->value();
    // The point is kept in the page's coordinates, which stand for the spot on the screen. If
    // Download moved, the same point would lie on something else.
    const QPoint at = download->mapTo(&page, download->rect().center());
    QCOMPARE(page.childAt(at), download);
    QSignalSpy pressed(download, &QAbstractButton::clicked);

    QTest::mouseClick(download, Qt::LeftButton, Qt::NoModifier, download->mapFrom(&page, at));
    QCOMPARE(hometest::bars(page).size(), 1);
    QVERIFY(page.infoBarArea()->holds(hometest::bars(page).first()));
    // Nothing moved: not the view, not Download under the pointer.
    QCOMPARE(page.verticalScrollBar()->value(), value);
    QCOMPARE(download->mapTo(&page, download->rect().center()), at);
    // Asks the page what lies at the point now, and clicks that. Clicking Download directly would
    // succeed even with the bar lying over it, and so prove nothing.
    QWidget *under = page.childAt(at);
    QCOMPARE(under, download);
    QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(&page, at));
    // Both clicks reached the button. The focus is checked next because a new bar could have drawn
    // it away, and the mark must stay hidden since the mouse, not the keyboard, put the focus
    // there.
    QCOMPARE(pressed.count(), 2);
    QCOMPARE(QApplication::focusWidget(), download);
    QVERIFY(!lumetta::FocusMark::of(download)->isShown());

    // Closed, the bar leaves everything where it was too.
    hometest::bars(page).first()->closeButton->click();
    QCOMPARE(page.verticalScrollBar()->value(), value);
    QCOMPARE(page.childAt(at), download);
}

// A batch of three lines whose second the service refuses. The good lines around it must start
// with equal options, and one bar tells of the failure while the fields stay filled so that the
// user can correct the batch.
void tst_HomeInterface::batchWithRefusedLine()
{
    // Fields are kept after a failure even with auto reset on.
    cfg().set(cfg().autoResetLink, true, false);
    cfg().set(cfg().useSystemProxy, false, false);
    const QString address = localPlaylist(QStringLiteral("batch.m3u8"));
    const QString path = writeBatch(QStringLiteral("three.txt"),
                                    "a," + address.toUtf8() + "\nb,-bad\nc," + address.toUtf8() + "\n");
    HomeInterface page;
    page.setDownloadLink(path);
    page.basicSettingCard->fileNameLineEdit()->setText(QStringLiteral("ignored"));

    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QTest::mouseClick(page.basicSettingCard->downloadButton(), Qt::LeftButton);

    // The refused second line does not stop the third.
    QCOMPARE(createdNames(created), (QStringList{"a", "c"}));
    for (const QList<QVariant> &call : created)
        QCOMPARE(call.at(0).value<TaskPtr>()->url, address);
    QVERIFY(hometest::linesOf(z3i8zeService()->downloadLogFile()).join('\n').contains(QStringLiteral("`-bad`")));
    // Both lists go on with the same options of the other cards.
    QString first = created.at(0).at(0).value<TaskPtr>()->command;
    const QString third = created.at(1).at(0).value<TaskPtr>()->command;
    QVERIFY(first.contains(QStringLiteral(" --use-system-proxy=False ")));
    // With the name swapped, the command of "a" must equal that of "c" letter for letter. Options
    // that were lost or added after the refused line between them would show here.
    QCOMPARE(first.replace(QStringLiteral(" --save-name=a "), QStringLiteral(" --save-name=c ")), third);
    QCOMPARE(hometest::barTexts(page), QStringList{"Task failed / Please check the error log"});
    InfoBar *bar = hometest::bars(page).first();
    QCOMPARE(bar->duration, kLastingBarDuration);
    QCOMPARE(page.basicSettingCard->urlLineEdit()->text(), path);
    QCOMPARE(page.basicSettingCard->fileNameLineEdit()->text(), QStringLiteral("ignored"));

    PushButton *check = hometest::checkButton(bar);
    QVERIFY(check);
    QCOMPARE(check->text(), QStringLiteral("Check"));
    QTest::mouseClick(check, Qt::LeftButton);
    // The click asks for the log to be opened as a file address, which m_opened catches, so no
    // editor comes up during the test.
    QCOMPARE(m_opened.urls, QList<QUrl>{QUrl::fromLocalFile(z3i8zeService()->downloadLogFile())});
    // Two, not three: the refused line never became a task, so no end is announced for it.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 30000);
}

// Each row gives a batch, the number of downloads it starts, and the two bars that may follow: how
// the press went, and which lines were passed over.
void tst_HomeInterface::skippedLinesAreSaid_data()
{
    // In the lines, %A stands for a playlist the stand-in downloads.
    QTest::addColumn<QByteArray>("batch");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("created");
    QTest::addColumn<QString>("outcome"); // the bar of the press
    QTest::addColumn<QString>("skipped"); // the bar of what it skipped, "" for none

    QByteArray tenLines;
    for (int i = 0; i < 10; ++i)
        tenLines += (i == 3 ? "." : i == 7 ? ".." : "video " + QByteArray::number(i)) + ",%A\n";
    const QString created = QStringLiteral("Task created / Please check the download task");
    const QString unusable = QStringLiteral("%1: no usable file name or address");
    QTest::newRow("ten lines, two named . and ..")
        << tenLines << QString() << 8 << created << "Lines skipped in skipped.txt / " + unusable.arg("Lines 4, 8");
    QTest::newRow("a refused download beside a skipped line")
        << QByteArray("a,%A\n.,%A\nb,-refused\n") << QString() << 1 << "Task failed / Please check the error log"
        << "Line skipped in skipped.txt / " + unusable.arg("Line 2");
    // Nothing wrong with the file's format: the skipped lines' bar tells why.
    QTest::newRow("every line skipped")
        << QByteArray(".,%A\n..,%A\n ,%A\n") << QString() << 0
        << "Task failed / No line of the file could be used: \"Lines skipped in skipped.txt\" says why"
        << "Lines skipped in skipped.txt / " + unusable.arg("Lines 1, 2, 3");
    QTest::newRow("every line skipped, simplified Chinese")
        << QByteArray(".,%A\n") << "zh_CN" << 0
        << QString::fromUtf8("任务失败 / 文件中没有可以使用的行：原因见\"已跳过 skipped.txt 中的一行\"")
        << QString::fromUtf8("已跳过 skipped.txt 中的一行 / 第 1 行：没有可用的文件名或地址");
    // A line that breaks the format, and others the file would skip once mended: both told.
    QTest::newRow("a line breaking the format beside skipped lines")
        << QByteArray("a,%A\n.,%A\nno comma here\n..,%A\n") << QString() << 0
        << "Task failed / No available tasks found, please check the format of txt\n"
           "Line 3 has no comma between the file name and the address"
        << "Lines skipped in skipped.txt / " + unusable.arg("Lines 2, 4");
    QTest::newRow("nothing skipped") << QByteArray("a,%A\n") << QString() << 1 << created << QString();
    // The disk would refuse the name once the task was made.
    const QByteArray tooLong(SaveNameLimit::of(saveDir()).maxNewName() + 1, 'n');
    // Numbers of lines, not a count of them.
    const QString tooLongSkipped = QStringLiteral("%1: a file name too long for the save folder (at most ")
        + QString::number(tooLong.size() - 1) + QStringLiteral(" bytes)");
    // Two reasons in one batch: each has its own line in the bar with the lines it applies to. The
    // unusable names come first, although the first name that is too long stands earlier in the
    // file.
    QTest::newRow("names too long for the save folder")
        << QByteArray("a,%A\n" + tooLong + ",%A\n.,%A\n" + tooLong + ",%A\n") << QString() << 1 << created
        << "Lines skipped in skipped.txt / " + unusable.arg("Line 3") + "\n" + tooLongSkipped.arg("Lines 2, 4");
    QTest::newRow("one name too long for the save folder")
        << QByteArray("a,%A\n" + tooLong + ",%A\n") << QString() << 1 << created
        << "Line skipped in skipped.txt / " + tooLongSkipped.arg("Line 2");
    QByteArray twelve;
    for (int i = 0; i < 12; ++i)
        twelve += ".,%A\n";
    QTest::newRow("more lines than the bar names")
        << twelve + "a,%A\n" << QString() << 1 << created
        << "Lines skipped in skipped.txt / " + unusable.arg(QString::fromUtf8("Lines 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, …"));
    QTest::newRow("one name too long, simplified Chinese")
        << QByteArray("a,%A\n" + tooLong + ",%A\n") << "zh_CN" << 1 << QString::fromUtf8("任务已创建 / 请查看下载任务")
        << QString::fromUtf8("已跳过 skipped.txt 中的一行 / 第 2 行：文件名超出保存目录的长度上限（最多 %1 字节）")
               .arg(tooLong.size() - 1);
    QTest::newRow("simplified Chinese") << QByteArray("a,%A\n..,%A\n.,%A\n") << "zh_CN" << 1
                                        << QString::fromUtf8("任务已创建 / 请查看下载任务")
                                        << QString::fromUtf8("已跳过 skipped.txt 中的多行 / "
                                                             "第 2, 3 行：没有可用的文件名或地址");
    QTest::newRow("traditional Chinese") << QByteArray("a,%A\n..,%A\n") << "zh_HK" << 1
                                         << QString::fromUtf8("任務已建立 / 請查看下載任務")
                                         << QString::fromUtf8("已跳過 skipped.txt 中的一行 / "
                                                              "第 2 行：沒有可用的文件名或地址");
}

// Lines whose name or address leaves nothing to save under start no
// download. The press's own bar tells how it went; which lines of the file
// were skipped, and why, stays in a lasting bar of its own, after the
// "Task created" notice has gone.
void tst_HomeInterface::skippedLinesAreSaid()
{
    QFETCH(QByteArray, batch);
    QFETCH(QString, locale);
    QFETCH(int, created);
    QFETCH(QString, outcome);
    QFETCH(QString, skipped);
    const QByteArray address = localPlaylist(QStringLiteral("skipped.m3u8")).toUtf8();
    const QString path = writeBatch(QStringLiteral("skipped.txt"), batch.replace("%A", address));
    QVERIFY(!path.isEmpty());
    HomeInterface page;
    page.setDownloadLink(path);
    // The bars take their words when they are made, so the catalogue is needed just for the press.
    // It is removed before the checks, so that a failed check, which leaves the function at once,
    // cannot leave a language behind for later cases.
    QTranslator translator;
    QVERIFY(testsupport::installAppCatalogue(translator, locale));
    QSignalSpy createdSpy(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QTest::mouseClick(page.basicSettingCard->downloadButton(), Qt::LeftButton);
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(createdSpy.count(), created);
    // The bar of skipped lines is expected before the press's own, as the file is read before any
    // download of it is started.
    QStringList expected;
    if (!skipped.isEmpty())
        expected << skipped;
    expected << outcome;
    QCOMPARE(hometest::barTexts(page), expected);
    if (!skipped.isEmpty()) {
        InfoBar *bar = page.skippedLinesBar->bar();
        QVERIFY(bar);
        // Stays until closed.
        QCOMPARE(bar->duration, -1);
        QVERIFY(bar->isClosable);
    }
    // The expected number doubles as the number of runs to wait for. Where the row starts nothing,
    // the wait is over at once.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), created, 30000);
}

// Each row is what happens after the bar has appeared. The branches in the case turn it into an
// action and the title that must be left, if one is.
void tst_HomeInterface::skippedLinesBarLasts_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("the notice of the press passes") << "wait";
    QTest::newRow("closed by the user") << "close";
    QTest::newRow("the next batch skips other lines") << "other batch";
    QTest::newRow("the next batch skips none") << "clean batch";
    QTest::newRow("the next batch gives nothing") << "refused batch";
    QTest::newRow("a single download next") << "single";
}

// The bar of what a batch file skipped is that file's: it outlasts the
// passing "Task created" notice and a download of a single address, and
// goes when the user closes it or the next batch file is read.
void tst_HomeInterface::skippedLinesBarLasts()
{
    QFETCH(QString, then);
    const QString address = localPlaylist(QStringLiteral("lasts.m3u8"));
    // One good line and one named ".", so the press starts one download and skips one line; the
    // count of downloads below begins at 1 for that reason.
    const QString first = writeBatch(QStringLiteral("first.txt"), ("a," + address + "\n.," + address + "\n").toUtf8());
    QVERIFY(!first.isEmpty());
    HomeInterface page;
    page.resize(kHomeInitialSize);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    page.setDownloadLink(first);
    QTest::mouseClick(page.basicSettingCard->downloadButton(), Qt::LeftButton);
    // Guarded, because several rows have the bar deleted: the pointer then becomes null instead of
    // dangling.
    const QPointer<InfoBar> told = page.skippedLinesBar->bar();
    QVERIFY(told);
    QCOMPARE(told->title, QStringLiteral("Line skipped in first.txt"));
    // In the page's band of lasting bars, not floating over the cards.
    QVERIFY(page.infoBarArea()->holds(told));
    int downloads = 1;

    QString after = QStringLiteral("Line skipped in first.txt");
    if (then == "wait") {
        // The press's notice goes after its time; the lines are still told.
        QPointer<InfoBar> notice;
        for (InfoBar *bar : hometest::bars(page)) {
            if (bar->title == QStringLiteral("Task created"))
                notice = bar;
        }
        // The notice has to be there first, otherwise the wait for its end would pass without
        // having seen one.
        QVERIFY(notice);
        QTRY_VERIFY_WITH_TIMEOUT(!notice, kTaskCreatedBarDuration + 5000);
    } else if (then == "close") {
        QTest::mouseClick(told->closeButton, Qt::LeftButton);
        after.clear();
    } else if (then == "single") {
        page.setDownloadLink(address);
        page.basicSettingCard->fileNameLineEdit()->setText(QStringLiteral("single"));
        QTest::mouseClick(page.basicSettingCard->downloadButton(), Qt::LeftButton);
        ++downloads;
    } else {
        // The next batch in three kinds: one good and one skipped line, a good line alone, or a
        // line without a comma, which refuses the file. Even the last takes the old bar away,
        // since the file was read.
        const QByteArray lines = then == "other batch" ? "b," + address.toUtf8() + "\n..," + address.toUtf8() + "\n"
            : then == "clean batch"                    ? "b," + address.toUtf8() + "\n"
                                                       : QByteArray("no comma\n");
        const QString next = writeBatch(QStringLiteral("next.txt"), lines);
        QVERIFY(!next.isEmpty());
        page.setDownloadLink(next);
        QTest::mouseClick(page.basicSettingCard->downloadButton(), Qt::LeftButton);
        // A refused batch starts nothing; the others here start one more run, and the wait at the
        // end has to count it.
        downloads += then == "refused batch" ? 0 : 1;
        after = then == "other batch" ? QStringLiteral("Line skipped in next.txt") : QString();
    }
    // Wait only where the old bar should go. It may be hidden some time before it is deleted, so
    // either counts as gone.
    if (after.isEmpty() || after != told->title)
        QTRY_VERIFY(!told || told->isHidden());
    // Picks out the bars about skipped lines by their title, since notices of the presses may be
    // showing beside them.
    const QStringList skippedBars = [&] {
        QStringList titles;
        for (const InfoBar *bar : hometest::bars(page)) {
            if (bar->title.contains(QStringLiteral("skipped in")))
                titles << bar->title;
        }
        return titles;
    }();
    QCOMPARE(skippedBars, after.isEmpty() ? QStringList() : QStringList{after});
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), downloads, 30000);
}

void tst_HomeInterface::autoReset_data()
{
    QTest::addColumn<bool>("autoReset");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

// Presses Download for a single address with the reset setting on or off. Reset clears both
// fields, and an empty address then leaves Download disabled and the card without a parser;
// without reset all of it stays ready for another press.
void tst_HomeInterface::autoReset()
{
    QFETCH(bool, autoReset);
    cfg().set(cfg().autoResetLink, autoReset, false);

    HomeInterface page;
    const QString address = localPlaylist(QStringLiteral("reset.m3u8"));
    page.setDownloadLink(address);
    page.basicSettingCard->fileNameLineEdit()->setText(QStringLiteral("reset"));
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QTest::mouseClick(page.basicSettingCard->downloadButton(), Qt::LeftButton);

    QCOMPARE(created.count(), 1);
    QCOMPARE(hometest::barTexts(page), QStringList{"Task created / Please check the download task"});
    BasicConfigCard *basic = page.basicSettingCard;
    QCOMPARE(basic->urlLineEdit()->text(), autoReset ? QString() : address);
    QCOMPARE(basic->fileNameLineEdit()->text(), autoReset ? QString() : QStringLiteral("reset"));
    QCOMPARE(basic->downloadButton()->isEnabled(), !autoReset);
    // One comparison covers both rows: the parser must be gone when the address was cleared and
    // still be there when it was not.
    QCOMPARE(basic->mediaParser() == nullptr, autoReset);
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 30000);
}

// Checks the notice of a started download: its place, its button, where the button leads and how
// long the notice stays.
void tst_HomeInterface::checkShowsTaskPage()
{
    HomeInterface page;
    page.resize(kHomeInitialSize);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.setDownloadLink(localPlaylist(QStringLiteral("check.m3u8")));
    page.basicSettingCard->fileNameLineEdit()->setText(QStringLiteral("check"));
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QSignalSpy switched(signalBus(), &SignalBus::switchToTaskInterfaceSig);

    QElapsedTimer clock;
    // Started before the click, so the time measured covers at least the whole life of the bar.
    clock.start();
    QTest::mouseClick(page.basicSettingCard->downloadButton(), Qt::LeftButton);
    const QList<InfoBar *> shown = hometest::bars(page);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first()->duration, kTaskCreatedBarDuration);
    QVERIFY(shown.first()->position == InfoBar::Position::BOTTOM);
    // Horizontal bar: the button stands right of the texts, after 10 + 6 px.
    PushButton *check = hometest::checkButton(shown.first());
    QVERIFY(check);
    QCOMPARE(check->parentWidget(), shown.first());
    // The layout begins with a 10 px spacer, a 6 px one and then the button, so these indices
    // break if something is inserted before them.
    QCOMPARE(shown.first()->widgetLayout->itemAt(0)->spacerItem()->sizeHint().width(), 10);
    QCOMPARE(shown.first()->widgetLayout->itemAt(1)->spacerItem()->sizeHint().width(), 6);
    QCOMPARE(shown.first()->widgetLayout->itemAt(2)->widget(), check);

    QTest::mouseClick(check, Qt::LeftButton);
    QCOMPARE(switched.count(), 1);
    // The button of this notice leads to the task page. The button with the same word on a failure
    // bar opens the log, so no address may have been caught here.
    QVERIFY(m_opened.urls.isEmpty());

    const QPointer<InfoBar> bar = shown.first();
    QTRY_VERIFY_WITH_TIMEOUT(!bar, 30000);
    // The 100 ms leave room for timers that fire a little early; a bar closed much sooner, for
    // instance by the click on its button, would fail here.
    QVERIFY2(clock.elapsed() >= kTaskCreatedBarDuration - 100, qPrintable(QString::number(clock.elapsed())));
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 30000);
}

// The rows pair a typed name with what already holds that name in the save folder. With nothing
// there, the name is either kept or only made fit for saving; with a clash it gets an addition,
// and the bar has to say what was in the way.
void tst_HomeInterface::changedNameIsTold_data()
{
    QTest::addColumn<QString>("fileName");
    // What is there already: a video, a folder ("/" at its end), or another
    // download of that name still running ("running"); empty: nothing.
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("saveName"); // the name saved under, up to the clash rule's time stamp
    QTest::addColumn<QString>("told"); // @: the name saved under
    const QString created = QStringLiteral("Task created / Please check the download task");
    QTest::newRow("slash") << "season 1/episode" << QString() << "season_1_episode"
                           << created + "\nThe file name was changed for saving to \"@\"";
    // Saved as ".clip", the video would be a hidden file.
    QTest::newRow("leading dot") << ".clip" << QString() << "_clip"
                                 << created + "\nThe file name was changed for saving to \"@\"";
    QTest::newRow("as typed") << "clip" << QString() << "clip" << created;
    // The bar said the name was kept, or changed to the typed one made
    // safe, while the video was saved under another.
    const QString clash = QStringLiteral("\nA file of this name is already in the save folder: the video is saved as "
                                         "\"@\"");
    QTest::newRow("name of a video already there") << "my clip" << "my_clip.mp4" << "my_clip_" << created + clash;
    QTest::newRow("of a video already there, as typed") << "clip2" << "clip2.ts" << "clip2_" << created + clash;
    // The bar says what took the name.
    QTest::newRow("name of a folder already there")
        << "my folder" << "my_folder/" << "my_folder_"
        << created + "\nA folder of this name is already in the save folder: the video is saved as \"@\"";
    QTest::newRow("name another download uses")
        << "clip3" << "running" << "clip3_"
        << created + "\nAnother download uses this name: the video is saved as \"@\"";
}

// The video is found under the name it was saved as.
void tst_HomeInterface::changedNameIsTold()
{
    QFETCH(QString, fileName);
    QFETCH(QString, existing);
    QFETCH(QString, saveName);
    QFETCH(QString, told);
    const QString address = localPlaylist(QStringLiteral("renamed.m3u8"));
    const bool running = existing == "running";
    // Held running, the downloads of that name meet.
    if (running)
        qputenv("STANDIN_SCENARIO", "hold");
    const auto restore = qScopeGuard([] { qunsetenv("STANDIN_SCENARIO"); });
    if (running)
        QVERIFY(z3i8zeService()->startRun(QStringList{address, Z3I8ZECommand::SAVE_NAME.command(fileName),
                                                    Z3I8ZECommand::SAVE_DIR.command(saveDir())}));
    else if (existing.endsWith('/'))
        QVERIFY(QDir(saveDir()).mkdir(existing));
    else if (!existing.isEmpty())
        QVERIFY(testsupport::writeFile(QDir(saveDir()).filePath(existing), "the user's video"));

    HomeInterface page;
    page.setDownloadLink(address);
    page.basicSettingCard->fileNameLineEdit()->setText(fileName);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QTest::mouseClick(page.basicSettingCard->downloadButton(), Qt::LeftButton);
    QCOMPARE(created.count(), 1);
    // The name is read from the task, because after a clash its ending is a time stamp the test
    // cannot know beforehand.
    const QString savedAs = created.first().at(0).value<TaskPtr>()->fileName;
    // Without a clash the name must match exactly. With one it must begin as expected and be
    // longer: "clip2_" alone would not do, as the stamp has to follow.
    if (existing.isEmpty())
        QCOMPARE(savedAs, saveName);
    else
        QVERIFY2(savedAs.startsWith(saveName) && savedAs.size() > saveName.size(), qPrintable(savedAs));
    QCOMPARE(hometest::barTexts(page), QStringList{told.replace('@', savedAs)});
    if (running)
        return; // both end with the case
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 30000);
    // rmdir() removes an empty folder only, so this also shows that nothing was saved inside the
    // user's folder.
    if (existing.endsWith('/'))
        QVERIFY(QDir(saveDir()).rmdir(existing));
    else if (!existing.isEmpty())
        QVERIFY(QFile::remove(QDir(saveDir()).filePath(existing)));
}

// Of a batch, the names the clash rule changed are told too.
void tst_HomeInterface::batchClashesAreTold()
{
    // Four names of the five are taken, and the free one stands second, so a mix-up between the
    // place of a line and the count of changed names would show in the text.
    const QByteArray address = localPlaylist(QStringLiteral("clash.m3u8")).toUtf8();
    const QStringList taken{"one", "two", "three", "four"};
    for (const QString &name : taken)
        QVERIFY(testsupport::writeFile(QDir(saveDir()).filePath(name + ".mp4"), "the user's video"));
    const QString path = writeBatch(QStringLiteral("clashes.txt"), "one," + address + "\nfree," + address + "\ntwo,"
                                                                       + address + "\nthree," + address + "\nfour,"
                                                                       + address + "\n");
    HomeInterface page;
    page.setDownloadLink(path);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QTest::mouseClick(page.basicSettingCard->downloadButton(), Qt::LeftButton);
    const QStringList names = createdNames(created);
    QCOMPARE(names.size(), 5);
    QCOMPARE(names.at(1), QStringLiteral("free"));
    // The first three of them by name, the rest left to the task page.
    QCOMPARE(hometest::barTexts(page),
             QStringList{QStringLiteral("Task created / Please check the download task\n"
                                        "Files of these names are already in the save folder: 4 of the videos "
                                        "are saved as "
                                        "\"%1\", \"%2\", \"%3\", \u2026")
                             .arg(names.at(0), names.at(2), names.at(3))});
    // The fourth changed name is left out of the bar, so it is checked here that the rule applied
    // to it as well.
    QVERIFY(names.at(4).startsWith(QStringLiteral("four_")));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 5, 30000);
    for (const QString &name : taken)
        QVERIFY(QFile::remove(QDir(saveDir()).filePath(name + ".mp4")));
}

// Of a batch whose names were taken by different things, each is told with
// the names it took, in the order met.
void tst_HomeInterface::batchClashReasonsAreTold()
{
    const QByteArray address = localPlaylist(QStringLiteral("reasons.m3u8")).toUtf8();
    for (const QString &name : QStringList{"one", "two"})
        QVERIFY(testsupport::writeFile(QDir(saveDir()).filePath(name + ".mp4"), "the user's video"));
    QVERIFY(QDir(saveDir()).mkdir(QStringLiteral("three")));
    QByteArray batch;
    // By place: "one" (0) and "two" (3) meet a file, "three" (2) a folder, and the second "four"
    // (4) the first one (1), which keeps its name.
    for (const char *name : {"one", "four", "three", "two", "four"})
        batch += QByteArray(name) + ',' + address + '\n';
    const QString path = writeBatch(QStringLiteral("reasons.txt"), batch);
    // Held running, the second "four" meets the first.
    qputenv("STANDIN_SCENARIO", "hold");
    // Unset on every way out. The held downloads themselves are ended by cleanup(), so this case
    // has no wait of its own.
    const auto restore = qScopeGuard([] { qunsetenv("STANDIN_SCENARIO"); });
    HomeInterface page;
    page.setDownloadLink(path);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QTest::mouseClick(page.basicSettingCard->downloadButton(), Qt::LeftButton);
    const QStringList names = createdNames(created);
    QCOMPARE(names.size(), 5);
    QCOMPARE(names.at(1), QStringLiteral("four"));
    QCOMPARE(hometest::barTexts(page),
             QStringList{QStringLiteral("Task created / Please check the download task\n"
                                        "Files of these names are already in the save folder: 2 of the videos "
                                        "are saved as \"%1\", \"%2\"\n"
                                        "A folder of this name is already in the save folder: the video is saved "
                                        "as \"%3\"\n"
                                        "Another download uses this name: the video is saved as \"%4\"")
                             .arg(names.at(0), names.at(3), names.at(2), names.at(4))});
    QVERIFY(names.at(4).startsWith(QStringLiteral("four_")));
}

// A list that reaches the service with a name its save folder cannot hold,
// as a restart of a task stored before the rule, is refused with why.
void tst_HomeInterface::serviceRefusesNameTooLong()
{
    const SaveNameLimit limit = SaveNameLimit::of(saveDir());
    // One letter over the limit. The letter takes one byte in UTF-8, so the length of the string
    // is also the number of bytes the log must state.
    const QString name(limit.maxStartName() + 1, QLatin1Char('r'));
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QVERIFY(!z3i8zeService()->startRun(QStringList{localPlaylist(QStringLiteral("long.m3u8")),
                                                 Z3I8ZECommand::SAVE_NAME.command(name),
                                                 Z3I8ZECommand::SAVE_DIR.command(saveDir())}));
    QCOMPARE(created.count(), 0);
    QVERIFY(!QFile::exists(m_argsFile));
    const QString log = hometest::linesOf(z3i8zeService()->downloadLogFile()).join('\n');
    QVERIFY(log.contains(QStringLiteral("its save name `%1` is %2 bytes long, and its save folder takes at most %3 "
                                        "with room for the endings the downloader adds")
                             .arg(name)
                             .arg(name.size())
                             .arg(limit.maxStartName())));
    // One that fits starts.
    QVERIFY(z3i8zeService()->startRun(QStringList{localPlaylist(QStringLiteral("long.m3u8")),
                                                Z3I8ZECommand::SAVE_NAME.command(name.left(limit.maxStartName())),
                                                Z3I8ZECommand::SAVE_DIR.command(saveDir())}));
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 30000);
}

void tst_HomeInterface::barsTranslated_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("check");
    QTest::newRow("zh_CN") << "zh_CN" << QString::fromUtf8("任务失败") << QString::fromUtf8("查看");
    QTest::newRow("zh_HK") << "zh_HK" << QString::fromUtf8("任務失敗") << QString::fromUtf8("查看");
}

// Presses Download on a batch with a refused line while a translation is installed, and compares
// the title and the button with the expected words.
void tst_HomeInterface::barsTranslated()
{
    QFETCH(QString, locale);
    QFETCH(QString, title);
    QFETCH(QString, check);

    const QString path = writeBatch(QStringLiteral("refused.txt"), "x,-refused\n");
    HomeInterface page;
    page.setDownloadLink(path);
    QTranslator translator;
    // Loaded from the resources built into the program, so a missing or misnamed catalogue fails
    // here and not as an untranslated bar.
    QVERIFY(translator.load(QStringLiteral(":/app/i18n/app.%1.qm").arg(locale)));
    QCoreApplication::installTranslator(&translator);
    QTest::mouseClick(page.basicSettingCard->downloadButton(), Qt::LeftButton);
    QCoreApplication::removeTranslator(&translator);

    const QList<InfoBar *> shown = hometest::bars(page);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first()->title, title);
    // The wording is not fixed by this check; it is enough that there is a text and that it is no
    // longer the English one.
    QVERIFY(!shown.first()->content.isEmpty() && shown.first()->content != QStringLiteral("Please check the error log"));
    QCOMPARE(hometest::checkButton(shown.first())->text(), check);
}

void tst_HomeInterface::staleStreamList()
{
    // A's list comes late, after B's; it must not replace B's.
    m_server.setBody(QStringLiteral("/a/master.m3u8"), masterPlaylist({1920, 1280, 640}),
                     "application/vnd.apple.mpegurl");
    m_server.setDelay(QStringLiteral("/a/master.m3u8"), 1500);
    m_server.setBody(QStringLiteral("/b/master.m3u8"), masterPlaylist({854, 426}), "application/vnd.apple.mpegurl");
    const QString a = m_server.url(QStringLiteral("/a/master.m3u8")).toString();
    const QString b = m_server.url(QStringLiteral("/b/master.m3u8")).toString();

    HomeInterface page;
    ComboBox *streams = page.basicSettingCard->streamInfoComboBox();
    page.setDownloadLink(a);
    // The first fetch must have reached the server before the address changes. Otherwise it might
    // not be sent at all, and there would be no late answer to test.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.hits(QStringLiteral("/a/master.m3u8")), 1, 10000);
    page.setDownloadLink(b);
    QTRY_COMPARE_WITH_TIMEOUT(streams->count(), 2, 20000);

    // Every fetch has ended and its answer has been handed to the GUI thread.
    QVERIFY(TaskExecutor::instance()->threadPool()->waitForDone(20000));
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(streams->count(), 2);
    QVERIFY(streams->itemText(0).contains(QStringLiteral("854")));

    // The second entry is the 426 wide stream, not the first, so the argument found below must
    // come from this choice.
    streams->setCurrentIndex(1);
    page.basicSettingCard->fileNameLineEdit()->setText(QStringLiteral("stale"));
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QTest::mouseClick(page.basicSettingCard->downloadButton(), Qt::LeftButton);
    QCOMPARE(created.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 30000);
    const QStringList args = hometest::linesOf(m_argsFile);
    // The address is the first argument; the stream option has to come after it, so an index above
    // 0 also rules out the -1 of an option that is missing.
    QCOMPARE(args.value(0), b);
    const qsizetype select = args.indexOf(QStringLiteral("--select-video"));
    QVERIFY(select > 0);
    // The choice is passed on as a pattern for the width, with a star in place of the height.
    QCOMPARE(args.value(select + 1), QStringLiteral("res=\"426*\""));
    m_server.setDelay(QStringLiteral("/a/master.m3u8"), 0);
}

// Sets up the answers once for all rows; they stay on the shared server while the rows run.
// Playlists and DASH manifests go through the same kinds of failure, and the last row is the one
// with nothing to report.
void tst_HomeInterface::unreadableStreamList_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("reason"); // beside the stream choice; empty: nothing to say

    const QByteArray html = "<!DOCTYPE html><html><body>Please sign in</body></html>";
    m_server.setStatus(QStringLiteral("/gone/index.m3u8"), 404);
    m_server.setBody(QStringLiteral("/login/index.m3u8"), html, "text/html");
    m_server.setBody(QStringLiteral("/latin1/index.m3u8"), "#EXTM3U\n#EXTINF:4,Caf\xe9\nseg0.ts\n",
                     "application/vnd.apple.mpegurl");
    m_server.setBody(QStringLiteral("/bare/index.m3u8"), "#EXTM3U\n#EXT-X-VERSION:3\n", "application/vnd.apple.mpegurl");
    m_server.setStatus(QStringLiteral("/gone/manifest.mpd"), 404);
    m_server.setBody(QStringLiteral("/login/manifest.mpd"), html, "text/html");
    m_server.setBody(QStringLiteral("/bare/manifest.mpd"), "<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\"/>",
                     "application/dash+xml");
    // A manifest in good order that has a stream, but no video: the video choice stays empty and
    // the card says the same as for a manifest without streams.
    m_server.setBody(QStringLiteral("/audio/manifest.mpd"),
                     "<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\"><Period><AdaptationSet contentType=\"audio\">"
                     "<Representation id=\"a\" codecs=\"mp4a.40.2\"/></AdaptationSet></Period></MPD>",
                     "application/dash+xml");
    m_server.setBody(QStringLiteral("/media/index.m3u8"), "#EXTM3U\n#EXTINF:4,\nseg0.ts\n#EXT-X-ENDLIST\n",
                     "application/vnd.apple.mpegurl");
    const auto at = [this](const char *path) { return m_server.url(QString::fromLatin1(path)).toString(); };

    QTest::newRow("404") << at("/gone/index.m3u8") << "The address answered 404";
    QTest::newRow("HTML page") << at("/login/index.m3u8") << "This is not a playlist";
    QTest::newRow("not UTF-8") << at("/latin1/index.m3u8") << "The playlist is not UTF-8 text";
    QTest::newRow("no streams") << at("/bare/index.m3u8") << "No streams found";
    QTest::newRow("nothing listens") << "http://127.0.0.1:1/live/index.m3u8" << "The server refused the connection";
    QTest::newRow("manifest: 404") << at("/gone/manifest.mpd") << "The address answered 404";
    QTest::newRow("manifest: HTML page") << at("/login/manifest.mpd") << "This is not a DASH manifest";
    QTest::newRow("manifest: no streams") << at("/bare/manifest.mpd") << "No streams found";
    QTest::newRow("manifest: audio only") << at("/audio/manifest.mpd") << "No streams found";
    // A good media playlist has no streams to choose and nothing wrong with it.
    QTest::newRow("media playlist") << at("/media/index.m3u8") << QString();
}

// The card says beside the stream choice why the list could not be read;
// Download stays as it is, since the downloader may still manage the address.
void tst_HomeInterface::unreadableStreamList()
{
    QFETCH(QString, url);
    QFETCH(QString, reason);

    HomeInterface page;
    BasicConfigCard *card = page.basicSettingCard;
    card->fileNameLineEdit()->setText(QStringLiteral("clip"));
    page.setDownloadLink(url);
    // Kept as a shared pointer, because the second reader below uses it on another thread.
    const std::shared_ptr<MediaParser> parser = card->mediaParser();
    QVERIFY(parser);

    if (reason.isEmpty()) {
        // Its answer is in once a second reader, queued behind the load, has its own.
        const FuturePtr second = TaskExecutor::runTask([parser] { return parser->getStreamInfos(); });
        QSignalSpy answered(second.get(), &Future::result);
        QVERIFY(answered.wait(20000));
        QCoreApplication::processEvents();
        // The page is not shown in this case, so isVisible() would be false whatever happened.
        // isVisibleTo() asks whether the notice would show if the card did.
        QVERIFY(!card->streamInfoNotice()->isVisibleTo(card));
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(card->streamInfoNotice()->isVisibleTo(card), 20000);
        QCOMPARE(card->streamInfoNotice()->text(), reason);
    }
    // The single entry is "Default", with which a download can still be started without any list.
    QCOMPARE(card->streamInfoComboBox()->count(), 1);
    QCOMPARE(card->streamInfoComboBox()->currentText(), QStringLiteral("Default"));
    QVERIFY(card->downloadButton()->isEnabled());

    // Another address: what was said of this one goes at once.
    card->urlLineEdit()->setText(url + QStringLiteral("?again"));
    QVERIFY(!card->streamInfoNotice()->isVisibleTo(card));
    card->urlLineEdit()->clear();
    QVERIFY(!card->streamInfoNotice()->isVisibleTo(card));
}

void tst_HomeInterface::clickDuringLiveProbe()
{
    // The first click's tasks wait for their live probe, which the server answers late.
    const QString batch = slowFirstBatch(QStringLiteral("probe.txt"), QStringLiteral("/slow/one.m3u8"), 1500, "one",
                                         "two", localPlaylist("two.m3u8"));

    HomeInterface page;
    BasicConfigCard *basic = page.basicSettingCard;
    page.setDownloadLink(batch);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    // Notes events of two kinds in one list, tasks created and the second click being done,
    // because their order relative to each other is what is tested.
    QStringList order;
    connect(z3i8zeService(), &Z3I8ZEService::taskCreated, &page,
            [&order](const TaskPtr &task) { order << QStringLiteral("created ") + task->fileName; });

    // Runs inside the first click's wait: a second click that fails, the
    // field put back before the first click goes on.
    bool nested = false;
    // A zero timer fires once events are processed again, which here happens inside the click's
    // wait for the probe. If the click blocked the event loop, `nested` would still be false when
    // it returned.
    QTimer::singleShot(0, &page, [&] {
        nested = true;
        // A single address that is refused at once, so this click ends while the first is still
        // waiting. The batch is put back afterwards so that the first click finds its own address
        // in the field.
        basic->urlLineEdit()->setText(QStringLiteral("-refused.m3u8"));
        basic->fileNameLineEdit()->setText(QStringLiteral("refused"));
        basic->downloadButton()->click();
        order << QStringLiteral("second click done");
        basic->urlLineEdit()->setText(batch);
    });
    basic->downloadButton()->click();
    QVERIFY(nested);

    // The first click's two tasks come after the second click has ended, and both do come: the
    // nested click neither cancelled them nor took their place.
    QCOMPARE(order, (QStringList{"second click done", "created one", "created two"}));
    // One bar per click: the second's failure did not spoil the first's result.
    QCOMPARE(hometest::barTexts(page), (QStringList{"Task failed / Please check the error log",
                                                    "Task created / Please check the download task"}));
    QTRY_COMPARE_WITH_TIMEOUT(z3i8zeService()->processMap().size(), 0, 30000);
    m_server.setDelay(QStringLiteral("/slow/one.m3u8"), 0);
}

// A server that takes the connection and never answers: the press is
// answered at once, and the live probe does not wait again for the address
// whose stream list has just waited for it.
void tst_HomeInterface::silentServerPressIsAnswered()
{
    const QString path = QStringLiteral("/silent/index.m3u8");
    // From here the server takes a request for this path and gives no answer, so the client's own
    // time-out is what ends the wait.
    m_server.setStall(path);
    // The stand-in fails at once rather than wait on the silent server.
    const testsupport::Scenario standin("fail");

    HomeInterface page;
    page.setDownloadLink(m_server.url(path).toString());
    page.basicSettingCard->fileNameLineEdit()->setText(QStringLiteral("silent"));
    // The stream list's request is under way before the press, which is the situation meant: the
    // press joins a wait that has already begun.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.hits(path), 1, 5000);

    QElapsedTimer clock;
    // -1 says that the timer has not run. The check below wants 0 or more, so a press that kept
    // the event loop blocked cannot pass.
    qint64 toldAfter = -1;
    QStringList told;
    QTimer::singleShot(0, &page, [&] {
        toldAfter = clock.elapsed();
        told = hometest::barTexts(page);
    });
    clock.start();
    page.basicSettingCard->downloadButton()->click();
    const qint64 pressed = clock.elapsed();

    QCOMPARE(told, QStringList{"Starting the download / The task is shown once it has started"});
    QVERIFY2(toldAfter >= 0 && toldAfter < 1000, qPrintable(QString::number(toldAfter)));
    // One time-out at most, that of the stream list already under way.
    QVERIFY2(pressed < M3U8MediaParser::kFetchTimeoutMs + 1500, qPrintable(QString::number(pressed)));
    // Still the one request of the stream list: the probe sent none of its own, which would have
    // meant a second time-out.
    QCOMPARE(m_server.hits(path), 1);
    // The notice gives way to what came of the press.
    const QStringList after = hometest::barTexts(page);
    // The count stays at one: the notice of the start is replaced, not joined, by the bar with the
    // result.
    QCOMPARE(after.size(), 1);
    QVERIFY2(!after.first().startsWith(QStringLiteral("Starting the download")), qPrintable(after.first()));
    QTRY_COMPARE_WITH_TIMEOUT(z3i8zeService()->processMap().size(), 0, 30000);
}

void tst_HomeInterface::addressTypedDuringBatch_data()
{
    QTest::addColumn<bool>("autoReset");
    QTest::newRow("fields kept") << false;
    QTest::newRow("fields reset") << true;
}

// While a batch waits for a probe the user puts the next address, a live
// one, and its name into the fields: the batch's later tasks are still
// probed on their own streams, and what was typed stays, reset or not.
void tst_HomeInterface::addressTypedDuringBatch()
{
    QFETCH(bool, autoReset);
    cfg().set(cfg().autoResetLink, autoReset, false);
    // No end tag, so this playlist counts as live. The second task's playlist below has one, and
    // that difference shows which of the two the second task was probed on.
    m_server.setBody(QStringLiteral("/live/next.m3u8"), "#EXTM3U\n#EXT-X-TARGETDURATION:4\n#EXTINF:4.0,\nseg0.ts\n",
                     "application/vnd.apple.mpegurl");
    const QString second = localPlaylist(QStringLiteral("second.m3u8"));
    QVERIFY(testsupport::writeFile(second, "#EXTM3U\n#EXT-X-TARGETDURATION:4\n#EXTINF:4.0,\nseg0.ts\n#EXT-X-ENDLIST\n"));
    const QString batch = slowFirstBatch(QStringLiteral("typed.txt"), QStringLiteral("/slow/first.m3u8"), 1000,
                                         "first", "second", second);
    const QString live = m_server.url(QStringLiteral("/live/next.m3u8")).toString();

    HomeInterface page;
    BasicConfigCard *basic = page.basicSettingCard;
    page.setDownloadLink(batch);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    bool typed = false;
    // Typed inside the first task's wait, so that the fields already hold the live address when
    // the second task is prepared.
    QTimer::singleShot(0, &page, [&] {
        typed = true;
        basic->urlLineEdit()->setText(live);
        basic->fileNameLineEdit()->setText(QStringLiteral("next"));
        QVERIFY(basic->mediaParser());
    });
    basic->downloadButton()->click();
    QVERIFY(typed);

    QCOMPARE(createdNames(created), (QStringList{"first", "second"}));
    // If a later task were probed through the parser of the card's current address, "second" would
    // be marked live here.
    for (const QList<QVariant> &call : std::as_const(created))
        QVERIFY2(!call.at(0).value<TaskPtr>()->isLive, qPrintable(call.at(0).value<TaskPtr>()->fileName));
    // With reset on, the fields are cleared for a batch that has started, but this text is no
    // longer the batch's, so it has to survive.
    QCOMPARE(basic->urlLineEdit()->text(), live);
    QCOMPARE(basic->fileNameLineEdit()->text(), QStringLiteral("next"));
    QVERIFY(basic->downloadButton()->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(z3i8zeService()->processMap().size(), 0, 30000);
    m_server.setDelay(QStringLiteral("/slow/first.m3u8"), 0);
}

// The user clicks Download again while the batch is being started (a probe
// answers late): each line is started once, and one bar tells of it.
void tst_HomeInterface::secondClickOnTheSameBatch()
{
    const QString batch = slowFirstBatch(QStringLiteral("again.txt"), QStringLiteral("/slow/again.m3u8"), 1000,
                                         "first again", "second again", localPlaylist("two.m3u8"));

    HomeInterface page;
    BasicConfigCard *basic = page.basicSettingCard;
    page.setDownloadLink(batch);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    bool again = false;
    // The repeated click falls into the first one's wait with the fields unchanged, which sets
    // this case apart from clickDuringLiveProbe(), where the second click is for another address.
    QTimer::singleShot(0, &page, [&] {
        again = true;
        basic->downloadButton()->click();
    });
    basic->downloadButton()->click();
    QVERIFY(again);

    // Each line appears once, in the order of the file, with the blanks of the names turned into
    // underscores. A second start of the batch would show as four names.
    QCOMPARE(createdNames(created), (QStringList{"first_again", "second_again"}));
    QCOMPARE(hometest::barTexts(page), QStringList{"Task created / Please check the download task"});
    QTRY_COMPARE_WITH_TIMEOUT(z3i8zeService()->processMap().size(), 0, 30000);
    m_server.setDelay(QStringLiteral("/slow/again.m3u8"), 0);
}

// Supplies main() with the application object that the widgets need. The class is declared in a
// source file, so the code moc makes for it has to be included after it here.
QTEST_MAIN(tst_HomeInterface)
#include "tst_home_interface.moc"
