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
#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/ControlesVisiblesSelector.h"
#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/MenuParametrosDialog.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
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

} // namespace ControlesVisiblesRecorridoTest
