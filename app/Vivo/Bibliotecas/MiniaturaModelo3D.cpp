/*
 * Gets a still image of a 3D model by loading the viewer page in an unseen web view and letting
 * the page itself draw it. The page's messages move the capture along: "cargado" starts a settling
 * pause, then the image is requested, and "miniatura" brings it back. _plazo holds the time limit
 * of the current stage and is replaced at each step. Success, failure, script errors and time
 * limits all meet in terminar(), which acts once and wakes miniaturaModelo3D.
 */
#include "MiniaturaModelo3D.h"

#include "BibliotecaHtmlRepositorio.h"

#include "Diagrama/Visor3D/PaginasModelo3D.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/EsperaSenal.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Web/EsquemaWeb.h"
#include "Plataforma/Web/MensajePagina.h"
#include "Plataforma/Web/VistaWeb.h"
#include "TokensGaleria.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QWebEnginePage>
#include <QWebEngineView>

// This only declares the category; it has to be defined exactly once in the program for it to
// link.
Q_DECLARE_LOGGING_CATEGORY(lcBiblioteca3D)

using namespace Qt::StringLiterals;

namespace MiniaturaModelo3DInterno {

// El fondo de las miniaturas: un degradado claro en lugar del transparente del visor.
QString estiloFondo()
{
    return u"<style>html,body{background:radial-gradient(circle at 50% 38%,"_s + Tokens::css(Tokens::blanco) +
           u" 0%,"_s + Tokens::css(TokensGaleria::fondoCapturaBorde) + u" 100%)}</style>"_s;
}

} // namespace MiniaturaModelo3DInterno

// Only keeps the data; the view and the first time limit are created in empezar().
CapturaModelo3D::CapturaModelo3D(QString url, std::chrono::milliseconds esperaListo, QObject* padre)
    : QObject(padre), _url(std::move(url)), _esperaListo(esperaListo)
{}

CapturaModelo3D::~CapturaModelo3D()
{
    // The view has no parent, so a capture destroyed before terminar() must delete it here.
    if (_web)
        delete _web.data();
}

void CapturaModelo3D::empezar()
{
    using namespace MiniaturaModelo3DInterno;
    _web = new VistaWeb;
    // Se pinta sin salir a la pantalla: el compositor de Chromium necesita una vista "mostrada".
    _web->setAttribute(Qt::WA_DontShowOnScreen);
    _web->resize(ancho, alto);
    _web->activarPuente();
    _web->vista()->page()->setBackgroundColor(QColor::fromRgba(Tokens::blanco));
    // Connected before the page is given to the view, so that its first messages are not lost.
    connect(_web, &VistaWeb::mensaje, this, &CapturaModelo3D::alMensaje);
    // A script error ends the capture at any stage, without waiting for the time limit.
    connect(_web, &VistaWeb::errorScript, this,
            [this](const QString& error) { terminar({}, u"la página no dio la imagen: "_s + error); });
    const QString html = conScriptAlFinal(paginaModelo3D(false, false, _url), estiloFondo());
    _web->mostrarHtml(html, EsquemaWeb::base());
    _web->show();
    // The limit for "cargado". From here until terminar() _plazo is never null, which the
    // exchanges in alMensaje rely on.
    _plazo = new QObject(this);
    Reloj::actual().programar(_esperaListo, _plazo,
                              [this] { terminar({}, u"el modelo no cargó a tiempo"_s); });
}

// Advances the capture according to the type of message. "fallo" ends it at any stage, a repeated
// "cargado" is ignored so that the pause does not start again, and a "miniatura" before "cargado"
// is not accepted.
void CapturaModelo3D::alMensaje(const QJsonValue& mensaje)
{
    if (_terminada)
        return;
    const std::optional<QJsonObject> objeto = MensajePagina::objeto(mensaje);
    if (!objeto)
        return;
    const QJsonObject& m = *objeto;
    const QString tipo = m.value(u"tipo"_s).toString();
    if (tipo == u"fallo") {
        terminar({}, u"el modelo no se pudo cargar"_s);
    } else if (tipo == u"cargado" && !_cargado) {
        _cargado = true;
        // Retires the loading limit: from now on only the 900 ms pause is pending.
        std::exchange(_plazo, new QObject(this))->deleteLater();
        // Un momento para que la vista se asiente (luces, entorno, la primera imagen del lienzo).
        Reloj::actual().programar(std::chrono::milliseconds(asentarMs), _plazo, [this] {
            // This action was scheduled on the object being replaced, hence deleteLater. The new
            // one carries the 10 s limit, set before the request so that no answer is awaited
            // without one.
            std::exchange(_plazo, new QObject(this))->deleteLater();
            Reloj::actual().programar(std::chrono::milliseconds(limiteImagenMs), _plazo,
                                      [this] { terminar({}, u"la página no dio la imagen a tiempo"_s); });
            // If the page does not define the function, nothing happens here and the 10 s limit
            // closes the capture.
            if (_web)
                _web->ejecutar(u"window.miniatura && window.miniatura()"_s);
        });
    } else if (tipo == u"miniatura" && _cargado) {
        const QString datos = m.value(u"datos"_s).toString();
        // Of a data URL such as "data:image/jpeg;base64,XXXX" only the part after the first comma
        // is decoded; without a comma there is no image.
        const qsizetype coma = datos.indexOf(u',');
        const QByteArray jpeg =
            coma < 0 ? QByteArray() : QByteArray::fromBase64(datos.mid(coma + 1).toLatin1());
        terminar(jpeg, jpeg.isEmpty() ? u"la página no dio la imagen"_s : QString());
    }
}

void CapturaModelo3D::terminar(const QByteArray& jpeg, const QString& fallo)
{
    if (_terminada)
        return;
    // Set first, so that any message or timer arriving later is ignored.
    _terminada = true;
    _resultado = jpeg;
    if (_plazo)
        std::exchange(_plazo, nullptr)->deleteLater();
    if (!fallo.isEmpty())
        qCDebug(lcBiblioteca3D).noquote() << u"[Biblioteca3D] Sin miniatura de "_s + _url + u": "_s + fallo;
    if (_web) {
        _web->hide();
        // Deferred, since this can be running inside one of the view's own signals.
        _web->deleteLater();
        _web.clear();
    }
    emit terminada();
}

QCoro::Task<std::optional<QByteArray>> miniaturaModelo3D(QString url, std::chrono::milliseconds esperaListo)
{
    auto* captura = new CapturaModelo3D(std::move(url), esperaListo);
    QPointer<CapturaModelo3D> viva(captura);
    captura->empezar();
    // The signal is awaited only if it has not been emitted yet; otherwise the coroutine would
    // stay suspended.
    if (!captura->terminadaYa())
        co_await esperarSenal(captura, &CapturaModelo3D::terminada);
    // If the capture was destroyed during the wait, the outcome is the same as having no image.
    const QByteArray jpeg = viva ? viva->resultado() : QByteArray();
    if (viva)
        viva->deleteLater();
    co_return jpeg.isEmpty() ? std::nullopt : std::optional<QByteArray>(jpeg);
}
