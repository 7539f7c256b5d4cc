/*
 * Asks the widget's focus mark whether it is shown; without a mark, false.
 */
#include "focus_mark_shown.h"

#include "toolkit/common/keyboard_focus.h"

namespace testsupport {

bool isMarked(const QWidget *widget)
{
    const lumetta::FocusMark *mark = widget ? lumetta::FocusMark::of(widget) : nullptr;
    return mark && mark->isShown();
}

} // namespace testsupport
