// Traer pantallas de otro diagrama sobre una sesión de edición de verdad: el servidor local con sus enlaces
// y diagramas guardados y el simulador del cloud con los equipos de la demostración. Se eligen el diagrama,
// las pantallas y, si hace falta, los equipos, con los diálogos abiertos en un navegador.

#include "ApoyoPantallas.h"
#include "RepositorioPrueba.h"

#include "Diagrama/Documento/ElementoBoton.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Dravium/DraviumCliente.h"
#include "Editor/Reasignar/ComandosReasignar.h"
#include "Editor/Sesion/SesionEdicionDiagrama.h"
#include "Kit/Marco/SnackBarUtils.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;
using namespace ApoyoPantallas;
using namespace RepositorioPrueba;
using Json = nlohmann::ordered_json;

namespace ImportarPantallasTest {

const std::string nubeArenas = "7c1e4a52-0001-4b8e-9a10-5f3c2d1e0001";
const std::string nubePinos = "7c1e4a52-0003-4b8e-9a10-5f3c2d1e0003";
const std::string jsonCentralArenas = "c0a80001-0001-4000-8000-000000000101";
const std::string jsonCentralPinos = "c0a80003-0003-4000-8000-000000000301";

// El diagrama de origen: "Planta" (la inicial) y "Sala" con botones entre ellas, a "Cámaras" (que no se
// trae) y a la inicial; un calculado que usa otro; un equipo de una tercera instalación.
const char* const origen = R"({"version": 1, "pantallaInicialId": "o1",
  "calculados": [
    {"id": "base", "nombre": "Base", "expresion": "a", "entradas": [{"nombre": "a", "fuente": {
      "controlUuid": "c0a80001-0001-4000-8000-000000000101", "parametroId": 2, "nombre": "Presión de descarga",
      "equipo": "Central frigorífica"}}]},
    {"id": "suelto", "nombre": "Suelto", "expresion": "1", "entradas": []},
    {"id": "doble", "nombre": "Doble", "expresion": "b * 2", "entradas": [{"nombre": "b", "fuente": {
      "calculadoId": "base", "nombre": "Base"}}]}],
  "controlesAjenos": {"c0a80002-0002-4000-8000-000000000201": {"cloud": "7c1e4a52-0002-4b8e-9a10-5f3c2d1e0002"}},
  "pantallas": [
    {"id": "o1", "nombre": "Planta", "elementos": [
      {"id": "t1", "tipo": "parametro", "x": 10, "y": 10, "ancho": 200, "alto": 60,
       "controlUuid": "c0a80001-0001-4000-8000-000000000101", "parametroId": 1,
       "nombre": "Temperatura de aspiración", "equipo": "Central frigorífica"},
      {"id": "b1", "tipo": "boton", "x": 10, "y": 100, "ancho": 120, "alto": 40, "texto": "A sala",
       "accion": {"tipo": "irAPantalla", "pantallaId": "o2"}}]},
    {"id": "o2", "nombre": "Sala", "elementos": [
      {"id": "b2", "tipo": "boton", "x": 10, "y": 10, "ancho": 120, "alto": 40, "texto": "Inicio",
       "accion": {"tipo": "irAPantalla", "pantallaId": "o1"}},
      {"id": "b3", "tipo": "boton", "x": 10, "y": 60, "ancho": 120, "alto": 40, "texto": "Cámaras",
       "accion": {"tipo": "irAPantalla", "pantallaId": "o3"}},
      {"id": "c1", "tipo": "parametro", "x": 10, "y": 120, "ancho": 200, "alto": 60, "calculadoId": "doble"},
      {"id": "m1", "tipo": "parametro", "x": 10, "y": 200, "ancho": 200, "alto": 60,
       "controlUuid": "c0a80002-0002-4000-8000-000000000201", "parametroId": 21}]},
    {"id": "o3", "nombre": "Cámaras", "elementos": []}]})";

