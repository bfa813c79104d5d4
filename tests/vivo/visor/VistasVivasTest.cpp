// Lo que muestran las vistas vivas de parámetros con un controlador de controles sobre el simulador del
// cloud: valores y sus textos, las formas sin valor, la atenuación sin conexión, las ayudas y la
// insignia de una escritura que el equipo no aplica, hasta cerrarla con un toque.

#include "Diagrama/Escena/EscenaDiagrama.h"
#include "Dravium/DraviumCliente.h"
#include "Vivo/Controles/ControlesController.h"
#include "Vivo/ControlesVisibles/VisiblesDeDiagrama.h"
#include "Vivo/Visor/ConstructorVistasValor.h"
#include "Vivo/Visor/IndicadorConfirmacion.h"
#include "Vivo/Visor/ParametroVivo.h"

#include "Esperar.h"
#include "LecturasConfirmacion.h"
#include "NubePrueba.h"
#include "RelojFalso.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QPainter>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace VistasVivasTestInterno {

using Forma = VistaValorViva::Forma;

std::shared_ptr<const ElementoParametro> elemento(const std::string& control, int id,
                                                  const std::string& extra = {})
{
    const std::string texto = R"({"id":"e)" + std::to_string(id) +
                              R"(","tipo":"parametro","marco":{"x":0,"y":0,)"
                              R"("ancho":200,"alto":40},"controlUuid":")" +
                              control + R"(","parametroId":)" + std::to_string(id) + extra + "}";
    return std::static_pointer_cast<const ElementoParametro>(
        ElementoDiagrama::desdeJson(nlohmann::ordered_json::parse(texto)));
}

// El simulador con tests/datos/nube/visor.json (el disp-v nunca aplica lo que se le escribe) y su reloj
// a la par del simulado.
class VistasVivasTest : public ::testing::Test
{
protected:
    VistasVivasTest()
        : nube(QString::fromUtf8(VELMORA_DIR_DATOS_PRUEBA) + u"/nube/visor.json"_s),
          visibles({{u"eq-a"_s, 1},
                    {u"eq-a"_s, 2},
                    {u"eq-a"_s, 3},
                    {u"eq-a"_s, 4},
                    {u"eq-a"_s, 5},
                    {u"eq-b"_s, 1}})
    {
        DraviumCliente::setUrlBase(nube.url());
        c = std::make_unique<ControlesController>(
            ControlesController::Dependencias{.repositorio = &visibles});
        c->setToken(u"token-c"_s);
    }

    void avanzar(std::chrono::milliseconds ms)
    {
        nube.avanzarReloj(ms.count());
        reloj.avanzar(ms);
    }

    VistaValorViva::Estado estado(const std::string& control, int id, const std::string& extra = {})
    {
        return ParametroVivo::estadoDe(*elemento(control, id, extra), *c);
    }

    RelojFalso reloj;
    NubePrueba nube;
    VisiblesDeDiagrama visibles;
    std::unique_ptr<ControlesController> c;
};

TEST_F(VistasVivasTest, AntesDeCargarPuntosSinAyudaYTrasCargarElMarcadorNoDisponible)
{
    const auto antes = estado("eq-a", 1);
    EXPECT_EQ(antes.forma, Forma::puntos);
    EXPECT_TRUE(antes.ayuda.isEmpty());
    EXPECT_EQ(antes.opacidad, 1.0);

    QCoro::waitFor(c->abrir(u"disp-v"_s, 1));
    ASSERT_TRUE(c->cargado());
    const auto falta = estado("eq-a", 99);
    EXPECT_EQ(falta.forma, Forma::marcador);
    EXPECT_EQ(falta.texto, u"—"_s);
    EXPECT_EQ(falta.ayuda, u"Parámetro no disponible"_s);
    EXPECT_EQ(falta.opacidad, 1.0);
    EXPECT_FALSE(falta.confirmacion);
    // Un comando del editor que falta muestra su contenido con la etiqueta.
    const auto comando = estado("eq-a", 98, R"(,"categoria":"COMMAND","etiqueta":"Reiniciar")");
    EXPECT_EQ(comando.forma, Forma::comando);
    EXPECT_EQ(comando.texto, u"Reiniciar"_s);
}

