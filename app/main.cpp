#include "main.h"

#include "Main/Arranque/EnlacesApp.h"
#include "Main/Arranque/Entorno.h"
#include "Main/Dravium/DraviumCliente.h"
#include "OrvaneApp.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Sistema/Carpetas.h"
#include "Plataforma/Ventana/GestorVentana.h"

#include <QApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <QCoroTask>

#include <vector>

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

// Con la configuración mal, la ventana enseña el mensaje en lugar de quedarse en blanco.
int mostrarErrorConfiguracion(QApplication& aplicacion, const QString& mensaje)
{
    QWidget ventana;
    ventana.setWindowTitle(tituloVentana);
    auto* disposicion = new QVBoxLayout(&ventana);
    disposicion->setContentsMargins(48, 48, 48, 48);
    auto* texto = new QLabel(mensaje, &ventana);
    texto->setObjectName(u"errorConfiguracion"_s);
    texto->setWordWrap(true);
    texto->setAlignment(Qt::AlignCenter);
    texto->setTextFormat(Qt::PlainText);
    texto->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texto->setFont(Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), 16));
    disposicion->addWidget(texto);
    ventana.resize(900, 700);
    ventana.show();
    return aplicacion.exec();
}

} // namespace MainInterno

extern "C" int velmoraMain(int argc, char** argv)
{
    // QApplication espera la ruta del programa como primer argumento.
    static char nombrePrograma[] = "Velmora";
    std::vector<char*> argumentos;
    argumentos.reserve(static_cast<size_t>(argc) + 2);
    argumentos.push_back(nombrePrograma);
    for (int i = 0; i < argc; ++i)
        argumentos.push_back(argv[i]);
    argumentos.push_back(nullptr);
    int cuenta = static_cast<int>(argumentos.size()) - 1;

    // Cada componente registra en su categoría; la línea lleva su nombre entre corchetes.
    qSetMessagePattern(u"%{if-category}[%{category}] %{endif}%{message}"_s);

    // 1. La capa de interfaz. El efecto de cristal esmerilado no carga programas de sombreado aquí:
    //    la plataforma lo pinta sin ellos.
    QApplication aplicacion(cuenta, argumentos.data());
    QApplication::setApplicationName(u"Velmora"_s);
    QApplication::setApplicationVersion(QString::fromUtf8(VELMORA_VERSION_PRODUCTO));
    Fuentes::registrar();

    // 3. Configuración de entorno: sin ella no arranca nada más.
    if (const auto cargado = Entorno::cargar(); !cargado) {
        qCCritical(lcMain).noquote() << cargado.error().mensaje;
        return MainInterno::mostrarErrorConfiguracion(aplicacion, cargado.error().mensaje);
    }
    // El cloud de dispositivos al que hablan los clientes: el del entorno (sin él, sus peticiones fallan).
    DraviumCliente::setUrlBase(QUrl(Entorno::urlNube().valorO(QString())));

    // 4. Reproducción de vídeo (Qt Multimedia, cargado al primer uso): su registro, solo avisos.
    QLoggingCategory::setFilterRules(u"qt.multimedia*.debug=false\nqt.multimedia*.info=false"_s);

    // 6. Cajas en la carpeta de documentos; se abre "offline_files".
    AlmacenCajas::instancia().setCarpeta(Carpetas::documentos());
    auto caja = AlmacenCajas::instancia().abrir(u"offline_files"_s);
    if (!caja && caja.error().tipo == ErrorCaja::Tipo::Ilegible) {
        // El fichero ilegible quedó apartado sin tocar; la caja empieza vacía.
        qCWarning(lcMain).noquote() << u"Caja offline_files ilegible, apartada en "_s % caja.error().ruta;
        caja = AlmacenCajas::instancia().abrir(u"offline_files"_s);
    }
    if (!caja)
        qCWarning(lcMain).noquote() << u"No se pudo abrir la caja offline_files: "_s % caja.error().mensaje;

    // 7. Ventana: se prepara sin esperar mientras sigue el arranque.
    QWidget ventana;
    ventana.setWindowTitle(MainInterno::tituloVentana);
    auto* disposicion = new QVBoxLayout(&ventana);
    disposicion->setContentsMargins(0, 0, 0, 0);
    GestorVentana gestor(&ventana);
    GestorVentana::setPrincipal(&gestor);
    MainInterno::prepararVentana(&gestor);

    // 9. Enlaces profundos: el registro del esquema corre en segundo plano.
    EnlacesApp::instancia().iniciar();

    // 10. La raíz.
    disposicion->addWidget(new OrvaneApp(&ventana));

    const int codigo = aplicacion.exec();
    GestorVentana::setPrincipal(nullptr);
    return codigo;
}
