/*
 * Tests setting cards that unfold a body under a header row, from the arrow button up to the group
 * around the card. A click on the header is passed to the button, whose clicked signal toggles the
 * card; the card then turns the arrow and animates its scroll position, and its height follows
 * until header and body are both in view. A spacer inside the card keeps the body's height, so it
 * has to be updated whenever rows come or go. Pixel checks paint on a ground of known colour and
 * compare with the blend that the colours should give.
 */
#include "button_probe.h"

#include "toolkit/components/settings/expand_setting_card.h"
#include "toolkit/components/settings/setting_card_group.h"

#include <QScrollBar>
#include <QSpacerItem>
#include <QWheelEvent>

#include <memory>

using namespace lumetta;

namespace {

// A body of rows of fixed height, sized the way subclasses do it.
class BodyCard : public ExpandSettingCard
{
public:
    explicit BodyCard(const QList<int> &rows, QWidget *parent = nullptr)
        : ExpandSettingCard(SorvelIcon::INFO, QStringLiteral("Title"), QStringLiteral("Content"), parent)
    {
        // Without margins or spacing the body's height is just the sum of its rows, which the
        // expected numbers below rely on.
        viewLayout->setContentsMargins(0, 0, 0, 0);
        viewLayout->setSpacing(0);
        for (int h : rows)
            addRow(h);
    }
    void addRow(int height)
    {
        auto *row = new QWidget(view);
        row->setFixedHeight(height);
        viewLayout->addWidget(row);
        row->show(); // a hidden row takes no room in the body's layout
        // The card does not notice a new row by itself here; this call brings the spacer, and an
        // expanded card's height, up to date.
        _adjustViewSize();
    }
    int bodyHeight() const { return viewLayout->sizeHint().height(); }
};

// A group widget whose size hint is its height, with no constraints of its own.
class HintWidget : public QWidget
{
public:
    explicit HintWidget(int height) : m_height(height) {}
    // A size hint without any minimum or maximum shows that the card measures its group widgets by
    // their hints.
    QSize sizeHint() const override { return QSize(100, m_height); }

private:
    int m_height;
};

// What the header row holds after the icon and labels.
QStringList rowTail(HeaderSettingCard *header)
{
    // After the text and the spacing that closes it.
    QStringList tail;
    // The tail starts two places after the text layout, past the spacing that closes it. If the
    // layout is not found, the index is -1 and the list stays empty.
    const int text = header->hBoxLayout->indexOf(header->vBoxLayout);
    for (int i = text + 2; text >= 0 && i < header->hBoxLayout->count(); ++i) {
        // Spacings are reported by width, the arrow as "button" and other widgets by object name,
        // so one added widget reads "w0", "19", "button", "8".
        QLayoutItem *item = header->hBoxLayout->itemAt(i);
        if (QSpacerItem *spacer = item->spacerItem())
            tail << QString::number(spacer->sizeHint().width());
        else if (item->widget())
            tail << (item->widget() == header->expandButton ? QStringLiteral("button") : item->widget()->objectName());
    }
    return tail;
}

QColor at(QWidget *w, int x, int y)
{
    return w->grab().toImage().pixelColor(x, y);
}

} // namespace

class tst_ExpandSettingCard : public QObject
{
    Q_OBJECT

private slots:
    void init() { setTheme(Theme::LIGHT); }

    void buttonBackground_data();
    void buttonBackground();
    void buttonClick_data();
    void buttonClick();
    void buttonPressWithOtherButtons();

    void headerRow_data();
    void headerRow();
    void headerForwardsMouse_data();
    void headerForwardsMouse();
    void headerCornersAndSeparator_data();
    void headerCornersAndSeparator();

    void expandAndCollapse();
    void reverseMidway_data();
    void reverseMidway();
    void sameStateChangesNothing();
    void adjustWhileExpandedOrCollapsed();
    void wheelGoesToThePage();
    void groupFollowsExpansion();

    void groupCardHeights_data();
    void groupCardHeights();
    void groupCardRemoval_data();
    void groupCardRemoval();
    void groupCardExpandedAdd();
    void separatorLine_data();
    void separatorLine();
};

