/*
 * Makes still JPEG images of HTML pages and reads the HTML files the user picks. miniaturaHtml
 * drives one CapturaHtml: an unseen web view loads the text, then the steps wait in turn for
 * navigation, fonts and the optional condition, and end in a grab of the view or, if that is
 * blank, in html2canvas run by the page. Each wait hangs on the single _plazo object, and every
 * way out goes through terminar(), which acts once. The picking half is separate:
 * elegirArchivoHtml gets a path and leerArchivoHtml checks and reads it.
 */
#include "FuncionesHtml.h"

#include "BibliotecaHtmlRepositorio.h"

#include "Kit/Tokens.h"
#include "Plataforma/Sistema/DialogoArchivos.h"
#include "Plataforma/Toolkit/EsperaSenal.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Web/EsquemaWeb.h"
#include "Plataforma/Web/MensajePagina.h"
#include "Plataforma/Web/VistaWeb.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace FuncionesHtmlInterno {

// Shared by the whole process, so it affects every capture that reaches capturar() while it is
// set.
bool soloHtml2canvas = false;

// Holds the replaceable chooser that fijarSelectorArchivoHtml writes and elegirArchivoHtml reads;
// an empty function means the system dialog is used. Being a local static, it is built on first
// use.
SelectorArchivoHtml& selector()
{
    static SelectorArchivoHtml s;
    return s;
}

void registrar(const QString& linea)
{
    qCDebug(lcBibliotecaHtml).noquote() << linea;
}

// El guion que hace la imagen en la propia página con html2canvas y la manda como "miniatura".
QString guionHtml2canvas()
{
    // The drawing area is 1280 × 800 at scale 0.6, so the canvas comes out at 768 × 480. Each
    // failure branch still posts "miniatura", but without "datos", so that alMensaje can end the
    // capture at once instead of waiting out the 25 s.
    return uR"JS((function(){
function enviar(m){try{window.chrome.webview.postMessage(JSON.stringify(m));}catch(e){}}
var s=document.createElement('script');
s.src='velmora://web/html2canvas/dist/html2canvas.min.js';
s.onload=function(){try{html2canvas(document.documentElement,{width:1280,height:800,windowWidth:1280,
windowHeight:800,x:0,y:0,scale:0.6,useCORS:true,logging:false,backgroundColor:'#ffffff'}).then(function(c){
enviar({tipo:'miniatura',datos:c.toDataURL('image/jpeg',0.85)});},function(){enviar({tipo:'miniatura'});});}
catch(e){enviar({tipo:'miniatura'});}};
s.onerror=function(){enviar({tipo:'miniatura'});};
(document.head||document.documentElement).appendChild(s);
})())JS"_s;
}

} // namespace FuncionesHtmlInterno

bool imagenVacia(const QImage& imagen)
{
    // A null image has no pixel (0, 0) to compare with, so it has to be settled first.
    if (imagen.isNull())
        return true;
    // One known format of 32 bits per pixel is what makes reading each row as QRgb below valid.
    const QImage i = imagen.convertToFormat(QImage::Format_ARGB32);
    const QRgb primero = i.pixel(0, 0);
    // Stops at the first pixel that differs, so only an image of a single colour is walked to the
    // end.
    for (int y = 0; y < i.height(); ++y) {
        const auto* fila = reinterpret_cast<const QRgb*>(i.constScanLine(y));
        for (int x = 0; x < i.width(); ++x)
            if (fila[x] != primero)
                return false;
    }
    return true;
}

// Only stores the data; no view exists and no time limit runs until empezar().
CapturaHtml::CapturaHtml(QString html, std::optional<QString> listo, std::chrono::milliseconds esperaListo,
                         QObject* padre)
    : QObject(padre), _html(std::move(html)), _listo(std::move(listo)), _esperaListo(esperaListo)
{}

CapturaHtml::~CapturaHtml()
{
    // Still set only if terminar() never ran, for instance when the capture is destroyed halfway;
    // terminar() empties it after releasing the page.
    if (!_url.isEmpty())
        EsquemaWeb::olvidarPagina(_url);
    // The view has no parent, so nobody else would delete it.
    if (_web)
        delete _web.data();
}

