/*
 * Drives cards with synthetic mouse, enter and leave events and compares their colours,
 * animations, signals, positions and painted pixels with expected values. A slot ending in _data
 * fills the rows for the test of the same name, and makeCard turns a row's kind word into a card.
 * Pixel tests grab a grey host and blend the expected translucent colour over that grey. Events
 * sent here are handled before the call returns, while fades and lifts need the event loop, so
 * their end values are awaited with QTRY macros. The theme outlives a test, so init puts it back
 * to light.
 */
#include "button_probe.h"

#include "toolkit/components/widgets/card_widget.h"

#include <QGraphicsDropShadowEffect>

using namespace lumetta;

namespace {

// A middle grey, so that translucent white lightens it and translucent black darkens it; on a
// white or black host one of the two would not show.
const QColor kGrey(128, 128, 128);

// Hands the widget its enter event directly, so no real pointer is moved and the widget need not
// be on screen. The handler has run by the time this returns, but a fade it starts has not
// finished.
void sendEnter(QWidget *widget)
{
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(widget, &enter);
}

void sendLeave(QWidget *widget)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
}

// The expected colour of a pixel that a translucent stroke covers by half. The alpha is halved as
// a fraction: 15 becomes 7.5 of 255, which over grey 128 gives about 124.
QColor halfAlpha(QColor c)
{
    c.setAlphaF(c.alphaF() / 2);
    return c;
}

// The empty-state panel of the task page: its own colour, its own paint.
class EmptyPanel : public SimpleCardWidget
{
public:
    explicit EmptyPanel(QWidget *parent = nullptr) : SimpleCardWidget(parent) { setBorderRadius(10); }

protected:
    // A constructor of the base cannot reach this override, because virtual calls made there stop
    // at the base's own version. The defaults test therefore checks that a finished panel holds
    // this colour and not the one of a plain card.
    QColor _normalBackgroundColor() const override
    {
        return isDarkTheme() ? QColor(255, 255, 255, 13) : QColor(255, 255, 255, 200);
    }
    // Replaces the base's painting without calling it, so no outline is drawn. The fill reaches
    // the widget's full rect, and the rows for this panel in simpleCardIgnoresMouse give no
    // outline colour.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(backgroundColor());
        painter.drawRoundedRect(rect(), getBorderRadius(), getBorderRadius());
    }
};

// A task row: the card's release first, then its own selection step.
class TaskCard : public CardWidget
{
public:
    using CardWidget::CardWidget;
    // Public so that a slot connected from the test can add to the same list as the release
    // handler; the list then shows which of the two ran first.
    QStringList steps;

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // The base call has to stay first: it emits clicked, and a directly connected slot runs
        // inside that call, before "select" is added.
        CardWidget::mouseReleaseEvent(e);
        steps << QStringLiteral("select");
    }
};

// Any word not tested for, "card" among them, gives a plain CardWidget, so a misspelt kind in a
// row would quietly test the wrong class.
std::unique_ptr<CardWidget> makeCard(const QString &kind)
{
    if (kind == "simple")
        return std::make_unique<SimpleCardWidget>();
    if (kind == "elevated")
        return std::make_unique<ElevatedCardWidget>();
    if (kind == "empty")
        return std::make_unique<EmptyPanel>();
    return std::make_unique<CardWidget>();
}

} // namespace

class tst_CardWidget : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every row as well as every test, so a row that ends in the dark theme cannot
    // change the colours the next one expects.
    void init() { setTheme(Theme::LIGHT); }
    void cleanupTestCase() { setTheme(Theme::LIGHT); }

    void defaults_data();
    void defaults();
    void clickedOnEveryRelease_data();
    void clickedOnEveryRelease();
    void subclassReleaseSeesClickFirst();
    void disabledCardIsSilent();
    void borderRadiusProperty();

    void cardBackgroundFades_data();
    void cardBackgroundFades();
    void cardOutline_data();
    void cardOutline();
    void cardFollowsTheme();
    void zeroRadiusFillsCorners_data();
    void zeroRadiusFillsCorners();

    void simpleCardIgnoresMouse_data();
    void simpleCardIgnoresMouse();

    void elevatedLiftAndShadow_data();
    void elevatedLiftAndShadow();
    void elevatedPressSinksAndReleaseClicks();
    void elevatedReenterWhileSinking();
};

