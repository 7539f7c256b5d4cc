/*
 * Tests ComboBox from three sides: its items and current index driven by calls, its drop-down list
 * opened and clicked as a user would, and the painting of its arrow. Selection cases are tables of
 * text steps that apply() runs while a recorder logs the signals, so one row fixes both the final
 * state and the order of emission. List cases use either the real menu on a shown box or a
 * ProbeComboBox with recordOnly set, whose menu only notes where it was asked to open. Arrow cases
 * grab the widget into an image and measure its ink.
 */
#include "button_probe.h"

#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/combo_box.h"
#include "combo_probe.h"

#include "toolkit/components/components.h"

#include <QScreen>
#include <QStyleOptionButton>
#include <type_traits>

// The package exports the very types of the modules.
static_assert(std::is_same_v<lumetta::components::ComboBox, ::ComboBox>);
static_assert(std::is_same_v<lumetta::components::ComboBoxMenu, ::ComboBoxMenu>);
static_assert(std::is_same_v<lumetta::components::ComboItem, ::ComboItem>);
static_assert(std::is_same_v<lumetta::components::SwitchButton, ::SwitchButton>);
static_assert(std::is_same_v<lumetta::components::IndicatorPosition, lumetta::IndicatorPosition>);
static_assert(std::is_same_v<lumetta::components::CycleListWidget, ::CycleListWidget>);
static_assert(std::is_same_v<lumetta::components::ScrollButton, ::ScrollButton>);

using lumetta::MenuAnimationType;
using lumetta::SorvelIcon;

namespace {

using Recorder = probe::ComboRecorder<ComboBox>;

// One step on a box, written as "op:arg:arg" so that tables can list them.
void apply(ComboBox *box, const QString &step)
{
    // "insert:5:e" becomes insertItem(5, "e"). value() returns an empty string for a missing part,
    // so "add:" adds an empty text. Texts in a step cannot hold a colon, nor a comma where a list
    // is expected. QFAIL returns from apply() only: the case is marked as failed, but its
    // remaining steps still run.
    const QStringList p = step.split(':');
    const QString op = p.value(0);
    if (op == "add")
        box->addItem(p.value(1));
    else if (op == "addItems")
        box->addItems(p.value(1).split(','));
    else if (op == "insert")
        box->insertItem(p.value(1).toInt(), p.value(2));
    else if (op == "insertItems")
        box->insertItems(p.value(1).toInt(), p.value(2).split(','));
    else if (op == "remove")
        box->removeItem(p.value(1).toInt());
    else if (op == "set")
        box->setCurrentIndex(p.value(1).toInt());
    else if (op == "setText")
        box->setCurrentText(p.value(1));
    else if (op == "clear")
        box->clear();
    else if (op == "itemText")
        box->setItemText(p.value(1).toInt(), p.value(2));
    else if (op == "disable")
        box->setItemEnabled(p.value(1).toInt(), false);
    else if (op == "placeholder")
        box->setPlaceholderText(p.value(1));
    else
        QFAIL(qPrintable("unknown step " + step));
}

// A list that records where the box asks it to open, instead of opening.
class RecordingMenu : public ComboBoxMenu
{
public:
    using ComboBoxMenu::ComboBoxMenu;
    // Sizes the list for the requested point and direction, then the menu around it, so that
    // widths and heights can be checked although nothing is shown. The order matters, as the
    // menu's size depends on the view's.
    void exec(const QPoint &pos, bool = true, MenuAnimationType aniType = MenuAnimationType::DROP_DOWN) override
    {
        view->adjustSize(pos, aniType);
        adjustSize();
        opened.append({pos, aniType});
    }
    // One entry for each exec() call, so the size also tells how often the box tried to open its
    // list.
    QList<QPair<QPoint, MenuAnimationType>> opened;
};

// The using declarations make these members callable from the tests.
class ProbeComboBox : public ComboBox
{
public:
    using ComboBox::ComboBox;
    using ComboBox::_onItemClicked;
    using ComboBox::_toggleComboMenu;
    // Read when a menu is created, so it has to be set before the list is toggled.
    bool recordOnly = false;

protected:
    // The box builds its list through this virtual function, which lets a test swap the menu
    // without touching the toggling code.
    RoundMenu *_createComboMenu() override
    {
        if (recordOnly)
            return new RecordingMenu(this);
        return ComboBox::_createComboMenu();
    }
};

// Null when no list is open and also when the open one is a real menu. RecordingMenu has no
// Q_OBJECT macro, so qobject_cast could not tell it from its base.
RecordingMenu *recorded(ComboBox *box)
{
    return dynamic_cast<RecordingMenu *>(box->dropMenu.data());
}

// The box acts on the release, so one call opens the list and the next call closes it.
void releaseOn(QWidget *w, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(w, button, Qt::NoModifier, w->rect().center());
    QTest::mouseRelease(w, button, Qt::NoModifier, w->rect().center());
}

// Clicks a row of the open list as a user does.
void clickRow(ComboBox *box, int row)
{
    // Needs an open list, since dropMenu is used unchecked. The row counts in the list, which can
    // differ from the box once items change while it is open. visualItemRect() is in viewport
    // coordinates, hence the click on the viewport.
    MenuActionListWidget *view = box->dropMenu->view;
    const QRect r = view->visualItemRect(view->item(row));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

// Darkness (255 - lightness) of the darkest pixel in a rectangle, and the rows it spans.
struct Ink
{
    int darkness = 0;
    // Stays -1 when no pixel passes the threshold in inkIn(), so a caller can tell a blank area
    // from ink in row 0.
    int top = -1;
};

// Measures how far pixels stand out from the background: from white normally, from black when dark
// is set. The rectangle is in image pixels, which equal widget coordinates only at a device pixel
// ratio of 1.
Ink inkIn(const QImage &image, const QRect &rect, bool dark)
{
    Ink ink;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const int l = image.pixelColor(x, y).lightness();
            const int d = dark ? l : 255 - l;
            // Rows are scanned from the top, so the first hit is the highest inked row. The limit
            // of 40 keeps faint edge pixels from setting it; darkness below counts them all the
            // same.
            if (d > 40 && ink.top < 0)
                ink.top = y;
            ink.darkness = qMax(ink.darkness, d);
        }
    return ink;
}

} // namespace

