#include "PrincipalScreen.h"

#include "AreaPaginas.h"
#include "BannerPersonificacion.h"
#include "BarraInferiorMovil.h"
#include "BordeArrastreSidebar.h"
#include "MenuLateral.h"
#include "ModeloMenuLateral.h"
#include "PaginadorMovil.h"
#include "SombraBorde.h"
#include "TarjetaAncladaAnimada.h"
#include "TransicionSesionOverlay.h"

#include "Main/Arranque/EnlacesApp.h"
#include "Main/Arranque/Entorno.h"
#include "Main/Arranque/RegistroAccesos.h"
#include "Main/Arranque/UpdateManager.h"
#include "Main/Navegacion/Pestanas/Ajustes/AjustesScreen.h"
#include "Main/Navegacion/Pestanas/Archivos/ArchivosScreen.h"
#include "Main/Navegacion/Pestanas/CodigosQr/CodigosQrScreen.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/GestorEnlacesScreen.h"
#include "Main/Navegacion/Pestanas/Inicio/InicioScreenResponsive.h"
#include "Main/Navegacion/Pestanas/Instalaciones/InstalacionesScreen.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/GraficaAncladaCard.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/ModbusScannerController.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/ModbusScannerScreen.h"
#include "Main/Navegacion/Pestanas/PantallaPestana.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/FirmaActivaGlobal.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/ServicioTecnicoScreen.h"
#include "Main/Navegacion/Pestanas/Simuladores/SimuladoresScreen.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuariosScreen.h"
#include "Main/Navegacion/Pestanas/VelmoraTechnology/VelmoraTechnologyScreen.h"
#include "Main/Notificaciones/AlarmasVelmoraServicio.h"
#include "Main/Notificaciones/CapaVentanaAvisosVelmora.h"
#include "Main/Notificaciones/NotificacionesServicio.h"
#include "Main/Notificaciones/PanelAvisosVelmora.h"
#include "Main/Notificaciones/VentanaAvisosVelmora.h"
#include "Main/Shell/AtajosBus.h"
#include "Main/Shell/EfectoShell.h"
#include "Main/Shell/MenuEmergenteShell.h"
#include "Main/Shell/Tokens.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Credenciales/AlmacenCredenciales.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QCoroSignal>
#include <QLoggingCategory>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using Pestana = TablaPestanas::Pestana;

Q_LOGGING_CATEGORY(lcPrincipalScreen, "PrincipalScreen")
Q_LOGGING_CATEGORY(lcAlarmasVelmora, "AlarmasVelmora")

const QString PrincipalScreen::credencialSesionAdmin = u"VelmoraTechnology_AdminSession"_s;

namespace PrincipalScreenInterno {

// Cuerpo de la función que da el token de un solo uso del usuario a personificar.
Json cuerpoPersonificar(const QString& email)
{
    Json cuerpo = Json::object();
    cuerpo["email"] = email.toStdString();
    return cuerpo;
}

// Líneas de depuración (fuera de las corrutinas, cuyo marco no admite las categorías).
void anotar(const QString& texto)
{
    qCDebug(lcPrincipalScreen).noquote() << texto;
}
void anotarAlarmas(const QString& texto)
{
    qCDebug(lcAlarmasVelmora).noquote() << texto;
}

// Piezas del arranque que usa la pantalla: registro de accesos, enlaces profundos y entorno.
QCoro::Task<> abrirRegistro(QString evento)
{
    co_await RegistroAccesos::instancia().abrir(std::move(evento));
}
QCoro::Task<> registrarPersonificacion(QString usuarioId, bool inicio)
{
    co_await RegistroAccesos::instancia().personificacion(std::move(usuarioId), inicio);
}
void setManejadorEnlaces(EnlacesApp::Manejador manejador)
{
    EnlacesApp::instancia().setAbrirInstalacion(std::move(manejador));
}
bool actualizacionesHabilitadas()
{
    return Entorno::actualizacionesHabilitadas().valorO(false);
}

// Texto de una columna de una fila (los números como texto), o ninguno.
std::optional<QString> textoDe(const Json& fila, const char* clave)
{
    if (!fila.is_object())
        return std::nullopt;
    const auto it = fila.find(clave);
    if (it == fila.end() || it->is_null())
        return std::nullopt;
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    if (it->is_number_integer())
        return QString::number(it->get<qint64>());
    return QString::fromStdString(it->dump());
}

// Sesión guardada del admin: su token de refresco y a quién personificaba.
struct SesionAdminGuardada
{
    QString tokenRefresco;
    std::optional<QString> personificado;

    QByteArray aBlob() const
    {
        Json j = {{"token_refresco", tokenRefresco.toStdString()}};
        if (personificado)
            j["personificado"] = personificado->toStdString();
        return QByteArray::fromStdString(j.dump());
    }
    static SesionAdminGuardada desdeBlob(const QByteArray& blob)
    {
        SesionAdminGuardada s;
        const Json j = Json::parse(blob.toStdString(), nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            // Forma antigua: el blob es el token solo, sin saber a quién se personificaba.
            s.tokenRefresco = QString::fromUtf8(blob);
            return s;
        }
        s.tokenRefresco = textoDe(j, "token_refresco").value_or(QString());
        s.personificado = textoDe(j, "personificado");
        return s;
    }
};

// Indicador de carga: un arco rojo de marca girando en el centro de la página.
class Cargando : public QWidget
{
public:
    explicit Cargando(QWidget* padre) : QWidget(padre), _giro(new Animacion(1000ms, this))
    {
        connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    }

protected:
    void showEvent(QShowEvent*) override { _giro->repetir(false); }
    void hideEvent(QHideEvent*) override { _giro->detener(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor::fromRgba(Tokens::fondoPagina));
        QPen pluma(QColor::fromRgba(Tokens::rojoMarca), 4);
        pluma.setCapStyle(Qt::RoundCap);
        p.setPen(pluma);
        const QRectF aro(width() / 2.0 - 18, height() / 2.0 - 18, 36, 36);
        p.drawArc(aro, qRound(-360 * 16 * _giro->valor()), 270 * 16);
    }

private:
    Animacion* _giro;
};

// Pie del menú lateral: gráficas ancladas, banner de personificación y panel de avisos.
class PieMenu : public QWidget
{
public:
    explicit PieMenu(QWidget* padre) : QWidget(padre)
    {
        auto* c = new QVBoxLayout(this);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(0);
    }
    QVBoxLayout* columna() const { return static_cast<QVBoxLayout*>(layout()); }
};

} // namespace PrincipalScreenInterno

