#include "app/common/config.h"
#include "app/view/setting_interface.h"
#include "config_card_fixture.h"
#include "toolkit/components/settings/setting_card.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/common/translator.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/x11_shot.h"

#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QScrollBar>
#include <QTranslator>
#include <QtTest>

#include <optional>

using namespace cadmora;

// The settings page as a user sees it in the main window's page area, in both
// themes and in both Chinese catalogues: the top with a restart notice, and
// the bottom with "About".
class tst_X11SettingInterface : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_settings.start()); }
    void init() { m_settings.reset(); }
    void cleanupTestCase() { lumetta::setTheme(lumetta::Theme::LIGHT); }
    void page_data();
    void page();

private:
    // Taken before the fixture changes into its own folder.
    const QString m_shotFolder = QDir::currentPath();
    cardtest::SettingsFixture m_settings;
};

void tst_X11SettingInterface::page_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("locale");
    QTest::newRow("light") << false << QString();
    QTest::newRow("dark") << true << QString();
    QTest::newRow("light zh_CN") << false << QStringLiteral("zh_CN");
    QTest::newRow("dark zh_HK") << true << QStringLiteral("zh_HK");
}

void tst_X11SettingInterface::page()
{
    QFETCH(bool, dark);
    QFETCH(QString, locale);
    // Both catalogues, as the program installs them: the cards' switches read the toolkit's.
    QTranslator translator;
    std::optional<lumetta::SorvelTranslator> toolkitTranslator;
    if (!locale.isEmpty()) {
        QVERIFY(translator.load(QStringLiteral(":/app/i18n/app.%1.qm").arg(locale)));
        toolkitTranslator.emplace(QLocale(locale));
        QCoreApplication::installTranslator(&*toolkitTranslator);
        QCoreApplication::installTranslator(&translator);
    }
    const QString shotName = locale.isEmpty() ? QString() : QLatin1Char('_') + locale;
    // One that runs, as an installed program has: the page warns of one that cannot.
    const QString downloader = m_settings.filePath(QStringLiteral("tools/N_z3i8ZE-RE"));
    QVERIFY(QDir().mkpath(QFileInfo(downloader).absolutePath()) && testsupport::writeProgram(downloader));
    cfg().set(cfg().z3i8zePath, downloader, false);
    cfg().set(cfg().ffmpegPath, QStringLiteral("/opt/cadmora/tools/ffmpeg"), false);

    QWidget window;
    auto *page = new SettingInterface;
    QVERIFY(shot::hostPage(&window, page, QSize(860, 700), dark));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The cards fill the width between the page's margins, one group under another.
    const QList<QWidget *> groups{page->personalGroup, page->downloadGroup, page->updateSoftwareGroup,
                                  page->aboutGroup};
    for (QWidget *group : groups) {
        QCOMPARE(group->x(), 36);
        QCOMPARE(group->width(), page->viewport()->width() - 72);
    }
    for (int i = 1; i < groups.size(); ++i)
        QCOMPARE(groups.at(i)->y(), groups.at(i - 1)->geometry().bottom() + 1 + 26);
    for (SettingCard *card : page->findChildren<SettingCard *>())
        QVERIFY2(card->geometry().right() < card->parentWidget()->width(), qPrintable(card->titleLabel->text()));

    // The switches speak the page's language too.
    const QString off = locale == QLatin1String("zh_CN") ? QStringLiteral("关")
        : locale == QLatin1String("zh_HK")               ? QStringLiteral("關")
                                                         : QStringLiteral("Off");
    QCOMPARE(page->autoResetLinkCard->switchButton->label->text(), off);

    // A restart notice in the page's bar area, as a zoom change shows it:
    // at the page's foot, below the cards.
    const QImage before = window.screen()->grabWindow(window.winId()).toImage();
    page->zoomCard->comboBox->setCurrentIndex(1);
    InfoBar *bar = page->findChild<InfoBar *>();
    QVERIFY(bar);
    QVERIFY(bar->isVisible());
    QVERIFY(page->infoBarArea()->holds(bar));
    QCOMPARE(bar->pos(), QPoint(kSettingSideMargin, page->infoBarArea()->barsRect().top()));
    QCOMPARE(bar->geometry().bottom(), page->height() - kSettingBottomMargin - 1);
    QCOMPARE(bar->geometry().right(), page->width() - kSettingSideMargin - 1);
    QVERIFY(page->viewport()->geometry().bottom() < bar->geometry().top());
    QVERIFY(!shot::settledImage(&window, before, QRect(bar->mapTo(&window, QPoint()), bar->size())).isNull());
    // Painted there: its tint just inside its foot, the page just above it.
    const QPoint inside = bar->mapTo(&window, QPoint(bar->width() / 2, bar->height() - 4));
    const QPoint above = bar->mapTo(&window, QPoint(bar->width() / 2, -6));
    QTRY_VERIFY([&] {
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
        return shown.pixelColor(inside) != shown.pixelColor(above);
    }());

    const QImage top = shot::grabSaved(&window, QDir(m_shotFolder).filePath("setting_interface_top" + shotName), dark);
    QVERIFY(!top.isNull());
    // The title is painted above the scrolled area.
    const QRect title = page->settingLabel->geometry().translated(page->mapTo(&window, QPoint()));
    QVERIFY(title.top() >= 40 && title.bottom() < 90);
    bool ink = false;
    for (int x = title.left(); x < title.right() && !ink; ++x)
        ink = top.pixelColor(x, title.center().y()) != top.pixelColor(title.left() - 4, title.center().y());
    QVERIFY(ink);
    // Every card icon in view reads in the theme.
    QList<QWidget *> icons;
    for (SettingCard *card : page->findChildren<SettingCard *>())
        icons << card->iconLabel;
    const auto cardTitle = [](QWidget *icon) {
        auto *card = qobject_cast<SettingCard *>(icon->parentWidget());
        return card ? card->titleLabel->text() : QString();
    };
    const QRect barArea(bar->mapTo(&window, QPoint()), bar->size());
    QStringList illegible = shot::illegibleIcons(top, &window, icons, cardTitle, {barArea});
    QVERIFY2(illegible.isEmpty(), qPrintable(illegible.join(QStringLiteral(", "))));

    page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
    QTRY_VERIFY(window.screen()->grabWindow(window.winId()).toImage() != top);
    const QImage bottom =
        shot::grabSaved(&window, QDir(m_shotFolder).filePath("setting_interface_bottom" + shotName), dark);
    QVERIFY(!bottom.isNull());
    illegible = shot::illegibleIcons(bottom, &window, icons, cardTitle, {barArea});
    QVERIFY2(illegible.isEmpty(), qPrintable(illegible.join(QStringLiteral(", "))));
    QCOMPARE(page->settingLabel->pos(), QPoint(36, 40));
}

QTEST_MAIN(tst_X11SettingInterface)
#include "tst_x11_setting_interface.moc"
