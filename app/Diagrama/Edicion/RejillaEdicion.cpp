#include "Diagrama/Edicion/RejillaEdicion.h"

#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Tuberias/AjustarTuberias.h"
#include "Diagrama/Tuberias/BocasElemento.h"

#include <algorithm>
#include <cmath>

namespace RejillaEdicionInterno {

// Caja que crece para abrazar puntos; vacía mientras x0 > x1.
struct Abrazo
{
    double x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool vacia() const { return x0 > x1; }
    void con(double ax, double ay, double bx, double by)
    {
        if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by))
            return;
        if (ax > bx)
            std::swap(ax, bx);
        if (ay > by)
            std::swap(ay, by);
        if (vacia()) {
            x0 = ax, y0 = ay, x1 = bx, y1 = by;
            return;
        }
        x0 = std::min(x0, ax), y0 = std::min(y0, ay), x1 = std::max(x1, bx), y1 = std::max(y1, by);
    }
};

const QList<QPointF>& sinRuta()
{
    static const QList<QPointF> vacia;
    return vacia;
}

void quitarDe(std::vector<int>& lista, int i)
{
    const auto it = std::find(lista.begin(), lista.end(), i);
    if (it == lista.end())
        return;
    *it = lista.back();
    lista.pop_back();
}

// Más de esta parte de elementos cambiados: sale más barato hacerla de nuevo.
constexpr double parteParaRehacer = 0.5;

} // namespace RejillaEdicionInterno

RejillaEdicion::RejillaEdicion(const PantallaDiagrama& pantalla)
{
    _hacer(pantalla);
}

bool RejillaEdicion::esDe(const PantallaDiagrama& pantalla) const
{
    const QList<PunteroElemento>& l = pantalla.elementos();
    return l.size() == _elementos.size() && l.constData() == _elementos.constData() &&
           pantalla.rect() == _area;
}

int RejillaEdicion::capaTuberiasDe(const QList<PunteroElemento>& elementos)
{
    for (qsizetype i = 0; i < elementos.size(); ++i)
        if (elementos[i]->clase() == TipoElemento::tuberia)
            return static_cast<int>(i);
    for (qsizetype i = 0; i < elementos.size(); ++i) {
        const TipoElemento c = elementos[i]->clase();
        if (c != TipoElemento::forma && c != TipoElemento::contenedor && c != TipoElemento::imagen)
            return static_cast<int>(i);
    }
    return static_cast<int>(elementos.size());
}

int RejillaEdicion::_celda(double v, double origen, int cuantas) const
{
    const double k = std::floor((v - origen) / ladoCelda);
    return static_cast<int>(std::clamp(k, 0.0, static_cast<double>(cuantas - 1)));
}

int RejillaEdicion::_franja(double v, int cuantas) const
{
    const double k = std::floor(v / anchoFranja);
    return static_cast<int>(std::clamp(k, 0.0, static_cast<double>(cuantas - 1)));
}

void RejillaEdicion::_hacer(const PantallaDiagrama& pantalla)
{
    _elementos = pantalla.elementos();
    _area = pantalla.rect();
    const auto cuenta = [](double lado, double paso) {
        return std::isfinite(lado) && lado > 0 ? std::max(1, static_cast<int>(std::ceil(lado / paso))) : 1;
    };
    _columnas = cuenta(_area.width(), ladoCelda);
    _filas = cuenta(_area.height(), ladoCelda);
    _franjasX = cuenta(_area.width(), anchoFranja);
    _franjasY = cuenta(_area.height(), anchoFranja);
    _celdas.assign(static_cast<std::size_t>(_columnas) * static_cast<std::size_t>(_filas), {});
    _lineasX.assign(static_cast<std::size_t>(_franjasX), {});
    _lineasY.assign(static_cast<std::size_t>(_franjasY), {});
    const auto n = static_cast<std::size_t>(_elementos.size());
    _entradas.assign(n, {});
    _rutas.assign(n, {});
    _indices.clear();
    _indices.reserve(_elementos.size());
    // QHash::insert sustituye: recorrida al revés, gana el primero de cada id.
    for (qsizetype i = _elementos.size() - 1; i >= 0; --i)
        _indices.insert(_elementos.at(i)->id(), static_cast<int>(i));
    _capaTuberias = capaTuberiasDe(_elementos);
    for (int i = 0; i < static_cast<int>(n); ++i)
        _apuntar(i);
    _ocupantesAlDia = false;
}