class tst_ComboBox : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each case and data row. Cases about the dark theme switch it themselves through
    // a ThemeScope.
    void init() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    void freshBox();
    void selection_data();
    void selection();
    void findItems();
    void narrowFace_data();
    void narrowFace();
    void itemIcons();
    void placeholderColour();

    void emptyBoxOpensNothing();
    void listSetUp();
    void listDirection_data();
    void listDirection();
    void maxVisibleRows();
    void rowChoice_data();
    void rowChoice();
    void rowsWithIcons();
    void rowMatchingNoItem_data();
    void rowMatchingNoItem();
    void anyReleaseToggles_data();
    void anyReleaseToggles();

    void arrowOpacity_data();
    void arrowOpacity();
    void arrowSinksWithOffset();

    void streamChoice();
    void engineChoice();
};

void tst_ComboBox::freshBox()
{
    ComboBox box;
    QCOMPARE(box.count(), 0);
    QCOMPARE(box.currentIndex(), -1);
    QCOMPARE(box.currentText(), QString());
    QVERIFY(!box.currentData().isValid());
    QCOMPARE(box.maxVisibleItems(), -1);
    QCOMPARE(box.text(), QString());
    // The property does not exist until the box first sets a text or placeholder. The selection
    // table calls this third state "unset".
    QVERIFY(!box.property("isPlaceholderText").isValid());
    QVERIFY(!box.dropMenu);
    QCOMPARE(box.font().pixelSize(), 14);
    // A class inside a namespace would report its qualified name here, and a style sheet rule
    // written for plain ComboBox would not match it.
    QCOMPARE(QString::fromLatin1(box.metaObject()->className()), QStringLiteral("ComboBox"));
}

