/*
 * Shows the installations over a tile map, either as loose pins or gathered into numbered groups,
 * with the counter, the alarm buttons and the reset button floating on top. A controller change
 * enters through alCambiar, which creates the view once the installations are loaded, rebuilds the
 * marker list and then places the floating layers. With grouping on, each view change also
 * rebuilds the markers, and a change of grouping level starts flights between the old and the new
 * nodes. Flights, fan and previous level refer to node numbers of the current index, so they are
 * dropped whenever it is rebuilt. Entries in _marcadoresEnVuelo are positions in the last marker
 * list handed to the view, so they last only until the next rebuild.
 */
#include "MapaInstalaciones.h"

#include "BotonMapa.h"
#include "ContadorInstalaciones.h"
#include "InicioController.h"
#include "MarcadorInstalacion.h"
#include "NavegacionMapa.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Main/Arranque/Entorno.h"
#include "Main/Compartido/AlarmasSilenciadas.h"
#include "Main/Compartido/EstiloAlarmas.h"
#include "Main/InicioSesion/EfectoTransformado.h"
#include "TokensInicio.h"

#include "Plataforma/Mapa/VistaMapa.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace MapaInstalacionesInterno {

constexpr int margen = 12;
// The square of this value is the 900 that hayAlgoQueAlternar compares distances with, so the two
// belong together.
constexpr double radioGrupo = 30;
constexpr double rellenoGrupo = 110;
// Ceiling for the zoom reached by opening a group. At or beyond it a further click cannot zoom in,
// and abrirGrupo spreads the pins in a fan instead.
constexpr double zoomMaxGrupo = 14;
// Un botón de severidad (30 px) y el hueco hasta el siguiente; también el hueco tras la campana.
constexpr double huecoSeveridad = 6;
// With n buttons the row measures n * 36 - 6 px, because the last one has no gap after it: three
// buttons take 102 px.
constexpr double pasoSeveridad = 30 + huecoSeveridad;
constexpr auto duracionVuelo = 500ms;
// La capa nueva de chinchetas entra desde este tamaño al cambiar entre sueltas y agrupadas.
constexpr double escalaEntradaCapa = 0.96;
// La caja del mapa al volver a la vista de partida: de 1 a 0.3 en la primera mitad y vuelta.
constexpr double opacidadMinimaVuelta = 0.3;

// Si el nodo existe en ese nivel de la agrupación.
bool existeEn(const Agrupador::Nodo& nodo, int nivel)
{
    // Both ends count: a node with nivelMin 3 and nivelMax 5 exists at levels 3, 4 and 5.
    return nodo.nivelMin <= nivel && nivel <= nodo.nivelMax;
}

// Node coordinates are measured in tile sides at zoom 0, so they are multiplied by the tile side
// before being unprojected at that zoom.
PosicionGeo aGeo(const QPointF& mundo)
{
    return Mercator::desproyectar(mundo * Mercator::ladoTesela, 0);
}

// Insignia de un grupo: círculo azul con borde blanco y el número de chinchetas.
class Grupo : public QWidget
{
public:
    // Both callbacks may be empty: groups that are merely flying towards another one are built
    // that way, and the event handlers check before calling.
    Grupo(int total, double escala, std::function<void()> alPulsar, std::function<void(bool)> alPasar,
          QWidget* padre)
        : QWidget(padre), _total(total), _escala(escala), _alPulsar(std::move(alPulsar)),
          _alPasar(std::move(alPasar))
    {
        setObjectName(u"grupo"_s);
        // The centre (19, 19) is also the anchor construirMarcadores gives to groups, so the size
        // and that anchor must change together. At scale 1 the shadow reaches down to 19 + 2 + 16
        // = 37 px, just inside the widget.
        setFixedSize(38, 38);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double r = 15 * _escala;
        const QPointF c(19, 19);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(TokensInicio::sombraPin));
        p.drawEllipse(c + QPointF(0, 2), r + 1, r + 1);
        p.setBrush(QColor::fromRgba(TokensInicio::grupo));
        p.setPen(QPen(QColor::fromRgba(Tokens::blanco), 2));
        p.drawEllipse(c, r, r);
        p.setPen(QColor::fromRgba(Tokens::blanco));
        p.setFont(Tokens::fuente(13 * _escala, 700));
        p.drawText(rect(), Qt::AlignCenter, QString::number(_total));
    }
    void mousePressEvent(QMouseEvent* evento) override
    {
        // The callback can end in construirMarcadores, which hides this widget and schedules its
        // deletion. The deletion is deferred, so the object still exists when the handler returns.
        if (evento->button() == Qt::LeftButton && _alPulsar)
            _alPulsar();
    }
    void enterEvent(QEnterEvent*) override
    {
        // Entering draws the outline of the group's pins on the map and leaving removes it,
        // through mostrarContorno.
        if (_alPasar)
            _alPasar(true);
    }
    void leaveEvent(QEvent*) override
    {
        if (_alPasar)
            _alPasar(false);
    }

private:
    int _total;
    double _escala;
    std::function<void()> _alPulsar;
    std::function<void(bool)> _alPasar;
};

// La imagen de la capa de chinchetas que se va al cambiar entre sueltas y agrupadas (solo las chinchetas,
// sobre las teselas), que se funde mientras entra la nueva.
class FundidoCapa : public QWidget
{
public:
    explicit FundidoCapa(QWidget* padre) : QWidget(padre)
    {
        // The image covers the whole view while it fades, so it must let clicks and drags through
        // to the map below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    void setImagen(QPixmap imagen) { _imagen = std::move(imagen); }
    void setOpacidad(double opacidad)
    {
        _opacidad = opacidad;
        // At opacity 0, or without an image, the widget hides itself, so a finished fade leaves
        // nothing lying over the map.
        setVisible(_opacidad > 0 && !_imagen.isNull());
        update();
    }
    // A hidden layer counts as 0 whatever value was last set, and that includes being hidden
    // because a parent is.
    double opacidad() const { return isVisible() ? _opacidad : 0; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setOpacity(_opacidad);
        p.drawPixmap(0, 0, _imagen);
    }

private:
    QPixmap _imagen;
    double _opacidad = 0;
};

} // namespace MapaInstalacionesInterno

