/*
 * Checks how the info bar managers stack, slide, drop and re-place bars inside a parent widget,
 * for each of the six positions. Most tests show bars through InfoBar::new_, which brings them to
 * the manager of their position, and compare where they end up with points that expectedPos and
 * expectedSlideStart work out separately. A manager is one shared object that outlives the single
 * tests, so tests that count animations first take the count they start from. Plain compares check
 * what must happen within a call, while the QTRY forms run the event loop until an animation or a
 * deferred deletion is done.
 */
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/info_bar.h"

#include <QApplication>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QWindowStateChangeEvent>
#include <QtTest>

using lumetta::InfoBarIcon;
using lumetta::InfoBarManager;
using lumetta::InfoBarPosition;

// Lets the enum travel in a QVariant, which addColumn and QFETCH need. The macro has to stand at
// global scope, outside any namespace.
Q_DECLARE_METATYPE(lumetta::InfoBarPosition)

namespace {

// Where a placement puts a bar, as the test computes it on its own.
enum class XRule { Left, Centre, Right };
enum class YRule { Top, Bottom };

struct Rules
{
    XRule x;
    YRule y;
};

// Splits a position into one rule per axis, so that expectedPos needs no case for each of the six.
// BOTTOM_RIGHT comes through the default branch, as would a value with no placement; the tests
// pass only the six placed ones.
Rules rulesOf(InfoBarPosition position)
{
    switch (position) {
    case InfoBarPosition::TOP: return {XRule::Centre, YRule::Top};
    case InfoBarPosition::BOTTOM: return {XRule::Centre, YRule::Bottom};
    case InfoBarPosition::TOP_LEFT: return {XRule::Left, YRule::Top};
    case InfoBarPosition::TOP_RIGHT: return {XRule::Right, YRule::Top};
    case InfoBarPosition::BOTTOM_LEFT: return {XRule::Left, YRule::Bottom};
    default: return {XRule::Right, YRule::Bottom};
    }
}

int floorHalf(int v)
{
    // Integer division would round towards zero and give another answer below it: a bar of 351 in
    // a parent of 300 leaves -51, where -51 / 2 is -25 but the floor of -25.5 is -26.
    return int(std::floor(v / 2.0));
}

// `above`: the heights plus spacing of the bars before this one.
QPoint expectedPos(InfoBarPosition position, const QSize &parent, const QSize &bar, int above)
{
    const Rules r = rulesOf(position);
    const int x = r.x == XRule::Left ? 24 : r.x == XRule::Right ? parent.width() - bar.width() - 24
                                                                 : floorHalf(parent.width() - bar.width());
    // y is the bar's upper edge, so a bottom stack also takes off the bar's own height, which a
    // top stack never needs. A bar 70 high after one of 52, in a parent of 600, has 52 + 16 = 68
    // before it and rests at 600 - 70 - 24 - 68 = 438.
    const int y = r.y == YRule::Top ? 24 + above : parent.height() - bar.height() - 24 - above;
    return {x, y};
}

// Centred bars start 16 pixels nearer the parent's edge than they rest and move only vertically.
// Bars at a side start just outside the parent at their resting height and move only sideways: the
// left ones at minus their own width, the right ones, both through the default branch, at the
// parent's width.
QPoint expectedSlideStart(InfoBarPosition position, const QSize &parent, const QSize &bar, int above)
{
    const QPoint rest = expectedPos(position, parent, bar, above);
    switch (position) {
    case InfoBarPosition::TOP: return rest - QPoint(0, 16);
    case InfoBarPosition::BOTTOM: return rest + QPoint(0, 16);
    case InfoBarPosition::TOP_LEFT:
    case InfoBarPosition::BOTTOM_LEFT: return {-bar.width(), rest.y()};
    default: return {parent.width(), rest.y()};
    }
}

// Gives null when the bar has no such property, since casting an invalid QVariant to a pointer
// yields null. The tests rely on this to tell that a bar was given no drop or slide animation.
QPropertyAnimation *aniOf(const QObject *bar, const char *name)
{
    return qvariant_cast<QPropertyAnimation *>(bar->property(name));
}

// A shown parent of a known size.
struct Window
{
    explicit Window(const QSize &size = QSize(800, 600))
    {
        widget.resize(size);
        widget.show();
    }
    // Held by value, so the parent is destroyed when the test's scope ends.
    // destroyedParentIsForgotten uses an inner scope for just that.
    QWidget widget;
};

// new_ also shows the bar, so it is with its manager once this returns. The default duration of -1
// is for bars that have to stay through a test; keepsClearOfFocusAndPress passes 5000 for bars of
// a moment. A closed bar is deleted later from the event loop, so a caller that looks at it after
// that needs a QPointer.
InfoBar *showBar(InfoBarPosition position, QWidget *parent, const QString &title = QStringLiteral("Title"),
                 int duration = -1)
{
    return InfoBar::new_(InfoBarIcon::INFORMATION, title, QStringLiteral("Content"), Qt::Horizontal, true, duration,
                         position, parent);
}

// Answers (1, 1) for every bar, a point that no real placement gives with its margin of 24.
// firstRegistrationWins registers it for TOP to see that it does not take over.
class OtherTopManager : public InfoBarManager
{
public:
    QPoint pos(InfoBar *, const std::optional<QSize> & = std::nullopt) const override { return {1, 1}; }
    QPoint slideStartPos(InfoBar *) const override { return {1, 1}; }
};

// The positions that have a manager. NONE is left out because make throws for it.
const InfoBarPosition kPlaced[] = {InfoBarPosition::TOP,         InfoBarPosition::BOTTOM,
                                   InfoBarPosition::TOP_LEFT,    InfoBarPosition::TOP_RIGHT,
                                   InfoBarPosition::BOTTOM_LEFT, InfoBarPosition::BOTTOM_RIGHT};

// Long enough to wrap to a second line, so that a bar given it grows both ways.
QString longerContent()
{
    return QStringLiteral("A content of many more words, and of a second line once it wraps at "
                          "the width that the bar's parent gives its texts");
}

} // namespace

