#include "z3i8ze_service.h"

#include "app/common/concurrent/task_manager.h"
#include "app/common/config.h"
#include "app/common/database/request_bus.h"
#include "app/common/exception_trace.h"
#include "app/common/logger.h"
#include "app/common/stream/media_parser.h"
#include "app/common/platform/open_file_limit.h"
#include "app/common/setting.h"
#include "app/common/utils.h"
#include "app/service/run/download_run.h"
#include "app/service/ffmpeg_service.h"
#include "app/service/nested_wait.h"
#include "app/service/process/process_group_reaper.h"
#include "app/service/process/process_guard.h"
#include "app/service/run/run_outcome.h"
#include "app/service/run/run_record.h"
#include "app/service/run/checked_outcome.h"
#include "app/service/names/save_folder_rule.h"
#include "app/service/names/save_name_limit.h"
#include "app/service/files/task_file_remover.h"
#include "app/service/files/task_files.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>

#include <stdexcept>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace cadmora {

namespace {

const QString kDownloadLog = QStringLiteral("download");
const QString kTimeStampFormat = QStringLiteral("yyyy-MM-dd_hh-mm-ss");

bool beginsWithAddress(const QStringList &options)
{
    return !options.isEmpty() && !options.first().trimmed().isEmpty()
        && !options.first().startsWith(QLatin1Char('-'));
}

// The options with the save name `fileName` in place of the one they hold.
QStringList withSaveName(const QStringList &options, const QString &fileName)
{
    const QString saveName = Z3I8ZECommand::SAVE_NAME.value();
    QStringList renamed;
    renamed.reserve(options.size());
    for (const QString &item : options)
        renamed.append(item.startsWith(saveName) ? Z3I8ZECommand::SAVE_NAME.command(fileName) : item);
    return renamed;
}

} // namespace

Z3I8ZEService::Z3I8ZEService(QObject *parent)
    : QObject(parent)
    , m_logger(Logger::get(kDownloadLog))
    , m_cmdParser(new Z3I8ZECommandLineParser(this))
    , m_guard(new ProcessGuard(m_logger, this))
    , m_remover(new TaskFileRemover(
          [this](const TaskPtr &task) { return namesInUse(task->saveFolder, task->fileName, task); }, this))
    , m_namePlanner([this](const NameQuestion &question) { return m_register.worksOn(question); }, m_remover)
    , m_reaper(new ProcessGroupReaper(m_logger, m_guard, ProcessTable::system(), this))
    , m_record(new RunRecord(m_logger, this))
{
    connect(m_record, &RunRecord::taskNotStored, this, &Z3I8ZEService::taskNotStored);
    connect(m_record, &RunRecord::recoveredTaskNotStored, this, &Z3I8ZEService::recoveredTaskNotStored);
    connect(m_record, &RunRecord::runRecordUnreadable, this, &Z3I8ZEService::runRecordUnreadable);
}

Z3I8ZEService::~Z3I8ZEService() = default;

QString Z3I8ZEService::downloaderPath() const
{
    return cfg().get(cfg().z3i8zePath).toString();
}

bool Z3I8ZEService::isAvailable() const
{
    // Started anyway, such a path would only be told as a failed task.
    return downloaderFault(downloaderPath()) == DownloaderFault::None;
}

DownloaderFault Z3I8ZEService::downloaderFault(const QString &path)
{
    if (path.isEmpty())
        return DownloaderFault::NotChosen;
    const QFileInfo program(path);
    if (!program.exists())
        return DownloaderFault::NotFound;
    if (program.isDir())
        return DownloaderFault::Folder;
    if (!program.isFile() || !program.isExecutable())
        return DownloaderFault::NotRunnable;
    return DownloaderFault::None;
}

bool Z3I8ZEService::isSupport(const QString &url) const
{
    return MediaParser::canParse(url);
}

OpenResult Z3I8ZEService::showDownloadLog(OpenFailureHandler failed) const
{
    return openUrl(m_logger->logFile(), std::move(failed));
}

