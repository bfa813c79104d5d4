// La vista del diagrama de un enlace contra el servidor local del backend y el simulador del cloud, con
// el reloj simulado: los cinco estados, el asa, las escrituras desde el diagrama (confirmada, no
// aplicada a los 180 s, rechazada por el cloud, fuera de rango) y el sondeo que se para y vuelve con la
// pestaña sin recargar el documento.

#include "ApoyoEnlace.h"

#include "Diagrama/Escena/ElementoDiagramaWidget.h"
#include "Diagrama/Escena/PantallaDiagramaWidget.h"
#include "Diagrama/Formulas/ReferenciasDiagrama.h"
#include "Dravium/DraviumCliente.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/GestorEnlacesRepositorio.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"
#include "Vivo/Controles/ControlesController.h"
#include "Vivo/Controles/DialogosEscritura.h"
#include "Vivo/Valores/PrecargadorDiagrama.h"
#include "Vivo/Vencimiento/VencimientoDiagrama.h"
#include "Vivo/Visor/DiagramaEnlaceController.h"
#include "Vivo/Visor/DiagramaEnlaceVista.h"
#include "Vivo/Visor/DiagramaVisor.h"
#include "Vivo/Visor/DialogoValor.h"
#include "Vivo/Visor/ParametroVivo.h"
#include "Vivo/Visor/PlanificacionEnlace.h"
#include "Vivo/Visor/ValoresVivos.h"
#include "Vivo/Visor/VisorEnlaceController.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "LecturasConfirmacion.h"
#include "NubePrueba.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>

#include <QFile>
#include <set>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Estado = DiagramaEnlaceVista::Estado;

namespace EnlaceDiagramaTestInterno {

// La ficha de la instalación, como la lee el gestor de enlaces que abre la vista.
QCoro::Task<ResultadoBackend<std::optional<Tarjeta>>> leerInstalacion(QPointer<ClienteBackend> cliente,
                                                                      qint64 enlaceId)
{
    GestorEnlacesRepositorio repositorio(cliente);
    co_return co_await repositorio.instalacionDeEnlace(enlaceId);
}

class EnlaceDiagrama : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ServidorBackendPrueba::instancia().crearUsuario("eva.enlace@velmora.test", "Secreto-1", "admin",
                                                        "Eva Enlace");
    }

    EnlaceDiagrama() : nube(QString::fromUtf8(VELMORA_DIR_DATOS_PRUEBA) + u"/nube/enlace.json"_s)
    {
        DraviumCliente::setUrlBase(nube.url());
    }

    void SetUp() override
    {
        auto& bd = BaseDatosPrueba::instancia();
        instalacion = std::stoll(bd.consultar("INSERT INTO public.instalaciones (nombre, cloud_dravium_uuid) "
                                              "VALUES ('Enlace vivo', 'disp-e') RETURNING id")[0][0]);
        enlace = std::stoll(bd.consultar("INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo) "
                                         "VALUES ($1, 'Sala') RETURNING id",
                                         {std::to_string(instalacion)})[0][0]);
        ClienteBackend::Opciones opciones;
        opciones.tiempoLimiteMs = 10000;
        backend = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), opciones);
        ASSERT_TRUE(
            esperar(backend->auth()->iniciarSesionConContrasena(u"eva.enlace@velmora.test"_s, u"Secreto-1"_s))
                .ok());
        navegador = std::make_unique<Navegador>();
        pagina = new QWidget;
        navegador->empujar(pagina, Transicion::ninguna());
        UtilWidgets::mostrar(navegador.get(), QSize(1280, 800));
    }

    void TearDown() override
    {
        vista.reset();
        navegador.reset();
        asentar();
    }

    void publicar(const std::string& contenido)
    {
        BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.diagramas (enlace_id, contenido) VALUES ($1, $2::jsonb) RETURNING enlace_id",
            {std::to_string(enlace), contenido});
    }

    DiagramaEnlaceVista::Parametros parametros()
    {
        DiagramaEnlaceVista::Parametros p;
        p.controlador = &asa;
        p.enlaceId = enlace;
        p.titulo = u"Sala"_s;
        p.instalacionId = instalacion;
        p.cloudUuid = u"disp-e"_s;
        p.token = u"token-e"_s;
        p.puedeVerAlarmas = true;
        p.puedeEscribir = true;
        p.activo = true;
        p.esAdmin = true;
        return p;
    }

    void abrir(DiagramaEnlaceVista::Parametros p, ClienteBackend* cliente = nullptr)
    {
        DiagramaEnlaceVista::Dependencias d;
        d.datos = new VisorEnlaceController(cliente ? cliente : backend.get());
        d.leerInstalacion = [c = QPointer<ClienteBackend>(d.datos->cliente())](qint64 id) {
            return leerInstalacion(c, id);
        };
        d.sinIconos = true;
        vista = std::make_unique<DiagramaEnlaceVista>(std::move(p), d, pagina);
        vista->setGeometry(pagina->rect());
        vista->show();
    }

    // Abre y espera a que la vista salga de "cargando" y, con controles, a su primera carga.
    void abrirYCargar(DiagramaEnlaceVista::Parametros p)
    {
        abrir(std::move(p));
        ASSERT_TRUE(esperarQue([&] { return vista->estado() != Estado::cargando; }));
        if (vista->controles()) {
            ASSERT_TRUE(esperarQue([&] { return vista->controles()->cargado(); }));
        }
        asentar();
    }

    // Adelanta el reloj simulado y el del cloud.
    void avanzar(std::chrono::milliseconds ms)
    {
        nube.avanzarReloj(ms.count());
        reloj.avanzar(ms);
    }

    // Deja terminar transiciones y borrados diferidos: 400 ms a saltos de 100 ms, un fotograma por salto
    // como el reloj real con el bucle ocupado.
    void asentar()
    {
        for (int i = 0; i < 4; ++i) {
            reloj.saltar(100ms);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            UtilWidgets::procesar(5);
        }
    }

    int peticionesCon(const QString& trozo)
    {
        int n = 0;
        for (const auto& p : nube.peticiones())
            if (QString::fromStdString(p.value("ruta", std::string())).contains(trozo))
                ++n;
        return n;
    }

    QStringList mensajes()
    {
        QStringList textos;
        for (QWidget* w : navegador->overlay()->entradas()) {
            if (w->objectName() != QLatin1String(SnackBarUtils::nombreTarjeta))
                continue;
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text().size() > 1)
                    textos << l->text();
        }
        return textos;
    }

    DialogoValor* dialogoValor() const { return navegador->findChild<DialogoValor*>(); }
    QWidget* confirmacion() const
    {
        return navegador->findChild<QWidget*>(QString::fromLatin1(DialogosEscritura::nombreConfirmacion));
    }
    void confirmar(bool si)
    {
        ASSERT_TRUE(esperarQue([&] { return confirmacion() != nullptr; }));
        auto* b =
            confirmacion()->findChild<QPushButton*>(si ? u"aceptarEscritura"_s : u"cancelarEscritura"_s);
        ASSERT_TRUE(b);
        b->click();
        asentar();
    }

    // Toca un elemento de la pantalla mostrada con un clic de verdad en su centro.
    void tocar(QPointF centro)
    {
        DiagramaVisor* visor = vista->visor();
        ASSERT_TRUE(visor);
        const double dpr = visor->lienzo()->devicePixelRatioF();
        const QPoint p = (visor->lienzo()->escena().base().map(centro) / dpr).toPoint();
        UtilWidgets::clic(visor->lienzo(), p);
        UtilWidgets::procesar(5);
    }

    // Escribe `texto` en el diálogo del valor abierto y lo acepta.
    void escribirEnDialogo(const QString& texto)
    {
        ASSERT_TRUE(esperarQue([&] { return dialogoValor() != nullptr; }));
        asentar();
        dialogoValor()->campo()->setText(texto);
        dialogoValor()->aceptar();
        asentar();
    }

    const ConfirmacionEscritura* confirmacionDe(qint64 id)
    {
        return vista->controles() ? vista->controles()->confirmacionDe(u"eq-1"_s, id).get() : nullptr;
    }

    // Sigue una escritura lectura a lectura mientras `pendiente`; `simulador` lleva el reloj del equipo.
    void seguirLecturas(const std::function<bool()>& pendiente, NubePrueba& simulador)
    {
        seguirLecturasConfirmacion(reloj, simulador, pendiente);
    }
    void seguirHastaResolver(qint64 id)
    {
        seguirLecturas(
            [&] { return confirmacionDe(id) && confirmacionDe(id)->fase == FaseConfirmacion::pendiente; },
            nube);
    }

    RelojFalso reloj;
    ServidorBackendPrueba& servidor = ServidorBackendPrueba::instancia();
    NubePrueba nube;
    std::unique_ptr<ClienteBackend> backend;
    std::unique_ptr<Navegador> navegador;
    QWidget* pagina = nullptr;
    DiagramaEnlaceController asa;
    std::unique_ptr<DiagramaEnlaceVista> vista;
    long long instalacion = 0;
    long long enlace = 0;
};

