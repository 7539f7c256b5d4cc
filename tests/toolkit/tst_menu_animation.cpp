/*
 * Opens menus of a known size with each animation type and checks where they start, where they
 * end, what part of them is masked and how much room their list may take. exec() has
 * MenuAnimationManager::make() create a manager for the type, and the manager works out the end
 * position and moves the window there. The tests read the starting state right after exec(),
 * before the event loop can advance anything, and then poll until the animation has stopped. The
 * registry of manager classes is shared by all tests in the process, so a type registered by one
 * stays known to the others.
 */
#include "toolkit/components/widgets/menu.h"

#include <QCursor>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QtTest>

#include <memory>
#include <stdexcept>

using lumetta::MenuAnimationManager;
using lumetta::MenuAnimationType;

// Lets the enum pass through QTest columns, which hold their values as QVariant. The macro
// specialises a template and has to stand at global scope.
Q_DECLARE_METATYPE(MenuAnimationType)

namespace {

// A menu whose window is 224 x 100: a 200 x 72 list inside the default margins.
std::unique_ptr<RoundMenu> makeMenu()
{
    auto menu = std::make_unique<RoundMenu>();
    menu->view->setFixedSize(200, 72);
    menu->adjustSize();
    return menu;
}

// Does not open anything of its own.
class CountingManager : public MenuAnimationManager
{
public:
    using MenuAnimationManager::MenuAnimationManager;
};

} // namespace

class tst_MenuAnimation : public QObject
{
    Q_OBJECT

private slots:
    // Keeps the real pointer off the menus, which matters most where hover events are counted.
    void init() { QCursor::setPos(400, 400); }

    void placement_data();
    void placement();
    void fadeIn_data();
    void fadeIn();
    void availableViewSize_data();
    void availableViewSize();
    void registry();
    void invalidTypeLeavesMenuAlone();
    void execVariants();
    void subMenuSelectsItsRow();
    void adjustPosition();
    void listRefreshDuringSlide();
};

void tst_MenuAnimation::placement_data()
{
    QTest::addColumn<MenuAnimationType>("type");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<int>("startOffset");
    QTest::addColumn<QRegion>("finalMask");

    // Window 224 x 100, mask 344 x 120; screen 0..799.
    const QRegion none;
    QTest::newRow("none") << MenuAnimationType::NONE << QPoint(100, 100) << QPoint(88, 96) << 0 << none;
    QTest::newRow("drop down") << MenuAnimationType::DROP_DOWN << QPoint(100, 100) << QPoint(88, 96) << -52
                               << QRegion(0, 0, 344, 120);
    QTest::newRow("drop down near the bottom") << MenuAnimationType::DROP_DOWN << QPoint(100, 780)
                                               << QPoint(88, 799 - 100 + 10) << -52 << QRegion(0, 0, 344, 120);
    QTest::newRow("drop down near the right") << MenuAnimationType::DROP_DOWN << QPoint(790, 100)
                                              << QPoint(799 - 224 - 5, 96) << -52 << QRegion(0, 0, 344, 120);
    QTest::newRow("drop down left of the screen") << MenuAnimationType::DROP_DOWN << QPoint(5, 100)
                                                  << QPoint(-7, 96) << -52 << QRegion(0, 0, 344, 120);
    // The lowest 8 px stay masked after a pull-up.
    QTest::newRow("pull up") << MenuAnimationType::PULL_UP << QPoint(100, 300) << QPoint(88, 210) << 52
                             << QRegion(0, 0, 344, 92);
    QTest::newRow("pull up near the top") << MenuAnimationType::PULL_UP << QPoint(100, 50) << QPoint(88, 4) << 52
                                          << QRegion(0, 0, 344, 92);
}

