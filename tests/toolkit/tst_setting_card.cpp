/*
 * Tests the setting cards and the group that stacks them: row geometry, painting, clicks, opened
 * links, and the group's height as cards come, go or change. Layout checks mostly read the
 * widgets' geometry, while painting is checked by blending the expected colours over a known grey
 * page or by looking at the recorded icon draws. The URL catcher lives as long as the test object
 * and collects addresses across tests, so init empties it before every row.
 */
#include "button_probe.h"
#include "support/url_catcher.h"

#include "toolkit/base/color.h"
#include "toolkit/components/settings/setting_card.h"
#include "toolkit/components/settings/setting_card_group.h"
#include "toolkit/components/widgets/button.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <memory>

using namespace lumetta;

namespace {

// A card that stands for any widget of a given height in a group.
QWidget *block(int height, bool hidden = false)
{
    // Made without a parent: the group that receives the block becomes its parent and deletes it.
    auto *w = new QWidget;
    w->setFixedHeight(height);
    // An explicit hide differs in Qt from a widget that has just not been shown yet. The group
    // tests need both: a fresh card appears in a visible group, a hidden one stays away.
    if (hidden)
        w->hide();
    return w;
}

} // namespace

class tst_SettingCard : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        setTheme(Theme::LIGHT);
        // The expected counts in hyperlinkCard start from zero, so addresses left by an earlier
        // row would spoil them.
        m_catcher.urls.clear();
    }

    void height_data();
    void height();
    void rowGeometry_data();
    void rowGeometry();
    void background_data();
    void background();
    void icon_data();
    void icon();
    void pushCardClicks_data();
    void pushCardClicks();
    void hyperlinkCard_data();
    void hyperlinkCard();
    void groupHeight_data();
    void groupHeight();
    void groupFollowsCardHeight();
    void groupTitle();

private:
    // No browser may start: every address opened here lands in the catcher.
    testsupport::UrlCatcher m_catcher{{"http", "https"}};
};

void tst_SettingCard::height_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("later");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("shownFirst");
    QTest::addColumn<bool>("shownLater");
    QTest::newRow("with content") << "A line" << "A line" << 70 << true << true;
    // A null and an empty string must behave alike, which is why both have a row.
    QTest::newRow("without content") << QString() << QString() << 50 << false << false;
    QTest::newRow("empty content") << "" << "" << 50 << false << false;
    // The height is settled at construction. Text given later shows the label but the card stays
    // at 50, and in the next row text taken away hides the label while the card stays at 70.
    QTest::newRow("content given later") << QString() << "Now" << 50 << false << true;
    QTest::newRow("content taken away") << "A line" << "" << 70 << true << false;
}

void tst_SettingCard::height()
{
    QFETCH(QString, content);
    QFETCH(QString, later);
    QFETCH(int, height);
    QFETCH(bool, shownFirst);
    QFETCH(bool, shownLater);

    SettingCard card(SorvelIcon::INFO, QStringLiteral("Title"), content);
    card.show();
    // isVisible is false for any child of a window that is not shown, so the label checks need the
    // card on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    QCOMPARE(card.height(), height);
    QCOMPARE(card.titleLabel->text(), QStringLiteral("Title"));
    QCOMPARE(card.contentLabel->isVisible(), shownFirst);
    QCOMPARE(card.contentLabel->objectName(), QStringLiteral("contentLabel"));

    card.setContent(later);
    QCOMPARE(card.contentLabel->text(), later);
    QCOMPARE(card.contentLabel->isVisible(), shownLater);
    QCOMPARE(card.height(), height);
}

void tst_SettingCard::rowGeometry_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("iconSize");
    // An invalid size means that setIconSize is not called, so the row checks the default of 16 x
    // 16.
    QTest::newRow("plain, default icon") << "plain" << QSize();
    QTest::newRow("plain, 18 px icon") << "plain" << QSize(18, 18);
    QTest::newRow("push, 24 px icon") << "push" << QSize(24, 24);
    QTest::newRow("primary") << "primary" << QSize(18, 18);
    QTest::newRow("link") << "link" << QSize();
}

