#pragma once

#include "app/common/stream/load_failure.h"
#include "app/service/batch_m3u8_file_parser.h"
#include "app/service/download_options.h"
#include "app/service/names/save_name_limit.h"
#include "app/service/z3i8ze_command.h"
#include "toolkit/components/widgets/card_widget.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class BodyLabel;
class CaptionLabel;
class ComboBox;
class CompactSpinBox;
class IconWidget;
class LineEdit;
class PlainTextEdit;
class PrimaryPushButton;
class PushButton;
class QHBoxLayout;
class QTimer;
class SwitchButton;

namespace lumetta {
class ConfigItem;
}

namespace cadmora {

class MediaParser;
struct StreamInfo;

// Asks the user for a path: (parent, caption, start folder) to the chosen
// path, empty when cancelled. The cards open the platform's dialogs unless a
// caller (a test) puts its own in.
using PathChooser = std::function<QString(QWidget *, const QString &, const QString &)>;
// The platform's folder and file-open dialogs, all files listed.
PathChooser platformFolderChooser();
PathChooser platformFileChooser();

// A group header card whose switch rows are bound to boolean settings items
// and tagged with the downloader option they turn on or off.
class M3U8GroupHeaderCardWidget : public GroupHeaderCardWidget
{
    Q_OBJECT
public:
    explicit M3U8GroupHeaderCardWidget(QWidget *parent = nullptr);

    // The switch starts at the item's value and writes every change back.
    // Without a command the row stays out of _switchOptions().
    SwitchButton *addSwitchOption(const lumetta::IconValue &icon, const QString &title, const QString &content,
                                  const std::optional<Z3I8ZECommand> &command, lumetta::ConfigItem &configItem);

protected:
    // Every switch with a command and its state, in row order.
    QList<SwitchOption> _switchOptions() const;

private:
    struct SwitchRow
    {
        SwitchButton *button;
        Z3I8ZECommand command;
    };
    QList<SwitchRow> _switches;
};

// Why the stream list of an address could not be read, told beside the
// stream choice; hidden while there is nothing to tell.
class StreamListNotice : public QWidget
{
    Q_OBJECT
public:
    explicit StreamListNotice(QWidget *parent = nullptr);

    // Shows the reason of the failure, or hides the notice for none.
    void setFailure(const std::optional<LoadFailure> &failure);
    QString text() const;

    IconWidget *iconWidget = nullptr;
    CaptionLabel *label = nullptr;

protected:
    void changeEvent(QEvent *event) override;

private:
    void _fitLabel();
};

// How long typing in the address field rests before the stream list of the
// address is fetched: every address passed on the way ("….m3u" before
// "….m3u8") would be fetched otherwise, and fail.
inline constexpr int kStreamListTypingPause = 400;

// Basic config card
class BasicConfigCard : public GroupHeaderCardWidget
{
    Q_OBJECT
public:
    explicit BasicConfigCard(QWidget *parent = nullptr);
    ~BasicConfigCard() override;

    // Returns the z3i8ze options: one list per task, the address first; empty
    // when no task can be formed. `skips`, when given, gets what of a batch
    // file gave no task, and why.
    QList<QStringList> parseOptions(BatchSkips *skips = nullptr) const;
    // How long a save name may be in the save folder chosen now.
    SaveNameLimit saveNameLimit() const;
    // For a single download whose typed name is changed for saving (a "/"
    // replaced, a leading dot), the name it is saved under; else empty.
    QString changedSaveName() const;

    void setFolderChooser(PathChooser chooser);

    LineEdit *urlLineEdit = nullptr;
    LineEdit *fileNameLineEdit = nullptr;
    PushButton *saveFolderButton = nullptr;
    CompactSpinBox *threadCountSpinBox = nullptr;
    ComboBox *streamInfoComboBox = nullptr;
    // Left of the stream choice: why the address's list could not be read.
    StreamListNotice *streamInfoNotice = nullptr;
    IconWidget *hintIcon = nullptr;
    BodyLabel *hintLabel = nullptr;
    PrimaryPushButton *downloadButton = nullptr;
    QHBoxLayout *toolBarLayout = nullptr;
    CardGroupWidget *saveFolderGroup = nullptr;
    // The parser of the address in the field; null for anything it cannot parse.
    std::shared_ptr<MediaParser> mediaParser;
    // Runs while the stream list of an address being typed waits for a pause.
    QTimer *streamListTimer = nullptr;

protected:
    void _initWidgets();
    void _initLayout();
    void _onTextChanged();
    void _onUrlChanged(const QString &url);
    // An edit by the user, before the change it makes is told.
    void _onUrlEdited(const QString &url);
    // Fetches the stream list of the parser now in use, at once.
    void _fetchStreamList();
    void _onStreamInfosFetched(const QList<StreamInfo> &streamInfos);
    void _chooseSaveFolder();
    void _resetStreamInfo();
    void _connectSignalToSlot();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Says beside Download why it cannot start, or that it can.
    void _showHint(const QString &text, bool refused);
    // The card is as tall as the hint's lines at the hint's width: the page
    // lays the card out at its size hint, one line of the hint.
    void _fitHint();
    // What the fields hold now.
    BasicOptions _options() const;

