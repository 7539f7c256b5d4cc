/*
 * Paints single calendar cells and a header button off screen and compares the recorded shapes,
 * texts and draws with tables of expected values. A small model supplies two dated cells, and
 * paintCell runs a delegate on one of them and hands back what it drew. The indexed delegates are
 * told which cell is marked by model index, the fast ones by date, yet one table of looks serves
 * both. The accent colour and the theme are global state: init sets the first, cleanup puts the
 * light theme back.
 */
#include "toolkit/base/color.h"
#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/date_time/calendar_view.h"
#include "toolkit/components/date_time/date_time_clock.h"
#include "toolkit/components/date_time/fast_calendar_view.h"

#include <QPainter>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

#include "button_probe.h"
#include "paint_recorder.h"

using namespace lumetta;

namespace {

// The label expected in cellLook, "15", is the day number of this date, so the two have to change
// together.
const QDate kCellDate(2025, 3, 15);
const QDate kOtherDate(2025, 3, 16);

// Two cells: the one painted, and another that holds the marks it does not.
struct Cells
{
    Cells()
    {
        // Row 0 becomes 15 March and row 1 becomes 16 March. The text is the painted label, while
        // the date under Qt::UserRole is what the fast delegates match on. appendRow hands the
        // item to the model, which deletes it.
        for (const QDate &date : {kCellDate, kOtherDate}) {
            auto *item = new QStandardItem(QString::number(date.day()));
            item->setData(date, Qt::UserRole);
            model.appendRow(item);
        }
    }
    QModelIndex cell() const { return model.index(0, 0); }
    QModelIndex other() const { return model.index(1, 0); }

    QStandardItemModel model;
};

struct Painted
{
    QList<paintrec::Shape> shapes;
    QList<paintrec::Text> texts;
};

// Hover goes in through the style option, whereas current, selected and pressed must already be
// set on the delegate by the caller. The shapes and texts come back as values, so they outlive the
// device.
Painted paintCell(const ScrollItemDelegate &delegate, const QModelIndex &index, const QSize &size, bool hover)
{
    paintrec::RecordingDevice device(size);
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), size);
    if (hover)
        option.state |= QStyle::State_MouseOver;
    {
        // The inner block destroys the painter, and so ends painting, before the device is asked
        // for its recordings and before the device itself goes away.
        QPainter painter(&device);
        delegate.paint(&painter, option, index);
    }
    return {device.shapes(), device.texts()};
}

// Turns a fill name from the tables into a colour. It reads the theme colours at the time of the
// call, so it has to run while the theme under test is still set. The overlays are white on dark
// and black on light: "hover" with dark true gives 255, 255, 255 at kCalendarHoverAlpha.
QColor fillFor(const QString &kind, bool dark)
{
    const int c = dark ? 255 : 0;
    if (kind == QLatin1String("accent"))
        return themeColor();
    if (kind == QLatin1String("light1"))
        return color(ThemeColor::LIGHT_1);
    if (kind == QLatin1String("light2"))
        return color(ThemeColor::LIGHT_2);
    if (kind == QLatin1String("pressed"))
        return QColor(c, c, c, kCalendarPressedAlpha);
    if (kind == QLatin1String("hover"))
        return QColor(c, c, c, kCalendarHoverAlpha);
    // "none" ends up here, and so would a misspelt name. Qt::transparent is black with alpha 0,
    // which is a valid colour and therefore differs from the default QColor() used for an absent
    // pen.
    return QColor(Qt::transparent);
}

} // namespace

class tst_CalendarCells : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row, so "accent" means the same colour in all of them whatever an
    // earlier row did.
    void init() { QVERIFY(setThemeColor(QColor(0, 159, 170))); }
    void cleanup() { setTheme(Theme::LIGHT); }

    void cellLook_data();
    void cellLook();
    void ellipseInset_data();
    void ellipseInset();
    void cellWithoutDate_data();
    void cellWithoutDate();
    void fastMarksFollowDates();
    void scrollButtonGlyph_data();
    void scrollButtonGlyph();
};

