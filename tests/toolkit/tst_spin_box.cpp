/*
 * Checks the toolkit's spin boxes and date and time edits in their inline form (two buttons in the
 * field) and compact form (one button that opens a flyout with the steppers). Widgets are built,
 * driven with real Qt events, then judged by their geometry, properties and grabbed pixels. The
 * focus tests share FocusWindow, which counts how often the flyout is shown. Those tests need an
 * active window with the focus on a neighbouring field before they start, or the opening they look
 * for could already have happened. Theme is global state and is set again before each row.
 */
#include "button_probe.h"

#include "toolkit/base/color.h"
#include "toolkit/components/widgets/spin_box.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using lumetta::SpinIcon;
using lumetta::Theme;

namespace {

constexpr int kWait = 5000;

// Builds a box from the class name in a data row. An unknown name falls through the chain and
// returns a null pointer, which the callers use without a check, so a new class needs its own
// branch here first.
std::unique_ptr<QAbstractSpinBox> make(const QString &cls)
{
    std::unique_ptr<QAbstractSpinBox> box;
    if (cls == "SpinBox") box.reset(new SpinBox);
    else if (cls == "CompactSpinBox") box.reset(new CompactSpinBox);
    else if (cls == "DoubleSpinBox") box.reset(new DoubleSpinBox);
    else if (cls == "CompactDoubleSpinBox") box.reset(new CompactDoubleSpinBox);
    else if (cls == "TimeEdit") box.reset(new TimeEdit);
    else if (cls == "CompactTimeEdit") box.reset(new CompactTimeEdit);
    else if (cls == "DateTimeEdit") box.reset(new DateTimeEdit);
    else if (cls == "CompactDateTimeEdit") box.reset(new CompactDateTimeEdit);
    else if (cls == "DateEdit") box.reset(new DateEdit);
    else if (cls == "CompactDateEdit") box.reset(new CompactDateEdit);
    return box;
}

// Finds the line edit that QAbstractSpinBox keeps as a child widget. The class gives subclasses
// access to it only through the protected lineEdit(), so a test has to search the children.
QLineEdit *editOf(QAbstractSpinBox *box)
{
    return box->findChild<QLineEdit *>();
}

// An application's own field, styled by its base class's rules.
class ThreadCountBox : public CompactSpinBox
{
    Q_OBJECT
public:
    using CompactSpinBox::CompactSpinBox;
};

// A window with a field before the spin box, so Tab can move the focus in.
struct FocusWindow
{
    // Child order matters: the plain field is created first, so it comes before the box in the tab
    // order. The event filter goes on before the window is shown, so a flyout that opened together
    // with the window would be counted too.
    FocusWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        first = new QLineEdit(&window);
        box = new CompactSpinBox(&window);
        box->setFixedWidth(200);
        layout->addWidget(first);
        layout->addWidget(box);
        window.resize(300, 150);
        window.move(200, 300);
        box->spinFlyout->installEventFilter(&shows);
    }
    // Returns false if the window does not become active or the first field does not get the
    // focus. Callers check the result, since later steps only mean something from that starting
    // point.
    bool showAndFocusFirst()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        // Must follow activation, because hasFocus() stays false in a window that is not active.
        // It also keeps the focus off the box, which would open its flyout.
        first->setFocus();
        return QTest::qWaitFor([this] { return first->hasFocus(); });
    }

    // Counts Show events of the flyout. A count catches a flyout that closes and opens again
    // between two checks, which isVisible() would miss.
    struct ShowCounter : QObject
    {
        int count = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            // The comparison adds 1 for a Show event and 0 for other events. Returning false lets
            // the event go on to the flyout, so watching does not change its behaviour.
            count += e->type() == QEvent::Show;
            return false;
        }
    } shows;
    // Declared after shows, so it is destroyed first: the box and its flyout are gone before the
    // filter object that watches them.
    QWidget window;
    QLineEdit *first;
    CompactSpinBox *box;
};

} // namespace

