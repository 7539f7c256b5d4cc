#pragma once

#include "app/components/path_chooser.h"
#include "toolkit/components/settings/setting_card_group.h"
#include "toolkit/components/widgets/scroll_area.h"

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>

class ComboBoxSettingCard;
class HyperlinkCard;
class InfoBar;
class PrimaryPushSettingCard;
class PushSettingCard;
class SwitchSettingCard;
class TitleLabel;

namespace lumetta {
class ConfigItem;
class ExpandLayout;
} // namespace lumetta

namespace cadmora {

inline constexpr QSize kSettingPageSize{1000, 800};
// The band above the viewport holds the page title, which does not scroll.
inline constexpr int kSettingTitleBand = 90;
inline constexpr int kSettingBottomMargin = 20;
inline constexpr QPoint kSettingTitlePos{36, 40};
inline constexpr int kSettingTitleFontSize = 23;
inline constexpr int kSettingGroupTitleFontSize = 14;
inline constexpr int kSettingGroupSpacing = 26;
inline constexpr int kSettingSideMargin = 36;
inline constexpr int kSettingTopMargin = 10;
inline constexpr int kSettingCardIconSize = 18;
// The restart notice stays until closed.
inline constexpr int kRestartNoticeDuration = -1;

// The settings page's group, with a smaller title than the toolkit's.
class SettingCardGroup : public ::SettingCardGroup
{
    Q_OBJECT
public:
    explicit SettingCardGroup(const QString &title, QWidget *parent = nullptr);
};

// The application's preferences: appearance, the outside tools, updates and
// the about line. The bound cards edit cfg() themselves; the page adds the
// restart notice, the path pickers, the theme and accent colour and the two
// buttons of "About".
class SettingInterface : public ScrollArea
{
    Q_OBJECT
public:
    explicit SettingInterface(QWidget *parent = nullptr);

    // The file dialog behind the path cards; the platform's unless a caller
    // (a test) puts its own in.
    void setFileChooser(PathChooser chooser);
    // Scrolls the downloader's path into sight and gives its button the focus.
    void showDownloaderPath();

    QWidget *scrollWidget;
    lumetta::ExpandLayout *expandLayout;
    TitleLabel *settingLabel;

    SettingCardGroup *personalGroup;
    ComboBoxSettingCard *themeCard;
    ComboBoxSettingCard *accentColorCard;
    ComboBoxSettingCard *zoomCard;
    ComboBoxSettingCard *languageCard;

    SettingCardGroup *downloadGroup;
    SwitchSettingCard *autoResetLinkCard;
    PushSettingCard *z3i8zePathCard;
    PushSettingCard *ffmpegPathCard;

    SettingCardGroup *updateSoftwareGroup;
    SwitchSettingCard *updateOnStartUpCard;

    SettingCardGroup *aboutGroup;
    HyperlinkCard *helpCard;
    PrimaryPushSettingCard *feedbackCard;
    PrimaryPushSettingCard *aboutCard;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void _initWidget();
    void _initLayout();
    void _initKeyboardFocus();
    void _connectSignalToSlot();

    void _showRestartTooltip();
    void _onZ3I8ZEPathCardClicked();
    // Warns while the downloader's path on show cannot be run.
    void _tellDownloaderPath();
    void _onFFmpegPathCardClicked();
    void _onAccentColorChanged();
    // Asks for a file; a cancel or the path already stored changes nothing.
    void _choosePath(const QString &caption, lumetta::ConfigItem &item, PushSettingCard *card);

    PathChooser _fileChooser;
    QPointer<InfoBar> m_downloaderWarning;
};

} // namespace cadmora
