#pragma once

#include <QLocale>
#include <QTranslator>

namespace lumetta {

// The toolkit's own message catalogue for one locale, from ":/lumetta/i18n/".
class SorvelTranslator : public QTranslator
{
    Q_OBJECT
public:
    explicit SorvelTranslator(const QLocale &locale = QLocale(), QObject *parent = nullptr);
    explicit SorvelTranslator(QObject *parent) : SorvelTranslator(QLocale(), parent) {}

    // Replaces the messages with the catalogue of locale; a locale without one leaves none.
    void load(const QLocale &locale);

    static QString catalogPath(const QLocale &locale);
};

} // namespace lumetta
