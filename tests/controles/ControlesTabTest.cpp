// La pestaña de controles sobre el simulador del cloud y el reloj simulado: qué muestra por categoría
// y por derechos, los filtros, la memoria de tarjetas desplegadas, la edición en línea con sus errores,
// los chips de confirmación hasta que el equipo confirma (o no), dos equipos con el mismo id de
// parámetro, y la disposición compacta por debajo de 700 px.

#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/Pestana/ControlesTab.h"
#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Marco/CapturaApp.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/AvisoDravium.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/EstilosDetalle.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"
#include "Plataforma/Toolkit/Transicion.h"
#include "Vivo/Controles/ComponentesControles.h"
#include "Vivo/Controles/ControlesController.h"
#include "Vivo/Controles/DialogosEscritura.h"
#include "Vivo/ControlesVisibles/VisiblesDeDiagrama.h"

#include "Esperar.h"
#include "LecturasConfirmacion.h"
#include "NubePrueba.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace ControlesTabTestInterno {

// Visibility goes by pair of device and parameter, not by parameter alone: id 5 appears under
// three devices. Parameters 12 to 16 of eq-b are left out, and the tests that need them pass their
// own set to abrir().
const QSet<ClaveParametro> todosLosVisibles{{u"eq-a"_s, 1},  {u"eq-a"_s, 5}, {u"eq-a"_s, 9},  {u"eq-a"_s, 6},
                                            {u"eq-a"_s, 11}, {u"eq-a"_s, 7}, {u"eq-a"_s, 10}, {u"eq-a"_s, 2},
                                            {u"eq-a"_s, 8},  {u"eq-b"_s, 5}, {u"eq-c"_s, 5}};

// Each test gets its own simulated cloud, clock, box folder and window. abrir() loads the
// controller and hangs the tab from the page; from there the tests act on widgets found by
// objectName. They look them up again after a step that rebuilds the view, because a pointer
// obtained earlier may belong to the previous construction.
class ControlesTabPrueba : public ::testing::Test
{
protected:
    ControlesTabPrueba() : nube(QString::fromUtf8(VELMORA_DIR_DATOS_PRUEBA) + u"/nube/controles_tab.json"_s)
    {
        // The base address belongs to the client class, not to an instance, so each test points it
        // to its own simulator before a controller is created.
        DraviumCliente::setUrlBase(nube.url());
    }

    void SetUp() override
    {
        almacen = std::make_unique<AlmacenCajas>(carpeta.path());
        navegador = std::make_unique<Navegador>();
        pagina = new QWidget;
        auto* disposicion = new QVBoxLayout(pagina);
        // Without margins the tab receives the full width of the page, which lets the width tests
        // land exactly on 699 and 700.
        disposicion->setContentsMargins(0, 0, 0, 0);
        // The page enters without a transition, so no animation other than the tab's own is
        // running when the tests start to measure.
        navegador->empujar(pagina, Transicion::ninguna());
        // A width of 1280 is on the wide side of the 700 px threshold, so tests that do not resize
        // see two columns.
        UtilWidgets::mostrar(navegador.get(), QSize(1280, 900));
    }

    void TearDown() override
    {
        // Movimiento is a single shared instance: a value forced by one test would carry over to
        // the next.
        Movimiento::instancia().forzar(std::nullopt);
        // The tab goes first because it holds raw pointers to the controller and to the box store.
        // The QPointer is null if the tab is already gone, and deleting null does nothing.
        delete tab.data();
        // A test that fails before opening anything has no controller to dispose of.
        if (c)
            c->dispose();
        c.reset();
        navegador.reset();
        asentar();
    }

    void abrir(const QString& token = u"token-c"_s, bool puedeModificar = true,
               QSet<ClaveParametro> pares = todosLosVisibles)
    {
        // The controller keeps a raw pointer to visibles, and here visibles is replaced before c.
        // A test that calls abrir() more than once therefore deletes the tab and disposes of the
        // old controller first, as the table-driven tests below do.
        visibles = std::make_unique<VisiblesDeDiagrama>(std::move(pares));
        c = std::make_unique<ControlesController>(
            ControlesController::Dependencias{.repositorio = visibles.get()});
        c->setToken(token);
        // Blocks until the first load has ended, so the tab is built with data. The 77 is the
        // installation id that later shows up in the box keys, as in 77_eq-b.
        QCoro::waitFor(c->abrir(u"disp-t"_s, 77));
        crearTab(puedeModificar);
    }

    void crearTab(bool puedeModificar = true)
    {
        // Calling it again stands for leaving the tab and coming back: controller and boxes stay,
        // and only the tab is new. That is how the tests check what is remembered.
        delete tab.data();
        tab = new ControlesTab(c.get(), puedeModificar, PoliticaGraficas(), pagina, almacen.get());
        pagina->layout()->addWidget(tab);
        // Como la tarjeta que la aloja: reconstruye con cada aviso del controlador.
        QObject::connect(c.get(), &ControladorCloud::cambiado, tab, [t = tab] { t->reconstruir(); });
        asentar();
    }

    void avanzar(std::chrono::milliseconds ms)
    {
        nube.avanzarReloj(ms.count());
        reloj.avanzar(ms);
    }

    // Deja terminar lo que entra o sale: 400 ms a saltos de 100 ms, un fotograma por salto como el reloj
    // real con el bucle ocupado (lo que se mira fotograma a fotograma avanza con `avanzar`).
    void asentar()
    {
        for (int i = 0; i < 4; ++i) {
            reloj.saltar(100ms);
            // A widget dismissed with deleteLater remains a child until this event is delivered,
            // and findChild would still find it. Sending the event by hand makes the lookups see
            // only what is left.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            UtilWidgets::procesar(5);
        }
    }

    template <typename T = QWidget> T* hijo(const QString& nombre) const
    {
        // Gives null when there is no tab or no such widget, so the same call serves to check
        // absence. The default type finds the name on any widget.
        return tab ? tab->findChild<T*>(nombre) : nullptr;
    }

    QStringList mensajes() const
    {
        QStringList textos;
        // Notices live in the overlay of the window, not inside the tab, so hijo() would not find
        // them. Labels with fewer than two characters are left out of the list.
        for (QWidget* w : navegador->overlay()->entradas()) {
            if (w->objectName() != QLatin1String(SnackBarUtils::nombreTarjeta))
                continue;
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text().size() > 1)
                    textos << l->text();
        }
        return textos;
    }

    QWidget* confirmacion() const
    {
        // The question is also outside the tab, hence the search from the window. Null means that
        // it is not open, which is what the waiting loops look at.
        return navegador->findChild<QWidget*>(QString::fromLatin1(DialogosEscritura::nombreConfirmacion));
    }

    void confirmar(bool si)
    {
        // The question may need some turns of the event loop to appear. An ASSERT in here leaves
        // only this helper, not the test that called it.
        ASSERT_TRUE(esperarQue([&] { return confirmacion() != nullptr; }));
        asentar();
        auto* b =
            confirmacion()->findChild<QPushButton*>(si ? u"aceptarEscritura"_s : u"cancelarEscritura"_s);
        ASSERT_TRUE(b);
        b->click();
        asentar();
    }

    QString textoChip(const QString& id) const
    {
        // An absent chip and a chip without text both give an empty string. The id joins device
        // and parameter, as in eq-a_5.
        auto* chip = hijo(u"chip_"_s + id);
        auto* l = chip ? chip->findChild<QLabel*>(u"textoChip"_s) : nullptr;
        return l ? l->text() : QString();
    }

    // Escribe en el campo del panel abierto como lo haría el usuario.
    void teclear(const QString& texto)
    {
        auto* campo = hijo<QLineEdit>(u"campoValor"_s);
        ASSERT_TRUE(campo);
        campo->setFocus();
        campo->selectAll();
        // The field is emptied with a key press before typing, so teclear with an empty text also
        // leaves it blank; the invalid input cases rely on this.
        UtilWidgets::tecla(campo, Qt::Key_Backspace);
        UtilWidgets::teclear(campo, texto);
    }

    void pulsarIntro()
    {
        auto* campo = hijo<QLineEdit>(u"campoValor"_s);
        ASSERT_TRUE(campo);
        UtilWidgets::tecla(campo, Qt::Key_Return);
        asentar();
    }

    void desplegar(const QString& uuid)
    {
        // alternarDesplegado would close a card that is already open, and one may be open from the
        // start because the box remembers it. With this check the helper can be repeated in loops.
        if (!tab->desplegados().contains(tab->claveDesplegado(uuid)))
            tab->alternarDesplegado(uuid);
        asentar();
    }

    QStringList apartados(const QString& uuid) const
    {
        QStringList r;
        if (auto* cuerpo = hijo(u"cuerpo_"_s + uuid))
            for (auto* w : cuerpo->findChildren<QWidget*>())
                if (w->objectName().startsWith(u"apartado_"_s))
                    r << w->objectName().mid(9) + u"@"_s + w->property("columna").toString();
        return r;
    }

    // Sigue la escritura de un parámetro lectura a lectura hasta que el chip deja de estar pendiente.
    void seguirHastaResolver(const QString& id)
    {
        // The condition holds while the chip shows the waiting text. An absent chip gives an empty
        // text and ends the wait too, so the tests make sure that the chip is there before
        // following it.
        seguirLecturasConfirmacion(reloj, nube, [&] { return textoChip(id).contains(u"esperando a que"_s); });
    }

    // Con VELMORA_CAPTURAS_CONTROLES=<carpeta>, guarda lo que se ve (para mirarlo a mano).
    void capturar(const QString& nombre, QWidget* vista = nullptr) const
    {
        const QString carpeta_ = qEnvironmentVariable("VELMORA_CAPTURAS_CONTROLES");
        if (!carpeta_.isEmpty())
            UtilWidgets::guardarCaptura(vista ? vista : navegador.get(),
                                        carpeta_ + u"/"_s + nombre + u".png"_s);
    }

    // Members are destroyed in reverse order, so the clock and the cloud, declared first, outlive
    // the controller and the window that use them.
    RelojFalso reloj;
    NubePrueba nube;
    QTemporaryDir carpeta;
    std::unique_ptr<AlmacenCajas> almacen;
    std::unique_ptr<VisiblesDeDiagrama> visibles;
    std::unique_ptr<ControlesController> c;
    std::unique_ptr<Navegador> navegador;
    QWidget* pagina = nullptr;
    // Becomes null by itself when the tab is deleted, whether by the test or by its parent page,
    // so hijo() and the repeated deletes can rely on it.
    QPointer<ControlesTab> tab;
};

