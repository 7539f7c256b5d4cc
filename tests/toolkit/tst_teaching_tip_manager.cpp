/*
 * Checks the geometry behind teaching tips for the thirteen tail positions: which manager class is
 * made, the room left for the tail, the side of the image, the painted outline and the place of
 * the window. Data rows hold the worked-out results, and the slots build a bubble or a tip of
 * fixed sizes to compare with them. _pos gives the raw place beside the target, while position
 * also clamps it to the screen under the pointer. The clamp numbers hold only on the two screens
 * that main sets up before the application exists and initTestCase confirms.
 */
#include "paint_recorder.h"
#include "teaching_tip_fixture.h"

#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/teaching_tip.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QPolygonF>
#include <QScreen>
#include <QtTest>

#include <stdexcept>

using lumetta::ImagePosition;
using lumetta::TeachingTipManager;
using tipfix::Tail;

namespace {

// Body and tail as the managers hand them to the painter.
QPainterPath bubblePath(const QRectF &body, const QPolygonF &tail)
{
    // QPainterPath compares element by element, so the expected path has to be built in the same
    // way as the painted one: body first, then tail, then simplified() to merge the two into one
    // outline.
    QPainterPath path;
    path.addRoundedRect(body, 8, 8);
    path.addPolygon(tail);
    return path.simplified();
}

} // namespace

// Where each tail position puts the room for the tail, the image, the outline
// and the tip window. The run has two screens: (0, 25, 1440, 875) and
// (1440, 0, 800, 600).
class tst_TeachingTipManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // A clamp case moves the pointer to the side screen; setting it back before each data row
    // keeps that from the next one.
    void init() { QCursor::setPos(100, 100); }

    void make_data();
    void make();
    void makeInvalid_data();
    void makeInvalid();
    void layoutAndImage_data();
    void layoutAndImage();
    void draw_data();
    void draw();
    void placement_data();
    void placement();
    void clamp_data();
    void clamp();
};

void tst_TeachingTipManager::initTestCase()
{
    const auto screens = QGuiApplication::screens();
    // When initTestCase fails, QTest runs no test functions, so a wrong screen set-up is reported
    // here and not as a series of odd positions later.
    QCOMPARE(screens.size(), 2);
    QCOMPARE(screens.at(0)->availableGeometry(), QRect(0, 25, 1440, 875));
    QCOMPARE(screens.at(1)->availableGeometry(), QRect(1440, 0, 800, 600));
}

void tst_TeachingTipManager::make_data()
{
    QTest::addColumn<Tail>("tail");
    QTest::addColumn<QString>("className");
    // Indexed by the enum's integer value, so the order must follow the enum. The empty last entry
    // gives plain lumetta::TeachingTipManager.
    const char *const classes[] = {"TopTail",      "BottomTail",      "LeftTail",    "RightTail",
                                   "TopLeftTail",  "TopRightTail",    "BottomLeftTail", "BottomRightTail",
                                   "LeftTopTail",  "LeftBottomTail",  "RightTopTail",   "RightBottomTail", ""};
    for (Tail tail : tipfix::allTails())
        QTest::newRow(tipfix::tailName(tail))
            << tail << QStringLiteral("lumetta::%1TeachingTipManager").arg(classes[int(tail)]);
}

void tst_TeachingTipManager::make()
{
    QFETCH(Tail, tail);
    QFETCH(QString, className);

    const auto first = TeachingTipManager::make(tail);
    const auto second = TeachingTipManager::make(tail);
    QCOMPARE(QString::fromLatin1(first->metaObject()->className()), className);
    QCOMPARE(QString::fromLatin1(second->metaObject()->className()), className);
    // Each call makes a new manager without a QObject parent. The smart pointer is its one owner;
    // a parent would delete it a second time.
    QVERIFY(first.get() != second.get());
    QVERIFY(!first->parent());
}

void tst_TeachingTipManager::makeInvalid_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("13") << 13 << "`13` is an invalid teaching tip position.";
    QTest::newRow("-1") << -1 << "`-1` is an invalid teaching tip position.";
}

