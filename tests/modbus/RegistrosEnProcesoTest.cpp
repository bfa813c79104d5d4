// Los trabajos de los registros de un esclavo (el barrido, la lectura en vivo y la escritura suelta) con
// trabajadores de verdad en sus hilos sobre el bus simulado dentro del proceso, cuya línea corre en un reloj
// falso: los tiempos de espera no se esperan de verdad y las tramas que vio el bus llevan su instante.

#include "BusEnProceso.h"
#include "EjecucionTrabajador.h"
#include "Esperar.h"
#include "RelojFalso.h"

#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/AdaptadoresBus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/EscrituraUnica.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/LecturaEnVivo.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/SweepRegistros.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <functional>
#include <map>

using namespace Qt::StringLiterals;
using namespace std::chrono;

namespace RegistrosEnProcesoTestInterno {

const QString puertoBus = u"/dev/bus-en-proceso"_s;

// Una tabla de `cuantos` valores desde la dirección 0: `valor(a)` en cada una.
std::string tabla(int cuantos, const std::function<int(int)>& valor)
{
    std::string lista = "{\"0\": [";
    for (int a = 0; a < cuantos; ++a)
        lista += (a ? "," : "") + std::to_string(valor(a));
    return lista + "]}";
}

QByteArray busUnEsclavo(const std::string& esclavo, int baudios = 115200)
{
    return QByteArray::fromStdString("{\"baudios\": " + std::to_string(baudios) +
                                     ", \"paridad\": \"ninguna\", \"esclavos\": [{\"unidad\": 1, " + esclavo +
                                     "}]}");
}

QByteArray trama(std::initializer_list<int> bytes)
{
    QByteArray t;
    for (const int b : bytes)
        t.append(static_cast<char>(b));
    return t;
}

class RegistrosEnProceso : public ::testing::Test, public EjecucionTrabajador
{
protected:
    ~RegistrosEnProceso() override
    {
        if (bus)
            bus->soltarLinea = true;
        // Ningún trabajador usa ya el bus cuando se destruye.
        if (bus)
            EXPECT_TRUE(esperarQue([this] { return bus->puertosVivos == 0; }, 10000));
        Modbus::fijarFabricaAdaptadores({});
        QCoreApplication::processEvents();
    }

    void usarBus(const QByteArray& json)
    {
        bus = std::make_unique<BusEnProceso>(json, linea);
        BusEnProceso* b = bus.get();
        alAbandonar = [b] { b->soltarLinea = true; };
        Modbus::fijarFabricaAdaptadores(
            {[b](const QString&) { return b->crearPuerto(); }, static_cast<const Reloj*>(&linea)});
    }

    PeticionSweep sweep(std::set<int> tipos, int inicio, int cantidad, int timeoutMs = 100) const
    {
        PeticionSweep p;
        p.puerto = puertoBus;
        p.baudRate = bus->bus().ajustes().baudios;
        p.timeoutMs = timeoutMs;
        p.tipos = std::move(tipos);
        p.inicio = inicio;
        p.cantidad = cantidad;
        return p;
    }

    PeticionVivo vivo(std::vector<DireccionModbus> direcciones, bool soloUnaVez) const
    {
        PeticionVivo p;
        p.puerto = puertoBus;
        p.baudRate = bus->bus().ajustes().baudios;
        p.timeoutMs = 100;
        p.direcciones = std::move(direcciones);
        p.soloUnaVez = soloUnaVez;
        return p;
    }

