/*
 * Shows the keyboard focus ring on many kinds of control and saves one sheet per theme. A table of
 * looks tells how to make each control; the gallery builds every look twice, side by side, and
 * keeps the pairs. The test puts the focus on the left twin, presses Tab, and expects the right
 * twin to have the focus and its ring. It then grabs that row from the screen and paints it into
 * the sheet, because the ring moves on with the focus.
 */
#include "toolkit/base/icon.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/components/settings/setting_card.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/check_box.h"
#include "toolkit/components/widgets/combo_box.h"
#include "toolkit/components/widgets/drop_down_button.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/components/widgets/switch_button.h"
#include "x11_gallery.h"

#include <QGridLayout>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include <functional>

using namespace lumetta;

namespace {

// One look of a family twice in a row: left as it stands, right to be given
// the keyboard focus.
struct Look
{
    QString name;
    // Called twice per look, so it must return a new widget each time, as a child of the given
    // parent.
    std::function<QWidget *(QWidget *)> make;
    // The control inside that takes the focus (a switch's indicator).
    std::function<QWidget *(QWidget *)> control = [](QWidget *w) { return w; };
};

// Builds the table in the order in which the rows appear. An entry without a third function uses
// the default, where the widget itself takes the focus.
QList<Look> looks()
{
    const auto withItems = [](ComboBox *box) {
        box->addItems({QStringLiteral("1920 \u00d7 1080"), QStringLiteral("1280 \u00d7 720")});
        return box;
    };
    // Works only for looks whose maker returns a SwitchButton, as the static cast checks nothing
    // at run time.
    const auto indicator = [](QWidget *w) -> QWidget * { return static_cast<SwitchButton *>(w)->indicator; };
    return {
        {"PushButton", [](QWidget *p) { return new PushButton(QStringLiteral("Choose"), p); }},
        {"PushButton+icon", [](QWidget *p) { return new PushButton(QStringLiteral("Folder"), p, SorvelIcon::FOLDER); }},
        {"PrimaryPushButton",
         [](QWidget *p) { return new PrimaryPushButton(QStringLiteral("Download"), p, SorvelIcon::PLAY_SOLID); }},
        {"ToggleButton checked",
         [](QWidget *p) {
             auto *b = new ToggleButton(QStringLiteral("Toggle"), p);
             b->setChecked(true);
             return b;
         }},
        {"TransparentPushButton", [](QWidget *p) { return new TransparentPushButton(QStringLiteral("Later"), p); }},
        {"DropDownPushButton", [](QWidget *p) { return new DropDownPushButton(QStringLiteral("More"), p); }},
        {"HyperlinkButton",
         [](QWidget *p) {
             return new HyperlinkButton(QStringLiteral("https://example.org"), QStringLiteral("Open help page"), p);
         }},
        {"PillPushButton", [](QWidget *p) {
             auto *b = new PillPushButton(QStringLiteral("D3O8"), p);
             b->setFixedSize(80, 32);
             return b;
         }},
        {"ToolButton", [](QWidget *p) { return new ToolButton(SorvelIcon::SETTING, p); }},
        {"PrimaryToolButton", [](QWidget *p) { return new PrimaryToolButton(SorvelIcon::SEND, p); }},
        {"TransparentToolButton", [](QWidget *p) {
             auto *b = new TransparentToolButton(SorvelIcon::SHARE, p);
             b->setFixedSize(32, 32);
             return b;
         }},
        {"ComboBox", [withItems](QWidget *p) { return withItems(new ComboBox(p)); }},
        {"SwitchButton off", [](QWidget *p) { return new SwitchButton(QStringLiteral("Off"), p); }, indicator},
        {"SwitchButton on",
         [](QWidget *p) {
             auto *s = new SwitchButton(QStringLiteral("On"), p);
             s->setChecked(true);
             return s;
         },
         indicator},
        {"CheckBox", [](QWidget *p) { return new CheckBox(QStringLiteral("Remove file"), p); }},
        {"CheckBox checked",
         [](QWidget *p) {
             auto *b = new CheckBox(QStringLiteral("Remove file"), p);
             b->setChecked(true);
             return b;
         }},
        // Twins of one group would be one Tab stop: each stands alone.
        {"RadioButton",
         [](QWidget *p) {
             auto *b = new RadioButton(QStringLiteral("Ask every time"), p);
             b->setAutoExclusive(false);
             return b;
         }},
        {"RadioButton checked",
         [](QWidget *p) {
             auto *b = new RadioButton(QStringLiteral("Ask every time"), p);
             b->setAutoExclusive(false);
             b->setChecked(true);
             return b;
         }},
        {"HyperlinkLabel",
         [](QWidget *p) {
             return new HyperlinkLabel(QUrl(QStringLiteral("https://example.org")), QStringLiteral("z3i8ze-project"), p);
         }},
        {"PushSettingCard",
         [](QWidget *p) {
             auto *card = new PushSettingCard(QStringLiteral("Choose"), SorvelIcon::FOLDER, QStringLiteral("FFmpeg"),
                                              QStringLiteral("tools/ffmpeg"), p);
             // A fixed width keeps both twins alike and stops the card from stretching the sheet.
             card->setFixedWidth(360);
             return card;
         },
         [](QWidget *w) -> QWidget * { return static_cast<PushSettingCard *>(w)->button; }},
    };
}

// One grid row per look: the name, the plain twin and the marked twin. The widgets are children of
// the window, which deletes them, so the rows hold bare pointers that are valid only while the
// window lives.
class Gallery : public gallery::ThemedWindow
{
public:
    explicit Gallery(bool dark) : ThemedWindow(dark)
    {
        auto *grid = new QGridLayout(this);
        grid->setContentsMargins(16, 16, 16, 16);
        grid->setHorizontalSpacing(24);
        grid->setVerticalSpacing(10);
        int row = 0;
        for (const Look &look : looks()) {
            auto *label = new QLabel(look.name, this);
            grid->addWidget(label, row, 0);
            // The order matters: Qt's Tab chain follows creation, so making the marked twin right
            // after the plain one makes it the next stop. With another focusable widget made in
            // between, Tab would land there and the focus check would fail.
            QWidget *plain = look.make(this);
            QWidget *marked = look.make(this);
            grid->addWidget(plain, row, 1, Qt::AlignLeft);
            grid->addWidget(marked, row, 2, Qt::AlignLeft);
            rows.append({look.control(plain), look.control(marked), marked});
            ++row;
        }
    }

