// El gestor de carruseles contra el servidor local, por sus sockets: añadir sube la imagen al cubo con el
// nombre de su carrusel y le da el orden siguiente, borrar se lleva la fila y su objeto, reordenar es todo o
// nada (con un fallo provocado a media escritura), cada cambio olvida la lista guardada de ese carrusel (la
// tira del inicio de sesión ve la imagen nueva en su siguiente carga), el diseño de Inicio se guarda y se
// lee, y un usuario que no es administrador no escribe nada.

#include "ApoyoBackend.h"

#include "Main/InicioSesion/CarruselService.h"
#include "Main/Navegacion/Pestanas/Usuarios/GestorCarrusel/CarruselController.h"
#include "Main/Navegacion/Pestanas/Usuarios/GestorCarrusel/GestorCarruselRepositorio.h"
#include "Main/Navegacion/Pestanas/Usuarios/GestorCarrusel/ReglasCarrusel.h"
#include "Main/Navegacion/Pestanas/Usuarios/GestorCarrusel/VarianteInicioController.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Credenciales/AlmacenCredenciales.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using ApoyoBackend::esperar;

namespace GestorCarruselBackendTest {

std::string columna(const std::string& sql, const std::vector<std::string>& parametros = {})
{
    const auto f = BaseDatosPrueba::instancia().consultar(sql, parametros);
    return f.empty() || f[0].empty() ? std::string() : f[0][0];
}

QByteArray imagen(const char* formato, QColor color = QColor(200, 40, 30))
{
    QImage i(32, 20, QImage::Format_RGB32);
    i.fill(color);
    QByteArray datos;
    QBuffer b(&datos);
    b.open(QIODevice::WriteOnly);
    EXPECT_TRUE(i.save(&b, formato)) << formato;
    return datos;
}

std::string insertar(const std::string& url, const std::string& pantalla, int orden)
{
    return columna("INSERT INTO public.carousel_imagenes (url, pantalla, orden, activo) VALUES ($1, $2, "
                   "$3::integer, true) RETURNING id::text",
                   {url, pantalla, std::to_string(orden)});
}

// Las filas de ese carrusel como "url:orden", por orden y luego por id.
std::string orden(const std::string& pantalla)
{
    return columna(
        "SELECT coalesce(string_agg(regexp_replace(url, '^.*/', '') || ':' || coalesce(orden::text, "
        "'-'), ',' ORDER BY orden, id), '') FROM public.carousel_imagenes WHERE pantalla = $1",
        {pantalla});
}

class GestorCarruselBackend : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& bd = BaseDatosPrueba::instancia();
        bd.ejecutar("DROP TRIGGER IF EXISTS falla_prueba ON public.carousel_imagenes;"
                    "DROP FUNCTION IF EXISTS public.falla_prueba();"
                    "DELETE FROM public.carousel_imagenes;"
                    "DELETE FROM storage.objects WHERE bucket_id = 'carousel-imagenes';"
                    "UPDATE public.configuracion_inicio SET carrusel_variante = NULL");
        admin = ApoyoBackend::clienteConSesion("admin.carrusel@velmora.test", "Secreto-Carrusel1", "admin");
        tecnico = ApoyoBackend::clienteConSesion("tecnico.carrusel@velmora.test", "Secreto-Carrusel2");
        repo = std::make_unique<GestorCarruselRepositorio>(admin.get());
        repoTecnico = std::make_unique<GestorCarruselRepositorio>(tecnico.get());
        for (const char* p : {"login", "inicio", "inicio_clientes"})
            CarruselService::clearCache(QString::fromLatin1(p));
    }
    void TearDown() override
    {
        BaseDatosPrueba::instancia().ejecutar(
            "DROP TRIGGER IF EXISTS falla_prueba ON public.carousel_imagenes;"
            "DROP FUNCTION IF EXISTS public.falla_prueba()");
    }

    // Las listas que lee la aplicación (la tira del inicio de sesión, la caja de Inicio) van con el cliente
    // único, sin sesión.
    static void clienteDeLaAplicacion()
    {
        if (ClienteBackend::instancia())
            return;
        AlmacenCredenciales::setServicio(u"velmora-pruebas-gestor-carrusel"_s);
        auto& servidor = ServidorBackendPrueba::instancia();
        ASSERT_TRUE(esperar(ClienteBackend::inicializar(servidor.url(), servidor.claveAnon())));
    }

    std::unique_ptr<ClienteBackend> admin, tecnico;
    std::unique_ptr<GestorCarruselRepositorio> repo, repoTecnico;
};

