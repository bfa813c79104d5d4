/*
 * Keeps a column of property rows and foldable sections in step with a list of descriptions,
 * reusing widgets by key instead of rebuilding them. ListaFilas::mostrar hands each block to a
 * SeccionDesplegable, which feeds its own inner ListaFilas, so an update runs down the tree. Fold
 * state lives outside the widgets, in the EstadoSecciones singleton: a click on a title toggles it
 * there, the cambiado signal reaches the sections, and aplicarEstado moves the affected one to its
 * new state. alPaso then sets the clip height and the fade for each animation step. Store failures
 * are only logged, and the state in memory stays in force.
 */
#include "SeccionesPropiedades.h"

#include "CamposPropiedades.h"

#include "Editor/Comun/TokensPropiedades.h"
#include "Kit/Tokens.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
namespace TP = TokensPropiedades;

Q_LOGGING_CATEGORY(lcSeccionesEditor, "Editor")

namespace SeccionesPropiedadesInterno {

constexpr std::chrono::milliseconds duracionEncima{150};
constexpr std::chrono::milliseconds duracionGiro{220};
constexpr std::chrono::milliseconds duracionPlegar{260};
constexpr double fraccionFundido = 200.0 / 260.0; // el fundido del cuerpo dura 200 de los 260 ms
constexpr double tamanoTitulo = 11;
constexpr double tamanoChevron = 18;
constexpr int margenVertical = 5;
constexpr int bajoCabecera = 6;

// Measuring and painting both take the font from here, so the width reserved in sizeHint matches
// the text that paintEvent elides.
QFont fuenteTitulo()
{
    return Tokens::fuente(tamanoTitulo, 700, 0.8);
}

// Asked at each transition, so a change in the motion setting applies from the next one without
// rebuilding widgets.
bool animarSecciones()
{
    return !Movimiento::instancia().animacionesDesactivadas();
}

QString textoError(const ErrorCaja& e)
{
    return e.mensaje.isEmpty() ? QString::number(static_cast<int>(e.tipo)) : e.mensaje;
}

// Recorta el cuerpo de un bloque al alto que toca mientras se pliega o despliega: el cuerpo conserva su
// alto natural y queda cortado por abajo, sin aplastarse.
class RecorteCuerpo final : public QWidget
{
public:
    RecorteCuerpo(Propiedades::ListaFilas* cuerpo, QWidget* padre) : QWidget(padre), _cuerpo(cuerpo)
    {
        // The body becomes a plain child outside any layout, so colocar has to set its geometry by
        // hand. Being a child is also what makes Qt cut off the part that extends past this
        // widget.
        _cuerpo->setParent(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // The fraction goes from 0 (nothing shows) to 1 (the whole body). With a natural height of 200
    // and a fraction of 0.25 this widget asks for 50 while the body stays 200 tall. updateGeometry
    // makes the enclosing layout ask for the height again.
    void fijarFraccion(double f)
    {
        if (f == _fraccion)
            return;
        _fraccion = f;
        updateGeometry();
    }
    double fraccion() const { return _fraccion; }
    // Height the body needs at this width, whatever the current fraction. If its layout trades
    // width for height, the plain sizeHint could belong to another width, so totalHeightForWidth
    // comes first.
    int natural(int ancho) const
    {
        QLayout* capa = _cuerpo->layout();
        if (capa && capa->hasHeightForWidth())
            return capa->totalHeightForWidth(ancho);
        return _cuerpo->sizeHint().height();
    }
    QSize sizeHint() const override
    {
        const int ancho = width() > 0 ? width() : _cuerpo->sizeHint().width();
        return {_cuerpo->sizeHint().width(), qRound(natural(ancho) * _fraccion)};
    }
    // The zero width lets the panel get narrower than the body would like; the height equals the
    // hint so that the layout does not squeeze the clip below its fraction.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override { return qRound(natural(ancho) * _fraccion); }

protected:
    void resizeEvent(QResizeEvent* evento) override
    {
        colocar();
        // Con otro ancho el alto natural es otro (textos que se parten, filas cuyo control baja de línea): el
        // bloque se vuelve a medir, o se quedaría con el alto del ancho anterior y cortaría lo de abajo.
        if (evento->size().width() != evento->oldSize().width())
            updateGeometry();
    }
    bool event(QEvent* evento) override
    {
        // El cuerpo cambió de contenido: su alto natural también.
        if (evento->type() == QEvent::LayoutRequest) {
            colocar();
            updateGeometry();
        }
        return QWidget::event(evento);
    }

private:
    void colocar() { _cuerpo->setGeometry(0, 0, width(), natural(width())); }

    Propiedades::ListaFilas* _cuerpo;
    double _fraccion = 1;
};

} // namespace SeccionesPropiedadesInterno

namespace Propiedades {

namespace SPI = SeccionesPropiedadesInterno;

// ─── Estado recordado ──────────────────────────────────────────────────────────────────────────

EstadoSecciones& EstadoSecciones::instancia()
{
    // Created on first use and never destroyed, so it outlives the sections connected to its
    // signal.
    static EstadoSecciones* estado = new EstadoSecciones;
    return *estado;
}

// Changing store forgets the closed titles in memory and lowers _cargado, so the next cargar reads
// from the new one. With null, _conAlmacen is false: cargar and alternar skip the store and the
// state lasts only as long as the process.
void EstadoSecciones::usarAlmacen(AlmacenCajas* almacen)
{
    _almacen = almacen;
    _conAlmacen = almacen != nullptr;
    _cargado = false;
    _cerradas.clear();
    ++_cambios;
    emit cambiado();
}

void EstadoSecciones::usarAlmacenDeLaAplicacion()
{
    usarAlmacen(&AlmacenCajas::instancia());
}

void EstadoSecciones::cargar()
{
    if (_cargado || !_conAlmacen)
        return;
    // Antes de abrir nada: las muchas llamadas de una primera construcción leen la caja una vez.
    _cargado = true;
    // _conAlmacen says that a store was given; if _almacen has become null since then, the
    // application's shared store takes its place. guardar follows the same rule.
    AlmacenCajas* almacen = _almacen ? _almacen.data() : &AlmacenCajas::instancia();
    const auto caja = almacen->abrir(nombreCaja);
    // _cargado is already set, so after a failed open the list stays empty and is not read again
    // until usarAlmacen resets it.
    if (!caja) {
        qCDebug(lcSeccionesEditor).noquote()
            << u"No se pudieron leer las secciones cerradas: "_s + SPI::textoError(caja.error());
        return;
    }
    const Caja::Json* valor = caja.valor()->ver(claveCerradas);
    if (!valor || !valor->is_array())
        return;
    for (const Caja::Json& entrada : *valor) {
        if (!entrada.is_string())
            continue;
        const QString titulo = QString::fromStdString(entrada.get<std::string>());
        // Titles must be unique in _cerradas: alternar removes a single occurrence, so a repeated
        // title would still count as closed after being opened.
        if (!_cerradas.contains(titulo))
            _cerradas.append(titulo);
    }
    ++_cambios;
    emit cambiado();
}

void EstadoSecciones::alternar(const QString& titulo)
{
    // removeOne returns true if the title was closed, and removing it opens the section; otherwise
    // appending it closes the section. Listeners are told before the save, so the panel reacts
    // even if writing fails.
    if (!_cerradas.removeOne(titulo))
        _cerradas.append(titulo);
    ++_cambios;
    emit cambiado();
    if (_conAlmacen)
        guardar();
}

void EstadoSecciones::guardar()
{
    AlmacenCajas* almacen = _almacen ? _almacen.data() : &AlmacenCajas::instancia();
    const auto caja = almacen->abrir(nombreCaja);
    if (!caja) {
        qCDebug(lcSeccionesEditor).noquote()
            << u"No se pudo guardar la sección: "_s + SPI::textoError(caja.error());
        return;
    }
    // The whole list is written each time and replaces the stored value, so an opened section
    // disappears from the store without a separate delete.
    Caja::Json lista = Caja::Json::array();
    for (const QString& t : _cerradas)
        lista.push_back(t.toStdString());
    const auto r = caja.valor()->poner(claveCerradas, std::move(lista));
    if (!r)
        qCDebug(lcSeccionesEditor).noquote()
            << u"No se pudo guardar la sección: "_s + SPI::textoError(r.error());
}

// ─── Título que pliega ─────────────────────────────────────────────────────────────────────────

TituloDesplegable::TituloDesplegable(QString titulo, bool desplegado, std::function<void()> alPulsar,
                                     QWidget* padre)
    : QWidget(padre), _titulo(std::move(titulo)), _desplegado(desplegado), _alPulsar(std::move(alPulsar)),
      _animEncima(new Animacion(SPI::duracionEncima, this)), _animGiro(new Animacion(SPI::duracionGiro, this))
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _animGiro->setCurva(Curva::salidaCubica());
    // The turn runs from 0 (open) to 1 (folded). It is set directly so that a new title appears in
    // its final position instead of spinning.
    _animGiro->setValor(desplegado ? 0 : 1);
    connect(_animEncima, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_animGiro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    setToolTip(desplegado ? u"Plegar"_s : u"Desplegar"_s);
    setAccessibleName(_titulo);
}

void TituloDesplegable::fijar(const QString& titulo, bool desplegado)
{
    if (titulo != _titulo) {
        _titulo = titulo;
        setAccessibleName(_titulo);
        updateGeometry();
        update();
    }
    // A title change alone stops here, so it neither restarts the turn nor touches the tooltip.
    if (desplegado == _desplegado)
        return;
    _desplegado = desplegado;
    setToolTip(desplegado ? u"Plegar"_s : u"Desplegar"_s);
    if (SPI::animarSecciones())
        _animGiro->animarHasta(desplegado ? 0 : 1);
    else
        _animGiro->setValor(desplegado ? 0 : 1);
}

double TituloDesplegable::giro() const
{
    return _animGiro->valorCurvado();
}

QSize TituloDesplegable::sizeHint() const
{
    const QFontMetricsF m(SPI::fuenteTitulo());
    // The taller of text and chevron, plus 5 above and below: with a text height under 18 the
    // result is 18 + 10 = 28.
    const int alto = qCeil(std::max(m.height(), SPI::tamanoChevron)) + 2 * SPI::margenVertical;
    return {qCeil(m.horizontalAdvance(_titulo) + SPI::tamanoChevron + 4), alto};
}

QSize TituloDesplegable::minimumSizeHint() const
{
    // Narrower than the full title on purpose of the layout: at 18 + 24 = 42 the chevron still
    // fits and paintEvent elides the text.
    return {qCeil(SPI::tamanoChevron) + 24, sizeHint().height()};
}

void TituloDesplegable::enterEvent(QEnterEvent*)
{
    _encima = true;
    SPI::animarSecciones() ? _animEncima->adelante() : _animEncima->setValor(1);
}

void TituloDesplegable::leaveEvent(QEvent*)
{
    _encima = false;
    SPI::animarSecciones() ? _animEncima->atras() : _animEncima->setValor(0);
}

void TituloDesplegable::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) && _alPulsar) {
        // The callback is copied to the stack first, so it stays alive while it runs even if the
        // click leads to this widget's own copy being replaced or destroyed.
        const auto pulsar = _alPulsar;
        pulsar();
    }
}

