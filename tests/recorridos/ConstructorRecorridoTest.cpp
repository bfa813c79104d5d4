// El constructor de formularios en manos del administrador, con los formularios de la demostración: lo abre
// con "Editar", crea un formulario, le pone nombre y lo guarda; en "Destinatarios" añade tres correos, edita
// uno en su sitio y ve rechazado desactivar el último activo; ordena los formularios arrastrando en la hoja
// de reordenar y la guarda; y al salir con un cambio sin guardar contesta a la pregunta.

#include "Recorrido.h"

#include "BaseDatosPrueba.h"

#include "Kit/Marco/BrandAppBar.h"
#include "Kit/Rejilla/GridReordenable.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/SistemaDeEnviosScreen.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/TabDestinatarios.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/PiezasServicioTecnico.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/ServicioTecnicoController.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/ServicioTecnicoScreen.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QWindow>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace ConstructorRecorridoTest {

class ConstructorRecorrido : public Recorrido::Prueba
{
protected:
    // Arrastre con el botón pulsado, a pasos, por la ventana.
    void arrastrar(QWidget* w, QPoint desde, QPoint hasta)
    {
        QWindow* v = w->window()->windowHandle();
        const QPoint a = w->mapTo(w->window(), desde);
        const QPoint b = w->mapTo(w->window(), hasta);
        QTest::mouseMove(v, a);
        avanzar(32ms);
        QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, a);
        for (int i = 1; i <= 16; ++i) {
            QTest::mouseMove(v, a + (b - a) * i / 16);
            avanzar(16ms);
        }
        avanzar(200ms);
        QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, b);
        avanzar(32ms);
    }
    QAbstractButton* botonVisible(const QString& nombre) const
    {
        for (auto* b : ventana()->findChildren<QAbstractButton*>(nombre))
            if (Recorrido::seVe(b))
                return b;
        return nullptr;
    }
};

