/*
 * Checks the date pickers: how a date becomes column texts, how the day list follows month and
 * year in an open panel, and what accepting or cancelling does. Tests that need a panel put a
 * picker in a shown window, click it open, turn its columns and press a button. A date set from
 * code emits no signal, whereas accepting a panel emits one only if the date differs. The clock is
 * pinned for each test, because both the year list and the panel's starting date depend on today.
 */
#include "picker_probe.h"

#include <QFontMetrics>
#include <QSignalSpy>

#include "toolkit/common/translator.h"
#include "toolkit/components/date_time/date_picker.h"
#include "toolkit/components/date_time/date_time_clock.h"

using namespace lumetta;

namespace {

const QStringList kMonths{"January", "February", "March",     "April",   "May",      "June",
                          "July",    "August",   "September", "October", "November", "December"};

// Measures with the picker's own font, so that expected widths hold on machines with different
// fonts.
int widestMonth(const PickerBase &picker, const QStringList &texts)
{
    int widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, picker.fontMetrics().boundingRect(text).width());
    return widest;
}

QStringList zhMonths()
{
    QStringList list;
    for (int m = 1; m <= 12; ++m)
        list << QString::number(m) + QStringLiteral("月");
    return list;
}

// Holds a picker in a visible window, for tests that click it. Further arguments go to the
// picker's constructor after the parent. The window is declared first because the picker is built
// with its address, and it deletes the picker as its child.
template <class Picker = DatePicker>
struct Shown
{
    template <class... Args>
    explicit Shown(Args... args) : picker(new Picker(&window, args...))
    {
        window.resize(600, 120);
        window.move(100, 400);
        window.show();
        // A failure here returns from the constructor only; the test goes on with the failure
        // recorded.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QWidget window;
    Picker *picker;
};

// The open panel's day list as texts.
QStringList dayTexts(CycleListWidget *list)
{
    // These are the texts as given, without padding or second copy. For 28 days the list itself
    // holds 56 rows.
    return list->originItems;
}

} // namespace

class tst_DatePicker : public QObject
{
    Q_OBJECT

private slots:
    // With today fixed at 10 April 2025 the year list runs from 1925 to 2125, a hundred years
    // either way.
    void init() { DateTimeClock::pin(QDateTime(QDate(2025, 4, 10), QTime(10, 0))); }
    // Runs after a failed test too, so a pinned clock does not outlive its test.
    void cleanup() { DateTimeClock::unpin(); }

    void monthFormatter_data();
    void monthFormatter();
    void columnsByOrder_data();
    void columnsByOrder();
    void unknownOrderChangesNothing();
    void monthWidth_data();
    void monthWidth();
    void monthTightSameValueIsNoOp();
    void setDate_data();
    void setDate();
    void dayListFollowsPanel_data();
    void dayListFollowsPanel();
    void dayTurnKeepsDayList();
    void cancelledBrowseKeepsShorterList();
    void panelOpensOnToday_data();
    void panelOpensOnToday();
    void impossibleDayIsDropped_data();
    void impossibleDayIsDropped();
    void acceptReportsOnlyChanges();
    void yearOutsideList();
    void formatterGetters();

    void zhFormatters_data();
    void zhFormatters();
    void zhPicker();
    void zhPickerOtherOrder();
    void untranslatedDatePicker();
};

void tst_DatePicker::monthFormatter_data()
{
    QTest::addColumn<QVariant>("month");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << QVariant(1) << "January";
    QTest::newRow("12") << QVariant(12) << "December";
    QTest::newRow("text 5") << QVariant("5") << "May";
    // Months outside 1 to 12 have no name: 13 does not come round to January, nor 0 to December.
    QTest::newRow("0: no wrap") << QVariant(0) << "";
    QTest::newRow("13: no wrap") << QVariant(13) << "";
}

void tst_DatePicker::monthFormatter()
{
    QFETCH(QVariant, month);
    QFETCH(QString, text);
    MonthFormatter f;
    QCOMPARE(f.months, kMonths);
    // Even an unknown month encodes to a present optional. Only decode answers with an empty one,
    // as the last two checks show.
    QCOMPARE(f.encode(month), std::optional<QString>(text));
    // Decoding gives an int even where the row passed the month as text, hence toInt() on the
    // expected side.
    if (!text.isEmpty())
        QCOMPARE(f.decode(text), std::optional<QVariant>(month.toInt()));
    QVERIFY(!f.decode(QStringLiteral("Smarch")));
    QVERIFY(!f.decode(QString()));
}

