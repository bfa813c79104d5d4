#include "IconosSalas.h"

#include "PiezasSala.h"

using namespace Qt::StringLiterals;

namespace IconosSalasInterno {

using namespace PiezasIcono;
using namespace PiezasSala;
using enum TipoAnimIcono;

// Marco de la sala: x de 8 a 92, y de 14 a 90, esquinas de radio 8.
Forma marco()
{
    return Forma::rect(8, 14, 84, 76, 8);
}

// Fondo: una capa de cielo, o pared, suelo y zócalo.
QList<PunteroCapa> fondo(EstadoSala e, Luz luz)
{
    const bool uso = e == EstadoSala::uso;
    const bool alarma = e == EstadoSala::alarma;
    if (luz == Luz::cielo) {
        const QList<QRgb> cielo = alarma ? QList<QRgb>{0xFFF7DEDC, 0xFFFBEDEA}
                                  : uso  ? QList<QRgb>{0xFFA9D8F7, 0xFFD9F0FF}
                                         : QList<QRgb>{0xFFCBDDEA, 0xFFE6EEF4};
        return {forma(marco(), {.degradado = cielo})};
    }
    const QRgb pared = alarma ? 0xFFFBE9E7 : uso ? (luz == Luz::fria ? 0xFFE2F0FA : 0xFFFFF3D6) : 0xFFEDEDEA;
    Forma suelo;
    suelo.m(8, 72);
    suelo.l(92, 72);
    suelo.l(92, 82);
    suelo.q(92, 90, 84, 90);
    suelo.l(16, 90);
    suelo.q(8, 90, 8, 82);
    suelo.z();
    return {
        forma(marco(), {.relleno = pared}),
        forma(suelo, {.relleno = uso && luz != Luz::fria ? 0xFFE2D3B8 : 0xFFD6D2CA}),
        forma(Forma::linea(8, 72, 92, 72), {.trazo = conAlfa(tinta, 0.35), .grosor = 2}),
    };
}

// Lámpara de techo: cono de luz (solo en uso, con un parpadeo lento), cordón, pantalla y bombilla.
QList<PunteroCapa> lampara(EstadoSala e)
{
    const bool uso = e == EstadoSala::uso;
    return {
        grupo({forma(Forma::poligono({{44, 26}, {56, 26}, {72, 70}, {28, 70}}),
                     {.relleno = conAlfa(0xFFFFE27A, 0.32)})},
              {.opacidad = siVisible(uso),
               .anims = si(uso, {{.tipo = parpadear, .periodo = 3.2, .cantidad = 0.75}})}),
        forma(Forma::linea(50, 15, 50, 21), {.trazo = tinta, .grosor = 2}),
        forma(Forma::poligono({{45, 21}, {55, 21}, {59, 27}, {41, 27}}), {.relleno = tinta}),
        forma(Forma::circulo(50, 28.5, 2.6), {.relleno = uso ? 0xFFFFC21A : 0xFFB5B5B5}),
    };
}

// Insignia de aviso en (84, 18): onda y disco con la exclamación, visibles solo en alarma.
QList<PunteroCapa> aviso(bool alarma)
{
    const QPointF centro(84, 18);
    constexpr QRgb rojo = 0xFFE53935;
    return {
        forma(Forma::circulo(84, 18, 12),
              {.trazo = rojo,
               .grosor = 2.5,
               .opacidad = siVisible(alarma),
               .anims = si(alarma, {{.tipo = onda, .periodo = 1.4, .pivote = centro, .cantidad = 0.55}})}),
        grupo(
            {
                forma(Forma::circulo(84, 18, 12), {.relleno = rojo, .trazo = blancoOpaco, .grosor = 2.5}),
                forma(Forma::rect(82, 10, 4, 10, 2), {.relleno = blancoOpaco}),
                forma(Forma::circulo(84, 24.2, 2.3), {.relleno = blancoOpaco}),
            },
            {.opacidad = siVisible(alarma),
             .anims = si(alarma, {{.tipo = latir, .periodo = 1.4, .pivote = centro, .cantidad = 0.1}})}),
    };
}

// Capas de un estado: fondo, contenido recortado al marco, lámpara (solo `techo`), marco y aviso.
QList<PunteroCapa> dibujo(EstadoSala e, Contenido contenido, Luz luz)
{
    const bool alarma = e == EstadoSala::alarma;
    QList<PunteroCapa> capas = fondo(e, luz);
    capas.append(grupo(contenido(e), {.recorte = marco()}));
    if (luz == Luz::techo)
        capas.append(lampara(e));
    capas.append(forma(marco(), {.trazo = alarma ? 0xFFE53935 : tinta, .grosor = 3.5}));
    capas.append(aviso(alarma));
    return capas;
}

struct Sala
{
    QString id;
    QString nombre;
    Contenido contenido;
    Luz luz;
};

PunteroIcono sala(const Sala& s, const QString& grupo = u"Salas"_s)
{
    QList<VarianteIcono> estados{
        estado(u"normal"_s, u"Normal"_s, dibujo(EstadoSala::normal, s.contenido, s.luz), 0, false),
        estado(u"uso"_s, u"En uso"_s, dibujo(EstadoSala::uso, s.contenido, s.luz), 1, true),
        estado(u"alarma"_s, u"Alarma"_s, dibujo(EstadoSala::alarma, s.contenido, s.luz), 2, false),
    };
    return std::make_shared<const DefinicionIcono>(s.id, s.nombre, std::move(estados), grupo);
}

} // namespace IconosSalasInterno

