// El formulario de una subcarpeta y su selector de iconos: las reglas puras (valores de apertura, muestra
// marcada, orden de la rejilla) como tablas; sin pantalla, contra el servidor local, la creación con el
// derecho de quien crea en una misma transacción, el padre en blanco, el guardado que falla y deja el
// formulario como estaba, la edición, los favoritos compartidos entre usuarios, la pulsación larga que mueve
// un favorito de grupo y las disposiciones estrechas.

#include "ApoyoBackend.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Navegacion/Pestanas/Archivos/AlmacenArchivos.h"
#include "Main/Navegacion/Pestanas/Archivos/Subcarpetas/CrearEditarSubcarpetas/FormularioSubcarpeta.h"
#include "Main/Navegacion/Pestanas/Archivos/Subcarpetas/CrearEditarSubcarpetas/ReglasSubcarpeta.h"
#include "Main/Navegacion/Pestanas/Archivos/Subcarpetas/CrearEditarSubcarpetas/SelectorIconosSubcarpeta.h"
#include "Main/Navegacion/Pestanas/Archivos/Subcarpetas/CrearEditarSubcarpetas/TokensSubcarpetas.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Iconos/IconosMaterialNombrados.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "RelojFalso.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using ApoyoBackend::esperar;

namespace SubcarpetaPrueba {

std::string columna(const std::string& sql, const std::vector<std::string>& parametros = {})
{
    const auto f = BaseDatosPrueba::instancia().consultar(sql, parametros);
    return f.empty() ? std::string() : f[0][0];
}

int codigoDe(const char* nombre, IconoMaterial::Variante variante = IconoMaterial::Variante::redondeada)
{
    for (const auto& e : IconosMaterialNombrados::iconos())
        if (e.nombre == nombre && e.icono.variante() == variante)
            return e.codigo();
    ADD_FAILURE() << nombre;
    return 0;
}

QList<int> codigos(const QList<IconoMaterial>& iconos)
{
    QList<int> r;
    for (const auto& i : iconos)
        r << i.codigoGuardado();
    return r;
}

// --- Reglas puras ---

struct FilaInicial
{
    const char* nombre;
    std::optional<json> fila;
    QString nombreEsperado;
    int icono;
    quint32 colorIcono;
    quint32 colorFondo;
    bool ver;
};

class ValoresIniciales : public testing::TestWithParam<FilaInicial>
{
};

TEST_P(ValoresIniciales, SonLosDeLaFilaOLosDeUnaNueva)
{
    const auto& p = GetParam();
    const auto v = ReglasSubcarpeta::iniciales(p.fila);
    EXPECT_EQ(v.nombre, p.nombreEsperado);
    EXPECT_EQ(v.icono.codigoGuardado(), p.icono);
    EXPECT_EQ(v.colorIcono, p.colorIcono);
    EXPECT_EQ(v.colorFondo, p.colorFondo);
    EXPECT_EQ(v.verPorDefecto, p.ver);
}

const int carpeta = Iconos::carpeta.codigoGuardado();
const quint32 naranja = TokensSubcarpetas::colorIconoPorDefecto;
const quint32 crema = TokensSubcarpetas::colorFondoPorDefecto;

INSTANTIATE_TEST_SUITE_P(
    Tabla, ValoresIniciales,
    testing::Values(
        FilaInicial{"Nueva", std::nullopt, u""_s, carpeta, naranja, crema, true},
        FilaInicial{"Guardada",
                    json{{"id", "s1"},
                         {"nombre", "Planos"},
                         {"icono_codepoint", 0xe0be + IconoMaterial::desplazamientoContorno},
                         {"color_icono", 0xFF2563EBu},
                         {"color_fondo_icono", 0xFFEFF6FFu},
                         {"ver_por_defecto", false}},
                    u"Planos"_s, 0xe0be + IconoMaterial::desplazamientoContorno, 0xFF2563EBu, 0xFFEFF6FFu,
                    false},
        FilaInicial{"Nulos",
                    json{{"id", "s1"},
                         {"nombre", nullptr},
                         {"icono_codepoint", nullptr},
                         {"color_icono", nullptr},
                         {"color_fondo_icono", nullptr},
                         {"ver_por_defecto", nullptr}},
                    u""_s, carpeta, naranja, crema, true},
        // Un código que el catálogo no tiene abre con el de carpeta (y lo guarda si no se cambia).
        FilaInicial{"IconoDesconocido", json{{"id", "s1"}, {"nombre", "X"}, {"icono_codepoint", 0xe84d}},
                    u"X"_s, carpeta, naranja, crema, true},
        FilaInicial{"IconoEnTexto", json{{"id", "s1"}, {"nombre", "X"}, {"icono_codepoint", "0xe0be"}},
                    u"X"_s, 0xe0be, naranja, crema, true},
        // Un color guardado con signo es el mismo ARGB.
        FilaInicial{"ColorConSigno", json{{"id", "s1"}, {"nombre", "X"}, {"color_icono", -16777216}}, u"X"_s,
                    carpeta, 0xFF000000u, crema, true}),
    [](const testing::TestParamInfo<FilaInicial>& info) { return std::string(info.param.nombre); });

TEST(ReglasSubcarpeta, LaMuestraMarcadaEsLaDelColorOninguna)
{
    const auto& iconos = TokensSubcarpetas::coloresIcono;
    const auto& fondos = TokensSubcarpetas::coloresFondo;
    EXPECT_EQ(ReglasSubcarpeta::muestraMarcada(iconos, naranja), 2);
    EXPECT_EQ(ReglasSubcarpeta::muestraMarcada(fondos, crema), 0);
    // El blanco está en las dos filas, en sitios distintos.
    EXPECT_EQ(ReglasSubcarpeta::muestraMarcada(iconos, Tokens::blanco), 0);
    EXPECT_EQ(ReglasSubcarpeta::muestraMarcada(fondos, Tokens::blanco), 9);
    // Un color que no está en ninguna lista no marca ninguna.
    EXPECT_EQ(ReglasSubcarpeta::muestraMarcada(iconos, 0xFF123456u), std::nullopt);
    EXPECT_EQ(ReglasSubcarpeta::muestraMarcada(fondos, 0xFF123456u), std::nullopt);
}

TEST(ReglasSubcarpeta, LaMarcaEsNegraSobreLoClaroYBlancaSobreLoOscuro)
{
    for (const QRgb c : TokensSubcarpetas::coloresFondo)
        EXPECT_EQ(ReglasSubcarpeta::marcaOscura(c), c != Tokens::textoCasiNegro) << std::hex << c;
    EXPECT_TRUE(ReglasSubcarpeta::marcaOscura(Tokens::blanco));
    EXPECT_FALSE(ReglasSubcarpeta::marcaOscura(TokensSubcarpetas::coloresIcono[1]));
    EXPECT_FALSE(ReglasSubcarpeta::marcaOscura(TokensSubcarpetas::coloresIcono[6])); // azul
    EXPECT_NEAR(ReglasSubcarpeta::luminancia(Tokens::blanco), 1.0, 1e-9);
}

TEST(ReglasSubcarpeta, LaRejillaPoneLosFavoritosDelanteYCadaGrupoEnElOrdenDelCatalogo)
{
    const int telefono = codigoDe("phone");
    const int carpetaCodigo = codigoDe("folder");
    const int email = codigoDe("email");
    // Un favorito que el catálogo no tiene no sale.
    const QSet<int> favoritos = {carpetaCodigo, telefono, 0xe84d};
    const auto todo = ReglasSubcarpeta::rejilla(u""_s, favoritos);
    EXPECT_EQ(codigos(todo.favoritos), (QList<int>{telefono, carpetaCodigo}));
    EXPECT_EQ(todo.otros.size(), IconosMaterialNombrados::total - 2);
    EXPECT_EQ(todo.otros.front().codigoGuardado(), email);
    EXPECT_EQ(ReglasSubcarpeta::rejilla(u"   "_s, favoritos).otros.size(), todo.otros.size());
    // Con una búsqueda, solo los que pasan, también entre los favoritos.
    const auto fono = ReglasSubcarpeta::rejilla(u"TELÉFONO"_s, favoritos);
    EXPECT_EQ(codigos(fono.favoritos), (QList<int>{telefono}));
    EXPECT_FALSE(fono.otros.contains(IconoMaterial::desdeCodigoGuardado(telefono)));
    EXPECT_TRUE(codigos(fono.otros).contains(codigoDe("phone", IconoMaterial::Variante::contorno)));
    EXPECT_TRUE(ReglasSubcarpeta::rejilla(u"xyzzy"_s, favoritos).vacia());
    EXPECT_EQ(ReglasSubcarpeta::textoSinResultados(u"  xyzzy "_s), u"Ningún icono coincide con «xyzzy»"_s);
}

// --- Contra el servidor ---

class FormularioSubcarpetaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BaseDatosPrueba::instancia().ejecutar(
            "DROP TRIGGER IF EXISTS falla_derecho ON public.permisos_carpetas;"
            "TRUNCATE public.archivos, public.carpetas, public.grupos, public.iconos_favoritos CASCADE;");
        admin = ApoyoBackend::clienteConSesion("admin.subcarpeta@velmora.test", "Secreto-Sub1", "admin");
        tecnico = ApoyoBackend::clienteConSesion("tecnico.subcarpeta@velmora.test", "Secreto-Sub2");
        otro = ApoyoBackend::clienteConSesion("otro.subcarpeta@velmora.test", "Secreto-Sub3");
        idTecnico = tecnico->auth()->sesionActual()->usuarioId().toStdString();
        // "obra": el técnico la edita; "lectura": solo la ve.
        BaseDatosPrueba::instancia().ejecutar(
            "INSERT INTO public.carpetas (id, nombre) VALUES ('obra', 'Obra'), "
            "('lectura', 'Lectura')");
        BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.permisos_carpetas (carpeta_id, usuario_id, puede_ver, puede_editar) VALUES "
            "('obra', $1, true, true), ('lectura', $1, true, false) RETURNING id",
            {idTecnico});
    }
    void TearDown() override
    {
        ventana.reset();
        Reloj::usar(nullptr);
        BaseDatosPrueba::instancia().ejecutar(
            "DROP TRIGGER IF EXISTS falla_derecho ON public.permisos_carpetas");
    }

    void montar(QSize tamano = QSize(1000, 720))
    {
        ventana = std::make_unique<Navegador>();
        ventana->resize(tamano);
        ventana->empujar(new QWidget, Transicion::ninguna());
        ventana->show();
    }

    // Abre el formulario (de `cliente`, en `carpetaId`) y espera a verlo.
    FormularioSubcarpeta* abrir(ClienteBackend* cliente, const QString& carpetaId,
                                std::optional<json> fila = std::nullopt)
    {
        almacen = std::make_unique<AlmacenArchivos>(cliente);
        resultado.reset();
        tarea.emplace(crearSubcarpeta(carpetaId, ventana.get(), almacen.get(), std::move(fila)));
        QCoro::connect(std::move(*tarea), ventana.get(), [this](bool r) { resultado = r; });
        tarea.reset();
        return nuevo<FormularioSubcarpeta>();
    }

    SelectorIconosSubcarpeta* abrirSelector(FormularioSubcarpeta* f)
    {
        f->abrirSelector();
        return nuevo<SelectorIconosSubcarpeta>();
    }

    // El diálogo de ese tipo que se acaba de abrir (uno cerrado antes puede seguir saliendo).
    template <typename T> T* nuevo()
    {
        T* w = nullptr;
        EXPECT_TRUE(esperarQue([&] {
            for (T* c : ventana->findChildren<T*>())
                if (!_vistos.contains(c))
                    w = c;
            return w != nullptr;
        }));
        _vistos.insert(w);
        return w;
    }

    // Se cerró: su diálogo salió (y se oculta; se borra más tarde).
    template <typename T> static bool cerrado(const QPointer<T>& w) { return !w || !w->isVisible(); }

    QSet<QObject*> _vistos;

    std::unique_ptr<ClienteBackend> admin, tecnico, otro;
    std::string idTecnico;
    std::unique_ptr<Navegador> ventana;
    std::unique_ptr<AlmacenArchivos> almacen;
    std::optional<QCoro::Task<bool>> tarea;
    std::optional<bool> resultado;
};

