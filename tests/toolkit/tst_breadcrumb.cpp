/*
 * Checks the breadcrumb bar and its crumbs: sizes, caption opacity, signals, going back, elision
 * and the menu of hidden crumbs. The bar tests build a Trail, which records two signals of the bar
 * as strings in one log, so a single list comparison checks both values and order. Elision tests
 * fix the crumb widths through layOut, so positions come from plain sums and not from font
 * metrics. Crumbs that a step back removes are deleted later, so a test must flush deferred
 * deletes before it expects them gone.
 */
#include "button_probe.h"
#include "navigation_probe.h"

#include "toolkit/common/font.h"
#include "toolkit/components/navigation/breadcrumb.h"
#include "toolkit/components/widgets/menu.h"

#include <QAction>
#include <QScreen>
#include <QSignalSpy>

#include <cmath>

namespace {

// A bar and a log of its signals, in emission order.
struct Trail
{
    BreadcrumbBar bar;
    QStringList log;

    // The signals are connected before the crumbs go in and the log is emptied afterwards, so a
    // test starts with a filled bar and an empty log. The lambdas hold this, so a Trail has to
    // stay where it was built.
    explicit Trail(const QStringList &keys = {})
    {
        QObject::connect(&bar, &BreadcrumbBar::currentIndexChanged, &bar,
                         [this](int index) { log << QString::number(index); });
        QObject::connect(&bar, &BreadcrumbBar::currentItemChanged, &bar, [this](const QString &key) { log << key; });
        for (const QString &key : keys)
            bar.addItem(key, key);
        log.clear();
    }

    // Gives the crumbs the widths and the bar the width, then lays out.
    void layOut(const QList<int> &widths, int barWidth)
    {
        // Crumbs past the end of widths keep their own width, so an empty list changes the bar's
        // width alone. More widths than crumbs would dereference the null that itemAt returns out
        // of range.
        for (int i = 0; i < widths.size(); ++i)
            bar.itemAt(i)->setFixedWidth(widths.at(i));
        bar.resize(barWidth, bar.height());
        bar.updateGeometry();
    }

    QStringList keys() const
    {
        QStringList keys;
        for (const BreadcrumbItem *item : bar.items)
            keys << item->routeKey;
        return keys;
    }
};

void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// How strongly the caption is drawn, 0 to 255, over a host of the opposite
// colour: its most covered pixel, right of the chevron band.
int captionStrength(BreadcrumbItem *item, bool dark)
{
    // On black the caption's red is its strength; on white the strength is what is missing from
    // 255. A light caption at opacity 0.61 leaves a red of about 99 and so reads 156.
    const QImage image = item->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    int strength = 0;
    // Without the skipped band the result could be the strength of the chevron instead of the
    // caption.
    for (int y = 0; y < image.height(); ++y)
        for (int x = item->isRoot() ? 0 : 2 * item->spacing; x < image.width(); ++x) {
            const int red = image.pixelColor(x, y).red();
            strength = std::max(strength, dark ? red : 255 - red);
        }
    return strength;
}

} // namespace

class tst_Breadcrumb : public QObject
{
    Q_OBJECT

private slots:
    // init and cleanup run around each data row, not just each function, so a dark row cannot
    // colour the next one even if a failed check makes it return early.
    void init() { lumetta::setTheme(lumetta::Theme::LIGHT); }
    void cleanup() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    void itemSize_data();
    void itemSize();
    void captionOpacity_data();
    void captionOpacity();
    void addItem();
    void goBack();
    void popAndClear_data();
    void popAndClear();
    void elision_data();
    void elision();
    void verticalFloor();
    void fontAndSpacing();
    void hiddenItemsMenu_data();
    void hiddenItemsMenu();
};

