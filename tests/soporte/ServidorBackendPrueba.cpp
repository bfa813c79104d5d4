/*
 * Launches two child processes, the cloud simulator and then the backend server, and learns their
 * addresses from the JSON line that each one prints first. Tests then drive the server through
 * `gancho`, a small blocking HTTP client for its `/__pruebas/` routes, while accounts and mail go
 * straight to the database of `BaseDatosPrueba`. Both pids, the port and the data folder belong to
 * the single instance, whose destructor stops the processes and deletes the folder. The port
 * outlives `parar`, which is what lets `reiniciar` come back at the same address.
 */
#include "ServidorBackendPrueba.h"

#include "BaseDatosPrueba.h"

#include <QDir>
#include <QTcpSocket>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace ServidorBackendPruebaInterno {

// Lee una línea de `fd` con un tiempo límite.
std::string leerLinea(int fd, int limiteMs)
{
    // One byte per read, so that nothing after the line break is consumed. The 100 ms poll slices
    // let the overall limit be checked even when the child is silent. On timeout or end of output
    // the partial line is returned, and callers find out when it does not parse as JSON.
    std::string linea;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(limiteMs);
    while (std::chrono::steady_clock::now() < fin) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char c;
        const auto n = read(fd, &c, 1);
        if (n <= 0)
            break;
        if (c == '\n')
            return linea;
        linea += c;
    }
    return linea;
}

// Arranca `argumentos[0]` con su salida en un tubo, ligado a la vida de este proceso; devuelve su pid
// y su primera línea de salida.
pid_t lanzar(const std::vector<std::string>& argumentos, std::string* linea)
{
    int tubo[2];
    if (pipe(tubo) != 0)
        throw std::runtime_error("pipe falló");
    // These pointers refer to the strings in `argumentos`, which must stay alive and unchanged
    // until execv; the null entry added below marks the end of the list.
    std::vector<char*> argv;
    for (const auto& a : argumentos)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t padre = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork falló");
    if (pid == 0) {
        // El hijo muere con el proceso de pruebas aunque este acabe de golpe.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died between fork and prctl, the death signal would never arrive; the
        // changed parent pid reveals that case.
        if (getppid() != padre)
            _exit(1);
        dup2(tubo[1], STDOUT_FILENO);
        close(tubo[0]);
        close(tubo[1]);
        execv(argv[0], argv.data());
        // Reached only if execv fails. `_exit` skips the exit handlers and static destructors
        // inherited from the test process, which must not run twice.
        _exit(127);
    }
    // The parent has to drop its copy of the write end: otherwise a child that dies without
    // printing would not produce end of file, and the read would last the full 20 seconds.
    close(tubo[1]);
    *linea = leerLinea(tubo[0], 20000);
    close(tubo[0]);
    return pid;
}

void terminar(int* pid)
{
    // Zero means nothing is running, and it must not reach kill, where pid 0 stands for the whole
    // process group. Resetting the pid at the end makes a second call do nothing.
    if (*pid <= 0)
        return;
    kill(*pid, SIGTERM);
    int estado = 0;
    // Blocks until the child has really ended and collects it, so no zombie is left and its
    // resources are released before the caller goes on.
    waitpid(*pid, &estado, 0);
    *pid = 0;
}

std::string& dispositivosNube()
{
    static std::string ruta = std::string(VELMORA_RAIZ_FUENTES) + "/tests/datos/nube/dispositivos.json";
    return ruta;
}

// La lista `clave` de la respuesta de un gancho de lectura (su estado HTTP y su cuerpo); lanza si no contesta
// bien o no la trae (`que` dice qué se leía).
nlohmann::ordered_json listaDe(int estado, const std::string& cuerpo, const char* clave,
                               const std::string& que)
{
    if (estado != 200)
        throw std::runtime_error("no se pudieron leer las " + que + " del servidor");
    // With exceptions turned off, invalid JSON comes back as a discarded value, and the error
    // thrown below can include the body received.
    auto j = nlohmann::ordered_json::parse(cuerpo, nullptr, false);
    if (j.is_discarded() || !j.contains(clave))
        throw std::runtime_error("respuesta no válida del gancho de " + que + ": " + cuerpo);
    return std::move(j[clave]);
}

} // namespace ServidorBackendPruebaInterno

void ServidorBackendPrueba::usarDispositivosNube(std::string ruta)
{
    ServidorBackendPruebaInterno::dispositivosNube() = std::move(ruta);
}

ServidorBackendPrueba& ServidorBackendPrueba::instancia()
{
    static ServidorBackendPrueba servidor;
    return servidor;
}

