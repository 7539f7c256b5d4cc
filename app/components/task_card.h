#pragma once

#include "app/common/database/entity/task.h"
#include "app/components/open_failure_bar.h"
#include "app/components/task_name_label.h"
#include "app/service/run/download_progress_info.h"

#include "toolkit/components/dialog_box/message_box_base.h"
#include "toolkit/components/widgets/card_widget.h"

#include <QColor>
#include <QImage>
#include <QSize>

class BodyLabel;
class CaptionLabel;
class CheckBox;
class DotInfoBadge;
class IconWidget;
class ImageLabel;
class ProgressBar;
class QDialog;
class QEnterEvent;
class QHBoxLayout;
class QVBoxLayout;
class SubtitleLabel;
class ToolButton;

namespace lumetta {
class FlowLayout;
}

namespace cadmora {

// Sizes and colours the task cards share.
inline constexpr QSize kTaskCheckBoxSize{23, 23};
inline constexpr QSize kTaskFigureIconSize{16, 16};
inline constexpr QSize kTaskFileIconSize{32, 32};
inline constexpr QSize kTaskStatusDotSize{10, 10};
// Between a figure's icon and its text, and between the rows of figures
// that a narrow card stacks.
inline constexpr int kTaskFigureSpacing = 3;
inline constexpr QSize kTaskCoverSize{112, 63};
inline constexpr int kTaskCoverRadius = 4;
inline constexpr int kTaskFileNameFontSize = 18;
inline constexpr int kTaskToolTipDuration = 3000;
inline constexpr int kTaskSelectedPenWidth = 2;
inline constexpr QColor kTaskSelectedFillLight{0, 0, 0, 8};
inline constexpr QColor kTaskSelectedFillDark{255, 255, 255, 15};
inline constexpr int kDeleteDialogMinWidth = 330;
inline constexpr int kOpenFailedDuration = kOpenFailureBarDuration;
inline constexpr auto kDefaultCoverPath = ":/app/images/DefaultCover.jpg";
inline constexpr auto kCreateTimeFormat = "yyyy-MM-dd hh:mm:ss";

// The default cover, decoded once at the size a card shows it and shared by
// every card (the picture is implicitly shared).
QImage defaultTaskCover();
// The image at `path` decoded straight to the size a card shows it; null when
// it cannot be read.
QImage readTaskCover(const QString &path);

// Lets `holder`, an ancestor of many cards (a list), hold the sheets of the
// toolkit families a card is made of. A card made with the holder or one of
// its descendants as parent then has its widgets styled by those, instead of
// each widget parsing a sheet of its own.
void holdTaskCardStyleSheets(QWidget *holder);

// What every task card has: selection by click with a check box, the selected
// look, and the delete question that ends in the card's own removeTask.
class TaskCardBase : public CardWidget
{
    Q_OBJECT
public:
    explicit TaskCardBase(QWidget *parent = nullptr);

    // Leaving unchecks the box, after the flag has become false.
    void setSelectionMode(bool enter);
    bool isChecked() const;
    void setChecked(bool checked);

    // Drops the task through the download-task service and emits deleted.
    virtual void removeTask(bool deleteFile = false) = 0;
    // Asks for the task to be run again; cards of running tasks have nothing to run.
    virtual void restart() {}

    // Shows another task, as a card made for it would: a list re-uses its
    // cards for the rows that come into view. Selection is the caller's.
    virtual void setTask(const TaskPtr &task);
    // Acts for another task without showing it (for a row out of view): what
    // the card's actions do takes the task alone, and showing it costs a
    // look at its file's type, which hundreds of rows deleted at once add up.
    void actFor(const TaskPtr &task) { this->task = task; }
    // The label of the file name, the one text that wraps, or nullptr: how a
    // list sizes the rows it shows no card for.
    virtual BodyLabel *nameLabel() const { return nullptr; }

    // Whether the card shows the task of that id.
    bool showsTask(const TaskPtr &other) const { return task && other && task->id == other->id; }
    // A question of the card is open: its answer still needs the card, which
    // a list may give to other rows meanwhile but does not destroy.
    bool isAsking() const { return m_openQuestions > 0; }

    // The card's controls in reading order: the check box, then the buttons
    // left to right.
    const QList<QWidget *> &controls() const { return m_controls; }
    // Those of them the keyboard can reach now: shown and enabled.
    QList<QWidget *> keyboardStops() const;

