/*
 * Declares the card for the less common download options, which offers its input widgets to
 * callers and renders their current state as a list of arguments.
 */
#pragma once

#include "app/components/config_cards/m3u8_group_header_card_widget.h"

#include <QStringList>

// Declared outside the namespace because the widgets are global types; inside cadmora these lines
// would name different classes.
class ComboBox;
class CompactSpinBox;
class LineEdit;
class PlainTextEdit;

namespace cadmora {

// Advance config card
class AdvanceConfigCard : public M3U8GroupHeaderCardWidget
{
    Q_OBJECT
public:
    explicit AdvanceConfigCard(QWidget *parent = nullptr);

    // Reads the widgets anew at each call, so the result reflects edits made up to then.
    QStringList parseOptions() const;

    // The card keeps ownership of the widgets returned here and below; callers may read or change
    // them but must not delete them.
    CompactSpinBox *httpTimeoutSpinBox() const { return _httpTimeoutSpinBox; }
    PlainTextEdit *httpHeaderEdit() const { return _httpHeaderEdit; }
    LineEdit *adLineEdit() const { return _adLineEdit; }
    CompactSpinBox *speedSpinBox() const { return _speedSpinBox; }
    ComboBox *speedComboBox() const { return _speedComboBox; }
    CompactSpinBox *retryCountSpinBox() const { return _retryCountSpinBox; }
    ComboBox *subtitleComboBox() const { return _subtitleComboBox; }

protected:
    void _initWidgets();
    void _initLayout();
    void _connectSignalToSlot();
    void _updateHeaderError();

private:
    CompactSpinBox *_httpTimeoutSpinBox = nullptr;
    PlainTextEdit *_httpHeaderEdit = nullptr;
    LineEdit *_adLineEdit = nullptr;
    CompactSpinBox *_speedSpinBox = nullptr;
    ComboBox *_speedComboBox = nullptr;
    CompactSpinBox *_retryCountSpinBox = nullptr;
    ComboBox *_subtitleComboBox = nullptr;
};

} // namespace cadmora
