/*
 * Draws one link card and turns mouse input on it into the signals pulsada, fijarPedido and
 * editarPedido. Data arrives through the constructor or actualizar, which start the animations,
 * rebuild the child with the readings and ask the media cache for images. Changes to the body go
 * through _cambiarCuerpo, which drops the saved picture and repaints the whole card, while the
 * alarm pulse repaints a small square. paintEvent uses that difference: a full repaint renders the
 * body and the blur under the alarm badge again, a partial one reuses the saved images. Badges are
 * painted last, in widget coordinates, from the same rectangles that serve clicks and tooltips.
 */
#include "TarjetaEnlace.h"

#include "PildorasPortada.h"

#include "Kit/Efectos/CristalLiquido.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Rejilla/TokensTarjetaEnlace.h"
#include "Kit/Tokens.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Medios/CacheMedios.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Desenfoque.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QCoroTask>

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QToolTip>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace TokensTarjeta = TokensTarjetaEnlace;

namespace TarjetaEnlaceInterno {

constexpr char16_t iconoEnlace = 0xe157;    // link
constexpr char16_t iconoCarpeta = 0xe2c7;   // folder
constexpr char16_t iconoMando = 0xe8c7;     // settings_remote
constexpr char16_t iconoCancelar = 0xe5c9;  // cancel
constexpr char16_t iconoEditar = 0xe3c9;    // edit
constexpr char16_t iconoCampana = 0xe7f7;   // notifications_active
constexpr char16_t iconoChincheta = 0xf10d; // push_pin
constexpr double margenInsignia = 10;
constexpr double radioCuerpo = 20;

// Con «Reducir movimiento» nada se anima: los valores saltan a su destino.
bool quieto()
{
    return Movimiento::instancia().animacionesDesactivadas();
}

QFont fuenteTarjeta(double tamano, int peso, const QString& familia = {})
{
    return Fuentes::fuente(familia, tamano, static_cast<QFont::Weight>(peso));
}

QFont fuenteTitulo(double tamano)
{
    return fuenteTarjeta(tamano, 400, u"Boogaloo"_s);
}

// Sombra de una forma: `alfa` de negro, desplazada `dy` y desenfocada `blur` (el radio de la forma de
// los navegadores: sigma = blur / 2). La de la misma forma con los mismos valores sale de `guardadas`.
void sombra(QPainter& p, const QPainterPath& forma, double alfa, double dy, double blur,
            QList<TarjetaEnlace::SombraGuardada>& guardadas)
{
    // The box grows by blur on every side and moves down by dy, so the blurred edge has room. A 30
    // × 30 shape at (10, 10) with blur 8 and dy 2 gives a 46 × 46 box at (2, 4).
    const QRectF caja = forma.boundingRect().adjusted(-blur, -blur + dy, blur, blur + dy);
    const double ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // The path comparison includes its coordinates, so a badge that moves after a resize misses
    // here and gets a new shadow. The pixel ratio is part of the key because the picture is stored
    // in device pixels.
    for (const auto& g : std::as_const(guardadas))
        if (g.alfa == alfa && g.dy == dy && g.blur == blur && g.ratio == ratio && g.forma == forma) {
            p.drawImage(caja.topLeft(), g.imagen);
            return;
        }
    QImage img((caja.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (img.isNull())
        return;
    img.setDevicePixelRatio(ratio);
    img.fill(Qt::transparent);
    {
        QPainter q(&img);
        q.setRenderHint(QPainter::Antialiasing);
        // Moves the box corner to the image origin and drops the shape by dy. In the example above
        // the top edge lands at 10 - 4 + 2 = 8, which leaves the full blur margin free above it.
        q.translate(-caja.topLeft() + QPointF(0, dy));
        q.fillPath(forma, Tokens::conAlfa(Tokens::negro, alfa));
    }
    // The blur works on device pixels, so sigma is scaled too: blur 8 at ratio 2 gives 8.
    const QImage borrosa = Desenfoque::aplicar(img, blur / 2 * ratio);
    // Las de las insignias que se ven (tres a lo sumo) y las de un tamaño anterior.
    constexpr qsizetype maximo = 6;
    // The oldest entry goes first; a hit does not move an entry forward.
    if (guardadas.size() >= maximo)
        guardadas.removeFirst();
    guardadas.append({forma, alfa, dy, blur, ratio, borrosa});
    p.drawImage(caja.topLeft(), borrosa);
}

// Cada color por su luminancia (0,2126 R + 0,7152 G + 0,0722 B).
QImage enGris(QImage img)
{
    // Non-premultiplied pixels are needed here: with premultiplied ones the channels would already
    // be darkened by alpha and qRgba would store a wrong colour. Alpha is kept as it was. Pure red
    // becomes 0.2126 × 255 ≈ 54.
    img = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* fila = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = fila[x];
            const int l = qRound(0.2126 * qRed(c) + 0.7152 * qGreen(c) + 0.0722 * qBlue(c));
            fila[x] = qRgba(l, l, l, qAlpha(c));
        }
    }
    return img;
}

QSizeF tamanoFicha()
{
    const QFontMetricsF m(fuenteTarjeta(10.5, 700));
    // Left padding 9, icon 13, gap 4, text and right padding 9. _pintarInsignias starts the text
    // at 26 = 9 + 13 + 4, so both places must change together. The height is at least 4 + 13 + 4 =
    // 21.
    return {9 + 13 + 4 + m.horizontalAdvance(u"Deshabilitado"_s) + 9, 4 + std::max(13.0, m.height()) + 4};
}

QSizeF tamanoBadge(int total)
{
    const QFontMetricsF m(fuenteTarjeta(14, 800));
    // Padding 10, bell box 26, gap 6, digits, padding 10, with a fixed height of 40. centroPulso
    // and the text offset of 42 in _pintarInsignias depend on these parts, and so does the step of
    // 46 in insignias (40 plus a gap of 6).
    return {10 + 26 + 6 + m.horizontalAdvance(QString::number(total)) + 10, 7 + 26 + 7};
}

} // namespace TarjetaEnlaceInterno

