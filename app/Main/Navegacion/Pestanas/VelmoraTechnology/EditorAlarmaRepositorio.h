#pragma once

#include "app_export.h"

#include "FormularioAlarmaVelmora.h"

#include "Plataforma/Resultado.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

class ClienteBackend;

// Lo que lee el editor de reglas al abrirse.
struct APP_EXPORT CargaEditorAlarma
{
    // `cloud_dravium_token` del usuario con sesión.
    std::optional<QString> token;
    // Las enlazadas al cloud que el usuario ve, por nombre.
    QList<InstalacionAlarma> instalaciones;
    // Los compañeros (sin el usuario con sesión), por nombre.
    QList<UsuarioAlarma> usuarios;
};

// Las lecturas del editor de reglas de alarma con el cliente del usuario con sesión: su fila (rol,
// instalaciones visibles y token del cloud), las instalaciones con cloud y el directorio de compañeros.
class APP_EXPORT EditorAlarmaRepositorio : public QObject
{
    Q_OBJECT
public:
    // Sin cliente, el de la aplicación en el momento de cada llamada.
    explicit EditorAlarmaRepositorio(ClienteBackend* cliente = nullptr, QObject* padre = nullptr);

    ClienteBackend* cliente() const;

    // Las tres lecturas a la vez; el texto del primer fallo (también sin sesión).
    QCoro::Task<Resultado<CargaEditorAlarma, QString>> cargar();

    // Las instalaciones que ve un usuario: todas si es administrador o no tiene lista de visibles; si no,
    // las de la lista (comparadas como texto). Sin identificador del cloud no se ofrece ninguna.
    static QList<InstalacionAlarma> visibles(const nlohmann::ordered_json& filas, bool administrador,
                                             const std::optional<QSet<QString>>& lista);

private:
    QPointer<ClienteBackend> _cliente;
};
