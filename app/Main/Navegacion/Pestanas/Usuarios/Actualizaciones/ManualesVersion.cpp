/*
 * Works with manuals as HTML text: reads a chosen file, cleans and checks it, shows a manual on
 * screen or writes it to disk. Choosing and exporting both go through elegirFichero, which asks
 * either an installed selector or the system dialog. Problems end as a snackbar and an empty
 * result, so the caller of elegirManual need not report them again.
 */
#include "ManualesVersion.h"

#include "ReglasActualizaciones.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Tokens.h"

#include "Plataforma/Sistema/DialogoArchivos.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Visores/VisorHtmlScreen.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace ManualesVersionInterno {

ManualesVersion::SelectorFichero& selector()
{
    // A function-local static is built on first use, and the returned reference lets fijarSelector
    // replace it in place.
    static ManualesVersion::SelectorFichero s;
    return s;
}

} // namespace ManualesVersionInterno

AbridorManual* AbridorManual::maybeOf(const QWidget* widget)
{
    // The walk starts at the widget itself, so passing an AbridorManual returns that one; a null
    // widget skips the loop.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* a = qobject_cast<AbridorManual*>(const_cast<QWidget*>(w)))
            return a;
    return nullptr;
}

namespace ManualesVersion {

void fijarSelector(SelectorFichero s)
{
    ManualesVersionInterno::selector() = std::move(s);
}

std::optional<QString> elegirFichero(QWidget* contexto, const QString& titulo, const QString& filtro,
                                     bool guardar, const QString& sugerido)
{
    // An installed selector replaces the dialog completely: the title and filter are not used, and
    // its nullopt counts as a cancellation.
    if (const auto& s = ManualesVersionInterno::selector())
        return s(contexto, guardar, sugerido);
    const QString ruta =
        guardar
            ? DialogoArchivos::guardar(contexto, titulo, sugerido, filtro, DialogoArchivos::Clase::Documento)
            : DialogoArchivos::abrir(contexto, titulo, filtro, DialogoArchivos::Clase::Documento);
    if (ruta.isEmpty())
        return std::nullopt;
    return ruta;
}

void avisar(QWidget* contexto, const QString& texto)
{
    if (contexto)
        SnackBarUtils::mostrar(contexto, texto, u"\ue001"_s, QColor::fromRgba(Tokens::rojoError),
                               std::chrono::seconds(5));
}

void avisarOk(QWidget* contexto, const QString& texto)
{
    if (contexto)
        SnackBarUtils::mostrar(contexto, texto, u"\ue86c"_s, QColor::fromRgba(Tokens::verdeAviso));
}

Resultado<ManualVersion, QString> leerManual(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return QString(u"No se pudo leer el manual: "_s + f.errorString());
    const ReglasActualizaciones::LimpiadorManual limpiador;
    // Cleaning comes before the HTML check, so the text that is tested is exactly the text that is
    // returned.
    const QString html = limpiador.limpiar(ReglasActualizaciones::decodificarManual(f.readAll()));
    if (!ReglasActualizaciones::pareceHtml(html))
        return u"El archivo no parece un documento HTML."_s;
    return ManualVersion{html, QFileInfo(ruta).fileName()};
}

std::optional<ManualVersion> elegirManual(QWidget* contexto)
{
    // Events can run while the dialog is open, and the widget may be destroyed meanwhile; the
    // QPointer then turns null and the warning is skipped.
    QPointer<QWidget> vivo(contexto);
    const auto ruta = elegirFichero(contexto, u"Elegir el manual"_s, u"Manual HTML (*.html *.htm)"_s);
    if (!ruta)
        return std::nullopt;
    auto manual = leerManual(*ruta);
    if (!manual.ok()) {
        if (vivo)
            avisar(vivo, manual.error());
        return std::nullopt;
    }
    return std::move(manual).valor();
}

void verManual(QWidget* contexto, const QString& html, const QString& titulo)
{
    if (AbridorManual* abridor = AbridorManual::maybeOf(contexto)) {
        abridor->abrir(titulo, html);
        return;
    }
    Navegador* nav = Navegador::de(contexto);
    if (!nav)
        return;
    // The close callback is built before the viewer exists, so it shares this pointer, which is
    // filled in after construction. Closing does nothing if the navigator or the page has already
    // gone.
    auto pagina = std::make_shared<QPointer<QWidget>>();
    QPointer<Navegador> navegador(nav);
    auto cerrar = [navegador, pagina] {
        if (navegador && *pagina)
            if (Ruta* r = navegador->rutaDe(*pagina))
                navegador->sacarRuta(r);
    };
    auto* visor = new VisorHtmlScreen(titulo, html, cerrar, true);
    *pagina = visor;
    nav->empujar(visor);
}

void exportarManual(QWidget* contexto, const QString& html, const QString& nombre)
{
    QPointer<QWidget> vivo(contexto);
    const QString sugerido = ReglasActualizaciones::nombreExportacion(nombre);
    const auto ruta = elegirFichero(contexto, u"Exportar el manual"_s, u"HTML (*.html)"_s, true, sugerido);
    if (!ruta)
        return;
    QFile f(*ruta);
    const QByteArray bytes = html.toUtf8();
    // A short write counts as a failure, just like a failed open. Truncate drops the old content,
    // so a shorter manual leaves no tail of a longer one.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        if (vivo)
            avisar(vivo, u"No se pudo exportar: "_s + f.errorString());
        return;
    }
    f.close();
    if (vivo)
        avisarOk(vivo, u"Manual exportado"_s);
}

} // namespace ManualesVersion
