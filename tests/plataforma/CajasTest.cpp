#include "Plataforma/Cajas/AlmacenCajas.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <limits>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace CajasTest {

class Cajas : public testing::Test
{
protected:
    Caja* abrir(AlmacenCajas& almacen, const QString& nombre = u"preferencias_mapa"_s)
    {
        auto r = almacen.abrir(nombre);
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().mensaje.toStdString());
        return r.ok() ? r.valor() : nullptr;
    }
    QString ruta(const QString& nombre = u"preferencias_mapa"_s) const
    {
        return QDir(carpeta.path()).filePath(nombre + u".caja"_s);
    }
    QByteArray leer(const QString& r) const
    {
        QFile f(r);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void anadir(const QString& r, const QByteArray& bytes) const
    {
        QFile f(r);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(bytes);
    }

    QTemporaryDir carpeta;
};

} // namespace CajasTest

using namespace CajasTest;

TEST_F(Cajas, IdaYVueltaConservaTiposClavesYOrden)
{
    {
        AlmacenCajas almacen(carpeta.path());
        Caja* caja = abrir(almacen, u"Preferencias_Mapa"_s);
        ASSERT_TRUE(caja);
        EXPECT_EQ(caja->nombre(), u"preferencias_mapa"_s);
        ASSERT_TRUE(caja->poner(u"mapa_clustering_activo"_s, true));
        ASSERT_TRUE(caja->poner(u"mapa_bienvenida_fraccion"_s, 0.5));
        ASSERT_TRUE(caja->poner(u"entero"_s, 2));
        ASSERT_TRUE(caja->poner(u"real"_s, 2.0));
        ASSERT_TRUE(caja->poner(u"texto"_s, "Cámara ñ €"));
        ASSERT_TRUE(caja->poner(7, Json::parse(R"({"z":1,"a":[1,2.5,null]})")));
        ASSERT_TRUE(caja->poner(u"borrable"_s, 1));
        ASSERT_TRUE(caja->borrar(u"borrable"_s));
        ASSERT_TRUE(caja->poner(u"texto"_s, "Cámara ñ € (2)"));
    }
    AlmacenCajas almacen(carpeta.path());
    Caja* caja = abrir(almacen);
    ASSERT_TRUE(caja);
    EXPECT_EQ(caja->obtener(u"mapa_clustering_activo"_s), Json(true));
    EXPECT_EQ(caja->obtener(u"texto"_s), Json("Cámara ñ € (2)"));
    EXPECT_TRUE(caja->obtener(u"entero"_s)->is_number_integer());
    EXPECT_TRUE(caja->obtener(u"real"_s)->is_number_float());
    // El orden de las claves de un objeto se mantiene.
    EXPECT_EQ(caja->obtener(7)->dump(), R"({"z":1,"a":[1,2.5,null]})");
    EXPECT_FALSE(caja->contiene(u"borrable"_s));
    EXPECT_EQ(caja->obtenerO(u"falta"_s, 3), Json(3));
    // Claves enteras primero, luego las de texto en orden.
    const auto claves = caja->claves();
    ASSERT_EQ(claves.size(), 6u);
    EXPECT_EQ(claves.front(), ClaveCaja(7));
    EXPECT_EQ(claves[1], ClaveCaja(u"entero"_s));
    EXPECT_EQ(claves.back(), ClaveCaja(u"texto"_s));
    EXPECT_EQ(caja->valores().size(), 6u);
    // Los ficheros están directamente en la carpeta.
    EXPECT_TRUE(QFile::exists(ruta()));
}

TEST_F(Cajas, ClavesAutomaticas)
{
    {
        AlmacenCajas almacen(carpeta.path());
        Caja* caja = abrir(almacen, u"graficas_historico"_s);
        EXPECT_EQ(caja->agregar(1).valor(), 0);
        EXPECT_EQ(caja->agregar(2).valor(), 1);
        ASSERT_TRUE(caja->poner(10, 3));
        ASSERT_TRUE(caja->poner(u"texto"_s, 4));
        EXPECT_EQ(caja->agregar(5).valor(), 11);
        EXPECT_FALSE(caja->poner(-1, 0).ok());
    }
    AlmacenCajas almacen(carpeta.path());
    Caja* caja = abrir(almacen, u"graficas_historico"_s);
    EXPECT_EQ(caja->agregar(6).valor(), 12);
    EXPECT_EQ(caja->tamano(), 6u);
    ASSERT_TRUE(caja->vaciar());
    EXPECT_TRUE(caja->vacia());
    almacen.cerrar(u"graficas_historico"_s);
    caja = abrir(almacen, u"graficas_historico"_s);
    EXPECT_TRUE(caja->vacia());
    EXPECT_EQ(caja->agregar(7).valor(), 0);
}

