// Dibujos de las salas: el marco común (fondo, lámpara, marco y aviso por estado y luz), el contenido
// igual en reposo y en alarma y las medidas que fija cada sala.

#include "ApoyoCatalogo.h"

#include "Diagrama/Iconos/JsonIcono.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace DibujosSalasTest {

using ApoyoCatalogo::estado;
using ApoyoCatalogo::figura;
using ApoyoCatalogo::grupo;
using ApoyoCatalogo::integrado;
using ApoyoCatalogo::texto;

const QList<PunteroCapa>& contenido(const VarianteIcono& v, bool cielo)
{
    return grupo(v.capas[cielo ? 1 : 3]).hijos;
}

std::string json(const QList<PunteroCapa>& capas)
{
    std::string r;
    for (const auto& c : capas)
        r += capaAJson(*c).dump();
    return r;
}

const char* const salasCielo[] = {"sala_exterior", "sala_cubierta", "sala_terraza", "sala_parking"};

bool esCielo(const QString& id)
{
    return std::ranges::any_of(salasCielo, [&](const char* s) { return id == QString::fromUtf8(s); });
}

TEST(DibujosSalas, TresEstadosSinPuertosNiTintaYElContenidoDeReposoEnAlarma)
{
    const auto salas = iconosSalas();
    ASSERT_EQ(salas.size(), 21);
    for (const auto& d : salas) {
        SCOPED_TRACE(d->id().toStdString());
        ASSERT_EQ(d->variantes().size(), 3);
        EXPECT_TRUE(d->puertos().isEmpty());
        EXPECT_FALSE(d->tinta());
        EXPECT_EQ(d->porValor(0)->id, u"normal"_s);
        EXPECT_EQ(d->porValor(1)->id, u"uso"_s);
        EXPECT_EQ(d->porValor(2)->id, u"alarma"_s);
        EXPECT_EQ(d->porValor(5)->id, u"uso"_s);
        EXPECT_EQ(d->variantes()[1].nombre, u"En uso"_s);
        const bool cielo = esCielo(d->id());
        const auto& normal = estado(*d, u"normal"_s);
        // El contenido se recorta al marco redondeado.
        EXPECT_EQ(grupo(normal.capas[cielo ? 1 : 3]).recorte->d(), Forma::rect(8, 14, 84, 76, 8).d());
        EXPECT_EQ(json(contenido(normal, cielo)), json(contenido(estado(*d, u"alarma"_s), cielo)));
        if (d->id() != u"sala_almacen"_s) {
            EXPECT_NE(json(contenido(normal, cielo)), json(contenido(estado(*d, u"uso"_s), cielo)))
                << "el uso no cambia nada del contenido";
        }
    }
}

