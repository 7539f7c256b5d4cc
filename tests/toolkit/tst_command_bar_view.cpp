/*
 * Drives a CommandBarView inside a real top-level window and compares its geometry, pixels and
 * menu state with exact values. Most tests build a ViewFixture, fill the view through the calls it
 * forwards to its bar, show the window, then read members such as bar, hBoxLayout and
 * _isMenuVisible directly. Content and size are set before show(), because the pixel and position
 * checks rely on a finished layout. Colours are read by grabbing the view, and expected menu
 * positions are worked out from the more button's place on screen. The theme is state shared by
 * the whole process, so it is put back around every test.
 */
#include "button_probe.h"

#include "toolkit/common/font.h"
#include "toolkit/components/widgets/command_bar.h"

#include <QHBoxLayout>
#include <QtTest>

#include <memory>

using lumetta::MenuAnimationType;
using lumetta::SorvelIcon;

namespace {

// Recolours what the flyout view base paints; the panel keeps its own colours.
class RecolouredView : public CommandBarView
{
public:
    using CommandBarView::CommandBarView;
    // panelColours() expects the same colours from this class as from the plain view, so a panel
    // that took its paint from these two overrides would show up as magenta or green.
    QColor backgroundColor() const override { return Qt::magenta; }
    QColor borderColor() const override { return Qt::green; }
};

// A view inside a frameless, unpainted window at a known screen position, so
// that grabbing the view shows its own pixels over transparency.
struct ViewFixture
{
    explicit ViewFixture(bool recoloured = false)
    {
        host = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
        // With the view at (20, 40) inside, its top left is meant to land at (220, 340) on screen,
        // which leaves room for a menu above and below and keeps it clear of the cursor parked by
        // init().
        host->setGeometry(200, 300, 500, 200);
        view = recoloured ? new RecolouredView(host.get()) : new CommandBarView(host.get());
        view->move(20, 40);
    }
    QAction *action(const QString &text, const lumetta::SorvelIconBase &icon = SorvelIcon::ADD)
    {
        // The vector holds pointers, so an action keeps its address when the vector grows, and the
        // raw pointer returned stays valid as long as the fixture.
        actions.push_back(std::make_unique<lumetta::Action>(icon, text));
        return actions.back().get();
    }
    bool show()
    {
        host->show();
        // Gives false on a timeout. Callers wrap it in QVERIFY themselves, since a QVERIFY in here
        // would leave this helper and not the test.
        return QTest::qWaitForWindowExposed(host.get());
    }

    // Members are destroyed in reverse order: the actions go first, while the bar and its buttons
    // still live inside host. The buttons therefore have to survive the loss of their actions.
    std::unique_ptr<QWidget> host;
    // Owned by host as its child, so it must not be deleted here.
    CommandBarView *view;
    std::vector<std::unique_ptr<lumetta::Action>> actions;
};

// Measures the list on a throwaway menu that no view has adjusted. The width depends on the
// platform's font, which is why joinedMenu() derives its bar width from this result instead of a
// fixed number.
int naturalListWidth(QAction *action)
{
    CommandViewMenu menu;
    menu.addAction(action);
    return menu.view->width();
}

QColor at(QWidget *w, int x, int y)
{
    // grab() renders the widget at once, so each call sees the current state without waiting for a
    // paint event. x and y are image pixels, which equal widget coordinates at a device pixel
    // ratio of 1.
    return w->grab().toImage().pixelColor(x, y);
}

// The 1-px outline is centred on the edge of (1, 1, w - 2, h - 2): the first
// column inside is half outline, half fill.
QColor outlineOverFill(const QColor &border, const QColor &fill)
{
    // The pen covers x from 0.5 to 1.5, and pixel column 1 spans 1 to 2, so half of it is covered.
    // Hence alpha 0.5, and a small tolerance in the callers for rounding.
    QColor half = border;
    half.setAlphaF(0.5);
    return probe::over(half, fill);
}

} // namespace

class tst_CommandBarView : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and again before each of its data rows.
    void init()
    {
        lumetta::setTheme(lumetta::Theme::LIGHT);
        // Parks the cursor outside the windows opened here, so that no hover state changes the
        // grabbed pixels.
        QCursor::setPos(10, 10);
    }
    // Runs even when a failed check has left the test early, so a dark row cannot pass its theme
    // on.
    void cleanup() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    void newView();
    void forwarders();
    void suitableWidth();
    void panelColours_data();
    void panelColours();
    void joinedMenu_data();
    void joinedMenu();
    void squareCornersWhileOpen_data();
    void squareCornersWhileOpen();
    void barWithoutView();
    void taskPageBar_data();
    void taskPageBar();
    void taskPageBarWithoutRestart();
};

