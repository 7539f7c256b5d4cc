/*
 * Drives a strip of page dots with two arrow buttons and reads back its signal, selection, scroll
 * value and geometry. Painting goes to a recording device, so rectangles and colours are compared
 * as data, not as pixels. The expected numbers share one scheme: 12 px for each visible dot, 30 px
 * of margins along the strip, and a page centred at the scroll value (page - visible / 2) * 12,
 * clamped to the range. Tests that compare scroll values show the pager first, because the list
 * works out its range late. A move is announced before it happens and then glides, hence the
 * polling comparisons.
 */
#include "button_probe.h"
#include "navigation_probe.h"
#include "paint_recorder.h"

#include "toolkit/components/widgets/pips_pager.h"
#include "toolkit/components/widgets/scroll_bar.h"
#include "toolkit/components/widgets/tool_tip.h"

#include <QPropertyAnimation>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTranslator>
#include <QWheelEvent>
#include <QtTest>

#include <algorithm>
#include <memory>

using lumetta::IconValue;
using lumetta::SorvelIcon;
using lumetta::ToolTipPosition;
using lumetta::pips::ScrollButton;
using Mode = lumetta::PipsScrollButtonDisplayMode;

// Lets the enum travel inside a QVariant, which addColumn<Mode>() and QFETCH(Mode, ...) in the
// visibility test rely on. The macro has to stand at global scope and before that first use.
Q_DECLARE_METATYPE(lumetta::PipsScrollButtonDisplayMode)

namespace {

// Maps a data row's text to one of the five ways to construct a pager. Text that matches no branch
// falls through to VerticalPipsPager, so a misspelt form yields a vertical pager instead of a
// failure.
std::unique_ptr<PipsPager> makePager(const QString &form)
{
    if (form == "PipsPager()")
        return std::make_unique<PipsPager>();
    if (form == "PipsPager(Horizontal)")
        return std::make_unique<PipsPager>(Qt::Horizontal);
    if (form == "HorizontalPipsPager")
        return std::make_unique<HorizontalPipsPager>();
    if (form == "PipsPager(Vertical)")
        return std::make_unique<PipsPager>(Qt::Vertical);
    return std::make_unique<VerticalPipsPager>();
}

// The one dot the delegate paints for a cell.
paintrec::Shape paintDot(PipsPager &pager, int row, const QRect &cell, bool selected)
{
    // The option is filled by hand, so the delegate sees just the cell and the selected state
    // under test. Hover and press are not passed here: they come from the rows stored in the
    // delegate. When nothing was painted, value(0) yields a default shape and the caller's
    // comparisons fail.
    QStyleOptionViewItem option;
    option.rect = cell;
    option.state = selected ? QStyle::State_Selected : QStyle::State_None;
    paintrec::RecordingDevice device(QSize(200, 200));
    QPainter painter(&device);
    pager.itemDelegate()->paint(&painter, option, pager.model()->index(row, 0));
    painter.end();
    return device.shapes().value(0);
}

// Shows the pager and waits until its scroll range is real: 10 pages with 5 visible give (10 - 5)
// * 12 = 60, and 3 pages give 0 through the max(). A failed check returns from this helper, not
// from the test that called it.
void showPager(PipsPager &pager)
{
    pager.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pager));
    // The list lays its items out lazily, once shown.
    QTRY_COMPARE(pager.scrollBar->maximum(),
                 std::max(0, (pager.count() - pager.getVisibleNumber()) * 12));
}

// Turns the recorded signals into the list of announced pages, oldest first, so that order and
// repeats are compared as well as the values.
QList<int> emitted(const QSignalSpy &spy)
{
    QList<int> list;
    for (const QList<QVariant> &args : spy)
        list << args.value(0).toInt();
    return list;
}

