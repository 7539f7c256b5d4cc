#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace cadmora {

// Asks the user for a path: (parent, caption, start folder) to the chosen
// path, empty when cancelled. The pages open the platform's dialogs unless a
// caller (a test) puts its own in.
using PathChooser = std::function<QString(QWidget *, const QString &, const QString &)>;
// The platform's folder and file-open dialogs, all files listed.
PathChooser platformFolderChooser();
PathChooser platformFileChooser();

} // namespace cadmora
