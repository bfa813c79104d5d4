#include "Fuentes.h"

#include "Plataforma/Activos.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFuentes, "Fuentes")

using namespace Qt::StringLiterals;

namespace Fuentes {

const QStringList& familiasDiagrama()
{
    static const QStringList lista = {
        QString::fromUtf16(familiaRoboto),
        QString::fromUtf16(familiaInter),
        u"Montserrat"_s,
        u"Open Sans"_s,
        u"Lato"_s,
        u"Poppins"_s,
        u"Oswald"_s,
        QString::fromUtf16(familiaSustitutaFutura),
        u"Roboto Mono"_s,
        u"Share Tech Mono"_s,
        u"Orbitron"_s,
        QString::fromUtf16(familiaFutura),
    };
    return lista;
}

QStringList registrar()
{
    static const QStringList faltan = [] {
        QDirIterator it(Activos::ruta(u"fuentes"_s), {u"*.ttf"_s, u"*.otf"_s, u"*.woff"_s, u"*.woff2"_s},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString ruta = it.next();
            const QString carpeta = QFileInfo(ruta).dir().dirName();
            if (carpeta == u"inter" || carpetasBajoDemanda().contains(carpeta))
                continue;
            if (QFontDatabase::addApplicationFont(ruta) < 0)
                qCWarning(lcFuentes).noquote() << u"No se pudo cargar "_s + ruta;
        }
        QFont::insertSubstitution(QString::fromUtf16(familiaFutura),
                                  QString::fromUtf16(familiaSustitutaFutura));
        QFont::insertSubstitution(QString::fromUtf16(familiaBoogaloo), QString::fromUtf16(familiaRoboto));
        // Las caras estáticas de @fontsource/montserrat llevan en su tabla de nombres la familia de la
        // primera instancia de la variable ("Montserrat Thin"), aunque cada una es su peso: el nombre del
        // documento se dirige a ella.
        if (!QFontDatabase::hasFamily(u"Montserrat"_s) && QFontDatabase::hasFamily(u"Montserrat Thin"_s))
            QFont::insertSubstitution(u"Montserrat"_s, u"Montserrat Thin"_s);
        const auto hay = [](const QString& familia) {
            return QFontDatabase::hasFamily(familia) ||
                   (familia == u"Montserrat"_s && QFontDatabase::hasFamily(u"Montserrat Thin"_s));
        };
        QStringList lista;
        QStringList buscadas = {QString::fromUtf16(familiaIconos), QString::fromUtf16(familiaIconosContorno),
                                QString::fromUtf16(familiaBoogaloo)};
        // Futura no se busca: se dibuja siempre con su sustituta, que sí está en la lista.
        for (const QString& familia : familiasDiagrama())
            if (familia != QString::fromUtf16(familiaFutura))
                buscadas.append(familia);
        // Una que falte se anota una vez; su texto se dibuja con la que Qt ponga en su lugar.
        for (const QString& nombre : buscadas) {
            if (!hay(nombre)) {
                qCWarning(lcFuentes).noquote() << u"Falta la familia "_s + nombre;
                lista.append(nombre);
            }
        }
        return lista;
    }();
    return faltan;
}

const QStringList& carpetasBajoDemanda()
{
    static const QStringList lista = {u"playfair-display"_s, u"lora"_s,       u"space-grotesk"_s,
                                      u"nunito"_s,           u"raleway"_s,    u"merriweather"_s,
                                      u"dm-sans"_s,          u"roboto-slab"_s};
    return lista;
}

void registrarFamilias(const QStringList& familias)
{
    static QStringList cargadas;
    for (const QString& familia : familias) {
        QString carpeta = familia.toLower();
        carpeta.replace(u' ', u'-');
        if (!carpetasBajoDemanda().contains(carpeta) || cargadas.contains(carpeta))
            continue;
        cargadas.append(carpeta);
        QString registrada;
        QDirIterator it(Activos::ruta(u"fuentes/"_s + carpeta), {u"*.ttf"_s, u"*.otf"_s, u"*.woff2"_s},
                        QDir::Files);
        while (it.hasNext()) {
            const QString ruta = it.next();
            const int id = QFontDatabase::addApplicationFont(ruta);
            if (id < 0) {
                qCWarning(lcFuentes).noquote() << u"No se pudo cargar "_s + ruta;
                continue;
            }
            if (const QStringList nombres = QFontDatabase::applicationFontFamilies(id); !nombres.isEmpty())
                registrada = nombres.first();
        }
        if (!registrada.isEmpty() && !QFontDatabase::hasFamily(familia))
            QFont::insertSubstitution(familia, registrada);
    }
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
