/*
 * Shows a searchable icon grid in a modal dialog and hands the chosen icon back to the awaiting
 * caller. The grid only paints and interprets the mouse: a short click or a long press leaves
 * through its two callbacks, which the selector binds to closing with a code and to toggling a
 * favourite. The selector owns the favourite set, and every change of text or favourites goes
 * through `_filtrar`, which rebuilds the grid's lists. Store calls are awaited, so the widget may
 * be gone when they resume and is checked through a QPointer before its members are touched.
 */
#include "SelectorIconosSubcarpeta.h"

#include "TokensSubcarpetas.h"

#include "Main/Navegacion/Pestanas/Archivos/AlmacenArchivos.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Iconos/IconosMaterialNombrados.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Dialogos.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace SelectorIconosSubcarpetaInterno {

namespace T = TokensArchivos;
namespace S = TokensSubcarpetas;

constexpr IconoMaterial cerrar{0xe5cd};
constexpr IconoMaterial lupa{0xe8b6};
constexpr IconoMaterial borrarTexto{0xe5cd};

QFont fuente(double px, QFont::Weight peso = QFont::Normal)
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), px, peso);
}

// Allocates physical pixels but draws in logical ones: side 20 at ratio 2 gives a 40 x 40 pixmap
// painted with 20 x 20 coordinates. Fractional sizes are truncated, so 18 at 1.25 gives 22.
QPixmap pixmapIcono(IconoMaterial i, int lado, QRgb color, qreal dpr)
{
    QPixmap p(static_cast<int>(lado * dpr), static_cast<int>(lado * dpr));
    p.setDevicePixelRatio(dpr);
    // A new QPixmap has undefined contents, so it must be cleared before painting the glyph.
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    i.pintar(pintor, QRectF(0, 0, lado, lado), lado, QColor::fromRgba(color));
    return p;
}

} // namespace SelectorIconosSubcarpetaInterno

// The glyph takes 55 % of the shorter side, so a 100 x 60 box gets a glyph of 33. The painter's
// state is saved and restored, so callers can go on drawing with their own settings.
void pintarTeselaIcono(QPainter& pintor, const QRectF& caja, const IconoMaterial& icono, quint32 colorIcono,
                       quint32 colorFondo, double radio)
{
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(caja, radio, radio);
    pintor.fillPath(forma, QColor::fromRgba(colorFondo));
    icono.pintar(pintor, caja, std::min(caja.width(), caja.height()) * 0.55, QColor::fromRgba(colorIcono));
    pintor.restore();
}

// Returns the header and hands its close button back through `cerrar`. The button has no action
// yet: the caller must connect it.
QWidget* cabeceraSubcarpeta(const QString& titulo, const QString& nombreCruz, QAbstractButton*& cerrar,
                            QWidget* padre)
{
    using namespace SelectorIconosSubcarpetaInterno;
    auto* cabecera = new QWidget(padre);
    cabecera->setAutoFillBackground(true);
    QPalette pc = cabecera->palette();
    pc.setColor(QPalette::Window, QColor::fromRgba(T::cabeceraFormulario));
    cabecera->setPalette(pc);
    auto* fila = new QHBoxLayout(cabecera);
    fila->setContentsMargins(20, 12, 12, 12);
    auto* rotulo = new QLabel(titulo, cabecera);
    rotulo->setObjectName(u"tituloDialogo"_s);
    rotulo->setFont(fuente(17, QFont::DemiBold));
    QPalette pr = rotulo->palette();
    pr.setColor(QPalette::WindowText, QColor::fromRgba(T::textoCabecera));
    rotulo->setPalette(pr);
    fila->addWidget(rotulo, 1);
    auto* cruz = new QPushButton(cabecera);
    cruz->setObjectName(nombreCruz);
    cruz->setAccessibleName(u"Cerrar"_s);
    cruz->setToolTip(u"Cerrar"_s);
    // The icon constant needs its full qualification because the output parameter `cerrar` hides
    // it here.
    cruz->setIcon(pixmapIcono(SelectorIconosSubcarpetaInterno::cerrar, 20, T::textoCabecera,
                              padre ? padre->devicePixelRatioF() : 1.0));
    cruz->setFixedSize(34, 34);
    cruz->setCursor(Qt::PointingHandCursor);
    cruz->setStyleSheet(u"QPushButton { background: %1; border: none; border-radius: 8px; }"_s.arg(
        Tokens::css(T::fondoCerrar)));
    fila->addWidget(cruz);
    cerrar = cruz;
    return cabecera;
}

