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
    : _repo(repositorio), _fotografo(std::move(fotografo))
{}

FuenteHtml::~FuenteHtml() = default;

std::shared_ptr<FuenteHtml> FuenteHtml::crear(ClienteBackend* cliente, Fotografo fotografo)
{
    auto repo = std::make_unique<BibliotecaHtmlRepositorio>(cliente);
    auto fuente = std::make_shared<FuenteHtml>(repo.get(), std::move(fotografo));
    fuente->_propio = std::move(repo);
    return fuente;
}

QString textoFalloSubidaHtml(const FalloArchivoHtml& fallo)
{
    if (const auto* g = std::get_if<ArchivoDemasiadoGrande>(&fallo))
        return u"El archivo pasa de "_s + QString::number(g->limiteMb) + u" MB"_s;
    if (std::holds_alternative<FormatoNoHtml>(fallo))
        return u"Solo se pueden subir archivos .html"_s;
    return u"No se pudo leer el archivo"_s;
}

QCoro::Task<std::optional<QByteArray>> FuenteHtml::fotografiar(QString html)
{
    if (_fotografo)
        co_return co_await _fotografo(html);
    co_return co_await miniaturaHtml(html);
}

QCoro::Task<Resultado<QList<ElementoGaleriaPtr>, QString>> FuenteHtml::listar()
{
    if (!_repo)
        co_return u"sin biblioteca"_s;
    const auto r = co_await _repo->listar();
    if (!r.ok())
        co_return r.error().texto();
    QList<ElementoGaleriaPtr> elementos;
    for (const auto& h : r.valor())
        elementos.append(std::make_shared<HtmlBiblioteca>(h));
    co_return elementos;
}

std::optional<QString> FuenteHtml::uid() const
{
    return _repo ? _repo->uid() : std::nullopt;
}

QCoro::Task<bool> FuenteHtml::esAdmin()
{
    if (!_repo)
        co_return false;
    co_return co_await _repo->esAdmin();
}

QCoro::Task<Resultado<std::optional<QList<ElementoGaleriaPtr>>, FalloSubidaGaleria>>
FuenteHtml::subir(QWidget* contexto, std::function<void(QString)> avisar)
{
    using R = Resultado<std::optional<QList<ElementoGaleriaPtr>>, FalloSubidaGaleria>;
    const auto elegido = co_await elegirArchivoHtml(contexto);
    if (!elegido.ok())
        co_return R(FalloSubidaGaleria(ErrorGaleria{textoFalloSubidaHtml(elegido.error())}));
    if (!elegido.valor())
        co_return R(std::optional<QList<ElementoGaleriaPtr>>());
    const ArchivoHtml archivo = *elegido.valor();
    if (avisar)
        avisar(u"Preparando la miniatura…"_s);
    const auto miniatura = co_await fotografiar(QString::fromUtf8(archivo.bytes));
    if (avisar)
        avisar(u"Subiendo «"_s + archivo.nombre + u"»…"_s);
    if (!_repo)
        co_return R(FalloSubidaGaleria(ErrorGaleria{u"No se pudo subir el HTML"_s}));
    const auto r = co_await _repo->subir(archivo.bytes, miniatura, archivo.nombre);
    if (!r.ok()) {
        FuenteHtmlInterno::registrar(u"[BibliotecaHtml] No se pudo subir: "_s + r.error().texto());
        co_return R(FalloSubidaGaleria(ErrorGaleria{u"No se pudo subir el HTML"_s}));
    }
    QList<ElementoGaleriaPtr> nuevos{std::make_shared<HtmlBiblioteca>(r.valor())};
    co_return R(std::optional<QList<ElementoGaleriaPtr>>(std::move(nuevos)));
}

QCoro::Task<Resultado<std::optional<QString>, QString>>
FuenteHtml::rehacerMiniatura(ElementoGaleriaPtr elemento)
{
    const auto* h = dynamic_cast<const HtmlBiblioteca*>(elemento.get());
    if (!h || !_repo)
        co_return u"no es una página de la biblioteca"_s;
    const HtmlBiblioteca pagina = *h;
    const auto bytes = co_await _repo->bytes(pagina.ruta());
    if (!bytes.ok())
        co_return bytes.error().texto();
    const auto jpeg = co_await fotografiar(QString::fromUtf8(bytes.valor()));
    if (!jpeg)
        co_return std::optional<QString>();
    if (!_repo)
        co_return u"sin biblioteca"_s;
    const QByteArray& imagen = *jpeg;
    const auto r = co_await _repo->ponerMiniatura(pagina, imagen);
    if (!r.ok())
        co_return r.error().texto();
    co_return std::optional<QString>(r.valor());
}

QCoro::Task<Resultado<int, QString>> FuenteHtml::usos(QString id)
{
    return PeticionesFuente::alRepositorio<int>(
        _repo, [id = std::move(id)](BibliotecaHtmlRepositorio& r) { return r.usos(id); });
}

QCoro::Task<Resultado<Nada, QString>> FuenteHtml::retirar(QString id)
{
    return PeticionesFuente::alRepositorio<Nada>(
        _repo, [id = std::move(id)](BibliotecaHtmlRepositorio& r) { return r.retirar(id); });
}

QCoro::Task<Resultado<Nada, QString>> FuenteHtml::renombrar(QString id, QString nombre)
{
    return PeticionesFuente::alRepositorio<Nada>(
        _repo, [id = std::move(id), nombre = std::move(nombre)](BibliotecaHtmlRepositorio& r) {
            return r.renombrar(id, nombre);
        });
}

QCoro::Task<std::optional<QByteArray>> FuenteHtml::miniaturaBytes(QString ruta)
{
    return PeticionesFuente::miniatura(_repo, std::move(ruta));
}

std::optional<QByteArray> FuenteHtml::miniaturaEnMemoria(const QString& ruta) const
{
    return BibliotecaHtmlRepositorio::miniaturaEnMemoria(ruta);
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
    EntradasPaginaHtml e;
    e.ruta = h->ruta();
    e.nombre = h->nombre();
    return new PaginaHtml(_repo, std::move(e), padre);
}
