/*
 * Shows a button file in a viewer suited to its type, with an opening card while the bytes arrive.
 * visorArchivoBoton picks the viewer, and two paths use it. CapaArchivoBoton holds the card or the
 * viewer in its own frame and swaps one for the other with a fade when fijarBytes is called;
 * abrirArchivoBoton pushes first the card and then the viewer as routes of a Navegador. No widget
 * here removes itself: closing runs a callback from whoever opened it, and those callbacks watch
 * their targets through QPointer because either side may go first.
 */
#include "CapaArchivoBoton.h"

#include "Diagrama/Visor3D/TokensVisorDiagrama.h"
#include "Kit/Tokens.h"

#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Ruta.h"
#include "Plataforma/Visores/VisorHtmlScreen.h"
#include "Plataforma/Visores/VisorPDFScreen.h"
#include "Plataforma/Visores/VisorVideoScreen.h"

#include "Plataforma/Registro.h"

#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStringDecoder>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcArchivoBoton, "ArchivoBoton")

namespace CapaArchivoBotonInterno {

constexpr QRgb fondoDiagrama = TokensVisorDiagrama::fondoArchivo;
constexpr QRgb fondoVentana = Tokens::blanco;
constexpr QRgb velo = TokensVisorDiagrama::veloArchivo;
constexpr QRgb sombraLejana = TokensVisorDiagrama::sombraVentanaLejana;
constexpr QRgb sombraCercana = TokensVisorDiagrama::sombraVentanaCercana;
constexpr QRgb acento = TokensVisorDiagrama::acento;
constexpr QRgb gris = TokensVisorDiagrama::textoAbriendo;
constexpr QRgb textoTarjeta = TokensVisorDiagrama::textoTarjeta;
constexpr QRgb sombraTarjeta = TokensVisorDiagrama::sombraTarjeta;
constexpr QRgb fondoImagen = TokensVisorDiagrama::fondoImagen;
constexpr QRgb barraImagen = TokensVisorDiagrama::barraImagen;
constexpr QRgb blanco = Tokens::blanco;
constexpr char16_t glifoCerrar = 0xe5cd;
constexpr int anchoTarjeta = 340;
constexpr double zoomMaximo = 6.0;

// Sombra difusa de un rectángulo redondeado: `pasos` capas crecientes que suman el alfa del color.
void pintarSombra(QPainter& p, const QRectF& r, double radio, QRgb color, double dy, double desenfoque)
{
    const QColor base = QColor::fromRgba(color);
    const int pasos = 8;
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = pasos; i >= 1; --i) {
        // With a blur of 32 the layers stick out 16, 14 and so on down to 2 pixels. The outer band
        // gets one layer and the middle all eight, which makes the shadow fade outwards.
        const double extra = desenfoque / 2 * i / pasos;
        QColor c = base;
        c.setAlphaF(base.alphaF() / pasos);
        p.setBrush(c);
        // The radius grows by the same amount as the rectangle, so the corners of all layers stay
        // concentric.
        p.drawRoundedRect(r.translated(0, dy).adjusted(-extra, -extra, extra, extra), radio + extra,
                          radio + extra);
    }
    p.restore();
}

// El texto partido por palabras en `ancho` y, si no cabe en dos líneas, la segunda con puntos suspensivos.
QString dosLineas(const QString& texto, const QFont& fuente, int ancho)
{
    QTextLayout disposicion(texto, fuente);
    QTextOption opcion;
    // Breaking anywhere is the fallback for long file names without spaces, which would otherwise
    // overflow the first line.
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    disposicion.setTextOption(opcion);
    disposicion.beginLayout();
    QTextLine primera = disposicion.createLine();
    if (!primera.isValid()) {
        disposicion.endLayout();
        return texto;
    }
    // The width has to be set before asking for the second line, which begins where this one ends.
    primera.setLineWidth(ancho);
    QTextLine segunda = disposicion.createLine();
    disposicion.endLayout();
    const QString uno = texto.mid(primera.textStart(), primera.textLength()).trimmed();
    if (!segunda.isValid())
        return uno;
    // Takes everything from the second line to the end, not just that line, so elidedText sees the
    // excess and adds the ellipsis.
    const QString resto = texto.mid(segunda.textStart()).trimmed();
    // The explicit line break keeps the label's split where the layout measured it.
    return uno + u'\n' + QFontMetrics(fuente).elidedText(resto, Qt::ElideRight, ancho);
}

