#pragma once

#include <QHBoxLayout>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "toolkit/base/config.h"
#include "toolkit/components/dialog_box/folder_list_dialog.h"
#include "toolkit/components/settings/expand_setting_card.h"
#include "toolkit/components/widgets/button.h"

namespace lumetta {
constexpr int kFolderItemHeight = 53;
constexpr int kFolderItemMarginLeft = 48;
constexpr int kFolderItemMarginRight = 60;
constexpr int kFolderItemSpacing = 16;
constexpr QSize kFolderRemoveButtonSize{39, 29};
constexpr QSize kFolderRemoveIconSize{12, 12};
} // namespace lumetta

// One folder of the folder list card: its path and a remove button.
class FolderItem : public QWidget
{
    Q_OBJECT
public:
    explicit FolderItem(const QString &folder, QWidget *parent = nullptr);

    QString folder;
    QHBoxLayout *hBoxLayout;
    QLabel *folderLabel;
    ToolButton *removeButton;

signals:
    void removed(QWidget *item);
};

// An expandable card that edits a settings item holding a list of folders:
// folders come from the folder chooser and leave after a confirmation. The
// item is read once, when the card is built.
class FolderListSettingCard : public ExpandSettingCard
{
    Q_OBJECT
public:
    using FolderChooser = lumetta::FolderChooser;

    FolderListSettingCard(lumetta::ConfigItem *configItem, const QString &title, const QString &content = QString(),
                          const QString &directory = QStringLiteral("./"), QWidget *parent = nullptr);

    // The platform's folder chooser unless replaced.
    void setFolderChooser(FolderChooser chooser);

    lumetta::ConfigItem *configItem;
    QString _dialogDirectory;
    PushButton *addFolderButton;
    QStringList folders;

signals:
    void folderChanged(const QStringList &folders);

private:
    void _initWidget();
    void _showFolderDialog();
    void _addFolderItem(const QString &folder);
    void _showConfirmDialog(QWidget *item);
    void _removeFolder(FolderItem *item);

    FolderChooser m_folderChooser;
};
