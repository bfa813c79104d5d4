#pragma once

#include "app_export.h"

#include "Plataforma/Resultado.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

class AjustesRepositorio;

// Estado de la pestaña de ajustes: el perfil del usuario con sesión, la versión, la subida del
// avatar en curso, y las operaciones que lo cambian. Avisa con `cambiado()`; cada operación devuelve
// el mensaje corto que la pantalla enseña (ninguno: no hay nada que decir).
class APP_EXPORT AjustesController : public QObject
{
    Q_OBJECT
public:
    struct Aviso
    {
        bool exito = false;
        QString texto;
    };

    // Límite del avatar: 5 MB.
    static constexpr qsizetype bytesMaximosAvatar = qsizetype{5} * 1024 * 1024;

    // Sin repositorio, uno propio.
    explicit AjustesController(AjustesRepositorio* repositorio = nullptr, QObject* padre = nullptr);

    const QString& nombre() const { return _nombre; }
    const QString& email() const { return _email; }
    const QString& empresa() const { return _empresa; }
    // URL del avatar tal como se muestra (con "?t=" tras un cambio); vacía: sin imagen.
    const QString& imagen() const { return _imagen; }
    // "v" y la versión de la aplicación; vacía hasta leerla.
    const QString& version() const { return _version; }
    bool cargando() const { return _cargando; }
    bool subiendoImagen() const { return _subiendoImagen; }

    // Lee la versión y el perfil del usuario con sesión; sin sesión el perfil sigue cargando. Aplica
    // la respuesta solo si el controlador vive y ninguna carga más nueva empezó.
    QCoro::Task<> cargar();
    // Cambia `campo` (solo "nombre") a `valor` recortado; vacío no hace nada.
    QCoro::Task<std::optional<Aviso>> editarCampo(QString campo, QString valor);
    // Sube un avatar: una imagen PNG, JPEG o WebP que se decodifica, de como mucho 5 MB.
    QCoro::Task<std::optional<Aviso>> cambiarImagen(QByteArray bytes, QString nombreArchivo);
    // Para los avisos y las alarmas del producto, cierra el registro de accesos y cierra la sesión,
    // en ese orden; un paso que falla detiene los siguientes.
    QCoro::Task<Resultado<Nada, QString>> cerrarSesion();
    // Da de baja la cuenta ("delete-user") y, solo si fue bien, hace lo mismo que `cerrarSesion`. Un
    // fallo no cambia nada.
    QCoro::Task<Resultado<Nada, QString>> eliminarCuenta();

    // Extensión y tipo con que se guarda una imagen ya reconocida (`formato`: png, jpeg o webp): la del
    // nombre si es de ese formato, si no la propia del formato.
    static QString extensionAvatar(const QString& nombreArchivo, const QByteArray& formato);

signals:
    void cambiado();

private:
    QCoro::Task<Resultado<Nada, QString>> salir(bool cuentaBorrada);

    AjustesRepositorio* _repositorio;
    QString _nombre;
    QString _email;
    QString _empresa;
    QString _imagen;
    QString _version;
    bool _cargando = true;
    bool _subiendoImagen = false;
    int _generacion = 0;
};