// Anillo de carga de 22 × 22 con trazo 2.6 que gira con el reloj del proyecto.
class Rueda final : public QWidget
{
public:
    explicit Rueda(QWidget* padre)
        : QWidget(padre), _giro(new Animacion(std::chrono::milliseconds(900), this))
    {
        setFixedSize(22, 22);
        connect(_giro, &Animacion::cambiado, this, [this] { update(); });
        _giro->repetir(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(acento), 2.6, Qt::SolidLine, Qt::RoundCap));
        // Inset by half the 2.6 stroke, so the round line is not cut at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(1.3, 1.3, -1.3, -1.3);
        // QPainter measures angles in sixteenths of a degree, counterclockwise. The minus sign
        // turns the ring clockwise: a value of 0.25 gives -1440, a quarter turn.
        const int inicio = static_cast<int>(-_giro->valor() * 360 * 16);
        // Three quarters of a circle; the gap is what makes the turning visible.
        p.drawArc(r, inicio, 270 * 16);
    }

private:
    Animacion* _giro;
};

// Tarjeta blanca de apertura: rueda, "Abriendo" sobre el nombre (dos líneas como mucho) y cancelar.
class Descargando final : public QWidget
{
public:
    Descargando(const ArchivoBoton& archivo, std::function<void()> cancelar, QWidget* padre)
        : QWidget(padre), _escala(new Animacion(std::chrono::milliseconds(260), this))
    {
        setObjectName(u"tarjetaAbriendo"_s);
        // The card is a child smaller than this widget, which leaves room around it to paint the
        // shadow.
        auto* tarjeta = new QWidget(this);
        _tarjeta = tarjeta;
        tarjeta->setObjectName(u"tarjeta"_s);
        tarjeta->setAttribute(Qt::WA_StyledBackground);
        // The selector by name keeps the background and the rounded corners from spreading to the
        // labels and the button inside.
        tarjeta->setStyleSheet(u"#tarjeta { background: "_s + QColor::fromRgba(blanco).name() +
                               u"; border-radius: 16px; }"_s);
        auto* fila = new QHBoxLayout(tarjeta);
        fila->setContentsMargins(18, 14, 10, 14);
        fila->setSpacing(14);
        fila->addWidget(new Rueda(tarjeta), 0, Qt::AlignVCenter);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(2);
        auto* abriendo = new QLabel(u"Abriendo"_s, tarjeta);
        QFont pequena = abriendo->font();
        pequena.setPixelSize(12);
        abriendo->setFont(pequena);
        abriendo->setStyleSheet(u"color: "_s + QColor::fromRgba(gris).name() + u';');
        _nombre = new QLabel(tarjeta);
        _nombre->setObjectName(u"nombreAbriendo"_s);
        QFont letra = _nombre->font();
        letra.setPixelSize(14);
        letra.setWeight(QFont::DemiBold);
        _nombre->setFont(letra);
        _nombre->setStyleSheet(u"color: "_s + QColor::fromRgba(textoTarjeta).name() + u';');
        // The whole name is kept because colocar cuts it again for each width; cutting the label's
        // own text would lose letters for good.
        _textoNombre = archivo.nombre();
        textos->addWidget(abriendo);
        textos->addWidget(_nombre);
        fila->addLayout(textos, 1);
        auto* cerrar = new QToolButton(tarjeta);
        cerrar->setObjectName(u"cancelarAbriendo"_s);
        QFont iconos(u"Material Icons Round"_s);
        iconos.setPixelSize(20);
        cerrar->setFont(iconos);
        cerrar->setText(QString(QChar(glifoCerrar)));
        cerrar->setToolTip(u"Cancelar"_s);
        cerrar->setAutoRaise(true);
        cerrar->setCursor(Qt::PointingHandCursor);
        // Only reports the cancellation; the card stays until its owner takes it away.
        connect(cerrar, &QToolButton::clicked, this, [cancelar = std::move(cancelar)] {
            if (cancelar)
                cancelar();
        });
        fila->addWidget(cerrar, 0, Qt::AlignTop);
        _escala->setCurva(Curva::salidaAtras());
        connect(_escala, &Animacion::cambiado, this, [this] { colocar(); });
        // Started last because each step calls colocar, which needs the card and the name label
        // already assigned.
        _escala->adelante();
    }

protected:
    void resizeEvent(QResizeEvent*) override { colocar(); }
    // La sombra elevada de la tarjeta, por capas bajo ella.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        pintarSombra(p, QRectF(_tarjeta->geometry()), 16, sombraTarjeta, 6, 24);
    }

