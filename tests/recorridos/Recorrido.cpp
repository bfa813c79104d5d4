#include "Recorrido.h"

#include "AppWindow.h"
#include "BaseDatosPrueba.h"
#include "Fotogramas.h"
#include "TextosCortados.h"

#include "Diagrama/Escena/PantallaDiagramaWidget.h"
#include "Main/Arranque/Entorno.h"
#include "Main/InicioSesion/BotonCarga.h"
#include "Main/InicioSesion/CampoLogin.h"
#include "Main/InicioSesion/SaveCredentialsCard.h"
#include "Main/Navegacion/MenuLateral.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/BarraPestanasDetalle.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/TarjetaEnlace.h"
#include "OrvaneApp.h"
#include "Plataforma/Credenciales/AlmacenCredenciales.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iostream>

#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace RecorridoInterno {

QString salidaBuild()
{
    return QStringLiteral(VELMORA_DIR_BUILD) + u"/recorridos"_s;
}

nlohmann::json ajustesDevstack()
{
    QFile f(QStringLiteral(VELMORA_RAIZ_FUENTES) + u"/devstack/ajustes.json"_s);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("no se puede leer devstack/ajustes.json");
    return nlohmann::json::parse(f.readAll().toStdString());
}

std::string leer(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("no se puede leer " + ruta.toStdString());
    return f.readAll().toStdString();
}

// Los datos de la demostración (devstack/esquema/demo) y sus cuentas, como los pone ./scripts/devstack.
void cargarDemostracion(ServidorBackendPrueba& servidor)
{
    auto& bd = BaseDatosPrueba::instancia();
    const QDir demo(QStringLiteral(VELMORA_DIR_ESQUEMA) + u"/demo"_s);
    for (const QString& f : demo.entryList({u"*.sql"_s}, QDir::Files, QDir::Name))
        bd.ejecutar(leer(demo.filePath(f)));
    const QDir diagramas(demo.filePath(u"diagramas"_s));
    for (const QString& f : diagramas.entryList({u"enlace_*.json"_s}, QDir::Files, QDir::Name)) {
        const QString enlace = f.mid(7, f.size() - 12);
        bd.consultar("INSERT INTO public.diagramas (enlace_id, contenido, actualizado_en) VALUES ($1, "
                     "$2::jsonb, now()) RETURNING enlace_id",
                     {enlace.toStdString(), leer(diagramas.filePath(f))});
    }
    const nlohmann::json ajustes = ajustesDevstack();
    for (const auto& c : ajustes["cuentas"]) {
        const std::string email = c["email"];
        std::string nombre = email.substr(0, email.find('@'));
        nombre[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(nombre[0])));
        const std::string id = servidor.crearUsuario(email, c["password"], c["rol"], nombre);
        std::string visibles;
        for (const auto& v : c.value("instalacionesVisibles", nlohmann::json::array()))
            visibles += (visibles.empty() ? "" : ",") + v.get<std::string>();
        bd.consultar("UPDATE public.usuarios SET empresa_id = (SELECT min(id) FROM public.empresas), "
                     "cloud_dravium_token = $2, instalaciones_visibles_ids = nullif($3, '')::text[] "
                     "WHERE id = $1 RETURNING id",
                     {id, c.value("tokenNube", std::string()), visibles.empty() ? "" : "{" + visibles + "}"});
        bd.consultar(
            "INSERT INTO public.usuario_instalacion_permisos (usuario_id, instalacion_id, ver_alarmas, "
            "ver_controles, modificar_controles, ver_actividad) SELECT u.id, v::bigint, true, true, "
            "false, true FROM public.usuarios u, unnest(u.instalaciones_visibles_ids) v WHERE u.id = $1 "
            "AND u.rol <> 'admin' ON CONFLICT DO NOTHING RETURNING usuario_id",
            {id});
        std::string grupos;
        for (const auto& g : c.value("grupos", nlohmann::json::array()))
            grupos += (grupos.empty() ? "" : ",") + g.get<std::string>();
        bd.consultar("INSERT INTO public.usuarios_grupos (usuario_id, grupo_id) SELECT $1::uuid, g.id FROM "
                     "public.grupos g WHERE g.nombre = ANY (nullif($2, '')::text[]) ON CONFLICT DO NOTHING "
                     "RETURNING grupo_id",
                     {id, grupos.empty() ? "" : "{" + grupos + "}"});
    }
}

