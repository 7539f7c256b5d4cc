#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <optional>

#include "toolkit/components/widgets/button.h"

class CycleListWidget;
class PickerPanel;
class QFrame;
class QGraphicsDropShadowEffect;
class QHBoxLayout;
class QListWidgetItem;
class QPropertyAnimation;
class QVBoxLayout;

class PickerColumnFormatter;

namespace lumetta {

using PickerFormatterPtr = std::shared_ptr<PickerColumnFormatter>;

// Cells and panel rows.
constexpr int kPickerCellHeight = 30;
constexpr int kPickerItemHeight = 37;
// Room a tight column leaves around its widest text.
constexpr int kPickerTightPadding = 30;
// The panel opens this far above the picker, so that its middle row lies over it.
constexpr int kPickerPanelTop = -148;
constexpr int kPickerPanelAniDuration = 150;
constexpr int kPickerMaskRadius = 5;

// The values first..last, both included, as column items.
QVariantList pickerRange(int first, int last);

// The text form of a column value: an integer's decimal digits, a text as it is.
QString pickerValueText(const QVariant &value);

// Where the picker asks its panel to open, in the picker's own coordinates:
// centred over a picker of the given width.
QPoint pickerPanelOffset(int viewHintWidth, int pickerWidth);

// Texts of a value list (as PickerBase::value() gives it): no value becomes a null text.
QStringList pickerTexts(const QVariantList &values);

} // namespace lumetta

// Turns a column value into the text shown and back. Formatters hold no state
// and may serve several columns at once; they are made without a parent.
class PickerColumnFormatter : public QObject
{
    Q_OBJECT
public:
    PickerColumnFormatter();

    // Nothing when the value cannot be written.
    virtual std::optional<QString> encode(const QVariant &value) const;
    // Nothing when the text cannot be read back.
    virtual std::optional<QVariant> decode(const QString &value) const;
};

// Reads texts back as decimal integers.
class DigitFormatter : public PickerColumnFormatter
{
    Q_OBJECT
public:
    std::optional<QVariant> decode(const QString &value) const override;
};

// One cell of a picker: the column's value as its formatter writes it, or the
// column's title while it has none. Mouse input goes to the picker under it.
class PickerColumnButton : public QPushButton
{
    Q_OBJECT
public:
    PickerColumnButton(const QString &name, const QVariantList &items, int width,
                       Qt::Alignment align = Qt::AlignLeft, lumetta::PickerFormatterPtr formatter = nullptr,
                       QWidget *parent = nullptr);

    Qt::Alignment align() const { return _align; }
    void setAlignment(Qt::Alignment align = Qt::AlignCenter);

    // The encoded value, or no value.
    QVariant value() const;
    void setValue(const QVariant &value);

    // An initial value is kept for the picker's initialValue(); nothing shows it.
    QVariant initialValue() const;
    void setInitialValue(const QVariant &value);

    QStringList items() const;
    void setItems(const QVariantList &items);

    lumetta::PickerFormatterPtr formatter() const { return _formatter; }
    void setFormatter(lumetta::PickerFormatterPtr formatter);

    QString name() const { return _name; }
    void setName(const QString &name);

private:
    QVariant encoded(const QVariant &value) const;
    void refreshStyle();

    QString _name;
    QVariant _value;
    QVariant _initialValue;
    QVariantList _items;
    Qt::Alignment _align;
    lumetta::PickerFormatterPtr _formatter;
};

// A push button that shows its value as a row of cells, one per column, and
// opens a panel of looping columns over itself when clicked.
class PickerBase : public QPushButton
{
    Q_OBJECT
public:
    explicit PickerBase(QWidget *parent = nullptr);

    void addColumn(const QString &name, const QVariantList &items, int width, Qt::Alignment align = Qt::AlignCenter,
                   lumetta::PickerFormatterPtr formatter = nullptr);
    void clearColumns();

    // Out-of-range indexes do nothing and answer nothing.
    void setColumnAlignment(int index, Qt::Alignment align = Qt::AlignCenter);
    void setColumnWidth(int index, int width);
    void setColumnTight(int index);
    void setColumnVisible(int index, bool isVisible);
    void setColumnValue(int index, const QVariant &value);
    void setColumnInitialValue(int index, const QVariant &value);
    void setColumnFormatter(int index, lumetta::PickerFormatterPtr formatter);
    void setColumnItems(int index, const QVariantList &items);
    std::optional<QString> encodeValue(int index, const QVariant &value) const;
    std::optional<QVariant> decodeValue(int index, const QString &value) const;
    void setColumn(int index, const QString &name, const QVariantList &items, int width,
                   Qt::Alignment align = Qt::AlignCenter);

