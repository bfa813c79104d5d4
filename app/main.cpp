#include "main.h"

#include "Diagrama/Mapa/CapaTeselasMapa.h"
#include "Dravium/DraviumCliente.h"
#include "Kit/Marco/AvisosPlataforma.h"
#include "Kit/Marco/EstiloShell.h"
#include "Main/Arranque/EnlacesApp.h"
#include "Main/Arranque/Entorno.h"
#include "Main/Compartido/PreferenciaMovimiento.h"
#include "OrvaneApp.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Canales/Mensajero.h"
#include "Plataforma/CapasPlataforma.h"
#include "Plataforma/Enlaces/EntregaEnlaces.h"
#include "Plataforma/Enlaces/InstanciaUnica.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Serie/PuertoSerie.h"
#include "Plataforma/Sistema/Carpetas.h"
#include "Plataforma/Sistema/TraduccionesQt.h"
#include "Plataforma/Ventana/GestorVentana.h"
#include "Plataforma/Web/VistaWeb.h"
#include "Vivo/Elementos/VistasTipos.h"
#include "Vivo/Tiempo/ServicioTiempo.h"

#include <QApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <QCoroTask>

#include <algorithm>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcMain, "main")

namespace MainInterno {

const QString tituloVentana = u"Velmora Technology"_s;

// Tamaño, centrado y título; después se muestra, toma el foco y se maximiza. `main` no la espera.
QCoro::Task<> prepararVentana(QPointer<GestorVentana> gestor)
{
    if (!gestor)
        co_return;
    co_await gestor->esperarLista();
    if (!gestor)
        co_return;
    gestor->salirPantallaCompleta();
    gestor->restaurar();
    gestor->setTamano(QSize(900, 700));
    gestor->centrar();
    gestor->setTitulo(tituloVentana);
    gestor->mostrar();
    gestor->enfocar();
    gestor->maximizar();
}

// Con la configuración mal, la vista enseña el mensaje en lugar de quedarse en blanco.
QWidget* vistaErrorConfiguracion(QWidget* ventana, const QString& mensaje)
{
    ventana->setWindowTitle(tituloVentana);
    auto* vista = new QWidget;
    auto* disposicion = new QVBoxLayout(vista);
    disposicion->setContentsMargins(48, 48, 48, 48);
    auto* texto = new QLabel(mensaje, vista);
    texto->setObjectName(u"errorConfiguracion"_s);
    texto->setWordWrap(true);
    texto->setAlignment(Qt::AlignCenter);
    texto->setTextFormat(Qt::PlainText);
    texto->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texto->setFont(Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), 16));
    disposicion->addWidget(texto);
    ventana->resize(900, 700);
    ventana->show();
    return vista;
}

// Un enlace reenviado por otro arranque: se entrega como los que llegan con la aplicación en marcha y
// la ventana pasa al frente (restaurada si estaba minimizada).
void alEnlaceReenviado(const QString& enlace)
{
    EntregaEnlaces::instancia().entregar(enlace);
    GestorVentana* gestor = GestorVentana::principal();
    if (gestor == nullptr || gestor->ventana() == nullptr)
        return;
    QWidget* ventana = gestor->ventana();
    if (gestor->minimizada())
        ventana->setWindowState(ventana->windowState() & ~Qt::WindowMinimized);
    gestor->mostrar();
    gestor->enfocar();
}

} // namespace MainInterno

extern "C" bool velmoraRegistrarCapa(const char* nombre)
{
    // Las que no necesitan nada al registrarse ya están enlazadas en la aplicación.
    if (nombre == nullptr || std::none_of(capasPlataforma.begin(), capasPlataforma.end(),
                                          [nombre](const char* capa) { return qstrcmp(capa, nombre) == 0; }))
        return false;
    if (qstrcmp(nombre, "enlaces_profundos") == 0) {
        // Desde ya, los enlaces de otros arranques esperan en la entrega a su primer suscriptor.
        static QPointer<InstanciaUnica> instancia;
        if (!instancia) {
            instancia = new InstanciaUnica(InstanciaUnica::rutaSocket(), qApp);
            QObject::connect(instancia, &InstanciaUnica::enlaceRecibido, instancia,
                             &MainInterno::alEnlaceReenviado);
            if (!instancia->escuchar())
                qCWarning(lcMain).noquote() << u"Otra instancia recibe ya los enlaces de este usuario"_s;
        }
    }
    return true;
}

extern "C" void velmoraRegistrarCanal(const char16_t* nombre, ManejadorMetodos manejador)
{
    Mensajero::registrar(QString::fromUtf16(nombre), std::move(manejador));
}

extern "C" bool velmoraReenviarEnlace(const char* enlace)
{
    return InstanciaUnica::reenviar(QString::fromUtf8(enlace));
}

