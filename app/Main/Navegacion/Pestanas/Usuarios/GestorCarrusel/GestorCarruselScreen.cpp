/*
 * Builds the carousel manager: a selector for the Inicio card design above three panels, one per
 * carousel, each with its own `CarruselController`. User actions go to a controller, which answers
 * with `cambiado` or `mensaje`; on `cambiado` the widget repaints itself from the controller's
 * state, so widgets keep no rows of their own beyond the item widgets. A panel also handles the
 * file choice, the delete confirmation and the dragging that ends in `reordenar`. The screen owns
 * the layout and moves the same selector and panels between columns and a single stack as its
 * width changes, so their state survives a resize.
 */
#include "GestorCarruselScreen.h"

#include "CarruselController.h"
#include "PiezasGestorCarrusel.h"
#include "TokensGestorCarrusel.h"
#include "VarianteInicioController.h"

#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Marco/BrandAppBar.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Main/InicioSesion/CarruselService.h"
#include "Plataforma/Sistema/DialogoArchivos.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace GestorCarruselScreenInterno {

namespace T = TokensGestorCarrusel;

constexpr IconoMaterial iconoLogin{0xea77};
constexpr IconoMaterial iconoDashboard{0xe871};
constexpr IconoMaterial iconoGrupos{0xf233};
constexpr IconoMaterial iconoVacio{0xe413};
constexpr IconoMaterial iconoOjo{0xe8f4};
constexpr IconoMaterial iconoBorrar{0xe872};
const QString iconoError = u"\ue000"_s;
const QString iconoExito = u"\ue86c"_s;
// El paso entre la carga, el vacío y la lista de un panel.
constexpr std::chrono::milliseconds fundidoEstados{220};

// One replaceable file chooser shared by all the panels. It starts empty, and `subirImagen` then
// opens the system dialog instead. Being a static inside a function, it is built on first use,
// whatever the order in which other statics start.
CarruselPanel::SelectorFichero& selectorFichero()
{
    static CarruselPanel::SelectorFichero s;
    return s;
}

// The label is created without a parent; the layout it is added to gives it one, and with it an
// owner. The same holds for `icono` and `divisor`.
QLabel* etiqueta(const QString& texto, int tamano, QRgb color, bool negrita = false)
{
    auto* l = new QLabel(texto);
    l->setWordWrap(true);
    l->setFont(Tokens::fuente(tamano, negrita ? 700 : 400));
    l->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(color)));
    return l;
}

QLabel* icono(IconoMaterial i, int tamano, QRgb color)
{
    // The icon is a single character drawn with the icon font. One `QChar` is enough because the
    // codes used here fit in 16 bits.
    auto* l = new QLabel(QString(QChar(i.codigo())));
    l->setFont(IconoMaterial::fuente(tamano));
    l->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(color)));
    return l;
}

QWidget* divisor(Qt::Orientation o)
{
    auto* d = new QWidget;
    d->setAttribute(Qt::WA_StyledBackground);
    d->setStyleSheet(u"background: %1;"_s.arg(Tokens::css(T::divisor)));
    if (o == Qt::Horizontal)
        d->setFixedHeight(1);
    else
        d->setFixedWidth(1);
    return d;
}

void mensaje(QWidget* contexto, const QString& texto, bool error)
{
    SnackBarUtils::mostrar(contexto, texto, error ? iconoError : iconoExito,
                           QColor::fromRgba(error ? T::error : T::exito));
}

// Un anillo que gira mientras algo carga.
class Girando final : public QWidget
{
public:
    explicit Girando(int lado, QWidget* padre = nullptr)
        : QWidget(padre), _giro(new Animacion(std::chrono::milliseconds(1333), this))
    {
        setFixedSize(lado, lado);
        // `QWidget::update` has several overloads; `qOverload<>` picks the one without arguments,
        // which repaints the whole widget.
        connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        _giro->repetir(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 2-pixel inset leaves room for the stroke: a side of 24 gives a ring box of 20. The
        // animation's value is scaled by the period to get a time, so 0.5 asks for the drawing at
        // half a period.
        IndicadorCircular::pintar(p, QRectF(rect()).adjusted(2, 2, -2, -2), 2.5, QColor::fromRgba(T::marca),
                                  _giro->valor() * IndicadorCircular::periodoMs);
    }

private:
    Animacion* _giro;
};

} // namespace GestorCarruselScreenInterno