void RejillaEdicion::_apuntar(int i)
{
    using namespace RejillaEdicionInterno;
    Entrada& en = _entradas[static_cast<std::size_t>(i)];
    en = Entrada{};
    _rutas[static_cast<std::size_t>(i)].clear();
    const ElementoDiagrama& e = *_elementos.at(i);
    if (e.clase() == TipoElemento::desconocido)
        return;
    en.apuntada = true;
    if (e.enContenedor()) {
        const int c = indice(*e.contenedor());
        if (c >= 0 && _elementos.at(c)->clase() == TipoElemento::contenedor)
            en.contenedor = c;
    }
    const QRectF r = e.marco().rect();
    const std::array<double, 3> xs{r.left(), r.left() + r.width() / 2, r.right()};
    const std::array<double, 3> ys{r.top(), r.top() + r.height() / 2, r.bottom()};
    for (std::size_t k = 0; k < 3; ++k) {
        if (!std::isnan(xs[k])) {
            const int f = _franja(xs[k], _franjasX);
            if (std::find(en.columnas.begin(), en.columnas.end(), f) == en.columnas.end())
                _lineasX[static_cast<std::size_t>(f)].push_back(i);
            en.columnas[k] = f;
        }
        if (!std::isnan(ys[k])) {
            const int f = _franja(ys[k], _franjasY);
            if (std::find(en.filas.begin(), en.filas.end(), f) == en.filas.end())
                _lineasY[static_cast<std::size_t>(f)].push_back(i);
            en.filas[k] = f;
        }
    }
    Abrazo caja;
    caja.con(r.left(), r.top(), r.right(), r.bottom());
    if (e.clase() == TipoElemento::forma) {
        for (const Boca& b : bocasDe(e))
            caja.con(b.punto.x(), b.punto.y(), b.punto.x(), b.punto.y());
    } else if (e.clase() == TipoElemento::tuberia) {
        const auto& t = static_cast<const ElementoTuberia&>(e);
        QList<QPointF>& ruta = _rutas[static_cast<std::size_t>(i)];
        ruta = rutaTuberia(t);
        const double alrededor = t.grosor() / 2 + alcanceRuta;
        for (const QPointF& p : ruta)
            caja.con(p.x() - alrededor, p.y() - alrededor, p.x() + alrededor, p.y() + alrededor);
    }
    if (caja.vacia())
        return;
    en.x0 = caja.x0, en.y0 = caja.y0, en.x1 = caja.x1, en.y1 = caja.y1;
    en.c0 = _celda(caja.x0, _area.left(), _columnas);
    en.c1 = _celda(caja.x1, _area.left(), _columnas);
    en.f0 = _celda(caja.y0, _area.top(), _filas);
    en.f1 = _celda(caja.y1, _area.top(), _filas);
    for (int f = en.f0; f <= en.f1; ++f)
        for (int c = en.c0; c <= en.c1; ++c)
            _celdas[static_cast<std::size_t>(f) * static_cast<std::size_t>(_columnas) +
                    static_cast<std::size_t>(c)]
                .push_back(i);
}

void RejillaEdicion::_quitar(int i)
{
    using namespace RejillaEdicionInterno;
    const Entrada& en = _entradas[static_cast<std::size_t>(i)];
    for (int f = en.f0; f <= en.f1; ++f)
        for (int c = en.c0; c <= en.c1; ++c)
            quitarDe(_celdas[static_cast<std::size_t>(f) * static_cast<std::size_t>(_columnas) +
                             static_cast<std::size_t>(c)],
                     i);
    std::array<int, 3> vistas{-1, -1, -1};
    for (std::size_t k = 0; k < 3; ++k) {
        const int f = en.columnas[k];
        if (f >= 0 && std::find(vistas.begin(), vistas.end(), f) == vistas.end())
            quitarDe(_lineasX[static_cast<std::size_t>(f)], i);
        vistas[k] = f;
    }
    vistas = {-1, -1, -1};
    for (std::size_t k = 0; k < 3; ++k) {
        const int f = en.filas[k];
        if (f >= 0 && std::find(vistas.begin(), vistas.end(), f) == vistas.end())
            quitarDe(_lineasY[static_cast<std::size_t>(f)], i);
        vistas[k] = f;
    }
    _entradas[static_cast<std::size_t>(i)] = Entrada{};
    _rutas[static_cast<std::size_t>(i)].clear();
}

