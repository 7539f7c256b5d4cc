/*
 * Drives the six drop-down buttons and checks class names, padding, arrow painting, icon placement
 * and the way a release opens the menu. Two probes stand in for the real effects: one menu notes
 * the position and animation it was asked to open with, and one button notes the arrow rectangle
 * and painter opacity it was handed. The data functions supply rows of inputs and expected values,
 * and the test of the same name fetches them by column name, so both sides must agree on names and
 * types. Each row starts in the light theme.
 */
#include "button_probe.h"

#include "toolkit/components/widgets/drop_down_button.h"

#include <QScreen>

using lumetta::IconValue;
using lumetta::MenuAnimationType;
using lumetta::SorvelIcon;

namespace {

// Records where it was asked to open instead of opening.
class ProbeMenu : public RoundMenu
{
public:
    // The actions are children of the menu and die with it. Captions are numbered from zero, so
    // the defaults give Item0, Item1 and Item2.
    explicit ProbeMenu(int items = 3, const QString &caption = QStringLiteral("Item"))
    {
        for (int i = 0; i < items; ++i)
            addAction(new QAction(caption + QString::number(i), this));
    }
    // Does not call the base class, so no popup appears and the test goes on at once. The unnamed
    // bool is dropped, since no test compares it.
    void exec(const QPoint &pos, bool = true, MenuAnimationType aniType = MenuAnimationType::DROP_DOWN) override
    {
        opened.append({pos, aniType});
    }
    // One entry per exec call, in call order. The size tells how often the menu was asked to open,
    // and stays 0 if it never was.
    QList<QPair<QPoint, MenuAnimationType>> opened;
};

// Records the arrow rectangle and opacity instead of drawing the glyph.
class ProbeDropDownPushButton : public DropDownPushButton
{
    LUMETTA_PUSH_BUTTON_FORMS(ProbeDropDownPushButton, DropDownPushButton)
    QRectF arrowRect;
    // A painter's opacity lies between 0 and 1, so -1 can remain only if the arrow hook has not
    // run.
    double arrowOpacity = -1;
    using DropDownPushButton::arrowAni;

protected:
    // Reads the opacity the painter has at this moment, so the caller must have set it before the
    // hook is called for the value to show up here.
    void _drawDropDownIcon(QPainter *painter, const QRectF &rect) override
    {
        arrowRect = rect;
        arrowOpacity = painter->opacity();
    }
};

// The darkest and the brightest pixel of a rectangle of an image.
QPair<int, int> lightnessRange(const QImage &image, const QRect &rect)
{
    // The limits start the wrong way round so that the first pixel sets both. An empty rectangle
    // would therefore return {255, 0}.
    int low = 255, high = 0;
    // QRect::bottom() and right() are the last row and column inside the rectangle, hence <=.
    // QRect(78, 11, 10, 10) covers x 78 to 87 and y 11 to 20.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const int l = image.pixelColor(x, y).lightness();
            low = qMin(low, l);
            high = qMax(high, l);
        }
    return {low, high};
}

} // namespace

class tst_ButtonDropDown : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row, so a theme left over from one row does not reach
    // the next.
    void init() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    void classes_data();
    void classes();
    void padding_data();
    void padding();
    void arrowRect_data();
    void arrowRect();
    void arrowColour_data();
    void arrowColour();
    void toolIconLeft();

    void menuAnchor_data();
    void menuAnchor();
    void releaseOpensMenu_data();
    void releaseOpensMenu();
    void clickedBeforeMenu();
    void menuHeldWeakly();
};

void tst_ButtonDropDown::classes_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("parentName");
    QTest::newRow("push") << "DropDownPushButton" << "PushButton";
    QTest::newRow("transparent push") << "TransparentDropDownPushButton" << "DropDownPushButton";
    QTest::newRow("primary push") << "PrimaryDropDownPushButton" << "PrimaryPushButton";
    QTest::newRow("tool") << "DropDownToolButton" << "ToolButton";
    QTest::newRow("transparent tool") << "TransparentDropDownToolButton" << "DropDownToolButton";
    QTest::newRow("primary tool") << "PrimaryDropDownToolButton" << "PrimaryToolButton";
}

