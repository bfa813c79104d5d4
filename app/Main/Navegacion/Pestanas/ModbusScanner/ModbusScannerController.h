#pragma once

#include "app_export.h"

#include "GraficaMapeadoController.h"

#include "Plataforma/Toolkit/Notificador.h"

#include <QString>

// Estado del escáner Modbus que sobrevive a los cambios de pestaña: ajustes serie, puertos,
// dispositivos encontrados y ventanas de mapeo y de gráfica abiertas. Lo crea la pantalla principal.
class APP_EXPORT ModbusScannerController : public Notificador
{
    Q_OBJECT
public:
    explicit ModbusScannerController(QObject* padre = nullptr);
    ~ModbusScannerController() override;

    // Textos de partida de los ajustes serie.
    int baudios() const { return _baudios; }
    const QString& paridad() const { return _paridad; }
    const QString& esclavoDesde() const { return _esclavoDesde; }
    const QString& esclavoHasta() const { return _esclavoHasta; }
    const QString& tiempoEsperaMs() const { return _tiempoEsperaMs; }

    // Ventanas de gráfica abiertas (el controlador es su dueño).
    const GraficasAncladas& ventanasGrafica() const { return _ventanasGrafica; }
    bool tieneVentanaGrafica(int idGrafica) const;
    // Abre una ventana de gráfica con `grafica` y pasa a ser su dueño.
    void abrirVentanaGrafica(int idGrafica, GraficaMapeadoController* grafica);
    // La ventana sale del escáner (p. ej. al anclarla): deja de ser su dueño.
    GraficaMapeadoController* soltarVentanaGrafica(int idGrafica);

    // Detiene los trabajos y temporizadores del escáner.
    void dispose();
    bool desechado() const { return _desechado; }

private:
    int _baudios = 9600;
    QString _paridad = QStringLiteral("none");
    QString _esclavoDesde = QStringLiteral("1");
    QString _esclavoHasta = QStringLiteral("247");
    QString _tiempoEsperaMs = QStringLiteral("300");
    GraficasAncladas _ventanasGrafica;
    bool _desechado = false;
};
