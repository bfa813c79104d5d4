// La escena puesta al día con instantáneas del editor: tras editar un elemento solo su nodo es nuevo (los
// demás son los mismos objetos, con sus cachés), lo quitado se va, y lo pintado por rectángulos es lo
// mismo que pintar de nuevo la instantánea entera.

#include "ApoyoEscena.h"
#include "PantallaEdicion.h"
#include "RelojFalso.h"

#include "Diagrama/Edicion/AjustesLienzo.h"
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

    c.actualizarElemento(id, [](const PunteroElemento& e) {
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
    c.borrarSeleccion();
    s.escena.actualizarPantalla(c.pantalla(), 0);
    EXPECT_FALSE(s.escena.nodo(id));
    s.pintar();
    EXPECT_LT(ApoyoEscena::distintos(s.imagen, nueva(c.pantalla()), 2), 1e-5);
}

} // namespace EdicionEscenaTest