void CapturaHtml::fijarSoloHtml2canvas(bool solo)
{
    FuncionesHtmlInterno::soloHtml2canvas = solo;
}

// Runs an action later as the one pending step. Each call replaces the deadline object of the step
// before, so a new stage also retires the limit of the previous one.
void CapturaHtml::despues(int ms, std::function<void()> accion)
{
    // deleteLater and not delete, because this can be called from inside an action that was
    // scheduled on that same object.
    if (_plazo)
        std::exchange(_plazo, nullptr)->deleteLater();
    _plazo = new QObject(this);
    Reloj::actual().programar(std::chrono::milliseconds(ms), _plazo, std::move(accion));
}

void CapturaHtml::empezar()
{
    _web = new VistaWeb;
    // Se pinta sin salir a la pantalla: el compositor de Chromium necesita una vista "mostrada".
    _web->setAttribute(Qt::WA_DontShowOnScreen);
    _web->resize(ancho, alto);
    _web->activarPuente();
    _web->fijarSinNavegar(true);
    _web->vista()->page()->setBackgroundColor(QColor::fromRgba(Tokens::blanco));
    // Both signals are connected before the page is shown, so neither a quick load nor an early
    // message is missed.
    connect(_web, &VistaWeb::mensaje, this, &CapturaHtml::alMensaje);
    connect(_web, &VistaWeb::cargaTerminada, this, &CapturaHtml::alNavegado);
    _url = EsquemaWeb::registrarPagina(_html.toUtf8());
    _web->mostrarPagina(_url);
    _web->show();
    despues(limiteNavegacionMs, [this] { terminar({}, u"la página no terminó de navegar en 20 s"_s); });
}

// The result of the load is ignored: a page that reports failure is captured too. Only the first
// notice counts, since a second one would start another chain of waits in parallel.
void CapturaHtml::alNavegado(bool)
{
    if (_navegada || _terminada)
        return;
    _navegada = true;
    mirarFuentes(0);
}

// Asks the page for the state of its fonts and repeats 100 ms later until it says "loaded". With
// 40 attempts the pauses add up to about 4 s; after that the capture goes on with whatever fonts
// there are, without failing.
void CapturaHtml::mirarFuentes(int intento)
{
    if (_terminada || !_web)
        return;
    if (intento >= intentosFuentes) {
        mirarListo();
        return;
    }
    // Mientras tanto nada corre: el plazo de la navegación ya no cuenta.
    if (_plazo)
        std::exchange(_plazo, nullptr)->deleteLater();
    // The answer arrives asynchronously and the capture may be gone by then, hence the guarded
    // pointer instead of this.
    QPointer<CapturaHtml> yo(this);
    _web->vista()->page()->runJavaScript(u"(document.fonts ? document.fonts.status : 'loaded')"_s,
                                         [yo, intento](const QVariant& r) {
                                             if (!yo || yo->_terminada)
                                                 return;
                                             if (r.toString() == u"loaded")
                                                 yo->mirarListo();
                                             else
                                                 yo->despues(100, [yo, intento] {
                                                     if (yo)
                                                         yo->mirarFuentes(intento + 1);
                                                 });
                                         });
}

// Without a condition it goes straight to the settling pause. With one, it evaluates it every 200
// ms until it is true or the time runs out.
void CapturaHtml::mirarListo()
{
    if (_terminada || !_web)
        return;
    if (!_listo) {
        despues(asentarMs, [this] { capturar(); });
        return;
    }
    // Zero means not yet fixed. The end is set on the first pass only; recomputing it on each
    // retry would push it forward for ever.
    if (_finListo == 0)
        _finListo = Reloj::actual().ahora().toMSecsSinceEpoch() + _esperaListo.count();
    QPointer<CapturaHtml> yo(this);
    // The double negation reduces any value to a boolean. The text is placed between parentheses,
    // so it must be an expression and not a statement.
    _web->vista()->page()->runJavaScript(u"!!("_s + *_listo + u")"_s, [yo](const QVariant& r) {
        if (!yo || yo->_terminada)
            return;
        if (r.toBool()) {
            yo->despues(asentarMs, [yo] {
                if (yo)
                    yo->capturar();
            });
        } else if (Reloj::actual().ahora().toMSecsSinceEpoch() > yo->_finListo) {
            yo->terminar({}, u"La página no ha terminado de cargar"_s);
        } else {
            yo->despues(200, [yo] {
                if (yo)
                    yo->mirarListo();
            });
        }
    });
}

