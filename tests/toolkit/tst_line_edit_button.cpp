/*
 * Checks a LineEditButton in two ways: its widget state is read directly, and its painting goes
 * through a probe icon whose rectangle, opacity and tag are recorded. A painting check therefore
 * runs in a fixed order, rendering the button first and then taking the one recorded draw. The
 * later tests bind an action and follow changes both ways, from a click to the action and from the
 * action back to the button.
 */
#include "button_probe.h"

#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/tool_tip.h"

#include <QSignalSpy>

using lumetta::IconValue;

class tst_LineEditButton : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(lumetta::setTheme(lumetta::Theme::LIGHT)); }

    void fixedLook();
    void iconRect_data();
    void iconRect();
    void iconColour_data();
    void iconColour();
    void pressedOpacity_data();
    void pressedOpacity();
    void bindsAction();
    void clickTriggersAndToggles();
    void secondActionKeepsFirst();
    void tooltipOnlyWhenBound();
};

void tst_LineEditButton::fixedLook()
{
    LineEditButton button(lumetta::SorvelIcon::CLOSE);
    QCOMPARE(button.size(), QSize(31, 23));
    QCOMPARE(button.minimumSize(), QSize(31, 23));
    QCOMPARE(button.iconSize(), QSize(10, 10));
    QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(button.objectName(), QStringLiteral("lineEditButton"));
    QVERIFY(button.styleSheet().contains(QStringLiteral("#lineEditButton:pressed")));
    // The glyph is not stored in QAbstractButton's icon, so icon() stays null although the button
    // draws one.
    QVERIFY(button.icon().isNull());
    QVERIFY(!button.action());
    QVERIFY(!button.isPressed);
}

void tst_LineEditButton::iconRect_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("iconSize");
    QTest::addColumn<QRectF>("rect");

    // The icon is centred with real division and no rounding: (31 - 10) / 2 = 10.5 and (23 - 10) /
    // 2 = 6.5. With a button of 29 x 25 and an icon of 13 the corner is (8, 6).
    QTest::newRow("default") << QSize(31, 23) << QSize(10, 10) << QRectF(10.5, 6.5, 10, 10);
    QTest::newRow("view button") << QSize(29, 25) << QSize(13, 13) << QRectF(8, 6, 13, 13);
    QTest::newRow("action button") << QSize(29, 23) << QSize(10, 10) << QRectF(9.5, 6.5, 10, 10);
}

void tst_LineEditButton::iconRect()
{
    QFETCH(QSize, size);
    QFETCH(QSize, iconSize);
    QFETCH(QRectF, rect);

    LineEditButton button(probe::icon());
    button.setFixedSize(size);
    button.setIconSize(iconSize);
    probe::render(&button);
    bool ok = false;
    const probe::Draw d = probe::takeOnly(&ok);
    QVERIFY(ok);
    QCOMPARE(d.rect, rect);
}

void tst_LineEditButton::iconColour_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("tag");

    // The tag tells how the glyph was drawn. A themed icon and an Icon are filled grey in the
    // light theme, while a QIcon keeps its own colours in both.
    QTest::newRow("themed, light: grey fill") << "themed" << false << "render:light fill=#656565";
    QTest::newRow("themed, dark: white glyph as it is") << "themed" << true << "render:dark";
    QTest::newRow("Icon, light") << "Icon" << false << "render:light fill=#656565";
    QTest::newRow("QIcon, light: not recoloured") << "QIcon" << false << "engine:plain";
    QTest::newRow("QIcon, dark") << "QIcon" << true << "engine:plain";
}

void tst_LineEditButton::iconColour()
{
    QFETCH(QString, kind);
    QFETCH(bool, dark);
    QFETCH(QString, tag);

    IconValue icon = kind == "themed" ? IconValue(probe::icon())
                   : kind == "Icon"   ? IconValue(lumetta::Icon(probe::icon()))
                                      : IconValue(probe::plainIcon());
    LineEditButton button(icon);
    // The theme changes after the button was built, so the icon's colour has to be chosen while
    // painting.
    probe::ThemeScope theme(dark);
    probe::render(&button);
    bool ok = false;
    const probe::Draw d = probe::takeOnly(&ok);
    QVERIFY(ok);
    QCOMPARE(d.tag, tag);
    // A QIcon paints into whole pixels: the centred 10.5 and 6.5 of iconRect_data() become 11 and
    // 7.
    if (kind == "QIcon")
        QCOMPARE(d.rect, QRectF(11, 7, 10, 10)); // rounded to whole pixels
}

void tst_LineEditButton::pressedOpacity_data()
{
    QTest::addColumn<Qt::MouseButton>("mouseButton");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
}

