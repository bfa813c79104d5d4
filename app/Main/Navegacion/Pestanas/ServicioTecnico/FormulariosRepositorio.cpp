#include "FormulariosRepositorio.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/SesionBackend.h"

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace FormulariosRepositorioInterno {

ErrorBackend cerrado()
{
    return ErrorBackend::deRed(u"El repositorio de formularios se cerró"_s);
}

ErrorBackend respuestaNoValida(const QString& mensaje)
{
    ErrorBackend e;
    e.codigo = u"respuesta_no_valida"_s;
    e.mensaje = mensaje;
    e.estado = 200;
    return e;
}

} // namespace FormulariosRepositorioInterno

FormulariosRepositorio::FormulariosRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente)
{}

QString FormulariosRepositorio::usuarioId() const
{
    if (!_cliente || !_cliente->auth()->sesionActual())
        return {};
    return _cliente->auth()->sesionActual()->usuarioId();
}

QCoro::Task<ResultadoBackend<QList<FormularioPublicado>>>
FormulariosRepositorio::formulariosVisibles(QString usuarioId)
{
    using namespace FormulariosRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<FormulariosRepositorio> vivo(this);
    json parametros = {{"p_usuario_id", usuarioId.toStdString()}};
    const auto r = co_await _cliente->rpc(u"formularios_visibles_usuario"_s, std::move(parametros));
    if (!vivo)
        co_return cerrado();
    if (!r.ok())
        co_return r.error();
    if (!r->datos.is_array())
        co_return respuestaNoValida(u"La lista de formularios no es una lista"_s);
    QList<FormularioPublicado> formularios;
    formularios.reserve(static_cast<qsizetype>(r->datos.size()));
    for (const auto& fila : r->datos) {
        auto f = LectorFormularioPublicado::formularioFromRow(fila);
        if (!f)
            co_return respuestaNoValida(u"Una fila de formulario no es un objeto"_s);
        formularios << std::move(*f);
    }
    co_return formularios;
}

QCoro::Task<ResultadoBackend<int>> FormulariosRepositorio::totalPendientes(QString usuarioId)
{
    using namespace FormulariosRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<FormulariosRepositorio> vivo(this);
    const auto r = co_await _cliente->desde(u"formularios_respuestas"_s)
                       .select(u"id"_s)
                       .eq(u"receptor_id"_s, usuarioId)
                       .eq(u"estado_envio"_s, u"pendiente_receptor"_s)
                       .ejecutar();
    if (!vivo)
        co_return cerrado();
    if (!r.ok())
        co_return r.error();
    if (!r->datos.is_array())
        co_return respuestaNoValida(u"Los pendientes no son una lista"_s);
    co_return static_cast<int>(r->datos.size());
}

QCoro::Task<ResultadoBackend<bool>> FormulariosRepositorio::esAdministrador(QString usuarioId)
{
    using namespace FormulariosRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<FormulariosRepositorio> vivo(this);
    const auto r = co_await _cliente->desde(u"usuarios"_s)
                       .select(u"rol"_s)
                       .eq(u"id"_s, usuarioId)
                       .quizaUnico()
                       .ejecutar();
    if (!vivo)
        co_return cerrado();
    if (!r.ok())
        co_return r.error();
    const json& fila = r->datos;
    co_return fila.is_object() && fila.contains("rol") && fila["rol"].is_string() &&
        fila["rol"].get_ref<const std::string&>() == "admin";
}
