// La respuesta del servicio de previsión, leída como la lee la aplicación (con los límites de todo JSON de
// fuera) en un instante que dan los 8 primeros bytes (segundos desde 2020, con signo), y su cabecera Expires
// (lo que sigue al último salto de línea, si lo hay; la respuesta es lo de antes): nada rompe la lectura
// salvo su error de tipo; las horas empiezan con la actual y van de hora en hora como mucho; cada fecha es un
// día una sola vez, con su mínima no mayor que su máxima; una fecha HTTP leída es un instante UTC que,
// escrita otra vez, se lee igual.
#include "ApoyoFuzz.h"

#include "Diagrama/Tiempo/PrevisionTiempo.h"
#include "Diagrama/Tiempo/TextosTiempo.h"
#include "Plataforma/Backend/LecturaJson.h"

#include <QDateTime>
#include <QLocale>
#include <QSet>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    if (n < 8)
        return 0;
    std::int64_t segundos = 0;
    std::memcpy(&segundos, datos, sizeof segundos);
    // Un siglo a cada lado basta: el instante solo elige la entrada en vigor.
    segundos %= std::int64_t{100} * 365 * 24 * 3600;
    const QDateTime ahora = QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).addSecs(segundos);
    QByteArray resto(reinterpret_cast<const char*>(datos) + 8, static_cast<qsizetype>(n - 8));
    if (const qsizetype salto = resto.lastIndexOf('\n'); salto >= 0) {
        const auto expira = fechaHttp(QString::fromLatin1(resto.mid(salto + 1)));
        if (expira) {
            FUZZ_COMPROBAR(expira->isValid() && expira->timeSpec() == Qt::UTC);
            if (expira->date().year() >= 1000 && expira->date().year() <= 9999) {
                const QString escrita =
                    QLocale::c().toString(*expira, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
                FUZZ_COMPROBAR(fechaHttp(escrita) == expira);
            }
        }
        resto.truncate(salto);
    }
    const auto json = LecturaJson::leerEntrada(resto.constData(), std::size_t(resto.size()));
    if (json.is_discarded())
        return 0;
    std::optional<PrevisionTiempo> p;
    try {
        p = PrevisionTiempo::desdeJson(json, ahora);
    } catch (const ErrorPrevisionTiempo&) {
        return 0;
    }
    if (!p)
        return 0;
    FUZZ_COMPROBAR(!p->horas.isEmpty());
    FUZZ_COMPROBAR(p->horas.first() == p->horaActual);
    for (qsizetype i = 1; i < p->horas.size(); ++i)
        FUZZ_COMPROBAR(p->horas[i - 1].hora.secsTo(p->horas[i].hora) <= 3600);
    QSet<QDate> fechas;
    for (const DiaTiempo& d : p->dias) {
        FUZZ_COMPROBAR(!fechas.contains(d.fecha));
        fechas.insert(d.fecha);
        FUZZ_COMPROBAR(!(d.minima > d.maxima));
    }
    return 0;
}
