#pragma once

#include "toolkit/components/dialog_box/mask_dialog_base.h"

#include <QLabel>
#include <QPoint>
#include <QPushButton>
#include <QString>

// The older masked message dialog: a flat square card with a title, a message
// wrapped once at 71 columns and two flat buttons, placed at fixed positions.
class MessageDialog : public MaskDialogBase
{
    Q_OBJECT
public:
    static constexpr int WRAP_COLUMNS = 71;
    static constexpr QPoint TITLE_POS{24, 24};
    static constexpr QPoint CONTENT_POS{24, 56};
    static constexpr int SIDE_MARGIN = 24;
    static constexpr int BELOW_CONTENT = 92;
    static constexpr int BUTTON_HEIGHT = 32;
    // The buttons' top edge above the card's bottom edge.
    static constexpr int BUTTON_BOTTOM_OFFSET = 56;
    // Two side margins and the least gap between the buttons.
    static constexpr int BUTTON_ROW_EXTRA = 54;

    MessageDialog(const QString &title, const QString &content, QWidget *parent);

    QString content;
    QLabel *titleLabel;
    QLabel *contentLabel;
    QPushButton *yesButton;
    QPushButton *cancelButton;

signals:
    void yesSignal();
    void cancelSignal();

private:
    void initWidget();
    void initLayout();
    void setQss();
    void onYesButtonClicked();
    void onCancelButtonClicked();
};
