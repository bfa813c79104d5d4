/*
 * Hosts a web page that shows a 3D model or a walk through it. Options go out as JavaScript calls,
 * and the page's messages come back through _alMensaje, which updates the state flags, refreshes
 * the veil and runs the owner's callbacks. Points and colours wait until the page says "listo";
 * "cargado" then lifts the veil and lets snapshots be taken. Visor3DController attaches to one
 * viewer at a time and turns its methods into guarded calls on the page. Camera and pose requests
 * are coroutines suspended on a shared Espera, completed by the answer, a time limit, a newer
 * request or the destructor.
 */
#include "Visor3D.h"

#include "Diagrama/Documento/IdDiagrama.h"
#include "Diagrama/Visor3D/CompanerosVisor3D.h"
#include "Diagrama/Visor3D/PaginaRecorrido3D.h"
#include "Diagrama/Visor3D/PaginasModelo3D.h"
#include "TokensVisorDiagrama.h"

#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/ConLimite.h"
#include "Plataforma/Web/EsquemaWeb.h"
#include "Plataforma/Web/MensajePagina.h"
#include "Plataforma/Web/VistaWeb.h"

#include <nlohmann/json.hpp>

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>

#include <cmath>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcVisor3D, "Visor3D")

namespace Visor3DInterno {

constexpr QRgb fondoTenue = TokensVisorDiagrama::fondoMarcador;
constexpr QRgb dibujo = TokensVisorDiagrama::dibujoMarcador;

// El marcador cargando: el anillo y su texto a su tamaño en 130 px de lado (menos, reducidos), el anillo con
// su centro 16 px por encima del de la caja.
constexpr double ladoMarcadorCargando = 130;
constexpr double anilloSobreCentro = 16;

// The short side decides, and the marker is never enlarged: a 65 x 200 box gives 0.5, a 300 x 200
// box gives 1.
double escalaMarcadorCargando(QSizeF tam)
{
    return std::min(1.0, std::min(tam.width(), tam.height()) / ladoMarcadorCargando);
}

// Lo que ocupa el anillo en una caja de `tam` (con el borde del trazo y el suavizado): lo único que cambia
// mientras gira.
QRect zonaAnilloCargando(QSizeF tam)
{
    const double escala = escalaMarcadorCargando(tam);
    const QPointF centro(tam.width() / 2, tam.height() / 2 - anilloSobreCentro * escala);
    // The 4 px margin shrinks with the drawing, but the last pixel is added after scaling because
    // antialiasing bleeds by device pixels. toAlignedRect then rounds outwards, so a fractional
    // edge leaves no stale pixels behind while the ring turns.
    const double medio = (Cargando3D::lado / 2.0 + 4) * escala + 1;
    return QRectF(centro - QPointF(medio, medio), QSizeF(2 * medio, 2 * medio)).toAlignedRect();
}

struct Generacion
{
    Visor3D::Generador generador;
    QUrl base;
};

// One instance for the whole process: fijarGenerador writes it, and html() and cargarPagina() read
// it on each load, so a change reaches a viewer that is already open only when it next reloads.
Generacion& generacion()
{
    static Generacion g;
    return g;
}

// The value is wrapped in a one-element array and the two brackets are cut off again, so a bare
// string or number can be serialised like an object. The text abc becomes ["abc"] and then "abc",
// with its quotes and with special characters escaped, ready to paste into a script.
QString jsonTexto(const QJsonValue& v)
{
    const QString t = QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact));
    return t.mid(1, t.size() - 2);
}

QJsonArray tres(const Vector3& v)
{
    return QJsonArray{v[0], v[1], v[2]};
}

// Tres números finitos, o nada.
std::optional<Vector3> vector(const QJsonValue& v)
{
    return MensajePagina::tresNumeros(v);
}

// Gives the last segment of the path, for log lines: a path ending in /modelos/casa.glb gives
// casa.glb, without query or fragment. Text without a scheme, or a path ending in a slash, comes
// back whole.
QString nombreModelo(const QString& url)
{
    const QUrl u(url);
    if (!u.isValid() || u.scheme().isEmpty())
        return url;
    const QString ruta = u.path(QUrl::FullyDecoded);
    const QString ultimo = ruta.section(u'/', -1);
    return ultimo.isEmpty() ? url : ultimo;
}

} // namespace Visor3DInterno

// La espera de una respuesta de la página: se completa una sola vez, con la respuesta o con nada.
struct Visor3D::Espera
{
    std::optional<QJsonObject> valor;
    bool hecho = false;
    std::coroutine_handle<> quien;

    void completar(std::optional<QJsonObject> v)
    {
        if (hecho)
            return;
        // Set before resuming, because the woken coroutine runs inside this call and _pedir
        // completes the same wait again on its way out; that second call must find it done.
        hecho = true;
        valor = std::move(v);
        // The handle is emptied before it is resumed, so it cannot be resumed twice. It is null
        // when the answer comes before anybody waits; await_ready then sees hecho and does not
        // suspend.
        if (quien)
            std::exchange(quien, {}).resume();
    }
};

