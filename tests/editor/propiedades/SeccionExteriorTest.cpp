// Las secciones del tiempo exterior, de un vencimiento y de una conexión, con sus selectores de aspecto. Las
// reglas: la coordenada escrita con cuatro decimales, los límites de lo escrito, los segmentos de los días
// para valores de las opciones y de fuera, y las copias de las vistas previas. En el panel sobre un
// controlador de verdad: la ubicación de la instalación (sin ella, con ella y con un fallo), el aspecto que
// esconde y conserva interruptores, quitar el valor de dentro, las ráfagas del nombre y del título, las
// coordenadas escritas y sin tocar, las vistas previas y la tarjeta del aspecto actual.

#include "ApoyoSecciones.h"

#include "Diagrama/Almacen/DiagramaRepositorio.h"
#include "Diagrama/Documento/ElementoConexion.h"
#include "Diagrama/Documento/ElementoTiempo.h"
#include "Diagrama/Documento/ElementoVencimiento.h"
#include "Editor/Propiedades/FilasElemento.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Propiedades/SeccionAlarmas.h"
#include "Editor/Propiedades/SeccionEfectosImagen.h"
#include "Editor/Propiedades/SeccionTiempo.h"
#include "Editor/Propiedades/SelectorAspecto.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Vivo/Vencimiento/VencimientoDiagrama.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// ─── Las reglas ────────────────────────────────────────────────────────────────────────────────

TEST(ReglasExterior, LaCoordenadaConCuatroDecimalesYComa)
{
    // Covers filling up with zeros (40), rounding and not cutting (40.41678 ends in 4168), a tiny
    // negative that keeps its sign when it rounds to zero, and 179.99999, which rounds up to
    // 180,0000.
    const std::pair<double, const char*> casos[] = {
        {40, "40,0000"},       {40.2, "40,2000"},       {40.41678, "40,4168"},  {-3.7, "-3,7000"},
        {-0.00004, "-0,0000"}, {179.99999, "180,0000"}, {-33.8688, "-33,8688"},
    };
    for (const auto& [grados, texto] : casos)
        EXPECT_EQ(Propiedades::coordenadaTiempo(grados).toStdString(), texto) << grados;
}

TEST(ReglasExterior, LasCoordenadasEscritasSeLimitanASuRango)
{
    // Latitude stops at 90 either way and longitude at 180. A value inside the range comes back
    // exactly as written, with no rounding.
    EXPECT_EQ(Propiedades::latitudEscrita(95), 90);
    EXPECT_EQ(Propiedades::latitudEscrita(-90.5), -90);
    EXPECT_EQ(Propiedades::latitudEscrita(43.4623), 43.4623);
    EXPECT_EQ(Propiedades::longitudEscrita(-200), -180);
    EXPECT_EQ(Propiedades::longitudEscrita(180.01), 180);
    EXPECT_EQ(Propiedades::longitudEscrita(-8.4115), -8.4115);
}

TEST(ReglasExterior, LosSegmentosDeLosDiasParaValoresDentroYFuera)
{
    // Each pair is a number of days and the segment it lights. A value between two options, such
    // as 45, is not moved to the nearest one: it gives -1, which leaves every segment unlit.
    const std::pair<int, int> aviso[] = {{15, 0}, {30, 1}, {60, 2}, {45, -1}, {0, -1}, {365, -1}};
    for (const auto& [dias, opcion] : aviso)
        EXPECT_EQ(Propiedades::opcionDiasAviso(dias), opcion) << dias;
    const std::pair<int, int> historial[] = {{1, 0}, {7, 1}, {30, 2}, {14, -1}, {2, -1}};
    for (const auto& [dias, opcion] : historial)
        EXPECT_EQ(Propiedades::opcionDiasHistorial(dias), opcion) << dias;
}

