#include "PrincipalScreen.h"

#include "AperturaInstalacionController.h"
#include "AreaPaginas.h"
#include "AtajosPrincipal.h"
#include "BannerPersonificacion.h"
#include "BarraInferiorMovil.h"
#include "BordeArrastreSidebar.h"
#include "IndicadorCarga.h"
#include "MenuGrupoMovil.h"
#include "MenuLateral.h"
#include "ModeloMenuLateral.h"
#include "PaginadorMovil.h"
#include "TransicionSesionOverlay.h"

#include "Kit/Flotantes/MenuEmergenteShell.h"
#include "Kit/Marco/AtajosBus.h"
#include "Kit/Tokens.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/ModbusScannerController.h"
#include "Main/Navegacion/Pestanas/PantallaPestana.h"
#include "Main/Notificaciones/AlarmasVelmoraServicio.h"
#include "Main/Notificaciones/CapaVentanaAvisosVelmora.h"

#include "Plataforma/Registro.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

const QString PrincipalScreen::credencialSesionAdmin = PersonificacionController::credencialSesionAdmin();

PrincipalScreen::PrincipalScreen(QWidget* padre)
    : QWidget(padre), _modbusController(new ModbusScannerController(this)),
      _derechos(new DerechosController(nullptr, this)),
      _personificacion(new PersonificacionController(nullptr, this)),
      _graficas(new AnclajeGraficas(_modbusController, this)),
      _aperturas(new AperturaInstalacionController(nullptr, this)),
      _arranque(new ArranqueSesion(_personificacion, _derechos, this)), _atajos(new AtajosPrincipal(this)),
      _entryController(new Animacion(600ms, this))
{
    setFocusPolicy(Qt::StrongFocus);

    _cargando = new IndicadorCarga(this);

    _cuerpoAncho = new QWidget(this);
    _menu = new MenuLateral(_cuerpoAncho);
    _cuerpoEstrecho = new QWidget(this);
    _paginas = new PaginasPrincipal(*this, _cuerpoAncho, _cuerpoEstrecho, this);
    _area = _paginas->area();
    _paginador = _paginas->paginador();
    _borde = new BordeArrastreSidebar(
        false, [this](bool c) { setSidebarColapsado(c); }, _cuerpoAncho);
    _barraInferior = new BarraInferiorMovil(_cuerpoEstrecho);
    _avisos = new AvisosPrincipal(this); // la capa, con los derechos: sus acciones dependen de las pestañas
    _transicion = new TransicionPersonificacion(_personificacion, _derechos, this);
    _cuerpoAncho->hide();
    _cuerpoEstrecho->hide();

    connect(_menu, &MenuLateral::navegar, this, &PrincipalScreen::navegarA);
    connect(_menu, &MenuLateral::alternarGrupo, this, &PrincipalScreen::alternarGrupo);
    connect(_menu, &MenuLateral::anchoCambiado, this, [this] { colocarCapas(); });
    connect(_barraInferior, &BarraInferiorMovil::navegar, this, &PrincipalScreen::navegarA);
    connect(
        _barraInferior, &BarraInferiorMovil::abrirGrupo, this, [this](int hueco, int numero, double ancho) {
            // Menú del grupo anclado sobre el centro de su hueco, justo encima de la barra.
            _slotGrupoMovil = hueco;
            aplicarDisposicion();
            auto* menu = MenuGrupoMovil::crear(_paginas->items(), _gruposAbiertos, _indiceActual, this);
            connect(menu, &MenuEmergenteShell::cerrado, this, [this](const std::optional<QString>& valor) {
                _slotGrupoMovil.reset();
                aplicarDisposicion();
                if (valor)
                    navegarA(valor->toInt());
            });
            const double x = ancho * (hueco + 0.5) / numero + BarraInferiorMovil::margenLateral;
            const double y = height() - (BarraInferiorMovil::alto + BarraInferiorMovil::margenInferior + 8);
            menu->abrir(mapToGlobal(QPoint(qRound(x), qRound(y))), MenuEmergenteShell::Anclaje::AbajoCentro);
        });
    connect(_paginador, &PaginadorMovil::paginaCambiada, this, [this](int pagina) {
        if (pagina == _indiceActual)
            return;
        _indiceAnterior = _indiceActual;
        _indiceActual = pagina;
        _menu->setIndiceActual(pagina);
        aplicarDisposicion();
    });
    connect(&AlarmasVelmoraServicio::instancia(), &AlarmasVelmoraServicio::reglasCambiadas, this, [this] {
        reconstruirPie();
        reconstruirCapaAvisos();
    });
    connect(_transicion, &TransicionPersonificacion::cambiado, this, [this] { colocarCapas(); });
    connect(_transicion, &TransicionPersonificacion::cambiandoDeUsuario, this,
            [this] { _paginas->setFilas({}); });
    connect(_transicion, &TransicionPersonificacion::terminada, this, [this] {
        reconstruirPie();
        colocarCapas();
        emit personificacionTerminada();
    });
    connect(_derechos, &DerechosController::cambiado, this, [this] { alCambiarDerechos(); });
    connect(_graficas, &AnclajeGraficas::ancladasCambiadas, this, [this] { reconstruirPie(); });
    connect(_graficas, &AnclajeGraficas::readopcionCambiada, this,
            [this] { refrescarPagina(TablaPestanas::claveModbus()); });
    connect(_arranque, &ArranqueSesion::inicioTerminado, this, &PrincipalScreen::inicioTerminado);
    connect(_atajos, &AtajosPrincipal::navegar, this, &PrincipalScreen::navegarA);

    _arranque->arrancar();
}