// Qt Test runs the private slots in the order of declaration. A slot named like a test plus _data
// fills its table, and the test then runs once for each row.
class tst_SpinBox : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row, so a row that changes the theme cannot colour the next one.
    void init() { lumetta::setTheme(Theme::LIGHT); }
    // A flyout or context menu may take a few turns of the event loop to close. Waiting here keeps
    // a pop-up that is still open from taking the input of the next row.
    void cleanup() { QTRY_VERIFY(!QApplication::activePopupWidget()); }

    void iconPath_data();
    void iconPath();
    void construction_data();
    void construction();
    void editGeometry_data();
    void editGeometry();
    void readOnlyHidesSymbol_data();
    void readOnlyHidesSymbol();
    void inlineButtons();
    void compactParts();
    void buttonGlyphs();
    void flyoutViewPaint_data();
    void flyoutViewPaint();
    void underline_data();
    void underline();
    void focusedBackground_data();
    void focusedBackground();
    void tabFocusOpensFlyoutOnce();
    void buttonOpensFlyout();
    void readOnlyCompactStaysClosed();
    void flyoutSteps_data();
    void flyoutSteps();
    void contextMenuIsFreedOnClose();
};

void tst_SpinBox::iconPath_data()
{
    QTest::addColumn<bool>("up");
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<bool>("darkNow");
    QTest::addColumn<QString>("file");
    // The first two rows set darkNow against the requested theme: an explicit DARK or LIGHT must
    // win over the current one. The AUTO rows must follow darkNow, so AUTO with darkNow false
    // gives the black file.
    QTest::newRow("up dark") << true << Theme::DARK << false << "Up_white.svg";
    QTest::newRow("down light") << false << Theme::LIGHT << true << "Down_black.svg";
    QTest::newRow("auto, light now") << true << Theme::AUTO << false << "Up_black.svg";
    QTest::newRow("auto, dark now") << false << Theme::AUTO << true << "Down_white.svg";
}

void tst_SpinBox::iconPath()
{
    QFETCH(bool, up);
    QFETCH(Theme, theme);
    QFETCH(bool, darkNow);
    QFETCH(QString, file);
    probe::ThemeScope scope(darkNow);
    const SpinIcon &icon = up ? SpinIcon::UP : SpinIcon::DOWN;
    QCOMPARE(icon.path(theme), QStringLiteral(":/lumetta/images/spin_box/") + file);
    // The path starts with ":/", so this looks in the compiled-in resources. It catches a
    // well-formed path whose SVG was not built in.
    QVERIFY(QFile::exists(icon.path(theme)));
}

void tst_SpinBox::construction_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QByteArray>("qtClass");
    QTest::addColumn<bool>("compact");
    const char *pairs[][2] = {{"SpinBox", "QSpinBox"}, {"DoubleSpinBox", "QDoubleSpinBox"},
                              {"TimeEdit", "QTimeEdit"}, {"DateTimeEdit", "QDateTimeEdit"},
                              {"DateEdit", "QDateEdit"}};
    // Each pair gives two rows, one inline and one compact, both expected to inherit the same Qt
    // class. Five pairs make ten rows.
    for (const auto &pair : pairs) {
        QTest::newRow(pair[0]) << QString::fromLatin1(pair[0]) << QByteArray(pair[1]) << false;
        const QString compact = QStringLiteral("Compact") + QString::fromLatin1(pair[0]);
        QTest::newRow(qPrintable(compact)) << compact << QByteArray(pair[1]) << true;
    }
}

