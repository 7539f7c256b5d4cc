/*
 * Checks how the spin box parts look and behave in their various states: hovered, held and
 * disabled buttons, auto-repeat, hidden symbols, the context menu and a change of accent colour.
 * Painting is judged from grabbed images, where inkOver() measures how strong a glyph is and
 * inkBox() where it lies. Stepping goes through stepButton(), which hides whether the button sits
 * in the field or in the flyout, so one test body serves both forms. Theme and accent colour are
 * global: init() resets the theme before each row, and the accent test puts its colour back
 * itself.
 */
#include "button_probe.h"

#include "toolkit/base/color.h"
#include "toolkit/components/widgets/spin_box.h"

#include <QClipboard>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using lumetta::Theme;

namespace {

// Milliseconds, the upper limit for the waits on auto-repeat and on the flyout. A wait ends as
// soon as its condition holds.
constexpr int kWait = 5000;

// Darkness (255 - lightness) of the darkest pixel of a rectangle, less that
// of a pixel of the bare background: the ink a glyph adds.
int inkOver(const QImage &image, const QRect &rect, const QPoint &background, bool dark)
{
    // On a dark host the glyph is the light part, so ink is the lightness itself there. On a light
    // host, a glyph pixel of lightness 30 on a panel of 250 gives 225 - 5 = 220.
    auto ink = [dark](const QColor &c) { return dark ? c.lightness() : 255 - c.lightness(); };
    int most = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            most = qMax(most, ink(image.pixelColor(x, y)));
    // Taking off the panel's own ink leaves the glyph's share, so a panel that changes its shade
    // between two states does not count as a change of the glyph.
    return most - ink(image.pixelColor(background));
}

// The bounding box of every pixel that differs from white.
QRect inkBox(const QImage &image)
{
    // Starts as a null rectangle, and uniting with one returns the other operand. An image that is
    // white all over therefore gives an empty box, which the caller checks for.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    return box;
}

// A name that is none of the three compact classes gives an inline TimeEdit, so a new class in the
// data needs a branch here or its row would test the wrong widget.
std::unique_ptr<QAbstractSpinBox> makeTimeLike(const QString &cls)
{
    if (cls == "CompactTimeEdit")
        return std::make_unique<CompactTimeEdit>();
    if (cls == "CompactDateEdit")
        return std::make_unique<CompactDateEdit>();
    if (cls == "CompactDateTimeEdit")
        return std::make_unique<CompactDateTimeEdit>();
    return std::make_unique<TimeEdit>();
}

// The up or down button a user presses to step: the inline one, or the
// compact flyout's.
QAbstractButton *stepButton(QAbstractSpinBox *box, bool up)
{
    // Each instance of the template is a type of its own with no common base to cast to, so each
    // Qt class needs its own attempt.
    if (auto *c = dynamic_cast<lumetta::CompactSpinBoxBase<QSpinBox> *>(box))
        return up ? c->spinFlyoutView->upButton : c->spinFlyoutView->downButton;
    if (auto *c = dynamic_cast<lumetta::CompactSpinBoxBase<QTimeEdit> *>(box))
        return up ? c->spinFlyoutView->upButton : c->spinFlyoutView->downButton;
    if (auto *c = dynamic_cast<lumetta::CompactSpinBoxBase<QDateEdit> *>(box))
        return up ? c->spinFlyoutView->upButton : c->spinFlyoutView->downButton;
    if (auto *c = dynamic_cast<lumetta::CompactSpinBoxBase<QDateTimeEdit> *>(box))
        return up ? c->spinFlyoutView->upButton : c->spinFlyoutView->downButton;
    if (auto *i = dynamic_cast<lumetta::InlineSpinBoxBase<QSpinBox> *>(box))
        return up ? i->upButton : i->downButton;
    if (auto *i = dynamic_cast<lumetta::InlineSpinBoxBase<QTimeEdit> *>(box))
        return up ? i->upButton : i->downButton;
    // Reached for boxes without a branch, such as the double spin boxes. Callers check for null
    // before they press the button.
    return nullptr;
}

} // namespace

