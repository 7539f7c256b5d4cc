/*
 * Checks a single CommandButton: its size hint, where it draws icon and text, its colours and
 * opacity, how it follows a QAction, and when its tool tip appears. Painting tests render into an
 * image and judge the icon by the draw call that the probe icon records, and the text by the
 * pixels it leaves. That split works because the probe icon paints nothing itself. Behaviour tests
 * use real clicks or events and then compare the button with its action. Recorded draws and the
 * theme are shared between tests, so each painting test renders once and reads the result straight
 * away.
 */
#include "button_probe.h"

#include "toolkit/common/font.h"
#include "toolkit/components/widgets/command_bar.h"

#include <QEnterEvent>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using lumetta::IconValue;
using lumetta::SorvelIcon;

// Lets the enum be used as a data column type in addColumn() and QFETCH.
Q_DECLARE_METATYPE(Qt::ToolButtonStyle)

namespace {

// A button bound to a themed action whose icon records how it was drawn.
struct Bound
{
    // Members are destroyed in reverse order, so the button goes before its action.
    // actionDeletedFirst() covers the opposite order.
    std::unique_ptr<lumetta::Action> action;
    std::unique_ptr<CommandButton> button;
};

Bound bound(const QString &text, Qt::ToolButtonStyle style = Qt::ToolButtonIconOnly)
{
    // Returning the struct moves the two pointers but not the objects, so the action the button is
    // bound to keeps its address.
    Bound b;
    b.action = std::make_unique<lumetta::Action>(probe::icon(), text);
    b.button = std::make_unique<CommandButton>();
    b.button->setAction(b.action.get());
    b.button->setToolButtonStyle(style);
    return b;
}

int textWidth(const CommandButton &button, const QString &text)
{
    // Uses the button's own font, so expected sizes follow whatever font the platform supplies.
    return button.fontMetrics().boundingRect(text).width();
}

// The bounding box of the pixels that differ from the host colour: the text,
// since the recording icon paints nothing.
QRect inkBox(const QImage &image, const QColor &host)
{
    // Starts null, and uniting a null rectangle with a pixel gives that pixel. It stays null if
    // nothing differs, which is how textPlacement() recognises missing text.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!probe::near(image.pixelColor(x, y), host, 6))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

QList<lumetta::CommandToolTipFilter *> filtersOf(const CommandButton &button)
{
    // Searches direct children only, so filters belonging to nested widgets would not be counted.
    return button.findChildren<lumetta::CommandToolTipFilter *>(Qt::FindDirectChildrenOnly);
}

} // namespace

class tst_CommandButton : public QObject
{
    Q_OBJECT

private slots:
    // Tests that never set a theme still expect light colours, so none may be inherited from an
    // earlier row.
    void init() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    void newButton();
    void sizeHint_data();
    void sizeHint();
    void iconRect_data();
    void iconRect();
    void textPlacement_data();
    void textPlacement();
    void textColour_data();
    void textColour();
    void opacity_data();
    void opacity();
    void mirrorsAction();
    void checkableBothWays();
    void clickTriggersOnce();
    void actionDeletedFirst();
    void toolTipOnlyWhileIconOnly_data();
    void toolTipOnlyWhileIconOnly();
};

void tst_CommandButton::newButton()
{
    CommandButton button;
    QVERIFY(!button.isCheckable());
    QVERIFY(!button.isChecked());
    QCOMPARE(button.toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(button.font().pixelSize(), 12);
    QCOMPARE(button.text(), QString());
    QVERIFY(!button.action());
    QVERIFY(!button.isTight());
    QVERIFY(button.isIconOnly());
    QCOMPARE(button.sizeHint(), QSize(48, 34));
    QCOMPARE(button.iconSize(), QSize(16, 16));
    // No tool tip filter exists until an action is set.
    QVERIFY(filtersOf(button).isEmpty());

    // The icon form sets the icon after the hook; the text never reaches Qt's button.
    CommandButton withIcon(SorvelIcon::ADD);
    QVERIFY(withIcon.storedIcon().isThemed());
    withIcon.setText(QStringLiteral("Add"));
    QCOMPARE(withIcon.text(), QStringLiteral("Add"));
    // The property lookup finds this class's text, while the qualified call below reads Qt's own
    // copy, which has to stay empty.
    QCOMPARE(withIcon.property("text").toString(), QStringLiteral("Add"));
    QCOMPARE(withIcon.QAbstractButton::text(), QString());
}

void tst_CommandButton::sizeHint_data()
{
    QTest::addColumn<Qt::ToolButtonStyle>("style");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("tight");
    QTest::addColumn<int>("extraWidth"); // -1: icon-only, no text width
    QTest::addColumn<QSize>("iconOnlySize");
    QTest::addColumn<int>("height");

    const QString t = QStringLiteral("Delete");
    // The button counts as icon-only when the style says so, when the style is FollowStyle, or
    // when there is no text, whatever the style. The size is then fixed: 48 wide, or 36 if tight.
    QTest::newRow("no text, under icon") << Qt::ToolButtonTextUnderIcon << QString() << false << -1 << QSize(48, 34) << 34;
    QTest::newRow("no text, tight") << Qt::ToolButtonTextBesideIcon << QString() << true << -1 << QSize(36, 34) << 34;
    QTest::newRow("icon only with text") << Qt::ToolButtonIconOnly << t << false << -1 << QSize(48, 34) << 34;
    QTest::newRow("follow style is icon only") << Qt::ToolButtonFollowStyle << t << true << -1 << QSize(36, 34) << 34;
    // Text beside the icon adds 47 to the text's width, so a 36-px text gives 83 x 34. Tightness
    // has no effect once text is shown.
    QTest::newRow("beside icon") << Qt::ToolButtonTextBesideIcon << t << false << 47 << QSize() << 34;
    QTest::newRow("beside icon, tight changes nothing") << Qt::ToolButtonTextBesideIcon << t << true << 47 << QSize() << 34;
    QTest::newRow("text only") << Qt::ToolButtonTextOnly << t << false << 32 << QSize() << 34;
    // The same 32 px of extra width as text alone, but 50 high to fit the icon above the text.
    QTest::newRow("under icon") << Qt::ToolButtonTextUnderIcon << t << false << 32 << QSize() << 50;
}

void tst_CommandButton::sizeHint()
{
    QFETCH(Qt::ToolButtonStyle, style);
    QFETCH(QString, text);
    QFETCH(bool, tight);
    QFETCH(int, extraWidth);
    QFETCH(QSize, iconOnlySize);
    QFETCH(int, height);

    CommandButton button;
    button.setToolButtonStyle(style);
    button.setText(text);
    button.setTight(tight);
    button.setIconSize(QSize(30, 30)); // plays no part
    // -1 picks the fixed size. Otherwise the width is computed here, because the text width is not
    // known until a button with its font exists.
    const QSize expected = extraWidth < 0 ? iconOnlySize : QSize(textWidth(button, text) + extraWidth, height);
    QCOMPARE(button.isIconOnly(), extraWidth < 0);
    QCOMPARE(button.sizeHint(), expected);
}

void tst_CommandButton::iconRect_data()
{
    QTest::addColumn<Qt::ToolButtonStyle>("style");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRectF>("rect"); // null: no icon drawn

    // Centred both ways: (48 - 16) / 2 = 16 and (34 - 16) / 2 = 9.
    QTest::newRow("icon only, centred") << Qt::ToolButtonIconOnly << QStringLiteral("Go") << QSize(48, 34)
                                        << QRectF(16, 9, 16, 16);
    // Odd sizes are not rounded: (37 - 16) / 2 = 10.5 and (35 - 16) / 2 = 9.5. This is why the
    // column holds a QRectF.
    QTest::newRow("no text, half pixels") << Qt::ToolButtonTextUnderIcon << QString() << QSize(37, 35)
                                          << QRectF(10.5, 9.5, 16, 16);
    // Here x is fixed at 11 and only y is centred. In the next row it is the reverse: y stays at 9
    // and x is (61 - 16) / 2 = 22.5.
    QTest::newRow("beside icon") << Qt::ToolButtonTextBesideIcon << QStringLiteral("Go") << QSize(80, 34)
                                 << QRectF(11, 9, 16, 16);
    QTest::newRow("under icon") << Qt::ToolButtonTextUnderIcon << QStringLiteral("Go") << QSize(61, 50)
                                << QRectF(22.5, 9, 16, 16);
    QTest::newRow("text only") << Qt::ToolButtonTextOnly << QStringLiteral("Go") << QSize(60, 34) << QRectF();
}

void tst_CommandButton::iconRect()
{
    QFETCH(Qt::ToolButtonStyle, style);
    QFETCH(QString, text);
    QFETCH(QSize, size);
    QFETCH(QRectF, rect);

    Bound b = bound(text, style);
    b.button->resize(size);
    probe::render(b.button.get());
    // Has to return before takeOnly(), which expects exactly one recorded draw.
    if (rect.isNull()) {
        QVERIFY(probe::draws().isEmpty());
        return;
    }
    bool ok = false;
    const probe::Draw d = probe::takeOnly(&ok);
    QVERIFY2(ok, "the icon is drawn once, by the button itself");
    QCOMPARE(d.rect, rect);
    QCOMPARE(d.tag, QStringLiteral("render:light"));
}

void tst_CommandButton::textPlacement_data()
{
    QTest::addColumn<Qt::ToolButtonStyle>("style");
    QTest::addColumn<QSize>("size");

    QTest::newRow("icon only: no text") << Qt::ToolButtonIconOnly << QSize(48, 34);
    QTest::newRow("beside icon: right of x 26") << Qt::ToolButtonTextBesideIcon << QSize(120, 34);
    QTest::newRow("under icon: below ih + 13") << Qt::ToolButtonTextUnderIcon << QSize(100, 50);
    QTest::newRow("text only: centred") << Qt::ToolButtonTextOnly << QSize(100, 34);
}

void tst_CommandButton::textPlacement()
{
    QFETCH(Qt::ToolButtonStyle, style);
    QFETCH(QSize, size);

    // Mid-grey stands out against both black and white text, so inkBox() can tell the glyphs from
    // the background.
    const QColor hostColour(128, 128, 128);
    probe::Host host(hostColour);
    host.resize(size);
    Bound b = bound(QStringLiteral("WWW"), style);
    b.button->setParent(&host);
    b.button->setGeometry(QRect(QPoint(), size));
    const QRect ink = inkBox(probe::render(&host), hostColour);
    const int w = size.width();

    switch (style) {
    case Qt::ToolButtonIconOnly:
        QVERIFY2(ink.isNull(), "no text in the icon-only style");
        break;
    case Qt::ToolButtonTextBesideIcon:
        // The band runs from x = 26 to the right edge. At width 120, ink from 58 to 87 leaves 32
        // px on both sides. The 2 px of slack cover the glyphs' own side bearings.
        QVERIFY(ink.left() >= 26);
        // Centred in the band right of the icon.
        QVERIFY(qAbs((ink.left() - 26) - (w - 1 - ink.right())) <= 2);
        break;
    case Qt::ToolButtonTextUnderIcon:
        // 16 is the icon height, so the ink has to start between y = 29 and y = 33. The range
        // allows for the empty space a font leaves above its capitals.
        QVERIFY(ink.top() >= 16 + 13);
        QVERIFY(ink.top() <= 16 + 13 + 4);
        QVERIFY(qAbs(ink.left() - (w - 1 - ink.right())) <= 2);
        break;
    default:
        // Text only: the ink has to be centred both across and down.
        QVERIFY(qAbs(ink.left() - (w - 1 - ink.right())) <= 2);
        QVERIFY(qAbs(ink.top() - (size.height() - 1 - ink.bottom())) <= 2);
        break;
    }
}

void tst_CommandButton::textColour_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("white");

    // The text is white exactly when one of dark and checked holds, and black when both or neither
    // do.
    QTest::newRow("light, unchecked: black") << false << false << false;
    QTest::newRow("light, checked: white") << false << true << true;
    QTest::newRow("dark, unchecked: white") << true << false << true;
    QTest::newRow("dark, checked: black") << true << true << false;
}

void tst_CommandButton::textColour()
{
    QFETCH(bool, dark);
    QFETCH(bool, checked);
    QFETCH(bool, white);
    probe::ThemeScope theme(dark);

    probe::Host host(QColor(128, 128, 128));
    host.resize(100, 34);
    Bound b = bound(QStringLiteral("WWWW"), Qt::ToolButtonTextOnly);
    // Comes before setChecked(), because a checked state has meaning only for a checkable action.
    b.action->setCheckable(true);
    b.action->setChecked(checked);
    QCOMPARE(b.button->isChecked(), checked);
    b.button->setParent(&host);
    b.button->setGeometry(0, 0, 100, 34);

    // The extreme pixel inside the text's middle row band.
    const QImage image = probe::render(&host);
    // Starts at the far end of the scale, so the loop can only move it towards the expected
    // colour. Antialiased glyph edges are blends, so the most extreme pixel is the one that shows
    // the true text colour.
    int extreme = white ? 0 : 255;
    // Rows 12 to 21 and columns 20 to 79 stay well inside the 100 x 34 button, away from its
    // border.
    for (int y = 12; y < 22; ++y) {
        for (int x = 20; x < 80; ++x) {
            const int v = qGray(image.pixel(x, y));
            extreme = white ? std::max(extreme, v) : std::min(extreme, v);
        }
    }
    if (white)
        QVERIFY2(extreme > 230, qPrintable(QString::number(extreme)));
    else
        QVERIFY2(extreme < 25, qPrintable(QString::number(extreme)));
}

void tst_CommandButton::opacity_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<double>("opacity");