private:
    // Centrada, como mucho 340 de ancho; crece de 0.92 a 1 al aparecer.
    void colocar()
    {
        // Leaves 16 pixels free on each side in narrow areas: 300 wide gives a card of 268, 1000
        // wide gives 340.
        const int ancho = std::min(anchoTarjeta, std::max(0, width() - 32));
        // Márgenes, rueda, separaciones y el botón de cancelar.
        const int util = std::max(40, ancho - 18 - 22 - 14 - 14 - 10 - 30);
        _nombre->setFixedWidth(util);
        _nombre->setText(dosLineas(_textoNombre, _nombre->font(), util));
        _tarjeta->setFixedWidth(ancho);
        // Needs the name's width and text already set, since one or two lines change the height.
        _tarjeta->adjustSize();
        const double f = 0.92 + 0.08 * _escala->valorCurvado();
        const QSizeF tam = QSizeF(_tarjeta->size()) * f;
        const QPointF centro = QRectF(rect()).center();
        _tarjeta->setGeometry(QRectF(centro - QPointF(tam.width() / 2, tam.height() / 2), tam).toRect());
    }

    Animacion* _escala;
    QWidget* _tarjeta = nullptr;
    QLabel* _nombre = nullptr;
    QString _textoNombre;
};

// Imagen ajustada sin recortar (márgenes 16 a los lados y abajo y 56 arriba) en una zona que se acerca
// hasta 6 veces con la rueda y se arrastra; barra de 48 arriba con el nombre y cerrar.
class VisorImagen final : public QWidget
{
public:
    // Bytes that cannot be decoded give a null image. The viewer still opens, with its bar, name
    // and close button over an empty background.
    VisorImagen(const ArchivoBoton& archivo, const QByteArray& bytes, std::function<void()> cerrar,
                QWidget* padre)
        : QWidget(padre), _imagen(QImage::fromData(bytes)), _nombre(archivo.nombre())
    {
        setObjectName(u"visorImagen"_s);
        auto* boton = new QToolButton(this);
        _boton = boton;
        boton->setObjectName(u"cerrarVisor"_s);
        QFont iconos(u"Material Icons Round"_s);
        iconos.setPixelSize(22);
        boton->setFont(iconos);
        boton->setText(QString(QChar(glifoCerrar)));
        boton->setToolTip(u"Cerrar"_s);
        boton->setAutoRaise(true);
        boton->setStyleSheet(u"QToolButton { color: "_s + QColor::fromRgba(blanco).name() +
                             u"; border: none; }"_s);
        connect(boton, &QToolButton::clicked, this, [cerrar = std::move(cerrar)] {
            if (cerrar)
                cerrar();
        });
    }

