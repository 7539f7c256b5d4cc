/*
 * Drives LineEdit with key presses, clicks and focus changes, then reads its margins, its child
 * buttons and the pixels it paints. Tests that depend on focus use Window, which places the field
 * above a second one that can take the focus away. Focus, layout and delayed pop-ups arrive
 * through the event loop, hence the QTRY_ checks. Theme and accent belong to the whole process:
 * init() restores the light theme before each test and data row, and the test that changes the
 * accent puts it back itself.
 */
#include "toolkit/base/color.h"
#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/line_edit.h"

#include "text_widget_probe.h"

#include <QApplication>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using namespace lumetta;

namespace {

// A shown, active window with a field and a second widget to move focus to.
struct Window
{
    QWidget window;
    LineEdit *edit;
    QLineEdit *other;

    explicit Window(int y = 100)
    {
        auto *layout = new QVBoxLayout(&window);
        edit = new LineEdit(&window);
        other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.setGeometry(100, y, 300, 100);
    }
    // Tests give edit the focus themselves after this call; underline() relies on the field not
    // having it yet.
    bool show() { return textprobe::showActive(&window, other); }
};

// Renders the widget afresh and counts rows upwards, 0 being the last one: in a field 33 pixels
// high, fromBottom 1 reads row 31.
QRgb bottomCentre(QWidget *w, int fromBottom)
{
    const QImage img = w->grab().toImage();
    return img.pixel(img.width() / 2, img.height() - 1 - fromBottom);
}

// Timers fire in the order they fall due: once one started now for the
// completion delay has fired, every completion scheduled before it has run.
void waitPastCompletionDelay()
{
    QTimer marker;
    marker.setSingleShot(true);
    QSignalSpy fired(&marker, &QTimer::timeout);
    marker.start(kCompletionDelay);
    // The 5000 is an upper limit, as wait() returns once the marker fires. A failed QVERIFY leaves
    // this helper alone, and the calling test runs on with the failure recorded.
    QVERIFY(fired.wait(5000));
}

// Names the items of the field's layout from left to right. The clear button is picked out by
// pointer before the cast, so it never reaches the last branch, where action() must not be null.
QStringList layoutOrder(LineEdit *edit)
{
    QStringList order;
    for (int i = 0; i < edit->hBoxLayout->count(); ++i) {
        QLayoutItem *item = edit->hBoxLayout->itemAt(i);
        if (item->spacerItem())
            order << QStringLiteral("stretch");
        else if (item->widget() == edit->clearButton)
            order << QStringLiteral("clear");
        else if (auto *b = qobject_cast<LineEditButton *>(item->widget()))
            order << b->action()->text();
    }
    return order;
}

} // namespace

class tst_LineEdit : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(setTheme(Theme::LIGHT)); }
    void cleanupTestCase() { setTheme(Theme::LIGHT); }

    void fresh();
    void clearButtonSequence();
    void clearButtonOff();
    void addressField();
    void margins_data();
    void margins();
    void layoutOrder_data();
    void layoutOrder();
    void actionButtonTriggers();
    void underline_data();
    void underline();
    void underlineFollowsAccent();
    void focusedBackground_data();
    void focusedBackground();
    void completion();
    void completionNeverFromSetText();
    void menuBeforeCompleter();
    void replacedMenuIsDeleted();
    void contextMenu();
};

void tst_LineEdit::fresh()
{
    LineEdit edit;
    // moc writes the namespace into className(), so the bare name means a class outside any
    // namespace. Type selectors in style sheets match against this name.
    QCOMPARE(QByteArray(edit.metaObject()->className()), QByteArray("LineEdit"));
    QCOMPARE(edit.height(), 33);
    QCOMPARE(edit.minimumHeight(), 33);
    QCOMPARE(edit.maximumHeight(), 33);
    QCOMPARE(edit.textMargins(), QMargins());
    // isHidden() reads the button's own flag and works in a field that was never shown, where
    // isVisible() would be false regardless.
    QVERIFY(edit.clearButton->isHidden());
    QCOMPARE(edit.clearButton->size(), QSize(29, 25));
    QVERIFY(!edit.completer());
    QVERIFY(!edit.completerMenu());
    QVERIFY(!edit.isError());
    QVERIFY(!edit.isClearButtonEnabled());
    QCOMPARE(edit.property("transparent").toBool(), true);
    QCOMPARE(edit.font().pixelSize(), 14);
    QVERIFY(!edit.testAttribute(Qt::WA_MacShowFocusRect));
    // QLineEdit's own clear button stays unused.
    QVERIFY(!edit.QLineEdit::isClearButtonEnabled());
    // setProperty() returns true just for a property declared with Q_PROPERTY. The name also
    // exists in QLineEdit, so the qualified call below shows that the redeclared property, not the
    // base one, was written.
    QVERIFY(edit.setProperty("clearButtonEnabled", true));
    QVERIFY(edit.isClearButtonEnabled());
    QVERIFY(!edit.QLineEdit::isClearButtonEnabled());
    QCOMPARE(edit.textMargins().right(), 28);
}