TEST_F(ConstructorRecorrido, CrearGuardarDestinatariosOrdenYSalir)
{
    cambiarTamano(QSize(1280, 800));
    iniciarSesion(Recorrido::administrador());
    irAPestana(u"Servicio Técnico"_s);
    ServicioTecnicoScreen* p = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        p = nullptr;
        for (auto* s : ventana()->findChildren<ServicioTecnicoScreen*>())
            if (Recorrido::seVe(s))
                p = s;
        return p && !p->controlador()->cargando() && !p->controlador()->comprobandoAdmin() &&
               p->controlador()->esAdmin();
    }));
    asentar();

    // "Editar" abre el constructor con los formularios de la tabla.
    clic(p->findChild<BotonBarraServicio*>(u"botonEditar"_s));
    SistemaDeEnviosScreen* c = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        c = p->capa() ? p->capa()->findChild<SistemaDeEnviosScreen*>() : nullptr;
        return c && !c->cargandoFormularios() && !c->cargandoCorreos();
    }));
    asentar();
    const int antes = static_cast<int>(c->formularios().size());
    ASSERT_GE(antes, 2);

    // Un formulario nuevo, con su nombre, guardado.
    clic(botonVisible(u"botonNuevoFormulario"_s));
    ASSERT_TRUE(esperarQue([&] { return c->formularios().size() == antes + 1; }));
    const QString id = c->seleccionadoId();
    EXPECT_TRUE(id.startsWith(u"nuevo_formulario"_s));
    clic(c->nombreCtrl());
    tecla(Qt::Key_A, Qt::ControlModifier);
    teclear(u"Revision de camaras"_s);
    EXPECT_EQ(c->_actual().nombre, u"Revision de camaras"_s);
    clic(botonVisible(u"botonGuardarFormulario"_s));
    ASSERT_TRUE(esperarQue([&] { return !c->guardando() && !c->hayCambiosSinGuardar(); }));
    EXPECT_TRUE(conTexto(u"✓ Formulario guardado correctamente"_s));
    EXPECT_EQ(BaseDatosPrueba::instancia().consultar(
                  "SELECT nombre FROM public.formularios_builder WHERE id = $1", {id.toStdString()})[0][0],
              "Revision de camaras");
    asentar();

    // Destinatarios: dos correos añadidos.
    QTabBar* pestanas = c->barraPestanas();
    clic(pestanas, pestanas->tabRect(2).center());
    asentar();
    TabDestinatarios* tab = c->tabDestinatarios();
    ASSERT_TRUE(Recorrido::seVe(tab->filaAnadir()));
    EXPECT_TRUE(conTexto(u"Sin destinatarios configurados"_s));
    for (const QString& correo :
         {u"  Jefa.Taller@Velmora.test"_s, u"almacen@velmora.test"_s, u"taller@velmora.test"_s}) {
        clic(c->nuevoCorreoCtrl());
        teclear(correo);
        // Intro no añade: solo el botón.
        tecla(Qt::Key_Return);
        clic(tab->filaAnadir()->boton());
        ASSERT_TRUE(esperarQue([&] { return !c->guardando() && c->nuevoCorreoCtrl()->text().isEmpty(); }));
    }
    EXPECT_EQ(c->correos(), (QStringList{u"taller@velmora.test"_s, u"almacen@velmora.test"_s,
                                         u"jefa.taller@velmora.test"_s}));
    asentar();

    // Uno editado en su sitio, con Intro.
    clic(tab->fila(u"almacen@velmora.test"_s)->botonEditar());
    ASSERT_TRUE(esperarQue([&] { return c->edicionCorreoCtrl()->hasFocus(); }));
    tecla(Qt::Key_A, Qt::ControlModifier);
    teclear(u"compras@velmora.test"_s);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(
        esperarQue([&] { return !c->guardando() && c->correos().contains(u"compras@velmora.test"_s); }));
    EXPECT_EQ(c->correos().at(1), u"compras@velmora.test"_s) << "editado en su sitio";
    asentar();

    // Desactiva uno; el último activo no se deja desactivar.
    clic(tab->fila(u"compras@velmora.test"_s)->casilla());
    ASSERT_TRUE(esperarQue([&] { return !c->guardando() && c->correosActivos().size() == 2; }));
    clic(tab->fila(u"taller@velmora.test"_s)->casilla());
    ASSERT_TRUE(esperarQue([&] { return !c->guardando() && c->correosActivos().size() == 1; }));
    clic(tab->fila(u"jefa.taller@velmora.test"_s)->casilla());
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Debe quedar al menos un correo activo"_s) != nullptr; }));
    EXPECT_EQ(c->correosActivos(), QSet<QString>{u"jefa.taller@velmora.test"_s});
    EXPECT_TRUE(tab->fila(u"jefa.taller@velmora.test"_s)->casilla()->isChecked());
    // Con uno en edición, para verlo: activo, inactivo y en edición.
    clic(tab->fila(u"taller@velmora.test"_s)->botonEditar());
    asentar();
    comprobarFotograma(u"destinatarios"_s);
    captura(u"destinatarios"_s);
    clic(tab->fila(u"taller@velmora.test"_s)->botonCancelar());
    asentar();

    // La hoja de reordenar: el nuevo (el último) arrastrado arriba del todo y guardado.
    auto* reordenar = p->findChild<BotonBarraServicio*>(u"botonReordenar"_s);
    ASSERT_TRUE(reordenar && Recorrido::seVe(reordenar));
    clic(reordenar);
    QPointer<ReordenarFormulariosSheet> hoja;
    ASSERT_TRUE(esperarQue([&] {
        hoja = ventana()->findChild<ReordenarFormulariosSheet*>();
        return hoja && Recorrido::seVe(hoja);
    }));
    asentar();
    ASSERT_TRUE(hoja) << "la hoja se cerró sola";
    // La segunda tarjeta (a la vista) arrastrada sobre la primera.
    const QString primero = hoja->lista().at(0).id;
    const QString segundo = hoja->lista().at(1).id;
    QWidget* tarjeta = hoja->rejilla()->tarjeta(segundo);
    QWidget* arriba = hoja->rejilla()->tarjeta(primero);
    ASSERT_TRUE(tarjeta && arriba);
    ASSERT_TRUE(Recorrido::seVe(tarjeta));
    arrastrar(hoja, tarjeta->mapTo(hoja, tarjeta->rect().center()),
              arriba->mapTo(hoja, QPoint(arriba->width() / 2, 4)));
    asentar();
    ASSERT_TRUE(hoja) << "arrastrar no cierra la hoja";
    ASSERT_EQ(hoja->lista().at(0).id, segundo);
    EXPECT_EQ(hoja->lista().at(1).id, primero);
    EXPECT_EQ(c->formularios().first().id, primero) << "arrastrar solo cambia la copia de la hoja";
    comprobarFotograma(u"reordenar"_s);
    captura(u"reordenar"_s);
    clic(hoja->botonGuardar());
    ASSERT_TRUE(esperarQue([&] { return !hoja || !Recorrido::seVe(hoja); }))
        << "la hoja se cierra al guardar";
    EXPECT_EQ(c->formularios().first().id, segundo);
    const auto orden = [](const QString& formulario) {
        return BaseDatosPrueba::instancia().consultar(
            "SELECT orden FROM public.formularios_builder WHERE id = $1", {formulario.toStdString()})[0][0];
    };
    EXPECT_EQ(orden(segundo), "0");
    EXPECT_EQ(orden(primero), "1");
    EXPECT_EQ(orden(id), std::to_string(c->formularios().size() - 1));
    asentar();

    // Salir con un cambio sin guardar: la pregunta; "Cancelar" se queda, "Salir sin guardar" sale.
    clic(pestanas, pestanas->tabRect(0).center());
    asentar();
    clic(c->nombreCtrl());
    tecla(Qt::Key_End);
    teclear(u" 2"_s);
    ASSERT_TRUE(c->hayCambiosSinGuardar());
    clic(p->barra()->botonAtras());
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"¿Salir sin guardar?"_s) != nullptr; }));
    asentar();
    comprobarFotograma(u"pregunta"_s);
    captura(u"pregunta"_s);
    clic(botonVisible(u"cancelarConfirmar"_s));
    asentar();
    ASSERT_TRUE(p->capa());
    EXPECT_EQ(c->_actual().nombre, u"Revision de camaras 2"_s);
    clic(p->barra()->botonAtras());
    ASSERT_TRUE(esperarQue([&] { return botonVisible(u"aceptarConfirmar"_s) != nullptr; }));
    asentar();
    clic(botonVisible(u"aceptarConfirmar"_s));
    ASSERT_TRUE(esperarQue([&] { return !p->capa() && !p->controlador()->cargando(); }));
    asentar();
    EXPECT_EQ(BaseDatosPrueba::instancia().consultar(
                  "SELECT nombre FROM public.formularios_builder WHERE id = $1", {id.toStdString()})[0][0],
              "Revision de camaras");
    comprobarFotograma(u"vuelta"_s);
}

} // namespace ConstructorRecorridoTest
