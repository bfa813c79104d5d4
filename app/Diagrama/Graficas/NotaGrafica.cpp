/*
 * Builds a chart note from a JSON row and writes out its date and author line. fromFila reads the
 * fields through FilasBackend and its instants through instante, and gives back nothing when a
 * required field can't be read. lineaAutor relies on fechaHora, which shows an instant in local
 * time.
 */
#include "NotaGrafica.h"

#include "Plataforma/Backend/FilasBackend.h"

#include <nlohmann/json.hpp>

#include <QLocale>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace NotaGraficaInterno {

std::optional<QDateTime> instante(const Json& fila, const char* clave)
{
    const auto texto = FilasBackend::textoDe(fila, clave);
    if (!texto)
        return std::nullopt;
    // "2024-05-01 10:30:00" has a space at index 10, which becomes the ISO "T"; a bare date has
    // ten characters and stays as it is.
    QString limpio = texto->trimmed();
    if (limpio.size() > 10 && limpio[10] == u' ')
        limpio[10] = u'T';
    QDateTime t = QDateTime::fromString(limpio, Qt::ISODateWithMs);
    if (!t.isValid()) {
        // Más de tres decimales de segundo: se quedan en milisegundos.
        static const QRegularExpression fraccion(u"(\\.\\d{3})\\d+"_s);
        // The extra decimals are cut, not rounded: ".123987" becomes ".123".
        t = QDateTime::fromString(limpio.replace(fraccion, u"\\1"_s), Qt::ISODateWithMs);
    }
    if (!t.isValid())
        return std::nullopt;
    return t;
}

} // namespace NotaGraficaInterno

std::optional<NotaGrafica> NotaGrafica::fromFila(const Json& fila)
{
    using namespace NotaGraficaInterno;
    if (!fila.is_object())
        return std::nullopt;
    const Json id = fila.value("id", Json());
    const auto marca = instante(fila, "marca");
    const auto creado = instante(fila, "creado_en");
    // Un id que no cabe en 64 bits no es un id.
    const auto numero = FilasBackend::entero64(id);
    // An unreadable editado_en or missing text doesn't reject the note; these three fields do.
    if (!numero || !marca || !creado)
        return std::nullopt;
    NotaGrafica n;
    n.id = *numero;
    n.porcion = FilasBackend::textoDe(fila, "porcion");
    n.marca = *marca;
    n.texto = FilasBackend::textoDe(fila, "texto").value_or(QString());
    n.autor = FilasBackend::textoDe(fila, "autor");
    n.autorNombre = FilasBackend::textoDe(fila, "autor_nombre").value_or(QString());
    n.creadoEn = *creado;
    n.editadoEn = instante(fila, "editado_en");
    return n;
}

QString NotaGrafica::fechaHora(const QDateTime& instante)
{
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    const QDateTime local = instante.toLocalTime();
    if (es.language() == QLocale::Spanish) {
        const QString t = es.toString(local, u"d MMM yyyy · HH:mm"_s);
        if (!t.isEmpty())
            return t;
    }
    return local.toString(u"dd/MM/yyyy HH:mm"_s);
}

QString NotaGrafica::lineaAutor() const
{
    // The date shown is that of the marked point, not that of creation.
    const QString fecha = fechaHora(marca);
    return autorNombre.isEmpty() ? fecha : autorNombre + u" · "_s + fecha;
}
