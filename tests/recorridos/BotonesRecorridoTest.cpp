// "Al pulsar" de un botón en manos de una persona, en el panel de propiedades sobre una pantalla de editor
// de prueba: elige "Abrir archivo" en el desplegable, pasa a "Ventana", lo protege con una contraseña que
// primero no coincide (el mensaje sale al intentarlo y se va al corregirla) y quita después la protección.
// Una tarjeta que pasa a hacer de botón y abre un archivo: la caja del archivo crece al llegar la subida.
// Bajo el Xvfb de las pruebas, con las animaciones puestas, el ratón y el teclado de verdad y la
// comprobación de que lo que enseña la ventana es lo que pinta de nuevo el mismo estado.

#include "VentanaRecorrido.h"

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Documento/ElementoBoton.h"
#include "Diagrama/Documento/ElementoParametro.h"
#include "Diagrama/Documento/ElementoTarjeta.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Propiedades/BotonAccion.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/ContrasenaDialogo.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionesPropiedades.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/DesplegableEditor.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace BotonesRecorridoTest {

// Un botón que ya abre un PDF grande, en una pantalla de un documento de tres.
Diagrama documento()
{
    const QByteArray json = R"({"version":1,"pantallaInicialId":"p1","pantallas":[{"id":"p1","nombre":"Sala",
        "elementos":[{"id":"B","tipo":"boton","marco":{"x":40,"y":40,"ancho":180,"alto":48},"texto":"Manual",
        "accion":{"tipo":"irAPantalla","pantallaId":"p2"}},
        {"id":"T","tipo":"tarjeta","marco":{"x":320,"y":40,"ancho":320,"alto":220},"titulo":"Cámaras",
        "descripcion":"Temperaturas y puertas"},
        {"id":"P","tipo":"parametro","marco":{"x":40,"y":120,"ancho":220,"alto":80},"controlUuid":"u1",
        "parametroId":4,"nombre":"Consigna","equipo":"Central de frío","categoria":"SET_POINT","unidad":"ºC",
        "permitirEscritura":true}]},
        {"id":"p2","nombre":"Cámara 1","elementos":[]},{"id":"p3","nombre":"Cámara 2","elementos":[]}]})";
    auto r = Diagrama::desdeTexto(json);
    EXPECT_TRUE(r.ok());
    return r.ok() ? r.valor() : Diagrama::nuevo();
}

class PantallaEditorPrueba final : public QWidget
{
public:
    PantallaEditorPrueba() : controlador(documento())
    {
        setAutoFillBackground(true);
        AccionesPanelPropiedades acciones;
        // La subida de la pantalla del editor: aquí, el PDF de la central ya en el almacenamiento.
        acciones.subirArchivoBoton = []() -> QCoro::Task<std::optional<ArchivoBoton>> {
            co_return ArchivoBoton(u"9/manual-central.pdf"_s, u"Manual de la central frigorífica.PDF"_s,
                                   3500000);
        };
        panel = new PanelPropiedades(&controlador, std::move(acciones), this);
        panel->setFixedWidth(340);
        auto* capa = new QHBoxLayout(this);
        capa->setContentsMargins(0, 0, 0, 0);
        capa->addWidget(panel);
        capa->addStretch(1);
        controlador.seleccionar(u"B"_s);
    }
    const ElementoBoton& boton() const
    {
        return static_cast<const ElementoBoton&>(*controlador.pantalla().elementos().first());
    }
    const ElementoParametro& valor() const
    {
        return static_cast<const ElementoParametro&>(*controlador.pantalla().elementos().last());
    }
    const ElementoTarjeta& tarjeta() const
    {
        return static_cast<const ElementoTarjeta&>(*controlador.pantalla().elementos().at(1));
    }
    template <class W> W* fila(const QString& clave) const
    {
        for (auto* lista : panel->findChildren<Propiedades::ListaFilas*>())
            if (auto* w = qobject_cast<W*>(lista->widget(clave)))
                return w;
        return nullptr;
    }

    EditorDiagramaController controlador;
    PanelPropiedades* panel;
};

