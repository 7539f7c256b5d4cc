// What the home and settings pages say when they refuse a download or a
// downloader, at 100, 150 and 200 % in both themes: the program reads its
// scale at start, so the case runs itself once per zoom.

#include "app/common/config.h"
#include "app/components/config_cards/basic_config_card.h"
#include "app/components/skipped_lines_bar.h"
#include "app/components/store_lock_bar.h"
#include "app/service/names/save_name_limit.h"
#include "app/service/z3i8ze_service.h"
#include "app/view/home_interface.h"
#include "app/view/setting_interface.h"
#include "config_card_fixture.h"
#include "home_fixture.h"
#include "support/http_test_server.h"
#include "support/runs_ended.h"
#include "support/standin_scenario.h"
#include "toolkit/components/settings/setting_card.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/icon_widget.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/x11_shot.h"

#include <QtTest>
#include <QPropertyAnimation>
#include <QScrollBar>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

#include <algorithm>

using namespace cadmora;

namespace {

const char *const kZoomVariable = "CADMORA_REFUSALS_ZOOM";
const QString kStandin = QStringLiteral(CADMORA_STANDIN_DOWNLOADER);
// The main window's page area on a 1280 x 800 screen, less its navigation.
constexpr QSize kPageArea{1080, 720};

double zoom()
{
    return qEnvironmentVariable(kZoomVariable, QStringLiteral("1")).toDouble();
}

// The page in a window of its page area at this zoom, on the screen.
template<class Page>
Page *hostedPage(QWidget &window, bool dark)
{
    auto *page = new Page;
    if (!shot::hostPage(&window, page, (QSizeF(kPageArea) / zoom()).toSize(), dark))
        return nullptr;
    window.show();
    return QTest::qWaitForWindowExposed(&window) ? page : nullptr;
}

// The address of a stream whose list the server is slow to give: Download
// waits for it (the probe) before it starts.
QString slowStream(testsupport::HttpTestServer &server, int delay)
{
    const QString path = QStringLiteral("/slow/index.m3u8");
    server.setBody(path, "#EXTM3U\n#EXT-X-ENDLIST\n", "application/vnd.apple.mpegurl");
    server.setDelay(path, delay);
    return server.url(path).toString();
}

} // namespace

class tst_X11HomeRefusals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_settings.start()); }
    void init();
    void cleanup() { QVERIFY(testsupport::endRuns()); }
    void cleanupTestCase() { lumetta::setTheme(lumetta::Theme::LIGHT); }
    void homeBars_data();
    void homeBars();
    void nameTooLongHint_data() { shot::themeRows(); }
    void nameTooLongHint();
    void downloaderChoice_data() { shot::themeRows(); }
    void downloaderChoice();
    void startingNotice_data() { shot::themeRows(); }
    void startingNotice();
    void toastsClearOfDownload_data() { shot::themeRows(); }
    void toastsClearOfDownload();
    void renamedToastReads_data();
    void renamedToastReads();
    void batchRefusalsTold_data();
    void batchRefusalsTold();

private:
    QString shotPath(const QString &name) const
    {
        return QDir(m_shotFolder).filePath(QStringLiteral("%1_%2").arg(name).arg(qRound(zoom() * 100)));
    }
    // The bar whole on the page and its text whole in it.
    static void checkBar(const InfoBar *bar, const QWidget *page);
    // The one lasting refusal in the page's bar area, on show.
    static InfoBar *bandBar(const QWidget *page);
    // Whether a point of the bar's own background is on the screen by now.
    static bool reachedTheScreen(const InfoBar *bar);
    QString saveDir() const { return m_settings.filePath(QStringLiteral("Videos")); }

    const QString m_shotFolder = QDir::currentPath();
    cardtest::SettingsFixture m_settings;
};

void tst_X11HomeRefusals::init()
{
    m_settings.reset();
    QVERIFY(QDir(saveDir()).removeRecursively() && QDir().mkpath(saveDir()));
    cfg().set(cfg().saveFolder, saveDir(), false);
    cfg().set(cfg().z3i8zePath, kStandin, false);
}