TEST(ReglasExterior, LasCopiasDeLasVistasPrevias)
{
    // The original asks for both deadlines and has 45 days, which is none of the options. That way
    // the copies show what the preview changes and what it has to carry over untouched.
    const auto v = std::make_shared<const ElementoVencimiento>()->copyWith(
        {.que = QueVence::ambos, .titulo = u"Plazos"_s, .diasAviso = 45});
    for (AspectoVencimiento a : Propiedades::aspectosVencimiento()) {
        const auto copia =
            std::dynamic_pointer_cast<const ElementoVencimiento>(Propiedades::opcionAspecto(v, a).copia);
        ASSERT_TRUE(copia);
        EXPECT_EQ(copia->aspecto(), a);
        // A preview shows one deadline, so `ambos` becomes maintenance in the copy. Only the
        // aspect and this field may differ from the element.
        EXPECT_EQ(copia->que(), QueVence::mantenimiento);
        EXPECT_EQ(copia->diasAviso(), 45);
        EXPECT_EQ(copia->titulo(), u"Plazos"_s);
    }
    // The copies must not reach back into the element being edited.
    EXPECT_EQ(v->que(), QueVence::ambos);
    // An element that already has a single deadline keeps it in the preview; the swap is for
    // `ambos` alone.
    const auto garantia = v->copyWith({.que = QueVence::garantia});
    EXPECT_EQ(std::dynamic_pointer_cast<const ElementoVencimiento>(
                  Propiedades::opcionAspecto(garantia, AspectoVencimiento::anillo).copia)
                  ->que(),
              QueVence::garantia);

    const auto k =
        std::make_shared<const ElementoConexion>()->copyWith({.botonComprobar = true, .diasHistorial = 30});
    for (AspectoConexion a : Propiedades::aspectosConexion()) {
        const auto o = Propiedades::opcionAspecto(k, a);
        const auto copia = std::dynamic_pointer_cast<const ElementoConexion>(o.copia);
        // The check button is left out of the preview, while the days of history stay because they
        // change what is drawn.
        EXPECT_FALSE(copia->botonComprobar());
        EXPECT_EQ(copia->diasHistorial(), 30);
        // The pill is drawn in a low box of 520 by 120 and the other aspects in one of 520 by 360.
        EXPECT_EQ(o.caja, a == AspectoConexion::pildora ? QSizeF(520, 120) : QSizeF(520, 360));
    }
    EXPECT_TRUE(k->botonComprobar());

    // Here nothing but the aspect changes: even the empty place name stays empty and is not filled
    // in for the preview.
    const auto t =
        std::make_shared<const ElementoTiempo>()->copyWith({.lugar = QString(), .titulo = u"Exterior"_s});
    for (AspectoTiempo a : Propiedades::aspectosTiempo()) {
        const auto copia =
            std::dynamic_pointer_cast<const ElementoTiempo>(Propiedades::opcionAspecto(t, a).copia);
        EXPECT_EQ(copia->aspecto(), a);
        EXPECT_EQ(copia->lugar(), QString());
        EXPECT_EQ(copia->titulo(), u"Exterior"_s);
    }
}

// ─── Las secciones en el panel ─────────────────────────────────────────────────────────────────

class SeccionesExteriorPanel : public ApoyoSecciones::PanelEnNavegador
{
protected:
    // The three callbacks read the fixture's fields when they run, so a test can change the answer
    // after mounting. They share one counter, and each test takes care to know which of them it
    // has triggered.
    void montar(const std::string& tipo, const std::string& resto)
    {
        AccionesPanelPropiedades acciones;
        acciones.ubicacionInstalacion =
            [this]() -> QCoro::Task<ResultadoBackend<std::optional<UbicacionInstalacion>>> {
            ++pedidos;
            // A failed query and an installation without a location are different results: the
            // first is an error, the second a success with an empty optional. The panel treats
            // them differently, so both must be possible here.
            if (falla)
                co_return ResultadoBackend<std::optional<UbicacionInstalacion>>::fallo(
                    ErrorBackend::deRed(u"sin red"_s));
            co_return ubicacion;
        };
        acciones.elegirFuente = [this]() -> QCoro::Task<std::optional<ReferenciaParametro>> {
            ++pedidos;
            co_return fuente;
        };
        acciones.elegirEquipo = [this]() -> QCoro::Task<std::optional<EquipoElegido>> {
            ++pedidos;
            co_return equipo;
        };
        abrir(ApoyoSecciones::elementoE(tipo, resto), u"E"_s, std::move(acciones));
    }
    // El texto del mensaje corto que está a la vista, o vacío.
    QString mensaje()
    {
        // A message that has gone is only marked for deletion, so without this it could still be
        // found among the children and read as if it were on view.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* w :
             navegador->findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)))
            for (QLabel* l : w->findChildren<QLabel*>())
                if (!l->text().isEmpty() && l->text().size() > 3)
                    return l->text();
        return {};
    }
    // Types at the cursor without selecting first, so two calls in a row extend the text: "Alm"
    // and then "acen" give "Almacen". The 50 ms are far below the pause that starts a new undo
    // step. It returns nothing because ASSERT_TRUE can only be used in a void function.
    void teclear(QLineEdit* linea, const QString& texto)
    {
        ASSERT_TRUE(linea);
        linea->setFocus();
        QTest::keyClicks(linea, texto);
        pasar(50ms);
    }
    Propiedades::SelectorAspecto* selector(const QString& clave)
    {
        return fila<Propiedades::SelectorAspecto>(clave);
    }

    // Empty means that the installation has no location, which is a valid answer and not a
    // failure.
    std::optional<UbicacionInstalacion> ubicacion;
    bool falla = false;
    std::optional<ReferenciaParametro> fuente;
    std::optional<EquipoElegido> equipo;
    int pedidos = 0;
};

