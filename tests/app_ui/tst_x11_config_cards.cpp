/*
 * Builds configuration cards one at a time with sample input, lays each on a themed page, checks
 * that nothing is cut and that the icons are legible, and saves a screenshot. The data function
 * crosses seven card names with two themes, giving 14 rows. The test picks a branch by name, and
 * that branch leaves the finished card in one pointer and, for the proxy card, the field to focus
 * in a second. The steps after the branches work from those two pointers, whichever card was
 * built.
 */
#include "app/common/config.h"
#include "app/components/config_cards/advance_config_card.h"
#include "app/components/config_cards/basic_config_card.h"
#include "app/components/config_cards/decryption_config_card.h"
#include "app/components/config_cards/live_config_card.h"
#include "app/components/config_cards/mux_config_card.h"
#include "app/components/config_cards/proxy_config_card.h"
#include "app/components/config_cards/stream_list_notice.h"
#include "app/components/config_cards/time_spin_box.h"
#include "app/common/stream/media_parser.h"
#include "config_card_fixture.h"
#include "toolkit/components/widgets/card_widget.h"
#include "toolkit/components/widgets/combo_box.h"
#include "toolkit/components/widgets/icon_widget.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/spin_box.h"
#include "toolkit/components/widgets/switch_button.h"
#include "toolkit/x11_shot.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <functional>

using namespace cadmora;

namespace {

// One card on a page of the theme's colour, as the home page shows it.
QWidget *pageFor(QWidget *card)
{
    // The layout makes the page the card's parent, so whoever deletes the page deletes the card
    // too.
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(30, 30, 30, 30);
    layout->addWidget(card);
    // The size hint already counts the margins. Of the 860 px width, 30 px go on each side, which
    // leaves 800 px for the card.
    page->resize(860, page->sizeHint().height());
    return page;
}

} // namespace

// Each configuration card as a user sees it, in both themes.
class tst_X11ConfigCards : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_settings.start()); }
    // Qt Test runs this before every data row, not once per test function.
    void init() { m_settings.reset(); }
    void cleanupTestCase() { lumetta::setTheme(lumetta::Theme::LIGHT); }
    void cards_data();
    void cards();

private:
    // Screenshots go where the case was started, not into the work folder.
    const QString m_shotFolder = QDir::currentPath();
    // Declared after the shot folder: members are initialised in this order, so the current
    // directory is read before the fixture exists.
    cardtest::SettingsFixture m_settings;
};

void tst_X11ConfigCards::cards_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<bool>("dark");
    // The name is both the row's label and the key for the branches in cards(). A name added here
    // without a branch there falls into the last else and is tested as the mux card.
    for (const char *card : {"basic", "basic unreadable", "advance", "proxy", "live", "decryption", "mux"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 light").arg(card))) << card << false;
        QTest::newRow(qPrintable(QStringLiteral("%1 dark").arg(card))) << card << true;
    }
}

