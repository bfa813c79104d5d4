#pragma once

#include "app_export.h"

#include "Dravium/ParametroControl.h"

#include <QList>
#include <QString>

#include <optional>

// Un valor con etiqueta de un parámetro ("0" -> "Parado").
struct OpcionControl
{
    double valor = 0;
    QString etiqueta;

    bool operator==(const OpcionControl&) const = default;
};

// Lo que se comprueba de lo que el usuario escribe o elige antes de mandarlo a un equipo: el número del
// campo, las opciones de un parámetro, su rango y los pasos, con los textos que lo explican. Sin widgets:
// lo usan el panel de edición y la escritura de la pestaña de controles.
namespace ValidacionControl {

// Dos valores son el mismo si ambos existen y difieren menos que esto.
inline constexpr double tolerancia = 0.001;

APP_EXPORT bool mismoValor(std::optional<double> a, std::optional<double> b);

// Con dos decimales como mucho, sin ceros de sobra ("20", "21.5", "-0.25").
APP_EXPORT QString formatear(double valor);
// La etiqueta del valor si la tiene; si no, el número y la unidad; "—" sin valor.
APP_EXPORT QString textoDe(const ParametroControl& parametro, std::optional<double> valor);
// El texto del campo como número ("21,5" es 21.5); nada si no lo es.
APP_EXPORT std::optional<double> valorEnCampo(const QString& texto);

// Opciones de un parámetro con etiquetas de valores, en su orden, sin repetidas ni fuera del rango.
APP_EXPORT QList<OpcionControl> opcionesDe(const ParametroControl& parametro);
// Primera opción con ese valor; -1 si ninguna o sin valor.
APP_EXPORT int indiceDe(const QList<OpcionControl>& opciones, std::optional<double> valor);
// Se edita con opciones (y no con el número) a partir de dos.
APP_EXPORT bool esDeOpciones(const QList<OpcionControl>& opciones);
// Desplegable para toda configuración, más de 4 opciones o más de 36 letras entre todas; si no, segmentos.
APP_EXPORT bool usaDesplegable(const ParametroControl& parametro, const QList<OpcionControl>& opciones);

// El valor que se propone: la opción elegida o el número del campo.
APP_EXPORT std::optional<double> valorPropuesto(bool deOpciones, std::optional<double> opcionElegida,
                                                const QString& campo);
// Hay valor, cabe en el rango y no es el actual.
APP_EXPORT bool aplicable(const ParametroControl& parametro, std::optional<double> valor);
// Hay valor y se sale del rango.
APP_EXPORT bool fueraDeRango(const ParametroControl& parametro, std::optional<double> valor);

enum class Veredicto
{
    valido,
    sinValor,
    fueraDeRango,
    igualAlActual,
};

struct Comprobacion
{
    Veredicto veredicto = Veredicto::valido;
    // El error que se enseña; vacío si vale o si es el actual (entonces no se dice nada).
    QString mensaje;

    bool escribe() const { return veredicto == Veredicto::valido; }
};

// Lo que pasa al aplicar `valor`: "Elige una opción" o "Escribe un número válido" sin valor, "Fuera de
// rango. " y el rango, nada si es el actual.
APP_EXPORT Comprobacion comprobar(const ParametroControl& parametro, bool deOpciones,
                                  std::optional<double> valor);

// La nota bajo el campo: "Fuera de rango. " y el rango, "Entre 5 y 30 °C" o "Sin rango declarado".
APP_EXPORT QString notaRango(const ParametroControl& parametro, std::optional<double> valor);
// La diferencia de `valor` con el actual, con signo y unidad ("+1.5 °C", "−2"); nada si falta alguno.
APP_EXPORT std::optional<QString> diferencia(const ParametroControl& parametro, std::optional<double> valor);

// Un botón de paso no sirve si con rango la referencia (el campo, si no el actual) ya está en el límite
// hacia el que va.
APP_EXPORT bool pasoDeshabilitado(const ParametroControl& parametro, std::optional<double> referencia,
                                  double paso);
// El valor tras un paso: desde el campo, si no el actual, si no el mínimo, si no 0; dentro del rango.
APP_EXPORT double sumarPaso(const ParametroControl& parametro, const QString& campo, double paso);
// La etiqueta de un botón de paso ("+0.5", "−1").
APP_EXPORT QString etiquetaPaso(double paso);

} // namespace ValidacionControl