// Sala con lámpara de techo: en reposo bombilla gris y sin cono; en uso bombilla amarilla y cono que
// parpadea; en alarma bombilla gris, marco rojo e insignia que late y se propaga.
TEST(DibujosSalas, MarcoLamparaYAvisoDeUnaSalaDeTecho)
{
    const auto d = integrado(u"sala"_s);
    const auto& normal = estado(*d, u"normal"_s);
    const auto& uso = estado(*d, u"uso"_s);
    const auto& alarma = estado(*d, u"alarma"_s);
    ASSERT_EQ(normal.capas.size(), 11);
    EXPECT_EQ(*figura(normal.capas[0]).relleno, 0xFFEDEDEA);
    EXPECT_EQ(*figura(normal.capas[1]).relleno, 0xFFD6D2CA);
    EXPECT_EQ(figura(normal.capas[1]).forma.d(), u"M8 72L92 72L92 82Q92 90 84 90L16 90Q8 90 8 82Z"_s);
    EXPECT_EQ(*figura(normal.capas[2]).trazo, 0x59'3A3F4A);
    EXPECT_EQ(*figura(uso.capas[0]).relleno, 0xFFFFF3D6);
    EXPECT_EQ(*figura(uso.capas[1]).relleno, 0xFFE2D3B8);
    EXPECT_EQ(*figura(alarma.capas[0]).relleno, 0xFFFBE9E7);

    const auto& cono = grupo(normal.capas[4]);
    EXPECT_DOUBLE_EQ(cono.opacidad, 0);
    EXPECT_TRUE(cono.anims.isEmpty());
    EXPECT_EQ(figura(cono.hijos[0]).forma.d(), u"M44 26L56 26L72 70L28 70Z"_s);
    const auto& conoUso = grupo(uso.capas[4]);
    EXPECT_DOUBLE_EQ(conoUso.opacidad, 1);
    ASSERT_EQ(conoUso.anims.size(), 1);
    EXPECT_EQ(conoUso.anims[0].tipo, TipoAnimIcono::parpadear);
    EXPECT_DOUBLE_EQ(conoUso.anims[0].periodo, 3.2);
    EXPECT_DOUBLE_EQ(conoUso.anims[0].cantidad, 0.75);
    EXPECT_EQ(*figura(normal.capas[7]).relleno, 0xFFB5B5B5);
    EXPECT_EQ(*figura(uso.capas[7]).relleno, 0xFFFFC21A);
    EXPECT_EQ(*figura(alarma.capas[7]).relleno, 0xFFB5B5B5);
    EXPECT_EQ(figura(normal.capas[7]).forma.d(), Forma::circulo(50, 28.5, 2.6).d());

    EXPECT_EQ(*figura(normal.capas[8]).trazo, 0xFF3A3F4A);
    EXPECT_EQ(*figura(alarma.capas[8]).trazo, 0xFFE53935);
    EXPECT_DOUBLE_EQ(figura(alarma.capas[8]).grosor, 3.5);
    for (const auto* v : {&normal, &uso}) {
        EXPECT_DOUBLE_EQ(v->capas[9]->opacidad, 0);
        EXPECT_DOUBLE_EQ(v->capas[10]->opacidad, 0);
        EXPECT_TRUE(v->capas[10]->anims.isEmpty());
    }
    const auto& onda = alarma.capas[9]->anims;
    ASSERT_EQ(onda.size(), 1);
    EXPECT_EQ(onda[0].tipo, TipoAnimIcono::onda);
    EXPECT_EQ(onda[0].pivote, QPointF(84, 18));
    EXPECT_DOUBLE_EQ(onda[0].cantidad, 0.55);
    const auto& insignia = grupo(alarma.capas[10]);
    EXPECT_EQ(insignia.anims[0].tipo, TipoAnimIcono::latir);
    EXPECT_DOUBLE_EQ(insignia.anims[0].cantidad, 0.1);
    EXPECT_EQ(figura(insignia.hijos[1]).forma.d(), Forma::rect(82, 10, 4, 10, 2).d());
    EXPECT_EQ(figura(insignia.hijos[2]).forma.d(), Forma::circulo(84, 24.2, 2.3).d());
    // En reposo nada del marco se mueve.
    EXPECT_FALSE(normal.animada());
}

TEST(DibujosSalas, FondoSegunLaLuz)
{
    struct Caso
    {
        const char* sala;
        QRgb paredUso;
        QRgb sueloUso;
        qsizetype capas;
    };
    for (const Caso c :
         {Caso{"sala_camara", 0xFFE2F0FA, 0xFFD6D2CA, 7}, Caso{"sala_cocina", 0xFFFFF3D6, 0xFFE2D3B8, 7},
          Caso{"sala_recepcion", 0xFFFFF3D6, 0xFFE2D3B8, 11}}) {
        const auto& uso = estado(*integrado(QString::fromUtf8(c.sala)), u"uso"_s);
        ASSERT_EQ(uso.capas.size(), c.capas) << c.sala;
        EXPECT_EQ(*figura(uso.capas[0]).relleno, c.paredUso) << c.sala;
        EXPECT_EQ(*figura(uso.capas[1]).relleno, c.sueloUso) << c.sala;
    }
    const auto d = integrado(u"sala_exterior"_s);
    ASSERT_EQ(estado(*d, u"normal"_s).capas.size(), 5);
    EXPECT_EQ(*figura(estado(*d, u"normal"_s).capas[0]).degradado, (QList<QRgb>{0xFFCBDDEA, 0xFFE6EEF4}));
    EXPECT_EQ(*figura(estado(*d, u"uso"_s).capas[0]).degradado, (QList<QRgb>{0xFFA9D8F7, 0xFFD9F0FF}));
    EXPECT_EQ(*figura(estado(*d, u"alarma"_s).capas[0]).degradado, (QList<QRgb>{0xFFF7DEDC, 0xFFFBEDEA}));
}

TEST(DibujosSalas, SalasDeImagenDelHospital)
{
    const auto tacUso = contenido(estado(*integrado(u"sala_tac"_s), u"uso"_s), false);
    const auto tacNormal = contenido(estado(*integrado(u"sala_tac"_s), u"normal"_s), false);
    // La imagen del escáner lleva su barrido siempre, pero fuera de uso no se ve.
    EXPECT_DOUBLE_EQ(tacNormal[2]->opacidad, 0);
    EXPECT_EQ(grupo(tacNormal[2]).hijos[3]->anims[0].tipo, TipoAnimIcono::deslizar);
    EXPECT_DOUBLE_EQ(grupo(tacNormal[2]).hijos[3]->anims[0].dy, 14);
    // Haz y láser recortados al hueco; la cara del anillo tapa de 11,5 a 23,5.
    EXPECT_EQ(grupo(tacUso[7]).recorte->d(), Forma::circulo(34, 44, 11.5).d());
    EXPECT_EQ(grupo(tacUso[12]).recorte->d(), Forma::circulo(34, 44, 11.5).d());
    EXPECT_DOUBLE_EQ(figura(tacUso[13]).grosor, 12);
    EXPECT_EQ(figura(tacUso[13]).forma.d(), Forma::circulo(34, 44, 17.5).d());
    EXPECT_DOUBLE_EQ(tacNormal[16]->opacidad, 0.55);
    EXPECT_DOUBLE_EQ(tacNormal[17]->opacidad, 0.35);
    EXPECT_EQ(tacUso[17]->anims[0].pivote, QPointF(34, 44));
    EXPECT_DOUBLE_EQ(grupo(grupo(tacUso[17]).hijos[1]).girado, 120);
    // La columna de la camilla acaba en y 69: 13,5 de alto con la tabla en 51.
    EXPECT_EQ(figura(tacUso[9]).forma.path().boundingRect(), QRectF(70, 55.5, 8, 13.5));
    EXPECT_EQ(figura(contenido(estado(*integrado(u"sala_rayos"_s), u"uso"_s), false)[7])
                  .forma.path()
                  .boundingRect(),
              QRectF(37, 61.5, 8, 7.5));
    // El paciente de la resonancia tiene la cabeza en (74,5, 45).
    const auto resonancia = contenido(estado(*integrado(u"sala_resonancia"_s), u"uso"_s), false);
    EXPECT_EQ(figura(resonancia[11]).forma.d(), Forma::circulo(74.5, 45, 3.2).d());
    EXPECT_DOUBLE_EQ(resonancia[2]->anims[0].retraso, 0.5);
    // Trazas de latido: verdes y discontinuas en uso, grises y continuas si no.
    const auto quirofano = contenido(estado(*integrado(u"sala_quirofano"_s), u"uso"_s), false);
    EXPECT_EQ(*figura(quirofano[17]).guiones, (QList<double>{10, 4}));
    EXPECT_DOUBLE_EQ(quirofano[17]->anims[0].cantidad, -14);
    const auto uci = contenido(estado(*integrado(u"sala_uci"_s), u"normal"_s), false);
    EXPECT_FALSE(figura(uci[4]).guiones);
    EXPECT_EQ(*figura(uci[4]).trazo, 0xFF6B7280);
    EXPECT_EQ(figura(uci[9]).forma.d(), u"M22 50L56 50Q59 50 59 47L59 46L24 46Q21 46 22 50Z"_s);
    EXPECT_DOUBLE_EQ(contenido(estado(*integrado(u"sala_uci"_s), u"uso"_s), false)[4]->anims[0].cantidad,
                     -36);
}

TEST(DibujosSalas, SalasDondeSeTrabajaOSeEspera)
{
    const auto espera = integrado(u"sala_espera"_s);
    const auto esperaNormal = contenido(estado(*espera, u"normal"_s), false);
    // La persona está en todos los estados; fuera de uso, invisible y quieta.
    EXPECT_DOUBLE_EQ(esperaNormal[9]->opacidad, 0);
    EXPECT_TRUE(esperaNormal[9]->anims.isEmpty());
    const auto esperaUso = contenido(estado(*espera, u"uso"_s), false);
    EXPECT_EQ(texto(esperaUso[5]).texto, u"A12"_s);
    EXPECT_EQ(texto(esperaUso[5]).color, 0xFFFFC21A);
    EXPECT_EQ(texto(esperaNormal[5]).color, 0xFF6B7280);
    // La persona (43) ocupa de 35 a 51 con la cabeza en (43, 40).
    EXPECT_EQ(figura(grupo(esperaUso[9]).hijos[0]).forma.path().boundingRect(), QRectF(35, 46, 16, 12));
    EXPECT_EQ(figura(grupo(esperaUso[9]).hijos[1]).forma.d(), Forma::circulo(43, 40, 4.6).d());
    // La ventana del descanso cruza sus barras en (29, 33).
    const auto descanso = contenido(estado(*integrado(u"sala_descanso"_s), u"uso"_s), false);
    EXPECT_EQ(figura(descanso[1]).forma.d(), u"M29 24L29 42"_s);
    EXPECT_EQ(figura(descanso[2]).forma.d(), u"M16 33L42 33"_s);
    EXPECT_EQ(*figura(descanso[0]).degradado, (QList<QRgb>{0xFF8CC8EE, 0xFFCDEBFF}));
    EXPECT_DOUBLE_EQ(descanso[19]->anims[0].retraso, 0.6);
    const auto lab = contenido(estado(*integrado(u"sala_laboratorio"_s), u"uso"_s), false);
    EXPECT_NEAR(lab[14]->anims[0].retraso, 2.0 / 3, 1e-12);
    EXPECT_DOUBLE_EQ(lab[14]->opacidad, 0.9);
    EXPECT_EQ(*figura(lab[24]).relleno, 0xFF8E6BBF);
    const auto recepcion = contenido(estado(*integrado(u"sala_recepcion"_s), u"uso"_s), false);
    EXPECT_EQ(figura(recepcion[3]).forma.path().boundingRect(), QRectF(22, 46, 16, 12));
    EXPECT_EQ(figura(recepcion[15]).forma.d(), Forma::arco(8, -60, 0, 71, 46).d());
    EXPECT_DOUBLE_EQ(recepcion[15]->anims[0].retraso, 0.3);
}

TEST(DibujosSalas, SalasAlAireLibre)
{
    const auto cubierta = contenido(estado(*integrado(u"sala_cubierta"_s), u"uso"_s), true);
    // La nube de la cubierta empieza en (20, 28,4) y llega de x 16,7 a 33,28 y de y 19,655 a 28,4.
    const auto& nube = figura(grupo(cubierta[3]).hijos[0]).forma;
    EXPECT_TRUE(nube.d().startsWith(u"M20 28.4Q"_s));
    const QRectF caja = nube.path().boundingRect();
    EXPECT_NEAR(caja.left(), 16.7, 0.01);
    EXPECT_NEAR(caja.right(), 33.28, 0.01);
    EXPECT_NEAR(caja.top(), 19.655, 0.01);
    EXPECT_NEAR(caja.bottom(), 28.4, 1e-9);
    // Los retrasos de las ventanas: 0, 0,37, 0,74, 0,11 y 0,48.
    const double retrasos[] = {0, 0.37, 0.74, 0.11, 0.48};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(cubierta[31 + 2 * i]->anims[0].retraso, retrasos[i], 1e-12) << i;
    // Resplandor y brillos de las placas llevan su animación en todos los estados, invisibles en reposo.
    const auto cubiertaNormal = contenido(estado(*integrado(u"sala_cubierta"_s), u"normal"_s), true);
    for (const int i : {0, 10, 12}) {
        EXPECT_DOUBLE_EQ(cubiertaNormal[i]->opacidad, 0) << i;
        EXPECT_EQ(cubiertaNormal[i]->anims.size(), 1) << i;
    }
    EXPECT_EQ(figura(cubierta[13]).forma.d(),
              Forma::linea(11 + 8.5 * 5 / 13, 49.5, 31 + 8.5 * 5 / 13, 49.5).d());
    const auto exterior = contenido(estado(*integrado(u"sala_exterior"_s), u"uso"_s), true);
    EXPECT_TRUE(figura(grupo(exterior[6]).hijos[0]).forma.d().startsWith(u"M42 36.8Q"_s));
    // Rayos del sol (25, 29, 8) entre 11 y 15 del centro.
    EXPECT_EQ(figura(grupo(grupo(exterior[1]).hijos[0]).hijos[0]).forma.d(), u"M25 18L25 14"_s);
    EXPECT_DOUBLE_EQ(grupo(grupo(exterior[1]).hijos[3]).girado, 135);
    EXPECT_DOUBLE_EQ(estado(*integrado(u"sala_exterior"_s), u"normal"_s).capas[1]->opacidad, 1);
    EXPECT_DOUBLE_EQ(grupo(contenido(estado(*integrado(u"sala_exterior"_s), u"normal"_s), true)[1]).opacidad,
                     0.35);
    // Bombillas de la guirnalda colgadas del cable.
    const auto terraza = contenido(estado(*integrado(u"sala_terraza"_s), u"uso"_s), true);
    const double alturas[] = {27.26, 30.31, 32.05, 32.48, 31.61, 29.43, 25.95};
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(figura(terraza[1 + i]).forma.path().boundingRect().center().y(), alturas[i], 0.01) << i;
        EXPECT_NEAR(terraza[1 + i]->anims[0].retraso, i / 7.0, 1e-12);
    }
    // La raya del carril es discontinua en todos los estados; solo fluye en uso.
    const auto parkingNormal = contenido(estado(*integrado(u"sala_parking"_s), u"normal"_s), true);
    EXPECT_EQ(*figura(parkingNormal[1]).guiones, (QList<double>{8, 6}));
    EXPECT_TRUE(parkingNormal[1]->anims.isEmpty());
    EXPECT_EQ(texto(parkingNormal[4]).texto, u"P"_s);
    EXPECT_DOUBLE_EQ(texto(parkingNormal[4]).tamano, 17);
}

