/*
 * Shows the simulators as a searchable list of cards and opens one in a viewer, with both views as
 * pages of one stack. Loading stores either a list or an error, and the list view is then rebuilt
 * from that state, as it is when the search text changes or the width crosses the compact limit.
 * `_abierto` decides which view is current, what a refresh does and whether the floating upload
 * button shows. Administrators' actions run as coroutines that wait for a dialog or the backend,
 * check that the screen still exists and reload the list.
 */
#include "SimuladoresScreen.h"

#include "CatalogoSimuladores.h"
#include "DialogoSimulador.h"
#include "PiezasSimuladores.h"
#include "SimuladoresRepositorio.h"

#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Kit/Tokens.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "TokensSimuladores.h"
#include "Vivo/Bibliotecas/FuncionesHtml.h"
#include "Vivo/PaginaHtml/PaginaHtml.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;
using PiezasSimuladores::BotonIcono;
using PiezasSimuladores::BotonTexto;
using PiezasSimuladores::CargandoSimuladores;
using PiezasSimuladores::MensajeSimuladores;
using PiezasSimuladores::RejillaSimuladores;
using PiezasSimuladores::TarjetaSimulador;

namespace SimuladoresScreenInterno {

namespace T = TokensSimuladores;

constexpr IconoMaterial matraz{0xea4b};
constexpr IconoMaterial subir{0xe2c6};
constexpr IconoMaterial nubeTachada{0xe2c1};
constexpr IconoMaterial buscar{0xe8b6};
constexpr IconoMaterial reiniciar{0xf053};
constexpr IconoMaterial atras{0xe5c4};
// Strictly below this is compact: 699 is, 700 isn't.
constexpr int anchoCompacto = 700;

QFont fuente(double px, QFont::Weight peso = QFont::Normal)
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), px, peso);
}

// The colour goes through the palette, so the label needs no style sheet of its own.
QLabel* rotulo(const QString& texto, double px, QRgb color, QWidget* padre,
               QFont::Weight peso = QFont::Normal)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(fuente(px, peso));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(pal);
    return l;
}

// El buscador, alineado a la izquierda, pide todo su ancho máximo (en una ventana más estrecha, lo que haya).
class CampoBuscar final : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    QSize sizeHint() const override { return {maximumWidth(), QLineEdit::sizeHint().height()}; }
};

QIcon iconoBuscar(double escala)
{
    // The pixmap is sized in device pixels, 20 × 1.5 = 30, and rounded when the scale isn't exact.
    // With its pixel ratio set, the painter below still works in a 20 by 20 square.
    const int lado = static_cast<int>(std::lround(20 * escala));
    QPixmap imagen(lado, lado);
    imagen.setDevicePixelRatio(escala);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    buscar.pintar(p, QRectF(0, 0, 20, 20), 20, QColor::fromRgba(T::texto));
    return QIcon(imagen);
}

} // namespace SimuladoresScreenInterno

