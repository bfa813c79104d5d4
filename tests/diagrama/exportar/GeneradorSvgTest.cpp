// El SVG de una pantalla: números, ids, pinturas y degradados, la caja con su borde por dentro, las
// formas, la sombra en PNG, el texto como texto con los mismos cortes de línea que el visor, las fuentes
// dentro o fuera, lo que va como captura, los SVG de fuera limpios y las descargas de medios contra un
// servidor HTTP local (bien, 404, lenta, demasiado grande, reintentada en la exportación siguiente). Cada
// documento se lee como XML y, pintado de nuevo, se parece a lo que pinta el visor.

#include "../escena/ApoyoEscena.h"
#include "Esperar.h"
#include "RelojFalso.h"

#include "Diagrama/Escena/DisposicionTexto.h"
#include "Diagrama/Escena/ValoresElemento.h"
#include "Diagrama/Exportar/GeneradorSvg.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace GeneradorSvgTestInterno {

// Servidor HTTP de la prueba: por ruta, un estado y un cuerpo, o nada (no contesta nunca). Cuenta las
// peticiones de cada ruta.
class ServidorMedios : public QTcpServer
{
public:
    struct Respuesta
    {
        int estado = 200;
        QByteArray cuerpo;
        bool contesta = true;
    };

    ServidorMedios()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] { atender(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString url(const QString& ruta) const
    {
        return u"http://127.0.0.1:"_s + QString::number(serverPort()) + ruta;
    }
    void fijar(const QString& ruta, Respuesta r) { _rutas.insert(ruta, std::move(r)); }
    int pedidas(const QString& ruta) const { return _pedidas.value(ruta); }

private:
    void atender(QTcpSocket* s)
    {
        QByteArray& b = _bufer[s];
        b += s->readAll();
        if (!b.contains("\r\n\r\n"))
            return;
        const QString ruta = QString::fromLatin1(b.split(' ').value(1));
        _bufer.remove(s);
        ++_pedidas[ruta];
        const Respuesta r = _rutas.value(ruta, Respuesta{404, "no", true});
        if (!r.contesta)
            return;
        s->write("HTTP/1.1 " + QByteArray::number(r.estado) + " X\r\nContent-Length: " +
                 QByteArray::number(r.cuerpo.size()) + "\r\nConnection: close\r\n\r\n");
        s->write(r.cuerpo);
        s->disconnectFromHost();
    }

    QHash<QString, Respuesta> _rutas;
    QHash<QString, int> _pedidas;
    QHash<QTcpSocket*, QByteArray> _bufer;
};

QByteArray pngDe(QColor color, QSize tam = QSize(8, 8))
{
    QImage i(tam, QImage::Format_ARGB32);
    i.fill(color);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "PNG");
    return b;
}

struct Salida
{
    QString svg;
    QStringList sinIncrustar;
};

// El SVG de una pantalla ya pintada por la escena (lo que el visor acaba de mostrar), a escala 2.
Salida generar(EscenaDiagrama* escena, const PantallaDiagrama& pantalla,
               const ContextoDiagrama& contexto = {}, const QString& carpetaFuentes = u"/nada"_s)
{
    GeneradorSvg g(
        contexto, pantalla, [escena] { return escena; }, 2);
    g.fijarCarpetaFuentes(carpetaFuentes);
    Salida s;
    s.svg = esperar(g.generar());
    s.sinIncrustar = g.sinIncrustar();
    return s;
}

Salida generarPintada(const PantallaDiagrama& pantalla, const ContextoDiagrama& contexto = {},
                      const QString& carpetaFuentes = u"/nada"_s)
{
    EscenaDiagrama escena(pantalla, contexto);
    ApoyoEscena::pintar(escena, 1);
    return generar(&escena, pantalla, contexto, carpetaFuentes);
}

// Lee el documento entero; vacío si está bien formado, si no el error.
QString errorXml(const QString& svg)
{
    QXmlStreamReader xml(svg);
    while (!xml.atEnd())
        xml.readNext();
    return xml.hasError() ? xml.errorString() : QString();
}

QStringList encontrar(const QString& svg, const QString& patron)
{
    QStringList r;
    auto it = QRegularExpression(patron).globalMatch(svg);
    while (it.hasNext())
        r.append(it.next().captured(0));
    return r;
}

// El grupo de ese id (de su apertura a su cierre en la misma línea).
QString grupo(const QString& svg, const QString& id)
{
    const QRegularExpression r(u"<g id=\""_s + QRegularExpression::escape(id) + u"\"[^\\n]*"_s);
    return r.match(svg).captured(0);
}

QImage pintarSvg(const QString& svg, QSize tam)
{
    QSvgRenderer r(svg.toUtf8());
    QImage i(tam, QImage::Format_ARGB32_Premultiplied);
    i.fill(Qt::black);
    QPainter p(&i);
    r.render(&p, QRectF(QPointF(), QSizeF(tam)));
    return i;
}

} // namespace GeneradorSvgTestInterno

TEST(GeneradorSvg, Numeros)
{
    const struct
    {
        double v;
        const char16_t* dos;
        const char16_t* tres;
    } casos[] = {{12.0, u"12", u"12.000"},     {3.14159, u"3.14", u"3.142"},   {0.004, u"0", u"0.004"},
                 {-0.004, u"0", u"-0.004"},    {-3, u"-3", u"-3.000"},         {12.5, u"12.5", u"12.500"},
                 {1.0 / 3, u"0.33", u"0.333"}, {0.5, u"0.5", u"0.500"},        {std::nan(""), u"0", u"0.000"},
                 {INFINITY, u"0", u"0.000"},   {128.0 / 255, u"0.5", u"0.502"}};
    for (const auto& c : casos) {
        EXPECT_EQ(GeneradorSvg::n(c.v), QString::fromUtf16(c.dos)) << c.v;
        EXPECT_EQ(GeneradorSvg::n3(c.v), QString::fromUtf16(c.tres)) << c.v;
    }
}

