#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace lumetta {

// The desktop's light/dark appearance. Needs no application object, so it can
// be asked while settings load. Answers "Dark", "Light", or nothing.
//
// Order of sources: CADMORA_SYSTEM_APPEARANCE ("Dark"/"Light", empty = unset),
// then the settings portal's color-scheme on the session bus (once there is an
// application object; "no preference" says nothing), then GTK_THEME ending in
// ":dark", then gtk-application-prefer-dark-theme in
// $XDG_CONFIG_HOME/gtk-3.0/settings.ini and gtk-4.0/settings.ini.
std::optional<QString> systemAppearance();

// Calls onChange with "Dark" or "Light" on the calling thread at every change
// of the portal's color-scheme and listens until the calling thread is told to
// quit (QThread::quit), then returns true. Returns false at once where no
// change notification exists: no application object, no session bus, or no
// settings portal on it.
bool listenSystemAppearance(const std::function<void(const QString &)> &onChange);

} // namespace lumetta
