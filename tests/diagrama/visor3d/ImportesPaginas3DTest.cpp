// Cada módulo que importan las páginas 3D, y los que importan esos a su vez, lo sirve el esquema propio:
// uno que no está en su lista de rutas no carga, y la página sigue sin lo que daba (el sombreado del
// recorrido a pie se quedaba así sin sus pasadas de postproceso).

#include "Diagrama/Visor3D/PaginaRecorrido3D.h"
#include "Diagrama/Visor3D/PaginasModelo3D.h"
#include "Plataforma/Activos.h"
#include "Plataforma/Web/EsquemaWeb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Los especificadores de import estáticos (`from '...'`, `import '...'`) y dinámicos (`import('...')`).
QStringList especificadores(const QString& js)
{
    static const QRegularExpression re(uR"((?:\bfrom\s*|\bimport\s*\(\s*|\bimport\s+)['"]([^'"]+)['"])"_s);
    QStringList r;
    for (auto m = re.globalMatch(js); m.hasNext();)
        r << m.next().captured(1);
    return r;
}

// La ruta bajo "web/" de una dirección de las bibliotecas, o vacía si no es de ellas.
QString rutaWeb(const QString& url)
{
    const QString base = baseBibliotecas3D().toString();
    return url.startsWith(base) ? url.mid(base.size()).remove(QRegularExpression(u"^/"_s)) : QString();
}

// Los módulos que alcanza una página: por su mapa de importación y, dentro de cada fichero, por sus rutas
// relativas. Devuelve las rutas bajo "web/" en el orden en que se encuentran.
QStringList modulosDe(const QString& pagina)
{
    static const QRegularExpression mapaRe(uR"(<script type="importmap">(.*?)</script>)"_s,
                                           QRegularExpression::DotMatchesEverythingOption);
    const auto m = mapaRe.match(pagina);
    EXPECT_TRUE(m.hasMatch());
    const QJsonObject mapa =
        QJsonDocument::fromJson(m.captured(1).toUtf8()).object().value(u"imports"_s).toObject();
    const auto resolver = [&](const QString& e) -> QString {
        QString mejor;
        for (auto i = mapa.begin(); i != mapa.end(); ++i)
            if ((e == i.key() || (i.key().endsWith(u'/') && e.startsWith(i.key()))) &&
                i.key().size() > mejor.size())
                mejor = i.key();
        if (mejor.isEmpty())
            return e.startsWith(baseBibliotecas3D().toString()) ? rutaWeb(e) : QString();
        return rutaWeb(mapa.value(mejor).toString() + e.mid(mejor.size()));
    };

    QStringList pendientes, vistos;
    for (const QString& e : especificadores(pagina))
        if (const QString r = resolver(e); !r.isEmpty())
            pendientes << r;
    while (!pendientes.isEmpty()) {
        const QString ruta = QDir::cleanPath(pendientes.takeFirst());
        if (vistos.contains(ruta))
            continue;
        vistos << ruta;
        if (!ruta.endsWith(u".js"_s))
            continue;
        QFile f(Activos::ruta(u"web/"_s + ruta));
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no está en los activos: " << ruta.toStdString();
            continue;
        }
        const QString dir = QFileInfo(ruta).path();
        for (const QString& e : especificadores(QString::fromUtf8(f.readAll())))
            pendientes << (e.startsWith(u'.') ? dir + u'/' + e : resolver(e));
        pendientes.removeAll(QString());
    }
    return vistos;
}

} // namespace

TEST(ImportesPaginas3D, CadaModuloQueAlcanzanLasPaginasLoSirveElEsquema)
{
    const struct
    {
        const char* nombre;
        QString pagina;
        const char* debeAlcanzar;
    } paginas[] = {
        {"recorrido con sombreado",
         paginaRecorrido3D(false, std::nullopt, false, std::nullopt, std::nullopt, true, true, u"m.glb"_s),
         "three/examples/jsm/shaders/GTAOShader.js"},
        {"recorrido de un 3DM",
         paginaRecorrido3D(true, std::nullopt, true, std::nullopt, std::nullopt, false, false, u"m.3dm"_s),
         "three/examples/jsm/loaders/3DMLoader.js"},
        {"visor de Rhino", paginaModelo3D(false, true, u"m.3dm"_s), "three/build/three.module.js"},
    };
    for (const auto& p : paginas) {
        SCOPED_TRACE(p.nombre);
        const QStringList modulos = modulosDe(p.pagina);
        EXPECT_TRUE(modulos.contains(QString::fromLatin1(p.debeAlcanzar)))
            << modulos.join(u' ').toStdString();
        for (const QString& m : modulos)
            EXPECT_TRUE(EsquemaWeb::rutasPermitidas().contains(m))
                << "el esquema no sirve " << m.toStdString();
    }
}
