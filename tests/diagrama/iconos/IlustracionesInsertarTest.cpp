// Las ilustraciones del menú de insertar: qué claves tienen dibujo, que sus dos estados se puedan
// mezclar capa a capa (mismas capas, mismos tipos, lo que solo se ve activo presente a opacidad 0, el
// reposo sin ningún movimiento), los detalles de cada dibujo que se rompen con facilidad, y la hoja de
// contactos pintada con el icono vivo (en la carpeta de compilación, para mirarla).

#include "Diagrama/Iconos/IlustracionesInsertar.h"
#include "Diagrama/Escena/ContextoPintura.h"
#include "Diagrama/Escena/IconoAsignadoWidget.h"
#include "HerramientasEditorPrueba.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;
using namespace IlustracionesInsertar;

namespace IlustracionesInsertarTest {

// La forma de una lista de capas: tipo y, en los grupos, la de sus hijos.
QString estructura(const QList<PunteroCapa>& capas)
{
    QString r;
    for (const PunteroCapa& c : capas) {
        switch (c->tipo()) {
        case CapaIcono::Tipo::forma: {
            const auto& f = static_cast<const FormaIcono&>(*c);
            r += u"F("_s;
            for (const Forma::Orden& o : f.forma.ordenes())
                r += QChar::fromLatin1(o.letra);
            r += u')';
            break;
        }
        case CapaIcono::Tipo::texto:
            r += u'T';
            break;
        case CapaIcono::Tipo::grupo:
            r += u"G["_s + estructura(static_cast<const GrupoIcono&>(*c).hijos) + u']';
            break;
        }
    }
    return r;
}

// Capas a opacidad 0 que se ven (opacidad 1) en el estado activo, por posición.
int ocultasEnReposo(const QList<PunteroCapa>& reposo, const QList<PunteroCapa>& activa)
{
    int n = 0;
    for (qsizetype i = 0; i < reposo.size(); ++i) {
        if (reposo[i]->opacidad == 0 && activa[i]->opacidad > 0)
            ++n;
        if (reposo[i]->tipo() == CapaIcono::Tipo::grupo)
            n += ocultasEnReposo(static_cast<const GrupoIcono&>(*reposo[i]).hijos,
                                 static_cast<const GrupoIcono&>(*activa[i]).hijos);
    }
    return n;
}

bool iguales(const QList<PunteroCapa>& a, const QList<PunteroCapa>& b);

bool igualesCapa(const CapaIcono& a, const CapaIcono& b)
{
    if (a.tipo() != b.tipo() || a.opacidad != b.opacidad || a.anims.size() != b.anims.size())
        return false;
    for (qsizetype i = 0; i < a.anims.size(); ++i) {
        const AnimIcono& x = a.anims[i];
        const AnimIcono& y = b.anims[i];
        if (x.tipo != y.tipo || x.periodo != y.periodo || x.cantidad != y.cantidad || x.pivote != y.pivote ||
            x.dx != y.dx || x.pausa != y.pausa)
            return false;
    }
    if (a.tipo() == CapaIcono::Tipo::forma) {
        const auto& f = static_cast<const FormaIcono&>(a);
        const auto& g = static_cast<const FormaIcono&>(b);
        return f.forma == g.forma && f.relleno == g.relleno && f.trazo == g.trazo && f.grosor == g.grosor &&
               f.guiones == g.guiones;
    }
    if (a.tipo() == CapaIcono::Tipo::grupo)
        return iguales(static_cast<const GrupoIcono&>(a).hijos, static_cast<const GrupoIcono&>(b).hijos);
    return true;
}

bool iguales(const QList<PunteroCapa>& a, const QList<PunteroCapa>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!igualesCapa(*a[i], *b[i]))
            return false;
    return true;
}

TEST(IlustracionesInsertar, ClavesSinDibujo)
{
    for (const QString& clave : {u"no_existe"_s, u"Figura_estrella"_s, u"FIGURA_LINEA"_s, QString()})
        EXPECT_FALSE(ilustracionInsertar(clave).has_value()) << clave.toStdString();
    // Las dos figuras que ninguna herramienta pide también tienen dibujo.
    EXPECT_TRUE(ilustracionInsertar(u"figura_trianguloRecto"_s).has_value());
    EXPECT_TRUE(ilustracionInsertar(u"figura_pentagono"_s).has_value());
}

