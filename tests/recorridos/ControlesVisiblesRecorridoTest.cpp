// El selector de controles visibles en manos de una persona, en una ventana propia (el paso de controles del
// asistente que lo acogerá llega aparte): la instalación de demostración "Supermercado Centro" sobre los
// equipos del simulador, con la sesión del administrador. Se busca un equipo tecleando, se marca un equipo
// entero con su casilla, se abre el menú de parámetros de otro, se desmarca un parámetro, se cierra el menú
// y enseguida el selector, antes de los 400 ms del guardado, y lo marcado queda guardado. Bajo el Xvfb de
// las pruebas, con las animaciones puestas, el ratón y el teclado de verdad y la comprobación de que lo que
// enseña la ventana es lo que pinta de nuevo el mismo estado.

#include "Recorrido.h"
#include "VentanaRecorrido.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include "Dravium/DraviumCliente.h"
#include "Editor/Comun/PiezasPanelEditor.h"
#include "Kit/Dialogos/MarcoDialogoEditor.h"
#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/ControlesVisiblesSelector.h"
#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/MenuParametrosDialog.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace ControlesVisiblesRecorridoTest {

const QString central = u"c0a80001-0001-4000-8000-000000000101"_s;
const QString congelados = u"c0a80001-0001-4000-8000-000000000102"_s;

class ControlesVisiblesRecorrido : public VentanaRecorrido
{
protected:
    static void SetUpTestSuite()
    {
        ServidorBackendPrueba::usarDispositivosNube(std::string(VELMORA_RAIZ_FUENTES) +
                                                    "/devstack/nube/dispositivos.json");
        Recorrido::cargarDemostracion(ServidorBackendPrueba::instancia());
    }

    void SetUp() override
    {
        auto& servidor = ServidorBackendPrueba::instancia();
        DraviumCliente::setUrlBase(QUrl(servidor.urlNube()));
        _cliente = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(),
                                                    ClienteBackend::Opciones{});
        const auto admin = Recorrido::administrador();
        ASSERT_TRUE(esperar(_cliente->auth()->iniciarSesionConContrasena(admin.correo, admin.clave)).ok());
    }

    void TearDown() override
    {
        VentanaRecorrido::TearDown();
        _cliente.reset();
    }

    // Lo que muestra un equipo de la instalación 1, en orden.
    static std::vector<std::string> muestra(const QString& control)
    {
        std::vector<std::string> r;
        for (const auto& f : BaseDatosPrueba::instancia().consultar(
                 "SELECT parametro_id::text FROM public.instalacion_controles_visibles WHERE instalacion_id "
                 "= 1 "
                 "AND control_uuid = $1 ORDER BY parametro_id",
                 {control.toStdString()}))
            r.push_back(f[0]);
        return r;
    }

    // La captura a mano, en la carpeta que diga VELMORA_CAPTURAS_SELECTOR (si la hay).
    void guardar(const QString& nombre)
    {
        const QString carpeta = qEnvironmentVariable("VELMORA_CAPTURAS_SELECTOR");
        if (!carpeta.isEmpty())
            ventana()->grab().save(QDir(carpeta).filePath(nombre + u".png"_s));
    }

    // Abre el menú de plantillas de la fila con el puntero y elige la entrada de ese texto.
    void elegirEnMenu(const QString& uuid, const QString& texto, const QString& captura = {})
    {
        FilaEquipoSelector* fila = _selector->filaDe(uuid);
        ASSERT_TRUE(fila);
        ASSERT_TRUE(fila->menuPlantillas()->isEnabled());
        clic(fila->menuPlantillas());
        QMenu* menu = nullptr;
        ASSERT_TRUE(hasta([&] {
            menu = fila->findChild<QMenu*>(u"menuPlantillasEquipo"_s);
            return menu && menu->isVisible();
        }));
        avanzar(200ms);
        if (!captura.isEmpty())
            Fotogramas::capturaVentana(ventana(), captura);
        QAction* elegida = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == texto)
                elegida = a;
        ASSERT_TRUE(elegida) << texto.toStdString();
        ASSERT_TRUE(elegida->isEnabled()) << texto.toStdString();
        const QPoint centro = menu->actionGeometry(elegida).center();
        QTest::mouseMove(menu, centro);
        avanzar(48ms);
        QTest::mouseClick(menu, Qt::LeftButton, {}, centro);
        avanzar(300ms);
    }

    // El botón del diálogo de arriba con ese nombre, pulsado con el puntero.
    void pulsarEnDialogo(const QString& nombre)
    {
        ASSERT_TRUE(hasta([&] { return dialogo() && dialogo()->findChild<QAbstractButton*>(nombre); }));
        avanzar(300ms);
        clic(dialogo()->findChild<QAbstractButton*>(nombre));
    }

    // Cuántos parámetros guarda la plantilla de ese nombre.
    static int parametrosDePlantilla(const std::string& nombre)
    {
        return std::stoi(BaseDatosPrueba::instancia().consultar(
            "SELECT count(*) FROM public.plantillas_controles_parametros t JOIN public.plantillas_controles "
            "p "
            "ON p.id = t.plantilla_id WHERE p.nombre = $1",
            {nombre})[0][0]);
    }

    // El menú de parámetros abierto arriba, o nulo.
    MenuParametrosDialog* menuAbierto() const
    {
        if (auto* m = qobject_cast<MenuParametrosDialog*>(dialogo()))
            return m;
        return dialogo() ? dialogo()->findChild<MenuParametrosDialog*>() : nullptr;
    }

    std::unique_ptr<ClienteBackend> _cliente;
    QPointer<ControlesVisiblesSelector> _selector;
};

