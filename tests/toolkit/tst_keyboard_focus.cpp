/*
 * Sends keys and clicks to the toolkit's controls and checks who holds the focus, whether the
 * accent ring is painted and what a key sets off. The tests on buttons run over tables of Family
 * values: make builds the control for a value, and Host puts it between two line edits, so that
 * Tab has a place to come from and one to go to. The ring is judged either from the pixels of the
 * window or by asking FocusMark. Spin boxes and dialogs get windows of their own, as there the
 * order of the focus stops is the point. The theme and the list of opened links outlive a single
 * row, so cleanup resets both.
 */
#include "support/focus_probe.h"
#include "support/url_catcher.h"

#include "toolkit/base/color.h"
#include "toolkit/base/config.h"
#include "toolkit/base/icon.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/components/dialog_box/color_dialog.h"
#include "toolkit/components/dialog_box/dialog.h"
#include "toolkit/components/navigation/navigation_bar.h"
#include "toolkit/components/navigation/navigation_widget.h"
#include "toolkit/components/settings/setting_card.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/check_box.h"
#include "toolkit/components/widgets/combo_box.h"
#include "toolkit/components/widgets/drop_down_button.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/menu.h"
#include "toolkit/components/widgets/spin_box.h"
#include "toolkit/components/widgets/switch_button.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QShortcut>
#include <QTimer>
#include <QtTest>

#include <functional>

using lumetta::Theme;

