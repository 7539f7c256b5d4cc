#include "toolkit/components/dialog_box/dialog.h"

#include "toolkit/common/auto_wrap.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/label.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The catalogues hold the content's texts under both hosts' names.
const char *const MESSAGE_BOX_CONTEXT = "MessageBox";
const char *const DIALOG_CONTEXT = "Dialog";
[[maybe_unused]] const char *const CONTENT_TEXTS[] = {
    QT_TRANSLATE_NOOP("MessageBox", "OK"),
    QT_TRANSLATE_NOOP("MessageBox", "Cancel"),
    QT_TRANSLATE_NOOP("Dialog", "OK"),
    QT_TRANSLATE_NOOP("Dialog", "Cancel"),
};

} // namespace

// --------------------------------------------------------------- Ui_MessageBox

void Ui_MessageBox::_setUpUi(const QString &title, const QString &text, QWidget *parent)
{
    content = text;
    titleLabel = new QLabel(title, parent);
    contentLabel = new BodyLabel(text, parent);
    buttonGroup = new QFrame(parent);
    const char *context = _translationContext();
    yesButton = new PrimaryPushButton(QCoreApplication::translate(context, "OK"), buttonGroup);
    cancelButton = new QPushButton(QCoreApplication::translate(context, "Cancel"), buttonGroup);
    vBoxLayout = new QVBoxLayout(parent);
    textLayout = new QVBoxLayout;
    buttonLayout = new QHBoxLayout(buttonGroup);
    initWidget();
}

void Ui_MessageBox::initWidget()
{
    setQss();
    initLayout();

    yesButton->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    cancelButton->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    // A box in a window of its own has no mask to mark Cancel for the
    // keyboard when it shows: it is marked here, as OK is by its class.
    lumetta::setUpKeyboardButton(cancelButton);
    // A window of its own starts on OK; one drawn inside its window gives OK
    // the focus when it shows, the opener keeping it until then.
    if (_hostDialog()->isWindow())
        yesButton->setFocus();
    buttonGroup->setFixedHeight(BUTTON_GROUP_HEIGHT);
    contentLabel->setContextMenuPolicy(Qt::CustomContextMenu);
    _adjustText();

    QDialog *host = _hostDialog();
    QObject::connect(yesButton, &QPushButton::clicked, host, [this] { onYesButtonClicked(); });
    QObject::connect(cancelButton, &QPushButton::clicked, host, [this] { onCancelButtonClicked(); });
}

void Ui_MessageBox::setQss()
{
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    contentLabel->setObjectName(QStringLiteral("contentLabel"));
    buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    cancelButton->setObjectName(QStringLiteral("cancelButton"));

    lumetta::SorvelStyleSheet::DIALOG.apply(_hostDialog());
    // In place of the label family the body label registered: the dialog's
    // rules together with the label's own colour rule.
    lumetta::SorvelStyleSheet::DIALOG.apply(contentLabel);

    yesButton->adjustSize();
    cancelButton->adjustSize();
}

void Ui_MessageBox::initLayout()
{
    vBoxLayout->setSpacing(0);
    vBoxLayout->setContentsMargins(0, 0, 0, 0);
    vBoxLayout->addLayout(textLayout, 1);
    vBoxLayout->addWidget(buttonGroup, 0, Qt::AlignBottom);
    vBoxLayout->setSizeConstraint(QLayout::SetMinimumSize);

    textLayout->setSpacing(LAYOUT_SPACING);
    textLayout->setContentsMargins(LAYOUT_MARGIN, LAYOUT_MARGIN, LAYOUT_MARGIN, LAYOUT_MARGIN);
    textLayout->addWidget(titleLabel, 0, Qt::AlignTop);
    textLayout->addWidget(contentLabel, 0, Qt::AlignTop);

    buttonLayout->setSpacing(LAYOUT_SPACING);
    buttonLayout->setContentsMargins(LAYOUT_MARGIN, LAYOUT_MARGIN, LAYOUT_MARGIN, LAYOUT_MARGIN);
    buttonLayout->addWidget(yesButton, 1, Qt::AlignVCenter);
    buttonLayout->addWidget(cancelButton, 1, Qt::AlignVCenter);
}