void tst_ExpandSettingCard::buttonBackground_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("hover");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<int>("alpha");
    QTest::newRow("rest") << false << true << false << false << 0;
    QTest::newRow("hover") << false << true << true << false << kExpandButtonHoverAlpha;
    QTest::newRow("pressed") << false << true << false << true << kExpandButtonPressedAlpha;
    // Both states are set at once, and the pressed alpha has to win.
    QTest::newRow("pressed wins over hover") << true << true << true << true << kExpandButtonPressedAlpha;
    QTest::newRow("dark hover") << true << true << true << false << kExpandButtonHoverAlpha;
    // Hover and pressed are set here too, but a disabled button must paint neither, hence alpha 0.
    QTest::newRow("disabled shows no state") << false << false << true << true << 0;
}

void tst_ExpandSettingCard::buttonBackground()
{
    QFETCH(bool, dark);
    QFETCH(bool, enabled);
    QFETCH(bool, hover);
    QFETCH(bool, pressed);
    QFETCH(int, alpha);

    probe::ThemeScope scope(dark);
    const QColor ground(128, 128, 128);
    probe::Host host(ground);
    host.resize(40, 40);
    auto *button = new ExpandButton(&host);
    button->move(5, 5);
    QCOMPARE(button->size(), QSize(30, 30));
    button->setEnabled(enabled);
    button->setHover(hover);
    button->setPressed(pressed);

    // The state colour is white in the dark theme and black in the light one; only its alpha
    // differs from state to state.
    const int r = dark ? 255 : 0;
    const QColor expected = probe::over(QColor(r, r, r, alpha), ground);
    const QColor got = at(&host, 5 + 3, 5 + 15); // inside the rounded square, clear of the chevron
    QVERIFY2(probe::near(got, expected, 1), qPrintable(got.name() + " != " + expected.name()));
}

void tst_ExpandSettingCard::buttonClick_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("end");
    // The target follows from the current angle, not from a remembered state: 0, 90 and -30 turn
    // to 180, while 180 and 250 turn back to 0.
    QTest::newRow("collapsed expands") << 0.0 << 180.0;
    QTest::newRow("expanded collapses") << 180.0 << 0.0;
    QTest::newRow("mid-turn expands again") << 90.0 << 180.0;
    QTest::newRow("beyond the range collapses") << 250.0 << 0.0;
    QTest::newRow("below the range expands") << -30.0 << 180.0;
}

void tst_ExpandSettingCard::buttonClick()
{
    QFETCH(double, angle);
    QFETCH(double, end);

    ExpandButton button;
    QCOMPARE(button.getAngle(), 0.0);
    button.setAngle(angle);
    QCOMPARE(button.getAngle(), angle);
    button.click();
    QCOMPARE(button.rotateAni->state(), QAbstractAnimation::Running);
    QCOMPARE(button.rotateAni->endValue().toDouble(), end);
    QCOMPARE(button.rotateAni->duration(), kExpandRotateDuration);
    QTRY_COMPARE(button.getAngle(), end);

    // Turning to where the arrow already is still runs, from there.
    button.setExpand(end == 180.0);
    QCOMPARE(button.rotateAni->state(), QAbstractAnimation::Running);
    QCOMPARE(button.getAngle(), end);
}

void tst_ExpandSettingCard::buttonPressWithOtherButtons()
{
    ExpandButton button;
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mousePress(&button, Qt::RightButton);
    // The pressed look reacts to the right button too, while QAbstractButton reports a click for
    // the left one alone.
    QVERIFY(button.isPressed);
    QTest::mouseRelease(&button, Qt::RightButton);
    QVERIFY(!button.isPressed);
    QCOMPARE(clicked.count(), 0);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
}

void tst_ExpandSettingCard::headerRow_data()
{
    QTest::addColumn<int>("added");
    QTest::addColumn<QStringList>("tail");
    // Each added widget brings a spacing of 19 behind it and goes in before the arrow, which stays
    // last with 8 after it.
    QTest::newRow("no widget") << 0 << QStringList{"button", "8"};
    QTest::newRow("one widget") << 1 << QStringList{"w0", "19", "button", "8"};
    QTest::newRow("two widgets") << 2 << QStringList{"w0", "19", "w1", "19", "button", "8"};
}

