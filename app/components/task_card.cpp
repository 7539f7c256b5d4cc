#include "app/components/task_card.h"

#include "toolkit/components/layout/flow_layout.h"

#include "app/common/signal_bus.h"
#include "app/common/utils.h"
#include "app/service/download_task_service.h"
#include "app/service/run/run_outcome.h"
#include "app/service/files/task_files.h"
#include "app/service/z3i8ze_service.h"

#include "toolkit/common/color.h"
#include "toolkit/common/config.h"
#include "toolkit/common/font.h"
#include "toolkit/common/icon.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/components/dialog_box/dialog.h"
#include "toolkit/components/layout/flow_layout.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/check_box.h"
#include "toolkit/components/widgets/icon_widget.h"
#include "toolkit/components/widgets/info_badge.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/components/widgets/progress_bar.h"
#include "toolkit/components/widgets/tool_tip.h"
#include "toolkit/common/style_sheet.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <stdexcept>

using lumetta::SorvelIcon;

namespace cadmora {

namespace {

qreal devicePixelRatio()
{
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

QSize coverPixels()
{
    return kTaskCoverSize * devicePixelRatio();
}

// The page that shows the card: a card's messages belong on it. The view
// layer is above this one, so the page is known by its class name.
QWidget *taskPageOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->inherits("cadmora::TaskInterface"))
            return w;
    }
    return widget->window();
}

// Shows on the card's page that nothing could show `path`, when the desktop
// answers so after the card may be gone.
OpenFailureHandler noOpenerBar(QWidget *card, const QString &title, const QString &path)
{
    return [card = QPointer<QWidget>(card), title, path](const OpenFailure &failure) {
        if (card)
            showOpenerFailure(failure, title, path, taskPageOf(card));
    };
}

// The toolkit families a card's widgets are made of.
const QList<const lumetta::SorvelStyleSheet *> &cardFamilies()
{
    static const QList<const lumetta::SorvelStyleSheet *> families = {
        &lumetta::SorvelStyleSheet::BUTTON, &lumetta::SorvelStyleSheet::CHECK_BOX, &lumetta::SorvelStyleSheet::LABEL,
        &lumetta::SorvelStyleSheet::INFO_BADGE};
    return families;
}

void removeRunningTask(const TaskPtr &task, bool deleteFile)
{
    try {
        downloadTaskService()->removeDownloadingTask(task, deleteFile);
    } catch (const std::invalid_argument &) {
        // The process has been ended; without a file name or folder there is
        // no temporary folder to remove.
    }
}