// --- Rejilla ---

RejillaIconosSubcarpeta::RejillaIconosSubcarpeta(QWidget* padre) : QWidget(padre)
{
    setObjectName(u"rejillaIconos"_s);
    setMouseTracking(false);
    setCursor(Qt::PointingHandCursor);
    // The scroll area looks at this policy flag to decide whether to ask `heightForWidth`; without
    // it the grid would not get the height its rows need at the current width.
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

// Any press in progress is dropped first, because its stored index refers to the old lists and
// could name another icon in the new ones. The height depends on the icon count, hence the
// geometry update as well as the repaint.
void RejillaIconosSubcarpeta::fijar(ReglasSubcarpeta::Rejilla rejilla, QSet<int> favoritos,
                                    QString textoVacio)
{
    _cancelarPulsacion();
    _favoritos = std::move(rejilla.favoritos);
    _otros = std::move(rejilla.otros);
    _codigosFavoritos = std::move(favoritos);
    _textoVacio = std::move(textoVacio);
    updateGeometry();
    update();
}

void RejillaIconosSubcarpeta::fijarColores(quint32 colorIcono, quint32 colorFondo)
{
    _colorIcono = colorIcono;
    _colorFondo = colorFondo;
    update();
}

void RejillaIconosSubcarpeta::fijarColumnas(int columnas)
{
    // At least one column, since the layout methods divide by this number.
    _columnas = std::max(1, columnas);
    updateGeometry();
    update();
}

// One index runs over both lists, favourites first: with 3 favourites, index 5 is `_otros[2]`. An
// index out of range gives a default icon.
IconoMaterial RejillaIconosSubcarpeta::icono(int indice) const
{
    if (indice < 0 || indice >= cuantos())
        return {};
    return indice < _favoritos.size() ? _favoritos[indice] : _otros[indice - _favoritos.size()];
}

bool RejillaIconosSubcarpeta::esFavorito(int indice) const
{
    return indice >= 0 && indice < _favoritos.size();
}

// Side of a square cell once the gaps between columns are taken out. The division drops the
// remainder, so a few pixels may stay unused at the right edge. The minimum of 1 keeps cells from
// vanishing at tiny widths.
int RejillaIconosSubcarpeta::_lado(int ancho) const
{
    return std::max(1, (ancho - separacion * (_columnas - 1)) / _columnas);
}

// With 6 columns, index 7 falls in row 1, column 1. `indiceEn` is the inverse and must keep the
// same step of side plus gap.
QRect RejillaIconosSubcarpeta::celda(int indice) const
{
    const int lado = _lado(width());
    const int fila = indice / _columnas;
    const int columna = indice % _columnas;
    return {columna * (lado + separacion), fila * (lado + separacion), lado, lado};
}

std::optional<int> RejillaIconosSubcarpeta::indiceEn(QPoint punto) const
{
    const int lado = _lado(width());
    // Needed before dividing: integer division rounds towards zero, so a point slightly left of or
    // above the grid would otherwise land in the first column or row.
    if (punto.x() < 0 || punto.y() < 0)
        return std::nullopt;
    const int columna = punto.x() / (lado + separacion);
    const int fila = punto.y() / (lado + separacion);
    // Rejects the spare strip at the right and the gaps between cells, so a click there selects
    // nothing.
    if (columna >= _columnas || punto.x() % (lado + separacion) >= lado ||
        punto.y() % (lado + separacion) >= lado)
        return std::nullopt;
    const int indice = fila * _columnas + columna;
    if (indice >= cuantos())
        return std::nullopt;
    return indice;
}

int RejillaIconosSubcarpeta::heightForWidth(int ancho) const
{
    if (cuantos() == 0)
        return 120;
    // Rounds up to whole rows: 13 icons in 6 columns give (13 + 5) / 6 = 3. The last row has no
    // gap below it, so one gap is subtracted from the total.
    const int filas = (cuantos() + _columnas - 1) / _columnas;
    return filas * (_lado(ancho) + separacion) - separacion;
}

QSize RejillaIconosSubcarpeta::sizeHint() const
{
    return {360, heightForWidth(360)};
}

void RejillaIconosSubcarpeta::paintEvent(QPaintEvent* evento)
{
    using namespace SelectorIconosSubcarpetaInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (cuantos() == 0) {
        p.setPen(QColor::fromRgba(S::textoVacio));
        p.setFont(fuente(14));
        p.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignCenter | Qt::TextWordWrap, _textoVacio);
        return;
    }
    const int lado = _lado(width());
    const int paso = lado + separacion;
    // Only the rows touching the exposed rectangle are painted, so scrolling does not redraw the
    // whole catalogue.
    const int primera = std::max(0, evento->rect().top() / paso);
    const int ultima = evento->rect().bottom() / paso;
    for (int fila = primera; fila <= ultima; ++fila) {
        for (int columna = 0; columna < _columnas; ++columna) {
            const int i = fila * _columnas + columna;
            // The last row can be partly filled; indices only grow from here, so nothing is left
            // to paint.
            if (i >= cuantos())
                return;
            const QRectF caja = celda(i);
            pintarTeselaIcono(p, caja, icono(i), _colorIcono, _colorFondo, 10);
            if (esFavorito(i)) {
                QPen borde(QColor::fromRgba(S::bordeFavorito), 2);
                p.setPen(borde);
                p.setBrush(Qt::NoBrush);
                // The 2 px pen is centred on its path, so insetting by 1 keeps the stroke inside
                // the cell. The radius shrinks from 10 to 9 to follow the tile's corner.
                p.drawRoundedRect(caja.adjusted(1, 1, -1, -1), 9, 9);
            }
        }
    }
}

