#pragma once

#include "app_export.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

// El árbol de las subcarpetas de una carpeta raíz, sin pantalla: las carpetas de debajo de la raíz halladas
// a lo ancho desde ella (cada una una vez, aunque los padres guardados formen un ciclo), sus hijas, el nivel
// de arriba, el derecho de ver de cada una (y, en el del usuario, si solo le viene de un grupo), lo
// desplegado y la búsqueda con lo que recuerda de cada rama para el texto en curso. La raíz no tiene
// registro, derecho ni despliegue: solo sus hijas, que son el nivel de arriba.
class APP_EXPORT ArbolSubcarpetas
{
public:
    using Fila = nlohmann::ordered_json;

    ArbolSubcarpetas() = default;
    // `carpetas`: todas las filas de `carpetas` (id, nombre, parent_id); `acceso` y `porGrupo`, por id.
    static ArbolSubcarpetas construir(const QString& raizId, const QList<Fila>& carpetas,
                                      const QHash<QString, bool>& acceso,
                                      const QHash<QString, bool>& porGrupo = {});

    const QString& raizId() const { return _raizId; }
    // Las descendientes en el orden del recorrido.
    const QList<Fila>& carpetas() const { return _carpetas; }
    const QStringList& raices() const { return _raices; }
    QStringList hijos(const QString& id) const { return _hijos.value(id); }
    bool existe(const QString& id) const { return _porId.contains(id); }
    QString nombre(const QString& id) const;
    QString padre(const QString& id) const;

    bool permiso(const QString& id) const { return _permisos.value(id, false); }
    void ponerPermiso(const QString& id, bool valor);
    bool porGrupo(const QString& id) const { return _porGrupo.value(id, false); }
    int total() const { return int(_carpetas.size()); }
    int totalConPermiso() const;

    // Búsqueda: el texto tal como se escribe; cada cambio vacía lo recordado de las ramas.
    const QString& busqueda() const { return _busqueda; }
    void cambiarBusqueda(const QString& texto);
    bool buscando() const { return _buscando; }
    bool coincideBusqueda(const QString& id) const;
    // La carpeta o alguna de debajo coincide; se recuerda por carpeta hasta el próximo cambio del texto.
    bool coincideEnRama(const QString& id) const;
    int recordadas() const { return _recordadas; }
    QStringList raicesVisibles() const;
    QStringList hijosVisibles(const QString& id) const;

    bool expandidoGuardado(const QString& id) const { return _expandidos.value(id, false); }
    // Se ve desplegada si lo está o mientras el texto de búsqueda no está vacío.
    bool mostradoExpandido(const QString& id) const;
    void alternar(const QString& id);
    void expandirTodo(bool valor);

    // Concede ver a los antepasados que no lo tienen, del más cercano hacia arriba, hasta el primero que ya
    // lo tiene (propio o de grupo) o hasta la hija de la raíz (la raíz nunca); devuelve los que cambió, en
    // ese orden.
    QStringList marcarPadres(const QString& id);
    // Un cambio del interruptor: las escrituras que pide, en el orden en que se envían (los antepasados que
    // concede, del más cercano, y la carpeta al final). Quitar toca solo la carpeta.
    QStringList cambiarPermiso(const QString& id, bool valor);

private:
    bool _enRama(qsizetype i) const;

    QString _raizId;
    QList<Fila> _carpetas;
    QHash<QString, qsizetype> _porId;
    QHash<QString, QStringList> _hijos;
    QStringList _raices;
    QHash<QString, bool> _permisos;
    QHash<QString, bool> _porGrupo;
    QHash<QString, bool> _expandidos;
    // Los nombres en minúsculas, en el orden de `_carpetas`, y el texto buscado igual: cada tecla compara
    // sin volver a leer ni convertir los nombres.
    QList<QString> _minusculas;
    // Lo mismo por posición: las hijas de cada carpeta y las de la raíz, para que la búsqueda baje por las
    // ramas sin buscar cada id; lo recordado de cada rama (-1 sin mirar aún) y cuántas van recordadas.
    QList<QList<qsizetype>> _hijasPorPosicion;
    QList<qsizetype> _raicesPorPosicion;
    mutable QList<qint8> _coincidencias;
    mutable int _recordadas = 0;
    QString _busqueda;
    QString _busquedaMinusculas;
    bool _buscando = false;
};
