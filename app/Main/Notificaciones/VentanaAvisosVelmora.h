#pragma once

#include "app_export.h"

#include "Plataforma/Toolkit/Notificador.h"

#include <QRectF>

#include <QCoroTask>

// Ventana flotante de avisos (instancia única): posición, tamaño y si está desacoplada del menú.
class APP_EXPORT VentanaAvisosVelmora : public Notificador
{
    Q_OBJECT
public:
    static VentanaAvisosVelmora& instancia();

    // Lee una vez la caja "ventana_avisos_velmora" y avisa; un fallo solo deja una línea de depuración.
    QCoro::Task<> cargar();

    QRectF geometria() const { return _geometria; }
    bool flotante() const { return _flotante; }

private:
    VentanaAvisosVelmora() = default;
    void leer();

    QRectF _geometria;
    bool _flotante = false;
    bool _cargada = false;
};