// The floating widgets start hidden and colocarCapas decides later which ones appear. There is no
// map view yet: _vista stays null until the installations are loaded, which is why so many methods
// check it first.
MapaInstalaciones::MapaInstalaciones(InicioController* controlador,
                                     std::function<void(qint64)> alAbrirInstalacion, QWidget* padre)
    : QWidget(padre), _controlador(controlador), _alAbrirInstalacion(std::move(alAbrirInstalacion)),
      _agrupador(MapaInstalacionesInterno::radioGrupo, int(NavegacionMapa::zoomMin),
                 int(NavegacionMapa::zoomMax)),
      _vuelo(new Animacion(MapaInstalacionesInterno::duracionVuelo, this)),
      _rebote(new Animacion(500ms, this)), _efectoRebote(new EfectoTransformado(this)),
      _reset(new BotonMapa(
          Iconos::centrarVista, QColor::fromRgba(Tokens::rojoMarca), 36, [this] { resetearVista(); }, this)),
      _alarmas(new BotonMapa(
          Iconos::campanaSonando, QColor::fromRgba(TokensInicio::iconoBoton), 36,
          [this] {
              // The click just flips the flag. colocarCapas derives from it the visible buttons,
              // the tooltip and the target width of the row.
              _botonAlarmasAbierto = !_botonAlarmasAbierto;
              colocarCapas();
          },
          this)),
      _filaSeveridades(new QWidget(this)), _anchoFila(new Animacion(260ms, this)),
      _contador(new ContadorInstalaciones(this)), _espera(new Animacion(1000ms, this)),
      _zoomAnim(new Animacion(220ms, this)), _vueltaAnim(new Animacion(500ms, this)),
      _fundidoCapa(new MapaInstalacionesInterno::FundidoCapa(this)), _fundido(new Animacion(380ms, this))
{
    _fundido->setCurva(Curva::salidaCubica());
    // One value drives both halves of the crossfade: at a curved value of 0.3 the old image is at
    // 0.7 and the new layer at 0.3.
    connect(_fundido, &Animacion::cambiado, this, [this] {
        static_cast<MapaInstalacionesInterno::FundidoCapa*>(_fundidoCapa)
            ->setOpacidad(1 - _fundido->valorCurvado());
        aplicarEntradaCapa();
    });
    // When the fade stops running, this call takes the effects off the markers, since
    // aplicarEntradaCapa removes them once the animation is not active.
    connect(_fundido, &Animacion::estadoCambiado, this, &MapaInstalaciones::aplicarEntradaCapa);
    // El rebote de la caja entera al alternar la agrupación: un resorte desde 1 hacia 1 con velocidad -4.
    _rebote->setValor(1);
    // While disabled, the effect leaves the widget to be drawn directly. aplicarEfectoCaja turns
    // it on during a bounce or a fade.
    _efectoRebote->setEnabled(false);
    setGraphicsEffect(_efectoRebote);
    connect(_rebote, &Animacion::cambiado, this, [this] { aplicarEfectoCaja(); });
    connect(_rebote, &Animacion::estadoCambiado, this, &MapaInstalaciones::aplicarEfectoCaja);
    _vuelo->setCurva(Curva::salida());
    connect(_vuelo, &Animacion::cambiado, this, &MapaInstalaciones::alTickVuelo);
    // The flights are forgotten first so that the rebuild finds none: nodes land on their final
    // place and the ones that were merging disappear.
    connect(_vuelo, &Animacion::terminada, this, [this] {
        olvidarVuelos();
        construirMarcadores();
    });
    setObjectName(u"mapaInstalaciones"_s);
    _reset->setObjectName(u"resetVista"_s);
    _reset->hide();
    _alarmas->setObjectName(u"botonAlarmas"_s);
    _alarmas->hide();
    _contador->setObjectName(u"contadorInstalaciones"_s);
    _contador->hide();
    // De crítica a ninguna.
    for (const SeveridadAlarma s : PoliticaAlarmas().severidadesVisibles()) {
        // One button per severity of a default policy is created here, once. Which of them are
        // seen depends on the controller's policy, consulted on each pass of colocarCapas.
        auto* b = new BotonMapa(
            Iconos::campanaSonando, colorSeveridad(s), 30,
            [this, s] { _controlador->alternarSeveridadSilenciada(s); }, _filaSeveridades);
        b->setObjectName(u"severidad-"_s + s.codigoCloud());
        b->hide();
        _severidades.append({s, b});
    }
    _filaSeveridades->setObjectName(u"filaSeveridades"_s);
    _anchoFila->setCurva(Curva::salidaCubica());
    connect(_anchoFila, &Animacion::cambiado, this, &MapaInstalaciones::colocarFila);
    // The waiting wheel turns from the start, and crearVista stops it.
    _espera->repetir(false);
    connect(_espera, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    _zoomAnim->setCurva(Curva::salida());
    connect(_zoomAnim, &Animacion::cambiado, this, &MapaInstalaciones::alTickZoom);
    // Al volver a la vista de partida la caja entera se funde hasta el 30 % y vuelve; salta en lo más tenue.
    connect(_vueltaAnim, &Animacion::cambiado, this, [this](double v) {
        aplicarEfectoCaja();
        // This handler runs on many ticks after the halfway point, so _saltado limits the jump to
        // one per reset. The move is marked as Programa so that, with _reseteando set, it does not
        // count as the user moving the map.
        if (!_saltado && v >= 0.5 && _vista && _inicial) {
            _saltado = true;
            _vista->moverA(_inicial->centro, _inicial->zoom, VistaMapa::Origen::Programa);
        }
    });
    // A stopped animation has to clear _reseteando just like a completed one. Otherwise later
    // program moves would go on being ignored when deciding whether the view has moved.
    connect(_vueltaAnim, &Animacion::estadoCambiado, this, [this](Animacion::Estado e) {
        if (e == Animacion::Estado::Completada || e == Animacion::Estado::Detenida) {
            _reseteando = false;
            aplicarEfectoCaja();
        }
    });
    connect(controlador, &InicioController::cambiado, this, &MapaInstalaciones::alCambiar);
    // The markers are rebuilt before panning, so the open pin is already on top when the map
    // starts to move. Closing a pin gives no id and therefore no pan.
    connect(controlador, &InicioController::pinAbiertoCambiado, this, [this] {
        construirMarcadores();
        if (auto id = _controlador->pinAbierto())
            asegurarGloboVisible(*id);
    });
    connect(&AlarmasSilenciadas::instancia(), &AlarmasSilenciadas::cambiado, this,
            &MapaInstalaciones::alCambiar);
    // Covers a controller that had its installations loaded before this widget was built, in which
    // case the view is created right here.
    alCambiar();
}

MapaInstalaciones::~MapaInstalaciones() = default;

// Rebuilding passes the new action to pins that already exist, because construirMarcadores hands
// it to actualizar as well as to the constructor.
void MapaInstalaciones::setAlAbrirInstalacion(std::function<void(qint64)> accion)
{
    _alAbrirInstalacion = std::move(accion);
    construirMarcadores();
}

// Counts the loaded installations, not the drawn pins, so it also includes those without
// coordinates.
QString MapaInstalaciones::textoContador() const
{
    return NavegacionMapa::textoContador(int(_controlador->instalaciones().size()));
}

void MapaInstalaciones::alCambiar()
{
    // The view is created once, on the first change after loading. Later changes keep it, together
    // with the user's position and zoom.
    if (_controlador->instalacionesCargadas() && !_vista)
        crearVista();
    construirMarcadores();
    colocarCapas();
    update();
}

void MapaInstalaciones::crearVista()
{
    _espera->detener();
    _vista = new VistaMapa(this);
    _vista->setObjectName(u"vistaMapa"_s);
    _vista->setColorFondo(QColor::fromRgba(TokensInicio::fondoMapa));
    _vista->setLimitesZoom(NavegacionMapa::zoomMin, NavegacionMapa::zoomMax);
    // Wheel turns arrive through the rueda signal and are handled in alRueda, which animates the
    // zoom.
    _vista->setRuedaPropia(false);
    _vista->setPlantilla(PlantillaTeselas(Entorno::plantillaTeselas().valorO(QString())));
    _vista->setGeometry(rect());
    // The view is created after the buttons and the counter, and a newer sibling is stacked above
    // older ones, so it has to be sent to the bottom.
    _vista->lower();
    const VistaGeo inicial = NavegacionMapa::vistaInicial(_controlador->limitesMapa(), size());
    _vista->moverA(inicial.centro, inicial.zoom);
    // The starting view is worked out again when the map is ready, this time with the view's own
    // size. _inicial is read back from the view, so it holds the position it actually took. Until
    // then _inicial is empty, resetearVista does nothing and program moves do not reveal the reset
    // button.
    connect(_vista, &VistaMapa::lista, this, [this] {
        const VistaGeo v = NavegacionMapa::vistaInicial(_controlador->limitesMapa(), _vista->size());
        _vista->moverA(v.centro, v.zoom);
        _inicial = VistaGeo{_vista->centro(), _vista->zoom()};
    });
    connect(_vista, &VistaMapa::vistaCambiada, this, [this](VistaMapa::Origen origen) {
        // With grouping on, the visible nodes depend on the area and the zoom, so any change of
        // view needs a rebuild. Loose pins are listed whole and need none.
        if (_controlador->clusteringActivo())
            construirMarcadores();
        // Program moves are left out while resetting or before the starting view is known.
        // Anything else marks the map as moved once, which brings up the reset button.
        if (origen == VistaMapa::Origen::Programa && (_reseteando || !_inicial))
            return;
        if (!_vistaMovida) {
            _vistaMovida = true;
            colocarCapas();
        }
    });
    connect(_vista, &VistaMapa::rueda, this, &MapaInstalaciones::alRueda);
    // A click on the background folds the open fan and also closes the open pin.
    connect(_vista, &VistaMapa::pulsadoFondo, this, [this](QPointF) {
        if (_abanico) {
            _abanico.reset();
            construirMarcadores();
        }
        if (_controlador->pinAbierto())
            _controlador->setPinAbierto(std::nullopt);
    });
    connect(_vista, &VistaMapa::pulsacionLarga, this, [this](QPointF) { alMantenerPulsado(); });
    _vista->show();
}

// Rebuilds the complete marker list from the current state. The order matters: first the picture
// of the old layer, then the pins, then the removal of the old groups, and finally the new list,
// whose order is the stacking order from bottom to top.
void MapaInstalaciones::construirMarcadores()
{
    if (!_vista)
        return;
    const double escala = NavegacionMapa::escalaMarcadores(size());
    // Al pasar de sueltas a agrupadas (o al revés) en 380 ms: la capa de antes se funde y la nueva entra
    // fundiéndose y creciendo un poco.
    const bool agrupada = _controlador->clusteringActivo();
    // On the first build _capaAgrupada is empty, so nothing fades. The picture has to be taken
    // here, before the markers change.
    if (_capaAgrupada && *_capaAgrupada != agrupada && isVisible() &&
        !Movimiento::instancia().animacionesDesactivadas()) {
        // The image is sized in physical pixels so that it stays sharp: a view of 800 by 600 at
        // ratio 2 needs 1600 by 1200.
        const qreal dpr = devicePixelRatioF();
        QPixmap capa(_vista->size() * dpr);
        capa.setDevicePixelRatio(dpr);
        capa.fill(Qt::transparent);
        for (const auto& m : _vista->marcadores()) {
            // DrawChildren alone leaves out the window background, so the area around each pin
            // stays transparent and the tiles show through.
            if (m.widget && m.widget->isVisible())
                m.widget->render(&capa, m.widget->pos(), QRegion(), QWidget::DrawChildren);
        }
        auto* fundido = static_cast<MapaInstalacionesInterno::FundidoCapa*>(_fundidoCapa);
        fundido->setImagen(std::move(capa));
        fundido->setGeometry(_vista->geometry());
        fundido->raise();
        fundido->setOpacidad(1);
        _fundido->setValor(0);
        _fundido->adelante();
    }
    _capaAgrupada = agrupada;
    std::vector<VistaMapa::Marcador> lista;
    const QList<Tarjeta> pines = _controlador->pinesADibujar();
    for (const Tarjeta& t : pines) {
        const qint64 id = *t.id();
        // Pin widgets are kept by id and reused between rebuilds, while groups are created anew
        // each time.
        MarcadorInstalacion* m = _marcadores.value(id);
        if (!m) {
            m = new MarcadorInstalacion(_controlador, id, t.nombre(), _alAbrirInstalacion, _vista);
            _marcadores.insert(id, m);
        }
        m->actualizar(_controlador->alarmasDe(t), _controlador->sinRespuesta(id), escala,
                      _alAbrirInstalacion);
    }
    // Los grupos pueden estar atendiendo la pulsación que ha llevado aquí: se van después.
    for (QWidget* g : std::as_const(_grupos) + std::as_const(_gruposVolando)) {
        g->hide();
        g->deleteLater();
    }
    // These lists refer to the widgets just discarded or to positions in the previous marker list,
    // so they cannot outlive it.
    _grupos.clear();
    _gruposVolando.clear();
    _totalesGrupos.clear();
    _marcadoresEnVuelo.clear();
    // The outline belonged to a group that is being removed and that may never get its leave
    // event, so it is cleared here.
    _vista->setContorno({}, {}, {});
    if (!_controlador->clusteringActivo()) {
        _abanico.reset();
        olvidarVuelos();
        // With -1 there is no previous level to compare with, so coming back to grouping later
        // starts no flights.
        _nivelAgrupado = -1;
        for (const Tarjeta& t : pines) {
            auto* m = _marcadores.value(*t.id());
            lista.push_back({m, {*t.latitud(), *t.longitud()}, m->ancla()});
        }
        _vista->setMarcadores(std::move(lista));
        aplicarEntradaCapa();
        return;
    }
    // Agrupadas: sueltas primero, luego los grupos de menor a mayor, las de un abanico y, al final, la
    // abierta. El índice se rehace solo cuando cambian las chinchetas.
    std::vector<qint64> ids;
    ids.reserve(size_t(pines.size()));
    for (const Tarjeta& t : pines)
        ids.push_back(*t.id());
    if (ids != _idsAgrupados || !_indexado) {
        std::vector<PosicionGeo> posiciones;
        posiciones.reserve(ids.size());
        for (const Tarjeta& t : pines)
            posiciones.push_back({*t.latitud(), *t.longitud()});
        // Position k in _idsAgrupados is the same pin as leaf k of the index, because both lists
        // are built in the order of pines. The lookups from a leaf to its id or card depend on
        // this match.
        _idsAgrupados = std::move(ids);
        _agrupador.indexar(posiciones);
        _indexado = true;
        // The new index numbers its nodes afresh, so the fan, the flights and the previous level
        // no longer mean anything.
        _abanico.reset();
        olvidarVuelos();
        _nivelAgrupado = -1;
    }
    // A fan is tied to the zoom at which it was opened: panning keeps it and zooming folds it. The
    // tolerance absorbs rounding.
    if (_abanico && std::abs(_vista->zoom() - _abanico->zoom) > 1e-9)
        _abanico.reset();
    std::vector<int> visibles;
    // The margin keeps markers ready just outside the edges. It is in world units, so in pixels it
    // doubles with every zoom level.
    const QRectF mundo = _vista->mundoVisible().adjusted(-0.01, -0.01, 0.01, 0.01);
    _agrupador.consultar(mundo, _vista->zoom(), visibles);
    const int nivel = _agrupador.nivel(_vista->zoom());
    // iniciarVuelos needs the nodes of the previous level, so it must run before _nodosPrevios is
    // replaced below.
    if (_nivelAgrupado >= 0 && nivel != _nivelAgrupado)
        iniciarVuelos(_nivelAgrupado, nivel, visibles);
    _nivelAgrupado = nivel;
    _nodosPrevios = visibles;
    // Read after iniciarVuelos, which may just have started or stopped the animation.
    const bool volando = _vuelo->animando();
    // Dónde se dibuja cada nodo: en su sitio o, mientras vuela, en su camino.
    QHash<QWidget*, Vuelo> vuelosPorWidget;
    // Besides giving the position, it notes the widget's flight in vuelosPorWidget, from which the
    // list of moving markers is built at the end.
    const auto sitio = [&](int nodo, QWidget* widget) {
        const auto& n = _agrupador.nodo(nodo);
        const auto v = volando ? _vuelos.constFind(nodo) : _vuelos.constEnd();
        if (v == _vuelos.constEnd())
            return MapaInstalacionesInterno::aGeo(QPointF(n.x, n.y));
        vuelosPorWidget.insert(widget, *v);
        return MapaInstalacionesInterno::aGeo(enVuelo(*v));
    };
    // Lo que se junta, debajo de todo, volando hacia su grupo.
    if (volando) {
        for (const auto& [nodo, v] : _absorbidos) {
            const auto& n = _agrupador.nodo(nodo);
            QWidget* w = nullptr;
            QPointF ancla(19, 19);
            // A lone pin flies with its own widget. A group has none left after the clean-up
            // above, so it gets a temporary one that ignores the mouse.
            if (n.total == 1) {
                auto* m = _marcadores.value(_idsAgrupados[size_t(n.id)]);
                w = m;
                ancla = m->ancla();
            } else {
                auto* g = new MapaInstalacionesInterno::Grupo(n.total, escala, {}, {}, _vista);
                g->setAttribute(Qt::WA_TransparentForMouseEvents);
                _gruposVolando.append(g);
                w = g;
            }
            vuelosPorWidget.insert(w, v);
            lista.push_back({w, MapaInstalacionesInterno::aGeo(enVuelo(v)), ancla});
        }
    }
    std::vector<int> grupos;
    const auto abierta = _controlador->pinAbierto();
    std::optional<VistaMapa::Marcador> encima;
    std::vector<VistaMapa::Marcador> abiertas;
    // The open pin is set aside wherever it comes from, loose, flying or in a fan, so that it can
    // go last and lie above the rest.
    const auto poner = [&](int hoja, const PosicionGeo& posicion, std::vector<VistaMapa::Marcador>& destino) {
        const qint64 id = _idsAgrupados[size_t(hoja)];
        auto* m = _marcadores.value(id);
        const VistaMapa::Marcador marcador{m, posicion, m->ancla()};
        if (abierta == id)
            encima = marcador;
        else
            destino.push_back(marcador);
    };
    for (int i : visibles) {
        const auto& n = _agrupador.nodo(i);
        if (n.total == 1) {
            const Tarjeta& t = pines[n.id];
            const auto v = volando ? _vuelos.constFind(i) : _vuelos.constEnd();
            if (v == _vuelos.constEnd()) {
                poner(n.id, {*t.latitud(), *t.longitud()}, lista);
            } else {
                vuelosPorWidget.insert(_marcadores.value(*t.id()), *v);
                poner(n.id, MapaInstalacionesInterno::aGeo(enVuelo(*v)), lista);
            }
            continue;
        }
        // The opened group is recognised by its leaves. Its badge is not drawn, and its pins take
        // its place.
        if (_abanico && _agrupador.hojas(i) == _abanico->hojas) {
            // Cada chincheta en su sitio del abanico, alrededor del centro del grupo en pantalla.
            const QPointF centro = _vista->aPantalla(_abanico->centro);
            const auto sitios = NavegacionMapa::posicionesAbanico(int(_abanico->hojas.size()));
            for (size_t k = 0; k < sitios.size(); ++k)
                poner(_abanico->hojas[k], _vista->aPosicion(centro + sitios[k] * escala), abiertas);
            continue;
        }
        grupos.push_back(i);
    }
    // Bigger groups are drawn above smaller ones: totals 12, 3 and 7 end up as 3, 7, 12. The
    // stable sort keeps ties in query order.
    std::stable_sort(grupos.begin(), grupos.end(),
                     [&](int a, int b) { return _agrupador.nodo(a).total < _agrupador.nodo(b).total; });
    for (int i : grupos) {
        const auto& n = _agrupador.nodo(i);
        // The callbacks capture the node number i, which stays valid because groups are replaced
        // on every rebuild, including those that renew the index.
        auto* g = new MapaInstalacionesInterno::Grupo(
            n.total, escala, [this, i] { abrirGrupo(i); },
            [this, i](bool dentro) { mostrarContorno(dentro ? i : -1); }, _vista);
        _grupos.append(g);
        _totalesGrupos.append(n.total);
        lista.push_back({g, sitio(i, g), QPointF(19, 19)});
    }
    lista.insert(lista.end(), abiertas.begin(), abiertas.end());
    if (encima)
        lista.push_back(*encima);
    // This has to wait until the list is complete, because it stores positions in it and an
    // earlier insertion would shift them.
    if (!vuelosPorWidget.isEmpty()) {
        for (size_t k = 0; k < lista.size(); ++k) {
            const auto v = vuelosPorWidget.constFind(lista[k].widget.data());
            if (v != vuelosPorWidget.constEnd())
                _marcadoresEnVuelo.emplace_back(k, *v);
        }
    }
    _vista->setMarcadores(std::move(lista));
    // Groups are new widgets without an effect, so during a fade they need the current opacity and
    // scale before the next tick.
    aplicarEntradaCapa();
}

// Gives each marker its share of the incoming layer's fade and growth. It runs on every tick of
// the fade and after every rebuild.
void MapaInstalaciones::aplicarEntradaCapa()
{
    if (!_vista)
        return;
    const bool entrando = _fundido->animando();
    const double t = _fundido->valorCurvado();
    const double s = escalaCapaEntrante();
    const QPointF centro(_vista->width() / 2.0, _vista->height() / 2.0);
    for (const auto& m : _vista->marcadores()) {
        if (!m.widget)
            continue;
        auto* efecto = qobject_cast<EfectoTransformado*>(m.widget->graphicsEffect());
        if (!entrando) {
            // Removing the effect also deletes it, and the marker goes back to being drawn
            // directly.
            if (efecto)
                m.widget->setGraphicsEffect(nullptr);
            continue;
        }
        if (!efecto) {
            efecto = new EfectoTransformado(m.widget);
            m.widget->setGraphicsEffect(efecto);
        }
        // Escalar la capa alrededor de su centro: cada marcador alrededor del suyo, acercado al de la capa.
        const QPointF propio = QRectF(m.widget->geometry()).center();
        // At scale 0.96 a marker 100 px to the right of the centre shifts 4 px to the left, and
        // one at the centre does not move.
        const QPointF desplazamiento = (propio - centro) * (s - 1);
        // The shifted drawing leaves the widget's rectangle, so the effect needs room for the
        // larger of the two shifts: 4 px of shift gives a margin of 5.
        efecto->setMargen(std::ceil(std::max(std::abs(desplazamiento.x()), std::abs(desplazamiento.y()))) +
                          1);
        efecto->fijar(t, desplazamiento, s);
    }
}

double MapaInstalaciones::opacidadCapaEntrante() const
{
    // Outside a fade the layer is fully opaque, which also makes escalaCapaEntrante return 1.
    return _fundido->animando() ? _fundido->valorCurvado() : 1;
}

double MapaInstalaciones::escalaCapaEntrante() const
{
    using MapaInstalacionesInterno::escalaEntradaCapa;
    // The scale follows the opacity: 0.96 at 0, 0.98 at 0.5 and 1 at the end.
    return escalaEntradaCapa + (1 - escalaEntradaCapa) * opacidadCapaEntrante();
}

double MapaInstalaciones::opacidadCaja() const
{
    if (!_vueltaAnim->animando())
        return 1;
    using MapaInstalacionesInterno::opacidadMinimaVuelta;
    const double v = _vueltaAnim->valor();
    // Each half is stretched to its own 0 to 1 range before its curve is applied: v = 0.25 is
    // halfway down and v = 0.75 halfway back up. The lowest point, v = 0.5, is where the view
    // jumps to its starting position.
    return v < 0.5 ? 1 - (1 - opacidadMinimaVuelta) * Curva::salida()(v / 0.5)
                   : opacidadMinimaVuelta + (1 - opacidadMinimaVuelta) * Curva::entrada()((v - 0.5) / 0.5);
}

// The fade of the reset and the bounce share a single effect, so both values are set together.
// That way one animation does not erase the other, and the effect stays on while either needs it.
void MapaInstalaciones::aplicarEfectoCaja()
{
    const double opacidad = opacidadCaja();
    const bool rebotando = _rebote->animando();
    // A spring can overshoot its target, so the scale is held between 0.5 and 1.5.
    _efectoRebote->fijar(opacidad, {}, rebotando ? std::clamp(_rebote->valor(), 0.5, 1.5) : 1.0);
    _efectoRebote->setEnabled(rebotando || opacidad < 1);
}

// Works out where each node starts and ends when the grouping level changes. _vuelos holds the
// nodes of the new level, and _absorbidos those of the old level that merge into a group.
void MapaInstalaciones::iniciarVuelos(int nivelAnterior, int nivel, const std::vector<int>& visibles)
{
    using MapaInstalacionesInterno::existeEn;
    // Lo que ya vuela sale de donde está ahora.
    QHash<int, QPointF> actuales;
    // The positions in mid-flight are saved before the lists are cleared, so a second zoom during
    // the animation continues from there instead of jumping.
    if (_vuelo->animando()) {
        for (auto it = _vuelos.cbegin(); it != _vuelos.cend(); ++it)
            actuales.insert(it.key(), enVuelo(it.value()));
        for (const auto& [nodo, v] : _absorbidos)
            actuales.insert(nodo, enVuelo(v));
    }
    const auto actual = [&](int nodo) {
        const auto& n = _agrupador.nodo(nodo);
        return actuales.value(nodo, QPointF(n.x, n.y));
    };
    // Cada punto, al nodo que lo reúne en una lista de nodos de un nivel.
    const auto porHoja = [&](const std::vector<int>& nodos) {
        QHash<int, int> mapa;
        for (int i : nodos) {
            for (int h : _agrupador.hojas(i))
                mapa.insert(h, i);
        }
        return mapa;
    };
    _vuelos.clear();
    _absorbidos.clear();
    // With the lists already empty, the nodes are drawn directly at their final place.
    if (!isVisible() || Movimiento::instancia().animacionesDesactivadas()) {
        _vuelo->detener();
        return;
    }
    const QHash<int, int> anteriores = porHoja(_nodosPrevios);
    for (int i : visibles) {
        const auto& n = _agrupador.nodo(i);
        const QPointF sitio(n.x, n.y);
        // A node present at both levels stays where it is, unless it was still flying, in which
        // case it finishes its way.
        if (existeEn(n, nivelAnterior)) {
            if (actuales.contains(i))
                _vuelos.insert(i, {actuales.value(i), sitio});
            continue;
        }
        // Nuevo en este nivel: sale del grupo que lo reunía (o de donde volaba).
        const int hoja = n.total == 1 ? n.id : _agrupador.hojas(i).front();
        // When a group of three splits into a pin and a pair, both leave from the centre of that
        // group. A node whose leaf was in no previous node, for instance because it was out of
        // view, simply appears in place.
        if (actuales.contains(i))
            _vuelos.insert(i, {actuales.value(i), sitio});
        else if (const auto padre = anteriores.constFind(hoja); padre != anteriores.constEnd())
            _vuelos.insert(i, {actual(*padre), sitio});
    }
    // Merging happens on going down a level. On going up, the old group vanishes and its parts
    // leave from its position.
    if (nivel < nivelAnterior) {
        const QHash<int, int> nuevos = porHoja(visibles);
        for (int o : _nodosPrevios) {
            const auto& n = _agrupador.nodo(o);
            if (existeEn(n, nivel))
                continue;
            const int hoja = n.total == 1 ? n.id : _agrupador.hojas(o).front();
            const auto grupo = nuevos.constFind(hoja);
            // If the group that takes the node in is not among the visible ones, there is nowhere
            // to fly to and the node just disappears.
            if (grupo == nuevos.constEnd())
                continue;
            const auto& g = _agrupador.nodo(*grupo);
            _absorbidos.emplace_back(o, Vuelo{actual(o), QPointF(g.x, g.y)});
        }
    }
    if (_vuelos.isEmpty() && _absorbidos.empty()) {
        _vuelo->detener();
        return;
    }
    // All flights share this one animation, so restarting it also restarts those in progress, now
    // from the positions saved above.
    _vuelo->setValor(0);
    _vuelo->adelante();
}

QPointF MapaInstalaciones::enVuelo(const Vuelo& vuelo) const
{
    // A straight line in world coordinates: from 0.2 to 0.4 with a curved value of 0.25 gives
    // 0.25.
    const double t = _vuelo->valorCurvado();
    return vuelo.desde + (vuelo.hasta - vuelo.desde) * t;
}

// Moves the flying markers without rebuilding the list, so no widgets are created or destroyed on
// each tick.
void MapaInstalaciones::alTickVuelo()
{
    if (!_vista || _marcadoresEnVuelo.empty())
        return;
    std::vector<std::pair<std::size_t, PosicionGeo>> posiciones;
    posiciones.reserve(_marcadoresEnVuelo.size());
    for (const auto& [k, v] : _marcadoresEnVuelo)
        posiciones.emplace_back(k, MapaInstalacionesInterno::aGeo(enVuelo(v)));
    _vista->moverMarcadores(posiciones);
}

void MapaInstalaciones::olvidarVuelos()
{
    _vuelos.clear();
    _absorbidos.clear();
    _marcadoresEnVuelo.clear();
    // Stopped after the lists are cleared, so a last tick would find nothing to move.
    if (_vuelo->animando())
        _vuelo->detener();
}

double MapaInstalaciones::escalaRebote() const
{
    return _rebote->animando() ? std::clamp(_rebote->valor(), 0.5, 1.5) : 1.0;
}

bool MapaInstalaciones::separandoOJuntando() const
{
    return _vuelo->animando();
}

void MapaInstalaciones::mostrarContorno(int indice)
{
    if (!_vista)
        return;
    // A negative index means the pointer has left the group, and the outline is removed.
    if (indice < 0) {
        _vista->setContorno({}, {}, {});
        return;
    }
    // La envolvente de sus chinchetas, en el mundo de zoom 0 (la pantalla es ese mundo movido y escalado).
    std::vector<QPointF> mundo;
    // Leaf numbers are also node numbers, so the position of a pin is read straight from the node
    // with its number.
    for (int h : _agrupador.hojas(indice))
        mundo.emplace_back(_agrupador.nodo(h).x, _agrupador.nodo(h).y);
    std::vector<PosicionGeo> poligono;
    for (const QPointF& p : NavegacionMapa::envolvente(std::move(mundo)))
        poligono.push_back(Mercator::desproyectar(p * Mercator::ladoTesela, 0));
    _vista->setContorno(std::move(poligono), QColor::fromRgba(TokensInicio::grupo),
                        Tokens::conAlfa(TokensInicio::grupo, 0.15));
}

// Follows the drawing order, from smallest to largest, and leaves out groups in flight and the one
// open as a fan.
QList<int> MapaInstalaciones::gruposVisibles() const
{
    return _totalesGrupos;
}

// A click on a group either zooms until its pins fit on screen or, when zooming would not separate
// them, spreads them in a fan.
void MapaInstalaciones::abrirGrupo(int indice)
{
    std::vector<int> hojas = _agrupador.hojas(indice);
    std::vector<PosicionGeo> posiciones;
    const QList<Tarjeta> pines = _controlador->pinesADibujar();
    // Leaves index the list of pins directly, which requires the same order that was used to build
    // the index.
    for (int h : hojas)
        posiciones.push_back({*pines[h].latitud(), *pines[h].longitud()});
    const auto limites = LimitesGeo::de(posiciones);
    if (!limites)
        return;
    const VistaGeo v = Mercator::ajustar(*limites, size(), MapaInstalacionesInterno::rellenoGrupo,
                                         NavegacionMapa::zoomMin, MapaInstalacionesInterno::zoomMaxGrupo);
    // Juntas aun en el zoom más hondo, o sin zoom que las separe: en abanico.
    const auto& nodo = _agrupador.nodo(indice);
    // With the map already at zoom 14, the fit cannot exceed 14 and the fan opens. It also opens
    // when the group still exists at the deepest level, since no zoom would undo it.
    if (nodo.nivelMax >= _agrupador.zoomMax() || v.zoom <= _vista->zoom() + 1e-9) {
        _abanico = Abanico{Mercator::desproyectar(QPointF(nodo.x, nodo.y) * Mercator::ladoTesela, 0),
                           std::move(hojas), _vista->zoom()};
        construirMarcadores();
        return;
    }
    // Marked as a gesture so that it counts as moving the map and brings up the reset button.
    _vista->moverA(v.centro, v.zoom, VistaMapa::Origen::Gesto);
}

// Translates the leaves of the fan into installation ids, and is empty when no fan is open.
std::vector<qint64> MapaInstalaciones::abanico() const
{
    std::vector<qint64> ids;
    if (_abanico) {
        for (int h : _abanico->hojas)
            ids.push_back(_idsAgrupados[size_t(h)]);
    }
    return ids;
}

// Recomputes the visibility, icons and positions of everything that floats over the map from the
// current state, so it can be called after any change.
void MapaInstalaciones::colocarCapas()
{
    using MapaInstalacionesInterno::margen;
    if (_vista)
        _vista->setGeometry(rect());
    _reset->mostrar(_vistaMovida && _vista);
    _reset->move(margen, margen);
    _reset->raise();
    const bool cargadas = _controlador->instalacionesCargadas();
    _contador->setTotal(int(_controlador->instalaciones().size()));
    _contador->mostrar(cargadas);
    // The alarm controls need both loaded installations and an administrator; for anyone else the
    // bell and the row stay hidden.
    const bool admin = cargadas && _controlador->esAdmin();
    const bool silenciadas = !AlarmasSilenciadas::valor().isEmpty();
    _alarmas->setIcono(silenciadas ? Iconos::campanaSilenciada : Iconos::campanaSonando,
                       QColor::fromRgba(TokensInicio::iconoBoton));
    _alarmas->setToolTip(_botonAlarmasAbierto ? u"Ocultar niveles de alarma"_s
                                              : u"Silenciar por nivel de alarma"_s);
    const QList<SeveridadAlarma> visibles = _controlador->politicaAlarmas().severidadesVisibles();
    const bool fila = admin && _botonAlarmasAbierto && !visibles.isEmpty();
    int enFila = 0;
    for (const auto& [s, b] : std::as_const(_severidades)) {
        const bool ver = fila && visibles.contains(s);
        b->setVisible(ver);
        if (!ver)
            continue;
        ++enFila;
        const bool callada = AlarmasSilenciadas::silenciada(s);
        b->setIcono(callada ? Iconos::campanaSilenciada : Iconos::campanaSonando,
                    callada ? QColor::fromRgba(TokensInicio::silenciada) : colorSeveridad(s));
        b->setToolTip(callada ? s.etiqueta() + u" (silenciada)"_s : s.etiqueta());
    }
    // El ancho de la fila cambia en 260 ms: al abrirse, los botones se ven por el hueco que crece; al
    // cerrarse, se van en el acto y el hueco se estrecha.
    using MapaInstalacionesInterno::huecoSeveridad;
    using MapaInstalacionesInterno::pasoSeveridad;
    // Five visible buttons give 5 * 36 - 6 = 174 px. With none the width is 0, not -6.
    const double destino = enFila > 0 ? enFila * pasoSeveridad - huecoSeveridad : 0;
    if (destino != _filaHasta) {
        // The current width has to be read before _filaHasta changes, because the calculation uses
        // it. A row reversed halfway then continues from the width it had.
        _filaDesde = anchoFilaSeveridades();
        _filaHasta = destino;
        // The width is animated only if the bell is already on screen; otherwise the row takes its
        // final width at once.
        if (isVisible() && _alarmas->isVisible() && !Movimiento::instancia().animacionesDesactivadas()) {
            _anchoFila->setValor(0);
            _anchoFila->adelante();
        } else {
            _anchoFila->setValor(1);
        }
    }
    _alarmas->mostrar(admin);
    colocarFila();
}

double MapaInstalaciones::anchoFilaSeveridades() const
{
    if (!_anchoFila->animando())
        return _filaHasta;
    return _filaDesde + (_filaHasta - _filaDesde) * _anchoFila->valorCurvado();
}

// Also runs on each tick of the width animation, so the bell slides along as the row grows or
// shrinks.
void MapaInstalaciones::colocarFila()
{
    using MapaInstalacionesInterno::huecoSeveridad;
    using MapaInstalacionesInterno::margen;
    using MapaInstalacionesInterno::pasoSeveridad;
    // De derecha a izquierda: el contador, 8 px, la fila de severidades, 6 px y la campana.
    const int xContador = width() - margen - _contador->width();
    _contador->move(xContador, margen + 4);
    _contador->raise();
    const double derecha = xContador - 8;
    const double ancho = anchoFilaSeveridades();
    // Los botones llevan 3 px de margen para la sombra a cada lado; la fila se recorta en su hueco.
    _filaSeveridades->setGeometry(int(std::round(derecha - ancho)) - 3, margen, int(std::round(ancho)) + 6,
                                  42);
    // isHidden tells whether the button itself was hidden. isVisible would also be false while the
    // whole map is hidden, and the count would come out as zero.
    int enFila = 0;
    for (const auto& par : std::as_const(_severidades))
        enFila += par.second->isHidden() ? 0 : 1;
    const double lleno = enFila > 0 ? enFila * pasoSeveridad - huecoSeveridad : 0;
    // Keeps the buttons centred in the gap. With 174 px of buttons and a gap of 100, the offset is
    // -37, so the row is cut equally at both ends while it opens.
    const double desvio = (ancho - lleno) / 2;
    int k = 0;
    for (const auto& par : std::as_const(_severidades)) {
        if (par.second->isHidden())
            continue;
        par.second->move(int(std::round(desvio + k * pasoSeveridad)), 3);
        ++k;
    }
    _filaSeveridades->raise();
    // El círculo de la campana (36 px) va de 3 a 39 en su widget.
    _alarmas->move(int(std::round(derecha - ancho - huecoSeveridad)) - 39, margen);
    _alarmas->raise();
}

void MapaInstalaciones::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    QPainterPath marco;
    marco.addRoundedRect(QRectF(rect()), 20, 20);
    // The map is a rectangular child and does not follow the rounded frame painted by its parent,
    // so its corners are cut with a mask.
    if (_vista)
        _vista->setMask(QRegion(marco.toFillPolygon().toPolygon()));
    // This gives the view its new size, which the marker rebuild needs for the visible area.
    // Swapping the two calls would group with the old one.
    colocarCapas();
    construirMarcadores();
}

