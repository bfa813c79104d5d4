#pragma once

#include "app_export.h"

#include "Dravium/ControlDravium.h"
#include "Dravium/ParametroControl.h"
#include "Dravium/ResultadoDravium.h"

#include <QString>

#include <QCoroTask>

class ControlesController;
class ElementoParametro;
class QWidget;

// Quién puede escribir qué desde un diagrama y el recorrido de una escritura (valor, pregunta, orden y
// lo que dice de ella, como la pestaña de controles: `informarEscrituraConfirmada`).

// Falso sin permiso de escritura, sin equipo o parámetro, con el equipo sin conexión o con una escritura
// del parámetro en vuelo; si no, el permiso del cloud que pide su clase (comandos, configuración o
// ajustes); las demás clases nunca se escriben.
APP_EXPORT bool puedeEscribirParametro(const ControlDravium* control, bool escribiendo,
                                       const ParametroControl* parametro, bool puedeEscribir);
// Por qué este usuario no puede escribir el parámetro, para decírselo al tocarlo: el rechazo del cloud,
// la falta de permiso en la instalación o en el cloud, el equipo sin conexión. Vacío si puede escribir o
// si ya hay una escritura del parámetro en vuelo.
APP_EXPORT QString motivoSinEscritura(const ControlDravium* control, bool escribiendo,
                                      const ParametroControl* parametro, bool puedeEscribir,
                                      const std::optional<ErrorDravium>& errorCloud);
// Lo anterior y que el elemento permita escribir.
APP_EXPORT bool parametroEscribible(const ControlDravium* control, const ElementoParametro& elemento,
                                    bool escribiendo, const ParametroControl* parametro, bool puedeEscribir);

// Recorrido de un toque en un parámetro escribible. Tras cada espera sigue solo si `contexto` vive.
APP_EXPORT QCoro::Task<> escribirParametroDesdeDiagrama(QWidget* contexto, ControlDravium control,
                                                        ControlesController* controles,
                                                        std::shared_ptr<const ElementoParametro> elemento,
                                                        ParametroControl parametro);
// Petición de una página HTML: verdadero cuando el valor queda puesto (escrito o ya igual). Tras cada
// espera sigue solo si `contexto` vive.
APP_EXPORT QCoro::Task<bool> escribirValorDesdePagina(QWidget* contexto, ControlDravium control,
                                                      ControlesController* controles,
                                                      ParametroControl parametro, double valor);
