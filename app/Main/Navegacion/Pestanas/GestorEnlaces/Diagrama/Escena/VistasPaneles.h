#pragma once

#include "ContextoDiagrama.h"

#include "Main/Dravium/Alarma.h"
#include "Main/Dravium/PoliticaAlarmas.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Documento/ElementoDiagrama.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ControlesController;
class NodoDiagrama;
class PrecargaDiagrama;
class QWidget;

// Vistas de los tipos que se manejan como paneles (historial de alarmas y ajustes). Se declaran aquí y
// las define su carpeta de elementos, que usa las escrituras del visor: así el visor del enlace y la
// escena las piden sin incluirla.

// Sin vista viva del contexto (editor, vistas previas, miniaturas): la muestra; nulo para otro tipo.
std::unique_ptr<NodoDiagrama> vistaMuestraAlarmas(const PunteroElemento& elemento,
                                                  const ContextoDiagrama& contexto);
std::unique_ptr<NodoDiagrama> vistaMuestraAjustes(const PunteroElemento& elemento,
                                                  const ContextoDiagrama& contexto);

// Lo que el visor de un enlace da a esas vistas. Los punteros tienen que vivir lo que el visor (o irse
// antes: las vistas lo notan).
struct EntornoPaneles
{
    std::optional<QString> cloudUuid;
    std::optional<QString> token;
    PoliticaAlarmas politicaAlarmas;
    bool puedeVerAlarmas = false;
    PrecargaDiagrama* cache = nullptr;
    ControlesController* controles = nullptr;
    bool puedeEscribir = false;
    // Tocar una alarma del historial: su detalle (sobre `contexto`); nulo, nada.
    std::function<void(QWidget* contexto, const Alarma& alarma)> abrirAlarma;
};

ContextoDiagrama::Constructor constructorHistorialAlarmas(EntornoPaneles entorno);
// Sin controlador el panel enseña la muestra, con el permiso de escritura del usuario.
ContextoDiagrama::Constructor constructorAjustes(EntornoPaneles entorno);
