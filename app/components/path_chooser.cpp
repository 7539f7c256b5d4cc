/*
 * Supplies the default choosers, wrapping the toolkit's folder and file dialogs in one signature
 * so that callers can swap either.
 */
#include "app/components/path_chooser.h"

#include "toolkit/components/dialog_box/folder_list_dialog.h"

namespace cadmora {

PathChooser platformFolderChooser()
{
    return lumetta::systemFolderChooser();
}

PathChooser platformFileChooser()
{
    return [](QWidget *parent, const QString &caption, const QString &dir) {
        return lumetta::chooseFile(parent, caption, dir);
    };
}

} // namespace cadmora
