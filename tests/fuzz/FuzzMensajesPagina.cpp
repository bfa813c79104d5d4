// Lo que una página web (una página HTML de una biblioteca, el visor 3D) manda a la aplicación por su
// puente. Nada rompe la lectura; un objeto llegado como texto se lee igual que llegado tal cual; los puntos
// que se colocan son finitos; una escritura solo vale con una clave y un valor finito, y lo que se contesta
// a la página es un guion fijo con el id como número de JavaScript (nada que la página haya escrito).
#include "ApoyoFuzz.h"

#include "Plataforma/Web/MensajePagina.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    using namespace MensajePagina;
    static const QRegularExpression respuestaFija(
        QStringLiteral("^window\\.__respuestaDiagrama && "
                       "window\\.__respuestaDiagrama\\((-?[0-9]+(\\.[0-9]+)?(e[-+][0-9]+)?|NaN), "
                       "(true|false)\\)$"));
    const QString envio = QString::fromUtf8(reinterpret_cast<const char*>(datos), qsizetype(n));
    const std::optional<QJsonValue> valor = leerEnvio(envio);
    if (!valor)
        return 0;
    bool ilegible = false;
    const std::optional<QJsonObject> m = objeto(*valor, &ilegible);
    FUZZ_COMPROBAR(!(m && ilegible));
    FUZZ_COMPROBAR(!ilegible || valor->isString());
    if (!m)
        return 0;
    // El mismo objeto escrito como texto (como lo manda `JSON.stringify`) se lee igual.
    const QString comoTexto = QString::fromUtf8(QJsonDocument(*m).toJson(QJsonDocument::Compact));
    FUZZ_COMPROBAR(objeto(QJsonValue(comoTexto)) == m);
    for (const char* campo : {"p", "n"})
        if (const auto v = tresNumeros(m->value(QLatin1String(campo))))
            for (double x : *v)
                FUZZ_COMPROBAR(std::isfinite(x));
    if (const std::optional<Escritura> e = escritura(*m)) {
        FUZZ_COMPROBAR(!e->valor || std::isfinite(*e->valor));
        FUZZ_COMPROBAR(e->valor || e->clave.isEmpty());
        if (e->entero)
            FUZZ_COMPROBAR(double(static_cast<qint64>(e->id)) == e->id);
        for (bool hecha : {true, false})
            FUZZ_COMPROBAR(respuestaFija.match(respuesta(*e, hecha)).hasMatch());
    }
    return 0;
}
