#pragma once

#include "app_export.h"

#include "AnclajeGraficas.h"
#include "ArranqueSesion.h"
#include "AvisosPrincipal.h"
#include "DerechosController.h"
#include "NavItem.h"
#include "PaginasPrincipal.h"
#include "PersonificacionController.h"
#include "TablaPestanas.h"
#include "TransicionPersonificacion.h"

#include "Kit/Marco/ContextoShell.h"
#include "Kit/Marco/MientrasViva.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

class Animacion;
class AperturaInstalacionController;
class AreaPaginas;
class AtajosPrincipal;
class BannerPersonificacion;
class BarraInferiorMovil;
class BordeArrastreSidebar;
class CapaVentanaAvisosVelmora;
class MenuLateral;
class PaginadorMovil;
class TransicionSesionOverlay;

// La pantalla de un usuario con sesión: arranca su sesión en la aplicación, construye las pestañas
// de la tabla que permiten los derechos con el menú lateral (ancha) o la barra inferior (estrecha),
// los atajos de teclado, las aperturas de instalaciones, el pie del menú con las gráficas ancladas y
// la transición de la personificación de otro usuario por un administrador. Es el contexto que
// reciben las pestañas al crearse.
class APP_EXPORT PrincipalScreen : public QWidget, public ContextoShell
{
    Q_OBJECT
public:
    // Credencial del almacén seguro donde queda la sesión del administrador mientras personifica.
    static const QString credencialSesionAdmin;

    explicit PrincipalScreen(QWidget* padre = nullptr);
    ~PrincipalScreen() override;

    // Estado visible.
    bool rolCargado() const { return _derechos->cargado(); }
    QStringList etiquetas() const;
    int indiceActual() const { return _indiceActual; }
    bool esMovil() const { return _esMovil; }
    bool sidebarColapsado() const { return _sidebarColapsado; }
    const QSet<QString>& gruposAbiertos() const { return _gruposAbiertos; }
    QWidget* paginaActual() const { return _paginas->pagina(_indiceActual, _esMovil); }
    std::optional<qint64> enlaceAAbrir() const { return _enlaceAAbrir; }
    const DerechosUsuario& derechos() const { return _derechos->derechos(); }
    bool transicionVisible() const { return _transicion->visible(); }
    ModbusScannerController* modbusController() const { return _modbusController; }
    MenuLateral* menuLateral() const { return _menu; }
    BarraInferiorMovil* barraInferior() const { return _barraInferior; }
    BordeArrastreSidebar* bordeArrastre() const { return _borde; }
    BannerPersonificacion* bannerVisible() const;
    TransicionSesionOverlay* capaTransicion() const { return _transicion->capa(); }
    QWidget* panelAvisos() const { return _avisos->panel(); }
    CapaVentanaAvisosVelmora* capaAvisos() const { return _avisos->capa(); }

    // Espera al final del arranque de la sesión (derechos leídos o sin usuario).
    QCoro::Task<> esperarInicio() { return _arranque->esperar(); }

    // Acciones de la pantalla (las que reciben páginas, servicios y teclas).
    void navegarA(int indice);
    void alternarGrupo(const QString& grupo);
    void setSidebarColapsado(bool colapsado);
    void abrirInstalacionDesdeMapa(qint64 idEnlace);
    QCoro::Task<> abrirInstalacionVelmora(qint64 idInstalacion);
    void onEnlaceAAbrirConsumido();
    QCoro::Task<> iniciarPersonificacion(nlohmann::ordered_json fila)
    {
        return _transicion->iniciar(std::move(fila));
    }
    QCoro::Task<> salirPersonificacion() { return _transicion->salir(); }

    // Contexto de las pestañas.
    std::optional<QString> usuarioId() const override { return _derechos->usuarioId(); }
    bool esAdmin() const override { return _derechos->derechos().esAdmin(); }
    std::optional<QStringList> instalacionesVisibles() const override;
    AbrirInstalacion accionAbrirEnlace() override;
    AbrirInstalacion accionAbrirInstalacion() override;
    std::optional<qint64> enlacePendiente() const override { return _enlaceAAbrir; }
    std::function<void()> accionEnlaceAbierto() override
    {
        return mientrasViva(this, &PrincipalScreen::onEnlaceAAbrirConsumido);
    }
    ModbusScannerController* controladorModbus() const override { return _modbusController; }
    const GraficasAncladas& graficasAncladas() const override { return _graficas->ancladas(); }
    Anclar accionAnclarGrafica() override { return mientrasViva(_graficas, &AnclajeGraficas::anclar); }
    std::optional<Readopcion> readopcionPendiente() const override { return _graficas->readopcion(); }
    std::function<void(int idGrafica)> accionReadopcionConsumida() override
    {
        return mientrasViva(_graficas, &AnclajeGraficas::readopcionConsumida);
    }
    bool personificando() const override { return _personificacion->personificando(); }
    Personificar accionPersonificar() override;
    std::function<void()> accionDejarDePersonificar() override
    {
        return mientrasViva(this, &PrincipalScreen::salirPersonificacion);
    }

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
    using Fila = TablaPestanas::Fila;

    // Sesión y personificación.
    void alCambiarDerechos();

    // Pestañas y disposición.
    void construirPantallas();
    int numeroPestanas() const { return int(_paginas->filas().size()); }
    void mostrarPaginaActual(bool animar);
    void refrescarPagina(const QString& clave);
    void refrescarPaginasVivas();
    void aplicarDisposicion();
    void actualizarActiva();
    void reconstruirPie();
    void reconstruirCapaAvisos();
    void colocarCapas();
    std::function<void()> abrirAlarmasVelmora() const;

    // Estado.
    int _indiceActual = 0;
    int _indiceAnterior = 0;
    bool _esMovil = false;
    bool _sidebarColapsado = false;
    QSet<QString> _gruposAbiertos;
    std::optional<int> _slotGrupoMovil;
    std::optional<qint64> _enlaceAAbrir;

    // Piezas.
    ModbusScannerController* _modbusController;
    DerechosController* _derechos;
    PersonificacionController* _personificacion;
    AnclajeGraficas* _graficas;
    AperturaInstalacionController* _aperturas;
    ArranqueSesion* _arranque;
    AtajosPrincipal* _atajos;
    Animacion* _entryController;
    QWidget* _cargando;
    QWidget* _cuerpoAncho;
    MenuLateral* _menu;
    PaginasPrincipal* _paginas;
    AreaPaginas* _area;
    BordeArrastreSidebar* _borde;
    QWidget* _cuerpoEstrecho;
    PaginadorMovil* _paginador;
    BarraInferiorMovil* _barraInferior;
    AvisosPrincipal* _avisos;
    TransicionPersonificacion* _transicion;
    bool _focoInicial = false;
    bool _atrasConectado = false;
};
