#pragma once

#include "app/common/utils.h"

#include <QString>

class InfoBar;
class PushButton;
class QWidget;

namespace cadmora {

inline constexpr int kOpenFailureBarDuration = 2000;

// Tells the user, on `parent`, why what they asked to open did not open: the
// title names what was asked, the content is `missingText` for a path that is
// gone. When no program was found the bar is showOpenerFailure's. Both stand
// at the foot of `parent`, and a bar for the same path replaces the one on
// show. Null for Opened. A text with a path is best shown Qt::Vertical: a
// path keeps a horizontal bar wider than the page.
InfoBar *showOpenFailure(OpenResult result, const QString &title, const QString &path, const QString &missingText,
                         QWidget *parent, Qt::Orientation orient = Qt::Horizontal);

// The bar for a program that could not open `path`: none could be started,
// or the desktop's opener ended without opening it (with its reason). It
// names the path, offers to copy it, so that it can be opened by hand, and
// stays until closed.
InfoBar *showOpenerFailure(const OpenFailure &failure, const QString &title, const QString &path, QWidget *parent);
// What tells that bar on `page`, while the page lives, when the opener ends
// without opening `path`.
OpenFailureHandler tellOpenerFailure(QWidget *page, const QString &title, const QString &path);

// The same for the log at `path`: a missing one is named in the content.
InfoBar *showLogOpenFailure(OpenResult result, const QString &path, QWidget *parent);
// Opens the log at `path`; a failure, at once or when the opener ends, is
// told on `page`.
void openLog(const QString &path, QWidget *page);

// Opens the downloader's log, as a "Check" button asks; a failure is told on `page`.
void showDownloadLog(QWidget *page);

// Opens a web page in the browser; when none could be started, or the
// desktop's opener ends without opening it, a bar on `page` gives the
// address to copy, as for a file.
void openWebPage(const QString &url, QWidget *page);
// That bar: it stays until closed, at the foot of `page`.
InfoBar *showWebPageFailure(const QString &url, QWidget *page, const OpenFailure &failure = {});

// The button of a bar that puts `path` (as the system writes it) on the
// clipboard; it says so once it has.
PushButton *copyPathButton(const QString &path);

} // namespace cadmora
