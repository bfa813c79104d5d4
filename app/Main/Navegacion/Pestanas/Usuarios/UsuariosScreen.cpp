/*
 * Shows the searchable user list, split into administrators and normal users, and the full-size
 * screens that slide over it. Data flows one way: the search field, reloads and deletions go to
 * the controller, and its cambiado signal makes _construirLista rebuild the rows. abrirOverlay and
 * volverLista manage the single overlay, with _tipoOverlay telling which one is open and
 * _barraOculta whether the tab bar is hidden. _colocarDeslizado derives the positions of list and
 * overlay from the animation value. Asynchronous methods hold a QPointer to the screen, as it may
 * be destroyed while they wait.
 */
#include "UsuariosScreen.h"

#include "Actualizaciones/GestionActualizacionesScreen.h"
#include "CrearUsuarioScreen.h"
#include "GestorCarrusel/GestorCarruselRepositorio.h"
#include "GestorCarrusel/GestorCarruselScreen.h"
#include "GruposRepositorio.h"
#include "GruposScreen.h"
#include "PermisosSubcarpetaScreen.h"
#include "PiezasUsuarios.h"
#include "ReglasUsuarios.h"
#include "SolicitudesPendientesScreen.h"
#include "TokensUsuarios.h"
#include "UsuarioDetalle/UsuarioDetalleScreen.h"
#include "UsuariosController.h"
#include "UsuariosRepositorio.h"

#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using PiezasUsuarios::BotonAccion;
using PiezasUsuarios::BotonSolicitudes;
using PiezasUsuarios::FilaUsuario;

namespace UsuariosScreenInterno {

namespace T = TokensUsuarios;

constexpr IconoMaterial anadirPersona{0xe7fe};
constexpr IconoMaterial grupo{0xe7ef};
constexpr IconoMaterial fotos{0xe413};
constexpr IconoMaterial actualizar{0xe62a};
constexpr IconoMaterial buscarIcono{0xe8b6};
constexpr IconoMaterial personas{0xe7fb};
constexpr IconoMaterial borrar{0xe872};

QFont fuente(double px, QFont::Weight peso = QFont::Normal)
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), px, peso);
}

// Fondo liso de un widget con un color.
class Fondo final : public QWidget
{
public:
    Fondo(QRgb color, QWidget* padre) : QWidget(padre), _color(color) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(_color));
    }

private:
    QRgb _color;
};

// El marco de la lista y del overlay: coloca los dos cada vez que cambia de tamaño.
class Marco final : public QWidget
{
public:
    using QWidget::QWidget;
    std::function<void()> alCambiarTamano;

protected:
    // The callback runs after the base class has handled the event, so width() and height()
    // already give the new size. With no callback set, the frame just resizes.
    void resizeEvent(QResizeEvent* evento) override
    {
        QWidget::resizeEvent(evento);
        if (alCambiarTamano)
            alCambiarTamano();
    }
};

// La barra blanca de la búsqueda, con su línea de abajo.
class BarraBusqueda final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(T::fondoBarra));
        // The line takes the last pixel row inside the bar: with a height of 64 it is drawn at y =
        // 63, so it adds nothing to the layout.
        p.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(T::lineaFila));
    }
};

// El dibujo de la lista vacía: el icono de personas en un disco tintado.
class DiscoVacio final : public QWidget
{
public:
    explicit DiscoVacio(QWidget* padre) : QWidget(padre) { setFixedSize(88, 88); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(T::acentoSuave));
        p.drawEllipse(QRectF(rect()));
        // The icon gets the same rectangle as the disc but a size of 44, half of the 88 pixels,
        // which leaves a wide tinted ring around it.
        personas.pintar(p, QRectF(rect()), 44, QColor::fromRgba(T::acento));
    }
};

// Detalle and Ninguna deliberately share the tab's own title. The switch has no default, so
// compilers that check enum switches can point out a value added later.
QString tituloOverlay(UsuariosScreen::Overlay tipo)
{
    using O = UsuariosScreen::Overlay;
    switch (tipo) {
    case O::Grupos:
        return u"Gestionar grupos"_s;
    case O::Carrusel:
        return u"Gestor de carrusel"_s;
    case O::Actualizaciones:
        return u"Gestión de actualizaciones"_s;
    case O::Solicitudes:
        return u"Solicitudes pendientes"_s;
    case O::Detalle:
    case O::Ninguna:
        break;
    }
    return u"Usuarios y Configuración"_s;
}

} // namespace UsuariosScreenInterno

