/*
 * Reads a stored HTML page through a coroutine, appends a bridge script to it, registers the
 * result in memory and shows it in a web view under a veil that fades once loading ends. Live data
 * goes in by running scripts in the page; write requests come out as messages and are answered by
 * id. A timer and several events recompute the zoom from widget size, box and screen density.
 * Coroutines can resume after the widget has died or moved to another page, so they check the
 * shared life flag, and for loads the generation, before touching members.
 */
#include "PaginaHtml.h"

#include "Vivo/Bibliotecas/BibliotecaHtmlRepositorio.h"

#include "Diagrama/Visor3D/CompanerosVisor3D.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Web/EsquemaWeb.h"
#include "Plataforma/Web/VistaWeb.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPainter>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>

#include <cmath>

Q_LOGGING_CATEGORY(lcPaginaHtml, "PaginaHtml")

using namespace Qt::StringLiterals;

namespace PaginaHtmlInterno {

// Una línea de depuración (fuera de las corrutinas: GCC 12 no compila qCDebug dentro de ellas).
void registrarPaginaHtml(const QString& linea)
{
    qCDebug(lcPaginaHtml).noquote() << linea;
}

constexpr int fundidoMs = 350;
constexpr int cicloGiroMs = 1000;

} // namespace PaginaHtmlInterno

// Lo que tapa la vista web: el marcador con el nombre y el indicador hasta que la página ha cargado (y se
// funde en 350 ms), o el marcador del fallo. No toma el puntero.
class PaginaHtml::Velo final : public QWidget
{
public:
    explicit Velo(QWidget* padre)
        : QWidget(padre),
          _fundido(new Animacion(std::chrono::milliseconds(PaginaHtmlInterno::fundidoMs), this)),
          _giro(new Animacion(std::chrono::milliseconds(PaginaHtmlInterno::cicloGiroMs), this))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        _fundido->setCurva(Curva::salida());
        _fundido->setCurvaInversa(Curva::entrada());
        // Starts opaque, so the veil already covers the widget before the first call to fijar.
        _fundido->setValor(1);
        _giro->setCurva(Curva::lineal());
        connect(_fundido, &Animacion::cambiado, this, [this] {
            // When the fade out reaches 0 this hides the veil, and hideEvent then stops the
            // spinner.
            setVisible(_error || _fundido->valor() > 0);
            animar();
            update();
        });
        connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    }

    void fijar(QString nombre, bool cargando, std::optional<QString> error, bool transparente)
    {
        _nombre = std::move(nombre);
        _error = std::move(error);
        _transparente = transparente;
        // An error, or disabled animations, jumps straight to the final value: 1 with an error or
        // while loading, 0 once loaded. Otherwise the fade runs from where it stands, and is left
        // alone if it is already at its end.
        if (_error || Movimiento::instancia().animacionesDesactivadas())
            _fundido->setValor(_error || cargando ? 1 : 0);
        else if (cargando && _fundido->valor() < 1)
            _fundido->adelante();
        else if (!cargando && _fundido->valor() > 0)
            _fundido->atras();
        // With loading over, the veil must stay visible while the fade still has a value above 0;
        // the handler of the fade hides it later.
        setVisible(_error || cargando || _fundido->valor() > 0);
        animar();
        update();
    }
    double opacidad() const { return _error ? 1.0 : _fundido->valorCurvado(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // A failure is painted at full strength, without the fade value, so a fade in progress
        // cannot make it translucent.
        if (_error) {
            pintarPaginaHtmlMarcador(p, size(), _nombre, _error, false, false);
            return;
        }
        p.setOpacity(_fundido->valorCurvado());
        // The turn value is turned into milliseconds within the cycle: 0.25 becomes 250.
        pintarPaginaHtmlMarcador(p, size(), _nombre, std::nullopt, true, _transparente,
                                 _giro->valor() * PaginaHtmlInterno::cicloGiroMs);
    }
    void hideEvent(QHideEvent* evento) override
    {
        QWidget::hideEvent(evento);
        _giro->detener();
    }

private:
    void animar()
    {
        // The spinner costs repaints, so it turns only while it can be seen. The check on animando
        // below avoids restarting the turn at each step of the fade.
        const bool girar = isVisible() && !_error && !Movimiento::instancia().animacionesDesactivadas();
        if (girar && !_giro->animando())
            _giro->repetir(false);
        else if (!girar)
            _giro->detener();
    }

    Animacion* _fundido;
    Animacion* _giro;
    QString _nombre;
    std::optional<QString> _error;
    bool _transparente = false;
};

