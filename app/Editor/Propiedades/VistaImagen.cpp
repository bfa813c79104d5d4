/*
 * Draws previews of images and videos for the property panel by building a tree of scene nodes and
 * painting it with QPainter inside a plain widget. LienzoMedio owns that tree: fijar and resizing
 * rebuild it, pointer events feed it positions, and paintEvent uses the same monotonic clock that
 * decides whether the frame ticker keeps running. VistaImagen and MiniaturaMedio wrap such a
 * canvas, paint the background beneath it and hand it a trimmed URL. Their fijar methods replace
 * the stored callbacks, so a click runs the latest one; SelectorAjuste does the same for the
 * choice of fit.
 */
#include "VistaImagen.h"

#include "CamposPropiedades.h"
#include "FilasTipo.h"

#include "Diagrama/Escena/MedioConEfectos.h"
#include "Diagrama/Escena/MediosEstaticos.h"
#include "Diagrama/Escena/NodoDiagrama.h"
#include "Editor/Medios/TokensMediosPanel.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace TM = TokensMediosPanel;

namespace VistaImagenInterno {

constexpr IconoMaterial glifoSubir{0xe2c6};        // upload
constexpr IconoMaterial glifoQuitarImagen{0xe872}; // delete
constexpr IconoMaterial glifoLapiz{0xe3c9};        // edit
constexpr IconoMaterial glifoCubrir{0xe3be};       // crop_free
constexpr IconoMaterial glifoContener{0xe5d0};     // fit_screen
constexpr IconoMaterial glifoEstirar{0xe89e};      // open_in_full

// VistaImagen uses this radius both for the canvas clip and for its own background; if they
// differed, the corners of one would show past the other.
constexpr int radioVista = 12;
constexpr int radioMiniatura = 8;
constexpr int separacionBotones = 8;
constexpr int altoBoton = 40;

qint64 ahoraMsVI()
{
    return Reloj::actual().monotonoMs().count();
}

} // namespace VistaImagenInterno

namespace VII = VistaImagenInterno;