void tst_CardWidget::defaults_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("radius");
    QTest::addColumn<QColor>("first");
    QTest::newRow("card light") << "card" << false << 5 << QColor(255, 255, 255, 170);
    QTest::newRow("card dark") << "card" << true << 5 << QColor(255, 255, 255, 13);
    QTest::newRow("simple light") << "simple" << false << 5 << QColor(255, 255, 255, 170);
    QTest::newRow("simple dark") << "simple" << true << 5 << QColor(255, 255, 255, 13);
    QTest::newRow("elevated light") << "elevated" << false << 8 << QColor(255, 255, 255, 170);
    // The row that tells the panel's override from the base colour: 200 against 170. In the dark
    // theme both use 13, so the dark row could not show the difference.
    QTest::newRow("empty panel light") << "empty" << false << 10 << QColor(255, 255, 255, 200);
    QTest::newRow("empty panel dark") << "empty" << true << 10 << QColor(255, 255, 255, 13);
}

void tst_CardWidget::defaults()
{
    QFETCH(QString, kind);
    QFETCH(bool, dark);
    QFETCH(int, radius);
    QFETCH(QColor, first);
    // Set before the card is built, so the card takes its first colour under the row's theme and
    // sees no theme change that could start a fade.
    probe::ThemeScope theme(dark);
    probe::Host host(kGrey);
    // Declared after the host, and so destroyed before it. The card becomes the host's child
    // below; in the opposite order the host would delete it first and the unique_ptr would delete
    // it a second time.
    auto card = makeCard(kind);
    QVERIFY(!card->isClickEnabled());
    QCOMPARE(card->getBorderRadius(), radius);
    QCOMPARE(card->property("borderRadius").toInt(), radius);
    // The subclass's own colour from the start: no fade from transparent.
    QCOMPARE(card->backgroundColor(), first);
    QCOMPARE(card->backgroundColorAni->state(), QAbstractAnimation::Stopped);

    // The first paint shows it too.
    card->setParent(&host);
    host.resize(100, 60);
    card->setGeometry(0, 0, 100, 60);
    // The middle of the card is clear of the outline and the rounded corners, so it shows the fill
    // alone. White at alpha 170 over grey 128 comes to about 213. The coordinates are image pixels
    // and match the widget's at a device pixel ratio of 1.
    const QColor centre = host.grab().toImage().pixelColor(50, 30);
    QVERIFY2(probe::near(centre, probe::over(first, kGrey)), qPrintable(centre.name()));
}

// The rows vary the button, the place of the release and the click-enabled flag one by one;
// clicked is expected once in each of them.
void tst_CardWidget::clickedOnEveryRelease_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("outside");
    QTest::addColumn<bool>("clickEnabled");
    QTest::newRow("left") << int(Qt::LeftButton) << false << false;
    QTest::newRow("right") << int(Qt::RightButton) << false << false;
    QTest::newRow("middle") << int(Qt::MiddleButton) << false << true;
    QTest::newRow("left released outside") << int(Qt::LeftButton) << true << false;
    QTest::newRow("click enabled") << int(Qt::LeftButton) << false << true;
}

