#include "toolkit/base/color.h"
#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/scroll_bar.h"

#include "text_widget_probe.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

using namespace lumetta;

namespace {

struct Editor
{
    QAbstractScrollArea *area;
    EditLayer *layer;
    SmoothScrollDelegate *delegate;
};

Editor makeEditor(const QString &cls, QWidget *parent)
{
    if (cls == "TextEdit") {
        auto *e = new TextEdit(parent);
        return {e, e->layer, e->scrollDelegate};
    }
    if (cls == "PlainTextEdit") {
        auto *e = new PlainTextEdit(parent);
        return {e, e->layer, e->scrollDelegate};
    }
    auto *e = new TextBrowser(parent);
    return {e, e->layer, e->scrollDelegate};
}

void setText(QAbstractScrollArea *area, const QString &text)
{
    if (auto *t = qobject_cast<QTextEdit *>(area))
        t->setPlainText(text);
    else
        static_cast<QPlainTextEdit *>(area)->setPlainText(text);
}

void setError(QAbstractScrollArea *area, bool isError)
{
    if (auto *e = qobject_cast<TextEdit *>(area))
        e->setError(isError);
    else if (auto *p = qobject_cast<PlainTextEdit *>(area))
        p->setError(isError);
    else
        static_cast<TextBrowser *>(area)->setError(isError);
}

// A window with the editor over a second field that can take the focus away.
struct Window
{
    QWidget window;
    Editor editor;
    QLineEdit *other;

    explicit Window(const QString &cls)
    {
        auto *layout = new QVBoxLayout(&window);
        editor = makeEditor(cls, &window);
        other = new QLineEdit(&window);
        layout->addWidget(editor.area);
        layout->addWidget(other);
        editor.area->setFixedSize(300, 56);
        window.resize(340, 140);
    }
    bool show() { return textprobe::showActive(&window, other); }
    QRgb bottom(int fromBottom, int x = -1)
    {
        const QImage img = window.grab().toImage();
        const QRect r = editor.area->geometry();
        return img.pixel(x < 0 ? r.center().x() : r.left() + x, r.bottom() - fromBottom);
    }
};

void addClasses()
{
    QTest::addColumn<QString>("cls");
    QTest::newRow("TextEdit") << "TextEdit";
    QTest::newRow("PlainTextEdit") << "PlainTextEdit";
    QTest::newRow("TextBrowser") << "TextBrowser";
}

} // namespace

class tst_TextEdit : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(setTheme(Theme::LIGHT)); }
    void cleanupTestCase() { setTheme(Theme::LIGHT); }

    void setUp_data() { addClasses(); }
    void setUp();
    void layerFollowsSize_data() { addClasses(); }
    void layerFollowsSize();
    void underlineWhileFocused_data();
    void underlineWhileFocused();
    void errorUnderline_data();
    void errorUnderline();
    void clicksPassThrough_data() { addClasses(); }
    void clicksPassThrough();
    void contextMenu_data();
    void contextMenu();
    void optionsField();
};

