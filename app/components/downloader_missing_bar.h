#pragma once

#include <QString>

class InfoBar;
class QWidget;

namespace cadmora {

enum class DownloaderFault;

// What a page says when it refuses a download because the downloader chosen
// in the settings is missing or cannot be run (the service's isAvailable).
QString downloaderMissingTitle();
// For the downloader chosen now: its path, what is wrong with it and what to
// do in the settings.
QString downloaderMissingContent();
// What is wrong with the downloader at `path`, in one sentence; empty for
// DownloaderFault::None.
QString downloaderFaultText(DownloaderFault fault, const QString &path);

// Shows that refusal at the foot of `page` until it is closed, with a button
// that opens the settings page at the downloader's path. One bar however
// often it is asked for: the newest replaces the one on show. What to do
// stays in sight below the start of a long path that its band cuts. It
// closes when the downloader is found usable (tellDownloaderUsable).
InfoBar *showDownloaderMissing(QWidget *page);

// Closes, on every page, the bars that told of a downloader that could not
// be run: the one chosen now can.
void tellDownloaderUsable();

// Tells on the settings page that the file at `path`, the downloader's,
// cannot be run, and why, until it can; `shown` (the bar that told of it
// before, if any) stays when it tells the same; what to do stays in sight as
// in showDownloaderMissing. For a file that can be run,
// tellDownloaderUsable, and null.
InfoBar *tellDownloaderChoice(const QString &path, QWidget *page, InfoBar *shown = nullptr);

} // namespace cadmora