// Returns the press to its idle state: no timer (0 means none), no pressed cell, no long press. It
// can be called at any time, even with nothing pressed.
void RejillaIconosSubcarpeta::_cancelarPulsacion()
{
    if (_temporizador)
        Reloj::actual().cancelar(_temporizador);
    _temporizador = 0;
    _pulsado.reset();
    _largo = false;
}

void RejillaIconosSubcarpeta::mousePressEvent(QMouseEvent* evento)
{
    _cancelarPulsacion();
    if (evento->button() != Qt::LeftButton)
        return;
    _pulsado = indiceEn(evento->position().toPoint());
    if (!_pulsado)
        return;
    // The icon is captured by value rather than by index, so the callback gets the one that was
    // pressed.
    const IconoMaterial pulsado = icono(*_pulsado);
    _temporizador =
        Reloj::actual().programar(std::chrono::milliseconds(pulsacionLargaMs), this, [this, pulsado] {
            // The timer has already fired, so its id is cleared to keep `_cancelarPulsacion` from
            // cancelling it later. `_largo` is set before the callback, because the callback may
            // refill the grid and reset the press.
            _temporizador = 0;
            _largo = true;
            if (alPulsarLargo)
                alPulsarLargo(pulsado);
        });
}

// Once cancelled, moving back into the cell does not revive the press. After a long press has
// fired the state is kept, so that the release still knows about it.
void RejillaIconosSubcarpeta::mouseMoveEvent(QMouseEvent* evento)
{
    // Salir de la celda pulsada anula la pulsación (ni clic ni pulsación larga).
    if (_pulsado && indiceEn(evento->position().toPoint()) != _pulsado && !_largo)
        _cancelarPulsacion();
}

