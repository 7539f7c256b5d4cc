/*
 * Checks the push and tool buttons in their plain, primary, transparent, toggle and hyperlink
 * variants: construction, icon placement and opacity, theme handling, panel colours and presses.
 * Icon tests give a button a probe icon, render it and read back the recorded draw with its
 * rectangle, opacity and a tag that names the drawing route and theme. Colour tests place the
 * button in a host and compare real pixels. Data rows name classes as strings, which makeButton
 * turns into objects. Theme and accent are shared by the whole process, so tests that change them
 * have to put them back.
 */
#include "button_probe.h"

#include "toolkit/base/color.h"
#include "toolkit/components/widgets/button.h"

#include <QHBoxLayout>
#include <optional>

using lumetta::IconValue;
using lumetta::SorvelIcon;

namespace {

// Records what construction looked like when its own _postInit ran, and can
// pin the minimum size hint that the icon position depends on.
class ProbePushButton : public PushButton
{
    // In C++ a virtual call made inside a base constructor does not reach the subclass. For the
    // override below to run, the hook has to be called from the constructors that this macro gives
    // ProbePushButton itself, after the member initialisers; called earlier, the count would be
    // reset to 0.
    LUMETTA_PUSH_BUTTON_FORMS(ProbePushButton, PushButton)

    int postInits = 0;
    // Starts as a non-empty word, so that an empty string found later proves the hook ran and saw
    // no caption.
    QString textAtPostInit = QStringLiteral("unset");
    // Starts true for the same reason: the false that the test expects can come from the hook
    // alone.
    bool hasIconAtPostInit = true;
    // While unset, the real hint of PushButton applies. Zero and negative widths are valid values
    // here and are used to test a button without a usable hint.
    std::optional<int> minimumWidth;

    QSize minimumSizeHint() const override
    {
        return minimumWidth ? QSize(*minimumWidth, 10) : PushButton::minimumSizeHint();
    }

protected:
    void _postInit() override
    {
        ++postInits;
        textAtPostInit = text();
        // A property that has not been set yet reads as an invalid QVariant, which toBool turns
        // into false.
        hasIconAtPostInit = property("hasIcon").toBool();
    }
};

class ProbeToggleButton : public TogglePushButton
{
    LUMETTA_PUSH_BUTTON_FORMS(ProbeToggleButton, TogglePushButton)
    int postInits = 0;
    bool checkableAtPostInit = false;

protected:
    void _postInit() override
    {
        // The inherited hook has to run first, since the flag recorded below asks whether the
        // button is already checkable while its caption is still empty.
        TogglePushButton::_postInit();
        ++postInits;
        checkableAtPostInit = isCheckable() && text().isEmpty();
    }
};

class ProbeToolButton : public ToolButton
{
    LUMETTA_TOOL_BUTTON_FORMS(ProbeToolButton, ToolButton)
    int postInits = 0;
    bool iconAtPostInitWasEmpty = false;

protected:
    void _postInit() override
    {
        ++postInits;
        // A fresh tool button holds a QIcon value that is null, not the None kind, so both the
        // kind and the emptiness are checked.
        iconAtPostInitWasEmpty = _icon.kind() == IconValue::Kind::QIcon && _icon.qicon().isNull();
    }
};

// Builds a button without a parent from its class name, owned by the caller. An unknown name gives
// a null pointer, which the callers here dereference without a check, so a new class in the data
// tables needs a line here too.
std::unique_ptr<QAbstractButton> makeButton(const QString &cls, const IconValue &icon)
{
    std::unique_ptr<QAbstractButton> b;
    // Two lambdas are needed because QAbstractButton::setIcon takes a plain QIcon. Calling through
    // PushButton or ToolButton reaches the setIcon that accepts an IconValue and keeps its kind.
    auto push = [&](PushButton *p) { p->setIcon(icon); b.reset(p); };
    auto tool = [&](ToolButton *t) { t->setIcon(icon); b.reset(t); };
    if (cls == "PushButton") push(new PushButton);
    else if (cls == "PrimaryPushButton") push(new PrimaryPushButton);
    else if (cls == "TransparentPushButton") push(new TransparentPushButton);
    else if (cls == "ToggleButton") push(new ToggleButton);
    else if (cls == "TransparentTogglePushButton") push(new TransparentTogglePushButton);
    else if (cls == "HyperlinkButton") push(new HyperlinkButton);
    else if (cls == "ToolButton") tool(new ToolButton);
    else if (cls == "PrimaryToolButton") tool(new PrimaryToolButton);
    else if (cls == "TransparentToolButton") tool(new TransparentToolButton);
    else if (cls == "ToggleToolButton") tool(new ToggleToolButton);
    else if (cls == "TransparentToggleToolButton") tool(new TransparentToggleToolButton);
    return b;
}

// The Icon kind wraps the same themed probe icon, so rows that differ between the two show the
// effect of the wrapper alone. Any other word gives the plain icon.
IconValue iconOfKind(const QString &kind)
{
    if (kind == "themed")
        return IconValue(probe::icon());
    if (kind == "Icon")
        return IconValue(lumetta::Icon(probe::icon()));
    return IconValue(probe::plainIcon());
}

} // namespace

