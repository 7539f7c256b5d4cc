#include "app/components/task_cards/task_card_base.h"

#include "app/components/task_cards/delete_task_dialog.h"

#include "toolkit/base/color.h"
#include "toolkit/base/config.h"
#include "toolkit/common/font.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/layout/flow_layout.h"
#include "toolkit/components/widgets/check_box.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/components/widgets/tool_tip.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <stdexcept>

namespace cadmora {

namespace {

// The toolkit families a card's widgets are made of.
const QList<const lumetta::SorvelStyleSheet *> &cardFamilies()
{
    static const QList<const lumetta::SorvelStyleSheet *> families = {
        &lumetta::SorvelStyleSheet::BUTTON, &lumetta::SorvelStyleSheet::CHECK_BOX, &lumetta::SorvelStyleSheet::LABEL,
        &lumetta::SorvelStyleSheet::INFO_BADGE};
    return families;
}

} // namespace

void holdTaskCardStyleSheets(QWidget *holder)
{
    for (const lumetta::SorvelStyleSheet *family : cardFamilies())
        lumetta::addStyleSheet(holder, *family);
}

TaskCardBase::TaskCardBase(QWidget *parent)
    : CardWidget(parent)
    , checkBox(new CheckBox(this))
{
    checkBox->setFixedSize(kTaskCheckBoxSize);
    setSelectionMode(false);
    connect(checkBox, &QCheckBox::stateChanged, this, &TaskCardBase::_onCheckedChanged);
}

void TaskCardBase::setTask(const TaskPtr &task)
{
    this->task = task;
    update();
}

void TaskCardBase::setSelectionMode(bool enter)
{
    isSelectionMode = enter;
    checkBox->setVisible(enter);
    if (!enter)
        checkBox->setChecked(false);
    update();
}

bool TaskCardBase::isChecked() const
{
    return checkBox->isChecked();
}

void TaskCardBase::setChecked(bool checked)
{
    if (checked == isChecked())
        return;
    checkBox->setChecked(checked);
    update();
}

void TaskCardBase::mouseReleaseEvent(QMouseEvent *e)
{
    CardWidget::mouseReleaseEvent(e);
    _toggleSelection();
}

void TaskCardBase::_toggleSelection()
{
    if (isSelectionMode) {
        setChecked(!isChecked());
    } else {
        setSelectionMode(true);
        setChecked(true);
    }
}

QList<QWidget *> TaskCardBase::keyboardStops() const
{
    QList<QWidget *> stops;
    for (QWidget *control : m_controls) {
        if (control->isVisibleTo(this) && control->isEnabled())
            stops << control;
    }
    return stops;
}

bool TaskCardBase::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(e);
        // Space alone presses the control; with Ctrl it is the card's click.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::ControlModifier
            && m_controls.contains(static_cast<QWidget *>(watched))) {
            if (e->type() == QEvent::KeyPress && !key->isAutoRepeat())
                _toggleSelection();
            return true;
        }
    }
    return CardWidget::eventFilter(watched, e);
}

void TaskCardBase::paintEvent(QPaintEvent *e)
{
    if (!(isSelectionMode && isChecked())) {
        CardWidget::paintEvent(e);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(lumetta::themeColor(), kTaskSelectedPenWidth));
    painter.setBrush(lumetta::isDarkTheme() ? kTaskSelectedFillDark : kTaskSelectedFillLight);
    const int r = getBorderRadius();
    painter.drawRoundedRect(rect().adjusted(2, 2, -2, -2), r, r);
}

void TaskCardBase::_onDeleteButtonClicked()
{
    // While the question is open the download may end and the card go to
    // another row, or come back to its own with the task read anew: the
    // answer is for the task asked about, wherever it is by then.
    const TaskPtr asked = task;
    const bool askedWhileRunning = asked && asked->isRunning();
    QPointer<DeleteTaskDialog> dialog = new DeleteTaskDialog(window(), true, false);
    dialog->deleteFileCheckBox->setChecked(false);
    const bool accepted = _ask(dialog);
    if (!dialog)
        return;
    const bool deleteFile = dialog->deleteFileCheckBox->isChecked();
    dialog->deleteLater();
    if (!accepted)
        return;
    // A download that ended meanwhile is no longer this card's to remove,
    // even while the card still shows it: the list that holds it now decides.
    const bool endedMeanwhile = askedWhileRunning && !asked->isRunning();
    if (!endedMeanwhile && (task == asked || showsTask(asked)))
        removeTask(deleteFile);
    else if (asked)
        emit removeConfirmed(asked, deleteFile);
}