TEST_F(FormularioSubcarpetaTest, CrearEscribeLaFilaYElDerechoDeQuienCrea)
{
    montar();
    auto* f = abrir(tecnico.get(), u"obra"_s);
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->edicion());
    f->campoNombre()->setText(u"  Planos ñ "_s);
    f->fijarIcono(IconosMaterialNombrados::porCodigo(
                      static_cast<qint64>(codigoDe("email", IconoMaterial::Variante::contorno)))
                      .value());
    f->fijarColorIcono(TokensSubcarpetas::coloresIcono[6]);
    f->fijarColorFondo(TokensSubcarpetas::coloresFondo[4]);
    f->interruptor()->click();
    QTest::mouseClick(f->botonPrincipal(), Qt::LeftButton);
    ASSERT_TRUE(esperarQue([&] { return resultado.has_value(); }));
    EXPECT_TRUE(*resultado);
    const auto filas = BaseDatosPrueba::instancia().consultar(
        "SELECT c.nombre, c.parent_id, c.icono_codepoint, c.color_icono, c.color_fondo_icono, "
        "c.ver_por_defecto, "
        "c.usuario_id, c.descripcion, c.created_at, p.puede_ver, p.puede_editar FROM public.carpetas c "
        "JOIN public.permisos_carpetas p ON p.carpeta_id = c.id AND p.usuario_id = $1 WHERE c.parent_id = "
        "'obra'",
        {idTecnico});
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0][0], "Planos ñ");
    EXPECT_EQ(filas[0][1], "obra");
    EXPECT_EQ(filas[0][2], std::to_string(codigoDe("email", IconoMaterial::Variante::contorno)));
    EXPECT_EQ(filas[0][3], std::to_string(TokensSubcarpetas::coloresIcono[6]));
    EXPECT_EQ(filas[0][4], std::to_string(TokensSubcarpetas::coloresFondo[4]));
    EXPECT_EQ(filas[0][5], "f");
    EXPECT_EQ(filas[0][6], idTecnico);
    EXPECT_EQ(filas[0][7], "");
    EXPECT_FALSE(filas[0][8].empty());
    EXPECT_EQ(filas[0][9], "t");
    EXPECT_EQ(filas[0][10], "t");
}

