#pragma once

#include "NodoDiagrama.h"

#include "Plataforma/Toolkit/Curva.h"

#include <limits>
#include <optional>

// Identidad explícita de una vista hija: su clase y su clave. Dos iguales son la misma vista con
// datos nuevos.
struct IdentidadVista
{
    QString clase;
    QString clave;
    bool operator==(const IdentidadVista&) const = default;

    static IdentidadVista de(const NodoDiagrama& nodo) { return {nodo.claseVista(), nodo.clave}; }
};

// Fundido cruzado que solo anima cuando la vista que muestra se sustituye por otra distinta (otra
// clase u otra clave): la misma vista con datos nuevos se cambia en su sitio sin animar.
class FundidoSeguro final : public NodoDiagrama
{
public:
    FundidoSeguro(QRectF rect, qint64 duracionMs, Curva entrada = Curva::lineal(),
                  Curva salida = Curva::lineal());

    // Muestra `hijo` (nulo: nada). Verdadero si empieza un fundido.
    bool mostrar(std::unique_ptr<NodoDiagrama> hijo, qint64 ahoraMs);
    // Sube con cada sustitución por una vista distinta (la primera vista lo deja en 1).
    int contador() const { return _contador; }
    NodoDiagrama* actual() const { return _actual.get(); }
    // Opacidades de la entrante y la saliente en ese instante.
    double opacidadEntrante(qint64 ahoraMs) const;
    double opacidadSaliente(qint64 ahoraMs) const;

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs) override;
    bool vivo() const override;
    bool animado(qint64 ahoraMs) const override;
    QString claseVista() const override { return QStringLiteral("fundido"); }

private:
    double progreso(qint64 ahoraMs) const;

    qint64 _duracionMs;
    Curva _entrada;
    Curva _salida;
    std::optional<IdentidadVista> _ultima;
    int _contador = 0;
    std::unique_ptr<NodoDiagrama> _actual;
    std::unique_ptr<NodoDiagrama> _saliente;
    qint64 _inicioMs = std::numeric_limits<qint64>::min() / 2;
};
