#pragma once

#include "ContextoServidor.h"
#include "Http.h"

#include <QNetworkAccessManager>

#include <functional>
#include <map>
#include <string>

class ServicioAuth;

// Funciones del borde (/functions/v1/<nombre>): manejadores en C++ registrados por nombre. Antes de
// cada uno se comprueba el JWT, como hace la pasarela alojada; el correo que enviarían va al buzón.
// "notificacion-prueba" escribe un aviso del llamante y "historico-graficas" pide la serie al cloud de
// dispositivos y contesta cuando este responde. "notificar-planificacion" manda el resumen de planificación
// y "probar-avisos-correo" los correos de prueba de los avisos de una instalación.
// "procesar-formulario", "notificar-receptor" y "notificar-emisor" llevan los formularios enviados
// (FuncionesFormularios.cpp); una fila de `devstack.fallos_funciones` con su nombre las hace fallar.
// "purgar-papelera" borra para siempre lo que lleva más de 15 días en la papelera del almacén de archivos
// (FuncionesArchivos.cpp).
class ServicioFunciones
{
public:
    ServicioFunciones(ContextoServidor& contexto, ServicioAuth& auth);

    // La respuesta, o nada si la da más tarde por `entregar`.
    std::optional<RespuestaHttp> atender(const PeticionHttp& peticion, const std::string& nombre,
                                         const EntregaHttp& entregar);

private:
    using Manejador = std::function<RespuestaHttp(const Json& cuerpo, const Json& claims)>;
    using ManejadorDiferido = std::function<std::optional<RespuestaHttp>(
        const Json& cuerpo, const Json& claims, const EntregaHttp&)>;

    RespuestaHttp enviarEmailConfirmacion(const Json& cuerpo);
    RespuestaHttp resetUserPassword(const Json& cuerpo);
    RespuestaHttp checkResetCode(const Json& cuerpo);
    RespuestaHttp verifyResetCode(const Json& cuerpo);
    RespuestaHttp deleteUser(const Json& claims);
    RespuestaHttp personificarUsuario(const Json& cuerpo, const Json& claims);
    // Aviso de prueba para quien llama: una fila "prueba" suya y los dispositivos a los que llegaría.
    RespuestaHttp notificacionPrueba(const Json& claims);
    // Funciones de administración de cuentas: cada una comprueba antes que la fila `usuarios` del
    // llamante tiene el rol "admin".
    // Cuenta confirmada con el correo y la contraseña dados, y el nombre y el rol en sus metadatos.
    RespuestaHttp crearUsuarioAdmin(const Json& cuerpo, const Json& claims);
    // La cuenta y su fila `usuarios`, en una transacción.
    RespuestaHttp eliminarUsuarioAdmin(const Json& cuerpo, const Json& claims);
    // Cuenta confirmada de una solicitud de alta con el hash que guardó; si su correo ya tiene cuenta,
    // contesta esa (aprobar otra vez tras un fallo a medias sigue adelante).
    RespuestaHttp aprobarSolicitud(const Json& cuerpo, const Json& claims);
    // Correo de bienvenida al usuario aprobado (al buzón de salida).
    RespuestaHttp enviarEmailVerificacion(const Json& cuerpo, const Json& claims);
    // Enlace de descarga del instalador publicado en un canal (solo administradores), al buzón de salida.
    RespuestaHttp enviarInstalador(const Json& cuerpo, const Json& claims);
    // Un fallo si quien llama no es administrador; nada si lo es.
    std::optional<RespuestaHttp> exigirAdmin(TransaccionPg& tx, const Json& claims);
    // Resumen de planificación (solo administradores): un correo por destinatario con las instalaciones
    // pendientes; sin pendientes o sin destinatarios no sale nada. Guarda `ultimo_envio` si sale.
    RespuestaHttp notificarPlanificacion(const Json& claims);
    // Correos de prueba de los avisos de una instalación (solo administradores): uno por destinatario
    // distinto con los tipos que tiene asignados; una dirección no válida o un usuario sin correo cuentan
    // como fallidos. Más de `maximoDestinatariosPrueba` destinatarios se rechazan, y una segunda prueba de
    // la misma instalación y el mismo llamante antes de un minuto en el reloj del servidor contesta 429.
    RespuestaHttp probarAvisosCorreo(const Json& cuerpo, const Json& claims);
    static constexpr int maximoDestinatariosPrueba = 50;
    // Procesado de un formulario enviado: quien llama es el emisor de la fila (o su receptor con "rol"
    // "receptor"), la fila está "pendiente"; pasa por su estado de procesado a "completado" y manda un correo
    // con el resumen de las respuestas a cada destinatario activo del formulario.
    RespuestaHttp procesarFormulario(const Json& cuerpo, const Json& claims);
    // Aviso por correo a la otra parte de una respuesta de dos partes: al receptor (lo llama el emisor) o al
    // emisor (lo llama el receptor).
    RespuestaHttp notificarParte(const Json& cuerpo, const Json& claims, bool alReceptor);
    // Serie histórica de un parámetro: la pide al cloud con el token del cloud del llamante.
    std::optional<RespuestaHttp> historicoGraficas(const Json& cuerpo, const Json& claims,
                                                   const EntregaHttp& entregar);

    // Purga de la papelera del almacén (solo administradores), por el reloj del servidor: cada fila que lleva
    // más de 15 días en la papelera pierde primero su objeto y después su fila, cada una en su transacción;
    // una fila cuyo objeto no se pudo quitar se queda. Contesta cuántas se purgaron y los ids que fallaron.
    RespuestaHttp purgarPapelera(const Json& claims);
    static constexpr qint64 retencionPapeleraS = 1'296'000;

    // Código de restablecimiento vigente de ese correo; cuenta el intento si no coincide.
    bool codigoValido(TransaccionPg& tx, const std::string& email, const std::string& codigo,
                      std::string* usuario, std::string* idCodigo);
    bool escribirCorreo(TransaccionPg& tx, const std::string& destinatario, const std::string& asunto,
                        const std::string& cuerpo, const Json& datos);

    ContextoServidor& _ctx;
    ServicioAuth& _auth;
    std::map<std::string, Manejador> _manejadores;
    std::map<std::string, ManejadorDiferido> _diferidos;
    // Última prueba de avisos aceptada por instalación y llamante ("id|sub"), en segundos del reloj.
    std::map<std::string, qint64> _ultimasPruebasAvisos;
    QNetworkAccessManager _red;
};
