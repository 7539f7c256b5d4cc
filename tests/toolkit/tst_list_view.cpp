/*
 * Checks ListWidget and ListView through their state, through single rows painted by the delegate
 * and through images of the viewport. The delegate keeps its own pressed row and set of selected
 * rows beside Qt's selection model and paints from these, so several tests compare that set with
 * the selection asked for. The toolkit's own calls and handled events bring the set up to date; a
 * selection made by Qt alone is noticed at the next refresh. Pixel tests need the list shown and
 * laid out first, which populate() does.
 */
#include "item_view_probe.h"

#include "toolkit/components/widgets/list_view.h"

#include <QPainter>
#include <QScrollBar>
#include <QStringListModel>

using namespace lumetta;

namespace {

constexpr int kItemHeight = 40;

// Waiting for exposure lets the rows be laid out before the tests read their rectangles.
void populate(ListWidget &list, int count = 5)
{
    for (int i = 0; i < count; ++i) {
        auto *item = new QListWidgetItem;
        item->setSizeHint(QSize(200, kItemHeight));
        list.addItem(item);
    }
    list.resize(300, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
}

// One row painted alone: its rectangle is given, the fill is that less 2 pixels above and below.
QImage paintRow(ListWidget &list, const QRect &rect, int row)
{
    // The image starts transparent, so a pixel the delegate leaves alone has alpha 0.
    QImage image(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.initFrom(list.viewport());
    option.widget = &list;
    option.rect = rect;
    list.delegate->paint(&painter, option, list.model()->index(row, 0));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class tst_ListView : public QObject
{
    Q_OBJECT

private slots:
    void init() { setTheme(Theme::LIGHT); }
    void cleanupTestCase() { setTheme(Theme::LIGHT); }

    void defaults_data();
    void defaults();
    void indicator_data();
    void indicator();
    void rowFill_data();
    void rowFill();
    void noIndicatorWhenScrolledSideways();
    void rightPressShowsPressedOnly_data();
    void rightPressShowsPressedOnly();
    void currentRowCommand_data();
    void currentRowCommand();
    void currentItemGoesThroughRow();
    void qtSelectAllSeenAtNextRefresh();
};

void tst_ListView::defaults_data()
{
    QTest::addColumn<bool>("model");
    QTest::newRow("ListWidget") << false;
    QTest::newRow("ListView") << true;
}

void tst_ListView::defaults()
{
    QFETCH(bool, model);
    // Either list is owned through the shared base QListView. The delegate is copied out inside
    // each branch, because the base type does not have that member.
    std::unique_ptr<QListView> owner;
    QAbstractItemView *view = nullptr;
    TableItemDelegate *delegate = nullptr;
    if (model) {
        auto *list = new ListView;
        delegate = list->delegate;
        QVERIFY(list->scrollDelegate);
        QVERIFY(!list->isSelectRightClickedRow());
        owner.reset(list);
    } else {
        auto *list = new ListWidget;
        delegate = list->delegate;
        QVERIFY(list->scrollDelegate);
        owner.reset(list);
    }
    view = owner.get();
    QCOMPARE(QString::fromLatin1(view->metaObject()->className()), model ? QStringLiteral("ListView") : QStringLiteral("ListWidget"));
    QVERIFY(qobject_cast<ListItemDelegate *>(delegate));
    QCOMPARE(view->itemDelegate(), delegate);
    QCOMPARE(view->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(!view->alternatingRowColors());
    QVERIFY(view->hasMouseTracking());
    QCOMPARE(view->verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The policy keeps the bar on while its style makes it 0 pixels high, so it takes no visible
    // room.
    QCOMPARE(view->horizontalScrollBar()->styleSheet(), QStringLiteral("QScrollBar:horizontal{height: 0px}"));
    QVERIFY(view->styleSheet().contains(QStringLiteral("ListWidget")));
    QCOMPARE(delegate->tooltipDelegate->tooltipType, ItemViewToolTipType::LIST);
    QVERIFY(view->setProperty("selectRightClickedRow", true));
    QCOMPARE(view->property("selectRightClickedRow").toBool(), true);
}

void tst_ListView::indicator_data()
{
    QTest::addColumn<int>("fillHeight");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<int>("inset");
    QTest::addColumn<int>("height");
    // The bar's height is the fill less the inset at both ends: 35 - 2 x 9 = 17, and pressed 35 -
    // 2 x 12 = 11. The pressed inset is 0.35 of the fill, here 12.25 rounded to 12.
    QTest::newRow("35 px") << 35 << false << 9 << 17;
    QTest::newRow("35 px pressed") << 35 << true << 12 << 11;
    // 0.35 x 30 = 10.5: the tie goes to the even 10.
    QTest::newRow("30 px pressed") << 30 << true << 10 << 10;
    QTest::newRow("34 px") << 34 << false << 9 << 16;
}

void tst_ListView::indicator()
{
    QFETCH(int, fillHeight);
    QFETCH(bool, pressed);
    QFETCH(int, inset);
    QFETCH(int, height);
    ListWidget list;
    populate(list);
    list.delegate->setSelectedRows({list.model()->index(1, 0)});
    if (pressed)
        list.delegate->setPressedRow(1);

    // Two pixels more above and below than the fill. For a fill of 35 the row covers y 50 to 88,
    // the fill 52 to 86 and the unpressed bar 61 to 77.
    const QRect rect(0, 50, 200, fillHeight + 4);
    const QImage image = paintRow(list, rect, 1);
    const int fillTop = rect.y() + 2;
    // At the very left of the viewport.
    const auto run = viewprobe::accentRun(image, 1, rect.top(), rect.bottom());
    QCOMPARE(run.first - fillTop, inset);
    QCOMPARE(run.second - run.first + 1, height);
    // Column 0 is in the accent colour and column 3 is not, so the bar is at most 3 pixels wide.
    QVERIFY(viewprobe::isAccent(image.pixelColor(0, fillTop + fillHeight / 2)));
    QVERIFY(!viewprobe::isAccent(image.pixelColor(3, fillTop + fillHeight / 2)));
}

void tst_ListView::rowFill_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<int>("alpha");
    QTest::newRow("hovered light") << false << false << true << 12;
    QTest::newRow("hovered dark") << true << false << true << 12;
    QTest::newRow("selected") << false << true << false << 17;
    QTest::newRow("selected hovered dark") << true << true << true << 25;
}

void tst_ListView::rowFill()
{
    QFETCH(bool, dark);
    QFETCH(bool, selected);
    QFETCH(bool, hovered);
    QFETCH(int, alpha);
    viewprobe::ThemeScope theme(dark);
    ListWidget list;
    populate(list);
    if (selected)
        list.setCurrentRow(1);
    // Emitting the signal marks the row as hovered without moving the mouse.
    if (hovered)
        emit list.entered(list.model()->index(1, 0));
    QVERIFY(list.delegate->selectedRows.contains(1) == selected);

    const QImage image = viewprobe::paintViewport(&list);
    const QRect row = list.visualRect(list.model()->index(1, 0));
    const int mid = row.center().y();
    // One rounded fill across the whole row, 2 pixels in from its top and bottom.
    for (int x : {row.left() + 6, row.center().x(), row.right() - 1})
        QVERIFY2(viewprobe::sameFill(image.pixelColor(x, mid), viewprobe::rowFill(alpha)), qPrintable(QString::number(x)));
    // Row top + 1 is still the empty gap and top + 2 the first filled line. At its two ends that
    // line is partly covered because of the round corners, hence the lower alpha.
    QCOMPARE(image.pixelColor(row.center().x(), row.top() + 1).alpha(), 0);
    QVERIFY(viewprobe::sameFill(image.pixelColor(row.center().x(), row.top() + 2), viewprobe::rowFill(alpha)));
    QVERIFY(image.pixelColor(row.left(), row.top() + 2).alpha() < alpha);
    QVERIFY(image.pixelColor(row.right(), row.top() + 2).alpha() < alpha);
    // accentRun() gives -1 as first when the column has no accent, so this asks for a bar in
    // selected rows alone.
    QCOMPARE(viewprobe::accentRun(image, 1, row.top(), row.bottom()).first >= 0, selected);
}

void tst_ListView::noIndicatorWhenScrolledSideways()
{
    ListWidget list;
    populate(list);
    list.item(1)->setSizeHint(QSize(1000, kItemHeight));
    // A size hint of 1000 in a list 300 wide creates the sideways range, but not until the items
    // are laid out again.
    list.doItemsLayout();
    list.setCurrentRow(1);
    QApplication::processEvents();
    QVERIFY(list.horizontalScrollBar()->maximum() > 0);
    list.horizontalScrollBar()->setValue(20);
    const QImage image = viewprobe::paintViewport(&list);
    const QRect row = list.visualRect(list.model()->index(1, 0));
    for (int x = 0; x < 6; ++x)
        QCOMPARE(viewprobe::accentRun(image, x, row.top(), row.bottom()).first, -1);
    // The bar is gone but the selected fill, with its alpha of 17, still covers the row.
    QVERIFY(viewprobe::sameFill(image.pixelColor(100, row.center().y()), viewprobe::rowFill(17)));

    list.horizontalScrollBar()->setValue(0);
    QVERIFY(viewprobe::accentRun(viewprobe::paintViewport(&list), 1, row.top(), row.bottom()).first >= 0);
}

void tst_ListView::rightPressShowsPressedOnly_data()
{
    QTest::addColumn<bool>("selectRightClicked");
    QTest::newRow("flag off") << false;
    QTest::newRow("flag on") << true;
}

void tst_ListView::rightPressShowsPressedOnly()
{
    QFETCH(bool, selectRightClicked);
    ListWidget list;
    populate(list);
    list.setSelectRightClickedRow(selectRightClicked);
    list.setCurrentRow(3);
    QSignalSpy pressed(&list, &QAbstractItemView::pressed);
    const QPoint pos = list.visualRect(list.model()->index(1, 0)).center();
    QTest::mousePress(list.viewport(), Qt::RightButton, {}, pos);
    // The delegate records the press for painting in both cases. With the flag off it has no other
    // effect: no pressed signal comes and row 3 stays current.
    QCOMPARE(list.delegate->pressedRow, 1);
    QCOMPARE(pressed.size(), selectRightClicked ? 1 : 0);
    QCOMPARE(list.currentRow(), selectRightClicked ? 1 : 3);
    QTest::mouseRelease(list.viewport(), Qt::RightButton, {}, pos);
    QCOMPARE(list.delegate->pressedRow, -1);
    QCOMPARE(list.delegate->selectedRows, QSet<int>({selectRightClicked ? 1 : 3}));
}

void tst_ListView::currentRowCommand_data()
{
    QTest::addColumn<int>("command"); // -1: none given
    QTest::addColumn<QList<int>>("selected");
    // A command without flags counts as none given, so row 2 alone is selected. Toggle acts on row
    // 2 and leaves row 0 as it was, giving both rows although the list is in single selection
    // mode.
    QTest::newRow("without command") << -1 << QList<int>{2};
    QTest::newRow("with no flag") << int(QItemSelectionModel::NoUpdate) << QList<int>{2};
    QTest::newRow("toggle") << int(QItemSelectionModel::Toggle) << QList<int>{0, 2};
}

void tst_ListView::currentRowCommand()
{
    QFETCH(int, command);
    QFETCH(QList<int>, selected);
    ListWidget list;
    populate(list);
    list.setCurrentRow(0);
    const SelectionCommand cmd = command < 0 ? SelectionCommand()
                                             : SelectionCommand(QItemSelectionModel::SelectionFlags(command));
    // Qt's one-argument form selects the new row alone; a command with a flag decides itself.
    list.setCurrentRow(2, cmd);
    QCOMPARE(list.currentRow(), 2);
    QCOMPARE(list.delegate->selectedRows, QSet<int>(selected.begin(), selected.end()));
}

void tst_ListView::currentItemGoesThroughRow()
{
    ListWidget list;
    populate(list);
    list.setCurrentItem(list.item(3), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(list.currentRow(), 3);
    QCOMPARE(list.delegate->selectedRows, QSet<int>({3}));
    // An item of another list has no row here: no row is current then.
    QListWidgetItem stranger;
    list.setCurrentItem(&stranger);
    QCOMPARE(list.currentRow(), -1);
}

void tst_ListView::qtSelectAllSeenAtNextRefresh()
{
    QStringListModel model({"a", "b", "c"});
    ListView list;
    list.setModel(&model);
    // In the default single selection selectAll() would do nothing.
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.resize(200, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.selectAll();
    // Qt has selected the rows, but nothing has told the delegate; its set fills at the next call
    // that refreshes it.
    QVERIFY(list.delegate->selectedRows.isEmpty());
    list.setCurrentIndex(model.index(1, 0));
    QCOMPARE(list.delegate->selectedRows, QSet<int>({1}));
    // The same selection made from the keyboard does reach the set, as key events refresh it.
    QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
    QTest::keyRelease(&list, Qt::Key_Control);
    QCOMPARE(list.delegate->selectedRows, QSet<int>({0, 1, 2}));
}

QTEST_MAIN(tst_ListView)
#include "tst_list_view.moc"