void MapaInstalaciones::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(TokensInicio::fondoMapa), 1));
    p.setBrush(QColor::fromRgba(TokensInicio::fondoMapa));
    // The half-pixel inset keeps the 1 px outline inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
    if (!_vista) {
        const QPointF c = rect().center();
        p.setPen(QPen(QColor::fromRgba(Tokens::rojoMarca), 4, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // drawArc counts in sixteenths of a degree and anticlockwise, hence the factor 16 and the
        // minus sign. At 0.25 the 100-degree arc has turned 90 degrees clockwise.
        p.drawArc(QRectF(c.x() - 18, c.y() - 18, 36, 36), int(-_espera->valor() * 360 * 16), 100 * 16);
        if (!_espera->animando())
            _espera->repetir(false);
    }
}

void MapaInstalaciones::alRueda(QPointF posicion, double dy)
{
    if (!_controlador->instalacionesCargadas() || dy == 0 || !_vista || _vista->size().isEmpty())
        return;
    VistaGeo base{_vista->centro(), _vista->zoom()};
    // If a zoom is still running, the next step starts from its target. With the map at 10.4 on
    // its way to 11, the new turn is added to 11, so quick turns are not lost.
    if (_zoomAnim->animando() && _hasta)
        base = *_hasta;
    // Position of the pointer measured from the centre of the view, passed on so that the zoom
    // step can take it into account.
    const QPointF d = posicion - QPointF(_vista->width() / 2.0, _vista->height() / 2.0);
    const auto destino = NavegacionMapa::pasoRueda(base, dy, d);
    if (!destino)
        return;
    animarA(*destino);
}

void MapaInstalaciones::animarA(const VistaGeo& destino)
{
    // The start is where the map is now, so interrupting an animation causes no jump. Both ends
    // are set before the value goes back to 0, because alTickZoom reads them on every change.
    _desde = VistaGeo{_vista->centro(), _vista->zoom()};
    _hasta = destino;
    _zoomAnim->detener();
    _zoomAnim->setValor(0);
    _zoomAnim->adelante();
}

void MapaInstalaciones::alTickZoom()
{
    if (!_desde || !_hasta || !_vista)
        return;
    const double t = _zoomAnim->valorCurvado();
    const PosicionGeo c{_desde->centro.latitud + (_hasta->centro.latitud - _desde->centro.latitud) * t,
                        _desde->centro.longitud + (_hasta->centro.longitud - _desde->centro.longitud) * t};
    // Moving as a gesture makes the animated wheel zoom and the pan towards a pin reveal the reset
    // button.
    _vista->moverA(c, _desde->zoom + (_hasta->zoom - _desde->zoom) * t, VistaMapa::Origen::Gesto);
}

void MapaInstalaciones::asegurarGloboVisible(qint64 id)
{
    if (!_vista || _vista->width() <= 0 || _vista->height() <= 0)
        return;
    const auto& lista = _controlador->instalaciones();
    const auto it = std::find_if(lista.begin(), lista.end(), [id](const Tarjeta& t) { return t.id() == id; });
    // An installation without coordinates has no place on the map, so there is nothing to bring
    // into view.
    if (it == lista.end() || !it->latitud() || !it->longitud())
        return;
    const double z = _vista->zoom();
    const QPointF pc = Mercator::proyectar(_vista->centro(), z);
    const QPointF pp = Mercator::proyectar({*it->latitud(), *it->longitud()}, z);
    const QPointF ajuste = NavegacionMapa::ajusteGlobo(pp - pc, _vista->size());
    if (ajuste.isNull())
        return;
    // The adjustment is how far the pin should move on screen, so the centre moves the opposite
    // way: (0, 50) takes the centre 50 px up and the pin appears 50 px lower. The zoom does not
    // change.
    animarA({Mercator::desproyectar(pc - ajuste, z), z});
}

// Starts the fade; the jump itself happens halfway, in the handler of _vueltaAnim. _reseteando is
// set beforehand so that the jump does not mark the map as moved again, and the button hides at
// once.
void MapaInstalaciones::resetearVista()
{
    if (!_inicial || !_vista)
        return;
    _saltado = false;
    _reseteando = true;
    _vueltaAnim->setValor(0);
    _vueltaAnim->adelante();
    _vistaMovida = false;
    colocarCapas();
}

bool MapaInstalaciones::hayAlgoQueAlternar() const
{
    if (!_vista)
        return false;
    const auto& marcadores = _vista->marcadores();
    std::vector<QPointF> puntos;
    // Takes every pin to be drawn, including those outside the visible area.
    for (const Tarjeta& t : _controlador->pinesADibujar())
        puntos.push_back(_vista->aPantalla({*t.latitud(), *t.longitud()}));
    if (puntos.size() < 2 || marcadores.empty())
        return false;
    for (size_t i = 0; i < puntos.size(); ++i) {
        for (size_t j = i + 1; j < puntos.size(); ++j) {
            const QPointF d = puntos[i] - puntos[j];
            // Compares squares to avoid the root: pins 18 px and 24 px apart on each axis give 324
            // + 576 = 900, exactly 30 px, and count as close. The first close pair ends the
            // search.
            if (QPointF::dotProduct(d, d) <= 900)
                return true;
        }
    }
    return false;
}

void MapaInstalaciones::alMantenerPulsado()
{
    // A long press has no effect when no two pins are close enough for grouping to make a
    // difference.
    if (!_controlador->instalacionesCargadas() || !hayAlgoQueAlternar())
        return;
    if (!Movimiento::instancia().animacionesDesactivadas()) {
        _efectoRebote->setEnabled(true);
        // Starting and ending at 1, the movement comes entirely from the initial speed of -4: the
        // box shrinks first and then springs back. With reduced motion, grouping changes without
        // the bounce.
        _rebote->animarConResorte(Resorte{1, 350, 20}, 1, -4);
    }
    _controlador->alternarClustering();
}

// Reads 0 as soon as the fading layer is hidden, even if it keeps its last image.
double MapaInstalaciones::opacidadCapaSaliente() const
{
    return static_cast<const MapaInstalacionesInterno::FundidoCapa*>(_fundidoCapa)->opacidad();
}