extern "C" QWidget* velmoraIniciar(QWidget* ventana)
{
    if (ventana == nullptr || qApp == nullptr)
        return nullptr;
    // Cada componente registra en su categoría; la línea lleva su nombre entre corchetes.
    qSetMessagePattern(u"%{if-category}[%{category}] %{endif}%{message}"_s);

    // 1. La capa de interfaz (la QApplication es del programa). El efecto de cristal esmerilado no
    //    carga programas de sombreado aquí: la plataforma lo pinta sin ellos.
    QApplication::setApplicationName(u"Velmora"_s);
    QApplication::setApplicationVersion(QString::fromUtf8(VELMORA_VERSION_PRODUCTO));
    Fuentes::registrar();
    // Los textos de los diálogos y controles de Qt, en español como los de la aplicación.
    if (!TraduccionesQt::instalar())
        qCWarning(lcMain).noquote() << u"Sin las traducciones de Qt: sus diálogos saldrán en inglés"_s;
    // Los controles de Qt que no se pintan solos, con los tokens del shell.
    EstiloShell::instalar();
    // 2. Cómo dibujan las vistas web según la GL del equipo, antes de que nada arranque Chromium o Qt Quick.
    PerfilWeb::prepararGraficos();

    // 3. Configuración de entorno: sin ella no arranca nada más.
    if (const auto cargado = Entorno::cargar(); !cargado) {
        qCCritical(lcMain).noquote() << cargado.error().mensaje;
        return MainInterno::vistaErrorConfiguracion(ventana, cargado.error().mensaje);
    }
    // El cloud de dispositivos al que hablan los clientes: el del entorno (sin él, sus peticiones fallan).
    DraviumCliente::setUrlBase(QUrl(Entorno::urlNube().valorO(QString())));
    // Las teselas de los mapas de los diagramas (sin plantilla, solo su fondo).
    fijarPlantillaTeselasMapa(Entorno::plantillaTeselas().valorO(QString()));
    // El servicio de previsiones del tiempo y la web que lo identifica (sin ellos, los de siempre).
    {
        ServicioTiempo::Configuracion tiempo;
        if (const QString url = Entorno::urlTiempo().valorO(QString()); !url.isEmpty())
            tiempo.url = QUrl(url);
        if (const QString web = Entorno::webFabricante().valorO(QString()); !web.isEmpty())
            tiempo.web = web;
        ServicioTiempo::configurar(std::move(tiempo));
    }
    // Los puertos serie virtuales del escáner Modbus (los pseudoterminales del bus del devstack).
    fijarPuertosSerieExtra(Entorno::puertosSerieExtra().valorO(QStringList()));
    // Las vistas de los tipos que la escena del diagrama no conoce, en la fila de su tipo.
    registrarVistasTipos();
    // Los mensajes cortos de los visores de documentos, que viven por debajo del kit.
    registrarAvisosPlataforma();

    // 4. Reproducción de vídeo (Qt Multimedia, cargado al primer uso): su registro, solo avisos.
    QLoggingCategory::setFilterRules(u"qt.multimedia*.debug=false\nqt.multimedia*.info=false"_s);

    // 6. Cajas en la carpeta de datos de la aplicación; las que una versión anterior dejó en Documentos,
    //    donde el usuario las veía, se traen antes de abrir ninguna. Se abre "offline_files".
    AlmacenCajas::instancia().setCarpeta(Carpetas::datosAplicacion());
    if (const QStringList traidas = AlmacenCajas::instancia().traerDe(Carpetas::rutaDocumentos());
        !traidas.isEmpty())
        qCInfo(lcMain).noquote() << u"Cajas traídas de Documentos: "_s % traidas.join(u", "_s);
    auto caja = AlmacenCajas::instancia().abrir(u"offline_files"_s);
    if (!caja && caja.error().tipo == ErrorCaja::Tipo::Ilegible) {
        // El fichero ilegible quedó apartado sin tocar; la caja empieza vacía.
        qCWarning(lcMain).noquote() << u"Caja offline_files ilegible, apartada en "_s % caja.error().ruta;
        caja = AlmacenCajas::instancia().abrir(u"offline_files"_s);
    }
    if (!caja)
        qCWarning(lcMain).noquote() << u"No se pudo abrir la caja offline_files: "_s % caja.error().mensaje;
    // «Reducir movimiento», el ajuste de la aplicación que siguen todas las vistas animadas.
    cargarPreferenciaMovimiento(AlmacenCajas::instancia());

    // 7. Ventana: se prepara sin esperar mientras sigue el arranque. El gestor vive con la vista.
    auto* vista = new QWidget;
    auto* disposicion = new QVBoxLayout(vista);
    disposicion->setContentsMargins(0, 0, 0, 0);
    auto* gestor = new GestorVentana(ventana, vista);
    GestorVentana::setPrincipal(gestor);
    MainInterno::prepararVentana(gestor);

    // 9. Enlaces profundos: el registro del esquema corre en segundo plano.
    EnlacesApp::instancia().iniciar();

    // 10. La raíz.
    disposicion->addWidget(new OrvaneApp(vista));
    return vista;
}
