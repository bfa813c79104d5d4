#pragma once

#include "PeticionesFuente.h"

#include "Vivo/Bibliotecas/ElementoGaleria.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

// Lo común de las fuentes de la galería sobre una biblioteca del backend (`Repositorio`, cuyas filas son
// `Elemento`): el repositorio, prestado o propio; la lista, el usuario y el rol; cambiar el nombre, contar
// los usos y retirar, con el texto de cada fallo; y el final de una subida. Cada fuente pone cómo se elige,
// se prepara y se sube un archivo, cómo se rehace una miniatura y sus vistas.
template <class Repositorio, class Elemento> class FuenteBiblioteca : public FuenteGaleria
{
public:
    using ResultadoSubida = Resultado<std::optional<QList<ElementoGaleriaPtr>>, FalloSubidaGaleria>;

    Repositorio* repositorio() const { return _repo; }

    QCoro::Task<Resultado<QList<ElementoGaleriaPtr>, QString>> listar() override
    {
        if (!_repo)
            co_return QStringLiteral("sin biblioteca");
        const auto r = co_await _repo->listar();
        if (!r.ok())
            co_return r.error().texto();
        QList<ElementoGaleriaPtr> elementos;
        elementos.reserve(r->size());
        for (const auto& e : r.valor())
            elementos.append(std::make_shared<Elemento>(e));
        co_return elementos;
    }

    std::optional<QString> uid() const override { return _repo ? _repo->uid() : std::nullopt; }

    QCoro::Task<bool> esAdmin() override
    {
        if (!_repo)
            co_return false;
        co_return co_await _repo->esAdmin();
    }

    QCoro::Task<Resultado<int, QString>> usos(QString id) override
    {
        return PeticionesFuente::alRepositorio<int>(
            _repo, [id = std::move(id)](Repositorio& r) { return r.usos(id); });
    }

    QCoro::Task<Resultado<Nada, QString>> retirar(QString id) override
    {
        return PeticionesFuente::alRepositorio<Nada>(
            _repo, [id = std::move(id)](Repositorio& r) { return r.retirar(id); });
    }

    QCoro::Task<Resultado<Nada, QString>> renombrar(QString id, QString nombre) override
    {
        return PeticionesFuente::alRepositorio<Nada>(
            _repo, [id = std::move(id), nombre = std::move(nombre)](Repositorio& r) {
                return r.renombrar(id, nombre);
            });
    }

    std::optional<QByteArray> miniaturaEnMemoria(const QString& ruta) const override
    {
        return BibliotecaHtmlRepositorio::miniaturaEnMemoria(ruta);
    }

protected:
    explicit FuenteBiblioteca(Repositorio* repositorio) : _repo(repositorio) {}

    // La fuente pasa a ser dueña de `propio`, que es su repositorio.
    void _adoptar(std::unique_ptr<Repositorio> propio)
    {
        _repo = propio.get();
        _propio = std::move(propio);
    }

    // El final de una subida: lo subido, o el fallo con `mensaje` para el usuario si no se subió nada.
    static ResultadoSubida _subidos(QList<ElementoGaleriaPtr> nuevos, const QString& mensaje)
    {
        if (nuevos.isEmpty())
            return _falloSubida(mensaje);
        return ResultadoSubida(std::optional<QList<ElementoGaleriaPtr>>(std::move(nuevos)));
    }
    static ResultadoSubida _falloSubida(const QString& mensaje)
    {
        return ResultadoSubida(FalloSubidaGaleria(ErrorGaleria{mensaje}));
    }
    // El usuario no eligió nada.
    static ResultadoSubida _sinSubida()
    {
        return ResultadoSubida(std::optional<QList<ElementoGaleriaPtr>>());
    }

    QPointer<Repositorio> _repo;

private:
    std::unique_ptr<Repositorio> _propio;
};
