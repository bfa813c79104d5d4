#include "Rodeos.h"

#include "Monticulo.h"
#include "PrimitivasRuta.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <tuple>
#include <unordered_map>

namespace RodeosInterno {

constexpr double margenArea = 300.0;
constexpr double holguraCaja = 24.0;
constexpr double primerPaso = 28.0;
constexpr double paso = 6.0;
constexpr int pasosMaximos = 60;
constexpr double penalizacionCodo = 70.0;
constexpr std::size_t nodosMaximos = 30000;
constexpr std::size_t entradasMaximas = 600;
constexpr double cerca = 0.5;
constexpr double encogido = 0.01;
constexpr double infinito = std::numeric_limits<double>::infinity();

// Clave de la memoria: el texto y su resumen, hecho con los de sus trozos (las cajas traen el suyo).
// Textos iguales tienen los mismos trozos y el mismo resumen.
struct ClaveMemoria
{
    std::string texto;
    std::size_t resumen = 0;
    bool operator==(const ClaveMemoria& o) const { return resumen == o.resumen && texto == o.texto; }
};

struct ResumenClave
{
    std::size_t operator()(const ClaveMemoria& c) const { return c.resumen; }
};

std::size_t mezclar(std::size_t resumen, std::size_t trozo)
{
    return resumen ^ (trozo + 0x9E3779B97F4A7C15ull + (resumen << 6) + (resumen >> 2));
}

struct Memoria
{
    std::unordered_map<ClaveMemoria, std::optional<QList<QPointF>>, ResumenClave> rodeos;
    std::uint64_t busquedas = 0;
    // Sube cada vez que se vacía: una respuesta vista en la misma generación sigue guardada.
    std::uint64_t generacion = 0;
};

Memoria& memoria()
{
    static Memoria m;
    return m;
}

void anadirNumero(std::string& texto, double v)
{
    char buffer[512];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 1);
    texto.append(buffer, r.ptr);
}

void anadirDireccion(std::string& texto, const std::optional<QPointF>& d)
{
    if (!d) {
        texto += "ninguna";
        return;
    }
    anadirNumero(texto, d->x());
    texto += ',';
    anadirNumero(texto, d->y());
}

// Estrictamente dentro de la caja encogida 0.01 por cada lado. Sin saltos: se recorren muchas cajas
// de las que casi ninguna contiene el punto, donde cada salto sería una apuesta.
[[gnu::always_inline]] inline bool dentro(const Caja& c, double x, double y)
{
    return (x > c.izquierda + encogido) & (x < c.derecha - encogido) & (y > c.arriba + encogido) &
           (y < c.abajo - encogido);
}

QPointF salir(const std::vector<Caja>& cajas, QPointF punto, const std::optional<QPointF>& direccion)
{
    if (!direccion)
        return punto;
    QPointF p = punto + *direccion * primerPaso;
    const auto ocupado = [&] {
        bool alguna = false;
        for (const Caja& c : cajas)
            alguna |= dentro(c, p.x(), p.y());
        return alguna;
    };
    for (int i = 0; i < pasosMaximos && ocupado(); ++i)
        p += *direccion * paso;
    return p;
}

// Las dos coordenadas, su punto medio y los bordes, ascendentes y sin valores a 0.5 o menos del
// anterior conservado.
std::vector<double> ejes(double a, double b, const std::vector<Caja>& cajas, bool horizontal)
{
    std::vector<double> v;
    v.reserve(3 + 2 * cajas.size());
    v.push_back(a);
    v.push_back(b);
    v.push_back((a + b) / 2);
    for (const Caja& c : cajas) {
        v.push_back(horizontal ? c.izquierda : c.arriba);
        v.push_back(horizontal ? c.derecha : c.abajo);
    }
    std::sort(v.begin(), v.end());
    std::vector<double> r;
    r.reserve(v.size());
    for (const double x : v)
        if (r.empty() || x > r.back() + cerca)
            r.push_back(x);
    return r;
}

// Las mismas líneas que `ejes`, sacadas de los bordes ya ordenados de las cajas (todas con los mismos
// `bordes`): se marcan los de las cajas libres y se recorren en orden junto a las dos coordenadas y su
// medio. Mismos valores en el mismo orden que ordenarlos. Con `cuentas`, para el sitio de cada borde
// marcado, cuántas líneas hay con valor hasta el suyo.
std::vector<double> ejesDeBordes(double a, double b, const std::vector<const CajaRodeo*>& cajas,
                                 bool horizontal, std::vector<std::uint32_t>* cuentas = nullptr)
{
    const std::vector<double>& valores =
        horizontal ? cajas.front()->bordes->columnas : cajas.front()->bordes->filas;
    static std::vector<std::uint64_t> marcas;
    marcas.assign((valores.size() + 63) / 64, 0);
    if (cuentas && cuentas->size() < valores.size())
        cuentas->resize(valores.size());
    for (const CajaRodeo* c : cajas) {
        for (const std::uint32_t sitio : horizontal ? c->columnas : c->filas)
            marcas[sitio / 64] |= std::uint64_t{1} << (sitio % 64);
    }
    std::array<double, 3> extremos{a, b, (a + b) / 2};
    std::sort(extremos.begin(), extremos.end());
    // Se escribe con un puntero y una cuenta propios (en registros, no en el vector) y se recorta al
    // final.
    std::vector<double> r(3 + 2 * cajas.size());
    double* salida = r.data();
    std::size_t n = 0;
    double ultimo = 0; // el último escrito, sin volver a leerlo de memoria
    const auto anadir = [&](double x) {
        if (n == 0 || x > ultimo + cerca) {
            salida[n++] = x;
            ultimo = x;
        }
    };
    std::size_t k = 0;
    const double* v = valores.data();
    for (std::size_t w = 0; w < marcas.size(); ++w) {
        for (std::uint64_t m = marcas[w]; m != 0; m &= m - 1) {
            const std::size_t sitio = w * 64 + static_cast<std::size_t>(std::countr_zero(m));
            const double x = v[sitio];
            while (k < extremos.size() && extremos[k] <= x)
                anadir(extremos[k++]);
            anadir(x);
            if (cuentas)
                (*cuentas)[sitio] = static_cast<std::uint32_t>(n);
        }
    }
    while (k < extremos.size())
        anadir(extremos[k++]);
    r.resize(n);
    return r;
}

int numeroDireccion(QPointF d)
{
    if (d.x() > 0.5)
        return 0;
    if (d.y() > 0.5)
        return 1;
    if (d.x() < -0.5)
        return 2;
    return 3;
}

// Índice de la entrada más cercana; con empate, el menor.
std::size_t indice(const std::vector<double>& lista, double valor)
{
    const auto it = std::lower_bound(lista.begin(), lista.end(), valor);
    if (it == lista.begin())
        return 0;
    if (it == lista.end())
        return lista.size() - 1;
    const std::size_t i = static_cast<std::size_t>(it - lista.begin());
    return std::abs(lista[i - 1] - valor) <= std::abs(lista[i] - valor) ? i - 1 : i;
}

// Índices [desde, hasta) de los valores estrictamente entre a y b.
// Primer índice cuyo valor no cumple `antes` (los que lo cumplen van delante): búsqueda binaria sin
// saltos, la misma respuesta que std::lower_bound o std::upper_bound.
template <typename Antes> std::size_t particion(const std::vector<double>& v, Antes antes)
{
    if (v.empty())
        return 0;
    const double* base = v.data();
    std::size_t n = v.size();
    while (n > 1) {
        const std::size_t mitad = n / 2;
        base = antes(base[mitad]) ? base + mitad : base;
        n -= mitad;
    }
    return static_cast<std::size_t>(base - v.data()) + (antes(*base) ? 1 : 0);
}

std::pair<std::size_t, std::size_t> entre(const std::vector<double>& v, double a, double b)
{
    const std::size_t desde = particion(v, [a](double x) { return x <= a; });
    const std::size_t hasta = particion(v, [b](double x) { return x < b; });
    return {desde, std::max(desde, hasta)};
}