void tst_CardWidget::clickedOnEveryRelease()
{
    QFETCH(int, button);
    QFETCH(bool, outside);
    QFETCH(bool, clickEnabled);
    CardWidget card;
    card.resize(100, 60);
    card.setClickEnabled(clickEnabled);
    QCOMPARE(card.isClickEnabled(), clickEnabled);

    // Both flags start at the value that fails the checks below, so a slot that was not called
    // cannot pass for one that saw the right state.
    bool pressedAtClick = true;
    bool fadingAtClick = false;
    // Connected directly, so it sees the card as it is at the moment of the signal. A listener may
    // rely on two things there: the card no longer counts as pressed, and the fade to the resting
    // colour is already running. The target is 170 and not the hover 64, because this card was
    // sent no enter event.
    connect(&card, &CardWidget::clicked, &card, [&] {
        pressedAtClick = card.isPressed;
        fadingAtClick = card.backgroundColorAni->state() == QAbstractAnimation::Running
            && card.backgroundColorAni->endValue().value<QColor>() == QColor(255, 255, 255, 170);
    });
    QSignalSpy clicked(&card, &CardWidget::clicked);

    const auto b = Qt::MouseButton(button);
    QTest::mousePress(&card, b, {}, QPoint(50, 30));
    QVERIFY(card.isPressed);
    QCOMPARE(clicked.size(), 0);
    // The card measures 100 by 60, so (300, 300) lies well outside it, and the release must still
    // count as a click.
    QTest::mouseRelease(&card, b, {}, outside ? QPoint(300, 300) : QPoint(50, 30));
    QCOMPARE(clicked.size(), 1);
    QVERIFY(!pressedAtClick);
    QVERIFY(fadingAtClick);
}

void tst_CardWidget::subclassReleaseSeesClickFirst()
{
    TaskCard card;
    card.resize(100, 60);
    connect(&card, &CardWidget::clicked, &card, [&] { card.steps << QStringLiteral("clicked"); });
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(card.steps, QStringList({"clicked", "select"}));
}

void tst_CardWidget::disabledCardIsSilent()
{
    QWidget window;
    auto *card = new CardWidget(&window);
    card->setGeometry(10, 10, 100, 60);
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Hovered first so that the check after disabling means something: an idle card has alpha 170
    // already, while this one has to go from 64 to 170.
    sendEnter(card);
    QTRY_COMPARE(card->backgroundColor(), QColor(255, 255, 255, 64));

    QSignalSpy clicked(card, &CardWidget::clicked);
    card->setEnabled(false);
    // At once, without a fade.
    QCOMPARE(card->backgroundColor(), QColor(255, 255, 255, 170));
    // QWidget discards mouse events while disabled, so neither the press nor the release reaches
    // the card's handlers.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(clicked.size(), 0);
    QVERIFY(!card->isPressed);
}

void tst_CardWidget::borderRadiusProperty()
{
    probe::Host host(kGrey);
    auto *card = new CardWidget(&host);
    host.resize(100, 60);
    card->setGeometry(0, 0, 100, 60);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // setProperty returns true only for a declared property that accepts the value. For an unknown
    // name it would add a dynamic property and return false.
    QVERIFY(card->setProperty("borderRadius", 20));
    QCOMPARE(card->getBorderRadius(), 20);
    // A radius past half the height is kept as given.
    card->setBorderRadius(40);
    // The card is 60 high, so half its height is 30 and a radius of 40 lies beyond it; the getter
    // must not report a clamped value.
    QCOMPARE(card->getBorderRadius(), 40);
}

void tst_CardWidget::cardBackgroundFades_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("press");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("hover light") << false << false << QColor(255, 255, 255, 64);
    QTest::newRow("hover dark") << true << false << QColor(255, 255, 255, 21);
    // Hover and press share alpha 64 in the light theme, so this row alone would not notice a
    // press taken for a hover. The dark rows do, with 21 against 8.
    QTest::newRow("pressed light") << false << true << QColor(255, 255, 255, 64);
    QTest::newRow("pressed dark") << true << true << QColor(255, 255, 255, 8);
}

void tst_CardWidget::cardBackgroundFades()
{
    QFETCH(bool, dark);
    QFETCH(bool, press);
    QFETCH(QColor, expected);
    probe::ThemeScope theme(dark);
    CardWidget card;
    card.resize(100, 60);
    // Press rows are entered too, as with a real pointer, so they also show that the pressed
    // colour wins over the hover colour.
    sendEnter(&card);
    if (press)
        QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(card.backgroundColorAni->duration(), 120);
    // The target can be read as soon as the event has been handled; the card's own colour only
    // arrives there as the animation runs, hence the wait on the next line.
    QCOMPARE(card.backgroundColorAni->endValue().value<QColor>(), expected);
    QTRY_COMPARE(card.backgroundColor(), expected);
}

