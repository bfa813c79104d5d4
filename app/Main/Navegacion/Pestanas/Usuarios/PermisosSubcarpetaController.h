#pragma once

#include "app_export.h"

#include "ArbolSubcarpetas.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

class GruposRepositorio;

// Estado de un árbol de subcarpetas, de un usuario o de un grupo: el árbol, si carga y los cambios de
// derechos por escribir. Cada cambio del interruptor se ve al momento; sus escrituras (los antepasados que
// concede, del más cercano, y la carpeta al final) van de una en una y en orden, y los cambios también, así
// que lo último que se ve es lo último que queda guardado. Si una falla, esa carpeta y las que faltaban de
// su cambio vuelven a lo guardado y se avisa.
class APP_EXPORT PermisosSubcarpetaController : public QObject
{
    Q_OBJECT
public:
    enum class Variante
    {
        usuario,
        grupo
    };

    PermisosSubcarpetaController(GruposRepositorio* repositorio, Variante variante, QString duenoId,
                                 QString raizId, QObject* padre = nullptr);

    Variante variante() const { return _variante; }
    const ArbolSubcarpetas& arbol() const { return _arbol; }
    bool cargando() const { return _cargando; }
    // Quedan escrituras por hacer o en curso.
    bool escribiendo() const { return _trabajando || !_cola.isEmpty(); }

    QCoro::Task<> cargar();
    void cambiarBusqueda(const QString& texto);
    void alternar(const QString& id);
    void expandirTodo(bool valor);
    void cambiarPermiso(const QString& id, bool valor);

signals:
    void cambiado();
    void mensaje(const QString& texto, bool error);

private:
    QCoro::Task<> _escribirCola();

    QPointer<GruposRepositorio> _repositorio;
    Variante _variante;
    QString _duenoId;
    QString _raizId;
    ArbolSubcarpetas _arbol;
    QHash<QString, bool> _guardado;
    QList<QList<QPair<QString, bool>>> _cola;
    bool _trabajando = false;
    bool _cargando = true;
    int _generacion = 0;
};