void RejillaEdicion::actualizar(const PantallaDiagrama& pantalla)
{
    const QList<PunteroElemento>& nuevos = pantalla.elementos();
    if (esDe(pantalla))
        return;
    if (nuevos.size() != _elementos.size() || pantalla.rect() != _area) {
        _hacer(pantalla);
        return;
    }
    std::vector<int> cambiados;
    for (qsizetype i = 0; i < nuevos.size(); ++i) {
        const ElementoDiagrama* antes = _elementos.at(i).get();
        const ElementoDiagrama* ahora = nuevos[i].get();
        if (antes == ahora)
            continue;
        if (antes->id() != ahora->id() || antes->clase() != ahora->clase()) {
            _hacer(pantalla);
            return;
        }
        cambiados.push_back(static_cast<int>(i));
    }
    if (static_cast<double>(cambiados.size()) >
        RejillaEdicionInterno::parteParaRehacer * static_cast<double>(nuevos.size())) {
        _hacer(pantalla);
        return;
    }
    const QList<PunteroElemento> viejos = std::exchange(_elementos, nuevos);
    for (const int i : cambiados) {
        const ElementoDiagrama& antes = *viejos[i];
        const ElementoDiagrama& ahora = *_elementos.at(i);
        if (antes.contenedor() != ahora.contenedor() || antes.hueco() != ahora.hueco())
            _ocupantesAlDia = false;
        _quitar(i);
        _apuntar(i);
    }
}

void RejillaEdicion::tocan(double x0, double y0, double x1, double y1, std::vector<int>& salida) const
{
    if (_elementos.isEmpty() || std::isnan(x0) || std::isnan(y0) || std::isnan(x1) || std::isnan(y1) ||
        x0 > x1 || y0 > y1)
        return;
    const int c0 = _celda(x0, _area.left(), _columnas), c1 = _celda(x1, _area.left(), _columnas);
    const int f0 = _celda(y0, _area.top(), _filas), f1 = _celda(y1, _area.top(), _filas);
    for (int f = f0; f <= f1; ++f)
        for (int c = c0; c <= c1; ++c)
            for (const int i : _celdas[static_cast<std::size_t>(f) * static_cast<std::size_t>(_columnas) +
                                       static_cast<std::size_t>(c)]) {
                const Entrada& en = _entradas[static_cast<std::size_t>(i)];
                if (en.x0 <= x1 && x0 <= en.x1 && en.y0 <= y1 && y0 <= en.y1)
                    salida.push_back(i);
            }
}

void RejillaEdicion::conLineaX(double desde, double hasta, std::vector<int>& salida) const
{
    if (_elementos.isEmpty() || std::isnan(desde) || std::isnan(hasta) || desde > hasta)
        return;
    const int a = _franja(desde, _franjasX), b = _franja(hasta, _franjasX);
    for (int f = a; f <= b; ++f) {
        const std::vector<int>& lista = _lineasX[static_cast<std::size_t>(f)];
        salida.insert(salida.end(), lista.begin(), lista.end());
    }
}

void RejillaEdicion::conLineaY(double desde, double hasta, std::vector<int>& salida) const
{
    if (_elementos.isEmpty() || std::isnan(desde) || std::isnan(hasta) || desde > hasta)
        return;
    const int a = _franja(desde, _franjasY), b = _franja(hasta, _franjasY);
    for (int f = a; f <= b; ++f) {
        const std::vector<int>& lista = _lineasY[static_cast<std::size_t>(f)];
        salida.insert(salida.end(), lista.begin(), lista.end());
    }
}

const QList<QPointF>& RejillaEdicion::ruta(int i) const
{
    if (i < 0 || static_cast<std::size_t>(i) >= _rutas.size())
        return RejillaEdicionInterno::sinRuta();
    return _rutas[static_cast<std::size_t>(i)];
}

void RejillaEdicion::_ocupantes() const
{
    if (_ocupantesAlDia)
        return;
    _ocupantesPorHueco.clear();
    for (qsizetype i = _elementos.size() - 1; i >= 0; --i) {
        const ElementoDiagrama& e = *_elementos.at(i);
        if (e.contenedor() && e.hueco())
            _ocupantesPorHueco.insert({*e.contenedor(), *e.hueco()}, static_cast<int>(i));
    }
    _ocupantesAlDia = true;
}

int RejillaEdicion::enHueco(const QString& contenedor, int hueco) const
{
    _ocupantes();
    return _ocupantesPorHueco.value({contenedor, hueco}, -1);
}

void RejillaEdicion::ordenar(std::vector<int>& indices)
{
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
}
