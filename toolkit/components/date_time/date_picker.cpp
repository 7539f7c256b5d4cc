/*
 * Shows a date as three text columns and turns the texts picked in the open panel back into a
 * QDate. setDateFormat builds the columns and gives each the formatter that writes its numbers as
 * text; formatters decode the panel's texts again later. Turning the month or year refits the day
 * list, and confirming stores the date through setDate and emits dateChanged when it differs.
 * monthIndex, dayIndex and yearIndex follow the current column order, so column texts must be
 * reached through them.
 */
#include "toolkit/components/date_time/date_picker.h"

#include <QFontMetrics>

#include <algorithm>

#include "toolkit/components/date_time/date_time_clock.h"
#include "toolkit/components/widgets/cycle_list_widget.h"

using namespace lumetta;

// ---------------------------------------------------------------- month names

MonthFormatter::MonthFormatter()
{
    // The order carries the meaning: a name's position plus one is its month number, in encode as
    // in decode.
    months = {tr("January"), tr("February"), tr("March"),     tr("April"),   tr("May"),      tr("June"),
              tr("July"),    tr("August"),   tr("September"), tr("October"), tr("November"), tr("December")};
}

std::optional<QString> MonthFormatter::encode(const QVariant &month) const
{
    bool ok = false;
    // A text is trimmed and read in base 10, so " 03 " becomes 3 and gives March; a text that is
    // no number leaves ok false.
    const int m = month.typeId() == QMetaType::QString ? month.toString().trimmed().toInt(&ok, 10)
                                                        : month.toInt(&ok);
    // The empty string is still a value, not std::nullopt, so a caller's value_or keeps it.
    if (!ok || m < 1 || m > months.size())
        return QString();
    return months.at(m - 1);
}

std::optional<QVariant> MonthFormatter::decode(const QString &value) const
{
    // The match is exact and case-sensitive: the translated name of March is found at 2 and gives
    // 3.
    const qsizetype i = months.indexOf(value);
    if (i < 0)
        return std::nullopt;
    return QVariant(int(i) + 1);
}

// ---------------------------------------------------------------- base

DatePickerBase::DatePickerBase(QWidget *parent) : PickerBase(parent), calendar(), _date() {}

void DatePickerBase::setYearFormatter(PickerFormatterPtr formatter)
{
    _yearFormatter = std::move(formatter);
}

void DatePickerBase::setMonthFormatter(PickerFormatterPtr formatter)
{
    _monthFormatter = std::move(formatter);
}

void DatePickerBase::setDayFormatter(PickerFormatterPtr formatter)
{
    _dayFormatter = std::move(formatter);
}

PickerFormatterPtr DatePickerBase::yearFormatter() const
{
    return _yearFormatter ? _yearFormatter : std::make_shared<DigitFormatter>();
}

PickerFormatterPtr DatePickerBase::monthFormatter() const
{
    return _monthFormatter ? _monthFormatter : std::make_shared<MonthFormatter>();
}

PickerFormatterPtr DatePickerBase::dayFormatter() const
{
    return _dayFormatter ? _dayFormatter : std::make_shared<DigitFormatter>();
}

// ---------------------------------------------------------------- picker

DatePicker::DatePicker(QWidget *parent, int format, bool monthTight) : DatePickerBase(parent)
{
    // Titles and tightness are set before setDateFormat, which reads them while it adds the
    // columns and measures the month.
    MONTH = tr("month");
    YEAR = tr("year");
    DAY = tr("day");
    isMonthTight = monthTight;
    setDateFormat(format);
}

void DatePicker::setDateFormat(int format)
{
    if (format != MM_DD_YYYY && format != YYYY_MM_DD)
        return;

    clearColumns();
    const int y = DateTimeClock::today().year();
    dateFormat = format;
    // With 2024 as the current year the list runs from 1924 to 2124.
    const QVariantList years = pickerRange(y - kDateYearSpan, y + kDateYearSpan);
    const QVariantList months = pickerRange(1, 12);
    const QVariantList days = pickerRange(1, 31);
    if (format == MM_DD_YYYY) {
        monthIndex = 0;
        dayIndex = 1;
        yearIndex = 2;
        addColumn(MONTH, months, kDateColumnWidth, Qt::AlignLeft, monthFormatter());
        addColumn(DAY, days, kDateColumnWidth, Qt::AlignCenter, dayFormatter());
        addColumn(YEAR, years, kDateColumnWidth, Qt::AlignCenter, yearFormatter());
    } else {
        yearIndex = 0;
        monthIndex = 1;
        dayIndex = 2;
        addColumn(YEAR, years, kDateColumnWidth, Qt::AlignCenter, yearFormatter());
        addColumn(MONTH, months, kDateColumnWidth, Qt::AlignCenter, monthFormatter());
        addColumn(DAY, days, kDateColumnWidth, Qt::AlignCenter, dayFormatter());
    }
    // Comes last because the width is measured on the texts the month column already holds.
    setColumnWidth(monthIndex, _monthColumnWidth());
}