    // One entry per visible column, in column order: its text, or no value.
    QVariantList value() const;
    QVariantList initialValue() const;

    void setResetEnabled(bool isEnabled);
    bool isRestEnabled() const { return _isResetEnabled; }

    QList<PickerColumnButton *> columns;
    QHBoxLayout *hBoxLayout = nullptr;

public slots:
    // Clears every column, hidden ones too.
    void reset();

protected:
    // The texts a new panel opens on, one per visible column.
    virtual QStringList panelInitialValue();
    virtual void _onConfirmed(const QStringList &value);
    virtual void _onColumnValueChanged(PickerPanel *panel, int index, const QString &value);

    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    bool checkColumnIndex(int index) const;
    void _showPanel();
    void _setButtonProperty(const char *name, const QVariant &value);

    bool _isResetEnabled = false;
    QPointer<PickerPanel> _panel;
};

// The panel's 1-px line.
class SeparatorWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SeparatorWidget(Qt::Orientation orient, QWidget *parent = nullptr);
};

// A panel button whose glyph stays opaque while it is pressed.
class PickerToolButton : public TransparentToolButton
{
    Q_OBJECT
    LUMETTA_TOOL_BUTTON_FORMS(PickerToolButton, TransparentToolButton)

protected:
    void _drawIcon(const lumetta::IconValue &icon, QPainter *painter, const QRectF &rect,
                   QIcon::State state = QIcon::Off) override;
};

// The accent mask over the panel's middle row, with the texts of the rows
// under it redrawn in a contrasting colour.
class ItemMaskWidget : public QWidget
{
    Q_OBJECT
public:
    // The panel's own list of columns, read at every paint.
    explicit ItemMaskWidget(const QList<CycleListWidget *> *listWidgets, QWidget *parent = nullptr);

    const QList<CycleListWidget *> *listWidgets;

    // Where an item's text goes, by its alignment: nothing for an alignment
    // with neither a left, right nor centre flag.
    static std::optional<QRectF> textRect(const QListWidgetItem *item, int y);

protected:
    void paintEvent(QPaintEvent *e) override;
    // The mask and the texts, with any painter (the paint event's own).
    void paintMask(QPainter *painter);

private:
    void _drawText(QListWidgetItem *item, QPainter *painter, int y);
};

// The pop-up of looping columns that a picker opens over itself. Accept, reset
// and cancel fade it out and delete it; a click outside only hides it.
class PickerPanel : public QWidget
{
    Q_OBJECT
public:
    explicit PickerPanel(QWidget *parent = nullptr);

    void setShadowEffect(int blurRadius = 30, const QPoint &offset = QPoint(0, 8),
                         const QColor &color = QColor(0, 0, 0, 30));
    void setResetEnabled(bool isEnabled);
    bool isResetEnabled() const;

    void addColumn(const QStringList &items, int width, Qt::Alignment align = Qt::AlignCenter);

    QStringList value() const;
    // A list of another length than the columns changes nothing.
    void setValue(const QStringList &value);
    std::optional<QString> columnValue(int index) const;
    void setColumnValue(int index, const QString &value);
    // Null for an index out of range.
    CycleListWidget *column(int index) const;

    // Shows the panel near a global point and returns at once.
    void exec(const QPoint &pos, bool ani = true);

    // Sets the reveal mask for one value of the opening or closing animation.
    void _onAniValueChanged(qreal opacity);
    void _fadeOut();

    int itemHeight = lumetta::kPickerItemHeight;
    QList<CycleListWidget *> listWidgets;
    QFrame *view = nullptr;
    ItemMaskWidget *itemMaskWidget = nullptr;
    SeparatorWidget *hSeparatorWidget = nullptr;
    PickerToolButton *yesButton = nullptr;
    PickerToolButton *resetButton = nullptr;
    PickerToolButton *cancelButton = nullptr;
    QHBoxLayout *hBoxLayout = nullptr;
    QHBoxLayout *listLayout = nullptr;
    QHBoxLayout *buttonLayout = nullptr;
    QVBoxLayout *vBoxLayout = nullptr;
    QGraphicsDropShadowEffect *shadowEffect = nullptr;
    bool isExpanded = false;
    QPropertyAnimation *ani = nullptr;

signals:
    void confirmed(const QStringList &value);
    void resetted();
    void columnValueChanged(int index, const QString &value);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    // (Written with one underscore: names with two are reserved in C++.)
    void _initWidget();
    QPropertyAnimation *_startAnimation(QObject *target, qreal from, qreal to);
};
