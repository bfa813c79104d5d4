// Las reglas puras de la pestaña de usuarios: el reparto por rol y búsqueda, las empresas por pedir, la
// insignia de pendientes, la forma de una dirección y el nombre de objeto de una foto.

#include "Main/Navegacion/Pestanas/Usuarios/ReglasUsuarios.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace ReglasUsuariosPrueba {

QStringList nombres(const QList<json>& filas)
{
    QStringList r;
    for (const json& f : filas)
        r << ReglasUsuarios::texto(f, "nombre");
    return r;
}

const QList<json> lista = {
    json{{"id", "1"}, {"nombre", "Ana Pérez"}, {"email", "luis@x.es"}, {"rol", "admin"}},
    json{{"id", "2"}, {"nombre", "Luis Gómez"}, {"email", "ana@x.es"}, {"rol", "usuario"}},
    json{{"id", "3"}, {"nombre", "Marta"}, {"rol", "tecnico"}},
    json{{"id", "4"}, {"nombre", "Ana Sin Rol"}},
    json{{"id", "5"}, {"nombre", nullptr}, {"rol", "usuario"}},
    json{{"id", "6"}, {"nombre", "ANABEL"}, {"rol", "usuario"}, {"empresa_id", 7}},
};

struct CasoBusqueda
{
    const char* busqueda;
    QStringList admins;
    QStringList usuarios;
};

class Busqueda : public ::testing::TestWithParam<CasoBusqueda>
{
};

// Solo el nombre, sin distinguir mayúsculas, sin los blancos de los lados; un rol que no es ni "admin" ni
// "usuario" (o ninguno) no sale en ninguna sección.
TEST_P(Busqueda, SeparaPorRolYFiltraPorNombre)
{
    const auto& c = GetParam();
    const auto s = ReglasUsuarios::separar(lista, QString::fromUtf8(c.busqueda));
    EXPECT_EQ(nombres(s.admins), c.admins);
    EXPECT_EQ(nombres(s.usuarios), c.usuarios);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Busqueda,
    ::testing::Values(CasoBusqueda{"", {u"Ana Pérez"_s}, {u"Luis Gómez"_s, QString(), u"ANABEL"_s}},
                      CasoBusqueda{"  ana ", {u"Ana Pérez"_s}, {u"ANABEL"_s}},
                      CasoBusqueda{"PÉR", {u"Ana Pérez"_s}, {}},
                      // Un correo nunca coincide.
                      CasoBusqueda{"luis@", {}, {}}, CasoBusqueda{"marta", {}, {}}));

TEST(ReglasUsuarios, SoloRolesDesconocidosNoDejanNingunaSeccion)
{
    const auto s =
        ReglasUsuarios::separar({json{{"nombre", "X"}, {"rol", "Admin"}}, json{{"nombre", "Y"}}}, {});
    EXPECT_TRUE(s.admins.isEmpty());
    EXPECT_TRUE(s.usuarios.isEmpty());
}

TEST(ReglasUsuarios, InicialDelNombreOInterrogacion)
{
    EXPECT_EQ(ReglasUsuarios::inicial(u"álvaro"_s), u"Á"_s);
    EXPECT_EQ(ReglasUsuarios::inicial(QString()), u"?"_s);
}

// Cada id una vez, en texto, sin los que la caché ya tiene (también los que el backend no devolvió).
TEST(ReglasUsuarios, EmpresasPorPedirSinRepetirNiConocidas)
{
    const QList<json> filas = {json{{"empresa_id", 7}}, json{{"empresa_id", "7"}}, json{{"empresa_id", 9}},
                               json{{"empresa_id", nullptr}}, json{{"empresa_id", 11}}};
    ReglasUsuarios::CacheEmpresas cache;
    cache.insert(u"9"_s, std::nullopt);
    EXPECT_EQ(ReglasUsuarios::empresasPorPedir(filas, cache), (QStringList{u"7"_s, u"11"_s}));
    cache.insert(u"11"_s, json{{"id", 11}, {"nombre", ""}});
    cache.insert(u"7"_s, json{{"id", 7}, {"nombre", "Frío Sur"}});
    EXPECT_EQ(ReglasUsuarios::nombreEmpresa(filas[0], cache), u"Frío Sur"_s);
    EXPECT_EQ(ReglasUsuarios::nombreEmpresa(filas[2], cache), u"Sin empresa"_s);
    EXPECT_EQ(ReglasUsuarios::nombreEmpresa(filas[3], cache), u"Sin empresa"_s);
    EXPECT_EQ(ReglasUsuarios::nombreEmpresa(filas[4], cache), u"Sin empresa"_s);
}

