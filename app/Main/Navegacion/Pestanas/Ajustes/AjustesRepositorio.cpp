#include "AjustesRepositorio.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Backend/FilasBackend.h"

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace AjustesRepositorioInterno {

QString sinCliente()
{
    return u"sin cliente del backend"_s;
}

} // namespace AjustesRepositorioInterno

AjustesRepositorio::AjustesRepositorio(QObject* padre) : QObject(padre) {}

bool AjustesRepositorio::campoEditable(const QString& campo)
{
    return campo == u"nombre";
}

std::optional<QString> AjustesRepositorio::usuarioActual() const
{
    ClienteBackend* cliente = ClienteBackend::instancia();
    if (!cliente || !cliente->auth()->sesionActual())
        return std::nullopt;
    const QString id = cliente->auth()->sesionActual()->usuarioId();
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

QCoro::Task<Resultado<PerfilAjustes, QString>> AjustesRepositorio::cargarPerfil(QString usuarioId)
{
    ClienteBackend* cliente = ClienteBackend::instancia();
    if (!cliente)
        co_return AjustesRepositorioInterno::sinCliente();
    auto r = co_await cliente->desde(u"usuarios"_s)
                 .select(QString::fromUtf8(PerfilAjustes::columnas()))
                 .eq(u"id"_s, usuarioId)
                 .unico()
                 .ejecutar();
    if (!r.ok())
        co_return FilasBackend::textoError(r.error());
    co_return PerfilAjustes::desdeFila(r.valor().datos);
}

QCoro::Task<Resultado<Nada, QString>> AjustesRepositorio::actualizarCampo(QString usuarioId, QString campo,
                                                                          QString valor)
{
    // El nombre de la columna no sale de fuera: solo las de perfil.
    if (!campoEditable(campo))
        co_return QString(u"columna no editable: "_s + campo);
    ClienteBackend* cliente = ClienteBackend::instancia();
    if (!cliente)
        co_return AjustesRepositorioInterno::sinCliente();
    nlohmann::ordered_json cambios;
    cambios[campo.toStdString()] = valor.toStdString();
    // Con la fila devuelta: una actualización que no toca ninguna fila también es un fallo.
    auto r = co_await cliente->desde(u"usuarios"_s)
                 .actualizar(cambios)
                 .eq(u"id"_s, usuarioId)
                 .devolver(u"id"_s)
                 .ejecutar();
    if (!r.ok())
        co_return FilasBackend::textoError(r.error());
    if (!r.valor().datos.is_array() || r.valor().datos.empty())
        co_return u"no se actualizó ninguna fila"_s;
    co_return Nada{};
}

QCoro::Task<Resultado<QString, AjustesRepositorio::ErrorAvatar>>
AjustesRepositorio::subirAvatar(QString usuarioId, QByteArray bytes, QString extension, QString tipoContenido,
                                qint64 marcaMs)
{
    using R = Resultado<QString, ErrorAvatar>;
    ClienteBackend* cliente = ClienteBackend::instancia();
    if (!cliente)
        co_return R(ErrorAvatar{ErrorAvatar::Donde::Almacenamiento, AjustesRepositorioInterno::sinCliente()});
    const QString ruta =
        u"perfil/"_s + usuarioId + u"/"_s + QString::number(marcaMs) + u"_avatar."_s + extension;
    CuboAlmacenamiento::OpcionesSubida opciones;
    opciones.tipoContenido = tipoContenido;
    opciones.cacheSegundos = 3600;
    opciones.sobrescribir = false;
    CuboAlmacenamiento cubo = cliente->cubo(u"usuarios"_s);
    auto subida = co_await cubo.subir(ruta, std::move(bytes), opciones);
    if (!subida.ok())
        co_return R(
            ErrorAvatar{ErrorAvatar::Donde::Almacenamiento, FilasBackend::textoError(subida.error())});
    if (!ClienteBackend::instancia())
        co_return R(ErrorAvatar{ErrorAvatar::Donde::Tabla, AjustesRepositorioInterno::sinCliente()});
    const QString url = ClienteBackend::instancia()->cubo(u"usuarios"_s).urlPublica(ruta);
    nlohmann::ordered_json cambios;
    cambios["imagen"] = url.toStdString();
    auto fila = co_await ClienteBackend::instancia()
                    ->desde(u"usuarios"_s)
                    .actualizar(cambios)
                    .eq(u"id"_s, usuarioId)
                    .devolver(u"id"_s)
                    .ejecutar();
    if (!fila.ok())
        co_return R(ErrorAvatar{ErrorAvatar::Donde::Tabla, FilasBackend::textoError(fila.error())});
    if (!fila.valor().datos.is_array() || fila.valor().datos.empty())
        co_return R(ErrorAvatar{ErrorAvatar::Donde::Tabla, u"no se actualizó ninguna fila"_s});
    co_return R(url);
}

QCoro::Task<Resultado<Nada, QString>> AjustesRepositorio::eliminarCuenta()
{
    ClienteBackend* cliente = ClienteBackend::instancia();
    if (!cliente)
        co_return AjustesRepositorioInterno::sinCliente();
    auto r = co_await cliente->invocar(u"delete-user"_s);
    if (!r.ok())
        co_return FilasBackend::textoError(r.error());
    co_return Nada{};
}

QCoro::Task<Resultado<Nada, QString>> AjustesRepositorio::cerrarSesion()
{
    ClienteBackend* cliente = ClienteBackend::instancia();
    if (!cliente)
        co_return AjustesRepositorioInterno::sinCliente();
    auto r = co_await cliente->auth()->cerrarSesion();
    if (!r.ok())
        co_return FilasBackend::textoError(r.error());
    co_return Nada{};
}
