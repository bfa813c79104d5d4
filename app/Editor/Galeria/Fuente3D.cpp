/*
 * Feeds the gallery with models from the 3D library. An upload first goes through the import step,
 * which may split one chosen file into several parts, and then stores each part as an item of its
 * own. Thumbnails and both views start from a generic gallery item that is cast back to
 * Modelo3DBiblioteca. The repository is watched through a QPointer and can turn null while a
 * coroutine waits, so it is tested before use.
 */
#include "Fuente3D.h"
#include "PeticionesFuente.h"

#include "Diagrama/Visor3D/Visor3D.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace Fuente3DInterno {

// Una línea de depuración (fuera de las corrutinas: GCC 12 no compila qCDebug dentro de ellas).
void registrarFuente3D(const QString& linea)
{
    qCDebug(lcBiblioteca3D).noquote() << linea;
}

} // namespace Fuente3DInterno

Fuente3D::Fuente3D(Biblioteca3DRepositorio* repositorio, bool soloUno, OpcionesImportar3D importar)
    : FuenteBiblioteca(repositorio), _soloUno(soloUno), _importar(std::move(importar))
{}

Fuente3D::~Fuente3D() = default;

std::shared_ptr<Fuente3D> Fuente3D::crear(ClienteBackend* cliente, bool soloUno, OpcionesImportar3D importar,
                                          Biblioteca3DRepositorio::Fotografo fotografo)
{
    auto repo = std::make_unique<Biblioteca3DRepositorio>(cliente, std::move(fotografo));
    // Built with a null repository because the base constructor only borrows a pointer; _adoptar
    // then sets both the pointer in use and its owner, so it must run before the source is handed
    // out.
    auto fuente = std::make_shared<Fuente3D>(nullptr, soloUno, std::move(importar));
    fuente->_adoptar(std::move(repo));
    return fuente;
}

QString textoFalloModelos3D(const FalloModelos3D& fallo)
{
    if (const auto* g = std::get_if<ArchivoDemasiadoGrande>(&fallo))
        return u"El archivo pasa de "_s + QString::number(g->limiteMb) + u" MB"_s;
    if (const auto* c = std::get_if<Conversor3D::ErrorConversion>(&fallo))
        return c->mensaje;
    return u"No se pudo leer el modelo"_s;
}

QCoro::Task<Fuente3D::ResultadoSubida> Fuente3D::subir(QWidget* contexto, std::function<void(QString)> avisar)
{
    OpcionesImportar3D importar = _importar;
    const bool soloUno = _soloUno;
    const auto preparado = co_await elegirModelos3D(contexto, soloUno, importar);
    if (!preparado.ok()) {
        const auto& f = preparado.error();
        QString detalle;
        if (const auto* c = std::get_if<Conversor3D::ErrorConversion>(&f))
            detalle = c->mensaje;
        else if (const auto* g = std::get_if<ArchivoDemasiadoGrande>(&f))
            detalle = u"más de "_s + QString::number(g->limiteMb) + u" MB"_s;
        else
            detalle = std::get<QString>(f);
        Fuente3DInterno::registrarFuente3D(u"[Biblioteca3D] No se pudo preparar: "_s + detalle);
        co_return _falloSubida(textoFalloModelos3D(f));
    }
    // A successful result without a value means nothing was chosen, and it is returned as such so
    // the caller can tell it from a failure.
    if (!preparado.valor())
        co_return _sinSubida();
    const ModelosElegidos3D modelos = *preparado.valor();
    const QString tipoContenido =
        modelos.extension == u"gltf" ? u"model/gltf+json"_s : u"model/gltf-binary"_s;
    QList<ElementoGaleriaPtr> nuevos;
    for (qsizetype i = 0; i < modelos.partes.size(); ++i) {
        // Tested on every round, since the repository may be destroyed during the previous upload;
        // leaving the loop keeps what was already stored.
        if (!_repo)
            break;
        // One part keeps the plain name; three parts of "silla" become "silla (1)", "silla (2)"
        // and "silla (3)".
        const QString nombre = modelos.partes.size() == 1
                                   ? modelos.nombre
                                   : modelos.nombre + u" ("_s + QString::number(i + 1) + u")"_s;
        const QByteArray bytes = modelos.partes.at(i);
        const auto r = co_await _repo->subir(bytes, tipoContenido, avisar, modelos.extension, nombre);
        if (!r.ok()) {
            Fuente3DInterno::registrarFuente3D(u"[Biblioteca3D] No se pudo subir: "_s + r.error().texto());
            // The first failure ends the upload: if the second of three parts fails, the third is
            // not tried and the result is a success with one model. Only an empty list becomes an
            // error, in _subidos.
            break;
        }
        nuevos.append(std::make_shared<Modelo3DBiblioteca>(r.valor()));
    }
    co_return _subidos(std::move(nuevos), u"No se pudo subir el modelo"_s);
}

QCoro::Task<Resultado<std::optional<QString>, QString>>
Fuente3D::rehacerMiniatura(ElementoGaleriaPtr elemento)
{
    // The cast gives null both for an empty pointer and for another kind of item, so one test
    // covers both.
    const auto* m = dynamic_cast<const Modelo3DBiblioteca*>(elemento.get());
    if (!m || !_repo)
        co_return u"no es un modelo de la biblioteca"_s;
    const auto r = co_await _repo->rehacerMiniatura(*m);
    if (!r.ok())
        co_return r.error().texto();
    co_return r.valor();
}

QCoro::Task<std::optional<QByteArray>> Fuente3D::miniaturaBytes(QString ruta)
{
    return PeticionesFuente::miniatura(_repo ? _repo->html() : nullptr, std::move(ruta));
}

QWidget* Fuente3D::vistaViva(const ElementoGaleria& elemento, std::function<void()> alCargado, QWidget* padre)
{
    const auto* m = dynamic_cast<const Modelo3DBiblioteca*>(&elemento);
    if (!m)
        return nullptr;
    OpcionesVisor3D o;
    o.url = m->url();
    o.autoRotar = true;
    o.interactivo = false;
    o.conCarga = false;
    // The viewer takes over the callback, which is how the caller learns that the model has
    // loaded.
    o.alCargado = std::move(alCargado);
    return new Visor3D(std::move(o), nullptr, padre);
}

QWidget* Fuente3D::vistaGrande(const ElementoGaleria& elemento, QWidget* padre)
{
    const auto* m = dynamic_cast<const Modelo3DBiblioteca*>(&elemento);
    if (!m)
        return nullptr;
    OpcionesVisor3D o;
    o.url = m->url();
    o.autoRotar = true;
    o.interactivo = true;
    o.conCarga = true;
    return new Visor3D(std::move(o), nullptr, padre);
}
