// El selector de parámetros en manos de una persona, sobre una página de prueba (el editor que lo abrirá
// aún no existe): contra el backend de pruebas (las instalaciones con cloud, con la sesión de un
// administrador) y su simulador del cloud. Se abre para varios, se busca tecleando y se ven las marcas de
// la búsqueda, se marcan filas con el ratón, se mira otra instalación desde su selector (buscando por su
// nombre) con su franja, se vuelve y se añaden las marcas; después, en una ventana estrecha, la variante
// de uno con los chips, la flecha abajo e Intro. Bajo el Xvfb de las pruebas, con las animaciones
// puestas, el ratón y el teclado de verdad y la comprobación de que lo que enseña la ventana es lo que
// pinta de nuevo el mismo estado.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "Fotogramas.h"
#include "NubePrueba.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"

#include "Diagrama/Almacen/DiagramaRepositorio.h"
#include "Dravium/DraviumCliente.h"
#include "Editor/Selectores/EquiposSelector.h"
#include "Editor/Selectores/FilaDesplazable.h"
#include "Editor/Selectores/ListaParametrosSelector.h"
#include "Editor/Selectores/OtraInstalacionSelector.h"
#include "Editor/Selectores/PastillasSelector.h"
#include "Editor/Selectores/SelectorInstalacion.h"
#include "Editor/Selectores/SelectorParametro.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Ruta.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using namespace SelectorParametros;

namespace SelectorParametroRecorridoTest {

struct Respuesta
{
    bool terminada = false;
    std::optional<QList<EleccionParametro>> varias;
    std::optional<EleccionParametro> una;
};

QCoro::Task<> abrirVarios(QWidget* contexto, DiagramaRepositorio* repo, std::shared_ptr<Respuesta> r)
{
    QPointer<DiagramaRepositorio> vivo(repo);
    CargadorInstalaciones cargador = [vivo] { return vivo->instalacionesConCloud(); };
    r->varias =
        co_await mostrarSelectorParametros(contexto, u" inst-sel "_s, std::move(cargador), u"tk-sel"_s);
    r->terminada = true;
}

QCoro::Task<> abrirUno(QWidget* contexto, std::shared_ptr<Respuesta> r)
{
    OpcionesUno opciones;
    r->una = co_await mostrarSelectorParametro(contexto, u"inst-sel"_s, u"tk-sel"_s, std::move(opciones));
    r->terminada = true;
}

class SelectorParametroRecorrido : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ServidorBackendPrueba::usarDispositivosNube(std::string(VELMORA_DIR_DATOS_PRUEBA) +
                                                    "/nube/selector.json");
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Fotogramas::prepararVentanaDePrueba());
        auto& servidor = ServidorBackendPrueba::instancia();
        _nube = std::make_unique<NubePrueba>(QUrl(servidor.urlNube()));
        DraviumCliente::setUrlBase(_nube->url());
        servidor.crearUsuario("selector-recorrido@velmora.test", "Secreto-1", "admin");
        BaseDatosPrueba::instancia().ejecutar(
            "INSERT INTO public.instalaciones (nombre, cloud_dravium_uuid) VALUES "
            "('Supermercado Centro', 'inst-sel'), ('Nave Norte', 'inst-otra')");
        _cliente = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(),
                                                    ClienteBackend::Opciones{});
        ASSERT_TRUE(esperar(_cliente->auth()->iniciarSesionConContrasena(u"selector-recorrido@velmora.test"_s,
                                                                         u"Secreto-1"_s))
                        .ok());
        MemoriaSelector::instancia().seguirSesion(_cliente->auth());
        _repo = std::make_unique<DiagramaRepositorio>(_cliente.get());
        _reloj = std::make_unique<RelojFalso>(QDateTime::currentDateTimeUtc());
        _ventana = std::make_unique<Navegador>();
        _ventana->setWindowTitle(u"Selector de parámetros"_s);
        _ventana->empujar(pagina = new QWidget);
        _ventana->setGeometry(QRect(QPoint(10, 10), QSize(1280, 900)));
        _ventana->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(_ventana.get()));
        _ventana->activateWindow();
        (void)QTest::qWaitForWindowActive(_ventana.get(), 2000);
        avanzar(300ms);
    }

    void TearDown() override
    {
        if (HasFailure())
            captura(u"fallo"_s);
        while (_ventana->puedeSacar()) {
            _ventana->sacar();
            avanzar(400ms);
        }
        _ventana.reset();
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        MemoriaSelector::instancia().seguirSesion(nullptr);
        MemoriaSelector::instancia().vaciar();
        BaseDatosPrueba::instancia().ejecutar(
            "DELETE FROM public.instalaciones WHERE cloud_dravium_uuid IN ('inst-sel', 'inst-otra')");
    }

    Navegador* ventana() const { return _ventana.get(); }

    void avanzar(std::chrono::milliseconds ms)
    {
        for (auto hecho = 0ms; hecho < ms; hecho += 16ms) {
            _reloj->saltar(16ms);
            QCoreApplication::processEvents();
        }
    }
    // Deja pasar el tiempo (y la red) hasta que se cumple.
    bool hasta(const std::function<bool()>& condicion)
    {
        for (int i = 0; i < 400 && !condicion(); ++i) {
            avanzar(16ms);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return condicion();
    }

    void teclear(const QString& texto)
    {
        for (QChar c : texto) {
            QTest::keyClick(ventana()->windowHandle(), c.toLatin1());
            avanzar(32ms);
        }
    }
    void tecla(Qt::Key k)
    {
        QTest::keyClick(ventana()->windowHandle(), k);
        avanzar(48ms);
    }

    QPoint enVentana(QWidget* w, QPoint punto)
    {
        if (punto.x() < 0)
            punto = w->rect().center();
        const QPoint p = w->mapTo(ventana(), punto);
        QWidget* bajo = ventana()->childAt(p);
        EXPECT_TRUE(bajo == w || (bajo && w->isAncestorOf(bajo)))
            << "bajo el puntero está " << (bajo ? bajo->metaObject()->className() : "nada");
        return p;
    }
    void clic(QWidget* w, QPoint punto = QPoint(-1, -1))
    {
        ASSERT_TRUE(w && w->isVisible()) << "no se ve";
        const QPoint p = enVentana(w, punto);
        QTest::mouseMove(ventana()->windowHandle(), p);
        avanzar(48ms);
        QTest::mouseClick(ventana()->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
        avanzar(48ms);
    }
    void clicFila(ListaParametrosSelector* lista, int fila)
    {
        clic(lista->viewport(), lista->rectFila(fila).center());
    }

    // El de la ruta modal de arriba (uno cerrado aún puede esperar su borrado).
    template <typename T> T* arriba() const
    {
        Ruta* r = _ventana->rutaSuperior();
        return r && r->esModal() && r->pagina() ? r->pagina()->findChild<T*>() : nullptr;
    }

    void comprobarFotograma(const QString& nombre) { Fotogramas::comprobarVentana(_ventana.get(), nombre); }
    void captura(const QString& nombre) { Fotogramas::capturaVentana(_ventana.get(), nombre); }

    QWidget* pagina = nullptr;
    std::unique_ptr<NubePrueba> _nube;

private:
    std::unique_ptr<ClienteBackend> _cliente;
    std::unique_ptr<DiagramaRepositorio> _repo;
    std::unique_ptr<RelojFalso> _reloj;
    std::unique_ptr<Navegador> _ventana;

protected:
    DiagramaRepositorio* repo() const { return _repo.get(); }
};

bool cargado(VistaSelectorParametro* v)
{
    const auto& c = v->estado()->catalogo();
    return c && c->parametros.size() == c->controles.size() &&
           !v->subtitulo()->text().contains(u"cargando"_s);
}

} // namespace SelectorParametroRecorridoTest