void CapturaHtml::capturar()
{
    if (_terminada || !_web)
        return;
    QImage imagen;
    // When skipped, the image stays null, imagenVacia() says yes, and the html2canvas path is
    // taken with no further branch.
    if (!FuncionesHtmlInterno::soloHtml2canvas)
        imagen = _web->vista()->grab().toImage();
    if (imagenVacia(imagen)) {
        FuncionesHtmlInterno::registrar(
            u"[BibliotecaHtml] Sin captura de la vista (imagen vacía): html2canvas"_s);
        conHtml2canvas();
        return;
    }
    // 1280 × 800 and 960 × 600 share the ratio 1.6, so ignoring the aspect ratio does not distort.
    // RGB32 drops the alpha channel, which JPEG cannot store.
    const QImage reducida = imagen.scaled(960, 600, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_RGB32);
    QByteArray jpeg;
    QBuffer b(&jpeg);
    b.open(QIODevice::WriteOnly);
    reducida.save(&b, "JPEG", 86);
    terminar(jpeg, jpeg.isEmpty() ? u"no se pudo escribir el JPEG"_s : QString());
}

void CapturaHtml::conHtml2canvas()
{
    // Both flags go up before the script runs, because alMensaje discards everything until
    // _esperandoHtml2canvas is set, including messages the page sends on its own.
    _conHtml2canvas = true;
    _esperandoHtml2canvas = true;
    despues(limiteHtml2canvasMs, [this] { terminar({}, u"html2canvas no contestó en 25 s"_s); });
    _web->ejecutar(FuncionesHtmlInterno::guionHtml2canvas());
}

void CapturaHtml::alMensaje(const QJsonValue& mensaje)
{
    if (_terminada || !_esperandoHtml2canvas)
        return;
    const std::optional<QJsonObject> m = MensajePagina::objeto(mensaje);
    if (!m || m->value(u"tipo"_s).toString() != u"miniatura")
        return;
    const QString datos = m->value(u"datos"_s).toString();
    // The data arrives as "data:image/jpeg;base64,XXXX"; what follows the first comma is the
    // Base64 part. With no comma the result is empty and counts as a failure.
    const qsizetype coma = datos.indexOf(u',');
    const QByteArray jpeg = coma < 0 ? QByteArray() : QByteArray::fromBase64(datos.mid(coma + 1).toLatin1());
    terminar(jpeg, jpeg.isEmpty() ? u"html2canvas no dio imagen"_s : QString());
}

// The single exit for success, failure and time limits. An empty image means there is none.
void CapturaHtml::terminar(const QByteArray& jpeg, const QString& fallo)
{
    if (_terminada)
        return;
    // Raised before anything else, so that late timers, script answers and messages find it and
    // return.
    _terminada = true;
    _resultado = jpeg;
    if (_plazo)
        std::exchange(_plazo, nullptr)->deleteLater();
    if (!fallo.isEmpty())
        FuncionesHtmlInterno::registrar(u"[BibliotecaHtml] No se pudo hacer la miniatura: "_s + fallo);
    if (!_url.isEmpty()) {
        EsquemaWeb::olvidarPagina(_url);
        _url.clear();
    }
    if (_web) {
        _web->hide();
        // Deferred because this may be running inside a signal from the view itself.
        _web->deleteLater();
        _web.clear();
    }
    // Goes last: whoever is waiting may read the result and dispose of the capture as soon as it
    // resumes.
    emit terminada();
}