// Splits a text into at most `maximo` lines that fit `ancho`, and marks the last one with an
// ellipsis when there was more. The whole text is laid out first, since only the total number of
// lines tells whether something is left over.
QStringList lineasDeTexto(const QString& texto, const QFont& f, double ancho, int maximo, bool* cortado)
{
    QStringList salida;
    // Reset before the early return, so the caller gets a defined value for empty text or no width
    // too. The pointer may be null.
    if (cortado)
        *cortado = false;
    if (texto.isEmpty() || ancho <= 0)
        return salida;
    QTextLayout disposicion(texto, f);
    QTextOption opcion;
    // A word longer than the line is broken inside instead of running past the edge.
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    disposicion.setTextOption(opcion);
    disposicion.beginLayout();
    QList<std::pair<int, int>> tramos;
    while (true) {
        QTextLine l = disposicion.createLine();
        if (!l.isValid())
            break;
        l.setLineWidth(ancho);
        tramos.append({l.textStart(), l.textLength()});
    }
    disposicion.endLayout();
    const QFontMetricsF m(f);
    for (int i = 0; i < tramos.size() && i < maximo; ++i) {
        QString linea = texto.mid(tramos[i].first, tramos[i].second);
        // The last visible line takes all the remaining text, not just its own stretch, and is
        // then elided to the width. With 5 stretches and a maximum of 2, the second line starts at
        // stretch 2 and runs on until the width is used up. The ellipsis is appended beforehand so
        // that it shows even if collapsing the spaces makes the rest fit.
        if (i == maximo - 1 && tramos.size() > maximo) {
            linea = m.elidedText(texto.mid(tramos[i].first).simplified() + u"…"_s, Qt::ElideRight, ancho);
            if (cortado)
                *cortado = true;
        }
        // A wrapped stretch can keep the space at which it was broken, which would push centred
        // text to one side.
        salida.append(linea.trimmed());
    }
    return salida;
}

PaletaConexion PaletaConexion::de(EstadoConexion estado)
{
    switch (estado) {
    case EstadoConexion::cargando:
        return {QColor::fromRgba(TokensTarjeta::grisAcento), QColor::fromRgba(TokensTarjeta::grisClaro),
                QColor::fromRgba(TokensTarjeta::grisFondoDesde),
                QColor::fromRgba(TokensTarjeta::grisFondoHasta)};
    case EstadoConexion::conectada:
        return {QColor::fromRgba(TokensTarjeta::verdeAcento), QColor::fromRgba(TokensTarjeta::verdeClaro),
                QColor::fromRgba(TokensTarjeta::verdeAcento),
                QColor::fromRgba(TokensTarjeta::verdeFondoHasta)};
    case EstadoConexion::comoSiempre:
        break;
    }
    // Red is the ordinary palette. It sits after the switch so that every path returns a value.
    return {QColor::fromRgba(TokensTarjeta::rojoAcento), QColor::fromRgba(TokensTarjeta::rojoClaro),
            QColor::fromRgba(TokensTarjeta::rojoFondoDesde), QColor::fromRgba(TokensTarjeta::rojoFondoHasta)};
}

PaletaConexion PaletaConexion::lerp(const PaletaConexion& a, const PaletaConexion& b, double t)
{
    const auto m = [t](const QColor& x, const QColor& y) { return Tokens::mezclar(x.rgba(), y.rgba(), t); };
    return {m(a.acento, b.acento), m(a.acentoClaro, b.acentoClaro), m(a.fondoDesde, b.fondoDesde),
            m(a.fondoHasta, b.fondoHasta)};
}

// Members are initialised in the order the class declares them: _datos has to come before
// _paletaDesde, which reads the connection state from it, and _paletaDesde before _paletaHacia,
// which copies it. With both palettes equal, the card opens in its final colours with no
// transition.
TarjetaEnlace::TarjetaEnlace(Datos datos, QWidget* padre)
    : QWidget(padre), _datos(std::move(datos)), _hover(new Animacion(220ms, this)),
      _entrada(new Animacion(800ms, this)), _cambioConexion(new Animacion(650ms, this)),
      _pulso(new Animacion(1400ms, this)), _aparicionImagen(new Animacion(150ms, this)),
      _giro(new Animacion(1000ms, this)), _paletaDesde(PaletaConexion::de(_datos.estadoConexion)),
      _paletaHacia(_paletaDesde)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    _hover->setCurva(Curva::salida());
    _entrada->setCurva(Curva::salidaCubica());
    _cambioConexion->setCurva(Curva::entradaSalidaCubica());
    // Starts at the end of its run: there is no colour change pending until actualizar brings
    // another state.
    _cambioConexion->setValor(1);
    _pulso->setCurva(Curva::entradaSalida());
    _aparicionImagen->setValor(1);
    // Each step of these five alters something drawn in the body, so each one discards the saved
    // picture and repaints the whole card.
    for (Animacion* a : {_hover, _entrada, _cambioConexion, _aparicionImagen, _giro})
        connect(a, &Animacion::cambiado, this, [this] { _cambiarCuerpo(); });
    // El pulso solo mueve el disco y la campana: se repinta su cuadrado, no la tarjeta.
    connect(_pulso, &Animacion::cambiado, this, [this] {
        // Without alarms there is no rectangle, so a pulse that keeps running causes no repaint.
        if (const auto r = zonaPulso())
            update(*r);
    });
    if (TarjetaEnlaceInterno::quieto())
        _entrada->setValor(1);
    else
        _entrada->adelante();
    if (_datos.alarmas > 0 && !TarjetaEnlaceInterno::quieto())
        _pulso->repetir(true);
    _rehacerValores();
    _cargarImagen();
    _cargarCapas();
}

TarjetaEnlace::~TarjetaEnlace() = default;

