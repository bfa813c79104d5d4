/*
 * Shows the dialog that turns a 3D model into a compressed one, from the choice of quality, pieces
 * or layers to the steps of the running job. The choices and the progress live in the dialog's
 * fields, and _redibujar() turns them into widgets: the options card is rebuilt after a choice,
 * while the progress card is built once and then updated in place. empezar() gets a job from the
 * factory, races its result against a time limit and closes with bytes or an error. The dialog's
 * coroutines check after a wait that it still exists and is not closed. convertirModelo3D() opens
 * it and translates the closing value.
 */
#include "Editor/Conversor3D/DialogoConversion3D.h"

#include "Editor/Conversor3D/ConversionWeb.h"
#include "Editor/Conversor3D/MarcoPagina3D.h"
#include "Kit/Dialogos/TamanoAnimadoDialogo.h"
#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Suceso.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace Conversor3D;
using namespace ModeloConversion;

namespace DialogoConversion3DInterno {

constexpr IconoMaterial cubo{0xe9fe};
constexpr IconoMaterial varita{0xe663};
constexpr IconoMaterial hechoIcono{0xe86c};

// Espera a `aviso`, a que pase `limite` o a que se destruya `dueno`, lo primero que llegue: quien espera
// nunca se queda suspendido porque su diálogo se fue (los temporizadores de la espera se van con ella).
// Reanuda en el bucle de eventos; quien la espera comprueba si `dueno` sigue vivo.
QCoro::Task<> esperarMientrasViva(QObject* dueno, Suceso<bool> aviso, std::chrono::milliseconds limite)
{
    // The timer lives in the coroutine frame, so it is destroyed with the wait and its connection,
    // which holds a copy of aviso, goes with it.
    QTimer plazo;
    plazo.setSingleShot(true);
    QObject::connect(&plazo, &QTimer::timeout, [aviso] { aviso.cumplir(false); });
    // This connection belongs to the owner, not to the wait. Without the disconnect below, a
    // dialog that waits several times would gather one stale handler, with its copy of aviso, for
    // each wait.
    const QMetaObject::Connection adios =
        QObject::connect(dueno, &QObject::destroyed, [aviso] { aviso.cumplir(false); });
    QPointer<QObject> vivo(dueno);
    plazo.start(limite);
    co_await aviso;
    // If the owner is gone, its connections went with it, so there is nothing to disconnect.
    if (vivo)
        QObject::disconnect(adios);
}

QLabel* texto(const QString& t, QRgb color, double px, bool negrita = false, QWidget* padre = nullptr)
{
    return MarcoPagina3D::texto(t, color, px, negrita, padre);
}

// Una fila que se pulsa entera.
class Fila final : public QAbstractButton
{
public:
    Fila(std::function<void()> alPulsar, bool marcada, QWidget* padre = nullptr)
        : QAbstractButton(padre), _marcada(marcada)
    {
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, std::move(alPulsar));
        _capa = new QHBoxLayout(this);
        _capa->setContentsMargins(12, 10, 12, 10);
        _capa->setSpacing(10);
    }
    QHBoxLayout* capa() const { return _capa; }
    QSize sizeHint() const override { return _capa->sizeHint(); }
    QSize minimumSizeHint() const override { return _capa->minimumSize(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fondo = QColor::fromRgba(_marcada ? Tokens::rojoMarcaSuave : Tokens::superficieSuave);
        p.setPen(QPen(QColor::fromRgba(_marcada ? Tokens::rojoMarca : Tokens::bordeClaro), 1.2));
        p.setBrush(fondo);
        // The inset is half the 1.2 pen width, which keeps the whole border inside the widget
        // instead of clipping its outer half.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 12, 12);
    }

private:
    bool _marcada;
    QHBoxLayout* _capa;
};

// El selector redondo de una opción.
class Redondo final : public QWidget
{
public:
    explicit Redondo(bool marcado, QWidget* padre = nullptr) : QWidget(padre), _marcado(marcado)
    {
        setFixedSize(18, 18);
        // A click on the circle has to reach the row underneath, since the row is what handles the
        // choice.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor c = QColor::fromRgba(_marcado ? Tokens::rojoMarca : Tokens::textoLeyenda);
        p.setPen(QPen(c, 2));
        p.setBrush(Qt::NoBrush);
        // A 16 pixel circle with a 2 pixel pen centred on its outline covers 0 to 18, exactly the
        // fixed size. The inner dot, 5 to 13, shares its centre at 9.
        p.drawEllipse(QRectF(1, 1, 16, 16));
        if (_marcado) {
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(QRectF(5, 5, 8, 8));
        }
    }

private:
    bool _marcado;
};

// El icono de un paso: hecho (círculo verde con marca), en curso (un arco que gira) o pendiente (círculo
// gris vacío). Al cambiar de estado, el de antes se funde en el nuevo en 200 ms.
class IconoPaso final : public QWidget
{
public:
    explicit IconoPaso(EstadoPaso estado, QWidget* padre = nullptr)
        : QWidget(padre), _estado(estado), _giro(new QTimer(this))
    {
        setFixedSize(20, 20);
        connect(_giro, &QTimer::timeout, this, [this] {
            // Twelve degrees every 33 ms makes a full turn in 30 ticks, about one second.
            _angulo = (_angulo + 12) % 360;
            update();
        });
        // fijar() returns early when the state does not change, so an icon born in progress, like
        // the one in cargando(), would never spin without this call.
        girar();
    }
    EstadoPaso estado() const { return _estado; }
    void fijar(EstadoPaso estado)
    {
        if (estado == _estado)
            return;
        // The fade needs the old appearance, so it has to be prepared before _estado changes.
        FundidoCruzado::antesDeCambiar(this, std::chrono::milliseconds(200));
        _estado = estado;
        girar();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(2, 2, 16, 16);
        switch (_estado) {
        case EstadoPaso::hecho:
            hechoIcono.pintar(p, QRectF(rect()), 20, QColor::fromRgba(Tokens::verdeExito));
            break;
        case EstadoPaso::enCurso:
            p.setPen(QPen(QColor::fromRgba(Tokens::rojoMarca), 2.2, Qt::SolidLine, Qt::RoundCap));
            // Qt measures arcs in sixteenths of a degree and counts anticlockwise, so the negated
            // start makes the 270 degree arc turn clockwise as _angulo grows.
            p.drawArc(r, -_angulo * 16, 270 * 16);
            break;
        case EstadoPaso::pendiente:
            p.setPen(QPen(QColor::fromRgba(Tokens::iconoDeshabilitado), 1.6));
            p.drawEllipse(r);
            break;
        }
    }

private:
    void girar()
    {
        // The timer runs only while the step is in progress, so finished and pending icons cause
        // no periodic repaints.
        if (_estado == EstadoPaso::enCurso)
            _giro->start(33);
        else
            _giro->stop();
    }

