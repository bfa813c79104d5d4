#pragma once

#include "app_export.h"

#include "Dravium/Alarma.h"
#include "Main/Compartido/EstiloAlarmas.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QWidget>

#include <chrono>
#include <optional>

class Animacion;

// Aspecto común de las alarmas del cloud: colores, píldora y punto de severidad, duraciones, origen,
// fechas en la hora de pared del cloud y el estado. Funciones puras (las duraciones leen el reloj).
namespace EstilosAlarmas {

using Duracion = std::chrono::seconds;

// Nada sin inicio; si no, el fin (o ahora, UTC, si sigue abierta) menos el inicio.
APP_EXPORT std::optional<Duracion> duracion(const Alarma& alarma);
// "—", "N min", "N h", "N h M min" o "N d" (divisiones que truncan hacia cero).
APP_EXPORT QString duracionTexto(std::optional<Duracion> d);
// "" sin duración; si no, "hace " + `duracionTexto`.
APP_EXPORT QString desdeTexto(std::optional<Duracion> d);
// Instalación · equipo · parámetro (este solo si no repite el mensaje); "—" si no queda nada.
APP_EXPORT QString origenAlarma(const Alarma& alarma);
// En la hora de pared del cloud: "dd/MM/yyyy HH:mm:ss" y "dd/MM HH:mm"; "—" sin instante.
APP_EXPORT QString fechaHoraLarga(const std::optional<QDateTime>& instante);
APP_EXPORT QString fechaHoraCorta(const std::optional<QDateTime>& instante);
// Abierta: rojo y la etiqueta de su estado; cerrada: verde y "Resuelta".
APP_EXPORT QColor colorEstado(const Alarma& alarma);
APP_EXPORT QString textoEstado(const Alarma& alarma);

} // namespace EstilosAlarmas

// Píldora de severidad: el color al 10 % de relleno, radio 12, la etiqueta en negrita del color;
// normal 11 px con relleno 10 × 4, compacta 10 px con 8 × 3.
class APP_EXPORT BadgeSeveridad : public QWidget
{
    Q_OBJECT
public:
    BadgeSeveridad(SeveridadAlarma severidad, bool compacto = false, QWidget* padre = nullptr);

    SeveridadAlarma severidad() const { return _severidad; }
    bool compacto() const { return _compacto; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    SeveridadAlarma _severidad;
    bool _compacto;
};

APP_EXPORT BadgeSeveridad* badgeSeveridad(SeveridadAlarma severidad, bool compacto = false,
                                          QWidget* padre = nullptr);

// Círculo del color de la severidad; mientras `pulsando` respira (1300 ms en cada sentido): escala
// 0,8 + 0,35·v y opacidad 0,55 + 0,45·v, con v la curva de entrada y salida.
class APP_EXPORT PuntoSeveridad : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds mediaRespiracion{1300};

    PuntoSeveridad(SeveridadAlarma severidad, double tamano, bool pulsando, QWidget* padre = nullptr);

    bool pulsando() const { return _pulsando; }
    void setPulsando(bool pulsando);
    // Escala y opacidad con que se pinta ahora.
    double escala() const;
    double opacidad() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    SeveridadAlarma _severidad;
    double _tamano;
    bool _pulsando = false;
    Animacion* _pulso;
};