// ─── Textos, apartados y derechos ───────────────────────────────────────────────────────────────

TEST_F(ControlesTabPrueba, ApartadosEnOrdenConSusTextosYColumnasEquilibradas)
{
    abrir();
    ASSERT_TRUE(hijo(u"tituloControles"_s));
    EXPECT_FALSE(hijo(u"soloLectura"_s));
    // Cerradas al empezar; el equipo sin conexión no se abre nunca.
    EXPECT_FALSE(hijo(u"cuerpo_eq-a"_s));
    desplegar(u"eq-a"_s);
    ASSERT_TRUE(hijo(u"cuerpo_eq-a"_s));
    // Consignas pesa 2 (izquierda), Comandos 1 (derecha), Lectura 1 (derecha: 2 contra 1), Estado 1
    // (empate 2-2: izquierda), Configuración 2 (derecha: 3 contra 2), Alarma 1 (izquierda: 3 contra 4).
    EXPECT_EQ(apartados(u"eq-a"_s), (QStringList{u"Consignas@0"_s, u"Comandos@1"_s, u"Lectura@1"_s,
                                                 u"Estado@0"_s, u"Configuración@1"_s, u"Alarma@0"_s}));
    // Título por la descripción, el nombre y el rango en el subtítulo.
    auto* fila = hijo(u"fila_eq-a_5"_s);
    ASSERT_TRUE(fila);
    EXPECT_EQ(fila->findChild<QLabel*>(u"tituloFila"_s)->text(), u"Consigna de la cámara"_s);
    EXPECT_EQ(fila->findChild<QLabel*>(u"subtituloFila"_s)->text(),
              u"Consigna · "_s + c->parametro(u"eq-a"_s, 5)->rangoTexto());
    EXPECT_EQ(hijo<ValorAnimado>(u"valor_eq-a_5"_s)->texto(), u"21 °C"_s);
    // Una lectura redondeada a dos decimales y una etiqueta sin unidad, de solo lectura.
    EXPECT_EQ(hijo<ValorAnimado>(u"valor_eq-a_1"_s)->texto(), u"21.46 °C"_s);
    EXPECT_EQ(hijo<ValorAnimado>(u"valor_eq-a_2"_s)->texto(), u"En marcha"_s);
    EXPECT_EQ(hijo(u"fila_eq-a_2"_s)->findChild<QLabel*>(u"subtituloFila"_s)->text(), u"Solo lectura"_s);
    // La configuración es editable dentro de su apartado.
    EXPECT_TRUE(hijo(u"cambiar_eq-a_7"_s));
}

// The right to modify within the app and the permissions of the cloud token are separate
// conditions, and an action needs both. With token-configuracion and the right granted, parameter
// 7 can be changed, but setpoints 5 and 9 cannot and the commands are off.
struct CasoDerechos
{
    const char* nombre;
    const char* token;
    bool puedeModificar;
    bool cambiarConsigna, cambiarConfiguracion, comando, banda;
};

class DerechosControles : public ControlesTabPrueba, public ::testing::WithParamInterface<CasoDerechos>
{
};