SimuladoresScreen::SimuladoresScreen(bool esAdmin, SimuladoresRepositorio* repositorio, QWidget* padre)
    : PantallaPestana(u"Simuladores"_s, padre), _esAdmin(esAdmin), _repo(repositorio)
{
    // A repository without a parent is adopted and destroyed with the screen; one that has a
    // parent stays with its owner.
    if (_repo && !_repo->parent())
        _repo->setParent(this);
    using namespace SimuladoresScreenInterno;
    escuchar(false, true, true);
    // El cuerpo entero es de la lista o del simulador: sin el relleno ni el margen de la base.
    while (QLayoutItem* i = cuerpo()->takeAt(0))
        delete i;
    cuerpo()->setContentsMargins(0, 0, 0, 0);
    _contenido = new QWidget(this);
    _contenido->setObjectName(u"contenidoSimuladores"_s);
    _pila = new QStackedLayout(_contenido);
    _pila->setStackingMode(QStackedLayout::StackOne);
    cuerpo()->addWidget(_contenido, 1);

    _vistaLista = new QWidget(_contenido);
    _vistaLista->setObjectName(u"lista"_s);
    auto* capaLista = new QVBoxLayout(_vistaLista);
    capaLista->setContentsMargins(0, 0, 0, 0);
    _area = new QScrollArea(_vistaLista);
    _area->setFrameShape(QFrame::NoFrame);
    _area->setWidgetResizable(true);
    _area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _area->viewport()->setAutoFillBackground(false);
    capaLista->addWidget(_area);
    _columna = new QWidget;
    _capaColumna = new QVBoxLayout(_columna);
    _capaColumna->setSpacing(14);
    AreaTransparente::ponerContenido(_area, _columna);
    // The search field is a child of the column and not of the rebuilt list body. That is how it
    // keeps its text and cursor when each keystroke rebuilds what is below it.
    _buscar = new CampoBuscar(_columna);
    _buscar->setObjectName(u"buscarSimulador"_s);
    _buscar->setPlaceholderText(u"Buscar simulador"_s);
    _buscar->setAccessibleName(u"Buscar simulador"_s);
    _buscar->setMaximumWidth(420);
    _buscar->setClearButtonEnabled(true);
    _buscar->setFont(fuente(14));
    _buscar->setStyleSheet(
        u"QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 12px; "
        "padding: 8px 6px; }"_s.arg(Tokens::css(T::fondoTarjeta), Tokens::css(T::titulo),
                                    Tokens::css(T::bordeTarjeta)));
    _buscar->addAction(iconoBuscar(devicePixelRatioF()), QLineEdit::LeadingPosition);
    connect(_buscar, &QLineEdit::textChanged, this, [this] { _construirLista(); });
    _pila->addWidget(_vistaLista);

    _vistaVisor = new QWidget(_contenido);
    _pila->addWidget(_vistaVisor);

    // The floating button exists only for administrators, so other methods test `_subir` before
    // using it. It is a child of the screen, not of either view, which lets it stay in its corner
    // while the list scrolls.
    if (_esAdmin) {
        _subir = new BotonTexto(
            subir, u"Subir simulador"_s, true, [this] { editar(std::nullopt); }, this);
        _subir->setObjectName(u"subirSimulador"_s);
    }
    // Built once before loading so that the waiting indicator is on display; with no list and no
    // error yet, that is the state it picks.
    _construirLista();
    cargar();
}

SimuladoresScreen::~SimuladoresScreen() = default;

PaginaHtml* SimuladoresScreen::pagina() const
{
    return _pagina.data();
}

// Measures the top-level window rather than this widget, so side panels that narrow the screen
// don't change the mode.
bool SimuladoresScreen::compacta() const
{
    const QWidget* v = window();
    return (v ? v->width() : width()) < SimuladoresScreenInterno::anchoCompacto;
}

void SimuladoresScreen::cargar()
{
    _cargar();
}

QCoro::Task<> SimuladoresScreen::_cargar()
{
    // The screen may be closed while the list is on its way; no member can be touched after the
    // wait until this pointer has been checked.
    QPointer<SimuladoresScreen> yo(this);
    ++_cargas;
    const auto r = co_await _repo->listar();
    if (!yo)
        co_return;
    if (r.ok()) {
        _lista = r.valor();
        _error.reset();
    } else {
        // The earlier list is kept, but the error takes precedence when the view is built. The
        // next successful load clears it.
        _error = u"No se pudieron cargar: "_s + r.error().texto();
    }
    _construirLista();
}

