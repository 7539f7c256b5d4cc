#pragma once

#include <QLabel>
#include <QStringList>

// A plain text label whose lines break where the bars break theirs: at
// blanks, after a path's separators and beside wide characters, never inside
// a name, as a word-wrapped QLabel breaks one at a hyphen. It takes the width
// its layout gives it and grows in height for its lines.
class SeparatorWrapLabel : public QLabel
{
    Q_OBJECT
public:
    explicit SeparatorWrapLabel(const QString &text = QString(), QWidget *parent = nullptr);

    // The lines shown at the given width of text.
    QStringList shownLines(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QRect textArea(const QRect &rect) const;
    int heightOfLines(qsizetype lines) const;
};
