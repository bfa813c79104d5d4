// Imágenes de referencia de las vistas del tiempo, comparadas con tolerancia: cada aspecto con un día
// despejado, lluvia de noche y nieve, la ficha de detalle, los iconos del cielo en t = 0, 0,3 y 0,5 de su
// vuelta y la curva de un día que sube y de uno que baja. Y lo que guarda el elemento en la escena: un
// fotograma hecho de su imagen de lo quieto y sus iconos encima es igual que pintarlo entero sin cachés,
// los fotogramas siguientes no rehacen ninguna capa desenfocada ni la imagen, y con las animaciones
// desactivadas no se mueve y sus iconos quedan en t = 0,3. VELMORA_ACTUALIZAR_REFERENCIAS=1 reescribe las
// referencias.

#include "Diagrama/Escena/ContextoPintura.h"
#include "Diagrama/Tiempo/DatosTiempo.h"
#include "Diagrama/Tiempo/IconoTiempo.h"
#include "Diagrama/Tiempo/PintorCurva.h"
#include "Diagrama/Tiempo/VistaTiempo.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Vivo/Tiempo/TiempoDiagrama.h"

#include "RelojFalso.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ImagenesTiempoTestInterno {

const QDateTime ahora(QDate(2025, 7, 1), QTime(10, 0), Qt::UTC);

// Fracción de píxeles cuyos canales difieren más de `tolerancia`.
double distintos(const QImage& a, const QImage& b, int tolerancia)
{
    if (a.size() != b.size())
        return 1;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    qint64 n = 0;
    for (int f = 0; f < x.height(); ++f) {
        const auto* px = reinterpret_cast<const QRgb*>(x.constScanLine(f));
        const auto* py = reinterpret_cast<const QRgb*>(y.constScanLine(f));
        for (int c = 0; c < x.width(); ++c)
            if (std::abs(qRed(px[c]) - qRed(py[c])) > tolerancia ||
                std::abs(qGreen(px[c]) - qGreen(py[c])) > tolerancia ||
                std::abs(qBlue(px[c]) - qBlue(py[c])) > tolerancia ||
                std::abs(qAlpha(px[c]) - qAlpha(py[c])) > tolerancia)
                ++n;
    }
    return double(n) / (double(x.width()) * x.height());
}

void compararConReferencia(const QImage& imagen, const QString& nombre)
{
    const QString carpeta = QStringLiteral(VELMORA_DIR_DATOS_PRUEBA "/tiempo/");
    const QString ruta = carpeta + nombre + u".png"_s;
    if (qEnvironmentVariableIsSet("VELMORA_ACTUALIZAR_REFERENCIAS")) {
        QDir().mkpath(carpeta);
        imagen.save(ruta);
    }
    const QImage referencia(ruta);
    ASSERT_FALSE(referencia.isNull()) << ruta.toStdString();
    EXPECT_LT(distintos(imagen, referencia, 24), 0.004) << nombre.toStdString();
}

struct Tiempo
{
    QString nombre;
    QString ahora;
    QStringList horas;
    QList<double> temperaturas;
    double humedad;
    QList<std::tuple<double, double, QString>> dias;
};

// Un día despejado, lluvia de noche y nieve; doce horas desde las 10:00 UTC y tres días.
const Tiempo tiempos[] = {
    {u"despejado"_s,
     u"clearsky_day"_s,
     {u"clearsky_day"_s, u"clearsky_day"_s, u"fair_day"_s, u"partlycloudy_day"_s, u"fair_day"_s,
      u"clearsky_day"_s, u"clearsky_day"_s, u"fair_day"_s, u"clearsky_night"_s, u"clearsky_night"_s,
      u"fair_night"_s, u"clearsky_night"_s},
     {24, 26, 28, 30, 31, 31, 30, 28, 25, 23, 21, 20},
     38,
     {{18, 31, u"clearsky_day"_s}, {19, 33, u"fair_day"_s}, {17, 27, u"rainshowers_day"_s}}},
    {u"lluvia_noche"_s,
     u"rain_night"_s,
     {u"rain_night"_s, u"heavyrain"_s, u"rain"_s, u"lightrain"_s, u"cloudy"_s, u"lightrainshowers_night"_s,
      u"rainshowers_night"_s, u"rainandthunder"_s, u"rain"_s, u"lightrain"_s, u"cloudy"_s, u"fog"_s},
     {12, 11.5, 11, 10.4, 10, 9.6, 9, 9, 8.5, 8, 8, 7.6},
     94,
     {{7, 14, u"rain"_s}, {6, 12, u"lightrain"_s}, {5, 13, u"cloudy"_s}}},
    {u"nieve"_s,
     u"snow"_s,
     {u"snow"_s, u"heavysnow"_s, u"snow"_s, u"lightsnow"_s, u"lightsnowshowers_day"_s, u"cloudy"_s,
      u"heavysleet"_s, u"sleet"_s, u"snow"_s, u"snow"_s, u"lightsnow"_s, u"cloudy"_s},
     {-1, -1.5, -2, -2.4, -3, -3.5, -4, -4.4, -5, -5.2, -6, -6.5},
     86,
     {{-7, -1, u"snow"_s}, {-9, -3, u"heavysnow"_s}, {-6, 1, u"fair_day"_s}}},
};