TEST_P(DerechosControles, CambiarYComandosSegunElDerechoYLosPermisosDelCloud)
{
    const auto& caso = GetParam();
    abrir(QString::fromLatin1(caso.token), caso.puedeModificar);
    desplegar(u"eq-a"_s);
    // Without permission the change button is missing altogether, while a command button stays in
    // view but disabled. That is why one is checked by presence and the other by isEnabled().
    EXPECT_EQ(hijo(u"cambiar_eq-a_5"_s) != nullptr, caso.cambiarConsigna);
    EXPECT_EQ(hijo(u"cambiar_eq-a_9"_s) != nullptr, caso.cambiarConsigna);
    EXPECT_EQ(hijo(u"cambiar_eq-a_7"_s) != nullptr, caso.cambiarConfiguracion);
    auto* comando = hijo<QPushButton>(u"comando_eq-a_6"_s);
    ASSERT_TRUE(comando);
    EXPECT_EQ(comando->isEnabled(), caso.comando);
    EXPECT_EQ(hijo<QPushButton>(u"comando_eq-a_11"_s)->isEnabled(), caso.comando);
    // Icono gris sin derecho a mandar comandos.
    auto* icono = comando->findChild<QWidget*>(u"iconoComando"_s);
    ASSERT_TRUE(icono);
    // The read-only band depends on the app's right alone: in the cases with a limited token and
    // the right granted it does not appear.
    EXPECT_EQ(hijo(u"soloLectura"_s) != nullptr, caso.banda);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DerechosControles,
    ::testing::Values(CasoDerechos{"todo", "token-c", true, true, true, true, false},
                      CasoDerechos{"soloLectura", "token-c", false, false, false, false, true},
                      CasoDerechos{"soloComandos", "token-comandos", true, false, false, true, false},
                      CasoDerechos{"soloConfiguracion", "token-configuracion", true, false, true, false,
                                   false}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(ControlesTabPrueba, FiltrosDeTipoYDeEquipo)
{
    abrir();
    ASSERT_TRUE(hijo(u"grupoTipo"_s));
    ASSERT_TRUE(hijo(u"grupoEquipo"_s));
    for (const auto& n : {u"filtroTipo_Todos"_s, u"filtroTipo_Consignas"_s, u"filtroTipo_Comandos"_s,
                          u"filtroTipo_Lecturas"_s, u"filtroEquipo_todos"_s, u"filtroEquipo_eq-a"_s,
                          u"filtroEquipo_eq-b"_s, u"filtroEquipo_eq-c"_s})
        EXPECT_TRUE(hijo(n)) << n.toStdString();
    EXPECT_TRUE(hijo(u"filtroTipo_Todos"_s)->property("activo").toBool());
    desplegar(u"eq-a"_s);
    hijo<QPushButton>(u"filtroTipo_Comandos"_s)->click();
    asentar();
    EXPECT_EQ(tab->filtroTipo(), ControlesTab::FiltroTipo::comandos);
    // Only eq-a has visible commands, so the card of eq-b disappears and the remaining section
    // starts again at the left column.
    EXPECT_EQ(apartados(u"eq-a"_s), QStringList{u"Comandos@0"_s});
    EXPECT_FALSE(hijo(u"sacudida_eq-b"_s));
    // Un equipo sin comandos: nada que mostrar.
    hijo<QPushButton>(u"filtroEquipo_eq-b"_s)->click();
    asentar();
    EXPECT_TRUE(tab->findChild<TarjetaMensaje*>());
    // Lecturas: la configuración sigue editable en su apartado; ninguna consigna.
    hijo<QPushButton>(u"filtroEquipo_todos"_s)->click();
    hijo<QPushButton>(u"filtroTipo_Lecturas"_s)->click();
    asentar();
    // The columns are shared out again among the sections that are left: Lectura goes left, Estado
    // right (0 against 1), Configuración left on a 1-1 tie, and Alarma right, since the left one
    // already weighs 3.
    EXPECT_EQ(apartados(u"eq-a"_s),
              (QStringList{u"Lectura@0"_s, u"Estado@1"_s, u"Configuración@0"_s, u"Alarma@1"_s}));
    EXPECT_TRUE(hijo(u"cambiar_eq-a_7"_s));
    EXPECT_FALSE(hijo(u"fila_eq-a_5"_s));
}

TEST_F(ControlesTabPrueba, CargandoLuegoElAvisoDelCloudConReintentoYLuegoLaLista)
{
    // The failure is set before the controller is opened, so that the very first load meets it.
    nube.fallo(u"disp-t"_s, u"503"_s);
    visibles = std::make_unique<VisiblesDeDiagrama>(todosLosVisibles);
    c = std::make_unique<ControlesController>(
        ControlesController::Dependencias{.repositorio = visibles.get()});
    c->setToken(u"token-c"_s);
    // abrir() is not used here because it waits for the load before building the tab, and the
    // loading indicator can be seen only if the tab exists first.
    crearTab();
    // Sin primera carga, solo el indicador.
    EXPECT_TRUE(hijo(u"cargandoControles"_s));
    EXPECT_FALSE(hijo(u"tituloControles"_s));
    QCoro::waitFor(c->abrir(u"disp-t"_s, 77));
    asentar();
    auto* aviso = hijo<AvisoDravium>(u"avisoDravium"_s);
    ASSERT_TRUE(aviso);
    EXPECT_FALSE(hijo(u"tituloControles"_s));
    ASSERT_TRUE(aviso->botonReintentar());
    // The failure is lifted before pressing retry, so the second load can bring the list.
    nube.fallo(u"disp-t"_s, u""_s);
    aviso->botonReintentar()->click();
    ASSERT_TRUE(esperarQue([&] { return hijo(u"tituloControles"_s) != nullptr; }));
    EXPECT_FALSE(hijo(u"avisoDravium"_s));
    // Un refresco más tarde deja la lista a la vista.
    auto tarea = c->refrescar();
    // Checked with the refresh still under way: the task is awaited only on the next line, which
    // also keeps it from being left pending when the test ends.
    EXPECT_TRUE(hijo(u"tituloControles"_s));
    QCoro::waitFor(std::move(tarea));
}

TEST_F(ControlesTabPrueba, UnSoloEquipoConUnSoloTipoNoMuestraFiltros)
{
    // Parameters 1 and 2 fall in the sections Lectura and Estado, which the type filter treats
    // alike as readings. With one device and one type there is nothing to choose.
    abrir(u"token-c"_s, true, {{u"eq-a"_s, 1}, {u"eq-a"_s, 2}});
    EXPECT_FALSE(hijo(u"filtrosControles"_s));
}

TEST_F(ControlesTabPrueba, SinNadaVisibleMuestraSinConfigurar)
{
    abrir(u"token-c"_s, true, {});
    ASSERT_TRUE(hijo(u"sinConfigurar"_s));
    EXPECT_FALSE(hijo(u"tituloControles"_s));
    // El texto entero, con el alto que pide a su ancho (antes se cortaba tras la tercera línea).
    auto* texto = hijo<QLabel>(u"textoSinConfigurar"_s);
    ASSERT_TRUE(texto);
    EXPECT_LE(hijo(u"sinConfigurar"_s)->width(), 460);
    // A label that wraps needs a height that depends on its width; anything below heightForWidth
    // would cut off the last lines.
    EXPECT_GE(texto->height(), texto->heightForWidth(texto->width()));
}

// ─── Memoria de desplegadas y equipos sin conexión ──────────────────────────────────────────────

TEST_F(ControlesTabPrueba, LaMemoriaDeDesplegadasSeGuardaPorInstalacionYEquipo)
{
    abrir();
    desplegar(u"eq-b"_s);
    EXPECT_TRUE(hijo(u"cuerpo_eq-b"_s));
    auto* caja = almacen->caja(QString::fromLatin1(ControlesTab::nombreCaja));
    ASSERT_TRUE(caja);
    EXPECT_EQ(caja->obtener(u"77_eq-b"_s), nlohmann::ordered_json(true));
    tab->alternarDesplegado(u"eq-b"_s);
    // Folding stores false instead of removing the key.
    EXPECT_EQ(caja->obtener(u"77_eq-b"_s), nlohmann::ordered_json(false));
    tab->alternarDesplegado(u"eq-b"_s);
    // Una pestaña nueva la lee de la caja.
    crearTab();
    EXPECT_TRUE(hijo(u"cuerpo_eq-b"_s));
    EXPECT_FALSE(hijo(u"cuerpo_eq-a"_s));
    // El mismo equipo en otra instalación se recuerda aparte.
    ASSERT_TRUE(caja->poner(u"78_eq-a"_s, true).ok());
    // The controller is open on installation 77, so the key 78_eq-a written by hand must not open
    // the card of eq-a here.
    crearTab();
    EXPECT_FALSE(hijo(u"cuerpo_eq-a"_s));
}

TEST_F(ControlesTabPrueba, UnEquipoSinConexionSeSacudeYAvisaHastaCuatroSegundosTrasElUltimoToque)
{
    abrir();
    // The state is written straight into the box, because touching a disconnected device does not
    // unfold it and so could not leave it there.
    ASSERT_TRUE(almacen->abrir(QString::fromLatin1(ControlesTab::nombreCaja))
                    .valor()
                    ->poner(u"77_eq-c"_s, true)
                    .ok());
    crearTab();
    // Recordada como desplegada, pero sin conexión no se abre.
    EXPECT_FALSE(hijo(u"cuerpo_eq-c"_s));
    // The three touches spread over 4.5 s, more than a notice lasts, so it is still there only
    // because each touch restarts the count.
    for (int i = 0; i < 3; ++i) {
        tab->alternarDesplegado(u"eq-c"_s);
        reloj.avanzar(1500ms);
        UtilWidgets::procesar(5);
        ASSERT_TRUE(hijo(u"sacudida_eq-c"_s)->findChild<QWidget*>(u"avisoSinConexion"_s));
    }
    EXPECT_EQ(tab->sacudidas(u"eq-c"_s), 3);
    EXPECT_TRUE(hijo(u"textoAvisoSinConexion"_s));
    reloj.avanzar(2000ms); // 3.5 s tras el último toque
    UtilWidgets::procesar(5);
    EXPECT_TRUE(hijo(u"avisoSinConexion"_s));
    // This makes 4.1 s since the last touch: 1.5 from the loop, 2.0 and 0.6.
    reloj.avanzar(600ms);
    UtilWidgets::procesar(5);
    EXPECT_FALSE(hijo(u"avisoSinConexion"_s));
    EXPECT_FALSE(hijo(u"cuerpo_eq-c"_s));
}

TEST_F(ControlesTabPrueba, LaFlechaDaMediaVueltaAlDesplegarseYAlPlegarse)
{
    abrir();
    // Toggling rebuilds the header, so the arrow is searched for each time, once the discarded one
    // is gone. The -1 tells a missing arrow from one at 0 degrees.
    const auto giro = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* cabecera = hijo(u"cabecera_eq-b"_s);
        auto* flecha = cabecera ? cabecera->findChild<FlechaGiratoria*>(u"flechaEquipo"_s) : nullptr;
        return flecha ? flecha->giro() : -1.0;
    };
    EXPECT_EQ(giro(), 0);
    tab->alternarDesplegado(u"eq-b"_s);
    EXPECT_EQ(giro(), 0);
    // A mitad de tiempo (con el último fotograma hasta un sesentavo de segundo antes) la salida cúbica
    // lleva casi siete octavos del giro; una lineal llevaría la mitad.
    reloj.avanzar(110ms);
    // At half of 220 ms the cubic gives 1 - 0.5³ = 0.875, that is 157.5 degrees. With the last
    // frame 17 ms earlier it gives about 146, so 140 leaves some room.
    EXPECT_GE(giro(), 140);
    EXPECT_LE(giro(), 157.5);
    reloj.avanzar(130ms); // el fin y un fotograma más
    EXPECT_EQ(giro(), 180);
    // Plegar la devuelve con la misma curva; a medio camino, plegar otra vez sigue desde donde está.
    tab->alternarDesplegado(u"eq-b"_s);
    reloj.avanzar(110ms);
    // The same bounds seen from the other end: 180 - 157.5 = 22.5, and about 34 if the last frame
    // came early.
    EXPECT_GE(giro(), 22.5);
    EXPECT_LE(giro(), 40);
    const double aMedias = giro();
    tab->alternarDesplegado(u"eq-b"_s);
    // The change of direction must start from the angle on show, without jumping to 0 or to 180.
    EXPECT_NEAR(giro(), aMedias, 1);
    reloj.avanzar(240ms);
    EXPECT_EQ(giro(), 180);
    tab->alternarDesplegado(u"eq-b"_s);
    reloj.avanzar(240ms);
    EXPECT_EQ(giro(), 0);
}

// Alto mostrado, en fracciones del completo, de lo que crece (su alto máximo sobre el que pide) o de lo
// que se va (su imagen menguante sobre su alto de partida); -1 si no está.
// Alto mostrado, en fracciones del completo, de lo que crece (su alto máximo sobre el que pide) o de lo
// que se va (su imagen menguante sobre su alto de partida).
struct CambioAltoCaso
{
    const char* nombre;
    std::function<void()> preparar;
    std::function<void()> disparar;
    std::function<QWidget*()> vista;
    std::chrono::milliseconds duracion;
    // Bounds of the visible fraction at half the duration, and its final value: 1 for what grows,
    // 0 for what leaves, so it starts at 1 - fin. What leaves is counted downwards: 1 - 0.69 =
    // 0.31 falls between 0.2 and 0.45, and 1 - 0.12 = 0.88 between 0.8 and 0.95.
    double minimoMitad, maximoMitad, fin;
};

TEST_F(ControlesTabPrueba, CuerpoAvisoYPanelCambianDeAltoConSuDuracionYSuCurva)
{
    // These helpers return functions instead of acting at once, because the table of cases is
    // built before there is a tab and the widgets only appear after the trigger.
    const auto hijoDe = [this](const QString& nombre) { return [this, nombre] { return hijo(nombre); }; };
    const auto alternar = [this](const QString& uuid) {
        return [this, uuid] { tab->alternarDesplegado(uuid); };
    };
    const auto nada = [] {};
    // Salida (0, 0, 0.58, 1) a la mitad del tiempo: 0.69 del recorrido; entrada cúbica: 0.12. El último
    // fotograma puede quedarse un sesentavo de segundo antes.
    const CambioAltoCaso casos[] = {
        {"el cuerpo se abre en 220 ms", nada, alternar(u"eq-b"_s), hijoDe(u"cuerpo_eq-b"_s), 220ms, 0.55, 0.8,
         1},
        {"el cuerpo se cierra en 220 ms", [this] { desplegar(u"eq-b"_s); }, alternar(u"eq-b"_s),
         hijoDe(u"saliente_cuerpo_eq-b"_s), 220ms, 0.2, 0.45, 0},
        {"el aviso sin conexión aparece en 260 ms", nada, alternar(u"eq-c"_s),
         [this] {
             // Searched inside the card of eq-c, and without assuming that the card exists, since
             // the view is rebuilt between lookups.
             auto* s = hijo(u"sacudida_eq-c"_s);
             return s ? s->findChild<QWidget*>(u"avisoSinConexion"_s) : nullptr;
         },
         260ms, 0.55, 0.8, 1},
        {"el panel de edición se cierra en 240 ms",
         [this] {
             desplegar(u"eq-a"_s);
             hijo<QPushButton>(u"cambiar_eq-a_5"_s)->click();
             asentar();
         },
         [this] { tab->cancelarEdicion(); }, hijoDe(u"saliente_panel_eq-a_5"_s), 240ms, 0.8, 0.95, 0},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // On the first round there is neither tab nor controller. On later ones both are retired
        // before abrir() replaces what they point to.
        delete tab.data();
        if (c)
            c->dispose();
        abrir();
        // The boxes are kept between rounds, so eq-b is already open in the second case, left so
        // by the first. That is why the cases prepare with desplegar, which does not toggle an
        // open card.
        caso.preparar();
        const auto fraccion = [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QWidget* w = caso.vista();
            if (!w)
                return -1.0;
            // An outgoing image is measured by its current height over its starting one,
            // altoEn(0). It stays at height 0 when it ends, which is why a closing case expects 0
            // and not -1.
            if (auto* s = qobject_cast<SalidaMenguante*>(w))
                return static_cast<double>(s->sizeHint().height()) / s->altoEn(0);
            // QWIDGETSIZE_MAX is Qt's value for no limit: once the opening ends the maximum height
            // is released, and that counts as complete.
            if (w->maximumHeight() == QWIDGETSIZE_MAX)
                return 1.0;
            return static_cast<double>(w->maximumHeight()) / w->sizeHint().height();
        };
        caso.disparar();
        EXPECT_NEAR(fraccion(), 1 - caso.fin, 0.02);
        reloj.avanzar(caso.duracion / 2);
        EXPECT_GE(fraccion(), caso.minimoMitad);
        EXPECT_LE(fraccion(), caso.maximoMitad);
        // The 20 ms extra leave room for one more frame after the end, because the last one may
        // have come just before it.
        reloj.avanzar(caso.duracion / 2 + 20ms);
        EXPECT_EQ(fraccion(), caso.fin);
    }
    // Lo que se fue no queda en la siguiente construcción.
    tab->alternarDesplegado(u"eq-b"_s);
    asentar();
    EXPECT_FALSE(hijo(u"saliente_panel_eq-a_5"_s));
}

// Relevos: lo que entra se funde (y sube o crece) mientras lo de antes se va, con su duración y su curva;
// sin movimiento, el cambio es inmediato.
struct RelevoCaso
{
    const char* nombre;
    std::function<void()> preparar;
    std::function<void()> disparar;
    const char* relevo;
    const char* vistaNueva; // vacío: nada
    std::chrono::milliseconds duracion;
    Curva curva;
    // The first number is the opacity. At rest the pose is {1, 0, 1}: the views that rise start
    // with 0.3 in the second number, and the change button starts with 0 in the third.
    Relevo::Pose entradaInicial;
    // Whether an earlier view is leaving at the same time. It is false when the change button
    // returns, because its place was empty while the panel was open.
    bool conAnterior;
};

TEST_F(ControlesTabPrueba, LoQueSeRelevaSeCruzaConSuDuracionYSuCurva)
{
    // The asentar() at the end lets the transitions caused by opening the panel finish, so the
    // trigger of each case starts from rest.
    const auto abrirPanel = [this] {
        desplegar(u"eq-a"_s);
        hijo<QPushButton>(u"cambiar_eq-a_5"_s)->click();
        asentar();
    };
    // El equipo B pierde (o recupera) el enlace y el controlador lo vuelve a leer.
    const auto enlace = [this](bool enLinea) {
        return [this, enLinea] {
            nube.enLinea(u"disp-t"_s, u"eq-b"_s, enLinea);
            // The refresh is not awaited here; the loop below waits until the relay holds the new
            // view. The simulated clock is not advanced meanwhile, so the test still finds the
            // relay at its starting pose.
            c->refrescar();
            ASSERT_TRUE(esperarQue([&] {
                auto* r = hijo<Relevo>(u"relevo_estado_eq-b"_s);
                return r && r->vista() &&
                       r->vista()->objectName() == (enLinea ? u"flechaEquipo"_s : u"estadoSinConexion"_s);
            }));
        };
    };
    const RelevoCaso casos[] = {
        {"la flecha da paso al estado sin conexión",
         [] {},
         enlace(false),
         "relevo_estado_eq-b",
         "estadoSinConexion",
         220ms,
         Curva::lineal(),
         {0, 0, 1},
         true},
        {"y vuelve la flecha",
         [&] {
             // The first pair of parentheses builds the action and the second runs it. The relay
             // to the offline state has to finish before the one under test begins.
             enlace(false)();
             asentar();
         },
         enlace(true),
         "relevo_estado_eq-b",
         "flechaEquipo",
         220ms,
         Curva::lineal(),
         {0, 0, 1},
         true},
        {"Cambiar se va al abrir el panel",
         [this] { desplegar(u"eq-a"_s); },
         [this] { hijo<QPushButton>(u"cambiar_eq-a_5"_s)->click(); },
         "relevo_cambiar_eq-a_5",
         "",
         200ms,
         Curva::lineal(),
         {0, 0, 0},
         true},
        {"Cambiar vuelve al cerrarlo",
         abrirPanel,
         [this] { tab->cancelarEdicion(); },
         "relevo_cambiar_eq-a_5",
         "cambiar_eq-a_5",
         200ms,
         Curva::lineal(),
         {0, 0, 0},
         false},
        {"la cabecera del panel sube con el valor nuevo",
         abrirPanel,
         [this] { teclear(u"22,5"_s); },
         "relevoCabeceraEdicion",
         "textosDesde",
         220ms,
         Curva::salidaCubica(),
         {0, 0.3, 1},
         true},
        {"el chip de la diferencia cambia con ella",
         [&] {
             // The chip must already be at rest with +1.5. Pressing +1 takes the field from 22.5
             // to 23.5 and the chip to +2.5, and that is the change being measured.
             abrirPanel();
             teclear(u"22,5"_s);
             asentar();
         },
         [this] { hijo<QPushButton>(u"paso_+1"_s)->click(); },
         "relevoChipDiferencia",
         "chipDiferencia",
         220ms,
         Curva::salidaCubica(),
         {0, 0.3, 1},
         true},
        {"la nota bajo el campo pasa a fuera de rango",
         abrirPanel,
         [this] { teclear(u"31"_s); },
         "relevoNotaRango",
         "notaRango",
         200ms,
         Curva::lineal(),
         {0, 0, 1},
         true},
    };
    // The same table runs twice: first with animations, then with reduced motion, where each
    // change must be complete as soon as it is triggered.
    for (const bool reducido : {false, true}) {
        for (const auto& caso : casos) {
            SCOPED_TRACE(std::string(caso.nombre) + (reducido ? " (sin movimiento)" : ""));
            Movimiento::instancia().forzar(std::nullopt);
            delete tab.data();
            if (c)
                c->dispose();
            // The simulator keeps the connection state between rounds, and the first case leaves
            // eq-b offline; the later ones need it back online before opening.
            nube.enLinea(u"disp-t"_s, u"eq-b"_s, true);
            abrir();
            caso.preparar();
            // Forced only after preparing, so that both passes reach the trigger along the same
            // path. The value remains in place until the next round or TearDown clears it.
            Movimiento::instancia().forzar(reducido);
            caso.disparar();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // A function rather than a pointer, since the relay may be replaced by a rebuild
            // between two checks.
            const auto relevo = [&] { return hijo<Relevo>(QString::fromUtf8(caso.relevo)); };
            ASSERT_TRUE(relevo());
            if (*caso.vistaNueva) {
                ASSERT_TRUE(relevo()->vista());
                EXPECT_EQ(relevo()->vista()->objectName(), QString::fromUtf8(caso.vistaNueva));
            } else {
                EXPECT_FALSE(relevo()->vista());
            }
            // Without motion the view is in place at its final pose with nothing leaving, and
            // there is no halfway point to check.
            if (reducido) {
                EXPECT_FALSE(relevo()->relevando());
                EXPECT_FALSE(relevo()->conAnterior());
                EXPECT_EQ(relevo()->entrada(), (Relevo::Pose{1, 0, 1}));
                continue;
            }
            EXPECT_TRUE(relevo()->relevando());
            EXPECT_EQ(relevo()->conAnterior(), caso.conAnterior);
            EXPECT_EQ(relevo()->entrada(), caso.entradaInicial);
            EXPECT_EQ(relevo()->salida().opacidad, 1);
            // A mitad de tiempo, la curva a la mitad (el último fotograma puede ir un sesentavo antes).
            reloj.avanzar(caso.duracion / 2);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_TRUE(relevo());
            const double mitad = static_cast<double>(caso.duracion.count()) / 2;
            const double dur = static_cast<double>(caso.duracion.count());
            // The lower bound allows for a last frame 17 ms before the halfway point. For 220 ms
            // and a linear curve that is 93/220, about 0.42, against an upper bound of 0.5.
            EXPECT_GE(relevo()->progreso(), caso.curva((mitad - 17) / dur) - 1e-6);
            EXPECT_LE(relevo()->progreso(), caso.curva(0.5) + 1e-6);
            // A crossfade: the opacity that one side gains is what the other loses.
            EXPECT_NEAR(relevo()->entrada().opacidad + relevo()->salida().opacidad, 1, 1e-9);
            reloj.avanzar(caso.duracion / 2 + 20ms);
            ASSERT_TRUE(relevo());
            EXPECT_FALSE(relevo()->relevando());
            EXPECT_FALSE(relevo()->conAnterior());
            EXPECT_EQ(relevo()->entrada(), (Relevo::Pose{1, 0, 1}));
            if (QWidget* v = relevo()->vista()) {
                // The effect must be gone at rest, because Qt would go on painting the widget
                // through an off-screen image.
                EXPECT_FALSE(v->graphicsEffect());
            } else {
                // Sin nada que mostrar, fuera de la disposición.
                EXPECT_TRUE(relevo()->isHidden());
            }
        }
    }
}

// El segmento activo de un filtro entra en 180 ms mientras el de antes se apaga; sin movimiento, en seguida.
TEST_F(ControlesTabPrueba, ElSegmentoActivoDeUnFiltroSeFundeEnCientoOchentaMs)
{
    abrir();
    const auto enfasis = [this](const char* nombre) {
        return tab->enfasisFiltro(u"tipo"_s, QString::fromUtf8(nombre));
    };
    EXPECT_EQ(enfasis("filtroTipo_Todos"), 1);
    EXPECT_EQ(enfasis("filtroTipo_Comandos"), 0);
    hijo<QPushButton>(u"filtroTipo_Comandos"_s)->click();
    // Right after the click no time has passed, so the emphasis still belongs to the previous
    // segment although the filter has already changed.
    EXPECT_EQ(enfasis("filtroTipo_Comandos"), 0);
    EXPECT_EQ(enfasis("filtroTipo_Todos"), 1);
    reloj.avanzar(90ms);
    // The frame allowance again: (90 - 17) / 180 is about 0.41, and exactly half the time would
    // give 0.5.
    EXPECT_GE(enfasis("filtroTipo_Comandos"), (90.0 - 17) / 180);
    EXPECT_LE(enfasis("filtroTipo_Comandos"), 0.5 + 1e-9);
    EXPECT_NEAR(enfasis("filtroTipo_Todos"), 1 - enfasis("filtroTipo_Comandos"), 1e-9);
    // A segment that is neither entering nor leaving stays out of the transition.
    EXPECT_EQ(enfasis("filtroTipo_Consignas"), 0);
    reloj.avanzar(110ms);
    EXPECT_EQ(enfasis("filtroTipo_Comandos"), 1);
    EXPECT_EQ(enfasis("filtroTipo_Todos"), 0);
    EXPECT_TRUE(hijo(u"filtroTipo_Comandos"_s)->property("activo").toBool());

    Movimiento::instancia().forzar(true);
    hijo<QPushButton>(u"filtroTipo_Lecturas"_s)->click();
    EXPECT_EQ(enfasis("filtroTipo_Lecturas"), 1);
    EXPECT_EQ(enfasis("filtroTipo_Comandos"), 0);
}

// Sin movimiento, nada de la pestaña se anima: la flecha gira en seguida, el cuerpo se abre y se cierra
// sin cambiar de alto, el panel no crece, el chip no entra deslizándose y la tarjeta no se sacude.
TEST_F(ControlesTabPrueba, SinMovimientoNadaSeAnima)
{
    abrir();
    // The tab is opened with its usual motion and only what follows runs without it. The animation
    // clock is not advanced between an action and its check, except by the asentar() inside
    // desplegar, so the results have to be immediate.
    Movimiento::instancia().forzar(true);
    tab->alternarDesplegado(u"eq-b"_s);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(hijo(u"cabecera_eq-b"_s)->findChild<FlechaGiratoria*>(u"flechaEquipo"_s)->giro(), 180);
    EXPECT_EQ(hijo(u"cuerpo_eq-b"_s)->maximumHeight(), QWIDGETSIZE_MAX);
    tab->alternarDesplegado(u"eq-b"_s);
    EXPECT_FALSE(hijo(u"saliente_cuerpo_eq-b"_s));
    desplegar(u"eq-a"_s);
    hijo<QPushButton>(u"cambiar_eq-a_5"_s)->click();
    auto* panel = hijo(u"editor_eq-a_5"_s);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->maximumHeight(), QWIDGETSIZE_MAX);
    EXPECT_FALSE(panel->findChild<Escalonado*>());
    tab->alternarDesplegado(u"eq-c"_s);
    // The touch still counts as a shake; what is missing is the displacement.
    EXPECT_EQ(tab->sacudidas(u"eq-c"_s), 1);
    EXPECT_EQ(hijo<Sacudida>(u"sacudida_eq-c"_s)->desplazamiento(), 0);
    EXPECT_EQ(hijo(u"sacudida_eq-c"_s)->findChild<QWidget*>(u"avisoSinConexion"_s)->maximumHeight(),
              QWIDGETSIZE_MAX);
}

