#pragma once

#include "Kit/Pintores/IconoMaterial.h"
#include "TokensPanelDiagrama.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// Piezas de dibujo comunes de los paneles de elementos, en unidades de diseño.
namespace PiezasPanel {

inline constexpr QRgb acento = TokensPanelDiagrama::acento;

inline constexpr IconoMaterial campana{0xe7f4};
inline constexpr IconoMaterial candado{0xe897};
inline constexpr IconoMaterial checkCirculo{0xe86c};
inline constexpr IconoMaterial sinNube{0xe2c1};
inline constexpr IconoMaterial chip{0xe322};
inline constexpr IconoMaterial afinar{0xe429};
inline constexpr IconoMaterial buscar{0xe8b6};
inline constexpr IconoMaterial buscarNada{0xea76};
inline constexpr IconoMaterial bandeja{0xe156};
inline constexpr IconoMaterial borrar{0xe5cd};
inline constexpr IconoMaterial carpeta{0xe2c7};
inline constexpr IconoMaterial carpetaAbierta{0xe2c8};
inline constexpr IconoMaterial desplegar{0xe5cf};
inline constexpr IconoMaterial rayo{0xea0b};
inline constexpr IconoMaterial menos{0xe15b};
inline constexpr IconoMaterial mas{0xe145};
inline constexpr IconoMaterial check{0xe5ca};
inline constexpr IconoMaterial deshacer{0xe166};

// Tipo de letra de la aplicación a `tamano` unidades con ese peso.
QFont fuente(double tamano, int peso = 400);
QColor conOpacidad(QColor color, double opacidad);
// Texto de una línea recortado con puntos suspensivos dentro de `rect`.
void texto(QPainter& p, const QRectF& rect, const QString& texto, const QFont& fuente, const QColor& color,
           Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter);
// Hasta `lineas` líneas, la última recortada.
void textoLineas(QPainter& p, const QRectF& rect, const QString& texto, const QFont& fuente,
                 const QColor& color, int lineas);
double anchoTexto(const QString& texto, const QFont& fuente);
void icono(QPainter& p, IconoMaterial icono, const QPointF& centro, double tamano, const QColor& color);
// Rueda de progreso: un arco de tres cuartos que gira con el reloj.
void rueda(QPainter& p, const QRectF& rect, double trazo, const QColor& color, qint64 ms);
// Aviso centrado: icono, hueco y texto centrado.
void aviso(QPainter& p, const QRectF& rect, IconoMaterial icono, const QString& texto, const QFont& fuente,
           const QColor& color, double s);

} // namespace PiezasPanel
