/*
 * Loads the Spanish catalogue of Qt's own texts and installs it in the application.
 */
#include "TraduccionesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace TraduccionesQt {

bool instalar()
{
    if (QCoreApplication::instance() == nullptr)
        return false;
    // The application is made parent because installTranslator takes no ownership and the
    // translator must outlive this call.
    auto* traductor = new QTranslator(QCoreApplication::instance());
    const bool cargado = traductor->load(QLocale(QLocale::Spanish, QLocale::Spain), u"qtbase"_s, u"_"_s,
                                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!cargado || !QCoreApplication::installTranslator(traductor)) {
        delete traductor;
        return false;
    }
    return true;
}

} // namespace TraduccionesQt