class tst_Button : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row, so a row that stops early in the dark theme does not affect the
    // one after it.
    void init() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    void pushConstructionForms_data();
    void pushConstructionForms();
    void postInitRunsOnceBeforeCaption();
    void toolConstructionForms_data();
    void toolConstructionForms();
    void typeNames_data();
    void typeNames();

    void pushIconRect_data();
    void pushIconRect();
    void toolIconRect_data();
    void toolIconRect();
    void iconOpacity_data();
    void iconOpacity();
    void pressWithAnyMouseButton();

    void setIconStates_data();
    void setIconStates();
    void iconPaddingWidensByExactly24_data();
    void iconPaddingWidensByExactly24();
    void setPropertyIcon();
    void iconFollowsThemeAtCall();

    void primaryDrawing_data();
    void primaryDrawing();

    void panelColours_data();
    void panelColours();
    void accentChangeFollows();
    void glyphColour_data();
    void glyphColour();
    void toggleByClick_data();
    void toggleByClick();
};

// The form number picks a case of the switch in the test. Without an icon argument the stored kind
// is still QIcon, with hasIcon false. Passing an empty QIcon sets hasIcon to true: the property
// says that an icon was given, not that it can be seen.
void tst_Button::pushConstructionForms_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hasIcon");
    QTest::addColumn<int>("kind");

    using K = IconValue::Kind;
    QTest::newRow("parent") << 0 << "" << false << int(K::QIcon);
    QTest::newRow("nullptr") << 1 << "" << false << int(K::QIcon);
    QTest::newRow("empty text") << 2 << "" << false << int(K::QIcon);
    QTest::newRow("text") << 3 << "Go" << false << int(K::QIcon);
    QTest::newRow("text, parent, themed") << 4 << "Go" << true << int(K::Themed);
    QTest::newRow("text, parent, path") << 5 << "Go" << true << int(K::Path);
    QTest::newRow("QIcon first") << 6 << "Go" << true << int(K::QIcon);
    QTest::newRow("Icon first") << 7 << "Go" << true << int(K::Icon);
    QTest::newRow("themed first") << 8 << "Go" << true << int(K::Themed);
    QTest::newRow("empty QIcon first") << 9 << "Go" << true << int(K::QIcon);
}

void tst_Button::pushConstructionForms()
{
    QFETCH(int, form);
    QFETCH(QString, text);
    QFETCH(bool, hasIcon);
    QFETCH(int, kind);

    QWidget parent;
    // Forms without a parent are held here and the others are deleted by parent. The pointer also
    // tells the parent check further down which of the two cases applies.
    std::unique_ptr<PushButton> owned;
    PushButton *b = nullptr;
    switch (form) {
    case 0: b = new PushButton(&parent); break;
    case 1: owned.reset(b = new PushButton(nullptr)); break;
    case 2: owned.reset(b = new PushButton(QString())); break;
    case 3: b = new PushButton(QStringLiteral("Go"), &parent); break;
    case 4: b = new PushButton(QStringLiteral("Go"), &parent, SorvelIcon::ADD); break;
    case 5: b = new PushButton(QStringLiteral("Go"), &parent, QStringLiteral(":/lumetta/images/icons/Add_black.svg")); break;
    case 6: b = new PushButton(probe::plainIcon(), QStringLiteral("Go"), &parent); break;
    case 7: b = new PushButton(lumetta::Icon(SorvelIcon::ADD), QStringLiteral("Go"), &parent); break;
    case 8: b = new PushButton(SorvelIcon::ADD, QStringLiteral("Go"), &parent); break;
    case 9: b = new PushButton(QIcon(), QStringLiteral("Go"), &parent); break;
    }
    // For forms 1 and 2 owned is set and no parent is expected; a bare nullptr must therefore be
    // taken as an absent parent and leave the text empty.
    QCOMPARE(b->parentWidget(), owned ? nullptr : &parent);
    QCOMPARE(b->text(), text);
    QCOMPARE(b->property("hasIcon").toBool(), hasIcon);
    QCOMPARE(int(b->storedIcon().kind()), kind);
    QCOMPARE(b->iconSize(), QSize(16, 16));
    QCOMPARE(b->font().pixelSize(), 14);
    QVERIFY(lumetta::styleSheetManager().contains(b));
    // The base button's own icon is never used.
    QVERIFY(b->QPushButton::icon().isNull());
}

// Follows the construction order: the hook runs once, before caption and icon are applied,
// whichever form is used. Overrides may therefore not rely on text or icon, and whatever they set
// for these is replaced by the constructor arguments.
void tst_Button::postInitRunsOnceBeforeCaption()
{
    ProbePushButton plain;
    QCOMPARE(plain.postInits, 1);

    ProbePushButton withIcon(SorvelIcon::ADD, QStringLiteral("Caption"));
    QCOMPARE(withIcon.postInits, 1);
    QCOMPARE(withIcon.textAtPostInit, QString());
    QVERIFY(!withIcon.hasIconAtPostInit);
    QCOMPARE(withIcon.text(), QStringLiteral("Caption"));
    QVERIFY(withIcon.property("hasIcon").toBool());

    // A subclass of a class with its own hook keeps both, in order.
    ProbeToggleButton toggle(QStringLiteral("Caption"));
    QCOMPARE(toggle.postInits, 1);
    QVERIFY(toggle.checkableAtPostInit);
    // The hook makes the button checkable but leaves it unchecked.
    QVERIFY(toggle.isCheckable());
    QVERIFY(!toggle.isChecked());

    ProbeToolButton tool(SorvelIcon::ADD);
    QCOMPARE(tool.postInits, 1);
    // The icon argument arrives after the hook here as well: empty inside it, themed once
    // construction is done.
    QVERIFY(tool.iconAtPostInitWasEmpty);
    QVERIFY(tool.storedIcon().isThemed());
}