void tst_ExpandSettingCard::headerRow()
{
    QFETCH(int, added);
    QFETCH(QStringList, tail);

    ExpandSettingCard card(SorvelIcon::INFO, QStringLiteral("Title"));
    for (int i = 0; i < added; ++i) {
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("w%1").arg(i));
        card.addWidget(w);
        // The widget was created without a parent; the header, not the card around it, takes it
        // over.
        QCOMPARE(w->parentWidget(), card.card);
    }
    QCOMPARE(rowTail(card.card), tail);
    QCOMPARE(card.card->titleLabel->objectName(), QStringLiteral("titleLabel"));
    // A card with a title and no content text has a header of 50; with both, as in BodyCard, it is
    // 70.
    QCOMPARE(card.height(), 50);

    card.resize(500, card.height());
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    QCOMPARE(card.card->geometry(), QRect(0, 0, 500, 50));
    // QRect::right() is the last pixel inside, x + width - 1, so 491 leaves exactly 8 pixels free
    // at the edge of a 500 wide card.
    QCOMPARE(card.card->expandButton->geometry().right(), 500 - 1 - 8);
}

void tst_ExpandSettingCard::headerForwardsMouse_data()
{
    QTest::addColumn<bool>("onLabel");
    QTest::addColumn<Qt::MouseButton>("mouseButton");
    QTest::addColumn<bool>("pressedLook");
    QTest::addColumn<bool>("expands");
    QTest::newRow("left on the row") << false << Qt::LeftButton << true << true;
    QTest::newRow("left on the title") << true << Qt::LeftButton << true << true;
    // Another button on the row neither shows the pressed look nor expands. That differs from
    // pressing the arrow itself, which does show it.
    QTest::newRow("right on the row") << false << Qt::RightButton << false << false;
}

void tst_ExpandSettingCard::headerForwardsMouse()
{
    QFETCH(bool, onLabel);
    QFETCH(Qt::MouseButton, mouseButton);
    QFETCH(bool, pressedLook);
    QFETCH(bool, expands);

    BodyCard card({40, 40});
    card.resize(500, card.height());
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    HeaderSettingCard *header = card.card;
    ExpandButton *button = header->expandButton;

    // Sent directly, so the result does not depend on where the real cursor is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(header, &enter);
    QVERIFY(button->isHover);

    QSignalSpy clicked(button, &QAbstractButton::clicked);
    // The press on the title goes to the label widget, so this row also proves that a label does
    // not swallow it.
    QWidget *target = onLabel ? static_cast<QWidget *>(header->titleLabel) : header;
    const QPoint pos = onLabel ? QPoint(2, 2) : QPoint(250, 10);
    QTest::mousePress(target, mouseButton, Qt::NoModifier, pos);
    QCOMPARE(button->isPressed, pressedLook);
    QTest::mouseRelease(target, mouseButton, Qt::NoModifier, pos);
    // The look ends with the release in every row, whether or not a click came of it.
    QVERIFY(!button->isPressed);
    QCOMPARE(clicked.count(), expands ? 1 : 0);
    QCOMPARE(card.isExpand, expands);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(header, &leave);
    QVERIFY(!button->isHover);
}