// El derecho del creador va en la misma transacción que la carpeta: si no se puede escribir, tampoco queda
// la carpeta, y el formulario sigue abierto con lo escrito y el error en rojo.
TEST_F(FormularioSubcarpetaTest, SinElDerechoNoQuedaLaCarpetaYElFormularioConservaLoEscrito)
{
    BaseDatosPrueba::instancia().ejecutar(
        "CREATE OR REPLACE FUNCTION public.falla_derecho_f() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "RAISE EXCEPTION 'derecho roto'; END $$;"
        "CREATE TRIGGER falla_derecho BEFORE INSERT ON public.permisos_carpetas FOR EACH ROW EXECUTE "
        "FUNCTION "
        "public.falla_derecho_f()");
    montar();
    auto* f = abrir(tecnico.get(), u"obra"_s);
    ASSERT_TRUE(f);
    f->campoNombre()->setText(u"Planos"_s);
    f->fijarColorIcono(TokensSubcarpetas::coloresIcono[3]);
    QList<bool> guardados;
    QObject::connect(f, &FormularioSubcarpeta::guardadoTerminado, f,
                     [&](bool escrito) { guardados << escrito; });
    QTest::mouseClick(f->botonPrincipal(), Qt::LeftButton);
    ASSERT_TRUE(esperarQue([&] { return !guardados.isEmpty(); }));
    EXPECT_EQ(guardados, QList<bool>{false});
    EXPECT_EQ(columna("SELECT count(*) FROM public.carpetas WHERE parent_id = 'obra'"), "0");
    EXPECT_FALSE(resultado.has_value());
    ASSERT_EQ(ventana->findChild<FormularioSubcarpeta*>(), f);
    EXPECT_EQ(f->campoNombre()->text(), u"Planos"_s);
    EXPECT_EQ(f->valores().colorIcono, TokensSubcarpetas::coloresIcono[3]);
    EXPECT_TRUE(f->botonPrincipal()->isEnabled());
    bool mensaje = false;
    for (QWidget* w : ventana->findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)))
        for (QLabel* l : w->findChildren<QLabel*>())
            mensaje = mensaje || l->text().startsWith(u"Error: "_s);
    EXPECT_TRUE(mensaje);

    // Quitada la causa, el mismo formulario guarda una sola carpeta.
    BaseDatosPrueba::instancia().ejecutar("DROP TRIGGER falla_derecho ON public.permisos_carpetas");
    QTest::mouseClick(f->botonPrincipal(), Qt::LeftButton);
    ASSERT_TRUE(esperarQue([&] { return resultado.has_value(); }));
    EXPECT_TRUE(*resultado);
    EXPECT_EQ(guardados, (QList<bool>{false, true}));
    EXPECT_EQ(columna("SELECT count(*) FROM public.carpetas WHERE parent_id = 'obra'"), "1");
}

