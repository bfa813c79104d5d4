/*
 * Builds the screen of link cards and the detail view of an open card. GestorEnlacesScreen keeps
 * one current view (loading, empty, grid or detail) and a text identity for it; a change in the
 * controller queues _repintar, which swaps the view with a cross-fade when the identity changes
 * and otherwise just synchronises it. VistaDetalle reads the controller's tabs, creates a page the
 * first time its tab is needed, and shows either the link's own diagram or a web page in the
 * summary. The top bar is worked out after the view because it asks the detail for its web page.
 * Controller and screen are held through QPointer in callbacks that can outlast them.
 */
#include "GestorEnlacesScreen.h"

#include "AsistenteGrupo/GrupoEnlacesFormScreen.h"
#include "Editor/Pagina/DiagramaEditorScreen.h"
#include "Kit/Efectos/FundidoCruzado.h"
#include "ListaInstalaciones/ListaInstalacionesScreen.h"
#include "MisInstalaciones/AparicionEscalada.h"
#include "MisInstalaciones/BarraPestanasDetalle.h"
#include "MisInstalaciones/FiltroEnlaces.h"
#include "MisInstalaciones/PestanasDetalle.h"
#include "MisInstalaciones/RejillaTarjetas.h"
#include "MisInstalaciones/SelectorTamano.h"
#include "Vivo/Visor/DiagramaEnlaceController.h"
#include "Vivo/Visor/DiagramaEnlaceVista.h"
#include "Vivo/Visor/VisorEnlaceController.h"

#include "Dravium/AlarmasController.h"
#include "Kit/Marco/BarraCarga.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Marco/TokensEstiloQt.h"
#include "Kit/Marco/TokensMensaje.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Rejilla/GridReordenable.h"
#include "Kit/Tokens.h"
#include "Main/Compartido/AlarmasSilenciadas.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Alarmas/DetalleAlarmaDialog.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/TokensGestorEnlaces.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/InstalacionFlotante.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Ruta.h"
#include "Plataforma/Web/VistaWeb.h"
#include "Vivo/Controles/ControlesController.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using namespace RegistrosGestor;

