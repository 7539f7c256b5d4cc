/*
 * Runs the switch and its sliding indicator through Qt Test, from single colour rules and painted
 * pixels to pointer input, texts, layout and use in an option row. The indicator is tested alone
 * first, then as a part of the switch. Slots ending in _data fill tables whose rows the matching
 * test reads with QFETCH, so a new case is usually just a new row. Pointer input comes either from
 * hand-made events sent straight to a widget or from QTest clicks on a shown window. The theme is
 * state shared by the whole program, so it is put back to light before each test and each row.
 */
#include "button_probe.h"

#include "toolkit/base/color.h"
#include "toolkit/common/translator.h"
#include "toolkit/components/widgets/switch_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>

using lumetta::IndicatorPosition;
using lumetta::ThemeColor;

namespace {

// Exposes the colour rules, so that each row of the tables can be checked exactly.
class ProbeIndicator : public Indicator
{
public:
    using Indicator::Indicator;
    using Indicator::_backgroundColor;
    using Indicator::_borderColor;
    using Indicator::_sliderColor;
};

// "accent:LIGHT_2" reads the shade now; anything else is r,g,b,a.
QColor colourOf(const QString &spec)
{
    // A shade must be in this table before a row can name it: value() answers an unknown name with
    // the zero ThemeColor and reports nothing.
    static const QHash<QString, ThemeColor> shades{{"PRIMARY", ThemeColor::PRIMARY},
                                                   {"LIGHT_1", ThemeColor::LIGHT_1},
                                                   {"LIGHT_2", ThemeColor::LIGHT_2}};
    // The prefix has seven characters, so mid(7) leaves the bare name, as in "accent:LIGHT_2" to
    // "LIGHT_2". The shade depends on the theme set at the time of the call, so call this while
    // the row's theme is still in force.
    if (spec.startsWith("accent:"))
        return lumetta::color(shades.value(spec.mid(7)));
    // A plain colour needs all four numbers, alpha included, because the four parts are indexed
    // without a length check.
    const QStringList p = spec.split(',');
    return QColor(p[0].toInt(), p[1].toInt(), p[2].toInt(), p[3].toInt());
}

// Delivers one event synchronously to the given widget, with no window shown and no hit test. The
// position may therefore lie outside the widget, which is how a release after dragging away is
// played.
void sendMouse(QWidget *w, QEvent::Type type, Qt::MouseButton button, const QPoint &pos)
{
    // Qt's buttons() means the buttons held after the event: the pressed one for a press or
    // double-click, none once it is released.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Logs toggled and checkedChanged of the indicator in the order they arrive.
QStringList *logIndicator(Indicator *indicator, QObject *context)
{
    // The lambdas share this list by pointer, and it is freed when the context is destroyed.
    // Declare the context before the indicator in a test: locals die in reverse order, so the log
    // then outlives the object that writes to it.
    auto *log = new QStringList;
    // The bool is formatted as a number, so entries read "toggled:1" or "toggled:0", and the
    // expected lists must use the same form.
    QObject::connect(indicator, &QAbstractButton::toggled, context,
                     [log](bool on) { log->append(QStringLiteral("toggled:%1").arg(on)); });
    QObject::connect(indicator, &Indicator::checkedChanged, context,
                     [log](bool on) { log->append(QStringLiteral("checkedChanged:%1").arg(on)); });
    QObject::connect(context, &QObject::destroyed, [log] { delete log; });
    return log;
}

} // namespace

// Qt Test calls the private slots in the order of declaration and finds a test's rows in the slot
// with its name plus _data, so both names must be changed together.
class tst_SwitchButton : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row. A failing QCOMPARE returns from its test at once
    // and skips any theme reset at the end, so the next test can't count on the one before it to
    // clean up.
    void init() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    void indicatorColours_data();
    void indicatorColours();
    void indicatorPaintsTrackAndKnob_data();
    void indicatorPaintsTrackAndKnob();
    void slideFollowsState();
    void toggleTwiceWithinSlide();
    void sliderXFloor_data();
    void sliderXFloor();
    void indicatorRelease_data();
    void indicatorRelease();
    void indicatorCallsDoNotReport();