void tst_LineEditButton::pressedOpacity()
{
    QFETCH(Qt::MouseButton, mouseButton);
    LineEditButton button(probe::icon());
    QTest::mousePress(&button, mouseButton, {}, QPoint(5, 5));
    // The flag is set by the right button too, not just by the one that clicks.
    QVERIFY(button.isPressed);
    probe::render(&button);
    bool ok = false;
    QCOMPARE(probe::takeOnly(&ok).opacity, 0.7);
    QVERIFY(ok);

    // Released outside: the button held the grab, so the flag still drops.
    QTest::mouseRelease(&button, mouseButton, {}, QPoint(200, 200));
    QVERIFY(!button.isPressed);
    probe::render(&button);
    QCOMPARE(probe::takeOnly(&ok).opacity, 1.0);
}

void tst_LineEditButton::bindsAction()
{
    QAction action(QIcon(new probe::Engine("act")), QStringLiteral("Find"));
    action.setToolTip(QStringLiteral("Find text"));
    action.setCheckable(true);
    action.setChecked(true);
    action.setEnabled(false);

    QWidget host;
    LineEditButton button(lumetta::SorvelIcon::CLOSE, &host);
    host.show();
    button.setAction(&action);
    QCOMPARE(button.action(), &action);
    QVERIFY(!button.isEnabled());
    QVERIFY(button.isCheckable());
    QVERIFY(button.isChecked());
    QCOMPARE(button.toolTip(), QStringLiteral("Find text"));
    probe::render(&button);
    bool ok = false;
    // The action's icon has replaced the glyph given to the constructor.
    QCOMPARE(probe::takeOnly(&ok).tag, QStringLiteral("engine:act"));

    // An action's visibility is not copied: hiding it leaves the button on screen, which the shown
    // host makes testable.
    action.setVisible(false);
    QVERIFY(button.isVisible());

    // The toolkit's action: drawn as its themed glyph.
    lumetta::Action themed(probe::icon(), QStringLiteral("Themed"));
    LineEditButton second(lumetta::SorvelIcon::CLOSE);
    second.setAction(&themed);
    probe::render(&second);
    QCOMPARE(probe::takeOnly(&ok).tag, QStringLiteral("render:light fill=#656565"));
    // Without a tooltip of its own the action answers its text.
    QCOMPARE(second.toolTip(), QStringLiteral("Themed"));
}

void tst_LineEditButton::clickTriggersAndToggles()
{
    QAction action(QStringLiteral("Pin"));
    action.setCheckable(true);
    LineEditButton button(lumetta::SorvelIcon::CLOSE);
    button.setAction(&action);
    QSignalSpy triggered(&action, &QAction::triggered);

    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(triggered.count(), 1);
    // One click must flip the state once. If both the button and the action toggled on their own,
    // the second flip would undo the first.
    QVERIFY(action.isChecked());
    QVERIFY(button.isChecked());

    // State also flows from the action back to the button, without a click.
    action.setChecked(false);
    QVERIFY(!button.isChecked());
    action.setEnabled(false);
    QVERIFY(!button.isEnabled());
}

void tst_LineEditButton::secondActionKeepsFirst()
{
    QAction first(QStringLiteral("First"));
    QAction second(QStringLiteral("Second"));
    LineEditButton button(lumetta::SorvelIcon::CLOSE);
    button.setAction(&first);
    // The second action takes over the look, but the click still reaches the first, so one click
    // triggers both.
    button.setAction(&second);
    QSignalSpy one(&first, &QAction::triggered);
    QSignalSpy two(&second, &QAction::triggered);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(one.count(), 1);
    QCOMPARE(two.count(), 1);
    // A change of either re-copies the bound (latest) action.
    second.setEnabled(false);
    QVERIFY(!button.isEnabled());
    second.setEnabled(true);
    // The first action's change also causes a copy, but the source is the second action; having no
    // tooltip of its own, that one gives its text.
    first.setToolTip(QStringLiteral("changed"));
    QCOMPARE(button.toolTip(), QStringLiteral("Second"));
}

void tst_LineEditButton::tooltipOnlyWhenBound()
{
    LineEditButton plain(lumetta::SorvelIcon::CLOSE);
    // The filter comes with setAction(), as a child of the button, and not with the constructor.
    QVERIFY(plain.findChildren<lumetta::ToolTipFilter *>().isEmpty());

    QAction action(QStringLiteral("Go"));
    LineEditButton bound(lumetta::SorvelIcon::CLOSE);
    bound.setAction(&action);
    const auto filters = bound.findChildren<lumetta::ToolTipFilter *>();
    QCOMPARE(filters.size(), 1);
    QCOMPARE(filters.first()->toolTipDelay(), 700);
    QCOMPARE(filters.first()->position, lumetta::ToolTipPosition::TOP);
}

QTEST_MAIN(tst_LineEditButton)
#include "tst_line_edit_button.moc"