// Sin fila, sin pantallas, versión 2 y un documento de verdad.
struct CasoEstado
{
    const char* nombre;
    int forma; // 0 sin fila, 1 sin pantallas, 2 versión 2, 3 documento
    Estado estado;
    bool puedeEditar;
    bool conControles;
    const char* clave;
};

class EstadosEnlace : public EnlaceDiagrama, public ::testing::WithParamInterface<CasoEstado>
{
};

TEST_P(EstadosEnlace, CadaDocumentoDaSuEstadoYElAsaLoAnuncia)
{
    const CasoEstado caso = GetParam();
    if (caso.forma == 1)
        publicar(R"({"version":1,"pantallas":[]})");
    else if (caso.forma == 2)
        publicar(ApoyoEnlace::documento(instalacion, 2));
    else if (caso.forma == 3)
        publicar(ApoyoEnlace::documento(instalacion));
    int avisos = 0;
    // Ligada a un objeto de la prueba: el asa sigue avisando en TearDown, cuando `avisos` ya no existe.
    QObject ambito;
    QObject::connect(&asa, &DiagramaEnlaceController::cambiado, &ambito, [&] { ++avisos; });
    abrirYCargar(parametros());
    EXPECT_EQ(vista->estado(), caso.estado);
    ASSERT_TRUE(esperarQue([&] { return asa.puedeEditar() == caso.puedeEditar; }));
    EXPECT_EQ(asa.vacio(), caso.estado == Estado::vacio);
    EXPECT_EQ(asa.listo(), caso.estado == Estado::listo);
    EXPECT_GT(avisos, 0);
    EXPECT_EQ(vista->controles() != nullptr, caso.conControles);
    EXPECT_EQ(vista->alarmas() != nullptr, caso.conControles);
    EXPECT_EQ(vista->precargador() != nullptr, caso.forma == 1 || caso.forma == 3);
    EXPECT_NE(vista->findChild<QWidget*>(QString::fromUtf8(caso.clave)), nullptr);
    if (caso.forma == 2) {
        // Se queda con el documento y su proporción, pero no pregunta al cloud.
        ASSERT_TRUE(vista->documento());
        EXPECT_EQ(vista->documento()->version(), 2);
        EXPECT_DOUBLE_EQ(vista->proporcion(), 16.0 / 9.0);
        avanzar(30s);
        EXPECT_EQ(peticionesCon(u"/devices/"_s), 0);
    }
    // Sin vista, el asa no ofrece nada.
    vista.reset();
    EXPECT_FALSE(asa.puedeEditar());
    EXPECT_FALSE(asa.listo());
}