class tst_SpinBoxStates : public QObject
{
    Q_OBJECT

private slots:
    void init() { lumetta::setTheme(Theme::LIGHT); }
    void cleanup() { QTRY_VERIFY(!QApplication::activePopupWidget()); }

    void stepButtonOpacity_data();
    void stepButtonOpacity();
    void compactButtonSameInEveryState();
    void flyoutViewLayout_data();
    void flyoutViewLayout();
    void heldButtonRepeats_data();
    void heldButtonRepeats();
    void flyoutStepsSection_data();
    void flyoutStepsSection();
    void hiddenSymbolStillSteps();
    void contextMenuActions_data();
    void contextMenuActions();
    void underlineFollowsAccent();
};

void tst_SpinBoxStates::stepButtonOpacity_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("state");
    QTest::addColumn<double>("opacity");
    QTest::newRow("light, hovered") << false << "hover" << 1.0;
    QTest::newRow("light, held") << false << "pressed" << 0.7;
    // The opacity is the expected share of the ink at rest: a glyph with ink 200 at rest should
    // show about 200 * 0.36 = 72 when disabled.
    QTest::newRow("light, disabled") << false << "disabled" << 0.36;
    QTest::newRow("dark, held") << true << "pressed" << 0.7;
    QTest::newRow("dark, disabled") << true << "disabled" << 0.36;
}

void tst_SpinBoxStates::stepButtonOpacity()
{
    QFETCH(bool, dark);
    QFETCH(QString, state);
    QFETCH(double, opacity);

    probe::ThemeScope scope(dark);
    probe::Host host(dark ? QColor(0, 0, 0) : QColor(255, 255, 255));
    host.resize(60, 40);
    auto *button = new SpinButton(lumetta::SpinIcon::UP, &host);
    button->move(10, 10);
    // The glyph's square is (10, 6.5, 11, 11); (15, 2) shows the panel alone.
    const QRect glyph(20, 16, 11, 12);
    const QPoint panel(25, 12);
    // Measured before the state changes, as the base of the ratio. The check below asks for more
    // than 40, so a missing or faint glyph fails there instead of giving a meaningless quotient.
    const int rest = inkOver(host.grab().toImage(), glyph, panel, dark);
    QVERIFY2(rest > 40, qPrintable(QString::number(rest)));

    if (state == "hover")
        QVERIFY(probe::hover(button));
    else if (state == "pressed")
        QTest::mousePress(button, Qt::LeftButton);
    else
        button->setEnabled(false);
    // Taken while the button is still held in the pressed rows; the release comes only after the
    // comparison.
    const int now = inkOver(host.grab().toImage(), glyph, panel, dark);
    // Drawing with opacity a scales the difference between glyph and panel by a, so the ratio of
    // the two inks gives the opacity. The margin of 0.07 leaves room for rounding: 0.7 passes from
    // about 0.63 to 0.77.
    const double ratio = double(now) / rest;
    QVERIFY2(qAbs(ratio - opacity) < 0.07, qPrintable(QString::number(ratio)));
    if (state == "pressed")
        QTest::mouseRelease(button, Qt::LeftButton);
}