TEST_F(VistasVivasTest, ValoresConUnidadDecimalesYEtiquetas)
{
    QCoro::waitFor(c->abrir(u"disp-v"_s, 1));
    ASSERT_TRUE(c->cargado());

    const auto temperatura = estado("eq-a", 1);
    EXPECT_EQ(temperatura.forma, Forma::valor);
    EXPECT_EQ(temperatura.texto, u"21.46 °C"_s);
    EXPECT_EQ(temperatura.valor, 21.456);
    EXPECT_EQ(temperatura.ayuda, u"Cámara A"_s);
    EXPECT_EQ(estado("eq-a", 1, R"(,"decimales":1,"mostrarUnidad":false)").texto, u"21.5"_s);
    // La etiqueta del valor va sola, sin unidad y sin decimales.
    EXPECT_EQ(estado("eq-a", 2, R"(,"decimales":2)").texto, u"En marcha"_s);
    // Sin valor, los puntos de carga y no "—".
    EXPECT_EQ(estado("eq-a", 3).forma, Forma::puntos);
    // Un comando vivo: su contenido con la etiqueta del elemento o el nombre del parámetro.
    const auto comando = estado("eq-a", 4);
    EXPECT_EQ(comando.forma, Forma::comando);
    EXPECT_EQ(comando.texto, u"Desescarche"_s);
    EXPECT_EQ(estado("eq-a", 4, R"(,"etiqueta":"Desescarchar ya")").texto, u"Desescarchar ya"_s);
}

TEST_F(VistasVivasTest, SinConexionSeAtenuaConElNombreDelEquipo)
{
    QCoro::waitFor(c->abrir(u"disp-v"_s, 1));
    const auto b = estado("eq-b", 1);
    EXPECT_EQ(b.forma, Forma::valor);
    EXPECT_EQ(b.texto, u"3 °C"_s);
    EXPECT_DOUBLE_EQ(b.opacidad, 0.45);
    EXPECT_EQ(b.ayuda, u"Cámara B: sin conexión"_s);
}

TEST_F(VistasVivasTest, LaInsigniaSigueLaEscrituraHastaQueSeCierraConUnToque)
{
    QCoro::waitFor(c->abrir(u"disp-v"_s, 1));
    ParametroVivo vista(elemento("eq-a", 5), c.get());
    EXPECT_FALSE(vista.estado().confirmacion);
    EXPECT_TRUE(vista.cajaInsignia().isEmpty());

    const auto r = esperar(c->aplicarConsigna(*c->parametro(u"eq-a"_s, 5), *c->control(u"eq-a"_s), 22.5));
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(vista.actualizar(ContextoDiagrama(), 0));
    ASSERT_TRUE(vista.estado().confirmacion);
    EXPECT_EQ(vista.estado().confirmacion->fase, FaseConfirmacion::pendiente);
    EXPECT_EQ(vista.ayudaInsignia(), u"Orden enviada. Esperando a que el equipo la aplique…"_s);
    // Pendiente: un toque no la cierra y el latido la mantiene en movimiento.
    EXPECT_FALSE(vista.cerrarInsignia());
    EXPECT_TRUE(vista.animado(5000));

    // El equipo no la aplica en 180 s: sigue en 20.
    for (int i = 0; i < 25 && c->confirmacionDe(u"eq-a"_s, 5)->fase == FaseConfirmacion::pendiente; ++i) {
        avanzar(10s);
        esperarQue([] { return false; }, 60);
    }
    vista.actualizar(ContextoDiagrama(), 1);
    ASSERT_TRUE(vista.estado().confirmacion);
    ASSERT_EQ(vista.estado().confirmacion->fase, FaseConfirmacion::noAplicada);
    EXPECT_EQ(vista.ayudaInsignia(),
              u"El equipo no ha aplicado el cambio (sigue en 20 °C). Pulsa para cerrar el aviso."_s);
    EXPECT_FALSE(vista.cajaInsignia().isEmpty());

    EXPECT_TRUE(vista.cerrarInsignia());
    EXPECT_EQ(c->confirmacionDe(u"eq-a"_s, 5), nullptr);
    vista.actualizar(ContextoDiagrama(), 2);
    EXPECT_FALSE(vista.estado().confirmacion);
}