void tst_DatePicker::columnsByOrder_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QList<int>>("aligns");
    QTest::addColumn<QList<int>>("indexes"); // month, day, year
    // The month is left-aligned only when it is the first column; in the other order all three are
    // centred.
    QTest::newRow("month first") << DatePicker::MM_DD_YYYY << QStringList{"month", "day", "year"}
                                 << QList<int>{int(Qt::AlignLeft), int(Qt::AlignCenter), int(Qt::AlignCenter)}
                                 << QList<int>{0, 1, 2};
    QTest::newRow("year first") << DatePicker::YYYY_MM_DD << QStringList{"year", "month", "day"}
                                << QList<int>{int(Qt::AlignCenter), int(Qt::AlignCenter), int(Qt::AlignCenter)}
                                << QList<int>{1, 2, 0};
}

void tst_DatePicker::columnsByOrder()
{
    QFETCH(int, format);
    QFETCH(QStringList, titles);
    QFETCH(QList<int>, aligns);
    QFETCH(QList<int>, indexes);
    DatePicker p(nullptr, format);
    QSignalSpy spy(&p, &DatePickerBase::dateChanged);
    QCOMPARE(picker::cellTexts(p), titles);
    QCOMPARE(p.dateFormat, format);
    // The indexes follow the order in use, so the tests find a column through them rather than by
    // a fixed position.
    QCOMPARE(QList<int>({p.monthIndex, p.dayIndex, p.yearIndex}), indexes);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(int(p.columns[i]->align()), aligns[i]);
    QVERIFY(p.getDate().isNull());
    QVERIFY(p.property("date").toDate().isNull());

    const QStringList years = p.columns[p.yearIndex]->items();
    // 2025 - 100 to 2025 + 100, both ends included, makes 201 years.
    QCOMPARE(years.size(), 201);
    QCOMPARE(years.first(), QStringLiteral("1925"));
    QCOMPARE(years.last(), QStringLiteral("2125"));
    // Without a date the day column offers 31 days, whatever month the panel will open on.
    QCOMPARE(p.columns[p.dayIndex]->items().size(), 31);
    QCOMPARE(p.columns[p.monthIndex]->items(), kMonths);
    QCOMPARE(p.columns[p.dayIndex]->width(), 80);
    QCOMPARE(p.columns[p.yearIndex]->width(), 80);
    QCOMPARE(spy.count(), 0);
}

void tst_DatePicker::unknownOrderChangesNothing()
{
    DatePicker p;
    p.setDate(QDate(2024, 3, 3));
    PickerColumnButton *first = p.columns[0];
    // 7 is not a known order. The cells still show the date afterwards, which proves that nothing
    // was rebuilt, since a rebuild puts the column names back.
    p.setDateFormat(7);
    QCOMPARE(p.dateFormat, DatePicker::MM_DD_YYYY);
    QCOMPARE(p.columns.size(), 3);
    QCOMPARE(p.columns[0], first);
    QCOMPARE(picker::cellTexts(p), QStringList({"March", "3", "2024"}));

    // A known order rebuilds: names again, the date kept.
    p.setDateFormat(DatePicker::YYYY_MM_DD);
    QCOMPARE(picker::cellTexts(p), QStringList({"year", "month", "day"}));
    QCOMPARE(p.getDate(), QDate(2024, 3, 3));
}

void tst_DatePicker::monthWidth_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("tight");
    // The rule for -1 never goes below 80: a widest name of 50 gives 80, one of 70 gives 90. With
    // the fixed addition the same names give 119 and 139.
    QTest::addColumn<int>("extra"); // over the widest name; -1: max(80, widest + 20)
    QTest::newRow("English title, tight") << "month" << true << 69;
    // Under the title "month" tightness makes no difference; both rows expect the widest name plus
    // 69.
    QTest::newRow("English title, loose") << "month" << false << 69;
    QTest::newRow("other title, tight") << "Monat" << true << -1;
    QTest::newRow("other title, loose") << "Monat" << false << 69;
}

void tst_DatePicker::monthWidth()
{
    QFETCH(QString, title);
    QFETCH(bool, tight);
    QFETCH(int, extra);
    DatePicker p(nullptr, DatePicker::MM_DD_YYYY, tight);
    // The new title counts only once the columns are built again, so the order is set once more,
    // to the value it already has.
    p.MONTH = title;
    p.setDateFormat(DatePicker::MM_DD_YYYY);
    const int widest = widestMonth(p, kMonths);
    const int expected = extra < 0 ? std::max(80, widest + 20) : widest + extra;
    QCOMPARE(p.columns[p.monthIndex]->width(), expected);

    // Flipping tightness back and forth lands on the same widths.
    p.setMonthTight(!tight);
    p.setMonthTight(tight);
    QCOMPARE(p.columns[p.monthIndex]->width(), expected);
}

