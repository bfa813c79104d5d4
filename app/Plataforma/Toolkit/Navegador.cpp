/*
 * Keeps a stack of pages and modals, wrapping the content of each in a host widget that animates
 * it in and out. abrir adds to the stack; cerrar takes a route off and lets its host play an exit,
 * while retirar drops a route without one and parks its host in _retirados. _transiciones counts
 * the entries and exits still running: it goes up before entrar or salir and comes down in their
 * callbacks. actualizarVisibles reads that count and the stack to hide covered hosts and free
 * parked ones, so it has to run after either changes.
 */
#include "Navegador.h"

#include "FondoModal.h"

#include "Animacion.h"
#include "Desenfoque.h"
#include "Overlay.h"

#include <QGraphicsEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>
#include <functional>

namespace NavegadorInterno {

// Dibuja el widget al que se aplica con una opacidad, una escala y un desplazamiento, sin
// congelarlo: el contenido sigue vivo durante la transición.
class EfectoTransicion final : public QGraphicsEffect
{
public:
    using QGraphicsEffect::QGraphicsEffect;

    void fijar(double opacidad, double escala, QPointF desplazamientoPx)
    {
        _opacidad = opacidad;
        _escala = escala;
        _desplazamiento = desplazamientoPx;
        update();
    }

protected:
    // Siempre a través de la imagen de la fuente, también en reposo (el último fotograma de una entrada,
    // el primero de una salida): con `drawSource` Qt pinta el contenido con el pintor del efecto, y un
    // descendiente con efecto propio (las filas que entran fundiéndose de un diálogo) abre entonces un
    // segundo pintor sobre el mismo dispositivo y no se pinta ("QPainter::begin: A paint device can only
    // be painted by one painter at a time").
    void draw(QPainter* pintor) override
    {
        if (_opacidad <= 0.001)
            return;
        QPoint origen;
        const QPixmap imagen = sourcePixmap(Qt::LogicalCoordinates, &origen, QGraphicsEffect::NoPad);
        // The pixmap is measured in device pixels: 200x100 at ratio 2 covers a logical box of
        // 100x50.
        const QRectF caja(origen, QSizeF(imagen.size()) / imagen.devicePixelRatio());
        pintor->save();
        pintor->setOpacity(pintor->opacity() * _opacidad);
        pintor->setRenderHint(QPainter::SmoothPixmapTransform);
        // Scales around the centre of the box: with centre (50, 50) and scale 0.9, the corner (0,
        // 0) lands on (5, 5). The shift is added outside the scaling, so it keeps its full length.
        pintor->translate(caja.center() + _desplazamiento);
        pintor->scale(_escala, _escala);
        pintor->translate(-caja.center());
        pintor->drawPixmap(caja.topLeft(), imagen);
        pintor->restore();
    }

private:
    double _opacidad = 1.0;
    double _escala = 1.0;
    QPointF _desplazamiento;
};

// Widget que aloja una ruta dentro del navegador y anima su entrada y su salida.
class Anfitrion : public QWidget
{
public:
    Anfitrion(QWidget* padre, QWidget* contenido, Transicion transicion)
        : QWidget(padre), _contenido(contenido), _transicion(std::move(transicion)),
          _animacion(new Animacion(_transicion.duracion, this))
    {
        _animacion->setDuracionInversa(_transicion.duracionSalida());
        _animacion->setCurva(_transicion.curva);
        if (_transicion.curvaInversa)
            _animacion->setCurvaInversa(*_transicion.curvaInversa);
        contenido->setParent(this);
        QObject::connect(_animacion, &Animacion::cambiado, this, [this] { aplicarProgreso(); });
        QObject::connect(_animacion, &Animacion::terminada, this, [this] { alTerminar(); });
    }

    bool enTransicion() const { return _animacion->animando(); }
    bool saliendo() const { return _saliendo; }
    QWidget* contenido() const { return _contenido; }