    EstadoPaso _estado;
    QTimer* _giro;
    int _angulo = 0;
};

// La barra fina del avance de un paso: va a cada fracción nueva en 400 ms.
class BarraPaso final : public QWidget
{
public:
    explicit BarraPaso(QWidget* padre = nullptr)
        : QWidget(padre), _anim(new Animacion(std::chrono::milliseconds(400), this))
    {
        setFixedHeight(3);
        _anim->setValor(1);
        connect(_anim, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    }
    void fijar(double fraccion)
    {
        fraccion = std::clamp(fraccion, 0.0, 1.0);
        // Progress reports and redraws may repeat a fraction. Restarting the animation for the
        // same target would make the bar begin its easing again each time.
        if (fraccion == _hasta)
            return;
        // The value on screen becomes the new start, and it must be read before _hasta changes and
        // the animation restarts. For example, halfway along the curve from 0.2 to 0.6 the bar
        // shows 0.4; if 0.8 arrives then, it moves from 0.4 to 0.8 without a jump.
        _desde = mostrada();
        _hasta = fraccion;
        _anim->adelante(0.0);
    }
    double mostrada() const { return _desde + (_hasta - _desde) * _anim->valorCurvado(); }
    double objetivo() const { return _hasta; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(Tokens::pista));
        p.drawRoundedRect(QRectF(rect()), 1, 1);
        p.setBrush(QColor::fromRgba(Tokens::rojoMarca));
        p.drawRoundedRect(QRectF(0, 0, width() * mostrada(), height()), 1, 1);
    }

private:
    Animacion* _anim;
    double _desde = 0;
    double _hasta = 0;
};

QWidget* cargando(const QString& t)
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 6, 0, 6);
    h->addWidget(new IconoPaso(EstadoPaso::enCurso));
    h->addWidget(texto(t, Tokens::textoSecundarioOpaco, 13), 1);
    return w;
}

} // namespace DialogoConversion3DInterno

using namespace DialogoConversion3DInterno;