void tst_DatePicker::monthTightSameValueIsNoOp()
{
    DatePicker p;
    // 55 is a width that neither rule would give, so it shows whether setMonthTight worked the
    // width out again. A new picker is already tight, so passing true leaves it alone and passing
    // false replaces it.
    p.setColumnWidth(p.monthIndex, 55);
    p.setMonthTight(true);
    QCOMPARE(p.columns[p.monthIndex]->width(), 55);
    p.setMonthTight(false);
    QCOMPARE(p.columns[p.monthIndex]->width(), widestMonth(p, kMonths) + 69);
}

void tst_DatePicker::setDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<int>("days");
    QTest::newRow("leap day") << QDate(2024, 2, 29) << QStringList{"February", "29", "2024"} << 29;
    QTest::newRow("common February") << QDate(2023, 2, 1) << QStringList{"February", "1", "2023"} << 28;
    QTest::newRow("April") << QDate(2025, 4, 30) << QStringList{"April", "30", "2025"} << 30;
    QTest::newRow("December") << QDate(2025, 12, 31) << QStringList{"December", "31", "2025"} << 31;
}

void tst_DatePicker::setDate()
{
    QFETCH(QDate, date);
    QFETCH(QStringList, cells);
    QFETCH(int, days);
    DatePicker p;
    QSignalSpy spy(&p, &DatePickerBase::dateChanged);
    p.setDate(date);
    QCOMPARE(p.getDate(), date);
    QCOMPARE(picker::cellTexts(p), cells);
    // The day list is cut to the month of the date: 29 entries for February 2024, 28 for February
    // 2023.
    QCOMPARE(p.columns[p.dayIndex]->items(), pickerTexts(pickerRange(1, days)));

    // Null and impossible dates are ignored, through the property as well, and the stored date and
    // the cells stay as they were. Neither these calls nor the good one above emit a signal.
    p.setDate(QDate());
    p.setDate(QDate(2023, 2, 30));
    p.setProperty("date", QDate(2023, 13, 1));
    QCOMPARE(p.getDate(), date);
    QCOMPARE(picker::cellTexts(p), cells);
    QCOMPARE(spy.count(), 0);
}

void tst_DatePicker::dayListFollowsPanel_data()
{
    QTest::addColumn<QDate>("stored");
    QTest::addColumn<bool>("turnYear");
    QTest::addColumn<bool>("down");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("day");
    // A day that the new month lacks falls back to 1, not to the month's last day: 31 January
    // turned to February 2023 gives 1 out of 28.
    QTest::newRow("31 January to February") << QDate(2023, 1, 31) << false << true << 28 << "1";
    QTest::newRow("30 April to May") << QDate(2023, 4, 30) << false << true << 31 << "30";
    QTest::newRow("31 March to February") << QDate(2024, 3, 31) << false << false << 29 << "1";
    QTest::newRow("29 February to 2023") << QDate(2024, 2, 29) << true << false << 28 << "1";
    // The list shrinks from 29 to 28 entries, but day 28 is still among them and stays selected.
    QTest::newRow("28 February to 2025") << QDate(2024, 2, 28) << true << true << 28 << "28";
}

void tst_DatePicker::dayListFollowsPanel()
{
    QFETCH(QDate, stored);
    QFETCH(bool, turnYear);
    QFETCH(bool, down);
    QFETCH(int, days);
    QFETCH(QString, day);
    Shown<> s;
    s.picker->setDate(stored);
    PickerPanel *panel = picker::click(s.picker);
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    QSignalSpy changes(panel, &PickerPanel::columnValueChanged);
    // One notch turns one row. The year or month column is turned, and the checks are made on the
    // day column.
    picker::wheel(panel->column(turnYear ? s.picker->yearIndex : s.picker->monthIndex), down);
    QCOMPARE(changes.count(), 1);

    CycleListWidget *dayList = panel->column(s.picker->dayIndex);
    QCOMPARE(dayTexts(dayList), pickerTexts(pickerRange(1, days)));
    QCOMPARE(picker::current(dayList), day);
    // The picker's own day column is refilled along with the panel's. This outlasts a cancelled
    // panel, as cancelledBrowseKeepsShorterList shows.
    QCOMPARE(s.picker->columns[s.picker->dayIndex]->items().size(), days);
    // Refilling the day list announces nothing more.
    QCOMPARE(changes.count(), 1);
}