    // With no duration, alEntrar runs before this method returns, so the caller must have its own
    // state ready beforehand.
    void entrar(std::function<void()> alEntrar)
    {
        _alEntrar = std::move(alEntrar);
        colocar();
        if (_transicion.duracion.count() <= 0) {
            _animacion->setValor(1.0);
            aplicarProgreso();
            // The callback is emptied before it is called, so it runs once even if the call leads
            // back into this host.
            if (auto f = std::exchange(_alEntrar, nullptr))
                f();
            return;
        }
        _efecto = new EfectoTransicion(this);
        _contenido->setGraphicsEffect(_efecto);
        // The starting state is applied before the animation runs, so the content does not flash
        // at full opacity first.
        _animacion->setValor(0.0);
        aplicarProgreso();
        _animacion->adelante();
    }

    void salir(bool animar, std::function<void()> alSalir)
    {
        _saliendo = true;
        _alSalir = std::move(alSalir);
        // Una entrada a medias acaba aquí: quien la esperaba no se queda esperando.
        if (auto f = std::exchange(_alEntrar, nullptr))
            f();
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // A hidden host has nothing to animate, so alSalir runs at once, before this method
        // returns.
        if (!animar || _transicion.duracionSalida().count() <= 0 || !isVisible()) {
            _animacion->detener();
            if (auto f = std::exchange(_alSalir, nullptr))
                f();
            return;
        }
        // A finished entry has removed its effect and needs a new one here; an interrupted entry
        // still has it and goes back from where it was.
        if (!_efecto) {
            _efecto = new EfectoTransicion(this);
            _contenido->setGraphicsEffect(_efecto);
        }
        _animacion->atras();
    }

    virtual void colocar() { _contenido->setGeometry(rect()); }

protected:
    void resizeEvent(QResizeEvent*) override { colocar(); }

    virtual void aplicarProgreso()
    {
        if (!_efecto)
            return;
        const double p = _animacion->valorCurvado();
        const auto& t = _transicion;
        const QSizeF tam = _contenido->size();
        // Interpolates from the initial values to rest. With an initial opacity of 0.8 and p = 0.5
        // the opacity is 0.9; an initial x shift of 0.25 on a 400-wide content leaves 50 pixels.
        _efecto->fijar(
            t.opacidadInicial + (1.0 - t.opacidadInicial) * p, t.escalaInicial + (1.0 - t.escalaInicial) * p,
            QPointF(t.desplazamientoInicial.x() * tam.width(), t.desplazamientoInicial.y() * tam.height()) *
                (1.0 - p));
    }

    double progresoLineal() const { return _animacion->valor(); }

private:
    void alTerminar()
    {
        // After an exit the effect stays in place, so the content does not reappear at rest before
        // the callback hides the host.
        if (_saliendo) {
            if (auto f = std::exchange(_alSalir, nullptr))
                f();
            return;
        }
        // The content may have set another effect meanwhile; only the one created here is removed.
        if (_efecto && _contenido->graphicsEffect() == _efecto)
            _contenido->setGraphicsEffect(nullptr); // destruye el efecto
        _efecto = nullptr;
        if (auto f = std::exchange(_alEntrar, nullptr))
            f();
    }

protected:
    QWidget* _contenido;
    Transicion _transicion;
    Animacion* _animacion;
    // Es de `_contenido` (setGraphicsEffect), que lo borra si otro pone el suyo.
    QPointer<EfectoTransicion> _efecto;
    bool _saliendo = false;
    std::function<void()> _alEntrar;
    std::function<void()> _alSalir;
};

// Ruta modal: fondo desenfocado (opcional), barrera y contenido centrado.
class AnfitrionModal final : public Anfitrion
{
public:
    AnfitrionModal(QWidget* padre, QWidget* contenido, OpcionesModal opciones, QImage fondo,
                   std::function<void()> alPulsarFuera)
        : Anfitrion(padre, contenido, opciones.transicion), _opciones(std::move(opciones)),
          _fondo(std::move(fondo)), _alPulsarFuera(std::move(alPulsarFuera))
    {
        setAccessibleName(_opciones.etiquetaBarrera);
        setFocusPolicy(Qt::StrongFocus);
    }

