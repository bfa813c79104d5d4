/*
 * Gathers the font families that a set of screens uses and tells which of them cannot be embedded.
 */
#include "FuentesExportar.h"

#include "Diagrama/Documento/ElementoBoton.h"
#include "Diagrama/Documento/ElementoTexto.h"

#include <QSet>

using namespace Qt::StringLiterals;

QStringList fuentesDe(const QList<PantallaDiagrama>& pantallas)
{
    QStringList salida;
    // The set answers whether a family was already seen; the list keeps the order of first
    // appearance, which a QSet does not.
    QSet<QString> vistas;
    for (const PantallaDiagrama& p : pantallas) {
        for (const PunteroElemento& e : p.elementos()) {
            if (e->contenedor() && e->hueco())
                continue;
            const EstiloTexto* estilo = nullptr;
            // Elements that are neither text nor an iconless button leave the pointer null and are
            // skipped below.
            if (const auto* t = dynamic_cast<const ElementoTexto*>(e.get()))
                estilo = &t->estiloTexto();
            else if (const auto* b = dynamic_cast<const ElementoBoton*>(e.get()); b && !b->icono())
                estilo = &b->estiloTexto();
            if (!estilo || !estilo->fuente())
                continue;
            // Trimmed before comparing, so names that differ only in outer spaces count once.
            const QString familia = estilo->fuente()->trimmed();
            if (familia.isEmpty() || vistas.contains(familia))
                continue;
            vistas.insert(familia);
            salida.append(familia);
        }
    }
    return salida;
}

// An exact, case-sensitive match on the whole name.
bool fuenteConLicencia(const QString& familia)
{
    return familia == u"Futura Bold Condensed BT"_s;
}
