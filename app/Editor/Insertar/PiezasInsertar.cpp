/*
 * Draws the small pieces shared across the insert menu: a keyboard key, the glyph of a category
 * and the picture of a tool. The key is measured first and then painted with that same measure, so
 * a layout that asks for the size agrees with what appears. A tool's picture is a live icon when
 * an illustration exists for it, and otherwise a tinted glyph cached as an image. The caller
 * passes the time in, and repaints for as long as the view reports that it is moving.
 */
#include "PiezasInsertar.h"

#include "Diagrama/Escena/IconoAsignadoWidget.h"
#include "Diagrama/Iconos/IlustracionesInsertar.h"
#include "Editor/Comun/NormalizarBusqueda.h"
#include "Editor/Comun/TokensInsertar.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;
namespace TI = TokensInsertar;

namespace PiezasInsertar {

namespace {
QFont fuenteTecla()
{
    return Tokens::fuente(10.5, 600);
}
} // namespace

QSizeF tamanoTecla(const QString& texto)
{
    // The 12 is twice 5 + 1 and the 4 is twice 1 + 1. A text 6.2 wide gives 7 + 12 = 19 and is
    // raised to 20; one 20.3 wide gives 33.
    const QFontMetricsF m(fuenteTecla());
    // Relleno 5 × 1 y el borde de 1 px a cada lado.
    return {std::max(20.0, std::ceil(m.horizontalAdvance(texto)) + 12), std::ceil(m.height()) + 4};
}

//   ╭─────╮
//   │ Tab │  borde 1 px, radio 5
//   ╰─────╯
//    ‾‾‾‾‾   sombra dura de 1 px
void pintarTecla(QPainter& p, QPointF origen, const QString& texto)
{
    const QRectF caja(origen, tamanoTecla(texto));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(TI::bordeTecla));
    // The shadow goes first, so the face covers all but its lowest strip. It reaches 1 px below
    // the size given by tamanoTecla, so a layout needs that extra pixel free.
    p.drawRoundedRect(caja.translated(0, 1), 5, 5);
    p.setBrush(QColor::fromRgba(TI::tecla));
    p.setPen(QPen(QColor::fromRgba(TI::bordeTecla), 1));
    // Half a pixel inwards, the 1 px stroke falls wholly inside the box instead of straddling its
    // edge; the radius shrinks by the same half.
    p.drawRoundedRect(caja.adjusted(0.5, 0.5, -0.5, -0.5), 4.5, 4.5);
    p.setPen(QColor::fromRgba(TI::textoTecla));
    p.setFont(fuenteTecla());
    p.drawText(caja, Qt::AlignCenter, texto);
    p.restore();
}

IconoCategoria _iconoCategoria(const QString& categoria)
{
    // The literals below must be written in normalized form, or their branch never matches and the
    // category gets the folder.
    const QString n = BusquedaEditor::_normalizar(categoria);
    if (n == u"basicos"_s)
        return {IconoMaterial(0xe1bd), true}; // now_widgets, contorno
    if (n == u"datos en vivo"_s)
        return {IconoMaterial(0xe51e), false}; // sensors
    if (n == u"formas"_s)
        return {IconoMaterial(0xe574), true}; // category, contorno
    if (n == u"reutilizar"_s)
        return {IconoMaterial(0xe98b), true}; // bookmarks, contorno
    return {IconoMaterial(0xe2c7), true};     // folder, contorno
}

} // namespace PiezasInsertar

VistaHerramienta::VistaHerramienta(const HerramientaInsertar& herramienta, bool activa, double tamano,
                                   bool quieta, qint64 ahoraMs)
    : _glifo(herramienta.icono), _tamano(tamano), _activa(activa), _quieta(quieta)
{
    // With no illustration, _definicion and _vivo stay null, and the other methods take that as
    // the sign to use the glyph.
    if (auto d = ilustracionInsertar(herramienta.ilustracion)) {
        _definicion = std::make_shared<const DefinicionIcono>(std::move(*d));
        const VarianteIcono* v = _definicion->variante(_activa ? u"activa"_s : u"reposo"_s);
        _vivo = std::make_unique<IconoVivo>(IconoVivo::Entrada{PunteroVariante(_definicion, v), _quieta,
                                                               _tamano, _definicion->id(), std::nullopt},
                                            ahoraMs);
        _vivo->fijarRect(QRectF(0, 0, _tamano, _tamano));
    }
}

VistaHerramienta::~VistaHerramienta() = default;

void VistaHerramienta::fijar(bool activa, bool quieta, qint64 ahoraMs)
{
    // An unchanged state returns before touching the live icon, so repeated calls with the same
    // values are harmless to a blend in progress.
    if (activa == _activa && quieta == _quieta)
        return;
    _activa = activa;
    _quieta = quieta;
    // The glyph looks the same in both states, so storing the flags is enough and its cached image
    // stays valid.
    if (!_vivo)
        return;
    const VarianteIcono* v = _definicion->variante(_activa ? u"activa"_s : u"reposo"_s);
    _vivo->fijar({PunteroVariante(_definicion, v), _quieta, _tamano, _definicion->id(), std::nullopt},
                 ahoraMs);
}

bool VistaHerramienta::animada(qint64 ahoraMs) const
{
    return _vivo && _vivo->animado(ahoraMs);
}

void VistaHerramienta::pintar(QPainter& p, QPointF esquina, qint64 ahoraMs)
{
    if (_vivo) {
        p.save();
        p.translate(esquina);
        ContextoPintura contexto;
        contexto.tiempoMs = ahoraMs;
        _vivo->pintar(p, contexto);
        p.restore();
        return;
    }
    // Sin dibujo: el glifo a media escala, pintado una vez por escala del dispositivo. En el acento también
    // resaltada: en blanco no se vería sobre el fondo claro de la caja.
    const double escala = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // Only the device scale can make the cache stale: size, glyph and colour do not change after
    // construction. A size of 33 at scale 1.25 gives 41.25, rounded up to 42 pixels a side.
    if (_glifoPintado.isNull() || _glifoPintado.devicePixelRatio() != escala) {
        const int lado = static_cast<int>(std::ceil(_tamano * escala));
        _glifoPintado = QImage(lado, lado, QImage::Format_ARGB32_Premultiplied);
        // Set before the painter opens, so that drawing below uses logical units and fills the
        // square at any scale.
        _glifoPintado.setDevicePixelRatio(escala);
        _glifoPintado.fill(Qt::transparent);
        QPainter q(&_glifoPintado);
        _glifo.pintar(q, QRectF(0, 0, _tamano, _tamano), _tamano / 2, QColor::fromRgba(TI::acento));
    }
    p.drawImage(esquina, _glifoPintado);
}

std::unique_ptr<VistaHerramienta> dibujoHerramienta(const HerramientaInsertar& herramienta, bool activa,
                                                    double tamano, bool quieta)
{
    // The starting time comes from the monotonic clock, so the times passed later to fijar, pintar
    // and animada must come from it too.
    return std::make_unique<VistaHerramienta>(herramienta, activa, tamano, quieta,
                                              Reloj::actual().monotonoMs().count());
}