void tst_SpinBox::construction()
{
    QFETCH(QString, cls);
    QFETCH(QByteArray, qtClass);
    QFETCH(bool, compact);

    auto box = make(cls);
    // className() gives the name of the class nearest to the object that has its own Q_OBJECT, so
    // a class without the macro would show its base's name here.
    QCOMPARE(QString::fromLatin1(box->metaObject()->className()), cls);
    QVERIFY(box->inherits(qtClass));
    QCOMPARE(box->height(), 33);
    QCOMPARE(box->minimumHeight(), 33);
    QCOMPARE(box->maximumHeight(), 33);
    QCOMPARE(box->property("transparent").toBool(), true);
    // A dynamic property that was never set reads as an invalid QVariant. symbolVisible gets a
    // value only once the symbol is hidden or shown, as readOnlyHidesSymbol() checks.
    QVERIFY(!box->property("symbolVisible").isValid());
    // Expected of the inline classes too, so the same sheet text has to carry the rules for the
    // compact ones.
    QVERIFY(box->styleSheet().contains(QStringLiteral("CompactSpinBox")));
    QCOMPARE(box->buttonSymbols(), QAbstractSpinBox::NoButtons);
    QCOMPARE(box->font().pixelSize(), 14);
    QVERIFY(!box->testAttribute(Qt::WA_MacShowFocusRect));
    QCOMPARE(box->contextMenuPolicy(), Qt::CustomContextMenu);
    // The two forms exclude each other: an inline box has two SpinButtons and no flyout, a compact
    // one has one CompactSpinButton and one Flyout.
    QCOMPARE(box->findChildren<SpinButton *>().size(), compact ? 0 : 2);
    QCOMPARE(box->findChildren<CompactSpinButton *>().size(), compact ? 1 : 0);
    QCOMPARE(box->findChildren<Flyout *>().size(), compact ? 1 : 0);
}

void tst_SpinBox::editGeometry_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QRect>("geometry");
    // The field is 200 px wide and the edit starts at x = 11. Inline it ends at 11 + 108 = 119, 10
    // px before the up button at 129. Compact it ends at 173, 1 px before the button at 174. With
    // no symbol it ends at 189, which leaves 11 px on the right, as on the left.
    QTest::newRow("inline") << "SpinBox" << "" << QRect(11, 1, 108, 31);
    QTest::newRow("compact") << "CompactSpinBox" << "" << QRect(11, 1, 162, 31);
    QTest::newRow("inline, symbol hidden") << "SpinBox" << "hide" << QRect(11, 1, 178, 31);
    QTest::newRow("compact, symbol hidden") << "CompactDateEdit" << "hide" << QRect(11, 1, 178, 31);
    QTest::newRow("inline, read-only") << "TimeEdit" << "readOnly" << QRect(11, 1, 178, 31);
    QTest::newRow("compact, read-only") << "CompactDoubleSpinBox" << "readOnly" << QRect(11, 1, 178, 31);
    QTest::newRow("shown again") << "DoubleSpinBox" << "hideShow" << QRect(11, 1, 108, 31);
    QTest::newRow("application subclass") << "ThreadCountBox" << "" << QRect(11, 1, 162, 31);
}

void tst_SpinBox::editGeometry()
{
    QFETCH(QString, cls);
    QFETCH(QString, change);
    QFETCH(QRect, geometry);

    // make() does not know ThreadCountBox, so it is built here. Its row expects the compact
    // geometry, which shows that a subclass under another name still gets the rules of its base.
    std::unique_ptr<QAbstractSpinBox> box = cls == "ThreadCountBox" ? std::make_unique<ThreadCountBox>() : make(cls);
    box->setFixedWidth(200);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    // QAbstractSpinBox has no setSymbolVisible(), so the family base is found by a cast for each
    // Qt class. For a type with no branch, such as the date-time edits, the lambda does nothing; a
    // hide row for one needs a branch first.
    auto setSymbol = [&](bool visible) {
        if (auto *i = dynamic_cast<lumetta::SpinBoxBase<QSpinBox> *>(box.get()))
            i->setSymbolVisible(visible);
        else if (auto *d = dynamic_cast<lumetta::SpinBoxBase<QDoubleSpinBox> *>(box.get()))
            d->setSymbolVisible(visible);
        else if (auto *t = dynamic_cast<lumetta::SpinBoxBase<QTimeEdit> *>(box.get()))
            t->setSymbolVisible(visible);
        else if (auto *de = dynamic_cast<lumetta::SpinBoxBase<QDateEdit> *>(box.get()))
            de->setSymbolVisible(visible);
    };
    if (change == "hide" || change == "hideShow")
        setSymbol(false);
    if (change == "hideShow")
        setSymbol(true);
    if (change == "readOnly")
        box->setReadOnly(true);
    // Retried, because the edit may be laid out again only after the event loop has run.
    QTRY_COMPARE(editOf(box.get())->geometry(), geometry);
}