// ─── Diseño de la tarjeta de Inicio ───────────────────────────────────────────────────────────────

SelectorVarianteInicio::SelectorVarianteInicio(VarianteInicioController* controlador, QWidget* padre)
    : QWidget(padre), _controlador(controlador)
{
    using namespace GestorCarruselScreenInterno;
    setObjectName(u"selectorVarianteInicio"_s);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 14, 16, 14);
    col->setSpacing(6);
    col->addWidget(etiqueta(u"Tarjeta de la derecha de Inicio"_s, 14, T::titulo, true));
    col->addWidget(etiqueta(u"Cuál de los dos diseños ven de verdad los usuarios."_s, 12, T::subtitulo));
    // The ring and the row of options share the column, and `_pintar` shows one or the other
    // depending on whether the controller is loading.
    _cargando = new QWidget;
    _cargando->setFixedHeight(40);
    auto* hc = new QHBoxLayout(_cargando);
    hc->addWidget(new Girando(20), 0, Qt::AlignCenter);
    col->addWidget(_cargando);
    _fila = new QWidget;
    auto* h = new QHBoxLayout(_fila);
    h->setContentsMargins(0, 4, 0, 0);
    h->setSpacing(10);
    const struct
    {
        QString titulo, subtitulo, valor;
        IconoMaterial icono;
    } opciones[] = {{u"Clásico"_s, u"Tarjeta roja de contacto"_s, u"clasico"_s, iconoDashboard},
                    {u"Clientes"_s, u"Carrusel a pantalla completa"_s, u"nuevo"_s, iconoGrupos}};
    for (const auto& o : opciones) {
        auto* opcion = new PiezasGestorCarrusel::OpcionVariante(o.titulo, o.subtitulo, o.icono);
        opcion->setObjectName(u"opcion_"_s + o.valor);
        // Copied so that the click handler has its own value: `opciones` is local and is gone when
        // the constructor returns.
        const QString valor = o.valor;
        connect(opcion, &QAbstractButton::clicked, this, [this, valor] { _controlador->elegir(valor); });
        h->addWidget(opcion, 1);
        _opciones.append(opcion);
    }
    col->addWidget(_fila);
    connect(_controlador, &VarianteInicioController::cambiado, this, [this] { _pintar(); });
    connect(_controlador, &VarianteInicioController::mensaje, this,
            [this](const QString& texto, bool error) { mensaje(this, texto, error); });
    // Shows the controller's current state at once, without waiting for its next `cambiado`.
    _pintar();
}

void SelectorVarianteInicio::_pintar()
{
    _cargando->setVisible(_controlador->cargando());
    _fila->setVisible(!_controlador->cargando());
    // Must follow the order in which the constructor creates the options, because they are matched
    // by index. With the variant "nuevo", option 0 is unselected and option 1 selected; a value
    // outside the two leaves both unselected.
    const QString valores[2] = {u"clasico"_s, u"nuevo"_s};
    for (int i = 0; i < _opciones.size(); ++i)
        _opciones[i]->setSeleccionada(_controlador->variante() == valores[i]);
}

// ─── Panel de un carrusel ─────────────────────────────────────────────────────────────────────────

void CarruselPanel::fijarSelectorFichero(SelectorFichero selector)
{
    // Applies to every panel, existing or future, because they share the one chooser. An empty
    // function brings the system dialog back.
    GestorCarruselScreenInterno::selectorFichero() = std::move(selector);
}