bool TaskCardBase::_ask(QDialog *question)
{
    QPointer<TaskCardBase> card(this);
    const TaskPtr asked = task;
    QWidget *focus = QApplication::focusWidget();
    const int control = int(m_controls.indexOf(focus));
    const Qt::FocusReason reason = lumetta::followingFocusReason(focus);
    ++m_openQuestions;
    const bool accepted = question->exec();
    if (!card)
        return false;
    --m_openQuestions;
    if (control >= 0 && asked && !showsTask(asked))
        emit focusOutlivedTask(asked, control, reason);
    return accepted;
}

void TaskCardBase::_onCheckedChanged()
{
    emit checkedChanged(checkBox->isChecked());
    update();
}

void TaskCardBase::_layoutRow(QHBoxLayout *hBoxLayout, QWidget *imageLabel, QVBoxLayout *vBoxLayout,
                              const QList<QWidget *> &buttons)
{
    hBoxLayout->setContentsMargins(20, 11, 20, 11);
    hBoxLayout->addWidget(checkBox);
    hBoxLayout->addSpacing(5);
    hBoxLayout->addWidget(imageLabel);
    hBoxLayout->addSpacing(5);
    hBoxLayout->addLayout(vBoxLayout);
    hBoxLayout->addSpacing(20);
    m_controls = QList<QWidget *>{checkBox} + buttons;
    for (QWidget *control : std::as_const(m_controls))
        control->installEventFilter(this);
    QWidget *previous = nullptr;
    for (QWidget *button : buttons) {
        hBoxLayout->addWidget(button);
        // Keyboard focus goes left to right, whatever the creation order.
        if (previous)
            QWidget::setTabOrder(previous, button);
        previous = button;
    }

    vBoxLayout->setSpacing(5);
    vBoxLayout->setContentsMargins(0, 0, 0, 0);
}

lumetta::FlowLayout *TaskCardBase::_figureRow(int spacing)
{
    auto *row = new lumetta::FlowLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setHorizontalSpacing(spacing);
    row->setVerticalSpacing(kTaskFigureSpacing);
    return row;
}

QWidget *TaskCardBase::_figure(QWidget *icon, QWidget *text, Qt::Alignment iconAlignment)
{
    auto *figure = new QWidget;
    auto *layout = new QHBoxLayout(figure);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kTaskFigureSpacing);
    layout->addWidget(icon, 0, iconAlignment);
    layout->addWidget(text, 0, Qt::AlignLeft);
    return figure;
}

void TaskCardBase::_initFileNameLabel(BodyLabel *label)
{
    lumetta::setFont(label, kTaskFileNameFontSize, QFont::Bold);
    label->setWordWrap(true);
    // As long as the buttons' own, for a name cut short.
    label->setToolTipDuration(kTaskToolTipDuration);
}

void TaskCardBase::_showFileIcon(ImageLabel *label)
{
    QFileIconProvider provider;
    QIcon icon;
    try {
        icon = provider.icon(QFileInfo(task->videoPath()));
    } catch (const std::invalid_argument &) {
        // A record without a file name or folder has no video to ask about.
    }
    // A video not written yet is known by its type only, and an icon theme
    // without that type's icon gives nothing: the plain file icon stands in.
    if (icon.isNull())
        icon = provider.icon(QAbstractFileIconProvider::File);
    label->setImage(icon.pixmap(kTaskFileIconSize));
    label->setScaledSize(kTaskFileIconSize);
}

void TaskCardBase::_setToolTip(QWidget *button, const QString &text)
{
    button->setToolTip(text);
    button->setToolTipDuration(kTaskToolTipDuration);
    button->installEventFilter(new lumetta::ToolTipFilter(button));
}

void TaskCardBase::_useHeldStyleSheets(const QList<QWidget *> &widgets)
{
    for (const lumetta::SorvelStyleSheet *family : cardFamilies()) {
        if (!lumetta::styleSheetHolder(parentWidget(), *family))
            return;
    }
    // Dropped before the layout adopts them, which would have them parse
    // their own once more. The cards' labels keep their default colours,
    // which the held label sheet gives as well.
    for (QWidget *widget : widgets)
        lumetta::useAncestorStyleSheet(widget);
}

QWidget *TaskCardBase::_page() const
{
    // The view layer is above this one, so the page is known by its class name.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (w->inherits("cadmora::TaskInterface"))
            return w;
    }
    return window();
}

OpenFailureHandler TaskCardBase::_noOpenerBar(const QString &title, const QString &path)
{
    return [card = QPointer<TaskCardBase>(this), title, path](const OpenFailure &failure) {
        if (card)
            showOpenerFailure(failure, title, path, card->_page());
    };
}

} // namespace cadmora