// El navegador y su reloj falso antes que el cliente, como en la barra: se van después que él.
class Importar : public ConNavegador, public RepositorioDiagramas
{
protected:
    void SetUp() override
    {
        ServidorBackendPrueba::usarDispositivosNube(std::string(VELMORA_RAIZ_FUENTES) +
                                                    "/devstack/nube/dispositivos.json");
        RepositorioDiagramas::SetUp();
        auto& servidor = ServidorBackendPrueba::instancia();
        DraviumCliente::setUrlBase(QUrl(servidor.urlNube()));
        // El enlace que se edita es de Los Pinos; su documento ya tiene una pantalla "Sala".
        instalacionDe(_enlace, nubePinos);
        sql("UPDATE public.usuarios SET cloud_dravium_token = 'nube-token-admin' WHERE id = '" + _usuario +
            "' RETURNING id");
        ASSERT_TRUE(
            esperar(
                _repositorio->guardar(
                    _enlace,
                    Diagrama::desdeJson(Json::parse(
                        R"({"version": 1, "pantallaInicialId": "d1", "pantallas": [{"id": "d1", "nombre": "Inicio"},
               {"id": "d2", "nombre": "Sala"}]})")),
                    u""_s))
                .ok());
    }
    void TearDown() override { sesion.reset(); }

    // Un enlace nuevo, con su instalación en el cloud dado, y su diagrama guardado.
    qint64 enlaceCon(const std::string& nombre, const std::string& cloud)
    {
        const qint64 enlace = std::stoll(
            sql("WITH i AS (INSERT INTO public.instalaciones (nombre, cloud_dravium_uuid) VALUES ('" +
                nombre + "', '" + cloud +
                "') RETURNING id) INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo) "
                "SELECT id, 'Origen " +
                nombre + "' FROM i RETURNING id"));
        EXPECT_TRUE(
            esperar(_repositorio->guardar(enlace, Diagrama::desdeJson(Json::parse(origen)), u""_s)).ok());
        return enlace;
    }
    void instalacionDe(qint64 enlace, const std::string& cloud)
    {
        sql("UPDATE public.instalaciones SET cloud_dravium_uuid = '" + cloud +
            "' WHERE id = (SELECT instalacion_id FROM public.instalaciones_enlaces WHERE id = " +
            std::to_string(enlace) + ") RETURNING id");
    }

    void abrirSesion()
    {
        PreguntasSesionEdicion p;
        p.avisarError = [this](QString t) { errores.append(t); };
        p.avisarExito = [](QString) {};
        p.cerrar = [](bool) {};
        sesion = std::make_unique<SesionEdicionDiagrama>(_cliente.get(), _enlace, std::move(p));
        QCoro::waitFor(sesion->cargar());
        ASSERT_TRUE(sesion->controlador());
        montar(QSize(1300, 900));
        ASSERT_TRUE(esperarA([this] { return sesion->controlador()->pruebas().catalogo().has_value(); }));
    }
    bool esperarA(const std::function<bool()>& cumple)
    {
        return reloj.esperarAcompasado(cumple, std::chrono::seconds(15));
    }
    // Empieza a traer y elige el diagrama del enlace y las pantallas dadas.
    std::shared_ptr<Respuesta<bool>> traer(qint64 enlace, const QStringList& pantallas)
    {
        auto hecho = lanzar(marcarFin(ComandosReasignar::importarPantallas(pagina, sesion.get())));
        const QString fila = u"filaDiagrama_"_s + QString::number(enlace);
        EXPECT_TRUE(esperarA([&] { return enDialogo(fila) != nullptr; }));
        avanzar(400ms);
        pulsar(fila);
        EXPECT_TRUE(esperarA([&] { return enDialogo(u"dialogoPantallas"_s) != nullptr; }));
        avanzar(400ms);
        for (const QString& id : pantallas)
            pulsar(u"tarjetaEleccion_"_s + id);
        pulsar(u"aceptarPantallas"_s);
        return hecho;
    }
    static QCoro::Task<bool> marcarFin(QCoro::Task<> tarea)
    {
        co_await std::move(tarea);
        co_return true;
    }
    bool dialogoReasignar()
    {
        return esperarA(
            [this] { return enDialogo(u"filasReasignar"_s) || enDialogo(u"mensajeReasignar"_s); });
    }
    EditorDiagramaController* c() const { return sesion->controlador(); }
    QStringList nombres() const
    {
        QStringList r;
        for (const PantallaDiagrama& p : c()->diagrama()->pantallas())
            r << p.nombre();
        return r;
    }
    const PantallaDiagrama& pantalla(const QString& nombre) const
    {
        for (const PantallaDiagrama& p : c()->diagrama()->pantallas())
            if (p.nombre() == nombre)
                return p;
        throw std::runtime_error("sin pantalla");
    }
    int avisos() const
    {
        return static_cast<int>(
            navegador.findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)).size());
    }

    std::unique_ptr<SesionEdicionDiagrama> sesion;
    QStringList errores;
};

} // namespace ImportarPantallasTest