// A tooltip keeps its text on one line: a long reason would run off the screen.
QString inLines(const QString &text, int lineLength = 90)
{
    QStringList lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '))) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > lineLength) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    lines << line;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QImage defaultTaskCover()
{
    // One decoded picture for every card; decoded again only when the
    // screens' pixel ratio has changed.
    static QImage cover;
    static QSize size;
    const QSize wanted = coverPixels();
    if (cover.isNull() || size != wanted) {
        cover = readTaskCover(QString::fromLatin1(kDefaultCoverPath));
        size = wanted;
    }
    return cover;
}

QImage readTaskCover(const QString &path)
{
    // A full frame is decoded straight to the few pixels the card shows.
    QImageReader reader(path);
    reader.setScaledSize(coverPixels());
    return reader.read();
}

void holdTaskCardStyleSheets(QWidget *holder)
{
    for (const lumetta::SorvelStyleSheet *family : cardFamilies())
        lumetta::addStyleSheet(holder, *family);
}

// ---------------------------------------------------------------- TaskCardBase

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

// ---------------------------------------------------------------- DeleteTaskDialog

DeleteTaskDialog::DeleteTaskDialog(QWidget *parent, bool showCheckBox, bool deleteOnClose)
    : MessageBoxBase(parent)
    , titleLabel(new SubtitleLabel(QCoreApplication::translate("DeleteTaskDialog", "Delete task"), this))
    , contentLabel(
          new BodyLabel(QCoreApplication::translate("DeleteTaskDialog", "Are you sure to delete this task?"), this))
    , deleteFileCheckBox(new CheckBox(QCoreApplication::translate("DeleteTaskDialog", "Remove file"), this))
{
    if (!showCheckBox)
        deleteFileCheckBox->hide();
    if (deleteOnClose)
        setAttribute(Qt::WA_DeleteOnClose);
    _initWidgets();
}

void DeleteTaskDialog::_initWidgets()
{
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

// ---------------------------------------------------------------- DownloadingTaskCardBase

DownloadingTaskCardBase::DownloadingTaskCardBase(const TaskPtr &task, QWidget *parent)
    : TaskCardBase(parent)
    , hBoxLayout(new QHBoxLayout(this))
    , vBoxLayout(new QVBoxLayout)
    // As far apart as the figures were with a spacing of 5 between them.
    , infoLayout(_figureRow(2 * kTaskFigureSpacing + 5))
    , imageLabel(nullptr)
    , fileNameLabel(nullptr)
    , progressBar(nullptr)
    , speedIcon(nullptr)
    , speedLabel(nullptr)
    , openFolderButton(nullptr)
    , deleteButton(nullptr)
{
    this->task = task;
    imageLabel = new ImageLabel;
    fileNameLabel = new TaskNameLabel(task->fileName);
    progressBar = new ProgressBar;
    speedIcon = new IconWidget(SorvelIcon::SPEED_HIGH);
    speedLabel = new CaptionLabel(QStringLiteral("0MB/s"));
    openFolderButton = new ToolButton(SorvelIcon::FOLDER);
    deleteButton = new ToolButton(SorvelIcon::DELETE);
}

void DownloadingTaskCardBase::setTask(const TaskPtr &task)
{
    TaskCardBase::setTask(task);
    fileNameLabel->setText(task->fileName);
    _showFileIcon(imageLabel);
    speedLabel->setText(QStringLiteral("0MB/s"));
    _clearProgress();
}

void DownloadingTaskCardBase::_clearProgress()
{
    progressBar->setRange(0, 100);
    progressBar->reset();
    progressBar->ani->stop();
    progressBar->setVal(0);
}

void DownloadingTaskCardBase::_initCommonWidgets(const QString &openToolTip, const QString &deleteToolTip)
{
    _showFileIcon(imageLabel);
    speedIcon->setFixedSize(kTaskFigureIconSize);
    _setToolTip(openFolderButton, openToolTip);
    _setToolTip(deleteButton, deleteToolTip);
    _initFileNameLabel(fileNameLabel);
}

QList<QWidget *> DownloadingTaskCardBase::_commonWidgets() const
{
    return {checkBox, imageLabel, fileNameLabel, progressBar, speedIcon, speedLabel, openFolderButton, deleteButton};
}

void DownloadingTaskCardBase::_initCommonLayout(const QList<QWidget *> &buttons)
{
    _layoutRow(hBoxLayout, imageLabel, vBoxLayout, buttons);
    vBoxLayout->addWidget(fileNameLabel);
    vBoxLayout->addLayout(infoLayout);
    vBoxLayout->addWidget(progressBar);
}

void DownloadingTaskCardBase::_removeUnlessEnded(bool deleteFile)
{
    if (!task->isRunning())
        return;
    const TaskPtr removed = task;
    removeRunningTask(removed, deleteFile);
    emit deleted(removed);
}

void DownloadingTaskCardBase::_onOpenButtonClicked()
{
    // An unusable name would point at the save folder itself or above it.
    if (task->saveFolder.isEmpty() || !isSafeChildName(task->fileName))
        return;
    const QString folder = QDir(task->saveFolder).filePath(task->fileName);
    const QString title = QCoreApplication::translate("DownloadingTaskCard", "Open failed");
    if (!showInFolder(folder, noOpenerBar(this, title, folder)))
        showOpenFailure(OpenResult::Missing, title, folder,
                        QCoreApplication::translate("DownloadingTaskCard", "The folder does not exist: %1")
                            .arg(QDir::toNativeSeparators(folder)),
                        taskPageOf(this), Qt::Vertical);
}

// ---------------------------------------------------------------- VODDownloadingTaskCard

VODDownloadingTaskCard::VODDownloadingTaskCard(const TaskPtr &task, QWidget *parent)
    : DownloadingTaskCardBase(task, parent)
    , remainTimeIcon(new IconWidget(SorvelIcon::STOP_WATCH))
    , remainTimeLabel(new CaptionLabel(QStringLiteral("00:00:00")))
    , sizeIcon(new IconWidget(SorvelIcon::BOOK_SHELF))
    , sizeLabel(new CaptionLabel(QStringLiteral("0MB/0MB")))
{
    _initWidget();
}

void VODDownloadingTaskCard::_initWidget()
{
    remainTimeIcon->setFixedSize(kTaskFigureIconSize);
    sizeIcon->setFixedSize(kTaskFigureIconSize);
    _initCommonWidgets(QCoreApplication::translate("VODDownloadingTaskCard", "Show in folder"),
                       QCoreApplication::translate("VODDownloadingTaskCard", "Remove task"));
    _initLayout();
    _connectSignalToSlot();
}

void VODDownloadingTaskCard::setTask(const TaskPtr &task)
{
    DownloadingTaskCardBase::setTask(task);
    remainTimeLabel->setText(QStringLiteral("00:00:00"));
    sizeLabel->setText(QStringLiteral("0MB/0MB"));
}

void VODDownloadingTaskCard::_initLayout()
{
    _useHeldStyleSheets(_commonWidgets() << remainTimeIcon << remainTimeLabel << sizeIcon << sizeLabel);
    _initCommonLayout({openFolderButton, deleteButton});
    infoLayout->addWidget(_figure(speedIcon, speedLabel));
    infoLayout->addWidget(_figure(remainTimeIcon, remainTimeLabel));
    infoLayout->addWidget(_figure(sizeIcon, sizeLabel));
}

void VODDownloadingTaskCard::_connectSignalToSlot()
{
    connect(openFolderButton, &QAbstractButton::clicked, this, &VODDownloadingTaskCard::_onOpenButtonClicked);
    connect(deleteButton, &QAbstractButton::clicked, this, &VODDownloadingTaskCard::_onDeleteButtonClicked);
}

void VODDownloadingTaskCard::setInfo(const VODDownloadProgressInfo &info)
{
    speedLabel->setText(info.speed);
    remainTimeLabel->setText(info.remainTime);
    sizeLabel->setText(info.currentSize + QLatin1Char('/') + info.totalSize);
    progressBar->setRange(0, info.totalChunks);
    progressBar->setValue(info.currentChunk);
}

void VODDownloadingTaskCard::removeTask(bool deleteFile)
{
    _removeUnlessEnded(deleteFile);
}

// ---------------------------------------------------------------- UntoldDownloadingTaskCard

UntoldDownloadingTaskCard::UntoldDownloadingTaskCard(const TaskPtr &task, QWidget *parent)
    : DownloadingTaskCardBase(task, parent)
    , statusIcon(new DotInfoBadge(this, lumetta::InfoLevel::INFOAMTION))
    , statusLabel(
          new CaptionLabel(QCoreApplication::translate("UntoldDownloadingTaskCard", "Waiting for the downloader")))
{
    _initWidget();
}

void UntoldDownloadingTaskCard::_initWidget()
{
    statusIcon->setFixedSize(kTaskStatusDotSize);
    _initCommonWidgets(QCoreApplication::translate("UntoldDownloadingTaskCard", "Show in folder"),
                       QCoreApplication::translate("UntoldDownloadingTaskCard", "Remove task"));
    _initLayout();
    connect(openFolderButton, &QAbstractButton::clicked, this, &UntoldDownloadingTaskCard::_onOpenButtonClicked);
    connect(deleteButton, &QAbstractButton::clicked, this, &UntoldDownloadingTaskCard::_onDeleteButtonClicked);
}

void UntoldDownloadingTaskCard::_initLayout()
{
    _useHeldStyleSheets(_commonWidgets() << statusIcon << statusLabel);
    // The buttons stand where an on-demand card has them.
    _initCommonLayout({openFolderButton, deleteButton});
    // As tall as the figures with icons: the card keeps its height, and its
    // buttons their place, when its kind's card takes over.
    QWidget *status = _figure(statusIcon, statusLabel, Qt::AlignVCenter);
    status->setMinimumHeight(kTaskFigureIconSize.height());
    infoLayout->addWidget(status);
    // No speed is told before a progress line.
    speedIcon->setParent(this);
    speedLabel->setParent(this);
    speedIcon->hide();
    speedLabel->hide();
}

void UntoldDownloadingTaskCard::removeTask(bool deleteFile)
{
    _removeUnlessEnded(deleteFile);
}

// ---------------------------------------------------------------- LiveDownloadingTaskCard

LiveDownloadingTaskCard::LiveDownloadingTaskCard(const TaskPtr &task, QWidget *parent)
    : DownloadingTaskCardBase(task, parent)
    , timeIcon(new IconWidget(SorvelIcon::STOP_WATCH))
    , timeLabel(new CaptionLabel(QStringLiteral("00m00s/00m00s")))
    , statusIcon(new DotInfoBadge(this, lumetta::InfoLevel::SUCCESS))
    , statusLabel(new CaptionLabel(QCoreApplication::translate("LiveDownloadingTaskCard", "Recording")))
    , stopButton(nullptr)
{
    // Created after the delete button, as the shared part is built first.
    stopButton = new ToolButton(SorvelIcon::ACCEPT);
    _initWidget();
}

void LiveDownloadingTaskCard::_initWidget()
{
    // A quit stops the recordings too: the card says so while it waits.
    connect(z3i8zeService(), &Z3I8ZEService::stopping, this, [this](const TaskPtr &stopped) {
        if (stopped == task)
            _showRecording(false);
    });
    timeIcon->setFixedSize(kTaskFigureIconSize);
    statusIcon->setFixedSize(kTaskStatusDotSize);
    _initCommonWidgets(QCoreApplication::translate("LiveDownloadingTaskCard", "Show in folder"),
                       QCoreApplication::translate("LiveDownloadingTaskCard", "Remove task"));
    _setToolTip(stopButton, QCoreApplication::translate("LiveDownloadingTaskCard", "Stop recording"));
    _initLayout();
    _connectSignalToSlot();
}

void LiveDownloadingTaskCard::setTask(const TaskPtr &task)
{
    DownloadingTaskCardBase::setTask(task);
    timeLabel->setText(QStringLiteral("00m00s/00m00s"));
    _showRecording(true);
}

void LiveDownloadingTaskCard::_showRecording(bool recording)
{
    // Stopped, its recorder may merge a while: the card says so until the
    // end moves it, and a stop is not asked twice.
    const bool stopping = task && z3i8zeService()->isStopping(task);
    stopButton->setEnabled(!stopping);
    if (stopping) {
        // A quit waits for it to save what it recorded before the program goes.
        statusLabel->setText(z3i8zeService()->isQuitting()
                                 ? QCoreApplication::translate("LiveDownloadingTaskCard", "Saving")
                                 : QCoreApplication::translate("LiveDownloadingTaskCard", "Stopping"));
        statusIcon->setLevel(lumetta::InfoLevel::INFOAMTION);
        progressBar->pause();
    } else if (recording) {
        statusLabel->setText(QCoreApplication::translate("LiveDownloadingTaskCard", "Recording"));
        statusIcon->setLevel(lumetta::InfoLevel::SUCCESS);
        progressBar->resume();
    } else {
        statusLabel->setText(QCoreApplication::translate("LiveDownloadingTaskCard", "Waiting"));
        statusIcon->setLevel(lumetta::InfoLevel::WARNING);
        progressBar->pause();
    }
}

void LiveDownloadingTaskCard::_initLayout()
{
    _useHeldStyleSheets(_commonWidgets() << timeIcon << timeLabel << statusIcon << statusLabel << stopButton);
    _initCommonLayout({openFolderButton, stopButton, deleteButton});
    infoLayout->addWidget(_figure(statusIcon, statusLabel, Qt::AlignVCenter));
    infoLayout->addWidget(_figure(speedIcon, speedLabel, Qt::AlignVCenter));
    infoLayout->addWidget(_figure(timeIcon, timeLabel, Qt::AlignVCenter));
}

void LiveDownloadingTaskCard::_connectSignalToSlot()
{
    connect(openFolderButton, &QAbstractButton::clicked, this, &LiveDownloadingTaskCard::_onOpenButtonClicked);
    connect(deleteButton, &QAbstractButton::clicked, this, &LiveDownloadingTaskCard::_onDeleteButtonClicked);
    connect(stopButton, &QAbstractButton::clicked, this, &LiveDownloadingTaskCard::_onStopButtonClicked);
}

void LiveDownloadingTaskCard::setInfo(const LiveDownloadProgressInfo &info)
{
    speedLabel->setText(info.speed);
    timeLabel->setText(info.currentTime + QLatin1Char('/') + info.totalTime);
    progressBar->setValue(info.percent);
    _showRecording(info.status == LiveDownloadStatus::RECORDING);
}

void LiveDownloadingTaskCard::removeTask(bool deleteFile)
{
    // The list releases the card on deleted: only the local copy is used after it.
    const TaskPtr removed = task;
    emit deleted(removed);
    removeRunningTask(removed, deleteFile);
}

void LiveDownloadingTaskCard::_onStopButtonClicked()
{
    const TaskPtr asked = task;
    if (!asked)
        return;
    auto *box = new MessageBox(QCoreApplication::translate("LiveDownloadingTaskCard", "Stop recording"),
                               QCoreApplication::translate("LiveDownloadingTaskCard",
                                                           "Are you sure to stop recording the live stream?"),
                               window());
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (!_ask(box))
        return;
    // As for the delete question: the card may show another recording by now.
    if (task == asked || showsTask(asked))
        stopRecording();
    else
        emit stopConfirmed(asked);
}

void LiveDownloadingTaskCard::stopRecording()
{
    const TaskPtr stopped = task;
    bool stopping = false;
    try {
        stopping = downloadTaskService()->finishLiveRecordingTask(stopped);
    } catch (const std::invalid_argument &) {
        // No folder to name: the stop itself has been handled.
    }
    // Its end moves the card, once the recorder has ended; also of a stop
    // under way already (confirmed twice), which did nothing now.
    if (stopping || z3i8zeService()->isStopping(stopped)) {
        _showRecording(false);
        return;
    }
    // Nothing of it runs that would: the card goes now.
    emit deleted(stopped);
}

// ---------------------------------------------------------------- EndedTaskCardBase

EndedTaskCardBase::EndedTaskCardBase(const TaskPtr &task, QWidget *parent)
    : TaskCardBase(parent)
    , hBoxLayout(new QHBoxLayout(this))
    , vBoxLayout(new QVBoxLayout)
    // As far apart as the figures were with a spacing of 8 between them.
    , infoLayout(_figureRow(2 * kTaskFigureSpacing + 8))
    , imageLabel(nullptr)
    , fileNameLabel(nullptr)
    , createTimeIcon(nullptr)
    , createTimeLabel(nullptr)
    , sizeIcon(nullptr)
    , sizeLabel(nullptr)
    , sizeFigure(nullptr)
    , restartButton(nullptr)
    , deleteButton(nullptr)
{
    this->task = task;
    imageLabel = new ImageLabel;
    fileNameLabel = new TaskNameLabel(task->fileName);
    createTimeIcon = new IconWidget(SorvelIcon::DATE_TIME);
    createTimeLabel = new CaptionLabel(task->createTime.toString(QString::fromLatin1(kCreateTimeFormat)));
    sizeIcon = new IconWidget(SorvelIcon::BOOK_SHELF);
    sizeLabel = new CaptionLabel(task->size);
    restartButton = new ToolButton(SorvelIcon::UPDATE);
    deleteButton = new ToolButton(SorvelIcon::DELETE);
}

void EndedTaskCardBase::removeTask(bool deleteFile)
{
    const TaskPtr removed = task;
    try {
        _dropTask(removed, deleteFile);
    } catch (const std::invalid_argument &) {
        // The record has been dropped already; without a file name or folder
        // there are no files to name.
    }
    emit deleted(removed);
}

void EndedTaskCardBase::restart()
{
    emit signalBus()->restartTask(task);
}

void EndedTaskCardBase::setTask(const TaskPtr &task)
{
    TaskCardBase::setTask(task);
    fileNameLabel->setText(task->fileName);
    createTimeLabel->setText(task->createTime.toString(QString::fromLatin1(kCreateTimeFormat)));
    sizeLabel->setText(task->size);
    _showSize();
}

bool EndedTaskCardBase::_hasSize() const
{
    // A live recording has no total size worth showing.
    return !task->isLive;
}

void EndedTaskCardBase::_showSize()
{
    sizeIcon->setVisible(_hasSize());
    sizeLabel->setVisible(_hasSize());
    // Out of the row while hidden: a hidden figure would still take a slot.
    const bool inRow = infoLayout->indexOf(sizeFigure) >= 0;
    if (_hasSize() && !inRow) {
        infoLayout->addWidget(sizeFigure);
        sizeFigure->show();
    } else if (!_hasSize() && inRow) {
        infoLayout->removeWidget(sizeFigure);
        sizeFigure->hide();
    }
}

void EndedTaskCardBase::_initCommonWidgets(const QString &restartToolTip)
{
    createTimeIcon->setFixedSize(kTaskFigureIconSize);
    sizeIcon->setFixedSize(kTaskFigureIconSize);
    _setToolTip(restartButton, restartToolTip);
    _initFileNameLabel(fileNameLabel);
}

void EndedTaskCardBase::_initLayout(QWidget *middleButton)
{
    _useHeldStyleSheets({checkBox, imageLabel, fileNameLabel, createTimeIcon, createTimeLabel, sizeIcon, sizeLabel,
                         restartButton, middleButton, deleteButton});
    _layoutRow(hBoxLayout, imageLabel, vBoxLayout, {restartButton, middleButton, deleteButton});
    vBoxLayout->addWidget(fileNameLabel);
    vBoxLayout->addLayout(infoLayout);

    infoLayout->addWidget(_figure(createTimeIcon, createTimeLabel));
    sizeFigure = _figure(sizeIcon, sizeLabel);
    infoLayout->addWidget(sizeFigure);
    if (!_hasSize())
        _showSize();
}

// ---------------------------------------------------------------- SuccessTaskCard

SuccessTaskCard::SuccessTaskCard(const TaskPtr &task, QWidget *parent)
    : EndedTaskCardBase(task, parent)
    , openFolderButton(new ToolButton(SorvelIcon::FOLDER))
{
    imageLabel->setImage(defaultTaskCover());
    _initWidget();
}

void SuccessTaskCard::_initWidget()
{
    imageLabel->setScaledSize(kTaskCoverSize);
    imageLabel->setBorderRadius(kTaskCoverRadius, kTaskCoverRadius, kTaskCoverRadius, kTaskCoverRadius);
    _initCommonWidgets(QCoreApplication::translate("SuccessTaskCard", "Restart"));
    _setToolTip(openFolderButton, QCoreApplication::translate("SuccessTaskCard", "Show in folder"));
    _setToolTip(deleteButton, QCoreApplication::translate("SuccessTaskCard", "Remove task"));

    _showCover();
    _initLayout(openFolderButton);
    _connectSignalToSlot();
}

void SuccessTaskCard::setTask(const TaskPtr &task)
{
    EndedTaskCardBase::setTask(task);
    imageLabel->setImage(defaultTaskCover());
    imageLabel->setScaledSize(kTaskCoverSize);
    _showCover();
}

void SuccessTaskCard::_showCover()
{
    bool hasCover = false;
    try {
        hasCover = QFileInfo::exists(task->coverPath());
    } catch (const std::invalid_argument &) {
        // No file name, no cover: the default one stays.
    }
    if (hasCover)
        updateCover();
}

void SuccessTaskCard::_connectSignalToSlot()
{
    connect(openFolderButton, &QAbstractButton::clicked, this, &SuccessTaskCard::_onOpenButtonClicked);
    connect(deleteButton, &QAbstractButton::clicked, this, &SuccessTaskCard::_onDeleteButtonClicked);
    connect(restartButton, &QAbstractButton::clicked, this, &SuccessTaskCard::restart);
}

void SuccessTaskCard::updateCover()
{
    QString path;
    try {
        path = task->coverPath();
    } catch (const std::invalid_argument &) {
        return;
    }
    imageLabel->setImage(readTaskCover(path));
    imageLabel->setScaledSize(kTaskCoverSize);
}

void SuccessTaskCard::_dropTask(const TaskPtr &task, bool deleteFile)
{
    downloadTaskService()->removedSuccessTask(task, deleteFile);
}

void SuccessTaskCard::_onOpenButtonClicked()
{
    const QString title = QCoreApplication::translate("SuccessTaskCard", "Open failed");
    bool shown = false;
    QString video;
    try {
        video = task->videoPath();
        shown = downloadTaskService()->showInFolder(task, noOpenerBar(this, title, video));
    } catch (const std::invalid_argument &) {
        // Without a file name or folder there is no video to show.
    }
    if (!shown)
        showOpenFailure(OpenResult::Missing, title, video,
                        QCoreApplication::translate("SuccessTaskCard", "Video file have been deleted"),
                        taskPageOf(this));
}

// ---------------------------------------------------------------- FailedTaskCard

FailedTaskCard::FailedTaskCard(const TaskPtr &task, QWidget *parent)
    : EndedTaskCardBase(task, parent)
    , logButton(new ToolButton(SorvelIcon::COMMAND_PROMPT))
{
    _initWidget();
}

void FailedTaskCard::_initWidget()
{
    _showFileIcon(imageLabel);
    _initCommonWidgets(QCoreApplication::translate("FailedTaskCard", "Restart"));
    _setToolTip(logButton, QCoreApplication::translate("FailedTaskCard", "View log"));
    _setToolTip(deleteButton, QCoreApplication::translate("FailedTaskCard", "Remove task"));
    // The name has a tooltip of its own, for a name cut short: the reason is its note.
    _setToolTip(imageLabel, QString());
    _initLayout(logButton);
    _connectSignalToSlot();
}

void FailedTaskCard::setTask(const TaskPtr &task)
{
    EndedTaskCardBase::setTask(task);
    _showFileIcon(imageLabel);
    m_failureRead = false;
    fileNameLabel->setToolTipNote(QString());
    imageLabel->setToolTip(QString());
    if (underMouse())
        _readFailure();
}

void FailedTaskCard::enterEvent(QEnterEvent *e)
{
    // Before the name or the picture under the pointer is entered itself.
    _readFailure();
    EndedTaskCardBase::enterEvent(e);
}

void FailedTaskCard::_readFailure()
{
    if (m_failureRead || !task)
        return;
    m_failureRead = true;
    const QString id = task->id;
    // A stored row's record leaves the log's path out: it is read first.
    downloadTaskService()->readStoredTask(task, this, [this, id](const TaskPtr &stored) {
        if (!task || task->id != id)
            return; // the card shows another task by now
        const QString told = inLines(RunOutcome::toldFailure(*stored));
        fileNameLabel->setToolTipNote(told);
        imageLabel->setToolTip(told);
        for (QWidget *shown : {static_cast<QWidget *>(fileNameLabel), static_cast<QWidget *>(imageLabel)}) {
            // Entered while the row was read: its tooltip waits for the next entry otherwise.
            if (!told.isEmpty() && shown->underMouse()) {
                QEvent enter(QEvent::Enter);
                QCoreApplication::sendEvent(shown, &enter);
            }
        }
    });
}

void FailedTaskCard::_connectSignalToSlot()
{
    connect(logButton, &QAbstractButton::clicked, this, &FailedTaskCard::_onLogButtonClicked);
    connect(deleteButton, &QAbstractButton::clicked, this, &FailedTaskCard::_onDeleteButtonClicked);
    connect(restartButton, &QAbstractButton::clicked, this, &FailedTaskCard::restart);
}

void FailedTaskCard::_dropTask(const TaskPtr &task, bool deleteFile)
{
    downloadTaskService()->removeFailedTask(task, deleteFile);
}

bool FailedTaskCard::_hasSize() const
{
    // A failed run leaves no video: the size the downloader last told is of
    // no file the user has.
    return false;
}

void FailedTaskCard::_onLogButtonClicked()
{
    // A stored row's record leaves the log's path out: it is read first.
    downloadTaskService()->readStoredTask(task, this, [this](const TaskPtr &stored) {
        openLog(stored->logFile, taskPageOf(this));
    });
}

} // namespace cadmora