// Sin derecho de editar la carpeta madre el backend no deja crear: el formulario sigue abierto.
TEST_F(FormularioSubcarpetaTest, UnaCarpetaSoloDeLecturaNoDejaCrearYNoSePierdeNada)
{
    montar();
    auto* f = abrir(tecnico.get(), u"lectura"_s);
    ASSERT_TRUE(f);
    f->campoNombre()->setText(u"Nueva"_s);
    bool terminado = false;
    QObject::connect(f, &FormularioSubcarpeta::guardadoTerminado, f, [&](bool) { terminado = true; });
    QCoro::waitFor(f->guardar());
    EXPECT_TRUE(terminado);
    EXPECT_EQ(ventana->findChild<FormularioSubcarpeta*>(), f);
    EXPECT_EQ(f->campoNombre()->text(), u"Nueva"_s);
    EXPECT_EQ(columna("SELECT count(*) FROM public.carpetas WHERE parent_id = 'lectura'"), "0");
}

TEST_F(FormularioSubcarpetaTest, UnPadreEnBlancoEscribeNuloYUnNombreEnBlancoNoEscribe)
{
    montar();
    auto* f = abrir(admin.get(), u"   "_s);
    ASSERT_TRUE(f);
    f->campoNombre()->setText(u"   "_s);
    QTest::mouseClick(f->botonPrincipal(), Qt::LeftButton);
    ASSERT_TRUE(esperarQue([&] { return resultado.has_value(); }));
    EXPECT_FALSE(*resultado);
    EXPECT_EQ(columna("SELECT count(*) FROM public.carpetas"), "2");

    f = abrir(admin.get(), u"   "_s);
    ASSERT_TRUE(f);
    f->campoNombre()->setText(u"Suelta"_s);
    QTest::mouseClick(f->botonPrincipal(), Qt::LeftButton);
    ASSERT_TRUE(esperarQue([&] { return resultado.has_value(); }));
    EXPECT_TRUE(*resultado);
    EXPECT_EQ(columna("SELECT count(*) FROM public.carpetas WHERE nombre = 'Suelta' AND parent_id IS NULL"),
              "1");
}