    RelojFalso linea;
    std::unique_ptr<BusEnProceso> bus;
};

std::vector<int> direccionesDe(const std::vector<SweepProgreso>& avances, int tipo)
{
    std::vector<int> lista;
    for (const SweepProgreso& a : avances) {
        if (a.tipo == tipo)
            lista.push_back(a.direccion);
    }
    return lista;
}

// --- Barrido ---

TEST_F(RegistrosEnProceso, UnEsclavoQueContestaTodoSeLeeEnBloquesMaximosConElUltimoRecortado)
{
    constexpr int cuantos = 4510;
    usarBus(busUnEsclavo("\"bobinas\": " + tabla(cuantos, [](int a) { return a % 3 == 0; }) +
                         ", \"mantenimiento\": " + tabla(cuantos, [](int a) { return 1000 + a; })));
    ASSERT_TRUE(correr(&Modbus::_ejecutarSweepRegistros, sweep({3, 1}, 0, cuantos)));

    ASSERT_TRUE(esMensaje<EmisorComandos>(mensajes.front()));
    ASSERT_TRUE(esMensaje<SweepCompletado>(mensajes.back()));
    const auto avances = de<SweepProgreso>();
    // Los tipos van en el orden 1, 2, 3, 4 aunque se pidan en otro; una petición por bloque, ninguna partida.
    EXPECT_EQ(avances.front().tipo, 1);
    EXPECT_EQ(direccionesDe(avances, 1), (std::vector<int>{0, 2000, 4000}));
    std::vector<int> deRegistros;
    for (int a = 0; a < cuantos; a += 125)
        deRegistros.push_back(a);
    EXPECT_EQ(direccionesDe(avances, 3), deRegistros);
    // El último bloque de cada tipo lleva solo lo que queda del rango.
    const auto& tramas = bus->linea().tramasVistas();
    ASSERT_FALSE(tramas.empty());
    EXPECT_EQ(tramas.back().bytes.left(6), trama({1, 3, 0x11, 0x94, 0, 10}));

    std::map<int, int> porTipo;
    for (const SweepRegistro& r : de<SweepRegistro>()) {
        ASSERT_EQ(r.direccion, porTipo[r.tipo]);
        EXPECT_EQ(r.valor, r.tipo == 1 ? ValorModbus(r.direccion % 3 == 0) : ValorModbus(1000 + r.direccion));
        ++porTipo[r.tipo];
    }
    EXPECT_EQ(porTipo, (std::map<int, int>{{1, cuantos}, {3, cuantos}}));
    EXPECT_TRUE(de<SweepTipoNoSoportado>().empty());
}

TEST_F(RegistrosEnProceso, ConSoloDiezRegistrosParteElBloqueHastaSueltasYAbandonaTrasDosMilCalladas)
{
    usarBus(busUnEsclavo("\"mantenimiento\": " + tabla(10, [](int a) { return 7 * a; })));
    ASSERT_TRUE(correr(&Modbus::_ejecutarSweepRegistros, sweep({3}, 0, 65536, 50)));

    std::vector<int> esperado = {0, 0, 0, 0, 0, 8, 8, 8, 10, 10};
    for (int a = 11; a <= 2009; ++a)
        esperado.push_back(a);
    EXPECT_EQ(direccionesDe(de<SweepProgreso>(), 3), esperado);

    const auto registros = de<SweepRegistro>();
    ASSERT_EQ(registros.size(), 2010U);
    for (int a = 0; a < 10; ++a)
        EXPECT_EQ(registros[std::size_t(a)].valor, ValorModbus(7 * a)) << a;
    for (std::size_t i = 10; i < registros.size(); ++i) {
        EXPECT_EQ(registros[i].direccion, int(i));
        EXPECT_EQ(registros[i].valor, ValorModbus());
    }
    // Con un bloque de 2 tras el de 8 (ni 20 bloques buenos) nada se dobla.
    EXPECT_TRUE(esMensaje<SweepCompletado>(mensajes.back()));
}

TEST_F(RegistrosEnProceso, TrasUnaDireccionCalladaElBloqueSeDoblaCadaVeinteBloquesBuenos)
{
    // Sin el registro 0: el primer bloque se parte hasta él solo y después se lee desde 1 en bloques de 1, 2,
    // 4, 8 y 16, veinte de cada uno, con el último recortado a lo que queda del rango (397 a 400).
    std::string registros = "{";
    for (int a = 1; a <= 400; ++a)
        registros += (a > 1 ? ", \"" : "\"") + std::to_string(a) + "\": " + std::to_string(a);
    usarBus(busUnEsclavo("\"mantenimiento\": " + registros + "}"));
    ASSERT_TRUE(correr(&Modbus::_ejecutarSweepRegistros, sweep({3}, 0, 401)));

    std::vector<int> esperado(8, 0);
    int a = 1;
    for (const int bloque : {1, 2, 4, 8, 16}) {
        for (int i = 0; i < 20 && a <= 400; ++i, a += bloque)
            esperado.push_back(a);
    }
    EXPECT_EQ(direccionesDe(de<SweepProgreso>(), 3), esperado);
    const auto registrosLeidos = de<SweepRegistro>();
    ASSERT_EQ(registrosLeidos.size(), 401U);
    EXPECT_EQ(registrosLeidos.front().valor, ValorModbus());
    for (std::size_t i = 1; i < registrosLeidos.size(); ++i)
        EXPECT_EQ(registrosLeidos[i].valor, ValorModbus(int(i)));
}

TEST_F(RegistrosEnProceso, UnaFuncionIlegalEnElPrimerBloqueMarcaElTipoSinSoporteYSigueConLosDemas)
{
    usarBus(busUnEsclavo("\"bobinas\": " + tabla(10, [](int) { return 1; }) +
                         ", \"mantenimiento\": " + tabla(10, [](int a) { return a; }) +
                         R"(, "excepciones": [{"funcion": 1, "codigo": 1}])"));
    ASSERT_TRUE(correr(&Modbus::_ejecutarSweepRegistros, sweep({1, 3}, 0, 10)));

    const auto noSoportados = de<SweepTipoNoSoportado>();
    ASSERT_EQ(noSoportados.size(), 1U);
    EXPECT_EQ(noSoportados.front().tipo, 1);
    for (const SweepRegistro& r : de<SweepRegistro>())
        EXPECT_EQ(r.tipo, 3);
    EXPECT_EQ(de<SweepRegistro>().size(), 10U);
    // La función ilegal del primer intento basta: el bloque no se parte.
    EXPECT_EQ(direccionesDe(de<SweepProgreso>(), 1), (std::vector<int>{0}));
}

TEST_F(RegistrosEnProceso, LaFuncionIlegalEnUnaMitadDelPrimerBloqueTambienMarcaElTipo)
{
    // El bloque 0 a 9 da fallo del dispositivo (por 5 a 9); su mitad 0 a 4, función ilegal (por 0 a 2).
    usarBus(busUnEsclavo("\"bobinas\": " + tabla(10, [](int) { return 1; }) +
                         R"(, "excepciones": [{"funcion": 1, "desde": 5, "hasta": 9, "codigo": 4},
                                              {"funcion": 1, "desde": 0, "hasta": 2, "codigo": 1}])"));
    ASSERT_TRUE(correr(&Modbus::_ejecutarSweepRegistros, sweep({1}, 0, 10)));
    ASSERT_EQ(de<SweepTipoNoSoportado>().size(), 1U);
    EXPECT_TRUE(de<SweepRegistro>().empty());
    EXPECT_EQ(direccionesDe(de<SweepProgreso>(), 1), (std::vector<int>{0, 0}));
}

TEST_F(RegistrosEnProceso, DespuesDelPrimerBloqueLaFuncionIlegalEsUnaDireccionCallada)
{
    // El primer bloque (0 a 1999) sale bien; el segundo se parte hasta dejar sola la 2005.
    usarBus(busUnEsclavo("\"bobinas\": " + tabla(2010, [](int) { return 1; }) +
                         R"(, "excepciones": [{"funcion": 1, "desde": 2005, "hasta": 2005, "codigo": 1}])"));
    ASSERT_TRUE(correr(&Modbus::_ejecutarSweepRegistros, sweep({1}, 0, 2010)));
    EXPECT_TRUE(de<SweepTipoNoSoportado>().empty());
    const auto registros = de<SweepRegistro>();
    ASSERT_EQ(registros.size(), 2010U);
    for (const SweepRegistro& r : registros)
        EXPECT_EQ(r.valor, r.direccion == 2005 ? ValorModbus() : ValorModbus(true)) << r.direccion;
}

TEST_F(RegistrosEnProceso, CancelarDuranteElPrimerTipoNoEmpiezaOtroYAunAsiSeCompleta)
{
    usarBus(busUnEsclavo("\"bobinas\": " + tabla(6000, [](int) { return 1; }) +
                         ", \"mantenimiento\": " + tabla(10, [](int a) { return a; })));
    // Se cuelga en la lectura del bloque de bobinas desde 2000.
    bus->colgarCon = trama({1, 1, 0x07, 0xD0});
    alRecibir = [this](const QVariant&) {
        if (bus->colgada && comandos.valido() && !bus->soltarLinea) {
            comandos.enviar(u"cancelar"_s);
            bus->soltarLinea = true;
        }
    };
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [this] { alRecibir({}); });
    vigia.start(1);
    ASSERT_TRUE(correr(&Modbus::_ejecutarSweepRegistros, sweep({1, 3}, 0, 6000)));