    QTest::newRow("normal") << false << true << false << false << 1.0;
    QTest::newRow("pressed") << false << true << true << false << 0.63;
    // Opacities are not multiplied: disabled and pressed together give 0.43, not 0.43 x 0.63.
    QTest::newRow("disabled wins over pressed") << false << false << true << false << 0.43;
    // A checked button fades less when disabled, and by an amount that depends on the theme.
    QTest::newRow("checked, disabled, light") << false << false << false << true << 0.9;
    QTest::newRow("checked, disabled, dark") << true << false << false << true << 0.786;
}

void tst_CommandButton::opacity()
{
    QFETCH(bool, dark);
    QFETCH(bool, enabled);
    QFETCH(bool, pressed);
    QFETCH(bool, checked);
    QFETCH(double, opacity);
    probe::ThemeScope theme(dark);

    Bound b = bound(QStringLiteral("Go"), Qt::ToolButtonTextBesideIcon);
    b.action->setCheckable(true);
    b.action->setChecked(checked);
    b.action->setEnabled(enabled);
    // Set directly, because a disabled widget gets no mouse presses and the disabled and pressed
    // row could not be reached by clicking.
    b.button->isPressed = pressed;
    b.button->resize(80, 34);
    probe::render(b.button.get());
    bool ok = false;
    const probe::Draw d = probe::takeOnly(&ok);
    QVERIFY(ok);
    // The icon's recorded opacity stands for the painter's state. The tolerance absorbs
    // floating-point error.
    QVERIFY2(qAbs(d.opacity - opacity) < 1e-6, qPrintable(QString::number(d.opacity)));
}