// Sends a wheel turn straight to the widget and returns once it has been handled. The turn is
// given as an angle, with an empty pixel delta; the point (20, 6) lies on the second dot of a
// horizontal viewport.
void wheel(QWidget *widget, int deltaY)
{
    QWheelEvent e(QPointF(20, 6), widget->mapToGlobal(QPointF(20, 6)), QPoint(), QPoint(0, deltaY), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &e);
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot with a _data partner runs once
// for each row of that table.
class tst_PipsPager : public QObject
{
    Q_OBJECT

private slots:
    // The theme is global and some rows switch it to dark. Resetting it after each row keeps one
    // row's colours from leaking into the next.
    void cleanup() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    void dots_data();
    void dots();
    void scrollButtonSize_data();
    void scrollButtonSize();
    void scrollButtonGlyph_data();
    void scrollButtonGlyph();

    void construction_data();
    void construction();
    void buttonPlacement_data();
    void buttonPlacement();
    void pageNumber();
    void noPages();
    void currentIndex_data();
    void currentIndex();
    void signalComesBeforeTheMove();
    void centring_data();
    void centring();
    void visibleNumber();
    void farMoveGlides();
    void showCentres();
    void directScrollToItem();
    void buttonVisibility_data();
    void buttonVisibility();
    void arrowsPage();
    void pressAndHover();
    void wheelIsIgnored();
    void toolTipTexts_data();
    void toolTipTexts();
};

// ---------------------------------------------------------------- painter

void tst_PipsPager::dots_data()
{
    // Size and colour follow different rules. A current dot is 6 px in each row here; another dot
    // is 6 px when hovered and not pressed, and 4 px otherwise. The stronger colour needs a hover
    // or a press, so being current alone leaves the idle colour.
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QRect>("cell");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QRectF>("dot");
    QTest::addColumn<QColor>("colour");

    // The dot is centred on (6, 6) of its cell: 4 px wide it starts at 4, 6 px wide at 3. The
    // third cell begins at x = 24, which puts its 6 px dot at 27.
    const QRect cell(0, 0, 12, 12);
    QTest::newRow("idle") << false << cell << false << false << false << QRectF(4, 4, 4, 4) << QColor(0, 0, 0, 114);
    QTest::newRow("hovered") << false << cell << false << true << false << QRectF(3, 3, 6, 6) << QColor(0, 0, 0, 157);
    QTest::newRow("hovered and pressed") << false << cell << false << true << true << QRectF(4, 4, 4, 4)
                                         << QColor(0, 0, 0, 157);
    QTest::newRow("pressed") << false << cell << false << false << true << QRectF(4, 4, 4, 4) << QColor(0, 0, 0, 157);
    QTest::newRow("current") << false << cell << true << false << false << QRectF(3, 3, 6, 6) << QColor(0, 0, 0, 114);
    QTest::newRow("current, hovered and pressed")
        << false << cell << true << true << true << QRectF(3, 3, 6, 6) << QColor(0, 0, 0, 157);
    QTest::newRow("dark idle") << true << cell << false << false << false << QRectF(4, 4, 4, 4)
                               << QColor(255, 255, 255, 138);
    QTest::newRow("dark current pressed, third cell")
        << true << QRect(24, 0, 12, 12) << true << false << true << QRectF(27, 3, 6, 6) << QColor(255, 255, 255, 197);
    QTest::newRow("large cell keeps the centre at 6") << false << QRect(0, 0, 20, 20) << false << false << false
                                                     << QRectF(4, 4, 4, 4) << QColor(0, 0, 0, 114);
}

// Sets the delegate's rows directly instead of sending mouse events, so each combination of hover
// and press can be reached, including a press without a hover.
void tst_PipsPager::dots()
{
    QFETCH(bool, dark);
    QFETCH(QRect, cell);
    QFETCH(bool, selected);
    QFETCH(bool, hovered);
    QFETCH(bool, pressed);
    QFETCH(QRectF, dot);
    QFETCH(QColor, colour);

    lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT);
    PipsPager pager;
    pager.setPageNumber(5);
    // -1 stands for "no row". A fresh delegate has to start there, otherwise the idle rows of the
    // table would paint a hovered or pressed dot.
    QCOMPARE(pager.delegate->hoveredRow, -1);
    QCOMPARE(pager.delegate->pressedRow, -1);
    if (hovered)
        pager.delegate->setHoveredRow(2);
    if (pressed)
        pager.delegate->setPressedRow(2);
    const paintrec::Shape shape = paintDot(pager, 2, cell, selected);
    QCOMPARE(shape.path.boundingRect(), dot);
    QCOMPARE(shape.brushColor(), colour);
    QCOMPARE(shape.pen.style(), Qt::NoPen);
    QVERIFY(shape.antialiased);

    // The other rows stay idle; a row that names no dot matches none.
    pager.delegate->setHoveredRow(9);
    // With five pages there is no row 9, and -1 clears the press. Row 2 must therefore fall back
    // to the idle colour, even if the lines above had marked it hovered and pressed.
    pager.delegate->setPressedRow(-1);
    QCOMPARE(paintDot(pager, 2, cell, false).brushColor(), dark ? QColor(255, 255, 255, 138) : QColor(0, 0, 0, 114));

    // Without its pager the delegate paints nothing.
    lumetta::pips::PipsDelegate orphan;
    QStyleOptionViewItem option;
    option.rect = cell;
    paintrec::RecordingDevice device(QSize(50, 50));
    QPainter painter(&device);
    orphan.paint(&painter, option, pager.model()->index(0, 0));
    // A hover change usually asks the pager for a repaint; with no pager attached, the call has to
    // come back without touching one.
    orphan.setHoveredRow(1);
    painter.end();
    QVERIFY(device.shapes().isEmpty());
}