void tst_SpinBox::readOnlyHidesSymbol_data()
{
    QTest::addColumn<bool>("throughQt");
    QTest::newRow("through the family type") << false;
    QTest::newRow("through QAbstractSpinBox") << true;
}

void tst_SpinBox::readOnlyHidesSymbol()
{
    QFETCH(bool, throughQt);
    QWidget window;
    auto *inlineBox = new SpinBox(&window);
    auto *compact = new CompactSpinBox(&window);
    // isVisible() is false for a child of a window that is not shown, so without this the checks
    // for hidden buttons would pass for the wrong reason.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto setReadOnly = [&](bool on) {
        if (throughQt) {
            // QAbstractSpinBox::setReadOnly() is not virtual, so this call bypasses any
            // setReadOnly() the toolkit class declares itself. The buttons must follow all the
            // same.
            static_cast<QAbstractSpinBox *>(inlineBox)->setReadOnly(on);
            static_cast<QAbstractSpinBox *>(compact)->setReadOnly(on);
        } else {
            inlineBox->setReadOnly(on);
            compact->setReadOnly(on);
        }
    };
    setReadOnly(true);
    QVERIFY(!inlineBox->upButton->isVisible() && !inlineBox->downButton->isVisible());
    QVERIFY(!compact->compactSpinButton->isVisible());
    QCOMPARE(inlineBox->property("symbolVisible").toBool(), false);
    setReadOnly(false);
    QVERIFY(inlineBox->upButton->isVisible() && inlineBox->downButton->isVisible());
    QVERIFY(compact->compactSpinButton->isVisible());
    QCOMPARE(compact->property("symbolVisible").toBool(), true);
}

void tst_SpinBox::inlineButtons()
{
    SpinBox box;
    box.setFixedWidth(200);
    box.setRange(0, 10);
    box.setValue(5);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.upButton->size(), QSize(31, 23));
    QCOMPARE(box.upButton->iconSize(), QSize(10, 10));
    // Compares addresses: icon() has to return a reference to the shared SpinIcon object, not to a
    // copy.
    QCOMPARE(&box.upButton->icon(), &SpinIcon::UP);
    QCOMPARE(&box.downButton->icon(), &SpinIcon::DOWN);
    QCOMPARE(box.upButton->metaObject()->className(), "SpinButton");
    QVERIFY(box.upButton->icon().path().contains("Up_black"));
    // Right end: 4 px from the edge, 5 px apart, centred in the 33 px field.
    QCOMPARE(box.downButton->geometry(), QRect(165, 5, 31, 23));
    QCOMPARE(box.upButton->geometry(), QRect(129, 5, 31, 23));

    QTest::mouseClick(box.upButton, Qt::LeftButton);
    QCOMPARE(box.value(), 6);
    // Press and release are sent apart so that isPressed can be read while the button is down.
    QTest::mousePress(box.downButton, Qt::LeftButton);
    QVERIFY(box.downButton->isPressed);
    QTest::mouseRelease(box.downButton, Qt::LeftButton);
    QVERIFY(!box.downButton->isPressed);
    QCOMPARE(box.value(), 5);

    box.setAccelerated(true);
    QVERIFY(box.isAccelerated());
    QVERIFY(box.upButton->autoRepeat() && box.downButton->autoRepeat());
    box.setAccelerated(false);
    QVERIFY(!box.upButton->autoRepeat());
}

