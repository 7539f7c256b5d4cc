/*
 * Builds the settings cards of the download form and turns what the user enters into option lists
 * for the downloader. A card creates its widgets, fills them from cfg(), lays them out and
 * connects them; many edits are then saved to cfg() as they happen. The basic card also lists the
 * streams of the address: a new address replaces the parser, a background task asks it for
 * streams, and the answer counts only while that parser is still the current one. The parseOptions
 * methods gather the state at the time of the call into an options struct, which builds the list.
 */
#include "app/components/config_card.h"

#include "app/common/concurrent/task_manager.h"
#include "app/common/config.h"
#include "app/common/icon.h"
#include "app/common/stream/media_parser.h"
#include "app/common/utils.h"
#include "app/service/batch_m3u8_file_parser.h"
#include "app/service/download_options.h"
#include "app/service/z3i8ze_service.h"
#include "toolkit/common/icon.h"
#include "toolkit/components/dialog_box/folder_list_dialog.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/combo_box.h"
#include "toolkit/components/widgets/icon_widget.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/spin_box.h"
#include "toolkit/components/widgets/switch_button.h"
#include "toolkit/components/widgets/tool_tip.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace cadmora {

namespace {

constexpr int kCardBorderRadius = 8;
constexpr int kWideFieldWidth = 300;
constexpr int kNarrowFieldWidth = 120;
constexpr QSize kTextBoxSize{300, 56};
constexpr int kUrlToolTipDuration = 3000;
// A longer reason wraps rather than pushing the stream choice out of the row.
constexpr int kStreamNoticeMaxWidth = 220;
// At its widest the notice takes 16 + 6 + 220 = 242 pixels: icon, gap and label.
constexpr int kStreamNoticeIconSize = 16;
constexpr int kStreamNoticeSpacing = 6;
// The room of the stream choice and its notice: the notice at its widest
// beside a narrow choice, and at least a wide field's.
constexpr int kStreamChoiceWidth = std::max(kWideFieldWidth, kStreamNoticeIconSize + kStreamNoticeSpacing
                                                                 + kStreamNoticeMaxWidth + lumetta::kCardGroupSpacing
                                                                 + kNarrowFieldWidth);

// The dynamic property that tags a switch with its option text.
const char *const kCommandProperty = "command";
// Tags a switch with a pointer to its configuration item, not with the item's value.
const char *const kConfigProperty = "config";

QString streamInfoText(const StreamInfo &info)
{
    QStringList parts;
    if (info.resolution) {
        QString text
            = QCoreApplication::translate("BasicConfigCard", "Resolution: ") + QString::number(info.resolution->width);
        // The height is optional on its own, so a width alone reads "Resolution: 1280".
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
    // The tail may not reach into the head, or a character would count twice. From "aa" to "aaa"
    // the head takes both old characters, the tail stays 0 and 1 character is left as new.
    qsizetype tail = 0;
    while (tail < shorter - head && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    // Typing one character over a selection leaves 1 as well, and a pure removal leaves 0, so both
    // count as a key's edit.
    return after.size() - head - tail <= 1;
}

// Takes the limits from the configuration item, so the spin box and the stored setting share one
// range. Call it before setValue.
void setSpinRange(CompactSpinBox *spinBox, const lumetta::RangeConfigItem &item)
{
    const auto range = item.range();
    spinBox->setRange(range.first.toInt(), range.second.toInt());
}

// The texts double as stored values: a combo box lists them, and the slot connected to it writes
// the selected text back to the item. They are therefore neither translated nor decorated.
QStringList optionTexts(const lumetta::OptionsConfigItem &item)
{
    QStringList texts;
    for (const QVariant &option : item.options())
        texts.append(option.toString());
    return texts;
}

} // namespace

PathChooser platformFolderChooser()
{
    return lumetta::systemFolderChooser();
}

// The lambda gives the file dialog the signature of a PathChooser. The cards take empty text from
// a chooser to mean that nothing was chosen.
PathChooser platformFileChooser()
{
    return [](QWidget *parent, const QString &caption, const QString &dir) {
        return lumetta::chooseFile(parent, caption, dir);
    };
}

// ---------------------------------------------------------------- M3U8GroupHeaderCardWidget

M3U8GroupHeaderCardWidget::M3U8GroupHeaderCardWidget(QWidget *parent)
    : GroupHeaderCardWidget(parent)
{}

// Adds a row with a switch that shows the setting and saves it on each change. The item is kept by
// address, so it must outlive the switch; the cards here pass items of cfg(). With a command the
// switch is also answered by _switchOptions, while without one it does no more than save its
// setting.
SwitchButton *M3U8GroupHeaderCardWidget::addSwitchOption(const lumetta::IconValue &icon, const QString &title,
                                                         const QString &content,
                                                         const std::optional<Z3I8ZECommand> &command,
                                                         lumetta::ConfigItem &configItem)
{
    // Translated here, under this class, whatever card asks.
    const QString offText = QCoreApplication::translate("M3U8GroupHeaderCardWidget", "Off");
    auto *button = new SwitchButton(offText, this, lumetta::IndicatorPosition::RIGHT);
    button->setOnText(QCoreApplication::translate("M3U8GroupHeaderCardWidget", "On"));
    button->setOffText(offText);
    // Without a command the property is set to an invalid QVariant.
    button->setProperty(kCommandProperty, command ? QVariant(command->value()) : QVariant());
    button->setProperty(kConfigProperty, QVariant::fromValue(&configItem));
    button->setChecked(cfg().get(configItem).toBool());

    // Connected after the initial state, so building a card saves nothing.
    lumetta::ConfigItem *item = &configItem;
    // With the card as context, the connection ends when the card is destroyed.
    connect(button, &SwitchButton::checkedChanged, this, [item](bool isChecked) { cfg().set(*item, isChecked); });

    addGroup(icon, title, content, button);
    // Appended in the order of the calls, which is the order in which _switchOptions answers them.
    if (command)
        _switches.append({button, *command});
    return button;
}

// Reads the buttons themselves rather than the stored settings. A switch that is off is answered
// too, with false, so the receiver has to look at the state and not merely at the presence of a
// command.
QList<SwitchOption> M3U8GroupHeaderCardWidget::_switchOptions() const
{
    QList<SwitchOption> options;
    for (const auto &[button, command] : _switches)
        options.append({command, button->isChecked()});
    return options;
}

// ---------------------------------------------------------------- StreamListNotice

StreamListNotice::StreamListNotice(QWidget *parent)
    : QWidget(parent)
{
    // Shows why a stream list could not be had, as a warning icon beside a short wrapping text.
    // Its owner calls setFailure with a failure to show it and with nothing to hide it.
    iconWidget = new IconWidget(lumetta::InfoBarIcon::WARNING, this);
    label = new CaptionLabel(this);
    iconWidget->setFixedSize(kStreamNoticeIconSize, kStreamNoticeIconSize);
    label->setWordWrap(true);
    label->setMaximumWidth(kStreamNoticeMaxWidth);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kStreamNoticeSpacing);
    layout->addWidget(iconWidget, 0, Qt::AlignVCenter);
    layout->addWidget(label, 0, Qt::AlignVCenter);
    // Hidden until there is a failure to tell, so that the layout around it gives the room to the
    // stream choice.
    hide();
}

void StreamListNotice::setFailure(const std::optional<LoadFailure> &failure)
{
    // The text is set before _fitLabel, which measures it. Without a failure the text is cleared
    // as well as hidden, so text() does not answer an outdated reason.
    label->setText(failure ? failure->text() : QString());
    _fitLabel();
    setVisible(failure.has_value());
}

void StreamListNotice::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The minimum width was measured in the former font, so a new font or style needs a new
    // measure.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        _fitLabel();
}

