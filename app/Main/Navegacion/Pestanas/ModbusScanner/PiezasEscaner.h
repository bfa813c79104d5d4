#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/CodigoRespuestaModbus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/IdentificacionModbus.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QIcon>
#include <QLabel>
#include <QRgb>
#include <QString>
#include <QWidget>

#include <chrono>
#include <optional>

class Animacion;

// Los textos de una tarjeta de esclavo y las piezas pequeñas del escáner que usa también la ventana de
// mapeado: la insignia de una función y el punto que late.
namespace PiezasEscaner {

// Lo que dice una tarjeta del código de respuesta de la sonda: el texto y el color de acento.
struct EstadoRespuesta
{
    QString texto;
    QRgb acento = 0;
};
APP_EXPORT EstadoRespuesta describirRespuesta(CodigoRespuestaModbus codigo);
// El fabricante y el modelo (o el producto si no dio modelo), unidos con " · "; vacío si no queda nada.
APP_EXPORT QString lineaIdentificacion(const std::optional<ModbusDeviceIdInfo>& identificacion);
// Los milisegundos enteros de la sonda (truncados) y " ms".
APP_EXPORT QString textoTiempo(std::chrono::microseconds tiempo);

// Un glifo de "Material Icons Round" como icono de botón, de `px` de lado.
QIcon iconoGlifo(IconoMaterial icono, int px, QRgb color);

namespace Glifos {
inline constexpr IconoMaterial usb{0xe1e0};
inline constexpr IconoMaterial refrescar{0xe5d5};
inline constexpr IconoMaterial velocidad{0xe9e4};
inline constexpr IconoMaterial paridad{0xe429};
inline constexpr IconoMaterial rango{0xe242};
inline constexpr IconoMaterial desde{0xe5dc};
inline constexpr IconoMaterial hasta{0xe5dd};
inline constexpr IconoMaterial reloj{0xe425};
inline constexpr IconoMaterial buscar{0xe8b6};
inline constexpr IconoMaterial parar{0xe047};
inline constexpr IconoMaterial error{0xe001};
inline constexpr IconoMaterial exito{0xe92d};
inline constexpr IconoMaterial sensor{0xe51e};
inline constexpr IconoMaterial sensorTachado{0xe51f};
inline constexpr IconoMaterial chevron{0xe5cc};
inline constexpr IconoMaterial autodetectar{0xe663};
inline constexpr IconoMaterial dispositivos{0xe1b1};
} // namespace Glifos

} // namespace PiezasEscaner

// Insignia de una función de lectura: un rótulo gris pequeño con un borde fino.
class APP_EXPORT Badge final : public QLabel
{
    Q_OBJECT
public:
    explicit Badge(const QString& texto, QWidget* padre = nullptr);
};

// Punto blanco de 9 px que late sin fin (opacidad de 0,35 a 1 y vuelta, 900 ms cada sentido).
class APP_EXPORT PuntoPulsante final : public QWidget
{
    Q_OBJECT
public:
    explicit PuntoPulsante(QWidget* padre = nullptr);
    double opacidad() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    Animacion* _pulso;
};