// The per-position managers: registry, stacks, animations and placements.
class tst_InfoBarManager : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests, so that all bars are styled and measured under the same theme.
    void initTestCase() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    // Qt Test runs these slots in the order declared, and calls a slot's _data partner first to
    // fill the rows it is run with.
    void registry_data();
    void registry();
    void unregisteredPositions_data();
    void unregisteredPositions();
    void firstRegistrationWins();

    void placements_data();
    void placements();
    void givenSizeCounts_data();
    void givenSizeCounts();

    void stacking_data();
    void stacking();
    void newContentPlacesTheStack_data();
    void newContentPlacesTheStack();
    void newContentWhileDropping_data();
    void newContentWhileDropping();
    void addedWidgetPlacesTheStack_data();
    void addedWidgetPlacesTheStack();
    void dropAnimations();
    void reshownBarIsNotAddedTwice();
    void emptyStackKeepsItsEntry();
    void parentlessBarIsIgnored();
    void foreignEventsPassUntouched();
    void unheldBarHasNoPoint();

    void deletedBarIsForgotten();
    void destroyedParentIsForgotten();
    void removedAnimationsStayWithTheBar();
    void secondCloseIsHarmless();
    void keepsClearOfFocusAndPress_data();
    void keepsClearOfFocusAndPress();
    void keepsClearBesideATallBand_data();
    void keepsClearBesideATallBand();
};

void tst_InfoBarManager::registry_data()
{
    QTest::addColumn<InfoBarPosition>("position");
    QTest::addColumn<QString>("className");
    // The names are compared with the meta-object's class name, which carries the namespace and is
    // that of the nearest class declared with Q_OBJECT.
    QTest::newRow("TOP") << InfoBarPosition::TOP << "lumetta::TopInfoBarManager";
    QTest::newRow("TOP_RIGHT") << InfoBarPosition::TOP_RIGHT << "lumetta::TopRightInfoBarManager";
    QTest::newRow("BOTTOM_RIGHT") << InfoBarPosition::BOTTOM_RIGHT << "lumetta::BottomRightInfoBarManager";
    QTest::newRow("TOP_LEFT") << InfoBarPosition::TOP_LEFT << "lumetta::TopLeftInfoBarManager";
    QTest::newRow("BOTTOM_LEFT") << InfoBarPosition::BOTTOM_LEFT << "lumetta::BottomLeftInfoBarManager";
    QTest::newRow("BOTTOM") << InfoBarPosition::BOTTOM << "lumetta::BottomInfoBarManager";
}

void tst_InfoBarManager::registry()
{
    QFETCH(InfoBarPosition, position);
    QFETCH(QString, className);
    InfoBarManager *manager = InfoBarManager::make(position);
    QCOMPARE(QString::fromLatin1(manager->metaObject()->className()), className);
    // A second make gives back the same object. The stacks live in it, so a fresh one would know
    // nothing of the bars already on show.
    QCOMPARE(InfoBarManager::make(position), manager);
    // expectedPos and the sums in the tests have 24 and 16 written out, so a change to either
    // value has to be made there too.
    QCOMPARE(manager->margin, 24);
    QCOMPARE(manager->spacing, 16);
    // With no parent, a manager does not go down with any window whose bars it holds.
    QVERIFY(!manager->parent());
    for (InfoBarPosition other : kPlaced) {
        if (other != position)
            QVERIFY(InfoBarManager::make(other) != manager);
    }
}

void tst_InfoBarManager::unregisteredPositions_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("message");
    // A value that has a name is reported by that name, one without by its number, as the next row
    // expects.
    QTest::newRow("NONE") << 6 << "`InfoBarPosition.NONE` is an invalid animation type.";
    QTest::newRow("out of range") << 42 << "`42` is an invalid animation type.";
}

void tst_InfoBarManager::unregisteredPositions()
{
    QFETCH(int, value);
    QFETCH(QString, message);
    const auto position = static_cast<InfoBarPosition>(value);
    // isRegistered and find answer quietly for an unknown position; only make throws.
    QVERIFY(!InfoBarManager::isRegistered(position));
    QVERIFY(!InfoBarManager::find(position));
    try {
        InfoBarManager::make(position);
        // Reached only when make returns instead of throwing.
        QFAIL("no exception");
    } catch (const std::invalid_argument &e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }
}

void tst_InfoBarManager::firstRegistrationWins()
{
    InfoBarManager *before = InfoBarManager::make(InfoBarPosition::TOP);
    Window window;
    // A bar is on show before the second registration, so the last check can tell the old manager
    // with its stack from a fresh one of the same class.
    InfoBar *bar = showBar(InfoBarPosition::TOP, &window.widget);
    InfoBarManager::register_<OtherTopManager>(InfoBarPosition::TOP);
    InfoBarManager *after = InfoBarManager::make(InfoBarPosition::TOP);
    QCOMPARE(after, before);
    QCOMPARE(after, InfoBarManager::instance<lumetta::TopInfoBarManager>());
    // The state the manager had is untouched.
    QCOMPARE(after->infoBars(&window.widget), QList<InfoBar *>{bar});
}