void tst_CommandButton::mirrorsAction()
{
    lumetta::Action action(SorvelIcon::DELETE, QStringLiteral("Delete"));
    action.setToolTip(QStringLiteral("Remove the task"));
    CommandButton button;
    button.setAction(&action);

    QCOMPARE(button.action(), &action);
    QCOMPARE(button.text(), QStringLiteral("Delete"));
    QCOMPARE(button.toolTip(), QStringLiteral("Remove the task"));
    QVERIFY(button.storedIcon().isIcon());
    // Compares addresses: the button must refer to the very same icon object, not to an equal one.
    QCOMPARE(button.storedIcon().sorvelIcon(), &SorvelIcon::DELETE);
    QVERIFY(button.isEnabled());
    QVERIFY(!button.isCheckable());
    // Setting an action installs a single filter, with a delay of 700 ms.
    QCOMPARE(filtersOf(button).size(), 1);
    QCOMPARE(filtersOf(button).first()->toolTipDelay(), 700);

    // Every change arrives through changed().
    action.setText(QStringLiteral("Erase"));
    QCOMPARE(button.text(), QStringLiteral("Erase"));
    action.setToolTip(QString());
    // QAction falls back to its text when its tool tip is empty, so the button shows the new text
    // and not an empty tip.
    QCOMPARE(button.toolTip(), QStringLiteral("Erase"));
    action.setEnabled(false);
    QVERIFY(!button.isEnabled());
    action.setEnabled(true);
    QVERIFY(button.isEnabled());
    action.setIcon(SorvelIcon::ADD);
    QCOMPARE(button.storedIcon().sorvelIcon(), &SorvelIcon::ADD);

    // An action without an icon gives an empty QIcon, drawn as nothing.
    QAction plain(QStringLiteral("Plain"));
    CommandButton plainButton;
    plainButton.setAction(&plain);
    QCOMPARE(plainButton.storedIcon().kind(), IconValue::Kind::QIcon);
    QVERIFY(plainButton.storedIcon().qicon().isNull());

    // A null action is ignored.
    CommandButton none;
    // Nothing is stored and no filter is installed, so the button stays as it was built.
    none.setAction(nullptr);
    QVERIFY(!none.action());
    QVERIFY(filtersOf(none).isEmpty());
}