void tst_X11HomeRefusals::checkBar(const InfoBar *bar, const QWidget *page)
{
    QVERIFY(bar);
    QVERIFY2(bar->x() >= 0 && bar->geometry().right() < page->width(), qPrintable(bar->content));
    // Whole within the page.
    QVERIFY(bar->y() >= 0 && bar->geometry().bottom() < page->height());
    const QLabel *content = bar->contentLabel;
    // Wrapped by the bar to its width: the same words; cut short in its
    // band, the first of them, and the whole behind "Details".
    const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QString shown = QString(content->text()).remove(blanks);
    if (shown.endsWith(QChar(0x2026))) {
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY2(QString(bar->content).remove(blanks).startsWith(shown.chopped(1)), qPrintable(content->text()));
        const lumetta::InfoBarArea *band = lumetta::InfoBarArea::of(page);
        const auto *details = page->findChild<QAbstractButton *>(QStringLiteral("infoBarAreaDetailsButton"),
                                                                 Qt::FindDirectChildrenOnly);
        QVERIFY(band && band->shownBars().value(0) == bar && details && details->isVisible());
    } else {
        QCOMPARE(shown, QString(bar->content).remove(blanks));
    }
    QVERIFY(content->height() >= content->heightForWidth(content->width()));
    for (const PushButton *button : bar->findChildren<PushButton *>()) {
        QVERIFY(QRect(QPoint(), bar->size()).contains(button->geometry()));
        QVERIFY(button->width() >= button->sizeHint().width());
    }
}

InfoBar *tst_X11HomeRefusals::bandBar(const QWidget *page)
{
    lumetta::InfoBarArea *band = lumetta::InfoBarArea::of(page);
    if (!band || !QTest::qWaitFor([band] { return band->bars().size() == 1; }))
        return nullptr;
    InfoBar *bar = band->bars().first();
    if (!band->shownBars().contains(bar))
        band->foldButton()->click();
    // Whole in the band.
    if (!band->shownBars().contains(bar) || !band->geometry().contains(bar->geometry()))
        return nullptr;
    return bar;
}

bool tst_X11HomeRefusals::reachedTheScreen(const InfoBar *bar)
{
    const QPoint inBar(bar->width() / 2, 3);
    const QColor background = const_cast<InfoBar *>(bar)->grab().toImage().pixelColor(inBar * bar->devicePixelRatioF());
    const QPoint onScreen = bar->mapToGlobal(inBar);
    return QTest::qWaitFor([&] {
        const QImage pixel = bar->screen()->grabWindow(0, onScreen.x(), onScreen.y(), 1, 1).toImage();
        return shot::closeTo(pixel.pixelColor(0, 0), background, 8);
    }, 2000);
}

void tst_X11HomeRefusals::homeBars_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("situation");
    for (const char *situation : {"downloader", "batch", "clash", "skipped"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 light").arg(situation))) << false << situation;
        QTest::newRow(qPrintable(QStringLiteral("%1 dark").arg(situation))) << true << situation;
    }
}

