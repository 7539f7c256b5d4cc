#pragma once

// The dialogs package: the masked dialogs and the frameless message dialog,
// gathered in lumetta::components::dialog_box.

#include "toolkit/components/dialog_box/color_dialog.h"
#include "toolkit/components/dialog_box/dialog.h"
#include "toolkit/components/dialog_box/folder_list_dialog.h"
#include "toolkit/components/dialog_box/mask_dialog_base.h"
#include "toolkit/components/dialog_box/message_box_base.h"
#include "toolkit/components/dialog_box/message_dialog.h"

namespace lumetta::components::dialog_box {

using ::ColorDialog;
using ::Dialog;
using ::FolderListDialog;
using ::MaskDialogBase;
using ::MessageBox;
using ::MessageBoxBase;
using ::MessageDialog;

} // namespace lumetta::components::dialog_box