void tst_TeachingTipManager::makeInvalid()
{
    QFETCH(int, value);
    QFETCH(QString, message);

    try {
        TeachingTipManager::make(static_cast<Tail>(value));
        QFAIL("no exception");
    } catch (const std::invalid_argument &e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }
    // The same reaches anyone building with it; nothing is left shown.
    auto *view = new tipfix::SizedView;
    // The bubble has to throw before it becomes the view's parent. Unwinding destroys its QWidget
    // base together with its children, and the delete at the end would then hit a view already
    // gone.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TeachTipBubble(view, static_cast<Tail>(value)));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             TeachingTip::create(nullptr, "Title", "Content", {}, {}, true, 1000, static_cast<Tail>(value)));
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<TeachingTip *>(w));
    delete view;
}

void tst_TeachingTipManager::layoutAndImage_data()
{
    QTest::addColumn<Tail>("tail");
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<ImagePosition>("image");

    const QMargins top(0, 8, 0, 0), bottom(0, 0, 0, 8), left(8, 0, 0, 0), right(0, 0, 8, 0);
    QTest::newRow("TOP") << Tail::TOP << top << ImagePosition::BOTTOM;
    QTest::newRow("TOP_LEFT") << Tail::TOP_LEFT << top << ImagePosition::BOTTOM;
    QTest::newRow("TOP_RIGHT") << Tail::TOP_RIGHT << top << ImagePosition::BOTTOM;
    QTest::newRow("BOTTOM") << Tail::BOTTOM << bottom << ImagePosition::TOP;
    QTest::newRow("BOTTOM_LEFT") << Tail::BOTTOM_LEFT << bottom << ImagePosition::TOP;
    QTest::newRow("BOTTOM_RIGHT") << Tail::BOTTOM_RIGHT << bottom << ImagePosition::TOP;
    // A centred side tail puts the image on the opposite side, while LEFT_TOP and LEFT_BOTTOM put
    // it at the opposite end, below or above.
    QTest::newRow("LEFT") << Tail::LEFT << left << ImagePosition::RIGHT;
    QTest::newRow("LEFT_TOP") << Tail::LEFT_TOP << left << ImagePosition::BOTTOM;
    QTest::newRow("LEFT_BOTTOM") << Tail::LEFT_BOTTOM << left << ImagePosition::TOP;
    QTest::newRow("RIGHT") << Tail::RIGHT << right << ImagePosition::LEFT;
    QTest::newRow("RIGHT_TOP") << Tail::RIGHT_TOP << right << ImagePosition::BOTTOM;
    QTest::newRow("RIGHT_BOTTOM") << Tail::RIGHT_BOTTOM << right << ImagePosition::TOP;
    QTest::newRow("NONE") << Tail::NONE << QMargins() << ImagePosition::TOP;
}

void tst_TeachingTipManager::layoutAndImage()
{
    QFETCH(Tail, tail);
    QFETCH(QMargins, margins);
    QFETCH(ImagePosition, image);

    auto *view = new tipfix::SizedView;
    TeachTipBubble bubble(view, tail);
    QCOMPARE(bubble.hBoxLayout->contentsMargins(), margins);
    QCOMPARE(bubble.hBoxLayout->indexOf(view), 0);
    QCOMPARE(view->parentWidget(), &bubble);
    QCOMPARE(bubble.manager->imagePosition(), image);
}

