#include "Agrupador.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace AgrupadorInterno {

// Deja en `orden[m]` el índice de la m-ésima clave de [l, r], con claves menores o iguales delante y mayores
// o iguales detrás. Los índices se mueven y las claves se leen aparte; la partición no salta según los
// datos, y las claves iguales al pivote, si las hay, se juntan en una segunda pasada para que muchos puntos
// en el mismo sitio no la vuelvan cuadrática.
void seleccionar(int* orden, const double* clave, int l, int r, int m)
{
    while (r - l > 16) {
        const int c = (l + r) >> 1;
        if (clave[orden[c]] < clave[orden[l]])
            std::swap(orden[c], orden[l]);
        if (clave[orden[r]] < clave[orden[l]])
            std::swap(orden[r], orden[l]);
        if (clave[orden[r]] < clave[orden[c]])
            std::swap(orden[r], orden[c]);
        std::swap(orden[c], orden[r]);
        const double pivote = clave[orden[r]];
        int i = l;
        int repetidas = 0;
        for (int j = l; j < r; ++j) {
            const int v = orden[j];
            const bool menor = clave[v] < pivote;
            repetidas += int(clave[v] == pivote);
            orden[j] = orden[i];
            orden[i] = v;
            i += int(menor);
        }
        std::swap(orden[i], orden[r]);
        if (m < i) {
            r = i - 1;
            continue;
        }
        if (repetidas == 0) {
            if (m == i)
                return;
            l = i + 1;
            continue;
        }
        int iguales = i + 1;
        for (int j = i + 1; j <= r; ++j) {
            const int v = orden[j];
            const bool igual = clave[v] <= pivote;
            orden[j] = orden[iguales];
            orden[iguales] = v;
            iguales += int(igual);
        }
        if (m < iguales)
            return;
        l = iguales;
    }
    for (int i = l + 1; i <= r; ++i) {
        const int v = orden[i];
        int j = i - 1;
        for (; j >= l && clave[orden[j]] > clave[v]; --j)
            orden[j + 1] = orden[j];
        orden[j + 1] = v;
    }
}

void ordenar(int* orden, const double* xs, const double* ys, int l, int r, int eje)
{
    if (r - l <= ArbolKd::tamanoHoja)
        return;
    const int m = (l + r) >> 1;
    seleccionar(orden, eje == 0 ? xs : ys, l, r, m);
    ordenar(orden, xs, ys, l, m - 1, 1 - eje);
    ordenar(orden, xs, ys, m + 1, r, 1 - eje);
}

} // namespace AgrupadorInterno

void ArbolKd::construir(std::vector<Punto> puntos)
{
    const auto n = puntos.size();
    std::vector<double> xs(n);
    std::vector<double> ys(n);
    std::vector<int> orden(n);
    for (size_t i = 0; i < n; ++i) {
        xs[i] = puntos[i].x;
        ys[i] = puntos[i].y;
        orden[i] = int(i);
    }
    if (n > 0)
        AgrupadorInterno::ordenar(orden.data(), xs.data(), ys.data(), 0, int(n) - 1, 0);
    _puntos.resize(n);
    for (size_t i = 0; i < n; ++i) {
        _puntos[i] = puntos[size_t(orden[i])];
        xs[i] = _puntos[i].x;
        ys[i] = _puntos[i].y;
    }
    _xs = std::move(xs);
    _ys = std::move(ys);
}

void ArbolKd::cotasVecino(std::vector<double>& cota2, const std::vector<double>& umbrales2) const
{
    if (_puntos.empty())
        return;
    const double infinito = std::numeric_limits<double>::infinity();
    cotas(0, int(_puntos.size()) - 1, 0, -infinito, -infinito, infinito, infinito, umbrales2, cota2);
}

