#pragma once

#include "CapaIcono.h"
#include "PiezasIcono.h"

#include <QList>
#include <QRgb>

// Piezas de los dibujos de las salas: el estado para el que se dibuja, la luz de la sala, los contenidos
// de cada sala y las partes que comparten varias.
namespace PiezasSala {

enum class EstadoSala
{
    normal,
    uso,
    alarma,
};

enum class Luz
{
    techo,
    calida,
    fria,
    cielo,
};

// Contenido de una sala: las mismas capas, del mismo tipo y en el mismo orden en los tres estados.
using Contenido = QList<PunteroCapa> (*)(EstadoSala);

// El trazo es el de PiezasIcono::tinta.
inline constexpr QRgb piel = 0xFFF2C9A0;
inline constexpr QRgb blancoOpaco = 0xFFFFFFFF;

// Contenidos de las salas de hospital.
QList<PunteroCapa> tac(EstadoSala e);
QList<PunteroCapa> resonancia(EstadoSala e);
QList<PunteroCapa> rayos(EstadoSala e);
QList<PunteroCapa> quirofano(EstadoSala e);
QList<PunteroCapa> uci(EstadoSala e);
QList<PunteroCapa> laboratorio(EstadoSala e);
QList<PunteroCapa> recepcion(EstadoSala e);
QList<PunteroCapa> espera(EstadoSala e);
QList<PunteroCapa> descanso(EstadoSala e);

// Contenidos de las salas al aire libre.
QList<PunteroCapa> parking(EstadoSala e);
QList<PunteroCapa> terraza(EstadoSala e);
QList<PunteroCapa> cubierta(EstadoSala e);
QList<PunteroCapa> exterior(EstadoSala e);

// Contenidos de las salas técnicas.
QList<PunteroCapa> servidores(EstadoSala e);
QList<PunteroCapa> maquinas(EstadoSala e);

// Contenidos de las salas del edificio.
QList<PunteroCapa> salaGenerica(EstadoSala e);
QList<PunteroCapa> oficina(EstadoSala e);
QList<PunteroCapa> habitacion(EstadoSala e);
QList<PunteroCapa> cocina(EstadoSala e);
QList<PunteroCapa> almacen(EstadoSala e);
QList<PunteroCapa> camara(EstadoSala e);

// Busto de una persona centrado en x, hombros en y 46 y el torso cortado en y 58 (dos capas).
QList<PunteroCapa> persona(QRgb color, double x);
// Ventana con el borde izquierdo en x 16: cristal y dos barras que se cruzan en su centro (tres capas).
QList<PunteroCapa> ventana(EstadoSala e, double y, double ancho, double alto);
// Nube cerrada anclada en su punto inferior izquierdo (x, y + 8s) y escalada por s.
Forma nube(double x, double y, double s);

} // namespace PiezasSala
