/*
 * Turns the phase of a write confirmation into a badge: its colour, help text, tap rule, pulse,
 * position and painting. The functions hold no state, so the caller supplies the phase, the time
 * and the scale. The value from latido is meant to reach pintar as its escala, and caja gives the
 * rectangle to paint in.
 */
#include "IndicadorConfirmacion.h"

#include "Diagrama/Visor3D/TokensVisorDiagrama.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Curva.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace IndicadorConfirmacionInterno {
constexpr QRgb disco = Tokens::blanco;
constexpr char16_t reloj = 0xe8b5;
constexpr char16_t visto = 0xe86c;
constexpr char16_t aviso = 0xe002;
constexpr char16_t duda = 0xe887;
} // namespace IndicadorConfirmacionInterno

namespace IndicadorConfirmacion {

QRgb color(FaseConfirmacion fase)
{
    switch (fase) {
    case FaseConfirmacion::pendiente:
        return TokensVisorDiagrama::confirmacionPendiente;
    case FaseConfirmacion::confirmada:
        return TokensVisorDiagrama::confirmada;
    case FaseConfirmacion::noAplicada:
        return TokensVisorDiagrama::noAplicada;
    case FaseConfirmacion::sinConfirmar:
        break;
    }
    // The unconfirmed phase leaves the switch and lands here, so a value outside the enum gets
    // this colour too.
    return TokensVisorDiagrama::sinConfirmar;
}

QString ayuda(FaseConfirmacion fase, const std::optional<QString>& textoEquipo)
{
    switch (fase) {
    case FaseConfirmacion::pendiente:
        return u"Orden enviada. Esperando a que el equipo la aplique…"_s;
    case FaseConfirmacion::confirmada:
        return u"El equipo ha aplicado el cambio"_s;
    case FaseConfirmacion::noAplicada:
        // With a device value of "20 °C" the middle reads "(sigue en 20 °C)"; without one the
        // sentence simply closes.
        return u"El equipo no ha aplicado el cambio"_s +
               (textoEquipo ? u" (sigue en "_s + *textoEquipo + u")"_s : QString()) +
               u". Pulsa para cerrar el aviso."_s;
    case FaseConfirmacion::sinConfirmar:
        break;
    }
    return u"No se ha podido confirmar que el equipo lo aplicara. Pulsa para cerrar el aviso."_s;
}

bool pulsable(FaseConfirmacion fase)
{
    return fase == FaseConfirmacion::noAplicada || fase == FaseConfirmacion::sinConfirmar;
}

double latido(qint64 ms)
{
    // A negative time counts as 0. The phase then runs from 0 to 1799 and folds at 900: 450 and
    // 1350 ms both give u = 0.5, and 1800 ms starts again at 0.
    const qint64 fase = std::max<qint64>(0, ms) % (2 * medioLatidoMs);
    const double u = fase < medioLatidoMs ? static_cast<double>(fase) / medioLatidoMs
                                          : static_cast<double>(2 * medioLatidoMs - fase) / medioLatidoMs;
    return 0.85 + (1.1 - 0.85) * Curva::entradaSalida()(u);
}

QRectF caja(QSizeF tamano, double s)
{
    // For a content width of 100 and s = 20 the side is 12, x is 94 and y is -6, so the badge ends
    // at 106, 6 past the right edge.
    const double lado = 0.6 * s;
    return {tamano.width() - lado + 0.3 * s, -0.3 * s, lado, lado};
}

void pintar(QPainter& p, const QRectF& r, FaseConfirmacion fase, double escala)
{
    using namespace IndicadorConfirmacionInterno;
    const char16_t glifo = fase == FaseConfirmacion::pendiente    ? reloj
                           : fase == FaseConfirmacion::confirmada ? visto
                           : fase == FaseConfirmacion::noAplicada ? aviso
                                                                  : duda;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The origin moves to the centre before scaling, so the badge grows in place; c is therefore
    // centred on (0, 0).
    p.translate(r.center());
    p.scale(escala, escala);
    const QRectF c(-r.width() / 2, -r.height() / 2, r.width(), r.height());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(disco));
    p.drawEllipse(c);
    IconoMaterial(glifo).pintar(p, c, r.height(), QColor::fromRgba(color(fase)));
    p.restore();
}

} // namespace IndicadorConfirmacion