void tst_PipsPager::scrollButtonSize_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("themed") << 0;
    QTest::newRow("qicon") << 1;
    QTest::newRow("none") << 2;
}

// Each constructor has to fix the size by itself. Minimum, maximum and actual size are compared,
// since a button that merely started at 12 x 12 could still be stretched later.
void tst_PipsPager::scrollButtonSize()
{
    QFETCH(int, kind);
    std::unique_ptr<ScrollButton> button;
    if (kind == 0)
        button = std::make_unique<ScrollButton>(SorvelIcon::CARE_LEFT_SOLID);
    else if (kind == 1)
        button = std::make_unique<ScrollButton>(probe::plainIcon());
    else
        button = std::make_unique<ScrollButton>();
    QCOMPARE(button->size(), QSize(12, 12));
    QCOMPARE(button->minimumSize(), QSize(12, 12));
    QCOMPARE(button->maximumSize(), QSize(12, 12));
}

void tst_PipsPager::scrollButtonGlyph_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("hover");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QString>("drawn");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<double>("opacity");

    // The icon is 8 px wide at (2, 2) and shrinks to 6 px at (3, 3) when pressed, so it stays
    // centred on (6, 6) of the 12 px button. Opacity depends on hover or press together: "dark
    // pressed" has no hover and still gets the stronger value.
    QTest::newRow("light idle") << false << false << false << "render:light fill=#000000" << QRectF(2, 2, 8, 8) << 0.45;
    QTest::newRow("light hovered") << false << true << false << "render:light fill=#000000" << QRectF(2, 2, 8, 8)
                                   << 0.616;
    QTest::newRow("light pressed") << false << true << true << "render:light fill=#000000" << QRectF(3, 3, 6, 6)
                                   << 0.616;
    QTest::newRow("dark idle") << true << false << false << "render:dark fill=#ffffff" << QRectF(2, 2, 8, 8) << 0.541;
    QTest::newRow("dark pressed") << true << false << true << "render:dark fill=#ffffff" << QRectF(3, 3, 6, 6)
                                  << 0.773;
}

void tst_PipsPager::scrollButtonGlyph()
{
    QFETCH(bool, dark);
    QFETCH(bool, hover);
    QFETCH(bool, pressed);
    QFETCH(QString, drawn);
    QFETCH(QRectF, rect);
    QFETCH(double, opacity);

    lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT);
    ScrollButton button(probe::icon());
    // The flags are written directly, so no pointer events are needed and a press without a hover
    // can be tested.
    button.isHover = hover;
    button.isPressed = pressed;
    // The list of icon draws is shared, so entries left by earlier painting are dropped first.
    // Otherwise the single draw expected below could not be told from older ones.
    probe::draws().clear();
    // The glyph is all it draws: no panel of the buttons' sheet.
    QVERIFY(paintrec::record(&button).isEmpty());
    bool ok = false;
    const probe::Draw d = probe::takeOnly(&ok);
    QVERIFY(ok);
    QCOMPARE(d.tag, drawn);
    QCOMPARE(d.rect, rect);
    QCOMPARE(d.opacity, opacity);
}

// ---------------------------------------------------------------- pager

void tst_PipsPager::construction_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("horizontal");
    QTest::newRow("parent only") << "PipsPager()" << true;
    QTest::newRow("horizontal") << "PipsPager(Horizontal)" << true;
    QTest::newRow("horizontal class") << "HorizontalPipsPager" << true;
    QTest::newRow("vertical") << "PipsPager(Vertical)" << false;
    QTest::newRow("vertical class") << "VerticalPipsPager" << false;
}