void ArbolKd::cotas(int l, int r, int eje, double x0, double y0, double x1, double y1,
                    const std::vector<double>& umbrales2, std::vector<double>& cota2) const
{
    const double infinito = std::numeric_limits<double>::infinity();
    if (r - l <= tamanoHoja) {
        // La de la hoja, por pares.
        std::array<double, tamanoHoja + 1> enHoja;
        enHoja.fill(infinito);
        for (int i = l; i <= r; ++i) {
            const double x = _xs[size_t(i)];
            const double y = _ys[size_t(i)];
            double menor = enHoja[size_t(i - l)];
            int j = i + 1;
#if defined(__SSE2__)
            const __m128d cx = _mm_set1_pd(x);
            const __m128d cy = _mm_set1_pd(y);
            __m128d menores = _mm_set1_pd(menor);
            for (; j + 1 <= r; j += 2) {
                const __m128d dx = _mm_sub_pd(_mm_loadu_pd(_xs.data() + j), cx);
                const __m128d dy = _mm_sub_pd(_mm_loadu_pd(_ys.data() + j), cy);
                const __m128d d = _mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy));
                double* h = enHoja.data() + (j - l);
                _mm_storeu_pd(h, _mm_min_pd(_mm_loadu_pd(h), d));
                menores = _mm_min_pd(menores, d);
            }
            menor = std::min(_mm_cvtsd_f64(menores), _mm_cvtsd_f64(_mm_unpackhi_pd(menores, menores)));
#endif
            for (; j <= r; ++j) {
                const double dx = _xs[size_t(j)] - x;
                const double dy = _ys[size_t(j)] - y;
                const double d = dx * dx + dy * dy;
                menor = std::min(menor, d);
                enHoja[size_t(j - l)] = std::min(enHoja[size_t(j - l)], d);
            }
            enHoja[size_t(i - l)] = menor;
        }
        for (int i = l; i <= r; ++i) {
            const Punto& p = _puntos[size_t(i)];
            const double hoja = enHoja[size_t(i - l)];
            const double borde = std::min({p.x - x0, x1 - p.x, p.y - y0, y1 - p.y});
            const double borde2 = borde * borde;
            // Fuera de la hoja nada queda más cerca que el borde: la distancia está entre los dos.
            cota2[size_t(p.indice)] = borde2 < hoja ? cotaEntre(i, l, borde2, hoja, umbrales2) : hoja;
        }
        return;
    }
    const int m = (l + r) >> 1;
    const Punto& p = _puntos[size_t(m)];
    cota2[size_t(p.indice)] = cotaEntre(m, -1, 0, infinito, umbrales2);
    if (eje == 0) {
        cotas(l, m - 1, 1, x0, y0, p.x, y1, umbrales2, cota2);
        cotas(m + 1, r, 1, p.x, y0, x1, y1, umbrales2, cota2);
    } else {
        cotas(l, m - 1, 0, x0, y0, x1, p.y, umbrales2, cota2);
        cotas(m + 1, r, 0, x0, p.y, x1, y1, umbrales2, cota2);
    }
}

// Con la distancia al vecino del punto en `propio` entre `desde` y `hasta` (lo más cerca en su hoja, que
// empieza en `hoja`): `desde` si ningún umbral queda entre ella y la distancia; si no, la distancia,
// buscada en el árbol.
double ArbolKd::cotaEntre(int propio, int hoja, double desde, double hasta,
                          const std::vector<double>& umbrales2) const
{
    const auto u = std::lower_bound(umbrales2.begin(), umbrales2.end(), desde);
    if (u == umbrales2.end() || *u >= hasta)
        return desde;
    // Un vecino a `*u` o menos basta: la distancia queda en la franja de `desde`.
    const double d = masCercano(propio, hoja, hasta, *u);
    return d <= *u ? desde : d;
}

// La menor distancia al cuadrado del punto en `propio` a otro fuera de la hoja que empieza en `hoja` (ya
// vista), o `mejor` si ninguno está más cerca; para en cuanto halla uno a `basta` o menos. Primero el lado
// del corte en que cae el punto y el otro solo si el corte queda más cerca que lo hallado.
double ArbolKd::masCercano(int propio, int hoja, double mejor, double basta) const
{
    const double x = _puntos[size_t(propio)].x;
    const double y = _puntos[size_t(propio)].y;
    const auto mirar = [&](int i) {
        const double dx = _puntos[size_t(i)].x - x;
        const double dy = _puntos[size_t(i)].y - y;
        const double d = dx * dx + dy * dy;
        if (d < mejor && i != propio)
            mejor = d;
    };
    struct Tramo
    {
        int l;
        int r;
        int eje;
        double corte2;
    };
    std::array<Tramo, 64> pila;
    int cima = 0;
    pila[size_t(cima++)] = {0, int(_puntos.size()) - 1, 0, 0};
    while (cima > 0 && mejor > basta) {
        const Tramo t = pila[size_t(--cima)];
        if (t.corte2 >= mejor)
            continue;
        if (t.r - t.l <= tamanoHoja) {
            if (t.l == hoja)
                continue;
            // `propio` no está en esta hoja: es un nodo interior o está en la hoja que se salta.
            int i = t.l;
#if defined(__SSE2__)
            const __m128d cx = _mm_set1_pd(x);
            const __m128d cy = _mm_set1_pd(y);
            __m128d menores = _mm_set1_pd(mejor);
            for (; i + 1 <= t.r; i += 2) {
                const __m128d dx = _mm_sub_pd(_mm_loadu_pd(_xs.data() + i), cx);
                const __m128d dy = _mm_sub_pd(_mm_loadu_pd(_ys.data() + i), cy);
                menores = _mm_min_pd(menores, _mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)));
            }
            mejor = std::min(_mm_cvtsd_f64(menores), _mm_cvtsd_f64(_mm_unpackhi_pd(menores, menores)));
#endif
            for (; i <= t.r; ++i)
                mirar(i);
            continue;
        }
        const int m = (t.l + t.r) >> 1;
        mirar(m);
        const double d = t.eje == 0 ? x - _puntos[size_t(m)].x : y - _puntos[size_t(m)].y;
        const Tramo izquierda{t.l, m - 1, 1 - t.eje, d < 0 ? t.corte2 : std::max(t.corte2, d * d)};
        const Tramo derecha{m + 1, t.r, 1 - t.eje, d < 0 ? std::max(t.corte2, d * d) : t.corte2};
        // El lado lejano debajo en la pila: se mira después del cercano.
        pila[size_t(cima++)] = d < 0 ? derecha : izquierda;
        pila[size_t(cima++)] = d < 0 ? izquierda : derecha;
    }
    return mejor;
}

