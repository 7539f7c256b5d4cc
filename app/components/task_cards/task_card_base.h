#pragma once

#include "app/components/open_failure_bar.h"
#include "app/store/entity/task.h"

#include "toolkit/components/widgets/card_widget.h"

#include <QColor>
#include <QList>
#include <QSize>

class BodyLabel;
class CheckBox;
class ImageLabel;
class QDialog;
class QHBoxLayout;
class QVBoxLayout;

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
inline constexpr int kTaskFileNameFontSize = 18;
inline constexpr int kTaskToolTipDuration = 3000;
inline constexpr int kTaskSelectedPenWidth = 2;
inline constexpr QColor kTaskSelectedFillLight{0, 0, 0, 8};
inline constexpr QColor kTaskSelectedFillDark{255, 255, 255, 15};
inline constexpr int kOpenFailedDuration = kOpenFailureBarDuration;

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

    // The page that shows the card: a card's messages belong on it.
    QWidget *_page() const;
    // Shows on the card's page that nothing could show `path`, when the
    // desktop answers so after the card may be gone.
    OpenFailureHandler _noOpenerBar(const QString &title, const QString &path);

protected slots:
    void _onDeleteButtonClicked();
    void _onCheckedChanged();

private:
    // Enters selection mode with the card checked, or toggles its check.
    void _toggleSelection();

    int m_openQuestions = 0;
    QList<QWidget *> m_controls;
};

} // namespace cadmora
