/*
 * Shows the forms the user has received and sent in two tabs, and the form to fill in when a
 * received one is opened. What is seen derives from member state (tab, loading flags, lists,
 * selection, open form): handlers change that state and call `reconstruir`, which builds a fresh
 * page and discards the old one. Backend work runs in coroutines that set a flag, rebuild, wait
 * for the repository, check that the screen still exists and rebuild with the result. Since pages
 * are short-lived, what must outlast them is kept apart: entrance times by id, the scroll position
 * and the photos used for fades.
 */
#include "PantallaFormulariosPendientes.h"

#include "FormularioReceptor.h"
#include "PiezasPendientes.h"
#include "TokensRecividosEnviados.h"

#include "Main/Navegacion/Pestanas/ServicioTecnico/FabricaPendientes.h"

#include "Kit/Dialogos/PreguntasEditor.h"
#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Rejilla/TironRefrescar.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/OpcionesModal.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Ruta.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace PantallaPendientesInterno {

using namespace TokensRecividosEnviados;

// Dynamic property that holds which footer a page was built with ("nada", "cargando" or "boton").
// `reconstruir` compares the old page's value with the new one's to decide whether there is
// anything to fade.
constexpr const char* propiedadEstadoPie = "estadoPie";

// Mantiene la foto del pie de antes sobre el pie nuevo mientras la página nueva lo coloca; se va con ella.
class SeguirPie final : public QObject
{
public:
    // Being a child of the photo ties the two lifetimes together: when the photo is deleted this
    // object goes too, and Qt drops the event filter with it. Nobody has to keep the pointer.
    SeguirPie(FundidoCruzado* foto, QWidget* pie) : QObject(foto), _foto(foto)
    {
        pie->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Move || evento->type() == QEvent::Resize ||
            evento->type() == QEvent::Show) {
            auto* pie = static_cast<QWidget*>(objeto);
            // `pos()` is relative to the parent, so copying it is right only while photo and
            // footer share one.
            if (_foto && pie->parentWidget() == _foto->parentWidget()) {
                _foto->move(pie->pos());
                _foto->raise();
            }
        }
        // The filter only watches: returning false lets the footer handle its own move, resize and
        // show events.
        return false;
    }

private:
    QPointer<FundidoCruzado> _foto;
};

constexpr qint64 pulsacionLargaMs = 500;

// One opener for the whole process, made on first use. It is returned by reference so that
// `setAbridorPdf` can replace it in place.
std::function<bool(const QUrl&)>& abridorPdf()
{
    static std::function<bool(const QUrl&)> abridor = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    return abridor;
}

QString glifo(char16_t codigo)
{
    return QString(QChar(codigo));
}

// Labels take their colour from `WindowText` and buttons from `ButtonText`; setting the three
// roles lets one helper serve both kinds of widget.
void colorTexto(QWidget* w, QRgb color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(color));
    p.setColor(QPalette::ButtonText, QColor::fromRgba(color));
    p.setColor(QPalette::Text, QColor::fromRgba(color));
    w->setPalette(p);
}

// Despite its name, `puntos` is applied as a size in pixels. The label is returned without a
// parent, and the layout it is added to gives it one.
QLabel* etiqueta(const QString& texto, QRgb color, int puntos, bool negrita = false)
{
    auto* l = new QLabel(texto);
    QFont f = l->font();
    f.setPixelSize(puntos);
    f.setBold(negrita);
    l->setFont(f);
    colorTexto(l, color);
    return l;
}

QLabel* icono(char16_t codigo, QRgb color, int tamano)
{
    auto* l = new QLabel(glifo(codigo));
    l->setFont(IconoMaterial::fuente(tamano));
    colorTexto(l, color);
    return l;
}

// La base de una tarjeta: blanca, con borde tenue, barra de acento a la izquierda; toque y pulsación larga.
// Entra subiendo desde un 20 % de su alto por debajo de su sitio mientras aparece (salida cúbica); entrada,
// no lleva efecto y se pinta como una recién puesta.
class TarjetaPendiente : public QWidget
{
public:
    static constexpr double bajadaEntrada = 0.2;

    // Both callbacks are invoked without a test, so neither may be empty: calling an empty
    // `std::function` throws.
    TarjetaPendiente(QRgb acento, std::function<void()> toque, std::function<void()> larga)
        : _acento(acento), _toque(std::move(toque)), _larga(std::move(larga))
    {
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
    }

    // Entra en `duracion` desde `inicio` (en el reloj del proyecto): si ya pasó, no se anima.
    void entrar(std::chrono::milliseconds inicio, std::chrono::milliseconds duracion)
    {
        const auto pasado = Reloj::actual().monotonoMs() - inicio;
        if (pasado >= duracion || duracion.count() <= 0)
            return;
        _entrada = new Animacion(duracion, this);
        _entrada->setCurva(Curva::salidaCubica());
        _efecto = new EfectoShell(this);
        setGraphicsEffect(_efecto);
        connect(_entrada, &Animacion::cambiado, this, [this] { aplicarEntrada(); });
        connect(_entrada, &Animacion::terminada, this, [this] { acabarEntrada(); });
        // A card rebuilt halfway through its entrance resumes it instead of starting again. With
        // 250 ms in total and 100 ms already gone, it starts at 0.4. The lower bound covers a
        // start that still lies in the future.
        _entrada->adelante(
            std::max(0.0, static_cast<double>(pasado.count()) / static_cast<double>(duracion.count())));
        // Applied at once so that the first paint already has the starting offset and opacity;
        // otherwise the card could flash in its final place.
        aplicarEntrada();
    }
    double entrada() const { return _entrada ? _entrada->valor() : 1.0; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A 1 px pen is centred on its path, so the half-pixel inset makes the border fall on
        // whole pixels and keeps it inside the widget.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath camino;
        camino.addRoundedRect(r, 14, 14);
        p.fillPath(camino, QColor::fromRgba(tarjeta));
        p.setPen(QPen(QColor::fromRgba(bordeTarjeta), 1));
        p.drawPath(camino);
        p.save();
        // The 4 px accent bar is a plain rectangle. Clipping it to the rounded outline keeps it
        // from sticking out at the left corners, and the `restore` below lifts the clip.
        p.setClipPath(camino);
        p.fillRect(QRectF(0, 0, 4, height()), QColor::fromRgba(_acento));
        p.restore();
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            _pulsada.start();
        // An accepted press stays with the card and does not go on to its parent, so the matching
        // release arrives here.
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Letting go outside the card cancels the gesture, and a release with no press of its own
        // is ignored because the timer is not valid.
        if (e->button() != Qt::LeftButton || !_pulsada.isValid() || !rect().contains(e->position().toPoint()))
            return;
        // The choice is made when the button comes up, not while it is held: 499 ms is a tap, 500
        // ms is a long press.
        const bool larga = _pulsada.elapsed() >= pulsacionLargaMs;
        // Cleared before the callback, which usually rebuilds the page and retires this very card.
        // The card is still valid on return because pages are removed with `deleteLater`.
        _pulsada.invalidate();
        (larga ? _larga : _toque)();
    }
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        // En el escritorio, el botón derecho hace lo que la pulsación larga.
        e->accept();
        _larga();
    }

    // The offset is a share of the height, and the layout sets the height after `entrar` has been
    // called, so it is worked out again on each resize.
    void resizeEvent(QResizeEvent*) override { aplicarEntrada(); }

