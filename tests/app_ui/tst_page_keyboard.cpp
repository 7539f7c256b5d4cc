#include "app/common/config.h"
#include "app/store/database.h"
#include "app/common/stream/media_parser.h"
#include "app/common/setting.h"
#include "app/components/config_cards/basic_config_card.h"
#include "app/components/info_card.h"
#include "app/service/z3i8ze_service.h"
#include "app/view/home_interface.h"
#include "app/view/setting_interface.h"
#include "config_card_fixture.h"
#include "home_fixture.h"
#include "support/dbus_fixtures.h"
#include "support/focus_probe.h"
#include "support/http_test_server.h"
#include "support/runs_ended.h"
#include "support/store_thread.h"
#include "support/stream_fixtures.h"
#include "toolkit/base/color.h"
#include "toolkit/base/config.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/components/settings/setting_card.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/card_widget.h"
#include "toolkit/components/widgets/combo_box.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/spin_box.h"
#include "toolkit/components/widgets/switch_button.h"

#include <QtTest>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include <memory>

using namespace cadmora;

namespace {

const QString kStandin = QStringLiteral(CADMORA_STANDIN_DOWNLOADER);

// The page inside a window of its own, as the main window holds it: the page
// is a child, so its own focus policy counts.
class Host : public QWidget
{
public:
    explicit Host(QWidget *page)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        resize(900, 800);
    }
};

using focusprobe::Stop;

// What a stop is, for the messages: its class and the row it stands in.
QString roleOf(QWidget *widget)
{
    QString row;
    for (QWidget *w = widget; w && row.isEmpty(); w = w->parentWidget()) {
        if (auto *group = qobject_cast<CardGroupWidget *>(w))
            row = group->title();
        else if (auto *card = qobject_cast<SettingCard *>(w))
            row = card->titleLabel->text();
    }
    return QString::fromLatin1(widget->metaObject()->className()) + (row.isEmpty() ? QString() : u'(' + row + u')');
}

QStringList rolesOf(const QList<Stop> &stops)
{
    QStringList roles;
    for (const Stop &stop : stops)
        roles << roleOf(stop.widget);
    return roles;
}

} // namespace

// The home and settings pages driven by the keyboard alone: Tab reaches every
// control in reading order, marks it, never gets stuck, the stream list opens
// and chooses, and Enter presses.
class tst_PageKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void homeTabWalk_data();
    void homeTabWalk();
    void settingsTabWalk_data();
    void settingsTabWalk();

private:
    // Tabs from nothing focused until the focus comes back to the first stop
    // (or 200 presses); each stop's picture with the focus is kept.
    QList<Stop> walk(QWidget *window);
    // Checks the stops: each shows a mark the unfocused control lacks.
    void verifyMarked(const QList<Stop> &stops);
    void verifyReadingOrder(const QList<Stop> &stops, QWidget *content);

    cardtest::SettingsFixture m_settings;
    std::unique_ptr<testsupport::PrivateBus> m_bus;
    std::unique_ptr<testsupport::StoreThread> m_store;
    // Real streams, a master playlist of three among them.
    std::unique_ptr<testsupport::HttpTestServer> m_server;
    QString m_master;
    QString m_argsFile;
};

void tst_PageKeyboard::initTestCase()
{
    m_bus = std::make_unique<testsupport::PrivateBus>();
    QVERIFY2(m_bus->isValid(), qPrintable(m_bus->errorString()));
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());
    QVERIFY(m_settings.start());
    QVERIFY(QDir().mkpath(m_settings.filePath(QStringLiteral("My Videos"))));
    QVERIFY(DBInitializer::init());
    m_store = std::make_unique<testsupport::StoreThread>();
    m_argsFile = m_settings.filePath(QStringLiteral("args.txt"));
    qputenv("STANDIN_ARGS_FILE", m_argsFile.toUtf8());
    const QString streams = m_settings.filePath(QStringLiteral("streams"));
    QVERIFY(QDir().mkpath(streams));
    const QString made = testsupport::makeStreamFixtures(streams);
    QVERIFY2(made.isEmpty(), qPrintable(made));
    m_server = std::make_unique<testsupport::HttpTestServer>(streams);
    QVERIFY(m_server->start());
    m_master = m_server->url(QLatin1Char('/') + QLatin1String(testsupport::StreamFixtures::hlsMaster)).toString();
}