// Takes new data and animates just what differs. The comparisons with the old data have to come
// before the move into _datos, and the loads and the layout after it, because they read the new
// values.
void TarjetaEnlace::actualizar(Datos datos)
{
    // The size counts as a change because the child is built with a flag for the small size, and
    // the disabled state because it removes the child. When none of these changes, the existing
    // child just receives the new readings.
    const bool otrosValores = !(datos.valores == _datos.valores) || datos.tamano != _datos.tamano ||
                              datos.deshabilitado != _datos.deshabilitado;
    if (datos.estadoConexion != _datos.estadoConexion) {
        // Starts from the colours on screen at this moment. If a change to green is half done when
        // another state arrives, the new transition leaves from that mix without a jump. It must
        // run before _paletaHacia and the animation are touched, since paleta() reads both.
        _paletaDesde = paleta();
        _paletaHacia = PaletaConexion::de(datos.estadoConexion);
        _cambioConexion->setValor(0);
        if (TarjetaEnlaceInterno::quieto())
            _cambioConexion->setValor(1);
        else
            _cambioConexion->adelante(0.0);
    }
    // Started on the step from zero to some alarms; going from 2 to 3 leaves the running pulse
    // alone instead of restarting it.
    if (datos.alarmas > 0 && _datos.alarmas == 0 && !TarjetaEnlaceInterno::quieto())
        _pulso->repetir(true);
    _datos = std::move(datos);
    if (otrosValores)
        _rehacerValores();
    else if (_valores)
        _valores->setLecturas(_datos.lecturas);
    _cargarImagen();
    _cargarCapas();
    _colocar();
    _cambiarCuerpo();
}

// The way in for any change to what _pintarCuerpo draws. The full update() matters as much as
// dropping the picture: it makes zonaSoloViva false, and that is what renews the grey body and the
// blur under the alarm badge. A partial update would leave those two out of date.
void TarjetaEnlace::_cambiarCuerpo()
{
    _cuerpoGuardado = QImage();
    update();
}

PaletaConexion TarjetaEnlace::paleta() const
{
    return PaletaConexion::lerp(_paletaDesde, _paletaHacia, _cambioConexion->valorCurvado());
}

QColor TarjetaEnlace::acento() const
{
    // A group keeps its own fixed accent whatever the connection state; its fallback background
    // still follows the palette.
    return _datos.esGrupo ? QColor::fromRgba(TokensTarjeta::acentoGrupo) : paleta().acento;
}

double TarjetaEnlace::hover() const
{
    // A disabled card reads as not hovered, so neither the zoom nor the circles react, although
    // the animation itself still runs on enter and leave.
    return _datos.deshabilitado ? 0.0 : _hover->valorCurvado();
}

// Width in pixels to which a loaded image is reduced. The 1.15 leaves room for the 1.08 zoom on
// hover, and rounding up to a multiple of 40 makes nearby card widths share one result. An area
// 250 wide at ratio 1 gives 287.5, so 320; at ratio 2 it gives 575, so 600. A width of 0 gives 0,
// which the callers take as "do not scale".
int TarjetaEnlace::anchoDecodificacion(double anchoArea, double ratio)
{
    return static_cast<int>(std::ceil(anchoArea * ratio * 1.15 / 40.0)) * 40;
}

// Top of the pin badge, with the same steps that insignias() adds up: 10 or 38 at the start, plus
// 46 for the alarm badge. Disabled with alarms gives 84. Both must agree.
double TarjetaEnlace::arribaFijada(bool deshabilitada, bool conAlarmas)
{
    return (deshabilitada ? 38.0 : 10.0) + (conAlarmas ? 46.0 : 0.0);
}

QString TarjetaEnlace::ayudaAlarmas(int total, const QStringList& desglose)
{
    if (!desglose.isEmpty())
        return desglose.join(u'\n');
    return QString::number(total) + u" alarma"_s + (total == 1 ? QString() : u"s"_s) + u" en curso"_s;
}

QString TarjetaEnlace::textoControles(int enlaces)
{
    return enlaces == 1 ? u"1 control"_s : QString::number(enlaces) + u" controles"_s;
}

// Replaces the child that shows the readings. Groups, disabled cards and cards without values end
// up with none, so _valores may be null and its users check it.
void TarjetaEnlace::_rehacerValores()
{
    delete _valores;
    // Cleared before the early return, otherwise _colocar and actualizar would use a deleted
    // widget.
    _valores = nullptr;
    if (_datos.esGrupo || _datos.deshabilitado || _datos.valores.isEmpty())
        return;
    _valores =
        new ValoresPortada(_datos.valores, _datos.lecturas, _datos.tamano == TamanoTarjeta::pequeno, this);
    // A child created once its parent is already on screen stays hidden until it is shown
    // explicitly.
    _valores->show();
    _colocar();
}

// Runs on every update but does work only when the URL differs from the last one handled. That
// also means a failed image is not requested again while its URL stays the same.
void TarjetaEnlace::_cargarImagen()
{
    const QString url = _datos.imagenUrl;
    if (url == _urlCargada)
        return;
    // Set before the request goes out, because the reply compares itself with it. The old image is
    // dropped at once too, so the card does not show the previous picture under new data.
    _urlCargada = url;
    _imagen = QImage();
    _imagenFallida = false;
    _giro->detener();
    if (url.isEmpty())
        return;
    // Ya en memoria: se ve en seguida, sin indicador ni fundido.
    if (auto enMemoria = CacheMedios::instancia().imagen(url); enMemoria && !enMemoria->isNull()) {
        // Images are only reduced: one narrower than the target is kept as it came, and a target
        // of 0 keeps the full size.
        const int ancho = anchoDecodificacion(rectImagen().width(), devicePixelRatioF());
        _imagen = enMemoria->width() > ancho && ancho > 0
                      ? enMemoria->scaledToWidth(ancho, Qt::SmoothTransformation)
                      : *enMemoria;
        _aparicionImagen->setValor(1);
        return;
    }
    // Fully transparent while waiting, which is what lets _pintarImagen show the loading
    // indicator.
    _aparicionImagen->setValor(0);
    if (!TarjetaEnlaceInterno::quieto())
        _giro->repetir(false);
    QPointer<TarjetaEnlace> yo(this);
    QCoro::connect(CacheMedios::instancia().obtenerImagen(url), this, [yo, url](std::optional<QImage> img) {
        // The reply may come after the card is gone or after its URL has changed. If A was
        // requested and then B, the reply for A stops here and leaves the indicator turning for B.
        if (!yo || yo->_urlCargada != url)
            return;
        yo->_giro->detener();
        if (!img || img->isNull()) {
            // From here on _pintarImagen draws the gradient with the icon instead of waiting.
            yo->_imagenFallida = true;
        } else {
            const int ancho = anchoDecodificacion(yo->rectImagen().width(), yo->devicePixelRatioF());
            yo->_imagen = img->width() > ancho && ancho > 0
                              ? img->scaledToWidth(ancho, Qt::SmoothTransformation)
                              : std::move(*img);
            if (TarjetaEnlaceInterno::quieto())
                yo->_aparicionImagen->setValor(1);
            else
                yo->_aparicionImagen->adelante(0.0);
        }
        // Needed above all when the load fails: no fade starts then, so nothing else would remove
        // the indicator.
        yo->_cambiarCuerpo();
    });
}

