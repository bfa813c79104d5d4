/*
 * Lays out the update management page in one of three arrangements by width, and opens manuals on
 * a layer above it. Each resize goes through _disponer, which moves the same cards and panel into
 * new layouts only when the arrangement changes. In the wide arrangements a MedirAlto around the
 * cards reports their height, and an animation brings the user panel to that height. The last
 * measured height is kept across arrangements. The page is layer 0 of the stack, and _abrirManual
 * and cerrarManual hide and show it around the viewer.
 */
#include "GestionActualizacionesScreen.h"

#include "AsignacionUsuarios.h"
#include "HistorialVersiones.h"
#include "TarjetaCanal.h"
#include "TokensActualizaciones.h"

#include "Kit/Marco/BrandAppBar.h"

#include "Plataforma/Visores/VisorHtmlScreen.h"

#include <QBoxLayout>
#include <QEasingCurve>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;
namespace TA = TokensActualizaciones;

MedirAlto::MedirAlto(QWidget* hijo, AlCambiar alCambiar, QWidget* padre)
    : QLayout(padre), _alCambiar(std::move(alCambiar))
{
    setContentsMargins(0, 0, 0, 0);
    addWidget(hijo);
}

// QLayout leaves its items to the subclass, so the item is deleted here; the widget inside it is
// not.
MedirAlto::~MedirAlto()
{
    delete _item;
}

// Holds a single item: a new one replaces the previous one, which is deleted.
void MedirAlto::addItem(QLayoutItem* item)
{
    delete _item;
    _item = item;
}

// Ownership of the item passes to the caller, so the pointer is cleared to keep the destructor
// from deleting it again.
QLayoutItem* MedirAlto::takeAt(int indice)
{
    if (indice != 0 || !_item)
        return nullptr;
    QLayoutItem* item = _item;
    _item = nullptr;
    return item;
}

QSize MedirAlto::sizeHint() const
{
    return _item ? _item->sizeHint() : QSize();
}

QSize MedirAlto::minimumSize() const
{
    return _item ? _item->minimumSize() : QSize();
}

bool MedirAlto::hasHeightForWidth() const
{
    return _item && _item->hasHeightForWidth();
}

int MedirAlto::heightForWidth(int ancho) const
{
    return _item ? _item->heightForWidth(ancho) : -1;
}

void MedirAlto::setGeometry(const QRect& r)
{
    QLayout::setGeometry(r);
    if (!_item)
        return;
    _item->setGeometry(r);
    const int alto = r.height();
    // Changes of width or position alone are not reported: heights of 480, 480 and 512 in a row
    // schedule two notices, 480 and 512.
    if (_ultimo == alto)
        return;
    _ultimo = alto;
    // Después de esta pasada: quien escucha puede cambiar la disposición sin entrar en ella.
    QPointer<MedirAlto> yo(this);
    // The height is captured by value, while _alCambiar is read when the timer fires, so a
    // callback set in between is the one that gets the notice.
    QTimer::singleShot(0, this, [yo, alto] {
        if (yo && yo->_alCambiar)
            yo->_alCambiar(alto);
    });
}

