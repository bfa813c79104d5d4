#include "ValoracionConexion.h"

#include "TextosConexion.h"

#include "Diagrama/Formulas/FormatoNumero.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ValoracionConexionInterno {

using namespace std::chrono_literals;

// Escala de colores de la calidad (verde, ámbar, rojo): datos del dibujo del elemento.
constexpr QRgb verdeBuena = 0xFF2E9E5B;
constexpr QRgb ambarAceptable = 0xFFE08A00;
constexpr QRgb rojoMala = 0xFFD32F2F;

// Límites de la mediana del cloud y de la respuesta neta de los equipos.
constexpr std::chrono::microseconds cloudBueno = 400ms, cloudAceptable = 1200ms;
constexpr std::chrono::microseconds equipoBueno = 1500ms, equipoAceptable = 4s;
constexpr qint64 desviacionMalaMs = 1000, desviacionMinimaMs = 150;

qint64 msEnteros(std::chrono::microseconds d)
{
    return d.count() / 1000;
}

int gravedad(const std::optional<CalidadConexion>& c)
{
    return c ? static_cast<int>(*c) : -1;
}

// Disponibilidad (0 a 100) de unos cortes en la ventana del historial.
double disponibilidad(const HistorialCortes& h, const QList<CorteConexion>& cortes)
{
    const qint64 ventana = h.desde().secsTo(h.hasta);
    if (ventana <= 0)
        return 100;
    const qint64 caido = h.caido(cortes).count() / 1'000'000;
    return std::clamp(1.0 - static_cast<double>(caido) / static_cast<double>(ventana), 0.0, 1.0) * 100;
}

// Estabilidad de los últimos días (factor 8), con historial.
FactorCalidad estabilidad(const HistorialCortes& h, const ResultadoConexion& r)
{
    const bool varios = r.equipos.size() > 1;
    double peorDisponible = 100;
    qsizetype peorCortes = 0;
    const EquipoConexion* peor = nullptr;
    qsizetype total = 0;
    std::optional<qint64> masLargoMs;
    std::optional<QDateTime> ultimo;
    const qint64 inicioVentana =
        h.hasta.addSecs(-static_cast<qint64>(h.dias) * 24 * 3600).toMSecsSinceEpoch();
    for (const EquipoConexion& e : r.equipos) {
        const QList<CorteConexion> cortes = h.cortes.value(e.uuid);
        const double disponible = disponibilidad(h, cortes);
        if (disponible < peorDisponible || (disponible == peorDisponible && cortes.size() > peorCortes)) {
            peorDisponible = disponible;
            peorCortes = cortes.size();
            peor = &e;
        }
        total += cortes.size();
        for (const CorteConexion& c : cortes) {
            const qint64 fin = (c.fin ? *c.fin : h.hasta).toMSecsSinceEpoch();
            const qint64 duracion = fin - std::max(c.inicio.toMSecsSinceEpoch(), inicioVentana);
            if (!masLargoMs || duracion > *masLargoMs)
                masLargoMs = duracion;
            if (!ultimo || c.inicio > *ultimo)
                ultimo = c.inicio;
        }
    }
    const QString periodo =
        h.dias == 1 ? u"las últimas 24 h"_s : u"los últimos "_s + QString::number(h.dias) + u" días"_s;
    FactorCalidad f;
    f.lado = LadoConexion::instalacion;
    if (total == 0) {
        f.titulo = u"Sin cortes en "_s + periodo;
        f.detalle = u"Disponible el 100 % del tiempo"_s;
        f.calidad = CalidadConexion::buena;
        return f;
    }
    f.titulo = varios ? QString(QString::number(total) + u" cortes en "_s + periodo)
                      : QString(u"Se ha cortado "_s + PiezasValoracion::veces(total) + u" en "_s + periodo);
    QStringList partes;
    if (varios && peor)
        partes << peor->nombre + u": "_s + PiezasValoracion::veces(peorCortes) + u", "_s +
                      PiezasValoracion::porcentaje(peorDisponible) + u" disponible"_s;
    else
        partes << u"Disponible el "_s + PiezasValoracion::porcentaje(peorDisponible) + u" del tiempo"_s;
    partes << u"el más largo "_s + PiezasValoracion::texto(std::chrono::milliseconds(masLargoMs.value_or(0)));
    partes << u"el último "_s + haceTiempo(*ultimo, h.hasta);
    f.detalle = partes.join(u" · "_s);
    const double porDia = static_cast<double>(peorCortes) / h.dias;
    if (peorDisponible < 98 || porDia > 1)
        f.calidad = CalidadConexion::mala;
    else if (peorDisponible < 99.8 || porDia > 0.3)
        f.calidad = CalidadConexion::aceptable;
    else
        f.calidad = CalidadConexion::buena;
    return f;
}

} // namespace ValoracionConexionInterno

