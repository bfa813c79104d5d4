/*
 * Lays cards out top to bottom with one running y and a column counter, both shared by the two
 * lambdas. A row's height joins y only when the row closes, so a title or the final height must
 * come after cerrarFila.
 */
#include "FlujoTarjetas.h"

#include <algorithm>

FlujoTarjetas colocarFlujo(double ancho, int columnas, const QStringList& grupoDe, const QStringList& grupos,
                           const MedidasFlujo& m)
{
    columnas = std::max(1, columnas);
    // With ancho 340, side margins of 16, separacion 10 and 3 columns, each card is (340 - 32 -
    // 20) / 3 = 96 wide.
    const double anchoT = (ancho - 2 * m.margenLado - (columnas - 1) * m.separacion) / columnas;
    FlujoTarjetas r;
    r.cajas.resize(grupoDe.size());
    double y = m.margenArriba;
    int columna = 0;
    bool enFila = false;
    const auto cerrarFila = [&] {
        if (enFila)
            y += m.altoTarjeta;
        enFila = false;
        columna = 0;
    };
    const auto poner = [&](qsizetype i) {
        // Wrapping waits for the next card, so a full last row leaves no separacion below it.
        if (columna == columnas) {
            cerrarFila();
            y += m.separacion;
        }
        r.cajas[i] = QRectF(m.margenLado + columna * (anchoT + m.separacion), y, anchoT, m.altoTarjeta);
        enFila = true;
        ++columna;
    };
    if (grupos.isEmpty()) {
        for (qsizetype i = 0; i < grupoDe.size(); ++i)
            poner(i);
    } else {
        for (const QString& g : grupos) {
            const auto cuenta = static_cast<int>(grupoDe.count(g));
            if (cuenta == 0)
                continue;
            cerrarFila();
            r.titulos.append({g, cuenta, QRectF(m.margenLado, y, ancho - 2 * m.margenLado, m.altoTitulo)});
            y += m.altoTitulo;
            for (qsizetype i = 0; i < grupoDe.size(); ++i)
                if (grupoDe[i] == g)
                    poner(i);
        }
    }
    cerrarFila();
    r.alto = y + m.margenAbajo;
    return r;
}