void tst_CardWidget::cardOutline_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QColor>("top");
    QTest::addColumn<QColor>("bottom");
    QTest::newRow("light idle") << false << "idle" << QColor(0, 0, 0, 15) << QColor(0, 0, 0, 15);
    // The one row whose top and bottom differ. Tests that sample only the top edge would miss the
    // darker bottom line.
    QTest::newRow("light hovered") << false << "hover" << QColor(0, 0, 0, 15) << QColor(0, 0, 0, 27);
    QTest::newRow("light pressed") << false << "press" << QColor(0, 0, 0, 15) << QColor(0, 0, 0, 15);
    QTest::newRow("dark idle") << true << "idle" << QColor(0, 0, 0, 20) << QColor(0, 0, 0, 20);
    QTest::newRow("dark hovered") << true << "hover" << QColor(255, 255, 255, 13) << QColor(255, 255, 255, 13);
    QTest::newRow("dark pressed") << true << "press" << QColor(255, 255, 255, 18) << QColor(255, 255, 255, 18);
    // Pressed and then dragged off the card: still the pressed outline.
    QTest::newRow("dark pressed outside") << true << "press-left" << QColor(255, 255, 255, 18)
                                          << QColor(255, 255, 255, 18);
}

void tst_CardWidget::cardOutline()
{
    QFETCH(bool, dark);
    QFETCH(QString, state);
    QFETCH(QColor, top);
    QFETCH(QColor, bottom);
    probe::ThemeScope theme(dark);
    probe::Host host(kGrey);
    auto *card = new CardWidget(&host);
    host.resize(120, 60);
    card->setGeometry(0, 0, 120, 60);
    if (state != "idle")
        sendEnter(card);
    // Matches both "press" and "press-left"; the second then also gets a leave while the button is
    // still held down.
    if (state.startsWith("press"))
        QTest::mousePress(card, Qt::LeftButton, {}, QPoint(10, 10));
    if (state == "press-left")
        sendLeave(card);
    // Lets the fade end before the grab. Otherwise the colour could move on between the image and
    // the backgroundColor read for the centre pixel.
    QTRY_COMPARE(card->backgroundColorAni->state(), QAbstractAnimation::Stopped);

    const QImage image = host.grab().toImage();
    // Row 0 holds the outer half of each stroke only; the background covers the inner half.
    const QColor topPixel = image.pixelColor(60, 0);
    // Row 59 is the last of 60 and mirrors row 0. Column 60 is halfway along the edge, away from
    // the corner arcs.
    const QColor bottomPixel = image.pixelColor(60, 59);
    QVERIFY2(probe::near(topPixel, probe::over(halfAlpha(top), kGrey), 1), qPrintable(topPixel.name()));
    QVERIFY2(probe::near(bottomPixel, probe::over(halfAlpha(bottom), kGrey), 1), qPrintable(bottomPixel.name()));
    const QColor centre = image.pixelColor(60, 30);
    QVERIFY2(probe::near(centre, probe::over(card->backgroundColor(), kGrey), 1), qPrintable(centre.name()));
}

void tst_CardWidget::cardFollowsTheme()
{
    CardWidget card;
    sendEnter(&card);
    QTRY_COMPARE(card.backgroundColor(), QColor(255, 255, 255, 64));
    setTheme(Theme::DARK);
    // The change must start a fade at once and keep the hover: the colour goes from 64 to the dark
    // hover 21 without a second enter event. Only the leave below brings it to the dark resting
    // 13.
    QCOMPARE(card.backgroundColorAni->state(), QAbstractAnimation::Running);
    QTRY_COMPARE(card.backgroundColor(), QColor(255, 255, 255, 21));
    sendLeave(&card);
    QTRY_COMPARE(card.backgroundColor(), QColor(255, 255, 255, 13));
    setTheme(Theme::LIGHT);
    QTRY_COMPARE(card.backgroundColor(), QColor(255, 255, 255, 170));
}

