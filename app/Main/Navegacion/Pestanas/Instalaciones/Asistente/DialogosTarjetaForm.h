#pragma once

#include "app_export.h"

#include "Plataforma/Mapa/Mercator.h"

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class BotonTarjetaForm;
class QLabel;
class VistaMapa;

// Diálogo del mapa del asistente: un mapa grande en el que un clic fija el punto, con sus coordenadas, y
// "Confirmar ubicación" lo devuelve. Se cierra sin resultado con "Cancelar", su aspa o un clic fuera.
//
//   ┌ banda roja: icono | "Seleccionar ubicación" / "Pulsa en el mapa para fijar el punto" | ✕ ┐
//   ├ mapa (zoom 3 a 18), con la chincheta en el punto elegido                                 ┤
//   └ pie: "Lat: …  ·  Lng: …" | Cancelar | Confirmar ubicación                                ┘
class APP_EXPORT MapaSelectorDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr double zoomInicial = 6;
    static constexpr double zoomMinimo = 3;
    static constexpr double zoomMaximo = 18;

    MapaSelectorDialog(PosicionGeo centro, std::optional<PosicionGeo> elegido, QWidget* padre = nullptr);

    const std::optional<PosicionGeo>& elegido() const { return _elegido; }
    void elegir(const PosicionGeo& punto);
    VistaMapa* mapa() const { return _mapa; }
    BotonTarjetaForm* botonConfirmar() const { return _confirmar; }
    // El texto de las coordenadas del pie ("Lat: …  ·  Lng: …"), vacío sin punto.
    QString textoCoordenadas() const;

    // Abre el diálogo sobre la ventana (75 % de su alto, todo su ancho menos 16 px a cada lado) y espera
    // el punto confirmado. Reanuda en el hilo de la interfaz.
    static QCoro::Task<std::optional<PosicionGeo>> elegirEn(QWidget* contexto, PosicionGeo centro,
                                                            std::optional<PosicionGeo> elegido);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void actualizar();

    std::optional<PosicionGeo> _elegido;
    VistaMapa* _mapa;
    QWidget* _pin;
    QWidget* _coordenadas;
    QLabel* _textoCoordenadas;
    BotonTarjetaForm* _confirmar;
};

// La pregunta de una acción del asistente (eliminar, dar de baja, reactivar): título, mensaje, "Cancelar"
// y el botón de la acción, rojo de aviso si destruye algo. Verdadero solo si se pulsó la acción.
APP_EXPORT QCoro::Task<bool> preguntarAsistenteInstalacion(QWidget* contexto, QString accion, QString mensaje,
                                                           QString titulo, bool destructiva);