namespace Propiedades {

// ─── LienzoMedio ───────────────────────────────────────────────────────────────────────────────

LienzoMedio::LienzoMedio(QWidget* padre)
    : QWidget(padre), _contexto(MediosEstaticos::sobre(ContextoDiagrama::estatico())),
      _ticker(new TickerFotogramas(this))
{
    // Without tracking, Qt sends move events only while a button is held, and the hover effect
    // would not follow the pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Un medio que llega tarde (la caché de imágenes, un SVG de la red) pide otra pintura.
    QPointer<LienzoMedio> yo(this);
    // The QPointer turns a repaint request that arrives after the widget is gone into a no-op.
    _contexto.repintar = [yo] {
        if (yo)
            yo->update();
    };
    // The repaint is requested before the check, so the frame on which the motion ends is still
    // painted at its resting state before the ticker stops.
    connect(_ticker, &TickerFotogramas::fotograma, this, [this] {
        update();
        if (!_arbol || !_arbol->animado(VII::ahoraMsVI()))
            _ticker->detener();
    });
}

LienzoMedio::~LienzoMedio()
{
    // Los nodos guardan el contexto por referencia: se van antes que él.
    _arbol.reset();
}

void LienzoMedio::fijar(const QString& url, AjusteImagen ajuste, const EfectosImagen& efectos,
                        bool conAlPasar, CalidadFiltro calidad)
{
    // Equal values are not enough to skip the work: the tree must also exist, or be impossible to
    // build because the URL is blank or the widget has no area. Otherwise a repeated call gets
    // another chance to build it.
    if (url == _url && ajuste == _ajuste && efectos == _efectos && conAlPasar == _conAlPasar &&
        calidad == _calidad && (_arbol || url.trimmed().isEmpty() || size().isEmpty()))
        return;
    _url = url;
    _ajuste = ajuste;
    _efectos = efectos;
    _conAlPasar = conAlPasar;
    _calidad = calidad;
    reconstruir();
}

void LienzoMedio::fijarRadio(double radio)
{
    // The radius is applied as a clip while painting, so the tree stays valid and a repaint is
    // enough.
    _radio = radio;
    update();
}

void LienzoMedio::reconstruir()
{
    _arbol.reset();
    // Recorded even when no tree gets built, because resizeEvent compares against it to tell
    // whether this size was already handled.
    _tamanoArbol = size();
    update();
    if (_url.trimmed().isEmpty() || size().isEmpty())
        return;
    // Counts real builds; calls that merely clear the tree have returned by now.
    ++_construcciones;
    const QRectF caja{QPointF(), QSizeF(size())};
    const QString url = _url;
    const CalidadFiltro calidad = _calidad;
    const double velocidad = _efectos.velocidadVideo();
    const ContextoDiagrama& contexto = _contexto;
    // The factory receives its fit from medioConEfectos, and that parameter hides the one stored
    // in _ajuste. The box starts at the origin, so the nodes work in widget coordinates and
    // pointer positions need no conversion.
    std::unique_ptr<NodoDiagrama> vista =
        medioConEfectos(caja, _ajuste, _efectos, [&](AjusteImagen ajuste) -> std::unique_ptr<NodoDiagrama> {
            return std::make_unique<MedioDiagrama>(caja, url, ajuste, calidad, nullptr, velocidad, contexto);
        });
    // The hover node goes outermost, so it magnifies the medium with its effects already applied.
    // Any other hover value leaves the tree unwrapped.
    if (_conAlPasar && vista) {
        if (_efectos.alPasar() == EfectoAlPasar::lupa)
            vista = std::make_unique<LupaAlPasar>(_efectos.aumento(), std::move(vista));
        else if (_efectos.alPasar() == EfectoAlPasar::ampliar)
            vista = std::make_unique<AmpliarAlPasar>(_efectos.aumento(), std::move(vista));
    }
    _arbol = std::move(vista);
}

void LienzoMedio::animar()
{
    // The ticker runs only for a tree that reports motion; a pointer move that starts none still
    // gets the single repaint below.
    if (_arbol && _arbol->animado(VII::ahoraMsVI()) && !_ticker->activo())
        _ticker->iniciar();
    update();
}

void LienzoMedio::resizeEvent(QResizeEvent*)
{
    // Qt holds back the resize event of a hidden widget until it is shown, so fijar may already
    // have built the tree at the new size. The comparison avoids building it twice.
    if (size() != _tamanoArbol)
        reconstruir();
}

void LienzoMedio::mouseMoveEvent(QMouseEvent* evento)
{
    if (!_arbol)
        return;
    _arbol->alPasar(evento->position());
    // The cursor is asked for after the position has been delivered; a node that names none gives
    // the widget back its inherited cursor.
    if (const auto cursor = _arbol->cursor(evento->position()))
        setCursor(*cursor);
    else
        unsetCursor();
    animar();
}

void LienzoMedio::leaveEvent(QEvent*)
{
    if (!_arbol)
        return;
    // An empty position tells the tree that the pointer has left, and animar then keeps frames
    // coming while the effect winds down.
    _arbol->alPasar(std::nullopt);
    unsetCursor();
    animar();
}

void LienzoMedio::paintEvent(QPaintEvent*)
{
    if (!_arbol)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform, _calidad != CalidadFiltro::baja);
    if (_radio > 0) {
        QPainterPath borde;
        borde.addRoundedRect(QRectF(rect()), _radio, _radio);
        p.setClipPath(borde);
    } else {
        p.setClipRect(rect());
    }
    // One time value serves both the painting and the check after it, so the decision to ask for
    // another frame matches what was just drawn.
    ContextoPintura contexto;
    contexto.diagrama = &_contexto;
    contexto.tiempoMs = VII::ahoraMsVI();
    contexto.sinCaches = true;
    p.save();
    // The true argument combines the node's transform with the one the painter already has instead
    // of replacing it.
    p.setTransform(_arbol->transformacion(), true);
    _arbol->pintar(p, contexto);
    p.restore();
    // Lo que aún se mueve (la lupa entrando o saliendo) pide el fotograma siguiente.
    if (_arbol->animado(contexto.tiempoMs) && !_ticker->activo())
        _ticker->iniciar();
}

// ─── VistaImagen ───────────────────────────────────────────────────────────────────────────────