TEST(GeneradorSvg, IdsDeCapaUnicosDesdeElNombre)
{
    using namespace GeneradorSvgTestInterno;
    const struct
    {
        const char16_t* nombre;
        const char16_t* id;
    } casos[] = {{u"Bomba 1", u"Bomba_1"},
                 {u"1ª planta", u"e_1_planta"},
                 {u"Válvula (norte)", u"Válvula_norte"},
                 {u"__a--b__", u"a--b"},
                 {u"", u"e_"},
                 {u"Ñu & Co.", u"Ñu_Co"}};
    for (const auto& c : casos)
        EXPECT_EQ(GeneradorSvg::idDeNombre(QString::fromUtf16(c.nombre)), QString::fromUtf16(c.id));
    const PantallaDiagrama p = ApoyoEscena::pantalla(
        R"({"id":"a","tipo":"texto","nombreCapa":"Bomba 1","marco":{"x":0,"y":0,"ancho":80,"alto":40},"texto":"x"},)"
        R"({"id":"b","tipo":"texto","nombreCapa":"Bomba 1","marco":{"x":0,"y":50,"ancho":80,"alto":40},"texto":"y"},)"
        R"({"id":"c","tipo":"texto","marco":{"x":0,"y":100,"ancho":80,"alto":40},"texto":"Hola\nmundo"},)"
        R"({"id":"d","tipo":"forma","figura":"rombo","marco":{"x":0,"y":150,"ancho":80,"alto":40}})");
    const Salida s = generarPintada(p);
    EXPECT_EQ(errorXml(s.svg), QString());
    EXPECT_EQ(encontrar(s.svg, u"<g id=\"[^\"]*\""_s),
              (QStringList{u"<g id=\"Fondo\""_s, u"<g id=\"Bomba_1\""_s, u"<g id=\"Bomba_1_2\""_s,
                           u"<g id=\"Hola\""_s, u"<g id=\"Rombo\""_s}));
}

TEST(GeneradorSvg, NombreVisibleDeCadaTipoSinNombreDeCapa)
{
    const PantallaDiagrama p = ApoyoEscena::pantalla(
        R"({"id":"t","tipo":"texto","marco":{"x":0,"y":0,"ancho":80,"alto":40},"texto":"  Caldera\nnorte"},)"
        R"({"id":"tv","tipo":"texto","marco":{"x":0,"y":0,"ancho":80,"alto":40},"texto":"  "},)"
        R"({"id":"b","tipo":"boton","marco":{"x":0,"y":0,"ancho":80,"alto":40},"texto":"Abrir"},)"
        R"({"id":"bv","tipo":"boton","marco":{"x":0,"y":0,"ancho":80,"alto":40},"texto":""},)"
        R"({"id":"f","tipo":"forma","figura":"rombo","marco":{"x":0,"y":0,"ancho":80,"alto":40}},)"
        R"({"id":"iv","tipo":"imagen","url":"https://x/a.mp4","marco":{"x":0,"y":0,"ancho":80,"alto":40}},)"
        R"({"id":"is","tipo":"imagen","url":"https://x/a.svg","marco":{"x":0,"y":0,"ancho":80,"alto":40}},)"
        R"({"id":"ip","tipo":"imagen","url":"https://x/a.png","marco":{"x":0,"y":0,"ancho":80,"alto":40}},)"
        R"({"id":"ic","tipo":"icono","icono":{"icono":"bomba"},"marco":{"x":0,"y":0,"ancho":80,"alto":40}},)"
        R"({"id":"k","tipo":"contenedor","huecos":3,"marco":{"x":0,"y":0,"ancho":80,"alto":40}},)"
        R"({"id":"ti","tipo":"tiempo","marco":{"x":0,"y":0,"ancho":80,"alto":40}},)"
        R"({"id":"ve","tipo":"vencimiento","marco":{"x":0,"y":0,"ancho":80,"alto":40}},)"
        R"({"id":"g","tipo":"grafica","marco":{"x":0,"y":0,"ancho":80,"alto":40}},)"
        R"({"id":"u","tipo":"raro","marco":{"x":0,"y":0,"ancho":80,"alto":40}},)"
        R"({"id":"n","tipo":"grafica","nombreCapa":" Curva ","marco":{"x":0,"y":0,"ancho":80,"alto":40}})");
    const struct
    {
        const char16_t* id;
        const char16_t* nombre;
    } casos[] = {{u"t", u"Caldera"},        {u"tv", u"Texto vacío"},
                 {u"b", u"Botón · Abrir"},  {u"bv", u"Botón"},
                 {u"f", u"Rombo"},          {u"iv", u"Vídeo"},
                 {u"is", u"SVG"},           {u"ip", u"Imagen"},
                 {u"ic", u"Icono · bomba"}, {u"k", u"Contenedor (3 huecos)"},
                 {u"ti", u"Exterior"},      {u"ve", u"Vencimiento"},
                 {u"g", u"Gráfica"},        {u"u", u"Elemento"},
                 {u"n", u"Curva"}};
    ASSERT_EQ(p.elementos().size(), std::size(casos));
    for (const auto& c : casos) {
        const QString id = QString::fromUtf16(c.id);
        const auto e = std::find_if(p.elementos().begin(), p.elementos().end(),
                                    [&id](const PunteroElemento& x) { return x->id() == id; });
        ASSERT_NE(e, p.elementos().end()) << id.toStdString();
        EXPECT_EQ(GeneradorSvg::nombreElemento(**e), QString::fromUtf16(c.nombre)) << id.toStdString();
    }
}