void tst_CommandButton::checkableBothWays()
{
    QAction action(QStringLiteral("Pin"));
    action.setCheckable(true);
    CommandButton button;
    button.setAction(&action);
    QVERIFY(button.isCheckable());
    button.resize(48, 34);

    // One click has to leave both sides checked. If the button and the action each toggled the
    // other in turn, they would end up unchecked again.
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(button.isChecked());
    QVERIFY(action.isChecked());

    action.setChecked(false);
    QVERIFY(!button.isChecked());

    // The button's own setter does not reach the action.
    button.setChecked(true);
    // The two may now differ: a click or a change of the action keeps them in step, a direct
    // setChecked() on the button does not.
    QVERIFY(!action.isChecked());
}

void tst_CommandButton::clickTriggersOnce()
{
    QAction action(QStringLiteral("Go"));
    CommandButton button;
    button.setAction(&action);
    button.resize(48, 34);
    // Counts the signal itself, so a click that reached the action by two routes would give 2.
    QSignalSpy triggered(&action, &QAction::triggered);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(triggered.count(), 1);
}

void tst_CommandButton::actionDeletedFirst()
{
    auto action = std::make_unique<QAction>(QStringLiteral("Go"));
    CommandButton button;
    button.setAction(action.get());
    action.reset();
    // The button notices the deletion by itself and reports no action.
    QVERIFY(!button.action());
    // Called by hand to run the update with no action left. It must return without touching the
    // text, which keeps its last value.
    button._onActionChanged();
    QCOMPARE(button.text(), QStringLiteral("Go"));
    button.resize(48, 34);
    // Nothing is compared after this: the click and the render pass if they get through without an
    // action.
    QTest::mouseClick(&button, Qt::LeftButton);
    probe::render(&button);
}