void StreamListNotice::_fitLabel()
{
    // A wrapping label asks for about half its line, so a short reason would
    // break in two: it gets its whole line, and wraps only past the bound.
    const int line = label->fontMetrics().horizontalAdvance(label->text()) + 1;
    // A text 150 pixels wide gives a minimum of 151 and stays on one line. At 400 pixels the
    // minimum stops at 220, which is also the label's maximum, and the text wraps.
    label->setMinimumWidth(std::min(line, kStreamNoticeMaxWidth));
}

// Empty while no failure is set.
QString StreamListNotice::text() const
{
    return label->text();
}

// ---------------------------------------------------------------- BasicConfigCard

BasicConfigCard::BasicConfigCard(QWidget *parent)
    : GroupHeaderCardWidget(parent)
    , _folderChooser(platformFolderChooser())
{
    setTitle(QCoreApplication::translate("BasicConfigCard", "Basic Settings"));
    mediaParser = nullptr;

    urlLineEdit = new LineEdit(this);
    fileNameLineEdit = new LineEdit(this);
    saveFolderButton = new PushButton(QCoreApplication::translate("BasicConfigCard", "Choose"), this);
    threadCountSpinBox = new CompactSpinBox(this);
    streamInfoComboBox = new ComboBox(this);
    streamInfoNotice = new StreamListNotice(this);
    hintIcon = new IconWidget(lumetta::InfoBarIcon::INFORMATION, this);
    hintLabel = new BodyLabel(this);
    downloadButton = new PrimaryPushButton(QCoreApplication::translate("BasicConfigCard", "Download"), this,
                                           lumetta::SorvelIcon::PLAY_SOLID);
    // Created without a parent; _initLayout adds it to vBoxLayout, which then owns it.
    toolBarLayout = new QHBoxLayout;
    streamListTimer = new QTimer(this);

    // Comes last because it ends in _onTextChanged, which reads the fields and writes to the hint
    // and the button created above.
    _initWidgets();
}

BasicConfigCard::~BasicConfigCard() = default;

// An empty chooser brings back the platform's dialog, so _folderChooser can be called without a
// check.
void BasicConfigCard::setFolderChooser(PathChooser chooser)
{
    _folderChooser = chooser ? std::move(chooser) : platformFolderChooser();
}

// Stored values go in first, the layout follows and the connections come last. In this order,
// showing the stored thread count does not save it again, and the slots find the groups that
// _initLayout creates.
void BasicConfigCard::_initWidgets()
{
    setBorderRadius(kCardBorderRadius);

    // Each start() begins the pause anew, so a typed address is fetched once after the last key
    // and not once per key.
    streamListTimer->setSingleShot(true);
    streamListTimer->setInterval(kStreamListTypingPause);

    streamInfoComboBox->setMinimumWidth(kNarrowFieldWidth);
    // It takes the room its notice leaves, its long streams shown by their start.
    streamInfoComboBox->setSizePolicy(QSizePolicy::Expanding, streamInfoComboBox->sizePolicy().verticalPolicy());
    streamInfoComboBox->addItem(QCoreApplication::translate("BasicConfigCard", "Default"));

    // Stays off until _onTextChanged finds something that can be downloaded.
    downloadButton->setDisabled(true);
    hintIcon->setFixedSize(16, 16);
    // A reason longer than the room beside Download takes a second line
    // rather than widening the card.
    hintLabel->setWordWrap(true);
    // Lets eventFilter fit the height again when the label's size or font changes.
    hintLabel->installEventFilter(this);

    urlLineEdit->setFixedWidth(kWideFieldWidth);
    fileNameLineEdit->setFixedWidth(kWideFieldWidth);
    saveFolderButton->setFixedWidth(kNarrowFieldWidth);
    threadCountSpinBox->setFixedWidth(kNarrowFieldWidth);

    urlLineEdit->setClearButtonEnabled(true);
    fileNameLineEdit->setClearButtonEnabled(true);

    fileNameLineEdit->setPlaceholderText(
        QCoreApplication::translate("BasicConfigCard", "Please enter the name of downloaded file"));
    urlLineEdit->setPlaceholderText(
        QCoreApplication::translate("BasicConfigCard", "Please enter the path of m3u8, mpd or txt"));

    urlLineEdit->setToolTip(
        QCoreApplication::translate("BasicConfigCard", "The format of each line in the txt file is FileName,URL"));
    urlLineEdit->setToolTipDuration(kUrlToolTipDuration);
    urlLineEdit->installEventFilter(new lumetta::ToolTipFilter(urlLineEdit));

    // Range before value: Qt clamps a value into the range it has at the time.
    setSpinRange(threadCountSpinBox, cfg().threadCount);
    threadCountSpinBox->setValue(cfg().get(cfg().threadCount).toInt());

    _initLayout();
    _connectSignalToSlot();
}

