/*
 * Gives a download record access to its fields by name and derives its file paths. value() and
 * setValue() are mirror chains of name comparisons over the names in TASK_FIELDS, and textValue()
 * and toText() carry a null QString through a QVariant and back. The paths are computed from the
 * current fields at each call, so changing the name, folder or merge flags changes them too.
 */
#include "task.h"

#include "app/common/setting.h"
#include "app/store/utils/errors.h"
#include "app/store/utils/uuid_utils.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace cadmora {

namespace {

// Each name here needs a branch in both value() and setValue(), or a caller walking fieldNames()
// meets FieldLookupError. Members left out, such as runStart and videosHeldOpen, cannot be reached
// by name.
const QStringList TASK_FIELDS = {
    QStringLiteral("id"),          QStringLiteral("url"),           QStringLiteral("isLive"),
    QStringLiteral("pid"),         QStringLiteral("fileName"),      QStringLiteral("saveFolder"),
    QStringLiteral("size"),        QStringLiteral("isBinaryMerge"), QStringLiteral("isLiveRealTimeMerge"),
    QStringLiteral("command"),     QStringLiteral("status"),        QStringLiteral("logFile"),
    QStringLiteral("createTime"),  QStringLiteral("ownsTmpFolder"), QStringLiteral("tmpFolderMark"),
    QStringLiteral("videoMark"),   QStringLiteral("liveKnown")};

// Only a null string becomes "no value"; an empty but non-null one stays a valid, empty text.
QVariant textValue(const QString &text)
{
    return text.isNull() ? QVariant() : QVariant(text);
}

QString toText(const QVariant &value)
{
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

} // namespace

// A record filled through setValue() starts with a fresh id and time too, and keeps them unless
// both fields are set. copy() uses the copy constructor instead, so it draws no new id.
Task::Task()
    : id(UUIDUtils::getUUID())
    , createTime(QDateTime::currentDateTime())
{
}

QString Task::videoFilePath(const QString &suffix) const
{
    // Null is refused, empty is not: in folder "/v" the name "a.b" with ".mp4" gives "/v/a.b.mp4",
    // and an empty name gives "/v/.mp4".
    if (saveFolder.isNull() || fileName.isNull())
        throw std::invalid_argument("The task has no save folder or file name");
    // The suffix is appended, never substituted: a name with dots keeps them.
    // It joins before the folder does, so that an empty name still gives a
    // file inside the save folder, not a sibling of it.
    return QDir(saveFolder).filePath(fileName + suffix);
}

QString Task::videoPath() const
{
    // Only the flag matching the kind counts: a live task with isBinaryMerge set but
    // isLiveRealTimeMerge unset still gets ".mp4".
    const bool ts = isLive ? isLiveRealTimeMerge : isBinaryMerge;
    return videoFilePath(ts ? QStringLiteral(".ts") : QStringLiteral(".mp4"));
}

bool Task::isVideoNameTaken() const
{
    for (const QString &suffix : {QStringLiteral(".mp4"), QStringLiteral(".ts")}) {
        const QFileInfo candidate(videoFilePath(suffix));
        // exists() follows links and is false for one whose target is gone; isSymLink() catches
        // that entry, which still occupies the name.
        if (candidate.exists() || candidate.isSymLink())
            return true;
    }
    return false;
}

QString Task::coverPath() const
{
    // No save folder is needed here: the path depends on the file name and the cover folder alone.
    if (fileName.isNull())
        throw std::invalid_argument("The task has no file name");
    return QDir(COVER_FOLDER()).filePath(fileName + QStringLiteral(".jpg"));
}

QStringList Task::fieldNames() const
{
    return TASK_FIELDS;
}

QVariant Task::value(const QString &name) const
{
    if (name == QLatin1String("id"))
        return textValue(id);
    if (name == QLatin1String("url"))
        return textValue(url);
    if (name == QLatin1String("isLive"))
        return isLive;
    // An unset pid reads as an invalid QVariant, which keeps it apart from a stored 0.
    if (name == QLatin1String("pid"))
        return pid ? QVariant(*pid) : QVariant();
    if (name == QLatin1String("fileName"))
        return textValue(fileName);
    if (name == QLatin1String("saveFolder"))
        return textValue(saveFolder);
    if (name == QLatin1String("size"))
        return textValue(size);
    if (name == QLatin1String("isBinaryMerge"))
        return isBinaryMerge;
    if (name == QLatin1String("isLiveRealTimeMerge"))
        return isLiveRealTimeMerge;
    if (name == QLatin1String("command"))
        return textValue(command);
    if (name == QLatin1String("status"))
        return status;
    if (name == QLatin1String("logFile"))
        return textValue(logFile);
    if (name == QLatin1String("createTime"))
        return createTime;
    if (name == QLatin1String("ownsTmpFolder"))
        return ownsTmpFolder;
    if (name == QLatin1String("tmpFolderMark"))
        return textValue(tmpFolderMark);
    if (name == QLatin1String("videoMark"))
        return textValue(videoMark);
    if (name == QLatin1String("liveKnown"))
        return liveKnown;
    // The comparisons are case-sensitive, so "islive" ends here as well.
    throw FieldLookupError(name);
}

// An invalid value resets the field by its type: text becomes null (size too, not its "0MB"
// default), pid becomes unset, flags become false and status becomes 0, which is RUNNING. The
// exception is liveKnown, which becomes true. An unknown name throws with the record unchanged.
void Task::setValue(const QString &name, const QVariant &value)
{
    if (name == QLatin1String("id"))
        id = toText(value);
    else if (name == QLatin1String("url"))
        url = toText(value);
    else if (name == QLatin1String("isLive"))
        isLive = value.toBool();
    else if (name == QLatin1String("pid"))
        pid = value.isValid() && !value.isNull() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    else if (name == QLatin1String("fileName"))
        fileName = toText(value);
    else if (name == QLatin1String("saveFolder"))
        saveFolder = toText(value);
    else if (name == QLatin1String("size"))
        size = toText(value);
    else if (name == QLatin1String("isBinaryMerge"))
        isBinaryMerge = value.toBool();
    else if (name == QLatin1String("isLiveRealTimeMerge"))
        isLiveRealTimeMerge = value.toBool();
    else if (name == QLatin1String("command"))
        command = toText(value);
    else if (name == QLatin1String("status"))
        status = value.toInt();
    else if (name == QLatin1String("logFile"))
        logFile = toText(value);
    else if (name == QLatin1String("createTime"))
        createTime = value.toDateTime();
    else if (name == QLatin1String("ownsTmpFolder"))
        ownsTmpFolder = value.toBool();
    else if (name == QLatin1String("tmpFolderMark"))
        tmpFolderMark = toText(value);
    else if (name == QLatin1String("videoMark"))
        videoMark = toText(value);
    else if (name == QLatin1String("liveKnown"))
        liveKnown = !value.isValid() || value.isNull() || value.toBool();
    else
        throw FieldLookupError(name);
}

// The run-only members, such as pid and runStart, are copied along; later changes to either record
// do not reach the other.
EntityPtr Task::copy() const
{
    return std::make_shared<Task>(*this);
}

// Compares exactly the fields of TASK_FIELDS, pid included, so a field added there belongs here as
// well. QString treats null and empty as equal, so two tasks can compare equal while value() gives
// "no value" for one and an empty text for the other.
bool Task::operator==(const Task &other) const
{
    return id == other.id && url == other.url && isLive == other.isLive && pid == other.pid
        && fileName == other.fileName && saveFolder == other.saveFolder && size == other.size
        && isBinaryMerge == other.isBinaryMerge && isLiveRealTimeMerge == other.isLiveRealTimeMerge
        && command == other.command && status == other.status && logFile == other.logFile
        && createTime == other.createTime && ownsTmpFolder == other.ownsTmpFolder
        && tmpFolderMark == other.tmpFolderMark && videoMark == other.videoMark && liveKnown == other.liveKnown;
}

} // namespace cadmora