private:
    void aplicarEntrada()
    {
        // Does nothing for a card that was never animated or whose effect has already been taken
        // off, which makes it harmless to call on later resizes.
        if (!_entrada || !_efecto || graphicsEffect() != _efecto)
            return;
        const double v = _entrada->valorCurvado();
        // For a card 200 px high the drop is 40 px: at a curved value of 0.25 it is drawn 30 px
        // below its place with an opacity of 0.25, and at 1 it sits in place. The margin is set to
        // the largest offset plus 2 px.
        const double bajada = bajadaEntrada * height();
        _efecto->setMargen(bajada + 2);
        _efecto->setOpacidad(std::clamp(v, 0.0, 1.0));
        _efecto->setDesplazamiento(QPointF(0, (1 - v) * bajada));
    }
    void acabarEntrada()
    {
        // Entrada: sin efecto (lo borra Qt al quitarlo).
        if (_efecto && graphicsEffect() == _efecto)
            setGraphicsEffect(nullptr);
        _efecto = nullptr;
    }

    QRgb _acento;
    std::function<void()> _toque;
    std::function<void()> _larga;
    QElapsedTimer _pulsada;
    Animacion* _entrada = nullptr;
    // Es de la tarjeta (setGraphicsEffect) mientras entra.
    QPointer<EfectoShell> _efecto;
};

// Lo que enseñaba el cuerpo antes de cambiar, encima del cuerpo ya cambiado, que se ve entero debajo; la foto
// se desvanece en el tiempo del fundido (lo viejo sale mientras lo nuevo aparece) y se borra sola al acabar.
// El cuerpo no lleva efecto: un efecto de dibujo en él, con las tarjetas que entran con el suyo dentro,
// dejaba ver a través lo que queda detrás de la capa de la pestaña mientras duraba. La foto es lo que enseña
// la ventana (también la sombra del borde de la capa, donde el cuerpo no pinta).
class FotoCuerpo : public QWidget
{
public:
    // The photo hangs from the body's parent, not from the body, so it lies on top as a sibling
    // and survives the change of pages underneath. It is placed by hand, with the geometry the
    // body has at that moment.
    FotoCuerpo(QPixmap foto, QWidget* cuerpo, std::chrono::milliseconds duracion)
        : QWidget(cuerpo->parentWidget()), _foto(std::move(foto)), _anim(new Animacion(duracion, this))
    {
        setObjectName(u"fotoCuerpo"_s);
        // Clicks pass through the fading photo to the new page, which can be used from the first
        // instant.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(cuerpo->geometry());
        connect(_anim, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        connect(_anim, &Animacion::terminada, this, [this] { terminar(); });
        show();
        raise();
        _anim->adelante(0.0);
    }
    double progreso() const { return _anim->valor(); }
    bool terminado() const { return _terminado; }
    // Reached both from the end of the animation and from `terminarFundidoCuerpo`, so the flag
    // turns a second call into nothing. It hides at once but defers the deletion, since it may be
    // running inside its own animation's signal. Until then the pointer to it is not null, which
    // is why `terminado` exists.
    void terminar()
    {
        if (_terminado)
            return;
        _terminado = true;
        _anim->detener();
        hide();
        deleteLater();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Only the old image changes opacity, from 1 at the start down to 0 at the end; the new
        // page beneath is painted opaque throughout.
        p.setOpacity(1 - Curva::entrada()(progreso()));
        p.drawPixmap(QPointF(0, 0), _foto);
    }

private:
    QPixmap _foto;
    Animacion* _anim;
    bool _terminado = false;
};

// Lo que la ventana enseña ahora en el sitio de `w`, pintado de nuevo: con lo que se ve de detrás donde `w`
// no pinta (la sombra del borde de la capa). `w` pintado solo llevaría en su lugar el fondo de su paleta.
QPixmap fotoDeLoQueSeVe(QWidget* w)
{
    QWidget* ventana = w->window();
    return ventana->grab(QRect(w->mapTo(ventana, QPoint(0, 0)), w->size()));
}

// El círculo de la carga, quieto (las animaciones de la pantalla son las de sus tarjetas).
class CirculoCarga : public QWidget
{
public:
    CirculoCarga() { setFixedSize(36, 36); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        IndicadorCircular::pintarQuieto(p, QRectF(rect()).adjusted(3, 3, -3, -3), 3,
                                        QColor::fromRgba(recibido));
    }
};

// El fondo blanco redondeado del diálogo de progreso.
class CajaProgreso : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath camino;
        camino.addRoundedRect(QRectF(rect()), 14, 14);
        p.fillPath(camino, QColor::fromRgba(tarjeta));
    }
};

QToolButton* botonTexto(const QString& texto, char16_t codigoIcono, QRgb color)
{
    auto* b = new QToolButton;
    b->setText(glifo(codigoIcono) + u"  "_s + texto);
    QFont f = b->font();
    // Icon and words share one string, so the font lists two families: letters come from the
    // first, and the icon code, which a text font normally lacks, falls back to the second.
    f.setFamilies({Tokens::fuente(14).family(), IconoMaterial::fuente(16).family()});
    f.setBold(true);
    b->setFont(f);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    colorTexto(b, color);
    return b;
}

QPushButton* botonLleno(const QString& texto, char16_t codigoIcono, QRgb color)
{
    auto* b = new QPushButton(glifo(codigoIcono) + u"  "_s + texto);
    QFont f = b->font();
    f.setFamilies({Tokens::fuente(14).family(), IconoMaterial::fuente(16).family()});
    f.setBold(true);
    b->setFont(f);
    b->setStyleSheet(PiezasPendientes::estiloBotonLleno(color, 10));
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(36);
    return b;
}

// La pestaña de servicio técnico abre esta pantalla por su fábrica.
[[maybe_unused]] const bool pantallaPendientesRegistrada = [] {
    // Runs during static initialisation, when the module is loaded, so the factory is set before
    // anyone asks for the screen. The repository is created here without a parent on purpose: the
    // constructor adopts it.
    FabricaPendientes::actual() = [](ClienteBackend* cliente, std::function<void()> onActualizado,
                                     QWidget* padre) -> QWidget* {
        return new PantallaFormulariosPendientes(new FormulariosPendientesRepositorio(cliente),
                                                 std::move(onActualizado), padre);
    };
    return true;
}();

} // namespace PantallaPendientesInterno

PantallaFormulariosPendientes::PantallaFormulariosPendientes(FormulariosPendientesRepositorio* repositorio,
                                                             std::function<void()> onActualizado,
                                                             QWidget* padre)
    : QWidget(padre), _repositorio(repositorio), _onActualizado(std::move(onActualizado))
{
    using namespace PantallaPendientesInterno;
    setObjectName(u"pantallaFormulariosPendientes"_s);
    // A repository without a parent becomes a child of the screen and is deleted with it. One that
    // already has an owner is left alone and must be expected to vanish, hence the tests of
    // `_repositorio` elsewhere.
    if (repositorio && !repositorio->parent())
        repositorio->setParent(this);
    _columna = new QVBoxLayout(this);
    _columna->setContentsMargins(0, 0, 0, 0);
    _columna->setSpacing(0);
    _cabecera = new QWidget;
    auto* fila = new QHBoxLayout(_cabecera);
    fila->setContentsMargins(16, 8, 16, 8);
    _botonRecibidos = botonTexto(u"Recibidos"_s, 0xe156, titulo);
    _botonRecibidos->setObjectName(u"pestanaRecibidos"_s);
    _botonEnviados = botonTexto(u"Enviados"_s, 0xe163, titulo);
    _botonEnviados->setObjectName(u"pestanaEnviados"_s);
    for (QToolButton* b : {_botonRecibidos, _botonEnviados}) {
        b->setCheckable(true);
        fila->addWidget(b, 1);
    }
    connect(_botonRecibidos, &QToolButton::clicked, this, [this] { setPestana(0); });
    connect(_botonEnviados, &QToolButton::clicked, this, [this] { setPestana(1); });
    _columna->addWidget(_cabecera);
    _cuerpo = new QStackedWidget;
    _columna->addWidget(_cuerpo, 1);
    reconstruir();
    // The task is not awaited. A QCoro task starts running at once and goes on by itself after the
    // returned object is dropped, so the constructor returns at the first real wait.
    _cargar();
}