DialogoConversion3D::DialogoConversion3D(DialogoConversion archivo, ContextoDialogoEditor contexto,
                                         Opciones opciones)
    : _archivo(std::move(archivo)), _contexto(contexto), _op(std::move(opciones)),
      _calidad(_archivo.es3dm ? CalidadConversion::equilibrada : CalidadConversion::alta),
      _tamano(new TamanoAnimadoDialogo(this, std::chrono::milliseconds(220)))
{
    // Hooks left empty in the options get the real implementations here, before anything below
    // calls them. A caller can therefore replace just the ones it needs.
    if (!_op.fabrica)
        _op.fabrica = fabricaPorOmision();
    if (!_op.buscarNativo)
        _op.buscarNativo = [] { return rutaConversorNativo(); };
    if (!_op.leerNiveles)
        _op.leerNiveles = [](QString ruta) { return nivelesPiezasArchivo(std::move(ruta)); };
    if (!_op.leerCapas)
        _op.leerCapas = [](QString c, QString e) { return listarCapasRhino(std::move(c), std::move(e)); };
    // Descartado con la barrera o Escape: el trabajo se para ya, sin esperar a que acabe la salida.
    QPointer<DialogoConversion3D> yo(this);
    _contexto.retenerCierre([yo] {
        if (yo) {
            // The flag goes up before the job is closed, so that a phase or progress callback
            // fired during the shutdown finds the dialog closed and does not redraw it.
            yo->_cerrado = true;
            yo->_cerrarTrabajo();
        }
        return false;
    });
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    // The lookup comes before the first draw because _opciones() shows the layer section only when
    // a native converter was found.
    if (_archivo.es3dm)
        _nativo = _op.buscarNativo();
    // The card is drawn before the file is read, so the loading row appears while the levels or
    // layers are on their way.
    _redibujar();
    if (!_archivo.es3dm)
        _leerNiveles();
    else if (_nativo)
        _leerCapas();
}

DialogoConversion3D::DialogoConversion3D(DialogoConversion archivo, ContextoDialogoEditor contexto)
    : DialogoConversion3D(std::move(archivo), contexto, Opciones{})
{}

DialogoConversion3D::~DialogoConversion3D()
{
    // Guarded pointers to this object are still valid while this destructor body runs, so the
    // flag, not the pointer, is what stops a callback from redrawing a dialog that is half
    // destroyed.
    _cerrado = true;
    _cerrarTrabajo();
}

DialogoConversion3D::Fabrica DialogoConversion3D::fabricaPorOmision()
{
    return [](const PeticionConversion& p) -> std::unique_ptr<TrabajoConversion> {
        // Only the native job receives the excluded layers and the progress callback. With the web
        // job, _progreso is never set, so the steps advance without a percentage or a bar.
        if (p.es3dm && p.nativo) {
            return std::make_unique<ConversionNativa>(std::make_unique<ConversorNativo3D>(
                *p.nativo, p.entrada, p.calidad, p.sinCapas, p.alFase, p.alProgreso));
        }
        return std::make_unique<ConversionWeb>(p.alFase, p.calidad, p.es3dm, p.nivel, p.entrada);
    };
}

QCoro::Task<> DialogoConversion3D::_leerNiveles()
{
    QPointer<DialogoConversion3D> yo(this);
    auto niveles = co_await _op.leerNiveles(_archivo.ruta);
    // The order of the test matters: _cerrado is a member, and reading it after the dialog was
    // destroyed would touch freed memory. The same pattern follows the other waits of the dialog.
    if (!yo || _cerrado)
        co_return;
    _niveles = std::move(niveles);
    // No level can have been picked on the card yet, because its rows appear only once _niveles is
    // set, so the recommendation does not replace a choice made there.
    _nivel = nivelRecomendado(*_niveles);
    // Once a job is running the options card is no longer shown, so a late reading only stores its
    // data.
    if (!_trabajo)
        _redibujar();
}

QCoro::Task<> DialogoConversion3D::_leerCapas()
{
    QPointer<DialogoConversion3D> yo(this);
    auto capas = co_await _op.leerCapas(*_nativo, _archivo.ruta);
    if (!yo || _cerrado)
        co_return;
    // Layers hidden in the model start excluded, and the user can tick them again. _fuera stores
    // the layers left out by their indice, so an empty set means that the whole model is
    // converted.
    for (const CapaRhino& c : capas) {
        if (!c.visible)
            _fuera.insert(c.indice);
    }
    _capas = std::move(capas);
    if (!_trabajo)
        _redibujar();
}

void DialogoConversion3D::elegirCalidad(CalidadConversion calidad)
{
    _calidad = calidad;
    _redibujar();
}

void DialogoConversion3D::elegirNivel(const NivelPiezas& nivel)
{
    _nivel = nivel;
    _redibujar();
}

