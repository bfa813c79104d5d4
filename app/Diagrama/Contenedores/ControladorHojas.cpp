/*
 * Keeps the chosen and the previous sheet of each container and notifies after a change; revisar
 * can also queue a choice, which is made once control returns to the event loop.
 */
#include "ControladorHojas.h"

#include "Diagrama/Documento/ElementoContenedor.h"

#include <QPointer>
#include <QTimer>

int ControladorHojas::anterior(const QString& contenedor) const
{
    const auto it = _anterior.constFind(contenedor);
    return it != _anterior.constEnd() ? *it : activa(contenedor);
}

void ControladorHojas::elegir(const QString& contenedor, int hoja)
{
    const int actual = activa(contenedor);
    if (hoja == actual)
        return;
    // Saved before _activa is overwritten, and both are set before notifying, so listeners read a
    // consistent pair.
    _anterior.insert(contenedor, actual);
    _activa.insert(contenedor, hoja);
    notificar();
}

void ControladorHojas::ajustar(const QString& contenedor, int n)
{
    if (activa(contenedor) < n)
        return;
    // With active sheet 4 and n = 3 the active one becomes 2; n = 0 leaves 0.
    _activa.insert(contenedor, std::max(0, n - 1));
    _anterior.remove(contenedor);
    notificar();
}

std::optional<int> ControladorHojas::pendiente(const QString& contenedor) const
{
    const auto it = _pendientes.constFind(contenedor);
    return it != _pendientes.constEnd() ? std::optional<int>(*it) : std::nullopt;
}

void ControladorHojas::revisar(const ElementoContenedor& contenedor, const QList<int>& visibles)
{
    const QString& id = contenedor.id();
    const auto antes = _visibles.constFind(id);
    const bool primera = antes == _visibles.constEnd();
    // The old set is copied before insert replaces it; newly visible sheets are the ones missing
    // from this copy.
    const QSet<int> vistas = primera ? QSet<int>() : *antes;
    _visibles.insert(id, QSet<int>(visibles.begin(), visibles.end()));
    if (primera)
        return;
    const QList<HojaContenedor>& hojas = contenedor.hojas();
    for (int hoja : visibles) {
        if (vistas.contains(hoja) || hoja < 0 || hoja >= hojas.size())
            continue;
        const auto& condicion = hojas[hoja].visibleSi();
        if (!condicion || !condicion->irAElla())
            continue;
        // Después del fotograma en curso: quien revisa está pintando.
        _pendientes.insert(id, hoja);
        // The timer is tied to this, so it doesn't fire once the controller is destroyed. If a
        // second review replaces the pending sheet first, the earlier timer picks the new one and
        // the later timer finds nothing.
        QTimer::singleShot(0, this, [this, id] {
            const auto it = _pendientes.constFind(id);
            if (it == _pendientes.constEnd())
                return;
            const int elegida = *it;
            _pendientes.erase(it);
            elegir(id, elegida);
        });
        return;
    }
}