// The button shows while three things hold together: it is enabled, the field has text and the
// field has focus. Text and focus are taken away in turn here; clearButtonOff() covers the first
// condition.
void tst_LineEdit::clearButtonSequence()
{
    Window w;
    LineEdit *edit = w.edit;
    QVERIFY(w.show());
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());

    // Enabling changes the margins only.
    edit->setClearButtonEnabled(true);
    QCOMPARE(edit->textMargins().right(), 28);
    QVERIFY(edit->clearButton->isHidden());

    QTest::keyClick(edit, Qt::Key_A);
    QVERIFY(edit->clearButton->isVisible());
    QTest::keyClick(edit, Qt::Key_Backspace);
    QVERIFY(edit->clearButton->isHidden());

    w.other->setFocus();
    QTRY_VERIFY(!edit->hasFocus());
    edit->setText(QStringLiteral("text"));
    QVERIFY(edit->clearButton->isHidden());
    edit->setFocus();
    QTRY_VERIFY(edit->clearButton->isVisible());
    w.other->setFocus();
    QTRY_VERIFY(edit->clearButton->isHidden());

    // A click on the button clears the field, which hides the button.
    edit->setFocus();
    QTRY_VERIFY(edit->clearButton->isVisible());
    QTest::mouseClick(edit->clearButton, Qt::LeftButton);
    QCOMPARE(edit->text(), QString());
    QVERIFY(edit->clearButton->isHidden());
}

void tst_LineEdit::clearButtonOff()
{
    Window w;
    QVERIFY(w.show());
    w.edit->setFocus();
    QTRY_VERIFY(w.edit->hasFocus());
    QTest::keyClicks(w.edit, QStringLiteral("abc"));
    w.edit->setText(QStringLiteral("more"));
    QVERIFY(w.edit->clearButton->isHidden());
}

void tst_LineEdit::addressField()
{
    // The home page's address field.
    Window w;
    LineEdit *edit = w.edit;
    edit->setFixedWidth(300);
    edit->setClearButtonEnabled(true);
    edit->setPlaceholderText(QStringLiteral("Please enter the path of m3u8, mpd or txt"));
    QVERIFY(w.show());
    QVERIFY(edit->clearButton->isHidden());
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QVERIFY(edit->clearButton->isHidden());
    QTest::keyClicks(edit, QStringLiteral("https://example.org/a.m3u8"));
    QVERIFY(edit->clearButton->isVisible());
    // It sits at the right end, inside the field.
    QTRY_VERIFY(edit->clearButton->geometry().right() <= 300 - 4 + 1);
    QVERIFY(edit->clearButton->geometry().left() > 200);
    w.other->setFocus();
    QTRY_VERIFY(edit->clearButton->isHidden());
}

void tst_LineEdit::margins_data()
{
    QTest::addColumn<int>("leading");
    QTest::addColumn<int>("trailing");
    QTest::addColumn<bool>("clear");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");

    // Left is 30 for each leading action; right is 30 for each trailing action plus 28 for an
    // enabled clear button. Two trailing and clear give 2 x 30 + 28 = 88, one trailing and clear
    // 30 + 28 = 58.
    QTest::newRow("nothing") << 0 << 0 << false << 0 << 0;
    QTest::newRow("clear only") << 0 << 0 << true << 0 << 28;
    QTest::newRow("two trailing and clear") << 0 << 2 << true << 0 << 88;
    QTest::newRow("one leading") << 1 << 0 << false << 30 << 0;
    QTest::newRow("all") << 2 << 1 << true << 60 << 58;
}

