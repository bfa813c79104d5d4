#pragma once

#include "app_export.h"

#include "Dravium/Alarma.h"
#include "Dravium/SeveridadAlarma.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

class AlarmasController;
class HistorialAlarmas;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

// Pestaña «alarmas» de la tarjeta de una instalación: las alarmas abiertas con un filtro de severidad
// (al crearse, solo `critica`) y, debajo, el histórico. Se reconstruye cada vez que el controlador
// avisa; el controlador lo abre, refresca y filtra el gestor de enlaces.
class APP_EXPORT AlarmasTab : public QWidget
{
    Q_OBJECT
public:
    explicit AlarmasTab(AlarmasController* controlador, QWidget* padre = nullptr);

    const QSet<SeveridadAlarma>& seleccionadas() const { return _seleccionadas; }
    QList<SeveridadAlarma> severidadesVisibles() const;
    // Seleccionadas ∩ visibles (vacío: sin filtro).
    QSet<SeveridadAlarma> filtroEfectivo() const;
    QList<Alarma> alarmasAbiertas() const;
    void alternarSeveridad(SeveridadAlarma severidad);
    void todas();
    HistorialAlarmas* historial() const { return _historial; }
    // El nombre de la instalación que llevan sus alarmas en lugar del que el cloud da a su equipo (un
    // equipo puede servir a varias instalaciones y su nombre no es el de ninguna).
    void setInstalacion(const QString& nombre);
    bool estrecha() const { return _estrecha; }

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void _reconstruir();
    QWidget* _fila(const Alarma& alarma);

    QPointer<AlarmasController> _controlador;
    QSet<SeveridadAlarma> _seleccionadas{SeveridadAlarma::critica};
    QString _instalacion;
    bool _estrecha = false;
    QStackedLayout* _pila;
    QWidget* _carga;
    QWidget* _aviso = nullptr;
    QScrollArea* _desplazable;
    QWidget* _lista;
    QVBoxLayout* _columna;
    QWidget* _superior = nullptr;
    HistorialAlarmas* _historial;
};
