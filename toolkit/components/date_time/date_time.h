#pragma once

// The date and time package: the pickers, their base, panel and column
// formatter, and the two calendar pickers, gathered in
// lumetta::components::date_time. The cell, the line, the mask, the panel
// button, the other formatters and the calendars' pages stay with their modules.

#include "toolkit/components/date_time/calendar_picker.h"
#include "toolkit/components/date_time/date_picker.h"
#include "toolkit/components/date_time/picker_base.h"
#include "toolkit/components/date_time/time_picker.h"

namespace lumetta::components::date_time {

// calendar_picker
using ::CalendarPicker;
using ::FastCalendarPicker;

// date_picker
using ::DatePickerBase;
using ::DatePicker;
using ::ZhDatePicker;

// picker_base
using ::PickerBase;
using ::PickerPanel;
using ::PickerColumnFormatter;

// time_picker
using ::TimePicker;
using ::AMTimePicker;

} // namespace lumetta::components::date_time