TEST_F(VistasVivasTest, ElConstructorDaCalculadoOParametroSegunElElemento)
{
    QCoro::waitFor(c->abrir(u"disp-v"_s, 1));
    const auto construir = constructorVistasValor(c.get(), [](const ElementoParametro& e) {
        return CalculadoVivo::Datos{u"calc "_s + *e.calculadoId(), false, 1};
    });
    const auto calculado = construir(*elemento("eq-a", 1, R"(,"calculadoId":"k1")"));
    ASSERT_TRUE(dynamic_cast<CalculadoVivo*>(calculado.get()));
    EXPECT_EQ(static_cast<CalculadoVivo&>(*calculado).estado().texto, u"calc k1"_s);
    const auto delEquipo = construir(*elemento("eq-a", 1));
    ASSERT_TRUE(dynamic_cast<ParametroVivo*>(delEquipo.get()));
    EXPECT_EQ(static_cast<ParametroVivo&>(*delEquipo).estado().texto, u"21.46 °C"_s);
    EXPECT_EQ(construir(*ElementoDiagrama::desdeJson(nlohmann::ordered_json::parse(
                  R"({"id":"t","tipo":"texto","marco":{"x":0,"y":0,"ancho":10,"alto":10}})"))),
              nullptr);
}

TEST_F(VistasVivasTest, LaInsigniaSeVeFueraDeUnaCajaRedondeadaYSuSitioSeRepintaDesdeElPrincipio)
{
    QCoro::waitFor(c->abrir(u"disp-v"_s, 1));
    ContextoDiagrama contexto;
    contexto.construirParametro = constructorVistasValor(c.get(), {});
    // Caja blanca de esquinas redondeadas en (100, 100); la insignia sobresale por arriba a la derecha.
    EscenaDiagrama escena(
        PantallaDiagrama::desdeJson(nlohmann::ordered_json::parse(
            R"({"id":"p","tamano":{"ancho":400,"alto":320},"fondo":{"color":4278190080},"elementos":[)"
            R"({"id":"e5","tipo":"parametro","marco":{"x":100,"y":100,"ancho":200,"alto":40},)"
            R"("controlUuid":"eq-a","parametroId":5,"caja":{"relleno":4294967295,"radio":16}}]})")),
        contexto);
    const auto& e = static_cast<const ElementoParametro&>(*escena.pantalla().elementos().front());
    const QRectF insignia =
        IndicadorConfirmacion::caja({200, 40}, e.estiloTexto().tamano()).translated(100, 100);
    ASSERT_LT(insignia.top(), 100);
    // Sin confirmación todavía, el área del elemento ya cubre la de la insignia.
    const QRect area = escena.rectDispositivo(*escena.nodo(u"e5"_s));
    EXPECT_TRUE(area.contains(insignia.toAlignedRect()));

    const auto r = esperar(c->aplicarConsigna(*c->parametro(u"eq-a"_s, 5), *c->control(u"eq-a"_s), 22.5));
    ASSERT_TRUE(r.ok());
    QImage img(400, 320, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&img);
        escena.fijarVista(img.size(), QTransform());
        escena.pintarCompleto(p, 0);
        escena.valoresCambiados(1000);
        escena.avanzar(2000);
        escena.pintar(p, escena.plan(), 2000);
    }
    // El disco blanco de la insignia, fuera de la caja y de sus esquinas, sobre el fondo negro.
    const QPoint dentroInsignia = insignia.center().toPoint() - QPoint(0, int(insignia.height() / 4));
    ASSERT_LT(dentroInsignia.y(), 100);
    EXPECT_GT(qGray(img.pixel(dentroInsignia)), 100);
    // El disp-v no la aplica nunca: su seguimiento acaba a los 3 min como no aplicada.
    seguirLecturasConfirmacion(reloj, nube, [&] {
        const auto cf = c->confirmacionDe(u"eq-a"_s, 5);
        return cf && cf->fase == FaseConfirmacion::pendiente;
    });
    ASSERT_TRUE(c->confirmacionDe(u"eq-a"_s, 5));
    EXPECT_EQ(c->confirmacionDe(u"eq-a"_s, 5)->fase, FaseConfirmacion::noAplicada);
}