// Fetches the layer images that carry no bytes of their own. The map is keyed by URL, so two
// layers with the same address share one request and one picture.
void TarjetaEnlace::_cargarCapas()
{
    for (const CapaEnlace& capa : std::as_const(_datos.capas)) {
        if (!capa.bytes.isEmpty() || !capa.url || capa.url->isEmpty() || _imagenesCapas.contains(*capa.url))
            continue;
        const QString url = *capa.url;
        if (auto enMemoria = CacheMedios::instancia().imagen(url)) {
            _imagenesCapas.insert(url, *enMemoria);
            continue;
        }
        // Marcada mientras llega, para no pedirla otra vez en cada reconstrucción.
        _imagenesCapas.insert(url, QImage());
        QPointer<TarjetaEnlace> yo(this);
        QCoro::connect(CacheMedios::instancia().obtenerImagen(url), this,
                       [yo, url](std::optional<QImage> img) {
                           if (!yo)
                               return;
                           // A failed download leaves the empty image in the map, so this card
                           // does not ask for that URL again. No check for a changed URL is
                           // needed, as the result is stored under its own key.
                           if (img && !img->isNull()) {
                               yo->_imagenesCapas.insert(url, std::move(*img));
                               yo->_cambiarCuerpo();
                           }
                       });
    }
}

double TarjetaEnlace::opacidadImagen() const
{
    // The animation rests at 1 even when there is no picture, so the missing image has to be
    // checked here.
    return _imagen.isNull() ? 0.0 : _aparicionImagen->valorCurvado();
}

bool TarjetaEnlace::esperandoImagen() const
{
    return _conImagen() && _imagen.isNull() && !_imagenFallida;
}

bool TarjetaEnlace::_conImagen() const
{
    return !_datos.imagenUrl.isEmpty();
}

EnlaceTarjetaLayout TarjetaEnlace::_disposicion(QSizeF tam) const
{
    return EnlaceTarjetaLayout::calcular(tam.width(), tam.height(), _conImagen(),
                                         _datos.esGrupo ? 88.0 : 56.0);
}

QSize TarjetaEnlace::sizeHint() const
{
    const double e = _datos.tamano.escala();
    return {qRound(anchoBase * e), qRound(altoBase * e)};
}

// Just the small size shrinks the drawing as a whole. Medium has its own measures in _cabecera and
// _pintarCabecera, so its body is laid out at scale 1.
double TarjetaEnlace::_escalaCuerpo() const
{
    return _datos.tamano == TamanoTarjeta::pequeno ? _datos.tamano.escala() : 1.0;
}

QSizeF TarjetaEnlace::_tamanoCuerpo() const
{
    // Size of the body before scaling: the widget size divided by the scale that paintEvent
    // applies later. With a scale of 0.5, a widget 100 wide would lay out a body 200 wide.
    return QSizeF(size()) / _escalaCuerpo();
}

// Wraps the header texts and adds up the height they need, in body units. _pintarCabecera repeats
// the same paddings, font sizes and line heights, so a number changed here must change there too
// or the text will no longer be centred.
TarjetaEnlace::Cabecera TarjetaEnlace::_cabecera(double ancho) const
{
    const bool medio = _datos.tamano == TamanoTarjeta::mediano;
    const double lados = medio ? 14 : 18;
    const double arriba = medio ? 16 : 28;
    const double abajo = medio ? 10 : 16;
    const int maximo = medio ? 2 : 4;
    Cabecera c;
    const double anchoTexto = ancho - 2 * lados;
    const double tamTitulo = medio ? 19 : 22;
    c.titulo =
        lineasDeTexto(_datos.titulo, TarjetaEnlaceInterno::fuenteTitulo(tamTitulo), anchoTexto, maximo);
    // Traced for the non-medium measures, with two title lines and one description line: 28 + 2 ×
    // 26.4 = 80.8, then 6 + 16.2 makes 103, and the bottom padding of 16 gives 119.
    double alto = arriba + double(c.titulo.size()) * tamTitulo * 1.2;
    if (!_datos.descripcion.isEmpty()) {
        const double tamDesc = medio ? 11 : 12;
        c.descripcion = lineasDeTexto(_datos.descripcion, TarjetaEnlaceInterno::fuenteTarjeta(tamDesc, 400),
                                      anchoTexto, maximo);
        alto += (medio ? 3 : 6) + double(c.descripcion.size()) * tamDesc * 1.35;
    }
    // Row with the number of controls: 15 high, with a gap of 8 below a description or 6 directly
    // below the title.
    if (_datos.esGrupo)
        alto += (_datos.descripcion.isEmpty() ? 6 : 8) + 15;
    alto += abajo;
    c.alto = alto;
    return c;
}

QRectF TarjetaEnlace::rectCabecera() const
{
    const QSizeF tam = _tamanoCuerpo();
    const double e = _escalaCuerpo();
    // Multiplied back by the scale, so the result is in widget coordinates like the badges and the
    // mouse positions.
    return {0, 0, tam.width() * e, _disposicion(tam).altoCabecera * e};
}

QRectF TarjetaEnlace::rectImagen() const
{
    const QRectF cab = rectCabecera();
    // Whatever the header leaves free, down to zero if the header takes the whole card.
    return {0, cab.bottom(), double(width()), std::max(0.0, height() - cab.bottom())};
}

QStringList TarjetaEnlace::lineasTitulo() const
{
    return _cabecera(_tamanoCuerpo().width()).titulo;
}

