#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace lumetta {

// The desktop's light/dark appearance. Needs no application object, so it can
// be asked while settings load. Answers "Dark", "Light", or nothing.
//
// Order of sources: CADMORA_SYSTEM_APPEARANCE ("Dark"/"Light", empty = unset),
// then GTK_THEME ending in ":dark", then gtk-application-prefer-dark-theme in
// $XDG_CONFIG_HOME/gtk-3.0/settings.ini and gtk-4.0/settings.ini.
std::optional<QString> systemAppearance();

// Calls onChange with "Dark" or "Light" on the calling thread at every change
// of the appearance and returns when it stops listening. Returns false at once
// where no change notification exists (as on this desktop layer).
bool listenSystemAppearance(const std::function<void(const QString &)> &onChange);

} // namespace lumetta