TEST_F(Cajas, CompactarConservaLoVigenteYEncogeElDiario)
{
    AlmacenCajas almacen(carpeta.path());
    Caja* caja = abrir(almacen);
    const std::string grande(1000, 'v');
    for (int i = 0; i < 2000; ++i)
        ASSERT_TRUE(caja->poner(u"k%1"_s.arg(i % 10), Json{{"i", i}, {"g", grande}}));
    // Se ha compactado sola por el camino: el diario no crece con las sobrescrituras.
    EXPECT_LT(caja->bytesDiario(), 200 * 1024);
    almacen.cerrar(caja->nombre());
    caja = abrir(almacen);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(caja->obtener(u"k%1"_s.arg(k))->at("i"), 1990 + k);
}

TEST_F(Cajas, UnUltimoRegistroCortadoSeIgnora)
{
    {
        AlmacenCajas almacen(carpeta.path());
        Caja* caja = abrir(almacen);
        ASSERT_TRUE(caja->poner(u"a"_s, 1));
        ASSERT_TRUE(caja->poner(u"b"_s, 2));
    }
    // Restos de una escritura interrumpida: cabecera que promete más bytes de los que hay.
    const QByteArray bueno = leer(ruta());
    static constexpr char cortado[] = "\x40\x00\x00\x00\x12\x34\x56\x78{\"k\":\"c\",\"v\"";
    anadir(ruta(), QByteArray(cortado, sizeof(cortado) - 1));
    {
        AlmacenCajas almacen(carpeta.path());
        Caja* caja = abrir(almacen);
        ASSERT_TRUE(caja);
        EXPECT_EQ(caja->obtener(u"a"_s), Json(1));
        EXPECT_EQ(caja->obtener(u"b"_s), Json(2));
        EXPECT_FALSE(caja->contiene(u"c"_s));
        // Lo siguiente se escribe detrás de lo bueno, no de los restos.
        ASSERT_TRUE(caja->poner(u"c"_s, 3));
    }
    AlmacenCajas almacen(carpeta.path());
    Caja* caja = abrir(almacen);
    EXPECT_EQ(caja->obtener(u"c"_s), Json(3));
    EXPECT_EQ(caja->tamano(), 3u);
}

TEST_F(Cajas, UnFicheroIlegibleSeInformaYSeApartaSinTocarlo)
{
    {
        AlmacenCajas almacen(carpeta.path());
        Caja* caja = abrir(almacen);
        ASSERT_TRUE(caja->poner(u"a"_s, 1));
        ASSERT_TRUE(caja->poner(u"b"_s, 2));
        ASSERT_TRUE(caja->poner(u"c"_s, 3));
    }
    // Un byte cambiado en medio del diario (no al final): daño, no una escritura cortada.
    QByteArray datos = leer(ruta());
    const qsizetype pos = datos.indexOf("\"b\"");
    ASSERT_GT(pos, 0);
    datos[pos + 1] = 'x';
    {
        QFile f(ruta());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(datos);
    }
    AlmacenCajas almacen(carpeta.path());
    auto r = almacen.abrir(u"preferencias_mapa"_s);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().tipo, ErrorCaja::Tipo::Ilegible);
    EXPECT_NE(r.error().ruta, ruta());
    EXPECT_EQ(leer(r.error().ruta), datos);
    EXPECT_FALSE(QFile::exists(ruta()));
    // La siguiente apertura empieza vacía; lo apartado sigue intacto.
    Caja* caja = abrir(almacen);
    ASSERT_TRUE(caja);
    EXPECT_TRUE(caja->vacia());
    ASSERT_TRUE(caja->poner(u"nuevo"_s, 1));
    EXPECT_EQ(leer(r.error().ruta), datos);

    // Un fichero que no es un diario tampoco se sobrescribe.
    {
        QFile f(ruta(u"ajena"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\"no\": \"es una caja\"}");
    }
    auto ajena = almacen.abrir(u"ajena"_s);
    ASSERT_FALSE(ajena.ok());
    EXPECT_EQ(leer(ajena.error().ruta), QByteArray("{\"no\": \"es una caja\"}"));
}

