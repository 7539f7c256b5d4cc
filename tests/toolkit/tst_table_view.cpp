/*
 * Checks a styled table widget and a styled model view by performing mouse, key and API operations
 * and then reading the row state held by their delegate. Where a data row names a kind, withTable
 * turns it into a shown 4 by 3 table and hands that to a generic lambda, so one body serves both
 * classes. The delegate's hoverRow, pressedRow and selectedRows are a copy of the view's state,
 * and the cases pin down when that copy is brought up to date. The theme is shared by the whole
 * process, so init sets it back before each case.
 */
#include "item_view_probe.h"

#include "toolkit/components/widgets/table_view.h"

#include <QScrollBar>
#include <QStandardItemModel>

using namespace lumetta;

namespace {

// A shown table of 4 rows and 3 columns, 100 pixels each, with room below the rows.
template <class T>
void prepare(T &table)
{
    for (int c = 0; c < 3; ++c)
        table.setColumnWidth(c, 100);
    table.resize(420, 300);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
}

void populate(TableWidget &table)
{
    table.setRowCount(4);
    table.setColumnCount(3);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            table.setItem(r, c, new QTableWidgetItem(QStringLiteral("%1,%2").arg(r).arg(c)));
    prepare(table);
}

// Runs the body on a TableWidget ("widget") or a TableView over a model ("view").
template <class Body>
void withTable(const QString &kind, Body body)
{
    // Any name other than "widget" gives the view. The body is instantiated for both table types,
    // so it may use only members the two share unless a call is guarded by if constexpr. It must
    // return void, because a failing QVERIFY or QCOMPARE leaves through a bare return.
    if (kind == QLatin1String("widget")) {
        TableWidget table;
        populate(table);
        body(table);
    } else {
        // Declared before the view and therefore destroyed after it; the view does not own its
        // model.
        QStandardItemModel model(4, 3);
        TableView table;
        table.setModel(&model);
        prepare(table);
        body(table);
    }
}

// The point is in viewport coordinates, so clicks must go to the viewport. With 100 pixel columns,
// 38 pixel rows and no scrolling, cell (1, 1) covers x 100 to 199 and y 38 to 75, and its centre
// is (149, 56).
QPoint cellCentre(const QAbstractItemView &view, int row, int column)
{
    return view.visualRect(view.model()->index(row, column)).center();
}

// The parentheses of the call keep a braced list with commas together as one macro argument, and
// the result has the type of selectedRows, which QCOMPARE needs.
QSet<int> rows(std::initializer_list<int> list)
{
    return QSet<int>(list);
}

void addKinds()
{
    QTest::addColumn<QString>("kind");
}

} // namespace

class tst_TableView : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs init before each data row too. The last slot ends in the dark theme, and
    // cleanupTestCase is what puts light back after it.
    void init() { setTheme(Theme::LIGHT); }
    void cleanupTestCase() { setTheme(Theme::LIGHT); }

    void defaults_data();
    void defaults();
    void mouseButtons_data();
    void mouseButtons();
    void noSelectionHandsOverOnlyHover_data();
    void noSelectionHandsOverOnlyHover();
    void selectionOperationsRefresh_data();
    void selectionOperationsRefresh();
    void currentItemCommand_data();
    void currentItemCommand();
    void currentCellWithoutItem();
    void replacedDelegateReceivesState();
    void borderVisible_data();
    void borderVisible();
    void borderRadiusSurvivesTheme();
};

void tst_TableView::defaults_data()
{
    addKinds();
    QTest::newRow("TableWidget") << "widget";
    QTest::newRow("TableView") << "view";
}