namespace {

// A new value needs a case in make and a row in addFamilyRows. Without the case it yields an empty
// Made with null pointers, and without the row it is left out of the tables.
enum class Family { Push, Primary, Toggle, DropDown, Hyperlink, Pill, Tool, TransparentTool, Combo, Switch, Check, Radio,
                    LinkLabel, CardButton, NavigationTile, NavigationRow, NavigationTreeRow, NavigationTool };

// A member of a family as a page holds it: the widget placed, the control in
// it that takes the focus, and where its ring runs (control coordinates).
struct Made
{
    // Goes into the layout. It is the same widget as control except for the switch, the setting
    // card and the tree row, where the focus lands on a part inside.
    QWidget *placed = nullptr;
    QWidget *control = nullptr;
    // A function and not a stored rectangle, because the layout sizes the control only after make
    // has returned. It is empty in a default Made, and calling it then would throw.
    std::function<QRect()> ring;
};

// The ring functions hold plain pointers to the widgets, so a Made is of use only while those
// widgets live. Host keeps both together: it is the parent of the widget and has the Made as a
// member.
Made make(Family family, QWidget *parent)
{
    // For kinds where one widget is placed, focused and ringed along its whole rectangle. The
    // inner lambda copies the pointer, since the argument is gone by the time the ring is asked
    // for.
    const auto whole = [](QWidget *w) { return Made{w, w, [w] { return w->rect(); }}; };
    switch (family) {
    case Family::Push:
        return whole(new PushButton(QStringLiteral("Choose"), parent));
    case Family::Primary:
        return whole(new PrimaryPushButton(QStringLiteral("Download"), parent, lumetta::SorvelIcon::PLAY_SOLID));
    case Family::Toggle:
        return whole(new ToggleButton(QStringLiteral("Toggle"), parent));
    case Family::DropDown:
        return whole(new DropDownPushButton(QStringLiteral("More"), parent));
    case Family::Hyperlink:
        return whole(new HyperlinkButton(QStringLiteral("https://example.org/help"), QStringLiteral("Help"), parent));
    case Family::Pill: {
        auto *pill = new PillPushButton(QStringLiteral("D3O8"), parent);
        // Fixed, so the layout cannot stretch the pill and its left end stays where a ring of this
        // shape begins.
        pill->setFixedSize(80, 32);
        return whole(pill);
    }
    case Family::Tool:
        return whole(new ToolButton(lumetta::SorvelIcon::SETTING, parent));
    case Family::TransparentTool: {
        auto *tool = new TransparentToolButton(lumetta::SorvelIcon::SHARE, parent);
        tool->setFixedSize(32, 32);
        return whole(tool);
    }
    case Family::Combo: {
        auto *box = new ComboBox(parent);
        box->addItems({QStringLiteral("Default"), QStringLiteral("1080p")});
        return whole(box);
    }
    case Family::Switch: {
        auto *sw = new SwitchButton(QStringLiteral("Off"), parent);
        // The indicator takes the focus, so the rectangle is in the indicator's coordinates and
        // not in those of the switch around it.
        return {sw, sw->indicator, [sw] { return sw->indicator->rect(); }};
    }
    case Family::Check: {
        auto *box = new CheckBox(QStringLiteral("Remove file"), parent);
        // Only the indicator is ringed, though the focus and the clicks belong to the whole box
        // with its text.
        return {box, box, [box] { return box->indicatorRect(); }};
    }
    case Family::Radio: {
        auto *radio = new RadioButton(QStringLiteral("Ask every time"), parent);
        return {radio, radio, [radio] { return radio->indicatorRect(); }};
    }
    case Family::LinkLabel: {
        auto *link = new HyperlinkLabel(QUrl(QStringLiteral("https://example.org/project")), QStringLiteral("project"),
                                        parent);
        // Whole pixels by which the ring lies outside the text. With an outset of 2 and a text 40
        // wide, the rectangle starts at x -2 and is 44 wide, so it reaches beyond the label
        // itself.
        const int out = int(lumetta::kFocusRingOutset);
        // Round the text, not the whole of a label a layout stretched.
        return {link, link, [link, out] {
                    const int text = link->fontMetrics().horizontalAdvance(link->text());
                    return QRect(0, 0, text, link->height()).adjusted(-out, -out, out, out);
                }};
    }
    case Family::CardButton: {
        auto *card = new PushSettingCard(QStringLiteral("Choose"), lumetta::SorvelIcon::FOLDER, QStringLiteral("Tool"),
                                         QString(), parent);
        card->setFixedWidth(320);
        // The card is what the page lays out, but Tab stops at the button in it, so the button is
        // the control to compare with the focus widget.
        return {card, card->button, [card] { return card->button->rect(); }};
    }
    case Family::NavigationTile: {
        // Round the tile, off its selection pill.
        auto *tile = new NavigationBarPushButton(lumetta::SorvelIcon::HOME, QStringLiteral("Home"), true,
                                                 lumetta::IconValue(), parent);
        const int out = int(lumetta::kNavigationBarRingOutset);
        return {tile, tile, [tile, out] { return tile->rect().adjusted(-out, -out, out, out); }};
    }
    case Family::NavigationRow:
        return whole(new NavigationPushButton(lumetta::SorvelIcon::SETTING, QStringLiteral("Settings"), true, parent));
    case Family::NavigationTreeRow: {
        auto *node = new NavigationTreeWidget(lumetta::SorvelIcon::FOLDER, QStringLiteral("Folder"), true, parent);
        return {node, node->itemWidget, [node] { return node->itemWidget->rect(); }};
    }
    case Family::NavigationTool:
        return whole(new NavigationToolButton(lumetta::SorvelIcon::MENU, parent));
    }
    // No listed value gets here, as each has its case; it gives the function a result for a value
    // outside the list.
    return {};
}

// A control between two fields, in a window of its own.
class Host : public QWidget
{
public:
    Host(Family family, const QColor &page)
    {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, page);
        setPalette(p);
        auto *layout = new QHBoxLayout(this);
        // The margins leave room for rings that run outside their control and for the extra 2
        // pixels that around cuts out.
        layout->setContentsMargins(12, 12, 12, 12);
        layout->setSpacing(12);
        // The order of creation matters: Qt's Tab chain follows it by default, and the tests count
        // on one Tab leading from before to the control and the next one to after.
        before = new LineEdit(this);
        made = make(family, this);
        after = new LineEdit(this);
        layout->addWidget(before);
        layout->addWidget(made.placed);
        layout->addWidget(after);
    }

    LineEdit *before = nullptr;
    LineEdit *after = nullptr;
    Made made;
};

// Expected colour of the line inside the accent edge. It is read from the current theme at each
// call, so the theme has to be set before the ring is checked.
QColor gapColour()
{
    return lumetta::isDarkTheme() ? QColor(Qt::black) : QColor(Qt::white);
}

