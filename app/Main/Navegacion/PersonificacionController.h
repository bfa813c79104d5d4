#pragma once

#include "app_export.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

class PersonificacionRepositorio;

// Personificación de otro usuario por un administrador: a quién se personifica, la sesión propia del
// administrador (en memoria y, por si la aplicación se cierra a medias, en el almacén seguro), los
// registros de acceso del inicio y del fin, y la reparación al arrancar de una que quedó abierta.
// Avisa con `cambiado()` cuando empieza o deja de personificar.
class APP_EXPORT PersonificacionController : public QObject
{
    Q_OBJECT
public:
    // Credencial del almacén seguro donde queda la sesión del administrador mientras personifica.
    static QString credencialSesionAdmin();

    // Sin repositorio, uno propio.
    explicit PersonificacionController(PersonificacionRepositorio* repositorio = nullptr,
                                       QObject* padre = nullptr);

    PersonificacionRepositorio* repositorio() const { return _repositorio; }
    // Fila de `usuarios` del personificado (id, email, nombre, imagen) mientras dura.
    const std::optional<nlohmann::ordered_json>& personificado() const { return _personificado; }
    bool personificando() const { return _personificado.has_value(); }
    // Hay una sesión de administrador a la que volver.
    bool haySesionAdmin() const { return _haySesionAdmin; }

    // Marca `fila` como la personificada si puede serlo (tiene email e id, no es `usuarioActual` y
    // hay sesión); si no, falso sin cambiar nada.
    bool preparar(const nlohmann::ordered_json& fila, const std::optional<QString>& usuarioActual);
    // Pasa a la sesión del marcado: guarda la del admin con a quién personifica, anota el inicio, pide
    // el token y entra con él. Da el id del nuevo usuario; un fallo se anota, deshace la marca y borra
    // la copia guardada. Reanuda tras cada espera solo si el controlador vive.
    QCoro::Task<std::optional<QString>> iniciar();
    // Vuelve a la sesión del admin, anota el fin y borra la copia guardada: da el id de su usuario
    // (vacío si la sesión no lo trae). Un fallo se anota y lo deja todo como estaba.
    QCoro::Task<std::optional<QString>> salir();
    // Al arrancar: la copia guardada se usa solo si la sesión que restauró el cliente es la del
    // usuario al que se personificaba; si no, se borra sin usar. Da el id del personificado cuando
    // se volvió a la sesión del admin (su fin queda por anotar).
    QCoro::Task<std::optional<QString>> repararAlArrancar();
    // Anota en el registro de accesos el fin de la personificación de `usuarioId`.
    QCoro::Task<> anotarFin(QString usuarioId);

signals:
    void cambiado();

private:
    QCoro::Task<bool> guardarSesionAdmin(QString tokenRefresco, QString personificado);
    QCoro::Task<> borrarSesionAdminGuardada();
    void olvidar();

    PersonificacionRepositorio* _repositorio;
    std::optional<nlohmann::ordered_json> _personificado;
    std::optional<QString> _tokenSesionAdmin; // la sesión propia del admin mientras personifica
    bool _haySesionAdmin = false;
};