TEST_F(ControlesVisiblesRecorrido, BuscarMarcarUnEquipoYUnParametroYCerrarAntesDelGuardado)
{
    ASSERT_NO_FATAL_FAILURE(abrirVentana(
        [this] {
            auto* pagina = new QWidget;
            auto* capa = new QVBoxLayout(pagina);
            capa->setContentsMargins(32, 28, 32, 28);
            auto* controlador = new ControlesVisiblesSelectorController(_cliente.get());
            _selector = new ControlesVisiblesSelector(controlador, {}, pagina);
            _selector->setEntradas(1, u"7c1e4a52-0001-4b8e-9a10-5f3c2d1e0001"_s);
            capa->addWidget(_selector);
            return pagina;
        },
        u"Controles visibles"_s, QSize(820, 720)));
    ASSERT_TRUE(hasta([this] { return _selector->filas().size() == 2; }));
    avanzar(300ms);
    // Sin leer sus parámetros, cada fila cuenta lo guardado.
    EXPECT_EQ(_selector->filaDe(central)->datos().cuenta, u"8 marcados"_s);
    EXPECT_EQ(_selector->pie()->text(), u"10 controles visibles."_s);
    guardar(u"selector"_s);
    comprobarFotograma(u"selector"_s);

    // Buscar: solo queda la cámara; borrar la búsqueda devuelve las dos.
    auto* campo = static_cast<CampoBusquedaPanel*>(_selector->buscador());
    clic(campo->texto());
    teclear(u"congel"_s);
    ASSERT_TRUE(hasta([this] { return _selector->filas().size() == 1; }));
    EXPECT_EQ(_selector->filas()[0]->datos().equipo.uuid, congelados);
    comprobarFotograma(u"busqueda"_s);
    clic(campo->borrar());
    ASSERT_TRUE(hasta([this] { return _selector->filas().size() == 2; }));

    // Marcar la central entera: lee sus nueve parámetros y los marca todos.
    FilaEquipoSelector* filaCentral = _selector->filaDe(central);
    clic(filaCentral, filaCentral->rectCasilla().center());
    ASSERT_TRUE(hasta([this] {
        return _selector->controlador()->casillaDe(central) ==
               ControlesVisiblesSelectorController::Casilla::todas;
    }));
    EXPECT_EQ(_selector->filaDe(central)->datos().cuenta, u"9/9"_s);
    ASSERT_TRUE(hasta([] { return muestra(central).size() == 9; }));
    avanzar(300ms);
    guardar(u"equipo_marcado"_s);
    comprobarFotograma(u"equipo_marcado"_s);

    // El menú de la cámara: se desmarca un parámetro y se cierra el menú y el selector enseguida.
    clic(_selector->filaDe(congelados), QPoint(120, 20));
    ASSERT_TRUE(hasta([this] { return dialogo() != nullptr; }));
    avanzar(300ms);
    auto* menu = dialogo()->findChild<MenuParametrosDialog*>();
    if (!menu)
        menu = qobject_cast<MenuParametrosDialog*>(dialogo());
    ASSERT_TRUE(menu);
    ListaMenuParametros* lista = menu->lista();
    const auto fila = lista->filaDe(12);
    ASSERT_TRUE(fila);
    guardar(u"menu_parametros"_s);
    comprobarFotograma(u"menu_parametros"_s);
    clic(lista->viewport(), lista->rectEntrada(*fila).center() - QPoint(60, 0));
    EXPECT_FALSE(lista->marcada(*fila));
    clic(menu->botonCerrar());
    EXPECT_TRUE(_selector->controlador()->guardadoPendiente(congelados));
    delete _selector.data();
    ASSERT_TRUE(hasta([] { return muestra(congelados) == std::vector<std::string>{"11"}; }));
    avanzar(400ms);
    comprobarFotograma(u"cerrado"_s);
}

