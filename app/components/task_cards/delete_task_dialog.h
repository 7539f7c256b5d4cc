#pragma once

#include "toolkit/components/dialog_box/message_box_base.h"

class BodyLabel;
class CheckBox;
class SubtitleLabel;

namespace cadmora {

inline constexpr int kDeleteDialogMinWidth = 330;

// Asks whether to delete a task, and whether its files go too.
class DeleteTaskDialog : public MessageBoxBase
{
    Q_OBJECT
public:
    explicit DeleteTaskDialog(QWidget *parent = nullptr, bool showCheckBox = true, bool deleteOnClose = true);

    SubtitleLabel *titleLabel;
    BodyLabel *contentLabel;
    CheckBox *deleteFileCheckBox;

private:
    void _initWidgets();
};

} // namespace cadmora