QCoro::Task<std::optional<QByteArray>> miniaturaHtml(QString html, std::optional<QString> listo,
                                                     std::chrono::milliseconds esperaListo)
{
    auto* captura = new CapturaHtml(std::move(html), std::move(listo), esperaListo);
    QPointer<CapturaHtml> viva(captura);
    captura->empezar();
    // If it had already ended inside empezar(), the signal would have passed and waiting for it
    // would never finish.
    if (!captura->terminadaYa())
        co_await esperarSenal(captura, &CapturaHtml::terminada);
    // The capture could be destroyed during the wait; that is treated as no image.
    const QByteArray jpeg = viva ? viva->resultado() : QByteArray();
    if (viva)
        viva->deleteLater();
    co_return jpeg.isEmpty() ? std::nullopt : std::optional<QByteArray>(jpeg);
}

QString nombreArchivoHtml(const QString& nombreFichero)
{
    // "Informe.HTML" gives "Informe", while a file called just ".html" keeps its full name rather
    // than ending up with none.
    QString nombre = nombreFichero;
    if (nombre.endsWith(u".html"_s, Qt::CaseInsensitive))
        nombre.chop(5);
    else if (nombre.endsWith(u".htm"_s, Qt::CaseInsensitive))
        nombre.chop(4);
    return nombre.isEmpty() ? nombreFichero : nombre;
}

Resultado<ArchivoHtml, FalloArchivoHtml> leerArchivoHtml(const QString& ruta)
{
    const QFileInfo info(ruta);
    // 52428800 is 50 × 1024 × 1024: a file of exactly that size passes and one byte more is
    // refused. It is checked before opening, so a huge file is never loaded into memory.
    if (info.size() > limiteArchivoHtml)
        return FalloArchivoHtml(ArchivoDemasiadoGrande{50});
    const QString fichero = info.fileName();
    const qsizetype punto = fichero.lastIndexOf(u'.');
    // "informe.final.HTM" gives "htm". Without a dot the whole name stands in as the extension, so
    // "notas" produces "No es un HTML: .notas".
    const QString extension = (punto < 0 ? fichero : fichero.mid(punto + 1)).toLower();
    if (extension != u"html" && extension != u"htm")
        return FalloArchivoHtml(FormatoNoHtml{u"No es un HTML: ."_s + extension});
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return FalloArchivoHtml(f.errorString());
    return ArchivoHtml{f.readAll(), nombreArchivoHtml(fichero)};
}

QString textoFalloArchivoHtml(const FalloArchivoHtml& fallo)
{
    if (const auto* g = std::get_if<ArchivoDemasiadoGrande>(&fallo))
        return u"el archivo pasa de "_s + QString::number(g->limiteMb) + u" MB"_s;
    if (const auto* f = std::get_if<FormatoNoHtml>(&fallo))
        return f->mensaje;
    // With the other two alternatives ruled out, the variant can only hold the read error.
    return std::get<QString>(fallo);
}

void fijarSelectorArchivoHtml(SelectorArchivoHtml selector)
{
    FuncionesHtmlInterno::selector() = std::move(selector);
}

// Cancelling is a success with an empty optional, so callers must tell three outcomes apart: a
// file, nothing chosen, and a failure.
QCoro::Task<Resultado<std::optional<ArchivoHtml>, FalloArchivoHtml>> elegirArchivoHtml(QWidget* contexto)
{
    using R = Resultado<std::optional<ArchivoHtml>, FalloArchivoHtml>;
    std::optional<QString> ruta;
    if (const auto& s = FuncionesHtmlInterno::selector())
        ruta = s(contexto);
    else {
        const QString elegida =
            DialogoArchivos::abrir(contexto, u"Elegir un HTML"_s, u"Páginas HTML (*.html *.htm)"_s,
                                   DialogoArchivos::Clase::Documento);
        if (!elegida.isEmpty())
            ruta = elegida;
    }
    // A replaced chooser may return either no path or an empty one; both count as cancelling.
    if (!ruta || ruta->isEmpty())
        co_return R(std::optional<ArchivoHtml>());
    auto r = leerArchivoHtml(*ruta);
    if (!r.ok())
        co_return R(r.error());
    co_return R(std::optional<ArchivoHtml>(std::move(r).valor()));
}