QList<PunteroIcono> iconosSalas()
{
    using namespace PiezasSala;
    using IconosSalasInterno::Sala;
    const QList<Sala> edificio{
        {u"sala"_s, u"Sala"_s, salaGenerica, Luz::techo},
        {u"sala_oficina"_s, u"Oficina"_s, oficina, Luz::techo},
        {u"sala_habitacion"_s, u"Habitación"_s, habitacion, Luz::techo},
        {u"sala_cocina"_s, u"Cocina"_s, cocina, Luz::calida},
        {u"sala_almacen"_s, u"Almacén"_s, almacen, Luz::techo},
        {u"sala_camara"_s, u"Cámara frigorífica"_s, camara, Luz::fria},
        {u"sala_maquinas"_s, u"Sala de máquinas"_s, maquinas, Luz::calida},
        {u"sala_servidores"_s, u"Sala de servidores"_s, servidores, Luz::fria},
        {u"sala_exterior"_s, u"Exterior"_s, exterior, Luz::cielo},
        {u"sala_cubierta"_s, u"Cubierta"_s, cubierta, Luz::cielo},
        {u"sala_terraza"_s, u"Terraza"_s, terraza, Luz::cielo},
        {u"sala_parking"_s, u"Parking"_s, parking, Luz::cielo},
    };
    const QList<Sala> hospital{
        {u"sala_tac"_s, u"Sala de TAC"_s, tac, Luz::fria},
        {u"sala_resonancia"_s, u"Resonancia magnética"_s, resonancia, Luz::fria},
        {u"sala_rayos"_s, u"Rayos X"_s, rayos, Luz::fria},
        {u"sala_quirofano"_s, u"Quirófano"_s, quirofano, Luz::fria},
        {u"sala_uci"_s, u"UCI"_s, uci, Luz::fria},
        {u"sala_laboratorio"_s, u"Laboratorio"_s, laboratorio, Luz::fria},
        {u"sala_recepcion"_s, u"Recepción"_s, recepcion, Luz::techo},
        {u"sala_espera"_s, u"Sala de espera"_s, espera, Luz::calida},
        {u"sala_descanso"_s, u"Sala de descanso"_s, descanso, Luz::calida},
    };
    QList<PunteroIcono> salas;
    for (const auto& s : edificio)
        salas.append(IconosSalasInterno::sala(s));
    for (const auto& s : hospital)
        salas.append(IconosSalasInterno::sala(s, u"Salas de hospital"_s));
    return salas;
}
