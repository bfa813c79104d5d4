#pragma once

#include "app_export.h"

#include "Dravium/ControlDravium.h"
#include "Dravium/ParametroControl.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <optional>

class ControlesController;
class Temporizador;
class QWidget;

// Estado y recorridos de una fila del panel de ajustes: el valor pendiente de los pasos, la repetición
// al mantener un botón, el menú de opciones y las escrituras por el controlador con la misma pregunta e
// informe que el diálogo del valor. Su identidad es la del grupo, "#" y el id del parámetro; sobrevive
// a las reconstrucciones del panel. Tras cada espera solo sigue si la fila vive.
class APP_EXPORT FilaAjuste final : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds esperaRepetir{380};
    static constexpr std::chrono::milliseconds periodoRepetir{70};
    static constexpr qint64 duracionEntradaMs = 320;
    static constexpr qint64 retrasoEntradaMs = 30;

    enum class Control
    {
        progreso,
        comando,
        opciones,
        numero
    };

    // `contexto`: el widget sobre el que se abren diálogos y mensajes.
    FilaAjuste(QString identidad, QWidget* contexto, QObject* padre = nullptr);
    ~FilaAjuste() override;

    const QString& identidad() const { return _identidad; }
    // Datos nuevos de la reconstrucción; un pendiente que el equipo ya muestra se suelta.
    void fijar(int indice, const ParametroControl& parametro, const std::optional<ControlDravium>& equipo,
               ControlesController* controlador, bool puedeEscribir);

    int indice() const { return _indice; }
    const ParametroControl& parametro() const { return _p; }
    const std::optional<ControlDravium>& equipo() const { return _equipo; }
    QString nombreEquipo() const { return _equipo ? _equipo->nombre : QString(); }
    bool escribiendo() const;
    bool escribible() const;
    QString motivoBloqueo() const;
    int decimales() const;
    double paso() const;
    QString texto(std::optional<double> valor, bool conUnidad = true) const;
    Control control() const;
    QList<std::pair<double, QString>> opciones() const;
    const std::optional<double>& pendiente() const { return _pendiente; }
    bool menuAbierto() const { return _menuAbierto; }
    bool encima() const { return _encima; }
    void fijarEncima(bool encima);
    bool repitiendo() const;
    // Progreso de la entrada (curva de salida cúbica), que empieza min(índice, 10) × 30 ms después de
    // crearse la fila.
    double entrada(qint64 ahoraMs) const;

    // Pasos: uno al pulsar, otro a los 380 ms y luego cada 70 ms hasta soltar.
    void empezarRepetir(double paso);
    void pararRepetir();
    void sumar(double paso);
    void descartar();

    QCoro::Task<> aplicar(double valor);
    QCoro::Task<> aplicarPendiente();
    QCoro::Task<> comando();
    // `ancla`: la píldora en coordenadas del widget de contexto; vacía si no está colocada.
    QCoro::Task<> elegirOpcion(QRectF ancla);
    QCoro::Task<> escribirExacto();

signals:
    void cambiado();

private:
    QString _identidad;
    QPointer<QWidget> _contexto;
    int _indice = 0;
    ParametroControl _p;
    std::optional<ControlDravium> _equipo;
    QPointer<ControlesController> _controlador;
    bool _puedeEscribir = false;
    std::optional<double> _pendiente;
    bool _menuAbierto = false;
    bool _encima = false;
    double _pasoRepetir = 0;
    qint64 _nacidaMs = 0;
    Temporizador* _espera;
    Temporizador* _repeticion;
};
