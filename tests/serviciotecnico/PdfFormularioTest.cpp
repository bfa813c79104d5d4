// El PDF de una respuesta procesada que hace el servidor local, abierto con Qt Pdf como lo abriría quien lo
// descarga: páginas de un formulario largo, el texto de cada respuesta con sus acentos, el color de la
// cabecera y los trazos de una firma en una página pintada, y un estilo vacío o un logo que falta con lo de
// por omisión. Y el lector del estilo con las reglas de colores del constructor.

#include "EstiloPdfFormulario.h"
#include "GeneradorPdfFormulario.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace PdfFormularioPrueba {

// Un formulario de `secciones` secciones con `campos` campos de texto cada una, y sus respuestas.
DatosPdfFormulario formulario(int secciones, int campos, const std::string& valor)
{
    DatosPdfFormulario d;
    d.respuestaId = "r-0001";
    d.formularioNombre = "Revisión de caldera";
    d.fecha = "05/03/2025  09:07";
    Json lista = Json::array();
    d.respuestas = Json::object();
    for (int s = 0; s < secciones; ++s) {
        Json elementos = Json::array();
        for (int c = 0; c < campos; ++c) {
            const std::string id = "c" + std::to_string(s) + "_" + std::to_string(c);
            elementos.push_back(Json{{"id", id}, {"tipo", "texto"}, {"etiqueta", "Campo " + id}});
            d.respuestas[id] = Json{{"campo_id", id}, {"tipo", "texto"}, {"valor", valor + " " + id}};
        }
        lista.push_back(Json{{"id", "s" + std::to_string(s)},
                             {"titulo", "Sección " + std::to_string(s)},
                             {"elementos", elementos}});
    }
    d.estructura = Json{{"version", 1}, {"secciones", lista}};
    d.estilo = EstiloPdf::leer(d.estructura);
    return d;
}

struct Documento
{
    explicit Documento(const std::string& pdf) : bytes(QByteArray(pdf.data(), qsizetype(pdf.size())))
    {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        documento.load(&buffer);
    }
    QString texto()
    {
        QString t;
        for (int p = 0; p < documento.pageCount(); ++p)
            t += documento.getAllText(p).text() + u'\n';
        return t;
    }
    QImage pagina(int p) { return documento.render(p, QSize(595, 842)); }

    QByteArray bytes;
    QBuffer buffer;
    QPdfDocument documento;
};

std::string png(const QImage& imagen)
{
    QByteArray b;
    QBuffer buffer(&b);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return b.toStdString();
}

// Una firma: trazos de un azul que nada más del documento usa, sobre fondo transparente.
constexpr QRgb azulFirma = 0xFF0033CC;

std::string firma()
{
    QImage imagen(300, 120, QImage::Format_ARGB32);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setPen(QPen(QColor::fromRgba(azulFirma), 6));
    p.drawLine(20, 100, 150, 20);
    p.drawLine(150, 20, 280, 100);
    p.end();
    return png(imagen);
}

bool parecido(QRgb a, QRgb b, int tolerancia = 12)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerancia && std::abs(qGreen(a) - qGreen(b)) <= tolerancia &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerancia;
}

// Los píxeles pintados (opacos) de un color en una zona; lo que la página no pinta queda transparente.
int cuantos(const QImage& imagen, QRgb color, QRect zona = {}, int tolerancia = 40)
{
    if (zona.isNull())
        zona = imagen.rect();
    int n = 0;
    for (int y = zona.top(); y <= zona.bottom(); ++y)
        for (int x = zona.left(); x <= zona.right(); ++x) {
            const QRgb p = imagen.pixel(x, y);
            n += qAlpha(p) > 200 && parecido(p, color, tolerancia);
        }
    return n;
}

} // namespace PdfFormularioPrueba

using namespace PdfFormularioPrueba;