// Has to run before _connectSignalToSlot: the first _onTextChanged asks saveFolderGroup for the
// folder, and that group is created here.
void BasicConfigCard::_initLayout()
{
    addGroup(Logo::GLOBE.icon(), QCoreApplication::translate("BasicConfigCard", "Download URL"),
             QCoreApplication::translate("BasicConfigCard",
                                         "The path of m3u8, mpd or txt file, support drag and drop txt file"),
             urlLineEdit);
    addGroup(Logo::FILM.icon(), QCoreApplication::translate("BasicConfigCard", "File Name"),
             QCoreApplication::translate("BasicConfigCard", "The name of downloaded file"), fileNameLineEdit);
    // The stream choice and its notice in one room of a fixed size: what
    // the notice tells, or a stream's long description, never resizes the
    // row, nor moves Download below it.
    auto *streamChoice = new QWidget(this);
    streamChoice->setFixedWidth(kStreamChoiceWidth);
    auto *streamChoiceLayout = new QHBoxLayout(streamChoice);
    streamChoiceLayout->setContentsMargins(0, 0, 0, 0);
    streamChoiceLayout->setSpacing(lumetta::kCardGroupSpacing);
    streamChoiceLayout->addWidget(streamInfoNotice);
    // The stretch lets the choice fill the room while the notice is hidden and makes it give way
    // when the notice appears.
    streamChoiceLayout->addWidget(streamInfoComboBox, 1);
    addGroup(Logo::PROJECTOR.icon(), QCoreApplication::translate("BasicConfigCard", "Stream Info"),
             QCoreApplication::translate("BasicConfigCard", "Select the stream to be downloaded"), streamChoice);
    // The group's content line is more than display. _options, saveNameLimit and _chooseSaveFolder
    // read the folder from it, so a change of folder has to be written there as well as to the
    // configuration.
    saveFolderGroup = addGroup(Logo::FOLDER.icon(), QCoreApplication::translate("BasicConfigCard", "Save Folder"),
                               cfg().get(cfg().saveFolder).toString(), saveFolderButton);
    CardGroupWidget *threadGroup
        = addGroup(Logo::KNOT.icon(), QCoreApplication::translate("BasicConfigCard", "Download Threads"),
                   QCoreApplication::translate("BasicConfigCard", "Set the number of concurrent download threads"),
                   threadCountSpinBox);
    // This is the last group, but the tool bar row still follows below it.
    threadGroup->setSeparatorVisible(true);

    toolBarLayout->setContentsMargins(24, 15, 24, 20);
    toolBarLayout->setSpacing(10);
    toolBarLayout->addWidget(hintIcon, 0, Qt::AlignLeft);
    // Not aligned: an aligned item keeps its size hint, so a long reason
    // would wrap early instead of taking the free room.
    toolBarLayout->addWidget(hintLabel, 1);
    // At the row's top: a hint that takes more lines or fewer moves it not.
    toolBarLayout->addWidget(downloadButton, 0, Qt::AlignRight | Qt::AlignTop);
    toolBarLayout->setAlignment(Qt::AlignVCenter);
    vBoxLayout->addLayout(toolBarLayout);
}

void BasicConfigCard::_connectSignalToSlot()
{
    // The edit is told before the change it makes.
    connect(urlLineEdit, &QLineEdit::textEdited, this, &BasicConfigCard::_onUrlEdited);
    // Connected before _onTextChanged on purpose: slots run in the order of their connection. The
    // streams of a former address are thus gone from the combo box before _onTextChanged collects
    // the options.
    connect(urlLineEdit, &QLineEdit::textChanged, this, &BasicConfigCard::_onUrlChanged);
    connect(streamListTimer, &QTimer::timeout, this, &BasicConfigCard::_fetchStreamList);
    // Enter: the address is complete.
    connect(urlLineEdit, &QLineEdit::returnPressed, this, [this] {
        // An idle timer means that the list was asked for already or that the address has no
        // parser, so Enter does not start a second fetch.
        if (streamListTimer->isActive())
            _fetchStreamList();
    });
    connect(urlLineEdit, &QLineEdit::textChanged, this, &BasicConfigCard::_onTextChanged);
    // The file name and the address share this slot because the button depends on both together.
    connect(fileNameLineEdit, &QLineEdit::textChanged, this, &BasicConfigCard::_onTextChanged);
    connect(saveFolderButton, &QPushButton::clicked, this, &BasicConfigCard::_chooseSaveFolder);
    connect(threadCountSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            [](int value) { cfg().set(cfg().threadCount, value); });
    // No signal has come from the fresh fields yet, so the first hint and the state of the button
    // are set by this call.
    _onTextChanged();
}

// Judges the fields as they are now, sets the Download button and tells the user the next step.
// The first hint that applies wins, in the order no address, unsupported address, no name,
// unusable name, name too long, ready. A batch file passes over the name checks, because its lines
// bring their own names.
void BasicConfigCard::_onTextChanged()
{
    const BasicOptions options = _options();
    const QString url = options.address();
    // The page's drop takes "LIST.TXT" too, as Windows programs name files.
    const bool isBatch = url.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
    const bool isStream = options.isStream();
    const QString typedName = options.fileName;
    const QString saveName = options.saveName();
    // Called on each keystroke; saveNameLimit remembers its answer per folder to keep this cheap.
    const SaveNameLimit limit = saveNameLimit();
    const bool isSingleTask = options.isSingleTask(limit);
    // A batch file is judged here by its ending alone; its content is not read for this.
    downloadButton->setEnabled(isSingleTask || isBatch);

    // Taken from the parsers, so the hints name the same formats that the parsers report.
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

// The warning icon goes with input that is refused, the information icon with a step that is still
// to be done or with readiness.
void BasicConfigCard::_showHint(const QString &text, bool refused)
{
    hintLabel->setText(text);
    hintIcon->setIcon(refused ? lumetta::InfoBarIcon::WARNING : lumetta::InfoBarIcon::INFORMATION);
    // Comes after setText, since the height depends on the text.
    _fitHint();
}

// Gives the label the height that its wrapped text needs at its present width. It runs after a new
// text, a resize and a change of font, because each of these can move the line breaks.
void BasicConfigCard::_fitHint()
{
    // Measured as the label measures itself, but in its own font alone: the
    // pointing hand's fallback font would count as tall as its glyphs are
    // before they are scaled to the line.
    QFont font = hintLabel->font();
    font.setStyleStrategy(QFont::NoFontMerging);
    const QRect room = hintLabel->contentsRect();
    const QMargins margins = hintLabel->contentsMargins();
    // The rectangle has the label's width and practically no limit in height, so that the width
    // alone decides the line breaks. Three lines of 17 pixels with no margins give a height of 51.
    const int height = QFontMetrics(font)
                           .boundingRect(QRect(0, 0, room.width(), std::numeric_limits<int>::max() / 2),
                                         Qt::TextWordWrap, hintLabel->text())
                           .height()
        + margins.top() + margins.bottom();
    // A new minimum height can resize the label, which leads back here through eventFilter.
    // Setting it only when it differs brings that round to an end.
    if (height != hintLabel->minimumHeight())
        hintLabel->setMinimumHeight(height);
}

bool BasicConfigCard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == hintLabel && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        _fitHint();
    // The event is passed on whether or not it was used above, so the label still handles its own
    // resize.
    return GroupHeaderCardWidget::eventFilter(watched, event);
}

// Notes whether a key made the edit, for the _onUrlChanged that follows it. At this point _urlText
// still holds the text from before the edit, because _onUrlChanged is what updates it.
void BasicConfigCard::_onUrlEdited(const QString &url)
{
    _urlTyped = isKeyEdit(_urlText, url);
}