    const QImage& imagen() const { return _imagen; }
    double zoom() const { return _zoom; }
    // Donde cabe la imagen a zoom 1.
    QRectF ajustada() const
    {
        const QRectF zona = QRectF(rect()).adjusted(16, 56, -16, -16);
        if (_imagen.isNull() || zona.isEmpty())
            return {};
        // The smaller ratio makes both sides fit. In a widget of 1032 × 872 the zone is 1000 ×
        // 800, so an image of 2000 × 1000 takes min(0.5, 0.8) and measures 1000 × 500, centred.
        // The ratio may exceed 1, so small images are enlarged.
        const double f = std::min(zona.width() / _imagen.width(), zona.height() / _imagen.height());
        const QSizeF tam = QSizeF(_imagen.size()) * f;
        return {zona.center() - QPointF(tam.width() / 2, tam.height() / 2), tam};
    }

protected:
    // Keeps 8 pixels to the right edge and centres the 36 pixel button in the 48 pixel bar.
    void resizeEvent(QResizeEvent*) override { _boton->setGeometry(width() - 44, 6, 36, 36); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(fondoImagen));
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF base = ajustada();
        if (!base.isEmpty()) {
            const QPointF c = base.center();
            QTransform t;
            // Applied to a point from the last step to the first: centre to the origin, scale,
            // then back plus the drag. The zoom therefore grows from the image's centre and the
            // drag counts in screen pixels. At zoom 2 with a drag of 10, a point 100 to the right
            // of the centre lands 210 to its right.
            t.translate(c.x() + _desplazamiento.x(), c.y() + _desplazamiento.y());
            t.scale(_zoom, _zoom);
            t.translate(-c.x(), -c.y());
            p.setTransform(t);
            p.drawImage(base, _imagen);
            // The bar and the name are drawn afterwards in widget coordinates, so they neither
            // move nor scale with the image and stay above it.
            p.resetTransform();
        }
        QLinearGradient degradado(0, 0, 0, 48);
        degradado.setColorAt(0, QColor::fromRgba(barraImagen));
        degradado.setColorAt(1, Qt::transparent);
        p.fillRect(QRect(0, 0, width(), 48), degradado);
        QFont letra = font();
        letra.setPixelSize(14);
        letra.setWeight(QFont::DemiBold);
        p.setFont(letra);
        p.setPen(QColor::fromRgba(blanco));
        // The 52 pixels on the right keep the name clear of the close button; the clamp avoids a
        // negative width in a very narrow widget.
        const QRect caja(16, 0, std::max(0, width() - 16 - 52), 48);
        p.drawText(caja, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(letra).elidedText(_nombre, Qt::ElideRight, caja.width()));
    }
    void wheelEvent(QWheelEvent* e) override
    {
        // Exponential, so equal turns in and out cancel each other. A usual wheel notch of 120
        // multiplies by about 1.2, and -120 divides by the same.
        const double paso = std::pow(1.0015, e->angleDelta().y());
        _zoom = std::clamp(_zoom * paso, 1.0, zoomMaximo);
        // The exact comparison works because clamp returns the limit itself. Back at zoom 1 the
        // image fits again, so the drag is dropped and it returns to the centre.
        if (_zoom == 1.0)
            _desplazamiento = {};
        update();
        e->accept();
    }
    void mousePressEvent(QMouseEvent* e) override { _arrastre = e->position(); }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // At zoom 1 the whole image is already in view and there is nothing to drag.
        if (!_arrastre || _zoom <= 1.0)
            return;
        _desplazamiento += e->position() - *_arrastre;
        // The reference moves along with the pointer, so each event adds only its own step.
        _arrastre = e->position();
        update();
    }
    void mouseReleaseEvent(QMouseEvent*) override { _arrastre.reset(); }

private:
    QImage _imagen;
    QString _nombre;
    QToolButton* _boton;
    double _zoom = 1.0;
    QPointF _desplazamiento;
    std::optional<QPointF> _arrastre;
};

// Pinta una captura que se desvanece encima del contenido nuevo.
class Velo final : public QWidget
{
public:
    // Borrows the capture and the animation without owning them, so both must outlive this widget.
    // The capture is read through the pointer at each paint, which lets the layer replace it
    // without telling anyone.
    Velo(QWidget* padre, const QPixmap* imagen, Animacion* fundido)
        : QWidget(padre), _imagen(imagen), _fundido(fundido)
    {
        // Clicks pass through to the new content while the old picture is still fading.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setOpacity(1.0 - _fundido->valorCurvado());
        // Drawn to the full rectangle, so the capture stretches if the frame changes size during
        // the fade.
        p.drawPixmap(rect(), *_imagen);
    }

private:
    const QPixmap* _imagen;
    Animacion* _fundido;
};

// Llena el padre: la caja de los visores es la suya, no la de la ventana.
QWidget* fondoCon(QWidget* hijo, QRgb color, QWidget* padre)
{
    // The child is reparented to the new widget, which owns it from here on; callers may pass a
    // child without a parent.
    auto* w = new QWidget(padre);
    // Without this a plain widget would not paint the palette colour set below.
    w->setAutoFillBackground(true);
    QPalette paleta = w->palette();
    paleta.setColor(QPalette::Window, QColor::fromRgba(color));
    w->setPalette(paleta);
    auto* columna = new QVBoxLayout(w);
    columna->setContentsMargins(0, 0, 0, 0);
    hijo->setParent(w);
    columna->addWidget(hijo);
    return w;
}

} // namespace CapaArchivoBotonInterno