void tst_TableView::defaults()
{
    QFETCH(QString, kind);
    withTable(kind, [&](auto &table) {
        QCOMPARE(QString::fromLatin1(table.metaObject()->className()),
                 kind == "widget" ? QStringLiteral("TableWidget") : QStringLiteral("TableView"));
        QVERIFY(!table.showGrid());
        QVERIFY(table.alternatingRowColors());
        QVERIFY(table.hasMouseTracking());
        QCOMPARE(table.selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(table.selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(table.verticalHeader()->defaultSectionSize(), 38);
        QCOMPARE(table.rowHeight(2), 38);
        QVERIFY(!table.horizontalHeader()->highlightSections());
        QVERIFY(!table.verticalHeader()->highlightSections());
        QCOMPARE(table.itemDelegate(), table.delegate);
        QCOMPARE(table.delegate->parent(), &table);
        QVERIFY(table.scrollDelagate);
        QCOMPARE(table.verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
        // property() gives an invalid QVariant for a dynamic property that was never set. These
        // two appear once setBorderVisible and setBorderRadius have been called.
        QVERIFY(!table.property("isBorderVisible").isValid());
        QVERIFY(!table.property("lightCustomQss").isValid());
        QVERIFY(!table.isSelectRightClickedRow());
        // setProperty returns true only for a property declared in the class; for a dynamic one it
        // returns false although the value is stored. The getter after it shows that the property
        // and isSelectRightClickedRow share one flag.
        QVERIFY(table.setProperty("selectRightClickedRow", true));
        QVERIFY(table.isSelectRightClickedRow());
        QVERIFY(table.styleSheet().contains(QStringLiteral("QTableView")));
    });
}

void tst_TableView::mouseButtons_data()
{
    addKinds();
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("selectRightClicked");
    QTest::addColumn<bool>("overCell");
    QTest::addColumn<bool>("releaseOverCell");
    QTest::addColumn<int>("pressedAfterPress");
    // QAbstractItemView emits pressed for a press on an enabled cell whatever the button, so 0
    // signals over a cell shows that the press was kept from the base class.
    QTest::addColumn<int>("pressedSignals");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<QList<int>>("selectedAfterRelease");
    QTest::addColumn<int>("pressedAfterRelease");

    const int L = Qt::LeftButton, R = Qt::RightButton, M = Qt::MiddleButton;
    for (const char *kind : {"widget", "view"}) {
        // Returns a reference so that the caller can go on streaming into the same row. QTestData
        // cannot be copied, so a plain auto return type would not compile.
        auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s %s", kind, name) << QString::fromLatin1(kind); };
        // Row 3 is selected and current before the press.
        row("left click") << L << false << true << true << 1 << 1 << 1 << QList<int>{1} << -1;
        // With the flag off a right press still marks row 1 as pressed for painting, but row 3
        // stays current and selected and no signal is sent.
        row("right, flag off") << R << false << true << true << 1 << 0 << 3 << QList<int>{3} << -1;
        row("right, flag on") << R << true << true << true << 1 << 1 << 1 << QList<int>{1} << -1;
        row("middle, flag off") << M << false << true << true << 1 << 0 << 3 << QList<int>{3} << 1;
        row("middle released over no cell") << M << false << true << false << 1 << 0 << 3 << QList<int>{3} << -1;
        row("right over no cell") << R << false << false << false << -1 << 0 << 3 << QList<int>{3} << -1;
    }
}

void tst_TableView::mouseButtons()
{
    QFETCH(QString, kind);
    QFETCH(int, button);
    QFETCH(bool, selectRightClicked);
    QFETCH(bool, overCell);
    QFETCH(bool, releaseOverCell);
    QFETCH(int, pressedAfterPress);
    QFETCH(int, pressedSignals);
    QFETCH(int, currentRow);
    QFETCH(QList<int>, selectedAfterRelease);
    QFETCH(int, pressedAfterRelease);
    withTable(kind, [&](auto &table) {
        table.setSelectRightClickedRow(selectRightClicked);
        table.setCurrentIndex(table.model()->index(3, 0));
        QCOMPARE(table.delegate->selectedRows, rows({3}));
        QSignalSpy pressed(&table, &QAbstractItemView::pressed);

        const QPoint cell = cellCentre(table, 1, 1);
        // A viewport point, so the header height is taken off. A header of 30 pixels, for example,
        // gives y = 250, below the end of the rows at 4 * 38 = 152. The indexAt check catches a
        // layout in which this no longer holds.
        const QPoint empty(150, 280 - table.horizontalHeader()->height());
        QVERIFY(!table.indexAt(empty).isValid());
        const auto b = Qt::MouseButton(button);
        QTest::mousePress(table.viewport(), b, {}, overCell ? cell : empty);
        QCOMPARE(table.delegate->pressedRow, pressedAfterPress);
        QCOMPARE(pressed.size(), pressedSignals);
        // The painter learns the new selection only at the release.
        QCOMPARE(table.delegate->selectedRows, rows({3}));

        QTest::mouseRelease(table.viewport(), b, {}, releaseOverCell ? cell : empty);
        QCOMPARE(table.currentIndex().row(), currentRow);
        QCOMPARE(table.delegate->selectedRows, QSet<int>(selectedAfterRelease.begin(), selectedAfterRelease.end()));
        QCOMPARE(table.delegate->pressedRow, pressedAfterRelease);
    });
}

void tst_TableView::noSelectionHandsOverOnlyHover_data()
{
    addKinds();
    QTest::newRow("TableWidget") << "widget";
    QTest::newRow("TableView") << "view";
}

void tst_TableView::noSelectionHandsOverOnlyHover()
{
    QFETCH(QString, kind);
    withTable(kind, [&](auto &table) {
        table.setSelectionMode(QAbstractItemView::NoSelection);
        emit table.entered(table.model()->index(2, 1));
        QCOMPARE(table.delegate->hoverRow, 2);
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cellCentre(table, 1, 1));
        QCOMPARE(table.delegate->pressedRow, -1);
        table.selectAll();
        table.selectRow(1);
        QVERIFY(table.delegate->selectedRows.isEmpty());

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&table, &leave);
        QCOMPARE(table.delegate->hoverRow, -1);
    });
}

void tst_TableView::selectionOperationsRefresh_data()
{
    addKinds();
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QList<int>>("expected");
    // Each case starts with row 1 current and selected. Shift key down therefore extends to {1,
    // 2}, and a change made straight on the selection model still shows the old {1}.
    for (const char *kind : {"widget", "view"}) {
        auto row = [&](const char *op, QList<int> expected) {
            QTest::addRow("%s %s", kind, op) << QString::fromLatin1(kind) << QString::fromLatin1(op) << expected;
        };
        row("selectAll", {0, 1, 2, 3});
        row("selectRow", {2});
        row("clearSelection", {});
        row("setCurrentIndex", {2});
        row("header click", {2});
        row("key down", {2});
        row("shift key down", {1, 2});
        row("selection model alone", {1});
    }
    QTest::addRow("widget setCurrentItem") << "widget" << "setCurrentItem" << QList<int>{2};
    QTest::addRow("widget setCurrentCell") << "widget" << "setCurrentCell" << QList<int>{2};
}

void tst_TableView::selectionOperationsRefresh()
{
    QFETCH(QString, kind);
    QFETCH(QString, operation);
    QFETCH(QList<int>, expected);
    withTable(kind, [&](auto &table) {
        table.setCurrentIndex(table.model()->index(1, 0));
        QCOMPARE(table.delegate->selectedRows, rows({1}));
        const QModelIndex target = table.model()->index(2, 0);

        if (operation == "selectAll") {
            table.selectAll();
        } else if (operation == "selectRow") {
            table.selectRow(2);
        } else if (operation == "clearSelection") {
            table.clearSelection();
        } else if (operation == "setCurrentIndex") {
            table.setCurrentIndex(target);
        } else if (operation == "header click") {
            QHeaderView *header = table.verticalHeader();
            // Row 2 starts at 2 * 38 = 76 and 19 is half a row, so the click lands at y = 95, in
            // the middle of the section. The header is a scroll area itself, which is why its
            // viewport gets the click.
            const QPoint pos(header->width() / 2, header->sectionViewportPosition(2) + 19);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, pos);
        } else if (operation == "key down") {
            QTest::keyClick(&table, Qt::Key_Down);
        } else if (operation == "shift key down") {
            QTest::keyClick(&table, Qt::Key_Down, Qt::ShiftModifier);
            // QTest releases Shift with the modifier still set; the application
            // would keep Shift held for every later case.
            QTest::keyRelease(&table, Qt::Key_Shift);
        } else if (operation == "selection model alone") {
            // Past the table's own operations: seen only at the next refresh.
            table.selectionModel()->select(target, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        } else if constexpr (std::is_same_v<std::decay_t<decltype(table)>, TableWidget>) {
            // This branch is discarded for a TableView, so item() and setCurrentCell need to exist
            // on TableWidget only. decltype(table) is a reference type, hence the decay before the
            // comparison. A new operation needs its own branch above, as an unknown name ends in
            // setCurrentCell here.
            if (operation == "setCurrentItem")
                table.setCurrentItem(table.item(2, 1));
            else
                table.setCurrentCell(2, 1);
        }
        // Read without waiting, so an operation that refreshes the delegate has to do so before it
        // returns.
        QCOMPARE(table.delegate->selectedRows, QSet<int>(expected.begin(), expected.end()));
    });
}

void tst_TableView::currentItemCommand_data()
{
    QTest::addColumn<bool>("viaCell");
    QTest::addColumn<int>("command"); // -1: none given
    QTest::addColumn<QList<int>>("expected");
    // Qt's one-argument form selects the row of the new current item alone.
    for (bool viaCell : {false, true}) {
        const char *form = viaCell ? "setCurrentCell" : "setCurrentItem";
        QTest::addRow("%s without command", form) << viaCell << -1 << QList<int>{2};
        // NoUpdate has the value 0. Passed as a command it acts like no command, so row 2 ends up
        // selected alone and the selection does not stay at {0}.
        QTest::addRow("%s with no flag", form) << viaCell << int(QItemSelectionModel::NoUpdate) << QList<int>{2};
        QTest::addRow("%s adding to the selection", form)
            << viaCell << int(QItemSelectionModel::Select | QItemSelectionModel::Rows) << QList<int>{0, 2};
    }
}

void tst_TableView::currentItemCommand()
{
    QFETCH(bool, viaCell);
    QFETCH(int, command);
    QFETCH(QList<int>, expected);
    TableWidget table;
    populate(table);
    table.selectRow(0);
    // A default-made SelectionCommand stands for no command given and is distinct from one holding
    // the flags 0, which is why -1 and not 0 marks it in the data.
    const SelectionCommand cmd = command < 0 ? SelectionCommand()
                                             : SelectionCommand(QItemSelectionModel::SelectionFlags(command));
    if (viaCell)
        table.setCurrentCell(2, 1, cmd);
    else
        table.setCurrentItem(table.item(2, 1), cmd);
    QCOMPARE(table.currentItem(), table.item(2, 1));
    QCOMPARE(table.delegate->selectedRows, QSet<int>(expected.begin(), expected.end()));
}

void tst_TableView::currentCellWithoutItem()
{
    TableWidget table;
    table.setRowCount(3);
    table.setColumnCount(3);
    table.setItem(0, 0, new QTableWidgetItem(QStringLiteral("only")));
    table.setCurrentCell(0, 0);
    QCOMPARE(table.currentIndex(), table.model()->index(0, 0));
    // Cell (2, 1) has no QTableWidgetItem. The call acts as if given no item: the current index
    // becomes invalid and the selection empties, where a plain QTableWidget would make the empty
    // cell current.
    table.setCurrentCell(2, 1);
    QVERIFY(!table.currentIndex().isValid());
    QVERIFY(table.delegate->selectedRows.isEmpty());
}

void tst_TableView::replacedDelegateReceivesState()
{
    withTable(QStringLiteral("view"), [&](auto &table) {
        TableItemDelegate *old = table.delegate;
        // QAbstractItemView does not take ownership of a delegate, so the parent is what frees
        // this one.
        auto *replacement = new TableItemDelegate(&table);
        table.setItemDelegate(replacement);
        QCOMPARE(table.itemDelegate(), replacement);
        QCOMPARE(table.delegate, replacement);
        emit table.entered(table.model()->index(2, 0));
        table.selectRow(1);
        QCOMPARE(replacement->hoverRow, 2);
        QCOMPARE(replacement->selectedRows, rows({1}));
        QCOMPARE(old->hoverRow, -1);
        QVERIFY(old->selectedRows.isEmpty());
        // The old painter is not destroyed.
        QCOMPARE(old->parent(), &table);
    });
}

void tst_TableView::borderVisible_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("border");
    QTest::newRow("light") << false << QColor(0, 0, 0, 15);
    QTest::newRow("dark") << true << QColor(255, 255, 255, 21);
}