TEST(GeneradorSvg, DocumentoCajaBordeFormaYDegradados)
{
    using namespace GeneradorSvgTestInterno;
    // Caja 100 × 50, radio 8, borde 4, relleno al 50 %; la misma con radio 1; una línea sin borde; una
    // forma con degradado lineal de ángulo 0 y otra radial animada; un degradado de un color y otro de
    // tres.
    const PantallaDiagrama p = ApoyoEscena::pantalla(
        R"({"id":"a","tipo":"texto","nombreCapa":"Caja","marco":{"x":10,"y":20,"ancho":100,"alto":50},"texto":"",)"
        R"("caja":{"relleno":2164195328,"bordeAncho":4,"radio":8,"bordeColor":4278190335}},)"
        R"({"id":"b","tipo":"texto","nombreCapa":"Radio uno","marco":{"x":10,"y":80,"ancho":100,"alto":50},"texto":"",)"
        R"("caja":{"relleno":4294901760,"bordeAncho":4,"radio":1}},)"
        R"({"id":"c","tipo":"forma","figura":"linea","nombreCapa":"Raya","marco":{"x":200,"y":10,"ancho":100,"alto":0},)"
        R"("caja":{"relleno":4278255360}},)"
        R"({"id":"d","tipo":"forma","figura":"rectangulo","nombreCapa":"Lineal","marco":{"x":200,"y":40,"ancho":100,"alto":50},)"
        R"("degradado":{"tipo":"lineal","colores":[4294901760,4278190335],"angulo":0}},)"
        R"({"id":"e","tipo":"forma","figura":"rectangulo","nombreCapa":"Radial","marco":{"x":200,"y":100,"ancho":100,"alto":50},)"
        R"("degradado":{"tipo":"radial","colores":[4294901760,2147483903,4278255360],"animado":true}},)"
        R"({"id":"f","tipo":"forma","figura":"rectangulo","nombreCapa":"Barrido","marco":{"x":200,"y":160,"ancho":100,"alto":50},)"
        R"("degradado":{"tipo":"barrido","colores":[4294901760,4278190335]}})",
        400, 320);
    const Salida s = generarPintada(p);
    ASSERT_EQ(errorXml(s.svg), QString());
    EXPECT_TRUE(s.svg.startsWith(
        u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
        u"xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"400\" height=\"320\" "
        u"viewBox=\"0 0 400 320\">\n<title>Pantalla</title>\n<defs>\n"_s))
        << s.svg.left(300).toStdString();
    EXPECT_TRUE(
        s.svg.contains(u"<g id=\"Fondo\"><rect width=\"400\" height=\"320\" fill=\"#ffffff\"/></g>"_s));
    EXPECT_EQ(
        grupo(s.svg, u"Caja"_s),
        u"<g id=\"Caja\" transform=\"translate(10 20)\"><rect width=\"100\" height=\"50\" rx=\"8\" "
        u"fill=\"#ff0000\" fill-opacity=\"0.502\"/><rect x=\"2\" y=\"2\" width=\"96\" height=\"46\" rx=\"6\" "
        u"fill=\"none\" stroke=\"#0000ff\" stroke-width=\"4\"/></g>"_s);
    EXPECT_EQ(
        grupo(s.svg, u"Radio_uno"_s),
        u"<g id=\"Radio_uno\" transform=\"translate(10 80)\"><rect width=\"100\" height=\"50\" rx=\"1\" "
        u"fill=\"#ff0000\"/><rect x=\"2\" y=\"2\" width=\"96\" height=\"46\" fill=\"none\" "
        u"stroke=\"#9e9e9e\" "
        u"stroke-width=\"4\"/></g>"_s);
    const QString raya = grupo(s.svg, u"Raya"_s);
    EXPECT_EQ(encontrar(raya, u"<path"_s).size(), 1) << raya.toStdString();
    EXPECT_TRUE(
        raya.contains(u"fill=\"none\" stroke=\"#00ff00\" stroke-width=\"1\" stroke-linecap=\"round\""_s))
        << raya.toStdString();
    // Los ids de los degradados del mismo contador: el barrido gasta el suyo aunque no se escribe.
    EXPECT_TRUE(
        s.svg.contains(u"<linearGradient id=\"degradado_0\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" "
                       u"y1=\"25\" x2=\"100\" y2=\"25\"><stop offset=\"0.000\" stop-color=\"#ff0000\"/>"
                       u"<stop offset=\"1.000\" stop-color=\"#0000ff\"/></linearGradient>"_s))
        << s.svg.toStdString();
    EXPECT_TRUE(
        s.svg.contains(u"<radialGradient id=\"degradado_1\" gradientUnits=\"userSpaceOnUse\" cx=\"67.5\" "
                       u"cy=\"25\" r=\"40\"><stop offset=\"0.000\" stop-color=\"#ff0000\"/><stop "
                       u"offset=\"0.500\" stop-color=\"#0000ff\" stop-opacity=\"0.502\"/><stop "
                       u"offset=\"1.000\" stop-color=\"#00ff00\"/></radialGradient>"_s));
    EXPECT_TRUE(grupo(s.svg, u"Lineal"_s).contains(u"fill=\"url(#degradado_0)\""_s));
    EXPECT_FALSE(s.svg.contains(u"degradado_2\""_s));
    // El barrido no tiene forma vectorial: va como captura de lo que pintó el visor.
    EXPECT_TRUE(grupo(s.svg, u"Barrido"_s)
                    .contains(u"<image x=\"0\" y=\"0\" width=\"100\" height=\"50\" "
                              u"preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64,"_s));
}

TEST(GeneradorSvg, UnColorDaUnaParadaEnCero)
{
    using namespace GeneradorSvgTestInterno;
    DegradadoRelleno g(TipoDegradado::lineal, {0xFFFF0000});
    const PantallaDiagrama p = ApoyoEscena::pantalla(
        R"({"id":"d","tipo":"forma","figura":"rectangulo","marco":{"x":0,"y":0,"ancho":100,"alto":50}})");
    // El lector no guarda degradados de un color: la pantalla lo lleva de fondo por código.
    const PantallaDiagrama conFondo = p.copyWith({.fondo = p.fondo().copyWith({.degradado = g})});
    const Salida s = generar(nullptr, conFondo);
    EXPECT_TRUE(s.svg.contains(u"<stop offset=\"0.000\" stop-color=\"#ff0000\"/></linearGradient>"_s))
        << s.svg.toStdString();
    EXPECT_TRUE(
        s.svg.contains(u"<g id=\"Fondo\"><rect width=\"400\" height=\"320\" fill=\"url(#degradado_0)\"/>"_s));
}