GestionActualizacionesScreen::GestionActualizacionesScreen(ClienteBackend* cliente,
                                                           std::function<void()> volver, QWidget* padre)
    : AbridorManual({}, padre)
{
    setAbrir([this](const QString& titulo, const QString& html) { _abrirManual(titulo, html); });
    setObjectName(u"gestionActualizaciones"_s);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#gestionActualizaciones{background:%1}"_s.arg(QColor::fromRgba(TA::fondoPagina).name()));
    auto* raiz = new QWidget(this);
    auto* capaRaiz = new QVBoxLayout(raiz);
    capaRaiz->setContentsMargins(0, 0, 0, 0);
    capaRaiz->setSpacing(0);
    BrandAppBar::Opciones barra;
    barra.titulo = u"Gestión de actualizaciones"_s;
    barra.mostrarAtras = true;
    barra.alVolver = std::move(volver);
    barra.compacto = width() < anchoCompacto;
    _barra = new BrandAppBar(std::move(barra), raiz);
    capaRaiz->addWidget(_barra);

    _desplazable = new QScrollArea(raiz);
    _desplazable->setObjectName(u"paginaActualizaciones"_s);
    _desplazable->setFrameShape(QFrame::NoFrame);
    _desplazable->setWidgetResizable(true);
    _desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _contenido = new QWidget;
    _contenido->setObjectName(u"contenidoActualizaciones"_s);
    _contenido->setStyleSheet(
        u"#contenidoActualizaciones{background:%1}"_s.arg(QColor::fromRgba(TA::fondoPagina).name()));
    auto* capa = new QVBoxLayout(_contenido);
    capa->setContentsMargins(16, 16, 16, 16);
    capa->setSpacing(16);
    _arriba = new QWidget(_contenido);
    capa->addWidget(_arriba);
    _estable = new TarjetaCanal(cliente, {u"estable"_s, u"Estable"_s, u"Velmora Technology.exe"_s}, _arriba);
    _beta = new TarjetaCanal(cliente, {u"beta"_s, u"Beta"_s, u"Velmora Technology Beta.exe"_s}, _arriba);
    _bloque = new QWidget(_arriba);
    _bloque->setObjectName(u"bloqueTarjetas"_s);
    _panel = new AsignacionUsuarios(cliente, _arriba);
    _historial = new HistorialVersiones(cliente, _contenido);
    capa->addWidget(_historial);
    capa->addStretch(1);
    _desplazable->setWidget(_contenido);
    capaRaiz->addWidget(_desplazable, 1);

    _animAlto = new QVariantAnimation(this);
    _animAlto->setDuration(220);
    _animAlto->setEasingCurve(QEasingCurve::OutCubic);
    // In mode 0 the panel has a fixed height of its own, so values from the animation must not
    // reach it.
    connect(_animAlto, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (_modo > 0)
            _panel->setFixedHeight(v.toInt());
    });

    // StackAll leaves all layers visible instead of just the current one, which is why the page is
    // hidden and shown by hand around a manual.
    _capas = new QStackedLayout(this);
    _capas->setStackingMode(QStackedLayout::StackAll);
    _capas->addWidget(raiz);
    _disponer();
}

// Any code other than "beta" gives the stable card.
TarjetaCanal* GestionActualizacionesScreen::tarjeta(const QString& canal) const
{
    return canal == u"beta"_s ? _beta : _estable;
}

void GestionActualizacionesScreen::resizeEvent(QResizeEvent* evento)
{
    AbridorManual::resizeEvent(evento);
    _barra->setCompacto(width() < anchoCompacto);
    _disponer();
}

