#include "task_file_paths.h"

#include "app/service/files/entry_removal.h"
#include "app/service/names/save_folder_rule.h"
#include "app/store/entity/task.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace cadmora {

namespace {

// The endings of the subtitle and audio tracks a downloader writes beside
// the video, each named after it with the track's language between.
constexpr const char *kTrackEndings[] = {"srt", "vtt", "ass", "ssa", "ttml", "dfxp", "sub",
                                          "m4a", "aac", "ac3", "eac3", "ec3", "mp3", "opus", "flac", "mka"};

bool isLanguageTag(const QString &label)
{
    // "en", "eng", "zh-Hans", "pt-BR": two or three letters, then subtags.
    static const QRegularExpression tag(QStringLiteral("^[A-Za-z]{2,3}(-[A-Za-z0-9]{1,8}){0,3}$"));
    return tag.match(label).hasMatch();
}

} // namespace

QString taskTemporaryFolder(const Task &task)
{
    if (!isSafeChildName(task.fileName))
        return QString();
    return QDir(QFileInfo(task.videoPath()).absolutePath()).filePath(task.fileName);
}

bool isRunOutputName(const Task &task, const QString &entry, const SaveFolderRule &rule)
{
    if (!isSafeChildName(task.fileName) || !isSafeChildName(entry))
        return false;
    if (rule.isSameName(entry, QFileInfo(task.videoPath()).fileName()))
        return true;
    // <name>.<language>.<ending>, read from the right: the name may hold dots.
    const qsizetype lastDot = entry.lastIndexOf(QLatin1Char('.'));
    if (lastDot <= 0)
        return false;
    const qsizetype labelDot = entry.lastIndexOf(QLatin1Char('.'), lastDot - 1);
    if (labelDot <= 0)
        return false;
    const QString ending = entry.mid(lastDot + 1);
    const QString label = entry.mid(labelDot + 1, lastDot - labelDot - 1);
    const bool isTrackEnding = std::any_of(std::cbegin(kTrackEndings), std::cend(kTrackEndings), [&](const char *known) {
        return ending.compare(QLatin1String(known), rule.ignoresCase() ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
    });
    return isTrackEnding && isLanguageTag(label) && rule.isSameName(entry.left(labelDot), task.fileName);
}

} // namespace cadmora
