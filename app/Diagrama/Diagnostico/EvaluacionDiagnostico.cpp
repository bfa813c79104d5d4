#include "EvaluacionDiagnostico.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace EvaluacionDiagnosticoInterno {

constexpr double tolerancia = 0.001;

// Un punto elegido como evidencia: su instante en ms y su valor.
struct Punto
{
    qint64 ms = 0;
    double valor = 0;
};

// El índice de la serie de un parámetro, hecho una vez por evaluación: los instantes y, si la serie está en
// orden, el mínimo y el máximo de cada sufijo (el primero de la lista en los empates). Como toda ventana
// acaba ahora, la ventana de una condición es un sufijo de la serie: sus extremos salen sin recorrerla.
struct Indice
{
    const QList<PuntoGrafica>* serie = nullptr;
    bool ordenada = true;
    std::vector<qint64> ms;
    // Índice del mínimo y del máximo de [i, n); n si no hay ningún valor finito.
    std::vector<qsizetype> sufijoMinimo;
    std::vector<qsizetype> sufijoMaximo;
};

// Una ventana de un parámetro: dónde empieza y acaba en la serie (si está en orden) y sus extremos.
struct Ventana
{
    const Indice* indice = nullptr;
    qint64 desdeMs = 0;
    qint64 hastaMs = 0;
    qsizetype inicio = 0;
    qsizetype fin = 0;
    std::optional<Punto> minimo;
    std::optional<Punto> maximo;
};

Indice indexar(const QList<PuntoGrafica>* serie)
{
    Indice x;
    x.serie = serie;
    if (!serie)
        return x;
    const qsizetype n = serie->size();
    const PuntoGrafica* p = serie->constData();
    x.ms.resize(static_cast<std::size_t>(n));
    qint64* ms = x.ms.data();
    for (qsizetype i = 0; i < n; ++i)
        ms[i] = p[i].fecha.toMSecsSinceEpoch();
    x.ordenada = std::is_sorted(x.ms.begin(), x.ms.end());
    if (!x.ordenada)
        return x;
    x.sufijoMinimo.resize(std::size_t(n) + 1);
    x.sufijoMaximo.resize(std::size_t(n) + 1);
    qsizetype* sufMin = x.sufijoMinimo.data();
    qsizetype* sufMax = x.sufijoMaximo.data();
    // De atrás adelante, con los extremos en curso; `<=` y `>=` dejan el primero de la lista en los empates.
    qsizetype iMin = n, iMax = n;
    double vMin = 0, vMax = 0;
    sufMin[n] = n;
    sufMax[n] = n;
    for (qsizetype i = n - 1; i >= 0; --i) {
        const double v = p[i].valor;
        if (std::isfinite(v)) {
            if (iMin == n || v <= vMin) {
                vMin = v;
                iMin = i;
            }
            if (iMax == n || v >= vMax) {
                vMax = v;
                iMax = i;
            }
        }
        sufMin[i] = iMin;
        sufMax[i] = iMax;
    }
    return x;
}

Ventana ventanaDe(const Indice& x, qint64 desdeMs, qint64 hastaMs)
{
    Ventana v;
    v.indice = &x;
    v.desdeMs = desdeMs;
    v.hastaMs = hastaMs;
    if (!x.serie || x.serie->isEmpty())
        return v;
    const QList<PuntoGrafica>& s = *x.serie;
    const auto punto = [&x, &s](qsizetype i) { return Punto{x.ms[std::size_t(i)], s[i].valor}; };
    if (x.ordenada) {
        v.inicio = std::lower_bound(x.ms.begin(), x.ms.end(), desdeMs) - x.ms.begin();
        v.fin = std::upper_bound(x.ms.begin() + v.inicio, x.ms.end(), hastaMs) - x.ms.begin();
        if (v.fin == s.size()) {
            const qsizetype mn = x.sufijoMinimo[std::size_t(v.inicio)];
            const qsizetype mx = x.sufijoMaximo[std::size_t(v.inicio)];
            if (mn < s.size())
                v.minimo = punto(mn);
            if (mx < s.size())
                v.maximo = punto(mx);
            return v;
        }
    } else {
        v.inicio = 0;
        v.fin = s.size();
    }
    // Puntos después de ahora o una serie desordenada: se recorre lo que hay.
    for (qsizetype i = v.inicio; i < v.fin; ++i) {
        const qint64 t = x.ms[std::size_t(i)];
        if (t < desdeMs || t > hastaMs || !std::isfinite(s[i].valor))
            continue;
        if (!v.minimo || s[i].valor < v.minimo->valor)
            v.minimo = punto(i);
        if (!v.maximo || s[i].valor > v.maximo->valor)
            v.maximo = punto(i);
    }
    return v;
}