    // El bloque en vuelo se espera y se informa; después, nada más.
    const auto registros = de<SweepRegistro>();
    EXPECT_EQ(registros.size(), 4000U);
    for (const SweepRegistro& r : registros)
        EXPECT_EQ(r.tipo, 1);
    EXPECT_EQ(direccionesDe(de<SweepProgreso>(), 3), std::vector<int>{});
    EXPECT_TRUE(esMensaje<SweepCompletado>(mensajes.back()));
}

struct CasoReintento
{
    int timeoutMs;
    // Lo que esperan los reintentos de un bloque partido tras un bloque bueno de unos 25 ms.
    int reintentoMs;
    friend void PrintTo(const CasoReintento& c, std::ostream* salida) { *salida << c.timeoutMs << "ms"; }
};

class TiempoReintento : public RegistrosEnProceso, public ::testing::WithParamInterface<CasoReintento>
{
};

// El esclavo contesta el primer bloque entero y se apaga antes del segundo (125 a 131): ese bloque espera
// `timeoutMs` en su primer intento, sus reintentos (4, 2, 1) el tiempo aprendido, y cada dirección suelta
// después otra vez `timeoutMs`. Los huecos entre las tramas que vio el bus son esas esperas.
TEST_P(TiempoReintento, LosReintentosEsperanLoAprendidoYLosBloquesNuevosElTiempoEntero)
{
    const CasoReintento caso = GetParam();
    // A 230400 bit/s el bloque bueno tarda unos 14 ms: tres veces eso queda por debajo de 80 ms.
    usarBus(busUnEsclavo("\"mantenimiento\": " + tabla(132, [](int a) { return a; }), 230400));
    bus->colgarCon = trama({1, 3, 0x00, 0x7D});
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [this] {
        if (bus->colgada && !bus->soltarLinea) {
            // El trabajador duerme colgado en la escritura: nadie más toca el esclavo.
            bus->bus().esclavo(1)->apagado = true;
            bus->soltarLinea = true;
        }
    });
    vigia.start(1);
    ASSERT_TRUE(correr(&Modbus::_ejecutarSweepRegistros, sweep({3}, 0, 132, caso.timeoutMs)));

    const auto& tramas = bus->linea().tramasVistas();
    // El bloque bueno, el de 7, sus tres reintentos y las seis sueltas que siguen.
    ASSERT_EQ(tramas.size(), 11U);
    std::vector<qint64> huecosMs;
    for (std::size_t i = 1; i + 1 < tramas.size(); ++i)
        huecosMs.push_back(duration_cast<milliseconds>(tramas[i + 1].inicio - tramas[i].fin).count());
    for (std::size_t i = 0; i < huecosMs.size(); ++i) {
        const bool reintento = i >= 1 && i <= 3;
        const int esperaMs = reintento ? caso.reintentoMs : caso.timeoutMs;
        EXPECT_GE(huecosMs[i], esperaMs - 2) << i;
        EXPECT_LE(huecosMs[i], esperaMs + 5) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Tiempos, TiempoReintento,
                         ::testing::Values(CasoReintento{1000, 80}, CasoReintento{50, 50}));

