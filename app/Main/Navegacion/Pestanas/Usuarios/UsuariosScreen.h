#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/PantallaPestana.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>

// Pestaña de usuarios y configuración ("Usuarios y Configuración"). La acción de personificar
// recibe la fila `usuarios` del usuario elegido; sin ella no se ofrece personificar. Atiende buscar,
// refrescar y volver a la raíz.
class APP_EXPORT UsuariosScreen : public PantallaPestana
{
    Q_OBJECT
public:
    using Personificar = std::function<void(const nlohmann::ordered_json& fila)>;

    UsuariosScreen(Personificar personificar, QString usuarioId, bool esAdmin, QWidget* padre = nullptr);

    const Personificar& personificar() const { return _personificar; }
    const QString& usuarioId() const { return _usuarioId; }
    bool esAdmin() const { return _esAdmin; }

private:
    Personificar _personificar;
    QString _usuarioId;
    bool _esAdmin;
};