    void constructionForms_data();
    void constructionForms();
    void toggleCheckedTexts();
    void setCheckedTexts_data();
    void setCheckedTexts();
    void onOffTextsWhileOff();
    void clickAnywhereTogglesOnce_data();
    void clickAnywhereTogglesOnce();
    void doubleClickTogglesTwice();
    void disabledIgnoresPointer();
    void layoutByPosition_data();
    void layoutByPosition();
    void spacingResetByTheme();
    void translatedTexts_data();
    void translatedTexts();
    void optionRowUse();
};

// ---------------------------------------------------------------- indicator

void tst_SwitchButton::indicatorColours_data()
{
    // The last three columns are the expected results of _backgroundColor, _borderColor and
    // _sliderColor, written in the form colourOf reads.
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("state"); // any of "hover", "pressed", "disabled"
    QTest::addColumn<QString>("fill");
    QTest::addColumn<QString>("outline");
    QTest::addColumn<QString>("knob");

    QTest::newRow("light off") << false << false << "" << "0,0,0,0" << "0,0,0,133" << "0,0,0,156";
    QTest::newRow("light off hover") << false << false << "hover" << "0,0,0,15" << "0,0,0,133" << "0,0,0,156";
    // Pressed outranks hover: with both set the fill has alpha 23, not the 15 of hover alone.
    // Outline and knob stay as they are at rest.
    QTest::newRow("light off pressed+hover") << false << false << "pressed hover" << "0,0,0,23" << "0,0,0,133"
                                             << "0,0,0,156";
    // Pressed and hover are requested here as well, yet the row expects the disabled colours.
    QTest::newRow("light off disabled") << false << false << "disabled pressed hover" << "0,0,0,0" << "0,0,0,56"
                                        << "0,0,0,91";
    QTest::newRow("dark off") << true << false << "" << "0,0,0,0" << "255,255,255,153" << "255,255,255,201";
    QTest::newRow("dark off hover") << true << false << "hover" << "255,255,255,10" << "255,255,255,153"
                                    << "255,255,255,201";
    QTest::newRow("dark off pressed") << true << false << "pressed" << "255,255,255,18" << "255,255,255,153"
                                      << "255,255,255,201";
    QTest::newRow("dark off disabled") << true << false << "disabled" << "0,0,0,0" << "255,255,255,41"
                                       << "255,255,255,96";
    // When on, fill and outline share one accent shade, so the track looks borderless. The shade
    // goes from PRIMARY to LIGHT_1 on hover and LIGHT_2 when pressed.
    QTest::newRow("light on") << false << true << "" << "accent:PRIMARY" << "accent:PRIMARY" << "255,255,255,255";
    QTest::newRow("light on hover") << false << true << "hover" << "accent:LIGHT_1" << "accent:LIGHT_1"
                                    << "255,255,255,255";
    QTest::newRow("dark on pressed+hover") << true << true << "pressed hover" << "accent:LIGHT_2"
                                           << "accent:LIGHT_2" << "0,0,0,255";
    QTest::newRow("light on disabled") << false << true << "disabled pressed hover" << "0,0,0,56" << "0,0,0,0"
                                       << "255,255,255,255";
    // In the dark theme the knob of a checked indicator turns from opaque black to white with
    // alpha 77 when disabled; in the light theme it stays opaque white.
    QTest::newRow("dark on disabled") << true << true << "disabled" << "255,255,255,41" << "0,0,0,0"
                                      << "255,255,255,77";
}

void tst_SwitchButton::indicatorColours()
{
    QFETCH(bool, dark);
    QFETCH(bool, checked);
    QFETCH(QString, state);
    QFETCH(QString, fill);
    QFETCH(QString, outline);
    QFETCH(QString, knob);

    // Has to live until the comparisons below, since colourOf looks up the accent shades there and
    // not when the table is built.
    probe::ThemeScope scope(dark);
    ProbeIndicator indicator(nullptr);
    indicator.setChecked(checked);
    indicator.setHover(state.contains("hover"));
    if (state.contains("pressed"))
        indicator.setDown(true);
    // Disabling comes last, so that pressed and hover are already in place when the indicator
    // becomes disabled.
    indicator.setEnabled(!state.contains("disabled"));

    QCOMPARE(indicator._backgroundColor(), colourOf(fill));
    QCOMPARE(indicator._borderColor(), colourOf(outline));
    QCOMPARE(indicator._sliderColor(), colourOf(knob));
}