void tst_Button::toolConstructionForms_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("kind");
    using K = IconValue::Kind;
    QTest::newRow("parent") << 0 << int(K::QIcon);
    QTest::newRow("nullptr") << 1 << int(K::QIcon);
    QTest::newRow("QIcon") << 2 << int(K::QIcon);
    QTest::newRow("Icon") << 3 << int(K::Icon);
    QTest::newRow("path") << 4 << int(K::Path);
    QTest::newRow("themed") << 5 << int(K::Themed);
}

// Like the push button forms, with one difference: a tool button does not have the hasIcon
// property at all, so reading it gives an invalid QVariant and not false.
void tst_Button::toolConstructionForms()
{
    QFETCH(int, form);
    QFETCH(int, kind);
    QWidget parent;
    ToolButton *b = nullptr;
    switch (form) {
    case 0: b = new ToolButton(&parent); break;
    // Built without a parent and attached afterwards, so that parent deletes it like the others.
    case 1: b = new ToolButton(nullptr); b->setParent(&parent); break;
    case 2: b = new ToolButton(probe::plainIcon(), &parent); break;
    case 3: b = new ToolButton(lumetta::Icon(SorvelIcon::ADD), &parent); break;
    case 4: b = new ToolButton(QStringLiteral(":/lumetta/images/icons/Add_black.svg"), &parent); break;
    case 5: b = new ToolButton(SorvelIcon::ADD, &parent); break;
    }
    QCOMPARE(int(b->storedIcon().kind()), kind);
    QCOMPARE(b->iconSize(), QSize(16, 16));
    QCOMPARE(b->font().pixelSize(), 14);
    QVERIFY(lumetta::styleSheetManager().contains(b));
    QVERIFY(!b->property("hasIcon").isValid());
    // Forms 0 and 1 were given no icon; the remaining four were given a visible one.
    if (form < 2)
        QVERIFY(b->icon().isNull());
    else
        QVERIFY(!b->icon().isNull());
}

// Qt matches type selectors in style sheets against the meta-object class names, including those
// of base classes. A changed name or base class would therefore change which rules a button
// receives.
void tst_Button::typeNames_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<bool>("checkable");
    for (const char *c : {"PushButton", "PrimaryPushButton", "TransparentPushButton", "ToggleButton",
                          "TransparentTogglePushButton", "ToolButton", "PrimaryToolButton",
                          "TransparentToolButton", "ToggleToolButton", "TransparentToggleToolButton"}) {
        const QString cls = QString::fromLatin1(c);
        // Transparent toggles derive from the toggle of their family, and the others from the
        // family's base button. TransparentToggleToolButton contains both Toggle and Tool, so it
        // expects ToggleToolButton; TransparentToolButton lacks Toggle and expects ToolButton. The
        // two base buttons are corrected below to their Qt classes.
        QString parentName = cls.startsWith("Transparent") && cls.contains("Toggle")
            ? (cls.contains("Tool") ? "ToggleToolButton" : "ToggleButton")
            : (cls.contains("Tool") ? "ToolButton" : "PushButton");
        if (cls == "PushButton") parentName = "QPushButton";
        if (cls == "ToolButton") parentName = "QToolButton";
        QTest::newRow(c) << cls << parentName << cls.contains("Toggle");
    }
}

void tst_Button::typeNames()
{
    QFETCH(QString, cls);
    QFETCH(QString, parentName);
    QFETCH(bool, checkable);
    auto b = makeButton(cls, IconValue());
    QCOMPARE(QString::fromLatin1(b->metaObject()->className()), cls);
    QCOMPARE(QString::fromLatin1(b->metaObject()->superClass()->className()), parentName);
    // Being checkable is a property of the class, and no class starts out checked.
    QCOMPARE(b->isCheckable(), checkable);
    QVERIFY(!b->isChecked());
    // The second name is the same class.
    TogglePushButton t(QStringLiteral("x"));
    QCOMPARE(QString::fromLatin1(t.metaObject()->className()), QStringLiteral("ToggleButton"));
}

// The icon starts 12 px in, plus half the width beyond the minimum hint, rounded down: 120 against
// 100 gives 12 + 10 = 22, 101 gives 12 + 0, and 97 gives 12 - 2 = 10. The vertical position keeps
// its half: (33 - 16) / 2 = 8.5. Right to left mirrors it, 120 - 22 - 16 = 82. A hint of zero or
// less adds nothing, so the icon stays at 12 even in a 300 px button.
void tst_Button::pushIconRect_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("minimumWidth");
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<QRectF>("rect");
    QTest::newRow("wider") << QSize(120, 32) << 100 << false << QRectF(22, 8, 16, 16);
    QTest::newRow("odd extra") << QSize(101, 32) << 100 << false << QRectF(12, 8, 16, 16);
    QTest::newRow("narrower floors") << QSize(97, 32) << 100 << false << QRectF(10, 8, 16, 16);
    QTest::newRow("half pixel y") << QSize(100, 33) << 100 << false << QRectF(12, 8.5, 16, 16);
    QTest::newRow("right to left") << QSize(120, 32) << 100 << true << QRectF(82, 8, 16, 16);
    QTest::newRow("no hint") << QSize(300, 32) << 0 << false << QRectF(12, 8, 16, 16);
    QTest::newRow("negative hint") << QSize(300, 32) << -5 << false << QRectF(12, 8, 16, 16);
}

