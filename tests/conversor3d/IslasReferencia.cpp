/*
 * Groups bounding boxes into islands by brute force, comparing pairs directly so the result is
 * easy to trust as a yardstick. Positions in validas drive the neighbour graph and the traversal,
 * and they turn back into the caller's indices when a piece enters an island. From there on the
 * caja lambda rebuilds boxes from those indices for the absorption and the final ordering.
 */
#include "IslasReferencia.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using namespace Conversor3D;

namespace IslasReferencia {

Islas referenciaTodosLosPares(const Cajas& cajas)
{
    std::vector<int> validas;
    for (int i = 0; i < cajas.size(); ++i) {
        if (cajas[i])
            validas.push_back(i);
    }
    // The extremes below start inverted, so they only make sense once at least one box has been
    // folded in.
    if (validas.empty())
        return {};
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (int i : validas) {
        const Caja3& c = *cajas[i];
        lo[0] = std::min(lo[0], c.minX), lo[1] = std::min(lo[1], c.minY), lo[2] = std::min(lo[2], c.minZ);
        hi[0] = std::max(hi[0], c.maxX), hi[1] = std::max(hi[1], c.maxY), hi[2] = std::max(hi[2], c.maxZ);
    }
    // The tolerance scales with the whole model: extents of 300, 400 and 0 give a diagonal of 500
    // and t = 2.5.
    const double t = 0.005 * std::hypot(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]);
    const auto n = validas.size();
    // Los extremos en X aparte y seguidos: el par se descarta casi siempre por X.
    std::vector<double> x0(n), x1(n);
    for (size_t a = 0; a < n; ++a) {
        x0[a] = cajas[validas[a]]->minX;
        x1[a] = cajas[validas[a]]->maxX;
    }
    std::vector<std::vector<int>> vecinos(n);
    for (size_t a = 0; a < n; ++a) {
        const double pa0 = x0[a], pa1 = x1[a];
        for (size_t b = a + 1; b < n; ++b) {
            if (x0[b] - pa1 > t || pa0 - x1[b] > t)
                continue;
            const Caja3& p = *cajas[validas[a]];
            const Caja3& q = *cajas[validas[b]];
            // Each axis is tested alone, and overlap gives a negative gap that passes. With t =
            // 2.5, gaps of 2, 2 and 2 join although the straight distance is about 3.46.
            if (q.minY - p.maxY <= t && p.minY - q.maxY <= t && q.minZ - p.maxZ <= t &&
                p.minZ - q.maxZ <= t) {
                vecinos[a].push_back(int(b));
                vecinos[b].push_back(int(a));
            }
        }
    }
    std::vector<int> comp(n, -1);
    std::vector<std::vector<int>> islas;
    for (size_t s = 0; s < n; ++s) {
        if (comp[s] >= 0)
            continue;
        std::vector<int> pila{int(s)}, isla;
        comp[s] = int(islas.size());
        while (!pila.empty()) {
            const int v = pila.back();
            pila.pop_back();
            isla.push_back(validas[size_t(v)]);
            for (int w : vecinos[size_t(v)]) {
                if (comp[size_t(w)] < 0) {
                    // Marked when pushed, not when popped, so a piece reachable by several
                    // neighbours enters the stack once.
                    comp[size_t(w)] = comp[s];
                    pila.push_back(w);
                }
            }
        }
        std::sort(isla.begin(), isla.end());
        islas.push_back(isla);
    }
    auto caja = [&](const std::vector<int>& isla) {
        Caja3 c = *cajas[isla[0]];
        for (int i : isla)
            c = c.unionCon(*cajas[i]);
        return c;
    };
    if (islas.size() >= 2) {
        // Las islas en el orden de su pieza más baja, que es el orden en que aparece su raíz.
        std::sort(islas.begin(), islas.end());
        double mayor = 0;
        std::vector<double> tamanos;
        for (const auto& i : islas) {
            tamanos.push_back(caja(i).diagonal());
            mayor = std::max(mayor, tamanos.back());
        }
        std::vector<std::vector<int>> grandes, pequenas;
        // With a largest diagonal of 100, an island of 6 stays and one of 5.9 is absorbed. The
        // largest passes its own threshold, so grandes has an entry for mejor = 0.
        for (size_t i = 0; i < islas.size(); ++i)
            (tamanos[i] >= 0.06 * mayor ? grandes : pequenas).push_back(islas[i]);
        // These boxes are not enlarged by absorption, so one small island cannot change where the
        // next one goes. On equal distance the earlier large island wins.
        std::vector<Caja3> cg;
        for (const auto& g : grandes)
            cg.push_back(caja(g));
        for (const auto& p : pequenas) {
            const Caja3 cp = caja(p);
            size_t mejor = 0;
            for (size_t g = 1; g < grandes.size(); ++g) {
                if (cp.distancia(cg[g]) < cp.distancia(cg[mejor]))
                    mejor = g;
            }
            grandes[mejor].insert(grandes[mejor].end(), p.begin(), p.end());
        }
        islas = grandes;
    }
    std::vector<std::pair<Caja3, std::vector<int>>> conCaja;
    for (auto& i : islas) {
        // Absorbed pieces were appended at the end; the last tie-break needs the lowest index
        // first.
        std::sort(i.begin(), i.end());
        conCaja.emplace_back(caja(i), i);
    }
    std::sort(conCaja.begin(), conCaja.end(), [](const auto& a, const auto& b) {
        const Caja3 &ca = a.first, &cb = b.first;
        // min + max is twice the centre, which orders the same without dividing. Islands share no
        // pieces, so the final index comparison leaves no ties.
        if (ca.minX + ca.maxX != cb.minX + cb.maxX)
            return ca.minX + ca.maxX < cb.minX + cb.maxX;
        if (ca.minZ + ca.maxZ != cb.minZ + cb.maxZ)
            return ca.minZ + ca.maxZ < cb.minZ + cb.maxZ;
        return a.second[0] < b.second[0];
    });
    Islas r;
    for (const auto& [c, i] : conCaja)
        r.append(QList<int>(i.begin(), i.end()));
    return r;
}

} // namespace IslasReferencia