// En el límite de la lista de desplazamiento, la rejilla de aspectos (más alta cuanto más ancha) no hace
// salir e irse la barra sin fin: se redimensionaba dentro del aviso de tamaño de la lista hasta agotar la
// pila.
TEST(RejillaAspectos, EnElLimiteDeLaListaLaBarraSeQuedaYLaRejillaCabe)
{
    const auto k = std::make_shared<const ElementoConexion>();
    QList<Propiedades::OpcionAspecto> opciones;
    for (AspectoConexion a : Propiedades::aspectosConexion())
        opciones.append(Propiedades::opcionAspecto(k, a));
    QScrollArea area;
    area.setFrameShape(QFrame::NoFrame);
    area.setWidgetResizable(true);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No deletes are needed: the scroll area takes over the content widget, and the layout makes
    // the grid a child of it.
    auto* contenido = new QWidget;
    auto* capa = new QVBoxLayout(contenido);
    capa->setContentsMargins(0, 0, 0, 0);
    auto* rejilla = new Propiedades::SelectorAspecto;
    // The options come from a default connection, the first is marked as current and the choice
    // callback does nothing, since only the layout matters here.
    rejilla->fijar(opciones, 0, [](int) {});
    capa->addWidget(rejilla);
    area.setWidget(contenido);
    const int ancho = 348;
    const int barra = area.verticalScrollBar()->sizeHint().width();
    // Un alto entre lo que pide la rejilla con la barra y lo que pide sin ella.
    const int conBarra = rejilla->heightForWidth(ancho - barra);
    const int sinBarra = rejilla->heightForWidth(ancho);
    // The gap has to be wide enough for the midpoint to fall strictly between the two heights, or
    // the test would not reach the case it is about.
    ASSERT_LT(conBarra + 2, sinBarra);
    area.resize(ancho, (conBarra + sinBarra) / 2);
    area.show();
    // A fixed number of rounds is enough for the layout to settle, and it ends even if events keep
    // coming.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(area.verticalScrollBar()->isVisible());
    // The stable outcome is the bar staying and the grid taking the width that is left, with its
    // last card fully inside.
    EXPECT_EQ(rejilla->width(), ancho - barra);
    EXPECT_GE(rejilla->height(), rejilla->tarjetas()[3]->geometry().bottom());
}

