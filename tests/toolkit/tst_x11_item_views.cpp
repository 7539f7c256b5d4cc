/*
 * Shows a table, a list and a tree side by side and follows the pointer across them in both
 * themes. The page builds and fills the views in its constructor, and the test moves the mouse
 * from one viewport to the next while polling the row that the delegates report as hovered. In
 * between it reads one pixel of the table's hover fill. The theme is application-wide, so it is
 * set before the page is built and put back to light after the last row.
 */
#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/list_view.h"
#include "toolkit/components/widgets/table_view.h"
#include "toolkit/components/widgets/tree_view.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QtTest>

using namespace lumetta;

namespace {

// A table, a list and a tree with a few rows each, on the theme's window colour.
class ViewPage : public QWidget
{
public:
    // Reads the theme once for the background colour, so a page built before setTheme() would keep
    // the old colour. The views get no parent here: adding them to the layout makes them children
    // of the page, which then deletes them.
    ViewPage()
    {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, isDarkTheme() ? QColor(39, 39, 39) : QColor(249, 249, 249));
        setPalette(p);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->setSpacing(16);

        table = new TableWidget;
        table->setColumnCount(3);
        table->setRowCount(6);
        table->setHorizontalHeaderLabels({QStringLiteral("Title"), QStringLiteral("Artist"), QStringLiteral("Year")});
        table->verticalHeader()->hide();
        const QStringList titles{"Aurora", "Borealis", "Cascade", "Delta", "Ember", "Fjord"};
        for (int r = 0; r < 6; ++r) {
            auto *title = new QTableWidgetItem(titles[r]);
            // Only rows 1 and 4 get a check state. An item without one has no check box, so the
            // table shows ticked, empty and box-less rows together.
            if (r == 1)
                title->setCheckState(Qt::Checked);
            else if (r == 4)
                title->setCheckState(Qt::Unchecked);
            table->setItem(r, 0, title);
            table->setItem(r, 1, new QTableWidgetItem(QStringLiteral("Artist %1").arg(r + 1)));
            table->setItem(r, 2, new QTableWidgetItem(QString::number(2000 + r)));
        }
        table->setColumnWidth(0, 130);
        table->setBorderVisible(true);
        table->setBorderRadius(8);
        // Row 2 is selected while the test hovers row 4, so the selection does not colour the
        // pixel it reads.
        table->selectRow(2);
        layout->addWidget(table, 3);

        list = new ListWidget;
        for (const QString &text : titles)
            list->addItem(text);
        list->item(3)->setCheckState(Qt::PartiallyChecked);
        list->setCurrentRow(1);
        layout->addWidget(list, 1);

        tree = new TreeWidget;
        tree->setHeaderLabels({QStringLiteral("Library")});
        // An item built with a parent adds itself to that parent and is deleted with it, so the
        // items need no further call.
        auto *music = new QTreeWidgetItem(tree, {QStringLiteral("Music")});
        new QTreeWidgetItem(music, {QStringLiteral("Albums")});
        auto *checked = new QTreeWidgetItem(music, {QStringLiteral("Playlists")});
        checked->setCheckState(0, Qt::Checked);
        new QTreeWidgetItem(tree, {QStringLiteral("Videos")});
        tree->expandAll();
        tree->setCurrentItem(music);
        tree->setBorderVisible(true);
        layout->addWidget(tree, 1);
    }

    TableWidget *table;
    ListWidget *list;
    TreeWidget *tree;
};

} // namespace

// The item views under a real pointer, and how they look in both themes.
class tst_X11ItemViews : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase() { setTheme(Theme::LIGHT); }
    void pointerHoversTableRow_data();
    void pointerHoversTableRow();
};

void tst_X11ItemViews::pointerHoversTableRow_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void tst_X11ItemViews::pointerHoversTableRow()
{
    QFETCH(bool, dark);
    setTheme(dark ? Theme::DARK : Theme::LIGHT);
    ViewPage page;
    page.resize(900, 340);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    TableWidget *table = page.table;
    // The 16 px margin starts at x 884 and y 324 on this 900 by 340 page, so (890, 330) lies
    // outside the views and the next move enters the table from elsewhere.
    QTest::mouseMove(&page, QPoint(890, 330));
    // visualRect() answers in viewport coordinates, which is why the move below is sent to the
    // viewport and not to the table.
    const QRect row = table->visualRect(table->model()->index(4, 2));
    QTest::mouseMove(table->viewport(), row.center());
    QTRY_COMPARE(table->delegate->hoverRow, 4);

    // The viewport is transparent: its pixels are the row fill alone.
    const QImage viewport = table->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Stays close to the right and top edges of the cell, away from the year in its middle.
    const QColor pixel = viewport.pixelColor(row.right() - 10, row.top() + 4);
    // Alpha may be 11 to 13 to allow for rounding. The fill is a faint white in dark (red 255) and
    // a faint black in light (red 0).
    QVERIFY2(qAbs(pixel.alpha() - 12) <= 1 && pixel.red() == (dark ? 255 : 0),
             qPrintable(QStringLiteral("rgba %1 %2").arg(pixel.red()).arg(pixel.alpha())));

    // Going over to the tree must clear the table's hover, and -1 stands for no row.
    QTest::mouseMove(page.tree->viewport(), page.tree->visualItemRect(page.tree->topLevelItem(1)).center());
    QTRY_COMPARE(table->delegate->hoverRow, -1);
    QTest::mouseMove(page.list->viewport(), page.list->visualItemRect(page.list->item(4)).center());
    QTRY_COMPARE(page.list->delegate->hoverRow, 4);

    QVERIFY(page.grab().save(dark ? QStringLiteral("item_views_dark.png") : QStringLiteral("item_views_light.png")));
}

QTEST_MAIN(tst_X11ItemViews)
#include "tst_x11_item_views.moc"