void tst_Button::pushIconRect()
{
    QFETCH(QSize, size);
    QFETCH(int, minimumWidth);
    QFETCH(bool, rtl);
    QFETCH(QRectF, rect);

    ProbePushButton b(QStringLiteral("x"), nullptr, probe::icon());
    // Pins the hint, which would otherwise depend on the font and make the expected positions vary
    // between machines.
    b.minimumWidth = minimumWidth;
    // QWidget::resize cannot go below the minimum size, so the limit is lifted to let the 97 px
    // row take effect.
    b.setMinimumSize(0, 0);
    b.resize(size);
    b.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    probe::render(&b);
    bool ok = false;
    const probe::Draw d = probe::takeOnly(&ok);
    QVERIFY(ok);
    QCOMPARE(d.rect, rect);
    QCOMPARE(d.tag, QStringLiteral("render:light"));
}

// The icon is centred without rounding: a 35 x 29 button gives (35 - 16) / 2 = 9.5 and (29 - 16) /
// 2 = 6.5. An icon larger than the button is neither shrunk nor clamped, so 30 in 20 starts at -5
// on both axes.
void tst_Button::toolIconRect_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("iconSize");
    QTest::addColumn<QRectF>("rect");
    QTest::newRow("square") << QSize(32, 32) << QSize(16, 16) << QRectF(8, 8, 16, 16);
    QTest::newRow("half pixels") << QSize(35, 29) << QSize(16, 16) << QRectF(9.5, 6.5, 16, 16);
    QTest::newRow("icon larger") << QSize(20, 20) << QSize(30, 30) << QRectF(-5, -5, 30, 30);
}

void tst_Button::toolIconRect()
{
    QFETCH(QSize, size);
    QFETCH(QSize, iconSize);
    QFETCH(QRectF, rect);
    ToolButton b(probe::icon());
    b.setIconSize(iconSize);
    b.setFixedSize(size);
    probe::render(&b);
    bool ok = false;
    const probe::Draw d = probe::takeOnly(&ok);
    QVERIFY(ok);
    QCOMPARE(d.rect, rect);
}

// Disabled takes precedence over pressed in both families, and push and tool buttons have their
// own constants. The transparent and unchecked toggle rows expect the values of the family's base
// button.
void tst_Button::iconOpacity_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<double>("opacity");
    QTest::newRow("push idle") << "PushButton" << true << false << 1.0;
    QTest::newRow("push pressed") << "PushButton" << true << true << lumetta::kPushPressedOpacity;
    QTest::newRow("push disabled") << "PushButton" << false << false << lumetta::kPushDisabledOpacity;
    QTest::newRow("push disabled wins") << "PushButton" << false << true << lumetta::kPushDisabledOpacity;
    QTest::newRow("tool idle") << "ToolButton" << true << false << 1.0;
    QTest::newRow("tool pressed") << "ToolButton" << true << true << lumetta::kToolPressedOpacity;
    QTest::newRow("tool disabled") << "ToolButton" << false << false << lumetta::kToolDisabledOpacity;
    QTest::newRow("tool disabled wins") << "ToolButton" << false << true << lumetta::kToolDisabledOpacity;
    QTest::newRow("transparent push pressed") << "TransparentPushButton" << true << true << lumetta::kPushPressedOpacity;
    QTest::newRow("toggle unchecked disabled") << "ToggleButton" << false << false << lumetta::kPushDisabledOpacity;
    QTest::newRow("toggle tool unchecked pressed") << "ToggleToolButton" << true << true << lumetta::kToolPressedOpacity;
}

void tst_Button::iconOpacity()
{
    QFETCH(QString, cls);
    QFETCH(bool, enabled);
    QFETCH(bool, pressed);
    QFETCH(double, opacity);
    auto b = makeButton(cls, IconValue(probe::icon()));
    b->resize(100, 32);
    b->setEnabled(enabled);
    // The flag is set directly, because a disabled widget receives no mouse presses and the rows
    // with both states could not be reached by events. Whatever is not a PushButton must be a
    // ToolButton, or the static_cast below would be invalid.
    if (auto *p = qobject_cast<PushButton *>(b.get()))
        p->isPressed = pressed;
    else
        static_cast<ToolButton *>(b.get())->isPressed = pressed;
    probe::render(b.get());
    bool ok = false;
    const probe::Draw d = probe::takeOnly(&ok);
    QVERIFY(ok);
    QCOMPARE(d.opacity, opacity);
    QCOMPARE(d.tag, QStringLiteral("render:light"));
}

// isPressed follows any mouse button, unlike Qt's own down state, which reacts to the left one. A
// right press therefore dims the icon, and the dimming lasts until the release, wherever that
// happens.
void tst_Button::pressWithAnyMouseButton()
{
    ToolButton b(probe::icon());
    b.resize(32, 32);
    QTest::mousePress(&b, Qt::RightButton, {}, QPoint(5, 5));
    QVERIFY(b.isPressed);
    // Dragging off keeps the flag until the release.
    QTest::mouseMove(&b, QPoint(200, 200));
    probe::render(&b);
    bool ok = false;
    QCOMPARE(probe::takeOnly(&ok).opacity, lumetta::kToolPressedOpacity);
    QTest::mouseRelease(&b, Qt::RightButton, {}, QPoint(200, 200));
    QVERIFY(!b.isPressed);

    PushButton p(QStringLiteral("x"));
    QTest::mousePress(&p, Qt::LeftButton);
    QVERIFY(p.isPressed);
    QSignalSpy clicked(&p, &QAbstractButton::clicked);
    // Starts true, so the final check fails unless the clicked handler ran and found the flag
    // cleared. Since the base class emits clicked while it handles the release, the flag has to be
    // cleared before that call; code connected to clicked would otherwise still see a pressed
    // button.
    bool pressedAtClick = true;
    connect(&p, &QAbstractButton::clicked, this, [&] { pressedAtClick = p.isPressed; });
    QTest::mouseRelease(&p, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!pressedAtClick);
}