PantallaFormulariosPendientes::~PantallaFormulariosPendientes() = default;

// Later cards take longer, which staggers the entrance, up to a ceiling. Position 0 gives 250 ms,
// position 3 gives 370 ms, and from position 7 on (280 capped to 250) it is 500 ms. A negative
// position counts as 0.
std::chrono::milliseconds PantallaFormulariosPendientes::duracionEntrada(int posicion)
{
    return std::chrono::milliseconds(250 + std::min(40 * std::max(0, posicion), 250));
}

double PantallaFormulariosPendientes::entradaTarjeta(const QString& id) const
{
    using namespace PantallaPendientesInterno;
    if (!_pagina)
        return 1.0;
    // Textos hechos aquí: una lista de sumas sin hacer apuntaría a temporales ya idos.
    const QString nombres[] = {u"recibido_"_s + id, u"enviado_"_s + id};
    // Cards are found by object name and then cast with `dynamic_cast`, because the class has no
    // `Q_OBJECT` and Qt's own lookup by type does not work on it.
    for (const QString& nombre : nombres)
        if (auto* t = dynamic_cast<TarjetaPendiente*>(_pagina->findChild<QWidget*>(nombre)))
            return t->entrada();
    // A card that is not on the page counts as having finished its entrance.
    return 1.0;
}

std::optional<double> PantallaFormulariosPendientes::fundidoCuerpo() const
{
    using namespace PantallaPendientesInterno;
    auto* foto = static_cast<FotoCuerpo*>(_fotoCuerpo.data());
    // A photo that has finished stays alive until the event loop deletes it; during that interval
    // it must not count as a fade in progress.
    if (!foto || foto->terminado())
        return std::nullopt;
    return foto->progreso();
}

void PantallaFormulariosPendientes::terminarFundidoCuerpo()
{
    using namespace PantallaPendientesInterno;
    if (auto* foto = static_cast<FotoCuerpo*>(_fotoCuerpo.data()))
        foto->terminar();
    _fotoCuerpo = nullptr;
}

// Covers the body's fade and the entrances of the cards on the current page. The footer's
// cross-fade is not taken into account.
bool PantallaFormulariosPendientes::animando() const
{
    using namespace PantallaPendientesInterno;
    if (fundidoCuerpo())
        return true;
    if (_pagina)
        for (QWidget* w : _pagina->findChildren<QWidget*>())
            if (auto* t = dynamic_cast<TarjetaPendiente*>(w); t && t->entrada() < 1.0)
                return true;
    return false;
}

PantallaFormulariosPendientes::Vista PantallaFormulariosPendientes::vistaActual() const
{
    // The order sets the priority: an open form wins over a load running behind it, and a load
    // wins over the tab.
    if (_abierto)
        return Vista::receptor;
    if (_cargando)
        return Vista::carga;
    return _pestana == 0 ? Vista::recibidos : Vista::enviados;
}

void PantallaFormulariosPendientes::entrar(QWidget* tarjeta, const QString& id, int posicion)
{
    using namespace PantallaPendientesInterno;
    if (Movimiento::instancia().animacionesDesactivadas())
        return;
    auto e = _entradas.constFind(id);
    // The start is recorded the first time an id appears in the current view, and later rebuilds
    // reuse it. A card that started at 1000 ms with 290 ms to run and is rebuilt at 1100 ms
    // resumes at about a third. Its duration stays the first one, even if its position changes.
    if (e == _entradas.cend())
        e = _entradas.insert(id, Entrada{Reloj::actual().monotonoMs(), duracionEntrada(posicion)});
    // The cast is unchecked, so `tarjeta` must come from `tarjetaRecibida` or `tarjetaEnviada`.
    static_cast<TarjetaPendiente*>(tarjeta)->entrar(e->inicio, e->duracion);
}

// Replaces the opener for the whole process, not just for this screen. An empty function brings
// the desktop's default back.
void PantallaFormulariosPendientes::setAbridorPdf(std::function<bool(const QUrl&)> abridor)
{
    PantallaPendientesInterno::abridorPdf() =
        abridor ? std::move(abridor) : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

QString PantallaFormulariosPendientes::carpetaPdf()
{
    // Being static, the folder is created and the clean-up on exit connected once, however many
    // PDFs are opened.
    static const QString carpeta = [] {
        const QString c =
            QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/formularios_pdf"_s;
        QDir().mkpath(c);
        // Los PDF abiertos no se quedan en el disco del usuario después de la sesión.
        if (QCoreApplication::instance())
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                             [c] { QDir(c).removeRecursively(); });
        return c;
    }();
    return carpeta;
}

QList<FormularioEnviado> PantallaFormulariosPendientes::enviadosVisibles() const
{
    if (_mostrarHechos)
        return _enviados;
    QList<FormularioEnviado> lista;
    // Hides what is "completado" or "enviado". Rows in error stay in view, since they may need a
    // retry, and the order of the load is kept.
    for (const FormularioEnviado& f : _enviados)
        if (!f.completado())
            lista << f;
    return lista;
}

// Gives a copy, so a coroutine can go on using it after a wait during which `_enviados` may have
// been replaced.
std::optional<FormularioEnviado> PantallaFormulariosPendientes::enviado(const QString& id) const
{
    for (const FormularioEnviado& f : _enviados)
        if (f.id == id)
            return f;
    return std::nullopt;
}

void PantallaFormulariosPendientes::setMostrarHechos(bool mostrar)
{
    _mostrarHechos = mostrar;
    reconstruir();
}

void PantallaFormulariosPendientes::setPestana(int pestana)
{
    // Clicking the tab that is already active unchecks its button, because it is checkable.
    // Rebuilding, even without a change, sets the check mark again.
    if (pestana == _pestana)
        return reconstruir();
    _pestana = pestana;
    _onTabChanged();
    reconstruir();
}

void PantallaFormulariosPendientes::_onTabChanged()
{
    // Selected ids belong to the tab they were picked in; kept across the change, the bar would
    // count and act on forms that are not in view. There is no rebuild here because `setPestana`
    // does it right after.
    if (_modoSeleccion) {
        _modoSeleccion = false;
        _seleccionados.clear();
    }
}

void PantallaFormulariosPendientes::mensaje(const QString& texto, char16_t icono, QRgb fondo)
{
    SnackBarUtils::mostrar(this, texto, QString(QChar(icono)), QColor::fromRgba(fondo));
}

QCoro::Task<> PantallaFormulariosPendientes::_cargar()
{
    QPointer<PantallaFormulariosPendientes> vivo(this);
    _cargando = true;
    reconstruir();
    // Both requests are under way before the first wait, so they overlap instead of queuing. Each
    // rebuilds when it arrives, but with `_cargando` still set only the counts in the tabs change;
    // the spinner stays until both are done.
    auto pendientes = _cargarPendientes();
    auto enviados = _cargarEnviados();
    co_await pendientes;
    co_await enviados;
    if (!vivo)
        co_return;
    _cargando = false;
    reconstruir();
}

QCoro::Task<> PantallaFormulariosPendientes::_cargarPendientes()
{
    QPointer<PantallaFormulariosPendientes> vivo(this);
    // Without a session there is nothing to ask for. The list is left as it was and the caller
    // carries on as usual.
    if (!_repositorio || _repositorio->usuarioId().isEmpty())
        co_return;
    const QString usuario = _repositorio->usuarioId();
    const auto r = co_await _repositorio->recibidos(usuario);
    if (!vivo)
        co_return;
    // A failure is only logged and the previous list stays on screen, so a dropped connection
    // during a refresh does not empty it.
    if (!r.ok()) {
        qDebug().noquote() << u"ERROR CARGANDO PENDIENTES: "_s + r.error().texto();
        co_return;
    }
    _pendientes = *r;
    reconstruir();
}