QString etiquetaCalidadConexion(CalidadConexion calidad)
{
    switch (calidad) {
    case CalidadConexion::buena:
        return u"Buena"_s;
    case CalidadConexion::aceptable:
        return u"Mejorable"_s;
    case CalidadConexion::mala:
        return u"Mala"_s;
    case CalidadConexion::sinConexion:
        return u"Sin conexión"_s;
    }
    return {};
}

QString nombreCalidadConexion(CalidadConexion calidad)
{
    switch (calidad) {
    case CalidadConexion::buena:
        return u"buena"_s;
    case CalidadConexion::aceptable:
        return u"aceptable"_s;
    case CalidadConexion::mala:
        return u"mala"_s;
    case CalidadConexion::sinConexion:
        return u"sinConexion"_s;
    }
    return {};
}

QRgb colorCalidadConexion(std::optional<CalidadConexion> calidad, QRgb apagado)
{
    using namespace ValoracionConexionInterno;
    if (!calidad)
        return apagado;
    switch (*calidad) {
    case CalidadConexion::buena:
        return verdeBuena;
    case CalidadConexion::aceptable:
        return ambarAceptable;
    case CalidadConexion::mala:
    case CalidadConexion::sinConexion:
        return rojoMala;
    }
    return apagado;
}

QString etiquetaLadoConexion(LadoConexion lado)
{
    return lado == LadoConexion::tuRed ? u"Tu red"_s : u"Instalación"_s;
}

QString FactorCalidad::texto() const
{
    return titulo + u" · "_s + detalle + u" ("_s + (calidad ? nombreCalidadConexion(*calidad) : u"null"_s) +
           u")"_s;
}

QList<FactorCalidad> ValoracionConexion::problemas() const
{
    QList<FactorCalidad> lista;
    for (const FactorCalidad& f : factores)
        if (f.calidad && *f.calidad != CalidadConexion::buena)
            lista.append(f);
    return lista;
}

std::optional<LadoConexion> ValoracionConexion::culpable() const
{
    for (const FactorCalidad& f : factores)
        if (f.calidad && *f.calidad != CalidadConexion::buena)
            return f.lado;
    return std::nullopt;
}

namespace PiezasValoracion {

std::chrono::microseconds mediana(QList<std::chrono::microseconds> tiempos)
{
    if (tiempos.isEmpty())
        return std::chrono::microseconds{0};
    std::sort(tiempos.begin(), tiempos.end());
    const qsizetype n = tiempos.size();
    if (n % 2 == 1)
        return tiempos[n / 2];
    return std::chrono::microseconds((tiempos[n / 2 - 1].count() + tiempos[n / 2].count()) / 2);
}

std::chrono::microseconds desviacion(const QList<std::chrono::microseconds>& tiempos)
{
    if (tiempos.isEmpty())
        return std::chrono::microseconds{0};
    const auto n = static_cast<double>(tiempos.size());
    double suma = 0;
    for (const std::chrono::microseconds t : tiempos)
        suma += static_cast<double>(t.count()) / 1000;
    const double media = suma / n;
    double cuadrados = 0;
    for (const std::chrono::microseconds t : tiempos) {
        const double d = static_cast<double>(t.count()) / 1000 - media;
        cuadrados += d * d;
    }
    return std::chrono::microseconds(std::llround(std::sqrt(cuadrados / n) * 1000));
}

QString veces(qint64 n)
{
    return n == 1 ? u"1 vez"_s : QString::number(n) + u" veces"_s;
}

QString porcentaje(double x)
{
    return textoConUnidad(x, u"%", {.decimales = x >= 99.95 ? 0 : 1});
}

QString texto(std::chrono::microseconds duracion)
{
    const qint64 segundos = duracion.count() / 1'000'000;
    if (segundos < 60)
        return QString::number(segundos) + u" s"_s;
    const qint64 minutos = segundos / 60;
    if (minutos < 60)
        return QString::number(minutos) + u" min"_s;
    const qint64 horas = minutos / 60;
    if (horas < 24) {
        const qint64 resto = minutos % 60;
        QString t = QString::number(horas) + u" h"_s;
        if (resto)
            t += u" "_s + QString::number(resto) + u" min"_s;
        return t;
    }
    const qint64 resto = horas % 24;
    QString t = QString::number(horas / 24) + u" d"_s;
    if (resto)
        t += u" "_s + QString::number(resto) + u" h"_s;
    return t;
}

} // namespace PiezasValoracion