// Checks the state before any page exists: no current index, both arrows hidden, five visible
// dots, and per-pixel scrolling with the list's own scroll bars switched off. The centring tests
// depend on the per-pixel mode, as their values are in pixels.
void tst_PipsPager::construction()
{
    QFETCH(QString, form);
    QFETCH(bool, horizontal);
    const auto pager = makePager(form);

    QCOMPARE(pager->isHorizontal(), horizontal);
    QCOMPARE(pager->count(), 0);
    QCOMPARE(pager->getPageNumber(), 0);
    QCOMPARE(pager->currentIndex(), -1);
    QCOMPARE(pager->getVisibleNumber(), 5);
    QCOMPARE(pager->property("visibleNumber").toInt(), 5);
    QVERIFY(!pager->isHover);
    // isHidden() is asked instead of isVisible(): the pager has not been shown, so isVisible()
    // would be false for its children whatever the display mode.
    QVERIFY(pager->preButton->isHidden());
    QVERIFY(pager->nextButton->isHidden());
    QCOMPARE(pager->previousButtonDisplayMode, Mode::NEVER);
    QCOMPARE(pager->nextButtonDisplayMode, Mode::NEVER);
    QCOMPARE(pager->itemDelegate(), pager->delegate);
    QCOMPARE(pager->gridSize(), QSize(12, 12));
    QVERIFY(pager->hasMouseTracking());
    QVERIFY(pager->uniformItemSizes());
    QCOMPARE(pager->movement(), QListView::Static);
    QCOMPARE(pager->horizontalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QCOMPARE(pager->verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QCOMPARE(pager->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(pager->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(pager->scrollBar->orientation(), horizontal ? Qt::Horizontal : Qt::Vertical);
    QCOMPARE(pager->scrollBar->duration, 500);
    QVERIFY(pager->scrollBar->isForceHidden());
    QVERIFY(pager->styleSheet().contains(QStringLiteral("PipsPager")));

    QCOMPARE(pager->flow(), horizontal ? QListView::LeftToRight : QListView::TopToBottom);
    // The icons are compared by address, so the button has to refer to the very constant and not
    // to an equal copy.
    QCOMPARE(pager->preButton->storedIcon().sorvelIcon(),
             horizontal ? &SorvelIcon::CARE_LEFT_SOLID : &SorvelIcon::CARE_UP_SOLID);
    QCOMPARE(pager->nextButton->storedIcon().sorvelIcon(),
             horizontal ? &SorvelIcon::CARE_RIGHT_SOLID : &SorvelIcon::CARE_DOWN_SOLID);
    // Only the cross size is fixed until there are pages.
    if (horizontal) {
        // Equal minimum and maximum mean a fixed size. The other direction still has Qt's
        // defaults, 0 and QWIDGETSIZE_MAX, which shows that no length was set before
        // setPageNumber().
        QCOMPARE(pager->minimumHeight(), 12);
        QCOMPARE(pager->maximumHeight(), 12);
        QCOMPARE(pager->minimumWidth(), 0);
        QCOMPARE(pager->maximumWidth(), QWIDGETSIZE_MAX);
    } else {
        QCOMPARE(pager->minimumWidth(), 12);
        QCOMPARE(pager->maximumWidth(), 12);
        QCOMPARE(pager->maximumHeight(), QWIDGETSIZE_MAX);
    }

    // The filters are looked up as children of the buttons, which also shows that each button owns
    // its own. The tips point away from the dots: left and right for a row, top and bottom for a
    // column.
    const auto *preTip = pager->preButton->findChild<lumetta::ToolTipFilter *>();
    const auto *nextTip = pager->nextButton->findChild<lumetta::ToolTipFilter *>();
    QVERIFY(preTip && nextTip);
    QCOMPARE(preTip->toolTipDelay(), 1000);
    QCOMPARE(preTip->position, horizontal ? ToolTipPosition::LEFT : ToolTipPosition::TOP);
    QCOMPARE(nextTip->position, horizontal ? ToolTipPosition::RIGHT : ToolTipPosition::BOTTOM);
    QCOMPARE(pager->preButton->toolTip(), QStringLiteral("Previous Page"));
    QCOMPARE(pager->nextButton->toolTip(), QStringLiteral("Next Page"));
}

void tst_PipsPager::buttonPlacement_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("previous");
    QTest::addColumn<QPoint>("next");
    QTest::addColumn<QRect>("dots");
    // Five dots take 5 * 12 = 60 px and the margins 15 px at each end, 90 in total. The next
    // button starts at 90 - 12 = 78, which leaves a gap of 3 px between a button and the dots.
    QTest::newRow("horizontal") << "HorizontalPipsPager" << QSize(90, 12) << QPoint(0, 0) << QPoint(78, 0)
                                << QRect(15, 0, 60, 12);
    QTest::newRow("vertical") << "VerticalPipsPager" << QSize(12, 90) << QPoint(0, 0) << QPoint(0, 78)
                              << QRect(0, 15, 12, 60);
}

// Ten pages are more than the five visible dots, so the viewport is shown to follow the visible
// number and not the page count.
void tst_PipsPager::buttonPlacement()
{
    QFETCH(QString, form);
    QFETCH(QSize, size);
    QFETCH(QPoint, previous);
    QFETCH(QPoint, next);
    QFETCH(QRect, dots);
    const auto pager = makePager(form);
    pager->setPageNumber(10);
    showPager(*pager);
    QCOMPARE(pager->size(), size);
    // The margins leave room for the buttons: the viewport holds five dots.
    QCOMPARE(pager->viewport()->geometry(), dots);
    QCOMPARE(pager->preButton->pos(), previous);
    QCOMPARE(pager->nextButton->pos(), next);
}

// Setting the page count rebuilds the items, makes page 0 current and selected, and fixes the
// length of the strip. Page numbers stored in the items start at 1 while rows start at 0: row 9
// holds 10.
void tst_PipsPager::pageNumber()
{
    PipsPager pager;
    QSignalSpy changed(&pager, &PipsPager::currentIndexChanged);
    pager.setPageNumber(10);
    QCOMPARE(pager.count(), 10);
    QCOMPARE(pager.property("pageNumber").toInt(), 10);
    for (int r = 0; r < 10; ++r) {
        QCOMPARE(pager.item(r)->data(Qt::UserRole).toInt(), r + 1);
        QCOMPARE(pager.item(r)->text(), QStringLiteral("15555"));
        QCOMPARE(pager.item(r)->sizeHint(), QSize(12, 12));
    }
    QCOMPARE(pager.currentIndex(), 0);
    QCOMPARE(pager.selectedItems(), QList<QListWidgetItem *>{pager.item(0)});
    QCOMPARE(emitted(changed), QList<int>{0});
    QCOMPARE(pager.width(), 90);
    QCOMPARE(pager.minimumWidth(), 90);
    QCOMPARE(pager.maximumWidth(), 90);

    // Page 0 was current already: announced again.
    pager.setPageNumber(10);
    QCOMPARE(emitted(changed), (QList<int>{0, 0}));

    // The length depends on the visible number, not on the pages: three pages still take 5 * 12 +
    // 30 = 90 px.
    VerticalPipsPager column;
    column.setPageNumber(3);
    QCOMPARE(column.height(), 90);
}

// Without pages the current index goes back to -1 silently: a listener hears nothing when the
// pages vanish. It has to look at the count itself if it needs to know.
void tst_PipsPager::noPages()
{
    PipsPager pager;
    pager.setNextButtonDisplayMode(Mode::ALWAYS);
    pager.setPageNumber(4);
    QVERIFY(!pager.nextButton->isHidden());
    QSignalSpy changed(&pager, &PipsPager::currentIndexChanged);

    pager.setPageNumber(0);
    QCOMPARE(pager.count(), 0);
    QCOMPARE(pager.currentIndex(), -1);
    QCOMPARE(changed.count(), 0);
    // Left as it was; clicked, it finds no page to go to.
    QVERIFY(!pager.nextButton->isHidden());
    QTest::mouseClick(pager.nextButton, Qt::LeftButton);
    QCOMPARE(changed.count(), 0);

    // A negative count ends up as an empty pager, the same as 0.
    pager.setPageNumber(-3);
    QCOMPARE(pager.count(), 0);
}

void tst_PipsPager::currentIndex_data()
{
    QTest::addColumn<QList<int>>("calls");
    QTest::addColumn<QList<int>>("announced");
    QTest::addColumn<int>("current");
    // Each row starts on page 0 of ten. Setting the current page again is announced again, while
    // 10 and -1 lie outside 0 to 9 and are dropped without a signal or a move.
    QTest::newRow("the same page twice") << QList<int>{3, 3} << QList<int>{3, 3} << 3;
    QTest::newRow("past the end") << QList<int>{10} << QList<int>{} << 0;
    QTest::newRow("minus one") << QList<int>{-1} << QList<int>{} << 0;
    QTest::newRow("last") << QList<int>{9} << QList<int>{9} << 9;
}

void tst_PipsPager::currentIndex()
{
    QFETCH(QList<int>, calls);
    QFETCH(QList<int>, announced);
    QFETCH(int, current);
    PipsPager pager;
    pager.setPageNumber(10);
    QSignalSpy changed(&pager, &PipsPager::currentIndexChanged);
    for (int index : calls)
        pager.setCurrentIndex(index);
    QCOMPARE(emitted(changed), announced);
    QCOMPARE(pager.currentIndex(), current);
    QCOMPARE(pager.selectedItems(), QList<QListWidgetItem *>{pager.item(current)});
}

// A slot that asks for currentIndex() while handling the signal gets the old page; the new one is
// the signal's argument. Going from 0 to 4 and then on to 5 therefore records 0 and 4.
void tst_PipsPager::signalComesBeforeTheMove()
{
    PipsPager pager;
    pager.setPageNumber(10);
    QList<int> seen;
    connect(&pager, &PipsPager::currentIndexChanged, this, [&] { seen << pager.currentIndex(); });
    pager.setCurrentIndex(4);
    pager.scrollNext();
    QCOMPARE(seen, (QList<int>{0, 4}));
    QCOMPARE(pager.currentIndex(), 5);

    // A slot that replaces the pages leaves the pager sound.
    connect(&pager, &PipsPager::currentIndexChanged, this, [&](int index) {
        if (index == 7)
            pager.setPageNumber(2);
    });
    // The slot runs in the middle of this call and swaps ten pages for two, which announces page 0
    // in a nested signal. Back in the call, page 7 no longer exists, so the pager has to keep page
    // 0.
    pager.setCurrentIndex(7);
    QCOMPARE(pager.count(), 2);
    QCOMPARE(pager.currentIndex(), 0);
}

void tst_PipsPager::centring_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("visible");
    QTest::addColumn<QString>("orientation");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("value");
    // The value is (page - visible / 2) * 12 with integer division, held between 0 and (pages -
    // visible) * 12. Page 3 gives (3 - 2) * 12 = 12; page 9 would give 84 but stops at (10 - 5) *
    // 12 = 60. With four visible, page 5 gives (5 - 2) * 12 = 36.
    QTest::newRow("page 3 of 10") << 10 << 5 << "horizontal" << 3 << 12;
    QTest::newRow("page 7 of 10") << 10 << 5 << "horizontal" << 7 << 60;
    QTest::newRow("page 9 clamps to the end") << 10 << 5 << "horizontal" << 9 << 60;
    QTest::newRow("four visible") << 10 << 4 << "horizontal" << 5 << 36;
    QTest::newRow("fewer pages than dots") << 3 << 5 << "horizontal" << 2 << 0;
    QTest::newRow("vertical") << 10 << 5 << "vertical" << 6 << 48;
}

void tst_PipsPager::centring()
{
    QFETCH(int, pages);
    QFETCH(int, visible);
    QFETCH(QString, orientation);
    QFETCH(int, page);
    QFETCH(int, value);

    PipsPager pager(orientation == "vertical" ? Qt::Vertical : Qt::Horizontal);
    pager.setPageNumber(pages);
    pager.setVisibleNumber(visible);
    showPager(pager);
    pager.setCurrentIndex(page);
    // The value is reached by an animation, so it is polled; a plain comparison here would catch
    // the glide halfway.
    QTRY_COMPARE_WITH_TIMEOUT(pager.scrollBar->value(), value, 5000);
    // The pager's visible bar and the list's hidden one are separate objects. Both have to agree,
    // since it is the list's own bar that moves the dots.
    QScrollBar *own = orientation == "vertical" ? pager.verticalScrollBar() : pager.horizontalScrollBar();
    QCOMPARE(own->value(), value);
}

// Changing the visible number resizes the strip and does nothing else: no signal, no glide and no
// new centring.
void tst_PipsPager::visibleNumber()
{
    PipsPager pager;
    pager.setPageNumber(10);
    showPager(pager);
    pager.setCurrentIndex(3);
    QCOMPARE(pager.scrollBar->ani->duration(), 85);   // one dot: a short glide
    QTRY_COMPARE(pager.scrollBar->value(), 12);

    QSignalSpy changed(&pager, &PipsPager::currentIndexChanged);
    // The length becomes 7 * 12 + 30 = 114. Page 3 would now be centred at (3 - 3) * 12 = 0, yet
    // the value stays at 12 until the next move.
    pager.setVisibleNumber(7);
    QCOMPARE(pager.width(), 114);
    QCOMPARE(pager.getVisibleNumber(), 7);
    QCOMPARE(pager.scrollBar->value(), 12);
    QCOMPARE(pager.scrollBar->ani->state(), QAbstractAnimation::Stopped);
    QCOMPARE(changed.count(), 0);

    // With no visible dots just the margins remain, 30 px.
    pager.setVisibleNumber(0);
    QCOMPARE(pager.width(), 30);
    VerticalPipsPager column;
    column.setVisibleNumber(7);
    QCOMPARE(column.height(), 114);
}

// The list's own scroll to a new current item must not run ahead of the glide.
void tst_PipsPager::farMoveGlides()
{
    PipsPager pager;
    pager.setPageNumber(15);
    showPager(pager);
    // Collects each step of the list's own bar. A plain scroll-into-view of page 7 would jump to
    // (7 - 4) * 12 = 36 at once, and the glide starting again from below would then break the
    // ascending order.
    QList<int> values;
    connect(pager.horizontalScrollBar(), &QScrollBar::valueChanged, this, [&](int v) { values << v; });
    pager.setCurrentIndex(7);
    QTRY_COMPARE_WITH_TIMEOUT(pager.scrollBar->value(), 60, 5000);
    QVERIFY(!values.isEmpty());
    QVERIFY2(std::is_sorted(values.cbegin(), values.cend()), qPrintable(QString::number(values.first())));
}

// The page is chosen before the list has a range, so it cannot be centred at that time. Showing
// the pager has to make up for it at once, without a glide and without announcing the page a
// second time.
void tst_PipsPager::showCentres()
{
    PipsPager pager;
    pager.setPageNumber(15);
    pager.setCurrentIndex(7);
    QSignalSpy changed(&pager, &PipsPager::currentIndexChanged);
    pager.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pager));
    QCOMPARE(pager.scrollBar->value(), 60);
    QCOMPARE(pager.horizontalScrollBar()->value(), 60);
    QCOMPARE(pager.scrollBar->ani->state(), QAbstractAnimation::Stopped);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(pager.currentIndex(), 7);
}

