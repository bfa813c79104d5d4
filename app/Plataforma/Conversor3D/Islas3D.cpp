#include "Plataforma/Conversor3D/Islas3D.h"

#include <QJsonArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

namespace Conversor3D {

std::optional<Caja3> Caja3::deLista(const QJsonValue& valor)
{
    if (!valor.isArray())
        return std::nullopt;
    const QJsonArray a = valor.toArray();
    if (a.size() != 6)
        return std::nullopt;
    double v[6];
    for (int i = 0; i < 6; ++i) {
        // QJsonValue lee enteros y reales como números; un booleano o un texto no lo son.
        if (!a[i].isDouble())
            return std::nullopt;
        v[i] = a[i].toDouble();
        if (!std::isfinite(v[i]))
            return std::nullopt;
    }
    if (v[3] < v[0] || v[4] < v[1] || v[5] < v[2])
        return std::nullopt;
    return Caja3{v[0], v[1], v[2], v[3], v[4], v[5]};
}

Caja3 Caja3::unionCon(const Caja3& o) const
{
    return {std::min(minX, o.minX), std::min(minY, o.minY), std::min(minZ, o.minZ),
            std::max(maxX, o.maxX), std::max(maxY, o.maxY), std::max(maxZ, o.maxZ)};
}

double Caja3::diagonal() const
{
    const double dx = maxX - minX, dy = maxY - minY, dz = maxZ - minZ;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double Caja3::distancia(const Caja3& o) const
{
    const double gx = std::max(0.0, std::max(minX - o.maxX, o.minX - maxX));
    const double gy = std::max(0.0, std::max(minY - o.maxY, o.minY - maxY));
    const double gz = std::max(0.0, std::max(minZ - o.maxZ, o.minZ - maxZ));
    return std::sqrt(gx * gx + gy * gy + gz * gz);
}

namespace {

// Las cajas de las islas grandes repartidas en una rejilla uniforme sobre la escena, para buscar la más
// cercana a una caja sin mirar todas: se miran las celdas en capas cada vez más anchas alrededor de la caja
// y se para cuando ninguna caja sin mirar puede estar igual de cerca. Da lo mismo que recorrer la lista
// entera en orden y quedarse con la primera de distancia mínima.
class Rejilla
{
public:
    Rejilla(const QList<Caja3>& cajas, const Caja3& escena) : _cajas(cajas), _escena(escena)
    {
        // Unas dos celdas por caja: la vecina más cercana suele caer a una capa de celdas.
        const int lado = std::clamp(int(std::cbrt(2.0 * double(cajas.size()))), 1, 64);
        _n = {lado, lado, lado};
        const double ext[3] = {escena.maxX - escena.minX, escena.maxY - escena.minY,
                               escena.maxZ - escena.minZ};
        for (int e = 0; e < 3; ++e) {
            if (!(ext[e] > 0))
                _n[e] = 1;
            _celda[e] = ext[e] > 0 ? ext[e] / _n[e] : 1;
        }
        // Las cajas de cada celda seguidas: primero cuántas lleva cada una, luego cuáles.
        const size_t celdas = size_t(_n[0]) * size_t(_n[1]) * size_t(_n[2]);
        _inicio.assign(celdas + 1, 0);
        const auto recorrer = [this](const Caja3& c, auto&& f) {
            const auto [lo, hi] = rango(c);
            for (int x = lo[0]; x <= hi[0]; ++x)
                for (int y = lo[1]; y <= hi[1]; ++y)
                    for (int z = lo[2]; z <= hi[2]; ++z)
                        f(indice(x, y, z));
        };
        for (int i = 0; i < cajas.size(); ++i)
            recorrer(cajas[i], [this](size_t c) { ++_inicio[c + 1]; });
        for (size_t c = 0; c < celdas; ++c)
            _inicio[c + 1] += _inicio[c];
        _enCelda.resize(_inicio[celdas]);
        std::vector<std::uint32_t> siguiente(_inicio.begin(), _inicio.end() - 1);
        for (int i = 0; i < cajas.size(); ++i)
            recorrer(cajas[i], [&](size_t c) { _enCelda[siguiente[c]++] = i; });
        _visto.assign(size_t(cajas.size()), -1);
    }

    // La primera (en el orden de la lista) de las cajas a menor distancia.
    int masCercana(const Caja3& c) const
    {
        ++_consulta;
        const auto [lo, hi] = rango(c);
        const double paso = std::min({_celda[0], _celda[1], _celda[2]});
        int mejor = -1;
        double dMejor = 0;
        for (int r = 0;; ++r) {
            bool dentro = false;
            for (int x = lo[0] - r; x <= hi[0] + r; ++x) {
                for (int y = lo[1] - r; y <= hi[1] + r; ++y) {
                    for (int z = lo[2] - r; z <= hi[2] + r; ++z) {
                        // Solo la capa nueva: las de dentro ya se miraron.
                        const bool capa = x == lo[0] - r || x == hi[0] + r || y == lo[1] - r ||
                                          y == hi[1] + r || z == lo[2] - r || z == hi[2] + r;
                        if (!capa || x < 0 || y < 0 || z < 0 || x >= _n[0] || y >= _n[1] || z >= _n[2])
                            continue;
                        dentro = true;
                        const size_t celda = indice(x, y, z);
                        for (std::uint32_t k = _inicio[celda]; k < _inicio[celda + 1]; ++k) {
                            const int i = _enCelda[k];
                            if (_visto[size_t(i)] == _consulta)
                                continue;
                            _visto[size_t(i)] = _consulta;
                            const double d = c.distancia(_cajas[i]);
                            if (mejor < 0 || d < dMejor || (d == dMejor && i < mejor)) {
                                mejor = i;
                                dMejor = d;
                            }
                        }
                    }
                }
            }
            // Una caja que no toca las celdas ya miradas está a más de r celdas de la caja buscada.
            if (mejor >= 0 && dMejor <= r * paso)
                return mejor;
            if (!dentro && r > 0 && cubreTodo(lo, hi, r))
                return mejor < 0 ? 0 : mejor;
        }
    }

private:
    using Tres = std::array<int, 3>;

    size_t indice(int x, int y, int z) const
    {
        return (size_t(x) * size_t(_n[1]) + size_t(y)) * size_t(_n[2]) + size_t(z);
    }
    int celdaDe(double v, double min, int e) const
    {
        return std::clamp(int(std::floor((v - min) / _celda[e])), 0, _n[e] - 1);
    }
    std::pair<Tres, Tres> rango(const Caja3& c) const
    {
        return {Tres{celdaDe(c.minX, _escena.minX, 0), celdaDe(c.minY, _escena.minY, 1),
                     celdaDe(c.minZ, _escena.minZ, 2)},
                Tres{celdaDe(c.maxX, _escena.minX, 0), celdaDe(c.maxY, _escena.minY, 1),
                     celdaDe(c.maxZ, _escena.minZ, 2)}};
    }
    bool cubreTodo(const Tres& lo, const Tres& hi, int r) const
    {
        for (int e = 0; e < 3; ++e) {
            if (lo[e] - r > 0 || hi[e] + r < _n[e] - 1)
                return false;
        }
        return true;
    }

    const QList<Caja3>& _cajas;
    Caja3 _escena;
    Tres _n{};
    double _celda[3]{};
    std::vector<std::uint32_t> _inicio;
    std::vector<int> _enCelda;
    mutable std::vector<int> _visto;
    mutable int _consulta = 0;
};

// Las parejas de piezas que se tocan (con la tolerancia t), halladas por celdas de una rejilla uniforme
// sobre la escena. El lado de la celda es el tamaño (ensanchado) que no pasa el 90 % de las piezas, así que
// casi todas caen en una a ocho celdas y cada celda lleva unas pocas; la rejilla no pasa de ocho celdas por
// pieza. Una pieza que tocaría más de 64 celdas no entra en la rejilla: se compara con todas las demás.
class ParejasEnRejilla
{
public:
    ParejasEnRejilla(const QList<int>& validas, const QList<std::optional<Caja3>>& cajas, double t)
    {
        const size_t n = size_t(validas.size());
        _piezas.assign(validas.begin(), validas.end());
        _lo.resize(3 * n);
        _hi.resize(3 * n);
        for (size_t k = 0; k < n; ++k) {
            const Caja3& c = *cajas[_piezas[k]];
            const double lo[3] = {c.minX, c.minY, c.minZ};
            const double hi[3] = {c.maxX, c.maxY, c.maxZ};
            for (int e = 0; e < 3; ++e) {
                _lo[3 * k + size_t(e)] = lo[e];
                _hi[3 * k + size_t(e)] = hi[e] + t;
            }
        }
        double extension[3];
        for (int e = 0; e < 3; ++e) {
            double bajo = _lo[size_t(e)];
            double alto = _hi[size_t(e)];
            for (size_t k = 0; k < n; ++k) {
                bajo = std::min(bajo, _lo[3 * k + size_t(e)]);
                alto = std::max(alto, _hi[3 * k + size_t(e)]);
            }
            extension[e] = alto - bajo;
            _origen[e] = bajo;
        }
        // El lado: el tamaño mayor de cada pieza, el del puesto del 90 %.
        std::vector<double> tamanos(n);
        for (size_t k = 0; k < n; ++k)
            tamanos[k] = std::max(
                {_hi[3 * k] - _lo[3 * k], _hi[3 * k + 1] - _lo[3 * k + 1], _hi[3 * k + 2] - _lo[3 * k + 2]});
        const auto puesto = tamanos.begin() + qsizetype(n * 9 / 10);
        std::nth_element(tamanos.begin(), puesto, tamanos.end());
        double lado = *puesto;
        const double mayor = std::max({extension[0], extension[1], extension[2]});
        if (!(lado > 0))
            lado = mayor > 0 ? mayor / 64 : 1;
        // Con piezas diminutas en una escena grande, el lado crece hasta que las celdas caben.
        const double maximoCeldas = 8.0 * double(n) + 8;
        const auto celdasCon = [&extension](double l) {
            double total = 1;
            for (const double x : extension)
                total *= std::max(1.0, std::ceil(x / l));
            return total;
        };
        while (celdasCon(lado) > maximoCeldas)
            lado *= 1.25;
        size_t celdas = 1;
        for (int e = 0; e < 3; ++e) {
            _n[e] = int(std::max(1.0, std::ceil(extension[e] / lado)));
            _inverso[e] = extension[e] > 0 ? _n[e] / extension[e] : 0;
            celdas *= size_t(_n[e]);
        }
        // Las celdas de cada pieza: primero cuántas lleva cada celda, luego sus piezas seguidas.
        _inicio.assign(celdas + 1, 0);
        _rango.resize(6 * n);
        for (size_t k = 0; k < n; ++k) {
            std::uint32_t* r = &_rango[6 * k];
            size_t cuantas = 1;
            for (int e = 0; e < 3; ++e) {
                r[e] = celda(_lo[3 * k + size_t(e)], e);
                r[3 + e] = celda(_hi[3 * k + size_t(e)], e);
                cuantas *= size_t(r[3 + e] - r[e] + 1);
            }
            if (cuantas > celdasMaximasPorPieza) {
                _sueltas.push_back(std::uint32_t(k));
                continue;
            }
            recorrer(r, [&](size_t c) { ++_inicio[c + 1]; });
        }
        for (size_t c = 0; c < celdas; ++c)
            _inicio[c + 1] += _inicio[c];
        _enCelda.resize(_inicio[celdas]);
        std::vector<std::uint32_t> siguiente(_inicio.begin(), _inicio.end() - 1);
        size_t suelta = 0;
        for (size_t k = 0; k < n; ++k) {
            if (suelta < _sueltas.size() && _sueltas[suelta] == k) {
                ++suelta;
                continue;
            }
            recorrer(&_rango[6 * k], [&](size_t c) { _enCelda[siguiente[c]++] = std::uint32_t(k); });
        }
    }

    // Llama a `unir(a, b)` con los números de pieza de cada pareja que se toca (alguna, más de una vez).
    template <typename Unir> void unir(Unir&& unirPiezas) const
    {
        const size_t celdas = _inicio.size() - 1;
        for (size_t c = 0; c < celdas; ++c) {
            const std::uint32_t desde = _inicio[c];
            const std::uint32_t hasta = _inicio[c + 1];
            for (std::uint32_t i = desde; i + 1 < hasta; ++i) {
                const std::uint32_t a = _enCelda[i];
                for (std::uint32_t j = i + 1; j < hasta; ++j) {
                    const std::uint32_t b = _enCelda[j];
                    // Cada pareja solo en la primera celda que comparten.
                    if (primeraComun(a, b) == c && tocan(a, b))
                        unirPiezas(_piezas[a], _piezas[b]);
                }
            }
        }
        const std::uint32_t n = std::uint32_t(_piezas.size());
        for (const std::uint32_t a : _sueltas) {
            for (std::uint32_t b = 0; b < n; ++b) {
                if (b != a && tocan(a, b))
                    unirPiezas(_piezas[a], _piezas[b]);
            }
        }
    }

private:
    static constexpr size_t celdasMaximasPorPieza = 64;

    std::uint32_t celda(double v, int e) const
    {
        const double i = std::floor((v - _origen[e]) * _inverso[e]);
        return std::uint32_t(std::clamp(i, 0.0, double(_n[e] - 1)));
    }
    size_t indice(std::uint32_t x, std::uint32_t y, std::uint32_t z) const
    {
        return (size_t(x) * size_t(_n[1]) + size_t(y)) * size_t(_n[2]) + size_t(z);
    }
    template <typename F> void recorrer(const std::uint32_t* r, F&& f) const
    {
        for (std::uint32_t x = r[0]; x <= r[3]; ++x)
            for (std::uint32_t y = r[1]; y <= r[4]; ++y)
                for (std::uint32_t z = r[2]; z <= r[5]; ++z)
                    f(indice(x, y, z));
    }
    // La celda más baja del cruce de las celdas de las dos (las dos están en la celda que se recorre).
    size_t primeraComun(std::uint32_t a, std::uint32_t b) const
    {
        const std::uint32_t* ra = &_rango[6 * size_t(a)];
        const std::uint32_t* rb = &_rango[6 * size_t(b)];
        return indice(std::max(ra[0], rb[0]), std::max(ra[1], rb[1]), std::max(ra[2], rb[2]));
    }
    // Un hueco de t justa une: B.min <= A.max + t y A.min <= B.max + t en cada eje.
    bool tocan(std::uint32_t a, std::uint32_t b) const
    {
        const double* la = &_lo[3 * size_t(a)];
        const double* ha = &_hi[3 * size_t(a)];
        const double* lb = &_lo[3 * size_t(b)];
        const double* hb = &_hi[3 * size_t(b)];
        return (lb[0] <= ha[0]) & (la[0] <= hb[0]) & (lb[1] <= ha[1]) & (la[1] <= hb[1]) & (lb[2] <= ha[2]) &
               (la[2] <= hb[2]);
    }

    std::vector<int> _piezas;
    // Por pieza (en el orden de `_piezas`), sus mínimos y sus máximos más t, y sus celdas [x0 y0 z0 x1 y1
    // z1].
    std::vector<double> _lo;
    std::vector<double> _hi;
    std::vector<std::uint32_t> _rango;
    double _origen[3]{};
    double _inverso[3]{};
    int _n[3]{1, 1, 1};
    std::vector<std::uint32_t> _inicio;
    std::vector<std::uint32_t> _enCelda;
    std::vector<std::uint32_t> _sueltas;
};

} // namespace

QList<QList<int>> agruparEnIslas(const QList<std::optional<Caja3>>& cajas)
{
    // Las piezas con caja, en el orden de la lista.
    QList<int> validas;
    for (int i = 0; i < cajas.size(); ++i) {
        if (cajas[i])
            validas.append(i);
    }
    if (validas.isEmpty())
        return {};
    Caja3 escena = *cajas[validas.first()];
    for (int i : validas)
        escena = escena.unionCon(*cajas[i]);
    const double t = 0.005 * escena.diagonal();

    // El bosque de unión por posición (las posiciones sin caja quedan sin usar).
    std::vector<int> padre(size_t(cajas.size()));
    std::iota(padre.begin(), padre.end(), 0);
    auto raiz = [&padre](int i) {
        while (padre[size_t(i)] != i) {
            padre[size_t(i)] = padre[size_t(padre[size_t(i)])];
            i = padre[size_t(i)];
        }
        return i;
    };
    auto caja = [&cajas](int i) -> const Caja3& { return *cajas[i]; };

    // Las uniones: cada caja ensanchada t por su lado alto ([min, max + t] en cada eje) cae en las celdas de
    // una rejilla uniforme que toca. Dos piezas se tocan justo cuando sus cajas ensanchadas se solapan en los
    // tres ejes, y entonces comparten al menos una celda: basta comparar las parejas de cada celda.
    ParejasEnRejilla(validas, cajas, t).unir([&](int a, int b) {
        const int ra = raiz(a);
        const int rb = raiz(b);
        if (ra != rb)
            padre[size_t(ra)] = rb;
    });

    // Las islas en el orden en que aparece su raíz.
    QList<QList<int>> islas;
    std::vector<int> islaDeRaiz(size_t(cajas.size()), -1);
    for (int i : validas) {
        const int r = raiz(i);
        if (islaDeRaiz[size_t(r)] < 0) {
            islaDeRaiz[size_t(r)] = int(islas.size());
            islas.append(QList<int>());
        }
        islas[islaDeRaiz[size_t(r)]].append(i);
    }

    auto cajaDe = [&caja](const QList<int>& isla) {
        Caja3 c = caja(isla.first());
        for (int i : isla)
            c = c.unionCon(caja(i));
        return c;
    };

    // Las islas pequeñas se suman a la grande más cercana (a igual distancia, la primera).
    if (islas.size() >= 2) {
        QList<double> tamanos;
        double mayor = 0;
        for (const QList<int>& isla : islas) {
            tamanos.append(cajaDe(isla).diagonal());
            mayor = std::max(mayor, tamanos.last());
        }
        QList<QList<int>> grandes;
        QList<QList<int>> pequenas;
        for (qsizetype i = 0; i < islas.size(); ++i)
            (tamanos[i] >= 0.06 * mayor ? grandes : pequenas).append(islas[i]);
        QList<Caja3> cajasGrandes;
        for (const QList<int>& g : grandes)
            cajasGrandes.append(cajaDe(g));
        const Rejilla rejilla(cajasGrandes, escena);
        for (const QList<int>& p : pequenas)
            grandes[rejilla.masCercana(cajaDe(p))].append(p);
        islas = std::move(grandes);
    }

    struct Ordenada
    {
        double x, z;
        QList<int> piezas;
    };
    std::vector<Ordenada> r;
    r.reserve(size_t(islas.size()));
    for (QList<int>& isla : islas) {
        std::sort(isla.begin(), isla.end());
        const Caja3 c = cajaDe(isla);
        r.push_back({(c.minX + c.maxX) / 2, (c.minZ + c.maxZ) / 2, std::move(isla)});
    }
    // A igual centro en X y en Z, por la pieza más baja: el orden no depende de cómo llegó la lista.
    std::sort(r.begin(), r.end(), [](const Ordenada& a, const Ordenada& b) {
        if (a.x != b.x)
            return a.x < b.x;
        if (a.z != b.z)
            return a.z < b.z;
        return a.piezas.first() < b.piezas.first();
    });
    QList<QList<int>> salida;
    salida.reserve(qsizetype(r.size()));
    for (Ordenada& o : r)
        salida.append(std::move(o.piezas));
    return salida;
}

} // namespace Conversor3D