// La primera imagen de un carrusel vacío lleva el orden 0; las siguientes, el mayor más uno aunque haya
// huecos. El objeto se llama por su carrusel y su hora, con la extensión de lo que es de verdad (un JPEG
// llega como .jpg aunque el fichero se llamara de otra forma), y su URL pública sirve la imagen.
TEST_F(GestorCarruselBackend, AnadirSubeLaImagenYLeDaElOrdenSiguiente)
{
    CarruselController c(repo.get(), u"login"_s);
    QSignalSpy mensajes(&c, &CarruselController::mensaje);
    esperar(c.cargar());
    EXPECT_TRUE(c.filas().isEmpty());
    esperar(c.subir(imagen("PNG")));
    ASSERT_EQ(c.filas().size(), 1);
    EXPECT_EQ(c.filas()[0].orden, 0);
    EXPECT_FALSE(c.subiendo());
    ASSERT_FALSE(mensajes.isEmpty());
    EXPECT_EQ(mensajes.first()[0].toString(), u"Imagen añadida"_s);
    EXPECT_FALSE(mensajes.first()[1].toBool());
    const QString url = c.filas()[0].url;
    EXPECT_TRUE(url.startsWith(repo->baseCubo() + u"carousel_login_"_s)) << url.toStdString();
    EXPECT_TRUE(url.endsWith(u".png"_s)) << url.toStdString();
    const std::string nombre = url.mid(repo->baseCubo().size()).toStdString();
    EXPECT_EQ(
        columna("SELECT count(*) FROM storage.objects WHERE bucket_id = 'carousel-imagenes' AND name = $1",
                {nombre}),
        "1");
    EXPECT_EQ(columna("SELECT activo::text || pantalla FROM public.carousel_imagenes"), "truelogin");
    const auto bajada =
        esperar(admin->cubo(u"carousel-imagenes"_s).descargar(QString::fromStdString(nombre)));
    ASSERT_TRUE(bajada.ok());
    EXPECT_FALSE(QImage::fromData(bajada.valor()).isNull());

    // Un hueco (orden 5 tras borrar otras) no se rellena.
    insertar("https://logos.test/cinco.png", "login", 5);
    esperar(c.cargar());
    esperar(c.subir(imagen("JPEG")));
    ASSERT_EQ(c.filas().size(), 3);
    EXPECT_EQ(c.filas()[2].orden, 6);
    EXPECT_TRUE(c.filas()[2].url.endsWith(u".jpg"_s)) << c.filas()[2].url.toStdString();
}

// Lo que no es una imagen PNG, JPEG o WebP que se decodifica no llega al cubo ni a la tabla.
TEST_F(GestorCarruselBackend, LoQueNoEsUnaImagenNoSeSube)
{
    CarruselController c(repo.get(), u"inicio"_s);
    esperar(c.cargar());
    QByteArray png = imagen("PNG");
    const struct
    {
        const char* nombre;
        QByteArray datos;
    } casos[] = {{"texto", QByteArrayLiteral("no soy una imagen")},
                 {"png cortado", png.left(png.size() / 2)},
                 {"bmp", imagen("BMP")},
                 {"vacío", QByteArray()},
                 {"demasiado grande", png + QByteArray(ReglasCarrusel::bytesMaximos, '\0')}};
    for (const auto& caso : casos) {
        QSignalSpy mensajes(&c, &CarruselController::mensaje);
        esperar(c.subir(caso.datos));
        ASSERT_EQ(mensajes.size(), 1) << caso.nombre;
        EXPECT_TRUE(mensajes[0][1].toBool()) << caso.nombre;
        EXPECT_TRUE(mensajes[0][0].toString().startsWith(u"Error al subir imagen"_s)) << caso.nombre;
        EXPECT_FALSE(c.subiendo()) << caso.nombre;
    }
    EXPECT_EQ(columna("SELECT count(*) FROM public.carousel_imagenes"), "0");
    EXPECT_EQ(columna("SELECT count(*) FROM storage.objects WHERE bucket_id = 'carousel-imagenes'"), "0");
}

