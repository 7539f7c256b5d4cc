#include "app/common/config.h"
#include "app/components/config_cards/basic_config_card.h"
#include "app/components/info_card.h"
#include "app/components/skipped_lines_bar.h"
#include "app/components/statistic_widget.h"
#include "app/view/home_interface.h"
#include "config_card_fixture.h"
#include "toolkit/common/translator.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/card_widget.h"
#include "toolkit/components/widgets/combo_box.h"
#include "toolkit/components/widgets/icon_widget.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/scroll_bar.h"
#include "toolkit/x11_shot.h"

#include <QtTest>

#include <QDir>
#include <QScreen>
#include <QScrollBar>
#include <QTranslator>

#include <optional>

using namespace cadmora;

namespace {
constexpr int kPageAreaWidth = 860;
} // namespace

// The home page as a user sees it in the main window's page area, in both
// themes: the top with the downloader card and a bar, and the bottom of the
// column.
class tst_X11HomeInterface : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_settings.start()); }
    void init() { m_settings.reset(); }
    void cleanupTestCase() { lumetta::setTheme(lumetta::Theme::LIGHT); }
    void page_data();
    void page();
    void skippedLinesBar_data();
    void skippedLinesBar();
    void refusedDownloadHint_data();
    void refusedDownloadHint();

private:
    const QString m_shotFolder = QDir::currentPath();
    cardtest::SettingsFixture m_settings;
};

void tst_X11HomeInterface::page_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("locale");
    QTest::newRow("light") << false << QString();
    QTest::newRow("dark") << true << QString();
    QTest::newRow("light zh_CN") << false << QStringLiteral("zh_CN");
}