INSTANTIATE_TEST_SUITE_P(Casos, EstadosEnlace,
                         ::testing::Values(CasoEstado{"sinFila", 0, Estado::vacio, true, false, "vacio"},
                                           CasoEstado{"sinPantallas", 1, Estado::vacio, true, false, "vacio"},
                                           CasoEstado{"version2", 2, Estado::incompatible, false, false,
                                                      "incompatible"},
                                           CasoEstado{"documento", 3, Estado::listo, true, true, "listo"}),
                         [](const auto& info) { return std::string(info.param.nombre); });

QCoro::Task<bool> sinPublicarEnElEditor()
{
    co_return false;
}

// El asa abre el editor por lo que su vista le dio, con el enlace y el título de la vista; suelta la vista,
// ni abre ni exporta nada.
TEST_F(EnlaceDiagrama, ElAsaAbreElEditorDeSuVistaYSinVistaNoHaceNada)
{
    QList<std::pair<qint64, QString>> abiertos;
    DiagramaEnlaceVista::Dependencias d;
    d.datos = new VisorEnlaceController(backend.get());
    d.sinIconos = true;
    d.abrirEditor = [&abiertos](QWidget*, qint64 id, QString titulo) {
        abiertos.append({id, titulo});
        return sinPublicarEnElEditor();
    };
    vista = std::make_unique<DiagramaEnlaceVista>(parametros(), d, pagina);
    vista->show();
    ASSERT_TRUE(esperarQue([&] { return vista->estado() != Estado::cargando && asa.puedeEditar(); }));
    EXPECT_TRUE(asa.conVista());
    QCoro::waitFor(asa.abrirEditor());
    EXPECT_EQ(abiertos, (QList<std::pair<qint64, QString>>{{enlace, u"Sala"_s}}));

    vista.reset();
    EXPECT_FALSE(asa.conVista());
    QCoro::waitFor(asa.abrirEditor());
    QCoro::waitFor(asa.exportar(pagina));
    EXPECT_EQ(abiertos.size(), 1);
}

TEST_F(EnlaceDiagrama, ElControladorDelVisorLeeElDocumentoPublicadoOLaFalta)
{
    VisorEnlaceController datos(backend.get());
    EXPECT_EQ(datos.cliente(), backend.get());
    const auto sinFila = esperar(datos.cargar(enlace));
    ASSERT_TRUE(sinFila.ok()) << sinFila.error().toStdString();
    EXPECT_FALSE(sinFila.valor().has_value());
    publicar(ApoyoEnlace::documento(instalacion, 2));
    const auto leido = esperar(datos.cargar(enlace));
    ASSERT_TRUE(leido.ok()) << leido.error().toStdString();
    ASSERT_TRUE(leido.valor().has_value());
    EXPECT_EQ(leido.valor()->version(), 2);
    ASSERT_TRUE(datos.lectorArchivos());
    EXPECT_EQ(datos.lectorArchivos(), datos.lectorArchivos());
}

TEST_F(EnlaceDiagrama, ElControladorDelVisorDaElFalloSinServidorOSinCliente)
{
    ClienteBackend::Opciones opciones;
    opciones.tiempoLimiteMs = 5000;
    ClienteBackend muerto(u"http://127.0.0.1:1"_s, servidor.claveAnon(), opciones);
    VisorEnlaceController sinServidor(&muerto);
    const auto r = esperar(sinServidor.cargar(enlace));
    ASSERT_FALSE(r.ok());
    EXPECT_FALSE(r.error().isEmpty());

    auto cliente = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), opciones);
    VisorEnlaceController sinCliente(cliente.get());
    cliente.reset();
    const auto s = esperar(sinCliente.cargar(enlace));
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error(), u"sin cliente del backend"_s);
}

TEST_F(EnlaceDiagrama, UnaCargaDeMasDe20SDaErrorYReintentarVuelveACargar)
{
    // Un backend que acepta la conexión y nunca contesta.
    QTcpServer mudo;
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> conexiones;
    QObject::connect(&mudo, &QTcpServer::newConnection, [&] {
        while (mudo.hasPendingConnections())
            conexiones << mudo.nextPendingConnection();
    });
    ClienteBackend::Opciones opciones;
    opciones.tiempoLimiteMs = 60000;
    ClienteBackend lento(u"http://127.0.0.1:"_s + QString::number(mudo.serverPort()), servidor.claveAnon(),
                         opciones);
    auto p = parametros();
    p.esAdmin = false;
    abrir(p, &lento);
    ASSERT_TRUE(esperarQue([&] { return !conexiones.isEmpty(); }));
    EXPECT_EQ(vista->estado(), Estado::cargando);
    avanzar(19s);
    UtilWidgets::procesar(20);
    EXPECT_EQ(vista->estado(), Estado::cargando);
    avanzar(1s);
    ASSERT_TRUE(esperarQue([&] { return vista->estado() == Estado::error; }));
    // El indicador de carga se desvanece sobre el aviso en 250 ms.
    ASSERT_TRUE(vista->fundidoSaliente());
    avanzar(300ms);
    UtilWidgets::procesar(20);
    EXPECT_FALSE(vista->fundidoSaliente());
    auto* reintentar = vista->findChild<QPushButton*>(u"reintentar"_s);
    ASSERT_TRUE(reintentar);
    EXPECT_EQ(reintentar->text().mid(1).trimmed(), u"Reintentar"_s);
    const auto* titulo = vista->findChild<QLabel*>(u"tituloAviso"_s);
    ASSERT_TRUE(titulo);
    EXPECT_EQ(titulo->text(), u"No se pudo cargar el diagrama"_s);
    const int antes = static_cast<int>(conexiones.size());
    reintentar->click();
    EXPECT_EQ(vista->estado(), Estado::cargando);
    // Una segunda petición (quizá por la misma conexión): vuelve a agotarse.
    avanzar(20s);
    ASSERT_TRUE(esperarQue([&] { return vista->estado() == Estado::error; }));
    EXPECT_GE(conexiones.size(), antes);
    // Al volver a la aplicación tras una carga fallida, carga otra vez sola.
    vista->alVolver();
    EXPECT_EQ(vista->estado(), Estado::cargando);
    vista.reset();
}

