#pragma once

#include <QTime>

#include "toolkit/components/date_time/picker_base.h"

// Minutes and seconds, written with at least two digits.
class MiniuteFormatter : public DigitFormatter
{
    Q_OBJECT
public:
    std::optional<QString> encode(const QVariant &minute) const override;
};

// A 24-hour hour written as its twelve-hour number (0 and 12 as "12").
class AMHourFormatter : public DigitFormatter
{
    Q_OBJECT
public:
    std::optional<QString> encode(const QVariant &hour) const override;
};

// A 24-hour hour written as the AM or PM text; anything not made of digits stays as it is.
class AMPMFormatter : public PickerColumnFormatter
{
    Q_OBJECT
public:
    AMPMFormatter();

    std::optional<QString> encode(const QVariant &hour) const override;

    QString AM;
    QString PM;
};

// What every time picker holds and reports: a time (null until one is set)
// and whether the second column shows.
class TimePickerBase : public PickerBase
{
    Q_OBJECT
public:
    explicit TimePickerBase(QWidget *parent = nullptr, bool showSeconds = false);

    QTime getTime() const { return _time; }
    virtual void setTime(const QTime &time) = 0;

    bool isSecondVisible() const { return _isSecondVisible; }
    virtual void setSecondVisible(bool isVisible) = 0;

signals:
    // Only for a different time accepted in the panel.
    void timeChanged(const QTime &time);

protected:
    // Stores a valid time and shows its hour, minute and second (also while
    // the seconds are hidden); false for a null or invalid time.
    bool _storeTime(const QTime &time);
    // Stores a time accepted in the panel and reports it when it differs.
    void _acceptTime(const QTime &time);
    // The texts of the shown columns when any holds a value, else nothing.
    std::optional<QStringList> _shownTexts() const;

    QTime _time;
    bool _isSecondVisible = false;
};

// Hour, minute and optional second columns of a 24-hour clock.
class TimePicker : public TimePickerBase
{
    Q_OBJECT
    Q_PROPERTY(QTime time READ getTime WRITE setTime)
    Q_PROPERTY(bool secondVisible READ isSecondVisible WRITE setSecondVisible)
public:
    explicit TimePicker(QWidget *parent = nullptr, bool showSeconds = false);

    void setTime(const QTime &time) override;
    void setSecondVisible(bool isVisible) override;

protected:
    QStringList panelInitialValue() override;
    void _onConfirmed(const QStringList &value) override;
};

// Hour (1 to 12), minute, optional second and AM/PM columns over a 24-hour time.
class AMTimePicker : public TimePickerBase
{
    Q_OBJECT
    Q_PROPERTY(QTime time READ getTime WRITE setTime)
    Q_PROPERTY(bool secondVisible READ isSecondVisible WRITE setSecondVisible)
public:
    explicit AMTimePicker(QWidget *parent = nullptr, bool showSeconds = false);

    void setTime(const QTime &time) override;
    void setSecondVisible(bool isVisible) override;

    QString AM;
    QString PM;

protected:
    QStringList panelInitialValue() override;
    void _onConfirmed(const QStringList &value) override;
};

namespace lumetta {

// Column widths of the time pickers.
constexpr int kTimeColumnWidth = 80;
constexpr int kTimeColumnWideWidth = 120;

} // namespace lumetta