TEST_F(SeccionesExteriorPanel, LaUbicacionDeLaInstalacionSinEllaConEllaYConUnFallo)
{
    // The empty name makes the summary box show "Sin nombre", while the coordinates are filled up
    // to four decimals.
    montar("tiempo", R"(,"lat":40.2,"lng":-3.7,"lugar":"")");
    auto* caja = fila<Propiedades::CajaResumen>(u"tiempo_lugar"_s);
    ASSERT_TRUE(caja);
    EXPECT_EQ(caja->texto(), u"Sin nombre"_s);
    EXPECT_EQ(caja->detalle(), u"40,2000, -3,7000"_s);
    const qsizetype pasos = c->pasosDeshacer();

    // Sin ubicación: el mensaje 4 s y nada cambia.
    clic(fila(u"tiempo_instalacion"_s));
    // Gives the coroutine time to finish and the message to appear, and is well short of the time
    // it stays on view.
    pasar(100ms);
    EXPECT_EQ(pedidos, 1);
    EXPECT_EQ(mensaje(),
              u"La instalación no tiene ubicación: ponla en su ficha o escribe las coordenadas aquí."_s);
    EXPECT_EQ(c->pasosDeshacer(), pasos);
    EXPECT_EQ(el<ElementoTiempo>()->lat(), 40.2);
    pasar(5000ms);
    EXPECT_EQ(mensaje(), QString()) << "el mensaje se va solo";

    // La consulta falla: nada y ningún mensaje.
    falla = true;
    clic(fila(u"tiempo_instalacion"_s));
    pasar(100ms);
    // The count shows that the query was made, so the silence that follows is the answer to the
    // failure and not a click that was lost.
    EXPECT_EQ(pedidos, 2);
    EXPECT_EQ(mensaje(), QString());
    EXPECT_EQ(c->pasosDeshacer(), pasos);

    // Con ubicación: pisa el nombre escrito y las tres cosas van en un paso.
    falla = false;
    teclear(fila<Propiedades::CampoTexto>(u"lugar_tiempo_E"_s)->linea(), u"Mi casa"_s);
    EXPECT_EQ(el<ElementoTiempo>()->lugar(), u"Mi casa"_s);
    // The name is replaced in a field that nobody is typing in, and its text is checked below
    // along with the document.
    fila<Propiedades::CampoTexto>(u"lugar_tiempo_E"_s)->linea()->clearFocus();
    // Counted again here because typing the name has already added a step of its own.
    const qsizetype escrito = c->pasosDeshacer();
    ubicacion = UbicacionInstalacion{7, 43.46231, -8.41155, u"Planta Norte"_s};
    clic(fila(u"tiempo_instalacion"_s));
    pasar(100ms);
    auto t = el<ElementoTiempo>();
    // The document keeps all five decimals; only the summary box rounds them, so -8.41155 is shown
    // as -8,4116.
    EXPECT_EQ(t->lat(), 43.46231);
    EXPECT_EQ(t->lng(), -8.41155);
    EXPECT_EQ(t->lugar(), u"Planta Norte"_s);
    EXPECT_EQ(c->pasosDeshacer(), escrito + 1);
    EXPECT_EQ(fila<Propiedades::CajaResumen>(u"tiempo_lugar"_s)->detalle(), u"43,4623, -8,4116"_s);
    EXPECT_EQ(fila<Propiedades::CampoTexto>(u"lugar_tiempo_E"_s)->texto(), u"Planta Norte"_s);
    // A single undo has to bring back latitude, longitude and the typed name together. Were they
    // written one by one, some of the new values would remain.
    c->deshacer();
    pasar(50ms);
    t = el<ElementoTiempo>();
    EXPECT_EQ(t->lat(), 40.2);
    EXPECT_EQ(t->lng(), -3.7);
    EXPECT_EQ(t->lugar(), u"Mi casa"_s);
}

TEST_F(SeccionesExteriorPanel, LasCoordenadasEscritasLimitadasConComaYSinTocar)
{
    montar("tiempo", R"(,"lat":40.41678,"lng":-3.70379)");
    // The row's key contains both coordinates, so each change of value gives the row a new key.
    // That is why the pair of fields is looked up again after each edit and the old pointer is not
    // used further.
    const QString clave = u"lat_E_40.41678|lng_E_-3.70379"_s;
    auto* par = fila<Propiedades::ParCamposNumero>(clave);
    ASSERT_TRUE(par);
    // Entrar y salir sin escribir deja todos los decimales.
    const qsizetype pasos = c->pasosDeshacer();
    // The focus goes through both fields and ends in a third, so each of them loses it once
    // without an edit. An unchanged step count shows that nothing was written, not even the same
    // value.
    par->izquierdo()->linea()->setFocus();
    pasar(20ms);
    par->derecho()->linea()->setFocus();
    pasar(20ms);
    fila<Propiedades::CampoTexto>(u"lugar_tiempo_E"_s)->linea()->setFocus();
    pasar(50ms);
    EXPECT_EQ(el<ElementoTiempo>()->lat(), 40.41678);
    EXPECT_EQ(el<ElementoTiempo>()->lng(), -3.70379);
    EXPECT_EQ(c->pasosDeshacer(), pasos);

    // 95 is limited to 90 before it is stored, and the key of the new row carries the limited
    // value.
    escribir(par->izquierdo()->linea(), u"95"_s);
    EXPECT_EQ(el<ElementoTiempo>()->lat(), 90);
    auto* nuevo = fila<Propiedades::ParCamposNumero>(u"lat_E_90|lng_E_-3.70379"_s);
    ASSERT_TRUE(nuevo) << "la fila se rehace con la coordenada nueva";
    escribir(nuevo->derecho()->linea(), u"-200"_s);
    EXPECT_EQ(el<ElementoTiempo>()->lng(), -180);
    nuevo = fila<Propiedades::ParCamposNumero>(u"lat_E_90|lng_E_-180"_s);
    ASSERT_TRUE(nuevo);
    // The comma is read as the decimal separator, so 43,4623 is stored as 43.4623, and the
    // longitude limited before stays as it was.
    escribir(nuevo->izquierdo()->linea(), u"43,4623"_s);
    EXPECT_EQ(el<ElementoTiempo>()->lat(), 43.4623);
    EXPECT_EQ(fila<Propiedades::CajaResumen>(u"tiempo_lugar"_s)->detalle(), u"43,4623, -180,0000"_s);
}

