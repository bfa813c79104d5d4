#pragma once

#include "app_export.h"

#include "PlantillaControles.h"

#include "Dravium/ControlDravium.h"
#include "Dravium/ParametroControl.h"

#include <QList>
#include <QLoggingCategory>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <optional>

class PlantillasControlesRepositorio;
class QWidget;

APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(registroPlantillasControles)

// Los diálogos de las plantillas de controles, que comparten el selector de controles visibles y la
// gestión de plantillas. Ninguno guarda estado entre llamadas; todos son modales, en el navegador de
// `contexto`, y tras cada espera solo enseñan algo si `contexto` sigue vivo.

// El nombre de una plantilla o de un grupo: sin blancos a los lados, nunca vacío (aceptar un nombre de
// solo blancos, con el botón o con Intro, no hace nada), o nada si se cancela o se cierra el diálogo.
APP_EXPORT QCoro::Task<std::optional<QString>> pedirNombrePlantilla(QWidget* contexto, QString inicial,
                                                                    QString etiquetaAceptar, QString titulo,
                                                                    std::optional<QString> explicacion = {});

// Edita qué parámetros muestra y grafica la plantilla sobre el catálogo de un equipo de su modelo: el dado,
// o sin él el de su equipo de referencia leído del cloud con el token del usuario. Pide confirmación si
// algún equipo la sigue y guarda la lista nueva, que el backend lleva a cada equipo que la sigue.
// Verdadero solo si guardó (también si `contexto` se cerró mientras guardaba, aunque entonces no enseña
// nada). `control`: el equipo que enseña la cabecera; sin él, uno hecho de la plantilla.
APP_EXPORT QCoro::Task<bool> editarParametrosPlantilla(QWidget* contexto, PlantillaControles plantilla,
                                                       PlantillasControlesRepositorio* repositorio,
                                                       std::optional<QList<ParametroControl>> catalogo = {},
                                                       std::optional<ControlDravium> control = {});

// Elige una de `plantillas` para el equipo: el id de la elegida, o nada si se cierra el diálogo.
// `actual`: la que sigue ahora el equipo (su marca va rellena).
APP_EXPORT QCoro::Task<std::optional<qint64>> elegirPlantilla(QWidget* contexto, QString nombreEquipo,
                                                              QList<PlantillaControles> plantillas,
                                                              std::optional<qint64> actual);

// "Aplicar plantillas": verdadero solo con "Aplicar".
APP_EXPORT QCoro::Task<bool> confirmarAplicarTodas(QWidget* contexto, QList<CandidatoPlantilla> candidatos);

namespace DialogosPlantillas {

// Lo marcado de la plantilla sobre un catálogo, en ids del catálogo: cada parámetro con número de
// biblioteca que la plantilla tiene, y graficado si la plantilla lo grafica.
struct Marcas
{
    QSet<qint64> visibles;
    QSet<qint64> graficados;
};
APP_EXPORT Marcas marcasSobreCatalogo(const QList<ParametroControl>& catalogo,
                                      const PlantillaControles& plantilla);

// La lista nueva de la plantilla: los visibles del catálogo con número de biblioteca, en el orden del
// catálogo, y detrás, sin tocar, los de la plantilla cuyo número no está en el catálogo.
APP_EXPORT QList<ParametroPlantilla> parametrosEditados(const QList<ParametroControl>& catalogo,
                                                        const PlantillaControles& plantilla,
                                                        const Marcas& marcas);

// "equipo" o "equipos" tras `n`, con el número delante.
APP_EXPORT QString equipos(qsizetype n);

} // namespace DialogosPlantillas