void tst_TeachingTipManager::draw_data()
{
    QTest::addColumn<Tail>("tail");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QMargins>("margins"); // set after construction; none keeps doLayout's
    QTest::addColumn<QRectF>("body");
    QTest::addColumn<QPolygonF>("tail_");

    const QSize s(200, 100);
    // A left margin of -1 marks a row that keeps the margins the bubble was built with; draw tests
    // for left() >= 0.
    const QMargins keep(-1, -1, -1, -1);
    auto row = [&](const char *name, Tail tail, QSize size, QMargins m, QRectF body, QPolygonF points) {
        QTest::newRow(name) << tail << size << m << body << points;
    };
    // For 200 by 100 the body starts at the margin, y = 8, and stops 1 pixel short of the other
    // edges: 100 - 8 - 1 = 91 high and 200 - 2 = 198 wide. The tail is 14 wide and 7 deep, with
    // its tip at (200 / 2, 1).
    row("TOP", Tail::TOP, s, keep, {1, 8, 198, 91}, {{93, 8}, {100, 1}, {107, 8}});
    row("TOP_LEFT", Tail::TOP_LEFT, s, keep, {1, 8, 198, 91}, {{20, 8}, {27, 1}, {34, 8}});
    row("TOP_RIGHT", Tail::TOP_RIGHT, s, keep, {1, 8, 198, 91}, {{180, 8}, {173, 1}, {166, 8}});
    row("BOTTOM", Tail::BOTTOM, s, keep, {1, 1, 198, 91}, {{93, 92}, {100, 99}, {107, 92}});
    row("BOTTOM_LEFT", Tail::BOTTOM_LEFT, s, keep, {1, 1, 198, 91}, {{20, 92}, {27, 99}, {34, 92}});
    row("BOTTOM_RIGHT", Tail::BOTTOM_RIGHT, s, keep, {1, 1, 198, 91}, {{180, 92}, {173, 99}, {166, 92}});
    // The side positions are not mirror images. LEFT ends its body at 8 + 190 = 198, RIGHT at 1 +
    // 191 = 192, and LEFT_BOTTOM starts both body and tail at x = 9 where LEFT has 8.
    row("LEFT", Tail::LEFT, s, keep, {8, 1, 190, 98}, {{8, 43}, {1, 50}, {8, 57}});
    row("LEFT_TOP", Tail::LEFT_TOP, s, keep, {8, 1, 190, 98}, {{8, 10}, {1, 17}, {8, 24}});
    row("LEFT_BOTTOM", Tail::LEFT_BOTTOM, s, keep, {9, 1, 190, 98}, {{9, 90}, {1, 83}, {9, 76}});
    row("RIGHT", Tail::RIGHT, s, keep, {1, 1, 191, 98}, {{192, 43}, {199, 50}, {192, 57}});
    row("RIGHT_TOP", Tail::RIGHT_TOP, s, keep, {1, 1, 191, 98}, {{192, 10}, {199, 17}, {192, 24}});
    row("RIGHT_BOTTOM", Tail::RIGHT_BOTTOM, s, keep, {1, 1, 191, 98}, {{192, 90}, {199, 83}, {192, 76}});
    row("NONE", Tail::NONE, s, keep, {1, 1, 198, 98}, {});
    // Odd sizes: the centred tails sit on exact halves, the corner ones do not move.
    row("TOP 201 wide", Tail::TOP, {201, 100}, keep, {1, 8, 199, 91}, {{93.5, 8}, {100.5, 1}, {107.5, 8}});
    row("BOTTOM 201 wide", Tail::BOTTOM, {201, 100}, keep, {1, 1, 199, 91}, {{93.5, 92}, {100.5, 99}, {107.5, 92}});
    row("TOP_LEFT 201 wide", Tail::TOP_LEFT, {201, 100}, keep, {1, 8, 199, 91}, {{20, 8}, {27, 1}, {34, 8}});
    // Measured from the right edge: 201 - 20 = 181, against 180 at a width of 200.
    row("TOP_RIGHT 201 wide", Tail::TOP_RIGHT, {201, 100}, keep, {1, 8, 199, 91}, {{181, 8}, {174, 1}, {167, 8}});
    row("LEFT 101 high", Tail::LEFT, {200, 101}, keep, {8, 1, 190, 99}, {{8, 43.5}, {1, 50.5}, {8, 57.5}});
    row("RIGHT_TOP 101 high", Tail::RIGHT_TOP, {200, 101}, keep, {1, 1, 191, 99}, {{192, 10}, {199, 17}, {192, 24}});
    // A narrow body keeps its corner tail, which then reaches past the body.
    row("TOP_LEFT 30 wide", Tail::TOP_LEFT, {30, 100}, keep, {1, 8, 28, 91}, {{20, 8}, {27, 1}, {34, 8}});
    // The top and bottom tails read the margin at each paint; the side tails do not.
    row("TOP margin 12", Tail::TOP, s, {0, 12, 0, 0}, {1, 12, 198, 87}, {{93, 12}, {100, 1}, {107, 12}});
    // The body's edge moves up to 100 - 12 = 88 while the tip stays at 99, so a larger margin
    // makes a longer tail.
    row("BOTTOM margin 12", Tail::BOTTOM, s, {0, 0, 0, 12}, {1, 1, 198, 87}, {{93, 88}, {100, 99}, {107, 88}});
    row("LEFT margin 20", Tail::LEFT, s, {20, 0, 0, 0}, {8, 1, 190, 98}, {{8, 43}, {1, 50}, {8, 57}});
}

