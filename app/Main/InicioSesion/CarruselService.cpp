#include "CarruselService.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Registro.h"

#include <QHash>
#include <QLoggingCategory>
#include <QPointer>

#include <optional>

Q_LOGGING_CATEGORY(lcCarruselService, "CarruselService")

using namespace Qt::StringLiterals;

namespace CarruselServiceInterno {

// Listas por pantalla y la última variante leída o escrita: viven toda la ejecución.
QHash<QString, QStringList>& cache()
{
    static QHash<QString, QStringList> listas;
    return listas;
}

std::optional<QString>& variante()
{
    static std::optional<QString> valor;
    return valor;
}

} // namespace CarruselServiceInterno

const QStringList& CarruselService::imagenesPorDefecto()
{
    static const QStringList lista{u"lib/assets/logo2.png"_s, u"lib/assets/logo3.png"_s,
                                   u"lib/assets/logo4.png"_s, u"lib/assets/logo7.png"_s,
                                   u"lib/assets/logo6.png"_s};
    return lista;
}

QCoro::Task<QStringList> CarruselService::getImages(QString pantalla)
{
    using namespace CarruselServiceInterno;
    if (auto it = cache().constFind(pantalla); it != cache().constEnd())
        co_return *it;
    ClienteBackend* cliente = ClienteBackend::instancia();
    if (!cliente) {
        cache().insert(pantalla, imagenesPorDefecto());
        co_return imagenesPorDefecto();
    }
    const auto respuesta = co_await cliente->desde(u"carousel_imagenes"_s)
                               .select(u"url"_s)
                               .eq(u"activo"_s, true)
                               .eq(u"pantalla"_s, pantalla)
                               .ordenar(u"orden"_s, true)
                               .ejecutar();
    if (!respuesta.ok()) {
        Registro::depurar(lcCarruselService, u"No se pudieron leer los logos de "_s + pantalla + u": "_s +
                                                 respuesta.error().texto());
        cache().insert(pantalla, imagenesPorDefecto());
        co_return imagenesPorDefecto();
    }
    QStringList lista;
    if (respuesta->datos.is_array()) {
        for (const auto& fila : respuesta->datos) {
            if (fila.is_object() && fila.contains("url") && fila["url"].is_string())
                lista.append(QString::fromStdString(fila["url"].get<std::string>()));
        }
    }
    if (lista.isEmpty())
        lista = imagenesPorDefecto();
    cache().insert(pantalla, lista);
    co_return lista;
}

QCoro::Task<QString> CarruselService::getVarianteCarruselInicio()
{
    using namespace CarruselServiceInterno;
    if (variante())
        // Una copia: `co_return` de lo guardado lo movería y la siguiente lectura daría la variante vacía.
        co_return QString(*variante());
    ClienteBackend* cliente = ClienteBackend::instancia();
    if (!cliente)
        co_return u"clasico"_s;
    const auto respuesta =
        co_await cliente->desde(u"configuracion_inicio"_s).select(u"carrusel_variante"_s).unico().ejecutar();
    if (!respuesta.ok() || !respuesta->datos.is_object()) {
        if (!respuesta.ok())
            Registro::depurar(lcCarruselService,
                              u"No se pudo leer la variante del carrusel: "_s + respuesta.error().texto());
        co_return u"clasico"_s;
    }
    const auto& valor = respuesta->datos["carrusel_variante"];
    const QString leida = valor.is_string() ? QString::fromStdString(valor.get<std::string>()) : u"clasico"_s;
    variante() = leida;
    co_return leida;
}

QCoro::Task<ResultadoBackend<Nada>> CarruselService::setVarianteCarruselInicio(ClienteBackend* cliente,
                                                                               QString nueva)
{
    using R = ResultadoBackend<Nada>;
    if (!cliente)
        co_return R(ErrorBackend::deRed(u"Sin cliente del backend"_s));
    nlohmann::ordered_json cambios{{"carrusel_variante", nueva.toStdString()}};
    const auto respuesta = co_await cliente->desde(u"configuracion_inicio"_s)
                               .actualizar(cambios)
                               .eq(u"id"_s, true)
                               .devolver(u"id"_s)
                               .ejecutar();
    if (!respuesta.ok())
        co_return R(respuesta.error());
    // Sin fila cambiada no se ha guardado nada: la regla de la tabla deja fuera a quien no es administrador.
    if (!respuesta->datos.is_array() || respuesta->datos.empty()) {
        ErrorBackend e;
        e.mensaje = u"La variante no se ha guardado"_s;
        e.estado = 403;
        co_return R(e);
    }
    CarruselServiceInterno::variante() = nueva;
    co_return R(Nada{});
}

void CarruselService::clearCache(const QString& pantalla)
{
    CarruselServiceInterno::cache().remove(pantalla);
}
