/*
 * Builds a masked dialog with an empty view area for subclasses above a row with OK and Cancel.
 * The constructor runs the whole set-up once, replacing the shadow, mask and frame placement that
 * the base class chose. Both buttons end in the base's fade-out, so the result arrives after the
 * click handler has returned; OK first has to pass validate().
 */
#include "toolkit/components/dialog_box/message_box_base.h"

#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/button.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// viewLayout starts without a parent; vBoxLayout takes it over in initLayout().
MessageBoxBase::MessageBoxBase(QWidget *parent)
    : MaskDialogBase(parent)
    , buttonGroup(new QFrame(widget))
    , yesButton(new PrimaryPushButton(tr("OK"), buttonGroup))
    , cancelButton(new QPushButton(tr("Cancel"), buttonGroup))
    , vBoxLayout(new QVBoxLayout(widget))
    , viewLayout(new QVBoxLayout)
    , buttonLayout(new QHBoxLayout(buttonGroup))
{
    initWidget();
}

void MessageBoxBase::initWidget()
{
    setQss();
    initLayout();

    setShadowEffect(SHADOW_BLUR_RADIUS, SHADOW_OFFSET, BOX_SHADOW_COLOR);
    setMaskColor(FIXED_MASK_COLOR);

    yesButton->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    cancelButton->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    yesButton->setAttribute(Qt::WA_MacShowFocusRect, false);
    // OK takes the focus when the dialog shows, not while it is being made:
    // until then the focus stays with the control that opens it.
    setDefaultButton(yesButton);
    // With a margin of 24 above and below, 81 leaves the buttons 81 - 48 = 33 pixels of height.
    buttonGroup->setFixedHeight(BUTTON_GROUP_HEIGHT);

    connect(yesButton, &QPushButton::clicked, this, &MessageBoxBase::onYesButtonClicked);
    connect(cancelButton, &QPushButton::clicked, this, &MessageBoxBase::onCancelButtonClicked);
}

void MessageBoxBase::initLayout()
{
    // Centred at its own size rather than filling the dialog.
    _hBoxLayout->removeWidget(widget);
    _hBoxLayout->addWidget(widget, 1, Qt::AlignCenter);

    vBoxLayout->setSpacing(0);
    vBoxLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives spare height to the view area, so the button row stays at the bottom.
    vBoxLayout->addLayout(viewLayout, 1);
    vBoxLayout->addWidget(buttonGroup, 0, Qt::AlignBottom);

    viewLayout->setSpacing(LAYOUT_SPACING);
    viewLayout->setContentsMargins(LAYOUT_MARGIN, LAYOUT_MARGIN, LAYOUT_MARGIN, LAYOUT_MARGIN);

    buttonLayout->setSpacing(LAYOUT_SPACING);
    buttonLayout->setContentsMargins(LAYOUT_MARGIN, LAYOUT_MARGIN, LAYOUT_MARGIN, LAYOUT_MARGIN);
    buttonLayout->addWidget(yesButton, 1, Qt::AlignVCenter);
    buttonLayout->addWidget(cancelButton, 1, Qt::AlignVCenter);
}

// Object names come before the sheet, so selectors by name match when it is applied.
void MessageBoxBase::setQss()
{
    buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    lumetta::SorvelStyleSheet::DIALOG.apply(this);
}

bool MessageBoxBase::validate()
{
    return true;
}

// A hidden OK is no longer reachable as default button: Enter stops pressing it and the first
// control takes the focus.
void MessageBoxBase::hideYesButton()
{
    yesButton->hide();
    // The stretch has the same factor as the remaining button, which therefore keeps to the right
    // part of the row instead of filling it.
    buttonLayout->insertStretch(0, 1);
}

void MessageBoxBase::hideCancelButton()
{
    cancelButton->hide();
    buttonLayout->insertStretch(0, 1);
}

void MessageBoxBase::onYesButtonClicked()
{
    // A refusal leaves the dialog open with its contents. Enter comes through here too, as the
    // base clicks the default button; Cancel skips the check.
    if (validate())
        accept();
}

void MessageBoxBase::onCancelButtonClicked()
{
    reject();
}
