#pragma once

#include "app_export.h"

#include "FilasRegistrosMapeado.h"
#include "InterpretacionModbus.h"

#include "Bus/ElementosModbus.h"

#include "Plataforma/Xlsx/LibroXlsx.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <vector>

// El mapa de registros de una ventana en un libro de Excel (una hoja "Mapeado" de nueve columnas: tipo,
// dirección, dirección en hexadecimal, valor crudo, con signo, bits, offset, valor interpretado y unidad), y
// su lectura de vuelta para comparar. Las dos cosas corren en un hilo aparte; lo que cruza son textos y
// números.

// Una línea de la lista lista para el libro. Las de dato llevan sus nueve valores; las otras, solo el nombre
// del tipo.
struct FilaMapaExcel
{
    TipoFila fila = TipoFila::dato;
    // "nombre" de un encabezado o de un tipo no admitido, "nombreTipo" de un dato.
    QString nombre;
    int direccion = 0;
    QString direccionHex;
    QString valorCrudo;
    QString conSigno;
    QString bits;
    QString offset;
    QString valorInterpretado;
    QString unidad;
};

// Una línea leída de un libro.
struct LineaLibroMapeado
{
    int tipo = 0;
    int direccion = 0;
    QString valorCrudo;
    bool operator==(const LineaLibroMapeado&) const = default;
};

namespace Modbus {

inline constexpr int filasPorLineaDiag = 2000;

// "0x" y la dirección en hexadecimal en mayúsculas, con cuatro cifras al menos (0x00FF).
APP_EXPORT QString direccionHex(int direccion);

// Las líneas de la lista como filas del libro: las de dato de los tipos 3 y 4 con la interpretación en vigor
// (y el valor actual de la dirección siguiente como segunda palabra de 32 bits).
APP_EXPORT std::vector<FilaMapaExcel>
filasParaExcel(const std::vector<FilaResultado>& lineas,
               const std::map<DireccionModbus, ValorModbus>& valores,
               const std::map<DireccionModbus, Interpretacion>& interpretaciones);

// Los bytes del .xlsx, o ninguno si libxlsxwriter no pudo escribirlo.
APP_EXPORT std::optional<QByteArray> _generarBytesExcel(const std::vector<FilaMapaExcel>& filas);

// Las líneas de un libro: de cada hoja, en el orden del libro, las filas cuya columna A es uno de los cuatro
// nombres de tipo y cuya B es un entero, con el texto de D. Falla con el error del lector si los bytes no son
// un libro legible.
APP_EXPORT Resultado<std::vector<LineaLibroMapeado>, ErrorXlsx> _parsearBytesExcel(const QByteArray& bytes);

// La ruta con ".xlsx" detrás, salvo que ya acabe así (en mayúsculas o minúsculas).
APP_EXPORT QString rutaConExtensionXlsx(const QString& ruta);

} // namespace Modbus