void tst_ButtonDropDown::classes()
{
    QFETCH(QString, cls);
    QFETCH(QString, parentName);
    std::unique_ptr<QAbstractButton> b;
    // The rows also spread over different constructor forms: text first, icon first, parent alone
    // and icon path. A new row needs a matching line here, because b starts out null and is
    // dereferenced below.
    if (cls == "DropDownPushButton") b.reset(new DropDownPushButton(QStringLiteral("x"), nullptr, SorvelIcon::ADD));
    if (cls == "TransparentDropDownPushButton") b.reset(new TransparentDropDownPushButton(SorvelIcon::ADD, QStringLiteral("x")));
    if (cls == "PrimaryDropDownPushButton") b.reset(new PrimaryDropDownPushButton(QStringLiteral("x")));
    if (cls == "DropDownToolButton") b.reset(new DropDownToolButton(SorvelIcon::ADD));
    if (cls == "TransparentDropDownToolButton") b.reset(new TransparentDropDownToolButton(nullptr));
    if (cls == "PrimaryDropDownToolButton") b.reset(new PrimaryDropDownToolButton(QStringLiteral(":/x.svg")));
    QCOMPARE(QString::fromLatin1(b->metaObject()->className()), cls);
    // superClass() is the nearest ancestor with its own meta-object, so this row also fails if a
    // class in the chain lacks Q_OBJECT.
    QCOMPARE(QString::fromLatin1(b->metaObject()->superClass()->className()), parentName);
    // findChild searches the button's object tree, so the animation has to be parented to the
    // button or to something below it.
    QVERIFY(b->findChild<lumetta::TranslateYAnimation *>());
    QVERIFY(lumetta::styleSheetManager().contains(b.get()));
}

void tst_ButtonDropDown::padding_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<bool>("dark");
    QTest::newRow("push") << "DropDownPushButton" << false;
    QTest::newRow("push dark") << "DropDownPushButton" << true;
    QTest::newRow("transparent") << "TransparentDropDownPushButton" << false;
    QTest::newRow("primary") << "PrimaryDropDownPushButton" << false;
}

void tst_ButtonDropDown::padding()
{
    QFETCH(QString, cls);
    QFETCH(bool, dark);
    // Declared before the buttons, so they are built and measured under the row's theme.
    probe::ThemeScope scope(dark);
    const QString text = QStringLiteral("Download");
    // Compared with the non-drop-down class of the same panel (borders included).
    std::unique_ptr<PushButton> plainOwner(cls.startsWith("Transparent") ? new TransparentPushButton(text)
                                                                          : new PushButton(text));
    // The primary row is measured against the ordinary PushButton too, since only names starting
    // with Transparent get the other class.
    PushButton &plain = *plainOwner;
    std::unique_ptr<PushButton> b;
    if (cls == "DropDownPushButton") b.reset(new DropDownPushButton(text));
    if (cls == "TransparentDropDownPushButton") b.reset(new TransparentDropDownPushButton(text));
    if (cls == "PrimaryDropDownPushButton") b.reset(new PrimaryDropDownPushButton(text));
    // Right padding 31 instead of 12, with and without an icon (left 36 or 12).
    QCOMPARE(b->sizeHint().width() - plain.sizeHint().width(), 31 - 12);
    // Both buttons get the same icon, so the wider left padding cancels out and the difference
    // stays at 19.
    b->setIcon(SorvelIcon::ADD);
    plain.setIcon(SorvelIcon::ADD);
    QCOMPARE(b->sizeHint().width() - plain.sizeHint().width(), 31 - 12);
}

