/*
 * Pictures the line-edit family in both themes and drives completion with real key events. The
 * screenshot test fills a two-column grid and grabs it twice, with the focus first in a line edit
 * and then in the plain text field. The completion test types, checks the pop-up's place and
 * entries, types on to narrow them, and accepts the one left. Both wait for an active window
 * before setting the focus, since a widget has keyboard focus only while its window is active.
 */
#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/line_edit.h"

#include <QApplication>
#include <QCompleter>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QtTest>

using namespace lumetta;

namespace {

// Sends the text one character at a time as press and release. The target is the window, so the
// application decides which widget receives each key.
void type(QWindow *window, const char *text)
{
    for (const char *c = text; *c; ++c)
        QTest::keyClick(window, *c);
}

} // namespace

// The line-edit family in a real window under X: pictures of every kind in
// both themes, and completion while typing, which must leave the keyboard in
// the field.
class tst_X11LineEdit : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase() { setTheme(Theme::LIGHT); }
    void screenshot_data();
    void screenshot();
    void typingOpensPopupUnderField();
};

void tst_X11LineEdit::screenshot_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void tst_X11LineEdit::screenshot()
{
    QFETCH(bool, dark);
    QVERIFY(setTheme(dark ? Theme::DARK : Theme::LIGHT));

    QWidget window;
    window.setObjectName("window");
    // The captions are plain QLabels, so their white text for the dark theme has to come from this
    // style sheet.
    window.setStyleSheet(dark ? "#window{background:#202020} QLabel{color:white}" : "#window{background:#f3f3f3}");
    auto *grid = new QGridLayout(&window);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(12);
    int row = 0;
    // Puts a caption and its widget on the same grid row. The row is captured by reference and
    // raised only in the second call; raising it in the first would push the widget one row below
    // its caption.
    auto add = [&](const QString &caption, QWidget *w) {
        grid->addWidget(new QLabel(caption, &window), row, 0);
        grid->addWidget(w, row++, 1);
    };

    auto *address = new LineEdit(&window);
    address->setFixedWidth(300);
    address->setClearButtonEnabled(true);
    address->setPlaceholderText(QStringLiteral("Please enter the path of m3u8, mpd or txt"));
    add(QStringLiteral("placeholder"), address);

    auto *focused = new LineEdit(&window);
    focused->setFixedWidth(300);
    focused->setClearButtonEnabled(true);
    // The clear button is expected below, and this field has both things it is tested with: some
    // text and the focus.
    focused->setText(QStringLiteral("https://example.org/live/index.m3u8"));
    add(QStringLiteral("focused, clear button"), focused);

    auto *error = new LineEdit(&window);
    error->setFixedWidth(300);
    error->setError(true);
    error->setText(QStringLiteral("not an address"));
    add(QStringLiteral("error"), error);

    auto *actions = new LineEdit(&window);
    actions->setFixedWidth(300);
    actions->addAction(new Action(SorvelIcon::SEARCH, QStringLiteral("Find"), actions), QLineEdit::LeadingPosition);
    actions->addAction(new Action(SorvelIcon::FOLDER, QStringLiteral("Browse"), actions));
    actions->setText(QStringLiteral("with actions"));
    add(QStringLiteral("actions"), actions);

    auto *disabled = new LineEdit(&window);
    disabled->setFixedWidth(300);
    disabled->setText(QStringLiteral("disabled"));
    disabled->setEnabled(false);
    add(QStringLiteral("disabled"), disabled);

    auto *search = new SearchLineEdit(&window);
    search->setFixedWidth(300);
    search->setPlaceholderText(QStringLiteral("Search"));
    add(QStringLiteral("search"), search);

    auto *password = new PasswordLineEdit(&window);
    password->setFixedWidth(300);
    password->setText(QStringLiteral("secret"));
    add(QStringLiteral("password"), password);

    auto *plain = new PlainTextEdit(&window);
    plain->setFixedSize(300, 56);
    plain->setPlaceholderText(QStringLiteral("User-Agent: iOS\nCookie: mycookie"));
    add(QStringLiteral("plain text"), plain);

    auto *rich = new TextEdit(&window);
    rich->setFixedSize(300, 56);
    rich->setHtml(QStringLiteral("Rich <b>text</b> editor with <i>some</i> lines<br>second line<br>third line"));
    add(QStringLiteral("text edit"), rich);

    window.resize(520, 520);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    focused->setFocus();
    QTRY_VERIFY(focused->hasFocus());
    QTRY_VERIFY(focused->clearButton->isVisible());

    QImage shot = window.grab().toImage();
    QVERIFY(shot.save(dark ? "line_edit_dark.png" : "line_edit_light.png"));

    // Only one widget can have the focus, so the focused look of the text field needs a second
    // picture.
    plain->setFocus();
    QTRY_VERIFY(plain->hasFocus());
    shot = window.grab().toImage();
    QVERIFY(shot.save(dark ? "line_edit_text_focus_dark.png" : "line_edit_text_focus_light.png"));
}