using namespace ImportarPantallasTest;

TEST_F(Importar, DeLaMismaInstalacionSinDialogoConSusBotonesYCalculados)
{
    const qint64 mismo = enlaceCon("Los Pinos bis", nubePinos);
    abrirSesion();
    const int pasos = static_cast<int>(nombres().size());
    auto hecho = traer(mismo, {u"o1"_s, u"o2"_s});
    ASSERT_TRUE(esperarA([&] { return hecho->terminada; }));
    EXPECT_FALSE(enDialogo(u"dialogoReasignar"_s));
    // En su orden, tras la pantalla actual; "Sala" ya existía.
    EXPECT_EQ(nombres(), (QStringList{u"Inicio"_s, u"Planta"_s, u"Sala 2"_s, u"Sala"_s}));
    EXPECT_EQ(c()->pantalla().nombre(), u"Planta"_s);
    const PantallaDiagrama& planta = pantalla(u"Planta"_s);
    const PantallaDiagrama& sala = pantalla(u"Sala 2"_s);
    // Los botones: a la copia de "Sala", a la inicial de este documento y, el de "Cámaras", sin destino.
    const auto accionDe = [](const PantallaDiagrama& p, const QString& texto) -> QString {
        for (const PunteroElemento& e : p.elementos())
            if (const auto* b = dynamic_cast<const ElementoBoton*>(e.get()); b && b->texto() == texto)
                return b->accion().pantallaId().value_or(QString());
        return u"?"_s;
    };
    EXPECT_EQ(accionDe(planta, u"A sala"_s), sala.id());
    EXPECT_EQ(accionDe(sala, u"Inicio"_s), u"d1"_s);
    EXPECT_EQ(accionDe(sala, u"Cámaras"_s), QString());
    // El calculado usado solo a través de otro también llega; el suelto no.
    QStringList calculados;
    for (const ParametroCalculado& k : c()->diagrama()->calculados())
        calculados << k.id();
    EXPECT_EQ(calculados, (QStringList{u"base"_s, u"doble"_s}));
    // El equipo de la tercera instalación viene con su entrada de ajenos.
    ASSERT_EQ(c()->diagrama()->controlesAjenos().size(), 1);
    // Un solo paso lo deshace todo.
    c()->deshacer();
    EXPECT_EQ(static_cast<int>(nombres().size()), pasos);
    EXPECT_TRUE(c()->diagrama()->calculados().isEmpty());
    EXPECT_TRUE(c()->diagrama()->controlesAjenos().isEmpty());
}

TEST_F(Importar, DeOtraInstalacionReasignaYApuntaElCloudDeOrigen)
{
    const qint64 otro = enlaceCon("Las Arenas", nubeArenas);
    abrirSesion();
    auto hecho = traer(otro, {u"o1"_s});
    ASSERT_TRUE(dialogoReasignar());
    avanzar(600ms);
    pulsar(u"aplicarReasignar"_s);
    ASSERT_TRUE(esperarA([&] { return hecho->terminada; }));
    const Json planta = pantalla(u"Planta"_s).aJson();
    const Json& t1 = planta["elementos"][0];
    EXPECT_EQ(t1["controlUuid"], jsonCentralPinos);
    EXPECT_EQ(t1["parametroId"], 31);
    EXPECT_EQ(sesion->cloudsOrigen().value(QString::fromStdString(jsonCentralPinos)),
              QString::fromStdString(nubeArenas));
    EXPECT_EQ(avisos(), 1);
}