// Un formulario largo ocupa varias páginas, y cada respuesta se lee entera con sus acentos en alguna de
// ellas, también las de la otra parte, los nombres de los archivos y el pie con el id y el número de página.
TEST(PdfFormulario, UnFormularioLargoTieneTodasSusRespuestas)
{
    DatosPdfFormulario d = formulario(6, 12, "Válvula ñandú");
    d.estructura["secciones"][5]["elementos"].push_back(
        Json{{"id", "fotos"}, {"tipo", "archivo"}, {"etiqueta", "Fotos"}});
    d.estructura["secciones"][5]["elementos"].push_back(Json{
        {"id", "conforme"}, {"tipo", "texto"}, {"etiqueta", "Conformidad"}, {"rellena_por", "receptor"}});
    d.respuestas["fotos"] =
        Json{{"tipo", "archivo"},
             {"valor",
              Json::array({Json{{"nombre", "placa_trasera.jpg"}}, Json{{"nombre", "informe_técnico.pdf"}}})}};
    d.respuestasReceptor = Json{{"conforme", Json{{"tipo", "texto"}, {"valor", "Conforme, señor Muñoz"}}}};
    Documento doc(GeneradorPdf::generar(d));
    ASSERT_EQ(doc.documento.status(), QPdfDocument::Status::Ready);
    EXPECT_GE(doc.documento.pageCount(), 3);
    const QString texto = doc.texto();
    for (int s = 0; s < 6; ++s)
        for (int c = 0; c < 12; ++c) {
            const QString id = u"c%1_%2"_s.arg(s).arg(c);
            EXPECT_TRUE(texto.contains(u"Válvula ñandú "_s + id)) << id.toStdString();
            EXPECT_TRUE(texto.contains(u"Campo "_s + id)) << id.toStdString();
        }
    for (const QString& t :
         {u"Sección 5"_s, u"placa_trasera.jpg"_s, u"informe_técnico.pdf"_s, u"Conforme, señor Muñoz"_s,
          u"Revisión de caldera"_s, u"05/03/2025"_s, u"Resp. ID: r-0001"_s, u"Página 3"_s})
        EXPECT_TRUE(texto.contains(t)) << t.toStdString();
    // Una respuesta más larga que una página sigue en la siguiente, línea a línea, sin perder ninguna.
    DatosPdfFormulario largo = formulario(1, 1, "");
    std::string mucho;
    for (int i = 0; i < 400; ++i)
        mucho += "línea" + std::to_string(i) + "\n";
    largo.respuestas["c0_0"]["valor"] = mucho;
    Documento docLargo(GeneradorPdf::generar(largo));
    EXPECT_GE(docLargo.documento.pageCount(), 5);
    const QString textoLargo = docLargo.texto();
    for (int i = 0; i < 400; i += 37)
        EXPECT_TRUE(textoLargo.contains(QRegularExpression(u"línea"_s + QString::number(i) + u"(?!\\d)"_s)))
            << i;
    EXPECT_TRUE(textoLargo.contains(u"línea399"_s));
}

