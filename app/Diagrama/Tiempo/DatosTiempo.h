#pragma once

#include "app_export.h"

#include "AvisosTiempo.h"
#include "PrevisionTiempo.h"

#include "Diagrama/Documento/ElementoTiempo.h"
#include "Diagrama/Escena/ValoresElemento.h"
#include "Kit/Pintores/IconoMaterial.h"

#include <QColor>
#include <QDate>

#include <array>
#include <memory>
#include <optional>

namespace IconosTiempo {
inline constexpr IconoMaterial gota{0xe798};        // water_drop_rounded
inline constexpr IconoMaterial rocio{0xe91c};       // opacity_rounded
inline constexpr IconoMaterial presion{0xe9e4};     // speed_rounded
inline constexpr IconoMaterial interior{0xea09};    // home_work_rounded
inline constexpr IconoMaterial lugar{0xe55f};       // place_rounded
inline constexpr IconoMaterial mundo{0xe80b};       // public_rounded
inline constexpr IconoMaterial cerrarFicha{0xe5cd}; // close_rounded
} // namespace IconosTiempo

// Una ficha de dato de la rejilla: destacada (puede ocupar dos columnas), su icono, su nombre y su valor.
struct APP_EXPORT FichaDatoTiempo
{
    bool destacado = false;
    IconoMaterial icono;
    QString nombre;
    QString valor;
    bool operator==(const FichaDatoTiempo&) const = default;
};

// Lo que dibujan todas las vistas del tiempo (`_Datos`): el elemento, la previsión mostrada, el estilo del
// texto, el color apagado, la unidad u (el tamaño del texto del elemento), los avisos y la lectura interior.
struct APP_EXPORT DatosTiempo
{
    std::shared_ptr<const ElementoTiempo> elemento;
    PrevisionTiempo prevision;
    EstiloTextoPintado estilo;
    QColor tenue;
    double unidad = 16;
    QList<AvisoTiempo> avisos;
    std::optional<double> interiorValor;
    std::optional<QString> interiorTexto;

    QString descripcion() const;
    std::array<QRgb, 2> cielo() const;
    QRgb acento() const { return cielo()[0]; }
    // El primer día de la previsión, o nulo.
    const DiaTiempo* hoy() const;
    // "Máx. 34°  ·  Mín. 19°" del primer día.
    std::optional<QString> maxMin() const;
    // La temperatura de ahora menos la interior.
    std::optional<double> diferencia() const;
    // Las fichas de datos, cada una solo cuando se conoce lo que muestra.
    QList<FichaDatoTiempo> datos() const;
    // El lugar del elemento, o su título sin lugar.
    QString lugar() const;
    // La misma vista para la ficha de detalle: texto oscuro, apagado gris, u = 16 y, sin avisos del
    // elemento, los de la previsión.
    DatosTiempo paraFicha() const;
};

namespace MedidasTiempo {

// El punto de rocío (Magnus, 17,62 y 243,12 °C) de una temperatura y una humedad; nada sin humedad (0 %).
APP_EXPORT std::optional<double> puntoRocio(double temperatura, double humedad);
// Las horas de la tira en ese ancho: ancho / 2,4u hacia abajo, de 3 a 12.
APP_EXPORT int horasVisibles(double ancho, double u);
// Las columnas de la rejilla de fichas: las dadas; si no, 4 desde 38u de ancho y 2 por debajo.
APP_EXPORT int columnasFichas(double ancho, double u, std::optional<int> dadas = std::nullopt);
// "Hoy", "Mañana" o el día de la semana.
APP_EXPORT QString textoDia(QDate fecha, QDate hoy);
// La línea del pie: "Datos: MET Norway" y, con la hora de actualización, " · previsión de las 9:05".
APP_EXPORT QString textoPie(const PrevisionTiempo& prevision);
// El redondeo de las vistas: la mitad, lejos del cero.
APP_EXPORT long long redondeo(double valor);

} // namespace MedidasTiempo

namespace MedidasTiempo {

// El aspecto de icono en una caja de w × h: de lado (icono a la izquierda de la temperatura) desde
// w ≥ 1,4h, si no apilado; el lado del icono y el tamaño de la temperatura.
struct APP_EXPORT MedidasIcono
{
    bool deLado = false;
    double icono = 0;
    double grados = 0;
};
APP_EXPORT MedidasIcono medidasIcono(QSizeF caja);

} // namespace MedidasTiempo
