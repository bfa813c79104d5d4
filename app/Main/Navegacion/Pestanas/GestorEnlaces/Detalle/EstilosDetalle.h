#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "TokensDetalle.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class Animacion;

// Piezas comunes de las pestañas de detalle de una instalación (controles, alarmas, actividad, el
// histórico de alarmas y la gráfica de un parámetro): un mismo aspecto en todas. Ninguna guarda
// estado aparte de lo que pinta.

// Chip pulsable: relleno de `colorActivo` y texto blanco si está activo, gris claro y texto gris si
// no; radio 16, relleno 12 × 6, texto 12 seminegrita, icono opcional de 13 a 5 px del texto. Solo
// avisa del toque: quien llama decide qué está activo.
class APP_EXPORT ChipFiltro : public QWidget
{
    Q_OBJECT
public:
    ChipFiltro(const QString& etiqueta, bool activo, QRgb colorActivo = TokensDetalle::acento,
               IconoMaterial icono = {}, QWidget* padre = nullptr);

    const QString& etiqueta() const { return _etiqueta; }
    bool activo() const { return _activo; }
    void setActivo(bool activo);
    QColor colorRelleno() const;
    QColor colorTexto() const;

    QSize sizeHint() const override;

signals:
    void tocado();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    QString _etiqueta;
    bool _activo;
    QRgb _colorActivo;
    IconoMaterial _icono;
};

// Etiqueta pequeña: el color al 12 % de relleno, radio 10, relleno 7 × 2, texto negrita 10 del color.
class APP_EXPORT EtiquetaEstado : public QWidget
{
    Q_OBJECT
public:
    EtiquetaEstado(const QString& texto, const QColor& color, QWidget* padre = nullptr);

    const QString& texto() const { return _texto; }
    const QColor& color() const { return _color; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString _texto;
    QColor _color;
};

// Tarjeta blanca de los estados vacíos (radio 10, borde de 1 px, 48 px arriba y abajo) con un texto
// centrado, 14, gris; o, si se crea para la carga, un indicador circular en el rojo de acento.
class APP_EXPORT TarjetaMensaje : public QWidget
{
    Q_OBJECT
public:
    explicit TarjetaMensaje(const QString& texto, QWidget* padre = nullptr);
    // Tarjeta de carga.
    explicit TarjetaMensaje(QWidget* padre = nullptr);

    const QString& texto() const { return _texto; }
    bool cargando() const { return _giro != nullptr; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    QString _texto;
    Animacion* _giro = nullptr;
};

APP_EXPORT ChipFiltro* chipFiltro(const QString& etiqueta, bool activo, std::function<void()> alTocar,
                                  QRgb colorActivo = TokensDetalle::acento, IconoMaterial icono = {},
                                  QWidget* padre = nullptr);
APP_EXPORT EtiquetaEstado* etiquetaEstado(const QString& texto, const QColor& color,
                                          QWidget* padre = nullptr);
APP_EXPORT TarjetaMensaje* tarjetaMensaje(const QString& texto, QWidget* padre = nullptr);
APP_EXPORT TarjetaMensaje* tarjetaCargando(QWidget* padre = nullptr);
// Cabecera de columna de una tabla: el texto en mayúsculas, 11 seminegrita, espaciado 0,4, gris.
APP_EXPORT QWidget* cabeceraColumna(const QString& etiqueta, QWidget* padre = nullptr);