void tst_ButtonDropDown::arrowRect_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("offset");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("hover");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<double>("opacity");
    // The arrow is 10 square and ends 12 short of the right edge: 100 - 12 - 10 = 78. It is
    // centred vertically: (32 - 10) / 2 = 11.
    QTest::newRow("rest") << QSize(100, 32) << 0.0 << true << false << false << QRectF(78, 11, 10, 10) << 1.0;
    // The animation offset is added to the centred position, 11 + 2 = 13, while the pressed flag
    // alone accounts for the opacity of 0.7.
    QTest::newRow("sunk") << QSize(100, 32) << 2.0 << true << false << true << QRectF(78, 13, 10, 10) << 0.7;
    // (33 - 10) / 2 is 11.5 and must stay a fraction. Integer division would give 11 and fail this
    // row.
    QTest::newRow("odd height") << QSize(100, 33) << 0.0 << true << false << false << QRectF(78, 11.5, 10, 10) << 1.0;
    QTest::newRow("hover") << QSize(100, 32) << 0.0 << true << true << false << QRectF(78, 11, 10, 10) << 0.8;
    // With both flags set the result is the hover value 0.8, not 0.7 and not a product of the two.
    QTest::newRow("hover wins") << QSize(100, 32) << 0.0 << true << true << true << QRectF(78, 11, 10, 10) << 0.8;
    // Disabling changes nothing about the arrow's own opacity: the pressed flag still gives 0.7.
    QTest::newRow("disabled same rules") << QSize(100, 32) << 0.0 << false << false << true << QRectF(78, 11, 10, 10) << 0.7;
}

void tst_ButtonDropDown::arrowRect()
{
    QFETCH(QSize, size);
    QFETCH(double, offset);
    QFETCH(bool, enabled);
    QFETCH(bool, hover);
    QFETCH(bool, pressed);
    QFETCH(QRectF, rect);
    QFETCH(double, opacity);
    ProbeDropDownPushButton b(QStringLiteral("x"));
    b.setMinimumSize(0, 0);
    b.setFixedSize(size);
    // The offset is written straight into the animation instead of being played, so the expected
    // position does not depend on timing.
    b.arrowAni->setY(offset);
    b.setEnabled(enabled);
    // The flags are set by hand, which allows combinations such as disabled and pressed that real
    // mouse input would not produce.
    b.isHover = hover;
    b.isPressed = pressed;
    probe::render(&b);
    QCOMPARE(b.arrowRect, rect);
    QCOMPARE(b.arrowOpacity, opacity);
}

void tst_ButtonDropDown::arrowColour_data()
{
    QTest::addColumn<bool>("primary");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("expect"); // "grey", "lighter" or "darker" than the panel
    QTest::newRow("light grey") << false << false << "grey";
    QTest::newRow("dark white") << false << true << "lighter";
    QTest::newRow("primary light white") << true << false << "lighter";
    QTest::newRow("primary dark black") << true << true << "darker";
}

void tst_ButtonDropDown::arrowColour()
{
    QFETCH(bool, primary);
    QFETCH(bool, dark);
    QFETCH(QString, expect);
    probe::ThemeScope scope(dark);
    probe::Host host(dark ? QColor(32, 32, 32) : QColor(240, 240, 240));
    host.resize(120, 40);
    // The two branches are unrelated pointer types to the conditional operator, so one is cast to
    // the common base and the other converts to it.
    QAbstractButton *b = primary ? static_cast<QAbstractButton *>(new PrimaryDropDownToolButton(&host))
                                 : new DropDownToolButton(&host);
    b->setGeometry(0, 0, 100, 32);
    const QImage image = host.grab().toImage();
    // This point lies left of the arrow, which covers x 78 to 87, and so gives the bare panel
    // colour to compare with.
    const QColor panel = image.pixelColor(60, 16);
    const auto [low, high] = lightnessRange(image, QRect(78, 11, 10, 10));
    if (expect == "grey") {
        // One pixel beyond the threshold is enough, as the extremes of the whole arrow area are
        // compared. This avoids relying on the exact shape of the glyph.
        QVERIFY(low < panel.lightness() - 60);
        // Never black: the light theme's arrow is filled #646464.
        QVERIFY2(low >= 0x64 - 6, qPrintable(QString::number(low)));
    } else if (expect == "lighter") {
        // Here the brightest pixel counts, because the arrow has to stand out above the panel
        // rather than below it.
        QVERIFY(high > panel.lightness() + 60);
    } else {
        QVERIFY(low < panel.lightness() - 60);
    }
}