void tst_DatePicker::dayTurnKeepsDayList()
{
    Shown<> s;
    s.picker->setDate(QDate(2023, 2, 10));
    PickerPanel *panel = picker::click(s.picker);
    CycleListWidget *dayList = panel->column(s.picker->dayIndex);
    // The row's address serves as a marker. It is the same after the turn, so changing the day
    // alone did not refill the list.
    QListWidgetItem *first = dayList->item(0);
    picker::wheel(dayList, true);
    QCOMPARE(picker::current(dayList), QStringLiteral("11"));
    QCOMPARE(dayList->item(0), first);
    QCOMPARE(dayTexts(dayList).size(), 28);
}

void tst_DatePicker::cancelledBrowseKeepsShorterList()
{
    Shown<> s;
    s.picker->setDate(QDate(2023, 1, 31));
    PickerPanel *panel = picker::click(s.picker);
    picker::wheel(panel->column(s.picker->monthIndex), true);
    QCOMPARE(panel->value(), QStringList({"February", "1", "2023"}));
    panel->cancelButton->click();

    // Cancelling keeps the stored date and the cells, but the day column keeps the 28 entries of
    // the month last browsed.
    QCOMPARE(picker::cellTexts(*s.picker), QStringList({"January", "31", "2023"}));
    QCOMPARE(s.picker->columns[s.picker->dayIndex]->items().size(), 28);
    panel = picker::click(s.picker);
    // Day 31 is not among the 28 entries, so the reopened panel stands on 1 while the cell still
    // reads 31.
    QCOMPARE(panel->value(), QStringList({"January", "1", "2023"}));
}

void tst_DatePicker::panelOpensOnToday_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("month first") << DatePicker::MM_DD_YYYY << QStringList{"April", "10", "2025"};
    QTest::newRow("year first") << DatePicker::YYYY_MM_DD << QStringList{"2025", "April", "10"};
}

void tst_DatePicker::panelOpensOnToday()
{
    QFETCH(int, format);
    QFETCH(QStringList, texts);
    Shown<> s(format);
    PickerPanel *panel = picker::click(s.picker);
    QVERIFY(panel);
    QCOMPARE(panel->value(), texts);
    // April with the day list of a fresh column set.
    QCOMPARE(dayTexts(panel->column(s.picker->dayIndex)).size(), 31);
}

void tst_DatePicker::impossibleDayIsDropped_data()
{
    QTest::addColumn<QDate>("stored"); // null: none
    QTest::newRow("no date stored") << QDate();
    QTest::newRow("date stored") << QDate(2025, 2, 10);
}

void tst_DatePicker::impossibleDayIsDropped()
{
    QFETCH(QDate, stored);
    Shown<> s;
    QSignalSpy spy(s.picker, &DatePickerBase::dateChanged);
    if (stored.isValid()) {
        // A browse to March and a cancel leave the February date with 31 days.
        s.picker->setDate(stored);
        // Setting the February date left 28 days. Turning to March refills the column with 31, and
        // cancelling keeps them, which is what makes 31 February selectable below.
        PickerPanel *browse = picker::click(s.picker);
        picker::wheel(browse->column(s.picker->monthIndex), true);
        browse->cancelButton->click();
        QCOMPARE(s.picker->columns[s.picker->dayIndex]->items().size(), 31);
    }
    const QStringList cells = picker::cellTexts(*s.picker);
    const QString month = stored.isValid() ? QStringLiteral("February") : QStringLiteral("April");
    PickerPanel *panel = picker::click(s.picker);
    // Choosing a day does not touch the day list, so 31 can stand beside a month that is too short
    // for it.
    panel->setColumnValue(s.picker->dayIndex, QStringLiteral("31"));
    QCOMPARE(panel->value(), QStringList({month, "31", "2025"}));
    panel->yesButton->click();

    // Accepting an impossible date changes nothing: the former date, or none, stays stored, the
    // cells keep their texts and no signal goes out.
    QCOMPARE(s.picker->getDate(), stored);
    QCOMPARE(picker::cellTexts(*s.picker), cells);
    QCOMPARE(spy.count(), 0);
}

