/*
 * Checks tooltips in three respects: how one is built and styled, how its countdown and fade
 * follow show and hide, and where it lands beside a widget or an item of a view. Position managers
 * compute a place from the parent's global origin and the two sizes, keep it on the screen, and
 * adjustPos() moves the tooltip there. The placement tests fix the tooltip's size so that the
 * expected offsets can be written as plain numbers. The theme is shared by the process, so init()
 * sets it to light before each test.
 */
#include "toolkit/base/config.h"
#include "toolkit/common/screen.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/tool_tip.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace lumetta;

namespace {

// A window with one child of the given size, shown, so mapToGlobal is real.
struct Owner
{
    explicit Owner(QSize size)
    {
        window.resize(400, 300);
        window.move(100, 200);
        child = new QWidget(&window);
        child->setGeometry(QRect(QPoint(40, 60), size));
        window.show();
    }
    // The child's top left corner on the screen; the expected offsets of the placement tests count
    // from here.
    QPoint origin() const { return child->mapToGlobal(QPoint()); }

    QWidget window;
    QWidget *child;
};

// A tooltip of an exact size; the plain window's layout margins stay 12, 8, 12, 12.
std::unique_ptr<ToolTip> sizedTip(QSize size)
{
    auto tip = std::make_unique<ToolTip>(QStringLiteral("tip"));
    tip->setFixedSize(size);
    return tip;
}

// Keeps a container of its own that paints nothing, as an acrylic variant does.
class TransparentTip : public ToolTip
{
public:
    explicit TransparentTip(const QString &text)
        : ToolTip(text, nullptr, DeferredInit{})
    {
        // A virtual call made while the base constructor runs would reach the base's
        // _createContainer(). The deferred form leaves the parts unbuilt, and calling
        // initToolTip() from this body lets the override take part. The two fields below are
        // initialised before this body runs, so what the override writes to them is kept.
        initToolTip();
    }
    int created = 0;
    // Starts as true so that the test fails if the container is never created.
    bool hadLayout = true;

protected:
    QFrame *_createContainer() override
    {
        ++created;
        hadLayout = layout() != nullptr;
        auto *frame = new QFrame(this);
        frame->setProperty("transparent", true);
        // Only the bare frame is made here; its object name and shadow are expected to be set by
        // the base class.
        return frame;
    }
};

QColor boxPixel(ToolTip *tip)
{
    // Left of the label, inside the border.
    const QImage image = tip->container->grab().toImage();
    return image.pixelColor(4, image.height() / 2);
}

} // namespace

// addColumn() and QFETCH carry the enum inside Qt's meta-type system, which needs this
// declaration, and it has to stand outside any namespace.
Q_DECLARE_METATYPE(lumetta::ToolTipPosition)

class tst_ToolTip : public QObject
{
    Q_OBJECT

private slots:
    void init() { setTheme(Theme::LIGHT); }
    void cleanupTestCase() { setTheme(Theme::LIGHT); }

    void construction();
    void subclassContainer();
    void autoHide_data();
    void autoHide();
    void durationChangesAtNextShow();
    void hideStopsCountdown();
    void fadeIn();
    void setTextResizes();
    void boxFollowsTheme_data();
    void boxFollowsTheme();

    void placement_data();
    void placement();
    void clamping_data();
    void clamping();
    void unknownPosition();
    void itemPlacement_data();
    void itemPlacement();
    void itemPlacementFallbacks();
};