TEST(IlustracionesInsertar, CadaClaveDaDosEstadosMezclables)
{
    ASSERT_FALSE(_dibujos().isEmpty());
    for (const QString& clave : _dibujos().keys()) {
        SCOPED_TRACE(clave.toStdString());
        const auto definicion = ilustracionInsertar(clave);
        ASSERT_TRUE(definicion.has_value());
        EXPECT_EQ(definicion->id(), u"insertar_"_s + clave);
        EXPECT_EQ(definicion->nombre(), clave);
        EXPECT_TRUE(definicion->puertos().isEmpty());
        EXPECT_FALSE(definicion->grupo().has_value());
        ASSERT_EQ(definicion->variantes().size(), 2);
        const VarianteIcono& reposo = definicion->variantes()[0];
        const VarianteIcono& activa = definicion->variantes()[1];
        EXPECT_EQ(reposo.id, u"reposo"_s);
        EXPECT_EQ(reposo.nombre, u"Reposo"_s);
        EXPECT_EQ(reposo.valor, 0.0);
        EXPECT_FALSE(reposo.activa);
        EXPECT_EQ(activa.id, u"activa"_s);
        EXPECT_EQ(activa.nombre, u"Activa"_s);
        EXPECT_EQ(activa.valor, 1.0);
        EXPECT_TRUE(activa.activa);
        EXPECT_EQ(definicion->variante(u"activa"_s), &activa);
        // Mismas capas, de los mismos tipos y con las mismas órdenes de contorno: el morfo las empareja.
        EXPECT_EQ(estructura(reposo.capas), estructura(activa.capas));
        // El reposo está quieto y el activo se mueve.
        EXPECT_FALSE(reposo.animada());
        EXPECT_TRUE(activa.animada());
    }
}

TEST(IlustracionesInsertar, LoQueSoloSeVeActivoEstaAOpacidadCero)
{
    for (const QString& clave : {u"figura_rectangulo"_s, u"figura_estrella"_s, u"figura_flecha"_s}) {
        const auto d = ilustracionInsertar(clave);
        ASSERT_TRUE(d.has_value());
        // Las cuatro asas de selección.
        EXPECT_EQ(ocultasEnReposo(d->variantes()[0].capas, d->variantes()[1].capas), 4)
            << clave.toStdString();
    }
    const auto linea = ilustracionInsertar(u"figura_linea"_s);
    EXPECT_EQ(ocultasEnReposo(linea->variantes()[0].capas, linea->variantes()[1].capas), 0);
}

TEST(IlustracionesInsertar, CadaLlamadaDaUnaDefinicionNueva)
{
    for (const QString& clave : _dibujos().keys()) {
        const auto a = ilustracionInsertar(clave);
        const auto b = ilustracionInsertar(clave);
        for (int v = 0; v < 2; ++v) {
            const auto& ca = a->variantes()[v].capas;
            const auto& cb = b->variantes()[v].capas;
            EXPECT_TRUE(iguales(ca, cb)) << clave.toStdString();
            ASSERT_FALSE(ca.isEmpty());
            EXPECT_NE(ca.first().get(), cb.first().get()) << clave.toStdString();
        }
    }
}