UsuariosScreen::UsuariosScreen(UsuariosRepositorio* repositorio, Personificar personificar, QString usuarioId,
                               bool esAdmin, QWidget* padre)
    : PantallaPestana(u"Usuarios y Configuración"_s, padre), _personificar(std::move(personificar)),
      _usuarioId(std::move(usuarioId)), _esAdmin(esAdmin), _repositorio(repositorio),
      _controlador(new UsuariosController(_repositorio, this)),
      _deslizar(new Animacion(duracionDeslizar, this))
{
    setObjectName(u"usuariosScreen"_s);
    // Ownership is taken only if nobody has it. A repository that already has a parent stays with
    // that parent, which must then keep it alive as long as this screen uses it.
    if (!_repositorio->parent())
        _repositorio->setParent(this);
    _deslizar->setCurva(Curva::entradaSalidaCubica());
    connect(_deslizar, &Animacion::cambiado, this, [this] { _colocarDeslizado(); });
    connect(_controlador, &UsuariosController::cambiado, this, [this] { _construirLista(); });
    // The widgets must exist before the calls below: _construirLista uses _solicitudes, _pila and
    // _capaColumna without checking them. The reload comes last, so its signals find a finished
    // screen.
    _construir();
    _ponerBarra();
    _construirLista();
    escuchar(true, true, true);
    recargar();
}

UsuariosScreen::~UsuariosScreen() = default;