// The returned widget hangs from the given parent, or belongs to the caller if there is none. The
// full bar option only reaches the HTML viewer.
QWidget* visorArchivoBoton(const ArchivoBoton& archivo, const QByteArray& bytes, std::function<void()> cerrar,
                           bool barraCompleta, QWidget* padre)
{
    using namespace CapaArchivoBotonInterno;
    // An unknown extension falls to the image viewer, which copes with bytes it cannot decode.
    // abrirArchivoBoton rejects such files earlier; CapaArchivoBoton does not.
    switch (tipoArchivoBoton(archivo).value_or(TipoArchivoBoton::imagen)) {
    case TipoArchivoBoton::html: {
        // Secuencias UTF-8 mal formadas se sustituyen, no se rechazan.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString html = utf8.decode(bytes);
        return new VisorHtmlScreen(archivo.nombre(), html, std::move(cerrar), barraCompleta, padre);
    }
    case TipoArchivoBoton::pdf: {
        // Built without a parent because fondoCon adopts it, unlike the other viewers, which
        // receive theirs directly.
        auto* pdf = new VisorPDFScreen(bytes, archivo.nombre(), std::move(cerrar));
        return fondoCon(pdf, blanco, padre);
    }
    case TipoArchivoBoton::video:
        return new VisorVideoScreen(bytes, archivo.nombre(), std::move(cerrar), padre);
    case TipoArchivoBoton::imagen:
        break;
    }
    return new VisorImagen(archivo, bytes, std::move(cerrar), padre);
}

QWidget* tarjetaDescargando(const ArchivoBoton& archivo, std::function<void()> cancelar, QWidget* padre)
{
    return new CapaArchivoBotonInterno::Descargando(archivo, std::move(cancelar), padre);
}

CapaArchivoBoton::CapaArchivoBoton(ArchivoBoton archivo, std::optional<QByteArray> bytes,
                                   ModoVisorArchivo modo, std::function<void()> cerrar, QWidget* padre)
    : QWidget(padre), _archivo(std::move(archivo)), _modo(modo), _alCerrar(std::move(cerrar)),
      _marco(new QWidget(this)), _fundido(new Animacion(std::chrono::milliseconds(fundidoMs), this))
{
    using namespace CapaArchivoBotonInterno;
    setObjectName(u"capaArchivoBoton"_s);
    setFocusPolicy(Qt::StrongFocus);
    _marco->setObjectName(u"ventanaArchivo"_s);
    auto* columna = new QVBoxLayout(_marco);
    columna->setContentsMargins(0, 0, 0, 0);
    // The callback is handed to the content, which may keep it, so it watches the layer and does
    // nothing once the layer is gone.
    QPointer<CapaArchivoBoton> vivo(this);
    auto cierre = [vivo] {
        if (vivo)
            vivo->_cerrar();
    };
    // With the bytes at hand the viewer is there from the start and no card appears; otherwise the
    // card waits for fijarBytes.
    if (bytes)
        _contenido = visorArchivoBoton(_archivo, *bytes, cierre, false, _marco);
    else
        _contenido = fondoCon(tarjetaDescargando(_archivo, cierre, nullptr),
                              _modo == ModoVisorArchivo::ventana ? fondoVentana : fondoDiagrama, _marco);
    columna->addWidget(_contenido);
    _fundido->setCurva(Curva::salidaCubica());
    // Lies over the frame outside its layout, so its size must be set by hand whenever the frame
    // changes.
    _velo = new Velo(_marco, &_saliente, _fundido);
    _velo->hide();
    connect(_fundido, &Animacion::cambiado, _velo, [this] { _velo->update(); });
    // Dropping the capture frees its memory and also marks that no fade is pending, which is what
    // fijarBytes tests.
    connect(_fundido, &Animacion::terminada, _velo, [this] {
        _velo->hide();
        _saliente = QPixmap();
    });
    // Comes last because it also places the veil, which must exist by then.
    _colocar();
}

CapaArchivoBoton::~CapaArchivoBoton() = default;

void CapaArchivoBoton::fijarBytes(QByteArray bytes)
{
    QPointer<CapaArchivoBoton> vivo(this);
    auto cierre = [vivo] {
        if (vivo)
            vivo->_cerrar();
    };
    QWidget* nuevo = visorArchivoBoton(_archivo, bytes, cierre, false, _marco);
    if (_contenido) {
        // The capture must come before the old content is removed and hidden. If the frame is not
        // on screen there is nothing to fade from, and the change is immediate.
        if (_marco->isVisible())
            _saliente = _contenido->grab();
        _marco->layout()->removeWidget(_contenido);
        // Deletion waits for the event loop, so the old content may still be running a handler;
        // hiding it makes it disappear at once meanwhile.
        _contenido->deleteLater();
        _contenido->hide();
    }
    _contenido = nuevo;
    _marco->layout()->addWidget(nuevo);
    nuevo->show();
    if (!_saliente.isNull()) {
        _velo->setGeometry(_marco->rect());
        _velo->show();
        // The new viewer was added to the frame later than the veil and would otherwise cover it.
        _velo->raise();
        // From zero, so a second change in the middle of a fade begins again with the capture
        // opaque.
        _fundido->adelante(0.0);
    }
}