ServidorBackendPrueba::ServidorBackendPrueba()
{
    auto& bd = BaseDatosPrueba::instancia();
    _conninfo = "host=" + bd.host() + " port=" + std::to_string(bd.puerto()) +
                " user=authenticator dbname=" + bd.nombre();
    // The pid in the name keeps test processes running at the same time out of each other's
    // folder.
    _carpetaDatos = QDir::tempPath() + u"/velmora-backend-"_s + QString::number(getpid());
    QDir().mkpath(_carpetaDatos);
    // The simulator goes first because `arrancar` passes its URL on the server's command line.
    arrancarNube();
    arrancar(0);
}

ServidorBackendPrueba::~ServidorBackendPrueba()
{
    // The server stops before the simulator it queries, and the folder goes last, when the server
    // no longer has it in use.
    parar();
    ServidorBackendPruebaInterno::terminar(&_pidNube);
    QDir(_carpetaDatos).removeRecursively();
}

void ServidorBackendPrueba::arrancarNube()
{
    std::string linea;
    _pidNube = ServidorBackendPruebaInterno::lanzar({VELMORA_PROGRAMA_NUBE, "--puerto", "0", "--dispositivos",
                                                     ServidorBackendPruebaInterno::dispositivosNube()},
                                                    &linea);
    const auto j = nlohmann::json::parse(linea, nullptr, false);
    if (j.is_discarded() || !j.contains("url"))
        throw std::runtime_error("el simulador del cloud no arrancó: '" + linea + "'");
    _urlNube = QString::fromStdString(j["url"].get<std::string>());
}