void tst_PageKeyboard::init()
{
    m_settings.reset();
    cfg().set(cfg().z3i8zePath, kStandin, false);
    cfg().set(cfg().saveFolder, m_settings.filePath(QStringLiteral("My Videos")), false);
    m_settings.forgetSave();
}

void tst_PageKeyboard::cleanup()
{
    QVERIFY(testsupport::endRuns());
    lumetta::setTheme(lumetta::Theme::LIGHT);
}

void tst_PageKeyboard::cleanupTestCase()
{
    m_store.reset();
}

QList<Stop> tst_PageKeyboard::walk(QWidget *window)
{
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    return focusprobe::walk(window);
}

void tst_PageKeyboard::verifyMarked(const QList<Stop> &stops)
{
    const QStringList failures = focusprobe::unmarked(stops, roleOf);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u"; ")));
}

void tst_PageKeyboard::verifyReadingOrder(const QList<Stop> &stops, QWidget *content)
{
    for (int i = 1; i < stops.size(); ++i) {
        QWidget *a = stops.at(i - 1).widget;
        QWidget *b = stops.at(i).widget;
        const QRect ra(a->mapTo(content, QPoint(0, 0)), a->size());
        const QRect rb(b->mapTo(content, QPoint(0, 0)), b->size());
        QVERIFY2(focusprobe::readsAfter(ra, rb), qPrintable(roleOf(a) + QStringLiteral(" before ") + roleOf(b)));
    }
}

void tst_PageKeyboard::homeTabWalk_data()
{
    QTest::addColumn<lumetta::Theme>("theme");
    QTest::newRow("light") << lumetta::Theme::LIGHT;
    QTest::newRow("dark") << lumetta::Theme::DARK;
}

