// La función del almacén de archivos: la purga de la papelera, en el servidor y con su reloj (la hora de la
// máquina del cliente no decide qué se borra para siempre).

#include "ServicioFunciones.h"
#include "ServicioStorage.h"

#include <QFile>

#include <string>
#include <vector>

namespace FuncionesArchivosInterno {

RespuestaHttp fallo(int estado, const std::string& mensaje)
{
    return RespuestaHttp::json(estado, Json{{"error", mensaje}});
}

} // namespace FuncionesArchivosInterno

RespuestaHttp ServicioFunciones::purgarPapelera(const Json& claims)
{
    using namespace FuncionesArchivosInterno;
    std::vector<std::string> vencidas;
    {
        TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), true);
        if (auto rechazo = exigirAdmin(tx, claims))
            return *rechazo;
        auto r =
            tx.ejecutar("SELECT id::text FROM public.archivos WHERE NOT activo AND eliminado_en IS NOT NULL "
                        "AND eliminado_en < to_timestamp($1::bigint) ORDER BY eliminado_en, id",
                        {std::to_string(_ctx.ahora() - retencionPapeleraS)});
        if (!r.ok())
            return fallo(500, "Error de base de datos");
        for (int i = 0; i < r.filas(); ++i)
            vencidas.push_back(r.texto(i, 0));
        tx.confirmar();
    }
    long long purgados = 0;
    Json fallidos = Json::array();
    for (const auto& id : vencidas) {
        // Primero el objeto (su fila del almacenamiento y su fichero) y después la fila del archivo, en una
        // transacción: si el fichero no se puede quitar, la fila se queda en la papelera con su objeto.
        TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), false);
        auto objetos = tx.ejecutar("DELETE FROM storage.objects WHERE bucket_id = 'archivos' "
                                   "AND name LIKE 'papelera/' || $1 || '/%' RETURNING name",
                                   {id});
        bool bien = objetos.ok();
        for (int i = 0; bien && i < objetos.filas(); ++i) {
            const std::string ruta =
                ServicioStorage::rutaFicheroEn(_ctx.ajustes.carpetaDatos, "archivos", objetos.texto(i, 0));
            const QString fichero = QString::fromStdString(ruta);
            if (ruta.empty() || (QFile::exists(fichero) && !QFile::remove(fichero)))
                bien = false;
        }
        if (bien) {
            auto fila = tx.ejecutar("DELETE FROM public.archivos WHERE id = $1::bigint AND NOT activo", {id});
            bien = fila.ok();
        }
        if (bien && !tx.confirmar()) {
            ++purgados;
            continue;
        }
        tx.deshacer();
        fallidos.push_back(std::stoll(id));
    }
    return RespuestaHttp::json(200, Json{{"purgados", purgados}, {"fallidos", fallidos}});
}
