/*
 * The controls tab: it shows each device as a card with its graphs, setpoints, commands and
 * readings, and carries out the writes the user confirms. Any change of state ends in
 * reconstruir(), which builds the whole content anew from the controller and the tab's state
 * object, then swaps it for the old one. Since widgets last only one build, animations, graphs and
 * the texts last shown are kept in members by device or parameter and attached again to the new
 * widgets. While building, _contenido still points to the previous content, which is where the
 * transitions look for what was there before. Writes and the screenshot are coroutines that check
 * after each wait that the tab still exists.
 */
#include "ControlesTab.h"

#include "ApartadosControles.h"
#include "ChipsConfirmacion.h"
#include "FiltrosControles.h"
#include "PanelEdicionControl.h"
#include "PiezasControlesTab.h"
#include "TarjetaEquipoControles.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/Grafica/GraficaParametro.h"
#include "Vivo/Controles/ComponentesControles.h"
#include "Vivo/Controles/ControlesController.h"
#include "Vivo/Controles/DialogosEscritura.h"
#include "Vivo/Controles/Iconos/IconoParametroAnimado.h"
#include "Vivo/Controles/Iconos/TipoIcono.h"
#include "Vivo/Controles/InformeEscritura.h"

#include "Kit/Marco/CapturaApp.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Alarmas/FlujoChips.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/AvisoDravium.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/EstilosDetalle.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/PuntosCarga.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Vivo/Controles/TokensControles.h"

#include <QCoroTimer>

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace ControlesTabInterno {

// La flecha y el estado sin conexión de la cabecera de una tarjeta se cruzan en 220 ms.
const Relevo::Estilo estiloEstadoEquipo{.duracion = 220ms, .alineacion = Qt::AlignRight | Qt::AlignVCenter};
// "Cambiar" aparece y se va fundiéndose y escalando en 200 ms.
const Relevo::Estilo estiloCambiar{.duracion = 200ms, .escalaDesde = 0, .alineacion = Qt::AlignCenter};

} // namespace ControlesTabInterno

// A null almacen falls back to the shared instance, both for the state object and for the graphs,
// so the two work with the same store.
ControlesTab::ControlesTab(ControlesController* controller, bool puedeModificar,
                           PoliticaGraficas politicaGraficas, QWidget* padre, AlmacenCajas* almacen)
    : QWidget(padre), _controller(controller),
      _estado(new ControlesTabController(controller, puedeModificar,
                                         almacen ? almacen : &AlmacenCajas::instancia(), this)),
      _politica(std::move(politicaGraficas)), _almacen(almacen ? almacen : &AlmacenCajas::instancia()),
      _fundidoFiltros(new FundidoFiltros(this)), _chips(new ChipsConfirmacion(this)),
      _latido(new Animacion(260ms, this))
{
    setObjectName(u"controlesTab"_s);
    _raiz = new QVBoxLayout(this);
    _raiz->setContentsMargins(0, 0, 0, 0);
    _desplazable = new QScrollArea(this);
    _desplazable->setObjectName(u"listaControles"_s);
    _desplazable->setWidgetResizable(true);
    _desplazable->setFrameShape(QFrame::NoFrame);
    _desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _desplazable->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
    _desplazable->viewport()->setAutoFillBackground(false);
    _raiz->addWidget(_desplazable);
    // An animation at 1 is finished, so the pulse stays still until sumar() starts it.
    _latido->setValor(1);
    connect(_estado, &ControlesTabController::avisoVencido, this, [this] { reconstruir(); });
    reconstruir();
}

ControlesTab::~ControlesTab() = default;

bool ControlesTab::esMovil() const
{
    // The width that counts is the window's, not the tab's, so the compact layout follows the
    // window even if the tab takes up only part of it.
    const QWidget* ventana = window();
    return (ventana ? ventana->width() : width()) < anchoCompacto;
}

void ControlesTab::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // The content is rebuilt only when the width crosses the compact limit; within one mode the
    // layouts adapt by themselves.
    if (_movilConstruido && *_movilConstruido != esMovil())
        reconstruir();
}

void ControlesTab::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // The constructor may have run before the tab was placed in its final window, so the window is
    // watched from here and the mode is checked again. Showing the tab several times does no harm:
    // Qt keeps a single registration of the same filter.
    if (QWidget* ventana = window(); ventana && ventana != this)
        ventana->installEventFilter(this);
    if (_movilConstruido && *_movilConstruido != esMovil())
        reconstruir();
}