// --- Lectura en vivo ---

TEST(AgruparConsecutivas, TramosPorTipoEnElOrdenEnQueAparecen)
{
    using G = GrupoLecturaVivo;
    EXPECT_EQ(Modbus::_agruparConsecutivas({{3, 10}, {3, 11}, {3, 12}, {3, 20}, {1, 5}, {1, 6}}),
              (std::vector<G>{{3, 10, 3}, {3, 20, 1}, {1, 5, 2}}));
    std::vector<DireccionModbus> trescientos;
    for (int a = 299; a >= 0; --a)
        trescientos.emplace_back(3, a);
    EXPECT_EQ(Modbus::_agruparConsecutivas(trescientos),
              (std::vector<G>{{3, 0, 125}, {3, 125, 125}, {3, 250, 50}}));
    std::vector<DireccionModbus> bits;
    for (int a = 0; a < 2001; ++a)
        bits.emplace_back(2, a);
    bits.emplace_back(4, 1);
    bits.emplace_back(2, 3000);
    EXPECT_EQ(Modbus::_agruparConsecutivas(bits),
              (std::vector<G>{{2, 0, 2000}, {2, 2000, 1}, {2, 3000, 1}, {4, 1, 1}}));
}

TEST(MediaLatencia, SigueDeprisaALasLentasYDespacioALasRapidas)
{
    MediaLatencia media;
    EXPECT_EQ(media.timeoutActual(300), 300);
    media.registrar(std::chrono::milliseconds(40));
    EXPECT_EQ(media.media(), std::chrono::milliseconds(40));
    EXPECT_EQ(media.timeoutActual(1000), 120);
    media.registrar(std::chrono::milliseconds(100));
    EXPECT_EQ(media.media(), std::chrono::milliseconds(70));
    media.registrar(std::chrono::milliseconds(20));
    EXPECT_EQ(media.media(), std::chrono::milliseconds(60));
    // Al microsegundo más cercano: 60000 + (59999 - 60000) x 0,2.
    media.registrar(std::chrono::microseconds(59999));
    EXPECT_EQ(media.media(), std::chrono::microseconds(60000));

    MediaLatencia rapida;
    rapida.registrar(std::chrono::milliseconds(10));
    EXPECT_EQ(rapida.timeoutActual(1000), 80);
    EXPECT_EQ(rapida.timeoutActual(50), 50);
}

