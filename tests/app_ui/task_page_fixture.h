#pragma once

// What the task page cases share: a work folder with its data folder and
// settings, the store thread answered the way the main window answers it,
// a file manager and a file opener that only record, and a way to answer the
// dialogs a card or list opens in its own nested event loop.

#include "app/common/config.h"
#include "app/common/platform/file_revealer.h"
#include "app/common/setting.h"
#include "app/components/task_cards/delete_task_dialog.h"
#include "app/service/files/entry_facts.h"
#include "app/service/files/task_file_remover.h"
#include "app/service/z3i8ze_service.h"
#include "app/store/database.h"
#include "support/removals_done.h"
#include "support/store_thread.h"
#include "support/test_support.h"
#include "support/url_catcher.h"

#include "toolkit/components/dialog_box/dialog.h"
#include "toolkit/components/widgets/check_box.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace taskpage {

inline QStringList &revealedPaths()
{
    static QStringList paths;
    return paths;
}

// While true the file manager answers that it cannot show anything.
inline bool &revealFails()
{
    static bool fails = false;
    return fails;
}

// What the desktop answers then: that nothing could be started, or how the
// opener it started ended.
inline cadmora::OpenFailure &revealFailure()
{
    static cadmora::OpenFailure failure;
    return failure;
}

class RecordingRevealer final : public cadmora::FileRevealer
{
public:
    void reveal(const QString &absolutePath, FailureHandler failed) override
    {
        if (!revealFails()) {
            revealedPaths().append(absolutePath);
            return;
        }
        // As the desktop does: the answer comes later.
        QTimer::singleShot(0, [failed] {
            if (failed)
                failed(revealFailure());
        });
    }
};

using testsupport::touch;

// Writes the finished task's video and takes its mark, as the end of its run
// does: only that file goes with the task.
inline void saveVideo(cadmora::Task &task, const QString &suffix = QStringLiteral(".mp4"))
{
    const QString path = QDir(task.saveFolder).filePath(task.fileName + suffix);
    touch(path);
    task.videoMark = cadmora::fileMark(path);
}

class Fixture
{
public:
    // Call once, from initTestCase. With a store, requests are served and
    // answered on the GUI thread as the main window does it.
    bool start(bool withStore)
    {
        if (!m_work.isValid() || !cadmora::initializeDataFolder())
            return false;
        cadmora::initializeSettings();
        QDir().mkpath(saveFolder());
        cadmora::setFileRevealer(std::make_unique<RecordingRevealer>());
        catcher = std::make_unique<testsupport::UrlCatcher>(QStringList{QStringLiteral("file")});
        if (withStore) {
            if (!cadmora::DBInitializer::init())
                return false;
            m_store = std::make_unique<testsupport::StoreThread>();
        }
        return true;
    }

    void stop()
    {
        catcher.reset();
        cadmora::setFileRevealer(nullptr);
        m_store.reset();
    }

    // The store thread, when started with one.
    cadmora::DatabaseThread *database() const { return m_store ? m_store->thread() : nullptr; }
    QString saveFolder() const { return m_work.filePath(QStringLiteral("save")); }
    QString filePath(const QString &name) const { return m_work.filePath(name); }

    cadmora::TaskPtr makeTask(const QString &fileName, int status = cadmora::TaskStatus::RUNNING,
                              bool live = false) const
    {
        auto task = std::make_shared<cadmora::Task>();
        task->fileName = fileName;
        task->saveFolder = saveFolder();
        task->status = status;
        task->isLive = live;
        task->logFile = m_work.filePath(QStringLiteral("logs/") + fileName + QStringLiteral(".log"));
        return task;
    }

    // Takes the task table away from the store's readers, or gives it back,
    // as a damaged or replaced file would; true when done.
    static bool putTableAside(bool away)
    {
        const QString from = away ? QStringLiteral("tbl_task") : QStringLiteral("tbl_task_aside");
        const QString to = away ? QStringLiteral("tbl_task_aside") : QStringLiteral("tbl_task");
        return QSqlQuery(QSqlDatabase::database(cadmora::DBInitializer::CONNECTION_NAME))
            .exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(from, to));
    }

    // Runs a task service operation on the store thread and waits for its
    // answer (no value when none came within a minute).
    static QVariant ask(const QString &method, const cadmora::NamedParams &params = {})
    {
        QVariant answer;
        QEventLoop loop;
        QObject context;
        cadmora::sqlRequest(
            &context, QStringLiteral("taskService"), method,
            [&](const QVariant &data) {
                answer = data;
                loop.quit();
            },
            params);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        return answer;
    }

    static bool store(const QList<cadmora::TaskPtr> &tasks)
    {
        return ask(QStringLiteral("addBatch"), {{QStringLiteral("users"), QVariant::fromValue(tasks)}}).toBool();
    }

    // The local files the desktop was asked to open, in order.
    QStringList openedFiles() const
    {
        QStringList files;
        for (const QUrl &url : std::as_const(catcher->urls))
            files << url.toLocalFile();
        return files;
    }

    std::unique_ptr<testsupport::UrlCatcher> catcher;

private:
    testsupport::ScopedWorkDir m_work;
    std::unique_ptr<testsupport::StoreThread> m_store;
};

// Calls `act` with the first visible dialog of class D under `window` once
// it is open, from the event loop that dialog's exec() runs.
template <class D>
void whenOpen(QWidget *window, std::function<void(D *)> act)
{
    auto *timer = new QTimer(window);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, window, [window, timer, act] {
        for (D *dialog : window->findChildren<D *>()) {
            if (!dialog->isVisible())
                continue;
            timer->stop();
            timer->deleteLater();
            act(dialog);
            return;
        }
    });
    timer->start();
}

// The delete question answered: OK with "Remove file" as given, or Cancel.
inline void answerDelete(QWidget *window, bool ok, bool removeFile = false)
{
    whenOpen<cadmora::DeleteTaskDialog>(window, [ok, removeFile](cadmora::DeleteTaskDialog *dialog) {
        dialog->deleteFileCheckBox->setChecked(removeFile);
        (ok ? static_cast<QAbstractButton *>(dialog->yesButton) : dialog->cancelButton)->click();
    });
}

// Lets deferred deletions of the last turn happen.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace taskpage