// Whether the ring is drawn where the control's shape runs: the accent edge
// and the gap line inside it, at the left end of the middle row.
bool ringDrawn(Host &host, QString *why = nullptr)
{
    const QImage image = focusprobe::shot(&host);
    // The ring comes in control coordinates and the picture in those of the window, so it is moved
    // by the control's place in the window. That also covers controls nested in a card, a switch
    // or a tree node.
    const QRect ring = host.made.ring().translated(host.made.control->mapTo(&host, QPoint(0, 0)));
    // The middle row keeps clear of rounded corners. For a ring at x 12, y 12 with a height of 32,
    // y is 28; the edge is read at x 13 and the gap at x 14.
    const int y = ring.top() + ring.height() / 2;
    const QRgb edge = image.pixel(ring.left() + 1, y);
    const QRgb gap = image.pixel(ring.left() + 2, y);
    // Filled in whether the ring is found or not, so a check that the ring has gone can also
    // report the colours it met.
    if (why)
        *why = QStringLiteral("edge %1, gap %2").arg(QColor(edge).name(), QColor(gap).name());
    // Both pixels have to match. The edge alone would not do, as a control filled with the accent
    // colour has that colour there without a ring.
    return focusprobe::near(edge, lumetta::themeColor(), 12) && focusprobe::near(gap, gapColour(), 12);
}

// The control and the room around it, as the window shows them.
QImage around(Host &host)
{
    const QRect ring = host.made.ring().translated(host.made.control->mapTo(&host, QPoint(0, 0)));
    // Takes in both rectangles, because a ring can lie outside the control, as for the link label
    // and the navigation tile, or cover a part of it, as for the check box.
    const QRect area = ring.united(QRect(host.made.control->mapTo(&host, QPoint(0, 0)), host.made.control->size()));
    return focusprobe::shot(&host).copy(area.adjusted(-2, -2, 2, 2));
}

// One list of kinds for the three tables that run over them. The callback adds the columns of its
// own table and may add more than one row per kind; the name it gets becomes part of the row's
// tag.
void addFamilyRows(const std::function<void(const char *, Family)> &row)
{
    row("push", Family::Push);
    row("primary", Family::Primary);
    row("toggle", Family::Toggle);
    row("drop-down", Family::DropDown);
    row("hyperlink", Family::Hyperlink);
    row("pill", Family::Pill);
    row("tool", Family::Tool);
    row("transparent tool", Family::TransparentTool);
    row("combo box", Family::Combo);
    row("switch", Family::Switch);
    row("check box", Family::Check);
    row("radio button", Family::Radio);
    row("link label", Family::LinkLabel);
    row("setting card button", Family::CardButton);
    row("navigation tile", Family::NavigationTile);
    row("navigation row", Family::NavigationRow);
    row("navigation tree row", Family::NavigationTreeRow);
    row("navigation tool", Family::NavigationTool);
}

} // namespace

// Lets a test column carry Family inside a QVariant. The macro specialises a template of Qt's and
// so has to stand outside the unnamed namespace, from where the enum is still visible.
Q_DECLARE_METATYPE(Family)

// The keyboard on the toolkit's buttons and boxes: a ring shows which control
// Tab reached (never after a click), Enter presses as Space does, and the
// spin boxes let Tab pass on.
class tst_KeyboardFocus : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void ringFollowsKeyboard_data();
    void ringFollowsKeyboard();
    void clickGivesNoRing_data();
    void clickGivesNoRing();
    void focusHandedOnByHide_data();
    void focusHandedOnByHide();
    void keysPress_data();
    void keysPress();
    void spinBoxLetsTabPass_data();
    void spinBoxLetsTabPass();
    void compactPopUpKeys();
    void dialogKeys_data();
    void dialogKeys();

private:
    // Given the https scheme, which both test links use. keysPress counts its urls to see whether
    // a key opened the link.
    testsupport::UrlCatcher m_opened{{QStringLiteral("https")}};
};

// QtTest calls this after each row, also after a failed one, so a dark row or a link opened by a
// click does not carry over into the next row.
void tst_KeyboardFocus::cleanup()
{
    lumetta::setTheme(Theme::LIGHT);
    m_opened.urls.clear();
}

void tst_KeyboardFocus::ringFollowsKeyboard_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<Theme>("theme");
    // Two rows for each kind, such as "push, light" and "push, dark".
    addFamilyRows([](const char *name, Family family) {
        QTest::addRow("%s, light", name) << family << Theme::LIGHT;
        QTest::addRow("%s, dark", name) << family << Theme::DARK;
    });
}