void tst_CommandBarView::newView()
{
    CommandBarView view;
    QCOMPARE(view.bar->parentWidget(), &view);
    QVERIFY(view.isButtonTight());
    QCOMPARE(view.iconSize(), QSize(14, 14));
    QCOMPARE(view.toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(view.spacing(), 4);
    QVERIFY(view.bar->isMenuDropDown());
    QVERIFY(view.bar->_menuAnimation == MenuAnimationType::FADE_IN_DROP_DOWN);
    // The layout's 6-px margins are not counted: an empty bar gives 0, not 12.
    QCOMPARE(view.suitableWidth(), 0);
    QVERIFY(!view._isMenuVisible);
    QCOMPARE(view.layout(), view.hBoxLayout);
    QCOMPARE(view.hBoxLayout->contentsMargins(), QMargins(6, 6, 6, 6));
    // This constraint ties the view's minimum and maximum size to the layout. joinedMenu() relies
    // on it when it sets the view's width by fixing the bar's.
    QCOMPARE(view.hBoxLayout->sizeConstraint(), QLayout::SetMinAndMaxSize);
    QCOMPARE(view.hBoxLayout->count(), 1);
    QCOMPARE(view.hBoxLayout->itemAt(0)->widget(), view.bar);

    // One call has to switch both the direction flag and the animation the bar opens its menu
    // with.
    view.setMenuDropDown(false);
    QVERIFY(!view.bar->isMenuDropDown());
    QVERIFY(view.bar->_menuAnimation == MenuAnimationType::FADE_IN_PULL_UP);
}

void tst_CommandBarView::forwarders()
{
    ViewFixture f;
    CommandBarView *view = f.view;
    QAction *a = f.action("A"), *b = f.action("B"), *c = f.action("C"), *h = f.action("H");

    CommandButton *button = view->addAction(a);
    QVERIFY(button);
    QCOMPARE(button->parentWidget(), view->bar);
    // A second add of the same action is refused with a null result, so no duplicate button
    // appears.
    QVERIFY(!view->addAction(a));
    view->addActions({b});
    QVERIFY(view->insertAction(b, c));
    view->addSeparator();
    view->insertSeparator(0);
    view->addHiddenActions({h});
    auto *w = new QWidget;
    w->setFixedSize(10, 10);
    view->addWidget(w, 3, Qt::AlignRight);
    QCOMPARE(w->parentWidget(), view->bar);
    // The added widget went into the bar; the view's own layout still holds nothing but the bar.
    QCOMPARE(view->hBoxLayout->count(), 1);

    // C was inserted before B, and hidden actions come after the shown ones. The qualified call
    // below reads QWidget's own action list, which the view leaves empty.
    QCOMPARE(view->actions(), QList<QAction *>({a, c, b, h}));
    QVERIFY(view->QWidget::actions().isEmpty());
    // Separator, A, C, B, separator, w: six entries. The hidden action H has no entry of its own.
    QCOMPARE(view->bar->_widgets.size(), 6);

    view->removeHiddenAction(h);
    QVERIFY(view->bar->_hiddenActions.isEmpty());
    view->removeAction(c);
    view->removeWidget(w);
    // Without C and w there remain the two separators, A and B.
    QCOMPARE(view->bar->_widgets.size(), 4);

    view->setSpaing(6);
    QCOMPARE(view->spacing(), 6);
    view->setButtonTight(false);
    QVERIFY(!view->bar->isButtonTight());
    view->setIconSize(QSize(18, 18));
    QCOMPARE(view->bar->iconSize(), QSize(18, 18));
    view->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QCOMPARE(view->bar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);

    const QFont viewFont = view->QWidget::font();
    // The font must reach the bar and the buttons it already has, while the view's own font stays
    // as it was.
    view->setFont(lumetta::getFont(16));
    QCOMPARE(view->bar->font().pixelSize(), 16);
    QCOMPARE(button->font().pixelSize(), 16);
    QCOMPARE(view->QWidget::font(), viewFont);
}

void tst_CommandBarView::suitableWidth()
{
    ViewFixture f;
    auto *w = new QWidget;
    w->setFixedSize(200, 34);
    f.view->addWidget(w);
    QCOMPARE(f.view->bar->suitableWidth(), 200);
    QCOMPARE(f.view->suitableWidth(), 200);
    f.view->setContentsMargins(3, 0, 5, 0);
    // The widget's contents margins do count, unlike those of the layout: 200 + 3 + 5 = 208.
    QCOMPARE(f.view->suitableWidth(), 208);
}

void tst_CommandBarView::panelColours_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("recoloured");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("border");
    QTest::newRow("light") << false << false << lumetta::kCommandBarViewFillLight
                           << lumetta::kCommandBarViewBorderLight;
    QTest::newRow("dark") << true << false << lumetta::kCommandBarViewFillDark << lumetta::kCommandBarViewBorderDark;
    QTest::newRow("light, subclass recolours the base")
        << false << true << lumetta::kCommandBarViewFillLight << lumetta::kCommandBarViewBorderLight;
    QTest::newRow("dark, subclass recolours the base")
        << true << true << lumetta::kCommandBarViewFillDark << lumetta::kCommandBarViewBorderDark;
}

