#pragma once

#include <QCalendar>
#include <QDate>

#include "toolkit/components/date_time/picker_base.h"

// A month number 1..12 written as its (translated) name.
class MonthFormatter : public PickerColumnFormatter
{
    Q_OBJECT
public:
    MonthFormatter();

    // An empty text for anything but a month number 1..12.
    std::optional<QString> encode(const QVariant &month) const override;
    // Nothing for a text that is no month name.
    std::optional<QVariant> decode(const QString &value) const override;

    QStringList months;
};

// What every date picker holds: a date (null until one is set), the calendar
// that counts month lengths and the formatters for the next set of columns.
class DatePickerBase : public PickerBase
{
    Q_OBJECT
public:
    explicit DatePickerBase(QWidget *parent = nullptr);

    QDate getDate() const { return _date; }
    virtual void setDate(const QDate &date) = 0;

    // Stored only: the columns take them at the next setDateFormat.
    void setYearFormatter(lumetta::PickerFormatterPtr formatter);
    void setMonthFormatter(lumetta::PickerFormatterPtr formatter);
    void setDayFormatter(lumetta::PickerFormatterPtr formatter);
    // The stored formatter, or a new default one at every call.
    lumetta::PickerFormatterPtr yearFormatter() const;
    lumetta::PickerFormatterPtr monthFormatter() const;
    lumetta::PickerFormatterPtr dayFormatter() const;

    QCalendar calendar;

signals:
    // Only for a different date accepted in the panel.
    void dateChanged(const QDate &date);

protected:
    QDate _date;
    lumetta::PickerFormatterPtr _yearFormatter;
    lumetta::PickerFormatterPtr _monthFormatter;
    lumetta::PickerFormatterPtr _dayFormatter;
};

// Month, day and year columns in one of two orders, with a day list that
// follows the month and year turned to in the open panel.
class DatePicker : public DatePickerBase
{
    Q_OBJECT
    Q_PROPERTY(QDate date READ getDate WRITE setDate)
public:
    static constexpr int MM_DD_YYYY = 0;
    static constexpr int YYYY_MM_DD = 1;

    explicit DatePicker(QWidget *parent = nullptr, int format = MM_DD_YYYY, bool isMonthTight = true);

    // Rebuilds the columns in that order; another value changes nothing.
    void setDateFormat(int format);
    void setMonthTight(bool isTight);
    void setDate(const QDate &date) override;

    QString MONTH;
    QString YEAR;
    QString DAY;
    bool isMonthTight = true;
    int dateFormat = MM_DD_YYYY;
    int monthIndex = 0;
    int dayIndex = 1;
    int yearIndex = 2;

protected:
    QStringList panelInitialValue() override;
    void _onColumnValueChanged(PickerPanel *panel, int index, const QString &value) override;
    void _onConfirmed(const QStringList &value) override;

private:
    int _monthColumnWidth() const;
};

// A number with a fixed character behind it; the character is dropped unread
// when a text is read back.
class ZhFormatter : public PickerColumnFormatter
{
    Q_OBJECT
public:
    virtual QString suffix() const { return QString(); }

    std::optional<QString> encode(const QVariant &value) const override;
    std::optional<QVariant> decode(const QString &value) const override;
};

class ZhYearFormatter : public ZhFormatter
{
    Q_OBJECT
public:
    QString suffix() const override { return QStringLiteral("\u5e74"); }
};

class ZhMonthFormatter : public ZhFormatter
{
    Q_OBJECT
public:
    QString suffix() const override { return QStringLiteral("\u6708"); }
};

class ZhDayFormatter : public ZhFormatter
{
    Q_OBJECT
public:
    QString suffix() const override { return QStringLiteral("\u65e5"); }
};

// Year, month and day with the Chinese suffixes, in every interface language.
class ZhDatePicker : public DatePicker
{
    Q_OBJECT
public:
    explicit ZhDatePicker(QWidget *parent = nullptr);
};

namespace lumetta {

constexpr int kDateColumnWidth = 80;
// Around the widest month text.
constexpr int kMonthTextPadding = 20;
constexpr int kMonthLooseExtra = 49;
// Years on either side of the current one.
constexpr int kDateYearSpan = 100;

} // namespace lumetta
