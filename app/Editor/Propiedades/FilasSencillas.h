#pragma once

// Las filas más sencillas de las secciones, cada una con su clave: un interruptor con su texto, un texto de
// ayuda, la línea gris de un resumen y la caja de los equipos que mira un elemento con su «Cambiar».

#include "CamposPropiedades.h"
#include "FilasPropiedades.h"
#include "SeccionAlarmas.h"
#include "SeccionEfectosImagen.h"

#include "Editor/Comun/TokensPropiedades.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "TokensSeccionesPanel.h"

#include <QLabel>
#include <QPalette>
#include <QString>

#include <functional>

namespace Propiedades {

// El interruptor con su texto; `poner` recibe lo elegido.
template <class Poner>
void filaInterruptor(ConstructorFilas& f, const QString& clave, const QString& texto, bool valor, Poner poner)
{
    f.anadir<Interruptor>(
        clave, [texto] { return new Interruptor(texto, false, {}); },
        [texto, valor, poner](Interruptor& w) { w.fijar(texto, valor, poner); });
}

// Un texto de ayuda que no cambia.
inline void filaAyuda(ConstructorFilas& f, const QString& clave, const QString& texto)
{
    f.anadir<Ayuda>(
        clave, [texto] { return new Ayuda(texto); }, [](Ayuda&) {});
}

// Una línea de resumen en letra pequeña gris, que se parte en varias.
inline QLabel* lineaResumen()
{
    auto* l = new QLabel;
    l->setWordWrap(true);
    l->setFont(Tokens::fuente(12));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(TokensPropiedades::secundario));
    l->setPalette(p);
    return l;
}

namespace IconosFilaEquipos {
inline constexpr IconoMaterial todos{0xe0af};   // business
inline constexpr IconoMaterial uno{0xe322};     // memory
inline constexpr IconoMaterial cambiar{0xe8d4}; // swap_horiz
} // namespace IconosFilaEquipos

// Los equipos que mira un elemento: todos (con `textoTodos`) o uno (`equipo`), y «Cambiar», que llama a
// `cambiar` y solo está activo con `puedeCambiar`.
inline void filaEquiposCambiar(ConstructorFilas& f, const QString& clave, bool todos,
                               const QString& textoTodos, const QString& equipo, bool puedeCambiar,
                               std::function<void()> cambiar)
{
    f.anadir<FilaEquipoAlarmas>(
        clave,
        [] {
            return new FilaEquipoAlarmas(new BotonTextoPanel(
                IconosFilaEquipos::cambiar, QStringLiteral("Cambiar"), TokensSeccionesPanel::acento));
        },
        [todos, textoTodos, equipo, puedeCambiar, cambiar](FilaEquipoAlarmas& w) {
            w.fijar(todos ? IconosFilaEquipos::todos : IconosFilaEquipos::uno, todos ? textoTodos : equipo);
            auto* boton = static_cast<BotonTextoPanel*>(w.control());
            boton->setEnabled(puedeCambiar);
            boton->fijar(cambiar);
        });
}

} // namespace Propiedades