// Índices [desde, hasta) de los puntos medios estrictamente entre a y b, sabiendo los de los valores
// (`rango`): cada medio queda entre sus dos valores, así que basta mirar uno o dos junto a los bordes.
std::pair<std::size_t, std::size_t> entreMedios(const std::vector<double>& medios,
                                                std::pair<std::size_t, std::size_t> rango, double a, double b)
{
    std::size_t desde = rango.first > 0 ? rango.first - 1 : 0;
    while (desde < medios.size() && !(medios[desde] > a))
        ++desde;
    std::size_t hasta = std::max(rango.second > 0 ? rango.second - 1 : 0, desde);
    while (hasta < medios.size() && medios[hasta] < b)
        ++hasta;
    return {desde, hasta};
}

void rellenar(std::vector<char>& ocupado, std::size_t ancho, std::pair<std::size_t, std::size_t> xs,
              std::pair<std::size_t, std::size_t> ys)
{
    for (std::size_t j = ys.first; j < ys.second; ++j)
        std::fill(ocupado.begin() + static_cast<std::ptrdiff_t>(j * ancho + xs.first),
                  ocupado.begin() + static_cast<std::ptrdiff_t>(j * ancho + xs.second), 1);
}

// Los índices de columnas y de filas estrictamente dentro de una caja encogida ([desde, hasta) en
// cada eje), lo que da `entre`.
struct RangoCaja
{
    std::pair<std::size_t, std::size_t> xs, ys;
};

// `entre(v, a, b)` sabiendo cuántos valores de v hay hasta el borde de la caja por cada lado
// (`hastaIzquierdo` <= a, `hastaDerecho` >= b, a menos de 0.01 de cada uno): solo quedan por mirar los
// valores entre borde y límite, que casi nunca hay.
std::pair<std::size_t, std::size_t> entreConCuentas(const std::vector<double>& v, std::size_t hastaIzquierdo,
                                                    std::size_t hastaDerecho, double a, double b)
{
    std::size_t desde = hastaIzquierdo;
    while (desde < v.size() && v[desde] <= a)
        ++desde;
    std::size_t hasta = hastaDerecho;
    while (hasta > 0 && v[hasta - 1] >= b)
        --hasta;
    return {desde, std::max(desde, hasta)};
}

// Marca los nodos (columnas x filas) y los puntos medios entre columnas vecinas (`horizontal`) y entre
// filas vecinas (`vertical`) que alguna caja tiene dentro. Con `rangos`, los índices de cada caja ya
// sabidos.
void marcar(std::vector<char>& nodos, std::vector<char>& horizontal, std::vector<char>& vertical,
            const std::vector<double>& columnas, const std::vector<double>& filas,
            const std::vector<double>& mediosColumnas, const std::vector<double>& mediosFilas,
            const std::vector<Caja>& cajas, const std::vector<RangoCaja>* rangos)
{
    nodos.assign(columnas.size() * filas.size(), 0);
    horizontal.assign(mediosColumnas.size() * filas.size(), 0);
    vertical.assign(columnas.size() * mediosFilas.size(), 0);
    for (std::size_t i = 0; i < cajas.size(); ++i) {
        const Caja& c = cajas[i];
        const double x0 = c.izquierda + encogido, x1 = c.derecha - encogido;
        const double y0 = c.arriba + encogido, y1 = c.abajo - encogido;
        const auto xs = rangos ? (*rangos)[i].xs : entre(columnas, x0, x1);
        const auto ys = rangos ? (*rangos)[i].ys : entre(filas, y0, y1);
        rellenar(nodos, columnas.size(), xs, ys);
        rellenar(horizontal, mediosColumnas.size(), entreMedios(mediosColumnas, xs, x0, x1), ys);
        rellenar(vertical, columnas.size(), xs, entreMedios(mediosFilas, ys, y0, y1));
    }
}

void medios(std::vector<double>& r, const std::vector<double>& v)
{
    r.clear();
    for (std::size_t i = 0; i + 1 < v.size(); ++i)
        r.push_back((v[i] + v[i + 1]) / 2);
}

// Cola de prioridad monótona (montículo radix sobre los bits del real, que para reales no negativos
// ordenan igual): la búsqueda con codos saca prioridades que nunca bajan, y su respuesta no depende
// del orden entre prioridades iguales, así que puede usarla en lugar del montículo binario. Una
// prioridad por debajo de la última sacada (redondeo de sumas) entra como esa.
class ColaMonotona
{
public:
    void vaciar()
    {
        for (auto& c : _cubos)
            c.clear();
        _ultima = 0;
        _tamano = 0;
    }
    bool vacia() const { return _tamano == 0; }
    void meter(int estado, double prioridad)
    {
        std::uint64_t k = std::bit_cast<std::uint64_t>(prioridad < 0 ? 0.0 : prioridad);
        if (k < _ultima)
            k = _ultima;
        _cubos[cubo(k)].push_back({k, estado});
        ++_tamano;
    }
    // La prioridad mínima; solo con la cola no vacía. Deja el mínimo en el cubo 0.
    double prioridadMinima()
    {
        if (_cubos[0].empty())
            redistribuir();
        return std::bit_cast<double>(_ultima);
    }
    int sacar()
    {
        if (_cubos[0].empty())
            redistribuir();
        const int e = _cubos[0].back().estado;
        _cubos[0].pop_back();
        --_tamano;
        return e;
    }

private:
    struct Entrada
    {
        std::uint64_t clave;
        int estado;
    };
    std::size_t cubo(std::uint64_t k) const
    {
        return k == _ultima ? 0 : static_cast<std::size_t>(64 - std::countl_zero(k ^ _ultima));
    }
    void redistribuir()
    {
        std::size_t i = 1;
        while (_cubos[i].empty())
            ++i;
        std::uint64_t minimo = _cubos[i].front().clave;
        for (const Entrada& x : _cubos[i])
            minimo = std::min(minimo, x.clave);
        _ultima = minimo;
        for (const Entrada& x : _cubos[i])
            _cubos[cubo(x.clave)].push_back(x);
        _cubos[i].clear();
    }
    std::array<std::vector<Entrada>, 65> _cubos;
    std::uint64_t _ultima = 0;
    std::size_t _tamano = 0;
};

struct EstadoBusqueda
{
    double coste = 0;
    int previo = -1;
    std::uint32_t epoca = 0;
};

// Tablas de la búsqueda, que se conservan de una a la siguiente (solo hilo de la interfaz).
struct Busqueda
{
    std::vector<EstadoBusqueda> estados;
    // Época en la que se expandió cada estado (búsqueda con codos).
    std::vector<std::uint32_t> cerrados;
    std::uint32_t epoca = 0;
    std::vector<double> hx, hy, pasoX, pasoY, mediosColumnas, mediosFilas;
    std::vector<char> nodoOcupado, medioHorizontal, medioVertical;
    Monticulo monticulo;
    ColaMonotona cola;
};

Busqueda& busqueda()
{
    static Busqueda b;
    return b;
}

// Nodos expandidos por una búsqueda (índices de rejilla), con el de salida y el de meta.
struct Ventana
{
    std::size_t columnaMin = 0, columnaMax = 0, filaMin = 0, filaMax = 0;
    void anadir(std::size_t c, std::size_t f)
    {
        columnaMin = std::min(columnaMin, c);
        columnaMax = std::max(columnaMax, c);
        filaMin = std::min(filaMin, f);
        filaMax = std::max(filaMax, f);
    }
};

std::optional<QList<QPointF>> buscar(const std::vector<double>& columnas, const std::vector<double>& filas,
                                     const std::vector<Caja>& cajas, QPointF inicio, QPointF fin,
                                     std::optional<QPointF> dirInicio, std::optional<QPointF> dirFin,
                                     Ventana* ventana, bool probarCodos = true, bool* porDistancia = nullptr,
                                     const std::vector<RangoCaja>* rangos = nullptr,
                                     const QList<QPointF>* caminoConocido = nullptr);

bool igual(const Caja& a, const Caja& b)
{
    return a.izquierda == b.izquierda && a.arriba == b.arriba && a.derecha == b.derecha && a.abajo == b.abajo;
}

bool menor(const Caja& a, const Caja& b)
{
    return std::tie(a.izquierda, a.arriba, a.derecha, a.abajo) <
           std::tie(b.izquierda, b.arriba, b.derecha, b.abajo);
}

bool mismasCajas(const std::vector<Caja>& a, const std::vector<Caja>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), igual);
}