namespace GestorEnlacesScreenInterno {

// El editor del diagrama de un enlace (solo para administradores) con sus dependencias sobre el cliente del
// gestor: verdadero si se publicó.
QCoro::Task<bool> abrirEditor(QPointer<ClienteBackend> cliente, LectorInstalacion leer, QWidget* contexto,
                              qint64 enlaceId, QString titulo)
{
    // A client already destroyed gives false, the same answer as an editor that closed without
    // publishing.
    if (!cliente)
        co_return false;
    // Built before the first suspension, while the client has just been checked; it is then moved
    // into the editor, so nothing here touches the client again.
    DependenciasEditor dependencias = dependenciasEditor(cliente);
    co_return co_await DiagramaEditorScreen::abrir(contexto, std::move(dependencias), enlaceId,
                                                   std::move(titulo), std::move(leer));
}

// The size is in pixels, not points, and the weight is the numeric Qt scale (400 normal, 700
// bold), cast straight to QFont::Weight.
QFont fuente(int tamano, int peso)
{
    QFont f;
    f.setPixelSize(tamano);
    f.setWeight(static_cast<QFont::Weight>(peso));
    return f;
}

// QColor::name() writes "#rrggbb", so the alpha of the color is dropped: 0x80ff0000 paints as
// opaque #ff0000.
QLabel* etiqueta(const QString& texto, int tamano, int peso, QRgb color, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(fuente(tamano, peso));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setStyleSheet(u"color: %1"_s.arg(QColor::fromRgba(color).name()));
    return l;
}

// The icon is one character of the icon font, so the code must fit in a single UTF-16 unit, and
// the label shows the icon only while it keeps that font.
QLabel* glifo(char16_t codigo, int tamano, QRgb color, QWidget* padre)
{
    auto* l = new QLabel(QString(QChar(codigo)), padre);
    l->setFont(IconoMaterial::fuente(tamano));
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(u"color: %1"_s.arg(QColor::fromRgba(color).name()));
    return l;
}

// A stretch above and another below keep the bar and its text centred at whatever height the
// container has. The detail view reuses this widget under another object name.
QWidget* vistaCarga(QWidget* padre)
{
    auto* w = new QWidget(padre);
    w->setObjectName(u"vistaCarga"_s);
    auto* c = new QVBoxLayout(w);
    c->addStretch(1);
    c->addWidget(barraCarga(w), 0, Qt::AlignHCenter);
    c->addWidget(etiqueta(u"Cargando…"_s, 14, 500, TokensGestorEnlaces::textoVacio, w));
    c->addStretch(1);
    return w;
}

// Shown for the "empty" identity, which _calcularIdentidad gives just to users who are not
// administrators.
QWidget* vistaVacia(QWidget* padre)
{
    auto* w = new QWidget(padre);
    w->setObjectName(u"vistaVacia"_s);
    auto* c = new QVBoxLayout(w);
    c->addStretch(1);
    c->addWidget(glifo(0xe16f, 56, TokensGestorEnlaces::textoSinDato, w)); // link_off
    c->addWidget(etiqueta(u"No tienes accesos asignados"_s, 17, 700, TokensGestorEnlaces::tituloTarjeta, w));
    c->addWidget(etiqueta(u"Contacta con un administrador"_s, 13, 400, TokensGestorEnlaces::textoVacio, w));
    c->addStretch(1);
    return w;
}

// The parent is null by default because the bar's actions are created loose and handed over in
// BrandAppBar::Opciones. The text is white, so it needs the dark background of the bar.
QToolButton* botonBarra(char16_t codigo, const QString& ayuda, QWidget* padre = nullptr)
{
    auto* b = new QToolButton(padre);
    b->setText(QString(QChar(codigo)));
    b->setFont(IconoMaterial::fuente(22));
    b->setToolTip(ayuda);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(u"QToolButton { color: white; border: none; padding: 6px; }"_s);
    return b;
}

// Acción del diagrama junto a las pestañas: botón de contorno con su icono delante del texto, en `tinta`
// sobre fondo transparente; con el puntero, un velo de la misma tinta.
QPushButton* botonAccionDiagrama(const QString& nombre, QRgb tinta, QRgb borde, QWidget* padre)
{
    namespace E = TokensEstiloQt;
    // The hover veil takes its color from the ink, so a caller picks ink and border and the rest
    // follows.
    auto* b = new QPushButton(padre);
    b->setObjectName(nombre);
    QFont f = Tokens::fuente(13, 600);
    // Two families in one font: letters come from the first, and the icon's code, absent there,
    // falls back to the icon font. That lets a single text carry both.
    f.setFamilies({f.family(), IconoMaterial::fuente(16).family()});
    b->setFont(f);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(u"QPushButton { color: "_s + Tokens::css(tinta) +
                     u"; background: transparent; border: 1.2px solid "_s + Tokens::css(borde) +
                     u"; border-radius: "_s + QString::number(E::radioBoton) + u"px; padding: 6px 14px; }"_s +
                     u"QPushButton:hover { background: "_s +
                     Tokens::css(Tokens::conAlfa(tinta, E::veloContorno).rgba()) + u"; }"_s);
    return b;
}

// Needs a font with both families, like the one botonAccionDiagrama sets; with a plain text font
// the first character would have no icon to draw.
QString conIcono(IconoMaterial icono, const QString& texto)
{
    return QString(QChar(icono.codigo())) + u"  "_s + texto;
}

// Nothing is awaited here: it is a coroutine because accesoAlarmas in the diagram's parameters
// expects a task. If the controller is gone it returns a default AccesoAlarmas.
QCoro::Task<AccesoAlarmas> accesoDe(QPointer<GestorEnlacesController> estado, qint64 instalacion)
{
    AccesoAlarmas acceso;
    if (!estado)
        co_return acceso;
    // The controller looks installations up by text, so the number is turned into its decimal form
    // first.
    const auto [uuid, puede] = estado->accesoAlarmas(QString::number(instalacion));
    acceso.cloudId = uuid;
    acceso.puedeVer = puede;
    co_return acceso;
}

// ── Detalle de la tarjeta abierta ────────────────────────────────────────────────────────────────

//   ┌ pestañas: Diagrama | Alarmas | Control | Actividad ┐ (sin ningún permiso, sin pestañas)
//   ├ página: diagrama propio | página web | estado del controlador ┤
class VistaDetalle final : public QWidget
{
public:
    // _enlace is a copy taken on construction and never refreshed, so a later reload of the list
    // does not alter what this view shows. The copy is taken from _estado's list at the same
    // position that "Reintentar" selects again.
    VistaDetalle(GestorEnlacesController* estado, int posicion, QWidget* padre)
        : QWidget(padre), _estado(estado), _posicion(posicion), _enlace(estado->enlaces().value(posicion))
    {
        setObjectName(u"vistaDetalle"_s);
        // El diagrama en vivo crea las vistas web de sus modelos 3D y páginas al pintarlas: el fundido de la
        // apertura no lo pinta en una imagen (la foto de la rejilla se desvanece sobre él).
        VistaWeb::marcarAnfitrion(this);
        auto* c = new QVBoxLayout(this);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(0);
        _tiraPestanas = new QWidget(this);
        _tiraPestanas->setObjectName(u"tiraPestanas"_s);
        _tiraPestanas->setAttribute(Qt::WA_StyledBackground);
        _tiraPestanas->setStyleSheet(u"#tiraPestanas { background: white; }"_s);
        auto* fila = new QHBoxLayout(_tiraPestanas);
        _filaPestanas = fila;
        // The buttons do not exist yet: _exportar is still null, so this call sets the margins and
        // leaves the labels to rotularAcciones further down.
        colocarMargenes();
        _pestanas = new BarraPestanasDetalle(_tiraPestanas);
        _pestanas->setObjectName(u"pestanasDetalle"_s);
        fila->addWidget(_pestanas, 1);
        _accionesDiagrama = new QWidget(_tiraPestanas);
        auto* acciones = new QHBoxLayout(_accionesDiagrama);
        acciones->setContentsMargins(0, 0, 0, 0);
        acciones->setSpacing(8);
        namespace E = TokensEstiloQt;
        _exportar = GestorEnlacesScreenInterno::botonAccionDiagrama(u"exportarDiagrama"_s, E::contornoGris,
                                                                    E::bordeContornoGris, _accionesDiagrama);
        _editar = GestorEnlacesScreenInterno::botonAccionDiagrama(u"editarDiagrama"_s, E::contornoMarca,
                                                                  E::contornoMarca, _accionesDiagrama);
        acciones->addWidget(_exportar);
        acciones->addWidget(_editar);
        // Must be set before rotularAcciones, which reads it. From here on colocarMargenes
        // compares against it and relabels just when the window crosses the narrow width.
        _accionesEstrechas = window()->width() < Tokens::anchoEstrecho;
        rotularAcciones();
        fila->addWidget(_accionesDiagrama);
        c->addWidget(_tiraPestanas);
        _paginas = new QStackedWidget(this);
        c->addWidget(_paginas, 1);
        // While sincronizar is changing the bar, a selection it signals is ignored; otherwise the
        // update could write back into the controller it is reading from. The index is checked
        // against _ids because both lists share their order.
        connect(_pestanas, &BarraPestanasDetalle::elegida, this, [this](int i) {
            if (_sincronizando || i < 0 || i >= _ids.size())
                return;
            // Touching the tab already open does not notify the controller again.
            if (_ids[i] != _estado->tabDetalle())
                _estado->setTabDetalle(_ids[i]);
        });
        // _controlador is null in a link without its own diagram, and becomes null by itself if
        // the controller is destroyed, so one test covers both.
        connect(_exportar, &QPushButton::clicked, this, [this] {
            if (_controlador)
                _controlador->exportar(_exportar);
        });
        connect(_editar, &QPushButton::clicked, this, [this] {
            if (_controlador)
                _controlador->abrirEditor();
        });
        // En una ventana estrecha las páginas también se cambian deslizando en horizontal: se miran los
        // gestos que llegan a cualquier widget de las páginas, sin quitárselos.
        qApp->installEventFilter(this);
        // Needs the strip, the buttons and the page stack already created: it fills the first page
        // and decides what is visible.
        sincronizar();
    }

    // The application outlives this view, so the filter is taken off before the pages and members
    // it reads are torn down.
    ~VistaDetalle() override { qApp->removeEventFilter(this); }

