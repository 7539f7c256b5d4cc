/*
 * Drives a NavigationWidget directly and reads its public state back: size, selection, press and
 * hover flags, and text colours. Most tests create the item as a parentless widget and send it
 * events by hand; one places it in a real window so that a click takes the full route through the
 * window system. The table-driven tests replay short scripts of steps and compare the end state or
 * the recorded signals. Two pieces of state outlive a test, the theme and the static EXPAND_WIDTH,
 * so init() resets the first and ExpandWidthScope the second.
 */
#include "button_probe.h"

#include "toolkit/components/navigation/navigation_widget.h"

#include <QCursor>
#include <QSignalSpy>

namespace {

// Records which of the overridable colour setters ran.
class ProbeItem : public NavigationWidget
{
public:
    using NavigationWidget::NavigationWidget;
    // Names of the overridden setters in the order they ran; setLightTextColor appends before it
    // passes the colour on to the base class.
    QStringList calls;
    void setLightTextColor(const QColor &color) override
    {
        calls << QStringLiteral("light");
        NavigationWidget::setLightTextColor(color);
    }
};

// EXPAND_WIDTH is static and so shared by all items. The destructor puts 312 back even when a
// failing QCOMPARE returns early from the test, so later rows start from the same width.
struct ExpandWidthScope
{
    ~ExpandWidthScope() { NavigationWidget::EXPAND_WIDTH = 312; }
};

} // namespace

class tst_NavigationWidget : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. The theme is global, so a test that stops
    // while the theme is dark would otherwise pass it on to the next one.
    void init() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    void newItem();
    void compactedSize_data();
    void compactedSize();
    void selection_data();
    void selection();
    void mouseClicks_data();
    void mouseClicks();
    void clickThroughTheWindow();
    void textColourFollowsTheme();
    void setTextColorReachesOverride();
};

void tst_NavigationWidget::newItem()
{
    NavigationWidget item(true);
    QVERIFY(item.isCompacted);
    QCOMPARE(item.size(), QSize(40, 36));
    // Equal minimum and maximum mean the size is fixed, so a layout cannot stretch the item.
    QCOMPARE(item.minimumSize(), item.maximumSize());
    QVERIFY(!item.isSelected);
    QVERIFY(!item.isPressed);
    QVERIFY(!item.isEnter);
    QCOMPARE(item.nodeDepth, 0);
    QVERIFY(!item.treeParent);
    QCOMPARE(item.lightTextColor, QColor(0, 0, 0));
    QCOMPARE(item.darkTextColor, QColor(255, 255, 255));
}

// Each step is a call of setCompacted or a new EXPAND_WIDTH ("w<N>").
void tst_NavigationWidget::compactedSize_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("compacted");
    QTest::newRow("expanded") << QStringList{"expand"} << QSize(312, 36) << false;
    QTest::newRow("compacted again") << QStringList{"expand", "compact"} << QSize(40, 36) << true;
    // The second "expand" asks for the state the item already has, so the new 200 is not read and
    // the width stays 312.
    QTest::newRow("unchanged value keeps the old width")
        << QStringList{"expand", "w200", "expand"} << QSize(312, 36) << false;
    // The state really changes here: "compact" gives 40, and the following "expand" reads the
    // current EXPAND_WIDTH of 200.
    QTest::newRow("new width at the next switch")
        << QStringList{"expand", "w200", "compact", "expand"} << QSize(200, 36) << false;
    QTest::newRow("compacting a compacted item") << QStringList{"compact"} << QSize(40, 36) << true;
}

void tst_NavigationWidget::compactedSize()
{
    QFETCH(QStringList, steps);
    QFETCH(QSize, size);
    QFETCH(bool, compacted);
    // Must exist before the first "w" step changes the static width.
    ExpandWidthScope scope;
    NavigationWidget item(true);
    for (const QString &step : steps) {
        // "w200" becomes the number 200. Other steps are compared with "compact", so "expand"
        // passes false.
        if (step.startsWith('w'))
            NavigationWidget::EXPAND_WIDTH = step.mid(1).toInt();
        else
            item.setCompacted(step == "compact");
    }
    QCOMPARE(item.size(), size);
    QCOMPARE(item.minimumSize(), item.maximumSize());
    QCOMPARE(item.isCompacted, compacted);
}

void tst_NavigationWidget::selection_data()
{
    QTest::addColumn<bool>("selectable");
    QTest::addColumn<QList<bool>>("calls");
    QTest::addColumn<bool>("selected");
    // The expected arguments of selectedChanged, in order; an empty list means that no signal was
    // sent.
    QTest::addColumn<QList<bool>>("signals_");
    QTest::newRow("twice true signals twice") << true << QList<bool>{true, true} << true << QList<bool>{true, true};
    QTest::newRow("true then false") << true << QList<bool>{true, false} << false << QList<bool>{true, false};
    // A new item is already unselected, yet setSelected(false) emits, so listeners cannot take the
    // signal as proof of a change.
    QTest::newRow("unchanged false still signals") << true << QList<bool>{false} << false << QList<bool>{false};
    // An item built with false ignores both calls: the flag stays false and nothing is emitted.
    QTest::newRow("not selectable") << false << QList<bool>{true, true} << false << QList<bool>{};
}