int DatePicker::_monthColumnWidth() const
{
    if (monthIndex < 0 || monthIndex >= columns.size())
        return kDateColumnWidth;
    const QFontMetrics fm = fontMetrics();
    int widest = 0;
    for (const QString &text : columns[monthIndex]->items())
        widest = std::max(widest, fm.boundingRect(text).width());
    // A widest name of 50 pixels gives 70, raised to 80 when tight and 119 when loose; one of 70
    // gives 90 or 139.
    const int wm = widest + kMonthTextPadding;
    // The untranslated title keeps the loose width.
    if (MONTH == QLatin1String("month"))
        return wm + kMonthLooseExtra;
    return isMonthTight ? std::max(kDateColumnWidth, wm) : wm + kMonthLooseExtra;
}

void DatePicker::setMonthTight(bool isTight)
{
    if (isTight == isMonthTight)
        return;
    isMonthTight = isTight;
    setColumnWidth(monthIndex, _monthColumnWidth());
}

void DatePicker::setDate(const QDate &date)
{
    // A null date is ignored as well, so a date once set cannot be cleared here.
    if (!date.isValid())
        return;
    _date = date;
    setColumnValue(monthIndex, date.month());
    setColumnValue(dayIndex, date.day());
    setColumnValue(yearIndex, date.year());
    // February 2024 leaves 1 to 29 in the day column.
    setColumnItems(dayIndex, pickerRange(1, date.daysInMonth()));
}

QStringList DatePicker::panelInitialValue()
{
    const QVariantList shown = value();
    // One filled column is enough to open on the shown texts; today is used when all are blank.
    const bool anyText = std::any_of(shown.begin(), shown.end(),
                                     [](const QVariant &v) { return v.isValid() && !v.toString().isEmpty(); });
    if (anyText)
        return pickerTexts(shown);

    // Today's parts go through the columns' own formatters, so they are written as the columns
    // write them, and they are listed in column order.
    const QDate today = DateTimeClock::today();
    const QString y = encodeValue(yearIndex, today.year()).value_or(QString());
    const QString m = encodeValue(monthIndex, today.month()).value_or(QString());
    const QString d = encodeValue(dayIndex, today.day()).value_or(QString());
    return dateFormat == YYYY_MM_DD ? QStringList{y, m, d} : QStringList{m, d, y};
}

void DatePicker::_onColumnValueChanged(PickerPanel *panel, int index, const QString &)
{
    // Turning the day does not change how long the month is.
    if (index == dayIndex)
        return;

    // The panel's texts are read, not the stored date, since nothing is confirmed yet.
    const std::optional<QVariant> month = decodeValue(monthIndex, panel->columnValue(monthIndex).value_or(QString()));
    const std::optional<QVariant> year = decodeValue(yearIndex, panel->columnValue(yearIndex).value_or(QString()));
    if (!month || !year)
        return;
    // QCalendar takes the month before the year; February 2023 gives 28.
    const int days = calendar.daysInMonth(month->toInt(), year->toInt());
    CycleListWidget *c = panel->column(dayIndex);
    if (days < 1 || !c || !c->currentItem())
        return;

    // Kept before setItems replaces the list, so that the same day can be asked for again
    // afterwards.
    const QString day = c->currentItem()->text();
    // The picker's column is refilled first because the panel takes its day texts from there.
    setColumnItems(dayIndex, pickerRange(1, days));
    c->setItems(columns[dayIndex]->items());
    c->setSelectedItem(day);
}

void DatePicker::_onConfirmed(const QStringList &value)
{
    const int n = int(value.size());
    if (yearIndex >= n || monthIndex >= n || dayIndex >= n)
        return;
    const std::optional<QVariant> year = decodeValue(yearIndex, value[yearIndex]);
    const std::optional<QVariant> month = decodeValue(monthIndex, value[monthIndex]);
    const std::optional<QVariant> day = decodeValue(dayIndex, value[dayIndex]);
    if (!year || !month || !day)
        return;

    const QDate date(year->toInt(), month->toInt(), day->toInt());
    // A day the month does not have (from a longer day list) is dropped.
    if (!date.isValid())
        return;
    // The former date must be read before setDate overwrites it. The signal follows the store, so
    // a slot that calls getDate sees the new date.
    const QDate old = getDate();
    setDate(date);
    if (old != date)
        emit dateChanged(date);
}

// ---------------------------------------------------------------- suffixed

std::optional<QString> ZhFormatter::encode(const QVariant &value) const
{
    return pickerValueText(value) + suffix();
}

std::optional<QVariant> ZhFormatter::decode(const QString &value) const
{
    // chopped(1) needs at least one character, so an empty text ends here.
    if (value.isEmpty())
        return std::nullopt;
    bool ok = false;
    // A text of 2024 and its suffix loses the last character and gives 2024.
    const int number = value.chopped(1).trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return QVariant(number);
}

// The base constructor has already built columns with the default formatters and its own titles.
// The second setDateFormat, after titles and formatters are replaced, rebuilds them so that both
// show.
ZhDatePicker::ZhDatePicker(QWidget *parent) : DatePicker(parent, YYYY_MM_DD)
{
    MONTH = QStringLiteral("\u6708");
    YEAR = QStringLiteral("\u5e74");
    DAY = QStringLiteral("\u65e5");
    setDayFormatter(std::make_shared<ZhDayFormatter>());
    setYearFormatter(std::make_shared<ZhYearFormatter>());
    setMonthFormatter(std::make_shared<ZhMonthFormatter>());
    setDateFormat(YYYY_MM_DD);
}
