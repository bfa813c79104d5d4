#pragma once

#include "app_export.h"

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Documento/ElementoAlarmas.h"
#include "Diagrama/Documento/ElementoGrafica.h"
#include "Diagrama/Documento/ReferenciaParametro.h"
#include "Dravium/PoliticaAlarmas.h"
#include "Dravium/PoliticaGraficas.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <chrono>
#include <optional>

class ControlesController;
class DraviumCliente;
class PrecargaDiagrama;
class Temporizador;

// Una tarea del precargador: un medio, un tipo de letra, una serie de histórico o una lista de alarmas.
struct TareaPrecarga
{
    enum class Tipo
    {
        Ninguna,
        Medio,
        Fuente,
        Historico,
        Alarmas
    };

    Tipo tipo = Tipo::Ninguna;
    // URL del medio o familia del tipo de letra.
    QString texto;
    ReferenciaParametro referencia;
    RangoGraficaDiagrama rango = RangoGraficaDiagrama::unDia;
    bool fino = false;
    bool anterior = false;
    RangoAlarmasDiagrama rangoAlarmas = RangoAlarmasDiagrama::sieteDias;
};

// Trae en segundo plano, mientras se ve el diagrama de un enlace, lo que necesitarán sus otras
// pantallas: imágenes y SVG, tipos de letra, series de las gráficas y listas de alarmas. Una tarea cada
// vez, en el orden en que es más probable llegar a las pantallas, cediendo el paso al dibujo, con una
// pausa tras cada tarea que trabajó y una pasada nueva cada 120 s.
class APP_EXPORT PrecargadorDiagrama : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds retardoInicio{1500};
    static constexpr std::chrono::milliseconds pausaTrasTrabajo{120};
    static constexpr std::chrono::seconds entrePasadas{120};

    PrecargadorDiagrama(std::optional<QString> cloudId, Diagrama diagrama,
                        QPointer<ControlesController> controles, PoliticaAlarmas politicaAlarmas,
                        PoliticaGraficas politicaGraficas, QPointer<PrecargaDiagrama> cache,
                        bool puedeVerAlarmas, std::optional<QString> token, QObject* padre = nullptr);
    ~PrecargadorDiagrama() override;

    // La pantalla que se ve ahora; la siguiente pasada empieza por ella.
    void setPantallaActual(std::optional<QString> id) { _pantallaActual = std::move(id); }

    // Activo: una pasada 1500 ms después. `vista` dice si la vista sigue montada. Sin efecto si está
    // cerrado o ya activo.
    void iniciar(QWidget* vista);
    // Inactivo: una pasada en curso para antes de su siguiente tarea.
    void pausar();
    // Final: pausa y cierra su cliente del cloud.
    void cerrar();

    bool activo() const { return _activo; }
    bool cerrado() const { return _cerrado; }

    // Ids de las pantallas en el orden en que se precargan.
    QStringList ordenPantallas() const;
    // Las tareas de una pasada, en orden.
    QList<TareaPrecarga> tareas() const;

signals:
    // Tras cada pasada completa (para las pruebas y el registro).
    void pasadaTerminada();

private:
    QList<const PantallaDiagrama*> pantallasEnOrden() const;
    void programar(std::chrono::milliseconds espera);
    bool montada() const { return !_vista.isNull(); }
    // Una pasada; tras cada espera comprueba que el precargador vive, sigue activo y la vista montada.
    QCoro::Task<> pasada();
    QCoro::Task<bool> ejecutar(TareaPrecarga tarea);
    QCoro::Task<bool> medio(QString url);
    QCoro::Task<bool> historico(TareaPrecarga tarea);
    QCoro::Task<bool> alarmas(RangoAlarmasDiagrama rango);

    std::optional<QString> _cloudId;
    Diagrama _diagrama;
    QPointer<ControlesController> _controles;
    PoliticaAlarmas _politicaAlarmas;
    PoliticaGraficas _politicaGraficas;
    QPointer<PrecargaDiagrama> _cache;
    bool _puedeVerAlarmas;
    std::optional<QString> _token;
    std::optional<QString> _pantallaActual;
    QPointer<QWidget> _vista;
    Temporizador* _temporizador;
    QPointer<DraviumCliente> _cliente;
    QSet<QString> _mediosVistos;
    QSet<QString> _fuentesPedidas;
    bool _activo = false;
    bool _cerrado = false;
};