void tst_InfoBarManager::placements_data()
{
    QTest::addColumn<InfoBarPosition>("position");
    QTest::addColumn<QPoint>("firstPos");
    QTest::addColumn<QPoint>("firstSlide");
    QTest::addColumn<QPoint>("secondPos");
    QTest::addColumn<QPoint>("secondSlide");
    // Parent 800 x 600; a first bar of 320 x 52 and a second of 300 x 70.
    QTest::newRow("TOP") << InfoBarPosition::TOP << QPoint(240, 24) << QPoint(240, 8) << QPoint(250, 92)
                         << QPoint(250, 76);
    // In the row above, x is (800 - 320) / 2 = 240 and the second bar's y is 24 + 52 + 16 = 92.
    // Here the first bar rests at 600 - 52 - 24 = 524 and the second at 600 - 70 - 24 - 68 = 438;
    // each slide starts 16 lower.
    QTest::newRow("BOTTOM") << InfoBarPosition::BOTTOM << QPoint(240, 524) << QPoint(240, 540) << QPoint(250, 438)
                            << QPoint(250, 454);
    // The right edge stays 24 from the parent's: 800 - 320 - 24 = 456 and 800 - 300 - 24 = 476.
    // Both bars slide in from x = 800, whatever their width.
    QTest::newRow("TOP_RIGHT") << InfoBarPosition::TOP_RIGHT << QPoint(456, 24) << QPoint(800, 24) << QPoint(476, 92)
                               << QPoint(800, 92);
    QTest::newRow("BOTTOM_RIGHT") << InfoBarPosition::BOTTOM_RIGHT << QPoint(456, 524) << QPoint(800, 524)
                                  << QPoint(476, 438) << QPoint(800, 438);
    // On the left the slide starts at minus the bar's own width, so it differs between the two:
    // -320 and -300.
    QTest::newRow("TOP_LEFT") << InfoBarPosition::TOP_LEFT << QPoint(24, 24) << QPoint(-320, 24) << QPoint(24, 92)
                              << QPoint(-300, 92);
    QTest::newRow("BOTTOM_LEFT") << InfoBarPosition::BOTTOM_LEFT << QPoint(24, 524) << QPoint(-320, 524)
                                 << QPoint(24, 438) << QPoint(-300, 438);
}

void tst_InfoBarManager::placements()
{
    QFETCH(InfoBarPosition, position);
    QFETCH(QPoint, firstPos);
    QFETCH(QPoint, firstSlide);
    QFETCH(QPoint, secondPos);
    QFETCH(QPoint, secondSlide);
    Window window;
    InfoBar *first = showBar(position, &window.widget);
    InfoBar *second = showBar(position, &window.widget);
    // Sizes of the worked examples; the answers follow the bars' current sizes.
    first->resize(320, 52);
    // Resizing the bars by hand starts no check of where they lie; only the manager's answers are
    // compared here, not the bars' own positions.
    second->resize(300, 70);
    InfoBarManager *manager = InfoBarManager::make(position);
    QCOMPARE(manager->pos(first), firstPos);
    QCOMPARE(manager->slideStartPos(first), firstSlide);
    QCOMPARE(manager->pos(second), secondPos);
    QCOMPARE(manager->slideStartPos(second), secondSlide);

    // A third bar stacks below (above) both; a bar's own height never shifts a top stack.
    InfoBar *third = showBar(position, &window.widget);
    third->resize(300, 200);
    const bool top = rulesOf(position).y == YRule::Top;
    // The first two bars take 52 + 16 = 68 and 70 + 16 = 86. That puts the third at 178 in a top
    // stack and, with its own height of 200 taken off as well, at 222 in a bottom one.
    QCOMPARE(manager->pos(third).y(), top ? 24 + 68 + 86 : 600 - 200 - 24 - 68 - 86);
}

void tst_InfoBarManager::givenSizeCounts_data()
{
    QTest::addColumn<InfoBarPosition>("position");
    QTest::addColumn<QSize>("barSize");
    QTest::addColumn<QSize>("parentSize");
    QTest::addColumn<QPoint>("expected");
    // x is 1000 - 320 - 24 = 656 and y is 700 - 52 - 24 = 624. The window's real 800 x 600 would
    // give (456, 524) instead.
    QTest::newRow("BOTTOM_RIGHT 1000x700") << InfoBarPosition::BOTTOM_RIGHT << QSize(320, 52) << QSize(1000, 700)
                                           << QPoint(656, 624);
    QTest::newRow("TOP 1000x700") << InfoBarPosition::TOP << QSize(320, 52) << QSize(1000, 700) << QPoint(340, 24);
    // (801 - 320) / 2 is 240.5, which rounds down to 240.
    QTest::newRow("TOP odd width") << InfoBarPosition::TOP << QSize(320, 52) << QSize(801, 600) << QPoint(240, 24);
    // Halving rounds towards minus infinity, also below zero.
    QTest::newRow("BOTTOM wider than parent") << InfoBarPosition::BOTTOM << QSize(351, 52) << QSize(300, 600)
                                              << QPoint(-26, 524);
    QTest::newRow("TOP_LEFT ignores size") << InfoBarPosition::TOP_LEFT << QSize(320, 52) << QSize(10, 10)
                                           << QPoint(24, 24);
    // y is 40 - 52 - 24 = -36: a bar higher than its parent is left to stick out at the top rather
    // than pushed back in.
    QTest::newRow("BOTTOM_LEFT unclamped") << InfoBarPosition::BOTTOM_LEFT << QSize(320, 52) << QSize(50, 40)
                                           << QPoint(24, -36);
}

