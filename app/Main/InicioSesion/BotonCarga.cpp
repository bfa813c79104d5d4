#include "BotonCarga.h"

#include "Kit/Tokens.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

using namespace std::chrono_literals;

BotonCarga::BotonCarga(QString texto, QWidget* padre)
    : QWidget(padre), _texto(std::move(texto)), _fundido(new Animacion(200ms, this)),
      _giro(new Animacion(1000ms, this))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(_alto);
    setAccessibleName(_texto);
    connect(_fundido, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

void BotonCarga::setTexto(const QString& texto)
{
    _texto = texto;
    setAccessibleName(texto);
    update();
}

void BotonCarga::setOcupado(bool ocupado)
{
    if (ocupado == _ocupado)
        return;
    _ocupado = ocupado;
    setCursor(_ocupado ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (_ocupado) {
        _fundido->adelante();
        _giro->repetir(false);
    } else {
        _fundido->atras();
        _giro->detener();
    }
    update();
}

void BotonCarga::setTamanoTexto(double px)
{
    _tamanoTexto = px;
    update();
}

void BotonCarga::setRadio(double radio)
{
    _radio = radio;
    update();
}

void BotonCarga::setColorEncima(QColor color)
{
    _colorEncima = color;
    update();
}

void BotonCarga::setAlto(int alto)
{
    _alto = alto;
    setFixedHeight(alto);
}

double BotonCarga::fundido() const
{
    return _fundido->valor();
}

QSize BotonCarga::sizeHint() const
{
    return QSize(240, _alto);
}

void BotonCarga::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    QColor fondo = QColor::fromRgba(Tokens::rojoMarca);
    if (_encima && !_ocupado && _colorEncima.isValid())
        fondo = _colorEncima;
    if (_apretado && !_ocupado)
        fondo = fondo.darker(112);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(fondo);
    pintor.drawRoundedRect(QRectF(rect()), _radio, _radio);

    const double f = std::clamp(_fundido->valor(), 0.0, 1.0);
    if (f < 1.0) {
        pintor.setOpacity(1.0 - f);
        pintor.setPen(QColor::fromRgba(Tokens::blanco));
        pintor.setFont(
            Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), _tamanoTexto, QFont::Medium));
        pintor.drawText(rect(), Qt::AlignCenter, _texto);
    }
    if (f > 0.0) {
        // Círculo de progreso blanco que gira.
        pintor.setOpacity(f);
        const double d = std::min(24.0, height() * 0.5);
        const QRectF circulo(width() / 2.0 - d / 2, height() / 2.0 - d / 2, d, d);
        pintor.setPen(QPen(QColor::fromRgba(Tokens::blanco), 2.5, Qt::SolidLine, Qt::RoundCap));
        pintor.setBrush(Qt::NoBrush);
        const int inicio = static_cast<int>(std::lround(-_giro->valor() * 360.0 * 16));
        pintor.drawArc(circulo, inicio, 270 * 16);
    }
}

void BotonCarga::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton) {
        _apretado = true;
        update();
    }
}

void BotonCarga::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton || !_apretado)
        return;
    _apretado = false;
    update();
    // Mientras está ocupado no tiene acción.
    if (!_ocupado && rect().contains(evento->position().toPoint()))
        emit pulsado();
}

void BotonCarga::keyPressEvent(QKeyEvent* evento)
{
    if ((evento->key() == Qt::Key_Space || evento->key() == Qt::Key_Return ||
         evento->key() == Qt::Key_Enter) &&
        !_ocupado) {
        emit pulsado();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void BotonCarga::enterEvent(QEnterEvent*)
{
    _encima = true;
    update();
}

void BotonCarga::leaveEvent(QEvent*)
{
    _encima = false;
    _apretado = false;
    update();
}