// A downloader that cannot be run (pressed three times: one bar), a batch
// file refused for one line, a name a clash changed.
void tst_X11HomeRefusals::homeBars()
{
    QFETCH(bool, dark);
    QFETCH(QString, situation);
    const QString playlist = m_settings.filePath(QStringLiteral("show.m3u8"));
    QWidget window;
    auto *home = hostedPage<HomeInterface>(window, dark);
    QVERIFY(home);
    BasicConfigCard *card = home->basicSettingCard;
    if (situation == "downloader") {
        cfg().set(cfg().z3i8zePath, m_settings.filePath(QStringLiteral("tools/N_z3i8ZE-RE")), false);
        home->setDownloadLink(playlist);
        card->fileNameLineEdit()->setText(QStringLiteral("Episode 12"));
    } else if (situation == "batch") {
        const QString batch = m_settings.filePath(QStringLiteral("episodes.txt"));
        QVERIFY(testsupport::writeFile(batch, "Episode 1,https://example.org/1.m3u8\n"
                                              "Episode 2 https://example.org/2.m3u8\n"));
        home->setDownloadLink(batch);
    } else if (situation == "skipped") {
        // Two lines without a usable name and one whose name the folder cannot take.
        const QString batch = m_settings.filePath(QStringLiteral("episodes.txt"));
        const QByteArray address = playlist.toUtf8();
        const QByteArray tooLong(SaveNameLimit::of(saveDir()).maxNewName() + 1, 'n');
        QVERIFY(testsupport::writeFile(batch, "Episode 1," + address + "\n.," + address + "\nEpisode 3," + address
                                                  + "\n..," + address + "\n" + tooLong + "," + address + "\n"));
        home->setDownloadLink(batch);
    } else {
        QVERIFY(testsupport::writeFile(QDir(saveDir()).filePath(QStringLiteral("my_video.mp4")), "the user's"));
        home->setDownloadLink(playlist);
        card->fileNameLineEdit()->setText(QStringLiteral("my video"));
    }
    const int presses = situation == "clash" || situation == "skipped" ? 1 : 3;
    for (int press = 0; press < presses; ++press)
        QTest::mouseClick(card->downloadButton(), Qt::LeftButton);
    // A refusal lasts and stands in the page's bar area, and so do the
    // lines a batch file skipped; "Task created" passes and floats at the foot.
    InfoBar *bar = nullptr;
    if (situation == "clash") {
        QTRY_COMPARE(hometest::bars(*home).size(), 1);
        bar = hometest::bars(*home).first();
        // At the foot, or just above Download where it would lie over it there.
        const QRect download(card->downloadButton()->mapTo(home, QPoint(0, 0)), card->downloadButton()->size());
        const int foot = home->height() - bar->height() - lumetta::InfoBarManager::MARGIN;
        const bool over = QRect(bar->x(), foot, bar->width(), bar->height()).intersects(download);
        QTRY_COMPARE(bar->y(), over ? download.top() - lumetta::InfoBarManager::SPACING - bar->height() : foot);
    } else {
        bar = bandBar(home);
    }
    checkBar(bar, home);
    if (situation == "skipped") {
        QCOMPARE(bar, home->skippedLinesBar->bar());
        QCOMPARE(bar->title, QStringLiteral("Lines skipped in episodes.txt"));
        // Whole in the band, every line of it in sight.
        const lumetta::InfoBarArea *band = lumetta::InfoBarArea::of(home);
        QCOMPARE(band->shownBar(), bar);
        QVERIFY(!bar->isContentCut());
        QVERIFY(band->geometry().contains(bar->geometry()));
        // The passing notice of the press is gone before the shot: the lines stay told.
        QTRY_VERIFY_WITH_TIMEOUT(hometest::bars(*home) == QList<InfoBar *>{bar}, kTaskCreatedBarDuration + 5000);
    }
    QVERIFY(reachedTheScreen(bar));
    QVERIFY(!shot::grabSaved(&window, shotPath("refusals_home_" + situation), dark).isNull());
}