// El aviso sin conexión se funde en 220 ms mientras su alto cambia en 260; al irse, al revés.
TEST_F(ControlesTabPrueba, ElAvisoSinConexionSeFundeEnDoscientosVeinteDentroDeSuCambioDeAlto)
{
    abrir();
    const auto aviso = [this] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* s = hijo(u"sacudida_eq-c"_s);
        return s ? s->findChild<QWidget*>(u"avisoSinConexion"_s) : nullptr;
    };
    const auto opacidad = [&] {
        auto* e = aviso() ? qobject_cast<EfectoShell*>(aviso()->graphicsEffect()) : nullptr;
        // No effect means fully opaque, which is how the notice ends up. A missing notice would
        // also give 1, so its presence is asserted before reading the opacity.
        return e ? e->opacidad() : 1.0;
    };
    tab->alternarDesplegado(u"eq-c"_s);
    ASSERT_TRUE(aviso());
    EXPECT_EQ(opacidad(), 0);
    reloj.avanzar(110ms);
    EXPECT_GE(opacidad(), (110.0 - 17) / 220);
    EXPECT_LE(opacidad(), 0.5 + 1e-9);
    // A los 220 ms (con el último fotograma hasta un sesentavo antes) casi opaco y aún sin todo su alto.
    reloj.avanzar(110ms);
    EXPECT_GE(opacidad(), (220.0 - 17) / 220);
    EXPECT_LT(aviso()->maximumHeight(), aviso()->sizeHint().height());
    // At 240 ms the fade of 220 has ended but the height change of 260 has not; the following 40
    // ms take it past the end, to 280.
    reloj.avanzar(20ms);
    EXPECT_EQ(opacidad(), 1);
    reloj.avanzar(40ms);
    EXPECT_EQ(aviso()->maximumHeight(), QWIDGETSIZE_MAX);
    // Cuatro segundos después del toque se va: su imagen se apaga en 220 ms y encoge en 260.
    reloj.avanzar(4000ms - 280ms);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The clock has reached exactly 4000 ms since the touch, as 280 had already passed. What is
    // found now is the outgoing image, not the notice itself.
    auto* saliente = hijo<SalidaMenguante>(u"saliente_aviso_eq-c"_s);
    ASSERT_TRUE(saliente);
    reloj.avanzar(110ms);
    EXPECT_NEAR(saliente->opacidad(), 0.5, 17.0 / 220 + 1e-9);
    // This makes 240 ms since it began to leave: past the 220 of the fade and short of the 260 of
    // the shrinking, so the image still exists, fully transparent.
    reloj.avanzar(130ms);
    EXPECT_EQ(saliente->opacidad(), 0);
}