void tst_InfoBarManager::givenSizeCounts()
{
    QFETCH(InfoBarPosition, position);
    QFETCH(QSize, barSize);
    QFETCH(QSize, parentSize);
    QFETCH(QPoint, expected);
    Window window;
    InfoBar *bar = showBar(position, &window.widget);
    bar->resize(barSize);
    // The window keeps its default 800 x 600, so the rows with another size pass only if the size
    // handed in counts and not the parent's own.
    QCOMPARE(InfoBarManager::make(position)->pos(bar, parentSize), expected);
}

void tst_InfoBarManager::stacking_data()
{
    QTest::addColumn<InfoBarPosition>("position");
    // One row per placement, named after it. The data slots of the tests on new content and added
    // widgets reuse these rows.
    for (InfoBarPosition position : kPlaced)
        QTest::newRow(qPrintable(lumetta::toString(position))) << position;
}

// Real bars at their real sizes: slide in, stack, drop into place when one
// closes, and follow the parent's resize at once.
void tst_InfoBarManager::stacking()
{
    QFETCH(InfoBarPosition, position);
    Window window;
    // The bars slide and settle in a window that is really on screen, so the test waits for that
    // before showing any.
    QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
    InfoBar *first = showBar(position, &window.widget, QStringLiteral("First bar"));
    InfoBar *second = showBar(position, &window.widget, QStringLiteral("A second bar, somewhat wider"));
    const QSize parent = window.widget.size();
    // What the first bar takes from the stack: its height plus the spacing. The second bar's
    // resting place and its slide's start both depend on it.
    const int above = first->height() + 16;

    QPropertyAnimation *slide = aniOf(second, "slideAni");
    QVERIFY(slide);
    QCOMPARE(slide->duration(), 200);
    QCOMPARE(slide->easingCurve().type(), QEasingCurve::OutQuad);
    // The start value stays as set while the animation runs, so it can be read at any moment of
    // the slide, unlike the bar's position.
    QCOMPARE(slide->startValue().toPoint(), expectedSlideStart(position, parent, second->size(), above));
    QTRY_COMPARE(first->pos(), expectedPos(position, parent, first->size(), 0));
    QTRY_COMPARE(second->pos(), expectedPos(position, parent, second->size(), above));

    // The bar deletes itself some time after close, so only a guarded pointer can tell when it has
    // gone.
    QPointer<InfoBar> gone(first);
    first->close();
    QParallelAnimationGroup *group = InfoBarManager::make(position)->aniGroup(&window.widget);
    // Checked without running the event loop: close itself takes the bar out of the stack and
    // starts the drop. The group lasts 200 because its animations run side by side.
    QCOMPARE(group->state(), QAbstractAnimation::Running);
    QCOMPARE(group->duration(), 200);
    QTRY_COMPARE(second->pos(), expectedPos(position, parent, second->size(), 0));
    QTRY_VERIFY(gone.isNull());

    window.widget.resize(1000, 700);
    // A plain compare, since a visible widget gets its resize event within resize and the manager
    // moves the bars right then, with no animation.
    QCOMPARE(second->pos(), expectedPos(position, QSize(1000, 700), second->size(), 0));
}

void tst_InfoBarManager::newContentPlacesTheStack_data()
{
    stacking_data();
}

// A bar given a longer content on show, while it slides in or after, grows
// in place: it and the bar after it rest where their new sizes put them.
void tst_InfoBarManager::newContentPlacesTheStack()
{
    QFETCH(InfoBarPosition, position);
    Window window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
    InfoBar *first = showBar(position, &window.widget, QStringLiteral("First bar"));
    InfoBar *second = showBar(position, &window.widget, QStringLiteral("Second bar"));
    const QSize parent = window.widget.size();
    const QSize before = first->size();
    const QString longer = longerContent();

    // Called straight after the bars were shown, with no event loop between, so their slides are
    // still under way. The new end has to reach the running slides as well, or the bars would stop
    // at places worked out from the old sizes.
    first->setContent(longer);
    QCOMPARE(first->content, longer);
    // A line break in the label's text shows that the content was wrapped. Without it the bar
    // might grow only in width, and the stack's heights would go untested.
    QVERIFY(first->contentLabel->text().contains(QLatin1Char('\n')));
    QVERIFY(first->width() > before.width());
    QVERIFY(first->height() > before.height());
    QTRY_COMPARE(first->pos(), expectedPos(position, parent, first->size(), 0));
    QTRY_COMPARE(second->pos(), expectedPos(position, parent, second->size(), first->height() + 16));

    second->setContent(longer);
    // By now the bars are at rest, so growing has to move the second one within the call.
    QCOMPARE(second->pos(), expectedPos(position, parent, second->size(), first->height() + 16));
}

void tst_InfoBarManager::newContentWhileDropping_data()
{
    stacking_data();
}

// A bar that grows while the bars drop into a closed one's place: the bar
// after it ends below its new size, not where the drop was going before.
void tst_InfoBarManager::newContentWhileDropping()
{
    QFETCH(InfoBarPosition, position);
    Window window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
    InfoBarManager *manager = InfoBarManager::make(position);
    InfoBar *first = showBar(position, &window.widget, QStringLiteral("First bar"));
    InfoBar *second = showBar(position, &window.widget, QStringLiteral("Second bar"));
    InfoBar *third = showBar(position, &window.widget, QStringLiteral("Third bar"));
    // The third bar was shown last, so its slide is the last to end. After this only the drop
    // moves the bars.
    QTRY_COMPARE(aniOf(third, "slideAni")->state(), QAbstractAnimation::Stopped);
    const QSize parent = window.widget.size();

    // remove takes the bar out of the stack without going through close, and starts the drop at
    // once.
    manager->remove(first);
    QParallelAnimationGroup *group = manager->aniGroup(&window.widget);
    QCOMPARE(group->state(), QAbstractAnimation::Running);
    second->setContent(longerContent());
    // Waits for the group's end before comparing: a drop still aimed at the old end point would
    // put the bars there with its last step, after any correction made when the content changed.
    QTRY_COMPARE(group->state(), QAbstractAnimation::Stopped);
    QCOMPARE(second->pos(), expectedPos(position, parent, second->size(), 0));
    QCOMPARE(third->pos(), expectedPos(position, parent, third->size(), second->height() + 16));
}

