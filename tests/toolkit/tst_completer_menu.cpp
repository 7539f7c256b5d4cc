/*
 * Drives a completer menu attached to a line edit and checks its rows, placement, key handling and
 * selection. Tests that need it on screen build a Field, show its window, fill and open the menu,
 * then wait in settled() before they measure or send input. The order matters: geometry and key
 * delivery mean little until the window is active and the fade-in is over. The construction and
 * row tests skip all that and inspect a menu that is never shown.
 */
#include "toolkit/components/widgets/line_edit.h"

#include "text_widget_probe.h"

#include <QApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QVBoxLayout>
#include <QtTest>

using lumetta::MenuAnimationType;

namespace {

// A plain QLineEdit serves: the menu uses nothing of the toolkit's field.
struct Field
{
    QWidget window;
    QLineEdit *edit;
    CompleterMenu *menu;

    // With no frame, no margins and a fixed size, the edit fills the 300 x 33 window exactly, so y
    // is also the top of the edit on the screen.
    explicit Field(int y)
    {
        window.setWindowFlags(Qt::FramelessWindowHint);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        edit = new QLineEdit(&window);
        edit->setFixedSize(300, 33);
        layout->addWidget(edit);
        window.setGeometry(200, y, 300, 33);
        menu = new CompleterMenu(edit);
    }
    // The menu has no parent, so nothing else frees it. This body runs before the members are
    // destroyed, so the menu goes while the edit it points to still exists.
    ~Field() { delete menu; }

    bool show() { return textprobe::showActive(&window, edit); }

    void open(const QStringList &texts)
    {
        // The model is gone when open() returns, yet tests go on to pick rows, so the menu must
        // have its texts by the end of setCompletion().
        QStringListModel model(texts);
        menu->setCompletion(&model);
        menu->popup();
    }
};

QStringList rows(const CompleterMenu *menu)
{
    // Reads the texts from the view rather than from menu->items, so that a test can hold the two
    // against each other.
    QStringList texts;
    for (int i = 0; i < menu->view->count(); ++i)
        texts << menu->view->item(i)->text();
    return texts;
}

// The end of the fade-in: the menu stands where its manager puts it.
bool settled(CompleterMenu *menu)
{
    // Visibility is asked for as well because a widget that was never shown also reports an
    // opacity of 1.0. The wait keeps events running, without which the animation would not
    // advance.
    return QTest::qWaitFor([menu] { return menu->isVisible() && menu->windowOpacity() == 1.0; }, 5000);
}

} // namespace

class tst_CompleterMenu : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void allColumnsRowByRow();
    void sameTextsWhileOpen();
    void emptyModelCloses();
    void placement_data();
    void placement();
    void keys();
    void returnWithoutCurrentRow();
    void click();
};

void tst_CompleterMenu::construction()
{
    QLineEdit edit;
    CompleterMenu menu(&edit);
    // Without a parent the edit does not delete the menu, so it can live on the stack here.
    QVERIFY(!menu.parent());
    QCOMPARE(menu.lineEdit.data(), &edit);
    QCOMPARE(menu.itemHeight, 33);
    QCOMPARE(menu.view->objectName(), QStringLiteral("completerListWidget"));
    QCOMPARE(menu.view->viewportMargins(), QMargins(0, 2, 0, 6));
    QVERIFY(qobject_cast<lumetta::IndicatorMenuItemDelegate *>(menu.view->itemDelegate()));
    QCOMPARE(menu.view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff); // the native bar; the overlay one shows
    QVERIFY(menu.items.isEmpty());
}

void tst_CompleterMenu::allColumnsRowByRow()
{
    QLineEdit edit;
    CompleterMenu menu(&edit);
    // Going down the columns instead would give a, c, b, d.
    QStandardItemModel model(2, 2);
    model.setItem(0, 0, new QStandardItem("a"));
    model.setItem(0, 1, new QStandardItem("b"));
    model.setItem(1, 0, new QStandardItem("c"));
    model.setItem(1, 1, new QStandardItem("d"));
    QVERIFY(menu.setCompletion(&model));
    QCOMPARE(menu.items, (QStringList{"a", "b", "c", "d"}));
    QCOMPARE(rows(&menu), menu.items);
    for (int i = 0; i < menu.view->count(); ++i)
        QCOMPARE(menu.view->item(i)->sizeHint(), QSize(1, 33));

    // Empty and repeated texts are rows too.
    QStringListModel repeated({"x", "", "x"});
    // The second call replaces the four earlier rows: three remain, not seven.
    QVERIFY(menu.setCompletion(&repeated));
    QCOMPARE(rows(&menu), (QStringList{"x", "", "x"}));
}

void tst_CompleterMenu::sameTextsWhileOpen()
{
    Field f(100);
    QVERIFY(f.show());
    QStringListModel model({"apple", "apricot"});

    // Closed: the same texts still rebuild and answer true.
    QVERIFY(f.menu->setCompletion(&model));
    QVERIFY(f.menu->setCompletion(&model));
    f.menu->popup();
    QVERIFY(settled(f.menu));
    f.menu->view->setCurrentRow(1);
    QListWidgetItem *second = f.menu->view->item(1);

    // While the menu is open, unchanged texts answer false and leave the rows alone. The item
    // pointer and the current row are both checked, since a rebuild would lose the user's place in
    // the list.
    QVERIFY(!f.menu->setCompletion(&model));
    QCOMPARE(f.menu->view->item(1), second);
    QCOMPARE(f.menu->view->currentRow(), 1);
}

