#include "Fuentes.h"

#include "Plataforma/Activos.h"

#include <QDir>
#include <QDirIterator>
#include <QFontDatabase>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFuentes, "Fuentes")

using namespace Qt::StringLiterals;

namespace Fuentes {

QStringList registrar()
{
    static const QStringList faltan = [] {
        QDirIterator it(Activos::ruta(u"fuentes"_s), {u"*.ttf"_s, u"*.otf"_s, u"*.woff"_s, u"*.woff2"_s},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString ruta = it.next();
            if (QFontDatabase::addApplicationFont(ruta) < 0)
                qCWarning(lcFuentes).noquote() << u"No se pudo cargar "_s + ruta;
        }
        QFont::insertSubstitution(QString::fromUtf16(familiaFutura),
                                  QString::fromUtf16(familiaSustitutaFutura));
        QFont::insertSubstitution(QString::fromUtf16(familiaBoogaloo), QString::fromUtf16(familiaRoboto));
        QStringList lista;
        for (const char16_t* familia :
             {familiaRoboto, familiaInter, familiaIconos, familiaSustitutaFutura, familiaBoogaloo}) {
            const QString nombre = QString::fromUtf16(familia);
            if (!QFontDatabase::hasFamily(nombre)) {
                qCWarning(lcFuentes).noquote() << u"Falta la familia "_s + nombre;
                lista.append(nombre);
            }
        }
        return lista;
    }();
    return faltan;
}

QFont fuente(const QString& familia, double tamanoPx, QFont::Weight peso, bool cursiva)
{
    QFont f;
    if (familia.compare(QString::fromUtf16(familiaFutura), Qt::CaseInsensitive) == 0) {
        f.setFamilies({QString::fromUtf16(familiaSustitutaFutura)});
        peso = QFont::Bold;
    } else if (!familia.isEmpty()) {
        f.setFamilies({familia});
    }
    f.setPixelSize(std::max(1, qRound(tamanoPx)));
    f.setWeight(peso);
    f.setItalic(cursiva);
    return f;
}

} // namespace Fuentes