void tst_SpinBoxStates::compactButtonSameInEveryState()
{
    probe::Host host(QColor(255, 255, 255));
    // The host has the size of the button, so the image comparisons below cover the whole of it.
    host.resize(26, 33);
    auto *button = new CompactSpinButton(&host);
    button->move(0, 0);
    const QImage rest = host.grab().toImage();
    // Ink only inside the two 9 px squares at (8, 8.5) and (8, 16.5).
    const QRect ink = inkBox(rest);
    QVERIFY(!ink.isEmpty());
    // The squares span y = 8.5 to 25.5. Rounded outwards to whole pixels that is rows 8 to 25,
    // hence a height of 18 from y = 8; columns 8 to 16 make the width of 9.
    QVERIFY2(QRect(8, 8, 9, 18).contains(ink), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                               .arg(ink.x()).arg(ink.y())
                                                               .arg(ink.width()).arg(ink.height())));

    QVERIFY(probe::hover(button));
    // Whole images are compared, so a change in a single pixel for hover, press or the disabled
    // state fails the test.
    QCOMPARE(host.grab().toImage(), rest);
    QTest::mousePress(button, Qt::LeftButton);
    QCOMPARE(host.grab().toImage(), rest);
    QTest::mouseRelease(button, Qt::LeftButton);
    button->setEnabled(false);
    QCOMPARE(host.grab().toImage(), rest);
}

void tst_SpinBoxStates::flyoutViewLayout_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void tst_SpinBoxStates::flyoutViewLayout()
{
    QFETCH(bool, dark);
    probe::ThemeScope scope(dark);
    // White in both themes, so that the corner check at the end can tell an unpainted pixel from a
    // dark panel.
    probe::Host host(QColor(255, 255, 255));
    auto *view = new SpinFlyoutView(&host);
    view->adjustSize();
    host.resize(view->size());
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(view->size(), QSize(48, 84));
    QCOMPARE(view->upButton->geometry(), QRect(6, 6, 36, 36));
    // The up button ends at 6 + 36 = 42, where the down button starts; the layout puts no space
    // between them.
    QCOMPARE(view->downButton->geometry(), QRect(6, 42, 36, 36));
    // Compares the exact class name, where a cast would also accept a subclass.
    QCOMPARE(QString::fromLatin1(view->upButton->metaObject()->className()),
             QStringLiteral("TransparentToolButton"));

    // The outline is darker than the panel it rings; outside it nothing is painted.
    const QImage image = host.grab().toImage();
    const QColor fill = dark ? QColor(46, 46, 46) : QColor(249, 249, 249);
    QCOMPARE(image.pixelColor(3, 60).rgb(), fill.rgb());
    QVERIFY(image.pixelColor(1, 60).lightness() < fill.lightness());
    QCOMPARE(image.pixelColor(0, 0), QColor(255, 255, 255));
}

void tst_SpinBoxStates::heldButtonRepeats_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("accelerated"); // "family", "qt" or "no"
    QTest::addColumn<bool>("repeats");
    // "family" calls setAccelerated() on the toolkit type and "qt" calls it on the Qt base class.
    // Both must end in a button that repeats.
    QTest::newRow("inline, accelerated") << "inline" << "family" << true;
    QTest::newRow("inline, not accelerated") << "inline" << "no" << false;
    QTest::newRow("inline, through QAbstractSpinBox") << "inline" << "qt" << true;
    QTest::newRow("compact, accelerated") << "compact" << "family" << true;
    QTest::newRow("compact, not accelerated") << "compact" << "no" << false;
    QTest::newRow("compact, through QAbstractSpinBox") << "compact" << "qt" << true;
}

void tst_SpinBoxStates::heldButtonRepeats()
{
    QFETCH(QString, form);
    QFETCH(QString, accelerated);
    QFETCH(bool, repeats);

    std::unique_ptr<QSpinBox> box;
    if (form == "inline") {
        // The setter has to be called while the pointer still has its concrete type; through the
        // QSpinBox pointer that box holds, another function could be chosen.
        auto *b = new SpinBox;
        if (accelerated == "family")
            b->setAccelerated(true);
        box.reset(b);
    } else {
        auto *b = new CompactSpinBox;
        if (accelerated == "family")
            b->setAccelerated(true);
        box.reset(b);
    }
    if (accelerated == "qt")
        static_cast<QAbstractSpinBox *>(box.get())->setAccelerated(true);
    box->setRange(0, 1000);
    QAbstractButton *up = stepButton(box.get(), true);
    QVERIFY(up);

    QTest::mousePress(up, Qt::LeftButton);
    // Read after the press and before the release, the moment at which the setting must have
    // arrived at the button.
    QCOMPARE(up->autoRepeat(), repeats);
    if (repeats)
        QTRY_VERIFY_WITH_TIMEOUT(box->value() >= 3, kWait);
    QTest::mouseRelease(up, Qt::LeftButton);
    if (!repeats)
        QCOMPARE(box->value(), 1);

    // Acceleration switched off again: a held button steps once.
    static_cast<QAbstractSpinBox *>(box.get())->setAccelerated(false);
    QTest::mousePress(up, Qt::LeftButton);
    QVERIFY(!up->autoRepeat());
    QTest::mouseRelease(up, Qt::LeftButton);
}

