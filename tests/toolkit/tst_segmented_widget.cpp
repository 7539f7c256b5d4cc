/*
 * Exercises the segmented control in its text, tool and toggle forms: adding items, switching, and
 * painting. Painting is checked mostly through the shapes that paintrec records, so positions,
 * pens and brushes can be compared exactly, while glyph colours and single pixels are read from
 * grabbed images. Shape tests with a current item first call placeCurrent, which settles geometry
 * and slide, and then record once. The theme is shared by all tests, so it is set back to light
 * around every row.
 */
#include "paint_recorder.h"
#include "window_fixture.h"

#include "toolkit/base/color.h"
#include "toolkit/base/config.h"
#include "toolkit/base/icon.h"
#include "toolkit/common/animation.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/navigation/segmented_widget.h"

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QtTest>

using lumetta::IconValue;
using lumetta::SorvelIcon;
using lumetta::Theme;
using windowfixture::filledIcon;

namespace {

// The task page's control: three segments with a text and an icon each.
void addTaskSegments(SegmentedWidget &w)
{
    // Nothing is selected here, so the caller decides which segment is current; noCurrentItem
    // depends on that.
    w.addItem(QStringLiteral("downloading"), QStringLiteral("Downloading"), {}, SorvelIcon::DOWNLOAD);
    w.addItem(QStringLiteral("finished"), QStringLiteral("Finished"), {}, SorvelIcon::COMPLETED);
    w.addItem(QStringLiteral("failed"), QStringLiteral("Failed"), {}, SorvelIcon::CLOSE);
}

// Shows the control, then makes the current item's geometry exact and puts the
// slide where the row says (showing and resizing would place it themselves).
void placeCurrent(Pivot &w, const QString &key, const QRect &geometry, int height, double slide)
{
    // The width set by the caller stays, only the height is replaced. It has to happen before the
    // item's geometry is forced below, as a resize lays the items out again.
    w.resize(w.width(), height);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.setCurrentItem(key);
    // Overrides what the layout gave the item, so it must follow the showing of the window, which
    // activates the layout.
    w.widget(key)->setGeometry(geometry);
    // Selecting the item can leave the slide running. It is stopped before the value is set, or
    // the next animation step would overwrite a value such as 57.8 before the painting is
    // recorded.
    w.slideAni->stop();
    w.slideAni->setValue(slide);
}

// Counts how often each of the given colours was used as a fill.
int shapesWithBrush(const QList<paintrec::Shape> &shapes, const QColor &color)
{
    // Callers compare this with 0 to show that a tile or a bar was not painted at all.
    return paintrec::withBrush(shapes, color).size();
}

// How many of the image's clearly drawn pixels are near white and near black.
QPair<int, int> whiteAndBlack(const QImage &image)
{
    // The pair is white first, black second. Greys and strong colours count as neither: pure red
    // has a lightness of 127, between the limits of 35 and 220.
    int white = 0;
    int black = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Leaves out the transparent background and the faint edge pixels of antialiased
            // glyphs, whose colour says little about the glyph.
            if (c.alpha() < 100)
                continue;
            if (c.lightness() > 220)
                ++white;
            else if (c.lightness() < 35)
                ++black;
        }
    }
    return {white, black};
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot with the _data suffix
// supplies the rows for the slot it is named after, and init and cleanup run around each row, not
// once per function.
class tst_SegmentedWidget : public QObject
{
    Q_OBJECT

private slots:
    void init() { lumetta::setTheme(Theme::LIGHT); }
    // Runs after a failed row too, so a dark row that stops halfway does not pass its theme on to
    // the next test.
    void cleanup() { lumetta::setTheme(Theme::LIGHT); }

    void construction();
    void items();
    void duplicateKey();
    void switching();
    void tileAndBar_data();
    void tileAndBar();
    void noCurrentItem();

    void toolItems_data();
    void toolItems();
    void toolTileAndBar();
    void toggleFill();
    void toggleGlyph_data();
    void toggleGlyph();
    void toggleSelection();
};