TEST_F(RegistrosEnProceso, SoloUnaVezInformaCadaDireccionUnaVezConLasCalladasSinValor)
{
    usarBus(busUnEsclavo("\"mantenimiento\": " + tabla(40, [](int a) { return a + 1; })));
    std::vector<DireccionModbus> direcciones;
    for (int a = 0; a < 50; ++a)
        direcciones.emplace_back(3, a);
    ASSERT_TRUE(correr(&Modbus::_ejecutarLecturaEnVivo, vivo(direcciones, true)));

    const auto valores = de<VivoValor>();
    ASSERT_EQ(valores.size(), 50U);
    int sinValor = 0;
    for (const VivoValor& v : valores) {
        if (v.direccion >= 40)
            EXPECT_EQ(v.valor, ValorModbus());
        else
            EXPECT_EQ(v.valor, ValorModbus(v.direccion + 1));
        sinValor += std::holds_alternative<std::monostate>(v.valor) ? 1 : 0;
    }
    EXPECT_EQ(sinValor, 10);
    EXPECT_TRUE(de<VivoConexionFallida>().empty());
}

TEST_F(RegistrosEnProceso, UnGrupoQueFallaSeLeeSueltoYLaDireccionQueFaltaSeCallaHastaLaVueltaVeinte)
{
    // Falta el registro 2: el grupo 0 a 4 falla y pasa a sueltas; el 2 falla en las vueltas 1 a 3, se calla y
    // vuelve a preguntarse en la 20 y en la 40. Las bobinas 0 y 1 siguen en grupo.
    usarBus(busUnEsclavo(R"("mantenimiento": {"0": [10, 11], "3": [13, 14]}, "bobinas": {"0": [1, 0]})"));
    int vueltas = 0;
    alRecibir = [this, &vueltas](const QVariant& m) {
        if (esMensaje<VivoValor>(m) && m.value<VivoValor>().tipo == 3 &&
            m.value<VivoValor>().direccion == 0 && ++vueltas == 45)
            comandos.enviar(u"cancelar"_s);
    };
    ASSERT_TRUE(correr(&Modbus::_ejecutarLecturaEnVivo,
                       vivo({{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {1, 0}, {1, 1}}, false)));

    int vuelta = 0;
    std::vector<int> vueltasDelDos;
    std::map<DireccionModbus, int> informes;
    for (const VivoValor& v : de<VivoValor>()) {
        if (v.tipo == 3 && v.direccion == 0)
            ++vuelta;
        if (vuelta > 44)
            break;
        ++informes[{v.tipo, v.direccion}];
        if (v.tipo == 3 && v.direccion == 2) {
            EXPECT_EQ(v.valor, ValorModbus());
            vueltasDelDos.push_back(vuelta);
        } else if (v.tipo == 3) {
            EXPECT_EQ(v.valor, ValorModbus(10 + v.direccion)) << v.direccion;
        } else {
            EXPECT_EQ(v.valor, ValorModbus(v.direccion == 0));
        }
    }
    EXPECT_EQ(vueltasDelDos, (std::vector<int>{1, 2, 3, 20, 40}));
    for (const DireccionModbus par : {DireccionModbus{3, 0}, {3, 1}, {3, 3}, {3, 4}, {1, 0}, {1, 1}})
        EXPECT_EQ(informes[par], 44) << par.first << "," << par.second;
    // El grupo que falló no vuelve a pedirse entero: entre las últimas tramas que guarda el bus no hay
    // ninguna lectura de 5 registros.
    ASSERT_FALSE(bus->linea().tramasVistas().empty());
    for (const auto& t : bus->linea().tramasVistas())
        EXPECT_FALSE(t.bytes.size() == 8 && t.bytes[1] == 3 && t.bytes[5] == 5);
}

TEST_F(RegistrosEnProceso, SinPuertoSoloAvisaDeLaConexionFallida)
{
    usarBus(busUnEsclavo(R"("mantenimiento": {"0": 1})"));
    bus->fallaApertura = true;
    ASSERT_TRUE(correr(&Modbus::_ejecutarLecturaEnVivo, vivo({{3, 0}}, false)));
    ASSERT_EQ(mensajes.size(), 2U);
    EXPECT_TRUE(esMensaje<EmisorComandos>(mensajes[0]));
    EXPECT_TRUE(esMensaje<VivoConexionFallida>(mensajes[1]));
}

TEST_F(RegistrosEnProceso, SinDireccionesAcabaEnLugarDeDarVueltasSinFin)
{
    usarBus(busUnEsclavo(R"("mantenimiento": {"0": 1})"));
    ASSERT_TRUE(correr(&Modbus::_ejecutarLecturaEnVivo, vivo({}, false)));
    EXPECT_TRUE(de<VivoValor>().empty());
}

// --- Escritura ---

struct CasoEscritura
{
    const char* nombre;
    const char* esclavo;
    int tipo;
    int direccion;
    std::variant<bool, qint64> valor;
    bool ok;
    bool rechazada;
    bool noEscribible;
    // Si el bus ve la trama de escritura.
    bool conTrama;
    friend void PrintTo(const CasoEscritura& c, std::ostream* salida) { *salida << c.nombre; }
};

class Escritura : public RegistrosEnProceso, public ::testing::WithParamInterface<CasoEscritura>
{
};

TEST_P(Escritura, DaSuResultado)
{
    const CasoEscritura& c = GetParam();
    usarBus(busUnEsclavo(c.esclavo));
    PeticionEscritura p;
    p.puerto = puertoBus;
    p.baudRate = 115200;
    p.timeoutMs = 100;
    p.tipo = c.tipo;
    p.direccion = c.direccion;
    p.valor = c.valor;
    ASSERT_TRUE(correr(&Modbus::_ejecutarEscrituraUnica, p));

    ASSERT_EQ(mensajes.size(), 1U);
    ASSERT_TRUE(esMensaje<EscrituraResultado>(mensajes.front()));
    const auto r = mensajes.front().value<EscrituraResultado>();
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.rechazada, c.rechazada);
    EXPECT_EQ(r.noEscribible, c.noEscribible);
    EXPECT_EQ(bus->linea().tramasVistas().size(), c.conTrama ? 1U : 0U);
}