    // Márgenes de la tira: 16 px a los lados en una ventana estrecha, 24 en otra; 12 arriba.
    void colocarMargenes()
    {
        const bool estrecha = window()->width() < Tokens::anchoEstrecho;
        const int lado = estrecha ? 16 : 24;
        _filaPestanas->setContentsMargins(lado, 12, lado, 0);
        // Relabelling happens just on crossing the narrow width, not on each pixel of a resize.
        // The null test serves the first call, made from the constructor before the buttons exist.
        if (_exportar && estrecha != _accionesEstrechas) {
            _accionesEstrechas = estrecha;
            rotularAcciones();
        }
    }

    // Las acciones del diagrama con su icono y su texto; en una ventana estrecha solo con el icono (el texto,
    // en la ayuda), para que los nombres de las pestañas quepan a su lado.
    void rotularAcciones()
    {
        const auto rotular = [this](QPushButton* boton, IconoMaterial icono, const QString& texto) {
            boton->setText(_accionesEstrechas ? QString(QChar(icono.codigo()))
                                              : GestorEnlacesScreenInterno::conIcono(icono, texto));
            boton->setToolTip(_accionesEstrechas ? texto : QString());
            // The accessible name is the full text in both layouts, because in the narrow one the
            // button's own text is just an icon character.
            boton->setAccessibleName(texto);
        };
        rotular(_exportar, Iconos::compartir, u"Exportar"_s);
        // A diagram that is still empty offers "Crear diagrama"; without a controller it stays on
        // "Editar diagrama", though the button is then hidden.
        const bool crear = _controlador && _controlador->vacio();
        rotular(_editar, crear ? Iconos::anadir : Iconos::editar,
                crear ? u"Crear diagrama"_s : u"Editar diagrama"_s);
    }

    // Null in a link with its own diagram and after an address that was not accepted.
    // _actualizarBarra relies on that to offer the reload button.
    VistaWeb* web() const { return _web; }

    // Un deslizamiento de `dx` (negativo: hacia la izquierda) pasa a la página siguiente o a la anterior
    // si es más horizontal que vertical y de al menos 60 px; solo en una ventana estrecha.
    bool deslizar(double dx, double dy)
    {
        // The horizontal part must be at least double the vertical one. With dx = -80 and dy = 30
        // it passes (80 ≥ 60 in both tests); with dy = 50 it does not, as 80 < 100, and counts as
        // a vertical scroll.
        if (window()->width() >= Tokens::anchoEstrecho || _ids.size() < 2 || std::abs(dx) < 60 ||
            std::abs(dx) < 2 * std::abs(dy))
            return false;
        // If the current tab is not on offer, indexOf gives -1 and the count starts at the first
        // one, the same fallback sincronizar uses.
        const int actual = static_cast<int>(std::max<qsizetype>(0, _ids.indexOf(_estado->tabDetalle())));
        // The ends do not wrap round: with three tabs, from index 2 a swipe to the left asks for
        // 3, is held at 2, and the next test returns false.
        const int siguiente = std::clamp(actual + (dx < 0 ? 1 : -1), 0, static_cast<int>(_ids.size()) - 1);
        if (siguiente == actual)
            return false;
        // Just the controller changes here; the page and the selected tab follow later through its
        // change signal and sincronizar.
        _estado->setTabDetalle(_ids[siguiente]);
        return true;
    }

protected:
    void resizeEvent(QResizeEvent* evento) override
    {
        QWidget::resizeEvent(evento);
        colocarMargenes();
    }

    // Returns false on every path, so the pages receive their presses and releases untouched and a
    // swipe can start on top of a button or a list.
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        const auto tipo = evento->type();
        if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseButtonRelease)
            return false;
        // The application filter also sees objects that are not widgets, such as the window
        // itself, and widgets outside this view, such as the bar or dialogs. Both are left out
        // here.
        auto* widget = qobject_cast<QWidget*>(objeto);
        if (!widget || !_paginas->isAncestorOf(widget))
            return false;
        // The cast is valid because the type was limited above to press and release, and both are
        // QMouseEvent.
        const auto* raton = static_cast<QMouseEvent*>(evento);
        if (raton->button() != Qt::LeftButton)
            return false;
        // Global coordinates are used because press and release may be delivered to different
        // widgets, whose local positions could not be subtracted.
        if (tipo == QEvent::MouseButtonPress)
            _inicioDeslizar = raton->globalPosition();
        else if (_inicioDeslizar) {
            const QPointF d = raton->globalPosition() - *_inicioDeslizar;
            // Cleared before acting. Qt offers an unaccepted release to the parent widgets in turn
            // and this filter sees it each time; without the reset, one gesture could move several
            // tabs.
            _inicioDeslizar.reset();
            deslizar(d.x(), d.y());
        }
        return false;
    }

public:
    // Brings the view in line with the controller: tabs, current page, summary and actions, in
    // that order. It runs on construction and on each repaint that keeps the same identity, so it
    // reuses what exists instead of creating it again.
    void sincronizar()
    {
        _sincronizando = true;
        const auto tabs = _estado->tabsOfrecidas();
        QStringList ids;
        for (const auto& [id, titulo] : tabs)
            ids.append(id);
        // The titles are set again just when the list of ids changes, so an ordinary repaint
        // leaves the bar's widgets alone.
        if (ids != _ids) {
            QStringList titulos;
            for (const auto& [id, titulo] : tabs)
                titulos.append(titulo);
            _pestanas->setTitulos(titulos);
            _ids = ids;
        }
        // With one tab or none the whole strip is hidden, and with it the diagram's actions, which
        // live inside it.
        _tiraPestanas->setVisible(_ids.size() > 1);
        // A tab that is no longer offered gives -1 and falls back to 0. With no tabs at all,
        // _ids.value(0) is an empty text, which pagina treats as the summary.
        const int indice = static_cast<int>(std::max<qsizetype>(0, _ids.indexOf(_estado->tabDetalle())));
        _pestanas->setActual(static_cast<int>(indice));
        _paginas->setCurrentWidget(pagina(_ids.value(indice)));
        // Goes before sincronizarAcciones because it is what creates the diagram and sets
        // _controlador, on which the visibility of the buttons depends.
        sincronizarResumen();
        sincronizarAcciones();
        _sincronizando = false;
    }