// Single source for where the badges are; an empty optional means that badge is not shown. Those
// on the left stack downwards through `libre`: disabled, with alarms and pinned gives tops of 10,
// 38 and 84. The sizes do not follow the body scale.
TarjetaEnlace::Insignias TarjetaEnlace::insignias() const
{
    Insignias r;
    double libre = TarjetaEnlaceInterno::margenInsignia;
    if (_datos.deshabilitado) {
        r.deshabilitado =
            QRectF(QPointF(TarjetaEnlaceInterno::margenInsignia, TarjetaEnlaceInterno::margenInsignia),
                   TarjetaEnlaceInterno::tamanoFicha());
        libre = 38;
    }
    if (_datos.editable) {
        const double lado = 7 + 15 + 7;
        // A square of 29 in the bottom right corner. On a card of 200 × 150 it starts at (161,
        // 111).
        r.editar = QRectF(width() - TarjetaEnlaceInterno::margenInsignia - lado,
                          height() - TarjetaEnlaceInterno::margenInsignia - lado, lado, lado);
    }
    if (_datos.alarmas > 0) {
        r.alarmas = QRectF(QPointF(TarjetaEnlaceInterno::margenInsignia, libre),
                           TarjetaEnlaceInterno::tamanoBadge(_datos.alarmas));
        libre += 46;
    }
    if (_datos.fijada)
        r.fijada = QRectF(TarjetaEnlaceInterno::margenInsignia, libre, 7 + 16 + 7, 7 + 16 + 7);
    return r;
}

void TarjetaEnlace::resizeEvent(QResizeEvent*)
{
    _colocar();
}

// Pins the readings to the top right corner at their preferred size, cutting the height so that
// the margin of 10 also holds at the bottom. It has to run again whenever the card, the child or
// its readings change.
void TarjetaEnlace::_colocar()
{
    if (!_valores)
        return;
    const QSize tam = _valores->sizeHint();
    _valores->setGeometry(width() - tam.width() - int(TarjetaEnlaceInterno::margenInsignia),
                          int(TarjetaEnlaceInterno::margenInsignia), tam.width(),
                          qMin(tam.height(), height() - 2 * int(TarjetaEnlaceInterno::margenInsignia)));
}

void TarjetaEnlace::enterEvent(QEnterEvent* evento)
{
    _hover->adelante();
    QWidget::enterEvent(evento);
}

void TarjetaEnlace::leaveEvent(QEvent* evento)
{
    _hover->atras();
    QWidget::leaveEvent(evento);
}

// Badges that swallow the click. The edit button is left out because mouseReleaseEvent gives it an
// action of its own.
bool TarjetaEnlace::_sobreInsignia(QPointF punto) const
{
    const Insignias i = insignias();
    for (const auto& r : {i.deshabilitado, i.alarmas, i.fijada})
        if (r && r->contains(punto))
            return true;
    return false;
}

