#include "IlustracionesInsertar.h"

#include <QtMath>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace IlustracionesInsertar {

namespace {

// Paleta de las ilustraciones.
constexpr QRgb tinta = 0xFF3A3F4A;
constexpr QRgb gris = 0xFFB8BEC6;
constexpr QRgb grisClaro = 0xFFEEF0F3;
constexpr QRgb rojo = 0xFFBE2918;
constexpr QRgb rojoClaro = 0xFFF6D9D5;
constexpr QRgb blanco = 0xFFFFFFFF;

struct Figura
{
    Forma forma{};
    std::optional<QRgb> relleno{};
    std::optional<QRgb> trazo{};
    double grosor = 0;
    double opacidad = 1;
    std::optional<QList<double>> guiones{};
    QList<AnimIcono> anims{};
};

PunteroCapa capa(Figura f)
{
    auto c = std::make_shared<FormaIcono>();
    c->forma = std::move(f.forma);
    c->relleno = f.relleno;
    c->trazo = f.trazo;
    c->grosor = f.grosor;
    c->opacidad = f.opacidad;
    c->guiones = std::move(f.guiones);
    c->anims = std::move(f.anims);
    return c;
}

PunteroCapa grupo(QList<PunteroCapa> hijos, QList<AnimIcono> anims, std::optional<Forma> recorte = {})
{
    auto g = std::make_shared<GrupoIcono>();
    g->hijos = std::move(hijos);
    g->anims = std::move(anims);
    g->recorte = std::move(recorte);
    return g;
}

QList<PunteroCapa> flechaLinea(bool activa)
{
    QList<PunteroCapa> capas;
    capas.append(
        capa({.forma = Forma::rect(8, 58, 30, 30, 7), .relleno = grisClaro, .trazo = gris, .grosor = 2.5}));
    Forma asta;
    asta.m(23, 58);
    asta.q(26, 24, 66, 24);
    Figura astaFigura{.forma = asta, .trazo = tinta, .grosor = 4};
    if (activa) {
        astaFigura.guiones = QList<double>{8, 6};
        astaFigura.anims = {AnimIcono{.tipo = TipoAnimIcono::fluir, .periodo = 0.8, .cantidad = -14}};
    }
    capas.append(capa(std::move(astaFigura)));
    capas.append(capa({.forma = Forma::poligono({{62, 14}, {80, 24}, {62, 34}}), .relleno = tinta}));
    capas.append(capa({.forma = Forma::circulo(23, 58, 5), .relleno = blanco, .trazo = rojo, .grosor = 3}));
    Figura destino{.forma = Forma::circulo(86, 24, 5), .relleno = rojo};
    if (activa)
        destino.anims = {
            AnimIcono{.tipo = TipoAnimIcono::onda, .periodo = 1.2, .pivote = {86, 24}, .cantidad = 0.9}};
    capas.append(capa(std::move(destino)));
    return capas;
}

// ---- Herramientas básicas y de reutilizar ----

constexpr QRgb verde = 0xFF43A047;

// El color con otro alfa (0..1): las partes a media tinta sin capa de transparencia.
QRgb alfa(QRgb color, double a)
{
    return qRgba(qRed(color), qGreen(color), qBlue(color), static_cast<int>(std::lround(a * 255)));
}

// La animación solo en el estado activo; el reposo está quieto.
QList<AnimIcono> si(bool activa, AnimIcono anim)
{
    return activa ? QList<AnimIcono>{anim} : QList<AnimIcono>{};
}

PunteroCapa letra(const QString& texto, double x, double y, double tamano, QRgb color)
{
    auto t = std::make_shared<TextoIcono>();
    t->texto = texto;
    t->x = x;
    t->y = y;
    t->tamano = tamano;
    t->color = color;
    t->peso = 800;
    return t;
}

QPointF polar(QPointF centro, double r, double grados)
{
    const double a = qDegreesToRadians(grados);
    return {centro.x() + r * std::cos(a), centro.y() + r * std::sin(a)};
}

Forma segmento(QPointF a, QPointF b)
{
    return Forma::linea(a.x(), a.y(), b.x(), b.y());
}

// Una página con una T grande, renglones y un cursor que parpadea (solo activa).
QList<PunteroCapa> texto(bool activa)
{
    QList<PunteroCapa> c;
    c.append(
        capa({.forma = Forma::rect(10, 16, 80, 68, 10), .relleno = blanco, .trazo = gris, .grosor = 2.5}));
    c.append(capa({.forma = Forma::rect(20, 26, 30, 8, 2), .relleno = tinta}));
    c.append(capa({.forma = Forma::rect(31, 26, 8, 36, 2), .relleno = tinta}));
    c.append(capa({.forma = Forma::linea(56, 42, 80, 42), .trazo = alfa(tinta, 0.55), .grosor = 4}));
    c.append(capa({.forma = Forma::linea(56, 54, 74, 54), .trazo = alfa(tinta, 0.55), .grosor = 4}));
    c.append(capa({.forma = Forma::linea(56, 66, 66, 66), .trazo = gris, .grosor = 4}));
    c.append(capa({.forma = Forma::rect(20, 70, 22, 4, 2), .relleno = gris}));
    c.append(capa({.forma = Forma::linea(70, 58, 70, 74),
                   .trazo = rojo,
                   .grosor = 3.5,
                   .opacidad = activa ? 1.0 : 0.0,
                   .anims = si(activa, {.tipo = TipoAnimIcono::parpadear, .periodo = 0.9})}));
    return c;
}

// Un cuadro con montañas y un sol que sube y baja.
QList<PunteroCapa> imagen(bool activa)
{
    QList<PunteroCapa> c;
    c.append(
        capa({.forma = Forma::rect(12, 18, 76, 62, 10), .relleno = grisClaro, .trazo = tinta, .grosor = 3}));
    c.append(grupo({capa({.forma = Forma::circulo(66, 38, 7),
                          .relleno = rojo,
                          .anims = si(activa, {.tipo = TipoAnimIcono::mover, .periodo = 2.4, .dy = -5})}),
                    capa({.forma = Forma::poligono({{14, 78}, {38, 46}, {54, 64}, {64, 54}, {86, 78}}),
                          .relleno = gris}),
                    capa({.forma = Forma::poligono({{30, 57}, {38, 46}, {46, 56}, {40, 54}, {36, 58}}),
                          .relleno = blanco})},
                   {}, Forma::rect(13.5, 19.5, 73, 59, 9)));
    return c;
}

// Tres diapositivas, la del centro deslizándose, y los puntos de página.
QList<PunteroCapa> carrusel(bool activa)
{
    QList<PunteroCapa> c;
    for (const double x : {10.0, 70.0})
        c.append(capa(
            {.forma = Forma::rect(x, 30, 20, 34, 6), .relleno = grisClaro, .trazo = gris, .grosor = 2.5}));
    c.append(grupo({capa({.forma = Forma::rect(26, 22, 48, 50, 8), .relleno = blanco}),
                    capa({.forma = Forma::rect(26, 22, 48, 50, 8), .trazo = tinta, .grosor = 3}),
                    capa({.forma = Forma::poligono({{31, 66}, {44, 48}, {54, 58}, {60, 52}, {69, 66}}),
                          .relleno = gris}),
                    capa({.forma = Forma::circulo(60, 34, 5), .relleno = rojo})},
                   si(activa, {.tipo = TipoAnimIcono::mover, .periodo = 1.8, .dx = -4})));
    c.append(capa({.forma = Forma::circulo(40, 84, 3.4), .relleno = gris}));
    c.append(capa(
        {.forma = Forma::circulo(50, 84, 3.4),
         .relleno = rojo,
         .anims = si(activa,
                     {.tipo = TipoAnimIcono::latir, .periodo = 1.8, .pivote = {50, 84}, .cantidad = 0.35})}));
    c.append(capa({.forma = Forma::circulo(60, 84, 3.4), .relleno = gris}));
    return c;
}

// Una tarjeta que flota sobre su sombra (quieta), con un botón de avance que empuja a la derecha.
QList<PunteroCapa> tarjeta(bool activa)
{
    Forma ola;
    ola.m(24, 26);
    ola.q(40, 14, 56, 24);
    ola.q(66, 30, 76, 20);
    ola.l(76, 34);
    ola.l(24, 34);
    ola.z();
    const PunteroCapa avance =
        grupo({capa({.forma = Forma::circulo(64, 71, 6), .relleno = rojo}),
               capa({.forma = Forma::poligono({{62.5, 68}, {66, 71}, {62.5, 74}}, false),
                     .trazo = blanco,
                     .grosor = 1.8})},
              si(activa, {.tipo = TipoAnimIcono::mover, .periodo = 1.4, .dx = 3}));
    QList<PunteroCapa> c;
    c.append(_sombra(90));
    c.append(grupo(
        {capa({.forma = Forma::rect(24, 10, 52, 76, 9), .relleno = blanco, .trazo = tinta, .grosor = 3}),
         grupo({capa({.forma = Forma::rect(24, 10, 52, 22), .relleno = rojoClaro}),
                capa({.forma = ola, .relleno = blanco}),
                capa({.forma = Forma::rect(24, 80, 52, 6), .relleno = rojo})},
               {}, Forma::rect(25.5, 11.5, 49, 73, 7.5)),
         capa({.forma = Forma::circulo(36, 24, 7), .relleno = rojo, .trazo = blanco, .grosor = 2}),
         capa({.forma = Forma::rect(31, 36, 28, 5, 2.5), .relleno = tinta}),
         capa({.forma = Forma::rect(34, 46, 32, 18, 3), .relleno = grisClaro}),
         capa({.forma = Forma::linea(31, 71, 52, 71), .trazo = gris, .grosor = 3}), avance},
        si(activa, {.tipo = TipoAnimIcono::mover, .periodo = 1.8, .dy = -4})));
    return c;
}

// Un cubo isométrico con su órbita discontinua (en los dos estados) y un satélite que solo sale activa.
QList<PunteroCapa> modelo3d(bool activa)
{
    QList<PunteroCapa> c;
    c.append(_sombra(86));
    c.append(capa({.forma = Forma::poligono({{50, 20}, {78, 34}, {50, 48}, {22, 34}}),
                   .relleno = blanco,
                   .trazo = tinta,
                   .grosor = 3}));
    c.append(capa({.forma = Forma::poligono({{22, 34}, {50, 48}, {50, 80}, {22, 66}}),
                   .relleno = gris,
                   .trazo = tinta,
                   .grosor = 3}));
    c.append(capa({.forma = Forma::poligono({{50, 48}, {78, 34}, {78, 66}, {50, 80}}),
                   .relleno = grisClaro,
                   .trazo = tinta,
                   .grosor = 3}));
    c.append(capa({.forma = Forma::elipse(50, 52, 42, 14),
                   .trazo = rojo,
                   .grosor = 2.5,
                   .guiones = QList<double>{10, 7},
                   .anims = si(activa, {.tipo = TipoAnimIcono::fluir, .periodo = 1.0, .cantidad = 17})}));
    c.append(
        capa({.forma = Forma::circulo(92, 52, 3.5),
              .relleno = rojo,
              .opacidad = activa ? 1.0 : 0.0,
              .anims = si(activa, {.tipo = TipoAnimIcono::parpadear, .periodo = 1.0, .cantidad = 0.3})}));
    return c;
}

// Una ventana de navegador con una etiqueta que se escribe: activa, la línea es más larga y el cursor va
// con su final; el cursor se ve también en reposo.
QList<PunteroCapa> html(bool activa)
{
    QList<PunteroCapa> c;
    c.append(capa({.forma = Forma::rect(10, 16, 80, 66, 9), .relleno = blanco, .trazo = tinta, .grosor = 3}));
    c.append(grupo({capa({.forma = Forma::rect(10, 16, 80, 15), .relleno = grisClaro})}, {},
                   Forma::rect(11.5, 17.5, 77, 63, 7.5)));
    c.append(capa({.forma = Forma::linea(11.5, 31, 88.5, 31), .trazo = tinta, .grosor = 2}));
    c.append(capa({.forma = Forma::circulo(19.5, 23.5, 2.4), .relleno = rojo}));
    c.append(capa({.forma = Forma::circulo(27, 23.5, 2.4), .relleno = gris}));
    c.append(capa({.forma = Forma::circulo(34.5, 23.5, 2.4), .relleno = gris}));
    c.append(capa({.forma = Forma::poligono({{36, 42}, {27, 52}, {36, 62}}, false),
                   .trazo = rojo,
                   .grosor = 4,
                   .anims = si(activa, {.tipo = TipoAnimIcono::mover, .periodo = 1.6, .dx = -4})}));
    c.append(capa({.forma = Forma::poligono({{64, 42}, {73, 52}, {64, 62}}, false),
                   .trazo = rojo,
                   .grosor = 4,
                   .anims = si(activa, {.tipo = TipoAnimIcono::mover, .periodo = 1.6, .dx = 4})}));
    c.append(capa({.forma = Forma::linea(54, 40, 46, 64), .trazo = tinta, .grosor = 3.5}));
    c.append(capa({.forma = Forma::linea(30, 73, activa ? 62 : 52, 73), .trazo = gris, .grosor = 3}));
    const double cursor = activa ? 66 : 56;
    c.append(capa({.forma = Forma::linea(cursor, 70, cursor, 76),
                   .trazo = rojo,
                   .grosor = 2.5,
                   .anims = si(activa, {.tipo = TipoAnimIcono::parpadear, .periodo = 0.9})}));
    return c;
}

// Un botón que una mano pulsa, con la onda (solo activa).
QList<PunteroCapa> boton(bool activa)
{
    const Forma pastilla = Forma::rect(12, 30, 76, 34, 17);
    Forma mano;
    mano.m(62, 58);
    mano.l(62, 46);
    mano.q(62, 42, 66, 42);
    mano.q(70, 42, 70, 46);
    mano.l(70, 58);
    mano.l(78, 60);
    mano.q(84, 62, 82, 70);
    mano.l(80, 80);
    mano.q(79, 86, 72, 86);
    mano.l(62, 86);
    mano.q(57, 86, 55, 82);
    mano.l(50, 72);
    mano.q(48, 66, 54, 66);
    mano.l(62, 70);
    mano.z();
    QList<PunteroCapa> c;
    c.append(capa(
        {.forma = pastilla,
         .trazo = rojo,
         .grosor = 2.5,
         .opacidad = activa ? 1.0 : 0.0,
         .anims = si(activa,
                     {.tipo = TipoAnimIcono::onda, .periodo = 1.4, .pivote = {50, 47}, .cantidad = 0.18})}));
    c.append(grupo(
        {capa({.forma = pastilla, .relleno = rojo}),
         capa({.forma = Forma::linea(30, 47, 70, 47), .trazo = blanco, .grosor = 5})},
        si(activa, {.tipo = TipoAnimIcono::golpe, .periodo = 1.4, .pivote = {50, 47}, .cantidad = -0.06})));
    c.append(grupo({capa({.forma = mano, .relleno = blanco, .trazo = tinta, .grosor = 3})},
                   si(activa, {.tipo = TipoAnimIcono::mover, .periodo = 1.4, .dy = -4})));
    return c;
}

// Un panel partido en huecos que dan un golpe por turnos; el segundo, rojo y sin borde.
QList<PunteroCapa> contenedor(bool activa)
{
    QList<PunteroCapa> c;
    c.append(
        capa({.forma = Forma::rect(12, 14, 76, 72, 10), .relleno = grisClaro, .trazo = tinta, .grosor = 3}));
    const QRectF huecos[] = {{20, 22, 60, 16}, {20, 44, 28, 34}, {52, 44, 28, 15}, {52, 63, 28, 15}};
    for (int i = 0; i < 4; ++i) {
        const QRectF& h = huecos[i];
        const bool destacado = i == 1;
        Figura f{.forma = Forma::rect(h.x(), h.y(), h.width(), h.height(), 4),
                 .relleno = destacado ? rojo : blanco,
                 .anims = si(activa, {.tipo = TipoAnimIcono::golpe,
                                      .periodo = 1.6,
                                      .retraso = 0.2 * i,
                                      .pivote = h.center(),
                                      .cantidad = 0.08})};
        if (!destacado) {
            f.trazo = gris;
            f.grosor = 2;
        }
        c.append(capa(std::move(f)));
    }
    return c;
}

// Una leyenda de tres muestras de color con sus rótulos.
QList<PunteroCapa> leyenda(bool activa)
{
    QList<PunteroCapa> c;
    c.append(
        capa({.forma = Forma::rect(12, 14, 76, 72, 10), .relleno = blanco, .trazo = gris, .grosor = 2.5}));
    const QRgb colores[] = {rojo, tinta, gris};
    for (int i = 0; i < 3; ++i) {
        const double y = 30 + 20 * i;
        c.append(capa({.forma = Forma::rect(22, y - 6, 12, 12, 3),
                       .relleno = colores[i],
                       .anims = si(activa, {.tipo = TipoAnimIcono::golpe,
                                            .periodo = 1.5,
                                            .retraso = 0.25 * i,
                                            .pivote = {28, y},
                                            .cantidad = 0.3})}));
        c.append(
            capa({.forma = Forma::linea(42, y, 78 - 8 * i, y), .trazo = alfa(tinta, 0.55), .grosor = 4}));
    }
    return c;
}

// Una hoja guardada con su marcapáginas que se levanta de la de detrás.
QList<PunteroCapa> plantilla(bool activa)
{
    QList<PunteroCapa> c;
    c.append(
        capa({.forma = Forma::rect(24, 30, 60, 52, 8), .relleno = grisClaro, .trazo = gris, .grosor = 2.5}));
    c.append(grupo(
        {capa({.forma = Forma::rect(14, 18, 60, 54, 8), .relleno = blanco, .trazo = tinta, .grosor = 3}),
         capa({.forma = Forma::linea(24, 34, 50, 34), .trazo = gris, .grosor = 4}),
         capa({.forma = Forma::linea(24, 46, 60, 46), .trazo = gris, .grosor = 4}),
         capa({.forma = Forma::linea(24, 58, 44, 58), .trazo = gris, .grosor = 4}),
         capa({.forma = Forma::poligono({{58, 18}, {70, 18}, {70, 40}, {64, 35}, {58, 40}}),
               .relleno = rojo})},
        si(activa, {.tipo = TipoAnimIcono::mover, .periodo = 1.6, .dy = -5})));
    return c;
}

// Una pantalla de otro diagrama que pasa a este: la flecha, continua en reposo, corre discontinua activa.
QList<PunteroCapa> otroDiagrama(bool activa)
{
    QList<PunteroCapa> c;
    c.append(
        capa({.forma = Forma::rect(8, 14, 42, 32, 6), .relleno = grisClaro, .trazo = gris, .grosor = 3}));
    c.append(capa({.forma = Forma::rect(15, 22, 14, 10, 2), .relleno = gris}));
    c.append(capa({.forma = Forma::rect(50, 48, 42, 32, 6), .relleno = blanco, .trazo = tinta, .grosor = 3}));
    c.append(capa({.forma = Forma::rect(57, 56, 14, 10, 2), .relleno = rojo}));
    Forma paso;
    paso.m(30, 50);
    paso.q(30, 66, 44, 64);
    Figura flecha{.forma = paso, .trazo = rojo, .grosor = 3.5};
    if (activa) {
        flecha.guiones = QList<double>{6, 5};
        flecha.anims = {AnimIcono{.tipo = TipoAnimIcono::fluir, .periodo = 0.7, .cantidad = -11}};
    }
    c.append(capa(std::move(flecha)));
    c.append(capa({.forma = Forma::poligono({{42, 58}, {50, 64}, {42, 70}}), .relleno = rojo}));
    return c;
}

// ---- Herramientas de datos en vivo ----

// Un dial cuya aguja oscila sobre el arco rojo del valor.
QList<PunteroCapa> parametro(bool activa)
{
    const QPointF centro(50, 54);
    QList<PunteroCapa> c;
    c.append(capa({.forma = Forma::circulo(50, 54, 38), .relleno = blanco, .trazo = tinta, .grosor = 3}));
    c.append(capa({.forma = Forma::arco(28, 150, 390, 50, 54), .trazo = grisClaro, .grosor = 7}));
    c.append(capa({.forma = Forma::arco(28, 150, 290, 50, 54), .trazo = rojo, .grosor = 7}));
    // Las marcas van de un extremo del recorrido al otro, los dos incluidos.
    for (const double a : {150.0, 210.0, 270.0, 330.0, 390.0})
        c.append(capa(
            {.forma = segmento(polar(centro, 19, a), polar(centro, 15, a)), .trazo = gris, .grosor = 2.5}));
    c.append(grupo(
        {capa({.forma = Forma::linea(50, 54, 68, 38), .trazo = tinta, .grosor = 4})},
        si(activa, {.tipo = TipoAnimIcono::oscilar, .periodo = 2.0, .pivote = centro, .cantidad = 22})));
    c.append(capa({.forma = Forma::circulo(50, 54, 5.5), .relleno = tinta}));
    c.append(capa({.forma = Forma::rect(38, 72, 24, 9, 3), .relleno = grisClaro}));
    return c;
}

// Una gráfica de línea que se dibuja una y otra vez: el guion, más largo que la línea, la recorre.
QList<PunteroCapa> grafica(bool activa)
{
    const QList<QPointF> puntos{{20, 66}, {34, 52}, {46, 58}, {60, 36}, {72, 44}, {84, 24}};
    QList<PunteroCapa> c;
    c.append(
        capa({.forma = Forma::rect(10, 12, 80, 76, 10), .relleno = blanco, .trazo = gris, .grosor = 2.5}));
    for (const double y : {32.0, 52.0, 72.0})
        c.append(capa({.forma = Forma::linea(18, y, 84, y), .trazo = grisClaro, .grosor = 2}));
    c.append(
        capa({.forma = Forma::poligono(puntos + QList<QPointF>{{84, 78}, {20, 78}}), .relleno = rojoClaro}));
    Figura linea{.forma = Forma::poligono(puntos, false), .trazo = rojo, .grosor = 4};
    if (activa) {
        linea.guiones = QList<double>{120, 120};
        linea.anims = {AnimIcono{.tipo = TipoAnimIcono::fluir, .periodo = 2.0, .cantidad = -240}};
    }
    c.append(capa(std::move(linea)));
    c.append(capa(
        {.forma = Forma::circulo(84, 24, 5),
         .relleno = blanco,
         .trazo = rojo,
         .grosor = 3,
         .anims = si(activa,
                     {.tipo = TipoAnimIcono::latir, .periodo = 1.0, .pivote = {84, 24}, .cantidad = 0.3})}));
    return c;
}

// Un anillo de tres partes que da una vuelta y descansa.
QList<PunteroCapa> graficaCircular(bool activa)
{
    return {grupo(
        {capa({.forma = Forma::arco(28, -90, 110, 50, 50), .trazo = rojo, .grosor = 14}),
         capa({.forma = Forma::arco(28, 116, 196, 50, 50), .trazo = tinta, .grosor = 14}),
         capa({.forma = Forma::arco(28, 202, 264, 50, 50), .trazo = gris, .grosor = 14})},
        si(activa, {.tipo = TipoAnimIcono::girarPausado, .periodo = 2.4, .cantidad = 1, .pausa = 0.4}))};
}

// Una campana que suena con la insignia de alarma latiendo (la exclamación no late).
QList<PunteroCapa> alarmas(bool activa)
{
    Forma campana;
    campana.m(50, 16);
    campana.q(72, 16, 72, 44);
    campana.l(72, 60);
    campana.l(80, 70);
    campana.l(20, 70);
    campana.l(28, 60);
    campana.l(28, 44);
    campana.q(28, 16, 50, 16);
    campana.z();
    Forma badajo;
    badajo.m(42, 74);
    badajo.q(50, 86, 58, 74);
    QList<PunteroCapa> c;
    c.append(grupo(
        {capa({.forma = campana, .relleno = grisClaro, .trazo = tinta, .grosor = 3}),
         capa({.forma = badajo, .trazo = tinta, .grosor = 3.5})},
        si(activa, {.tipo = TipoAnimIcono::oscilar, .periodo = 0.6, .pivote = {50, 14}, .cantidad = 12})));
    c.append(capa(
        {.forma = Forma::circulo(72, 24, 11),
         .relleno = rojo,
         .trazo = blanco,
         .grosor = 3,
         .anims = si(activa,
                     {.tipo = TipoAnimIcono::latir, .periodo = 1.2, .pivote = {72, 24}, .cantidad = 0.15})}));
    c.append(capa({.forma = Forma::rect(70.5, 17, 3, 9, 1.5), .relleno = blanco}));
    c.append(capa({.forma = Forma::circulo(72, 30, 1.8), .relleno = blanco}));
    return c;
}

// Un mapa plegado con una carretera y un pin que bota sobre su sombra.
QList<PunteroCapa> mapa(bool activa)
{
    Forma carretera;
    carretera.m(14, 60);
    carretera.q(30, 50, 44, 58);
    carretera.q(60, 66, 86, 50);
    Forma pin;
    pin.m(50, 66);
    pin.c(40, 54, 36, 46, 36, 40);
    pin.a(14, 14, 64, 40);
    pin.c(64, 46, 60, 54, 50, 66);
    pin.z();
    QList<PunteroCapa> c;
    c.append(capa({.forma = Forma::poligono(
                       {{10, 26}, {36, 18}, {64, 26}, {90, 18}, {90, 76}, {64, 84}, {36, 76}, {10, 84}}),
                   .relleno = grisClaro,
                   .trazo = tinta,
                   .grosor = 3}));
    c.append(capa({.forma = Forma::linea(36, 18, 36, 76), .trazo = gris, .grosor = 2.5}));
    c.append(capa({.forma = Forma::linea(64, 26, 64, 84), .trazo = gris, .grosor = 2.5}));
    c.append(capa({.forma = carretera, .trazo = blanco, .grosor = 4}));
    c.append(capa(
        {.forma = Forma::elipse(50, 66, 8, 2.4),
         .relleno = alfa(tinta, 0.18),
         .anims = si(activa,
                     {.tipo = TipoAnimIcono::latir, .periodo = 1.0, .pivote = {50, 66}, .cantidad = -0.3})}));
    c.append(grupo({capa({.forma = pin, .relleno = rojo}),
                    capa({.forma = Forma::circulo(50, 40, 5), .relleno = blanco})},
                   si(activa, {.tipo = TipoAnimIcono::mover, .periodo = 1.0, .dy = -6})));
    return c;
}

// Un engranaje que gira (con un diente a la derecha al empezar) y una lupa que se mece.
QList<PunteroCapa> diagnostico(bool activa)
{
    QList<QPointF> dientes;
    for (int i = 0; i < 16; ++i)
        dientes.append(polar({40, 44}, i % 2 == 0 ? 22 : 17, i * 22.5));
    QList<PunteroCapa> c;
    c.append(
        grupo({capa({.forma = Forma::poligono(dientes), .relleno = gris, .trazo = tinta, .grosor = 2.5}),
               capa({.forma = Forma::circulo(40, 44, 7), .relleno = blanco, .trazo = tinta, .grosor = 2.5})},
              si(activa, {.tipo = TipoAnimIcono::girar, .periodo = 4.0, .pivote = {40, 44}, .cantidad = 1})));
    c.append(grupo(
        {capa({.forma = Forma::linea(72, 72, 86, 86), .trazo = tinta, .grosor = 8}),
         capa({.forma = Forma::circulo(62, 62, 15),
               .relleno = alfa(blanco, 0.75),
               .trazo = rojo,
               .grosor = 5}),
         capa({.forma = Forma::arco(9, 200, 260, 62, 62), .trazo = alfa(rojo, 0.5), .grosor = 3})},
        si(activa, {.tipo = TipoAnimIcono::oscilar, .periodo = 1.8, .pivote = {86, 86}, .cantidad = 10})));
    return c;
}

// Un equipo unido por la nube a un destino, con los datos corriendo por el enlace.
QList<PunteroCapa> conexion(bool activa)
{
    Forma nube;
    nube.m(43, 54);
    nube.q(41, 47, 47, 46);
    nube.q(50, 41, 55, 45);
    nube.q(60, 46, 58, 54);
    nube.z();
    QList<PunteroCapa> c;
    c.append(capa({.forma = Forma::linea(18, 50, 82, 50), .trazo = gris, .grosor = 5}));
    c.append(capa({.forma = Forma::linea(18, 50, 82, 50),
                   .trazo = rojo,
                   .grosor = 5,
                   .guiones = QList<double>{6, 9},
                   .anims = si(activa, {.tipo = TipoAnimIcono::fluir, .periodo = 0.7, .cantidad = 15})}));
    c.append(capa({.forma = Forma::circulo(18, 50, 11), .relleno = grisClaro, .trazo = tinta, .grosor = 3}));
    c.append(capa({.forma = Forma::rect(14, 44, 8, 12, 2), .trazo = tinta, .grosor = 2}));
    c.append(capa({.forma = Forma::circulo(50, 50, 13), .relleno = blanco, .trazo = tinta, .grosor = 3}));
    c.append(capa({.forma = nube, .relleno = gris}));
    c.append(grupo(
        {capa({.forma = Forma::circulo(82, 50, 11), .relleno = rojoClaro}),
         capa({.forma = Forma::circulo(82, 50, 11), .trazo = rojo, .grosor = 3}),
         capa({.forma = Forma::circulo(82, 50, 4), .relleno = rojo})},
        si(activa, {.tipo = TipoAnimIcono::latir, .periodo = 1.1, .pivote = {82, 50}, .cantidad = 0.14})));
    return c;
}

// Tres deslizadores cuyos mandos suben y bajan por turnos (el del centro al revés que los otros).
QList<PunteroCapa> ajustes(bool activa)
{
    const auto mando = [activa](QPointF centro, double d, double r) {
        return grupo({capa({.forma = Forma::circulo(centro.x(), centro.y(), 8),
                            .relleno = blanco,
                            .trazo = rojo,
                            .grosor = 3.5})},
                     si(activa, {.tipo = TipoAnimIcono::mover, .periodo = 1.4, .retraso = r, .dy = d}));
    };
    QList<PunteroCapa> c;
    c.append(capa({.forma = Forma::rect(16, 16, 68, 68, 14), .relleno = grisClaro}));
    for (const double x : {32.0, 50.0, 68.0})
        c.append(capa({.forma = Forma::linea(x, 28, x, 72), .trazo = gris, .grosor = 4}));
    c.append(capa({.forma = Forma::linea(32, 58, 32, 72), .trazo = rojo, .grosor = 4}));
    c.append(capa({.forma = Forma::linea(50, 38, 50, 72), .trazo = tinta, .grosor = 4}));
    c.append(capa({.forma = Forma::linea(68, 50, 68, 72), .trazo = tinta, .grosor = 4}));
    c.append(mando({32, 58}, -16, 0));
    c.append(mando({50, 38}, 18, 0.3));
    c.append(mando({68, 50}, -12, 0.6));
    return c;
}

// Un sol que gira despacio detrás de una nube que se mece.
QList<PunteroCapa> tiempo(bool activa)
{
    const QPointF centro(40, 38);
    QList<PunteroCapa> sol;
    for (int i = 0; i < 8; ++i)
        sol.append(capa({.forma = segmento(polar(centro, 20, i * 45.0), polar(centro, 27, i * 45.0)),
                         .trazo = rojo,
                         .grosor = 4}));
    sol.append(
        capa({.forma = Forma::circulo(40, 38, 14), .relleno = rojoClaro, .trazo = rojo, .grosor = 3.5}));
    Forma nube;
    nube.m(34, 80);
    nube.q(20, 80, 22, 68);
    nube.q(24, 58, 36, 60);
    nube.q(40, 46, 56, 48);
    nube.q(70, 50, 70, 62);
    nube.q(84, 62, 84, 71);
    nube.q(84, 80, 74, 80);
    nube.z();
    QList<PunteroCapa> c;
    c.append(
        grupo(std::move(sol),
              si(activa, {.tipo = TipoAnimIcono::girar, .periodo = 6.0, .pivote = centro, .cantidad = 1})));
    c.append(grupo({capa({.forma = nube, .relleno = blanco, .trazo = tinta, .grosor = 3})},
                   si(activa, {.tipo = TipoAnimIcono::mover, .periodo = 2.4, .dx = 5})));
    return c;
}

// Un calendario con un reloj cuya aguja oscura da vueltas.
QList<PunteroCapa> vencimiento(bool activa)
{
    QList<PunteroCapa> c;
    c.append(capa({.forma = Forma::rect(14, 20, 58, 56, 7), .relleno = blanco, .trazo = tinta, .grosor = 3}));
    c.append(capa({.forma = Forma::rect(14, 20, 58, 14, 7), .relleno = rojo}));
    for (const double x : {28.0, 58.0})
        c.append(capa({.forma = Forma::linea(x, 14, x, 26), .trazo = tinta, .grosor = 4}));
    for (const QPointF dia :
         {QPointF(25, 44), QPointF(37, 44), QPointF(49, 44), QPointF(25, 56), QPointF(37, 56)})
        c.append(capa({.forma = Forma::rect(dia.x() - 4, dia.y() - 3, 8, 6, 1.5), .relleno = gris}));
    c.append(capa({.forma = Forma::circulo(66, 64, 20), .relleno = rojoClaro, .trazo = rojo, .grosor = 3.5}));
    c.append(capa({.forma = Forma::linea(66, 64, 66, 54), .trazo = rojo, .grosor = 3.5}));
    c.append(
        grupo({capa({.forma = Forma::linea(66, 64, 74, 64), .trazo = tinta, .grosor = 3.5})},
              si(activa, {.tipo = TipoAnimIcono::girar, .periodo = 2.4, .pivote = {66, 64}, .cantidad = 1})));
    c.append(capa({.forma = Forma::circulo(66, 64, 2.5), .relleno = tinta}));
    return c;
}

// Una tubería acodada con dos bridas y el agua corriendo por dentro.
QList<PunteroCapa> tuberia(bool activa)
{
    Forma tubo;
    tubo.m(12, 30);
    tubo.l(52, 30);
    tubo.q(70, 30, 70, 48);
    tubo.l(70, 88);
    QList<PunteroCapa> c;
    c.append(capa({.forma = tubo, .trazo = tinta, .grosor = 20}));
    c.append(capa({.forma = tubo, .trazo = grisClaro, .grosor = 14}));
    c.append(capa({.forma = tubo,
                   .trazo = rojo,
                   .grosor = 5,
                   .guiones = QList<double>{8, 10},
                   .anims = si(activa, {.tipo = TipoAnimIcono::fluir, .periodo = 0.6, .cantidad = 18})}));
    c.append(capa({.forma = Forma::rect(20, 18, 7, 24, 2), .relleno = gris, .trazo = tinta, .grosor = 2.5}));
    c.append(capa({.forma = Forma::rect(58, 70, 24, 7, 2), .relleno = gris, .trazo = tinta, .grosor = 2.5}));
    return c;
}

// Un ventilador de tres palas en su aro, con la luz de estado que se pone verde activa.
QList<PunteroCapa> icono(bool activa)
{
    Forma pala;
    pala.m(50, 50);
    pala.c(46, 38, 50, 22, 60, 20);
    pala.c(66, 26, 62, 40, 50, 50);
    pala.z();
    QList<PunteroCapa> palas;
    for (const double giro : {0.0, 120.0, 240.0}) {
        auto g = std::make_shared<GrupoIcono>();
        g->hijos = {capa({.forma = pala, .relleno = rojo})};
        g->girado = giro;
        palas.append(std::move(g));
    }
    QList<PunteroCapa> c;
    c.append(capa({.forma = Forma::circulo(50, 50, 36), .relleno = blanco, .trazo = tinta, .grosor = 3}));
    c.append(
        grupo(std::move(palas), si(activa, {.tipo = TipoAnimIcono::girar, .periodo = 0.9, .cantidad = 1})));
    c.append(capa({.forma = Forma::circulo(50, 50, 6), .relleno = tinta}));
    c.append(capa({.forma = Forma::circulo(80, 80, 7),
                   .relleno = activa ? verde : gris,
                   .trazo = blanco,
                   .grosor = 3}));
    return c;
}

// Dos entradas que alimentan la caja de una fórmula.
QList<PunteroCapa> calculado(bool activa)
{
    QList<PunteroCapa> c;
    for (const double y : {26.0, 74.0}) {
        Forma entrada;
        entrada.m(30, y);
        entrada.q(48, y, 54, 50);
        c.append(
            capa({.forma = entrada,
                  .trazo = gris,
                  .grosor = 3,
                  .guiones = QList<double>{5, 5},
                  .anims = si(activa, {.tipo = TipoAnimIcono::fluir, .periodo = 0.7, .cantidad = -10})}));
        c.append(
            capa({.forma = Forma::circulo(22, y, 11), .relleno = grisClaro, .trazo = tinta, .grosor = 2.5}));
    }
    c.append(letra(u"A"_s, 22, 26, 12, tinta));
    c.append(letra(u"B"_s, 22, 74, 12, tinta));
    c.append(grupo(
        {capa({.forma = Forma::rect(54, 34, 36, 32, 9), .relleno = rojo}), letra(u"f"_s, 72, 50, 22, blanco)},
        si(activa, {.tipo = TipoAnimIcono::golpe, .periodo = 1.4, .pivote = {72, 50}, .cantidad = 0.08})));
    return c;
}

} // namespace

