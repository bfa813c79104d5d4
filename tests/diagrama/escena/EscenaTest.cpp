// La escena: una fila de pintor por cada tipo del catálogo, lo desconocido no pinta nada, la política
// de fotogramas (nada, rectángulos, todo), que pintar por partes dé lo mismo que pintar de nuevo, el
// acierto del puntero, la rueda y el fundido seguro.

#include "ApoyoEscena.h"
#include "MuestraDiagrama.h"

#include "Diagrama/Documento/CatalogoTipos.h"
#include "Diagrama/Escena/CapturaRueda.h"
#include "Diagrama/Escena/FundidoSeguro.h"
#include "Diagrama/Escena/MiniaturaDiagrama.h"
#include "Diagrama/Escena/PintoresTipos.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <gtest/gtest.h>

namespace {

using ApoyoEscena::Valores;

TEST(Pintores, UnaFilaPorCadaTipoDelCatalogoYUnaParaLoDesconocido)
{
    const auto pintores = pintoresTipos();
    ASSERT_EQ(pintores.size(), catalogoTipos().size() + 1);
    for (const FilaTipo& fila : catalogoTipos()) {
        const PintorTipo& p = pintorTipo(fila.tipo);
        EXPECT_EQ(p.tipo, fila.tipo) << fila.nombre;
        EXPECT_TRUE(p.pintar && p.leeValores && p.cajaPropia && p.capturaRueda) << fila.nombre;
        EXPECT_FALSE(etiquetaMarcador(p).isEmpty()) << fila.nombre;
    }
    EXPECT_EQ(pintorTipo(TipoElemento::desconocido).tipo, TipoElemento::desconocido);
}

TEST(Pintores, UnTipoDesconocidoNoOcupaNiPinta)
{
    const std::string texto =
        R"({"id":"t","tipo":"texto","marco":{"x":10,"y":10,"ancho":200,"alto":40},"texto":"Uno"})";
    const std::string raro = R"({"id":"r","tipo":"holograma","marco":{"x":0,"y":0,"ancho":400,"alto":300}})";
    EscenaDiagrama con(ApoyoEscena::pantalla(texto + "," + raro), ContextoDiagrama{});
    EscenaDiagrama sin(ApoyoEscena::pantalla(texto), ContextoDiagrama{});
    EXPECT_EQ(con.nodos().size(), sin.nodos().size());
    EXPECT_EQ(ApoyoEscena::pintar(con), ApoyoEscena::pintar(sin));
    EXPECT_FALSE(con.limites().de(QStringLiteral("r")));
}

struct Muestra
{
    ValoresMuestra valores;
    Diagrama documento = MuestraDiagrama::documento();
    std::unique_ptr<EscenaDiagrama> escena;