const char* esclavoNormal = R"("bobinas": {"0": [0, 1]}, "mantenimiento": {"0": [5, 6]}, "entrada": {"0": 9},
                                "discretas": {"0": 1})";

INSTANTIATE_TEST_SUITE_P(
    Casos, Escritura,
    ::testing::Values(
        CasoEscritura{"BobinaEncendida", esclavoNormal, 1, 0, true, true, false, false, true},
        CasoEscritura{"BobinaApagada", esclavoNormal, 1, 1, false, true, false, false, true},
        CasoEscritura{"BobinaConUnNumero", esclavoNormal, 1, 0, qint64(65536), true, false, false, true},
        CasoEscritura{"Registro", esclavoNormal, 3, 1, qint64(65535), true, false, false, true},
        CasoEscritura{"RegistroDeEntrada", esclavoNormal, 4, 0, qint64(1), false, true, true, false},
        CasoEscritura{"EntradaDiscreta", esclavoNormal, 2, 0, true, false, true, true, false},
        CasoEscritura{"RegistroFueraDeRango", esclavoNormal, 3, 0, qint64(70000), false, false, false, false},
        CasoEscritura{"RegistroNegativo", esclavoNormal, 3, 0, qint64(-1), false, false, false, false},
        CasoEscritura{"DireccionInexistente", esclavoNormal, 3, 0x10000, qint64(1), false, true, false,
                      false},
        CasoEscritura{"ProtegidoConDireccionIlegal", R"("mantenimiento": {"0": 5}, "rechazarEscrituras": 2)",
                      3, 0, qint64(1), false, true, true, true},
        CasoEscritura{"ProtegidoConValorIlegal", R"("mantenimiento": {"0": 5}, "rechazarEscrituras": 3)", 3,
                      0, qint64(1), false, true, true, true},
        CasoEscritura{"FalloDelDispositivo", R"("mantenimiento": {"0": 5}, "rechazarEscrituras": 4)", 3, 0,
                      qint64(1), false, true, false, true},
        CasoEscritura{"RespuestaConElCrcMal", R"("mantenimiento": {"0": 5}, "fallo": "crc")", 3, 0, qint64(1),
                      false, true, false, true},
        CasoEscritura{"RespuestaDeOtraUnidad", R"("mantenimiento": {"0": 5}, "fallo": "unidad")", 3, 0,
                      qint64(1), false, true, false, true},
        CasoEscritura{"EsclavoApagado", R"("mantenimiento": {"0": 5}, "apagado": true)", 3, 0, qint64(1),
                      false, false, false, true}));

TEST_F(RegistrosEnProceso, LaEscrituraLlegaAlEsclavoConSuValor)
{
    usarBus(busUnEsclavo(esclavoNormal));
    PeticionEscritura p;
    p.puerto = puertoBus;
    p.baudRate = 115200;
    p.tipo = 3;
    p.direccion = 1;
    p.valor = qint64(4321);
    ASSERT_TRUE(correr(&Modbus::_ejecutarEscrituraUnica, p));
    p.tipo = 1;
    p.valor = false;
    ASSERT_TRUE(correr(&Modbus::_ejecutarEscrituraUnica, p));
    EXPECT_EQ(bus->bus().esclavo(1)->mantenimiento[1], 4321);
    EXPECT_FALSE(bus->bus().esclavo(1)->bobinas[1]);
    const auto& tramas = bus->linea().tramasVistas();
    ASSERT_EQ(tramas.size(), 2U);
    EXPECT_EQ(tramas[1].bytes.left(6), trama({1, 5, 0, 1, 0x00, 0x00}));
    EXPECT_EQ(tramas[0].bytes.left(6), trama({1, 6, 0, 1, 0x10, 0xE1}));
}

} // namespace RegistrosEnProcesoTestInterno
