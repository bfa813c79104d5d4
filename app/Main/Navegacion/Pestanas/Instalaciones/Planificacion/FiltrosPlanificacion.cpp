/*
 * Turns the typed search into four optional yes/no conditions plus free text, and tests them
 * against entries precomputed from the cards. The entries come from indexar, which does the costly
 * work (text folding, flags, sorting) once. _aplicarFiltros then parses the search a single time
 * and asks pasa about each entry, so the order set by the index is the order of the result. Card
 * text and search text must both go through normalizar, because the comparisons themselves are
 * exact.
 */
#include "FiltrosPlanificacion.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace FiltrosPlanificacionInterno {

// The index must be 0 to 3, as nothing checks it, and its order must match the array of
// destinations in _parsearFiltrosBusqueda. The static array compiles the expressions only on the
// first call.
const QRegularExpression& patron(int i)
{
    static const std::array<QRegularExpression, 4> patrones = {
        QRegularExpression(u"\\benlace:(si|no)\\b"_s, QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(u"\\bubicacion:(si|no)\\b"_s, QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(u"\\bpendiente:(si|no)\\b"_s, QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(u"\\bidentificador:(si|no)\\b"_s, QRegularExpression::CaseInsensitiveOption)};
    return patrones[static_cast<size_t>(i)];
}

} // namespace FiltrosPlanificacionInterno

namespace FiltrosPlanificacion {

QString normalizar(const QString& texto)
{
    const QString minusculas = texto.toLower();
    // La mayoría de los textos no llevan marcas: solo se descompone lo que no es ASCII.
    bool ascii = true;
    for (const QChar c : minusculas)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return minusculas;
    // Form D splits a letter from its mark, so "ñ" becomes "n" plus a combining tilde, and the
    // loop below drops the tilde. Letters with no decomposition, such as "ø", stay as they are.
    const QString descompuesto = minusculas.normalized(QString::NormalizationForm_D);
    QString resultado;
    resultado.reserve(descompuesto.size());
    for (const QChar c : descompuesto)
        if (c.category() != QChar::Mark_NonSpacing)
            resultado.append(c);
    return resultado;
}

FiltrosBusqueda _parsearFiltrosBusqueda(const QString& busqueda)
{
    using FiltrosPlanificacionInterno::patron;
    FiltrosBusqueda f;
    QString resto = busqueda.trimmed();
    std::array<std::optional<bool>*, 4> destinos = {&f.enlace, &f.ubicacion, &f.pendiente, &f.identificador};
    // Every mark is read before any is removed. "enlace:SI Norte enlace:no" gives enlace = true
    // from the first match, and the free text "Norte" once both are gone.
    for (int i = 0; i < 4; ++i) {
        const auto m = patron(i).match(resto);
        if (m.hasMatch())
            *destinos[static_cast<size_t>(i)] = m.captured(1).toLower() == u"si"_s;
    }
    // Cada marca se quita del texto que dejó la anterior.
    for (int i = 0; i < 4; ++i)
        resto.remove(patron(i));
    f.texto = resto.trimmed();
    return f;
}

QList<Entrada> indexar(const QList<Tarjeta>& tarjetas, const QSet<qint64>& conEnlace)
{
    QList<Entrada> entradas;
    entradas.reserve(tarjetas.size());
    for (const Tarjeta& t : tarjetas) {
        Entrada e;
        e.tarjeta = t;
        e.nombreNormalizado = normalizar(t.nombre());
        if (t.cliente())
            e.clienteNormalizado = normalizar(*t.cliente());
        e.estado = t.estadoActual();
        // A card without an id never counts as linked.
        e.conEnlace = t.id() && conEnlace.contains(*t.id());
        e.conUbicacion = t.latitud().has_value() && t.longitud().has_value();
        e.pendiente = t.puestaenmarchapendiente() || t.renovacionpendiente();
        e.conIdentificador = t.cloudDraviumUuid() && !t.cloudDraviumUuid()->isEmpty();
        entradas.append(std::move(e));
    }
    // The stable sort keeps the incoming order of cards whose folded names are equal, such as
    // "Ávila" and "avila".
    std::stable_sort(entradas.begin(), entradas.end(), [](const Entrada& a, const Entrada& b) {
        return QStringView(a.nombreNormalizado).compare(b.nombreNormalizado, Qt::CaseSensitive) < 0;
    });
    return entradas;
}

bool pasa(const Entrada& e, const QString& filtroEstado, const FiltrosBusqueda& b)
{
    const bool filtroBaja = filtroEstado == u"Baja"_s;
    if (e.tarjeta.baja() != filtroBaja)
        return false;
    if (!filtroBaja && filtroEstado != u"Todos"_s && e.estado != filtroEstado)
        return false;
    // An empty optional sets no condition; "enlace:no" holds false and so demands entries without
    // a link.
    if (b.enlace && *b.enlace != e.conEnlace)
        return false;
    if (b.ubicacion && *b.ubicacion != e.conUbicacion)
        return false;
    if (b.pendiente && *b.pendiente != e.pendiente)
        return false;
    if (b.identificador && *b.identificador != e.conIdentificador)
        return false;
    if (b.texto.isEmpty())
        return true;
    return e.nombreNormalizado.contains(b.texto) ||
           (e.clienteNormalizado && e.clienteNormalizado->contains(b.texto));
}

QList<Tarjeta> _aplicarFiltros(const QList<Entrada>& entradas, const QString& filtroEstado,
                               const QString& busqueda)
{
    FiltrosBusqueda b = _parsearFiltrosBusqueda(busqueda);
    // Folded once here, before the loop, since pasa compares as is: "Ávila" has to become "avila"
    // to be found.
    b.texto = normalizar(b.texto);
    QList<Tarjeta> mostradas;
    for (const Entrada& e : entradas)
        if (pasa(e, filtroEstado, b))
            mostradas.append(e.tarjeta);
    return mostradas;
}

Derivados recalcularDerivados(const QList<Entrada>& entradas)
{
    Derivados d;
    for (const Entrada& e : entradas) {
        // Counted before the skip below, so withdrawn cards add to the changes but not to the
        // counts by state.
        if (e.tarjeta.cambioEstado())
            ++d.cambios;
        if (e.tarjeta.baja())
            continue;
        for (size_t i = 0; i < estadosCobertura.size(); ++i)
            if (e.estado == QStringView(estadosCobertura[i]))
                ++d.porEstado[i];
    }
    return d;
}

} // namespace FiltrosPlanificacion
