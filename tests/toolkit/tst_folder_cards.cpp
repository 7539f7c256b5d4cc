/*
 * Checks the folder cards: how a name is taken from a path, which mouse actions count as a click,
 * and what is painted in each theme, hover and press state. Cards lie on a green window, and
 * painting is judged from a grab of that window, so places the card leaves open show up green. The
 * theme is global to the process, so init sets it to light before each row.
 */
#include "dialog_fixture.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/dialog_box/folder_list_dialog.h"

#include <QEnterEvent>
#include <QtTest>

using namespace lumetta;
using namespace dialogtest;

namespace {

// Sends the event straight to the widget, so hover is set without a real pointer and even on a
// card that is not shown.
void enter(QWidget *w)
{
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(w, &e);
}

// Image coordinates start at the card's top left corner, so (0, 0) is the ground's (10, 10) for
// the cards here.
QImage cardImage(QWidget &ground, QWidget *card)
{
    return ground.grab(card->geometry()).toImage();
}

int grey(const QColor &c)
{
    // Gives the common channel value, or -1 for a colour that is not grey: (204, 204, 204) gives
    // 204 and the ground's (0, 128, 0) gives -1.
    return c.red() == c.green() && c.green() == c.blue() ? c.red() : -1;
}

// The bounding box of the pixels darker than `below` inside `area`.
QRect darkBox(const QImage &image, const QRect &area, int below)
{
    // Starts null and stays so when no pixel is dark enough, which isValid() then reports. The
    // area must lie inside the image.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < below)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class tst_FolderCards : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void folderName_data();
    void folderName();
    void clicks_data();
    void clicks();
    void doubleClickEmitsTwice();
    void background_data();
    void background();
    void addGlyphShrinksWhilePressed();
    void glyphKeepsConstructionTheme();
    void topLevelCard();
};

void tst_FolderCards::init()
{
    QVERIFY(setTheme(Theme::LIGHT));
}

void tst_FolderCards::folderName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");

    QTest::newRow("absolute") << "/home/user/Music" << "Music";
    QTest::newRow("no slash") << "Music" << "Music";
    // The name is what follows the last slash, so a path that ends in one gives an empty name.
    QTest::newRow("root") << "/" << "";
    QTest::newRow("trailing slash") << "/home/user/Music/" << "";
    QTest::newRow("backslashes are not separators") << "C:\\Users\\Music" << "C:\\Users\\Music";
}

void tst_FolderCards::folderName()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    FolderCard card(path);
    QCOMPARE(card.folderPath, path);
    QCOMPARE(card.folderName, name);
}

void tst_FolderCards::clicks_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("releaseOutside");
    QTest::addColumn<int>("clicks");

    QTest::newRow("left") << Qt::LeftButton << false << 1;
    QTest::newRow("left, released off the card") << Qt::LeftButton << true << 1;
    QTest::newRow("right") << Qt::RightButton << false << 0;
    QTest::newRow("middle") << Qt::MiddleButton << false << 0;
}

void tst_FolderCards::clicks()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, releaseOutside);
    QFETCH(int, clicks);

    PlainWindow ground(QColor(0, 128, 0), QSize(400, 200));
    auto *card = new FolderCard("/home/user/Music", &ground);
    card->move(10, 10);
    ground.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ground));
    QSignalSpy clicked(card, &ClickableWindow::clicked);
    // Events go to the window so that Qt picks the receiver. The card spans x 10 to 301 and y 10
    // to 81, so (50, 40) hits it and (380, 190) does not; the pressed widget still gets that
    // release.
    QWindow *window = ground.windowHandle();
    const QPoint inside(50, 40);
    QTest::mousePress(window, button, {}, inside);
    QTest::mouseRelease(window, button, {}, releaseOutside ? QPoint(380, 190) : inside);
    QCOMPARE(clicked.count(), clicks);
}

void tst_FolderCards::doubleClickEmitsTwice()
{
    PlainWindow ground(QColor(0, 128, 0), QSize(400, 200));
    auto *card = new AddFolderCard(&ground);
    card->move(10, 10);
    ground.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ground));
    QSignalSpy clicked(card, &ClickableWindow::clicked);
    QTest::mouseDClick(ground.windowHandle(), Qt::LeftButton, {}, QPoint(50, 40));
    QCOMPARE(clicked.count(), 2);
}