Agrupador::Agrupador(double radioPx, int zoomMin, int zoomMax)
    : _radioPx(radioPx), _zoomMin(zoomMin), _zoomMax(std::max(zoomMin, zoomMax))
{}

double Agrupador::radio(int zoom) const
{
    return _radioPx / Mercator::tamanoMundo(zoom);
}

int Agrupador::nivel(double zoom) const
{
    return std::clamp(int(std::floor(zoom)), _zoomMin, _zoomMax + 1);
}

void Agrupador::indexar(const std::vector<PosicionGeo>& posiciones)
{
    const int n = int(posiciones.size());
    const int niveles = _zoomMax - _zoomMin + 2;
    _nodos.clear();
    _hijos.clear();
    _arbolesPuntos.clear();
    _arbolesGrupos.clear();
    _puntosDeNivel.assign(size_t(niveles), 0);
    _gruposDeNivel.assign(size_t(niveles), 0);
    _nodos.reserve(size_t(n) * 2);
    std::vector<ArbolKd::Punto> puntos(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const QPointF p = Mercator::proyectar(posiciones[size_t(i)], 0) / Mercator::ladoTesela;
        _nodos.push_back({p.x(), p.y(), 1, i, 0, 0, _zoomMin, _zoomMax + 1});
        puntos[size_t(i)] = {p.x(), p.y(), i};
    }
    _arbolesPuntos.emplace_back().construir(std::move(puntos));
    _arbolesGrupos.emplace_back();

    // El orden de un nivel es el de sus semillas: cada nodo lleva la clave (el índice de punto) de la
    // semilla con que empezó su cadena, y ningún par de nodos vivos la comparte.
    std::vector<int> clave(static_cast<size_t>(n));
    std::vector<int> nodoDeClave(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        clave[size_t(i)] = i;
        nodoDeClave[size_t(i)] = i;
    }
    // Los puntos por el primer nivel (de arriba abajo) en que su vecino más cercano puede caer en el
    // radio, en una lista plana con el comienzo de cada nivel.
    std::vector<int> porNivel(static_cast<size_t>(n));
    std::vector<int> inicioNivel(static_cast<size_t>(niveles) + 1, 0);
    {
        // Radios al cuadrado de cada nivel, crecientes (de zoomMax a zoomMin).
        std::vector<double> umbrales2;
        for (int z = _zoomMax; z >= _zoomMin; --z)
            umbrales2.push_back(radio(z) * radio(z));
        std::vector<double> cota2(static_cast<size_t>(n));
        _arbolesPuntos.front().cotasVecino(cota2, umbrales2);
        std::vector<std::int8_t> primero(static_cast<size_t>(n), -1);
        for (int i = 0; i < n; ++i) {
            const double d2 = cota2[size_t(i)];
            for (int z = _zoomMax; z >= _zoomMin; --z) {
                if (d2 <= umbrales2[size_t(_zoomMax - z)]) {
                    primero[size_t(i)] = std::int8_t(posicionNivel(z));
                    ++inicioNivel[size_t(posicionNivel(z)) + 1];
                    break;
                }
            }
        }
        for (size_t k = 1; k < inicioNivel.size(); ++k)
            inicioNivel[k] += inicioNivel[k - 1];
        std::vector<int> lleno(inicioNivel.begin(), inicioNivel.end() - 1);
        for (int i = 0; i < n; ++i) {
            if (primero[size_t(i)] >= 0)
                porNivel[size_t(lleno[size_t(primero[size_t(i)])]++)] = i;
        }
    }
    // Absorbidos (por un grupo de este nivel o de uno de encima) y vistos en el nivel, en bytes seguidos.
    constexpr std::uint8_t nunca = 255;
    std::vector<std::uint8_t> muerto(size_t(n) * 2, 0);
    std::vector<std::uint8_t> visto(size_t(n) * 2, nunca);
    // Puntos a radio de algún grupo vivo al empezar el nivel (con la marca del nivel): solo esos buscan
    // grupos cuando son semilla.
    std::vector<std::uint8_t> cercaDeGrupo(static_cast<size_t>(n), nunca);
    const auto vivo = [&](int i) { return muerto[size_t(i)] == 0; };
    // Claves de las semillas posibles del nivel, en bits: se recorren en orden y se borran al pasar.
    std::vector<std::uint64_t> marcadas((size_t(n) + 63) / 64, 0);
    std::vector<int> candidatos;
    std::vector<int> gruposVivos;
    // Por grupo (su nodo menos n), el tramo de `cercanos` con los puntos vivos a radio de él en el nivel.
    std::vector<int> cercanos;
    std::vector<std::pair<int, int>> tramoCercanos;
    std::vector<int> vecinos;
    int puntosVivos = n;
    for (int z = _zoomMax; z >= _zoomMin; --z) {
        const double r = radio(z);
        const int arriba = z + 1;
        const ArbolKd& arbolPuntos = _arbolesPuntos.back();
        const ArbolKd& arbolGrupos = _arbolesGrupos.back();
        // Candidatos: los puntos con un vecino en el radio, los grupos y los puntos cerca de un grupo.
        const auto nivelActual = size_t(posicionNivel(z));
        candidatos.insert(candidatos.end(), porNivel.begin() + inicioNivel[nivelActual],
                          porNivel.begin() + inicioNivel[nivelActual + 1]);
        std::erase_if(candidatos, [&](int i) { return !vivo(i); });
        const auto marcaNivel = std::uint8_t(z);
        int claveMin = n;
        int claveMax = -1;
        const auto marcar = [&](int i) {
            const int c = clave[size_t(i)];
            marcadas[size_t(c) >> 6] |= std::uint64_t{1} << (c & 63);
            claveMin = std::min(claveMin, c);
            claveMax = std::max(claveMax, c);
        };
        for (int i : candidatos)
            marcar(i);
        // Un punto cerca de un grupo solo puede ser semilla antes que él si va antes en el orden: si va
        // después, el grupo ya se lo ha llevado o ha caído antes. Los puntos cerca de cada grupo se guardan
        // para cuando el grupo sea semilla.
        cercanos.clear();
        for (int g : gruposVivos) {
            marcar(g);
            const Nodo& nodo = _nodos[size_t(g)];
            const int claveGrupo = clave[size_t(g)];
            const auto desde = int(cercanos.size());
            arbolPuntos.dentro(nodo.x, nodo.y, r, [&](int i) {
                if (vivo(i)) {
                    cercanos.push_back(i);
                    cercaDeGrupo[size_t(i)] = marcaNivel;
                    if (clave[size_t(i)] < claveGrupo)
                        marcar(i);
                }
            });
            tramoCercanos[size_t(g - n)] = {desde, int(cercanos.size())};
        }
        bool cambio = false;
        for (int w = claveMin >> 6; w <= claveMax >> 6; ++w) {
            while (marcadas[size_t(w)] != 0) {
                const int c = w * 64 + std::countr_zero(marcadas[size_t(w)]);
                marcadas[size_t(w)] &= marcadas[size_t(w)] - 1;
                const int semilla = nodoDeClave[size_t(c)];
                if (visto[size_t(semilla)] == marcaNivel)
                    continue;
                visto[size_t(semilla)] = marcaNivel;
                const Nodo s = _nodos[size_t(semilla)];
                vecinos.clear();
                const auto recoger = [&](int i) {
                    if (visto[size_t(i)] != marcaNivel && vivo(i))
                        vecinos.push_back(i);
                };
                if (semilla >= n) {
                    const auto [desde, hasta] = tramoCercanos[size_t(semilla - n)];
                    for (int k = desde; k < hasta; ++k)
                        recoger(cercanos[size_t(k)]);
                } else {
                    arbolPuntos.dentro(s.x, s.y, r, recoger);
                }
                if (semilla >= n || cercaDeGrupo[size_t(semilla)] == marcaNivel)
                    arbolGrupos.dentro(s.x, s.y, r, recoger);
                if (vecinos.empty())
                    continue;
                // En el orden del nivel, para que la suma no dependa de la forma de los árboles.
                std::sort(vecinos.begin(), vecinos.end(),
                          [&](int a, int b) { return clave[size_t(a)] < clave[size_t(b)]; });
                const int nuevo = int(_nodos.size());
                Nodo grupo;
                grupo.hijosDesde = int(_hijos.size());
                double sx = s.x * s.total;
                double sy = s.y * s.total;
                int total = s.total;
                _hijos.push_back(semilla);
                _nodos[size_t(semilla)].nivelMin = arriba;
                muerto[size_t(semilla)] = 1;
                for (int v : vecinos) {
                    visto[size_t(v)] = marcaNivel;
                    muerto[size_t(v)] = 1;
                    Nodo& h = _nodos[size_t(v)];
                    sx += h.x * h.total;
                    sy += h.y * h.total;
                    total += h.total;
                    h.nivelMin = arriba;
                    _hijos.push_back(v);
                    if (v < n)
                        --puntosVivos;
                }
                if (semilla < n)
                    --puntosVivos;
                grupo.hijosHasta = int(_hijos.size());
                grupo.x = sx / total;
                grupo.y = sy / total;
                grupo.total = total;
                grupo.id = nuevo;
                grupo.nivelMin = _zoomMin;
                grupo.nivelMax = z;
                _nodos.push_back(grupo);
                clave.push_back(c);
                nodoDeClave[size_t(c)] = nuevo;
                if (visto.size() < _nodos.size()) {
                    visto.resize(_nodos.size() * 2, nunca);
                    muerto.resize(_nodos.size() * 2, 0);
                }
                gruposVivos.push_back(nuevo);
                tramoCercanos.emplace_back();
                cambio = true;
            }
        }
        if (cambio) {
            std::erase_if(gruposVivos, [&](int g) { return !vivo(g); });
            std::vector<ArbolKd::Punto> grupos;
            grupos.reserve(gruposVivos.size());
            for (int g : gruposVivos)
                grupos.push_back({_nodos[size_t(g)].x, _nodos[size_t(g)].y, g});
            _arbolesGrupos.emplace_back().construir(std::move(grupos));
            // Sin la mitad de los puntos, un árbol nuevo con los que quedan.
            if (puntosVivos * 2 < int(_arbolesPuntos.back().puntos().size())) {
                std::vector<ArbolKd::Punto> quedan;
                quedan.reserve(size_t(puntosVivos));
                for (const auto& p : _arbolesPuntos.back().puntos()) {
                    if (vivo(p.indice))
                        quedan.push_back(p);
                }
                _arbolesPuntos.emplace_back().construir(std::move(quedan));
            }
        }
        _puntosDeNivel[size_t(posicionNivel(z))] = int(_arbolesPuntos.size()) - 1;
        _gruposDeNivel[size_t(posicionNivel(z))] = int(_arbolesGrupos.size()) - 1;
    }
}