void tst_TextEdit::setUp()
{
    QFETCH(QString, cls);
    QWidget parent;
    const Editor e = makeEditor(cls, &parent);
    QCOMPARE(QByteArray(e.area->metaObject()->className()), cls.toLatin1());
    QCOMPARE(e.area->font().pixelSize(), 14);
    QCOMPARE(e.area->font().weight(), QFont::Normal);
    QVERIFY(e.area->styleSheet().contains(QStringLiteral("PlainTextEdit:focus")));
    QCOMPARE(e.layer->parentWidget(), e.area);
    QVERIFY(e.layer->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(e.delegate->parent(), e.area);
    QCOMPARE(e.area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The overlay bars stack above the layer, the layer above the viewport.
    const QObjectList kids = e.area->children();
    QVERIFY(kids.indexOf(e.area->viewport()) < kids.indexOf(e.layer));
    QVERIFY(kids.indexOf(e.layer) < kids.indexOf(e.delegate->hScrollBar));
    QVERIFY(kids.indexOf(e.layer) < kids.indexOf(e.delegate->vScrollBar));
    QCOMPARE(qobject_cast<QTextEdit *>(e.area) && static_cast<QTextEdit *>(e.area)->isReadOnly(), cls == "TextBrowser");
}

void tst_TextEdit::layerFollowsSize()
{
    QFETCH(QString, cls);
    Window w(cls);
    QVERIFY(w.show());
    QCOMPARE(w.editor.layer->geometry(), QRect(QPoint(0, 0), w.editor.area->size()));
    w.editor.area->setFixedSize(220, 90);
    QTRY_COMPARE(w.editor.layer->geometry(), QRect(0, 0, 220, 90));
}

void tst_TextEdit::underlineWhileFocused_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<bool>("dark");
    QTest::newRow("TextEdit, light") << "TextEdit" << false;
    QTest::newRow("PlainTextEdit, light") << "PlainTextEdit" << false;
    QTest::newRow("PlainTextEdit, dark") << "PlainTextEdit" << true;
    QTest::newRow("TextBrowser, dark") << "TextBrowser" << true;
}

void tst_TextEdit::underlineWhileFocused()
{
    QFETCH(QString, cls);
    QFETCH(bool, dark);
    QVERIFY(setTheme(dark ? Theme::DARK : Theme::LIGHT));

    Window w(cls);
    QVERIFY(w.show());
    const QRgb accent = themeColor().rgb();
    QVERIFY(w.bottom(1) != accent);

    w.editor.area->setFocus();
    QTRY_VERIFY(w.editor.area->hasFocus());
    QTRY_COMPARE(w.bottom(0), accent);
    QCOMPARE(w.bottom(1), accent);
    // 2.5 px: the third row is covered by half, the fourth not at all.
    QVERIFY(w.bottom(2) != accent);
    QVERIFY(qAbs(qRed(w.bottom(2)) - qRed(accent)) < qAbs(qRed(w.bottom(3)) - qRed(accent))
            || qAbs(qGreen(w.bottom(2)) - qGreen(accent)) < qAbs(qGreen(w.bottom(3)) - qGreen(accent)));
    // Rounded ends: the very corner stays clear, 5 px in the underline is there.
    QVERIFY(w.bottom(0, 0) != accent);
    QCOMPARE(w.bottom(0, 6), accent);

    // An accent change shows at the next paint.
    const QColor before = themeColor();
    QVERIFY(setThemeColor(QColor(40, 160, 40)));
    w.editor.area->update();
    QTRY_COMPARE(w.bottom(0), themeColor().rgb());
    QVERIFY(setThemeColor(before));

    w.other->setFocus();
    QTRY_VERIFY(w.bottom(0) != themeColor().rgb());
}

void tst_TextEdit::errorUnderline_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<bool>("dark");
    QTest::newRow("TextEdit, light") << "TextEdit" << false;
    QTest::newRow("PlainTextEdit, light") << "PlainTextEdit" << false;
    QTest::newRow("PlainTextEdit, dark") << "PlainTextEdit" << true;
    QTest::newRow("TextBrowser, dark") << "TextBrowser" << true;
}

void tst_TextEdit::errorUnderline()
{
    QFETCH(QString, cls);
    QFETCH(bool, dark);
    QVERIFY(setTheme(dark ? Theme::DARK : Theme::LIGHT));
    const QRgb red = (dark ? kErrorBorderDark : kErrorBorderLight).rgb();

    Window w(cls);
    QVERIFY(w.show());
    // Unfocused, an error shows no underline.
    setError(w.editor.area, true);
    QVERIFY(w.editor.layer->isError());
    QVERIFY(w.bottom(0) != red);

    w.editor.area->setFocus();
    QTRY_VERIFY(w.editor.area->hasFocus());
    QTRY_COMPARE(w.bottom(0), red);
    QCOMPARE(w.bottom(1), red);

    setError(w.editor.area, false);
    QTRY_COMPARE(w.bottom(0), themeColor().rgb());
}

