/*
 * Checks the search and password variants of the line edit: the text margin kept free for their
 * buttons, what a click announces, and when a password can be read. The search field reports its
 * trimmed text or a clear notice through signals and leaves the typed text alone. The password
 * field shows its text while the view button is held, by way of an event filter on that button,
 * and masks it on release. Its visibility is simply the echo mode, so the setter, the property and
 * the button all act on the same state.
 */
#include "toolkit/components/widgets/line_edit.h"

#include "text_widget_probe.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QSignalSpy>
#include <QtTest>

class tst_SearchPasswordEdit : public QObject
{
    Q_OBJECT

private slots:
    void margins_data();
    void margins();
    void searchButtonLayout();
    void search_data();
    void search();
    void returnDoesNotSearch();
    void clearButtonClears();
    void viewButtonHold_data();
    void viewButtonHold();
    void disabledViewButton();
    void passwordVisibility_data();
    void passwordVisibility();
    void noContextMenuNoInputMethod();
    void viewButtonLook();
};

void tst_SearchPasswordEdit::margins_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("right");

    // A new search field has 59 from its constructor. The first call that sets the clear button
    // replaces this with the common sum: 28 for the clear button plus 30 for the second button, so
    // 58, even though the clear button was on before.
    QTest::newRow("search, new") << "search" << "" << 59;
    QTest::newRow("search, clear on") << "search" << "on" << 58;
    QTest::newRow("search, clear off") << "search" << "off" << 30;
    QTest::newRow("password, new") << "password" << "" << 30;
    QTest::newRow("password, clear on") << "password" << "on" << 58;
    QTest::newRow("password, clear off") << "password" << "off" << 30;
    // Hiding the view button does not recompute the margin, so the 30 stay reserved. The next
    // clear button call drops them, as the two rows below show with 28 and 0.
    QTest::newRow("password, hidden, unchanged until the next call") << "password" << "hide" << 30;
    QTest::newRow("password, hidden, clear on") << "password" << "hide on" << 28;
    QTest::newRow("password, hidden, clear off") << "password" << "hide off" << 0;
    QTest::newRow("password, through the base type") << "password" << "base-on" << 58;
}

void tst_SearchPasswordEdit::margins()
{
    QFETCH(QString, cls);
    QFETCH(QString, steps);
    QFETCH(int, right);

    std::unique_ptr<LineEdit> edit(cls == "search" ? static_cast<LineEdit *>(new SearchLineEdit)
                                                   : new PasswordLineEdit);
    // An empty steps string gives no step at all, so the rows called new see the margins exactly
    // as the constructor left them.
    for (const QString &step : steps.split(' ', Qt::SkipEmptyParts)) {
        if (step == "on")
            edit->setClearButtonEnabled(true);
        else if (step == "off")
            edit->setClearButtonEnabled(false);
        else if (step == "hide")
            static_cast<PasswordLineEdit *>(edit.get())->setViewPasswordButtonVisible(false);
        else if (step == "base-on")
            static_cast<LineEdit *>(edit.get())->setClearButtonEnabled(true);
    }
    QCOMPARE(edit->textMargins(), QMargins(0, 0, right, 0));
    // Covers all rows whose last step switches the clear button on, including "hide on" and
    // "base-on".
    if (steps.endsWith("on"))
        QVERIFY(edit->isClearButtonEnabled());
}

void tst_SearchPasswordEdit::searchButtonLayout()
{
    SearchLineEdit edit;
    QVERIFY(edit.isClearButtonEnabled());
    QCOMPARE(edit.searchButton->size(), QSize(31, 23));
    QCOMPARE(edit.searchButton->iconSize(), QSize(10, 10));
    // The order in the layout puts the clear button before the search button.
    QCOMPARE(edit.hBoxLayout->indexOf(edit.clearButton), 0);
    QCOMPARE(edit.hBoxLayout->indexOf(edit.searchButton), 1);
}

void tst_SearchPasswordEdit::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("searched"); // empty: a clear notice

    QTest::newRow("word") << "cats" << "cats";
    // Blanks and tabs around the words are dropped from the signal only; the field keeps them, as
    // the last check of the test shows.
    QTest::newRow("blanks around") << "  two words \t" << "two words";
    QTest::newRow("empty") << "" << "";
    // Nothing is left after trimming, so the click sends the clear notice instead of a search for
    // an empty text. The blanks stay in the field all the same.
    QTest::newRow("only blanks") << "   " << "";
}

void tst_SearchPasswordEdit::search()
{
    QFETCH(QString, text);
    QFETCH(QString, searched);

    SearchLineEdit edit;
    edit.setText(text);
    QSignalSpy searches(&edit, &SearchLineEdit::searchSignal);
    QSignalSpy clears(&edit, &SearchLineEdit::clearSignal);
    QTest::mouseClick(edit.searchButton, Qt::LeftButton);
    if (searched.isEmpty()) {
        QCOMPARE(searches.count(), 0);
        QCOMPARE(clears.count(), 1);
    } else {
        QCOMPARE(searches.count(), 1);
        QCOMPARE(searches.first().first().toString(), searched);
        QCOMPARE(clears.count(), 0);
    }
    QCOMPARE(edit.text(), text);
}

