#pragma once

#include "app_export.h"

#include "Diagrama/Documento/ElementoTiempo.h"
#include "Diagrama/Tiempo/AvisosTiempo.h"
#include "Diagrama/Tiempo/FichaTiempoColocacion.h"
#include "Diagrama/Tiempo/PrevisionTiempo.h"

#include <QWidget>

#include <functional>
#include <memory>

class Animacion;

// La ficha de detalle de un elemento del tiempo pequeño, en la capa de encima de la ventana junto al
// elemento (donde la coloca `DetalleTiempo::_ficha`): el lugar, la hora de ahora, las horas siguientes, los
// días, los avisos y cuándo se actualizó, con su botón de cerrar. Se abre creciendo del 90 al 100 % desde el
// lado del elemento (240 ms) y se cierra al revés (150 ms); lo que no cabe se desplaza con la rueda.
class APP_EXPORT FichaTiempoWidget final : public QWidget
{
public:
    struct Datos
    {
        std::shared_ptr<const ElementoTiempo> elemento;
        PrevisionTiempo prevision;
        QList<AvisoTiempo> avisos;
    };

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
    void pintarContenido(QPainter& p) const;

    Datos _datos;
    std::function<void()> _alCerrar;
    ColocacionFicha _colocacion;
    Animacion* _anim = nullptr;
    double _desplazamiento = 0;
};