PaginaHtml::PaginaHtml(BibliotecaHtmlRepositorio* repositorio, EntradasPaginaHtml entradas, QWidget* padre)
    : QWidget(padre), _repo(repositorio), _e(std::move(entradas)), _velo(new Velo(this)),
      _vigilancia(new QTimer(this))
{
    _vigilancia->setInterval(vigilanciaMs);
    connect(_vigilancia, &QTimer::timeout, this, &PaginaHtml::_vigilarEscala);
    // The veil is set before loading starts because _cargar runs at once up to its first
    // suspension. With a null repository it even finishes here, before a caller can connect to
    // estadoCambiado, so the outcome must be read from error().
    _velo->fijar(_e.nombre, true, std::nullopt, _e.transparente);
    _iniciar();
}

PaginaHtml::~PaginaHtml()
{
    *_vivo = false;
    // The flag is lowered first. Suspended coroutines own a copy of the pointer, so they can still
    // read it when this object no longer exists.
    _tirarVista();
}

// Writes a number as a JavaScript literal: 1 gives "1.0" and 2.5 gives "2.5". Non-finite values
// become 1.0, as their Qt text would not be a valid literal. The 1e15 limit keeps the integer cast
// in range, and 17 digits let a double be read back exactly.
QString PaginaHtml::real(double v)
{
    if (!std::isfinite(v))
        return u"1.0"_s;
    if (v == std::floor(v) && std::abs(v) < 1e15)
        return QString::number(static_cast<qint64>(v)) + u".0"_s;
    return QString::number(v, 'g', 17);
}

// The click listener runs in the capture phase and cancels links whose href does not start with
// '#', so jumps inside the page still work. A write stores its resolver under a growing id, and
// the answer removes it, so a second answer to the same id does nothing. If both channels throw,
// the promise resolves to false instead of waiting forever.
QString PaginaHtml::guion(double zoom)
{
    // Enlaces que salen de la página y ventanas nuevas no hacen nada; los datos entran por __ponerDatos y las
    // escrituras salen por el canal de la vista (o su nombre de reserva) y vuelven por __respuestaDiagrama.
    return uR"JS(<script>(function(){
document.addEventListener('click',function(e){var n=e.target;while(n&&n.nodeType!==1)n=n.parentNode;
var a=n&&n.closest?n.closest('a[href]'):null;if(!a)return;var h=a.getAttribute('href')||'';
if(h.charAt(0)!=='#')e.preventDefault();},true);
window.open=function(){return null;};
window.__ponerZoom=function(z){if(z===1){document.documentElement.style.zoom='';}
else{document.documentElement.style.zoom=String(z);}};
window.__ponerZoom()JS"_s +
           real(zoom) + uR"JS();
window.__ponerDatos=function(d){window.datosDiagrama=d;
window.dispatchEvent(new CustomEvent('datosdiagrama',{detail:d}));};
var pendientes={},siguiente=1;
window.__escribirDiagrama=function(clave,valor){return new Promise(function(resolver){var id=siguiente++;
pendientes[id]=resolver;var m=JSON.stringify({tipo:'escribir',id:id,clave:String(clave),valor:Number(valor)});
try{window.chrome.webview.postMessage(m);}catch(e){try{DiagramaApp.postMessage(m);}
catch(e2){delete pendientes[id];resolver(false);}}});};
window.__respuestaDiagrama=function(id,ok){var r=pendientes[id];if(!r)return;delete pendientes[id];r(!!ok);};
})();</script>)JS"_s;
}

QString PaginaHtml::documento(const QString& html, double zoom)
{
    return conScriptAlFinal(html, guion(zoom));
}

// Rounds the scale to steps of 0.025. For 1000 × 500, s = 1.26 is 50.4 steps and gives 1.25; s = 5
// would need 5000 pixels, so 4.096 is 163.84 steps and is cut to 163, which gives 4.075. The
// minimum is applied last, so 0.2 comes back as 0.25.
std::optional<double> PaginaHtml::escalaVisible(QSizeF tamano, double s)
{
    // Written as a negated comparison so that NaN is rejected too.
    if (!(tamano.width() > 0) || !(tamano.height() > 0))
        return std::nullopt;
    if (!std::isfinite(s) || s <= 0)
        return std::nullopt;
    const double lado = std::max(tamano.width(), tamano.height());
    // Con tope, el paso se toma hacia abajo: redondear al más cercano lo pasaría de 4096.
    if (lado * s > ladoMaximo)
        s = std::floor(ladoMaximo / lado / pasoEscala) * pasoEscala;
    else
        s = std::round(s / pasoEscala) * pasoEscala;
    return std::max(s, escalaMinima);
}

