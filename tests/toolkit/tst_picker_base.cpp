/*
 * Exercises PickerBase, a row of column buttons that opens a PickerPanel with one scrolling list
 * for each visible column. The tests follow a value both ways: set on a column and read from the
 * picker, or chosen in the panel and written back on confirmation. Much of the checking is about
 * hidden columns, which are left out of the size, the value and the panel but still count for
 * borders, hover, press and reset. Fixture supplies a picker in a window that is not shown until
 * show() is called, and the helpers in picker:: click the picker and find the open panel.
 */
#include "picker_probe.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QPointer>
#include <QScreen>

using namespace lumetta;

namespace {

// A picker of three columns of the given width, in a shown window.
struct Fixture
{
    // By default the picker gets columns c0, c1 and c2, each 80 wide with the items 1 to 12. The
    // window is placed 400 pixels down, which leaves room for a panel that opens above the picker.
    explicit Fixture(int width = 80, int columns = 3)
    {
        window.resize(400, 200);
        window.move(100, 400);
        for (int i = 0; i < columns; ++i)
            picker->addColumn(QStringLiteral("c%1").arg(i), pickerRange(1, 12), width);
        picker->move(50, 50);
    }
    void show()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // Declared before `picker` because members are initialised in this order and the picker needs
    // its parent. The window also deletes the picker.
    QWidget window;
    PickerBase *picker = new PickerBase(&window);
};

// Reads the "hasBorder" flag of the cells from left to right, hidden ones included.
QList<bool> borders(const PickerBase &picker)
{
    QList<bool> list;
    for (PickerColumnButton *cell : picker.columns)
        list << cell->property("hasBorder").toBool();
    return list;
}

} // namespace

class tst_PickerBase : public QObject
{
    Q_OBJECT

private slots:
    void sizeFollowsVisibleColumns_data();
    void sizeFollowsVisibleColumns();
    void bordersOnAllButLast();
    void outOfRangeIndexDoesNothing_data();
    void outOfRangeIndexDoesNothing();
    void valueSkipsHiddenColumns();
    void confirmFillsVisibleColumns();
    void resetClearsEveryColumn();
    void tightColumn_data();
    void tightColumn();
    void panelOffset_data();
    void panelOffset();
    void panelOpensOverPicker();
    void hiddenPanelsDoNotPileUp();
    void hoverAndPressReachEveryCell();
    void clearColumnsStartsAfresh();
    void setColumnAndInitialValue();
};

void tst_PickerBase::sizeFollowsVisibleColumns_data()
{
    QTest::addColumn<int>("hidden"); // -1: none
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("panelColumns");
    QTest::newRow("all shown") << -1 << 240 << 3;
    // Two columns of 80 remain, so the picker shrinks from 240 to 160 and the panel gets two
    // lists.
    QTest::newRow("third hidden") << 2 << 160 << 2;
    QTest::newRow("first hidden") << 0 << 160 << 2;
}

void tst_PickerBase::sizeFollowsVisibleColumns()
{
    QFETCH(int, hidden);
    QFETCH(int, width);
    QFETCH(int, panelColumns);
    Fixture f;
    // The row with -1 relies on an index out of range being ignored, so that nothing is hidden.
    f.picker->setColumnVisible(hidden, false);
    f.show();
    // The picker is resized by its layout, which may need the event loop, hence the retry.
    QTRY_COMPARE(f.picker->size(), QSize(width, 30));

    PickerPanel *panel = picker::click(f.picker);
    QVERIFY(panel);
    QCOMPARE(panel->listWidgets.size(), panelColumns);
    for (CycleListWidget *list : panel->listWidgets)
        QCOMPARE(list->itemSize, QSize(80, 37));
}

void tst_PickerBase::bordersOnAllButLast()
{
    PickerBase picker;
    picker.addColumn(QStringLiteral("a"), {}, 80);
    // A single column is also the last, so it has no border; adding "b" gives "a" one.
    QCOMPARE(borders(picker), QList<bool>({false}));
    picker.addColumn(QStringLiteral("b"), {}, 80);
    picker.addColumn(QStringLiteral("c"), {}, 80);
    QCOMPARE(borders(picker), QList<bool>({true, true, false}));
    // A hidden last column still counts as the last.
    picker.setColumnVisible(2, false);
    // Column "c" receives its border although it is hidden, because the border depends on the
    // position and not on visibility.
    picker.addColumn(QStringLiteral("d"), {}, 80);
    QCOMPARE(borders(picker), QList<bool>({true, true, true, false}));
}