    explicit Muestra(double escala = 0.5)
    {
        MuestraDiagrama::fijarValores(valores, 0);
        escena = std::make_unique<EscenaDiagrama>(*documento.pantallaInicial(),
                                                  MuestraDiagrama::contexto(valores));
        escena->fijarVista((escena->tamano() * escala).toSize(), QTransform::fromScale(escala, escala));
    }
};

TEST(Politica, NadaSucioNadaQuePintarYUnValorSoloSuRectangulo)
{
    Muestra m;
    QImage lienzo(m.escena->dispositivo(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&lienzo);
    EXPECT_EQ(m.escena->plan().tipo, EscenaDiagrama::Plan::Tipo::completo);
    m.escena->pintar(p, m.escena->plan(), 0);
    EXPECT_EQ(m.escena->plan().tipo, EscenaDiagrama::Plan::Tipo::nada);
    // Mismos valores: nada cambia de aspecto.
    m.escena->valoresCambiados(16);
    EXPECT_EQ(m.escena->plan().tipo, EscenaDiagrama::Plan::Tipo::nada);
    // Un solo valor: un rectángulo que cubre esa etiqueta.
    m.valores.fijarParametro(QStringLiteral("muestra-5"), 1, 12.5, QStringLiteral("°C"));
    m.escena->valoresCambiados(32);
    const EscenaDiagrama::Plan plan = m.escena->plan();
    ASSERT_EQ(plan.tipo, EscenaDiagrama::Plan::Tipo::rectangulos);
    ASSERT_EQ(plan.rectangulos.size(), 1);
    EXPECT_TRUE(
        plan.rectangulos[0].contains(m.escena->rectDispositivo(*m.escena->nodo(QStringLiteral("et5")))));
    // Todos los valores a la vez: más del 40 % de la vista no, pero la lista se une y sigue por partes.
    MuestraDiagrama::fijarValores(m.valores, 1);
    m.escena->valoresCambiados(48);
    EXPECT_NE(m.escena->plan().tipo, EscenaDiagrama::Plan::Tipo::nada);
}

// Los iconos del catálogo se mueven con el tiempo de cada pintura: para comparar una pintura por partes
// con una nueva, quietos.
struct SinMovimiento
{
    SinMovimiento() { Movimiento::instancia().forzar(true); }
    ~SinMovimiento() { Movimiento::instancia().forzar(std::nullopt); }
    SinMovimiento(const SinMovimiento&) = delete;
    SinMovimiento& operator=(const SinMovimiento&) = delete;
};

TEST(Politica, PintarPorPartesDaLoMismoQuePintarDeNuevo)
{
    const SinMovimiento quietos;
    Muestra m;
    QImage lienzo(m.escena->dispositivo(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&lienzo);
    m.escena->pintarCompleto(p, 0);
    for (int paso = 1; paso <= 3; ++paso) {
        MuestraDiagrama::fijarValores(m.valores, paso);
        m.escena->valoresCambiados(paso * 160);
        // Con presupuesto, lo que no cupo sigue sucio para los fotogramas siguientes.
        for (int f = 0; f < 20 && m.escena->plan().tipo != EscenaDiagrama::Plan::Tipo::nada; ++f)
            m.escena->pintar(p, m.escena->plan(), paso * 160 + f * 16);
    }
    p.end();
    Muestra nueva;
    MuestraDiagrama::fijarValores(nueva.valores, 3);
    nueva.escena->valoresCambiados(0);
    QImage fresca(nueva.escena->dispositivo(), QImage::Format_ARGB32_Premultiplied);
    QPainter pf(&fresca);
    nueva.escena->pintarCompleto(pf, 0);
    pf.end();
    EXPECT_LT(ApoyoEscena::distintos(lienzo, fresca, 2), 0.0005);
}

TEST(Politica, UnValorMasAnchoRecortaDeNuevoLaEtiquetaQuieta)
{
    // La etiqueta larga se recorta contra el valor: al crecer este, la parte quieta se rehace.
    const std::string parametro =
        R"({"id":"p","tipo":"parametro","marco":{"x":10,"y":10,"ancho":260,"alto":40},"controlUuid":"eq",)"
        R"("parametroId":1,"etiqueta":"Temperatura de impulsión del circuito","estiloTexto":{"tamano":20}})";
    Valores v;
    v.fijar(QStringLiteral("eq#1"), 1);
    EscenaDiagrama escena(ApoyoEscena::pantalla(parametro), v.contexto(false));
    QImage lienzo = ApoyoEscena::pintar(escena);
    v.fijar(QStringLiteral("eq#1"), 12345678);
    escena.valoresCambiados(16);
    {
        QPainter p(&lienzo);
        escena.pintar(p, escena.plan(), 16);
    }
    EscenaDiagrama nueva(ApoyoEscena::pantalla(parametro), v.contexto(false));
    EXPECT_LT(ApoyoEscena::distintos(lienzo, ApoyoEscena::pintar(nueva), 2), 0.0005);
}

TEST(Politica, TrasAcercarConPresupuestoSeAcabaComoUnaPinturaNueva)
{
    const SinMovimiento quietos;
    Muestra m(0.5);
    m.escena->fijarPresupuestoMs(0.5);
    QImage lienzo(m.escena->dispositivo(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&lienzo);
        m.escena->pintarCompleto(p, 0);
    }
    m.escena->fijarVista(m.escena->dispositivo(), QTransform::fromScale(0.75, 0.75));
    // Cada fotograma avanza al menos un nodo de la capa de fondo o una caché, por poco que dé el presupuesto
    // en esta máquina: acaba antes de un fotograma por cada una de las dos cosas de cada nodo.
    const int tope = 2 * static_cast<int>(m.escena->nodos().size()) + 1;
    int fotogramas = 0;
    {
        QPainter p(&lienzo);
        while (m.escena->plan().tipo != EscenaDiagrama::Plan::Tipo::nada && fotogramas < tope) {
            m.escena->pintar(p, m.escena->plan(), 16 * fotogramas);
            ++fotogramas;
        }
    }
    EXPECT_GT(fotogramas, 1);
    EXPECT_LT(fotogramas, tope);
    Muestra nueva(0.5);
    nueva.escena->fijarVista(nueva.escena->dispositivo(), QTransform::fromScale(0.75, 0.75));
    QImage fresca(nueva.escena->dispositivo(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&fresca);
        nueva.escena->pintarCompleto(p, 0);
    }
    EXPECT_LT(ApoyoEscena::distintos(lienzo, fresca, 2), 0.0005);
}

// Una vista viva que se mueve hasta los 100 ms (su color sigue a la hora) y luego queda quieta.
class VistaQueSePara final : public NodoDiagrama
{
public:
    void pintar(QPainter& p, const ContextoPintura& c) override
    {
        const int v = static_cast<int>(std::min<qint64>(c.tiempoMs, 100) * 2);
        p.fillRect(QRectF(QPointF(), tamano()), QColor(v, 0, 255 - v));
    }
    bool vivo() const override { return true; }
    bool animado(qint64 ahoraMs) const override { return ahoraMs < 100; }
};

TEST(Politica, LoQueDejaDeMoverseSePintaUnaVezMasYaQuieto)
{
    const std::string parametro =
        R"({"id":"p","tipo":"parametro","marco":{"x":40,"y":40,"ancho":200,"alto":100},"controlUuid":"eq",)"
        R"("parametroId":1})";
    Valores v;
    ContextoDiagrama contexto = v.contexto(false);
    contexto.construirParametro = [](const ElementoDiagrama&) { return std::make_unique<VistaQueSePara>(); };
    EscenaDiagrama escena(ApoyoEscena::pantalla(parametro), contexto);
    QImage lienzo = ApoyoEscena::pintar(escena);
    {
        // Fotogramas de 16 ms: el último que la ve moverse es el de 96 ms.
        QPainter p(&lienzo);
        for (qint64 t = 16; t <= 400; t += 16) {
            escena.avanzar(t);
            escena.pintar(p, escena.plan(), t);
        }
    }
    EscenaDiagrama nueva(ApoyoEscena::pantalla(parametro), contexto);
    EXPECT_LT(ApoyoEscena::distintos(lienzo, ApoyoEscena::pintar(nueva, 1, 400), 2), 0.0005);
}

const std::string pilaPuntero =
    R"({"id":"fondo","tipo":"texto","marco":{"x":0,"y":0,"ancho":400,"alto":300}},)"
    R"({"id":"tubo","tipo":"tuberia","marco":{"x":0,"y":90,"ancho":400,"alto":20},"puntos":[[0,100],[400,100]],"grosor":10},)"
    R"({"id":"con","tipo":"conexion","marco":{"x":250,"y":150,"ancho":100,"alto":100},)"
    R"("estados":[]},)"
    R"({"id":"girado","tipo":"texto","marco":{"x":20,"y":150,"ancho":100,"alto":20,"rotacion":90}})";

TEST(Puntero, ElDeEncimaConSuGiroYTuberiasSoloEnElEditor)
{
    for (bool edicion : {false, true}) {
        Valores v;
        EscenaDiagrama escena(ApoyoEscena::pantalla(pilaPuntero), v.contexto(edicion));
        const auto en = [&](QPointF p) {
            const NodoDiagrama* n = escena.nodoEn(p);
            return n ? n->clave : QString();
        };
        EXPECT_EQ(en({200, 100}), edicion ? QStringLiteral("tubo") : QStringLiteral("fondo"));
        // El texto girado 90° sobre (70, 160) ocupa x 60…80, y 110…210.
        EXPECT_EQ(en({70, 200}), QStringLiteral("girado"));
        EXPECT_EQ(en({30, 160}), QStringLiteral("fondo"));
        EXPECT_EQ(en({300, 200}), QStringLiteral("con"));
        // La rueda sobre la conexión no llega al visor; en el editor, sí.
        EXPECT_EQ(escena.capturaRuedaEn({300, 200}), !edicion);
        EXPECT_FALSE(escena.capturaRuedaEn({30, 160}));
    }
}

TEST(Puntero, CapturaRuedaEnFalsoEsComoSiNoEstuviera)
{
    auto hijo = std::make_unique<NodoDiagrama>(QRectF(0, 0, 50, 50));
    const CapturaRueda sinCaptura(std::move(hijo), false);
    EXPECT_FALSE(sinCaptura.capturaRueda);
    const CapturaRueda conCaptura(std::make_unique<NodoDiagrama>(QRectF(0, 0, 50, 50)), true);
    EXPECT_TRUE(conCaptura.capturaRueda);
}

class Vista final : public NodoDiagrama
{
public:
    Vista(QString clase, QString c) : NodoDiagrama(QRectF(0, 0, 10, 10)), _clase(std::move(clase))
    {
        clave = std::move(c);
    }
    QString claseVista() const override { return _clase; }

private:
    QString _clase;
};

TEST(Fundido, SoloAnimaCuandoCambiaLaIdentidad)
{
    FundidoSeguro f(QRectF(0, 0, 10, 10), 300);
    EXPECT_FALSE(f.mostrar(std::make_unique<Vista>(QStringLiteral("carga"), QString()), 0));
    EXPECT_EQ(f.contador(), 1);
    // La misma vista sin clave, con datos nuevos: en su sitio y sin animar.
    EXPECT_FALSE(f.mostrar(std::make_unique<Vista>(QStringLiteral("carga"), QString()), 100));
    EXPECT_EQ(f.contador(), 1);
    EXPECT_FALSE(f.animado(100));
    // Otra clase: fundido de la duración dada.
    EXPECT_TRUE(f.mostrar(std::make_unique<Vista>(QStringLiteral("aviso"), QString()), 1000));
    EXPECT_EQ(f.contador(), 2);
    EXPECT_TRUE(f.animado(1299));
    EXPECT_DOUBLE_EQ(f.opacidadEntrante(1150), 0.5);
    EXPECT_DOUBLE_EQ(f.opacidadSaliente(1150), 0.5);
    EXPECT_FALSE(f.animado(1300));
    // Misma clase, otra clave: también.
    EXPECT_TRUE(f.mostrar(std::make_unique<Vista>(QStringLiteral("aviso"), QStringLiteral("b")), 2000));
    EXPECT_EQ(f.contador(), 3);
    // A nada y de nada a una vista.
    EXPECT_TRUE(f.mostrar(nullptr, 3000));
    EXPECT_EQ(f.contador(), 4);
    EXPECT_FALSE(f.mostrar(std::make_unique<Vista>(QStringLiteral("aviso"), QString()), 4000));
    EXPECT_EQ(f.contador(), 5);
}

TEST(Miniaturas, PantallaConEsquinasConjuntoYElemento)
{
    const PantallaDiagrama pantalla = ApoyoEscena::pantalla(
        R"({"id":"r","tipo":"texto","marco":{"x":0,"y":0,"ancho":100,"alto":50},"caja":{"relleno":4294901760}})",
        800, 400);
    // Pantalla de 800 × 400 en 400 × 400: 400 × 200 centrada, esquinas redondeadas (24 de diseño, 12 aquí).
    const QImage m = miniaturaPantalla(pantalla, QSize(400, 400));
    EXPECT_EQ(m.pixelColor(200, 50).alpha(), 0);
    EXPECT_EQ(m.pixelColor(1, 101).alpha(), 0);
    EXPECT_EQ(m.pixelColor(25, 112), QColor(255, 0, 0));
    EXPECT_EQ(m.pixelColor(300, 200), QColor(255, 255, 255));
    // Un conjunto: solo su parte de arriba a la izquierda, tan grande como sus elementos.
    const QImage c = miniaturaConjunto(pantalla, QSize(200, 100));
    EXPECT_EQ(c.pixelColor(2, 2), QColor(255, 0, 0));
    EXPECT_EQ(c.pixelColor(198, 98), QColor(255, 0, 0));
    const QImage e = miniaturaElemento(pantalla.elementos().front(), QSize(100, 100));
    EXPECT_EQ(e.pixelColor(50, 50), QColor(255, 0, 0));
    EXPECT_EQ(e.pixelColor(50, 10).alpha(), 0);
}

} // namespace