// Rebuilds the list view from the current state, testing in this order: error, not loaded yet,
// empty, and finally the cards. The order matters because an error can coexist with an earlier
// list.
void SimuladoresScreen::_construirLista()
{
    using namespace SimuladoresScreenInterno;
    const bool compacto = compacta();
    // Remembers the mode this build was made for; resizeEvent() compares against it and rebuilds
    // only when the limit is crossed.
    _compactaConstruida = compacto;
    barra()->setCompacto(compacto);
    const int margen = compacto ? 12 : 24;
    _capaColumna->setContentsMargins(margen, 16, margen, 96 + inferiorCubierto());
    // Lo que sigue al buscador se hace de nuevo.
    if (_cuerpoLista)
        delete std::exchange(_cuerpoLista, nullptr);
    // Deleting a layout item doesn't delete the widget it holds, so the search field survives and
    // is added again below when there are cards to search.
    while (_capaColumna->count() > 0) {
        QLayoutItem* i = _capaColumna->takeAt(0);
        delete i;
    }
    _cuerpoLista = new QWidget(_columna);
    auto* capa = new QVBoxLayout(_cuerpoLista);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(14);
    // Shared by the three states without cards: hides the search field and centres one widget,
    // with equal stretches above and below.
    const auto centrar = [&](QWidget* w) {
        _buscar->hide();
        _capaColumna->addStretch(1);
        _capaColumna->addWidget(_cuerpoLista, 0, Qt::AlignHCenter);
        capa->addWidget(w, 0, Qt::AlignHCenter);
        _capaColumna->addStretch(1);
    };
    if (_error) {
        auto* reintentar = new QPushButton(u"Reintentar"_s);
        reintentar->setObjectName(u"reintentar"_s);
        reintentar->setFlat(true);
        reintentar->setCursor(Qt::PointingHandCursor);
        connect(reintentar, &QPushButton::clicked, this, [this] { cargar(); });
        centrar(new MensajeSimuladores(nubeTachada, u"No se pudieron cargar los simuladores"_s, *_error,
                                       reintentar));
    } else if (!_lista) {
        auto* indicador = new CargandoSimuladores(_cuerpoLista);
        indicador->setObjectName(u"cargando"_s);
        centrar(indicador);
    } else if (_lista->isEmpty()) {
        // Stays null for anyone who isn't an administrator, and the message is then built without
        // a button.
        QWidget* boton = nullptr;
        if (_esAdmin) {
            auto* primero =
                new BotonTexto(subir, u"Subir el primero"_s, false, [this] { editar(std::nullopt); });
            primero->setObjectName(u"subirPrimero"_s);
            boton = primero;
        }
        centrar(new MensajeSimuladores(
            matraz, u"Aún no hay simuladores"_s,
            _esAdmin
                ? u"Sube el HTML de un simulador y aparecerá aquí para todos los que tengan esta pestaña."_s
                : u"Cuando se publique el primero, aparecerá aquí."_s,
            boton));
    } else {
        // The field is shown even if nothing matches the text; otherwise the user couldn't correct
        // the search.
        _buscar->show();
        _capaColumna->addWidget(_buscar, 0, Qt::AlignLeft);
        _capaColumna->addWidget(_cuerpoLista);
        _capaColumna->addStretch(1);
        const QList<Simulador> coinciden = CatalogoSimuladores::filtrar(*_lista, _buscar->text());
        if (coinciden.isEmpty()) {
            capa->addSpacing(40);
            auto* nada = rotulo(u"Ningún simulador coincide"_s, 14, T::texto, _cuerpoLista);
            nada->setObjectName(u"ningunoCoincide"_s);
            capa->addWidget(nada, 0, Qt::AlignHCenter);
        }
        // Runs on across groups instead of restarting: groups of three and two cards get positions
        // 0, 1, 2 and then 3, 4.
        int posicion = 0;
        for (const auto& grupo : CatalogoSimuladores::agrupar(coinciden)) {
            auto* cabecera = rotulo(CatalogoSimuladores::cabecera(grupo), 12.5, T::cabecera, _cuerpoLista,
                                    QFont::DemiBold);
            cabecera->setObjectName(u"seccion"_s);
            capa->addWidget(cabecera);
            auto* rejilla = new RejillaSimuladores(_cuerpoLista);
            for (const Simulador& s : grupo.simuladores) {
                auto* t = new TarjetaSimulador(s, posicion++, _esAdmin, _repo->html());
                t->setObjectName(u"tarjeta_"_s + s.id);
                // The callbacks hold their own copy of the simulator, because a reload replaces
                // `_lista` and a reference into it would dangle.
                t->alAbrir = [this, s] { abrir(s); };
                // The card reports the chosen entry by name, and a name not listed here does
                // nothing. The tasks returned by these calls are dropped and run on by themselves.
                t->alMenu = [this, s](const QString& accion) {
                    if (accion == u"editar")
                        editar(s);
                    else if (accion == u"miniatura")
                        rehacerMiniatura(s);
                    else if (accion == u"retirar")
                        retirar(s);
                };
                rejilla->anadir(t);
            }
            capa->addWidget(rejilla);
        }
    }
    // The list can be rebuilt behind an open viewer, for example on a resize, so the button
    // follows `_abierto` and isn't simply shown.
    if (_subir) {
        _subir->setVisible(!_abierto);
        _subir->raise();
    }
    _colocarFlotante();
    emit vistaCambiada();
}