// Takes the control through four states in one window: ringed by Tab, plain once left, ringed by
// Backtab, plain after a click. Each state starts from the one before, so the order of the steps
// cannot be changed.
void tst_KeyboardFocus::ringFollowsKeyboard()
{
    QFETCH(Family, family);
    QFETCH(Theme, theme);
    // Set before the host is built, so that the controls, the page colour and the colour expected
    // in the gap belong to the same theme.
    lumetta::setTheme(theme);
    Host host(family, theme == Theme::DARK ? QColor(32, 32, 32) : QColor(243, 243, 243));
    QVERIFY(focusprobe::showUp(&host));
    host.before->setFocus();
    // The picture to return to: the window is up and the focus is in the field before, so the
    // control is shown without focus.
    const QImage untouched = around(host);
    QString why;

    focusprobe::press(&host, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), host.made.control);
    QVERIFY2(ringDrawn(host, &why), qPrintable(why));

    // Gone with the focus, and the control looks as it did before.
    focusprobe::press(&host, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), host.after);
    QVERIFY2(!ringDrawn(host, &why), qPrintable(why));
    // Compares whole pictures, so a trace of the ring anywhere round the control fails here, not
    // just at the two pixels ringDrawn reads.
    QCOMPARE(around(host), untouched);

    focusprobe::press(&host, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), host.made.control);
    QVERIFY2(ringDrawn(host, &why), qPrintable(why));

    // A click on the control it marks is the mouse's turn: the ring goes.
    QTest::mouseClick(host.made.control, Qt::LeftButton, Qt::NoModifier, host.made.control->rect().center());
    QVERIFY2(!ringDrawn(host, &why), qPrintable(why));
    // The click opens a list or menu on some kinds. It has to be closed here, as the last check is
    // about the control after its pop-up has gone.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // Asked a second time because Qt gives the focus back to a control when its pop-up closes, and
    // that return must not bring the ring back after a click.
    QVERIFY2(!ringDrawn(host, &why), qPrintable(why));
}

void tst_KeyboardFocus::clickGivesNoRing_data()
{
    QTest::addColumn<Family>("family");
    addFamilyRows([](const char *name, Family family) { QTest::addRow("%s", name) << family; });
}

void tst_KeyboardFocus::clickGivesNoRing()
{
    QFETCH(Family, family);
    Host host(family, QColor(243, 243, 243));
    QVERIFY(focusprobe::showUp(&host));
    // The window has seen the keyboard before the click.
    host.before->setFocus();
    focusprobe::press(&host, Qt::Key_Tab);
    // Takes the focus away from the control by mouse, so that the click on the control below
    // starts with the focus elsewhere.
    QTest::mouseClick(host.before, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), host.before);

    QTest::mouseClick(host.made.control, Qt::LeftButton, Qt::NoModifier, host.made.control->rect().center());
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // A control that takes the focus by click has it now, unmarked.
    const bool takesClick = host.made.control->focusPolicy() & Qt::ClickFocus;
    // Qt::StrongFocus contains the ClickFocus bit and Qt::TabFocus does not. A control with the
    // latter is expected to leave the focus where it was, so both outcomes are checked by one
    // comparison.
    QCOMPARE(host.made.control->hasFocus(), takesClick);
    QVERIFY(!ringDrawn(host));
}

void tst_KeyboardFocus::focusHandedOnByHide_data()
{
    // Says how the focus gets to the first button and is also the expected state of both rings: a
    // key gives a shown mark before and after hiding, a click gives none in either place.
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("viaDialog");
    QTest::newRow("clicked, then hidden") << false << false;
    QTest::newRow("reached by Tab, then hidden") << true << false;
    // As a dialog's end, or a bar's that a new one folds away: what held the
    // focus goes with what holds it.
    QTest::newRow("clicked, its panel hidden") << false << true;
    QTest::newRow("reached by Tab, its panel hidden") << true << true;
}