PrevisionTiempo previsionDe(const Tiempo& t)
{
    PrevisionTiempo p;
    for (qsizetype i = 0; i < t.horas.size(); ++i) {
        HoraTiempo h;
        h.hora = ahora.addSecs(3600 * i);
        h.temperatura = t.temperaturas[i];
        h.humedad = t.humedad;
        h.viento = 4.2;
        h.direccionViento = 250;
        h.presion = 1009;
        h.simbolo = i == 0 ? t.ahora : t.horas[i];
        p.horas.append(h);
    }
    p.horaActual = p.horas.first();
    for (qsizetype i = 0; i < t.dias.size(); ++i) {
        const auto& [minima, maxima, simbolo] = t.dias[i];
        p.dias.append(DiaTiempo{ahora.date().addDays(i), minima, maxima, simbolo});
    }
    p.actualizada = ahora.addSecs(-1200);
    return p;
}

DatosTiempo datosDe(const Tiempo& t, AspectoTiempo aspecto)
{
    DatosTiempo d;
    d.elemento = ElementoTiempo().copyWith({.lugar = u"Almacén Norte"_s, .aspecto = aspecto});
    d.prevision = previsionDe(t);
    d.estilo = estiloTextoDiagrama(d.elemento->estiloTexto());
    d.tenue = d.estilo.color;
    d.tenue.setAlphaF(0.55f);
    d.unidad = d.elemento->estiloTexto().tamano();
    d.avisos = avisosTiempo(d.prevision);
    return d;
}

