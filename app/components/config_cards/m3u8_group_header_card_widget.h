#pragma once

#include "app/service/download_options.h"
#include "app/service/z3i8ze_command.h"
#include "toolkit/components/widgets/card_widget.h"

#include <QList>
#include <QString>

#include <optional>

class SwitchButton;

namespace lumetta {
class ConfigItem;
}

namespace cadmora {

// A group header card whose switch rows are bound to boolean settings items
// and tagged with the downloader option they turn on or off.
class M3U8GroupHeaderCardWidget : public GroupHeaderCardWidget
{
    Q_OBJECT
public:
    explicit M3U8GroupHeaderCardWidget(QWidget *parent = nullptr);

    // The switch starts at the item's value and writes every change back.
    // Without a command the row stays out of _switchOptions().
    SwitchButton *addSwitchOption(const lumetta::IconValue &icon, const QString &title, const QString &content,
                                  const std::optional<Z3I8ZECommand> &command, lumetta::ConfigItem &configItem);

protected:
    // Every switch with a command and its state, in row order.
    QList<SwitchOption> _switchOptions() const;

private:
    struct SwitchRow
    {
        SwitchButton *button;
        Z3I8ZECommand command;
    };
    QList<SwitchRow> _switches;
};

} // namespace cadmora