void tst_DatePicker::acceptReportsOnlyChanges()
{
    Shown<> s;
    s.picker->setDate(QDate(2025, 7, 4));
    QStringList cellsAtSignal;
    QSignalSpy spy(s.picker, &DatePickerBase::dateChanged);
    // Copies the cells at the moment of the signal, to show that they already hold the new date
    // when listeners run. The references in the lambda stay good because the picker goes away with
    // s when the test ends.
    connect(s.picker, &DatePickerBase::dateChanged, this, [&] { cellsAtSignal = picker::cellTexts(*s.picker); });

    PickerPanel *panel = picker::click(s.picker);
    // Accepting the date that is already stored is not a change, so nothing is emitted.
    panel->yesButton->click();
    QCOMPARE(spy.count(), 0);

    panel = picker::click(s.picker);
    panel->setValue({"August", "9", "2026"});
    panel->yesButton->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toDate(), QDate(2026, 8, 9));
    QCOMPARE(cellsAtSignal, QStringList({"August", "9", "2026"}));
    QCOMPARE(s.picker->getDate(), QDate(2026, 8, 9));
}

void tst_DatePicker::yearOutsideList()
{
    Shown<> s;
    // A date set from code is not held to the year list, so the cell can show 1800.
    s.picker->setDate(QDate(1800, 5, 5));
    QCOMPARE(picker::cellTexts(*s.picker), QStringList({"May", "5", "1800"}));
    PickerPanel *panel = picker::click(s.picker);
    // 1800 is not in the list, so the panel stands on its first year, 1925. Accepting without
    // touching anything then stores 1925 and reports the change.
    QCOMPARE(panel->value(), QStringList({"May", "5", "1925"}));
    QSignalSpy spy(s.picker, &DatePickerBase::dateChanged);
    panel->yesButton->click();
    QCOMPARE(s.picker->getDate(), QDate(1925, 5, 5));
    QCOMPARE(spy.count(), 1);
}

void tst_DatePicker::formatterGetters()
{
    DatePicker p;
    // Until a formatter is set, each call makes a new one. Both results live to the end of the
    // comparison, so their addresses must differ.
    QVERIFY(p.yearFormatter() != p.yearFormatter());
    QVERIFY(p.dayFormatter() != p.dayFormatter());
    QVERIFY(p.monthFormatter() != p.monthFormatter());
    QVERIFY(std::dynamic_pointer_cast<DigitFormatter>(p.yearFormatter()));
    QVERIFY(std::dynamic_pointer_cast<MonthFormatter>(p.monthFormatter()));
    // Without a parent the shared pointer is the only owner; a parent object would delete the
    // formatter as well.
    QVERIFY(!p.yearFormatter()->parent());

    auto year = std::make_shared<ZhYearFormatter>();
    // Setting a formatter leaves the existing columns alone. They use it from the next rebuild on,
    // which setDateFormat brings about, and the getter then returns this same object.
    p.setYearFormatter(year);
    QCOMPARE(p.yearFormatter(), PickerFormatterPtr(year));
    QCOMPARE(p.columns[p.yearIndex]->items().first(), QStringLiteral("1925"));
    p.setDateFormat(DatePicker::MM_DD_YYYY);
    QCOMPARE(p.columns[p.yearIndex]->items().first(), QStringLiteral("1925年"));
    QCOMPARE(p.columns[p.yearIndex]->formatter(), PickerFormatterPtr(year));
}

void tst_DatePicker::zhFormatters_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("decoded"); // invalid: fails
    QTest::newRow("year") << "year" << "2024年" << QVariant(2024);
    // Decoding drops the last character without looking at it and reads the rest as a number, so
    // "2024" becomes 202 and "12月" gives 12 for a day as well.
    QTest::newRow("year without suffix") << "year" << "2024" << QVariant(202);
    // Once the only character is dropped there is no number left to read, so decoding fails.
    QTest::newRow("nothing left") << "year" << "7" << QVariant();
    QTest::newRow("bare suffix") << "year" << "年" << QVariant();
    QTest::newRow("empty") << "day" << "" << QVariant();
    QTest::newRow("day") << "day" << "31日" << QVariant(31);
    QTest::newRow("other suffix dropped unread") << "day" << "12月" << QVariant(12);
    // The plain formatter adds no suffix when encoding but drops a character when decoding all the
    // same: "15" gives 1.
    QTest::newRow("plain") << "plain" << "15" << QVariant(1);
    QTest::newRow("letters") << "month" << "ab月" << QVariant();
}

