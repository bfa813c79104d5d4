#pragma once

#include "app_export.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// Tamaño de las tarjetas del gestor. Se guarda en `usuarios.tamano_tarjetas`: el nombre para
// `pequeno` y `mediano`, nulo para `grande`.
class APP_EXPORT TamanoTarjeta
{
public:
    enum Valor
    {
        pequeno,
        mediano,
        grande,
    };

    constexpr TamanoTarjeta(Valor valor = grande) : _valor(valor) {}
    constexpr operator Valor() const { return _valor; }

    static const QList<TamanoTarjeta>& valores();
    // El nombre exacto de un valor; cualquier otra cosa (nulo incluido) es `grande`.
    static TamanoTarjeta desdeClave(const std::optional<QString>& clave);
    static TamanoTarjeta desdeClave(const nlohmann::ordered_json& clave);

    QString nombre() const;
    // Lo que se guarda: nada para `grande`.
    std::optional<QString> clave() const;
    double escala() const;
    QString etiqueta() const;
    // Glifo de "Material Icons Round" del selector.
    QString icono() const;

private:
    Valor _valor;
};

// Orden guardado de las tarjetas: contexto ("raiz", "grupo:<id>") a la lista de claves
// ("enlace:<id>", "grupo:<id>"), en el orden de inserción de los contextos.
using OrdenesTarjetas = std::vector<std::pair<QString, QStringList>>;

namespace OrdenTarjetas {

// Contexto de la raíz de la pestaña.
APP_EXPORT QString contextoRaiz();

// La columna `orden_tarjetas` tal como venga: lo que no es un objeto da un mapa vacío, un miembro que
// no es una lista se salta, nombres y elementos se toman en su forma de texto.
APP_EXPORT OrdenesTarjetas leerOrdenTarjetas(const nlohmann::ordered_json& valor);
// Nulo sin contextos; si no, un objeto con un miembro por contexto.
APP_EXPORT nlohmann::ordered_json escribirOrdenTarjetas(const OrdenesTarjetas& ordenes);

// Las claves en el orden que se muestra: fijadas delante; entre las del mismo lado manda el sitio
// guardado, luego (ambas fijadas y sin sitio) la fijada más tarde, luego el orden de entrada.
APP_EXPORT QStringList ordenarClaves(
    const QStringList& claves, const std::function<std::optional<QDateTime>(const QString&)>& fechaFijado,
    const QStringList& guardado);
// La lista completa de un contexto tras arrastrar las que se ven: las ocultas no se mueven.
APP_EXPORT QStringList reordenarConHuecos(const QStringList& completa, const QStringList& mostradas);
// Sin los contextos de grupos que ya no existen ("raiz" se queda).
APP_EXPORT OrdenesTarjetas limpiarContextos(const OrdenesTarjetas& ordenes, const QSet<qint64>& grupos);
// Lleva la clave al principio de cada lista que la tiene; verdadero si alguna cambió.
APP_EXPORT bool subirAlPrincipio(OrdenesTarjetas& ordenes, const QString& clave);

// El id tras el primer ":", si es un entero.
APP_EXPORT std::optional<qint64> idDeClave(const QString& clave);
APP_EXPORT QString claveEnlace(qint64 id);
APP_EXPORT QString claveGrupo(qint64 id);

APP_EXPORT const QStringList* buscar(const OrdenesTarjetas& ordenes, const QString& contexto);
APP_EXPORT void poner(OrdenesTarjetas& ordenes, const QString& contexto, QStringList lista);
APP_EXPORT void quitar(OrdenesTarjetas& ordenes, const QString& contexto);

} // namespace OrdenTarjetas