TEST(DibujosSalas, SalaDeServidoresSusLucesYSusTiempos)
{
    const auto d = integrado(u"sala_servidores"_s);
    const auto uso = contenido(estado(*d, u"uso"_s), false);
    const auto normal = contenido(estado(*d, u"normal"_s), false);
    ASSERT_EQ(uso.size(), 48);
    // Periodo y retraso de cada luz por unidad (filas) y armario (columnas).
    const double tiempos[5][3][2] = {
        {{0.5, 0}, {0.73, 0.7}, {0.96, 0.4}},   {{0.73, 0.3}, {0.96, 0}, {1.19, 0.7}},
        {{0.96, 0.6}, {1.19, 0.3}, {0.5, 0}},   {{1.19, 0.9}, {0.5, 0.6}, {0.73, 0.3}},
        {{0.5, 0.2}, {0.73, 0.9}, {0.96, 0.6}},
    };
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(figura(uso[16 * k]).forma.d(), Forma::rect(15 + 24 * k, 24, 22, 48, 2).d());
        for (int j = 0; j < 5; ++j) {
            const auto& led = figura(uso[16 * k + 3 + 3 * j]);
            SCOPED_TRACE(testing::Message() << "armario " << k << " unidad " << j);
            EXPECT_EQ(led.forma.d(), Forma::circulo(15 + 24 * k + 15.5, 31 + 8.6 * j, 1.5).d());
            EXPECT_EQ(*led.relleno, k == 1 && j == 2 ? 0xFFFFB020 : 0xFF4CD964);
            ASSERT_EQ(led.anims.size(), 1);
            EXPECT_NEAR(led.anims[0].periodo, tiempos[j][k][0], 1e-12);
            EXPECT_NEAR(led.anims[0].retraso, tiempos[j][k][1], 1e-12);
            EXPECT_DOUBLE_EQ(led.anims[0].cantidad, 0.15);
            EXPECT_EQ(*figura(normal[16 * k + 3 + 3 * j]).relleno, 0xFF6B7280);
            EXPECT_TRUE(normal[16 * k + 3 + 3 * j]->anims.isEmpty());
        }
    }
}