void tst_SwitchButton::indicatorPaintsTrackAndKnob_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void tst_SwitchButton::indicatorPaintsTrackAndKnob()
{
    QFETCH(bool, dark);
    probe::ThemeScope scope(dark);
    // Mid grey lets both themes show up: black with alpha 156 over 128 gives about 50, and white
    // with alpha 201 gives about 228.
    const QColor base(128, 128, 128);
    probe::Host host(base);
    host.resize(60, 30);
    auto *indicator = new Indicator(&host);
    indicator->move(0, 0);
    // The sample points below rest on this size and on the knob's start at 5. A knob 12 wide
    // covers columns 5 to 16 when off and 25 to 36 when on, so x = 11 and x = 31 are near its
    // middle.
    QCOMPARE(indicator->size(), QSize(42, 22));
    QCOMPARE(indicator->getSliderX(), 5.0);

    // Off: the knob's box is (5, 5, 12, 12); the track between knob and end is clear.
    const QColor offKnob = dark ? QColor(255, 255, 255, 201) : QColor(0, 0, 0, 156);
    QVERIFY(probe::near(probe::pixel(&host, QPoint(11, 11)), probe::over(offKnob, base)));
    QVERIFY(probe::near(probe::pixel(&host, QPoint(30, 11)), base));

    indicator->setChecked(true);
    // setChecked has just started the slide; jumping to its full duration puts the knob at its end
    // without waiting for the clock.
    indicator->slideAni->setCurrentTime(indicator->slideAni->duration());
    QCOMPARE(indicator->getSliderX(), 25.0);
    const QColor onKnob = dark ? QColor(0, 0, 0) : QColor(255, 255, 255);
    QVERIFY(probe::near(probe::pixel(&host, QPoint(31, 11)), onKnob));
    // This point lay under the knob while off; now it must show the accent fill of the bare track.
    QVERIFY(probe::near(probe::pixel(&host, QPoint(12, 11)), lumetta::themeColor()));
}

void tst_SwitchButton::slideFollowsState()
{
    Indicator indicator(nullptr);
    QCOMPARE(indicator.slideAni->duration(), lumetta::kIndicatorSlideDuration);
    QCOMPARE(indicator.slideAni->easingCurve().type(), QEasingCurve::Linear);
    QCOMPARE(indicator.slideAni->propertyName(), QByteArray("sliderX"));

    indicator.setChecked(true);
    QCOMPARE(indicator.slideAni->state(), QAbstractAnimation::Running);
    // Spins the event loop so that the animation's timer can run, and goes on as soon as the value
    // is reached; the 5000 ms are just an upper limit.
    QTRY_COMPARE_WITH_TIMEOUT(indicator.getSliderX(), 25.0, 5000);
    // Half way the knob is half way: the slide is linear.
    indicator.setChecked(false);
    // Pausing stops the clock, so the position read after setCurrentTime can't drift on a slow
    // machine.
    indicator.slideAni->pause();
    // The slide back runs from 25 to 5, and 60 ms is half of it: 25 - 20 / 2 = 15.
    indicator.slideAni->setCurrentTime(60);
    QCOMPARE(indicator.getSliderX(), 15.0);
    indicator.slideAni->resume();
    QTRY_COMPARE_WITH_TIMEOUT(indicator.getSliderX(), 5.0, 5000);
}

void tst_SwitchButton::toggleTwiceWithinSlide()
{
    Indicator indicator(nullptr);
    indicator.setChecked(true);
    indicator.slideAni->pause();
    // A quarter of the way: 5 + 20 * 30 / 120 = 10.
    indicator.slideAni->setCurrentTime(30);
    QCOMPARE(indicator.getSliderX(), 10.0);
    indicator.slideAni->resume();
    indicator.setChecked(false);
    // The running slide is not restarted: it keeps its start (5) and its
    // elapsed time, and only heads for the new end.
    QCOMPARE(indicator.slideAni->endValue().toDouble(), 5.0);
    // At least 30 and not exactly 30, because the clock may have moved on since resume().
    QVERIFY(indicator.slideAni->currentTime() >= 30);
    indicator.slideAni->pause();
    // Start and end are now both 5, so each later moment gives 5. A slide begun anew from the
    // knob's place at 10 would show 7.5 half way.
    indicator.slideAni->setCurrentTime(60);
    QCOMPARE(indicator.getSliderX(), 5.0);
    indicator.slideAni->resume();
    QTRY_COMPARE_WITH_TIMEOUT(indicator.slideAni->state(), QAbstractAnimation::Stopped, 5000);
    QCOMPARE(indicator.getSliderX(), 5.0);
}