void tst_ExpandSettingCard::headerCornersAndSeparator_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void tst_ExpandSettingCard::headerCornersAndSeparator()
{
    QFETCH(bool, dark);
    probe::ThemeScope scope(dark);
    const QColor ground(128, 128, 128);
    probe::Host host(ground);
    host.resize(420, 200);
    auto *card = new BodyCard({40, 40}, &host);
    card->setGeometry(0, 0, 400, card->height());
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    // The card's colour is laid over the host's ground, so the expected fill is the blend of the
    // two and not the constant itself.
    const QColor fill = probe::over(dark ? kSettingCardBackgroundDark : kSettingCardBackgroundLight, ground);
    const int h = card->card->height();
    // Collapsed: rounded bottom corners, no line under the header.
    QImage image = host.grab().toImage();
    // This point lies outside the rounded corner and shows the ground; the one at x = 200 is well
    // inside the header and shows the fill.
    QVERIFY(probe::near(image.pixelColor(2, h - 2), ground, 8));
    QVERIFY(probe::near(image.pixelColor(200, h - 3), fill, 3));

    card->setExpand(true);
    // The body is 40 + 40 high. The picture must wait for the full height, as the pixels below the
    // header do not exist earlier.
    QTRY_COMPARE(card->height(), h + 80);
    // Expanded: the header's fill reaches its bottom corners, and the border draws the line under it.
    image = host.grab().toImage();
    QVERIFY2(probe::near(image.pixelColor(2, h - 2), fill, 3), qPrintable(image.pixelColor(2, h - 2).name()));
    const QColor line = image.pixelColor(200, h);
    const QColor below = image.pixelColor(200, h + 10);
    // The comparison is relative: the line only has to be darker than the body ten pixels further
    // down, in both themes.
    QVERIFY2(line.lightness() < below.lightness(), qPrintable(line.name() + " / " + below.name()));

    card->setExpand(false);
    QTRY_COMPARE(card->height(), h);
    image = host.grab().toImage();
    QVERIFY(probe::near(image.pixelColor(2, h - 2), ground, 8));
}

void tst_ExpandSettingCard::expandAndCollapse()
{
    BodyCard card({40, 50, 60});
    card.resize(400, card.height());
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    const int header = card.card->height();
    QCOMPARE(header, 70);
    QCOMPARE(card.height(), header);
    // The spacer already has the whole body's height, 40 + 50 + 60, while the card is still
    // collapsed.
    QCOMPARE(card.spaceWidget->height(), 150);
    QCOMPARE(card.property("isExpand"), QVariant(false));
    QVERIFY(card.testAttribute(Qt::WA_WState_Visible));
    // The border widget has the size of the whole card, so without this attribute it would take
    // the clicks wherever it lies over header or body.
    QVERIFY(card.borderWidget->testAttribute(Qt::WA_TransparentForMouseEvents));

    card.setExpand(true);
    QCOMPARE(card.property("isExpand"), QVariant(true));
    // The animated value is the scroll position: it runs from 150 down to 0 while the card's
    // height goes from 70 to 220.
    QCOMPARE(card.expandAni->startValue().toInt(), 150);
    QCOMPARE(card.verticalScrollBar()->value(), 150); // the body starts out of sight
    QCOMPARE(card.card->expandButton->rotateAni->endValue().toDouble(), 180.0);
    QTRY_COMPARE(card.height(), header + 150);
    QTRY_COMPARE(card.verticalScrollBar()->value(), 0);
    // The body starts under the header and the card's transparent 1 px frame.
    QCOMPARE(card.view->mapTo(&card, QPoint(0, 0)).y(), header + card.frameWidth());
    QCOMPARE(card.borderWidget->size(), card.size());

    card.toggleExpand();
    QCOMPARE(card.property("isExpand"), QVariant(false));
    QTRY_COMPARE(card.height(), header);
    QTRY_COMPARE(card.expandAni->state(), QAbstractAnimation::Stopped);
    // Compared again after the animation has stopped, so that a late step cannot leave the card a
    // little open.
    QCOMPARE(card.height(), header);
    QCOMPARE(card.borderWidget->size(), card.size());

    // A click on the arrow expands again.
    QTest::mouseClick(card.card->expandButton, Qt::LeftButton);
    // The flag is set by the click itself; the height takes the length of the animation to follow.
    QVERIFY(card.isExpand);
    QTRY_COMPARE(card.height(), header + 150);
}

void tst_ExpandSettingCard::reverseMidway_data()
{
    QTest::addColumn<bool>("inGroup");
    QTest::addColumn<int>("reverseAt"); // per cent of the way open
    QTest::newRow("alone, just opened") << false << 100;
    QTest::newRow("alone, half open") << false << 50;
    QTest::newRow("in a group, just opened") << true << 100;
    QTest::newRow("in a group, a quarter open") << true << 25;
}