// Editar cambia nombre, icono, colores y visibilidad; padre, descripción y creación quedan. Un icono que el
// catálogo no tiene se guarda como el de carpeta.
TEST_F(FormularioSubcarpetaTest, EditarConservaPadreDescripcionYCreacion)
{
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.carpetas (id, parent_id, nombre, descripcion, created_at, icono_codepoint, "
        "color_icono, color_fondo_icono, ver_por_defecto) VALUES ('sub', 'obra', 'Sub', 'Desc', "
        "'2025-01-01T10:00:00.000', 59469, 4280640491, 4293916415, false)");
    // La subcarpeta se ve con su propia fila (escribir en ella lo decide la raíz).
    BaseDatosPrueba::instancia().consultar(
        "INSERT INTO public.permisos_carpetas (carpeta_id, usuario_id, puede_ver, puede_editar) VALUES "
        "('sub', $1, true, false) RETURNING id",
        {idTecnico});
    const auto fila = BaseDatosPrueba::instancia().consultar(
        "SELECT row_to_json(c)::text FROM public.carpetas c WHERE id = 'sub'");
    montar();
    auto* f = abrir(tecnico.get(), u"obra"_s, json::parse(fila[0][0]));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->edicion());
    EXPECT_EQ(f->campoNombre()->text(), u"Sub"_s);
    EXPECT_EQ(f->valores().icono, Iconos::carpeta);
    EXPECT_FALSE(f->valores().verPorDefecto);
    EXPECT_EQ(f->muestrasIcono()->marcada(), 6);
    EXPECT_EQ(f->muestrasFondo()->marcada(), 4);
    f->campoNombre()->setText(u"Sub 2"_s);
    f->interruptor()->click();
    QTest::mouseClick(f->botonPrincipal(), Qt::LeftButton);
    ASSERT_TRUE(esperarQue([&] { return resultado.has_value(); }));
    EXPECT_TRUE(*resultado);
    const auto d = BaseDatosPrueba::instancia().consultar(
        "SELECT nombre, parent_id, descripcion, created_at, icono_codepoint, ver_por_defecto FROM "
        "public.carpetas WHERE id = 'sub'");
    EXPECT_EQ(d[0][0], "Sub 2");
    EXPECT_EQ(d[0][1], "obra");
    EXPECT_EQ(d[0][2], "Desc");
    EXPECT_EQ(d[0][3], "2025-01-01T10:00:00.000");
    EXPECT_EQ(d[0][4], std::to_string(Iconos::carpeta.codigoGuardado()));
    EXPECT_EQ(d[0][5], "t");
}