QCoro::Task<> PantallaFormulariosPendientes::_cargarEnviados()
{
    QPointer<PantallaFormulariosPendientes> vivo(this);
    if (!_repositorio || _repositorio->usuarioId().isEmpty())
        co_return;
    const QString usuario = _repositorio->usuarioId();
    // The limit is the total number of rows wanted, not a page size: each load replaces the whole
    // list from the first row.
    const int limite = _limiteEnviados;
    const auto r = co_await _repositorio->enviados(usuario, limite);
    if (!vivo)
        co_return;
    if (!r.ok()) {
        qDebug().noquote() << u"ERROR CARGANDO ENVIADOS: "_s + r.error().texto();
        co_return;
    }
    _enviados = r->formularios;
    _hayMasEnviados = r->hayMas;
    reconstruir();
}

QCoro::Task<> PantallaFormulariosPendientes::_cargarMasEnviados()
{
    QPointer<PantallaFormulariosPendientes> vivo(this);
    // Without this, a second click during the wait would raise the limit again and launch another
    // load.
    if (_cargandoMas)
        co_return;
    _cargandoMas = true;
    // The limit is raised for good. With a limit and a step of 20, the next load brings up to 40
    // rows from the start, and later refreshes keep asking for 40, so the list does not shrink.
    _limiteEnviados += pasoEnviados;
    reconstruir();
    co_await _cargarEnviados();
    if (!vivo)
        co_return;
    _cargandoMas = false;
    reconstruir();
}

void PantallaFormulariosPendientes::_toggleSeleccion(const QString& id)
{
    if (_seleccionados.contains(id)) {
        _seleccionados.remove(id);
        // Unticking the last card leaves selection mode, so the bar does not stay there showing
        // zero.
        if (_seleccionados.isEmpty())
            _modoSeleccion = false;
    } else {
        _seleccionados.insert(id);
    }
    reconstruir();
}

void PantallaFormulariosPendientes::_pulsacionLarga(const QString& id)
{
    // Once selection mode is on, a long press behaves like a tap; otherwise it starts the mode
    // with this card alone selected.
    if (_modoSeleccion)
        return _toggleSeleccion(id);
    _modoSeleccion = true;
    _seleccionados = {id};
    reconstruir();
}

void PantallaFormulariosPendientes::_seleccionarTodosVisibles()
{
    QSet<QString> visibles;
    if (_pestana == 0)
        for (const BorradorPendiente& b : _pendientes)
            visibles.insert(b.id);
    else
        for (const FormularioEnviado& f : enviadosVisibles())
            visibles.insert(f.id);
    // Works as a switch: with two of three visible cards ticked it ticks all three, and a second
    // click unticks them. The emptiness test is needed because every set contains the empty one.
    if (!visibles.isEmpty() && _seleccionados.contains(visibles)) {
        _seleccionados.subtract(visibles);
        // Ids that were ticked and then hidden by the "hechos" filter are not subtracted, so the
        // mode ends only if nothing else remains selected.
        if (_seleccionados.isEmpty())
            _modoSeleccion = false;
    } else {
        _modoSeleccion = true;
        _seleccionados.unite(visibles);
    }
    reconstruir();
}

void PantallaFormulariosPendientes::salirSeleccion()
{
    _modoSeleccion = false;
    _seleccionados.clear();
    reconstruir();
}

QCoro::Task<> PantallaFormulariosPendientes::_eliminarSeleccionados()
{
    using namespace TokensRecividosEnviados;
    QPointer<PantallaFormulariosPendientes> vivo(this);
    const int n = static_cast<int>(_seleccionados.size());
    if (n == 0 || !_repositorio)
        co_return;
    // Solo quien envió un formulario lo borra: lo recibido es de su emisor.
    if (_pestana == 0) {
        mensaje(u"Solo quien envió un formulario puede eliminarlo."_s, 0xe001, mensajeFallo);
        co_return;
    }
    const auto textos = PiezasPendientes::textosBorrado(n);
    TextosConfirmar pregunta;
    pregunta.boton = textos.boton;
    pregunta.mensaje = textos.cuerpo + u"\n\nEsta acción es irreversible."_s;
    pregunta.titulo = textos.titulo;
    pregunta.icono = IconoMaterial(0xe92b);
    const bool si = co_await confirmar(this, pregunta);
    if (!vivo || !si)
        co_return;
    // Puts up the spinner and takes away the selection bar, so a second deletion cannot be started
    // meanwhile. Nothing in this method turns the flag off: the `_cargar` at the end does.
    _cargando = true;
    reconstruir();
    const QStringList ids(_seleccionados.begin(), _seleccionados.end());
    const auto r = co_await _repositorio->eliminar(ids);
    if (!vivo)
        co_return;
    if (r.ok()) {
        mensaje(textos.hecho, 0xe16c, mensajeBorrado);
    } else {
        qDebug().noquote() << u"ERROR ELIMINANDO MULTIPLES FORMULARIOS: "_s + r.error().texto();
        mensaje(u"Error al eliminar formularios"_s, 0xe001, mensajeFallo);
    }
    // The selection is dropped on success and on failure alike, before the reload, so that the new
    // page does not come up in selection mode with ids that may be gone.
    _seleccionados.clear();
    _modoSeleccion = false;
    co_await _cargar();
}

// `id` is taken by value because it must live in the coroutine's frame: the card whose click
// supplied it is replaced by the first rebuild.
QCoro::Task<> PantallaFormulariosPendientes::_reintentar(QString id)
{
    using namespace TokensRecividosEnviados;
    QPointer<PantallaFormulariosPendientes> vivo(this);
    const auto f = enviado(id);
    // The row may have changed since the card was drawn, so the conditions for retrying are
    // checked again. The set of ids in progress stops a double click from sending it twice.
    if (!f || !f->reintentable() || _reintentando.contains(id) || !_repositorio)
        co_return;
    _reintentando.insert(id);
    reconstruir();
    ResultadoBackend<Nada> r = Nada{};
    // The step to resume depends on what was saved. With the receiver's answers stored, only the
    // processing is repeated, as "receptor". With a receiver but no answers, the row goes back to
    // waiting and the receiver is notified again. With no receiver, it is processed without a
    // role.
    if (!f->respuestasReceptor.empty()) {
        json cuerpo = {{"respuesta_id", id.toStdString()}, {"rol", "receptor"}};
        r = co_await _repositorio->llamarFuncion(u"procesar-formulario"_s, std::move(cuerpo));
    } else if (!f->receptorId.isEmpty()) {
        json cambios = {{"estado_envio", "pendiente_receptor"}, {"error_envio", nullptr}};
        r = co_await _repositorio->actualizar(id, std::move(cambios));
        // `_repositorio` is a member, so the screen must still exist before it is used for the
        // second call.
        if (vivo && r.ok()) {
            json cuerpo = {{"respuesta_id", id.toStdString()}};
            const auto aviso =
                co_await _repositorio->llamarFuncion(u"notificar-receptor"_s, std::move(cuerpo));
            // The row is already waiting for the receiver again, so a failed notice is only logged
            // and the retry still counts as done.
            if (!aviso.ok())
                qDebug().noquote() << u"Aviso: no se pudo notificar al receptor: "_s + aviso.error().texto();
        }
    } else {
        json cuerpo = {{"respuesta_id", id.toStdString()}};
        r = co_await _repositorio->llamarFuncion(u"procesar-formulario"_s, std::move(cuerpo));
    }
    if (!vivo)
        co_return;
    if (r.ok()) {
        mensaje(u"Formulario reenviado correctamente."_s, 0xe86c, mensajeExito);
    } else {
        qDebug().noquote() << u"ERROR REINTENTANDO "_s + id + u": "_s + r.error().texto();
        mensaje(u"Sigue sin poder enviarse. Comprueba la conexión e inténtalo más tarde."_s, 0xe000,
                mensajeFallo);
    }
    // The mark is removed in both outcomes so that the button comes back if the form is still in
    // error. The reload then brings the row's real state.
    _reintentando.remove(id);
    reconstruir();
    co_await _cargarEnviados();
}

