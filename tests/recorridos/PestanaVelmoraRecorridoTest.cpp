// La pestaña "Velmora Intelligence" en manos de una persona, en la ventana principal contra el devstack de
// las pruebas: crea una regla de un equipo con el editor ("Nueva alarma") y la ve en "MIS ALARMAS"; el
// backend la dispara (la función del devstack escribe su estado) y el aviso llega solo a la columna de avisos
// y a la cuenta del pie del menú; arrastra la barra del pie fuera del menú y aparece la ventana flotante, que
// mueve por su cabecera, redimensiona por la esquina y devuelve al menú, y la caja guarda dónde quedó.

#include "Fotogramas.h"
#include "Recorrido.h"

#include "BaseDatosPrueba.h"

#include "Editor/Selectores/ListaParametrosSelector.h"
#include "Editor/Selectores/SelectorParametro.h"
#include "Kit/Dialogos/MarcoDialogoEditor.h"
#include "Main/Navegacion/Pestanas/VelmoraTechnology/EditorAlarmaVelmora.h"
#include "Main/Navegacion/Pestanas/VelmoraTechnology/PiezasEditorAlarma.h"
#include "Main/Navegacion/Pestanas/VelmoraTechnology/VelmoraTechnologyScreen.h"
#include "Main/Notificaciones/AlarmasVelmoraServicio.h"
#include "Main/Notificaciones/CapaVentanaAvisosVelmora.h"
#include "Main/Notificaciones/PanelAvisosVelmora.h"
#include "Main/Notificaciones/PiezasAvisosVelmora.h"
#include "Main/Notificaciones/VentanaAvisosVelmora.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Cajas/Caja.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace PestanaVelmoraRecorridoTest {

class PestanaVelmoraRecorrido : public Recorrido::Prueba
{
protected:
    void SetUp() override
    {
        BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.alarmas_velmora");
        Recorrido::Prueba::SetUp();
    }
    void TearDown() override
    {
        Recorrido::Prueba::TearDown();
        BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.alarmas_velmora");
    }

    VelmoraTechnologyScreen* pestana() const
    {
        return qobject_cast<VelmoraTechnologyScreen*>(deClase("VelmoraTechnologyScreen"));
    }
    EditorAlarmaVelmora* editor() const { return llamado<EditorAlarmaVelmora>(u"editorAlarmaVelmora"_s); }
    PanelAvisosVelmora* panel() const { return ventana()->findChild<PanelAvisosVelmora*>(); }
    VentanaFlotanteAvisosVelmora* flotante() const
    {
        auto* capa = ventana()->findChild<CapaVentanaAvisosVelmora*>();
        return capa ? capa->ventanaFlotante() : nullptr;
    }

    // Lo desplaza a la vista dentro de la tarjeta del editor y lo pulsa.
    void pulsarEnEditor(QWidget* w)
    {
        ASSERT_TRUE(w);
        if (auto* marco = editor() ? editor()->findChild<MarcoDialogoEditor*>() : nullptr)
            marco->area()->ensureWidgetVisible(w, 0, 24);
        avanzar(100ms);
        clic(w);
        avanzar(250ms);
    }

    // Arrastra el puntero con el botón pulsado por la ventana, como una persona.
    void arrastrar(QWidget* widget, QPoint desde, QPoint hasta, int pasos = 16)
    {
        QWindow* w = ventana()->windowHandle();
        const QPoint a = widget->mapTo(ventana(), desde);
        const QPoint b = a + (hasta - desde);
        QTest::mouseMove(w, a);
        avanzar(48ms);
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, a);
        for (int i = 1; i <= pasos; ++i) {
            QTest::mouseMove(w, a + (b - a) * i / pasos);
            avanzar(16ms);
        }
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, b);
        avanzar(48ms);
    }
};

} // namespace PestanaVelmoraRecorridoTest

using namespace PestanaVelmoraRecorridoTest;