// La banda de cabecera lleva el color del estilo y una firma se pinta con sus trazos, sin tapar con negro lo
// transparente; el logo va en la banda, a la derecha.
TEST(PdfFormulario, CabeceraFirmaYLogo)
{
    DatosPdfFormulario d = formulario(1, 2, "Texto");
    d.estructura["pdf_estilo"] = Json{{"color_cabecera", "#1565C0"}, {"nombre_empresa", "Velmora"}};
    d.estructura["secciones"][0]["elementos"].push_back(
        Json{{"id", "firma"}, {"tipo", "firma"}, {"etiqueta", "Firma del técnico"}});
    d.respuestas["firma"] = Json{{"tipo", "firma"}, {"valor", "firma_adjunta"}};
    d.estilo = EstiloPdf::leer(d.estructura);
    d.firmas["firma"] = firma();
    QImage logo(200, 100, QImage::Format_ARGB32);
    logo.fill(QColor(0x00, 0xCC, 0x44));
    d.logo = png(logo);
    Documento doc(GeneradorPdf::generar(d));
    ASSERT_EQ(doc.documento.status(), QPdfDocument::Status::Ready);
    const QImage pagina = doc.pagina(0);
    EXPECT_TRUE(parecido(pagina.pixel(8, 8), 0xFF1565C0)) << std::hex << pagina.pixel(8, 8);
    EXPECT_TRUE(doc.texto().contains(u"VELMORA"_s));
    // El logo, en la mitad derecha de la banda.
    EXPECT_GT(cuantos(pagina, 0xFF00CC44, QRect(400, 0, 195, 104)), 500);
    EXPECT_EQ(cuantos(pagina, 0xFF00CC44, QRect(0, 0, 380, 104)), 0);
    // Los trazos de la firma, bajo la cabecera; lo transparente de la firma deja ver el blanco de la página.
    const int trazos = cuantos(pagina, azulFirma, QRect(0, 110, 595, 700));
    EXPECT_GT(trazos, 200);
    EXPECT_EQ(cuantos(pagina, 0xFF000000, QRect(0, 110, 595, 700), 8), 0);
    EXPECT_FALSE(doc.texto().contains(u"Firma adjunta"_s));
}