void SimuladoresScreen::_colocarFlotante()
{
    if (!_subir)
        return;
    const int margen = 16;
    // Bottom right corner, above whatever covers the lower edge. In a 1000 by 700 screen with a
    // 160 by 48 button and nothing covered, it goes to x = 1000 - 160 - 16 - 8 = 816 and y = 700 -
    // 48 - 16 = 636.
    _subir->move(width() - _subir->width() - margen - 8,
                 height() - _subir->height() - margen - inferiorCubierto());
}

void SimuladoresScreen::resizeEvent(QResizeEvent* evento)
{
    PantallaPestana::resizeEvent(evento);
    // Rebuilding on every resize step would discard all the cards, so it happens only when the
    // mode changes. An open viewer is rebuilt too, since its restart button has a different form
    // in each mode, and that creates its page anew.
    if (compacta() != _compactaConstruida) {
        _construirLista();
        if (_abierto)
            _construirVisor();
    }
    // Needed on every resize, because the button is placed by hand and no layout moves it.
    _colocarFlotante();
}

void SimuladoresScreen::_mostrar(bool visor)
{
    // Cambio de vista: la foto de la que se va se funde mientras la nueva crece desde el 98 %.
    FundidoCruzado::antesDeCambiar(_contenido, std::chrono::milliseconds(320), 0.98);
    _pila->setCurrentWidget(visor ? _vistaVisor : _vistaLista);
    // The viewer has its own header with a way back, so the screen's bar gives up its place.
    barra()->setVisible(!visor);
    if (_subir)
        _subir->setVisible(!visor);
    emit vistaCambiada();
}

void SimuladoresScreen::abrir(const Simulador& simulador)
{
    // Must be set first: _construirVisor() does nothing without an open simulator. The viewer is
    // complete before _mostrar() brings it forward.
    _abierto = simulador;
    _reinicios = 0;
    _construirVisor();
    _mostrar(true);
}

void SimuladoresScreen::cerrar()
{
    if (!_abierto)
        return;
    // Cleared before the switch, so whoever hears vistaCambiada finds no simulator open.
    _abierto.reset();
    _mostrar(false);
    // The page goes after the switch, since the fade takes its picture of the view being left.
    // Only the page is deleted: the back button that may be running this call sits in the viewer's
    // header, which stays until the next build.
    if (_pagina)
        delete _pagina.data();
}

void SimuladoresScreen::empezarDeNuevo()
{
    if (!_abierto)
        return;
    // The count ends up in the page's object name, so the first restart of a path gives the path
    // followed by "#1".
    ++_reinicios;
    // Otro contador: otra página, que empieza desde el principio (los bytes salen de la caché).
    if (_pagina) {
        // The container and its layout are fetched before the page is deleted, as they are reached
        // through it. The cast relies on _construirVisor() giving that container a QVBoxLayout;
        // change both together. The header is left alone because the button that calls this lives
        // there.
        QWidget* sitio = _pagina->parentWidget();
        auto* capa = static_cast<QVBoxLayout*>(sitio->layout());
        delete _pagina.data();
        EntradasPaginaHtml e;
        e.ruta = _abierto->ruta;
        e.nombre = _abierto->nombre;
        _pagina = new PaginaHtml(_repo->html(), e, sitio);
        _pagina->setObjectName(_abierto->ruta + u"#"_s + QString::number(_reinicios));
        capa->addWidget(_pagina, 1);
    }
    emit vistaCambiada();
}