// Qt hands the focus on from a control it hides as Tab would, with no key
// pressed: the control that takes it shows the ring only where the one left
// behind showed it, that is where a key had moved the focus.
void tst_KeyboardFocus::focusHandedOnByHide()
{
    QFETCH(bool, byKey);
    QFETCH(bool, viaDialog);
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *panel = new QWidget;
    auto *panelLayout = new QHBoxLayout(panel);
    auto *first = new PushButton(QStringLiteral("OK"));
    panelLayout->addWidget(first);
    auto *next = new PushButton(QStringLiteral("Close"));
    // The panel goes in ahead of the other button, so the Tab chain runs from OK to Close and then
    // round to OK again.
    layout->addWidget(panel);
    layout->addWidget(next);
    QVERIFY(focusprobe::showUp(&window));
    if (byKey) {
        // Close is last in the chain, so a single Tab from it wraps to OK. The focus thus arrives
        // there by key.
        next->setFocus();
        focusprobe::press(&window, Qt::Key_Tab);
    } else {
        QTest::mouseClick(first, Qt::LeftButton);
    }
    QCOMPARE(QApplication::focusWidget(), first);
    QCOMPARE(lumetta::FocusMark::of(first)->isShown(), byKey);

    (viaDialog ? static_cast<QWidget *>(panel) : first)->hide();
    // Checked with no waiting in between: the focus has to be handed on, and the mark decided, by
    // the time hide returns.
    QCOMPARE(QApplication::focusWidget(), next);
    QCOMPARE(lumetta::FocusMark::of(next)->isShown(), byKey);
    // A key that moves the focus afterwards marks it as ever.
    if (!byKey) {
        (viaDialog ? static_cast<QWidget *>(panel) : first)->show();
        // The first button is back in the chain, so Tab has somewhere to go from Close, and the
        // earlier unmarked hand-over must not keep the new stop from being marked.
        focusprobe::press(&window, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != next);
        QVERIFY(lumetta::FocusMark::of(QApplication::focusWidget())->isShown());
    }
}

void tst_KeyboardFocus::keysPress_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("presses");
    const struct
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Space", Qt::Key_Space, Qt::NoModifier},
                {"Return", Qt::Key_Return, Qt::NoModifier},
                {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier}};
    // Three keys over 18 kinds make 54 rows, and the Ctrl+Return row makes 55. In five of them no
    // press is expected: Return and keypad Enter on the check box and the radio button, and
    // Ctrl+Return.
    for (const auto &k : keys) {
        addFamilyRows([&k](const char *name, Family family) {
            // A check box or a radio button keeps Enter for the window's
            // default button, as Qt's do.
            const bool presses = (family != Family::Check && family != Family::Radio) || k.key == Qt::Key_Space;
            QTest::addRow("%s, %s", name, k.name) << family << k.key << k.modifiers << presses;
        });
    }
    // Ctrl keeps Return from pressing, whereas the keypad modifier above does not keep Enter from
    // it. The modifier is converted by hand because QtTest compares the type of each value with
    // that of its column, and a bare Qt::ControlModifier has another type.
    QTest::newRow("push, Ctrl+Return") << Family::Push << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ControlModifier)
                                       << false;
}

void tst_KeyboardFocus::keysPress()
{
    QFETCH(Family, family);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, presses);
    Host host(family, QColor(243, 243, 243));
    QVERIFY(focusprobe::showUp(&host));
    host.before->setFocus();
    focusprobe::press(&host, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), host.made.control);

    // A navigation item is clicked as a whole: a tree row's node says so.
    if (auto *item = qobject_cast<NavigationWidget *>(host.made.placed)) {
        // The spy sits on the placed widget. For a tree row that is the node, while the key goes
        // to the row inside it, so the click has to be passed on from the one to the other.
        QSignalSpy clicked(item, &NavigationWidget::clicked);
        focusprobe::press(&host, key, modifiers);
        QCOMPARE(clicked.count(), presses ? 1 : 0);
        // In a row without a press the spy is empty, and there would be no first entry to read.
        if (presses)
            QCOMPARE(clicked.first().first().toBool(), true);
        // The key must leave nothing half done: the item is no longer pressed and still has the
        // focus.
        QVERIFY(!static_cast<NavigationWidget *>(host.made.control)->isPressed);
        QCOMPARE(QApplication::focusWidget(), host.made.control);
        return;
    }
    // The remaining controls are expected to be buttons in Qt's sense, the link label and the
    // switch's indicator among them. The check below ends the test for one that is not, before the
    // null pointer is used.
    auto *button = qobject_cast<QAbstractButton *>(host.made.control);
    QVERIFY(button);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    const bool wasChecked = button->isChecked();
    focusprobe::press(&host, key, modifiers);

    QCOMPARE(clicked.count(), presses ? 1 : 0);
    // A press flips a checkable control and leaves others alone. With a toggle and Space, false
    // becomes true and both sides are true; with a check box and Return, presses is false and the
    // state has to stay as it was.
    QCOMPARE(button->isChecked() != wasChecked, presses && button->isCheckable());
    if (auto *box = qobject_cast<ComboBox *>(button)) {
        // Pressed as a click does: the list opens.
        QCOMPARE(bool(box->dropMenu), presses);
        if (box->dropMenu)
            QVERIFY(box->dropMenu->isVisible());
    }
    // The switch starts off, so one press turns it on. The key reaches the indicator, and this
    // checks that the state of the switch around it follows.
    if (family == Family::Switch)
        QCOMPARE(static_cast<SwitchButton *>(host.made.placed)->isChecked(), presses);
    if (family == Family::Hyperlink || family == Family::LinkLabel)
        QCOMPARE(m_opened.urls.size(), presses ? 1 : 0);
    // An open pop-up takes the keys and clicks of the whole application, so it is closed before
    // the row ends.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

