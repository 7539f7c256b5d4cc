/*
 * Implements a button that shows a chosen date or a placeholder and opens a newly built calendar
 * at a click. A date arrives through setDate or through the calendar's dateChanged signal; both
 * paths end in _onDateChanged, which stores it, shows it and emits. The style sheet and paintEvent
 * both depend on the hasDate property, so code that changes _date must keep that property in step.
 * The fast variant shares this state and replaces only the step that opens the calendar.
 */
#include "toolkit/components/date_time/calendar_picker.h"

#include "toolkit/base/icon.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/date_time/calendar_view.h"
#include "toolkit/components/date_time/fast_calendar_view.h"
#include "toolkit/components/widgets/scroll_area.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>

using namespace lumetta;

namespace {

// The placeholder is looked up under the class actually built; these marks
// keep both contexts in the catalogues.
constexpr const char *kPlaceholderTexts[] = {
    QT_TRANSLATE_NOOP("CalendarPicker", "Pick a date"),
    QT_TRANSLATE_NOOP("FastCalendarPicker", "Pick a date"),
};

} // namespace

CalendarPicker::CalendarPicker(QWidget *parent) : QPushButton(parent)
{
    setText(_placeholder());
    SorvelStyleSheet::CALENDAR_PICKER.apply(this);
    // Through a lambda, so that a subclass's calendar opens.
    connect(this, &QPushButton::clicked, this, [this] { _showCalendarView(); });
}

QString CalendarPicker::_placeholder() const
{
    // Both entries of the table hold the same source text, so the first serves whichever class
    // name gives the context.
    return QCoreApplication::translate(metaObject()->className(), kPlaceholderTexts[0]);
}

void CalendarPicker::setDate(const QDate &date)
{
    _onDateChanged(date);
}

void CalendarPicker::_onDateChanged(const QDate &date)
{
    // State, text and property change before the signal, so a slot that reads getDate() or text()
    // sees the new date. There is no comparison with the old date: setting the same one emits
    // again.
    _date = date;
    setText(_formatted(date));
    setProperty("hasDate", true);
    _repolish();
    update();
    emit dateChanged(date);
}

void CalendarPicker::reset()
{
    _date = QDate();
    setText(_placeholder());
    setProperty("hasDate", false);
    _repolish();
    update();
}

void CalendarPicker::setDateFormat(Qt::DateFormat format)
{
    _setDateFormat(format);
}

void CalendarPicker::setDateFormat(const QString &format)
{
    _setDateFormat(format);
}

void CalendarPicker::_setDateFormat(const DateFormat &format)
{
    _dateFormat = format;
    // Without a valid date the placeholder stays, and the stored format waits for the next date.
    if (_date.isValid())
        setText(_formatted(_date));
}

QVariant CalendarPicker::_dateFormatValue() const
{
    if (const auto *text = std::get_if<QString>(&_dateFormat))
        return *text;
    return QVariant::fromValue(std::get<Qt::DateFormat>(_dateFormat));
}

void CalendarPicker::_setDateFormatValue(const QVariant &format)
{
    if (format.typeId() == QMetaType::QString)
        _setDateFormat(format.toString());
    else
        _setDateFormat(Qt::DateFormat(format.toInt()));
}

QString CalendarPicker::_formatted(const QDate &date) const
{
    // The type held picks the QDate::toString overload: 5 March 2024 gives "2024-03-05" for
    // Qt::ISODate and "05.03.2024" for the text "dd.MM.yyyy".
    return std::visit([&date](const auto &format) { return date.toString(format); }, _dateFormat);
}

void CalendarPicker::_repolish()
{
    // The style sheet's [hasDate=true] rule is read again only at a polish.
    setStyle(QApplication::style());
}

void CalendarPicker::setResetEnabled(bool isEnabled)
{
    _isResetEnabled = isEnabled;
}

void CalendarPicker::_showCalendarView()
{
    if (!lumetta::bringIntoSight(this))
        return;
    // A new pop-up for every opening: it destroys itself when it closes.
    auto *view = new CalendarView(window());
    view->setResetEnabled(isRestEnabled());
    connect(view, &CalendarView::resetted, this, &CalendarPicker::reset);
    connect(view, &CalendarView::dateChanged, this, &CalendarPicker::_onDateChanged);
    if (_date.isValid())
        view->setDate(_date);

    // Centres the pop-up under the button. A pop-up wider than the button gives a negative x:
    // widths of 120 and 380 give -130.
    const int x = (width() - view->sizeHint().width()) / 2;
    view->exec(mapToGlobal(QPoint(x, height())));
}

void CalendarPicker::paintEvent(QPaintEvent *e)
{
    QPushButton::paintEvent(e);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The button is already painted, so the opacity fades the glyph alone.
    if (!property("hasDate").toBool())
        painter.setOpacity(kCalendarPickerEmptyOpacity);
    const QRectF rect(width() - kCalendarPickerGlyphRight, height() / 2.0 - kCalendarPickerGlyphSize / 2.0,
                      kCalendarPickerGlyphSize, kCalendarPickerGlyphSize);
    SorvelIcon::CALENDAR.render(&painter, rect);
}

// ---------------------------------------------------------------- fast picker

FastCalendarPicker::FastCalendarPicker(QWidget *parent) : CalendarPicker(parent)
{
    // The base set its text while it was a CalendarPicker: look it up again here.
    setText(_placeholder());
}

void FastCalendarPicker::setFlyoutAnimationType(FlyoutAnimationType aniType)
{
    // Read at the next opening; a flyout already open keeps its animation.
    flyoutAnimationType = aniType;
}

void FastCalendarPicker::_showCalendarView()
{
    if (!lumetta::bringIntoSight(this))
        return;
    auto *view = new FastCalendarView(window());
    view->setResetEnabled(isRestEnabled());
    connect(view, &FastCalendarView::resetted, this, &CalendarPicker::reset);
    connect(view, &FastCalendarView::dateChanged, this, &FastCalendarPicker::_onDateChanged);
    if (getDate().isValid())
        view->setDate(getDate());
    Flyout::make(view, this, window(), flyoutAnimationType);
}