// Scrolling to an item by hand announces its page and centres it, but leaves the current index
// alone and clears the selection. Page 5 centres at (5 - 2) * 12 = 36 while page 2 stays current.
void tst_PipsPager::directScrollToItem()
{
    PipsPager pager;
    pager.setPageNumber(10);
    showPager(pager);
    pager.setCurrentIndex(2);
    QSignalSpy changed(&pager, &PipsPager::currentIndexChanged);

    pager.scrollToItem(pager.item(5));
    QCOMPARE(emitted(changed), QList<int>{5});
    QCOMPARE(pager.currentIndex(), 2);
    QVERIFY(pager.selectedItems().isEmpty());
    QTRY_COMPARE(pager.scrollBar->value(), 36);

    // Nothing to centre on.
    PipsPager other;
    other.setPageNumber(3);
    // A null item and an item of another pager are both refused before anything is announced, so
    // the count stays at the one signal from above.
    pager.scrollToItem(nullptr);
    pager.scrollToItem(other.item(1));
    QCOMPARE(changed.count(), 1);
}

void tst_PipsPager::buttonVisibility_data()
{
    QTest::addColumn<Mode>("previousMode");
    QTest::addColumn<Mode>("nextMode");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("pointer");   // "", "enter" or "enter leave"
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("next");

    // Whatever the mode, a button needs a page to go to: the previous one is hidden on page 0, the
    // next one on the last page, and both when there is a single page. ON_HOVER adds the pointer
    // as a second condition.
    QTest::newRow("always, first page") << Mode::ALWAYS << Mode::ALWAYS << 10 << 0 << "" << false << true;
    QTest::newRow("always, middle page") << Mode::ALWAYS << Mode::ALWAYS << 10 << 5 << "" << true << true;
    QTest::newRow("always, last page") << Mode::ALWAYS << Mode::ALWAYS << 10 << 9 << "" << true << false;
    QTest::newRow("always, single page") << Mode::ALWAYS << Mode::ALWAYS << 1 << 0 << "" << false << false;
    QTest::newRow("on hover, pointer away") << Mode::ON_HOVER << Mode::ON_HOVER << 10 << 5 << "" << false << false;
    QTest::newRow("on hover, pointer over") << Mode::ON_HOVER << Mode::ON_HOVER << 10 << 5 << "enter" << true << true;
    QTest::newRow("on hover, first page") << Mode::ON_HOVER << Mode::ON_HOVER << 10 << 0 << "enter" << false << true;
    QTest::newRow("on hover, pointer gone") << Mode::ON_HOVER << Mode::ON_HOVER << 10 << 5 << "enter leave" << false
                                           << false;
    QTest::newRow("never") << Mode::NEVER << Mode::NEVER << 10 << 5 << "enter" << false << false;
    QTest::newRow("each its own") << Mode::ALWAYS << Mode::NEVER << 10 << 5 << "" << true << false;
}