    // The control that takes the focus may sit inside the widget shown, as the button does in a
    // setting card. Focus and ring are checked on the control, while the grabbed strip is measured
    // from the whole widget.
    struct Row
    {
        QWidget *plain;
        QWidget *control;
        QWidget *shown;
    };
    QList<Row> rows;
};

} // namespace

// The keyboard focus ring of every button family in a real X window, both
// themes: each row shows a control as it stands and, right of it, the same
// control after Tab reached it. One picture per theme, a row grabbed at a time
// (only one control holds the focus at once).
class tst_X11FocusMark : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { setTheme(Theme::LIGHT); }
    void screenshot_data();
    void screenshot();
};

void tst_X11FocusMark::screenshot_data()
{
    gallery::addThemeRows();
}

void tst_X11FocusMark::screenshot()
{
    QFETCH(bool, dark);
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    Gallery window(dark);
    window.move(window.screen()->geometry().topLeft() + QPoint(40, 40));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // No window manager hands out the focus under Xvfb.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // As large as the window, so each strip can be painted at the place it has there; what no
    // strip covers keeps the page colour.
    QImage sheet(window.size(), QImage::Format_ARGB32);
    sheet.fill(shot::pageColor(dark));
    QPainter painter(&sheet);
    // The window's corner on the screen, added to each strip because the grab reads the screen and
    // not the widget.
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    for (const Gallery::Row &row : window.rows) {
        // Tab from the plain twin, so the ring comes as a user brings it.
        row.plain->setFocus(Qt::OtherFocusReason);
        // Sent to the window instead of the control, so the key takes Qt's normal way to the
        // focused widget and moves the focus from there.
        QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
        QVERIFY2(row.control->hasFocus(), qPrintable(QString::fromLatin1(row.control->metaObject()->className())));
        // The mark is asked for again on each try, as it may be null at first; the null test comes
        // before isShown for that reason.
        QTRY_VERIFY(FocusMark::of(row.control) && FocusMark::of(row.control)->isShown());
        // The whole row, labels and both twins.
        const QRect area(QPoint(0, row.shown->geometry().top() - 4), QSize(window.width(), row.shown->height() + 8));
        QImage grabbed;
        // The assignment sits inside the condition, so a null grab is repeated and the last good
        // one stays in the variable.
        QTRY_VERIFY(!(grabbed = window.screen()
                                    ->grabWindow(0, origin.x() + area.x(), origin.y() + area.y(), area.width(),
                                                 area.height())
                                    .toImage())
                         .isNull());
        painter.drawImage(area.topLeft(), grabbed);
    }
    // Painting must be over before the sheet is saved.
    painter.end();
    QVERIFY(sheet.save(QStringLiteral("focus_mark") + (dark ? "_dark.png" : "_light.png")));
}

QTEST_MAIN(tst_X11FocusMark)
#include "tst_x11_focus_mark.moc"
