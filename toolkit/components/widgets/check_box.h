#pragma once

#include <QCheckBox>
#include <QColor>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>

#include "toolkit/base/icon.h"

class QEnterEvent;

namespace lumetta {

// The check mark and the dash drawn into a checked or partially checked box.
// Members are statically allocated singletons, compared by identity.
class CheckBoxIcon final : public SorvelIconBase
{
public:
    static const CheckBoxIcon ACCEPT, PARTIAL_ACCEPT;

    QString name() const { return QString::fromLatin1(m_name); }
    QString value() const { return QString::fromLatin1(m_value); }

    // ":/lumetta/images/check_box/" + value + "_" + the reversed colour word + ".svg":
    // a white glyph on the light theme's accent fill, a black one on the dark's.
    QString path(Theme theme = Theme::AUTO) const override;
    static const QList<const CheckBoxIcon *> &members();

    CheckBoxIcon(const CheckBoxIcon &) = delete;
    CheckBoxIcon &operator=(const CheckBoxIcon &) = delete;

private:
    constexpr CheckBoxIcon(const char *name, const char *value) : m_name(name), m_value(value) {}

    const char *m_name;
    const char *m_value;
};

// The eight looks of a check box.
enum class CheckBoxState {
    NORMAL = 0,
    HOVER = 1,
    PRESSED = 2,
    CHECKED = 3,
    CHECKED_HOVER = 4,
    CHECKED_PRESSED = 5,
    DISABLED = 6,
    CHECKED_DISABLED = 7,
};

} // namespace lumetta

// A check box whose indicator is painted by the toolkit in the colours of its
// state; the label is Qt's, laid out by the family's style sheet.
class CheckBox : public QCheckBox
{
    Q_OBJECT
public:
    static constexpr qreal kIndicatorRadius = 4.5;
    static constexpr qreal kDisabledGlyphOpacity = 0.8;

    explicit CheckBox(QWidget *parent = nullptr);
    explicit CheckBox(const QString &text, QWidget *parent = nullptr);

    bool isPressed = false;
    bool isHover = false;

    // The state and its colours, worked out anew at every call.
    lumetta::CheckBoxState _state() const;
    QColor _borderColor() const;
    QColor _backgroundColor() const;
    // Where the indicator is painted: the style's indicator rectangle.
    QRect indicatorRect() const;

protected:
    bool event(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    std::optional<QSize> _ownerFixedSize;
};