void tst_PipsPager::buttonVisibility()
{
    QFETCH(Mode, previousMode);
    QFETCH(Mode, nextMode);
    QFETCH(int, pages);
    QFETCH(int, page);
    QFETCH(QString, pointer);
    QFETCH(bool, previous);
    QFETCH(bool, next);

    PipsPager pager;
    pager.setPageNumber(pages);
    pager.setPreviousButtonDisplayMode(previousMode);
    pager.setNextButtonDisplayMode(nextMode);
    pager.setCurrentIndex(page);
    // "enter leave" satisfies both conditions and sends the two events in order; "enter" sends
    // just the first, and an empty text sends neither.
    if (pointer.startsWith("enter"))
        navprobe::enter(&pager);
    if (pointer.endsWith("leave"))
        navprobe::leave(&pager);

    QCOMPARE(pager.isPreviousButtonVisible(), previous);
    QCOMPARE(pager.isNextButtonVisible(), next);
    // The pager is not shown in this test, so the buttons are asked whether they were hidden
    // explicitly. The pager's own answer and the buttons' state have to match.
    QCOMPARE(!pager.preButton->isHidden(), previous);
    QCOMPARE(!pager.nextButton->isHidden(), next);
}

// The buttons have to move by exactly one page and follow the same path as setCurrentIndex(): one
// signal, then the glide.
void tst_PipsPager::arrowsPage()
{
    PipsPager pager;
    pager.setPageNumber(10);
    pager.setPreviousButtonDisplayMode(Mode::ALWAYS);
    pager.setNextButtonDisplayMode(Mode::ALWAYS);
    showPager(pager);
    pager.setCurrentIndex(2);
    QSignalSpy changed(&pager, &PipsPager::currentIndexChanged);

    QTest::mouseClick(pager.nextButton, Qt::LeftButton);
    QCOMPARE(pager.currentIndex(), 3);
    QTRY_COMPARE(pager.scrollBar->value(), 12);
    QTest::mouseClick(pager.preButton, Qt::LeftButton);
    QCOMPARE(pager.currentIndex(), 2);
    QCOMPARE(emitted(changed), (QList<int>{3, 2}));

    // At either end the arrow's method has nowhere to go. The list below holds 9 and 0 from
    // setCurrentIndex() but no further entry for the two refused steps.
    pager.setCurrentIndex(9);
    pager.scrollNext();
    pager.setCurrentIndex(0);
    pager.scrollPrevious();
    QCOMPARE(emitted(changed), (QList<int>{3, 2, 9, 0}));
}

