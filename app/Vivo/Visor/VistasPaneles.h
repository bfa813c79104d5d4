#pragma once

#include "Diagrama/Documento/ElementoDiagrama.h"
#include "Diagrama/Escena/ContextoDiagrama.h"
#include "Dravium/Alarma.h"
#include "Dravium/PoliticaAlarmas.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ControlesController;
class NodoDiagrama;
class PrecargaDiagrama;
class QWidget;

// Vistas de los tipos que se manejan como paneles (historial de alarmas y ajustes), sobre el controlador
// de controles y las alarmas del cloud. La escena no las conoce: las muestras entran en la fila de su
// tipo con registrarVistasTipos() y las vivas llegan al visor del enlace por su contexto. Las define la
// carpeta de elementos.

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

// El entorno del visor de un enlace, que cambia sin rehacer la pantalla (otro token, otra política, otro
// permiso): los paneles ya construidos lo leen aquí y lo toman cada vez que avisa.
class FuentePaneles final : public QObject
{
    Q_OBJECT
public:
    explicit FuentePaneles(EntornoPaneles entorno, QObject* padre = nullptr)
        : QObject(padre), _entorno(std::move(entorno))
    {}
    const EntornoPaneles& entorno() const { return _entorno; }
    void fijar(EntornoPaneles entorno)
    {
        _entorno = std::move(entorno);
        emit cambiado();
    }

signals:
    void cambiado();

private:
    EntornoPaneles _entorno;
};

// `fuente` vive lo que el visor (o se va antes: los paneles se quedan con lo último que leyeron).
ContextoDiagrama::Constructor constructorHistorialAlarmas(FuentePaneles* fuente);
// Sin controlador el panel enseña la muestra, con el permiso de escritura del usuario.
ContextoDiagrama::Constructor constructorAjustes(FuentePaneles* fuente);