void tst_ExpandSettingCard::reverseMidway()
{
    QFETCH(bool, inGroup);
    QFETCH(int, reverseAt);

    // A page: the group is a child, so its height follows synchronously.
    QWidget page;
    page.resize(540, 600);
    auto *group = new SettingCardGroup(QStringLiteral("Group"), &page);
    group->resize(500, 10);
    auto *card = new BodyCard({40, 60, 80});
    if (inGroup)
        group->addSettingCard(card);
    else
        card->setParent(&page);
    card->resize(500, card->height());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const int header = card->card->height();
    // The rows give 40 + 60 + 80 = 180, so the fully open card is 70 + 180 = 250 high.
    const int body = card->bodyHeight();

    // However far it got, the next click folds it shut again, and the one after opens it fully.
    card->setExpand(true);
    // At 50 per cent this waits for 70 + 90 = 160, at 25 for 70 + 45 = 115. At 100 it waits for
    // the full height but not for the animation to stop, so the reversal may come before its end.
    QTRY_VERIFY(card->height() >= header + body * reverseAt / 100);
    card->setExpand(false);
    QTRY_COMPARE(card->height(), header);
    QTRY_COMPARE(card->expandAni->state(), QAbstractAnimation::Stopped);
    QCOMPARE(card->height(), header);
    if (inGroup)
        QCOMPARE(group->height(), header + 46);
    card->setExpand(true);
    QTRY_COMPARE(card->height(), header + body);
    if (inGroup)
        QCOMPARE(group->height(), header + body + 46);
}

void tst_ExpandSettingCard::sameStateChangesNothing()
{
    BodyCard card({40});
    // The card is collapsed from the start, so this request changes nothing and neither animation
    // may run.
    card.setExpand(false);
    QCOMPARE(card.expandAni->state(), QAbstractAnimation::Stopped);
    QCOMPARE(card.card->expandButton->rotateAni->state(), QAbstractAnimation::Stopped);
    card.setExpand(true);
    QTRY_COMPARE(card.expandAni->state(), QAbstractAnimation::Stopped);
    QTRY_COMPARE(card.card->expandButton->rotateAni->state(), QAbstractAnimation::Stopped);
    // ExpandButton::setExpand() starts a turn even when the arrow is already there, so the card
    // has to hold back a repeated request before it reaches the button.
    card.setExpand(true);
    QCOMPARE(card.expandAni->state(), QAbstractAnimation::Stopped);
    QCOMPARE(card.card->expandButton->rotateAni->state(), QAbstractAnimation::Stopped);
}

void tst_ExpandSettingCard::adjustWhileExpandedOrCollapsed()
{
    BodyCard card({40});
    card.resize(400, card.height());
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    const int header = card.card->height();

    // 40 + 30 = 70 goes into the spacer, ready for the next expansion.
    card.addRow(30); // collapsed: only the spacer follows
    QCOMPARE(card.height(), header);
    QCOMPARE(card.spaceWidget->height(), 70);

    card.setExpand(true);
    QTRY_COMPARE(card.height(), header + 70);
    card.addRow(20); // expanded: the card grows at once
    // Compared without waiting: this growth is not animated. The header's 70 and the rows' 40 + 30
    // + 20 give 160.
    QCOMPARE(card.height(), header + 90);
    QCOMPARE(card.spaceWidget->height(), 90);
}

void tst_ExpandSettingCard::wheelGoesToThePage()
{
    BodyCard card({40, 40});
    card.setExpand(true);
    QTRY_COMPARE(card.verticalScrollBar()->value(), 0);
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(card.viewport(), &wheel);
    // An event left unaccepted is passed on to the parent widgets, so the page scrolls. Were the
    // card to use it, the body would slide under its own header.
    QVERIFY(!wheel.isAccepted());
    QCOMPARE(card.verticalScrollBar()->value(), 0);
}