void tst_LineEdit::margins()
{
    QFETCH(int, leading);
    QFETCH(int, trailing);
    QFETCH(bool, clear);
    QFETCH(int, left);
    QFETCH(int, right);

    LineEdit edit;
    // The vertical margins are set first and must survive, as the field may recompute left and
    // right alone.
    edit.setTextMargins(0, 3, 0, 2);
    edit.setClearButtonEnabled(clear);
    for (int i = 0; i < leading; ++i)
        edit.addAction(new QAction(QStringLiteral("l%1").arg(i), &edit), QLineEdit::LeadingPosition);
    for (int i = 0; i < trailing; ++i)
        edit.addAction(new QAction(QStringLiteral("t%1").arg(i), &edit));
    QCOMPARE(edit.textMargins(), QMargins(left, 3, right, 2));
    // The button's own visibility does not count.
    edit.clearButton->show();
    edit.setClearButtonEnabled(clear);
    QCOMPARE(edit.textMargins(), QMargins(left, 3, right, 2));
}

void tst_LineEdit::layoutOrder_data()
{
    QTest::addColumn<QStringList>("leading");
    QTest::addColumn<QStringList>("trailing");
    QTest::addColumn<bool>("together");
    QTest::addColumn<QStringList>("order");

    // The order is leading buttons, one stretch, the clear button, then trailing buttons. The
    // stretch and the clear button are there even when no trailing action was added.
    QTest::newRow("one leading, two trailing") << QStringList{"l"} << QStringList{"t1", "t2"} << false
                                               << QStringList{"l", "stretch", "clear", "t1", "t2"};
    QTest::newRow("three leading, one stretch") << QStringList{"a", "b", "c"} << QStringList() << false
                                                << QStringList{"a", "b", "c", "stretch", "clear"};
    QTest::newRow("addActions is addAction in order") << QStringList{"a", "b"} << QStringList{"x", "y"} << true
                                                      << QStringList{"a", "b", "stretch", "clear", "x", "y"};
}

void tst_LineEdit::layoutOrder()
{
    QFETCH(QStringList, leading);
    QFETCH(QStringList, trailing);
    QFETCH(bool, together);
    QFETCH(QStringList, order);

    LineEdit edit;
    auto make = [&edit](const QStringList &names) {
        QList<QAction *> actions;
        for (const QString &n : names)
            actions << new QAction(n, &edit);
        return actions;
    };
    const QList<QAction *> lead = make(leading);
    const QList<QAction *> trail = make(trailing);
    // Singly added actions go in trailing first, which shows that the side, not the order of the
    // calls, decides the place. Within a side the order of the calls is kept.
    if (together) {
        edit.addActions(lead, QLineEdit::LeadingPosition);
        edit.addActions(trail);
    } else {
        for (QAction *a : trail)
            edit.addAction(a);
        for (QAction *a : lead)
            edit.addAction(a, QLineEdit::LeadingPosition);
    }
    // Inside the class the plain name means the test slot, so the helper needs the leading colons.
    QCOMPARE(::layoutOrder(&edit), order);
    QCOMPARE(edit.leftButtons.size(), leading.size());
    QCOMPARE(edit.rightButtons.size(), trailing.size());
    for (LineEditButton *b : edit.leftButtons + edit.rightButtons)
        QCOMPARE(b->size().width(), 29);
}

void tst_LineEdit::actionButtonTriggers()
{
    LineEdit edit;
    QAction action(QStringLiteral("Go"));
    edit.addAction(&action);
    QVERIFY(edit.actions().contains(&action));
    QSignalSpy triggered(&action, &QAction::triggered);
    QTest::mouseClick(edit.rightButtons.first(), Qt::LeftButton);
    QCOMPARE(triggered.count(), 1);
}

void tst_LineEdit::underline_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("colour"); // empty: the accent

    QTest::newRow("light accent") << false << false << QString();
    QTest::newRow("dark accent") << true << false << QString();
    QTest::newRow("light error") << false << true << "#c42b1c";
    QTest::newRow("dark error") << true << true << "#ff99a4";
}