void tst_SpinBox::compactParts()
{
    CompactSpinBox box;
    box.setFixedWidth(200);
    // Made hidden. (Shown alone, the box takes its window's focus, which opens it.)
    QVERIFY(!box.spinFlyout->isVisible());
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.compactSpinButton->size(), QSize(26, 33));
    QCOMPARE(box.compactSpinButton->geometry(), QRect(174, 0, 26, 33));
    QCOMPARE(box.compactSpinButton->cursor().shape(), Qt::IBeamCursor);
    QVERIFY(box.compactSpinButton->styleSheet().isEmpty());
    // The box keeps one flyout and shows it again on later openings. If it deleted itself on
    // close, spinFlyout would dangle after the first one.
    QVERIFY(!box.spinFlyout->isDeleteOnClose);
    QCOMPARE(box.spinFlyout->parentWidget(), &box);
    QCOMPARE(box.spinFlyout->view, box.spinFlyoutView);
    QCOMPARE(box.spinFlyoutView->upButton->size(), QSize(36, 36));
    QCOMPARE(box.spinFlyoutView->upButton->iconSize(), QSize(13, 13));
    QCOMPARE(box.spinFlyoutView->vBoxLayout->contentsMargins(), QMargins(6, 6, 6, 6));
    QCOMPARE(box.spinFlyoutView->vBoxLayout->indexOf(box.spinFlyoutView->downButton), 1);

    box.setAccelerated(true);
    // The steppers of a compact box sit in the flyout, so the setting on the box has to reach them
    // there.
    QVERIFY(box.spinFlyoutView->upButton->autoRepeat() && box.spinFlyoutView->downButton->autoRepeat());
}

// The compact button draws its two 9 px chevrons and nothing of QToolButton.
void tst_SpinBox::buttonGlyphs()
{
    probe::Host host(QColor(255, 255, 255));
    host.resize(40, 40);
    auto *button = new CompactSpinButton(&host);
    // Hovered and held at once, the state in which a plain QToolButton would draw its background
    // and frame.
    probe::hover(button);
    QTest::mousePress(button, Qt::LeftButton);
    const QImage image = host.grab().toImage();
    QTest::mouseRelease(button, Qt::LeftButton);

    auto inked = [&](const QRect &r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += image.pixelColor(x, y) != QColor(255, 255, 255);
        return n;
    };
    // The two 9 px squares overlap between y = 16.5 and 17.5, so the strips meet at y = 17 and no
    // pixel counts for both. More than 4 of the 72 pixels must differ from white.
    QVERIFY(inked(QRect(8, 9, 9, 8)) > 4);   // up chevron, (8, 8.5) 9 x 9
    QVERIFY(inked(QRect(8, 17, 9, 8)) > 4);  // down chevron, (8, 16.5) 9 x 9
    QCOMPARE(inked(QRect(0, 0, 26, 7)), 0);  // no background, frame or hover look
    QCOMPARE(inked(QRect(0, 27, 26, 6)), 0);
    QCOMPARE(inked(QRect(0, 0, 6, 33)), 0);
}

void tst_SpinBox::flyoutViewPaint_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("fill");
    QTest::newRow("light") << false << QColor(249, 249, 249);
    QTest::newRow("dark") << true << QColor(46, 46, 46);
}

void tst_SpinBox::flyoutViewPaint()
{
    QFETCH(bool, dark);
    QFETCH(QColor, fill);
    probe::ThemeScope scope(dark);
    SpinFlyoutView view;
    view.adjustSize();
    // Two 36 px buttons with 6 px margins: 6 + 36 + 6 = 48 wide and 6 + 36 + 36 + 6 = 84 high,
    // with no gap between them.
    QCOMPARE(view.size(), QSize(48, 84));
    const QImage image = view.grab().toImage();
    // Both points lie in the 6 px margin, at the left and at the top, where no button covers the
    // panel.
    QCOMPARE(image.pixelColor(3, 42).rgb(), fill.rgb());
    QCOMPARE(image.pixelColor(24, 3).rgb(), fill.rgb());
}

void tst_SpinBox::underline_data()
{
    QTest::addColumn<bool>("focused");
    QTest::newRow("focused") << true;
    QTest::newRow("not focused") << false;
}