QCoro::Task<> PantallaFormulariosPendientes::_verPdf(QString id)
{
    using namespace TokensRecividosEnviados;
    QPointer<PantallaFormulariosPendientes> vivo(this);
    const auto f = enviado(id);
    if (!f || !_repositorio)
        co_return;
    if (!f->pdfPath || f->pdfPath->isEmpty()) {
        mensaje(u"El PDF aún se está procesando o no se ha adjuntado."_s, 0xe88b, mensajeEspera);
        co_return;
    }
    // El progreso, modal y sin cierre por el usuario, mientras se pide la URL y se descarga.
    QPointer<Navegador> navegador = Navegador::de(this);
    QPointer<Ruta> progreso;
    // If there is no navigator above the screen, the download goes ahead without a progress box.
    if (navegador) {
        auto* caja = new PantallaPendientesInterno::CajaProgreso;
        caja->setObjectName(u"progresoPdf"_s);
        auto* fila = new QHBoxLayout(caja);
        fila->setContentsMargins(24, 20, 24, 20);
        fila->setSpacing(16);
        fila->addWidget(new PantallaPendientesInterno::CirculoCarga);
        fila->addWidget(PantallaPendientesInterno::etiqueta(u"Abriendo PDF del formulario..."_s, titulo, 14));
        OpcionesModal opciones;
        opciones.cerrarAlPulsarFuera = false;
        opciones.cerrarConEscape = false;
        progreso = navegador->empujarModal(caja, opciones);
    }
    // Un nombre propio por apertura: dos aperturas seguidas no se pisan el fichero.
    QString base = f->formularioNombre.isEmpty() ? u"formulario"_s : f->formularioNombre;
    // Form names are free text and could hold characters that are not valid in a file name.
    // Whatever is not a letter, digit, underscore, hyphen or space becomes "_": "Parte 3/4" gives
    // "Parte 3_4". Here `\w` covers ASCII only, so accented letters are replaced as well.
    base.replace(QRegularExpression(u"[^\\w\\- ]"_s), u"_"_s);
    const QString nombre = base + u"_"_s + QUuid::createUuid().toString(QUuid::Id128).left(8) + u".pdf"_s;
    const QString destino = carpetaPdf() + u'/' + nombre;
    const QString ruta = *f->pdfPath;
    const auto r = co_await _repositorio->descargarPdf(ruta, destino);
    // Comes before the test of the screen because the box belongs to the navigator, which may
    // outlive it. The user cannot close the box, so returning earlier would leave it there
    // blocking everything.
    if (navegador && progreso)
        navegador->sacarRuta(progreso);
    if (!vivo)
        co_return;
    QString fallo;
    // A failed download and a file that no program could open end in the same message; opening is
    // attempted only if the download worked.
    if (!r.ok())
        fallo = r.error().texto();
    else if (!PantallaPendientesInterno::abridorPdf()(QUrl::fromLocalFile(destino)))
        fallo = u"No se pudo abrir el enlace del PDF."_s;
    if (!fallo.isEmpty()) {
        qDebug().noquote() << u"ERROR AL MOSTRAR PDF: "_s + fallo;
        mensaje(u"Error al abrir el PDF: "_s + fallo, 0xe001, mensajeFallo);
    }
}

void PantallaFormulariosPendientes::abrir(const QString& id)
{
    for (const BorradorPendiente& b : _pendientes)
        if (b.id == id) {
            // A copy is kept, so a reload that replaces `_pendientes` does not alter the form
            // being filled in. An id that is not in the list opens nothing.
            _abierto = b;
            break;
        }
    reconstruir();
}

void PantallaFormulariosPendientes::volver()
{
    _abierto.reset();
    reconstruir();
}

// Passed to the receiver's form as what it has to wait for once its part is saved. It processes
// the row, notifies the sender, and closes the form whatever the outcome, because the answers are
// already stored.
QCoro::Task<> PantallaFormulariosPendientes::_onEnviado()
{
    using namespace TokensRecividosEnviados;
    QPointer<PantallaFormulariosPendientes> vivo(this);
    if (!_abierto || !_repositorio)
        co_return;
    // Copied because `_abierto` can be reset by `volver` during any of the waits below.
    const QString id = _abierto->id;
    json cuerpo = {{"respuesta_id", id.toStdString()}, {"rol", "receptor"}};
    const auto r = co_await _repositorio->llamarFuncion(u"procesar-formulario"_s, std::move(cuerpo));
    if (!vivo)
        co_return;
    if (r.ok()) {
        json aviso = {{"respuesta_id", id.toStdString()}};
        const auto a = co_await _repositorio->llamarFuncion(u"notificar-emisor"_s, std::move(aviso));
        if (!vivo)
            co_return;
        // The form is already processed at this point, so failing to notify the sender does not
        // turn the success into an error.
        if (!a.ok())
            qDebug().noquote() << u"Aviso: no se pudo notificar al emisor: "_s + a.error().texto();
        mensaje(u"¡Formulario completado con éxito!"_s, 0xe86c, mensajeExito);
    } else {
        qDebug().noquote() << u"Error llamando a la Edge Function: "_s + r.error().texto();
        // Marks the row as failed so that it appears in error to the sender, who can retry it from
        // the sent tab. The last argument leaves alone a row that has meanwhile reached "enviado",
        // even though the call failed from here.
        json cambios = {{"estado_envio", "error"}, {"error_envio", r.error().texto().toStdString()}};
        // Sin filtro de estado más que "enviado": un fallo de esta marca se ignora.
        const auto marcada = co_await _repositorio->actualizar(id, std::move(cambios), true);
        Q_UNUSED(marcada);
        if (!vivo)
            co_return;
        mensaje(u"Tu parte se guardó, pero no se pudo completar el envío. El emisor podrá reintentarlo."_s,
                0xe000, mensajeFallo);
    }
    _abierto.reset();
    _cargando = false;
    // Optional notice to whoever opened the screen. It is given in both outcomes and before the
    // reload.
    if (_onActualizado)
        _onActualizado();
    reconstruir();
    co_await _cargar();
}

