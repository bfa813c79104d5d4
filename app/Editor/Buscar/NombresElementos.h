#pragma once

#include "app_export.h"

#include "Diagrama/Documento/ElementoDiagrama.h"
#include "Kit/Pintores/IconoMaterial.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

// El nombre corto y el icono de cualquier elemento, y el texto en que lo busca el buscador del editor.
// Todo es puro: lee el elemento (inmutable) y no lo cambia. Lo que depende del tipo está en una tabla
// en el orden de TipoElemento con una fila más para lo desconocido, como la de los pintores de la escena;
// la prueba del catálogo exige todas sus columnas llenas en todas las filas.

// Un icono de la fuente de iconos con su nombre de Material y su estilo: `contorno` es el perfilado (se
// pinta como contorno), si no el redondeado (relleno).
struct APP_EXPORT IconoElemento
{
    IconoMaterial glifo;
    const char16_t* nombre = u"";
    bool contorno = false;

    QString nombreMaterial() const { return QString::fromUtf16(nombre); }
    bool operator==(const IconoElemento& otro) const
    {
        return glifo == otro.glifo && contorno == otro.contorno;
    }
};

// Las columnas del buscador de cada tipo.
struct APP_EXPORT FilaBuscar
{
    TipoElemento tipo = TipoElemento::desconocido;
    // El nombre propio del tipo (sin mirar `nombreCapa`).
    QString (*nombre)(const ElementoDiagrama& elemento) = nullptr;
    IconoElemento (*icono)(const ElementoDiagrama& elemento) = nullptr;
    // El texto propio del tipo en que se busca, sin normalizar.
    QString (*texto)(const ElementoDiagrama& elemento) = nullptr;
};

APP_EXPORT std::span<const FilaBuscar> filasBuscar();
// Siempre una fila; la de `desconocido` para lo que no se conoce.
APP_EXPORT const FilaBuscar& filaBuscar(TipoElemento tipo);

// El texto recortado, su primera línea recortada y, si pasa de 32 caracteres, sus 32 primeros y "…".
APP_EXPORT QString resumenLinea(const QString& texto);

// El nombre que se muestra: `nombreCapa` recortado si no está en blanco; si no, el de su tipo.
APP_EXPORT QString nombreElemento(const ElementoDiagrama& elemento);
APP_EXPORT IconoElemento iconoElemento(const ElementoDiagrama& elemento);

// Minúsculas y, de las 22 letras con tilde, diéresis, circunflejo o grave de "áàäâéèëêíìïîóòöôúùüûñç", su
// letra sin ella ("aaaaeeeeiiiioooouuuunc"); lo demás queda igual.
APP_EXPORT QString normalizarBusqueda(QStringView texto);
// Las palabras de una consulta: normalizada, partida por los blancos y sin trozos vacíos.
APP_EXPORT QStringList palabrasBusqueda(QStringView consulta);

// El texto normalizado en que se buscan las palabras: el nombre, `nombreCapa`, el texto propio del tipo
// y el nombre de la fuente de cada estado, separados por un espacio. Se guarda por la identidad del
// elemento (mientras el elemento vive) y la caché se vacía cuando cambia el registro de iconos (el
// nombre de un icono sale de él).
APP_EXPORT QString textoBuscable(const PunteroElemento& elemento);
// El mismo texto compuesto y normalizado cada vez, sin caché.
APP_EXPORT QString componerTextoBuscable(const ElementoDiagrama& elemento);
// Vacía la caché de los textos (lo hace solo el aviso del registro de iconos).
APP_EXPORT void olvidarTextosBuscables();
// ¿Casan todas las palabras (ya normalizadas) con el texto? Sin palabras, sí.
APP_EXPORT bool casaConPalabras(QStringView texto, const QStringList& palabras);

// Lectura de muchos textos de la caché con un solo cierre de su cerrojo (un buscador recorre el documento
// entero en cada tecla). El texto devuelto vale hasta la siguiente llamada.
class APP_EXPORT LectorTextosBuscables
{
public:
    LectorTextosBuscables();
    ~LectorTextosBuscables();
    LectorTextosBuscables(const LectorTextosBuscables&) = delete;
    LectorTextosBuscables& operator=(const LectorTextosBuscables&) = delete;

    const QString& texto(const PunteroElemento& elemento);
};