// Lo que leyó una búsqueda hecha: la búsqueda solo mira, de cada nodo que expande, sus cuatro
// vecinos, los puntos medios hasta ellos y sus coordenadas. Si en otra rejilla con la misma salida y
// meta esa ventana (los nodos expandidos y un nodo más por cada lado) tiene las mismas coordenadas,
// los mismos bordes de la rejilla y la misma ocupación, la búsqueda hace los mismos pasos en el
// mismo orden y da el mismo camino.
struct Traza
{
    bool valida = false;
    QPointF a, b;
    std::vector<double> columnas, filas; // las de la ventana
    bool tocaIzquierda = false, tocaDerecha = false, tocaArriba = false, tocaAbajo = false;
    std::size_t columnaInicio = 0, filaInicio = 0, columnaMeta = 0, filaMeta = 0; // en la ventana
    std::vector<Caja> libres;
    std::optional<QList<QPointF>> camino;
};

Traza trazaDe(const Ventana& v, const std::vector<double>& columnas, const std::vector<double>& filas,
              const std::vector<Caja>& libres, QPointF a, QPointF b, std::optional<QList<QPointF>> camino)
{
    Traza t;
    t.valida = true;
    t.a = a;
    t.b = b;
    const std::size_t c0 = v.columnaMin > 0 ? v.columnaMin - 1 : 0;
    const std::size_t c1 = std::min(v.columnaMax + 1, columnas.size() - 1);
    const std::size_t f0 = v.filaMin > 0 ? v.filaMin - 1 : 0;
    const std::size_t f1 = std::min(v.filaMax + 1, filas.size() - 1);
    t.columnas.assign(columnas.begin() + static_cast<std::ptrdiff_t>(c0),
                      columnas.begin() + static_cast<std::ptrdiff_t>(c1 + 1));
    t.filas.assign(filas.begin() + static_cast<std::ptrdiff_t>(f0),
                   filas.begin() + static_cast<std::ptrdiff_t>(f1 + 1));
    t.tocaIzquierda = v.columnaMin == 0;
    t.tocaDerecha = v.columnaMax + 1 >= columnas.size();
    t.tocaArriba = v.filaMin == 0;
    t.tocaAbajo = v.filaMax + 1 >= filas.size();
    t.columnaInicio = indice(columnas, a.x()) - c0;
    t.filaInicio = indice(filas, a.y()) - f0;
    t.columnaMeta = indice(columnas, b.x()) - c0;
    t.filaMeta = indice(filas, b.y()) - f0;
    t.libres = libres;
    t.camino = std::move(camino);
    return t;
}

// Desplazamiento de la ventana `vieja` dentro de `nueva`, si está entera y con los mismos bordes.
std::optional<std::size_t> enRejilla(const std::vector<double>& nueva, const std::vector<double>& vieja,
                                     bool tocaInicio, bool tocaFin)
{
    const auto it = std::lower_bound(nueva.begin(), nueva.end(), vieja.front());
    if (it == nueva.end() || *it != vieja.front())
        return std::nullopt;
    const std::size_t desde = static_cast<std::size_t>(it - nueva.begin());
    if (desde + vieja.size() > nueva.size() || !std::equal(vieja.begin(), vieja.end(), it))
        return std::nullopt;
    if ((tocaInicio && desde != 0) || (tocaFin && desde + vieja.size() != nueva.size()))
        return std::nullopt;
    return desde;
}

// ¿Daría la búsqueda en esta rejilla lo mismo que la de la traza?
bool reutilizable(const Traza& t, const std::vector<double>& columnas, const std::vector<double>& filas,
                  const std::vector<Caja>& libres, QPointF a, QPointF b)
{
    if (!t.valida || t.a.x() != a.x() || t.a.y() != a.y() || t.b.x() != b.x() || t.b.y() != b.y())
        return false;
    const auto dc = enRejilla(columnas, t.columnas, t.tocaIzquierda, t.tocaDerecha);
    if (!dc)
        return false;
    const auto df = enRejilla(filas, t.filas, t.tocaArriba, t.tocaAbajo);
    if (!df)
        return false;
    if (indice(columnas, a.x()) != *dc + t.columnaInicio || indice(filas, a.y()) != *df + t.filaInicio ||
        indice(columnas, b.x()) != *dc + t.columnaMeta || indice(filas, b.y()) != *df + t.filaMeta)
        return false;
    // Las cajas que cambian no pueden ocupar ningún punto de la ventana (nodos y puntos medios).
    const double x0 = t.columnas.front(), x1 = t.columnas.back(), y0 = t.filas.front(), y1 = t.filas.back();
    const auto tocaVentana = [&](const Caja& c) {
        return c.izquierda + encogido < x1 && c.derecha - encogido > x0 && c.arriba + encogido < y1 &&
               c.abajo - encogido > y0;
    };
    if (libres.size() == t.libres.size()) {
        for (std::size_t i = 0; i < libres.size(); ++i)
            if (!igual(libres[i], t.libres[i]) && (tocaVentana(libres[i]) || tocaVentana(t.libres[i])))
                return false;
        return true;
    }
    std::vector<Caja> nuevas = libres, viejas = t.libres;
    std::sort(nuevas.begin(), nuevas.end(), menor);
    std::sort(viejas.begin(), viejas.end(), menor);
    std::size_t i = 0, j = 0;
    while (i < nuevas.size() || j < viejas.size()) {
        if (i < nuevas.size() && j < viejas.size() && igual(nuevas[i], viejas[j])) {
            ++i;
            ++j;
        } else if (j >= viejas.size() || (i < nuevas.size() && menor(nuevas[i], viejas[j]))) {
            if (tocaVentana(nuevas[i++]))
                return false;
        } else if (tocaVentana(viejas[j++])) {
            return false;
        }
    }
    return true;
}

// Lo último que se respondió a un tramo (extremos y direcciones exactos): las cajas de su área y las
// libres, la generación de la memoria y la respuesta, y la traza de su última búsqueda.
struct Registro
{
    std::vector<Caja> cercanas; // las ensanchadas del área, en orden
    std::vector<Caja> libres;
    std::uint64_t generacion = 0;
    bool respondido = false;
    std::optional<QList<QPointF>> respuesta;
    Traza traza;
    // La última búsqueda con codos no decidió, y búsquedas hechas desde entonces sin probarla.
    bool codosIndecisos = false;
    int sinProbarCodos = 0;
    // El último conjunto de obstáculos con el que se comprobó `cercanas`, o 0.
    std::uint64_t conjunto = 0;
};

struct ClaveTramo
{
    double px, py, qx, qy, ix, iy, fx, fy;
    bool conInicio, conFin;
    bool operator==(const ClaveTramo& o) const
    {
        return px == o.px && py == o.py && qx == o.qx && qy == o.qy && ix == o.ix && iy == o.iy &&
               fx == o.fx && fy == o.fy && conInicio == o.conInicio && conFin == o.conFin;
    }
};

struct HashTramo
{
    std::size_t operator()(const ClaveTramo& c) const
    {
        std::size_t h = std::hash<bool>()(c.conInicio) * 3 + std::hash<bool>()(c.conFin);
        for (const double v : {c.px, c.py, c.qx, c.qy, c.ix, c.iy, c.fx, c.fy})
            h = h * 1000003u ^ std::hash<double>()(v);
        return h;
    }
};

ClaveTramo claveTramo(QPointF p, QPointF q, const std::optional<QPointF>& dirInicio,
                      const std::optional<QPointF>& dirFin)
{
    const QPointF di = dirInicio.value_or(QPointF()), df = dirFin.value_or(QPointF());
    return {p.x(),
            p.y(),
            q.x(),
            q.y(),
            di.x(),
            di.y(),
            df.x(),
            df.y(),
            dirInicio.has_value(),
            dirFin.has_value()};
}

constexpr std::size_t registrosMaximos = 1024;

std::unordered_map<ClaveTramo, Registro, HashTramo>& registros()
{
    static std::unordered_map<ClaveTramo, Registro, HashTramo> r;
    return r;
}

// Codos que faltan como mínimo (cada uno vale 70, y llegar contra la dirección pedida otro), sin
// obstáculos, según dónde queda la meta en cada eje (0 antes, 1 a la par, 2 pasada) y la dirección
// actual: [de + 1][x][y][d]. Es el coste de un problema más libre (tramos de cualquier largo), así que
// nunca pasa del real y no baja más que el coste de un paso.
using TablaCodos = std::array<std::array<std::array<std::array<int, 4>, 3>, 3>, 5>;