class BotonesRecorrido : public VentanaRecorrido
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(abrirVentana([this] { return pantalla = new PantallaEditorPrueba; },
                                             u"Al pulsar de un botón"_s, QSize(1000, 900)));
    }
    void clic(QWidget* w, QPoint punto = QPoint(-1, -1))
    {
        ASSERT_TRUE(w && w->isVisible()) << "no se ve";
        if (auto* area = pantalla->panel->findChild<QScrollArea*>();
            area && area->widget()->isAncestorOf(w)) {
            area->ensureWidgetVisible(w, 0, 80);
            avanzar(48ms);
        }
        VentanaRecorrido::clic(w, punto);
    }
    void elegir(DesplegableEditor* d, int indice)
    {
        clic(d);
        avanzar(250ms);
        ASSERT_TRUE(d->abierto());
        QWidget* lista = d->lista();
        ASSERT_TRUE(lista);
        VentanaRecorrido::clic(lista, d->rectFila(indice).center());
        avanzar(300ms);
    }
    Propiedades::SelectorAccion* selector() const
    {
        return pantalla->fila<Propiedades::SelectorAccion>(u"accion"_s);
    }
    Propiedades::SeccionContrasena* contrasena() const
    {
        return pantalla->fila<Propiedades::SeccionContrasena>(u"contrasena_B_cuerpo"_s);
    }

    PantallaEditorPrueba* pantalla = nullptr;
};

TEST_F(BotonesRecorrido, AbrirArchivoEnVentanaConContrasena)
{
    ASSERT_TRUE(selector());
    EXPECT_EQ(selector()->desplegable()->textoMostrado(), u"Cámara 1"_s);
    comprobarFotograma(u"a_pantalla"_s);

    // "Abrir archivo": sin archivo avisa; "Subir archivo" lo pone.
    ASSERT_NO_FATAL_FAILURE(elegir(selector()->desplegable(), 4));
    EXPECT_EQ(pantalla->boton().accion().tipo(), TipoAccionBoton::abrirArchivo);
    EXPECT_EQ(selector()->textoAviso(), std::optional<QString>(u"Sin archivo: el botón no hará nada."_s));
    clic(selector()->archivo()->botonSubir());
    avanzar(500ms);
    ASSERT_TRUE(pantalla->boton().accion().archivo().has_value());
    EXPECT_EQ(selector()->archivo()->linea()->text(), u"PDF · 3,3 MB"_s);
    EXPECT_FALSE(selector()->textoAviso().has_value());

    // "Ventana".
    Propiedades::Segmentado* modo = selector()->modo();
    clic(modo, modo->rectOpcion(1).center().toPoint());
    avanzar(400ms);
    EXPECT_EQ(pantalla->boton().accion().modoVisor(), ModoVisorArchivo::ventana);
    EXPECT_TRUE(pantalla->boton().accion().archivo().has_value());

    // "Proteger con contraseña": la segunda no coincide; el mensaje sale al intentarlo.
    ASSERT_TRUE(contrasena());
    clic(contrasena()->proteger());
    avanzar(400ms);
    auto* d = ventana()->findChild<Propiedades::DialogoNueva*>();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->campo()->hasFocus());
    teclear(u"Frio-77"_s);
    clic(d->repetida());
    teclear(u"Frio-7"_s);
    EXPECT_FALSE(d->textoError().has_value());
    clic(ventana()->findChild<BotonDialogoPrincipal*>(u"protegerContrasenaNueva"_s));
    avanzar(300ms);
    EXPECT_EQ(d->textoError(), std::optional<QString>(u"No coinciden"_s));
    EXPECT_TRUE(d->error()->isVisible());
    comprobarFotograma(u"no_coinciden"_s);
    captura(u"dialogo_no_coinciden"_s);
    // Al corregirla se va el mensaje; Intro protege.
    clic(d->repetida(), QPoint(d->repetida()->width() - 4, d->repetida()->height() / 2));
    tecla(Qt::Key_End);
    teclear(u"7"_s);
    EXPECT_FALSE(d->textoError().has_value());
    EXPECT_FALSE(d->error()->isVisible());
    tecla(Qt::Key_Return);
    avanzar(500ms);
    EXPECT_FALSE(dialogo()) << "el diálogo no se cierra";
    ASSERT_TRUE(pantalla->boton().contrasena().has_value());
    EXPECT_TRUE(pantalla->boton().contrasena()->recordar());
    EXPECT_TRUE(pantalla->boton().contrasena()->comprueba(u"Frio-77"_s));
    EXPECT_TRUE(contrasena()->protegida());
    // Sin el resaltado del puntero sobre un botón en la foto.
    mover(pantalla->panel, QPoint(pantalla->panel->width() - 10, 10));
    avanzar(400ms);
    comprobarFotograma(u"protegido"_s);
    captura(u"al_pulsar_archivo_y_contrasena"_s);

    // "Quitar la contraseña".
    clic(contrasena()->quitar());
    avanzar(400ms);
    EXPECT_FALSE(pantalla->boton().contrasena().has_value());
    EXPECT_FALSE(contrasena()->protegida());
    comprobarFotograma(u"sin_contrasena"_s);
}

