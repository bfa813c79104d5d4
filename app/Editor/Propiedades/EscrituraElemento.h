#pragma once

// La escritura de una sección del panel sobre su elemento: cada sección la nombra `cambiar` con el tipo de
// su elemento y no escribe el documento de otra manera.

#include "Diagrama/Documento/ElementoDiagrama.h"
#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace Propiedades {

// El cambio se aplica al elemento `id` que tiene el controlador al escribir (si ya no es de tipo E, queda
// como estaba); sin controlador, nada. Es un paso del historial salvo con `registrar` falso (un arrastre en
// vivo, que se apunta al soltar), y los pasos seguidos con la misma clave `agrupar` se juntan en uno.
template <class E> struct EscrituraElemento
{
    using Controlador = QPointer<EditorDiagramaController>;
    using Puntero = std::shared_ptr<const E>;

    // `cambio` da el elemento nuevo a partir del de ahora.
    template <class Cambio>
    requires std::is_invocable_r_v<Puntero, const Cambio&, const Puntero&>
    void operator()(const Controlador& c, const QString& id, Cambio cambio,
                    const std::optional<QString>& agrupar = std::nullopt, bool registrar = true) const
    {
        if (!c)
            return;
        Edicion::actualizarElemento(
            *c, id,
            [cambio = std::move(cambio)](const PunteroElemento& e) -> PunteroElemento {
                if (auto propio = std::dynamic_pointer_cast<const E>(e))
                    return cambio(propio);
                return e;
            },
            agrupar, registrar);
    }
    template <class Cambio>
    requires std::is_invocable_r_v<Puntero, const Cambio&, const Puntero&>
    void operator()(const Controlador& c, const QString& id, Cambio cambio, bool registrar) const
    {
        (*this)(c, id, std::move(cambio), std::nullopt, registrar);
    }

    // Solo los campos de `cambios`.
    void operator()(const Controlador& c, const QString& id, const typename E::Cambios& cambios,
                    const std::optional<QString>& agrupar = std::nullopt, bool registrar = true) const
    {
        (*this)(
            c, id, [cambios](const Puntero& e) -> Puntero { return e->copyWith(cambios); }, agrupar,
            registrar);
    }
    void operator()(const Controlador& c, const QString& id, const typename E::Cambios& cambios,
                    bool registrar) const
    {
        (*this)(c, id, cambios, std::nullopt, registrar);
    }
};

} // namespace Propiedades