void RejillaIconosSubcarpeta::mouseReleaseEvent(QMouseEvent* evento)
{
    // Copied before the cancellation clears them. A release after a long press is ignored through
    // `largo` or, if the grid was refilled meanwhile, through the empty `pulsado`; either way the
    // icon is not also chosen.
    const auto pulsado = _pulsado;
    const bool largo = _largo;
    _cancelarPulsacion();
    if (evento->button() != Qt::LeftButton || !pulsado || largo)
        return;
    if (indiceEn(evento->position().toPoint()) == pulsado && alElegir)
        alElegir(icono(*pulsado));
}

// --- Selector ---

SelectorIconosSubcarpeta::SelectorIconosSubcarpeta(AlmacenArchivos* almacen, quint32 colorIcono,
                                                   quint32 colorFondo, QSize ventana, QWidget* padre)
    : QWidget(padre), _almacen(almacen), _compacto(ventana.width() < ReglasSubcarpeta::anchoCompacto),
      _altoRejilla(static_cast<int>(ventana.height() * 0.55))
{
    using namespace SelectorIconosSubcarpetaInterno;
    setObjectName(u"selectorIconosSubcarpeta"_s);
    setFocusPolicy(Qt::StrongFocus);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    auto* cabecera = cabeceraSubcarpeta(u"Selecciona un icono"_s, u"cerrarSelectorIconos"_s, _cerrar, this);
    // Closes without a value, which `elegirIconoSubcarpeta` reports as no choice.
    connect(_cerrar, &QAbstractButton::clicked, this, [this] { Dialogos::cerrar(this); });
    columna->addWidget(cabecera);

    auto* cuerpo = new QWidget(this);
    auto* capa = new QVBoxLayout(cuerpo);
    capa->setContentsMargins(16, 14, 16, 16);
    capa->setSpacing(8);
    auto* caja = new QWidget(cuerpo);
    caja->setObjectName(u"cajaBusqueda"_s);
    caja->setStyleSheet(u"#cajaBusqueda { background: %1; border: 1px solid %2; border-radius: 10px; }"_s.arg(
        Tokens::css(S::fondoCaja), Tokens::css(S::bordeSelector)));
    auto* filaBusqueda = new QHBoxLayout(caja);
    filaBusqueda->setContentsMargins(10, 2, 4, 2);
    filaBusqueda->setSpacing(6);
    auto* icono = new QLabel(caja);
    icono->setPixmap(pixmapIcono(lupa, 20, S::iconoBusqueda, devicePixelRatioF()));
    filaBusqueda->addWidget(icono);
    _busqueda = new QLineEdit(caja);
    _busqueda->setObjectName(u"buscarIcono"_s);
    _busqueda->setPlaceholderText(u"Buscar icono… (carpeta, factura, cámara)"_s);
    _busqueda->setFont(fuente(14));
    _busqueda->setFrame(false);
    _busqueda->setStyleSheet(
        u"QLineEdit { background: transparent; border: none; padding: 8px 0; color: %1; }"_s.arg(
            Tokens::css(S::textoSelector)));
    filaBusqueda->addWidget(_busqueda, 1);
    auto* borrar = new QToolButton(caja);
    borrar->setObjectName(u"borrarBusqueda"_s);
    borrar->setToolTip(u"Borrar"_s);
    borrar->setAccessibleName(u"Borrar"_s);
    borrar->setIcon(pixmapIcono(borrarTexto, 18, S::iconoBusqueda, devicePixelRatioF()));
    borrar->setAutoRaise(true);
    borrar->setCursor(Qt::PointingHandCursor);
    borrar->setFixedSize(30, 30);
    borrar->setVisible(false);
    // Clearing emits `textChanged`, so the grid and this button's visibility are refreshed through
    // `_filtrar`.
    connect(borrar, &QToolButton::clicked, this, [this] { _busqueda->clear(); });
    _borrar = borrar;
    filaBusqueda->addWidget(borrar);
    capa->addWidget(caja);
    connect(_busqueda, &QLineEdit::textChanged, this, [this] { _filtrar(); });

    _pista = new QLabel(u"Mantén pulsado para añadir a favoritos"_s, cuerpo);
    _pista->setObjectName(u"pistaFavoritos"_s);
    _pista->setFont(fuente(12));
    QPalette pp = _pista->palette();
    pp.setColor(QPalette::WindowText, QColor::fromRgba(T::etiqueta));
    _pista->setPalette(pp);
    capa->addWidget(_pista);

    _area = new QScrollArea(cuerpo);
    _area->setObjectName(u"areaRejillaIconos"_s);
    _area->setFrameShape(QFrame::NoFrame);
    _area->setWidgetResizable(true);
    _area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both the area and its viewport fill their own background, so both need the form's colour.
    for (QWidget* w : {static_cast<QWidget*>(_area), _area->viewport()}) {
        w->setAutoFillBackground(true);
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, QColor::fromRgba(T::fondoFormulario));
        w->setPalette(pal);
    }
    // The grid area has a fixed 55 % of the window height, 396 for a height of 720, so the dialog
    // does not change size as the search narrows the results.
    _area->setFixedHeight(_altoRejilla);
    _rejilla = new RejillaIconosSubcarpeta;
    _rejilla->fijarColores(colorIcono, colorFondo);
    _rejilla->fijarColumnas(ventana.width() >= ReglasSubcarpeta::anchoSeisColumnas ? 6 : 4);
    // The dialog's result is the saved code as an integer, which `elegirIconoSubcarpeta` turns
    // back into a catalogue icon.
    _rejilla->alElegir = [this](IconoMaterial i) { Dialogos::cerrar(this, QVariant(i.codigoGuardado())); };
    _rejilla->alPulsarLargo = [this](IconoMaterial i) { alternarFavorito(i); };
    // The scroll area takes ownership of the grid, which was created without a parent.
    _area->setWidget(_rejilla);
    capa->addWidget(_area);
    columna->addWidget(cuerpo, 1);
    // El navegador da el foco a la página al acabar de entrar: a la búsqueda, salvo en el compacto.
    if (!_compacto)
        setFocusProxy(_busqueda);
    ensurePolished();
    // Fills the grid at once with no favourites; `_cargarFavoritos` refills it when the read
    // arrives. `_filtrar` uses the search field, its clear button and the grid, so it must come
    // after all three exist.
    _filtrar();
    _cargarFavoritos();
}