QStringList &Z3I8ZEService::generateCommand(QStringList &options) const
{
    // A restart's stored command holds them already: given twice, an option
    // is a mistake to the downloader, and the stored command would grow at
    // every restart.
    for (const QString &fixed :
         {Z3I8ZECommand::NO_ASCII_COLOR.command(), Z3I8ZECommand::DISABLE_UPDATE_CHECK.command(),
          Z3I8ZECommand::SELECT_AUDIO.command("all"), Z3I8ZECommand::SELECT_SUBTITLE.command("all")}) {
        if (!options.contains(fixed))
            options << fixed;
    }
    return options;
}

void Z3I8ZEService::setupEnv(QProcess *process) const
{
    QStringList environment = QProcess::systemEnvironment();
    if (cfg().get(cfg().keepImageSegments).toBool())
        environment.append(Z3I8ZEEnvVariable::RE_KEEP_IMAGE_SEGMENTS + QStringLiteral("=1"));
    process->setEnvironment(environment);
}

void Z3I8ZEService::onLiveInfoFetched(std::optional<bool> isLive, const TaskPtr &task, QEventLoop *eventLoop)
{
    // Not told, it is neither: its downloader's first progress line tells,
    // else the video its run makes (RunOutcome).
    task->isLive = isLive.value_or(false);
    task->liveKnown = isLive.has_value();
    eventLoop->quit();
}

bool Z3I8ZEService::startRun(QStringList &&options, std::shared_ptr<MediaParser> parser, const TaskPtr &restartOf,
                             QString *refusal, DownloadNamePlanner::NameTaken *takenBy)
{
    return startRun(options, std::move(parser), restartOf, refusal, takenBy);
}

bool Z3I8ZEService::startRun(QStringList &options, std::shared_ptr<MediaParser> parser, const TaskPtr &restartOf,
                             QString *refusal, DownloadNamePlanner::NameTaken *takenBy)
{
    try {
        return startRunImpl(options, std::move(parser), restartOf, refusal, takenBy);
    } catch (...) {
        logCurrentException();
    }
    return false;
}

void Z3I8ZEService::logCurrentException()
{
    const ExceptionDescription info = describeException(std::current_exception());
    m_logger->error(info.className + QStringLiteral(": ") + info.trace);
}

bool Z3I8ZEService::startRunImpl(QStringList &options, std::shared_ptr<MediaParser> parser, const TaskPtr &restartOf,
                                 QString *refusal, DownloadNamePlanner::NameTaken *takenBy)
{
    if (!isAvailable())
        return false;
    // An address starting with "-" would reach the downloader as an option.
    if (!beginsWithAddress(options)) {
        m_logger->error(QStringLiteral("Refused download: the option list must begin with a stream address, not `%1`")
                            .arg(maskSecrets({options.value(0)}).value(0)));
        return false;
    }

    generateCommand(options);
    const TaskPtr task = m_cmdParser->parse(options);
    // Every check below looks at the entries of that one name. The downloader
    // would take a name cut by a NUL, or holding a separator, for another
    // entry, and an empty one for the save folder itself, which it removes.
    if (!isSafeChildName(task->fileName)) {
        m_logger->error(QStringLiteral("Refused download of `%1`: its save name names no single entry of its save "
                                       "folder")
                            .arg(maskSecrets({task->url}).value(0)));
        return false;
    }

    // A quit ends the waits of a start early too (the probe's, the name
    // plan's): then nothing may start, since clearing the tasks at exit would
    // never see this one.
    const auto quitting = [&] {
        m_logger->warning(QStringLiteral("Download of `%1` not started: the program is quitting")
                              .arg(maskSecrets({task->url}).value(0)));
        return false;
    };
    if (!parser)
        parser = MediaParser::parse(task->url);
    if (parser && !probeLive(task, parser))
        return quitting();

    const QString timeStamp = task->createTime.toString(kTimeStampFormat);
    const std::optional<DownloadNamePlanner::Plan> plan = m_namePlanner.plan(*task, restartOf.get(), timeStamp);
    if (!plan)
        return quitting();
    if (plan->renamed) {
        if (takenBy)
            *takenBy = plan->takenBy;
        task->fileName = plan->fileName;
        options = withSaveName(options, plan->fileName);
        task->command = joinStoredCommand(options);
    }

    if (!plan->fits()) {
        const SaveNameLimit &limit = plan->limit;
        const QLatin1String unit(limit.unit() == SaveNameLimit::Unit::Bytes ? "bytes" : "characters");
        m_logger->error(QStringLiteral("Refused download of `%1`: its save name `%2` is %3 %4 long, and its save folder "
                                       "takes at most %5 with room for the endings the downloader adds")
                            .arg(maskSecrets({task->url}).value(0), task->fileName)
                            .arg(limit.length(task->fileName))
                            .arg(unit)
                            .arg(limit.maxStartName()));
        if (refusal)
            *refusal = limit.tooLongText(task->fileName);
        return false;
    }

    // The earlier run's own video goes before the restart writes its own
    // there: left, it would be taken for what the restart saved.
    if (plan->takesOverVideo) {
        QString failure;
        const VideoRemoval removal = removeOwnVideo(*restartOf, &failure);
        if (removal != VideoRemoval::Removed && removal != VideoRemoval::Absent) {
            m_logger->error(QStringLiteral("Refused restart of `%1`: the video its earlier run left could not be "
                                           "removed: %2")
                                .arg(task->fileName, failure));
            return false;
        }
        restartOf->videoMark.clear();
    }

    const std::shared_ptr<Logger> taskLogger = m_taskLogNames.open(timeStamp);
    task->logFile = taskLogger->logFile();

    // Keys, credentials and cookies stay out of the logs; the stored command keeps them.
    const QString message = QStringLiteral("Add download task：") + downloaderPath() + QLatin1Char(' ')
        + maskSecrets(options).join(QLatin1Char(' '));
    m_logger->info(message);
    taskLogger->info(message);

    startProcess(options, task, taskLogger, plan->takesOver ? restartOf : nullptr);
    if (!task->isRunning())
        return false; // the downloader could not be started; reported as a failed task
    return true;
}