void tst_SettingCard::rowGeometry()
{
    QFETCH(QString, kind);
    QFETCH(QSize, iconSize);

    std::unique_ptr<SettingCard> card;
    QWidget *control = nullptr;
    const QString content = QStringLiteral("Help us improve by providing feedback");
    // Each branch reads the control from the concrete type before the card is handed to the base
    // pointer, which then owns it.
    if (kind == "push" || kind == "primary") {
        auto *push = kind == "push"
                       ? new PushSettingCard(QStringLiteral("Choose"), SorvelIcon::FOLDER, QStringLiteral("Tool"), content)
                       : new PrimaryPushSettingCard(QStringLiteral("Provide feedback"), SorvelIcon::FEEDBACK,
                                                    QStringLiteral("Provide feedback"), content);
        control = push->button;
        card.reset(push);
    } else if (kind == "link") {
        auto *link = new HyperlinkCard(QStringLiteral("https://example.org/help"), QStringLiteral("Open help page"),
                                       SorvelIcon::HELP, QStringLiteral("Help"), content);
        control = link->linkButton;
        card.reset(link);
    } else {
        card = std::make_unique<SettingCard>(SorvelIcon::INFO, QStringLiteral("Title"), content);
    }
    if (iconSize.isValid())
        card->setIconSize(iconSize.width(), iconSize.height());
    const QSize expectedIcon = iconSize.isValid() ? iconSize : QSize(16, 16);

    card->resize(520, card->height());
    card->show();
    QVERIFY(QTest::qWaitForWindowExposed(card.get()));

    // Every kind is built with a content line here, hence 70 and not 50.
    QCOMPARE(card->height(), 70);
    QCOMPARE(card->iconLabel->size(), expectedIcon);
    QCOMPARE(card->iconLabel->x(), 16);
    QCOMPARE(card->iconLabel->geometry().center().y(), card->rect().center().y());
    // Margin, icon, gap: 16 + 16 + 16 = 48 for the default icon and 16 + 24 + 16 = 56 for the 24
    // px one.
    QCOMPARE(card->titleLabel->x(), 16 + expectedIcon.width() + 16);
    QCOMPARE(card->contentLabel->x(), card->titleLabel->x());
    if (control) {
        QCOMPARE(control->parentWidget(), card.get());
        // QRect::right() is the last column inside the rectangle. In a card 520 px wide, 520 - 1 -
        // 16 = 503 leaves 16 free columns beside the control.
        QCOMPARE(control->geometry().right(), card->width() - 1 - 16);
    }
}

void tst_SettingCard::background_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("border");
    QTest::newRow("light") << false << kSettingCardBackgroundLight << kSettingCardBorderLight;
    QTest::newRow("dark") << true << kSettingCardBackgroundDark << kSettingCardBorderDark;
}

void tst_SettingCard::background()
{
    QFETCH(bool, dark);
    QFETCH(QColor, fill);
    QFETCH(QColor, border);

    probe::ThemeScope scope(dark);
    // A mid grey lets both light and dark translucent colours show up as a change.
    const QColor ground(128, 128, 128);
    probe::Host host(ground);
    host.resize(300, 50);
    auto *card = new SettingCard(QIcon(), QStringLiteral("Title"), QString(), &host);
    // The null icon and the missing content leave just the title, so the sampled pixels further
    // right hold nothing but background and outline.
    card->setGeometry(0, 0, 300, 50);
    card->setEnabled(false); // a disabled card keeps its background
    const QImage image = host.grab().toImage();

    const QColor inside = probe::over(fill, ground);
    QVERIFY2(probe::near(image.pixelColor(250, 25), inside), qPrintable(image.pixelColor(250, 25).name()));
    // The outline runs 1 px inside the edge: half over the fill on the inner pixel,
    // half over the page on the outer one.
    QColor half = border;
    // Each of the two pixels is half covered by the outline, which equals the border colour at
    // half its alpha.
    half.setAlphaF(border.alphaF() / 2);
    QVERIFY(probe::near(image.pixelColor(1, 25), probe::over(half, inside)));
    QVERIFY(probe::near(image.pixelColor(0, 25), probe::over(half, ground)));
    // Row 48 is the inner outline pixel at the bottom of a card 50 px high, the counterpart of
    // column 1 on the left.
    QVERIFY(probe::near(image.pixelColor(150, 48), probe::over(half, inside)));
    // Rounded corners leave the corner pixels to the page.
    QVERIFY(probe::near(image.pixelColor(1, 1), ground, 6));
}

void tst_SettingCard::icon_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("opacity");
    QTest::newRow("enabled") << true << QSize(16, 16) << 1.0;
    QTest::newRow("disabled") << false << QSize(16, 16) << kSettingIconDisabledOpacity;
    QTest::newRow("disabled, 24 px") << false << QSize(24, 24) << kSettingIconDisabledOpacity;
}