TEST(GeneradorSvg, SombraEnPngAlDobleYCapaConOpacidad)
{
    using namespace GeneradorSvgTestInterno;
    const PantallaDiagrama p = ApoyoEscena::pantalla(
        R"({"id":"a","tipo":"texto","nombreCapa":"Sombra","marco":{"x":40,"y":40,"ancho":100,"alto":50},"texto":"",)"
        R"("caja":{"relleno":4294967295,"sombra":6,"radio":4,"opacidad":0.5}})");
    const Salida s = generarPintada(p);
    const QString g = grupo(s.svg, u"Sombra"_s);
    ASSERT_TRUE(g.startsWith(u"<g id=\"Sombra\" transform=\"translate(40 40)\" opacity=\"0.500\"><image "_s))
        << g.toStdString();
    // El área: la caja bajada 0.6 s y crecida 3 σ + 2 por cada lado (σ = s, como en el visor).
    EXPECT_TRUE(
        g.contains(u"<image x=\"-20\" y=\"-16.4\" width=\"140\" height=\"90\" preserveAspectRatio=\"none\" "
                   u"opacity=\"1\" xlink:href=\"data:image/png;base64,"_s))
        << g.toStdString();
    const QString datos = QRegularExpression(u"base64,([A-Za-z0-9+/=]+)"_s).match(g).captured(1);
    const QImage sombra = QImage::fromData(QByteArray::fromBase64(datos.toLatin1()), "PNG");
    ASSERT_FALSE(sombra.isNull());
    EXPECT_EQ(sombra.size(), QSize(280, 180));
    // Oscura bajo la caja, transparente en los bordes del área.
    EXPECT_GT(qAlpha(sombra.pixel(140, 120)), 40);
    EXPECT_EQ(qAlpha(sombra.pixel(1, 1)), 0);
}

TEST(GeneradorSvg, TextoLineaALineaConLosCortesDelVisor)
{
    using namespace GeneradorSvgTestInterno;
    const QString texto = u"Temperatura de impulsión del circuito primario\n\nsegunda parte"_s;
    const PantallaDiagrama p = ApoyoEscena::pantalla(
        R"({"id":"t","tipo":"texto","nombreCapa":"Rótulo","marco":{"x":20,"y":30,"ancho":200,"alto":200},)"
        R"("texto":"Temperatura de impulsión del circuito primario\n\nsegunda parte",)"
        R"("estiloTexto":{"tamano":20,"alineacion":"centro","alineacionVertical":"arriba","color":4280361249}})");
    const Salida s = generarPintada(p);
    ASSERT_EQ(errorXml(s.svg), QString());
    const QString g = grupo(s.svg, u"Rótulo"_s);
    EXPECT_TRUE(g.contains(u"<g font-family=\"'Segoe UI', Roboto, Arial, sans-serif\" font-size=\"20\" "
                           u"fill=\"#212121\"><text "_s))
        << g.toStdString();
    // Las líneas del visor, una a una: la vacía no escribe nada pero la siguiente guarda su base.
    const EstiloTextoPintado e = estiloTextoDiagrama(EstiloTexto().copyWith({.tamano = 20}));
    const DisposicionTexto d = DisposicionTexto::disponer(texto, e.fuente, e.altoLinea, 0, 200);
    QStringList esperadas;
    QList<double> bases;
    for (const LineaDispuesta& l : d.lineas) {
        const QString t = DisposicionTexto::textoDe(texto, l).trimmed();
        if (!t.isEmpty()) {
            esperadas.append(t);
            bases.append(l.base);
        }
    }
    ASSERT_GE(d.lineas.size(), 4) << "el rótulo no se partió";
    EXPECT_EQ(esperadas.size(), d.lineas.size() - 1);
    const QRegularExpression linea(
        u"<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" textLength=\"([0-9.]+)\" "
        u"lengthAdjust=\"spacingAndGlyphs\" xml:space=\"preserve\">([^<]*)</text>"_s);
    QStringList escritas;
    QList<double> ys;
    for (auto it = linea.globalMatch(g); it.hasNext();) {
        const auto m = it.next();
        escritas.append(m.captured(4));
        ys.append(m.captured(2).toDouble());
    }
    EXPECT_EQ(escritas, esperadas);
    ASSERT_EQ(ys.size(), bases.size());
    for (qsizetype i = 0; i < ys.size(); ++i)
        EXPECT_NEAR(ys[i], bases[i], 0.006);
    // La línea tras la vacía queda dos altos de línea más abajo que la anterior.
    EXPECT_NEAR(ys.last() - ys[ys.size() - 2], 2 * e.altoLinea, 0.02);
    EXPECT_TRUE(s.sinIncrustar.isEmpty());
}