// posicion is a place in _capas, not the layer's indice that _fuera stores. Mixing the two would
// switch the wrong layer. Before the layers are read there is nothing to switch.
void DialogoConversion3D::alternar(int posicion)
{
    if (!_capas)
        return;
    _fuera = alternarCapa(*_capas, _fuera, posicion);
    _redibujar();
}

void DialogoConversion3D::todas()
{
    _fuera.clear();
    _redibujar();
}

void DialogoConversion3D::ninguna()
{
    if (_capas) {
        for (const CapaRhino& c : *_capas)
            _fuera.insert(c.indice);
    }
    _redibujar();
}

bool DialogoConversion3D::puedeEmpezar() const
{
    // An existing job blocks a second start. The rest of the decision depends on the layers and
    // the ones excluded, and the model's function receives _capas still empty while they are being
    // read.
    return !_trabajo && ModeloConversion::puedeEmpezar(_capas, _fuera);
}

QList<FaseConversion> DialogoConversion3D::pasos() const
{
    // The steps depend on the kind of file and on the level, with 0 standing for no level chosen.
    // estados() and textosPasos() start from this same list, so their positions match.
    return fasesConversion(_archivo.es3dm, _nivel ? _nivel->nivel : 0);
}

QList<EstadoPaso> DialogoConversion3D::estados() const
{
    return estadosPasos(pasos(), _fase, _resultado.has_value());
}

QStringList DialogoConversion3D::textosPasos() const
{
    QStringList r;
    const QList<FaseConversion> p = pasos();
    const QList<EstadoPaso> e = estados();
    for (qsizetype i = 0; i < p.size(); ++i) {
        QString t = etiquetaFase(p[i]);
        // Only the interpreting step shows a percentage, and only while it is running and a
        // fraction has arrived. A fraction of 0.426 gives 42.6, which is rounded to 43 %.
        if (p[i] == FaseConversion::interpretando && e[i] == EstadoPaso::enCurso && _progreso)
            t += u" · "_s + QString::number(std::lround(*_progreso * 100)) + u" %"_s;
        r.append(t);
    }
    return r;
}

QString DialogoConversion3D::textoPie() const
{
    if (!_resultado)
        return u"Puede tardar un poco con modelos grandes."_s;
    return formatearTamano(_archivo.tamano) + u"  →  "_s + formatearTamano(_resultado->size());
}

void DialogoConversion3D::empezar()
{
    if (puedeEmpezar())
        _empezar();
}

QCoro::Task<> DialogoConversion3D::_empezar()
{
    QPointer<DialogoConversion3D> yo(this);
    PeticionConversion p;
    p.entrada = _archivo.ruta;
    p.es3dm = _archivo.es3dm;
    p.calidad = _calidad;
    // The request copies the choices as they stand now. Without a level it carries 0, the same
    // value that pasos() uses to list the steps.
    p.nivel = _nivel ? _nivel->nivel : 0;
    p.nativo = _archivo.es3dm ? _nativo : std::nullopt;
    p.sinCapas = _fuera;
    // The job may report after the dialog has gone, so the callbacks hold a guarded pointer
    // instead of this, and do nothing once the dialog is closed.
    p.alFase = [yo](FaseConversion f) {
        if (yo && !yo->_cerrado) {
            yo->_fase = f;
            yo->_redibujar();
        }
    };
    p.alProgreso = [yo](double x) {
        if (yo && !yo->_cerrado) {
            yo->_progreso = x;
            yo->_redibujar();
        }
    };
    _trabajo = _op.fabrica(p);
    // _cerrarTrabajo() empties _trabajo but keeps the object in _trabajoCerrado, so this plain
    // pointer remains valid across the waits for as long as the dialog exists.
    TrabajoConversion* trabajo = _trabajo.get();
    _redibujar();
    co_await trabajo->iniciar();
    if (!yo || _cerrado)
        co_return;
    // The web job creates its view inside iniciar(), so the redraw before it had no page to place.
    // This one puts the view in its frame.
    _redibujar();
    // El resultado o el tiempo límite, lo que llegue antes (o el diálogo que se va).
    auto resultado = std::make_shared<std::optional<ResultadoConversion>>();
    const Suceso<bool> llegado;
    // The lambda captures nothing and takes what it needs as parameters, which are copied into the
    // coroutine frame. Captures would belong to the lambda object, which may be gone when the job
    // finally answers.
    auto espera = [](TrabajoConversion* t, std::shared_ptr<std::optional<ResultadoConversion>> r,
                     Suceso<bool> aviso) -> QCoro::Task<> {
        auto x = co_await t->resultado();
        *r = std::move(x);
        aviso.cumplir(true);
    };
    // This is not awaited: it runs alongside the time limit. If the limit wins, it still owns its
    // share of the result slot, so a late answer writes to valid memory that nobody reads.
    espera(trabajo, resultado, llegado);
    const std::chrono::milliseconds limite = _op.limite;
    co_await DialogoConversion3DInterno::esperarMientrasViva(this, llegado, limite);
    if (!yo || _cerrado)
        co_return;
    // An empty slot here means that the limit ran out first, since a destroyed dialog has already
    // returned above. The job is stopped before the dialog closes with the error.
    if (!resultado->has_value()) {
        _cerrarTrabajo();
        _contexto.cerrar(ErrorConversion{u"La conversión tardó demasiado."_s});
        co_return;
    }
    if (!(*resultado)->ok()) {
        const ErrorConversion error = (*resultado)->error();
        _cerrarTrabajo();
        _contexto.cerrar(error);
        co_return;
    }
    // The result is stored before the job is released. _redibujar() shows progress while either
    // exists, so in the opposite order a redraw in between would return to the options.
    _resultado = (*resultado)->valor();
    _cerrarTrabajo();
    _redibujar();
    // Nobody fulfils this event, so the wait is a plain pause that lets the finished steps and the
    // final sizes be seen, and it ends early if the dialog is destroyed.
    const Suceso<bool> sinAviso;
    const std::chrono::milliseconds pausa = _op.pausaFinal;
    co_await DialogoConversion3DInterno::esperarMientrasViva(this, sinAviso, pausa);
    if (!yo || _cerrado)
        co_return;
    _contexto.cerrar(*_resultado);
}