int Ui_MessageBox::characterBudget() const
{
    const QDialog *host = _hostDialog();
    if (host->isWindow()) {
        const QWidget *parent = host->parentWidget();
        // With no window to size it by, the screen bounds it: at a large
        // zoom a fixed budget would run the box off the screen's side.
        if (!parent)
            return std::clamp(host->screen()->availableGeometry().width() / COLUMN_WIDTH, MIN_BUDGET,
                              NO_PARENT_BUDGET);
        const int w = std::max(titleLabel->width(), parent->width());
        return std::clamp(w / COLUMN_WIDTH, MIN_BUDGET, MAX_WINDOW_BUDGET);
    }
    const int w = std::max(titleLabel->width(), host->window()->width());
    return std::clamp(w / COLUMN_WIDTH, MIN_BUDGET, MAX_INNER_BUDGET);
}

void Ui_MessageBox::_adjustText()
{
    contentLabel->setText(lumetta::TextWrap::wrap(content, characterBudget(), false).first);
}

void Ui_MessageBox::setContentCopyable(bool isCopyable)
{
    contentLabel->setTextInteractionFlags(isCopyable ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
}

void Ui_MessageBox::onYesButtonClicked()
{
    _hostDialog()->accept();
    _emitYesSignal();
}

void Ui_MessageBox::onCancelButtonClicked()
{
    _hostDialog()->reject();
    _emitCancelSignal();
}

// ------------------------------------------------------------------ MessageBox

MessageBox::MessageBox(const QString &title, const QString &text, QWidget *parent)
    : MaskDialogBase(parent)
{
    _setUpUi(title, text, widget);
    setDefaultButton(yesButton);
    setShadowEffect(SHADOW_BLUR_RADIUS, SHADOW_OFFSET, BOX_SHADOW_COLOR);
    setMaskColor(FIXED_MASK_COLOR);

    _hBoxLayout->removeWidget(widget);
    _hBoxLayout->addWidget(widget, 1, Qt::AlignCenter);

    buttonGroup->setMinimumWidth(BUTTON_GROUP_MIN_WIDTH);
    // Measured before any layout pass; the content layout's minimum size
    // still raises the frame to what the content needs.
    widget->setFixedSize(std::max(contentLabel->width(), titleLabel->width()) + 2 * LAYOUT_MARGIN,
                         contentLabel->y() + contentLabel->height() + LAYOUT_MARGIN + BUTTON_GROUP_HEIGHT);
}

bool MessageBox::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == window() && e->type() == QEvent::Resize)
        _adjustText();
    return MaskDialogBase::eventFilter(obj, e);
}

QDialog *MessageBox::_hostDialog() const
{
    return const_cast<MessageBox *>(this);
}

const char *MessageBox::_translationContext() const
{
    return MESSAGE_BOX_CONTEXT;
}

// ---------------------------------------------------------------------- Dialog

Dialog::Dialog(const QString &title, const QString &text, QWidget *parent)
    : FramelessDialog(parent)
{
    _setUpUi(title, text, this);
    windowTitleLabel = new QLabel(title, this);

    // Only recorded on this platform: the fixed size below keeps the size.
    setResizeEnabled(false);
    resize(INITIAL_SIZE);
    titleBar->hide();

    vBoxLayout->insertWidget(0, windowTitleLabel, 0, Qt::AlignTop);
    windowTitleLabel->setObjectName(QStringLiteral("windowTitleLabel"));
    lumetta::SorvelStyleSheet::DIALOG.apply(this);
    setFixedSize(size());
}

void Dialog::setTitleBarVisible(bool isVisible)
{
    windowTitleLabel->setVisible(isVisible);
}

QDialog *Dialog::_hostDialog() const
{
    return const_cast<Dialog *>(this);
}

const char *Dialog::_translationContext() const
{
    return DIALOG_CONTEXT;
}
