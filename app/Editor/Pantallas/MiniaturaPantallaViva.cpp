/*
 * Keeps a small image of one screen and redraws it at a limited rate while the screen is edited.
 * `poner` stores the newest snapshot and either rebuilds at once, leaves a timer to do it, or
 * drops the timer when the snapshot matches what is shown. `reconstruir` hands the snapshot to the
 * scene and calls `_alCambiar`; the drawing itself waits for the next `pintar`, which creates the
 * scene on first use.
 */
#include "MiniaturaPantallaViva.h"

#include "Diagrama/Escena/ContextoDiagrama.h"
#include "Diagrama/Escena/EscenaDiagrama.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QPainter>

MiniaturaPantallaViva::MiniaturaPantallaViva(const PantallaDiagrama& pantalla,
                                             std::function<void()> alCambiar, QObject* padre)
    : QObject(padre), _mostrada(pantalla), _ultima(pantalla), _alCambiar(std::move(alCambiar)),
      _desde(Reloj::actual().monotonoMs()), _reconstrucciones(1)
{}

MiniaturaPantallaViva::~MiniaturaPantallaViva()
{
    if (_temporizador != 0)
        Reloj::actual().cancelar(_temporizador);
}

bool MiniaturaPantallaViva::misma(const PantallaDiagrama& a, const PantallaDiagrama& b)
{
    // Compares the address of the element data, not its contents, so the cost does not grow with
    // the screen. Equal elements held in separate lists count as different and cause a rebuild.
    return a.elementos().constData() == b.elementos().constData() &&
           a.elementos().size() == b.elementos().size() && a.fondo() == b.fondo() && a.tamano() == b.tamano();
}

void MiniaturaPantallaViva::poner(const PantallaDiagrama& pantalla)
{
    _ultima = pantalla;
    if (misma(pantalla, _mostrada)) {
        if (_temporizador != 0) {
            Reloj::actual().cancelar(_temporizador);
            _temporizador = 0;
        }
        return;
    }
    // With a rebuild at 1000 ms and a change at 1100, 150 ms remain; a change at 1180 just
    // replaces `_ultima`, and the timer shows that one at 1250.
    const auto resto = intervalo - (Reloj::actual().monotonoMs() - _desde);
    if (resto <= std::chrono::milliseconds(0)) {
        reconstruir();
        return;
    }
    if (_temporizador != 0)
        return;
    _temporizador = Reloj::actual().programar(resto, this, [this] {
        _temporizador = 0;
        if (!misma(_ultima, _mostrada))
            reconstruir();
    });
}

void MiniaturaPantallaViva::reconstruir()
{
    // `poner` can get here directly with a timer still pending, which would otherwise fire later
    // for nothing.
    if (_temporizador != 0) {
        Reloj::actual().cancelar(_temporizador);
        _temporizador = 0;
    }
    _mostrada = _ultima;
    _desde = Reloj::actual().monotonoMs();
    ++_reconstrucciones;
    // Quietas (tiempo 0): lo que se ve solo depende de la instantánea.
    if (_escena)
        _escena->actualizarPantalla(_mostrada, 0);
    if (_alCambiar)
        _alCambiar();
}

void MiniaturaPantallaViva::pintar(QPainter& pintor, const QRectF& caja, double escalaDispositivo)
{
    const QSizeF diseno = _mostrada.tamano();
    if (diseno.isEmpty() || caja.isEmpty())
        return;
    // Entera a la vista y centrada.
    const double f = std::min(caja.width() / diseno.width(), caja.height() / diseno.height());
    // A 1280x800 design in a 160x120 box gives f = 0.125 and 160x100 logical pixels, centred 10
    // below the top; at device scale 2 the image is 320x200.
    const QSizeF logico = diseno * f;
    const QSize dispositivo = (logico * escalaDispositivo).toSize().expandedTo(QSize(1, 1));
    if (!_escena) {
        _escena = std::make_unique<EscenaDiagrama>(_mostrada, ContextoDiagrama::estatico(), 0);
        // Sin presupuesto: una miniatura se pinta entera de una vez, nunca con cachés viejas escaladas.
        _escena->fijarPresupuestoMs(0);
    }
    // A fresh image holds just the margin colour, so the scene must treat everything as dirty.
    if (_imagen.size() != dispositivo) {
        _imagen = QImage(dispositivo, QImage::Format_ARGB32_Premultiplied);
        _imagen.setDevicePixelRatio(escalaDispositivo);
        _imagen.fill(_escena->colorMargen());
        _escena->fijarVista(dispositivo, QTransform::fromScale(f * escalaDispositivo, f * escalaDispositivo));
        _escena->ensuciarTodo();
    }
    const EscenaDiagrama::Plan plan = _escena->plan();
    if (plan.tipo != EscenaDiagrama::Plan::Tipo::nada) {
        QPainter p(&_imagen);
        p.setTransform(QTransform());
        _escena->pintar(p, plan, 0);
        ++_dibujos;
    }
    pintor.drawImage(QPointF(caja.center().x() - logico.width() / 2, caja.center().y() - logico.height() / 2),
                     _imagen);
}
