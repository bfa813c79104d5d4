/*
 * Runs a conversion inside a web page: a local server holds the phase callback, serves the
 * configured page and delivers the result, while a web view loads the address that the server
 * returns on starting. A missing page or a failed load is handed to the server's fallar(), which
 * ties these failures to the same object that resultado() waits on. Closing goes through cerrar()
 * or the destructor, and both drop the view before they close the server.
 */
#include "Editor/Conversor3D/ConversionWeb.h"

#include "Diagrama/Visor3D/Visor3D.h"
#include "Editor/Conversor3D/PaginaConversion3D.h"
#include "Plataforma/Web/VistaWeb.h"

#include <QWebEnginePage>
#include <QWebEngineView>

using namespace Qt::StringLiterals;
using namespace Conversor3D;

namespace {

const ErrorConversion sinWebView{u"No se pudo arrancar el conversor (WebView no disponible)."_s};

} // namespace

ConversionWeb::ConversionWeb(ServidorConversion3D::AlFase alFase, CalidadConversion calidad, bool es3dm,
                             int nivel, QString entrada)
    : _servidor(std::make_unique<ServidorConversion3D>(std::move(alFase), calidad, es3dm, nivel,
                                                       std::move(entrada)))
{
    _servidor->fijarPagina([calidad, es3dm, nivel](const QString& base) {
        return PaginaConversion3D::pagina(PaginaConversion3D::configuracion(base, calidad, es3dm, nivel));
    });
    _servidor->fijarRegistro([](const QString& nivelLog, const QString& texto) {
        registrarLog3D(u"Conversor3D web"_s, nivelLog, texto);
    });
}

ConversionWeb::~ConversionWeb()
{
    // The guarded pointer is null if the view was never created or if a parent widget has already
    // destroyed it, and deleting null does nothing.
    delete _vista.data();
    _servidor->cerrar();
}

QCoro::Task<> ConversionWeb::iniciar()
{
    // A second start, or one that arrives after cerrar(), must not create another view.
    if (_cerrado || _vista)
        co_return;
    const auto direccion = _servidor->iniciar();
    if (!direccion)
        co_return;
    _direccion = *direccion;
    auto* vista = new VistaWeb;
    _vista = vista;
    QWebEnginePage* pagina = vista->vista()->page();
    if (!pagina) {
        _servidor->fallar(sinWebView);
        co_return;
    }
    // Que Chromium no congele ni descarte la página mientras convierte.
    pagina->setLifecycleState(QWebEnginePage::LifecycleState::Active);
    QObject::connect(pagina, &QWebEnginePage::lifecycleStateChanged, pagina,
                     [pagina](QWebEnginePage::LifecycleState estado) {
                         // Setting Active emits the signal once more, now with Active, and this
                         // condition ends the chain there.
                         if (estado != QWebEnginePage::LifecycleState::Active)
                             pagina->setLifecycleState(QWebEnginePage::LifecycleState::Active);
                     });
    ServidorConversion3D* servidor = _servidor.get();
    QObject::connect(vista, &VistaWeb::cargaTerminada, servidor, [servidor](bool correcta) {
        if (!correcta)
            servidor->fallar(sinWebView);
    });
    if (!vista->cargarUrl(QUrl(_direccion)))
        _servidor->fallar(sinWebView);
}

QCoro::Task<ResultadoConversion> ConversionWeb::resultado()
{
    co_return co_await _servidor->resultado();
}

QWidget* ConversionWeb::vista() const
{
    return _vista.data();
}

QCoro::Task<> ConversionWeb::cerrar()
{
    _cerrado = true;
    delete _vista.data();
    _servidor->cerrar();
    co_return;
}