TEST(GeneradorSvg, FuentesConLicenciaDescargablesYSinFamilia)
{
    using namespace GeneradorSvgTestInterno;
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    QFile f(carpeta.filePath(u"Roboto_700_latin.ttf"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("fuente-negrita");
    f.close();
    const PantallaDiagrama p = ApoyoEscena::pantalla(
        R"({"id":"a","tipo":"texto","nombreCapa":"Futura","marco":{"x":0,"y":0,"ancho":300,"alto":40},"texto":"Sala",)"
        R"("estiloTexto":{"fuente":"Futura Bold Condensed BT","tamano":20}},)"
        R"({"id":"b","tipo":"texto","nombreCapa":"Negrita","marco":{"x":0,"y":50,"ancho":300,"alto":40},"texto":"Sala",)"
        R"("estiloTexto":{"fuente":"Roboto","negrita":true,"tamano":20}},)"
        R"({"id":"c","tipo":"texto","nombreCapa":"Cursiva","marco":{"x":0,"y":100,"ancho":300,"alto":40},"texto":"Sala",)"
        R"("estiloTexto":{"fuente":"Roboto","cursiva":true,"tamano":20}},)"
        R"({"id":"d","tipo":"texto","nombreCapa":"Comillas","marco":{"x":0,"y":150,"ancho":300,"alto":40},"texto":"a<b & \"c\"",)"
        R"("estiloTexto":{"fuente":"Lato","tamano":20}})");
    const Salida s = generarPintada(p, {}, carpeta.path());
    ASSERT_EQ(errorXml(s.svg), QString());
    const QString futura = grupo(s.svg, u"Futura"_s);
    EXPECT_TRUE(
        futura.contains(u"font-family=\"'Futura Bold Condensed BT', 'Futura Condensed', 'Roboto Condensed', "
                        u"'Arial Narrow', sans-serif\" font-size=\"20\" font-weight=\"700\""_s))
        << futura.toStdString();
    EXPECT_TRUE(futura.contains(u"textLength="_s));
    const QString negrita = grupo(s.svg, u"Negrita"_s);
    EXPECT_TRUE(
        negrita.contains(u"font-family=\"'Roboto', sans-serif\" font-size=\"20\" font-weight=\"700\""_s));
    EXPECT_FALSE(negrita.contains(u"textLength"_s));
    EXPECT_TRUE(grupo(s.svg, u"Cursiva"_s).contains(u"font-style=\"italic\""_s));
    EXPECT_TRUE(grupo(s.svg, u"Comillas"_s).contains(u">a&lt;b &amp; &quot;c&quot;</text>"_s));
    // La negrita de Roboto va dentro; su cursiva y Lato no tienen fichero; Futura nunca va dentro.
    EXPECT_TRUE(
        s.svg.contains(u"<defs>\n<style>@font-face{font-family:'Roboto';font-weight:700;font-style:normal;"
                       u"src:url(data:font/ttf;base64,"_s +
                       QString::fromLatin1(QByteArray("fuente-negrita").toBase64()) +
                       u") format('truetype');}</style>\n"_s));
    EXPECT_EQ(s.sinIncrustar, (QStringList{u"Futura Bold Condensed BT"_s, u"Roboto"_s, u"Lato"_s}));
}

TEST(GeneradorSvg, QueFaltaYQueVaComoCaptura)
{
    using namespace GeneradorSvgTestInterno;
    ApoyoEscena::Valores valores;
    valores.fijar(u"eq#7"_s, 1);
    const PantallaDiagrama p = ApoyoEscena::pantalla(
        R"({"id":"u","tipo":"raro","marco":{"x":0,"y":0,"ancho":10,"alto":10}},)"
        R"({"id":"o","tipo":"texto","nombreCapa":"Oculto","marco":{"x":0,"y":0,"ancho":50,"alto":20},"texto":"x",)"
        R"("estados":[{"fuente":{"controlUuid":"eq","parametroId":7},"operador":"igual","valor":1,"ocultar":true}]},)"
        R"({"id":"g","tipo":"grafica","nombreCapa":"Curva","marco":{"x":60,"y":60,"ancho":200,"alto":100}},)"
        R"({"id":"r","tipo":"texto","nombreCapa":"Girado","marco":{"x":10,"y":200,"ancho":80,"alto":20,"rotacion":30},"texto":"g"})");
    const ContextoDiagrama contexto = valores.contexto();
    EscenaDiagrama escena(p, contexto);
    ApoyoEscena::pintar(escena, 1);
    const Salida s = generar(&escena, p, contexto);
    ASSERT_EQ(errorXml(s.svg), QString());
    EXPECT_FALSE(s.svg.contains(u"id=\"Oculto\""_s)) << s.svg.toStdString();
    EXPECT_EQ(encontrar(s.svg, u"<g id="_s).size(), 3) << s.svg.toStdString();
    EXPECT_TRUE(
        grupo(s.svg, u"Curva"_s)
            .startsWith(
                u"<g id=\"Curva\" transform=\"translate(60 60)\"><image x=\"0\" y=\"0\" width=\"200\" "
                u"height=\"100\" preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64,"_s));
    EXPECT_TRUE(grupo(s.svg, u"Girado"_s)
                    .startsWith(u"<g id=\"Girado\" transform=\"translate(10 200) rotate(30 40 10)\">"_s));
    // Sin lo que pintó el visor, la gráfica no tiene de dónde salir: se queda fuera.
    const Salida sinVisor = generar(nullptr, p, contexto);
    EXPECT_FALSE(sinVisor.svg.contains(u"id=\"Curva\""_s));
    EXPECT_TRUE(sinVisor.svg.contains(u"id=\"Girado\""_s));
}

TEST(GeneradorSvg, FondoConPatronEsUnaCaptura)
{
    using namespace GeneradorSvgTestInterno;
    const PantallaDiagrama base = ApoyoEscena::pantalla("");
    const PantallaDiagrama p = PantallaDiagrama::desdeJson(
        ApoyoEscena::json(R"({"id":"p","tamano":{"ancho":400,"alto":320},"fondo":{"color":4294967295,)"
                          R"("patron":{"tipo":"rayas","color":4278190080}},"elementos":[]})"));
    ASSERT_TRUE(p.fondo().patron()) << "el patrón no se leyó";
    (void)base;
    const Salida s = generarPintada(p);
    EXPECT_TRUE(s.svg.contains(u"<g id=\"Fondo\"><image x=\"0\" y=\"0\" width=\"400\" height=\"320\" "
                               u"preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64,"_s))
        << s.svg.left(600).toStdString();
}

TEST(GeneradorSvg, SvgDeFueraLimpio)
{
    const QString sucio =
        u"<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        u"width=\"200px\" "
        u"height=\"100px\" onload=\"alert(1)\" fill=\"red\"><script>alert(2)</script>"
        u"<foreignObject><div xmlns=\"http://www.w3.org/1999/xhtml\">x</div></foreignObject>"
        u"<rect width=\"10\" height=\"10\" onclick=\"alert(3)\"/>"
        u"<image xlink:href=\"http://fuera.example/a.png\" width=\"5\" height=\"5\"/>"
        u"<use href=\"#r\"/><image href=\"data:image/png;base64,AAAA\"/><a href=\"javascript:alert(4)\"><text>t &amp; u</text></a></svg>"_s;
    const auto limpio = GeneradorSvg::svgAnidado(sucio, QRectF(1, 2, 30, 40), u"xMidYMid meet"_s);
    ASSERT_TRUE(limpio);
    const QString& l = *limpio;
    for (const auto* fuera : {u"script", u"foreignObject", u"onload", u"onclick", u"alert", u"fuera.example",
                              u"javascript", u"200px"})
        EXPECT_FALSE(l.contains(QString::fromUtf16(fuera))) << l.toStdString();
    EXPECT_TRUE(l.startsWith(
        u"<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        u"fill=\"red\" x=\"1\" y=\"2\" width=\"30\" height=\"40\" viewBox=\"0 0 200 100\" "
        u"preserveAspectRatio=\"xMidYMid meet\">"_s))
        << l.toStdString();
    EXPECT_TRUE(l.contains(u"<rect width=\"10\" height=\"10\">"_s));
    EXPECT_TRUE(l.contains(u"<use href=\"#r\">"_s));
    EXPECT_TRUE(l.contains(u"<image href=\"data:image/png;base64,AAAA\">"_s));
    EXPECT_TRUE(l.contains(u"<text>t &amp; u</text>"_s));
    QXmlStreamReader xml(l);
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Lo que no se lee como XML, o no tiene tamaño, no se anida.
    for (const auto* malo : {u"<svg width=\"1\" height=\"1\"><g></svg>", u"<html/>", u"no es xml",
                             u"<svg width=\"ancho\" height=\"1\"/>", u"<svg/>"})
        EXPECT_FALSE(GeneradorSvg::svgAnidado(QString::fromUtf16(malo), QRectF(0, 0, 1, 1), u"none"_s))
            << QString::fromUtf16(malo).toStdString();
    EXPECT_TRUE(GeneradorSvg::svgAnidado(u"<svg viewBox='0 0 5 5'/>"_s, QRectF(0, 0, 1, 1), u"none"_s)
                    ->contains(u"viewBox=\"0 0 5 5\""_s));
}

TEST(GeneradorSvg, TiposDeImagenPorSusPrimerosBytes)
{
    const struct
    {
        QByteArray bytes;
        const char16_t* tipo;
    } casos[] = {{QByteArray("\x89PNG\r"), u"image/png"},
                 {QByteArray("\x89PNG"), u""},
                 {QByteArray("\xFF\xD8\xFF\xE0"), u"image/jpeg"},
                 {QByteArray("GIF8"), u"image/gif"},
                 {QByteArray("RIFF\0\0\0\0WEBPV", 13), u"image/webp"},
                 {QByteArray("RIFF\0\0\0\0WEBP", 12), u""},
                 {QByteArray("<svg"), u""}};
    for (const auto& c : casos)
        EXPECT_EQ(GeneradorSvg::mime(c.bytes), QString::fromUtf16(c.tipo)) << c.bytes.toHex().toStdString();
}

TEST(GeneradorSvg, MediosDelServidorLocal)
{
    using namespace GeneradorSvgTestInterno;
    ServidorMedios servidor;
    const QByteArray verde = pngDe(Qt::green);
    servidor.fijar(u"/verde.png"_s, {200, verde, true});
    servidor.fijar(u"/sucio.svg"_s,
                   {200,
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><script>x()</script>"
                    "<rect width=\"10\" height=\"10\" fill=\"blue\" onload=\"y()\"/></svg>",
                    true});
    servidor.fijar(u"/roto.svg"_s, {200, "<svg viewBox=\"0 0 10 10\"><rect></svg>", true});
    DescargasSvg::instancia().olvidar();
    DescargasSvg::instancia().empezarExportacion();
    const std::string u = servidor.url({}).toStdString();
    const PantallaDiagrama p = ApoyoEscena::pantalla(
        R"({"id":"a","tipo":"imagen","nombreCapa":"Bien","marco":{"x":0,"y":0,"ancho":80,"alto":40},"url":")" +
        u +
        R"(/verde.png","ajuste":"contener"},)"
        R"({"id":"b","tipo":"imagen","nombreCapa":"Brillo","marco":{"x":0,"y":50,"ancho":80,"alto":40},"url":")" +
        u +
        R"(/verde.png","efectos":{"brillo":0.2}},)"
        R"({"id":"c","tipo":"imagen","nombreCapa":"Falta","marco":{"x":0,"y":100,"ancho":80,"alto":40},"url":")" +
        u +
        R"(/falta.png"},)"
        R"({"id":"d","tipo":"imagen","nombreCapa":"Sucio","marco":{"x":100,"y":0,"ancho":80,"alto":40},"url":")" +
        u +
        R"(/sucio.svg"},)"
        R"({"id":"e","tipo":"imagen","nombreCapa":"Roto","marco":{"x":100,"y":50,"ancho":80,"alto":40},"url":")" +
        u + R"(/roto.svg"})");
    const Salida s = generarPintada(p);
    ASSERT_EQ(errorXml(s.svg), QString());
    // Con sus propios bytes y su tipo, recortada a la caja.
    const QString bien = grupo(s.svg, u"Bien"_s);
    EXPECT_TRUE(
        bien.contains(u"<g clip-path=\"url(#recorte_0)\"><image x=\"0\" y=\"0\" width=\"80\" height=\"40\" "
                      u"preserveAspectRatio=\"xMidYMid meet\" xlink:href=\"data:image/png;base64,"_s +
                      QString::fromLatin1(verde.toBase64()) + u"\"/></g>"_s))
        << bien.toStdString();
    EXPECT_TRUE(s.svg.contains(
        u"<clipPath id=\"recorte_0\"><rect x=\"0\" y=\"0\" width=\"80\" height=\"40\"/></clipPath>"_s));
    // Con brillo, la del visor; la que no se pudo bajar o no se lee, también.
    for (const QString& id : {u"Brillo"_s, u"Falta"_s, u"Roto"_s})
        EXPECT_TRUE(grupo(s.svg, id).contains(u"data:image/png;base64,"_s) &&
                    !grupo(s.svg, id).contains(u"clip-path"_s))
            << id.toStdString() << ": " << grupo(s.svg, id).toStdString();
    const QString sucio = grupo(s.svg, u"Sucio"_s);
    EXPECT_TRUE(sucio.contains(u"<rect width=\"10\" height=\"10\" fill=\"blue\">"_s)) << sucio.toStdString();
    EXPECT_FALSE(sucio.contains(u"script"_s) || sucio.contains(u"onload"_s));
}