void tst_X11ConfigCards::cards()
{
    QFETCH(QString, card);
    QFETCH(bool, dark);

    QWidget *shown = nullptr;
    QWidget *focused = nullptr;
    if (card == QLatin1String("basic")) {
        cfg().set(cfg().saveFolder, m_settings.filePath("My Videos"), false);
        // A local playlist: the card fetches its streams as it would over the network.
        const QString playlist = m_settings.filePath("master.m3u8");
        QFile file(playlist);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#EXTM3U\n"
                   "#EXT-X-STREAM-INF:BANDWIDTH=5000000,RESOLUTION=1920x1080,CODECS=\"avc1.640028\","
                   "FRAME-RATE=29.970\nhd.m3u8\n"
                   "#EXT-X-STREAM-INF:BANDWIDTH=2000000,RESOLUTION=1280x720,CODECS=\"avc1.4d401f\"\nmd.m3u8\n");
        // Closing flushes the buffered text, so the whole playlist is on disk before the card is
        // given its path.
        file.close();
        auto *basic = new BasicConfigCard;
        basic->urlLineEdit()->setText(playlist);
        basic->fileNameLineEdit()->setText("Episode 12");
        // Two stream entries in the playlist make two items. The wait keeps the event loop
        // running, for up to 20 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(basic->streamInfoComboBox()->count(), 2, 20000);
        shown = basic;
    } else if (card == QLatin1String("basic unreadable")) {
        cfg().set(cfg().saveFolder, m_settings.filePath("My Videos"), false);
        // A sign-in page where the playlist should be: the card tells why no stream can be chosen.
        const QString page = m_settings.filePath("index.m3u8");
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<!DOCTYPE html><html><body>Please sign in</body></html>\n");
        file.close();
        auto *basic = new BasicConfigCard;
        basic->urlLineEdit()->setText(page);
        basic->fileNameLineEdit()->setText("Episode 12");
        // The page is not shown yet, so isVisible() would be false here whatever the notice does.
        // isVisibleTo() asks whether it would appear once the card does.
        QTRY_VERIFY_WITH_TIMEOUT(basic->streamInfoNotice()->isVisibleTo(basic), 20000);
        QCOMPARE(basic->streamInfoNotice()->text(), QStringLiteral("This is not a playlist"));
        shown = basic;
    } else if (card == QLatin1String("advance")) {
        auto *advance = new AdvanceConfigCard;
        advance->httpHeaderEdit()->setPlainText("User-Agent: iOS\nCookie: a=b");
        shown = advance;
    } else if (card == QLatin1String("proxy")) {
        cfg().set(cfg().useSystemProxy, false, false);
        auto *proxy = new ProxyConfigCard;
        // Refused by the downloader: the field shows its error band while it has focus.
        proxy->proxyLineEdit()->setText("127.0.0.1:8080");
        // Only remembered here: a field cannot hold focus before its window is shown and active.
        focused = proxy->proxyLineEdit();
        shown = proxy;
    } else if (card == QLatin1String("live")) {
        auto *live = new LiveConfigCard;
        live->timeSpinBox()->hourSpinBox()->setValue(1);
        live->timeSpinBox()->minuteSpinBox()->setValue(30);
        shown = live;
    } else if (card == QLatin1String("decryption")) {
        cfg().set(cfg().decryptionEngine, QStringLiteral("Shaka Packager"), false);
        auto *decryption = new DecryptionConfigCard;
        decryption->keyEdit()->setPlainText("kid1:key1");
        shown = decryption;
    } else {
        auto *mux = new MuxConfigCard;
        mux->muxAfterDoneLineEdit()->setText("format=mp4");
        shown = mux;
    }

    // Owns the card as well, through the page, so a failed check that returns early still deletes
    // both.
    std::unique_ptr<QWidget> page(pageFor(shown));
    // Has to match the selector passed to preparePage().
    page->setObjectName("page");
    QVERIFY(shot::preparePage(page.get(), dark, QStringLiteral("QWidget#page")));
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    // Window activation is asynchronous on X11, hence the retried check instead of a single one.
    if (focused) {
        page->activateWindow();
        focused->setFocus();
        QTRY_VERIFY(focused->hasFocus());
    }

    // Every row fits the card: nothing is cut at its right end.
    for (auto *row : shown->findChildren<CardGroupWidget *>())
        QVERIFY2(row->geometry().right() <= shown->width(), qPrintable(row->title()));
    if (auto *basic = qobject_cast<BasicConfigCard *>(shown); basic && basic->streamInfoNotice()->isVisible()) {
        // Beside the stream choice, on its row, its text whole.
        const StreamListNotice *notice = basic->streamInfoNotice();
        // geometry() is relative to the parent, so the comparison below means something only
        // because both widgets share one.
        const QRect choice = basic->streamInfoComboBox()->geometry();
        QCOMPARE(notice->parentWidget(), basic->streamInfoComboBox()->parentWidget());
        // right() is left + width - 1: a notice at 0 that is 100 px wide ends at 99 and passes
        // against a choice starting at 100.
        QVERIFY(notice->geometry().right() < choice.left());
        QVERIFY(notice->geometry().top() >= 0 && notice->geometry().bottom() < notice->parentWidget()->height());
        // A label lower than its wrapped text needs at this width would lose a line.
        QVERIFY(notice->label()->height() >= notice->label()->heightForWidth(notice->label()->width()));
    }

    // Renders the widget itself instead of copying the screen, so another window on top cannot
    // spoil the picture.
    const QImage image = page->grab().toImage();
    QVERIFY(!image.isNull());
    // Every icon of the card reads in both themes, the pictures included.
    const QList<IconWidget *> icons = shown->findChildren<IconWidget *>();
    // With no icons found, the legibility check below would pass without having looked at
    // anything.
    QVERIFY(!icons.isEmpty());
    const QStringList illegible = shot::illegibleIcons(
        image, page.get(), {icons.cbegin(), icons.cend()}, [](QWidget *icon) {
            // Names an icon in the failure message by its row's title, or by its parent's class
            // when it sits outside a row.
            auto *row = qobject_cast<CardGroupWidget *>(icon->parentWidget());
            return row ? row->title() : QString::fromLatin1(icon->parentWidget()->metaObject()->className());
        });
    QVERIFY2(illegible.isEmpty(), qPrintable(illegible.join(QStringLiteral(", "))));
    // Spaces become underscores in a copy of the name: "basic unreadable" in dark gives
    // config_card_basic_unreadable_dark.png.
    QVERIFY(image.save(
        QDir(m_shotFolder).filePath(QStringLiteral("config_card_%1_%2.png").arg(QString(card).replace(' ', '_'), dark ? "dark" : "light"))));
}

QTEST_MAIN(tst_X11ConfigCards)
#include "tst_x11_config_cards.moc"
