#pragma once

#include "app/common/stream/media_parser.h"
#include "app/service/batch_m3u8_file_parser.h"
#include "app/service/names/save_name_limit.h"
#include "app/service/z3i8ze_command.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace cadmora {

// The downloader's option lists of what the user chose on the home page. Each
// configuration card reads its fields into its value below and hands it here;
// the rules of the lists live here alone, so they hold without a window.
// Texts are as typed: blanks and blank lines are dealt with here.

// A switch row's option and its state: "--option=True" or "=False".
struct SwitchOption
{
    Z3I8ZECommand command;
    bool on = false;
};

// The address, the save name and where and how to save: one list per task.
struct BasicOptions
{
    QString url;
    QString fileName;
    QString saveFolder;
    int threadCount = 0;
    // The stream chosen from the address's list; none while the list offers
    // only its default.
    std::optional<StreamInfo> stream;

    // The address without the blanks around it.
    QString address() const;
    // Whether the address is a stream's (as the download service's
    // isSupport says); any other address is read as a batch file.
    bool isStream() const;
    // The typed name made safe as a file name; may be empty.
    QString saveName() const;
    // Whether the address and the typed name form one download that the
    // save folder takes.
    bool isSingleTask(const SaveNameLimit &limit) const;
    // For a single download whose typed name is changed for saving (a "/"
    // replaced, a leading dot), the name it is saved under; else empty.
    QString changedSaveName() const;
    // One list per task, the address first; empty when no task can be
    // formed. A batch file is read now; `skips`, when given, gets what of it
    // gave no task, and why.
    QList<QStringList> tasks(const SaveNameLimit &limit, BatchSkips *skips = nullptr) const;
};

struct AdvanceOptions
{
    int requestTimeout = 0;
    int retryCount = 0;
    QString subtitleFormat;
    // One header per line.
    QString headers;
    // No limit at 0 or below.
    int maxSpeed = -1;
    QString speedUnit;
    QString adKeyword;
    QList<SwitchOption> switches;

    QStringList optionList() const;
    // Whether a line of `headers` lacks its ":": passed on as typed all the
    // same, the downloader refuses it.
    static bool hasRefusedHeader(const QString &headers);
};

struct ProxyOptions
{
    bool useSystemProxy = true;
    QString customProxy;

    QStringList optionList() const;
    // The custom proxy the list hands over, trimmed; empty when it hands none.
    QString proxyInUse() const;
    // Whether the downloader refuses `proxy` as typed: anything but
    // "<scheme>://<host>[:port]", optionally with user info. Passed on all
    // the same.
    static bool isRefusedProxy(const QString &proxy);
};

// How long a recording may run.
struct RecordLimit
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;

    // "hh:mm:ss" (the hours keep every digit beyond two); empty for no limit.
    QString text() const;
};

struct LiveOptions
{
    QList<SwitchOption> switches;
    RecordLimit recordLimit;

    QStringList optionList() const;
};

struct DecryptionOptions
{
    bool realTimeDecryption = false;
    // The downloader's name of the engine, such as "FFMPEG".
    QString engine;
    QString binaryPath;
    std::optional<QString> keyTextFile;
    // One key per line.
    QString keys;

    QStringList optionList() const;
};

struct MuxOptions
{
    QString afterDone;
    // One import per line.
    QString imports;

    QStringList optionList() const;
    // The mux-after-done value the list hands over, trimmed; empty for none.
    QString afterDoneInUse() const;
};

} // namespace cadmora