void DialogoConversion3D::_cerrarTrabajo()
{
    if (!_trabajo)
        return;
    // El trabajo se cierra ya (mata el programa, borra su carpeta, cierra el servidor y la vista).
    auto t = std::shared_ptr<TrabajoConversion>(std::move(_trabajo));
    // The coroutine takes its own shared copy, which keeps the job alive until its cerrar()
    // finishes, even if the dialog is destroyed meanwhile.
    auto cierre = [](std::shared_ptr<TrabajoConversion> t) -> QCoro::Task<> { co_await t->cerrar(); };
    cierre(t);
    // Sigue existiendo mientras el diálogo muestra el progreso (los pasos no lo leen).
    _trabajoCerrado = t;
}

void DialogoConversion3D::_redibujar()
{
    if (_cerrado)
        return;
    const bool progreso = _trabajo || _resultado;
    // Con los pasos ya a la vista, solo cambian ellos (sus iconos, su barra y el pie se animan solos).
    const int vistaNueva = !progreso ? 0 : _resultado ? 2 : 1;
    // This shortcut needs a progress card already on screen. Coming from the options,
    // _vistaDibujada is still 0, so the code goes on and builds the steps for the first time.
    // Rebuilding them on each progress report would restart the icons and the bar.
    if (progreso && _marco && _vistaDibujada != 0) {
        _vistaDibujada = vistaNueva;
        _actualizarProgreso();
        _colocarVistaTrabajo();
        return;
    }
    MarcoDialogoEditor::Opciones o;
    o.icono = cubo;
    o.titulo = _archivo.es3dm ? u"Convertir a GLB"_s : u"Preparar modelo"_s;
    o.subtitulo = _archivo.nombre + u" · "_s + formatearTamano(_archivo.tamano);
    o.anchoMaximo = 400;
    o.contenido = progreso ? _progresoVista() : _opciones();
    if (!progreso) {
        // The button captures a copy of the context, so cancelling does not depend on the dialog's
        // own members.
        ContextoDialogoEditor d = _contexto;
        o.acciones = {new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); }),
                      new BotonDialogoPrincipal(_archivo.es3dm ? u"Convertir"_s : u"Preparar"_s,
                                                puedeEmpezar() ? std::function<void()>([this] { empezar(); })
                                                               : std::function<void()>(),
                                                varita)};
    }
    // De las opciones a los pasos, la tarjeta de antes se funde en la nueva.
    const bool fundir = _vistaDibujada != vistaNueva;
    _vistaDibujada = vistaNueva;
    _marco = MarcoPagina3D::cambiarTarjeta(this, _marco, std::move(o), fundir);
    _colocarVistaTrabajo();
    updateGeometry();
}

void DialogoConversion3D::_colocarVistaTrabajo()
{
    // La página del conversor web, en el marco de la página de trabajo.
    if (_trabajo)
        MarcoPagina3D::alojarPagina(this, _trabajo->vista());
}