void tst_SpinBox::underline()
{
    QFETCH(bool, focused);
    QWidget window;
    auto *box = new SpinBox(&window);
    box->setFixedWidth(200);
    auto *other = new QLineEdit(&window);
    other->move(0, 50);
    window.resize(220, 100);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    (focused ? static_cast<QWidget *>(box) : other)->setFocus();
    QTRY_COMPARE(box->hasFocus(), focused);

    const QImage image = box->grab().toImage();
    const QColor accent = lumetta::themeColor();
    // The underline fills the last two of the 33 rows. The same comparison serves both data rows:
    // accent there when focused, no accent when not.
    for (int y : {31, 32})
        QCOMPARE(probe::near(image.pixelColor(100, y), accent, 3), focused);
    // The wide tolerance of 40 also rules out a faint tint of the accent above the underline.
    QVERIFY(!probe::near(image.pixelColor(100, 29), accent, 40));
    // The underline's lower corners follow the 5 px radius.
    QVERIFY(!probe::near(image.pixelColor(0, 32), accent, 3));
}

void tst_SpinBox::focusedBackground_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QColor>("background");
    const QColor host(128, 128, 128);
    QTest::newRow("light") << false << true << QColor(255, 255, 255);
    // A translucent fill is expected as it looks over the host: 30 at alpha 179 over 128 gives
    // about 59 per channel. The host colour above has to match what a default probe::Host paints.
    QTest::newRow("dark, transparent") << true << true << probe::over(QColor(30, 30, 30, 179), host);
    QTest::newRow("dark, opaque") << true << false << QColor(31, 31, 31);
}

void tst_SpinBox::focusedBackground()
{
    QFETCH(bool, dark);
    QFETCH(bool, transparent);
    QFETCH(QColor, background);

    probe::ThemeScope scope(dark);
    probe::Host window;
    window.resize(220, 60);
    auto *box = new SpinBox(&window);
    box->setFixedWidth(200);
    box->setProperty("transparent", transparent);
    // Style sheet rules that depend on a property are not evaluated again when the property
    // changes. Setting the style polishes the box anew, so the value above takes effect.
    box->setStyle(QApplication::style());
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    // Grabs the window rather than the box, so that a translucent background is blended with the
    // host behind it.
    const QImage image = window.grab().toImage();
    // x = 5 lies left of the edit, which starts at 11, and y = 16 is halfway down, so no text,
    // border or corner is in the way.
    QVERIFY2(probe::near(image.pixelColor(5, 16), background, 3), qPrintable(image.pixelColor(5, 16).name()));
}

void tst_SpinBox::tabFocusOpensFlyoutOnce()
{
    FocusWindow f;
    QVERIFY(f.showAndFocusFirst());
    QCOMPARE(f.shows.count, 0);

    QTest::keyClick(f.first, Qt::Key_Tab);
    QTRY_VERIFY(f.box->spinFlyout->isVisible());
    QCOMPARE(f.shows.count, 1);
    const QPoint anchor = f.box->compactSpinButton->mapToGlobal(QPoint(-12, -29));
    // The expected point goes through the same _adjustPosition() as part of the comparison, so the
    // offset from the button is not checked on its own.
    QCOMPARE(f.box->spinFlyout->pos(), f.box->spinFlyout->aniManager->_adjustPosition(anchor));
    // Qt::Popup contains the Qt::Window bit. Testing the masked flags for non-zero would accept
    // any window, so they are compared with the whole value.
    QCOMPARE(f.box->spinFlyout->windowFlags() & Qt::Popup, Qt::Popup);

    // Closing gives the focus back to the field; that must not reopen it.
    f.box->spinFlyout->close();
    QTRY_VERIFY(!f.box->spinFlyout->isVisible());
    QTRY_VERIFY(f.box->hasFocus());
    // A reopening would come from the event loop, and its absence cannot be polled for. The test
    // lets some time pass, then looks at visibility and count.
    QTest::qWait(50);
    QVERIFY(!f.box->spinFlyout->isVisible());
    QCOMPARE(f.shows.count, 1);

    // Every further focus-in opens it again, with the same flyout.
    for (int i = 0; i < 3; ++i) {
        // The offscreen platform leaves the hidden pop-up active: activate the
        // window again, its focus on the other field.
        f.first->setFocus();
        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        QTRY_VERIFY(f.first->hasFocus());
        f.box->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(f.box->spinFlyout->isVisible());
        f.box->spinFlyout->close();
        QTRY_VERIFY(!f.box->spinFlyout->isVisible());
    }
    // One opening by Tab and three in the loop.
    QCOMPARE(f.shows.count, 4);
    QCOMPARE(f.box->findChildren<Flyout *>().size(), 1);
}

