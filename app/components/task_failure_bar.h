#pragma once

#include "app/components/lasting_bar.h"

#include <QString>

namespace cadmora {

// Where the tray cannot show messages, tells the failed downloads in one bar
// over the pages (in the band at the foot of the one on show): a single one in the
// words its log ends with, several by their count and the last one's words,
// updated in place as more fail. Its button shows the failed list. The bar
// stays until closed, as the window may be out of sight meanwhile; the next
// failure after a close starts a new count.
class TaskFailureBar : public LastingBar
{
    Q_OBJECT
public:
    explicit TaskFailureBar(PageTopBars *bars);

    // `told`: the failure as the task's log ends with it.
    void add(const QString &told);

    static QString title();
    using LastingBar::bar;
    int count() const { return m_count; }

signals:
    // The user asks to see the failed tasks.
    void showFailedRequested();

private:
    QString content() const;
    void made(InfoBar *bar) override;
    void closed() override;

    QString m_last;
    int m_count = 0;
};

} // namespace cadmora
