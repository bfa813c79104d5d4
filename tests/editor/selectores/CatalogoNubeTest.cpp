// El selector de parámetros contra el simulador del cloud por sockets, con su registro de peticiones y
// un reloj falso: cuándo se reutiliza el catálogo compartido y cuándo se lee de nuevo, qué se pide en
// cada apertura, el equipo recordado, el modelo y los ajustables, los fallos de una lista y de una
// lectura de estado, lo que deja un diálogo cerrado a medias, lo que no se pide nunca, las marcas entre
// instalaciones y un inicio de sesión como otro usuario.

#include "Esperar.h"
#include "NubePrueba.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"

#include "Dravium/DraviumCliente.h"
#include "Editor/Selectores/EstadoSelectorParametro.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using namespace SelectorParametros;
using Json = nlohmann::ordered_json;

namespace CatalogoNubeTest {

const QString instalacion = u"inst-sel"_s;

QString datos()
{
    return QString::fromUtf8(VELMORA_DIR_DATOS_PRUEBA) + u"/nube/selector.json"_s;
}

class CatalogoNube : public testing::Test
{
protected:
    void SetUp() override
    {
        DraviumCliente::setUrlBase(nube.url());
        MemoriaSelector::instancia().seguirSesion(nullptr);
        MemoriaSelector::instancia().vaciar();
        nube.olvidarPeticiones();
    }
    void TearDown() override
    {
        estados.clear();
        MemoriaSelector::instancia().vaciar();
        // Lo que quede en vuelo termina antes de que se pare el simulador.
        UtilEsperar();
    }
    static void UtilEsperar()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    EstadoSelectorParametro* abrir(OpcionesSelector o = {})
    {
        if (!o.cloud && !sinCloud)
            o.cloud = instalacion;
        if (!o.token && !sinToken)
            o.token = u"tk-sel"_s;
        estados.push_back(std::make_unique<EstadoSelectorParametro>(std::move(o)));
        EstadoSelectorParametro* e = estados.back().get();
        e->_cargar();
        return e;
    }
    // Espera el catálogo con todas sus listas y las lecturas de estado en curso.
    static bool cargado(EstadoSelectorParametro* e)
    {
        return esperarQue([e] {
            const auto& c = e->catalogo();
            if (!c || c->parametros.size() < c->controles.size())
                return false;
            for (const auto& lectura : c->estados)
                if (lectura.isEmpty())
                    return false;
            return true;
        });
    }
    void cerrar(EstadoSelectorParametro* e)
    {
        e->cerrar();
        for (auto it = estados.begin(); it != estados.end(); ++it)
            if (it->get() == e) {
                estados.erase(it);
                break;
            }
    }

    // Peticiones recibidas a una ruta de la API (con su consulta).
    int pedidas(const QString& ruta)
    {
        int n = 0;
        for (const Json& p : nube.peticiones())
            if (QString::fromStdString(p.value("ruta", "")) == ruta)
                ++n;
        return n;
    }
    static QString lista() { return u"/api/public/devices/inst-sel/controls?option=primaryEntity"_s; }
    static QString parametros(const QString& equipo)
    {
        return u"/api/public/devices/inst-sel/controls/"_s + equipo + u"/parameters"_s;
    }
    static QString estado(const QString& equipo) { return parametros(equipo) + u"?property=status"_s; }

    RelojFalso reloj;
    NubePrueba nube{datos()};
    std::vector<std::unique_ptr<EstadoSelectorParametro>> estados;
    bool sinCloud = false;
    bool sinToken = false;
};

QStringList claves(const QList<FilaSelector>& filas)
{
    QStringList r;
    for (const FilaSelector& f : filas)
        r << f.clave();
    return r;
}

QStringList uuids(const QList<ControlDravium>& equipos)
{
    QStringList r;
    for (const ControlDravium& c : equipos)
        r << c.uuid;
    return r;
}

} // namespace CatalogoNubeTest

using namespace CatalogoNubeTest;

TEST_F(CatalogoNube, SeReutilizaA300sJustosYSeRecargaUnMilisegundoDespues)
{
    auto* e = abrir();
    ASSERT_TRUE(cargado(e));
    cerrar(e);
    reloj.avanzar(300s);
    e = abrir();
    ASSERT_TRUE(e->catalogo());
    EXPECT_FALSE(e->catalogo()->caducado());
    EXPECT_EQ(pedidas(lista()), 1);
    cerrar(e);
    reloj.avanzar(1ms);
    e = abrir();
    EXPECT_FALSE(e->catalogo()); // cargando otra vez
    ASSERT_TRUE(cargado(e));
    EXPECT_EQ(pedidas(lista()), 2);
    EXPECT_EQ(pedidas(parametros(u"ctrl-a"_s)), 2);
}