bool ControlesTab::eventFilter(QObject* objeto, QEvent* evento)
{
    // The window can change width without the tab getting a resize of its own. The rebuild waits
    // for the next turn of the event loop so that widgets are not replaced while the window is
    // still delivering its resize.
    if (objeto == window() && evento->type() == QEvent::Resize && _movilConstruido &&
        *_movilConstruido != esMovil())
        QTimer::singleShot(0, this, [this] { reconstruir(); });
    // The panel draws itself according to whether its field has focus, so it is refreshed in
    // place. A rebuild here would replace the very field that is gaining or losing focus. The
    // event then goes on to the field as usual.
    if (objeto == _campoEdicion.data()) {
        if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) {
            _estado->setCampoEnfocado(evento->type() == QEvent::FocusIn);
            if (PanelEdicionControl* panel = panelAbierto())
                panel->actualizar();
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// ─── Textos ─────────────────────────────────────────────────────────────────────────────────────

std::pair<QString, QString> ControlesTab::tituloYSubtitulo(const ParametroControl& parametro,
                                                           const QString& extra)
{
    // The description, when there is one, takes the title and pushes the name down to the
    // subtitle. Name "P1", description "Temperatura" and extra "0-50" give "Temperatura" over "P1
    // · 0-50"; without a description they give "P1" over "0-50".
    if (parametro.descripcion.isEmpty())
        return {parametro.nombre, extra};
    return {parametro.descripcion, extra.isEmpty() ? parametro.nombre : parametro.nombre + u" · "_s + extra};
}

QList<int> ControlesTab::repartirColumnas(const QList<int>& pesos)
{
    return ApartadosControles::repartirColumnas(pesos);
}

// ─── Filtros ────────────────────────────────────────────────────────────────────────────────────

void ControlesTab::setFiltroTipo(FiltroTipo filtro)
{
    _estado->setFiltroTipo(filtro);
    reconstruir();
}

void ControlesTab::setFiltroEquipo(std::optional<QString> controlUuid)
{
    _estado->setFiltroEquipo(std::move(controlUuid));
    reconstruir();
}

double ControlesTab::enfasisFiltro(const QString& grupo, const QString& segmento) const
{
    return _fundidoFiltros->enfasis(grupo, segmento);
}

// ─── Construcción ───────────────────────────────────────────────────────────────────────────────

void ControlesTab::reconstruir()
{
    // Read before the swap, because the new widget makes the bar start over; it is put back at the
    // end, limited by Qt to the new range.
    const int desplazamiento = _desplazable->verticalScrollBar()->value();
    // Las gráficas siguen vivas entre construcciones: se sacan antes de tirar el contenido viejo.
    for (auto& g : _graficas)
        if (g)
            g->setParent(nullptr);
    // Cleared before building: if this build opens a panel with a field, construirPanelEdicion()
    // sets it again; otherwise it must not keep pointing to the field of the old content.
    _campoEdicion = nullptr;
    // Built while the old content is still in place and _contenido still refers to it, since the
    // transitions search it for earlier widgets and take pictures of them.
    QWidget* nuevo = construirContenido();
    // setWidget() would delete the old content at once. Taking it out first and using
    // deleteLater() lets a click handler of one of its buttons, which may be what led here, finish
    // before the button disappears.
    QWidget* viejo = _desplazable->takeWidget();
    _desplazable->setWidget(nuevo);
    _contenido = nuevo;
    if (viejo)
        viejo->deleteLater();
    // A graph that was used in this build has a parent again. One still without a parent belongs
    // to a folded card, a filtered device or a parameter no longer graphed, and is destroyed;
    // entries whose graph has already died are dropped too.
    for (auto it = _graficas.begin(); it != _graficas.end();) {
        if (*it && !it.value()->parent()) {
            delete it.value().data();
            it = _graficas.erase(it);
        } else if (!*it) {
            it = _graficas.erase(it);
        } else {
            ++it;
        }
    }
    _desplazable->verticalScrollBar()->setValue(desplazamiento);
    _movilConstruido = esMovil();
    // It holds for one build only: the panel just opened plays its opening, and later rebuilds
    // with the same panel open do not repeat it.
    _panelNuevo = false;
    emit reconstruida();
}

QWidget* ControlesTab::construirContenido()
{
    using namespace PiezasControlesTab;
    // Created without a parent because the scroll area takes ownership of it in setWidget().
    auto* contenido = new QWidget;
    contenido->setObjectName(u"contenidoControles"_s);
    contenido->setAutoFillBackground(false);
    auto* columna = new QVBoxLayout(contenido);
    const bool movil = esMovil();
    // The cases go from less to more information: no controller, still loading, error, nothing
    // configured, and finally the cards. Each early return gives a complete content, so what
    // follows can count on a loaded controller without errors.
    if (!_controller) {
        columna->addWidget(tarjetaMensaje(u"Nada que mostrar con estos filtros."_s, contenido));
        return contenido;
    }
    if (!_controller->cargado()) {
        auto* centro = new QHBoxLayout;
        auto* giro = new Girador(32, Tokens::rojoMarca, contenido);
        giro->setObjectName(u"cargandoControles"_s);
        centro->addStretch(1);
        centro->addWidget(giro);
        centro->addStretch(1);
        columna->addStretch(1);
        columna->addLayout(centro);
        columna->addStretch(1);
        return contenido;
    }
    if (const auto& error = _controller->error()) {
        // The notice may outlive the controller, so the retry goes through a guarded pointer
        // instead of the bare member.
        QPointer<ControlesController> c(_controller);
        auto* aviso = new AvisoDravium(
            *error,
            [c] {
                if (c)
                    c->refrescar();
            },
            contenido);
        aviso->setObjectName(u"avisoDravium"_s);
        columna->addStretch(1);
        columna->addWidget(aviso, 0, Qt::AlignHCenter);
        columna->addStretch(1);
        return contenido;
    }
    if (_controller->sinConfigurar()) {
        auto* panel = new QWidget(contenido);
        panel->setObjectName(u"sinConfigurar"_s);
        panel->setMaximumWidth(460);
        auto* c = new QVBoxLayout(panel);
        c->setSpacing(10);
        auto* insignia = glifo(DialogosEscritura::iconoAjustes, 30, Tokens::rojoMarca, panel);
        insignia->setFixedSize(64, 64);
        insignia->setStyleSheet(u"color: "_s + Tokens::css(Tokens::rojoMarca) + u"; background: "_s +
                                Tokens::css(Tokens::rojoMarcaSuave) + u"; border-radius: 32px;"_s);
        c->addWidget(insignia, 0, Qt::AlignHCenter);
        auto* titulo = texto(u"Sin controles configurados"_s, Tokens::fuente(17, 700),
                             TokensControles::textoOscuro, panel);
        titulo->setAlignment(Qt::AlignCenter);
        c->addWidget(titulo);
        auto* explicacion = texto(u"Todavía no se ha marcado qué parámetros de esta instalación se muestran "
                                  "(consignas, comandos, lecturas...). Un administrador puede hacerlo en "
                                  "Planificación → editar la instalación → Controles visibles."_s,
                                  Tokens::fuente(13.5), TokensControles::gris, panel);
        explicacion->setObjectName(u"textoSinConfigurar"_s);
        explicacion->setWordWrap(true);
        explicacion->setAlignment(Qt::AlignCenter);
        c->addWidget(explicacion);
        // Centrado sin alineación: con ella la disposición le daría su ancho sugerido y el alto de ese ancho,
        // y el texto, partido en más líneas, se cortaría.
        auto* centro = new QHBoxLayout;
        centro->setContentsMargins(24, 0, 24, 0);
        centro->addStretch(1);
        // The stretch of 100 against 1 and 1 gives the panel nearly all the width until it reaches
        // its maximum of 460, and the rest is shared by the sides. In a row of 752 px that leaves
        // about 146 on each side.
        centro->addWidget(panel, 100);
        centro->addStretch(1);
        columna->addStretch(1);
        columna->addLayout(centro);
        columna->addStretch(1);
        return contenido;
    }

    const int margen = movil ? 16 : 24;
    columna->setContentsMargins(margen, margen, margen, margen);
    columna->setSpacing(0);
    // Título y captura.
    auto* filaTitulo = new QHBoxLayout;
    auto* titulo =
        texto(u"Control de equipos"_s, Tokens::fuente(19, 700), TokensControles::textoOscuro, contenido);
    titulo->setObjectName(u"tituloControles"_s);
    filaTitulo->addWidget(titulo, 1);
    auto* captura = botonContorno(u"Captura de la app"_s, iconoCamara, contenido);
    captura->setObjectName(u"botonCaptura"_s);
    captura->setEnabled(!_estado->capturando());
    if (_estado->capturando()) {
        // Made transparent rather than hidden: it keeps its place, so the title row does not move
        // in the captured picture.
        auto* efecto = new QGraphicsOpacityEffect(captura);
        efecto->setOpacity(0);
        captura->setGraphicsEffect(efecto);
    }
    connect(captura, &QPushButton::clicked, this, [this] { capturarApp(); });
    filaTitulo->addWidget(captura);
    columna->addLayout(filaTitulo);
    if (_estado->mostrarFiltroTipo() || _estado->mostrarFiltroEquipo()) {
        columna->addSpacing(16);
        // The filter bar is new in every build, but the fade object belongs to the tab and is
        // handed over, so its state carries on from one bar to the next.
        auto* filtros = new FiltrosControles(*_estado, _fundidoFiltros, movil,
                                             window() ? window()->width() : width(), contenido);
        connect(filtros, &FiltrosControles::tipoElegido, this,
                [this](FiltroTipo tipo) { setFiltroTipo(tipo); });
        connect(filtros, &FiltrosControles::equipoElegido, this,
                [this](const std::optional<QString>& uuid) { setFiltroEquipo(uuid); });
        columna->addWidget(filtros);
    }
    if (!_estado->puedeModificar()) {
        columna->addSpacing(16);
        auto* banda = new QWidget(contenido);
        banda->setObjectName(u"soloLectura"_s);
        banda->setAttribute(Qt::WA_StyledBackground);
        banda->setStyleSheet(u"#soloLectura { background: "_s + Tokens::css(TokensControles::ambarFondo) +
                             u"; border-radius: 10px; }"_s);
        auto* fila = new QHBoxLayout(banda);
        fila->setContentsMargins(14, 10, 14, 10);
        fila->setSpacing(8);
        fila->addWidget(glifo(iconoCandado, 16, TokensControles::ambarTexto, banda));
        auto* t =
            texto(u"Solo lectura: no tienes permiso para modificar los controles de esta instalación."_s,
                  Tokens::fuente(13, 500), TokensControles::ambarTexto, banda);
        t->setWordWrap(true);
        fila->addWidget(t, 1);
        columna->addWidget(banda);
    }
    // The list comes from the state object with the filters applied, so it can be empty even when
    // the controller has devices.
    const auto lista = _estado->equipos();
    if (lista.isEmpty()) {
        columna->addSpacing(16);
        columna->addWidget(tarjetaMensaje(u"Nada que mostrar con estos filtros."_s, contenido));
    }
    for (const auto& control : lista) {
        columna->addSpacing(16);
        columna->addWidget(construirTarjetaEquipo(control, contenido));
    }
    // Takes up the height left over, so that few cards stay at the top instead of spreading out.
    columna->addStretch(1);
    return contenido;
}

QWidget* ControlesTab::construirTarjetaEquipo(const ControlDravium& control, QWidget* padre)
{
    using namespace ControlesTabInterno;
    using namespace PiezasControlesTab;
    // The card is put together from top to bottom: header, offline notice, and the body if it is
    // unfolded. Notice and body pass through transicionAlto(), which compares them with the card
    // of the previous build.
    const bool desplegada = _estado->desplegada(control);
    const bool aviso = _estado->conAviso(control);
    auto* envoltura = new Sacudida(padre);
    envoltura->setObjectName(u"sacudida_"_s + control.uuid);
    // A reference to the pointer stored in the hash, so the animation created below stays there
    // for the next builds. It starts at 1, that is, finished: a card does not shake when it first
    // appears.
    Animacion*& anim = _animSacudida[control.uuid];
    if (!anim) {
        anim = new Animacion(460ms, this);
        anim->setValor(1);
    }
    envoltura->seguir(anim);

    auto* tarjeta = new TarjetaBlanca(14, envoltura);
    tarjeta->setObjectName(u"tarjeta_"_s + control.uuid);
    tarjeta->setProperty("desplegada", desplegada);
    auto* columna = new QVBoxLayout(tarjeta);
    columna->setContentsMargins(2, 1, 2, 3);
    columna->setSpacing(0);

    auto* cabecera = new CabeceraEquipo(
        desplegada, [this, uuid = control.uuid] { alternarDesplegado(uuid); }, tarjeta);
    cabecera->setObjectName(u"cabecera_"_s + control.uuid);
    auto* fila = new QHBoxLayout(cabecera);
    fila->setContentsMargins(18, 14, 16, 14);
    fila->setSpacing(8);
    auto* nombre = texto(control.nombre, Tokens::fuente(15, 700), TokensControles::textoOscuro, cabecera);
    nombre->setObjectName(u"nombreEquipo"_s);
    fila->addWidget(nombre, 1);
    // Created without a parent; it is handed to the relevo below, which crosses it with the one
    // from the previous build when the state text changes between enLinea and sinConexion.
    QWidget* estado = nullptr;
    if (!control.enLinea) {
        estado = new QWidget;
        estado->setObjectName(u"estadoSinConexion"_s);
        auto* f = new QHBoxLayout(estado);
        f->setContentsMargins(0, 0, 0, 0);
        f->setSpacing(8);
        f->addWidget(etiquetaEstado(u"Sin conexión"_s, QColor::fromRgba(TokensControles::gris), estado));
        f->addWidget(glifo(iconoNubeTachada, 18, TokensControles::gris, estado));
    } else {
        // Media vuelta al desplegarse y al plegarse (la animación es de la pestaña).
        GiroFlecha*& giro = _giroFlecha[control.uuid];
        // Created already in the card's present position, so the arrow does not turn the first
        // time it is seen.
        if (!giro)
            giro = new GiroFlecha(desplegada, this);
        giro->irA(desplegada);
        auto* flecha = new FlechaGiratoria(giro);
        flecha->setFixedSize(24, 24);
        flecha->setObjectName(u"flechaEquipo"_s);
        estado = flecha;
    }
    fila->addWidget(relevo(u"estado_"_s + control.uuid, estiloEstadoEquipo, estado,
                           control.enLinea ? u"enLinea"_s : u"sinConexion"_s, cabecera));
    columna->addWidget(cabecera);
    // Lo que había en la construcción anterior, para animar lo que aparece o desaparece.
    QWidget* tarjetaVieja =
        _contenido ? _contenido->findChild<QWidget*>(u"tarjeta_"_s + control.uuid) : nullptr;
    // El aviso se funde en 220 ms dentro de su cambio de alto de 260.
    const TransicionAlto transicionAviso{duracionAviso,
                                         Curva::salida(),
                                         duracionAviso,
                                         Curva::salida(),
                                         static_cast<double>(fundidoAviso.count()) /
                                             static_cast<double>(duracionAviso.count()),
                                         true};
    // What comes back may be the new notice, a shrinking picture of the one that has just gone, or
    // null when there is nothing to show.
    if (QWidget* a = transicionAlto(
            u"aviso_"_s + control.uuid,
            tarjetaVieja ? tarjetaVieja->findChild<QWidget*>(u"avisoSinConexion"_s) : nullptr, tarjetaVieja,
            aviso ? TarjetaEquipoControles::construirAvisoSinConexion(tarjeta) : nullptr, transicionAviso,
            tarjeta))
        columna->addWidget(a);

    QWidget* cuerpoViejo =
        tarjetaVieja ? tarjetaVieja->findChild<QWidget*>(u"cuerpo_"_s + control.uuid) : nullptr;
    const TransicionAlto transicionCuerpo{duracionCuerpo, Curva::salida(), duracionCuerpo, Curva::salida()};
    // When folded, only the picture of the body on its way out can be left, and only while its
    // animation lasts.
    if (!desplegada)
        if (QWidget* saliente = transicionAlto(u"cuerpo_"_s + control.uuid, cuerpoViejo, tarjetaVieja,
                                               nullptr, transicionCuerpo, tarjeta))
            columna->addWidget(saliente);

    if (desplegada) {
        auto* cuerpo = new QWidget(tarjeta);
        cuerpo->setObjectName(u"cuerpo_"_s + control.uuid);
        // The result is ignored because, given a new widget, the call returns that same widget. It
        // is made for its effect: starting the growth, or attaching the body to one already
        // running.
        transicionAlto(u"cuerpo_"_s + control.uuid, cuerpoViejo, tarjetaVieja, cuerpo, transicionCuerpo,
                       tarjeta);
        auto* c = new QVBoxLayout(cuerpo);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(0);
        const bool conLecturas = _estado->conLecturas();
        const bool conConsignas = _estado->conConsignas();
        const bool conComandos = _estado->conComandos();
        QList<ParametroControl> graficadas;
        QList<std::pair<CategoriaParametro, QList<ParametroControl>>> categorias;
        if (conLecturas) {
            // The order of this list is the order in which the categories appear on the card.
            for (auto cat : {CategoriaParametro::entradaAnalogica, CategoriaParametro::estado,
                             CategoriaParametro::salidaDigital, CategoriaParametro::configuracion,
                             CategoriaParametro::alarma, CategoriaParametro::otra}) {
                auto lista = _controller->deCategoria(control.uuid, cat);
                if (cat == CategoriaParametro::entradaAnalogica) {
                    QList<ParametroControl> resto;
                    // Analogue inputs are split in two: those marked as graphs are drawn at the
                    // top of the body, and the rest stay as plain rows in their category. No
                    // parameter appears in both places.
                    for (const auto& p : lista)
                        (_controller->esGrafica(control.uuid, p.id) ? graficadas : resto).append(p);
                    lista = resto;
                }
                if (!lista.isEmpty())
                    categorias.append({cat, lista});
            }
        }
        const auto instalacion = _controller->instalacionId().value_or(0);
        for (const auto& p : graficadas) {
            const QString clave = u"grafica_"_s + idDe(control.uuid, p.id);
            // The key joins device and parameter, so equal parameter ids in two devices do not
            // share a graph.
            QPointer<GraficaParametro>& g = _graficas[clave];
            if (!g) {
                g = new GraficaParametro(instalacion, control.uuid, p, _politica, _controller, _almacen);
                g->setObjectName(clave);
            } else {
                // An existing graph is reused and only given the fresh parameter and policy, which
                // keeps whatever it holds between builds.
                g->setParametro(p);
                g->setPolitica(_politica);
            }
            // Getting a parent is also what saves the graph from the clean-up at the end of
            // reconstruir(). Qt hides a widget when its parent changes, hence the setVisible()
            // that follows.
            g->setParent(cuerpo);
            g->setVisible(true);
            auto* margen = new QVBoxLayout;
            margen->setContentsMargins(16, 12, 16, 4);
            margen->addWidget(g);
            c->addLayout(margen);
        }
        QList<ApartadosControles::Apartado> apartados;
        const auto consignas =
            conConsignas ? _controller->consignasDe(control.uuid) : QList<ParametroControl>();
        const auto comandos = conComandos ? _controller->comandosDe(control.uuid) : QList<ParametroControl>();
        if (!consignas.isEmpty()) {
            // The rows are created without a parent and handed over to the section.
            QList<QWidget*> filas;
            for (const auto& p : consignas)
                filas.append(construirFilaConsigna(control, p, nullptr));
            apartados.append({u"Consignas"_s, static_cast<int>(consignas.size()),
                              ApartadosControles::construirApartado(u"Consignas"_s, filas, nullptr)});
        }
        if (!comandos.isEmpty()) {
            // Commands sit side by side, so they weigh as if there were two per line, rounded up:
            // 3 commands count as 2 rows and 5 as 3.
            apartados.append({u"Comandos"_s, static_cast<int>((comandos.size() + 1) / 2),
                              ApartadosControles::construirApartado(
                                  u"Comandos"_s, {construirComandos(control, comandos, nullptr)}, nullptr)});
        }
        for (const auto& [cat, lista] : categorias) {
            QList<QWidget*> filas;
            // Configuration parameters are listed among the readings but can be changed, so they
            // get the same row as a setpoint, with its button and panel.
            for (const auto& p : lista)
                filas.append(cat == CategoriaParametro::configuracion
                                 ? construirFilaConsigna(control, p, nullptr)
                                 : construirFilaLectura(control, p, nullptr));
            apartados.append({cat.etiqueta(), static_cast<int>(lista.size()),
                              ApartadosControles::construirApartado(cat.etiqueta(), filas, nullptr)});
        }
        if (!apartados.isEmpty())
            c->addWidget(ApartadosControles::construirApartados(apartados, !esMovil(), cuerpo));
        columna->addWidget(cuerpo);
    }
    auto* disposicion = new QVBoxLayout(envoltura);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->addWidget(tarjeta);
    return envoltura;
}

QWidget* ControlesTab::construirValorOCargando(const ControlDravium& control,
                                               const ParametroControl& parametro, QWidget* padre)
{
    using namespace PiezasControlesTab;
    // A parameter without a value has not been read yet or has none to show; dots take the place
    // of the text, and the texts remembered for the value animation are left untouched.
    if (!parametro.valor) {
        auto* puntos = new PuntosCarga(padre);
        puntos->setObjectName(u"cargandoValor_"_s + idDe(control.uuid, parametro.id));
        return puntos;
    }
    const QString t = textoDe(parametro, parametro.valor);
    const ClaveParametro clave{control.uuid, parametro.id};
    // This call has to come before the line below: it is the one that stores the previous text
    // when the value has changed.
    Animacion* anim = animacionValor(clave, t);
    auto* v = new ValorAnimado(t, _textosAnteriores.value(clave), anim, padre);
    v->setObjectName(u"valor_"_s + idDe(control.uuid, parametro.id));
    return v;
}

// Returns the animation of a value and restarts it only when its text differs from the last one
// shown. If "20" becomes "21", "20" is kept as the previous text and the animation starts from
// zero; another build with "21" leaves it running, and the new widget picks it up where it is. The
// first text of a parameter has nothing to compare with, so it appears still.
Animacion* ControlesTab::animacionValor(const ClaveParametro& clave, const QString& t)
{
    using namespace PiezasControlesTab;
    Animacion*& anim = _animValor[clave];
    if (!anim) {
        anim = new Animacion(ValorAnimado::duracion, this);
        anim->setValor(1);
    }
    const auto previo = _textosMostrados.constFind(clave);
    if (previo != _textosMostrados.cend() && *previo != t) {
        _textosAnteriores[clave] = *previo;
        arrancarDesdeCero(anim);
    }
    // Written after the comparison, since previo refers to the text stored here.
    _textosMostrados[clave] = t;
    return anim;
}

QWidget* ControlesTab::construirFilaLectura(const ControlDravium& control, const ParametroControl& parametro,
                                            QWidget* padre)
{
    using namespace PiezasControlesTab;
    const auto [titulo, subtitulo] = tituloYSubtitulo(parametro, u"Solo lectura"_s);
    auto* fila = ApartadosControles::construirFila(
        parametro, titulo, subtitulo, construirValorOCargando(control, parametro, nullptr), padre);
    fila->setObjectName(u"fila_"_s + idDe(control.uuid, parametro.id));
    return fila;
}

QWidget* ControlesTab::construirFilaConsigna(const ControlDravium& control, const ParametroControl& parametro,
                                             QWidget* padre)
{
    using namespace ControlesTabInterno;
    using namespace PiezasControlesTab;
    const ClaveParametro clave{control.uuid, parametro.id};
    const auto [titulo, subtitulo] = tituloYSubtitulo(parametro, parametro.rangoTexto());
    auto* derecha = new QWidget;
    auto* fila = new QHBoxLayout(derecha);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(10);
    // A write in progress wins over everything else in the row: the spinner replaces both value
    // and button, and the panel is not built even if the parameter is still being edited.
    const bool escribiendo = _controller->escribiendo(control.uuid, parametro.id);
    const bool editando = _estado->editandoA(clave);
    if (escribiendo) {
        auto* g = new Girador(18, Tokens::rojoMarca, derecha);
        g->setObjectName(u"escribiendo_"_s + idDe(control.uuid, parametro.id));
        fila->addWidget(g);
    } else {
        fila->addWidget(construirValorOCargando(control, parametro, derecha));
        if (_estado->puedeAjustar(control, parametro)) {
            // While editing, the relevo receives a null view with the state "oculto". It has to be
            // created all the same, because it is what fades out the button of the previous build.
            QPushButton* cambiar = nullptr;
            if (!editando) {
                cambiar = botonContorno(u"Cambiar"_s, {}, nullptr);
                cambiar->setObjectName(u"cambiar_"_s + idDe(control.uuid, parametro.id));
                // The lambda keeps copies of device and parameter, as the references received here
                // do not outlast the build.
                connect(cambiar, &QPushButton::clicked, this,
                        [this, control, parametro] { editar(control, parametro); });
            }
            fila->addWidget(relevo(u"cambiar_"_s + idDe(control.uuid, parametro.id), estiloCambiar, cambiar,
                                   cambiar ? u"visible"_s : u"oculto"_s, derecha));
        }
    }
    // Al cerrarse el panel encoge y se funde (240 ms, entrada cúbica); abrirse lo anima el propio panel.
    QWidget* filaVieja =
        _contenido ? _contenido->findChild<QWidget*>(u"fila_"_s + idDe(control.uuid, parametro.id)) : nullptr;
    // This can be the open panel, the picture of a panel that is closing, or null. Viejo is
    // searched inside the row of the previous build, so the row's object name and the panel's
    // "editor_" name are part of the mechanism and must be kept in step.
    QWidget* debajo = transicionAlto(
        u"panel_"_s + idDe(control.uuid, parametro.id),
        filaVieja ? filaVieja->findChild<QWidget*>(u"editor_"_s + idDe(control.uuid, parametro.id)) : nullptr,
        filaVieja, editando && !escribiendo ? construirPanelEdicion(control, parametro) : nullptr,
        {duracionAperturaPanel, Curva::salidaCubica(), duracionCierrePanel, Curva::entradaCubica(), 1.0},
        nullptr);
    // A setpoint's chip hangs from its own row, so it needs no title in front; commands do pass
    // one.
    QWidget* pie = construirConfirmacion(control, parametro, QString(), nullptr);
    auto* r = ApartadosControles::construirFila(parametro, titulo, subtitulo, derecha, padre, debajo, pie);
    r->setObjectName(u"fila_"_s + idDe(control.uuid, parametro.id));
    if (debajo)
        r->setFocusProxy(debajo);
    return r;
}

QWidget* ControlesTab::construirPanelEdicion(const ControlDravium& control, const ParametroControl& parametro)
{
    // _panelNuevo is true only in the build asked for by editar(), which tells the panel whether
    // it has just been opened. The pulse is shared by the whole tab and goes on when the panel is
    // rebuilt.
    auto* panel =
        new PanelEdicionControl(_estado, control, parametro, esMovil(), _latido, _panelNuevo, nullptr);
    connect(panel, &PanelEdicionControl::aplicarPedido, this,
            [this, control, parametro] { confirmarConsigna(control, parametro); });
    connect(panel, &PanelEdicionControl::cancelarPedido, this, &ControlesTab::cancelarEdicion);
    connect(panel, &PanelEdicionControl::pasoPedido, this,
            [this, parametro](double paso) { sumar(parametro, paso); });
    // Not every panel has a text field. If there is one, the tab filters its events to follow the
    // focus and remembers it to update its text in sumar().
    if (QLineEdit* campo = panel->campo()) {
        campo->installEventFilter(this);
        _campoEdicion = campo;
    }
    return panel;
}

PanelEdicionControl* ControlesTab::panelAbierto() const
{
    // The panel is found by climbing from its field, so there is no second pointer to keep up to
    // date. Without a field remembered, the result is null.
    for (QWidget* w = _campoEdicion ? _campoEdicion->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* panel = qobject_cast<PanelEdicionControl*>(w))
            return panel;
    return nullptr;
}

QWidget* ControlesTab::construirConfirmacion(const ControlDravium& control, const ParametroControl& parametro,
                                             const QString& prefijo, QWidget* padre)
{
    // The record is held in this variable for the whole call, because construir() receives only a
    // raw pointer to it.
    const auto registro = _controller->confirmacionDe(control.uuid, parametro.id);
    QPointer<ControlesController> c(_controller);
    // Returns null when the parameter has no confirmation. The close action carries the ids and
    // looks the record up again when pressed, so it does not depend on the record used to draw the
    // chip.
    return _chips->construir(
        registro.get(), ClaveParametro{control.uuid, parametro.id}, parametro, prefijo,
        [c, uuid = control.uuid, id = parametro.id] {
            if (c)
                c->descartarConfirmacion(uuid, id);
        },
        padre);
}

QWidget* ControlesTab::construirComandos(const ControlDravium& control,
                                         const QList<ParametroControl>& comandos, QWidget* padre)
{
    using namespace PiezasControlesTab;
    auto* area = new QWidget(padre);
    area->setObjectName(u"comandos_"_s + control.uuid);
    auto* columna = new QVBoxLayout(area);
    columna->setContentsMargins(14, 12, 14, 12);
    columna->setSpacing(8);
    // Los botones, en una línea que se parte al llegar al ancho (8 entre ellos y entre líneas).
    auto* fila = new FlujoChips(8, 8);
    columna->addLayout(fila);
    for (const auto& p : comandos) {
        const bool puede = _estado->puedeEscribirComandos(control);
        const bool enCurso = _controller->escribiendo(control.uuid, p.id);
        auto* boton = new QPushButton(area);
        boton->setObjectName(u"comando_"_s + idDe(control.uuid, p.id));
        // Disabled both without permission and while its own write is running, which prevents
        // sending the same command twice; the other commands remain available.
        boton->setEnabled(puede && !enCurso);
        boton->setCursor(Qt::PointingHandCursor);
        boton->setStyleSheet(u"QPushButton { background: "_s + Tokens::css(Tokens::rojoMarca) +
                             u"; border: none; border-radius: 10px; padding: 9px 14px; }"_s +
                             u"QPushButton:disabled { background: "_s +
                             Tokens::css(Tokens::conAlfa(Tokens::rojoMarca, 0.35).rgba()) + u"; }"_s);
        auto* interior = new QHBoxLayout(boton);
        interior->setContentsMargins(12, 8, 12, 8);
        interior->setSpacing(6);
        const QString titulo = tituloYSubtitulo(p, QString()).first;
        // The button has no text of its own, and during a write not even its label is there, so
        // the title is given to accessibility tools separately.
        boton->setAccessibleName(titulo);
        if (enCurso) {
            auto* g = new Girador(16, Tokens::blanco, boton);
            g->setObjectName(u"escribiendo_"_s + idDe(control.uuid, p.id));
            interior->addWidget(g, 0, Qt::AlignCenter);
        } else {
            auto* icono = new IconoParametroAnimado(
                tipoIconoParametro(p), 16,
                QColor::fromRgba(puede ? Tokens::blanco : TokensControles::grisDeshabilitado), std::nullopt,
                std::nullopt, boton);
            icono->setFixedSize(16, 16);
            icono->setObjectName(u"iconoComando"_s);
            // Icon and label let the pointer through, so the whole surface behaves as the button.
            icono->setAttribute(Qt::WA_TransparentForMouseEvents);
            interior->addWidget(icono);
            auto* t = texto(titulo, Tokens::fuente(13, 700), Tokens::blanco, boton);
            t->setAttribute(Qt::WA_TransparentForMouseEvents);
            interior->addWidget(t);
        }
        boton->setMinimumHeight(38);
        // QPushButton works out its size from its own text and icon, both empty here. The width
        // has to come from the inner layout, or the button could be narrower than its content.
        boton->setMinimumWidth(interior->sizeHint().width());
        connect(boton, &QPushButton::clicked, this, [this, control, p] { confirmarComando(control, p); });
        fila->addWidget(boton);
    }
    // The chips go in a second pass, below all the buttons. As they are no longer next to their
    // command, each carries its title in front.
    for (const auto& p : comandos)
        if (QWidget* chip = construirConfirmacion(control, p, tituloYSubtitulo(p, QString()).first, area))
            columna->addWidget(chip);
    return area;
}

// Decides how a piece of variable height comes or goes between two builds. Viejo is the piece in
// the previous content, habia says whether its container was already there, and nuevo is the piece
// in this build, or null if it is absent. It returns what must be placed in the layout. The state
// is kept by clave, so an animation continues through any rebuilds that happen meanwhile.
QWidget* ControlesTab::transicionAlto(const QString& clave, QWidget* viejo, bool habia, QWidget* nuevo,
                                      const TransicionAlto& t, QWidget* padre)
{
    CambioAlto& cambio = _cambiosAlto[clave];
    // There is one animation for both directions, so duration and curve are set again at each
    // start.
    const auto arrancar = [&](bool creciendo) {
        if (!cambio.anim)
            cambio.anim = new Animacion(t.entrada, this);
        cambio.creciendo = creciendo;
        cambio.anim->setDuracion(creciendo ? t.entrada : t.salida);
        cambio.anim->setCurva(creciendo ? t.curvaEntrada : t.curvaSalida);
        arrancarDesdeCero(cambio.anim);
    };
    if (nuevo) {
        // If the piece comes back while its picture was still shrinking, the picture is discarded
        // and the growth takes over.
        cambio.imagen = QPixmap();
        cambio.presente = true;
        // Solo lo que aparece en una tarjeta que ya estaba; el panel de edición crece por su cuenta.
        if (habia && !viejo && !clave.startsWith(u"panel_"_s))
            arrancar(true);
        // Checked on every build and not only when starting, so that a piece rebuilt halfway
        // through its growth goes on from the same height.
        if (cambio.anim && cambio.creciendo)
            crecerDesdeArriba(nuevo, cambio.anim, t.fundido, t.fundidoLineal);
        return nuevo;
    }
    // Solo una vez, al irse: lo de antes puede seguir vivo durante varias construcciones.
    if (std::exchange(cambio.presente, false) && habia && viejo && viejo->height() > 0) {
        // The old widget is about to be deleted, so what shrinks is a still picture of it.
        cambio.imagen = viejo->grab();
        arrancar(false);
    }
    // Nothing is left to show if no exit ever began, if the last movement was an entry, or if the
    // exit has ended. Returning null then frees the gap in the layout.
    if (!cambio.anim || cambio.creciendo || !cambio.anim->animando() || cambio.imagen.isNull())
        return nullptr;
    auto* saliente = new SalidaMenguante(cambio.imagen, cambio.anim, t.fundido, padre, t.fundidoLineal);
    saliente->setObjectName(u"saliente_"_s + clave);
    return saliente;
}

Relevo* ControlesTab::relevo(const QString& clave, const Relevo::Estilo& estilo, QWidget* vista,
                             const QString& estado, QWidget* padre)
{
    using namespace PiezasControlesTab;
    Animacion*& anim = _animRelevo[clave];
    if (!anim) {
        anim = new Animacion(estilo.duracion, this);
        anim->setValor(1);
    }
    const QString nombre = u"relevo_"_s + clave;
    // The previous relevo is found by its name in the old content. It must be handed over during
    // the build, while that content still exists, so that the new one can cross from the old view
    // to the new. It is null the first time, and the animation starts finished.
    auto* previo = _contenido ? _contenido->findChild<Relevo*>(nombre) : nullptr;
    auto* r = new Relevo(estilo, anim, padre);
    r->setObjectName(nombre);
    r->poner(vista, estado, previo);
    return r;
}

// ─── Acciones ───────────────────────────────────────────────────────────────────────────────────

void ControlesTab::alternarDesplegado(const QString& controlUuid)
{
    // The state object decides what the click means: ignore it, warn that the device is offline,
    // or fold or unfold the card. Only the last two lead to a rebuild.
    switch (_estado->alternarDesplegado(controlUuid)) {
    case ControlesTabController::Alternado::nada:
        return;
    case ControlesTabController::Alternado::sinConexion:
        avisarSinConexion(controlUuid);
        return;
    case ControlesTabController::Alternado::cambiado:
        reconstruir();
        return;
    }
}

void ControlesTab::avisarSinConexion(const QString& controlUuid)
{
    _estado->avisarSinConexion(controlUuid);
    // Started before the rebuild so that the new card is attached to a shake already under way.
    // The second attempt, after it, covers an animation that the rebuild itself has just created,
    // which is born at 1; one already running is below 1 and is not restarted.
    if (Animacion* anim = _animSacudida.value(controlUuid))
        arrancarDesdeCero(anim);
    reconstruir();
    if (Animacion* anim = _animSacudida.value(controlUuid); anim && anim->valor() >= 1)
        arrancarDesdeCero(anim);
}

void ControlesTab::editar(const ControlDravium& control, const ParametroControl& parametro)
{
    _estado->editar(control, parametro);
    // Set before the rebuild, which reads it and clears it.
    _panelNuevo = true;
    reconstruir();
    // Con la disposición ya hecha se sabe dónde queda el panel.
    QMetaObject::invokeMethod(this, &ControlesTab::llevarPanelALaVista, Qt::QueuedConnection);
}

// El panel abierto y su fila han de verse enteros: si su final queda por debajo de la vista, la lista
// baja lo justo (16 de margen), nunca tanto que la fila se salga por arriba, y lo hace al paso del
// crecimiento del panel (340 ms, salida cúbica); sin movimiento, de una vez.
void ControlesTab::llevarPanelALaVista()
{
    using namespace PiezasControlesTab;
    const auto& editando = _estado->editando();
    if (!editando || !_contenido)
        return;
    const QString id = idDe(editando->controlUuid, editando->parametroId);
    auto* fila = _contenido->findChild<QWidget*>(u"fila_"_s + id);
    auto* panel = fila ? fila->findChild<QWidget*>(u"editor_"_s + id) : nullptr;
    // The call arrives through the event queue, so the edit may have been cancelled, or the row
    // filtered out, in the meantime.
    if (!panel)
        return;
    constexpr int margen = 16;
    const int arriba = fila->mapTo(_contenido, QPoint(0, 0)).y();
    // La fila con el panel ya abierto del todo.
    const int abajo = arriba + fila->height() - panel->height() + panel->sizeHint().height();
    QScrollBar* barra = _desplazable->verticalScrollBar();
    const int alto = _desplazable->viewport()->height();
    const int actual = barra->value();
    if (abajo + margen <= actual + alto)
        return;
    _desplazamientoDesde = actual;
    // With that end at 520 and a view 400 high, the target is the smaller of 520 + 16 - 400 = 136
    // and 300 - 16 = 284, so 136. The second limit keeps the top of a tall row visible, and the
    // outer max prevents the list from ever moving up.
    _desplazamientoHasta = std::max(actual, std::min(abajo + margen - alto, arriba - margen));
    if (!movimientoActivo()) {
        // The bar cuts any value to its current maximum, so pending layout changes are applied
        // before asking for the position.
        _contenido->layout()->activate();
        barra->setValue(_desplazamientoHasta);
        return;
    }
    // Created and connected only once. The lambda reads start and target from members, so a later
    // opening only changes those two and starts again from zero.
    if (!_desplazamientoPanel) {
        _desplazamientoPanel = new Animacion(duracionAperturaPanel, this);
        _desplazamientoPanel->setCurva(Curva::salidaCubica());
        // El máximo de la barra crece con el panel: cada fotograma pide la posición de ese momento.
        connect(_desplazamientoPanel, &Animacion::cambiado, this, [this] {
            const double t = _desplazamientoPanel->valorCurvado();
            _desplazable->verticalScrollBar()->setValue(static_cast<int>(
                std::lround(_desplazamientoDesde + (_desplazamientoHasta - _desplazamientoDesde) * t)));
        });
    }
    _desplazamientoPanel->adelante(0);
}

void ControlesTab::cancelarEdicion()
{
    _estado->cancelarEdicion();
    reconstruir();
}

void ControlesTab::sumar(const ParametroControl& parametro, double paso)
{
    // The step is applied without a rebuild: the field receives the new text and the panel
    // refreshes itself, so the focus and the button being pressed stay where they are.
    _estado->sumar(parametro, paso);
    arrancarDesdeCero(_latido);
    if (_campoEdicion) {
        _campoEdicion->setText(_estado->campo());
        if (PanelEdicionControl* panel = panelAbierto())
            panel->actualizar();
    }
}

void ControlesTab::mostrarError(const QString& t)
{
    using namespace PiezasControlesTab;
    SnackBarUtils::mostrar(this, t, QString(QChar(iconoError.codigo())), QColor::fromRgba(Tokens::rojoMarca));
}

// Device and parameter are taken by value because the coroutine goes on after its caller has
// returned, when references could already be dangling. The same holds for confirmarComando().
QCoro::Task<> ControlesTab::confirmarConsigna(ControlDravium control, ParametroControl parametro)
{
    using namespace PiezasControlesTab;
    // El parámetro tal como está ahora en el controlador (el de la fila puede ser de una pasada anterior).
    parametro = _estado->vivo(control.uuid, parametro);
    const auto comprobacion = _estado->comprobarPropuesta(parametro);
    // When there is nothing to write, the reason is shown if there is one; an empty message ends
    // silently. The panel stays open in both cases.
    if (!comprobacion.escribe()) {
        if (!comprobacion.mensaje.isEmpty())
            mostrarError(comprobacion.mensaje);
        co_return;
    }
    // Read now, before the dialog and before cancelarEdicion() below ends the edit, so that what
    // is written is exactly the value the user saw and confirmed.
    const double valor = *_estado->propuesta(parametro);
    const bool configuracion = parametro.categoria == CategoriaParametro::configuracion;
    QPointer<ControlesTab> vivo(this);
    const auto respuesta = co_await confirmarEscritura(
        this, u"Aplicar"_s, control.nombre, tituloYSubtitulo(parametro, QString()).first,
        configuracion ? u"¿Cambiar el parámetro?"_s : u"¿Aplicar la consigna?"_s,
        textoDe(parametro, parametro.valor), textoDe(parametro, valor));
    // The dialog can be open for a long time, and the tab may be destroyed meanwhile, so vivo is
    // checked before touching any member. A dialog without an answer counts the same as a refusal,
    // and the edit remains as it was.
    if (!vivo || !respuesta || !*respuesta)
        co_return;
    _estado->cancelarEdicion();
    reconstruir();
    QPointer<ControlesController> c(_controller);
    if (!c)
        co_return;
    // The task is started but not awaited yet. QCoro tasks begin to run when called, which lets
    // the rebuild below happen with the write already under way.
    auto tarea = c->aplicarConsigna(parametro, control, valor);
    // Mientras se escribe, la fila muestra su giro.
    reconstruir();
    const auto resultado = co_await std::move(tarea);
    // Tab and controller can disappear separately during the write, and the report needs both.
    if (!vivo || !c)
        co_return;
    co_await informarEscrituraConfirmada(this, c, control.uuid, parametro, resultado);
}

QCoro::Task<> ControlesTab::confirmarComando(ControlDravium control, ParametroControl parametro)
{
    QPointer<ControlesTab> vivo(this);
    // A command has no value before or after, so both are left empty in the dialog. From here on
    // the steps are those of a setpoint, except that there is no panel to close.
    const auto respuesta = co_await confirmarEscritura(
        this, u"Enviar"_s, control.nombre, tituloYSubtitulo(parametro, QString()).first,
        u"¿Enviar el comando?"_s, std::nullopt, std::nullopt, true);
    if (!vivo || !respuesta || !*respuesta)
        co_return;
    QPointer<ControlesController> c(_controller);
    if (!c)
        co_return;
    auto tarea = c->ejecutarComando(parametro, control);
    reconstruir();
    const auto resultado = co_await std::move(tarea);
    if (!vivo || !c)
        co_return;
    co_await informarEscrituraConfirmada(this, c, control.uuid, parametro, resultado);
}

QCoro::Task<> ControlesTab::capturarApp()
{
    using namespace PiezasControlesTab;
    // A second click during a capture does nothing, so two captures never overlap.
    if (_estado->capturando())
        co_return;
    // The rebuild that follows draws the button transparent and disabled, and the wait gives that
    // state time to reach the screen.
    _estado->setCapturando(true);
    reconstruir();
    QPointer<ControlesTab> vivo(this);
    // Un fotograma pintado sin el botón.
    QTimer espera;
    espera.setSingleShot(true);
    espera.start(16);
    co_await espera;
    if (!vivo)
        co_return;
    const auto resultado = co_await capturarAppEnArchivo();
    if (!vivo)
        co_return;
    // Restored before looking at the result, so the button comes back after a failure too.
    _estado->setCapturando(false);
    reconstruir();
    if (!resultado) {
        // There are three endings: an error shows its text, a saved file shows its path, and a
        // success without a path shows no message.
        SnackBarUtils::mostrar(this, u"No se pudo hacer la captura: "_s + resultado.error(),
                               QString(QChar(iconoError.codigo())), QColor::fromRgba(Tokens::rojoMarca));
    } else if (resultado.valor()) {
        SnackBarUtils::mostrar(this, u"Captura guardada: "_s + *resultado.valor(),
                               QString(QChar(Iconos::checkCirculo.codigo())));
    }
}