void tst_SwitchButton::sliderXFloor_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("stored");
    QTest::addColumn<int>("knobLeft");
    // The stored value is held at 5 or more. It has no matching upper limit: the last row keeps 30
    // although the on position is 25.
    QTest::newRow("below off") << 3.0 << 5.0 << 5;
    // The fraction is kept in the stored value and dropped only for painting, so the knob's left
    // edge falls on a whole column.
    QTest::newRow("fraction cut") << 12.9 << 12.9 << 12;
    QTest::newRow("beyond on") << 30.0 << 30.0 << 30;
}

void tst_SwitchButton::sliderXFloor()
{
    QFETCH(double, x);
    QFETCH(double, stored);
    QFETCH(int, knobLeft);

    // On white, the light theme's knob comes out at a lightness of about 99, well below the 200
    // tested for, while a bare column stays near 255.
    const QColor base(255, 255, 255);
    probe::Host host(base);
    host.resize(80, 30);
    auto *indicator = new Indicator(&host);
    indicator->setSliderX(x);
    QCOMPARE(indicator->getSliderX(), stored);
    // The animation drives the knob through this property name, so the property has to agree with
    // the getter, the lower limit included.
    QCOMPARE(indicator->property("sliderX").toDouble(), stored);

    // The knob's left column is covered; the one before it shows the host.
    const QImage image = host.grab().toImage();
    // Row 11 crosses the round knob at its widest, where its outermost column is covered. Even for
    // x = 30 the knob ends at column 41, the last one of the 42 wide indicator.
    QVERIFY(image.pixelColor(knobLeft, 11).lightness() < 200);
    QVERIFY(probe::near(image.pixelColor(knobLeft - 1, 11), base, 6));
}

void tst_SwitchButton::indicatorRelease_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<QStringList>("log");
    // The order counts: toggled comes first, so a listener to checkedChanged finds the new state
    // already set.
    QTest::newRow("left over it") << int(Qt::LeftButton) << QPoint(20, 11)
                                  << QStringList{"toggled:1", "checkedChanged:1"};
    // checkedChanged follows a release even if nothing was toggled, and then carries the unchanged
    // state. Code that listens to the bare indicator must not take it for a change.
    QTest::newRow("left released outside") << int(Qt::LeftButton) << QPoint(100, 11)
                                           << QStringList{"checkedChanged:0"};
    QTest::newRow("right button") << int(Qt::RightButton) << QPoint(20, 11) << QStringList{"checkedChanged:0"};
}

void tst_SwitchButton::indicatorRelease()
{
    QFETCH(int, button);
    QFETCH(QPoint, releaseAt);
    QFETCH(QStringList, log);

    // Declared before the indicator, so that the log it owns is freed last.
    QWidget context;
    Indicator indicator(nullptr);
    QStringList *got = logIndicator(&indicator, &context);
    const auto b = Qt::MouseButton(button);
    sendMouse(&indicator, QEvent::MouseButtonPress, b, QPoint(20, 11));
    if (b == Qt::LeftButton)
        QVERIFY(indicator.isPressed);
    sendMouse(&indicator, QEvent::MouseButtonRelease, b, releaseAt);
    QVERIFY(!indicator.isPressed);
    QCOMPARE(*got, log);
}

void tst_SwitchButton::indicatorCallsDoNotReport()
{
    QWidget context;
    Indicator indicator(nullptr);
    QStringList *got = logIndicator(&indicator, &context);
    // Changes made by a call emit toggled but not checkedChanged, which comes with a mouse
    // release. The second setChecked(false) changes nothing and so adds no entry.
    indicator.toggle();
    indicator.setChecked(false);
    indicator.setChecked(false);
    QCOMPARE(*got, (QStringList{"toggled:1", "toggled:0"}));

    // setDown must keep the indicator's own isPressed in step with Qt's isDown, in both
    // directions.
    indicator.setDown(true);
    QVERIFY(indicator.isPressed);
    QVERIFY(indicator.isDown());
    indicator.setDown(false);
    QVERIFY(!indicator.isPressed);
    QVERIFY(!indicator.isDown());
}

// ---------------------------------------------------------------- switch button

void tst_SwitchButton::constructionForms_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("offText");
    // Without a text the switch starts with "Off". A text given to the constructor becomes the off
    // text too, so it returns whenever the switch is turned off.
    QTest::newRow("parent form") << "parent" << "Off" << "Off";
    QTest::newRow("text form") << "text" << "Record live" << "Record live";
    QTest::newRow("empty text") << "empty" << "" << "";
}

