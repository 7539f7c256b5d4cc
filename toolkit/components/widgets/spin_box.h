#pragma once

#include <QApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QList>
#include <QPainter>
#include <QSpinBox>
#include <QString>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "toolkit/base/color.h"
#include "toolkit/base/icon.h"
#include "toolkit/common/font.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/flyout.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/menu.h"
#include "toolkit/components/widgets/scroll_area.h"

namespace lumetta {

// The up and down chevrons of the spin boxes. Members are statically
// allocated singletons, compared by identity.
class SpinIcon final : public SorvelIconBase
{
public:
    static const SpinIcon UP, DOWN;

    QString name() const { return QString::fromLatin1(m_name); }
    QString value() const { return QString::fromLatin1(m_value); }

    // ":/lumetta/images/spin_box/" + value + "_" + getIconColor(theme) + ".svg"
    QString path(Theme theme = Theme::AUTO) const override;
    static const QList<const SpinIcon *> &members();

    SpinIcon(const SpinIcon &) = delete;
    SpinIcon &operator=(const SpinIcon &) = delete;

private:
    constexpr SpinIcon(const char *name, const char *value) : m_name(name), m_value(value) {}

    const char *m_name;
    const char *m_value;
};

constexpr int kSpinBoxHeight = 33;

// Lifts a flyout on show (its window `flyout`, what it draws `body`) clear
// of the band of lasting bars at the foot of the page that holds `opener`:
// what a bar tells stays readable while the flyout is open.
void keepClearOfBarBand(QWidget *flyout, const QWidget *body, const QWidget *opener);
// Half the compact button's height less this lifts the flyout above the field.
constexpr int kSpinFlyoutLift = 46;
constexpr int kSpinFlyoutLeft = -12;

} // namespace lumetta

// The step button of the inline spin boxes.
class SpinButton : public QToolButton
{
    Q_OBJECT
public:
    static constexpr double kDisabledOpacity = 0.36;
    static constexpr double kPressedOpacity = 0.7;

    explicit SpinButton(const lumetta::SpinIcon &icon, QWidget *parent = nullptr);

    const lumetta::SpinIcon &icon() const { return *_icon; }

    bool isPressed = false;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    const lumetta::SpinIcon *_icon;
};

// The compact spin boxes' narrow button with both chevrons; it opens the flyout.
class CompactSpinButton : public QToolButton
{
    Q_OBJECT
public:
    explicit CompactSpinButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;
};

// The compact spin boxes' flyout content: a large up button over a large down button.
class SpinFlyoutView : public FlyoutViewBase
{
    Q_OBJECT
public:
    explicit SpinFlyoutView(QWidget *parent = nullptr);

    TransparentToolButton *upButton;
    TransparentToolButton *downButton;
    QVBoxLayout *vBoxLayout;

protected:
    void paintEvent(QPaintEvent *e) override;
};

namespace lumetta {

// Step buttons repeat while held exactly when their spin box is accelerated,
// checked at each press: Qt's own setAccelerated, which a QAbstractSpinBox
// pointer reaches instead of the family's, counts too.
class StepRepeatFollower : public QObject
{
    Q_OBJECT
public:
    StepRepeatFollower(QAbstractSpinBox *box, const QList<QAbstractButton *> &buttons);
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    QAbstractSpinBox *m_box;
};

// What reaches a compact spin box's open pop-up belongs to the field. Keys:
// the pop-up has nothing to focus; Tab and Backtab close it and move on from
// the field, Escape only closes it, every other key edits the field. A press
// outside the pop-up closes it and goes on to what lies under the pointer, as
// if the pop-up had not been there: the first click into another field takes
// the focus there (Qt replays such a press only when its grab for the pop-up
// succeeded, which the window system may refuse). A press on the box's own
// pop-up button only closes the pop-up.
class SpinFlyoutInput : public QObject
{
    Q_OBJECT
public:
    SpinFlyoutInput(QAbstractSpinBox *box, QWidget *flyout, QWidget *opener);
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    bool _key(QWidget *flyout, QEvent *e);
    bool _pressOutside(QWidget *flyout, const QMouseEvent *press);