// Moves the card to a new address: the notice, the pending pause, the parser and the listed
// streams of the former one go, and a new parser is made if the service supports the address. Text
// set by the program sends no textEdited, so it counts as whole and its streams are fetched at
// once.
void BasicConfigCard::_onUrlChanged(const QString &text)
{
    // Stored ahead of the early return below, or the next edit would be compared with an outdated
    // text.
    _urlText = text;
    // Read and cleared in one step. If the mark stayed, an address set by the program after a
    // typed one would wait for the pause too.
    const bool typed = std::exchange(_urlTyped, false);
    const QString url = text.trimmed();
    // Blanks around it: the same address, its list and what was said of it.
    if (mediaParser && mediaParser->url() == url)
        return;
    // What was said of the address before is no longer true of this one.
    streamInfoNotice->setFailure(std::nullopt);
    // A pause that is still running belongs to the former address. Typed text starts a new one
    // below, while an emptied field needs none.
    streamListTimer->stop();
    // A running task may still hold the former parser, so it is told that its answer is no longer
    // wanted before the card lets go of it.
    if (mediaParser)
        mediaParser->markReplaced();
    // For an unsupported address the pointer becomes null. _fetchStreamList then returns early,
    // and a late answer of the former parser no longer matches.
    mediaParser = z3i8zeService()->isSupport(url) ? MediaParser::parse(url) : nullptr;
    // Nor are the streams listed: Download would select by them.
    _resetStreamInfo();
    if (!mediaParser)
        return;
    // An address typed key by key is fetched once the typing rests; one
    // pasted, dropped or opened is whole at once.
    if (typed)
        streamListTimer->start();
    else
        _fetchStreamList();
}

// Asks the current parser for its streams in a task and shows the answer on the card. The task's
// own lambda uses nothing but its parser reference; the widgets are touched in the follow-up,
// which has the card as its receiver.
void BasicConfigCard::_fetchStreamList()
{
    // Enter can lead here while the pause is still running; without this stop the timer would
    // fetch the same list again.
    streamListTimer->stop();
    // A copy of the pointer, because mediaParser can change while the task runs. The follow-up
    // needs the one it started with for its comparison.
    const std::shared_ptr<MediaParser> parser = mediaParser;
    if (!parser)
        return;
    // The task holds its own reference; an answer for a parser the card has
    // since replaced (a newer address, an emptied field) is dropped.
    TaskExecutor::runTask([parser] {
        return parser->streamList();
    })->then(this, [this, parser](const QVariant &result) {
        // Compares the parser objects, not their addresses. If the user goes to another address
        // and back to the first, a new parser exists, and the late answer of the old one is
        // dropped although the text is the same again.
        if (parser != mediaParser)
            return;
        const StreamList list = result.value<StreamList>();
        // Both steps run for each accepted answer: an empty list puts "Default" back, and an
        // absent failure hides the notice.
        _onStreamInfosFetched(list.streams);
        // The download may still work: the downloader reads more than the
        // parser does. The user learns why no stream can be chosen.
        streamInfoNotice->setFailure(list.failure);
    });
}

// The streams replace the "Default" entry instead of joining it. An entry carries its StreamInfo
// as data, and _options takes the selection from there; the text is for the user alone.
void BasicConfigCard::_onStreamInfosFetched(const QList<StreamInfo> &streamInfos)
{
    // Clearing without this case would leave the combo box with no entry at all.
    if (streamInfos.isEmpty()) {
        _resetStreamInfo();
        return;
    }
    streamInfoComboBox->clear();
    for (const StreamInfo &info : streamInfos)
        streamInfoComboBox->addItem(streamInfoText(info), lumetta::IconValue(), QVariant::fromValue(info));
}

// Opens the dialog at the present folder. An empty answer changes neither the setting nor the
// display.
void BasicConfigCard::_chooseSaveFolder()
{
    const QString answer = _folderChooser(this, QCoreApplication::translate("BasicConfigCard", "Choose folder"),
                                          saveFolderGroup->content());
    if (answer.isEmpty())
        return;
    // Only the platform's own separator: a backslash is a legal name character here.
    const QString folder = QDir::fromNativeSeparators(answer);
    cfg().set(cfg().saveFolder, folder);
    // Has to come before _onTextChanged, which reads the folder from this content line to find the
    // limit that applies.
    saveFolderGroup->setContent(folder);
    // A name the old folder took may be too long for this one.
    _onTextChanged();
}

// Remembers the limit of the folder it was last asked about and works it out again when the folder
// text differs. The method is const and still updates _limitFolder and _limit, which serve as a
// cache; the two must change together.
SaveNameLimit BasicConfigCard::saveNameLimit() const
{
    const QString folder = saveFolderGroup->content();
    if (_limitFolder != folder) {
        _limitFolder = folder;
        _limit = SaveNameLimit::of(folder);
    }
    return _limit;
}

// The single entry carries no stream data, so Download does not select by a stream of an earlier
// address.
void BasicConfigCard::_resetStreamInfo()
{
    streamInfoComboBox->clear();
    streamInfoComboBox->addItem(QCoreApplication::translate("BasicConfigCard", "Default"));
}

// Takes a snapshot of the fields with the text exactly as typed; trimming and the making of a
// usable name are left to BasicOptions. The hints, the button and the final tasks are all based on
// this one method, so they judge the same input.
BasicOptions BasicConfigCard::_options() const
{
    BasicOptions options;
    options.url = urlLineEdit->text();
    options.fileName = fileNameLineEdit->text();
    options.saveFolder = saveFolderGroup->content();
    options.threadCount = threadCountSpinBox->value();
    // The one item of an address without a list is "Default", no stream.
    if (streamInfoComboBox->count() > 1) {
        const QVariant data = streamInfoComboBox->currentData();
        // An entry without data fails this test, and options.stream keeps its initial state.
        if (data.canConvert<StreamInfo>())
            options.stream = data.value<StreamInfo>();
    }
    return options;
}

QString BasicConfigCard::changedSaveName() const
{
    return _options().changedSaveName();
}

// Answers one inner list per task, since a batch file can hold several downloads. The limit passed
// on comes from the same method as the one the Download button was judged by.
QList<QStringList> BasicConfigCard::parseOptions(BatchSkips *skips) const
{
    return _options().tasks(saveNameLimit(), skips);
}

// ---------------------------------------------------------------- AdvanceConfigCard

AdvanceConfigCard::AdvanceConfigCard(QWidget *parent)
    : M3U8GroupHeaderCardWidget(parent)
{
    setTitle(QCoreApplication::translate("AdvanceConfigCard", "Advance Settings"));
    httpTimeoutSpinBox = new CompactSpinBox(this);
    httpHeaderEdit = new PlainTextEdit(this);
    adLineEdit = new LineEdit(this);
    speedSpinBox = new CompactSpinBox(this);
    speedComboBox = new ComboBox(this);
    retryCountSpinBox = new CompactSpinBox(this);
    subtitleComboBox = new ComboBox(this);
    _initWidgets();
}