void tst_SwitchButton::constructionForms()
{
    QFETCH(QString, form);
    QFETCH(QString, text);
    QFETCH(QString, offText);

    // Owns the switch made below and deletes it at the end of the test.
    QWidget parent;
    SwitchButton *s = nullptr;
    if (form == "parent")
        s = new SwitchButton(&parent);
    else if (form == "text")
        s = new SwitchButton(QStringLiteral("Record live"), &parent);
    else
        s = new SwitchButton(QString(), &parent, IndicatorPosition::RIGHT);
    QCOMPARE(s->parentWidget(), &parent);
    QCOMPARE(s->getText(), text);
    QCOMPARE(s->label->text(), text);
    QCOMPARE(s->getOffText(), offText);
    QCOMPARE(s->getOnText(), QStringLiteral("On"));
    QVERIFY(!s->isChecked());
    // The switch is as high as its indicator, whatever the text.
    QCOMPARE(s->height(), 22);
    QCOMPARE(s->property("checked").toBool(), false);
}

void tst_SwitchButton::toggleCheckedTexts()
{
    SwitchButton s(QStringLiteral("T"));
    QStringList seen;
    // Reads the text while the signal is being delivered, which proves the order: "1:On" can be
    // logged only if the label is updated before checkedChanged goes out.
    connect(&s, &SwitchButton::checkedChanged, &s,
            [&](bool on) { seen << QStringLiteral("%1:%2").arg(on).arg(s.getText()); });

    s.toggleChecked();
    QCOMPARE(s.label->text(), QStringLiteral("On"));
    QCOMPARE(seen, QStringList{"1:On"});
    s.toggleChecked();
    QCOMPARE(s.label->text(), QStringLiteral("T"));
    QCOMPARE(seen, (QStringList{"1:On", "0:T"}));
    // The indicator's own release signal is not relayed.
    QCOMPARE(s.indicator->isChecked(), false);
}

void tst_SwitchButton::setCheckedTexts_data()
{
    QTest::addColumn<bool>("startOn");
    QTest::addColumn<bool>("value");
    QTest::addColumn<int>("emitted");
    QTest::addColumn<QString>("shown");
    QTest::newRow("off to off") << false << false << 0 << "Off";
    QTest::newRow("off to on") << false << true << 1 << "On";
    QTest::newRow("on to on") << true << true << 0 << "On";
    QTest::newRow("on to off") << true << false << 1 << "Off";
}

void tst_SwitchButton::setCheckedTexts()
{
    QFETCH(bool, startOn);
    QFETCH(bool, value);
    QFETCH(int, emitted);
    QFETCH(QString, shown);

    SwitchButton s;
    // Done before the spy exists, so that reaching the start state is not counted as an emission.
    s.setChecked(startOn);
    // A text written by hand gives way to the state's text even without a change.
    s.setText(QStringLiteral("by hand"));
    QCOMPARE(s.label->text(), QStringLiteral("by hand"));
    QSignalSpy spy(&s, &SwitchButton::checkedChanged);
    s.setChecked(value);
    QCOMPARE(spy.count(), emitted);
    // The rows without a change leave the spy empty, and at(0) would then be out of range.
    if (emitted)
        QCOMPARE(spy.at(0).at(0).toBool(), value);
    QCOMPARE(s.getText(), shown);
    QCOMPARE(s.isChecked(), value);
}

void tst_SwitchButton::onOffTextsWhileOff()
{
    SwitchButton s;
    QSignalSpy spy(&s, &SwitchButton::checkedChanged);
    s.setText(QStringLiteral("by hand"));
    // Setting the on text while off still rewrites the label with the current state's text, so "by
    // hand" gives way to "Off" and "Yes" waits until the switch is on.
    s.setOnText(QStringLiteral("Yes"));
    QCOMPARE(s.getText(), QStringLiteral("Off"));
    s.setOffText(QStringLiteral("No"));
    QCOMPARE(s.getText(), QStringLiteral("No"));
    s.setProperty("checked", true);
    QCOMPARE(s.getText(), QStringLiteral("Yes"));
    // The one signal stems from writing the property; changing texts emits none.
    QCOMPARE(spy.count(), 1);
    // Every text change resizes the switch to its hint.
    QCOMPARE(s.width(), s.sizeHint().width());
}