// Los favoritos son de todos: lo que marca uno lo ve otro, y lo que quita otro deja de verlo el primero.
// Nadie los cambia (solo se marcan y se quitan).
TEST_F(FormularioSubcarpetaTest, UnFavoritoDeUnUsuarioLoVeOtro)
{
    AlmacenArchivos deTecnico(tecnico.get());
    AlmacenArchivos deOtro(otro.get());
    const int telefono = codigoDe("phone");
    ASSERT_TRUE(esperar(deTecnico.marcarIconoFavorito(telefono)).ok());
    const auto vistos = esperar(deOtro.leerIconosFavoritos());
    ASSERT_TRUE(vistos.ok());
    EXPECT_EQ(vistos.valor(), (QList<int>{telefono}));
    const auto cambio = esperar(otro->desde(u"iconos_favoritos"_s)
                                    .actualizar(json{{"icono_codepoint", 1}})
                                    .eq(u"icono_codepoint"_s, telefono)
                                    .ejecutar());
    (void)cambio;
    EXPECT_EQ(columna("SELECT count(*) FROM public.iconos_favoritos WHERE icono_codepoint = 1"), "0");
    ASSERT_TRUE(esperar(deOtro.quitarIconoFavorito(telefono)).ok());
    const auto despues = esperar(deTecnico.leerIconosFavoritos());
    ASSERT_TRUE(despues.ok());
    EXPECT_TRUE(despues.valor().isEmpty());
    // Sin sesión, nada.
    ClienteBackend anonimo(ServidorBackendPrueba::instancia().url(),
                           ServidorBackendPrueba::instancia().claveAnon(), ClienteBackend::Opciones{});
    AlmacenArchivos sinSesion(&anonimo);
    EXPECT_FALSE(esperar(sinSesion.marcarIconoFavorito(telefono)).ok());
    EXPECT_EQ(columna("SELECT count(*) FROM public.iconos_favoritos"), "0");
}

// El selector abre con los favoritos delante (borde ámbar); una pulsación larga en uno lo devuelve a su
// sitio entre los demás, y en otro lo sube al grupo de favoritos, sin cerrar el selector.
TEST_F(FormularioSubcarpetaTest, LaPulsacionLargaMueveElFavoritoDeGrupoAlMomento)
{
    const int telefono = codigoDe("phone");
    const int carpetaCodigo = codigoDe("folder");
    BaseDatosPrueba::instancia().consultar(
        "INSERT INTO public.iconos_favoritos (icono_codepoint) VALUES ($1), ($2) RETURNING id",
        {std::to_string(carpetaCodigo), std::to_string(telefono)});
    RelojFalso reloj;
    Reloj::usar(&reloj);
    montar();
    auto* f = abrir(tecnico.get(), u"obra"_s);
    ASSERT_TRUE(f);
    auto* s = abrirSelector(f);
    ASSERT_TRUE(s);
    ASSERT_TRUE(esperarQue([&] { return s->favoritos().size() == 2; }));
    auto* rejilla = s->rejilla();
    ASSERT_TRUE(esperarQue([&] { return rejilla->isVisible() && rejilla->width() > 100; }));
    EXPECT_EQ(rejilla->icono(0).codigoGuardado(), telefono);
    EXPECT_EQ(rejilla->icono(1).codigoGuardado(), carpetaCodigo);
    EXPECT_TRUE(rejilla->esFavorito(1));
    EXPECT_FALSE(rejilla->esFavorito(2));
    EXPECT_EQ(rejilla->icono(2).codigoGuardado(), codigoDe("email"));

    // Pulsación larga sobre el teléfono: deja de ser favorito y vuelve a su sitio del catálogo.
    const QPoint centro = rejilla->celda(0).center();
    QTest::mousePress(rejilla, Qt::LeftButton, {}, centro);
    reloj.avanzar(std::chrono::milliseconds(RejillaIconosSubcarpeta::pulsacionLargaMs + 50));
    QTest::mouseRelease(rejilla, Qt::LeftButton, {}, centro);
    ASSERT_TRUE(esperarQue([&] { return s->favoritos().size() == 1; }));
    EXPECT_TRUE(s->isVisible()); // no eligió ni cerró
    EXPECT_EQ(rejilla->icono(0).codigoGuardado(), carpetaCodigo);
    int posicionTelefono = -1;
    for (int i = 0; i < rejilla->cuantos(); ++i)
        if (rejilla->icono(i).codigoGuardado() == telefono)
            posicionTelefono = i;
    EXPECT_EQ(posicionTelefono, 1 + 3); // tras el favorito: email, email contorno, arroba, teléfono
    EXPECT_FALSE(rejilla->esFavorito(posicionTelefono));
    EXPECT_EQ(columna("SELECT count(*) FROM public.iconos_favoritos WHERE icono_codepoint = $1",
                      {std::to_string(telefono)}),
              "0");

    // Y sobre el email (ahora en la posición 1): pasa a los favoritos, en el orden del catálogo (delante).
    const QPoint otroCentro = rejilla->celda(1).center();
    QTest::mousePress(rejilla, Qt::LeftButton, {}, otroCentro);
    reloj.avanzar(std::chrono::milliseconds(RejillaIconosSubcarpeta::pulsacionLargaMs + 50));
    QTest::mouseRelease(rejilla, Qt::LeftButton, {}, otroCentro);
    ASSERT_TRUE(esperarQue([&] { return s->favoritos().size() == 2; }));
    EXPECT_EQ(rejilla->icono(0).codigoGuardado(), codigoDe("email"));
    EXPECT_EQ(rejilla->icono(1).codigoGuardado(), carpetaCodigo);
    EXPECT_TRUE(rejilla->esFavorito(1));

    // Un clic corto elige y cierra: el formulario toma el icono.
    const QPoint elegir = rejilla->celda(1).center();
    QPointer<SelectorIconosSubcarpeta> vivo(s);
    QTest::mouseClick(rejilla, Qt::LeftButton, {}, elegir);
    ASSERT_TRUE(reloj.esperarAcompasado([&] { return cerrado(vivo); }));
    EXPECT_EQ(f->valores().icono.codigoGuardado(), carpetaCodigo);
}

