/*
 * Turns a JSON row into an immutable 3D model item, or into a text saying why it cannot. The
 * columns are checked in order and the first bad one ends the reading, but some are strict and
 * others fall back to a default. Altered copies all go through copiaCon, and conNombre and
 * conMiniatura hand them to the gallery as shared pointers.
 */
#include "Modelo3DBiblioteca.h"

#include "Plataforma/Backend/FilasBackend.h"

#include <memory>

using namespace Qt::StringLiterals;

Modelo3DBiblioteca::Modelo3DBiblioteca(QString id, QString nombre, QString url,
                                       std::optional<QString> miniatura, qint64 tamano,
                                       std::optional<QString> creadoPor, std::optional<QString> autor,
                                       QDateTime creadoEn)
    : _id(std::move(id)), _nombre(std::move(nombre)), _url(std::move(url)), _miniatura(std::move(miniatura)),
      _tamano(tamano), _creadoPor(std::move(creadoPor)), _autor(std::move(autor)),
      _creadoEn(std::move(creadoEn))
{}

// Strict for id, miniatura, creado_por and tamano, whose wrong type rejects the row. Lenient for
// nombre and url, which become "", and for creado_en, which becomes the current time.
Resultado<Modelo3DBiblioteca, QString> Modelo3DBiblioteca::desdeFila(const nlohmann::ordered_json& fila)
{
    if (!fila.is_object())
        return u"la fila no es un objeto"_s;
    const auto valor = [&](const char* clave) -> const nlohmann::ordered_json* {
        const auto i = fila.find(clave);
        return i == fila.end() || i->is_null() ? nullptr : &*i;
    };
    // The type returned decides the outcome: an optional is a success, possibly empty, and a plain
    // QString is the error. That is why both are written out explicitly.
    const auto textoONada = [&](const char* clave) -> Resultado<std::optional<QString>, QString> {
        const auto* v = valor(clave);
        if (!v)
            return std::optional<QString>();
        if (!v->is_string())
            return QString(QString::fromLatin1(clave) + u" no es texto"_s);
        return std::optional<QString>(QString::fromStdString(v->get<std::string>()));
    };
    const auto* id = valor("id");
    // The only column that must be present: null or missing is an error too, unlike the rest.
    if (!id || !id->is_string())
        return u"id no es texto"_s;
    auto miniatura = textoONada("miniatura");
    if (!miniatura.ok())
        return miniatura.error();
    auto creadoPor = textoONada("creado_por");
    if (!creadoPor.ok())
        return creadoPor.error();
    // Missing or null stays at 0; a value that is present but cannot be read as a 64-bit integer
    // is an error.
    qint64 tamano = 0;
    if (const auto* t = valor("tamano")) {
        const auto n = FilasBackend::entero64(*t);
        if (!n)
            return u"tamano no es un número"_s;
        tamano = *n;
    }
    // Despite its name this is the thumbnail column; an empty text is turned into no thumbnail.
    std::optional<QString> ruta = *miniatura;
    if (ruta && ruta->isEmpty())
        ruta.reset();
    QDateTime creadoEn;
    if (const auto* c = valor("creado_en"); c && c->is_string())
        creadoEn = QDateTime::fromString(QString::fromStdString(c->get<std::string>()), Qt::ISODateWithMs);
    // Valid times are shown in local time; a missing or unreadable one takes the moment of
    // reading, so it changes from one read to the next.
    creadoEn = creadoEn.isValid() ? creadoEn.toLocalTime() : QDateTime::currentDateTime();
    const auto texto = [&](const char* clave) {
        const auto* v = valor(clave);
        return v && v->is_string() ? QString::fromStdString(v->get<std::string>()) : QString();
    };
    return Modelo3DBiblioteca(QString::fromStdString(id->get<std::string>()), texto("nombre"), texto("url"),
                              std::move(ruta), tamano, *creadoPor, std::nullopt, std::move(creadoEn));
}

// An empty outer optional keeps the field. For the thumbnail and the author, a filled outer one
// with an empty inner one clears it.
Modelo3DBiblioteca Modelo3DBiblioteca::copiaCon(std::optional<QString> nombre,
                                                std::optional<std::optional<QString>> miniatura,
                                                std::optional<std::optional<QString>> autor) const
{
    Modelo3DBiblioteca m = *this;
    if (nombre)
        m._nombre = std::move(*nombre);
    if (miniatura)
        m._miniatura = std::move(*miniatura);
    if (autor)
        m._autor = std::move(*autor);
    return m;
}

ElementoGaleriaPtr Modelo3DBiblioteca::conNombre(QString nombre) const
{
    return std::make_shared<Modelo3DBiblioteca>(copiaCon(std::move(nombre), std::nullopt, std::nullopt));
}

ElementoGaleriaPtr Modelo3DBiblioteca::conMiniatura(std::optional<QString> miniatura) const
{
    // The argument becomes the inner optional, so calling this without a value deletes the
    // thumbnail instead of keeping it.
    return std::make_shared<Modelo3DBiblioteca>(copiaCon(std::nullopt, std::move(miniatura), std::nullopt));
}