TEST_F(CatalogoNube, DosAperturasPidenUnaListaYUnaDeParametrosPorEquipoYVuelvenAlUltimoVisto)
{
    auto* e = abrir();
    ASSERT_TRUE(cargado(e));
    EXPECT_EQ(e->equipo(), u"ctrl-a"_s);
    e->_verEquipo(u"ctrl-c"_s);
    ASSERT_TRUE(cargado(e));
    cerrar(e);
    reloj.avanzar(60s);
    e = abrir();
    ASSERT_TRUE(e->catalogo());
    EXPECT_EQ(e->equipo(), u"ctrl-c"_s);
    EXPECT_EQ(claves(e->_filas()), (QStringList{u"ctrl-c|1"_s, u"ctrl-c|2"_s}));
    ASSERT_TRUE(cargado(e));
    EXPECT_EQ(pedidas(lista()), 1);
    for (const QString& equipo : {u"ctrl-a"_s, u"ctrl-b"_s, u"ctrl-c"_s})
        EXPECT_EQ(pedidas(parametros(equipo)), 1) << equipo.toStdString();
    // Las lecturas de estado ya hechas también vienen del catálogo; ctrl-b no se llegó a mirar.
    EXPECT_EQ(pedidas(estado(u"ctrl-a"_s)), 1);
    EXPECT_EQ(pedidas(estado(u"ctrl-c"_s)), 1);
    EXPECT_EQ(pedidas(estado(u"ctrl-b"_s)), 0);
    // La lectura une el valor actual al parámetro listado.
    EXPECT_EQ(e->_conEstado(e->_filas().first()).valor, 18);
}

TEST_F(CatalogoNube, ElEquipoRecordadoQueYaNoSeOfreceSeIgnora)
{
    auto* e = abrir();
    ASSERT_TRUE(cargado(e));
    e->_verEquipo(u"ctrl-a"_s);
    cerrar(e);
    e = abrir({.modelo = u"XR60"_s});
    ASSERT_TRUE(e->catalogo());
    EXPECT_EQ(e->equipo(), u"ctrl-b"_s);
}

TEST_F(CatalogoNube, ModeloYAjustablesEnListasCuentasYBusquedas)
{
    auto* e = abrir({.modelo = u"XR75"_s});
    ASSERT_TRUE(cargado(e));
    EXPECT_EQ(uuids(e->_equipos()), (QStringList{u"ctrl-a"_s, u"ctrl-c"_s}));
    EXPECT_EQ(e->recuento().parametros, 11);
    e->cambiarBusqueda(u"PRESIÓN"_s); // solo la central (XR60) tiene presiones
    EXPECT_TRUE(e->_filas().isEmpty());
    EXPECT_EQ(e->recuento().porEquipo, (QList<int>{0, 0}));
    e->cambiarBusqueda(u"consigna"_s);
    EXPECT_EQ(claves(e->_filas()), (QStringList{u"ctrl-a|2"_s, u"ctrl-c|2"_s}));
    cerrar(e);

    e = abrir({.soloAjustables = true});
    ASSERT_TRUE(cargado(e));
    EXPECT_EQ(claves(e->_filas()), (QStringList{u"ctrl-a|2"_s, u"ctrl-a|4"_s}));
    EXPECT_EQ(e->_cuantosFiltro(Filtro::comandos), 0);
    EXPECT_EQ(e->recuento().parametros, 4);
    e->cambiarBusqueda(u"n"_s); // en todos los equipos, y tampoco aparece el comando "Desescarche"
    EXPECT_EQ(claves(e->_filas()), (QStringList{u"ctrl-a|2"_s, u"ctrl-a|4"_s, u"ctrl-b|2"_s, u"ctrl-c|2"_s}));
}

TEST_F(CatalogoNube, UnaListaQueFallaSoloAfectaASuEquipoYRefrescarLoLeeTodo)
{
    nube.falloControl(instalacion, u"ctrl-b"_s, u"500"_s);
    auto* e = abrir();
    ASSERT_TRUE(cargado(e));
    const auto& c = *e->catalogo();
    ASSERT_TRUE(c.parametros.contains(u"ctrl-b"_s));
    EXPECT_FALSE(c.parametros.value(u"ctrl-b"_s).ok());
    EXPECT_TRUE(c.parametros.value(u"ctrl-a"_s).ok());
    EXPECT_EQ(e->recuento().porEquipo, (QList<int>{9, 0, 2}));
    e->cambiarBusqueda(u"valvula"_s); // la de la central no aparece
    EXPECT_EQ(claves(e->_filas()), (QStringList{u"ctrl-a|9"_s}));
    e->borrarBusqueda();

    nube.falloControl(instalacion, u"ctrl-b"_s, QString());
    e->_cargar(true);
    ASSERT_TRUE(cargado(e));
    EXPECT_TRUE(e->catalogo()->parametros.value(u"ctrl-b"_s).ok());
    EXPECT_EQ(e->recuento().porEquipo, (QList<int>{9, 3, 2}));
    EXPECT_EQ(pedidas(lista()), 2);
    EXPECT_EQ(pedidas(parametros(u"ctrl-a"_s)), 2);
    // El catálogo nuevo sustituye al viejo en la memoria.
    EXPECT_EQ(MemoriaSelector::instancia().catalogo(instalacion), e->catalogo());
}