bool Z3I8ZEService::probeLive(const TaskPtr &task, const std::shared_ptr<MediaParser> &parser)
{
    NestedWait wait;
    FuturePtr future = TaskExecutor::runTask([parser] {
        const std::optional<bool> live = parser->isLive();
        return live ? QVariant(*live) : QVariant();
    });
    // A probe that fails has told nothing either.
    return wait.forFuture(
        future,
        [this, task, &wait](const QVariant &result) {
            onLiveInfoFetched(result.isNull() ? std::nullopt : std::optional<bool>(result.toBool()), task,
                               wait.loop());
        },
        [this, task, &wait](const FutureFailed &) { onLiveInfoFetched(std::nullopt, task, wait.loop()); });
}

bool Z3I8ZEService::isNameInUse(const QString &saveFolder, const QString &fileName, const TaskPtr &except) const
{
    return !m_register.isEmpty()
        && m_register.worksOn(NameQuestion(saveFolder, fileName, NameQuestion::SameName), except);
}

QStringList Z3I8ZEService::namesInUse(const QString &saveFolder, const QString &fileName, const TaskPtr &except) const
{
    if (m_register.isEmpty())
        return {};
    return m_register.namesMatching(NameQuestion(saveFolder, fileName, NameQuestion::Touched), except);
}

void Z3I8ZEService::disownTmpFolder(const TaskPtr &task)
{
    m_record->disownTmpFolder(task);
}

