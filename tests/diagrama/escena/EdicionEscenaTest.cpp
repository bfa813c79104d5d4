// La escena puesta al día con instantáneas del editor: tras editar un elemento solo su nodo es nuevo (los
// demás son los mismos objetos, con sus cachés), lo quitado se va, y lo pintado por rectángulos es lo
// mismo que pintar de nuevo la instantánea entera.

#include "ApoyoEscena.h"
#include "PantallaEdicion.h"
#include "RelojFalso.h"

#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Edicion/AjustesLienzo.h"
#include "Diagrama/Edicion/ComandosSeleccion.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Escena/ElementoDiagramaWidget.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace EdicionEscenaTest {

constexpr double escala = 0.5;

ContextoDiagrama contextoEdicion()
{
    ContextoDiagrama c;
    c.edicion = true;
    c.mediosEstaticos = true;
    return c;
}

// La escena que sigue al controlador: su imagen, pintada por planes como la pinta el lienzo.
struct Seguida
{
    EscenaDiagrama escena;
    QImage imagen;

    explicit Seguida(const PantallaDiagrama& p) : escena(p, contextoEdicion())
    {
        const QSize tam = (escena.tamano() * escala).toSize();
        escena.fijarVista(tam, QTransform::fromScale(escala, escala));
        imagen = QImage(tam, QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::black);
        pintar();
    }
    void pintar()
    {
        QPainter p(&imagen);
        escena.pintar(p, escena.plan(), 0);
    }
    QHash<QString, const NodoDiagrama*> nodos() const
    {
        QHash<QString, const NodoDiagrama*> r;
        for (const auto& n : escena.nodos())
            if (!n->clave.isEmpty())
                r.insert(n->clave, n.get());
        return r;
    }
    const ElementoDiagramaWidget* nodo(const QString& id) const
    {
        return dynamic_cast<const ElementoDiagramaWidget*>(escena.nodo(id));
    }
};

QImage nueva(const PantallaDiagrama& p)
{
    EscenaDiagrama e(p, contextoEdicion());
    return ApoyoEscena::pintar(e, escala);
}

// Un elemento suelto sin tuberías que lo toquen: la primera tarjeta.
QString tarjeta(const PantallaDiagrama& p)
{
    for (const PunteroElemento& e : p.elementos())
        if (e->clase() == TipoElemento::tarjeta && !e->enContenedor())
            return e->id();
    return {};
}

class EdicionEscena : public testing::Test
{
protected:
    EdicionEscena() { AjustesLienzo::instancia().restablecer(); }
    RelojFalso reloj;
};

TEST_F(EdicionEscena, UnaEdicionSoloHaceNuevoElNodoDelElementoEditado)
{
    EditorDiagramaController c(PantallaEdicion::documento());
    Seguida s(c.pantalla());
    const QString id = tarjeta(c.pantalla());
    ASSERT_FALSE(id.isEmpty());
    const QHash<QString, const NodoDiagrama*> antes = s.nodos();
    QHash<QString, const ElementoDiagrama*> objetos;
    for (const PunteroElemento& e : c.pantalla().elementos())
        objetos.insert(e->id(), e.get());

    Edicion::actualizarElemento(c, id, [](const PunteroElemento& e) {
        return e->conMarco(e->marco().copyWith({.x = e->marco().x() + 37, .y = e->marco().y() + 23}));
    });
    s.escena.actualizarPantalla(c.pantalla(), 0);
    const QHash<QString, const NodoDiagrama*> despues = s.nodos();
    int nuevos = 0;
    for (const PunteroElemento& e : c.pantalla().elementos()) {
        if (!despues.contains(e->id()))
            continue;
        if (objetos.value(e->id()) == e.get()) {
            EXPECT_EQ(despues.value(e->id()), antes.value(e->id())) << e->id().toStdString();
        } else {
            EXPECT_NE(despues.value(e->id()), antes.value(e->id())) << e->id().toStdString();
            ++nuevos;
        }
    }
    EXPECT_EQ(nuevos, 1);
    EXPECT_NE(despues.value(id), antes.value(id));
    // Lo que se pintó por rectángulos es lo que pinta una escena nueva.
    EXPECT_NE(s.escena.plan().tipo, EscenaDiagrama::Plan::Tipo::completo);
    s.pintar();
    EXPECT_LT(ApoyoEscena::distintos(s.imagen, nueva(c.pantalla()), 2), 1e-5);

    // Borrarlo quita su nodo y deja los demás.
    c.seleccionar(id);
    c.aplicar(Edicion::borrarSeleccion(c.estado()));
    s.escena.actualizarPantalla(c.pantalla(), 0);
    EXPECT_FALSE(s.escena.nodo(id));
    s.pintar();
    EXPECT_LT(ApoyoEscena::distintos(s.imagen, nueva(c.pantalla()), 2), 1e-5);
}