TEST_F(SeccionesExteriorPanel, ElAspectoEscondeYConservaLosInterruptores)
{
    // The two switches start with opposite values, so at the end it can be told that each one kept
    // its own and was not reset to a common default.
    montar("tiempo", R"(,"aspecto":"completo","mostrarHoras":false,"mostrarDias":true)");
    EXPECT_TRUE(se(u"tiempo_horas"_s));
    EXPECT_TRUE(se(u"tiempo_dias"_s));
    EXPECT_FALSE(se(u"tiempo_detalle"_s));
    auto* sel = selector(u"tiempo_aspecto"_s);
    // The cards are ordered full, now, compact and icon only. Hours and days are offered in the
    // full aspect and the detail in the icon one, while the warnings are still there in the
    // second.
    ASSERT_TRUE(sel);
    ASSERT_EQ(sel->tarjetas().size(), 4);
    clic(sel->tarjetas()[1]); // "Ahora"
    EXPECT_EQ(el<ElementoTiempo>()->aspecto(), AspectoTiempo::actual);
    EXPECT_FALSE(se(u"tiempo_horas"_s));
    EXPECT_FALSE(se(u"tiempo_dias"_s));
    EXPECT_FALSE(se(u"tiempo_detalle"_s));
    EXPECT_TRUE(se(u"tiempo_avisos"_s));
    clic(selector(u"tiempo_aspecto"_s)->tarjetas()[3]); // "Solo icono"
    EXPECT_TRUE(se(u"tiempo_detalle"_s));
    EXPECT_FALSE(se(u"tiempo_horas"_s));
    clic(selector(u"tiempo_aspecto"_s)->tarjetas()[0]);
    ASSERT_TRUE(se(u"tiempo_horas"_s));
    const auto t = el<ElementoTiempo>();
    // Hiding a switch does not touch its value: after going through two aspects that do not show
    // them, both are as they were in the document.
    EXPECT_FALSE(t->mostrarHoras());
    EXPECT_TRUE(t->mostrarDias());
    // Elegir otra vez el actual lo escribe igual: un paso que no cambia nada.
    const qsizetype pasos = c->pasosDeshacer();
    clic(selector(u"tiempo_aspecto"_s)->tarjetas()[0]);
    EXPECT_EQ(el<ElementoTiempo>()->aspecto(), AspectoTiempo::completo);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
}