void tst_CalendarCells::cellLook_data()
{
    QTest::addColumn<bool>("fast");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("current");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("hover");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("inRange");
    // One of the names fillFor understands, kept as text because the colour itself depends on the
    // theme and can't be worked out while the table is built.
    QTest::addColumn<QString>("fill");
    QTest::addColumn<bool>("labelLight"); // white label
    QTest::addColumn<double>("labelOpacity");

    // Both painters follow one set of rules; only how a cell is recognised differs.
    for (bool fast : {false, true}) {
        const char *kind = fast ? "fast" : "indexed";
        // Returns the address because a plain auto return type would drop the reference newRow
        // gives and try to copy the row. The prefix keeps the names of the two passes apart, as in
        // "fast: hovered" and "indexed: hovered".
        auto row = [&](const char *name) { return &QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(kind, name))); };
        *row("current") << fast << false << true << false << false << false << true << "accent" << true << 1.0;
        *row("current hovered") << fast << false << true << false << true << false << true << "light1" << true << 1.0;
        *row("current pressed, label not faded") << fast << false << true << true << true << false << true << "light2" << true << 1.0;
        *row("current out of range stays full") << fast << false << true << false << false << false << false << "accent" << true << 1.0;
        *row("current and selected") << fast << false << true << false << false << true << true << "accent" << true << 1.0;
        *row("current, dark theme: black label") << fast << true << true << false << false << false << true << "accent" << false << 1.0;
        *row("plain") << fast << false << false << false << false << false << true << "none" << false << 1.0;
        *row("pressed is lighter than hover, label faded") << fast << false << false << true << false << false << true << "pressed" << false << 0.6;
        *row("pressed wins over hover") << fast << false << false << true << true << false << true << "pressed" << false << 0.6;
        *row("hovered") << fast << false << false << false << true << false << true << "hover" << false << 1.0;
        *row("out of range faded") << fast << false << false << false << false << false << false << "none" << false << 0.6;
        *row("out of range hovered is full") << fast << false << false << false << true << false << false << "hover" << false << 1.0;
        *row("selected: ring only") << fast << false << false << false << false << true << true << "none" << false << 1.0;
        *row("dark pressed") << fast << true << false << true << false << false << true << "pressed" << true << 0.6;
        *row("dark hovered") << fast << true << false << false << true << false << true << "hover" << true << 1.0;
    }
}

void tst_CalendarCells::cellLook()
{
    QFETCH(bool, fast);
    QFETCH(bool, dark);
    QFETCH(bool, current);
    QFETCH(bool, pressed);
    QFETCH(bool, hover);
    QFETCH(bool, selected);
    QFETCH(bool, inRange);
    QFETCH(QString, fill);
    QFETCH(bool, labelLight);
    QFETCH(double, labelOpacity);

    // Lives to the end of the function, so the cell is painted and the expected colours are looked
    // up under one theme.
    probe::ThemeScope theme(dark);
    Cells cells;
    // The painted cell is 15 March. With inRange false the range is all of April, which puts the
    // cell before min.
    const QDate min = inRange ? QDate(2025, 3, 1) : QDate(2025, 4, 1);
    const QDate max = inRange ? QDate(2025, 3, 31) : QDate(2025, 4, 30);
    std::unique_ptr<ScrollItemDelegate> delegate;
    if (fast) {
        // Held by its own type first because the date setters are called on it, then handed to the
        // unique_ptr, which owns it from there on.
        auto *d = new FastDayScrollItemDelegate(min, max);
        // A mark the row doesn't want goes to the other date instead of being left unset. A
        // delegate that painted marks without checking which cell it is on would then fail.
        d->setCurrentDate(current ? kCellDate : kOtherDate);
        d->setSelectedDate(selected ? kCellDate : kOtherDate);
        delegate.reset(d);
    } else {
        // Here the marks are model indexes, and row 1 takes the ones the painted cell should not
        // have.
        delegate = std::make_unique<DayScrollItemDelegate>(min, max);
        delegate->setCurrentIndex(current ? cells.cell() : cells.other());
        delegate->setSelectedIndex(selected ? cells.cell() : cells.other());
    }
    // Pressed is given by index for both kinds of delegate, unlike the current and selected marks.
    delegate->setPressedIndex(pressed ? cells.cell() : cells.other());

    const Painted painted = paintCell(*delegate, cells.cell(), QSize(44, 44), hover);
    QCOMPARE(painted.shapes.size(), 1);
    const paintrec::Shape &disc = painted.shapes.first();
    QCOMPARE(disc.brushColor(), fillFor(fill, dark));
    // Selection shows as an accent ring around the disc. A cell without it is expected to report
    // an invalid colour, which is what QColor() is.
    QCOMPARE(disc.penColor(), selected ? themeColor() : QColor());
    if (selected)
        QCOMPARE(disc.pen.widthF(), 1.0);
    QVERIFY(disc.antialiased);
    // The fade never reaches the disc.
    QCOMPARE(disc.opacity, 1.0);

    QCOMPARE(painted.texts.size(), 1);
    QCOMPARE(painted.texts.first().text, QStringLiteral("15"));
    // The label follows the theme except on the current cell, where it is inverted: white on the
    // accent disc in the light theme, black in the dark one.
    QCOMPARE(painted.texts.first().pen, labelLight ? QColor(Qt::white) : QColor(Qt::black));
    QCOMPARE(painted.texts.first().opacity, labelOpacity);
}