void tst_PickerBase::outOfRangeIndexDoesNothing_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("-1") << -1;
    // With three columns the valid indexes are 0 to 2, so 3 is the first one past the end.
    QTest::newRow("count") << 3;
    QTest::newRow("far") << 100;
}

void tst_PickerBase::outOfRangeIndexDoesNothing()
{
    QFETCH(int, index);
    Fixture f;
    PickerBase &p = *f.picker;
    // A known value in the middle column, so that a call that wrongly reached a cell would show in
    // the texts below.
    p.setColumnValue(1, 4);
    p.setColumnWidth(index, 100);
    p.setColumnAlignment(index, Qt::AlignLeft);
    p.setColumnTight(index);
    p.setColumnVisible(index, false);
    p.setColumnValue(index, 5);
    p.setColumnInitialValue(index, 5);
    p.setColumnFormatter(index, std::make_shared<DigitFormatter>());
    p.setColumnItems(index, pickerRange(1, 2));
    p.setColumn(index, QStringLiteral("x"), {}, 10);
    // For a bad index both conversions give an empty optional instead of a text or a value.
    QVERIFY(!p.encodeValue(index, 5));
    QVERIFY(!p.decodeValue(index, QStringLiteral("5")));

    QCOMPARE(picker::cellTexts(p), QStringList({"c0", "4", "c2"}));
    for (PickerColumnButton *cell : p.columns) {
        QCOMPARE(cell->width(), 80);
        QCOMPARE(cell->align(), Qt::Alignment(Qt::AlignCenter));
        QCOMPARE(cell->items().size(), 12);
    }
    // The same call with a valid index gives a result, so the empty ones above come from the index
    // and not from the value 5.
    QCOMPARE(p.encodeValue(1, 5), std::optional<QString>("5"));
}

void tst_PickerBase::valueSkipsHiddenColumns()
{
    Fixture f;
    // Before the window shows, no cell counts as visible.
    QCOMPARE(f.picker->value(), QVariantList());
    f.show();
    f.picker->setColumnVisible(0, false);
    f.picker->setColumnValue(0, 1);
    f.picker->setColumnValue(1, 2);
    // Column 0 is hidden and skipped, so the list has two entries: column 1 as the text "2" and
    // column 2 as an invalid QVariant because it has no value yet. Positions in the list are
    // therefore not column indexes once something is hidden.
    QCOMPARE(f.picker->value(), QVariantList({QVariant("2"), QVariant()}));
    f.picker->setColumnValue(2, 3);
    QCOMPARE(f.picker->value(), QVariantList({QVariant("2"), QVariant("3")}));
    // The hidden column kept its value.
    QCOMPARE(f.picker->columns[0]->value(), QVariant("1"));
}

void tst_PickerBase::confirmFillsVisibleColumns()
{
    Fixture f;
    f.picker->setColumnVisible(1, false);
    // The hidden column gets its own value, to show below that confirming leaves it alone.
    f.picker->setColumnValue(1, 9);
    f.show();
    PickerPanel *panel = picker::click(f.picker);
    QVERIFY(panel);
    QCOMPARE(panel->listWidgets.size(), 2);
    // There is one entry for each list, and the lists stand for columns 0 and 2, so "11" must land
    // in column 2 and not in the hidden column 1.
    panel->setValue({"3", "11"});
    QCOMPARE(panel->value(), QStringList({"3", "11"}));
    panel->yesButton->click();
    QCOMPARE(picker::cellTexts(*f.picker), QStringList({"3", "9", "11"}));
}

