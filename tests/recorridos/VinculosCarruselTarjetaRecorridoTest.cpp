// Las partes de un SVG unidas a valores, el carrusel y la tarjeta en manos de una persona, desde la página
// del editor contra el servidor de pruebas, con los medios servidos por HTTP en 127.0.0.1: un clic en la
// imagen SVG enseña sus tres vínculos (color por reglas, color en una escala y el valor escrito) y una prueba
// tecleada marca la regla que se cumple y mueve el marcador de la escala; un clic en el carrusel enseña sus
// cinco imágenes, "Después" mueve la primera y "Vertical" cambia los nombres del sentido; un clic en la
// tarjeta enseña sus seis estilos, el puntero sobre uno lo anima, el título tecleado cambia las seis y un
// color de la paleta se marca. Con las animaciones puestas y la comprobación de que lo que enseña la ventana
// es lo que pinta de nuevo el mismo estado.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "Recorrido.h"
#include "RecorridoEditor.h"
#include "ServidorBackendPrueba.h"
#include "ServidorFijoPrueba.h"

#include "Diagrama/Documento/ElementoCarrusel.h"
#include "Diagrama/Documento/ElementoImagen.h"
#include "Diagrama/Documento/ElementoTarjeta.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Escena/SvgVinculado.h"
#include "Diagrama/Escena/TarjetaDiagrama.h"
#include "Editor/Lienzo/LienzoEditor.h"
#include "Editor/Pagina/CuerpoEditor.h"
#include "Editor/Pagina/DiagramaEditorScreen.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/EditorEscala.h"
#include "Editor/Propiedades/FilaDesplegable.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionCarrusel.h"
#include "Editor/Propiedades/SeccionEfectosImagen.h"
#include "Editor/Propiedades/SeccionTarjeta.h"
#include "Editor/Propiedades/SeccionVinculosSvg.h"
#include "Editor/Propiedades/SeccionesPropiedades.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Cajas/AlmacenCajas.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace VinculosCarruselTarjetaRecorridoTest {

// Una bomba (un grupo con su piloto), un tubo y la lectura de la presión.
const char* const planta =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 240">)"
    R"(<rect width="400" height="240" fill="#f4f6f9"/>)"
    R"(<g id="bomba"><circle cx="90" cy="120" r="60" fill="#9e9e9e"/></g>)"
    R"(<rect id="tubo" x="150" y="105" width="200" height="30" fill="#bbbbbb"/>)"
    R"(<text id="presion" x="250" y="80" font-size="36" text-anchor="middle">0</text></svg>)";

// Una foto de 160 × 120 en cuatro franjas, en PNG.
QByteArray fotoPng()
{
    QImage imagen(160, 120, QImage::Format_RGB32);
    QPainter p(&imagen);
    const QRgb franjas[] = {0xFF2B7FD8, 0xFF29B6A8, 0xFFF6C344, 0xFFE53935};
    for (int i = 0; i < 4; ++i)
        p.fillRect(QRect(i * 40, 0, 40, 120), QColor::fromRgba(franjas[i]));
    p.end();
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    imagen.save(&b, "PNG");
    return bytes;
}

std::string fuente(int parametro, const char* nombre)
{
    return R"({"controlUuid":"planta","parametroId":)" + std::to_string(parametro) + R"(,"nombre":")" +
           nombre + R"("})";
}

std::string documento(const QString& svg, const QString& fotos)
{
    const std::string presion = fuente(1, "Presión");
    std::string imagenes;
    for (int i = 1; i <= 5; ++i)
        imagenes +=
            (i > 1 ? "," : "") + ("\"" + fotos.toStdString() + "/foto%20" + std::to_string(i) + ".png\"");
    return R"({"version":1,"pantallaInicialId":"p1","pantallas":[{"id":"p1","nombre":"Sala de bombas","elementos":[)"
           R"({"id":"svg","tipo":"imagen","marco":{"x":40,"y":40,"ancho":400,"alto":240},"url":")" +
           svg.toStdString() +
           R"(/planta.svg","vinculos":[)"
           R"({"idSvg":"bomba","modo":"color","fuente":)" +
           presion +
           R"(,"reglas":[{"operador":"igual","valor":0,"color":4288585374},)"
           R"({"operador":"entre","valor":1,"valor2":5,"color":4282622023}]},)"
           R"({"idSvg":"tubo","modo":"escala","fuente":)" +
           presion +
           R"(,"escala":{"minimo":0,"maximo":10,"colores":[4281040856,4293212469]}},)"
           R"({"idSvg":"presion","modo":"valor","decimales":1,"fuente":)" +
           presion +
           R"(}]},)"
           R"({"id":"car","tipo":"carrusel","marco":{"x":40,"y":340,"ancho":480,"alto":200},"imagenes":[)" +
           imagenes +
           R"(]},)"
           R"({"id":"tj","tipo":"tarjeta","marco":{"x":620,"y":60,"ancho":240,"alto":320},)"
           R"("titulo":"Bombas","descripcion":"Dos en paralelo","estilo":"ola","icono":{"icono":"bomba"}})"
           R"(]}]})";
}