PrincipalScreen::~PrincipalScreen()
{
    _modbusController->dispose();
    _graficas->liberar();
    AtajosBus::setPestanaActiva(std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// Sesión

// Con los derechos leídos: las pestañas, el menú, la disposición, los atajos y los avisos.
void PrincipalScreen::alCambiarDerechos()
{
    construirPantallas();
    if (_indiceActual >= numeroPestanas())
        _indiceActual = 0;
    if (_entryController->valor() < 1)
        _menu->reproducirEntrada();
    _entryController->adelante();
    _menu->setItems(_paginas->items());
    _menu->setGruposAbiertos(_gruposAbiertos);
    _menu->setIndiceActual(_indiceActual);
    refrescarPaginasVivas();
    aplicarDisposicion();
    _atajos->poner(numeroPestanas());
    if (!_focoInicial && isVisible()) {
        _focoInicial = true;
        setFocus();
    }
    emit pestanasConstruidas();
    _arranque->entregarAvisos(accionAbrirEnlace(), accionAbrirInstalacion());
}

// ---------------------------------------------------------------------------------------------
// Pestañas

void PrincipalScreen::construirPantallas()
{
    _paginas->setFilas(TablaPestanas::pestanas(_derechos->derechos()));
}

QStringList PrincipalScreen::etiquetas() const
{
    QStringList l;
    for (const NavItem& item : _paginas->items())
        l << item.etiqueta;
    return l;
}

void PrincipalScreen::mostrarPaginaActual(bool animar)
{
    if (!_esMovil)
        _paginas->mostrar(_indiceActual, _indiceAnterior < _indiceActual, animar);
}

void PrincipalScreen::refrescarPaginasVivas()
{
    _paginas->refrescarVivas(_indiceActual, _indiceAnterior < _indiceActual, _esMovil);
}

// La página viva de la fila de `clave`, si la hay, con los valores de ahora.
void PrincipalScreen::refrescarPagina(const QString& clave)
{
    if (const auto posicion = TablaPestanas::posicion(_derechos->derechos(), clave))
        _paginas->refrescar(*posicion, _indiceActual, _esMovil);
}

// ---------------------------------------------------------------------------------------------
// Navegación y disposición

void PrincipalScreen::navegarA(int indice)
{
    if (indice < 0 || indice >= numeroPestanas())
        return;
    if (indice == _indiceActual) {
        AtajosBus::pedirVolverRaiz();
        return;
    }
    _indiceAnterior = _indiceActual;
    _indiceActual = indice;
    const auto& grupo = _paginas->items()[size_t(indice)].grupo;
    if (grupo && !_gruposAbiertos.contains(grupo->etiqueta))
        alternarGrupo(grupo->etiqueta);
    _menu->setIndiceActual(indice);
    if (_esMovil)
        _paginador->irA(indice, true);
    else
        mostrarPaginaActual(true);
    actualizarActiva();
    aplicarDisposicion();
}

void PrincipalScreen::alternarGrupo(const QString& grupo)
{
    if (_gruposAbiertos.contains(grupo))
        _gruposAbiertos.remove(grupo);
    else
        _gruposAbiertos.insert(grupo);
    _menu->setGruposAbiertos(_gruposAbiertos);
}

void PrincipalScreen::setSidebarColapsado(bool colapsado)
{
    if (colapsado == _sidebarColapsado)
        return;
    _sidebarColapsado = colapsado;
    _menu->setColapsado(colapsado);
    _borde->setColapsado(colapsado);
    reconstruirPie();
}

void PrincipalScreen::actualizarActiva()
{
    if (!rolCargado())
        return;
    if (_indiceActual >= 0 && _indiceActual < numeroPestanas())
        AtajosBus::setPestanaActiva(_paginas->filas()[size_t(_indiceActual)]->clave);
    else
        AtajosBus::setPestanaActiva(std::nullopt);
}

void PrincipalScreen::aplicarDisposicion()
{
    const bool movil = width() < Tokens::anchoEstrecho;
    const bool cambia = movil != _esMovil;
    _esMovil = movil;
    _cargando->setVisible(!rolCargado());
    _cuerpoAncho->setVisible(rolCargado() && !_esMovil);
    _cuerpoEstrecho->setVisible(rolCargado() && _esMovil);
    reconstruirCapaAvisos();
    if (cambia && rolCargado()) {
        // Cambio de disposición: la página a la vista pasa a la nueva tal cual (una tarjeta abierta sigue
        // abierta); las demás se crean cuando se muestren.
        _paginas->trasladar(_indiceActual, _indiceAnterior < _indiceActual, _esMovil);
    }
    if (rolCargado()) {
        const ModeloMenuLateral modelo(_paginas->items(), _gruposAbiertos);
        _barraInferior->setModelo(modelo, _indiceActual, _slotGrupoMovil);
        _barraInferior->setVisible(!_paginas->items().empty());
    }
    actualizarActiva();
    reconstruirPie();
    _transicion->reconstruirBannerFlotante();
    colocarCapas();
}

void PrincipalScreen::colocarCapas()
{
    const QRect todo = rect();
    _cargando->setGeometry(todo);
    _cuerpoAncho->setGeometry(todo);
    _cuerpoEstrecho->setGeometry(todo);
    if (_avisos->capa())
        _avisos->capa()->setGeometry(todo);
    _transicion->capa()->setGeometry(todo);
    // Ancha: menú, zona de páginas y el borde de arrastre encima de ambos.
    const int ancho = _menu->anchoAnimado();
    _menu->setGeometry(0, 0, ancho, height());
    _area->setGeometry(ancho, 0, qMax(0, width() - ancho), height());
    _borde->setGeometry(ancho - 3, 0, 10, height());
    _borde->raise();
    // Estrecha: páginas detrás de la barra flotante.
    _paginador->setGeometry(todo);
    const int anchoBarra = qMax(0, width() - 2 * BarraInferiorMovil::margenLateral);
    _barraInferior->setGeometry(BarraInferiorMovil::margenLateral,
                                height() - BarraInferiorMovil::margenInferior - BarraInferiorMovil::alto,
                                anchoBarra, BarraInferiorMovil::alto);
    _barraInferior->raise();
    // Tarjeta flotante arriba, llevada por el controlador del banner.
    _transicion->colocarBannerFlotante(width(), _esMovil);
    if (_avisos->capa())
        _avisos->capa()->raise();
    _transicion->capa()->raise();
}

void PrincipalScreen::resizeEvent(QResizeEvent*)
{
    aplicarDisposicion();
}

void PrincipalScreen::showEvent(QShowEvent*)
{
    // Una petición de volver (la tecla o el botón de atrás del ratón) la atiende antes la pestaña visible.
    if (!_atrasConectado) {
        if (Navegador* navegador = Navegador::de(this)) {
            if (Ruta* ruta = navegador->rutaDe(this)) {
                _atrasConectado = true;
                ruta->retenerAtras([yo = QPointer(this)] {
                    auto* pestana = yo ? qobject_cast<PantallaPestana*>(yo->paginaActual()) : nullptr;
                    return pestana && pestana->pedirAtras();
                });
            }
        }
    }
    if (rolCargado() && !_focoInicial) {
        _focoInicial = true;
        setFocus();
    }
    aplicarDisposicion();
}

void PrincipalScreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(Tokens::fondoPagina));
}

