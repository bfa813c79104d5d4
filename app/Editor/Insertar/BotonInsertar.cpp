#include "BotonInsertar.h"

#include "PanelInsertar.h"
#include "PiezasInsertar.h"

#include "Editor/Comun/PiezasPanelEditor.h"
#include "Editor/Comun/TokensInsertar.h"
#include "Kit/Efectos/SombraHorneada.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Desenfoque.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace TI = TokensInsertar;

namespace BotonInsertarInterno {

constexpr IconoMaterial mas{0xe145}; // add
constexpr double sigmaFondo = 3;
constexpr double escalaInicial = 0.97;
constexpr double subidaInicial = 0.025; // del alto del panel

// Lo que hay detrás tal cual y desenfocado.
struct Fondo
{
    QImage nitido;
    QImage desenfocado;
};

// Desenfocada a media resolución (el desenfoque cuesta la cuarta parte) y vuelta a su tamaño una vez, para
// que cada fotograma solo la copie.
QImage desenfocar(const QImage& nitida)
{
    const double dpr = nitida.devicePixelRatio();
    const QImage reducida = nitida.scaled(nitida.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage fondo = Desenfoque::aplicar(reducida, sigmaFondo * dpr / 2)
                       .scaled(nitida.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    fondo.setDevicePixelRatio(dpr);
    return fondo;
}

// La capa del menú, sobre la ventana entera: lo que había detrás desenfocado (sigma 3) y velado de negro
// al 18 %, con la opacidad de la animación; la sombra del panel (elevación 24) con su mismo movimiento; y el
// panel. Pinta entera lo de detrás (su captura nítida bajo la desenfocada): nada de la página se repinta
// mientras el menú se abre o está abierto. Un clic fuera del panel cierra.
class CapaMenu final : public QWidget
{
public:
    // `anfitrion`: lo que tapa (el navegador de la ventana o la ventana), que se captura ahora. El
    // desenfoque se hace justo después del primer fotograma, en el que aún no se ve (la opacidad empieza en
    // 0): el menú aparece sin esperarlo.
    CapaMenu(QWidget* anfitrion, std::function<void()> alCerrar) : _alCerrar(std::move(alCerrar))
    {
        setObjectName(u"capaMenuInsertar"_s);
        setAccessibleName(u"Cerrar"_s);
        setFocusPolicy(Qt::NoFocus);
        if (anfitrion->isVisible())
            _fondo.nitido = anfitrion->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        setAttribute(Qt::WA_OpaquePaintEvent, !_fondo.nitido.isNull());
        if (!_fondo.nitido.isNull())
            QMetaObject::invokeMethod(
                this,
                [this] {
                    _fondo.desenfocado = desenfocar(_fondo.nitido);
                    update();
                },
                Qt::QueuedConnection);
    }

    void fijarPanel(PanelInsertar* panel)
    {
        _panel = panel;
        colocar();
    }

    // El progreso con su curva; `enMovimiento` pone el efecto del panel (y lo quita al acabar).
    void aplicar(double e, bool enMovimiento)
    {
        _e = e;
        if (_panel) {
            if (enMovimiento && !_efecto) {
                _efecto = new EfectoEntradaPanel(_panel);
                _panel->setGraphicsEffect(_efecto);
            } else if (!enMovimiento && _efecto) {
                _panel->setGraphicsEffect(nullptr);
                _efecto = nullptr;
            }
            if (_efecto) {
                const double h = _panel->height();
                _efecto->fijar(e, escala(), desplazamiento(), std::ceil(h * subidaInicial) + 1);
            }
        }
        update();
    }

    double escala() const { return escalaInicial + (1 - escalaInicial) * _e; }
    double desplazamiento() const { return _panel ? -_panel->height() * subidaInicial * (1 - _e) : 0; }

protected:
    void resizeEvent(QResizeEvent*) override { colocar(); }

    void paintEvent(QPaintEvent* evento) override
    {
        QPainter p(this);
        p.setClipRegion(evento->region());
        const QRectF todo = QRectF(rect());
        if (_e < 1 && !_fondo.nitido.isNull())
            p.drawImage(todo, _fondo.nitido);
        if (_e <= 0.001)
            return;
        p.setOpacity(_e);
        if (!_fondo.desenfocado.isNull())
            p.drawImage(todo, _fondo.desenfocado);
        p.fillRect(todo, QColor::fromRgba(TI::velo));
        if (!_panel)
            return;
        // La sombra del panel sube con él (sin su escala, que en una sombra difuminada no se ve).
        p.setRenderHint(QPainter::Antialiasing);
        SombraHorneada::pintarElevacion(p, QRectF(_panel->geometry()).translated(0, desplazamiento()),
                                        PanelInsertar::radio, 24, QColor::fromRgba(TI::sombraPanel));
    }

    void mousePressEvent(QMouseEvent* evento) override
    {
        evento->accept();
        if (_panel && _panel->geometry().contains(evento->position().toPoint()))
            return;
        if (_alCerrar)
            _alCerrar();
    }

    void keyPressEvent(QKeyEvent* evento) override
    {
        if (evento->key() == Qt::Key_Escape && _alCerrar) {
            _alCerrar();
            return;
        }
        QWidget::keyPressEvent(evento);
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // Sin navegador, la capa es hija de la ventana y la sigue al cambiar de tamaño.
        if (objeto == parent() && evento->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return QWidget::eventFilter(objeto, evento);
    }

private:
    void colocar()
    {
        if (_panel)
            _panel->setGeometry(BotonInsertar::geometriaPanel(size()));
    }

    Fondo _fondo;
    std::function<void()> _alCerrar;
    QPointer<PanelInsertar> _panel;
    QPointer<EfectoEntradaPanel> _efecto;
    double _e = 0;
};

} // namespace BotonInsertarInterno

BotonInsertar::BotonInsertar(QList<HerramientaInsertar> herramientas, bool compacto, QWidget* padre)
    : QWidget(padre), _herramientas(std::move(herramientas)), _compacto(compacto),
      _anim(new Animacion(260ms, this)), _relleno(new Animacion(160ms, this)),
      _giro(new Animacion(200ms, this)), _tecla(new Animacion(160ms, this))
{
    setObjectName(u"botonInsertar"_s);
    setAccessibleName(u"Insertar"_s);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    _anim->setDuracionInversa(150ms);
    _anim->setCurva(Curva::salidaCubica());
    _anim->setCurvaInversa(Curva::entradaCubica());
    connect(_anim, &Animacion::cambiado, this, &BotonInsertar::alAnimar);
    connect(_anim, &Animacion::terminada, this, [this] {
        if (_cerrando)
            terminarCierre();
        else
            alAnimar();
    });
    // El giro frena al llegar en los dos sentidos: de vuelta, la salida cúbica vista al revés.
    _giro->setCurva(Curva::salidaCubica());
    _giro->setCurvaInversa(Curva::bezier(0.645, 0, 0.785, 0.39));
    for (Animacion* a : {_relleno, _giro, _tecla})
        connect(a, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    _rellenoDesde = _rellenoHasta = Tokens::conAlfa(TI::acento, TI::alfaReposo).rgba();
    _relleno->setValor(1);
    _tecla->setValor(1);
}

BotonInsertar::~BotonInsertar()
{
    if (_ayuda)
        Reloj::actual().cancelar(*_ayuda);
    delete _capa.data();
}

void BotonInsertar::fijarHerramientas(QList<HerramientaInsertar> herramientas)
{
    _herramientas = std::move(herramientas);
}

void BotonInsertar::fijarCompacto(bool compacto)
{
    if (compacto == _compacto)
        return;
    _compacto = compacto;
    updateGeometry();
    update();
}

PanelInsertar* BotonInsertar::panel() const
{
    return _panel;
}

QWidget* BotonInsertar::capa() const
{
    return _capa;
}

double BotonInsertar::progreso() const
{
    return _anim->valor();
}

QRect BotonInsertar::geometriaPanel(QSize ventana)
{
    const int w = std::min(ventana.width() - 32, 820);
    const int h = std::min(ventana.height() - 110, 560);
    const int arriba = std::clamp(ventana.height() - h - 16, 16, 76);
    return {(ventana.width() - w) / 2, arriba, w, h};
}

QSize BotonInsertar::sizeHint() const
{
    if (_compacto)
        return {9 + 20 + 9, alto};
    const double texto = QFontMetricsF(Tokens::fuente(14, 600)).horizontalAdvance(u"Insertar"_s);
    const double tecla = PiezasInsertar::tamanoTecla(u"/"_s).width();
    return {static_cast<int>(std::ceil(12 + 20 + 6 + texto + 8 + tecla + 8)), alto};
}

void BotonInsertar::abrir()
{
    using namespace BotonInsertarInterno;
    if (abierto())
        return;
    _focoAnterior = QApplication::focusWidget();
    _cerrando = false;
    // La capa va en el overlay del navegador de la ventana (encima de sus rutas); sin navegador, en la
    // ventana misma.
    Navegador* navegador = Navegador::raizDe(this);
    QWidget* anfitrion = navegador ? static_cast<QWidget*>(navegador) : window();
    auto* capa = new CapaMenu(anfitrion, [this] { cerrar(); });
    _capa = capa;
    auto* panel = new PanelInsertar(
        _herramientas, [this](const HerramientaInsertar& h) { _elegir(h); }, [this] { cerrar(); }, capa);
    _panel = panel;
    capa->fijarPanel(panel);
    if (navegador) {
        navegador->overlay()->insertar(capa, Overlay::Ajuste::Llenar);
    } else {
        capa->setParent(anfitrion);
        capa->setGeometry(anfitrion->rect());
        anfitrion->installEventFilter(capa);
        capa->show();
        capa->raise();
    }
    _anim->setValor(0);
    capa->aplicar(0, true);
    _anim->adelante();
    cambiarAspecto();
    // A escribir en seguida.
    panel->busqueda()->setFocus(Qt::PopupFocusReason);
}

void BotonInsertar::cerrar()
{
    if (!abierto() || _cerrando)
        return;
    _cerrando = true;
    _anim->atras();
    // Sin recorrido (ya en 0), `terminada` llegó dentro de `atras`.
}

void BotonInsertar::alAnimar()
{
    using namespace BotonInsertarInterno;
    if (_capa)
        static_cast<CapaMenu*>(_capa.data())->aplicar(_anim->valorCurvado(), _anim->animando() || _cerrando);
}

void BotonInsertar::terminarCierre()
{
    if (!_capa)
        return;
    const bool conFoco = _panel && _panel->busqueda()->hasFocus();
    if (_panel && _panel->busqueda()->hasFocus())
        _panel->busqueda()->clearFocus();
    QWidget* capa = _capa.data();
    _capa = nullptr;
    _panel = nullptr;
    _cerrando = false;
    if (Overlay* overlay = Overlay::de(capa); overlay && overlay->entradas().contains(capa)) {
        overlay->quitar(capa);
    } else {
        capa->hide();
        capa->deleteLater();
    }
    const QPointer<QWidget> anterior = std::exchange(_focoAnterior, nullptr);
    if (conFoco && anterior && anterior->isVisible() && anterior->window() == window())
        anterior->setFocus(Qt::OtherFocusReason);
    cambiarAspecto();
    emit cerrado();
}

void BotonInsertar::_elegir(const HerramientaInsertar& herramienta)
{
    MenuInsertar::anotarReciente(herramienta);
    // La acción corre mientras el menú se desvanece; es una copia (la herramienta es del panel).
    const std::function<void()> accion = herramienta.accion;
    cerrar();
    if (accion)
        accion();
}

void BotonInsertar::cambiarAspecto()
{
    const QRgb destino = abierto()
                             ? TI::acento
                             : Tokens::conAlfa(TI::acento, _encima ? TI::alfaEncima : TI::alfaReposo).rgba();
    if (destino != _rellenoHasta) {
        _rellenoDesde = Tokens::mezclar(_rellenoDesde, _rellenoHasta, _relleno->valor()).rgba();
        _rellenoHasta = destino;
        _relleno->setValor(0);
        _relleno->adelante();
    }
    const double giro = abierto() ? 1 : 0;
    if (_giro->valor() != giro &&
        (_giro->estado() != (giro > 0 ? Animacion::Estado::Adelante : Animacion::Estado::Atras)))
        _giro->animarHasta(giro, 200ms);
    const double tecla = abierto() ? 0 : 1;
    if (_tecla->valor() != tecla)
        _tecla->animarHasta(tecla, 160ms);
    update();
}

void BotonInsertar::paintEvent(QPaintEvent*)
{
    using namespace BotonInsertarInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja = QRectF(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::mezclar(_rellenoDesde, _rellenoHasta, _relleno->valor()));
    p.drawRoundedRect(caja, 10, 10);
    const QColor tinta = QColor::fromRgba(abierto() ? TI::panel : TI::acento);
    const double x0 = _compacto ? 9 : 12;
    // El más gira un octavo de vuelta y queda en aspa.
    p.save();
    p.translate(x0 + 10, caja.center().y());
    p.rotate(45 * _giro->valorCurvado());
    mas.pintar(p, QRectF(-10, -10, 20, 20), 20, tinta);
    p.restore();
    if (_compacto)
        return;
    const QFont fuente = Tokens::fuente(14, 600);
    const double texto = QFontMetricsF(fuente).horizontalAdvance(u"Insertar"_s);
    p.setFont(fuente);
    p.setPen(tinta);
    p.drawText(QRectF(x0 + 26, 0, texto + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, u"Insertar"_s);
    const double opacidad = _tecla->valor();
    if (opacidad <= 0)
        return;
    p.setOpacity(opacidad);
    const QSizeF tecla = PiezasInsertar::tamanoTecla(u"/"_s);
    PiezasInsertar::pintarTecla(p, {x0 + 26 + texto + 8, caja.center().y() - tecla.height() / 2}, u"/"_s);
}

void BotonInsertar::enterEvent(QEnterEvent*)
{
    _encima = true;
    cambiarAspecto();
    // La ayuda, tras 600 ms quieto encima.
    if (_ayuda)
        Reloj::actual().cancelar(*_ayuda);
    _ayuda = Reloj::actual().programar(600ms, this, [this] {
        _ayuda.reset();
        if (_encima)
            QToolTip::showText(mapToGlobal(QPoint(width() / 2, height() + 4)), u"Insertar elemento ( / )"_s,
                               this);
    });
}

void BotonInsertar::leaveEvent(QEvent*)
{
    _encima = false;
    _pulsado = false;
    if (_ayuda)
        Reloj::actual().cancelar(*_ayuda);
    _ayuda.reset();
    QToolTip::hideText();
    cambiarAspecto();
}

void BotonInsertar::mousePressEvent(QMouseEvent* evento)
{
    _pulsado = evento->button() == Qt::LeftButton;
}

void BotonInsertar::mouseReleaseEvent(QMouseEvent* evento)
{
    const bool pulsado = std::exchange(_pulsado, false);
    if (!pulsado || evento->button() != Qt::LeftButton || !rect().contains(evento->position().toPoint()))
        return;
    if (abierto())
        cerrar();
    else
        abrir();
}