void tst_TableView::borderVisible()
{
    QFETCH(bool, dark);
    QFETCH(QColor, border);
    viewprobe::ThemeScope theme(dark);
    withTable(QStringLiteral("widget"), [&](auto &table) {
        // Pending events are processed first so that the restyle has reached the picture. The
        // pixel is the middle of the lowest line, (210, 299) for 420 by 300, and an alpha of 0
        // there means no border.
        auto bottomEdge = [&] {
            QApplication::processEvents();
            return table.grab().toImage().pixelColor(table.width() / 2, table.height() - 1);
        };
        QCOMPARE(bottomEdge().alpha(), 0);
        table.setBorderVisible(true);
        QCOMPARE(table.property("isBorderVisible").toBool(), true);
        QVERIFY2(viewprobe::sameFill(bottomEdge(), border), qPrintable(viewprobe::describe(bottomEdge())));
        table.setBorderVisible(false);
        QCOMPARE(bottomEdge().alpha(), 0);
    });
}

void tst_TableView::borderRadiusSurvivesTheme()
{
    TableView table;
    table.setBorderRadius(0);
    const QString rule = QStringLiteral("QTableView{border-radius: 0px}");
    // The rule is stored once for each theme, and the sheet built for a new theme takes in its own
    // copy. With one of the two missing, the radius would be lost on a switch.
    QCOMPARE(table.property("lightCustomQss").toString(), rule);
    QCOMPARE(table.property("darkCustomQss").toString(), rule);
    QVERIFY(table.styleSheet().contains(rule));
    setTheme(Theme::DARK);
    QVERIFY(table.styleSheet().contains(rule));
    // The dark border colour shows that the sheet really was rebuilt; without it the rule could
    // have survived just because nothing had changed.
    QVERIFY(table.styleSheet().contains(QStringLiteral("rgba(255, 255, 255, 21)")));
    table.setBorderRadius(8);
    QVERIFY(table.styleSheet().contains(QStringLiteral("QTableView{border-radius: 8px}")));
    // A second call replaces the stored rule and does not add to it.
    QVERIFY(!table.styleSheet().contains(rule));
}

QTEST_MAIN(tst_TableView)
#include "tst_table_view.moc"