void tst_X11HomeInterface::page()
{
    QFETCH(bool, dark);
    QFETCH(QString, locale);
    QTranslator translator;
    QVERIFY(testsupport::installAppCatalogue(translator, locale));
    const QString shotName = locale.isEmpty() ? QString() : QLatin1Char('_') + locale;
    cfg().set(cfg().saveFolder, m_settings.filePath("My Videos"), false);
    cfg().set(cfg().z3i8zePath, m_settings.filePath("missing-downloader"), false);

    // A window of the page colour around the transparent page, as in the main window.
    QWidget window;
    auto *home = new HomeInterface;
    // Wide enough for the widest card; the page's own 780 px would cut the mux card.
    QVERIFY(shot::hostPage(&window, home, QSize(kPageAreaWidth, kHomeInitialSize.height()), dark));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QString playlist = m_settings.filePath("Episode 12.m3u8");
    QVERIFY(testsupport::writeFile(
        playlist, "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=5000000,RESOLUTION=1920x1080,CODECS=\"avc1.640028\"\nhd.m3u8\n"));
    home->setDownloadLink(playlist);
    QTRY_COMPARE_WITH_TIMEOUT(home->basicSettingCard->streamInfoComboBox()->count(), 1, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(home->basicSettingCard->streamInfoComboBox()->itemText(0).contains("1920"), 20000);
    home->basicSettingCard->fileNameLineEdit()->setText("Episode 12");
    // An error bar, as a click with no downloader shows it.
    const QImage before = window.screen()->grabWindow(window.winId()).toImage();
    QTest::mouseClick(home->basicSettingCard->downloadButton(), Qt::LeftButton);
    InfoBar *bar = home->findChild<InfoBar *>();
    QVERIFY(bar);
    QTRY_VERIFY(bar->isVisible());
    // It stays until closed: in the page's bar area at its foot, below the cards and as wide as they are.
    QVERIFY(home->infoBarArea()->holds(bar));
    QCOMPARE(bar->pos(), QPoint(0, home->infoBarArea()->barsRect().top()));
    const QWidget *card = home->basicSettingCard;
    QCOMPARE(bar->mapTo(home, QPoint(bar->width() - 1, 0)).x(), card->mapTo(home, QPoint(card->width() - 1, 0)).x());
    QVERIFY(home->viewport()->geometry().bottom() < bar->geometry().top());
    // On the screen, below the cards, which stayed where they were.
    QVERIFY(!shot::settledImage(&window, before, QRect(bar->mapTo(&window, QPoint()), bar->size())).isNull());

    // Top to bottom, nothing overlapping, nothing wider than the page.
    Z3I8ZEInfoCard *info = home->z3i8zeInfoCard;
    const QList<QWidget *> cards{info, home->basicSettingCard, home->liveSettingCard, home->decryptionCard,
                                 home->muxSettingCard, home->proxySettingCard, home->advanceSettingCard};
    for (int i = 1; i < cards.size(); ++i)
        QCOMPARE(cards.at(i)->y(), cards.at(i - 1)->geometry().bottom() + 1 + kHomeCardSpacing);
    for (QWidget *card : cards)
        QVERIFY2(card->geometry().right() < home->viewport()->width(), card->metaObject()->className());
    QVERIFY(!home->scrollDelagate->hScrollBar->isVisible());

    // Inside the info card: icon, then the column; the update button at the right end.
    QCOMPARE(info->iconLabel->size(), QSize(120, 120));
    QVERIFY(info->updateButton->geometry().right() <= info->width() - 24);
    QVERIFY(info->updateButton->x() > info->nameLabel->geometry().right());
    QVERIFY(info->shareButton->geometry().right() <= info->width() - 24);
    QVERIFY(info->descriptionLabel->geometry().right() <= info->width() - 24);

    // The icon is painted: its centre is not the card's background.
    const QImage top = shot::grabSaved(&window, QDir(m_shotFolder).filePath("home_interface_top" + shotName), dark);
    QVERIFY(!top.isNull());
    const QPoint iconCentre = info->iconLabel->mapTo(&window, info->iconLabel->rect().center());
    const QPoint beside = info->mapTo(&window, QPoint(10, info->height() / 2));
    QVERIFY(top.pixelColor(iconCentre) != top.pixelColor(beside));
    // Every card icon in view reads in the theme, the pictures included.
    const QList<IconWidget *> icons = home->findChildren<IconWidget *>();
    const QList<QWidget *> cardIcons(icons.cbegin(), icons.cend());
    const auto rowTitle = [](QWidget *icon) {
        auto *row = qobject_cast<CardGroupWidget *>(icon->parentWidget());
        return row ? row->title() : QString::fromLatin1(icon->parentWidget()->metaObject()->className());
    };
    const QRect barArea(bar->mapTo(&window, QPoint()), bar->size());
    QStringList illegible = shot::illegibleIcons(top, &window, cardIcons, rowTitle, {barArea});
    QVERIFY2(illegible.isEmpty(), qPrintable(illegible.join(QStringLiteral(", "))));

    home->verticalScrollBar()->setValue(home->verticalScrollBar()->maximum());
    QCOMPARE(home->advanceSettingCard->mapTo(home->viewport(), QPoint(0, home->advanceSettingCard->height())).y(),
             home->viewport()->height() - 10);
    // Until the scrolled column has reached the screen.
    QTRY_VERIFY(window.screen()->grabWindow(window.winId()).toImage() != top);
    const QImage bottom =
        shot::grabSaved(&window, QDir(m_shotFolder).filePath("home_interface_bottom" + shotName), dark);
    QVERIFY(!bottom.isNull());
    illegible = shot::illegibleIcons(bottom, &window, cardIcons, rowTitle, {barArea});
    QVERIFY2(illegible.isEmpty(), qPrintable(illegible.join(QStringLiteral(", "))));
}

void tst_X11HomeInterface::skippedLinesBar_data()
{
    page_data();
}

// A batch file whose every line was skipped: a bar of its own names the file
// and the lines, in full, and stays on the page beside the refusal.
void tst_X11HomeInterface::skippedLinesBar()
{
    QFETCH(bool, dark);
    QFETCH(QString, locale);
    QTranslator translator;
    QVERIFY(testsupport::installAppCatalogue(translator, locale));
    // The band's fold line is the toolkit's text.
    std::optional<lumetta::SorvelTranslator> toolkitTexts;
    if (!locale.isEmpty()) {
        toolkitTexts.emplace(QLocale(locale));
        QCoreApplication::installTranslator(&*toolkitTexts);
    }
    const QString shotName = locale.isEmpty() ? QString() : QLatin1Char('_') + locale;
    const QString batch = m_settings.filePath("dots.txt");
    QVERIFY(testsupport::writeFile(batch, ".,https://example.org/a.m3u8\n..,https://example.org/b.m3u8\n"));
    // Nothing is started: no line gives a task.
    cfg().set(cfg().z3i8zePath, QStringLiteral(CADMORA_STANDIN_DOWNLOADER), false);

    QWidget window;
    auto *home = new HomeInterface;
    QVERIFY(shot::hostPage(&window, home, QSize(kPageAreaWidth, kHomeInitialSize.height()), dark));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    home->setDownloadLink(batch);
    QTest::mouseClick(home->basicSettingCard->downloadButton(), Qt::LeftButton);
    InfoBar *bar = home->skippedLinesBar->bar();
    QVERIFY(bar);
    QVERIFY2(bar->title.contains(QStringLiteral("dots.txt")), qPrintable(bar->title));
    QVERIFY2(bar->content.contains(QStringLiteral("1, 2")), qPrintable(bar->content));
    QVERIFY(home->infoBarArea()->holds(bar));
    // The refusal of the press, the newest, beside it.
    const QList<InfoBar *> held = home->infoBarArea()->bars();
    QCOMPARE(held.size(), 2);
    QCOMPARE(held.first(), bar);
    // The refusal stands newest: the fold line's press brings the lines' bar.
    lumetta::InfoBarArea *band = home->infoBarArea();
    QCOMPARE(band->foldedCount(), 1);
    QVERIFY(!bar->isVisible());
    band->foldButton()->click();
    QCOMPARE(band->shownBar(), bar);
    QTRY_VERIFY(bar->isVisible());
    QVERIFY(!held.last()->isVisible());
    QVERIFY(bar->x() >= 0 && bar->geometry().right() < home->width());
    const QLabel *content = bar->contentLabel;
    QCOMPARE(content->text(), bar->content);
    QVERIFY(content->height() >= content->sizeHint().height());
    QVERIFY(content->geometry().right() < bar->closeButton->x());
    // On the screen before it is looked at: a point of its own background there.
    const QPoint inBar(bar->width() / 2, 3);
    const QColor background = bar->grab().toImage().pixelColor(inBar * bar->devicePixelRatioF());
    const QPoint onScreen = bar->mapToGlobal(inBar);
    QTRY_VERIFY(shot::closeTo(
        window.screen()->grabWindow(0, onScreen.x(), onScreen.y(), 1, 1).toImage().pixelColor(0, 0), background, 8));
    QVERIFY(!shot::grabSaved(&window, QDir(m_shotFolder).filePath("home_interface_skipped_lines" + shotName), dark)
                 .isNull());
}

void tst_X11HomeInterface::refusedDownloadHint_data()
{
    page_data();
}

// A grey Download says why beside it, in full, left of the button: an
// address the page does not take, then a name that cannot be used.
void tst_X11HomeInterface::refusedDownloadHint()
{
    QFETCH(bool, dark);
    QFETCH(QString, locale);
    QTranslator translator;
    QVERIFY(testsupport::installAppCatalogue(translator, locale));
    const QString shotName = locale.isEmpty() ? QString() : QLatin1Char('_') + locale;

    QWidget window;
    auto *home = new HomeInterface;
    QVERIFY(shot::hostPage(&window, home, QSize(kPageAreaWidth, kHomeInitialSize.height()), dark));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    BasicConfigCard *card = home->basicSettingCard;
    const QList<QPair<QString, QString>> fields{{"https://example.org/watch/episode-12.html", "Episode 12"},
                                                {"https://example.org/episode-12/index.m3u8", ".."}};
    const QStringList parts{"address", "name"};
    const QRect area(card->mapToGlobal(QPoint(0, card->height() - 90)), QSize(card->width(), 90));
    const auto grabArea = [&] {
        return window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    };
    for (int i = 0; i < fields.size(); ++i) {
        const QImage before = grabArea();
        card->urlLineEdit()->setText(fields.at(i).first);
        card->fileNameLineEdit()->setText(fields.at(i).second);
        QVERIFY(!card->downloadButton()->isEnabled());
        QTRY_VERIFY(card->hintLabel()->height() >= card->hintLabel()->heightForWidth(card->hintLabel()->width()));
        // Beside the button, inside the card, its text whole.
        QVERIFY(card->hintLabel()->geometry().right() < card->downloadButton()->x());
        QVERIFY(card->hintLabel()->geometry().bottom() < card->height());
        QVERIFY(card->hintIcon()->geometry().right() < card->hintLabel()->x());
        QVERIFY(card->geometry().right() < home->viewport()->width());
        // Until the new hint has reached the screen.
        QTRY_VERIFY(grabArea() != before);
        QVERIFY(!shot::grabSaved(&window, QDir(m_shotFolder).filePath("home_interface_refused_" + parts.at(i) + shotName),
                                 dark, area)
                     .isNull());
    }
}

QTEST_MAIN(tst_X11HomeInterface)
#include "tst_x11_home_interface.moc"