void Z3I8ZEService::startProcess(const QStringList &options, const TaskPtr &task,
                                 const std::shared_ptr<Logger> &taskLogger, const TaskPtr &takenFrom)
{
    auto *process = new QProcess();
    setupEnv(process);
    process->setWorkingDirectory(QFileInfo(downloaderPath()).absolutePath());
    process->setProcessChannelMode(QProcess::MergedChannels);
    // A group of its own, so that ending the task also ends whatever the
    // downloader runs itself (FFmpeg, a decryption program). It ends with
    // this program however that ends: the death signal comes when the thread
    // that starts it ends, which is the GUI thread here; a parent that died
    // before the request is seen as a changed parent. The process guard ends
    // the rest of the group. Only async-signal-safe calls here.
    const pid_t parent = ::getpid();
    process->setChildProcessModifier([parent] {
        restoreOpenFileLimitInChild();
        ::setpgid(0, 0);
        ProcessGroupReaper::keepOrphansInChild();
#ifdef Q_OS_LINUX
        if (::prctl(PR_SET_PDEATHSIG, SIGTERM) == 0 && ::getppid() != parent)
            ::_exit(1);
#endif
    });

    auto held = std::make_unique<DownloadRun>(task, process, taskLogger, *m_record);
    DownloadRun &run = m_register.add(process, std::move(held));

    connect(process, &QProcess::readyRead, this,
            [this, process, task, taskLogger] { onDownloaderOutput(process, task, taskLogger); });
    connect(process, &QProcess::finished, this, [this, process, task](int code, QProcess::ExitStatus status) {
        m_register.runOf(process)->ended();
        const qint64 group = m_register.runOf(process)->group();
        // Whatever the run leaves is ended like that of a stopped one; its
        // group is no longer its own to signal once the downloader is reaped.
        if (!m_reaper->isWatched(group))
            beginEnding(process, task, kEndGraceMs, false, true);
        if (m_endingAtQuit) {
            // Read now, as it ended: the quit decides what became of it.
            for (EndedByQuit &ended : *m_endingAtQuit) {
                if (ended.task == task) {
                    ended.outcome = m_register.runOf(process)->outcome(status, code);
                    ended.diskFull = m_register.runOf(process)->saidDiskFull();
                }
            }
        }
        if (onDownloaderFinished(process, task, code, status))
            releaseProcess(process);
        m_reaper->downloaderEnded(group);
    });

    // Whatever already lies at the temporary folder's place may be the
    // user's own; only a folder this run's downloader makes goes with the
    // task, or the earlier run's that it carries on in, which that run's
    // task no longer removes.
    const QFileInfo tmpFolder(taskTemporaryFolder(*task));
    task->ownsTmpFolder =
        takenFrom || (!tmpFolder.filePath().isEmpty() && !tmpFolder.exists() && !tmpFolder.isSymLink());
    if (takenFrom)
        disownTmpFolder(takenFrom);
    run.begin(*m_remover, m_register.tasks());
    // A downloader that ends before it is followed leaves its helpers here too.
    const ProcessGroupReaper::Starting starting(*m_reaper);
    process->start(downloaderPath(), toProcessArguments(options));
    if (process->state() == QProcess::NotRunning || process->processId() <= 0) {
        // Refused before a child existed: there is no process id to register.
        emit taskCreated(task);
        failStart(process, task);
        return;
    }
    // Whether the program could be run is only known once the child has
    // tried; waiting for that here would block the GUI thread. A refusal
    // then ends the task like a failed download (no finished signal follows).
    connect(process, &QProcess::errorOccurred, this, [this, process, task](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        if (m_register.processOf(task) != process) {
            const qint64 group = m_register.runOf(process)->group();
            releaseProcess(process); // already terminated or cleared
            m_reaper->downloaderEnded(group);
            return;
        }
        m_register.unlist(*task);
        failStart(process, task);
    });

    task->pid = process->processId();
    // Its group is guarded from now on.
    m_reaper->follow(process);
    m_register.enlist(*task, process);
    run.started();
    emit taskCreated(task);
}

void Z3I8ZEService::failStart(QProcess *process, const TaskPtr &task)
{
    const QString error = process->errorString();
    m_logger->error(QStringLiteral("Failed to start %1: %2").arg(process->program(), error));
    const std::shared_ptr<Logger> taskLog = m_register.runOf(process)->taskLog();
    const qint64 group = m_register.runOf(process)->group();
    releaseProcess(process);
    // Its group, when it had one, is no longer guarded.
    m_reaper->downloaderEnded(group);
    RunOutcome::settleTmpFolder(*task);

    // Shown like any other task that ended in failure, with the reason.
    reportFailure(taskLog, task, error);
    m_record->ended(task);
}

