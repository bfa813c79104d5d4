#pragma once

// Las filas con id de una lista de un diálogo del modelo 3D (sus vistas, las paradas del recorrido), que
// se ordenan arrastrando su asa.

#include "app_export.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <utility>

class QVBoxLayout;
class QWidget;

// Al poner los ids en su orden, las filas de los que siguen se quedan (con lo que se está escribiendo en
// ellas), las de los que ya no están se van y las nuevas se hacen. Soltar la fila que se arrastra por su
// asa pide moverla de su sitio al de la fila bajo el puntero.
class APP_EXPORT FilasOrdenables final : public QObject
{
public:
    // La fila nueva del id `i`, hija de `lista`, y su asa.
    using Crear = std::function<std::pair<QWidget*, QWidget*>(int i)>;
    using Mover = std::function<void(int desde, int hasta)>;

    FilasOrdenables(QWidget* lista, QVBoxLayout* capa, Mover mover);

    void poner(const QStringList& ids, const Crear& crear);
    // La fila de un id, o nula.
    QWidget* fila(const QString& id) const { return _porId.value(id); }
    // Las filas en el orden de los ids.
    QList<QWidget*> enOrden() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* _lista;
    QVBoxLayout* _capa;
    Mover _mover;
    QStringList _ids;
    QHash<QString, QPointer<QWidget>> _porId;
    QHash<const QObject*, QPointer<QWidget>> _filaDeAsa;
    QPointer<QWidget> _arrastrada;
};