const TablaCodos& codosQueFaltan()
{
    static const TablaCodos tabla = [] {
        TablaCodos t{};
        for (int de = -1; de < 4; ++de) {
            const int fila = de + 1;
            auto& v = t[static_cast<std::size_t>(fila)];
            constexpr int mucho = 1000;
            for (auto& x : v)
                for (auto& y : x)
                    y.fill(mucho);
            // Avanzar en la dirección d cambia la posición de su eje hacia delante o la deja pasada.
            const auto avances = [](int posicion, bool positivo) {
                std::vector<int> r;
                if (positivo) {
                    if (posicion == 0)
                        r = {0, 1, 2};
                    else
                        r = {2};
                } else {
                    if (posicion == 2)
                        r = {2, 1, 0};
                    else
                        r = {0};
                }
                return r;
            };
            for (bool cambia = true; cambia;) {
                cambia = false;
                for (int x = 0; x < 3; ++x)
                    for (int y = 0; y < 3; ++y)
                        for (int d = 0; d < 4; ++d) {
                            int mejor = v[x][y][d];
                            if (x == 1 && y == 1)
                                mejor = std::min(mejor, de >= 0 && d != de ? 1 : 0);
                            const bool horizontal = d % 2 == 0;
                            for (const int a : avances(horizontal ? x : y, d < 2))
                                mejor = std::min(mejor, horizontal ? v[a][y][d] : v[x][a][d]);
                            for (const int giro : {(d + 1) % 4, (d + 3) % 4})
                                mejor = std::min(mejor, 1 + v[x][y][giro]);
                            if (mejor < v[x][y][d]) {
                                v[x][y][d] = mejor;
                                cambia = true;
                            }
                        }
            }
        }
        return t;
    }();
    return tabla;
}

// Lo que la búsqueda prepara de la rejilla.
struct Rejilla
{
    std::size_t nc, nf, ci, fi, cm, fm;
    int ds, de;
    const double *hx, *hy, *pasoX, *pasoY;
    const char *nodoOcupado, *medioHorizontal, *medioVertical;
};

// Margen por debajo del cual dos costes cuentan como empate: muy por encima del error de redondeo
// de las sumas y muy por debajo de cualquier diferencia entre caminos distintos de la rejilla.
constexpr double margenEmpate = 1e-6;

// Vecino del nodo (c, f) en la dirección e, con el largo del paso, o nada si no se puede pasar. En
// línea siempre: va en el bucle más caliente de la búsqueda.
[[gnu::always_inline]] inline bool vecino(const Rejilla& r, std::size_t c, std::size_t f, int e,
                                          std::size_t& c2, std::size_t& f2, double& largo)
{
    c2 = c;
    f2 = f;
    switch (e) {
    case 0:
        if (c + 1 >= r.nc || r.medioHorizontal[f * (r.nc - 1) + c])
            return false;
        c2 = c + 1;
        largo = r.pasoX[c];
        break;
    case 1:
        if (f + 1 >= r.nf || r.medioVertical[f * r.nc + c])
            return false;
        f2 = f + 1;
        largo = r.pasoY[f];
        break;
    case 2:
        if (c == 0 || r.medioHorizontal[f * (r.nc - 1) + c - 1])
            return false;
        c2 = c - 1;
        largo = r.pasoX[c2];
        break;
    default:
        if (f == 0 || r.medioVertical[(f - 1) * r.nc + c])
            return false;
        f2 = f - 1;
        largo = r.pasoY[f2];
        break;
    }
    return !r.nodoOcupado[f2 * r.nc + c2];
}

// Coste en la rejilla del camino `puntos` (salida, codos y meta, como lo da la búsqueda), recorrido nodo a
// nodo con los mismos pasos y sumas que la búsqueda, o infinito si no es un camino suyo: un punto fuera de
// las líneas, un paso tapado o que vuelve atrás, la meta antes del final. Un camino de la rejilla no
// cuesta menos que el mejor, así que su coste acota lo que la búsqueda llega a sacar de la cola.
double costeEnRejilla(const Rejilla& r, const std::vector<double>& columnas, const std::vector<double>& filas,
                      const QList<QPointF>& puntos)
{
    if (puntos.size() < 2 || puntos.front().x() != columnas[r.ci] || puntos.front().y() != filas[r.fi] ||
        puntos.back().x() != columnas[r.cm] || puntos.back().y() != filas[r.fm])
        return infinito;
    const auto exacto = [](const std::vector<double>& v, double x) -> std::optional<std::size_t> {
        const auto it = std::lower_bound(v.begin(), v.end(), x);
        if (it == v.end() || *it != x)
            return std::nullopt;
        return static_cast<std::size_t>(it - v.begin());
    };
    std::size_t c = r.ci, f = r.fi;
    int d = -1;
    double coste = 0;
    for (qsizetype k = 1; k < puntos.size(); ++k) {
        const auto ck = exacto(columnas, puntos[k].x());
        const auto fk = exacto(filas, puntos[k].y());
        if (!ck || !fk || (*ck != c && *fk != f) || (*ck == c && *fk == f))
            return infinito;
        const int e = *ck > c ? 0 : (*fk > f ? 1 : (*ck < c ? 2 : 3));
        if (d < 0) {
            // La siembra con la dirección del primer paso: sin coste con la de salida o sin ella.
            if (r.ds >= 0 && e == (r.ds + 2) % 4)
                return infinito;
            coste = (r.ds < 0 || e == r.ds) ? 0.0 : penalizacionCodo;
            d = e;
        } else if (e == (d + 2) % 4) {
            return infinito;
        }
        while (c != *ck || f != *fk) {
            if (c == r.cm && f == r.fm)
                return infinito;
            std::size_t c2 = 0, f2 = 0;
            double largo = 0;
            if (!vecino(r, c, f, e, c2, f2, largo))
                return infinito;
            coste = coste + largo + (e == d ? 0.0 : penalizacionCodo);
            d = e;
            c = c2;
            f = f2;
        }
    }
    return coste + ((r.de >= 0 && d != r.de) ? penalizacionCodo : 0.0);
}