// A name the save folder cannot hold, said beside the grey Download.
void tst_X11HomeRefusals::nameTooLongHint()
{
    QFETCH(bool, dark);
    QWidget window;
    auto *home = hostedPage<HomeInterface>(window, dark);
    QVERIFY(home);
    BasicConfigCard *card = home->basicSettingCard;
    const auto grabWindow = [&] { return window.screen()->grabWindow(window.winId()).toImage(); };
    const QImage before = grabWindow();
    card->urlLineEdit()->setText(QStringLiteral("https://example.org/episode-12/index.m3u8"));
    card->fileNameLineEdit()->setText(QStringLiteral("Episode 12 ").repeated(25));
    QVERIFY(!card->downloadButton()->isEnabled());
    QVERIFY(card->hintLabel()->text().startsWith(QStringLiteral("This file name is too long")));
    home->ensureWidgetVisible(card->downloadButton());
    // Until the new hint has reached the screen.
    QTRY_VERIFY(grabWindow() != before);
    const QRect view(home->viewport()->mapToGlobal(QPoint()), home->viewport()->size());
    // At the end of the glide to the button.
    QTRY_VERIFY(view.contains(QRect(card->downloadButton()->mapToGlobal(QPoint()), card->downloadButton()->size())));
    const QRect row(card->mapToGlobal(QPoint(0, card->hintLabel()->y() - 20)),
                    QSize(card->width(), card->hintLabel()->height() + 40));
    QVERIFY(!shot::grabSaved(&window, shotPath("refusals_name_too_long"), dark, row.intersected(view)).isNull());
    QTRY_VERIFY(card->hintLabel()->height() >= card->hintLabel()->heightForWidth(card->hintLabel()->width()));
    QVERIFY(card->hintLabel()->geometry().right() < card->downloadButton()->x());
    QVERIFY(card->hintIcon()->geometry().right() < card->hintLabel()->x());
    QVERIFY(card->hintLabel()->geometry().bottom() < card->height());
}

// A file chosen as the downloader that may not run: said on the settings page.
void tst_X11HomeRefusals::downloaderChoice()
{
    QFETCH(bool, dark);
    const QString copy = m_settings.filePath(QStringLiteral("N_z3i8ZE-RE"));
    QFile::remove(copy);
    QVERIFY(QFile::copy(kStandin, copy));
    QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner));
    QWidget window;
    auto *page = hostedPage<SettingInterface>(window, dark);
    QVERIFY(page);
    page->setFileChooser([&](QWidget *, const QString &, const QString &) { return copy; });
    page->showDownloaderPath();
    QTest::mouseClick(page->z3i8zePathCard->button, Qt::LeftButton);
    InfoBar *bar = bandBar(page);
    checkBar(bar, page);
    // Every line of it in sight: its title, its text and its close button
    // within the part of the band that is seen.
    const lumetta::InfoBarArea *band = lumetta::InfoBarArea::of(page);
    QCOMPARE(band->shownBar(), bar);
    QVERIFY(!bar->isContentCut());
    for (const QWidget *part : {static_cast<const QWidget *>(bar->titleLabel),
                                static_cast<const QWidget *>(bar->contentLabel),
                                static_cast<const QWidget *>(bar->closeButton)}) {
        const QRect at(part->mapTo(page, QPoint()), part->size());
        QVERIFY2(band->barsRect().contains(at),
                 qPrintable(QDebug::toString(at) + QStringLiteral(" out of ") + QDebug::toString(band->barsRect())));
    }
    // The path breaks between its names, not inside one.
    const QStringList lines = bar->contentLabel->text().split(QLatin1Char('\n'));
    for (const QString &name : copy.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        QVERIFY2(std::any_of(lines.cbegin(), lines.cend(), [&](const QString &line) { return line.contains(name); }),
                 qPrintable(name + QStringLiteral(" is broken in: ") + lines.join(QStringLiteral(" | "))));
    QVERIFY(reachedTheScreen(bar));
    QVERIFY(!shot::grabSaved(&window, shotPath("refusals_downloader_choice"), dark).isNull());
}