void tst_MenuAnimation::placement()
{
    QFETCH(MenuAnimationType, type);
    QFETCH(QPoint, pos);
    QFETCH(QPoint, end);
    QFETCH(int, startOffset);
    QFETCH(QRegion, finalMask);

    auto menu = makeMenu();
    QCOMPARE(menu->size(), QSize(224, 100));
    // Asks a separate manager for the end position first, so a wrong calculation can be told apart
    // from a wrong slide.
    QCOMPARE(MenuAnimationManager::make(menu.get(), type)->_endPosition(pos), end);

    menu->exec(pos, true, type);
    QVERIFY(menu->isVisible());
    // No events have been handled since exec(), so the window is still at its starting point: 52
    // above the end when dropping down, 52 below it when pulling up.
    QCOMPARE(menu->pos(), end + QPoint(0, startOffset));
    if (startOffset) {
        // The visible band starts at the final top edge during the whole slide.
        QCOMPARE(menu->mask().boundingRect().top(), -startOffset);
        QCOMPARE(menu->aniManager->ani()->duration(), 250);
        QCOMPARE(menu->aniManager->ani()->easingCurve().type(), QEasingCurve::OutQuad);
    }
    // The position can reach its end value before the animation reports that it has stopped. The
    // next check therefore waits for the state too, before the final mask is read.
    QTRY_COMPARE(menu->pos(), end);
    if (startOffset)
        QTRY_COMPARE(menu->aniManager->ani()->state(), QAbstractAnimation::Stopped);
    QCOMPARE(menu->mask(), finalMask);
    QCOMPARE(menu->windowOpacity(), 1.0);
}

void tst_MenuAnimation::fadeIn_data()
{
    QTest::addColumn<MenuAnimationType>("type");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<int>("startOffset");
    QTest::addColumn<int>("slideDuration");

    // The start is 8 pixels off instead of 52, because fading does most of the work. A pull-up
    // ends 5 pixels lower than the masked one: 300 - 100 + 15 = 215.
    QTest::newRow("drop down") << MenuAnimationType::FADE_IN_DROP_DOWN << QPoint(100, 100) << QPoint(88, 96) << -8
                               << 150;
    QTest::newRow("drop down near the bottom") << MenuAnimationType::FADE_IN_DROP_DOWN << QPoint(100, 790)
                                               << QPoint(88, 709) << -8 << 150;
    QTest::newRow("pull up") << MenuAnimationType::FADE_IN_PULL_UP << QPoint(100, 300) << QPoint(88, 215) << 8
                             << 200;
    QTest::newRow("pull up near the top") << MenuAnimationType::FADE_IN_PULL_UP << QPoint(100, 30) << QPoint(88, 4)
                                          << 8 << 200;
    QTest::newRow("pull up near the right") << MenuAnimationType::FADE_IN_PULL_UP << QPoint(795, 300)
                                            << QPoint(570, 215) << 8 << 200;
}

void tst_MenuAnimation::fadeIn()
{
    QFETCH(MenuAnimationType, type);
    QFETCH(QPoint, pos);
    QFETCH(QPoint, end);
    QFETCH(int, startOffset);
    QFETCH(int, slideDuration);

    auto menu = makeMenu();
    menu->exec(pos, true, type);
    // The cast gives null for a manager of another kind, and the check below stops the test before
    // it is used.
    auto *manager = dynamic_cast<lumetta::FadeInMenuAnimationManagerBase *>(menu->aniManager.get());
    QVERIFY(manager);
    QCOMPARE(menu->pos(), end + QPoint(0, startOffset));
    QCOMPARE(menu->windowOpacity(), 0.0);
    QCOMPARE(manager->opacityAni->duration(), 150);
    QCOMPARE(manager->ani()->duration(), slideDuration);
    // A parallel group lasts as long as its longest member. The fade takes 150, so the slide of
    // 150 or 200 decides.
    QCOMPARE(manager->aniGroup->duration(), slideDuration);
    QCOMPARE(manager->ani()->parent(), manager->aniGroup);

    // Waits for the whole group, so that neither the position nor the opacity is read too early.
    QTRY_COMPARE(manager->aniGroup->state(), QAbstractAnimation::Stopped);
    QCOMPARE(menu->pos(), end);
    QCOMPARE(menu->windowOpacity(), 1.0);
    QVERIFY(menu->mask().isEmpty());
}