void tst_InfoBarManager::addedWidgetPlacesTheStack_data()
{
    stacking_data();
}

// A bar on show given a widget (a button, as the factories' callers add
// after the show) grows by it: it and the bar after it rest where their new
// sizes put them, inside the parent.
void tst_InfoBarManager::addedWidgetPlacesTheStack()
{
    QFETCH(InfoBarPosition, position);
    Window window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
    InfoBar *first = showBar(position, &window.widget, QStringLiteral("First bar"));
    InfoBar *second = showBar(position, &window.widget, QStringLiteral("Second bar"));
    const QSize parent = window.widget.size();
    const QSize before = first->size();

    // Added while the bars still slide in. The button's text is long, so that the bar must become
    // wider, which moves centred and right-hand bars sideways too.
    first->addWidget(new PushButton(QStringLiteral("A button wider than the rest")));
    QVERIFY(first->width() > before.width());
    QTRY_COMPARE(first->pos(), expectedPos(position, parent, first->size(), 0));
    QTRY_COMPARE(second->pos(), expectedPos(position, parent, second->size(), first->height() + 16));
    // Growing must not push the bar past the parent's edge, as it would on the right if its old x
    // were kept.
    QVERIFY(QRect(QPoint(), parent).contains(first->geometry()));
}

void tst_InfoBarManager::dropAnimations()
{
    Window window;
    InfoBarManager *manager = InfoBarManager::make(InfoBarPosition::BOTTOM);
    InfoBar *a = showBar(InfoBarPosition::BOTTOM, &window.widget);
    InfoBar *b = showBar(InfoBarPosition::BOTTOM, &window.widget);
    InfoBar *c = showBar(InfoBarPosition::BOTTOM, &window.widget);
    QParallelAnimationGroup *group = manager->aniGroup(&window.widget);
    // The group is a child of the manager and not of the window, so a window's end does not delete
    // it by ownership alone. destroyedParentIsForgotten checks that it still goes.
    QCOMPARE(group->parent(), manager);

    // The first bar of an empty stack has none; the others wait, unstarted, in the group.
    QVERIFY(!aniOf(a, "dropAni"));
    QVERIFY(aniOf(b, "dropAni") && aniOf(c, "dropAni"));
    QCOMPARE(group->animationCount(), 2);
    QCOMPARE(aniOf(b, "dropAni")->group(), group);
    QCOMPARE(aniOf(b, "dropAni")->duration(), 200);
    QCOMPARE(aniOf(b, "dropAni")->easingCurve().type(), QEasingCurve::Linear);
    QCOMPARE(group->state(), QAbstractAnimation::Stopped);
    // c has to be at rest first, or its position read below would be a point on its slide and not
    // the place it drops from.
    QTRY_COMPARE(aniOf(c, "slideAni")->state(), QAbstractAnimation::Stopped);

    // Removing the middle bar: the bottom one keeps its place, the top one drops.
    const QPoint aPos = a->pos();
    const QPoint cFrom = c->pos();
    manager->remove(b);
    QCOMPARE(manager->infoBars(&window.widget), (QList<InfoBar *>{a, c}));
    // Both ends are set at the removal: the start is where the bar lies at that moment, the end
    // its place in the shortened stack.
    QCOMPARE(aniOf(c, "dropAni")->startValue().toPoint(), cFrom);
    QCOMPARE(aniOf(c, "dropAni")->endValue().toPoint(), manager->pos(c));
    // A bottom stack closes up downwards, so y grows, by b's height plus 16.
    QVERIFY(manager->pos(c).y() > cFrom.y());
    // b's drop has left the group; only c's remains.
    QCOMPARE(group->animationCount(), 1);
    QTRY_COMPARE(c->pos(), manager->pos(c));
    QCOMPARE(a->pos(), aPos);
}

void tst_InfoBarManager::reshownBarIsNotAddedTwice()
{
    Window window;
    InfoBarManager *manager = InfoBarManager::make(InfoBarPosition::TOP_RIGHT);
    InfoBar *bar = showBar(InfoBarPosition::TOP_RIGHT, &window.widget);
    QPropertyAnimation *slide = aniOf(bar, "slideAni");
    // The manager may still hold slides from elsewhere, so the count is compared with this one and
    // not with a fixed number.
    const auto slides = manager->slideAnis().size();
    // Showing the bar again sends it a second show event, the occasion on which it could be added
    // once more.
    bar->hide();
    bar->show();
    QCOMPARE(manager->infoBars(&window.widget), QList<InfoBar *>{bar});
    QCOMPARE(manager->slideAnis().size(), slides);
    QCOMPARE(aniOf(bar, "slideAni"), slide);
    // Added twice, the bar would have come to a stack that was not empty and been given a drop
    // animation.
    QVERIFY(!aniOf(bar, "dropAni"));
}