void tst_CalendarCells::ellipseInset_data()
{
    // Position in the delegates array of ellipseInset. The two orders have to be kept in step.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("side");
    QTest::addColumn<QRectF>("ellipse");

    // The inset is half of what the circle leaves free: (44 - 38) / 2 = 3 here, and (76 - 60) / 2
    // = 8 for the year cell.
    QTest::newRow("day cell: circle of 38") << 0 << 44 << QRectF(3, 3, 38, 38);
    QTest::newRow("year cell: circle of 60") << 1 << 76 << QRectF(8, 8, 60, 60);
    QTest::newRow("plain painter: the whole cell") << 2 << 76 << QRectF(0, 0, 76, 76);
    QTest::newRow("fast day cell") << 3 << 44 << QRectF(3, 3, 38, 38);
    QTest::newRow("fast year cell") << 4 << 76 << QRectF(8, 8, 60, 60);
    QTest::newRow("fast plain painter") << 5 << 44 << QRectF(0, 0, 44, 44);
}

void tst_CalendarCells::ellipseInset()
{
    QFETCH(int, kind);
    QFETCH(int, side);
    QFETCH(QRectF, ellipse);

    Cells cells;
    const QDate min(2025, 1, 1);
    const QDate max(2025, 12, 31);
    // All six are built for each row and one is painted. A new entry belongs at the end, or the
    // kind numbers in the table shift.
    std::unique_ptr<ScrollItemDelegate> delegates[] = {
        std::make_unique<DayScrollItemDelegate>(min, max),     std::make_unique<YearScrollItemDelegate>(min, max),
        std::make_unique<ScrollItemDelegate>(min, max),        std::make_unique<FastDayScrollItemDelegate>(min, max),
        std::make_unique<FastYearScrollItemDelegate>(min, max), std::make_unique<FastScrollItemDelegate>(min, max),
    };
    const Painted painted = paintCell(*delegates[kind], cells.cell(), QSize(side, side), true);
    QCOMPARE(painted.shapes.size(), 1);
    QCOMPARE(painted.shapes.first().path.boundingRect(), ellipse);
    // The label is centred in the whole cell with the one 14 px font.
    QCOMPARE(delegates[kind]->font.pixelSize(), 14);
    QCOMPARE(delegates[kind]->font.weight(), QFont::Normal);
}

void tst_CalendarCells::cellWithoutDate_data()
{
    QTest::addColumn<bool>("fast");
    // A QVariant column can hold both cases: no value at all, and a value that is a null QDate.
    QTest::addColumn<QVariant>("date");
    QTest::addColumn<int>("shapes");

    // The blank cells of a day page carry no date.
    QTest::newRow("indexed, no date: a disc like any cell") << false << QVariant() << 1;
    QTest::newRow("fast, no date: nothing") << true << QVariant() << 0;
    QTest::newRow("fast, null date: nothing") << true << QVariant(QDate()) << 0;
}

void tst_CalendarCells::cellWithoutDate()
{
    QFETCH(bool, fast);
    QFETCH(QVariant, date);
    QFETCH(int, shapes);

    QStandardItemModel model;
    auto *item = new QStandardItem;
    item->setData(date, Qt::UserRole);
    model.appendRow(item);
    const QModelIndex index = model.index(0, 0);

    std::unique_ptr<ScrollItemDelegate> delegate;
    if (fast)
        delegate = std::make_unique<FastDayScrollItemDelegate>(QDate(2025, 1, 1), QDate(2025, 1, 31));
    else
        delegate = std::make_unique<DayScrollItemDelegate>(QDate(2025, 1, 1), QDate(2025, 1, 31));
    // The cell is pressed and, through the last argument below, hovered as well, so an empty
    // result from the fast delegate holds even with both states on.
    delegate->setPressedIndex(index);
    const Painted painted = paintCell(*delegate, index, QSize(44, 44), true);
    QCOMPARE(painted.shapes.size(), shapes);
    // Tolerates a recorded text as long as it is empty, since drawing an empty label shows
    // nothing.
    for (const paintrec::Text &text : painted.texts)
        QVERIFY(text.text.isEmpty());
}