void tst_ComboBox::selection_data()
{
    // The setup steps run before the recorder is attached, so the log column lists only the
    // signals of the steps column.
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("placeholder"); // "true", "false" or "unset"

    const QStringList abc{"addItems:a,b,c"};
    const QStringList abcB{"addItems:a,b,c", "set:1"};

    // The first item added to an empty box becomes current without a call to select it. The text
    // signal comes before the index signal.
    QTest::newRow("addItems on empty") << QStringList() << QStringList{"addItems:a,b,c"}
                                       << QStringList{"text:a", "index:0"} << 0 << "a" << "false";
    // After "add:d" there are four items, so position 5 lies past the end. Neither step moves the
    // current item, hence no signals.
    QTest::newRow("more items later") << abc << QStringList{"add:d", "insert:5:e"} << QStringList() << 0 << "a"
                                      << "false";
    // The shown text is empty before and after, so only the index counts as changed.
    QTest::newRow("empty text on empty") << QStringList() << QStringList{"add:"} << QStringList{"index:0"} << 0 << ""
                                         << "false";
    // Unlike addItem(), insertItem() selects nothing on an empty box, and the placeholder property
    // is not created.
    QTest::newRow("insert on empty") << QStringList() << QStringList{"insert:0:x"} << QStringList() << -1 << ""
                                     << "unset";
    // Item b moves from 1 to 2 and the index follows it. The text signal goes out as well,
    // although the shown text is still b.
    QTest::newRow("insert before current") << abcB << QStringList{"insert:1:x"} << QStringList{"text:b", "index:2"}
                                           << 2 << "b" << "false";
    QTest::newRow("insert after current") << abcB << QStringList{"insert:2:x"} << QStringList() << 1 << "b"
                                          << "false";
    // Here the item that now stands at the old index 1 is also called b, so no text change is seen
    // and only the index is signalled.
    QTest::newRow("insert a twin before current") << abcB << QStringList{"insert:1:b"} << QStringList{"index:2"} << 2
                                                  << "b" << "false";
    // Two items go in ahead of index 1, so the current item ends up at 3.
    QTest::newRow("insertItems before current") << abcB << QStringList{"insertItems:0:x,y"}
                                                << QStringList{"text:b", "index:3"} << 3 << "b" << "false";
    // An index below zero is treated as 0, so b moves up by one.
    QTest::newRow("negative insert goes first") << abcB << QStringList{"insert:-7:x"}
                                                << QStringList{"text:b", "index:2"} << 2 << "b" << "false";
    QTest::newRow("remove before current") << QStringList{"addItems:a,b,c,d", "set:2"} << QStringList{"remove:0"}
                                           << QStringList{"text:c", "index:1"} << 1 << "c" << "false";
    // When the current item goes, the one before it takes over: 1 becomes 0.
    QTest::newRow("remove current") << abcB << QStringList{"remove:1"} << QStringList{"text:a", "index:0"} << 0 << "a"
                                    << "false";
    QTest::newRow("remove after current") << abcB << QStringList{"remove:2"} << QStringList() << 1 << "b"
                                          << "false";
    // There is no item before the first, so index 0 stays and b moves into it. The index signal is
    // sent even though the number is the same.
    QTest::newRow("remove current first") << QStringList{"addItems:a,b"} << QStringList{"remove:0"}
                                          << QStringList{"text:b", "index:0"} << 0 << "b" << "false";
    QTest::newRow("remove the only item") << QStringList{"add:a"} << QStringList{"remove:0"}
                                          << QStringList{"text:", "index:0"} << -1 << "" << "false";
    QTest::newRow("remove out of range") << abcB << QStringList{"remove:3", "remove:-1"} << QStringList() << 1 << "b"
                                         << "false";
    // Item 0 is already current, and 3 and 100 lie past the end, so of the four steps only the
    // last has an effect.
    QTest::newRow("select by index") << abc << QStringList{"set:0", "set:3", "set:100", "set:2"}
                                     << QStringList{"text:c", "index:2"} << 2 << "c" << "false";
    // Disabling an item only stops the user from choosing its row; a call can still select it.
    QTest::newRow("select disabled item") << abc << QStringList{"disable:1", "set:1"}
                                          << QStringList{"text:b", "index:1"} << 1 << "b" << "false";
    // The first item with the text wins, so b means index 1. An unknown text is ignored, and
    // choosing the current text again is silent.
    QTest::newRow("select by text") << QStringList{"addItems:a,b,b"}
                                    << QStringList{"setText:b", "setText:z", "setText:b"}
                                    << QStringList{"text:b", "index:1"} << 1 << "b" << "false";
    // An item with an empty text exists, but the current text is already empty, so nothing gets
    // selected.
    QTest::newRow("empty text while none current") << QStringList{"insert:0:"} << QStringList{"setText:"}
                                                   << QStringList() << -1 << "" << "unset";
    // Renaming the current item updates the face without a signal; a listener on the text signal
    // is not told. Index 9 is ignored.
    QTest::newRow("rename current") << abc << QStringList{"itemText:0:z", "itemText:9:q"} << QStringList() << 0 << "z"
                                    << "false";
    // clear() is silent too, so code that mirrors the selection has to reset itself after calling
    // it.
    QTest::newRow("clear with current") << abc << QStringList{"clear"} << QStringList() << -1 << "" << "false";

    QTest::newRow("placeholder on empty") << QStringList() << QStringList{"placeholder:Choose"} << QStringList() << -1
                                          << "Choose" << "true";
    QTest::newRow("first item ends placeholder") << QStringList{"placeholder:Choose"} << QStringList{"add:a"}
                                                 << QStringList{"text:a", "index:0"} << 0 << "a" << "false";
    // Only "set:1" is logged. Going back to no selection changes the face and the index without
    // any signal.
    QTest::newRow("negative index shows placeholder")
        << QStringList{"placeholder:Choose", "addItems:a,b"} << QStringList{"set:1", "set:-1"}
        << QStringList{"text:b", "index:1"} << -1 << "Choose" << "true";
    // The placeholder is kept for later, and the face goes on showing the current item.
    QTest::newRow("placeholder only stored while current") << abcB << QStringList{"placeholder:Choose"}
                                                           << QStringList() << 1 << "b" << "false";
    // The property becomes true for any negative index, even when there is no placeholder text to
    // show.
    QTest::newRow("negative index without placeholder") << abc << QStringList{"set:-5"} << QStringList() << -1 << ""
                                                        << "true";
    QTest::newRow("clear keeps a shown placeholder") << QStringList{"placeholder:Choose", "addItems:a", "set:-1"}
                                                     << QStringList{"clear"} << QStringList() << -1 << "Choose"
                                                     << "true";
    QTest::newRow("reselect current leaves placeholder state") << QStringList{"addItems:a,b", "set:-1", "set:0"}
                                                               << QStringList{"set:0"} << QStringList() << 0 << "a"
                                                               << "false";
}

