// La galería de una carpeta contra el servidor local: las filas leídas por orden de id (insertadas en otro),
// solo las imágenes, las URL firmadas en una petición, una fila sin objeto que queda sin URL y muestra su
// icono mientras las demás se ven, y el índice de partida llevado a la última.

#include "ApoyoBackend.h"

#include "Main/Navegacion/Pestanas/Archivos/AlmacenArchivos.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Visores/VisorImagenScreen.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;
using ApoyoBackend::esperar;

namespace GaleriaArchivosPrueba {

QByteArray png(QColor color)
{
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(color);
    QByteArray datos;
    QBuffer b(&datos);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return datos;
}

class GaleriaArchivos : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Fuentes::registrar();
        auto& bd = BaseDatosPrueba::instancia();
        bd.ejecutar("TRUNCATE public.archivos, public.carpetas CASCADE; "
                    "DELETE FROM storage.objects WHERE bucket_id = 'archivos'");
        admin = ApoyoBackend::clienteConSesion("admin.galeria@velmora.test", "Secreto-Galeria1", "admin");
        bd.ejecutar("INSERT INTO public.carpetas (id, parent_id, nombre) VALUES ('g-fotos', NULL, 'Fotos')");
        // Por orden de inserción: d.gif (40), b.png (20), c.pdf (30), a.JPG (10), la retirada (5), una sin
        // nombre de objeto (50: el suyo sale del nombre) y otra cuyo objeto no existe (60).
        bd.ejecutar("INSERT INTO public.archivos (id, carpeta_id, nombre, safe_name, activo) VALUES "
                    "(40, 'g-fotos', 'd.gif', 'd.gif', true), (20, 'g-fotos', 'b.png', 'b.png', true), "
                    "(30, 'g-fotos', 'c.pdf', 'c.pdf', true), (10, 'g-fotos', 'a.JPG', 'a.JPG', true), "
                    "(5, 'g-fotos', 'vieja.png', 'vieja.png', false), "
                    "(50, 'g-fotos', 'Sala de máquinas.png', NULL, true), "
                    "(60, 'g-fotos', 'perdida.png', 'perdida.png', true), "
                    "(70, 'g-fotos', 'sin punto', 'sin_punto', true)");
        for (const auto& [objeto, color] :
             {std::pair{"d.gif", Qt::red}, std::pair{"b.png", Qt::green}, std::pair{"c.pdf", Qt::blue},
              std::pair{"a.JPG", Qt::yellow}, std::pair{"vieja.png", Qt::gray},
              std::pair{"Sala_de_maquinas.png", Qt::cyan}}) {
            CuboAlmacenamiento::OpcionesSubida o;
            o.tipoContenido = u"image/png"_s;
            o.sobrescribir = true;
            ASSERT_TRUE(esperar(admin->cubo(u"archivos"_s)
                                    .subir(u"g-fotos/"_s + QString::fromUtf8(objeto), png(color), o))
                            .ok())
                << objeto;
        }
        almacen = std::make_unique<AlmacenArchivos>(admin.get());
    }
    void TearDown() override
    {
        visor.reset();
        UtilWidgets::procesar();
    }

    std::unique_ptr<ClienteBackend> admin;
    std::unique_ptr<AlmacenArchivos> almacen;
    std::unique_ptr<VisorImagenScreen> visor;
};

TEST_F(GaleriaArchivos, LasImagenesVivasPorIdConSusUrlFirmadas)
{
    const auto r = esperar(almacen->imagenesCarpeta(u"g-fotos"_s));
    ASSERT_TRUE(r.ok()) << r.error().mensaje.toStdString();
    QStringList nombres;
    for (const auto& e : *r)
        nombres << e.nombre;
    EXPECT_EQ(nombres,
              (QStringList{u"a.JPG"_s, u"b.png"_s, u"d.gif"_s, u"Sala de máquinas.png"_s, u"perdida.png"_s}));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(r->at(i).url.contains(u"/storage/v1/object/sign/archivos/g-fotos/"_s)) << i;
    EXPECT_TRUE(r->at(4).url.isEmpty());
    // Cada URL baja su propio objeto.
    const auto bytes = esperar(admin->cubo(u"archivos"_s).descargar(u"g-fotos/b.png"_s));
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(*bytes, png(Qt::green));
}

TEST_F(GaleriaArchivos, LaGaleriaEmpiezaEnLaUltimaYLaQueFaltaLlevaSuIcono)
{
    AlmacenArchivos* a = almacen.get();
    visor = std::make_unique<VisorImagenScreen>([a] { return a->galeria(u"g-fotos"_s); }, 12, [] {});
    UtilWidgets::mostrar(visor.get(), QSize(1200, 800));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !visor->cargando(); }, 20000));
    ASSERT_EQ(visor->galeria().size(), 5);
    EXPECT_EQ(visor->indiceActual(), 4);
    EXPECT_EQ(visor->findChild<QLabel*>(u"posicionGaleria"_s)->text(), u"5/5"_s);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (int i = 0; i < 4; ++i)
                if (visor->estadoImagen(i) != VisorImagenScreen::EstadoImagen::Lista)
                    return false;
            return true;
        },
        20000));
    EXPECT_EQ(visor->estadoImagen(4), VisorImagenScreen::EstadoImagen::Fallida);
}

} // namespace GaleriaArchivosPrueba