    PathChooser _folderChooser;
    // The address field's text before its last change, and whether the
    // change under way is a key's (not a paste's or the program's).
    QString _urlText;
    bool _urlTyped = false;
    // The save folder's limit, asked again only when the folder changes:
    // the hint is checked at every key.
    mutable std::optional<QString> _limitFolder;
    mutable SaveNameLimit _limit;
};

// Advance config card
class AdvanceConfigCard : public M3U8GroupHeaderCardWidget
{
    Q_OBJECT
public:
    explicit AdvanceConfigCard(QWidget *parent = nullptr);

    QStringList parseOptions() const;

    CompactSpinBox *httpTimeoutSpinBox = nullptr;
    PlainTextEdit *httpHeaderEdit = nullptr;
    LineEdit *adLineEdit = nullptr;
    CompactSpinBox *speedSpinBox = nullptr;
    ComboBox *speedComboBox = nullptr;
    CompactSpinBox *retryCountSpinBox = nullptr;
    ComboBox *subtitleComboBox = nullptr;

protected:
    void _initWidgets();
    void _initLayout();
    void _connectSignalToSlot();
    void _updateHeaderError();
};

// Proxy config card
class ProxyConfigCard : public M3U8GroupHeaderCardWidget
{
    Q_OBJECT
public:
    explicit ProxyConfigCard(QWidget *parent = nullptr);

    // Stores the custom proxy when it renders one.
    QStringList parseOptions();

    LineEdit *proxyLineEdit = nullptr;
    SwitchButton *systemProxyButton = nullptr;

protected:
    void _initWidgets();
    void _initLayout();
    void _connectSignalToSlot();

private:
    void _updateProxyError();
};

// Hours, minutes and seconds side by side.
class TimeSpinBox : public QWidget
{
    Q_OBJECT
public:
    explicit TimeSpinBox(QWidget *parent = nullptr);

    RecordLimit limit() const;
    // "hh:mm:ss" (the hours keep every digit beyond two), empty for 0:0:0.
    QString time() const;

    QHBoxLayout *hBoxLayout = nullptr;
    CompactSpinBox *hourSpinBox = nullptr;
    CompactSpinBox *minuteSpinBox = nullptr;
    CompactSpinBox *secondsSpinBox = nullptr;

protected:
    void _initWidgets();
    void _initLayout();
};

// Live config card
class LiveConfigCard : public M3U8GroupHeaderCardWidget
{
    Q_OBJECT
public:
    explicit LiveConfigCard(QWidget *parent = nullptr);

    QStringList parseOptions() const;

    TimeSpinBox *timeSpinBox = nullptr;
    SwitchButton *realtimeMergeButton = nullptr;
    SwitchButton *keepSegmentButton = nullptr;
    SwitchButton *pipeMuxButton = nullptr;
    SwitchButton *fixVttButton = nullptr;

protected:
    void _initWidgets();
    void _initLayout();
    void _connectSignalToSlot();
};

// Decryption config card
class DecryptionConfigCard : public M3U8GroupHeaderCardWidget
{
    Q_OBJECT
public:
    explicit DecryptionConfigCard(QWidget *parent = nullptr);

    QStringList parseOptions() const;

    void setFileChooser(PathChooser chooser);

    // Chosen in this run only; never stored.
    std::optional<QString> keyTextFilePath;
    PlainTextEdit *keyEdit = nullptr;
    ComboBox *engineComboBox = nullptr;
    PushButton *chooseKeyTextFileButton = nullptr;
    PushButton *chooseEngineBinaryButton = nullptr;
    SwitchButton *mp4RealTimeDecryptionButton = nullptr;
    CardGroupWidget *engineGroup = nullptr;
    CardGroupWidget *enginePathGroup = nullptr;
    CardGroupWidget *keyFileGroup = nullptr;

protected:
    void _initWidgets();
    void _initLayout();
    void _onEngineChanged();
    void _onChooseEngineButtonClicked();
    void _onChooseKeyTextFileButtonClicked();
    void _connectSignalToSlot();

private:
    PathChooser _fileChooser;
};

// Mux config card
class MuxConfigCard : public M3U8GroupHeaderCardWidget
{
    Q_OBJECT
public:
    explicit MuxConfigCard(QWidget *parent = nullptr);

    // Stores the mux-after-done value when it renders one.
    QStringList parseOptions();

    LineEdit *muxAfterDoneLineEdit = nullptr;
    PlainTextEdit *muxImportEdit = nullptr;

protected:
    void _initWidgets();
    void _initLayout();
};

} // namespace cadmora