void tst_ExpandSettingCard::groupFollowsExpansion()
{
    QWidget page;
    page.resize(540, 600);
    auto *group = new SettingCardGroup(QStringLiteral("Group"), &page);
    group->resize(500, 10);
    auto *card = new BodyCard({40, 60});
    auto *plain = new SettingCard(SorvelIcon::INFO, QStringLiteral("Row"));
    group->addSettingCards({card, plain});
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Header 70, spacing 2, plain card 50 and the 46 that the group adds make 168; the open body
    // brings it to 268.
    const int collapsed = 70 + 2 + 50 + 46;
    QCOMPARE(group->height(), collapsed);

    card->setExpand(true);
    QTRY_COMPARE(group->height(), collapsed + 100);
    // QRect::bottom() is the last row inside, so 1 leads to the card's edge and 2 is the spacing.
    QCOMPARE(plain->y(), card->geometry().bottom() + 1 + 2);
    card->setExpand(false);
    QTRY_COMPARE(group->height(), collapsed);
}

void tst_ExpandSettingCard::groupCardHeights_data()
{
    QTest::addColumn<bool>("simple");
    QTest::addColumn<int>("space");
    // The plain group card counts 3 for each widget, 189 in all, although there are just two
    // separators. The simple one counts the separators alone and comes to 186.
    QTest::newRow("group card") << false << 50 + 60 + 70 + 3 * 3;
    QTest::newRow("simple group card") << true << 50 + 60 + 70 + 2 * 3;
}

void tst_ExpandSettingCard::groupCardHeights()
{
    QFETCH(bool, simple);
    QFETCH(int, space);

    std::unique_ptr<ExpandGroupSettingCard> card(
        simple ? new SimpleExpandGroupSettingCard(SorvelIcon::PALETTE, QStringLiteral("Group"))
               : new ExpandGroupSettingCard(SorvelIcon::PALETTE, QStringLiteral("Group")));
    QList<QWidget *> added;
    for (int h : {50, 60, 70}) {
        added << new HintWidget(h);
        card->addGroupWidget(added.last());
    }
    QCOMPARE(card->viewLayout->count(), 5);
    for (int i = 0; i < 5; ++i) {
        QWidget *w = card->viewLayout->itemAt(i)->widget();
        // Widgets and separators alternate, starting and ending with a widget, so separators sit
        // at the odd places 1 and 3.
        QCOMPARE(qobject_cast<GroupSeparator *>(w) != nullptr, i % 2 == 1);
        QCOMPARE(w->parentWidget(), card->view);
    }
    QCOMPARE(card->widgets, added);
    // The hint widgets were never shown or laid out, so these heights can only come from their
    // size hints.
    QCOMPARE(card->spaceWidget->height(), space);
    QCOMPARE(card->height(), 50); // collapsed: the header only
}

void tst_ExpandSettingCard::groupCardRemoval_data()
{
    QTest::addColumn<int>("remove");
    QTest::addColumn<QList<int>>("left");
    QTest::newRow("middle") << 1 << QList<int>{0, 2};
    QTest::newRow("last") << 2 << QList<int>{0, 1};
    // Removing the first widget must take the separator after it along, or the body would begin
    // with a line. What is left measures 63 + 73 = 136.
    QTest::newRow("first") << 0 << QList<int>{1, 2};
    // A widget that the card does not hold is ignored: three widgets, two separators and 189
    // pixels stay.
    QTest::newRow("not in the card") << -1 << QList<int>{0, 1, 2};
}

