#pragma once

#include "app_export.h"

#include "Main/Compartido/Tarjeta.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <QCoroTask>

class ClienteBackend;

// Lo que lee la pestaña de planificación: las instalaciones que el backend devuelve a quien llama y
// cuáles tienen algún enlace activo.
struct CargaPlanificacion
{
    QList<Tarjeta> tarjetas;
    QSet<qint64> conEnlace;
    // Filas que no se pudieron leer como instalación (se saltan): su id, o su posición, y el motivo.
    QStringList omitidas;
};

// Lecturas de `instalaciones` e `instalaciones_enlaces` para la planificación. Tras cada espera se comprueba
// el cliente vivo; el repositorio no guarda nada de una lectura.
class APP_EXPORT PlanificacionRepositorio : public QObject
{
    Q_OBJECT
public:
    // Sin cliente, el único del backend en cada lectura.
    explicit PlanificacionRepositorio(ClienteBackend* cliente = nullptr, QObject* padre = nullptr);

    ClienteBackend* cliente() const;

    // Todas las columnas por `created_at` de la más nueva a la más vieja (sin fecha al final) y los ids de
    // las que tienen enlace activo. Una fila ilegible se salta y se apunta; el error es el texto del
    // registro.
    QCoro::Task<Resultado<CargaPlanificacion, QString>> cargar();

    // Los clientes distintos de todas las instalaciones, recortados, sin vacíos y ordenados por su forma en
    // minúsculas.
    QCoro::Task<Resultado<QStringList, QString>> clientesPrevios();

private:
    QPointer<ClienteBackend> _cliente;
    bool _clienteUnico;
};
