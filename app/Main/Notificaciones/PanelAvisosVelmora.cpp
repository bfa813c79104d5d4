#include "PanelAvisosVelmora.h"

#include "AlarmasVelmoraServicio.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"

#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

PanelAvisosVelmora::PanelAvisosVelmora(bool colapsado, std::function<void()> expandir,
                                       std::function<void()> abrirAlarmas,
                                       std::function<void(qint64)> abrirInstalacion, QWidget* padre)
    : QWidget(padre), _colapsado(colapsado), _expandir(std::move(expandir)),
      _abrirAlarmas(std::move(abrirAlarmas)), _abrirInstalacion(std::move(abrirInstalacion))
{
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(sizeHint().height());
    connect(&AlarmasVelmoraServicio::instancia(), &AlarmasVelmoraServicio::reglasCambiadas, this,
            qOverload<>(&QWidget::update));
}

QSize PanelAvisosVelmora::sizeHint() const
{
    return {_colapsado ? 84 : 260, 52};
}

void PanelAvisosVelmora::pulsar()
{
    if (_colapsado) {
        if (_expandir)
            _expandir();
        return;
    }
    if (_abrirAlarmas)
        _abrirAlarmas();
}

void PanelAvisosVelmora::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        pulsar();
}

void PanelAvisosVelmora::paintEvent(QPaintEvent*)
{
    using namespace Tokens;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja = QRectF(rect()).adjusted(12, 4, -12, -4);
    p.setPen(QPen(QColor::fromRgba(bordeTarjeta), 1));
    p.setBrush(QColor::fromRgba(superficieSuave));
    p.drawRoundedRect(caja, 12, 12);
    const QRectF icono(caja.left() + (_colapsado ? (caja.width() - 22) / 2 : 12), caja.center().y() - 11, 22,
                       22);
    Iconos::monitorCorazon.pintar(p, icono, 20, QColor::fromRgba(rojoMarca));
    if (_colapsado)
        return;
    p.setPen(QColor::fromRgba(textoEncabezado));
    p.setFont(fuente(12.5, 600));
    p.drawText(QRectF(icono.right() + 10, caja.top(), caja.width() - 80, caja.height()),
               Qt::AlignLeft | Qt::AlignVCenter, u"Avisos"_s);
    p.setPen(QColor::fromRgba(textoTenue));
    p.setFont(fuente(12, 700));
    p.drawText(caja.adjusted(0, 0, -12, 0), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(AlarmasVelmoraServicio::instancia().numeroReglas()));
}