void Z3I8ZEService::reportFailure(const std::shared_ptr<Logger> &taskLog, const TaskPtr &task, const QString &error)
{
    // Without it the log would end with the command or the downloader's
    // last words ("Done"), and only a tray, if there is one, would tell why.
    if (taskLog)
        taskLog->error(RunOutcome::failureMessage(task->fileName, error));
    emit taskEnded(task, false, error);
    task->error();
}

void Z3I8ZEService::releaseProcess(QProcess *process)
{
    if (const TaskPtr task = m_register.remove(process))
        m_namePlanner.runEnded(task);
    process->disconnect(this);
    process->deleteLater();
}

void Z3I8ZEService::onDownloaderOutput(QProcess *process, const TaskPtr &task,
                                       const std::shared_ptr<Logger> &logger)
{
    // Only a run of this service reads its process.
    DownloadRun *run = m_register.runOf(process);
    if (!run)
        return;
    const QString chunk = run->readOutput();
    if (chunk.isEmpty())
        return;
    logger->info(chunk);

    if (isWarningChunk(chunk))
        return;

    // A run whose live check told nothing is what its first progress line is.
    if (!task->liveKnown) {
        const std::optional<bool> live = firstProgressIsLive(chunk);
        if (!live)
            return;
        run->tellKind(*live);
    }
    if (!task->isLive) {
        const auto info = parseVodProgress(chunk);
        if (!info)
            return;
        task->size = info->totalSize;
        emit progressChanged(task, *info);
    } else {
        const auto info = parseLiveProgress(chunk);
        if (!info)
            return;
        emit progressChanged(task, *info);
    }
}

bool Z3I8ZEService::onDownloaderFinished(QProcess *process, const TaskPtr &task, int code,
                                        QProcess::ExitStatus status)
{
    // Only the process that is registered for this task may end it.
    if (!process || m_register.processOf(task) != process)
        return true;
    const DownloadRun &run = *m_register.runOf(process);
    m_register.unlist(*task);
    RunOutcome::settleTmpFolder(*task);

    const RunOutcome outcome = run.outcome(status, code);
    if (outcome.finished()) {
        // A video no player reads is no finished download: its end waits
        // for FFmpeg's word (endChecked).
        checkVideo(process, outcome);
        return false;
    } else {
        if (outcome.videoEmpty()) {
            const QString video = task->videoPath();
            m_logger->error(QStringLiteral("Task `%1` failed: its video `%2` is empty").arg(task->fileName, video));
            // No video of this name was there when the run started (the
            // name clash check renames it otherwise): this one is the
            // run's own, and a Restart must not take it for a video.
            if (outcome.removesEmptyVideo())
                removeChildFile(task->saveFolder, video);
        }
        reportFailure(run.taskLog(), task, outcome.error());
    }
    m_record->ended(task);
    return true;
}

void Z3I8ZEService::checkVideo(QProcess *process, const RunOutcome &outcome)
{
    DownloadRun &run = *m_register.runOf(process);
    run.awaitCheck(outcome);
    // The setting is read here: the GUI thread may change it while the pool runs FFmpeg.
    const QPointer<QProcess> checked(process);
    VideoCheck::start(ffmpegService()->path(), run.task()->videoPath())
        ->then(
            this,
            [this, checked](const QVariant &answer) {
                if (const TaskPtr task = endChecked(checked, answer.value<VideoCheck::Answer>()))
                    m_record->ended(task);
            },
            [this, checked](const FutureFailed &failure) {
                if (const TaskPtr task = endChecked(checked, {VideoCheck::Verdict::NoAnswer, failure.toString()}))
                    m_record->ended(task);
            });
}

TaskPtr Z3I8ZEService::endChecked(QProcess *process, const VideoCheck::Answer &answer)
{
    // A quit may have ended it first.
    DownloadRun *run = process ? m_register.runOf(process) : nullptr;
    if (!run || !run->isAwaitingCheck())
        return nullptr;
    const TaskPtr task = run->isDropped() ? nullptr : run->task();
    if (task)
        endSaved(*run, run->awaitedOutcome(), answer);
    releaseProcess(process);
    return task;
}

