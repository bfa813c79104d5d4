#pragma once

#include "app_export.h"

#include "DatosSerie.h"

#include "Diagrama/Almacen/NotasGraficas.h"
#include "Diagrama/Documento/ElementoGrafica.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <chrono>
#include <optional>

// Una porción del anillo: su clave estable ("estado:<valor>", "serie:<clave>" u "otros"), que también
// archiva sus notas, su nombre, su color y su cantidad ahora y en el periodo anterior.
struct PorcionCircular
{
    QString clave;
    QString nombre;
    QRgb color = 0;
    double valor = 0;
    std::optional<double> anterior;

    bool operator==(const PorcionCircular& otra) const = default;
};

namespace PorcionesCircular {

// Color de la porción del resto.
inline constexpr QRgb colorOtros = 0xFFB0B7BF;
// Un punto está en marcha desde este valor.
inline constexpr double umbralMarcha = 0.5;
// Tope de cada intervalo entre puntos.
inline constexpr std::chrono::seconds topeIntervalo{900};

// Las claves de las porciones se forman con la misma regla que la limpieza de notas tras publicar.
using NotasGraficas::clavesPorciones;
using NotasGraficas::textoNumero;

APP_EXPORT std::chrono::milliseconds tiempoEnMarcha(const QList<PuntoGrafica>& puntos, const QDateTime& fin);
APP_EXPORT int contarArranques(const QList<PuntoGrafica>& puntos);
// Por estado, y una última entrada para el resto: horas o entradas.
APP_EXPORT QList<double> repartoEstados(MedidaCircular medida, const QList<PuntoGrafica>& puntos,
                                        const QList<double>& estados, const QDateTime& fin);
APP_EXPORT QList<double> muestraCircular(MedidaCircular medida, int cuantos, bool anterior);
APP_EXPORT QList<double> valoresCircular(const ElementoGrafica& grafica,
                                         const std::optional<QList<DatosSerie>>& datos, const QDateTime& fin,
                                         bool anterior = false);
// Las porciones en orden de dibujo; sin datos, las de muestra.
APP_EXPORT QList<PorcionCircular> porcionesCircular(const ElementoGrafica& grafica,
                                                    const std::optional<QList<DatosSerie>>& datos,
                                                    const QDateTime& fin,
                                                    const std::optional<QList<DatosSerie>>& anteriores,
                                                    const QDateTime& inicio);

// Texto de un valor: arranques enteros; tiempo en "min" por debajo de una hora y en "h" desde ella.
APP_EXPORT QString textoCircular(MedidaCircular medida, double valor);
// Palabra bajo el total.
APP_EXPORT QString etiquetaTotal(const ElementoGrafica& grafica, double total);
// "12 %" con total positivo; vacío si no.
APP_EXPORT QString textoParte(double valor, double total);
// Insignia frente al periodo anterior (sin sufijo): "=" o "sin cambios", "▲ +x" o "▼ −x".
APP_EXPORT QString textoDiferencia(MedidaCircular medida, double actual, double anterior, bool compacta);

} // namespace PorcionesCircular