TEST_F(Cajas, NombresNoValidosYCajaEnUsoPorOtro)
{
    AlmacenCajas almacen(carpeta.path());
    for (const QString& malo : {u"../fuera"_s, u"a/b"_s, u""_s, u"con espacio"_s})
        EXPECT_EQ(almacen.abrir(malo).error().tipo, ErrorCaja::Tipo::NombreInvalido) << malo.toStdString();
    ASSERT_TRUE(abrir(almacen));
    // Mismo almacén: la misma caja. Otro almacén (como otro proceso): en uso.
    EXPECT_EQ(almacen.abrir(u"preferencias_mapa"_s).valor(), almacen.caja(u"preferencias_mapa"_s));
    AlmacenCajas otro(carpeta.path());
    EXPECT_EQ(otro.abrir(u"preferencias_mapa"_s).error().tipo, ErrorCaja::Tipo::EnUso);
}

TEST_F(Cajas, UnEscritorMatadoAMediaEscrituraDejaLoAnteriorLegible)
{
    const QString nombre = u"historial"_s;
    qint64 ultimoHecho = -1;
    auto* azar = QRandomGenerator::global();
    for (int ronda = 0; ronda < 6; ++ronda) {
        QProcess escritor;
        escritor.setProgram(QStringLiteral(VELMORA_AYUDANTE_PLATAFORMA));
        escritor.setArguments({u"escribir-caja"_s, carpeta.path(), nombre});
        escritor.start();
        ASSERT_TRUE(escritor.waitForStarted(10000));
        // Se deja escribir un número variable de registros y se mata sin aviso.
        const int objetivo = 20 + static_cast<int>(azar->bounded(400));
        int vistos = 0;
        QByteArray pendiente;
        while (vistos < objetivo && escritor.waitForReadyRead(10000)) {
            pendiente += escritor.readAllStandardOutput();
            qsizetype fin;
            while ((fin = pendiente.indexOf('\n')) >= 0) {
                const QByteArray linea = pendiente.left(fin);
                pendiente.remove(0, fin + 1);
                ASSERT_TRUE(linea.startsWith("hecho ")) << linea.toStdString();
                ultimoHecho = linea.mid(6).toLongLong();
                ++vistos;
            }
        }
        ASSERT_GE(vistos, objetivo);
        escritor.kill();
        escritor.waitForFinished(10000);
        // Lo que se vio terminado está, y cada valor está entero.
        AlmacenCajas almacen(carpeta.path());
        auto r = almacen.abrir(nombre);
        ASSERT_TRUE(r.ok()) << r.error().mensaje.toStdString();
        Caja* caja = r.valor();
        const qint64 siguiente = caja->obtenerO(u"siguiente"_s, 0).get<qint64>();
        EXPECT_GE(siguiente, ultimoHecho + 1);
        for (qint64 i = std::max<qint64>(0, siguiente - 50); i < siguiente; ++i) {
            const auto v = caja->obtener(u"k%1"_s.arg(i % 50));
            ASSERT_TRUE(v.has_value());
            EXPECT_GE(v->at("i").get<qint64>(), i);
            EXPECT_EQ(v->at("relleno").get<std::string>().size(),
                      static_cast<std::size_t>(100 + (v->at("i").get<qint64>() * 7919) % 20000));
        }
    }
}

namespace CajasTest {

struct CasoCola
{
    const char* nombre;
    QByteArray cola;
};

inline void PrintTo(const CasoCola& c, std::ostream* os)
{
    *os << c.nombre;
}

class ColaDelDiario : public Cajas, public testing::WithParamInterface<CasoCola>
{
};

} // namespace CajasTest

