#include "setting_card_fixture.h"
#include "x11_shot.h"

#include "toolkit/components/settings/setting_card.h"
#include "toolkit/components/settings/setting_card_group.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QtTest>

using namespace lumetta;
using cards::CardConfig;

// A settings page's group of row cards in a real X window, saved for a look.
class tst_X11SettingCard : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { setTheme(Theme::LIGHT); }
    void group_data() { shot::themeRows(); }
    void group();
};

void tst_X11SettingCard::group()
{
    QFETCH(bool, dark);
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    cards::Settings settings;
    CardConfig::flag().setValue(true);

    QWidget window;
    QVERIFY(shot::preparePage(&window, dark, QStringLiteral("QWidget#page")));
    window.setObjectName(QStringLiteral("page"));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(24, 20, 24, 20);
    auto *group = new SettingCardGroup(QStringLiteral("Personalization"), &window);
    auto *switchCard = new SwitchSettingCard(SorvelIcon::CANCEL, QStringLiteral("Auto reset link"),
                                             QStringLiteral("The address and name are cleared after a download"),
                                             &CardConfig::flag());
    auto *comboCard = new ComboBoxSettingCard(&CardConfig::letter(), SorvelIcon::BRUSH,
                                              QStringLiteral("Application theme"),
                                              QStringLiteral("Change the appearance of your application"),
                                              {"Light", "Dark", "Use system setting"});
    auto *pushCard = new PushSettingCard(QStringLiteral("Choose"), SorvelIcon::FOLDER, QStringLiteral("Downloader"),
                                         QStringLiteral("/opt/tools/downloader"));
    auto *primaryCard = new PrimaryPushSettingCard(QStringLiteral("Provide feedback"), SorvelIcon::FEEDBACK,
                                                   QStringLiteral("Provide feedback"));
    auto *linkCard = new HyperlinkCard(QStringLiteral("https://example.org/help"), QStringLiteral("Open help page"),
                                       SorvelIcon::HELP, QStringLiteral("Help"),
                                       QStringLiteral("Discover new features and learn useful tips"));
    const QList<SettingCard *> cards{switchCard, comboCard, pushCard, primaryCard, linkCard};
    for (SettingCard *card : cards)
        card->setIconSize(18, 18);
    pushCard->setEnabled(false);
    group->addSettingCards({switchCard, comboCard, pushCard, primaryCard, linkCard});
    layout->addWidget(group);
    layout->addStretch(1);
    window.resize(720, 470);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(group->width(), 720 - 48);
    QTRY_COMPARE(switchCard->switchButton->indicator->getSliderX(), kIndicatorOnX);

    const QImage image = shot::grabSaved(&window, "setting_card_group", dark);
    QVERIFY(!image.isNull());

    const QList<QWidget *> controls{switchCard->switchButton, comboCard->comboBox, pushCard->button,
                                    primaryCard->button, linkCard->linkButton};
    for (qsizetype i = 0; i < cards.size(); ++i) {
        SettingCard *card = cards.at(i);
        if (i > 0)
            QCOMPARE(card->y(), cards.at(i - 1)->geometry().bottom() + 1 + 2);
        QCOMPARE(card->width(), group->width());
        QCOMPARE(controls.at(i)->geometry().right(), card->width() - 1 - 16);
        QVERIFY(controls.at(i)->isVisible());
        QVERIFY(card->titleLabel->geometry().right() < controls.at(i)->x());
    }

    // The 2 px between two cards show the page, not a card.
    const QColor page = dark ? QColor(32, 32, 32) : QColor(243, 243, 243);
    const QPoint gap = comboCard->mapTo(&window, QPoint(comboCard->width() / 2, comboCard->height()));
    const QColor between = image.pixelColor(gap.x(), gap.y() + 1);
    QVERIFY2(qAbs(between.lightness() - page.lightness()) <= 8, qPrintable(between.name()));
}

QTEST_MAIN(tst_X11SettingCard)
#include "tst_x11_setting_card.moc"