void tst_SegmentedWidget::construction()
{
    SegmentedWidget w;
    // Type selectors in a style sheet match this meta-object name, so the sheet checked below
    // applies only while the two agree.
    QCOMPARE(w.metaObject()->className(), "SegmentedWidget");
    // A QWidget subclass does not get its background and border from a style sheet unless this
    // attribute is set.
    QVERIFY(w.testAttribute(Qt::WA_StyledBackground));
    QVERIFY(w.styleSheet().contains(QStringLiteral("SegmentedWidget")));
    QVERIFY(!w.currentItem());
}

void tst_SegmentedWidget::items()
{
    SegmentedWidget w;
    addTaskSegments(w);
    // Has the same text as the "failed" segment, so the text width cancels out when the two size
    // hints are subtracted below.
    w.addItem(QStringLiteral("plain"), QStringLiteral("Failed"));

    auto *item = qobject_cast<SegmentedItem *>(w.widget(QStringLiteral("finished")));
    QVERIFY(item);
    QCOMPARE(item->parentWidget(), &w);
    QCOMPARE(item->text(), QStringLiteral("Finished"));
    QCOMPARE(item->font().pixelSize(), 14);
    QCOMPARE(item->property("hasIcon"), QVariant(true));
    QCOMPARE(item->property("isSelected"), QVariant(false));

    // The icon's room is the sheet's 36 px left padding in place of 12.
    QWidget *withIcon = w.widget(QStringLiteral("failed"));
    QWidget *plain = w.widget(QStringLiteral("plain"));
    QCOMPARE(plain->property("hasIcon"), QVariant(false));
    QCOMPARE(withIcon->sizeHint().width() - plain->sizeHint().width(), 24);

    // The new size must reach items that already exist, not just those added later.
    w.setItemFontSize(20);
    QCOMPARE(item->font().pixelSize(), 20);
}

void tst_SegmentedWidget::duplicateKey()
{
    SegmentedWidget w;
    addTaskSegments(w);
    // A key in use is refused with a null result. The item list and the layout both stay at three,
    // and the first item keeps its text.
    QCOMPARE(w.addItem(QStringLiteral("finished"), QStringLiteral("Again")), nullptr);
    QCOMPARE(w.items.size(), 3);
    QCOMPARE(w.hBoxLayout->count(), 3);
    QCOMPARE(qobject_cast<SegmentedItem *>(w.widget(QStringLiteral("finished")))->text(), QStringLiteral("Finished"));
}

// The task page's road: one currentItemChanged per switch, by key or by click.
void tst_SegmentedWidget::switching()
{
    SegmentedWidget w;
    addTaskSegments(w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Created before the first selection, so that selection is counted as well.
    QSignalSpy changed(&w, &Pivot::currentItemChanged);

    w.setCurrentItem(QStringLiteral("downloading"));
    QTest::mouseClick(w.widget(QStringLiteral("finished")), Qt::LeftButton);
    // This segment is already current after the click, so the call emits nothing: four requests
    // give three signals.
    w.setCurrentItem(QStringLiteral("finished"));
    QTest::mouseClick(w.widget(QStringLiteral("failed")), Qt::LeftButton);

    QCOMPARE(changed.count(), 3);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("downloading"));
    QCOMPARE(changed.at(1).at(0).toString(), QStringLiteral("finished"));
    QCOMPARE(changed.at(2).at(0).toString(), QStringLiteral("failed"));
    for (const QString &key : {QStringLiteral("downloading"), QStringLiteral("finished")})
        QCOMPARE(w.widget(key)->property("isSelected"), QVariant(false));
    QCOMPARE(w.widget(QStringLiteral("failed"))->property("isSelected"), QVariant(true));
    // The slide may still be running here, so its end value is compared, not its present one. It
    // ends at the left edge of the new current item.
    QCOMPARE(w.slideAni->endValue().toDouble(), double(w.widget(QStringLiteral("failed"))->x()));
}