// A press whose stream is slow to answer: the page says at once that the
// download is starting, in its bar area, until the start is told.
void tst_X11HomeRefusals::startingNotice()
{
    QFETCH(bool, dark);
    testsupport::HttpTestServer server;
    QVERIFY(server.start());
    const QString url = slowStream(server, 2500);
    // The stand-in does not go to the server.
    const testsupport::Scenario standin("fail");
    QWidget window;
    auto *home = hostedPage<HomeInterface>(window, dark);
    QVERIFY(home);
    BasicConfigCard *card = home->basicSettingCard;
    home->setDownloadLink(url);
    card->fileNameLineEdit()->setText(QStringLiteral("Episode 12"));

    const QPoint button = card->downloadButton()->mapToGlobal(QPoint());
    bool shot = false;
    QTimer::singleShot(0, home, [&] {
        const QList<InfoBar *> shown = hometest::bars(*home);
        if (shown.size() != 1 || shown.first()->title != QStringLiteral("Starting the download"))
            return;
        // Over the page's foot: nothing of the page moves from under the pointer.
        InfoBar *bar = shown.first();
        if (!QTest::qWaitFor(
                [&] { return bar->y() == home->height() - bar->height() - lumetta::InfoBarManager::MARGIN; }))
            return;
        checkBar(bar, home);
        if (card->downloadButton()->mapToGlobal(QPoint()) != button || !reachedTheScreen(bar))
            return;
        shot = !shot::grabSaved(&window, shotPath("refusals_home_starting"), dark).isNull();
    });
    QTest::mouseClick(card->downloadButton(), Qt::LeftButton);
    QVERIFY(shot);
    QTRY_COMPARE(z3i8zeService()->processMap().size(), 0);
}

// Download pressed at the view's foot, where the page's notes of a moment
// float: "Starting the download" and then "Task created" stand clear of it.
void tst_X11HomeRefusals::toastsClearOfDownload()
{
    QFETCH(bool, dark);
    testsupport::HttpTestServer server;
    QVERIFY(server.start());
    const QString url = slowStream(server, 1500);
    QWidget window;
    auto *home = hostedPage<HomeInterface>(window, dark);
    QVERIFY(home);
    BasicConfigCard *card = home->basicSettingCard;
    home->setDownloadLink(url);
    card->fileNameLineEdit()->setText(QStringLiteral("Episode 12"));
    QPushButton *download = card->downloadButton();
    // Its foot a little above the view's, as far as the page scrolls.
    const int top = download->mapTo(home->widget(), QPoint(0, 0)).y();
    home->verticalScrollBar()->setValue(top + download->height() + 4 - home->viewport()->height());
    const auto onPage = [&](const QWidget *widget) { return QRect(widget->mapTo(home, QPoint(0, 0)), widget->size()); };

    QStringList faults;
    const auto check = [&](const QString &title) {
        for (InfoBar *bar : hometest::bars(*home)) {
            if (bar->title != title)
                continue;
            // At the end of its slide.
            auto *slide = bar->property("slideAni").value<QPropertyAnimation *>();
            QTest::qWaitFor([&] { return !slide || slide->state() == QAbstractAnimation::Stopped; });
            if (onPage(bar).intersects(onPage(download)))
                faults << QStringLiteral("\"%1\" at %2 lies over Download at %3")
                              .arg(title, QDebug::toString(onPage(bar)), QDebug::toString(onPage(download)));
            if (!home->rect().contains(onPage(bar)))
                faults << QStringLiteral("\"%1\" leaves the page").arg(title);
            return true;
        }
        return false;
    };
    bool starting = false;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, home, [&] {
        if (!starting && check(QStringLiteral("Starting the download"))) {
            starting = true;
            shot::grabSaved(&window, shotPath("toast_home_starting"), dark);
        }
    });
    poll.start();
    QTest::mouseClick(download, Qt::LeftButton);
    poll.stop();
    QVERIFY(starting);
    QTRY_VERIFY(check(QStringLiteral("Task created")));
    QVERIFY(!shot::grabSaved(&window, shotPath("toast_home_created"), dark).isNull());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
    QTRY_COMPARE(z3i8zeService()->processMap().size(), 0);
}

void tst_X11HomeRefusals::renamedToastReads_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("locked");
    for (const bool locked : {false, true}) {
        const char *band = locked ? "lock band" : "no band";
        QTest::addRow("%s light", band) << false << locked;
        QTest::addRow("%s dark", band) << true << locked;
    }
}

