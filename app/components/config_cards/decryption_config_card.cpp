/*
 * Gathers the decryption settings on one card and renders them as downloader options. The
 * constructor creates the fields, then _initWidgets fills them, lays out the rows, connects the
 * signals and selects the stored engine last. The engine, its path and the real-time switch are
 * saved to cfg() as the user changes them, while the key file and the keys stay in the card.
 * parseOptions reads both places at the time of the call and stores nothing itself.
 */
#include "app/components/config_cards/decryption_config_card.h"

#include "app/common/config.h"
#include "app/common/icon.h"
#include "app/components/config_cards/config_card_fields.h"
#include "app/service/download_options.h"
#include "toolkit/base/icon.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/combo_box.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/switch_button.h"

#include <QCoreApplication>

#include <iterator>
#include <utility>

namespace cadmora {

namespace {

// Links the engine name that is shown and saved in settings (`text`) to the value handed to the
// options (`data`) and to the row's icon. `icon` is a reference, so the object it names must
// outlive the table.
struct DecryptionEngine
{
    const char *text;
    const char *data;
    const lumetta::SorvelIconBase &icon;
};

// The combo box is filled in this order and _onEngineChanged uses its index on this table, so the
// two must stay aligned: index 1 is MP4Decrypt, whose data is MP4DECRYPT. Settings hold `text`, so
// renaming an entry leaves a value saved under the old name without a match.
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
    _keyTextFilePath.reset();
    _keyEdit = new PlainTextEdit(this);
    _engineComboBox = new ComboBox(this);
    _chooseKeyTextFileButton = new PushButton(QCoreApplication::translate("DecryptionConfigCard", "Choose"), this);
    _chooseEngineBinaryButton = new PushButton(QCoreApplication::translate("DecryptionConfigCard", "Choose"), this);
    _initWidgets();
}

// An empty chooser brings the platform's back, so a replacement can be undone by passing an empty
// one.
void DecryptionConfigCard::setFileChooser(PathChooser chooser)
{
    _fileChooser = chooser ? std::move(chooser) : platformFileChooser();
}

void DecryptionConfigCard::_initWidgets()
{
    setBorderRadius(kConfigCardRadius);
    _keyEdit->setFixedSize(kTextBoxSize);
    _keyEdit->setPlaceholderText(QStringLiteral("KID1:KEY1\nKID2:KEY2"));

    // The third argument is the item's data, which parseOptions reads back through currentData();
    // the icon is left empty because the engine's icon appears on the row instead.
    for (const DecryptionEngine &engine : kEngines)
        _engineComboBox->addItem(QString::fromLatin1(engine.text), lumetta::IconValue(),
                                 QString::fromLatin1(engine.data));
    _engineComboBox->setMinimumWidth(kNarrowFieldWidth);
    _chooseKeyTextFileButton->setFixedWidth(kNarrowFieldWidth);
    _chooseEngineBinaryButton->setFixedWidth(kNarrowFieldWidth);

    // Layout goes first: it creates _engineGroup, which _onEngineChanged needs as soon as
    // selecting the stored engine changes the index.
    _initLayout();
    _connectSignalToSlot();
    // After the connection, so a stored engine other than the first sets its icon.
    _engineComboBox->setCurrentText(cfg().get(cfg().decryptionEngine).toString());
}

void DecryptionConfigCard::_initLayout()
{
    Config &config = cfg();
    _mp4RealTimeDecryptionButton = addSwitchOption(
        Logo::UNLOCKED.icon(), QCoreApplication::translate("DecryptionConfigCard", "Real-time Decryption"),
        QCoreApplication::translate("DecryptionConfigCard", "Real time decryption of MP4 shards"),
        Z3I8ZECommand::MP4_REAL_TIME_DECRYPTION, config.mp4RealTimeDecryption);
    _engineGroup = addGroup(
        Logo::FFMPEG.icon(), QCoreApplication::translate("DecryptionConfigCard", "Decryption Engine"),
        QCoreApplication::translate("DecryptionConfigCard", "Third party program used for decryption"), _engineComboBox);
    // The stored path itself serves as the row's description, and a newly chosen path replaces it.
    _enginePathGroup
        = addGroup(Logo::GEAR.icon(), QCoreApplication::translate("DecryptionConfigCard", "Engine Binary Path"),
                   config.get(config.decryptionBinaryPath).toString(), _chooseEngineBinaryButton);
    _keyFileGroup = addGroup(
        Logo::LEDGER.icon(), QCoreApplication::translate("DecryptionConfigCard", "Key Text File"),
        QCoreApplication::translate("DecryptionConfigCard", "Search for KEY from text file by KID to decrypt"),
        _chooseKeyTextFileButton);
    addGroup(Logo::KEY.icon(), QCoreApplication::translate("DecryptionConfigCard", "Key"),
             QCoreApplication::translate("DecryptionConfigCard", "Use the key to call engine for decryption"), _keyEdit);
}

void DecryptionConfigCard::_connectSignalToSlot()
{
    connect(_engineComboBox, &ComboBox::currentIndexChanged, this, [this] { _onEngineChanged(); });
    connect(_chooseEngineBinaryButton, &QPushButton::clicked, this, [this] { _onChooseEngineButtonClicked(); });
    connect(_chooseKeyTextFileButton, &QPushButton::clicked, this, [this] { _onChooseKeyTextFileButtonClicked(); });
}

void DecryptionConfigCard::_onEngineChanged()
{
    const int index = _engineComboBox->currentIndex();
    // With three engines only 0 to 2 may reach the table; a negative index, as when nothing is
    // selected, would read outside it.
    if (index < 0 || index >= int(std::size(kEngines)))
        return;
    _engineGroup->setIcon(kEngines[index].icon.icon());
    // The visible text is saved, not the data, because the stored value is restored with
    // setCurrentText.
    cfg().set(cfg().decryptionEngine, _engineComboBox->currentText());
}

void DecryptionConfigCard::_onChooseEngineButtonClicked()
{
    const QString path = _fileChooser(this, QCoreApplication::translate("DecryptionConfigCard", "Choose"), QString());
    // An empty path keeps the current binary, and choosing the stored path again skips a needless
    // write.
    if (path.isEmpty() || path == cfg().get(cfg().decryptionBinaryPath).toString())
        return;
    cfg().set(cfg().decryptionBinaryPath, path);
    _enginePathGroup->setContent(path);
}

void DecryptionConfigCard::_onChooseKeyTextFileButtonClicked()
{
    const QString path = _fileChooser(this, QCoreApplication::translate("DecryptionConfigCard", "Choose"), QString());
    if (path.isEmpty())
        return;
    // Once set, the path stays set: an empty answer returns above and keeps the file chosen
    // earlier.
    _keyTextFilePath = path;
    _keyFileGroup->setContent(path);
}

// The binary path comes from cfg(), since the card has no member for it; everything else comes
// from the card's own widgets and members. _keyTextFilePath is nullopt until a file is chosen,
// which is distinct from an empty path.
QStringList DecryptionConfigCard::parseOptions() const
{
    DecryptionOptions options;
    options.realTimeDecryption = _mp4RealTimeDecryptionButton->isChecked();
    options.engine = _engineComboBox->currentData().toString();
    options.binaryPath = cfg().get(cfg().decryptionBinaryPath).toString();
    options.keyTextFile = _keyTextFilePath;
    options.keys = _keyEdit->toPlainText();
    return options.optionList();
}

} // namespace cadmora