void tst_SegmentedWidget::tileAndBar_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QRect>("item");
    QTest::addColumn<double>("slide");
    QTest::addColumn<QRectF>("tile");
    QTest::addColumn<QRectF>("bar");
    QTest::addColumn<QColor>("pen");
    QTest::addColumn<QColor>("brush");

    const QColor lightPen(0, 0, 0, 19), lightBrush(255, 255, 255, 179);
    const QColor darkPen(255, 255, 255, 14), darkBrush(255, 255, 255, 15);
    // The tile lies 1 px inside the item on all sides, so 100 x 40 gives 98 x 38. The bar is 16 x
    // 3, centred, with its top 3.5 px above the bottom edge: 100 / 2 - 8 = 42 and 40 - 3.5 = 36.5.
    QTest::newRow("at rest") << false << QRect(0, 0, 100, 40) << 0.0 << QRectF(1, 1, 98, 38)
                             << QRectF(42, 36.5, 16, 3) << lightPen << lightBrush;
    // The tile moves by the whole part of the slide; the bar by the truncated sum.
    QTest::newRow("sliding") << false << QRect(58, 0, 100, 40) << 57.8 << QRectF(58, 1, 98, 38)
                             << QRectF(99, 36.5, 16, 3) << lightPen << lightBrush;
    // In the row above, the tile is at 1 + 57 = 58 and the bar at 42 + 57.8 = 99.8, cut to 99.
    // Here the half width keeps its fraction: 30.5 - 8 + 57.8 = 80.3, cut to 80, where
    // whole-number halving would end at 79. The item's own x is 0, yet the tile is at 58, so the
    // slide alone sets the place.
    QTest::newRow("odd width") << false << QRect(0, 0, 61, 40) << 57.8 << QRectF(58, 1, 59, 38)
                               << QRectF(80, 36.5, 16, 3) << lightPen << lightBrush;
    QTest::newRow("dark") << true << QRect(0, 0, 100, 40) << 0.0 << QRectF(1, 1, 98, 38)
                          << QRectF(42, 36.5, 16, 3) << darkPen << darkBrush;
}

void tst_SegmentedWidget::tileAndBar()
{
    QFETCH(bool, dark);
    QFETCH(QRect, item);
    QFETCH(double, slide);
    QFETCH(QRectF, tile);
    QFETCH(QRectF, bar);
    QFETCH(QColor, pen);
    QFETCH(QColor, brush);

    // The theme is chosen before the control is built, so its sheet and its painting both start
    // from the row's theme.
    QVERIFY(lumetta::setTheme(dark ? Theme::DARK : Theme::LIGHT));
    SegmentedWidget w;
    addTaskSegments(w);
    w.resize(300, 40);
    placeCurrent(w, QStringLiteral("finished"), item, 40, slide);

    const QList<paintrec::Shape> shapes = paintrec::record(&w);
    const QList<paintrec::Shape> tiles = paintrec::withBrush(shapes, brush);
    // The tile is found by its fill colour, so this count also fails if the colour is wrong or the
    // tile is painted twice.
    QCOMPARE(tiles.size(), 1);
    QCOMPARE(tiles[0].penColor(), pen);
    QCOMPARE(tiles[0].pen.widthF(), 1.0);
    QVERIFY(tiles[0].antialiased);
    QCOMPARE(tiles[0].path, paintrec::roundedRect(tile, 5));

    const QList<paintrec::Shape> bars = paintrec::withBrush(shapes, lumetta::themeColor());
    QCOMPARE(bars.size(), 1);
    // An invalid pen colour means that the bar is filled without an outline.
    QVERIFY(!bars[0].penColor().isValid());
    QCOMPARE(bars[0].path, paintrec::roundedRect(bar, 1.5));
}

// Items without a current one, or none at all: the frame alone.
void tst_SegmentedWidget::noCurrentItem()
{
    SegmentedWidget empty;
    empty.resize(200, 40);
    SegmentedWidget unselected;
    addTaskSegments(unselected);
    unselected.resize(300, 40);

    // The first control has no items and the second has items but no selection; both must paint
    // without a current item to take a geometry from.
    for (SegmentedWidget *w : {&empty, &unselected}) {
        const QList<paintrec::Shape> shapes = paintrec::record(w);
        QCOMPARE(shapesWithBrush(shapes, QColor(255, 255, 255, 179)), 0);
        QCOMPARE(shapesWithBrush(shapes, lumetta::themeColor()), 0);
        // The sheet's frame: rgba(0, 0, 0, 0.0241) inside a 1-px border.
        QVERIFY(!shapes.isEmpty());
    }
}

void tst_SegmentedWidget::toolItems_data()
{
    QTest::addColumn<bool>("toggle");
    QTest::addColumn<QSize>("size");
    QTest::newRow("tool") << false << QSize(38, 33);
    QTest::newRow("toggle") << true << QSize(50, 32);
}