void tst_TeachingTipManager::draw()
{
    QFETCH(Tail, tail);
    QFETCH(QSize, size);
    QFETCH(QMargins, margins);
    QFETCH(QRectF, body);
    QFETCH(QPolygonF, tail_);

    // A view of 0 by 0 keeps the layout from asking for a larger minimum, so even the row 30
    // pixels wide gets its exact size, which the check after resize confirms.
    TeachTipBubble bubble(new tipfix::SizedView(QSize(0, 0)), tail);
    if (margins.left() >= 0)
        bubble.hBoxLayout->setContentsMargins(margins);
    bubble.resize(size);
    QCOMPARE(bubble.size(), size);

    const QList<paintrec::Shape> shapes = paintrec::record(&bubble);
    QCOMPARE(shapes.size(), 1);
    const QPainterPath expected = tail_.isEmpty() ? paintrec::roundedRect(body, 8) : bubblePath(body, tail_);
    QCOMPARE(shapes.first().path, expected);
    QVERIFY(shapes.first().antialiased);
}

void tst_TeachingTipManager::placement_data()
{
    QTest::addColumn<Tail>("tail");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QSize>("hint");
    QTest::addColumn<int>("viewHeight");
    QTest::addColumn<QPoint>("pos");

    // Target at (300, 200); the tip window's margins are 15, 8, 15, 20.
    const QSize t(80, 30), h(250, 100);
    // Centred: x = 300 + 80 / 2 - 250 / 2 = 215. The top margin of 8 is taken back so that the
    // bubble, not the window, touches the target's lower edge: y = 200 + 30 - 8 = 222.
    QTest::newRow("TOP") << Tail::TOP << t << h << 72 << QPoint(215, 222);
    QTest::newRow("BOTTOM") << Tail::BOTTOM << t << h << 72 << QPoint(215, 120);
    // Corner tails line the bubble up with an edge of the target: x = 300 - 15 = 285, and for
    // TOP_RIGHT x = 300 + 80 - 250 + 15 = 145.
    QTest::newRow("TOP_LEFT") << Tail::TOP_LEFT << t << h << 72 << QPoint(285, 222);
    QTest::newRow("TOP_RIGHT") << Tail::TOP_RIGHT << t << h << 72 << QPoint(145, 222);
    QTest::newRow("BOTTOM_LEFT") << Tail::BOTTOM_LEFT << t << h << 72 << QPoint(285, 120);
    QTest::newRow("BOTTOM_RIGHT") << Tail::BOTTOM_RIGHT << t << h << 72 << QPoint(145, 120);
    // x = 300 + 80 - 15 = 365. Vertically the view is centred, not the window: y = 200 + 30 / 2 -
    // 72 / 2 - 8 = 171.
    QTest::newRow("LEFT") << Tail::LEFT << t << h << 72 << QPoint(365, 171);
    QTest::newRow("RIGHT") << Tail::RIGHT << t << h << 72 << QPoint(65, 171);
    QTest::newRow("LEFT_TOP") << Tail::LEFT_TOP << t << h << 72 << QPoint(365, 192);
    // Here the lower edges meet: y = 200 + 30 - 100 + 20 = 150.
    QTest::newRow("LEFT_BOTTOM") << Tail::LEFT_BOTTOM << t << h << 72 << QPoint(365, 150);
    QTest::newRow("RIGHT_TOP") << Tail::RIGHT_TOP << t << h << 72 << QPoint(65, 192);
    QTest::newRow("RIGHT_BOTTOM") << Tail::RIGHT_BOTTOM << t << h << 72 << QPoint(65, 150);
    // Both halves round down.
    QTest::newRow("TOP odd widths") << Tail::TOP << QSize(81, 30) << QSize(251, 100) << 72 << QPoint(215, 222);
    QTest::newRow("BOTTOM odd widths") << Tail::BOTTOM << QSize(81, 30) << QSize(251, 100) << 72 << QPoint(215, 120);
    QTest::newRow("LEFT odd heights") << Tail::LEFT << QSize(80, 31) << h << 73 << QPoint(365, 171);
    // Nothing pulls a tip near the screen's edge back here.
    QTest::newRow("TOP below the screen") << Tail::TOP << QSize(80, 800) << h << 72 << QPoint(215, 992);
}