void tst_MenuAnimation::availableViewSize_data()
{
    QTest::addColumn<MenuAnimationType>("type");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QSize>("room");

    // NONE ignores the point. Dropping down leaves 799 - y - 10, so 100 gives 689, and pulling up
    // leaves y - 28, so 300 gives 272. Results below 1 are raised to 1, except for the fade-in
    // pull-up, where 20 - 28 stays -8.
    QTest::newRow("none") << MenuAnimationType::NONE << QPoint(100, 795) << QSize(700, 700);
    QTest::newRow("drop down") << MenuAnimationType::DROP_DOWN << QPoint(100, 100) << QSize(700, 689);
    QTest::newRow("drop down at the bottom") << MenuAnimationType::DROP_DOWN << QPoint(100, 789) << QSize(700, 1);
    QTest::newRow("drop down below the screen") << MenuAnimationType::DROP_DOWN << QPoint(100, 900) << QSize(700, 1);
    QTest::newRow("pull up") << MenuAnimationType::PULL_UP << QPoint(100, 300) << QSize(700, 272);
    QTest::newRow("pull up at the top") << MenuAnimationType::PULL_UP << QPoint(100, 28) << QSize(700, 1);
    QTest::newRow("fade-in drop down at the bottom")
        << MenuAnimationType::FADE_IN_DROP_DOWN << QPoint(100, 795) << QSize(700, 1);
    QTest::newRow("fade-in pull up") << MenuAnimationType::FADE_IN_PULL_UP << QPoint(100, 300) << QSize(700, 272);
    QTest::newRow("fade-in pull up at the top")
        << MenuAnimationType::FADE_IN_PULL_UP << QPoint(100, 20) << QSize(700, -8);
}

// Asking for the room must not have side effects, since a list does so just to compute its size.
void tst_MenuAnimation::availableViewSize()
{
    QFETCH(MenuAnimationType, type);
    QFETCH(QPoint, pos);
    QFETCH(QSize, room);

    auto menu = makeMenu();
    const QPoint before = menu->pos();
    const auto animations = menu->findChildren<QAbstractAnimation *>().size();
    {
        // The manager lives in its own block, so it is destroyed before the animations are counted
        // and has to take its own with it.
        auto manager = MenuAnimationManager::make(menu.get(), type);
        QCOMPARE(manager->availableViewSize(pos), room);
    }
    QCOMPARE(menu->pos(), before);
    QCOMPARE(menu->windowOpacity(), 1.0);
    QVERIFY(menu->mask().isEmpty());
    QCOMPARE(menu->findChildren<QAbstractAnimation *>().size(), animations);
}

void tst_MenuAnimation::registry()
{
    RoundMenu menu;
    auto first = MenuAnimationManager::make(&menu, MenuAnimationType::DROP_DOWN);
    auto second = MenuAnimationManager::make(&menu, MenuAnimationType::DROP_DOWN);
    QVERIFY(first.get() != second.get());
    QVERIFY(dynamic_cast<lumetta::DropDownMenuAnimationManager *>(first.get()));

    // A taken type keeps its first class.
    MenuAnimationManager::register_<CountingManager>(MenuAnimationType::DROP_DOWN);
    QVERIFY(dynamic_cast<lumetta::DropDownMenuAnimationManager *>(
        MenuAnimationManager::make(&menu, MenuAnimationType::DROP_DOWN).get()));

    const std::pair<MenuAnimationType, const char *> types[] = {
        {MenuAnimationType::NONE, "MenuAnimationType.NONE"},
        {MenuAnimationType::PULL_UP, "MenuAnimationType.PULL_UP"},
        {MenuAnimationType::FADE_IN_PULL_UP, "MenuAnimationType.FADE_IN_PULL_UP"},
    };
    for (const auto &[type, text] : types)
        QCOMPARE(lumetta::toString(type), QString::fromLatin1(text));

    try {
        MenuAnimationManager::make(&menu, static_cast<MenuAnimationType>(9));
        QFAIL("no error");
    } catch (const std::invalid_argument &e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("`9` is an invalid menu animation type."));
    }

    // A newly registered type becomes available.
    const auto extra = static_cast<MenuAnimationType>(7);
    // This registration lasts until the process ends. The tests for invalid types use 8 and 9,
    // which therefore have to stay unregistered.
    MenuAnimationManager::register_<CountingManager>(extra);
    QVERIFY(dynamic_cast<CountingManager *>(MenuAnimationManager::make(&menu, extra).get()));
}