QList<QPointF> _estrella()
{
    QList<QPointF> puntos;
    for (int i = 0; i < 10; ++i) {
        const double angulo = qDegreesToRadians(i * 36.0 - 90);
        const double r = i % 2 == 0 ? 36 : 15;
        puntos.append({50 + r * std::cos(angulo), 52 + r * std::sin(angulo)});
    }
    return puntos;
}

QList<QPointF> _regular(int n)
{
    QList<QPointF> puntos;
    for (int i = 0; i < n; ++i) {
        const double angulo = qDegreesToRadians(i * 360.0 / n - 90);
        puntos.append({50 + 34 * std::cos(angulo), 52 + 34 * std::sin(angulo)});
    }
    return puntos;
}

QList<PunteroCapa> _figura(bool activa, const Forma& contorno, bool empujar, bool girar)
{
    QList<PunteroCapa> capas;
    const PunteroCapa figura = capa({.forma = contorno,
                                     .relleno = activa ? rojoClaro : grisClaro,
                                     .trazo = activa ? rojo : tinta,
                                     .grosor = 3.5});
    QList<AnimIcono> anims;
    if (activa) {
        if (girar)
            anims.append(AnimIcono{
                .tipo = TipoAnimIcono::girarPausado, .periodo = 2.4, .cantidad = 0.2, .pausa = 0.4});
        if (empujar)
            anims.append(AnimIcono{.tipo = TipoAnimIcono::mover, .periodo = 1.0, .dx = 5});
        if (!girar && !empujar)
            anims.append(AnimIcono{.tipo = TipoAnimIcono::latir, .periodo = 1.6, .cantidad = 0.06});
    }
    capas.append(grupo({figura}, std::move(anims)));
    for (const QPointF centro : {QPointF(10, 10), QPointF(90, 10), QPointF(10, 90), QPointF(90, 90)})
        capas.append(capa({.forma = Forma::rect(centro.x() - 4, centro.y() - 4, 8, 8, 2),
                           .relleno = blanco,
                           .trazo = rojo,
                           .grosor = 2,
                           .opacidad = activa ? 1.0 : 0.0}));
    return capas;
}