// With the 14 px font the fixed part is ceil(14 / 10) = 2. A crumb other than the root adds 2 *
// spacing: 2 + 10 = 12 at spacing 5, and 2 + 20 = 22 at spacing 10. The pixel size of 12 points
// depends on the screen, so that row leaves the sum to the test.
void tst_Breadcrumb::itemSize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("pointSize"); // 0: the 14 px toolkit font
    QTest::addColumn<int>("extra");     // -1: ceil(pixel size / 10), the rest is the chevron band

    QTest::newRow("root") << "Home" << 0 << 5 << 0 << 2;
    QTest::newRow("crumb") << "Documents" << 1 << 5 << 0 << 12;
    QTest::newRow("crumb in a bar's spacing") << "Documents" << 3 << 10 << 0 << 22;
    QTest::newRow("root ignores spacing") << "Home" << 0 << 10 << 0 << 2;
    QTest::newRow("empty caption") << "" << 2 << 5 << 0 << 12;
    QTest::newRow("font in points") << "Documents" << 1 << 5 << 12 << -1;
}

void tst_Breadcrumb::itemSize()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(int, spacing);
    QFETCH(int, pointSize);
    QFETCH(int, extra);

    BreadcrumbItem item("key", text, index);
    QFont font = lumetta::getFont(14);
    if (pointSize)
        font.setPointSize(pointSize);
    item.setFont(font);
    item.setSpacing(spacing);

    const QRect r = QFontMetrics(font).boundingRect(text);
    // A font set in points reports a pixelSize of -1, so the resolved size has to come from
    // QFontInfo.
    const int pixelSize = QFontInfo(font).pixelSize();
    QVERIFY(pixelSize > 0);
    const int expectedExtra = extra >= 0 ? extra : int(std::ceil(pixelSize / 10.0)) + 2 * spacing;
    QCOMPARE(item.width(), r.width() + expectedExtra);
    QCOMPARE(item.height(), r.height());
    // Equal minimum and maximum mean that the item fixes its own size, with no layout involved.
    QCOMPARE(item.minimumSize(), item.maximumSize());
    QCOMPARE(item.isRoot(), index == 0);
}

// The rows pin the precedence of the states: selected beats pressed (1.0, not 0.45), and pressed
// beats hovered (0.54 in the dark row that sets both).
void tst_Breadcrumb::captionOpacity_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("hover");
    QTest::addColumn<double>("opacity");
    QTest::newRow("idle") << false << false << false << false << 0.61;
    QTest::newRow("pressed") << false << true << false << false << 0.45;
    QTest::newRow("pressed selected") << false << true << true << false << 1.0;
    QTest::newRow("selected") << false << false << true << false << 1.0;
    QTest::newRow("hovered") << false << false << false << true << 1.0;
    QTest::newRow("dark idle") << true << false << false << false << 0.79;
    QTest::newRow("dark pressed") << true << true << false << true << 0.54;
}

void tst_Breadcrumb::captionOpacity()
{
    QFETCH(bool, dark);
    QFETCH(bool, pressed);
    QFETCH(bool, selected);
    QFETCH(bool, hover);
    QFETCH(double, opacity);
    probe::ThemeScope theme(dark);
    probe::Host host(dark ? Qt::black : Qt::white);
    auto *item = new BreadcrumbItem("key", "HIM", 1, &host);
    item->setFont(lumetta::getFont(20));
    if (pressed)
        QTest::mousePress(item, Qt::LeftButton);
    if (hover)
        navprobe::enter(item);
    // Selection comes after the press, so the pressed flag has to survive setSelected, as the next
    // check requires.
    item->setSelected(selected);
    QCOMPARE(item->isPressed, pressed);
    const int strength = captionStrength(item, dark);
    // Allows 3 levels of difference: opacity 0.45 expects 115, so 112 to 118 pass.
    QVERIFY2(qAbs(strength - qRound(opacity * 255)) <= 3, qPrintable(QString::number(strength)));
}