void tst_CommandBarView::panelColours()
{
    QFETCH(bool, dark);
    QFETCH(bool, recoloured);
    QFETCH(QColor, fill);
    QFETCH(QColor, border);

    ViewFixture f(recoloured);
    f.view->addAction(f.action("A"));
    f.view->resizeToSuitableWidth();
    QVERIFY(f.show());
    // A tight button in the 6-px layout margins.
    QCOMPARE(f.view->size(), QSize(36 + 12, 34 + 12));
    // A theme change shows at the next paint.
    lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT);
    // Halfway down, the rounded corners are out of the way. Column 3 lies between the outline,
    // which ends at 1.5, and the button, which starts at 6, so it shows pure fill.
    const int mid = f.view->height() / 2;
    QCOMPARE(at(f.view, 3, mid), fill);
    QVERIFY(probe::near(at(f.view, 1, mid), outlineOverFill(border, fill), 2));
    // The corners are round: outside them the view paints nothing.
    QCOMPARE(at(f.view, 2, 2), at(f.view, 0, 0));
}

void tst_CommandBarView::joinedMenu_data()
{
    QTest::addColumn<int>("overhang"); // list width - view width
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("isLong");
    QTest::addColumn<bool>("widened");

    // A narrower list is stretched to the view: a 200-px list under a 240-px view becomes 240
    // wide. From 0 to 5 px of overhang nothing changes, and at 6 the list counts as long.
    QTest::newRow("narrower: widened") << -40 << true << false << true;
    QTest::newRow("as wide") << 0 << true << false << false;
    QTest::newRow("5 px wider: not long") << 5 << true << false << false;
    QTest::newRow("6 px wider: long") << 6 << true << true << false;
    QTest::newRow("pull up, narrower") << -40 << false << false << true;
    QTest::newRow("pull up, long") << 6 << false << true << false;
}