namespace ValoracionConexionInterno {

using namespace PiezasValoracion;

// Los factores del cloud (1 a 4): si llega, lo que tarda, si es estable y las peticiones perdidas. Devuelve
// la mediana de lo que tarda (0 sin medidas), que se descuenta de la respuesta de los equipos.
std::chrono::microseconds factoresCloud(const MuestrasConexion& muestras, const ResultadoConexion& resultado,
                                        QList<FactorCalidad>& factores)
{
    // 1. Sin cloud.
    if (resultado.cloud == EstadoTramo::fallo)
        factores.append({u"No llega al cloud"_s,
                         resultado.motivo ? resultado.motivo->titulo() : u"El cloud no contesta"_s,
                         CalidadConexion::sinConexion, LadoConexion::tuRed});

    QList<std::chrono::microseconds> validas;
    for (const auto& m : muestras.cloud)
        if (m)
            validas.append(*m);
    const std::chrono::microseconds medianaCloud =
        validas.isEmpty() ? std::chrono::microseconds{0} : mediana(validas);

    // 2. Respuesta del cloud.
    if (!validas.isEmpty()) {
        FactorCalidad f;
        f.titulo = u"Respuesta del cloud: "_s + textoDuracion(medianaCloud);
        f.detalle = validas.size() == 1
                        ? u"Una medida"_s
                        : QString(u"Mediana de "_s + QString::number(validas.size()) + u" medidas"_s);
        f.calidad = medianaCloud <= cloudBueno       ? CalidadConexion::buena
                    : medianaCloud <= cloudAceptable ? CalidadConexion::aceptable
                                                     : CalidadConexion::mala;
        f.lado = LadoConexion::tuRed;
        factores.append(f);
    }

    // 3. Estabilidad de la latencia.
    if (validas.size() >= 3) {
        const qint64 d = msEnteros(desviacion(validas));
        const qint64 m = msEnteros(medianaCloud);
        FactorCalidad f;
        if (d > desviacionMalaMs)
            f.calidad = CalidadConexion::mala;
        else if (static_cast<double>(d) > std::max(static_cast<double>(m) / 2, double(desviacionMinimaMs)))
            f.calidad = CalidadConexion::aceptable;
        else
            f.calidad = CalidadConexion::buena;
        f.titulo = f.calidad == CalidadConexion::buena ? u"Latencia estable"_s : u"Latencia irregular"_s;
        const auto [menor, mayor] = std::minmax_element(validas.begin(), validas.end());
        f.detalle = u"Entre "_s + textoDuracion(*menor) + u" y "_s + textoDuracion(*mayor);
        f.lado = LadoConexion::tuRed;
        factores.append(f);
    }

    // 4. Peticiones perdidas.
    if (muestras.cloud.size() >= 2) {
        const qsizetype n = muestras.cloud.size();
        const qsizetype perdidas = n - validas.size();
        FactorCalidad f;
        if (perdidas == 0) {
            f.titulo = u"Sin peticiones perdidas"_s;
            f.detalle = u"Han llegado las "_s + QString::number(n);
            f.calidad = CalidadConexion::buena;
        } else {
            f.titulo = QString::number(perdidas) + u" de "_s + QString::number(n) + u" peticiones perdidas"_s;
            f.detalle = u"No llegaron o tardaron demasiado"_s;
            f.calidad = static_cast<double>(perdidas) / static_cast<double>(n) > 0.1
                            ? CalidadConexion::mala
                            : CalidadConexion::aceptable;
        }
        f.lado = LadoConexion::tuRed;
        factores.append(f);
    }
    return medianaCloud;
}

// Los equipos caídos (factor 5): cuántos y desde cuándo.
void factorCaidos(const ResultadoConexion& resultado, QList<FactorCalidad>& factores)
{
    const QList<EquipoConexion>& equipos = resultado.equipos;
    const bool varios = equipos.size() > 1;
    const QList<EquipoConexion> caidos = resultado.caidos();
    // 5. Equipos caídos.
    if (!caidos.isEmpty()) {
        const bool todos = caidos.size() == equipos.size();
        FactorCalidad f;
        if (!varios)
            f.titulo =
                equipos.first().conectado ? u"El equipo no contesta"_s : u"El equipo está desconectado"_s;
        else if (todos)
            f.titulo = u"Ningún equipo conectado"_s;
        else
            f.titulo = QString::number(caidos.size()) + u" de "_s + QString::number(equipos.size()) +
                       u" equipos sin conexión"_s;
        const auto desde = resultado.caidoDesde();
        f.detalle = desde ? QString(u"Desde "_s + haceTiempo(*desde)) : u"Ahora mismo"_s;
        f.calidad = todos ? CalidadConexion::sinConexion : CalidadConexion::mala;
        f.lado = LadoConexion::instalacion;
        factores.append(f);
    }
}

// La respuesta de los equipos sin lo que tarda el cloud (factor 6) y sus lecturas (factor 7).
void factoresRespuesta(const MuestrasConexion& muestras, const ResultadoConexion& resultado,
                       std::chrono::microseconds medianaCloud, QList<FactorCalidad>& factores)
{
    const QList<EquipoConexion>& equipos = resultado.equipos;
    const bool varios = equipos.size() > 1;
    const qsizetype caidos = resultado.caidos().size();
    // 6. Respuesta de los equipos, sin contar lo que tarda el cloud.
    qsizetype lecturas = 0, fallidas = 0;
    QList<std::chrono::microseconds> netos;
    const EquipoConexion* masLento = nullptr;
    std::chrono::microseconds medianaMasLento{0};
    for (const EquipoConexion& e : equipos) {
        const auto lista = muestras.equipos.constFind(e.uuid);
        if (lista == muestras.equipos.constEnd() || lista->isEmpty())
            continue;
        QList<std::chrono::microseconds> propios;
        for (const auto& m : *lista) {
            ++lecturas;
            if (!m) {
                ++fallidas;
                continue;
            }
            propios.append(std::max(std::chrono::microseconds{0}, *m - medianaCloud));
        }
        if (propios.isEmpty())
            continue;
        netos.append(propios);
        const std::chrono::microseconds suya = mediana(propios);
        if (!masLento || suya > medianaMasLento) {
            masLento = &e;
            medianaMasLento = suya;
        }
    }
    if (!netos.isEmpty()) {
        const std::chrono::microseconds r = mediana(netos);
        FactorCalidad f;
        f.titulo = u"El equipo contesta en "_s + textoDuracion(r);
        f.calidad = r <= equipoBueno       ? CalidadConexion::buena
                    : r <= equipoAceptable ? CalidadConexion::aceptable
                                           : CalidadConexion::mala;
        if (varios && masLento && f.calidad != CalidadConexion::buena)
            f.detalle =
                u"El más lento: "_s + masLento->nombre + u" ("_s + textoDuracion(medianaMasLento) + u")"_s;
        else
            f.detalle = u"Lectura hasta el PLC, sin contar tu red"_s;
        f.lado = LadoConexion::instalacion;
        factores.append(f);
    }

    // 7. Lecturas de los equipos.
    if (lecturas == 0) {
        if (caidos < equipos.size())
            factores.append({u"Respuesta del equipo sin medir"_s,
                             u"Pulsa «Comprobar» para leer hasta el PLC"_s, std::nullopt,
                             LadoConexion::instalacion});
    } else {
        FactorCalidad f;
        if (fallidas == 0) {
            f.titulo = u"Todas las lecturas correctas"_s;
            f.detalle =
                QString::number(lecturas) + (lecturas == 1 ? u" lectura"_s : u" lecturas"_s) + u" del PLC"_s;
            f.calidad = CalidadConexion::buena;
        } else {
            f.titulo =
                QString::number(fallidas) + u" de "_s + QString::number(lecturas) + u" lecturas fallidas"_s;
            f.detalle = u"El cloud no consiguió los valores del equipo"_s;
            f.calidad = static_cast<double>(fallidas) / static_cast<double>(lecturas) > 0.2
                            ? CalidadConexion::mala
                            : CalidadConexion::aceptable;
        }
        f.lado = LadoConexion::instalacion;
        factores.append(f);
    }
}

} // namespace ValoracionConexionInterno