void tst_DatePicker::zhFormatters()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QVariant, decoded);
    std::unique_ptr<ZhFormatter> f;
    if (kind == "year")
        f = std::make_unique<ZhYearFormatter>();
    else if (kind == "month")
        f = std::make_unique<ZhMonthFormatter>();
    else if (kind == "day")
        f = std::make_unique<ZhDayFormatter>();
    else
        f = std::make_unique<ZhFormatter>();
    const std::optional<QVariant> got = f->decode(text);
    // An invalid variant in the table stands for a failed decode, so validity is compared first
    // and the value only if there is one.
    QCOMPARE(got.has_value(), decoded.isValid());
    if (got)
        QCOMPARE(*got, decoded);

    QCOMPARE(ZhYearFormatter().encode(2024), std::optional<QString>("2024年"));
    QCOMPARE(ZhMonthFormatter().encode(5), std::optional<QString>("5月"));
    QCOMPARE(ZhDayFormatter().encode(17), std::optional<QString>("17日"));
    QCOMPARE(ZhFormatter().encode(15), std::optional<QString>("15"));
}

void tst_DatePicker::zhPicker()
{
    Shown<ZhDatePicker> s;
    ZhDatePicker &p = *s.picker;
    QCOMPARE(picker::cellTexts(p), QStringList({"年", "月", "日"}));
    QCOMPARE(p.dateFormat, DatePicker::YYYY_MM_DD);
    QVERIFY(p.isMonthTight);
    for (PickerColumnButton *cell : p.columns)
        QCOMPARE(cell->align(), Qt::Alignment(Qt::AlignCenter));
    const int widest = widestMonth(p, zhMonths());
    QCOMPARE(p.columns[0]->width(), 80);
    // The title is not "month", so the tight rule applies: the widest name plus 20, but at least
    // 80.
    QCOMPARE(p.columns[1]->width(), std::max(80, widest + 20));
    QCOMPARE(p.columns[2]->width(), 80);

    p.setDate(QDate(2024, 2, 29));
    QCOMPARE(picker::cellTexts(p), QStringList({"2024年", "2月", "29日"}));
    PickerPanel *panel = picker::click(&p);
    QCOMPARE(panel->value(), QStringList({"2024年", "2月", "29日"}));
    // Turns the year up from 2024 to 2023, where February has 28 days, so the last entry becomes
    // 28日.
    picker::wheel(panel->column(0), false);
    QCOMPARE(dayTexts(panel->column(2)).last(), QStringLiteral("28日"));
    QSignalSpy spy(&p, &DatePickerBase::dateChanged);
    // The 29th is gone from the refilled list, so a day is chosen explicitly before accepting.
    panel->setColumnValue(2, QStringLiteral("15日"));
    panel->yesButton->click();
    QCOMPARE(p.getDate(), QDate(2023, 2, 15));
    QCOMPARE(spy.count(), 1);

    p.setMonthTight(false);
    QCOMPARE(p.columns[1]->width(), widest + 69);
}

void tst_DatePicker::zhPickerOtherOrder()
{
    ZhDatePicker p;
    // The other order works for this picker too: the month comes first and is therefore
    // left-aligned.
    p.setDateFormat(DatePicker::MM_DD_YYYY);
    QCOMPARE(picker::cellTexts(p), QStringList({"月", "日", "年"}));
    QCOMPARE(p.columns[0]->align(), Qt::Alignment(Qt::AlignLeft));
    p.setDate(QDate(2025, 5, 17));
    QCOMPARE(picker::cellTexts(p), QStringList({"5月", "17日", "2025年"}));
}

void tst_DatePicker::untranslatedDatePicker()
{
    // The toolkit's catalogues carry nothing for the date pickers.
    SorvelTranslator translator(QLocale(QStringLiteral("zh_CN")));
    // Qt refuses to install a translator that holds no texts, so this also shows that a catalogue
    // was loaded. The pickers are made afterwards, when a translation of their names would already
    // take effect.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    DatePicker p;
    QCOMPARE(picker::cellTexts(p), QStringList({"month", "day", "year"}));
    QCOMPARE(p.columns[0]->items(), kMonths);
    ZhDatePicker zh;
    QCOMPARE(picker::cellTexts(zh), QStringList({"年", "月", "日"}));
    QCoreApplication::removeTranslator(&translator);
}

// Supplies main() with an application object. The moc file is included after it because the test
// class is declared in a source file, not in a header.
QTEST_MAIN(tst_DatePicker)
#include "tst_date_picker.moc"
