#pragma once

#include <QColor>
#include <QWidget>

namespace lumetta {

// The separators' line colours.
constexpr QRgb kSeparatorColorLight = 0x16000000; // black at alpha 22
constexpr QRgb kSeparatorColorDark = 0x33ffffff; // white at alpha 51
constexpr int kSeparatorThickness = 3;

QColor separatorColor(bool dark);

} // namespace lumetta

// A 3-pixel-high strip with one faint line across it.
class HorizontalSeparator : public QWidget
{
    Q_OBJECT
public:
    explicit HorizontalSeparator(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;
};

// A 3-pixel-wide strip with one faint line down it.
class VerticalSeparator : public QWidget
{
    Q_OBJECT
public:
    explicit VerticalSeparator(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;
};
