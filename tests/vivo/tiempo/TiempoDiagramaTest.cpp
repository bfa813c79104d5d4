// El elemento del tiempo: en el editor, la previsión de muestra sin red y con su aviso de calor; en vivo,
// contra el simulador con el reloj simulado, la lectura al crearse, cada 600 s y al cambiar el lugar (con
// la comparación exacta que aun así sirve la misma entrada de la caché), el fallo de la primera lectura, la
// lectura interior del visor, el elemento que se va con la lectura en curso y la ficha de detalle de los
// aspectos pequeños, que se abre en la capa de encima junto al elemento y se cierra de tres maneras.

#include "Vivo/Tiempo/TiempoDiagrama.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"
#include "Vivo/Tiempo/FichaTiempoWidget.h"

#include "Diagrama/Escena/ContextoPintura.h"
#include "Diagrama/Escena/PintoresTipos.h"

#include "Esperar.h"
#include "MeteoPrueba.h"
#include "RelojFalso.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace TiempoDiagramaTestInterno {

const QDateTime inicioElemento(QDate(2025, 1, 15), QTime(10, 17, 30), Qt::UTC);

std::shared_ptr<const ElementoTiempo> elemento(ElementoTiempo::Cambios c = {})
{
    c.comunes.marco = Marco{0, 0, 320, 240};
    return ElementoTiempo().copyWith(c);
}

TiempoDiagramaController::Entradas deMuestra(std::shared_ptr<const ElementoTiempo> e)
{
    TiempoDiagramaController::Entradas entradas;
    entradas.elemento = std::move(e);
    entradas.muestra = true;
    return entradas;
}