CarruselPanel::CarruselPanel(CarruselController* controlador, QString titulo, QString descripcion,
                             IconoMaterial iconoPanel, QWidget* padre)
    : QWidget(padre), _controlador(controlador), _titulo(std::move(titulo))
{
    using namespace GestorCarruselScreenInterno;
    setObjectName(u"panel_"_s + controlador->pantalla());
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 14, 16, 16);
    col->setSpacing(12);

    // Cabecera: la tesela del icono, el título y la descripción, y el botón de añadir.
    auto* cabecera = new QHBoxLayout;
    cabecera->setSpacing(10);
    auto* tesela = icono(iconoPanel, 20, T::marca);
    tesela->setFixedSize(40, 40);
    tesela->setAlignment(Qt::AlignCenter);
    // `setStyleSheet` replaces the sheet set by `icono`, so the colour has to be given again next
    // to the background.
    tesela->setStyleSheet(u"QLabel { color: %1; background: %2; border-radius: 10px; }"_s.arg(
        Tokens::css(T::marca), Tokens::css(T::marcaPalida)));
    cabecera->addWidget(tesela, 0, Qt::AlignTop);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    textos->addWidget(etiqueta(_titulo, 14, T::titulo, true));
    textos->addWidget(etiqueta(descripcion, 12, T::subtitulo));
    cabecera->addLayout(textos, 1);
    _anadir = new PiezasGestorCarrusel::BotonAnadir;
    // The returned task is dropped on purpose: a QCoro coroutine starts at once and keeps running
    // without anyone awaiting it.
    connect(_anadir, &QAbstractButton::clicked, this, [this] { subirImagen(); });
    cabecera->addWidget(_anadir, 0, Qt::AlignTop);
    col->addLayout(cabecera);

    auto* zona = new QWidget;
    zona->setObjectName(u"estadosPanel"_s);
    // The order in which the pages are added fixes the numbers that `estadoVisible` returns: 0
    // loading, 1 empty, 2 list.
    _estados = new QStackedLayout(zona);
    _cargando = new QWidget;
    auto* vc = new QVBoxLayout(_cargando);
    vc->setContentsMargins(0, 40, 0, 40);
    vc->addWidget(new Girando(24), 0, Qt::AlignCenter);
    _estados->addWidget(_cargando);
    _vacio = new QWidget;
    _vacio->setObjectName(u"vacioCarrusel"_s);
    auto* vv = new QVBoxLayout(_vacio);
    vv->setContentsMargins(0, 18, 0, 18);
    vv->setSpacing(4);
    auto* iv = icono(iconoVacio, 34, T::icono);
    iv->setAlignment(Qt::AlignCenter);
    vv->addWidget(iv);
    auto* t1 = etiqueta(u"Aún no hay imágenes"_s, 13, T::titulo, true);
    t1->setAlignment(Qt::AlignCenter);
    vv->addWidget(t1);
    auto* t2 = etiqueta(u"Se usará un logo por defecto mientras tanto"_s, 12, T::subtitulo);
    t2->setAlignment(Qt::AlignCenter);
    vv->addWidget(t2);
    _estados->addWidget(_vacio);
    _lista = new QWidget;
    auto* vl = new QVBoxLayout(_lista);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->setSpacing(8);
    _cuenta = etiqueta(QString(), 12, T::subtitulo);
    _cuenta->setObjectName(u"cuentaImagenes"_s);
    vl->addWidget(_cuenta);
    _contenedorItems = new QWidget;
    _capaItems = new QVBoxLayout(_contenedorItems);
    _capaItems->setContentsMargins(0, 0, 0, 0);
    _capaItems->setSpacing(6);
    vl->addWidget(_contenedorItems);
    // A child of the container but not part of its layout: it takes no space among the rows, and
    // `_moverArrastre` places it by hand.
    _linea = new QWidget(_contenedorItems);
    _linea->setObjectName(u"lineaInsercion"_s);
    _linea->setAttribute(Qt::WA_StyledBackground);
    _linea->setStyleSheet(u"background: %1; border-radius: 1px;"_s.arg(Tokens::css(T::insercion)));
    _linea->hide();
    _estados->addWidget(_lista);
    col->addWidget(zona);

    // Vista previa.
    auto* previa = new QHBoxLayout;
    previa->setSpacing(6);
    previa->addWidget(icono(iconoOjo, 15, T::subtitulo));
    previa->addWidget(etiqueta(u"VISTA PREVIA EN VIVO"_s, 11, T::subtitulo, true), 1);
    col->addLayout(previa);
    auto* caja = new QWidget;
    caja->setObjectName(u"cajaVistaPrevia"_s);
    caja->setAttribute(Qt::WA_StyledBackground);
    // The `#cajaVistaPrevia` selector keeps the border and background on the box; without it the
    // sheet would also reach the widgets inside.
    caja->setStyleSheet(
        u"#cajaVistaPrevia { background: %1; border: 1px solid %2; border-radius: 10px; }"_s.arg(
            Tokens::css(T::tarjeta), Tokens::css(T::borde)));
    auto* hc = new QHBoxLayout(caja);
    hc->setContentsMargins(4, 6, 4, 6);
    _marquee = new PiezasGestorCarrusel::CarruselMarquee(CarruselService::imagenesPorDefecto());
    hc->addWidget(_marquee);
    col->addWidget(caja);
    col->addStretch(1);

    // Connected before `cargar` is called below, so that no change or message from the first load
    // is missed.
    connect(_controlador, &CarruselController::cambiado, this, [this] { _pintar(); });
    connect(_controlador, &CarruselController::mensaje, this,
            [this](const QString& texto, bool error) { mensaje(this, texto, error); });
    // The controller starts out loading and without rows, so this first pass shows the ring.
    _pintar();
    _controlador->cargar();
}