void escribirEntorno(const QString& ruta, ServidorBackendPrueba& servidor, const TeselasPrueba& teselas)
{
    nlohmann::ordered_json j;
    j["activo"] = "recorridos";
    j["entornos"]["recorridos"] = {{"supabaseUrl", servidor.url().toStdString()},
                                   {"supabaseAnonKey", servidor.claveAnon().toStdString()},
                                   {"hostConectividad", "localhost"},
                                   {"actualizacionesHabilitadas", false},
                                   {"urlNube", servidor.urlNube().toStdString()},
                                   {"plantillaTeselas", teselas.plantilla().toStdString()},
                                   {"correoSoporte", "soporte@velmora.test"},
                                   {"direccionPostal", "Calle de la Demostración 1, 28001 Madrid"}};
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("no se puede escribir el entorno");
    f.write(QByteArray::fromStdString(j.dump()));
}

int profundidad(const QWidget* w)
{
    int n = 0;
    for (; w; w = w->parentWidget())
        ++n;
    return n;
}

// Prioridad del texto que enseña el widget: 2 el suyo propio, 1 su nombre accesible o su ayuda.
int prioridadTexto(const QWidget* w, const QString& texto)
{
    if (const auto* l = qobject_cast<const QLabel*>(w); l && l->text() == texto)
        return 2;
    if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && b->text() == texto)
        return 2;
    if (const auto* e = qobject_cast<const QLineEdit*>(w); e && (e->placeholderText() == texto))
        return 2;
    if (const auto* c = qobject_cast<const CampoLogin*>(w); c && c->etiqueta() == texto)
        return 2;
    if (const auto* b = qobject_cast<const BotonCarga*>(w); b && b->texto() == texto)
        return 2;
    if (const auto* t = qobject_cast<const TarjetaEnlace*>(w); t && t->datos().titulo == texto)
        return 2;
    if (w->accessibleName() == texto || w->toolTip() == texto)
        return 1;
    return 0;
}

// Con VELMORA_RECORRIDOS_TIEMPOS=1, cada paso de tiempo de la prueba (las esperas, los avances del reloj, las
// comprobaciones de fotogramas) dice cuánto tiempo real y de reloj del proyecto se llevó: dónde se va el de
// un recorrido. Solo el paso de fuera: los que llama dentro van en su cuenta.
class TramoTiempo
{
public:
    TramoTiempo(const char* que, const RelojFalso& reloj, const QElapsedTimer& desdeInicio)
        : _que(que), _reloj(reloj), _desdeInicio(desdeInicio), _activo(activo()),
          _fuera(_activo && _dentro++ == 0)
    {
        if (!_fuera)
            return;
        _real.start();
        _relojAntes = _reloj.monotonoMs().count();
    }
    ~TramoTiempo()
    {
        if (_activo)
            --_dentro;
        if (!_fuera)
            return;
        std::cerr << "[recorrido] tramo " << _que << ": " << _real.elapsed() << " ms reales, "
                  << _reloj.monotonoMs().count() - _relojAntes << " ms de reloj (a " << _desdeInicio.elapsed()
                  << " ms reales)" << std::endl;
    }
    TramoTiempo(const TramoTiempo&) = delete;
    TramoTiempo& operator=(const TramoTiempo&) = delete;

private:
    static bool activo()
    {
        static const bool si = qEnvironmentVariable("VELMORA_RECORRIDOS_TIEMPOS") == u"1"_s;
        return si;
    }
    static inline int _dentro = 0;
    const char* _que;
    const RelojFalso& _reloj;
    const QElapsedTimer& _desdeInicio;
    QElapsedTimer _real;
    qint64 _relojAntes = 0;
    bool _activo;
    bool _fuera;
};

} // namespace RecorridoInterno

