#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstring>
#include <type_traits>

namespace cadmora {

// (member, option text) of every downloader long option, in declaration order.
#define CADMORA_Z3I8ZE_COMMANDS(X) \
    X(TMP_DIR, "--tmp-dir") \
    X(SAVE_DIR, "--save-dir") \
    X(SAVE_NAME, "--save-name") \
    X(THREAD_COUNT, "--thread-count") \
    X(DOWNLOAD_RETRY_COUNT, "--download-retry-count") \
    X(HTTP_REQUEST_TIMEOUT, "--http-request-timeout") \
    X(HEADER, "--header") \
    X(BINARY_MERGE, "--binary-merge") \
    X(DEL_AFTER_DONE, "--del-after-done") \
    X(APPEND_URL_PARAMS, "--append-url-params") \
    X(MAX_SPEED, "--max-speed") \
    X(SUB_FORMAT, "--sub-format") \
    X(SELECT_VIDEO, "--select-video") \
    X(SELECT_AUDIO, "--select-audio") \
    X(SELECT_SUBTITLE, "--select-subtitle") \
    X(AUTO_SELECT, "--auto-select") \
    X(NO_DATE_INFO, "--no-date-info") \
    X(CONCURRENT_DOWNLOAD, "--concurrent-download") \
    X(USE_SYSTEM_PROXY, "--use-system-proxy") \
    X(CUSTOM_PROXY, "--custom-proxy") \
    X(LIVE_REAL_TIME_MERGE, "--live-real-time-merge") \
    X(LIVE_KEEP_SEGMENTS, "--live-keep-segments") \
    X(LIVE_PIPE_MUX, "--live-pipe-mux") \
    X(LIVE_FIX_VTT_BY_AUDIO, "--live-fix-vtt-by-audio") \
    X(LIVE_RECORD_LIMIT, "--live-record-limit") \
    X(LIVE_WAIT_TIME, "--live-wait-time") \
    X(LIVE_TAKE_COUNT, "--live-take-count") \
    X(CHECK_SEGMENTS_COUNT, "--check-segments-count") \
    X(KEY, "--key") \
    X(KEY_TEXT_FILE, "--key-text-file") \
    X(DECRYPTION_ENGINE, "--decryption-engine") \
    X(DECRYPTION_BINARY_PATH, "--decryption-binary-path") \
    X(MP4_REAL_TIME_DECRYPTION, "--mp4-real-time-decryption") \
    X(NO_ASCII_COLOR, "--no-ansi-color") \
    X(DISABLE_UPDATE_CHECK, "--disable-update-check") \
    X(UI_LANGUAGE, "--ui-language") \
    X(AD_KEYWORD, "--ad-keyword") \
    X(MUX_AFTER_DONE, "--mux-after-done") \
    X(MUX_IMPORT, "--mux-import")

// The downloader's long options. Every option item of a download's option list
// is rendered by one of these members, never written as a free literal:
// Z3I8ZECommand::SAVE_NAME.command("clip") gives "--save-name=clip".
class Z3I8ZECommand
{
public:
#define CADMORA_DECLARE_MEMBER(name, text) static const Z3I8ZECommand name;
    CADMORA_Z3I8ZE_COMMANDS(CADMORA_DECLARE_MEMBER)
#undef CADMORA_DECLARE_MEMBER

    // Member name, such as "SAVE_DIR".
    const char *name() const { return m_name; }
    // The option text, such as "--save-dir".
    QString value() const { return QString::fromLatin1(m_text); }

    // One item of an option list: the bare option, or the option joined to
    // its value by "=" (a text value holding a blank is put in double quotes).
    QString command() const;
    QString command(const QStringList &values) const;
    QString command(bool value) const;
    QString command(const QString &value) const;
    QString command(const char *value) const { return command(QString::fromUtf8(value)); }
    template<typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    QString command(T value) const
    {
        return withValue(QString::number(value));
    }

    // All members in declaration order.
    static QList<Z3I8ZECommand> members();

    // By text, not by pointer: the compiler may fold a member's literal into
    // each translation unit, so two copies of one member can point apart.
    friend bool operator==(const Z3I8ZECommand &a, const Z3I8ZECommand &b)
    {
        return std::strcmp(a.m_text, b.m_text) == 0;
    }
    friend bool operator!=(const Z3I8ZECommand &a, const Z3I8ZECommand &b) { return !(a == b); }

private:
    constexpr Z3I8ZECommand(const char *name, const char *text) : m_name(name), m_text(text) {}
    QString withValue(const QString &text) const;

    const char *m_name;
    const char *m_text;
};

#define CADMORA_DEFINE_MEMBER(name, text) inline constexpr Z3I8ZECommand Z3I8ZECommand::name{#name, text};
CADMORA_Z3I8ZE_COMMANDS(CADMORA_DEFINE_MEMBER)
#undef CADMORA_DEFINE_MEMBER

// The one environment variable of the downloader that the application sets.
struct Z3I8ZEEnvVariable
{
    static inline const QString RE_KEEP_IMAGE_SEGMENTS = QStringLiteral("RE_KEEP_IMAGE_SEGMENTS");
};

// No shell stands between us and the downloader, so the double quotes of the
// rendered form would reach it verbatim: strip one surrounding pair from the
// value of each option item before it becomes a process argument.
QStringList toProcessArguments(const QStringList &options);

// Removes one surrounding pair of double quotes, if present.
QString unquoteValue(const QString &value);

// The option list as a task stores it: items joined by blanks. An item that
// would not read back whole (a blank outside quotes, an odd quote, a leading
// quote, nothing at all) is written in double quotes with \" and \\ escaped.
QString joinStoredCommand(const QStringList &options);

// The options with the save name `fileName` in place of the one they hold.
QStringList withSaveName(const QStringList &options, const QString &fileName);

// Splits a stored command back into the items joinStoredCommand was given.
// A command of the older form (items merely joined by blanks) is split at
// blanks, except blanks inside "...", so that a quoted value stays one item;
// adjacent blanks give an empty item.
QStringList splitStoredCommand(const QString &command);

// The option list as it may be written to a log: values of "--key", of
// Authorization/Cookie headers and the user-info of proxy addresses masked.
QStringList maskSecrets(const QStringList &options);

} // namespace cadmora
