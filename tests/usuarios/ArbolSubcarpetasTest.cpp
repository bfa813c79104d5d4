// El árbol de subcarpetas sin pantalla ni servidor: el recorrido a lo ancho de un árbol generado con un
// ciclo guardado en los padres, lo que la búsqueda recuerda de cada rama y cómo se vacía al cambiar el
// texto, la concesión de los antepasados (orden y parada), quitar que toca una sola carpeta, y los
// contadores.

#include "Main/Navegacion/Pestanas/Usuarios/ArbolSubcarpetas.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace ArbolSubcarpetasPrueba {

json carpeta(const char* id, const char* padre, const char* nombre)
{
    return json{{"id", id}, {"nombre", nombre}, {"parent_id", padre ? json(padre) : json(nullptr)}};
}

//  R ── a ── a1 ── a11 ── a111
//  │    └─── a2
//  └─── b ── b1
//  X ── y ── X (ciclo fuera de la raíz), y c ── R (R bajo c no sube: R es la raíz)
QList<json> filas()
{
    return {carpeta("R", nullptr, "Raíz"),     carpeta("a", "R", "Obras"),
            carpeta("b", "R", "Facturas"),     carpeta("a1", "a", "Planos"),
            carpeta("a2", "a", "Fotos"),       carpeta("b1", "b", "2024"),
            carpeta("a11", "a1", "Eléctrico"), carpeta("a111", "a11", "Cuadro general"),
            carpeta("X", "y", "Bucle X"),      carpeta("y", "X", "Bucle Y"),
            carpeta("otra", nullptr, "Otra")};
}

QStringList ids(const ArbolSubcarpetas& a)
{
    QStringList r;
    for (const auto& f : a.carpetas())
        r << QString::fromStdString(f["id"].get<std::string>());
    return r;
}

TEST(ArbolSubcarpetas, RecorreALoAnchoUnaVezCadaCarpetaAunqueLosPadresFormenUnCiclo)
{
    const auto a = ArbolSubcarpetas::construir(u"R"_s, filas(), {});
    EXPECT_EQ(ids(a), (QStringList{u"a"_s, u"b"_s, u"a1"_s, u"a2"_s, u"b1"_s, u"a11"_s, u"a111"_s}));
    EXPECT_EQ(a.raices(), (QStringList{u"a"_s, u"b"_s}));
    EXPECT_EQ(a.hijos(u"a"_s), (QStringList{u"a1"_s, u"a2"_s}));
    EXPECT_EQ(a.total(), 7);

    // Un árbol generado de 3 niveles de 4 hijas con un ciclo que vuelve a la raíz desde el fondo: la raíz
    // no se cuenta ni se vuelve a recorrer.
    QList<json> g{carpeta("g", nullptr, "G")};
    QStringList nivel{u"g"_s};
    int esperadas = 0;
    for (int n = 0; n < 3; ++n) {
        QStringList siguiente;
        for (const QString& p : nivel)
            for (int i = 0; i < 4; ++i) {
                const QString id = p + u'-' + QString::number(i);
                g.append(json{
                    {"id", id.toStdString()}, {"nombre", id.toStdString()}, {"parent_id", p.toStdString()}});
                siguiente << id;
                ++esperadas;
            }
        nivel = siguiente;
    }
    g[0]["parent_id"] = nivel.last().toStdString();
    const auto arbol = ArbolSubcarpetas::construir(u"g"_s, g, {});
    EXPECT_EQ(arbol.total(), esperadas);
    EXPECT_FALSE(arbol.existe(u"g"_s));
    EXPECT_EQ(ids(arbol).first(), u"g-0"_s);
    EXPECT_EQ(ids(arbol).last(), nivel.last());

    // El ciclo de X e Y, abierto desde X: cada una una vez y el recorrido acaba.
    const auto ciclo = ArbolSubcarpetas::construir(u"X"_s, filas(), {});
    EXPECT_EQ(ids(ciclo), (QStringList{u"y"_s}));
}

