#pragma once

#include <QString>

class InfoBar;
class QWidget;

namespace cadmora {

// What a page says when it refuses a download because the downloader chosen
// in the settings is missing or cannot be run (the service's isAvailable).
QString downloaderMissingTitle();
QString downloaderMissingContent();

// Shows that refusal at the foot of `page` until it is closed, with a button
// that opens the settings page at the downloader's path.
InfoBar *showDownloaderMissing(QWidget *page);

} // namespace cadmora
