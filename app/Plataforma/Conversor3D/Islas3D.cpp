#include "Plataforma/Conversor3D/Islas3D.h"

#include <QJsonArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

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
        // Unas pocas cajas por celda.
        const int lado = std::clamp(int(std::cbrt(double(cajas.size()) / 2)), 1, 48);
        _n = {lado, lado, lado};
        const double ext[3] = {escena.maxX - escena.minX, escena.maxY - escena.minY,
                               escena.maxZ - escena.minZ};
        for (int e = 0; e < 3; ++e) {
            if (!(ext[e] > 0))
                _n[e] = 1;
            _celda[e] = ext[e] > 0 ? ext[e] / _n[e] : 1;
        }
        _celdas.resize(size_t(_n[0]) * size_t(_n[1]) * size_t(_n[2]));
        for (int i = 0; i < cajas.size(); ++i) {
            const auto [lo, hi] = rango(cajas[i]);
            for (int x = lo[0]; x <= hi[0]; ++x)
                for (int y = lo[1]; y <= hi[1]; ++y)
                    for (int z = lo[2]; z <= hi[2]; ++z)
                        _celdas[indice(x, y, z)].push_back(i);
        }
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
                        for (int i : _celdas[indice(x, y, z)]) {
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
    std::vector<std::vector<int>> _celdas;
    mutable std::vector<int> _visto;
    mutable int _consulta = 0;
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

    // Barrido por minX: con cada caja solo se miran las que empiezan antes de su maxX más la tolerancia. Las
    // cajas se copian en ese orden, que es el que recorre el barrido, y por columnas: casi todas las
    // candidatas caen fuera en Y, así que el bucle lee seguidos minX, minY y maxY (saltar por la lista de
    // entrada costaba un fallo de caché en cada comparación).
    std::vector<int> orden(validas.begin(), validas.end());
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) { return caja(a).minX < caja(b).minX; });
    const size_t n = orden.size();
    std::vector<double> x0(n), x1(n), y0(n), y1(n), z0(n), z1(n);
    for (size_t k = 0; k < n; ++k) {
        const Caja3& c = caja(orden[k]);
        x0[k] = c.minX, x1[k] = c.maxX, y0[k] = c.minY, y1[k] = c.maxY, z0[k] = c.minZ, z1[k] = c.maxZ;
    }
    // Qué candidatas de la caja k tocan, una por posición: se calcula en un bucle aparte sin saltos (se
    // vectoriza), y solo las que tocan pasan por la unión. Con la prueba y la unión en el mismo bucle, clang
    // partía la conjunción en cinco saltos que no se dejan adivinar (el doble de tiempo).
    std::vector<unsigned char> juntas(n);
    for (size_t k = 0; k < n; ++k) {
        const double hastaX = x1[k] + t;
        // Las candidatas son las siguientes que empiezan antes de hastaX: su final se busca de una vez y el
        // bucle queda sin salida temprana ni saltos que adivinar.
        const size_t fin =
            size_t(std::upper_bound(x0.begin() + qsizetype(k) + 1, x0.end(), hastaX) - x0.begin());
        const double ay0 = y0[k], ay1 = y1[k] + t, az0 = z0[k], az1 = z1[k] + t, ax0 = x0[k];
        for (size_t l = k + 1; l < fin; ++l) {
            // Un hueco de t justa une: las sumas como en B.minY <= A.maxY + t, A.minY <= B.maxY + t.
            juntas[l] = static_cast<unsigned char>((y0[l] <= ay1) & (ay0 <= y1[l] + t) & (z0[l] <= az1) &
                                                   (az0 <= z1[l] + t) & (ax0 <= x1[l] + t));
        }
        for (size_t l = k + 1; l < fin; ++l) {
            if (juntas[l] != 0) {
                const int ra = raiz(orden[k]);
                const int rb = raiz(orden[l]);
                if (ra != rb)
                    padre[size_t(ra)] = rb;
            }
        }
    }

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
