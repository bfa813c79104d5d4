#pragma once

#include "ContextoDiagrama.h"

#include "Diagrama/Documento/ElementoDiagrama.h"
#include "Diagrama/Documento/IconoAsignado.h"

#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>
#include <span>

class NodoDiagrama;
class QPainter;

// Qué parte pinta el pintor de un tipo partido: la quieta va a la caché del nodo y la viva (el texto
// del valor) se pinta encima en cada fotograma; sin partir, las dos.
enum class ParteVista
{
    todo,
    quieta,
    viva
};

// Lo que recibe el pintor de un tipo: el elemento ya con sus estados, el tamaño del contenido (la
// caja menos el relleno interior), el contexto y lo resuelto de los valores vivos.
struct PinturaElemento
{
    const ElementoDiagrama& elemento;
    QSizeF tamano;
    const ContextoDiagrama& contexto;
    // Texto ya resuelto: el de un texto o botón, el valor de un parámetro, el rótulo de una tubería.
    const QString& texto;
    // Valor de la fuente principal del tipo (la del icono, la del parámetro), o nada.
    std::optional<double> valor;
    bool vectorial = false;
    ParteVista parte = ParteVista::todo;
};

// Lo que el pintor necesita de los valores vivos, calculado al cambiar estos; forma parte de la firma
// del aspecto (si no cambia, la caché sirve).
struct Resuelto
{
    QString texto;
    std::optional<double> valor;
    // Otros datos que cambian el dibujo (flujo y color de una tubería...).
    QString extra;
};

// Columna del pintor de la escena de cada tipo, en el orden de TipoElemento y con una fila también
// para `desconocido` (no pinta nada). El catálogo del documento no puede incluir la escena: esta tabla
// es la columna que le falta, y la prueba del catálogo exige una fila por cada fila de aquel.
struct PintorTipo
{
    TipoElemento tipo = TipoElemento::desconocido;
    // Nombre que muestra el marcador quieto de los tipos que aún no tienen vista propia cuando no es el
    // del tipo en su fila del catálogo; nulo: aquel.
    const char16_t* etiqueta = nullptr;
    void (*pintar)(QPainter& pintor, const PinturaElemento& pintura) = nullptr;
    // Calcula lo que depende de los valores; nulo: nada.
    Resuelto (*resolver)(const ElementoDiagrama& elemento, const ContextoDiagrama& contexto) = nullptr;
    // Lee valores vivos (su aspecto puede cambiar aunque no tenga estados).
    bool (*leeValores)(const ElementoDiagrama& elemento) = nullptr;
    // Dibuja su propia caja (forma, tarjeta, contenedor con fondo propio): el marco común no la pinta.
    bool (*cajaPropia)(const ElementoDiagrama& elemento) = nullptr;
    // La rueda sobre su vista no llega al visor (fuera del editor).
    bool (*capturaRueda)(const ElementoDiagrama& elemento) = nullptr;
    // Constructor del contexto que da su vista viva, o nulo.
    ContextoDiagrama::Constructor ContextoDiagrama::*constructor = nullptr;
    // Toma el puntero en el visor (las tuberías solo en el editor).
    bool tomaPuntero = true;
    // Contraseña de la acción de los tipos que la llevan; nulo: ninguno.
    std::optional<ContrasenaBoton> (*contrasena)(const ElementoDiagrama& elemento) = nullptr;
    // Se pinta en dos partes (ParteVista); nulo: de una vez. La quieta solo depende del valor cuando
    // `quietaConValor` lo dice (un icono elegido por el valor).
    bool (*partido)(const ElementoDiagrama& elemento) = nullptr;
    bool (*quietaConValor)(const ElementoDiagrama& elemento) = nullptr;
    // Su vista propia (un nodo con estado: medios, 3D) cuando el contexto no da una viva; nulo: el pintor.
    std::unique_ptr<NodoDiagrama> (*vista)(const PunteroElemento& elemento,
                                           const ContextoDiagrama& contexto) = nullptr;
    // Icono asignado que se muestra vivo (animado, con morfos) en vez de pintado; nulo: ninguno.
    const IconoAsignado* (*iconoVivo)(const ElementoDiagrama& elemento) = nullptr;
};

// Vista propia de un tipo cuya carpeta no está en la escena (gráficas, mapas, carruseles, los paneles de
// alarmas y ajustes): la capa de las funciones las registra todas al arrancar con registrarVistasTipos()
// (Elementos/VistasTipos.h), y la columna `vista` del tipo la busca aquí. Sin registrar, el marcador.
using VistaTipo = std::unique_ptr<NodoDiagrama> (*)(const PunteroElemento& elemento,
                                                    const ContextoDiagrama& contexto);
void registrarVistaTipo(TipoElemento tipo, VistaTipo vista);

std::span<const PintorTipo> pintoresTipos();
// Siempre una fila; la de `desconocido` para lo que no se conoce.
const PintorTipo& pintorTipo(TipoElemento tipo);

// El nombre del marcador quieto de la fila: su `etiqueta` o, sin ella, el nombre visible del tipo.
QString etiquetaMarcador(const PintorTipo& fila);

// Marcador quieto del marco de un tipo sin vista propia: área tenue, borde fino y su nombre.
void pintarMarcador(QPainter& pintor, QSizeF tamano, const QString& nombre, const QString& segunda = {});
