#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/AparicionEscalada.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/GestorEnlacesController.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/RejillaTarjetas.h"
#include "Main/Navegacion/Pestanas/PantallaPestana.h"

#include <QPointer>

#include <functional>
#include <optional>

class GridReordenable;
class QStackedLayout;

// Pestaña del gestor de enlaces ("Mis Instalaciones"): la rejilla de tarjetas de enlaces y grupos, un
// grupo abierto y la tarjeta abierta con sus pestañas. El estado (`GestorEnlacesController`) lo decide
// todo; la pantalla dispone lo que él tiene y le pasa lo que hace el usuario. Atiende buscar,
// refrescar y volver a la raíz.
//
//   ┌ barra: título | atrás | acciones (orden, tamaño | alarmas, recargar) ┐
//   ├ cuerpo: cargando | vacío | rejilla | grupo | detalle de la tarjeta   ┤
//   └───────────────────────────────────────────────────────────────────────┘
class APP_EXPORT GestorEnlacesScreen : public PantallaPestana
{
    Q_OBJECT
public:
    GestorEnlacesScreen(QString usuarioId, bool esAdmin, std::optional<qint64> enlaceAAbrir,
                        std::function<void()> alAbrirEnlace, QWidget* padre = nullptr);
    GestorEnlacesScreen(QString usuarioId, bool esAdmin, std::optional<qint64> enlaceAAbrir,
                        std::function<void()> alAbrirEnlace,
                        GestorEnlacesController::Dependencias dependencias, QWidget* padre = nullptr);
    ~GestorEnlacesScreen() override;

    // Reconstrucción con otro enlace a abrir (la pantalla conserva su estado).
    void actualizar(std::optional<qint64> enlaceAAbrir, std::function<void()> alAbrirEnlace);

    const QString& usuarioId() const { return _usuarioId; }
    // El botón de restablecer el orden de la barra (entrando, dentro o saliendo); nulo sin él.
    AparicionEscalada* botonRestablecer() const { return _botonOrden; }
    bool esAdmin() const { return _esAdmin; }
    std::optional<qint64> enlaceAAbrir() const { return _enlaceAAbrir; }
    // Avisa de que el enlace pendiente ya se abrió.
    void enlaceAbierto();

    // Entrada de depuración: con VELMORA_DEPURAR_ENLACE=<id de enlace> y sin otro enlace pendiente,
    // la pestaña abre la tarjeta de ese enlace en cuanto lo carga.
    static std::optional<qint64> enlaceDepuracion();

    GestorEnlacesController* estado() const { return _estado; }
    // Qué muestra el cuerpo: "loading", "empty", "web_<posición>", "grupo_<id>" o "grid".
    const QString& identidadCuerpo() const { return _identidad; }
    QWidget* vistaCuerpo() const { return _vista; }
    // Progreso del fundido cruzado del cuerpo al cambiar de vista (1 sin fundido en curso).
    double fundidoCuerpo() const;
    GridReordenable* rejilla() const;

protected:
    void alBuscar() override;
    void alRefrescar() override;
    void alVolverRaiz() override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void _repintar();
    QString _calcularIdentidad() const;
    RejillaTarjetas::Acciones _accionesRejilla();
    QCoro::Task<> _editarGrupo(nlohmann::ordered_json grupo);
    QCoro::Task<> _editarInstalacion(qint64 instalacion);
    void _actualizarBarra();
    void _mostrarMensaje(const GestorEnlacesController::Mensaje& mensaje);

    QString _usuarioId;
    bool _esAdmin;
    std::optional<qint64> _enlaceAAbrir;
    std::function<void()> _alAbrirEnlace;
    GestorEnlacesController* _estado = nullptr;
    QWidget* _contenedor = nullptr;
    QPointer<QWidget> _vista;
    QString _identidad;
    QString _firmaBarra;
    bool _repintando = false;
    // Lo que mostraba la barra anterior: el tamaño del selector, si era la de la rejilla y su botón de
    // restablecer (que puede estar entrando o saliendo).
    std::optional<TamanoTarjeta> _tamanoMostrado;
    bool _barraRejilla = false;
    QPointer<AparicionEscalada> _botonOrden;
};
