/*
 * Gathers failures into one bar: add() raises the count, keeps the newest text and passes the
 * resulting wording to showBar(), while made() and closed() are the base's hooks for adding the
 * button and for starting over.
 */
#include "task_failure_bar.h"

#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/info_bar.h"

#include <QCoreApplication>

namespace cadmora {

// The title above the text: a reason in the downloader's words may be long.
TaskFailureBar::TaskFailureBar(PageTopBars *bars)
    : LastingBar(bars, lumetta::InfoBarIcon::ERROR)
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
    // translate() fills %n from m_count before arg() fills %1: a third failure reads "3 downloads
    // failed. The last one: " and its text.
    return QCoreApplication::translate("TaskFailureBar", "%n downloads failed. The last one: %1", nullptr, m_count)
        .arg(m_last);
}

void TaskFailureBar::add(const QString &told)
{
    ++m_count;
    m_last = told;
    showBar(title(), content());
}

void TaskFailureBar::made(InfoBar *bar)
{
    auto *button = new PushButton(QCoreApplication::translate("TaskFailureBar", "Show failed tasks"));
    connect(button, &QAbstractButton::clicked, this, &TaskFailureBar::showFailedRequested);
    bar->addWidget(button);
}

void TaskFailureBar::closed()
{
    m_count = 0;
    m_last.clear();
}

} // namespace cadmora