TEST_F(EnlaceDiagrama, ValoresVivosDeParametrosCalculadosYAlarmas)
{
    publicar(ApoyoEnlace::documento(instalacion));
    abrirYCargar(parametros());
    ASSERT_EQ(vista->estado(), Estado::listo);
    ASSERT_TRUE(esperarQue(
        [&] { return vista->alarmas()->valor(ReferenciaParametro::deAlarmas(instalacion)).has_value(); }));
    UtilWidgets::procesar(20);
    const ValoresVivos* v = vista->valores();
    ASSERT_TRUE(v);
    const auto temperatura = ReferenciaParametro::deParametro(u"eq-1"_s, 1);
    EXPECT_EQ(v->valor(temperatura), 4.5);
    EXPECT_EQ(v->texto(temperatura), u"4.5 °C"_s);
    EXPECT_EQ(v->unidad(temperatura), u"°C"_s);
    // 4.5 · 2 / 3.6 = 2.5 con un decimal y su unidad.
    const auto calculado = ReferenciaParametro::deCalculado(u"k"_s);
    EXPECT_EQ(v->texto(calculado), u"2.5 bar"_s);
    EXPECT_EQ(v->texto(calculado, std::nullopt, false), u"2.5"_s);
    EXPECT_EQ(v->unidad(calculado), u"bar"_s);
    const auto alarmas = ReferenciaParametro::deAlarmas(instalacion);
    EXPECT_EQ(v->texto(alarmas), u"1 alarma"_s);
    EXPECT_EQ(v->unidad(alarmas), QString());
    EXPECT_EQ(v->texto(ReferenciaParametro::deParametro(u"eq-1"_s, 99)), std::nullopt);
}

TEST_F(EnlaceDiagrama, UnaConsignaEscritaDesdeElDiagramaSeConfirmaLeyendoElEquipo)
{
    publicar(ApoyoEnlace::documento(instalacion));
    abrirYCargar(parametros());
    ASSERT_EQ(vista->estado(), Estado::listo);
    tocar({80 + 210, 80 + 55});
    escribirEnDialogo(u"21,5"_s);
    ASSERT_TRUE(esperarQue([&] { return confirmacion() != nullptr; }));
    const auto* ahora = confirmacion()->findChild<QLabel*>(u"cajaAhora"_s);
    const auto* nuevo = confirmacion()->findChild<QLabel*>(u"cajaNuevo"_s);
    ASSERT_TRUE(ahora && nuevo);
    EXPECT_EQ(ahora->text(), u"Ahora\n20 °C"_s);
    EXPECT_EQ(nuevo->text(), u"Nuevo\n21.5 °C"_s);
    EXPECT_EQ(confirmacion()->findChild<QLabel*>(u"tituloEscritura"_s)->text(), u"¿Aplicar la consigna?"_s);
    EXPECT_EQ(confirmacion()->findChild<QLabel*>(u"parametroEscritura"_s)->text(), u"Consigna cámara"_s);
    confirmar(true);
    ASSERT_TRUE(esperarQue(
        [&] { return mensajes().contains(u"Enviado · esperando a que el equipo lo confirme"_s); }));
    EXPECT_EQ(peticionesCon(u"/controls/eq-1/parameters/5"_s), 1);
    ASSERT_TRUE(confirmacionDe(5));
    seguirHastaResolver(5);
    ASSERT_TRUE(confirmacionDe(5));
    EXPECT_EQ(confirmacionDe(5)->fase, FaseConfirmacion::confirmada);
    EXPECT_EQ(vista->controles()->parametro(u"eq-1"_s, 5)->valor, 21.5);
    // La insignia de la vista del parámetro lee esa confirmación.
    const auto* elemento = vista->visor()->lienzo()->escena().nodoEn({290, 135});
    ASSERT_TRUE(elemento);
    const ParametroVivo* vivo = nullptr;
    for (const auto& h : elemento->hijos())
        if (auto* pv = dynamic_cast<const ParametroVivo*>(h.get()))
            vivo = pv;
    ASSERT_TRUE(vivo);
    EXPECT_EQ(vivo->estado().confirmacion.get(), confirmacionDe(5));
}

TEST_F(EnlaceDiagrama, UnaConsignaQueElEquipoNoAplicaQuedaNoAplicadaALos180S)
{
    nube.escritura(u"disp-e"_s, u"nunca"_s, 0);
    publicar(ApoyoEnlace::documento(instalacion));
    abrirYCargar(parametros());
    tocar({560 + 210, 80 + 55});
    escribirEnDialogo(u"3"_s);
    ASSERT_TRUE(esperarQue([&] { return confirmacion() != nullptr; }));
    EXPECT_EQ(confirmacion()->findChild<QLabel*>(u"tituloEscritura"_s)->text(), u"¿Cambiar el parámetro?"_s);
    confirmar(true);
    ASSERT_TRUE(esperarQue(
        [&] { return mensajes().contains(u"Enviado · esperando a que el equipo lo confirme"_s); }));
    const auto inicio = reloj.monotonoMs();
    seguirHastaResolver(7);
    ASSERT_TRUE(confirmacionDe(7));
    EXPECT_EQ(confirmacionDe(7)->fase, FaseConfirmacion::noAplicada);
    EXPECT_EQ(confirmacionDe(7)->valorEquipo, 2);
    EXPECT_GE(reloj.monotonoMs() - inicio, 170s);
}