    QAbstractSpinBox *m_box;
    QWidget *m_opener;
};

// What every spin box shares over its Qt class: the style sheet, the 33 px
// height, the toolkit's edit menu, the focus underline and the spin symbol.
template <class Q>
class SpinBoxBase : public Q
{
public:
    explicit SpinBoxBase(QWidget *parent = nullptr) : Q(parent), hBoxLayout(new QHBoxLayout(this))
    {
        this->setProperty("transparent", true);
        SorvelStyleSheet::SPIN_BOX.apply(this);
        this->setButtonSymbols(QAbstractSpinBox::NoButtons);
        this->setFixedHeight(kSpinBoxHeight);
        lumetta::setFont(this);
        this->setAttribute(Qt::WA_MacShowFocusRect, false);
        this->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(this, &QWidget::customContextMenuRequested, this, &SpinBoxBase::_showContextMenu);
    }

    // QAbstractSpinBox's is not virtual; the symbol also follows read-only
    // changes made through the Qt class (see changeEvent).
    void setReadOnly(bool isReadOnly)
    {
        Q::setReadOnly(isReadOnly);
        _followReadOnly();
    }

    // Set whether the spin symbol is visible.
    virtual void setSymbolVisible(bool isVisible)
    {
        this->setProperty("symbolVisible", isVisible);
        // Evaluates the sheet's property selectors anew.
        this->setStyle(QApplication::style());
    }

    QHBoxLayout *hBoxLayout;

protected:
    void _showContextMenu(const QPoint &pos)
    {
        execTransientMenu(new LineEditMenu(this->lineEdit()), this->mapToGlobal(pos));
    }

    void _drawBorderBottom()
    {
        if (this->hasFocus())
            paintUnderline(this, kLineEditUnderlineHeight, themeColor());
    }

    void paintEvent(QPaintEvent *e) override
    {
        Q::paintEvent(e);
        _drawBorderBottom();
    }

    void changeEvent(QEvent *e) override
    {
        Q::changeEvent(e);
        // Qt's setReadOnly reaches here even through a QAbstractSpinBox pointer.
        if (e->type() == QEvent::ReadOnlyChange)
            _followReadOnly();
    }

private:
    // The symbol is hidden exactly while the field is read-only.
    void _followReadOnly()
    {
        if (this->property("symbolVisible") != QVariant(!this->isReadOnly()))
            setSymbolVisible(!this->isReadOnly());
    }
};

// The inline form: two small step buttons inside the field's right end.
template <class Q>
class InlineSpinBoxBase : public SpinBoxBase<Q>
{
public:
    explicit InlineSpinBoxBase(QWidget *parent = nullptr)
        : SpinBoxBase<Q>(parent),
          upButton(new SpinButton(SpinIcon::UP, this)),
          downButton(new SpinButton(SpinIcon::DOWN, this))
    {
        this->hBoxLayout->setContentsMargins(0, 4, 4, 4);
        this->hBoxLayout->setSpacing(5);
        this->hBoxLayout->addWidget(upButton, 0, Qt::AlignRight);
        this->hBoxLayout->addWidget(downButton, 0, Qt::AlignRight);
        this->hBoxLayout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QObject::connect(upButton, &QToolButton::clicked, this, &Q::stepUp);
        QObject::connect(downButton, &QToolButton::clicked, this, &Q::stepDown);
        new StepRepeatFollower(this, {upButton, downButton});
    }

    void setSymbolVisible(bool isVisible) override
    {
        SpinBoxBase<Q>::setSymbolVisible(isVisible);
        upButton->setVisible(isVisible);
        downButton->setVisible(isVisible);
    }

    // QAbstractSpinBox's is not virtual: this acts for callers of the family.
    void setAccelerated(bool on)
    {
        Q::setAccelerated(on);
        upButton->setAutoRepeat(on);
        downButton->setAutoRepeat(on);
    }

    SpinButton *upButton;
    SpinButton *downButton;
};

// The compact form: one narrow button that opens a flyout of two large
// step buttons above the field, also whenever the field takes the focus.
template <class Q>
class CompactSpinBoxBase : public SpinBoxBase<Q>
{
public:
    explicit CompactSpinBoxBase(QWidget *parent = nullptr)
        : SpinBoxBase<Q>(parent),
          compactSpinButton(new CompactSpinButton(this)),
          spinFlyoutView(new SpinFlyoutView(this)),
          // Kept when it closes: the one flyout serves every opening.
          spinFlyout(new Flyout(spinFlyoutView, this, false))
    {
        this->hBoxLayout->setContentsMargins(0, 0, 0, 0);
        this->hBoxLayout->addWidget(compactSpinButton, 0, Qt::AlignRight);
        this->hBoxLayout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QObject::connect(compactSpinButton, &QToolButton::clicked, this, &CompactSpinBoxBase::_showFlyout);
        QObject::connect(spinFlyoutView->upButton, &QToolButton::clicked, this, &Q::stepUp);
        QObject::connect(spinFlyoutView->downButton, &QToolButton::clicked, this, &Q::stepDown);
        new StepRepeatFollower(this, {spinFlyoutView->upButton, spinFlyoutView->downButton});
        new SpinFlyoutInput(this, spinFlyout, compactSpinButton);
        spinFlyout->hide();
    }

