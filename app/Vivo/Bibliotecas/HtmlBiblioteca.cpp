/*
 * Turns a JSON row into an immutable gallery item and makes altered copies of it. Reading is
 * lenient: a missing, null or oddly typed column gets a substitute value instead of rejecting the
 * row. Every change goes through copiaCon, which copies the whole object and replaces only what it
 * is given; conNombre and conMiniatura wrap that copy in a shared pointer for the gallery.
 */
#include "HtmlBiblioteca.h"

#include "Plataforma/Backend/FilasBackend.h"

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

HtmlBiblioteca::HtmlBiblioteca(QString id, QString nombre, QString ruta, std::optional<QString> miniatura,
                               qint64 tamano, std::optional<QString> creadoPor, std::optional<QString> autor,
                               QDateTime creadoEn)
    : _id(std::move(id)), _nombre(std::move(nombre)), _ruta(std::move(ruta)),
      _miniatura(std::move(miniatura)), _tamano(tamano), _creadoPor(std::move(creadoPor)),
      _autor(std::move(autor)), _creadoEn(std::move(creadoEn))
{}

HtmlBiblioteca HtmlBiblioteca::desdeFila(const nlohmann::ordered_json& fila)
{
    // Missing key, null value and a row that is not an object all come out as nullptr, so the code
    // below has a single case of absence to handle.
    const auto valor = [&](const char* clave) -> const nlohmann::ordered_json* {
        if (!fila.is_object())
            return nullptr;
        const auto i = fila.find(clave);
        return i == fila.end() || i->is_null() ? nullptr : &*i;
    };
    const auto texto = [&](const char* clave) -> std::optional<QString> {
        const auto* v = valor(clave);
        if (!v)
            return std::nullopt;
        // A string is taken as it is, an integer 42 becomes "42", and anything else becomes its
        // JSON text, such as "true".
        if (v->is_string())
            return QString::fromStdString(v->get<std::string>());
        if (v->is_number_integer())
            return QString::number(v->get<qint64>());
        return QString::fromStdString(v->dump());
    };
    std::optional<QString> miniatura = texto("miniatura");
    if (miniatura && miniatura->isEmpty())
        miniatura.reset();
    // Un real truncado; uno que no cabe en 64 bits (1e300), 0: convertirlo no estaría definido.
    qint64 tamano = 0;
    if (const auto* t = valor("tamano"))
        tamano = FilasBackend::entero64(*t).value_or(0);
    QDateTime creadoEn;
    if (const auto c = texto("creado_en"))
        creadoEn = QDateTime::fromString(*c, Qt::ISODateWithMs);
    // A time with a zone, such as "2024-05-01T10:00:00Z", is converted to local time.
    creadoEn = creadoEn.isValid() ? creadoEn.toLocalTime() : QDateTime::currentDateTime();
    return HtmlBiblioteca(texto("id").value_or(QString()), texto("nombre").value_or(QString()),
                          texto("ruta").value_or(QString()), std::move(miniatura), tamano,
                          texto("creado_por"), std::nullopt, std::move(creadoEn));
}

// In the nested optionals the outer level says whether to change the field and the inner one is
// the new value. Outer empty leaves the field alone; outer set with an empty inner clears it.
HtmlBiblioteca HtmlBiblioteca::copiaCon(std::optional<QString> nombre,
                                        std::optional<std::optional<QString>> miniatura,
                                        std::optional<std::optional<QString>> autor) const
{
    HtmlBiblioteca h = *this;
    if (nombre)
        h._nombre = std::move(*nombre);
    if (miniatura)
        h._miniatura = std::move(*miniatura);
    if (autor)
        h._autor = std::move(*autor);
    return h;
}

ElementoGaleriaPtr HtmlBiblioteca::conNombre(QString nombre) const
{
    return std::make_shared<HtmlBiblioteca>(copiaCon(std::move(nombre), std::nullopt, std::nullopt));
}

ElementoGaleriaPtr HtmlBiblioteca::conMiniatura(std::optional<QString> miniatura) const
{
    // Passing an optional<QString> fills the outer level even when it is empty, so conMiniatura
    // with no value removes the thumbnail.
    return std::make_shared<HtmlBiblioteca>(copiaCon(std::nullopt, std::move(miniatura), std::nullopt));
}