private:
    QString instalacion() const { return instalacionTexto(_enlace); }

    // El nombre de la instalación del enlace (el de la fila de instalaciones, no el que el cloud da a su
    // equipo, que puede servir a varias).
    QString nombreInstalacion() const
    {
        // Both the installation and its name may be missing; either case, or a name that is not
        // text, ends in an empty string.
        const Json* inst = FiltroEnlaces::instalacionDe(_enlace);
        const Json* nombre = inst ? campo(*inst, "nombre") : nullptr;
        return nombre && nombre->is_string() ? QString::fromStdString(nombre->get<std::string>()) : QString();
    }

    // An installation text that is empty or not a number gives nothing, rather than the 0
    // toLongLong returns on failure.
    std::optional<qint64> instalacionId() const
    {
        bool ok = false;
        const qint64 id = instalacion().toLongLong(&ok);
        return ok ? std::optional<qint64>(id) : std::nullopt;
    }

    // Pages are created on first use and kept, so going back to a tab finds it as it was left. The
    // key joins tab and installation: "alarmas" with installation "12" gives "alarmas_12", and an
    // empty id gives "resumen_12", the same page as "resumen".
    QWidget* pagina(const QString& id)
    {
        const QString clave = (id.isEmpty() ? u"resumen"_s : id) + u'_' + instalacion();
        if (QWidget* w = _paginasPorClave.value(clave))
            return w;
        QWidget* w = nullptr;
        if (id == u"alarmas"_s)
            w = PestanasDetalle::paginaAlarmas(_estado->alarmasController(), nombreInstalacion(), _paginas);
        else if (id == u"control"_s)
            w = PestanasDetalle::paginaControl(_estado->controlesController(),
                                               _estado->puede(u"modificar_controles"_s, instalacion()),
                                               _estado->politicaGraficas(), _paginas);
        else if (id == u"actividad"_s)
            w = PestanasDetalle::paginaActividad(_estado->actividadController(), _estado->esAdmin(),
                                                 _paginas);
        else
            w = resumen();
        w->setObjectName(clave);
        // The stack becomes the page's parent, so _paginasPorClave just points to pages and does
        // not own them.
        _paginas->addWidget(w);
        _paginasPorClave.insert(clave, w);
        return w;
    }

    // Sets _resumen as a side effect. Whoever uses _resumen has to go through pagina(u"resumen")
    // first, as sincronizarResumen does.
    QWidget* resumen()
    {
        _resumen = new QStackedWidget(_paginas);
        return _resumen;
    }

    // A snapshot of the controller's state, built afresh for the creation of the diagram and for
    // each update of it. A value the diagram must follow has to be filled in here.
    DiagramaEnlaceVista::Parametros parametrosDiagrama()
    {
        DiagramaEnlaceVista::Parametros p;
        // A link without an id counts as 0 for both the controller lookup and the parameters.
        const qint64 enlaceId = idDe(_enlace).value_or(0);
        p.controlador = _estado->controladorDiagrama(enlaceId);
        p.enlaceId = enlaceId;
        const Json* t = campo(_enlace, "titulo");
        p.titulo = t ? texto(*t).value_or(QString()) : QString();
        p.instalacionId = instalacionId();
        if (const Json* inst = campo(_enlace, "instalaciones"))
            if (const Json* u = campo(*inst, "cloud_dravium_uuid"); u && u->is_string())
                p.cloudUuid = QString::fromStdString(u->get<std::string>());
        p.token = _estado->tokenCloud();
        p.puedeEscribir = _estado->puede(u"modificar_controles"_s, instalacion());
        // Tells the diagram whether its tab is the one on screen; sincronizarResumen compares this
        // value to know when to update it.
        p.activo = _estado->tabDetalle() == u"resumen"_s;
        p.politicaGraficas = _estado->politicaGraficas();
        p.puedeVerAlarmas = _estado->puede(u"ver_alarmas"_s, instalacion());
        p.politicaAlarmas = _estado->alarmasController()->politica();
        p.esAdmin = _estado->esAdmin();
        // The function is stored in the parameters and may be called after the controller has
        // gone, hence a QPointer instead of _estado.
        QPointer<GestorEnlacesController> estado = _estado;
        p.accesoAlarmas = [estado](qint64 id) { return accesoDe(estado, id); };
        // Una alarma tocada en el historial del diagrama abre su detalle, como en la pestaña de alarmas.
        p.abrirAlarma = [](QWidget* contexto, const Alarma& alarma) {
            auto detalle = mostrarDetalleAlarma(contexto, alarma);
        };
        return p;
    }

    void sincronizarResumen()
    {
        // Makes sure _resumen exists even when the open tab is another one; on later calls it just
        // finds the stored page.
        pagina(u"resumen"_s);
        if (esDiagramaPropio(_enlace)) {
            // The diagram is created once and lives as long as this view. Later passes go to the
            // branch that updates its parameters.
            if (!_diagrama) {
                DiagramaEnlaceVista::Dependencias dependencias;
                dependencias.datos = new VisorEnlaceController(_estado->backend());
                dependencias.leerInstalacion = _estado->lectorInstalacion();
                // Solo un administrador entra al editor; al publicar, la vista se recarga.
                if (_estado->esAdmin()) {
                    // Client and reader are copied into the function so that it does not depend on
                    // this view, which may be closed while the editor is open.
                    QPointer<ClienteBackend> cliente = _estado->backend();
                    LectorInstalacion leer = _estado->lectorInstalacion();
                    dependencias.abrirEditor = [cliente, leer](QWidget* contexto, qint64 enlaceId,
                                                               QString titulo) {
                        return GestorEnlacesScreenInterno::abrirEditor(cliente, leer, contexto, enlaceId,
                                                                       std::move(titulo));
                    };
                }
                _diagrama = new DiagramaEnlaceVista(parametrosDiagrama(), dependencias, _resumen);
                _resumen->addWidget(_diagrama);
                // Taken from the diagram's own parameters, so the buttons act on the same
                // controller that feeds the diagram. Its changes refresh just the actions, without
                // a full repaint.
                _controlador = _diagrama->parametros().controlador;
                connect(_controlador, &DiagramaEnlaceController::cambiado, this,
                        [this] { sincronizarAcciones(); });
            } else if (_diagrama->parametros().activo != (_estado->tabDetalle() == u"resumen"_s) ||
                       _diagrama->parametros().token != _estado->tokenCloud()) {
                // Reached just when the tab went in or out of view or the cloud token changed.
                // Changes to the other parameters do not by themselves cause an update.
                _diagrama->actualizar(parametrosDiagrama());
            }
            _resumen->setCurrentWidget(_diagrama);
            return;
        }
        // A page that has already failed stays on the error view, and no new web view is created
        // on each repaint.
        if (_estado->detalleListo() && _estado->errorPagina()) {
            _resumen->setCurrentWidget(errorWeb());
            return;
        }
        // Una tarjeta web crea su vista y le pide la dirección; hasta que la vista la acepta se ve la
        // rueda, después la página (la franja bajo la barra sigue su carga).
        if (!_web) {
            _resumen->setCurrentWidget(cargandoWeb());
            const Json* url = campo(_enlace, "url");
            // A missing or non-text address becomes an empty string and goes through the same
            // filter; without a valid result the error is shown and no web view is created.
            const auto segura =
                GestorEnlacesController::urlSegura(url ? texto(*url).value_or(QString()) : QString());
            if (!segura) {
                // The controller is told of the failure, which the bar also reads, and the error
                // view is set here so as not to wait for another repaint.
                _estado->fallarPagina();
                _resumen->setCurrentWidget(errorWeb());
                return;
            }
            _web = new VistaWeb(_resumen);
            _web->setObjectName(u"web_ready"_s);
            _resumen->addWidget(_web);
            QPointer<GestorEnlacesController> estado = _estado;
            // Connected before the address is loaded, so that a loading notice sent during
            // cargarUrl is not lost.
            connect(_web, &VistaWeb::cargandoCambiado, this, [estado](bool cargando) {
                if (estado)
                    estado->setCargandoPagina(cargando);
            });
            // On refusal the pointer is cleared at once, although the widget goes later in the
            // event loop: null is what lets a retry create another view and what tells the bar
            // there is nothing to reload.
            if (!_web->cargarUrl(*segura)) {
                _web->deleteLater();
                _web = nullptr;
                _estado->fallarPagina();
                _resumen->setCurrentWidget(errorWeb());
                return;
            }
            // Los avisos al estado llegan dentro del repintado en curso, que no se repite: la vista se elige
            // aquí.
            _estado->paginaLista();
        }
        _resumen->setCurrentWidget(_estado->detalleListo() ? static_cast<QWidget*>(_web) : cargandoWeb());
    }

    // Created the first time it is needed and reused afterwards; it belongs to _resumen.
    QWidget* cargandoWeb()
    {
        if (!_cargandoWeb) {
            _cargandoWeb = vistaCarga(_resumen);
            _cargandoWeb->setObjectName(u"web_loading"_s);
            _resumen->addWidget(_cargandoWeb);
        }
        return _cargandoWeb;
    }

    // Created once, like the loading view, so the retry button is connected a single time.
    QWidget* errorWeb()
    {
        if (!_errorWeb) {
            _errorWeb = new QWidget(_resumen);
            _errorWeb->setObjectName(u"web_error"_s);
            auto* c = new QVBoxLayout(_errorWeb);
            c->addStretch(1);
            c->addWidget(glifo(0xf239, 56, TokensGestorEnlaces::textoSinDato, _errorWeb)); // signal_wifi_off
            c->addWidget(etiqueta(u"No se pudo cargar la página"_s, 17, 700,
                                  TokensGestorEnlaces::tituloTarjeta, _errorWeb));
            c->addWidget(etiqueta(u"Comprueba la conexión e inténtalo de nuevo"_s, 13, 400,
                                  TokensGestorEnlaces::textoVacio, _errorWeb));
            auto* reintentar = new QPushButton(u"Reintentar"_s, _errorWeb);
            reintentar->setObjectName(u"reintentar"_s);
            c->addWidget(reintentar, 0, Qt::AlignHCenter);
            c->addStretch(1);
            connect(reintentar, &QPushButton::clicked, this, [this] {
                // The old view has to go first: sincronizarResumen creates one and asks for the
                // address just while _web is null.
                if (_web) {
                    _web->deleteLater();
                    _web = nullptr;
                }
                _estado->seleccionarCard(_posicion);
            });
            _resumen->addWidget(_errorWeb);
        }
        return _errorWeb;
    }

    // Both buttons require a link with its own diagram and the summary tab open. Export also waits
    // for the diagram to be ready, and edit for the controller to allow it.
    void sincronizarAcciones()
    {
        const bool resumen = _estado->tabDetalle() == u"resumen"_s;
        // Evaluated first, so that _controlador is not dereferenced below when it is null.
        const bool conControlador = _controlador && esDiagramaPropio(_enlace);
        _exportar->setVisible(conControlador && resumen && _controlador->listo());
        const bool editable = conControlador && resumen && _controlador->puedeEditar();
        _editar->setVisible(editable);
        // The labels are renewed here because the diagram may have stopped being empty, which
        // turns "Crear" into "Editar".
        rotularAcciones();
    }

    // Not owned: the screen creates it as its own child.
    GestorEnlacesController* _estado;
    int _posicion;
    // Own copy of the link, so references into it stay valid when the controller reloads its list.
    Json _enlace;
    QWidget* _tiraPestanas = nullptr;
    QHBoxLayout* _filaPestanas = nullptr;
    BarraPestanasDetalle* _pestanas = nullptr;
    QWidget* _accionesDiagrama = nullptr;
    QPushButton* _exportar = nullptr;
    // The layout with which the labels were last written, not necessarily the window's current one
    // until colocarMargenes runs.
    bool _accionesEstrechas = false;
    QPushButton* _editar = nullptr;
    QStackedWidget* _paginas = nullptr;
    // A stack inside _paginas: it holds the diagram, or the web page with its loading and error
    // views.
    QStackedWidget* _resumen = nullptr;
    QHash<QString, QWidget*> _paginasPorClave;
    // Same order as the titles in _pestanas; an index in the bar is an index here.
    QStringList _ids;
    DiagramaEnlaceVista* _diagrama = nullptr;
    QPointer<DiagramaEnlaceController> _controlador;
    VistaWeb* _web = nullptr;
    QWidget* _cargandoWeb = nullptr;
    QWidget* _errorWeb = nullptr;
    bool _sincronizando = false;
    // Position of a left press inside the pages; empty when no gesture is under way.
    std::optional<QPointF> _inicioDeslizar;
};

} // namespace GestorEnlacesScreenInterno