void Z3I8ZEService::endSaved(DownloadRun &run, const RunOutcome &outcome, const VideoCheck::Answer &answer)
{
    const TaskPtr &task = run.task();
    const CheckedOutcome checked = judgeVideo(*task, answer, run.saidDiskFull());
    // Read or not, the file stays with its task.
    RunOutcome::settleVideo(*task);
    if (!checked.finished()) {
        reportFailure(run.taskLog(), task, checked.error());
        return;
    }
    saveCover(task);
    if (const QString line = outcome.finishedLine(task->fileName); !line.isEmpty()) {
        if (run.taskLog())
            run.taskLog()->warning(line);
    }
    emit taskEnded(task, true, QString());
    task->success();
    // What it recorded is only known to be in its video once FFmpeg has
    // read it, or where there is none to ask: else it stays in its folder.
    QList<std::function<void()>> whenSaved = run.takeWhenSaved();
    if (checked.keepsTmpFolder())
        return;
    for (std::function<void()> &then : whenSaved)
        m_reaper->whenGone(task, std::move(then));
}

CheckedOutcome Z3I8ZEService::judgeVideo(const Task &task, const VideoCheck::Answer &answer, bool diskFull) const
{
    const QString video = task.videoPath();
    const QString unchecked = QStringLiteral("The video `%1` of task `%2` was not checked: %3");
    switch (answer.verdict) {
    case VideoCheck::Verdict::Playable:
        break;
    case VideoCheck::Verdict::NotPlayable:
        m_logger->error(QStringLiteral("Task `%1` failed: its video `%2` cannot be played: %3")
                            .arg(task.fileName, video, answer.reason));
        break;
    case VideoCheck::Verdict::NoFFmpeg:
        m_logger->info(unchecked.arg(video, task.fileName, answer.reason));
        break;
    case VideoCheck::Verdict::NoAnswer:
        m_logger->warning(unchecked.arg(video, task.fileName, answer.reason));
        break;
    }
    return CheckedOutcome::of(answer, diskFull);
}

QList<TaskPtr> Z3I8ZEService::endChecksAtQuit()
{
    const QString program = ffmpegService()->path();
    const QDeadlineTimer deadline(kVideoCheckLimitMs);
    QList<TaskPtr> ended;
    for (QProcess *process : m_register.processes()) {
        const DownloadRun *run = m_register.runOf(process);
        if (!run->isAwaitingCheck())
            continue;
        // A deleted one is let go of unasked.
        const VideoCheck::Answer answer =
            run->isDropped() ? VideoCheck::Answer() : VideoCheck::of(program, run->task()->videoPath(), deadline);
        if (const TaskPtr task = endChecked(process, answer))
            ended << task;
    }
    return ended;
}

void Z3I8ZEService::saveCover(const TaskPtr &task)
{
    const QString video = task->videoPath();
    const QString cover = task->coverPath();
    // The setting is read here: the GUI thread may change it while the pool runs FFmpeg.
    const QString program = ffmpegService()->path();
    FuturePtr future = TaskExecutor::runTask([program, video, cover] {
        FFmpegService::saveVideoCover(program, video, cover, FFmpegService::kCoverTimeoutMs);
    });
    future->then(
        this, [this, task](const QVariant &) { emit coverSaved(task); },
        [this](const FutureFailed &failure) { m_logger->error(failure.toString()); });
}

void Z3I8ZEService::terminateRun(const TaskPtr &task)
{
    QProcess *process = m_register.processOf(task);
    if (!process) {
        // Ended, its video still being read: its end is told nowhere.
        if (DownloadRun *run = checkedRun(task)) {
            run->drop();
            m_record->deleted(*task);
        }
        return;
    }
    m_register.unlist(*task);
    m_record->deleted(*task);
    beginEnding(process, task, kEndGraceMs, true, false);
    m_reaper->terminate(process);
}