TEST(ArbolSubcarpetas, LaBusquedaRecuerdaCadaRamaYOlvidaAlCambiarElTexto)
{
    auto a = ArbolSubcarpetas::construir(u"R"_s, filas(), {});
    EXPECT_EQ(a.raicesVisibles(), (QStringList{u"a"_s, u"b"_s}));
    EXPECT_EQ(a.recordadas(), 0) << "sin texto no se recuerda nada";

    a.cambiarBusqueda(u"CUADRO"_s);
    EXPECT_EQ(a.raicesVisibles(), (QStringList{u"a"_s}));
    EXPECT_EQ(a.hijosVisibles(u"a"_s), (QStringList{u"a1"_s}));
    EXPECT_TRUE(a.mostradoExpandido(u"a"_s)) << "mientras se busca todo se ve desplegado";
    const int recordadas = a.recordadas();
    EXPECT_GT(recordadas, 0);
    a.raicesVisibles();
    EXPECT_EQ(a.recordadas(), recordadas) << "una segunda pasada no vuelve a mirar las ramas";

    // Otro texto vacía lo recordado: la rama de Facturas vuelve a salir.
    a.cambiarBusqueda(u"2024"_s);
    EXPECT_EQ(a.recordadas(), 0);
    EXPECT_EQ(a.raicesVisibles(), (QStringList{u"b"_s}));

    struct Caso
    {
        QString texto;
        QStringList raices;
        bool expandido;
    };
    const Caso casos[] = {
        {u"   "_s, {u"a"_s, u"b"_s}, true}, // solo blancos: no filtra, pero despliega
        {u" general"_s, {u"a"_s}, true},    // el blanco delante cuenta
        {u" obras"_s, {}, true},            // "Obras" no tiene blanco delante
        {u"zzz"_s, {}, true},
        {QString(), {u"a"_s, u"b"_s}, false},
    };
    for (const Caso& c : casos) {
        a.cambiarBusqueda(c.texto);
        EXPECT_EQ(a.raicesVisibles(), c.raices) << c.texto.toStdString();
        EXPECT_EQ(a.mostradoExpandido(u"b"_s), c.expandido) << c.texto.toStdString();
    }
}

TEST(ArbolSubcarpetas, ConcederSubeHastaElPrimeroConAccesoYQuitarTocaUnaSola)
{
    struct Caso
    {
        const char* nombre;
        QHash<QString, bool> acceso;
        QStringList escrituras;
    };
    const Caso casos[] = {
        {"nada arriba", {}, {u"a11"_s, u"a1"_s, u"a"_s, u"a111"_s}},
        {"el padre ya ve", {{u"a11"_s, true}}, {u"a111"_s}},
        {"el abuelo ve y el padre no", {{u"a1"_s, true}}, {u"a11"_s, u"a111"_s}},
        {"el de arriba ve, aunque el abuelo no", {{u"a"_s, true}}, {u"a11"_s, u"a1"_s, u"a111"_s}},
    };
    for (const Caso& c : casos) {
        auto a = ArbolSubcarpetas::construir(u"R"_s, filas(), c.acceso);
        const QStringList escrituras = a.cambiarPermiso(u"a111"_s, true);
        EXPECT_EQ(escrituras, c.escrituras) << c.nombre;
        for (const QString& id : c.escrituras)
            EXPECT_TRUE(a.permiso(id)) << c.nombre;
        EXPECT_FALSE(escrituras.contains(u"R"_s)) << c.nombre;
    }

    // Un antepasado que solo ve por un grupo también para la subida.
    auto g = ArbolSubcarpetas::construir(u"R"_s, filas(), {{u"a1"_s, true}}, {{u"a1"_s, true}});
    EXPECT_EQ(g.cambiarPermiso(u"a111"_s, true), (QStringList{u"a11"_s, u"a111"_s}));

    // Quitar: solo la carpeta; los de arriba y los de abajo siguen.
    auto q = ArbolSubcarpetas::construir(
        u"R"_s, filas(), {{u"a"_s, true}, {u"a1"_s, true}, {u"a11"_s, true}, {u"a111"_s, true}});
    EXPECT_EQ(q.cambiarPermiso(u"a1"_s, false), (QStringList{u"a1"_s}));
    EXPECT_TRUE(q.permiso(u"a"_s));
    EXPECT_TRUE(q.permiso(u"a11"_s));
    EXPECT_TRUE(q.permiso(u"a111"_s));
    EXPECT_FALSE(q.permiso(u"a1"_s));
}

TEST(ArbolSubcarpetas, LosContadoresCuentanTodoAunqueLaBusquedaOculte)
{
    auto a =
        ArbolSubcarpetas::construir(u"R"_s, filas(), {{u"b"_s, true}, {u"otra"_s, true}, {u"a2"_s, false}});
    EXPECT_EQ(a.total(), 7);
    EXPECT_EQ(a.totalConPermiso(), 1) << "una carpeta de fuera del árbol no cuenta";
    a.cambiarBusqueda(u"planos"_s);
    EXPECT_EQ(a.total(), 7);
    EXPECT_EQ(a.hijosVisibles(u"a"_s).size(), 1) << "la cuenta bajo un nodo es la de sus hijas visibles";
    a.cambiarPermiso(u"a2"_s, true);
    EXPECT_EQ(a.totalConPermiso(), 3);
    a.expandirTodo(true);
    for (const QString& id : ids(a))
        EXPECT_TRUE(a.expandidoGuardado(id));
    a.expandirTodo(false);
    a.alternar(u"a"_s);
    EXPECT_TRUE(a.expandidoGuardado(u"a"_s));
    EXPECT_FALSE(a.expandidoGuardado(u"b"_s));
}

} // namespace ArbolSubcarpetasPrueba