void tst_CardWidget::zeroRadiusFillsCorners_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("card") << "card";
    QTest::newRow("simple") << "simple";
}

void tst_CardWidget::zeroRadiusFillsCorners()
{
    QFETCH(QString, kind);
    probe::Host host(kGrey);
    auto card = makeCard(kind);
    card->setParent(&host);
    host.resize(100, 60);
    card->setGeometry(0, 0, 100, 60);

    const QColor fill = probe::over(card->backgroundColor(), kGrey);
    QColor corner = host.grab().toImage().pixelColor(2, 2);
    // With the default radius the corner arc keeps this pixel from being plain fill. Without this
    // first reading, the match after setting the radius to 0 would prove nothing.
    QVERIFY2(!probe::near(corner, fill, 1), qPrintable(corner.name()));
    card->setBorderRadius(0);
    // A grab is a snapshot, so the host has to be grabbed again to see the new radius.
    corner = host.grab().toImage().pixelColor(2, 2);
    QVERIFY2(probe::near(corner, fill, 1), qPrintable(corner.name()));
    // The inset of one pixel stays: the outer row holds only the stroke.
    const QColor edge = host.grab().toImage().pixelColor(50, 0);
    QVERIFY(!probe::near(edge, fill, 1));
}

void tst_CardWidget::simpleCardIgnoresMouse_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("outline");
    QTest::newRow("simple light") << "simple" << false << QColor(0, 0, 0, 12);
    QTest::newRow("simple dark") << "simple" << true << QColor(0, 0, 0, 48);
    // An invalid colour marks a card without an outline and makes the test skip the edge pixel.
    QTest::newRow("empty panel light") << "empty" << false << QColor();
    QTest::newRow("empty panel dark") << "empty" << true << QColor();
}

void tst_CardWidget::simpleCardIgnoresMouse()
{
    QFETCH(QString, kind);
    QFETCH(bool, dark);
    QFETCH(QColor, outline);
    probe::ThemeScope theme(dark);
    probe::Host host(kGrey);
    auto card = makeCard(kind);
    card->setParent(&host);
    host.resize(120, 60);
    card->setGeometry(0, 0, 120, 60);
    // Read before any event, so the loop compares each step with the untouched card.
    const QColor normal = card->backgroundColor();

    // The steps build on one another: no leave is sent between them, so the press lands on a card
    // that is already hovered, and a reaction to either event would show.
    for (const QString step : {"idle", "hover", "press"}) {
        if (step == QLatin1String("hover"))
            sendEnter(card.get());
        if (step == QLatin1String("press"))
            QTest::mousePress(card.get(), Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(card->backgroundColorAni->state(), QAbstractAnimation::Stopped);
        QCOMPARE(card->backgroundColor(), normal);
        const QImage image = host.grab().toImage();
        const QColor centre = image.pixelColor(60, 30);
        QVERIFY2(probe::near(centre, probe::over(normal, kGrey), 1), qPrintable(step + centre.name()));
        if (outline.isValid()) {
            const QColor top = image.pixelColor(60, 0);
            QVERIFY2(probe::near(top, probe::over(halfAlpha(outline), kGrey), 1), qPrintable(step + top.name()));
        }
    }
}

void tst_CardWidget::elevatedLiftAndShadow_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("hover");
    QTest::newRow("light") << false << QColor(255, 255, 255, 255);
    QTest::newRow("dark") << true << QColor(255, 255, 255, 16);
}