// ---------------------------------------------------------------------------------------------
// Pie del menú: gráficas ancladas, banner y avisos

BannerPersonificacion* PrincipalScreen::bannerVisible() const
{
    if (_esMovil)
        return _transicion->bannerFlotante();
    for (auto* b : _menu->findChildren<BannerPersonificacion*>()) {
        if (b->isVisibleTo(_menu))
            return b;
    }
    return nullptr;
}

std::function<void()> PrincipalScreen::abrirAlarmasVelmora() const
{
    const auto posicion = AvisosPrincipal::posicionAlarmas(_paginas->filas());
    if (!posicion)
        return {};
    QPointer<PrincipalScreen> vivo(const_cast<PrincipalScreen*>(this));
    return [vivo, i = *posicion] {
        if (vivo)
            vivo->navegarA(i);
    };
}

// La capa de la ventana flotante de avisos: solo en la ancha y si hay algo que avisar; se rehace con
// las acciones de las pestañas de ahora.
void PrincipalScreen::reconstruirCapaAvisos()
{
    const auto& filas = _paginas->filas();
    const bool quiere = rolCargado() && !_esMovil && AvisosPrincipal::hay(filas);
    if (_avisos->ponerCapa(quiere, filas, abrirAlarmasVelmora(), accionAbrirInstalacion()))
        _transicion->capa()->raise();
}