void tst_LineEdit::underline()
{
    QFETCH(bool, dark);
    QFETCH(bool, error);
    QFETCH(QString, colour);

    QVERIFY(setTheme(dark ? Theme::DARK : Theme::LIGHT));
    Window w;
    LineEdit *edit = w.edit;
    edit->setError(error);
    QVERIFY(w.show());
    const QRgb expected = (colour.isEmpty() ? themeColor() : QColor(colour)).rgb();
    QCOMPARE(edit->focusedBorderColor().rgb(), expected);

    // Without focus: no underline, whatever the error state.
    QVERIFY(bottomCentre(edit, 0) != expected);
    QVERIFY(bottomCentre(edit, 1) != expected);

    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QCOMPARE(bottomCentre(edit, 0), expected);
    QCOMPARE(bottomCentre(edit, 1), expected);
    // Rows 0 and 1 carry the colour and row 2 does not, so the underline is exactly two pixels
    // high.
    QVERIFY(bottomCentre(edit, 2) != expected);
    // It spans the width, its ends rounded.
    const QImage img = edit->grab().toImage();
    // Column 6 and the mirrored width - 7 lie past the rounded ends; column 0 is inside the curve
    // and so is not fully covered.
    QCOMPARE(img.pixel(6, img.height() - 1), expected);
    QCOMPARE(img.pixel(img.width() - 7, img.height() - 1), expected);
    QVERIFY(img.pixel(0, img.height() - 1) != expected);

    // Error off: the accent again.
    edit->setError(false);
    QCOMPARE(bottomCentre(edit, 0), themeColor().rgb());
}

void tst_LineEdit::underlineFollowsAccent()
{
    Window w;
    QVERIFY(w.show());
    w.edit->setFocus();
    QTRY_VERIFY(w.edit->hasFocus());
    const QColor before = themeColor();
    QVERIFY(setThemeColor(QColor(200, 40, 40)));
    QCOMPARE(bottomCentre(w.edit, 0), themeColor().rgb());
    QVERIFY(themeColor() != before);
    // init() resets the theme but not the accent, so it is put back here for the tests that
    // follow.
    QVERIFY(setThemeColor(before));
}

void tst_LineEdit::focusedBackground_data()
{
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QColor>("expected");
    // Over the window's palette colour.
    const QColor window = QApplication::palette().color(QPalette::Window);
    // Mixes a colour over the window at opacity a, channel by channel. With a window value of 240,
    // 30 at 0.7 gives 30 x 0.7 + 240 x 0.3 = 93.
    auto over = [&window](int r, int g, int b, double a) {
        return QColor(qRound(r * a + window.red() * (1 - a)), qRound(g * a + window.green() * (1 - a)),
                      qRound(b * a + window.blue() * (1 - a)));
    };
    QTest::newRow("transparent (default)") << true << over(30, 30, 30, 0.7);
    QTest::newRow("opaque") << false << QColor(31, 31, 31);
}

void tst_LineEdit::focusedBackground()
{
    QFETCH(bool, transparent);
    QFETCH(QColor, expected);

    QVERIFY(setTheme(Theme::DARK));
    Window w;
    w.edit->setProperty("transparent", transparent);
    // Changing a property does not make Qt match style sheet selectors again; setting the style
    // polishes the widget anew, so this has to come after setProperty().
    w.edit->setStyle(QApplication::style());
    QVERIFY(w.show());
    w.edit->setFocus();
    QTRY_VERIFY(w.edit->hasFocus());
    // The whole window is grabbed because a translucent field needs the window's colour behind it.
    // The point is 40 pixels from the right edge and halfway down, clear of the cursor at the left
    // of the empty field.
    const QColor got = w.window.grab().toImage().pixelColor(w.edit->geometry().topLeft() + QPoint(w.edit->width() - 40, 16));
    QVERIFY2(qAbs(got.red() - expected.red()) <= 2 && qAbs(got.green() - expected.green()) <= 2, qPrintable(got.name()));
}