// Download pressed at the view's foot for a name the save folder holds
// already, with the page's band empty or holding the store's lock: the
// "Task created" note tells the name the video is saved as across its
// width, the name whole on a line, and lies over neither Download nor
// anything outside the page.
void tst_X11HomeRefusals::renamedToastReads()
{
    QFETCH(bool, dark);
    QFETCH(bool, locked);
    QVERIFY(testsupport::writeFile(QDir(saveDir()).filePath(QStringLiteral("my_video.mp4")), "the user's"));
    QWidget window;
    auto *home = hostedPage<HomeInterface>(window, dark);
    QVERIFY(home);
    BasicConfigCard *card = home->basicSettingCard;
    home->setDownloadLink(m_settings.filePath(QStringLiteral("show.m3u8")));
    card->fileNameLineEdit()->setText(QStringLiteral("my video"));
    lumetta::InfoBarArea *band = lumetta::InfoBarArea::of(home);
    QVERIFY(band);
    if (locked) {
        // As the window tells the lock: pinned, in the page's band.
        InfoBar *lock = InfoBar::warning(StoreLockBar::title(), StoreLockBar::content(2),
                                         lumetta::InfoBarOptions()
                                             .setDuration(-1)
                                             .setPosition(InfoBar::Position::BOTTOM)
                                             .setParent(home));
        lock->setPinned(true);
        QTRY_VERIFY(band->holds(lock) && band->shownBar() == lock);
    }
    QPushButton *download = card->downloadButton();
    // Its foot a little above the view's, as far as the page scrolls.
    const int top = download->mapTo(home->widget(), QPoint(0, 0)).y();
    home->verticalScrollBar()->setValue(top + download->height() + 4 - home->viewport()->height());
    const auto onPage = [&](const QWidget *widget) { return QRect(widget->mapTo(home, QPoint(0, 0)), widget->size()); };
    QVERIFY(QRect(QPoint(), home->viewport()->size()).translated(home->viewport()->pos()).contains(onPage(download)));
    QTest::mouseClick(download, Qt::LeftButton);

    InfoBar *toast = nullptr;
    QTRY_VERIFY([&] {
        for (InfoBar *bar : hometest::bars(*home)) {
            if (bar->title == QStringLiteral("Task created"))
                toast = bar;
        }
        return toast != nullptr;
    }());
    auto *slide = toast->property("slideAni").value<QPropertyAnimation *>();
    QTRY_VERIFY(!slide || slide->state() == QAbstractAnimation::Stopped);
    QStringList faults;
    if (onPage(toast).intersects(onPage(download)))
        faults << QStringLiteral("it lies over Download: %1 over %2")
                      .arg(QDebug::toString(onPage(toast)), QDebug::toString(onPage(download)));
    if (!home->rect().contains(onPage(toast)))
        faults << QStringLiteral("it leaves the page: ") + QDebug::toString(onPage(toast));
    const QString name = QRegularExpression(QStringLiteral("\"[^\"]+\"")).match(toast->content).captured();
    QVERIFY(!name.isEmpty());
    const QStringList lines = toast->contentLabel->text().split(QLatin1Char('\n'));
    if (!std::any_of(lines.cbegin(), lines.cend(), [&](const QString &line) { return line.contains(name); }))
        faults << QStringLiteral("the name is broken: ") + lines.join(QStringLiteral(" | "));
    if (toast->contentLabel->width() * 2 < toast->width())
        faults << QStringLiteral("its text takes %1 of its %2 px").arg(toast->contentLabel->width()).arg(toast->width());
    checkBar(toast, home);
    QVERIFY(reachedTheScreen(toast));
    QVERIFY(!shot::grabSaved(&window, shotPath(locked ? "toast_renamed_lock_band" : "toast_renamed"), dark).isNull());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
    QTRY_COMPARE(z3i8zeService()->processMap().size(), 0);
}

