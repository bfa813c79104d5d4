#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/PantallaPestana.h"

#include <QCoroTask>

#include <functional>
#include <optional>

class DiagramaEnlaceControlador;

// Pestaña del gestor de enlaces ("Mis Instalaciones"). Recibe el enlace que debe abrir y la acción
// a la que avisa cuando lo ha abierto. Atiende buscar, refrescar y volver a la raíz.
class APP_EXPORT GestorEnlacesScreen : public PantallaPestana
{
    Q_OBJECT
public:
    GestorEnlacesScreen(QString usuarioId, bool esAdmin, std::optional<qint64> enlaceAAbrir,
                        std::function<void()> alAbrirEnlace, QWidget* padre = nullptr);

    // Reconstrucción con otro enlace a abrir (la pantalla conserva su estado).
    void actualizar(std::optional<qint64> enlaceAAbrir, std::function<void()> alAbrirEnlace);

    const QString& usuarioId() const { return _usuarioId; }
    bool esAdmin() const { return _esAdmin; }
    std::optional<qint64> enlaceAAbrir() const { return _enlaceAAbrir; }
    // Avisa de que el enlace pendiente ya se abrió (lo que hace la tarjeta al abrirse).
    void enlaceAbierto();

    // Entrada de depuración mientras el gestor no abre tarjetas: con VELMORA_DEPURAR_ENLACE=<id de enlace>
    // la pestaña muestra el diagrama vivo de ese enlace.
    static std::optional<qint64> enlaceDepuracion();

private:
    // Reanuda tras leer el acceso y la instalación; sigue solo si la pantalla vive.
    QCoro::Task<> _abrirDiagrama(qint64 enlaceId);

    DiagramaEnlaceControlador* _asa = nullptr;
    QString _usuarioId;
    bool _esAdmin;
    std::optional<qint64> _enlaceAAbrir;
    std::function<void()> _alAbrirEnlace;
};