TEST_F(Importar, SinCatalogoSiemprePreguntaYTraerSinReasignarLoDejaMarcado)
{
    const qint64 otro = enlaceCon("Las Arenas", nubeArenas);
    abrirSesion();
    const std::optional<CatalogoInstalacion> catalogo = c()->pruebas().catalogo();

    // "Cámaras" no apunta a ningún equipo: con el catálogo se trae sin preguntar.
    auto vacia = traer(otro, {u"o3"_s});
    ASSERT_TRUE(esperarA([&] { return vacia->terminada; }));
    EXPECT_EQ(c()->pantalla().nombre(), u"Cámaras"_s);

    // Sin catálogo no se sabe qué falta: pregunta siempre, y "Traer sin reasignar" la trae igual, sin aviso.
    c()->pruebas().fijarCatalogo(std::nullopt);
    auto otraVacia = traer(otro, {u"o3"_s});
    ASSERT_TRUE(dialogoReasignar());
    avanzar(600ms);
    pulsar(u"secundarioReasignar"_s);
    ASSERT_TRUE(esperarA([&] { return otraVacia->terminada; }));
    EXPECT_EQ(c()->pantalla().nombre(), u"Cámaras 2"_s);
    EXPECT_EQ(avisos(), 0);

    // La central de Las Arenas, sin reasignar: llega como estaba, sin aviso, y su elemento queda pendiente.
    c()->pruebas().fijarCatalogo(catalogo);
    auto planta = traer(otro, {u"o1"_s});
    ASSERT_TRUE(dialogoReasignar());
    avanzar(600ms);
    pulsar(u"secundarioReasignar"_s);
    ASSERT_TRUE(esperarA([&] { return planta->terminada; }));
    const PantallaDiagrama& traida = pantalla(u"Planta"_s);
    EXPECT_EQ(traida.aJson()["elementos"][0]["controlUuid"], jsonCentralArenas);
    EXPECT_EQ(c()->pruebas().pendientesDe(traida.elementos()[0]), 1);
    EXPECT_EQ(avisos(), 0);
    // Sigue apuntando a Las Arenas, y la sesión lo recuerda para reasignarlo después.
    EXPECT_EQ(sesion->cloudsOrigen().value(QString::fromStdString(jsonCentralArenas)),
              QString::fromStdString(nubeArenas));
}

TEST_F(Importar, ReasignarLoPendienteYUnaPantallaConSusEquiposPropios)
{
    const qint64 otro = enlaceCon("Las Arenas", nubeArenas);
    abrirSesion();
    auto traida = traer(otro, {u"o1"_s});
    ASSERT_TRUE(dialogoReasignar());
    avanzar(600ms);
    pulsar(u"secundarioReasignar"_s);
    ASSERT_TRUE(esperarA([&] { return traida->terminada; }));
    ASSERT_EQ(c()->pruebas().elementosPendientes().size(), 1);

    // Todo el documento: la central pasa a la de Los Pinos con su parámetro, en un paso que se deshace.
    auto todo = lanzar(marcarFin(ComandosReasignar::reasignarPendientes(pagina, sesion.get())));
    ASSERT_TRUE(dialogoReasignar());
    avanzar(600ms);
    EXPECT_EQ(marco()->findChild<QLabel*>(u"resumenReasignar"_s)->text(),
              u"Se reasignan los 1 parámetros."_s);
    pulsar(u"aplicarReasignar"_s);
    ASSERT_TRUE(esperarA([&] { return todo->terminada; }));
    EXPECT_EQ(pantalla(u"Planta"_s).aJson()["elementos"][0]["controlUuid"], jsonCentralPinos);
    EXPECT_TRUE(c()->pruebas().elementosPendientes().isEmpty());
    c()->deshacer();
    EXPECT_EQ(pantalla(u"Planta"_s).aJson()["elementos"][0]["controlUuid"], jsonCentralArenas);
    c()->rehacer();

    // Una pantalla, con sus equipos de aquí listados y asignados a sí mismos.
    auto una = lanzar(
        marcarFin(ComandosReasignar::reasignarPantalla(pagina, sesion.get(), pantalla(u"Planta"_s).id())));
    ASSERT_TRUE(dialogoReasignar());
    avanzar(600ms);
    EXPECT_EQ(marco()->findChild<QLabel*>(u"resumenReasignar"_s)->text(),
              u"Se reasignan los 1 parámetros."_s);
    const auto filas =
        dialogo()->findChildren<QWidget*>(u"filaReasignar_"_s + QString::fromStdString(jsonCentralPinos));
    EXPECT_EQ(filas.size(), 1);
    pulsar(u"secundarioReasignar"_s);
    ASSERT_TRUE(esperarA([&] { return una->terminada; }));
}

// El acceso guardado de la sesión se da entero a cada uno que lo pide, no solo al primero.
TEST_F(Importar, ElAccesoGuardadoSeDaEnteroCadaVez)
{
    abrirSesion();
    for (int i = 0; i < 3; ++i) {
        const auto a = esperar(sesion->acceso());
        ASSERT_TRUE(a);
        EXPECT_EQ(a->cloudUuid, QString::fromStdString(nubePinos)) << i;
        EXPECT_EQ(a->token, u"nube-token-admin"_s) << i;
    }
}