void tst_X11HomeRefusals::batchRefusalsTold_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("situation");
    for (const char *situation : {"every line skipped", "a broken line and skipped ones"}) {
        QTest::addRow("%s light", situation) << false << situation;
        QTest::addRow("%s dark", situation) << true << situation;
    }
}

// A batch file that gives no task for its lines alone, or for a line that
// breaks its format beside lines it would skip: the refusal of the press
// says which, and the skipped lines' bar, behind it in the band, says why
// each of them gives nothing.
void tst_X11HomeRefusals::batchRefusalsTold()
{
    QFETCH(bool, dark);
    QFETCH(QString, situation);
    const QByteArray address = m_settings.filePath(QStringLiteral("show.m3u8")).toUtf8();
    const QString batch = m_settings.filePath(QStringLiteral("episodes.txt"));
    const bool broken = situation.startsWith(QLatin1String("a broken"));
    QVERIFY(testsupport::writeFile(batch, broken ? "Episode 1," + address + "\n.," + address + "\nEpisode 3 " + address
                                                       + "\n..," + address + "\n"
                                                 : ".," + address + "\n..," + address + "\n"));
    QWidget window;
    auto *home = hostedPage<HomeInterface>(window, dark);
    QVERIFY(home);
    home->setDownloadLink(batch);
    QTest::mouseClick(home->basicSettingCard->downloadButton(), Qt::LeftButton);
    lumetta::InfoBarArea *band = lumetta::InfoBarArea::of(home);
    QVERIFY(band);
    QTRY_COMPARE(band->bars().size(), 2);
    InfoBar *skipped = home->skippedLinesBar->bar();
    QVERIFY(skipped);
    InfoBar *refusal = band->shownBar();
    QVERIFY(refusal && refusal != skipped);
    QCOMPARE(refusal->title, QStringLiteral("Task failed"));
    QCOMPARE(refusal->content,
             broken ? QStringLiteral("No available tasks found, please check the format of txt\n"
                                     "Line 3 has no comma between the file name and the address")
                    : QStringLiteral("No line of the file could be used: \"Lines skipped in episodes.txt\" says why"));
    QCOMPARE(skipped->title, QStringLiteral("Lines skipped in episodes.txt"));
    QCOMPARE(skipped->content, broken ? QStringLiteral("Lines 2, 4: no usable file name or address")
                                      : QStringLiteral("Lines 1, 2: no usable file name or address"));
    checkBar(refusal, home);
    QVERIFY(reachedTheScreen(refusal));
    const QString shot = broken ? QStringLiteral("refusals_batch_broken") : QStringLiteral("refusals_batch_skipped");
    const QImage before = shot::grabSaved(&window, shotPath(shot), dark);
    QVERIFY(!before.isNull());
    // Paged to, the skipped lines' bar says why.
    band->foldButton()->click();
    QTRY_COMPARE(band->shownBar(), skipped);
    checkBar(skipped, home);
    const QRect told(skipped->contentLabel->mapTo(&window, QPoint()), skipped->contentLabel->size());
    QVERIFY(!shot::settledImage(&window, before, QRect(told.topLeft() * window.devicePixelRatio(), told.size() * window.devicePixelRatio())).isNull());
    QVERIFY(!shot::grabSaved(&window, shotPath(shot + QStringLiteral("_lines")), dark).isNull());
}

// Once per zoom, each run a program of its own.
int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet(kZoomVariable)) {
        QCoreApplication app(argc, argv);
        int failed = 0;
        for (const char *factor : {"1", "1.5", "2"}) {
            QProcess run;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(kZoomVariable), QString::fromLatin1(factor));
            environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(factor));
            run.setProcessEnvironment(environment);
            run.setProcessChannelMode(QProcess::ForwardedChannels);
            run.start(QCoreApplication::applicationFilePath(), app.arguments().mid(1));
            if (!run.waitForFinished(240000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
                ++failed;
        }
        return failed;
    }
    QApplication app(argc, argv);
    tst_X11HomeRefusals test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11_home_refusals.moc"
