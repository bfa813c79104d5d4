#include "IlustracionesInsertar.h"

#include <QtMath>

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
    Forma forma;
    std::optional<QRgb> relleno;
    std::optional<QRgb> trazo;
    double grosor = 0;
    double opacidad = 1;
    std::optional<QList<double>> guiones;
    QList<AnimIcono> anims;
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

PunteroCapa grupo(QList<PunteroCapa> hijos, QList<AnimIcono> anims)
{
    auto g = std::make_shared<GrupoIcono>();
    g->hijos = std::move(hijos);
    g->anims = std::move(anims);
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
        t.insert(u"flecha_linea"_s, flechaLinea);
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
    VarianteIcono reposo{.id = u"reposo"_s, .nombre = u"Reposo"_s, .capas = (*dibujo)(false), .valor = 0};
    VarianteIcono activa{
        .id = u"activa"_s, .nombre = u"Activa"_s, .capas = (*dibujo)(true), .valor = 1, .activa = true};
    return DefinicionIcono(u"insertar_"_s + clave, clave, {std::move(reposo), std::move(activa)});
}