void tst_ComboBox::selection()
{
    QFETCH(QStringList, setup);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, log);
    QFETCH(int, index);
    QFETCH(QString, shown);
    QFETCH(QString, placeholder);

    ComboBox box;
    for (const QString &step : setup)
        apply(&box, step);
    Recorder recorder(&box);
    for (const QString &step : steps)
        apply(&box, step);

    QCOMPARE(recorder.log, log);
    QCOMPARE(box.currentIndex(), index);
    QCOMPARE(box.text(), shown);
    // With index -1 both sides are empty: itemText() answers an index out of range with an empty
    // string.
    QCOMPARE(box.currentText(), box.itemText(index));
    const QVariant state = box.property("isPlaceholderText");
    QCOMPARE(state.isValid() ? QString(state.toBool() ? "true" : "false") : QString("unset"), placeholder);
}

void tst_ComboBox::narrowFace_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("placeholder");
    QTest::addColumn<bool>("cut");
    // Width 0 stands for leaving the width alone, so the box keeps room for the whole text.
    QTest::newRow("room for the item") << 0 << false << false;
    QTest::newRow("narrower than the item") << 160 << false << true;
    QTest::newRow("narrower than the placeholder") << 160 << true << true;
}

// Held narrower than its text, the face shows the text's start and an
// ellipsis, clear of the arrow; it still asks for the whole text, and
// widened it shows it whole again.
void tst_ComboBox::narrowFace()
{
    QFETCH(int, width);
    QFETCH(bool, placeholder);
    QFETCH(bool, cut);
    const QString text = QStringLiteral("Resolution: 1920 x 1080; Codecs: avc1.640028,mp4a.40.2; Fps: 59.9");
    ComboBox box;
    if (placeholder) {
        box.setPlaceholderText(text);
        box.setCurrentIndex(-1);
    } else {
        box.addItem(text);
    }
    // Taken before the width is fixed. The later comparison shows that the hint is worked out from
    // the full text; a hint taken from the shortened face would keep the box from growing back in
    // a layout.
    const QSize whole = box.sizeHint();
    if (width > 0)
        box.setFixedWidth(width);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.sizeHint(), whole);
    QCOMPARE(box.text().endsWith(QChar(0x2026)), cut);
    // chopped(1) takes off the ellipsis; what remains must be a prefix of the full text.
    QVERIFY(text.startsWith(cut ? box.text().chopped(1) : box.text()));
    QStyleOptionButton option;
    option.initFrom(&box);
    // The space the style leaves for the label. A text that fits this width cannot run into the
    // arrow.
    const QRect room = box.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &box);
    QVERIFY2(box.fontMetrics().horizontalAdvance(box.text()) <= room.width(), qPrintable(box.text()));
    // text() is what the face shows and may be cut, while currentText() is the item's own text.
    // Code that needs the value must read the latter.
    if (placeholder)
        QCOMPARE(box.property("isPlaceholderText").toBool(), true);
    else
        QCOMPARE(box.currentText(), text);
    // Back at the hinted width the full text has to return. The check polls, so it also passes
    // when that happens in a later turn of the event loop.
    box.setFixedWidth(whole.width());
    QTRY_COMPARE(box.text(), text);
}

void tst_ComboBox::findItems()
{
    ComboBox box;
    box.addItem(QStringLiteral("none"));
    box.addItem(QStringLiteral("text one"), nullptr, QStringLiteral("1"));
    box.addItem(QStringLiteral("number one"), nullptr, 1);
    box.addItem(QStringLiteral("Case"));

    // The type counts as well as the value: the number 1 skips the string "1" at index 1 and finds
    // index 2.
    QCOMPARE(box.findData(1), 2);
    QCOMPARE(box.findData(QStringLiteral("1")), 1);
    // An invalid QVariant finds the first item that was added without data.
    QCOMPARE(box.findData(QVariant()), 0);
    QCOMPARE(box.findData(2), -1);
    QCOMPARE(box.findText(QStringLiteral("Case")), 3);
    QCOMPARE(box.findText(QStringLiteral("case")), -1);
    QCOMPARE(box.itemData(2), QVariant(1));
    QVERIFY(!box.itemData(4).isValid());
    QCOMPARE(box.itemText(-1), QString());

    box.setItemData(0, 7);
    QCOMPARE(box.findData(7), 0);
    // Item 0 has data now, so the first item without any is "Case" at index 3.
    QCOMPARE(box.findData(QVariant()), 3);
    box.setCurrentIndex(2);
    QCOMPARE(box.currentData(), QVariant(1));
}

