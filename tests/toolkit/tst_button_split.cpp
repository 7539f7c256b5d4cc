/*
 * Checks the split buttons, in which a main button and an arrow button share one layout and the
 * arrow can open a pop-up. A click on the arrow is followed through dropDownClicked to the
 * pop-up's exec(), which the two probe classes replace with a record of the requested position.
 * Further cases cover the constructor forms, the swapping of either half for another button, and
 * the painting of the arrow and of the panels. Replaced halves are hidden at once but destroyed
 * later, so some checks must come before the event loop runs and others have to wait for it.
 */
#include "button_probe.h"

#include "toolkit/components/widgets/drop_down_button.h"
#include "toolkit/components/widgets/split_button.h"

#include <QLabel>

using lumetta::IconValue;
using lumetta::MenuAnimationType;
using lumetta::SorvelIcon;

namespace {

// A menu that notes where it was asked to open and never opens, so a click in a test cannot block
// or leave a pop-up on screen.
class ProbeMenu : public RoundMenu
{
public:
    // Captions are numbered from zero, so (2, "a") gives "a0" and "a1". Each action has the menu
    // as its parent and is destroyed with it.
    explicit ProbeMenu(int items = 3, const QString &caption = QStringLiteral("Item"))
    {
        for (int i = 0; i < items; ++i)
            addAction(new QAction(caption + QString::number(i), this));
    }
    // The defaults repeated here count only for calls made through ProbeMenu, because C++ picks
    // default arguments by the static type of the call.
    void exec(const QPoint &pos, bool = true, MenuAnimationType = MenuAnimationType::DROP_DOWN) override
    {
        opened.append(pos);
    }
    QList<QPoint> opened;
};

// Any pop-up with exec(QPoint) can be a split button's flyout.
class ProbePopup : public QWidget
{
public:
    explicit ProbePopup(int width) { resize(width, 50); }
    // This exec() is neither virtual nor a slot, so it can be bound only while setFlyout() still
    // sees the real type of the pointer.
    void exec(const QPoint &pos) { opened.append(pos); }
    QList<QPoint> opened;
};

} // namespace

class tst_ButtonSplit : public QObject
{
    Q_OBJECT

private slots:
    void init() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    void dropButtonDrawing_data();
    void dropButtonDrawing();
    void dropButtonSetUp();

    void baseLayout();
    void flyoutAnchor_data();
    void flyoutAnchor();
    void flyoutSetOnSameClick();
    void flyoutGoneDoesNothing();
    void replaceDropButton();
    void dropIconStopsAnimation();

    void pushForms_data();
    void pushForms();
    void primaryReplacesPieces_data();
    void primaryReplacesPieces();
    void clicksGoToTheirOwnSignal();
    void setTextResizes();
    void toolForms_data();
    void toolForms();
    void splitPanels_data();
    void splitPanels();
};

// In the plain rows the theme in the tag is the button's own. In the primary rows it is the
// opposite one: a light theme expects "engine:dark" and a dark theme "engine:light", whether the
// button is enabled or not.
void tst_ButtonSplit::dropButtonDrawing_data()
{
    QTest::addColumn<bool>("primary");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("hover");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<double>("opacity");
    QTest::newRow("idle") << false << false << true << false << false << "render:light" << 0.63;
    QTest::newRow("hover") << false << false << true << false << true << "render:light" << 1.0;
    // Both flags are set, and 0.5 rather than the hover value 1.0 shows that pressed is tested
    // first.
    QTest::newRow("pressed wins") << false << true << true << true << true << "render:dark" << 0.5;
    // A disabled plain button keeps the idle opacity of 0.63, while the primary one has separate
    // disabled values, 0.9 in light and 0.786 in dark.
    QTest::newRow("disabled keeps table") << false << false << false << false << false << "render:light" << 0.63;
    QTest::newRow("primary idle light") << true << false << true << false << false << "engine:dark" << 1.0;
    QTest::newRow("primary idle dark") << true << true << true << false << false << "engine:light" << 1.0;
    QTest::newRow("primary hover") << true << false << true << false << true << "engine:dark" << 0.9;
    QTest::newRow("primary pressed") << true << false << true << true << true << "engine:dark" << 0.7;
    QTest::newRow("primary disabled light") << true << false << false << false << false << "engine:dark" << 0.9;
    QTest::newRow("primary disabled dark") << true << true << false << false << false << "engine:light" << 0.786;
}