namespace Visor3DInterno {

// Guarda un puntero: QCoro copia lo que se espera.
struct EsperarRespuesta
{
    Visor3D::Espera* espera;
    bool await_ready() const noexcept { return espera->hecho; }
    void await_suspend(std::coroutine_handle<> h) noexcept { espera->quien = h; }
    std::optional<QJsonObject> await_resume() const { return espera->valor; }
};

} // namespace Visor3DInterno

namespace Visor3DInterno {

// The shared_ptr is taken by value so that the coroutine frame owns the Espera while
// EsperarRespuesta holds a bare pointer to it. The viewer may clear its own slot in the meantime
// without leaving that pointer dangling.
QCoro::Task<std::optional<QJsonObject>> esperar(std::shared_ptr<Visor3D::Espera> espera)
{
    co_return co_await EsperarRespuesta{espera.get()};
}

} // namespace Visor3DInterno

// El velo sobre la vista web: el marcador cargando con su anillo (hasta "cargado", con un fundido de
// 450 ms) o el marcador del fallo. No toma el puntero.
class Visor3D::Velo final : public QWidget
{
public:
    explicit Velo(QWidget* padre)
        : QWidget(padre), _fundido(new Animacion(std::chrono::milliseconds(450), this)),
          _anillo(new Cargando3D(this))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // El anillo es el estado de lo que se pinta: el velo lo dibuja escalado con el marcador.
        _anillo->hide();
        // Solo el anillo: el velo es transparente, y repintarlo entero en cada fotograma del giro repinta
        // también lo que tiene debajo (el diálogo, su sombra, la galería). Con la GL de software eso ocupaba
        // el hilo principal, donde Chromium atiende también a las páginas, y retrasaba la carga del modelo.
        connect(_anillo, &Cargando3D::cambiado, this,
                [this] { update(Visor3DInterno::zonaAnilloCargando(size())); });
        _fundido->setCurva(Curva::salidaCubica());
        _fundido->setCurvaInversa(Curva::entradaCubica());
        // Starts opaque, so the marker covers the page from the first frame instead of fading in
        // over it.
        _fundido->setValor(1);
        connect(_fundido, &Animacion::cambiado, this, [this] {
            setVisible(_fallo || _fundido->valor() > 0);
            _anillo->activar(isVisible() && !_fallo);
            update();
        });
    }

    // Called on each state change, progress included. A failure wins over loading and jumps to
    // full opacity without a fade; otherwise the fade is only started when it is not yet at the
    // wanted end.
    void fijar(bool cargando, bool fallo, std::optional<double> progreso)
    {
        _fallo = fallo;
        _progreso = progreso;
        _anillo->fijarProgreso(progreso);
        if (fallo) {
            _fundido->setValor(1);
        } else if (cargando && _fundido->valor() < 1) {
            _fundido->adelante();
        } else if (!cargando && _fundido->valor() > 0) {
            _fundido->atras();
        }
        // While fading out the veil must stay visible although loading is over; the handler of
        // _fundido hides it when the value reaches 0.
        const bool visible = fallo || cargando || _fundido->valor() > 0;
        setVisible(visible);
        _anillo->activar(visible && !fallo);
        update();
    }
    const Cargando3D* anillo() const { return _anillo; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (_fallo) {
            pintarModelo3DMarcador(p, size(), QStringLiteral("No se pudo mostrar el modelo"), false,
                                   std::nullopt);
            return;
        }
        p.setOpacity(_fundido->valorCurvado());
        pintarModelo3DMarcador(p, size(), QString(), true, _progreso, _anillo);
    }

private:
    Animacion* _fundido;
    Cargando3D* _anillo;
    bool _fallo = false;
    std::optional<double> _progreso;
};

// A point with a source always gets a text, a dash when textos has no entry for its id. A point
// without one keeps texto empty, which enviarPuntos sends as null, so the page can tell the two
// cases apart.
QList<PuntoVisor3D> puntosVisor3D(const Elemento3D& elemento, const QHash<QString, QString>& textos,
                                  const QHash<QString, IconoPunto3D>& iconos)
{
    QList<PuntoVisor3D> puntos;
    for (const PuntoModelo3D& p : elemento.puntos()) {
        PuntoVisor3D v{p.id(), p.posicion(), p.normal(), p.etiqueta(), std::nullopt, std::nullopt};
        if (p.fuente())
            v.texto = textos.value(p.id(), QStringLiteral("—"));
        const auto icono = iconos.constFind(p.id());
        if (icono != iconos.constEnd())
            v.icono = *icono;
        puntos.append(std::move(v));
    }
    return puntos;
}

// The level only picks the mark in front of the text. Everything is written at debug level, so
// errors too are seen only when debug output is on for this category.
void registrarLog3D(const QString& componente, const QString& nivel, const QString& texto)
{
    const QString marca = nivel == u"error" ? u"✖"_s : nivel == u"warn" ? u"⚠"_s : u"·"_s;
    qCDebug(lcVisor3D).noquote() << (u"["_s + componente + u"] "_s + marca + u" "_s + texto);
}

// Caps the long side at 2560 px, rounds to steps of 0.05 and keeps at least 0.25. A 1000 x 800 box
// with s = 3 is cut to 2.56 and rounded to 2.55. Rounding comes after the cap, so the result may
// pass it by up to half a step. The box must have a side above zero.
double escalaRenderVisor3D(double s, QSizeF caja)
{
    const double lado = std::max(caja.width(), caja.height());
    if (lado * s > 2560)
        s = 2560 / lado;
    s = std::round(s / 0.05) * 0.05;
    return std::max(0.25, s);
}