using namespace PrincipalScreenInterno;

PrincipalScreen::PrincipalScreen(QWidget* padre)
    : QWidget(padre), _modbusController(new ModbusScannerController(this)),
      _entryController(new Animacion(600ms, this)), _transicionController(new Animacion(380ms, this)),
      _bannerController(new Animacion(420ms, this))
{
    setFocusPolicy(Qt::StrongFocus);
    _bannerController->setCurva(Curva::salida());
    _bannerController->setCurvaInversa(Curva::entrada());

    _cargando = new Cargando(this);

    _cuerpoAncho = new QWidget(this);
    _menu = new MenuLateral(_cuerpoAncho);
    _area = new AreaPaginas(_cuerpoAncho);
    _borde = new BordeArrastreSidebar(
        false, [this](bool c) { setSidebarColapsado(c); }, _cuerpoAncho);
    _cuerpoEstrecho = new QWidget(this);
    _paginador = new PaginadorMovil(
        [this](int i) {
            // Las páginas de la estrecha quedan detrás de la barra inferior: se les dice cuánto tapa.
            QWidget* pagina = crearPagina(i);
            if (auto* pestana = qobject_cast<PantallaPestana*>(pagina))
                pestana->setInferiorCubierto(BarraInferiorMovil::alto + BarraInferiorMovil::margenInferior);
            return pagina;
        },
        _cuerpoEstrecho);
    _barraInferior = new BarraInferiorMovil(_cuerpoEstrecho);
    _capaAvisos = nullptr; // con los derechos: sus acciones dependen de las pestañas
    _overlay = new TransicionSesionOverlay(_transicionController, this);
    _overlay->hide();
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
            const ModeloMenuLateral modelo(_navItems, _gruposAbiertos);
            std::vector<MenuEmergenteShell::Opcion> opciones;
            for (int i : modelo.pestanasDeGrupo(TablaPestanas::grupoHerramientas().etiqueta)) {
                const NavItem& item = _navItems[size_t(i)];
                const bool actual = i == _indiceActual;
                opciones.push_back(
                    {QString::number(i),
                     {actual ? item.iconoActivo : item.icono, item.etiqueta,
                      actual ? QColor::fromRgba(Tokens::rojoMarca) : QColor::fromRgba(Tokens::iconoAccion),
                      actual ? QColor::fromRgba(Tokens::rojoMarca) : QColor::fromRgba(Tokens::textoMenu),
                      actual ? 600 : 500, actual}});
            }
            MenuEmergenteShell::Estilo estilo;
            estilo.radio = 16;
            estilo.altoFila = 48;
            estilo.tamanoIcono = 20;
            estilo.separacion = 12;
            estilo.tamanoTexto = 14;
            auto* menu = new MenuEmergenteShell(std::move(opciones), estilo, this);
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
    connect(&firmaActivaGlobal(), &Notificador::cambiado, this,
            [this] { _paginador->setDeslizable(!firmaActivaGlobal().valor()); });
    connect(&AlarmasVelmoraServicio::instancia(), &AlarmasVelmoraServicio::reglasCambiadas, this, [this] {
        reconstruirPie();
        reconstruirCapaAvisos();
    });
    connect(_bannerController, &Animacion::cambiado, this, [this] { colocarCapas(); });

    QPointer<PrincipalScreen> vivo(this);
    inicializarSesion();
    // Tras el primer fotograma y el arranque de la sesión: la comprobación de actualizaciones.
    Temporizador::unaVez(0ms, this, [this] { comprobarActualizaciones(); });
}