void tst_ButtonDropDown::toolIconLeft()
{
    // The icon keeps to the left to leave room for the arrow: x is 12, where centring 16 in a
    // width of 60 would give 22. Vertically it is centred, (32 - 16) / 2 = 8.
    DropDownToolButton b(probe::icon());
    b.setFixedSize(60, 32);
    probe::render(&b);
    bool ok = false;
    QCOMPARE(probe::takeOnly(&ok).rect, QRectF(12, 8, 16, 16));
    QVERIFY(ok);

    PrimaryDropDownToolButton p(probe::icon());
    p.setFixedSize(60, 32);
    probe::render(&p);
    const probe::Draw d = probe::takeOnly(&ok);
    QVERIFY(ok);
    QCOMPARE(d.rect, QRectF(12, 8, 16, 16));
    // The theme is light here, yet the primary button must draw the dark variant of the icon.
    QCOMPARE(d.tag, QStringLiteral("engine:dark"));
}

void tst_ButtonDropDown::menuAnchor_data()
{
    QTest::addColumn<int>("buttonY");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("type");
    QTest::newRow("room below") << 100 << 3 << int(MenuAnimationType::DROP_DOWN);
    // Room below is what decides: the menu drops down as soon as it fits there, even when the
    // space above is larger.
    QTest::newRow("fits below though more above") << 380 << 3 << int(MenuAnimationType::DROP_DOWN);
    // Twelve items have to be too tall for the space under the button. The row relies on a screen
    // short enough for that.
    QTest::newRow("no room below") << 520 << 12 << int(MenuAnimationType::PULL_UP);
}

void tst_ButtonDropDown::menuAnchor()
{
    QFETCH(int, buttonY);
    QFETCH(int, items);
    QFETCH(int, type);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The window is 40 high and must lie wholly on the screen, or the placement would be measured
    // from a position the window may not get.
    QVERIFY(screen.height() > buttonY + 40);

    QWidget window;
    window.setGeometry(screen.left() + 100, screen.top() + buttonY, 200, 40);
    auto *b = new DropDownPushButton(QStringLiteral("x"), &window);
    b->setGeometry(0, 0, 120, 32);
    window.show();
    // mapToGlobal below needs the window's final position, so the click waits until it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ProbeMenu menu(items, QStringLiteral("A long item caption "));
    b->setMenu(&menu);
    QTest::mouseClick(b, Qt::LeftButton);

    QCOMPARE(menu.opened.size(), 1);
    const int left = menu.layout()->contentsMargins().left();
    // Centres the menu on the button, whose half width is 60, and corrects for the left margin of
    // the menu's layout. A menu 200 wide with a margin of 12 gives -100 + 12 + 60 = -28.
    const int x = lumetta::floorHalf(-menu.width()) + left + 60;
    // The anchor is the button's bottom edge, 32, when dropping down and its top edge, 0, when
    // pulling up.
    const QPoint expected = b->mapToGlobal(QPoint(x, type == int(MenuAnimationType::DROP_DOWN) ? 32 : 0));
    QCOMPARE(menu.opened.first().first, expected);
    QCOMPARE(int(menu.opened.first().second), type);
    // The menu's view may not be narrower than the button, which is 120 wide.
    QVERIFY(menu.view->width() >= 120);
}