void tst_ButtonSplit::dropButtonDrawing()
{
    QFETCH(bool, primary);
    QFETCH(bool, dark);
    QFETCH(bool, enabled);
    QFETCH(bool, pressed);
    QFETCH(bool, hover);
    QFETCH(QString, tag);
    QFETCH(double, opacity);
    lumetta::qconfig().setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT);
    std::unique_ptr<ToolButton> b;
    // Taken from the concrete type in each branch, before the button is held as a plain
    // ToolButton.
    lumetta::TranslateYAnimation *ani = nullptr;
    if (primary) {
        auto *p = new PrimarySplitDropButton;
        ani = p->arrowAni;
        b.reset(p);
    } else {
        auto *s = new SplitDropButton;
        ani = s->arrowAni;
        b.reset(s);
    }
    b->setIcon(probe::icon());
    b->setFixedSize(30, 32);
    b->setEnabled(enabled);
    b->isPressed = pressed;
    b->isHover = hover;
    // The offset is set directly, so the drawing can be checked without waiting for an animation
    // to run.
    ani->setY(pressed ? 2 : 0);
    probe::render(b.get());
    // The theme goes back before the checks, because a failing QVERIFY or QCOMPARE returns from
    // the function at once.
    lumetta::qconfig().setTheme(lumetta::Theme::LIGHT);
    bool ok = false;
    const probe::Draw d = probe::takeOnly(&ok);
    QVERIFY(ok);
    QCOMPARE(d.tag, tag);
    QCOMPARE(d.opacity, opacity);
    // 10 x 10 centred, sunk by the animation's offset.
    QCOMPARE(QRectF(d.rect), d.tag.startsWith("engine") ? QRectF(10, pressed ? 13 : 11, 10, 10).toRect()
                                                        : QRectF(10, pressed ? 13 : 11, 10, 10));
}