void tst_CardWidget::elevatedLiftAndShadow()
{
    QFETCH(bool, dark);
    QFETCH(QColor, hover);
    probe::ThemeScope theme(dark);
    QWidget parent;
    parent.resize(300, 200);
    auto *card = new ElevatedCardWidget(&parent);
    card->setGeometry(20, 30, 100, 60);
    QCOMPARE(card->elevatedAni->duration(), 100);

    sendEnter(card);
    // The effect must be there as soon as the enter event is handled. Offset and blur are fixed
    // from the start, whereas the colour fades in and has to be awaited.
    auto *effect = qobject_cast<QGraphicsDropShadowEffect *>(card->graphicsEffect());
    QVERIFY(effect);
    QCOMPARE(effect->offset(), QPointF(0, 5));
    QCOMPARE(effect->blurRadius(), 38.0);
    // The lift is 3 pixels: a resting y of 30 becomes 27, and x stays as it was.
    QTRY_COMPARE(card->pos(), QPoint(20, 27));
    QTRY_COMPARE(effect->color(), QColor(0, 0, 0, 20));
    QTRY_COMPARE(card->backgroundColor(), hover);

    sendLeave(card);
    QTRY_COMPARE(card->pos(), QPoint(20, 30));
    // Asked from the card again and not through the effect pointer: a widget owns its graphics
    // effect and deletes it on dropping it, so the pointer must not be used after the leave.
    QTRY_COMPARE(card->graphicsEffect(), nullptr);
    QTRY_COMPARE(card->backgroundColor(), dark ? QColor(255, 255, 255, 13) : QColor(255, 255, 255, 170));
}

void tst_CardWidget::elevatedPressSinksAndReleaseClicks()
{
    QWidget parent;
    parent.resize(300, 200);
    auto *card = new ElevatedCardWidget(&parent);
    card->setGeometry(20, 30, 100, 60);
    QSignalSpy clicked(card, &CardWidget::clicked);

    sendEnter(card);
    QTRY_COMPARE(card->pos(), QPoint(20, 27));
    // The shadow has an animation of its own, so reaching the raised position does not mean it is
    // done. Waiting for both gives the press a settled card to start from.
    QTRY_COMPARE(card->shadowAni->state(), QAbstractAnimation::Stopped);

    QTest::mousePress(card, Qt::LeftButton, {}, QPoint(10, 10));
    QTRY_COMPARE(card->pos(), QPoint(20, 30));
    QTRY_COMPARE(card->backgroundColor(), QColor(255, 255, 255, 118));
    QTRY_COMPARE(card->graphicsEffect(), nullptr);

    QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(clicked.size(), 1);
    // The card got no leave event, so it returns to the opaque hover colour and not to the resting
    // alpha 170.
    QTRY_COMPARE(card->backgroundColor(), QColor(255, 255, 255, 255));
    // The release does not raise the card again.
    QCOMPARE(card->elevatedAni->state(), QAbstractAnimation::Stopped);
    QCOMPARE(card->pos(), QPoint(20, 30));
}

void tst_CardWidget::elevatedReenterWhileSinking()
{
    QWidget parent;
    parent.resize(300, 200);
    auto *card = new ElevatedCardWidget(&parent);
    card->setGeometry(20, 30, 100, 60);

    // Leave and enter again while the lift is still running: the resting place stays.
    sendEnter(card);
    sendLeave(card);
    sendEnter(card);
    // Nothing above has let the event loop run, so the first lift had no time to finish and the
    // second enter really does meet a card in motion.
    QCOMPARE(card->elevatedAni->state(), QAbstractAnimation::Running);
    QTRY_COMPARE(card->elevatedAni->state(), QAbstractAnimation::Stopped);
    // Asks only that the card is above its resting place. The exact return to 30 below is the
    // stricter check: a card that took a mid-lift position as its new resting place would miss it.
    QVERIFY(card->pos().y() < 30);
    sendLeave(card);
    QTRY_COMPARE(card->elevatedAni->state(), QAbstractAnimation::Stopped);
    QCOMPARE(card->pos(), QPoint(20, 30));

    // A layout moved the idle card: the next lift starts from the new place.
    card->move(50, 60);
    sendEnter(card);
    // Again 3 pixels up, now from 60. A resting place remembered from the earlier lifts would send
    // the card back towards y 27.
    QTRY_COMPARE(card->pos(), QPoint(50, 57));
    sendLeave(card);
    QTRY_COMPARE(card->pos(), QPoint(50, 60));
}

QTEST_MAIN(tst_CardWidget)
#include "tst_card_widget.moc"
