#pragma once

#include "ContextoServidor.h"
#include "Http.h"
#include "Identidad.h"

#include <QByteArray>

#include <optional>
#include <string>

// Almacenamiento (/storage/v1): objetos como ficheros bajo la carpeta de datos y sus filas en
// storage.objects, con las reglas de fila de quien llama. Los nombres se validan antes de tocar el
// disco: nada puede escribirse fuera de la carpeta de su cubo.
class ServicioStorage
{
public:
    explicit ServicioStorage(ContextoServidor& contexto) : _ctx(contexto) {}

    // `recurso`: la ruta tras /storage/v1/.
    RespuestaHttp atender(const PeticionHttp& peticion, const std::string& recurso);
    // Rutas que no piden clave (públicas y firmadas).
    static bool sinClave(const PeticionHttp& peticion);

    // Nombre de objeto aceptable: sin segmentos vacíos, ".", "..", "\", NUL ni controles.
    static bool nombreValido(const std::string& nombre);

    // Lo que se guarda de una subida: el cuerpo crudo con sus cabeceras, o la parte del fichero (con su
    // tipo) y el campo cacheControl de un multipart/form-data. nullopt si el multipart no se entiende.
    struct Contenido
    {
        QByteArray datos;
        std::string tipo;
        std::string cache;
    };
    static std::optional<Contenido> contenido(const PeticionHttp& peticion);

    // Siembra los objetos fijos del backend (la portada por defecto de las carpetas...) que lista el
    // manifiesto JSON `manifiesto`: [{"cubo", "nombre", "fichero" (desde `raiz`), "tipo"}]. Reemplaza lo
    // que hubiera con el mismo nombre. Devuelve el primer fallo, o vacío.
    std::string sembrar(const std::string& manifiesto, const std::string& raiz);

    // El fichero de un objeto bajo la carpeta de datos `carpetaDatos`, o vacío si la ruta saldría de la
    // carpeta de su cubo.
    static std::string rutaFicheroEn(const QString& carpetaDatos, const std::string& cubo,
                                     const std::string& nombre);
    // Lo que hace el propio backend (el procesado de los formularios), sin reglas de fila.
    // Los bytes de un objeto, o nada si el nombre no vale o no está.
    std::optional<QByteArray> leerComoServicio(const std::string& cubo, const std::string& nombre) const;
    // Escribe el fichero y la fila del objeto dentro de `tx` (de service_role), que la confirma; sobrescribe
    // lo que hubiera. Devuelve el fallo, o vacío.
    std::string guardarComoServicio(TransaccionPg& tx, const std::string& cubo, const std::string& nombre,
                                    const QByteArray& bytes, const std::string& tipo);
    // Quita del disco los ficheros de los objetos que la base dejó en la cola `devstack.objetos_por_borrar`
    // (los adjuntos y el PDF de una respuesta de formulario borrada) y vacía la cola.
    void vaciarColaBorrado();

private:
    RespuestaHttp subir(const PeticionHttp& p, const Identidad& id, const std::string& cubo,
                        const std::string& nombre);
    // Escribe el objeto y su fila con los derechos de `id`; `propietario`: el `owner` de la fila.
    RespuestaHttp guardar(const Identidad& id, const std::string& cubo, const std::string& nombre,
                          const Contenido& contenido, bool sobrescribir,
                          const std::optional<std::string>& propietario);
    RespuestaHttp info(const Identidad& id, const std::string& cubo, const std::string& nombre);
    RespuestaHttp firmarSubida(const PeticionHttp& p, const Identidad& id, const std::string& cubo,
                               const std::string& nombre);
    RespuestaHttp subirFirmado(const PeticionHttp& p, const std::string& cubo, const std::string& nombre);
    RespuestaHttp cubos(const PeticionHttp& p, const Identidad& id);
    RespuestaHttp leerCubo(const Identidad& id, const std::string& cubo);
    RespuestaHttp descargar(const PeticionHttp& p, const Identidad& id, const std::string& cubo,
                            const std::string& nombre);
    RespuestaHttp publico(const PeticionHttp& p, const std::string& cubo, const std::string& nombre);
    RespuestaHttp firmar(const PeticionHttp& p, const Identidad& id, const std::string& cubo,
                         const std::string& nombre);
    RespuestaHttp firmarVarios(const PeticionHttp& p, const Identidad& id, const std::string& cubo);
    RespuestaHttp usarFirma(const PeticionHttp& p, const std::string& cubo, const std::string& nombre);
    RespuestaHttp listar(const PeticionHttp& p, const Identidad& id, const std::string& cubo);
    RespuestaHttp borrar(const PeticionHttp& p, const Identidad& id, const std::string& cubo);
    RespuestaHttp moverOCopiar(const PeticionHttp& p, const Identidad& id, bool copiar);

    std::optional<RespuestaHttp> identificar(const PeticionHttp& p, Identidad* id);
    // Cubo existente: su "public", o nullopt si no existe.
    std::optional<bool> cubo(const std::string& nombre);
    // `file_size_limit` del cubo, si tiene.
    std::optional<long long> limiteCubo(const std::string& nombre);
    std::string rutaFichero(const std::string& cubo, const std::string& nombre) const;
    RespuestaHttp servirFichero(const PeticionHttp& p, const std::string& cubo, const std::string& nombre,
                                const Json& metadatos);
    // Metadatos del objeto si quien llama puede leerlo.
    std::optional<Json> metadatosVisibles(const Identidad& id, const std::string& cubo,
                                          const std::string& nombre);

    ContextoServidor& _ctx;
};