struct CasoInsignia
{
    int cantidad;
    const char16_t* texto;
    int ancho;
};

class Insignia : public ::testing::TestWithParam<CasoInsignia>
{
};

TEST_P(Insignia, AnchoPorCaracteres)
{
    EXPECT_EQ(ReglasUsuarios::textoInsignia(GetParam().cantidad), QString::fromUtf16(GetParam().texto));
    EXPECT_EQ(ReglasUsuarios::anchoInsignia(GetParam().cantidad), GetParam().ancho);
}

INSTANTIATE_TEST_SUITE_P(Casos, Insignia,
                         ::testing::Values(CasoInsignia{1, u"1", 22}, CasoInsignia{9, u"9", 22},
                                           CasoInsignia{10, u"10", 28}, CasoInsignia{99, u"99", 28},
                                           CasoInsignia{100, u"99+", 34}, CasoInsignia{2500, u"99+", 34}));

struct CasoEmail
{
    const char* email;
    bool valido;
};

class Email : public ::testing::TestWithParam<CasoEmail>
{
};

TEST_P(Email, FormaDeUnaDireccion)
{
    EXPECT_EQ(ReglasUsuarios::emailValido(QString::fromUtf8(GetParam().email)), GetParam().valido)
        << GetParam().email;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Email,
    ::testing::Values(CasoEmail{"ana@velmora.test", true}, CasoEmail{"a.b+c@sub.frio.es", true},
                      CasoEmail{"José@frío.es", true}, CasoEmail{"", false}, CasoEmail{"   ", false},
                      CasoEmail{"@velmora.test", false}, CasoEmail{"ana@", false},
                      CasoEmail{"ana@velmora", false}, CasoEmail{"ana@@velmora.test", false},
                      CasoEmail{"ana@velmora.", false}, CasoEmail{"ana@.test", false},
                      CasoEmail{"an a@velmora.test", false}, CasoEmail{"ana@velmora..test", false}));

TEST(ReglasUsuarios, CamposDelAltaTalComoSeEscriben)
{
    EXPECT_TRUE(ReglasUsuarios::camposCompletos(u" "_s, u"a"_s, u" "_s));
    EXPECT_FALSE(ReglasUsuarios::camposCompletos(QString(), u"a@b.es"_s, u"x"_s));
    EXPECT_FALSE(ReglasUsuarios::camposCompletos(u"Ana"_s, QString(), u"x"_s));
    EXPECT_FALSE(ReglasUsuarios::camposCompletos(u"Ana"_s, u"a@b.es"_s, QString()));
}

// El nombre del fichero (no la carpeta), con "_" en lugar de blancos, tildes y lo que no es seguro.
TEST(ReglasUsuarios, NombreDeObjetoDeUnaFoto)
{
    EXPECT_EQ(
        ReglasUsuarios::nombreObjetoFoto(u"/home/ana/Fotos de perfil/Año nuevo (1).PNG"_s, 1700000000123),
        u"perfil/1700000000123_A_o_nuevo__1_.PNG"_s);
    EXPECT_EQ(ReglasUsuarios::nombreObjetoFoto(u"yo-2.jpg"_s, 5), u"perfil/5_yo-2.jpg"_s);
}

} // namespace ReglasUsuariosPrueba