void tst_ComboBox::itemIcons()
{
    ComboBox box;
    box.addItem(QStringLiteral("themed"), SorvelIcon::ADD);
    box.addItem(QStringLiteral("empty path"), QString());
    box.addItem(QStringLiteral("path"), SorvelIcon::ADD.path(lumetta::Theme::DARK));
    box.addItem(QStringLiteral("none"));

    // Rendered to an image before the theme changes, so there is a fixed picture to compare with.
    const QImage light = box.itemIcon(0).pixmap(16, 16).toImage();
    QVERIFY(!light.isNull());
    // An empty path gives a null icon, just like an item without one or an index past the end.
    QVERIFY(box.itemIcon(1).isNull());
    QVERIFY(!box.itemIcon(2).isNull());
    QVERIFY(box.itemIcon(3).isNull());
    QVERIFY(box.itemIcon(4).isNull());

    // A themed icon is read in the theme of the moment.
    probe::ThemeScope dark(true);
    const QImage darkImage = box.itemIcon(0).pixmap(16, 16).toImage();
    QVERIFY(darkImage != light);
    // Compared with the dark icon file rendered at the same size, so the check proves which file
    // was used and not merely that the picture changed.
    QCOMPARE(darkImage, QIcon(SorvelIcon::ADD.path(lumetta::Theme::DARK)).pixmap(16, 16).toImage());

    box.setItemIcon(3, SorvelIcon::ADD);
    QVERIFY(!box.itemIcon(3).isNull());
    box.setItemIcon(3, QIcon());
    QVERIFY(box.itemIcon(3).isNull());
}

void tst_ComboBox::placeholderColour()
{
    ComboBox box;
    box.addItem(QStringLiteral("a"));
    // Style sheet colours reach the palette only when the widget is polished. An unshown box has
    // not been polished yet, so the palette would still hold the defaults.
    box.ensurePolished();
    const QColor normal = box.palette().color(QPalette::ButtonText);
    QCOMPARE(normal, QColor(0, 0, 0));

    box.setPlaceholderText(QStringLiteral("Choose"));
    box.setCurrentIndex(-1);
    box.ensurePolished();
    const QColor placeholder = box.palette().color(QPalette::ButtonText);
    QCOMPARE(placeholder.rgb(), QColor(0, 0, 0).rgb());
    // 0.6063 * 255 is 154.6, so both 154 and 155 pass, whichever way the alpha is rounded.
    QVERIFY(qAbs(placeholder.alpha() - 0.6063 * 255) < 1);
}

// ---------------------------------------------------------------- list

void tst_ComboBox::emptyBoxOpensNothing()
{
    ComboBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    releaseOn(&box);
    QVERIFY(!box.dropMenu);
    // A null dropMenu could also mean a list that was opened and closed at once; finding no child
    // menu shows that none was built.
    QVERIFY(box.findChildren<RoundMenu *>().isEmpty());
}

