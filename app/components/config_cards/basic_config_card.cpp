#include "app/components/config_cards/basic_config_card.h"

#include "app/common/concurrent/task_executor.h"
#include "app/common/config.h"
#include "app/common/icon.h"
#include "app/common/stream/media_parser.h"
#include "app/components/config_cards/config_card_fields.h"
#include "app/components/config_cards/stream_list_notice.h"
#include "app/service/z3i8ze_service.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/combo_box.h"
#include "toolkit/components/widgets/icon_widget.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/spin_box.h"
#include "toolkit/components/widgets/tool_tip.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <utility>

namespace cadmora {

namespace {

constexpr int kUrlToolTipDuration = 3000;
// The room of the stream choice and its notice: the notice at its widest
// beside a narrow choice, and at least a wide field's.
constexpr int kStreamChoiceWidth = std::max(kWideFieldWidth, kStreamNoticeIconSize + kStreamNoticeSpacing
                                                                 + kStreamNoticeMaxWidth + lumetta::kCardGroupSpacing
                                                                 + kNarrowFieldWidth);

QString streamInfoText(const StreamInfo &info)
{
    QStringList parts;
    if (info.resolution) {
        QString text
            = QCoreApplication::translate("BasicConfigCard", "Resolution: ") + QString::number(info.resolution->width);
        if (info.resolution->height)
            text += QStringLiteral(" \u00d7 ") + QString::number(*info.resolution->height);
        parts.append(text);
    }
    if (info.codecs && !info.codecs->isEmpty())
        parts.append(QCoreApplication::translate("BasicConfigCard", "Codecs: ") + *info.codecs);
    if (info.frame_rate)
        parts.append(QCoreApplication::translate("BasicConfigCard", "Fps: ")
                     + QString::number(*info.frame_rate, 'f', 1));
    return parts.join(QStringLiteral("; "));
}

// Whether the edit from `before` to `after` is a key's: it puts in at most
// one character, or only takes some out. A paste, a drop or an undo puts in
// a whole address at once.
bool isKeyEdit(const QString &before, const QString &after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before.at(head) == after.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    return after.size() - head - tail <= 1;
}

} // namespace

BasicConfigCard::BasicConfigCard(QWidget *parent)
    : GroupHeaderCardWidget(parent)
    , _folderChooser(platformFolderChooser())
{
    setTitle(QCoreApplication::translate("BasicConfigCard", "Basic Settings"));
    _mediaParser = nullptr;

    _urlLineEdit = new LineEdit(this);
    _fileNameLineEdit = new LineEdit(this);
    _saveFolderButton = new PushButton(QCoreApplication::translate("BasicConfigCard", "Choose"), this);
    _threadCountSpinBox = new CompactSpinBox(this);
    _streamInfoComboBox = new ComboBox(this);
    _streamInfoNotice = new StreamListNotice(this);
    _hintIcon = new IconWidget(lumetta::InfoBarIcon::INFORMATION, this);
    _hintLabel = new BodyLabel(this);
    _downloadButton = new PrimaryPushButton(QCoreApplication::translate("BasicConfigCard", "Download"), this,
                                            lumetta::SorvelIcon::PLAY_SOLID);
    _toolBarLayout = new QHBoxLayout;
    _streamListTimer = new QTimer(this);

    _initWidgets();
}

BasicConfigCard::~BasicConfigCard() = default;

void BasicConfigCard::setFolderChooser(PathChooser chooser)
{
    _folderChooser = chooser ? std::move(chooser) : platformFolderChooser();
}

void BasicConfigCard::_initWidgets()
{
    setBorderRadius(kConfigCardRadius);

    _streamListTimer->setSingleShot(true);
    _streamListTimer->setInterval(kStreamListTypingPause);

    _streamInfoComboBox->setMinimumWidth(kNarrowFieldWidth);
    // It takes the room its notice leaves, its long streams shown by their start.
    _streamInfoComboBox->setSizePolicy(QSizePolicy::Expanding, _streamInfoComboBox->sizePolicy().verticalPolicy());
    _streamInfoComboBox->addItem(QCoreApplication::translate("BasicConfigCard", "Default"));

    _downloadButton->setDisabled(true);
    _hintIcon->setFixedSize(16, 16);
    // A reason longer than the room beside Download takes a second line
    // rather than widening the card.
    _hintLabel->setWordWrap(true);
    _hintLabel->installEventFilter(this);

    _urlLineEdit->setFixedWidth(kWideFieldWidth);
    _fileNameLineEdit->setFixedWidth(kWideFieldWidth);
    _saveFolderButton->setFixedWidth(kNarrowFieldWidth);
    _threadCountSpinBox->setFixedWidth(kNarrowFieldWidth);

    _urlLineEdit->setClearButtonEnabled(true);
    _fileNameLineEdit->setClearButtonEnabled(true);

    _fileNameLineEdit->setPlaceholderText(
        QCoreApplication::translate("BasicConfigCard", "Please enter the name of downloaded file"));
    _urlLineEdit->setPlaceholderText(
        QCoreApplication::translate("BasicConfigCard", "Please enter the path of m3u8, mpd or txt"));

    _urlLineEdit->setToolTip(
        QCoreApplication::translate("BasicConfigCard", "The format of each line in the txt file is FileName,URL"));
    _urlLineEdit->setToolTipDuration(kUrlToolTipDuration);
    _urlLineEdit->installEventFilter(new lumetta::ToolTipFilter(_urlLineEdit));

    bindToItem(_threadCountSpinBox, cfg().threadCount);

    _initLayout();
    _connectSignalToSlot();
}

void BasicConfigCard::_initLayout()
{
    addGroup(Logo::GLOBE.icon(), QCoreApplication::translate("BasicConfigCard", "Download URL"),
             QCoreApplication::translate("BasicConfigCard",
                                         "The path of m3u8, mpd or txt file, support drag and drop txt file"),
             _urlLineEdit);
    addGroup(Logo::FILM.icon(), QCoreApplication::translate("BasicConfigCard", "File Name"),
             QCoreApplication::translate("BasicConfigCard", "The name of downloaded file"), _fileNameLineEdit);
    // The stream choice and its notice in one room of a fixed size: what
    // the notice tells, or a stream's long description, never resizes the
    // row, nor moves Download below it.
    auto *streamChoice = new QWidget(this);
    streamChoice->setFixedWidth(kStreamChoiceWidth);
    auto *streamChoiceLayout = new QHBoxLayout(streamChoice);
    streamChoiceLayout->setContentsMargins(0, 0, 0, 0);
    streamChoiceLayout->setSpacing(lumetta::kCardGroupSpacing);
    streamChoiceLayout->addWidget(_streamInfoNotice);
    streamChoiceLayout->addWidget(_streamInfoComboBox, 1);
    addGroup(Logo::PROJECTOR.icon(), QCoreApplication::translate("BasicConfigCard", "Stream Info"),
             QCoreApplication::translate("BasicConfigCard", "Select the stream to be downloaded"), streamChoice);
    _saveFolderGroup = addGroup(Logo::FOLDER.icon(), QCoreApplication::translate("BasicConfigCard", "Save Folder"),
                                cfg().get(cfg().saveFolder).toString(), _saveFolderButton);
    CardGroupWidget *threadGroup
        = addGroup(Logo::KNOT.icon(), QCoreApplication::translate("BasicConfigCard", "Download Threads"),
                   QCoreApplication::translate("BasicConfigCard", "Set the number of concurrent download threads"),
                   _threadCountSpinBox);
    threadGroup->setSeparatorVisible(true);

    _toolBarLayout->setContentsMargins(24, 15, 24, 20);
    _toolBarLayout->setSpacing(10);
    _toolBarLayout->addWidget(_hintIcon, 0, Qt::AlignLeft);
    // Not aligned: an aligned item keeps its size hint, so a long reason
    // would wrap early instead of taking the free room.
    _toolBarLayout->addWidget(_hintLabel, 1);
    // At the row's top: a hint that takes more lines or fewer moves it not.
    _toolBarLayout->addWidget(_downloadButton, 0, Qt::AlignRight | Qt::AlignTop);
    _toolBarLayout->setAlignment(Qt::AlignVCenter);
    vBoxLayout->addLayout(_toolBarLayout);
}

void BasicConfigCard::_connectSignalToSlot()
{
    // The edit is told before the change it makes.
    connect(_urlLineEdit, &QLineEdit::textEdited, this, &BasicConfigCard::_onUrlEdited);
    connect(_urlLineEdit, &QLineEdit::textChanged, this, &BasicConfigCard::_onUrlChanged);
    connect(_streamListTimer, &QTimer::timeout, this, &BasicConfigCard::_fetchStreamList);
    // Enter: the address is complete.
    connect(_urlLineEdit, &QLineEdit::returnPressed, this, [this] {
        if (_streamListTimer->isActive())
            _fetchStreamList();
    });
    connect(_urlLineEdit, &QLineEdit::textChanged, this, &BasicConfigCard::_onTextChanged);
    connect(_fileNameLineEdit, &QLineEdit::textChanged, this, &BasicConfigCard::_onTextChanged);
    connect(_saveFolderButton, &QPushButton::clicked, this, &BasicConfigCard::_chooseSaveFolder);
    // The thread count is bound to its item as it is set up.
    _onTextChanged();
}

void BasicConfigCard::_onTextChanged()
{
    const BasicOptions options = _options();
    const QString url = options.address();
    // The page's drop takes "LIST.TXT" too, as Windows programs name files.
    const bool isBatch = url.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
    const bool isStream = options.isStream();
    const QString typedName = options.fileName;
    const QString saveName = options.saveName();
    const SaveNameLimit limit = saveNameLimit();
    const bool isSingleTask = options.isSingleTask(limit);
    _downloadButton->setEnabled(isSingleTask || isBatch);

    const QString kinds = MediaParser::formats().join(QStringLiteral(", "));
    if (url.isEmpty())
        _showHint(QCoreApplication::translate("BasicConfigCard", "Enter an address ending in %1, or the path of a "
                                                                 ".txt file")
                      .arg(kinds),
                  false);
    else if (!isStream && !isBatch)
        _showHint(QCoreApplication::translate("BasicConfigCard", "Only addresses ending in %1, and .txt files, can "
                                                                 "be downloaded")
                      .arg(kinds),
                  true);
    else if (!isBatch && typedName.trimmed().isEmpty())
        _showHint(QCoreApplication::translate("BasicConfigCard", "Enter a file name to start the download"), false);
    else if (!isBatch && saveName.isEmpty())
        _showHint(QCoreApplication::translate("BasicConfigCard",
                                              "This file name cannot be used: enter one that is not only dots"),
                  true);
    else if (!isBatch && !isSingleTask)
        _showHint(limit.tooLongText(saveName), true);
    else
        _showHint(QCoreApplication::translate("BasicConfigCard", "Click the download button to start downloading")
                      + QStringLiteral(" \U0001F449"),
                  false);
}

void BasicConfigCard::_showHint(const QString &text, bool refused)
{
    _hintLabel->setText(text);
    _hintIcon->setIcon(refused ? lumetta::InfoBarIcon::WARNING : lumetta::InfoBarIcon::INFORMATION);
    _fitHint();
}

void BasicConfigCard::_fitHint()
{
    // Measured as the label measures itself, but in its own font alone: the
    // pointing hand's fallback font would count as tall as its glyphs are
    // before they are scaled to the line.
    QFont font = _hintLabel->font();
    font.setStyleStrategy(QFont::NoFontMerging);
    const QRect room = _hintLabel->contentsRect();
    const QMargins margins = _hintLabel->contentsMargins();
    const int height = QFontMetrics(font)
                           .boundingRect(QRect(0, 0, room.width(), std::numeric_limits<int>::max() / 2),
                                         Qt::TextWordWrap, _hintLabel->text())
                           .height()
        + margins.top() + margins.bottom();
    if (height != _hintLabel->minimumHeight())
        _hintLabel->setMinimumHeight(height);
}

bool BasicConfigCard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _hintLabel && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        _fitHint();
    return GroupHeaderCardWidget::eventFilter(watched, event);
}