QList<PunteroCapa> _linea(bool activa)
{
    const QRgb color = activa ? rojo : tinta;
    QList<PunteroCapa> capas;
    capas.append(capa({.forma = Forma::linea(16, 80, 84, 20), .trazo = color, .grosor = 6}));
    for (const QPointF extremo : {QPointF(16, 80), QPointF(84, 20)}) {
        Figura asa{.forma = Forma::circulo(extremo.x(), extremo.y(), 6),
                   .relleno = blanco,
                   .trazo = color,
                   .grosor = 3};
        if (activa)
            asa.anims = {
                AnimIcono{.tipo = TipoAnimIcono::latir, .periodo = 1.2, .pivote = extremo, .cantidad = 0.3}};
        capas.append(capa(std::move(asa)));
    }
    return capas;
}

PunteroCapa _sombra(double y)
{
    return capa({.forma = Forma::elipse(50, y, 26, 4.16), .relleno = tinta, .opacidad = 0.1});
}

const QHash<QString, Dibujo>& _dibujos()
{
    static const QHash<QString, Dibujo> tabla = [] {
        const auto figura = [](Forma contorno, bool empujar = false, bool girar = false) -> Dibujo {
            return [contorno = std::move(contorno), empujar, girar](bool activa) {
                return _figura(activa, contorno, empujar, girar);
            };
        };
        QHash<QString, Dibujo> t;
        t.insert(u"texto"_s, texto);
        t.insert(u"imagen"_s, imagen);
        t.insert(u"carrusel"_s, carrusel);
        t.insert(u"tarjeta"_s, tarjeta);
        t.insert(u"modelo3d"_s, modelo3d);
        t.insert(u"html"_s, html);
        t.insert(u"boton"_s, boton);
        t.insert(u"parametro"_s, parametro);
        t.insert(u"grafica"_s, grafica);
        t.insert(u"grafica_circular"_s, graficaCircular);
        t.insert(u"alarmas"_s, alarmas);
        t.insert(u"mapa"_s, mapa);
        t.insert(u"diagnostico"_s, diagnostico);
        t.insert(u"conexion"_s, conexion);
        t.insert(u"ajustes"_s, ajustes);
        t.insert(u"tiempo"_s, tiempo);
        t.insert(u"vencimiento"_s, vencimiento);
        t.insert(u"tuberia"_s, tuberia);
        t.insert(u"flecha_linea"_s, flechaLinea);
        t.insert(u"icono"_s, icono);
        t.insert(u"calculado"_s, calculado);
        t.insert(u"contenedor"_s, contenedor);
        t.insert(u"leyenda"_s, leyenda);
        t.insert(u"plantilla"_s, plantilla);
        t.insert(u"otro_diagrama"_s, otroDiagrama);
        t.insert(u"figura_rectangulo"_s, figura(Forma::rect(18, 26, 64, 48, 8)));
        t.insert(u"figura_elipse"_s, figura(Forma::elipse(50, 50, 32, 26)));
        t.insert(u"figura_triangulo"_s, figura(Forma::poligono({{50, 18}, {84, 78}, {16, 78}})));
        t.insert(u"figura_trianguloRecto"_s, figura(Forma::poligono({{20, 18}, {82, 80}, {20, 80}})));
        t.insert(u"figura_rombo"_s, figura(Forma::poligono({{50, 14}, {84, 50}, {50, 86}, {16, 50}})));
        t.insert(u"figura_pentagono"_s, figura(Forma::poligono(_regular(5))));
        t.insert(u"figura_hexagono"_s, figura(Forma::poligono(_regular(6))));
        t.insert(u"figura_estrella"_s, figura(Forma::poligono(_estrella()), false, true));
        t.insert(
            u"figura_flecha"_s,
            figura(Forma::poligono({{14, 40}, {54, 40}, {54, 24}, {86, 50}, {54, 76}, {54, 60}, {14, 60}}),
                   true));
        t.insert(u"figura_linea"_s, _linea);
        return t;
    }();
    return tabla;
}

} // namespace IlustracionesInsertar

std::optional<DefinicionIcono> ilustracionInsertar(const QString& clave)
{
    const auto& tabla = IlustracionesInsertar::_dibujos();
    const auto dibujo = tabla.constFind(clave);
    if (dibujo == tabla.constEnd())
        return std::nullopt;
    VarianteIcono reposo{.id = u"reposo"_s,
                         .nombre = u"Reposo"_s,
                         .capas = (*dibujo)(false),
                         .valor = 0,
                         .minimo = std::nullopt,
                         .maximo = std::nullopt};
    VarianteIcono activa{.id = u"activa"_s,
                         .nombre = u"Activa"_s,
                         .capas = (*dibujo)(true),
                         .valor = 1,
                         .minimo = std::nullopt,
                         .maximo = std::nullopt,
                         .activa = true};
    return DefinicionIcono(u"insertar_"_s + clave, clave, {std::move(reposo), std::move(activa)});
}