void UsuariosScreen::_construir()
{
    using namespace UsuariosScreenInterno;
    // takeAt hands the layout item over to the caller, so it has to be deleted here. The loop
    // leaves the tab's body empty for the frame that fills it.
    while (QLayoutItem* i = cuerpo()->takeAt(0))
        delete i;
    cuerpo()->setContentsMargins(0, 0, 0, 0);
    auto* marco = new Marco(this);
    marco->setObjectName(u"marcoUsuarios"_s);
    marco->alCambiarTamano = [this] { _colocarDeslizado(); };
    _marco = marco;
    cuerpo()->addWidget(_marco, 1);
    // The list view is a child of the frame but is in no layout. _colocarDeslizado sets its
    // geometry by hand, so that the overlay can lie over it and move independently.
    _vistaLista = new Fondo(T::fondoPagina, _marco);
    auto* capa = new QVBoxLayout(_vistaLista);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);

    //   ┌──────────────────────────────────────────────────────────┐
    //   │ [🔍 Buscar usuario...        ] [+👤] [👥] [🖼] [⟳] [✓]● │  blanca, 12 de relleno
    //   └──────────────────────────────────────────────────────────┘
    auto* barra = new BarraBusqueda(_vistaLista);
    auto* fila = new QHBoxLayout(barra);
    fila->setContentsMargins(16, 10, 16, 10);
    fila->setSpacing(8);
    _busqueda = new QLineEdit(barra);
    _busqueda->setObjectName(u"buscarUsuario"_s);
    _busqueda->setPlaceholderText(u"Buscar usuario..."_s);
    _busqueda->setFixedHeight(44);
    _busqueda->setFont(fuente(14));
    _busqueda->setFrame(false);
    // The left margin keeps text clear of the magnifier, which is placed at x = 10 and is 24 wide,
    // so it ends at 34 while the text starts at 36.
    _busqueda->setTextMargins(36, 0, 8, 0);
    _busqueda->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; border-radius: 12px; color: %2; }")
            .arg(QColor::fromRgba(T::fondoCampo).name(), QColor::fromRgba(T::titulo).name()));
    auto* lupa = new QLabel(_busqueda);
    lupa->setFont(buscarIcono.fuenteIcono(20));
    lupa->setText(QString(QChar(buscarIcono.codigo())));
    {
        QPalette pal = lupa->palette();
        pal.setColor(QPalette::WindowText, QColor::fromRgba(T::textoPista));
        lupa->setPalette(pal);
    }
    // Positioned by hand inside the field, whose height is fixed at 44: with a 24 pixel label, a
    // top of 10 leaves 10 below as well. A different field height needs a new value here.
    lupa->setGeometry(10, 10, 24, 24);
    // Each change goes to the controller, which waits before filtering, so typing does not rebuild
    // the rows letter by letter.
    connect(_busqueda, &QLineEdit::textChanged, this, [this](const QString& t) { _controlador->buscar(t); });
    fila->addWidget(_busqueda, 1);
    // Creates an action button, wires it and appends it to both the bar and _botones, so the order
    // of the calls below is the order on screen.
    const auto boton = [&](IconoMaterial icono, const QString& descripcion, auto accion) {
        auto* b = new BotonAccion(icono, descripcion, barra);
        connect(b, &QAbstractButton::clicked, this, accion);
        fila->addWidget(b);
        _botones.append(b);
    };
    boton(anadirPersona, u"Crear usuario"_s, [this] { crearUsuario(); });
    boton(grupo, u"Gestionar grupos"_s, [this] { abrirOverlay(Overlay::Grupos); });
    boton(fotos, u"Gestor de carrusel"_s, [this] { abrirOverlay(Overlay::Carrusel); });
    // The button is not created at all for users who are not administrators, so _botones is one
    // shorter for them.
    if (_esAdmin)
        boton(actualizar, u"Gestión de actualizaciones"_s,
              [this] { abrirOverlay(Overlay::Actualizaciones); });
    _solicitudes = new BotonSolicitudes(barra);
    connect(_solicitudes, &QAbstractButton::clicked, this, [this] { abrirOverlay(Overlay::Solicitudes); });
    fila->addWidget(_solicitudes, 0, Qt::AlignBottom);
    _botones.append(_solicitudes);
    capa->addWidget(barra);

    auto* zona = new QWidget(_vistaLista);
    // Three pages share this area: loading, empty and list. _construirLista picks one of them, and
    // the loading page is current at first because it is the first one added.
    _pila = new QStackedLayout(zona);
    auto* cargando = new QWidget(zona);
    cargando->setObjectName(u"cargandoUsuarios"_s);
    auto* capaCargando = new QVBoxLayout(cargando);
    capaCargando->setAlignment(Qt::AlignCenter);
    capaCargando->addWidget(new PiezasUsuarios::Cargando(44, cargando), 0, Qt::AlignCenter);
    _cargando = cargando;
    _pila->addWidget(_cargando);

    _vacia = new QWidget(zona);
    _vacia->setObjectName(u"sinUsuarios"_s);
    auto* capaVacia = new QVBoxLayout(_vacia);
    capaVacia->setAlignment(Qt::AlignCenter);
    capaVacia->setSpacing(14);
    capaVacia->addWidget(new DiscoVacio(_vacia), 0, Qt::AlignCenter);
    auto* textoVacio = new QLabel(u"No se encontraron usuarios"_s, _vacia);
    textoVacio->setFont(fuente(15, QFont::Medium));
    {
        QPalette pal = textoVacio->palette();
        pal.setColor(QPalette::WindowText, QColor::fromRgba(T::textoVacio));
        textoVacio->setPalette(pal);
    }
    capaVacia->addWidget(textoVacio, 0, Qt::AlignCenter);
    _pila->addWidget(_vacia);

    _area = new QScrollArea(zona);
    _area->setObjectName(u"listaUsuarios"_s);
    _area->setFrameShape(QFrame::NoFrame);
    _area->setWidgetResizable(true);
    _area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without its own background the viewport lets the page colour of _vistaLista show through
    // between the cards.
    _area->viewport()->setAutoFillBackground(false);
    _columna = new QWidget(_area);
    _capaColumna = new QVBoxLayout(_columna);
    _capaColumna->setContentsMargins(16, 16, 16, 20);
    _capaColumna->setSpacing(0);
    AreaTransparente::ponerContenido(_area, _columna);
    _pila->addWidget(_area);
    capa->addWidget(zona, 1);
}

// Searches the column's whole tree, because rows hang from a card and not directly from the
// column. Before the column exists the answer is an empty list.
QList<FilaUsuario*> UsuariosScreen::filas() const
{
    return _columna ? _columna->findChildren<FilaUsuario*>() : QList<FilaUsuario*>();
}