void tst_ButtonDropDown::releaseOpensMenu_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("opened");
    QTest::addColumn<int>("clicked");
    QTest::newRow("left click") << "left" << 1 << 1;
    // QAbstractButton emits clicked for the left button only, but the menu opens on the release of
    // either.
    QTest::newRow("right button") << "right" << 1 << 0;
    // A release outside the button cancels the click, yet the release still goes to the button,
    // and that is what opens the menu.
    QTest::newRow("dragged off") << "drag" << 1 << 0;
    // click() emits the signal without a mouse or key event, so there is no release to open the
    // menu.
    QTest::newRow("click()") << "click" << 0 << 1;
    // The keyboard reaches the menu as the pointer does.
    QTest::newRow("keyboard") << "key" << 1 << 1;
    QTest::newRow("keyboard, Return") << "return" << 1 << 1;
}

void tst_ButtonDropDown::releaseOpensMenu()
{
    QFETCH(QString, how);
    QFETCH(int, opened);
    QFETCH(int, clicked);
    DropDownToolButton b(SorvelIcon::ADD);
    b.resize(60, 32);
    b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b));
    ProbeMenu menu(2);
    b.setMenu(&menu);
    QSignalSpy spy(&b, &QAbstractButton::clicked);
    if (how == "left") {
        QTest::mouseClick(&b, Qt::LeftButton);
    } else if (how == "right") {
        QTest::mouseClick(&b, Qt::RightButton);
    } else if (how == "drag") {
        QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(300, 300));
    } else if (how == "click") {
        b.click();
    } else {
        // Reached by both keyboard rows. The button takes the focus first, then gets Return or
        // Space according to the row.
        b.setFocus();
        QTest::keyClick(&b, how == "return" ? Qt::Key_Return : Qt::Key_Space);
    }
    QCOMPARE(menu.opened.size(), opened);
    QCOMPARE(spy.count(), clicked);
}

void tst_ButtonDropDown::clickedBeforeMenu()
{
    DropDownPushButton b(QStringLiteral("x"));
    b.resize(100, 32);
    ProbeMenu first, second;
    b.setMenu(&first);
    // The receiver swaps the menu while clicked is being emitted. Only a button that looks up its
    // menu after the signal opens the second one.
    connect(&b, &QAbstractButton::clicked, this, [&] { b.setMenu(&second); });
    QTest::mouseClick(&b, Qt::LeftButton);
    QCOMPARE(first.opened.size(), 0);
    QCOMPARE(second.opened.size(), 1);
}

void tst_ButtonDropDown::menuHeldWeakly()
{
    DropDownPushButton b(QStringLiteral("x"));
    b.resize(100, 32);
    QVERIFY(!b.menu());
    QTest::mouseClick(&b, Qt::LeftButton); // no menu: nothing opens, nothing breaks
    auto *menu = new ProbeMenu(1);
    b.setMenu(menu);
    // The button neither owns the menu nor keeps it alive. Once the menu is deleted, menu() must
    // return null rather than a dangling pointer.
    QCOMPARE(b.menu(), menu);
    delete menu;
    QVERIFY(!b.menu());
    QTest::mouseClick(&b, Qt::LeftButton);

    // A receiver of clicked that deletes the button ends the release there.
    auto *doomed = new DropDownPushButton(QStringLiteral("x"));
    doomed->resize(100, 32);
    ProbeMenu kept(1);
    doomed->setMenu(&kept);
    // After the base class has handled the release, the button may no longer exist. The drop-down
    // code has to check that before it touches the menu, and kept stays unopened as proof.
    connect(doomed, &QAbstractButton::clicked, doomed, [doomed] { delete doomed; });
    QTest::mouseClick(doomed, Qt::LeftButton);
    QCOMPARE(kept.opened.size(), 0);
}

QTEST_MAIN(tst_ButtonDropDown)
#include "tst_button_drop_down.moc"