TEST_F(SeccionesExteriorPanel, QuitarElValorDeDentroDevuelveElBoton)
{
    montar("tiempo", {});
    // Without an inside value the panel offers a button; once there is one, a summary box takes
    // its place. The two must not be there at the same time.
    ASSERT_TRUE(se(u"tiempo_elegir_interior"_s));
    // Cancelar no cambia nada.
    clic(fila(u"tiempo_elegir_interior"_s));
    EXPECT_FALSE(el<ElementoTiempo>()->interior());
    fuente = ReferenciaParametro::deParametro(u"u1"_s, 12, u"Temperatura cámara"_s, u"Cámara 2"_s);
    clic(fila(u"tiempo_elegir_interior"_s));
    ASSERT_TRUE(el<ElementoTiempo>()->interior());
    auto* caja = fila<Propiedades::CajaResumen>(u"tiempo_interior"_s);
    ASSERT_TRUE(caja);
    // The box joins the name of the parameter and that of its equipment, so two parameters with
    // the same name can be told apart.
    EXPECT_EQ(caja->texto(), u"Temperatura cámara · Cámara 2"_s);
    EXPECT_FALSE(se(u"tiempo_elegir_interior"_s));
    ASSERT_EQ(caja->controles().size(), 2);
    EXPECT_EQ(caja->controles()[1]->toolTip(), u"Quitar"_s);
    const qsizetype pasos = c->pasosDeshacer();
    // The second control is the one that removes. It takes one undo step and brings the choice
    // button back.
    clic(caja->controles()[1]);
    EXPECT_FALSE(el<ElementoTiempo>()->interior());
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    EXPECT_TRUE(se(u"tiempo_elegir_interior"_s));
    EXPECT_FALSE(se(u"tiempo_interior"_s));
}

TEST_F(SeccionesExteriorPanel, ElNombreYElTituloEnRafagasUnPasoCadaUna)
{
    montar("tiempo", R"(,"lugar":"","titulo":"")");
    struct Caso
    {
        QString clave;
        QString (ElementoTiempo::*campo)() const;
    };
    const qsizetype pasos = c->pasosDeshacer();
    // The two pieces are typed 50 ms apart, so they fall in the same burst and share a step
    // although the field was focused again in between.
    teclear(fila<Propiedades::CampoTexto>(u"lugar_tiempo_E"_s)->linea(), u"Alm"_s);
    teclear(fila<Propiedades::CampoTexto>(u"lugar_tiempo_E"_s)->linea(), u"acen"_s);
    EXPECT_EQ(el<ElementoTiempo>()->lugar(), u"Almacen"_s);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    pasar(1500ms);
    teclear(fila<Propiedades::CampoTexto>(u"lugar_tiempo_E"_s)->linea(), u" 2"_s);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 2) << "tras una pausa, otra ráfaga";
    // There is no pause before this one: changing to another field is enough to start a new step.
    teclear(fila<Propiedades::CampoTexto>(u"titulo_tiempo_E"_s)->linea(), u"Fuera"_s);
    EXPECT_EQ(el<ElementoTiempo>()->titulo(), u"Fuera"_s);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 3);
    // Only the title is undone. The name keeps both of its bursts.
    c->deshacer();
    pasar(50ms);
    EXPECT_EQ(el<ElementoTiempo>()->titulo(), QString());
    EXPECT_EQ(el<ElementoTiempo>()->lugar(), u"Almacen 2"_s);
}