// Turns the current state into widgets, in three steps: an open form takes over the screen and
// ends the method early; otherwise the page of the current view replaces the previous one, fading
// if the view changes; last comes the selection bar. Both ways out emit `cambiado`. Changing state
// without calling this leaves the old content on screen.
void PantallaFormulariosPendientes::reconstruir()
{
    using namespace PantallaPendientesInterno;
    // El formulario del receptor ocupa toda la pantalla mientras está abierto.
    if (_abierto) {
        // El formulario del receptor sustituye a todo de una vez; al volver, la pestaña llega sin fundido y
        // sus tarjetas entran.
        terminarFundidoCuerpo();
        _vista = Vista::receptor;
        _entradas.clear();
        _cabecera->hide();
        // The form is created again only for a different id. A rebuild caused by a load finishing
        // behind it keeps the same widget, and with it what the user has typed so far.
        if (!_receptor || _receptor->pendiente().id != _abierto->id) {
            delete _receptor;
            _receptor = new FormularioReceptor(
                *_abierto, _repositorio, [this] { volver(); }, [this] { return _onEnviado(); });
            _cuerpo->addWidget(_receptor);
        }
        _cuerpo->setCurrentWidget(_receptor);
        emit cambiado();
        return;
    }
    if (_receptor) {
        // Hidden now but deleted later, since this can be reached from `_onEnviado` or `volver`,
        // which the form itself calls.
        _receptor->hide();
        _receptor->deleteLater();
        _receptor = nullptr;
    }
    // La carga y las dos pestañas se suceden con un fundido cruzado del cuerpo; cada vez que llega una de
    // ellas, sus tarjetas entran de nuevo (dentro de la misma, una tarjeta ya entrada no vuelve a entrar).
    const Vista vista = vistaActual();
    const bool otraVista = vista != _vista;
    if (otraVista) {
        // There is a fade only from a tab or from the spinner, and only if it can be seen: the
        // first view has nothing before it, and the receiver's form gives way without one. The
        // photo must be taken here, while the old page is still in place.
        if (_vista != Vista::ninguna && _vista != Vista::receptor && isVisible() && _cuerpo->isVisible() &&
            !Movimiento::instancia().animacionesDesactivadas()) {
            // La foto de lo que se ve ahora (sin la de un fundido anterior, que acaba aquí).
            terminarFundidoCuerpo();
            QPixmap foto = fotoDeLoQueSeVe(_cuerpo);
            if (!foto.isNull())
                _fotoCuerpo = new FotoCuerpo(std::move(foto), _cuerpo, duracionFundidoCuerpo);
        }
        _vista = vista;
        // Forgetting the start times is what makes the cards enter again in the new view; rebuilds
        // within the same view skip this.
        _entradas.clear();
    }
    _cabecera->show();
    _botonRecibidos->setChecked(_pestana == 0);
    _botonEnviados->setChecked(_pestana == 1);
    // The count covers what is loaded, without regard to the "hechos" filter: three rows give
    // "(3)", and none gives no brackets at all.
    _botonRecibidos->setText(
        glifo(0xe156) + u"  Recibidos"_s +
        (_pendientes.isEmpty() ? QString() : u"  ("_s + QString::number(_pendientes.size()) + u')'));
    _botonEnviados->setText(
        glifo(0xe163) + u"  Enviados"_s +
        (_enviados.isEmpty() ? QString() : u"  ("_s + QString::number(_enviados.size()) + u')'));
    colorTexto(_botonRecibidos, _pestana == 0 ? pildoraRecibidos : titulo);
    colorTexto(_botonEnviados, _pestana == 1 ? pildoraEnviados : titulo);

    QWidget* nueva = nullptr;
    if (_cargando) {
        nueva = new QWidget;
        nueva->setObjectName(u"cargandoFormularios"_s);
        auto* col = new QVBoxLayout(nueva);
        col->addStretch();
        auto* circulo = new CirculoCarga;
        col->addWidget(circulo, 0, Qt::AlignHCenter);
        col->addWidget(etiqueta(u"Cargando formularios…"_s, secundario, 14), 0, Qt::AlignHCenter);
        col->addStretch();
    } else {
        nueva = _pestana == 0 ? paginaRecibidos() : paginaEnviados();
    }
    // La misma página hecha de nuevo (otra selección, un reintento, más filas) sigue donde se había bajado.
    const auto areaDe = [](QWidget* w) -> QScrollArea* {
        // The received page is itself the scroll area, while the sent page holds one below its
        // header, so both shapes are looked for. Empty and loading pages have none and give null.
        auto* area = qobject_cast<QScrollArea*>(w);
        return area ? area : (w ? w->findChild<QScrollArea*>() : nullptr);
    };
    // Read before the old page is removed. Another view starts from the top, so its position is
    // not looked up.
    QScrollArea* antes = otraVista ? nullptr : areaDe(_pagina);
    const int desplazado = antes ? antes->verticalScrollBar()->value() : 0;
    // En la misma página, el pie que cambia (la carga en lugar de "Cargar más" y al revés) se funde: la foto
    // del de antes sigue al nuevo allí donde lo coloque la página nueva.
    if (!otraVista && _pagina && !fundidoCuerpo()) {
        auto* viejoPie = _pagina->findChild<QWidget*>(u"pieEnviados"_s);
        auto* nuevoPie = nueva->findChild<QWidget*>(u"pieEnviados"_s);
        // Both pages need a footer and the old one must be on screen to be photographed. Equal
        // states mean the footer looks the same, so ticking a card does not trigger a fade. During
        // a body fade the photo above already covers the change.
        if (viejoPie && nuevoPie && viejoPie->isVisible() &&
            viejoPie->property(propiedadEstadoPie) != nuevoPie->property(propiedadEstadoPie)) {
            if (FundidoCruzado* f = FundidoCruzado::antesDeCambiar(viejoPie, duracionFundidoPie)) {
                f->seguir(nuevoPie);
                // Not lost: it is a child of the photo and is deleted with it.
                new SeguirPie(f, nuevoPie);
            }
        }
    }
    if (_pagina) {
        _cuerpo->removeWidget(_pagina);
        // `removeWidget` takes the page out of the stack but does not delete it. Deletion is
        // deferred because the click being handled may come from a card or button inside this
        // page.
        _pagina->deleteLater();
    }
    _pagina = nueva;
    _cuerpo->addWidget(nueva);
    _cuerpo->setCurrentWidget(nueva);
    if (QScrollArea* area = desplazado > 0 ? areaDe(nueva) : nullptr) {
        // Con su tamaño ya puesto, el desplazable sabe cuánto se puede bajar.
        nueva->setGeometry(_cuerpo->contentsRect());
        // A scroll bar clamps its value to its range, and before the layout has run that range may
        // still be zero, which would lose the position.
        if (nueva->layout())
            nueva->layout()->activate();
        // If the new page is shorter than the old one, for instance after hiding the finished
        // forms, the value stops at its new maximum.
        area->verticalScrollBar()->setValue(desplazado);
    }

    delete _barraSeleccion;
    if (_modoSeleccion && !_cargando) {
        auto* barra = new QWidget(this);
        barra->setObjectName(u"barraSeleccion"_s);
        barra->setAutoFillBackground(true);
        QPalette p = barra->palette();
        p.setColor(QPalette::Window, QColor::fromRgba(titulo));
        barra->setPalette(p);
        auto* fila = new QHBoxLayout(barra);
        fila->setContentsMargins(12, 6, 12, 6);
        auto* cerrar = botonTexto(QString(), 0xe5cd, blanco);
        cerrar->setObjectName(u"cerrarSeleccion"_s);
        connect(cerrar, &QToolButton::clicked, this, [this] { salirSeleccion(); });
        fila->addWidget(cerrar);
        auto* cuenta = etiqueta(PiezasPendientes::seleccionados(static_cast<int>(_seleccionados.size())),
                                blanco, 14, true);
        cuenta->setObjectName(u"cuentaSeleccion"_s);
        fila->addWidget(cuenta, 1);
        auto* todos = botonTexto(u"Todos"_s, 0xe162, blanco);
        todos->setObjectName(u"seleccionarTodos"_s);
        connect(todos, &QToolButton::clicked, this, [this] { _seleccionarTodosVisibles(); });
        fila->addWidget(todos);
        auto* eliminar = botonLleno(u"Eliminar"_s, 0xe16c, mensajeFallo);
        eliminar->setObjectName(u"eliminarSeleccion"_s);
        connect(eliminar, &QPushButton::clicked, this, [this] { _eliminarSeleccionados(); });
        fila->addWidget(eliminar);
        // The bar floats over the body outside any layout, so it is sized and placed by hand, 16
        // px from the sides and the bottom. On a 400 by 800 screen with a bar 48 px high, it sits
        // at y = 736 and is 368 px wide.
        barra->adjustSize();
        barra->setGeometry(16, height() - barra->sizeHint().height() - 16, width() - 32,
                           barra->sizeHint().height());
        barra->show();
        barra->raise();
        _barraSeleccion = barra;
    }
    emit cambiado();
}

