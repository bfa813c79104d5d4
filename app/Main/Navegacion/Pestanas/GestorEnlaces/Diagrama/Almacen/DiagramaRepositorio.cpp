#include "DiagramaRepositorio.h"

#include "NotasGraficas.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/SesionBackend.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QCoroSignal>

#include <memory>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

Q_LOGGING_CATEGORY(registroDiagrama, "Diagrama")

namespace DiagramaRepositorioInterno {

// Resultado compartido entre la petición y el límite de tiempo.
struct Carrera
{
    std::optional<ResultadoBackend<RespuestaBackend>> resultado;
    bool agotado = false;
};

// El aviso se da cambiando el nombre del objeto: así se espera a lo primero que ocurra.
QCoro::Task<> correr(ConsultaTabla consulta, std::shared_ptr<Carrera> carrera, QPointer<QObject> aviso)
{
    auto r = co_await consulta.ejecutar();
    if (carrera->agotado)
        co_return;
    carrera->resultado.emplace(std::move(r));
    if (aviso)
        aviso->setObjectName(u"hecho"_s);
}

QCoro::Task<ResultadoBackend<RespuestaBackend>> ejecutarConLimite(ConsultaTabla consulta, int limiteMs)
{
    auto carrera = std::make_shared<Carrera>();
    auto* aviso = new QObject;
    QPointer<QObject> vigilado(aviso);
    Reloj::actual().programar(std::chrono::milliseconds(limiteMs), aviso, [carrera, aviso] {
        if (carrera->resultado)
            return;
        carrera->agotado = true;
        aviso->setObjectName(u"agotado"_s);
    });
    // La tarea sigue sola si se agota el límite; su resultado ya no se mira.
    auto pendiente = correr(std::move(consulta), carrera, vigilado);
    Q_UNUSED(pendiente);
    if (!carrera->resultado && !carrera->agotado)
        co_await qCoro(aviso, &QObject::objectNameChanged);
    aviso->deleteLater();
    if (carrera->resultado)
        co_return std::move(*carrera->resultado);
    auto error = ErrorBackend::deRed(u"Sin respuesta del backend en %1 s"_s.arg(limiteMs / 1000));
    error.codigo = u"tiempo_agotado"_s;
    co_return error;
}

std::optional<QDateTime> leerFecha(const json& valor)
{
    if (!valor.is_string())
        return std::nullopt;
    const auto texto = QString::fromStdString(valor.get<std::string>());
    auto fecha = QDateTime::fromString(texto, Qt::ISODateWithMs);
    if (!fecha.isValid())
        fecha = QDateTime::fromString(texto, Qt::ISODate);
    if (!fecha.isValid())
        return std::nullopt;
    return fecha;
}

std::optional<Diagrama> leerDocumento(const json& valor)
{
    if (!valor.is_object())
        return std::nullopt;
    return Diagrama::desdeJson(valor);
}

QString ahoraUtc()
{
    return Reloj::actual().ahora().toUTC().toString(Qt::ISODateWithMs);
}

json valorUsuario(const std::optional<QString>& id)
{
    return id ? json(id->toStdString()) : json();
}

QString textoDe(const json& valor)
{
    return valor.is_string() ? QString::fromStdString(valor.get<std::string>()) : QString();
}

// Fuera de las corrutinas: el registro de Qt no puede ir en su marco.
void avisar(const QString& texto)
{
    qCWarning(registroDiagrama).noquote() << texto;
}

} // namespace DiagramaRepositorioInterno

using namespace DiagramaRepositorioInterno;

DiagramaRepositorio::DiagramaRepositorio(ClienteBackend* cliente, QObject* padre) : QObject(padre), _cliente(cliente)
{
}

bool DiagramaRepositorio::faltaColumna(const ErrorBackend& error)
{
    if (error.faltaColumnaOTabla())
        return true;
    return error.mensaje.contains(u"borrador"_s);
}

