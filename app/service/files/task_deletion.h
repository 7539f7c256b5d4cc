#pragma once

#include "app/service/files/task_file_remover.h"
#include "app/store/entity/task.h"
#include "app/store/request_bus.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

namespace cadmora {

// One delete of ended tasks the user asked for, made of the tasks added to
// it: their rows are dropped from the store in one request per add, and with
// `parts` their files go, but only once the store has dropped the rows. A
// delete that waits for another program's lock keeps the files meanwhile (as
// the lock's bar says), and one the store refuses keeps them with the rows
// that stay. The names are pending from the add on (TaskFileRemover::hold).
// A stored row's summary has its row read first, for which files are its own.
// What became of the files is told once (`told`, on this thread), for the
// whole delete, once the object has gone and every file of it has been dealt
// with: Select All while the history still comes in adds the rows read
// later, until the load ends. A delete without files tells nothing of them.
// A delete the store refuses (a full disk, a store made read-only) is told
// for each add, with or without files (`refused`, on this thread): its rows
// and files stay as they were. The
// removals go with the rows' delete into the kept file, should it wait there
// (SqlRequest::carried): the parts and the records with their marks known at
// the delete; whichever start or copy stores it then has them carried out
// (carryOut), for the rows as they were just before they went.
class TaskDeletion
{
public:
    using Told = std::function<void(const TaskFileRemover::Outcome &)>;
    // The tasks of one add whose rows the store kept, and why in SQLite's words.
    using Refused = std::function<void(const QList<TaskPtr> &tasks, const QString &reason)>;

    // What a delete carries for its removals: the parts, and the records
    // with their marks that it knows of.
    static NamedParams carried(TaskFileRemover::Parts parts, const QList<TaskPtr> &tasks);
    // Carries out the removals a kept delete `write` carried, once stored:
    // for the tasks it names, the records carried with it, else those the
    // store `removed` (a stored row's, with its marks). Nothing for a write
    // that carries none. `told` as for a delete of this program's.
    static void carryOut(TaskFileRemover *remover, const SqlRequest &write, const QList<TaskPtr> &removed,
                         Told told);

    TaskDeletion(TaskFileRemover *remover, TaskFileRemover::Parts parts, Told told, Refused refused = {});
    // Takes no more tasks; what was added goes on.
    ~TaskDeletion();
    TaskDeletion(const TaskDeletion &) = delete;
    TaskDeletion &operator=(const TaskDeletion &) = delete;

    void add(const QList<TaskPtr> &tasks);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace cadmora