bool TarjetaEnlace::event(QEvent* evento)
{
    // Tooltips are handled entirely here: over the alarm badge the text is shown, and anywhere
    // else an open one is hidden.
    if (evento->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        const Insignias i = insignias();
        if (i.alarmas && i.alarmas->contains(ayuda->pos()))
            QToolTip::showText(ayuda->globalPos(), ayudaAlarmas(_datos.alarmas, _datos.desgloseAlarmas),
                               this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(evento);
}

void TarjetaEnlace::mousePressEvent(QMouseEvent* evento)
{
    // Remembered for any button, so that a press begun on a badge and released on the body does
    // nothing. The time is noted just for the left button.
    _pulsadaEnInsignia = _sobreInsignia(evento->position());
    if (evento->button() == Qt::LeftButton)
        _pulsadaMs = Reloj::actual().monotonoMs().count();
    QWidget::mousePressEvent(evento);
}

void TarjetaEnlace::mouseReleaseEvent(QMouseEvent* evento)
{
    const QPointF punto = evento->position();
    const qint64 inicio = _pulsadaMs;
    // Cleared before any return, so one press cannot serve two releases.
    _pulsadaMs = -1;
    if (!rect().contains(punto.toPoint()) || _pulsadaEnInsignia || _sobreInsignia(punto))
        return;
    // Checked before the right button, so a right click on the edit button neither edits nor pins.
    if (const auto editar = insignias().editar; editar && editar->contains(punto)) {
        if (evento->button() == Qt::LeftButton)
            emit editarPedido();
        return;
    }
    if (evento->button() == Qt::RightButton) {
        emit fijarPedido();
        return;
    }
    // A negative start means no left press was recorded for this release.
    if (evento->button() != Qt::LeftButton || inicio < 0)
        return;
    // A long press is decided on release, not while the button is held: from pulsacionLargaMs on
    // it pins, below that it opens.
    if (Reloj::actual().monotonoMs().count() - inicio >= pulsacionLargaMs)
        emit fijarPedido();
    else
        emit pulsada();
}

void TarjetaEnlace::_pintarCabecera(QPainter& p, const QRectF& caja, const Cabecera& c) const
{
    const double t = hover();
    const double pe = _entrada->valorCurvado();
    const QColor ac = acento();
    p.save();
    // Intersects with the rounded clip that _pintarCuerpo has set. Replacing it would let the
    // header paint over the card's round corners.
    p.setClipRect(caja, Qt::IntersectClip);
    p.fillRect(caja, Tokens::conAlfa(Tokens::blanco, 1));
    const auto circulo = [&](QRectF r, QPointF ancla, double opacidad, double escala) {
        p.save();
        // Scales around the anchor, which therefore stays put while the circle grows.
        p.translate(ancla);
        p.scale(escala, escala);
        p.translate(-ancla);
        QColor col = ac;
        col.setAlphaF(static_cast<float>(qBound(0.0, opacidad, 1.0)));
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        p.drawEllipse(r);
        p.restore();
    };
    const double w = caja.width();
    // The anchor is the circle's own top right corner, 26 outside the header, so it grows inwards.
    // The entrance takes the scale from 0.6 to 1 and hover adds up to 0.06; the second circle
    // shrinks by as much instead, and the two move in opposite directions.
    circulo(QRectF(w + 26 - 100, -26, 100, 100), QPointF(w + 26, -26), 0.13 * pe, 0.6 + 0.4 * pe + 0.06 * t);
    circulo(QRectF(w - 42 - 54, -14, 54, 54), QPointF(w - 42, -14), 0.09 * pe, 0.6 + 0.4 * pe - 0.06 * t);
    QLinearGradient barra(0, 0, w, 0);
    barra.setColorAt(0, ac);
    barra.setColorAt(1, _datos.esGrupo ? QColor::fromRgba(TokensTarjeta::barraGrupo) : paleta().acentoClaro);
    p.fillRect(QRectF(0, 0, w, 3), barra);

    const bool medio = _datos.tamano == TamanoTarjeta::mediano;
    const double lados = medio ? 14 : 18;
    const double tamTitulo = medio ? 19 : 22;
    const double tamDesc = medio ? 11 : 12;
    // La columna centrada en vertical dentro de la cabecera (que puede ser más alta que su texto).
    double contenido = double(c.titulo.size()) * tamTitulo * 1.2;
    if (!c.descripcion.isEmpty())
        contenido += (medio ? 3 : 6) + double(c.descripcion.size()) * tamDesc * 1.35;
    if (_datos.esGrupo)
        contenido += (_datos.descripcion.isEmpty() ? 6 : 8) + 15;
    const double arriba = medio ? 16 : 28;
    const double abajo = medio ? 10 : 16;
    // Shares out the spare height above and below. In a header 150 high with paddings 28 and 16
    // and content of 75, (150 - 44 - 75) / 2 = 15.5 and the text starts at 43.5. When there is no
    // spare height it starts at the padding and the clip cuts the rest.
    double y = arriba + std::max(0.0, (caja.height() - arriba - abajo - contenido) / 2);
    const QRectF columna(lados, 0, w - 2 * lados, 0);
    p.setPen(QColor::fromRgba(TokensTarjeta::titulo));
    p.setFont(TarjetaEnlaceInterno::fuenteTitulo(tamTitulo));
    for (const QString& l : c.titulo) {
        p.drawText(QRectF(columna.left(), y, columna.width(), tamTitulo * 1.2), Qt::AlignCenter, l);
        y += tamTitulo * 1.2;
    }
    if (!c.descripcion.isEmpty()) {
        y += medio ? 3 : 6;
        p.setPen(QColor::fromRgba(TokensTarjeta::descripcion));
        p.setFont(TarjetaEnlaceInterno::fuenteTarjeta(tamDesc, 400));
        for (const QString& l : c.descripcion) {
            p.drawText(QRectF(columna.left(), y, columna.width(), tamDesc * 1.35), Qt::AlignCenter, l);
            y += tamDesc * 1.35;
        }
    }
    if (_datos.esGrupo) {
        y += _datos.descripcion.isEmpty() ? 6 : 8;
        const QFont f = TarjetaEnlaceInterno::fuenteTarjeta(10.5, 700);
        const QString texto = textoControles(_datos.enlacesGrupo);
        // Icon, gap and text are measured together so that the whole row is centred, not the text
        // alone.
        const double ancho = 13 + 4 + QFontMetricsF(f).horizontalAdvance(texto);
        const double x = columna.center().x() - ancho / 2;
        const QColor col = QColor::fromRgba(TokensTarjeta::titulo);
        IconoMaterial(TarjetaEnlaceInterno::iconoMando).pintar(p, QRectF(x, y, 13, 15), 13, col);
        p.setPen(col);
        p.setFont(f);
        p.drawText(QRectF(x + 17, y, ancho - 17, 15), Qt::AlignLeft | Qt::AlignVCenter, texto);
    }
    p.restore();
}

void TarjetaEnlace::_pintarImagen(QPainter& p, const QRectF& caja) const
{
    const double t = hover();
    p.save();
    // Set before the zoom, so the clip keeps the size of the area while the picture grows under
    // it.
    p.setClipRect(caja, Qt::IntersectClip);
    const double escala = 1 + 0.08 * t;
    p.translate(caja.center());
    p.scale(escala, escala);
    p.translate(-caja.center());
    const PaletaConexion pal = paleta();
    const auto respaldo = [&] {
        QLinearGradient g(caja.topLeft(), caja.bottomRight());
        g.setColorAt(0, pal.fondoDesde);
        g.setColorAt(1, pal.fondoHasta);
        p.fillRect(caja, g);
        IconoMaterial(_datos.esGrupo ? TarjetaEnlaceInterno::iconoCarpeta : TarjetaEnlaceInterno::iconoEnlace)
            .pintar(p, QRectF(caja.center() - QPointF(22, 22), QSizeF(44, 44)), 44,
                    QColor::fromRgba(Tokens::blanco));
    };
    if (!_conImagen() || _imagenFallida) {
        respaldo();
    } else {
        const double opacidad = opacidadImagen();
        if (opacidad < 1) {
            // El indicador de carga sobre blanco, debajo de la imagen que entra.
            p.fillRect(caja, Tokens::conAlfa(Tokens::blanco, 1));
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor::fromRgba(TokensTarjeta::rojoAcento), 2));
            const QRectF giro(caja.center() - QPointF(10, 10), QSizeF(20, 20));
            const int angulo = static_cast<int>(_giro->valor() * 360);
            // drawArc counts in sixteenths of a degree, positive being anticlockwise. The minus
            // sign turns the three-quarter arc clockwise: a value of 0.25 gives 90 degrees and a
            // start of -1440.
            p.drawArc(giro, -angulo * 16, 270 * 16);
            p.restore();
        }
        if (!_imagen.isNull() && opacidad > 0) {
            // Cubre el área: la imagen a escala para llenarla, centrada.
            const QSizeF img = _imagen.size();
            // The larger ratio fills both sides. An image of 400 × 400 in an area of 200 × 100
            // uses 0.5 and becomes 200 × 200, with 50 cut off above and below.
            const double f = std::max(caja.width() / img.width(), caja.height() / img.height());
            const QSizeF tam = img * f;
            p.setOpacity(p.opacity() * opacidad);
            p.drawImage(QRectF(caja.center() - QPointF(tam.width() / 2, tam.height() / 2), tam), _imagen);
        }
    }
    p.restore();
    // Painted after the restore, so the layers do not inherit the zoom or the fade of the image;
    // they receive the hover value and are clipped again.
    if (!_datos.capas.isEmpty()) {
        p.save();
        p.setClipRect(caja, Qt::IntersectClip);
        CapasOverlay::pintar(p, _datos.capas, _imagenesCapas, caja, t);
        p.restore();
    }
}