TEST_F(EnlaceDiagrama, UnaEscrituraQueElCloudRechazaSeInformaComoFallo)
{
    publicar(ApoyoEnlace::documento(instalacion));
    abrirYCargar(parametros());
    // El gestor pasa otro token (sin permiso de ajustes); los equipos siguen cargados con los de antes.
    ControlesController* controles = vista->controles();
    const QPointer<AlarmasActivasDiagrama> alarmasAntes(vista->alarmas());
    const QPointer<PrecargadorDiagrama> precargadorAntes(vista->precargador());
    auto p = parametros();
    p.token = u"token-e-solo-ordenes"_s;
    vista->actualizar(p);
    // El mismo controlador con el token nuevo; recuentos y precarga, nuevos.
    EXPECT_EQ(vista->controles(), controles);
    EXPECT_EQ(controles->token(), u"token-e-solo-ordenes"_s);
    EXPECT_TRUE(alarmasAntes.isNull());
    EXPECT_TRUE(precargadorAntes.isNull());
    EXPECT_NE(vista->alarmas(), nullptr);
    EXPECT_NE(vista->precargador(), nullptr);
    ASSERT_TRUE(vista->controles()->control(u"eq-1"_s)->puedeAjustar);
    tocar({80 + 210, 80 + 55});
    escribirEnDialogo(u"25"_s);
    confirmar(true);
    const QString rechazo = MotivoErrorDravium(MotivoErrorDravium::noAutorizado).titulo() + u". "_s +
                            MotivoErrorDravium(MotivoErrorDravium::noAutorizado).explicacion();
    ASSERT_TRUE(esperarQue([&] { return mensajes().contains(rechazo); }));
    EXPECT_FALSE(mensajes().contains(u"Enviado · esperando a que el equipo lo confirme"_s));
    EXPECT_EQ(peticionesCon(u"/controls/eq-1/parameters/5"_s), 1);
    EXPECT_EQ(confirmacionDe(5), nullptr);
    EXPECT_FALSE(vista->controles()->escribiendo(u"eq-1"_s, 5));
}

TEST_F(EnlaceDiagrama, FueraDeRangoNoSeEscribeNiDesdeElDialogoNiDesdeUnaPagina)
{
    publicar(ApoyoEnlace::documento(instalacion));
    abrirYCargar(parametros());
    tocar({80 + 210, 80 + 55});
    escribirEnDialogo(u"31"_s);
    ASSERT_TRUE(dialogoValor());
    EXPECT_EQ(dialogoValor()->error(), u"Fuera de rango. Rango permitido: 0 – 30 °C"_s);
    dialogoValor()->cancelar();
    asentar();
    EXPECT_EQ(dialogoValor(), nullptr);

    const ContextoDiagrama& c = vista->visor()->ultimoContexto();
    ASSERT_TRUE(c.escribirDesdePagina && c.tipoEscritura);
    EXPECT_EQ(c.tipoEscritura(ReferenciaParametro::deParametro(u"eq-1"_s, 5)), u"valor"_s);
    EXPECT_EQ(c.tipoEscritura(ReferenciaParametro::deParametro(u"eq-1"_s, 6)), u"comando"_s);
    EXPECT_EQ(c.tipoEscritura(ReferenciaParametro::deParametro(u"eq-1"_s, 1)), std::nullopt);
    std::optional<bool> respuesta;
    // Por encima del máximo, y por encima del único límite conocido de otro parámetro.
    for (const auto& [id, valor, texto] :
         {std::tuple{5, 99.0, u"Consigna: 99 °C está fuera de su rango"_s},
          std::tuple{9, 60.0, u"Límite de potencia: 60 kW está fuera de su rango"_s}}) {
        respuesta.reset();
        c.escribirDesdePagina(ReferenciaParametro::deParametro(u"eq-1"_s, id), valor,
                              [&](bool r) { respuesta = r; });
        ASSERT_TRUE(esperarQue([&] { return respuesta.has_value(); }));
        EXPECT_FALSE(*respuesta);
        EXPECT_TRUE(mensajes().contains(texto)) << mensajes().join(u" | "_s).toStdString();
    }
    // El valor que ya tiene: verdadero sin escribir.
    respuesta.reset();
    c.escribirDesdePagina(ReferenciaParametro::deParametro(u"eq-1"_s, 5), 20, [&](bool r) { respuesta = r; });
    ASSERT_TRUE(esperarQue([&] { return respuesta.has_value(); }));
    EXPECT_TRUE(*respuesta);
    EXPECT_EQ(confirmacion(), nullptr);
    EXPECT_EQ(peticionesCon(u"/parameters/5"_s) + peticionesCon(u"/parameters/9"_s), 0);

    // Un tap en el límite de potencia con solo máximo: el diálogo rechaza lo que pasa de 50.
    tocar({560 + 210, 300 + 55});
    escribirEnDialogo(u"51"_s);
    ASSERT_TRUE(dialogoValor());
    EXPECT_TRUE(dialogoValor()->error()->startsWith(u"Fuera de rango. "_s));
    dialogoValor()->cancelar();
    asentar();
}