TEST_F(CatalogoNube, UnaLecturaDeEstadoQueFallaNoSeEnsenaYSeLeeOtraVez)
{
    auto* e = abrir();
    ASSERT_TRUE(cargado(e));
    nube.falloControl(instalacion, u"ctrl-c"_s, u"500"_s);
    e->_verEquipo(u"ctrl-c"_s);
    ASSERT_TRUE(esperarQue(
        [&] { return pedidas(estado(u"ctrl-c"_s)) == 1 && !e->catalogo()->estados.contains(u"ctrl-c"_s); }));
    const FilaSelector fila = e->_filas().first();
    EXPECT_FALSE(e->lecturaDe(fila));
    EXPECT_EQ(e->_conEstado(fila).valor, fila.parametro.valor);
    nube.falloControl(instalacion, u"ctrl-c"_s, QString());
    e->_seleccionar(fila);
    ASSERT_TRUE(cargado(e));
    ASSERT_TRUE(e->lecturaDe(fila));
    EXPECT_EQ(e->_conEstado(fila).valor, 18);
    EXPECT_EQ(pedidas(estado(u"ctrl-c"_s)), 2);
    // Leída una vez, ya no se repite.
    e->_seleccionar(e->_filas().at(1));
    EXPECT_EQ(pedidas(estado(u"ctrl-c"_s)), 2);
}

TEST_F(CatalogoNube, CerrarMientrasCargaNoDejaEntradaPeroLasListasDeUnCatalogoHechoLleganIgual)
{
    nube.fallo(instalacion, u"timeout"_s);
    auto* e = abrir();
    ASSERT_TRUE(nube.esperarRetenidas(1));
    cerrar(e);
    nube.fallo(instalacion, QString());
    EXPECT_EQ(nube.soltar(), 1);
    UtilEsperar();
    esperarQue([] { return false; }, 200);
    EXPECT_FALSE(MemoriaSelector::instancia().catalogo(instalacion));

    // Con el catálogo ya hecho, la lista retenida llega después de cerrar y se guarda.
    nube.falloControl(instalacion, u"ctrl-b"_s, u"timeout"_s);
    e = abrir();
    ASSERT_TRUE(esperarQue([e] { return e->catalogo() && e->catalogo()->parametros.size() == 2; }));
    ASSERT_TRUE(nube.esperarRetenidas(1));
    const std::shared_ptr<Catalogo> catalogo = e->catalogo();
    cerrar(e);
    nube.falloControl(instalacion, u"ctrl-b"_s, QString());
    EXPECT_EQ(nube.soltar(), 1);
    ASSERT_TRUE(esperarQue([&] { return catalogo->parametros.contains(u"ctrl-b"_s); }));
    EXPECT_TRUE(catalogo->parametros.value(u"ctrl-b"_s).ok());
    EXPECT_EQ(MemoriaSelector::instancia().catalogo(instalacion), catalogo);
}

// Reabrir el selector antes de que llegue la lista del equipo que se mira: el nuevo comparte el catálogo
// de la memoria y la lista que pidió el anterior, al llegar, también se ve en él (antes se quedaba vacío).
TEST_F(CatalogoNube, UnaListaPedidaPorUnSelectorCerradoSeVeEnElReabierto)
{
    nube.falloControl(instalacion, u"ctrl-a"_s, u"timeout"_s);
    auto* primero = abrir();
    ASSERT_TRUE(
        esperarQue([primero] { return primero->catalogo() && primero->catalogo()->parametros.size() == 2; }));
    ASSERT_TRUE(nube.esperarRetenidas(1));
    cerrar(primero);

    auto* segundo = abrir();
    ASSERT_TRUE(segundo->catalogo());
    ASSERT_EQ(segundo->consulta().equipo, u"ctrl-a"_s);
    EXPECT_TRUE(segundo->_filas().isEmpty());
    QSignalSpy cambios(segundo, &EstadoSelectorParametro::cambiado);

    nube.falloControl(instalacion, u"ctrl-a"_s, QString());
    EXPECT_GE(nube.soltar(), 1);
    ASSERT_TRUE(esperarQue([segundo] { return !segundo->_filas().isEmpty(); }));
    EXPECT_EQ(segundo->_filas().size(), segundo->_de(u"ctrl-a"_s).size());
    EXPECT_GE(cambios.count(), 1);
    EXPECT_EQ(pedidas(parametros(u"ctrl-a"_s)), 1);
}