// El pie del menú: gráficas ancladas, banner de personificación y panel de avisos.
void PrincipalScreen::reconstruirPie()
{
    if (!rolCargado())
        return;
    auto* pie = new QWidget;
    auto* columna = new QVBoxLayout(pie);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    // Gráficas ancladas: solo con el menú expandido y en la disposición ancha.
    if (!_sidebarColapsado && !_esMovil && !_graficas->ancladas().empty()) {
        const auto posicionModbus = TablaPestanas::posicionModbus(_derechos->derechos());
        const bool enModbus = posicionModbus && *posicionModbus == _indiceActual;
        columna->addWidget(_graficas->crearLista(enModbus, pie));
    } else {
        _graficas->olvidarTarjetas();
    }
    if (QWidget* banner = _transicion->crearBannerMenu(_sidebarColapsado, pie))
        columna->addWidget(banner);
    // Panel de avisos: solo en la ancha y si hay pestaña de alarmas o alguna regla.
    QPointer<PrincipalScreen> vivo(this);
    _avisos->ponerPanel(
        !_esMovil && AvisosPrincipal::hay(_paginas->filas()), columna, _sidebarColapsado,
        [vivo] {
            if (vivo)
                vivo->setSidebarColapsado(false);
        },
        abrirAlarmasVelmora(), accionAbrirInstalacion());
    _menu->setPie(pie);
}

// ---------------------------------------------------------------------------------------------
// Aperturas de instalaciones

void PrincipalScreen::abrirInstalacionDesdeMapa(qint64 idEnlace)
{
    const auto posicion = TablaPestanas::posicionEnlaces(_derechos->derechos());
    if (!posicion || *posicion >= numeroPestanas())
        return;
    _enlaceAAbrir = idEnlace;
    // Primero la pestaña (ya a la vista, vuelve a su raíz) y después el enlace a la página viva: al revés,
    // la vuelta a la raíz cerraba la tarjeta recién abierta. Una página recién creada ya recibió el enlace
    // en su construcción y no lo abre dos veces.
    navegarA(*posicion);
    refrescarPagina(TablaPestanas::claveEnlaces());
}

void PrincipalScreen::onEnlaceAAbrirConsumido()
{
    if (!_enlaceAAbrir)
        return;
    // Tras el fotograma en curso: el gestor de enlaces aún está en su propia actualización.
    Temporizador::unaVez(0ms, this, [this] {
        _enlaceAAbrir.reset();
        refrescarPagina(TablaPestanas::claveEnlaces());
    });
}

QCoro::Task<> PrincipalScreen::abrirInstalacionVelmora(qint64 idInstalacion)
{
    QPointer<PrincipalScreen> vivo(this);
    const auto destino = co_await _aperturas->destino(idInstalacion);
    if (!vivo || !destino)
        co_return;
    if (destino->enlaceId) {
        abrirInstalacionDesdeMapa(*destino->enlaceId);
        co_return;
    }
    if (auto abrirAlarmas = abrirAlarmasVelmora())
        abrirAlarmas();
}

// ---------------------------------------------------------------------------------------------
// Contexto de las pestañas

std::optional<QStringList> PrincipalScreen::instalacionesVisibles() const
{
    const DerechosUsuario& d = _derechos->derechos();
    return d.esAdmin() ? std::nullopt : d.instalacionesVisiblesIds;
}

ContextoShell::AbrirInstalacion PrincipalScreen::accionAbrirEnlace()
{
    if (!_derechos->derechos().verTabEnlaces)
        return {};
    return mientrasViva(this, &PrincipalScreen::abrirInstalacionDesdeMapa);
}

ContextoShell::AbrirInstalacion PrincipalScreen::accionAbrirInstalacion()
{
    if (!_derechos->derechos().verTabEnlaces)
        return {};
    return mientrasViva(this, &PrincipalScreen::abrirInstalacionVelmora);
}

ContextoShell::Personificar PrincipalScreen::accionPersonificar()
{
    if (personificando())
        return {};
    return mientrasViva(this, &PrincipalScreen::iniciarPersonificacion);
}