QString CarruselPanel::textoCuenta() const
{
    return _cuenta->text();
}

// 0 while loading, 1 with no images and 2 with the list.
int CarruselPanel::estadoVisible() const
{
    return _estados->currentIndex();
}

// Paints nothing of its own; what is seen comes from the child widgets.
void CarruselPanel::paintEvent(QPaintEvent*) {}

// Brings the whole panel in line with the controller: button, visible page, count, preview and
// rows. It runs on each `cambiado`, so it must give the same result when nothing has changed.
void CarruselPanel::_pintar()
{
    const auto& filas = _controlador->filas();
    _anadir->setSubiendo(_controlador->subiendo());
    // The ring appears only when there is nothing to show yet. A reload with 3 rows already
    // present keeps the list on view, and a load that ends with none moves on to the empty page.
    QWidget* estado = _controlador->cargando() && filas.isEmpty() ? _cargando
                      : filas.isEmpty()                           ? _vacio
                                                                  : _lista;
    if (estado != _estados->currentWidget()) {
        // La vista de antes se desvanece sobre la nueva (nada si el panel aún no se ve).
        FundidoCruzado::antesDeCambiar(_estados->parentWidget(), GestorCarruselScreenInterno::fundidoEstados);
        // Comes after the call above, which needs the old page still in place to fade it out.
        _estados->setCurrentWidget(estado);
    }
    _cuenta->setText(ReglasCarrusel::textoCuenta(static_cast<int>(filas.size())));
    QStringList referencias;
    for (const ImagenCarrusel& f : filas)
        referencias.append(f.url);
    // An empty carousel previews the default images, in keeping with the text of the empty page.
    _marquee->setReferencias(referencias.isEmpty() ? CarruselService::imagenesPorDefecto() : referencias);

    // Las filas conservan su widget mientras su id sigue: solo entran las nuevas.
    QHash<qint64, PiezasGestorCarrusel::ItemCarrusel*> previas;
    // Index of the current widgets by id. The loop below takes out the ones it keeps, so whatever
    // is left at the end no longer has a row.
    for (PiezasGestorCarrusel::ItemCarrusel* it : std::as_const(_items))
        previas.insert(it->fila().id, it);
    QList<PiezasGestorCarrusel::ItemCarrusel*> nuevas;
    for (int i = 0; i < filas.size(); ++i) {
        const ImagenCarrusel& f = filas[i];
        PiezasGestorCarrusel::ItemCarrusel* it = previas.take(f.id);
        // A widget is reused only if both id and URL match; the same id with another URL gets a
        // new one.
        if (!it || it->fila().url != f.url) {
            // `take` has already removed the old widget from the index, so it goes back in to be
            // discarded with the rest. The key `-id - 1` is negative for any id from 0 up (7 gives
            // -8), so it cannot be mistaken for such a row.
            if (it)
                previas.insert(-f.id - 1, it);
            // The handlers keep the id and not the index: the widget lives through reorderings and
            // deletions, so its position is looked up at the moment of use. If the id is no longer
            // there, nothing happens.
            it = new PiezasGestorCarrusel::ItemCarrusel(f, i, [this, id = f.id] {
                for (int k = 0; k < _controlador->filas().size(); ++k)
                    if (_controlador->filas()[k].id == id) {
                        eliminar(k);
                        return;
                    }
            });
            connect(it, &PiezasGestorCarrusel::ItemCarrusel::arrastreEmpezado, this,
                    [this, id = f.id](QPoint) {
                        for (int k = 0; k < _items.size(); ++k)
                            if (_items[k]->fila().id == id)
                                _empezarArrastre(k);
                    });
            // Moving and releasing pass just the global point; which row is being dragged is
            // remembered in `_desde`.
            connect(it, &PiezasGestorCarrusel::ItemCarrusel::arrastreMovido, this,
                    [this](QPoint g) { _moverArrastre(g); });
            connect(it, &PiezasGestorCarrusel::ItemCarrusel::arrastreSoltado, this,
                    [this](QPoint g) { _soltarArrastre(g); });
        }
        nuevas.append(it);
    }
    // `deleteLater` waits for the event loop, so a widget is not destroyed while one of its own
    // signals is still being handled. It is hidden first so that it vanishes at once.
    for (PiezasGestorCarrusel::ItemCarrusel* it : std::as_const(previas)) {
        _capaItems->removeWidget(it);
        it->hide();
        it->deleteLater();
    }
    // All the rows leave the layout and come back in order, because `addWidget` appends at the
    // end. Doing so moves the kept widgets without recreating them.
    for (PiezasGestorCarrusel::ItemCarrusel* it : std::as_const(nuevas))
        _capaItems->removeWidget(it);
    for (PiezasGestorCarrusel::ItemCarrusel* it : std::as_const(nuevas)) {
        _capaItems->addWidget(it);
        it->show();
    }
    // `_items` now runs parallel to the controller's `filas()`. Dragging relies on this, since its
    // indices are taken from `_items` and handed to `reordenar`.
    _items = nuevas;
}

