#pragma once

#include "app_export.h"

#include "Diagrama/Formulas/ErrorFormula.h"
#include "Plataforma/Resultado.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <span>

// Valores de las variables de una evaluación: nombre en minúsculas -> número, o sin valor.
using VariablesFormula = QHash<QString, std::optional<double>>;

// Fórmula ya leída del lenguaje de los valores calculados. Inmutable y barata de copiar: las copias
// comparten el programa. Se evalúa tantas veces como se quiera con valores distintos.
class APP_EXPORT Formula
{
public:
    // La fórmula del texto, de la caché del proceso cuando ya se leyó; si no, se lee y se guarda.
    // Un texto con error no se guarda. Solo en el hilo de la interfaz.
    static Resultado<Formula, ErrorFormula> leer(const QString& texto);
    // `leer`, sin el error.
    static std::optional<Formula> intentar(const QString& texto);
    // Lectura sin pasar por la caché.
    static Resultado<Formula, ErrorFormula> analizar(const QString& texto);
    // Fórmulas guardadas en la caché del proceso.
    static qsizetype entradasCache();

    // Nombres de variable que lee, en minúsculas, en el orden en que aparecen por primera vez.
    const QStringList& variables() const;

    // Valor para las variables dadas; ninguno cuando la evaluación no tiene valor (una variable que
    // hace falta sin valor, división o resto por cero, raíz de un negativo) o el resultado no es finito.
    std::optional<double> calcular(const VariablesFormula& variables) const;
    // Igual, con los valores en el orden de `variables()` (los que falten no tienen valor).
    std::optional<double> calcular(std::span<const std::optional<double>> valores) const;

    struct Programa;

private:
    explicit Formula(std::shared_ptr<const Programa> programa) : _programa(std::move(programa)) {}

    std::shared_ptr<const Programa> _programa;
};