void tst_Breadcrumb::addItem()
{
    Trail trail;
    QCOMPARE(trail.bar.currentIndex(), -1);
    QVERIFY(!trail.bar.currentItem());
    QCOMPARE(trail.bar.font().pixelSize(), 14);
    QCOMPARE(trail.bar.getSpacing(), 10);
    QCOMPARE(trail.bar.elideButton->size(), QSize(16, 16));

    trail.bar.addItem("home", "Home");
    // The first crumb becomes current by itself, and the index signal comes before the key signal.
    QCOMPARE(trail.log, (QStringList{"0", "home"}));
    BreadcrumbItem *home = trail.bar.item("home");
    QVERIFY(home && home->isSelected);
    QCOMPARE(home->index, 0);
    QCOMPARE(home->font().pixelSize(), 14);
    QCOMPARE(trail.bar.height(), home->height());
    QCOMPARE(trail.bar.currentItem(), home);

    trail.log.clear();
    trail.bar.addItem("docs", "Documents");
    QCOMPARE(trail.log, (QStringList{"1", "docs"}));
    QVERIFY(!home->isSelected);
    QCOMPARE(trail.bar.item("docs")->spacing, 10);

    // A held key: nothing is made and nothing is said.
    trail.log.clear();
    // The repeated key must neither rename the held crumb nor go back to it.
    trail.bar.addItem("home", "Again");
    QVERIFY(trail.log.isEmpty());
    QCOMPARE(trail.bar.count(), 2);
    QCOMPARE(home->text, QStringLiteral("Home"));
    QVERIFY(!trail.bar.itemAt(-1));
    QVERIFY(!trail.bar.itemAt(2));
}

void tst_Breadcrumb::goBack()
{
    Trail trail({"A", "B", "C"});
    QPointer<BreadcrumbItem> b = trail.bar.item("B");
    QPointer<BreadcrumbItem> c = trail.bar.item("C");

    // Clicking the current crumb and setting an index outside 0 to 2 change nothing and emit
    // nothing.
    click(c);
    trail.bar.setCurrentIndex(-1);
    trail.bar.setCurrentIndex(3);
    QVERIFY(trail.log.isEmpty());

    // Pressed on A, released elsewhere: still a click on A.
    QTest::mousePress(trail.bar.item("A"), Qt::LeftButton);
    QTest::mouseRelease(trail.bar.item("A"), Qt::RightButton, Qt::NoModifier, QPoint(-50, -50));
    QCOMPARE(trail.log, (QStringList{"0", "A"}));
    QCOMPARE(trail.keys(), QStringList{"A"});
    QVERIFY(!trail.bar.item("B") && !trail.bar.item("C"));
    QVERIFY(trail.bar.item("A")->isSelected);
    // The removed crumbs can no longer be found in the bar, but the objects live until the
    // deferred deletes run. Deleting them at once could destroy a crumb that is still handling its
    // own event.
    QVERIFY(b && c);
    navprobe::flushDeletes();
    QVERIFY(!b && !c);

    trail.log.clear();
    // Renaming changes the caption and leaves the key, so A is still found by it; an unknown key
    // is ignored.
    trail.bar.setItemText("A", "Root");
    trail.bar.setItemText("missing", "Text");
    QCOMPARE(trail.bar.item("A")->text, QStringLiteral("Root"));
    QVERIFY(trail.log.isEmpty());
}

// Popping one of three makes the previous crumb current and announces it. Emptying the bar, by
// clear or by popping its sole crumb, announces nothing.
void tst_Breadcrumb::popAndClear_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("pop of three") << QStringList{"A", "B", "C"} << "pop" << QStringList{"1", "B"} << QStringList{"A", "B"};
    QTest::newRow("pop of one") << QStringList{"A"} << "pop" << QStringList() << QStringList();
    QTest::newRow("pop of none") << QStringList() << "pop" << QStringList() << QStringList();
    QTest::newRow("clear") << QStringList{"A", "B", "C"} << "clear" << QStringList() << QStringList();
}

void tst_Breadcrumb::popAndClear()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, call);
    QFETCH(QStringList, log);
    QFETCH(QStringList, left);
    Trail trail(keys);
    if (!keys.isEmpty())
        trail.layOut(QList<int>(keys.size(), 100), 150); // elided: the leading crumbs are hidden
    // Three crumbs of 100 need 300 of 150 pixels. Beside the 16 px elide button one crumb fits
    // (116) and two do not (216), so two are hidden. A lone crumb of 100 fits without eliding.
    QCOMPARE(!trail.bar.hiddenItems.isEmpty(), keys.size() > 1);

    if (call == "pop")
        trail.bar.popItem();
    else
        trail.bar.clear();
    QCOMPARE(trail.log, log);
    QCOMPARE(trail.keys(), left);
    QCOMPARE(trail.bar.currentIndex(), int(left.size()) - 1);
    if (left.isEmpty()) {
        // These containers must be emptied together with the trail; an entry left behind would
        // refer to a crumb that is about to be deleted.
        QVERIFY(trail.bar.hiddenItems.isEmpty());
        QVERIFY(trail.bar.itemMap.isEmpty());
        QVERIFY(trail.bar.elideButton->isHidden());
        QVERIFY(!trail.bar.currentItem());
        // The trail starts afresh.
        trail.bar.addItem("Z", "Z");
        QCOMPARE(trail.log, log + QStringList({"0", "Z"}));
        QCOMPARE(trail.bar.item("Z")->index, 0);
    }
}