// The stored values are set before the connections are made, so showing them does not write them
// back. The ad filter is not loaded from the configuration and starts empty.
void AdvanceConfigCard::_initWidgets()
{
    Config &config = cfg();
    setBorderRadius(kCardBorderRadius);

    retryCountSpinBox->setFixedWidth(kNarrowFieldWidth);
    // The range has to precede the value, or a stored value could be clamped to the default range
    // of the spin box.
    setSpinRange(retryCountSpinBox, config.retryCount);
    retryCountSpinBox->setValue(config.get(config.retryCount).toInt());

    setSpinRange(httpTimeoutSpinBox, config.httpRequestTimeout);
    httpTimeoutSpinBox->setValue(config.get(config.httpRequestTimeout).toInt());
    httpTimeoutSpinBox->setFixedWidth(kNarrowFieldWidth);

    httpHeaderEdit->setFixedSize(kTextBoxSize);
    httpHeaderEdit->setPlainText(config.get(config.httpHeader).toString());
    httpHeaderEdit->setPlaceholderText(QStringLiteral("User-Agent: iOS\nCookie: mycookie"));
    // The slot that keeps the mark up to date is connected later, so stored headers are checked
    // here once.
    _updateHeaderError();

    adLineEdit->setFixedWidth(kWideFieldWidth);
    adLineEdit->setPlaceholderText(
        QCoreApplication::translate("AdvanceConfigCard", "Please enter a regular expression"));

    setSpinRange(speedSpinBox, config.maxSpeed);
    speedSpinBox->setValue(config.get(config.maxSpeed).toInt());

    speedComboBox->addItems(optionTexts(config.speedUnit));
    // Selected by text, which works because the entries are the same strings that the setting
    // stores.
    speedComboBox->setCurrentText(config.get(config.speedUnit).toString());

    subtitleComboBox->setFixedWidth(kNarrowFieldWidth);
    subtitleComboBox->addItems(optionTexts(config.subtitleFormat));
    subtitleComboBox->setCurrentText(config.get(config.subtitleFormat).toString());

    _initLayout();
    _connectSignalToSlot();
}

// Creates the switches as well as the rows. addSwitchOption connects a switch by itself, so none
// of them appears in _connectSignalToSlot. The order of the calls sets the order of the rows and
// that of the switches with a command in the options.
void AdvanceConfigCard::_initLayout()
{
    Config &config = cfg();

    addGroup(Logo::COOKIE.icon(), QCoreApplication::translate("AdvanceConfigCard", "Header"),
             QCoreApplication::translate("AdvanceConfigCard", "Set custom headers for HTTP requests"), httpHeaderEdit);
    addGroup(Logo::SHIELD.icon(), QCoreApplication::translate("AdvanceConfigCard", "Ad filtering"),
             QCoreApplication::translate("AdvanceConfigCard", "Set URL keywords for advertising shards"), adLineEdit);
    CardGroupWidget *speedGroup = addGroup(
        Logo::ROCKET.icon(), QCoreApplication::translate("AdvanceConfigCard", "Max Speed"),
        QCoreApplication::translate("AdvanceConfigCard", "Set maximum download speed, -1 indicates no speed limit"),
        speedSpinBox);
    // Placed in the same row because the number means nothing without its unit; the two are still
    // saved as separate settings.
    speedGroup->addWidget(speedComboBox);
    addGroup(Logo::HOURGLASS.icon(), QCoreApplication::translate("AdvanceConfigCard", "Request Timeout"),
             QCoreApplication::translate("AdvanceConfigCard", "Set timeout for HTTP requests (in seconds)"),
             httpTimeoutSpinBox);
    addGroup(Logo::JOYSTICK.icon(), QCoreApplication::translate("AdvanceConfigCard", "Retry Count"),
             QCoreApplication::translate("AdvanceConfigCard", "Set the retry count for each shard download exception"),
             retryCountSpinBox);
    addGroup(Logo::SCROLL.icon(), QCoreApplication::translate("AdvanceConfigCard", "Subtitle Format"),
             QCoreApplication::translate("AdvanceConfigCard", "Set the output type of subtitle"), subtitleComboBox);

    // Read by the download service as an environment variable, not an option.
    addSwitchOption(Logo::PIZZA.icon(), QCoreApplication::translate("AdvanceConfigCard", "Image Segments"),
                    QCoreApplication::translate("AdvanceConfigCard",
                                                "Preserve the original files after converting subtitles to images"),
                    std::nullopt, config.keepImageSegments);
    // From here on the switches have a command, so they are saved and also handed to the
    // downloader's options.
    addSwitchOption(
        Logo::ALEMBIC.icon(), QCoreApplication::translate("AdvanceConfigCard", "Auto Select"),
        QCoreApplication::translate("AdvanceConfigCard", "Automatically select the best track of all types"),
        Z3I8ZECommand::AUTO_SELECT, config.autoSelect);
    addSwitchOption(
        Logo::CARD_FILE_BOX.icon(), QCoreApplication::translate("AdvanceConfigCard", "Binary Merge"),
        QCoreApplication::translate("AdvanceConfigCard", "Merge ts files directly through binary copy connections"),
        Z3I8ZECommand::BINARY_MERGE, config.binaryMerge);
    addSwitchOption(
        Logo::WASTEBASKET.icon(), QCoreApplication::translate("AdvanceConfigCard", "Delete After Done"),
        QCoreApplication::translate("AdvanceConfigCard", "Delete temporary files after downloading is complete"),
        Z3I8ZECommand::DEL_AFTER_DONE, config.delAfterDone);
    addSwitchOption(
        Logo::CONTROL.icon(), QCoreApplication::translate("AdvanceConfigCard", "Check Segments Count"),
        QCoreApplication::translate("AdvanceConfigCard", "Check if downloaded shards matches the expected number"),
        Z3I8ZECommand::CHECK_SEGMENTS_COUNT, config.checkSegmentsCount);
    addSwitchOption(Logo::LINK.icon(), QCoreApplication::translate("AdvanceConfigCard", "Append URL Params"),
                    QCoreApplication::translate("AdvanceConfigCard", "Adding the Params of the input URL to the shard"),
                    Z3I8ZECommand::APPEND_URL_PARAMS, config.appendURLParams);
    // Works in the negative: switching it on means that the date is left out.
    addSwitchOption(Logo::CALENDAR.icon(), QCoreApplication::translate("AdvanceConfigCard", "Date Info"),
                    QCoreApplication::translate("AdvanceConfigCard", "Do not write date information when mixing"),
                    Z3I8ZECommand::NO_DATE_INFO, config.noDateInfo);
    addSwitchOption(
        Logo::INBOX.icon(), QCoreApplication::translate("AdvanceConfigCard", "Concurrent"),
        QCoreApplication::translate("AdvanceConfigCard", "Concurrent download of selected audio, video, and subtitles"),
        Z3I8ZECommand::CONCURRENT_DOWNLOAD, config.concurrentDownload);
}