// Separates having an icon from painting one. An empty QIcon and an empty path count as icons for
// hasIcon but draw nothing, while the None kind is the single row that switches hasIcon off.
void tst_Button::setIconStates_data()
{
    QTest::addColumn<IconValue>("icon");
    QTest::addColumn<bool>("hasIcon");
    QTest::addColumn<bool>("paints");
    QTest::addColumn<int>("toolKind");
    using K = IconValue::Kind;
    QTest::newRow("none") << IconValue() << false << false << int(K::None);
    QTest::newRow("empty QIcon") << IconValue(QIcon()) << true << false << int(K::QIcon);
    QTest::newRow("empty path") << IconValue(QString()) << true << false << int(K::Path);
    QTest::newRow("themed") << IconValue(probe::icon()) << true << true << int(K::Themed);
    QTest::newRow("plain") << IconValue(probe::plainIcon()) << true << true << int(K::QIcon);
}

void tst_Button::setIconStates()
{
    QFETCH(IconValue, icon);
    QFETCH(bool, hasIcon);
    QFETCH(bool, paints);
    QFETCH(int, toolKind);

    // Starts with a visible icon, so rows that expect no draw also prove that the old icon was
    // dropped.
    PushButton b(QStringLiteral("x"), nullptr, probe::icon());
    b.resize(100, 32);
    b.setIcon(icon);
    QCOMPARE(b.property("hasIcon").toBool(), hasIcon);
    QCOMPARE(b.icon().isNull(), !paints);
    probe::render(&b);
    QCOMPARE(probe::draws().size(), paints ? 1 : 0);

    ToolButton t(probe::icon());
    t.resize(32, 32);
    t.setIcon(icon);
    QCOMPARE(int(t.storedIcon().kind()), toolKind);
    probe::render(&t);
    // The count is 1 and not 2 for a visible icon, so the draw of the push button above must no
    // longer be in the record.
    QCOMPARE(probe::draws().size(), paints ? 1 : 0);
}

void tst_Button::iconPaddingWidensByExactly24_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<IconValue>("icon");
    QTest::newRow("light themed") << false << IconValue(SorvelIcon::ADD);
    QTest::newRow("light empty QIcon") << false << IconValue(QIcon());
    QTest::newRow("dark themed") << true << IconValue(SorvelIcon::ADD);
}

// hasIcon decides between 12 and 36 px of padding, so an empty QIcon widens the button as well. Qt
// does not reapply property selectors by itself when a property changes, so the new hint right
// after setIcon shows that the button refreshes its style on its own.
void tst_Button::iconPaddingWidensByExactly24()
{
    QFETCH(bool, dark);
    QFETCH(IconValue, icon);
    probe::ThemeScope scope(dark);
    PushButton b(QStringLiteral("Download"));
    const int without = b.sizeHint().width();
    b.setIcon(icon);
    QCOMPARE(b.sizeHint().width() - without, 36 - 12);
    // Back to no icon: the padding returns at once.
    b.setIcon();
    QCOMPARE(b.sizeHint().width(), without);
}

void tst_Button::setPropertyIcon()
{
    PushButton b(QStringLiteral("x"));
    // A value set by property name has to end up where setIcon puts it: in the stored icon, with
    // hasIcon updated and the icon of QPushButton left null.
    QVERIFY(b.setProperty("icon", QVariant::fromValue(IconValue(SorvelIcon::ADD))));
    QVERIFY(b.storedIcon().isThemed());
    QVERIFY(b.property("hasIcon").toBool());
    QVERIFY(b.QPushButton::icon().isNull());
    // An ordinary QIcon is accepted under the same name and replaces the themed value, even when
    // it is empty.
    QVERIFY(b.setProperty("icon", QVariant::fromValue(QIcon())));
    QCOMPARE(b.storedIcon().kind(), IconValue::Kind::QIcon);
    // Other names behave as QObject's: a dynamic property answers false.
    QVERIFY(!b.setProperty("custom", 3));
    QVERIFY(b.setProperty("text", QStringLiteral("t")));
    QCOMPARE(b.text(), QStringLiteral("t"));

    ToolButton t;
    QVERIFY(t.setProperty("icon", QVariant::fromValue(IconValue(SorvelIcon::ADD))));
    QVERIFY(t.storedIcon().isThemed());
    QVERIFY(t.setProperty("objectName", QStringLiteral("n")));
    QCOMPARE(t.objectName(), QStringLiteral("n"));
}

