/*
 * Turns columns of hours, minutes, seconds and, on the 12-hour clock, AM or PM into one QTime and
 * back. A time set from code passes through _storeTime into _time and the columns, without a
 * timeChanged signal. A confirmed panel goes the other way: its texts are decoded by column,
 * assembled into a 24-hour time and handed to _acceptTime, which reports a difference. The column
 * indexes used in all these steps come from the order of the addColumn calls in the constructors.
 */
#include "toolkit/components/date_time/time_picker.h"

#include <algorithm>

#include "toolkit/components/date_time/date_time_clock.h"

using namespace lumetta;

namespace {

bool allAsciiDigits(const QString &text)
{
    // The empty check is needed because all_of is true for an empty text.
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool anyValue(const QVariantList &values)
{
    return std::any_of(values.begin(), values.end(), [](const QVariant &v) { return v.isValid(); });
}

// Decodes every text by its column; nothing when one of them fails.
std::optional<QList<int>> decodeAll(const PickerBase &picker, const QList<QPair<int, QString>> &texts)
{
    QList<int> numbers;
    for (const auto &[index, text] : texts) {
        const std::optional<QVariant> v = picker.decodeValue(index, text);
        bool ok = false;
        // ok stays false when decodeValue gives nothing, so a failed decode and a value that is no
        // integer end in the same test.
        const int n = v ? v->toInt(&ok) : 0;
        if (!ok)
            return std::nullopt;
        numbers.append(n);
    }
    return numbers;
}

} // namespace

// ---------------------------------------------------------------- formatters

std::optional<QString> MiniuteFormatter::encode(const QVariant &minute) const
{
    // Pads on the left: 5 becomes "05". A longer text is not cut.
    return pickerValueText(minute).rightJustified(2, u'0');
}

std::optional<QString> AMHourFormatter::encode(const QVariant &hour) const
{
    int h = 0;
    // A text is decoded to its number first, while other values must convert to int; a failure of
    // either gives no text.
    if (hour.typeId() == QMetaType::QString) {
        const std::optional<QVariant> v = decode(hour.toString());
        if (!v)
            return std::nullopt;
        h = v->toInt();
    } else {
        bool ok = false;
        h = hour.toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (h == 0 || h == 12)
        return QStringLiteral("12");
    // 13 becomes "1" and 23 becomes "11". Noon and midnight are handled above, as the remainder
    // would write them as "0".
    return QString::number(h % 12);
}

AMPMFormatter::AMPMFormatter()
{
    AM = tr("AM");
    PM = tr("PM");
}

std::optional<QString> AMPMFormatter::encode(const QVariant &hour) const
{
    const QString text = pickerValueText(hour);
    // Encoding can be repeated: 15 gives PM, and PM, having no digits, gives PM again. An empty
    // text also comes back unchanged.
    if (!allAsciiDigits(text))
        return text;
    bool ok = false;
    const qulonglong h = text.toULongLong(&ok);
    // Digits beyond any integer are still an hour past noon.
    return ok && h < 12 ? AM : PM;
}

// ---------------------------------------------------------------- base

TimePickerBase::TimePickerBase(QWidget *parent, bool showSeconds)
    : PickerBase(parent)
    , _time()
    , _isSecondVisible(showSeconds)
{
}

bool TimePickerBase::_storeTime(const QTime &time)
{
    // A refused time changes neither _time nor the columns.
    if (time.isNull() || !time.isValid())
        return false;
    _time = time;
    setColumnValue(0, time.hour());
    setColumnValue(1, time.minute());
    setColumnValue(2, time.second());
    return true;
}

void TimePickerBase::_acceptTime(const QTime &time)
{
    // Read before setTime overwrites it. The first accepted time differs from the initial null
    // time and so is reported, while an invalid one is neither stored nor reported.
    const QTime old = getTime();
    setTime(time);
    if (time.isValid() && old != time)
        emit timeChanged(time);
}

std::optional<QStringList> TimePickerBase::_shownTexts() const
{
    const QVariantList shown = value();
    if (!anyValue(shown))
        return std::nullopt;
    return pickerTexts(shown);
}

// ---------------------------------------------------------------- 24 hours

TimePicker::TimePicker(QWidget *parent, bool showSeconds) : TimePickerBase(parent, showSeconds)
{
    const int w = showSeconds ? kTimeColumnWidth : kTimeColumnWideWidth;
    addColumn(tr("hour"), pickerRange(0, 23), w, Qt::AlignCenter, std::make_shared<DigitFormatter>());
    addColumn(tr("minute"), pickerRange(0, 59), w, Qt::AlignCenter, std::make_shared<MiniuteFormatter>());
    // Added even when it is to be hidden, so that index 2 exists for _storeTime and
    // setSecondVisible.
    addColumn(tr("second"), pickerRange(0, 59), w, Qt::AlignCenter, std::make_shared<MiniuteFormatter>());
    setColumnVisible(2, showSeconds);
}

void TimePicker::setTime(const QTime &time)
{
    _storeTime(time);
}

void TimePicker::setSecondVisible(bool isVisible)
{
    _isSecondVisible = isVisible;
    setColumnVisible(2, isVisible);
    // Keeps the total width of the shown columns: three of 80 or two of 120 both make 240.
    const int w = isVisible ? kTimeColumnWidth : kTimeColumnWideWidth;
    for (PickerColumnButton *button : columns)
        button->setFixedWidth(w);
}

QStringList TimePicker::panelInitialValue()
{
    if (const std::optional<QStringList> shown = _shownTexts())
        return *shown;

    const QTime now = DateTimeClock::now();
    QStringList texts{encodeValue(0, now.hour()).value_or(QString()),
                      encodeValue(1, now.minute()).value_or(QString())};
    if (isSecondVisible())
        texts << encodeValue(2, now.second()).value_or(QString());
    return texts;
}

void TimePicker::_onConfirmed(const QStringList &value)
{
    if (value.size() < 2)
        return;
    QList<QPair<int, QString>> texts{{0, value[0]}, {1, value[1]}};
    // Without a third text the seconds become 0: a stored 10:20:35 confirmed as 10 and 20 turns
    // into 10:20:00 and is reported as a change.
    if (value.size() != 2)
        texts.append({2, value[2]});
    // Decoding comes before any change, so a text that fails leaves the picker as it was.
    const std::optional<QList<int>> parts = decodeAll(*this, texts);
    if (!parts)
        return;

    PickerBase::_onConfirmed(value);
    _acceptTime(QTime((*parts)[0], (*parts)[1], parts->size() > 2 ? (*parts)[2] : 0));
}

// ---------------------------------------------------------------- 12 hours

AMTimePicker::AMTimePicker(QWidget *parent, bool showSeconds) : TimePickerBase(parent, showSeconds)
{
    AM = tr("AM");
    PM = tr("PM");
    addColumn(tr("hour"), pickerRange(1, 12), kTimeColumnWidth, Qt::AlignCenter,
              std::make_shared<AMHourFormatter>());
    addColumn(tr("minute"), pickerRange(0, 59), kTimeColumnWidth, Qt::AlignCenter,
              std::make_shared<MiniuteFormatter>());
    addColumn(tr("second"), pickerRange(0, 59), kTimeColumnWidth, Qt::AlignCenter,
              std::make_shared<MiniuteFormatter>());
    setColumnVisible(2, showSeconds);
    // Follows the seconds column whether that one shows or not, so AM/PM is always index 3.
    addColumn(AM, {AM, PM}, kTimeColumnWidth, Qt::AlignCenter, std::make_shared<AMPMFormatter>());
}

void AMTimePicker::setTime(const QTime &time)
{
    // The column gets the 24-hour hour, which its formatter encodes: 15:30 gives "3" for column 0
    // and PM for this one.
    if (_storeTime(time))
        setColumnValue(3, time.hour());
}

void AMTimePicker::setSecondVisible(bool isVisible)
{
    _isSecondVisible = isVisible;
    setColumnVisible(2, isVisible);
}

QStringList AMTimePicker::panelInitialValue()
{
    if (const std::optional<QStringList> shown = _shownTexts())
        return *shown;

    const QTime now = DateTimeClock::now();
    const QString h = encodeValue(0, now.hour()).value_or(QString());
    const QString m = encodeValue(1, now.minute()).value_or(QString());
    const QString s = encodeValue(2, now.second()).value_or(QString());
    const QString p = encodeValue(3, now.hour()).value_or(QString());
    return isSecondVisible() ? QStringList{h, m, s, p} : QStringList{h, m, p};
}

void AMTimePicker::_onConfirmed(const QStringList &value)
{
    if (value.size() != 3 && value.size() != 4)
        return;
    const bool withSeconds = value.size() == 4;
    // AM/PM comes last in both forms. With three texts value[2] is this one and not the seconds,
    // so the count decides what is decoded.
    const QString ampm = value.last();
    QList<QPair<int, QString>> texts{{0, value[0]}, {1, value[1]}};
    if (withSeconds)
        texts.append({2, value[2]});
    const std::optional<QList<int>> parts = decodeAll(*this, texts);
    if (!parts)
        return;

    PickerBase::_onConfirmed(value);
    // Back to 24 hours: 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15. A text that is
    // neither AM nor PM leaves the hour as decoded.
    int h = (*parts)[0];
    if (ampm == AM)
        h = h == 12 ? 0 : h;
    else if (ampm == PM)
        h = h == 12 ? h : h + 12;
    _acceptTime(QTime(h, (*parts)[1], withSeconds ? (*parts)[2] : 0));
}