// Búsqueda que estima también los codos que faltan: expande muchos menos estados que la de la
// estimación por distancia. Da el camino de aquella cuando este es el único mejor en cada paso:
// hacia atrás desde la meta, el predecesor de cada estado es el de la oferta mínima y, entre ofertas
// iguales, el de menor coste (el que aquella saca antes); un empate que solo el orden del montículo
// decidiría, o dos costes a menos de `margenEmpate`, dejan la respuesta en nada y hay que buscar como
// aquella. La respuesta de dentro es el camino de nodos desde la meta hasta la salida, o nada si no
// hay camino.
std::optional<std::optional<std::vector<std::size_t>>> conCodos(const Rejilla& r, Busqueda& b,
                                                                Ventana* ventana, double cota)
{
    const int fila = r.de + 1;
    const TablaCodos::value_type& codos = codosQueFaltan()[static_cast<std::size_t>(fila)];
    const auto posicion = [](std::size_t i, std::size_t meta) { return i < meta ? 0 : (i == meta ? 1 : 2); };
    const auto h = [&](std::size_t c, std::size_t f, int d) {
        return (r.hx[c] + r.hy[f]) +
               penalizacionCodo *
                   codos[static_cast<std::size_t>(posicion(c, r.cm))]
                        [static_cast<std::size_t>(posicion(f, r.fm))][static_cast<std::size_t>(d)];
    };
    if (b.cerrados.size() < b.estados.size())
        b.cerrados.resize(b.estados.size(), 0);
    if (++b.epoca == 0) {
        std::fill(b.estados.begin(), b.estados.end(), EstadoBusqueda{});
        std::fill(b.cerrados.begin(), b.cerrados.end(), 0);
        b.epoca = 1;
    }
    const std::uint32_t epoca = b.epoca;
    EstadoBusqueda* tabla = b.estados.data();
    std::uint32_t* cerrados = b.cerrados.data();
    const auto coste = [&](std::size_t s) -> double {
        if (tabla[s].epoca != epoca)
            return infinito;
        return tabla[s].coste;
    };
    const auto cerrado = [&](std::size_t s) { return cerrados[s] == epoca; };
    const auto estado = [&](std::size_t c, std::size_t f, int d) {
        return ((f * r.nc) + c) * 4 + static_cast<std::size_t>(d);
    };
    ColaMonotona& monticulo = b.cola;
    monticulo.vaciar();
    for (int d = 0; d < 4; ++d) {
        if (r.ds >= 0 && d == (r.ds + 2) % 4)
            continue;
        const double c = (r.ds < 0 || d == r.ds) ? 0.0 : penalizacionCodo;
        const std::size_t s = estado(r.ci, r.fi, d);
        tabla[s] = {c, -1, epoca};
        monticulo.meter(static_cast<int>(s), c + h(r.ci, r.fi, d));
    }
    double mejor = infinito;
    while (!monticulo.vacia()) {
        const double prioridad = monticulo.prioridadMinima();
        if (prioridad > mejor + margenEmpate)
            break;
        const int s = monticulo.sacar();
        const std::size_t us = static_cast<std::size_t>(s);
        const int d = s % 4;
        const std::size_t nodo = us / 4;
        const std::size_t c = nodo % r.nc;
        const std::size_t f = nodo / r.nc;
        const double costeS = tabla[us].coste;
        if (costeS + h(c, f, d) < prioridad - 0.000001)
            continue;
        cerrados[us] = epoca;
        if (c == r.cm && f == r.fm) {
            mejor = std::min(mejor, costeS + ((r.de >= 0 && d != r.de) ? penalizacionCodo : 0.0));
            continue;
        }
        if (ventana)
            ventana->anadir(c, f);
        // Las casillas de los cuatro vecinos, que se leen abajo: pedidas a la vez, sus esperas a memoria
        // se solapan en lugar de ir una tras otra.
        if (c + 1 < r.nc)
            __builtin_prefetch(&tabla[(nodo + 1) * 4]);
        if (c > 0)
            __builtin_prefetch(&tabla[(nodo - 1) * 4]);
        if (f + 1 < r.nf)
            __builtin_prefetch(&tabla[(nodo + r.nc) * 4]);
        if (f > 0)
            __builtin_prefetch(&tabla[(nodo - r.nc) * 4]);
        const int reves = (d + 2) % 4;
        for (int e = 0; e < 4; ++e) {
            std::size_t c2 = 0, f2 = 0;
            double largo = 0;
            if (e == reves || !vecino(r, c, f, e, c2, f2, largo))
                continue;
            const double nuevo = costeS + largo + (e == d ? 0.0 : penalizacionCodo);
            const std::size_t s2 = estado(c2, f2, e);
            if (nuevo < coste(s2)) {
                // Por encima de la cota no se sacaría nunca: se apunta su coste (las ofertas siguientes se
                // comparan con él) sin meterlo en la cola.
                tabla[s2] = {nuevo, s, epoca};
                const double prioridad2 = nuevo + h(c2, f2, e);
                if (prioridad2 <= cota)
                    monticulo.meter(static_cast<int>(s2), prioridad2);
            }
        }
    }
    if (mejor == infinito)
        return std::optional<std::vector<std::size_t>>();

    // Entre candidatos (estado, oferta, coste), el de la oferta mínima y, con ofertas iguales, el de
    // menor coste, que la búsqueda por distancia saca antes. Dos ofertas casi iguales (a menos del
    // margen, por el redondeo de sumas en otro orden) las decide allí la comparación estricta, sea cual
    // sea el orden, siempre que saque los dos candidatos antes de acabar: su prioridad por distancia
    // queda por debajo del mejor total. Si no, o si dos ofertas iguales tienen costes a menos del
    // margen (un empate que decide el orden del montículo), nada.
    struct Candidato
    {
        std::size_t estado;
        double oferta, coste, prioridad;
    };
    const auto seSaca = [&](const Candidato& k) { return k.prioridad + margenEmpate < mejor; };
    const auto elegir = [&](const std::vector<Candidato>& v) -> std::optional<std::size_t> {
        const Candidato* elegido = nullptr;
        for (const Candidato& k : v)
            if (!elegido || k.oferta < elegido->oferta ||
                (k.oferta == elegido->oferta && k.coste < elegido->coste))
                elegido = &k;
        for (const Candidato& k : v) {
            if (&k == elegido)
                continue;
            if (k.oferta != elegido->oferta && k.oferta <= elegido->oferta + margenEmpate &&
                (!seSaca(k) || !seSaca(*elegido)))
                return std::nullopt;
            if (k.oferta == elegido->oferta &&
                (k.coste <= elegido->coste + margenEmpate || !seSaca(*elegido)))
                return std::nullopt;
        }
        return elegido->estado;
    };
    std::vector<Candidato> candidatos;
    for (int d = 0; d < 4; ++d) {
        const std::size_t s = estado(r.cm, r.fm, d);
        if (cerrado(s))
            candidatos.push_back({s, tabla[s].coste + ((r.de >= 0 && d != r.de) ? penalizacionCodo : 0.0),
                                  tabla[s].coste, -infinito});
    }
    auto actual = elegir(candidatos);
    if (!actual)
        return std::nullopt;
    std::vector<std::size_t> nodos;
    while (true) {
        const std::size_t s = *actual;
        const std::size_t nodo = s / 4;
        nodos.push_back(nodo);
        const std::size_t c = nodo % r.nc;
        const std::size_t f = nodo / r.nc;
        if (c == r.ci && f == r.fi)
            break;
        // El nodo de antes, en sentido contrario a la llegada, y el largo del paso desde él.
        const int e = static_cast<int>(s % 4);
        if ((e == 0 && c == 0) || (e == 1 && f == 0) || (e == 2 && c + 1 >= r.nc) ||
            (e == 3 && f + 1 >= r.nf))
            return std::nullopt;
        const std::size_t c0 = e == 0 ? c - 1 : (e == 2 ? c + 1 : c);
        const std::size_t f0 = e == 1 ? f - 1 : (e == 3 ? f + 1 : f);
        std::size_t cv = 0, fv = 0;
        double largo = 0;
        if (!vecino(r, c0, f0, e, cv, fv, largo) || cv != c || fv != f)
            return std::nullopt;
        if (c0 == r.ci && f0 == r.fi) {
            nodos.push_back(f0 * r.nc + c0);
            break;
        }
        candidatos.clear();
        for (int d = 0; d < 4; ++d) {
            const std::size_t u = estado(c0, f0, d);
            if (d == (e + 2) % 4 || !cerrado(u))
                continue;
            candidatos.push_back({u, tabla[u].coste + largo + (e == d ? 0.0 : penalizacionCodo),
                                  tabla[u].coste, tabla[u].coste + (r.hx[c0] + r.hy[f0])});
        }
        if (candidatos.empty())
            return std::nullopt;
        actual = elegir(candidatos);
        if (!actual)
            return std::nullopt;
        bool igualAlCoste = false;
        for (const Candidato& k : candidatos)
            igualAlCoste = igualAlCoste || (k.estado == *actual && k.oferta == tabla[s].coste);
        if (!igualAlCoste)
            return std::nullopt;
    }
    return std::optional<std::vector<std::size_t>>(std::move(nodos));
}

// El área de un tramo: la caja de sus extremos con 300 de margen; una caja la toca si se solapan.
struct Area
{
    double izquierda, derecha, arriba, abajo;
};

Area areaDe(QPointF p, QPointF q)
{
    return {std::min(p.x(), q.x()) - margenArea, std::max(p.x(), q.x()) + margenArea,
            std::min(p.y(), q.y()) - margenArea, std::max(p.y(), q.y()) + margenArea};
}

[[gnu::always_inline]] inline bool tocaArea(const Caja& c, const Area& a)
{
    return (c.derecha > a.izquierda) & (c.izquierda < a.derecha) & (c.abajo > a.arriba) &
           (c.arriba < a.abajo);
}

// El rodeo con las cajas dadas; `conjunto` (0 si no es de ninguno) queda en el registro del tramo
// cuando su respuesta se comprobó con ellas.
std::optional<QList<QPointF>> rodearCon(QPointF p, QPointF q, std::optional<QPointF> dirInicio,
                                        std::optional<QPointF> dirFin,
                                        const std::vector<const CajaRodeo*>& obstaculos,
                                        std::uint64_t conjunto);

} // namespace RodeosInterno