void tst_SettingCard::icon()
{
    QFETCH(bool, enabled);
    QFETCH(QSize, size);
    QFETCH(double, opacity);

    SettingCard card(probe::icon(), QStringLiteral("Title"));
    card.setIconSize(size.width(), size.height());
    // Disabling the card reaches the icon label as its child, and the label then draws the icon at
    // the reduced opacity.
    card.setEnabled(enabled);
    // Earlier drawing would be counted too, so the record is emptied right before the single grab.
    probe::draws().clear();
    card.iconLabel->grab();
    bool one = false;
    const probe::Draw draw = probe::takeOnly(&one);
    QVERIFY(one);
    QCOMPARE(draw.tag, QStringLiteral("render:light"));
    QCOMPARE(draw.opacity, opacity);
    // The icon must fill the label from its top left corner at the size that was set.
    QCOMPARE(draw.rect, QRectF(QPointF(0, 0), QSizeF(size)));
}

void tst_SettingCard::pushCardClicks_data()
{
    QTest::addColumn<bool>("primary");
    QTest::newRow("push") << false;
    QTest::newRow("primary") << true;
}

void tst_SettingCard::pushCardClicks()
{
    QFETCH(bool, primary);

    probe::Host host;
    // The card is 500 px wide, so the point (250, 35) clicked below lies on its body and not on
    // the button at the right.
    host.resize(500, 70);
    const QString title = QStringLiteral("Provide feedback");
    PushSettingCard *card = primary ? new PrimaryPushSettingCard(title, SorvelIcon::FEEDBACK, title,
                                                                 QStringLiteral("Help us improve"), &host)
                                    : new PushSettingCard(title, SorvelIcon::FEEDBACK, title,
                                                          QStringLiteral("Help us improve"), &host);
    card->setGeometry(0, 0, 500, 70);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    // The object name tells the two kinds apart; the plain button has none.
    QCOMPARE(card->button->objectName(), primary ? QStringLiteral("primaryButton") : QString());
    QCOMPARE(card->button->text(), title);
    QSignalSpy clicked(card, &PushSettingCard::clicked);
    QTest::mouseClick(card->button, Qt::LeftButton);
    QTest::mouseClick(card->button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 2);
    // Clicks on the body and on the title must leave the count at 2: the signal belongs to the
    // button, not to the card as a whole.
    QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, QPoint(250, 35));
    QTest::mouseClick(card->titleLabel, Qt::LeftButton);
    QCOMPARE(clicked.count(), 2);

    // Only the primary button takes the accent colour.
    const QImage image = card->grab().toImage();
    // A point 6 px in from the button's left edge, at half its height, clear of the rounded
    // corners. The button is a child of the card, so its geometry fits the card's image directly.
    const QPoint inButton = card->button->geometry().topLeft() + QPoint(6, card->button->height() / 2);
    // Compares two truth values, so the row fails both when the primary button lacks the accent
    // and when the plain one has it.
    QCOMPARE(probe::near(image.pixelColor(inButton), themeColor(), 4), primary);
}

void tst_SettingCard::hyperlinkCard_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("opened");
    // Two clicks on the link give two openings, so a click is not swallowed because the address
    // was opened before.
    QTest::newRow("address") << "https://example.org/help" << 2;
    // The unclosed bracket makes the URL invalid, and the card must then open nothing, as with an
    // empty address.
    QTest::newRow("not an address") << "http://[bad" << 0;
    QTest::newRow("empty") << "" << 0;
}

void tst_SettingCard::hyperlinkCard()
{
    QFETCH(QString, url);
    QFETCH(int, opened);

    HyperlinkCard card(url, QStringLiteral("Open help page"), SorvelIcon::HELP, QStringLiteral("Help"),
                       QStringLiteral("Discover new features"));
    card.resize(500, card.height());
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    QCOMPARE(card.linkButton->text(), QStringLiteral("Open help page"));

    QTest::mouseClick(card.linkButton, Qt::LeftButton);
    QTest::mouseClick(card.linkButton, Qt::LeftButton);
    // A click on the card's body must not open the link, so the expected count stays at 2 or 0.
    QTest::mouseClick(&card, Qt::LeftButton, Qt::NoModifier, QPoint(250, 35));
    QCOMPARE(m_catcher.urls.size(), opened);
    for (const QUrl &u : std::as_const(m_catcher.urls))
        QCOMPARE(u, QUrl(url));
}