// A QIcon fetched from a button keeps the theme of the moment it was fetched, while a new call to
// icon() and the button's own painting use the current theme. Code that stores the result of
// icon() therefore has to fetch it again after a theme change.
void tst_Button::iconFollowsThemeAtCall()
{
    PushButton b(QStringLiteral("x"), nullptr, probe::icon());
    ToolButton t(probe::icon());
    b.resize(100, 32);
    t.resize(32, 32);
    // Drops draws recorded so far, so that the indexes used below count from the paints of this
    // test.
    probe::draws().clear();
    QImage image(16, 16, QImage::Format_ARGB32);
    QPainter painter(&image);
    // Taken in the light theme and painted after the switch, so it has to report light.
    const QIcon before = b.icon();
    lumetta::qconfig().setTheme(lumetta::Theme::DARK);
    before.paint(&painter, QRect(0, 0, 16, 16));
    t.icon().paint(&painter, QRect(0, 0, 16, 16));
    QCOMPARE(probe::draws().value(0).tag, QStringLiteral("engine:light"));
    QCOMPARE(probe::draws().value(1).tag, QStringLiteral("engine:dark"));
    probe::render(&b);
    // Index 0 already holds the button's draw, so render starts a new record instead of adding to
    // the two engine draws. The tag also shows the other route: the button renders the themed icon
    // itself instead of painting a QIcon.
    QCOMPARE(probe::draws().value(0).tag, QStringLiteral("render:dark"));
    lumetta::qconfig().setTheme(lumetta::Theme::LIGHT);
}

// On an accent fill a themed icon is drawn for the opposite theme: dark in light and light in
// dark. Disabled it is dark in both, at 0.9 in light and 0.786 in dark. A plain QIcon keeps its
// look and changes opacity alone. An Icon keeps the current theme in a push button, but an enabled
// primary tool button switches it too. Toggles follow the ordinary rules until they are checked,
// then the primary ones.
void tst_Button::primaryDrawing_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<int>("state");

    // Held as int because the column is an int; the On state is expected from checked toggles.
    const int off = QIcon::Off, on = QIcon::On;
    QTest::newRow("primary themed light") << "PrimaryPushButton" << "themed" << false << true << false << false << "engine:dark" << 1.0 << off;
    QTest::newRow("primary themed light pressed") << "PrimaryPushButton" << "themed" << false << true << true << false << "engine:dark" << 0.786 << off;
    QTest::newRow("primary themed dark") << "PrimaryPushButton" << "themed" << false << true << false << true << "engine:light" << 1.0 << off;
    QTest::newRow("primary themed disabled light") << "PrimaryPushButton" << "themed" << false << false << false << false << "engine:dark" << 0.9 << off;
    QTest::newRow("primary themed disabled dark") << "PrimaryPushButton" << "themed" << false << false << true << true << "engine:dark" << 0.786 << off;
    QTest::newRow("primary plain") << "PrimaryPushButton" << "plain" << false << true << false << false << "engine:plain" << 1.0 << off;
    QTest::newRow("primary plain disabled") << "PrimaryPushButton" << "plain" << false << false << false << false << "engine:plain" << 0.9 << off;
    QTest::newRow("primary Icon keeps theme") << "PrimaryPushButton" << "Icon" << false << true << false << false << "render:light" << 1.0 << off;
    QTest::newRow("primary Icon disabled dark") << "PrimaryPushButton" << "Icon" << false << false << false << true << "render:dark" << 0.786 << off;
    QTest::newRow("toggle unchecked") << "ToggleButton" << "themed" << false << true << false << false << "render:light" << 1.0 << off;
    QTest::newRow("toggle checked") << "ToggleButton" << "themed" << true << true << false << false << "engine:dark" << 1.0 << on;
    QTest::newRow("toggle checked plain on") << "ToggleButton" << "plain" << true << true << false << false << "engine:plain" << 1.0 << on;
    QTest::newRow("transparent toggle checked") << "TransparentTogglePushButton" << "themed" << true << false << false << false << "engine:dark" << 0.9 << on;
    QTest::newRow("tool primary themed light") << "PrimaryToolButton" << "themed" << false << true << true << false << "engine:dark" << 0.63 << off;
    QTest::newRow("tool primary Icon light") << "PrimaryToolButton" << "Icon" << false << true << false << false << "engine:dark" << 1.0 << off;
    QTest::newRow("tool primary Icon disabled") << "PrimaryToolButton" << "Icon" << false << false << false << false << "render:light" << 0.9 << off;
    QTest::newRow("tool primary themed disabled dark") << "PrimaryToolButton" << "themed" << false << false << false << true << "engine:dark" << 0.786 << off;
    QTest::newRow("tool toggle unchecked disabled") << "ToggleToolButton" << "themed" << false << false << false << false << "render:light" << 0.43 << off;
    QTest::newRow("tool toggle checked dark") << "ToggleToolButton" << "themed" << true << true << false << true << "engine:light" << 1.0 << on;
    QTest::newRow("tool toggle checked plain") << "TransparentToggleToolButton" << "plain" << true << true << false << false << "engine:plain" << 1.0 << on;
}