void tst_ComboBox::listSetUp()
{
    QWidget window;
    window.setGeometry(QGuiApplication::primaryScreen()->geometry().left() + 100,
                       QGuiApplication::primaryScreen()->geometry().top() + 100, 400, 100);
    auto *box = new ComboBox(&window);
    box->setGeometry(20, 20, 200, 33);
    box->addItems({"first", "second", "third"});
    box->setCurrentIndex(1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    releaseOn(box);
    QVERIFY(box->dropMenu);
    // A plain pointer, good only while the list is open: the menu deletes itself on close. The
    // checks after closing use the QPointer below instead.
    RoundMenu *menu = box->dropMenu;
    QVERIFY(qobject_cast<ComboBoxMenu *>(menu));
    QCOMPARE(menu->parent(), box);
    QVERIFY(menu->testAttribute(Qt::WA_DeleteOnClose));
    MenuActionListWidget *view = menu->view;
    QCOMPARE(view->objectName(), QStringLiteral("comboListWidget"));
    QVERIFY(qobject_cast<lumetta::IndicatorMenuItemDelegate *>(view->itemDelegate()));
    // The 2 and 6 px at top and bottom are the 8 px that maxVisibleRows() adds to its five rows.
    QCOMPARE(view->viewportMargins(), QMargins(0, 2, 0, 6));
    QCOMPARE(view->count(), 3);
    QCOMPARE(view->item(0)->sizeHint().height(), 33);
    QCOMPARE(view->item(2)->text(), QStringLiteral("third"));
    QCOMPARE(view->currentRow(), 1);
    QTRY_VERIFY(menu->isVisible());

    // As wide as the box at least, and centred under it.
    QVERIFY(view->width() >= box->width());
    // A lambda, because the list moves while its opening animation runs; each call measures its
    // place at that moment.
    const auto list = [view] { return QRect(view->mapToGlobal(QPoint(0, 0)), view->size()); };
    const QRect boxRect(box->mapToGlobal(QPoint(0, 0)), box->size());
    // Position checks have to wait for the animation to stop, or they would catch the list on its
    // way.
    QTRY_VERIFY(menu->aniManager && menu->aniManager->ani()->state() == QAbstractAnimation::Stopped);
    QVERIFY2(qAbs(list().center().x() - boxRect.center().x()) <= 1, qPrintable(QString::number(list().center().x())));
    QVERIFY(list().top() > boxRect.bottom());

    // A release while open closes the list; the next one builds a new list.
    QPointer<RoundMenu> first(menu);
    box->setItemText(0, QStringLiteral("renamed"));
    releaseOn(box);
    QVERIFY(!box->dropMenu);
    QTRY_VERIFY(!first);
    // The next list is built from the items as they are at that time, so both the new name and the
    // new current row must show up in it.
    box->setCurrentIndex(2);
    releaseOn(box);
    QVERIFY(box->dropMenu);
    QCOMPARE(box->dropMenu->view->item(0)->text(), QStringLiteral("renamed"));
    QCOMPARE(box->dropMenu->view->currentRow(), 2);
    box->dropMenu->close();
    QVERIFY(!box->dropMenu);
}

void tst_ComboBox::listDirection_data()
{
    QTest::addColumn<int>("boxY"); // from the screen's top
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("type");
    // Five rows need 5 * 33 + 8 = 173 px. If that fits under the box the list drops down, even
    // when there is more room above, as the next row shows.
    QTest::newRow("fits below") << 100 << 5 << int(MenuAnimationType::DROP_DOWN);
    QTest::newRow("fits below, more room above") << 500 << 5 << int(MenuAnimationType::DROP_DOWN);
    // Thirty rows need 998 px. When the list does not fit below, the side with more room wins. The
    // offsets presume a screen with at least 173 px under the box at 500 and less than 600 px
    // under the box at 600.
    QTest::newRow("too tall, more room above") << 600 << 30 << int(MenuAnimationType::PULL_UP);
    QTest::newRow("too tall, more room below") << 150 << 30 << int(MenuAnimationType::DROP_DOWN);
}

void tst_ComboBox::listDirection()
{
    QFETCH(int, boxY);
    QFETCH(int, rows);
    QFETCH(int, type);

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget window;
    window.setGeometry(screen.left() + 100, screen.top() + boxY, 300, 33);
    auto *box = new ProbeComboBox(&window);
    box->recordOnly = true;
    // An odd width, so that the rounding of its half shows in the expected point.
    box->setGeometry(0, 0, 101, 33);
    for (int i = 0; i < rows; ++i)
        box->addItem(QStringLiteral("item %1").arg(i));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    box->_toggleComboMenu();
    RecordingMenu *menu = recorded(box);
    QVERIFY(menu);
    QCOMPARE(menu->opened.size(), 1);
    QCOMPARE(int(menu->opened.at(0).second), type);

    // The point handed over: centred on the box, below its bottom or at its top.
    const int x = lumetta::floorHalf(-menu->width()) + 12 + lumetta::floorHalf(box->width());
    // The y values are in the box's own coordinates: 33 is its height, for a list that drops from
    // the bottom edge, and 0 its top edge, for one pulled up.
    const QPoint expected = box->mapToGlobal(QPoint(x, type == int(MenuAnimationType::DROP_DOWN) ? 33 : 0));
    QCOMPARE(menu->opened.at(0).first, expected);
}

void tst_ComboBox::maxVisibleRows()
{
    ProbeComboBox box;
    box.recordOnly = true;
    // Near the top of the screen, so that the row limit and not the space below decides the
    // height.
    box.move(QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(50, 50));
    for (int i = 0; i < 10; ++i)
        box.addItem(QStringLiteral("item %1").arg(i));
    box.setMaxVisibleItems(5);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box._toggleComboMenu();
    MenuActionListWidget *view = box.dropMenu->view;
    QCOMPARE(view->maxVisibleItems(), 5);
    // Five rows of 33 px plus 8 px of margins make 173. The view may be a little taller than that,
    // but by less than one further row.
    QCOMPARE(view->heightForAnimation(box.mapToGlobal(QPoint(0, 33)), MenuAnimationType::DROP_DOWN), 5 * 33 + 8);
    // Five rows show; the rest scroll.
    QVERIFY(view->height() >= 173 && view->height() < 173 + 33);
}

void tst_ComboBox::rowChoice_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("closes");
    // Signals about the change come first, followed by those about the user's act.
    QTest::newRow("new row") << 2 << QStringList{"text:c", "index:2", "activated:2", "textActivated:c"} << 2 << true;
    // Choosing the current row again changes nothing, yet it is still reported as activated and
    // closes the list.
    QTest::newRow("current row") << 0 << QStringList{"activated:0", "textActivated:a"} << 0 << true;
    QTest::newRow("disabled row") << 1 << QStringList() << 0 << false;
}

void tst_ComboBox::rowChoice()
{
    QFETCH(int, row);
    QFETCH(QStringList, log);
    QFETCH(int, index);
    QFETCH(bool, closes);

    ComboBox box;
    box.move(QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(50, 50));
    box.resize(150, 33);
    box.addItems({"a", "b", "c"});
    box.setItemEnabled(1, false);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    releaseOn(&box);
    QVERIFY(box.dropMenu);
    QTRY_VERIFY(box.dropMenu->isVisible());
    // Without item flags the row is neither enabled nor selectable, so the click on it later has
    // no effect.
    QCOMPARE(box.dropMenu->view->item(1)->flags(), Qt::NoItemFlags);

    Recorder recorder(&box);
    bool menuGoneAtActivation = false;
    // Looks at dropMenu from inside the signal. The list must already be detached at that point,
    // so that a handler sees the box as closed.
    connect(&box, &ComboBox::activated, &box, [&] { menuGoneAtActivation = !box.dropMenu; });
    QPointer<RoundMenu> menu(box.dropMenu);
    clickRow(&box, row);
    QCOMPARE(recorder.log, log);
    QCOMPARE(box.currentIndex(), index);
    if (closes) {
        QVERIFY(menuGoneAtActivation);
        QVERIFY(!box.dropMenu);
        QTRY_VERIFY(!menu);
    } else {
        QVERIFY(box.dropMenu);
        QVERIFY(menu->isVisible());
    }
}