// Brings the view in line with the controller each time it emits cambiado. It chooses between the
// three pages, and each way out emits vistaCambiada, so listeners also hear about the loading and
// empty states.
void UsuariosScreen::_construirLista()
{
    using namespace UsuariosScreenInterno;
    _solicitudes->setPendientes(_controlador->pendientes());
    // While loading, the old rows are left untouched behind the loading page. They are replaced
    // when a later signal arrives with loading finished.
    if (_controlador->cargando()) {
        _pila->setCurrentWidget(_cargando);
        emit vistaCambiada();
        return;
    }
    const auto& admins = _controlador->admins();
    const auto& normales = _controlador->usuariosNormales();
    // Se rehace la columna entera: las filas son pocas y cambian juntas (búsqueda, recarga, borrado).
    while (QLayoutItem* item = _capaColumna->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Fuera ya de la vista (y de `filas`); se borra luego.
            w->hide();
            w->setParent(nullptr);
            // Deletion waits for the event loop, so a row whose own signal is still being handled
            // is not destroyed under its feet.
            w->deleteLater();
        }
        // Spacings and the final stretch are items without a widget; deleting the item is all they
        // need. For cards and headings this frees the layout's wrapper, not the widget.
        delete item;
    }
    if (admins.isEmpty() && normales.isEmpty()) {
        _pila->setCurrentWidget(_vacia);
        emit vistaCambiada();
        return;
    }
    const bool estrecha = (window() ? window()->width() : width()) < anchoCompacto;
    // Builds one section, a heading with its count and a card holding the rows. Both groups use
    // it, so they differ only in title, data and the sonAdmins flag.
    const auto seccion = [&](const QString& titulo, const QList<json>& lista, bool sonAdmins) {
        _capaColumna->addWidget(
            new PiezasUsuarios::CabeceraSeccion(titulo, static_cast<int>(lista.size()), _columna));
        _capaColumna->addSpacing(6);
        auto* tarjeta = new PiezasUsuarios::TarjetaGrupo(sonAdmins, _columna);
        tarjeta->setObjectName(sonAdmins ? u"tarjetaAdministradores"_s : u"tarjetaUsuarios"_s);
        auto* capaTarjeta = new QVBoxLayout(tarjeta);
        capaTarjeta->setContentsMargins(4, 2, 4, 6);
        capaTarjeta->setSpacing(0);
        for (int i = 0; i < lista.size(); ++i) {
            const json& f = lista[i];
            const QString id = ReglasUsuarios::texto(f, "id");
            // Impersonation is offered only if a callback was supplied and the row is not the
            // current user's own, since switching to oneself would have no effect.
            const bool conPersonificar = static_cast<bool>(_personificar) && id != _usuarioId;
            auto* fila = new FilaUsuario(f, ReglasUsuarios::nombreEmpresa(f, _controlador->empresas()),
                                         i == lista.size() - 1, conPersonificar, tarjeta);
            // Each handler keeps its own copy of the row. A reference into the controller's list
            // could dangle, because a reload or search replaces that list while a dialog is still
            // open.
            connect(fila, &FilaUsuario::editar, this, [this, f] { abrirOverlay(Overlay::Detalle, f); });
            connect(fila, &FilaUsuario::eliminar, this, [this, f] { confirmarEliminar(f); });
            connect(fila, &FilaUsuario::personificar, this, [this, f] {
                if (_personificar)
                    _personificar(f);
            });
            capaTarjeta->addWidget(fila);
        }
        _capaColumna->addWidget(tarjeta);
    };
    if (!admins.isEmpty()) {
        seccion(u"Administradores"_s, admins, true);
        _capaColumna->addSpacing(8);
    }
    if (!normales.isEmpty())
        seccion(u"Usuarios"_s, normales, false);
    _capaColumna->addStretch(1);
    // In a narrow window the bottom margin grows so the last row can be scrolled clear of what
    // covers the lower edge. If inferiorCubierto() gives 34, the margin is 114; in a wide window
    // it is 20.
    _capaColumna->setContentsMargins(16, 16, 16, estrecha ? 80 + inferiorCubierto() : 20);
    _pila->setCurrentWidget(_area);
    emit vistaCambiada();
}