// The short form passes default dependencies to the other constructor.
GestorEnlacesScreen::GestorEnlacesScreen(QString usuarioId, bool esAdmin, std::optional<qint64> enlaceAAbrir,
                                         std::function<void()> alAbrirEnlace, QWidget* padre)
    : GestorEnlacesScreen(std::move(usuarioId), esAdmin, enlaceAAbrir, std::move(alAbrirEnlace), {}, padre)
{}

GestorEnlacesScreen::GestorEnlacesScreen(QString usuarioId, bool esAdmin, std::optional<qint64> enlaceAAbrir,
                                         std::function<void()> alAbrirEnlace,
                                         GestorEnlacesController::Dependencias dependencias, QWidget* padre)
    : PantallaPestana(u"Mis Instalaciones"_s, padre), _usuarioId(std::move(usuarioId)), _esAdmin(esAdmin),
      _enlaceAAbrir(enlaceAAbrir), _alAbrirEnlace(std::move(alAbrirEnlace))
{
    escuchar(true, true, true);
    cuerpo()->setContentsMargins(0, 0, 0, 0);
    // takeAt gives up ownership of the layout item, so it must be deleted here. This empties the
    // base's layout so that _contenedor fills it without margins.
    while (cuerpo()->count() > 0)
        delete cuerpo()->takeAt(0);
    _contenedor = new QWidget(this);
    _contenedor->setObjectName(u"cuerpoGestor"_s);
    auto* capa = new QVBoxLayout(_contenedor);
    capa->setContentsMargins(0, 0, 0, 0);
    cuerpo()->addWidget(_contenedor, 1);
    // A link requested by the caller takes priority over the one in the environment variable.
    const auto pendiente = enlaceAAbrir ? enlaceAAbrir : enlaceDepuracion();
    QPointer<GestorEnlacesScreen> yo(this);
    _estado = new GestorEnlacesController(
        _usuarioId, _esAdmin, pendiente,
        [yo] {
            if (yo)
                yo->enlaceAbierto();
        },
        std::move(dependencias), this);
    // Queued because _repintar can replace the view. Run directly, it could do so in the middle of
    // a click handler belonging to that same view.
    connect(_estado, &GestorEnlacesController::cambiado, this, &GestorEnlacesScreen::_repintar,
            Qt::QueuedConnection);
    connect(_estado, &GestorEnlacesController::mensaje, this, &GestorEnlacesScreen::_mostrarMensaje);
    // The first view is painted by hand: the connection was made after the controller was built,
    // so anything it signalled before then was not heard.
    _repintar();
}