// Fixed-size items at any font and in any layout; a text given is an icon path.
void tst_SegmentedWidget::toolItems()
{
    QFETCH(bool, toggle);
    QFETCH(QSize, size);

    // Held by the base type, so the calls below run the same way for both kinds of control.
    std::unique_ptr<SegmentedToolWidget> w(toggle ? new SegmentedToggleToolWidget : new SegmentedToolWidget);
    QCOMPARE(w->metaObject()->className(), toggle ? "SegmentedToggleToolWidget" : "SegmentedToolWidget");
    QWidget *a = w->addItem(QStringLiteral("a"), SorvelIcon::ADD);
    QWidget *b = w->addItem(QStringLiteral("b"), filledIcon(Qt::red));
    QWidget *c = w->addItem(QStringLiteral("c"), QStringLiteral(":/lumetta/images/icons/Add_black.svg"));
    // The same key with another icon is refused as well, so the count stays at three.
    QCOMPARE(w->addItem(QStringLiteral("a"), SorvelIcon::CUT), nullptr);
    QCOMPARE(w->items.size(), 3);

    // Reached as a pivot, the text form makes the same kind of item.
    Pivot *asPivot = w.get();
    // The call goes through the base class, so it must be dispatched to the tool control. A plain
    // text item would fail the class and size checks below.
    QWidget *d = asPivot->addItem(QStringLiteral("d"), QStringLiteral(":/lumetta/images/icons/Cut_black.svg"));

    for (QWidget *item : {a, b, c, d}) {
        QCOMPARE(item->metaObject()->className(), toggle ? "SegmentedToggleToolItem" : "SegmentedToolItem");
        QCOMPARE(item->parentWidget(), w.get());
        QCOMPARE(item->size(), size);
    }
    auto *pathItem = static_cast<ToolButton *>(c);
    // The text is stored as a path, not turned into a plain QIcon on the way in.
    QCOMPARE(pathItem->storedIcon().kind(), IconValue::Kind::Path);
    QVERIFY(!static_cast<ToolButton *>(d)->icon().isNull());

    // A large font and a control far bigger than its items would both change the size of an item
    // that was not fixed.
    w->setItemFontSize(30);
    w->resize(600, 80);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    for (QWidget *item : {a, b, c, d})
        QCOMPARE(item->size(), size);

    if (toggle)
        QVERIFY(b->styleSheet().contains(QStringLiteral("TransparentToolButton")));
    else
        QVERIFY(b->styleSheet().contains(QStringLiteral("SegmentedToolItem")));
}

void tst_SegmentedWidget::toolTileAndBar()
{
    SegmentedToolWidget w;
    w.addItem(QStringLiteral("a"), SorvelIcon::ADD);
    w.addItem(QStringLiteral("b"), SorvelIcon::CUT);
    w.resize(76, 33);
    placeCurrent(w, QStringLiteral("a"), QRect(0, 0, 38, 33), 33, 0);

    const QList<paintrec::Shape> shapes = paintrec::record(&w);
    const QList<paintrec::Shape> tiles = paintrec::withBrush(shapes, QColor(255, 255, 255, 179));
    QCOMPARE(tiles.size(), 1);
    // Same rule as for text segments: 38 - 2 = 36 and 33 - 2 = 31 for the tile. The bar below
    // starts at 19 - 8 = 11 and 33 - 3.5 = 29.5.
    QCOMPARE(tiles[0].path, paintrec::roundedRect(QRectF(1, 1, 36, 31), 5));
    const QList<paintrec::Shape> bars = paintrec::withBrush(shapes, lumetta::themeColor());
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars[0].path, paintrec::roundedRect(QRectF(11, 29.5, 16, 3), 1.5));
}