void tst_SearchPasswordEdit::returnDoesNotSearch()
{
    SearchLineEdit edit;
    edit.setText(QStringLiteral("cats"));
    QSignalSpy searches(&edit, &SearchLineEdit::searchSignal);
    QSignalSpy clears(&edit, &SearchLineEdit::clearSignal);
    QTest::keyClick(&edit, Qt::Key_Return);
    // Counts cannot be negative, so a sum of 0 rules out both signals.
    QCOMPARE(searches.count() + clears.count(), 0);
}

void tst_SearchPasswordEdit::clearButtonClears()
{
    SearchLineEdit edit;
    edit.setText(QStringLiteral("cats"));
    QStringList seen;
    // Records the text at the moment of the signal. A signal sent before the clearing would record
    // "cats", and a second one would add another entry.
    connect(&edit, &SearchLineEdit::clearSignal, this, [&] { seen << edit.text(); });
    QTest::mouseClick(edit.clearButton, Qt::LeftButton);
    // Emptied first, announced after, once.
    QCOMPARE(seen, QStringList{QString()});
}

void tst_SearchPasswordEdit::viewButtonHold_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

// Any of the three mouse buttons reveals the text for as long as it is held. Press and release
// must both be handled for the same set of buttons, or a button could reveal the text and never
// mask it again.
void tst_SearchPasswordEdit::viewButtonHold()
{
    QFETCH(Qt::MouseButton, button);
    PasswordLineEdit edit;
    edit.setText(QStringLiteral("secret"));
    QCOMPARE(edit.echoMode(), QLineEdit::Password);
    QTest::mousePress(edit.viewButton, button, {}, QPoint(5, 5));
    QVERIFY(edit.isPasswordVisible());
    QVERIFY(edit.viewButton->isPressed);
    QTest::mouseRelease(edit.viewButton, button, {}, QPoint(5, 5));
    QVERIFY(!edit.isPasswordVisible());

    // A release masks again even after showing it by hand.
    edit.setPasswordVisible(true);
    QTest::mousePress(edit.viewButton, button, {}, QPoint(5, 5));
    QTest::mouseRelease(edit.viewButton, button, {}, QPoint(5, 5));
    QVERIFY(!edit.isPasswordVisible());
}

void tst_SearchPasswordEdit::disabledViewButton()
{
    PasswordLineEdit edit;
    edit.setEnabled(false);
    // The button is disabled with its field: events reach the filter directly.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, {});
    // Returning false leaves the event to the button, and the filter must not reveal anything on
    // the way: a disabled field keeps its text masked.
    QVERIFY(!edit.eventFilter(edit.viewButton, &press));
    QVERIFY(!edit.isPasswordVisible());
}

void tst_SearchPasswordEdit::passwordVisibility_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("visible");
    QTest::newRow("normal") << int(QLineEdit::Normal) << true;
    QTest::newRow("password") << int(QLineEdit::Password) << false;
    // Only the normal mode counts as visible. The other modes hide the text in different ways but
    // all report false.
    QTest::newRow("no echo") << int(QLineEdit::NoEcho) << false;
    QTest::newRow("password echo on edit") << int(QLineEdit::PasswordEchoOnEdit) << false;
}

void tst_SearchPasswordEdit::passwordVisibility()
{
    QFETCH(int, mode);
    QFETCH(bool, visible);
    PasswordLineEdit edit;
    edit.setEchoMode(QLineEdit::EchoMode(mode));
    QCOMPARE(edit.isPasswordVisible(), visible);
    QCOMPARE(edit.property("passwordVisible").toBool(), visible);
    // setProperty returns true only for a declared property, so this also catches a misspelt or
    // removed one, for which Qt would quietly make a dynamic property.
    QVERIFY(edit.setProperty("passwordVisible", true));
    // Showing always leads to the normal mode, whichever mode the row started with.
    QCOMPARE(edit.echoMode(), QLineEdit::Normal);
}

void tst_SearchPasswordEdit::noContextMenuNoInputMethod()
{
    QWidget window;
    auto *edit = new PasswordLineEdit(&window);
    edit->setText(QStringLiteral("secret"));
    window.show();
    // The right click needs a window that is really on screen; without one a missing menu would
    // prove nothing.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    textprobe::rightClick(edit);
    QVERIFY(edit->findChildren<QMenu *>().isEmpty());
    // A menu need not be a child of the field, so the open popup is checked as well.
    QVERIFY(QApplication::activePopupWidget() == nullptr);

    QCOMPARE(edit->inputMethodQuery(Qt::ImEnabled), QVariant(false));
    edit->setPasswordVisible(true);
    // Input methods stay off even while the text is shown: the answer must not depend on the echo
    // mode.
    QCOMPARE(edit->inputMethodQuery(Qt::ImEnabled), QVariant(false));
    // Only the enabled query is overruled; the others still get a real answer.
    QVERIFY(edit->inputMethodQuery(Qt::ImCursorRectangle).isValid());
}

void tst_SearchPasswordEdit::viewButtonLook()
{
    PasswordLineEdit edit;
    QCOMPARE(edit.viewButton->size(), QSize(29, 25));
    QCOMPARE(edit.viewButton->iconSize(), QSize(13, 13));
    // The view button takes the place that the search button has in the search field.
    QCOMPARE(edit.hBoxLayout->indexOf(edit.viewButton), 1);
}

QTEST_MAIN(tst_SearchPasswordEdit)
#include "tst_search_password_edit.moc"