QWidget* DialogoConversion3D::_opciones()
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);
    v->addWidget(texto(_archivo.es3dm
                           ? u"Los .3dm se pasan a GLB y se comprimen antes de subirlos: pesan mucho "
                             u"menos y se ven mejor en el visor."_s
                           : u"El modelo se separa en piezas (para elegirlas y colorearlas en el "
                             u"diagrama) y se comprime: pesa mucho menos y va mucho más fluido."_s,
                       Tokens::textoCuerpo, 13));
    for (CalidadConversion c : calidadesConversion()) {
        // Each row captures its own quality by value, because the loop variable is gone by the
        // time the row is pressed.
        auto* fila = new Fila([this, c] { elegirCalidad(c); }, c == _calidad);
        fila->setObjectName(u"calidad-"_s + tituloCalidad(c));
        fila->capa()->addWidget(new Redondo(c == _calidad), 0, Qt::AlignTop);
        auto* col = new QVBoxLayout;
        col->setSpacing(2);
        col->addWidget(
            texto(tituloCalidad(c), c == _calidad ? Tokens::rojoMarca : Tokens::textoFuerte, 14, true));
        col->addWidget(texto(descripcionCalidad(c), Tokens::textoSecundarioOpaco, 12.5));
        fila->capa()->addLayout(col, 1);
        v->addWidget(fila);
    }
    if (_archivo.es3dm && _nativo)
        v->addWidget(_capasRhino());
    if (!_archivo.es3dm)
        v->addWidget(_piezasGlb());
    return w;
}

QWidget* DialogoConversion3D::_piezasGlb()
{
    // _niveles has three cases: unset while the file is being read, empty when the model has no
    // hierarchy of pieces, and otherwise the levels to choose from.
    if (!_niveles)
        return cargando(u"Leyendo las piezas del modelo…"_s);
    if (_niveles->isEmpty())
        return texto(u"El modelo no trae jerarquía de piezas: se comprime tal cual."_s,
                     Tokens::textoSecundarioOpaco, 12.5);
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 6, 0, 0);
    v->setSpacing(6);
    v->addWidget(texto(u"PIEZAS"_s, Tokens::textoEncabezado, 11.5, true));
    v->addWidget(
        texto(u"Cada pieza se podrá elegir y colorear en el diagrama. Más piezas, más detalle; menos, más "
              u"fluido."_s,
              Tokens::textoSecundarioOpaco, 12.5));
    auto* lista = new QWidget;
    auto* lv = new QVBoxLayout(lista);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(6);
    // The recommendation is worked out again for the label only. The marked row follows _nivel, so
    // the label stays in place when the user picks another level.
    const std::optional<NivelPiezas> recomendado = nivelRecomendado(*_niveles);
    for (const NivelPiezas& n : *_niveles) {
        const bool marcado = _nivel && _nivel->nivel == n.nivel;
        auto* fila = new Fila([this, n] { elegirNivel(n); }, marcado);
        fila->setObjectName(u"nivel-"_s + QString::number(n.nivel));
        fila->capa()->addWidget(new Redondo(marcado), 0, Qt::AlignTop);
        auto* col = new QVBoxLayout;
        auto* linea = new QHBoxLayout;
        linea->addWidget(texto(u"Nivel "_s + QString::number(n.nivel) + u" · "_s + QString::number(n.piezas) +
                                   (n.piezas == 1 ? u" pieza"_s : u" piezas"_s),
                               Tokens::textoFuerte, 13.5, true));
        if (recomendado && recomendado->nivel == n.nivel)
            linea->addWidget(texto(u"Recomendado"_s, Tokens::verdeCorrecto, 11, true));
        linea->addStretch(1);
        col->addLayout(linea);
        QString nombres = n.nombres.join(u", "_s);
        // The level may carry fewer names than pieces. With 12 pieces and 4 names, the ellipsis
        // after the fourth tells that there are more.
        if (n.piezas > n.nombres.size())
            nombres += u"…"_s;
        // The label is created empty because shortening the names needs the metrics of its own
        // font. Word wrap is turned off so that the shortened text stays on one line.
        auto* etiqueta = texto({}, Tokens::textoSecundarioOpaco, 12);
        etiqueta->setWordWrap(false);
        etiqueta->setText(etiqueta->fontMetrics().elidedText(nombres, Qt::ElideRight, 300));
        col->addWidget(etiqueta);
        fila->capa()->addLayout(col, 1);
        lv->addWidget(fila);
    }
    auto* area = new QScrollArea;
    area->setWidget(lista);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setMaximumHeight(260);
    // A short list takes just the height it needs, and a long one stops at 260 and scrolls: a list
    // of 180 gets 180, and one of 500 gets 260.
    area->setMinimumHeight(std::min(260, lista->sizeHint().height()));
    v->addWidget(area);
    return w;
}