TEST_F(EnlaceDiagrama, UnComandoSePreguntaYSeEnvia)
{
    publicar(ApoyoEnlace::documento(instalacion));
    abrirYCargar(parametros());
    tocar({1040 + 210, 80 + 55});
    ASSERT_TRUE(esperarQue([&] { return confirmacion() != nullptr; }));
    EXPECT_EQ(dialogoValor(), nullptr);
    EXPECT_EQ(confirmacion()->findChild<QLabel*>(u"tituloEscritura"_s)->text(), u"¿Enviar el comando?"_s);
    confirmar(false);
    EXPECT_EQ(peticionesCon(u"/parameters/6"_s), 0);
    tocar({1040 + 210, 80 + 55});
    confirmar(true);
    ASSERT_TRUE(esperarQue(
        [&] { return mensajes().contains(u"Enviado · esperando a que el equipo lo confirme"_s); }));
    EXPECT_EQ(peticionesCon(u"/parameters/6"_s), 1);
    // Su seguimiento lee el equipo hasta resolverse.
    seguirHastaResolver(6);
    ASSERT_TRUE(confirmacionDe(6));
    EXPECT_NE(confirmacionDe(6)->fase, FaseConfirmacion::pendiente);

    // Sin permiso de escritura en la instalación, tocar no abre nada.
    auto p = parametros();
    p.puedeEscribir = false;
    vista->actualizar(p);
    tocar({80 + 210, 80 + 55});
    asentar();
    EXPECT_EQ(dialogoValor(), nullptr);
    EXPECT_EQ(vista->visor()->ultimoContexto().tipoEscritura(ReferenciaParametro::deParametro(u"eq-1"_s, 5)),
              std::nullopt);
}

TEST_F(EnlaceDiagrama, DejarLaPestanaParaElSondeoSinRecargarYVolverLoReanuda)
{
    publicar(ApoyoEnlace::documento(instalacion));
    abrirYCargar(parametros());
    ASSERT_EQ(vista->estado(), Estado::listo);
    DiagramaVisor* visor = vista->visor();
    ControlesController* controles = vista->controles();
    EXPECT_TRUE(controles->sondeoActivo());
    EXPECT_TRUE(vista->alarmas()->activo());
    EXPECT_TRUE(vista->precargador()->activo());
    const auto lecturas = [&] { return peticionesCon(u"/controls?"_s) + peticionesCon(u"/alarms"_s); };

    auto p = parametros();
    p.activo = false;
    vista->actualizar(p);
    EXPECT_FALSE(controles->sondeoActivo());
    EXPECT_FALSE(vista->alarmas()->activo());
    EXPECT_FALSE(vista->precargador()->activo());
    UtilWidgets::procesar(50);
    const int quieto = lecturas();
    for (int i = 0; i < 4; ++i) {
        avanzar(30s);
        UtilWidgets::procesar(20);
    }
    EXPECT_EQ(lecturas(), quieto);

    p.activo = true;
    vista->actualizar(p);
    EXPECT_TRUE(controles->sondeoActivo());
    EXPECT_TRUE(vista->alarmas()->activo());
    EXPECT_TRUE(vista->precargador()->activo());
    ASSERT_TRUE(esperarQue([&] { return lecturas() > quieto; }));
    avanzar(61s);
    ASSERT_TRUE(esperarQue([&] { return lecturas() > quieto + 2; }));
    // El mismo documento, visor y controlador: nada se recargó.
    EXPECT_EQ(vista->visor(), visor);
    EXPECT_EQ(vista->controles(), controles);
    EXPECT_EQ(vista->estado(), Estado::listo);
}

TEST_F(EnlaceDiagrama, LaTarjetaTomaLaProporcionDeLaPantallaMostradaConSusMargenes)
{
    EXPECT_EQ(DiagramaEnlaceVista::margenPara({599, 800}), 10);
    EXPECT_EQ(DiagramaEnlaceVista::margenPara({600, 800}), 16);
    EXPECT_EQ(DiagramaEnlaceVista::margenPara({1099, 800}), 16);
    EXPECT_EQ(DiagramaEnlaceVista::margenPara({1100, 800}), 24);
    publicar(ApoyoEnlace::documento(instalacion));
    abrirYCargar(parametros());
    EXPECT_DOUBLE_EQ(vista->proporcion(), 16.0 / 9.0);
    vista->visor()->volverA({u"P"_s, u"Q"_s});
    EXPECT_DOUBLE_EQ(vista->proporcion(), 1.0);
    UtilWidgets::procesar(50);
    for (int i = 0; i < 6; ++i) {
        reloj.avanzar(100ms);
        UtilWidgets::procesar(5);
    }
    EXPECT_NEAR(vista->proporcionMostrada(), 1.0, 1e-6);
    const QRect r = vista->rectTarjeta();
    EXPECT_NEAR(r.width(), r.height(), 1);
}