void tst_Button::primaryDrawing()
{
    QFETCH(QString, cls);
    QFETCH(QString, kind);
    QFETCH(bool, checked);
    QFETCH(bool, enabled);
    QFETCH(bool, pressed);
    QFETCH(bool, dark);
    QFETCH(QString, tag);
    QFETCH(double, opacity);
    QFETCH(int, state);

    lumetta::qconfig().setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT);
    auto b = makeButton(cls, iconOfKind(kind));
    b->resize(100, 32);
    // Has no effect on classes that are not checkable, and their rows pass false.
    b->setChecked(checked);
    b->setEnabled(enabled);
    if (auto *p = qobject_cast<PushButton *>(b.get()))
        p->isPressed = pressed;
    else
        static_cast<ToolButton *>(b.get())->isPressed = pressed;
    probe::render(b.get());
    // The theme goes back before the first check, since a failing check returns from the function
    // at once.
    lumetta::qconfig().setTheme(lumetta::Theme::LIGHT);
    bool ok = false;
    const probe::Draw d = probe::takeOnly(&ok);
    QVERIFY(ok);
    QCOMPARE(d.tag, tag);
    QCOMPARE(d.opacity, opacity);
    // Rows drawn through the render route skip the comparison, so their state column is just a
    // filler.
    if (d.tag.startsWith("engine"))
        QCOMPARE(int(d.state), state);
}

// Colour and alpha are listed apart because the panels are translucent and are judged after
// blending with the host. White at 179 over grey 128 gives 179 + 128 * 76 / 255, about 217. Alpha
// 0 means that the host shows through unchanged, whatever colour is named.
void tst_Button::panelColours_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("colour"); // a colour, or the name of an accent shade
    QTest::addColumn<int>("alpha");

    QTest::newRow("push light") << "PushButton" << false << "" << "#ffffff" << 179;
    QTest::newRow("push dark") << "PushButton" << true << "" << "#ffffff" << 15;
    QTest::newRow("push light hover") << "PushButton" << false << "hover" << "#f9f9f9" << 128;
    QTest::newRow("push light pressed") << "PushButton" << false << "pressed" << "#f9f9f9" << 77;
    QTest::newRow("tool dark hover") << "ToolButton" << true << "hover" << "#ffffff" << 21;
    QTest::newRow("push light disabled") << "PushButton" << false << "disabled" << "#f9f9f9" << 77;
    QTest::newRow("tool dark disabled") << "ToolButton" << true << "disabled" << "#ffffff" << 11;
    QTest::newRow("tool dark pressed") << "ToolButton" << true << "pressed" << "#ffffff" << 8;
    QTest::newRow("hyperlink light") << "HyperlinkButton" << false << "" << "#000000" << 0;
    QTest::newRow("hyperlink light hover") << "HyperlinkButton" << false << "hover" << "#000000" << 10;
    QTest::newRow("hyperlink dark pressed") << "HyperlinkButton" << true << "pressed" << "#ffffff" << 7;
    QTest::newRow("hyperlink dark disabled") << "HyperlinkButton" << true << "disabled" << "#000000" << 0;
    QTest::newRow("primary light") << "PrimaryPushButton" << false << "" << "PRIMARY" << 255;
    QTest::newRow("primary dark") << "PrimaryPushButton" << true << "" << "PRIMARY" << 255;
    QTest::newRow("primary light hover") << "PrimaryToolButton" << false << "hover" << "LIGHT_1" << 255;
    QTest::newRow("primary dark pressed") << "PrimaryPushButton" << true << "pressed" << "DARK_2" << 255;
    QTest::newRow("primary light disabled") << "PrimaryPushButton" << false << "disabled" << "#cdcdcd" << 255;
    QTest::newRow("primary dark disabled") << "PrimaryPushButton" << true << "disabled" << "#343434" << 255;
    QTest::newRow("transparent light") << "TransparentPushButton" << false << "" << "#000000" << 0;
    QTest::newRow("transparent light hover") << "TransparentToolButton" << false << "hover" << "#000000" << 9;
    QTest::newRow("transparent dark pressed") << "TransparentPushButton" << true << "pressed" << "#ffffff" << 6;
    QTest::newRow("transparent toggle unchecked") << "TransparentTogglePushButton" << false << "" << "#000000" << 0;
    QTest::newRow("transparent toggle checked") << "TransparentTogglePushButton" << false << "checked" << "PRIMARY" << 255;
    QTest::newRow("transparent toggle checked hover") << "TransparentToggleToolButton" << false << "checked hover" << "LIGHT_1" << 255;
    QTest::newRow("toggle checked pressed") << "ToggleButton" << false << "checked pressed" << "LIGHT_3" << 255;
    QTest::newRow("toggle unchecked") << "ToggleToolButton" << false << "" << "#ffffff" << 179;
}

void tst_Button::panelColours()
{
    QFETCH(QString, cls);
    QFETCH(bool, dark);
    QFETCH(QString, state);
    QFETCH(QString, colour);
    QFETCH(int, alpha);

    probe::ThemeScope scope(dark);
    probe::Host host;
    host.resize(140, 40);
    // Declared after host on purpose: once setParent has run, both the host and this pointer would
    // delete the button. Destroyed first, the button removes itself from the host's children; in
    // the opposite order it would be deleted twice.
    auto b = makeButton(cls, IconValue());
    b->setParent(&host);
    b->setGeometry(10, 4, 100, 32);
    // The state is matched by substring, so one row can combine several, such as checked with
    // hover. The word unchecked would match here as well, which is why unchecked rows leave the
    // state empty.
    if (state.contains("checked"))
        b->setChecked(true);
    if (state.contains("hover"))
        QVERIFY(probe::hover(b.get()));
    // The panel's pressed look comes from the style, which reads Qt's down flag; isPressed affects
    // the icon and would not change the panel.
    if (state.contains("pressed"))
        b->setDown(true);
    if (state.contains("disabled"))
        b->setEnabled(false);

    static const QHash<QString, lumetta::ThemeColor> shades{
        {"PRIMARY", lumetta::ThemeColor::PRIMARY}, {"LIGHT_1", lumetta::ThemeColor::LIGHT_1},
        {"LIGHT_3", lumetta::ThemeColor::LIGHT_3}, {"DARK_2", lumetta::ThemeColor::DARK_2}};
    // Names of accent shades are looked up now, under the row's theme, because the same shade can
    // differ between light and dark. Anything else is parsed as a colour.
    QColor expected = shades.contains(colour) ? lumetta::color(shades.value(colour)) : QColor(colour);
    expected.setAlpha(alpha);
    expected = probe::over(expected, QColor(128, 128, 128));

    // The point lies 10 px right of and 16 px below the button's corner, clear of its border. With
    // neither icon nor caption set, nothing but the panel is drawn there.
    const QColor got = probe::pixel(&host, QPoint(20, 20));
    QVERIFY2(probe::near(got, expected), qPrintable(got.name() + " != " + expected.name()));
}