std::optional<QString> DiagramaRepositorio::usuarioId() const
{
    if (!_cliente || !_cliente->auth()->sesionActual())
        return std::nullopt;
    const auto id = _cliente->auth()->sesionActual()->usuarioId();
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

QCoro::Task<ResultadoBackend<std::optional<Diagrama>>> DiagramaRepositorio::cargar(qint64 enlaceId)
{
    auto consulta = _cliente->desde(u"diagramas"_s)
                        .select(u"contenido"_s)
                        .eq(u"enlace_id"_s, enlaceId)
                        .quizaUnico()
                        .conTiempoLimite(limiteCargaMs);
    auto r = co_await ejecutarConLimite(std::move(consulta), limiteCargaMs);
    if (!r.ok())
        co_return r.error();
    const auto& fila = r.valor().datos;
    if (!fila.is_object())
        co_return std::optional<Diagrama>();
    co_return leerDocumento(fila.value("contenido", json()));
}

QCoro::Task<ResultadoBackend<EdicionDiagrama>> DiagramaRepositorio::cargarEdicion(qint64 enlaceId)
{
    QPointer<DiagramaRepositorio> yo(this);
    auto r = co_await _cliente->desde(u"diagramas"_s)
                 .select(u"contenido, borrador, borrador_en, actualizado_en"_s)
                 .eq(u"enlace_id"_s, enlaceId)
                 .quizaUnico()
                 .ejecutar();
    if (!yo)
        co_return ErrorBackend::deRed(u"Repositorio cerrado"_s);
    if (!r.ok()) {
        if (r.error().esDeRed() || !faltaColumna(r.error()))
            co_return r.error();
        _borradoresDisponibles = false;
        auto publicado = co_await cargar(enlaceId);
        if (!publicado.ok())
            co_return publicado.error();
        EdicionDiagrama edicion;
        edicion.contenido = publicado.valor();
        co_return edicion;
    }
    const auto& fila = r.valor().datos;
    EdicionDiagrama edicion;
    if (!fila.is_object()) {
        _ultimaPublicacion.reset();
        co_return edicion;
    }
    _ultimaPublicacion = leerFecha(fila.value("actualizado_en", json()));
    edicion.contenido = leerDocumento(fila.value("contenido", json()));
    edicion.borrador = leerDocumento(fila.value("borrador", json()));
    if (auto en = leerFecha(fila.value("borrador_en", json())))
        edicion.borradorEn = en->toLocalTime();
    co_return edicion;
}

QCoro::Task<ResultadoBackend<Nada>> DiagramaRepositorio::guardarBorrador(qint64 enlaceId, Diagrama documento)
{
    if (!_borradoresDisponibles)
        co_return Nada{};
    json fila = {{"enlace_id", enlaceId},
                 {"borrador", documento.aJson()},
                 {"borrador_en", ahoraUtc().toStdString()},
                 {"borrador_por", valorUsuario(usuarioId())}};
    auto r = co_await _cliente->desde(u"diagramas"_s).upsert(fila).ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<Nada>> DiagramaRepositorio::descartarBorrador(qint64 enlaceId)
{
    if (!_borradoresDisponibles)
        co_return Nada{};
    const json cambios = {{"borrador", nullptr}, {"borrador_en", nullptr}, {"borrador_por", nullptr}};
    auto r = co_await _cliente->desde(u"diagramas"_s).actualizar(cambios).eq(u"enlace_id"_s, enlaceId).ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<Nada>> DiagramaRepositorio::guardar(qint64 enlaceId, Diagrama documento, QString nota)
{
    QPointer<DiagramaRepositorio> yo(this);
    const auto instante = Reloj::actual().ahora().toUTC();
    const auto usuario = usuarioId();
    const auto contenido = documento.aJson();
    json fila = {{"enlace_id", enlaceId},
                 {"contenido", contenido},
                 {"actualizado_en", instante.toString(Qt::ISODateWithMs).toStdString()},
                 {"actualizado_por", valorUsuario(usuario)}};
    _ultimaPublicacion = instante;
    const bool conVersiones = _borradoresDisponibles;
    if (conVersiones) {
        fila["borrador"] = nullptr;
        fila["borrador_en"] = nullptr;
        fila["borrador_por"] = nullptr;
    }
    QPointer<ClienteBackend> cliente = _cliente;
    auto r = co_await cliente->desde(u"diagramas"_s).upsert(fila).ejecutar();
    if (!r.ok())
        co_return r.error();
    if (!cliente)
        co_return Nada{};
    if (conVersiones) {
        const json version = {{"enlace_id", enlaceId},
                              {"contenido", contenido},
                              {"nota", nota.trimmed().toStdString()},
                              {"publicado_por", valorUsuario(usuario)}};
        auto v = co_await cliente->desde(u"diagramas_versiones"_s).insertar(version).ejecutar();
        if (!v.ok())
            avisar(u"No se pudo apuntar la versión: "_s + v.error().texto());
        if (!cliente)
            co_return Nada{};
    }
    auto notas = co_await borrarNotasDePorcionesPerdidas(cliente, enlaceId, documento);
    if (!notas.ok())
        avisar(u"No se pudieron limpiar las notas: "_s + notas.error().texto());
    Q_UNUSED(yo);
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<std::optional<PublicacionAjena>>> DiagramaRepositorio::publicadoPorOtro(qint64 enlaceId)
{
    QPointer<DiagramaRepositorio> yo(this);
    QPointer<ClienteBackend> cliente = _cliente;
    auto r = co_await cliente->desde(u"diagramas"_s)
                 .select(u"actualizado_en, actualizado_por"_s)
                 .eq(u"enlace_id"_s, enlaceId)
                 .quizaUnico()
                 .ejecutar();
    if (!r.ok())
        co_return r.error();
    if (!yo || !cliente)
        co_return std::optional<PublicacionAjena>();
    const auto& fila = r.valor().datos;
    if (!fila.is_object())
        co_return std::optional<PublicacionAjena>();
    const auto guardada = leerFecha(fila.value("actualizado_en", json()));
    if (!guardada)
        co_return std::optional<PublicacionAjena>();
    if (_ultimaPublicacion && *guardada <= _ultimaPublicacion->addMSecs(1000))
        co_return std::optional<PublicacionAjena>();
    const auto autor = fila.value("actualizado_por", json());
    const auto propio = usuarioId();
    if (autor.is_string() && propio && textoDe(autor) == *propio)
        co_return std::optional<PublicacionAjena>();
    PublicacionAjena ajena;
    ajena.fecha = guardada->toLocalTime();
    if (autor.is_string()) {
        auto u = co_await cliente->desde(u"usuarios"_s)
                     .select(u"nombre"_s)
                     .eq(u"id"_s, textoDe(autor))
                     .quizaUnico()
                     .ejecutar();
        if (u.ok() && u.valor().datos.is_object()) {
            const auto nombre = textoDe(u.valor().datos.value("nombre", json())).trimmed();
            if (!nombre.isEmpty())
                ajena.nombre = nombre;
        }
    }
    co_return std::optional<PublicacionAjena>(std::move(ajena));
}

QCoro::Task<ResultadoBackend<QList<VersionDiagrama>>> DiagramaRepositorio::listarVersiones(qint64 enlaceId)
{
    QList<VersionDiagrama> versiones;
    if (!_borradoresDisponibles)
        co_return versiones;
    auto r = co_await _cliente->desde(u"diagramas_versiones"_s)
                 .select(u"id, contenido, nota, publicado_en, usuarios(nombre)"_s)
                 .eq(u"enlace_id"_s, enlaceId)
                 .ordenar(u"publicado_en"_s, false)
                 .limite(maximoVersiones)
                 .ejecutar();
    if (!r.ok())
        co_return r.error();
    for (const auto& fila : r.valor().datos) {
        if (!fila.is_object() || !fila.value("contenido", json()).is_object())
            continue;
        VersionDiagrama v;
        const auto id = fila.value("id", json());
        v.id = id.is_number() ? id.get<qint64>() : 0;
        v.contenido = Diagrama::desdeJson(fila["contenido"]);
        v.nota = textoDe(fila.value("nota", json()));
        const auto en = leerFecha(fila.value("publicado_en", json()));
        v.publicadoEn = en ? en->toLocalTime() : Reloj::actual().ahora().toLocalTime();
        const auto usuario = fila.value("usuarios", json());
        if (usuario.is_object())
            v.autor = textoDe(usuario.value("nombre", json()));
        versiones.append(std::move(v));
    }
    co_return versiones;
}