QCoro::Task<> CarruselPanel::subirImagen()
{
    using namespace GestorCarruselScreenInterno;
    // The chooser may run an event loop in which the panel is destroyed; this pointer reveals it
    // before any member is used again.
    QPointer<CarruselPanel> yo(this);
    if (_controlador->subiendo())
        co_return;
    const QString ruta = selectorFichero() ? selectorFichero()(this)
                                           : DialogoArchivos::abrir(this, u"Elegir imagen"_s,
                                                                    u"Imágenes (*.png *.jpg *.jpeg *.webp)"_s,
                                                                    DialogoArchivos::Clase::Imagen);
    // An empty path means that nothing was chosen.
    if (!yo || ruta.isEmpty())
        co_return;
    QFile f(ruta);
    QByteArray datos;
    if (f.open(QIODevice::ReadOnly))
        datos = f.read(ReglasCarrusel::bytesMaximos + 1);
    co_await _controlador->subir(std::move(datos));
}

QCoro::Task<> CarruselPanel::eliminar(int indice)
{
    using namespace GestorCarruselScreenInterno;
    QPointer<CarruselPanel> yo(this);
    if (indice < 0 || indice >= _controlador->filas().size())
        co_return;
    // Copied before the dialog opens: while the question is on screen the list may be reloaded or
    // reordered, and the index could then point to another image.
    const ImagenCarrusel fila = _controlador->filas()[indice];
    const QString texto = u"¿Eliminar esta imagen del carrusel de \""_s + _titulo + u"\"?"_s;
    // The builder captures the text by value and each button its own copy of the dialog context,
    // because the buttons are pressed after the builder has returned.
    const ConstructorDialogoEditor pregunta = [texto](ContextoDialogoEditor d) -> QWidget* {
        auto* l = new QLabel(texto);
        l->setWordWrap(true);
        auto* si = new BotonDialogoPrincipal(u"Eliminar"_s, [d] { d.cerrar(true); });
        si->setObjectName(u"confirmarEliminarImagen"_s);
        auto* no = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(false); });
        no->setObjectName(u"cancelarEliminarImagen"_s);
        return new MarcoDialogoEditor({.icono = iconoBorrar,
                                       .titulo = u"Eliminar imagen"_s,
                                       .contenido = l,
                                       .acciones = {no, si},
                                       .anchoMaximo = 420,
                                       .peligro = true});
    };
    const auto si = co_await mostrarDialogoEditor<bool>(this, pregunta);
    // Closing the dialog without an answer leaves `si` without a value and counts as a no.
    if (!yo || !si.value_or(false))
        co_return;
    co_await _controlador->eliminar(fila);
}