    void colocar() override
    {
        // A fixed size wins over the size hint; if the chosen size is invalid, half the host is
        // used. The result never exceeds the host: 1000x400 in an 800x600 host becomes 800x400.
        QSize tam = _opciones.tamano.value_or(_contenido->sizeHint());
        if (!tam.isValid())
            tam = size() / 2;
        tam = tam.boundedTo(size());
        QRect caja(QPoint(0, 0), tam);
        caja.moveCenter(rect().center());
        _contenido->setGeometry(caja);
    }

protected:
    void aplicarProgreso() override
    {
        Anfitrion::aplicarProgreso();
        // The host itself paints the blur and the barrier, which the content's effect does not
        // cover, so each step needs its own repaint.
        update();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter pintor(this);
        const double lineal = progresoLineal();
        if (!_fondo.isNull() && _opciones.sigmaDesenfoque > 0) {
            // El desenfoque sigue al progreso sin curva; se calcula a media resolución y por escalones.
            const double sigma = std::round(_opciones.sigmaDesenfoque * lineal * 2.0) / 2.0;
            // Sigma moves in steps of 0.5: a full sigma of 10 at progress 0.33 gives round(6.6) /
            // 2 = 3.5. The blur is computed again only when the step changes.
            if (sigma != _sigmaCacheado || _fondoDesenfocado.isNull()) {
                const QImage reducido =
                    _fondo.scaled(_fondo.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                // Each pixel of the halved image spans two of the original, so sigma is halved as
                // well.
                _fondoDesenfocado = Desenfoque::aplicar(reducido, sigma / 2.0);
                _sigmaCacheado = sigma;
            }
            pintor.setRenderHint(QPainter::SmoothPixmapTransform);
            pintor.drawImage(rect(), _fondoDesenfocado);
        }
        QColor barrera = _opciones.colorBarrera;
        // The clamp keeps the alpha in range if the curve overshoots 0 or 1.
        barrera.setAlphaF(
            static_cast<float>(barrera.alphaF() * std::clamp(_animacion->valorCurvado(), 0.0, 1.0)));
        pintor.fillRect(rect(), barrera);
        // Comes after the barrier so as to lie over it; the content is a child widget and is
        // painted later, on top.
        if (const auto* detras = dynamic_cast<const PintaDetrasModal*>(_contenido))
            detras->pintarDetrasModal(pintor, _contenido->geometry(),
                                      std::clamp(_animacion->valorCurvado(), 0.0, 1.0));
    }

public:
    const QImage& fondo() const { return _fondo; }

protected:
    void mousePressEvent(QMouseEvent* evento) override
    {
        // Accepting the press keeps it from bubbling up to the navigator, including when it closes
        // nothing.
        evento->accept();
        if (_saliendo || _contenido->geometry().contains(evento->position().toPoint()))
            return;
        if (!_opciones.cerrarAlPulsarFuera || !_alPulsarFuera)
            return;
        if (_opciones.retenerCierre && _opciones.retenerCierre())
            return;
        // This ends in sacarRuta, which may start this host's exit; the host is freed with
        // deleteLater, so it outlives this handler.
        _alPulsarFuera();
    }

private:
    OpcionesModal _opciones;
    QImage _fondo;
    QImage _fondoDesenfocado;
    // No real sigma is negative, so the first paint never matches the cache.
    double _sigmaCacheado = -1;
    std::function<void()> _alPulsarFuera;
};

} // namespace NavegadorInterno

using NavegadorInterno::Anfitrion;

PintaDetrasModal::~PintaDetrasModal() = default;

QImage FondoModal::de(const QWidget* contenido)
{
    if (!contenido)
        return {};
    if (const auto* modal = dynamic_cast<const NavegadorInterno::AnfitrionModal*>(contenido->parentWidget()))
        return modal->fondo();
    return {};
}

// Example with a large enough background at ratio 2, a 200x100 box at (100, 100) and sigma 10: the
// margin is 20 and the zone is 240x140 at (80, 80). The copy measures 480x280 pixels, halves to
// 240x140 and is blurred with 10 * 2 / 2 = 10. The returned zone starts at (-20, -20) from the
// box.
FondoModal::Recorte FondoModal::recortar(const QImage& fondo, const QRect& caja, double sigma)
{
    if (fondo.isNull() || caja.isEmpty())
        return {};
    const double dpr = fondo.devicePixelRatio();
    const int margen = static_cast<int>(std::ceil(2 * sigma));
    // Near an edge of the background the margin is cut short, so the zone may stick out less on
    // that side.
    const QRect zona = caja.adjusted(-margen, -margen, margen, margen)
                           .intersected(QRect(QPoint(0, 0), (QSizeF(fondo.size()) / dpr).toSize()));
    if (zona.isEmpty())
        return {};
    const QImage recorte =
        fondo.copy(QRect((QPointF(zona.topLeft()) * dpr).toPoint(), (QSizeF(zona.size()) * dpr).toSize()));
    QImage reducido = recorte.scaled(recorte.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // From here on the image counts in plain pixels; the returned zone alone says how large to
    // draw it.
    reducido.setDevicePixelRatio(1);
    return {Desenfoque::aplicar(reducido, sigma * dpr / 2), QRectF(zona.translated(-caja.topLeft()))};
}

Navegador::Navegador(QWidget* padre) : QWidget(padre), _overlay(new Overlay(this)) {}

Navegador::~Navegador()
{
    // Quien espere un resultado reanuda sin valor.
    for (Ruta* ruta : std::as_const(_rutas))
        ruta->concluir(std::nullopt);
}

Ruta* Navegador::empujar(QWidget* pagina, Transicion transicion)
{
    // The first page appears without a transition, since there is nothing beneath it to move over.
    return abrir(pagina, std::move(transicion), std::nullopt, !_rutas.isEmpty());
}

Ruta* Navegador::empujarModal(QWidget* contenido, OpcionesModal opciones)
{
    // Copiada antes de mover `opciones`: el orden en que se evalúan los argumentos no está fijado.
    Transicion transicion = opciones.transicion;
    return abrir(contenido, std::move(transicion), std::move(opciones), true);
}

Ruta* Navegador::abrir(QWidget* pagina, Transicion transicion, std::optional<OpcionesModal> modal,
                       bool animar)
{
    Q_ASSERT(pagina);
    auto* ruta = new Ruta(this, pagina, transicion, modal);
    if (!animar)
        transicion = Transicion::ninguna();
    Anfitrion* anfitrion;
    if (modal) {
        // The grab happens before the new host exists, so the picture holds only what was there
        // before. It is skipped when no option needs it or the navigator is hidden.
        QImage fondo;
        if ((modal->sigmaDesenfoque > 0 || modal->conFondo) && isVisible())
            fondo = grab().toImage();
        if (!animar)
            modal->transicion = Transicion::ninguna();
        anfitrion = new NavegadorInterno::AnfitrionModal(this, pagina, *modal, std::move(fondo),
                                                         [this, ruta] { sacarRuta(ruta, std::nullopt); });
    } else {
        anfitrion = new Anfitrion(this, pagina, transicion);
    }
    // The host, the list entry and the count must all be in place before entrar, whose callback
    // may run inside the call.
    ruta->_anfitrion = anfitrion;
    anfitrion->setGeometry(rect());
    _rutas.append(ruta);
    anfitrion->show();
    anfitrion->raise();
    ++_transiciones;
    // The page may be destroyed during the entry, hence the guarded pointer. The route may be gone
    // too, but contains only compares its address, so it is not dereferenced.
    QPointer<QWidget> vivo(pagina);
    anfitrion->entrar([this, vivo, ruta] {
        --_transiciones;
        actualizarVisibles();
        if (vivo && _rutas.contains(ruta))
            vivo->setFocus();
    });
    actualizarVisibles();
    emit rutasCambiadas();
    return ruta;
}

// The last page cannot be taken off, but a modal can, even when it is the only route.
bool Navegador::puedeSacar() const
{
    if (_rutas.size() > 1)
        return true;
    return !_rutas.isEmpty() && _rutas.last()->esModal();
}

bool Navegador::sacar(std::optional<QVariant> resultado)
{
    if (!puedeSacar())
        return false;
    cerrar(_rutas.last(), std::move(resultado), true);
    return true;
}

bool Navegador::atras()
{
    if (_rutas.isEmpty())
        return false;
    // También la única página puede quedarse la petición (una pestaña que vuelve dentro de sí misma).
    Ruta* ruta = _rutas.last();
    // A true answer means the page handled the request itself, so nothing is closed and false is
    // returned.
    if (ruta->_retenerAtras && ruta->_retenerAtras())
        return false;
    return puedeSacar() && sacar();
}

bool Navegador::sacarRuta(Ruta* ruta, std::optional<QVariant> resultado)
{
    if (!ruta || !_rutas.contains(ruta))
        return false;
    if (!ruta->esModal() && _rutas.size() == 1)
        return false;
    // Only the top route animates out; one taken from the middle of the stack leaves at once.
    cerrar(ruta, std::move(resultado), ruta == _rutas.last());
    return true;
}

void Navegador::cerrar(Ruta* ruta, std::optional<QVariant> resultado, bool animar)
{
    // Leaving the list first keeps the closing route from covering others in actualizarVisibles
    // and from taking the focus back when its pending entry callback fires.
    _rutas.removeOne(ruta);
    // La página de debajo vuelve a verse antes de que la de arriba empiece a salir.
    actualizarVisibles();
    ruta->concluir(std::move(resultado));
    auto* anfitrion = static_cast<Anfitrion*>(ruta->_anfitrion.data());
    if (anfitrion) {
        // Closing halfway through an entry shows the count at work: 1 for the entry, 2 here, back
        // to 1 when salir runs the pending entry callback, and 0 once the exit ends.
        ++_transiciones;
        anfitrion->salir(animar, [this, anfitrion] {
            --_transiciones;
            anfitrion->hide();
            // The host is still running the method that called this lambda, so it cannot be
            // deleted on the spot.
            anfitrion->deleteLater();
            actualizarVisibles();
        });
    }
    ruta->deleteLater();
    emit rutasCambiadas();
}

Ruta* Navegador::reemplazar(QWidget* pagina, Transicion transicion)
{
    Ruta* anterior = rutaSuperior();
    Ruta* nueva = abrir(pagina, std::move(transicion), std::nullopt, anterior != nullptr);
    if (anterior)
        retirar(anterior);
    // If the new page opened without a transition and no other is running, the count is already 0
    // and this call frees the parked host. rutasCambiadas is emitted again because the one from
    // abrir came before the old route left.
    actualizarVisibles();
    emit rutasCambiadas();
    return nueva;
}

Ruta* Navegador::reemplazarTodas(QWidget* pagina, Transicion transicion)
{
    // Works on a copy because abrir and retirar both change _rutas; the copy also leaves out the
    // new route.
    const QList<Ruta*> anteriores = _rutas;
    Ruta* nueva = abrir(pagina, std::move(transicion), std::nullopt, !anteriores.isEmpty());
    for (Ruta* r : anteriores)
        retirar(r);
    actualizarVisibles();
    emit rutasCambiadas();
    return nueva;
}

void Navegador::retirar(Ruta* ruta)
{
    // Su anfitrión sigue viéndose debajo de la nueva ruta hasta que acaban las transiciones.
    _rutas.removeOne(ruta);
    // The host is handed over to _retirados, which keeps it sized and frees it later. It no longer
    // reacts to the mouse, as its route is finished.
    if (ruta->_anfitrion) {
        ruta->_anfitrion->setAttribute(Qt::WA_TransparentForMouseEvents);
        _retirados.append(ruta->_anfitrion);
    }
    ruta->_anfitrion = nullptr;
    ruta->concluir(std::nullopt);
    ruta->deleteLater();
}

void Navegador::actualizarVisibles()
{
    // Parked hosts wait until no transition is running anywhere in this navigator, so a page still
    // fading in keeps them behind it.
    if (_transiciones == 0) {
        for (const auto& a : std::as_const(_retirados)) {
            if (a) {
                a->hide();
                a->deleteLater();
            }
        }
        _retirados.clear();
    }
    // De arriba abajo: se ve todo hasta la primera página quieta, que tapa lo de debajo.
    bool tapado = false;
    for (qsizetype i = _rutas.size() - 1; i >= 0; --i) {
        auto* anfitrion = static_cast<Anfitrion*>(_rutas[i]->_anfitrion.data());
        if (!anfitrion)
            continue;
        anfitrion->setVisible(!tapado);
        // With pages A and B and a modal C on top, all at rest, C and B are shown and A is hidden.
        // While B is still entering it does not cover, so A shows too.
        if (!_rutas[i]->esModal() && !anfitrion->enTransicion())
            tapado = true;
    }
}

Ruta* Navegador::rutaDe(const QWidget* widget) const
{
    // The climb passes through nested navigators, so a widget inside one gives the route of this
    // navigator that holds it. It stops here, which leaves outer routes to the caller.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        for (Ruta* ruta : _rutas) {
            if (ruta->_anfitrion == w || ruta->_pagina == w)
                return ruta;
        }
        if (w == this)
            return nullptr;
    }
    return nullptr;
}