TEST(GeneradorSvg, DescargasConPlazoTopeYReintento)
{
    using namespace GeneradorSvgTestInterno;
    RelojFalso reloj;
    ServidorMedios servidor;
    DescargasSvg& d = DescargasSvg::instancia();
    d.olvidar();
    d.fijarLimites(20s, 1000);
    const auto bajar = [&d](const QString& url) {
        auto r = std::make_shared<std::optional<std::optional<QByteArray>>>();
        [](DescargasSvg& d, QString url, auto r) -> QCoro::Task<> {
            r->emplace(co_await d.bytes(url));
        }(d, url, r);
        return r;
    };
    servidor.fijar(u"/bien"_s, {200, "cuerpo", true});
    servidor.fijar(u"/grande"_s, {200, QByteArray(1001, 'x'), true});
    servidor.fijar(u"/justa"_s, {200, QByteArray(1000, 'x'), true});
    servidor.fijar(u"/lenta"_s, {200, "tarde", false});
    const struct
    {
        const char16_t* ruta;
        std::optional<QByteArray> esperado;
    } casos[] = {{u"/bien", QByteArray("cuerpo")},
                 {u"/nada", std::nullopt},
                 {u"/grande", std::nullopt},
                 {u"/justa", QByteArray(1000, 'x')}};
    for (const auto& c : casos) {
        const auto r = bajar(servidor.url(QString::fromUtf16(c.ruta)));
        ASSERT_TRUE(esperarQue([&] { return r->has_value(); })) << QString::fromUtf16(c.ruta).toStdString();
        EXPECT_EQ(**r, c.esperado) << QString::fromUtf16(c.ruta).toStdString();
    }
    // Dos a la vez de la misma URL: una sola petición.
    servidor.fijar(u"/doble"_s, {200, "una", true});
    const auto primera = bajar(servidor.url(u"/doble"_s));
    const auto segunda = bajar(servidor.url(u"/doble"_s));
    ASSERT_TRUE(esperarQue([&] { return primera->has_value() && segunda->has_value(); }));
    EXPECT_EQ(**primera, QByteArray("una"));
    EXPECT_EQ(**segunda, QByteArray("una"));
    EXPECT_EQ(servidor.pedidas(u"/doble"_s), 1);
    // Otros esquemas no se piden.
    const auto fichero = bajar(u"file:///etc/hostname"_s);
    ASSERT_TRUE(esperarQue([&] { return fichero->has_value(); }));
    EXPECT_FALSE(**fichero);
    // La lenta: a los 20 s del reloj del proyecto, nada; antes sigue esperando.
    const auto lenta = bajar(servidor.url(u"/lenta"_s));
    ASSERT_TRUE(esperarQue([&] { return servidor.pedidas(u"/lenta"_s) == 1; }));
    reloj.avanzar(19s);
    QCoreApplication::processEvents();
    EXPECT_FALSE(lenta->has_value());
    reloj.avanzar(2s);
    ASSERT_TRUE(esperarQue([&] { return lenta->has_value(); }));
    EXPECT_FALSE(**lenta);
    // Lo que falló no se vuelve a pedir en la misma exportación; lo que fue bien, nunca.
    servidor.fijar(u"/nada"_s, {200, "ya está", true});
    const auto otraVez = bajar(servidor.url(u"/nada"_s));
    ASSERT_TRUE(esperarQue([&] { return otraVez->has_value(); }));
    EXPECT_FALSE(**otraVez);
    EXPECT_EQ(servidor.pedidas(u"/nada"_s), 1);
    d.empezarExportacion();
    const auto reintento = bajar(servidor.url(u"/nada"_s));
    const auto bienOtraVez = bajar(servidor.url(u"/bien"_s));
    ASSERT_TRUE(esperarQue([&] { return reintento->has_value() && bienOtraVez->has_value(); }));
    EXPECT_EQ(**reintento, QByteArray("ya está"));
    EXPECT_EQ(**bienOtraVez, QByteArray("cuerpo"));
    EXPECT_EQ(servidor.pedidas(u"/nada"_s), 2);
    EXPECT_EQ(servidor.pedidas(u"/bien"_s), 1);
    d.fijarLimites(DescargasSvg::plazoPorDefecto, DescargasSvg::topePorDefecto);
    d.olvidar();
}