// Width alone decides both proportions. A wide area of 1600 × 1000 gives 1312 × 880 at (144, 60);
// one of 400 × 800 taken as narrow gives 384 × 752 at (8, 24).
QRect CapaArchivoBoton::rectVentanaPara(QSize area)
{
    const bool estrecha = area.width() < anchoEstrecho;
    const double fx = estrecha ? 0.96 : 0.82;
    const double fy = estrecha ? 0.94 : 0.88;
    const QSizeF tam(area.width() * fx, area.height() * fy);
    return QRectF(QPointF((area.width() - tam.width()) / 2, (area.height() - tam.height()) / 2), tam)
        .toRect();
}

// The frame, its shadows and the test for presses outside all use this rectangle, so they cannot
// drift apart.
QRect CapaArchivoBoton::rectVentana() const
{
    return _modo == ModoVisorArchivo::ventana ? rectVentanaPara(size()) : rect();
}

void CapaArchivoBoton::_colocar()
{
    const QRect r = rectVentana();
    _marco->setGeometry(r);
    if (_modo == ModoVisorArchivo::ventana) {
        QPainterPath camino;
        camino.addRoundedRect(QRectF(QPointF(), r.size()), radioVentana, radioVentana);
        // The viewers fill the frame with square corners, and the mask cuts them to the rounded
        // shape. It is in the frame's own coordinates and depends on its size, so it is rebuilt at
        // every placement.
        _marco->setMask(QRegion(camino.toFillPolygon().toPolygon()));
    }
    _velo->setGeometry(_marco->rect());
}

// The layer neither hides nor deletes itself, so the callback is responsible for removing it. It
// may run more than once if the user insists before that happens.
void CapaArchivoBoton::_cerrar()
{
    if (_alCerrar)
        _alCerrar();
}

void CapaArchivoBoton::paintEvent(QPaintEvent*)
{
    using namespace CapaArchivoBotonInterno;
    // Outside window mode the frame covers the whole layer, and a veil or shadows would never be
    // seen.
    if (_modo != ModoVisorArchivo::ventana)
        return;
    QPainter p(this);
    // Veil first, shadows over it; the frame is a child widget and is painted after both.
    p.fillRect(rect(), QColor::fromRgba(velo));
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF v = rectVentana();
    // Dos sombras: 14 abajo con desenfoque 32 y 2 abajo con 6.
    pintarSombra(p, v, radioVentana, sombraLejana, 14, 32);
    pintarSombra(p, v, radioVentana, sombraCercana, 2, 6);
}

void CapaArchivoBoton::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    _colocar();
}

void CapaArchivoBoton::mousePressEvent(QMouseEvent* evento)
{
    // A press outside the window closes it with whatever button. Presses inside arrive here only
    // when the content lets them through.
    if (_modo == ModoVisorArchivo::ventana && !rectVentana().contains(evento->position().toPoint())) {
        // Accepted before closing, because the callback may dismantle the layer; nothing of it is
        // touched afterwards.
        evento->accept();
        _cerrar();
        return;
    }
    // The mouse's back button closes in both modes, also over the content if it ignores the press.
    if (evento->button() == Qt::BackButton) {
        evento->accept();
        _cerrar();
        return;
    }
    QWidget::mousePressEvent(evento);
}

void CapaArchivoBoton::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape || evento->key() == Qt::Key_Back) {
        evento->accept();
        _cerrar();
        return;
    }
    QWidget::keyPressEvent(evento);
}

// Escape se queda aquí antes de que un navegador de fuera cierre su ruta.
bool CapaArchivoBoton::event(QEvent* evento)
{
    // Qt asks with this event before firing a shortcut. Accepting it turns the key into an
    // ordinary press, which then reaches keyPressEvent and closes this layer alone.
    if (evento->type() == QEvent::ShortcutOverride) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Escape || tecla->key() == Qt::Key_Back) {
            evento->accept();
            return true;
        }
    }
    return QWidget::event(evento);
}

