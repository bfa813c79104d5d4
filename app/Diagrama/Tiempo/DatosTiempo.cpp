/*
 * Turns a forecast and an optional indoor reading into the texts, tiles and sizes that weather
 * views show. DatosTiempo works from its own fields at the moment of the call and stores no
 * derived result, so a changed forecast shows up on the next call. datos() leans on the free
 * functions for rounding and dew point, and on diferencia() for the indoor tile. A missing reading
 * travels as an empty optional, and the tile that needs it is left out.
 */
#include "DatosTiempo.h"

#include "CieloTiempo.h"
#include "TextosTiempo.h"

#include "Diagrama/Formulas/FormatoNumero.h"
#include "Dravium/ZonaHorariaCloud.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

long long MedidasTiempo::redondeo(double valor)
{
    // Los números vienen de fuera: fuera del rango de long long, o sin ser números, el redondeo no tiene
    // resultado definido. Se acota a los enteros que un double guarda exactos.
    constexpr double limite = 9.0e15;
    // NaN compares false with both bounds, so clamp would hand it on unchanged to llround; it has
    // to be caught first.
    if (std::isnan(valor))
        return 0;
    return std::llround(std::clamp(valor, -limite, limite));
}

std::optional<double> MedidasTiempo::puntoRocio(double t, double rh)
{
    // The negated test refuses NaN along with zero and negatives, for which the logarithm has no
    // finite value.
    if (!(rh > 0))
        return std::nullopt;
    // For 20 °C and 50 %: g = ln 0.5 + 352.4 / 263.12 ≈ 0.646, and then 243.12 · 0.646 / 16.974 ≈
    // 9.3 °C.
    const double g = std::log(rh / 100) + 17.62 * t / (243.12 + t);
    return 243.12 * g / (17.62 - g);
}

int MedidasTiempo::horasVisibles(double ancho, double u)
{
    if (u <= 0)
        return 3;
    // A width of 400 with u = 16 gives 400 / 38.4 ≈ 10.4, so 10 hours.
    return std::clamp(int(std::floor(ancho / (2.4 * u))), 3, 12);
}

int MedidasTiempo::columnasFichas(double ancho, double u, std::optional<int> dadas)
{
    if (dadas)
        return *dadas;
    return ancho >= 38 * u ? 4 : 2;
}

QString MedidasTiempo::textoDia(QDate fecha, QDate hoy)
{
    if (fecha == hoy)
        return u"Hoy"_s;
    if (fecha == hoy.addDays(1))
        return u"Mañana"_s;
    static const QString nombres[] = {u"Lunes"_s,   u"Martes"_s, u"Miércoles"_s, u"Jueves"_s,
                                      u"Viernes"_s, u"Sábado"_s, u"Domingo"_s};
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday and is 0 for an invalid date, which ends
    // as an empty text.
    const int d = fecha.dayOfWeek();
    return d >= 1 && d <= 7 ? nombres[d - 1] : QString();
}

QString MedidasTiempo::textoPie(const PrevisionTiempo& p)
{
    QString texto = u"Datos: MET Norway"_s;
    if (p.actualizada) {
        const QTime hora = enZonaCloud(*p.actualizada).time();
        texto += u" · previsión de las "_s + QString::number(hora.hour()) + u":"_s +
                 QStringLiteral("%1").arg(hora.minute(), 2, 10, QLatin1Char('0'));
    }
    return texto;
}

QString DatosTiempo::descripcion() const
{
    return descripcionTiempo(prevision.horaActual.simbolo);
}

std::array<QRgb, 2> DatosTiempo::cielo() const
{
    return degradadoCielo(prevision.horaActual.simbolo);
}

const DiaTiempo* DatosTiempo::hoy() const
{
    // The pointer leads into prevision.dias, so it is good only until that list changes or this
    // object goes away.
    return prevision.dias.isEmpty() ? nullptr : &prevision.dias.first();
}

std::optional<QString> DatosTiempo::maxMin() const
{
    const DiaTiempo* d = hoy();
    if (!d)
        return std::nullopt;
    return u"Máx. "_s + gradosTexto(d->maxima) + u"°  ·  Mín. "_s + gradosTexto(d->minima) + u"°"_s;
}

std::optional<double> DatosTiempo::diferencia() const
{
    if (!prevision.horaActual.temperatura || !interiorValor)
        return std::nullopt;
    return *prevision.horaActual.temperatura - *interiorValor;
}

QString DatosTiempo::lugar() const
{
    if (!elemento)
        return {};
    return elemento->lugar().isEmpty() ? elemento->titulo() : elemento->lugar();
}

QList<FichaDatoTiempo> DatosTiempo::datos() const
{
    using MedidasTiempo::redondeo;
    const HoraTiempo& h = prevision.horaActual;
    QList<FichaDatoTiempo> fichas;
    if (h.humedad)
        fichas.append(
            {false, IconosTiempo::gota, u"Humedad"_s, QString::number(redondeo(*h.humedad)) + u" %"_s});
    if (h.temperatura && h.humedad)
        if (const auto rocio = MedidasTiempo::puntoRocio(*h.temperatura, *h.humedad))
            fichas.append({false, IconosTiempo::rocio, u"Punto de rocío"_s,
                           textoConUnidad(*rocio, u"°C", {.decimales = 0})});
    // The factor 3.6 turns m/s into km/h before rounding: 3.5 becomes 12.6 and shows as 13.
    if (h.viento)
        fichas.append({false, IconosTiempo::viento,
                       h.direccionViento ? u"Viento del "_s + rumboViento(*h.direccionViento) : u"Viento"_s,
                       QString::number(redondeo(*h.viento * 3.6)) + u" km/h"_s});
    if (h.presion)
        fichas.append(
            {false, IconosTiempo::presion, u"Presión"_s, QString::number(redondeo(*h.presion)) + u" hPa"_s});
    if (interiorTexto) {
        const auto& referencia = elemento ? elemento->interior() : std::nullopt;
        QString nombre = referencia && !referencia->nombre().isEmpty() ? referencia->nombre() : u"Interior"_s;
        if (const auto d = diferencia())
            nombre += u" · Δ "_s + textoConUnidad(std::abs(*d), u"°C", {.decimales = 0});
        fichas.append({true, IconosTiempo::interior, nombre, *interiorTexto});
    }
    return fichas;
}

DatosTiempo DatosTiempo::paraFicha() const
{
    DatosTiempo d = *this;
    d.estilo.color = QColor::fromRgba(0xFF2B2F36);
    d.tenue = QColor::fromRgba(0xFF8A9099);
    // The line height shrinks or grows with the text: with unidad = 20 the factor is 0.8. A unit
    // of zero or less keeps the height as it is and avoids the division.
    const double escala = unidad > 0 ? 16 / unidad : 1;
    d.estilo.fuente.setPixelSize(16);
    d.estilo.altoLinea *= escala;
    d.unidad = 16;
    if (d.avisos.isEmpty())
        d.avisos = avisosTiempo(prevision);
    return d;
}

MedidasTiempo::MedidasIcono MedidasTiempo::medidasIcono(QSizeF caja)
{
    const double w = caja.width(), h = caja.height();
    // A 200 × 100 box goes side by side with icon min(95, 100) = 95 and digits min(50, 48) = 48; a
    // 100 × 100 box stacks them at 62 and 24.
    if (w >= 1.4 * h)
        return {true, std::min(0.95 * h, 0.5 * w), std::min(0.5 * h, 0.24 * w)};
    return {false, std::min(0.8 * w, 0.62 * h), std::min(0.24 * h, 0.32 * w)};
}