QImage lienzo(QSize tamano)
{
    QImage imagen(tamano, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(QColor(0xF4, 0xF6, 0xF8));
    return imagen;
}

struct CasoAspecto
{
    AspectoTiempo aspecto;
    const char* nombre;
    QSize tamano;
};

class Aspectos : public ::testing::TestWithParam<std::tuple<CasoAspecto, int>>
{
protected:
    RelojFalso reloj{ahora};
};

TEST_P(Aspectos, ComoLaImagenGuardada)
{
    const auto& [caso, indice] = GetParam();
    const Tiempo& t = tiempos[indice];
    QImage imagen = lienzo(caso.tamano);
    QPainter p(&imagen);
    VistaTiempo vista;
    vista.pintar(p, datosDe(t, caso.aspecto), caso.aspecto, QSizeF(caso.tamano), {});
    p.end();
    compararConReferencia(imagen, QString::fromLatin1(caso.nombre) + u"_"_s + t.nombre);
}

INSTANTIATE_TEST_SUITE_P(
    Tiempos, Aspectos,
    ::testing::Combine(::testing::Values(CasoAspecto{AspectoTiempo::completo, "completo", {420, 700}},
                                         CasoAspecto{AspectoTiempo::actual, "actual", {340, 420}},
                                         CasoAspecto{AspectoTiempo::compacto, "compacto", {320, 64}},
                                         CasoAspecto{AspectoTiempo::icono, "icono", {220, 120}}),
                       ::testing::Values(0, 1, 2)));

TEST(ImagenesTiempo, FichaDeDetalle)
{
    RelojFalso reloj(ahora);
    const DatosTiempo datos = datosDe(tiempos[0], AspectoTiempo::compacto).paraFicha();
    VistaTiempo vista;
    const double alto = vista.altoFicha(datos, 360);
    QImage imagen = lienzo(QSize(360, int(std::ceil(alto))));
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    vista.pintarFicha(p, datos, 360, {});
    p.end();
    compararConReferencia(imagen, u"ficha"_s);
    EXPECT_FALSE(vista.zonaCerrar().isEmpty());
    EXPECT_TRUE(QRectF(0, 0, 360, 120).contains(vista.zonaCerrar()));
}

// Los cielos de la tira de iconos.
const char* const simbolosTira[] = {"clearsky_day",         "clearsky_night", "fair_day",
                                    "partlycloudy_night",   "cloudy",         "fog",
                                    "lightrainshowers_day", "heavyrain",      "rain_night",
                                    "heavysleet",           "lightsnow",      "rainandthunder"};

class Iconos : public ::testing::TestWithParam<double>
{
};

TEST_P(Iconos, ComoLaImagenGuardada)
{
    const double t = GetParam();
    const int lado = 64;
    QImage imagen = lienzo(QSize(lado * 6, lado * 2));
    QPainter p(&imagen);
    for (int i = 0; i < 12; ++i) {
        IconoTiempo icono(QString::fromLatin1(simbolosTira[i]));
        icono.pintar(p, QRectF((i % 6) * lado, (i / 6) * lado, lado, lado), t);
    }
    p.end();
    compararConReferencia(imagen, u"iconos_t"_s + QString::number(int(std::lround(t * 10))));
}

TEST_P(Iconos, LoGuardadoComoTrazarloYDesenfocarloEnElActo)
{
    const double t = GetParam();
    for (const int lado : {48, 64, 120}) {
        QImage guardado = lienzo(QSize(lado * 6, lado * 2));
        QImage trazado = guardado;
        QPainter p(&guardado);
        QPainter q(&trazado);
        for (int i = 0; i < 12; ++i) {
            IconoTiempo icono(QString::fromLatin1(simbolosTira[i]));
            const QRectF caja((i % 6) * lado, (i / 6) * lado, lado, lado);
            icono.pintar(p, caja, t);
            icono.pintar(q, caja, t, true);
        }
        p.end();
        q.end();
        // Las piezas guardadas caen en el píxel entero y los giros van por pasos: solo difieren bordes.
        EXPECT_LT(distintos(guardado, trazado, 48), 0.01) << lado;
    }
}

INSTANTIATE_TEST_SUITE_P(Fases, Iconos, ::testing::Values(0.0, 0.3, 0.5));

// El icono funde en 400 ms, los colores del cielo en 600 ms y la cifra corre de 24° a 12° en 800 ms.
TEST(ImagenesTiempo, OtroTiempoFundeIconoColoresYCifra)
{
    RelojFalso reloj(ahora);
    const DatosTiempo despejado = datosDe(tiempos[0], AspectoTiempo::compacto);
    const DatosTiempo lluvia = datosDe(tiempos[1], AspectoTiempo::compacto);
    const auto pintado = [](VistaTiempo& vista, const DatosTiempo& datos, qint64 ms) {
        QImage imagen = lienzo(QSize(320, 64));
        QPainter p(&imagen);
        EstadoVistaTiempo estado;
        estado.ahoraMs = ms;
        vista.pintar(p, datos, AspectoTiempo::compacto, QSizeF(320, 64), estado);
        p.end();
        return imagen;
    };
    VistaTiempo fresca;
    const QImage soloLluvia = pintado(fresca, lluvia, 1000);
    VistaTiempo vista;
    pintado(vista, despejado, 0);
    EXPECT_FALSE(vista.fundiendo(0));
    pintado(vista, lluvia, 1000);
    EXPECT_TRUE(vista.fundiendo(1200));
    // A medio camino aún se ven el sol, el azul y la cifra que se van; acabado, es la vista de la lluvia.
    EXPECT_GT(distintos(pintado(vista, lluvia, 1150), soloLluvia, 24), 0.004);
    EXPECT_TRUE(vista.fundiendo(1700));
    EXPECT_FALSE(vista.fundiendo(1800));
    EXPECT_LT(distintos(pintado(vista, lluvia, 1800), soloLluvia, 8), 0.0005);
}

TEST(ImagenesTiempo, CurvaQueSubeYQueBaja)
{
    const QList<double> sube{14, 15, 17, 19.5, 22, 24, 26, 27, 28, 28.4};
    const QList<double> baja{21, 19, 16, 13, 10, 8, 6, 4.5, 3, -0.4};
    for (const auto& [valores, nombre] :
         {std::pair{sube, u"curva_sube"_s}, std::pair{baja, u"curva_baja"_s}}) {
        QImage imagen = lienzo(QSize(480, 60));
        QPainter p(&imagen);
        QFont f = estiloTextoDiagrama(ElementoTiempo().estiloTexto()).fuente;
        f.setPixelSize(11);
        f.setBold(true);
        PintorCurva::pintar(p, QRectF(0, 12, 480, 2.2 * 16), valores, 1.0, 16, f, QColor(0x2B, 0x2F, 0x36));
        p.end();
        compararConReferencia(imagen, nombre);
    }
}

// El nodo del elemento con una previsión de muestra, pintado en una imagen a la hora `tiempoMs` de la
// escena; `directo`: sin cachés.
QImage fotograma(TiempoDiagrama& nodo, qint64 tiempoMs, bool directo)
{
    QImage imagen = lienzo(nodo.tamano().toSize() + QSize(20, 20));
    QPainter p(&imagen);
    p.translate(10.25, 10.5);
    ContextoPintura c;
    c.tiempoMs = tiempoMs;
    c.sinCaches = directo;
    nodo.pintar(p, c);
    p.end();
    return imagen;
}

std::unique_ptr<TiempoDiagrama> nodoDe(AspectoTiempo aspecto, QSizeF tamano)
{
    TiempoDiagramaController::Entradas entradas;
    entradas.elemento = ElementoTiempo().copyWith({.aspecto = aspecto});
    entradas.muestra = true;
    auto nodo = std::make_unique<TiempoDiagrama>(std::move(entradas));
    nodo->fijarRect(QRectF(QPointF(), tamano));
    return nodo;
}

TEST(EscenaTiempo, LoGuardadoConSusIconosEncimaEsComoPintarloEntero)
{
    RelojFalso reloj(ahora);
    for (const auto aspecto :
         {AspectoTiempo::completo, AspectoTiempo::actual, AspectoTiempo::compacto, AspectoTiempo::icono}) {
        auto nodo = nodoDe(aspecto, aspecto == AspectoTiempo::compacto ? QSizeF(320, 64) : QSizeF(360, 520));
        SCOPED_TRACE(int(aspecto));
        // El primer fotograma fija cuándo se mostró; las entradas duran 1,1 s.
        fotograma(*nodo, 0, false);
        EXPECT_TRUE(nodo->animado(500));
        for (const qint64 t : {2000, 4700, 7300}) {
            const QImage guardado = fotograma(*nodo, t, false);
            const QImage entero = fotograma(*nodo, t, true);
            // Solo los bordes suavizados del texto y de las formas pueden diferir (sobre transparente).
            EXPECT_LT(distintos(guardado, entero, 24), 0.004) << t;
        }
        // Los fotogramas asentados salen de una sola imagen de lo quieto.
        EXPECT_EQ(nodo->cachesHechas(), 1);
        EXPECT_TRUE(nodo->animado(9000));
    }
}

TEST(EscenaTiempo, UnaVueltaNuevaNoRehaceNingunaPiezaGuardada)
{
    for (const char* simbolo : {"rainandthunder", "clearsky_day", "clearsky_night", "heavysleet", "fog"}) {
        SCOPED_TRACE(simbolo);
        IconoTiempo icono(QString::fromLatin1(simbolo));
        QImage imagen = lienzo(QSize(96, 96));
        QPainter p(&imagen);
        // Una vuelta entera en fotogramas de 16 ms hace todas las piezas que la vuelta pide…
        const auto vuelta = [&](double lado, qint64 desfaseMs) {
            for (qint64 ms = 0; ms < IconoTiempo::vueltaMs; ms += 16)
                icono.pintar(p, QRectF(0, 0, lado, lado), IconoTiempo::fase(ms + desfaseMs));
        };
        vuelta(48, 0);
        const int hechas = icono.capasHechas();
        EXPECT_GT(hechas, 0);
        // …y otra vuelta, con otros instantes, ninguna más.
        vuelta(48, 7);
        EXPECT_EQ(icono.capasHechas(), hechas);
        // Otro tamaño en el dispositivo las rehace.
        icono.pintar(p, QRectF(0, 0, 96, 96), 0.01);
        EXPECT_GT(icono.capasHechas(), hechas);
    }
}

TEST(EscenaTiempo, SinAnimacionesQuietoEnTresDecimas)
{
    RelojFalso reloj(ahora);
    Movimiento::instancia().forzar(true);
    auto nodo = nodoDe(AspectoTiempo::icono, QSizeF(220, 160));
    const QImage primero = fotograma(*nodo, 0, false);
    EXPECT_FALSE(nodo->animado(100));
    EXPECT_EQ(fotograma(*nodo, 3100, false), primero);
    Movimiento::instancia().forzar(std::nullopt);

    // El icono quieto es el de t = 0,3 de la vuelta (2,4 s en el reloj de la escena).
    auto movido = nodoDe(AspectoTiempo::icono, QSizeF(220, 160));
    fotograma(*movido, 0, false);
    EXPECT_LT(distintos(fotograma(*movido, 8000 + 2400, false), primero, 24), 0.002);
    EXPECT_GT(distintos(fotograma(*movido, 8000 + 4000, false), primero, 24), 0.002);
}

} // namespace ImagenesTiempoTestInterno