void tst_ToolTip::construction()
{
    ToolTip tip;
    QCOMPARE(tip.text(), QString());
    QCOMPARE(tip.parent(), nullptr);
    QCOMPARE(tip.duration(), ToolTip::DEFAULT_DURATION);
    QCOMPARE(tip.metaObject()->className(), "ToolTip");
    // Qt itself adds the input transparency that the mouse attribute asks for.
    QCOMPARE(tip.windowFlags() & ~Qt::WindowTransparentForInput, Qt::Tool | Qt::FramelessWindowHint);
    QVERIFY(tip.testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(tip.testAttribute(Qt::WA_TranslucentBackground));
    // Without this attribute a tooltip could take the focus from the window being used.
    QVERIFY(tip.testAttribute(Qt::WA_ShowWithoutActivating));

    QCOMPARE(tip.container->objectName(), QStringLiteral("container"));
    QCOMPARE(tip.container->parent(), &tip);
    QCOMPARE(tip.label->objectName(), QStringLiteral("contentLabel"));
    QCOMPARE(tip.layout()->contentsMargins(), ToolTip::WINDOW_MARGINS);
    QCOMPARE(tip.layout()->count(), 1);
    QCOMPARE(tip.layout()->itemAt(0)->widget(), tip.container);
    QCOMPARE(tip.containerLayout->contentsMargins(), ToolTip::CONTAINER_MARGINS);
    QCOMPARE(tip.containerLayout->itemAt(0)->widget(), tip.label);
    QVERIFY(!tip.label->wordWrap());

    // The shadow belongs to the container, so it falls into the margins the window keeps around
    // it.
    QCOMPARE(tip.container->graphicsEffect(), tip.shadowEffect);
    QCOMPARE(tip.shadowEffect->blurRadius(), qreal(ToolTip::SHADOW_BLUR));
    QCOMPARE(tip.shadowEffect->color(), ToolTip::SHADOW_COLOR);
    QCOMPARE(tip.shadowEffect->offset(), QPointF(ToolTip::SHADOW_OFFSET));
    QCOMPARE(tip.opacityAni->propertyName(), QByteArray("windowOpacity"));
    QCOMPARE(tip.opacityAni->duration(), ToolTip::FADE_IN_DURATION);
    QVERIFY(tip.timer->isSingleShot());
    QVERIFY(!tip.timer->isActive());

    // Styled and sized already.
    QVERIFY(!tip.styleSheet().isEmpty());
    // Placement works with the tooltip's size, so it must be final before the first show.
    QCOMPARE(tip.size(), tip.sizeHint());

    QWidget window;
    // Declared after its parent so that it is destroyed first; otherwise the window would delete
    // an object living on the stack.
    ToolTip child(QStringLiteral("hello"), &window);
    QCOMPARE(child.parent(), &window);
    // The window flags keep it a top-level window despite the parent, so it is not clipped to the
    // parent's area.
    QVERIFY(child.isWindow());
    QCOMPARE(child.label->text(), QStringLiteral("hello"));
}

void tst_ToolTip::subclassContainer()
{
    TransparentTip tip(QStringLiteral("see through"));
    QCOMPARE(tip.created, 1);
    // The container is created before the window has a layout, so an override cannot rely on
    // layout().
    QVERIFY(!tip.hadLayout);
    QCOMPARE(tip.container->property("transparent").toBool(), true);
    QCOMPARE(tip.container->objectName(), QStringLiteral("container"));
    QCOMPARE(tip.container->graphicsEffect(), tip.shadowEffect);
    QCOMPARE(tip.label->parentWidget(), tip.container);
    // The sheet drops the box background; only a trace of the shadow shows through.
    QVERIFY(boxPixel(&tip).alpha() <= 5);
}

void tst_ToolTip::autoHide_data()
{
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("countdown");

    QTest::newRow("default") << ToolTip::DEFAULT_DURATION << ToolTip::DEFAULT_DURATION + ToolTip::FADE_IN_DURATION;
    // The countdown includes the fade-in of 150 ms: 300 + 150 = 450. The visible time thus starts
    // when the fade is over.
    QTest::newRow("short") << 300 << 450;
    // In this column -1 means that no countdown may run; a duration of 0 does not hide the tooltip
    // at once but keeps it open.
    QTest::newRow("zero stays") << 0 << -1;
    QTest::newRow("negative stays") << -1 << -1;
}

void tst_ToolTip::autoHide()
{
    QFETCH(int, duration);
    QFETCH(int, countdown);

    ToolTip tip(QStringLiteral("text"));
    tip.setDuration(duration);
    QElapsedTimer clock;
    // Started before show(), so the measured time covers the whole countdown.
    clock.start();
    tip.show();
    QVERIFY(tip.isVisible());
    if (countdown < 0) {
        QVERIFY(!tip.timer->isActive());
        // A tooltip that stays has no hiding to wait for.
        return;
    }
    QVERIFY(tip.timer->isActive());
    QCOMPARE(tip.timer->interval(), countdown);
    QTRY_VERIFY_WITH_TIMEOUT(!tip.isVisible(), countdown + 2000);
    QVERIFY(clock.elapsed() >= countdown);
    QVERIFY(!tip.timer->isActive());
}

void tst_ToolTip::durationChangesAtNextShow()
{
    ToolTip tip(QStringLiteral("text"));
    tip.setDuration(300);
    tip.show();
    tip.setDuration(5000);
    // A new duration leaves the running countdown at 300 + 150; the next real showing takes 5000 +
    // 150 = 5150.
    QCOMPARE(tip.timer->interval(), 450);
    // Showing a visible window again is no new showing.
    tip.show();
    QCOMPARE(tip.timer->interval(), 450);
    tip.hide();
    tip.show();
    QCOMPARE(tip.timer->interval(), 5150);
}

void tst_ToolTip::hideStopsCountdown()
{
    ToolTip tip(QStringLiteral("text"));
    tip.setDuration(300);
    tip.show();
    tip.hide();
    // A countdown left running would hide the next showing too early.
    QVERIFY(!tip.timer->isActive());
    tip.show();
    QVERIFY(tip.timer->isActive());
    // The countdown starts afresh at 450, so right after show() more than 300 ms must be left.
    QCOMPARE(tip.timer->remainingTime() > 300, true);
}

void tst_ToolTip::fadeIn()
{
    ToolTip tip(QStringLiteral("text"));
    // No countdown, so nothing but the test itself hides the tooltip during the fade.
    tip.setDuration(-1);
    // The second round shows that each showing starts again from 0, although the first one ended
    // at full opacity.
    for (int round = 0; round < 2; ++round) {
        tip.show();
        QCOMPARE(tip.opacityAni->state(), QAbstractAnimation::Running);
        QCOMPARE(tip.opacityAni->startValue().toDouble(), 0.0);
        QCOMPARE(tip.opacityAni->endValue().toDouble(), 1.0);
        QVERIFY(tip.windowOpacity() < 1.0);
        QTRY_COMPARE(tip.windowOpacity(), 1.0);
        // No fade-out: hidden at once.
        tip.hide();
        QVERIFY(!tip.isVisible());
    }
}

void tst_ToolTip::setTextResizes()
{
    ToolTip tip(QStringLiteral("short"));
    const int before = tip.width();
    tip.setText(QStringLiteral("a good deal longer text than before"));
    QCOMPARE(tip.text(), QStringLiteral("a good deal longer text than before"));
    QCOMPARE(tip.label->text(), tip.text());
    QVERIFY(tip.width() > before);
    // A longer text must widen the window at once, without a new show().
    QCOMPARE(tip.size(), tip.sizeHint());
}

void tst_ToolTip::boxFollowsTheme_data()
{
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<QColor>("box");
    QTest::addColumn<QColor>("text");

    QTest::newRow("light") << Theme::LIGHT << QColor(249, 249, 249) << QColor(Qt::black);
    QTest::newRow("dark") << Theme::DARK << QColor(43, 43, 43) << QColor(Qt::white);
}

void tst_ToolTip::boxFollowsTheme()
{
    QFETCH(Theme, theme);
    QFETCH(QColor, box);
    QFETCH(QColor, text);

    // One window, restyled by the theme change without being recreated.
    ToolTip tip(QStringLiteral("themed"));
    QVERIFY(setTheme(theme));
    tip.show();
    QCOMPARE(boxPixel(&tip), box);
    // Makes sure that the sheet's text colour has reached the label's palette before it is read.
    tip.label->ensurePolished();
    QCOMPARE(tip.label->palette().color(QPalette::WindowText), text);
}

// ------------------------------------------------------------------- placement

void tst_ToolTip::placement_data()
{
    QTest::addColumn<ToolTipPosition>("position");
    QTest::addColumn<QSize>("parentSize");
    QTest::addColumn<QSize>("tipSize");
    // Distance from the parent's top left corner to the tooltip's, in screen coordinates.
    QTest::addColumn<QPoint>("offset");

    const QSize parent(80, 30);
    const QSize tip(120, 40);
    // Centred above: half of 80 minus half of 120 gives x = 40 - 60 = -20, and y is minus the
    // tooltip's height.
    QTest::newRow("top") << ToolTipPosition::TOP << parent << tip << QPoint(-20, -40);
    QTest::newRow("bottom") << ToolTipPosition::BOTTOM << parent << tip << QPoint(-20, 30);
    // Beside the parent the heights are centred: (30 - 40) / 2 = -5.
    QTest::newRow("left") << ToolTipPosition::LEFT << parent << tip << QPoint(-120, -5);
    QTest::newRow("right") << ToolTipPosition::RIGHT << parent << tip << QPoint(80, -5);
    // The offset of 12 is the tooltip's side margin, so the visible box, not the window, lines up
    // with the parent's edge. On the right the same margin is added back: 80 - 120 + 12 = -28.
    QTest::newRow("top left") << ToolTipPosition::TOP_LEFT << parent << tip << QPoint(-12, -40);
    QTest::newRow("top right") << ToolTipPosition::TOP_RIGHT << parent << tip << QPoint(80 - 120 + 12, -40);
    QTest::newRow("bottom left") << ToolTipPosition::BOTTOM_LEFT << parent << tip << QPoint(-12, 30);
    QTest::newRow("bottom right") << ToolTipPosition::BOTTOM_RIGHT << parent << tip << QPoint(80 - 120 + 12, 30);
    // Widths are halved one by one, rounding down.
    QTest::newRow("odd parent width") << ToolTipPosition::TOP << QSize(81, 30) << tip << QPoint(40 - 60, -40);
    QTest::newRow("odd tooltip width") << ToolTipPosition::BOTTOM << parent << QSize(121, 40) << QPoint(40 - 60, 30);
    // The height difference is halved toward negative infinity.
    QTest::newRow("taller tooltip") << ToolTipPosition::RIGHT << QSize(80, 30) << QSize(120, 45) << QPoint(80, -8);
    QTest::newRow("taller tooltip, left") << ToolTipPosition::LEFT << QSize(80, 30) << QSize(120, 45) << QPoint(-120, -8);
}

void tst_ToolTip::placement()
{
    QFETCH(ToolTipPosition, position);
    QFETCH(QSize, parentSize);
    QFETCH(QSize, tipSize);
    QFETCH(QPoint, offset);

    Owner owner(parentSize);
    auto tip = sizedTip(tipSize);
    const QPoint expected = owner.origin() + offset;
    // Guards the row itself: these are the limits that clamping applies, so a place inside them
    // comes back unchanged and the offset alone is tested.
    QVERIFY2(getCurrentScreenGeometry().adjusted(0, 0, -tipSize.width() - 4, -tipSize.height() - 4).contains(expected),
             "the row must not need clamping");
    // position() only computes the place; the tooltip moves with adjustPos() below.
    QCOMPARE(ToolTipPositionManager::make(position)->position(tip.get(), owner.child), expected);
    tip->adjustPos(owner.child, position);
    QCOMPARE(tip->pos(), expected);
}

void tst_ToolTip::clamping_data()
{
    QTest::addColumn<ToolTipPosition>("position");
    QTest::addColumn<QSize>("tipSize");
    // Which edge the result is pulled to: "left", "top", "right", "bottom".
    QTest::addColumn<QString>("edge");

    QTest::newRow("above the screen top: over the widget, not below it") << ToolTipPosition::TOP << QSize(120, 500) << "top";
    // Starting near x = 100 + 40 + 80 = 220, a tooltip 700 wide ends near 920, which the row
    // expects to be beyond the right edge.
    QTest::newRow("past the right edge") << ToolTipPosition::RIGHT << QSize(700, 40) << "right";
    // If the tooltip does not fit at all, the right limit lies left of the screen, and the left
    // edge wins so that the start of the tooltip stays in view. The row with 5000 in height asks
    // the same of the top edge.
    QTest::newRow("wider than the screen") << ToolTipPosition::RIGHT << QSize(5000, 40) << "left";
    QTest::newRow("past the bottom") << ToolTipPosition::BOTTOM << QSize(120, 700) << "bottom";
    QTest::newRow("taller than the screen") << ToolTipPosition::BOTTOM << QSize(120, 5000) << "top";
    QTest::newRow("left of the screen") << ToolTipPosition::LEFT << QSize(500, 40) << "left";
}

void tst_ToolTip::clamping()
{
    QFETCH(ToolTipPosition, position);
    QFETCH(QSize, tipSize);
    QFETCH(QString, edge);

    Owner owner(QSize(80, 30));
    auto tip = sizedTip(tipSize);
    // QRect::right() is the last column inside. On a screen from 0 to 799 a tooltip 700 wide may
    // start at 799 - 700 - 4 = 95 at most.
    const QRect screen = getCurrentScreenGeometry();
    const QPoint p = ToolTipPositionManager::make(position)->position(tip.get(), owner.child);
    // Each row checks only the axis on which it is clamped.
    if (edge == "top")
        QCOMPARE(p.y(), screen.top());
    else if (edge == "left")
        QCOMPARE(p.x(), screen.left());
    else if (edge == "right")
        QCOMPARE(p.x(), screen.right() - tipSize.width() - 4);
    else
        QCOMPARE(p.y(), screen.bottom() - tipSize.height() - 4);
}

void tst_ToolTip::unknownPosition()
{
    Owner owner(QSize(80, 30));
    auto tip = sizedTip(QSize(120, 40));
    // Has to be set before the call. It also makes the warning a requirement: the test fails if
    // the message does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unknown tooltip position 42"));
    tip->adjustPos(owner.child, ToolTipPosition(42));
    // Falls back to the place above the parent, the same offset as in the "top" row of
    // placement_data().
    QCOMPARE(tip->pos(), owner.origin() + QPoint(-20, -40));
}

void tst_ToolTip::itemPlacement_data()
{
    QTest::addColumn<bool>("table");
    QTest::addColumn<bool>("headers");
    QTest::addColumn<QRect>("item");
    QTest::addColumn<QPoint>("offset");

    const QRect item(0, 40, 200, 24);
    // The tooltip sits above the item and overlaps it by 10: item top 40, minus the height 36,
    // plus 10, gives 14.
    QTest::newRow("list") << false << false << item << QPoint(0, 40 - 36 + 10);
    // Item rectangles count from the area inside the headers, so visible headers add their 30 in
    // width and 25 in height: x = 30, y = 39.
    QTest::newRow("table with headers") << true << true << item << QPoint(30, 40 - 36 + 25 + 10);
    // Both headers still have their fixed sizes here, but hidden ones must add nothing.
    QTest::newRow("table without headers") << true << false << item << QPoint(0, 40 - 36 + 10);
    // A null rectangle has its corner at 0, 0, so y is -36 + 10 = -26.
    QTest::newRow("no item: the view's origin") << false << false << QRect() << QPoint(0, -36 + 10);
}

void tst_ToolTip::itemPlacement()
{
    QFETCH(bool, table);
    QFETCH(bool, headers);
    QFETCH(QRect, item);
    QFETCH(QPoint, offset);

    std::unique_ptr<QAbstractItemView> view;
    if (table) {
        auto *t = new QTableView;
        // The table is the model's parent, so both go when the view is reset or leaves scope.
        QStandardItemModel *model = new QStandardItemModel(5, 3, t);
        t->setModel(model);
        t->verticalHeader()->setFixedWidth(30);
        t->horizontalHeader()->setFixedHeight(25);
        t->verticalHeader()->setVisible(headers);
        t->horizontalHeader()->setVisible(headers);
        view.reset(t);
    } else {
        view.reset(new QListView);
    }
    view->move(300, 100);
    view->resize(300, 300);
    view->show();

    ItemViewToolTip tip(QStringLiteral("item"));
    tip.setFixedSize(150, 36);
    const auto type = table ? ItemViewToolTipType::TABLE : ItemViewToolTipType::LIST;
    tip.adjustPos(view.get(), item, type);
    QCOMPARE(tip.pos(), view->mapToGlobal(QPoint()) + offset);
    QCOMPARE(ItemViewToolTipManager::make(type, item)->itemRect, item);
}

void tst_ToolTip::itemPlacementFallbacks()
{
    QListView list;
    list.move(300, 100);
    list.resize(300, 300);
    list.show();
    ItemViewToolTip tip(QStringLiteral("item"));
    tip.setFixedSize(150, 36);
    const QPoint listPlace = list.mapToGlobal(QPoint(0, 40)) + QPoint(0, -36 + 10);

    // A list view passed off as a table has no headers to measure; it must warn and then be placed
    // like a list.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not a table view"));
    tip.adjustPos(&list, QRect(0, 40, 200, 24), ItemViewToolTipType::TABLE);
    QCOMPARE(tip.pos(), listPlace);

    // Moved away first, so that the second comparison cannot pass on the place left by the first.
    tip.move(0, 0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unknown item view tooltip type 7"));
    // An unknown type warns as well and takes the list placement.
    tip.adjustPos(&list, QRect(0, 40, 200, 24), ItemViewToolTipType(7));
    QCOMPARE(tip.pos(), listPlace);
}

QTEST_MAIN(tst_ToolTip)
#include "tst_tool_tip.moc"
