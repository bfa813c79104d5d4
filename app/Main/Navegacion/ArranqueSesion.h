#pragma once

#include "app_export.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

class DerechosController;
class PersonificacionController;
class QWidget;

// El arranque de la sesión en la pantalla principal: repara una personificación que quedó abierta,
// abre el registro de accesos y lee los derechos del usuario con sesión; tras cada lectura entrega
// los avisos y los enlaces profundos pendientes a quien abre instalaciones, y tras el arranque
// comprueba las actualizaciones si el entorno las permite.
class APP_EXPORT ArranqueSesion : public QObject
{
    Q_OBJECT
public:
    using AbrirInstalacion = std::function<void(qint64 id)>;

    // `pantalla`: donde cuelga la comprobación de actualizaciones y sus diálogos.
    ArranqueSesion(PersonificacionController* personificacion, DerechosController* derechos,
                   QWidget* pantalla);
    // Quita los manejadores de avisos y enlaces directamente: no se entrega ningún id pendiente.
    ~ArranqueSesion() override;

    bool terminado() const { return _terminado; }
    // Espera al final del arranque (derechos leídos o sin usuario).
    QCoro::Task<> esperar();

    // El arranque y, tras el primer fotograma, la comprobación de actualizaciones.
    void arrancar();
    // Da a los avisos (`abrirEnlace`) y a los enlaces profundos (`abrirInstalacion`) la acción que
    // abre instalaciones (vacía: se quitan) y arranca los avisos del usuario con sesión.
    void entregarAvisos(AbrirInstalacion abrirEnlace, AbrirInstalacion abrirInstalacion);

signals:
    void inicioTerminado();

private:
    QCoro::Task<> iniciar();
    QCoro::Task<> registrarApertura(std::optional<QString> finPersonificacion);
    QCoro::Task<> comprobarActualizaciones();
    QCoro::Task<> consumirAvisoPendiente(QString usuario);

    PersonificacionController* _personificacion;
    DerechosController* _derechos;
    QWidget* _pantalla;
    bool _terminado = false;
};