PunteroElemento buscar(const PantallaDiagrama& p, const QString& id)
{
    for (const PunteroElemento& e : p.elementos())
        if (e->id() == id)
            return e;
    return nullptr;
}

// Un elemento con una tubería anclada que no está en un contenedor: su arrastre vuelve a trazarla.
QString conTuberia(const PantallaDiagrama& p)
{
    for (const PunteroElemento& e : p.elementos()) {
        const auto* t = dynamic_cast<const ElementoTuberia*>(e.get());
        if (!t)
            continue;
        for (const auto& a : {t->inicio(), t->fin()}) {
            if (!a)
                continue;
            const PunteroElemento x = buscar(p, a->elemento());
            if (x && x->clase() != TipoElemento::tuberia && !x->enContenedor())
                return x->id();
        }
    }
    return {};
}

struct CasoLevantado
{
    const char* nombre;
    QString (*elegir)(const PantallaDiagrama&);
};

class ArrastreLevantado : public testing::TestWithParam<CasoLevantado>
{
protected:
    ArrastreLevantado() { AjustesLienzo::instancia().restablecer(); }
    RelojFalso reloj;
};

// Lo que arrastra un gesto va encima de la capa de fondo desde sus cachés y, al acabar, lo pintado es lo que
// pinta una escena nueva de esa instantánea. Lo levantado arrastra con él lo de encima que toca (aquí,
// tuberías largas que pasan por una gráfica): la capa de fondo se rehace por rectángulos donde estaban, y lo
// que allí pinta con su propio recorte tiene que quedarse dentro del de la escena.
TEST_P(ArrastreLevantado, TrasElGestoEsLoDeUnaEscenaNueva)
{
    EditorDiagramaController c(PantallaEdicion::documento());
    Seguida s(c.pantalla());
    const QString id = GetParam().elegir(c.pantalla());
    ASSERT_FALSE(id.isEmpty());
    c.seleccionar(id);
    QHash<QString, Marco> inicios;
    inicios.insert(id, buscar(c.pantalla(), id)->marco());
    c.iniciarGesto();
    s.escena.fijarLevantados({id}, 0);
    EXPECT_TRUE(s.escena.encimaDeBase(*s.escena.nodo(id)));
    s.pintar();
    const QList<QPointF> pasos = PantallaEdicion::recorrido(12);
    for (int i = 0; i < pasos.size(); ++i) {
        c.arrastre().desplazarDesde(inicios, pasos[i], true, 7 / escala);
        s.escena.actualizarPantalla(c.pantalla(), 0);
        // El nodo arrastrado es el mismo todo el gesto, con sus cachés.
        EXPECT_TRUE(s.escena.encimaDeBase(*s.escena.nodo(id))) << i;
        s.pintar();
    }
    c.arrastre().terminarArrastre();
    s.escena.actualizarPantalla(c.pantalla(), 0);
    s.escena.fijarLevantados({}, 0);
    EXPECT_FALSE(s.escena.encimaDeBase(*s.escena.nodo(id)));
    s.pintar();
    // Los bordes de una tarjeta rehecha con un recorte redondean algún píxel en 3 o 4 de 255.
    EXPECT_LT(ApoyoEscena::distintos(s.imagen, nueva(c.pantalla()), 4), 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Casos, ArrastreLevantado,
                         testing::Values(CasoLevantado{"tarjeta", &tarjeta},
                                         CasoLevantado{"conTuberia", &conTuberia}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// El aspecto de un nodo de encima de la capa de fondo: pintado a esa opacidad y escalado alrededor del
// centro de su caja; lo pintado por planes es lo que pinta de nuevo la escena con ese aspecto, y sin él todo
// vuelve a ser lo de una escena nueva.
TEST(AspectoNodo, OpacidadYEscalaAlrededorDelCentro)
{
    // Un cuadrado rojo opaco de 200 × 200 en (100, 60) sobre blanco, y otro elemento quieto.
    const PantallaDiagrama p = ApoyoEscena::pantalla(
        R"({"id":"r","tipo":"texto","marco":{"x":100,"y":60,"ancho":200,"alto":200},"texto":"",)"
        R"("caja":{"relleno":4294901760}},)"
        R"({"id":"q","tipo":"texto","marco":{"x":320,"y":20,"ancho":60,"alto":60},"texto":"",)"
        R"("caja":{"relleno":4278190335}})");
    EscenaDiagrama escena(p, contextoEdicion());
    constexpr double k = 1;
    escena.fijarVista(escena.tamano().toSize(), QTransform());
    QImage imagen(escena.tamano().toSize(), QImage::Format_ARGB32_Premultiplied);
    const auto pintar = [&] {
        QPainter pintor(&imagen);
        escena.pintar(pintor, escena.plan(), 0);
    };
    imagen.fill(Qt::black);
    pintar();
    EXPECT_FALSE(escena.encimaDeBase(*escena.nodo(u"r"_s)));
    const QImage antes = imagen;

    escena.fijarAspectos({{u"r"_s, {0.35, 0.88}}}, 0);
    EXPECT_TRUE(escena.encimaDeBase(*escena.nodo(u"r"_s)));
    EXPECT_FALSE(escena.encimaDeBase(*escena.nodo(u"q"_s)));
    const EscenaDiagrama::Plan plan = escena.plan();
    // Solo su rectángulo (con lo que puede crecer), no todo.
    EXPECT_EQ(plan.tipo, EscenaDiagrama::Plan::Tipo::rectangulos);
    pintar();
    const QColor centro = imagen.pixelColor(200, 160);
    // Rojo al 35 % sobre blanco.
    EXPECT_EQ(centro.red(), 255);
    EXPECT_NEAR(centro.green(), 166, 3);
    EXPECT_NEAR(centro.blue(), 166, 3);
    // Encogido al 88 % alrededor de (200, 160): la caja va de 112 a 288 en x. Dentro de la caja de antes pero
    // fuera de la encogida, el fondo.
    EXPECT_EQ(imagen.pixelColor(106, 160), QColor(Qt::white));
    EXPECT_EQ(imagen.pixelColor(200, 66), QColor(Qt::white));
    EXPECT_EQ(imagen.pixelColor(116, 160).red(), 255);
    EXPECT_LT(imagen.pixelColor(116, 160).green(), 200);
    const QImage nueva = escena.capturarRegion(QRectF(QPointF(), escena.tamano()), k, 0);
    EXPECT_LT(ApoyoEscena::distintos(imagen, nueva, 4), 1e-4);

    // Un poco más grande que la caja (el rebote de vuelta): pinta fuera de ella y se repinta entera.
    escena.fijarAspectos({{u"r"_s, {1, 1.05}}}, 0);
    pintar();
    EXPECT_EQ(imagen.pixelColor(96, 160).red(), 255);
    EXPECT_LT(imagen.pixelColor(96, 160).green(), 50);
    EXPECT_LT(
        ApoyoEscena::distintos(imagen, escena.capturarRegion(QRectF(QPointF(), escena.tamano()), k, 0), 4),
        1e-4);

    // Sin aspecto: de vuelta a la capa de fondo, y lo que se ve es lo de antes.
    escena.fijarAspectos({}, 0);
    EXPECT_FALSE(escena.encimaDeBase(*escena.nodo(u"r"_s)));
    EXPECT_FALSE(escena.aspecto(u"r"_s));
    pintar();
    EXPECT_LT(ApoyoEscena::distintos(imagen, antes, 2), 1e-5);
}

} // namespace EdicionEscenaTest