TEST_F(BotonesRecorrido, UnValorQueActuaComoBotonCreceConSuAccion)
{
    pantalla->controlador.seleccionar(u"P"_s);
    avanzar(600ms);
    auto* interruptor = pantalla->fila<Propiedades::Interruptor>(u"como_boton_P_activo"_s);
    ASSERT_TRUE(interruptor);
    auto* seccion = pantalla->fila<Propiedades::SeccionComoBoton>(u"como_boton_P"_s);
    ASSERT_TRUE(seccion);
    const int cerrada = seccion->height();
    clic(interruptor->boton());
    ASSERT_TRUE(pantalla->valor().accion().has_value());
    // A medio camino entre el alto sin acción y el de con ella; después, con el aviso a la vista.
    avanzar(64ms);
    const int medio = seccion->height();
    avanzar(400ms);
    const int abierta = seccion->height();
    EXPECT_LT(cerrada, medio);
    EXPECT_LT(medio, abierta);
    auto* selector = pantalla->fila<Propiedades::SelectorAccion>(u"como_boton_P_accion"_s);
    ASSERT_TRUE(selector);
    EXPECT_EQ(selector->textoAviso(), std::optional<QString>(u"Sin destino: el botón no hará nada."_s));
    EXPECT_TRUE(pantalla->fila<Propiedades::Ayuda>(u"como_boton_P_ayuda"_s));
    mover(pantalla->panel, QPoint(pantalla->panel->width() - 10, 10));
    avanzar(300ms);
    comprobarFotograma(u"valor_como_boton"_s);
    captura(u"valor_como_boton"_s);
    // Un destino quita el aviso.
    ASSERT_NO_FATAL_FAILURE(elegir(selector->desplegable(), 2));
    EXPECT_EQ(pantalla->valor().accion(),
              std::optional<AccionBoton>(AccionBoton(TipoAccionBoton::irAPantalla, u"p3"_s)));
    EXPECT_FALSE(
        pantalla->fila<Propiedades::SelectorAccion>(u"como_boton_P_accion"_s)->textoAviso().has_value());
    comprobarFotograma(u"con_destino"_s);
}

TEST_F(BotonesRecorrido, UnaTarjetaQueAbreUnArchivoYSuCajaCreceAlLlegar)
{
    pantalla->controlador.seleccionar(u"T"_s);
    avanzar(600ms);
    auto* interruptor = pantalla->fila<Propiedades::Interruptor>(u"como_boton_T_activo"_s);
    ASSERT_TRUE(interruptor);
    clic(interruptor->boton());
    avanzar(300ms);
    ASSERT_TRUE(pantalla->tarjeta().accion().has_value());
    auto* selector = pantalla->fila<Propiedades::SelectorAccion>(u"como_boton_T_accion"_s);
    ASSERT_TRUE(selector);
    EXPECT_EQ(selector->textoAviso(), std::optional<QString>(u"Sin destino: el botón no hará nada."_s));
    EXPECT_FALSE(pantalla->fila<Propiedades::Ayuda>(u"como_boton_T_ayuda"_s)) << "la tarjeta no lleva ayuda";

    // "Abrir archivo" y "Subir archivo": la caja pasa de su botón al archivo, creciendo.
    ASSERT_NO_FATAL_FAILURE(elegir(selector->desplegable(), 4));
    selector = pantalla->fila<Propiedades::SelectorAccion>(u"como_boton_T_accion"_s);
    Propiedades::ArchivoDeBoton* archivo = selector->archivo();
    ASSERT_EQ(archivo->aspecto(), 1);
    avanzar(300ms);
    const int sinArchivo = archivo->height();
    EXPECT_EQ(sinArchivo, archivo->altoNatural());
    clic(archivo->botonSubir());
    ASSERT_TRUE(pantalla->tarjeta().accion()->archivo().has_value());
    EXPECT_EQ(archivo->aspecto(), 2);
    const int medio = archivo->height();
    captura(u"tarjeta_archivo_creciendo"_s);
    avanzar(400ms);
    const int conArchivo = archivo->height();
    EXPECT_LT(sinArchivo, medio);
    EXPECT_LT(medio, conArchivo);
    EXPECT_EQ(conArchivo, archivo->altoNatural());
    EXPECT_EQ(archivo->linea()->text(), u"PDF · 3,3 MB"_s);
    mover(pantalla->panel, QPoint(pantalla->panel->width() - 10, 10));
    avanzar(300ms);
    comprobarFotograma(u"tarjeta_con_archivo"_s);
    captura(u"tarjeta_con_archivo"_s);
}

} // namespace BotonesRecorridoTest