TEST_F(EnlaceDiagrama, LaPlanificacionLeeLaInstalacionSoloCuandoSeAsegura)
{
    publicar(ApoyoEnlace::documento(instalacion));
    // Sin la pestaña a la vista: nada sondea mientras el reloj salta 900 s.
    auto p = parametros();
    p.activo = false;
    abrirYCargar(p);
    PlanificacionEnlace* plan = vista->planificacion();
    EXPECT_EQ(PlanificacionDiagrama::de(vista->visor()), plan);
    EXPECT_FALSE(plan->asegurado());
    EXPECT_FALSE(plan->tarjeta());
    int avisos = 0;
    QObject::connect(plan, &PlanificacionEnlace::cambiado, [&] { ++avisos; });
    plan->asegurar();
    ASSERT_TRUE(esperarQue([&] { return avisos == 1; }));
    ASSERT_TRUE(plan->tarjeta());
    EXPECT_EQ(plan->tarjeta()->nombre(), u"Enlace vivo"_s);
    EXPECT_FALSE(plan->fallo());
    // Otra lectura cada 900 s; una vez liberada no avisa.
    BaseDatosPrueba::instancia().consultar(
        "UPDATE public.instalaciones SET nombre = 'Renombrada' WHERE id = $1 RETURNING id",
        {std::to_string(instalacion)});
    avanzar(900s);
    ASSERT_TRUE(esperarQue([&] { return avisos == 2; }));
    EXPECT_EQ(plan->tarjeta()->nombre(), u"Renombrada"_s);
    plan->dispose();
    avanzar(900s);
    UtilWidgets::procesar(100);
    EXPECT_EQ(avisos, 2);
}

// Los diagramas de demostración del devstack: uno por enlace con equipos del simulador, de varias
// pantallas, con cada tipo que ya se pinta; y el primero vivo con una consigna escrita y confirmada.
QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString rutaDemo(int enlace)
{
    return QString::fromUtf8(VELMORA_DIR_ESQUEMA) + u"/demo/diagramas/enlace_"_s + QString::number(enlace) +
           u".json"_s;
}

TEST(DiagramasDemo, CadaUnoLeeParametrosQueElSimuladorTieneYUsaLosTiposPintados)
{
    const auto dispositivos = nlohmann::ordered_json::parse(
        leer(QString::fromUtf8(VELMORA_RAIZ_FUENTES) + u"/devstack/nube/dispositivos.json"_s).toStdString());
    std::set<std::pair<std::string, qint64>> existentes;
    for (const auto& d : dispositivos["dispositivos"])
        for (const auto& c : d["controles"])
            for (const auto& p : c["parametros"])
                existentes.insert({c["uuid"].get<std::string>(), p["id"].get<qint64>()});
    std::set<std::string> tipos;
    for (int enlace = 1; enlace <= 3; ++enlace) {
        const auto leido = Diagrama::desdeTexto(leer(rutaDemo(enlace)));
        ASSERT_TRUE(leido.ok()) << enlace;
        const Diagrama& d = leido.valor();
        EXPECT_EQ(d.version(), 1);
        EXPECT_GE(d.pantallas().size(), 2) << enlace;
        const auto pares = parametrosDeDiagrama(d);
        EXPECT_FALSE(pares.isEmpty());
        for (const auto& [control, id] : pares)
            EXPECT_TRUE(existentes.count({control.toStdString(), id})) << control.toStdString() << " " << id;
        EXPECT_FALSE(referenciasDeAlarmas(d).isEmpty());
        for (const auto& p : d.pantallas())
            for (const auto& e : p.elementos())
                tipos.insert(e->tipo().toStdString());
    }
    for (const char* tipo : {"texto", "tuberia", "parametro", "boton", "icono"})
        EXPECT_TRUE(tipos.count(tipo)) << tipo;
}

class DemoEnVivo : public EnlaceDiagrama
{
};

// Con VELMORA_CAPTURAS_ENLACE guarda en esa carpeta el diagrama vivo, el diálogo, la pregunta y la
// insignia de la confirmación.
TEST_F(DemoEnVivo, ElDiagramaDeLaSalaDeMaquinasEscribeYConfirmaUnaConsigna)
{
    NubePrueba demo(QString::fromUtf8(VELMORA_RAIZ_FUENTES) + u"/devstack/nube/dispositivos.json"_s);
    DraviumCliente::setUrlBase(demo.url());
    const QString carpeta = qEnvironmentVariable("VELMORA_CAPTURAS_ENLACE");
    const auto captura = [&](const QString& nombre) {
        UtilWidgets::procesar(30);
        if (!carpeta.isEmpty())
            UtilWidgets::guardarCaptura(navegador.get(), carpeta + u"/"_s + nombre + u".png"_s);
    };
    BaseDatosPrueba::instancia().consultar("UPDATE public.instalaciones SET cloud_dravium_uuid = "
                                           "'7c1e4a52-0001-4b8e-9a10-5f3c2d1e0001' WHERE id = $1 "
                                           "RETURNING id",
                                           {std::to_string(instalacion)});
    std::string contenido = leer(rutaDemo(1)).toStdString();
    // Sus recuentos de alarmas son de la instalación 1 del devstack: aquí, la de la prueba.
    const std::string propia = "\"instalacionId\": 1\n";
    const std::string prueba = "\"instalacionId\": " + std::to_string(instalacion) + "\n";
    for (std::size_t i = 0; (i = contenido.find(propia, i)) != std::string::npos; i += prueba.size())
        contenido.replace(i, propia.size(), prueba);
    publicar(contenido);
    auto p = parametros();
    p.cloudUuid = u"7c1e4a52-0001-4b8e-9a10-5f3c2d1e0001"_s;
    p.token = u"nube-token-admin"_s;
    abrirYCargar(p);
    ASSERT_EQ(vista->estado(), Estado::listo);
    const QString central = u"c0a80001-0001-4000-8000-000000000101"_s;
    ASSERT_TRUE(vista->controles()->parametro(central, 4));
    ASSERT_TRUE(esperarQue([&] {
        return vista->valores() && vista->valores()->texto(ReferenciaParametro::deAlarmas(instalacion));
    }));
    EXPECT_EQ(vista->valores()->texto(ReferenciaParametro::deParametro(central, 4)), u"-8 °C"_s);
    captura(u"enlace_vivo"_s);

    // La consigna de aspiración (80, 560; 420 × 110).
    tocar({80 + 210, 560 + 55});
    ASSERT_TRUE(esperarQue([&] { return dialogoValor() != nullptr; }));
    asentar();
    dialogoValor()->campo()->setText(u"-6,5"_s);
    dialogoValor()->pulsarPaso(1);
    dialogoValor()->soltarPaso();
    EXPECT_EQ(dialogoValor()->campo()->text(), u"-6.4"_s);
    captura(u"enlace_dialogo"_s);
    dialogoValor()->aceptar();
    asentar();
    ASSERT_TRUE(esperarQue([&] { return confirmacion() != nullptr; }));
    captura(u"enlace_pregunta"_s);
    confirmar(true);
    ASSERT_TRUE(esperarQue(
        [&] { return mensajes().contains(u"Enviado · esperando a que el equipo lo confirme"_s); }));
    captura(u"enlace_pendiente"_s);
    // El simulador aplica la escritura a los 4 s; la siguiente lectura la confirma.
    ASSERT_TRUE(vista->controles()->confirmacionDe(central, 4));
    seguirLecturas(
        [&] {
            const auto c = vista->controles()->confirmacionDe(central, 4);
            return c && c->fase == FaseConfirmacion::pendiente;
        },
        demo);
    ASSERT_TRUE(vista->controles()->confirmacionDe(central, 4));
    EXPECT_EQ(vista->controles()->confirmacionDe(central, 4)->fase, FaseConfirmacion::confirmada);
    EXPECT_EQ(vista->valores()->texto(ReferenciaParametro::deParametro(central, 4)), u"-6.4 °C"_s);
    captura(u"enlace_confirmada"_s);
}