PrincipalScreen::~PrincipalScreen()
{
    // El manejador de enlaces se quita directamente: no se entrega ningún id pendiente.
    setManejadorEnlaces({});
    NotificacionesServicio::instancia().setAbrirInstalacion({});
    _tarjetasAncladas.clear();
    _modbusController->dispose();
    for (auto& [id, grafica] : _graficasAncladas) {
        grafica->dispose();
        delete grafica;
    }
    _graficasAncladas.clear();
    if (_readopcionPendiente) {
        // Una devolución que la pestaña no llegó a tomar sigue siendo nuestra.
        if (!_modbusController->tieneVentanaGrafica(_readopcionPendiente->second)) {
            _readopcionPendiente->first->dispose();
            delete _readopcionPendiente->first;
        }
    }
    AtajosBus::setPestanaActiva(std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// Sesión

QCoro::Task<> PrincipalScreen::esperarInicio()
{
    if (!_inicioTerminado)
        co_await qCoro(this, &PrincipalScreen::inicioTerminado);
}

// Reanuda tras cada espera solo si la pantalla sigue viva.
QCoro::Task<> PrincipalScreen::inicializarSesion()
{
    QPointer<PrincipalScreen> vivo(this);
    const std::optional<QString> finPersonificacion = co_await restaurarSesionAdminSiNecesario();
    if (!vivo)
        co_return;
    registrarApertura(finPersonificacion);
    ClienteBackend* cliente = ClienteBackend::instancia();
    _usuarioId.reset();
    if (cliente && cliente->auth()->sesionActual()) {
        const QString id = cliente->auth()->sesionActual()->usuarioId();
        if (!id.isEmpty())
            _usuarioId = id;
    }
    co_await cargarRolUsuario();
    if (!vivo)
        co_return;
    _inicioTerminado = true;
    emit inicioTerminado();
}

// Sin esperar a nadie: el fin de una personificación pendiente y luego la apertura del registro.
QCoro::Task<> PrincipalScreen::registrarApertura(std::optional<QString> finPersonificacion)
{
    if (finPersonificacion)
        co_await registrarPersonificacion(*finPersonificacion, false);
    co_await abrirRegistro(u"apertura_app"_s);
}

QCoro::Task<> PrincipalScreen::comprobarActualizaciones()
{
    QPointer<PrincipalScreen> vivo(this);
    co_await esperarInicio();
    if (!vivo)
        co_return;
    if (!actualizacionesHabilitadas())
        co_return;
    auto* actualizador = new UpdateManager(
        _derechos.canalActualizacion.isEmpty() ? u"estable"_s : _derechos.canalActualizacion, this);
    co_await actualizador->checkForUpdate(this, _derechos.esAdmin());
}

QCoro::Task<> PrincipalScreen::cargarRolUsuario()
{
    QPointer<PrincipalScreen> vivo(this);
    if (!_usuarioId)
        co_return; // sin usuario la pantalla se queda en su indicador de carga
    ClienteBackend* cliente = ClienteBackend::instancia();
    if (cliente) {
        auto respuesta = co_await cliente->desde(u"usuarios"_s)
                             .select(QString::fromUtf8(DerechosUsuario::columnas()))
                             .eq(u"id"_s, *_usuarioId)
                             .unico()
                             .ejecutar();
        if (!vivo)
            co_return;
        if (!respuesta.ok()) {
            anotar(u"❌ Error cargando rol/permisos: "_s + respuesta.error().texto());
        } else if (auto derechos = DerechosUsuario::desdeFila(respuesta.valor().datos); derechos.ok()) {
            _derechos = derechos.valor();
        } else {
            anotar(u"❌ Error cargando rol/permisos: "_s + derechos.error());
        }
    }
    construirNavItems();
    construirPantallas();
    _rolCargado = true;
    if (_indiceActual >= int(_pantallas.size()))
        _indiceActual = 0;
    if (_entryController->valor() < 1)
        _menu->reproducirEntrada();
    _entryController->adelante();
    _menu->setItems(_navItems);
    _menu->setGruposAbiertos(_gruposAbiertos);
    _menu->setIndiceActual(_indiceActual);
    refrescarPaginasVivas();
    aplicarDisposicion();
    construirAtajos();
    if (!_focoInicial && isVisible()) {
        _focoInicial = true;
        setFocus();
    }
    emit pestanasConstruidas();
    arrancarAvisos();
}

void PrincipalScreen::arrancarAvisos()
{
    if (!_usuarioId)
        return;
    QPointer<PrincipalScreen> vivo(this);
    if (_derechos.verTabEnlaces)
        NotificacionesServicio::instancia().setAbrirInstalacion([vivo](qint64 id) {
            if (vivo)
                vivo->abrirInstalacionDesdeMapa(id);
        });
    else
        NotificacionesServicio::instancia().setAbrirInstalacion({});
    if (_derechos.verTabEnlaces)
        setManejadorEnlaces([vivo](qint64 id) {
            if (vivo)
                vivo->abrirInstalacionVelmora(id);
        });
    else
        setManejadorEnlaces({});
    consumirAvisoPendiente(*_usuarioId);
    AlarmasVelmoraServicio::instancia().iniciar(*_usuarioId);
    VentanaAvisosVelmora::instancia().cargar();
}

QCoro::Task<> PrincipalScreen::consumirAvisoPendiente(QString usuario)
{
    QPointer<PrincipalScreen> vivo(this);
    co_await NotificacionesServicio::instancia().iniciar(std::move(usuario));
    if (vivo)
        NotificacionesServicio::instancia().consumirPendiente();
}

// ---------------------------------------------------------------------------------------------
// Pestañas

void PrincipalScreen::construirNavItems()
{
    _navItems = TablaPestanas::items(_derechos);
}

void PrincipalScreen::construirPantallas()
{
    _pantallas.clear();
    for (Pestana p : TablaPestanas::pestanas(_derechos))
        _pantallas.push_back({p, p == Pestana::Usuarios ? _siguienteIdentidad++ : 0});
}

QStringList PrincipalScreen::etiquetas() const
{
    QStringList l;
    for (const NavItem& item : _navItems)
        l << item.etiqueta;
    return l;
}

QWidget* PrincipalScreen::crearPagina(int indice)
{
    if (indice < 0 || indice >= int(_pantallas.size()))
        return nullptr;
    QPointer<PrincipalScreen> vivo(this);
    const bool admin = _derechos.esAdmin();
    switch (_pantallas[size_t(indice)].tipo) {
    case Pestana::Inicio: {
        std::function<void(qint64)> abrir;
        if (_derechos.verTabEnlaces)
            abrir = [vivo](qint64 id) {
                if (vivo)
                    vivo->abrirInstalacionDesdeMapa(id);
            };
        return new InicioScreenResponsive(admin ? std::nullopt : _derechos.instalacionesVisiblesIds, abrir);
    }
    case Pestana::ServicioTecnico:
        return new ServicioTecnicoScreen();
    case Pestana::GestorEnlaces:
        return new GestorEnlacesScreen(_usuarioId.value_or(QString()), admin, _enlaceAAbrir, [vivo] {
            if (vivo)
                vivo->onEnlaceAAbrirConsumido();
        });
    case Pestana::Archivos:
        return new ArchivosScreen();
    case Pestana::Planificacion:
        return new InstalacionesScreen(admin);
    case Pestana::EscanerModbus:
        return new ModbusScannerScreen(
            _modbusController,
            [vivo](int id, GraficaMapeadoController* g) {
                if (vivo)
                    vivo->anclarGrafica(id, g);
            },
            &_graficasAncladas, _readopcionPendiente,
            [vivo](int id) {
                if (vivo)
                    vivo->onReadopcionConsumida(id);
            });
    case Pestana::VelmoraIntelligence: {
        std::function<void(qint64)> abrir;
        if (_derechos.verTabEnlaces)
            abrir = [vivo](qint64 id) {
                if (vivo)
                    vivo->abrirInstalacionVelmora(id);
            };
        return new VelmoraTechnologyScreen(abrir);
    }
    case Pestana::Simuladores:
        return new SimuladoresScreen(admin);
    case Pestana::CodigosQr:
        return new CodigosQrScreen();
    case Pestana::Usuarios: {
        UsuariosScreen::Personificar personificar;
        if (!_usuarioPersonificado)
            personificar = [vivo](const Json& fila) {
                if (vivo)
                    vivo->iniciarPersonificacion(fila);
            };
        return new UsuariosScreen(personificar, _usuarioId.value_or(QString()), admin);
    }
    case Pestana::Ajustes:
        return new AjustesScreen(_usuarioPersonificado.has_value(), [vivo] {
            if (vivo)
                vivo->salirPersonificacion();
        });
    case Pestana::Ninguna:
        break;
    }
    return nullptr;
}

// Actualiza en su sitio una página viva con los valores de ahora; falso si hay que crearla de nuevo.
bool PrincipalScreen::actualizarPagina(QWidget* pagina, int indice) const
{
    if (!pagina || indice < 0 || indice >= int(_pantallas.size()))
        return false;
    const Pagina& p = _pantallas[size_t(indice)];
    QPointer<PrincipalScreen> vivo(const_cast<PrincipalScreen*>(this));
    switch (p.tipo) {
    case Pestana::GestorEnlaces:
        if (auto* g = qobject_cast<GestorEnlacesScreen*>(pagina)) {
            g->actualizar(_enlaceAAbrir, [vivo] {
                if (vivo)
                    vivo->onEnlaceAAbrirConsumido();
            });
            return true;
        }
        return false;
    case Pestana::EscanerModbus:
        if (auto* m = qobject_cast<ModbusScannerScreen*>(pagina)) {
            m->actualizar(_readopcionPendiente, [vivo](int id) {
                if (vivo)
                    vivo->onReadopcionConsumida(id);
            });
            return true;
        }
        return false;
    case Pestana::ServicioTecnico:
    case Pestana::Archivos:
    case Pestana::CodigosQr:
        return true;
    default:
        // Las demás dependen de los derechos o del usuario: se crean de nuevo.
        return false;
    }
}

QWidget* PrincipalScreen::paginaActual() const
{
    if (_esMovil)
        return _paginador->pagina(_indiceActual);
    return _paginaViva;
}

void PrincipalScreen::mostrarPaginaActual(bool animar)
{
    if (_esMovil)
        return;
    if (_indiceActual >= int(_pantallas.size())) {
        _area->vaciar();
        _paginaViva = nullptr;
        _paginaVivaDe = {};
        return;
    }
    const Pagina& deseada = _pantallas[size_t(_indiceActual)];
    if (_paginaViva && _paginaVivaDe.tipo == deseada.tipo && _paginaVivaDe.identidad == deseada.identidad &&
        actualizarPagina(_paginaViva, _indiceActual))
        return;
    QWidget* nueva = crearPagina(_indiceActual);
    _paginaViva = nueva;
    _paginaVivaDe = deseada;
    _area->mostrar(nueva, _indiceAnterior < _indiceActual, animar);
}

void PrincipalScreen::refrescarPaginasVivas()
{
    if (_esMovil) {
        _paginador->setNumeroPaginas(int(_pantallas.size()));
        _paginador->reconstruir();
        _paginador->irA(_indiceActual, false);
    } else {
        mostrarPaginaActual(false);
    }
}

void PrincipalScreen::refrescarPantallaEnlaces()
{
    const auto posicion = TablaPestanas::posicionEnlaces(_derechos);
    if (!posicion || *posicion >= int(_pantallas.size()))
        return;
    if (_esMovil) {
        if (QWidget* p = _paginador->pagina(*posicion))
            actualizarPagina(p, *posicion);
    } else if (_indiceActual == *posicion && _paginaViva) {
        actualizarPagina(_paginaViva, *posicion);
    }
}

void PrincipalScreen::refrescarPantallaModbus()
{
    const auto posicion = TablaPestanas::posicionModbus(_derechos);
    if (!posicion || *posicion >= int(_pantallas.size()))
        return;
    if (_esMovil) {
        if (QWidget* p = _paginador->pagina(*posicion))
            actualizarPagina(p, *posicion);
    } else if (_indiceActual == *posicion && _paginaViva) {
        actualizarPagina(_paginaViva, *posicion);
    }
}

// ---------------------------------------------------------------------------------------------
// Navegación y disposición

void PrincipalScreen::navegarA(int indice)
{
    if (indice < 0 || indice >= int(_pantallas.size()))
        return;
    if (indice == _indiceActual) {
        AtajosBus::pedirVolverRaiz();
        return;
    }
    _indiceAnterior = _indiceActual;
    _indiceActual = indice;
    const auto& grupo = _navItems[size_t(indice)].grupo;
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
    if (!_rolCargado)
        return;
    if (_indiceActual >= 0 && _indiceActual < int(_navItems.size()))
        AtajosBus::setPestanaActiva(_navItems[size_t(_indiceActual)].etiqueta);
    else
        AtajosBus::setPestanaActiva(std::nullopt);
}

void PrincipalScreen::aplicarDisposicion()
{
    const bool movil = width() < Tokens::anchoEstrecho;
    const bool cambia = movil != _esMovil;
    _esMovil = movil;
    _cargando->setVisible(!_rolCargado);
    _cuerpoAncho->setVisible(_rolCargado && !_esMovil);
    _cuerpoEstrecho->setVisible(_rolCargado && _esMovil);
    reconstruirCapaAvisos();
    if (cambia && _rolCargado) {
        // Cambio de disposición: las páginas se crean de nuevo en la que se muestra.
        if (_esMovil) {
            _area->vaciar();
            _paginaViva = nullptr;
            _paginaVivaDe = {};
        } else {
            _paginador->setNumeroPaginas(0);
            _paginador->reconstruir();
        }
        refrescarPaginasVivas();
    }
    if (_rolCargado) {
        const ModeloMenuLateral modelo(_navItems, _gruposAbiertos);
        _barraInferior->setModelo(modelo, _indiceActual, _slotGrupoMovil);
        _barraInferior->setVisible(!_navItems.empty());
    }
    actualizarActiva();
    reconstruirPie();
    reconstruirBannerFlotante();
    colocarCapas();
}

void PrincipalScreen::colocarCapas()
{
    const QRect todo = rect();
    _cargando->setGeometry(todo);
    _cuerpoAncho->setGeometry(todo);
    _cuerpoEstrecho->setGeometry(todo);
    if (_capaAvisos)
        _capaAvisos->setGeometry(todo);
    _overlay->setGeometry(todo);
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
    if (_bannerFlotante) {
        // Tarjeta flotante arriba, llevada por el controlador del banner.
        const double v = _bannerController->valorCurvado();
        const QSize s = _bannerFlotante->sizeHint();
        const double dy = -(1 - Curva::salidaCubica()(_bannerController->valor())) * 0.45 * s.height();
        _bannerFlotante->setGeometry(qRound((width() - s.width()) / 2.0), qRound(12 + dy), s.width(),
                                     s.height());
        _bannerFlotante->setVisible(_esMovil && _bannerController->valor() > 0.001);
        _bannerFlotante->setAttribute(Qt::WA_TransparentForMouseEvents, _bannerController->valor() <= 0.001);
        if (auto* efecto = qobject_cast<EfectoShell*>(_bannerFlotante->graphicsEffect())) {
            const bool entrando = _bannerController->estado() != Animacion::Estado::Atras;
            const double t = _bannerController->valor();
            const double escala = entrando ? Curva::salidaAtras()(t) : Curva::entradaCubica()(t);
            efecto->setOpacidad(qBound(0.0, v, 1.0));
            efecto->setEscala(0.88 + 0.12 * escala, QPointF(0.5, 0));
        }
        _bannerFlotante->raise();
    }
    if (_capaAvisos)
        _capaAvisos->raise();
    _overlay->raise();
}

void PrincipalScreen::construirAtajos()
{
    for (QShortcut* a : _atajos)
        delete a;
    _atajos.clear();
    if (!_rolCargado)
        return;
    auto atajo = [this](QKeySequence teclas, std::function<void()> accion) {
        auto* s = new QShortcut(teclas, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        s->setAutoRepeat(true);
        connect(s, &QShortcut::activated, this, std::move(accion));
        _atajos.push_back(s);
    };
    atajo(QKeySequence(Qt::CTRL | Qt::Key_F), [] { AtajosBus::pedirBuscar(); });
    atajo(QKeySequence(Qt::Key_F5), [] { AtajosBus::pedirRefrescar(); });
    atajo(QKeySequence(Qt::CTRL | Qt::Key_R), [] { AtajosBus::pedirRefrescar(); });
    const int teclas = qMin(8, int(_navItems.size()));
    for (int i = 0; i < teclas; ++i)
        atajo(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)), [this, i] { navegarA(i); });
}

void PrincipalScreen::resizeEvent(QResizeEvent*)
{
    aplicarDisposicion();
}

void PrincipalScreen::showEvent(QShowEvent*)
{
    if (_rolCargado && !_focoInicial) {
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
        return _bannerFlotante;
    for (auto* b : _menu->findChildren<BannerPersonificacion*>()) {
        if (b->isVisibleTo(_menu))
            return b;
    }
    return nullptr;
}

std::function<void()> PrincipalScreen::abrirAlarmasVelmora() const
{
    for (int i = 0; i < int(_navItems.size()); ++i) {
        if (_navItems[size_t(i)].etiqueta == u"Velmora Intelligence"_s) {
            QPointer<PrincipalScreen> vivo(const_cast<PrincipalScreen*>(this));
            return [vivo, i] {
                if (vivo)
                    vivo->navegarA(i);
            };
        }
    }
    return {};
}

bool PrincipalScreen::hayAvisosVelmora() const
{
    const bool tieneVelmora = std::any_of(_navItems.begin(), _navItems.end(), [](const NavItem& i) {
        return i.etiqueta == u"Velmora Intelligence"_s;
    });
    return tieneVelmora || AlarmasVelmoraServicio::instancia().numeroReglas() > 0;
}

// La capa de la ventana flotante de avisos: solo en la ancha y si hay algo que avisar; se rehace con
// las acciones de las pestañas de ahora.
void PrincipalScreen::reconstruirCapaAvisos()
{
    const bool quiere = _rolCargado && !_esMovil && hayAvisosVelmora();
    // Misma capa mientras no cambien las pestañas (la de alarmas y la de enlaces) ni si se quiere.
    const QString clave =
        quiere ? etiquetas().join(u'|') + (_derechos.verTabEnlaces ? u"+"_s : u"-"_s) : QString();
    if (clave == _claveCapaAvisos && (_capaAvisos != nullptr) == quiere)
        return;
    _claveCapaAvisos = clave;
    delete _capaAvisos;
    _capaAvisos = nullptr;
    if (!quiere)
        return;
    std::function<void(qint64)> abrir;
    if (_derechos.verTabEnlaces) {
        QPointer<PrincipalScreen> vivo(this);
        abrir = [vivo](qint64 id) {
            if (vivo)
                vivo->abrirInstalacionVelmora(id);
        };
    }
    _capaAvisos = new CapaVentanaAvisosVelmora(abrirAlarmasVelmora(), abrir, this);
    _capaAvisos->setGeometry(rect());
    _capaAvisos->show();
    _capaAvisos->raise();
    _overlay->raise();
}

void PrincipalScreen::reconstruirPie()
{
    if (!_rolCargado)
        return;
    auto* pie = new PieMenu(nullptr);
    QPointer<PrincipalScreen> vivo(this);
    // Gráficas ancladas: solo con el menú expandido y en la disposición ancha.
    if (!_sidebarColapsado && !_esMovil && !_graficasAncladas.empty()) {
        auto* desplazable = new QScrollArea(pie);
        desplazable->setFrameShape(QFrame::NoFrame);
        desplazable->setWidgetResizable(true);
        desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        desplazable->viewport()->setAutoFillBackground(false);
        auto* lista = new QWidget;
        auto* columna = new QVBoxLayout(lista);
        columna->setContentsMargins(10, 0, 10, 10);
        columna->setSpacing(8);
        const auto posicionModbus = TablaPestanas::posicionModbus(_derechos);
        const bool enModbus = posicionModbus && *posicionModbus == _indiceActual;
        std::map<int, QPointer<TarjetaAncladaAnimada>> vivas;
        for (const auto& [id, grafica] : _graficasAncladas) {
            std::function<void()> sacar;
            if (enModbus)
                sacar = [vivo, id = id] {
                    if (vivo)
                        vivo->desanclarGrafica(id);
                };
            auto* tarjeta = new GraficaAncladaCard(
                grafica,
                [vivo, id = id] {
                    if (vivo)
                        vivo->eliminarGraficaAnclada(id);
                },
                sacar);
            const int idGrafica = id;
            auto* animada =
                new TarjetaAncladaAnimada(tarjeta, _graficasCerrando.contains(id), [vivo, idGrafica] {
                    if (vivo)
                        vivo->onTarjetaAncladaCerrada(idGrafica);
                });
            animada->setObjectName(u"grafica-anclada-"_s + QString::number(id));
            animada->setMinimumHeight(150);
            columna->addWidget(animada);
            vivas[id] = animada;
        }
        _tarjetasAncladas = std::move(vivas);
        desplazable->setWidget(lista);
        desplazable->setMaximumHeight(230);
        desplazable->setMinimumHeight(qMin(230, int(_graficasAncladas.size()) * 158 + 10));
        pie->columna()->addWidget(desplazable);
    } else {
        _tarjetasAncladas.clear();
    }
    // Banner de personificación del menú.
    if (_usuarioPersonificado) {
        auto forma = _sidebarColapsado ? BannerPersonificacion::Forma::Colapsado
                                       : BannerPersonificacion::Forma::Expandido;
        auto* banner = new BannerPersonificacion(forma, *_usuarioPersonificado, [vivo] {
            if (vivo)
                vivo->salirPersonificacion();
        });
        auto* envoltura = new QWidget(pie);
        auto* fila = new QHBoxLayout(envoltura);
        fila->setContentsMargins(12, 4, 12, 8);
        fila->addWidget(banner, 0, Qt::AlignHCenter);
        pie->columna()->addWidget(envoltura);
    }
    // Panel de avisos: solo en la ancha y si hay pestaña de alarmas o alguna regla.
    if (!_esMovil && hayAvisosVelmora()) {
        auto* sombra = new SombraBorde(false, pie);
        sombra->setAttribute(Qt::WA_TransparentForMouseEvents);
        pie->columna()->addWidget(sombra);
        std::function<void(qint64)> abrir;
        if (_derechos.verTabEnlaces)
            abrir = [vivo](qint64 id) {
                if (vivo)
                    vivo->abrirInstalacionVelmora(id);
            };
        auto* panel = new PanelAvisosVelmora(
            _sidebarColapsado,
            [vivo] {
                if (vivo)
                    vivo->setSidebarColapsado(false);
            },
            abrirAlarmasVelmora(), abrir, pie);
        sombra->setVisible(!VentanaAvisosVelmora::instancia().flotante());
        pie->columna()->addWidget(panel);
        _panelAvisos = panel;
    } else {
        _panelAvisos = nullptr;
    }
    _menu->setPie(pie);
}

void PrincipalScreen::reconstruirBannerFlotante()
{
    const bool quiere = _usuarioPersonificado.has_value();
    if (!quiere) {
        delete _bannerFlotante;
        return;
    }
    if (_bannerFlotante)
        return;
    QPointer<PrincipalScreen> vivo(this);
    _bannerFlotante = new BannerPersonificacion(
        BannerPersonificacion::Forma::Flotante, *_usuarioPersonificado,
        [vivo] {
            if (vivo)
                vivo->salirPersonificacion();
        },
        this);
    _bannerFlotante->setGraphicsEffect(new EfectoShell(_bannerFlotante));
    colocarCapas();
}

// ---------------------------------------------------------------------------------------------
// Aperturas de instalaciones

void PrincipalScreen::abrirInstalacionDesdeMapa(qint64 idEnlace)
{
    const auto posicion = TablaPestanas::posicionEnlaces(_derechos);
    if (!posicion || *posicion >= int(_pantallas.size()))
        return;
    _enlaceAAbrir = idEnlace;
    refrescarPantallaEnlaces();
    navegarA(*posicion);
    // Una página recién creada ya recibió el enlace en su construcción.
}

void PrincipalScreen::onEnlaceAAbrirConsumido()
{
    if (!_enlaceAAbrir)
        return;
    // Tras el fotograma en curso: el gestor de enlaces aún está en su propia actualización.
    Temporizador::unaVez(0ms, this, [this] {
        _enlaceAAbrir.reset();
        refrescarPantallaEnlaces();
    });
}

QCoro::Task<> PrincipalScreen::abrirInstalacionVelmora(qint64 idInstalacion)
{
    QPointer<PrincipalScreen> vivo(this);
    ClienteBackend* cliente = ClienteBackend::instancia();
    if (!cliente)
        co_return;
    auto respuesta = co_await cliente->desde(u"instalaciones_enlaces"_s)
                         .select(u"id"_s)
                         .eq(u"instalacion_id"_s, idInstalacion)
                         .ordenar(u"orden"_s, true)
                         .limite(1)
                         .quizaUnico()
                         .ejecutar();
    if (!vivo)
        co_return;
    if (!respuesta.ok()) {
        anotarAlarmas(u"No se pudo abrir la instalación: "_s + respuesta.error().texto());
        co_return;
    }
    const Json& fila = respuesta.valor().datos;
    if (fila.is_object() && fila.contains("id") && fila["id"].is_number_integer()) {
        abrirInstalacionDesdeMapa(fila["id"].get<qint64>());
        co_return;
    }
    if (auto abrirAlarmas = abrirAlarmasVelmora())
        abrirAlarmas();
}

// ---------------------------------------------------------------------------------------------
// Gráficas ancladas

void PrincipalScreen::anclarGrafica(int idGrafica, GraficaMapeadoController* grafica)
{
    if (!grafica)
        return;
    grafica->adoptarSeriesExistentes();
    grafica->setParent(nullptr);
    _graficasAncladas.emplace_back(idGrafica, grafica);
    reconstruirPie();
}

void PrincipalScreen::eliminarGraficaAnclada(int idGrafica)
{
    if (_graficasCerrando.contains(idGrafica))
        return;
    _graficasCerrando.insert(idGrafica);
    if (auto it = _tarjetasAncladas.find(idGrafica); it != _tarjetasAncladas.end() && it->second)
        it->second->setCerrando(true);
    else
        onTarjetaAncladaCerrada(idGrafica);
}

void PrincipalScreen::desanclarGrafica(int idGrafica)
{
    if (_graficasCerrando.contains(idGrafica))
        return;
    _graficasDesanclando.insert(idGrafica);
    _graficasCerrando.insert(idGrafica);
    if (auto it = _tarjetasAncladas.find(idGrafica); it != _tarjetasAncladas.end() && it->second)
        it->second->setCerrando(true);
    else
        onTarjetaAncladaCerrada(idGrafica);
}

void PrincipalScreen::onTarjetaAncladaCerrada(int idGrafica)
{
    const bool sacando = _graficasDesanclando.remove(idGrafica);
    GraficaMapeadoController* quitada = nullptr;
    for (auto it = _graficasAncladas.begin(); it != _graficasAncladas.end(); ++it) {
        if (it->first == idGrafica) {
            quitada = it->second;
            _graficasAncladas.erase(it);
            break;
        }
    }
    _graficasCerrando.remove(idGrafica);
    if (quitada) {
        if (sacando) {
            _readopcionPendiente = std::make_pair(quitada, idGrafica);
            refrescarPantallaModbus();
        } else {
            quitada->dispose();
            quitada->deleteLater();
        }
    }
    // La tarjeta se va en el siguiente ciclo: aún está terminando su animación.
    Temporizador::unaVez(0ms, this, [this] { reconstruirPie(); });
}

void PrincipalScreen::onReadopcionConsumida(int idGrafica)
{
    if (!_readopcionPendiente || _readopcionPendiente->second != idGrafica)
        return;
    Temporizador::unaVez(0ms, this, [this] {
        _readopcionPendiente.reset();
        refrescarPantallaModbus();
    });
}

// ---------------------------------------------------------------------------------------------
// Personificación

// Reanuda tras cada espera solo si la pantalla sigue viva; el bloque del cambio de sesión va entero
// tras la capa de transición.
QCoro::Task<> PrincipalScreen::iniciarPersonificacion(Json fila)
{
    QPointer<PrincipalScreen> vivo(this);
    const auto email = textoDe(fila, "email");
    const auto id = textoDe(fila, "id");
    ClienteBackend* cliente = ClienteBackend::instancia();
    if (!email || !id || id == _usuarioId || !cliente || !cliente->auth()->sesionActual())
        co_return;

    _transicionVisible = true;
    _transicionEntrando = true;
    _transicionUsuario = fila;
    _usuarioPersonificado = fila;
    _overlay->setEntrando(
        true,
        BannerPersonificacion::nombreDe(fila) == u"?"_s ? QString() : BannerPersonificacion::nombreDe(fila),
        QImage());
    _overlay->show();
    colocarCapas();
    _transicionController->setValor(0);
    _transicionController->adelante();
    co_await _transicionController->esperarFin();
    if (!vivo)
        co_return;

    const SesionBackend sesionAdmin = *cliente->auth()->sesionActual();
    _tokenSesionAdmin = sesionAdmin.tokenRefresco;
    _haySesionAdmin = true;
    QString error;
    bool fallo = false;
    {
        co_await guardarSesionAdmin(sesionAdmin.tokenRefresco, *id);
        if (!vivo)
            co_return;
        co_await registrarPersonificacion(*id, true);
        if (!vivo)
            co_return;
        auto respuesta = co_await cliente->invocar(u"personificar-usuario"_s, cuerpoPersonificar(*email));
        if (!vivo)
            co_return;
        std::optional<QString> tokenHash;
        if (!respuesta.ok())
            error = respuesta.error().texto();
        else
            tokenHash = textoDe(respuesta.valor().json, "token_hash");
        if (tokenHash && !tokenHash->isEmpty()) {
            auto verificada = co_await cliente->auth()->verificarOtp(*tokenHash, u"recovery"_s);
            if (!vivo)
                co_return; // la sesión guardada del admin se repara en el siguiente arranque
            if (verificada.ok()) {
                const QString nuevo = verificada.valor().usuarioId();
                _usuarioId = nuevo.isEmpty() ? *id : nuevo;
                _navItems.clear();
                _pantallas.clear();
                co_await cargarRolUsuario();
                if (!vivo)
                    co_return;
                co_await Reloj::actual().esperar(350ms);
                if (!vivo)
                    co_return;
            } else {
                error = verificada.error().texto();
                fallo = true;
            }
        } else {
            if (error.isEmpty())
                error = u"la respuesta no trae token_hash"_s;
            fallo = true;
        }
    }
    if (fallo) {
        anotar(u"❌ Error en personificación: "_s + error);
        _usuarioPersonificado.reset();
        _tokenSesionAdmin.reset();
        _haySesionAdmin = false;
        // Sigue la sesión del admin: la copia guardada ya no sirve de nada.
        co_await borrarSesionAdminGuardada();
        if (!vivo)
            co_return;
    }
    _transicionController->atras();
    co_await _transicionController->esperarFin();
    if (!vivo)
        co_return;
    _transicionVisible = false;
    _overlay->hide();
    reconstruirPie();
    reconstruirBannerFlotante();
    if (_usuarioPersonificado)
        _bannerController->adelante();
    colocarCapas();
    emit personificacionTerminada();
}

QCoro::Task<> PrincipalScreen::salirPersonificacion()
{
    QPointer<PrincipalScreen> vivo(this);
    if (!_haySesionAdmin)
        co_return;
    _bannerController->atras();
    co_await _bannerController->esperarFin();
    if (!vivo)
        co_return;
    _transicionVisible = true;
    _transicionEntrando = false;
    _transicionUsuario.reset();
    _overlay->setEntrando(false, QString(), QImage());
    _overlay->show();
    colocarCapas();
    _transicionController->setValor(0);
    _transicionController->adelante();
    co_await _transicionController->esperarFin();
    if (!vivo)
        co_return;

    ClienteBackend* cliente = ClienteBackend::instancia();
    bool hecho = false;
    if (cliente) {
        auto restaurada = co_await cliente->auth()->establecerSesion(_tokenSesionAdmin.value_or(QString()));
        if (!vivo)
            co_return;
        if (!restaurada.ok()) {
            anotar(u"❌ Error saliendo de personificación: "_s + restaurada.error().texto());
        } else {
            if (const auto id = _usuarioPersonificado ? textoDe(*_usuarioPersonificado, "id") : std::nullopt)
                registrarPersonificacion(*id, false);
            _usuarioPersonificado.reset();
            _tokenSesionAdmin.reset();
            _haySesionAdmin = false;
            co_await borrarSesionAdminGuardada();
            if (!vivo)
                co_return;
            const QString id = restaurada.valor().usuarioId();
            _usuarioId = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
            _navItems.clear();
            _pantallas.clear();
            co_await cargarRolUsuario();
            if (!vivo)
                co_return;
            co_await Reloj::actual().esperar(350ms);
            if (!vivo)
                co_return;
            hecho = true;
        }
    }
    Q_UNUSED(hecho);
    _transicionController->atras();
    co_await _transicionController->esperarFin();
    if (!vivo)
        co_return;
    _transicionVisible = false;
    _overlay->hide();
    reconstruirPie();
    reconstruirBannerFlotante();
    colocarCapas();
    emit personificacionTerminada();
}

QCoro::Task<bool> PrincipalScreen::guardarSesionAdmin(QString tokenRefresco, QString personificado)
{
    const SesionAdminGuardada guardada{std::move(tokenRefresco), std::move(personificado)};
    auto r = co_await AlmacenCredenciales::escribir(credencialSesionAdmin, guardada.aBlob());
    if (!r.ok()) {
        anotar(u"Error guardando sesión admin: "_s + r.error().mensaje);
        co_return false;
    }
    co_return true;
}

QCoro::Task<> PrincipalScreen::borrarSesionAdminGuardada()
{
    // Un fallo al borrar se ignora.
    auto r = co_await AlmacenCredenciales::borrar(credencialSesionAdmin);
    Q_UNUSED(r);
}

// La sesión guardada se usa solo si la sesión que restauró el cliente es la del usuario al que se
// personificaba; si no, se borra sin usar.
QCoro::Task<std::optional<QString>> PrincipalScreen::restaurarSesionAdminSiNecesario()
{
    QPointer<PrincipalScreen> vivo(this);
    auto leida = co_await AlmacenCredenciales::leer(credencialSesionAdmin);
    if (!vivo || !leida.ok() || !leida.valor())
        co_return std::nullopt;
    const SesionAdminGuardada guardada = SesionAdminGuardada::desdeBlob(*leida.valor());
    ClienteBackend* cliente = ClienteBackend::instancia();
    const QString actual = (cliente && cliente->auth()->sesionActual())
                               ? cliente->auth()->sesionActual()->usuarioId()
                               : QString();
    if (guardada.tokenRefresco.trimmed().isEmpty() || !guardada.personificado || actual.isEmpty() ||
        actual != *guardada.personificado) {
        co_await borrarSesionAdminGuardada();
        co_return std::nullopt;
    }
    auto restaurada = co_await cliente->auth()->establecerSesion(guardada.tokenRefresco);
    if (!vivo)
        co_return std::nullopt;
    if (!restaurada.ok()) {
        anotar(u"Error restaurando sesión admin: "_s + restaurada.error().texto());
        co_return std::nullopt;
    }
    co_await borrarSesionAdminGuardada();
    anotar(u"Sesión admin restaurada."_s);
    if (restaurada.valor().usuarioId() == actual)
        co_return std::nullopt;
    co_return actual;
}