namespace Recorrido {

void cargarDemostracion(ServidorBackendPrueba& servidor)
{
    RecorridoInterno::cargarDemostracion(servidor);
}

Cuenta administrador()
{
    const nlohmann::json ajustes = RecorridoInterno::ajustesDevstack();
    const auto& c = ajustes["cuentas"][0];
    return {QString::fromStdString(c["email"]), QString::fromStdString(c["password"])};
}

Cuenta tecnico()
{
    const nlohmann::json ajustes = RecorridoInterno::ajustesDevstack();
    const auto& c = ajustes["cuentas"][1];
    return {QString::fromStdString(c["email"]), QString::fromStdString(c["password"])};
}

// --- Lo que se ve ---

QString textoDe(const QWidget* w)
{
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text().isEmpty() ? e->placeholderText() : e->text();
    if (const auto* c = qobject_cast<const CampoLogin*>(w))
        return c->etiqueta();
    if (const auto* b = qobject_cast<const BotonCarga*>(w))
        return b->texto();
    if (const auto* t = qobject_cast<const TarjetaEnlace*>(w))
        return t->datos().titulo;
    return w->accessibleName().isEmpty() ? w->toolTip() : w->accessibleName();
}

bool seVe(const QWidget* w)
{
    if (!w || !w->isVisible() || w->visibleRegion().isEmpty())
        return false;
    const QWidget* ventana = w->window();
    const QRect enVentana(w->mapTo(ventana, QPoint()), w->size());
    return enVentana.intersects(ventana->rect());
}

// --- Fixture ---

void Prueba::SetUpTestSuite()
{
    if (_reloj)
        return;
    // Carpetas propias: cajas, ajustes, cachés y el socket de la instancia única no se cruzan con los de
    // otro proceso de pruebas.
    _carpetas = std::make_unique<QTemporaryDir>();
    const QDir base(_carpetas->path());
    for (const auto& [variable, carpeta] :
         std::initializer_list<std::pair<const char*, QString>>{{"XDG_DATA_HOME", u"datos"_s},
                                                                {"XDG_CONFIG_HOME", u"config"_s},
                                                                {"XDG_CACHE_HOME", u"cache"_s},
                                                                {"XDG_DOCUMENTS_DIR", u"documentos"_s},
                                                                {"XDG_RUNTIME_DIR", u"run"_s}}) {
        base.mkpath(carpeta);
        qputenv(variable, base.filePath(carpeta).toUtf8());
    }
    QFile::setPermissions(base.filePath(u"run"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // El llavero es el de toda la ejecución de las pruebas: la sesión o las credenciales que dejó guardadas
    // otra prueba bajo el servicio de siempre entrarían solas aquí, sin pasar por el inicio de sesión.
    AlmacenCredenciales::setServicio(u"velmora-recorrido-"_s +
                                     QString::number(QCoreApplication::applicationPid()));
    // Las páginas web de las tarjetas: Chromium no arranca su caja de arena como root (las pruebas de CI).
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    // El devstack de las pruebas con los equipos y los datos de la demostración.
    ServidorBackendPrueba::usarDispositivosNube(std::string(VELMORA_RAIZ_FUENTES) +
                                                "/devstack/nube/dispositivos.json");
    auto& servidor = ServidorBackendPrueba::instancia();
    RecorridoInterno::cargarDemostracion(servidor);
    _nube = std::make_unique<NubePrueba>(QUrl(servidor.urlNube()));
    _teselas = std::make_unique<TeselasPrueba>(u"devstack"_s);
    const QString entorno = base.filePath(u"entorno.json"_s);
    RecorridoInterno::escribirEntorno(entorno, servidor, *_teselas);
    Entorno::olvidarParaPruebas();
    const auto cargado = Entorno::cargarDesde(entorno);
    if (!cargado)
        throw std::runtime_error(cargado.error().mensaje.toStdString());

    // El reloj del proyecto, desde la hora de ahora: las piezas lo toman al crearse.
    _reloj = std::make_unique<RelojFalso>(QDateTime::currentDateTimeUtc());
    QDir().mkpath(RecorridoInterno::salidaBuild());
}

void Prueba::TearDownTestSuite() {}

Prueba::Prueba() = default;
Prueba::~Prueba() = default;

void Prueba::SetUp()
{
    _cronometro.start();
    ASSERT_EQ(QGuiApplication::platformName(), u"xcb"_s)
        << "los recorridos van bajo Xvfb (QT_QPA_PLATFORM=xcb)";
    abrirVentana();
}

void Prueba::reabrir()
{
    cerrarVentana();
    ASSERT_NO_FATAL_FAILURE(abrirVentana());
}

void Prueba::cerrarVentana()
{
    _ventana.reset();
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void Prueba::abrirVentana()
{
    // La ventana como la abre el programa: el motor de data/app.so, sus capas, el canal del grabador y
    // la vista raíz.
    QString error;
    _ventana =
        std::make_unique<AppWindow>(ProyectoMotor::desde(QStringLiteral(VELMORA_DIR_BUILD), {}),
                                    [&error](const ProyectoMotor& proyecto) -> std::unique_ptr<MotorApp> {
                                        return MotorBiblioteca::cargar(proyecto, &error);
                                    });
    ASSERT_TRUE(_ventana->OpenWindow(u"Velmora"_s, QPoint(10, 10), QSize(1280, 720))) << error.toStdString();
    ASSERT_TRUE(esperarQue([&] { return ventana() && ventana()->isVisible() && raiz(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana()));
    // Animaciones puestas: ni el ajuste ni la preferencia del sistema las quitan.
    ASSERT_FALSE(Movimiento::instancia().animacionesDesactivadas());
    // La aplicación la deja en 900 × 700 (sin gestor de ventanas no hay maximizar): una pantalla de
    // portátil.
    asentar();
    cambiarTamano(QSize(1280, 800));
    ventana()->activateWindow();
    (void)QTest::qWaitForWindowActive(ventana(), 2000);
}

void Prueba::TearDown()
{
    if (HasFailure() && ventana()) {
        captura(u"fallo"_s);
        // Lo que se lee en la ventana, para saber dónde se quedó.
        QStringList textos;
        for (QWidget* w : ventana()->findChildren<QWidget*>())
            if (seVe(w) && !textoDe(w).isEmpty())
                textos << QString::fromLatin1(w->metaObject()->className()) + u": "_s + textoDe(w);
        std::cerr << "Se ve:\n  " << textos.join(u"\n  "_s).toStdString() << std::endl;
    }
    cerrarVentana();
}

QWidget* Prueba::ventana() const
{
    return _ventana ? _ventana->ventana() : nullptr;
}

OrvaneApp* Prueba::raiz() const
{
    return ventana() ? ventana()->findChild<OrvaneApp*>() : nullptr;
}

// --- Buscar ---

QList<QWidget*> Prueba::todosConTexto(const QString& texto, QWidget* dentro) const
{
    QList<QWidget*> raices;
    if (dentro) {
        raices << dentro;
    } else {
        raices << ventana();
        // Desplegables y ventanas emergentes de la aplicación.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != ventana() && w->isVisible() && (w->windowFlags() & Qt::Popup))
                raices << w;
    }
    QList<std::pair<QWidget*, int>> hallados;
    for (QWidget* r : raices) {
        QList<QWidget*> candidatos = r->findChildren<QWidget*>();
        candidatos.prepend(r);
        for (QWidget* w : candidatos)
            if (const int p = RecorridoInterno::prioridadTexto(w, texto); p > 0 && seVe(w))
                hallados.append({w, p});
    }
    std::stable_sort(hallados.begin(), hallados.end(), [](const auto& a, const auto& b) {
        return a.second != b.second
                   ? a.second > b.second
                   : RecorridoInterno::profundidad(a.first) > RecorridoInterno::profundidad(b.first);
    });
    QList<QWidget*> r;
    for (const auto& [w, p] : hallados)
        r << w;
    return r;
}

QWidget* Prueba::conTexto(const QString& texto, QWidget* dentro) const
{
    const QList<QWidget*> todos = todosConTexto(texto, dentro);
    return todos.isEmpty() ? nullptr : todos.first();
}

QList<QWidget*> Prueba::todosDeClase(const char* clase, QWidget* dentro) const
{
    QList<QWidget*> r;
    QWidget* raizBusqueda = dentro ? dentro : ventana();
    if (!raizBusqueda)
        return r;
    for (QWidget* w : raizBusqueda->findChildren<QWidget*>())
        if (w->inherits(clase) && seVe(w))
            r << w;
    return r;
}

QWidget* Prueba::deClase(const char* clase, QWidget* dentro) const
{
    const auto todos = todosDeClase(clase, dentro);
    return todos.isEmpty() ? nullptr : todos.first();
}

// --- Ratón y teclado ---

void Prueba::clic(QWidget* widget, QPoint punto)
{
    ASSERT_TRUE(widget) << "no hay widget que pulsar";
    ASSERT_TRUE(seVe(widget)) << "no se ve " << widget->metaObject()->className() << " "
                              << textoDe(widget).toStdString();
    if (punto.x() < 0)
        punto = widget->rect().center();
    QWidget* ventanaW = widget->window();
    const QPoint enVentana = widget->mapTo(ventanaW, punto);
    // Lo que está bajo el puntero tiene que ser él, uno de sus hijos o, si él deja pasar el ratón, uno de
    // los suyos de más arriba.
    QWidget* bajo = ventanaW->childAt(enVentana);
    if (!bajo && ventanaW->rect().contains(enVentana))
        bajo = ventanaW;
    const bool esEl =
        bajo == widget || (bajo && widget->isAncestorOf(bajo)) ||
        (bajo && widget->testAttribute(Qt::WA_TransparentForMouseEvents) && bajo->isAncestorOf(widget));
    ASSERT_TRUE(esEl) << "bajo el puntero, en lugar de " << widget->metaObject()->className() << " \""
                      << textoDe(widget).toStdString() << "\", está "
                      << (bajo ? bajo->metaObject()->className() : "nada") << " \""
                      << (bajo ? textoDe(bajo).toStdString() : std::string()) << "\"";
    pulsarEn(ventanaW, enVentana);
}

void Prueba::clicVentana(QPoint punto)
{
    pulsarEn(ventana(), punto);
}

void Prueba::pulsarEn(QWidget* ventanaW, QPoint punto)
{
    QWindow* w = ventanaW->windowHandle();
    QTest::mouseMove(w, punto);
    avanzar(48ms);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, punto);
    avanzar(48ms);
}

void Prueba::clicEn(const QString& texto, QWidget* dentro)
{
    QWidget* w = nullptr;
    ASSERT_TRUE(esperarQue([&] { return (w = conTexto(texto, dentro)) != nullptr; }, 10000))
        << "no se ve \"" << texto.toStdString() << "\"";
    clic(w);
}

void Prueba::clicEnPestana(const QString& texto)
{
    // Las barras de Qt y la barra pintada de la tarjeta abierta.
    QWidget* barra = nullptr;
    QRect zona;
    ASSERT_TRUE(esperarQue(
        [&] {
            for (QTabBar* b : ventana()->findChildren<QTabBar*>()) {
                if (!seVe(b))
                    continue;
                for (int i = 0; i < b->count(); ++i)
                    if (b->tabText(i) == texto) {
                        barra = b;
                        zona = b->tabRect(i);
                        return true;
                    }
            }
            for (BarraPestanasDetalle* b : ventana()->findChildren<BarraPestanasDetalle*>()) {
                if (!seVe(b))
                    continue;
                if (const int i = b->titulos().indexOf(texto); i >= 0) {
                    barra = b;
                    zona = b->rectPestana(i);
                    return true;
                }
            }
            return false;
        },
        10000))
        << "no se ve la pestaña «" << texto.toStdString() << "»";
    clic(barra, zona.center());
}

void Prueba::moverA(QWidget* widget, QPoint punto)
{
    if (punto.x() < 0)
        punto = widget->rect().center();
    QTest::mouseMove(widget->window()->windowHandle(), widget->mapTo(widget->window(), punto));
    avanzar(48ms);
}

void Prueba::rueda(QWidget* widget, QPoint punto, int muescas)
{
    QWidget* ventanaW = widget->window();
    const QPoint enVentana = widget->mapTo(ventanaW, punto);
    moverA(widget, punto);
    for (int i = 0; i < std::abs(muescas); ++i) {
        QWidget* bajo = ventanaW->childAt(enVentana);
        ASSERT_TRUE(bajo) << "nada bajo el puntero para la rueda";
        const QPointF local = bajo->mapFrom(ventanaW, QPointF(enVentana));
        QWheelEvent evento(local, ventanaW->mapToGlobal(QPointF(enVentana)), QPoint(),
                           QPoint(0, muescas > 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
        QApplication::sendEvent(bajo, &evento);
        // Una persona da unas diez muescas por segundo.
        avanzar(96ms);
    }
}

void Prueba::teclear(const QString& texto)
{
    QWidget* foco = QApplication::focusWidget() ? QApplication::focusWidget() : ventana()->focusWidget();
    ASSERT_TRUE(foco) << "nada tiene el foco para teclear";
    QTest::keyClicks(foco, texto);
    avanzar(32ms);
}

void Prueba::tecla(Qt::Key t, Qt::KeyboardModifiers modificadores)
{
    QWidget* foco = QApplication::focusWidget() ? QApplication::focusWidget() : ventana()->focusWidget();
    ASSERT_TRUE(foco) << "nada tiene el foco para la tecla";
    QTest::keyClick(foco, t, modificadores);
    avanzar(32ms);
}

// --- Tiempo ---

bool Prueba::esperarQue(const std::function<bool()>& condicion, int limiteMs)
{
    const RecorridoInterno::TramoTiempo tramo("esperarQue", *_reloj, _cronometro);
    QElapsedTimer t;
    t.start();
    qint64 seguido = 0;
    while (!condicion()) {
        if (t.elapsed() > limiteMs)
            return condicion();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // El reloj del proyecto sigue al real, como en la aplicación: un fotograma lento se salta lo que
        // no llegó a pintar.
        const qint64 ahora = t.elapsed();
        if (ahora - seguido >= 16) {
            _reloj->saltar(std::chrono::milliseconds(std::min<qint64>(ahora - seguido, 100)));
            seguido = ahora;
        }
    }
    return true;
}

void Prueba::avanzar(std::chrono::milliseconds ms)
{
    const RecorridoInterno::TramoTiempo tramo("avanzar", *_reloj, _cronometro);
    // El simulador del cloud avanza a la par (sus escrituras tardan en aplicarse en su reloj).
    if (ms >= 1s)
        _nube->avanzarReloj(ms.count());
    // Fotograma a fotograma (16 ms) mientras pintar es rápido; si un fotograma tarda más, el siguiente
    // llega tarde, como en la aplicación (hasta 100 ms de una vez).
    QElapsedTimer t;
    auto paso = 16ms;
    for (auto hecho = 0ms; hecho < ms;) {
        const auto este = std::min(paso, ms - hecho);
        t.start();
        _reloj->saltar(este);
        hecho += este;
        paso = std::clamp(std::chrono::milliseconds(t.elapsed()), 16ms, 100ms);
    }
}

void Prueba::quieto(std::chrono::milliseconds ms)
{
    const RecorridoInterno::TramoTiempo tramo("quieto", *_reloj, _cronometro);
    _nube->avanzarReloj(ms.count());
    // Lo que se mueve solo se mira cada 2 s: lo quieto es lo que cuenta aquí.
    for (auto hecho = 0ms; hecho < ms; hecho += 2s)
        _reloj->saltar(std::min<std::chrono::milliseconds>(2s, ms - hecho));
    asentar();
}

void Prueba::asentar()
{
    const RecorridoInterno::TramoTiempo tramo("asentar", *_reloj, _cronometro);
    avanzar(1200ms);
}

// --- Fotogramas ---

QImage Prueba::mostrado()
{
    QWidget* v = ventana();
    const QRect area(QPoint(), v->size() * v->devicePixelRatioF());
    if (QBackingStore* memoria = v->backingStore()) {
        QPaintDevice* dispositivo = memoria->paintDevice();
        if (dispositivo && dispositivo->devType() == QInternal::Image)
            return static_cast<QImage*>(dispositivo)->copy(area).convertToFormat(QImage::Format_RGB32);
    }
    return v->screen()->grabWindow(v->winId()).toImage().copy(area).convertToFormat(QImage::Format_RGB32);
}

QImage Prueba::pintadoNuevo()
{
    return ventana()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void Prueba::comprobarFotograma(const QString& nombre)
{
    const RecorridoInterno::TramoTiempo tramo("comprobarFotograma", *_reloj, _cronometro);
    comprobarTextos(nombre);
    // Lo que cambia mientras se mira (un valor que llega, una entrada que acaba) no es un fallo: se
    // vuelve a mirar tras unos fotogramas. Lo que sigue distinto un segundo después sí lo es.
    constexpr int intentos = 3;
    for (int intento = 1;; ++intento) {
        // Lo guardado es el último fotograma y el pintado nuevo se hace a la hora del reloj: las dos
        // cosas tienen que ser del mismo instante. `avanzar` puede acabar con un trozo más corto que un
        // fotograma (con la máquina cargada los pasos no caen en múltiplos de 16 ms) y dejar el reloj
        // por delante del último latido; lo que gira o vibra se vería entonces en otra fase. Un salto de
        // un fotograma entero hace latir a todo lo que se mueve, a la vez, justo a la hora del reloj.
        _reloj->saltar(TickerFotogramas::intervaloFotograma);
        // Todo lo pendiente se pinta: cada lienzo de diagrama pinta lo sucio en su imagen.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const QList<QWidget*> lienzos = todosDeClase("PantallaDiagramaWidget");
        for (QWidget* l : lienzos)
            l->repaint();
        // 1. La ventana: lo que tiene su memoria de pantalla contra un pintado entero de sus widgets.
        const QImage a = mostrado();
        const QImage b = pintadoNuevo();
        ASSERT_EQ(a.size(), b.size()) << nombre.toStdString();
        struct Caso
        {
            QString parte;
            QImage mostrado, nuevo;
            Fotogramas::Diferencia diferencia;
        };
        QList<Caso> casos{{u"ventana"_s, a, b, Fotogramas::comparar(a, b)}};
        // 2. Cada lienzo de diagrama: la imagen que guarda (lo que copia al pintarse) contra su escena
        // pintada entera de nuevo en el mismo instante.
        for (QWidget* l : lienzos) {
            auto* lienzo = static_cast<PantallaDiagramaWidget*>(l);
            const QSize tam = (QSizeF(lienzo->size()) * lienzo->devicePixelRatioF()).toSize();
            QImage guardado(tam, QImage::Format_ARGB32_Premultiplied);
            guardado.setDevicePixelRatio(lienzo->devicePixelRatioF());
            guardado.fill(Qt::black);
            lienzo->render(&guardado, QPoint(), QRegion(), QWidget::RenderFlags());
            QImage fresco(tam, QImage::Format_ARGB32_Premultiplied);
            fresco.fill(Qt::black);
            {
                QPainter p(&fresco);
                lienzo->escena().pintarCompleto(p, _reloj->monotonoMs().count());
            }
            guardado = guardado.convertToFormat(QImage::Format_RGB32);
            fresco = fresco.convertToFormat(QImage::Format_RGB32);
            casos.append({u"lienzo"_s, guardado, fresco, Fotogramas::comparar(guardado, fresco)});
        }
        // Se toleran unos pocos (el cursor de texto, el borde suavizado de algo a medio moverse).
        QStringList fallos;
        for (const Caso& c : casos) {
            const qint64 tolerados = Fotogramas::tolerados(c.mostrado.size());
            std::cerr << "[recorrido] fotograma «" << nombre.toStdString() << "» (" << c.parte.toStdString()
                      << ", intento " << intento << "): " << c.diferencia.distintos
                      << " píxeles distintos, a " << _reloj->monotonoMs().count() << " ms de reloj y "
                      << _cronometro.elapsed() << " ms reales" << std::endl;
            const bool falla = c.diferencia.distintos > tolerados;
            // Con VELMORA_RECORRIDOS_CAPTURAS=1 quedan todas (para mirarlas).
            if (falla || qEnvironmentVariable("VELMORA_RECORRIDOS_CAPTURAS") == u"1"_s) {
                const QString prefijo = carpetaSalida() + u"/"_s + nombrePrueba() + u"_"_s + nombre + u"_"_s +
                                        c.parte + u"_"_s + QString::number(intento);
                c.mostrado.save(prefijo + u"_mostrado.png"_s);
                c.nuevo.save(prefijo + u"_nuevo.png"_s);
                c.diferencia.imagen.save(prefijo + u"_diferencia.png"_s);
                if (falla)
                    fallos << u"%1: %2 píxeles (tolerados %3) dentro de (%4, %5) %6 × %7; ver "
                              u"%8_{mostrado,nuevo,"
                              u"diferencia}.png"_s.arg(c.parte)
                                  .arg(c.diferencia.distintos)
                                  .arg(tolerados)
                                  .arg(c.diferencia.zona.x())
                                  .arg(c.diferencia.zona.y())
                                  .arg(c.diferencia.zona.width())
                                  .arg(c.diferencia.zona.height())
                                  .arg(prefijo);
            }
        }
        if (fallos.isEmpty())
            return;
        if (intento == intentos) {
            ADD_FAILURE() << "«" << nombre.toStdString()
                          << "»: lo que se enseña difiere de un pintado nuevo del "
                          << "mismo estado, también tras " << intentos - 1 << " esperas:\n  "
                          << fallos.join(u"\n  "_s).toStdString();
            return;
        }
        avanzar(500ms);
    }
}

void Prueba::comprobarTextos(const QString& paso)
{
    // La ventana y lo que se abre sobre ella como ventana propia (diálogos, menús, ventanas flotantes).
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            TextosCortados::comprobar(w, paso);
}

void Prueba::captura(const QString& nombre)
{
    const RecorridoInterno::TramoTiempo tramo("captura", *_reloj, _cronometro);
    comprobarTextos(nombre);
    mostrado().save(carpetaSalida() + u"/"_s + nombrePrueba() + u"_"_s + nombre + u".png"_s);
}

QString Prueba::carpetaSalida() const
{
    return RecorridoInterno::salidaBuild();
}

QString Prueba::nombrePrueba() const
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? QString::fromUtf8(info->test_suite_name()) + u"."_s + QString::fromUtf8(info->name())
                : u"recorrido"_s;
}

// --- Pasos comunes ---

void Prueba::cambiarTamano(QSize tamano)
{
    ventana()->resize(tamano);
    ASSERT_TRUE(esperarQue([&] { return ventana()->size() == tamano; }, 5000))
        << "la ventana no tomó " << tamano.width() << " × " << tamano.height();
    Fotogramas::comprobarPunteroFuera(ventana());
    asentar();
}

void Prueba::iniciarSesion(const Cuenta& cuenta)
{
    ASSERT_TRUE(esperarQue([&] { return raiz() && raiz()->pantalla() == OrvaneApp::Pantalla::InicioSesion; }))
        << "no llega la pantalla de inicio de sesión";
    CampoLogin* correo = nullptr;
    ASSERT_TRUE(
        esperarQue([&] { return (correo = qobject_cast<CampoLogin*>(conTexto(u"Correo"_s))) != nullptr; }));
    asentar();
    clic(correo->edicion());
    teclear(cuenta.correo);
    auto* contrasena = qobject_cast<CampoLogin*>(conTexto(u"Contraseña"_s));
    ASSERT_TRUE(contrasena);
    clic(contrasena->edicion());
    teclear(cuenta.clave);
    clicEn(u"Iniciar sesión"_s);
    // La raíz no sigue la sesión: la pantalla de inicio de sesión pone la principal en su lugar.
    ASSERT_TRUE(esperarQue([&] { return deClase("PrincipalScreen") && !deClase("LoginScreen"); }))
        << "el inicio de sesión no lleva a la pantalla principal";
    // La tarjeta que ofrece guardar las credenciales (se cierra sola a los 12 s): esta vez no.
    SaveCredentialsCard* tarjeta = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        tarjeta = ventana()->findChild<SaveCredentialsCard*>();
        return tarjeta && seVe(tarjeta) && tarjeta->fase() == SaveCredentialsCard::Fase::visible;
    })) << "no se ofrece guardar las credenciales";
    clic(tarjeta, tarjeta->zonaNoGracias().center().toPoint());
    QPointer<SaveCredentialsCard> vigilada(tarjeta);
    ASSERT_TRUE(esperarQue([&] { return !vigilada || !vigilada->isVisible(); }))
        << "«No, gracias» no la cierra";
    asentar();
}

void Prueba::irAPestana(const QString& titulo)
{
    // El menú se enseña cuando llegan los derechos de la sesión (una respuesta del backend, que con la
    // máquina cargada puede llegar después de cerrar la tarjeta de las credenciales): se espera a verlo.
    MenuLateral* menu = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        return (menu = qobject_cast<MenuLateral*>(deClase("MenuLateral"))) != nullptr;
    })) << "no se ve el menú lateral";
    QWidget* fila = nullptr;
    ASSERT_TRUE(esperarQue([&] { return (fila = conTexto(titulo, menu)) != nullptr; }, 10000))
        << "el menú no tiene «" << titulo.toStdString() << "»";
    clic(fila);
    ASSERT_TRUE(esperarQue([&] { return menu->filaDe(menu->indiceActual()) == fila; }))
        << "la pestaña «" << titulo.toStdString() << "» no se abre";
    asentar();
}

} // namespace Recorrido