void tst_CommandBarView::joinedMenu()
{
    QFETCH(int, overhang);
    QFETCH(bool, down);
    QFETCH(bool, isLong);
    QFETCH(bool, widened);

    ViewFixture f;
    QAction *row = f.action(QStringLiteral("A row of moderate length"));
    const int listWidth = naturalListWidth(row);
    f.view->setMenuDropDown(down);
    f.view->addHiddenAction(row);
    // The 12 px are the layout's side margins. For a 200-px list and an overhang of 6, the bar
    // gets 182 and the view 194.
    f.view->bar->setFixedWidth(listWidth - overhang - 12);
    QVERIFY(f.show());
    QCOMPARE(f.view->width(), listWidth - overhang);

    f.view->bar->moreButton->click();
    auto *menu = f.view->bar->findChild<CommandViewMenu *>();
    QVERIFY(menu);
    QVERIFY(f.view->_isMenuVisible);
    QCOMPARE(menu->view->objectName(), QStringLiteral("commandListWidget"));
    QCOMPARE(menu->view->property("dropDown").toBool(), down);
    QCOMPARE(menu->view->property("long").toBool(), isLong);
    QCOMPARE(menu->view->width(), widened ? f.view->width() : listWidth);

    const QMargins margins = menu->layout()->contentsMargins();
    QCOMPARE(margins, down ? QMargins(12, 8, 12, 20) : QMargins(12, 20, 12, 8));
    // The side margins add 12 + 12 = 24. Top and bottom swap with the direction but add up to 8 +
    // 20 = 28 either way.
    QCOMPARE(menu->size(), menu->view->size() + QSize(24, 28));
    QVERIFY(menu->shadowEffect);
    QCOMPARE(menu->shadowEffect->color().alpha(), down ? 30 : 0);

    // The list's right edge meets the more button's end; drop-down windows
    // go 4 px above the point, pull-up windows end 15 px below it.
    QWidget *more = f.view->bar->moreButton;
    // Across, 12 + 40 + 18 less the two 12s puts the list's right edge 46 px right of the more
    // button's left edge. Downwards the window starts at 34 - 4 = 30 below the button's top;
    // upwards it ends at -13 + 15 = 2 below it, and the list 8 px higher.
    const QPoint pos = more->mapToGlobal(QPoint(-menu->width() + 12 + 40 + 18, down ? 34 : -13));
    const QPoint end = down ? pos - QPoint(12, 4) : QPoint(pos.x() - 12, pos.y() - menu->height() + 15);
    // Position and opacity are animated, so both are polled until they reach their end values.
    QTRY_COMPARE(menu->pos(), end);
    QTRY_COMPARE(menu->windowOpacity(), 1.0);

    // Closing clears _isMenuVisible at once, but the menu object goes away later. The QPointer
    // turns null at that moment, without the dead pointer being touched.
    QPointer<CommandViewMenu> guard(menu);
    menu->close();
    QVERIFY(!f.view->_isMenuVisible);
    QTRY_VERIFY(!guard);
}

void tst_CommandBarView::squareCornersWhileOpen_data()
{
    QTest::addColumn<bool>("down");
    QTest::newRow("drop down: bottom corners") << true;
    QTest::newRow("pull up: top corners") << false;
}

void tst_CommandBarView::squareCornersWhileOpen()
{
    QFETCH(bool, down);
    ViewFixture f;
    f.view->setMenuDropDown(down);
    f.view->addAction(f.action("A"));
    f.view->addHiddenAction(f.action("H"));
    f.view->resizeToSuitableWidth();
    QVERIFY(f.show());
    const int w = f.view->width();
    const int h = f.view->height();
    // Both points sit 2 px in from a corner, outside the arc of a round corner but inside a square
    // one. farSide is diagonally opposite and must stay round.
    const QPoint menuSide = down ? QPoint(2, h - 3) : QPoint(2, 2);
    const QPoint farSide = down ? QPoint(w - 3, 2) : QPoint(w - 3, h - 3);
    // Nothing is painted at the very corner pixel, open or not.
    const QColor outside = at(f.view, 0, 0);
    QCOMPARE(at(f.view, menuSide.x(), menuSide.y()), outside);

    f.view->bar->moreButton->click();
    auto *menu = f.view->bar->findChild<CommandViewMenu *>();
    QVERIFY(menu);
    QCOMPARE(at(f.view, menuSide.x(), menuSide.y()), QColor(248, 248, 248));
    // The mirrored point on the same edge: x = w - 2 - 1 = w - 3.
    QCOMPARE(at(f.view, w - menuSide.x() - 1, menuSide.y()), QColor(248, 248, 248));
    QCOMPARE(at(f.view, farSide.x(), farSide.y()), outside);

    menu->close();
    // The corner has to turn round again as soon as the menu closes.
    QCOMPARE(at(f.view, menuSide.x(), menuSide.y()), outside);
}

void tst_CommandBarView::barWithoutView()
{
    // Outside a view the bar opens its menu as the base bar does.
    QWidget host(nullptr, Qt::FramelessWindowHint);
    host.setGeometry(100, 100, 300, 100);
    auto *bar = new CommandViewBar(&host);
    QAction hidden(QStringLiteral("H"));
    bar->addHiddenAction(&hidden);
    bar->resize(200, 34);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    bar->moreButton->click();
    auto *menu = bar->findChild<CommandMenu *>();
    QVERIFY(menu);
    // findChild() also accepts subclasses, so comparing meta objects is what pins the menu to
    // exactly CommandMenu.
    QCOMPARE(menu->metaObject(), &CommandMenu::staticMetaObject);
    QCOMPARE(menu->menuActions(), QList<QAction *>({&hidden}));
    QVERIFY(dynamic_cast<lumetta::FadeInDropDownMenuAnimationManager *>(menu->aniManager.get()));
    menu->close();
}

