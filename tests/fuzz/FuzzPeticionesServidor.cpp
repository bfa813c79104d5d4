// Peticiones HTTP al servidor del backend del devstack, tal como las reparte a sus servicios (auth,
// tablas, RPC, funciones, almacenamiento y los ganchos de pruebas), con una base de datos que no
// contesta: lo que cada servicio lee del cuerpo y de la consulta antes de ir a la base. La entrada es
// la petición en texto: "MÉTODO destino", las cabeceras ("nombre: valor") hasta una línea vacía, y el
// cuerpo. "apikey" va con la clave pública si no se da; "authorization: usuario" lleva el token de una
// sesión. Ninguna petición rompe el servidor (ni una excepción que se escape), el estado es uno de HTTP
// y un cuerpo que se declara JSON lo es.
#include "ApoyoFuzz.h"

#include "ContextoServidor.h"
#include "Jwt.h"
#include "ServidorBackend.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace FuzzPeticionesServidorInterno {

// Un servidor nuevo por entrada (guarda estado entre peticiones: reloj, respuestas forzadas, llamadas RPC
// anotadas); la carpeta de datos es la del proceso.
struct Entorno
{
    static AjustesServidor ajustes(const QString& carpeta)
    {
        AjustesServidor a;
        // Un socket que no existe: cada paso por la base falla en el acto.
        a.conninfo = "host=/nonexistent-velmora-fuzz port=1 connect_timeout=1";
        a.secretoJwt = "secreto-del-fuzz-de-peticiones-0123456789";
        a.carpetaDatos = carpeta;
        a.modoPruebas = true;
        return a;
    }

    explicit Entorno(const QString& datos) : contexto(ajustes(datos))
    {
        using T = EsquemaCache::Tabla;
        std::map<std::string, T> tablas;
        tablas["instalaciones"] = T{"instalaciones",
                                    {{"id", "bigint"},
                                     {"nombre", "text"},
                                     {"etiquetas", "text[]", true},
                                     {"datos", "jsonb", false, true}},
                                    {"id"},
                                    {{"id"}}};
        tablas["usuarios"] = T{"usuarios", {{"id", "uuid"}, {"email", "text"}}, {"id"}, {{"id"}}};
        contexto.esquema.definir(std::move(tablas), {});
        Json anon = {{"iss", "supabase"}, {"role", "anon"}, {"iat", 1700000000}, {"exp", 4000000000LL}};
        Json servicio = anon;
        servicio["role"] = "service_role";
        contexto.claveAnon = Jwt::firmar(anon, contexto.ajustes.secretoJwt);
        contexto.claveServicio = Jwt::firmar(servicio, contexto.ajustes.secretoJwt);
        contexto.urlBase = "http://127.0.0.1:1";
        Json usuario = {{"role", "authenticated"},
                        {"sub", "6f1c2d3e-0000-4000-8000-000000000001"},
                        {"session_id", "7a2b3c4d-0000-4000-8000-000000000002"},
                        {"iat", 1700000000},
                        {"exp", 4000000000LL}};
        tokenUsuario = Jwt::firmar(usuario, contexto.ajustes.secretoJwt);
        servidor = std::make_unique<ServidorBackend>(contexto);
    }

    ContextoServidor contexto;
    std::string tokenUsuario;
    std::unique_ptr<ServidorBackend> servidor;
};

const QString& carpetaDatos()
{
    static int argc = 1;
    static char nombre[] = "fuzz_peticiones_servidor";
    static char* argv[] = {nombre, nullptr};
    static QCoreApplication aplicacion(argc, argv);
    static QTemporaryDir* datos = new QTemporaryDir;
    static const QString ruta = datos->path();
    return ruta;
}

void comprobar(const RespuestaHttp& r)
{
    FUZZ_COMPROBAR(r.estado >= 100 && r.estado <= 599);
    for (const auto& [nombre, valor] : r.cabeceras)
        if (nombre == "Content-Type" && valor.find("json") != std::string::npos && !r.cuerpo.isEmpty())
            FUZZ_COMPROBAR(!Json::parse(r.cuerpo.toStdString(), nullptr, false).is_discarded());
}

} // namespace FuzzPeticionesServidorInterno

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    using namespace FuzzPeticionesServidorInterno;
    Entorno e(carpetaDatos());
    const QByteArray entrada(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(n));
    qsizetype fin = entrada.indexOf('\n');
    if (fin < 0)
        return 0;
    const QByteArray primera = entrada.left(fin).trimmed();
    const qsizetype espacio = primera.indexOf(' ');
    if (espacio <= 0)
        return 0;
    const std::string metodo = primera.left(espacio).toStdString();
    const QUrl url(QStringLiteral("http://127.0.0.1") + QString::fromUtf8(primera.mid(espacio + 1)));
    if (!url.isValid())
        return 0;
    QList<QPair<QByteArray, QByteArray>> cabeceras;
    bool conClave = false;
    qsizetype pos = fin + 1;
    while (pos < entrada.size()) {
        fin = entrada.indexOf('\n', pos);
        if (fin < 0)
            fin = entrada.size();
        const QByteArray linea = entrada.mid(pos, fin - pos);
        pos = fin + 1;
        if (linea.trimmed().isEmpty())
            break;
        const qsizetype dosPuntos = linea.indexOf(':');
        if (dosPuntos <= 0)
            continue;
        const QByteArray nombreCabecera = linea.left(dosPuntos).trimmed();
        QByteArray valor = linea.mid(dosPuntos + 1).trimmed();
        if (nombreCabecera.toLower() == "authorization" && valor == "usuario")
            valor = "Bearer " + QByteArray::fromStdString(e.tokenUsuario);
        if (nombreCabecera.toLower() == "apikey") {
            conClave = true;
            if (valor == "anon")
                valor = QByteArray::fromStdString(e.contexto.claveAnon);
            else if (valor == "servicio")
                valor = QByteArray::fromStdString(e.contexto.claveServicio);
        }
        cabeceras.append({nombreCabecera, valor});
    }
    if (!conClave)
        cabeceras.append({"apikey", QByteArray::fromStdString(e.contexto.claveAnon)});
    const QByteArray cuerpo = pos < entrada.size() ? entrada.mid(pos) : QByteArray();
    const PeticionHttp peticion = ServidorBackend::peticion(metodo, url, cabeceras, cuerpo);
    const auto respuesta = e.servidor->atender(peticion, [](RespuestaHttp r) { comprobar(r); });
    QCoreApplication::processEvents();
    if (respuesta)
        comprobar(*respuesta);
    return 0;
}