// Lo que deja un apagón al final del diario cuesta como mucho el último registro, nunca la caja.
TEST_P(ColaDelDiario, SoloSePierdeElUltimoRegistro)
{
    {
        AlmacenCajas almacen(carpeta.path());
        Caja* caja = abrir(almacen);
        ASSERT_TRUE(caja->poner(u"a"_s, 1));
        ASSERT_TRUE(caja->poner(u"b"_s, 2));
    }
    anadir(ruta(), GetParam().cola);
    {
        AlmacenCajas almacen(carpeta.path());
        Caja* caja = abrir(almacen);
        ASSERT_TRUE(caja);
        EXPECT_EQ(caja->obtener(u"a"_s), Json(1));
        EXPECT_EQ(caja->obtener(u"b"_s), Json(2));
        EXPECT_EQ(caja->tamano(), 2u);
        ASSERT_TRUE(caja->poner(u"c"_s, 3));
    }
    AlmacenCajas almacen(carpeta.path());
    Caja* caja = abrir(almacen);
    ASSERT_TRUE(caja);
    EXPECT_EQ(caja->obtener(u"c"_s), Json(3));
    EXPECT_EQ(caja->tamano(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ColaDelDiario,
    testing::Values(CasoCola{"OchoCeros", QByteArray(8, '\0')},
                    CasoCola{"BloqueDeCeros", QByteArray(4096, '\0')},
                    CasoCola{"CabeceraConCargaACeros",
                             QByteArray("\x05\x00\x00\x00\x00\x00\x00\x00", 8) + QByteArray(5, '\0')},
                    // Un registro entero y con su CRC, pero que no es JSON: el último, se descarta.
                    CasoCola{"UltimoRegistroNoJson", QByteArray("\x01\x00\x00\x00\x39\x47\xd5\x15{", 9)},
                    // El bloque reservado a ceros y tras él un registro a medias: sigue siendo la cola.
                    CasoCola{"CerosYRegistroCortado",
                             QByteArray(4096, '\0') +
                                 QByteArray("\x40\x00\x00\x00\x12\x34\x56\x78{\"k\":\"x\"", 16)},
                    CasoCola{"CerosYCabeceraCortada", QByteArray(16, '\0') + QByteArray("\x40\x00\x00", 3)}),
    [](const auto& info) { return std::string(info.param.nombre); });

namespace CajasTest {

// Un registro del diario tal como lo escribe la caja: longitud y CRC-32 (LE) y la carga.
QByteArray registro(const QByteArray& carga)
{
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : carga) {
        c ^= static_cast<quint8>(byte);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    c ^= 0xFFFFFFFFu;
    QByteArray r(8, '\0');
    for (int i = 0; i < 4; ++i) {
        r[i] = static_cast<char>((carga.size() >> (8 * i)) & 0xFF);
        r[4 + i] = static_cast<char>((c >> (8 * i)) & 0xFF);
    }
    return r + carga;
}

} // namespace CajasTest

// Un valor anidado sin fin (unos 130 KB) no agota la pila al abrir: el diario es ilegible y se aparta
// entero; y la caja no escribe un valor que luego no podría leer.
TEST_F(Cajas, UnValorAnidadoSinFinNoAgotaLaPila)
{
    {
        AlmacenCajas almacen(carpeta.path());
        Caja* caja = abrir(almacen);
        ASSERT_TRUE(caja->poner(u"a"_s, 1));
        Json hondo = Json::array();
        for (int i = 0; i < 600; ++i)
            hondo = Json::array({std::move(hondo)});
        const auto r = caja->poner(u"hondo"_s, hondo);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().tipo, ErrorCaja::Tipo::Escritura);
        EXPECT_FALSE(caja->anexar(u"lista"_s, hondo).ok());
        EXPECT_FALSE(caja->contiene(u"hondo"_s));
        EXPECT_FALSE(caja->contiene(u"lista"_s));
    }
    constexpr int niveles = 65000;
    anadir(ruta(),
           registro("{\"k\":\"hondo\",\"v\":" + QByteArray(niveles, '[') + QByteArray(niveles, ']') + "}") +
               registro("{\"k\":\"b\",\"v\":2}"));
    const QByteArray datos = leer(ruta());
    AlmacenCajas almacen(carpeta.path());
    auto r = almacen.abrir(u"preferencias_mapa"_s);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().tipo, ErrorCaja::Tipo::Ilegible);
    EXPECT_EQ(leer(r.error().ruta), datos);
}