void SimuladoresScreen::_construirVisor()
{
    using namespace SimuladoresScreenInterno;
    if (!_abierto)
        return;
    // The old page is removed before the rest, while its container still exists.
    if (_pagina)
        delete _pagina.data();
    // Direct children only: deleting them deletes their own children too, so a recursive list
    // would hold pointers already freed.
    qDeleteAll(_vistaVisor->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    // A widget accepts one layout, and a new one would be refused while the old one is still
    // installed.
    delete _vistaVisor->layout();
    auto* capa = new QVBoxLayout(_vistaVisor);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    auto* cabecera = new QWidget(_vistaVisor);
    cabecera->setObjectName(u"cabeceraVisor"_s);
    cabecera->setFixedHeight(56);
    auto* fila = new QHBoxLayout(cabecera);
    fila->setContentsMargins(4, 0, 12, 0);
    fila->setSpacing(8);
    auto* volver = new BotonIcono(
        atras, u"Volver a los simuladores"_s, [this] { cerrar(); }, cabecera);
    volver->setObjectName(u"volver"_s);
    fila->addWidget(volver);
    auto* icono = new QLabel(cabecera);
    QPixmap p(static_cast<int>(24 * devicePixelRatioF()), static_cast<int>(24 * devicePixelRatioF()));
    p.setDevicePixelRatio(devicePixelRatioF());
    p.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the label.
        QPainter pintor(&p);
        matraz.pintar(pintor, QRectF(0, 0, 24, 24), 22, QColor::fromRgba(T::acento));
    }
    icono->setPixmap(p);
    fila->addWidget(icono);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(0);
    auto* nombre = rotulo(_abierto->nombre, 16, T::titulo, cabecera, QFont::DemiBold);
    nombre->setObjectName(u"nombreVisor"_s);
    textos->addWidget(nombre);
    // With type "Bomba" and version 3 the subtitle reads "Bomba · versión 3"; without a type it is
    // just "versión 3", with no loose separator.
    QStringList partes;
    if (!_abierto->equipo.isEmpty())
        partes << _abierto->equipo;
    partes << u"versión "_s + QString::number(_abierto->version);
    auto* sub = rotulo(partes.join(u" · "_s), 12.5, T::texto, cabecera);
    sub->setObjectName(u"subtituloVisor"_s);
    textos->addWidget(sub);
    fila->addLayout(textos, 1);
    // The cast gives both branches a common type: an icon alone in compact mode, icon and text
    // otherwise.
    QWidget* reinicio =
        compacta() ? static_cast<QWidget*>(new BotonIcono(
                         reiniciar, u"Empezar de nuevo"_s, [this] { empezarDeNuevo(); }, cabecera))
                   : new BotonTexto(
                         reiniciar, u"Empezar de nuevo"_s, false, [this] { empezarDeNuevo(); }, cabecera);
    reinicio->setObjectName(u"empezarDeNuevo"_s);
    fila->addWidget(reinicio);
    capa->addWidget(cabecera);
    // This container holds nothing but the page, which lets empezarDeNuevo() swap it without
    // rebuilding the header.
    auto* sitio = new QWidget(_vistaVisor);
    auto* capaSitio = new QVBoxLayout(sitio);
    capaSitio->setContentsMargins(0, 0, 0, 0);
    EntradasPaginaHtml e;
    e.ruta = _abierto->ruta;
    e.nombre = _abierto->nombre;
    _pagina = new PaginaHtml(_repo->html(), e, sitio);
    // Same naming as in empezarDeNuevo(). The counter isn't reset here, so a rebuild caused by a
    // resize keeps it.
    _pagina->setObjectName(_abierto->ruta + u"#"_s + QString::number(_reinicios));
    capaSitio->addWidget(_pagina, 1);
    capa->addWidget(sitio, 1);
}

void SimuladoresScreen::alRefrescar()
{
    // Refresh acts on what is in view: an open simulator starts over and the list isn't requested
    // again until it is closed.
    if (_abierto)
        empezarDeNuevo();
    else
        cargar();
}

