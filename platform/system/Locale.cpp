/*
 * Makes Spanish of Spain the default locale, then installs Qt's own qtbase translation for it from
 * Qt's translations folder.
 */
#include "system/Locale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace plat::sys {

void speakSpanish()
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // The application owns the translator; it is installed only if the file loaded.
    auto* textos = new QTranslator(QCoreApplication::instance());
    if (textos->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(textos);
}

} // namespace plat::sys