void BasicConfigCard::_onUrlEdited(const QString &url)
{
    _urlTyped = isKeyEdit(_urlText, url);
}

void BasicConfigCard::_onUrlChanged(const QString &text)
{
    _urlText = text;
    const bool typed = std::exchange(_urlTyped, false);
    const QString url = text.trimmed();
    // Blanks around it: the same address, its list and what was said of it.
    if (_mediaParser && _mediaParser->url() == url)
        return;
    // What was said of the address before is no longer true of this one.
    _streamInfoNotice->setFailure(std::nullopt);
    _streamListTimer->stop();
    if (_mediaParser)
        _mediaParser->markReplaced();
    _mediaParser = z3i8zeService()->isSupport(url) ? MediaParser::parse(url) : nullptr;
    // Nor are the streams listed: Download would select by them.
    _resetStreamInfo();
    if (!_mediaParser)
        return;
    // An address typed key by key is fetched once the typing rests; one
    // pasted, dropped or opened is whole at once.
    if (typed)
        _streamListTimer->start();
    else
        _fetchStreamList();
}

void BasicConfigCard::_fetchStreamList()
{
    _streamListTimer->stop();
    const std::shared_ptr<MediaParser> parser = _mediaParser;
    if (!parser)
        return;
    // The task holds its own reference; an answer for a parser the card has
    // since replaced (a newer address, an emptied field) is dropped.
    TaskExecutor::runTask([parser] {
        return parser->streamList();
    })->then(this, [this, parser](const QVariant &result) {
        if (parser != _mediaParser)
            return;
        const StreamList list = result.value<StreamList>();
        _onStreamInfosFetched(list.streams);
        // The download may still work: the downloader reads more than the
        // parser does. The user learns why no stream can be chosen.
        _streamInfoNotice->setFailure(list.failure);
    });
}