void tst_SegmentedWidget::toggleFill()
{
    SegmentedToggleToolWidget w;
    w.addItem(QStringLiteral("a"), SorvelIcon::ADD);
    w.addItem(QStringLiteral("b"), SorvelIcon::CUT);
    w.resize(100, 32);
    placeCurrent(w, QStringLiteral("b"), QRect(50, 0, 50, 32), 32, 50.5);

    const QList<paintrec::Shape> shapes = paintrec::record(&w);
    const QList<paintrec::Shape> fills = paintrec::withBrush(shapes, lumetta::themeColor());
    QCOMPARE(fills.size(), 1);
    QVERIFY(!fills[0].penColor().isValid());
    // Unlike the tile, the fill covers the item's full 50 x 32 and keeps the fraction of the
    // slide: 50.5 is not cut to 50.
    QCOMPARE(fills[0].path, paintrec::roundedRect(QRectF(50.5, 0, 50, 32), 4));
    // Neither the segmented tile nor a bar.
    QCOMPARE(shapesWithBrush(shapes, QColor(255, 255, 255, 179)), 0);
}

void tst_SegmentedWidget::toggleGlyph_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The current item draws a themed glyph in the other theme's colour; a QIcon
// keeps its own colours.
void tst_SegmentedWidget::toggleGlyph()
{
    QFETCH(bool, dark);
    QVERIFY(lumetta::setTheme(dark ? Theme::DARK : Theme::LIGHT));

    SegmentedToggleToolWidget w;
    QWidget *themed = w.addItem(QStringLiteral("themed"), SorvelIcon::ADD);
    QWidget *other = w.addItem(QStringLiteral("other"), SorvelIcon::CUT);
    QWidget *plain = w.addItem(QStringLiteral("plain"), filledIcon(Qt::red));

    // Grabbing the item alone leaves out the accent fill, which the control paints behind it, so
    // the counts see just the glyph.
    auto counts = [](QWidget *item) { return whiteAndBlack(item->grab().toImage()); };
    // The theme's own glyph colour is white in dark and black in light; the lambda below picks the
    // opposite one.
    const auto own = [dark](const QPair<int, int> &c) { return dark ? c.first : c.second; };
    const auto reversed = [dark](const QPair<int, int> &c) { return dark ? c.second : c.first; };

    w.setCurrentItem(QStringLiteral("themed"));
    // More than 10 pixels shows that a glyph was really drawn. The zero check after it shows that
    // no part kept the other colour.
    QVERIFY(reversed(counts(themed)) > 10);
    QCOMPARE(own(counts(themed)), 0);
    QVERIFY(own(counts(other)) > 10);
    QCOMPARE(reversed(counts(other)), 0);

    // The middle of a 50 x 32 item, well inside the filled icon. It is read before the item is
    // selected, to be compared with the same pixel afterwards.
    const QColor redBefore = plain->grab().toImage().pixelColor(25, 16);
    w.setCurrentItem(QStringLiteral("plain"));
    QCOMPARE(plain->grab().toImage().pixelColor(25, 16), redBefore);
    QCOMPARE(redBefore, QColor(Qt::red));
    // Having lost the selection, the themed glyph must be back in its own colour.
    QVERIFY(own(counts(themed)) > 10);
}

void tst_SegmentedWidget::toggleSelection()
{
    SegmentedToggleToolWidget w;
    auto *a = static_cast<SegmentedToggleToolItem *>(w.addItem(QStringLiteral("a"), SorvelIcon::ADD));
    auto *b = static_cast<SegmentedToggleToolItem *>(w.addItem(QStringLiteral("b"), SorvelIcon::CUT));
    // Selection is kept apart from the button's checked state, which must stay false below even
    // for the current item.
    QVERIFY(!a->isCheckable());

    w.setCurrentItem(QStringLiteral("a"));
    w.setCurrentItem(QStringLiteral("b"));
    QVERIFY(!a->isSelected);
    QVERIFY(b->isSelected);
    QVERIFY(!a->isChecked() && !b->isChecked());
    // The flag alone: no property for the sheet.
    QVERIFY(!b->property("isSelected").isValid());

    // A tool segment mirrors its flag for the sheet.
    SegmentedToolWidget tools;
    QWidget *t = tools.addItem(QStringLiteral("t"), SorvelIcon::ADD);
    tools.setCurrentItem(QStringLiteral("t"));
    QCOMPARE(t->property("isSelected"), QVariant(true));
    // Selected, it draws no panel of its own over the control's tile.
    QCOMPARE(t->grab().toImage().pixelColor(3, 3).alpha(), 0);
}

// The test class is declared in this source file, so the moc output has to be included after it
// for its meta-object to be built.
QTEST_MAIN(tst_SegmentedWidget)
#include "tst_segmented_widget.moc"