TEST(ValorAnimadoControles, ElNuevoSubeDesdeElCuarentaPorCientoYElAnteriorSeVaEnTrescientosVeinteMs)
{
    // These functions take the progress of the whole animation, from 0 to 1 over 1400 ms, and the
    // swap takes up the first 320 ms, about 0.23 of it. The pairs hold the opacity and the
    // vertical shift as a fraction of the height.
    const double fin = 320.0 / 1400.0;
    EXPECT_EQ(ValorAnimado::entradaEn(0), (std::pair{0.0, 0.4}));
    EXPECT_EQ(ValorAnimado::salidaEn(0), (std::pair{1.0, 0.0}));
    const auto [opacidad, abajo] = ValorAnimado::entradaEn(fin / 2);
    EXPECT_GT(opacidad, 0.5);
    // Shift and opacity follow the same curve: with the opacity at 0.75, the value would still be
    // 0.4 × 0.25 = 0.1 below its place.
    EXPECT_NEAR(abajo, 0.4 * (1 - opacidad), 1e-12);
    EXPECT_LT(ValorAnimado::salidaEn(fin / 2).second, 0.2);
    EXPECT_NEAR(ValorAnimado::entradaEn(fin).first, 1, 1e-9);
    EXPECT_NEAR(ValorAnimado::entradaEn(fin).second, 0, 1e-9);
    EXPECT_NEAR(ValorAnimado::salidaEn(fin).first, 0, 1e-9);
    EXPECT_EQ(ValorAnimado::entradaEn(1), (std::pair{1.0, 0.0}));
}

TEST(SacudidaControles, DosVecesYMediaQueSeApaganYAcabanEnSuSitio)
{
    EXPECT_DOUBLE_EQ(Sacudida::desplazamientoEn(0), 0);
    EXPECT_NEAR(Sacudida::desplazamientoEn(1), 0, 1e-12);
    // At a tenth of the way, two and a half swings have covered a quarter of a turn, where the
    // sine is 1. Damped by 0.81, which is 0.9 squared, the 7 of amplitude becomes 5.67. At 0.3 the
    // sine is -1, hence the negative sign below.
    EXPECT_NEAR(Sacudida::desplazamientoEn(0.1), 7 * std::sin(0.5 * std::numbers::pi) * 0.81, 1e-9);
    EXPECT_LT(Sacudida::desplazamientoEn(0.3), 0);
}

// ─── Edición en línea ───────────────────────────────────────────────────────────────────────────

// Una fila pegada al borde de abajo: al abrir su panel la lista baja hasta que el panel se ve entero
// (con movimiento, al paso de su apertura; sin él, de una vez), sin que la fila se salga por arriba.
class PanelALaVista : public ControlesTabPrueba, public ::testing::WithParamInterface<bool>
{
};

TEST_P(PanelALaVista, AbrirElPanelJuntoAlBordeDeAbajoLoTraeALaVista)
{
    // The parameter is true for reduced motion, as the names of the instances show.
    Movimiento::instancia().forzar(GetParam());
    abrir();
    desplegar(u"eq-a"_s);
    auto* lista = hijo<QScrollArea>(u"listaControles"_s);
    ASSERT_TRUE(lista);
    auto* fila = hijo(u"fila_eq-a_5"_s);
    ASSERT_TRUE(fila);
    // La ventana justo tan alta que la fila entera se ve con su borde de abajo a 8 del de la lista.
    const int sobra =
        lista->viewport()->height() - fila->mapTo(lista->viewport(), QPoint(0, fila->height())).y();
    // Takes the spare space off the height and gives back 8: with 300 px free under the row, the
    // window loses 292.
    navegador->resize(1280, navegador->height() - sobra + 8);
    asentar();
    const int antes = lista->verticalScrollBar()->value();
    // Preconditions: the row must be fully visible before the click, or the scrolling seen later
    // would prove nothing about the panel.
    ASSERT_LE(fila->mapTo(lista->viewport(), QPoint(0, fila->height())).y(), lista->viewport()->height());
    ASSERT_GE(fila->mapTo(lista->viewport(), QPoint(0, 0)).y(), 0);

    hijo<QPushButton>(u"cambiar_eq-a_5"_s)->click();
    asentar();
    auto* panel = hijo(u"editor_eq-a_5"_s);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->height(), panel->sizeHint().height());
    EXPECT_GT(lista->verticalScrollBar()->value(), antes);
    // Opening the panel has rebuilt the view, so the earlier pointer to the row is no longer used.
    fila = hijo(u"fila_eq-a_5"_s);
    EXPECT_LE(panel->mapTo(lista->viewport(), QPoint(0, panel->height())).y(), lista->viewport()->height());
    EXPECT_GE(fila->mapTo(lista->viewport(), QPoint(0, 0)).y(), 0);
}

INSTANTIATE_TEST_SUITE_P(Movimiento, PanelALaVista, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "Reducido" : "Animado");
                         });