// Lo que pinta el nodo en una imagen blanca.
QImage pintado(NodoDiagrama& nodo, qint64 tiempoMs = 0)
{
    QImage imagen(nodo.tamano().toSize(), QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    ContextoPintura c;
    c.tiempoMs = tiempoMs;
    nodo.pintar(p, c);
    p.end();
    return imagen;
}

int pixelesPintados(const QImage& imagen)
{
    int n = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            n += imagen.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

class TiempoDiagramaVivo : public ::testing::Test
{
protected:
    TiempoDiagramaVivo() : reloj(inicioElemento)
    {
        ServicioTiempo::olvidarParaPruebas();
        ServicioTiempo::configurar({meteo.url(), u"https://velmora.test"_s});
        meteo.fijarReloj(inicioElemento);
    }
    ~TiempoDiagramaVivo() override
    {
        estado.reset();
        ServicioTiempo::olvidarParaPruebas();
        ServicioTiempo::configurar({});
    }

    void avanzar(std::chrono::milliseconds ms)
    {
        meteo.avanzar(ms.count());
        reloj.avanzar(ms);
    }

    static TiempoDiagramaController::Entradas vivas(std::shared_ptr<const ElementoTiempo> e = elemento())
    {
        TiempoDiagramaController::Entradas entradas;
        entradas.elemento = std::move(e);
        entradas.interactivo = true;
        return entradas;
    }

    void crear(TiempoDiagramaController::Entradas entradas)
    {
        estado = std::make_unique<TiempoDiagramaController>(std::move(entradas));
        QObject::connect(estado.get(), &TiempoDiagramaController::cambiado, estado.get(),
                         [this] { ++avisos; });
    }

    bool esperarPrevision()
    {
        return esperarQue([&] { return estado->prevision().has_value(); });
    }

    MeteoPrueba meteo;
    RelojFalso reloj;
    std::unique_ptr<TiempoDiagramaController> estado;
    int avisos = 0;
};

TEST(TiempoDiagramaMuestra, EnElEditorLaMuestraSinRedConSuAvisoDeCalor)
{
    RelojFalso reloj(inicioElemento);
    // Un servicio que no escucha: en muestra no se le pide nada.
    ServicioTiempo::configurar({QUrl(u"http://127.0.0.1:1"_s), {}});
    const PunteroElemento e = elemento({.aspecto = AspectoTiempo::compacto});
    const PintorTipo& fila = pintorTipo(TipoElemento::tiempo);
    ASSERT_TRUE(fila.vista);
    ASSERT_EQ(fila.constructor, &ContextoDiagrama::construirTiempo);
    auto nodo = fila.vista(e, ContextoDiagrama::estatico());
    auto* tiempo = dynamic_cast<TiempoDiagrama*>(nodo.get());
    ASSERT_TRUE(tiempo);
    nodo->fijarRect(QRectF(0, 0, 320, 240));
    const TiempoDiagramaController& estado = *tiempo->estado();
    ASSERT_TRUE(estado.prevision());
    EXPECT_EQ(estado.prevision()->horaActual.hora, QDateTime(QDate(2025, 1, 15), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(estado.lecturas(), 0);
    ASSERT_EQ(estado.avisos().size(), 1);
    EXPECT_EQ(estado.avisos().first().color, ColoresAvisoTiempo::naranja);
    EXPECT_FALSE(estado.fichaPermitida());
    EXPECT_FALSE(tiempo->animado(0));
    EXPECT_GT(pixelesPintados(pintado(*nodo)), 200);
    // Sin `mostrarAvisos`, ninguno.
    TiempoDiagrama sinAvisos(deMuestra(elemento({.mostrarAvisos = false})));
    EXPECT_TRUE(sinAvisos.estado()->avisos().isEmpty());
    // La lectura interior de muestra.
    ReferenciaParametro interior;
    TiempoDiagrama conInterior(deMuestra(elemento({.interior = interior})));
    EXPECT_EQ(conInterior.estado()->valorInterior(), -18.2);
    EXPECT_EQ(conInterior.estado()->textoInterior(), u"-18,2 °C"_s);
    ServicioTiempo::configurar({});
}

TEST_F(TiempoDiagramaVivo, LeeAlCrearseYCadaSeiscientosSegundos)
{
    // Caduca a los 300 s: cada tick de 600 s va al simulador.
    meteo.expiraEn(300);
    crear(vivas());
    EXPECT_FALSE(estado->prevision());
    EXPECT_FALSE(estado->error());
    ASSERT_TRUE(esperarPrevision());
    EXPECT_EQ(meteo.peticiones().size(), 1);
    EXPECT_EQ(estado->prevision()->horaActual.hora, QDateTime(QDate(2025, 1, 15), QTime(10, 0), Qt::UTC));
    avanzar(599s);
    EXPECT_EQ(estado->lecturas(), 1);
    avanzar(1s);
    EXPECT_EQ(estado->lecturas(), 2);
    ASSERT_TRUE(esperarQue([&] {
        return estado->prevision()->horaActual.hora.time().hour() == 10 && meteo.peticiones().size() == 2;
    }));
    avanzar(600s);
    ASSERT_TRUE(
        esperarQue([&] { return meteo.peticiones().size() == 3 && !ServicioTiempo::enCurso(40.2, -3.7); }));
    EXPECT_EQ(estado->lecturas(), 3);
    EXPECT_EQ(estado->prevision()->actualizada, QDateTime(QDate(2025, 1, 15), QTime(9, 40), Qt::UTC));
}

TEST_F(TiempoDiagramaVivo, OtroLugarLeeEnElActoConComparacionExacta)
{
    crear(vivas());
    ASSERT_TRUE(esperarPrevision());
    // Menos de 0,00005°: lee otra vez (otro número), pero la caché sirve la misma entrada.
    estado->nuevasEntradas(vivas(elemento({.lat = 40.20004})));
    EXPECT_EQ(estado->lecturas(), 2);
    ASSERT_TRUE(esperarPrevision());
    EXPECT_EQ(meteo.peticiones().size(), 1);
    // Otro aspecto: sin lectura.
    estado->nuevasEntradas(vivas(elemento({.lat = 40.20004, .aspecto = AspectoTiempo::icono})));
    EXPECT_EQ(estado->lecturas(), 2);
    EXPECT_TRUE(estado->prevision());
    // Otro sitio: la previsión se quita y llega la del nuevo.
    estado->nuevasEntradas(vivas(elemento({.lat = 60.1, .lng = 10.5})));
    EXPECT_FALSE(estado->prevision());
    ASSERT_TRUE(esperarPrevision());
    const auto peticiones = meteo.peticiones();
    ASSERT_EQ(peticiones.size(), 2);
    EXPECT_EQ(peticiones[1].consulta, u"lat=60.1000&lon=10.5000"_s);
}

TEST_F(TiempoDiagramaVivo, PrimeraLecturaFallidaYLuegoLaDelTick)
{
    meteo.modo(u"503"_s);
    crear(vivas());
    ASSERT_TRUE(esperarQue([&] { return estado->error(); }));
    EXPECT_FALSE(estado->prevision());
    TiempoDiagrama nodo(vivas());
    nodo.fijarRect(QRectF(0, 0, 320, 240));
    ASSERT_TRUE(esperarQue([&] { return nodo.estado()->error(); }));
    EXPECT_FALSE(nodo.animado(0));
    EXPECT_GT(pixelesPintados(pintado(nodo)), 50);
    meteo.modo(u""_s);
    avanzar(600s);
    ASSERT_TRUE(esperarPrevision());
    EXPECT_FALSE(estado->error());
    // Una lectura posterior que falla deja la previsión que había.
    // (La del tick de los dos a la vez fue una sola, buena durante una hora.)
    meteo.modo(u"500"_s);
    avanzar(3600s);
    ASSERT_TRUE(
        esperarQue([&] { return meteo.peticiones().size() == 4 && !ServicioTiempo::enCurso(40.2, -3.7); }));
    EXPECT_TRUE(estado->prevision());
    EXPECT_FALSE(estado->error());
}

TEST_F(TiempoDiagramaVivo, LecturaInteriorDelVisorConUnDecimal)
{
    ReferenciaParametro interior;
    auto entradas = vivas(elemento({.interior = interior}));
    std::optional<int> decimalesPedidos;
    entradas.valorDe = [](const ReferenciaParametro&) -> std::optional<double> { return 21.5; };
    entradas.textoDe = [&](const ReferenciaParametro&,
                           std::optional<int> decimales) -> std::optional<QString> {
        decimalesPedidos = decimales;
        return u"21,5 °C"_s;
    };
    crear(std::move(entradas));
    EXPECT_EQ(estado->valorInterior(), 21.5);
    EXPECT_EQ(estado->textoInterior(), u"21,5 °C"_s);
    EXPECT_EQ(decimalesPedidos, 1);
    EXPECT_TRUE(estado->fichaPermitida());
    auto sinFicha = vivas(elemento({.detalleAlPulsar = false}));
    TiempoDiagramaController otro(std::move(sinFicha));
    EXPECT_FALSE(otro.fichaPermitida());
    EXPECT_TRUE(esperarQue([] { return !ServicioTiempo::enCurso(40.2, -3.7); }));
}

TEST_F(TiempoDiagramaVivo, QuitarloConLaLecturaEnCursoDejaLaRespuestaEnLaCache)
{
    meteo.modo(u"retener"_s);
    crear(vivas());
    ASSERT_TRUE(esperarQue([&] { return meteo.retenidas() == 1; }));
    estado.reset();
    EXPECT_EQ(meteo.soltar(), 1);
    ASSERT_TRUE(esperarQue([] { return ServicioTiempo::caducidad(40.2, -3.7).has_value(); }));
    EXPECT_FALSE(ServicioTiempo::enCurso(40.2, -3.7));
}

TEST_F(TiempoDiagramaVivo, FichaDeLosAspectosPequenosJuntoAlElemento)
{
    Navegador ventana;
    ventana.resize(1000, 720);
    auto* pagina = new QWidget;
    ventana.empujar(pagina, Transicion::ninguna());
    auto* lienzo = new QWidget(pagina);
    lienzo->setGeometry(100, 0, 900, 720);
    ventana.show();
    QCoreApplication::processEvents();

    TiempoDiagrama nodo(vivas(elemento({.aspecto = AspectoTiempo::compacto})));
    nodo.fijarRect(QRectF(0, 0, 200, 60));
    ASSERT_TRUE(esperarQue([&] { return nodo.estado()->prevision().has_value(); }));
    ASSERT_TRUE(nodo.toque);
    // Sin pintarse en un lienzo aún, la pulsación no hace nada.
    nodo.toque();
    EXPECT_FALSE(nodo.ficha());

    // Pintado en el lienzo con su esquina en (300, 640): abajo quedan 8, así que se abre encima.
    const auto pintarEn = [&](QPointF esquina) {
        QImage imagen(900, 720, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&imagen);
        p.translate(esquina);
        ContextoPintura c;
        c.anfitrion = lienzo;
        nodo.pintar(p, c);
    };
    pintarEn({300, 640});
    EXPECT_EQ(nodo.enLienzo(), QRectF(300, 640, 200, 60));
    nodo.toque();
    FichaTiempoWidget* ficha = nodo.ficha();
    ASSERT_TRUE(ficha);
    EXPECT_TRUE(ventana.overlay()->entradas().contains(ficha));
    const ColocacionFicha esperada = DetalleTiempo::_ficha({1000, 720}, QRectF(400, 640, 200, 60));
    EXPECT_FALSE(esperada.debajo);
    EXPECT_EQ(ficha->geometry(), esperada.rect(ficha->altoContenido()).toAlignedRect());
    EXPECT_EQ(ficha->geometry().bottom() + 1, 632);
    reloj.avanzar(300ms);

    // Otra pulsación del elemento la cierra (tras su animación de 150 ms).
    nodo.toque();
    EXPECT_FALSE(nodo.ficha());
    reloj.avanzar(200ms);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ventana.overlay()->entradas().isEmpty());

    // Arriba del todo se abre debajo; una pulsación fuera la cierra, y una dentro no.
    pintarEn({300, 20});
    nodo.toque();
    ficha = nodo.ficha();
    ASSERT_TRUE(ficha);
    EXPECT_TRUE(ficha->colocacion().debajo);
    EXPECT_EQ(ficha->geometry().top(), 88);
    QTest::mousePress(ficha, Qt::LeftButton, {}, QPoint(20, 60));
    EXPECT_EQ(nodo.ficha(), ficha);
    QTest::mousePress(pagina, Qt::LeftButton, {}, QPoint(20, 700));
    EXPECT_FALSE(nodo.ficha());
    reloj.avanzar(200ms);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ventana.overlay()->entradas().isEmpty());

    // Y su botón de cerrar.
    nodo.toque();
    ficha = nodo.ficha();
    ASSERT_TRUE(ficha);
    QTest::mousePress(ficha, Qt::LeftButton, {}, ficha->zonaCerrar().center().toPoint());
    EXPECT_FALSE(nodo.ficha());
    reloj.avanzar(200ms);
}

TEST_F(TiempoDiagramaVivo, SinFichaEnLosAspectosGrandesNiSinDetalleAlPulsar)
{
    for (const auto& e :
         {elemento({.aspecto = AspectoTiempo::completo}), elemento({.aspecto = AspectoTiempo::actual}),
          elemento({.aspecto = AspectoTiempo::icono, .detalleAlPulsar = false})}) {
        TiempoDiagrama nodo(vivas(e));
        nodo.fijarRect(QRectF(0, 0, 200, 60));
        EXPECT_FALSE(nodo.cursor({10, 10}));
        if (nodo.toque)
            nodo.toque();
        EXPECT_FALSE(nodo.ficha());
    }
    ASSERT_TRUE(esperarQue([] { return !ServicioTiempo::enCurso(40.2, -3.7); }));
}

} // namespace TiempoDiagramaTestInterno