void tst_CommandButton::toolTipOnlyWhileIconOnly_data()
{
    QTest::addColumn<Qt::ToolButtonStyle>("style");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("shows");

    const QString tip = QStringLiteral("Delete the task");
    QTest::newRow("icon only") << Qt::ToolButtonIconOnly << QStringLiteral("Delete") << tip << true << true;
    // An empty text makes the button icon-only despite its style, so the tip is allowed.
    QTest::newRow("no text under icon") << Qt::ToolButtonTextUnderIcon << QString() << tip << true << true;
    // With the text on view the tip stays away, even though it differs from the text.
    QTest::newRow("text shown") << Qt::ToolButtonTextUnderIcon << QStringLiteral("Delete") << tip << true << false;
    QTest::newRow("disabled") << Qt::ToolButtonIconOnly << QStringLiteral("Delete") << tip << false << false;
}

void tst_CommandButton::toolTipOnlyWhileIconOnly()
{
    QFETCH(Qt::ToolButtonStyle, style);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(bool, enabled);
    QFETCH(bool, shows);

    QWidget window;
    window.resize(200, 100);
    QAction action(text);
    action.setToolTip(toolTip);
    action.setEnabled(enabled);
    auto *button = new CommandButton(&window);
    button->setAction(&action);
    button->setToolButtonStyle(style);
    button->setGeometry(50, 50, 48, 34);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // value(0) gives null for an empty list, where first() would assert, so a missing filter is
    // reported by the check below.
    lumetta::CommandToolTipFilter *filter = filtersOf(*button).value(0);
    QVERIFY(filter);
    // The event is built by hand with local, window and global positions, so the real cursor does
    // not matter. sendEvent() runs the event filters before it returns, and the timer can be
    // checked at once.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(button, &enter);
    QCOMPARE(filter->timer->isActive(), shows);
    // A refused tip must leave nothing behind: no running timer and no window.
    if (!shows) {
        QVERIFY(!filter->toolTipWindow());
        return;
    }
    QCOMPARE(filter->timer->interval(), 700);
    // The generous limit covers the 700 ms delay plus the time a slow machine needs to map the
    // window.
    QTRY_VERIFY_WITH_TIMEOUT(filter->toolTipWindow() && filter->toolTipWindow()->isVisible(), 10000);
    QCOMPARE(filter->toolTipWindow()->text(), toolTip);
}

QTEST_MAIN(tst_CommandButton)
#include "tst_command_button.moc"
