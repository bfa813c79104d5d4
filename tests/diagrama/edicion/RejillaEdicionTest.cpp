// La rejilla que comparten las consultas de un movimiento del puntero, frente a recorrer la pantalla
// entera sobre la pantalla de muestra sembrada: destinos de un extremo de tubería, el hueco bajo un
// elemento arrastrado, el imán al arrastrar y al redimensionar, y la rejilla puesta al día tras cada
// cambio igual a la hecha de nuevo.

#include "ApoyoEdicion.h"
#include "Diagrama/Edicion/AjustesLienzo.h"
#include "Diagrama/Edicion/ComandosArrastre.h"
#include "Diagrama/Edicion/ComandosContenedores.h"
#include "Diagrama/Edicion/ComandosSeleccion.h"
#include "Diagrama/Edicion/ComandosTuberias.h"
#include "PantallaEdicion.h"

#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Edicion/ImanLienzo.h"
#include "Diagrama/Edicion/RejillaEdicion.h"
#include "Diagrama/Tuberias/AjustarTuberias.h"
#include "Diagrama/Tuberias/BocasElemento.h"

#include <cmath>
#include <random>

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;

namespace RejillaEdicionTestInterno {

double azar(std::mt19937& motor, double a, double b)
{
    return a + (b - a) * (static_cast<double>(motor()) / 4294967296.0);
}

// Puntos al azar por la pantalla y la franja de fuera y, de cada `cada` elementos, las esquinas de su caja
// con el margen (justo dentro y justo fuera), sus bocas a 22 y a 23 y puntos de su ruta a su alcance.
QList<QPointF> puntos(const PantallaDiagrama& p, int alAzar, int cada)
{
    std::mt19937 motor(11);
    QList<QPointF> r;
    for (int i = 0; i < alAzar; ++i)
        r.append({std::round(azar(motor, -40, 2400)), std::round(azar(motor, -40, 1500))});
    for (qsizetype i = 0; i < p.elementos().size(); i += cada) {
        const ElementoDiagrama& e = *p.elementos()[i];
        const QRectF caja = e.marco().rect();
        for (const double m : {14.0, 13.5, 4.0})
            r += QList<QPointF>{caja.topLeft() - QPointF(m, m), caja.bottomRight() + QPointF(m, m),
                                caja.bottomRight() + QPointF(m - 0.5, m - 0.5)};
        for (const Boca& b : bocasDe(e))
            r += QList<QPointF>{b.punto + QPointF(22, 0), b.punto + QPointF(0, -23)};
        if (e.clase() == TipoElemento::tuberia) {
            const auto& t = static_cast<const ElementoTuberia&>(e);
            const QList<QPointF> ruta = rutaTuberia(t);
            for (qsizetype k = 0; k + 1 < ruta.size(); ++k) {
                const QPointF medio = (ruta[k] + ruta[k + 1]) / 2;
                const double alcance = t.grosor() / 2 + 10;
                r += QList<QPointF>{medio + QPointF(0, alcance), medio + QPointF(alcance + 0.5, 0)};
            }
        }
    }
    return r;
}

QString idDe(const PunteroElemento& e)
{
    return e ? e->id() : QString();
}

// Ids de los elementos de la pantalla actual, tomados cada `paso` desde `desde`.
QStringList algunos(const EditorDiagramaController& c, int desde, int paso, int cuantos)
{
    QStringList r;
    const QList<PunteroElemento>& elementos = c.pantalla().elementos();
    for (qsizetype i = desde; i < elementos.size() && r.size() < cuantos; i += paso)
        if (elementos[i]->clase() != TipoElemento::desconocido &&
            elementos[i]->clase() != TipoElemento::tuberia && !elementos[i]->enContenedor())
            r.append(elementos[i]->id());
    return r;
}

QHash<QString, Marco> inicios(const EditorDiagramaController& c, const QStringList& ids)
{
    QHash<QString, Marco> r;
    for (const QString& id : ids)
        r.insert(id, buscar(c.pantalla(), id)->marco());
    return r;
}

// Cómo coloca el arrastre: a unidades enteras y con 24 dentro de la pantalla en cada eje.
QPointF colocado(const Marco& inicio, QPointF desplazamiento, const PantallaDiagrama& p)
{
    return {std::round(std::clamp(inicio.x() + desplazamiento.x(), 24 - inicio.ancho(), p.ancho() - 24)),
            std::round(std::clamp(inicio.y() + desplazamiento.y(), 24 - inicio.alto(), p.alto() - 24))};
}

} // namespace RejillaEdicionTestInterno

using RejillaFrenteAlBarrido = PruebaEditor;

