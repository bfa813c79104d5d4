#pragma once

#include "app_export.h"

#include "Diagrama/Documento/ElementoTiempo.h"
#include "Diagrama/Tiempo/AvisosTiempo.h"
#include "Diagrama/Tiempo/FichaTiempoColocacion.h"
#include "Diagrama/Tiempo/PrevisionTiempo.h"
#include "Diagrama/Tiempo/VistaTiempo.h"

#include <QWidget>

#include <functional>
#include <memory>

class Animacion;
class TickerFotogramas;

// La ficha de detalle de un elemento del tiempo pequeño, en la capa de encima de la ventana junto al
// elemento (donde la coloca `DetalleTiempo::_ficha`): la portada con el tiempo de ahora y su botón de
// cerrar, las fichas de datos en dos columnas, los avisos, la tira de horas con su curva y el pie, en una
// tarjeta blanca (texto oscuro, u = 16). Se abre creciendo del 90 al 100 % desde el lado del elemento
// (240 ms) y se cierra al revés (150 ms); lo que no cabe se desplaza con la rueda. Su icono del cielo da la
// vuelta sobre la imagen guardada del resto, salvo con las animaciones desactivadas.
class APP_EXPORT FichaTiempoWidget final : public QWidget
{
public:
    // Los de las vistas del elemento, ya hechos para la ficha (`DatosTiempo::paraFicha`).
    using Datos = DatosTiempo;

    FichaTiempoWidget(Datos datos, std::function<void()> alCerrar, QWidget* padre);
    ~FichaTiempoWidget() override;

    // Se coloca para la ventana y el elemento (en coordenadas del padre) y se abre.
    void abrir(QSizeF ventana, const QRectF& aspecto);
    // Se cierra con su animación y luego llama a `hecho`.
    void cerrar(std::function<void()> hecho);
    const ColocacionFicha& colocacion() const { return _colocacion; }
    // El alto que pide todo su contenido.
    double altoContenido() const;
    // Dónde está el botón de cerrar (coordenadas propias).
    QRectF zonaCerrar() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;

private:
    void pintarContenido(QPainter& p);

    Datos _datos;
    // Medir la ficha también la dispone: se mide desde los métodos const.
    mutable VistaTiempo _vista;
    TickerFotogramas* _ticker = nullptr;
    qint64 _tiempoMs = 0;
    QImage _cache;
    double _dprCache = 0;
    std::function<void()> _alCerrar;
    ColocacionFicha _colocacion;
    Animacion* _anim = nullptr;
    double _desplazamiento = 0;
};
