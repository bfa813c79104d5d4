#pragma once

#include "app_export.h"

#include "DerechosUsuario.h"
#include "NavItem.h"
#include "TablaPestanas.h"

#include "Main/Navegacion/Pestanas/ModbusScanner/GraficaMapeadoController.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

class Animacion;
class AreaPaginas;
class BannerPersonificacion;
class BarraInferiorMovil;
class BordeArrastreSidebar;
class CapaVentanaAvisosVelmora;
class MenuLateral;
class ModbusScannerController;
class PaginadorMovil;
class QShortcut;
class TarjetaAncladaAnimada;
class TransicionSesionOverlay;

// La pantalla de un usuario con sesión: arranca su sesión en la aplicación (reparación de una
// personificación que quedó abierta, registro de accesos, rol y derechos, avisos, enlace pendiente y
// actualizaciones), construye las pestañas que permiten los derechos con el menú lateral (ancha) o
// la barra inferior (estrecha), los atajos de teclado, las aperturas de instalaciones, las gráficas
// ancladas y la personificación de otro usuario por un administrador.
class APP_EXPORT PrincipalScreen : public QWidget
{
    Q_OBJECT
public:
    // Credencial del almacén seguro donde queda la sesión del administrador mientras personifica.
    static const QString credencialSesionAdmin;

    explicit PrincipalScreen(QWidget* padre = nullptr);
    ~PrincipalScreen() override;

    // Estado visible.
    bool rolCargado() const { return _rolCargado; }
    QStringList etiquetas() const;
    int indiceActual() const { return _indiceActual; }
    bool esMovil() const { return _esMovil; }
    bool sidebarColapsado() const { return _sidebarColapsado; }
    const QSet<QString>& gruposAbiertos() const { return _gruposAbiertos; }
    QWidget* paginaActual() const;
    std::optional<qint64> enlaceAAbrir() const { return _enlaceAAbrir; }
    bool personificando() const { return _usuarioPersonificado.has_value(); }
    std::optional<QString> usuarioId() const { return _usuarioId; }
    const DerechosUsuario& derechos() const { return _derechos; }
    bool transicionVisible() const { return _transicionVisible; }
    const GraficasAncladas& graficasAncladas() const { return _graficasAncladas; }
    ModbusScannerController* modbusController() const { return _modbusController; }
    MenuLateral* menuLateral() const { return _menu; }
    BarraInferiorMovil* barraInferior() const { return _barraInferior; }
    BordeArrastreSidebar* bordeArrastre() const { return _borde; }
    BannerPersonificacion* bannerVisible() const;
    TransicionSesionOverlay* capaTransicion() const { return _overlay; }
    QWidget* panelAvisos() const { return _panelAvisos; }
    CapaVentanaAvisosVelmora* capaAvisos() const { return _capaAvisos; }

    // Espera al final del arranque de la sesión (derechos leídos o sin usuario).
    QCoro::Task<> esperarInicio();

    // Acciones de la pantalla (las que reciben páginas, servicios y teclas).
    void navegarA(int indice);
    void alternarGrupo(const QString& grupo);
    void setSidebarColapsado(bool colapsado);
    void abrirInstalacionDesdeMapa(qint64 idEnlace);
    QCoro::Task<> abrirInstalacionVelmora(qint64 idInstalacion);
    void onEnlaceAAbrirConsumido();
    void anclarGrafica(int idGrafica, GraficaMapeadoController* grafica);
    void eliminarGraficaAnclada(int idGrafica);
    void desanclarGrafica(int idGrafica);
    void onReadopcionConsumida(int idGrafica);
    QCoro::Task<> iniciarPersonificacion(nlohmann::ordered_json fila);
    QCoro::Task<> salirPersonificacion();

signals:
    // La lista de pestañas se ha reconstruido (tras leer los derechos).
    void pestanasConstruidas();
    void personificacionTerminada();
    // Terminó el arranque de la sesión.
    void inicioTerminado();

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    struct Pagina
    {
        TablaPestanas::Pestana tipo = TablaPestanas::Pestana::Ninguna;
        quint64 identidad = 0;
    };

    // Sesión.
    QCoro::Task<> inicializarSesion();
    QCoro::Task<> registrarApertura(std::optional<QString> finPersonificacion);
    QCoro::Task<> cargarRolUsuario();
    QCoro::Task<> comprobarActualizaciones();
    void arrancarAvisos();
    QCoro::Task<> consumirAvisoPendiente(QString usuario);
    QCoro::Task<std::optional<QString>> restaurarSesionAdminSiNecesario();
    QCoro::Task<bool> guardarSesionAdmin(QString tokenRefresco, QString personificado);
    QCoro::Task<> borrarSesionAdminGuardada();

    // Pestañas y disposición.
    void construirNavItems();
    void construirPantallas();
    QWidget* crearPagina(int indice);
    bool actualizarPagina(QWidget* pagina, int indice) const;
    void mostrarPaginaActual(bool animar);
    void refrescarPantallaEnlaces();
    void refrescarPantallaModbus();
    void refrescarPaginasVivas();
    void aplicarDisposicion();
    void actualizarActiva();
    void construirAtajos();
    void reconstruirPie();
    void reconstruirBannerFlotante();
    void reconstruirCapaAvisos();
    bool hayAvisosVelmora() const;
    void colocarCapas();
    std::function<void()> abrirAlarmasVelmora() const;
    void onTarjetaAncladaCerrada(int idGrafica);

    // Estado.
    int _indiceActual = 0;
    int _indiceAnterior = 0;
    bool _esMovil = false;
    bool _sidebarColapsado = false;
    QSet<QString> _gruposAbiertos;
    std::optional<int> _slotGrupoMovil;
    std::optional<QString> _usuarioId;
    DerechosUsuario _derechos;
    bool _rolCargado = false;
    ModbusScannerController* _modbusController;
    GraficasAncladas _graficasAncladas;
    QSet<int> _graficasCerrando;
    QSet<int> _graficasDesanclando;
    std::optional<std::pair<GraficaMapeadoController*, int>> _readopcionPendiente;
    std::optional<qint64> _enlaceAAbrir;
    std::optional<nlohmann::ordered_json> _usuarioPersonificado;
    std::optional<QString> _tokenSesionAdmin; // la sesión propia del admin mientras personifica
    bool _haySesionAdmin = false;
    std::vector<NavItem> _navItems;
    std::vector<Pagina> _pantallas;
    quint64 _siguienteIdentidad = 1;
    bool _transicionVisible = false;
    bool _transicionEntrando = true;
    std::optional<nlohmann::ordered_json> _transicionUsuario;

    // Piezas.
    Animacion* _entryController;
    Animacion* _transicionController;
    Animacion* _bannerController;
    QWidget* _cargando;
    QWidget* _cuerpoAncho;
    MenuLateral* _menu;
    AreaPaginas* _area;
    BordeArrastreSidebar* _borde;
    QWidget* _cuerpoEstrecho;
    PaginadorMovil* _paginador;
    BarraInferiorMovil* _barraInferior;
    QPointer<BannerPersonificacion> _bannerFlotante;
    CapaVentanaAvisosVelmora* _capaAvisos = nullptr;
    QString _claveCapaAvisos;
    TransicionSesionOverlay* _overlay;
    QPointer<QWidget> _panelAvisos;
    std::map<int, QPointer<TarjetaAncladaAnimada>> _tarjetasAncladas;
    QPointer<QWidget> _paginaViva; // la página de la disposición ancha
    Pagina _paginaVivaDe;
    std::vector<QShortcut*> _atajos;
    bool _focoInicial = false;
    bool _inicioTerminado = false;
};