TEST_F(FormularioSubcarpetaTest, UnaBusquedaSinResultadosLoDiceYBorrarlaDevuelveTodo)
{
    montar();
    auto* f = abrir(tecnico.get(), u"obra"_s);
    ASSERT_TRUE(f);
    auto* s = abrirSelector(f);
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->botonBorrar()->isVisibleTo(s));
    s->campoBusqueda()->setText(u"  xyzzy "_s);
    EXPECT_EQ(s->rejilla()->cuantos(), 0);
    EXPECT_EQ(s->rejilla()->textoVacio(), u"Ningún icono coincide con «xyzzy»"_s);
    EXPECT_TRUE(s->botonBorrar()->isVisibleTo(s));
    EXPECT_EQ(s->botonBorrar()->toolTip(), u"Borrar"_s);
    s->campoBusqueda()->setText(u"cámara"_s);
    const int camaras = s->rejilla()->cuantos();
    s->campoBusqueda()->setText(u"CAMARA"_s);
    EXPECT_EQ(s->rejilla()->cuantos(), camaras);
    EXPECT_GT(camaras, 0);
    QTest::mouseClick(s->botonBorrar(), Qt::LeftButton);
    EXPECT_TRUE(s->campoBusqueda()->text().isEmpty());
    EXPECT_EQ(s->rejilla()->cuantos(), IconosMaterialNombrados::total);
    // La cruz cierra sin icono: el formulario se queda con el suyo.
    QPointer<SelectorIconosSubcarpeta> vivo(s);
    QTest::mouseClick(s->botonCerrar(), Qt::LeftButton);
    ASSERT_TRUE(esperarQue([&] { return cerrado(vivo); }));
    EXPECT_EQ(f->valores().icono, Iconos::carpeta);
}