VistaImagen::VistaImagen(QWidget* padre)
    : QWidget(padre), _lienzo(new LienzoMedio(this)),
      _cambiar(new BotonContorno(VII::glifoSubir, u"Subir imagen"_s, this)),
      _quitar(new Accion(VII::glifoQuitarImagen, u"Quitar imagen"_s, {}, false, true, this))
{
    _lienzo->fijarRadio(VII::radioVista);
    // The member is read at click time, so fijar only has to replace it. It is copied before the
    // call because the callback may lead back into fijar, which would overwrite the function while
    // it runs.
    _cambiar->fijar([this] {
        if (_alCambiar) {
            const auto cambiar = _alCambiar;
            cambiar();
        }
    });
    _quitar->hide();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void VistaImagen::fijar(const std::optional<QString>& url, const QString& textoVacio,
                        std::function<void()> cambiar, std::function<void()> quitar,
                        const EfectosImagen& efectos)
{
    // A missing URL and a blank one both end up as an empty string, the single test for "no
    // medium" in this class.
    _url = url.value_or(QString()).trimmed();
    _textoVacio = textoVacio;
    _alCambiar = std::move(cambiar);
    _alQuitar = std::move(quitar);
    _cambiar->setText(_url.isEmpty() ? u"Subir imagen"_s : u"Cambiar"_s);
    _cambiar->setEnabled(static_cast<bool>(_alCambiar));
    if (_alQuitar) {
        const auto alQuitar = _alQuitar;
        _quitar->fijar(VII::glifoQuitarImagen, u"Quitar imagen"_s, alQuitar, false, true);
    }
    _quitar->setVisible(static_cast<bool>(_alQuitar));
    _lienzo->setVisible(!_url.isEmpty());
    _lienzo->fijar(_url, AjusteImagen::contener, efectos, true, CalidadFiltro::media);
    // Has to come after the remove button's visibility is set, since the layout reads it to share
    // out the row.
    colocar();
    update();
}

QRect VistaImagen::rectCaja() const
{
    return QRect(0, 0, width(), static_cast<int>(std::round(width() * 9.0 / 16.0)));
}

// Must agree with rectCaja and colocar. For a width of 280 the box is 157.5, rounded to 158, and
// with the gap of 8 and the button of 40 the total is 206.
int VistaImagen::heightForWidth(int ancho) const
{
    return static_cast<int>(std::round(ancho * 9.0 / 16.0)) + VII::separacionBotones + VII::altoBoton;
}

QSize VistaImagen::sizeHint() const
{
    return {280, heightForWidth(280)};
}

void VistaImagen::colocar()
{
    const QRect caja = rectCaja();
    _lienzo->setGeometry(caja);
    // QRect::bottom() is the last row inside the box, hence the + 1. At a width of 280 it is 157,
    // so the buttons start at 166 and end at 206, the height heightForWidth announces.
    const int y = caja.bottom() + 1 + VII::separacionBotones;
    // isHidden() reflects the explicit hide, whereas isVisible() would also be false while the
    // parent has not been shown. If the button asks for 32 px of 280, the main one gets 240 and
    // this one starts at 248.
    const int anchoQuitar = _quitar->isHidden() ? 0 : _quitar->sizeHint().width();
    const int anchoCambiar = width() - (anchoQuitar ? anchoQuitar + VII::separacionBotones : 0);
    _cambiar->setGeometry(0, y, anchoCambiar, VII::altoBoton);
    if (anchoQuitar)
        _quitar->setGeometry(width() - anchoQuitar, y + (VII::altoBoton - _quitar->sizeHint().height()) / 2,
                             anchoQuitar, _quitar->sizeHint().height());
}

void VistaImagen::resizeEvent(QResizeEvent*)
{
    colocar();
}

//   ╭──────────── 16:9 ────────────╮  radio 12; sin medio, gris claro y el texto de vacío centrado
//   │          medio               │  con medio, el lienzo encima
//   ╰──────────────────────────────╯
//   8
//   [ ⤒  Subir imagen / Cambiar   ] [🗑]
void VistaImagen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja(rectCaja());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(TM::fondoVacio));
    p.drawRoundedRect(caja, VII::radioVista, VII::radioVista);
    // The background is painted in both cases and shows around a contained medium; the text is
    // needed only when the canvas is hidden.
    if (_url.isEmpty()) {
        p.setPen(QColor::fromRgba(TM::textoVacio));
        p.setFont(Tokens::fuente(12.5));
        p.drawText(caja, Qt::AlignCenter, _textoVacio);
    }
}

// ─── SelectorAjuste ────────────────────────────────────────────────────────────────────────────

QString etiquetaAjuste(AjusteImagen ajuste)
{
    switch (ajuste) {
    case AjusteImagen::cubrir:
        return u"Cubrir"_s;
    case AjusteImagen::contener:
        return u"Contener"_s;
    case AjusteImagen::estirar:
        return u"Estirar"_s;
    }
    // Reached only by a value outside the enumeration, which gets an empty label.
    return {};
}