void tst_PipsPager::pressAndHover()
{
    PipsPager pager;
    pager.setPageNumber(10);
    showPager(pager);
    QSignalSpy changed(&pager, &PipsPager::currentIndexChanged);
    // Taken before the press, in viewport coordinates. Page 4 is the last of the five dots visible
    // at scroll value 0, so the point can be reached without scrolling.
    const QPoint dot4 = pager.visualItemRect(pager.item(4)).center();

    QTest::mouseMove(pager.viewport(), dot4);
    QCOMPARE(pager.delegate->hoveredRow, 4);

    QTest::mousePress(pager.viewport(), Qt::LeftButton, {}, dot4);
    QCOMPARE(emitted(changed), QList<int>{4});
    QCOMPARE(pager.currentIndex(), 4);
    QCOMPARE(pager.delegate->pressedRow, 4);

    // The press has already started a glide towards (4 - 2) * 12 = 24, so another dot may lie
    // under the same point by now. The page is chosen on press alone, which is why the release
    // must not pick again.
    QTest::mouseRelease(pager.viewport(), Qt::LeftButton, {}, dot4);
    QCOMPARE(pager.delegate->pressedRow, -1);
    QCOMPARE(pager.currentIndex(), 4);
    QCOMPARE(changed.count(), 1);

    navprobe::leave(&pager);
    QCOMPARE(pager.delegate->hoveredRow, -1);
    QVERIFY(!pager.isHover);
}