// With row centres at 20, 60 and 100 and row 0 being dragged, y = 70 gives 1 (only the one at 60
// is above) and y = 110 gives 2. Skipping the dragged row keeps the result between 0 and the last
// index of the full list, which is the destination `reordenar` receives.
int CarruselPanel::_indiceEn(QPoint global) const
{
    // El índice final en la lista sin la fila arrastrada: cuántas de las otras quedan por encima.
    const int y = _contenedorItems->mapFromGlobal(global).y();
    int indice = 0;
    for (int k = 0; k < _items.size(); ++k) {
        if (_desde && k == *_desde)
            continue;
        if (_items[k]->geometry().center().y() < y)
            ++indice;
    }
    return indice;
}

void CarruselPanel::_empezarArrastre(int indice)
{
    // Start and destination begin equal, so a drag that has not moved yet points to its own place.
    _desde = indice;
    _hasta = indice;
}

void CarruselPanel::_moverArrastre(QPoint global)
{
    // Without a started drag there is no row to move, so stray movements are ignored.
    if (!_desde)
        return;
    _hasta = _indiceEn(global);
    // La línea roja donde caería: antes de la fila que ocuparía su sitio.
    QList<PiezasGestorCarrusel::ItemCarrusel*> otras = _items;
    // The same list without the dragged row that `_indiceEn` counts over, so `_hasta` can index it
    // directly; a value equal to its size means after the last row.
    otras.removeAt(*_desde);
    int y = 0;
    if (*_hasta < otras.size())
        y = otras[*_hasta]->geometry().top() - 3;
    else if (!otras.isEmpty())
        y = otras.back()->geometry().bottom() + 3;
    // The 3-pixel offset puts the line inside the 6-pixel gap between rows: a row whose top is at
    // 80 gives y = 77 and a line covering 76 and 77. Above the first row y would be -3, and `max`
    // keeps it at 0.
    _linea->setGeometry(0, std::max(0, y - 1), _contenedorItems->width(), 2);
    _linea->show();
    // Rows created after the line are stacked above it, so it has to be raised to be seen.
    _linea->raise();
}

void CarruselPanel::_soltarArrastre(QPoint global)
{
    if (!_desde)
        return;
    const int desde = *_desde;
    // Must be worked out before `_desde` is reset, since `_indiceEn` uses it to leave out the
    // dragged row.
    const int hasta = _indiceEn(global);
    // The drag is closed before the controller is called, so that a repaint caused by the new
    // order finds none in progress.
    _desde.reset();
    _hasta.reset();
    _linea->hide();
    // Dropping a row in its own place sends nothing to the backend.
    if (hasta != desde)
        _controlador->reordenar(desde, hasta);
}

// ─── Pantalla ─────────────────────────────────────────────────────────────────────────────────────

GestorCarruselScreen::GestorCarruselScreen(GestorCarruselRepositorio* repositorio,
                                           std::function<void()> volver, QWidget* padre)
    : QWidget(padre), _repositorio(repositorio), _volver(std::move(volver))
{
    using namespace GestorCarruselScreenInterno;
    setObjectName(u"gestorCarrusel"_s);
    // A `QWidget` subclass does not draw its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#gestorCarrusel { background: %1; }"_s.arg(Tokens::css(T::fondoPagina)));
    _capa = new QVBoxLayout(this);
    _capa->setContentsMargins(0, 0, 0, 0);
    _capa->setSpacing(0);
    _ponerBarra();
    _area = new QScrollArea;
    _area->setObjectName(u"areaGestorCarrusel"_s);
    _area->setWidgetResizable(true);
    _area->setFrameShape(QFrame::NoFrame);
    _area->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
    _capa->addWidget(_area, 1);

    auto* variante = new VarianteInicioController(repositorio, this);
    // Created without a parent, like the panels below; `_colocar` places them in the content
    // widget, which adopts them.
    _selector = new SelectorVarianteInicio(variante);
    // Called once the selector is connected, so that it receives the result.
    variante->cargar();
    const struct
    {
        QString clave, titulo, descripcion;
        IconoMaterial icono;
    } paneles[] = {{u"login"_s, u"Login y registro"_s,
                    u"Se ve al iniciar sesión y al crear una cuenta nueva."_s, iconoLogin},
                   {u"inicio"_s, u"Inicio — Clásico"_s,
                    u"Logos de fondo, tenues, en la tarjeta roja de contacto."_s, iconoDashboard},
                   {u"inicio_clientes"_s, u"Inicio — Clientes"_s,
                    u"Imágenes a pantalla completa, con el rótulo \"Clientes:\"."_s, iconoGrupos}};
    for (const auto& p : paneles) {
        // The controllers belong to the screen and not to their panels. Each panel starts its own
        // load when it is built.
        auto* c = new CarruselController(repositorio, p.clave, this);
        _paneles.append(new CarruselPanel(c, p.titulo, p.descripcion, p.icono));
    }
    _colocar();
}