void tst_ButtonSplit::dropButtonSetUp()
{
    SplitDropButton b;
    QVERIFY(b.arrowAni);
    // Having the button as its parent ties the animation's lifetime to the button.
    QCOMPARE(b.arrowAni->parent(), &b);
    QVERIFY(b.storedIcon().isThemed());
    // Compares addresses, so it must be the shared ARROW_DOWN object itself. The cast gives both
    // sides of QCOMPARE the same pointer type.
    QCOMPARE(b.storedIcon().sorvelIcon(), static_cast<const lumetta::SorvelIconBase *>(&SorvelIcon::ARROW_DOWN));
    QCOMPARE(b.iconSize(), QSize(10, 10));
    QCOMPARE(b.sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(b.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    PrimarySplitDropButton p;
    QVERIFY(p.arrowAni);
    QCOMPARE(QString::fromLatin1(p.metaObject()->superClass()->className()), QStringLiteral("PrimaryToolButton"));
}

void tst_ButtonSplit::baseLayout()
{
    SplitWidgetBase w;
    QVERIFY(qobject_cast<SplitDropButton *>(w.dropButton));
    QCOMPARE(w.hBoxLayout->count(), 1);
    QCOMPARE(w.hBoxLayout->spacing(), 0);
    QCOMPARE(w.hBoxLayout->contentsMargins(), QMargins());
    QVERIFY(w.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(w.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QVERIFY(!w.flyout());
    w.showFlyout(); // nothing to open

    auto *first = new QLabel(QStringLiteral("a"), &w);
    auto *second = new QLabel(QStringLiteral("b"), &w);
    // setWidget() inserts at the front and removes nothing. After two calls the order is second,
    // first, drop button, which is why the count goes from 1 to 3.
    w.setWidget(first);
    w.setWidget(second);
    QCOMPARE(w.hBoxLayout->count(), 3);
    QCOMPARE(w.hBoxLayout->itemAt(0)->widget(), second);
    QCOMPARE(w.hBoxLayout->itemAt(2)->widget(), w.dropButton);
}

// x is counted from the control's left edge and centres the pop-up, with halves rounded down. For
// width 201, -100.5 becomes -101, and adding half of the control's 120 gives -41; rounding towards
// zero would give -40. For width 144 it is -72 + 60 = -12.
void tst_ButtonSplit::flyoutAnchor_data()
{
    QTest::addColumn<bool>("menu");
    QTest::addColumn<int>("popupWidth");
    QTest::addColumn<int>("x"); // for a plain pop-up on a 120-pixel control
    QTest::newRow("popup, odd width") << false << 201 << -41;
    QTest::newRow("popup, even width") << false << 144 << -12;
    // The zeros are placeholders: the menu branch reads neither column and works out its own
    // position.
    QTest::newRow("narrow menu") << true << 0 << 0;
}

void tst_ButtonSplit::flyoutAnchor()
{
    QFETCH(bool, menu);
    QFETCH(int, popupWidth);
    QFETCH(int, x);
    QWidget window;
    window.setGeometry(100, 200, 200, 40);
    auto *w = new SplitWidgetBase(&window);
    w->setFixedSize(120, 32);
    w->move(0, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Read only after the window is exposed, because the window system may place it somewhere
    // other than requested.
    const QPoint origin = w->mapToGlobal(QPoint(0, 0));

    QSignalSpy dropped(w, &SplitWidgetBase::dropDownClicked);
    if (menu) {
        ProbeMenu m(2, QStringLiteral("a"));
        // The menu is destroyed at the end of this branch, before the control is. That is allowed,
        // because the control forgets a destroyed flyout, as flyoutGoneDoesNothing() checks.
        w->setFlyout(&m);
        w->dropButton->click();
        QCOMPARE(m.opened.size(), 1);
        // Narrow items: the list is exactly as wide as the control.
        QCOMPARE(m.view->width(), 120);
        // m.width() includes the margins around the list, so the left margin is added back; 60 is
        // half the control's width. A menu 144 wide with a left margin of 12 would give -72 + 12 +
        // 60 = 0.
        const int menuX = lumetta::floorHalf(-m.width()) + m.layout()->contentsMargins().left() + 60;
        QCOMPARE(m.opened.first(), origin + QPoint(menuX, 32));
    } else {
        ProbePopup p(popupWidth);
        w->setFlyout(&p);
        w->dropButton->click();
        QCOMPARE(p.opened.size(), 1);
        // The y offset of 32 is the control's height, so the pop-up starts at its bottom edge.
        QCOMPARE(p.opened.first(), origin + QPoint(x, 32));
        QCOMPARE(p.width(), popupWidth); // not resized
    }
    QCOMPARE(dropped.count(), 1);
}

// The signal has to be emitted before the flyout is looked up. A slot on dropDownClicked can then
// create or choose the pop-up and still have it open on that very click.
void tst_ButtonSplit::flyoutSetOnSameClick()
{
    SplitWidgetBase w;
    w.resize(120, 32);
    ProbePopup late(100);
    connect(&w, &SplitWidgetBase::dropDownClicked, this, [&] { w.setFlyout(&late); });
    w.dropButton->click();
    QCOMPARE(late.opened.size(), 1);

    // Removes the lambda, whose context object is this test. Left connected, it would set the
    // flyout again on the next click and hide the effect of passing null.
    w.disconnect(this);
    w.setFlyout(nullptr);
    w.dropButton->click();
    QCOMPARE(late.opened.size(), 1);
}

void tst_ButtonSplit::flyoutGoneDoesNothing()
{
    SplitWidgetBase w;
    auto *popup = new ProbePopup(100);
    w.setFlyout(popup);
    QCOMPARE(w.flyout(), popup);
    // flyout() must turn null by itself here, so the control has to notice the destruction and
    // cannot rely on a bare stored pointer.
    delete popup;
    QVERIFY(!w.flyout());
    w.dropButton->click(); // must not touch the destroyed pop-up
}

void tst_ButtonSplit::replaceDropButton()
{
    SplitWidgetBase w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The QPointer becomes null when the button is destroyed, which lets the test tell "hidden and
    // out of the layout" from "deleted".
    QPointer<ToolButton> old = w.dropButton;
    auto *fresh = new SplitDropButton(&w);
    w.setDropButton(fresh);
    QVERIFY(old);
    QVERIFY(old->isHidden());
    QCOMPARE(w.hBoxLayout->indexOf(old.data()), -1);
    QCOMPARE(w.dropButton, fresh);
    // The old button is still alive when setDropButton() returns and goes only once events are
    // processed, so this check has to retry. A delayed delete also lets a slot of the old button
    // make the swap.
    QTRY_VERIFY(!old);

    ProbePopup p(80);
    w.setFlyout(&p);
    QSignalSpy dropped(&w, &SplitWidgetBase::dropDownClicked);
    // One signal and one opening show that the replacement was connected to the control, and
    // connected only once.
    fresh->click();
    QCOMPARE(dropped.count(), 1);
    QCOMPARE(p.opened.size(), 1);
    // The new button's own arrow moves on a press.
    QTest::mousePress(fresh, Qt::LeftButton);
    QCOMPARE(fresh->arrowAni->ani->state(), QAbstractAnimation::Running);
    QTest::mouseRelease(fresh, Qt::LeftButton);
}

// Once a custom drop icon is set, a press must leave it in place: the animation stays stopped at
// offset 0. The same press on a button with the built-in arrow starts it, as replaceDropButton()
// checks.
void tst_ButtonSplit::dropIconStopsAnimation()
{
    SplitWidgetBase w;
    w.resize(120, 32);
    // The cast relies on the base constructor having made a SplitDropButton, which baseLayout()
    // verifies.
    auto *drop = static_cast<SplitDropButton *>(w.dropButton);
    w.setDropIcon(probe::icon());
    w.setDropIconSize(QSize(12, 12));
    QVERIFY(drop->storedIcon().isThemed());
    QCOMPARE(drop->iconSize(), QSize(12, 12));
    QTest::mousePress(drop, Qt::LeftButton);
    QCOMPARE(drop->arrowAni->ani->state(), QAbstractAnimation::Stopped);
    QCOMPARE(drop->arrowAni->getY(), 0.0);
    QTest::mouseRelease(drop, Qt::LeftButton);
}

void tst_ButtonSplit::pushForms_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("kind");
    using K = IconValue::Kind;
    QTest::newRow("parent") << 0 << int(K::QIcon);
    QTest::newRow("text") << 1 << int(K::QIcon);
    QTest::newRow("text, parent, QIcon") << 2 << int(K::QIcon);
    QTest::newRow("QIcon, text") << 3 << int(K::QIcon);
    QTest::newRow("text, parent, themed") << 4 << int(K::Themed);
    QTest::newRow("themed, text") << 5 << int(K::Themed);
    QTest::newRow("text, parent, path") << 6 << int(K::Path);
}

void tst_ButtonSplit::pushForms()
{
    QFETCH(int, form);
    QFETCH(int, kind);
    const QString text = QStringLiteral("Save");
    std::unique_ptr<SplitPushButton> b;
    switch (form) {
    case 0: b.reset(new SplitPushButton(nullptr)); break;
    case 1: b.reset(new SplitPushButton(text)); break;
    case 2: b.reset(new SplitPushButton(text, nullptr, probe::plainIcon())); break;
    case 3: b.reset(new SplitPushButton(probe::plainIcon(), text)); break;
    case 4: b.reset(new SplitPushButton(text, nullptr, SorvelIcon::SAVE)); break;
    case 5: b.reset(new SplitPushButton(SorvelIcon::SAVE, text)); break;
    case 6: b.reset(new SplitPushButton(text, nullptr, SorvelIcon::SAVE.path())); break;
    }
    QCOMPARE(b->text(), form == 0 ? QString() : text);
    // The "text_" property has to give the same value as text(), including the empty string of
    // form 0.
    QCOMPARE(b->property("text_").toString(), b->text());
    QCOMPARE(b->button->objectName(), QStringLiteral("splitPushButton"));
    QCOMPARE(QString::fromLatin1(b->button->metaObject()->className()), QStringLiteral("PushButton"));
    QCOMPARE(int(b->button->storedIcon().kind()), kind);
    // Forms 0 and 1 pass no icon. Their stored value still has the kind QIcon, so the kind alone
    // does not tell whether there is an icon; hasIcon does.
    QCOMPARE(b->button->property("hasIcon").toBool(), form >= 2);
    QCOMPARE(b->hBoxLayout->count(), 2);
    QCOMPARE(b->hBoxLayout->itemAt(0)->widget(), b->button);
    QCOMPARE(b->hBoxLayout->itemAt(1)->widget(), b->dropButton);
}

void tst_ButtonSplit::primaryReplacesPieces_data()
{
    QTest::addColumn<bool>("tool");
    QTest::newRow("push") << false;
    QTest::newRow("tool") << true;
}

void tst_ButtonSplit::primaryReplacesPieces()
{
    QFETCH(bool, tool);
    std::unique_ptr<SplitWidgetBase> w;
    QAbstractButton *main = nullptr;
    QList<QPointer<QWidget>> pieces;
    if (tool) {
        auto *b = new PrimarySplitToolButton(SorvelIcon::SAVE);
        w.reset(b);
        main = b->button;
        QCOMPARE(QString::fromLatin1(main->metaObject()->className()), QStringLiteral("PrimaryToolButton"));
        QCOMPARE(main->objectName(), QStringLiteral("primarySplitToolButton"));
        QVERIFY(b->button->storedIcon().isThemed());
    } else {
        auto *b = new PrimarySplitPushButton(QStringLiteral("Save"));
        w.reset(b);
        main = b->button;
        QCOMPARE(QString::fromLatin1(main->metaObject()->className()), QStringLiteral("PrimaryPushButton"));
        QCOMPARE(main->objectName(), QStringLiteral("primarySplitPushButton"));
        QCOMPARE(main->text(), QStringLiteral("Save"));
    }
    QVERIFY(qobject_cast<PrimarySplitDropButton *>(w->dropButton));
    QCOMPARE(w->hBoxLayout->count(), 2);
    QCOMPARE(w->hBoxLayout->itemAt(0)->widget(), main);

    // The plain pieces made first are hidden at once and gone after the event loop turns.
    for (QObject *child : w->children())
        if (auto *widget = qobject_cast<QAbstractButton *>(child); widget && widget != main && widget != w->dropButton)
            pieces.append(widget);
    // These are the plain main button and the plain drop button. They are collected and counted
    // before any events are processed, since after that they would be gone.
    QCOMPARE(pieces.size(), 2);
    for (const auto &piece : pieces)
        QVERIFY(piece->isHidden());
    // Processes events while it retries, which gives the delayed deletes their chance to run.
    QTRY_VERIFY(std::all_of(pieces.begin(), pieces.end(), [](const QPointer<QWidget> &p) { return p.isNull(); }));

    // w is typed as the common base, so the signal is looked up by name at run time, which works
    // for the push and the tool class alike. A count of 1 proves that the new main button is
    // connected once, not twice.
    QSignalSpy clicked(w.get(), SIGNAL(clicked()));
    main->click();
    QCOMPARE(clicked.count(), 1);
}

void tst_ButtonSplit::clicksGoToTheirOwnSignal()
{
    SplitPushButton b(QStringLiteral("Go"));
    ProbePopup popup(60);
    b.setFlyout(&popup);
    QSignalSpy clicked(&b, &SplitPushButton::clicked);
    QSignalSpy dropped(&b, &SplitWidgetBase::dropDownClicked);
    b.button->click();
    QCOMPARE(clicked.count(), 1);
    // A click on the main half must neither emit dropDownClicked nor open the pop-up, and the
    // arrow click further down must not add to clicked.
    QCOMPARE(dropped.count(), 0);
    QCOMPARE(popup.opened.size(), 0);
    b.dropButton->click();
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(dropped.count(), 1);
    QCOMPARE(popup.opened.size(), 1);
}

void tst_ButtonSplit::setTextResizes()
{
    SplitPushButton b(QStringLiteral("Go"));
    b.adjustSize();
    const int before = b.width();
    // setText() alone has to widen the control; no layout or second adjustSize() call helps here.
    b.setText(QStringLiteral("Go somewhere much further"));
    QVERIFY(b.width() > before);
    const int afterText = b.width();
    b.setIcon(SorvelIcon::SAVE);
    b.setIconSize(QSize(20, 20));
    // Setting an icon and its size does not resize the control, unlike setting the text, so the
    // width still equals the one after setText().
    QCOMPARE(b.width(), afterText);
    QCOMPARE(b.button->iconSize(), QSize(20, 20));
    QVERIFY(!b.icon().isNull());
}

void tst_ButtonSplit::toolForms_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("kind");
    using K = IconValue::Kind;
    QTest::newRow("parent") << 0 << int(K::QIcon);
    QTest::newRow("themed") << 1 << int(K::Themed);
    QTest::newRow("QIcon") << 2 << int(K::QIcon);
    QTest::newRow("path") << 3 << int(K::Path);
    QTest::newRow("icon_ property") << 4 << int(K::QIcon);
}

void tst_ButtonSplit::toolForms()
{
    QFETCH(int, form);
    QFETCH(int, kind);
    std::unique_ptr<SplitToolButton> b;
    switch (form) {
    case 0: b.reset(new SplitToolButton(nullptr)); break;
    case 1: b.reset(new SplitToolButton(SorvelIcon::SAVE)); break;
    case 2: b.reset(new SplitToolButton(probe::plainIcon())); break;
    case 3: b.reset(new SplitToolButton(SorvelIcon::SAVE.path())); break;
    case 4:
        b.reset(new SplitToolButton(SorvelIcon::SAVE));
        // setProperty() returns true only for a declared property, so this proves that "icon_"
        // exists and can be written. It replaces the themed icon from the constructor, and the
        // expected kind is therefore QIcon.
        QVERIFY(b->setProperty("icon_", QVariant::fromValue(probe::plainIcon())));
        break;
    }
    QCOMPARE(b->button->objectName(), QStringLiteral("splitToolButton"));
    QCOMPARE(int(b->button->storedIcon().kind()), kind);
    // Only form 0 has no icon. Its kind is QIcon as well, so the null check is what separates it
    // from form 2.
    QCOMPARE(b->icon().isNull(), form == 0);
}

void tst_ButtonSplit::splitPanels_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("check");
    QTest::newRow("drop half keeps its dark bottom border") << "drop" << "bottom";
    QTest::newRow("primary drop half: first darker shade") << "primaryDrop" << "bottom";
    QTest::newRow("plain button: round corner") << "push" << "corner";
    QTest::newRow("main half: square corner") << "main" << "corner";
}

void tst_ButtonSplit::splitPanels()
{
    QFETCH(QString, what);
    QFETCH(QString, check);
    const QColor hostColour(128, 128, 128);
    probe::Host host(hostColour);
    host.resize(200, 40);
    auto *plain = new PushButton(&host);
    plain->setGeometry(0, 0, 60, 32);
    QAbstractButton *b = nullptr;
    if (what == "drop") {
        b = new SplitDropButton(&host);
    } else if (what == "primaryDrop") {
        b = new PrimarySplitDropButton(&host);
    } else if (what == "push") {
        b = plain;
    } else {
        auto *split = new SplitPushButton(&host);
        split->move(100, 0);
        split->resize(100, 32);
        // A layout normally sets its geometry when events are processed. Activating it now gives
        // the main half its real width before b->width() is used to pick the sample points.
        split->hBoxLayout->activate();
        b = split->button;
    }
    // Only the drop halves are placed by hand. The main half keeps the place its layout gave it,
    // and the plain button stays at the left.
    if (b != plain && what != "main")
        b->setGeometry(100, 0, 60, 32);
    // The whole host is grabbed so that translucent edges are blended with its grey. mapTo() is
    // needed because the main half sits inside the split control and its coordinates are not the
    // host's.
    const auto pixel = [&](QWidget *w, const QPoint &p) { return host.grab().toImage().pixelColor(w->mapTo(&host, p)); };

    if (check == "bottom") {
        plain->setDown(true);
        b->setDown(true);
        const QColor plainBottom = pixel(plain, QPoint(30, 31));
        // Over a base of 128 the two border values leave about 105 for the drop half and 119 for
        // the plain button. The gap of roughly 14 clears the margin of 10 used below.
        const QColor bottom = pixel(b, QPoint(30, 31));
        if (what == "drop") {
            // rgba(0, 0, 0, 0.183) stays where a pressed plain button shows rgba(0, 0, 0, 0.073).
            QVERIFY2(bottom.lightness() < plainBottom.lightness() - 10,
                     qPrintable(bottom.name() + " vs " + plainBottom.name()));
        } else {
            QVERIFY2(probe::near(bottom, lumetta::color(lumetta::ThemeColor::DARK_1), 3), qPrintable(bottom.name()));
        }
        return;
    }
    // Top-right corner pixel against the top row further in.
    const QColor corner = pixel(b, QPoint(b->width() - 2, 1));
    // Both samples lie in row 1. A square corner has the same colour there as the middle, within
    // 3, while a rounded one differs, so only the "main" row expects the two to match.
    const QColor inside = pixel(b, QPoint(b->width() / 2, 1));
    QVERIFY2(probe::near(corner, inside, 3) == (what == "main"),
             qPrintable(corner.name() + " vs " + inside.name() + QString(" at width %1").arg(b->width())));
}

QTEST_MAIN(tst_ButtonSplit)
#include "tst_button_split.moc"
