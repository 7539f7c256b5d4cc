#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace cadmora {

struct DataFolderError;

// The folder that holds the running program ("" when it cannot be told).
QString programFolder(const char *argv0 = nullptr);

// The application's start-up steps that need no application object, in
// order: raise the open-file limit (raiseOpenFileLimit), register the
// resource tree, fix and create the data folder with its folder "Cover",
// build cfg and load the settings file into it. The working directory must
// already be the program's folder. Answers false, having written why to
// standard error, when the data folder cannot be made or written; `error`,
// when given, then says why, and the settings are left at their defaults
// (initializeDefaultSettings), no file read.
bool initialize(DataFolderError *error = nullptr);

// The start-up step that needs the application object: a theme mode of "Auto"
// is resolved again, since the desktop's settings portal could not be asked
// while the settings loaded. Other modes are left alone.
void resolveAutoTheme();

// The scale variables as the session gave them. Qt reads them once, when the
// application object is made; given back after that, they reach the programs
// started from here (a player, a file manager, an editor) as the desktop set
// them, not at this program's own scale.
class SessionScaleEnvironment
{
public:
    SessionScaleEnvironment();
    void restore() const;

private:
    std::optional<QByteArray> m_enableScaling;
    std::optional<QByteArray> m_scaleFactor;
};

// The display scale, before the application object exists (Qt reads the
// variables when it is made): any value but "Auto" switches Qt's own scaling
// off and sets QT_SCALE_FACTOR to the scale in its shortest form ("1.25",
// "2"); "Auto" leaves both variables as they are. Answers the values from
// before, to be restored once the application object exists.
SessionScaleEnvironment applyDisplayScale(const QVariant &scale);

} // namespace cadmora