// Page 7 has neighbours on both sides, so a wheel turn in either direction would have a page to
// move to if it were handled.
void tst_PipsPager::wheelIsIgnored()
{
    PipsPager pager;
    pager.setPageNumber(10);
    showPager(pager);
    pager.setCurrentIndex(7);
    QTRY_COMPARE(pager.scrollBar->value(), 60);
    QSignalSpy changed(&pager, &PipsPager::currentIndexChanged);
    // The two turns could cancel each other out, so the final index alone would prove little. The
    // signal count, the stopped animation and the list's own bar close that gap.
    wheel(pager.viewport(), -120);
    wheel(pager.viewport(), 120);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(pager.currentIndex(), 7);
    QCOMPARE(pager.scrollBar->ani->state(), QAbstractAnimation::Stopped);
    QCOMPARE(pager.horizontalScrollBar()->value(), 60);
}

void tst_PipsPager::toolTipTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("next");
    QTest::newRow("ru_RU") << "ru_RU" << "Предыдущая страница" << "Следующая страница";
    QTest::newRow("zh_CN") << "zh_CN" << "上一页" << "下一页";
    QTest::newRow("zh_HK") << "zh_HK" << "上一頁" << "下一頁";
    QTest::newRow("zh_TW") << "zh_TW" << "上一頁" << "下一頁";
    QTest::newRow("ar_AR") << "ar_AR" << "الصفحة السابقة" << "الصفحة التالية";
    QTest::newRow("en_US") << "en_US" << "Previous Page" << "Next Page";
}

void tst_PipsPager::toolTipTexts()
{
    QFETCH(QString, locale);
    QFETCH(QString, previous);
    QFETCH(QString, next);
    // Read by path: Qt names no locale "ar_AR".
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/lumetta/i18n/lumetta.%1.qm").arg(locale)));
    QCoreApplication::installTranslator(&translator);
    // The pager takes its texts while it is constructed, so the translator has to be installed
    // just for this line. They are compared after its removal, which shows that the texts are kept
    // and not looked up again.
    VerticalPipsPager pager;
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(pager.preButton->toolTip(), previous);
    QCOMPARE(pager.nextButton->toolTip(), next);
}

// The test class is defined in a .cpp, so its meta-object code has to be included below; without
// it the slots would be missing at link time.
QTEST_MAIN(tst_PipsPager)
#include "tst_pips_pager.moc"