CajaRodeo cajaRodeo(const QRectF& o)
{
    using namespace RodeosInterno;
    CajaRodeo r;
    r.caja = {o.left(), o.top(), o.right(), o.bottom()};
    r.ensanchada = {o.left() - holguraCaja, o.top() - holguraCaja, o.right() + holguraCaja,
                    o.bottom() + holguraCaja};
    std::string clave;
    for (const double v :
         {r.ensanchada.izquierda, r.ensanchada.arriba, r.ensanchada.derecha, r.ensanchada.abajo}) {
        if (!clave.empty())
            clave += ',';
        anadirNumero(clave, v);
    }
    r.resumenClave = std::hash<std::string>()(clave);
    r.clave = std::make_shared<const std::string>(std::move(clave));
    return r;
}

namespace {
// Ordena `v` (valor, número), con números de 0 a v.size() - 1 sin repetir, empezando por el orden
// `anterior` de esos números; deja en `anterior` el orden nuevo. Si el anterior no sirve (otro tamaño
// o demasiado desordenado), como std::sort.
void ordenarDesde(std::vector<std::pair<double, std::uint32_t>>& v, std::vector<std::uint32_t>& anterior)
{
    const std::size_t n = v.size();
    bool hecho = false;
    if (anterior.size() == n && n > 0) {
        std::vector<std::pair<double, std::uint32_t>> w(n);
        for (std::size_t k = 0; k < n; ++k)
            w[k] = v[anterior[k]];
        std::size_t movidas = 0;
        const std::size_t tope = 4 * n;
        std::size_t k = 1;
        for (; k < n && movidas <= tope; ++k) {
            const auto x = w[k];
            std::size_t j = k;
            for (; j > 0 && x < w[j - 1]; --j)
                w[j] = w[j - 1];
            w[j] = x;
            movidas += k - j;
        }
        if (k == n && movidas <= tope) {
            v.swap(w);
            hecho = true;
        }
    }
    if (!hecho)
        std::sort(v.begin(), v.end());
    anterior.resize(n);
    for (std::size_t k = 0; k < n; ++k)
        anterior[k] = v[k].second;
}
} // namespace

void ordenarBordes(std::vector<CajaRodeo>& cajas, BordesRodeo& bordes)
{
    // (valor, caja * 2 + borde), ascendentes: el sitio de cada borde es su puesto en la lista.
    std::vector<std::pair<double, std::uint32_t>> xs, ys;
    xs.reserve(2 * cajas.size());
    ys.reserve(2 * cajas.size());
    for (std::size_t i = 0; i < cajas.size(); ++i) {
        const Caja& e = cajas[i].ensanchada;
        const auto n = static_cast<std::uint32_t>(2 * i);
        xs.emplace_back(e.izquierda, n);
        xs.emplace_back(e.derecha, n + 1);
        ys.emplace_back(e.arriba, n);
        ys.emplace_back(e.abajo, n + 1);
    }
    // El orden de la llamada anterior (solo hilo de la interfaz): en un arrastre casi nada cambia de
    // puesto, y ordenar por inserción desde él da lo mismo que ordenar de cero (las parejas son todas
    // distintas) en un solo recorrido.
    static std::vector<std::uint32_t> ordenX, ordenY;
    ordenarDesde(xs, ordenX);
    ordenarDesde(ys, ordenY);
    bordes.columnas.resize(xs.size());
    bordes.filas.resize(ys.size());
    for (std::size_t k = 0; k < xs.size(); ++k) {
        bordes.columnas[k] = xs[k].first;
        cajas[xs[k].second / 2].columnas[xs[k].second % 2] = static_cast<std::uint32_t>(k);
        bordes.filas[k] = ys[k].first;
        cajas[ys[k].second / 2].filas[ys[k].second % 2] = static_cast<std::uint32_t>(k);
    }
    for (CajaRodeo& c : cajas)
        c.bordes = &bordes;
}

std::optional<QList<QPointF>> rodear(QPointF p, QPointF q, std::optional<QPointF> dirInicio,
                                     std::optional<QPointF> dirFin, const QList<QRectF>& obstaculos)
{
    std::vector<CajaRodeo> cajas;
    cajas.reserve(static_cast<std::size_t>(obstaculos.size()));
    for (const QRectF& o : obstaculos)
        cajas.push_back(cajaRodeo(o));
    std::vector<const CajaRodeo*> punteros;
    punteros.reserve(cajas.size());
    for (const CajaRodeo& c : cajas)
        punteros.push_back(&c);
    return rodear(p, q, dirInicio, dirFin, punteros);
}

std::optional<QList<QPointF>> rodear(QPointF p, QPointF q, std::optional<QPointF> dirInicio,
                                     std::optional<QPointF> dirFin,
                                     const std::vector<const CajaRodeo*>& obstaculos)
{
    return RodeosInterno::rodearCon(p, q, dirInicio, dirFin, obstaculos, 0);
}

namespace {
// El último conjunto creado: su número y sus cajas.
struct UltimoConjunto
{
    std::uint64_t numero = 0;
    std::vector<Caja> cajas;
};

UltimoConjunto& ultimoConjunto()
{
    static UltimoConjunto u;
    return u;
}

constexpr std::size_t cambiosMaximos = 16;
} // namespace

ConjuntoRodeo::ConjuntoRodeo(std::vector<const CajaRodeo*> cajas) : _cajas(std::move(cajas))
{
    UltimoConjunto& u = ultimoConjunto();
    _numero = u.numero + 1;
    bool pocos = u.numero != 0 && u.cajas.size() == _cajas.size();
    for (std::size_t i = 0; pocos && i < _cajas.size(); ++i) {
        const Caja& vieja = u.cajas[i];
        const Caja& nueva = _cajas[i]->caja;
        if (RodeosInterno::igual(vieja, nueva))
            continue;
        _cambiadas.push_back(vieja);
        _cambiadas.push_back(nueva);
        pocos = _cambiadas.size() <= 2 * cambiosMaximos;
    }
    _anterior = pocos ? u.numero : 0;
    if (!pocos)
        _cambiadas.clear();
    u.numero = _numero;
    u.cajas.resize(_cajas.size());
    for (std::size_t i = 0; i < _cajas.size(); ++i)
        u.cajas[i] = _cajas[i]->caja;
}

std::optional<QList<QPointF>> rodear(QPointF p, QPointF q, std::optional<QPointF> dirInicio,
                                     std::optional<QPointF> dirFin, const ConjuntoRodeo& obstaculos)
{
    using namespace RodeosInterno;
    // Respondido con este conjunto, o con el anterior y sin que ninguna caja que cambió toque el área
    // (ni donde estaba ni donde está): las cajas del área son las mismas, como la respuesta.
    const ClaveTramo tramo = claveTramo(p, q, dirInicio, dirFin);
    auto& todos = registros();
    if (const auto visto = todos.find(tramo); visto != todos.end()) {
        Registro& r = visto->second;
        if (r.respondido && r.generacion == memoria().generacion && r.conjunto != 0) {
            bool vale = r.conjunto == obstaculos.numero();
            if (!vale && r.conjunto == obstaculos.anterior()) {
                const Area area = areaDe(p, q);
                vale = std::none_of(obstaculos.cambiadas().begin(), obstaculos.cambiadas().end(),
                                    [&](const Caja& c) { return tocaArea(c, area); });
            }
            if (vale) {
                r.conjunto = obstaculos.numero();
                return r.respuesta;
            }
        }
    }
    return rodearCon(p, q, dirInicio, dirFin, obstaculos.cajas(), obstaculos.numero());
}