// Una vista de valor con un estado fijo que se cambia a mano.
class ValorFijo final : public VistaValorViva
{
public:
    ValorFijo(std::shared_ptr<const ElementoParametro> e, const QString& texto) : VistaValorViva(std::move(e))
    {
        // Donde la pone el elemento: en todo su marco (sin relleno interior).
        fijarRect(QRectF(QPointF(), elemento().marco().rect().size()));
        cambiar(texto, 0);
    }
    void cambiar(const QString& texto, qint64 ahoraMs)
    {
        _estado = {.forma = Forma::valor, .texto = texto, .valor = texto.toDouble()};
        actualizar({}, ahoraMs);
    }

protected:
    Estado calcular() const override { return _estado; }

private:
    Estado _estado;
};

// La vista pintada en (10, 10) a esa escala, con ese presupuesto de cachés, a los 5 s.
QImage pintarValor(VistaValorViva& v, double escala, PresupuestoCaches* presupuesto)
{
    QImage img(QSize(440, 120), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    ContextoPintura c;
    c.tiempoMs = 5000;
    c.presupuesto = presupuesto;
    QPainter p(&img);
    p.scale(escala, escala);
    p.translate(10, 10);
    v.pintar(p, c);
    return img;
}

// Fracción de píxeles en los que algún canal difiere en más de 64.
double distintos(const QImage& a, const QImage& b)
{
    qint64 n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb u = a.pixel(x, y);
            const QRgb w = b.pixel(x, y);
            n += std::abs(qRed(u) - qRed(w)) > 64 || std::abs(qGreen(u) - qGreen(w)) > 64 ||
                 std::abs(qBlue(u) - qBlue(w)) > 64;
        }
    return static_cast<double>(n) / (static_cast<double>(a.width()) * a.height());
}

// Donde hay tinta: el rectángulo de los píxeles oscuros.
QRect tinta(const QImage& img)
{
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                r |= QRect(x, y, 1, 1);
    return r;
}

