/*
 * Shows the live recording settings as four switches and a time limit, and renders them as
 * downloader options. addSwitchOption builds each switch row, binds it to its settings item and
 * records its command, so parseOptions collects the switches through _switchOptions without naming
 * them. This card binds the time limit to no settings item: the spin box holds it until the
 * options are built.
 */
#include "app/components/config_cards/live_config_card.h"

#include "app/common/config.h"
#include "app/common/icon.h"
#include "app/components/config_cards/config_card_fields.h"
#include "app/components/config_cards/time_spin_box.h"
#include "app/service/download_options.h"
#include "toolkit/components/widgets/switch_button.h"

#include <QCoreApplication>

namespace cadmora {

LiveConfigCard::LiveConfigCard(QWidget *parent)
    : M3U8GroupHeaderCardWidget(parent)
{
    setTitle(QCoreApplication::translate("LiveConfigCard", "Live Settings"));
    // Must exist before _initWidgets runs, since _initLayout places it in the last row.
    _timeSpinBox = new TimeSpinBox(this);
    _initWidgets();
}

void LiveConfigCard::_initWidgets()
{
    setBorderRadius(kConfigCardRadius);
    _initLayout();
    _connectSignalToSlot();
}

// The order of the calls sets the order of the rows and also that of the switches in parseOptions.
// A further switch added here with a command would reach the options without a change there.
void LiveConfigCard::_initLayout()
{
    Config &config = cfg();
    _realtimeMergeButton = addSwitchOption(
        Logo::PUZZLE.icon(), QCoreApplication::translate("LiveConfigCard", "Real-time Merge"),
        QCoreApplication::translate("LiveConfigCard", "Real-time merging during live streaming recording"),
        Z3I8ZECommand::LIVE_REAL_TIME_MERGE, config.liveRealTimeMerge);
    _keepSegmentButton
        = addSwitchOption(Logo::BROOM.icon(), QCoreApplication::translate("LiveConfigCard", "Keep Segments"),
                          QCoreApplication::translate("LiveConfigCard", "Keep shards when enabling real-time merge"),
                          Z3I8ZECommand::LIVE_KEEP_SEGMENTS, config.liveKeepSegments);
    _pipeMuxButton = addSwitchOption(
        Logo::SYRINGE.icon(), QCoreApplication::translate("LiveConfigCard", "Pipe Mux"),
        QCoreApplication::translate("LiveConfigCard", "Real-time mixing through pipes and ffmpeg to TS files"),
        Z3I8ZECommand::LIVE_PIPE_MUX, config.livePipeMux);
    _fixVttButton
        = addSwitchOption(Logo::BANDAGE.icon(), QCoreApplication::translate("LiveConfigCard", "Fix VTT"),
                          QCoreApplication::translate(
                              "LiveConfigCard", "Correction of VTT subtitles based on the start time of audio file"),
                          Z3I8ZECommand::LIVE_FIX_VTT_BY_AUDIO, config.liveFixVtt);
    addGroup(Logo::TIMER.icon(), QCoreApplication::translate("LiveConfigCard", "Record Limit"),
             QCoreApplication::translate("LiveConfigCard", "Recording time limit in HH:mm:ss format"), _timeSpinBox);
}

// Nothing is left to connect: addSwitchOption already connects each switch to its settings item,
// and the time limit is read on demand.
void LiveConfigCard::_connectSignalToSlot() {}

QStringList LiveConfigCard::parseOptions() const
{
    LiveOptions options;
    // Switches that are off are listed too, with a false state, so optionList sees both states and
    // not just the ones turned on.
    options.switches = _switchOptions();
    options.recordLimit = _timeSpinBox->limit();
    return options.optionList();
}

} // namespace cadmora