void tst_SpinBox::buttonOpensFlyout()
{
    FocusWindow f;
    QVERIFY(f.showAndFocusFirst());
    QTest::mouseClick(f.box->compactSpinButton, Qt::LeftButton);
    QTRY_VERIFY(f.box->spinFlyout->isVisible());
    // A second click while open (the focus-in came with the first) changes nothing.
    f.box->compactSpinButton->click();
    // click() sends no mouse event, so it reaches the button although the pop-up is open. The
    // count stays at 1, so the flyout was not shown a second time.
    QCOMPARE(f.shows.count, 1);
    f.box->spinFlyout->close();
    QTRY_VERIFY(!f.box->spinFlyout->isVisible());
}

void tst_SpinBox::readOnlyCompactStaysClosed()
{
    FocusWindow f;
    f.box->setReadOnly(true);
    QVERIFY(f.showAndFocusFirst());
    f.box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f.box->hasFocus());
    // The button is hidden in a read-only box, but click() is only ignored by a disabled button.
    // This tries the second way to open the flyout after the focus.
    f.box->compactSpinButton->click();
    QTest::qWait(20);
    QCOMPARE(f.shows.count, 0);
}

// The download option cards' fields, range set before the value.
void tst_SpinBox::flyoutSteps_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QList<int>>("values");
    // The range 1 to 1000 starts at 2: down gives 1, down again stays at 1, up gives 2. The other
    // rows also run into a limit or stop just short of it, and none may wrap round.
    QTest::newRow("threads") << 1 << 1000 << 2 << "ddu" << QList<int>{1, 1, 2};
    QTest::newRow("time-out") << 5 << 100000 << 100000 << "uudd" << QList<int>{100000, 100000, 99999, 99998};
    QTest::newRow("speed") << -1 << 1000000000 << 0 << "dduu" << QList<int>{-1, -1, 0, 1};
    QTest::newRow("hours") << 0 << 100000 << 0 << "ud" << QList<int>{1, 0};
    QTest::newRow("minutes") << 0 << 59 << 58 << "uuud" << QList<int>{59, 59, 59, 58};
}

void tst_SpinBox::flyoutSteps()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, start);
    QFETCH(QString, clicks);
    QFETCH(QList<int>, values);

    CompactSpinBox box;
    // setValue() clamps to the current range, which is 0 to 99 by default. Set the other way
    // round, a start of 100000 would become 99.
    box.setRange(min, max);
    box.setValue(start);
    QCOMPARE(box.value(), start);
    QList<int> seen;
    // Any letter but 'u' counts as down. One value is noted per click, so values needs as many
    // entries as clicks has letters.
    for (QChar c : clicks) {
        (c == 'u' ? box.spinFlyoutView->upButton : box.spinFlyoutView->downButton)->click();
        seen << box.value();
    }
    QCOMPARE(seen, values);
}

void tst_SpinBox::contextMenuIsFreedOnClose()
{
    SpinBox box;
    box.setValue(42);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 15), box.mapToGlobal(QPoint(20, 15)));
    QApplication::sendEvent(&box, &event);
    // QPointer turns null when the object is destroyed, so it can tell a menu that was freed from
    // one that is only hidden.
    QPointer<LineEditMenu> menu = editOf(&box)->findChild<LineEditMenu *>();
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    menu->close();
    // Retried, since the menu may be deleted only when control is back in the event loop.
    QTRY_VERIFY(!menu);
}

// The .moc file included below holds the meta-object code of the Q_OBJECT classes defined in this
// .cpp, ThreadCountBox among them; without it they do not link.
QTEST_MAIN(tst_SpinBox)
#include "tst_spin_box.moc"
