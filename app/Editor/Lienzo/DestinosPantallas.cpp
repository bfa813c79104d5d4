/*
 * Keeps screen ids paired with shared keys, in the order the keys were first asked for, and reads
 * the position of each card from its live widget at the moment of the query. bajo goes through
 * that list and relies on rectDe for the rectangles. AmbitoDestinosPantallas lets a descendant
 * view find the registry by climbing its parents.
 */
#include "DestinosPantallas.h"

std::shared_ptr<DestinosPantallas::Clave> DestinosPantallas::clave(const QString& pantalla)
{
    for (const auto& [id, clave] : _claves)
        if (id == pantalla)
            return clave;
    _claves.append({pantalla, std::make_shared<Clave>()});
    return _claves.back().second;
}

bool DestinosPantallas::tieneClave(const QString& pantalla) const
{
    for (const auto& [id, clave] : _claves)
        if (id == pantalla)
            return true;
    return false;
}

std::optional<QRect> DestinosPantallas::rectDe(const QString& pantalla) const
{
    for (const auto& [id, clave] : _claves) {
        if (id != pantalla)
            continue;
        // Null once the widget is destroyed, because the key holds it through a QPointer.
        const QWidget* v = clave->vista();
        if (!v || !v->isVisible() || v->width() <= 0 || v->height() <= 0)
            return std::nullopt;
        return QRect(v->mapToGlobal(QPoint(0, 0)), v->size());
    }
    return std::nullopt;
}

std::optional<QString> DestinosPantallas::bajo(QPoint global) const
{
    for (const auto& [id, clave] : _claves) {
        const std::optional<QRect> r = rectDe(id);
        // QRect::contains cuenta el último píxel: derecha y abajo, fuera.
        if (r && global.x() >= r->x() && global.x() < r->x() + r->width() && global.y() >= r->y() &&
            global.y() < r->y() + r->height())
            return id;
    }
    return std::nullopt;
}

std::pair<QString, int> DestinosPantallas::avisarRecibida(const QString& pantalla)
{
    // One count runs across all screens: arrivals at A, B and A give (A, 1), (B, 2) and (A, 3).
    const int c = _recibida ? _recibida->second : 0;
    _recibida = std::pair<QString, int>(pantalla, c + 1);
    emit recibidaCambiada(pantalla, c + 1);
    return *_recibida;
}

void DestinosPantallas::conservarSolo(const QStringList& pantallas)
{
    // From the end, so a removal does not shift the indices still to visit.
    for (qsizetype i = _claves.size() - 1; i >= 0; --i)
        if (!pantallas.contains(_claves[i].first))
            _claves.removeAt(i);
}

AmbitoDestinosPantallas::AmbitoDestinosPantallas(QWidget* raiz, DestinosPantallas* destinos)
    : QObject(raiz), _destinos(destinos)
{}

DestinosPantallas* AmbitoDestinosPantallas::of(const QWidget* vista)
{
    for (const QWidget* w = vista; w; w = w->parentWidget())
        if (auto* a = w->findChild<AmbitoDestinosPantallas*>(QString(), Qt::FindDirectChildrenOnly))
            return a->destinos();
    return nullptr;
}
