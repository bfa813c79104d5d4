#pragma once

#include "app_export.h"

#include "Diagrama/Documento/Diagrama.h"

#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// Los comandos de edición son funciones puras: leen un `EstadoEdicion` (la instantánea, la pantalla
// actual, la selección) y devuelven un `ResultadoEdicion` que el controlador del editor aplica y apunta en
// su historial. Ninguno falla por una entrada corriente: un id que no nombra nada devuelve un resultado
// vacío.

using Instantanea = std::shared_ptr<const Diagrama>;
using CambioElemento = std::function<PunteroElemento(const PunteroElemento&)>;
using CambioPantalla = std::function<PantallaDiagrama(const PantallaDiagrama&)>;

struct APP_EXPORT EstadoEdicion
{
    Instantanea diagrama;
    QString pantallaId;
    QStringList seleccion;
    // Ids de los elementos que se arrastran: la colocación en huecos respeta su marco.
    QSet<QString> arrastrados;
    // La hoja que se muestra de cada contenedor (sin ella, la primera).
    std::function<int(const QString&)> hojaVisible;

    // La pantalla actual, o la primera.
    const PantallaDiagrama& pantalla() const;
    // Índice de la pantalla actual (la primera si no existe; −1 sin pantallas).
    qsizetype indicePantalla() const;
    // Los seleccionados que están en la pantalla actual, en orden de dibujo.
    QList<PunteroElemento> seleccionados() const;
    int hoja(const QString& contenedor) const { return hojaVisible ? hojaVisible(contenedor) : 0; }
    // En un hueco de una hoja del contenedor que no es la que se muestra.
    bool enOtraHoja(const ElementoDiagrama& elemento) const;
};

struct APP_EXPORT ResultadoEdicion
{
    // Nada: el documento no cambia.
    Instantanea diagrama;
    std::optional<QString> pantallaId;
    std::optional<QStringList> seleccion;
    // Clave con la que el paso se junta con el anterior de la misma clave (si el controlador no da otra).
    std::optional<QString> agrupar;
    // Falso: el cambio no toma paso de deshacer (lo que el documento apunta sin que sea una edición).
    bool registrar = true;

    bool vacio() const { return !diagrama && !pantallaId && !seleccion; }
};

namespace Edicion {

inline constexpr double desplazamientoCopia = 24.0;
inline constexpr int maximoHuecosHoja = 48;

// La pantalla actual cambiada, colocada en sus huecos y con sus tuberías ajustadas; las demás, las mismas.
APP_EXPORT Instantanea conPantallaActual(const EstadoEdicion& estado, const CambioPantalla& cambio);
// `nombre`, o con " 2", " 3"… si ya lo lleva una pantalla de la lista.
APP_EXPORT QString nombreLibre(const QList<PantallaDiagrama>& pantallas, const QString& nombre);
// La pantalla sin los grupos que ningún elemento nombra; la misma si no sobra ninguno.
APP_EXPORT PantallaDiagrama sinGruposVacios(const PantallaDiagrama& pantalla);
// `cambio` sobre los elementos de la pantalla actual con esos ids; vacío si ninguno cambia.
APP_EXPORT ResultadoEdicion cambiarElementos(const EstadoEdicion& estado, const QSet<QString>& ids,
                                             const CambioElemento& cambio);
// Los elementos de la pantalla con esos ids, en orden de dibujo.
APP_EXPORT QList<PunteroElemento> elementosCon(const PantallaDiagrama& pantalla, const QStringList& ids);
// Los elementos y, de los contenedores entre ellos, lo que tienen dentro, en orden de dibujo.
APP_EXPORT QList<PunteroElemento> conContenido(const PantallaDiagrama& pantalla,
                                               const QList<PunteroElemento>& lista);

} // namespace Edicion