void tst_MenuAnimation::invalidTypeLeavesMenuAlone()
{
    auto menu = makeMenu();
    // A first opening gives the menu a manager and a known position. The failing call must leave
    // both alone, so the manager has to be created before anything is replaced, moved or shown.
    menu->exec(QPoint(100, 100), true, MenuAnimationType::NONE);
    menu->hide();
    lumetta::MenuAnimationManager *previous = menu->aniManager.get();
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, menu->exec(QPoint(300, 300), true, static_cast<MenuAnimationType>(8)));
    QVERIFY(!menu->isVisible());
    QCOMPARE(menu->aniManager.get(), previous);
    QCOMPARE(menu->pos(), QPoint(88, 96));
}

void tst_MenuAnimation::execVariants()
{
    // ani is not read, and exec_ is the same operation.
    auto a = makeMenu();
    auto b = makeMenu();
    auto c = makeMenu();
    a->exec(QPoint(200, 200), true, MenuAnimationType::DROP_DOWN);
    b->exec(QPoint(200, 200), false, MenuAnimationType::DROP_DOWN);
    c->exec_(QPoint(200, 200));
    // Compared before any event is handled, so equal positions mean equal starting points.
    QCOMPARE(b->pos(), a->pos());
    QCOMPARE(c->pos(), a->pos());
    QVERIFY(dynamic_cast<lumetta::DropDownMenuAnimationManager *>(c->aniManager.get()));
    // Waiting for the menu opened last is enough, since the other two started earlier with the
    // same duration.
    QTRY_COMPARE(c->pos(), QPoint(188, 196));
    QCOMPARE(a->pos(), QPoint(188, 196));
    QCOMPARE(b->pos(), QPoint(188, 196));
}

void tst_MenuAnimation::subMenuSelectsItsRow()
{
    RoundMenu menu;
    RoundMenu sub(QStringLiteral("Sub"));
    QAction action(QStringLiteral("Action"));
    sub.addAction(&action);
    menu.addMenu(&sub);
    menu.exec(QPoint(100, 100), true, MenuAnimationType::NONE);
    // Shows that opening the parent selects nothing, so the selection below must come from the
    // sub-menu being opened.
    QVERIFY(menu.view->selectedItems().isEmpty());
    sub.exec(QPoint(300, 100), true, MenuAnimationType::NONE);
    QCOMPARE(menu.view->selectedItems(), QList<QListWidgetItem *>{sub.menuItem});
    QVERIFY(sub.view->selectedItems().isEmpty());
}

void tst_MenuAnimation::adjustPosition()
{
    auto menu = makeMenu();
    menu->move(300, 300);
    menu->adjustPosition();
    // Each call shifts the window left by 12, the left margin. Calling it twice on the same menu
    // therefore moves it twice, from 300 to 288 to 276.
    QCOMPARE(menu->pos(), QPoint(288, 300));
    menu->adjustPosition();
    QCOMPARE(menu->pos(), QPoint(276, 300));

    // Too low: the panel ends where the top edge was.
    const int h = menu->layout()->sizeHint().height();
    // From 750 the window would run past the bottom of the screen, so it is turned upwards. With a
    // height of 100 the new top is 750 - 100 + 20 = 670.
    menu->move(300, 750);
    menu->adjustPosition();
    QCOMPARE(menu->pos(), QPoint(288, 750 - h + 20));
}

void tst_MenuAnimation::listRefreshDuringSlide()
{
    auto menu = makeMenu();
    int hovers = 0;
    struct HoverCounter : QObject
    {
        int *count;
        explicit HoverCounter(int *c) : count(c) {}
        // Returns false so that the list still receives the events that are counted.
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::HoverEnter)
                ++*count;
            return false;
        }
    } counter(&hovers);
    menu->view->installEventFilter(&counter);

    menu->exec(QPoint(100, 100), true, MenuAnimationType::NONE);
    QCOMPARE(hovers, 0);
    menu->hide();
    // The window covers at most x 88 to 311 and ends above y = 196, far from the pointer at (400,
    // 400). A hover event therefore comes from the slide itself and not from the mouse.
    menu->exec(QPoint(100, 100), true, MenuAnimationType::DROP_DOWN);
    QVERIFY(hovers >= 1);
    QVERIFY(menu->view->testAttribute(Qt::WA_UnderMouse));
    // Lets the slide finish before the menu and the counter are destroyed.
    QTRY_COMPARE(menu->aniManager->ani()->state(), QAbstractAnimation::Stopped);
}

QTEST_MAIN(tst_MenuAnimation)
#include "tst_menu_animation.moc"