void Agrupador::consultar(const QRectF& mundo, double zoom, std::vector<int>& salida) const
{
    salida.clear();
    if (_nodos.empty())
        return;
    const int z = nivel(zoom);
    const double x0 = mundo.left();
    const double y0 = mundo.top();
    const double x1 = mundo.right();
    const double y1 = mundo.bottom();
    _arbolesPuntos[size_t(_puntosDeNivel[size_t(posicionNivel(z))])].rango(x0, y0, x1, y1, [&](int i) {
        if (_nodos[size_t(i)].nivelMin <= z)
            salida.push_back(i);
    });
    _arbolesGrupos[size_t(_gruposDeNivel[size_t(posicionNivel(z))])].rango(
        x0, y0, x1, y1, [&](int i) { salida.push_back(i); });
}

std::vector<int> Agrupador::hojas(int indice) const
{
    std::vector<int> resultado;
    std::vector<int> pendientes{indice};
    while (!pendientes.empty()) {
        const Nodo& nodo = _nodos[size_t(pendientes.back())];
        pendientes.pop_back();
        if (nodo.total == 1) {
            resultado.push_back(nodo.id);
            continue;
        }
        for (int h = nodo.hijosDesde; h < nodo.hijosHasta; ++h)
            pendientes.push_back(_hijos[size_t(h)]);
    }
    std::sort(resultado.begin(), resultado.end());
    return resultado;
}