void tst_FolderCards::background_data()
{
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("pressed");
    // Greys at the left edge, 3 px in and 6 px in, at mid height; -1: the green ground.
    QTest::addColumn<int>("edge");
    QTest::addColumn<int>("strip");
    QTest::addColumn<int>("inner");

    QTest::newRow("light normal") << Theme::LIGHT << false << false << 204 << 204 << 204;
    QTest::newRow("light hovered") << Theme::LIGHT << true << false << 204 << 230 << 230;
    // A press while hovered pulls the fill inwards and bares the ground 3 px in, while the edge
    // keeps its colour; without hover a press changes none of the three greys.
    QTest::newRow("light hovered and pressed") << Theme::LIGHT << true << true << 204 << -1 << 230;
    QTest::newRow("light pressed, pointer away") << Theme::LIGHT << false << true << 204 << 204 << 204;
    QTest::newRow("dark normal") << Theme::DARK << false << false << 51 << 51 << 51;
    QTest::newRow("dark hovered") << Theme::DARK << true << false << 51 << 24 << 24;
    QTest::newRow("dark hovered and pressed") << Theme::DARK << true << true << 51 << -1 << 102;
}

void tst_FolderCards::background()
{
    QFETCH(Theme, theme);
    QFETCH(bool, hovered);
    QFETCH(bool, pressed);
    QFETCH(int, edge);
    QFETCH(int, strip);
    QFETCH(int, inner);

    QVERIFY(setTheme(theme));
    PlainWindow ground(QColor(0, 128, 0), QSize(400, 200));
    auto *card = new AddFolderCard(&ground);
    card->move(10, 10);
    if (hovered)
        enter(card);
    if (pressed)
        QTest::mousePress(card, Qt::LeftButton, {}, QPoint(5, 5));
    const QImage image = cardImage(ground, card);
    const int y = image.height() / 2;
    QCOMPARE(grey(image.pixelColor(0, y)), edge);
    const QColor stripColour = image.pixelColor(3, y);
    // For -1 the pixel must be exactly the ground's green; otherwise its grey is compared. Casting
    // gives both branches one type.
    QCOMPARE(strip == -1 ? stripColour.rgb() : QRgb(grey(stripColour)),
             strip == -1 ? QColor(0, 128, 0).rgb() : QRgb(strip));
    QCOMPARE(grey(image.pixelColor(6, y)), inner);
}

void tst_FolderCards::addGlyphShrinksWhilePressed()
{
    PlainWindow ground(QColor(0, 128, 0), QSize(400, 200));
    auto *card = new AddFolderCard(&ground);
    card->move(10, 10);
    // This area must stay inside the card's own fill: the ground's green has a grey value of 64
    // and would count as dark.
    const QRect centre(120, 16, 52, 40);
    const QRect normal = darkBox(cardImage(ground, card), centre, 120);
    // The glyph is centred in the 292 by 72 card: (292 - 22) / 2 = 135 and (72 - 22) / 2 = 25.
    // Pressed, it is 18 wide, so it starts at 137 and 27.
    QCOMPARE(normal, QRect(135, 25, 22, 22));
    QTest::mousePress(card, Qt::LeftButton, {}, QPoint(5, 5));
    const QRect pressed = darkBox(cardImage(ground, card), centre, 120);
    QCOMPARE(pressed, QRect(137, 27, 18, 18));
}

void tst_FolderCards::glyphKeepsConstructionTheme()
{
    PlainWindow ground(QColor(0, 128, 0), QSize(400, 200));
    auto *card = new FolderCard("/home/user/Music", &ground);
    card->move(10, 10);
    QVERIFY(setTheme(Theme::DARK));
    const QImage image = cardImage(ground, card);
    // The background and the text follow the theme at the paint ...
    QCOMPARE(grey(image.pixelColor(0, 36)), 51);
    int brightest = 0;
    for (int y = 14; y < 32; ++y)
        for (int x = 8; x < 100; ++x)
            brightest = qMax(brightest, qGray(image.pixel(x, y)));
    QVERIFY(brightest > 200);
    // ... while the close glyph keeps the black of the theme it was built in.
    const QRect glyph = darkBox(image, QRect(260, 14, 28, 24), 40);
    // The limit of 40 lies below the background's 51, so only the glyph counts as dark.
    QVERIFY(glyph.isValid());
    QVERIFY(QRect(268, 20, 12, 12).contains(glyph));
}

void tst_FolderCards::topLevelCard()
{
    AddFolderCard card;
    QVERIFY(card.isWindow());
    QCOMPARE(card.windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
    QVERIFY(card.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(card.size(), QSize(292, 72));
    // Equal minimum and maximum sizes mean the card cannot be resized.
    QCOMPARE(card.minimumSize(), card.maximumSize());
}

QTEST_MAIN(tst_FolderCards)
#include "tst_folder_cards.moc"