// The first scale always counts; after that, changes under 12 % are ignored so that small size
// changes do not keep altering the page's zoom. From 1.0, a new 1.10 is skipped and 1.15 is
// applied.
bool cambiaEscalaVisor3D(std::optional<double> vieja, double nueva)
{
    return !vieja || std::abs(nueva / *vieja - 1) >= 0.12;
}

// ---- Controlador ----

void Visor3DController::adjuntar(Visor3D* visor)
{
    _visor = visor;
}

// Clears the link only if it still points to this viewer. When another viewer has attached
// meanwhile, the late release of the old one leaves the new link alone.
void Visor3DController::soltar(Visor3D* visor)
{
    if (_visor == visor)
        _visor = nullptr;
}

// Gives nothing when there is no viewer, when its page is not ready or when no answer comes in
// time. The viewer is not touched after the co_await, since it may have been destroyed by then.
QCoro::Task<std::optional<VistaCamara>> Visor3DController::capturar()
{
    QPointer<Visor3D> visor = _visor;
    if (!visor || !visor->listo())
        co_return std::nullopt;
    const std::optional<QJsonObject> r =
        co_await visor->_pedir(true, QStringLiteral("window.pedirCamara && window.pedirCamara()"));
    if (!r)
        co_return std::nullopt;
    // The page may send each value as text or as a number; both end up as text, and anything else
    // becomes an empty string.
    const auto texto = [&r](const char16_t* clave) {
        const QJsonValue v = r->value(QString::fromUtf16(clave));
        return v.isString() ? v.toString() : v.isDouble() ? QString::number(v.toDouble()) : QString();
    };
    co_return VistaCamara(nuevoIdDiagrama(), QStringLiteral("Vista"), texto(u"orbita"), texto(u"objetivo"),
                          texto(u"campo"));
}

// The position is required: without three finite numbers in "p" the result is nothing. Heading and
// pitch are optional and fall back to 0.
QCoro::Task<std::optional<EntradaRecorrido>> Visor3DController::capturarEntrada()
{
    QPointer<Visor3D> visor = _visor;
    if (!visor || !visor->listo())
        co_return std::nullopt;
    const std::optional<QJsonObject> r =
        co_await visor->_pedir(false, QStringLiteral("window.pedirPose && window.pedirPose()"));
    if (!r)
        co_return std::nullopt;
    const std::optional<Vector3> p = Visor3DInterno::vector(r->value(u"p"_s));
    if (!p)
        co_return std::nullopt;
    const QJsonValue rumbo = r->value(u"rumbo"_s);
    const QJsonValue cabeceo = r->value(u"cabeceo"_s);
    co_return EntradaRecorrido(*p, rumbo.isDouble() ? rumbo.toDouble() : 0,
                               cabeceo.isDouble() ? cabeceo.toDouble() : 0);
}

// Builds "window.f && window.f(args)", so a page that does not define the function ignores the
// call instead of raising an error. The arguments are pasted in as script, so callers must pass
// JSON, numbers or true/false, never raw text. Without a viewer the call is dropped, not queued.
void Visor3DController::llamar(const QString& funcion, const QString& argumentos)
{
    if (_visor)
        _visor->_ejecutar(u"window."_s + funcion + u" && window."_s + funcion + u"("_s + argumentos + u")"_s);
}

// Uses the same page function as the points but leaves _ultimoEnvio alone, so the same view can be
// sent twice in a row and the next points are still compared with the last points sent.
void Visor3DController::irA(const VistaCamara& vista)
{
    // Las claves en su orden (QJsonObject las ordena): se escribe a mano.
    const QString j = u"{\"irA\":{\"orbita\":"_s + Visor3DInterno::jsonTexto(vista.orbita()) +
                      u",\"objetivo\":"_s + Visor3DInterno::jsonTexto(vista.objetivo()) + u",\"campo\":"_s +
                      Visor3DInterno::jsonTexto(vista.campo()) + u"}}"_s;
    llamar(u"recibir"_s, j);
}

void Visor3DController::girarSolo(bool girar)
{
    llamar(u"girarSolo"_s, girar ? u"true"_s : u"false"_s);
}

// Focus has to go to the inner web view, which is what receives the keys, not to the widget around
// it. False means there was nothing to focus.
bool Visor3DController::enfocar()
{
    if (!_visor || !_visor->web())
        return false;
    _visor->web()->vista()->setFocus(Qt::OtherFocusReason);
    return true;
}

namespace Visor3DInterno {

QString paradaJs(const ParadaRecorrido& p)
{
    return QString::fromStdString(p.aJson().dump());
}

// JSON is also valid as a script literal, so the result can be used directly as an argument; an
// empty list gives [].
QString listaParadas(const QList<ParadaRecorrido>& paradas)
{
    QStringList partes;
    for (const ParadaRecorrido& p : paradas)
        partes.append(paradaJs(p));
    return u"["_s + partes.join(u',') + u"]"_s;
}

} // namespace Visor3DInterno