// El punto más reciente de la ventana que cumple (en empate de instante, el primero de la lista).
std::optional<Punto> ultimoQueCumple(const Ventana& v, const CondicionDiagnostico& c)
{
    if (!v.indice || !v.indice->serie || !v.minimo)
        return std::nullopt;
    const double lo = c.operador == OperadorRegla::entre
                          ? std::min<double>(c.valor, c.valor2.value_or(c.valor))
                          : static_cast<double>(c.valor);
    const double hi = c.operador == OperadorRegla::entre
                          ? std::max<double>(c.valor, c.valor2.value_or(c.valor))
                          : static_cast<double>(c.valor);
    // Con los extremos se sabe a veces que ningún punto cumple, sin recorrer.
    if ((c.operador == OperadorRegla::igual || c.operador == OperadorRegla::entre) &&
        (v.maximo->valor <= lo - tolerancia || v.minimo->valor >= hi + tolerancia))
        return std::nullopt;
    if (c.operador == OperadorRegla::distinto && std::abs(v.minimo->valor - c.valor) < tolerancia &&
        std::abs(v.maximo->valor - c.valor) < tolerancia)
        return std::nullopt;
    const QList<PuntoGrafica>& s = *v.indice->serie;
    const std::vector<qint64>& ms = v.indice->ms;
    const auto cumple = [&c](double x) { return cumpleCondicion(c.operador, c.valor, c.valor2, x); };
    std::optional<Punto> elegido;
    if (v.indice->ordenada) {
        for (qsizetype i = v.fin - 1; i >= v.inicio; --i) {
            const qint64 t = ms[std::size_t(i)];
            if (elegido && t < elegido->ms)
                break;
            if (std::isfinite(s[i].valor) && cumple(s[i].valor))
                elegido = Punto{t, s[i].valor};
        }
        return elegido;
    }
    for (qsizetype i = 0; i < s.size(); ++i) {
        const qint64 t = ms[std::size_t(i)];
        if (t < v.desdeMs || t > v.hastaMs || !std::isfinite(s[i].valor) || !cumple(s[i].valor))
            continue;
        if (!elegido || t > elegido->ms)
            elegido = Punto{t, s[i].valor};
    }
    return elegido;
}

// Los índices de las series de un equipo, hechos la primera vez que una condición los pide.
class Ventanas
{
public:
    Ventanas(const DatosEquipoDiagnostico& datos, qint64 ahoraMs) : _datos(datos), _ahoraMs(ahoraMs) {}

    Ventana de(qint64 parametro, int minutos)
    {
        auto it = _indices.find(parametro);
        if (it == _indices.end()) {
            const auto s = _datos.series.constFind(parametro);
            it = _indices.emplace(parametro, indexar(s == _datos.series.constEnd() ? nullptr : &*s)).first;
        }
        return ventanaDe(it->second, _ahoraMs - qint64(minutos) * 60000, _ahoraMs);
    }

private:
    const DatosEquipoDiagnostico& _datos;
    qint64 _ahoraMs;
    std::map<qint64, Indice> _indices;
};

QString nombreCondicion(const CondicionDiagnostico& c)
{
    return c.nombre.isEmpty() ? u"Parámetro"_s : c.nombre;
}

QString textoValor(const CondicionDiagnostico& c, double v)
{
    return textoValorDiagnostico(v, c.opciones, c.unidad);
}

QString tituloAlarma(const Alarma& a)
{
    return a.titulo();
}

void bajarDesde(std::optional<QDateTime>& desde, const QDateTime& inicio)
{
    if (!desde || inicio < *desde)
        desde = inicio;
}

// Lo que deja una condición que se cumple.
struct Cumplida
{
    std::optional<QString> evidencia;
};

