/*
 * Turns screen names into file names that can be written to disk. The one-per-screen list and the
 * several-in-one name put each name through the same cleaning and take the date as ready-made
 * text, so a batch can share one stamp. Extension and folder are joined by separate functions that
 * do no cleaning.
 */
#include "NombresExportar.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace NombresExportarInterno {

bool prohibido(QChar c)
{
    static const QString conjunto = u"\\/:*?\"<>|"_s;
    const char16_t u = c.unicode();
    // Control C0, DEL y control C1.
    if (u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F))
        return true;
    return conjunto.contains(c);
}

bool dispositivo(const QString& base)
{
    // Anchored at both ends, so COM1 matches but COM10 and CONTROL do not.
    static const QRegularExpression reservado(u"^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])$"_s,
                                              QRegularExpression::CaseInsensitiveOption);
    return reservado.match(base.trimmed()).hasMatch();
}

} // namespace NombresExportarInterno

namespace NombresExportar {

QString fecha(const QDateTime& local)
{
    const QDate d = local.date();
    const QTime t = local.time();
    const auto dos = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return dos(d.day()) + u'-' + dos(d.month()) + u'-' + QString::number(d.year()) + u' ' + dos(t.hour()) +
           u'.' + dos(t.minute());
}

QString limpio(const QString& nombre)
{
    using namespace NombresExportarInterno;
    QString s = nombre;
    for (QChar& c : s)
        if (prohibido(c))
            c = u' ';
    s = s.simplified();
    // Dropping a dot can uncover a blank, so both are removed in one loop: "Sala . ." ends as
    // "Sala".
    while (!s.isEmpty() && (s.back() == u'.' || s.back().isSpace()))
        s.chop(1);
    if (s.isEmpty())
        return u"Pantalla"_s;
    // The device check looks only at what precedes the first dot: "con.tar.gz" has base "con" and
    // becomes "con_.tar.gz".
    const qsizetype punto = s.indexOf(u'.');
    const QString base = punto < 0 ? s : s.left(punto);
    if (dispositivo(base))
        s.insert(base.size(), u'_');
    return s;
}

QStringList nombres(const QStringList& nombresPantallas, const QString& fecha)
{
    QHash<QString, int> vistos;
    QStringList salida;
    salida.reserve(nombresPantallas.size());
    for (const QString& n : nombresPantallas) {
        const QString l = limpio(n);
        // Counts by the cleaned, case-folded name, so "Sala/1" and "sala 1" share a counter and
        // the second gets "(2)". A new key starts at 0, which makes the first one 1.
        const int orden = ++vistos[l.toCaseFolded()];
        salida.append(orden == 1 ? QString(l + u' ' + fecha)
                                 : QString(l + u" ("_s + QString::number(orden) + u") "_s + fecha));
    }
    return salida;
}

QString variasEnUno(const QString& primera, int mas, const QString& fecha)
{
    return limpio(primera) + u" y "_s + QString::number(mas) + u" más "_s + fecha;
}

QString conExtension(const QString& ruta, const QString& extension)
{
    // Another ending is kept, not replaced: "plano.v2" with "png" gives "plano.v2.png".
    const QString fin = u'.' + extension;
    return ruta.toLower().endsWith(fin.toLower()) ? ruta : ruta + fin;
}

QString enCarpeta(const QString& carpeta, const QString& nombre, const QString& extension)
{
    QString c = QDir::toNativeSeparators(carpeta);
    // A root such as "C:\" already ends in the separator and must not get a second one.
    if (!c.endsWith(QDir::separator()))
        c += QDir::separator();
    return c + nombre + u'.' + extension;
}

} // namespace NombresExportar
