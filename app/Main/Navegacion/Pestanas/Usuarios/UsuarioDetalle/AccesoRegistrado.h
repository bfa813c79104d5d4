#pragma once

#include "app_export.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Una entrada del registro de accesos de un usuario tal como se enseña: la fila de `registro_accesos`
// leída (el momento en hora local, la otra parte de una personificación con su nombre, si la sesión sigue
// en uso) o el cierre supuesto de una sesión que dejó de latir sin cerrarse ("cierre_estimado").
struct APP_EXPORT AccesoRegistrado
{
    using Fila = nlohmann::ordered_json;

    // Una sesión abierta cuyo último latido tiene menos de esto sigue en uso.
    static constexpr qint64 msEnLinea = qint64{7} * 60 * 1000;

    QString evento;
    QDateTime momento;
    std::optional<QString> plataforma;
    std::optional<QString> dispositivo;
    std::optional<QString> versionApp;
    std::optional<QString> otroUsuario;
    // En una personificación, el usuario mostrado es el administrador que personifica.
    bool esActor = false;
    bool enLinea = false;

    // Las entradas de esas filas, de la más nueva a la más vieja. `ahora` es la hora con la que se miden
    // los latidos: la del servidor, que es quien los escribe (ver HoraServidor).
    static QList<AccesoRegistrado> desdeFilas(const QList<Fila>& filas,
                                              const QHash<QString, QString>& nombres,
                                              const QString& usuarioId, const QDateTime& ahora);
    static bool esInicioDeSesion(const QString& evento);
};

// Los filtros del diálogo, en el orden de sus chips.
enum class FiltroAccesos
{
    todo,
    sesiones,
    app,
    fallidos,
    personificacion
};

namespace TextosAccesos {

APP_EXPORT QList<FiltroAccesos> filtros();
APP_EXPORT QString etiqueta(FiltroAccesos filtro);
APP_EXPORT bool admite(FiltroAccesos filtro, const QString& evento);

// Un número con al menos dos cifras.
APP_EXPORT QString dos(int n);
// "09:05".
APP_EXPORT QString hora(const QDateTime& momento);
// Días de calendario entre dos fechas locales (nunca horas entre 24: un día de cambio de hora también es
// uno).
APP_EXPORT qint64 diasEntre(const QDate& desde, const QDate& hasta);
// "hoy a las 09:05", "ayer a las 18:40" o "03/02/2025 a las 07:00"; `hoy`, la fecha local de ahora.
APP_EXPORT QString fechaLarga(const QDateTime& momento, const QDate& hoy);
// La cabecera de un día de la lista: "Hoy", "Ayer", "Lunes 3 de febrero" o, de otro año,
// "Lunes 3 de febrero de 2024" (se muestra en mayúsculas).
APP_EXPORT QString cabeceraDia(const QDate& dia, const QDate& hoy);
// "Windows · PC-TALLER · v2.4.1": la plataforma con su nombre, el equipo y la versión que haya.
APP_EXPORT QString dispositivoDe(const AccesoRegistrado& acceso);
// La primera línea de una fila.
APP_EXPORT QString textoEvento(const AccesoRegistrado& acceso);
// Las contraseñas incorrectas con menos de 7 días enteros.
APP_EXPORT int fallidosRecientes(const QList<AccesoRegistrado>& entradas, const QDateTime& ahora);
// La línea del botón de la ficha con las entradas de sus últimos inicios de sesión.
APP_EXPORT QString resumenBoton(const QList<AccesoRegistrado>& entradas);

// El id tal como lo escribe el backend (un UUID de 36 caracteres), o nada: ningún otro texto llega a un
// filtro.
APP_EXPORT std::optional<QString> uuidValido(const QString& id);
// Un valor entre comillas dobles como los lee el servicio en un filtro "or" (\" y \\ escapados).
APP_EXPORT QString entreComillas(const QString& valor);
// El filtro "usuario_id.eq.<id>,actor_id.eq.<id>" del usuario; nada si el id no es un UUID.
APP_EXPORT std::optional<QString> filtroUsuarioOActor(const QString& usuarioId);

} // namespace TextosAccesos
