#pragma once

#include "app_export.h"

#include "Plataforma/Resultado.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

// Una celda con valor de una hoja: texto (cadena compartida, cadena en línea, resultado de texto de una
// fórmula, booleano como "TRUE" o "FALSE", error como "#N/A") o número (también el resultado numérico de una
// fórmula). Las celdas vacías no se guardan.
struct CeldaXlsx
{
    enum class Tipo : std::uint8_t
    {
        texto,
        numero
    };
    Tipo tipo = Tipo::texto;
    QString texto;
    double numero = 0;

    bool esNumero() const { return tipo == Tipo::numero; }
    // El valor como texto: el de un texto tal cual; un número entero en cifras ("16", no "16.0"), otro en su
    // forma exacta más corta.
    QString comoTexto() const;
};

// Una fila con algo: su número (desde 1) y sus celdas con valor, por columna (desde 1) ascendente.
struct FilaXlsx
{
    int numero = 0;
    std::vector<std::pair<int, CeldaXlsx>> celdas;

    // La celda de la columna, o nula si está vacía.
    const CeldaXlsx* celda(int columna) const;
};

// Una hoja de cálculo: su nombre y sus filas con algo, por número ascendente (las que faltan están vacías).
struct HojaXlsx
{
    QString nombre;
    std::vector<FilaXlsx> filas;

    // El número de la última fila con algo (0 si no hay ninguna).
    int ultimaFila() const { return filas.empty() ? 0 : filas.back().numero; }
    // La fila de ese número, o nula si está vacía.
    const FilaXlsx* fila(int numero) const;
};

// Las hojas de cálculo de un libro, en el orden del libro (las de gráficos no cuentan).
struct LibroXlsx
{
    std::vector<HojaXlsx> hojas;
};

// Lo más que se acepta de un fichero: entradas del ZIP, bytes descomprimidos de una entrada y de todas las
// leídas, y anidamiento del XML. Pasar de uno es un error con su texto, nunca un corte silencioso.
struct LimitesXlsx
{
    std::int64_t entradas = 10000;
    std::int64_t bytesEntrada = std::int64_t{256} << 20;
    std::int64_t bytesTotales = std::int64_t{512} << 20;
    int profundidadXml = 64;
};

struct ErrorXlsx
{
    QString mensaje;
};

// Lee un libro entero desde sus bytes; falla con un texto claro cuando los bytes no son un libro legible o
// pasan de algún límite.
APP_EXPORT Resultado<LibroXlsx, ErrorXlsx> leerLibroXlsx(const QByteArray& bytes,
                                                         const LimitesXlsx& limites = {});

// El número como lo da `CeldaXlsx::comoTexto`.
APP_EXPORT QString textoNumeroXlsx(double numero);