bool Z3I8ZEService::stopRecording(const TaskPtr &task)
{
    QProcess *process = m_register.processOf(task);
    DownloadRun *run = process ? m_register.runOf(process) : checkedRun(task);
    if (!run || run->isStopped())
        return false;
    // Its end is handled as the downloader's own end: without real-time
    // merging the video is only written once it has been asked to end.
    run->stop();
    // Ended already: it ends as a stop once FFmpeg has read its video.
    if (!process)
        return true;
    // Not killed while it runs: it may still be writing the end of the
    // recorded video. A helper that ignores the request is, once it is done.
    beginEnding(process, task, kEndGraceMs, false, true);
    m_reaper->terminate(process);
    return true;
}

bool Z3I8ZEService::isStopping(const TaskPtr &task) const
{
    QProcess *process = m_register.processOf(task);
    const DownloadRun *run = process ? m_register.runOf(process) : checkedRun(task);
    return run && run->isStopped();
}

DownloadRun *Z3I8ZEService::checkedRun(const TaskPtr &task) const
{
    DownloadRun *run = m_register.runOf(task);
    return run && run->isAwaitingCheck() && !run->isDropped() ? run : nullptr;
}

void Z3I8ZEService::whenEnded(const TaskPtr &task, std::function<void()> then)
{
    m_reaper->whenGone(task, std::move(then));
}

void Z3I8ZEService::whenSaved(const TaskPtr &task, std::function<void()> then)
{
    if (DownloadRun *run = m_register.runOf(task))
        run->whenSaved(std::move(then));
}

void Z3I8ZEService::beginEnding(QProcess *process, const TaskPtr &task, int graceMs, bool settle,
                                bool fromDownloaderEnd)
{
    // The run's group: its downloader's id, also once it is done with.
    const qint64 group = task->pid.value_or(0);
    std::function<void()> over;
    // A deleted task's run ends once nothing of it is left: its folder
    // ownership is settled then.
    if (settle)
        over = [task] { RunOutcome::settleTmpFolder(*task); };
    m_reaper->watch(group, process, task, graceMs, fromDownloaderEnd, std::move(over));
}

void Z3I8ZEService::endRuns(const SavingAtQuit &whileSaving, int saveLimitMs)
{
    try {
        // Those that ended before it are ended first, as they would have
        // been, and recorded with the others.
        const QList<TaskPtr> checked = endChecksAtQuit();
        // Every download the quit ends is kept as a task: none the user
        // started vanishes.
        QList<EndedByQuit> endedByQuit;
        QList<QProcess *> running;
        ProcessGroupReaper::Saving saving{{}, saveLimitMs, whileSaving};
        for (QProcess *process : m_register.processesById()) {
            DownloadRun *run = m_register.runOf(process);
            const bool runs = process->state() != QProcess::NotRunning;
            if (run && run->task()->isRunning()) {
                // A recording the quit ends is ended as a stop is: it is
                // left the time it takes to save what it recorded. So is a
                // run whose downloader has not told its kind: it may be
                // merging a recording.
                if (run->task()->isLive || !run->task()->liveKnown) {
                    run->stop();
                    if (runs)
                        saving.downloaders.append(process);
                }
                endedByQuit.append({run->task(), run->taskLog(), run->saidDiskFull(), std::nullopt});
            }
            if (runs)
                running.append(process);
        }
        m_register.unlistAll();
        m_endingAtQuit = &endedByQuit;
        const auto noMoreEnds = qScopeGuard([this] { m_endingAtQuit = nullptr; });
        // Also the groups of downloads deleted or stopped that have not
        // ended yet, and of ends not handled yet.
        m_reaper->endAtQuit(running, kEndGraceMs, saving);
        // No event loop tells of these ends any more: the deleted tasks
        // whose groups are gone have their files removed now.
        m_reaper->finishGone();
        const QList<TaskPtr> kept = checked + keepEndedByQuit(endedByQuit);
        m_remover->finish();
        m_record->quit(kept);
    } catch (...) {
        logCurrentException();
    }
}

