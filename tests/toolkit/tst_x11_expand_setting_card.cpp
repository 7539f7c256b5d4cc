/*
 * Lays out six setting cards bound to shared test settings, folds three of them open on a real X
 * display, and checks the settled geometry and one saved picture. The settings get their values
 * before the cards are built, so the headers can be compared with known choices. Heights are
 * polled until the folding ends; only then is the picture grabbed and the spacing, chevrons and
 * text colour checked. One group card stays folded throughout as the counterpart to the open ones.
 */
#include "setting_card_fixture.h"
#include "x11_shot.h"

#include "toolkit/components/settings/custom_color_setting_card.h"
#include "toolkit/components/settings/folder_list_setting_card.h"
#include "toolkit/components/settings/options_setting_card.h"
#include "toolkit/components/settings/setting_card.h"
#include "toolkit/components/settings/setting_card_group.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

using namespace lumetta;
using cards::CardConfig;

namespace {

// The folder setting takes a list of variants, so each path is wrapped one by one; order and
// duplicates are kept, and an empty list stays empty.
QVariantList folderList(const QStringList &folders)
{
    QVariantList list;
    for (const QString &f : folders)
        list << f;
    return list;
}

} // namespace

// The expandable cards folded open, with the range and colour rows, in a real X window.
class tst_X11ExpandSettingCard : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { setTheme(Theme::LIGHT); }
    void cards_data() { shot::themeRows(); }
    void cards();
};

void tst_X11ExpandSettingCard::cards()
{
    QFETCH(bool, dark);
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    cards::Settings settings;
    // Y stands for the second of the three options: the header check below expects the text
    // "Second".
    CardConfig::letter().setValue(QStringLiteral("Y"));
    CardConfig::color().setValue(QColor(230, 120, 20));
    CardConfig::folders().setValue(folderList({"/home/user/Music", "/srv/media/library"}));

    QWidget window;
    window.setObjectName(QStringLiteral("page"));
    QVERIFY(shot::preparePage(&window, dark, QStringLiteral("QWidget#page")));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(24, 20, 24, 20);
    auto *group = new SettingCardGroup(QStringLiteral("More settings"), &window);
    auto *range = new RangeSettingCard(&CardConfig::number(), SorvelIcon::SPEED_HIGH, QStringLiteral("Threads"),
                                       QStringLiteral("How many parts are fetched at once"));
    auto *color = new ColorSettingCard(&CardConfig::color(), SorvelIcon::PALETTE, QStringLiteral("Highlight"));
    auto *options = new OptionsSettingCard(&CardConfig::letter(), SorvelIcon::BRUSH, QStringLiteral("Mode"),
                                           QStringLiteral("Pick one of three"), {"First", "Second", "Third"});
    auto *folders = new FolderListSettingCard(&CardConfig::folders(), QStringLiteral("Library folders"));
    auto *custom = new CustomColorSettingCard(&CardConfig::color(), SorvelIcon::PALETTE,
                                              QStringLiteral("Theme color"),
                                              QStringLiteral("Change the theme color of your application"));
    auto *collapsed = new SimpleExpandGroupSettingCard(SorvelIcon::INFO, QStringLiteral("Folded"),
                                                       QStringLiteral("Its chevron points down"));
    // The body must add nothing to the height as long as this card is folded, which is checked
    // below against the header's height alone.
    collapsed->addGroupWidget(new QLabel(QStringLiteral("Hidden body")));
    group->addSettingCards({range, color, options, folders, custom, collapsed});
    layout->addWidget(group);
    layout->addStretch(1);
    window.resize(760, 1080);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The three classes differ, so each pointer is cast to the common base to give the braced list
    // one element type.
    for (ExpandSettingCard *card : {static_cast<ExpandSettingCard *>(options), static_cast<ExpandSettingCard *>(folders),
                                    static_cast<ExpandSettingCard *>(custom)})
        card->setExpand(true);
    // Expanding takes time, so the height is compared again and again until it equals the header
    // plus the full body.
    QTRY_COMPARE(options->height(), options->card->height() + options->viewLayout->sizeHint().height());
    // Two folders were set, and each row takes 53 px, so the body adds 106 px to the header.
    QTRY_COMPARE(folders->height(), folders->card->height() + 2 * 53);
    QTRY_COMPARE(custom->height(), custom->card->height() + custom->viewLayout->sizeHint().height());
    QTRY_COMPARE(custom->card->expandButton->getAngle(), 180.0);

    const QImage image = shot::grabSaved(&window, "expand_setting_card", dark);
    QVERIFY(!image.isNull());

    // Expanded, the header's chevron points up and the choice is named in the header.
    QCOMPARE(options->choiceLabel->text(), QStringLiteral("Second"));
    // The choice's text must end left of the chevron, without touching or covering it.
    QVERIFY(options->choiceLabel->geometry().right() < options->card->expandButton->x());
    QCOMPARE(custom->choiceLabel->text(), QStringLiteral("Custom color"));
    // The cards stand 2 px apart, also when they are expanded.
    QCOMPARE(folders->y(), options->geometry().bottom() + 1 + 2);
    QCOMPARE(custom->y(), folders->geometry().bottom() + 1 + 2);
    QCOMPARE(collapsed->height(), collapsed->card->height());
    QCOMPARE(collapsed->card->expandButton->getAngle(), 0.0);
    // A folder's path reads in the theme's text colour.
    FolderItem *row = qobject_cast<FolderItem *>(folders->viewLayout->itemAt(0)->widget());
    // Mapped to the window because the picture is indexed in window coordinates, not in those of
    // the label.
    const QRect text(row->folderLabel->mapTo(&window, QPoint(0, 0)), row->folderLabel->size());
    // Each starts at the opposite end of the lightness range, so the first pixel replaces both.
    // Pixels of lightness 243 and 30 end as darkest 30 and brightest 243, which passes in the
    // light theme.
    int darkest = 255, brightest = 0;
    for (int y = text.top(); y <= text.bottom(); ++y) {
        for (int x = text.left(); x <= text.right(); ++x) {
            darkest = qMin(darkest, image.pixelColor(x, y).lightness());
            brightest = qMax(brightest, image.pixelColor(x, y).lightness());
        }
    }
    // The background shares the rectangle with the letters, so only one extreme tells about the
    // text: light letters raise the brightest value on a dark card, dark letters lower the darkest
    // one on a light card.
    QVERIFY2(dark ? brightest > 200 : darkest < 60, qPrintable(QString("%1..%2").arg(darkest).arg(brightest)));
    // The last pixel column of a card is width - 1, so 16 px stay free at the right: in a card 700
    // px wide the slider ends at 683.
    QCOMPARE(range->slider->geometry().right(), range->width() - 1 - 16);
    QCOMPARE(color->colorPicker->geometry().right(), color->width() - 1 - 16);
}

QTEST_MAIN(tst_X11ExpandSettingCard)
#include "tst_x11_expand_setting_card.moc"
