/*
 * Holds the date_time package to its exported names, mostly at compile time. The assertions tie
 * package names to the global classes, and the forward declarations prove that some other names
 * stay out. The one test function then builds objects through the package names and reads their
 * initial state, so the classes must also link and construct.
 */
#include <QtTest>

#include <type_traits>

#include "toolkit/components/date_time/date_time.h"

namespace dt = lumetta::components::date_time;

// Each package name is the module's own class.
static_assert(std::is_same_v<dt::CalendarPicker, ::CalendarPicker>);
// is_same_v accepts the identical type alone: a subclass or wrapper under the package name would
// stop the build.
static_assert(std::is_same_v<dt::FastCalendarPicker, ::FastCalendarPicker>);
static_assert(std::is_same_v<dt::DatePickerBase, ::DatePickerBase>);
static_assert(std::is_same_v<dt::DatePicker, ::DatePicker>);
static_assert(std::is_same_v<dt::ZhDatePicker, ::ZhDatePicker>);
static_assert(std::is_same_v<dt::PickerBase, ::PickerBase>);
static_assert(std::is_same_v<dt::PickerPanel, ::PickerPanel>);
static_assert(std::is_same_v<dt::PickerColumnFormatter, ::PickerColumnFormatter>);
static_assert(std::is_same_v<dt::TimePicker, ::TimePicker>);
static_assert(std::is_same_v<dt::AMTimePicker, ::AMTimePicker>);

// Compiles only while the package leaves these names to their modules: a
// declaration here would clash with an exported one.
namespace lumetta::components::date_time {
class DigitFormatter;
class PickerColumnButton;
class MonthFormatter;
class MiniuteFormatter;
} // namespace lumetta::components::date_time

class tst_DateTimeExports : public QObject
{
    Q_OBJECT
private slots:
    void names();
};

void tst_DateTimeExports::names()
{
    dt::TimePicker time;
    dt::AMTimePicker amTime;
    dt::DatePicker date;
    dt::ZhDatePicker zhDate;
    dt::PickerBase base;
    dt::PickerPanel panel;
    dt::PickerColumnFormatter formatter;
    // The conversion needs DatePickerBase to be a public base, and columns is then read through
    // it.
    dt::DatePickerBase *dateBase = &date;
    QCOMPARE(time.columns.size(), 3);
    QCOMPARE(amTime.columns.size(), 4);
    QCOMPARE(dateBase->columns.size(), 3);
    QCOMPARE(zhDate.dateFormat, dt::DatePicker::YYYY_MM_DD);
    QVERIFY(base.columns.isEmpty());
    QVERIFY(panel.listWidgets.isEmpty());
    // The expected text is wrapped because QCOMPARE wants both operands of one type.
    QCOMPARE(formatter.encode(3), std::optional<QString>("3"));
}

QTEST_MAIN(tst_DateTimeExports)
#include "tst_date_time_exports.moc"