TEST_F(Cajas, AgregarTrasReabrirNoPisaUnaListaDeClaveEntera)
{
    {
        AlmacenCajas almacen(carpeta.path());
        Caja* caja = abrir(almacen, u"graficas_historico"_s);
        ASSERT_TRUE(caja->anexar(ClaveCaja(0), Json("x")));
        ASSERT_TRUE(caja->anexar(ClaveCaja(4), Json("y")));
    }
    AlmacenCajas almacen(carpeta.path());
    Caja* caja = abrir(almacen, u"graficas_historico"_s);
    const auto r = caja->agregar(Json(1));
    ASSERT_TRUE(r);
    EXPECT_EQ(r.valor(), 5);
    EXPECT_EQ(caja->obtener(ClaveCaja(0)), Json::array({"x"}));
    EXPECT_EQ(caja->obtener(ClaveCaja(4)), Json::array({"y"}));
}

TEST_F(Cajas, ConLaMayorClaveEnteraAgregarFallaSinPisarla)
{
    const qint64 maxima = std::numeric_limits<qint64>::max();
    {
        AlmacenCajas almacen(carpeta.path());
        Caja* caja = abrir(almacen, u"graficas_historico"_s);
        ASSERT_TRUE(caja->poner(ClaveCaja(maxima), Json("ultima")));
        const auto r = caja->agregar(Json("otra"));
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().tipo, ErrorCaja::Tipo::ClaveInvalida);
    }
    AlmacenCajas almacen(carpeta.path());
    Caja* caja = abrir(almacen, u"graficas_historico"_s);
    EXPECT_FALSE(caja->agregar(Json("otra")));
    EXPECT_EQ(caja->obtener(ClaveCaja(maxima)), Json("ultima"));
    EXPECT_EQ(caja->tamano(), 1u);
}

// Las cajas de una versión anterior, en Documentos, se traen con lo que tienen; la abierta por otro proceso y
// la que choca con una de la carpeta nueva se quedan donde estaban, intactas.
TEST_F(Cajas, LasCajasDeLaCarpetaAntiguaSeTraenSinPerderNada)
{
    QTemporaryDir antigua;
    {
        AlmacenCajas viejo(antigua.path());
        for (const QString& nombre :
             {u"offline_files"_s, u"preferencias_mapa"_s, u"ventana_avisos_velmora"_s})
            ASSERT_TRUE(abrir(viejo, nombre)->poner(ClaveCaja(u"clave"_s), Json(nombre.toStdString())).ok());
    }
    anadir(QDir(antigua.path()).filePath(u"offline_files.caja.ilegible-20260101-000000-000"_s), "roto");
    // Una del mismo nombre ya en la carpeta nueva, y otra abierta todavía por «otro proceso».
    AlmacenCajas nuevo(carpeta.path());
    ASSERT_TRUE(abrir(nuevo, u"ventana_avisos_velmora"_s)->poner(ClaveCaja(u"clave"_s), Json("nueva")).ok());
    nuevo.cerrarTodas();
    AlmacenCajas otroProceso(antigua.path());
    ASSERT_TRUE(abrir(otroProceso, u"preferencias_mapa"_s));

    EXPECT_EQ(nuevo.traerDe(antigua.path()), QStringList{u"offline_files"_s});

    EXPECT_EQ(abrir(nuevo, u"offline_files"_s)->obtener(ClaveCaja(u"clave"_s)), Json("offline_files"));
    EXPECT_EQ(abrir(nuevo, u"ventana_avisos_velmora"_s)->obtener(ClaveCaja(u"clave"_s)), Json("nueva"));
    EXPECT_TRUE(QFile::exists(ruta(u"offline_files"_s) + u".ilegible-20260101-000000-000"_s));
    const QDir origen(antigua.path());
    EXPECT_FALSE(origen.exists(u"offline_files.caja"_s));
    EXPECT_FALSE(origen.exists(u"offline_files.caja.lock"_s));
    EXPECT_TRUE(origen.exists(u"preferencias_mapa.caja"_s));
    EXPECT_TRUE(origen.exists(u"ventana_avisos_velmora.caja"_s));
    EXPECT_FALSE(QFile::exists(ruta(u"preferencias_mapa"_s)));
    // Cerrada por el otro proceso, la siguiente vez se trae con lo suyo.
    otroProceso.cerrarTodas();
    EXPECT_EQ(nuevo.traerDe(antigua.path()), QStringList{u"preferencias_mapa"_s});
    EXPECT_EQ(abrir(nuevo)->obtener(ClaveCaja(u"clave"_s)), Json("preferencias_mapa"));
}
