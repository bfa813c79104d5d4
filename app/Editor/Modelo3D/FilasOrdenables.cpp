/*
 * Keeps a list of rows in step with a list of ids and turns a drag on a row's handle into a
 * request to move it. poner reuses, drops or creates rows and fills the map from handle to row;
 * eventFilter uses that map to recognise handles. Releasing a row only calls the move callback, so
 * the visible order changes when the owner calls poner again with the reordered ids.
 */
#include "Editor/Modelo3D/FilasOrdenables.h"

#include "Editor/Modelo3D/DialogosModelo3D.h"

#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWidget>

FilasOrdenables::FilasOrdenables(QWidget* lista, QVBoxLayout* capa, Mover mover)
    : QObject(lista), _lista(lista), _capa(capa), _mover(std::move(mover))
{}

void FilasOrdenables::poner(const QStringList& ids, const Crear& crear)
{
    _ids = ids;
    for (auto it = _porId.begin(); it != _porId.end();) {
        if (ids.contains(it.key())) {
            ++it;
            continue;
        }
        // Deletion waits for the event loop, so a row can be dropped while one of its own signals
        // is still being handled.
        if (QWidget* f = it.value())
            f->deleteLater();
        it = _porId.erase(it);
    }
    for (auto it = _filaDeAsa.begin(); it != _filaDeAsa.end();)
        it = it.value() && _porId.values().contains(it.value()) ? std::next(it) : _filaDeAsa.erase(it);
    for (int i = 0; i < ids.size(); ++i) {
        QWidget* f = _porId.value(ids[i]);
        if (!f) {
            const auto [nueva, asa] = crear(i);
            f = nueva;
            asa->installEventFilter(this);
            _filaDeAsa.insert(asa, f);
            _porId.insert(ids[i], f);
        }
        // After step i the layout's first i + 1 places match ids; taking the row out first keeps a
        // reused one from being listed twice.
        _capa->removeWidget(f);
        _capa->insertWidget(i, f);
        f->show();
    }
}

QList<QWidget*> FilasOrdenables::enOrden() const
{
    QList<QWidget*> r;
    for (const QString& id : _ids)
        if (QWidget* f = _porId.value(id))
            r.append(f);
    return r;
}

bool FilasOrdenables::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* asa = qobject_cast<QWidget*>(objeto);
    QWidget* fila = asa ? _filaDeAsa.value(asa) : nullptr;
    if (!fila)
        return QObject::eventFilter(objeto, evento);
    if (evento->type() == QEvent::MouseButtonPress) {
        _arrastrada = fila;
        asa->setCursor(Qt::ClosedHandCursor);
        fila->raise();
        return true;
    }
    if (evento->type() == QEvent::MouseButtonRelease && _arrastrada == fila) {
        asa->setCursor(Qt::OpenHandCursor);
        _arrastrada.clear();
        // El sitio que deja la fila soltada: el de la fila bajo el puntero.
        const QPoint enLista =
            _lista->mapFromGlobal(static_cast<QMouseEvent*>(evento)->globalPosition().toPoint());
        const QList<QWidget*> orden = enOrden();
        QList<QRect> cajas;
        // Row geometry and the mapped pointer share the list's coordinates. With rows at 0–39,
        // 40–79 and 80–119, releasing the first at y = 90 asks for a move from 0 to 2.
        for (const QWidget* f : orden)
            cajas.append(f->geometry());
        const int desde = static_cast<int>(orden.indexOf(fila));
        if (_mover)
            _mover(desde, DialogosModelo3D::destinoArrastre(cajas, enLista.y(), desde));
        return true;
    }
    return QObject::eventFilter(objeto, evento);
}
