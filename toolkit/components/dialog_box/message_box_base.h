#pragma once

#include "toolkit/components/dialog_box/mask_dialog_base.h"
#include "toolkit/components/widgets/button.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// A masked dialog for content of the caller's own: subclasses fill viewLayout
// and may refuse OK by overriding validate(). The dialog style sheet styles
// the button row of this class and of its subclasses by the class name.
class MessageBoxBase : public MaskDialogBase
{
    Q_OBJECT
public:
    static constexpr int BUTTON_GROUP_HEIGHT = 81;
    static constexpr int LAYOUT_MARGIN = 24;
    static constexpr int LAYOUT_SPACING = 12;
    static constexpr QColor BOX_SHADOW_COLOR{0, 0, 0, 50};

    explicit MessageBoxBase(QWidget *parent = nullptr);

    // Checks the form before OK closes the dialog; called at every click of OK.
    virtual bool validate();

    void hideYesButton();
    void hideCancelButton();

    QFrame *buttonGroup;
    PrimaryPushButton *yesButton;
    QPushButton *cancelButton;
    QVBoxLayout *vBoxLayout;
    QVBoxLayout *viewLayout;
    QHBoxLayout *buttonLayout;

private:
    void initWidget();
    void initLayout();
    void setQss();
    void onYesButtonClicked();
    void onCancelButtonClicked();
};
