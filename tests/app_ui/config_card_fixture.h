#pragma once

// Shared steps of the configuration card cases: a work folder with its own
// settings file, items put back to their defaults between cases, and a way to
// tell whether an action saved the settings file.

#include "app/common/config.h"
#include "app/common/setting.h"
#include "app/components/config_cards/advance_config_card.h"
#include "app/components/config_cards/basic_config_card.h"
#include "app/components/config_cards/decryption_config_card.h"
#include "app/components/config_cards/live_config_card.h"
#include "app/components/config_cards/mux_config_card.h"
#include "app/components/config_cards/proxy_config_card.h"
#include "support/test_support.h"
#include "toolkit/common/font.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace cardtest {

class SettingsFixture
{
public:
    // Call once per case, from initTestCase. The fonts' stand-ins as the
    // program sets them at start, so pages draw as the user sees them.
    bool start()
    {
        if (!m_work.isValid() || !cadmora::initializeDataFolder())
            return false;
        cadmora::initializeSettings();
        lumetta::installFontStandIns();
        return true;
    }

    QString workPath() const { return m_work.path(); }
    QString filePath(const QString &name) const { return m_work.filePath(name); }

    // Every item but the theme at its default, unsaved, and no settings file.
    void reset()
    {
        for (const auto &entry : cadmora::cfg().items()) {
            if (entry.member == QLatin1String("themeMode") || entry.member == QLatin1String("themeColor"))
                continue;
            entry.item->setValue(entry.item->defaultValue());
        }
        forgetSave();
    }

    // Loads the JSON text as the settings file, as start-up does; single
    // quotes stand for double ones.
    bool load(const char *json)
    {
        if (!testsupport::writeFile(cadmora::CONFIG_FILE(), QByteArray(json).replace('\'', '"')))
            return false;
        lumetta::qconfig().load(cadmora::CONFIG_FILE(), &cadmora::cfg());
        forgetSave();
        return true;
    }

    // Whether anything saved the settings file since the last forgetSave().
    bool saved() const { return QFile::exists(cadmora::CONFIG_FILE()); }
    void forgetSave() { QFile::remove(cadmora::CONFIG_FILE()); }

    // The stored group "Z3I8ZE" of the settings file.
    QJsonObject savedDownloaderGroup() const
    {
        QFile file(cadmora::CONFIG_FILE());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("Z3I8ZE")).toObject();
    }

private:
    testsupport::ScopedWorkDir m_work;
};

// The six cards of the home page.
struct CardPage
{
    cadmora::BasicConfigCard basic;
    cadmora::ProxyConfigCard proxy;
    cadmora::AdvanceConfigCard advance;
    cadmora::LiveConfigCard live;
    cadmora::MuxConfigCard mux;
    cadmora::DecryptionConfigCard decryption;

    // The first task's options as the home page gathers them at Download;
    // empty when the basic card forms no task.
    QStringList firstTask()
    {
        const QList<QStringList> tasks = basic.parseOptions();
        if (tasks.isEmpty())
            return {};
        return tasks.first() + proxy.parseOptions() + advance.parseOptions() + live.parseOptions() + mux.parseOptions()
               + decryption.parseOptions();
    }
};

} // namespace cardtest
