#pragma once

#include "app_export.h"

#include "CodigosQrRepositorio.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// El árbol de los grupos de códigos QR de una carga: se construye con la lista tal como llega y no cambia
// después. Un sitio del árbol es el id de un grupo, o nada para el nivel de arriba.
class APP_EXPORT ArbolGruposQr
{
public:
    // Una ruta no pasa de tantos grupos, aunque los padres guardados formen un ciclo.
    static constexpr int maximoRuta = 64;
    // Entre los nombres de una ruta escrita.
    static constexpr char16_t separadorRuta[] = u" › ";

    ArbolGruposQr() = default;
    explicit ArbolGruposQr(QList<GrupoQr> grupos);

    const QList<GrupoQr>& grupos() const { return _grupos; }
    bool vacio() const { return _grupos.isEmpty(); }
    bool contiene(qint64 id) const { return _indice.contains(id); }
    // El grupo de ese id, o nulo.
    const GrupoQr* grupo(qint64 id) const;

    // Los grupos cuyo padre es el sitio, en el orden del árbol.
    QList<GrupoQr> hijos(std::optional<qint64> sitio) const;
    // Del grupo de arriba hasta el del sitio, como mucho `maximoRuta`; vacía arriba o con un id que no está.
    QList<GrupoQr> ruta(std::optional<qint64> sitio) const;
    // El id y los de todos sus descendientes (un ciclo guardado termina el recorrido).
    QSet<qint64> subarbol(qint64 id) const;
    // Los nombres de `ruta` unidos por " › "; vacío arriba.
    QString textoRuta(std::optional<qint64> sitio) const;

private:
    QList<GrupoQr> _grupos;
    QHash<qint64, qsizetype> _indice;
};

// El texto recortado, cada tramo de \ / : * ? " < > | cambiado por un espacio, y recortado otra vez.
APP_EXPORT QString limpioQr(const QString& texto);
// El nombre propuesto al guardar: "QR " y el nombre recortado con cada tramo de esos caracteres cambiado por
// un espacio; "Código QR" si el nombre recortado está vacío.
APP_EXPORT QString nombreArchivoQr(const QString& nombre);
// Los grupos ordenados por su nombre en minúsculas (orden simple de caracteres).
APP_EXPORT QList<GrupoQr> ordenadosPorNombre(QList<GrupoQr> grupos);