void tst_ComboBox::rowsWithIcons()
{
    ComboBox box;
    box.addItem(QStringLiteral("plain"));
    box.addItem(QStringLiteral("with icon"), SorvelIcon::ADD);
    box.addItem(QStringLiteral("after"));
    box.addItem(QStringLiteral("after"), nullptr, QStringLiteral("twin"));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    releaseOn(&box);
    MenuActionListWidget *view = box.dropMenu->view;
    // The row ahead of the first icon has its text as given; the icon's row and the rows after it
    // start with a blank. That blank belongs to the list only and must not turn up in the signals.
    QCOMPARE(view->item(0)->text(), QStringLiteral("plain"));
    QCOMPARE(view->item(1)->text(), QStringLiteral(" with icon"));
    QCOMPARE(view->item(2)->text(), QStringLiteral(" after"));

    Recorder recorder(&box);
    clickRow(&box, 1);
    QCOMPARE(recorder.take(), (QStringList{"text:with icon", "index:1", "activated:1", "textActivated:with icon"}));

    // Two rows of one text act on the first of them.
    releaseOn(&box);
    // Row 3 is the item holding "twin", but rows are matched to items by text, so the earlier
    // "after" at index 2 is chosen. Items that share a text cannot be told apart through the list.
    clickRow(&box, 3);
    QCOMPARE(recorder.take(), (QStringList{"text:after", "index:2", "activated:2", "textActivated:after"}));
}

void tst_ComboBox::rowMatchingNoItem_data()
{
    QTest::addColumn<QString>("cause");
    // Leading blanks are removed from a row's text before the lookup, so "  indented" is searched
    // for as "indented" and finds no item.
    QTest::newRow("item text led by blanks") << "blanks";
    QTest::newRow("items changed while open") << "changed";
}

void tst_ComboBox::rowMatchingNoItem()
{
    QFETCH(QString, cause);

    ComboBox box;
    box.addItems({"a", "  indented", "c"});
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    releaseOn(&box);
    QPointer<RoundMenu> menu(box.dropMenu);
    int row = 1;
    if (cause == "changed") {
        // The open list still has its row for c after the item is gone, so the click looks for a
        // text the box no longer knows.
        box.removeItem(2);
        row = 2;
    }
    Recorder recorder(&box);
    clickRow(&box, row);
    // A row without a matching item leaves the selection alone and sends nothing, but the list
    // closes all the same.
    QCOMPARE(recorder.log, QStringList());
    QCOMPARE(box.currentIndex(), 0);
    QVERIFY(!box.dropMenu);
    QTRY_VERIFY(!menu);
}

void tst_ComboBox::anyReleaseToggles_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("releaseOutside");
    QTest::newRow("left") << int(Qt::LeftButton) << false;
    QTest::newRow("right") << int(Qt::RightButton) << false;
    QTest::newRow("left, released outside") << int(Qt::LeftButton) << true;
}

void tst_ComboBox::anyReleaseToggles()
{
    QFETCH(int, button);
    QFETCH(bool, releaseOutside);

    ProbeComboBox box;
    box.recordOnly = true;
    box.addItems({"a", "b"});
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const auto b = Qt::MouseButton(button);
    QTest::mousePress(&box, b, Qt::NoModifier, QPoint(5, 5));
    QVERIFY(box.isPressed);
    // The point (-30, 90) lies outside the box. The event is sent to the box itself, as happens in
    // real use after a press inside it.
    QTest::mouseRelease(&box, b, Qt::NoModifier, releaseOutside ? QPoint(-30, 90) : QPoint(5, 5));
    QVERIFY(!box.isPressed);
    QVERIFY(recorded(&box));
}

// ---------------------------------------------------------------- arrow

void tst_ComboBox::arrowOpacity_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("hover");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<double>("opacity");
    QTest::newRow("light, at rest") << false << false << false << 1.0;
    QTest::newRow("light, hover") << false << true << false << 0.8;
    QTest::newRow("light, pressed") << false << false << true << 0.7;
    QTest::newRow("light, hover wins") << false << true << true << 0.8;
    QTest::newRow("dark, pressed") << true << false << true << 0.7;
}