// An existing button has to take on a new accent without being rebuilt or told. The pixel is
// compared with what themeColor reports after the change. Putting the old accent back serves the
// tests that follow and checks the change a second time.
void tst_Button::accentChangeFollows()
{
    probe::Host host;
    host.resize(140, 40);
    auto *b = new PrimaryPushButton(&host);
    b->setGeometry(10, 4, 100, 32);
    const QColor before = lumetta::themeColor();
    lumetta::setThemeColor(QColor(200, 40, 40));
    const QColor after = lumetta::themeColor();
    QVERIFY(after != before);
    QVERIFY(probe::near(probe::pixel(&host, QPoint(20, 20)), after));
    lumetta::setThemeColor(before);
    QVERIFY(probe::near(probe::pixel(&host, QPoint(20, 20)), before));
}

// Uses a real icon instead of the probe, so the colour that arrives on screen is checked and not
// just the chosen theme. The glyph is black on a light panel and white on a dark one; primary and
// checked buttons reverse this because of their accent fill.
void tst_Button::glyphColour_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("glyph"); // "black" or "white"
    QTest::newRow("push light") << "PushButton" << false << false << "black";
    QTest::newRow("push dark") << "PushButton" << true << false << "white";
    QTest::newRow("primary light") << "PrimaryPushButton" << false << false << "white";
    QTest::newRow("primary dark") << "PrimaryPushButton" << true << false << "black";
    QTest::newRow("toggle unchecked light") << "ToggleButton" << false << false << "black";
    QTest::newRow("toggle checked light") << "ToggleButton" << false << true << "white";
    QTest::newRow("primary tool light") << "PrimaryToolButton" << false << false << "white";
    QTest::newRow("toggle tool checked dark") << "ToggleToolButton" << true << true << "black";
}

void tst_Button::glyphColour()
{
    QFETCH(QString, cls);
    QFETCH(bool, dark);
    QFETCH(bool, checked);
    QFETCH(QString, glyph);
    probe::ThemeScope scope(dark);
    probe::Host host;
    host.resize(140, 40);
    auto b = makeButton(cls, IconValue(SorvelIcon::ADD));
    b->setParent(&host);
    b->setGeometry(0, 0, 120, 32);
    b->setChecked(checked);
    const QImage image = host.grab().toImage();
    const bool tool = cls.contains("Tool");
    // The 16 x 16 icon: centred in a tool button, 12 pixels in (plus half the extra width) in a push button.
    const int left = tool ? 52 : 12 + (120 - b->minimumSizeHint().width()) / 2;
    // The scan covers the 16 x 16 icon area, rows 8 to 23 of the 32 px button. In a 120 px tool
    // button it starts at (120 - 16) / 2 = 52. The darkest and lightest values are both kept, as
    // the row decides which one counts.
    int low = 255, high = 0;
    for (int y = 8; y < 24; ++y)
        for (int x = left; x < left + 16; ++x) {
            low = qMin(low, image.pixelColor(x, y).lightness());
            high = qMax(high, image.pixelColor(x, y).lightness());
        }
    // A thin antialiased glyph never reaches pure black or white: compare with the panel beside it.
    const int panel = image.pixelColor(left - 3, 16).lightness();
    if (glyph == "black")
        QVERIFY2(low < panel - 100, qPrintable(QString("%1 vs %2").arg(low).arg(panel)));
    else
        QVERIFY2(high > panel + 80, qPrintable(QString("%1 vs %2").arg(high).arg(panel)));
}

// Lists the four checkable classes; the other buttons would stay unchecked when clicked.
void tst_Button::toggleByClick_data()
{
    QTest::addColumn<QString>("cls");
    for (const char *c : {"ToggleButton", "TransparentTogglePushButton", "ToggleToolButton", "TransparentToggleToolButton"})
        QTest::newRow(c) << QString::fromLatin1(c);
}

void tst_Button::toggleByClick()
{
    QFETCH(QString, cls);
    auto b = makeButton(cls, IconValue());
    b->resize(60, 32);
    QSignalSpy toggled(b.get(), &QAbstractButton::toggled);
    QTest::mouseClick(b.get(), Qt::LeftButton);
    QVERIFY(b->isChecked());
    // The second click must switch the button back off, so toggled fires once per click and twice
    // in all.
    QTest::mouseClick(b.get(), Qt::LeftButton);
    QVERIFY(!b->isChecked());
    QCOMPARE(toggled.count(), 2);
}

// Creates the QApplication that widgets need. The moc output is included after it because the
// Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(tst_Button)
#include "tst_button.moc"
