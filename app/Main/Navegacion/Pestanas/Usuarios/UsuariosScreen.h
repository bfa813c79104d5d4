#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/PantallaPestana.h"

#include <QList>
#include <QPointer>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>

class Animacion;
class QLineEdit;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class UsuariosController;
class UsuariosRepositorio;

namespace PiezasUsuarios {
class BotonAccion;
class BotonSolicitudes;
class FilaUsuario;
} // namespace PiezasUsuarios

// Pestaña de usuarios y configuración ("Usuarios y Configuración"): todos los usuarios en dos secciones,
// administradores y usuarios, con búsqueda por nombre, su empresa y su foto; el alta de una cuenta, el
// borrado con su pregunta, la personificación, y las pantallas de administración (solicitudes de alta,
// grupos, carrusel, actualizaciones, detalle) que entran deslizándose sobre la lista en 400 ms y vuelven a
// ella recargándola. La acción de personificar recibe la fila `usuarios` del usuario elegido; sin ella no
// se ofrece personificar. Atiende buscar, refrescar y volver a la raíz.
class APP_EXPORT UsuariosScreen : public PantallaPestana
{
    Q_OBJECT
public:
    using Personificar = std::function<void(const nlohmann::ordered_json& fila)>;
    enum class Overlay
    {
        Ninguna,
        Solicitudes,
        Grupos,
        Carrusel,
        Actualizaciones,
        Detalle
    };
    // Construye la pantalla de un overlay (la fila solo para el detalle) con lo que recibe y la acción de
    // volver; sin ella, o si devuelve nada, una página vacía con su barra y su flecha.
    using FabricaOverlay =
        std::function<QWidget*(Overlay, const nlohmann::ordered_json& fila, std::function<void()> volver)>;
    static constexpr std::chrono::milliseconds duracionDeslizar{400};
    static constexpr int anchoCompacto = 700;

    // El repositorio lo da quien crea la pestaña; si llega sin dueño, es de la pantalla.
    UsuariosScreen(UsuariosRepositorio* repositorio, Personificar personificar, QString usuarioId,
                   bool esAdmin, QWidget* padre = nullptr);
    ~UsuariosScreen() override;

    const Personificar& personificar() const { return _personificar; }
    const QString& usuarioId() const { return _usuarioId; }
    bool esAdmin() const { return _esAdmin; }
    UsuariosController* controlador() const { return _controlador; }
    Overlay overlay() const { return _tipoOverlay; }
    QWidget* pantallaOverlay() const { return _overlay.data(); }
    bool barraOculta() const { return _barraOculta; }
    // 0: la lista; 1: el overlay del todo dentro.
    double deslizado() const;
    QLineEdit* campoBusqueda() const { return _busqueda; }
    QList<PiezasUsuarios::BotonAccion*> botones() const { return _botones; }
    PiezasUsuarios::BotonSolicitudes* botonSolicitudes() const { return _solicitudes; }
    QList<PiezasUsuarios::FilaUsuario*> filas() const;
    void setFabricaOverlay(FabricaOverlay fabrica) { _fabrica = std::move(fabrica); }

    // Lo que hace el usuario.
    void recargar();
    void abrirOverlay(Overlay tipo, nlohmann::ordered_json fila = {});
    void volverLista();
    // Oculta o muestra la barra de la pestaña (el detalle la oculta en sus subvistas).
    void toggleAppBar(bool oculta);
    QCoro::Task<> crearUsuario();
    QCoro::Task<> confirmarEliminar(nlohmann::ordered_json fila);

signals:
    // La lista se ha vuelto a construir.
    void vistaCambiada();
    void overlayCambiado();

protected:
    void alBuscar() override;
    void alRefrescar() override;
    void alVolverRaiz() override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void _construir();
    void _construirLista();
    void _ponerBarra();
    void _colocarDeslizado();
    QWidget* _overlayVacio(Overlay tipo, const QString& titulo);
    void _mensaje(const QString& texto, bool error);

    Personificar _personificar;
    QString _usuarioId;
    bool _esAdmin;
    UsuariosRepositorio* _repositorio;
    UsuariosController* _controlador;
    FabricaOverlay _fabrica;
    Overlay _tipoOverlay = Overlay::Ninguna;
    QPointer<QWidget> _overlay;
    bool _barraOculta = false;
    bool _cerrando = false;
    Animacion* _deslizar;
    bool _compactaPuesta = false;

    QWidget* _marco = nullptr;
    QWidget* _vistaLista = nullptr;
    QLineEdit* _busqueda = nullptr;
    QList<PiezasUsuarios::BotonAccion*> _botones;
    PiezasUsuarios::BotonSolicitudes* _solicitudes = nullptr;
    QStackedLayout* _pila = nullptr;
    QWidget* _cargando = nullptr;
    QWidget* _vacia = nullptr;
    QScrollArea* _area = nullptr;
    QWidget* _columna = nullptr;
    QVBoxLayout* _capaColumna = nullptr;
};
