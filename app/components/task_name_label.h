#pragma once

#include "toolkit/components/widgets/label.h"

#include <QStringList>

namespace cadmora {

// How many lines a name may take on its card before it is cut short.
inline constexpr int kTaskNameMaxLines = 3;
// The width of the lines of the tooltip of a name cut short, in columns (a
// Han character takes two).
inline constexpr int kTaskNameToolTipColumns = 60;

// A task's name on its card: wrapped where the bars wrap theirs (at blanks,
// after a path's separators, beside wide characters, never inside a name at
// a hyphen), and a name wider than the card broken where it must. It asks
// for no more width than a character, so a long name never widens the card
// past its list; the card grows in height instead, up to the lines allowed,
// where a longer name ends in an ellipsis and shows whole in its tooltip,
// above the card's note if it has one.
class TaskNameLabel : public BodyLabel
{
    Q_OBJECT
    LUMETTA_LABEL_FORMS(TaskNameLabel, BodyLabel)

public:
    // The lines shown at the given width of text, the last of them cut short
    // with an ellipsis where the name needs more lines than it may take.
    QStringList shownLines(int width) const;
    // Whether the name is cut short at the label's width.
    bool isElided() const;

    // A text the tooltip shows at any width (a failed download's reason):
    // alone over a whole name, below the whole name of one cut short.
    void setToolTipNote(const QString &note);
    QString toolTipNote() const { return m_note; }
    // Sets the tooltip for the name as it is shown now, with the note.
    void refreshToolTip();

    void setMaximumLineCount(int lines);
    int maximumLineCount() const { return m_maxLines; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    // The base's, and the tooltip for a name cut short.
    void _init();
    void paintEvent(QPaintEvent *e) override;

private:
    // Every line of the name at the width, none cut.
    QStringList wrappedLines(int width, QList<int> *starts = nullptr) const;
    QRect textArea(const QRect &rect) const;
    int heightOfLines(qsizetype lines) const;

    int m_maxLines = kTaskNameMaxLines;
    QString m_note;
};

} // namespace cadmora
