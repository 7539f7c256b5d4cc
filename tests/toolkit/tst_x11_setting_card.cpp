/*
 * Checks setting cards in a real X window, first a group of five kinds of card and then a single
 * card with a long path. The group test measures the spacing and alignment of cards and controls
 * from widget geometry, and reads the gap between cards from the saved picture. The path test lets
 * the layout settle, asks the label for the lines it shows, and looks for unbroken names in them.
 * Both build their page for the row's theme, and cleanup returns the shared theme to light.
 */
#include "setting_card_fixture.h"
#include "x11_shot.h"

#include "toolkit/components/settings/setting_card.h"
#include "toolkit/components/settings/setting_card_group.h"
#include "toolkit/components/widgets/separator_wrap_label.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>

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
    void pathBreaksBetweenNames_data();
    void pathBreaksBetweenNames();
};

void tst_X11SettingCard::group()
{
    QFETCH(bool, dark);
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    cards::Settings settings;
    // Set before the switch card is built on this item, so the switch is expected to come to rest
    // in its on position, which is awaited below.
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
    // A disabled card takes part in all the geometry checks below; isVisible() does not depend on
    // the enabled state.
    pushCard->setEnabled(false);
    group->addSettingCards({switchCard, comboCard, pushCard, primaryCard, linkCard});
    layout->addWidget(group);
    layout->addStretch(1);
    window.resize(720, 470);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The layout's margins take 24 px on the left and 24 on the right, so the group gets 720 - 48
    // = 672 px.
    QTRY_COMPARE(group->width(), 720 - 48);
    // The indicator has to reach its end position before the picture is taken, or the switch would
    // be saved on its way.
    QTRY_COMPARE(switchCard->switchButton->indicator->getSliderX(), kIndicatorOnX);

    const QImage image = shot::grabSaved(&window, "setting_card_group", dark);
    QVERIFY(!image.isNull());

    // In the same order as the cards list, because the loop pairs card and control by index.
    const QList<QWidget *> controls{switchCard->switchButton, comboCard->comboBox, pushCard->button,
                                    primaryCard->button, linkCard->linkButton};
    for (qsizetype i = 0; i < cards.size(); ++i) {
        SettingCard *card = cards.at(i);
        // QRect::bottom() is y + height - 1, so + 1 gives the first row below the card and + 2
        // adds the gap. A card at y 40 with height 70 has its bottom at 109, and the next card
        // must start at 112.
        if (i > 0)
            QCOMPARE(card->y(), cards.at(i - 1)->geometry().bottom() + 1 + 2);
        QCOMPARE(card->width(), group->width());
        // right() is the last column inside the control, hence the - 1. In a card 672 px wide it
        // must be 655, which leaves columns 656 to 671, 16 px, free at the right.
        QCOMPARE(controls.at(i)->geometry().right(), card->width() - 1 - 16);
        QVERIFY(controls.at(i)->isVisible());
        // The title has to end before the control begins, so neither covers the other.
        QVERIFY(card->titleLabel->geometry().right() < controls.at(i)->x());
    }

    // The 2 px between two cards show the page, not a card.
    const QColor page = dark ? QColor(32, 32, 32) : QColor(243, 243, 243);
    const QPoint gap = comboCard->mapTo(&window, QPoint(comboCard->width() / 2, comboCard->height()));
    const QColor between = image.pixelColor(gap.x(), gap.y() + 1);
    // Only lightness is compared, with room for 8 levels of difference. The point is the second of
    // the gap's two rows, since y = height is already the first row below the card.
    QVERIFY2(qAbs(between.lightness() - page.lightness()) <= 8, qPrintable(between.name()));
}

void tst_X11SettingCard::pathBreaksBetweenNames_data()
{
    // Both paths have hyphens inside their names, places where ordinary word wrapping may break a
    // line.
    shot::scaledThemeRows("path", {QStringLiteral("/tmp/app_ui_tst_x11_home_refusals-nHQYXG/tools/N_z3i8ZE-RE"),
                                   QStringLiteral("/home/someone/Videos/Evening-news_second-night/recordings-2024")});
}

// A card's path too long for its line beside the card's button wraps
// between its names, as the bars wrap one, never inside a name at a hyphen;
// every line of it in the card, at 100 and 200 %.
void tst_X11SettingCard::pathBreaksBetweenNames()
{
    QFETCH(int, scale);
    QFETCH(bool, dark);
    QFETCH(QString, path);
    QString failure;
    // When atScale returns false, this run builds no window: an empty failure text ends the row as
    // passed, and any other text fails it with that message.
    if (!shot::atScale(scale, QDir::currentPath(), &failure)) {
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        return;
    }
    QWidget window;
    QVERIFY(shot::preparePage(&window, dark, QStringLiteral("QWidget#page")));
    window.setObjectName(QStringLiteral("page"));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(24, 20, 24, 20);
    auto *card = new PushSettingCard(QStringLiteral("Choose"), SorvelIcon::FOLDER, QStringLiteral("N_z3i8ZE-RE"), path);
    layout->addWidget(card);
    layout->addStretch(1);
    // The margins leave the card 560 - 48 = 512 px, which has to be too narrow for the path beside
    // the button, as the line count below confirms.
    window.resize(560, 160);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The cast gives null for any other kind of label, and shownLines() below needs this type.
    auto *content = qobject_cast<SeparatorWrapLabel *>(card->contentLabel);
    QVERIFY2(content, "the card's text is not broken at its separators");
    // The label is ready once it is as high as its width demands. Asking for the lines earlier
    // could use a width the layout is still going to change.
    QTRY_VERIFY(content->width() > 0 && content->height() >= content->heightForWidth(content->width()));
    const QStringList lines = content->shownLines(content->contentsRect().width());
    // With a single line the check of the names would pass without any wrapping having taken
    // place.
    QVERIFY2(lines.size() > 1, qPrintable(lines.join(QStringLiteral(" | "))));
    // The leading slash would yield an empty first part, which SkipEmptyParts drops. A name passes
    // if one line holds it whole; a name split over two lines is found in neither.
    for (const QString &name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QVERIFY2(std::any_of(lines.cbegin(), lines.cend(), [&](const QString &line) { return line.contains(name); }),
                 qPrintable(name + QStringLiteral(" is broken in: ") + lines.join(QStringLiteral(" | "))));
    }
    // Every line in the card, clear of its button.
    const QRect text(content->mapTo(card, QPoint()), content->size());
    QVERIFY(card->rect().contains(text));
    QVERIFY(text.right() < card->button->x());
    // The path with "tmp" in it gets number 1 and the other 2; with the scale added, the rows'
    // pictures do not overwrite each other.
    const QString name = QStringLiteral("setting_card_path_%1_%2").arg(path.contains(QLatin1String("tmp")) ? 1 : 2).arg(scale);
    QVERIFY(!shot::grabSaved(&window, name, dark).isNull());
}

QTEST_MAIN(tst_X11SettingCard)
#include "tst_x11_setting_card.moc"