void tst_SpinBoxStates::flyoutStepsSection_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("section");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QDateTime>("expected");
    // Rows give the whole date and time that one step from this start should reach. Hours down
    // gives 9:30 with the minutes untouched, and month up gives 17 June with the same day.
    const QDateTime start(QDate(2024, 5, 17), QTime(10, 30));
    QTest::newRow("compact time, minutes up") << "CompactTimeEdit" << int(QDateTimeEdit::MinuteSection) << true
                                              << QDateTime(start.date(), QTime(10, 31));
    QTest::newRow("compact time, hours down") << "CompactTimeEdit" << int(QDateTimeEdit::HourSection) << false
                                              << QDateTime(start.date(), QTime(9, 30));
    QTest::newRow("compact date, month up") << "CompactDateEdit" << int(QDateTimeEdit::MonthSection) << true
                                            << QDateTime(QDate(2024, 6, 17), QTime(10, 30));
    QTest::newRow("compact date and time, day down") << "CompactDateTimeEdit" << int(QDateTimeEdit::DaySection)
                                                     << false << QDateTime(QDate(2024, 5, 16), QTime(10, 30));
    QTest::newRow("inline time, minutes down") << "TimeEdit" << int(QDateTimeEdit::MinuteSection) << false
                                               << QDateTime(start.date(), QTime(10, 29));
}

void tst_SpinBoxStates::flyoutStepsSection()
{
    QFETCH(QString, cls);
    QFETCH(int, section);
    QFETCH(bool, up);
    QFETCH(QDateTime, expected);

    auto box = makeTimeLike(cls);
    // The four classes makeTimeLike() can return all derive from QDateTimeEdit, so the static cast
    // holds.
    auto *edit = static_cast<QDateTimeEdit *>(box.get());
    // "DateTime" is tested before "Date", because a name with the first also contains the second
    // and would lose its time part. The format comes before setCurrentSection(), which ignores a
    // section that the format does not show.
    edit->setDisplayFormat(cls.contains("DateTime") ? QStringLiteral("yyyy-MM-dd HH:mm")
                           : cls.contains("Date")   ? QStringLiteral("yyyy-MM-dd")
                                                    : QStringLiteral("HH:mm"));
    edit->setDateTime(QDateTime(QDate(2024, 5, 17), QTime(10, 30)));
    edit->setCurrentSection(QDateTimeEdit::Section(section));
    QAbstractButton *button = stepButton(box.get(), up);
    QVERIFY(button);
    // The section chosen above must still be current when the button steps; a press that reset it
    // would change another part of the value.
    QTest::mouseClick(button, Qt::LeftButton);
    // A date edit keeps no time, a time edit no date: compare what each holds.
    if (cls.contains("Date"))
        QCOMPARE(edit->date(), expected.date());
    if (cls.contains("Time"))
        QCOMPARE(edit->time(), expected.time());
}

