/*
 * Turns JSON rows and form values into the texts, lists and checks the users tab needs, keeping no
 * state between calls. The functions that take rows read their columns through texto(), so a
 * missing column, a null and an unsupported type all reach them as an empty string.
 */
#include "ReglasUsuarios.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace ReglasUsuarios {

QString texto(const Fila& fila, const char* columna)
{
    if (!fila.is_object())
        return {};
    const auto it = fila.find(columna);
    if (it == fila.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    // Tested before is_number(), which integers satisfy too: the double branch keeps six
    // significant digits, so an id of 1234567 would come out as 1.23457e+06.
    if (it->is_number_integer())
        return QString::number(it->get<qint64>());
    if (it->is_number())
        return QString::number(it->get<double>());
    return {};
}

Separacion separar(const QList<Fila>& filas, const QString& busqueda)
{
    const QString consulta = busqueda.trimmed().toLower();
    Separacion s;
    for (const Fila& f : filas) {
        if (!consulta.isEmpty() && !texto(f, "nombre").toLower().contains(consulta))
            continue;
        const QString rol = texto(f, "rol");
        if (rol == u"admin"_s)
            s.admins.append(f);
        else if (rol == u"usuario"_s)
            s.usuarios.append(f);
    }
    return s;
}

QString inicial(const QString& nombre)
{
    return nombre.isEmpty() ? u"?"_s : nombre.left(1).toUpper();
}

QStringList empresasPorPedir(const QList<Fila>& filas, const CacheEmpresas& cache)
{
    QStringList ids;
    for (const Fila& f : filas) {
        const QString id = texto(f, "empresa_id");
        // An id cached without a company counts as present, so it is not asked for again.
        if (!id.isEmpty() && !cache.contains(id) && !ids.contains(id))
            ids.append(id);
    }
    return ids;
}

QString nombreEmpresa(const Fila& fila, const CacheEmpresas& cache)
{
    const auto it = cache.constFind(texto(fila, "empresa_id"));
    if (it == cache.constEnd() || !it->has_value())
        return u"Sin empresa"_s;
    const QString nombre = texto(**it, "nombre");
    return nombre.isEmpty() ? u"Sin empresa"_s : nombre;
}

QString textoInsignia(int cantidad)
{
    return cantidad >= 100 ? u"99+"_s : QString::number(cantidad);
}

int anchoInsignia(int cantidad)
{
    // 7 gives 22, 42 gives 28, and 150 is shown as "99+", three characters, so 34.
    return 22 + 6 * (static_cast<int>(textoInsignia(cantidad).size()) - 1);
}

bool emailValido(const QString& email)
{
    // Each dot of the domain needs text on both sides: b.c and b.c.d pass, while b, .b and b..c
    // fail.
    static const QRegularExpression patron(u"^[^@\\s]+@[^@\\s.]+(\\.[^@\\s.]+)+$"_s);
    return patron.match(email).hasMatch();
}

bool camposCompletos(const QString& nombre, const QString& email, const QString& password)
{
    return !nombre.isEmpty() && !email.isEmpty() && !password.isEmpty();
}

QString nombreObjetoFoto(const QString& ruta, qint64 ms)
{
    QString nombre = QFileInfo(ruta).fileName();
    for (QChar& c : nombre) {
        const char16_t u = c.unicode();
        const bool vale = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                          u == u'_' || u == u'.' || u == u'-';
        if (!vale)
            c = u'_';
    }
    // With ms 5 and a file called "mi foto.png" the result is "perfil/5_mi_foto.png".
    return u"perfil/"_s + QString::number(ms) + u'_' + nombre;
}

} // namespace ReglasUsuarios
