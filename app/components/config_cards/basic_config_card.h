#pragma once

#include "app/components/path_chooser.h"
#include "app/service/batch_m3u8_file_parser.h"
#include "app/service/download_options.h"
#include "app/service/names/save_name_limit.h"
#include "toolkit/components/widgets/card_widget.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class BodyLabel;
class ComboBox;
class CompactSpinBox;
class IconWidget;
class LineEdit;
class PrimaryPushButton;
class PushButton;
class QHBoxLayout;
class QTimer;

namespace cadmora {

class MediaParser;
class StreamListNotice;
struct StreamInfo;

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

    LineEdit *urlLineEdit() const { return _urlLineEdit; }
    LineEdit *fileNameLineEdit() const { return _fileNameLineEdit; }
    PushButton *saveFolderButton() const { return _saveFolderButton; }
    CompactSpinBox *threadCountSpinBox() const { return _threadCountSpinBox; }
    ComboBox *streamInfoComboBox() const { return _streamInfoComboBox; }
    StreamListNotice *streamInfoNotice() const { return _streamInfoNotice; }
    IconWidget *hintIcon() const { return _hintIcon; }
    BodyLabel *hintLabel() const { return _hintLabel; }
    PrimaryPushButton *downloadButton() const { return _downloadButton; }
    CardGroupWidget *saveFolderGroup() const { return _saveFolderGroup; }
    // The parser of the address in the field; null for anything it cannot parse.
    std::shared_ptr<MediaParser> mediaParser() const { return _mediaParser; }
    QTimer *streamListTimer() const { return _streamListTimer; }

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

    LineEdit *_urlLineEdit = nullptr;
    LineEdit *_fileNameLineEdit = nullptr;
    PushButton *_saveFolderButton = nullptr;
    CompactSpinBox *_threadCountSpinBox = nullptr;
    ComboBox *_streamInfoComboBox = nullptr;
    // Left of the stream choice: why the address's list could not be read.
    StreamListNotice *_streamInfoNotice = nullptr;
    IconWidget *_hintIcon = nullptr;
    BodyLabel *_hintLabel = nullptr;
    PrimaryPushButton *_downloadButton = nullptr;
    QHBoxLayout *_toolBarLayout = nullptr;
    CardGroupWidget *_saveFolderGroup = nullptr;
    std::shared_ptr<MediaParser> _mediaParser;
    // Runs while the stream list of an address being typed waits for a pause.
    QTimer *_streamListTimer = nullptr;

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

} // namespace cadmora