void PaginaHtml::_iniciar()
{
    // Each load takes a new number; a load that resumes with an older one gives up without
    // touching the page.
    const int generacion = ++_generacion;
    const QString ruta = _e.ruta;
    _cargar(ruta, generacion);
}

// The path is taken by value because the coroutine needs its own copy after it suspends.
QCoro::Task<> PaginaHtml::_cargar(QString ruta, int generacion)
{
    using namespace PaginaHtmlInterno;
    const std::shared_ptr<bool> vivo = _vivo;
    QString fallo;
    if (!_repo) {
        fallo = u"sin biblioteca"_s;
    } else {
        const auto r = co_await _repo->bytes(ruta);
        // The life flag must be tested first: the other two conditions read members, which are
        // gone if the widget was destroyed during the read.
        if (!*vivo || generacion != _generacion || ruta != _e.ruta)
            co_return;
        if (!r.ok())
            fallo = r.error().texto();
        else {
            const QString html = QString::fromUtf8(r.valor());
            // The zoom is read after the wait, so a change that arrived while there was no view to
            // run a script in is still included.
            const QString doc = documento(html, _e.zoom);
            _web = new VistaWeb(this);
            _web->activarPuente();
            _web->fijarSinNavegar(true);
            // The background is fixed when the view is created, which is why reconstruir loads
            // again when transparente changes.
            _web->vista()->page()->setBackgroundColor(_e.transparente ? QColor(Qt::transparent)
                                                                      : QColor::fromRgba(Tokens::blanco));
            _web->setAttribute(Qt::WA_TransparentForMouseEvents, !_e.interactivo);
            // Both signals are connected before the page is shown, so early messages and the end
            // of the load are not missed.
            connect(_web, &VistaWeb::mensaje, this, &PaginaHtml::_alMensaje);
            connect(_web, &VistaWeb::cargaTerminada, this, [this](bool correcta) {
                if (correcta)
                    _alCargar();
            });
            _url = EsquemaWeb::registrarPagina(doc.toUtf8());
            if (!_web->mostrarPagina(_url))
                fallo = u"la vista no admitió la página"_s;
            else {
                _web->setGeometry(rect());
                _web->show();
                // The view was created after the veil and would otherwise be stacked above it.
                _velo->raise();
                _listo = true;
                // Forgets the scale of the earlier view; an equal value would make _vigilarEscala
                // skip the new one.
                _escala.reset();
                _vigilarEscala();
                emit estadoCambiado();
                co_return;
            }
        }
    }
    if (!*vivo || generacion != _generacion)
        co_return;
    registrarPaginaHtml(u"[PaginaHtml] No se pudo mostrar "_s + ruta + u": "_s + fallo);
    // The view and its registration may already exist if mostrarPagina refused the page.
    _tirarVista();
    _error = u"No se pudo cargar la página"_s;
    _velo->fijar(_e.nombre, false, _error, _e.transparente);
    emit estadoCambiado();
}

// Undoes the registration of the page and deletes the view. Both members are emptied, so it can be
// called again or with nothing loaded.
void PaginaHtml::_tirarVista()
{
    if (!_url.isEmpty()) {
        EsquemaWeb::olvidarPagina(_url);
        _url.clear();
    }
    if (_web) {
        // The member is null before the destructor runs, so code reached from it finds no view.
        delete std::exchange(_web, nullptr);
    }
}

void PaginaHtml::_reiniciar()
{
    _tirarVista();
    _listo = false;
    _cargado = false;
    _error.reset();
    _escala.reset();
    _velo->fijar(_e.nombre, true, std::nullopt, _e.transparente);
    emit estadoCambiado();
    // Loading starts last, once the old state is cleared and announced, because it may finish or
    // fail within this call.
    _iniciar();
}

void PaginaHtml::reconstruir(EntradasPaginaHtml entradas)
{
    // The differences must be worked out before _e is replaced.
    const bool otraPagina = entradas.ruta != _e.ruta || entradas.transparente != _e.transparente;
    const bool otroZoom = entradas.zoom != _e.zoom;
    const bool otrosDatos = entradas.datos != _e.datos;
    _e = std::move(entradas);
    if (_web)
        _web->setAttribute(Qt::WA_TransparentForMouseEvents, !_e.interactivo);
    // A new load needs none of the steps below: it builds the page with the new zoom, and
    // _alCargar sends the data.
    if (otraPagina) {
        _reiniciar();
        return;
    }
    if (otroZoom)
        _ejecutar(u"window.__ponerZoom && window.__ponerZoom("_s + real(_e.zoom) + u")"_s);
    if (otrosDatos)
        _mandarDatos();
    // The name may have changed while the veil is still showing it.
    if (!_cargado && !_error)
        _velo->fijar(_e.nombre, true, std::nullopt, _e.transparente);
}

