/*
 * Draws a round badge with an image, initials or an icon on a tinted disc, surrounded by a
 * progress ring. Separate animations cover colour, content and ring, each going from a stored
 * previous state to the current one. Content is chosen in one place, from the given image, the
 * state of the URL download and the name. The download is a coroutine that returns to that same
 * choice when its result arrives, with a counter telling whether the result still matters.
 */
#include "InsigniaAsistente.h"

#include "Kit/Tokens.h"
#include "Plataforma/Medios/CacheMedios.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRadialGradient>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace InsigniaAsistenteInterno {

constexpr int limiteTransferenciaMs = 20000;

// Anillo de progreso: pista tenue completa y arco horario desde arriba.
void pintarAnillo(QPainter& p, const QRectF& lienzo, double progreso, const QColor& color)
{
    const QRectF r = lienzo.adjusted(1.3, 1.3, -1.3, -1.3);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    QColor pista = color;
    pista.setAlphaF(color.alphaF() * 0.12f);
    p.setPen(QPen(pista, 2.6));
    p.drawEllipse(r);
    if (progreso > 0) {
        QPen arco(color, 2.6);
        arco.setCapStyle(Qt::RoundCap);
        p.setPen(arco);
        // Qt measures arcs in sixteenths of a degree: 90 * 16 is twelve o'clock and a negative
        // span runs clockwise. Progress 0.25 gives -1440, a quarter turn.
        p.drawArc(r, 90 * 16, -qRound(qMin(progreso, 1.0) * 360 * 16));
    }
    p.restore();
}

QColor interpolar(const QColor& a, const QColor& b, double t)
{
    return Tokens::mezclar(a.rgba(), b.rgba(), t);
}

} // namespace InsigniaAsistenteInterno