QWidget* PantallaFormulariosPendientes::estadoVacio(char16_t codigo, const QString& tituloVacio,
                                                    const QString& texto)
{
    using namespace PantallaPendientesInterno;
    auto* w = new QWidget;
    w->setObjectName(u"estadoVacio"_s);
    auto* col = new QVBoxLayout(w);
    col->addStretch();
    col->addWidget(icono(codigo, recibido, 48), 0, Qt::AlignHCenter);
    auto* t = etiqueta(tituloVacio, titulo, 18, true);
    t->setObjectName(u"tituloVacio"_s);
    col->addWidget(t, 0, Qt::AlignHCenter);
    auto* d = etiqueta(texto, secundario, 14);
    d->setObjectName(u"textoVacio"_s);
    col->addWidget(d, 0, Qt::AlignHCenter);
    auto* actualizar = botonTexto(u"Actualizar"_s, 0xe5d5, recibido);
    actualizar->setObjectName(u"botonActualizar"_s);
    // Empty pages have no scroll area to pull down, so this button is the way to reload from them.
    connect(actualizar, &QToolButton::clicked, this, [this] { _cargar(); });
    col->addWidget(actualizar, 0, Qt::AlignHCenter);
    col->addStretch();
    return w;
}

QWidget* PantallaFormulariosPendientes::rejilla(const QList<QWidget*>& tarjetas, double proporcion)
{
    auto* w = new QWidget;
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(16, 8, 16, 16);
    grid->setSpacing(espacioCeldas);
    // The 32 px are the grid's two side margins. The floor of 320 gives a sensible width when the
    // screen has not been laid out yet.
    const int ancho = std::max(320, width() - 32);
    // A division rounded up: the fewest columns that keep each cell within the maximum width.
    // Taking sample figures of 300 for the maximum and 10 for the gap, a width of 900 gives 910 /
    // 310 = 2 with a remainder, so 3 columns of 293 px.
    const int columnas =
        std::max(1, (ancho + espacioCeldas) / (anchoMaximoCelda + espacioCeldas) +
                        ((ancho + espacioCeldas) % (anchoMaximoCelda + espacioCeldas) ? 1 : 0));
    const int anchoCelda = (ancho - (columnas - 1) * espacioCeldas) / columnas;
    for (int i = 0; i < tarjetas.size(); ++i) {
        // `proporcion` is width over height: 293 px at 1.25 gives 234 px. It is a minimum, so a
        // card with a long name can still grow.
        tarjetas[i]->setMinimumHeight(static_cast<int>(anchoCelda / proporcion));
        grid->addWidget(tarjetas[i], i / columnas, i % columnas);
    }
    // Stretches the row after the last one, so spare height goes there and not between the cards.
    // With 7 cards in 3 columns, rows 0 to 2 are taken and (7 + 2) / 3 = 3 is the one stretched.
    grid->setRowStretch(static_cast<int>(tarjetas.size() + columnas - 1) / columnas, 1);
    return w;
}

QWidget* PantallaFormulariosPendientes::paginaRecibidos()
{
    if (_pendientes.isEmpty())
        return estadoVacio(0xe97f, u"Sin formularios pendientes"_s,
                           u"Cuando alguien te envíe un formulario aparecerá aquí."_s);
    QList<QWidget*> tarjetas;
    for (const BorradorPendiente& b : _pendientes) {
        tarjetas << tarjetaRecibida(b);
        // The position is the card's index in the list, which sets how long its entrance takes;
        // the id is what lets a later rebuild resume it.
        entrar(tarjetas.last(), b.id, static_cast<int>(tarjetas.size()) - 1);
    }
    auto* desplazable = new QScrollArea;
    desplazable->setObjectName(u"listaRecibidos"_s);
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setWidget(rejilla(tarjetas, 1.25));
    new TironRefrescar(
        desplazable, desplazable, [] { return 8; }, [this] { _cargar(); });
    return desplazable;
}

QWidget* PantallaFormulariosPendientes::paginaEnviados()
{
    using namespace PantallaPendientesInterno;
    // Nothing loaded at all is a different case from everything being filtered out. The latter is
    // handled further down and keeps the header, so that "Mostrar hechos" remains within reach.
    if (_enviados.isEmpty())
        return estadoVacio(0xef5f, u"Aún no has enviado formularios"_s,
                           u"Los formularios que envíes aparecerán aquí."_s);
    const QList<FormularioEnviado> visibles = enviadosVisibles();
    auto* pagina = new QWidget;
    auto* col = new QVBoxLayout(pagina);
    col->setContentsMargins(0, 0, 0, 0);
    auto* cabecera = new QWidget;
    auto* fila = new QHBoxLayout(cabecera);
    fila->setContentsMargins(16, 8, 16, 0);
    // The "+" tells that the backend has more rows than those loaded: "(20+)". The filtered title
    // counts only what is shown.
    const QString tituloLista =
        _mostrarHechos ? QString(u"Todos los enviados ("_s + QString::number(_enviados.size()) +
                                 (_hayMasEnviados ? u"+"_s : QString()) + u')')
                       : QString(u"Pendientes de receptor ("_s + QString::number(visibles.size()) + u')');
    auto* barra = new QLabel;
    barra->setFixedSize(4, 18);
    barra->setAutoFillBackground(true);
    QPalette pb = barra->palette();
    pb.setColor(QPalette::Window, QColor::fromRgba(_mostrarHechos ? estadoCompletado : estadoEspera));
    barra->setPalette(pb);
    fila->addWidget(barra);
    auto* t = etiqueta(tituloLista, titulo, 15, true);
    t->setObjectName(u"tituloEnviados"_s);
    fila->addWidget(t, 1);
    auto* alternar = _mostrarHechos ? botonTexto(u"Ocultar hechos"_s, 0xe8f5, secundario)
                                    : botonTexto(u"Mostrar hechos"_s, 0xe8f4, recibido);
    alternar->setObjectName(u"alternarHechos"_s);
    connect(alternar, &QToolButton::clicked, this, [this] { setMostrarHechos(!_mostrarHechos); });
    fila->addWidget(alternar);
    col->addWidget(cabecera);
    if (visibles.isEmpty()) {
        col->addWidget(estadoVacio(0xe92d, u"¡Todo al día!"_s,
                                   _mostrarHechos ? u"No se encontraron formularios."_s
                                                  : u"No tienes formularios en espera de respuesta."_s),
                       1);
        return pagina;
    }
    QList<QWidget*> tarjetas;
    for (const FormularioEnviado& f : visibles) {
        tarjetas << tarjetaEnviada(f);
        entrar(tarjetas.last(), f.id, static_cast<int>(tarjetas.size()) - 1);
    }
    auto* contenido = new QWidget;
    auto* colContenido = new QVBoxLayout(contenido);
    colContenido->setContentsMargins(0, 0, 0, 0);
    // A lower proportion gives taller cells: a 300 px cell is at least 326 px high at 0.92 and 260
    // at 1.15. Finished forms carry a "Ver PDF" button that needs the room.
    colContenido->addWidget(rejilla(tarjetas, _mostrarHechos ? 0.92 : 1.15));
    // El pie, a lo ancho: lo que cambia en él se funde en su sitio (`reconstruir`).
    auto* pie = new QWidget;
    pie->setObjectName(u"pieEnviados"_s);
    auto* colPie = new QVBoxLayout(pie);
    colPie->setContentsMargins(0, 0, 0, 0);
    // The footer is added even when it has nothing to show, so `reconstruir` can find it in both
    // pages and compare their states.
    QString estadoPie = u"nada"_s;
    if (_hayMasEnviados) {
        if (_cargandoMas) {
            estadoPie = u"cargando"_s;
            colPie->addWidget(new CirculoCarga, 0, Qt::AlignHCenter);
        } else {
            estadoPie = u"boton"_s;
            auto* mas = botonTexto(u"Cargar más"_s, 0xe5cf, recibido);
            mas->setObjectName(u"cargarMas"_s);
            connect(mas, &QToolButton::clicked, this, [this] { _cargarMasEnviados(); });
            colPie->addWidget(mas, 0, Qt::AlignHCenter);
        }
    }
    pie->setProperty(propiedadEstadoPie, estadoPie);
    colContenido->addWidget(pie);
    colContenido->addStretch();
    auto* desplazable = new QScrollArea;
    desplazable->setObjectName(u"listaEnviados"_s);
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setWidget(contenido);
    // Tirar hacia abajo estando arriba del todo recarga, aunque lo que tenga quepa.
    new TironRefrescar(
        desplazable, desplazable, [] { return 8; }, [this] { _cargar(); });
    col->addWidget(desplazable, 1);
    return pagina;
}