void AdvanceConfigCard::_connectSignalToSlot()
{
    // A pointer, so that the lambdas can copy it. They run long after this method has returned and
    // its local variables are gone.
    Config *config = &cfg();
    const auto valueChanged = qOverload<int>(&QSpinBox::valueChanged);
    connect(speedSpinBox, valueChanged, this, [config](int value) { config->set(config->maxSpeed, value); });
    connect(httpTimeoutSpinBox, valueChanged, this,
            [config](int value) { config->set(config->httpRequestTimeout, value); });
    connect(retryCountSpinBox, valueChanged, this, [config](int value) { config->set(config->retryCount, value); });
    connect(speedComboBox, &ComboBox::currentTextChanged, this,
            [config](const QString &text) { config->set(config->speedUnit, text); });
    connect(subtitleComboBox, &ComboBox::currentTextChanged, this,
            [config](const QString &text) { config->set(config->subtitleFormat, text); });
    connect(httpHeaderEdit, &QPlainTextEdit::textChanged, this, [this, config] {
        // Saved at each change, even with a line that will be refused; the error mark informs the
        // user but holds nothing back.
        config->set(config->httpHeader, httpHeaderEdit->toPlainText());
        _updateHeaderError();
    });
}

void AdvanceConfigCard::_updateHeaderError()
{
    // A line without ":" is passed on as typed; the mark tells the user why
    // the downloader refuses it.
    httpHeaderEdit->setError(AdvanceOptions::hasRefusedHeader(httpHeaderEdit->toPlainText()));
}

// Reads the widgets and not cfg(), since the ad keyword is kept nowhere else. The switch for image
// segments is missing from options.switches because it was added without a command.
QStringList AdvanceConfigCard::parseOptions() const
{
    AdvanceOptions options;
    // The value is in seconds, as the row's description tells the user.
    options.requestTimeout = httpTimeoutSpinBox->value();
    options.retryCount = retryCountSpinBox->value();
    options.subtitleFormat = subtitleComboBox->currentText();
    options.headers = httpHeaderEdit->toPlainText();
    options.maxSpeed = speedSpinBox->value();
    options.speedUnit = speedComboBox->currentText();
    options.adKeyword = adLineEdit->text();
    options.switches = _switchOptions();
    return options.optionList();
}

// ---------------------------------------------------------------- ProxyConfigCard

ProxyConfigCard::ProxyConfigCard(QWidget *parent)
    : M3U8GroupHeaderCardWidget(parent)
{
    setTitle(QCoreApplication::translate("ProxyConfigCard", "Proxy Settings"));
    proxyLineEdit = new LineEdit(this);
    _initWidgets();
}

void ProxyConfigCard::_initWidgets()
{
    setBorderRadius(kCardBorderRadius);
    proxyLineEdit->setFixedWidth(kWideFieldWidth);
    proxyLineEdit->setPlaceholderText(QStringLiteral("http://127.0.0.1:8080"));
    // Set directly, because the connection made later reacts to changes of the switch and not to
    // its initial state.
    proxyLineEdit->setDisabled(cfg().get(cfg().useSystemProxy).toBool());
    // Filled even while the field is disabled, so the address is there once the system proxy is
    // switched off.
    proxyLineEdit->setText(cfg().get(cfg().customProxy).toString());
    // The textChanged connection does not exist yet, so the stored address is checked by hand.
    _updateProxyError();

    _initLayout();
    _connectSignalToSlot();
}

// Creates systemProxyButton, so it has to run before _connectSignalToSlot, which connects to that
// button.
void ProxyConfigCard::_initLayout()
{
    systemProxyButton
        = addSwitchOption(Logo::PLANET.icon(), QCoreApplication::translate("ProxyConfigCard", "System Proxy"),
                          QCoreApplication::translate("ProxyConfigCard", "Use system default proxy"),
                          Z3I8ZECommand::USE_SYSTEM_PROXY, cfg().useSystemProxy);
    addGroup(Logo::AIRPLANE.icon(), QCoreApplication::translate("ProxyConfigCard", "Custom Proxy"),
             QCoreApplication::translate("ProxyConfigCard", "Set the http request proxy to be used"), proxyLineEdit);
}

void ProxyConfigCard::_connectSignalToSlot()
{
    // The signal's bool goes straight into setDisabled: system proxy on means custom field off.
    // The typed text stays in the field.
    connect(systemProxyButton, &SwitchButton::checkedChanged, proxyLineEdit, &QWidget::setDisabled);
    // Typing updates the mark but saves nothing; the address is stored by parseOptions.
    connect(proxyLineEdit, &QLineEdit::textChanged, this, &ProxyConfigCard::_updateProxyError);
}

void ProxyConfigCard::_updateProxyError()
{
    // Passed on as typed all the same; the mark tells the user why the downloader refuses it.
    proxyLineEdit->setError(ProxyOptions::isRefusedProxy(proxyLineEdit->text()));
}

// Not const, because asking for the options also saves the custom proxy. A proxy that is merely
// typed and never used for a download is therefore not remembered.
QStringList ProxyConfigCard::parseOptions()
{
    ProxyOptions options;
    options.useSystemProxy = systemProxyButton->isChecked();
    options.customProxy = proxyLineEdit->text();
    const QString proxy = options.proxyInUse();
    // With no custom proxy in use there is nothing to save, and the address stored earlier is
    // kept.
    if (!proxy.isEmpty())
        cfg().set(cfg().customProxy, proxy);
    return options.optionList();
}

// ---------------------------------------------------------------- TimeSpinBox

TimeSpinBox::TimeSpinBox(QWidget *parent)
    : QWidget(parent)
{
    // Three spin boxes with colons between them let the user enter a length of time; limit()
    // answers it as numbers and time() as text.
    hBoxLayout = new QHBoxLayout(this);
    hourSpinBox = new CompactSpinBox(this);
    minuteSpinBox = new CompactSpinBox(this);
    secondsSpinBox = new CompactSpinBox(this);
    _initWidgets();
}

void TimeSpinBox::_initWidgets()
{
    // The hours go far beyond 23 because this is a duration and not a time of day. Minutes and
    // seconds stop at 59, so 90 minutes are entered as 1, 30 and 0.
    hourSpinBox->setRange(0, 100000);
    minuteSpinBox->setRange(0, 59);
    secondsSpinBox->setRange(0, 59);
    _initLayout();
}

