/*
 * Offers a mux-after-done field and a box for external files to import, and renders both as
 * downloader options. The field starts from its settings item, while the box starts empty with
 * each new card. Typing saves nothing: parseOptions writes the setting, so building the options
 * has a side effect and the method is not const.
 */
#include "app/components/config_cards/mux_config_card.h"

#include "app/common/config.h"
#include "app/common/icon.h"
#include "app/components/config_cards/config_card_fields.h"
#include "app/service/download_options.h"
#include "toolkit/components/widgets/line_edit.h"

#include <QCoreApplication>

namespace cadmora {

MuxConfigCard::MuxConfigCard(QWidget *parent)
    : M3U8GroupHeaderCardWidget(parent)
{
    setTitle(QCoreApplication::translate("MuxConfigCard", "Mux Settings"));
    _muxAfterDoneLineEdit = new LineEdit(this);
    _muxImportEdit = new PlainTextEdit(this);
    _initWidgets();
}

void MuxConfigCard::_initWidgets()
{
    setBorderRadius(kConfigCardRadius);
    _muxAfterDoneLineEdit->setFixedWidth(kWideFieldWidth);
    _muxAfterDoneLineEdit->setPlaceholderText(QStringLiteral("format=mp4"));
    _muxAfterDoneLineEdit->setText(cfg().get(cfg().muxAfterDone).toString());
    _muxImportEdit->setFixedSize(kTextBoxSize);
    _muxImportEdit->setPlaceholderText(QStringLiteral("path=\"aud.m4a\":lang=eng:name=\"Audio\"\n"
                                                      "path=\"eng.vtt\":lang=eng:name=\"English\""));
    // No connections follow the layout, as nothing on this card reacts to typing.
    _initLayout();
}

void MuxConfigCard::_initLayout()
{
    addGroup(
        Logo::CYCLONE.icon(), QCoreApplication::translate("MuxConfigCard", "Mux After Done"),
        QCoreApplication::translate("MuxConfigCard", "Attempt to mux audio and video when downloads are completed"),
        _muxAfterDoneLineEdit);
    addGroup(Logo::VIDEOCASSETTE.icon(), QCoreApplication::translate("MuxConfigCard", "Mux Import"),
             QCoreApplication::translate("MuxConfigCard", "Introducing external media files during muxing"),
             _muxImportEdit);
}

QStringList MuxConfigCard::parseOptions()
{
    MuxOptions options;
    options.afterDone = _muxAfterDoneLineEdit->text();
    options.imports = _muxImportEdit->toPlainText();
    // Needs afterDone set first. What is saved is the value afterDoneInUse returns, not the raw
    // field text, and an empty result leaves the earlier setting in place.
    const QString afterDone = options.afterDoneInUse();
    if (!afterDone.isEmpty())
        cfg().set(cfg().muxAfterDone, afterDone);
    return options.optionList();
}

} // namespace cadmora