std::optional<Cumplida> alarmaConVentana(const CondicionDiagnostico& c, const DatosEquipoDiagnostico& d,
                                         bool verAlarmas, const QDateTime& ahora,
                                         std::optional<QDateTime>& desde)
{
    const QDateTime inicioVentana = ahora.addSecs(-qint64(c.ventana) * 60);
    const Alarma* elegida = nullptr;
    const auto considerar = [&](const Alarma& a) {
        if (!a.inicio || *a.inicio > ahora)
            return;
        const QDateTime fin = a.fin.value_or(ahora);
        if (fin < inicioVentana || minutosEntre(*a.inicio, fin) < c.minutos)
            return;
        if (!elegida || *a.inicio > *elegida->inicio)
            elegida = &a;
    };
    if (const auto a = d.alarmasActivas.constFind(c.libraryParameter); a != d.alarmasActivas.constEnd())
        considerar(*a);
    if (const auto h = d.historialAlarmas.constFind(c.libraryParameter); h != d.historialAlarmas.constEnd())
        for (const Alarma& a : *h)
            considerar(a);
    if (!elegida)
        return std::nullopt;
    bajarDesde(desde, *elegida->inicio);
    Cumplida r;
    if (verAlarmas) {
        const QString hace = duracionDiagnostico(minutosEntre(*elegida->inicio, ahora));
        if (!elegida->fin)
            r.evidencia = u"Alarma «"_s + tituloAlarma(*elegida) + u"» activa desde hace "_s + hace;
        else
            r.evidencia = u"Alarma «"_s + tituloAlarma(*elegida) + u"» hace "_s + hace + u" (duró "_s +
                          duracionDiagnostico(minutosEntre(*elegida->inicio, *elegida->fin)) + u')';
    }
    return r;
}

std::optional<Cumplida> alarmaAhora(const CondicionDiagnostico& c, const DatosEquipoDiagnostico& d,
                                    bool verAlarmas, const QDateTime& ahora, std::optional<QDateTime>& desde)
{
    const auto it = d.alarmasActivas.constFind(c.libraryParameter);
    if (it == d.alarmasActivas.constEnd())
        return std::nullopt;
    const Alarma& a = *it;
    if (c.minutos > 0 && (!a.inicio || minutosEntre(*a.inicio, ahora) < c.minutos))
        return std::nullopt;
    if (a.inicio)
        bajarDesde(desde, *a.inicio);
    Cumplida r;
    if (verAlarmas) {
        QString t = u"Alarma «"_s + tituloAlarma(a) + u"» activa"_s;
        if (a.inicio)
            t += u" desde hace "_s + duracionDiagnostico(minutosEntre(*a.inicio, ahora));
        r.evidencia = t;
    }
    return r;
}

std::optional<Cumplida> parametroConVentana(const CondicionDiagnostico& c, const DatosEquipoDiagnostico& d,
                                            const QDateTime& ahora, Ventanas& ventanas)
{
    const qint64 ahoraMs = ahora.toMSecsSinceEpoch();
    const auto actualIt = d.valores.constFind(c.libraryParameter);
    std::optional<Punto> actual;
    if (actualIt != d.valores.constEnd() && std::isfinite(*actualIt))
        actual = Punto{ahoraMs, *actualIt};
    const Ventana v = ventanas.de(c.libraryParameter, c.ventana);
    const auto cumple = [&c](double x) { return cumpleCondicion(c.operador, c.valor, c.valor2, x); };
    std::optional<Punto> elegido;
    switch (c.operador) {
    case OperadorRegla::menor:
    case OperadorRegla::menorIgual:
        // El más bajo; en empate, el primero de la lista (el actual va el último).
        if (v.minimo && cumple(v.minimo->valor))
            elegido = v.minimo;
        if (actual && cumple(actual->valor) && (!elegido || actual->valor < elegido->valor))
            elegido = actual;
        break;
    case OperadorRegla::mayor:
    case OperadorRegla::mayorIgual:
        if (v.maximo && cumple(v.maximo->valor))
            elegido = v.maximo;
        if (actual && cumple(actual->valor) && (!elegido || actual->valor > elegido->valor))
            elegido = actual;
        break;
    case OperadorRegla::igual:
    case OperadorRegla::distinto:
    case OperadorRegla::entre:
        elegido = ultimoQueCumple(v, c);
        if (actual && cumple(actual->valor) && (!elegido || actual->ms > elegido->ms))
            elegido = actual;
        break;
    }
    if (!elegido)
        return std::nullopt;
    const qint64 n = (ahoraMs - elegido->ms) / 60000;
    Cumplida r;
    if (n > 0)
        r.evidencia = nombreCondicion(c) + u": llegó a "_s + textoValor(c, elegido->valor) + u" hace "_s +
                      duracionDiagnostico(n) + u" ("_s + c.limite() + u' ' +
                      textoVentana(c.ventana).toLower() + u')';
    else
        r.evidencia =
            nombreCondicion(c) + u": "_s + textoValor(c, elegido->valor) + u" ahora ("_s + c.limite() + u')';
    return r;
}