TEST_F(PestanaVelmoraRecorrido, CreaUnaReglaLaVeAvisarYSacaLosAvisosDelMenu)
{
    ASSERT_NO_FATAL_FAILURE(iniciarSesion(Recorrido::administrador()));
    // La pestaña está en el grupo «Herramientas» del menú, cerrado al entrar.
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Herramientas"_s) != nullptr; }));
    clicEn(u"Herramientas"_s);
    asentar();
    ASSERT_NO_FATAL_FAILURE(irAPestana(u"Velmora Intelligence"_s));
    ASSERT_TRUE(esperarQue([this] { return pestana() && AlarmasVelmoraServicio::instancia().cargado(); }));
    ASSERT_TRUE(esperarQue([this] { return conTexto(u"Aún no hay alarmas"_s) != nullptr; }));
    asentar();
    comprobarFotograma(u"vacia"_s);
    captura(u"vacia"_s);

    // Nueva alarma: la instalación y la lectura en sus selectores, el valor, y guardar.
    clic(llamado<QAbstractButton>(u"nuevaAlarma"_s));
    ASSERT_TRUE(esperarQue([this] { return editor() && !editor()->cargando(); }));
    asentar();
    ASSERT_NO_FATAL_FAILURE(pulsarEnEditor(editor()->filaInstalacion()));
    asentar();
    auto* selector = llamado<SelectorInstalacionAlarma>(u""_s);
    if (!selector)
        selector = ventana()->findChild<SelectorInstalacionAlarma*>();
    ASSERT_TRUE(selector);
    teclear(u"puerto"_s);
    avanzar(300ms);
    ASSERT_EQ(selector->filas().size(), 1);
    clic(selector->filas().first());
    asentar();
    ASSERT_TRUE(editor()->formulario().instalacion);
    ASSERT_NO_FATAL_FAILURE(pulsarEnEditor(editor()->filaLectura()));
    avanzar(400ms);
    auto* lecturas = ventana()->findChild<SelectorParametros::VistaSelectorParametro*>();
    ASSERT_TRUE(lecturas);
    ASSERT_TRUE(esperarQue([lecturas] {
        const auto& c = lecturas->estado()->catalogo();
        return c && c->parametros.size() == c->controles.size() && lecturas->lista() &&
               lecturas->lista()->numeroFilas() > 0;
    }));
    avanzar(300ms);
    teclear(u"retorno"_s);
    avanzar(200ms);
    tecla(Qt::Key_Down);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(esperarQue([this] { return editor()->formulario().lectura.has_value(); }));
    asentar();
    ASSERT_NO_FATAL_FAILURE(pulsarEnEditor(editor()->campoValor()));
    teclear(u"4"_s);
    avanzar(200ms);
    ASSERT_NO_FATAL_FAILURE(pulsarEnEditor(editor()->botonPrincipal()));
    ASSERT_TRUE(esperarQue([this] { return !pestana()->tarjetas().isEmpty(); }, 20000))
        << "la regla creada no sale en la pestaña";
    asentar();
    EXPECT_TRUE(conTexto(u"MIS ALARMAS"_s));
    EXPECT_EQ(pestana()->tarjetas().size(), 1);
    const qint64 id = pestana()->tarjetas().first()->alarma().id;
    comprobarFotograma(u"con_regla"_s);

    // El comprobador del backend la dispara: la columna y el pie del menú lo ven sin refrescar.
    const auto instalacion = BaseDatosPrueba::instancia().consultar(
        "SELECT instalacion_id::text FROM public.alarmas_velmora WHERE id = $1::bigint",
        {std::to_string(id)});
    ASSERT_EQ(instalacion.size(), 1u);
    BaseDatosPrueba::instancia().consultar("SELECT devstack.disparar_alarma_velmora($1::bigint, $2::bigint, "
                                           "'uuid-camara', 'Cámara de congelados', "
                                           "-12.5)",
                                           {std::to_string(id), instalacion[0][0]});
    ASSERT_TRUE(
        esperarQue([this] { return pestana()->findChildren<FilaAvisoVelmora*>().size() == 1; }, 20000))
        << "el aviso no llega a la columna";
    ASSERT_TRUE(panel());
    ASSERT_TRUE(esperarQue([this] { return panel()->pie()->total() == 1; }));
    asentar();
    comprobarFotograma(u"avisando"_s);
    captura(u"avisando"_s);

    // Abre la lista del pie con un clic, y la saca del menú arrastrando la barra.
    clic(panel()->pie());
    asentar();
    EXPECT_TRUE(panel()->desplegado());
    captura(u"panel_abierto"_s);
    QWidget* pie = panel()->pie();
    arrastrar(pie, pie->rect().center(), pie->rect().center() + QPoint(520, -380));
    ASSERT_TRUE(esperarQue([this] { return flotante() != nullptr; })) << "no sale la ventana flotante";
    asentar();
    auto& estado = VentanaAvisosVelmora::instancia();
    EXPECT_TRUE(estado.flotante());
    EXPECT_FALSE(estado.arrastrando());
    EXPECT_EQ(flotante()->contador()->total(), 1);

    // La mueve por la cabecera y la agranda por la esquina.
    const QRectF antes = flotante()->rectangulo();
    arrastrar(flotante()->cabecera(), QPoint(140, 30), QPoint(240, 90));
    asentar();
    EXPECT_EQ(flotante()->rectangulo().topLeft(), antes.topLeft() + QPointF(100, 60));
    QWidget* esquina = flotante()->asaEsquina();
    arrastrar(esquina, esquina->rect().center(), esquina->rect().center() + QPoint(120, 80));
    asentar();
    const QRectF despues = flotante()->rectangulo();
    EXPECT_EQ(despues.topLeft(), antes.topLeft() + QPointF(100, 60));
    // Crece hasta el borde de abajo de la capa como mucho.
    const double altoCapa = flotante()->parentWidget()->height();
    EXPECT_EQ(despues.size(), QSizeF(antes.width() + 120, qMin(antes.height() + 80, altoCapa - despues.y())));
    comprobarFotograma(u"flotante"_s);
    captura(u"flotante"_s);
    // Lo que leerá el próximo arranque.
    auto caja = AlmacenCajas::instancia().abrir(u"ventana_avisos_velmora"_s);
    ASSERT_TRUE(caja.ok());
    EXPECT_EQ(caja.valor()->obtenerO(u"flotante"_s, nullptr), true);
    EXPECT_EQ(caja.valor()->obtenerO(u"x"_s, nullptr), despues.x());
    EXPECT_EQ(caja.valor()->obtenerO(u"ancho"_s, nullptr), despues.width());

    // Se cierra la aplicación y se abre otra vez: entra con la sesión guardada y la ventana flota donde
    // quedó.
    ASSERT_NO_FATAL_FAILURE(reabrir());
    ASSERT_TRUE(esperarQue([this] { return flotante() != nullptr; }))
        << "tras el arranque la ventana no flota";
    asentar();
    EXPECT_EQ(flotante()->rectangulo(), despues);
    ASSERT_TRUE(esperarQue([this] { return flotante()->contador()->total() == 1; }))
        << "tras el arranque la ventana no cuenta el aviso";
    asentar();
    comprobarFotograma(u"tras_arranque"_s);
    captura(u"tras_arranque"_s);

    // Vuelve al menú con el botón de cerrar: el panel reaparece con la lista abierta.
    clic(flotante()->botonCerrar());
    // A media animación de cierre no queda nada de la ventana donde estaba: su lista tampoco.
    avanzar(48ms);
    reloj().saltar(TickerFotogramas::intervaloFotograma);
    QCoreApplication::processEvents();
    ASSERT_TRUE(flotante()) << "la ventana se quitó sin animación";
    ASSERT_TRUE(flotante()->aparicion() > 0.05 && flotante()->aparicion() < 0.95)
        << "la ventana no está a media animación: " << flotante()->aparicion();
    {
        const Fotogramas::Diferencia d = Fotogramas::comparar(mostrado(), pintadoNuevo());
        EXPECT_LE(d.distintos, Fotogramas::tolerados(ventana()->size()))
            << "restos de la ventana mientras se cierra en " << d.zona.x() << "," << d.zona.y() << " "
            << d.zona.width() << "×" << d.zona.height();
    }
    asentar();
    EXPECT_FALSE(estado.flotante());
    EXPECT_EQ(flotante(), nullptr);
    EXPECT_TRUE(panel() && panel()->desplegado());
    EXPECT_EQ(caja.valor()->obtenerO(u"flotante"_s, nullptr), false);
    comprobarFotograma(u"de_vuelta"_s);

    // El arranque abre «Inicio»: de vuelta a la pestaña por el grupo del menú.
    clicEn(u"Herramientas"_s);
    asentar();
    ASSERT_NO_FATAL_FAILURE(irAPestana(u"Velmora Intelligence"_s));
    ASSERT_TRUE(esperarQue([this] { return pestana() && conTexto(u"MIS ALARMAS"_s) != nullptr; }));
    asentar();

    // En una ventana estrecha la pestaña es compacta, con los avisos bajo el resumen.
    cambiarTamano(QSize(690, 900));
    asentar();
    ASSERT_TRUE(pestana());
    EXPECT_TRUE(pestana()->compacta());
    EXPECT_EQ(pestana()->dosColumnas(), false);
    EXPECT_TRUE(Recorrido::seVe(pestana()->botonNueva())) << "la barra de abajo tapa «Nueva alarma»";
    comprobarFotograma(u"compacta"_s);
    captura(u"compacta"_s);
}