void TimeSpinBox::_initLayout()
{
    hBoxLayout->addWidget(hourSpinBox);
    // Created without a parent: the layout is installed on this widget, so addWidget makes the
    // widget its parent and owner.
    hBoxLayout->addWidget(new BodyLabel(QStringLiteral(":")));
    hBoxLayout->addWidget(minuteSpinBox);
    hBoxLayout->addWidget(new BodyLabel(QStringLiteral(":")));
    hBoxLayout->addWidget(secondsSpinBox);
    hBoxLayout->setContentsMargins(0, 0, 0, 0);
    hBoxLayout->setSpacing(5);
}

RecordLimit TimeSpinBox::limit() const
{
    // Filled by position, so the order hours, minutes, seconds has to match the fields of
    // RecordLimit.
    return {hourSpinBox->value(), minuteSpinBox->value(), secondsSpinBox->value()};
}

// Leaves the formatting to RecordLimit, so the text and the numbers come from one reading of the
// spin boxes.
QString TimeSpinBox::time() const
{
    return limit().text();
}

// ---------------------------------------------------------------- LiveConfigCard

LiveConfigCard::LiveConfigCard(QWidget *parent)
    : M3U8GroupHeaderCardWidget(parent)
{
    setTitle(QCoreApplication::translate("LiveConfigCard", "Live Settings"));
    timeSpinBox = new TimeSpinBox(this);
    _initWidgets();
}

void LiveConfigCard::_initWidgets()
{
    setBorderRadius(kCardBorderRadius);
    _initLayout();
    _connectSignalToSlot();
}

// The four switches load and save their own settings. The record limit has no stored setting and
// starts at zero whenever the card is built.
void LiveConfigCard::_initLayout()
{
    Config &config = cfg();
    realtimeMergeButton = addSwitchOption(
        Logo::PUZZLE.icon(), QCoreApplication::translate("LiveConfigCard", "Real-time Merge"),
        QCoreApplication::translate("LiveConfigCard", "Real-time merging during live streaming recording"),
        Z3I8ZECommand::LIVE_REAL_TIME_MERGE, config.liveRealTimeMerge);
    keepSegmentButton
        = addSwitchOption(Logo::BROOM.icon(), QCoreApplication::translate("LiveConfigCard", "Keep Segments"),
                          QCoreApplication::translate("LiveConfigCard", "Keep shards when enabling real-time merge"),
                          Z3I8ZECommand::LIVE_KEEP_SEGMENTS, config.liveKeepSegments);
    pipeMuxButton = addSwitchOption(
        Logo::SYRINGE.icon(), QCoreApplication::translate("LiveConfigCard", "Pipe Mux"),
        QCoreApplication::translate("LiveConfigCard", "Real-time mixing through pipes and ffmpeg to TS files"),
        Z3I8ZECommand::LIVE_PIPE_MUX, config.livePipeMux);
    fixVttButton
        = addSwitchOption(Logo::BANDAGE.icon(), QCoreApplication::translate("LiveConfigCard", "Fix VTT"),
                          QCoreApplication::translate(
                              "LiveConfigCard", "Correction of VTT subtitles based on the start time of audio file"),
                          Z3I8ZECommand::LIVE_FIX_VTT_BY_AUDIO, config.liveFixVtt);
    addGroup(Logo::TIMER.icon(), QCoreApplication::translate("LiveConfigCard", "Record Limit"),
             QCoreApplication::translate("LiveConfigCard", "Recording time limit in HH:mm:ss format"), timeSpinBox);
}

// Nothing is left to connect: addSwitchOption has connected the switches, and the time limit is
// read when parseOptions runs.
void LiveConfigCard::_connectSignalToSlot() {}

QStringList LiveConfigCard::parseOptions() const
{
    LiveOptions options;
    options.switches = _switchOptions();
    // Handed over even when it is zero; LiveOptions decides what becomes of it.
    options.recordLimit = timeSpinBox->limit();
    return options.optionList();
}

// ---------------------------------------------------------------- DecryptionConfigCard

namespace {

// One row of the engine list. The two strings have different uses: one is shown and stored, the
// other goes into the options.
struct DecryptionEngine
{
    // Shown in the combo box and saved as the setting. A stored choice is found again by this
    // text, so changing it would lose the choices saved so far.
    const char *text;
    // Becomes the data of the combo box entry, which parseOptions passes on as the engine.
    const char *data;
    // A reference, so the icon object has to live as long as the table.
    const lumetta::SorvelIconBase &icon;
};

// The order is that of the combo box entries, because _onEngineChanged uses the selected index to
// look up this table. Entries have to be added to the combo box from here and in this order.
const DecryptionEngine kEngines[] = {
    {"FFmpeg", "FFMPEG", Logo::FFMPEG},
    {"MP4Decrypt", "MP4DECRYPT", Logo::BENTO},
    {"Shaka Packager", "SHAKA_PACKAGER", PNG::SHAKA_PACKAGER},
};

} // namespace

DecryptionConfigCard::DecryptionConfigCard(QWidget *parent)
    : M3U8GroupHeaderCardWidget(parent)
    , _fileChooser(platformFileChooser())
{
    setTitle(QCoreApplication::translate("DecryptionConfigCard", "Decryption Settings"));
    // Absent until the user picks a file. The choice lives in this member and is not loaded from
    // the configuration.
    keyTextFilePath.reset();
    keyEdit = new PlainTextEdit(this);
    engineComboBox = new ComboBox(this);
    chooseKeyTextFileButton = new PushButton(QCoreApplication::translate("DecryptionConfigCard", "Choose"), this);
    chooseEngineBinaryButton = new PushButton(QCoreApplication::translate("DecryptionConfigCard", "Choose"), this);
    _initWidgets();
}

// The chooser serves both Choose buttons, for the key file and for the engine's program. An empty
// one brings back the platform's dialog.
void DecryptionConfigCard::setFileChooser(PathChooser chooser)
{
    _fileChooser = chooser ? std::move(chooser) : platformFileChooser();
}

void DecryptionConfigCard::_initWidgets()
{
    setBorderRadius(kCardBorderRadius);
    keyEdit->setFixedSize(kTextBoxSize);
    keyEdit->setPlaceholderText(QStringLiteral("KID1:KEY1\nKID2:KEY2"));

    for (const DecryptionEngine &engine : kEngines)
        engineComboBox->addItem(QString::fromLatin1(engine.text), lumetta::IconValue(),
                                QString::fromLatin1(engine.data));
    engineComboBox->setMinimumWidth(kNarrowFieldWidth);
    chooseKeyTextFileButton->setFixedWidth(kNarrowFieldWidth);
    chooseEngineBinaryButton->setFixedWidth(kNarrowFieldWidth);

    // Needed ahead of the connection and of the stored selection below, since _onEngineChanged
    // sets the icon of engineGroup, which _initLayout creates.
    _initLayout();
    _connectSignalToSlot();
    // After the connection, so a stored engine other than the first sets its icon.
    engineComboBox->setCurrentText(cfg().get(cfg().decryptionEngine).toString());
}

