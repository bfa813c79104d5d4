#pragma once

#include <QString>

#include <optional>
#include <string>

// Servidor local del backend para las pruebas: uno por proceso, sobre la base de
// `BaseDatosPrueba::instancia()`, en un puerto libre. Se arranca en el primer `instancia()`, se
// espera a que conteste y se para al salir del proceso. Arranca antes su propio simulador del cloud
// (con tests/datos/nube/dispositivos.json) y se lo pasa con --nube; `NubePrueba(urlNube())` lo maneja.
//
//   auto& servidor = ServidorBackendPrueba::instancia();
//   ClienteBackend cliente(servidor.url(), servidor.claveAnon(), {});
//   const auto id = servidor.crearUsuario("ana@velmora.test", "Secreto-1");
class ServidorBackendPrueba
{
public:
    static ServidorBackendPrueba& instancia();
    ~ServidorBackendPrueba();
    // Fichero de dispositivos del simulador del cloud (el de tests/datos/nube si no se da); vale antes
    // del primer `instancia()` (p. ej. los recorridos, con los equipos de la demostración).
    static void usarDispositivosNube(std::string ruta);

    // URL base (http://127.0.0.1:<puerto>) y clave pública.
    const QString& url() const { return _url; }
    const QString& claveAnon() const { return _claveAnon; }
    // Carpeta de datos del servidor (objetos de almacenamiento).
    const QString& carpetaDatos() const { return _carpetaDatos; }
    // URL del simulador del cloud al que pregunta el servidor.
    const QString& urlNube() const { return _urlNube; }

    // Crea (o reemplaza la contraseña de) una cuenta con su fila de `usuarios`; devuelve su id.
    std::string crearUsuario(const std::string& email, const std::string& password,
                             const std::string& rol = "usuario", const std::string& nombre = {});
    // Relee el esquema tras crear tablas o funciones en una prueba.
    void recargarEsquema();
    // Adelanta el reloj del servidor `segundos` (0: hora real); sirve para caducar tokens.
    void desplazarReloj(qint64 segundos);
    // Las próximas `veces` peticiones a `ruta` (p. ej. "/functions/v1/check-reset-code") contestan
    // `estado` sin cuerpo, tras comprobar la clave.
    void forzarRespuesta(const std::string& ruta, int estado, int veces = 1);
    // Llamadas RPC recibidas desde la última vez que se vaciaron, como (función, parámetros JSON);
    // con `vaciar`, se olvidan tras leerlas.
    std::vector<std::pair<std::string, std::string>> llamadasRpc(bool vaciar = true);
    // Todas las peticiones recibidas (fuera de estos ganchos) desde la última vez que se vaciaron, como
    // (método, ruta); con `vaciar`, se olvidan tras leerlas.
    std::vector<std::pair<std::string, std::string>> peticiones(bool vaciar = true);
    // `datos` (JSON) del último correo del buzón para esa dirección, si hay.
    std::optional<std::string> ultimoCorreo(const std::string& destinatario);
    // Cierra todos los sockets de tiempo real (los clientes se reconectan solos).
    void cerrarRealtime();
    // Para el servidor y lo arranca de nuevo en el mismo puerto.
    void reiniciar();
    // Para el servidor (las peticiones fallarán hasta `reiniciar`).
    void parar();

private:
    ServidorBackendPrueba();
    void arrancar(quint16 puerto);
    void arrancarNube();
    // POST a un gancho de pruebas, bloqueante; devuelve el estado HTTP.
    int gancho(const std::string& ruta, const std::string& cuerpo, std::string* respuesta = nullptr);

    int _pid = 0;
    int _pidNube = 0;
    QString _urlNube;
    quint16 _puerto = 0;
    QString _url;
    QString _claveAnon;
    QString _carpetaDatos;
    std::string _conninfo;
};