// Crumbs sit edge to edge. If their sum exceeds the bar, the 16 px elide button comes first and
// crumbs are kept from the end while they fit. For 50, 60, 70, 40 in 200 the sum is 220; 16 + 40 +
// 70 + 60 = 186 fits and adding 50 gives 236, so the first is hidden. The current crumb stays even
// when it is too wide, hence an elide button with nothing hidden in the last row.
void tst_Breadcrumb::elision_data()
{
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("barWidth");
    QTest::addColumn<bool>("elided");
    QTest::addColumn<QList<int>>("xs"); // -1: hidden
    QTest::addColumn<QStringList>("hidden");

    QTest::newRow("four crumbs in 200") << QList<int>{50, 60, 70, 40} << 200 << true << QList<int>{-1, 16, 76, 146}
                                        << QStringList{"0"};
    QTest::newRow("exactly fits") << QList<int>{50, 60, 70, 20} << 200 << false << QList<int>{0, 50, 110, 180}
                                  << QStringList();
    QTest::newRow("one pixel short") << QList<int>{50, 60, 70, 20} << 199 << true << QList<int>{-1, 16, 76, 146}
                                     << QStringList{"0"};
    QTest::newRow("two hidden") << QList<int>{50, 60, 70, 40} << 140 << true << QList<int>{-1, -1, 16, 86}
                                << QStringList{"0", "1"};
    QTest::newRow("one crumb wider than the bar") << QList<int>{300} << 200 << true << QList<int>{16} << QStringList();
}

void tst_Breadcrumb::elision()
{
    QFETCH(QList<int>, widths);
    QFETCH(int, barWidth);
    QFETCH(bool, elided);
    QFETCH(QList<int>, xs);
    QFETCH(QStringList, hidden);

    Trail trail;
    for (int i = 0; i < widths.size(); ++i)
        trail.bar.addItem(QString::number(i), QString::number(i));
    trail.layOut(widths, barWidth);

    QCOMPARE(trail.bar.isElideVisible(), elided);
    // The bar is not shown in this test, so isVisible would be false throughout; isVisibleTo asks
    // whether the widget would appear along with the bar.
    QCOMPARE(trail.bar.elideButton->isVisibleTo(&trail.bar), elided);
    if (elided)
        QCOMPARE(trail.bar.elideButton->x(), 0);
    for (int i = 0; i < widths.size(); ++i) {
        BreadcrumbItem *item = trail.bar.itemAt(i);
        QCOMPARE(item->isVisibleTo(&trail.bar), xs.at(i) >= 0);
        if (xs.at(i) >= 0)
            QCOMPARE(item->x(), xs.at(i));
    }
    QStringList hiddenKeys;
    for (const BreadcrumbItem *item : trail.bar.hiddenItems)
        hiddenKeys << item->routeKey;
    QCOMPARE(hiddenKeys, hidden);
}

void tst_Breadcrumb::verticalFloor()
{
    Trail trail({"A", "B"});
    for (BreadcrumbItem *item : trail.bar.items)
        item->setFixedSize(150, 20);
    trail.bar.setFixedHeight(17);
    trail.bar.resize(200, 17);
    trail.bar.updateGeometry();
    QVERIFY(trail.bar.elideButton->isVisibleTo(&trail.bar));
    QCOMPARE(trail.bar.elideButton->y(), 0);
    QCOMPARE(trail.bar.item("B")->y(), -2);
}

