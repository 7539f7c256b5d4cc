/*
 * Lets the user take the system proxy or type a custom one, and renders the choice as downloader
 * options. The switch saves itself through addSwitchOption and disables the field while it is on.
 * The field updates its error mark at every change but stores nothing; parseOptions writes the
 * custom proxy to settings, and only when proxyInUse returns one.
 */
#include "app/components/config_cards/proxy_config_card.h"

#include "app/common/config.h"
#include "app/common/icon.h"
#include "app/components/config_cards/config_card_fields.h"
#include "app/service/download_options.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/switch_button.h"

#include <QCoreApplication>

namespace cadmora {

ProxyConfigCard::ProxyConfigCard(QWidget *parent)
    : M3U8GroupHeaderCardWidget(parent)
{
    setTitle(QCoreApplication::translate("ProxyConfigCard", "Proxy Settings"));
    _proxyLineEdit = new LineEdit(this);
    _initWidgets();
}

void ProxyConfigCard::_initWidgets()
{
    setBorderRadius(kConfigCardRadius);
    _proxyLineEdit->setFixedWidth(kWideFieldWidth);
    _proxyLineEdit->setPlaceholderText(QStringLiteral("http://127.0.0.1:8080"));
    // Set directly from the stored setting, because the switch is connected later and then signals
    // only changes.
    _proxyLineEdit->setDisabled(cfg().get(cfg().useSystemProxy).toBool());
    _proxyLineEdit->setText(cfg().get(cfg().customProxy).toString());
    // Called by hand since textChanged is not connected yet; otherwise a stored proxy that is
    // refused would stay unmarked until the first edit.
    _updateProxyError();

    // Must precede the connections, which need the _systemProxyButton created here.
    _initLayout();
    _connectSignalToSlot();
}

void ProxyConfigCard::_initLayout()
{
    _systemProxyButton
        = addSwitchOption(Logo::PLANET.icon(), QCoreApplication::translate("ProxyConfigCard", "System Proxy"),
                          QCoreApplication::translate("ProxyConfigCard", "Use system default proxy"),
                          Z3I8ZECommand::USE_SYSTEM_PROXY, cfg().useSystemProxy);
    addGroup(Logo::AIRPLANE.icon(), QCoreApplication::translate("ProxyConfigCard", "Custom Proxy"),
             QCoreApplication::translate("ProxyConfigCard", "Set the http request proxy to be used"), _proxyLineEdit);
}

void ProxyConfigCard::_connectSignalToSlot()
{
    // The switch's new state is passed straight to setDisabled: true disables the field, false
    // enables it again, and the typed text is kept either way.
    connect(_systemProxyButton, &SwitchButton::checkedChanged, _proxyLineEdit, &QWidget::setDisabled);
    connect(_proxyLineEdit, &QLineEdit::textChanged, this, &ProxyConfigCard::_updateProxyError);
}

void ProxyConfigCard::_updateProxyError()
{
    // Passed on as typed all the same; the mark tells the user why the downloader refuses it.
    _proxyLineEdit->setError(ProxyOptions::isRefusedProxy(_proxyLineEdit->text()));
}

QStringList ProxyConfigCard::parseOptions()
{
    ProxyOptions options;
    options.useSystemProxy = _systemProxyButton->isChecked();
    options.customProxy = _proxyLineEdit->text();
    // Comes after both assignments, as proxyInUse has only the fields of `options` to go by.
    // Saving here and not at each key keeps half-typed addresses out of the settings.
    const QString proxy = options.proxyInUse();
    if (!proxy.isEmpty())
        cfg().set(cfg().customProxy, proxy);
    return options.optionList();
}

} // namespace cadmora