// Las plantillas desde el menú de la central frigorífica de la demostración: guardarla como plantilla con su
// nombre, editar la plantilla y confirmar, retocar el equipo y restablecerlo, quitarle la plantilla y volver
// a aplicársela desde el aviso de "aplicar a todos".
TEST_F(ControlesVisiblesRecorrido, PlantillasDesdeElMenuDeUnEquipo)
{
    ASSERT_NO_FATAL_FAILURE(abrirVentana(
        [this] {
            auto* pagina = new QWidget;
            auto* capa = new QVBoxLayout(pagina);
            capa->setContentsMargins(32, 28, 32, 28);
            auto* controlador = new ControlesVisiblesSelectorController(_cliente.get());
            _selector = new ControlesVisiblesSelector(controlador, {}, pagina);
            _selector->setEntradas(1, u"7c1e4a52-0001-4b8e-9a10-5f3c2d1e0001"_s);
            capa->addWidget(_selector);
            return pagina;
        },
        u"Controles visibles"_s, QSize(820, 720)));
    ASSERT_TRUE(hasta([this] { return _selector->filas().size() == 2; }));
    avanzar(300ms);
    ControlesVisiblesSelectorController* c = _selector->controlador();
    EXPECT_FALSE(_selector->bannerAplicarTodos()->isVisible());

    // La cámara no viene de la biblioteca: su menú solo dice por qué.
    EXPECT_EQ(c->entradasMenuPlantillas(congelados).size(), 1);

    // Guardar la central como plantilla, con su nombre.
    ASSERT_NO_FATAL_FAILURE(elegirEnMenu(central, u"Guardar como plantilla…"_s, u"menu_equipo"_s));
    ASSERT_TRUE(
        hasta([this] { return dialogo() && dialogo()->findChild<QLineEdit*>(u"campoPedirTexto"_s); }));
    avanzar(300ms);
    auto* campo = dialogo()->findChild<QLineEdit*>(u"campoPedirTexto"_s);
    EXPECT_EQ(campo->text(), u"Central frigorífica"_s);
    guardar(u"nombre_plantilla"_s);
    comprobarFotograma(u"nombre_plantilla"_s);
    teclear(u"Centrales XR75"_s);
    EXPECT_EQ(campo->text(), u"Centrales XR75"_s);
    ASSERT_NO_FATAL_FAILURE(pulsarEnDialogo(u"aceptarPedirTexto"_s));
    ASSERT_TRUE(hasta([&] { return c->plantillaDe(central) && !c->ocupado(); }));
    avanzar(400ms);
    // Los ocho visibles de la demostración, todos con número de biblioteca.
    EXPECT_EQ(parametrosDePlantilla("Centrales XR75"), 8);
    EXPECT_EQ(_selector->filaDe(central)->datos().plantilla, u"Centrales XR75"_s);
    comprobarFotograma(u"plantilla_creada"_s);

    // Editar la plantilla: fuera el estado del compresor, y se confirma para el equipo que la sigue.
    ASSERT_NO_FATAL_FAILURE(elegirEnMenu(central, u"Editar plantilla «Centrales XR75»"_s));
    MenuParametrosDialog* menu = nullptr;
    ASSERT_TRUE(hasta([&] {
        menu = menuAbierto();
        return menu != nullptr;
    }));
    avanzar(300ms);
    EXPECT_EQ(menu->titulo()->text(), u"Centrales XR75"_s);
    guardar(u"editor_plantilla"_s);
    comprobarFotograma(u"editor_plantilla"_s);
    ListaMenuParametros* lista = menu->lista();
    const auto estado = lista->filaDe(3);
    ASSERT_TRUE(estado);
    clic(lista->viewport(), lista->rectEntrada(*estado).center() - QPoint(60, 0));
    EXPECT_FALSE(lista->marcada(*estado));
    clic(menu->botonGuardar());
    ASSERT_TRUE(hasta([this] { return dialogo() && dialogo()->findChild<QLabel*>(u"mensajeConfirmar"_s); }));
    avanzar(300ms);
    EXPECT_EQ(dialogo()->findChild<MarcoDialogoEditor*>()->etiquetaTitulo()->text(),
              u"Se aplicará a todos sus equipos"_s);
    guardar(u"confirmar_plantilla"_s);
    comprobarFotograma(u"confirmar_plantilla"_s);
    ASSERT_NO_FATAL_FAILURE(pulsarEnDialogo(u"aceptarConfirmar"_s));
    ASSERT_TRUE(hasta([] { return parametrosDePlantilla("Centrales XR75") == 7; }));
    ASSERT_TRUE(hasta([&] { return !c->esVisible(central, 3); }));
    avanzar(400ms);

    // Retocar el equipo (fuera su presión de descarga) y restablecerlo a su plantilla.
    clic(_selector->filaDe(central), QPoint(120, 20));
    ASSERT_TRUE(hasta([&] {
        menu = menuAbierto();
        return menu != nullptr;
    }));
    avanzar(300ms);
    lista = menu->lista();
    const auto presion = lista->filaDe(2);
    ASSERT_TRUE(presion);
    clic(lista->viewport(), lista->rectEntrada(*presion).center() - QPoint(60, 0));
    clic(menu->botonCerrar());
    ASSERT_TRUE(hasta([&] { return c->excepcionesDe(central).size() == 1; }));
    avanzar(300ms);
    EXPECT_EQ(_selector->filaDe(central)->datos().plantilla, u"Centrales XR75 · 1 retocado"_s);
    ASSERT_NO_FATAL_FAILURE(elegirEnMenu(central, u"Restablecer a la plantilla"_s));
    ASSERT_TRUE(hasta([&] { return c->excepcionesDe(central).isEmpty() && !c->ocupado(); }));
    EXPECT_TRUE(c->esVisible(central, 2));
    avanzar(400ms);

    // Quitarle la plantilla: conserva lo suyo y el aviso ofrece aplicársela otra vez.
    ASSERT_NO_FATAL_FAILURE(elegirEnMenu(central, u"Quitar plantilla"_s));
    ASSERT_TRUE(hasta([&] { return !c->siguePlantilla(central) && !c->ocupado(); }));
    ASSERT_TRUE(hasta([this] { return _selector->bannerAplicarTodos()->isVisible(); }));
    avanzar(400ms);
    EXPECT_EQ(_selector->bannerAplicarTodos()->texto()->text(),
              u"Hay una plantilla para 1 equipo de esta instalación."_s);
    EXPECT_EQ(muestra(central).size(), 7U);
    guardar(u"aviso_aplicar_todas"_s);
    Fotogramas::capturaVentana(ventana(), u"aviso_aplicar_todas"_s);
    comprobarFotograma(u"aviso_aplicar_todas"_s);

    clic(_selector->bannerAplicarTodos()->boton());
    ASSERT_NO_FATAL_FAILURE(pulsarEnDialogo(u"aceptarAplicarTodas"_s));
    ASSERT_TRUE(hasta([&] { return c->siguePlantilla(central) && !c->ocupado(); }));
    ASSERT_TRUE(hasta([this] { return !_selector->bannerAplicarTodos()->isVisible(); }));
    avanzar(500ms);
    comprobarFotograma(u"aplicadas"_s);
}

} // namespace ControlesVisiblesRecorridoTest
