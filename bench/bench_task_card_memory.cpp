// Heap per card on screen: each list shows 60 tasks in a window tall enough
// for all of them, and the heap in use before and after its cards are made
// gives the cost of one card of that list (its cover, buttons, labels and
// check box, their styles included). The lists hold the sheets their cards
// share, as on the task page.
// Run it with QT_QPA_PLATFORM=offscreen or under an X server.
#include "app/common/config.h"
#include "app/common/setting.h"
#include "app/components/task_cards/task_card_base.h"
#include "app/store/database.h"
#include "app/view/task_interface.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>
#include <type_traits>

using namespace cadmora;

namespace {

constexpr int kCards = 60;
constexpr int kTallWindow = 60000;

size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void settle(const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TaskPtr makeTask(int i, int status, bool live)
{
    auto task = std::make_shared<Task>();
    task->fileName = QStringLiteral("Episode %1 of the series").arg(i);
    task->saveFolder = QDir::currentPath();
    task->url = QStringLiteral("https://media.example.org/%1/master.m3u8").arg(i);
    task->size = QStringLiteral("512.00MB");
    task->status = status;
    task->isLive = live;
    return task;
}

int shownCards(const QWidget &list)
{
    int shown = 0;
    for (const TaskCardBase *card : list.findChildren<TaskCardBase *>(Qt::FindDirectChildrenOnly))
        shown += card->isVisible() ? 1 : 0;
    return shown;
}

template<typename List, typename... ListArgs>
void measure(const char *title, int status, bool live, ListArgs... listArgs)
{
    QWidget window;
    window.resize(960, kTallWindow);
    auto *list = new List(listArgs..., &window);
    list->setGeometry(window.rect());
    window.show();
    settle([list] {
        if constexpr (std::is_base_of_v<StoredTaskCardView, List>)
            return !list->isLoading();
        return true;
    });
    const size_t before = heapInUse();
    for (int i = 0; i < kCards; ++i)
        list->addTask(makeTask(i, status, live));
    settle([list] { return shownCards(*list) >= kCards; });
    const size_t after = heapInUse();
    std::printf("%-22s %4d cards %9.1f KB per card\n", title, shownCards(*list),
                (double(after) - double(before)) / kCards / 1024.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid() || !QDir::setCurrent(work.path()) || !initializeDataFolder())
        return 1;
    initializeSettings();
    if (!DBInitializer::init())
        return 1;
    DatabaseThread database(QSqlDatabase::database(DBInitializer::CONNECTION_NAME));
    QObject context;
    QObject::connect(sqlSignalBus(), &SqlSignalBus::dataFetched, &context, [](const SqlResponse &r) { r.invoke(); });

    measure<StoredTaskCardView>("finished", TaskStatus::SUCCESS, false, TaskStatus::SUCCESS);
    measure<StoredTaskCardView>("failed", TaskStatus::FAILED, false, TaskStatus::FAILED);
    measure<DownloadingTaskView>("downloading", TaskStatus::RUNNING, false);
    measure<DownloadingTaskView>("downloading, live", TaskStatus::RUNNING, true);
    return 0;
}