    void setAccelerated(bool on)
    {
        Q::setAccelerated(on);
        spinFlyoutView->upButton->setAutoRepeat(on);
        spinFlyoutView->downButton->setAutoRepeat(on);
    }

    void setSymbolVisible(bool isVisible) override
    {
        SpinBoxBase<Q>::setSymbolVisible(isVisible);
        compactSpinButton->setVisible(isVisible);
    }

    CompactSpinButton *compactSpinButton;
    SpinFlyoutView *spinFlyoutView;
    Flyout *spinFlyout;

protected:
    void focusInEvent(QFocusEvent *e) override
    {
        Q::focusInEvent(e);
        _showFlyout();
    }

    void _showFlyout()
    {
        // Visibility first: a closing flyout hands the focus back while still
        // visible, and that focus must not open it again; nor the activation
        // it gives back when it closed before it had the keys.
        if (spinFlyout->isVisible() || spinFlyout->activationHandback->isHandingBack() || this->isReadOnly()
            || !bringIntoSight(this))
            return;
        const int y = static_cast<int>(compactSpinButton->height() / 2.0 - kSpinFlyoutLift);
        spinFlyout->exec(compactSpinButton->mapToGlobal(QPoint(kSpinFlyoutLeft, y)), FlyoutAnimationType::FADE_IN);
        keepClearOfBarBand(spinFlyout, spinFlyoutView, compactSpinButton);
    }
};

} // namespace lumetta

// The ten concrete classes, written out so that each carries its own
// meta-object: the sheet's type selectors match on the class name.
class SpinBox : public lumetta::InlineSpinBoxBase<QSpinBox>
{
    Q_OBJECT
public:
    explicit SpinBox(QWidget *parent = nullptr) : InlineSpinBoxBase(parent) {}
};

class CompactSpinBox : public lumetta::CompactSpinBoxBase<QSpinBox>
{
    Q_OBJECT
public:
    explicit CompactSpinBox(QWidget *parent = nullptr) : CompactSpinBoxBase(parent) {}
};

class DoubleSpinBox : public lumetta::InlineSpinBoxBase<QDoubleSpinBox>
{
    Q_OBJECT
public:
    explicit DoubleSpinBox(QWidget *parent = nullptr) : InlineSpinBoxBase(parent) {}
};

class CompactDoubleSpinBox : public lumetta::CompactSpinBoxBase<QDoubleSpinBox>
{
    Q_OBJECT
public:
    explicit CompactDoubleSpinBox(QWidget *parent = nullptr) : CompactSpinBoxBase(parent) {}
};

class TimeEdit : public lumetta::InlineSpinBoxBase<QTimeEdit>
{
    Q_OBJECT
public:
    explicit TimeEdit(QWidget *parent = nullptr) : InlineSpinBoxBase(parent) {}
};

class CompactTimeEdit : public lumetta::CompactSpinBoxBase<QTimeEdit>
{
    Q_OBJECT
public:
    explicit CompactTimeEdit(QWidget *parent = nullptr) : CompactSpinBoxBase(parent) {}
};

class DateTimeEdit : public lumetta::InlineSpinBoxBase<QDateTimeEdit>
{
    Q_OBJECT
public:
    explicit DateTimeEdit(QWidget *parent = nullptr) : InlineSpinBoxBase(parent) {}
};

class CompactDateTimeEdit : public lumetta::CompactSpinBoxBase<QDateTimeEdit>
{
    Q_OBJECT
public:
    explicit CompactDateTimeEdit(QWidget *parent = nullptr) : CompactSpinBoxBase(parent) {}
};

class DateEdit : public lumetta::InlineSpinBoxBase<QDateEdit>
{
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr) : InlineSpinBoxBase(parent) {}
};

class CompactDateEdit : public lumetta::CompactSpinBoxBase<QDateEdit>
{
    Q_OBJECT
public:
    explicit CompactDateEdit(QWidget *parent = nullptr) : CompactSpinBoxBase(parent) {}
};
