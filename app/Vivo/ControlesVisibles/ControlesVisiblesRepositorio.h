#pragma once

#include "app_export.h"

#include "FuenteControlesVisibles.h"

#include <QObject>
#include <QPointer>

class ClienteBackend;

// `instalacion_controles_visibles`: los pares (control, parámetro) de una instalación, los que además se
// grafican (`modo_grafica`) y la elección de un equipo sin plantilla. Es un QObject: sus corrutinas
// copian sus argumentos y no tocan miembros tras esperar.
class APP_EXPORT ControlesVisiblesRepositorio : public QObject, public FuenteControlesVisibles
{
    Q_OBJECT
public:
    // Sin cliente, el único de la aplicación.
    explicit ControlesVisiblesRepositorio(ClienteBackend* backend = nullptr, QObject* padre = nullptr);

    QCoro::Task<ResultadoBackend<QSet<ClaveParametro>>> visiblesDe(qint64 instalacionId) override;
    QCoro::Task<ResultadoBackend<QSet<ClaveParametro>>> graficadosDe(qint64 instalacionId) override;

    // La elección de un equipo, en una sola petición (`sincronizar_controles_visibles`, una transacción del
    // backend): las filas de `ocultos` se borran, las de `visibles` se funden con su marca de gráfica (un
    // id de `graficados` que no es visible no escribe nada) y las demás del equipo quedan como están. Si
    // falla, las filas del equipo quedan como estaban. Sin visibles ni ocultos no pide nada.
    QCoro::Task<ResultadoBackend<Nada>> sincronizarControl(qint64 instalacionId, QString controlUuid,
                                                           QSet<qint64> visibles, QSet<qint64> ocultos,
                                                           QSet<qint64> graficados);

private:
    QCoro::Task<ResultadoBackend<QSet<ClaveParametro>>> leer(qint64 instalacionId, bool soloGraficados);

    QPointer<ClienteBackend> _backend;
};