void tst_CompleterMenu::emptyModelCloses()
{
    Field f(100);
    QVERIFY(f.show());
    f.open({"apple", "apricot"});
    QVERIFY(settled(f.menu));
    QStringListModel empty;
    // An empty list differs from the two texts shown, so this counts as a change and answers true.
    // The following popup(), called with no rows, must leave the menu closed.
    QVERIFY(f.menu->setCompletion(&empty));
    QCOMPARE(f.menu->view->count(), 0);
    f.menu->popup();
    QTRY_VERIFY(!f.menu->isVisible());
}

void tst_CompleterMenu::placement_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("down");

    const int screenHeight = QGuiApplication::primaryScreen()->availableGeometry().height();
    QTest::newRow("room below") << 100 << true;
    // The field ends 120 - 33 = 87 px above the bottom of an area that starts at 0. Three rows of
    // 33 px need 99, so the list has to open upwards.
    QTest::newRow("room above") << screenHeight - 120 << false;
}

void tst_CompleterMenu::placement()
{
    QFETCH(int, y);
    QFETCH(bool, down);

    Field f(y);
    QVERIFY(f.show());
    f.open({"apple", "apricot", "avocado"});
    QVERIFY(settled(f.menu));

    QCOMPARE(f.menu->view->property("dropDown").toBool(), down);
    // At least as wide as the field, centred on it, overlapping its edge by 2 px.
    QVERIFY(f.menu->view->width() >= 300);
    // Measured anew at each call, so that QTRY_COMPARE can follow a list that is still moving.
    auto list = [&f] { return QRect(f.menu->view->mapToGlobal(QPoint(0, 0)), f.menu->view->size()); };
    const QRect field(f.edit->mapToGlobal(QPoint(0, 0)), f.edit->size());
    // QRect::bottom() is the last row inside the rectangle. A field at 100 with height 33 has
    // bottom 132, the first row below it is 133, and an overlap of 2 puts the top of the list at
    // 131.
    if (down)
        QTRY_COMPARE(list().top(), field.bottom() + 1 - 2);
    else
        QTRY_COMPARE(list().bottom() + 1, field.top() + 2);
    // Integer centres of an even and an odd width can differ by one pixel.
    QVERIFY2(qAbs(list().center().x() - field.center().x()) <= 1,
             qPrintable(QStringLiteral("%1 vs %2").arg(list().center().x()).arg(field.center().x())));
    QTRY_COMPARE(QApplication::focusWidget(), f.edit);
    QCOMPARE(f.menu->focusPolicy(), Qt::NoFocus);
    QCOMPARE(f.menu->view->focusPolicy(), Qt::NoFocus);
}

void tst_CompleterMenu::keys()
{
    Field f(100);
    QVERIFY(f.show());
    QSignalSpy activated(f.menu, &CompleterMenu::activated);
    f.open({"apple", "apricot"});
    QVERIFY(settled(f.menu));

    // The pop-up receives the keys and hands them on.
    QTest::keyClicks(static_cast<QWidget *>(nullptr), QStringLiteral("ap"));
    QCOMPARE(f.edit->text(), QStringLiteral("ap"));
    // A null target lets Qt Test choose the receiver, which is the active pop-up while one is
    // open. Two presses reach row 1, so the menu opens with no current row.
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Down);
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Down);
    QCOMPARE(f.menu->view->currentRow(), 1);

    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Escape);
    QTRY_VERIFY(!f.menu->isVisible());
    QCOMPARE(f.edit->text(), QStringLiteral("ap"));
    QCOMPARE(activated.count(), 0);

    // Two presses again end on the second row, so the row chosen before Escape does not carry
    // over.
    f.open({"apple", "apricot"});
    QVERIFY(settled(f.menu));
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Down);
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Down);
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Return);
    QCOMPARE(f.edit->text(), QStringLiteral("apricot"));
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.first().first().toString(), QStringLiteral("apricot"));
    QTRY_VERIFY(!f.menu->isVisible());
}

void tst_CompleterMenu::returnWithoutCurrentRow()
{
    Field f(100);
    QVERIFY(f.show());
    QSignalSpy activated(f.menu, &CompleterMenu::activated);
    f.open({"apple"});
    QVERIFY(settled(f.menu));
    f.menu->view->setCurrentRow(-1);
    // With no current row, Enter neither selects nor closes.
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Enter);
    QCOMPARE(activated.count(), 0);
    QVERIFY(f.menu->isVisible());
}

void tst_CompleterMenu::click()
{
    Field f(100);
    QVERIFY(f.show());
    QStringList order;
    QSignalSpy activated(f.menu, &CompleterMenu::activated);
    // Records whether the menu is still visible at the moment the signal arrives, which the spy
    // cannot tell.
    connect(f.menu, &CompleterMenu::activated, this, [&] { order << (f.menu->isVisible() ? "open" : "closed"); });
    f.open({"apple", "apricot"});
    QVERIFY(settled(f.menu));

    QListWidgetItem *item = f.menu->view->item(1);
    const QPoint pos = f.menu->view->visualItemRect(item).center();
    // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not to
    // the view.
    QTest::mouseClick(f.menu->view->viewport(), Qt::LeftButton, {}, pos);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.first().first().toString(), QStringLiteral("apricot"));
    QCOMPARE(f.edit->text(), QStringLiteral("apricot"));
    // Closed first, selected after.
    QCOMPARE(order, QStringList{"closed"});
}

QTEST_MAIN(tst_CompleterMenu)
#include "tst_completer_menu.moc"