std::optional<QList<QPointF>> RodeosInterno::rodearCon(QPointF p, QPointF q, std::optional<QPointF> dirInicio,
                                                       std::optional<QPointF> dirFin,
                                                       const std::vector<const CajaRodeo*>& obstaculos,
                                                       std::uint64_t conjunto)
{
    using namespace RodeosInterno;
    const Area area = areaDe(p, q);
    // Se conservan de una llamada a la siguiente (solo hilo de la interfaz): sin reservar memoria.
    static std::vector<const CajaRodeo*> cercanas;
    static std::vector<Caja> cajas;
    // Sin saltos: cada obstáculo se escribe en el sitio siguiente y el sitio avanza solo si toca el área.
    cercanas.resize(obstaculos.size());
    cajas.resize(obstaculos.size());
    std::size_t enArea = 0;
    for (const CajaRodeo* o : obstaculos) {
        const Caja& c = o->caja;
        const bool toca = tocaArea(c, area);
        cercanas[enArea] = o;
        cajas[enArea] = o->ensanchada;
        enArea += toca ? 1 : 0;
    }
    cercanas.resize(enArea);
    cajas.resize(enArea);
    auto& m = memoria();
    const ClaveTramo tramo = claveTramo(p, q, dirInicio, dirFin);
    auto& todos = registros();
    // Lo que sigue (salidas, cajas libres, clave) depende solo del tramo y de estas cajas: con las
    // mismas que la última vez y la memoria sin vaciar desde entonces, la respuesta es la de entonces.
    if (const auto visto = todos.find(tramo); visto != todos.end()) {
        Registro& r = visto->second;
        if (r.respondido && r.generacion == m.generacion && mismasCajas(r.cercanas, cajas)) {
            r.conjunto = conjunto;
            return r.respuesta;
        }
    }
    const QPointF a = salir(cajas, p, dirInicio);
    const QPointF b = salir(cajas, q, dirFin);
    std::vector<Caja> libres;
    std::vector<const CajaRodeo*> libresRodeo;
    libres.reserve(cajas.size());
    libresRodeo.reserve(cajas.size());
    for (std::size_t i = 0; i < cajas.size(); ++i) {
        if (!(dentro(cajas[i], a.x(), a.y()) | dentro(cajas[i], b.x(), b.y()))) {
            libres.push_back(cajas[i]);
            libresRodeo.push_back(cercanas[i]);
        }
    }
    if (libres.empty() && !dirInicio && !dirFin)
        return std::nullopt;

    // Con los mismos datos exactos que la última vez y la memoria sin vaciar desde entonces, la
    // clave es la misma y su entrada sigue ahí: la respuesta es la de entonces.
    if (todos.size() > registrosMaximos && !todos.contains(tramo))
        todos.clear();
    Registro& registro = todos[tramo];
    if (registro.respondido && registro.generacion == m.generacion && mismasCajas(registro.libres, libres)) {
        registro.cercanas = cajas;
        registro.conjunto = conjunto;
        return registro.respuesta;
    }
    const auto responder = [&](const std::optional<QList<QPointF>>& respuesta) {
        registro.libres = std::move(libres);
        registro.cercanas = cajas;
        registro.generacion = m.generacion;
        registro.respondido = true;
        registro.respuesta = respuesta;
        registro.conjunto = conjunto;
        return respuesta;
    };

    ClaveMemoria memo;
    std::string& clave = memo.texto;
    clave.reserve(64 + 32 * libres.size());
    anadirNumero(clave, p.x());
    clave += '|';
    anadirNumero(clave, p.y());
    clave += '|';
    anadirNumero(clave, q.x());
    clave += '|';
    anadirNumero(clave, q.y());
    clave += '|';
    anadirDireccion(clave, dirInicio);
    clave += '|';
    anadirDireccion(clave, dirFin);
    memo.resumen = std::hash<std::string>()(clave);
    for (const CajaRodeo* c : libresRodeo) {
        clave += '|';
        clave += *c->clave;
        memo.resumen = mezclar(memo.resumen, c->resumenClave);
    }
    if (const auto it = m.rodeos.find(memo); it != m.rodeos.end())
        return responder(it->second);

    std::optional<QList<QPointF>> respuesta;
    const bool ordenadas = !libresRodeo.empty() && libresRodeo.front()->bordes &&
                           std::all_of(libresRodeo.begin(), libresRodeo.end(), [&](const CajaRodeo* c) {
                               return c->bordes == libresRodeo.front()->bordes;
                           });
    static std::vector<std::uint32_t> cuentasX, cuentasY;
    const std::vector<double> columnas = ordenadas ? ejesDeBordes(a.x(), b.x(), libresRodeo, true, &cuentasX)
                                                   : ejes(a.x(), b.x(), libres, true);
    const std::vector<double> filas = ordenadas ? ejesDeBordes(a.y(), b.y(), libresRodeo, false, &cuentasY)
                                                : ejes(a.y(), b.y(), libres, false);
    // Con los bordes ordenados, los índices de cada caja libre salen de las cuentas de sus bordes.
    const auto rangosDeCajas = [&] {
        static std::vector<RangoCaja> rangos;
        rangos.resize(libresRodeo.size());
        for (std::size_t i = 0; i < libresRodeo.size(); ++i) {
            const CajaRodeo& c = *libresRodeo[i];
            const Caja& e = c.ensanchada;
            rangos[i].xs = entreConCuentas(columnas, cuentasX[c.columnas[0]], cuentasX[c.columnas[1]],
                                           e.izquierda + encogido, e.derecha - encogido);
            rangos[i].ys = entreConCuentas(filas, cuentasY[c.filas[0]], cuentasY[c.filas[1]],
                                           e.arriba + encogido, e.abajo - encogido);
        }
        return &rangos;
    };
    if (columnas.size() * filas.size() <= nodosMaximos) {
        std::optional<QList<QPointF>> camino;
        if (reutilizable(registro.traza, columnas, filas, libres, a, b)) {
            camino = registro.traza.camino;
        } else {
            // Un tramo cuya búsqueda con codos no pudo decidir la última vez (un empate que decide el
            // orden del montículo suele seguir ahí) va derecho a la búsqueda por distancia, que da lo
            // mismo; cada pocas veces prueba otra vez.
            const bool probarCodos = !registro.codosIndecisos || registro.sinProbarCodos >= 8;
            bool porDistancia = false;
            Ventana ventana;
            const Traza& previa = registro.traza;
            const bool conPrevio = previa.valida && previa.camino && previa.a.x() == a.x() &&
                                   previa.a.y() == a.y() && previa.b.x() == b.x() && previa.b.y() == b.y();
            camino =
                buscar(columnas, filas, libres, a, b, dirInicio, dirFin, &ventana, probarCodos, &porDistancia,
                       ordenadas ? rangosDeCajas() : nullptr, conPrevio ? &*previa.camino : nullptr);
            registro.traza = trazaDe(ventana, columnas, filas, libres, a, b, camino);
            if (probarCodos) {
                registro.codosIndecisos = porDistancia;
                registro.sinProbarCodos = 0;
            } else {
                ++registro.sinProbarCodos;
            }
        }
        if (camino) {
            QList<QPointF> rodeo;
            if (dirInicio)
                rodeo.append(a);
            for (const QPointF& c : *camino) {
                const bool lejosDeA = std::hypot(c.x() - a.x(), c.y() - a.y()) > cerca;
                const bool lejosDeB = std::hypot(c.x() - b.x(), c.y() - b.y()) > cerca;
                if (lejosDeA && lejosDeB)
                    rodeo.append(c);
            }
            if (dirFin)
                rodeo.append(b);
            respuesta = std::move(rodeo);
        }
    }
    if (m.rodeos.size() > entradasMaximas) {
        m.rodeos.clear();
        ++m.generacion;
    }
    m.rodeos.emplace(std::move(memo), respuesta);
    return responder(respuesta);
}

std::optional<QList<QPointF>> caminoEnRejilla(const std::vector<double>& columnas,
                                              const std::vector<double>& filas,
                                              const std::vector<Caja>& cajas, QPointF inicio, QPointF fin,
                                              std::optional<QPointF> dirInicio, std::optional<QPointF> dirFin)
{
    return RodeosInterno::buscar(columnas, filas, cajas, inicio, fin, dirInicio, dirFin, nullptr);
}