void BasicConfigCard::_onStreamInfosFetched(const QList<StreamInfo> &streamInfos)
{
    if (streamInfos.isEmpty()) {
        _resetStreamInfo();
        return;
    }
    _streamInfoComboBox->clear();
    for (const StreamInfo &info : streamInfos)
        _streamInfoComboBox->addItem(streamInfoText(info), lumetta::IconValue(), QVariant::fromValue(info));
}

void BasicConfigCard::_chooseSaveFolder()
{
    const QString answer = _folderChooser(this, QCoreApplication::translate("BasicConfigCard", "Choose folder"),
                                          _saveFolderGroup->content());
    if (answer.isEmpty())
        return;
    // Only the platform's own separator: a backslash is a legal name character here.
    const QString folder = QDir::fromNativeSeparators(answer);
    cfg().set(cfg().saveFolder, folder);
    _saveFolderGroup->setContent(folder);
    // A name the old folder took may be too long for this one.
    _onTextChanged();
}

SaveNameLimit BasicConfigCard::saveNameLimit() const
{
    const QString folder = _saveFolderGroup->content();
    if (_limitFolder != folder) {
        _limitFolder = folder;
        _limit = SaveNameLimit::of(folder);
    }
    return _limit;
}

void BasicConfigCard::_resetStreamInfo()
{
    _streamInfoComboBox->clear();
    _streamInfoComboBox->addItem(QCoreApplication::translate("BasicConfigCard", "Default"));
}

BasicOptions BasicConfigCard::_options() const
{
    BasicOptions options;
    options.url = _urlLineEdit->text();
    options.fileName = _fileNameLineEdit->text();
    options.saveFolder = _saveFolderGroup->content();
    options.threadCount = _threadCountSpinBox->value();
    // The one item of an address without a list is "Default", no stream.
    if (_streamInfoComboBox->count() > 1) {
        const QVariant data = _streamInfoComboBox->currentData();
        if (data.canConvert<StreamInfo>())
            options.stream = data.value<StreamInfo>();
    }
    return options;
}

QString BasicConfigCard::changedSaveName() const
{
    return _options().changedSaveName();
}

QList<QStringList> BasicConfigCard::parseOptions(BatchSkips *skips) const
{
    return _options().tasks(saveNameLimit(), skips);
}

} // namespace cadmora