void TituloDesplegable::paintEvent(QPaintEvent*)
{
    //   ╭──────────────────────────────────╮  fondo claro bajo el puntero, radio 8
    //   │ TÍTULO DEL BLOQUE ⌄              │  5 arriba y abajo
    //   ╰──────────────────────────────────╯
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double e = _animEncima->valor();
    if (e > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(TP::fondoTituloEncima, e));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    const QColor color = Tokens::mezclar(TP::titulo, TP::tituloEncima, e);
    const QFont f = SPI::fuenteTitulo();
    const QFontMetricsF m(f);
    // The same 18 + 4 that sizeHint adds to the text is held back here, so the chevron stays
    // inside the widget however long the title is. In a width of 100 the text gets 78.
    const double libre = std::max(0.0, width() - SPI::tamanoChevron - 4);
    const QString texto = m.elidedText(_titulo, Qt::ElideRight, libre);
    const double ancho = m.horizontalAdvance(texto);
    p.setFont(f);
    p.setPen(color);
    p.drawText(QRectF(0, 0, ancho + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, texto);
    const QRectF chevron(ancho + 2, (height() - SPI::tamanoChevron) / 2, SPI::tamanoChevron,
                         SPI::tamanoChevron);
    p.save();
    p.translate(chevron.center());
    // Rotation is around the chevron's centre, which the translate above made the origin. At 0 it
    // points down; at 1 it has turned 90 degrees anticlockwise and points right.
    p.rotate(-90 * giro());
    IconosPanel::desplegar.pintar(
        p, QRectF(-SPI::tamanoChevron / 2, -SPI::tamanoChevron / 2, SPI::tamanoChevron, SPI::tamanoChevron),
        SPI::tamanoChevron, color);
    p.restore();
}

// ─── Lista de filas ────────────────────────────────────────────────────────────────────────────

ListaFilas::ListaFilas(QWidget* padre) : QWidget(padre), _capa(new QVBoxLayout(this))
{
    _capa->setContentsMargins(0, 0, 0, 0);
    _capa->setSpacing(0);
}

SeccionDesplegable* ListaFilas::seccion(const QString& titulo) const
{
    return qobject_cast<SeccionDesplegable*>(_widgets.value(u"seccion_"_s + titulo));
}

// Reconciles the column with the given elements in three passes: create or update by key, drop the
// keys that are gone, and refill the layout if needed. Keys have to be unique within one call,
// since two elements of the same type under one key would share a widget and the later one would
// overwrite the earlier.
void ListaFilas::mostrar(const QList<ElementoLista>& elementos)
{
    static const char* const tipoEspacio = "espacio";
    static const char* const tipoSeccion = "Propiedades::SeccionDesplegable";
    QStringList orden;
    orden.reserve(elementos.size());
    QHash<QString, QWidget*> quedan;
    quedan.reserve(elementos.size());
    bool nuevos = false;
    for (const ElementoLista& elemento : elementos) {
        const auto* fila = std::get_if<FilaPropiedades>(&elemento);
        const auto* bloque = std::get_if<BloquePropiedades>(&elemento);
        const QString clave = fila ? fila->clave : bloque->clave();
        const char* tipo = bloque ? tipoSeccion : fila->espaciador() ? tipoEspacio : fila->tipo;
        // A row that cannot create its widget is left out of quedan, so a widget shown earlier
        // under that key is removed below.
        if (fila && !fila->espaciador() && !fila->crear)
            continue;
        QWidget* w = _widgets.value(clave);
        // Same key but another kind of widget: it cannot be reused, because actualizar and the
        // cast to SeccionDesplegable rely on the type. Deletion is deferred, as the old widget may
        // be handling the current event.
        if (w && qstrcmp(_tipos.value(clave), tipo) != 0) {
            _capa->removeWidget(w);
            w->hide();
            w->deleteLater();
            _widgets.remove(clave);
            w = nullptr;
        }
        if (!w) {
            if (bloque)
                w = new SeccionDesplegable(bloque->titulo, this);
            else if (fila->espaciador())
                w = new QWidget(this);
            else
                w = fila->crear();
            w->setParent(this);
            _widgets.insert(clave, w);
            _tipos.insert(clave, tipo);
            ++_creados;
            nuevos = true;
        }
        if (bloque)
            static_cast<SeccionDesplegable*>(w)->mostrar(*bloque);
        else if (fila->espaciador()) {
            // The height is set only when it differs, which avoids a needless layout pass on each
            // refresh.
            if (w->height() != fila->alto || w->minimumHeight() != fila->alto)
                w->setFixedHeight(fila->alto);
        } else if (fila->actualizar)
            fila->actualizar(w);
        quedan.insert(clave, w);
        orden.append(clave);
    }
    // Las que ya no están: fuera de la columna en seguida y borradas después (una de ellas puede ser la
    // que está atendiendo el clic que causó esta reconstrucción).
    for (auto it = _widgets.begin(); it != _widgets.end();) {
        if (quedan.contains(it.key())) {
            ++it;
            continue;
        }
        _capa->removeWidget(it.value());
        it.value()->hide();
        it.value()->deleteLater();
        _tipos.remove(it.key());
        it = _widgets.erase(it);
    }
    // The order alone is not enough: if a widget was replaced under the same key, orden equals
    // _orden but the new widget is not in the layout yet, and nuevos covers that case.
    if (nuevos || orden != _orden) {
        // Deleting a layout item does not delete its widget, which remains a child of this list
        // and is added again below.
        while (_capa->count() > 0)
            delete _capa->takeAt(0);
        for (const QString& clave : orden) {
            QWidget* w = _widgets.value(clave);
            _capa->addWidget(w);
            w->show();
        }
        // Lo que sobra de alto queda debajo de la última fila, no entre ellas.
        _capa->addStretch(1);
        _orden = std::move(orden);
    }
}

// ─── Bloque plegable ───────────────────────────────────────────────────────────────────────────

SeccionDesplegable::SeccionDesplegable(QString titulo, QWidget* padre)
    : QWidget(padre), _titulo(std::move(titulo)), _cuerpo(new ListaFilas),
      _anim(new Animacion(SPI::duracionPlegar, this))
{
    _desplegada = EstadoSecciones::instancia().abierta(_titulo);
    // The lambda reads _titulo at the moment of the click, so it toggles the right section after
    // mostrar has changed the title.
    _cabecera = new TituloDesplegable(_titulo, _desplegada,
                                      [this] { EstadoSecciones::instancia().alternar(_titulo); });
    _filaCabecera = new QWidget(this);
    auto* capaCabecera = new QHBoxLayout(_filaCabecera);
    capaCabecera->setContentsMargins(0, 0, 0, _desplegada ? SPI::bajoCabecera : 0);
    capaCabecera->setSpacing(0);
    capaCabecera->addWidget(_cabecera, 1);
    _recorte = new SPI::RecorteCuerpo(_cuerpo, this);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    capa->addWidget(_filaCabecera);
    capa->addWidget(_recorte);
    connect(_anim, &Animacion::cambiado, this, &SeccionDesplegable::alPaso);
    connect(_anim, &Animacion::terminada, this, &SeccionDesplegable::alPaso);
    // Each section hears about changes to the others too; aplicarEstado returns early when its own
    // state is the same. Passing this as context ends the connection when the section is
    // destroyed, which matters because the singleton lives on.
    connect(&EstadoSecciones::instancia(), &EstadoSecciones::cambiado, this, [this] { aplicarEstado(true); });
    aplicarEstado(false);
}

void SeccionDesplegable::mostrar(const BloquePropiedades& bloque)
{
    // Las acciones de la fila de título, detrás del título que pliega.
    const FilaPropiedades& c = bloque.cabecera;
    // The header actions follow the same rule as the rows of a list: keep the widget while its
    // type matches, otherwise retire it and create another.
    if (_acciones && (!c.crear || qstrcmp(_tipoAcciones, c.tipo) != 0)) {
        _filaCabecera->layout()->removeWidget(_acciones);
        _acciones->hide();
        _acciones->deleteLater();
        _acciones = nullptr;
    }
    if (!_acciones && c.crear) {
        _acciones = c.crear();
        _tipoAcciones = c.tipo;
        static_cast<QHBoxLayout*>(_filaCabecera->layout())->addWidget(_acciones, 0, Qt::AlignVCenter);
        _acciones->show();
    }
    if (_acciones && c.actualizar)
        c.actualizar(_acciones);
    if (bloque.titulo != _titulo) {
        _titulo = bloque.titulo;
        // The header takes the new title with the old fold state; the aplicarEstado call at the
        // end looks up the state stored for that title.
        _cabecera->fijar(_titulo, _desplegada);
    }
    _cuerpo->mostrar(QList<ElementoLista>(bloque.cuerpo.begin(), bloque.cuerpo.end()));
    aplicarEstado(true);
}

// The height showing now, not the natural one: halfway through a fold it is already reduced by the
// fraction.
int SeccionDesplegable::altoCuerpo() const
{
    return _recorte->heightForWidth(_recorte->width());
}

void SeccionDesplegable::aplicarEstado(bool animarlo)
{
    const bool abierta = EstadoSecciones::instancia().abierta(_titulo);
    // With animarlo true, an unchanged state has nothing to do. The constructor passes false, and
    // with the animation still at 0 it goes on, so that the clip and the body's visibility are set
    // for the first time.
    if (abierta == _desplegada && (animarlo || _anim->valor() != 0))
        return;
    _desplegada = abierta;
    _cabecera->fijar(_titulo, abierta);
    _filaCabecera->layout()->setContentsMargins(0, 0, 0, abierta ? SPI::bajoCabecera : 0);
    // A folded body was hidden at the end of its last animation, so it has to be shown before it
    // can unfold.
    if (abierta)
        _cuerpo->show();
    // A section that is not visible jumps straight to the end state. Otherwise the animation runs
    // from 0 to 1 for both opening and closing, and alPaso gives it its direction through
    // _desplegada.
    if (animarlo && SPI::animarSecciones() && isVisible()) {
        _anim->setValor(0);
        _anim->adelante(0.0);
    } else {
        _anim->setValor(1);
    }
    alPaso();
}

void SeccionDesplegable::alPaso()
{
    auto* recorte = static_cast<SPI::RecorteCuerpo*>(_recorte);
    const double t = _anim->valor();
    const double alto = Curva::salidaCubica()(t);
    // The fade ends before the height does: at t = 0.5 fundido is 0.5 / 0.769, about 0.65, so a
    // closing body is at 0.35 opacity, and from t = 0.769 it is fully transparent while the clip
    // finishes shrinking.
    const double fundido = std::min(1.0, t / SPI::fraccionFundido);
    recorte->fijarFraccion(_desplegada ? alto : 1 - alto);
    const double opacidad = _desplegada ? Curva::salida()(fundido) : 1 - fundido;
    if (t >= 1) {
        // Clearing the effect deletes it and returns the body to normal painting; the next
        // animation creates a new one. Running this twice, from cambiado and terminada, changes
        // nothing more.
        _cuerpo->setGraphicsEffect(nullptr);
        // Plegado: el cuerpo se oculta y suelta el foco.
        _cuerpo->setVisible(_desplegada);
        return;
    }
    auto* efecto = qobject_cast<QGraphicsOpacityEffect*>(_cuerpo->graphicsEffect());
    if (!efecto) {
        efecto = new QGraphicsOpacityEffect;
        _cuerpo->setGraphicsEffect(efecto);
    }
    efecto->setOpacity(opacidad);
}

FilaPropiedades filaSecciones(const QString& clave, std::function<QList<FilaPropiedades>()> filas)
{
    FilaPropiedades f = ConstructorFilas::fila<ListaFilas>(
        clave, [] { return new ListaFilas; },
        [filas = std::move(filas)](ListaFilas& l) { l.mostrarFilas(filas()); });
    f.clase = FilaPropiedades::Clase::ConSecciones;
    return f;
}

} // namespace Propiedades