// Borrar quita la fila y, ya sin ella, su objeto; un objeto que otra fila sigue usando se queda, y una URL
// que no es del cubo no toca el cubo.
TEST_F(GestorCarruselBackend, BorrarSeLlevaLaFilaYSuObjeto)
{
    CarruselController c(repo.get(), u"login"_s);
    esperar(c.cargar());
    esperar(c.subir(imagen("PNG")));
    esperar(c.subir(imagen("PNG", Qt::blue)));
    ASSERT_EQ(c.filas().size(), 2);
    const ImagenCarrusel primera = c.filas()[0];
    const ImagenCarrusel segunda = c.filas()[1];
    // La segunda imagen también la usa otro carrusel.
    insertar(segunda.url.toStdString(), "inicio", 0);
    QSignalSpy mensajes(&c, &CarruselController::mensaje);
    esperar(c.eliminar(primera));
    ASSERT_EQ(c.filas().size(), 1);
    EXPECT_EQ(c.filas()[0].id, segunda.id);
    EXPECT_EQ(mensajes.first()[0].toString(), u"Imagen eliminada"_s);
    const auto objetos = [] {
        return columna("SELECT string_agg(name, ',' ORDER BY name) FROM storage.objects WHERE bucket_id = "
                       "'carousel-imagenes'");
    };
    EXPECT_EQ(objetos(), segunda.url.mid(repo->baseCubo().size()).toStdString());
    esperar(c.eliminar(segunda));
    EXPECT_TRUE(c.filas().isEmpty());
    EXPECT_EQ(objetos(), segunda.url.mid(repo->baseCubo().size()).toStdString()) << "la otra fila aún lo usa";

    insertar("lib/assets/logo2.png", "login", 3);
    esperar(c.cargar());
    ASSERT_EQ(c.filas().size(), 1);
    esperar(c.eliminar(c.filas()[0]));
    EXPECT_TRUE(c.filas().isEmpty());
    EXPECT_EQ(orden("login"), "");
}

// Reordenar escribe 0, 1, 2… de una vez. Con un fallo en la escritura de una fila, ninguna cambia y la
// pantalla vuelve al orden anterior con su mensaje.
TEST_F(GestorCarruselBackend, ReordenarEsTodoONada)
{
    insertar("https://logos.test/a.png", "inicio", 0);
    insertar("https://logos.test/b.png", "inicio", 1);
    const std::string idC = insertar("https://logos.test/c.png", "inicio", 7);
    insertar("https://logos.test/otro.png", "login", 0);
    CarruselController c(repo.get(), u"inicio"_s);
    esperar(c.cargar());
    ASSERT_EQ(c.filas().size(), 3);
    // La última arriba.
    esperar(c.reordenar(2, 0));
    EXPECT_EQ(orden("inicio"), "c.png:0,a.png:1,b.png:2");
    EXPECT_EQ(orden("login"), "otro.png:0");
    esperar(c.cargar());
    EXPECT_EQ(ReglasCarrusel::nombreDe(c.filas()[0].url), u"c.png"_s);

    BaseDatosPrueba::instancia().ejecutar(
        "CREATE FUNCTION public.falla_prueba() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF NEW.id = " +
        idC +
        " THEN RAISE EXCEPTION 'fallo de prueba'; END IF; RETURN NEW; END $$;"
        "CREATE TRIGGER falla_prueba BEFORE UPDATE ON public.carousel_imagenes FOR EACH ROW EXECUTE FUNCTION "
        "public.falla_prueba()");
    QSignalSpy mensajes(&c, &CarruselController::mensaje);
    QStringList vistos;
    QObject::connect(&c, &CarruselController::cambiado, &c, [&] {
        QStringList n;
        for (const auto& f : c.filas())
            n << ReglasCarrusel::nombreDe(f.url);
        vistos << n.join(u',');
    });
    esperar(c.reordenar(0, 2));
    EXPECT_EQ(orden("inicio"), "c.png:0,a.png:1,b.png:2") << "un fallo no deja medio orden";
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_EQ(mensajes[0][0].toString(), u"Error al guardar el orden"_s);
    EXPECT_EQ(vistos, (QStringList{u"a.png,b.png,c.png"_s, u"c.png,a.png,b.png"_s}));

    // Un id de otro carrusel tampoco deja nada a medias.
    const auto r = esperar(repo->ordenar(u"login"_s, {c.filas()[1].id, c.filas()[0].id}));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(orden("login"), "otro.png:0");
}