// A 1280 x 720 window allows a width of 440 and a height of up to min(612, 672) = 612. At 400 x
// 300 the margins drop to 16, giving 368 wide and at most min(255, 252) = 252 high. A layout that
// needs less height gets its natural one, and tiny windows are clamped to 0.
QSize SelectorIconosSubcarpeta::tamanoDialogo(QSize ventana) const
{
    const int lado = ventana.width() >= ReglasSubcarpeta::anchoSeisColumnas ? 40 : 16;
    const int ancho = std::min(440, ventana.width() - 2 * lado);
    const int tope = std::min(static_cast<int>(ventana.height() * 0.85), ventana.height() - 48);
    const int natural = layout()->sizeHint().height();
    return {std::max(0, ancho), std::max(0, std::min(tope, natural))};
}

void SelectorIconosSubcarpeta::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Compacto, el foco no va a la búsqueda, pero tampoco se queda en el formulario de debajo.
    QWidget* destino = _compacto ? static_cast<QWidget*>(this) : _busqueda;
    // Focus is set on the next turn of the event loop, once the show event has been handled. The
    // target may be destroyed by then, hence the QPointer.
    QTimer::singleShot(0, destino, [destino = QPointer<QWidget>(destino)] {
        if (destino)
            destino->setFocus(Qt::OtherFocusReason);
    });
}

