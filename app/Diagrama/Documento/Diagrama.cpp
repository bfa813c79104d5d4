/*
 * Implements the diagram document's labels, transition times, lookups and copy-with-changes.
 * Screens, calculated parameters and foreign controls sit in lists searched linearly by id, the
 * first match winning. Lookups return pointers into those lists, or null when nothing matches, so
 * the result must not outlive the document it came from. Edits go through copyWith, which leaves
 * the source document untouched.
 */
#include "Diagrama.h"

#include "AplicarCambio.h"

using namespace Qt::StringLiterals;

QString etiquetaTransicion(TransicionPantallas transicion)
{
    switch (transicion) {
    case TransicionPantallas::suave:
        return u"Suave"_s;
    case TransicionPantallas::fundido:
        return u"Fundido"_s;
    case TransicionPantallas::deslizar:
        return u"Deslizar"_s;
    case TransicionPantallas::deslizarVertical:
        return u"Deslizar vertical"_s;
    case TransicionPantallas::zoom:
        return u"Zoom"_s;
    case TransicionPantallas::ninguna:
        return u"Sin transición"_s;
    }
    // Reached only by a value outside the enumerators, for instance one cast from an integer.
    // Having no default case lets the compiler warn when a new transition lacks a label.
    return {};
}

QString etiquetaVelocidadTransicion(VelocidadTransicion velocidad)
{
    switch (velocidad) {
    case VelocidadTransicion::rapida:
        return u"Rápida"_s;
    case VelocidadTransicion::normal:
        return u"Normal"_s;
    case VelocidadTransicion::lenta:
        return u"Lenta"_s;
    }
    return {};
}

int duracionTransicionMs(VelocidadTransicion velocidad)
{
    switch (velocidad) {
    case VelocidadTransicion::rapida:
        return 200;
    case VelocidadTransicion::normal:
        return 340;
    case VelocidadTransicion::lenta:
        return 600;
    }
    // Same duration as normal, so an out-of-range value still gives a usable time.
    return 340;
}

Diagrama Diagrama::nuevo()
{
    Diagrama d;
    const PantallaDiagrama principal = PantallaDiagrama::nueva(u"Principal"_s);
    // The initial id must be that of the screen stored below, or pantallaInicial() would only find
    // it through its fallback.
    d._pantallaInicialId = principal.id();
    d._pantallas = {principal};
    return d;
}

const PantallaDiagrama* Diagrama::pantallaInicial() const
{
    if (const auto* p = pantalla(_pantallaInicialId))
        return p;
    // An id that matches no screen, such as that of a deleted one, falls back to the first in the
    // list. Null therefore means there are no screens.
    return _pantallas.isEmpty() ? nullptr : &_pantallas.first();
}

const PantallaDiagrama* Diagrama::pantalla(const QString& id) const
{
    for (const auto& p : _pantallas)
        if (p.id() == id)
            return &p;
    return nullptr;
}

const ParametroCalculado* Diagrama::calculado(const QString& id) const
{
    for (const auto& c : _calculados)
        if (c.id() == id)
            return &c;
    return nullptr;
}

const ControlAjeno* Diagrama::controlAjeno(const QString& controlId) const
{
    for (const auto& [id, control] : _controlesAjenos)
        if (id == controlId)
            return &control;
    return nullptr;
}

Diagrama Diagrama::copyWith(const Cambios& c) const
{
    // Starting from a full copy keeps what Cambios cannot express, such as the version.
    Diagrama r = *this;
    aplicarCambio(r._pantallaInicialId, c.pantallaInicialId);
    aplicarCambio(r._pantallas, c.pantallas);
    aplicarCambio(r._transicion, c.transicion);
    aplicarCambio(r._velocidad, c.velocidad);
    aplicarCambio(r._calculados, c.calculados);
    aplicarCambio(r._controlesAjenos, c.controlesAjenos);
    return r;
}