void PaginaHtml::fijarCaja(QSizeF caja)
{
    _caja = caja;
    _vigilarEscala();
}

void PaginaHtml::_alCargar()
{
    if (!_cargado) {
        _cargado = true;
        _velo->fijar(_e.nombre, false, std::nullopt, _e.transparente);
        emit estadoCambiado();
    }
    // Sent at the end of each correct load, not just the first, because a page that reloads has
    // lost its datosDiagrama.
    _mandarDatos();
}

void PaginaHtml::_mandarDatos()
{
    // Data that arrives before the load ends is not lost: it stays in _e and _alCargar sends it.
    if (!_e.datos || !_cargado)
        return;
    // The bytes are inserted as a script expression without escaping, so they must be valid JSON:
    // {"a":1} becomes __ponerDatos({"a":1}).
    _ejecutar(u"window.__ponerDatos && window.__ponerDatos("_s + QString::fromUtf8(*_e.datos) + u")"_s);
}

void PaginaHtml::_ejecutar(const QString& script)
{
    // Un fallo del guion (la página cambió el puente) no importa: la vista solo lo avisa.
    if (_web)
        _web->ejecutar(script);
}

// Messages that are not an object or not a write are dropped without an answer. A recognised write
// goes on to _escribir even when it cannot be done, so that the page's promise settles.
void PaginaHtml::_alMensaje(const QJsonValue& mensaje)
{
    const std::optional<QJsonObject> m = MensajePagina::objeto(mensaje);
    if (!m)
        return;
    std::optional<MensajePagina::Escritura> e = MensajePagina::escritura(*m);
    if (!e)
        return;
    // Sin quien escriba, ninguna petición vale: se contesta que no.
    if (!_e.alEscribir)
        e->valor.reset();
    _escribir(std::move(*e));
}

QCoro::Task<> PaginaHtml::_escribir(MensajePagina::Escritura escritura)
{
    const std::shared_ptr<bool> vivo = _vivo;
    bool ok = false;
    if (escritura.valor && _e.alEscribir) {
        // The function is copied because reconstruir may replace _e while the write is suspended.
        const auto escribir = _e.alEscribir;
        const double valor = *escritura.valor;
        ok = co_await escribir(escritura.clave, valor);
    }
    if (!*vivo)
        co_return;
    _ejecutar(MensajePagina::respuesta(escritura, ok));
}

// Compares the widget with the box to get the zoom. A 200 × 100 box in a 400 × 200 widget at
// density 1.5 has an on-screen scale of 2, so s is 3 and the view's zoom factor is 3 / 1.5 = 2.
// The factor is kept between 0.25 and 5, the range Qt WebEngine accepts.
void PaginaHtml::_vigilarEscala()
{
    if (!_web || !isVisible() || width() <= 0 || height() <= 0)
        return;
    const QSizeF caja = _caja.value_or(QSizeF(size()));
    if (caja.width() <= 0 || caja.height() <= 0)
        return;
    // El widget ya está en el rectángulo del elemento en pantalla: su escala es su tamaño frente a la caja.
    const double enPantalla = std::max(width() / caja.width(), height() / caja.height());
    // The density of the window's own handle is preferred; the widget's is used while no native
    // window exists.
    const double densidad = window() && window()->windowHandle()
                                ? window()->windowHandle()->devicePixelRatio()
                                : devicePixelRatioF();
    const auto s = escalaVisible(caja, densidad * enPantalla);
    // This runs on each tick of the timer, so an unchanged scale must not set the zoom or emit
    // again.
    if (!s || (_escala && std::abs(*_escala - *s) < 1e-9))
        return;
    _escala = s;
    // La página se maqueta en las unidades de la caja: el zoom de la vista es la escala sin la densidad.
    _web->vista()->setZoomFactor(std::clamp(*s / densidad, 0.25, 5.0));
    emit estadoCambiado();
}

void PaginaHtml::_colocar()
{
    if (_web)
        _web->setGeometry(rect());
    _velo->setGeometry(rect());
}

void PaginaHtml::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    _colocar();
}

void PaginaHtml::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (!_vigilancia->isActive()) {
        _vigilancia->start();
        // The first tick would come only after 400 ms; this measures as soon as the event loop is
        // free again.
        QTimer::singleShot(0, this, &PaginaHtml::_vigilarEscala);
    }
}
