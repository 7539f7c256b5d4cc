#pragma once

#include "app/service/download_options.h"

#include <QString>
#include <QWidget>

class CompactSpinBox;
class QHBoxLayout;

namespace cadmora {

// Hours, minutes and seconds side by side.
class TimeSpinBox : public QWidget
{
    Q_OBJECT
public:
    explicit TimeSpinBox(QWidget *parent = nullptr);

    RecordLimit limit() const;
    // "hh:mm:ss" (the hours keep every digit beyond two), empty for 0:0:0.
    QString time() const;

    CompactSpinBox *hourSpinBox() const { return _hourSpinBox; }
    CompactSpinBox *minuteSpinBox() const { return _minuteSpinBox; }
    CompactSpinBox *secondsSpinBox() const { return _secondsSpinBox; }

protected:
    void _initWidgets();
    void _initLayout();

private:
    QHBoxLayout *_hBoxLayout = nullptr;
    CompactSpinBox *_hourSpinBox = nullptr;
    CompactSpinBox *_minuteSpinBox = nullptr;
    CompactSpinBox *_secondsSpinBox = nullptr;
};

} // namespace cadmora
