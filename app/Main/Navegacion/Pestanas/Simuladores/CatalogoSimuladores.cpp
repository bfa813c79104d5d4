/*
 * Pure functions over simulator lists that keep no state between calls. filtrar folds both the
 * search and the fields with plegar, agrupar builds the groups that cabecera titles, and
 * sugerencias narrows a list of names such as the one equiposConocidos returns.
 */
#include "CatalogoSimuladores.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace CatalogoSimuladores {

QString plegar(const QString& texto)
{
    // NFD splits an accented letter into base and mark, so dropping marks turns "Cámara" into
    // "camara", and also ñ into n.
    const QString d = texto.normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(d.size());
    for (const QChar c : d) {
        const auto cat = c.category();
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining ||
            cat == QChar::Mark_Enclosing)
            continue;
        r += c;
    }
    return r.toLower();
}

QList<Simulador> filtrar(const QList<Simulador>& lista, const QString& busqueda)
{
    const QString q = plegar(busqueda.trimmed());
    if (q.isEmpty())
        return lista;
    // The fields are joined with spaces, so a search can match across the end of one and the start
    // of the next.
    QList<Simulador> r;
    for (const Simulador& s : lista)
        if (plegar(s.nombre + u' ' + s.equipo + u' ' + s.descripcion).contains(q))
            r.append(s);
    return r;
}

QList<Grupo> agrupar(const QList<Simulador>& lista)
{
    QList<Grupo> grupos;
    QHash<QString, qsizetype> posicion;
    for (const Simulador& s : lista) {
        const QString equipo = s.equipo.trimmed();
        auto i = posicion.constFind(equipo);
        if (i == posicion.cend()) {
            // Keeps an index, not a pointer, because grupos may move its elements as it grows; the
            // size before the append is the new group's position.
            i = posicion.insert(equipo, grupos.size());
            grupos.append({equipo.isEmpty() ? u"OTROS"_s : equipo.toUpper(), {}});
        }
        grupos[*i].simuladores.append(s);
    }
    return grupos;
}

QString cabecera(const Grupo& grupo)
{
    return grupo.titulo + u" · "_s + QString::number(grupo.simuladores.size());
}

int columnas(double anchoLista, double margen)
{
    // 1000 wide with margin 20 gives 974 / 300, so 3; 200 wide gives 0, raised to 1.
    const int n = static_cast<int>((anchoLista - 2 * margen + 14) / 300);
    return std::clamp(n, 1, 5);
}

QStringList equiposConocidos(const QList<Simulador>& lista)
{
    QStringList r;
    for (const Simulador& s : lista) {
        const QString e = s.equipo.trimmed();
        if (!e.isEmpty() && !r.contains(e))
            r.append(e);
    }
    // Comparing UTF-16 units makes the order independent of the locale: A to Z come before a to z.
    std::sort(r.begin(), r.end(), [](const QString& a, const QString& b) {
        return std::lexicographical_compare(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                                            [](QChar x, QChar y) { return x.unicode() < y.unicode(); });
    });
    return r;
}

QStringList sugerencias(const QStringList& conocidos, const QString& texto)
{
    const QString t = texto.trimmed().toLower();
    QStringList r;
    for (const QString& e : conocidos) {
        const QString l = e.toLower();
        // An empty text is contained in any name, so it yields the first six non-empty ones;
        // accents count here, unlike in filtrar.
        if (l.contains(t) && l != t)
            r.append(e);
        if (r.size() == 6)
            break;
    }
    return r;
}

QString fecha(const QDateTime& momento)
{
    return momento.date().toString(u"dd/MM/yyyy"_s);
}

int duracionEntradaMs(int posicion)
{
    // Position 3 takes 515 ms; from 10 on it stays at 830, and negatives count as 0.
    return 380 + 45 * std::clamp(posicion, 0, 10);
}

} // namespace CatalogoSimuladores