void tst_KeyboardFocus::spinBoxLetsTabPass_data()
{
    // The texts are those SpinHost compares with, so a kind renamed here has to be renamed there
    // too.
    QTest::addColumn<QString>("kind");
    QTest::newRow("spin box") << QStringLiteral("SpinBox");
    QTest::newRow("double spin box") << QStringLiteral("DoubleSpinBox");
    QTest::newRow("compact spin box") << QStringLiteral("CompactSpinBox");
    QTest::newRow("compact double spin box") << QStringLiteral("CompactDoubleSpinBox");
}

namespace {

// A spin box between two fields; `flyout` is the compact form's pop-up.
struct SpinHost : QWidget
{
    // A kind that matches none of the three names compared gives the compact double spin box. The
    // fields and the box are created in the order Tab is to visit them.
    explicit SpinHost(const QString &kind)
    {
        auto *layout = new QHBoxLayout(this);
        before = new LineEdit(this);
        if (kind == QLatin1String("SpinBox")) {
            box = new SpinBox(this);
        } else if (kind == QLatin1String("DoubleSpinBox")) {
            box = new DoubleSpinBox(this);
        } else if (kind == QLatin1String("CompactSpinBox")) {
            auto *compact = new CompactSpinBox(this);
            box = compact;
            flyout = compact->spinFlyout;
        } else {
            auto *compact = new CompactDoubleSpinBox(this);
            box = compact;
            flyout = compact->spinFlyout;
        }
        after = new LineEdit(this);
        // The casts give the braced list one element type; with three different pointer types the
        // loop would not compile.
        for (QWidget *w : {static_cast<QWidget *>(before), static_cast<QWidget *>(box), static_cast<QWidget *>(after)})
            layout->addWidget(w);
    }

    bool flyoutShown() const { return flyout && flyout->isVisible(); }

    LineEdit *before = nullptr;
    QAbstractSpinBox *box = nullptr;
    LineEdit *after = nullptr;
    // Stays null for the two plain kinds. flyoutShown is then false, and the test takes null to
    // mean that no pop-up is due.
    QWidget *flyout = nullptr;
};

} // namespace

// The box has to be a single stop in both directions: one key to come in and one to leave, with
// the pop-up of a compact form showing only in between.
void tst_KeyboardFocus::spinBoxLetsTabPass()
{
    QFETCH(QString, kind);
    SpinHost host(kind);
    QVERIFY(focusprobe::showUp(&host));
    host.before->setFocus();

    focusprobe::press(&host, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), host.box);
    // The compact form shows its step pop-up, as at every focus.
    QCOMPARE(host.flyoutShown(), host.flyout != nullptr);

    // On from the field, not into its step buttons; the pop-up goes.
    focusprobe::press(&host, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), host.after);
    // The focus moves at once, but the pop-up may need some turns of the event loop to go, so this
    // polls instead of looking once.
    QTRY_VERIFY(!host.flyoutShown());

    focusprobe::press(&host, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), host.box);
    focusprobe::press(&host, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), host.before);
    QTRY_VERIFY(!host.flyoutShown());
}