void tst_SpinBoxStates::hiddenSymbolStillSteps()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // Comes first in the tab order, so the initial focus goes to a plain field and the compact box
    // does not open its flyout when the window appears.
    auto *first = new QLineEdit(&window);
    auto *inlineBox = new SpinBox(&window);
    auto *compact = new CompactSpinBox(&window);
    layout->addWidget(first);
    layout->addWidget(inlineBox);
    layout->addWidget(compact);
    inlineBox->setSymbolVisible(false);
    compact->setSymbolVisible(false);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(!inlineBox->upButton->isVisible());
    QVERIFY(!compact->compactSpinButton->isVisible());

    // Sent straight to the box, which therefore needs no focus for it. The value goes from 0 to 1.
    QTest::keyClick(inlineBox, Qt::Key_Up);
    QCOMPARE(inlineBox->value(), 1);
    // An angle delta of 120 is one notch of a common mouse wheel, which makes one step, from 1 to
    // 2.
    QWheelEvent wheel(QPointF(10, 10), QPointF(inlineBox->mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(inlineBox, &wheel);
    QCOMPARE(inlineBox->value(), 2);

    // The flyout still opens on focus, though its button is hidden.
    compact->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(compact->spinFlyout->isVisible(), kWait);
    compact->spinFlyout->close();
    QTRY_VERIFY(!compact->spinFlyout->isVisible());
}

void tst_SpinBoxStates::contextMenuActions_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QStringList>("actions");
    // The same clipboard, value and empty selection serve both rows, so the difference between the
    // lists comes from the read-only state alone.
    QTest::newRow("editable") << false << QStringList{"Paste", "Cancel", "Select all"};
    QTest::newRow("read-only") << true << QStringList{"Select all"};
}

void tst_SpinBoxStates::contextMenuActions()
{
    QFETCH(bool, readOnly);
    QFETCH(QStringList, actions);

    // Paste is expected in the editable row, so there has to be text to paste, whatever the
    // clipboard held before.
    QApplication::clipboard()->setText(QStringLiteral("7"));
    SpinBox box;
    box.setValue(42);
    box.setReadOnly(readOnly);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QLineEdit *edit = box.findChild<QLineEdit *>();
    // With nothing selected, the expected lists hold no entry that works on a selection.
    edit->deselect();

    // Reached through a pointer to the Qt class: the toolkit's menu, not Qt's.
    QAbstractSpinBox *asQt = &box;
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 15), asQt->mapToGlobal(QPoint(20, 15)));
    QApplication::sendEvent(asQt, &event);
    QPointer<LineEditMenu> menu = edit->findChild<LineEditMenu *>();
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QStringList shown;
    for (QAction *action : menu->menuActions())
        shown << action->text();
    QCOMPARE(shown, actions);
    // Counts the menus anywhere below the box. A second one would mean that Qt's standard menu was
    // built beside the toolkit's.
    QCOMPARE(box.findChildren<QMenu *>().size(), 1);
    menu->close();
    QTRY_VERIFY(!menu);
}

void tst_SpinBoxStates::underlineFollowsAccent()
{
    QWidget window;
    auto *box = new SpinBox(&window);
    box->setFixedWidth(200);
    window.resize(220, 60);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());

    // Kept for the end of the test: init() sets only the theme, so the accent has to be put back
    // here for the tests that follow.
    const QColor before = lumetta::themeColor();
    QVERIFY(lumetta::setThemeColor(QColor(200, 40, 40)));
    // The pixel is compared with what themeColor() reports, not with the colour passed in, so the
    // test does not rely on the two being equal.
    const QColor after = lumetta::themeColor();
    QVERIFY(after != before);
    // Grabbed at once, with no wait: the box must already paint with the new accent when
    // setThemeColor() returns. The point is in the middle of the bottom row, inside the underline.
    QVERIFY(probe::near(box->grab().toImage().pixelColor(100, 32), after, 3));
    QVERIFY(lumetta::setThemeColor(before));
    QVERIFY(probe::near(box->grab().toImage().pixelColor(100, 32), before, 3));
}

QTEST_MAIN(tst_SpinBoxStates)
#include "tst_spin_box_states.moc"
