#pragma once

#include "app/components/lasting_bar.h"
#include "app/store/entity/task.h"

#include <QList>
#include <QString>

namespace cadmora {

// Tells, in a bar over the pages (in the band at the foot of the one on
// show), of the recordings that the end of the program cut short, at the
// start after (Z3I8ZEService::recordingsCut): what they recorded that is not
// in a video stays in their temporary folders, with their tasks. A single one
// by its name and folder, with a button that copies the folder's path;
// several by their count. One bar for each start that tells, lasting until
// the user closes it.
class CutRecordingsBar : public LastingBar
{
    Q_OBJECT
public:
    explicit CutRecordingsBar(PageTopBars *bars);

    // As the signal tells them.
    void tell(const QList<cadmora::TaskPtr> &tasks);

    static QString title(int count);
    static QString content(const QList<cadmora::TaskPtr> &tasks);
};

} // namespace cadmora