GestorEnlacesScreen::~GestorEnlacesScreen() = default;

// Accepts just a positive whole number: "15" opens link 15, while an unset variable, "0", "-3" or
// plain text gives nothing.
std::optional<qint64> GestorEnlacesScreen::enlaceDepuracion()
{
    bool ok = false;
    const qint64 id = qEnvironmentVariable("VELMORA_DEPURAR_ENLACE").toLongLong(&ok);
    return ok && id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

// The members are replaced before the controller is called, because enlaceAbierto reads
// _alAbrirEnlace at the moment the link opens and must find the new function.
void GestorEnlacesScreen::actualizar(std::optional<qint64> enlaceAAbrir, std::function<void()> alAbrirEnlace)
{
    _enlaceAAbrir = enlaceAAbrir;
    _alAbrirEnlace = std::move(alAbrirEnlace);
    QPointer<GestorEnlacesScreen> yo(this);
    _estado->actualizar(enlaceAAbrir, [yo] {
        if (yo)
            yo->enlaceAbierto();
    });
}

void GestorEnlacesScreen::enlaceAbierto()
{
    if (_alAbrirEnlace)
        _alAbrirEnlace();
}

// Without a fade in progress it returns 1.0, that is, the view counts as fully shown.
double GestorEnlacesScreen::fundidoCuerpo() const
{
    const FundidoCruzado* fundido = FundidoCruzado::de(_vista);
    return fundido ? fundido->progreso() : 1.0;
}

// Null while loading, when empty or with a card open; callers must check it.
GridReordenable* GestorEnlacesScreen::rejilla() const
{
    auto* r = dynamic_cast<RejillaTarjetas*>(_vista.data());
    return r ? r->grid() : nullptr;
}

void GestorEnlacesScreen::alBuscar()
{
    if (auto* r = dynamic_cast<RejillaTarjetas*>(_vista.data()); r && r->campoBusqueda())
        r->campoBusqueda()->setFocus(Qt::ShortcutFocusReason);
}

// With an overlay open the refresh is ignored, so the list does not change underneath it.
void GestorEnlacesScreen::alRefrescar()
{
    if (!_estado->overlay())
        _estado->cargarLinks();
}

void GestorEnlacesScreen::alVolverRaiz()
{
    _estado->volverRaiz();
}

// Called on each resize, but cheap: the width enters the bar's signature just as narrow or wide,
// so the bar is rebuilt on crossing that limit.
void GestorEnlacesScreen::resizeEvent(QResizeEvent* evento)
{
    PantallaPestana::resizeEvent(evento);
    _actualizarBarra();
}

RejillaTarjetas::Acciones GestorEnlacesScreen::_accionesRejilla()
{
    RejillaTarjetas::Acciones acciones;
    acciones.abrirInstalaciones = [this] {
        Navegador* navegador = Navegador::de(this);
        if (!navegador)
            return;
        QPointer<GestorEnlacesScreen> vivo(this);
        // The closing callback needs the page, which does not exist until after the callback is
        // built. The shared box is filled below, and its QPointer turns null if the page is
        // destroyed first.
        auto pagina = std::make_shared<QPointer<QWidget>>();
        auto* controlador = new ListaInstalacionesController(_estado->backend());
        auto* lista = new ListaInstalacionesScreen(controlador, [vivo, pagina](bool cambios) {
            if (!vivo)
                return;
            // Saca la ruta de la lista, aunque algo se haya abierto encima.
            if (Navegador* n = Navegador::de(vivo); n && *pagina)
                if (Ruta* ruta = n->rutaDe(*pagina))
                    n->sacarRuta(ruta);
            // The links are loaded again just if the list reported changes; closing it without any
            // leaves the grid as it is.
            if (cambios)
                vivo->_estado->cargarLinks();
        });
        *pagina = lista;
        navegador->empujar(lista);
    };
    // The task is not awaited: a QCoro coroutine starts at once and goes on by itself after its
    // Task is discarded.
    acciones.editarGrupo = [this](const Json& grupo) { _editarGrupo(grupo); };
    acciones.editarInstalacion = [this](qint64 instalacion) { _editarInstalacion(instalacion); };
    return acciones;
}

// The group is taken by value so that it lives in the coroutine's frame; a reference to the grid's
// data might not survive the wait for the dialog.
QCoro::Task<> GestorEnlacesScreen::_editarGrupo(nlohmann::ordered_json grupo)
{
    QPointer<GestorEnlacesScreen> vivo(this);
    const bool cambios = co_await mostrarGrupoFlotante(this, std::move(grupo));
    // After each wait the screen may have been destroyed, so vivo is checked before anything of it
    // is used.
    if (vivo && cambios)
        co_await vivo->_estado->recargarGrupos();
}

QCoro::Task<> GestorEnlacesScreen::_editarInstalacion(qint64 instalacion)
{
    QPointer<GestorEnlacesScreen> vivo(this);
    auto tarjeta = co_await _estado->cargarInstalacion(instalacion);
    // Checked before the result, since showing the error also needs a live screen.
    if (!vivo)
        co_return;
    if (!tarjeta.ok()) {
        SnackBarUtils::mostrar(this, u"No se pudo abrir la instalación"_s, u"\ue000"_s,
                               QColor::fromRgba(TokensMensaje::error));
        co_return;
    }
    const bool cambios = co_await mostrarInstalacionFlotante(this, tarjeta.valor(), true);
    if (vivo && cambios)
        vivo->_estado->cargarLinks();
}

// The order of the tests is the priority. Loading beats everything, and an open link beats its
// group, so position 3 inside group 7 gives "web_3" and closing the card returns to "grupo_7". Two
// states that need different widgets must not share a text.
QString GestorEnlacesScreen::_calcularIdentidad() const
{
    if (_estado->cargando())
        return u"loading"_s;
    // An administrator without links or groups is not sent to the empty view and goes on to the
    // tests below.
    if (_estado->enlaces().isEmpty() && _estado->grupos().isEmpty() && !_esAdmin)
        return u"empty"_s;
    if (_estado->indiceSeleccionado())
        return u"web_"_s + QString::number(*_estado->indiceSeleccionado());
    if (_estado->grupoAbierto())
        return u"grupo_"_s + QString::number(idDe(*_estado->grupoAbierto()).value_or(0));
    return u"grid"_s;
}

void GestorEnlacesScreen::_repintar()
{
    // A call that arrives during a repaint is dropped, because the view may be half replaced at
    // that point.
    if (_repintando)
        return;
    _repintando = true;
    const QString identidad = _calcularIdentidad();
    if (identidad != _identidad || !_vista) {
        // 360 ms de fundido cruzado, la nueva desde el 96 % de su tamaño.
        FundidoCruzado* fundido =
            FundidoCruzado::antesDeCambiar(_vista, std::chrono::milliseconds(360), 0.96);
        // The fade is requested before this, while the old view is still visible. The view is then
        // hidden at once, so that the two do not share the layout, and deleted from the event loop
        // in case one of its handlers is still running.
        if (_vista) {
            _vista->hide();
            _vista->deleteLater();
        }
        _identidad = identidad;
        if (identidad == u"loading"_s)
            _vista = GestorEnlacesScreenInterno::vistaCarga(_contenedor);
        else if (identidad == u"empty"_s)
            _vista = GestorEnlacesScreenInterno::vistaVacia(_contenedor);
        else if (identidad.startsWith(u"web_"_s))
            _vista = new GestorEnlacesScreenInterno::VistaDetalle(_estado, *_estado->indiceSeleccionado(),
                                                                  _contenedor);
        else
            _vista = new RejillaTarjetas(_estado, _accionesRejilla(), _contenedor);
        // Placed and shown before the fade follows it; if there is no fade, the view simply
        // appears.
        _contenedor->layout()->addWidget(_vista);
        _vista->show();
        if (fundido)
            fundido->seguir(_vista);
    } else if (auto* rejilla = dynamic_cast<RejillaTarjetas*>(_vista.data())) {
        // Same identity, same widget: just its contents are renewed, which keeps things such as
        // the loaded web page.
        rejilla->sincronizar();
    } else if (auto* detalle = dynamic_cast<GestorEnlacesScreenInterno::VistaDetalle*>(_vista.data())) {
        detalle->sincronizar();
    }
    // Last, because the bar looks in _vista for the web page, and a synchronisation may have just
    // created or dropped it.
    _actualizarBarra();
    _repintando = false;
}

void GestorEnlacesScreen::_actualizarBarra()
{
    const bool estrecho = width() < Tokens::anchoEstrecho;
    const Json* abierto = _estado->enlaceAbierto();
    QString titulo = u"Mis Instalaciones"_s;
    if (abierto) {
        const Json* t = campo(*abierto, "titulo");
        // An open link without a title leaves the bar blank, whereas a group without one keeps
        // "Mis Instalaciones".
        titulo = t ? texto(*t).value_or(QString()) : QString();
    } else if (_estado->grupoAbierto()) {
        if (const Json* t = campo(*_estado->grupoAbierto(), "titulo"); t && t->is_string())
            titulo = QString::fromStdString(t->get<std::string>());
    }
    // A group that was opened by force because it is the only one offers no way back.
    const bool atras = abierto || (_estado->grupoAbierto() && !_estado->grupoUnicoForzado());
    // Las mismas que cuenta su tarjeta en la rejilla: las que el cloud da por abiertas (activas; las
    // silenciadas no cuentan) sin las de las severidades silenciadas. La lista del controlador trae además
    // las de estado desconocido, que la tarjeta no lee.
    int alarmas = 0;
    // Of five visible alarms, one with an end date and one in a state other than active, three are
    // counted.
    if (abierto)
        for (const Alarma& a : AlarmasSilenciadas::visibles(_estado->alarmasController()->alarmas()))
            alarmas += !a.fin && a.estado == EstadoAlarma::activa ? 1 : 0;
    const QString tab = _estado->tabDetalle();
    // True when there is a saved order for the current context, the grid or a group; it decides
    // whether the reset button appears.
    const bool conOrden =
        !abierto && OrdenTarjetas::buscar(_estado->ordenTarjetas(), _estado->contextoOrden());
    auto* web = abierto ? dynamic_cast<GestorEnlacesScreenInterno::VistaDetalle*>(_vista.data()) : nullptr;
    const bool recargable = web && web->web() && _estado->detalleListo() && !_estado->errorPagina();
    // Joins the values the bar depends on into one text, such as "Mis Instalaciones|0|1|0|0|…" in
    // a narrow window. Anything new the bar shows must be added here, or its changes will not
    // reach the screen.
    const QString firma = QStringList{titulo,
                                      QString::number(atras),
                                      QString::number(estrecho),
                                      QString::number(abierto != nullptr),
                                      QString::number(alarmas),
                                      tab,
                                      QString::number(_estado->cargandoPagina()),
                                      QString::number(_estado->controlesController()->cargando()),
                                      QString::number(_estado->alarmasController()->cargando()),
                                      QString::number(conOrden),
                                      QString::number(recargable),
                                      _estado->tamanoTarjeta().nombre()}
                              .join(u'|');
    // With an overlay open the bar is not touched, and the signature is not stored either, so the
    // pending change is still seen as new on the next call.
    if (firma == _firmaBarra || _estado->overlay())
        return;
    _firmaBarra = firma;

    BrandAppBar::Opciones o;
    o.titulo = titulo;
    o.compacto = estrecho;
    o.elevacion = 3;
    o.mostrarAtras = atras;
    QPointer<GestorEnlacesController> estado = _estado;
    if (atras) {
        o.alVolver = [estado] {
            if (!estado)
                return;
            // Goes back one level at a time: first the card, and the group on the next press.
            if (estado->indiceSeleccionado())
                estado->cerrarCard();
            else
                estado->cerrarGrupo();
        };
    }
    // Forgets the last size shown, so that the selector created on returning to the grid has no
    // previous position to slide from.
    if (abierto)
        _tamanoMostrado.reset();
    // El botón de restablecer sigue desde cómo estaba en la barra de la rejilla anterior; tras una
    // tarjeta abierta (o la primera vez) se pone en su sitio sin animar.
    std::optional<double> ordenDesde;
    // Read before _botonOrden is cleared and the old bar replaced. Empty means there was no grid
    // bar before, so no animation; 0.0 means there was one without the button, so it grows from
    // nothing.
    if (_barraRejilla)
        ordenDesde = _botonOrden ? _botonOrden->progreso() : 0.0;
    _barraRejilla = !abierto;
    _botonOrden = nullptr;
    if (abierto) {
        if (alarmas > 0) {
            auto* contador =
                new QPushButton(alarmas == 1 ? u"● 1 alarma activa"_s
                                             : u"● "_s + QString::number(alarmas) + u" alarmas activas"_s);
            contador->setObjectName(u"contadorAlarmas"_s);
            contador->setCursor(Qt::PointingHandCursor);
            contador->setStyleSheet(u"QPushButton { color: white; background: %1; border-radius: 14px; "
                                    u"padding: 4px 12px; font-weight: 700; }"_s.arg(
                                        QColor::fromRgba(TokensGestorEnlaces::alarma).name()));
            connect(contador, &QPushButton::clicked, this, [estado] {
                if (estado)
                    estado->setTabDetalle(u"alarmas"_s);
            });
            o.acciones.append(contador);
        }
        // While the data is loading the button is left out. The loading flags are part of the
        // signature, so it comes back when they change.
        if (tab == u"control"_s && !_estado->controlesController()->cargando()) {
            auto* b = GestorEnlacesScreenInterno::botonBarra(0xe5d5, u"Actualizar controles"_s);
            connect(b, &QToolButton::clicked, this, [estado] {
                if (estado)
                    estado->controlesController()->refrescar();
            });
            o.acciones.append(b);
        } else if (tab == u"alarmas"_s && !_estado->alarmasController()->cargando()) {
            auto* b = GestorEnlacesScreenInterno::botonBarra(0xe5d5, u"Actualizar alarmas"_s);
            connect(b, &QToolButton::clicked, this, [estado] {
                if (estado)
                    estado->alarmasController()->refrescar();
            });
            o.acciones.append(b);
        } else if (tab == u"resumen"_s && !_estado->cargandoPagina() && recargable) {
            auto* b = GestorEnlacesScreenInterno::botonBarra(0xe5d5, u"Recargar"_s);
            // The page can be destroyed by a retry while this button is still in the bar, hence
            // the QPointer.
            QPointer<VistaWeb> pagina = web->web();
            connect(b, &QToolButton::clicked, this, [pagina] {
                if (pagina)
                    pagina->recargar();
            });
            o.acciones.append(b);
        }
        auto* progreso = new QProgressBar;
        progreso->setObjectName(u"progresoPagina"_s);
        progreso->setTextVisible(false);
        progreso->setFixedHeight(2);
        // A range from 0 to 0 is how QProgressBar shows activity without a known percentage; 0 to
        // 1 leaves it at rest, and the next line hides it.
        progreso->setRange(0, _estado->cargandoPagina() ? 0 : 1);
        progreso->setVisible(_estado->cargandoPagina());
        o.inferior = progreso;
    } else {
        // Also created when there is no saved order but the previous button was still visible:
        // from 1.0 it is built again so it can fade out, while from 0.0 there is nothing to
        // remove.
        if (conOrden || (ordenDesde && *ordenDesde > 0)) {
            auto* b = GestorEnlacesScreenInterno::botonBarra(0xe053, u"Volver al orden alfabético"_s);
            b->setObjectName(u"restablecerOrden"_s);
            connect(b, &QToolButton::clicked, this, [estado] {
                if (estado)
                    estado->restablecerOrden();
            });
            // Entra y sale fundiéndose y escalando con un ease que rebasa.
            _botonOrden = new AparicionEscalada(b, conOrden, ordenDesde);
            o.acciones.append(_botonOrden);
        }
        if (!estrecho) {
            // El selector nuevo parte de lo que mostraba el anterior: el pulgar y los colores se deslizan.
            auto* selector = new SelectorTamano(_estado->tamanoTarjeta(), _tamanoMostrado);
            // Updated after the new selector has received the old value, which is the one it
            // slides from. In a narrow window it is not touched and keeps the last size shown.
            _tamanoMostrado = _estado->tamanoTarjeta();
            connect(selector, &SelectorTamano::pedido, this, [estado](TamanoTarjeta t) {
                if (estado)
                    estado->cambiarTamano(t);
            });
            o.acciones.append(selector);
        }
    }
    setBarra(std::move(o));
}

void GestorEnlacesScreen::_mostrarMensaje(const GestorEnlacesController::Mensaje& mensaje)
{
    SnackBarUtils::mostrar(this, mensaje.texto, mensaje.icono, QColor::fromRgba(mensaje.fondo));
}
