#pragma once

// Catálogo de los tipos de elemento: una fila por tipo con su nombre, su valor de TipoElemento y
// todo lo que cambia de un tipo a otro. Lo que dependa del tipo se pide a su fila, nunca con un
// `switch` sobre TipoElemento. Un tipo nuevo es una fila más; lo que llegue a depender del tipo
// (su pintor de la escena, sus secciones de propiedades, su entrada de inserción, sus límites al
// exportar) es una columna más, que la prueba del catálogo exige llena en todas las filas.

#include "AccionBoton.h"
#include "ElementoDiagrama.h"
#include "EstiloTexto.h"
#include "TipoElemento.h"

#include <QStringView>

#include <optional>
#include <span>
#include <string_view>

namespace VistaJson {
class Nlohmann;
class Rapid;
} // namespace VistaJson

namespace SalidaJson {
class Arbol;
class Texto;
} // namespace SalidaJson

// Lectura de las claves propias de un tipo por las dos vistas del lector. Da el elemento con
// `comun` ya puesto, o nulo sin tocar `comun` si el objeto no forma un elemento del tipo (entonces
// se guarda entero como desconocido).
struct LecturaTipo
{
    PunteroElemento (*porArbol)(const VistaJson::Nlohmann& objeto, ElementoDiagrama::Comun& comun) = nullptr;
    PunteroElemento (*porTexto)(const VistaJson::Rapid& objeto, ElementoDiagrama::Comun& comun) = nullptr;

    PunteroElemento operator()(const VistaJson::Nlohmann& objeto, ElementoDiagrama::Comun& comun) const
    {
        return porArbol(objeto, comun);
    }
    PunteroElemento operator()(const VistaJson::Rapid& objeto, ElementoDiagrama::Comun& comun) const
    {
        return porTexto(objeto, comun);
    }
};

// Escritura de las claves propias de un tipo, tras las comunes, por los dos destinos del escritor.
struct EscrituraTipo
{
    void (*porArbol)(SalidaJson::Arbol& salida, const ElementoDiagrama& elemento) = nullptr;
    void (*porTexto)(SalidaJson::Texto& salida, const ElementoDiagrama& elemento) = nullptr;

    void operator()(SalidaJson::Arbol& salida, const ElementoDiagrama& elemento) const
    {
        porArbol(salida, elemento);
    }
    void operator()(SalidaJson::Texto& salida, const ElementoDiagrama& elemento) const
    {
        porTexto(salida, elemento);
    }
};

struct FilaTipo
{
    using LeerAccion = std::optional<AccionBoton> (*)(const ElementoDiagrama& elemento);
    using PonerAccion = PunteroElemento (*)(const PunteroElemento& elemento, const AccionBoton& accion);
    using LeerEstilo = std::optional<EstiloTexto> (*)(const ElementoDiagrama& elemento);
    using PonerEstilo = PunteroElemento (*)(const PunteroElemento& elemento, const EstiloTexto& estilo);
    using EstiloDibujado = const EstiloTexto* (*)(const ElementoDiagrama& elemento);

    TipoElemento tipo = TipoElemento::desconocido;
    // Valor de "tipo" en el documento.
    std::string_view nombre;
    // Nombre del tipo como lo lee una persona ("Historial de alarmas"): el del menú de insertar; el panel
    // de propiedades lo muestra en mayúsculas.
    QStringView nombreVisible;
    LecturaTipo leer;
    EscrituraTipo escribir;
    // Falso: nunca ocupa un hueco de contenedor; se lee sin "contenedor" ni "hueco".
    bool cabeEnHueco = true;
    // Lo que toman las claves que faltan en su "estiloTexto" al leer.
    BaseEstiloTexto estiloBase{};
    // Acción de los tipos que la llevan, o nada; copia con otra acción, o el mismo elemento.
    LeerAccion accion = &sinAccion;
    PonerAccion conAccion = &igualConAccion;
    // Estilo de texto que se cambia desde fuera del tipo, o nada; copia con otro, o el mismo elemento.
    LeerEstilo estiloTexto = &sinEstiloTexto;
    PonerEstilo conEstiloTexto = &igualConEstiloTexto;
    // Estilo de texto con que se dibuja el tipo (el de su "estiloTexto"), o nulo.
    EstiloDibujado estiloDibujado = &sinEstiloDibujado;

    static std::optional<AccionBoton> sinAccion(const ElementoDiagrama&) { return std::nullopt; }
    static PunteroElemento igualConAccion(const PunteroElemento& elemento, const AccionBoton&)
    {
        return elemento;
    }
    static std::optional<EstiloTexto> sinEstiloTexto(const ElementoDiagrama&) { return std::nullopt; }
    static PunteroElemento igualConEstiloTexto(const PunteroElemento& elemento, const EstiloTexto&)
    {
        return elemento;
    }
    static const EstiloTexto* sinEstiloDibujado(const ElementoDiagrama&) { return nullptr; }
};

// Las filas de los tipos conocidos, en el orden de TipoElemento (sin `desconocido`).
std::span<const FilaTipo> catalogoTipos();
// Nada para `desconocido`.
const FilaTipo* filaTipo(TipoElemento tipo);
// Por el nombre del documento; nada para un tipo que no se conoce.
const FilaTipo* filaTipo(std::string_view nombre);
// El nombre visible de la fila del tipo; vacío para `desconocido` (cada sitio dice qué muestra entonces).
QString nombreVisible(TipoElemento tipo);
