/*
 * Drives the two pill-shaped toggle buttons, one with text and one with an icon only, and checks
 * their class set-up, colours, outline and keyboard handling. The table-driven cases put a button
 * on a plain grey host, write the wanted state into it and compare one grabbed pixel with the
 * expected result. Hover and press are set straight through the button's own flags, so those cases
 * need no mouse events.
 */
#include "button_probe.h"

#include "toolkit/base/color.h"
#include "toolkit/components/widgets/button.h"

using lumetta::SorvelIcon;

class tst_ButtonPill : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so a theme left behind by
    // one case cannot reach the next.
    void init() { lumetta::qconfig().setTheme(lumetta::Theme::LIGHT); }

    void forms();
    void fill_data();
    void fill();
    void shape_data();
    void shape();
    void labelOverPill();
    void keyboardToggleNeverPressed();
};

void tst_ButtonPill::forms()
{
    PillPushButton push(QStringLiteral("Tag"), nullptr, SorvelIcon::TAG);
    // className() reports the nearest class that has its own Q_OBJECT, so these names hold only
    // while each class in the chain keeps that macro.
    QCOMPARE(QString::fromLatin1(push.metaObject()->className()), QStringLiteral("PillPushButton"));
    QCOMPARE(QString::fromLatin1(push.metaObject()->superClass()->className()), QStringLiteral("ToggleButton"));
    QVERIFY(push.isCheckable());
    QVERIFY(!push.isChecked());
    QVERIFY(push.property("hasIcon").toBool());
    QCOMPARE(push.text(), QStringLiteral("Tag"));

    PillToolButton tool(SorvelIcon::TAG);
    QCOMPARE(QString::fromLatin1(tool.metaObject()->superClass()->className()), QStringLiteral("ToggleToolButton"));
    QVERIFY(tool.isCheckable());
    QVERIFY(tool.storedIcon().isThemed());
    QCOMPARE(tool.iconSize(), QSize(16, 16));
}

// Rows with several flags set fix the precedence. "disabled wins light" has pressed and hover on
// too and still expects the disabled colour, and "checked pressed wins light" expects LIGHT_3, not
// the hover shade LIGHT_1.
void tst_ButtonPill::fill_data()
{
    QTest::addColumn<bool>("tool");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("hover");
    QTest::addColumn<QString>("colour"); // #aarrggbb, or an accent shade

    QTest::newRow("idle light") << false << false << false << true << false << false << "#c2f3f3f3";
    QTest::newRow("idle dark") << true << true << false << true << false << false << "#0fffffff";
    QTest::newRow("hover light") << false << false << false << true << false << true << "#80f9f9f9";
    QTest::newRow("pressed light same as hover") << true << false << false << true << true << false << "#80f9f9f9";
    QTest::newRow("pressed hover dark") << false << true << false << true << true << true << "#15ffffff";
    QTest::newRow("disabled wins light") << false << false << false << false << true << true << "#4bf9f9f9";
    QTest::newRow("disabled dark") << true << true << false << false << false << false << "#0bffffff";
    QTest::newRow("checked light") << false << false << true << true << false << false << "PRIMARY";
    QTest::newRow("checked dark") << true << true << true << true << false << false << "PRIMARY";
    QTest::newRow("checked hover light") << false << false << true << true << false << true << "LIGHT_1";
    QTest::newRow("checked hover dark") << true << true << true << true << false << true << "DARK_1";
    QTest::newRow("checked pressed wins light") << false << false << true << true << true << true << "LIGHT_3";
    QTest::newRow("checked pressed dark") << false << true << true << true << true << false << "DARK_2";
    QTest::newRow("checked disabled light") << true << false << true << false << true << false << "#37000000";
    QTest::newRow("checked disabled dark") << false << true << true << false << false << true << "#28ffffff";
}