std::optional<QList<QPointF>>
RodeosInterno::buscar(const std::vector<double>& columnas, const std::vector<double>& filas,
                      const std::vector<Caja>& cajas, QPointF inicio, QPointF fin,
                      std::optional<QPointF> dirInicio, std::optional<QPointF> dirFin, Ventana* ventana,
                      bool probarCodos, bool* porDistancia, const std::vector<RangoCaja>* rangos,
                      const QList<QPointF>* caminoConocido)
{
    using namespace RodeosInterno;
    ++memoria().busquedas;
    if (columnas.empty() || filas.empty())
        return std::nullopt;
    Busqueda& b = busqueda();
    const std::size_t nc = columnas.size();
    const std::size_t nf = filas.size();
    const std::size_t ci = indice(columnas, inicio.x());
    const std::size_t fi = indice(filas, inicio.y());
    const std::size_t cm = indice(columnas, fin.x());
    const std::size_t fm = indice(filas, fin.y());
    if (ventana) {
        *ventana = {ci, ci, fi, fi};
        ventana->anadir(cm, fm);
    }
    // Números de dirección, -1 sin dirección.
    const int ds = dirInicio ? numeroDireccion(*dirInicio) : -1;
    const int de = dirFin ? (numeroDireccion(*dirFin) + 2) % 4 : -1;
    const double metaX = columnas[cm];
    const double metaY = filas[fm];
    // h y los pasos entre vecinos, por columna y por fila: los mismos valores que restar cada vez.
    b.hx.resize(nc);
    b.hy.resize(nf);
    b.pasoX.resize(nc);
    b.pasoY.resize(nf);
    for (std::size_t c = 0; c < nc; ++c) {
        b.hx[c] = std::abs(columnas[c] - metaX);
        b.pasoX[c] = c + 1 < nc ? std::abs(columnas[c + 1] - columnas[c]) : 0.0;
    }
    for (std::size_t f = 0; f < nf; ++f) {
        b.hy[f] = std::abs(filas[f] - metaY);
        b.pasoY[f] = f + 1 < nf ? std::abs(filas[f + 1] - filas[f]) : 0.0;
    }
    const double* hx = b.hx.data();
    const double* hy = b.hy.data();
    const double* pasoX = b.pasoX.data();
    const double* pasoY = b.pasoY.data();

    // Ocupación de los nodos y de los puntos medios entre nodos vecinos, calculada de una vez: da lo
    // mismo que preguntar a cada caja en cada paso.
    medios(b.mediosColumnas, columnas);
    medios(b.mediosFilas, filas);
    marcar(b.nodoOcupado, b.medioHorizontal, b.medioVertical, columnas, filas, b.mediosColumnas,
           b.mediosFilas, cajas, rangos);
    const char* nodoOcupado = b.nodoOcupado.data();
    const char* medioHorizontal = b.medioHorizontal.data();
    const char* medioVertical = b.medioVertical.data();

    const std::size_t estados = nc * nf * 4;
    if (b.estados.size() < estados)
        b.estados.resize(estados);
    const Rejilla rejilla{
        nc, nf, ci, fi, cm, fm, ds, de, hx, hy, pasoX, pasoY, nodoOcupado, medioHorizontal, medioVertical};
    const auto caminoDe = [&](const std::vector<std::size_t>& nodosAtras) {
        QList<QPointF> camino;
        camino.reserve(static_cast<qsizetype>(nodosAtras.size()) + 2);
        camino.append(inicio);
        for (auto it = nodosAtras.crbegin(); it != nodosAtras.crend(); ++it)
            camino.append(QPointF(columnas[*it % nc], filas[*it / nc]));
        camino.append(fin);
        return sinRepetidos(camino);
    };
    if (probarCodos) {
        // Con el camino de la última búsqueda de este tramo, su coste aquí acota las prioridades que se
        // sacan (el mejor más el margen de empate, y holgura para el redondeo de otras sumas).
        const double cota =
            caminoConocido ? costeEnRejilla(rejilla, columnas, filas, *caminoConocido) + 0.001 : infinito;
        if (const auto cierto = conCodos(rejilla, b, ventana, cota)) {
            if (!*cierto)
                return std::nullopt;
            return caminoDe(**cierto);
        }
    }
    if (porDistancia)
        *porDistancia = true;

    // Coste y previo por estado; la época dice si la casilla es de esta búsqueda (si no, coste
    // infinito y sin previo) y ahorra rellenar las tablas cada vez.
    if (++b.epoca == 0) {
        std::fill(b.estados.begin(), b.estados.end(), EstadoBusqueda{});
        b.epoca = 1;
    }
    const std::uint32_t epoca = b.epoca;
    EstadoBusqueda* tabla = b.estados.data();
    const auto costeDe = [&](std::size_t s) -> double {
        if (tabla[s].epoca != epoca)
            return infinito;
        return tabla[s].coste;
    };
    const auto estado = [&](std::size_t c, std::size_t f, int d) {
        return ((f * nc) + c) * 4 + static_cast<std::size_t>(d);
    };

    Monticulo& monticulo = b.monticulo;
    monticulo.vaciar();
    for (int d = 0; d < 4; ++d) {
        if (ds >= 0 && d == (ds + 2) % 4)
            continue;
        const double c = (ds < 0 || d == ds) ? 0.0 : penalizacionCodo;
        const std::size_t s = estado(ci, fi, d);
        tabla[s] = {c, -1, epoca};
        monticulo.meter(static_cast<int>(s), c + (hx[ci] + hy[fi]));
    }

    double mejor = infinito;
    int mejorEstado = -1;
    while (!monticulo.vacio()) {
        const double prioridad = monticulo.prioridadMinima();
        if (prioridad >= mejor)
            break;
        const int s = monticulo.sacar();
        const std::size_t us = static_cast<std::size_t>(s);
        const int d = s % 4;
        const std::size_t nodo = us / 4;
        const std::size_t c = nodo % nc;
        const std::size_t f = nodo / nc;
        const double costeS = tabla[us].coste;
        if (costeS + (hx[c] + hy[f]) < prioridad - 0.000001)
            continue;
        if (c == cm && f == fm) {
            const double total = costeS + ((de >= 0 && d != de) ? penalizacionCodo : 0.0);
            if (total < mejor) {
                mejor = total;
                mejorEstado = s;
            }
            continue;
        }
        if (ventana)
            ventana->anadir(c, f);
        // Como en la búsqueda con codos: las casillas de los vecinos, pedidas a la vez.
        if (c + 1 < nc)
            __builtin_prefetch(&tabla[(nodo + 1) * 4]);
        if (c > 0)
            __builtin_prefetch(&tabla[(nodo - 1) * 4]);
        if (f + 1 < nf)
            __builtin_prefetch(&tabla[(nodo + nc) * 4]);
        if (f > 0)
            __builtin_prefetch(&tabla[(nodo - nc) * 4]);
        const int reves = (d + 2) % 4;
        for (int e = 0; e < 4; ++e) {
            if (e == reves)
                continue;
            std::size_t c2 = c;
            std::size_t f2 = f;
            double largo = 0;
            switch (e) {
            case 0:
                if (c + 1 >= nc || medioHorizontal[f * (nc - 1) + c])
                    continue;
                c2 = c + 1;
                largo = pasoX[c];
                break;
            case 1:
                if (f + 1 >= nf || medioVertical[f * nc + c])
                    continue;
                f2 = f + 1;
                largo = pasoY[f];
                break;
            case 2:
                if (c == 0 || medioHorizontal[f * (nc - 1) + c - 1])
                    continue;
                c2 = c - 1;
                largo = pasoX[c2];
                break;
            default:
                if (f == 0 || medioVertical[(f - 1) * nc + c])
                    continue;
                f2 = f - 1;
                largo = pasoY[f2];
                break;
            }
            if (nodoOcupado[f2 * nc + c2])
                continue;
            const double nuevo = costeS + largo + (e == d ? 0.0 : penalizacionCodo);
            const std::size_t s2 = estado(c2, f2, e);
            if (nuevo < costeDe(s2)) {
                tabla[s2] = {nuevo, s, epoca};
                monticulo.meter(static_cast<int>(s2), nuevo + (hx[c2] + hy[f2]));
            }
        }
    }
    if (mejorEstado < 0)
        return std::nullopt;

    QList<QPointF> atras;
    for (int s = mejorEstado; s >= 0; s = tabla[static_cast<std::size_t>(s)].previo) {
        const std::size_t nodo = static_cast<std::size_t>(s) / 4;
        atras.append(QPointF(columnas[nodo % nc], filas[nodo / nc]));
    }
    QList<QPointF> camino;
    camino.reserve(atras.size() + 2);
    camino.append(inicio);
    for (auto it = atras.crbegin(); it != atras.crend(); ++it)
        camino.append(*it);
    camino.append(fin);
    return sinRepetidos(camino);
}

std::size_t entradasCacheRodeos()
{
    return RodeosInterno::memoria().rodeos.size();
}

void vaciarCacheRodeos()
{
    RodeosInterno::memoria().rodeos.clear();
    ++RodeosInterno::memoria().generacion;
    RodeosInterno::registros().clear();
}

std::uint64_t busquedasEnRejilla()
{
    return RodeosInterno::memoria().busquedas;
}