void tst_CommandBarView::taskPageBar_data()
{
    // The rows are shared, so a changed column there affects this test too. taskPageBar() reads
    // dark, fill and border.
    panelColours_data();
}

void tst_CommandBarView::taskPageBar()
{
    QFETCH(bool, dark);
    QFETCH(QColor, fill);
    QFETCH(QColor, border);
    probe::ThemeScope theme(dark);

    ViewFixture f;
    CommandBarView *view = f.view;
    view->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    view->setIconSize(QSize(18, 18));
    const QStringList texts{"Restart", "Delete", "Select All", "Cancel"};
    view->addAction(f.action(texts[0], SorvelIcon::PLAY));
    view->addAction(f.action(texts[1], SorvelIcon::DELETE));
    view->addSeparator();
    view->addAction(f.action(texts[2], SorvelIcon::CHECKBOX));
    view->addAction(f.action(texts[3], SorvelIcon::CANCEL));
    view->resizeToSuitableWidth();
    QVERIFY(f.show());

    const QList<CommandButton *> buttons = view->bar->commandButtons();
    QCOMPARE(buttons.size(), 4);
    // 9 for the separator, four 4-px gaps between five widgets, and 12 for the layout margins.
    // Each button then adds its text width plus 32, so a 40-px text adds 72.
    int width = 9 + 4 * 4 + 12;
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(buttons[i]->text(), texts[i]);
        QVERIFY(buttons[i]->isVisible());
        QCOMPARE(buttons[i]->iconSize(), QSize(18, 18));
        width += buttons[i]->fontMetrics().boundingRect(texts[i]).width() + 32;
        if (i > 0)
            QVERIFY(buttons[i]->x() > buttons[i - 1]->x());
    }
    QCOMPARE(view->bar->height(), 50);
    // The 50-px bar plus 6 px of layout margin above and below.
    QCOMPARE(view->height(), 62);
    QCOMPARE(view->width(), width);
    QVERIFY(view->bar->moreButton->isHidden());

    const int mid = view->height() / 2;
    QCOMPARE(at(view, 3, mid), fill);
    QVERIFY(probe::near(at(view, 1, mid), outlineOverFill(border, fill), 2));

    // Hiding an action does not hide its button: buttons mirror no visibility.
    f.actions[1]->setVisible(false);
    QVERIFY(buttons[1]->isVisible());
}

void tst_CommandBarView::taskPageBarWithoutRestart()
{
    ViewFixture f;
    CommandBarView *view = f.view;
    view->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    view->setIconSize(QSize(18, 18));
    QAction *restart = f.action("Restart", SorvelIcon::PLAY);
    view->addAction(restart);
    view->addAction(f.action("Delete", SorvelIcon::DELETE));
    view->addSeparator();
    view->addAction(f.action("Select All", SorvelIcon::CHECKBOX));
    view->addAction(f.action("Cancel", SorvelIcon::CANCEL));
    // Taken before the removal, while Restart is still the first button, so that its deletion can
    // be observed below.
    QPointer<CommandButton> restartButton(view->bar->commandButtons().first());
    view->removeAction(restart);
    view->resizeToSuitableWidth();
    QVERIFY(f.show());

    auto shownTexts = [&] {
        QStringList texts;
        for (CommandButton *b : view->bar->commandButtons()) {
            // Filters on visibility, so a button that is still listed but not shown does not
            // count.
            if (b->isVisible())
                texts << b->text();
        }
        return texts;
    };
    QCOMPARE(shownTexts(), QStringList({"Delete", "Select All", "Cancel"}));
    QVERIFY(view->bar->moreButton->isHidden());
    // The removed button is deleted later, not inside removeAction(), so the event loop has to run
    // first.
    QTRY_VERIFY(!restartButton);
    // Extra room forces a new layout. It must neither bring the removed button back nor show the
    // more button.
    view->resize(view->width() + 40, view->height());
    view->bar->updateGeometry();
    QCOMPARE(shownTexts(), QStringList({"Delete", "Select All", "Cancel"}));
    QVERIFY(view->bar->moreButton->isHidden());
}

// Supplies main() with a QApplication. The .moc include after it is needed because a Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(tst_CommandBarView)
#include "tst_command_bar_view.moc"
