/*
 * Builds the settings card for the downloader's less common options and turns what its fields hold
 * into an argument list. The constructor creates the input widgets, then _initWidgets() fills them
 * from the stored settings, places them in rows and connects the header box, in that order. From
 * then on edits flow two ways: bound fields, switches and the header text go to the shared config,
 * while parseOptions() reads the widgets themselves when a download is formed.
 */
#include "app/components/config_cards/advance_config_card.h"

#include "app/common/config.h"
#include "app/common/icon.h"
#include "app/components/config_cards/config_card_fields.h"
#include "app/service/download_options.h"
#include "toolkit/components/widgets/combo_box.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/spin_box.h"

#include <QCoreApplication>

namespace cadmora {

AdvanceConfigCard::AdvanceConfigCard(QWidget *parent)
    : M3U8GroupHeaderCardWidget(parent)
{
    // Each widget must exist before _initWidgets() runs, since that call dereferences them all.
    // They are children of the card, so Qt deletes them with it.
    setTitle(QCoreApplication::translate("AdvanceConfigCard", "Advance Settings"));
    _httpTimeoutSpinBox = new CompactSpinBox(this);
    _httpHeaderEdit = new PlainTextEdit(this);
    _adLineEdit = new LineEdit(this);
    _speedSpinBox = new CompactSpinBox(this);
    _speedComboBox = new ComboBox(this);
    _retryCountSpinBox = new CompactSpinBox(this);
    _subtitleComboBox = new ComboBox(this);
    _initWidgets();
}

void AdvanceConfigCard::_initWidgets()
{
    Config &config = cfg();
    setBorderRadius(kConfigCardRadius);

    _retryCountSpinBox->setFixedWidth(kNarrowFieldWidth);
    bindToItem(_retryCountSpinBox, config.retryCount);

    bindToItem(_httpTimeoutSpinBox, config.httpRequestTimeout);
    _httpTimeoutSpinBox->setFixedWidth(kNarrowFieldWidth);

    _httpHeaderEdit->setFixedSize(kTextBoxSize);
    // The stored text goes in before textChanged is connected, so loading it does not write it
    // straight back to the settings.
    _httpHeaderEdit->setPlainText(config.get(config.httpHeader).toString());
    _httpHeaderEdit->setPlaceholderText(QStringLiteral("User-Agent: iOS\nCookie: mycookie"));
    // Called by hand because no signal is connected yet: a bad header kept from an earlier run
    // would otherwise stay unmarked until the next edit.
    _updateHeaderError();

    // Unlike its neighbours this field is not bound to a settings item: it starts empty with each
    // new card, and its text reaches a download only through parseOptions().
    _adLineEdit->setFixedWidth(kWideFieldWidth);
    _adLineEdit->setPlaceholderText(
        QCoreApplication::translate("AdvanceConfigCard", "Please enter a regular expression"));

    // The number and its unit are two separate items, so changing the unit leaves the number as it
    // is.
    bindToItem(_speedSpinBox, config.maxSpeed);
    bindToItem(_speedComboBox, config.speedUnit);

    _subtitleComboBox->setFixedWidth(kNarrowFieldWidth);
    bindToItem(_subtitleComboBox, config.subtitleFormat);

    // Rows are added only now, when the fields hold their values and widths.
    _initLayout();
    _connectSignalToSlot();
}

void AdvanceConfigCard::_initLayout()
{
    Config &config = cfg();

    addGroup(Logo::COOKIE.icon(), QCoreApplication::translate("AdvanceConfigCard", "Header"),
             QCoreApplication::translate("AdvanceConfigCard", "Set custom headers for HTTP requests"), _httpHeaderEdit);
    addGroup(Logo::SHIELD.icon(), QCoreApplication::translate("AdvanceConfigCard", "Ad filtering"),
             QCoreApplication::translate("AdvanceConfigCard", "Set URL keywords for advertising shards"), _adLineEdit);
    CardGroupWidget *speedGroup = addGroup(
        Logo::ROCKET.icon(), QCoreApplication::translate("AdvanceConfigCard", "Max Speed"),
        QCoreApplication::translate("AdvanceConfigCard", "Set maximum download speed, -1 indicates no speed limit"),
        _speedSpinBox);
    // The unit joins the row of the number it belongs to instead of getting one of its own.
    speedGroup->addWidget(_speedComboBox);
    addGroup(Logo::HOURGLASS.icon(), QCoreApplication::translate("AdvanceConfigCard", "Request Timeout"),
             QCoreApplication::translate("AdvanceConfigCard", "Set timeout for HTTP requests (in seconds)"),
             _httpTimeoutSpinBox);
    addGroup(Logo::JOYSTICK.icon(), QCoreApplication::translate("AdvanceConfigCard", "Retry Count"),
             QCoreApplication::translate("AdvanceConfigCard", "Set the retry count for each shard download exception"),
             _retryCountSpinBox);
    addGroup(Logo::SCROLL.icon(), QCoreApplication::translate("AdvanceConfigCard", "Subtitle Format"),
             QCoreApplication::translate("AdvanceConfigCard", "Set the output type of subtitle"), _subtitleComboBox);

    // Read by the download service as an environment variable, not an option.
    addSwitchOption(Logo::PIZZA.icon(), QCoreApplication::translate("AdvanceConfigCard", "Image Segments"),
                    QCoreApplication::translate("AdvanceConfigCard",
                                                "Preserve the original files after converting subtitles to images"),
                    std::nullopt, config.keepImageSegments);
    // From here on each switch carries a command, so its state ends up in _switchOptions(). The
    // order of these calls is the order of the rows and of the switches handed to the downloader
    // options.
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
    // The sense is inverted against the title: switching "Date Info" on selects NO_DATE_INFO,
    // which leaves the date out.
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
    // The spin and combo boxes are bound to their items as they are set up.
    Config *config = &cfg();
    // textChanged also fires for text set by the program, so headers put in through
    // httpHeaderEdit() are stored too. The card is the connection's context object, which ends the
    // connection when the card is destroyed; the lambda keeps a plain pointer to the shared
    // config, which has to outlive the card.
    connect(_httpHeaderEdit, &QPlainTextEdit::textChanged, this, [this, config] {
        config->set(config->httpHeader, _httpHeaderEdit->toPlainText());
        _updateHeaderError();
    });
}

// Only sets or clears the mark; the text is neither changed nor held back. With "User-Agent: iOS"
// on one line and "Cookie" on the next, the second line has no colon, so the box is marked, yet
// both lines are stored and handed on.
void AdvanceConfigCard::_updateHeaderError()
{
    // A line without ":" is passed on as typed; the mark tells the user why
    // the downloader refuses it.
    _httpHeaderEdit->setError(AdvanceOptions::hasRefusedHeader(_httpHeaderEdit->toPlainText()));
}

QStringList AdvanceConfigCard::parseOptions() const
{
    // A snapshot of the widgets at the time of the call; nothing is stored here. Turning the
    // values into arguments is left to AdvanceOptions.
    AdvanceOptions options;
    options.requestTimeout = _httpTimeoutSpinBox->value();
    options.retryCount = _retryCountSpinBox->value();
    // The text shown in the box is what is passed on, here and for the speed unit, so relabelling
    // the items of either box changes what AdvanceOptions receives.
    options.subtitleFormat = _subtitleComboBox->currentText();
    options.headers = _httpHeaderEdit->toPlainText();
    options.maxSpeed = _speedSpinBox->value();
    options.speedUnit = _speedComboBox->currentText();
    options.adKeyword = _adLineEdit->text();
    options.switches = _switchOptions();
    return options.optionList();
}

} // namespace cadmora
