// La fila del canal en `app_versiones` tal como llega del backend: ninguna rompe su lectura; la
// comparación de versiones solo acepta cifras separadas por puntos y es un orden (nunca posterior a sí
// misma, nunca en los dos sentidos, transitiva, y "1.2" vale lo que "1.2.0"); la dirección del
// instalador y la de su firma se permiten o se niegan juntas, en el mismo sitio; las notas salen sin
// blancos alrededor y sin líneas vacías.
#include "ApoyoFuzz.h"

#include "Main/Arranque/VersionCanal.h"
#include "Plataforma/Backend/LecturaJson.h"

#include <QList>

namespace FuzzActualizacionesInterno {

// Cifras ASCII separadas por puntos, sin partes vacías.
bool soloCifrasYPuntos(const QString& v)
{
    if (v.isEmpty() || v.startsWith(u'.') || v.endsWith(u'.') || v.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : v)
        if (c != u'.' && (c < u'0' || c > u'9'))
            return false;
    return true;
}

void comprobarVersiones(const QList<QString>& versiones)
{
    using VersionCanal::esPosterior;
    const auto posterior = [](const QString& a, const QString& b) {
        const auto r = esPosterior(a, b);
        FUZZ_COMPROBAR(r.ok() == (soloCifrasYPuntos(a) && soloCifrasYPuntos(b)));
        return r.ok() && r.valor();
    };
    for (const QString& a : versiones) {
        if (!soloCifrasYPuntos(a)) {
            FUZZ_COMPROBAR(!esPosterior(a, QStringLiteral("1")).ok());
            continue;
        }
        FUZZ_COMPROBAR(!posterior(a, a));
        const QString conCero = a + QStringLiteral(".0");
        FUZZ_COMPROBAR(!posterior(a, conCero) && !posterior(conCero, a));
        FUZZ_COMPROBAR(posterior(a + QStringLiteral(".1"), a));
        for (const QString& b : versiones) {
            if (!soloCifrasYPuntos(b))
                continue;
            const bool ab = posterior(a, b);
            FUZZ_COMPROBAR(!(ab && posterior(b, a)));
            for (const QString& c : versiones)
                if (ab && soloCifrasYPuntos(c) && posterior(b, c))
                    FUZZ_COMPROBAR(posterior(a, c));
        }
    }
}

void comprobarDireccion(const QString& texto)
{
    const QUrl url(texto);
    const bool permitida = VersionCanal::urlPermitida(url);
    if (permitida) {
        const QString esquema = url.scheme().toLower();
        FUZZ_COMPROBAR(esquema == u"https" || esquema == u"http");
    }
    const QUrl firma = VersionCanal::urlFirma(url);
    FUZZ_COMPROBAR(VersionCanal::urlPermitida(firma) == permitida);
    if (!permitida)
        return;
    FUZZ_COMPROBAR(firma.scheme() == url.scheme() && firma.host() == url.host() &&
                   firma.port() == url.port() &&
                   firma.query(QUrl::FullyEncoded) == url.query(QUrl::FullyEncoded));
    const QString ruta = url.path(QUrl::FullyEncoded);
    FUZZ_COMPROBAR(firma.path(QUrl::FullyEncoded) ==
                   (ruta.isEmpty() ? QStringLiteral("/") : ruta) + QStringLiteral(".sig"));
}

void comprobarNotas(const std::optional<QString>& texto)
{
    const QStringList notas = VersionCanal::notas(texto);
    FUZZ_COMPROBAR(notas.size() <= (texto ? texto->count(u'\n') + 1 : 0));
    for (const QString& nota : notas)
        FUZZ_COMPROBAR(!nota.isEmpty() && nota.trimmed() == nota && !nota.contains(u'\n'));
}

} // namespace FuzzActualizacionesInterno

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    using namespace FuzzActualizacionesInterno;
    const auto respuesta = LecturaJson::leerEntrada(reinterpret_cast<const char*>(datos), n);
    if (respuesta.is_discarded())
        return 0;
    const auto& fila = respuesta.is_array() && !respuesta.empty() ? respuesta[0] : respuesta;
    const auto version = VersionCanal::desdeFila(fila);
    if (!version)
        return 0;
    comprobarNotas(version->notas);
    comprobarNotas(version->notasAdmin);
    comprobarDireccion(version->url);
    // Las versiones a comparar: la del canal, una que corre, y las líneas de las notas de administración.
    QList<QString> versiones{version->version, QStringLiteral("2.3.7")};
    if (version->notasAdmin)
        for (const QString& linea : version->notasAdmin->split(u'\n').mid(0, 4))
            versiones << linea;
    comprobarVersiones(versiones);
    return 0;
}