TEST(DibujosSalas, SalaDeMaquinas)
{
    const auto d = integrado(u"sala_maquinas"_s);
    const auto uso = contenido(estado(*d, u"uso"_s), false);
    const auto normal = contenido(estado(*d, u"normal"_s), false);
    // Tuberías de extremos planos; el caudal, discontinuo siempre, solo se ve y fluye en uso.
    EXPECT_FALSE(figura(uso[2]).redondo);
    EXPECT_FALSE(figura(uso[3]).redondo);
    EXPECT_EQ(figura(uso[2]).forma.d(), u"M94 30L33 30L33 35"_s);
    EXPECT_EQ(*figura(normal[4]).guiones, (QList<double>{4, 6}));
    EXPECT_DOUBLE_EQ(normal[4]->opacidad, 0);
    EXPECT_TRUE(normal[4]->anims.isEmpty());
    EXPECT_DOUBLE_EQ(uso[4]->anims[0].periodo, 0.9);
    EXPECT_DOUBLE_EQ(uso[7]->anims[0].periodo, 0.7);
    // La aguja del manómetro: 40° a la derecha en uso, 40° a la izquierda si no.
    EXPECT_DOUBLE_EQ(grupo(grupo(uso[17]).hijos[3]).girado, 40);
    EXPECT_DOUBLE_EQ(grupo(grupo(normal[17]).hijos[3]).girado, -40);
    EXPECT_DOUBLE_EQ(grupo(grupo(uso[17]).hijos[3]).anims[0].cantidad, 12);
    EXPECT_DOUBLE_EQ(grupo(normal[17]).hijos[5]->opacidad, 0);
    EXPECT_NEAR(uso[23]->anims[0].periodo, 1.6, 1e-12);
    EXPECT_EQ(*figura(uso[23]).relleno, 0xFFFFB020);
}