TEST(ValorVivoEnImagen, SinPresupuestoTrasAcercarPintaLaImagenViejaEscaladaYLaRehaceCuandoLoHay)
{
    ValorFijo v(elemento("eq", 1), u"21.5"_s);
    pintarValor(v, 1, nullptr);
    EXPECT_FALSE(v.pendiente());
    // Agotado: sin rehacer (no gasta) y pendiente; lo que pinta es la imagen de antes, escalada.
    PresupuestoCaches agotado{.limiteNs = 1, .gastadoNs = 1};
    const QImage escalada = pintarValor(v, 1.5, &agotado);
    EXPECT_TRUE(v.pendiente());
    EXPECT_EQ(agotado.gastadoNs, 1);
    PresupuestoCaches libre{.limiteNs = 1'000'000'000};
    const QImage rehecha = pintarValor(v, 1.5, &libre);
    EXPECT_FALSE(v.pendiente());
    EXPECT_GT(libre.gastadoNs, 0);
    ValorFijo nueva(elemento("eq", 1), u"21.5"_s);
    EXPECT_EQ(rehecha, pintarValor(nueva, 1.5, nullptr));
    // La vieja escalada: el mismo texto en el mismo sitio, menos nítido.
    EXPECT_NE(escalada, rehecha);
    const QRect t = tinta(rehecha);
    ASSERT_GT(t.width(), 20);
    const QRect e = tinta(escalada);
    // A lo más 3 px de lado: el texto hecho a otra escala sale con otra rejilla de letra.
    const auto cerca = [](QPoint a, QPoint b) {
        return std::max(std::abs(a.x() - b.x()), std::abs(a.y() - b.y())) <= 3;
    };
    EXPECT_TRUE(cerca(e.topLeft(), t.topLeft()));
    EXPECT_TRUE(cerca(e.bottomRight(), t.bottomRight()));
    // Ya al día, otra pintura a esa escala no rehace nada.
    PresupuestoCaches otro{.limiteNs = 1'000'000'000};
    pintarValor(v, 1.5, &otro);
    EXPECT_EQ(otro.gastadoNs, 0);
}

TEST(ValorVivoEnImagen, UnTextoNuevoSinPresupuestoSeComponeDirectoYNoSeQuedaElViejo)
{
    ValorFijo v(elemento("eq", 1), u"21.5"_s);
    const QImage vieja = pintarValor(v, 1, nullptr);
    v.cambiar(u"87.25"_s, 1000);
    PresupuestoCaches agotado{.limiteNs = 1, .gastadoNs = 1};
    const QImage directa = pintarValor(v, 1, &agotado);
    EXPECT_TRUE(v.pendiente());
    ValorFijo nueva(elemento("eq", 1), u"87.25"_s);
    const QImage fresca = pintarValor(nueva, 1, nullptr);
    ASSERT_GT(distintos(vieja, fresca), 0.001);
    EXPECT_LT(distintos(directa, fresca), 0.0002);
    PresupuestoCaches libre{.limiteNs = 1'000'000'000};
    EXPECT_EQ(pintarValor(v, 1, &libre), fresca);
    EXPECT_FALSE(v.pendiente());
}

// Con las animaciones: los puntos de carga dan paso al valor o al comando con un fundido de 300 ms. Un
// fotograma pintado a medias del fundido no se queda en pantalla: el siguiente fotograma, ya acabado el
// fundido, pinta el reposo, igual que una pintura nueva de la misma escena.
TEST_F(VistasVivasTest, TrasElFundidoDeLosPuntosQuedaElReposoYNoElFotogramaAMedias)
{
    for (const int id : {1, 4}) { // un valor y el comando "Desescarche"
        SCOPED_TRACE(id);
        ControlesController controlador(ControlesController::Dependencias{.repositorio = &visibles});
        controlador.setToken(u"token-c"_s);
        ContextoDiagrama contexto;
        contexto.construirParametro = constructorVistasValor(&controlador, {});
        const std::string json =
            R"({"id":"p","tamano":{"ancho":400,"alto":200},"fondo":{"color":4294967295},"elementos":[)"
            R"({"id":"e","tipo":"parametro","marco":{"x":40,"y":60,"ancho":300,"alto":60},)"
            R"("controlUuid":"eq-a","parametroId":)" +
            std::to_string(id) + R"(,"etiqueta":"Desescarche","caja":{"relleno":4294967295,"radio":12}}]})";
        EscenaDiagrama escena(PantallaDiagrama::desdeJson(nlohmann::ordered_json::parse(json)), contexto);
        QImage pantalla(400, 200, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&pantalla);
        escena.fijarVista(pantalla.size(), QTransform());
        escena.pintarCompleto(p, 0);

        QCoro::waitFor(controlador.abrir(u"disp-v"_s, 1));
        escena.valoresCambiados(1000);
        // Los fotogramas del reloj de la pantalla mientras algo se mueve: uno a mitad del fundido y los
        // que sigan pidiéndose después.
        qint64 t = 1150;
        for (int fotograma = 0; fotograma < 5 && (fotograma == 0 || escena.enMovimiento(t)); ++fotograma) {
            escena.avanzar(t);
            escena.pintar(p, escena.plan(), t);
            t += 400;
        }
        EXPECT_FALSE(escena.enMovimiento(t)) << "el reloj de la pantalla no se para";
        p.end();

        QImage nueva(400, 200, QImage::Format_ARGB32_Premultiplied);
        {
            QPainter q(&nueva);
            EscenaDiagrama otra(PantallaDiagrama::desdeJson(nlohmann::ordered_json::parse(json)), contexto);
            otra.fijarVista(nueva.size(), QTransform());
            otra.valoresCambiados(0);
            otra.pintarCompleto(q, t);
        }
        int difieren = 0;
        for (int y = 0; y < pantalla.height(); ++y)
            for (int x = 0; x < pantalla.width(); ++x) {
                const QRgb a = pantalla.pixel(x, y);
                const QRgb b = nueva.pixel(x, y);
                difieren += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                                        std::abs(qBlue(a) - qBlue(b)) >
                                    24
                                ? 1
                                : 0;
            }
        EXPECT_EQ(difieren, 0);
    }
}

} // namespace VistasVivasTestInterno