void tst_ButtonPill::fill()
{
    QFETCH(bool, tool);
    QFETCH(bool, dark);
    QFETCH(bool, checked);
    QFETCH(bool, enabled);
    QFETCH(bool, pressed);
    QFETCH(bool, hover);
    QFETCH(QString, colour);

    // Declared before the host, so it is destroyed after it: the button is built, painted and torn
    // down inside the scope.
    probe::ThemeScope scope(dark);
    const QColor hostColour(128, 128, 128);
    probe::Host host(hostColour);
    host.resize(120, 40);
    // The state flags are set through the concrete types, as QAbstractButton has neither isPressed
    // nor isHover.
    QAbstractButton *b = nullptr;
    if (tool) {
        auto *t = new PillToolButton(&host);
        t->isPressed = pressed;
        t->isHover = hover;
        b = t;
    } else {
        auto *p = new PillPushButton(&host);
        p->isPressed = pressed;
        p->isHover = hover;
        b = p;
    }
    b->setGeometry(10, 4, 100, 32);
    b->setChecked(checked);
    b->setEnabled(enabled);

    static const QHash<QString, lumetta::ThemeColor> shades{
        {"PRIMARY", lumetta::ThemeColor::PRIMARY}, {"LIGHT_1", lumetta::ThemeColor::LIGHT_1},
        {"LIGHT_3", lumetta::ThemeColor::LIGHT_3}, {"DARK_1", lumetta::ThemeColor::DARK_1},
        {"DARK_2", lumetta::ThemeColor::DARK_2}};
    // A grab holds only the final mix, so translucent entries are blended with the host's grey
    // first: alpha 0xc2 is 194 / 255, about 0.76, and 0xf3 over 128 comes out near 215.
    const QColor expected = shades.contains(colour) ? lumetta::color(shades.value(colour))
                                                    : probe::over(QColor::fromString(colour), hostColour);
    // The middle of the button in host coordinates: 10 + 100 / 2 and 4 + 32 / 2. The button has no
    // text or icon, so only the fill is sampled.
    const QColor got = probe::pixel(&host, QPoint(60, 20));
    QVERIFY2(probe::near(got, expected), qPrintable(got.name() + " != " + expected.name()));
}

void tst_ButtonPill::shape_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("height");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("painted");
    // Checked: the whole rectangle, ends rounded with radius height / 2.
    QTest::newRow("checked top edge") << true << 32 << QPoint(50, 0) << true;
    // With radius 16 the end is centred on (16, 16). The middle of pixel (0, 0) lies about 22 away
    // and stays unpainted, while that of (1, 16) is about 14.5 away and is covered.
    QTest::newRow("checked corner") << true << 32 << QPoint(0, 0) << false;
    QTest::newRow("checked left end") << true << 32 << QPoint(1, 16) << true;
    // Unchecked: inset by one pixel on every side.
    QTest::newRow("unchecked top row") << false << 32 << QPoint(50, 0) << false;
    // Row 3 is clear of the inset edge and its border.
    QTest::newRow("unchecked inside") << false << 32 << QPoint(50, 3) << true;
    // At height 31 the inset shape is 29 high. A half-round end then has radius 14.5 around (15.5,
    // 15.5), and the middle of pixel (3, 3) is about 17 away.
    QTest::newRow("unchecked corner") << false << 31 << QPoint(3, 3) << false;
}

void tst_ButtonPill::shape()
{
    QFETCH(bool, checked);
    QFETCH(int, height);
    QFETCH(QPoint, at);
    QFETCH(bool, painted);
    const QColor hostColour(128, 128, 128);
    probe::Host host(hostColour);
    host.resize(100, height);
    auto *b = new PillPushButton(&host);
    b->setGeometry(0, 0, 100, height);
    b->setChecked(checked);
    // Painted is judged by the difference from the host's grey, so the outline is tested without
    // naming a fill colour.
    const QColor got = probe::pixel(&host, at);
    // The unchecked hairline border half-covers the pixels next to the inset edge.
    QCOMPARE(!probe::near(got, hostColour, 5), painted);
}

void tst_ButtonPill::labelOverPill()
{
    // A checked pill in the light theme has white text over the accent fill.
    const QColor hostColour(128, 128, 128);
    probe::Host host(hostColour);
    host.resize(200, 32);
    auto *b = new PillPushButton(QStringLiteral("MMMMMMMM"), &host);
    b->setGeometry(0, 0, 200, 32);
    b->setChecked(true);
    const QImage image = host.grab().toImage();
    // Where the glyphs fall depends on the font, so the middle row is scanned until one pixel is
    // close to white. The wide tolerance of 40 allows for antialiased edges.
    bool sawText = false;
    for (int x = 40; x < 160 && !sawText; ++x)
        sawText = probe::near(image.pixelColor(x, 16), Qt::white, 40);
    QVERIFY(sawText);
}

// isPressed selects the pressed shade, as the fill rows show. Toggling with the space bar must
// leave it false, or the pill would be painted as pressed after the key is released.
void tst_ButtonPill::keyboardToggleNeverPressed()
{
    PillPushButton b(QStringLiteral("x"));
    b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b));
    b.setFocus();
    QTest::keyClick(&b, Qt::Key_Space);
    QVERIFY(b.isChecked());
    QVERIFY(!b.isPressed);
}

// Supplies main() with an application object. The .moc include that follows is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_ButtonPill)
#include "tst_button_pill.moc"