void tst_X11LineEdit::typingOpensPopupUnderField()
{
    QVERIFY(setTheme(Theme::LIGHT));
    QWidget window;
    window.setObjectName("window");
    window.setStyleSheet("#window{background:#f3f3f3}");
    auto *edit = new LineEdit(&window);
    edit->setGeometry(40, 40, 300, 33);
    // QCompleter matches from the start of the word by default: "ap" leaves apple and apricot, and
    // "apr" leaves only apricot.
    QCompleter completer(QStringList{"apple", "apricot", "avocado", "banana"});
    edit->setCompleter(&completer);
    window.setGeometry(100, 100, 380, 260);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // Keys enter through the window system, as a user's do, and take the
    // application's own route (to the pop-up while one is open).
    QWindow *win = window.windowHandle();

    type(win, "ap");
    // Polls because the pop-up may come some time after the keys, and tests the pointer first so
    // that a menu not yet there is not used.
    QTRY_VERIFY(edit->completerMenu() && edit->completerMenu()->isVisible());
    CompleterMenu *menu = edit->completerMenu();
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    // Waits for full opacity, so that the picture taken below does not catch a half-faded pop-up.
    QTRY_COMPARE(menu->windowOpacity(), 1.0);

    const QRect field(edit->mapToGlobal(QPoint(0, 0)), edit->size());
    // Asks for the place anew on each call, so the polling check below sees the list move. It
    // measures the view inside the menu, not the menu's own window.
    auto list = [menu] { return QRect(menu->view->mapToGlobal(QPoint(0, 0)), menu->view->size()); };
    // bottom() + 1 is the first pixel line under the field, and the list starts 2 px above that.
    // With the field's top at 140 and height 33, bottom() is 172 and the list's top must be 171.
    QTRY_COMPARE(list().top(), field.bottom() + 1 - 2);
    // One pixel is allowed because QRect::center() rounds to whole pixels.
    QVERIFY(qAbs(list().center().x() - field.center().x()) <= 1);
    QCOMPARE(menu->view->count(), 2);

    // The keyboard stays with the field: typing on narrows the list.
    QCOMPARE(QApplication::focusWidget(), edit);
    type(win, "r");
    QCOMPARE(edit->text(), QStringLiteral("apr"));
    QTRY_COMPARE(menu->view->count(), 1);

    // Grabs from the screen, because the pop-up is a window of its own and would be absent from a
    // grab of the test window. The area is 40 px larger each way than the window.
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0, 100, 100, 420, 300).toImage();
    QVERIFY(screen.save("line_edit_completion.png"));

    // Down goes to the only entry left and Return accepts it, which must complete the text, close
    // the pop-up and leave the focus in the field.
    QTest::keyClick(win, Qt::Key_Down);
    QTest::keyClick(win, Qt::Key_Return);
    QCOMPARE(edit->text(), QStringLiteral("apricot"));
    QTRY_VERIFY(!menu->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), edit);
}

QTEST_MAIN(tst_X11LineEdit)
#include "tst_x11_line_edit.moc"
