#pragma once

// The program's own start-up steps, up to its main window, in a work folder
// of the case's own: the settings file, the settings loaded from it, the task
// store. The release check at start-up is off, so no window waits on a
// network.

#include "app/common/app_init.h"
#include "app/common/config.h"
#include "app/common/setting.h"
#include "app/store/db_initializer.h"
#include "app/view/main_window.h"
#include "support/test_support.h"
#include "toolkit/common/font.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace windowtest {

class ProgramFixture
{
public:
    // As the program's entry does before its application object exists:
    // writes the settings file (groups of JSON, merged with the quiet
    // start-up) and loads it into cfg().
    bool prepare(QJsonObject settings = {})
    {
        if (!m_work.isValid() || !QDir().mkpath(cadmora::CONFIG_FOLDER()))
            return false;
        QJsonObject update = settings.value(QStringLiteral("Update")).toObject();
        update.insert(QStringLiteral("CheckUpdateAtStartUp"), false);
        settings.insert(QStringLiteral("Update"), update);
        // A downloader that runs, as an installed program has, unless the
        // case names its own: the settings page warns of one that cannot.
        QJsonObject download = settings.value(QStringLiteral("Download")).toObject();
        if (!download.contains(QStringLiteral("Z3I8ZEPath"))) {
            const QString downloader = m_work.filePath(QStringLiteral("N_z3i8ZE-RE"));
            if (!testsupport::writeProgram(downloader))
                return false;
            download.insert(QStringLiteral("Z3I8ZEPath"), downloader);
            settings.insert(QStringLiteral("Download"), download);
        }
        return testsupport::writeFile(cadmora::CONFIG_FILE(), QJsonDocument(settings).toJson())
            && cadmora::initialize();
    }

    // Once the application object exists: the task store, the fonts' stand-ins, then the window.
    std::unique_ptr<cadmora::MainWindow> mainWindow()
    {
        if (!cadmora::DBInitializer::init())
            return nullptr;
        lumetta::installFontStandIns();
        auto window = std::make_unique<cadmora::MainWindow>();
        // The tray's messages are not looked at here.
        window->setTrayAvailable([] { return false; });
        return window;
    }

    QString filePath(const QString &name) const { return m_work.filePath(name); }

private:
    testsupport::ScopedWorkDir m_work;
};

} // namespace windowtest