InsigniaAsistente::InsigniaAsistente(QString nombre, QColor color, double progreso, IconoMaterial icono,
                                     std::optional<QString> urlImagen, std::optional<QImage> imagen,
                                     QWidget* padre)
    : QWidget(padre), _animColor(new Animacion(std::chrono::milliseconds(300), this)),
      _animContenido(new Animacion(std::chrono::milliseconds(220), this)),
      _animAnillo(new Animacion(std::chrono::milliseconds(650), this))
{
    setFixedSize(50, 50);
    _animColor->setCurva(Curva::salidaCubica());
    _animContenido->setCurva(Curva::salidaAtras());
    _animAnillo->setCurva(Curva::salidaCubica());
    for (Animacion* a : {_animColor, _animContenido, _animAnillo}) {
        a->setValor(1);
        connect(a, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    }
    _nombre = std::move(nombre);
    _color = _colorAnterior = color;
    _progreso = _progresoAnterior = qBound(0.0, progreso, 1.0);
    _icono = icono;
    _imagen = std::move(imagen);
    _urlImagen = std::move(urlImagen);
    // The fields above must be set first, because the coroutine runs at once up to its first
    // suspension. A given image, even a null one, takes precedence and no download starts.
    if (!_imagen && _urlImagen && !_urlImagen->isEmpty())
        cargarUrl(*_urlImagen);
    elegirContenido(false);
}

InsigniaAsistente::~InsigniaAsistente() = default;

void InsigniaAsistente::actualizar(QString nombre, QColor color, double progreso, IconoMaterial icono,
                                   std::optional<QString> urlImagen, std::optional<QImage> imagen)
{
    if (color != _color) {
        _colorAnterior =
            InsigniaAsistenteInterno::interpolar(_colorAnterior, _color, _animColor->valorCurvado());
        _color = color;
        _animColor->adelante(0.0);
    }
    const double nuevo = qBound(0.0, progreso, 1.0);
    if (nuevo != _progreso) {
        // As with the colour above, the start is what is visible now, so it must be computed
        // before the target is replaced. Halfway from 0.5 to 0.9, the ring restarts from 0.7
        // without a jump.
        _progresoAnterior = progresoMostrado();
        _progreso = nuevo;
        _animAnillo->adelante(0.0);
    }
    // Compared before urlImagen is moved from. With the same URL the downloaded image and failure
    // flag survive, so a change of name, colour or progress starts no new request.
    const bool cambiaUrl = urlImagen != _urlImagen;
    _nombre = std::move(nombre);
    _icono = icono;
    _imagen = std::move(imagen);
    if (cambiaUrl) {
        _urlImagen = std::move(urlImagen);
        _imagenRed = QImage();
        _fallaRed = false;
        // La carga de la dirección anterior, si sigue, ya no cuenta.
        ++_cargaImagen;
        // cargarUrl raises the counter again; the increment above is what retires a pending load
        // when no new one starts, as with an empty URL.
        if (!_imagen && _urlImagen && !_urlImagen->isEmpty())
            cargarUrl(*_urlImagen);
    }
    elegirContenido(true);
    update();
}

double InsigniaAsistente::progresoMostrado() const
{
    return _progresoAnterior + (_progreso - _progresoAnterior) * _animAnillo->valorCurvado();
}

// Joins the first letters of the first two words left after dropping particles: "Escuela de Arte"
// gives EA. A single word gives its first two letters, so "Taller" gives TA. Text with only
// particles or separators gives an empty string, which makes elegirContenido fall back to the
// icon.
QString InsigniaAsistente::iniciales(const QString& texto)
{
    static const QRegularExpression separadores(u"[\\s\\-_/.]+"_s);
    static const QStringList particulas = {u"de"_s,  u"del"_s, u"la"_s, u"el"_s,
                                           u"los"_s, u"las"_s, u"y"_s,  u"e"_s};
    QStringList piezas;
    for (const QString& pieza : texto.split(separadores, Qt::SkipEmptyParts)) {
        if (!particulas.contains(pieza.toLower()))
            piezas << pieza;
    }
    if (piezas.isEmpty())
        return {};
    if (piezas.size() == 1)
        return piezas.first().left(2).toUpper();
    return (piezas.at(0).left(1) + piezas.at(1).left(1)).toUpper();
}

// Reanuda al llegar la imagen; la toma si la insignia sigue viva y no se pidió otra después.
QCoro::Task<> InsigniaAsistente::cargarUrl(QString url)
{
    // The badge may be destroyed while the download is pending; this pointer, url and carga live
    // in the coroutine frame, so they outlast it.
    QPointer<InsigniaAsistente> vivo(this);
    const quint64 carga = ++_cargaImagen;
    const auto img =
        co_await CacheMedios::instancia().obtenerImagen(url, InsigniaAsistenteInterno::limiteTransferenciaMs);
    // vivo is tested first because _cargaImagen can't be read once the badge is gone. If a later
    // request raised the counter from 4 to 5, the earlier one resumes with 4 and stops.
    if (!vivo || carga != _cargaImagen)
        co_return;
    _imagenRed = img.value_or(QImage());
    _fallaRed = _imagenRed.isNull();
    elegirContenido(true);
    update();
}

// Order of preference: a given image, the URL, the initials, the icon. A given but null image
// counts as failed, and an empty URL as none.
void InsigniaAsistente::elegirContenido(bool animar)
{
    Contenido nuevo = Contenido::Icono;
    QImage imagen;
    QString texto;
    const bool conUrl = _urlImagen && !_urlImagen->isEmpty();
    if (_imagen && !_imagen->isNull()) {
        nuevo = Contenido::Imagen;
        imagen = *_imagen;
    } else if (_imagen || conUrl) {
        // Una imagen que no carga deja el icono en el color pleno; mientras carga, nada.
        if (!_imagen && !_imagenRed.isNull()) {
            nuevo = Contenido::Imagen;
            imagen = _imagenRed;
        } else if (_imagen || _fallaRed) {
            nuevo = Contenido::IconoPleno;
        } else {
            nuevo = Contenido::Ninguno;
        }
    } else if (const QString ini = iniciales(_nombre); !ini.isEmpty()) {
        nuevo = Contenido::Iniciales;
        texto = ini;
    }
    // cacheKey compares identity, not pixels: copies of one QImage match, while the same picture
    // decoded twice does not and plays the transition. _icono is not compared, so a new icon
    // appears without a fade.
    const bool cambia =
        nuevo != _contenido || texto != _textoVisto || imagen.cacheKey() != _imagenVista.cacheKey();
    if (!cambia)
        return;
    // Saved before being overwritten; a change in mid-transition drops the older outgoing content.
    _contenidoSaliente = _contenido;
    _imagenSaliente = _imagenVista;
    _textoSaliente = _textoVisto;
    _contenido = nuevo;
    _imagenVista = imagen;
    _textoVisto = texto;
    if (animar)
        _animContenido->adelante(0.0);
    else
        _animContenido->setValor(1);
}

void InsigniaAsistente::pintarContenido(QPainter& p, Contenido contenido, const QImage& imagen,
                                        const QString& texto, double opacidad, double escala) const
{
    if (contenido == Contenido::Ninguno || opacidad <= 0)
        return;
    const QColor color =
        InsigniaAsistenteInterno::interpolar(_colorAnterior, _color, _animColor->valorCurvado());
    const QRectF disco(5, 5, 40, 40);
    p.save();
    p.setOpacity(p.opacity() * qBound(0.0, opacidad, 1.0));
    p.translate(disco.center());
    p.scale(escala, escala);
    p.translate(-disco.center());
    switch (contenido) {
    case Contenido::Imagen: {
        QPainterPath circulo;
        circulo.addEllipse(disco);
        p.setClipPath(circulo);
        // Covers the 40 px square and lets the clip cut the excess: a 200 x 100 image becomes 80 x
        // 40 and is drawn from x = 25 - 40 = -15.
        const QImage cubierta =
            imagen.scaled(40, 40, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        p.drawImage(QPointF(disco.center().x() - cubierta.width() / 2.0,
                            disco.center().y() - cubierta.height() / 2.0),
                    cubierta);
        break;
    }
    case Contenido::Iniciales:
        p.setPen(Tokens::mezclar(color.rgba(), Tokens::negro, 0.15));
        p.setFont(Tokens::fuente(15, 800, 0.4));
        p.drawText(disco, Qt::AlignCenter, texto);
        break;
    case Contenido::Icono: {
        QColor c = color;
        c.setAlphaF(color.alphaF() * 0.75f);
        _icono.pintar(p, disco, 19, c);
        break;
    }
    case Contenido::IconoPleno:
        _icono.pintar(p, disco, 19, color);
        break;
    case Contenido::Ninguno:
        break;
    }
    p.restore();
}

void InsigniaAsistente::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color =
        InsigniaAsistenteInterno::interpolar(_colorAnterior, _color, _animColor->valorCurvado());
    // Disco de 40 px con degradado radial claro del color.
    const QRectF disco(5, 5, 40, 40);
    // The disc centre (25, 25) moves to (17, 15) and the radius is 22; beyond it the last colour
    // continues.
    QRadialGradient degradado(disco.center() + QPointF(-0.4 * 20, -0.5 * 20), 1.1 * 20);
    degradado.setColorAt(0, Tokens::mezclar(color.rgba(), Tokens::blanco, 0.93));
    degradado.setColorAt(1, Tokens::mezclar(color.rgba(), Tokens::blanco, 0.80));
    p.setPen(Qt::NoPen);
    p.setBrush(degradado);
    p.drawEllipse(disco);

    // Contenido: el nuevo entra con fundido y crecimiento de 0,6 a 1; el anterior se va.
    const double v = _animContenido->valorCurvado();
    if (_animContenido->animando())
        pintarContenido(p, _contenidoSaliente, _imagenSaliente, _textoSaliente, 1 - _animContenido->valor(),
                        1.0);
    // Opacity follows the plain value and size the curved one: at v = 0.5 the scale is 0.8.
    // Painted after the outgoing content, so it lies on top.
    pintarContenido(p, _contenido, _imagenVista, _textoVisto, _animContenido->valor(), 0.6 + 0.4 * v);

    InsigniaAsistenteInterno::pintarAnillo(p, QRectF(rect()), progresoMostrado(), color);
}