QWidget* DialogoConversion3D::_capasRhino()
{
    if (!_capas)
        return cargando(u"Leyendo las capas del modelo…"_s);
    const QList<int> mostradas = capasMostradas(*_capas);
    auto* w = new QWidget;
    if (mostradas.isEmpty())
        return w;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 6, 0, 0);
    v->setSpacing(6);
    auto* cabecera = new QHBoxLayout;
    cabecera->addWidget(texto(cabeceraCapas(*_capas, _fuera), Tokens::textoEncabezado, 11.5, true), 1);
    cabecera->addWidget(new BotonDialogoSecundario(u"Todas"_s, [this] { todas(); }));
    cabecera->addWidget(new BotonDialogoSecundario(u"Ninguna"_s, [this] { ninguna(); }));
    v->addLayout(cabecera);
    auto* lista = new QWidget;
    auto* lv = new QVBoxLayout(lista);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(0);
    // mostradas holds positions in _capas, and the same position is what the checkbox passes to
    // alternar(). The layer's indice is used for the exclusion test and the object name.
    for (int i : mostradas) {
        const CapaRhino& c = _capas->at(i);
        const bool dentro = !_fuera.contains(c.indice);
        auto* fila = new QWidget;
        auto* h = new QHBoxLayout(fila);
        h->setContentsMargins(16 * c.nivel() + 4, 2, 4, 2);
        auto* casilla = new QCheckBox;
        casilla->setChecked(dentro);
        casilla->setObjectName(u"capa-"_s + QString::number(c.indice));
        // clicked is emitted by the user's action and not by setChecked(), so setting the initial
        // state of the box can never switch a layer.
        connect(casilla, &QCheckBox::clicked, this, [this, i] { alternar(i); });
        h->addWidget(casilla);
        auto* nombre = texto({}, dentro ? Tokens::textoPrincipal : Tokens::textoApagado, 13);
        nombre->setWordWrap(false);
        // The room for the name shrinks by the same amount as the indent grows. A layer at level 2
        // starts at 36 pixels and its name is cut at 208 instead of 240.
        nombre->setText(nombre->fontMetrics().elidedText(c.corto(), Qt::ElideRight, 240 - 16 * c.nivel()));
        h->addWidget(nombre, 1);
        h->addWidget(texto(QString::number(objetosCapa(*_capas, i)), Tokens::textoTenue, 12));
        lv->addWidget(fila);
    }
    // The area has a fixed height, so the stretch keeps a few layers together at the top instead
    // of spreading them out.
    lv->addStretch(1);
    auto* area = new QScrollArea;
    area->setWidget(lista);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setFixedHeight(220);
    v->addWidget(area);
    v->addWidget(texto(u"Cada capa será una pieza con su nombre: luego podrás colorearla según un valor."_s,
                       Tokens::textoSecundarioOpaco, 12));
    return w;
}

QWidget* DialogoConversion3D::_progresoVista()
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);
    // _actualizarProgreso() pairs widgets with steps by position, so pointers left from an earlier
    // card would shift every pair.
    _iconosPasos.clear();
    _textosPasos.clear();
    const QList<FaseConversion> p = pasos();
    for (qsizetype i = 0; i < p.size(); ++i) {
        auto* fila = new QHBoxLayout;
        fila->setSpacing(10);
        auto* icono = new IconoPaso(EstadoPaso::pendiente);
        fila->addWidget(icono, 0, Qt::AlignTop);
        _iconosPasos.append(icono);
        auto* col = new QVBoxLayout;
        col->setSpacing(4);
        auto* etiqueta = texto({}, Tokens::textoApagado, 13.5);
        col->addWidget(etiqueta);
        _textosPasos.append(etiqueta);
        if (p[i] == FaseConversion::interpretando) {
            _barra = new BarraPaso;
            // The bar stays hidden until a fraction arrives, which may never happen with a job
            // that does not report progress.
            _barra->hide();
            col->addWidget(_barra);
        }
        fila->addLayout(col, 1);
        v->addLayout(fila);
    }
    _pie = texto({}, Tokens::textoSecundarioOpaco, 12.5);
    _pie->setObjectName(u"pie"_s);
    v->addSpacing(4);
    v->addWidget(_pie);
    // The icons start as pending and the labels empty. This call gives them their real state, with
    // the same code that later updates them.
    _actualizarProgreso();
    return w;
}

