#include "AjustesController.h"
#include "Plataforma/Registro.h"

#include "AjustesRepositorio.h"

#include "Main/Arranque/RegistroAccesos.h"
#include "Main/Arranque/VersionApp.h"
#include "Main/Notificaciones/AlarmasVelmoraServicio.h"
#include "Main/Notificaciones/NotificacionesServicio.h"

#include "Plataforma/Toolkit/Reloj.h"

#include <QBuffer>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPointer>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcAvatar, "Avatar")

namespace AjustesControllerInterno {

// El formato de `bytes` si es una imagen PNG, JPEG o WebP que se puede decodificar.
std::optional<QByteArray> formatoImagen(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader lector(&buffer);
    lector.setDecideFormatFromContent(true);
    const QByteArray formato = lector.format().toLower();
    if (formato != "png" && formato != "jpeg" && formato != "webp")
        return std::nullopt;
    if (lector.read().isNull())
        return std::nullopt;
    return formato;
}

QString tipoContenido(const QByteArray& formato)
{
    return u"image/"_s + QString::fromLatin1(formato);
}

} // namespace AjustesControllerInterno

AjustesController::AjustesController(AjustesRepositorio* repositorio, QObject* padre)
    : QObject(padre), _repositorio(repositorio ? repositorio : new AjustesRepositorio(this))
{}

QString AjustesController::extensionAvatar(const QString& nombreArchivo, const QByteArray& formato)
{
    const qsizetype punto = nombreArchivo.lastIndexOf(u'.');
    const QString delNombre = punto >= 0 ? nombreArchivo.mid(punto + 1).toLower() : u"jpg"_s;
    const bool encaja = formato == "jpeg" ? (delNombre == u"jpg" || delNombre == u"jpeg")
                                          : delNombre == QString::fromLatin1(formato);
    if (encaja)
        return delNombre;
    return formato == "jpeg" ? u"jpg"_s : QString::fromLatin1(formato);
}

// Reanuda tras la lectura solo si vive y es la carga más nueva.
QCoro::Task<> AjustesController::cargar()
{
    const int miGeneracion = ++_generacion;
    QPointer<AjustesController> vivo(this);
    _version = u"v"_s + VersionApp::version();
    emit cambiado();
    const auto usuario = _repositorio->usuarioActual();
    if (!usuario)
        co_return;
    auto perfil = co_await _repositorio->cargarPerfil(*usuario);
    if (!vivo || miGeneracion != _generacion || !perfil.ok())
        co_return;
    _nombre = perfil.valor().nombre;
    _email = perfil.valor().email;
    _empresa = perfil.valor().empresa;
    _imagen = perfil.valor().imagen;
    _cargando = false;
    emit cambiado();
}

// Reanuda tras la escritura solo si vive; el nombre mostrado cambia solo si se guardó.
QCoro::Task<std::optional<AjustesController::Aviso>> AjustesController::editarCampo(QString campo,
                                                                                    QString valor)
{
    valor = valor.trimmed();
    if (valor.isEmpty())
        co_return std::nullopt;
    const auto usuario = _repositorio->usuarioActual();
    if (!usuario)
        co_return std::nullopt;
    QPointer<AjustesController> vivo(this);
    auto r = co_await _repositorio->actualizarCampo(*usuario, campo, valor);
    if (!vivo)
        co_return std::nullopt;
    if (!r.ok())
        co_return Aviso{false, u"Error al actualizar el "_s + campo};
    if (campo == u"nombre") {
        _nombre = valor;
        emit cambiado();
    }
    co_return Aviso{true, campo + u" actualizado correctamente"_s};
}

// Reanuda tras la subida solo si vive; un fallo deja la imagen de antes.
QCoro::Task<std::optional<AjustesController::Aviso>> AjustesController::cambiarImagen(QByteArray bytes,
                                                                                      QString nombreArchivo)
{
    using namespace AjustesControllerInterno;
    if (_subiendoImagen)
        co_return std::nullopt;
    const auto usuario = _repositorio->usuarioActual();
    if (!usuario)
        co_return std::nullopt;
    if (bytes.isEmpty())
        co_return Aviso{false, u"No se pudo leer la imagen seleccionada"_s};
    if (bytes.size() > bytesMaximosAvatar)
        co_return Aviso{false, u"La imagen no puede superar los 5 MB"_s};
    const auto formato = formatoImagen(bytes);
    if (!formato)
        co_return Aviso{false, u"El archivo no es una imagen PNG, JPEG o WebP"_s};
    _subiendoImagen = true;
    emit cambiado();
    QPointer<AjustesController> vivo(this);
    const qint64 marcaMs = Reloj::actual().ahora().toMSecsSinceEpoch();
    const QString extension = extensionAvatar(nombreArchivo, *formato);
    const QString tipo = tipoContenido(*formato);
    auto tarea = _repositorio->subirAvatar(*usuario, std::move(bytes), extension, tipo, marcaMs);
    auto r = co_await std::move(tarea);
    if (!r.ok()) {
        const auto& e = r.error();
        const bool almacenamiento = e.donde == AjustesRepositorio::ErrorAvatar::Donde::Almacenamiento;
        Registro::depurar(lcAvatar,
                          (almacenamiento ? u"StorageException: "_s : u"PostgrestException: "_s) + e.mensaje);
        if (!vivo)
            co_return std::nullopt;
        _subiendoImagen = false;
        emit cambiado();
        co_return Aviso{false,
                        almacenamiento ? u"Error de almacenamiento"_s : u"Error al actualizar el perfil"_s};
    }
    if (!vivo)
        co_return std::nullopt;
    _imagen = r.valor() + u"?t="_s + QString::number(marcaMs);
    _subiendoImagen = false;
    emit cambiado();
    co_return Aviso{true, u"Imagen actualizada correctamente"_s};
}

QCoro::Task<Resultado<Nada, QString>> AjustesController::cerrarSesion()
{
    auto r = co_await salir(false);
    if (!r.ok())
        co_return QString(u"Error al cerrar sesión: "_s + r.error());
    co_return Nada{};
}

// Reanuda tras la baja solo si vive; sin baja no se toca nada más.
QCoro::Task<Resultado<Nada, QString>> AjustesController::eliminarCuenta()
{
    QPointer<AjustesController> vivo(this);
    auto r = co_await _repositorio->eliminarCuenta();
    if (!r.ok())
        co_return QString(u"Error al eliminar cuenta: "_s + r.error());
    if (!vivo)
        co_return Nada{};
    (void)co_await salir(true);
    co_return Nada{};
}

// Los pasos siguen aunque la pestaña se vaya: la sesión se cierra igual. Con la cuenta ya borrada, el
// cierre en el servicio puede fallar: la sesión local se descarta de todos modos.
QCoro::Task<Resultado<Nada, QString>> AjustesController::salir(bool cuentaBorrada)
{
    AjustesRepositorio* repositorio = _repositorio;
    QPointer<AjustesRepositorio> repo(repositorio);
    co_await NotificacionesServicio::instancia().detener();
    co_await AlarmasVelmoraServicio::instancia().detener();
    co_await RegistroAccesos::instancia().cerrar(u"cierre_sesion"_s);
    if (!repo)
        co_return u"la pestaña ya no está"_s;
    auto r = co_await repo->cerrarSesion();
    if (!r.ok() && !cuentaBorrada)
        co_return r.error();
    co_return Nada{};
}