void tst_LineEdit::completion()
{
    Window w;
    LineEdit *edit = w.edit;
    QCompleter completer(QStringList{"apple", "apricot", "banana"});
    edit->setCompleter(&completer);
    QVERIFY(w.show());
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QSignalSpy activated(&completer, qOverload<const QString &>(&QCompleter::activated));

    QTest::keyClicks(edit, QStringLiteral("ap"));
    // The pop-up waits for the completion delay, so nothing shows right after typing; the menu
    // object may not even exist yet.
    QVERIFY(!edit->completerMenu() || !edit->completerMenu()->isVisible());
    QTRY_VERIFY(edit->completerMenu() && edit->completerMenu()->isVisible());
    CompleterMenu *menu = edit->completerMenu();
    QCOMPARE(menu->items, (QStringList{"apple", "apricot"}));
    QCOMPARE(menu->view->count(), 2);
    QCOMPARE(menu->view->item(0)->sizeHint().height(), 33);
    QCOMPARE(menu->lineEdit.data(), edit);
    QTRY_COMPARE(QApplication::focusWidget(), edit);

    // While the pop-up holds the keyboard, typing still reaches the field.
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_R);
    QCOMPARE(edit->text(), QStringLiteral("apr"));
    QTRY_COMPARE(menu->items, QStringList{"apricot"});
    QCOMPARE(menu->view->count(), 1);

    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Down);
    // Down lands on the first row; Return then puts that entry into the field and reports it once
    // through the completer.
    QCOMPARE(menu->view->currentRow(), 0);
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Return);
    QCOMPARE(edit->text(), QStringLiteral("apricot"));
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.first().first().toString(), QStringLiteral("apricot"));
    QTRY_VERIFY(!menu->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), edit);

    // Deleting everything closes an open pop-up; the menu is kept for later.
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("b"));
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Backspace);
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(edit->completerMenu(), menu);

    // Nothing matches: no pop-up.
    QTest::keyClicks(edit, QStringLiteral("zz"));
    waitPastCompletionDelay();
    QVERIFY(!menu->isVisible());

    // No completer: typing schedules nothing.
    edit->setCompleter(nullptr);
    // Removes the zz typed before, so that ap would find two entries if a completer were still
    // set.
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("ap"));
    waitPastCompletionDelay();
    QVERIFY(!menu->isVisible());
}

// Both texts match entries, yet the menu is never even created: completion follows typing, not
// text set by the program.
void tst_LineEdit::completionNeverFromSetText()
{
    Window w;
    QCompleter completer(QStringList{"apple", "apricot"});
    w.edit->setCompleter(&completer);
    QVERIFY(w.show());
    w.edit->setFocus();
    QTRY_VERIFY(w.edit->hasFocus());
    w.edit->setText(QStringLiteral("ap"));
    w.edit->setText(QStringLiteral("apr"));
    waitPastCompletionDelay();
    QVERIFY(!w.edit->completerMenu());
}

void tst_LineEdit::menuBeforeCompleter()
{
    LineEdit edit;
    auto *menu = new CompleterMenu(&edit);
    edit.setCompleterMenu(menu);
    QCOMPARE(edit.completerMenu(), menu);

    QCompleter first(QStringList{"x"});
    edit.setCompleter(&first);
    QSignalSpy firstSpy(&first, qOverload<const QString &>(&QCompleter::activated));
    // Emitting the menu's signal stands in for a choice, so no pop-up has to be shown.
    emit menu->activated(QStringLiteral("x"));
    QCOMPARE(firstSpy.count(), 1);

    // Choices reach the completer in use, not an earlier one.
    QCompleter second(QStringList{"y"});
    edit.setCompleter(&second);
    QSignalSpy secondSpy(&second, qOverload<const QString &>(&QCompleter::activated));
    emit menu->activated(QStringLiteral("y"));
    QCOMPARE(firstSpy.count(), 1);
    QCOMPARE(secondSpy.count(), 1);
}

void tst_LineEdit::replacedMenuIsDeleted()
{
    QPointer<CompleterMenu> first;
    QPointer<CompleterMenu> second;
    {
        LineEdit edit;
        first = new CompleterMenu(&edit);
        edit.setCompleterMenu(first);
        second = new CompleterMenu(&edit);
        edit.setCompleterMenu(second);
        // The field is still alive here, so the first menu went because it was replaced, not along
        // with the field. Retrying runs the event loop, which a deferred deletion needs.
        QTRY_VERIFY(first.isNull());
        QVERIFY(second);
    }
    QTRY_VERIFY(second.isNull());
}

void tst_LineEdit::contextMenu()
{
    Window w;
    w.edit->setText(QStringLiteral("some text"));
    QVERIFY(w.show());
    textprobe::rightClick(w.edit);
    const auto menus = w.edit->findChildren<LineEditMenu *>();
    QCOMPARE(menus.size(), 1);
    QPointer<LineEditMenu> menu = menus.first();
    QVERIFY(menu->isVisible());
    // QLineEdit's standard menu would be a plain QMenu child, and the cast would fail on it.
    for (QMenu *m : w.edit->findChildren<QMenu *>())
        QVERIFY(qobject_cast<LineEditMenu *>(m));
    menu->close();
    // Closing must also delete the menu, or one more would pile up in the field at each right
    // click.
    QTRY_VERIFY(menu.isNull());
}

QTEST_MAIN(tst_LineEdit)
#include "tst_line_edit.moc"
