/*
 * Shows a title and a wrapped message with OK and Cancel, placed by hand instead of by a layout.
 * The measured message decides the size of the centre frame, and that size decides the buttons, so
 * text and style sheet must be in place before initLayout() runs. A click is reported at once by a
 * signal and again as the dialog's result once the fade-out ends.
 */
#include "toolkit/components/dialog_box/message_dialog.h"

#include "toolkit/common/auto_wrap.h"
#include "toolkit/common/style_sheet.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

MessageDialog::MessageDialog(const QString &title, const QString &text, QWidget *parent)
    : MaskDialogBase(parent)
    , content(text)
    , titleLabel(new QLabel(title, widget))
    , contentLabel(new QLabel(text, widget))
    , yesButton(new QPushButton(tr("OK"), widget))
    , cancelButton(new QPushButton(tr("Cancel"), widget))
{
    initWidget();
}

void MessageDialog::initWidget()
{
    titleLabel->move(TITLE_POS);
    contentLabel->move(CONTENT_POS);
    // The frame is as wide as this label asks for, so wrapping keeps a long message from widening
    // it; content keeps the unwrapped text.
    contentLabel->setText(lumetta::TextWrap::wrap(content, WRAP_COLUMNS).first);
    // The sheet's fonts decide the sizes measured below.
    setQss();
    initLayout();

    setDefaultButton(yesButton);
    connect(yesButton, &QPushButton::clicked, this, &MessageDialog::onYesButtonClicked);
    connect(cancelButton, &QPushButton::clicked, this, &MessageDialog::onCancelButtonClicked);
}

void MessageDialog::setQss()
{
    windowMask->setObjectName(QStringLiteral("windowMask"));
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    contentLabel->setObjectName(QStringLiteral("contentLabel"));
    lumetta::SorvelStyleSheet::MESSAGE_DIALOG.apply(this);
}

void MessageDialog::initLayout()
{
    // No layout manages the label, so it must take its size from its text here before it is
    // measured.
    contentLabel->adjustSize();
    const int w = contentLabel->width() + 2 * SIDE_MARGIN;
    const int h = contentLabel->y() + contentLabel->height() + BELOW_CONTENT;
    // The fixed size also keeps the base's layout from stretching the frame over the dialog.
    widget->setFixedSize(w, h);

    // An empty or very short message leaves no room: the buttons shrink to nothing, not below.
    const int buttonWidth = std::max(0, (w - BUTTON_ROW_EXTRA) / 2);
    yesButton->resize(buttonWidth, BUTTON_HEIGHT);
    cancelButton->resize(buttonWidth, BUTTON_HEIGHT);
    yesButton->move(SIDE_MARGIN, h - BUTTON_BOTTOM_OFFSET);
    // Placed from the right edge: if w - BUTTON_ROW_EXTRA is 201, both buttons are 100 wide and
    // the odd pixel falls between them.
    cancelButton->move(w - SIDE_MARGIN - cancelButton->width(), h - BUTTON_BOTTOM_OFFSET);
}

void MessageDialog::onYesButtonClicked()
{
    // Disabled first, so a second click during the fade-out reports nothing.
    setEnabled(false);
    // Directly connected slots run before the fade-out starts, so ahead of accepted() and the
    // return of exec().
    emit yesSignal();
    accept();
}

void MessageDialog::onCancelButtonClicked()
{
    // Tied to the button's click: Escape reaches reject() through the base without this signal.
    emit cancelSignal();
    reject();
}