// Los cuatro aspectos del vencimiento en el visor de un enlace, con las fechas de la instalación de
// demostración «Supermercado Centro»: la ficha llega de la planificación del visor, leída del backend.
// Con VELMORA_CAPTURAS_ENLACE guarda la pantalla en esa carpeta.
TEST_F(EnlaceDiagrama, LosVencimientosMuestranLaFichaDeLaInstalacion)
{
    reloj.establecerHora(QDateTime(QDate(2026, 12, 19), QTime(11, 0), Qt::UTC));
    BaseDatosPrueba::instancia().consultar(
        "UPDATE public.instalaciones SET nombre = 'Supermercado Centro', puestaenmarcha = '2023-04-12', "
        "renovacion = '2026-04-12', activaciondravium = '2023-04-20' WHERE id = $1 RETURNING id",
        {std::to_string(instalacion)});
    std::string elementos;
    const char* aspectos[] = {"tarjeta", "anillo", "reloj", "compacto"};
    for (int i = 0; i < 4; ++i) {
        const int x = 40 + (i % 2) * 780;
        const int y = 40 + (i / 2) * 430;
        elementos += std::string(i ? "," : "") + R"({"id":"v)" + std::to_string(i) +
                     R"(","tipo":"vencimiento","marco":{"x":)" + std::to_string(x) + R"(,"y":)" +
                     std::to_string(y) + R"(,"ancho":740,"alto":400},"aspecto":")" + aspectos[i] +
                     R"(","que":"ambos","estiloTexto":{"tamano":26,"color":4280361249}})";
    }
    publicar(R"({"version":1,"pantallaInicialId":"P","pantallas":[{"id":"P","nombre":"Plazos",)"
             R"("tamano":{"ancho":1600,"alto":900},"fondo":{"color":4294967295},"elementos":[)" +
             elementos + "]}]}");
    auto p = parametros();
    abrirYCargar(p);
    ASSERT_EQ(vista->estado(), Estado::listo);
    PlanificacionEnlace* plan = vista->planificacion();
    ASSERT_TRUE(esperarQue([&] {
        UtilWidgets::procesar(5);
        return plan->tarjeta().has_value();
    }));
    EXPECT_TRUE(plan->asegurado()) << "los vencimientos aseguran la planificación al pintarse";
    UtilWidgets::procesar(50);
    std::vector<VencimientoDiagrama*> nodos;
    for (const auto& n : vista->visor()->lienzo()->escena().nodos())
        if (auto* e = dynamic_cast<ElementoDiagramaWidget*>(n.get()))
            for (const auto& h : e->hijos())
                if (auto* v = dynamic_cast<VencimientoDiagrama*>(h.get()))
                    nodos.push_back(v);
    ASSERT_EQ(nodos.size(), 4u);
    const QDateTime finGarantia =
        QDateTime(QDate(2023, 4, 12), QTime(0, 0)).addSecs(Tarjeta::segundosGarantia);
    for (VencimientoDiagrama* v : nodos) {
        const auto items = v->vencimientos();
        ASSERT_EQ(items.size(), 2);
        EXPECT_EQ(items[0].fase(), FaseVencimiento::vencido);
        EXPECT_EQ(items[0].fin(), finGarantia);
        EXPECT_EQ(etiquetaVencimiento(items[0]), u"Vencida"_s);
        EXPECT_EQ(items[1].fase(), FaseVencimiento::vigente);
        EXPECT_EQ(v->periodoTick(), v->elemento().aspecto() == AspectoVencimiento::reloj
                                        ? std::chrono::milliseconds(1s)
                                        : std::chrono::milliseconds(30s));
    }
    // Las barras y los anillos llegan a lo que toca en 1,1 s como mucho.
    for (int i = 0; i < 12; ++i) {
        reloj.avanzar(100ms);
        UtilWidgets::procesar(5);
    }
    const QString carpeta = qEnvironmentVariable("VELMORA_CAPTURAS_ENLACE");
    if (!carpeta.isEmpty())
        UtilWidgets::guardarCaptura(navegador.get(), carpeta + u"/vencimientos.png"_s);
}

} // namespace EnlaceDiagramaTestInterno