ValoracionConexion valorarConexion(const std::optional<HistorialCortes>& historial,
                                   const MuestrasConexion& muestras, const ResultadoConexion& resultado,
                                   bool verAlarmas)
{
    using namespace ValoracionConexionInterno;
    using namespace PiezasValoracion;
    QList<FactorCalidad> factores;

    const std::chrono::microseconds medianaCloud = factoresCloud(muestras, resultado, factores);

    if (resultado.cloud != EstadoTramo::fallo && !resultado.equipos.isEmpty()) {
        factorCaidos(resultado, factores);
        factoresRespuesta(muestras, resultado, medianaCloud, factores);

        // 8. Estabilidad de los últimos días.
        if (historial)
            factores.append(estabilidad(*historial, resultado));
        else if (!verAlarmas)
            factores.append({u"Estabilidad sin valorar"_s, u"Hace falta permiso para ver alarmas"_s,
                             std::nullopt, LadoConexion::instalacion});
    }

    // 9 y 10. El peor primero (los de igual nivel en su orden), los que no tienen nivel al final.
    std::stable_sort(factores.begin(), factores.end(), [](const FactorCalidad& a, const FactorCalidad& b) {
        return gravedad(a.calidad) > gravedad(b.calidad);
    });
    ValoracionConexion v;
    for (const FactorCalidad& f : factores)
        if (f.calidad && (!v.calidad || *f.calidad > *v.calidad))
            v.calidad = f.calidad;
    v.factores = std::move(factores);
    return v;
}
