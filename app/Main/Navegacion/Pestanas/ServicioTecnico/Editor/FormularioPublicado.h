#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <optional>

// El formulario publicado: lo que la pestaña, el relleno, los borradores y los envíos leen de una fila de
// `formularios_builder`. Registros de solo lectura; nunca se escriben de vuelta. El tipo y quién rellena
// quedan como el texto guardado (un tipo desconocido se rellena como texto de una línea).
struct APP_EXPORT ElementoPublicado
{
    QString id;
    QString tipo;
    QString etiqueta;
    QString ayuda;
    bool obligatorio = false;
    quint32 fondoBloque = 0;
    QStringList opciones;
    std::optional<IconoMaterial> icono;
    QString rellenaPor;

    bool operator==(const ElementoPublicado&) const = default;
};

struct APP_EXPORT SeccionPublicada
{
    QString id;
    QString titulo;
    QString descripcion;
    std::optional<IconoMaterial> icono;
    std::optional<quint32> colorCabecera;
    QList<ElementoPublicado> elementos;

    bool operator==(const SeccionPublicada&) const = default;
};

struct APP_EXPORT FormularioPublicado
{
    QString id;
    QString nombre;
    bool generarPdfAlEnviar = false;
    bool flujoColaborativo = false;
    QList<SeccionPublicada> secciones;

    bool operator==(const FormularioPublicado&) const = default;
};

// Las reglas de lectura que comparten los dos lectores del formato. Nunca fallan: lo que falta o no es del
// tipo esperado toma su valor por defecto.
namespace LecturaFormulario {
// Fondo de un bloque informativo y color de lo que no se puede leer.
inline constexpr quint32 colorPorDefecto = 0xFFFFF3CCu;

// Forma de texto de un valor: un texto es él mismo; nulo, "null"; un número o un booleano, como se escribe
// en JSON; un objeto o una lista, su JSON compacto.
APP_EXPORT QString textoDe(const nlohmann::ordered_json& valor);

// Un entero JSON da sus 32 bits bajos como ARGB. Cualquier otro valor por su texto sin blancos: vacío (o
// ausente, o nulo) da `colorPorDefecto`; un literal entero (decimal con signo, o "0x" y cifras
// hexadecimales) da ese número; si no, sin ningún "#" ni "0x", con "FF" delante cuando quedan seis
// caracteres, en hexadecimal; lo que ni así se lee, `colorPorDefecto`. Un real (2.0) no es un entero.
APP_EXPORT quint32 colorDesdeJson(const nlohmann::ordered_json* valor);
// Verdadero solo para true, el número 1, el texto "1" y el texto "true".
APP_EXPORT bool boolDesdeJson(const nlohmann::ordered_json* valor);
// Un texto: el valor si es texto; si falta o no es texto, `porDefecto`.
APP_EXPORT QString textoO(const nlohmann::ordered_json& objeto, const char* clave, const QString& porDefecto);
// Un id: la forma de texto del valor; si falta o es nulo, nada.
APP_EXPORT std::optional<QString> idDe(const nlohmann::ordered_json& objeto, const char* clave);
// El valor de una clave de un objeto, o nulo si el objeto no lo es o no la tiene.
APP_EXPORT const nlohmann::ordered_json* valorDe(const nlohmann::ordered_json& objeto, const char* clave);
// Partido por cada ",", cada parte sin blancos a los lados y sin las vacías.
APP_EXPORT QStringList normalizarOpciones(const QString& texto);
} // namespace LecturaFormulario

// El lector del formulario publicado.
namespace LectorFormularioPublicado {
// Falla (nada) solo si la fila no es un objeto JSON; una "estructura" que no es objeto (también un texto
// con JSON dentro) da un formulario sin secciones.
APP_EXPORT std::optional<FormularioPublicado> formularioFromRow(const nlohmann::ordered_json& fila);
APP_EXPORT SeccionPublicada seccionFromJson(const nlohmann::ordered_json& valor);
APP_EXPORT ElementoPublicado elementoFromJson(const nlohmann::ordered_json& valor);
// Una lista: la forma de texto de cada elemento sin blancos a los lados, sin los vacíos; un texto, como
// `normalizarOpciones`; otra cosa, ninguna.
APP_EXPORT QStringList opcionesDesdeJson(const nlohmann::ordered_json* valor);
} // namespace LectorFormularioPublicado