TEST_F(CatalogoNube, SinUuidOSinTokenNoSePideNada)
{
    sinCloud = true;
    for (const std::optional<QString>& cloud : {std::optional<QString>(), std::optional<QString>(u"   "_s)}) {
        auto* e = abrir({.cloud = cloud});
        EXPECT_TRUE(e->_clave().isEmpty());
        esperarQue([] { return false; }, 100);
        EXPECT_FALSE(e->catalogo());
        EXPECT_FALSE(e->error());
    }
    sinCloud = false;
    sinToken = true;
    auto* e = abrir();
    ASSERT_TRUE(esperarQue([e] { return e->error().has_value(); }));
    EXPECT_EQ(e->error()->motivo, MotivoErrorDravium::sinTokenUsuario);
    EXPECT_TRUE(nube.peticiones().empty());
}

TEST_F(CatalogoNube, MarcasEntreInstalacionesConSuOrigenYLecturaEsperada)
{
    auto* e = abrir({.multiple = true});
    ASSERT_TRUE(cargado(e));
    const FilaSelector propia = e->_filas().at(1);
    e->_alternarMarca(propia);
    const ReferenciaInstalacion otra{u"inst-otra"_s, 7, u"Nave norte"_s};
    e->_mirar(otra);
    EXPECT_EQ(e->_clave(), u"inst-otra"_s);
    ASSERT_TRUE(cargado(e));
    const FilaSelector ajena = e->_filas().first();
    e->_alternarMarca(ajena);
    QSignalSpy elegido(e, &EstadoSelectorParametro::elegido);
    e->intro(); // con marcas, Intro las usa
    ASSERT_TRUE(esperarQue([&] { return elegido.count() == 1; }));
    const auto elecciones = elegido.first().first().value<QList<EleccionParametro>>();
    ASSERT_EQ(elecciones.size(), 2);
    EXPECT_EQ(elecciones[0].control.uuid, u"ctrl-a"_s);
    EXPECT_FALSE(elecciones[0].origen);
    EXPECT_EQ(elecciones[0].parametro.id, 2);
    EXPECT_EQ(elecciones[1].control.uuid, u"ctrl-o"_s);
    ASSERT_TRUE(elecciones[1].origen);
    EXPECT_EQ(elecciones[1].origen->cloud, u"inst-otra"_s);
    EXPECT_EQ(elecciones[1].parametro.valor, 7);
    // La lectura de la instalación que se ve se esperó; la marcada en la propia se devuelve como se listó.
    EXPECT_EQ(pedidas(u"/api/public/devices/inst-otra/controls/ctrl-o/parameters?property=status"_s), 1);
    // El último equipo usado queda recordado en la instalación mirada.
    EXPECT_EQ(MemoriaSelector::instancia().ultimoEquipo(u"inst-otra"_s), u"ctrl-o"_s);
}

// Un inicio de sesión como otro usuario no ve lo que leyó el anterior: la memoria se vacía y el cloud
// vuelve a comprobar el token nuevo.
TEST_F(CatalogoNube, OtroUsuarioLeeDeNuevoYCerrarSesionVaciaLaMemoria)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    servidor.crearUsuario("selector-a@velmora.test", "Selector-A-1");
    servidor.crearUsuario("selector-b@velmora.test", "Selector-B-1");
    ClienteBackend cliente(servidor.url(), servidor.claveAnon(), {});
    MemoriaSelector::instancia().seguirSesion(cliente.auth());
    ASSERT_TRUE(
        esperar(cliente.auth()->iniciarSesionConContrasena(u"selector-a@velmora.test"_s, u"Selector-A-1"_s))
            .ok());
    auto* e = abrir();
    ASSERT_TRUE(cargado(e));
    e->_verEquipo(u"ctrl-c"_s);
    cerrar(e);
    EXPECT_TRUE(MemoriaSelector::instancia().catalogo(instalacion));

    ASSERT_TRUE(
        esperar(cliente.auth()->iniciarSesionConContrasena(u"selector-b@velmora.test"_s, u"Selector-B-1"_s))
            .ok());
    EXPECT_FALSE(MemoriaSelector::instancia().catalogo(instalacion));
    e = abrir({.token = u"tk-otro"_s});
    EXPECT_FALSE(e->catalogo());
    ASSERT_TRUE(cargado(e));
    EXPECT_EQ(e->equipo(), u"ctrl-a"_s); // el equipo que recordaba el otro usuario no cuenta
    EXPECT_EQ(pedidas(lista()), 2);
    cerrar(e);

    (void)esperar(cliente.auth()->cerrarSesion());
    EXPECT_FALSE(MemoriaSelector::instancia().catalogo(instalacion));
    MemoriaSelector::instancia().seguirSesion(nullptr);
}
