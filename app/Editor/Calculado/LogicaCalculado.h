#pragma once

// Lo que decide el diálogo de un valor calculado sin dibujar nada: el nombre libre de una variable nueva,
// la inserción de un trozo en la fórmula, la lectura de un valor de prueba, el registro tal como se está
// editando, la línea de resultado y si se puede guardar.

#include "app_export.h"

#include "Diagrama/Documento/ParametroCalculado.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace LogicaCalculado {

// Valores de prueba por nombre de variable (tal como se escribió al crearla).
using PruebasCalculado = QHash<QString, std::optional<double>>;

// El primer nombre que no tiene ninguna entrada, sin distinguir mayúsculas: A … Z, luego A2 … Z2, A3 …
APP_EXPORT QString nombreLibre(const QList<EntradaCalculo>& entradas);

// La fórmula tras insertar `texto` en la selección [inicio, fin) (sin selección válida, al final) y dónde
// queda el cursor: justo detrás de lo insertado. Delante va un blanco cuando lo anterior no está vacío y
// no acaba en blanco ni en "("; detrás, nada.
struct Insercion
{
    QString formula;
    int cursor = 0;
    bool operator==(const Insercion&) const = default;
};
APP_EXPORT Insercion insertar(const QString& formula, std::optional<std::pair<int, int>> seleccion,
                              const QString& texto);

// Los caracteres que admite el campo de prueba.
APP_EXPORT bool caracterDePrueba(QChar c);
// El número de un campo de prueba: sin blancos alrededor y con la coma como punto; lo que no es un número
// (vacío, un menos solo, dos puntos) no da ninguno.
APP_EXPORT std::optional<double> leerPrueba(const QString& texto);

// El registro tal como se edita: nombre, fórmula y unidad sin blancos alrededor.
APP_EXPORT ParametroCalculado actual(const QString& id, const QString& nombre, const QString& unidad,
                                     const QString& formula, const QList<EntradaCalculo>& entradas,
                                     std::optional<int> decimales);

// La línea bajo la fórmula, por orden de precedencia.
enum class TipoResultado
{
    error,
    sinResultado,
    resultado,
    ejemplos
};
struct LineaResultado
{
    TipoResultado tipo = TipoResultado::ejemplos;
    QString texto;
    bool operator==(const LineaResultado&) const = default;
};
APP_EXPORT LineaResultado resultado(const ParametroCalculado& actual, const PruebasCalculado& pruebas);

// Se puede guardar con nombre y fórmula y sin error en la fórmula; los valores de prueba no cuentan.
APP_EXPORT bool puedeGuardar(const ParametroCalculado& actual);

} // namespace LogicaCalculado
