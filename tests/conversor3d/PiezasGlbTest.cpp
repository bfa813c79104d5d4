#include "ModelosConversor.h"

#include "Plataforma/Conversor3D/PiezasGlb.h"

#include "Esperar.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <numeric>

using namespace Qt::StringLiterals;
using namespace Conversor3D;
using json = nlohmann::ordered_json;

namespace {

// Un GLB con este trozo JSON (y el largo que se declare, si se da otro).
QByteArray glb(const QByteArray& texto, std::optional<quint32> largoDeclarado = std::nullopt,
               const char* tipo = "JSON")
{
    QByteArray trozo = texto;
    while (trozo.size() % 4 != 0)
        trozo.append(' ');
    QByteArray b("glTF");
    const auto u32 = [&](quint32 v) {
        char c[4];
        qToLittleEndian(v, c);
        b.append(c, 4);
    };
    u32(2);
    u32(quint32(20 + trozo.size()));
    u32(largoDeclarado.value_or(quint32(trozo.size())));
    b.append(tipo, 4);
    b.append(trozo);
    return b;
}

json nodo(const char* nombre, std::optional<int> malla, std::vector<int> hijos = {})
{
    json n = json::object();
    if (nombre)
        n["name"] = nombre;
    if (malla)
        n["mesh"] = *malla;
    if (!hijos.empty())
        n["children"] = hijos;
    return n;
}

json modelo(json nodos, std::vector<int> raices)
{
    return json{
        {"scene", 0}, {"scenes", json::array({json{{"nodes", raices}}})}, {"nodes", std::move(nodos)}};
}

// Una sala con n equipos, cada uno con m piezas con malla.
json salas(int equipos, int piezas)
{
    json nodos = json::array();
    std::vector<int> hijosSala;
    nodos.push_back(nodo("Sala", std::nullopt));
    for (int e = 0; e < equipos; ++e) {
        std::vector<int> hijos;
        const int indiceEquipo = int(nodos.size());
        nodos.push_back(nodo(nullptr, std::nullopt));
        for (int p = 0; p < piezas; ++p) {
            hijos.push_back(int(nodos.size()));
            nodos.push_back(nodo("pieza", 0));
        }
        nodos[std::size_t(indiceEquipo)]["name"] = "Equipo " + std::to_string(e);
        nodos[std::size_t(indiceEquipo)]["children"] = hijos;
        hijosSala.push_back(indiceEquipo);
    }
    nodos[0]["children"] = hijosSala;
    return modelo(std::move(nodos), {0});
}

QList<NivelPiezas> niveles(const json& j)
{
    return nivelesPiezasGlb(j);
}

} // namespace

TEST(PiezasGlb, LeeSoloUnTrozoJsonQueEsUnObjeto)
{
    const QByteArray texto = R"({"asset":{"version":"2.0"},"nodes":[]})";
    const auto bueno = leerJsonGlb(glb(texto));
    ASSERT_TRUE(bueno);
    EXPECT_EQ((*bueno)["asset"]["version"], "2.0");
    // Los bytes del binario que siguen no estorban.
    EXPECT_TRUE(leerJsonGlb(glb(texto) + QByteArray(64, '\0')));

    QByteArray otraFirma = glb(texto);
    otraFirma[0] = 'x';
    QByteArray corto = glb(texto);
    corto.chop(8);
    const QList<QByteArray> malos{QByteArray("glTF"),
                                  QByteArray(19, 'x'),
                                  otraFirma,
                                  glb(texto, {}, "BIN\0"),
                                  corto,
                                  glb(texto, 4000),
                                  glb("[1,2,3]"),
                                  glb("\"texto\""),
                                  glb("{\"a\":"),
                                  glb("{\"a\":\"\xff\xfe\"}")};
    for (qsizetype i = 0; i < malos.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(leerJsonGlb(malos[i]));
    }
}

// Un trozo JSON anidado sin fin (60.000 niveles en 120 KB) agotaba la pila al leerlo o al copiar el árbol
// que crece: se rechaza antes, como todo JSON de fuera.
TEST(PiezasGlb, UnTrozoAnidadoSinFinSeRechazaSinLeerlo)
{
    constexpr int niveles = 60000;
    const QByteArray hondo = "{\"a\":" + QByteArray(niveles, '[') + QByteArray(niveles, ']') + ",\"b\":1}";
    EXPECT_FALSE(leerJsonGlb(glb(hondo)));
    // Lo que cabe en los límites se sigue leyendo.
    const QByteArray llano = "{\"a\":" + QByteArray(100, '[') + QByteArray(100, ']') + "}";
    EXPECT_TRUE(leerJsonGlb(glb(llano)));
}