TEST(DibujosSalas, SalasDelEdificio)
{
    // Vapor repartido por igual: tres volutas a 0, 1/3 y 2/3, de y 36 a 30; dos a 0 y 1/2 desde 43,5.
    const auto cocina = contenido(estado(*integrado(u"sala_cocina"_s), u"uso"_s), false);
    EXPECT_EQ(figura(cocina[22]).forma.d(), u"M36 36C33.5 33.6 38.5 32.4 36 30"_s);
    EXPECT_NEAR(cocina[24]->anims[0].retraso, 2.0 / 3, 1e-12);
    const auto oficina = contenido(estado(*integrado(u"sala_oficina"_s), u"uso"_s), false);
    EXPECT_EQ(figura(oficina[29]).forma.d(), u"M16.5 43.5C14 41.1 19 39.9 16.5 37.5"_s);
    EXPECT_DOUBLE_EQ(figura(oficina[29]).grosor, 1.6);
    EXPECT_DOUBLE_EQ(oficina[30]->anims[0].retraso, 0.5);
    EXPECT_EQ(figura(oficina[3]).forma.path().boundingRect(), QRectF(63, 24, 3.5, 10));
    // Ventanas: la de la habitación 18 x 16 en (16, 23), la de la sala 24 x 22 en (16, 30).
    const auto habitacion = contenido(estado(*integrado(u"sala_habitacion"_s), u"normal"_s), false);
    EXPECT_EQ(figura(habitacion[1]).forma.path().boundingRect(), QRectF(16, 23, 18, 16));
    EXPECT_EQ(*figura(habitacion[1]).degradado, (QList<QRgb>{0xFFAFC8DA, 0xFFD5E2EB}));
    const auto sala = contenido(estado(*integrado(u"sala"_s), u"normal"_s), false);
    EXPECT_EQ(figura(sala[0]).forma.path().boundingRect(), QRectF(16, 30, 24, 22));
    // El resplandor de la lámpara de la habitación late en todos los estados, invisible fuera de uso.
    EXPECT_DOUBLE_EQ(habitacion[16]->opacidad, 0);
    EXPECT_EQ(habitacion[16]->anims[0].tipo, TipoAnimIcono::latir);
    EXPECT_EQ(texto(habitacion[12]).texto, u"z"_s);
    EXPECT_DOUBLE_EQ(texto(habitacion[13]).tamano, 9);
    // El almacén no cambia con el estado.
    const auto almacen = integrado(u"sala_almacen"_s);
    EXPECT_EQ(json(contenido(estado(*almacen, u"normal"_s), false)),
              json(contenido(estado(*almacen, u"uso"_s), false)));
    EXPECT_EQ(figura(grupo(contenido(estado(*almacen, u"uso"_s), false)[10]).hijos[1]).forma.d(),
              u"M75 62L75 66"_s);
    const auto camara = contenido(estado(*integrado(u"sala_camara"_s), u"uso"_s), false);
    EXPECT_DOUBLE_EQ(grupo(grupo(camara[7]).hijos[2]).girado, 120);
    EXPECT_DOUBLE_EQ(camara[9]->anims[0].retraso, 0.5);
    EXPECT_DOUBLE_EQ(camara[9]->anims[0].dx, 14);
}

} // namespace DibujosSalasTest