void tst_PageKeyboard::homeTabWalk()
{
    QFETCH(lumetta::Theme, theme);
    lumetta::setTheme(theme);

    auto *page = new HomeInterface;
    Host host(page);
    BasicConfigCard *basic = page->basicSettingCard;
    // A name of its own per row: a second video of one name would be renamed.
    const QString name = QStringLiteral("keys-") + QLatin1String(QTest::currentDataTag());
    // The page offers the master playlist's streams once it has read it.
    page->setDownloadLink(m_master);
    ComboBox *streams = basic->streamInfoComboBox();
    QTRY_COMPARE_WITH_TIMEOUT(streams->count(), 3, 20000);
    basic->fileNameLineEdit()->setText(name);
    QVERIFY(basic->downloadButton()->isEnabled());
    host.show();
    QVERIFY(QTest::qWaitForWindowActive(&host));

    const QList<Stop> stops = walk(&host);
    const QStringList roles = rolesOf(stops);
    Z3I8ZEInfoCard *info = page->z3i8zeInfoCard;
    const QList<QWidget *> head{info->updateButton,       info->companyLabel,     info->tagButton,
                                info->shareButton,        basic->urlLineEdit(),     basic->fileNameLineEdit(),
                                basic->streamInfoComboBox(), basic->saveFolderButton(), basic->threadCountSpinBox(),
                                basic->downloadButton()};
    QVERIFY2(stops.size() > head.size(), qPrintable(roles.join(u", ")));
    for (int i = 0; i < head.size(); ++i)
        QVERIFY2(stops.at(i).widget == head.at(i), qPrintable(QString::number(i) + u' ' + roles.join(u", ")));

    // Around the whole page and back to the first stop: no control skipped, none twice.
    QCOMPARE(QApplication::focusWidget(), head.first());
    QSet<QWidget *> reached;
    for (const Stop &stop : stops)
        reached.insert(stop.widget);
    QCOMPARE(reached.size(), stops.size());
    QCOMPARE(reached, focusprobe::keyboardControls(page));
    verifyReadingOrder(stops, page->view);
    verifyMarked(stops);
    if (QTest::currentTestFailed())
        return;

    // The second stream chosen by the keyboard: Tab to the list, Space opens
    // it on the current stream, Down and Return choose; the box keeps the focus.
    const auto tabTo = [&host, &head](QWidget *control) {
        for (int i = 0; i < head.size() && QApplication::focusWidget() != control; ++i)
            focusprobe::press(&host, Qt::Key_Tab);
        return QApplication::focusWidget() == control;
    };
    QVERIFY(tabTo(streams));
    QCOMPARE(streams->currentIndex(), 0);
    QSignalSpy chosen(streams, &ComboBox::currentIndexChanged);
    focusprobe::press(&host, Qt::Key_Space);
    QPointer<RoundMenu> list = streams->dropMenu;
    QVERIFY(list);
    // The highlighted row is the selected one.
    QCOMPARE(list->view->selectedItems(), QList<QListWidgetItem *>{list->view->item(0)});
    focusprobe::press(&host, Qt::Key_Down);
    QCOMPARE(list->view->selectedItems(), QList<QListWidgetItem *>{list->view->item(1)});
    focusprobe::press(&host, Qt::Key_Return);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(streams->currentIndex(), 1);
    QTRY_VERIFY(!list);
    QCOMPARE(QApplication::focusWidget(), streams);
    QVERIFY(lumetta::FocusMark::of(streams)->isShown());
    const StreamInfo stream = streams->currentData().value<StreamInfo>();
    QVERIFY(stream.resolution);

    // Download by the keyboard: Tab to it, then Enter.
    QVERIFY(tabTo(basic->downloadButton()));
    QFile::remove(m_argsFile);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    focusprobe::press(&host, Qt::Key_Return);
    QCOMPARE(created.count(), 1);
    QCOMPARE(created.at(0).at(0).value<TaskPtr>()->fileName, name);
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 30000);
    // The downloader was told the chosen stream.
    const QStringList args = hometest::linesOf(m_argsFile);
    QCOMPARE(args.value(0), m_master);
    const qsizetype select = args.indexOf(QStringLiteral("--select-video"));
    QVERIFY(select > 0);
    QVERIFY2(args.value(select + 1).startsWith(QStringLiteral("res=\"%1*\"").arg(stream.resolution->width)),
             qPrintable(args.value(select + 1)));
}

void tst_PageKeyboard::settingsTabWalk_data()
{
    homeTabWalk_data();
}

void tst_PageKeyboard::settingsTabWalk()
{
    QFETCH(lumetta::Theme, theme);
    lumetta::setTheme(theme);

    auto *page = new SettingInterface;
    Host host(page);
    host.show();
    QVERIFY(QTest::qWaitForWindowActive(&host));

    const QList<Stop> stops = walk(&host);
    QList<QWidget *> expected{page->themeCard->comboBox,     page->zoomCard->comboBox,
                              page->languageCard->comboBox,  page->accentColorCard->comboBox,
                              page->z3i8zePathCard->button,  page->ffmpegPathCard->button,
                              page->autoResetLinkCard->switchButton->indicator,
                              page->updateOnStartUpCard->switchButton->indicator,
                              page->helpCard->linkButton,    page->feedbackCard->button,
                              page->aboutCard->button};
    QList<QWidget *> reached;
    for (const Stop &stop : stops)
        reached << stop.widget;
    QVERIFY2(reached == expected, qPrintable(rolesOf(stops).join(u", ")));
    // The next Tab after the last stop is the first one again.
    QCOMPARE(QApplication::focusWidget(), expected.first());
    verifyReadingOrder(stops, page->scrollWidget);
    verifyMarked(stops);
}

QTEST_MAIN(tst_PageKeyboard)
#include "tst_page_keyboard.moc"
