#pragma once

#include "toolkit/common/auto_wrap.h"

#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace testsupport {

// The breaks between the shown lines of a text that fall inside a name
// (between two narrow characters, not after a path's separator, with no
// blank there) although the name would fit a line of `width`, each told as
// "before|after". The last line may end cut short with an ellipsis.
inline QStringList breaksInsideNames(const QString &text, const QStringList &lines, const QFontMetrics &metrics,
                                     int width)
{
    const auto isBlank = [](QChar c) { return c.isSpace(); };
    const auto isNarrow = [&](QChar c) {
        return !isBlank(c)
            && (c.isSurrogate() || lumetta::TextWrap::get_char_type(c.unicode()) == lumetta::CharType::LATIN);
    };
    const auto isSeparator = [](QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); };
    QStringList faults;
    qsizetype end = 0; // one past the last line found
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (i == lines.size() - 1 && line.endsWith(QChar(0x2026)))
            line.chop(1);
        const qsizetype start = line.isEmpty() ? end : text.indexOf(line, end);
        if (start < 0) {
            faults << QStringLiteral("\"%1\" is not in the text").arg(lines.at(i));
            return faults;
        }
        if (i > 0 && start == end && start > 0 && start < text.size() && isNarrow(text.at(start - 1))
            && isNarrow(text.at(start)) && !isSeparator(text.at(start - 1))) {
            // The name the break falls in: the narrow run around it, up to a path's separator.
            qsizetype from = start;
            while (from > 0 && isNarrow(text.at(from - 1)) && !isSeparator(text.at(from - 1)))
                --from;
            qsizetype to = start;
            while (to < text.size() && isNarrow(text.at(to)) && !isSeparator(text.at(to)))
                ++to;
            if (to < text.size() && isSeparator(text.at(to)))
                ++to;
            // A pixel either way for the breaker's fractional advances.
            if (metrics.horizontalAdvance(text.mid(from, to - from)) + 2 <= width)
                faults << text.mid(from, start - from) + QLatin1Char('|') + text.mid(start, to - start);
        }
        end = start + line.size();
    }
    return faults;
}

} // namespace testsupport