void tst_KeyboardFocus::compactPopUpKeys()
{
    SpinHost host(QStringLiteral("CompactSpinBox"));
    // The cast holds because of the kind passed one line above, for which SpinHost creates this
    // very class.
    auto *box = static_cast<CompactSpinBox *>(host.box);
    box->setRange(0, 99);
    box->setValue(3);
    QVERIFY(focusprobe::showUp(&host));
    host.before->setFocus();
    focusprobe::press(&host, Qt::Key_Tab);
    QVERIFY(host.flyoutShown());

    // What is typed while the pop-up shows edits the field.
    focusprobe::press(&host, Qt::Key_4);
    focusprobe::press(&host, Qt::Key_2);
    QCOMPARE(box->value(), 42);
    focusprobe::press(&host, Qt::Key_Up);
    QCOMPARE(box->value(), 43);
    QVERIFY(host.flyoutShown());

    // Escape closes the pop-up only.
    focusprobe::press(&host, Qt::Key_Escape);
    QTRY_VERIFY(!host.flyoutShown());
    QCOMPARE(QApplication::focusWidget(), box);
    // Escape does not take back what was typed and stepped.
    QCOMPARE(box->value(), 43);
}

void tst_KeyboardFocus::dialogKeys_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Qt::Key>("closeKey");
    // Sends the closing key from the red field instead of from where the walks left the focus.
    // Only colour rows may set it, as the colour pointer is null for the message box.
    QTest::addColumn<bool>("fromField");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("message box, Escape") << QStringLiteral("message") << Qt::Key_Escape << false << false;
    QTest::newRow("message box, Return") << QStringLiteral("message") << Qt::Key_Return << false << true;
    QTest::newRow("colour dialog, Escape") << QStringLiteral("colour") << Qt::Key_Escape << false << false;
    QTest::newRow("colour dialog, Return in a field") << QStringLiteral("colour") << Qt::Key_Return << true << true;
    QTest::newRow("colour dialog, keypad Enter in a field")
        << QStringLiteral("colour") << Qt::Key_Enter << true << true;
}