TEST(IlustracionesInsertar, VerticesDeLasFiguras)
{
    const auto cerca = [](QPointF p, QPointF q) {
        return std::abs(p.x() - q.x()) < 0.01 && std::abs(p.y() - q.y()) < 0.01;
    };
    const QList<QPointF> estrella = _estrella();
    ASSERT_EQ(estrella.size(), 10);
    EXPECT_TRUE(cerca(estrella[0], {50, 16}));
    EXPECT_TRUE(
        cerca(estrella[1], {50 + 15 * std::cos(-54 * M_PI / 180), 52 + 15 * std::sin(-54 * M_PI / 180)}));
    const QList<QPointF> pentagono = _regular(5);
    const QList<QPointF> esperado{{50, 18}, {82.34, 41.49}, {69.98, 79.51}, {30.02, 79.51}, {17.66, 41.49}};
    ASSERT_EQ(pentagono.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(cerca(pentagono[i], esperado[i])) << i;
    EXPECT_TRUE(cerca(_regular(6)[0], {50, 18}));
}

TEST(IlustracionesInsertar, ElMovimientoDeLaFiguraSegunSusBanderas)
{
    const auto animsDelGrupo = [](const QString& clave) {
        const auto d = ilustracionInsertar(clave);
        const auto& g = static_cast<const GrupoIcono&>(*d->variantes()[1].capas.first());
        QList<TipoAnimIcono> tipos;
        for (const AnimIcono& a : g.anims)
            tipos.append(a.tipo);
        return tipos;
    };
    EXPECT_EQ(animsDelGrupo(u"figura_rombo"_s), QList<TipoAnimIcono>{TipoAnimIcono::latir});
    EXPECT_EQ(animsDelGrupo(u"figura_estrella"_s), QList<TipoAnimIcono>{TipoAnimIcono::girarPausado});
    EXPECT_EQ(animsDelGrupo(u"figura_flecha"_s), QList<TipoAnimIcono>{TipoAnimIcono::mover});
    const QList<PunteroCapa> ambas = _figura(true, Forma::rect(0, 0, 10, 10), true, true);
    EXPECT_EQ(ambas.first()->anims.size(), 2);
    const PunteroCapa capaSombra = _sombra(80);
    const auto& sombra = static_cast<const FormaIcono&>(*capaSombra);
    EXPECT_EQ(sombra.forma, Forma::elipse(50, 80, 26, 4.16));
    EXPECT_DOUBLE_EQ(sombra.opacidad, 0.1);
}

// Las claves del menú, en el orden de su tabla.
const QStringList claves{u"texto"_s,
                         u"imagen"_s,
                         u"carrusel"_s,
                         u"tarjeta"_s,
                         u"modelo3d"_s,
                         u"html"_s,
                         u"boton"_s,
                         u"parametro"_s,
                         u"grafica"_s,
                         u"grafica_circular"_s,
                         u"alarmas"_s,
                         u"mapa"_s,
                         u"diagnostico"_s,
                         u"conexion"_s,
                         u"ajustes"_s,
                         u"tiempo"_s,
                         u"vencimiento"_s,
                         u"tuberia"_s,
                         u"flecha_linea"_s,
                         u"icono"_s,
                         u"calculado"_s,
                         u"contenedor"_s,
                         u"leyenda"_s,
                         u"plantilla"_s,
                         u"otro_diagrama"_s,
                         u"figura_rectangulo"_s,
                         u"figura_elipse"_s,
                         u"figura_triangulo"_s,
                         u"figura_trianguloRecto"_s,
                         u"figura_rombo"_s,
                         u"figura_pentagono"_s,
                         u"figura_hexagono"_s,
                         u"figura_estrella"_s,
                         u"figura_flecha"_s,
                         u"figura_linea"_s};

// Las de las herramientas de datos en vivo.
const QStringList clavesDatos{u"parametro"_s, u"grafica"_s,     u"grafica_circular"_s, u"alarmas"_s,
                              u"mapa"_s,      u"diagnostico"_s, u"conexion"_s,         u"ajustes"_s,
                              u"tiempo"_s,    u"vencimiento"_s, u"tuberia"_s,          u"icono"_s,
                              u"calculado"_s};

struct Estados
{
    QList<PunteroCapa> reposo;
    QList<PunteroCapa> activa;
};

Estados estados(const QString& clave)
{
    const auto d = ilustracionInsertar(clave);
    if (!d)
        return {};
    return {d->variantes()[0].capas, d->variantes()[1].capas};
}

const FormaIcono& forma(const PunteroCapa& c)
{
    EXPECT_EQ(c->tipo(), CapaIcono::Tipo::forma);
    return static_cast<const FormaIcono&>(*c);
}

const GrupoIcono& grupo(const PunteroCapa& c)
{
    EXPECT_EQ(c->tipo(), CapaIcono::Tipo::grupo);
    return static_cast<const GrupoIcono&>(*c);
}

// Cada capa, grupos por dentro, en orden.
void recorrer(const QList<PunteroCapa>& capas, const std::function<void(const CapaIcono&)>& f)
{
    for (const PunteroCapa& c : capas) {
        f(*c);
        if (c->tipo() == CapaIcono::Tipo::grupo)
            recorrer(static_cast<const GrupoIcono&>(*c).hijos, f);
    }
}

// Los colores de cada capa en orden (relleno, degradado, trazo o color del texto).
QList<std::optional<QRgb>> colores(const QList<PunteroCapa>& capas)
{
    QList<std::optional<QRgb>> r;
    recorrer(capas, [&r](const CapaIcono& c) {
        if (c.tipo() == CapaIcono::Tipo::forma) {
            const auto& f = static_cast<const FormaIcono&>(c);
            r.append(f.relleno);
            for (const QRgb d : f.degradado.value_or(QList<QRgb>{}))
                r.append(d);
            r.append(f.trazo);
        } else if (c.tipo() == CapaIcono::Tipo::texto) {
            r.append(static_cast<const TextoIcono&>(c).color);
        }
    });
    return r;
}

bool cerca(QPointF p, QPointF q)
{
    return std::abs(p.x() - q.x()) < 0.01 && std::abs(p.y() - q.y()) < 0.01;
}

QPointF punto(const Forma::Orden& o, std::size_t i = 0)
{
    return {o.numeros.at(i), o.numeros.at(i + 1)};
}

TEST(IlustracionesInsertar, LaTablaTieneTodasLasClaves)
{
    QStringList tabla = _dibujos().keys();
    tabla.sort();
    QStringList esperadas = claves;
    esperadas.sort();
    EXPECT_EQ(tabla, esperadas);
}

// Ninguna tarjeta de la página del editor se queda con el glifo en lugar de su dibujo.
TEST(IlustracionesInsertar, CadaHerramientaDelEditorTieneDibujo)
{
    for (const HerramientaInsertar& h : HerramientasEditorPrueba::lista())
        EXPECT_TRUE(ilustracionInsertar(h.ilustracion).has_value())
            << h.nombre.toStdString() << ": " << h.ilustracion.toStdString();
}

// Ningún movimiento en el reposo, ni siquiera en una capa oculta o dentro de un grupo; y lo que el reposo
// esconde (opacidad 0) se ve activo: las asas de las figuras, el cursor del texto, la onda del botón y el
// satélite del modelo 3D, nada más.
TEST(IlustracionesInsertar, ReposoQuietoYOcultasSoloLasQueSalenActivas)
{
    const QHash<QString, int> ocultas{{u"figura_rectangulo"_s, 4},
                                      {u"figura_elipse"_s, 4},
                                      {u"figura_triangulo"_s, 4},
                                      {u"figura_trianguloRecto"_s, 4},
                                      {u"figura_rombo"_s, 4},
                                      {u"figura_pentagono"_s, 4},
                                      {u"figura_hexagono"_s, 4},
                                      {u"figura_estrella"_s, 4},
                                      {u"figura_flecha"_s, 4},
                                      {u"texto"_s, 1},
                                      {u"boton"_s, 1},
                                      {u"modelo3d"_s, 1}};
    for (const QString& clave : claves) {
        SCOPED_TRACE(clave.toStdString());
        const Estados e = estados(clave);
        ASSERT_FALSE(e.reposo.isEmpty());
        int movimientos = 0;
        recorrer(e.reposo,
                 [&movimientos](const CapaIcono& c) { movimientos += static_cast<int>(c.anims.size()); });
        EXPECT_EQ(movimientos, 0);
        EXPECT_EQ(ocultasEnReposo(e.reposo, e.activa), ocultas.value(clave, 0));
        // Activa no esconde nada.
        recorrer(e.activa, [](const CapaIcono& c) { EXPECT_GT(c.opacidad, 0); });
    }
}

// Un trazo que fluye lleva guiones y avanza justo un guion y su hueco por ciclo, para que el bucle no salte.
TEST(IlustracionesInsertar, LoQueFluyeAvanzaUnPeriodoDeSusGuiones)
{
    for (const QString& clave : claves) {
        SCOPED_TRACE(clave.toStdString());
        recorrer(estados(clave).activa, [](const CapaIcono& c) {
            for (const AnimIcono& a : c.anims) {
                if (a.tipo != TipoAnimIcono::fluir)
                    continue;
                ASSERT_EQ(c.tipo(), CapaIcono::Tipo::forma);
                const auto& f = static_cast<const FormaIcono&>(c);
                ASSERT_TRUE(f.guiones.has_value());
                double periodo = 0;
                for (const double g : *f.guiones)
                    periodo += g;
                EXPECT_DOUBLE_EQ(std::abs(a.cantidad), periodo);
            }
        });
    }
}

TEST(IlustracionesInsertar, ContenedorSoloElSegundoHuecoRojoYSinBorde)
{
    const Estados e = estados(u"contenedor"_s);
    ASSERT_EQ(e.reposo.size(), 5);
    for (const auto* capas : {&e.reposo, &e.activa})
        for (int i = 1; i <= 4; ++i) {
            const FormaIcono& hueco = forma((*capas)[i]);
            if (i == 2) {
                EXPECT_EQ(hueco.relleno, 0xFFBE2918u);
                EXPECT_FALSE(hueco.trazo.has_value() && hueco.grosor > 0);
            } else {
                EXPECT_EQ(hueco.relleno, 0xFFFFFFFFu) << i;
                EXPECT_EQ(hueco.trazo, 0xFFB8BEC6u) << i;
                EXPECT_DOUBLE_EQ(hueco.grosor, 2) << i;
            }
        }
    // Golpes por turnos, cada uno sobre su centro.
    const QList<double> retrasos{0, 0.2, 0.4, 0.6};
    const QList<QPointF> centros{{50, 30}, {34, 61}, {66, 51.5}, {66, 70.5}};
    for (int i = 1; i <= 4; ++i) {
        const auto& anims = e.activa[i]->anims;
        ASSERT_EQ(anims.size(), 1);
        EXPECT_EQ(anims[0].tipo, TipoAnimIcono::golpe);
        EXPECT_DOUBLE_EQ(anims[0].retraso, retrasos[i - 1]);
        EXPECT_TRUE(cerca(anims[0].pivote, centros[i - 1])) << i;
    }
}

// El cursor de la página HTML se ve en los dos estados; en reposo, quieto en x 56 tras la línea corta;
// activo, en x 66 tras la larga y parpadeando.
TEST(IlustracionesInsertar, HtmlCursorVisibleYQuietoEnReposo)
{
    const Estados e = estados(u"html"_s);
    ASSERT_FALSE(e.reposo.isEmpty());
    const FormaIcono& cursorReposo = forma(e.reposo.last());
    const FormaIcono& cursorActivo = forma(e.activa.last());
    EXPECT_DOUBLE_EQ(cursorReposo.opacidad, 1);
    EXPECT_TRUE(cursorReposo.anims.isEmpty());
    EXPECT_EQ(cursorReposo.forma, Forma::linea(56, 70, 56, 76));
    EXPECT_EQ(cursorActivo.forma, Forma::linea(66, 70, 66, 76));
    ASSERT_EQ(cursorActivo.anims.size(), 1);
    EXPECT_EQ(cursorActivo.anims[0].tipo, TipoAnimIcono::parpadear);
    EXPECT_DOUBLE_EQ(cursorActivo.anims[0].cantidad, 0);
    const qsizetype linea = e.reposo.size() - 2;
    EXPECT_EQ(forma(e.reposo[linea]).forma, Forma::linea(30, 73, 52, 73));
    EXPECT_EQ(forma(e.activa[linea]).forma, Forma::linea(30, 73, 62, 73));
    // El cursor del texto, en cambio, solo sale activo.
    const Estados t = estados(u"texto"_s);
    EXPECT_DOUBLE_EQ(t.reposo.last()->opacidad, 0);
    EXPECT_DOUBLE_EQ(t.activa.last()->opacidad, 1);
}

// La flecha de otro diagrama y la línea de la gráfica son continuas en reposo y discontinuas activas; la
// órbita del modelo 3D y los trazos de conexión, tubería y calculado son discontinuos en los dos.
TEST(IlustracionesInsertar, GuionesSoloActivosOSiempre)
{
    struct Caso
    {
        QString clave;
        int capa;
        std::optional<QList<double>> reposo;
        QList<double> activa;
    };
    const QList<Caso> casos{
        {u"otro_diagrama"_s, 4, std::nullopt, {6, 5}},    {u"grafica"_s, 5, std::nullopt, {120, 120}},
        {u"flecha_linea"_s, 1, std::nullopt, {8, 6}},     {u"modelo3d"_s, 4, QList<double>{10, 7}, {10, 7}},
        {u"conexion"_s, 1, QList<double>{6, 9}, {6, 9}},  {u"tuberia"_s, 2, QList<double>{8, 10}, {8, 10}},
        {u"calculado"_s, 0, QList<double>{5, 5}, {5, 5}}, {u"calculado"_s, 2, QList<double>{5, 5}, {5, 5}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave.toStdString());
        const Estados e = estados(c.clave);
        ASSERT_GT(e.reposo.size(), c.capa);
        EXPECT_EQ(forma(e.reposo[c.capa]).guiones, c.reposo);
        EXPECT_EQ(forma(e.activa[c.capa]).guiones, c.activa);
        ASSERT_EQ(e.activa[c.capa]->anims.size(), 1);
        EXPECT_EQ(e.activa[c.capa]->anims[0].tipo, TipoAnimIcono::fluir);
    }
}

// Las sombras de la tarjeta y del modelo 3D no se mueven; en la tarjeta todo lo demás va con ella y el
// botón se mueve además por su cuenta.
TEST(IlustracionesInsertar, SombrasQuietasYTarjetaQueFlota)
{
    for (const QString& clave : {u"tarjeta"_s, u"modelo3d"_s}) {
        const Estados e = estados(clave);
        ASSERT_FALSE(e.activa.isEmpty());
        const FormaIcono& sombra = forma(e.activa.first());
        EXPECT_EQ(sombra.forma, Forma::elipse(50, clave == u"tarjeta"_s ? 90 : 86, 26, 4.16));
        EXPECT_TRUE(sombra.anims.isEmpty()) << clave.toStdString();
    }
    const Estados e = estados(u"tarjeta"_s);
    ASSERT_EQ(e.activa.size(), 2);
    const GrupoIcono& carta = grupo(e.activa[1]);
    ASSERT_EQ(carta.anims.size(), 1);
    EXPECT_EQ(carta.anims[0].tipo, TipoAnimIcono::mover);
    EXPECT_DOUBLE_EQ(carta.anims[0].dy, -4);
    const GrupoIcono& boton = grupo(carta.hijos.last());
    ASSERT_EQ(boton.anims.size(), 1);
    EXPECT_EQ(boton.anims[0].tipo, TipoAnimIcono::mover);
    EXPECT_DOUBLE_EQ(boton.anims[0].dx, 3);
}

// De los dibujos de datos en vivo, solo el del icono cambia un color al activarse: la luz de estado, de
// gris a verde.
TEST(IlustracionesInsertar, SoloElIconoCambiaDeColor)
{
    for (const QString& clave : clavesDatos) {
        SCOPED_TRACE(clave.toStdString());
        const Estados e = estados(clave);
        const auto reposo = colores(e.reposo);
        const auto activa = colores(e.activa);
        ASSERT_EQ(reposo.size(), activa.size());
        QList<int> cambian;
        for (qsizetype i = 0; i < reposo.size(); ++i)
            if (reposo[i] != activa[i])
                cambian.append(static_cast<int>(i));
        if (clave != u"icono"_s) {
            EXPECT_TRUE(cambian.isEmpty());
            continue;
        }
        ASSERT_EQ(cambian.size(), 1);
        EXPECT_EQ(reposo[cambian[0]], 0xFFB8BEC6u);
        EXPECT_EQ(activa[cambian[0]], 0xFF43A047u);
        EXPECT_EQ(forma(e.activa.last()).relleno, 0xFF43A047u);
    }
}

// Las marcas del dial incluyen los dos extremos del recorrido: 150° y 390°.
TEST(IlustracionesInsertar, ParametroMarcasEnLosDosExtremos)
{
    const Estados e = estados(u"parametro"_s);
    ASSERT_GE(e.reposo.size(), 8);
    const auto polar = [](double r, double grados) {
        const double a = grados * M_PI / 180;
        return QPointF(50 + r * std::cos(a), 54 + r * std::sin(a));
    };
    const QList<double> angulos{150, 210, 270, 330, 390};
    for (int i = 0; i < 5; ++i) {
        const auto& o = forma(e.reposo[3 + i]).forma.ordenes();
        ASSERT_EQ(o.size(), 2u);
        EXPECT_TRUE(cerca(punto(o[0]), polar(19, angulos[i]))) << angulos[i];
        EXPECT_TRUE(cerca(punto(o[1]), polar(15, angulos[i]))) << angulos[i];
    }
    // El recorrido va de 150° a 390° pasando por arriba (arco grande, horario).
    const auto& pista = forma(e.reposo[1]).forma.ordenes();
    ASSERT_EQ(pista.size(), 2u);
    EXPECT_TRUE(cerca(punto(pista[0]), polar(28, 150)));
    EXPECT_EQ(pista[1].numeros[3], 1);
    EXPECT_EQ(pista[1].numeros[4], 1);
    EXPECT_TRUE(cerca(punto(pista[1], 5), polar(28, 30)));
}

// Los mandos de los ajustes: el del centro baja mientras los otros suben, a 0.3 de ciclo uno de otro.
TEST(IlustracionesInsertar, AjustesMandoContrarioYDesfasados)
{
    const Estados e = estados(u"ajustes"_s);
    ASSERT_GE(e.activa.size(), 3);
    const QList<double> recorridos{-16, 18, -12};
    const QList<double> retrasos{0, 0.3, 0.6};
    for (int i = 0; i < 3; ++i) {
        const GrupoIcono& mando = grupo(e.activa[e.activa.size() - 3 + i]);
        ASSERT_EQ(mando.anims.size(), 1);
        EXPECT_EQ(mando.anims[0].tipo, TipoAnimIcono::mover);
        EXPECT_DOUBLE_EQ(mando.anims[0].dy, recorridos[i]);
        EXPECT_DOUBLE_EQ(mando.anims[0].retraso, retrasos[i]);
        EXPECT_DOUBLE_EQ(mando.anims[0].periodo, 1.4);
    }
}

// El engranaje empieza con un diente a la derecha (0°), no arriba como la estrella y los polígonos.
TEST(IlustracionesInsertar, DiagnosticoEngranajeDesdeCeroGrados)
{
    const Estados e = estados(u"diagnostico"_s);
    ASSERT_FALSE(e.reposo.isEmpty());
    const GrupoIcono& engranaje = grupo(e.reposo.first());
    ASSERT_FALSE(engranaje.hijos.isEmpty());
    const auto& o = forma(engranaje.hijos.first()).forma.ordenes();
    ASSERT_EQ(o.size(), 17u); // 16 vértices y el cierre
    EXPECT_TRUE(cerca(punto(o[0]), {62, 44}));
    EXPECT_TRUE(cerca(punto(o[1]), {40 + 17 * std::cos(M_PI / 8), 44 + 17 * std::sin(M_PI / 8)}));
    EXPECT_TRUE(cerca(punto(o[4]), {40, 66}));
    const GrupoIcono& girando = grupo(e.activa.first());
    ASSERT_EQ(girando.anims.size(), 1);
    EXPECT_EQ(girando.anims[0].tipo, TipoAnimIcono::girar);
    EXPECT_EQ(girando.anims[0].pivote, QPointF(40, 44));
}

// Tinta y diferencia entre dos imágenes (píxeles que cambian más de `umbral` en algún canal).
int conTinta(const QImage& imagen)
{
    int n = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            n += qAlpha(imagen.pixel(x, y)) > 0 ? 1 : 0;
    return n;
}

int distintos(const QImage& a, const QImage& b, int umbral)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y);
            const QRgb pb = b.pixel(x, y);
            const int d = std::max({std::abs(qAlpha(pa) - qAlpha(pb)), std::abs(qRed(pa) - qRed(pb)),
                                    std::abs(qGreen(pa) - qGreen(pb)), std::abs(qBlue(pa) - qBlue(pb))});
            n += d > umbral ? 1 : 0;
        }
    return n;
}

