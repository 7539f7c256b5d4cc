#pragma once

#include <QDate>
#include <QPushButton>
#include <QString>
#include <QVariant>

#include <variant>

#include "toolkit/components/widgets/flyout.h"

namespace lumetta {

// A Qt date format or a QDate::toString format text.
using DateFormat = std::variant<Qt::DateFormat, QString>;

constexpr double kCalendarPickerEmptyOpacity = 0.6;
constexpr int kCalendarPickerGlyphSize = 12;
// The glyph's left edge, from the picker's right edge.
constexpr int kCalendarPickerGlyphRight = 23;

} // namespace lumetta

// A date field: a button that shows the chosen date (or a placeholder) and
// opens the pop-up calendar under itself.
class CalendarPicker : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QDate date READ getDate WRITE setDate)
    // Reads back a Qt::DateFormat or a QString, whichever was stored.
    Q_PROPERTY(QVariant dateFormat READ _dateFormatValue WRITE _setDateFormatValue)
public:
    explicit CalendarPicker(QWidget *parent = nullptr);

    QDate getDate() const { return _date; }
    // Shown and emitted as given, unchecked: an invalid date shows as no text.
    void setDate(const QDate &date);
    // Back to the placeholder, without a signal.
    void reset();

    lumetta::DateFormat getDateFormat() const { return _dateFormat; }
    void setDateFormat(Qt::DateFormat format);
    void setDateFormat(const QString &format);

    bool isRestEnabled() const { return _isResetEnabled; }
    // Applies from the next opening on.
    void setResetEnabled(bool isEnabled);

signals:
    void dateChanged(const QDate &date);

protected:
    void paintEvent(QPaintEvent *e) override;

    // The placeholder in the context of the most derived class.
    QString _placeholder() const;

protected slots:
    // Opens a calendar for this click; subclasses show another kind.
    virtual void _showCalendarView();
    void _onDateChanged(const QDate &date);

private:
    QVariant _dateFormatValue() const;
    void _setDateFormatValue(const QVariant &format);
    void _setDateFormat(const lumetta::DateFormat &format);
    QString _formatted(const QDate &date) const;
    void _repolish();

    QDate _date;
    lumetta::DateFormat _dateFormat = Qt::ISODate;
    bool _isResetEnabled = false;
};

// The date field whose calendar drops down in a flyout.
class FastCalendarPicker : public CalendarPicker
{
    Q_OBJECT
public:
    explicit FastCalendarPicker(QWidget *parent = nullptr);

    void setFlyoutAnimationType(lumetta::FlyoutAnimationType aniType);

    lumetta::FlyoutAnimationType flyoutAnimationType = lumetta::FlyoutAnimationType::DROP_DOWN;

protected slots:
    void _showCalendarView() override;
};