TEST_F(RejillaFrenteAlBarrido, DestinosDeUnExtremo)
{
    using namespace RejillaEdicionTestInterno;
    EditorDiagramaController c(PantallaEdicion::documento());
    const QList<QPointF> sondas = puntos(c.pantalla(), 300, 9);
    int distintos = 0, formasPorBoca = 0, contenedores = 0, tuberias = 0, imagenes = 0;
    const QStringList orden = ids(c.pantalla());
    const auto capa = orden.indexOf(u"tb0"_s);
    const std::optional<QString> excluidos[] = {std::nullopt, u"tb3"_s, u"tu0"_s, u"fd2"_s, u"kr"_s};
    for (const int hoja : {0, 1}) {
        c.elegirHoja(u"kr"_s, hoja);
        for (const QPointF& p : sondas) {
            for (const bool flecha : {false, true}) {
                for (const auto& excluido : excluidos)
                    for (const double margen : {14.0, 4.0}) {
                        const PunteroElemento e = c.tuberias().equipoEn(p, flecha, excluido, margen);
                        if (idDe(e) != idDe(PantallaEdicion::equipoEnLineal(c, c.pantalla(), p, flecha,
                                                                            excluido, margen)) &&
                            ++distintos < 5)
                            ADD_FAILURE() << "equipoEn en " << p.x() << ", " << p.y();
                        if (e && !excluido && margen == 14) {
                            const auto i = orden.indexOf(e->id());
                            formasPorBoca += e->clase() == TipoElemento::forma && i < capa;
                            contenedores += e->clase() == TipoElemento::contenedor;
                            imagenes += e->clase() == TipoElemento::imagen;
                        }
                    }
                for (const std::optional<QString>& excluir :
                     {std::optional<QString>(), std::optional<QString>(u"tb0"_s),
                      std::optional<QString>(u"ime0"_s)}) {
                    const auto d = c.tuberias().destinoEn(p, flecha, excluir);
                    if (d != PantallaEdicion::destinoEnLineal(c, c.pantalla(), p, flecha, excluir) &&
                        ++distintos < 5)
                        ADD_FAILURE() << "destinoEn en " << p.x() << ", " << p.y();
                    tuberias += d && !d->rect;
                }
            }
        }
    }
    EXPECT_EQ(distintos, 0);
    // La muestra toca cada regla: formas bajo las tuberías por sus bocas, contenedores, imágenes
    // encima y tuberías por su ruta.
    EXPECT_GT(formasPorBoca, 0);
    EXPECT_GT(contenedores, 0);
    EXPECT_GT(imagenes, 0);
    EXPECT_GT(tuberias, 0);
}

TEST_F(RejillaFrenteAlBarrido, HuecoBajoElArrastrado)
{
    using namespace RejillaEdicionTestInterno;
    EditorDiagramaController c(PantallaEdicion::documento());
    std::mt19937 motor(3);
    int conHueco = 0;
    for (const QString& id : {u"tx0"_s, u"krt2"_s, u"kat1"_s}) {
        const auto inicio = inicios(c, {id});
        c.iniciarGesto();
        for (int k = 0; k < 60; ++k) {
            // Sobre uno de los tres contenedores, o en cualquier sitio.
            const QString sobre = k % 4 == 3 ? QString() : QStringList{u"kr"_s, u"ka"_s, u"kd"_s}[k % 4];
            const QRectF caja =
                sobre.isEmpty() ? QRectF(0, 0, 1920, 1080) : buscar(c.pantalla(), sobre)->marco().rect();
            const QPointF p(std::round(azar(motor, caja.left(), caja.right())),
                            std::round(azar(motor, caja.top(), caja.bottom())));
            const auto esperado = PantallaEdicion::huecoBajoLineal(c, c.pantalla(), id, p);
            c.arrastre().desplazarDesde(inicio, p - inicio[id].rect().center(), false, 7);
            EXPECT_EQ(c.arrastre().huecoObjetivo(), esperado)
                << id.toStdString() << " en " << p.x() << ", " << p.y();
            conHueco += esperado.has_value();
        }
        c.arrastre().terminarArrastre();
        c.deshacer();
    }
    EXPECT_GT(conHueco, 10);
}

struct CasoIman
{
    const char* nombre;
    int cuantos;
    double umbral;
    bool cuadricula;
};

class ImanFrenteAlBarrido : public PruebaEditor, public testing::WithParamInterface<CasoIman>
{
};

