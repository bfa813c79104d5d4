#pragma once

#include "app_export.h"

#include "ArbolGruposQr.h"
#include "CodigosQrRepositorio.h"
#include "EstiloQr.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <functional>

// Una entrada del ZIP de un grupo: su ruta dentro del archivo y el código que dibuja.
struct APP_EXPORT EntradaZipQr
{
    QString ruta;
    CodigoQr codigo;
};

// Las entradas del ZIP de `grupoId`, en el orden de `codigos` (los de su subárbol): la carpeta de cada código
// son los nombres limpios de los subgrupos entre el grupo exportado y el suyo, unidos con "/" (vacía para los
// del propio grupo); su nombre, el nombre limpio o "QR " y su código; un nombre que ya está en esa carpeta
// (sin mirar mayúsculas) lleva " (2)", " (3)"... Un tramo que queda vacío, "." o ".." tras limpiarlo se
// cambia por un nombre neutro, así que ninguna entrada sale de la carpeta en que se abre el archivo.
APP_EXPORT QList<EntradaZipQr> entradasZipQr(const ArbolGruposQr& arbol, qint64 grupoId, bool svg,
                                             const QList<CodigoQr>& codigos);

// Avisa de cuántas imágenes van hechas de cuántas; se llama desde los hilos que dibujan, a la vez.
using ProgresoZipQr = std::function<void(int hechas, int total)>;

// Empaqueta ficheros ya hechos (ruta, bytes) en un ZIP en memoria, con los nombres en UTF-8 y la compresión
// por omisión del escritor.
APP_EXPORT Resultado<QByteArray, ErrorQr>
empaquetarZipQr(const QList<std::pair<QString, QByteArray>>& ficheros);

// Los bytes del ZIP: las imágenes (PNG o SVG), dibujadas a la vez en el grupo de trabajo, y empaquetadas. Sin
// entradas, nada (ni un ZIP vacío).
APP_EXPORT Resultado<QByteArray, ErrorQr> zipDeGrupoQr(const ArbolGruposQr& arbol, qint64 grupoId, bool svg,
                                                       const QList<CodigoQr>& codigos,
                                                       const ProgresoZipQr& progreso = {});
// Lo mismo en un hilo del grupo de trabajo, nunca en el de la interfaz; reanuda en el hilo que esperaba.
APP_EXPORT QCoro::Task<Resultado<QByteArray, ErrorQr>> zipDeGrupoQrAparte(ArbolGruposQr arbol, qint64 grupoId,
                                                                          bool svg, QList<CodigoQr> codigos,
                                                                          ProgresoZipQr progreso = {});
