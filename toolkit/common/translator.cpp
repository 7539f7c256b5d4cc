#include "toolkit/common/translator.h"

namespace lumetta {

SorvelTranslator::SorvelTranslator(const QLocale &locale, QObject *parent) : QTranslator(parent)
{
    load(locale);
}

QString SorvelTranslator::catalogPath(const QLocale &locale)
{
    return QStringLiteral(":/lumetta/i18n/lumetta.") + locale.name() + QStringLiteral(".qm");
}

void SorvelTranslator::load(const QLocale &locale)
{
    // QTranslator::load discards the earlier messages first, also when the file is missing.
    (void)QTranslator::load(catalogPath(locale));
}

} // namespace lumetta