TEST_F(ControlesTabPrueba, ElPanelSigueAlCampoConSusTextosYPasos)
{
    abrir();
    desplegar(u"eq-a"_s);
    hijo<QPushButton>(u"cambiar_eq-a_5"_s)->click();
    asentar();
    auto* panel = hijo(u"editor_eq-a_5"_s);
    ASSERT_TRUE(panel);
    // The panel takes the place of the change button, so the button must not be found while it is
    // open.
    EXPECT_FALSE(hijo(u"cambiar_eq-a_5"_s));
    EXPECT_EQ(hijo<QLineEdit>(u"campoValor"_s)->text(), u"21"_s);
    EXPECT_EQ(hijo<QLabel>(u"textoCabeceraEdicion"_s)->text(), u"Actual: 21 °C"_s);
    // The field opens with the current value, and there is nothing to apply until it differs.
    EXPECT_FALSE(hijo<QPushButton>(u"aplicarEdicion"_s)->isEnabled());
    EXPECT_EQ(hijo<QLabel>(u"notaRango"_s)->accessibleName(), u"Entre 5 y 30 °C"_s);

    teclear(u"22,5"_s);
    // The field keeps the comma as typed, while the number is read as 22.5: 22.5 - 21 gives the
    // +1.5 of the chip, written with a point.
    EXPECT_EQ(tab->campo(), u"22,5"_s);
    EXPECT_EQ(hijo<QLabel>(u"textoCabeceraEdicion"_s)->text(), u"desde 21 °C  "_s);
    EXPECT_EQ(hijo<QLabel>(u"chipDiferencia"_s)->accessibleName(), u"+1.5 °C"_s);
    EXPECT_TRUE(hijo<QLabel>(u"chipDiferencia"_s)->property("sube").toBool());
    EXPECT_TRUE(hijo<QPushButton>(u"aplicarEdicion"_s)->isEnabled());

    teclear(u"31"_s);
    EXPECT_TRUE(hijo(u"cajaCampo"_s)->property("fueraDeRango").toBool());
    EXPECT_EQ(hijo<QLabel>(u"notaRango"_s)->accessibleName(),
              u"Fuera de rango. "_s + c->parametro(u"eq-a"_s, 5)->rangoTexto());
    EXPECT_FALSE(hijo<QPushButton>(u"aplicarEdicion"_s)->isEnabled());

    // En el máximo, los pasos hacia arriba se apagan; −1 pone 29 y el campo late.
    teclear(u"30"_s);
    // Both upward steps would go past the maximum of 30. The downward one gives 30 - 1 = 29, which
    // is 8 above the current 21.
    EXPECT_FALSE(hijo<QPushButton>(u"paso_+1"_s)->isEnabled());
    EXPECT_FALSE(hijo<QPushButton>(u"paso_+0.5"_s)->isEnabled());
    EXPECT_TRUE(hijo<QPushButton>(u"paso_-1"_s)->isEnabled());
    hijo<QPushButton>(u"paso_-1"_s)->click();
    EXPECT_EQ(tab->campo(), u"29"_s);
    EXPECT_EQ(hijo<QLineEdit>(u"campoValor"_s)->text(), u"29"_s);
    EXPECT_EQ(hijo<QLabel>(u"chipDiferencia"_s)->accessibleName(), u"+8 °C"_s);

    // El valor actual otra vez: "Actual" y Aplicar apagado; Intro no hace nada.
    teclear(u"21"_s);
    EXPECT_EQ(hijo<QLabel>(u"textoCabeceraEdicion"_s)->text(), u"Actual: 21 °C"_s);
    // Proposing the current value is not an error: Enter neither asks nor shows a notice, unlike
    // invalid text, which does show one.
    pulsarIntro();
    EXPECT_FALSE(confirmacion());
    EXPECT_TRUE(mensajes().isEmpty());

    // Escape cierra sin escribir.
    UtilWidgets::tecla(hijo<QLineEdit>(u"campoValor"_s), Qt::Key_Escape);
    asentar();
    EXPECT_FALSE(hijo(u"editor_eq-a_5"_s));
    EXPECT_FALSE(tab->editando());
}

struct CasoIntro
{
    const char* escrito;
    const char* mensaje; // vacío: el texto de fuera de rango
};

class IntroInvalido : public ControlesTabPrueba, public ::testing::WithParamInterface<CasoIntro>
{
};

TEST_P(IntroInvalido, AvisaYDejaElPanelAbiertoConLoEscrito)
{
    abrir();
    desplegar(u"eq-a"_s);
    hijo<QPushButton>(u"cambiar_eq-a_5"_s)->click();
    asentar();
    teclear(QString::fromUtf8(GetParam().escrito));
    pulsarIntro();
    // The out-of-range message is built with the range of the live parameter, so it does not
    // depend on how the range is worded. The cases 31 and 4,5 fall on either side of 5 to 30.
    const QString esperado = *GetParam().mensaje
                                 ? QString::fromUtf8(GetParam().mensaje)
                                 : u"Fuera de rango. "_s + c->parametro(u"eq-a"_s, 5)->rangoTexto();
    EXPECT_TRUE(mensajes().contains(esperado)) << mensajes().join(u" | "_s).toStdString();
    EXPECT_FALSE(confirmacion());
    EXPECT_TRUE(hijo(u"editor_eq-a_5"_s));
    // What was typed must stay as it was, so the user can correct it.
    EXPECT_EQ(tab->campo(), QString::fromUtf8(GetParam().escrito));
}

INSTANTIATE_TEST_SUITE_P(Casos, IntroInvalido,
                         ::testing::Values(CasoIntro{"2.1.3", "Escribe un número válido"},
                                           CasoIntro{"-", "Escribe un número válido"},
                                           CasoIntro{"", "Escribe un número válido"}, CasoIntro{"31", ""},
                                           CasoIntro{"4,5", ""}),
                         NombreCaso());

TEST_F(ControlesTabPrueba, OpcionesEnSegmentosConLaActualMarcada)
{
    abrir();
    desplegar(u"eq-a"_s);
    hijo<QPushButton>(u"cambiar_eq-a_9"_s)->click();
    asentar();
    auto* selector = hijo<SelectorSegmentado>(u"selectorSegmentado"_s);
    ASSERT_TRUE(selector);
    EXPECT_FALSE(hijo(u"campoValor"_s));
    // "Noche" lista los valores 1 y 2: se ofrece solo el 1.
    EXPECT_EQ(selector->etiquetas(), (QStringList{u"Día"_s, u"Noche"_s}));
    EXPECT_EQ(selector->actual(), 0);
    EXPECT_EQ(selector->elegida(), 0);
    // The click goes to the middle of the second segment, as the selector is a single widget that
    // lays out its segments itself.
    UtilWidgets::clic(selector, selector->cajaSegmento(1).center().toPoint());
    asentar();
    // Here the tab gives the value of the option, whereas actual() and elegida() of the selector
    // above are positions in the list.
    EXPECT_EQ(tab->opcionElegida(), 1.0);
    EXPECT_EQ(hijo<QLabel>(u"textoCabeceraEdicion"_s)->text(), u"Día  →  "_s);
    EXPECT_EQ(hijo<QLabel>(u"valorNuevoEdicion"_s)->text(), u"Noche"_s);
    EXPECT_TRUE(hijo<QPushButton>(u"aplicarEdicion"_s)->isEnabled());
    // Intro aplica: pregunta con las etiquetas.
    UtilWidgets::tecla(hijo(u"editor_eq-a_9"_s), Qt::Key_Return);
    ASSERT_TRUE(esperarQue([&] { return confirmacion() != nullptr; }));
    asentar();
    EXPECT_EQ(confirmacion()->findChild<QLabel*>(u"cajaAhora"_s)->text(), u"Ahora\nDía"_s);
    EXPECT_EQ(confirmacion()->findChild<QLabel*>(u"cajaNuevo"_s)->text(), u"Nuevo\nNoche"_s);
    // Cancelar la pregunta deja el panel abierto con lo elegido.
    confirmar(false);
    EXPECT_TRUE(hijo(u"editor_eq-a_9"_s));
    EXPECT_EQ(tab->opcionElegida(), 1.0);
}

TEST_F(ControlesTabPrueba, UnaConfiguracionConOpcionesUsaElDesplegable)
{
    abrir();
    desplegar(u"eq-a"_s);
    hijo<QPushButton>(u"cambiar_eq-a_10"_s)->click();
    asentar();
    // Parameter 10 belongs to the configuration, a category that uses the drop-down even when its
    // options are few and short.
    auto* d = hijo<DesplegableOpciones>(u"desplegable_opciones"_s);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->textoCampo(), u"Automático"_s);
}

// ─── Escritura y chips de confirmación ──────────────────────────────────────────────────────────

TEST_F(ControlesTabPrueba, UnaConsignaEscritaPasaPorPendienteConfirmadaYSeVaALosCincoSegundos)
{
    abrir();
    desplegar(u"eq-a"_s);
    capturar(u"1_tarjeta"_s);
    hijo<QPushButton>(u"cambiar_eq-a_5"_s)->click();
    asentar();
    teclear(u"22,5"_s);
    capturar(u"2_edicion"_s);
    pulsarIntro();
    ASSERT_TRUE(esperarQue([&] { return confirmacion() != nullptr; }));
    asentar();
    capturar(u"3_pregunta"_s);
    EXPECT_EQ(confirmacion()->findChild<QLabel*>(u"tituloEscritura"_s)->text(), u"¿Aplicar la consigna?"_s);
    EXPECT_EQ(confirmacion()->findChild<QLabel*>(u"subtituloEscritura"_s)->text(), u"Cámara A"_s);
    EXPECT_EQ(confirmacion()->findChild<QLabel*>(u"parametroEscritura"_s)->text(),
              u"Consigna de la cámara"_s);
    EXPECT_EQ(confirmacion()->findChild<QLabel*>(u"cajaAhora"_s)->text(), u"Ahora\n21 °C"_s);
    EXPECT_EQ(confirmacion()->findChild<QLabel*>(u"cajaNuevo"_s)->text(), u"Nuevo\n22.5 °C"_s);
    confirmar(true);
    // The write travels to the simulator and back, so the notice is waited for instead of being
    // checked right after accepting.
    ASSERT_TRUE(esperarQue(
        [&] { return mensajes().contains(u"Enviado · esperando a que el equipo lo confirme"_s); }));
    EXPECT_FALSE(hijo(u"editor_eq-a_5"_s));
    ASSERT_TRUE(esperarQue([&] { return !textoChip(u"eq-a_5"_s).isEmpty(); }));
    EXPECT_EQ(textoChip(u"eq-a_5"_s), u"Enviado · esperando a que el equipo lo confirme"_s);
    // The value sent is already on show while the device has yet to confirm it; the chip is what
    // tells that it is pending.
    EXPECT_EQ(hijo<ValorAnimado>(u"valor_eq-a_5"_s)->texto(), u"22.5 °C"_s);
    capturar(u"4_pendiente"_s);
    seguirHastaResolver(u"eq-a_5"_s);
    EXPECT_EQ(textoChip(u"eq-a_5"_s), u"Confirmado por el equipo"_s);
    capturar(u"5_confirmada"_s);
    EXPECT_EQ(hijo(u"chip_eq-a_5"_s)->property("fase").toInt(),
              static_cast<int>(FaseConfirmacion::confirmada));
    // A confirmed chip leaves by itself, so it has no button to close it.
    EXPECT_FALSE(hijo(u"chip_eq-a_5"_s)->findChild<QPushButton*>(u"cerrarChip"_s));
    reloj.avanzar(4500ms);
    UtilWidgets::procesar(5);
    EXPECT_EQ(textoChip(u"eq-a_5"_s), u"Confirmado por el equipo"_s);
    // This makes 5.1 s since the confirmation, just over the five that the chip lasts; at 4.5 s it
    // was still there.
    reloj.avanzar(600ms);
    UtilWidgets::procesar(5);
    EXPECT_FALSE(hijo(u"chip_eq-a_5"_s));
}