// Una firma cuyos trazos solo ocupan una esquina de su lienzo se pinta en el mismo sitio y del mismo tamaño
// que con el lienzo entero (del lienzo solo va al PDF lo que no es transparente): un cuadrado en (500, 120)
// de 60 × 50 de un lienzo de 600 × 180, a la escala de la firma (240 de ancho, 0,4), queda a 40 + 200 puntos
// del borde y mide 24 × 20; y una firma toda transparente no pinta nada.
TEST(PdfFormulario, LaFirmaSePintaEnSuSitioConSoloSusTrazos)
{
    const auto conFirma = [](const QImage& imagen) {
        DatosPdfFormulario d = formulario(1, 1, "Texto");
        d.estructura["secciones"][0]["elementos"].push_back(
            Json{{"id", "firma"}, {"tipo", "firma"}, {"etiqueta", "Firma del técnico"}});
        d.respuestas["firma"] = Json{{"tipo", "firma"}, {"valor", "firma_adjunta"}};
        d.estilo = EstiloPdf::leer(d.estructura);
        d.firmas["firma"] = png(imagen);
        return GeneradorPdf::generar(d);
    };
    QImage lienzo(600, 180, QImage::Format_ARGB32);
    lienzo.fill(Qt::transparent);
    {
        QPainter p(&lienzo);
        p.fillRect(QRect(500, 120, 60, 50), QColor(azulFirma));
    }
    Documento doc(conFirma(lienzo));
    ASSERT_EQ(doc.documento.status(), QPdfDocument::Status::Ready);
    const QImage pagina = doc.pagina(0);
    QRect caja;
    for (int y = 110; y < pagina.height(); ++y)
        for (int x = 0; x < pagina.width(); ++x)
            if (parecido(pagina.pixel(x, y), azulFirma, 40))
                caja |= QRect(x, y, 1, 1);
    ASSERT_FALSE(caja.isEmpty());
    EXPECT_NEAR(caja.left(), 240, 1);
    EXPECT_NEAR(caja.width(), 24, 1);
    EXPECT_NEAR(caja.height(), 20, 1);

    QImage vacia(600, 180, QImage::Format_ARGB32);
    vacia.fill(Qt::transparent);
    Documento sinTrazos(conFirma(vacia));
    ASSERT_EQ(sinTrazos.documento.status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(cuantos(sinTrazos.pagina(0), azulFirma, QRect(0, 110, 595, 700)), 0);
    EXPECT_FALSE(sinTrazos.texto().contains(u"Firma adjunta"_s));
}

// Sin estilo, la cabecera y los títulos de sección en el rojo de la marca y el subtítulo por omisión; un logo
// que no es un PNG (o que falta) no impide el documento, y una firma sin su imagen se dice con texto.
TEST(PdfFormulario, EstiloVacioYLogoQueFalta)
{
    for (const char* logo : {"", "no es un png"}) {
        SCOPED_TRACE(logo);
        DatosPdfFormulario d = formulario(1, 1, "Algo");
        d.estructura["secciones"][0]["elementos"].push_back(
            Json{{"id", "firma"}, {"tipo", "firma"}, {"etiqueta", "Firma"}});
        d.respuestas["firma"] = Json{{"tipo", "firma"}, {"valor", "firma_adjunta"}};
        d.logo = logo;
        Documento doc(GeneradorPdf::generar(d));
        ASSERT_EQ(doc.documento.status(), QPdfDocument::Status::Ready);
        const QImage pagina = doc.pagina(0);
        EXPECT_TRUE(parecido(pagina.pixel(8, 8), 0xFFBE2918));
        EXPECT_TRUE(parecido(pagina.pixel(585, 100), 0xFFBE2918));
        // Los títulos de sección, en el mismo rojo, bajo la cabecera.
        EXPECT_GT(cuantos(pagina, 0xFFBE2918, QRect(0, 110, 595, 300)), 20);
        const QString texto = doc.texto();
        EXPECT_TRUE(texto.contains(u"Resumen del formulario (Consolidado)"_s));
        EXPECT_TRUE(texto.contains(u"Firma adjunta"_s));
    }
}

// El lector del estilo, con las reglas de colores y textos del constructor.
TEST(PdfFormulario, LectorDelEstilo)
{
    const struct
    {
        Json valor;
        std::uint32_t color;
    } colores[] = {
        {4290652440u, 0xFFBE2918u}, {"#BE2918", 0xFFBE2918u},    {"BE2918", 0xFFBE2918u},
        {"FFBE2918", 0xFFBE2918u},  {"0xFFBE2918", 0xFFBE2918u}, {"0xBE2918", 0x00BE2918u},
        {"123456", 0x0001E240u},    {"", 0xFFFFF3CCu},           {"rojo", 0xFFFFF3CCu},
        {" #1565c0 ", 0xFF1565C0u}, {-1, 0xFFFFFFFFu},           {Json::array(), 0xFFFFF3CCu},
    };
    for (const auto& c : colores) {
        SCOPED_TRACE(c.valor.dump());
        EXPECT_EQ(EstiloPdf::colorDesdeJson(c.valor), c.color);
        const EstiloPdfFormulario e =
            EstiloPdf::leer(Json{{"pdf_estilo", Json{{"color_cabecera", c.valor}}}});
        EXPECT_EQ(e.colorCabecera, c.color);
        EXPECT_EQ(e.colorSeccion, EstiloPdfFormulario::rojoMarca);
    }
    for (const Json& estructura :
         {Json(), Json("texto"), Json{{"pdf_estilo", "x"}},
          Json{{"pdf_estilo", Json{{"color_cabecera", nullptr}, {"subtitulo", nullptr}}}}}) {
        const EstiloPdfFormulario e = EstiloPdf::leer(estructura);
        EXPECT_EQ(e.colorCabecera, EstiloPdfFormulario::rojoMarca);
        EXPECT_EQ(e.subtitulo, "Resumen del formulario (Consolidado)");
        EXPECT_TRUE(e.nombreEmpresa.empty() && e.textoPie.empty() && e.logoPath.empty());
    }
    const EstiloPdfFormulario e =
        EstiloPdf::leer(Json{{"pdf_estilo", Json{{"subtitulo", 12},
                                                 {"nombre_empresa", "Ñu S.L."},
                                                 {"texto_pie", ""},
                                                 {"logo_path", "logos/f/logo.png"}}}});
    EXPECT_EQ(e.subtitulo, "12");
    EXPECT_EQ(e.nombreEmpresa, "Ñu S.L.");
    EXPECT_EQ(e.logoPath, "logos/f/logo.png");
}
