#pragma once

#include "app_export.h"

#include "Main/Compartido/Tarjeta.h"
#include "Main/Navegacion/Pestanas/PantallaPestana.h"

#include <QPointer>

#include <QCoroTask>

#include <functional>

class Animacion;
class BadgeChip;
class ClienteBackend;
class FilterPill;
class PlanificacionController;
class QLabel;
class QLineEdit;
class QStackedWidget;
class SearchBarIconButton;
class StatCard;
class ViewToggleBtn;
class VistaTarjetas;

// Pestaña "Planificación": todas las instalaciones que el backend deja leer como tarjetas del color de su
// cobertura, buscadas por nombre y cliente (con las marcas enlace:, ubicacion:, pendiente: e
// identificador:), filtradas y contadas por estado, en rejilla o lista. Abre una instalación en solo
// lectura, y en una capa que entra desde la derecha el calendario de vencimientos, los avisos de cambios y
// (administradores) las plantillas de controles. Atiende buscar, refrescar y volver a la raíz del bus de
// atajos; los dos primeros solo sin capa abierta.
class APP_EXPORT InstalacionesScreen : public PantallaPestana
{
    Q_OBJECT
public:
    enum class OverlayPantalla
    {
        ninguna,
        notificaciones,
        calendario,
        plantillas
    };
    using FabricaOverlay = std::function<QWidget*(const QList<Tarjeta>&)>;
    struct Opciones
    {
        // Sin cliente, el único del backend.
        ClienteBackend* cliente = nullptr;
        // Abre la hoja de solo lectura; sin ella, `mostrarInstalacionFlotante`.
        std::function<void(QWidget*, const Tarjeta&)> abrirInstalacion;
    };

    explicit InstalacionesScreen(bool esAdmin, QWidget* padre = nullptr);
    InstalacionesScreen(bool esAdmin, Opciones opciones, QWidget* padre = nullptr);
    ~InstalacionesScreen() override;

    // Las pantallas de los avisos de cambios y de las plantillas de controles se registran aquí desde su
    // carpeta (reciben las instalaciones cargadas); sin registrar, la capa se abre con su título y vacía.
    static void registrarPantallaNotificaciones(FabricaOverlay fabrica);
    static void registrarPantallaPlantillas(FabricaOverlay fabrica);

    bool esAdmin() const { return _esAdmin; }
    PlanificacionController* controlador() const { return _controlador; }
    QLineEdit* campoBusqueda() const { return _busqueda; }
    FilterPill* pastilla(const QString& valor) const;
    StatCard* cuenta(const QString& estado) const;
    BadgeChip* insignia() const { return _insignia; }
    SearchBarIconButton* botonCalendario() const { return _botonCalendario; }
    SearchBarIconButton* botonPlantillas() const { return _botonPlantillas; }
    SearchBarIconButton* botonNotificaciones() const { return _botonNotificaciones; }
    SearchBarIconButton* botonLeyenda() const { return _botonLeyenda; }
    ViewToggleBtn* botonRejilla() const { return _botonRejilla; }
    ViewToggleBtn* botonLista() const { return _botonLista; }
    VistaTarjetas* vista() const { return _vista; }
    QString textoTotal() const;
    // Rejilla a la vista (ancha y con la rejilla elegida).
    bool enRejilla() const;
    bool estrecha() const { return _estrecha; }
    OverlayPantalla overlay() const { return _overlay; }
    QWidget* pantallaOverlay() const { return _pantallaOverlay; }
    // Lo que se desliza: 0 fuera a la derecha, 1 en su sitio.
    double deslizamiento() const;
    // Lo que muestra el contenido: 0 la carga, 1 el vacío, 2 las tarjetas.
    int contenido() const;

    void abrirCalendario();
    void abrirNotificaciones();
    void abrirPlantillas();
    void volverTarjeta();

protected:
    void alBuscar() override;
    void alRefrescar() override;
    void alVolverRaiz() override;
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void construir();
    void refrescar();
    void abrirTarjeta(const Tarjeta& tarjeta);
    void abrirOverlay(OverlayPantalla overlay, QWidget* pantalla);
    void actualizarBarra();
    void actualizarDisposicion();
    void colocarOverlay();
    void colocarInsignia();

    bool _esAdmin;
    Opciones _opciones;
    PlanificacionController* _controlador;
    bool _rejilla = true;
    bool _estrecha = false;
    bool _barraEstrecha = false;
    OverlayPantalla _overlay = OverlayPantalla::ninguna;
    QPointer<QWidget> _pantallaOverlay;
    Animacion* _deslizar;
    QWidget* _pagina = nullptr;
    QWidget* _capa = nullptr;
    QLineEdit* _busqueda = nullptr;
    SearchBarIconButton* _botonLeyenda = nullptr;
    SearchBarIconButton* _botonCalendario = nullptr;
    SearchBarIconButton* _botonPlantillas = nullptr;
    SearchBarIconButton* _botonNotificaciones = nullptr;
    BadgeChip* _insignia = nullptr;
    QList<FilterPill*> _pastillas;
    QWidget* _filaCuentas = nullptr;
    QList<StatCard*> _cuentas;
    QLabel* _total = nullptr;
    ViewToggleBtn* _botonRejilla = nullptr;
    ViewToggleBtn* _botonLista = nullptr;
    QStackedWidget* _contenido = nullptr;
    VistaTarjetas* _vista = nullptr;
};
