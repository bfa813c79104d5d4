/*
 * Turns the result of a probe into display text and icons, and supplies two small widgets. The
 * free functions keep no state: each maps its arguments to a text, a text with its accent colour,
 * or an icon. The pulsing dot instead owns a looping animation: every change requests a repaint,
 * and painting reads the opacity back from the animation's current value.
 */
#include "PiezasEscaner.h"

#include "TokensEscaner.h"

#include "Plataforma/Toolkit/Animacion.h"

#include <QPainter>
#include <QPixmap>

using namespace Qt::StringLiterals;

PiezasEscaner::EstadoRespuesta PiezasEscaner::describirRespuesta(CodigoRespuestaModbus codigo)
{
    using C = CodigoRespuestaModbus;
    switch (codigo) {
    case C::exito:
        return {u"Responde correctamente"_s, TokensEscaner::exito};
    case C::funcionIlegal:
        return {u"Responde (función no soportada)"_s, TokensEscaner::diferencia};
    case C::direccionIlegal:
        return {u"Responde (registro de prueba no soportado)"_s, TokensEscaner::diferencia};
    default:
        return {u"Responde con excepción: "_s % Modbus::nombreCodigo(codigo), TokensEscaner::diferencia};
    }
}

QString PiezasEscaner::lineaIdentificacion(const std::optional<ModbusDeviceIdInfo>& id)
{
    if (!id)
        return {};
    // Un modelo presente aunque vacío tapa el producto.
    const std::optional<QString>& segundo = id->modelName ? id->modelName : id->productName;
    QStringList partes;
    // Absent and empty parts are both skipped, so no separator is left dangling: vendor "A" with
    // an empty model gives "A", even when a product name exists.
    for (const auto* candidato : {&id->vendorName, &segundo})
        if (*candidato && !(*candidato)->isEmpty())
            partes << **candidato;
    return partes.join(u" · "_s);
}

QString PiezasEscaner::textoTiempo(std::chrono::microseconds tiempo)
{
    // Integer division drops the remainder: 12999 µs gives "12 ms" and 999 µs gives "0 ms".
    return QString::number(tiempo.count() / 1000) % u" ms"_s;
}

QIcon PiezasEscaner::iconoGlifo(IconoMaterial icono, int px, QRgb color)
{
    // Twice the pixels at a device pixel ratio of 2: for px = 20 the pixmap is 40x40, while the
    // painter still works in 20x20 logical units.
    QPixmap mapa(px * 2, px * 2);
    mapa.setDevicePixelRatio(2);
    mapa.fill(Qt::transparent);
    QPainter p(&mapa);
    p.setRenderHint(QPainter::Antialiasing);
    icono.pintar(p, QRectF(0, 0, px, px), px, QColor::fromRgba(color));
    p.end();
    return QIcon(mapa);
}

Badge::Badge(const QString& texto, QWidget* padre) : QLabel(texto, padre)
{
    setObjectName(u"badgeFuncion"_s);
    setFont(Tokens::fuente(11, 500));
    setStyleSheet(u"QLabel#badgeFuncion { background: "_s % Tokens::css(TokensEscaner::fondoBadge) %
                  u"; color: "_s % Tokens::css(TokensEscaner::textoBadge) % u"; border: 1px solid "_s %
                  Tokens::css(TokensEscaner::bordeBadge) % u"; border-radius: 6px; padding: 2px 7px; }"_s);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

PuntoPulsante::PuntoPulsante(QWidget* padre)
    : QWidget(padre), _pulso(new Animacion(TokensEscaner::pulso, this))
{
    _pulso->setCurva(Curva::entradaSalida());
    _pulso->setCurvaInversa(Curva::entradaSalida());
    connect(_pulso, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    _pulso->repetir(true);
    setFixedSize(sizeHint());
}

double PuntoPulsante::opacidad() const
{
    const double t = _pulso->valorCurvado();
    // Maps the curved value from 0..1 onto minimum..1; with a minimum of 0.35, a value of 0.5
    // gives 0.675.
    return TokensEscaner::opacidadPulsoMinima + (1.0 - TokensEscaner::opacidadPulsoMinima) * t;
}

QSize PuntoPulsante::sizeHint() const
{
    return {TokensEscaner::diametroPunto, TokensEscaner::diametroPunto};
}

void PuntoPulsante::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::conAlfa(TokensEscaner::sobreColor, opacidad()));
    p.drawEllipse(QRectF(rect()));
}