// QString::number writes a decimal point whatever the locale, so 2.5 seconds cannot turn into two
// arguments through a decimal comma.
void Visor3DController::visita(const QList<ParadaRecorrido>& paradas, double segundos)
{
    llamar(u"visita"_s, Visor3DInterno::listaParadas(paradas) + u","_s + QString::number(segundos));
}

void Visor3DController::pararVisita()
{
    llamar(u"pararVisita"_s);
}

void Visor3DController::vertical(int sentido)
{
    llamar(u"vertical"_s, QString::number(std::clamp(sentido, -1, 1)));
}

void Visor3DController::fantasma(bool activo)
{
    llamar(u"fantasma"_s, activo ? u"true"_s : u"false"_s);
}

void Visor3DController::volverAEntrada()
{
    llamar(u"volverAEntrada"_s);
}

void Visor3DController::minimapa(bool visible)
{
    llamar(u"minimapa"_s, visible ? u"true"_s : u"false"_s);
}

void Visor3DController::irAParada(const ParadaRecorrido& parada)
{
    llamar(u"irAParada"_s, Visor3DInterno::paradaJs(parada));
}

void Visor3DController::salirAnimado()
{
    llamar(u"salir"_s);
}

// Compares the serialised lists and sends nothing when they match. The new list is stored before
// sending, so one set while the page is still loading is not lost: "cargado" sends it again in
// walk mode.
void Visor3DController::paradasPlano(const QList<ParadaRecorrido>& paradas)
{
    const QString lista = Visor3DInterno::listaParadas(paradas);
    if (lista == _ultimaListaParadas)
        return;
    _ultimaListaParadas = lista;
    _enviarParadasPlano();
}

void Visor3DController::_enviarParadasPlano()
{
    llamar(u"paradasPlano"_s, _ultimaListaParadas);
}

// ---- Marcador ----