void tst_NavigationWidget::selection()
{
    QFETCH(bool, selectable);
    QFETCH(QList<bool>, calls);
    QFETCH(bool, selected);
    QFETCH(QList<bool>, signals_);
    NavigationWidget item(selectable);
    QSignalSpy spy(&item, &NavigationWidget::selectedChanged);
    for (bool value : calls)
        item.setSelected(value);
    QCOMPARE(item.isSelected, selected);
    QList<bool> emitted;
    for (const auto &args : spy)
        emitted << args.at(0).toBool();
    QCOMPARE(emitted, signals_);
}

// p: press, l: leave, r: release, R: release of the right button, c: click().
void tst_NavigationWidget::mouseClicks_data()
{
    QTest::addColumn<QString>("steps");
    // The value of isPressed after the first step alone; a press sets it, while click() leaves it
    // false.
    QTest::addColumn<bool>("pressedAfterFirst");
    QTest::addColumn<int>("clicks");
    QTest::newRow("press release") << "pr" << true << 1;
    // Leaving clears isPressed, but the release that follows still counts as a click.
    QTest::newRow("press leave release") << "plr" << true << 1;
    QTest::newRow("right release clicks too") << "pR" << true << 1;
    QTest::newRow("click changes nothing") << "c" << false << 1;
}

void tst_NavigationWidget::mouseClicks()
{
    QFETCH(QString, steps);
    QFETCH(bool, pressedAfterFirst);
    QFETCH(int, clicks);
    NavigationWidget item(true);
    QSignalSpy spy(&item, &NavigationWidget::clicked);
    for (int i = 0; i < steps.size(); ++i) {
        const QChar step = steps.at(i);
        if (step == 'p')
            QTest::mousePress(&item, Qt::LeftButton, {}, QPoint(5, 5));
        else if (step == 'r')
            QTest::mouseRelease(&item, Qt::LeftButton, {}, QPoint(5, 5));
        else if (step == 'R')
            QTest::mouseRelease(&item, Qt::RightButton, {}, QPoint(5, 5));
        else if (step == 'l') {
            // Sent straight to the item, so the result does not depend on where the real cursor
            // is.
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&item, &leave);
            QVERIFY(!item.isPressed);
            QVERIFY(!item.isEnter);
        } else if (step == 'c')
            item.click();
        if (i == 0)
            QCOMPARE(item.isPressed, pressedAfterFirst);
    }
    QVERIFY(!item.isPressed);
    QCOMPARE(spy.count(), clicks);
    // The signal's argument is true for both mouse releases and click().
    for (const auto &args : spy)
        QCOMPARE(args.at(0).toBool(), true);
}

// Through the window system: the press goes on to the parent, the release
// still comes back to the item.
void tst_NavigationWidget::clickThroughTheWindow()
{
    QWidget window;
    auto *item = new NavigationWidget(true, &window);
    item->move(10, 10);
    window.resize(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy spy(item, &NavigationWidget::clicked);
    // The point is in window coordinates. The item is 40 by 36 at (10, 10), so (30, 28) is (20,
    // 18) inside it, its centre.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(30, 28));
    QCOMPARE(spy.count(), 1);
    QVERIFY(!item->isPressed);
}

void tst_NavigationWidget::textColourFollowsTheme()
{
    NavigationWidget item(true);
    // The dark colour is given as text to show that a colour string is accepted; "#00ff00" is
    // compared below as (0, 255, 0).
    item.setTextColor(QColor(Qt::red), QStringLiteral("#00ff00"));
    QCOMPARE(item.textColor(), QColor(Qt::red));
    // The colours are not set again after the switch, so textColor() has to choose between the two
    // stored ones by the current theme.
    lumetta::setTheme(lumetta::Theme::DARK);
    QCOMPARE(item.textColor(), QColor(0, 255, 0));
    lumetta::setTheme(lumetta::Theme::LIGHT);
    QCOMPARE(item.textColor(), QColor(Qt::red));
}

void tst_NavigationWidget::setTextColorReachesOverride()
{
    ProbeItem item(true);
    item.setTextColor(Qt::blue, Qt::yellow);
    // One entry shows that setTextColor goes through the virtual setter, once. The dark setter is
    // not recorded by ProbeItem, so the dark colour is checked by its stored value.
    QCOMPARE(item.calls, QStringList{"light"});
    QCOMPARE(item.lightTextColor, QColor(Qt::blue));
    QCOMPARE(item.darkTextColor, QColor(Qt::yellow));
}

QTEST_MAIN(tst_NavigationWidget)
#include "tst_navigation_widget.moc"
