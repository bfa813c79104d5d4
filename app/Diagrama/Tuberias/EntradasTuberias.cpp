/*
 * Walks the elements of a screen once and turns its pipes into legend entries, in element order.
 * Two sets that live for that walk drop repeats: pipes without a colour source are compared by
 * fluid colour, the others by the colours of their scale. The first pipe of each group supplies
 * the text and, for a scale, both limits, which textoExtremoEscala formats.
 */
#include "EntradasTuberias.h"

#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Documento/PantallaDiagrama.h"

#include <QLocale>
#include <QSet>
#include <QStringList>

#include <cmath>

namespace EntradasTuberiasInterno {

constexpr QRgb colorEscala = 0xFF4FA9DE;

} // namespace EntradasTuberiasInterno

QString textoExtremoEscala(double valor)
{
    // Por 100, redondeo lejos de cero, entre 100.
    const double r = std::round(valor * 100) / 100;
    // Whole values go through an integer because 'g' could write large ones with an exponent. The
    // 1e15 bound keeps the cast in range, and NaN and infinity fail the test. A tiny negative such
    // as -0.001 comes out as "0", without a sign.
    if (r == std::trunc(r) && std::abs(r) < 1e15)
        return QString::number(static_cast<qint64>(r));
    return QString::number(r, 'g', QLocale::FloatingPointShortest);
}

QList<EntradaLeyenda> entradasDeTuberias(const PantallaDiagrama& pantalla)
{
    QList<EntradaLeyenda> entradas;
    QSet<QRgb> fluidos;
    QSet<QString> escalas;
    for (const auto& e : pantalla.elementos()) {
        if (e->clase() != TipoElemento::tuberia)
            continue;
        // The cast is unchecked, so the clase() test has to stay ahead of it.
        const auto& t = static_cast<const ElementoTuberia&>(*e);
        if (t.esFlecha())
            continue;
        const QString nombre = !t.nombreCapa().isEmpty() ? t.nombreCapa() : t.etiqueta().trimmed();
        if (!t.fuenteColor()) {
            // Only the colour counts here: a later pipe with the same fluid is left out even if
            // its name differs.
            if (fluidos.contains(t.colorFluido()))
                continue;
            fluidos.insert(t.colorFluido());
            // The number is the position in the whole legend, scales included: after one scale and
            // one named line, an unnamed pipe is "Tubería 3".
            const QString texto =
                nombre.isEmpty() ? QStringLiteral("Tubería ") + QString::number(entradas.size() + 1) : nombre;
            entradas.append(EntradaLeyenda().copyWith({.tipo = TipoMuestra::linea,
                                                       .texto = texto,
                                                       .color = t.colorFluido(),
                                                       .discontinua = false,
                                                       .tuberia = t.id(),
                                                       .colores = QList<QRgb>{0xFF2B7FD8, 0xFFE53935},
                                                       .desde = QString(),
                                                       .hasta = QString()}));
            continue;
        }
        const EscalaColor& escala = t.escalaColor();
        QStringList partes;
        // The comma keeps lists apart that would otherwise join into the same digits, and the
        // order of the colours is part of the key.
        for (const QRgb c : escala.colores())
            partes.append(QString::number(c));
        const QString llave = partes.join(u',');
        if (escalas.contains(llave))
            continue;
        escalas.insert(llave);
        const QString fuente = t.fuenteColor()->nombre();
        entradas.append(
            EntradaLeyenda().copyWith({.tipo = TipoMuestra::escala,
                                       .texto = fuente.isEmpty() ? QStringLiteral("Temperatura") : fuente,
                                       .color = EntradasTuberiasInterno::colorEscala,
                                       .discontinua = false,
                                       .colores = escala.colores(),
                                       .desde = textoExtremoEscala(escala.minimo()),
                                       .hasta = textoExtremoEscala(escala.maximo())}));
    }
    return entradas;
}