// Las muestras: la del color actual marcada; un toque la cambia (y la vista previa); un color que no está en
// la lista no marca ninguna y sigue siendo el actual.
TEST_F(FormularioSubcarpetaTest, LasMuestrasMarcanElColorActual)
{
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.carpetas (id, parent_id, nombre, color_icono, color_fondo_icono) VALUES "
        "('rara', 'obra', 'Rara', 4279383126, 4294967295)");
    const auto fila = BaseDatosPrueba::instancia().consultar(
        "SELECT row_to_json(c)::text FROM public.carpetas c WHERE id = 'rara'");
    montar();
    auto* f = abrir(tecnico.get(), u"obra"_s, json::parse(fila[0][0]));
    ASSERT_TRUE(f);
    auto* iconos = f->muestrasIcono();
    auto* fondos = f->muestrasFondo();
    ASSERT_TRUE(esperarQue([&] { return iconos->isVisible() && iconos->width() > 0; }));
    EXPECT_EQ(iconos->marcada(), std::nullopt); // 0xFF123456: en ninguna lista
    EXPECT_EQ(f->valores().colorIcono, 4279383126u);
    EXPECT_EQ(fondos->marcada(), 9); // el blanco de los fondos
    EXPECT_EQ(iconos->diametro(), 28);
    // Bordes: entre los del icono solo el blanco; todos los del fondo.
    for (int i = 0; i < iconos->cuantas(); ++i)
        EXPECT_EQ(iconos->conBorde(i), i == 0) << i;
    for (int i = 0; i < fondos->cuantas(); ++i)
        EXPECT_TRUE(fondos->conBorde(i)) << i;
    QTest::mouseClick(iconos, Qt::LeftButton, {}, iconos->muestra(8).center());
    EXPECT_EQ(iconos->marcada(), 8);
    EXPECT_EQ(f->valores().colorIcono, TokensSubcarpetas::coloresIcono[8]);
    // La vista previa pinta el icono en ese color sobre el fondo.
    const QImage previa = f->vistaPrevia()->grab().toImage();
    bool conColorDelIcono = false;
    for (int y = 0; y < previa.height(); ++y)
        for (int x = 0; x < previa.width(); ++x)
            conColorDelIcono = conColorDelIcono || previa.pixel(x, y) == TokensSubcarpetas::coloresIcono[8];
    EXPECT_TRUE(conColorDelIcono);
    EXPECT_EQ(previa.pixel(previa.width() / 2, 3), Tokens::blanco);
}

// Estrecho: muestras de 26, márgenes de 12, el selector con 4 columnas y sin foco en la búsqueda; ancho,
// 28, 24 y 6 columnas con el foco en la búsqueda.
struct Disposicion
{
    const char* nombre;
    QSize ventana;
    bool compacto;
    int diametro;
    int anchoFormulario;
    int columnas;
};

class DisposicionSubcarpeta : public FormularioSubcarpetaTest, public testing::WithParamInterface<Disposicion>
{
};

TEST_P(DisposicionSubcarpeta, SeAjustaAlAnchoDeLaVentana)
{
    const auto& p = GetParam();
    montar(p.ventana);
    auto* f = abrir(tecnico.get(), u"obra"_s);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->compacto(), p.compacto);
    EXPECT_EQ(f->muestrasIcono()->diametro(), p.diametro);
    EXPECT_EQ(f->tamanoDialogo(p.ventana).width(), p.anchoFormulario);
    EXPECT_LE(f->tamanoDialogo(p.ventana).height(), static_cast<int>(p.ventana.height() * 0.92));
    ASSERT_TRUE(esperarQue([&] { return f->campoNombre()->hasFocus(); }));
    // Ninguna muestra se sale de su fila.
    ASSERT_TRUE(esperarQue([&] { return f->muestrasIcono()->width() > 0; }));
    for (auto* fila : {f->muestrasIcono(), f->muestrasFondo()})
        for (int i = 0; i < fila->cuantas(); ++i)
            EXPECT_TRUE(fila->rect().contains(fila->muestra(i))) << i;
    // El cuerpo cabe entero si la ventana deja sitio: sin barra de desplazamiento.
    if (p.ventana.height() >= 700)
        EXPECT_FALSE(f->findChild<QScrollArea*>(u"cuerpoSubcarpeta"_s)->verticalScrollBar()->isVisible());
    auto* s = abrirSelector(f);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->rejilla()->columnas(), p.columnas);
    EXPECT_LE(s->tamanoDialogo(p.ventana).width(), 440);
    if (p.compacto) {
        QTest::qWait(50);
        EXPECT_FALSE(s->campoBusqueda()->hasFocus());
    } else {
        EXPECT_TRUE(esperarQue([&] { return s->campoBusqueda()->hasFocus(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Tabla, DisposicionSubcarpeta,
                         testing::Values(Disposicion{"Ancha", QSize(1000, 720), false, 28, 480, 6},
                                         Disposicion{"Media", QSize(560, 720), true, 26, 480, 6},
                                         Disposicion{"Estrecha", QSize(420, 700), true, 26, 396, 4}),
                         [](const testing::TestParamInfo<Disposicion>& info) {
                             return std::string(info.param.nombre);
                         });

} // namespace SubcarpetaPrueba