void tst_InfoBarManager::emptyStackKeepsItsEntry()
{
    Window window;
    InfoBarManager *manager = InfoBarManager::make(InfoBarPosition::TOP_LEFT);
    InfoBar *first = showBar(InfoBarPosition::TOP_LEFT, &window.widget);
    QParallelAnimationGroup *group = manager->aniGroup(&window.widget);
    QVERIFY(group);
    first->close();
    QVERIFY(manager->infoBars(&window.widget).isEmpty());
    // The same group is still there with no bars left, so the entry for this parent outlives its
    // last bar.
    QCOMPARE(manager->aniGroup(&window.widget), group);

    // The next bar there comes to an empty stack again; the manager still follows the parent.
    InfoBar *next = showBar(InfoBarPosition::TOP_LEFT, &window.widget);
    QVERIFY(!aniOf(next, "dropAni"));
    QTRY_COMPARE(next->pos(), QPoint(24, 24));
    // Moves the bar away first, since a TOP_LEFT bar rests at (24, 24) for any parent size and
    // would pass even if the resize went unnoticed.
    next->move(300, 300);
    window.widget.resize(900, 650);
    QCOMPARE(next->pos(), QPoint(24, 24));
}

void tst_InfoBarManager::parentlessBarIsIgnored()
{
    InfoBarManager *manager = InfoBarManager::make(InfoBarPosition::TOP_RIGHT);
    const auto slides = manager->slideAnis().size();
    QPointer<InfoBar> bar = showBar(InfoBarPosition::TOP_RIGHT, nullptr);
    QVERIFY(bar->isVisible());
    // With no parent there is no stack to join, so the bar gets no slide animation, yet it is
    // shown all the same.
    QCOMPARE(manager->slideAnis().size(), slides);
    QVERIFY(!aniOf(bar, "slideAni"));
    // Removing a bar that the manager does not hold has to do nothing, and the bar must still
    // close and delete itself.
    manager->remove(bar);
    bar->close();
    QTRY_VERIFY(bar.isNull());
}

void tst_InfoBarManager::foreignEventsPassUntouched()
{
    InfoBarManager *manager = InfoBarManager::make(InfoBarPosition::BOTTOM);
    QWidget stranger;
    QResizeEvent resize(QSize(10, 10), QSize(5, 5));
    // The stranger has no entry in the manager, so even a resize event must pass through.
    QVERIFY(!manager->eventFilter(&stranger, &resize));

    // On a parent it watches: other events move nothing, none is consumed.
    Window window;
    InfoBar *bar = showBar(InfoBarPosition::BOTTOM, &window.widget);
    // A slide still running would overwrite the move below.
    QTRY_COMPARE(aniOf(bar, "slideAni")->state(), QAbstractAnimation::Stopped);
    bar->move(5, 5);
    QEvent paint(QEvent::UpdateRequest);
    QVERIFY(!manager->eventFilter(&window.widget, &paint));
    QCOMPARE(bar->pos(), QPoint(5, 5));
    QWindowStateChangeEvent state(Qt::WindowNoState);
    // A change of window state places the bars again just as a resize does: the bar moved to (5,
    // 5) is back at once.
    QVERIFY(!manager->eventFilter(&window.widget, &state));
    QCOMPARE(bar->pos(), manager->pos(bar));
}

void tst_InfoBarManager::unheldBarHasNoPoint()
{
    Window window;
    // Built directly and never shown, so no manager takes it in. It is declared after the window
    // and therefore destroyed first, which keeps the parent from deleting an object on the stack.
    InfoBar bar(InfoBarIcon::INFORMATION, QStringLiteral("T"), QStringLiteral("C"), Qt::Horizontal, true, -1,
                InfoBarPosition::TOP, &window.widget);
    for (InfoBarPosition position : kPlaced) {
        // The null point (0, 0) cannot be mistaken for this bar's first place in a stack, which
        // keeps 24 from the edges it is set against.
        QCOMPARE(InfoBarManager::make(position)->pos(&bar), QPoint());
        QCOMPARE(InfoBarManager::make(position)->slideStartPos(&bar), QPoint());
    }
    QCOMPARE(InfoBarManager::make(InfoBarPosition::TOP)->pos(nullptr), QPoint());
}

// A bar deleted without closing never reaches remove.
void tst_InfoBarManager::deletedBarIsForgotten()
{
    Window window;
    InfoBarManager *manager = InfoBarManager::make(InfoBarPosition::TOP);
    const auto drops = manager->dropAnis().size();
    InfoBar *first = showBar(InfoBarPosition::TOP, &window.widget);
    InfoBar *second = showBar(InfoBarPosition::TOP, &window.widget);
    QPointer<QPropertyAnimation> drop = aniOf(second, "dropAni");
    delete second;
    // The list leaves out the dead bar at once, even before anything is pruned.
    QCOMPARE(manager->infoBars(&window.widget), QList<InfoBar *>{first});

    // The next use prunes the dead bar and its drop animation.
    InfoBar *third = showBar(InfoBarPosition::TOP, &window.widget);
    QVERIFY(drop.isNull());
    QCOMPARE(manager->aniGroup(&window.widget)->animationCount(), 1);
    // One more than at the start: the second bar's drop is gone and the third's has come.
    QCOMPARE(manager->dropAnis().size(), drops + 1);
    QCOMPARE(manager->pos(third).y(), 24 + first->height() + 16);

    delete first;
    window.widget.resize(820, 610);
    // With the first bar deleted, the third counts as the first of the stack, so its y falls back
    // to the margin of 24.
    QCOMPARE(third->pos(), QPoint(floorHalf(820 - third->width()), 24));
    // The third bar keeps the drop animation it got on joining, although no bar is before it any
    // longer.
    QCOMPARE(manager->aniGroup(&window.widget)->animationCount(), 1);
}