TEST_F(SeccionesExteriorPanel, ElVencimientoConLosDosPreviaElMantenimientoYEscondeElTitulo)
{
    montar("vencimiento", R"(,"que":"ambos","aspecto":"anillo","titulo":"Plazos","diasAviso":45)");
    auto* sel = selector(u"venc_aspecto"_s);
    ASSERT_TRUE(sel);
    ASSERT_EQ(sel->tarjetas().size(), 4);
    const QStringList etiquetas{u"Tarjeta"_s, u"Anillo"_s, u"Cuenta atrás"_s, u"Compacto"_s};
    for (int i = 0; i < 4; ++i) {
        auto* t = sel->tarjetas()[i];
        EXPECT_EQ(t->etiqueta(), etiquetas[i]);
        // The ring is the second card, and only that one may be marked.
        EXPECT_EQ(t->actual(), i == 1) << i;
        // The preview holds the same widget that the diagram draws, so the cast gives access to
        // the element it was handed.
        auto* vista = dynamic_cast<VencimientoDiagrama*>(t->previa()->vista());
        ASSERT_TRUE(vista) << i;
        EXPECT_EQ(vista->elemento().que(), QueVence::mantenimiento);
        EXPECT_GT(t->previa()->pintadas(), 0) << "la vista previa se pinta";
    }
    // Showing maintenance in the previews must not change what the element itself asks for.
    EXPECT_EQ(el<ElementoVencimiento>()->que(), QueVence::ambos);
    // With both deadlines there is no single title to edit, so the field is hidden; its stored
    // value is kept and comes back further down.
    EXPECT_FALSE(se(u"titulo_vencimiento_E"_s));
    auto* aviso = fila<Propiedades::Fila>(u"venc_aviso"_s);
    ASSERT_TRUE(aviso);
    auto* segmentos = static_cast<Propiedades::Segmentado*>(aviso->control());
    EXPECT_EQ(segmentos->elegida(), -1) << "45 días no es ninguna opción";

    // Un solo plazo: el título vuelve con su valor y su etiqueta nombra el plazo entero.
    auto* que = static_cast<Propiedades::Segmentado*>(fila<Propiedades::Fila>(u"venc_que"_s)->control());
    // Segments are drawn inside one widget, so a choice is made by clicking the middle of its
    // rectangle. The first is the warranty and the second the maintenance.
    clic(que, que->rectOpcion(0).center().toPoint());
    EXPECT_EQ(el<ElementoVencimiento>()->que(), QueVence::garantia);
    ASSERT_TRUE(se(u"titulo_vencimiento_E"_s));
    EXPECT_EQ(fila<Propiedades::CampoTexto>(u"titulo_vencimiento_E"_s)->texto(), u"Plazos"_s);
    EXPECT_EQ(fila<Propiedades::CampoTexto>(u"titulo_vencimiento_E"_s)->etiqueta(),
              u"Título (vacío = Garantía)"_s);
    clic(que, que->rectOpcion(1).center().toPoint());
    EXPECT_EQ(fila<Propiedades::CampoTexto>(u"titulo_vencimiento_E"_s)->etiqueta(),
              u"Título (vacío = Mantenimiento)"_s)
        << "el nombre entero del plazo, no el corto del segmento";
    clic(que, que->rectOpcion(0).center().toPoint());
    // The selector is fetched again: once the element has a single deadline, the previews have to
    // follow it and no longer show maintenance.
    auto* vista =
        dynamic_cast<VencimientoDiagrama*>(selector(u"venc_aspecto"_s)->tarjetas()[0]->previa()->vista());
    ASSERT_TRUE(vista);
    EXPECT_EQ(vista->elemento().que(), QueVence::garantia);

    segmentos = static_cast<Propiedades::Segmentado*>(fila<Propiedades::Fila>(u"venc_aviso"_s)->control());
    // The third option is 60 days, and picking it takes the control from no lit segment to the
    // last one.
    clic(segmentos, segmentos->rectOpcion(2).center().toPoint());
    EXPECT_EQ(el<ElementoVencimiento>()->diasAviso(), 60);
    EXPECT_EQ(
        static_cast<Propiedades::Segmentado*>(fila<Propiedades::Fila>(u"venc_aviso"_s)->control())->elegida(),
        2);
}

TEST_F(SeccionesExteriorPanel, LaConexionConTodosConUnEquipoYLosCortes)
{
    // No equipment is given, which stands for the whole installation, and 14 days matches none of
    // the options for the outages.
    montar("conexion", R"(,"aspecto":"radar","diasHistorial":14,"botonComprobar":true)");
    auto* equipoFila = fila<Propiedades::FilaEquipoAlarmas>(u"conexion_equipo"_s);
    ASSERT_TRUE(equipoFila);
    EXPECT_EQ(equipoFila->texto(), u"Toda la instalación"_s);
    auto* cortes =
        static_cast<Propiedades::Segmentado*>(fila<Propiedades::Fila>(u"conexion_cortes"_s)->control());
    EXPECT_EQ(cortes->elegida(), -1);
    auto* sel = selector(u"conexion_aspecto"_s);
    ASSERT_TRUE(sel);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sel->tarjetas()[i]->actual(), i == 3) << i;

    equipo = EquipoElegido{u"Enfriadora"_s, u"u1"_s};
    clic(equipoFila->control());
    auto k = el<ElementoConexion>();
    EXPECT_EQ(k->controlUuid(), std::optional<QString>(u"u1"_s));
    EXPECT_EQ(k->equipo(), u"Enfriadora"_s);
    EXPECT_EQ(fila<Propiedades::FilaEquipoAlarmas>(u"conexion_equipo"_s)->texto(), u"Enfriadora"_s);
    const qsizetype pasos = c->pasosDeshacer();
    // Going from one equipment to another replaces id and name together in a single step.
    equipo = EquipoElegido{u"Caldera"_s, u"u2"_s};
    clic(fila<Propiedades::FilaEquipoAlarmas>(u"conexion_equipo"_s)->control());
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    EXPECT_EQ(el<ElementoConexion>()->equipo(), u"Caldera"_s);
    // The answer for everything has no id and no name. Both have to be cleared, or the old name
    // would be left without its equipment.
    equipo = EquipoElegido{QString(), std::nullopt};
    clic(fila<Propiedades::FilaEquipoAlarmas>(u"conexion_equipo"_s)->control());
    k = el<ElementoConexion>();
    EXPECT_FALSE(k->controlUuid());
    EXPECT_EQ(k->equipo(), QString());
    EXPECT_EQ(fila<Propiedades::FilaEquipoAlarmas>(u"conexion_equipo"_s)->texto(), u"Toda la instalación"_s);

    cortes = static_cast<Propiedades::Segmentado*>(fila<Propiedades::Fila>(u"conexion_cortes"_s)->control());
    clic(cortes, cortes->rectOpcion(0).center().toPoint());
    EXPECT_EQ(el<ElementoConexion>()->diasHistorial(), 1);
    // The check button is still on in the element: it is only left out of the preview copies.
    EXPECT_TRUE(el<ElementoConexion>()->botonComprobar());
}

