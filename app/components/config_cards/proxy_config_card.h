/*
 * Declares a settings card that pairs a line edit for a custom proxy with a switch for the system
 * proxy.
 */
#pragma once

#include "app/components/config_cards/m3u8_group_header_card_widget.h"

#include <QStringList>

class LineEdit;
class SwitchButton;

namespace cadmora {

// Proxy config card
class ProxyConfigCard : public M3U8GroupHeaderCardWidget
{
    Q_OBJECT
public:
    explicit ProxyConfigCard(QWidget *parent = nullptr);

    // Stores the custom proxy when it renders one.
    QStringList parseOptions();

    // Both accessors hand out the member as it stands, which is null until the card has created
    // the widget.
    LineEdit *proxyLineEdit() const { return _proxyLineEdit; }
    SwitchButton *systemProxyButton() const { return _systemProxyButton; }

protected:
    void _initWidgets();
    void _initLayout();
    void _connectSignalToSlot();

private:
    void _updateProxyError();

    LineEdit *_proxyLineEdit = nullptr;
    SwitchButton *_systemProxyButton = nullptr;
};

} // namespace cadmora