QWidget* PantallaFormulariosPendientes::tarjetaRecibida(const BorradorPendiente& b)
{
    using namespace PantallaPendientesInterno;
    // The lambdas keep their own copy of the id, because `b` refers to an element of a list that
    // the next load replaces.
    const QString id = b.id;
    // The mode is read at the moment of the tap, not when the card is built: the same tap ticks
    // the card during a selection and opens the form otherwise.
    auto* t = new TarjetaPendiente(
        recibido, [this, id] { _modoSeleccion ? _toggleSeleccion(id) : abrir(id); },
        [this, id] { _pulsacionLarga(id); });
    t->setObjectName(u"recibido_"_s + id);
    auto* col = new QVBoxLayout(t);
    col->setContentsMargins(18, 14, 14, 14);
    auto* arriba = new QHBoxLayout;
    if (_modoSeleccion)
        arriba->addWidget(icono(_seleccionados.contains(id) ? 0xe86c : 0xe836,
                                _seleccionados.contains(id) ? recibido : grisMarca, 20));
    arriba->addWidget(icono(0xe85d, recibido, 22));
    arriba->addStretch();
    arriba->addWidget(icono(0xea5b, estadoEspera, 16));
    arriba->addWidget(etiqueta(u"Pendiente"_s, estadoEspera, 12, true));
    col->addLayout(arriba);
    auto* nombre = etiqueta(b.formularioNombre, titulo, 16, true);
    nombre->setWordWrap(true);
    nombre->setObjectName(u"nombreFormulario"_s);
    col->addWidget(nombre);
    col->addWidget(etiqueta(QString(QChar(0xe8b5)) + u" "_s +
                                PiezasPendientes::fechaRelativa(b.createdAt, Reloj::actual().ahora()),
                            secundario, 12));
    auto* emisor = new QHBoxLayout;
    emisor->addWidget(etiqueta(PiezasPendientes::inicial(b.emisorNombre), recibido, 16, true));
    auto* quien = new QVBoxLayout;
    quien->addWidget(etiqueta(u"Enviado por"_s, secundario, 11));
    auto* nombreEmisor =
        etiqueta(b.emisorNombre.isEmpty() ? u"Desconocido"_s : b.emisorNombre, titulo, 13, true);
    nombreEmisor->setObjectName(u"emisor"_s);
    quien->addWidget(nombreEmisor);
    emisor->addLayout(quien, 1);
    col->addLayout(emisor);
    auto* campos =
        etiqueta(PiezasPendientes::camposARellenar(b.camposReceptor()) + u"  →"_s, receptor, 12, true);
    campos->setObjectName(u"camposARellenar"_s);
    col->addWidget(campos);
    col->addStretch();
    // Without mouse handling in the labels, a press on any text reaches the card itself. It goes
    // last because it affects only the labels already added.
    for (QLabel* l : t->findChildren<QLabel*>())
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return t;
}

QWidget* PantallaFormulariosPendientes::tarjetaEnviada(const FormularioEnviado& f)
{
    using namespace PantallaPendientesInterno;
    const QString id = f.id;
    const auto a = PiezasPendientes::aspecto(f);
    auto* t = new TarjetaPendiente(
        a.color,
        [this, id] {
            if (_modoSeleccion)
                _toggleSeleccion(id);
        },
        [this, id] { _pulsacionLarga(id); });
    t->setObjectName(u"enviado_"_s + id);
    auto* col = new QVBoxLayout(t);
    col->setContentsMargins(18, 14, 14, 14);
    auto* arriba = new QHBoxLayout;
    if (_modoSeleccion)
        arriba->addWidget(icono(_seleccionados.contains(id) ? 0xe86c : 0xe836,
                                _seleccionados.contains(id) ? a.color : grisMarca, 20));
    arriba->addWidget(icono(a.iconoTarjeta.codigo(), a.color, 22));
    arriba->addStretch();
    arriba->addWidget(icono(a.iconoInsignia.codigo(), a.color, 16));
    auto* insignia = etiqueta(a.insignia, a.color, 12, true);
    insignia->setObjectName(u"insignia"_s);
    arriba->addWidget(insignia);
    col->addLayout(arriba);
    auto* nombre = etiqueta(f.formularioNombre, titulo, 16, true);
    nombre->setWordWrap(true);
    col->addWidget(nombre);
    col->addWidget(etiqueta(QString(QChar(0xe8b5)) + u" "_s +
                                PiezasPendientes::fechaRelativa(f.createdAt, Reloj::actual().ahora()),
                            secundario, 12));
    auto* fila = new QHBoxLayout;
    fila->addWidget(etiqueta(PiezasPendientes::inicial(f.receptorNombre), receptor, 16, true));
    auto* quien = new QVBoxLayout;
    quien->addWidget(etiqueta(f.receptorNombre, titulo, 13, true));
    if (!f.receptorEmail.isEmpty())
        quien->addWidget(etiqueta(f.receptorEmail, secundario, 11));
    fila->addLayout(quien, 1);
    col->addLayout(fila);
    col->addStretch();
    for (QLabel* l : t->findChildren<QLabel*>())
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    // What hangs below depends on the visual state worked out by `aspecto`: a PDF button when
    // completed, a retry or a note in error, and nothing otherwise. A completed form may still
    // lack its PDF, and `_verPdf` answers that case with a message.
    if (a.estado == PiezasPendientes::EstadoVisual::completado) {
        auto* pdf = botonLleno(u"Ver PDF"_s, 0xe415, estadoCompletado);
        pdf->setObjectName(u"verPdf"_s);
        connect(pdf, &QPushButton::clicked, this, [this, id] { _verPdf(id); });
        col->addWidget(pdf);
    } else if (a.estado == PiezasPendientes::EstadoVisual::error) {
        if (f.reintentable()) {
            // The card is rebuilt while the retry runs, so the progress is kept in the screen's
            // set of ids. That is what holds the new button disabled and its text changed.
            const bool enCurso = _reintentando.contains(id);
            auto* reintentar =
                botonLleno(enCurso ? u"Reintentando…"_s : u"Reintentar envío"_s, 0xe5d5, a.color);
            reintentar->setObjectName(u"reintentar"_s);
            reintentar->setEnabled(!enCurso);
            connect(reintentar, &QPushButton::clicked, this, [this, id] { _reintentar(id); });
            col->addWidget(reintentar);
        } else {
            // With no answers saved from either side there is nothing to process again, so a text
            // takes the place of the button.
            auto* nota =
                etiqueta(u"Los adjuntos no llegaron a subirse: reenvíalo desde el formulario (tu borrador "
                         u"sigue en este dispositivo)."_s,
                         a.color, 12);
            nota->setWordWrap(true);
            nota->setObjectName(u"notaAdjuntos"_s);
            col->addWidget(nota);
        }
    }
    return t;
}