    TaskPtr task;
    CheckBox *checkBox;
    bool isSelectionMode = false;

signals:
    void deleted(const cadmora::TaskPtr &task);
    void checkedChanged(bool checked);
    // The delete question was confirmed for a task that the card shows no
    // more (it went to another row meanwhile): whoever holds the task's row
    // removes it.
    void removeConfirmed(const cadmora::TaskPtr &task, bool deleteFile);
    // A question asked from the card's control at `control` (an index into
    // controls()) was answered when the card showed another task: the focus
    // it got back belongs with `asked`, wherever that is now. `reason` keeps
    // whether the keyboard had brought the focus there.
    void focusOutlivedTask(const cadmora::TaskPtr &asked, int control, Qt::FocusReason reason);

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    // Ctrl+Space on a control selects the card as a click on it does.
    bool eventFilter(QObject *watched, QEvent *e) override;

    // Runs the question modally: whether it was accepted while the card
    // still exists (after false the card may be gone).
    bool _ask(QDialog *question);

    // The row every card is made of: check box, picture, the text column and
    // the buttons at the right end.
    void _layoutRow(QHBoxLayout *hBoxLayout, QWidget *imageLabel, QVBoxLayout *vBoxLayout,
                    const QList<QWidget *> &buttons);
    void _initFileNameLabel(BodyLabel *label);
    // The row of a card's figures: side by side, and on a card too narrow
    // for them one under another; `spacing` apart within a line.
    static lumetta::FlowLayout *_figureRow(int spacing);
    // A figure of the row: its icon and its text.
    static QWidget *_figure(QWidget *icon, QWidget *text, Qt::Alignment iconAlignment = {});
    // The picture of a card without a cover: the file-type icon of the video.
    void _showFileIcon(ImageLabel *label);
    // A tooltip shown by the toolkit's filter, for the cards' usual time.
    static void _setToolTip(QWidget *button, const QString &text);
    // Called with every widget of the card before the layout takes them in:
    // under a holder of the card sheets they give up their own.
    void _useHeldStyleSheets(const QList<QWidget *> &widgets);

protected slots:
    void _onDeleteButtonClicked();
    void _onCheckedChanged();

private:
    // Enters selection mode with the card checked, or toggles its check.
    void _toggleSelection();

    int m_openQuestions = 0;
    QList<QWidget *> m_controls;
};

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

// What both downloading cards share: the file icon and name over a row of
// figures and the progress bar, and the buttons to reveal the task's
// temporary folder and to remove the task.
class DownloadingTaskCardBase : public TaskCardBase
{
    Q_OBJECT
public:
    void setTask(const TaskPtr &task) override;
    BodyLabel *nameLabel() const override { return fileNameLabel; }

    QHBoxLayout *hBoxLayout;
    QVBoxLayout *vBoxLayout;
    lumetta::FlowLayout *infoLayout;
    ImageLabel *imageLabel;
    TaskNameLabel *fileNameLabel;
    ProgressBar *progressBar;
    IconWidget *speedIcon;
    CaptionLabel *speedLabel;
    ToolButton *openFolderButton;
    ToolButton *deleteButton;

protected:
    DownloadingTaskCardBase(const TaskPtr &task, QWidget *parent);

    // Sizes, tooltips and the name font of the shared members.
    void _initCommonWidgets(const QString &openToolTip, const QString &deleteToolTip);
    // The row and the column; the figures row is the concrete card's.
    void _initCommonLayout(const QList<QWidget *> &buttons);
    // The shared widgets, for _useHeldStyleSheets.
    QList<QWidget *> _commonWidgets() const;
    // The progress bar empty, without sliding there from another task's value.
    void _clearProgress();
    // Removes the task as its Delete does, unless it has ended meanwhile:
    // its end moves the card instead.
    void _removeUnlessEnded(bool deleteFile);

protected slots:
    // The temporary folder: <save folder>/<file name>; nothing when it is missing.
    void _onOpenButtonClicked();
};

// A running on-demand download: speed, remaining time, size and chunks.
class VODDownloadingTaskCard : public DownloadingTaskCardBase
{
    Q_OBJECT
public:
    explicit VODDownloadingTaskCard(const TaskPtr &task, QWidget *parent = nullptr);

    // The figures of a card before its first record.
    void setTask(const TaskPtr &task) override;
    void setInfo(const VODDownloadProgressInfo &info);
    // Ignored once the task has ended: its end moves the card instead.
    void removeTask(bool deleteFile = false) override;

    IconWidget *remainTimeIcon;
    CaptionLabel *remainTimeLabel;
    IconWidget *sizeIcon;
    CaptionLabel *sizeLabel;

private:
    void _initWidget();
    void _initLayout();
    void _connectSignalToSlot();
};

// A running live recording: its state, speed and recorded time; it can be
// stopped, keeping what was recorded.
class LiveDownloadingTaskCard : public DownloadingTaskCardBase
{
    Q_OBJECT
public:
    explicit LiveDownloadingTaskCard(const TaskPtr &task, QWidget *parent = nullptr);

