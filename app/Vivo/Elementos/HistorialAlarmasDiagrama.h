#pragma once

#include "app_export.h"

#include "PanelElementoDiagrama.h"

#include "Diagrama/Documento/ElementoAlarmas.h"
#include "Dravium/Alarma.h"
#include "Dravium/ControladorCloud.h"
#include "Dravium/PoliticaAlarmas.h"

#include <QCoroTask>

#include <QList>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

class DraviumCliente;
class PrecargaDiagrama;
class Temporizador;

// Vista del elemento de historial de alarmas: cabecera, fichas de severidad y rango, y la lista de
// alarmas del equipo (o de la instalación) leída del cloud a través de la caché del diagrama, releída
// cada 60 s en el visor y filtrada por la política del usuario y el elemento. Con la marca de muestra,
// las alarmas de ejemplo.
class APP_EXPORT HistorialAlarmasDiagrama final : public PanelElementoDiagrama
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds periodo{60};

    struct Entradas
    {
        std::shared_ptr<const ElementoAlarmas> elemento;
        std::optional<QString> cloudUuid;
        std::optional<QString> token;
        PoliticaAlarmas politica;
        bool puedeVerAlarmas = true;
        bool muestra = true;
        QPointer<PrecargaDiagrama> cache;
        // En el visor: relee cada 60 s y las filas se tocan.
        bool visor = false;
        // Tocar una fila (el detalle de la alarma); nulo: no se abre nada.
        std::function<void(const Alarma&)> alTocarAlarma;
        ControladorCloud::FabricaCliente fabrica = &ControladorCloud::fabricaPorDefecto;
    };

    HistorialAlarmasDiagrama(Entradas entradas, QSizeF tamano, QWidget* padre = nullptr);
    ~HistorialAlarmasDiagrama() override;

    RangoAlarmasDiagrama rango() const { return _rango; }
    const QSet<SeveridadAlarma>& niveles() const { return _niveles; }
    const std::optional<QList<Alarma>>& alarmas() const { return _alarmas; }
    QList<Alarma> filtradas() const;
    bool cargando() const { return _cargando; }
    bool error() const { return _error; }
    // El aviso del cuerpo, vacío con filas.
    QString avisoCuerpo() const;

    static constexpr qint64 duracionFichasMs = 160;
    static constexpr qint64 duracionFilaMs = 140;
    static constexpr qint64 duracionRuedaMs = 200;

    // El elemento (con sus estados aplicados) cambió: con otro rango o severidades se derivan de nuevo
    // (las fichas elegidas se pierden) y se vuelve a filtrar lo leído; con otro equipo principal se lee.
    void fijarElemento(std::shared_ptr<const ElementoAlarmas> elemento);
    // Cambió el entorno del visor: con otra política, lo mismo que con otro rango; con otro equipo de
    // la instalación, otro token u otro permiso, el cliente se cierra y se lee de nuevo.
    void fijarEntorno(const std::optional<QString>& cloudUuid, const std::optional<QString>& token,
                      const PoliticaAlarmas& politica, bool puedeVerAlarmas);
    const std::shared_ptr<const ElementoAlarmas>& elemento() const { return _e.elemento; }

    // Lo que hacen las fichas.
    void alternarSeveridad(SeveridadAlarma severidad);
    void elegirRango(RangoAlarmasDiagrama rango);
    QCoro::Task<> cargar();

    // Cajas (en unidades de diseño) de lo último pintado, para tocar.
    QList<QRectF> cajasFilas() const;
    std::optional<QRectF> cajaFichaRango(RangoAlarmasDiagrama rango) const;

    void pintarEn(QPainter& pintor) override;

signals:
    void alarmaTocada(const Alarma& alarma);
    void cambiado();

protected:
    void alPulsar(QPointF punto) override;
    void alSoltar(QPointF punto) override;
    void alMover(QPointF punto) override;
    void alSalir() override;
    bool alRueda(QPointF punto, double dy) override;
    bool pulsableEn(QPointF punto) const override;
    int casoCuerpo() const override;
    QRectF cajaCuerpo() const override { return _cuerpo; }

private:
    enum class Pieza
    {
        nada,
        severidad,
        rango,
        fila
    };
    struct Acierto
    {
        Pieza pieza = Pieza::nada;
        int indice = -1;
    };
    Acierto aciertoEn(QPointF punto) const;
    std::optional<QDateTime> desde() const;
    void avisar();
    void derivar();
    void pintarCuerpo(QPainter& pintor, double s, const QColor& c, const QColor& m, qint64 ms);
    void soltarCliente();

    Entradas _e;
    RangoAlarmasDiagrama _rango;
    QSet<SeveridadAlarma> _niveles;
    std::optional<QList<Alarma>> _alarmas;
    bool _cargando = false;
    bool _error = false;
    // Sube cuando una lectura en curso deja de valer (otro equipo u otro token).
    int _generacion = 0;
    DraviumCliente* _cliente = nullptr;
    Temporizador* _temporizador = nullptr;

    // Lo pintado: fichas, filas y la caja del cuerpo.
    QList<std::pair<QRectF, SeveridadAlarma>> _fichasSeveridad;
    QList<std::pair<QRectF, RangoAlarmasDiagrama>> _fichasRango;
    QList<QRectF> _filas;
    QList<Alarma> _filasAlarmas;
    QRectF _cuerpo;
    double _desplazamiento = 0;
    double _altoLista = 0;
    int _filaEncima = -1;
    QString _idEncima;
    Acierto _pulsado;
};