QList<TaskPtr> Z3I8ZEService::keepEndedByQuit(const QList<EndedByQuit> &ended)
{
    const QString reason =
        QCoreApplication::translate("Z3I8ZEService", "the program was closed while the download ran");
    const QString recordingReason = QCoreApplication::translate(
        "Z3I8ZEService", "the program was closed before the recording was saved; what was recorded stays in its folder");
    QList<TaskPtr> tasks;
    QList<TaskPtr> recorded;
    const QString program = ffmpegService()->path();
    const QDeadlineTimer deadline(kVideoCheckLimitMs);
    for (const auto &[task, taskLog, diskFull, outcome] : ended) {
        // What its run made stays its own, by the marks taken now that
        // nothing of it runs: a Restart carries on in the folder, and
        // "Remove file" takes it with the video its run wrote.
        try {
            RunOutcome::settleTmpFolder(*task);
            // A kill at the quit's limit left its kind to what it made.
            RunOutcome::settleKind(*task);
            RunOutcome::settleVideo(*task);
        } catch (const std::invalid_argument &) {
            // Without a save folder there is nothing of it to own.
        }
        // Ended as a recording: also one whose kind is still untold, which
        // is left as a stop would have left it.
        const bool recording = task->isLive || !task->liveKnown;
        const bool saved = recording && outcome && outcome->finished();
        const bool cut = !saved && RunOutcome::keepsCutRecording(*task);
        // Either is finished only with a video FFmpeg reads.
        std::optional<CheckedOutcome> checked;
        if (saved || cut)
            checked = judgeVideo(*task, VideoCheck::of(program, task->videoPath(), deadline), diskFull);
        if (checked && !checked->finished()) {
            // What it recorded stays in its folder, with it.
            if (taskLog)
                taskLog->error(RunOutcome::failureMessage(task->fileName, checked->error()));
            task->error();
        } else if (saved) {
            if (const QString line = outcome->finishedLine(task->fileName); !line.isEmpty() && taskLog)
                taskLog->warning(line);
            task->success();
            // Without FFmpeg's answer in time, what it recorded is not
            // known to be in its video: its folder stays, told at the next
            // start as a cut one's.
            if (!checked->keepsTmpFolder())
                recorded << task;
        } else if (cut) {
            // Cut short: its folder stays with it, holding what its
            // downloader had not merged yet.
            if (taskLog)
                taskLog->warning(RunOutcome::cutRecordingLine(task->fileName, true));
            task->success();
        } else {
            const bool recordingKept = task->isLive && task->ownsTmpFolder;
            if (taskLog)
                taskLog->error(RunOutcome::failureMessage(task->fileName, recordingKept ? recordingReason : reason));
            task->error();
        }
        tasks << task;
    }
    // As after a stop: the folder of a recording that saved its video goes.
    if (!recorded.isEmpty()) {
        m_remover->remove(recorded, TaskFileRemover::TmpFolder, [](const TaskFileRemover::Outcome &removal) {
            for (const TaskPtr &owner : removal.foldersRemoved) {
                owner->ownsTmpFolder = false;
                owner->tmpFolderMark.clear();
            }
        });
    }
    return tasks;
}

void Z3I8ZEService::recoverRuns()
{
    const QString program = ffmpegService()->path();
    const QDeadlineTimer deadline(kVideoCheckLimitMs);
    // What its downloader said is in its log.
    const auto judge = [this, &program, &deadline](const Task &task) {
        return judgeVideo(task, VideoCheck::of(program, task.videoPath(), deadline),
                          DiskFullLines::inLog(task.logFile));
    };
    QList<TaskPtr> cut;
    for (const TaskPtr &task : m_record->recover(judge)) {
        // One of a kind still untold is a recording's once it was kept as one.
        const bool recording = task->isLive || (!task->liveKnown && task->status == TaskStatus::SUCCESS);
        if (!recording || task->saveFolder.isEmpty() || !isSafeChildName(task->fileName))
            continue;
        // Saved by a quit, or kept from a recording a kill cut short.
        if (task->status == TaskStatus::SUCCESS && !QFileInfo::exists(task->coverPath()))
            saveCover(task);
        // What its downloader had not saved in its video is there.
        if (task->ownsTmpFolder && folderMark(taskTemporaryFolder(*task)) == task->tmpFolderMark)
            cut << task;
    }
    if (!cut.isEmpty())
        emit recordingsCut(cut);
}

Z3I8ZEService *z3i8zeService()
{
    static Z3I8ZEService service;
    return &service;
}

} // namespace cadmora