    // Recording, and the figures of a card before its first record.
    void setTask(const TaskPtr &task) override;
    void setInfo(const LiveDownloadProgressInfo &info);
    void removeTask(bool deleteFile = false) override;
    // Ends the recording, keeping what was recorded: the card says it is
    // stopping until the recording's end moves it; it emits deleted when
    // nothing of the recording runs any more.
    void stopRecording();

    IconWidget *timeIcon;
    CaptionLabel *timeLabel;
    DotInfoBadge *statusIcon;
    CaptionLabel *statusLabel;
    ToolButton *stopButton;

signals:
    // As removeConfirmed, for the stop question.
    void stopConfirmed(const cadmora::TaskPtr &task);

private slots:
    void _onStopButtonClicked();

private:
    void _initWidget();
    void _initLayout();
    void _connectSignalToSlot();
    // The state label, dot and bar colour of recording or waiting, or of
    // stopping once its stop began, the user's or a quit's, whose wait says
    // it is being saved (its stop button then not pressable).
    void _showRecording(bool recording);
};

// A running download whose live check told nothing, until its downloader's
// first progress line tells whether it is a recording: it claims neither
// kind, shows no figures of one, and offers no stop.
class UntoldDownloadingTaskCard : public DownloadingTaskCardBase
{
    Q_OBJECT
public:
    explicit UntoldDownloadingTaskCard(const TaskPtr &task, QWidget *parent = nullptr);

    // Ignored once the task has ended: its end moves the card instead.
    void removeTask(bool deleteFile = false) override;

    DotInfoBadge *statusIcon;
    CaptionLabel *statusLabel;

private:
    void _initWidget();
    void _initLayout();
};

// What the finished and the failed card share: the name over the creation
// time and size, and the restart button.
class EndedTaskCardBase : public TaskCardBase
{
    Q_OBJECT
public:
    // The record goes (and the files with deleteFile), then deleted.
    void removeTask(bool deleteFile = false) override;
    // Emits the restart request; the card and the record stay.
    void restart() override;
    void setTask(const TaskPtr &task) override;
    BodyLabel *nameLabel() const override { return fileNameLabel; }

    QHBoxLayout *hBoxLayout;
    QVBoxLayout *vBoxLayout;
    lumetta::FlowLayout *infoLayout;
    ImageLabel *imageLabel;
    TaskNameLabel *fileNameLabel;
    IconWidget *createTimeIcon;
    CaptionLabel *createTimeLabel;
    IconWidget *sizeIcon;
    CaptionLabel *sizeLabel;
    // The size with its icon, in the row only while the task has a size.
    QWidget *sizeFigure;
    ToolButton *restartButton;
    ToolButton *deleteButton;

protected:
    EndedTaskCardBase(const TaskPtr &task, QWidget *parent);

    // Sizes, the restart tooltip and the name font.
    void _initCommonWidgets(const QString &restartToolTip);
    // The row with `middleButton` between restart and delete.
    void _initLayout(QWidget *middleButton);
    // Has the download-task service drop the record (and the files).
    virtual void _dropTask(const TaskPtr &task, bool deleteFile) = 0;
    // Whether the task's size is worth showing: a live recording has none.
    virtual bool _hasSize() const;
    void _showSize();
};

// A finished task: its cover, and its video revealed in the file manager.
class SuccessTaskCard : public EndedTaskCardBase
{
    Q_OBJECT
public:
    explicit SuccessTaskCard(const TaskPtr &task, QWidget *parent = nullptr);

    // The task's cover when its file exists, else the default one.
    void setTask(const TaskPtr &task) override;
    void updateCover();

    ToolButton *openFolderButton;

protected:
    void _dropTask(const TaskPtr &task, bool deleteFile) override;

private slots:
    void _onOpenButtonClicked();

private:
    void _initWidget();
    void _connectSignalToSlot();
    void _showCover();
};

// A failed task: its log can be opened.
class FailedTaskCard : public EndedTaskCardBase
{
    Q_OBJECT
public:
    explicit FailedTaskCard(const TaskPtr &task, QWidget *parent = nullptr);

    void setTask(const TaskPtr &task) override;

    ToolButton *logButton;

protected:
    void _dropTask(const TaskPtr &task, bool deleteFile) override;
    bool _hasSize() const override;
    void enterEvent(QEnterEvent *e) override;

private slots:
    void _onLogButtonClicked();

private:
    void _initWidget();
    void _connectSignalToSlot();
    // Puts why the task failed, as its log ends with it, on the card's name
    // and picture as their tooltip: read once the pointer comes, as a
    // list's worth of cards would read as many logs for nothing.
    void _readFailure();

    bool m_failureRead = false;
};

} // namespace cadmora