void tst_ComboBox::arrowOpacity()
{
    QFETCH(bool, dark);
    QFETCH(bool, hover);
    QFETCH(bool, pressed);
    QFETCH(double, opacity);

    probe::ThemeScope scope(dark);
    // The host matches the box's panel, so the arrow is the only ink.
    const QColor base = dark ? QColor(0, 0, 0) : QColor(255, 255, 255);
    probe::Host host(base);
    host.resize(200, 33);
    auto *box = new ComboBox(&host);
    box->setGeometry(0, 0, 200, 33);
    // The arrow's square: 10 px wide, starting 22 px from the right edge, in rows 11 to 20.
    const QRect arrow(200 - 22, 11, 10, 10);

    const Ink rest = inkIn(host.grab().toImage(), arrow, dark);
    // The thin chevron covers no pixel whole: its ink is only known to be there.
    QVERIFY2(rest.darkness > 60, qPrintable(QString::number(rest.darkness)));
    // The strip to the right of the square has to be blank, which confirms that the arrow ends
    // where the square does.
    QVERIFY(inkIn(host.grab().toImage(), QRect(200 - 11, 8, 10, 16), dark).darkness < 20);

    // Set directly on the box, so no mouse events or animation interfere; the next grab paints
    // with them.
    box->isHover = hover;
    box->isPressed = pressed;
    const Ink now = inkIn(host.grab().toImage(), arrow, dark);
    const int baseInk = dark ? base.lightness() : 255 - base.lightness();
    // Opacity is measured against the arrow at rest, since the chevron's full ink is not known.
    // With ink 200 at rest and 140 now, the ratio is 0.7.
    const double ratio = double(now.darkness - baseInk) / (rest.darkness - baseInk);
    // The tolerance is smaller than the 0.1 between hover and pressed, so an exact 0.7 cannot pass
    // for 0.8.
    QVERIFY2(qAbs(ratio - opacity) < 0.06, qPrintable(QString::number(ratio)));
}

void tst_ComboBox::arrowSinksWithOffset()
{
    probe::Host host(Qt::white);
    host.resize(200, 40);
    auto *box = new ComboBox(&host);
    box->setGeometry(0, 0, 200, 33);
    // Covers the full height of the box, so the arrow is still inside the measured area after it
    // has moved.
    const QRect column(200 - 22, 0, 10, 33);
    const int top = inkIn(host.grab().toImage(), column, false).top;
    QVERIFY(top > 0);
    // Sets the offset without running the animation, which separates the painting from the timing
    // tested further down.
    box->arrowAni->setY(2);
    QCOMPARE(inkIn(host.grab().toImage(), column, false).top, top + 2);
    // The press animation sinks it by 2 px, the release springs it back.
    box->arrowAni->setY(0);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTRY_COMPARE_WITH_TIMEOUT(box->arrowAni->getY(), 2.0, 5000);
    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTRY_COMPARE_WITH_TIMEOUT(box->arrowAni->getY(), 0.0, 5000);
}

// ---------------------------------------------------------------- uses

void tst_ComboBox::streamChoice()
{
    // The stream choice: a placeholder item, then refilled with one item per stream.
    ComboBox box;
    box.addItem(QStringLiteral("Default"));
    // Attached after "Default" was added, so its automatic selection is not in the log.
    Recorder recorder(&box);
    // clear() sends nothing and leaves no current item, so the first stream added next is selected
    // and signalled like the first item of a new box.
    box.clear();
    const QList<QVariantMap> streams{{{"resolution", "1920x1080"}}, {{"resolution", "1280x720"}}};
    for (const QVariantMap &stream : streams)
        box.addItem(stream.value("resolution").toString(), nullptr, stream);
    QCOMPARE(recorder.log, (QStringList{"text:1920x1080", "index:0"}));
    QCOMPARE(box.count(), 2);
    // The whole map travels as the item's data, so the choice can be read back without parsing the
    // shown resolution.
    QCOMPARE(box.currentData().toMap(), streams.at(0));
    QCOMPARE(box.itemData(1).toMap(), streams.at(1));
}

void tst_ComboBox::engineChoice()
{
    ComboBox box;
    box.addItem(QStringLiteral("FFmpeg"), nullptr, QStringLiteral("FFMPEG"));
    box.addItem(QStringLiteral("MP4Decrypt"), nullptr, QStringLiteral("MP4DECRYPT"));
    box.addItem(QStringLiteral("Shaka Packager"), nullptr, QStringLiteral("SHAKA_PACKAGER"));
    // Created after the items, so the selection of the first one is not counted.
    QSignalSpy spy(&box, &ComboBox::currentIndexChanged);
    box.setCurrentText(QStringLiteral("MP4Decrypt"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
    // The label and the stored code differ: setCurrentText() goes by the label, currentData() and
    // findData() by the code.
    QCOMPARE(box.currentData().toString(), QStringLiteral("MP4DECRYPT"));
    QCOMPARE(box.findData(QStringLiteral("SHAKA_PACKAGER")), 2);
}

// Supplies main() with a QApplication, which the widgets need. The moc output below must come
// after the class it describes.
QTEST_MAIN(tst_ComboBox)
#include "tst_combo_box.moc"
