/*
 * Builds the settings page, a scrolling column of card groups whose cards are bound to
 * configuration items, and reacts when those settings change. The constructor creates the cards,
 * then _initWidget sets up the scroll area, the layout, the tab order and the signal connections,
 * in that order. A program path goes from a card's click through _choosePath, which asks the file
 * chooser, writes the configuration and puts the stored value back on the card. The downloader's
 * path is also checked when the page is shown and after a new choice, both times through
 * _tellDownloaderPath, which keeps at most one warning in m_downloaderWarning. Accent colour and
 * theme changes come back as configuration signals and are applied from there.
 */
#include "app/view/setting_interface.h"

#include "app/common/config.h"
#include "app/common/icon.h"
#include "app/common/setting.h"
#include "app/common/signal_bus.h"
#include "app/components/downloader_missing_bar.h"
#include "app/components/open_failure_bar.h"
#include "toolkit/base/config.h"
#include "toolkit/base/icon.h"
#include "toolkit/common/font.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/layout/expand_layout.h"
#include "toolkit/components/layout/tab_order.h"
#include "toolkit/components/settings/setting_card.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/label.h"
#include "window_frame/utils/native_utils.h"

#include <QCoreApplication>
#include <QUrl>

namespace cadmora {

namespace {

QString aboutLine()
{
    return QStringLiteral("© %1 %2, %3. %4 %5")
        .arg(QCoreApplication::translate("SettingInterface", "Copyright"), QString::number(YEAR), AUTHOR,
             QCoreApplication::translate("SettingInterface", "Version"), VERSION);
}

} // namespace

// The leading :: is needed: inside this namespace the plain name means this class, and the
// constructor would then delegate to itself instead of calling the toolkit's base.
SettingCardGroup::SettingCardGroup(const QString &title, QWidget *parent) : ::SettingCardGroup(title, parent)
{
    lumetta::setFont(titleLabel, kSettingGroupTitleFontSize, QFont::DemiBold);
}

// Members are initialised in the order the class declares them, whatever the order written here.
// scrollWidget must therefore be declared before the layout and the groups, and a group before its
// cards, since they receive it as a constructor argument. settingLabel has the page itself as
// parent, not scrollWidget, so the title stays in place while the cards scroll.
SettingInterface::SettingInterface(QWidget *parent)
    : ScrollArea(parent)
    , scrollWidget(new QWidget)
    , expandLayout(new lumetta::ExpandLayout(scrollWidget))
    , settingLabel(new TitleLabel(QCoreApplication::translate("SettingInterface", "Settings"), this))
    , personalGroup(new SettingCardGroup(QCoreApplication::translate("SettingInterface", "Personalization"),
                                         scrollWidget))
    , themeCard(new ComboBoxSettingCard(
          &cfg().themeMode, lumetta::SorvelIcon::BRUSH,
          QCoreApplication::translate("SettingInterface", "Application theme"),
          QCoreApplication::translate("SettingInterface", "Change the appearance of your application"),
          {QCoreApplication::translate("SettingInterface", "Light"),
           QCoreApplication::translate("SettingInterface", "Dark"),
           QCoreApplication::translate("SettingInterface", "Use system setting")},
          personalGroup))
    , accentColorCard(new ComboBoxSettingCard(
          &cfg().accentColor, lumetta::SorvelIcon::PALETTE,
          QCoreApplication::translate("SettingInterface", "Accent color"),
          QCoreApplication::translate("SettingInterface", "Change the accent color of your application"),
          {QCoreApplication::translate("SettingInterface", "Sea foam green"),
           QCoreApplication::translate("SettingInterface", "Use system setting")},
          personalGroup))
    , zoomCard(new ComboBoxSettingCard(
          &cfg().dpiScale, lumetta::SorvelIcon::ZOOM, QCoreApplication::translate("SettingInterface", "Interface zoom"),
          QCoreApplication::translate("SettingInterface", "Change the size of widgets and fonts"),
          {QStringLiteral("100%"), QStringLiteral("125%"), QStringLiteral("150%"), QStringLiteral("175%"),
           QStringLiteral("200%"), QCoreApplication::translate("SettingInterface", "Use system setting")},
          personalGroup))
    , languageCard(new ComboBoxSettingCard(
          &cfg().language, lumetta::SorvelIcon::LANGUAGE, QCoreApplication::translate("SettingInterface", "Language"),
          QCoreApplication::translate("SettingInterface", "Set your preferred language for UI"),
          {QStringLiteral("简体中文"), QStringLiteral("繁體中文"), QStringLiteral("English"),
           QCoreApplication::translate("SettingInterface", "Use system setting")},
          personalGroup))
    , downloadGroup(new SettingCardGroup(QCoreApplication::translate("SettingInterface", "Download"), scrollWidget))
    , autoResetLinkCard(new SwitchSettingCard(
          lumetta::SorvelIcon::CANCEL, QCoreApplication::translate("SettingInterface", "Auto reset link"),
          QCoreApplication::translate("SettingInterface",
                                      "The url and name of line edit will be cleared after download"),
          &cfg().autoResetLink, downloadGroup))
    , z3i8zePathCard(new PushSettingCard(QCoreApplication::translate("SettingInterface", "Choose"),
                                         QStringLiteral(":/app/images/Z3I8ZE.png"), QStringLiteral("N_z3i8ZE-RE"),
                                         lumetta::qconfig().get(cfg().z3i8zePath).toString(), downloadGroup))
    , ffmpegPathCard(new PushSettingCard(QCoreApplication::translate("SettingInterface", "Choose"), Logo::FFMPEG,
                                         QStringLiteral("FFmpeg"),
                                         lumetta::qconfig().get(cfg().ffmpegPath).toString(), downloadGroup))
    , updateSoftwareGroup(
          new SettingCardGroup(QCoreApplication::translate("SettingInterface", "Software update"), scrollWidget))
    , updateOnStartUpCard(new SwitchSettingCard(
          lumetta::SorvelIcon::UPDATE,
          QCoreApplication::translate("SettingInterface", "Check for updates when the application starts"),
          QCoreApplication::translate("SettingInterface", "The new version will be more stable and have more features"),
          &cfg().checkUpdateAtStartUp, updateSoftwareGroup))
    , aboutGroup(new SettingCardGroup(QCoreApplication::translate("SettingInterface", "About"), scrollWidget))
    , helpCard(new HyperlinkCard(
          HELP_URL, QCoreApplication::translate("SettingInterface", "Open help page"), lumetta::SorvelIcon::HELP,
          QCoreApplication::translate("SettingInterface", "Help"),
          QCoreApplication::translate("SettingInterface", "Discover new features and learn useful tips about Cadmora"),
          aboutGroup))
    , feedbackCard(new PrimaryPushSettingCard(
          QCoreApplication::translate("SettingInterface", "Provide feedback"), lumetta::SorvelIcon::FEEDBACK,
          QCoreApplication::translate("SettingInterface", "Provide feedback"),
          QCoreApplication::translate("SettingInterface", "Help us improve Cadmora by providing feedback"), aboutGroup))
    , aboutCard(new PrimaryPushSettingCard(QCoreApplication::translate("SettingInterface", "Check update"),
                                           QStringLiteral(":/app/images/logo.png"),
                                           QCoreApplication::translate("SettingInterface", "About"), aboutLine(),
                                           aboutGroup))
    , _fileChooser(platformFileChooser())
{
    // Comes last because the setup uses the cards, groups and layout created above.
    _initWidget();
}

// Replaces the way a path is asked for. An empty chooser is not stored but puts the platform's own
// back, because _choosePath calls _fileChooser without testing it.
void SettingInterface::setFileChooser(PathChooser chooser)
{
    _fileChooser = chooser ? std::move(chooser) : platformFileChooser();
}

void SettingInterface::_initWidget()
{
    resize(kSettingPageSize);
    // The cards fit the view at every zoom, their lines wrapping; only a
    // view narrower than the least a card takes scrolls sideways to it.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The top margin keeps a band outside the viewport for settingLabel, so that cards scrolled
    // upwards do not pass beneath the title.
    setViewportMargins(0, kSettingTitleBand, 0, kSettingBottomMargin);
    // scrollWidget was created without a parent; from here on the scroll area owns it, and the
    // cards become descendants of the page, which the search in _initLayout relies on.
    setWidget(scrollWidget);
    // Lets the content follow the viewport's width; otherwise it would keep its own size and the
    // cards would not adapt to the window.
    setWidgetResizable(true);
    setObjectName(QStringLiteral("settingInterface"));

    lumetta::setFont(settingLabel, kSettingTitleFontSize, QFont::DemiBold);
    // After setWidget, so the content widget is made transparent too.
    enableTransparentBackground();
    // The page's lasting messages stand at its foot, in line with its cards.
    enableInfoBarArea()->setMargins(QMargins(kSettingSideMargin, kSettingTopMargin, kSettingSideMargin, 0));
    setFocusKeptInSight(true);

    // The layout has to come before the keyboard focus: the tab order is taken from the widgets as
    // laid out, and until _initLayout has run the cards have not been added to their groups.
    _initLayout();
    _initKeyboardFocus();
    _connectSignalToSlot();
}

void SettingInterface::_initKeyboardFocus()
{
    // Tab goes from control to control in the order shown.
    lumetta::setTabOrderAsLaidOut(scrollWidget);
}

void SettingInterface::_initLayout()
{
    settingLabel->move(kSettingTitlePos);

    // The order shown, not the order of creation.
    personalGroup->addSettingCards({themeCard, zoomCard, languageCard, accentColorCard});
    downloadGroup->addSettingCards({z3i8zePathCard, ffmpegPathCard, autoResetLinkCard});
    updateSoftwareGroup->addSettingCard(updateOnStartUpCard);
    aboutGroup->addSettingCards({helpCard, feedbackCard, aboutCard});

    expandLayout->setSpacing(kSettingGroupSpacing);
    // The side and top margins are those given to the info bar area in _initWidget; change them
    // together to keep the bars in line with the cards. The bottom is 0 because the viewport
    // margins already leave room at the foot.
    expandLayout->setContentsMargins(kSettingSideMargin, kSettingTopMargin, kSettingSideMargin, 0);
    for (QWidget *group : {personalGroup, downloadGroup, updateSoftwareGroup, aboutGroup})
        expandLayout->addWidget(group);

    // The search is recursive, so it reaches the cards through scrollWidget and their groups. It
    // covers only cards that exist now; one added later needs its icon size set separately.
    for (SettingCard *card : findChildren<SettingCard *>())
        card->setIconSize(kSettingCardIconSize, kSettingCardIconSize);
}

void SettingInterface::_connectSignalToSlot()
{
    connect(&cfg(), &lumetta::QConfig::appRestartSig, this, &SettingInterface::_showRestartTooltip);
    connect(z3i8zePathCard, &PushSettingCard::clicked, this, &SettingInterface::_onZ3I8ZEPathCardClicked);
    connect(ffmpegPathCard, &PushSettingCard::clicked, this, &SettingInterface::_onFFmpegPathCardClicked);
    connect(&cfg(), &lumetta::QConfig::themeChanged, this, [](lumetta::Theme theme) { lumetta::setTheme(theme); });
    // The slot takes no value from the signal and reads the setting again itself.
    connect(&cfg().accentColor, &lumetta::ConfigItem::valueChanged, this, &SettingInterface::_onAccentColorChanged);
    // One signal is joined directly to another: the page only passes the request on to the signal
    // bus and takes no part in the check.
    connect(aboutCard, &PushSettingCard::clicked, signalBus(), &SignalBus::checkUpdateSig);
    connect(feedbackCard, &PushSettingCard::clicked, this, [this] { openWebPage(FEEDBACK_URL, this); });
}

void SettingInterface::showDownloaderPath()
{
    ensureWidgetVisible(z3i8zePathCard);
    // The focus goes to the button inside the card, so the chooser can be opened from the keyboard
    // straight away.
    z3i8zePathCard->button->setFocus(Qt::OtherFocusReason);
}

void SettingInterface::_showRestartTooltip()
{
    // Until closed, and one however many settings wait for the restart. At
    // the foot, as the other pages' notices: at the top right of a narrow
    // page it would lie over the page's title.
    InfoBar::success(QCoreApplication::translate("SettingInterface", "Updated successfully"),
                     QCoreApplication::translate("SettingInterface", "Configuration takes effect after restart"),
                     lumetta::InfoBarOptions()
                         .setDuration(kRestartNoticeDuration)
                         .setPosition(lumetta::InfoBarPosition::BOTTOM)
                         .setParent(this)
                         .setKey(QStringLiteral("restart")));
}

// _choosePath does not report whether anything changed, so the stored path is compared before and
// after. A cancelled dialog or the same file chosen again leaves both equal, and no check is made.
void SettingInterface::_onZ3I8ZEPathCardClicked()
{
    // Must be read before _choosePath, which may overwrite the setting.
    const QString before = cfg().get(cfg().z3i8zePath).toString();
    _choosePath(QCoreApplication::translate("SettingInterface", "Choose N_z3i8ZE-RE"), cfg().z3i8zePath,
                z3i8zePathCard);
    // Kept as chosen (its run bit may be set next), but told here rather
    // than at the next download.
    if (cfg().get(cfg().z3i8zePath).toString() != before)
        _tellDownloaderPath();
}

void SettingInterface::showEvent(QShowEvent *e)
{
    ScrollArea::showEvent(e);
    // Also the path kept from an earlier run, and a file changed meanwhile.
    _tellDownloaderPath();
}

// Hands the current path and the bar already on show to tellDownloaderChoice and keeps what it
// returns: no bar, the same bar or a new one.
void SettingInterface::_tellDownloaderPath()
{
    // A local copy, because the closing handler below can clear the member if the old bar closes
    // during the next call.
    InfoBar *const before = m_downloaderWarning;
    m_downloaderWarning = tellDownloaderChoice(cfg().get(cfg().z3i8zePath).toString(), this, before);
    InfoBar *const bar = m_downloaderWarning;
    // Only a new bar gets connected. If the first showing returns bar A, it is connected; if the
    // second returns A again, the method stops here, so A does not collect a second handler.
    if (!bar || bar == before)
        return;
    // Closed by the user, it is told again at the next showing.
    connect(bar, &InfoBar::closedSignal, this, [this, bar] {
        // An older bar may close after a newer one has taken its place: when A closes while the
        // member holds B, B must stay remembered. The captured pointer is only compared, not
        // dereferenced.
        if (m_downloaderWarning == bar)
            m_downloaderWarning = nullptr;
    });
}

void SettingInterface::_onFFmpegPathCardClicked()
{
    _choosePath(QCoreApplication::translate("SettingInterface", "Choose ffmpeg"), cfg().ffmpegPath, ffmpegPathCard);
}

// Shared by both path cards; item and card must belong together, since the value written to the
// one is shown on the other.
void SettingInterface::_choosePath(const QString &caption, lumetta::ConfigItem &item, PushSettingCard *card)
{
    const QString path = _fileChooser(this, caption, QString());
    // An empty path means nothing was chosen. That and an unchanged path both end here, with no
    // write and the card left as it is.
    if (path.isEmpty() || path == lumetta::qconfig().get(item).toString())
        return;
    // The card shows what writeSetting hands back rather than the path chosen, so its text follows
    // the setting if the two differ.
    card->setContent(lumetta::writeSetting(item, path).toString());
}

void SettingInterface::_onAccentColorChanged()
{
    const QString color = lumetta::qconfig().get(cfg().accentColor).toString();
    // Any text other than "Auto" is used as the colour itself: "#ff0000" goes straight to
    // setThemeColor and the system is not asked. The comparison is case-sensitive.
    if (color != QLatin1String("Auto")) {
        lumetta::setThemeColor(color);
        return;
    }
    const QColor system = bezelle::getSystemAccentColor();
    // "Auto" names no colour: the theme colour then falls back to its default.
    if (system.isValid())
        lumetta::setThemeColor(system);
    else
        lumetta::setThemeColor(color);
}

} // namespace cadmora
