#include "TextosConexion.h"

#include "Diagrama/Formulas/FormatoNumero.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QDateTime ahoraConexion()
{
    return Reloj::actual().ahora().toUTC();
}

QString haceTiempo(const QDateTime& instante, std::optional<QDateTime> ahora)
{
    const QDateTime hasta = ahora ? *ahora : ahoraConexion();
    const qint64 segundos = instante.msecsTo(hasta) / 1000;
    if (segundos < 60)
        return u"hace "_s + QString::number(std::clamp<qint64>(segundos, 0, 59)) + u" s"_s;
    const qint64 minutos = segundos / 60;
    if (minutos < 60)
        return u"hace "_s + QString::number(minutos) + u" min"_s;
    const qint64 horas = minutos / 60;
    if (horas < 24) {
        const qint64 resto = minutos % 60;
        QString texto = u"hace "_s + QString::number(horas) + u" h"_s;
        if (resto != 0)
            texto += u" "_s + QString::number(resto) + u" min"_s;
        return texto;
    }
    const qint64 dias = horas / 24;
    const qint64 resto = horas % 24;
    QString texto = u"hace "_s + QString::number(dias) + u" d"_s;
    if (resto != 0)
        texto += u" "_s + QString::number(resto) + u" h"_s;
    return texto;
}

QString textoDuracion(std::chrono::microseconds duracion)
{
    const qint64 ms = duracion.count() / 1000;
    if (ms < 1000)
        return textoConUnidad(static_cast<double>(ms), u"ms", {.decimales = 0});
    // Décimas redondeadas (la mitad hacia arriba), en enteros: sin dudas de coma flotante.
    const qint64 decimas = (ms + 50) / 100;
    return textoConUnidad(static_cast<double>(decimas) / 10, u"s", {.decimales = 1});
}