void tst_TextEdit::clicksPassThrough()
{
    QFETCH(QString, cls);
    Window w(cls);
    QVERIFY(w.show());

    struct PressCounter : QObject
    {
        int presses = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            presses += e->type() == QEvent::MouseButtonPress;
            return false;
        }
    } counter;
    w.editor.area->viewport()->installEventFilter(&counter);

    // Over the text and over the underline alike: the viewport gets the press.
    const QRect r = w.editor.area->geometry();
    QTest::mouseClick(w.window.windowHandle(), Qt::LeftButton, {}, r.center());
    QCOMPARE(counter.presses, 1);
    QTest::mouseClick(w.window.windowHandle(), Qt::LeftButton, {}, QPoint(r.center().x(), r.bottom() - 3));
    QCOMPARE(counter.presses, 2);
    QVERIFY(w.window.childAt(QPoint(r.center().x(), r.bottom() - 3)) != w.editor.layer);
}

void tst_TextEdit::contextMenu_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<bool>("select");
    QTest::addColumn<QStringList>("rows");

    // The clipboard of the offscreen platform is in-process: it starts empty.
    QTest::newRow("TextEdit") << "TextEdit" << false << QStringList{"Cancel", "Select all"};
    QTest::newRow("PlainTextEdit, selected") << "PlainTextEdit" << true
                                             << QStringList{"Cut", "Copy", "Cancel", "Select all"};
    QTest::newRow("TextBrowser, read-only") << "TextBrowser" << false << QStringList{"Select all"};
    QTest::newRow("TextBrowser, selected") << "TextBrowser" << true << QStringList{"Copy", "Select all"};
}

void tst_TextEdit::contextMenu()
{
    QFETCH(QString, cls);
    QFETCH(bool, select);
    QFETCH(QStringList, rows);

    QApplication::clipboard()->clear();
    Window w(cls);
    setText(w.editor.area, QStringLiteral("some text"));
    if (select) {
        if (auto *t = qobject_cast<QTextEdit *>(w.editor.area))
            t->selectAll();
        else
            static_cast<QPlainTextEdit *>(w.editor.area)->selectAll();
    }
    QVERIFY(w.show());

    // Mouse context-menu events reach a scroll area through its viewport.
    textprobe::rightClick(w.editor.area->viewport(), QPoint(20, 20));
    const auto menus = w.editor.area->findChildren<TextEditMenu *>();
    QCOMPARE(menus.size(), 1);
    QPointer<TextEditMenu> menu = menus.first();
    QVERIFY(menu->isVisible());
    QCOMPARE(textprobe::rowTexts(menu), rows);
    menu->close();
    QTRY_VERIFY(menu.isNull());
}

void tst_TextEdit::optionsField()
{
    // The home page's multi-line option field.
    Window w("PlainTextEdit");
    auto *edit = static_cast<PlainTextEdit *>(w.editor.area);
    edit->setPlaceholderText(QStringLiteral("User-Agent: iOS\nCookie: mycookie"));
    QVERIFY(w.show());
    QCOMPARE(edit->size(), QSize(300, 56));
    QCOMPARE(edit->layer->geometry(), edit->rect());
    QTest::mouseClick(w.window.windowHandle(), Qt::LeftButton, {}, edit->geometry().center());
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClicks(edit, QStringLiteral("Cookie: a=1"));
    QCOMPARE(edit->toPlainText(), QStringLiteral("Cookie: a=1"));
    QTRY_COMPARE(w.bottom(0), themeColor().rgb());

    textprobe::rightClick(edit->viewport(), QPoint(20, 20));
    QCOMPARE(edit->findChildren<TextEditMenu *>().size(), 1);
    QVERIFY(edit->findChildren<TextEditMenu *>().first()->isVisible());
}

QTEST_MAIN(tst_TextEdit)
#include "tst_text_edit.moc"