void tst_PickerBase::resetClearsEveryColumn()
{
    Fixture f;
    for (int i = 0; i < 3; ++i)
        f.picker->setColumnValue(i, i + 1);
    // This column holds 3 when it is hidden, so its return to "c2" shows that a reset also covers
    // hidden columns.
    f.picker->setColumnVisible(2, false);
    f.show();

    // By default the panel has no reset button.
    PickerPanel *panel = picker::click(f.picker);
    QVERIFY(panel && !panel->isResetEnabled());
    // Closes the first panel; the reset setting is then checked on a panel opened after the
    // change.
    panel->cancelButton->click();

    f.picker->setResetEnabled(true);
    QVERIFY(f.picker->isRestEnabled());
    panel = picker::click(f.picker);
    QVERIFY(panel && panel->isResetEnabled());
    panel->resetButton->click();
    QCOMPARE(picker::cellTexts(*f.picker), QStringList({"c0", "c1", "c2"}));
    // The flag must go back to false together with the text, or a cell would show its name while
    // still marked as holding a value.
    for (PickerColumnButton *cell : f.picker->columns)
        QCOMPARE(cell->property("hasValue"), QVariant(false));
}

void tst_PickerBase::tightColumn_data()
{
    QTest::addColumn<QVariantList>("items");
    QTest::newRow("numbers") << pickerRange(1, 31);
    QTest::newRow("words") << QVariantList({"a", "September", "May"});
    QTest::newRow("no items") << QVariantList();
}

void tst_PickerBase::tightColumn()
{
    QFETCH(QVariantList, items);
    PickerBase picker;
    // The starting width of 77 is what the row without items expects to find unchanged.
    picker.addColumn(QStringLiteral("x"), items, 77);
    picker.setColumnTight(0);
    int widest = 0;
    // Measured with the picker's own font, so the expected width holds for whatever font the
    // platform uses. The column is then this text width plus 30.
    for (const QVariant &item : items)
        widest = std::max(widest, picker.fontMetrics().horizontalAdvance(item.toString()));
    // A column without items keeps its width.
    QCOMPARE(picker.columns[0]->width(), items.isEmpty() ? 77 : widest + 30);
}

void tst_PickerBase::panelOffset_data()
{
    QTest::addColumn<int>("hint");
    QTest::addColumn<int>("width");
    QTest::addColumn<QPoint>("offset");
    // Half the difference is (240 - 251) / 2 = -5.5 and becomes -6. Plain integer division in C++
    // would cut it to -5, so the rounding has to go down and not toward zero.
    QTest::newRow("odd difference rounds down") << 251 << 240 << QPoint(-6, -148);
    QTest::newRow("same width") << 240 << 240 << QPoint(0, -148);
    // (240 - 230) / 2 = 5: a panel narrower than the picker moves right to stay centred.
    QTest::newRow("wider picker") << 230 << 240 << QPoint(5, -148);
    QTest::newRow("three panel columns") << 266 << 240 << QPoint(-13, -148);
}

void tst_PickerBase::panelOffset()
{
    QFETCH(int, hint);
    QFETCH(int, width);
    QFETCH(QPoint, offset);
    QCOMPARE(pickerPanelOffset(hint, width), offset);
}

void tst_PickerBase::panelOpensOverPicker()
{
    Fixture f;
    f.show();
    PickerPanel *panel = picker::click(f.picker);
    QVERIFY(panel);
    QCOMPARE(panel->parentWidget(), f.picker);
    // Three columns of 88 and two lines: the view is 266 wide over 240.
    QCOMPARE(panel->vBoxLayout->sizeHint().width(), 266);
    // From (240 - 266) / 2 = -13, as in the last row of panelOffset_data.
    const QPoint at = f.picker->mapToGlobal(QPoint(-13, -148));
    // The panel's window starts another 12 pixels left and 4 up from that point, so its corner
    // lies at (-25, -152) from the picker's.
    QCOMPARE(panel->pos(), at - QPoint(12, 4));
    QVERIFY(panel->ani && panel->ani->state() == QAbstractAnimation::Running);
    // The opening animation has only begun, so the panel does not yet count as expanded.
    QVERIFY(!panel->isExpanded);
}

