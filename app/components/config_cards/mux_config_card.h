/*
 * Declares the mux card, which holds one line of text backed by a settings item and one multi-line
 * box kept only in the card.
 */
#pragma once

#include "app/components/config_cards/m3u8_group_header_card_widget.h"

#include <QStringList>

class LineEdit;
class PlainTextEdit;

namespace cadmora {

// Mux config card
class MuxConfigCard : public M3U8GroupHeaderCardWidget
{
    Q_OBJECT
public:
    explicit MuxConfigCard(QWidget *parent = nullptr);

    // Stores the mux-after-done value when it renders one.
    QStringList parseOptions();

    LineEdit *muxAfterDoneLineEdit() const { return _muxAfterDoneLineEdit; }
    PlainTextEdit *muxImportEdit() const { return _muxImportEdit; }

protected:
    void _initWidgets();
    void _initLayout();

private:
    LineEdit *_muxAfterDoneLineEdit = nullptr;
    // Has no settings item behind it, so its content is gone when the card is.
    PlainTextEdit *_muxImportEdit = nullptr;
};

} // namespace cadmora