void SelectorIconosSubcarpeta::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(QRectF(rect()), 16, 16);
    p.fillPath(forma, QColor::fromRgba(TokensArchivos::fondoFormulario));
}

// Brings the grid and the clear button in line with the current text and favourites. The set is
// passed twice: to split the icons into groups and for the grid to keep.
void SelectorIconosSubcarpeta::_filtrar()
{
    const QString consulta = _busqueda->text();
    _borrar->setVisible(!consulta.isEmpty());
    _rejilla->fijar(ReglasSubcarpeta::rejilla(consulta, _favoritos), _favoritos,
                    ReglasSubcarpeta::textoSinResultados(consulta));
}

QCoro::Task<> SelectorIconosSubcarpeta::_cargarFavoritos()
{
    QPointer<SelectorIconosSubcarpeta> yo(this);
    QPointer<AlmacenArchivos> almacen = _almacen;
    if (!almacen)
        co_return;
    const auto r = co_await almacen->leerIconosFavoritos();
    // The selector may have closed during the read, so `yo` is tested before any member is used. A
    // failed read leaves the favourites as they are.
    if (!yo || !r.ok())
        co_return;
    QSet<int> leidos(r.valor().begin(), r.valor().end());
    // Lo que se alternó mientras llegaba la lectura ya está en `_favoritos`: gana eso.
    for (const int codigo : std::as_const(_enCurso))
        leidos.remove(codigo);
    // Merges instead of replacing, so favourites added while the read was pending are kept.
    _favoritos.unite(leidos);
    _filtrar();
    emit favoritosCambiados();
}

// Flips one favourite in the store and changes the local set only after it succeeds. A repeated
// long press on an icon whose request is still pending is ignored, while different icons can be in
// progress together.
QCoro::Task<> SelectorIconosSubcarpeta::alternarFavorito(IconoMaterial icono)
{
    QPointer<SelectorIconosSubcarpeta> yo(this);
    QPointer<AlmacenArchivos> almacen = _almacen;
    const int codigo = icono.codigoGuardado();
    if (!almacen || _enCurso.contains(codigo))
        co_return;
    _enCurso.insert(codigo);
    const bool eraFavorito = _favoritos.contains(codigo);
    const auto r = eraFavorito ? co_await almacen->quitarIconoFavorito(codigo)
                               : co_await almacen->marcarIconoFavorito(codigo);
    if (!yo)
        co_return;
    // Released before the result is checked, so a failed request can be tried again.
    _enCurso.remove(codigo);
    if (!r.ok())
        co_return; // quedan como se veían
    if (eraFavorito)
        _favoritos.remove(codigo);
    else
        _favoritos.insert(codigo);
    // Moves the icon to its other group, which shifts grid indices and drops any press in
    // progress.
    _filtrar();
    emit favoritosCambiados();
}

// Shows the selector and waits for it to close. Gives no value when it closes without a choice, or
// when the code returned has no catalogue icon.
QCoro::Task<std::optional<IconoMaterial>> elegirIconoSubcarpeta(QWidget* contexto, AlmacenArchivos* almacen,
                                                                quint32 colorIcono, quint32 colorFondo)
{
    const QSize ventana = contexto && contexto->window() ? contexto->window()->size() : QSize(1280, 720);
    auto* selector = new SelectorIconosSubcarpeta(almacen, colorIcono, colorFondo, ventana);
    OpcionesModal opciones;
    // The dialog size is worked out once, from the window size at opening, and that same size sets
    // the column count and grid height in the constructor.
    opciones.tamano = selector->tamanoDialogo(ventana);
    opciones.etiquetaBarrera = u"Cerrar"_s;
    const auto valor = co_await Dialogos::mostrar(contexto, selector, std::move(opciones));
    if (!valor || !valor->canConvert<int>())
        co_return std::nullopt;
    const auto icono = IconosMaterialNombrados::porCodigo(static_cast<qint64>(valor->toInt()));
    co_return icono;
}
