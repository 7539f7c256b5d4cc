#pragma once

#include <QToolButton>
#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class QTimer;

// The toast's small painted cross.
class StateCloseButton : public QToolButton
{
    Q_OBJECT
public:
    static constexpr int SIZE = 12;
    static constexpr double HOVER_OPACITY = 0.8;
    static constexpr double PRESSED_OPACITY = 0.6;

    explicit StateCloseButton(QWidget *parent = nullptr);

    bool isPressed = false;
    bool isEnter = false;

protected:
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
};

// A toast in the accent colour that shows a running operation: a spinning glyph,
// a title, a line of content and a close button. Once done it waits, fades out
// and deletes itself, so owners hold it by QPointer.
class StateToolTip : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ROTATE_INTERVAL = 50;
    static constexpr int DELTA_ANGLE = 20;
    static constexpr int FADE_DELAY = 1000;
    static constexpr int FADE_DURATION = 200;
    static constexpr int TOAST_HEIGHT = 51;
    static constexpr int EXTRA_WIDTH = 56;
    static constexpr int CONTENT_MIN_WIDTH = 200;
    static constexpr QPoint TITLE_POS{32, 9};
    static constexpr QPoint CONTENT_POS{12, 27};
    // At least this between the title's line and the content's, and below the content's.
    static constexpr int TITLE_GAP = 1;
    static constexpr int BOTTOM_ROOM = 8;
    static constexpr int CLOSE_RIGHT = 24;
    static constexpr int CLOSE_TOP = 19;
    static constexpr QPoint GLYPH_CENTRE{19, 18};
    static constexpr int GLYPH_SIZE = 16;
    // Slots in the parent: right-aligned this far inside, stacked from this top.
    static constexpr int SLOT_RIGHT = 24;
    static constexpr int SLOT_TOP = 50;
    static constexpr int SLOT_GAP = 16;
    static constexpr int SLOT_COUNT = 10;

    StateToolTip(const QString &title, const QString &content, QWidget *parent = nullptr);

    // Neither resizes the toast: its size is fixed at construction, taller
    // than TOAST_HEIGHT only for glyphs taller than Latin ones.
    void setTitle(const QString &title);
    void setContent(const QString &content);
    // Done shows the check mark and fades the toast out FADE_DELAY later.
    void setState(bool isDone = false);
    // The first free slot below the toasts already shown in the parent.
    QPoint getSuitablePos() const;

    QString title;
    QString content;
    QLabel *titleLabel;
    QLabel *contentLabel;
    QTimer *rotateTimer;
    QGraphicsOpacityEffect *opacityEffect;
    QPropertyAnimation *animation;
    StateCloseButton *closeButton;
    bool isDone = false;
    int rotateAngle = 0;
    int deltaAngle = DELTA_ANGLE;

signals:
    void closedSignal();

protected:
    void paintEvent(QPaintEvent *e) override;

private slots:
    void onCloseButtonClicked();
    void fadeOut();
    void rotateTimerFlowSlot();

private:
    void initWidget();
    void setQss();
    void initLayout();
};