void tst_InfoBarManager::destroyedParentIsForgotten()
{
    InfoBarManager *manager = InfoBarManager::make(InfoBarPosition::BOTTOM_RIGHT);
    const auto slides = manager->slideAnis().size();
    const auto drops = manager->dropAnis().size();
    QPointer<QParallelAnimationGroup> group;
    // After the inner scope this points to a destroyed widget. The test uses it only as a key to
    // look up and never reads through it.
    const QWidget *key = nullptr;
    {
        Window window;
        key = &window.widget;
        showBar(InfoBarPosition::BOTTOM_RIGHT, &window.widget);
        showBar(InfoBarPosition::BOTTOM_RIGHT, &window.widget);
        group = manager->aniGroup(&window.widget);
        QVERIFY(group);
        // Two bars give one drop, as the first bar of a stack has none.
        QCOMPARE(manager->dropAnis().size(), drops + 1);
    }
    // Leaving the scope destroyed the window, and with it must go the group, the entry and the
    // animations of both bars. Were the entry kept, a later parent at the same address would
    // inherit it.
    QVERIFY(group.isNull());
    QVERIFY(!manager->aniGroup(key));
    QVERIFY(manager->infoBars(key).isEmpty());
    QCOMPARE(manager->slideAnis().size(), slides);
    QCOMPARE(manager->dropAnis().size(), drops);

    // A new parent, possibly at the same address, starts afresh.
    Window again;
    InfoBar *bar = showBar(InfoBarPosition::BOTTOM_RIGHT, &again.widget);
    QVERIFY(!aniOf(bar, "dropAni"));
    QCOMPARE(manager->infoBars(&again.widget), QList<InfoBar *>{bar});
}

void tst_InfoBarManager::removedAnimationsStayWithTheBar()
{
    Window window;
    InfoBarManager *manager = InfoBarManager::make(InfoBarPosition::TOP_RIGHT);
    showBar(InfoBarPosition::TOP_RIGHT, &window.widget);
    InfoBar *second = showBar(InfoBarPosition::TOP_RIGHT, &window.widget);
    QPointer<QPropertyAnimation> drop = aniOf(second, "dropAni");
    QPointer<QPropertyAnimation> slide = aniOf(second, "slideAni");
    QCOMPARE(slide->parent(), second);

    // While held, the drop animation belongs to the group. On removal it is handed to the bar, so
    // that it lives as long as the bar and is deleted with it.
    manager->remove(second);
    QVERIFY(!manager->dropAnis().contains(drop.data()));
    QVERIFY(!manager->slideAnis().contains(slide.data()));
    QCOMPARE(drop->parent(), second);
    QCOMPARE(aniOf(second, "dropAni"), drop.data());

    delete second;
    QVERIFY(drop.isNull());
    QVERIFY(slide.isNull());
}

void tst_InfoBarManager::secondCloseIsHarmless()
{
    Window window;
    InfoBarManager *manager = InfoBarManager::make(InfoBarPosition::BOTTOM_LEFT);
    InfoBar *first = showBar(InfoBarPosition::BOTTOM_LEFT, &window.widget);
    InfoBar *second = showBar(InfoBarPosition::BOTTOM_LEFT, &window.widget);
    QSignalSpy closed(first, &InfoBar::closedSignal);
    first->close();
    // The first close only schedules the deletion, and no event loop runs in between, so the
    // pointer is still valid here.
    first->close();
    // The signal goes out on each close, so the manager is told twice of a bar it has already let
    // go and must leave the second one in place.
    QCOMPARE(closed.count(), 2);
    QCOMPARE(manager->infoBars(&window.widget), QList<InfoBar *>{second});
}

void tst_InfoBarManager::keepsClearOfFocusAndPress_data()
{
    QTest::addColumn<InfoBarPosition>("position");
    // "focus": a key gave the control the focus; "press": a control that
    // takes none was clicked; "none": nothing to keep clear of.
    QTest::addColumn<QString>("control");
    // Whether the parent has room for the stack beside the control.
    QTest::addColumn<bool>("room");
    for (const InfoBarPosition position : {InfoBarPosition::BOTTOM, InfoBarPosition::BOTTOM_RIGHT, InfoBarPosition::TOP}) {
        const QString name = lumetta::toString(position);
        QTest::addRow("%s, focus", qPrintable(name)) << position << "focus" << true;
        QTest::addRow("%s, press", qPrintable(name)) << position << "press" << true;
        QTest::addRow("%s, nothing", qPrintable(name)) << position << "none" << true;
        QTest::addRow("%s, no room", qPrintable(name)) << position << "focus" << false;
    }
}