void tst_SwitchButton::clickAnywhereTogglesOnce_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("button");
    QTest::newRow("label, left") << "label" << int(Qt::LeftButton);
    // Any row with the right button must toggle as well, unlike the bare indicator, which keeps
    // its state on a right click.
    QTest::newRow("label, right") << "label" << int(Qt::RightButton);
    QTest::newRow("indicator, left") << "indicator" << int(Qt::LeftButton);
    QTest::newRow("indicator, right") << "indicator" << int(Qt::RightButton);
    QTest::newRow("left margin") << "margin" << int(Qt::LeftButton);
}

void tst_SwitchButton::clickAnywhereTogglesOnce()
{
    QFETCH(QString, target);
    QFETCH(int, button);

    SwitchButton s(QStringLiteral("Option"));
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    QSignalSpy spy(&s, &SwitchButton::checkedChanged);
    QWidget *w = target == "label" ? static_cast<QWidget *>(s.label)
               : target == "indicator" ? static_cast<QWidget *>(s.indicator)
                                       : static_cast<QWidget *>(&s);
    // The indicator starts at x = 2, so x = 1 hits the switch itself and neither of its children.
    const QPoint at = target == "margin" ? QPoint(1, 11) : w->rect().center();
    QTest::mouseClick(w, Qt::MouseButton(button), Qt::NoModifier, at);
    // Exactly one: a click on a child must not be counted once by the child and again by the
    // switch.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QVERIFY(s.isChecked());
    QCOMPARE(s.getText(), QStringLiteral("On"));
    QVERIFY(!s.indicator->isDown());
}

void tst_SwitchButton::doubleClickTogglesTwice()
{
    SwitchButton s;
    QSignalSpy spy(&s, &SwitchButton::checkedChanged);
    const QPoint at = s.label->rect().center();
    // What a window system delivers: the second press comes with a double-click event.
    sendMouse(s.label, QEvent::MouseButtonPress, Qt::LeftButton, at);
    sendMouse(s.label, QEvent::MouseButtonRelease, Qt::LeftButton, at);
    sendMouse(s.label, QEvent::MouseButtonPress, Qt::LeftButton, at);
    // Falls between the second press and its release and must not add a third toggle; the two
    // pairs alone turn the switch on and off again.
    sendMouse(s.label, QEvent::MouseButtonDblClick, Qt::LeftButton, at);
    sendMouse(s.label, QEvent::MouseButtonRelease, Qt::LeftButton, at);
    QCOMPARE(spy.count(), 2);
    QVERIFY(!s.isChecked());

    // The double-click event itself does not hold the indicator down.
    sendMouse(s.label, QEvent::MouseButtonDblClick, Qt::LeftButton, at);
    // No release follows this event, so an indicator pressed by it would stay down.
    QVERIFY(!s.indicator->isDown());
    QVERIFY(!s.indicator->isPressed);
}

void tst_SwitchButton::disabledIgnoresPointer()
{
    SwitchButton s;
    s.setEnabled(false);
    QSignalSpy spy(&s, &SwitchButton::checkedChanged);
    const QPoint at = s.label->rect().center();
    sendMouse(s.label, QEvent::MouseButtonPress, Qt::LeftButton, at);
    QVERIFY(!s.indicator->isPressed);
    sendMouse(s.label, QEvent::MouseButtonRelease, Qt::LeftButton, at);
    // The event goes to the switch and not to the indicator, so the flag checked below has to be
    // passed on by the switch. sendEvent leaves the object with the caller, which is why it can be
    // sent again after enabling.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(s.mapToGlobal(QPoint(2, 2))));
    QApplication::sendEvent(&s, &enter);
    QVERIFY(!s.indicator->isHover);
    QCOMPARE(spy.count(), 0);
    QVERIFY(!s.isChecked());

    // Enabled again, hover reaches the indicator.
    s.setEnabled(true);
    QApplication::sendEvent(&s, &enter);
    QVERIFY(s.indicator->isHover);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&s, &leave);
    QVERIFY(!s.indicator->isHover);
}

void tst_SwitchButton::layoutByPosition_data()
{
    QTest::addColumn<int>("position");
    QTest::newRow("left") << int(IndicatorPosition::LEFT);
    QTest::newRow("right") << int(IndicatorPosition::RIGHT);
}