TEST(PiezasGlb, NivelesDeArbolesDeCasos)
{
    struct Caso
    {
        const char* nombre;
        json gltf;
        QList<NivelPiezas> esperado;
    };
    const QList<Caso> casos{
        {"mallas bajo la escena",
         modelo(json::array({nodo("A", 0), nodo("B", 1), nodo("Vacío", std::nullopt), nodo("  ", 2)}),
                {0, 1, 2, 3}),
         {{1, 3, {u"A"_s, u"B"_s, u"Nodo 3"_s}}}},
        {"cadena de hijos únicos",
         modelo(json::array({nodo("R", std::nullopt, {1}), nodo("S", std::nullopt, {2}), nodo("T", 0)}), {0}),
         {{1, 1, {u"R"_s}}}},
        {"nodo con malla propia e hijos",
         modelo(json::array({nodo("Tapa", 0, {1, 2}), nodo("x", 0), nodo("y", 0),
                             nodo("Caja", std::nullopt, {4, 5}), nodo("c1", 0), nodo("c2", 0, {6}),
                             nodo("c3", 0)}),
                {0, 3}),
         {{1, 2, {u"Tapa"_s, u"Caja"_s}}, {2, 3, {u"Tapa"_s, u"c1"_s, u"c2"_s}}}},
        {"seis piezas, cuatro nombres",
         salas(2, 3),
         {{1, 1, {u"Sala"_s}},
          {2, 2, {u"Equipo 0"_s, u"Equipo 1"_s}},
          {3, 6, {u"pieza"_s, u"pieza"_s, u"pieza"_s, u"pieza"_s}}}},
        {"un hijo de dos nodos no hace un nivel con menos piezas",
         modelo(json::array({nodo("R", std::nullopt, {1, 2}), nodo("A", std::nullopt, {3}),
                             nodo("B", std::nullopt, {3}), nodo("C", std::nullopt, {4, 5, 6}), nodo("E", 0),
                             nodo("F", 0), nodo("G", 0)}),
                {0}),
         {{1, 1, {u"R"_s}}, {2, 2, {u"A"_s, u"B"_s}}, {4, 3, {u"E"_s, u"F"_s, u"G"_s}}}},
        {"escena que no existe",
         json{{"scene", 3},
              {"scenes", json::array({json{{"nodes", {0}}}})},
              {"nodes", json::array({nodo("A", 0)})}},
         {}},
        {"sin escenas", json{{"scenes", json::array()}, {"nodes", json::array({nodo("A", 0)})}}, {}},
        {"nodos que no son una lista",
         json{{"scenes", json::array({json{{"nodes", {0}}}})}, {"nodes", 3}},
         {}},
        {"índices fuera y basura",
         modelo(json::array({nodo("A", std::nullopt, {7, -1}), 5, nodo("B", 0, {1})}), {0, 9, 1, 2}),
         {{1, 1, {u"B"_s}}}},
        {"escena sin lista de nodos",
         json{{"scenes", json::array({json{{"nombre", "x"}}})}, {"nodes", json::array({nodo("A", 0)})}},
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(niveles(c.gltf), c.esperado);
    }
}

TEST(PiezasGlb, CiclosYArbolesProfundosTerminan)
{
    // A → B → A, y A también cuelga de sí mismo; las mallas están en C y D, hijos de B. Cada nodo es una
    // pieza una vez por nivel, así que el recorrido para en cuanto deja de crecer.
    const auto ciclo = modelo(json::array({nodo("A", std::nullopt, {0, 1}),
                                           nodo("B", std::nullopt, {0, 2, 3}), nodo("C", 0), nodo("D", 0)}),
                              {0});
    EXPECT_EQ(niveles(ciclo),
              (QList<NivelPiezas>{
                  {1, 1, {u"A"_s}}, {2, 2, {u"A"_s, u"B"_s}}, {3, 4, {u"A"_s, u"B"_s, u"C"_s, u"D"_s}}}));

    // Doscientos nodos que cuelgan todos de todos: sin mallas no hay niveles; con una malla debajo de
    // todos, las piezas no pasan de los nodos que hay.
    json denso = json::array();
    std::vector<int> todos(200);
    std::iota(todos.begin(), todos.end(), 0);
    for (int i = 0; i < 200; ++i)
        denso.push_back(nodo("n", std::nullopt, todos));
    EXPECT_TRUE(niveles(modelo(denso, {0, 1, 2})).isEmpty());
    todos.push_back(200);
    for (auto& n : denso)
        n["children"] = todos;
    denso.push_back(nodo("malla", 0));
    const auto conMalla = niveles(modelo(denso, {0, 1, 2}));
    ASSERT_GE(conMalla.size(), 2);
    EXPECT_EQ(conMalla[0].piezas, 3);
    for (const auto& n : conMalla)
        EXPECT_LE(n.piezas, 201);

    // Una cadena: la malla a 60 niveles se ve; a 100, por debajo del límite de 64, no.
    const auto cadena = [](int largo) {
        json nodos = json::array();
        for (int i = 0; i < largo; ++i)
            nodos.push_back(nodo(("n" + std::to_string(i)).c_str(), std::nullopt, {i + 1}));
        nodos.push_back(nodo("fondo", 0));
        return modelo(std::move(nodos), {0});
    };
    EXPECT_EQ(niveles(cadena(60)), (QList<NivelPiezas>{{1, 1, {u"n0"_s}}}));
    EXPECT_TRUE(niveles(cadena(100)).isEmpty());
}

TEST(PiezasGlb, NivelRecomendado)
{
    const auto n = [](int nivel, int piezas) { return NivelPiezas{nivel, piezas, {}}; };
    EXPECT_FALSE(nivelRecomendado({}));
    EXPECT_EQ(nivelRecomendado({n(1, 8), n(2, 60), n(3, 300)}), n(2, 60));
    EXPECT_EQ(nivelRecomendado({n(1, 200), n(2, 900)}), n(1, 200));
    EXPECT_EQ(nivelRecomendado({n(1, 5), n(2, 120)}), n(2, 120));
    EXPECT_EQ(nivelRecomendado({n(1, 121)}), n(1, 121));
}

TEST(PiezasGlb, ArchivosQueNoOfrecenNiveles)
{
    QTemporaryDir carpeta;
    const auto escribir = [&](const QString& nombre, const QByteArray& bytes) {
        QFile f(carpeta.filePath(nombre));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QByteArray bueno = glb(QByteArray::fromStdString(salas(2, 3).dump()));
    EXPECT_EQ(esperar(nivelesPiezasArchivo(escribir(u"bueno.glb"_s, bueno))).size(), 3);
    // Un trozo JSON declarado por encima de 64 MiB no se lee aunque el archivo lo tenga entero delante.
    QByteArray grande = bueno;
    qToLittleEndian(maxJsonGlb + 1, grande.data() + 12);
    EXPECT_TRUE(esperar(nivelesPiezasArchivo(escribir(u"grande.glb"_s, grande))).isEmpty());
    QByteArray justo = glb(QByteArray::fromStdString(salas(1, 1).dump()));
    justo.append(QByteArray(64, ' '));
    EXPECT_EQ(esperar(nivelesPiezasArchivo(escribir(u"justo.glb"_s, justo))).size(), 1);

    EXPECT_TRUE(esperar(nivelesPiezasArchivo(escribir(u"corto.glb"_s, bueno.left(19)))).isEmpty());
    EXPECT_TRUE(
        esperar(nivelesPiezasArchivo(escribir(u"modelo.gltf"_s, salas(2, 3).dump().c_str()))).isEmpty());
    EXPECT_TRUE(esperar(nivelesPiezasArchivo(escribir(u"truncado.glb"_s, bueno.left(40)))).isEmpty());
    EXPECT_TRUE(esperar(nivelesPiezasArchivo(carpeta.filePath(u"no-existe.glb"_s))).isEmpty());
}

TEST(PiezasGlb, UnGlbDeGltfTransform)
{
    const QString modelos = ModelosConversor::preparar();
    ASSERT_FALSE(modelos.isEmpty());
    const auto lista = esperar(nivelesPiezasArchivo(QDir(modelos).filePath(u"piezas.glb"_s)));
    // Sala ─┬ Planta 1 ─┬ Equipo A · Equipo B ─┬ Motor · Ventilador
    //       └ Planta 2 (malla propia) ─ Tapa
    // Vacío (nada con malla debajo) y un nodo sin nombre con malla, bajo la escena.
    ASSERT_EQ(lista.size(), 4);
    EXPECT_EQ(lista[0].piezas, 2);
    EXPECT_EQ(lista[0].nombres[0], u"Sala"_s);
    EXPECT_TRUE(lista[0].nombres[1].startsWith(u"Nodo "_s));
    EXPECT_EQ(lista[1], (NivelPiezas{2, 3, {u"Planta 1"_s, u"Planta 2"_s, lista[0].nombres[1]}}));
    EXPECT_EQ(lista[2],
              (NivelPiezas{3, 4, {u"Equipo A"_s, u"Equipo B"_s, u"Planta 2"_s, lista[0].nombres[1]}}));
    EXPECT_EQ(lista[3], (NivelPiezas{4, 5, {u"Equipo A"_s, u"Motor"_s, u"Ventilador"_s, u"Planta 2"_s}}));
    EXPECT_EQ(nivelRecomendado(lista), lista[3]);
}
