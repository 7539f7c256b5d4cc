#pragma once

#include "toolkit/components/dialog_box/mask_dialog_base.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/frameless_window.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QVBoxLayout>

class BodyLabel;
class QDialog;

// The content of the two message dialogs: a title, a text wrapped to the width
// at hand and a button bar with OK and Cancel. No QObject of its own: the host
// dialog derives from it beside its Qt base and answers the hooks below.
class Ui_MessageBox
{
public:
    static constexpr int BUTTON_GROUP_HEIGHT = 81;
    static constexpr int LAYOUT_MARGIN = 24;
    static constexpr int LAYOUT_SPACING = 12;
    // One display column of the content is reckoned this wide.
    static constexpr int COLUMN_WIDTH = 9;
    static constexpr int MIN_BUDGET = 30;
    static constexpr int MAX_WINDOW_BUDGET = 140;
    static constexpr int MAX_INNER_BUDGET = 100;
    static constexpr int NO_PARENT_BUDGET = 100;

    virtual ~Ui_MessageBox() = default;
    Ui_MessageBox(const Ui_MessageBox &) = delete;
    Ui_MessageBox &operator=(const Ui_MessageBox &) = delete;

    // Selectable with the mouse, or no text interaction at all.
    void setContentCopyable(bool isCopyable);

    // The columns a content line may take, for the widths of this moment.
    int characterBudget() const;

    QString content;
    QLabel *titleLabel = nullptr;
    BodyLabel *contentLabel = nullptr;
    QFrame *buttonGroup = nullptr;
    PrimaryPushButton *yesButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QVBoxLayout *vBoxLayout = nullptr;
    QVBoxLayout *textLayout = nullptr;
    QHBoxLayout *buttonLayout = nullptr;

protected:
    Ui_MessageBox() = default;

    // Builds the content on parent, once, from the host's constructor.
    void _setUpUi(const QString &title, const QString &content, QWidget *parent);
    // Wraps the content anew for the current budget.
    void _adjustText();

    // The host dialog; its texts' translation context (fixed per host class,
    // so that a subclass finds the same catalogue entries); its two signals.
    virtual QDialog *_hostDialog() const = 0;
    virtual const char *_translationContext() const = 0;
    virtual void _emitYesSignal() = 0;
    virtual void _emitCancelSignal() = 0;

private:
    void initWidget();
    void initLayout();
    void setQss();
    void onYesButtonClicked();
    void onCancelButtonClicked();
};

// The message box drawn inside a window: the content above in the masked
// dialog's centre frame, re-wrapped whenever the window is resized.
class MessageBox : public MaskDialogBase, public Ui_MessageBox
{
    Q_OBJECT
public:
    static constexpr QColor BOX_SHADOW_COLOR{0, 0, 0, 50};
    static constexpr int BUTTON_GROUP_MIN_WIDTH = 280;

    MessageBox(const QString &title, const QString &content, QWidget *parent = nullptr);

    bool eventFilter(QObject *obj, QEvent *e) override;

signals:
    void yesSignal();
    void cancelSignal();

protected:
    QDialog *_hostDialog() const override;
    const char *_translationContext() const override;
    void _emitYesSignal() override { emit yesSignal(); }
    void _emitCancelSignal() override { emit cancelSignal(); }
};

// The same content in a frameless top-level window of fixed size, with a
// small title strip of its own in place of the library's title bar.
class Dialog : public FramelessDialog, public Ui_MessageBox
{
    Q_OBJECT
public:
    static constexpr QSize INITIAL_SIZE{240, 192};

    Dialog(const QString &title, const QString &content, QWidget *parent = nullptr);

    void setTitleBarVisible(bool isVisible);

    QLabel *windowTitleLabel;

signals:
    void yesSignal();
    void cancelSignal();

protected:
    QDialog *_hostDialog() const override;
    const char *_translationContext() const override;
    void _emitYesSignal() override { emit yesSignal(); }
    void _emitCancelSignal() override { emit cancelSignal(); }
};
