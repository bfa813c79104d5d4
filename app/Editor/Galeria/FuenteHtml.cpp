/*
 * Feeds the gallery with HTML pages from the library. An upload chooses a file, takes a picture of
 * the page and sends both to the repository; redoing a thumbnail downloads the stored page and
 * takes the picture again by the same route. Each of these steps can suspend, so the repository
 * pointer is tested again after waits during which it may have vanished.
 */
#include "FuenteHtml.h"
#include "PeticionesFuente.h"

#include "Vivo/PaginaHtml/PaginaHtml.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace FuenteHtmlInterno {

// Una línea de depuración (fuera de las corrutinas: GCC 12 no compila qCDebug dentro de ellas).
void registrar(const QString& linea)
{
    qCDebug(lcBibliotecaHtml).noquote() << linea;
}

} // namespace FuenteHtmlInterno

FuenteHtml::FuenteHtml(BibliotecaHtmlRepositorio* repositorio, Fotografo fotografo)
    : FuenteBiblioteca(repositorio), _fotografo(std::move(fotografo))
{}

FuenteHtml::~FuenteHtml() = default;

std::shared_ptr<FuenteHtml> FuenteHtml::crear(ClienteBackend* cliente, Fotografo fotografo)
{
    auto repo = std::make_unique<BibliotecaHtmlRepositorio>(cliente);
    auto fuente = std::make_shared<FuenteHtml>(nullptr, std::move(fotografo));
    fuente->_adoptar(std::move(repo));
    return fuente;
}

QString textoFalloSubidaHtml(const FalloArchivoHtml& fallo)
{
    if (const auto* g = std::get_if<ArchivoDemasiadoGrande>(&fallo))
        return u"El archivo pasa de "_s + QString::number(g->limiteMb) + u" MB"_s;
    if (std::holds_alternative<FormatoNoHtml>(fallo))
        return u"Solo se pueden subir archivos .html"_s;
    // Whatever is neither too large nor of the wrong format ends here as a read failure.
    return u"No se pudo leer el archivo"_s;
}

QCoro::Task<std::optional<QByteArray>> FuenteHtml::fotografiar(QString html)
{
    // A photographer given at construction replaces miniaturaHtml, for uploads and for redone
    // thumbnails alike.
    if (_fotografo)
        co_return co_await _fotografo(html);
    co_return co_await miniaturaHtml(html);
}

QCoro::Task<FuenteHtml::ResultadoSubida> FuenteHtml::subir(QWidget* contexto,
                                                           std::function<void(QString)> avisar)
{
    const auto elegido = co_await elegirArchivoHtml(contexto);
    if (!elegido.ok())
        co_return _falloSubida(textoFalloSubidaHtml(elegido.error()));
    if (!elegido.valor())
        co_return _sinSubida();
    const ArchivoHtml archivo = *elegido.valor();
    // The callback may be empty, and calling an empty std::function throws.
    if (avisar)
        avisar(u"Preparando la miniatura…"_s);
    // The text decoded as UTF-8 serves only for the picture; the upload sends the original bytes.
    // A missing picture does not stop it, as the empty optional is passed on.
    const auto miniatura = co_await fotografiar(QString::fromUtf8(archivo.bytes));
    if (avisar)
        avisar(u"Subiendo «"_s + archivo.nombre + u"»…"_s);
    QList<ElementoGaleriaPtr> nuevos;
    // If the repository went away during the wait, the list stays empty and _subidos turns that
    // into the failure message.
    if (_repo) {
        const auto r = co_await _repo->subir(archivo.bytes, miniatura, archivo.nombre);
        if (r.ok())
            nuevos.append(std::make_shared<HtmlBiblioteca>(r.valor()));
        else
            FuenteHtmlInterno::registrar(u"[BibliotecaHtml] No se pudo subir: "_s + r.error().texto());
    }
    co_return _subidos(std::move(nuevos), u"No se pudo subir el HTML"_s);
}

QCoro::Task<Resultado<std::optional<QString>, QString>>
FuenteHtml::rehacerMiniatura(ElementoGaleriaPtr elemento)
{
    const auto* h = dynamic_cast<const HtmlBiblioteca*>(elemento.get());
    if (!h || !_repo)
        co_return u"no es una página de la biblioteca"_s;
    // The page is copied into the coroutine, so the path used for the download and the item given
    // the new picture are the same across the waits.
    const HtmlBiblioteca pagina = *h;
    const auto bytes = co_await _repo->bytes(pagina.ruta());
    if (!bytes.ok())
        co_return bytes.error().texto();
    const auto jpeg = co_await fotografiar(QString::fromUtf8(bytes.valor()));
    // No picture is a success without a value, not an error, and the stored thumbnail is left as
    // it was because ponerMiniatura is not reached.
    if (!jpeg)
        co_return std::optional<QString>();
    // The earlier test no longer holds after the download and the picture, so it is repeated
    // before the pointer is used.
    if (!_repo)
        co_return u"sin biblioteca"_s;
    const QByteArray& imagen = *jpeg;
    const auto r = co_await _repo->ponerMiniatura(pagina, imagen);
    if (!r.ok())
        co_return r.error().texto();
    co_return std::optional<QString>(r.valor());
}

QCoro::Task<std::optional<QByteArray>> FuenteHtml::miniaturaBytes(QString ruta)
{
    return PeticionesFuente::miniatura(_repo, std::move(ruta));
}

QWidget* FuenteHtml::vistaViva(const ElementoGaleria&, std::function<void()>, QWidget*)
{
    // Las páginas no tienen vista viva en la tarjeta: la miniatura basta.
    return nullptr;
}

QWidget* FuenteHtml::vistaGrande(const ElementoGaleria& elemento, QWidget* padre)
{
    const auto* h = dynamic_cast<const HtmlBiblioteca*>(&elemento);
    if (!h)
        return nullptr;
    // Only the path and the name go in, not the content; the page widget gets the repository along
    // with them.
    EntradasPaginaHtml e;
    e.ruta = h->ruta();
    e.nombre = h->nombre();
    return new PaginaHtml(_repo, std::move(e), padre);
}
