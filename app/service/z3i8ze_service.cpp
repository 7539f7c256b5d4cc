#include "z3i8ze_service.h"

#include "app/common/concurrent/task_executor.h"
#include "app/common/config.h"
#include "app/store/request_bus.h"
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
#include "app/service/run/journalled_runs.h"
#include "app/service/names/save_folder_rule.h"
#include "app/service/names/save_name_limit.h"
#include "app/service/files/task_file_remover.h"
#include "app/service/files/entry_removal.h"
#include "app/service/files/task_file_paths.h"

#include <QEventLoop>
#include <QFileInfo>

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
    , m_journal(new JournalledRuns(m_logger, this))
    , m_ender(new RunEnder(m_logger, m_register, m_reaper, m_journal, m_remover, this))
{
    connect(m_journal, &JournalledRuns::taskNotStored, this, &Z3I8ZEService::taskNotStored);
    connect(m_journal, &JournalledRuns::recoveredTaskNotStored, this, &Z3I8ZEService::recoveredTaskNotStored);
    connect(m_journal, &JournalledRuns::journalUnreadable, this, &Z3I8ZEService::journalUnreadable);
    connect(m_ender, &RunEnder::taskEnded, this, &Z3I8ZEService::taskEnded);
    connect(m_ender, &RunEnder::videoSaved, this, &Z3I8ZEService::saveCover);
    connect(m_ender, &RunEnder::stopping, this, &Z3I8ZEService::stopping);
    connect(m_ender, &RunEnder::savingAtQuit, this, &Z3I8ZEService::savingAtQuit);
    connect(m_ender, &RunEnder::runsEnded, this, &Z3I8ZEService::runsEnded);
    connect(m_ender, &RunEnder::recordingsCut, this, &Z3I8ZEService::recordingsCut);
    connect(m_ender, &RunEnder::endHandled, this, &Z3I8ZEService::releaseProcess);
    connect(m_remover, &TaskFileRemover::videosToGo, this, &Z3I8ZEService::videosToGo);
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

QString Z3I8ZEService::downloadLogFile() const
{
    return m_logger->logFile();
}

QString Z3I8ZEService::saveNameOf(const QStringList &options) const
{
    return m_cmdParser->saveNameOf(options);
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
    // A quit ends the waits of a start early too (the probe's, the name
    // plan's), and once it has begun nothing may start: it ends the runs
    // there are, and would never see this one.
    const auto quitting = [&] {
        m_logger->warning(QStringLiteral("Download of `%1` not started: the program is quitting")
                              .arg(maskSecrets({task->url}).value(0)));
        return false;
    };
    if (isQuitting())
        return quitting();
    // Every check below looks at the entries of that one name. The downloader
    // would take a name cut by a NUL, or holding a separator, for another
    // entry, and an empty one for the save folder itself, which it removes.
    if (!isSafeChildName(task->fileName)) {
        m_logger->error(QStringLiteral("Refused download of `%1`: its save name names no single entry of its save "
                                       "folder")
                            .arg(maskSecrets({task->url}).value(0)));
        return false;
    }

    if (!parser)
        parser = MediaParser::parse(task->url);
    if (parser && (!probeLive(task, parser) || isQuitting()))
        return quitting();

    const QString timeStamp = task->createTime.toString(kTimeStampFormat);
    const std::optional<DownloadNamePlanner::Plan> plan = m_namePlanner.plan(*task, restartOf.get(), timeStamp);
    if (!plan || isQuitting())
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

    const std::shared_ptr<Logger> taskLogger = m_taskLogNames.open(timeStamp);
    task->logFile = taskLogger->logFile();

    // Keys, credentials and cookies stay out of the logs; the stored command keeps them.
    const QString message = QStringLiteral("Add download task：") + downloaderPath() + QLatin1Char(' ')
        + maskSecrets(options).join(QLatin1Char(' '));
    m_logger->info(message);
    taskLogger->info(message);

    startProcess(options, task, taskLogger, plan->takesOver ? restartOf : nullptr,
                 plan->replacesVideo ? restartOf : nullptr);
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
    m_journal->disownTmpFolder(task);
}

void Z3I8ZEService::startProcess(const QStringList &options, const TaskPtr &task,
                                 const std::shared_ptr<Logger> &taskLogger, const TaskPtr &takenFrom,
                                 const TaskPtr &replaced)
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

    auto held = std::make_unique<DownloadRun>(task, process, taskLogger, *m_journal);
    DownloadRun &run = m_register.add(process, std::move(held));
    if (replaced)
        run.replace(replaced);

    connect(process, &QProcess::readyRead, this,
            [this, process, task, taskLogger] { onDownloaderOutput(process, task, taskLogger); });
    connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
        const qint64 group = m_register.runOf(process)->group();
        // Else it stays until FFmpeg has read its video (endHandled).
        if (m_ender->downloaderEnded(process, code, status))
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
        failStart(process);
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
        failStart(process);
    });

    task->pid = process->processId();
    // Its group is guarded from now on.
    m_reaper->follow(process);
    m_register.enlist(*task, process);
    run.started();
    emit taskCreated(task);
}

void Z3I8ZEService::failStart(QProcess *process)
{
    const qint64 group = m_register.runOf(process)->group();
    m_ender->startFailed(process, process->errorString());
    releaseProcess(process);
    // Its group, when it had one, is no longer guarded.
    m_reaper->downloaderEnded(group);
}

void Z3I8ZEService::releaseProcess(QProcess *process)
{
    if (std::unique_ptr<DownloadRun> run = m_register.take(process)) {
        m_namePlanner.runEnded(run->task());
        m_ender->release(std::move(run));
    }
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

void Z3I8ZEService::terminateRun(const TaskPtr &task, bool sparesFiles)
{
    m_ender->terminate(task, sparesFiles);
}

bool Z3I8ZEService::finishLiveRecordingTask(const TaskPtr &task)
{
    return m_ender->stop(task);
}

bool Z3I8ZEService::isStopping(const TaskPtr &task) const
{
    return m_ender->isStopping(task);
}

RecordingPhase Z3I8ZEService::recordingPhase(const TaskPtr &task, bool toldRecording) const
{
    if (task && isStopping(task))
        return isQuitting() ? RecordingPhase::Saving : RecordingPhase::Stopping;
    return toldRecording ? RecordingPhase::Recording : RecordingPhase::Waiting;
}

void Z3I8ZEService::whenGone(const TaskPtr &task, std::function<void()> then)
{
    m_ender->whenGone(task, std::move(then));
}

void Z3I8ZEService::whenSaved(const TaskPtr &task, std::function<void()> then)
{
    m_ender->whenSaved(task, std::move(then));
}

void Z3I8ZEService::endRuns(int saveLimitMs)
{
    try {
        m_ender->quit(saveLimitMs);
    } catch (...) {
        logCurrentException();
    }
}

bool Z3I8ZEService::isQuitting() const
{
    return m_ender->isQuitting();
}

void Z3I8ZEService::recoverRuns()
{
    m_ender->recover();
}

Z3I8ZEService *z3i8zeService()
{
    static Z3I8ZEService service;
    return &service;
}

} // namespace cadmora
