#include "task_failure_bar.h"

#include "app/components/page_top_bars.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/window/stacked_widget.h"

#include <QCoreApplication>

namespace cadmora {

TaskFailureBar::TaskFailureBar(PageTopBars *bars)
    : QObject(bars)
    , m_bars(bars)
{
}

QString TaskFailureBar::title()
{
    return QCoreApplication::translate("TaskFailureBar", "Task failed");
}

QString TaskFailureBar::content() const
{
    if (m_count == 1)
        return m_last;
    return QCoreApplication::translate("TaskFailureBar", "%n downloads failed. The last one: %1", nullptr, m_count)
        .arg(m_last);
}

void TaskFailureBar::add(const QString &told)
{
    ++m_count;
    m_last = told;
    if (InfoBar *shown = m_bar) {
        shown->setContent(content());
        return;
    }
    // The title above the text: a reason in the downloader's words may be long.
    m_bar = InfoBar::error(title(), content(), Qt::Vertical, true, -1, lumetta::InfoBarPosition::NONE,
                           m_bars->pages());
    auto *button = new PushButton(QCoreApplication::translate("TaskFailureBar", "Show failed tasks"));
    connect(button, &QAbstractButton::clicked, this, &TaskFailureBar::showFailedRequested);
    m_bar->addWidget(button);
    m_bars->add(m_bar);
    connect(m_bar, &InfoBar::closedSignal, this, [this] {
        m_bar = nullptr;
        m_count = 0;
        m_last.clear();
    });
}

} // namespace cadmora
