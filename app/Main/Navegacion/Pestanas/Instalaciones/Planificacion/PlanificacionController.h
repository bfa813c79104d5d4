#pragma once

#include "app_export.h"

#include "FiltrosPlanificacion.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

class ClienteBackend;
class PlanificacionRepositorio;

// Estado de la pestaña de planificación: todas las instalaciones leídas (indexadas para los filtros), las
// mostradas, la búsqueda, el filtro de estado, las cuentas y si hay una carga en curso. Cada carga lleva su
// generación: la respuesta de una carga adelantada por otra más nueva se descarta.
class APP_EXPORT PlanificacionController : public QObject
{
    Q_OBJECT
public:
    // Sin cliente, el único del backend.
    explicit PlanificacionController(ClienteBackend* cliente = nullptr, QObject* padre = nullptr);

    // Lee de nuevo; reanuda en el hilo de la interfaz y no toca nada si el controlador ya no vive o si otra
    // carga empezó después.
    QCoro::Task<> cargarTarjetas();

    // Guarda la búsqueda y filtra al momento.
    void filtrarTarjetas(const QString& texto);
    // Cambia el filtro de estado ("Todos", "Verde", ..., "Baja") si es otro.
    void seleccionarFiltroColor(const QString& valor);

    bool cargando() const { return _cargando; }
    const QString& busqueda() const { return _busqueda; }
    const QString& filtroEstado() const { return _filtroEstado; }
    QList<Tarjeta> todas() const;
    const QList<Tarjeta>& mostradas() const { return _mostradas; }
    const QSet<qint64>& conEnlace() const { return _conEnlace; }
    int cambios() const { return _derivados.cambios; }
    // Cuenta de "Verde", "Amarillo", "Azul" o "Rojo" entre las que no son de baja.
    int cuenta(const QString& estado) const;
    // Filas saltadas en la última carga acabada.
    const QStringList& omitidas() const { return _omitidas; }

signals:
    void cambiado();

private:
    void _aplicarFiltros();

    PlanificacionRepositorio* _repositorio;
    QList<FiltrosPlanificacion::Entrada> _entradas;
    QList<Tarjeta> _mostradas;
    QSet<qint64> _conEnlace;
    QString _busqueda;
    QString _filtroEstado = QStringLiteral("Todos");
    FiltrosPlanificacion::Derivados _derivados;
    QStringList _omitidas;
    bool _cargando = true;
    quint64 _generacion = 0;
};
