/*
 * Runs the switch into and out of another user's session behind a covering layer. Both directions
 * cover the screen, change the session, reload the rights if the user changed, and uncover. The
 * floating banner has its own animation: it leaves before the layer enters and comes in after the
 * layer has gone. Each step is a coroutine or task awaited in order, and since this object can die
 * during a wait, its members are touched again only after a weak pointer check.
 */
#include "TransicionPersonificacion.h"

#include "BannerPersonificacion.h"
#include "DerechosController.h"
#include "PersonificacionController.h"
#include "TransicionSesionOverlay.h"

#include "Kit/Efectos/EfectoShell.h"

#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QHBoxLayout>
#include <QImage>
#include <QWidget>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

TransicionPersonificacion::TransicionPersonificacion(PersonificacionController* personificacion,
                                                     DerechosController* derechos, QWidget* pantalla)
    : QObject(pantalla), _personificacion(personificacion), _derechos(derechos), _pantalla(pantalla),
      _transicion(new Animacion(380ms, this)), _banner(new Animacion(420ms, this)),
      _capa(new TransicionSesionOverlay(_transicion, pantalla))
{
    _banner->setCurva(Curva::salida());
    _banner->setCurvaInversa(Curva::entrada());
    _capa->hide();
    // Each banner frame is passed on as `cambiado`, the cue to call colocarBannerFlotante() again;
    // the animation does not move the banner itself.
    connect(_banner, &Animacion::cambiado, this, &TransicionPersonificacion::cambiado);
}

BannerPersonificacion* TransicionPersonificacion::bannerFlotante() const
{
    return _bannerFlotante;
}

QCoro::Task<> TransicionPersonificacion::iniciar(Json fila)
{
    QPointer<TransicionPersonificacion> vivo(this);
    // A refusal ends here, before the layer has been shown, so there is nothing to undo.
    if (!_personificacion->preparar(fila, _derechos->usuarioId()))
        co_return;
    QString nombre = BannerPersonificacion::nombreDe(fila);
    if (nombre == u"?"_s)
        nombre.clear();
    co_await cubrir(true, nombre);
    if (!vivo)
        co_return;
    const std::optional<QString> nuevo = co_await _personificacion->iniciar();
    if (!vivo)
        co_return;
    // With no new user the rights stay as they are, but the layer must still be taken away, so
    // descubrir() runs in both cases.
    if (nuevo) {
        co_await cambiarDeUsuario(*nuevo);
        if (!vivo)
            co_return;
    }
    co_await descubrir(_personificacion->personificando());
}

QCoro::Task<> TransicionPersonificacion::salir()
{
    QPointer<TransicionPersonificacion> vivo(this);
    if (!_personificacion->haySesionAdmin())
        co_return;
    _banner->atras();
    co_await _banner->esperarFin();
    if (!vivo)
        co_return;
    co_await cubrir(false, QString());
    if (!vivo)
        co_return;
    const std::optional<QString> restaurado = co_await _personificacion->salir();
    if (!vivo)
        co_return;
    // Three outcomes: no value means the user did not change and the reload is skipped; an empty
    // id reloads the rights with no user; any other id reloads them for that user.
    if (restaurado) {
        std::optional<QString> usuario;
        if (!restaurado->isEmpty())
            usuario = *restaurado;
        co_await cambiarDeUsuario(std::move(usuario));
        if (!vivo)
            co_return;
    }
    co_await descubrir(false);
}

// Las pestañas del otro usuario, y un respiro de 350 ms antes de quitar la capa.
QCoro::Task<> TransicionPersonificacion::cambiarDeUsuario(std::optional<QString> usuario)
{
    QPointer<TransicionPersonificacion> vivo(this);
    // Emitted before the load, while the layer still covers the screen, so listeners can react
    // before the new rights arrive.
    emit cambiandoDeUsuario();
    co_await _derechos->cargar(std::move(usuario));
    if (!vivo)
        co_return;
    co_await Reloj::actual().esperar(350ms);
}