void DecryptionConfigCard::_initLayout()
{
    Config &config = cfg();
    mp4RealTimeDecryptionButton = addSwitchOption(
        Logo::UNLOCKED.icon(), QCoreApplication::translate("DecryptionConfigCard", "Real-time Decryption"),
        QCoreApplication::translate("DecryptionConfigCard", "Real time decryption of MP4 shards"),
        Z3I8ZECommand::MP4_REAL_TIME_DECRYPTION, config.mp4RealTimeDecryption);
    // Starts with the icon of the first engine in kEngines. If that engine is also the stored one,
    // the selection does not change and the icon is right already.
    engineGroup = addGroup(
        Logo::FFMPEG.icon(), QCoreApplication::translate("DecryptionConfigCard", "Decryption Engine"),
        QCoreApplication::translate("DecryptionConfigCard", "Third party program used for decryption"), engineComboBox);
    // Shows the stored path; a new choice has to update both this line and the configuration.
    enginePathGroup
        = addGroup(Logo::GEAR.icon(), QCoreApplication::translate("DecryptionConfigCard", "Engine Binary Path"),
                   config.get(config.decryptionBinaryPath).toString(), chooseEngineBinaryButton);
    keyFileGroup = addGroup(
        Logo::LEDGER.icon(), QCoreApplication::translate("DecryptionConfigCard", "Key Text File"),
        QCoreApplication::translate("DecryptionConfigCard", "Search for KEY from text file by KID to decrypt"),
        chooseKeyTextFileButton);
    addGroup(Logo::KEY.icon(), QCoreApplication::translate("DecryptionConfigCard", "Key"),
             QCoreApplication::translate("DecryptionConfigCard", "Use the key to call engine for decryption"), keyEdit);
}

void DecryptionConfigCard::_connectSignalToSlot()
{
    // The lambda leaves out the signal's index, as the slot asks the combo box for it.
    connect(engineComboBox, &ComboBox::currentIndexChanged, this, [this] { _onEngineChanged(); });
    connect(chooseEngineBinaryButton, &QPushButton::clicked, this, [this] { _onChooseEngineButtonClicked(); });
    connect(chooseKeyTextFileButton, &QPushButton::clicked, this, [this] { _onChooseKeyTextFileButtonClicked(); });
}

void DecryptionConfigCard::_onEngineChanged()
{
    const int index = engineComboBox->currentIndex();
    // A combo box without a selection answers -1, and an index outside the table would read past
    // kEngines.
    if (index < 0 || index >= int(std::size(kEngines)))
        return;
    engineGroup->setIcon(kEngines[index].icon.icon());
    // Stores the shown text and not the data, because _initWidgets selects the engine again with
    // setCurrentText.
    cfg().set(cfg().decryptionEngine, engineComboBox->currentText());
}

void DecryptionConfigCard::_onChooseEngineButtonClicked()
{
    const QString path = _fileChooser(this, QCoreApplication::translate("DecryptionConfigCard", "Choose"), QString());
    // Neither a dismissed dialog nor the same path chosen again leads to a save.
    if (path.isEmpty() || path == cfg().get(cfg().decryptionBinaryPath).toString())
        return;
    cfg().set(cfg().decryptionBinaryPath, path);
    enginePathGroup->setContent(path);
}

void DecryptionConfigCard::_onChooseKeyTextFileButtonClicked()
{
    const QString path = _fileChooser(this, QCoreApplication::translate("DecryptionConfigCard", "Choose"), QString());
    // A dismissed dialog keeps the file chosen before; it does not clear it.
    if (path.isEmpty())
        return;
    // Kept in the member alone, unlike the engine's path, so the choice lasts as long as this
    // card.
    keyTextFilePath = path;
    keyFileGroup->setContent(path);
}

// Draws on three sources: the widgets for the switch, the engine and the keys, the configuration
// for the program's path, and the member for the key file.
QStringList DecryptionConfigCard::parseOptions() const
{
    DecryptionOptions options;
    // Read directly from the button, although the switch has a command and would also be answered
    // by _switchOptions.
    options.realTimeDecryption = mp4RealTimeDecryptionButton->isChecked();
    // The data and not the shown text: with "Shaka Packager" selected, "SHAKA_PACKAGER" is passed
    // on.
    options.engine = engineComboBox->currentData().toString();
    options.binaryPath = cfg().get(cfg().decryptionBinaryPath).toString();
    options.keyTextFile = keyTextFilePath;
    options.keys = keyEdit->toPlainText();
    return options.optionList();
}

// ---------------------------------------------------------------- MuxConfigCard

MuxConfigCard::MuxConfigCard(QWidget *parent)
    : M3U8GroupHeaderCardWidget(parent)
{
    setTitle(QCoreApplication::translate("MuxConfigCard", "Mux Settings"));
    muxAfterDoneLineEdit = new LineEdit(this);
    muxImportEdit = new PlainTextEdit(this);
    _initWidgets();
}

void MuxConfigCard::_initWidgets()
{
    setBorderRadius(kCardBorderRadius);
    muxAfterDoneLineEdit->setFixedWidth(kWideFieldWidth);
    muxAfterDoneLineEdit->setPlaceholderText(QStringLiteral("format=mp4"));
    // Restored from the configuration, while the imports below begin empty with each new card.
    muxAfterDoneLineEdit->setText(cfg().get(cfg().muxAfterDone).toString());
    muxImportEdit->setFixedSize(kTextBoxSize);
    muxImportEdit->setPlaceholderText(QStringLiteral("path=\"aud.m4a\":lang=eng:name=\"Audio\"\n"
                                                     "path=\"eng.vtt\":lang=eng:name=\"English\""));
    // No connections follow: both fields are read when parseOptions is called.
    _initLayout();
}

void MuxConfigCard::_initLayout()
{
    addGroup(
        Logo::CYCLONE.icon(), QCoreApplication::translate("MuxConfigCard", "Mux After Done"),
        QCoreApplication::translate("MuxConfigCard", "Attempt to mux audio and video when downloads are completed"),
        muxAfterDoneLineEdit);
    addGroup(Logo::VIDEOCASSETTE.icon(), QCoreApplication::translate("MuxConfigCard", "Mux Import"),
             QCoreApplication::translate("MuxConfigCard", "Introducing external media files during muxing"),
             muxImportEdit);
}

// Not const, because it also remembers the mux setting. Typing alone saves nothing; the text is
// stored when the options are asked for.
QStringList MuxConfigCard::parseOptions()
{
    MuxOptions options;
    options.afterDone = muxAfterDoneLineEdit->text();
    options.imports = muxImportEdit->toPlainText();
    const QString afterDone = options.afterDoneInUse();
    // Empty text does not overwrite the setting stored earlier.
    if (!afterDone.isEmpty())
        cfg().set(cfg().muxAfterDone, afterDone);
    return options.optionList();
}

} // namespace cadmora
