/*
 * Builds a confirmation box on top of MessageBoxBase, with a title, a question and a check box
 * about removing the file. The constructor creates the widgets and _initWidgets stacks them into
 * the base's viewLayout.
 */
#include "app/components/task_cards/delete_task_dialog.h"

#include "toolkit/components/widgets/check_box.h"
#include "toolkit/components/widgets/label.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace cadmora {

DeleteTaskDialog::DeleteTaskDialog(QWidget *parent, bool showCheckBox, bool deleteOnClose)
    : MessageBoxBase(parent)
    , titleLabel(new SubtitleLabel(QCoreApplication::translate("DeleteTaskDialog", "Delete task"), this))
    , contentLabel(
          new BodyLabel(QCoreApplication::translate("DeleteTaskDialog", "Are you sure to delete this task?"), this))
    , deleteFileCheckBox(new CheckBox(QCoreApplication::translate("DeleteTaskDialog", "Remove file"), this))
{
    if (!showCheckBox)
        deleteFileCheckBox->hide();
    // Qt deletes the dialog after it closes, so the public label and check box pointers must not
    // be used past that point.
    if (deleteOnClose)
        setAttribute(Qt::WA_DeleteOnClose);
    _initWidgets();
}

void DeleteTaskDialog::_initWidgets()
{
    // Applies to a hidden box too: with showCheckBox false, isChecked() still reads true.
    deleteFileCheckBox->setChecked(true);
    widget->setMinimumWidth(kDeleteDialogMinWidth);

    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(titleLabel);
    layout->addSpacing(12);
    layout->addWidget(contentLabel);
    layout->addSpacing(10);
    layout->addWidget(deleteFileCheckBox);
    viewLayout->addLayout(layout);
}

} // namespace cadmora
