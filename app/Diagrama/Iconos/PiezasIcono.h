#pragma once

#include "app_export.h"

#include "CapaIcono.h"
#include "DefinicionIcono.h"
#include "Forma.h"
#include "VarianteIcono.h"

#include <QList>
#include <QPointF>
#include <QRgb>
#include <QString>

#include <optional>

// Ladrillos con los que el catálogo integrado escribe sus dibujos: capas hechas en una sola expresión,
// colores con otro alfa o mezclados y las listas de animaciones que solo lleva el estado en marcha.
namespace PiezasIcono {

// Campos de una figura, en el orden en que se pueden nombrar: {.relleno = ..., .grosor = 2}.
struct Pintura
{
    std::optional<QRgb> relleno{};
    std::optional<QList<QRgb>> degradado{};
    std::optional<QRgb> trazo{};
    double grosor = 0;
    bool redondo = true;
    std::optional<QList<double>> guiones{};
    double opacidad = 1;
    QList<AnimIcono> anims{};
};

struct Grupo
{
    double girado = 0;
    QPointF pivote{50, 50};
    QPointF desplazado{0, 0};
    double escala = 1;
    std::optional<Forma> recorte{};
    double opacidad = 1;
    QList<AnimIcono> anims{};
};

struct Letra
{
    QRgb color = 0xFFFFFFFF;
    int peso = 800;
    double espaciado = 0;
    double opacidad = 1;
    QList<AnimIcono> anims{};
};

APP_EXPORT PunteroCapa forma(const Forma& f, Pintura p);
APP_EXPORT PunteroCapa grupo(QList<PunteroCapa> hijos, Grupo g = {});
APP_EXPORT PunteroCapa texto(const QString& t, double x, double y, double tamano, Letra l = {});

// Las animaciones solo cuando `si`; si no, ninguna.
inline QList<AnimIcono> si(bool condicion, QList<AnimIcono> anims)
{
    return condicion ? std::move(anims) : QList<AnimIcono>{};
}

// Opacidad de una parte que solo se ve cuando `visible`.
inline double siVisible(bool visible)
{
    return visible ? 1 : 0;
}

// El color con su alfa cambiado por `a` (0..1).
APP_EXPORT QRgb conAlfa(QRgb color, double a);
inline QRgb blanco(double a = 1)
{
    return conAlfa(0xFFFFFFFF, a);
}
// Mezcla de `color` hacia `destino` en la fracción `t`, canal a canal (también el alfa).
APP_EXPORT QRgb mezclar(QRgb color, QRgb destino, double t);

// Un estado con sus capas y el valor que lo elige; `tramo`, uno en marcha que elige el rango [minimo,
// maximo).
APP_EXPORT VarianteIcono estado(const QString& id, const QString& nombre, QList<PunteroCapa> capas,
                                std::optional<double> valor, bool activa);
APP_EXPORT VarianteIcono tramo(const QString& id, const QString& nombre, QList<PunteroCapa> capas,
                               std::optional<double> minimo, std::optional<double> maximo);

// Una definición sin grupo ni tinta.
APP_EXPORT PunteroIcono icono(const QString& id, const QString& nombre, QList<VarianteIcono> estados,
                              QList<PuertoIcono> puertos = {});

// Degradados comunes: metal claro de botones y esferas, acero de bridas y volantes, rojo de mandos.
inline const QList<QRgb> metal{0xFFE4E8EC, 0xFF9AA3AD, 0xFFE4E8EC};
inline const QList<QRgb> acero{0xFFD3D9E0, 0xFFA3ADB8, 0xFF727C88};
inline const QList<QRgb> rojo{0xFFF07167, 0xFFD63A2F, 0xFFA8261D};
inline constexpr QRgb tinta = 0xFF3A3F4A;
inline constexpr QRgb aguaAzul = 0xFF6A8FBF;
inline constexpr QRgb vacioGris = 0xFFDADDE2;

} // namespace PiezasIcono