bool Navegador::enTransicion() const
{
    return _transiciones > 0;
}

// The widget itself counts: given a navigator, it returns that same one. Null gives null.
Navegador* Navegador::de(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* navegador = qobject_cast<Navegador*>(const_cast<QWidget*>(w)))
            return navegador;
    }
    return nullptr;
}

Navegador* Navegador::raizDe(const QWidget* widget)
{
    Navegador* raiz = nullptr;
    // Each step restarts from the parent, since starting from n would find n again.
    for (Navegador* n = de(widget); n; n = de(n->parentWidget()))
        raiz = n;
    return raiz;
}

void Navegador::keyPressEvent(QKeyEvent* evento)
{
    Ruta* ruta = rutaSuperior();
    // The back key acts only on pages and Escape only on modals; other combinations go on to the
    // base class.
    if (evento->key() == Qt::Key_Back && ruta && !ruta->esModal()) {
        evento->accept();
        atras();
        return;
    }
    if (evento->key() != Qt::Key_Escape || !ruta || !ruta->esModal()) {
        QWidget::keyPressEvent(evento);
        return;
    }
    // Accepted even if the modal then stays open, so that Escape does not reach an outer navigator
    // and close something there.
    evento->accept();
    const OpcionesModal& opciones = *ruta->opcionesModal();
    // Unless set explicitly, Escape follows cerrarAlPulsarFuera: a modal that ignores outside
    // presses ignores Escape too.
    if (!opciones.cerrarConEscape.value_or(opciones.cerrarAlPulsarFuera))
        return;
    if (opciones.retenerCierre && opciones.retenerCierre())
        return;
    sacarRuta(ruta, std::nullopt);
}

void Navegador::mousePressEvent(QMouseEvent* evento)
{
    Ruta* ruta = rutaSuperior();
    if (evento->button() != Qt::BackButton || !ruta || ruta->esModal()) {
        QWidget::mousePressEvent(evento);
        return;
    }
    evento->accept();
    atras();
}

void Navegador::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    for (Ruta* ruta : std::as_const(_rutas)) {
        if (ruta->_anfitrion)
            ruta->_anfitrion->setGeometry(rect());
    }
    // Parked hosts are no longer in _rutas but may still be visible, so they have to follow the
    // new size as well.
    for (const auto& a : std::as_const(_retirados)) {
        if (a)
            a->setGeometry(rect());
    }
    _overlay->ajustar();
}