TEST_F(ControlesTabPrueba, UnaConsignaQueElEquipoNoAplicaDejaElChipAmbarHastaCerrarlo)
{
    // With "nunca" the simulator accepts the write but the device goes on reporting its old value.
    // It is set before writing so that it applies to this write.
    nube.escritura(u"disp-t"_s, u"nunca"_s, 0);
    abrir();
    desplegar(u"eq-a"_s);
    hijo<QPushButton>(u"cambiar_eq-a_5"_s)->click();
    asentar();
    teclear(u"25"_s);
    hijo<QPushButton>(u"aplicarEdicion"_s)->click();
    confirmar(true);
    ASSERT_TRUE(esperarQue([&] { return !textoChip(u"eq-a_5"_s).isEmpty(); }));
    seguirHastaResolver(u"eq-a_5"_s);
    EXPECT_EQ(textoChip(u"eq-a_5"_s), u"No se aplicó 25 °C: el equipo sigue en 21 °C"_s);
    // The failed write keeps its chip, with a close button, until the user dismisses it.
    auto* cerrar = hijo(u"chip_eq-a_5"_s)->findChild<QPushButton*>(u"cerrarChip"_s);
    ASSERT_TRUE(cerrar);
    cerrar->click();
    asentar();
    EXPECT_FALSE(hijo(u"chip_eq-a_5"_s));
}

TEST_F(ControlesTabPrueba, UnComandoPreguntaSinValoresYSuChipLlevaElTitulo)
{
    abrir();
    desplegar(u"eq-a"_s);
    hijo<QPushButton>(u"comando_eq-a_11"_s)->click();
    ASSERT_TRUE(esperarQue([&] { return confirmacion() != nullptr; }));
    asentar();
    EXPECT_EQ(confirmacion()->findChild<QLabel*>(u"tituloEscritura"_s)->text(), u"¿Enviar el comando?"_s);
    EXPECT_TRUE(confirmacion()->findChild<QWidget*>(u"avisoComando"_s));
    // A command has no value before or after, so its question shows a warning instead of the two
    // boxes.
    EXPECT_FALSE(confirmacion()->findChild<QLabel*>(u"cajaAhora"_s));
    confirmar(true);
    ASSERT_TRUE(esperarQue(
        [&] { return mensajes().contains(u"Enviado · esperando a que el equipo lo confirme"_s); }));
    ASSERT_TRUE(esperarQue([&] { return !textoChip(u"eq-a_11"_s).isEmpty(); }));
    // The chip of a command starts with the title of the command, which the chip of a setpoint
    // does not carry.
    EXPECT_TRUE(textoChip(u"eq-a_11"_s).startsWith(u"Rearme · "_s)) << textoChip(u"eq-a_11"_s).toStdString();
    seguirHastaResolver(u"eq-a_11"_s);
    EXPECT_EQ(textoChip(u"eq-a_11"_s), u"Rearme · Confirmado por el equipo"_s);
}

// Dos equipos con el mismo id de parámetro: cada uno tiene su panel y su escritura.
TEST_F(ControlesTabPrueba, DosEquiposConElMismoIdDeParametroNoCompartenPanelNiEscritura)
{
    nube.escritura(u"disp-t"_s, u"nunca"_s, 0);
    abrir();
    desplegar(u"eq-a"_s);
    desplegar(u"eq-b"_s);
    hijo<QPushButton>(u"cambiar_eq-b_5"_s)->click();
    asentar();
    // The open panel is identified by device and parameter together. If the id alone counted, the
    // row of eq-a with the same 5 would open as well and lose its button.
    EXPECT_TRUE(hijo(u"editor_eq-b_5"_s));
    EXPECT_FALSE(hijo(u"editor_eq-a_5"_s));
    EXPECT_TRUE(hijo(u"cambiar_eq-a_5"_s));
    EXPECT_FALSE(hijo(u"cambiar_eq-b_5"_s));
    ASSERT_TRUE(tab->editando());
    EXPECT_EQ(*tab->editando(), (ClaveParametro{u"eq-b"_s, 5}));
    // El panel abierto es del equipo B: su valor y su rango.
    EXPECT_EQ(hijo<QLineEdit>(u"campoValor"_s)->text(), u"10"_s);
    // The lower limit tells the devices apart: 0 for eq-b, whereas the same id in eq-a starts at
    // 5.
    EXPECT_EQ(hijo<QLabel>(u"notaRango"_s)->accessibleName(), u"Entre 0 y 30 °C"_s);
    teclear(u"12"_s);
    pulsarIntro();
    ASSERT_TRUE(esperarQue([&] { return confirmacion() != nullptr; }));
    asentar();
    EXPECT_EQ(confirmacion()->findChild<QLabel*>(u"subtituloEscritura"_s)->text(), u"Cámara B"_s);
    confirmar(true);
    ASSERT_TRUE(esperarQue([&] { return !textoChip(u"eq-b_5"_s).isEmpty(); }));
    // The pending write is also kept per device: the chip, the value and the change button of eq-a
    // must stay as they were.
    EXPECT_TRUE(textoChip(u"eq-a_5"_s).isEmpty());
    EXPECT_EQ(hijo<ValorAnimado>(u"valor_eq-a_5"_s)->texto(), u"21 °C"_s);
    EXPECT_TRUE(hijo(u"cambiar_eq-a_5"_s));
    // El equipo B no la aplica nunca: su seguimiento acaba a los 3 min y el chip de A sigue vacío.
    seguirHastaResolver(u"eq-b_5"_s);
    EXPECT_FALSE(textoChip(u"eq-b_5"_s).contains(u"esperando a que"_s));
    EXPECT_TRUE(textoChip(u"eq-a_5"_s).isEmpty());
}

// ─── Disposición compacta ───────────────────────────────────────────────────────────────────────

struct CasoAncho
{
    // The two cases sit on either side of the threshold: 699 is compact and 700 already is not.
    int ancho;
    bool compacta;
};

class AnchoControles : public ControlesTabPrueba, public ::testing::WithParamInterface<CasoAncho>
{
};

TEST_P(AnchoControles, UnaColumnaYTirasApiladasPorDebajoDeSetecientos)
{
    abrir();
    navegador->resize(GetParam().ancho, 900);
    asentar();
    desplegar(u"eq-a"_s);
    EXPECT_EQ(tab->esMovil(), GetParam().compacta);
    EXPECT_EQ(hijo(u"apartados"_s)->property("columnas").toInt(), GetParam().compacta ? 1 : 2);
    capturar(u"ancho_"_s + QString::number(GetParam().ancho));
    auto* contenido = hijo(u"contenidoControles"_s);
    EXPECT_EQ(contenido->layout()->contentsMargins().left(), GetParam().compacta ? 16 : 24);
    // Even on the wide side, 700 px are not enough to put both filters on one line; the test with
    // 1600 covers that arrangement.
    EXPECT_EQ(hijo(u"filtrosControles"_s)->property("enLinea").toBool(), false);
    hijo<QPushButton>(u"cambiar_eq-a_5"_s)->click();
    asentar();
    EXPECT_EQ(hijo(u"paso_+1"_s)->width(), GetParam().compacta ? 44 : 50);
    EXPECT_EQ(hijo(u"pistaEdicion"_s) != nullptr, !GetParam().compacta);
    // Cruzar el umbral reconstruye la vista con la otra disposición, con el panel aún abierto.
    navegador->resize(GetParam().compacta ? 700 : 699, 900);
    asentar();
    EXPECT_EQ(tab->esMovil(), !GetParam().compacta);
    EXPECT_EQ(hijo(u"apartados"_s)->property("columnas").toInt(), GetParam().compacta ? 2 : 1);
    EXPECT_TRUE(hijo(u"editor_eq-a_5"_s));
}

INSTANTIATE_TEST_SUITE_P(Casos, AnchoControles,
                         ::testing::Values(CasoAncho{699, true}, CasoAncho{700, false}),
                         [](const auto& info) { return std::to_string(info.param.ancho); });

// Cuando la cabecera del panel no da para todo, el "desde …" gris se corta con puntos suspensivos dentro de
// su ancho; el chip de la diferencia sigue entero a su derecha.
TEST_F(ControlesTabPrueba, EnUnPanelEstrechoElDesdeSeCortaYElChipCabe)
{
    abrir(u"token-c"_s, true, {{u"eq-a"_s, 5}, {u"eq-b"_s, 5}, {u"eq-b"_s, 12}});
    struct Caso
    {
        int ancho;
        const char* escrito;
        bool cortado;
    };
    // The current value is 1234567.5, so the differences are 0.5 and 1111110.75: a short chip and
    // a long one, each tried with room to spare and without it.
    for (const Caso caso : {Caso{1280, "1234568", false}, Caso{360, "1234568", true},
                            Caso{1280, "2345678,25", false}, Caso{360, "2345678,25", true}}) {
        SCOPED_TRACE(std::to_string(caso.ancho) + " " + caso.escrito);
        navegador->resize(caso.ancho, 900);
        asentar();
        desplegar(u"eq-b"_s);
        // The panel stays open from one case to the next, and with it open there is no change
        // button to press.
        if (!hijo(u"editor_eq-b_12"_s)) {
            hijo<QPushButton>(u"cambiar_eq-b_12"_s)->click();
            asentar();
        }
        teclear(QString::fromUtf8(caso.escrito));
        asentar();
        auto* desde = hijo<TextoRecortado>(u"textoCabeceraEdicion"_s);
        ASSERT_TRUE(desde);
        EXPECT_EQ(desde->text(), u"desde 1234567.5 kg/h  "_s);
        const QString visto = desde->textoVisible();
        // text() keeps the whole sentence; what has to fit in the available width is the visible
        // version, which ends in an ellipsis when it was cut.
        EXPECT_LE(desde->fontMetrics().horizontalAdvance(visto), desde->contentsRect().width());
        EXPECT_EQ(visto.endsWith(QChar(0x2026)), caso.cortado) << visto.toStdString();
        if (!caso.cortado)
            EXPECT_EQ(visto, desde->text());
        // Ni el chip ni el texto se salen de la cabecera, y el chip no encoge.
        auto* cabecera = hijo(u"cabeceraEdicion"_s);
        auto* chip = hijo(u"chipDiferencia"_s);
        ASSERT_TRUE(chip);
        // Both boxes are taken to the coordinates of the header, so they can be compared even if
        // the widgets have different parents.
        const QRect cajaChip(chip->mapTo(cabecera, QPoint(0, 0)), chip->size());
        const QRect cajaDesde(desde->mapTo(cabecera, QPoint(0, 0)), desde->size());
        EXPECT_TRUE(cabecera->rect().contains(cajaChip));
        EXPECT_TRUE(cabecera->rect().contains(cajaDesde));
        // When space runs out it is the grey text that gives way; the chip keeps the width it asks
        // for.
        EXPECT_GE(chip->width(), chip->sizeHint().width());
        EXPECT_LE(cajaDesde.right(), cajaChip.left());
        if (caso.cortado)
            capturar(u"cabecera_estrecha"_s, hijo(u"editor_eq-b_12"_s));
    }
}

