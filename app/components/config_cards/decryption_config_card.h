/*
 * Declares the card where the user picks a decryption engine, its binary, a key file and keys, and
 * which renders them as downloader options. The widgets belong to the card, so the accessors
 * return pointers that callers must not delete. Both file buttons go through one replaceable
 * PathChooser.
 */
#pragma once

#include "app/components/config_cards/m3u8_group_header_card_widget.h"
#include "app/components/path_chooser.h"

#include <QString>
#include <QStringList>

#include <optional>

class ComboBox;
class PlainTextEdit;
class PushButton;
class SwitchButton;

namespace cadmora {

// Decryption config card
class DecryptionConfigCard : public M3U8GroupHeaderCardWidget
{
    Q_OBJECT
public:
    explicit DecryptionConfigCard(QWidget *parent = nullptr);

    // Reads the card and the settings afresh at each call, so the list does not follow later
    // edits.
    QStringList parseOptions() const;

    // Takes effect at the next click of either Choose button.
    void setFileChooser(PathChooser chooser);

    PlainTextEdit *keyEdit() const { return _keyEdit; }
    ComboBox *engineComboBox() const { return _engineComboBox; }
    PushButton *chooseKeyTextFileButton() const { return _chooseKeyTextFileButton; }
    PushButton *chooseEngineBinaryButton() const { return _chooseEngineBinaryButton; }
    SwitchButton *mp4RealTimeDecryptionButton() const { return _mp4RealTimeDecryptionButton; }
    CardGroupWidget *engineGroup() const { return _engineGroup; }
    CardGroupWidget *enginePathGroup() const { return _enginePathGroup; }
    CardGroupWidget *keyFileGroup() const { return _keyFileGroup; }

protected:
    void _initWidgets();
    void _initLayout();
    void _onEngineChanged();
    void _onChooseEngineButtonClicked();
    void _onChooseKeyTextFileButtonClicked();
    void _connectSignalToSlot();

private:
    PathChooser _fileChooser;
    // Chosen in this run only; never stored.
    std::optional<QString> _keyTextFilePath;
    PlainTextEdit *_keyEdit = nullptr;
    ComboBox *_engineComboBox = nullptr;
    PushButton *_chooseKeyTextFileButton = nullptr;
    PushButton *_chooseEngineBinaryButton = nullptr;
    // Null until _initLayout adds its row, as are the three groups below.
    SwitchButton *_mp4RealTimeDecryptionButton = nullptr;
    // The groups are kept because their rows change after layout: this one's icon follows the
    // engine, and the other two show the chosen paths.
    CardGroupWidget *_engineGroup = nullptr;
    CardGroupWidget *_enginePathGroup = nullptr;
    CardGroupWidget *_keyFileGroup = nullptr;
};

} // namespace cadmora