void tst_SwitchButton::layoutByPosition()
{
    QFETCH(int, position);
    const auto pos = IndicatorPosition(position);

    QWidget window;
    auto *s = new SwitchButton(QStringLiteral("Option"), &window, pos);
    // Wider than the contents need, so that it shows on which side the spare room ends up.
    s->setFixedWidth(300);
    window.resize(320, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QRect indicator = s->indicator->geometry();
    const QRect label = s->label->geometry();
    QCOMPARE(s->height(), 22);
    QCOMPARE(indicator.size(), QSize(42, 22));
    if (pos == IndicatorPosition::LEFT) {
        QCOMPARE(indicator.left(), 2);
        // QRect::right() is the last column inside the rectangle, hence the extra 1: an indicator
        // from 2 to 43 and a label from 56 on leave 56 - 43 - 1 = 12.
        QCOMPARE(label.left() - indicator.right() - 1, 12);
    } else {
        // With a width of 300 the indicator covers columns 258 to 299, flush with the edge, and
        // the label ends at 245.
        QCOMPARE(indicator.right(), s->width() - 1);
        QCOMPARE(indicator.left() - label.right() - 1, 12);
        // The spare room lies to the left of the label, so the text stays next to its indicator.
        QVERIFY(label.left() > 2);
    }
}

void tst_SwitchButton::spacingResetByTheme()
{
    SwitchButton s(QStringLiteral("Option"));
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    QCOMPARE(s.getSpacing(), 12);
    s.setSpacing(20);
    // Lays the children out at once; otherwise the new spacing would reach their geometry only
    // when the event loop next runs.
    s.hBox->activate();
    QCOMPARE(s.getSpacing(), 20);
    QCOMPARE(s.label->x() - s.indicator->geometry().right() - 1, 20);

    // The sheet writes its spacing again when it is applied for the new theme.
    lumetta::setTheme(lumetta::Theme::DARK);
    // The 20 set by hand is lost, so a caller that needs its own spacing has to set it again after
    // each theme change.
    QCOMPARE(s.getSpacing(), 12);
    QCOMPARE(s.hBox->spacing(), 12);
    lumetta::setTheme(lumetta::Theme::LIGHT);
}

void tst_SwitchButton::translatedTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("off");
    QTest::addColumn<QString>("on");
    QTest::newRow("ru_RU") << "ru_RU" << QString::fromUtf8("Выкл") << QString::fromUtf8("Вкл");
    QTest::newRow("zh_CN") << "zh_CN" << QString::fromUtf8("关") << QString::fromUtf8("开");
    QTest::newRow("zh_TW") << "zh_TW" << QString::fromUtf8("關") << QString::fromUtf8("開");
    QTest::newRow("en_US") << "en_US" << "Off" << "On";
}

void tst_SwitchButton::translatedTexts()
{
    QFETCH(QString, locale);
    QFETCH(QString, off);
    QFETCH(QString, on);

    // The braces matter: with round brackets this would declare a function that takes a QLocale
    // named locale.
    lumetta::SorvelTranslator translator{QLocale(locale)};
    QVERIFY(QCoreApplication::installTranslator(&translator));
    SwitchButton s;
    // The texts are fetched while the switch is being built and then stored, so they must stay
    // translated after the translator is gone.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(s.getText(), off);
    QCOMPARE(s.getOnText(), on);
}

void tst_SwitchButton::optionRowUse()
{
    // How an option row of a settings card builds and follows its switch.
    QWidget card;
    auto *row = new QHBoxLayout(&card);
    // Takes up the free width and pushes the switch to the right end of the row.
    row->addStretch(1);
    auto *s = new SwitchButton(QStringLiteral("Off"), &card, IndicatorPosition::RIGHT);
    row->addWidget(s);
    s->setOnText(QStringLiteral("On"));
    s->setOffText(QStringLiteral("Off"));
    s->setChecked(true);
    // Created after setChecked(true), so the count covers the click alone.
    QSignalSpy spy(s, &SwitchButton::checkedChanged);
    card.resize(400, 40);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    QCOMPARE(s->getText(), QStringLiteral("On"));
    QCOMPARE(s->indicator->geometry().right(), s->width() - 1);

    // With no position given, the click lands in the middle of the label, and the switch goes from
    // on to off.
    QTest::mouseClick(s->label, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    QCOMPARE(s->getText(), QStringLiteral("Off"));
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because a class with Q_OBJECT defined in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(tst_SwitchButton)
#include "tst_switch_button.moc"