// Derives title, back arrow and compact form from the current overlay and window width. Callers
// must therefore update _tipoOverlay and _barraOculta first.
void UsuariosScreen::_ponerBarra()
{
    using namespace UsuariosScreenInterno;
    const bool compacta = (window() ? window()->width() : width()) < anchoCompacto;
    BrandAppBar::Opciones o;
    o.titulo = tituloOverlay(_tipoOverlay);
    o.compacto = compacta;
    o.mostrarAtras = _tipoOverlay != Overlay::Ninguna;
    if (o.mostrarAtras)
        o.alVolver = [this] { volverLista(); };
    setBarra(std::move(o));
    // Remembers which form was built, so resizeEvent can tell when the width has crossed the
    // limit. Visibility is then applied again, so a hidden bar stays hidden after its options
    // change.
    _compactaPuesta = compacta;
    if (barra())
        barra()->setVisible(!_barraOculta);
}

void UsuariosScreen::recargar()
{
    // The returned task is not awaited: a QCoro task starts at once and runs on by itself. The
    // result arrives through the controller's cambiado signal.
    _controlador->cargar();
}

double UsuariosScreen::deslizado() const
{
    return _deslizar->valor();
}

QWidget* UsuariosScreen::_overlayVacio(Overlay tipo, const QString& titulo)
{
    using namespace UsuariosScreenInterno;
    auto* pagina = new Fondo(T::fondoPagina, nullptr);
    pagina->setObjectName(u"overlayVacio"_s);
    auto* capa = new QVBoxLayout(pagina);
    capa->setContentsMargins(0, 0, 0, 0);
    // Las pantallas que ocultan la barra de la pestaña llevan la suya, con su flecha.
    if (tipo == Overlay::Grupos || tipo == Overlay::Carrusel || tipo == Overlay::Actualizaciones) {
        BrandAppBar::Opciones o;
        o.titulo = titulo;
        o.mostrarAtras = true;
        o.alVolver = [this] { volverLista(); };
        capa->addWidget(new BrandAppBar(std::move(o), pagina));
    }
    capa->addStretch(1);
    return pagina;
}

void UsuariosScreen::abrirOverlay(Overlay tipo, json fila)
{
    using namespace UsuariosScreenInterno;
    // One overlay at a time. During the closing slide _tipoOverlay still holds the old type, so a
    // click on another button is ignored until the list is back.
    if (tipo == Overlay::Ninguna || _tipoOverlay != Overlay::Ninguna)
        return;
    QWidget* pantalla = nullptr;
    const auto volver = [this] { volverLista(); };
    // The factory, if set, has the first say. When it returns null, the branches below build the
    // usual screen for the type.
    if (_fabrica)
        pantalla = _fabrica(tipo, fila, volver);
    if (!pantalla && tipo == Overlay::Solicitudes)
        pantalla = new SolicitudesPendientesScreen(_repositorio);
    if (!pantalla && tipo == Overlay::Carrusel) {
        auto* repositorio = new GestorCarruselRepositorio(_repositorio->cliente());
        auto* gestor = new GestorCarruselScreen(repositorio, volver);
        // The screen needs the repository in its constructor, so ownership is settled afterwards.
        // From here the repository is destroyed together with the screen, as in the other branches
        // that create one.
        repositorio->setParent(gestor);
        pantalla = gestor;
    }
    if (!pantalla && tipo == Overlay::Grupos) {
        auto* repositorio = new GruposRepositorio(_repositorio->cliente());
        auto* grupos = new GruposScreen(repositorio, volver);
        repositorio->setParent(grupos);
        pantalla = grupos;
    }
    if (!pantalla && tipo == Overlay::Actualizaciones)
        pantalla = new GestionActualizacionesScreen(_repositorio->cliente(), volver);
    if (!pantalla && tipo == Overlay::Detalle) {
        UsuarioDetalleScreen::Entrada e;
        e.usuarioId = ReglasUsuarios::texto(fila, "id");
        e.nombre = ReglasUsuarios::texto(fila, "nombre");
        e.email = ReglasUsuarios::texto(fila, "email");
        e.rol = ReglasUsuarios::texto(fila, "rol");
        e.onToggleAppBar = [this](bool oculta) { toggleAppBar(oculta); };
        e.usuarioActualId = _usuarioId;
        if (_personificar)
            e.onPersonificar = [this](const json& f) { _personificar(f); };
        e.verRegistroAccesos = _esAdmin;
        // The client and user id are copied into the function because e is moved into the detail
        // screen further down, and the function is called later, when a subfolder is opened.
        e.subcarpetas = [cliente = _repositorio->cliente(),
                         usuarioId = e.usuarioId](const QString& carpetaId, const QString& nombre,
                                                  std::function<void()> volver) -> QWidget* {
            auto* grupos = new GruposRepositorio(cliente);
            auto* arbol =
                new PermisosSubcarpetaScreen(grupos, carpetaId, nombre, usuarioId, std::move(volver));
            grupos->setParent(arbol);
            return arbol;
        };
        auto* repositorio = new UsuarioDetalleRepositorio(_repositorio->cliente());
        auto* detalle = new UsuarioDetalleScreen(std::move(e), repositorio);
        repositorio->setParent(detalle);
        pantalla = detalle;
    }
    if (!pantalla)
        pantalla = _overlayVacio(tipo, tituloOverlay(tipo));
    // The animation goes back to 0 before the overlay is placed, so its first position is just
    // beyond the right edge. Otherwise it could appear for a moment where the previous one ended.
    _deslizar->setValor(0);
    _tipoOverlay = tipo;
    _overlay = pantalla;
    pantalla->setParent(_marco);
    // Requests keep the tab bar visible and use its back arrow. The detail screen leaves the state
    // alone here and changes it through toggleAppBar. The remaining types hide the bar.
    if (tipo == Overlay::Solicitudes)
        _barraOculta = false;
    else if (tipo != Overlay::Detalle)
        _barraOculta = true;
    _ponerBarra();
    _colocarDeslizado();
    // Giving a widget a new parent hides it, so it must be shown explicitly, and raise puts it
    // above the list view.
    pantalla->show();
    pantalla->raise();
    _deslizar->adelante();
    emit overlayCambiado();
}