// Cada ilustración con el icono vivo, como en la tarjeta del menú: en reposo, y activa a los 400 ms y a
// los 900 ms de fotogramas de 16 ms. La hoja (una fila por clave) queda en la carpeta de compilación;
// cada reposo pinta algo y cada activa se mueve entre sus dos instantes.
TEST(IlustracionesInsertar, HojaDeContactosConElIconoVivo)
{
    static constexpr int lado = 96;
    constexpr int margen = 170;
    const QList<qint64> instantes{400, 900};
    const auto fotograma = [](const PunteroIcono& d, const QString& estado, qint64 hastaMs) {
        IconoVivo vivo({PunteroVariante(d, d->variante(estado)), false, lado, d->id(), std::nullopt}, 0);
        vivo.fijarRect(QRectF(0, 0, lado, lado));
        QImage imagen(lado, lado, QImage::Format_ARGB32);
        for (qint64 t = 0;; t = std::min(hastaMs, t + 16)) {
            imagen.fill(Qt::transparent);
            QPainter p(&imagen);
            p.setRenderHint(QPainter::Antialiasing);
            ContextoPintura contexto;
            contexto.tiempoMs = t;
            vivo.pintar(p, contexto);
            if (t == hastaMs)
                break;
        }
        return imagen;
    };
    QImage hoja(margen + lado * 3 + 16, (lado + 8) * static_cast<int>(claves.size()) + 8,
                QImage::Format_ARGB32);
    hoja.fill(0xFFF4F5F7);
    QPainter p(&hoja);
    QFont fuente = p.font();
    fuente.setPixelSize(13);
    p.setFont(fuente);
    for (int fila = 0; fila < static_cast<int>(claves.size()); ++fila) {
        const QString& clave = claves[fila];
        SCOPED_TRACE(clave.toStdString());
        const auto d = ilustracionInsertar(clave);
        ASSERT_TRUE(d.has_value());
        const auto definicion = std::make_shared<const DefinicionIcono>(*d);
        const QImage reposo = fotograma(definicion, u"reposo"_s, 0);
        const QImage a = fotograma(definicion, u"activa"_s, instantes[0]);
        const QImage b = fotograma(definicion, u"activa"_s, instantes[1]);
        // La línea sola es lo más fino: un vigésimo del cuadrado.
        EXPECT_GT(conTinta(reposo), lado * lado / 20);
        EXPECT_GT(distintos(a, b, 24), 8) << "quieta entre los dos instantes";
        const int y = 8 + fila * (lado + 8);
        p.setPen(QColor(0xFF303030));
        p.drawText(QRect(8, y, margen - 16, lado), Qt::AlignVCenter | Qt::AlignLeft, clave);
        int x = margen;
        for (const QImage* celda : {&reposo, &a, &b}) {
            p.fillRect(QRect(x, y, lado, lado), QColor(0xFFFFFFFF));
            p.drawImage(x, y, *celda);
            x += lado + 8;
        }
    }
    p.end();
    const QString ruta = QStringLiteral(VELMORA_DIR_BUILD) + u"/hoja_ilustraciones_insertar.png"_s;
    EXPECT_TRUE(hoja.save(ruta)) << ruta.toStdString();
}

} // namespace IlustracionesInsertarTest
