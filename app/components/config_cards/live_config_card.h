/*
 * Declares the live recording card, whose switches save their own changes through the base class
 * and whose time limit is read when the options are built.
 */
#pragma once

#include "app/components/config_cards/m3u8_group_header_card_widget.h"

#include <QStringList>

class SwitchButton;

namespace cadmora {

class TimeSpinBox;

// Live config card
class LiveConfigCard : public M3U8GroupHeaderCardWidget
{
    Q_OBJECT
public:
    explicit LiveConfigCard(QWidget *parent = nullptr);

    QStringList parseOptions() const;

    TimeSpinBox *timeSpinBox() const { return _timeSpinBox; }
    SwitchButton *realtimeMergeButton() const { return _realtimeMergeButton; }
    SwitchButton *keepSegmentButton() const { return _keepSegmentButton; }
    SwitchButton *pipeMuxButton() const { return _pipeMuxButton; }
    SwitchButton *fixVttButton() const { return _fixVttButton; }

protected:
    void _initWidgets();
    void _initLayout();
    void _connectSignalToSlot();

private:
    TimeSpinBox *_timeSpinBox = nullptr;
    // The switch pointers are null until _initLayout fills them. They serve the accessors;
    // parseOptions reaches the switches through the base class's list instead.
    SwitchButton *_realtimeMergeButton = nullptr;
    SwitchButton *_keepSegmentButton = nullptr;
    SwitchButton *_pipeMuxButton = nullptr;
    SwitchButton *_fixVttButton = nullptr;
};

} // namespace cadmora