void tst_TeachingTipManager::placement()
{
    QFETCH(Tail, tail);
    QFETCH(QSize, target);
    QFETCH(QSize, hint);
    QFETCH(int, viewHeight);
    QFETCH(QPoint, pos);

    const auto window = tipfix::makeTarget(QRect(QPoint(300, 200), target));
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->mapToGlobal(QPoint()), QPoint(300, 200));
    tipfix::SizedTip tip(new tipfix::SizedView(QSize(100, viewHeight)), window.get(), tail);
    tip.hint = hint;
    QCOMPARE(tip.layout()->contentsMargins(), QMargins(15, 8, 15, 20));
    QCOMPARE(tip.manager->_pos(&tip), pos);
}

void tst_TeachingTipManager::clamp_data()
{
    QTest::addColumn<Tail>("tail");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("clamped");

    const QPoint main(100, 100), side(1600, 100);
    const QSize s(300, 120);
    // The first screen's area ends at x = 1440 and y = 900, and a gap of 5 is kept there: x = 1440
    // - 300 - 5 = 1135. At the left and the top no gap is kept, so y becomes 25.
    QTest::newRow("past the top right") << Tail::NONE << main << QPoint(1300, 10) << s << QPoint(1135, 25);
    QTest::newRow("past the bottom left") << Tail::NONE << main << QPoint(-50, 900) << s << QPoint(0, 775);
    QTest::newRow("inside") << Tail::NONE << main << QPoint(400, 300) << s << QPoint(400, 300);
    // The right limit would be 1440 - 1500 - 5 = -65, but the left edge wins over it and gives 0,
    // so an oversized tip keeps its start in view.
    QTest::newRow("wider than the area") << Tail::NONE << main << QPoint(100, 100) << QSize(1500, 120)
                                         << QPoint(0, 100);
    QTest::newRow("taller than the area") << Tail::NONE << main << QPoint(100, 100) << QSize(300, 900)
                                          << QPoint(100, 25);
    // The area is the one under the pointer, not the target's.
    QTest::newRow("pointer on the side screen") << Tail::NONE << side << QPoint(1300, 10) << s << QPoint(1440, 10);
    // Every tail position goes through the same clamp.
    QTest::newRow("TOP below the screen") << Tail::TOP << main << QPoint() << s << QPoint(215, 775);
    QTest::newRow("LEFT_TOP past the right") << Tail::LEFT_TOP << main << QPoint() << s << QPoint(1135, 192);
}

void tst_TeachingTipManager::clamp()
{
    QFETCH(Tail, tail);
    QFETCH(QPoint, cursor);
    QFETCH(QPoint, pos);
    QFETCH(QSize, size);
    QFETCH(QPoint, clamped);

    QCursor::setPos(cursor);
    QCOMPARE(QCursor::pos(), cursor);
    // The tail cases point at a target near the bottom or the right edge.
    const QRect target = tail == Tail::TOP ? QRect(300, 200, 80, 800) : QRect(1380, 200, 80, 30);
    const auto window = tipfix::makeTarget(target);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    tipfix::SizedTip tip(new tipfix::SizedView(QSize(100, 72)), window.get(), tail);
    // The two sizes do different work: the hint sets the raw place and the actual size sets the
    // limits. In the TOP case x = 300 + 40 - 250 / 2 = 215 comes from the hint, and y = 900 - 120
    // - 5 = 775 from the size.
    tip.hint = QSize(250, 100);
    // For NONE the tip's own position is what gets clamped; the tail cases start from the target,
    // so their QPoint() has no effect on the result.
    tip.move(pos);
    tip.resize(size);
    QCOMPARE(tip.size(), size);
    QCOMPARE(tip.manager->position(&tip), clamped);
}

// Takes the place of QTEST_MAIN because the platform must be chosen before QApplication is
// constructed, which loads the platform plugin. The path is joined at compile time, so the
// directory macro has to expand to a string literal.
int main(int argc, char *argv[])
{
    // Two screens of our own, the first with the area the placement cases expect.
    qputenv("QT_QPA_PLATFORM",
            "offscreen:configfile=" CADMORA_TEST_DATA_DIR "/toolkit/data/teaching_tip/screens.json");
    QApplication app(argc, argv);
    tst_TeachingTipManager tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_teaching_tip_manager.moc"
