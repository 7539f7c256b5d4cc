#pragma once

#include "app/components/lasting_bar.h"
#include "app/service/batch_m3u8_file_parser.h"

#include <QString>

namespace cadmora {

// Tells, in one lasting bar at the foot of the home page, which lines of a
// batch file gave no download and why, naming the file: the notice of the
// press passes, what it skipped stays to be read. The bar is that file's:
// it stays until the user closes it or the next batch file is read, whose
// lines (or none) it gives way to.
class SkippedLinesBar : public LastingBar
{
    Q_OBJECT
public:
    explicit SkippedLinesBar(QWidget *page);

    // What reading the batch file at `path` skipped, in place of what was
    // told before; nothing skipped, no bar.
    void tell(const QString &path, const BatchSkips &skips);
    using LastingBar::close;

    using LastingBar::bar;
    QString title() const;
    QString content() const;

private:
    QString m_file;
    BatchSkips m_skips;
};

} // namespace cadmora