using namespace SelectorParametroRecorridoTest;

TEST_F(SelectorParametroRecorrido, VariosConBusquedaMarcasOtraInstalacionYLaVarianteEstrecha)
{
    auto respuesta = std::make_shared<Respuesta>();
    auto tarea = abrirVarios(pagina, repo(), respuesta);
    avanzar(300ms);
    VistaSelectorParametro* v = arriba<VistaSelectorParametro>();
    ASSERT_TRUE(v);
    ASSERT_TRUE(hasta([v] { return cargado(v); }));
    EXPECT_FALSE(v->estrecha());
    EXPECT_EQ(v->subtitulo()->text(), u"3 equipo(s) · 14 parámetro(s)"_s);
    ASSERT_EQ(v->tarjetas().size(), 3);
    avanzar(300ms);
    ASSERT_TRUE(v->campo()->hasFocus());

    // Buscar tecleando: coincidencias en todos los equipos, con cabeceras y la columna atenuada.
    teclear(u"valvula"_s);
    ASSERT_TRUE(hasta([v] { return v->estado()->busqueda() == u"valvula"_s; }));
    EXPECT_EQ(v->lista()->numeroFilas(), 2);
    EXPECT_TRUE(v->tarjetas().at(2)->datos().atenuada);
    avanzar(300ms);
    comprobarFotograma(u"busqueda_ancha"_s);
    captura(u"busqueda_ancha"_s);

    // Marcar las dos con el ratón.
    clicFila(v->lista(), 0);
    clicFila(v->lista(), 1);
    EXPECT_EQ(v->estado()->marcadas().size(), 2);
    avanzar(300ms);
    comprobarFotograma(u"marcas"_s);

    // Otra instalación: su selector, buscando por el nombre con acentos y mayúsculas.
    clic(v->botonOtras());
    avanzar(400ms);
    SelectorInstalacion* otra = arriba<SelectorInstalacion>();
    ASSERT_TRUE(otra);
    ASSERT_TRUE(hasta([otra] { return !otra->cargando(); }));
    ASSERT_TRUE(otra->campo()->hasFocus());
    teclear(u"NORTE"_s);
    ASSERT_EQ(otra->filas().size(), 1);
    avanzar(200ms);
    captura(u"otra_instalacion_selector"_s);
    clic(otra->filas().first());
    avanzar(400ms);
    ASSERT_EQ(arriba<VistaSelectorParametro>(), v);
    ASSERT_TRUE(v->estado()->origen());
    EXPECT_EQ(v->estado()->origen()->nombre, u"Nave Norte"_s);
    ASSERT_TRUE(hasta([v] { return cargado(v); }));
    EXPECT_EQ(v->estado()->busqueda(), u"valvula"_s); // la búsqueda sigue
    // Se borra la búsqueda con el teclado y se marca el parámetro de allí.
    QTest::keyClick(ventana()->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    tecla(Qt::Key_Backspace);
    ASSERT_EQ(v->lista()->numeroFilas(), 1);
    clicFila(v->lista(), 0);
    avanzar(300ms);
    EXPECT_GT(v->franja()->height(), 0);
    comprobarFotograma(u"otra_instalacion"_s);
    captura(u"otra_instalacion"_s);

    // Volver a esta instalación: la franja se recoge y las marcas siguen.
    clic(v->franja()->volver());
    avanzar(400ms);
    EXPECT_EQ(v->franja()->height(), 0);
    EXPECT_FALSE(v->estado()->origen());
    EXPECT_EQ(v->estado()->marcadas().size(), 3);
    ASSERT_TRUE(hasta([v] { return cargado(v); }));
    comprobarFotograma(u"vuelta"_s);

    // Añadir las tres.
    EXPECT_EQ(static_cast<QAbstractButton*>(v->botonPrincipal())->text(), u"Añadir 3 parámetros"_s);
    clic(v->botonPrincipal());
    ASSERT_TRUE(hasta([respuesta] { return respuesta->terminada; }));
    avanzar(400ms);
    ASSERT_TRUE(respuesta->varias);
    ASSERT_EQ(respuesta->varias->size(), 3);
    EXPECT_EQ((*respuesta->varias)[0].parametro.nombre, u"Válvula de expansión"_s);
    EXPECT_EQ((*respuesta->varias)[1].parametro.nombre, u"Válvula"_s);
    EXPECT_FALSE((*respuesta->varias)[1].origen);
    ASSERT_TRUE((*respuesta->varias)[2].origen);
    EXPECT_EQ((*respuesta->varias)[2].origen->cloud, u"inst-otra"_s);

    // Estrecha: la variante de uno con chips; las flechas y, con una fila elegida, Intro la usa.
    ventana()->resize(720, 760);
    avanzar(300ms);
    auto una = std::make_shared<Respuesta>();
    auto tareaUna = abrirUno(pagina, una);
    avanzar(400ms);
    v = arriba<VistaSelectorParametro>();
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->estrecha());
    ASSERT_TRUE(hasta([v] { return cargado(v); }));
    EXPECT_EQ(v->chips().size(), 3);
    // El último usado fue el equipo de la otra instalación, que aquí no se ofrece: el primero.
    EXPECT_EQ(v->estado()->equipo(), u"ctrl-a"_s);
    clic(v->chips().last());
    EXPECT_EQ(v->estado()->equipo(), u"ctrl-c"_s);
    avanzar(200ms);
    clic(v->campo());
    teclear(u"temp"_s); // la cámara (lectura y alarma "Temperatura alta") y la climatizadora
    EXPECT_EQ(v->lista()->numeroFilas(), 3);
    tecla(Qt::Key_Down);
    tecla(Qt::Key_Down);
    tecla(Qt::Key_Down);
    avanzar(300ms);
    ASSERT_TRUE(v->detalle());
    comprobarFotograma(u"estrecha"_s);
    captura(u"estrecha"_s);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(hasta([una] { return una->terminada; }));
    avanzar(400ms);
    ASSERT_TRUE(una->una);
    EXPECT_EQ(una->una->parametro.nombre, u"Temperatura impulsión"_s);
    EXPECT_EQ(una->una->control.uuid, u"ctrl-c"_s);
}