// Cada paso del recorrido se compara con el imán sobre todas las cajas de la instantánea anterior.
TEST_P(ImanFrenteAlBarrido, ArrastreYRedimensionado)
{
    using namespace RejillaEdicionTestInterno;
    AjustesLienzo::instancia().fijarCuadriculaActiva(GetParam().cuadricula);
    EditorDiagramaController c(PantallaEdicion::documento());
    const double umbral = GetParam().umbral;
    const std::optional<double> paso =
        GetParam().cuadricula ? std::optional<double>(AjustesLienzo::instancia().pasoCuadricula())
                              : std::nullopt;
    const QStringList elegidos = algunos(c, 30, 37, GetParam().cuantos);
    ASSERT_EQ(elegidos.size(), GetParam().cuantos);
    const auto inicio = inicios(c, elegidos);
    const QSet<QString> conjunto(elegidos.begin(), elegidos.end());
    QRectF union_;
    for (const Marco& m : inicio)
        union_ = union_.isNull() ? m.rect() : union_.united(m.rect());
    int conGuias = 0;
    c.iniciarGesto();
    for (const QPointF& d : PantallaEdicion::recorrido(40)) {
        const ResultadoIman esperado =
            imanMover(union_.translated(d), paso, true, c.pantalla().rect(),
                      PantallaEdicion::otrosLineal(c.pantalla(), conjunto), umbral);
        c.arrastre().desplazarDesde(inicio, d, true, umbral);
        ASSERT_EQ(c.arrastre().guias(), esperado.lineas) << d.x() << ", " << d.y();
        for (const QString& id : elegidos) {
            const Marco& m = buscar(c.pantalla(), id)->marco();
            ASSERT_EQ(QPointF(m.x(), m.y()), colocado(inicio[id], d + esperado.desplazamiento, c.pantalla()));
        }
        conGuias += !esperado.lineas.isEmpty();
    }
    c.arrastre().terminarArrastre();
    EXPECT_GT(conGuias, 0);
    // Redimensionar el primero desde cada esquina y lado.
    const QString& id = elegidos.first();
    std::mt19937 motor(5);
    for (int k = 0; k < 40; ++k) {
        const Marco base = buscar(c.pantalla(), id)->marco();
        const int sx = k % 3 - 1, sy = (k / 3) % 3 - 1;
        const Marco propuesto = base.copyWith({.x = base.x() + (sx < 0 ? azar(motor, -30, 30) : 0),
                                               .y = base.y() + (sy < 0 ? azar(motor, -30, 30) : 0),
                                               .ancho = base.ancho() + azar(motor, -30, 30),
                                               .alto = base.alto() + azar(motor, -30, 30)});
        const auto [caja, guias] =
            imanRedimensionar(sx, sy, propuesto.rect(), paso, true, c.pantalla().rect(), umbral,
                              PantallaEdicion::otrosLineal(c.pantalla(), {id}));
        c.arrastre().redimensionar(id, propuesto, sx, sy, true, umbral);
        ASSERT_EQ(c.arrastre().guias(), guias);
        EXPECT_EQ(buscar(c.pantalla(), id)->marco().rect(),
                  QRectF(std::round(caja.left()), std::round(caja.top()), std::round(caja.width()),
                         std::round(caja.height())));
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, ImanFrenteAlBarrido,
                         testing::Values(CasoIman{"unoSinCuadricula", 1, 7, false},
                                         CasoIman{"unoConZoomCuatro", 1, 1.75, true},
                                         CasoIman{"diezConCuadricula", 10, 7, true},
                                         CasoIman{"diezAlejado", 10, 28, false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Tras arrastrar, mover a un hueco, borrar, añadir y cambiar la clase de un elemento, la rejilla puesta al
// día da lo mismo que una hecha de nuevo sobre la misma instantánea.
TEST_F(RejillaFrenteAlBarrido, PuestaAlDiaIgualQueHechaDeNuevo)
{
    using namespace RejillaEdicionTestInterno;
    EditorDiagramaController c(PantallaEdicion::documento());
    RejillaEdicion viva(c.pantalla());
    std::mt19937 motor(9);
    const auto comparar = [&](const char* tras) {
        viva.actualizar(c.pantalla());
        ASSERT_TRUE(viva.esDe(c.pantalla())) << tras;
        const RejillaEdicion nueva(c.pantalla());
        for (int k = 0; k < 200; ++k) {
            const double x = azar(motor, -50, 1970), y = azar(motor, -50, 1130);
            const double w = azar(motor, 0, 300), h = azar(motor, 0, 300);
            std::vector<int> a, b;
            viva.tocan(x, y, x + w, y + h, a);
            nueva.tocan(x, y, x + w, y + h, b);
            RejillaEdicion::ordenar(a);
            RejillaEdicion::ordenar(b);
            ASSERT_EQ(a, b) << tras;
            a.clear();
            b.clear();
            viva.conLineaX(x, x + w / 10, a);
            nueva.conLineaX(x, x + w / 10, b);
            viva.conLineaY(y, y + h / 10, a);
            nueva.conLineaY(y, y + h / 10, b);
            RejillaEdicion::ordenar(a);
            RejillaEdicion::ordenar(b);
            ASSERT_EQ(a, b) << tras;
        }
        for (int i = 0; i < c.pantalla().elementos().size(); ++i) {
            const PunteroElemento& e = c.pantalla().elementos()[i];
            ASSERT_EQ(viva.contenedorDe(i), nueva.contenedorDe(i)) << tras;
            if (e->clase() == TipoElemento::tuberia)
                ASSERT_EQ(viva.ruta(i), rutaTuberia(static_cast<const ElementoTuberia&>(*e))) << tras;
            if (e->enContenedor())
                ASSERT_EQ(viva.enHueco(*e->contenedor(), *e->hueco()),
                          nueva.enHueco(*e->contenedor(), *e->hueco()))
                    << tras;
        }
    };
    const QStringList elegidos = algunos(c, 40, 23, 12);
    const auto inicio = inicios(c, elegidos);
    c.iniciarGesto();
    for (const QPointF& d : PantallaEdicion::recorrido(12))
        c.arrastre().desplazarDesde(inicio, d, true, 7);
    c.arrastre().terminarArrastre();
    comparar("arrastre");
    c.aplicar(Edicion::ponerEnHueco(c.estado(), u"tx3"_s, u"kr"_s, 1));
    comparar("poner en un hueco");
    c.seleccionarVarios({u"krt0"_s, u"fe1"_s});
    c.aplicar(Edicion::borrarSeleccion(c.estado()));
    comparar("borrar");
    c.anadirElemento(
        leer(documento(pantalla("x", "x", texto("nuevo", 300, 300)))).pantallas()[0].elementos()[0]);
    comparar("añadir");
    c.aplicar(Edicion::convertirEnFlechaDeLinea(c.estado(), u"fe0"_s));
    comparar("cambio de clase");
    c.aplicar(Edicion::cambiarProporcion(c.estado(), 4, 3));
    comparar("otro tamaño");
}

// Las líneas de cada franja, puestas al día paso a paso mientras varias tarjetas de las mismas columnas y
// filas (franjas con muchas líneas) entran y salen de ellas, son las de una rejilla hecha de nuevo sobre la
// misma instantánea, en cada paso.
TEST_F(RejillaFrenteAlBarrido, LasFranjasDeCadaPasoSonLasDeUnaHechaDeNuevo)
{
    using namespace RejillaEdicionTestInterno;
    EditorDiagramaController c(PantallaEdicion::documento());
    RejillaEdicion viva(c.pantalla());
    const QStringList elegidos = {u"tj0"_s, u"tj20"_s, u"tj40"_s, u"tj1"_s, u"tj21"_s, u"tj41"_s, u"tj60"_s};
    const auto inicio = inicios(c, elegidos);
    ASSERT_EQ(inicio.size(), elegidos.size());
    std::mt19937 motor(3);
    c.iniciarGesto();
    int paso = 0;
    for (const QPointF& d : PantallaEdicion::recorrido(40)) {
        // Sin imán: el paso lleva las tarjetas a donde dice el recorrido, también a medio franja.
        c.arrastre().desplazarDesde(inicio, d * 0.25 + QPointF(paso % 3 * 5.5, paso % 5 * 3.25), false, 0);
        ++paso;
        viva.actualizar(c.pantalla());
        const RejillaEdicion nueva(c.pantalla());
        for (int k = 0; k < 40; ++k) {
            const double x = azar(motor, -50, 1970), y = azar(motor, -50, 1130), w = azar(motor, 0, 120);
            std::vector<int> a, b;
            viva.conLineaX(x, x + w, a);
            nueva.conLineaX(x, x + w, b);
            viva.conLineaY(y, y + w, a);
            nueva.conLineaY(y, y + w, b);
            RejillaEdicion::ordenar(a);
            RejillaEdicion::ordenar(b);
            ASSERT_EQ(a, b) << "paso " << paso;
        }
        const QRectF caja = inicio.value(u"tj20"_s).rect().translated(d * 0.25);
        ASSERT_EQ(viva.cajasIman(caja, 7, {}), nueva.cajasIman(caja, 7, {})) << "paso " << paso;
    }
    c.arrastre().terminarArrastre();
}

// Mientras se arrastra, lo arrastrado (fuera de las cajas del imán) no se vuelve a apuntar; las cajas de
// cada paso, con y sin lo arrastrado fuera, y los huecos y contenedores bajo un punto siguen siendo los de
// recorrer la pantalla.
TEST_F(RejillaFrenteAlBarrido, LoArrastradoSeApuntaCuandoHaceFalta)
{
    using namespace RejillaEdicionTestInterno;
    EditorDiagramaController c(PantallaEdicion::documento());
    RejillaEdicion rejilla(c.pantalla());
    const QStringList elegidos = algunos(c, 25, 31, 8) + QStringList{u"krt2"_s};
    const QSet<QString> fuera(elegidos.begin(), elegidos.end());
    const auto inicio = inicios(c, elegidos);
    QRectF caja;
    for (const Marco& m : inicio)
        caja = caja.isNull() ? m.rect() : caja.united(m.rect());
    std::mt19937 motor(21);
    c.iniciarGesto();
    int paso = 0;
    for (const QPointF& d : PantallaEdicion::recorrido(30)) {
        c.arrastre().desplazarDesde(inicio, d, false, 7);
        rejilla.actualizar(c.pantalla());
        const QRectF propuesta = caja.translated(d);
        ASSERT_EQ(rejilla.cajasIman(propuesta, 7, fuera),
                  PantallaEdicion::cajasImanLineal(c.pantalla(), propuesta, 7, fuera))
            << paso;
        if (++paso % 5 != 0)
            continue;
        // De vez en cuando, sin nada fuera (lo pendiente se apunta) y un punto cualquiera.
        const QRectF otra(azar(motor, 0, 1800), azar(motor, 0, 1000), azar(motor, 10, 200),
                          azar(motor, 10, 200));
        ASSERT_EQ(rejilla.cajasIman(otra, 7, {}), PantallaEdicion::cajasImanLineal(c.pantalla(), otra, 7, {}))
            << paso;
        const QPointF p = buscar(c.pantalla(), elegidos[paso % elegidos.size()])->marco().rect().center();
        std::vector<int> lineal;
        for (qsizetype i = c.pantalla().elementos().size() - 1; i >= 0; --i) {
            const PunteroElemento& e = c.pantalla().elementos()[i];
            const QRectF m = e->marco().rect();
            if (e->clase() == TipoElemento::contenedor && m.left() <= p.x() && p.x() < m.right() &&
                m.top() <= p.y() && p.y() < m.bottom())
                lineal.push_back(static_cast<int>(i));
        }
        ASSERT_EQ(rejilla.contenedoresEn(p), lineal) << paso;
        for (const QString& id : {u"krt2"_s, u"kat1"_s}) {
            const PunteroElemento e = buscar(c.pantalla(), id);
            const PunteroElemento ocupante = Edicion::enElHueco(c.estado(), *e->contenedor(), *e->hueco());
            ASSERT_EQ(rejilla.enHueco(*e->contenedor(), *e->hueco()),
                      ids(c.pantalla()).indexOf(ocupante->id()))
                << paso;
        }
    }
    // Al soltar, "krt2" vuelve a su hueco o queda suelto: los ocupantes lo siguen.
    c.arrastre().terminarArrastre();
    rejilla.actualizar(c.pantalla());
    const PunteroElemento suelto = buscar(c.pantalla(), u"krt2"_s);
    EXPECT_EQ(rejilla.enHueco(u"kr"_s, 2),
              suelto->enContenedor() ? ids(c.pantalla()).indexOf(u"krt2"_s) : -1);
}

// Dos elementos con el mismo id: los dos quedan fuera del imán si el id está fuera.
TEST_F(RejillaFrenteAlBarrido, IdRepetidoFueraDelIman)
{
    const Diagrama d = leer(documento(
        pantalla("p1", "P", texto("x", 100, 100) + "," + texto("y", 100, 300) + "," + texto("x", 100, 500))));
    const PantallaDiagrama& p = d.pantallas().first();
    ASSERT_EQ(p.elementos().size(), 3);
    const RejillaEdicion rejilla(p);
    const QRectF caja(102, 700, 100, 50);
    EXPECT_EQ(rejilla.cajasIman(caja, 7, {u"x"_s}), (QList<QRectF>{QRectF(100, 300, 100, 50)}));
    EXPECT_EQ(rejilla.cajasIman(caja, 7, {u"x"_s}), PantallaEdicion::cajasImanLineal(p, caja, 7, {u"x"_s}));
    EXPECT_EQ(rejilla.cajasIman(caja, 7, {}).size(), 3);
}
