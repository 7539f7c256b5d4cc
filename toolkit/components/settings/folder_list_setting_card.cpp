#include "toolkit/components/settings/folder_list_setting_card.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include "toolkit/components/dialog_box/dialog.h"

using namespace lumetta;

FolderItem::FolderItem(const QString &folder, QWidget *parent)
    : QWidget(parent)
    , folder(folder)
    , hBoxLayout(new QHBoxLayout(this))
    , folderLabel(new QLabel(folder, this))
    , removeButton(new ToolButton(SorvelIcon::CLOSE, this))
{
    removeButton->setFixedSize(kFolderRemoveButtonSize);
    removeButton->setIconSize(kFolderRemoveIconSize);
    setFixedHeight(kFolderItemHeight);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    hBoxLayout->setContentsMargins(kFolderItemMarginLeft, 0, kFolderItemMarginRight, 0);
    hBoxLayout->addWidget(folderLabel, 0, Qt::AlignLeft);
    hBoxLayout->addSpacing(kFolderItemSpacing);
    hBoxLayout->addStretch(1);
    hBoxLayout->addWidget(removeButton, 0, Qt::AlignRight);
    hBoxLayout->setAlignment(Qt::AlignVCenter);

    connect(removeButton, &QAbstractButton::clicked, this, [this] { emit removed(this); });
}

FolderListSettingCard::FolderListSettingCard(ConfigItem *configItem, const QString &title, const QString &content,
                                             const QString &directory, QWidget *parent)
    : ExpandSettingCard(SorvelIcon::FOLDER, title, content, parent)
    , configItem(configItem)
    , _dialogDirectory(directory)
    , addFolderButton(new PushButton(tr("Add folder"), this, SorvelIcon::FOLDER_ADD))
    // A list of the card's own: the item's value is never changed in place.
    , folders(qconfig().get(*configItem).toStringList())
    , m_folderChooser(systemFolderChooser())
{
    _initWidget();
}

void FolderListSettingCard::setFolderChooser(FolderChooser chooser)
{
    m_folderChooser = std::move(chooser);
}

void FolderListSettingCard::_initWidget()
{
    addWidget(addFolderButton);
    viewLayout->setSpacing(0);
    viewLayout->setAlignment(Qt::AlignTop);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    for (const QString &folder : std::as_const(folders))
        _addFolderItem(folder);
    connect(addFolderButton, &QAbstractButton::clicked, this, &FolderListSettingCard::_showFolderDialog);
}

void FolderListSettingCard::_showFolderDialog()
{
    // The chooser runs an event loop of its own, in which the card may be deleted:
    // it is called through a copy, so that it outlives the card.
    QPointer<FolderListSettingCard> self(this);
    const FolderChooser chooser = m_folderChooser;
    const QString folder = chooser(this, tr("Choose folder"), _dialogDirectory);
    if (!self || folder.isEmpty() || isFolderListed(folders, folder))
        return;

    _addFolderItem(folder);
    folders.append(folder);
    qconfig().set(*configItem, folders);
    emit folderChanged(folders);
}

void FolderListSettingCard::_addFolderItem(const QString &folder)
{
    auto *item = new FolderItem(folder, view);
    connect(item, &FolderItem::removed, this, &FolderListSettingCard::_showConfirmDialog);
    viewLayout->addWidget(item);
    item->show();
    _adjustViewSize();
}

void FolderListSettingCard::_showConfirmDialog(QWidget *widget)
{
    QPointer<FolderItem> item(qobject_cast<FolderItem *>(widget));
    if (!item)
        return;
    const QString name = QFileInfo(QDir::cleanPath(item->folder)).fileName();
    const QString title = tr("Are you sure you want to delete the folder?");
    const QString content = tr("If you delete the ") + QLatin1Char('"') + name + QLatin1Char('"')
                          + tr(" folder and remove it from the list, the folder will no longer appear in the list, "
                               "but will not be deleted.");

    // The dialog runs its own event loop: the card, the row and the window may go
    // meanwhile, so nothing of the card is touched after it.
    QPointer<Dialog> dialog(new Dialog(title, content, window()));
    connect(dialog, &Dialog::yesSignal, this, [this, item] {
        if (item)
            _removeFolder(item);
    });
    dialog->exec();
    if (dialog)
        dialog->deleteLater();
}

void FolderListSettingCard::_removeFolder(FolderItem *item)
{
    const qsizetype index = folders.indexOf(item->folder);
    if (index < 0)
        return;
    folders.removeAt(index);
    viewLayout->removeWidget(item);
    item->deleteLater();
    _adjustViewSize();
    // Announced before it is stored; a receiver may delete the card, not the list.
    ConfigItem *const target = configItem;
    const QStringList list = folders;
    emit folderChanged(list);
    qconfig().set(*target, list);
}