TEST(GeneradorSvg, PintadoDeNuevoSeParecaALoQuePintaElVisor)
{
    using namespace GeneradorSvgTestInterno;
    const PantallaDiagrama p = ApoyoEscena::pantalla(
        R"({"id":"a","tipo":"texto","marco":{"x":20,"y":20,"ancho":160,"alto":90},"texto":"Caldera de condensación en marcha",)"
        R"("estiloTexto":{"tamano":18,"alineacion":"centro"},"caja":{"relleno":4293980400,"radio":10,"sombra":4}},)"
        R"({"id":"b","tipo":"forma","figura":"estrella","marco":{"x":220,"y":20,"ancho":120,"alto":120},)"
        R"("caja":{"relleno":4294940672,"bordeAncho":3,"bordeColor":4278190080}},)"
        R"({"id":"c","tipo":"forma","figura":"elipse","marco":{"x":40,"y":170,"ancho":140,"alto":100},)"
        R"("degradado":{"tipo":"lineal","colores":[4294901760,4278190335],"angulo":45}},)"
        R"({"id":"d","tipo":"grafica","marco":{"x":220,"y":170,"ancho":150,"alto":120}})");
    EscenaDiagrama escena(p, {});
    const QImage visor = ApoyoEscena::pintar(escena, 1);
    const Salida s = generar(&escena, p);
    ASSERT_EQ(errorXml(s.svg), QString());
    QSvgRenderer lector(s.svg.toUtf8());
    ASSERT_TRUE(lector.isValid());
    const QImage svg = pintarSvg(s.svg, visor.size());
    if (!qEnvironmentVariableIsEmpty("VELMORA_SVG_IMAGENES")) {
        visor.save(qEnvironmentVariable("VELMORA_SVG_IMAGENES") + u"/visor.png"_s);
        svg.save(qEnvironmentVariable("VELMORA_SVG_IMAGENES") + u"/svg.png"_s);
    }
    // Los bordes suavizados y las letras (otra tipografía en el SVG de prueba) se apartan algo.
    EXPECT_LT(ApoyoEscena::distintos(visor, svg, 64), 0.02);
}