void TarjetaEnlace::_pintarCuerpo(QPainter& p, QSizeF tam) const
{
    const Cabecera c = _cabecera(tam.width());
    const double altoCab = _disposicion(tam).altoCabecera;
    QPainterPath forma;
    forma.addRoundedRect(QRectF(QPointF(0, 0), tam), TarjetaEnlaceInterno::radioCuerpo,
                         TarjetaEnlaceInterno::radioCuerpo);
    p.save();
    // Clips everything that follows to the rounded card, since the image and the header are plain
    // rectangles.
    p.setClipPath(forma);
    p.fillPath(forma, Tokens::conAlfa(Tokens::blanco, 1));
    _pintarImagen(p, QRectF(0, altoCab, tam.width(), tam.height() - altoCab));
    _pintarCabecera(p, QRectF(0, 0, tam.width(), altoCab), c);
    // Círculo decorativo sobre la cabecera, asomando a la imagen.
    const double pe = _entrada->valorCurvado();
    // Bottom left corner of the circle, which ends 14 below the header. It is drawn after the
    // image and the header because it overlaps both.
    const QPointF ancla(-14, altoCab + 14);
    const double escala = 0.6 + 0.4 * pe + 0.06 * hover();
    p.translate(ancla);
    p.scale(escala, escala);
    p.translate(-ancla);
    QColor col = acento();
    col.setAlphaF(static_cast<float>(0.07 * pe));
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    p.drawEllipse(QRectF(-14, altoCab + 14 - 60, 60, 60));
    p.restore();
}