void UsuariosScreen::volverLista()
{
    if (_tipoOverlay == Overlay::Ninguna || _cerrando)
        return;
    // Stays set through saving and sliding, so a second press on the back arrow does not start
    // another closing. Each path that leaves the screen alive resets it.
    _cerrando = true;
    QPointer<UsuariosScreen> yo(this);
    // The lambda has no captures and takes what it needs as parameters. Parameters are copied into
    // the coroutine, while captures would belong to the temporary lambda, which is gone by the
    // time the coroutine resumes.
    [](QPointer<UsuariosScreen> yo, Animacion* deslizar) -> QCoro::Task<> {
        // Lo que la ficha tenga por guardar se manda ya y se espera; si algo falla, la ficha sigue abierta
        // con su error.
        if (auto* detalle = qobject_cast<UsuarioDetalleScreen*>(yo->_overlay.data())) {
            const bool bien = co_await detalle->guardarPendientes();
            if (!yo)
                co_return;
            if (!bien) {
                // The flag is released but _tipoOverlay stays as it is, so the detail screen
                // remains open and the user can try to go back again.
                yo->_cerrando = false;
                co_return;
            }
        }
        deslizar->atras();
        // The overlay is kept until the slide has finished; deleting it earlier would leave an
        // empty area moving out.
        co_await deslizar->esperarFin();
        if (!yo)
            co_return;
        if (yo->_overlay)
            yo->_overlay->deleteLater();
        yo->_overlay = nullptr;
        // These fields are reset before _ponerBarra, which reads them to choose the title and drop
        // the arrow.
        yo->_tipoOverlay = Overlay::Ninguna;
        yo->_barraOculta = false;
        yo->_cerrando = false;
        yo->_ponerBarra();
        yo->_colocarDeslizado();
        emit yo->overlayCambiado();
        // The overlay may have changed users, requests or companies, so the list is read again
        // instead of being patched.
        yo->recargar();
    }(yo, _deslizar);
}

void UsuariosScreen::toggleAppBar(bool oculta)
{
    if (oculta == _barraOculta)
        return;
    _barraOculta = oculta;
    if (barra())
        barra()->setVisible(!_barraOculta);
}