void pintarModelo3DMarcador(QPainter& p, QSizeF tam)
{
    using namespace Visor3DInterno;
    // Draws the icon in units of l, which is at most 64 px and shrinks with the short side of a
    // smaller box.
    const QRectF caja(QPointF(), tam);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(caja, QColor::fromRgba(fondoTenue));
    const double l = std::min({64.0, tam.width(), tam.height()});
    const QPointF c = caja.center();
    // Un cubo en perspectiva caballera.
    p.setPen(QPen(QColor::fromRgba(dibujo), l * 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Half the side of the front face. The face is moved 0.08 l left and 0.1 l down to make room
    // for the depth offset of 0.2 l to the right and up; the whole cube then spans -0.36 l to 0.40
    // l across and 0.38 l above and below the centre.
    const double m = l * 0.28;
    const QPolygonF frente({c + QPointF(-m - 0.08 * l, -m + 0.1 * l), c + QPointF(m - 0.08 * l, -m + 0.1 * l),
                            c + QPointF(m - 0.08 * l, m + 0.1 * l), c + QPointF(-m - 0.08 * l, m + 0.1 * l)});
    const QPointF fondo(0.2 * l, -0.2 * l);
    p.drawPolygon(frente);
    // Three depth edges and an open line at the back: the edge from the bottom left corner,
    // frente[3], would lie behind the front face.
    p.drawLine(frente[0], frente[0] + fondo);
    p.drawLine(frente[1], frente[1] + fondo);
    p.drawLine(frente[2], frente[2] + fondo);
    p.drawPolyline(QPolygonF({frente[0] + fondo, frente[1] + fondo, frente[2] + fondo}));
    p.restore();
}

void pintarModelo3DMarcador(QPainter& p, QSizeF tam, const QString& mensaje, bool cargando,
                            std::optional<double> progreso, const Cargando3D* anillo)
{
    using namespace Visor3DInterno;
    if (!cargando) {
        pintarModelo3DMarcador(p, tam);
        if (!mensaje.isEmpty()) {
            p.save();
            p.setPen(QColor::fromRgba(dibujo));
            QFont f = p.font();
            // One fourteenth of the short side, kept between 9 and 15 px: 140 px gives 10, and 300
            // px would give 21 and is cut to 15.
            f.setPixelSize(std::clamp(static_cast<int>(std::min(tam.width(), tam.height()) / 14), 9, 15));
            p.setFont(f);
            // The text starts half an icon below the centre, clear of the cube, which ends at 0.38
            // l plus half the stroke.
            const QRectF abajo(0, tam.height() / 2 + std::min({64.0, tam.width(), tam.height()}) * 0.5,
                               tam.width(), tam.height() / 2);
            p.drawText(abajo, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, mensaje);
            p.restore();
        }
        return;
    }
    // El anillo de 72 px y el texto debajo, centrados y reducidos si no caben.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double escala = escalaMarcadorCargando(tam);
    // From here on the origin is the centre of the box and lengths are those of the unscaled
    // marker, so the ring, the font size and the text rectangle below are fixed numbers.
    p.translate(tam.width() / 2, tam.height() / 2);
    p.scale(escala, escala);
    const QPointF centro(0, -anilloSobreCentro);
    if (anillo) {
        anillo->pintar(p, centro);
    } else {
        // Sin anillo vivo (una imagen quieta): el progreso tal cual, o el anillo sin fin quieto.
        Cargando3D::pintarAnillo(p, centro, progreso, std::nullopt, 0.65, 0.98);
    }
    QString texto = QStringLiteral("Cargando modelo…");
    // No percentage is shown while progress is unknown or still 0. A value of 0.456 reads as 46 %,
    // and anything above 1 stays at 100 %.
    if (progreso && *progreso > 0)
        texto += u" "_s + QString::number(std::lround(std::min(1.0, *progreso) * 100)) + u" %"_s;
    if (!mensaje.isEmpty())
        texto += u"\n"_s + mensaje;
    p.setPen(QColor::fromRgba(dibujo));
    QFont f = p.font();
    f.setPixelSize(13);
    p.setFont(f);
    p.drawText(QRectF(-200, 30, 400, 60), Qt::AlignHCenter | Qt::AlignTop, texto);
    p.restore();
}

// ---- Visor ----

Visor3D::Visor3D(OpcionesVisor3D opciones, Visor3DController* controlador, QWidget* padre)
    : QWidget(padre), _opciones(std::move(opciones)), _controlador(controlador)
{
    _web = new VistaWeb(this);
    _web->activarPuente();
    _web->vista()->page()->setBackgroundColor(Qt::transparent);
    // A viewer that is not interactive lets the pointer through to whatever lies behind it;
    // reconstruir sets this again when the options change.
    _web->setAttribute(Qt::WA_TransparentForMouseEvents, !_opciones.interactivo);
    connect(_web, &VistaWeb::mensaje, this, &Visor3D::_alMensaje);
    connect(_web, &VistaWeb::mensajeIlegible, this, [this](const QString& texto, const QString&) {
        registrar(u"warn"_s, u"Mensaje que no se entiende: "_s + texto);
    });
    connect(_web, &VistaWeb::errorScript, this, [this](const QString& error) {
        registrar(u"error"_s, u"No se pudo ejecutar en la página: "_s + error);
    });
    connect(_web->vista()->page(), &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus estado, int) {
                // A normal end of the render process is not a failure; any other end swaps the
                // page for the failure marker.
                if (estado == QWebEnginePage::NormalTerminationStatus)
                    return;
                qCDebug(lcVisor3D).noquote() << u"[Visor3D] No se pudo mostrar "_s + _opciones.url +
                                                    u": el proceso de la página terminó"_s;
                _sinVisor = true;
                actualizar();
            });
    _velo = new Velo(this);
    _vigilancia = new QTimer(this);
    _vigilancia->setInterval(400);
    // Polled because the scale also depends on screen density and on the box, and resizeEvent only
    // moves the children. The timer is started by showEvent, not here.
    connect(_vigilancia, &QTimer::timeout, this, [this] {
        vigilarEscala();
        // Cada 2 s, la imagen para las exportaciones (el giro y la cámara la cambian sin avisar).
        if (++_vueltasVigilancia % 5 == 0)
            tomarInstantanea();
    });
    if (_controlador)
        _controlador->adjuntar(this);
    // Loading comes after the signals are connected, so no early message is missed, and
    // actualizar() needs both the web view and the veil to exist.
    cargarPagina();
    actualizar();
}

Visor3D::~Visor3D()
{
    // Released first, so that code woken by the waits completed below no longer reaches this
    // viewer through the controller.
    if (_controlador)
        _controlador->soltar(this);
    // Quien espera la cámara o la postura recibe nada.
    if (auto e = std::exchange(_esperaCamara, {}))
        e->completar(std::nullopt);
    if (auto e = std::exchange(_esperaPose, {}))
        e->completar(std::nullopt);
    // La vista web se va ahora, mientras esto aún es un Visor3D: al destruirse, su página contesta las
    // instantáneas pendientes y esa respuesta mira este visor (más tarde, entre los hijos del QWidget, ya no
    // sería un Visor3D).
    delete std::exchange(_web, nullptr);
}

// Replaces the built-in pages for all viewers; base is used as the page's base address only while
// a generator is set.
void Visor3D::fijarGenerador(Generador generador, QUrl base)
{
    Visor3DInterno::generacion() = {std::move(generador), std::move(base)};
}

// True even with no generator set, because html() then falls back to the built-in pages.
bool Visor3D::hayGenerador()
{
    return true;
}

QString Visor3D::html() const
{
    const auto& g = Visor3DInterno::generacion();
    if (g.generador)
        return g.generador(_opciones);
    if (_opciones.recorrido)
        return paginaRecorrido3D(_opciones.colocar, _opciones.vistaInicio, _opciones.elegirPieza,
                                 _opciones.entrada, _opciones.marcoPlano, _opciones.minimapa,
                                 _opciones.sombreado, _opciones.url);
    OpcionesPaginaModelo3D o;
    o.colocar = _opciones.colocar;
    o.elegirPieza = _opciones.elegirPieza;
    // Touch reporting is fixed when the page is written, which is why reconstruir reloads when
    // alTocar appears or disappears.
    o.toque = _opciones.interactivo && static_cast<bool>(_opciones.alTocar);
    o.vistaInicial = _opciones.vistaInicio;
    return paginaModelo3D(_opciones.autoRotar, _opciones.interactivo, _opciones.url, o);
}

void Visor3D::cargarPagina()
{
    const auto& g = Visor3DInterno::generacion();
    // Holds back enviarPuntos until the new page says "listo"; a script run earlier could reach a
    // document that is about to be replaced.
    _listo = false;
    _web->mostrarHtml(html(), g.generador ? g.base : EsquemaWeb::base());
}

// Chooses between reloading the page and just sending points again. What is written into the
// page's html needs a reload; points, colours, selection and callbacks do not, since they are sent
// afterwards or read from _opciones when used.
void Visor3D::reconstruir(OpcionesVisor3D o, Visor3DController* controlador)
{
    // Only orbit and target count as a different starting view: one that differs just in its field
    // of view, name or id does not reload the page.
    const auto vistaClave = [](const std::optional<VistaCamara>& v) {
        return v ? std::optional<std::pair<QString, QString>>({v->orbita(), v->objetivo()}) : std::nullopt;
    };
    // Must be worked out before _opciones is overwritten further down. Functions cannot be
    // compared, so for alTocar only its presence is; the walk's own options count only when the
    // new state is a walk.
    const bool recargar =
        o.url != _opciones.url || o.autoRotar != _opciones.autoRotar || o.recorrido != _opciones.recorrido ||
        o.interactivo != _opciones.interactivo || o.colocar != _opciones.colocar ||
        o.elegirPieza != _opciones.elegirPieza ||
        static_cast<bool>(o.alTocar) != static_cast<bool>(_opciones.alTocar) ||
        vistaClave(o.vistaInicio) != vistaClave(_opciones.vistaInicio) ||
        (o.recorrido && (o.entrada != _opciones.entrada || o.minimapa != _opciones.minimapa ||
                         o.sombreado != _opciones.sombreado || o.marcoPlano != _opciones.marcoPlano));
    const bool otraUrl = o.url != _opciones.url;
    if (controlador != _controlador) {
        if (_controlador)
            _controlador->soltar(this);
        _controlador = controlador;
        if (_controlador)
            _controlador->adjuntar(this);
    }
    _opciones = std::move(o);
    _web->setAttribute(Qt::WA_TransparentForMouseEvents, !_opciones.interactivo);
    if (!recargar) {
        enviarPuntos();
        return;
    }
    // Only another model brings back the loading state. A reload of the same model keeps _cargado,
    // so the veil does not cover it again.
    if (otraUrl) {
        _cargado = false;
        _fallido = false;
        _progreso.reset();
    }
    cargarPagina();
    actualizar();
}

void Visor3D::registrar(const QString& nivel, const QString& texto) const
{
    registrarLog3D(u"Visor3D "_s + Visor3DInterno::nombreModelo(_opciones.url), nivel, texto);
}

void Visor3D::_ejecutar(const QString& script)
{
    if (_web)
        _web->ejecutar(script);
}

// Sends a script and waits for the "camara" or "pose" message that answers it. Each kind has its
// own slot, so a camera request and a pose request can be pending together.
QCoro::Task<std::optional<QJsonObject>> Visor3D::_pedir(bool camara, QString script)
{
    std::shared_ptr<Espera>& hueco = camara ? _esperaCamara : _esperaPose;
    // Answers carry no request number, so only one request of each kind may wait: a newer one ends
    // the older with nothing.
    if (auto previa = std::exchange(hueco, {}))
        previa->completar(std::nullopt);
    auto espera = std::make_shared<Espera>();
    // Stored before the script runs, so that the answer finds the slot filled.
    hueco = espera;
    _ejecutar(script);
    QPointer<Visor3D> yo(this);
    // Two levels of optional: the outer one is empty when time ran out, the inner one when the
    // wait was closed without an answer. Callers get nothing in both cases.
    std::optional<std::optional<QJsonObject>> r = co_await conLimite(
        Visor3DInterno::esperar(espera), std::chrono::milliseconds(Visor3DController::limiteCapturaMs));
    // Sin respuesta a tiempo: la espera se cierra con nada (una respuesta tardía ya no completa nada).
    espera->completar(std::nullopt);
    // The viewer may have been destroyed during the wait, so the slot is looked up again instead
    // of using the earlier reference. It is cleared only if it still holds this wait; a newer
    // request may have taken it.
    if (yo) {
        std::shared_ptr<Espera>& h = camara ? yo->_esperaCamara : yo->_esperaPose;
        if (h == espera)
            h.reset();
    }
    if (!r)
        co_return std::nullopt;
    co_return *r;
}

void Visor3D::enviarPuntos()
{
    if (!_listo)
        return;
    QJsonArray puntos;
    for (const PuntoVisor3D& p : _opciones.puntos) {
        QJsonObject o{{u"id"_s, p.id},
                      {u"p"_s, Visor3DInterno::tres(p.posicion)},
                      {u"n"_s, Visor3DInterno::tres(p.normal)},
                      {u"e"_s, p.etiqueta},
                      {u"v"_s, p.texto ? QJsonValue(*p.texto) : QJsonValue()}};
        if (p.icono) {
            o.insert(u"i"_s, p.icono->svg);
            o.insert(u"k"_s, p.icono->clave);
        }
        puntos.append(o);
    }
    QJsonObject colores;
    for (auto it = _opciones.coloresPiezas.constBegin(); it != _opciones.coloresPiezas.constEnd(); ++it)
        colores.insert(it.key(), it.value());
    // The mask drops the alpha byte and the padding keeps six digits: 0xFF00A0FF gives #00a0ff.
    const QString color =
        u"#"_s + QStringLiteral("%1").arg(_opciones.colorPuntos & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    using Visor3DInterno::jsonTexto;
    // Las claves en su orden: se escribe el objeto a mano.
    const QString j = u"{\"puntos\":"_s + jsonTexto(puntos) + u",\"color\":"_s + jsonTexto(color) +
                      u",\"tamano\":"_s + jsonTexto(_opciones.tamanoPuntos) + u",\"tamanoIcono\":"_s +
                      jsonTexto(_opciones.tamanoIconos ? QJsonValue(*_opciones.tamanoIconos) : QJsonValue()) +
                      u",\"sel\":"_s +
                      jsonTexto(_opciones.seleccionado ? QJsonValue(*_opciones.seleccionado) : QJsonValue()) +
                      u",\"colores\":"_s + jsonTexto(colores) + u",\"resaltar\":"_s +
                      jsonTexto(_opciones.resaltar ? QJsonValue(*_opciones.resaltar) : QJsonValue()) + u"}"_s;
    // An identical payload is not sent twice, so reconstruir can be called freely. "listo" empties
    // _ultimoEnvio, since a new page has received nothing yet.
    if (_ultimoEnvio == j)
        return;
    _ultimoEnvio = j;
    _ejecutar(u"window.recibir && window.recibir("_s + j + u")"_s);
    programarInstantanea(300);
}

// Does nothing before "cargado". The delay leaves the page time to draw the change, and a viewer
// destroyed meanwhile cancels the timer.
void Visor3D::programarInstantanea(int ms)
{
    if (_cargado)
        QTimer::singleShot(ms, this, &Visor3D::tomarInstantanea);
}

void Visor3D::tomarInstantanea()
{
    // One request at a time: the timer and the delayed calls can overlap, and the flag stays set
    // until the page answers.
    if (!_web || !_cargado || fallido() || _pidiendoInstantanea)
        return;
    _pidiendoInstantanea = true;
    QPointer<Visor3D> yo(this);
    _web->vista()->page()->runJavaScript(
        u"(function(){try{return window.instantanea ? window.instantanea() : null;}catch(e){return null;}})()"_s,
        [yo](const QVariant& r) {
            if (!yo)
                return;
            // Cleared before the checks below, so an empty or unreadable answer does not block
            // later snapshots. In that case the previous image is kept.
            yo->_pidiendoInstantanea = false;
            static const QString prefijo = u"data:image/png;base64,"_s;
            const QString t = r.toString();
            if (!t.startsWith(prefijo))
                return;
            QImage imagen;
            if (!imagen.loadFromData(QByteArray::fromBase64(QStringView(t).mid(prefijo.size()).toLatin1()),
                                     "PNG") ||
                imagen.isNull())
                return;
            yo->_instantanea = std::move(imagen);
            emit yo->instantaneaTomada();
        });
}

void Visor3D::_alMensaje(const QJsonValue& mensaje)
{
    // También mientras no se ve (aún no mostrado, o tapado): la página carga igual, y un "cargado" que se
    // perdiera dejaría el velo de carga para siempre al mostrarse. Tras irse el visor no llega nada (la
    // conexión se va con él).
    bool ilegible = false;
    const std::optional<QJsonObject> objeto = MensajePagina::objeto(mensaje, &ilegible);
    if (ilegible)
        registrar(u"warn"_s, u"Mensaje que no se entiende: "_s + mensaje.toString());
    if (!objeto)
        return;
    const QJsonObject& m = *objeto;
    const QString tipo = m.value(u"tipo"_s).toString();
    if (tipo == u"log") {
        registrar(m.value(u"nivel"_s).toString(), m.value(u"texto"_s).toString());
    } else if (tipo == u"listo") {
        _listo = true;
        _ultimoEnvio.reset();
        // The opacity lives in the document and is lost on reload, so any value other than the
        // default 1 is applied again.
        if (_opacidad != 1)
            aplicarOpacidad();
        enviarPuntos();
    } else if (tipo == u"progreso") {
        const QJsonValue p = m.value(u"v"_s);
        // Progress that arrives after "cargado" is ignored, as is anything that is not a number.
        if (p.isDouble() && !_cargado) {
            _progreso = std::clamp(p.toDouble(), 0.0, 1.0);
            actualizar();
        }
    } else if (tipo == u"cargado") {
        _cargado = true;
        actualizar();
        programarInstantanea(500);
        // The owner's callback may destroy this viewer, so the pointer is checked before any
        // member is used again.
        QPointer<Visor3D> yo(this);
        if (_opciones.alCargado)
            _opciones.alCargado();
        if (yo && _opciones.recorrido) {
            // The walk is driven from the keyboard, so its page takes the focus as soon as it has
            // loaded. The stops are sent again because a list given earlier may have found no page
            // to receive it.
            _web->vista()->setFocus(Qt::OtherFocusReason);
            if (_controlador)
                _controlador->_enviarParadasPlano();
            if (yo && _opciones.alCargarRecorrido)
                _opciones.alCargarRecorrido();
        }
    } else if (tipo == u"fallo") {
        registrar(u"error"_s, u"No se pudo cargar el modelo "_s + _opciones.url);
        _fallido = true;
        actualizar();
    } else if (tipo == u"punto") {
        const auto p = Visor3DInterno::vector(m.value(u"p"_s));
        const auto n = Visor3DInterno::vector(m.value(u"n"_s));
        if (p && n && _opciones.alColocar)
            _opciones.alColocar(*p, *n);
    } else if (tipo == u"tocado") {
        if (_opciones.alTocar)
            _opciones.alTocar();
    } else if (tipo == u"pulsado") {
        if (m.value(u"id"_s).isString() && _opciones.alPulsarPunto)
            _opciones.alPulsarPunto(m.value(u"id"_s).toString());
    } else if (tipo == u"pieza") {
        if (m.value(u"nombre"_s).isString() && _opciones.alElegirPieza)
            _opciones.alElegirPieza(m.value(u"nombre"_s).toString());
    } else if (tipo == u"materiales") {
        if (m.value(u"lista"_s).isArray() && _opciones.alMateriales) {
            QStringList nombres;
            // An entry that is not text is kept as its JSON text, so the list keeps its length and
            // order.
            for (const QJsonValue& x : m.value(u"lista"_s).toArray())
                nombres.append(x.isString() ? x.toString() : Visor3DInterno::jsonTexto(x));
            _opciones.alMateriales(nombres);
        }
    } else if (tipo == u"camara") {
        // The slot is emptied before completing, because the woken caller may ask again at once
        // and fill it. An answer nobody waits for is dropped.
        if (auto e = std::exchange(_esperaCamara, {}))
            e->completar(m);
    } else if (tipo == u"pose") {
        if (auto e = std::exchange(_esperaPose, {}))
            e->completar(m);
    } else if (!_opciones.recorrido) {
        // The message types below belong to the walk and are ignored in the plain model view.
        return;
    } else if (tipo == u"fantasma") {
        if (_opciones.alFantasma)
            _opciones.alFantasma(m.value(u"v"_s).toBool(false));
    } else if (tipo == u"salir") {
        if (_opciones.alSalir)
            _opciones.alSalir();
    } else if (tipo == u"parada" || tipo == u"visita" || tipo == u"salido" || tipo == u"plano") {
        if (_opciones.alMensajeRecorrido)
            _opciones.alMensajeRecorrido(m);
    }
}

// Brings the widgets in line with the flags. On failure the page is hidden and the veil shows the
// marker; estadoCambiado is emitted on each call, whether or not anything changed.
void Visor3D::actualizar()
{
    const bool fallo = _fallido || _sinVisor;
    _web->setVisible(!fallo);
    _velo->fijar(_opciones.conCarga && !_cargado && !fallo, fallo, _progreso);
    _velo->raise();
    emit estadoCambiado();
}

void Visor3D::fijarOpacidad(double opacidad)
{
    if (opacidad == _opacidad)
        return;
    _opacidad = opacidad;
    aplicarOpacidad();
}

void Visor3D::aplicarOpacidad()
{
    // Written with three decimals and a point in any locale: 0.5 becomes '0.500'.
    _ejecutar(QStringLiteral("document.documentElement.style.opacity = '%1'").arg(_opacidad, 0, 'f', 3));
}

// Sets the size in which the page is laid out. Without it the widget's own size is used, and the
// on-screen factor is 1.
void Visor3D::fijarCaja(QSizeF caja)
{
    _caja = caja;
    vigilarEscala();
}

void Visor3D::vigilarEscala()
{
    if (!isVisible() || width() <= 0 || height() <= 0)
        return;
    const QSizeF caja = _caja.value_or(QSizeF(size()));
    if (caja.width() <= 0 || caja.height() <= 0)
        return;
    // El widget ya está en el rectángulo del elemento en pantalla: su escala es su tamaño frente a la caja.
    const double enPantalla = std::max(width() / caja.width(), height() / caja.height());
    // The window's own handle is preferred because it knows the density of the screen it is on;
    // before it exists, the widget's value is used.
    const double densidad = window() && window()->windowHandle()
                                ? window()->windowHandle()->devicePixelRatio()
                                : devicePixelRatioF();
    // With a box of 800 x 600 shown at 400 x 300 on a density of 2, s is 2 x 0.5 = 1. The zoom is
    // then 1 / 2 = 0.5, and the 400 px wide view lays the page out 800 units wide.
    double s = densidad * enPantalla;
    if (!std::isfinite(s) || s <= 0)
        return;
    s = escalaRenderVisor3D(s, caja);
    if (!cambiaEscalaVisor3D(_escala, s))
        return;
    // The rounded scale is stored, so the next comparison is made between values on the same 0.05
    // steps.
    _escala = s;
    // La página se maqueta en las unidades de la caja: el zoom de la vista es la escala sin la densidad.
    _web->vista()->setZoomFactor(std::clamp(s / densidad, 0.25, 5.0));
}

void Visor3D::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // The timer starts at the first show, and later shows leave it running. The scale check is put
    // off to the next turn of the event loop, when the layout has given the widget its size.
    if (!_vigilancia->isActive()) {
        _vigilancia->start();
        QTimer::singleShot(0, this, &Visor3D::vigilarEscala);
    }
}

void Visor3D::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // Page and veil share the whole area. The zoom is not touched here; the next tick of
    // _vigilancia picks up the new size within 400 ms.
    _web->setGeometry(rect());
    _velo->setGeometry(rect());
}