// A bar that lasts a moment never lies over the control the user pressed
// or the one with the focus: its stack stands past it, in its order, as far
// as the parent has room for that, and rests where its placement puts it otherwise.
void tst_InfoBarManager::keepsClearOfFocusAndPress()
{
    QFETCH(InfoBarPosition, position);
    QFETCH(QString, control);
    QFETCH(bool, room);
    Window window(QSize(800, 400));
    QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
    // A widget has the focus only in the active window, so the checks on hasFocus below depend on
    // this.
    QApplication::setActiveWindow(&window.widget);
    const bool top = rulesOf(position).y == YRule::Top;
    // Where the bars would rest, across the parent's width.
    auto *button = new PushButton(QStringLiteral("Download"), &window.widget);
    // With room, the button is a strip across the full width that the stack can stand past: y 40
    // to 79 for a top stack, 300 to 339 for a bottom one. Without, it covers 10 to 389 of the 400
    // and leaves only 10 pixels on either side.
    button->setGeometry(room ? QRect(0, top ? 40 : 300, 800, 40) : QRect(0, 10, 800, 380));
    button->show();
    auto *other = new PushButton(QStringLiteral("Elsewhere"), &window.widget);
    other->setGeometry(0, 180, 100, 30);
    other->show();
    // Takes the focus first and keeps it unless the control is "focus", so that the button does
    // not have it in the other rows.
    other->setFocus(Qt::TabFocusReason);
    if (control == "focus") {
        button->setFocus(Qt::TabFocusReason);
    } else if (control == "press") {
        // A button that takes no focus leaves the press as the only sign that it is in use.
        button->setFocusPolicy(Qt::NoFocus);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Makes sure the setup holds before any bar is shown: the button has the focus in the focus
    // rows and in no other.
    QTRY_COMPARE(button->hasFocus(), control == "focus");

    InfoBar *first = showBar(position, &window.widget, QStringLiteral("Task created"), 5000);
    InfoBar *second = showBar(position, &window.widget, QStringLiteral("Starting the download"), 5000);
    InfoBarManager *manager = InfoBarManager::make(position);
    const QRect kept = button->geometry();
    for (InfoBar *bar : {first, second}) {
        // At the end of its slide.
        auto *slide = bar->property("slideAni").value<QPropertyAnimation *>();
        QTRY_VERIFY(!slide || slide->state() == QAbstractAnimation::Stopped);
        const QRect at = bar->geometry();
        QVERIFY2(QRect(QPoint(), window.widget.size()).contains(at), qPrintable(QDebug::toString(at)));
        if (control == "none" || !room) {
            // pos gives the resting place without regard to the control, so equality here means
            // that the stack was not shifted.
            QCOMPARE(bar->pos(), manager->pos(bar));
        } else {
            QVERIFY2(!at.intersects(kept), qPrintable(QDebug::toString(at)));
            // Top stacks go below the control and bottom stacks above it. QRect::bottom is the
            // last row inside the rectangle, so a bar that just touches the control passes.
            QVERIFY(top ? at.top() > kept.bottom() : at.bottom() < kept.top());
        }
    }
    // In their order still, one beside the other as before.
    QCOMPARE(second->y() - first->y(), manager->pos(second).y() - manager->pos(first).y());
    // The parent resized: still clear.
    window.widget.resize(760, 400);
    // The button is in no layout and keeps its width of 800, so it still spans the narrower window
    // and the bars still have to avoid it.
    if (control != "none" && room)
        QVERIFY(!first->geometry().intersects(button->geometry()) && !second->geometry().intersects(button->geometry()));
}

void tst_InfoBarManager::keepsClearBesideATallBand_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("pressed") << "press";
    QTest::newRow("focus") << "focus";
}

// A parent whose band of lasting bars is tall leaves a bar of a moment
// little room above it, and a control near the parent's top leaves none
// above that: the bar then stands below the control, never over it.
void tst_InfoBarManager::keepsClearBesideATallBand()
{
    QFETCH(QString, control);
    QWidget host;
    host.resize(640, 400);
    auto *band = new lumetta::InfoBarArea(&host);
    band->setMargins(QMargins(24, 8, 24, 0));
    auto *button = new PushButton(QStringLiteral("Download"), &host);
    // Only 20 pixels are left above the button, which covers y 20 to 119, so the bar can go
    // nowhere but below it.
    button->setGeometry(24, 20, 592, 100);
    if (control == "press")
        button->setFocusPolicy(Qt::NoFocus);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QApplication::setActiveWindow(&host);
    QTRY_VERIFY(host.isActiveWindow());
    // The store's lock, pinned and long: the band takes its most.
    InfoBar *lock = InfoBar::new_(InfoBarIcon::WARNING, QStringLiteral("The task store is locked"),
                                  longerContent() + QLatin1Char('\n') + longerContent() + QLatin1Char('\n')
                                      + longerContent(),
                                  Qt::Horizontal, true, -1, InfoBarPosition::BOTTOM, &host);
    lock->setPinned(true);
    // The lasting bar has to be inside the band, and the band grown past 100, before the next bar
    // is shown; otherwise there would be more room at the bottom than the case is about.
    QTRY_VERIFY(band->holds(lock) && band->height() > 100);
    if (control == "focus")
        button->setFocus(Qt::TabFocusReason);
    else
        QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(button->hasFocus(), control == "focus");

    // Six lines of content make the bar tall enough to reach the button from its resting place,
    // which is verified below.
    auto *toast = InfoBar::new_(InfoBarIcon::SUCCESS, QStringLiteral("Task created"),
                                QStringLiteral("Please check the download task\nThe first line\nThe second line\n"
                                               "The third line\nThe fourth line\nThe fifth line"),
                                Qt::Horizontal, true, 5000, InfoBarPosition::BOTTOM, &host);
    InfoBarManager *manager = InfoBarManager::make(InfoBarPosition::BOTTOM);
    auto *slide = aniOf(toast, "slideAni");
    QTRY_VERIFY(!slide || slide->state() == QAbstractAnimation::Stopped);
    // Where it rests it would lie over the control, and above it there is no room.
    QVERIFY(QRect(manager->pos(toast), toast->size()).intersects(button->geometry()));
    // The room above is 20 pixels, less than the bar's height with the spacing, so standing above
    // the control is ruled out.
    QVERIFY(button->y() < toast->height() + InfoBarManager::SPACING);
    QVERIFY2(!toast->geometry().intersects(button->geometry()), qPrintable(QDebug::toString(toast->geometry())));
    QVERIFY2(host.rect().contains(toast->geometry()), qPrintable(QDebug::toString(toast->geometry())));
    // The button's last row is 20 + 100 - 1 = 119, so the bar has to start at 120 or lower.
    QVERIFY(toast->y() > button->geometry().bottom());
}

// Supplies a main that creates the QApplication these widgets need and runs the slots. The moc
// output is included after it because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_MAIN(tst_InfoBarManager)
#include "tst_info_bar_manager.moc"