// Los iconos que dibujan lo mismo comparten un dibujo en las definiciones y cada uno lo coloca en su
// interior; otro color es otro dibujo. Pintado de nuevo, cada icono sale donde y como lo pinta el visor.
TEST(GeneradorSvg, IconosIgualesCompartenSuDibujo)
{
    using namespace GeneradorSvgTestInterno;
    const PantallaDiagrama p = ApoyoEscena::pantalla(
        R"({"id":"a","tipo":"icono","icono":{"icono":"bomba"},"marco":{"x":10,"y":10,"ancho":120,"alto":120}},)"
        R"({"id":"b","tipo":"icono","icono":{"icono":"bomba"},"marco":{"x":150,"y":20,"ancho":80,"alto":60},)"
        R"("caja":{"padding":6,"bordeAncho":2}},)"
        R"({"id":"c","tipo":"icono","icono":{"icono":"bomba","color":4294901760},)"
        R"("marco":{"x":250,"y":150,"ancho":100,"alto":100}})");
    EscenaDiagrama escena(p, {});
    const QImage visor = ApoyoEscena::pintar(escena, 1);
    const Salida s = generar(&escena, p);
    ASSERT_EQ(errorXml(s.svg), QString());
    const QStringList dibujos = encontrar(s.svg, u"<g id=\"ic\\d+_dibujo\""_s);
    EXPECT_EQ(dibujos.size(), 2);
    // Cada icono usa uno de los dos dibujos llevando su caja de vista (0 0 100 100) a su interior.
    const QStringList usos = encontrar(s.svg, u"<use xlink:href=\"#ic\\d+_dibujo\"[^>]*/>"_s);
    ASSERT_EQ(usos.size(), 3);
    const auto referencia = [](const QString& uso) { return uso.section(u'"', 1, 1); };
    EXPECT_EQ(referencia(usos[0]), referencia(usos[1]));
    EXPECT_NE(referencia(usos[0]), referencia(usos[2]));
    EXPECT_TRUE(usos[0].contains(u"transform=\"translate(0 0) scale(1.200)\""_s)) << usos[0].toStdString();
    // 80 × 60 con 6 de relleno y 2 de borde: el interior de 64 × 44 desde (8, 8), centrado a lo ancho.
    EXPECT_TRUE(usos[1].contains(u"transform=\"translate(18 8) scale(0.440)\""_s)) << usos[1].toStdString();
    EXPECT_TRUE(grupo(s.svg, u"Icono_bomba_2"_s).contains(usos[1]));
    const QImage svg = pintarSvg(s.svg, visor.size());
    EXPECT_LT(ApoyoEscena::distintos(visor, svg, 64), 0.02);
}

// Lo que va como captura (tarjetas, parámetros, tuberías) con la compresión por omisión y con la de nivel
// 1: pintado de nuevo, igual que lo que pinta el visor; dos tarjetas iguales, con los mismos bytes.
TEST(GeneradorSvg, CapturasPintadasDeNuevoComoLasPintaElVisor)
{
    using namespace GeneradorSvgTestInterno;
    const PantallaDiagrama p = ApoyoEscena::pantalla(
        R"({"id":"t1","tipo":"tarjeta","marco":{"x":10,"y":10,"ancho":120,"alto":90},)"
        R"("caja":{"relleno":4293980400,"radio":8}},)"
        R"({"id":"t2","tipo":"tarjeta","marco":{"x":150,"y":10,"ancho":120,"alto":90},)"
        R"("caja":{"relleno":4293980400,"radio":8}},)"
        R"({"id":"p","tipo":"parametro","marco":{"x":10,"y":130,"ancho":160,"alto":40},"controlUuid":"eq",)"
        R"("parametroId":1,"etiqueta":"Impulsión","estiloTexto":{"tamano":16}},)"
        R"({"id":"u","tipo":"tuberia","marco":{"x":195,"y":145,"ancho":170,"alto":150},)"
        R"("puntos":[[200,150],[360,150],[360,290]],"grosor":10})");
    for (const int nivel : {-1, 1}) {
        EscenaDiagrama escena(p, {});
        const QImage visor = ApoyoEscena::pintar(escena, 1);
        GeneradorSvg g(
            {}, p, [&escena] { return &escena; }, 2);
        g.fijarCarpetaFuentes(u"/nada"_s);
        if (nivel > 0)
            g.fijarNivelPng(nivel, 0);
        const QString documento = esperar(g.generar());
        ASSERT_EQ(errorXml(documento), QString()) << nivel;
        const QStringList pngs = encontrar(documento, u"data:image/png;base64,[A-Za-z0-9+/=]+"_s);
        ASSERT_EQ(pngs.size(), 4) << nivel;
        EXPECT_EQ(pngs[0], pngs[1]) << nivel;
        const QImage svg = pintarSvg(documento, visor.size());
        if (!qEnvironmentVariableIsEmpty("VELMORA_SVG_IMAGENES")) {
            visor.save(qEnvironmentVariable("VELMORA_SVG_IMAGENES") + u"/capturas_visor.png"_s);
            svg.save(qEnvironmentVariable("VELMORA_SVG_IMAGENES") + u"/capturas_svg.png"_s);
        }
        EXPECT_LT(ApoyoEscena::distintos(visor, svg, 24), 0.01) << nivel;
    }
}