void DialogoConversion3D::_actualizarProgreso()
{
    const QList<FaseConversion> p = pasos();
    const QList<EstadoPaso> e = estados();
    const QStringList t = textosPasos();
    // Both lengths limit the loop, so a step without a widget built for it is skipped instead of
    // being read past the end.
    for (qsizetype i = 0; i < p.size() && i < _iconosPasos.size(); ++i) {
        // The list stores plain widgets, and the cast holds because _progresoVista() puts nothing
        // but IconoPaso in it. The same goes for _barra and BarraPaso.
        if (_iconosPasos[i])
            static_cast<IconoPaso*>(_iconosPasos[i].data())->fijar(e[i]);
        if (QLabel* l = _textosPasos[i]) {
            l->setText(t[i]);
            QFont f = l->font();
            f.setBold(e[i] == EstadoPaso::enCurso);
            l->setFont(f);
            QPalette pal = l->palette();
            pal.setColor(
                QPalette::WindowText,
                QColor::fromRgba(e[i] == EstadoPaso::pendiente ? Tokens::textoApagado : Tokens::textoFuerte));
            l->setPalette(pal);
        }
        if (p[i] == FaseConversion::interpretando && _barra) {
            const bool conBarra = e[i] == EstadoPaso::enCurso && _progreso;
            auto* barra = static_cast<BarraPaso*>(_barra.data());
            if (conBarra)
                barra->fijar(*_progreso);
            barra->setVisible(conBarra);
        }
    }
    if (!_pie)
        return;
    const QString pie = textoPie();
    // This runs on each phase and progress report. Comparing the text first keeps the fade and the
    // restyling for the one real change, when the result arrives and the two sizes replace the
    // notice.
    if (pie != _pie->text()) {
        // Del aviso a los tamaños, el texto de antes se funde en el nuevo.
        if (!_pie->text().isEmpty())
            FundidoCruzado::antesDeCambiar(_pie, std::chrono::milliseconds(250));
        _pie->setText(pie);
        QFont f = _pie->font();
        f.setBold(_resultado.has_value());
        _pie->setFont(f);
        QPalette pal = _pie->palette();
        pal.setColor(QPalette::WindowText,
                     QColor::fromRgba(_resultado ? Tokens::verdeCorrecto : Tokens::textoSecundarioOpaco));
        _pie->setPalette(pal);
        _pie->setAlignment(_resultado ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
}

std::optional<double> DialogoConversion3D::avanceMostrado() const
{
    // Visibility is asked relative to the dialog, so a bar that is not hidden counts even while
    // the dialog itself is not on screen.
    if (!_barra || !_barra->isVisibleTo(this))
        return std::nullopt;
    return static_cast<const BarraPaso*>(_barra.data())->mostrada();
}

QLabel* DialogoConversion3D::pie() const
{
    return _pie;
}

QList<QWidget*> DialogoConversion3D::iconosPasos() const
{
    QList<QWidget*> r;
    for (const QPointer<QWidget>& w : _iconosPasos)
        r.append(w.data());
    return r;
}

QSize DialogoConversion3D::tamanoDialogo(QSize ventana) const
{
    return _tamano->tamano(_marco ? _marco->tamanoEn(ventana) : QSize());
}

QCoro::Task<Resultado<std::optional<QByteArray>, ErrorConversion>>
convertirModelo3D(QWidget* contexto, qint64 tamano, bool es3dm, QString nombre, QString ruta,
                  DialogoConversion3D::Opciones opciones)
{
    DialogoConversion archivo{std::move(ruta), std::move(nombre), tamano, es3dm};
    // Con nombre antes de la espera: GCC 12 destruye dos veces una lambda con capturas dentro de un co_await.
    ConstructorDialogoEditor constructor = [archivo, opciones](ContextoDialogoEditor d) {
        return new DialogoConversion3D(archivo, d, opciones);
    };
    const std::optional<QVariant> valor =
        co_await mostrarDialogoEditorVariante(contexto, std::move(constructor));
    using R = Resultado<std::optional<QByteArray>, ErrorConversion>;
    // The exact type is compared as well, because canConvert() also accepts values of another type
    // that could be converted to an error.
    if (valor && valor->canConvert<ErrorConversion>() &&
        valor->metaType() == QMetaType::fromType<ErrorConversion>())
        co_return R::fallo(valor->value<ErrorConversion>());
    if (valor && valor->metaType() == QMetaType::fromType<QByteArray>())
        co_return R::exito(valor->toByteArray());
    // Closing without a value, as the cancel button does, is not an error: it returns success with
    // no bytes, and the caller has to tell that case from a finished conversion.
    co_return R::exito(std::nullopt);
}
