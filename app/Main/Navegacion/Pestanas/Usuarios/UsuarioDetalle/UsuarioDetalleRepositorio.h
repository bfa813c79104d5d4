#pragma once

#include "app_export.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

class ClienteBackend;

// Lo que la ficha de un usuario lee de una vez: su fila, las carpetas raíz con sus derechos efectivos, sus
// grupos, los formularios activos y sus decisiones sobre ellos, y el nombre de su empresa.
struct APP_EXPORT DatosDetalleUsuario
{
    using Fila = nlohmann::ordered_json;
    std::optional<Fila> fila;
    QList<Fila> carpetasRaiz;
    QList<Fila> permisosEfectivos;
    QSet<QString> gruposUsuarioIds;
    QList<Fila> todosLosGrupos;
    QList<Fila> formularios;
    QList<Fila> permisosFormularios;
    QSet<QString> formulariosGrupo;
    std::optional<QString> empresaId;
    QString empresaNombre;
};

// Lo que "Guardar cambios" escribe en la fila del usuario: los textos tal como están en los campos.
struct APP_EXPORT CambiosUsuario
{
    QString nombre;
    QString email;
    QString rol;
    QString empresa;
    QString token;
};

// Las lecturas y escrituras de la ficha de un usuario, con el cliente de la sesión de quien la abre (las
// reglas de fila del backend deciden qué filas ajenas puede leer y cambiar). Cada corrutina comprueba tras
// cada espera que el repositorio sigue vivo y, si no, devuelve un error sin tocar nada más.
class APP_EXPORT UsuarioDetalleRepositorio : public QObject
{
    Q_OBJECT
public:
    using Fila = nlohmann::ordered_json;

    static inline const QString restriccionToken = QStringLiteral("usuarios_cloud_dravium_token_key");

    explicit UsuarioDetalleRepositorio(ClienteBackend* cliente, QObject* padre = nullptr);

    ClienteBackend* cliente() const;
    QString urlLogoEmpresaPorDefecto() const;

    // El texto escrito como patrón literal de `ilike`: "\", "%" y "_" escapados; "*", que el servicio
    // convierte en "%", pasa a "_" (un carácter) y el resultado se compara después entero.
    static QString patronLiteral(const QString& texto);
    // El error es el de la clave única del token del cloud (por su código y el nombre de la restricción).
    static bool esTokenDuplicado(const ErrorBackend& error);
    // "perfil/<usuario>/<ms>_avatar.<ext>": la extensión, la del nombre tras su último punto en minúsculas,
    // o "jpg" si no tiene punto.
    // Texto de una columna: vacío si falta o es nula; un número, en decimal.
    static QString texto(const Fila& fila, const char* columna);
    // La primera letra del nombre en mayúscula, o "?" sin nombre.
    static QString inicial(const QString& nombre);
    // El mensaje del backend para el usuario, o el texto entero del error.
    static QString descripcion(const ErrorBackend& error);
    static QString rutaAvatar(const QString& usuarioId, const QString& nombreFichero, qint64 ms);

    QCoro::Task<ResultadoBackend<DatosDetalleUsuario>> cargar(QString usuarioId);
    // Las filas de `permisos_efectivos_usuario` y, para cada carpeta de `carpetas` que no tiene ninguna,
    // una con los tres valores en falso: una fila por carpeta del almacén.
    static QList<Fila> completarCarpetas(QList<Fila> efectivos, const QList<Fila>& carpetas);
    // Los derechos efectivos de cada carpeta del almacén (las que no le da nada, con todo en falso).
    QCoro::Task<ResultadoBackend<QList<Fila>>> permisosEfectivos(QString usuarioId);

    // El id de la empresa del nombre escrito (recortado): ninguno si está vacío; el conocido si es el mismo
    // nombre; si no, el de la única empresa de ese nombre sin distinguir mayúsculas, o una nueva con el logo
    // por defecto. Dos empresas de ese nombre son un error.
    QCoro::Task<ResultadoBackend<std::optional<QString>>>
    resolverEmpresaId(QString escrito, QString empresaNombre, std::optional<QString> empresaId);
    // Escribe la fila y la devuelve (ninguna si el backend no devolvió ninguna).
    QCoro::Task<ResultadoBackend<std::optional<Fila>>>
    actualizarUsuario(QString usuarioId, CambiosUsuario cambios, std::optional<QString> empresaId);
    // Ver y editar en todas las carpetas, en una petición.
    QCoro::Task<ResultadoBackend<Nada>> darPermisosAdmin(QString usuarioId);
    // Columnas sueltas de la fila (los derechos de navegación). Una escritura que no cambia ninguna fila es
    // un error.
    QCoro::Task<ResultadoBackend<Nada>> guardarCampos(QString usuarioId, Fila campos);

    // La decisión propia del usuario sobre una carpeta (la fila de `permisos_carpetas`, creada o cambiada).
    QCoro::Task<ResultadoBackend<Nada>> guardarPermisoCarpeta(QString usuarioId, QString carpetaId, bool ver,
                                                              bool editar);
    // Borra la decisión propia: la carpeta vuelve a lo que le den sus grupos.
    QCoro::Task<ResultadoBackend<Nada>> quitarOverride(QString usuarioId, QString carpetaId);
    // Ver en todas las carpetas (con el editar que tenga cada una) en una sola petición; devuelve cuántas.
    QCoro::Task<ResultadoBackend<int>> darVerATodas(QString usuarioId);

    // Lo que el usuario tiene de cada formulario: los que le dan sus grupos, los que tiene denegados y los
    // que puede usar.
    struct FormulariosUsuario
    {
        QSet<QString> grupo;
        QSet<QString> denegados;
        QSet<QString> efectivos;
    };
    QCoro::Task<ResultadoBackend<FormulariosUsuario>> formulariosEfectivos(QString usuarioId);
    // Concede o quita un formulario de una vez en el backend (borra su decisión y escribe la que toque).
    QCoro::Task<ResultadoBackend<Nada>> fijarPermisoFormulario(QString usuarioId, QString formularioId,
                                                               bool valor);

    // El registro de accesos: las filas en que el usuario es el afectado o quien actúa, de la más nueva a
    // la más vieja, desde la posición `desde`, de `filasPorPagina` en `filasPorPagina`. Un id que no es un
    // UUID es un error sin petición.
    static constexpr int filasPorPagina = 150;
    static inline const QString columnasAccesos =
        QStringLiteral("usuario_id, evento, actor_id, plataforma, dispositivo, version_app, creado_en, "
                       "ultimo_latido, cerrado");
    QCoro::Task<ResultadoBackend<QList<Fila>>> paginaAccesos(QString usuarioId, qint64 desde);
    // Los nombres (o, sin nombre, el correo) de esos usuarios, en una petición.
    QCoro::Task<ResultadoBackend<QHash<QString, QString>>> nombresUsuarios(QStringList ids);
    // Los cinco últimos inicios de sesión del usuario (para el botón de la ficha).
    QCoro::Task<ResultadoBackend<QList<Fila>>> ultimosInicios(QString usuarioId);

    // La foto subida y puesta en la fila: la URL pública sin sufijo. `enAlmacen` dice si falló la subida.
    struct ResultadoAvatar
    {
        QString url;
        std::optional<ErrorBackend> error;
        bool enAlmacen = false;
    };
    QCoro::Task<ResultadoAvatar> cambiarAvatar(QString usuarioId, QString nombreFichero, QByteArray datos,
                                               qint64 ms);

private:
    QPointer<ClienteBackend> _cliente;
};
