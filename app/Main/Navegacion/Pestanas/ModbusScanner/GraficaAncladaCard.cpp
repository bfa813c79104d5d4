#include "GraficaAncladaCard.h"

#include "GraficaMapeadoController.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

using namespace Qt::StringLiterals;

GraficaAncladaCard::GraficaAncladaCard(GraficaMapeadoController* grafica, std::function<void()> eliminar,
                                       std::function<void()> sacar, QWidget* padre)
    : QWidget(padre), _grafica(grafica), _eliminar(std::move(eliminar)), _sacar(std::move(sacar))
{
    setMinimumHeight(150);
    if (_grafica)
        connect(_grafica, &GraficaMapeadoController::cambiado, this, qOverload<>(&QWidget::update));
}

QString GraficaAncladaCard::ayudaSacar() const
{
    return _sacar ? u"Sacar como ventana flotante"_s : u"Ve a la pestaña del Escáner Modbus para sacarla"_s;
}

void GraficaAncladaCard::pulsarEliminar()
{
    if (_eliminar)
        _eliminar();
}

void GraficaAncladaCard::pulsarSacar()
{
    if (_sacar)
        _sacar();
}

QRectF GraficaAncladaCard::rectSacar() const
{
    return QRectF(width() - 60, 6, 24, 24);
}

QRectF GraficaAncladaCard::rectEliminar() const
{
    return QRectF(width() - 32, 6, 24, 24);
}

bool GraficaAncladaCard::event(QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        if (rectSacar().contains(ayuda->pos()))
            QToolTip::showText(ayuda->globalPos(), ayudaSacar(), this);
        else if (rectEliminar().contains(ayuda->pos()))
            QToolTip::showText(ayuda->globalPos(), u"Eliminar gráfica"_s, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(evento);
}

void GraficaAncladaCard::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    if (rectSacar().contains(evento->position()))
        pulsarSacar();
    else if (rectEliminar().contains(evento->position()))
        pulsarEliminar();
}

void GraficaAncladaCard::paintEvent(QPaintEvent*)
{
    using namespace Tokens;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(bordeTarjeta), 1));
    p.setBrush(QColor::fromRgba(blanco));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.setPen(QColor::fromRgba(textoFuerte));
    p.setFont(fuente(12.5, 700));
    p.drawText(QRectF(12, 6, width() - 80, 24), Qt::AlignLeft | Qt::AlignVCenter,
               u"Esclavo "_s + QString::number(_grafica ? _grafica->esclavo() : 0));
    Iconos::subirACarpeta.pintar(
        p, rectSacar(), 18, _sacar ? QColor::fromRgba(iconoAccion) : QColor::fromRgba(iconoDeshabilitado));
    Iconos::cerrar.pintar(p, rectEliminar(), 18, QColor::fromRgba(iconoAccion));
    p.setPen(QColor::fromRgba(textoTenue));
    p.setFont(fuente(12));
    p.drawText(QRectF(12, 36, width() - 24, height() - 48), Qt::AlignCenter, u"Sin datos todavía"_s);
}