void tst_SettingCard::groupHeight_data()
{
    QTest::addColumn<QList<int>>("heights");
    QTest::addColumn<QList<bool>>("hidden");
    QTest::addColumn<bool>("repeatFirst");
    QTest::addColumn<int>("expected");
    // The part above the cards takes 46 px, so one card gives 70 + 46 = 116. Three cards add two
    // gaps of 2 px: 70 + 2 + 50 + 2 + 70 + 46 = 240.
    QTest::newRow("one card") << QList<int>{70} << QList<bool>{false} << false << 116;
    QTest::newRow("three cards") << QList<int>{70, 50, 70} << QList<bool>{false, false, false} << false << 240;
    QTest::newRow("four content cards") << QList<int>{70, 70, 70, 70} << QList<bool>{false, false, false, false}
                                        << false << 332;
    QTest::newRow("hidden middle card") << QList<int>{70, 50, 70} << QList<bool>{false, true, false} << false
                                        << 70 + 2 + 70 + 46;
    // The spacing is counted by place: the first card's place stays even when it is hidden.
    QTest::newRow("hidden first card") << QList<int>{70, 50} << QList<bool>{true, false} << false << 2 + 50 + 46;
    // Adding a card again must not give it a second place: the sum still has two cards and one
    // gap.
    QTest::newRow("card added twice") << QList<int>{70, 50} << QList<bool>{false, false} << true << 70 + 2 + 50 + 46;
}

void tst_SettingCard::groupHeight()
{
    QFETCH(QList<int>, heights);
    QFETCH(QList<bool>, hidden);
    QFETCH(bool, repeatFirst);
    QFETCH(int, expected);

    SettingCardGroup group(QStringLiteral("Personalization"));
    // The height of 10 is far too small on purpose: adding cards has to replace it, while the
    // width of 600 has to stay.
    group.resize(600, 10);
    QList<QWidget *> cards;
    for (qsizetype i = 0; i < heights.size(); ++i)
        cards << block(heights.at(i), hidden.at(i));
    group.addSettingCards(cards);
    if (repeatFirst)
        group.addSettingCard(cards.first());

    // Checked before the group is shown, so the height must be right as soon as the cards are
    // added.
    QCOMPARE(group.size(), QSize(600, expected));
    // Hidden cards are counted here as well; a card added twice is counted once.
    QCOMPARE(group.cardLayout->widgets().size(), cards.size());
    for (QWidget *card : std::as_const(cards))
        QCOMPARE(card->parentWidget(), &group);

    // Shown, the cards stack 2 px apart below the title.
    group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&group));
    QWidget *previous = nullptr;
    for (QWidget *card : std::as_const(cards)) {
        // Skipped without becoming the previous card, so the cards on both sides of a hidden one
        // must be 2 px apart.
        if (card->isHidden())
            continue;
        QCOMPARE(card->width(), 600);
        if (previous)
            QCOMPARE(card->y(), previous->geometry().bottom() + 1 + 2);
        // QRect::bottom() is the last row inside the card, which is why the check above adds 1
        // before the gap of 2.
        previous = card;
    }
}

void tst_SettingCard::groupFollowsCardHeight()
{
    // On a page, as groups are: a child resizes at once, a window only when the system says so.
    QWidget page;
    page.resize(440, 400);
    auto *group = new SettingCardGroup(QStringLiteral("Group"), &page);
    group->resize(400, 10);
    // An empty list is accepted and must not shrink the group to its title.
    group->addSettingCards({});
    QCOMPARE(group->size(), QSize(400, 10)); // no card: the size given from outside stays

    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QWidget *first = block(50);
    QWidget *second = block(70);
    // Qt does not show a child that is added to a visible parent by itself, so the group has to do
    // it.
    group->addSettingCard(first);
    group->addSettingCard(second);
    QVERIFY(first->isVisible() && second->isVisible()); // added to a shown group, still seen
    QCOMPARE(group->height(), 50 + 2 + 70 + 46);

    // The height is compared right after the change, without returning to the event loop, so the
    // group must follow at once, both growing and shrinking.
    second->setFixedHeight(120);
    QCOMPARE(group->height(), 50 + 2 + 120 + 46);
    second->setFixedHeight(70);
    QCOMPARE(group->height(), 50 + 2 + 70 + 46);

    // A card the caller hid stays hidden and takes no room.
    QWidget *third = block(50, true);
    group->addSettingCard(third);
    QVERIFY(third->isHidden());
    // The sum is unchanged: a hidden card added at the end brings neither its 50 px nor a further
    // gap.
    QCOMPARE(group->height(), 50 + 2 + 70 + 46);
}

void tst_SettingCard::groupTitle()
{
    SettingCardGroup group(QStringLiteral("Personalization"));
    QCOMPARE(group.titleLabel->text(), QStringLiteral("Personalization"));
    QCOMPARE(group.titleLabel->font().pixelSize(), 20);
    QCOMPARE(group.titleLabel->font().weight(), QFont::Normal);
    // The selector checked below uses ">", which matches direct children only, so a title nested
    // deeper would lose its style.
    QCOMPARE(group.titleLabel->parentWidget(), &group);
    QVERIFY(group.styleSheet().contains(QStringLiteral("SettingCardGroup>QLabel")));
}

QTEST_MAIN(tst_SettingCard)
#include "tst_setting_card.moc"