SelectorAjuste::SelectorAjuste(QWidget* padre) : QWidget(padre)
{
    const QList<OpcionDesplegable<int>> opciones{
        {static_cast<int>(AjusteImagen::cubrir), etiquetaAjuste(AjusteImagen::cubrir), VII::glifoCubrir},
        {static_cast<int>(AjusteImagen::contener), etiquetaAjuste(AjusteImagen::contener),
         VII::glifoContener},
        {static_cast<int>(AjusteImagen::estirar), etiquetaAjuste(AjusteImagen::estirar), VII::glifoEstirar}};
    // The list works with int, so the enum is cast on the way in and back in the callback. It
    // starts with no value, which leaves the hint on show until fijar sets one.
    _desplegable =
        new DesplegableEditor(std::optional<int>(), opciones, std::function<void(int)>([this](int a) {
                                  if (_alCambiar) {
                                      const auto alCambiar = _alCambiar;
                                      alCambiar(static_cast<AjusteImagen>(a));
                                  }
                              }),
                              u"Elegir…"_s, 150, this);
    // The fixed size is at least 150 × 36 and grows if the list asks for more; it is set first
    // because the next line reads the resulting width and height.
    setFixedSize(_desplegable->sizeHint().expandedTo(QSize(150, 36)));
    _desplegable->setGeometry(0, 0, width(), height());
}

void SelectorAjuste::fijar(AjusteImagen actual, std::function<void(AjusteImagen)> alCambiar)
{
    _alCambiar = std::move(alCambiar);
    _desplegable->setValor(std::optional<int>(static_cast<int>(actual)));
}

// ─── MiniaturaMedio ────────────────────────────────────────────────────────────────────────────

namespace {

// El distintivo del lápiz: blanco, redondo, con el lápiz en el acento; no atiende al ratón.
class DistintivoLapizVI final : public QWidget
{
public:
    explicit DistintivoLapizVI(QWidget* padre) : QWidget(padre)
    {
        // Clicks on the badge pass through to the thumbnail, which handles them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(18, 18);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(TM::blanco));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        // A 12 px pencil with 3 px on each side is centred in the 18 px badge.
        VII::glifoLapiz.pintar(p, QRectF(3, 3, 12, 12), 12, QColor::fromRgba(TM::acento));
    }
};

} // namespace

MiniaturaMedio::MiniaturaMedio(QWidget* padre)
    : QWidget(padre), _lienzo(new LienzoMedio(this)), _distintivo(new DistintivoLapizVI(this))
{
    // Comes first so that rect() below already measures 56 × 42.
    setFixedSize(ancho, alto);
    _lienzo->setGeometry(rect());
    _lienzo->fijarRadio(VII::radioMiniatura);
    // La miniatura no sigue al puntero: el clic es suyo.
    _lienzo->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Leaves a margin of 2 px at the right and bottom: 56 - 18 - 2 = 36 and 42 - 18 - 2 = 22.
    _distintivo->move(ancho - _distintivo->width() - 2, alto - _distintivo->height() - 2);
    _distintivo->hide();
}

void MiniaturaMedio::fijar(const QString& url, std::function<void()> alPulsar)
{
    _alPulsar = std::move(alPulsar);
    _lienzo->fijar(url.trimmed(), AjusteImagen::contener, EfectosImagen(), false, CalidadFiltro::baja);
    _distintivo->setVisible(static_cast<bool>(_alPulsar));
    // The canvas is a sibling covering the whole thumbnail, so the badge has to be stacked above
    // it.
    _distintivo->raise();
    if (_alPulsar)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void MiniaturaMedio::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(TM::fondoMiniatura));
    p.drawRoundedRect(QRectF(rect()), VII::radioMiniatura, VII::radioMiniatura);
}

void MiniaturaMedio::mouseReleaseEvent(QMouseEvent* evento)
{
    // Acts on release and only inside the thumbnail, so dragging off before letting go cancels the
    // click.
    if (evento->button() != Qt::LeftButton || !rect().contains(evento->position().toPoint()) || !_alPulsar)
        return;
    // Runs a copy, since the action may call fijar and replace the member during the call.
    const auto alPulsar = _alPulsar;
    alPulsar();
}

} // namespace Propiedades