// La capa tapa la pantalla; la tarea acaba cuando ha terminado de entrar.
QCoro::Task<> TransicionPersonificacion::cubrir(bool entrando, const QString& nombre)
{
    // Not a coroutine itself: everything up to the return runs at the call. The flag is set before
    // `cambiado` so listeners already see the layer as visible, and the value goes back to 0 so
    // the entry plays in full.
    _visible = true;
    _capa->setEntrando(entrando, nombre, QImage());
    _capa->show();
    emit cambiado();
    _transicion->setValor(0);
    _transicion->adelante();
    return _transicion->esperarFin();
}

// Quita la capa; con `conBanner`, entra la tarjeta flotante.
QCoro::Task<> TransicionPersonificacion::descubrir(bool conBanner)
{
    QPointer<TransicionPersonificacion> vivo(this);
    _transicion->atras();
    co_await _transicion->esperarFin();
    if (!vivo)
        co_return;
    _visible = false;
    _capa->hide();
    // The banner must exist before its animation starts, and `_visible` is already false when this
    // emits `cambiado`.
    reconstruirBannerFlotante();
    if (conBanner)
        _banner->adelante();
    emit terminada();
}

// Returns null when nobody is being impersonated. Otherwise the wrapper belongs to `padre`, and
// the banner to the wrapper through its layout.
QWidget* TransicionPersonificacion::crearBannerMenu(bool colapsado, QWidget* padre)
{
    const auto& personificado = _personificacion->personificado();
    if (!personificado)
        return nullptr;
    QPointer<TransicionPersonificacion> vivo(this);
    auto forma =
        colapsado ? BannerPersonificacion::Forma::Colapsado : BannerPersonificacion::Forma::Expandido;
    auto* banner = new BannerPersonificacion(forma, *personificado, [vivo] {
        // The returned task is dropped on purpose: QCoro tasks start at once and run on without
        // being awaited.
        if (vivo)
            vivo->salir();
    });
    auto* envoltura = new QWidget(padre);
    auto* fila = new QHBoxLayout(envoltura);
    fila->setContentsMargins(12, 4, 12, 8);
    fila->addWidget(banner, 0, Qt::AlignHCenter);
    return envoltura;
}

void TransicionPersonificacion::reconstruirBannerFlotante()
{
    const bool quiere = _personificacion->personificando();
    if (!quiere) {
        delete _bannerFlotante;
        return;
    }
    // An existing banner is kept as it is; `cambiado` goes out only when a new one is made.
    if (_bannerFlotante)
        return;
    QPointer<TransicionPersonificacion> vivo(this);
    _bannerFlotante = new BannerPersonificacion(
        BannerPersonificacion::Forma::Flotante, *_personificacion->personificado(),
        [vivo] {
            if (vivo)
                vivo->salir();
        },
        _pantalla);
    // colocarBannerFlotante() looks this effect up again to set opacity and scale; the banner owns
    // it.
    _bannerFlotante->setGraphicsEffect(new EfectoShell(_bannerFlotante));
    emit cambiado();
}

void TransicionPersonificacion::colocarBannerFlotante(int ancho, bool estrecha)
{
    if (!_bannerFlotante)
        return;
    const double v = _banner->valorCurvado();
    const QSize s = _bannerFlotante->sizeHint();
    // The banner slides down from 45% of its height above its resting place: with a height of 60,
    // y goes from -15 at value 0 to 12 at value 1.
    const double dy = -(1 - Curva::salidaCubica()(_banner->valor())) * 0.45 * s.height();
    _bannerFlotante->setGeometry(qRound((ancho - s.width()) / 2.0), qRound(12 + dy), s.width(), s.height());
    _bannerFlotante->setVisible(estrecha && _banner->valor() > 0.001);
    _bannerFlotante->setAttribute(Qt::WA_TransparentForMouseEvents, _banner->valor() <= 0.001);
    if (auto* efecto = qobject_cast<EfectoShell*>(_bannerFlotante->graphicsEffect())) {
        // Direction picks the curve: entering may overshoot, so a curve value of 1.1 gives a scale
        // of 1.012, while leaving eases in. At rest after entering, the scale is 1.
        const bool entrando = _banner->estado() != Animacion::Estado::Atras;
        const double t = _banner->valor();
        const double escala = entrando ? Curva::salidaAtras()(t) : Curva::entradaCubica()(t);
        efecto->setOpacidad(qBound(0.0, v, 1.0));
        efecto->setEscala(0.88 + 0.12 * escala, QPointF(0.5, 0));
    }
    _bannerFlotante->raise();
}