// A dialog over its window keeps the keyboard: it opens with the focus on
// its default button, Tab and Backtab go round its own controls only, the
// window's shortcuts are swallowed, Enter presses the default button, Escape cancels,
// and the focus goes back, marked, to the button that opened it.
void tst_KeyboardFocus::dialogKeys()
{
    QFETCH(QString, kind);
    QFETCH(Qt::Key, closeKey);
    QFETCH(bool, fromField);
    QFETCH(bool, accepted);

    QWidget window;
    window.resize(900, 900);
    auto *layout = new QHBoxLayout(&window);
    auto *before = new LineEdit(&window);
    auto *opener = new PushButton(QStringLiteral("Open"), &window);
    layout->addWidget(before);
    layout->addWidget(opener);
    int shortcuts = 0;
    auto *closeShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+W")), &window);
    connect(closeShortcut, &QShortcut::activated, &window, [&] { ++shortcuts; });
    QVERIFY(focusprobe::showUp(&window));

    QPointer<MaskDialogBase> dialog;
    // The stops inside the dialog in Tab order, each listed once. The expected walks are worked
    // out from it, so a control added to a dialog has to be added at its place here.
    QList<QWidget *> expected;
    QWidget *defaultButton = nullptr;
    ColorDialog *colour = nullptr;
    if (kind == QLatin1String("message")) {
        auto *box = new MessageBox(QStringLiteral("Delete"), QStringLiteral("Delete it?"), &window);
        expected = {box->yesButton, box->cancelButton};
        defaultButton = box->yesButton;
        dialog = box;
    } else {
        colour = new ColorDialog(Qt::red, QStringLiteral("Colour"), &window);
        expected = {colour->brightSlider, colour->hexLineEdit, colour->redLineEdit, colour->greenLineEdit,
                    colour->blueLineEdit, colour->yesButton, colour->cancelButton};
        defaultButton = colour->yesButton;
        dialog = colour;
    }
    // A spy needs some signal to listen to, so for the message box it gets the window's destroyed
    // signal and its count is not read. The SIGNAL form lets both cases share one type in the
    // conditional.
    QSignalSpy colourChanged(colour ? static_cast<QObject *>(colour) : &window,
                             colour ? SIGNAL(colorChanged(QColor)) : SIGNAL(destroyed()));

    // What the keyboard meets while the dialog is open, read in its own loop.
    QWidget *first = nullptr;
    bool firstMarked = false;
    QList<QWidget *> forward;
    QList<QWidget *> backward;
    // Stays at -1 until exec has returned, which is what the wait after the Space key looks for.
    int result = -1;
    bool opened = false;
    connect(opener, &QPushButton::clicked, &window, [&] {
        // Once: keys that reach the window behind must not open it again.
        if (std::exchange(opened, true))
            return;
        // Has to be queued before exec, which blocks in an event loop of its own. The timer fires
        // inside that loop, when the dialog is up; a call placed after exec would run once the
        // dialog had closed.
        QTimer::singleShot(0, &window, [&] {
            first = QApplication::focusWidget();
            // The focus widget can be null or have no mark, so both are tested before the mark is
            // asked.
            firstMarked = first && lumetta::FocusMark::of(first) && lumetta::FocusMark::of(first)->isShown();
            forward = focusprobe::widgetsOf(focusprobe::walk(&window, Qt::Key_Tab, 20, {}));
            backward = focusprobe::widgetsOf(focusprobe::walk(&window, Qt::Key_Backtab, 20, {}));
            // Ctrl+W belongs to the window behind. The counter has to stay at 0 for now, and the
            // same key at the end of the test shows that the shortcut does work.
            focusprobe::press(&window, Qt::Key_W, Qt::ControlModifier);
            if (fromField) {
                colour->redLineEdit->setFocus(Qt::TabFocusReason);
                // Selected first, so that 10 replaces the field's text. The dialog starts from
                // Qt::red, whose red part is 255, so the colour really changes and accepting has
                // something to report through colorChanged.
                colour->redLineEdit->selectAll();
                QTest::keyClicks(colour->redLineEdit, QStringLiteral("10"));
            }
            focusprobe::press(&window, closeKey, closeKey == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            // Never left open, whatever the keys did.
            QTimer::singleShot(5000, dialog, [&] {
                // The timer has the dialog as its context object, so Qt drops it when the dialog
                // is deleted and it does not fire later with references to locals that are gone.
                if (dialog)
                    dialog->reject();
            });
        });
        result = dialog->exec();
    });
    // The opener is reached by Tab and pressed by Space, so its ring shows before the dialog
    // opens. Only then can the check near the end expect the ring to be back.
    before->setFocus();
    focusprobe::press(&window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), opener);
    focusprobe::press(&window, Qt::Key_Space);
    QTRY_VERIFY(result >= 0);

    QCOMPARE(first, defaultButton);
    QVERIFY(firstMarked);
    // Round the dialog from the default button, and back the other way.
    const qsizetype start = expected.indexOf(defaultButton);
    const qsizetype n = expected.size();
    QList<QWidget *> round;
    QList<QWidget *> back;
    // For the message box, with stops Yes and Cancel and start 0, round is Cancel, Yes and back is
    // Yes, Cancel. Forward begins after the default button, backward on it, since the second walk
    // sets out from where the first left the focus. Adding n keeps the index from going negative:
    // for i = 2 it is (0 - 2 + 1 + 2) % 2 = 1.
    for (qsizetype i = 1; i <= n; ++i) {
        round << expected.at((start + i) % n);
        back << expected.at((start - i + 1 + n) % n);
    }
    QCOMPARE(forward, round);
    QCOMPARE(backward, back);
    QCOMPARE(shortcuts, 0);
    QCOMPARE(result, accepted ? 1 : 0);
    if (colour)
        QCOMPARE(colourChanged.count(), accepted ? 1 : 0);
    QCOMPARE(QApplication::focusWidget(), opener);
    QVERIFY(lumetta::FocusMark::of(opener)->isShown());
    // Deleted while the window still lives, so the last key meets the window without its dialog.
    delete dialog;
    // The window's shortcuts are back.
    focusprobe::press(&window, Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(shortcuts, 1);
}

// Supplies a main with a QApplication, so this source builds into a program of its own. The moc
// output is included after it because the class with Q_OBJECT is defined in a source file, and
// that output needs the full class.
QTEST_MAIN(tst_KeyboardFocus)
#include "tst_keyboard_focus.moc"