GestorCarruselScreen::~GestorCarruselScreen() = default;

// Finds a panel by its controller's key, for example "inicio_clientes"; an unknown key gives null.
CarruselPanel* GestorCarruselScreen::panel(const QString& pantalla) const
{
    for (CarruselPanel* p : _paneles)
        if (p->controlador()->pantalla() == pantalla)
            return p;
    return nullptr;
}

// The compact look is fixed when the bar is created, so crossing the threshold means building a
// new bar. While the width stays on the same side, the existing one is kept.
void GestorCarruselScreen::_ponerBarra()
{
    const bool compacta = (window() ? window()->width() : width()) < anchoCompacto;
    if (_barra && compacta == _barraCompacta)
        return;
    BrandAppBar::Opciones o;
    o.titulo = u"Carruseles"_s;
    o.subtitulo = u"Login/registro e Inicio (clásico y clientes), cada uno con sus propias imágenes"_s;
    o.compacto = compacta;
    o.mostrarAtras = true;
    o.alVolver = [this] {
        if (_volver)
            _volver();
    };
    auto* nueva = new BrandAppBar(std::move(o));
    if (_barra) {
        // `replaceWidget` hands back the old layout item, which the caller must delete; the old
        // bar is not part of it and is disposed of separately.
        delete _capa->replaceWidget(_barra, nueva);
        _barra->deleteLater();
    } else {
        _capa->insertWidget(0, nueva);
    }
    _barra = nueva;
    _barraCompacta = compacta;
}

// Ancha:                                    Estrecha:
//   [ selector                      ]         [ selector ]
//   ─────────────────────────────────         ────────────
//   [ login ] │ [ inicio ] │ [ clientes ]     [ login    ]
//                                             ────────────
//                                             [ inicio   ] …
void GestorCarruselScreen::_colocar()
{
    using namespace GestorCarruselScreenInterno;
    _enColumnas = width() >= anchoAncho;
    // Without this check every resize would rebuild the content; it is redone only when the
    // arrangement changes.
    if (_colocadoEnColumnas == _enColumnas)
        return;
    _colocadoEnColumnas = _enColumnas;
    auto* contenido = new QWidget;
    contenido->setObjectName(u"contenidoGestorCarrusel"_s);
    contenido->setAttribute(Qt::WA_StyledBackground);
    contenido->setStyleSheet(u"#contenidoGestorCarrusel { background: %1; }"_s.arg(Tokens::css(T::tarjeta)));
    auto* col = new QVBoxLayout(contenido);
    col->setContentsMargins(0, 0, 0, _enColumnas ? 0 : 24);
    col->setSpacing(0);
    // Adding a widget to the new layout takes it from its previous parent, and this is how the
    // selector and the panels move across with their state intact.
    col->addWidget(_selector);
    col->addWidget(divisor(Qt::Horizontal));
    if (_enColumnas) {
        auto* fila = new QHBoxLayout;
        fila->setSpacing(0);
        for (int i = 0; i < _paneles.size(); ++i) {
            if (i > 0)
                fila->addWidget(divisor(Qt::Vertical));
            fila->addWidget(_paneles[i], 1);
        }
        col->addLayout(fila, 1);
    } else {
        for (int i = 0; i < _paneles.size(); ++i) {
            if (i > 0)
                col->addWidget(divisor(Qt::Horizontal));
            col->addWidget(_paneles[i]);
        }
        col->addStretch(1);
    }
    // El contenido anterior se va sin llevarse al selector ni a los paneles, que pasan al nuevo.
    QWidget* anterior = _area->takeWidget();
    // The old content had to be taken out first, because `setWidget` deletes the widget the area
    // still holds.
    _area->setWidget(contenido);
    if (anterior)
        anterior->deleteLater();
}

// The two steps look at different widths: the bar at the window's, the columns at this widget's
// own. They can therefore change at different moments, and each returns early when it has nothing
// to do.
void GestorCarruselScreen::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    _ponerBarra();
    _colocar();
}