std::optional<Cumplida> parametroAhora(const CondicionDiagnostico& c, const DatosEquipoDiagnostico& d)
{
    const auto it = d.valores.constFind(c.libraryParameter);
    if (it == d.valores.constEnd() || !std::isfinite(*it) ||
        !cumpleCondicion(c.operador, c.valor, c.valor2, *it))
        return std::nullopt;
    return Cumplida{nombreCondicion(c) + u": "_s + textoValor(c, *it) + u" ("_s + c.limite() + u')'};
}

} // namespace EvaluacionDiagnosticoInterno

qint64 minutosEntre(const QDateTime& desde, const QDateTime& hasta)
{
    return desde.msecsTo(hasta) / 60000;
}

QString textoVentana(int minutos)
{
    if (minutos == 0)
        return u"Ahora"_s;
    if (minutos == 60)
        return u"En la última hora"_s;
    return u"En las últimas "_s + QString::number(minutos / 60) + u" h"_s;
}

QString duracionDiagnostico(qint64 minutos)
{
    if (minutos < 1)
        return u"menos de 1 min"_s;
    if (minutos < 60)
        return QString::number(minutos) + u" min"_s;
    if (minutos >= 1440) {
        const qint64 dias = minutos / 1440;
        return dias == 1 ? u"1 día"_s : QString::number(dias) + u" días"_s;
    }
    const qint64 horas = minutos / 60;
    const qint64 resto = minutos % 60;
    if (resto == 0)
        return QString::number(horas) + u" h"_s;
    return QString::number(horas) + u" h "_s + QString::number(resto) + u" min"_s;
}

void ordenarDiagnosticos(QList<DiagnosticoActivo>& diagnosticos)
{
    std::stable_sort(diagnosticos.begin(), diagnosticos.end(),
                     [](const DiagnosticoActivo& a, const DiagnosticoActivo& b) {
                         if (a.regla.gravedad != b.regla.gravedad)
                             return a.regla.gravedad > b.regla.gravedad;
                         return a.regla.certeza < b.regla.certeza;
                     });
}

QList<DiagnosticoActivo> evaluarDiagnosticos(const FichaDiagnostico& ficha,
                                             const DatosEquipoDiagnostico& datos, bool verAlarmas,
                                             const QDateTime& ahora)
{
    using namespace EvaluacionDiagnosticoInterno;
    const QDateTime ahoraUtc = ahora.toUTC();
    Ventanas ventanas(datos, ahoraUtc.toMSecsSinceEpoch());
    QList<DiagnosticoActivo> resultado;
    for (const ReglaDiagnostico& regla : ficha.reglas) {
        if (!regla.activa || regla.condiciones.isEmpty())
            continue;
        int cumplidas = 0;
        QStringList evidencias;
        std::optional<QDateTime> desde;
        // Todas las condiciones, sin atajos: cada una puede dejar su evidencia.
        for (const CondicionDiagnostico& c : regla.condiciones) {
            std::optional<Cumplida> r;
            if (c.tipo == TipoCondicion::alarma)
                r = c.ventana > 0 ? alarmaConVentana(c, datos, verAlarmas, ahoraUtc, desde)
                                  : alarmaAhora(c, datos, verAlarmas, ahoraUtc, desde);
            else
                r = c.ventana > 0 ? parametroConVentana(c, datos, ahoraUtc, ventanas)
                                  : parametroAhora(c, datos);
            if (!r)
                continue;
            ++cumplidas;
            if (r->evidencia)
                evidencias << *r->evidencia;
        }
        const bool cumple =
            regla.modo == ModoCondiciones::todas ? cumplidas == regla.condiciones.size() : cumplidas >= 1;
        if (!cumple)
            continue;
        resultado.append({regla, datos.equipo, std::move(evidencias), desde, datos.valores});
    }
    ordenarDiagnosticos(resultado);
    return resultado;
}