void GestionActualizacionesScreen::_disponer()
{
    // The 32 are the left and right margins of the content, 16 each. Mode 2 puts the cards side by
    // side with the panel to their right, mode 1 stacks the cards beside the panel, and mode 0 is
    // a single column. A width of 1352 leaves 1320 and gives mode 2, 1351 gives mode 1, 932 leaves
    // 900 and is still mode 1, and 931 gives mode 0.
    const int a = width() - 32;
    const int modo = a >= anchoLado ? 2 : a >= anchoDosColumnas ? 1 : 0;
    // Resizing within the same mode rebuilds nothing. _modo starts at -1, so the call from the
    // constructor always goes on.
    if (modo == _modo)
        return;
    _modo = modo;
    // A widget accepts no second layout while it has one, so the old ones go first. Deleting a
    // layout leaves its widgets alive, ready to be placed again.
    delete _arriba->layout();
    delete _bloque->layout();
    if (modo == 0) {
        _bloque->hide();
        auto* capa = new QVBoxLayout(_arriba);
        capa->setContentsMargins(0, 0, 0, 0);
        capa->setSpacing(16);
        // Takes the cards out of the container that a wide arrangement may have put them in, which
        // is inside the block just hidden.
        _estable->setParent(_arriba);
        _beta->setParent(_arriba);
        capa->addWidget(_estable);
        capa->addWidget(_beta);
        // Stopped before the fixed height is set; the two width calls after it undo the
        // setFixedWidth of the wide arrangements.
        _animAlto->stop();
        _panel->setMinimumWidth(0);
        _panel->setMaximumWidth(QWIDGETSIZE_MAX);
        _panel->setFixedHeight(altoPanelEstrecho);
        capa->addWidget(_panel);
    } else {
        auto* cartas = new QWidget(_bloque);
        cartas->setObjectName(u"cartas"_s);
        QBoxLayout* capaCartas = modo == 2 ? static_cast<QBoxLayout*>(new QHBoxLayout(cartas))
                                           : static_cast<QBoxLayout*>(new QVBoxLayout(cartas));
        capaCartas->setContentsMargins(0, 0, 0, 0);
        capaCartas->setSpacing(16);
        _estable->setParent(cartas);
        _beta->setParent(cartas);
        // Aligned to the top, each card keeps its own height rather than stretching to match the
        // other.
        capaCartas->addWidget(_estable, 1, Qt::AlignTop);
        capaCartas->addWidget(_beta, 1, Qt::AlignTop);
        // Las cartas de la disposición anterior, vacías ya, se van.
        for (QWidget* viejo : _bloque->findChildren<QWidget*>(u"cartas"_s, Qt::FindDirectChildrenOnly))
            if (viejo != cartas)
                viejo->deleteLater();
        QPointer<GestionActualizacionesScreen> vivo(this);
        // Built with _bloque as parent, it installs itself as that widget's layout and belongs to
        // it, so no pointer is kept.
        new MedirAlto(
            cartas,
            [vivo](int alto) {
                // A new MedirAlto reports its first height even if it equals the one measured in
                // an earlier arrangement; comparing with _altoMedido avoids an animation with no
                // change.
                if (!vivo || vivo->_altoMedido == alto)
                    return;
                vivo->_altoMedido = alto;
                if (vivo->_modo > 0) {
                    vivo->_animAlto->stop();
                    // Starts from the height the panel has now, so a new measure halfway through
                    // an animation continues without a jump.
                    vivo->_animAlto->setStartValue(vivo->_panel->height());
                    vivo->_animAlto->setEndValue(alto);
                    vivo->_animAlto->start();
                }
            },
            _bloque);
        _bloque->show();
        cartas->show();
        auto* capa = new QHBoxLayout(_arriba);
        capa->setContentsMargins(0, 0, 0, 0);
        capa->setSpacing(16);
        capa->addWidget(_bloque, 1, Qt::AlignTop);
        _panel->setFixedWidth(modo == 2 ? 400 : 360);
        // Uses the last measured height if there is one and 600 before the first measure; later
        // notices adjust it.
        _panel->setFixedHeight(_altoMedido.value_or(altoPanelInicial));
        capa->addWidget(_panel, 0, Qt::AlignTop);
    }
    // setParent hides a widget, so the cards must be shown again after being moved.
    _estable->show();
    _beta->show();
    _panel->show();
}

void GestionActualizacionesScreen::_abrirManual(const QString& titulo, const QString& html)
{
    // At most one manual is open: a new one replaces the viewer before it.
    if (_visor)
        _visor->deleteLater();
    QPointer<GestionActualizacionesScreen> vivo(this);
    auto* visor = new VisorHtmlScreen(
        titulo, html,
        [vivo] {
            if (vivo)
                vivo->cerrarManual();
        },
        true, this);
    _visor = visor;
    _capas->addWidget(visor);
    _capas->setCurrentWidget(visor);
    // Layer 0 is the page, which would otherwise stay visible under the viewer.
    _capas->widget(0)->hide();
    visor->show();
    visor->raise();
}

// Does nothing when no manual is open. It can be called from the viewer's own callback, so the
// viewer is deleted later, not while its code is still running.
void GestionActualizacionesScreen::cerrarManual()
{
    if (!_visor)
        return;
    _visor->hide();
    _visor->deleteLater();
    // Cleared by hand because a QPointer becomes null only on the actual deletion; until then
    // visorManual would still return the closed viewer.
    _visor.clear();
    _capas->widget(0)->show();
    _capas->setCurrentIndex(0);
}