// Los botones de comandos fluyen en líneas según el ancho: 8 entre ellos y entre líneas, ninguno
// recortado ni encogido; cada uno pasa a la línea siguiente solo cuando no cabe en la actual.
TEST_F(ControlesTabPrueba, LosComandosFluyenEnLineasSegunElAncho)
{
    // Uses the four commands of eq-b, ids 13 to 16, which the usual set leaves out.
    abrir(u"token-c"_s, true,
          {{u"eq-a"_s, 5}, {u"eq-b"_s, 13}, {u"eq-b"_s, 14}, {u"eq-b"_s, 15}, {u"eq-b"_s, 16}});
    struct Caso
    {
        int ancho;
        int lineas;
    };
    for (const Caso caso : {Caso{1280, 1}, Caso{699, 2}, Caso{360, 4}}) {
        SCOPED_TRACE(caso.ancho);
        navegador->resize(caso.ancho, 900);
        asentar();
        desplegar(u"eq-b"_s);
        auto* area = hijo(u"comandos_eq-b"_s);
        ASSERT_TRUE(area);
        // The area where buttons may sit: the contents of the container without the margins of its
        // layout.
        const QRect dentro = area->contentsRect().marginsRemoved(area->layout()->contentsMargins());
        int lineas = 0;
        QPushButton* anterior = nullptr;
        for (const char* id : {"comando_eq-b_13", "comando_eq-b_14", "comando_eq-b_15", "comando_eq-b_16"}) {
            auto* b = hijo<QPushButton>(QString::fromLatin1(id));
            ASSERT_TRUE(b);
            EXPECT_TRUE(dentro.contains(b->geometry())) << id;
            EXPECT_GE(b->width(), b->minimumWidth()) << id;
            // QRect::right() is the last pixel inside, so the real edge is one more. A button
            // ending at 99 puts the next one, 50 wide, from 108 up to the edge at 158; it stays on
            // the line if the area reaches that far, and otherwise starts a new one at the left.
            if (!anterior) {
                EXPECT_EQ(b->pos(), dentro.topLeft());
                lineas = 1;
            } else if (anterior->geometry().right() + 1 + 8 + b->width() <= dentro.right() + 1) {
                EXPECT_EQ(b->y(), anterior->y()) << id;
                EXPECT_EQ(b->x(), anterior->geometry().right() + 1 + 8) << id;
            } else {
                EXPECT_EQ(b->x(), dentro.left()) << id;
                EXPECT_EQ(b->y(), anterior->geometry().bottom() + 1 + 8) << id;
                ++lineas;
            }
            anterior = b;
        }
        EXPECT_EQ(lineas, caso.lineas);
        capturar(u"comandos_"_s + QString::number(caso.ancho), area);
    }
}

TEST_F(ControlesTabPrueba, ConAnchoDeSobraLosFiltrosVanEnUnaLinea)
{
    abrir();
    navegador->resize(1600, 900);
    asentar();
    // Going from 1280 to 1600 does not cross the 700 px threshold that rebuilds the view, so the
    // filters are laid out for the new width by hand.
    tab->reconstruir();
    EXPECT_TRUE(hijo(u"filtrosControles"_s)->property("enLinea").toBool());
}

// ─── Captura ────────────────────────────────────────────────────────────────────────────────────

TEST_F(ControlesTabPrueba, LaCapturaGuardaElPngYLoDice)
{
    abrir();
    const QString ruta = carpeta.path() + u"/captura.png"_s;
    QString sugerido;
    // What to capture and where to save it are set on the class itself, so the test can supply the
    // window and answer the destination question without a file dialog.
    CapturaApp::setLimite([this] { return navegador.get(); });
    CapturaApp::setPreguntarDestino([&](const QString& s) -> std::optional<QString> {
        sugerido = s;
        // El botón no sale en la foto.
        EXPECT_FALSE(hijo<QPushButton>(u"botonCaptura"_s)->isEnabled());
        return ruta;
    });
    hijo<QPushButton>(u"botonCaptura"_s)->click();
    ASSERT_TRUE(esperarQue([&] { return mensajes().contains(u"Captura guardada: "_s + ruta); }));
    EXPECT_TRUE(hijo<QPushButton>(u"botonCaptura"_s)->isEnabled());
    EXPECT_EQ(sugerido, u"Captura Velmora "_s +
                            reloj.ahora().toLocalTime().toString(u"yyyy-MM-dd HH.mm.ss"_s) + u".svg"_s);
    QImage imagen(ruta);
    // The picture has four times the width and height of the window.
    EXPECT_EQ(imagen.size(), navegador->size() * 4);
    // Sin raíz que capturar, el error.
    CapturaApp::setLimite({});
    hijo<QPushButton>(u"botonCaptura"_s)->click();
    ASSERT_TRUE(esperarQue([&] {
        return mensajes().contains(u"No se pudo hacer la captura: No se encuentra la app a capturar"_s);
    }));
    // The function set above captures local variables of this test by reference, so it must be
    // withdrawn before they disappear.
    CapturaApp::setPreguntarDestino({});
}

// ─── Piezas puras ───────────────────────────────────────────────────────────────────────────────

TEST(TextosControles, FormatearYLeerElCampo)
{
    // At most two decimals, without trailing zeros, and halves move away from zero: -0.125 gives
    // -0.13. The 2.005 is stored in binary slightly below its decimal value and must still give
    // 2.01.
    const std::vector<std::pair<double, QString>> formatos{{21, u"21"_s},        {21.0, u"21"_s},
                                                           {21.456, u"21.46"_s}, {0.5, u"0.5"_s},
                                                           {-0.125, u"-0.13"_s}, {2.005, u"2.01"_s}};
    for (const auto& [v, t] : formatos)
        EXPECT_EQ(ControlesTab::formatear(v), t) << v;
    // Comma and point both work as the decimal sign, and spaces at the ends are ignored. Exponents
    // are rejected although a general number parser would accept 1e3.
    const std::vector<std::pair<QString, std::optional<double>>> campos{
        {u"21,5"_s, 21.5},      {u" 7 "_s, 7.0},       {u"-3"_s, -3.0},          {u"2.1.3"_s, std::nullopt},
        {u"-"_s, std::nullopt}, {u""_s, std::nullopt}, {u"1e3"_s, std::nullopt}, {u".5"_s, 0.5}};
    for (const auto& [t, v] : campos)
        EXPECT_EQ(ControlesTab::valorEnCampo(t), v) << t.toStdString();
}

TEST(TextosControles, OpcionesSinRepetidasNiFueraDeRangoYCuandoUsarDesplegable)
{
    ParametroControl p;
    p.categoria = CategoriaParametro::consigna;
    p.minimo = 0;
    p.maximo = 3;
    p.metadatos = {
        {{0}, u"Paro"_s}, {{2, 3}, u"Frío"_s}, {{2}, u"Repetida"_s}, {{9}, u"Fuera"_s}, {{1}, u"Calor"_s}};
    // Each entry offers the first of its values, so {2, 3} becomes 2. A repeated 2 and the 9,
    // outside 0 to 3, are dropped, and the order is that of the metadata, not of the numbers.
    const auto opciones = ControlesTab::opcionesDe(p);
    EXPECT_EQ(opciones, (QList<OpcionControl>{{0, u"Paro"_s}, {2, u"Frío"_s}, {1, u"Calor"_s}}));
    EXPECT_FALSE(ControlesTab::usaDesplegable(p, opciones));
    const QList<OpcionControl> cinco{{0, u"a"_s}, {1, u"b"_s}, {2, u"c"_s}, {3, u"d"_s}, {4, u"e"_s}};
    EXPECT_TRUE(ControlesTab::usaDesplegable(p, cinco));
    // Four options are few enough, but their labels add up to 40 characters, and that alone calls
    // for the drop-down.
    const QList<OpcionControl> largas{
        {0, u"1234567890"_s}, {1, u"1234567890"_s}, {2, u"1234567890"_s}, {3, u"1234567890"_s}};
    EXPECT_TRUE(ControlesTab::usaDesplegable(p, largas));
    p.categoria = CategoriaParametro::configuracion;
    EXPECT_TRUE(ControlesTab::usaDesplegable(p, opciones));
}

TEST(TextosControles, RepartoDeColumnasPorPeso)
{
    // 2 consignas, 5 comandos (pesan 3) y un estado de 4 filas.
    EXPECT_EQ(ControlesTab::repartirColumnas({2, 3, 4}), (QList<int>{0, 1, 0}));
    // Each section goes to the lighter column at that moment, and ties go to the left. In {5, 1,
    // 1, 1} the left one holds 5 from the start and the right one only reaches 3, so the rest go
    // right.
    EXPECT_EQ(ControlesTab::repartirColumnas({1, 1, 1, 1}), (QList<int>{0, 1, 0, 1}));
    EXPECT_EQ(ControlesTab::repartirColumnas({5, 1, 1, 1}), (QList<int>{0, 1, 1, 1}));
}

TEST(TextosControles, TituloYSubtitulo)
{
    ParametroControl p;
    p.nombre = u"Consigna"_s;
    EXPECT_EQ(ControlesTab::tituloYSubtitulo(p, u"Solo lectura"_s),
              std::pair(u"Consigna"_s, u"Solo lectura"_s));
    p.descripcion = u"Consigna de la cámara"_s;
    EXPECT_EQ(ControlesTab::tituloYSubtitulo(p, u"0 – 30"_s),
              std::pair(u"Consigna de la cámara"_s, u"Consigna · 0 – 30"_s));
    // With a description, the name moves down to the subtitle; with no detail to add, the
    // separator is left out too.
    EXPECT_EQ(ControlesTab::tituloYSubtitulo(p, QString()),
              std::pair(u"Consigna de la cámara"_s, u"Consigna"_s));
}

} // namespace ControlesTabTestInterno