void UsuariosScreen::_colocarDeslizado()
{
    // Can be reached before _construir has created the frame and the list, for instance by a
    // resize, and then there is nothing to place.
    if (!_vistaLista)
        return;
    const int w = _marco->width();
    const int h = _marco->height();
    _vistaLista->setGeometry(0, 0, w, h);
    if (_overlay) {
        const double t = _deslizar->valorCurvado();
        // The curved value t moves the overlay from the right edge to the left: with w = 800, t =
        // 0 gives x = 800, t = 0.25 gives 600 and t = 1 gives 0. The width stays w, so its content
        // is not laid out again at each step.
        _overlay->setGeometry(static_cast<int>(std::lround((1.0 - t) * w)), 0, w, h);
    }
}

void UsuariosScreen::resizeEvent(QResizeEvent* evento)
{
    PantallaPestana::resizeEvent(evento);
    const bool compacta = (window() ? window()->width() : width()) < anchoCompacto;
    // The bar is rebuilt only when the window crosses anchoCompacto, not on each resize step.
    if (compacta != _compactaPuesta)
        _ponerBarra();
    _colocarDeslizado();
}

void UsuariosScreen::alBuscar()
{
    // With an overlay open the field lies underneath it, so moving the focus there would send
    // typing to something the user cannot see.
    if (_tipoOverlay == Overlay::Ninguna)
        _busqueda->setFocus(Qt::ShortcutFocusReason);
}

void UsuariosScreen::alRefrescar()
{
    if (_tipoOverlay == Overlay::Ninguna)
        recargar();
}

void UsuariosScreen::alVolverRaiz()
{
    // Uses the same way out as the back arrow, so unsaved changes in the detail screen are sent
    // first here too.
    if (_tipoOverlay != Overlay::Ninguna)
        volverLista();
}

void UsuariosScreen::_mensaje(const QString& texto, bool error)
{
    using namespace UsuariosScreenInterno;
    SnackBarUtils::mostrar(this, texto, error ? u"\ue14b"_s : u"\ue86c"_s,
                           QColor::fromRgba(error ? T::error : T::exito));
}

QCoro::Task<> UsuariosScreen::crearUsuario()
{
    QPointer<UsuariosScreen> yo(this);
    const bool creado = co_await mostrarCrearUsuario(this, _repositorio);
    // A new user appears through a full reload, which also brings in a company created with it.
    // Cancelling the dialog leaves the list alone.
    if (yo && creado)
        yo->recargar();
}

QCoro::Task<> UsuariosScreen::confirmarEliminar(json fila)
{
    using namespace UsuariosScreenInterno;
    QPointer<UsuariosScreen> yo(this);
    const QString nombre = ReglasUsuarios::texto(fila, "nombre");
    const QString id = ReglasUsuarios::texto(fila, "id");
    // The name is copied into the builder because it may run after this function has suspended.
    // The two buttons close the dialog with true or false, which becomes the awaited answer.
    const ConstructorDialogoEditor pregunta = [nombre](ContextoDialogoEditor d) -> QWidget* {
        auto* texto = new QLabel(u"¿Eliminar al usuario "_s + nombre + u"? Esta acción es irreversible."_s);
        texto->setWordWrap(true);
        auto* eliminar = new BotonDialogoPrincipal(u"Eliminar"_s, [d] { d.cerrar(true); });
        eliminar->setObjectName(u"confirmarEliminarUsuario"_s);
        return new MarcoDialogoEditor(
            {.icono = borrar,
             .titulo = u"Confirmar eliminación"_s,
             .contenido = texto,
             .acciones = {new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(false); }), eliminar},
             .anchoMaximo = 420,
             .peligro = true});
    };
    const auto si = co_await mostrarDialogoEditor<bool>(this, pregunta);
    // A dialog closed without pressing either button gives no value and counts as no, so deletion
    // needs an explicit true.
    if (!yo || !si.value_or(false))
        co_return;
    // On success the controller removes the row and emits cambiado itself, so no reload is needed
    // here and only the message remains to be shown.
    const auto r = co_await yo->_controlador->eliminar(id);
    if (!yo)
        co_return;
    if (r.ok())
        yo->_mensaje(u"Usuario eliminado"_s, false);
    else
        yo->_mensaje(u"Error al eliminar usuario: "_s + UsuariosRepositorio::descripcion(r.error()), true);
}