void CapaArchivoBoton::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Without focus the Escape key would not arrive until the user clicked inside.
    setFocus(Qt::OtherFocusReason);
}

// Reanuda en el hilo de la interfaz; tras cada espera mira que el contexto siga vivo.
QCoro::Task<> abrirArchivoBoton(QWidget* contexto, ArchivoBoton archivo,
                                QPointer<ArchivosDiagramaRepositorio> repositorio)
{
    using namespace CapaArchivoBotonInterno;
    // The bare pointer may dangle after a wait; from then on only this one is used.
    QPointer<QWidget> vivo(contexto);
    // Rejected before any card or download, since no viewer could show the result.
    if (!tipoArchivoBoton(archivo)) {
        avisarErrorArchivoBoton(contexto, archivo);
        co_return;
    }
    QPointer<Navegador> navegador = Navegador::raizDe(contexto);
    if (!navegador) {
        avisarErrorArchivoBoton(contexto, archivo);
        co_return;
    }
    // Shared between the card's button and this coroutine. Cancelling does not stop the download:
    // it only discards the result here, and bytes that arrive still enter the recents, so a later
    // attempt can open at once.
    auto cancelado = std::make_shared<bool>(false);
    QPointer<Ruta> tarjeta;
    {
        auto* fondo = new QWidget;
        auto* columna = new QVBoxLayout(fondo);
        columna->setContentsMargins(0, 0, 0, 0);
        // The cancel callback is needed to build the card, but its route exists only after pushing
        // it. This shared box starts empty and is filled afterwards.
        auto cerrarTarjeta = std::make_shared<QPointer<Ruta>>();
        columna->addWidget(tarjetaDescargando(
            archivo,
            [cancelado, nav = navegador, cerrarTarjeta] {
                *cancelado = true;
                if (nav && *cerrarTarjeta)
                    nav->sacarRuta(*cerrarTarjeta);
            },
            fondo));
        OpcionesModal opciones;
        opciones.colorBarrera = QColor::fromRgba(TokensVisorDiagrama::barreraApertura);
        // Together with Escape disabled, this leaves the cancel button as the way out for the
        // user. Closing by other means would not set the flag, and the file would open after all.
        opciones.cerrarAlPulsarFuera = false;
        opciones.cerrarConEscape = false;
        opciones.tamano = navegador->size();
        tarjeta = navegador->empujarModal(fondo, opciones);
        *cerrarTarjeta = tarjeta;
    }
    // Does nothing if the card's route is already gone or no longer active, so it can run without
    // knowing how the card ended.
    const std::function<void()> cierre = [navegador, tarjeta] {
        if (navegador && tarjeta && tarjeta->activa())
            navegador->sacarRuta(tarjeta);
    };
    auto lectura = bytesArchivoBoton(archivo, repositorio);
    const Resultado<QByteArray, QString> leido = co_await std::move(lectura);
    if (!leido.ok()) {
        // The technical cause goes to the log; the user gets only the short message.
        Registro::depurar(lcArchivoBoton, u"Error abriendo "_s + archivo.ruta() + u": "_s + leido.error());
        // Whoever cancelled no longer expects the file, so its failure is not announced, and the
        // button already removed the card.
        if (*cancelado)
            co_return;
        cierre();
        if (vivo)
            avisarErrorArchivoBoton(vivo, archivo);
        co_return;
    }
    if (*cancelado)
        co_return;
    // The card leaves before the viewer enters, so the page is not pushed on top of it.
    cierre();
    // The context or the navigator may have been destroyed during the download; without either,
    // the file is not shown.
    if (!vivo || !navegador)
        co_return;
    QPointer<Ruta> pagina;
    // Same arrangement as with the card: the viewer needs its close callback before its route
    // exists.
    auto cerrarPagina = std::make_shared<QPointer<Ruta>>();
    QWidget* visor = visorArchivoBoton(
        archivo, leido.valor(),
        [nav = navegador, cerrarPagina] {
            if (nav && *cerrarPagina)
                nav->sacarRuta(*cerrarPagina);
        },
        true, nullptr);
    pagina = navegador->empujar(visor);
    *cerrarPagina = pagina;
    // Keeps the task pending until the page delivers its result, so a caller can wait for the
    // viewer to close.
    if (pagina)
        co_await pagina->resultado();
}
