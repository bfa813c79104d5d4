#pragma once

#include "app_export.h"

#include "FuenteControlesVisibles.h"

#include <QObject>
#include <QPointer>

class ClienteBackend;

// Lectura de `instalacion_controles_visibles`: los pares (control, parámetro) de una instalación y
// los que además se grafican (`modo_grafica`). Es un QObject: sus corrutinas comprueban que sigue
// vivo tras cada espera.
class APP_EXPORT ControlesVisiblesRepositorio : public QObject, public FuenteControlesVisibles
{
    Q_OBJECT
public:
    // Sin cliente, el único de la aplicación.
    explicit ControlesVisiblesRepositorio(ClienteBackend* backend = nullptr, QObject* padre = nullptr);

    QCoro::Task<ResultadoBackend<QSet<ClaveParametro>>> visiblesDe(qint64 instalacionId) override;
    QCoro::Task<ResultadoBackend<QSet<ClaveParametro>>> graficadosDe(qint64 instalacionId) override;

private:
    QCoro::Task<ResultadoBackend<QSet<ClaveParametro>>> leer(qint64 instalacionId, bool soloGraficados);

    QPointer<ClienteBackend> _backend;
};
