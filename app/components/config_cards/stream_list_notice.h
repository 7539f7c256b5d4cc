#pragma once

#include "app/common/stream/load_failure.h"

#include <QString>
#include <QWidget>

#include <optional>

class CaptionLabel;
class IconWidget;

namespace cadmora {

// A longer reason wraps rather than pushing the stream choice out of its row.
inline constexpr int kStreamNoticeMaxWidth = 220;
inline constexpr int kStreamNoticeIconSize = 16;
inline constexpr int kStreamNoticeSpacing = 6;

// Why the stream list of an address could not be read, told beside the
// stream choice; hidden while there is nothing to tell.
class StreamListNotice : public QWidget
{
    Q_OBJECT
public:
    explicit StreamListNotice(QWidget *parent = nullptr);

    // Shows the reason of the failure, or hides the notice for none.
    void setFailure(const std::optional<LoadFailure> &failure);
    QString text() const;

    CaptionLabel *label() const { return _label; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void _fitLabel();

    IconWidget *_iconWidget = nullptr;
    CaptionLabel *_label = nullptr;
};

} // namespace cadmora