// Font and spacing changes resize the crumbs at once but leave their positions to the next layout
// pass. The elide button scales with the font: 21 * 16 / 14 = 24.
void tst_Breadcrumb::fontAndSpacing()
{
    Trail trail({"A", "B", "C"});
    trail.layOut({}, 600);
    const QPoint cPos = trail.bar.item("C")->pos();
    const int rootWidth = trail.bar.item("A")->width();
    const int cWidth = trail.bar.item("C")->width();

    QFont font = lumetta::getFont(21);
    trail.bar.setFont(font);
    QCOMPARE(trail.bar.elideButton->size(), QSize(24, 24));
    QCOMPARE(trail.bar.item("C")->font().pixelSize(), 21);
    QVERIFY(trail.bar.item("C")->width() > cWidth);
    // Nothing moves before the next pass.
    QCOMPARE(trail.bar.item("C")->pos(), cPos);

    font.setPointSize(12);
    trail.bar.setFont(font);
    const int pixels = QFontInfo(font).pixelSize();
    QCOMPARE(trail.bar.elideButton->width(), pixels * 16 / 14);

    // Back to the first font, so that the widths recorded above are comparable again.
    trail.bar.setFont(lumetta::getFont(14));
    QVERIFY(trail.bar.setProperty("spacing", 8));
    QCOMPARE(trail.bar.getSpacing(), 8);
    // The chevron band shrinks from 2 * 10 to 2 * 8 pixels; the root has no band and keeps its
    // width.
    QCOMPARE(trail.bar.item("C")->width(), cWidth - 4);
    QCOMPARE(trail.bar.item("A")->width(), rootWidth);
}

void tst_Breadcrumb::hiddenItemsMenu_data()
{
    QTest::addColumn<bool>("nearBottom");
    QTest::newRow("room below") << false;
    QTest::newRow("room above") << true;
}

void tst_Breadcrumb::hiddenItemsMenu()
{
    QFETCH(bool, nearBottom);
    Trail trail({"home", "docs", "photos", "summer"});
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    trail.bar.move(screen.left() + 40, nearBottom ? screen.bottom() - 60 : screen.top() + 40);
    trail.bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&trail.bar));
    trail.layOut({80, 80, 80, 80}, 200);
    // The button and two crumbs take 16 + 80 + 80 = 176 of 200 pixels; a third would need 256.
    QCOMPARE(trail.bar.hiddenItems.size(), 2);

    navprobe::enter(trail.bar.elideButton);
    // The click must clear both the button's own flag and Qt's under-mouse attribute, or the
    // button would still look hovered while the menu is open.
    QVERIFY(trail.bar.elideButton->isHover);
    click(trail.bar.elideButton);
    QVERIFY(!trail.bar.elideButton->isHover);
    QVERIFY(!trail.bar.elideButton->testAttribute(Qt::WA_UnderMouse));

    QPointer<RoundMenu> menu = trail.bar.findChild<RoundMenu *>();
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QStringList entries;
    for (QAction *action : menu->menuActions())
        entries << action->text();
    QCOMPARE(entries, (QStringList{"home", "docs"}));
    // QRect::bottom is the last row inside the rectangle, so bottom() + 1 below is the menu's
    // lower edge.
    const QPoint barTop = trail.bar.mapToGlobal(QPoint(0, 0));
    // Drop-down: the menu window's top 4 px above the bar's bottom; pull-up:
    // its bottom 10 px below the bar's top. Both 12 + 12 px left of the bar.
    if (nearBottom)
        QTRY_COMPARE(menu->geometry().bottom() + 1, barTop.y() + 10);
    else
        QTRY_COMPARE(menu->y(), barTop.y() + trail.bar.height() - 4);
    QCOMPARE(menu->x(), barTop.x() - 24);

    // Picking the root goes back to it; the menu goes once it has closed.
    menu->menuActions().at(0)->trigger();
    // Triggering an entry acts like a click on that crumb: one pair of signals, and the later
    // crumbs are gone.
    QCOMPARE(trail.log, (QStringList{"0", "home"}));
    QCOMPARE(trail.keys(), QStringList{"home"});
    menu->close();
    QTRY_VERIFY(!menu);
}

QTEST_MAIN(tst_Breadcrumb)
#include "tst_breadcrumb.moc"