void tst_ExpandSettingCard::groupCardRemoval()
{
    QFETCH(int, remove);
    QFETCH(QList<int>, left);

    ExpandGroupSettingCard card(SorvelIcon::PALETTE, QStringLiteral("Group"));
    QList<QWidget *> added;
    for (int h : {50, 60, 70}) {
        added << new HintWidget(h);
        card.addGroupWidget(added.last());
    }
    QList<QPointer<GroupSeparator>> separators;
    for (auto *s : card.view->findChildren<GroupSeparator *>())
        separators << s;
    QCOMPARE(separators.size(), 2);

    HintWidget stranger(40);
    QWidget *removed = remove >= 0 ? added.at(remove) : &stranger;
    card.removeGroupWidget(removed);
    // Deletions put off with deleteLater() wait for the event loop; running them here keeps a
    // dropped separator out of findChildren() below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QList<QWidget *> expectedWidgets;
    int space = 0;
    for (int i : left) {
        expectedWidgets << added.at(i);
        // Each remaining widget counts with its hint plus 3, so without the middle one it is 53 +
        // 73 = 126.
        space += added.at(i)->sizeHint().height() + 3;
    }
    QCOMPARE(card.widgets, expectedWidgets);
    QCOMPARE(card.spaceWidget->height(), space);
    // n widgets have n - 1 separators between them, 2n - 1 places in all: three for two widgets.
    QCOMPARE(card.viewLayout->count(), 2 * int(left.size()) - 1);
    for (int i = 0; i < card.viewLayout->count(); ++i) {
        QWidget *w = card.viewLayout->itemAt(i)->widget();
        if (i % 2 == 0)
            QCOMPARE(w, expectedWidgets.at(i / 2));
        else
            QVERIFY(qobject_cast<GroupSeparator *>(w));
    }
    QCOMPARE(card.view->findChildren<GroupSeparator *>().size(), int(left.size()) - 1);
    if (remove >= 0)
        QCOMPARE(removed->parentWidget(), card.view); // kept, not deleted: the caller's to dispose of
}

void tst_ExpandSettingCard::groupCardExpandedAdd()
{
    ExpandGroupSettingCard card(SorvelIcon::PALETTE, QStringLiteral("Group"));
    card.resize(400, card.height());
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    card.setExpand(true);
    // The empty card is left to finish its expansion, so no animation is still changing the height
    // when the widget arrives.
    QTRY_COMPARE(card.expandAni->state(), QAbstractAnimation::Stopped);
    auto *only = new HintWidget(40);
    card.addGroupWidget(only);
    // An expanded card grows at once, by the hint of 40 plus 3. A single widget gets no separator
    // in the layout, yet the 3 is counted.
    QCOMPARE(card.height(), 50 + 43);

    card.removeGroupWidget(only);
    QCOMPARE(card.spaceWidget->height(), 0);
    QCOMPARE(card.height(), 50);
    QVERIFY(card.view->findChildren<GroupSeparator *>().isEmpty());
    // The card gave the widget up but its view is still the parent. Deleting it here detaches it
    // from that parent, so it is not deleted a second time with the card.
    delete only;
}

void tst_ExpandSettingCard::separatorLine_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("pen");
    QTest::newRow("light") << false << kGroupSeparatorLight;
    QTest::newRow("dark") << true << kGroupSeparatorDark;
}

void tst_ExpandSettingCard::separatorLine()
{
    QFETCH(bool, dark);
    QFETCH(QColor, pen);
    probe::ThemeScope scope(dark);
    const QColor ground(200, 200, 200);
    probe::Host host(ground);
    host.resize(100, 3);
    auto *separator = new GroupSeparator(&host);
    separator->setGeometry(0, 0, 100, 3);
    QCOMPARE(separator->height(), 3);
    const QImage image = host.grab().toImage();
    // The line straddles y = 1: half of it on each of rows 0 and 1 with antialiasing,
    // or all of it on row 1; row 2 stays clear either way.
    const int row0 = ground.lightness() - image.pixelColor(50, 0).lightness();
    const int row1 = ground.lightness() - image.pixelColor(50, 1).lightness();
    const int full = ground.lightness() - probe::over(pen, ground).lightness();
    // Comparing the sum of both rows makes the check independent of how the line is split between
    // them; 2 leaves room for rounding.
    QVERIFY2(qAbs(row0 + row1 - full) <= 2, qPrintable(QString("%1 + %2 vs %3").arg(row0).arg(row1).arg(full)));
    QCOMPARE(image.pixelColor(50, 2), ground);
}

QTEST_MAIN(tst_ExpandSettingCard)
#include "tst_expand_setting_card.moc"