void TarjetaEnlace::_pintarInsignias(QPainter& p, const QRegion& zona) const
{
    const Insignias i = insignias();
    p.setRenderHint(QPainter::Antialiasing);
    // Fuera de la zona que se repinta no se ve nada: se salta la insignia (con su sombra, que sale hasta
    // 10 px).
    const auto toca = [&zona](const std::optional<QRectF>& r) {
        // The extra 12 has to cover the reach of every badge shadow; a larger blur or offset would
        // need more, or partial repaints would cut it.
        return r && zona.intersects(r->adjusted(-12, -12, 12, 12).toAlignedRect());
    };
    if (toca(i.deshabilitado)) {
        QPainterPath pildora;
        pildora.addRoundedRect(*i.deshabilitado, 20, 20);
        TarjetaEnlaceInterno::sombra(p, pildora, 0.15, 2, 8, _sombras);
        p.fillPath(pildora, Tokens::conAlfa(Tokens::blanco, 1));
        const QColor rojo = QColor::fromRgba(TokensTarjeta::alarma);
        const QRectF r = *i.deshabilitado;
        IconoMaterial(TarjetaEnlaceInterno::iconoCancelar)
            .pintar(p, QRectF(r.left() + 9, r.top(), 13, r.height()), 13, rojo);
        p.setPen(rojo);
        p.setFont(TarjetaEnlaceInterno::fuenteTarjeta(10.5, 700));
        p.drawText(QRectF(r.left() + 26, r.top(), r.width() - 26, r.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, u"Deshabilitado"_s);
    }
    if (toca(i.editar)) {
        QPainterPath disco;
        disco.addEllipse(*i.editar);
        TarjetaEnlaceInterno::sombra(p, disco, 0.2, 1.5, 6, _sombras);
        p.fillPath(disco, QColor::fromRgba(TokensTarjeta::botonEditar));
        IconoMaterial(TarjetaEnlaceInterno::iconoEditar)
            .pintar(p, *i.editar, 15, QColor::fromRgba(TokensTarjeta::rojoAcento));
    }
    if (toca(i.alarmas)) {
        const QRectF r = *i.alarmas;
        // Uses the background that _actualizarFondoAlarmas prepared earlier in the same paintEvent
        // or in a previous one.
        CristalLiquido::pintarDesenfocado(p, r, 10, _fondoAlarmas);
        // As q goes from 0 to 1 the disc grows from 16 to 28 and fades from 0.2 to nothing, while
        // the bell goes from 0.92 to 1.02. zonaPulso is measured for these limits, so a larger
        // pulse needs a larger square there.
        const double q = _pulso->valorCurvado();
        const QPointF centro = centroPulso(r);
        const double d = 16 + 12 * q;
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(TokensTarjeta::alarma, (1 - q) * 0.2));
        p.drawEllipse(centro, d / 2, d / 2);
        p.save();
        p.translate(centro);
        p.scale(0.92 + 0.1 * q, 0.92 + 0.1 * q);
        IconoMaterial(TarjetaEnlaceInterno::iconoCampana)
            .pintar(p, QRectF(-13, -13, 26, 26), 19, QColor::fromRgba(TokensTarjeta::alarma));
        p.restore();
        p.setPen(QColor::fromRgba(TokensTarjeta::alarma));
        p.setFont(TarjetaEnlaceInterno::fuenteTarjeta(14, 800));
        p.drawText(QRectF(r.left() + 42, r.top(), r.width() - 52, r.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, QString::number(_datos.alarmas));
    }
    if (toca(i.fijada)) {
        QPainterPath disco;
        disco.addEllipse(*i.fijada);
        TarjetaEnlaceInterno::sombra(p, disco, 0.18, 2, 8, _sombras);
        p.fillPath(disco, Tokens::conAlfa(Tokens::blanco, 1));
        IconoMaterial(TarjetaEnlaceInterno::iconoChincheta)
            .pintar(p, *i.fijada, 16, QColor::fromRgba(TokensTarjeta::rojoAcento));
    }
}

// Prepares the blurred piece of the card that lies behind the alarm badge. `cuerpo` must paint
// exactly what paintEvent puts on screen, or the badge would show a different picture from its
// surroundings.
void TarjetaEnlace::_actualizarFondoAlarmas(const std::function<void(QPainter&)>& cuerpo)
{
    const Insignias i = insignias();
    if (!i.alarmas) {
        // Both images are dropped, so when alarms return the null background forces a new one even
        // on a partial repaint.
        _debajoAlarmas = QImage();
        _fondoAlarmas = QImage();
        return;
    }
    // El cuerpo bajo la insignia, con margen para que el desenfoque tome lo de alrededor; se desenfoca de
    // nuevo solo si ha cambiado (el pulso de la campana repinta la tarjeta sin cambiar lo de debajo).
    constexpr double sigma = 10;
    const QRect zona =
        i.alarmas->toAlignedRect().adjusted(-2 * int(sigma), -2 * int(sigma), 2 * int(sigma), 2 * int(sigma));
    const double ratio = devicePixelRatioF();
    QImage debajo((QSizeF(zona.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    debajo.setDevicePixelRatio(ratio);
    debajo.fill(Qt::transparent);
    {
        QPainter q(&debajo);
        q.setRenderHint(QPainter::Antialiasing);
        q.setRenderHint(QPainter::SmoothPixmapTransform);
        q.translate(-zona.topLeft());
        cuerpo(q);
    }
    // The same grey and the same 0.72 that paintEvent applies to a disabled card.
    if (_datos.deshabilitado) {
        QImage gris(debajo.size(), QImage::Format_ARGB32_Premultiplied);
        gris.setDevicePixelRatio(ratio);
        gris.fill(Qt::transparent);
        QPainter q(&gris);
        q.setOpacity(0.72);
        q.drawImage(QPointF(0, 0), TarjetaEnlaceInterno::enGris(debajo));
        // The painter has to finish before its image is handed on.
        q.end();
        debajo = gris;
    }
    // Compares the pixels, which costs less than blurring them again.
    if (debajo == _debajoAlarmas && !_fondoAlarmas.isNull())
        return;
    _debajoAlarmas = debajo;
    const QImage borrosa = Desenfoque::aplicar(debajo, sigma * ratio);
    // Position of the badge inside the enlarged zone, in pixels. A badge at (10, 10) has its zone
    // at (-10, -10), so at ratio 2 the cut starts at (40, 40).
    const QPointF dentro = (i.alarmas->topLeft() - QPointF(zona.topLeft())) * ratio;
    _fondoAlarmas = borrosa.copy(QRectF(dentro, i.alarmas->size() * ratio).toAlignedRect());
    _fondoAlarmas.setDevicePixelRatio(ratio);
}

QPointF TarjetaEnlace::centroPulso(const QRectF& insignia)
{
    // The left padding of 10 plus half of the 26 wide bell box.
    return {insignia.left() + 10 + 13, insignia.center().y()};
}

std::optional<QRect> TarjetaEnlace::zonaPulso() const
{
    const Insignias i = insignias();
    if (!i.alarmas)
        return std::nullopt;
    // El disco llega a 28 de diámetro y la campana a 26 × 1,02: 30 de lado con el suavizado.
    const QPointF c = centroPulso(*i.alarmas);
    // For a badge at (10, 10) the centre is (33, 30) and the square starts at (18, 15).
    return QRectF(c - QPointF(15, 15), QSizeF(30, 30)).toAlignedRect();
}

// Tells whether a repaint touches nothing but the pulse and the visible children, in which case
// the saved images still hold. The pulse and a child may ask in the same frame, hence the union of
// both areas.
bool TarjetaEnlace::zonaSoloViva(const QRegion& region) const
{
    QRegion viva;
    if (const auto r = zonaPulso())
        viva += *r;
    for (const QObject* o : children())
        if (o->isWidgetType()) {
            const auto* w = static_cast<const QWidget*>(o);
            if (w->isVisible())
                viva += w->geometry();
        }
    // La tarjeta entera es un cambio suyo (un hijo que la tapara toda también la repinta entera).
    return !viva.isEmpty() && region.boundingRect() != rect() && (region - viva).isEmpty();
}

void TarjetaEnlace::paintEvent(QPaintEvent* evento)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double e = _escalaCuerpo();

    // Shared by the screen picture and the background of the alarm badge, so both get the same
    // scale and the same drawing.
    const auto cuerpo = [&](QPainter& q) {
        q.scale(e, e);
        _pintarCuerpo(q, _tamanoCuerpo());
    };
    // Un fotograma del pulso o de lo que se mueve en los hijos (los valores de la portada y sus iconos) no
    // cambia el cuerpo ni lo que hay bajo la insignia: el cuerpo y el desenfoque guardados sirven.
    // Cualquier cambio del cuerpo repinta la tarjeta entera.
    const double ratio = devicePixelRatioF();
    // In device pixels, so a resize or a change of pixel ratio that alters it also invalidates the
    // saved pictures.
    const QSize tam = (QSizeF(size()) * ratio).toSize();
    const bool soloVivo = zonaSoloViva(evento->region());
    // Must come before _pintarInsignias, which draws this background. Without alarms it stays null
    // and the call returns at once.
    if (_fondoAlarmas.isNull() || !soloVivo)
        _actualizarFondoAlarmas(cuerpo);
    if (_datos.deshabilitado) {
        // _cambiarCuerpo does not clear the grey picture; it is renewed because that method
        // repaints the whole card, which makes soloVivo false.
        if (!soloVivo || _cuerpoGris.size() != tam) {
            QImage img(tam, QImage::Format_ARGB32_Premultiplied);
            img.setDevicePixelRatio(ratio);
            img.fill(Qt::transparent);
            {
                QPainter q(&img);
                q.setRenderHint(QPainter::Antialiasing);
                cuerpo(q);
            }
            _cuerpoGris = TarjetaEnlaceInterno::enGris(img);
        }
        p.setOpacity(0.72);
        p.drawImage(QPointF(0, 0), _cuerpoGris);
        // Back to full opacity, so the badges are not faded along with the disabled body.
        p.setOpacity(1);
    } else {
        // El cuerpo va siempre por su imagen: el repintado parcial y el entero ponen los mismos píxeles.
        if (!soloVivo || _cuerpoGuardado.isNull() || _cuerpoGuardado.size() != tam ||
            _escalaCuerpoGuardado != e) {
            _cuerpoGuardado = QImage(tam, QImage::Format_ARGB32_Premultiplied);
            _cuerpoGuardado.setDevicePixelRatio(ratio);
            _cuerpoGuardado.fill(Qt::transparent);
            QPainter q(&_cuerpoGuardado);
            // A new painter starts with default hints; without these the saved body would lose its
            // smoothing.
            q.setRenderHints(p.renderHints());
            cuerpo(q);
            _escalaCuerpoGuardado = e;
        }
        p.drawImage(QPointF(0, 0), _cuerpoGuardado);
    }
    // Painted straight onto the widget and kept out of the saved body, so the pulse can move
    // without rendering that body again.
    _pintarInsignias(p, evento->region());
}