void SimuladoresScreen::alVolverRaiz()
{
    if (_abierto)
        cerrar();
}

void SimuladoresScreen::_mensajeError(const QString& texto)
{
    SnackBarUtils::mostrar(this, texto, u"\ue000"_s, QColor::fromRgba(TokensSimuladores::fondoError));
}

// Serves both uses of the dialog: no value uploads a new simulator, a value edits that one. The
// argument is a copy, so it stays valid while the dialog is open.
QCoro::Task<> SimuladoresScreen::editar(std::optional<Simulador> simulador)
{
    QPointer<SimuladoresScreen> yo(this);
    // The types come from the loaded list; before the first successful load there are none to
    // offer.
    const QStringList conocidos = CatalogoSimuladores::equiposConocidos(_lista.value_or(QList<Simulador>()));
    const bool guardado = co_await mostrarDialogoSimulador(this, _repo, simulador, conocidos);
    // A cancelled dialog changes nothing, so the list isn't requested again.
    if (yo && guardado)
        cargar();
}

// Makes the thumbnail again from the stored HTML: fetch the bytes, capture them as a JPEG, store
// it and point the row at it. The steps share `fallo`, where an empty text means no step reported
// a failure.
QCoro::Task<> SimuladoresScreen::rehacerMiniatura(Simulador simulador)
{
    QPointer<SimuladoresScreen> yo(this);
    // Guarded separately from the screen, since each can disappear on its own if the repository
    // belongs to someone else.
    QPointer<SimuladoresRepositorio> repo = _repo;
    const QString ruta = simulador.ruta;
    const auto bytes = co_await repo->html()->bytes(ruta);
    QString fallo;
    if (!bytes.ok()) {
        fallo = bytes.error().texto();
    } else {
        const QString html = QString::fromUtf8(bytes.valor());
        const auto jpeg = co_await miniaturaHtml(html);
        if (!jpeg) {
            fallo = u"No se ha podido capturar"_s;
        } else if (repo) {
            const QByteArray& imagen = *jpeg;
            const auto r = co_await repo->ponerMiniatura(simulador, imagen);
            if (!r.ok())
                fallo = r.error().texto();
        }
    }
    // Checked only now because the steps above use local copies: if the screen closes midway, the
    // thumbnail can still be saved, just with nobody to tell.
    if (!yo)
        co_return;
    if (!fallo.isEmpty()) {
        _mensajeError(u"No se pudo rehacer la miniatura: "_s + fallo);
        co_return;
    }
    cargar();
}

QCoro::Task<> SimuladoresScreen::retirar(Simulador simulador)
{
    QPointer<SimuladoresScreen> yo(this);
    const QString nombre = simulador.nombre;
    // The name is captured by value, so the dialog's contents don't depend on this coroutine's
    // variables.
    const ConstructorDialogoEditor confirmacion = [nombre](ContextoDialogoEditor d) -> QWidget* {
        auto* texto = new QLabel(u"Dejará de salir en la lista para todos. El archivo no se borra."_s);
        texto->setWordWrap(true);
        return new MarcoDialogoEditor(
            {.icono = IconoMaterial(0xe872),
             .titulo = u"Retirar simulador"_s,
             .subtitulo = nombre,
             .contenido = texto,
             .acciones = {new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); }),
                          new BotonDialogoPrincipal(u"Retirar"_s, [d] { d.cerrar(true); })},
             .anchoMaximo = 400,
             .peligro = true});
    };
    // Cancelling closes the dialog without a value and only the confirming button gives true, so
    // an empty result counts as no.
    const auto si = co_await mostrarDialogoEditor<bool>(this, confirmacion);
    if (!yo || !si.value_or(false))
        co_return;
    // `_repo` is a member, so it can be read here only because the screen was checked just above.
    const auto r = co_await _repo->retirar(simulador);
    if (!yo)
        co_return;
    if (!r.ok()) {
        _mensajeError(u"No se pudo retirar: "_s + r.error().texto());
        co_return;
    }
    // The retired simulator leaves the view through this reload; nothing is removed from `_lista`
    // by hand.
    cargar();
}