void tst_CalendarCells::fastMarksFollowDates()
{
    // The fast pages relabel their cells: a mark belongs to a date, whichever cell shows it.
    ScopedClockPin pin(QDate(2025, 3, 20));
    // The pin above has to come first, because the delegate built next takes its current date from
    // the clock: 20 March, with no date selected.
    Cells cells;
    FastScrollItemDelegate delegate(QDate(2025, 3, 1), QDate(2025, 3, 31));
    QCOMPARE(delegate.currentDate, QDate(2025, 3, 20));
    QVERIFY(delegate.selectedDate.isNull());
    delegate.setCurrentDate(kOtherDate);
    for (const QModelIndex &index : {cells.cell(), cells.other()})
        QCOMPARE(paintCell(delegate, index, QSize(44, 44), false).shapes.first().penColor(), QColor());

    delegate.setSelectedDate(kCellDate);
    // Row 0 shows the 15th and gets the ring. Row 1 shows the 16th, the current date, and gets the
    // accent fill.
    QCOMPARE(paintCell(delegate, cells.cell(), QSize(44, 44), false).shapes.first().penColor(), themeColor());
    QCOMPARE(paintCell(delegate, cells.other(), QSize(44, 44), false).shapes.first().brushColor(), themeColor());

    // Row 0 now shows the 16th. Without any call on the delegate it takes the accent fill and
    // loses the ring.
    cells.model.item(0)->setData(kOtherDate, Qt::UserRole);
    QCOMPARE(paintCell(delegate, cells.cell(), QSize(44, 44), false).shapes.first().brushColor(), themeColor());
    QCOMPARE(paintCell(delegate, cells.cell(), QSize(44, 44), false).shapes.first().penColor(), QColor());

    // Both ends of the range count as inside it.
    delegate.setRange(kOtherDate, kOtherDate);
    cells.model.item(1)->setData(kOtherDate, Qt::UserRole);
    // The current cell keeps full opacity even outside the range, so the current mark is moved far
    // away. Otherwise an opacity of 1.0 would prove nothing about the range.
    delegate.setCurrentDate(QDate(2000, 1, 1));
    QCOMPARE(paintCell(delegate, cells.other(), QSize(44, 44), false).texts.first().opacity, 1.0);
}

void tst_CalendarCells::scrollButtonGlyph_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QString>("fill");

    // The glyph is centred in a button of 32 by 34: (32 - 10) / 2 = 11 and (34 - 10) / 2 = 12.
    // Pressed, it shrinks to 9 about the same centre, giving 11.5 and 12.5.
    QTest::newRow("light") << false << false << true << QRectF(11, 12, 10, 10) << "#5e5e5e";
    QTest::newRow("light pressed") << false << true << true << QRectF(11.5, 12.5, 9, 9) << "#5e5e5e";
    QTest::newRow("dark") << true << false << true << QRectF(11, 12, 10, 10) << "#9c9c9c";
    QTest::newRow("disabled looks the same") << false << false << false << QRectF(11, 12, 10, 10) << "#5e5e5e";
}

void tst_CalendarCells::scrollButtonGlyph()
{
    QFETCH(bool, dark);
    QFETCH(bool, pressed);
    QFETCH(bool, enabled);
    QFETCH(QRectF, rect);
    QFETCH(QString, fill);

    probe::ThemeScope theme(dark);
    calendar::ScrollButton button(probe::icon());
    button.setFixedSize(kCalendarHeaderButtonWidth, kCalendarHeaderButtonHeight);
    button.setEnabled(enabled);
    // Set directly, without a mouse event, so the pressed look is reached even if the button is
    // disabled.
    button.isPressed = pressed;
    probe::render(&button);

    // Only the header glyph: the tool button's own icon step draws nothing.
    bool one = false;
    const probe::Draw draw = probe::takeOnly(&one);
    QVERIFY(one);
    QCOMPARE(draw.rect, rect);
    // The tag carries the theme variant and the fill, so one string comparison covers both.
    QCOMPARE(draw.tag, QStringLiteral("render:%1 fill=%2").arg(dark ? "dark" : "light", fill));
    QCOMPARE(draw.opacity, 1.0);
}

// The Q_OBJECT class is declared in a source file, so its moc output has to be included below it;
// otherwise the meta-object code is not linked in.
QTEST_MAIN(tst_CalendarCells)
#include "tst_calendar_cells.moc"
