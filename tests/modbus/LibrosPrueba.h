#pragma once

#include <QByteArray>
#include <QString>

#include <string>
#include <variant>
#include <vector>

// Libros de Excel escritos de verdad con libxlsxwriter para las pruebas de la lectura de librerías.
namespace LibrosPrueba {

struct Formula
{
    std::string formula;
    std::string resultado;
};
struct Rico
{
    std::vector<std::string> trozos;
};
using Valor = std::variant<std::monostate, std::string, double, bool, Formula, Rico>;
using Fila = std::vector<Valor>;

struct Hoja
{
    std::string nombre;
    std::vector<Fila> filas;
};

// Los bytes del libro; `enLinea` escribe las cadenas en línea (el modo de memoria constante) en lugar de
// compartidas.
QByteArray libro(const std::vector<Hoja>& hojas, bool enLinea = false);

// Un ZIP con esas entradas (nombre, contenido), comprimidas.
QByteArray zip(const std::vector<std::pair<std::string, QByteArray>>& entradas);

} // namespace LibrosPrueba