TEST_F(SeccionesExteriorPanel, CadaSelectorMarcaElAspectoActualYNoCreceAlPasarPorEl)
{
    struct Caso
    {
        std::string tipo, resto;
        QString clave;
        int actual;
    };
    // The last number is the place of the card that must be marked as current for that aspect.
    const Caso casos[] = {
        {"tiempo", R"(,"aspecto":"compacto")", u"tiempo_aspecto"_s, 2},
        {"vencimiento", R"(,"aspecto":"reloj","que":"garantia")", u"venc_aspecto"_s, 2},
        {"conexion", R"(,"aspecto":"tarjeta")", u"conexion_aspecto"_s, 1},
    };
    for (const Caso& caso : casos) {
        // Each round opens a new panel, so nothing of the previous type is carried over.
        montar(caso.tipo, caso.resto);
        auto* sel = selector(caso.clave);
        ASSERT_TRUE(sel) << caso.tipo;
        ASSERT_EQ(sel->tarjetas().size(), 4);
        for (int i = 0; i < 4; ++i) {
            auto* t = sel->tarjetas()[i];
            EXPECT_EQ(t->actual(), i == caso.actual) << caso.tipo << " " << i;
            EXPECT_TRUE(t->previa()->vista()) << caso.tipo << " " << i;
            EXPECT_GT(t->previa()->pintadas(), 0) << caso.tipo << " " << i;
        }
        // Dos columnas, celdas 1,05 veces más anchas que altas.
        auto* a = sel->tarjetas()[0];
        auto* b = sel->tarjetas()[1];
        EXPECT_EQ(a->y(), b->y());
        // With the first card at the left edge, this difference is the gap between the two
        // columns, 8 pixels with one to spare for rounding.
        EXPECT_NEAR(b->x() - a->width(), 8, 1);
        EXPECT_NEAR(double(a->width()) / a->height(), 1.05, 0.02);
        EXPECT_EQ(sel->tarjetas()[2]->x(), a->x());
        EXPECT_GE(sel->height(), sel->tarjetas()[3]->geometry().bottom())
            << caso.tipo << ": la rejilla toma el alto de sus tarjetas y no pisa la fila siguiente";

        auto* actual = sel->tarjetas()[caso.actual];
        auto* otra = sel->tarjetas()[(caso.actual + 1) % 4];
        // The events are sent straight to the cards, so both can be hovered at the same time and
        // no real pointer is involved.
        QEnterEvent entrar(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(actual, &entrar);
        QCoreApplication::sendEvent(otra, &entrar);
        pasar(300ms);
        // The current card does not grow, because it is already the chosen one; any other goes up
        // to 1.03. The 300 ms on the clock let the animation end before the value is read.
        EXPECT_EQ(actual->escala(), 1.0) << caso.tipo;
        EXPECT_NEAR(otra->escala(), 1.03, 1e-6) << caso.tipo;
        QEvent salir(QEvent::Leave);
        QCoreApplication::sendEvent(otra, &salir);
        QCoreApplication::sendEvent(actual, &salir);
        pasar(300ms);
        // Once the pointer leaves, the card returns to exactly 1, with no remainder of the growth.
        EXPECT_EQ(otra->escala(), 1.0);
    }
}