class VinculosCarruselTarjetaRecorrido : public RecorridoPropiedades
{
protected:
    void SetUp() override
    {
        olvidarTextosSvg();
        _svg.responder(200, planta, "image/svg+xml");
        _fotos.responder(200, fotoPng(), "image/png");
        const std::string correo = correoDelProceso("recorrido-vinculos");
        ASSERT_NO_FATAL_FAILURE(
            prepararEnlace(correo,
                           "INSERT INTO public.instalaciones (nombre) VALUES ('Sala del recorrido de "
                           "vínculos') RETURNING id",
                           "Bombas", documento(_svg.url().toString(), _fotos.url().toString())));
        ASSERT_NO_FATAL_FAILURE(abrirEditor(u"Bombas"_s, QSize(1500, 1000)));
    }
    void TearDown() override
    {
        RecorridoPropiedades::TearDown();
        olvidarTextosSvg();
    }

    ServidorFijoPrueba _svg;
    ServidorFijoPrueba _fotos;
};

TEST_F(VinculosCarruselTarjetaRecorrido, TresVinculosCincoImagenesYLasMiniaturasDeLaTarjeta)
{
    // La imagen SVG: sus tres vínculos, cada uno en su tarjeta, y un solo campo de prueba.
    ASSERT_NO_FATAL_FAILURE(
        elegirEnLienzo(QPointF(240, 160), u"svg"_s, u"vinculo_svg_2"_s, "la sección del SVG no se ve"));
    auto* entrada = fila<QLabel>(u"svg_entrada"_s);
    ASSERT_TRUE(entrada);
    ASSERT_TRUE(hasta([&] { return entrada->text().startsWith(u"Une partes del dibujo"_s); }));
    auto* bomba = fila<Propiedades::TarjetaVinculo>(u"vinculo_svg_0"_s);
    auto* tubo = fila<Propiedades::TarjetaVinculo>(u"vinculo_svg_1"_s);
    auto* presion = fila<Propiedades::TarjetaVinculo>(u"vinculo_svg_2"_s);
    ASSERT_TRUE(bomba && tubo && presion);
    EXPECT_EQ(bomba->reglas().size(), 2);
    EXPECT_TRUE(tubo->escala()->isVisible());
    EXPECT_TRUE(presion->decimales()->isVisible());
    EXPECT_EQ(presion->decimales()->desplegable()->textoMostrado(), u"1 decimal"_s);
    EXPECT_FALSE(bomba->aviso()->isVisible());
    auto* prueba = fila<Propiedades::CampoPrueba>(u"prueba_svg_svg_planta#1"_s);
    ASSERT_TRUE(prueba);
    EXPECT_FALSE(panel()->findChildren<DesplegableEditor*>().isEmpty());

    // 3 cumple la segunda regla (entre 1 y 5) y lleva el marcador de la escala de 0..10 a 0,3.
    clic(prueba->linea());
    teclear(u"3"_s);
    avanzar(400ms);
    bomba = fila<Propiedades::TarjetaVinculo>(u"vinculo_svg_0"_s);
    tubo = fila<Propiedades::TarjetaVinculo>(u"vinculo_svg_1"_s);
    ASSERT_TRUE(hasta([&] { return bomba->reglas()[1]->marca() == 1; }));
    EXPECT_FALSE(bomba->reglas()[0]->cumplida());
    ASSERT_TRUE(tubo->escala()->barra()->posicionMarcador());
    EXPECT_NEAR(*tubo->escala()->barra()->posicionMarcador(), 0.3, 1e-9);
    avanzar(300ms);
    comprobarFotograma(u"svg"_s);
    aLaVista(bomba);
    avanzar(300ms);
    captura(u"svg"_s);

    // "Añadir condición" en la bomba: la última empieza en 1, la nueva es igual a 2; un paso.
    const qsizetype pasos = c()->pasosDeshacer();
    clic(bomba->anadir());
    avanzar(300ms);
    auto imagen = elemento<ElementoImagen>(u"svg"_s);
    ASSERT_EQ(imagen->vinculos()[0].reglas().size(), 3);
    EXPECT_DOUBLE_EQ(imagen->vinculos()[0].reglas()[2].valor().valor(), 2);
    EXPECT_EQ(c()->pasosDeshacer(), pasos + 1);

    // El carrusel: cinco filas con su nombre sin escapes; "Después" baja la primera.
    clicLienzo(QPointF(280, 440));
    ASSERT_EQ(c()->idsSeleccionados(), QStringList{u"car"_s});
    const auto clave = [&](int i) -> QString {
        return u"img_car_"_s + QString::number(i) + u"_"_s +
               elemento<ElementoCarrusel>(u"car"_s)->imagenes()[i];
    };
    Propiedades::FilaImagenCarrusel* primera = nullptr;
    ASSERT_TRUE(hasta([&] { return (primera = fila<Propiedades::FilaImagenCarrusel>(clave(0))) != nullptr; }))
        << "la sección del carrusel no se ve";
    for (int i = 0; i < 5; ++i) {
        auto* f = fila<Propiedades::FilaImagenCarrusel>(clave(i));
        ASSERT_TRUE(f) << i;
        EXPECT_EQ(f->texto(), QString::number(i + 1) + u" · foto "_s + QString::number(i + 1) + u".png"_s);
    }
    EXPECT_FALSE(primera->antes()->isEnabled());
    clic(primera->despues());
    avanzar(400ms);
    const QStringList imagenes = elemento<ElementoCarrusel>(u"car"_s)->imagenes();
    EXPECT_TRUE(imagenes[0].endsWith(u"foto%202.png"_s));
    EXPECT_TRUE(imagenes[1].endsWith(u"foto%201.png"_s));
    EXPECT_EQ(fila<Propiedades::FilaImagenCarrusel>(clave(1))->texto(), u"2 · foto 1.png"_s);
    elegirEn(fila<Propiedades::FilaDesplegable>(u"car_eje"_s)->desplegable(), 1);
    EXPECT_EQ(elemento<ElementoCarrusel>(u"car"_s)->eje(), EjeCarrusel::vertical);
    ASSERT_TRUE(hasta([&] {
        auto* s = fila<Propiedades::FilaDesplegable>(u"car_sentido"_s);
        return s && s->desplegable()->textoMostrado() == u"Hacia arriba";
    }));
    avanzar(400ms);
    comprobarFotograma(u"carrusel"_s);
    aLaVista(fila<Propiedades::FilaImagenCarrusel>(clave(0)));
    avanzar(400ms);
    captura(u"carrusel"_s);

    // La tarjeta: seis miniaturas vivas, tres por fila; el puntero sobre "Noche" la anima.
    Propiedades::SelectorEstiloTarjeta* estilos = nullptr;
    ASSERT_NO_FATAL_FAILURE(elegirEnLienzo(QPointF(740, 120), u"tj"_s, u"tarjeta_estilos"_s,
                                           "la sección de la tarjeta no se ve", &estilos));
    // Recién elegida, la columna se pinta entera: el fotograma se comprueba antes de desplazarla.
    avanzar(400ms);
    comprobarFotograma(u"tarjeta"_s);
    aLaVista(estilos);
    avanzar(300ms);
    ASSERT_EQ(estilos->miniaturas().size(), 6);
    EXPECT_TRUE(estilos->miniaturas()[0]->actual());
    Propiedades::MiniaturaViva* noche = estilos->miniaturas()[5]->viva();
    mover(noche, QPoint(noche->width() / 2, noche->height() / 3));
    ASSERT_TRUE(hasta([&] { return noche->enVivo(); })) << "el puntero encima no la anima";
    avanzar(300ms);
    captura(u"tarjeta_encima"_s);
    mover(fila(u"tarjeta_ayuda_estilo"_s));
    ASSERT_TRUE(hasta([&] { return !noche->enVivo(); }));

    // El título tecleado llega a las seis; "Morado" de la paleta se marca.
    auto* titulo = fila<Propiedades::CampoTexto>(u"tarjeta_titulo_tj"_s);
    ASSERT_TRUE(titulo);
    clic(titulo->linea());
    titulo->linea()->end(false);
    teclear(u" de agua"_s);
    avanzar(300ms);
    EXPECT_EQ(elemento<ElementoTarjeta>(u"tj"_s)->titulo(), u"Bombas de agua"_s);
    for (auto* m : estilos->miniaturas())
        EXPECT_EQ(m->viva()->vista()->tarjeta().titulo(), u"Bombas de agua"_s);
    auto* paleta = fila<Propiedades::PaletaTarjeta>(u"tarjeta_paleta"_s);
    ASSERT_TRUE(paleta);
    clic(paleta->muestras()[4]);
    avanzar(400ms);
    EXPECT_EQ(elemento<ElementoTarjeta>(u"tj"_s)->color(), 0xFF7A4FD6u);
    EXPECT_TRUE(fila<Propiedades::PaletaTarjeta>(u"tarjeta_paleta"_s)->muestras()[4]->actual());
    aLaVista(estilos);
    avanzar(400ms);
    captura(u"tarjeta"_s);
}

} // namespace VinculosCarruselTarjetaRecorridoTest
