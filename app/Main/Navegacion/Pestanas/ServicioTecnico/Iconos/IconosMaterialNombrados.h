#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Una entrada del catálogo: el icono (glifo y variante), el nombre del glifo en las fuentes Material y
// sus palabras de búsqueda (en minúscula, en español y alguna en inglés; las que llevan tilde, también
// sin ella).
struct APP_EXPORT IconoNombrado
{
    IconoMaterial icono;
    std::string_view nombre;
    std::span<const std::string_view> palabras;

    // Lo que se guarda del icono (`icono_codepoint` de una carpeta, el icono de un formulario).
    int codigo() const { return icono.codigoGuardado(); }
};

// El catálogo fijo de iconos que un usuario puede dar a lo que se guarda con icono: subcarpetas del
// almacén de archivos y secciones y campos de los formularios de servicio técnico. Es un contrato: los
// códigos que da se guardan, así que una entrada no cambia nunca de código ni de sitio (las nuevas van al
// final de scripts/iconos-nombrados/iconos.txt). Su orden es el de los selectores y el de los resultados.
class APP_EXPORT IconosMaterialNombrados
{
public:
    static constexpr int total = 1102;

    // Las entradas, en el orden del catálogo.
    static std::span<const IconoNombrado> iconos();

    // El icono del catálogo de un valor guardado, o nada: nulo, nada; un entero, su código; cualquier otro
    // valor se lee por su texto como literal entero (cifras decimales con signo opcional, o "0x" y cifras
    // hexadecimales), y nada si no lo es (un número real, un booleano, "abc"); nada también si el catálogo
    // no tiene ese código. El mapa de códigos se construye una vez, en el primer uso, y no cambia.
    static std::optional<IconoMaterial> porCodigo(const nlohmann::ordered_json& valor);
    static std::optional<IconoMaterial> porCodigo(qint64 codigo);
    // El texto de un literal entero como arriba, o nada.
    static std::optional<qint64> leerLiteral(std::string_view texto);

    // Los iconos de las entradas con alguna palabra cuya forma normalizada contiene la consulta
    // normalizada, en el orden del catálogo; con la consulta vacía (o solo blancos), todos. Una lista
    // nueva que quien llama puede guardar.
    static QList<IconoMaterial> buscar(const QString& consulta);
    // Los índices en `iconos()` de esas mismas entradas.
    static std::vector<int> indicesDe(const QString& consulta);

    // Minúsculas; "á", "é", "í", "ó", "ú", "ü" y "ñ" por "a", "e", "i", "o", "u", "u" y "n"; sin
    // blancos a los lados. Las palabras del catálogo ya van normalizadas así en la tabla.
    static QString _normalizar(const QString& texto);
    // La forma normalizada de cada palabra de una entrada, en el orden de `palabras`.
    static std::span<const std::string_view> normalizadas(int indice);
};
