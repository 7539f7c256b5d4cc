#pragma once

#include <QString>

// Application-wide constants and the layout of the data folder "AppData".
namespace cadmora {

#ifdef CADMORA_DEBUG
inline constexpr bool DEBUG = true;
#else
inline constexpr bool DEBUG = false;
#endif

inline constexpr int YEAR = 2025;
inline const QString AUTHOR = QStringLiteral("Dravik");
inline const QString VERSION = QStringLiteral("0.11.0");
inline const QString APP_NAME = QStringLiteral("Cadmora");
inline const QString HELP_URL = QStringLiteral("https://cadmora.example.org/");
inline const QString REPO_URL = QStringLiteral("https://git.example.org/dravik/cadmora");
inline const QString FEEDBACK_URL = REPO_URL + QStringLiteral("/issues");
inline const QString RELEASE_URL = REPO_URL + QStringLiteral("/releases");
inline const QString DOC_URL = HELP_URL;
inline const QString AFDIAN_URL = QStringLiteral("https://donate.example.org/zh/dravik");
inline const QString VIDEO_URL = QStringLiteral("https://video.example.org/cadmora-tutorial");
inline const QString KOFI_URL = QStringLiteral("https://donate.example.org/en/dravik");

// Suffix of the outside programs' file names; this platform needs none.
inline const QString EXE_SUFFIX;

// The data folder is "AppData" resolved against the working directory the
// first time any of these is asked for (or at initializeDataFolder()), and it
// stays fixed for the rest of the process. The program entry changes into the
// program's own folder before that, so the data lies beside the program.
QString CONFIG_FOLDER();
QString CONFIG_FILE();
QString DB_PATH();
// Writes a quit left waiting for the task store, stored at the next start.
QString KEPT_WRITES_PATH();
QString COVER_FOLDER();

// What keeps the data folder from being used: the folder that could not be
// made or written (the data folder or its folder "Cover") and the system's
// reason ("Read-only file system").
struct DataFolderError
{
    enum class Step { Create, Write };
    Step step = Step::Create;
    QString folder;
    QString reason;
};

// Fixes the data folder, creates it (the owner's alone) with its folder
// "Cover" and checks that a file can be made in it. Answers whether the
// folder can be used; `error`, when given, then says why.
bool initializeDataFolder(DataFolderError *error = nullptr);

} // namespace cadmora