// Después de añadir, borrar o reordenar, la lista guardada de ese carrusel se olvida (la de los otros no) y
// la tira del inicio de sesión lee la nueva en su siguiente carga.
TEST_F(GestorCarruselBackend, CadaCambioOlvidaLaListaDeSuCarrusel)
{
    ASSERT_NO_FATAL_FAILURE(clienteDeLaAplicacion());
    const QStringList porDefecto = CarruselService::imagenesPorDefecto();
    EXPECT_EQ(esperar(CarruselService::getImages(u"login"_s)), porDefecto);
    EXPECT_EQ(esperar(CarruselService::getImages(u"inicio"_s)), porDefecto);
    CarruselController c(repo.get(), u"login"_s);
    esperar(c.cargar());
    esperar(c.subir(imagen("PNG")));
    ASSERT_EQ(c.filas().size(), 1);
    insertar("https://logos.test/inicio.png", "inicio", 0);
    EXPECT_EQ(esperar(CarruselService::getImages(u"login"_s)), QStringList{c.filas()[0].url});
    EXPECT_EQ(esperar(CarruselService::getImages(u"inicio"_s)), porDefecto) << "la de Inicio sigue guardada";

    insertar("https://logos.test/segunda.png", "login", 1);
    esperar(c.cargar());
    esperar(c.reordenar(1, 0));
    ASSERT_EQ(orden("login"),
              "segunda.png:0," + ReglasCarrusel::nombreDe(c.filas()[1].url).toStdString() + ":1");
    // Las tiras de la aplicación leen de nuevo, y en el orden del gestor: la primera de la lista, la primera.
    EXPECT_EQ(esperar(CarruselService::getImages(u"login"_s)),
              (QStringList{u"https://logos.test/segunda.png"_s, c.filas()[1].url}));
    esperar(c.eliminar(c.filas()[0]));
    EXPECT_EQ(esperar(CarruselService::getImages(u"login"_s)), QStringList{c.filas()[0].url});
}

// El diseño elegido se guarda y se vuelve a leer; elegir el mismo no escribe nada.
TEST_F(GestorCarruselBackend, ElDisenoDeInicioSeGuardaYSeLee)
{
    VarianteInicioController v(repo.get());
    esperar(v.cargar());
    EXPECT_EQ(v.variante(), u"clasico"_s);
    QSignalSpy mensajes(&v, &VarianteInicioController::mensaje);
    esperar(v.elegir(u"nuevo"_s));
    EXPECT_EQ(v.variante(), u"nuevo"_s);
    EXPECT_FALSE(v.guardando());
    EXPECT_EQ(columna("SELECT carrusel_variante FROM public.configuracion_inicio"), "nuevo");
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_EQ(mensajes[0][0].toString(), u"Tarjeta de Inicio actualizada"_s);
    BaseDatosPrueba::instancia().ejecutar(
        "UPDATE public.configuracion_inicio SET carrusel_variante = 'otra'");
    esperar(v.elegir(u"nuevo"_s));
    EXPECT_EQ(mensajes.size(), 1);
    EXPECT_EQ(columna("SELECT carrusel_variante FROM public.configuracion_inicio"), "otra");
    esperar(v.elegir(u"clasico"_s));
    EXPECT_EQ(columna("SELECT carrusel_variante FROM public.configuracion_inicio"), "clasico");
    EXPECT_EQ(esperar(CarruselService::getVarianteCarruselInicio()), u"clasico"_s);
}

// Un usuario que no es administrador no escribe nada: ni sube, ni añade, ni borra, ni ordena, ni cambia el
// diseño; cada intento acaba en error (nunca en un éxito que no ha pasado) y todo sigue igual.
TEST_F(GestorCarruselBackend, QuienNoEsAdministradorNoEscribeNada)
{
    const std::string id = insertar("https://logos.test/a.png", "login", 0);
    insertar("https://logos.test/b.png", "login", 1);
    const auto png = ReglasCarrusel::comprobarImagen(imagen("PNG"));
    ASSERT_TRUE(png);
    EXPECT_FALSE(esperar(repoTecnico->subir(u"login"_s, *png, 1)).ok());
    EXPECT_FALSE(esperar(repoTecnico->insertar(u"login"_s, u"https://logos.test/x.png"_s, 2)).ok());
    ImagenCarrusel fila;
    fila.id = std::stoll(id);
    fila.url = u"https://logos.test/a.png"_s;
    EXPECT_FALSE(esperar(repoTecnico->eliminar(fila)).ok());
    const auto lista = esperar(repoTecnico->listar(u"login"_s));
    ASSERT_TRUE(lista.ok());
    ASSERT_EQ(lista.valor().size(), 2) << "leer sí puede";
    EXPECT_FALSE(esperar(repoTecnico->ordenar(u"login"_s, {lista.valor()[1].id, lista.valor()[0].id})).ok());
    VarianteInicioController v(repoTecnico.get());
    QSignalSpy mensajes(&v, &VarianteInicioController::mensaje);
    esperar(v.elegir(u"nuevo"_s));
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_EQ(mensajes[0][0].toString(), u"Error al guardar"_s);
    EXPECT_EQ(v.variante(), u"clasico"_s) << "vuelve el diseño anterior";

    EXPECT_EQ(orden("login"), "a.png:0,b.png:1");
    EXPECT_EQ(columna("SELECT count(*) FROM storage.objects WHERE bucket_id = 'carousel-imagenes'"), "0");
    EXPECT_EQ(columna("SELECT coalesce(carrusel_variante, '-') FROM public.configuracion_inicio"), "-");
}

} // namespace GestorCarruselBackendTest