void tst_PickerBase::hiddenPanelsDoNotPileUp()
{
    Fixture f;
    f.show();
    // The QPointers show when a panel is really destroyed, not merely hidden.
    QPointer<PickerPanel> first = picker::click(f.picker);
    QVERIFY(first);
    // What an outside click does to a pop-up.
    first->hide();
    QPointer<PickerPanel> second = picker::click(f.picker);
    QVERIFY(second && second != first);
    // Opening the second panel removes the hidden first one, so the picker is left with a single
    // panel child.
    QVERIFY(!first);
    QCOMPARE(f.picker->findChildren<PickerPanel *>().size(), 1);

    // A panel that is fading out is left to delete itself.
    second->cancelButton->click();
    // Cancelling starts the panel's own closing, so although it is hidden as well, the next click
    // must not delete it early. It is still there right after the third panel opens and goes away
    // by itself within the timeout.
    second->hide();
    QPointer<PickerPanel> third = picker::click(f.picker);
    QVERIFY(second);
    QTRY_VERIFY_WITH_TIMEOUT(!second, 5000);
    QVERIFY(third);
}

void tst_PickerBase::hoverAndPressReachEveryCell()
{
    Fixture f;
    // The third cell is hidden, yet the lists below expect all three flags to change.
    f.picker->setColumnVisible(2, false);
    f.show();
    auto flags = [&](const char *name) {
        QList<bool> list;
        for (PickerColumnButton *cell : f.picker->columns)
            list << cell->property(name).toBool();
        return list;
    };
    const QList<bool> all{true, true, true};
    const QList<bool> none{false, false, false};

    // Sent by hand so that the hover state does not depend on the real cursor. A QEnterEvent
    // carries the local, window and global positions.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), f.picker->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(f.picker, &enter);
    QCOMPARE(flags("enter"), all);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.picker, &leave);
    QCOMPARE(flags("enter"), none);

    // A press on a cell is a press on the picker.
    QTest::mousePress(f.picker, Qt::LeftButton, Qt::NoModifier, f.picker->columns[0]->geometry().center());
    QCOMPARE(flags("pressed"), all);
    // The press only marks the cells; the panel opens on the release.
    QVERIFY(!picker::openPanel(f.picker));
    QTest::mouseRelease(f.picker, Qt::LeftButton, Qt::NoModifier, f.picker->columns[0]->geometry().center());
    QCOMPARE(flags("pressed"), none);
    QVERIFY(picker::openPanel(f.picker));
}

void tst_PickerBase::clearColumnsStartsAfresh()
{
    Fixture f;
    PickerBase empty;
    // Clearing a picker that has no columns must be harmless.
    empty.clearColumns();
    QVERIFY(empty.columns.isEmpty());

    QPointer<PickerColumnButton> old = f.picker->columns[0];
    f.picker->clearColumns();
    QVERIFY(f.picker->columns.isEmpty());
    QCOMPARE(f.picker->hBoxLayout->count(), 0);
    // The cell leaves the picker at once but is destroyed later from the event loop, so right
    // after the call it is alive without a parent.
    QVERIFY(old && !old->parent());
    QTRY_VERIFY(!old);

    // The new column takes index 0 again and, as the last column, has no border; nothing of the
    // earlier columns carries over.
    f.picker->addColumn(QStringLiteral("fresh"), pickerRange(0, 1), 50);
    f.picker->setColumnValue(0, 1);
    QCOMPARE(f.picker->columns[0]->text(), QStringLiteral("1"));
    QCOMPARE(f.picker->columns[0]->property("hasBorder"), QVariant(false));
}

void tst_PickerBase::setColumnAndInitialValue()
{
    Fixture f;
    f.show();
    // Replaces the name, items, width and alignment of an existing column in one call, keeping the
    // same position.
    f.picker->setColumn(1, QStringLiteral("renamed"), pickerRange(5, 6), 60, Qt::AlignRight);
    PickerColumnButton *cell = f.picker->columns[1];
    QCOMPARE(cell->text(), QStringLiteral("renamed"));
    QCOMPARE(cell->items(), QStringList({"5", "6"}));
    QCOMPARE(cell->width(), 60);
    QCOMPARE(cell->property("align"), QVariant("right"));

    f.picker->setColumnInitialValue(0, 7);
    // Has an entry for each of the three columns, invalid where no initial value was set. The
    // number 7 comes back as text, like an ordinary value.
    QCOMPARE(f.picker->initialValue(), QVariantList({QVariant("7"), QVariant(), QVariant()}));
    // Nothing shows an initial value.
    QCOMPARE(f.picker->columns[0]->text(), QStringLiteral("c0"));
}

QTEST_MAIN(tst_PickerBase)
#include "tst_picker_base.moc"