void ServidorBackendPrueba::arrancar(quint16 puerto)
{
    std::string linea;
    _pid = ServidorBackendPruebaInterno::lanzar(
        {VELMORA_SERVIDOR_BACKEND, "--bd", _conninfo, "--ajustes",
         std::string(VELMORA_RAIZ_FUENTES) + "/devstack/ajustes.json", "--puerto", std::to_string(puerto),
         "--datos", _carpetaDatos.toStdString(), "--nube", _urlNube.toStdString(), "--pruebas"},
        &linea);
    const auto j = nlohmann::json::parse(linea, nullptr, false);
    if (j.is_discarded() || !j.contains("puerto"))
        throw std::runtime_error("el servidor del backend no arrancó: '" + linea + "'");
    // The port reported by the server replaces the requested one, which is 0 on the first start.
    // It must be stored before the loop below, since `gancho` connects to it.
    _puerto = j["puerto"].get<quint16>();
    _url = QString::fromStdString(j["url"].get<std::string>());
    _claveAnon = QString::fromStdString(j["anonKey"].get<std::string>());
    // Having printed its line does not prove that the server answers yet. `gancho` gives 0 while
    // the connection fails, so anything other than 200 means another try, up to 50 with 100 ms
    // between them.
    for (int i = 0; i < 50; ++i) {
        if (gancho("salud", "{}") == 200)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    throw std::runtime_error("el servidor del backend no contesta");
}

void ServidorBackendPrueba::parar()
{
    ServidorBackendPruebaInterno::terminar(&_pid);
}

void ServidorBackendPrueba::cerrarRealtime()
{
    if (gancho("cerrar-realtime", "{}") != 200)
        throw std::runtime_error("no se pudieron cerrar los sockets de tiempo real");
}

void ServidorBackendPrueba::reiniciar()
{
    parar();
    // El puerto puede tardar un momento en quedar libre.
    for (int i = 0; i < 50; ++i) {
        try {
            arrancar(_puerto);
            return;
        } catch (const std::exception&) {
            // `arrancar` may have launched a process before throwing; it is ended here because the
            // next try overwrites `_pid`.
            parar();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    throw std::runtime_error("el servidor del backend no rearrancó");
}

int ServidorBackendPrueba::gancho(const std::string& ruta, const std::string& cuerpo,
                                  std::string* cuerpoRespuesta)
{
    // Uses the socket's blocking waits, so no event loop is needed. A result of 0 means that there
    // was no connection or no HTTP/1.1 response, which callers treat like any other status that is
    // not 200.
    QTcpSocket s;
    s.connectToHost(u"127.0.0.1"_s, _puerto);
    if (!s.waitForConnected(2000))
        return 0;
    const std::string peticion = "POST /__pruebas/" + ruta +
                                 " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                                 "application/json\r\nConnection: close\r\nContent-Length: " +
                                 std::to_string(cuerpo.size()) + "\r\n\r\n" + cuerpo;
    s.write(peticion.data(), static_cast<qint64>(peticion.size()));
    QByteArray respuesta;
    // Se lee hasta tener la cabecera y todo el cuerpo que anuncia.
    auto completa = [&respuesta] {
        // With the blank line at byte 80 and an announced length of 20, the response is complete
        // at 104 bytes: 80, plus 4 for the separator, plus 20. The header is lowercased because
        // field names may come in any case, and 15 is the length of "content-length:".
        const auto fin = respuesta.indexOf("\r\n\r\n");
        if (fin < 0)
            return false;
        const QByteArray cabecera = respuesta.left(fin).toLower();
        const auto campo = cabecera.indexOf("content-length:");
        if (campo < 0)
            return respuesta.contains("}");
        const auto finLinea = cabecera.indexOf("\r\n", campo);
        const auto largo =
            cabecera.mid(campo + 15, finLinea < 0 ? -1 : finLinea - campo - 15).trimmed().toLongLong();
        return respuesta.size() - fin - 4 >= largo;
    };
    // The 3 seconds count for each silence, not for the whole response. If the server closes or
    // goes quiet, the loop ends with whatever has arrived.
    while (!completa() && s.waitForReadyRead(3000))
        respuesta += s.readAll();
    if (!respuesta.startsWith("HTTP/1.1 "))
        return 0;
    if (cuerpoRespuesta) {
        const auto fin = respuesta.indexOf("\r\n\r\n");
        *cuerpoRespuesta = fin < 0 ? std::string() : respuesta.mid(fin + 4).toStdString();
    }
    // "HTTP/1.1 " takes 9 characters, so "HTTP/1.1 200 OK" gives 200.
    return respuesta.mid(9, 3).toInt();
}

std::string ServidorBackendPrueba::crearUsuario(const std::string& email, const std::string& password,
                                                const std::string& rol, const std::string& nombre)
{
    auto& bd = BaseDatosPrueba::instancia();
    const auto filas = bd.consultar("SELECT auth.crear_usuario($1, $2)", {email, password});
    // The id returned for the account becomes the key of the profile row, which ties the two
    // together. If that row already exists, only its role and name are updated, and an empty name
    // is replaced by the email.
    const std::string id = filas.at(0).at(0);
    bd.consultar("INSERT INTO public.usuarios (id, email, nombre, rol) VALUES ($1, $2, $3, $4) "
                 "ON CONFLICT (id) DO UPDATE SET rol = EXCLUDED.rol, nombre = EXCLUDED.nombre RETURNING id",
                 {id, email, nombre.empty() ? email : nombre, rol});
    return id;
}

void ServidorBackendPrueba::recargarEsquema()
{
    if (gancho("recargar", "{}") != 200)
        throw std::runtime_error("no se pudo recargar el esquema del servidor");
}

void ServidorBackendPrueba::desplazarReloj(qint64 segundos)
{
    if (gancho("reloj", "{\"desplazamientoS\":" + std::to_string(segundos) + "}") != 200)
        throw std::runtime_error("no se pudo mover el reloj del servidor");
}

std::vector<std::pair<std::string, std::string>> ServidorBackendPrueba::llamadasRpc(bool vaciar)
{
    std::string cuerpo;
    const int estado = gancho("llamadas-rpc", vaciar ? "{\"vaciar\":true}" : "{}", &cuerpo);
    std::vector<std::pair<std::string, std::string>> llamadas;
    // `listaDe` returns the list by value, so it lives for the whole loop. Being ordered JSON, the
    // parameters are dumped with their keys in the order received.
    for (const auto& llamada :
         ServidorBackendPruebaInterno::listaDe(estado, cuerpo, "llamadas", "llamadas RPC"))
        llamadas.emplace_back(llamada.value("funcion", std::string()), llamada["parametros"].dump());
    return llamadas;
}

std::vector<std::pair<std::string, std::string>> ServidorBackendPrueba::peticiones(bool vaciar)
{
    std::string cuerpo;
    const int estado = gancho("peticiones", vaciar ? "{\"vaciar\":true}" : "{}", &cuerpo);
    std::vector<std::pair<std::string, std::string>> lista;
    // An entry without one of these fields gives an empty string in its place instead of an error.
    for (const auto& p : ServidorBackendPruebaInterno::listaDe(estado, cuerpo, "peticiones", "peticiones"))
        lista.emplace_back(p.value("metodo", std::string()), p.value("ruta", std::string()));
    return lista;
}

void ServidorBackendPrueba::forzarRespuesta(const std::string& ruta, int estado, int veces)
{
    // Built with the JSON library so that quotes or backslashes in `ruta` come out escaped.
    const nlohmann::ordered_json cuerpo{{"ruta", ruta}, {"estado", estado}, {"veces", veces}};
    if (gancho("forzar", cuerpo.dump()) != 200)
        throw std::runtime_error("no se pudo forzar la respuesta del servidor");
}

std::optional<std::string> ServidorBackendPrueba::ultimoCorreo(const std::string& destinatario)
{
    const auto filas =
        BaseDatosPrueba::instancia().consultar("SELECT datos::text FROM devstack.buzon_salida WHERE "
                                               "lower(destinatario) = lower($1) ORDER BY id DESC LIMIT 1",
                                               {destinatario});
    // No mail for that address is a normal result, not an error. When there are several, the query
    // has kept only the one with the highest id, comparing addresses without regard to case.
    if (filas.empty())
        return std::nullopt;
    return filas[0][0];
}
