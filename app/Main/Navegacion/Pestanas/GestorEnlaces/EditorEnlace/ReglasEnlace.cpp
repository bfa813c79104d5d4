/*
 * Holds the checks behind the link form: which URLs are accepted, which downloaded bytes count as
 * an image, and how the list of cover values may change. A list edit that is refused reports it
 * through its result and leaves the list as it was.
 */
#include "ReglasEnlace.h"

#include "Plataforma/Medios/CacheMedios.h"

#include <QBuffer>
#include <QImageReader>
#include <QUrl>

#include <chrono>

using namespace Qt::StringLiterals;

namespace ReglasEnlace {

bool urlAceptable(const QString& url, const QString& modoDiagrama)
{
    // An empty address passes only in internal mode; one that has been filled in is checked in
    // either mode.
    if (url.isEmpty())
        return modoDiagrama == QLatin1String(modoInterno);
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid())
        return false;
    const QString esquema = u.scheme().toLower();
    // "ejemplo.com" alone parses as a valid relative URL, but has no scheme and is rejected here.
    return (esquema == u"http"_s || esquema == u"https"_s) && !u.host().isEmpty();
}

QCoro::Task<std::optional<QByteArray>> descargarImagenGuardada(QString url, int plazoMs, qint64 limiteBytes)
{
    auto descarga = CacheMedios::instancia().obtenerBytesAcotados(
        std::move(url), std::chrono::milliseconds(plazoMs), limiteBytes);
    auto bytes = co_await std::move(descarga);
    if (!bytes)
        co_return std::nullopt;
    // Lo que no se decodifica no se guarda nunca como imagen.
    QBuffer entrada;
    entrada.setData(*bytes);
    QImageReader lector(&entrada);
    // The decoded image is only a test; the caller receives the original bytes.
    if (lector.read().isNull())
        co_return std::nullopt;
    co_return bytes;
}

} // namespace ReglasEnlace

ListaValoresPortada::ListaValoresPortada(QList<ValorPortada> valores) : _valores(std::move(valores))
{
    if (_valores.size() > ValorPortada::maximo)
        _valores.resize(ValorPortada::maximo);
}

QString ListaValoresPortada::contador() const
{
    return u"%1/%2"_s.arg(_valores.size()).arg(ValorPortada::maximo);
}

ListaValoresPortada::Resultado ListaValoresPortada::anadir(const ValorPortada& valor)
{
    // Repeats are looked for before the limit, so a value already present in a full list reports
    // repetido, not lleno.
    for (const ValorPortada& v : _valores)
        if (v.claveValor() == valor.claveValor())
            return Resultado::repetido;
    if (lleno())
        return Resultado::lleno;
    ValorPortada nuevo = valor;
    nuevo.nombre = nuevo.nombre.left(maximoNombre);
    _valores.append(std::move(nuevo));
    return Resultado::anadido;
}

bool ListaValoresPortada::renombrar(qsizetype indice, const QString& nombre)
{
    // Trimmed again after the cut, which may land just behind a space.
    const QString limpio = nombre.trimmed().left(maximoNombre).trimmed();
    if (indice < 0 || indice >= _valores.size() || limpio.isEmpty())
        return false;
    _valores[indice] = _valores[indice].copyWith(std::nullopt, limpio);
    return true;
}

bool ListaValoresPortada::cambiarIcono(qsizetype indice, std::optional<TipoIcono> icono)
{
    if (indice < 0 || indice >= _valores.size())
        return false;
    // An empty icon passed to copyWith means "keep it", as renombrar relies on, so removal needs
    // the third argument.
    _valores[indice] = icono ? _valores[indice].copyWith(icono)
                             : _valores[indice].copyWith(std::nullopt, std::nullopt, true);
    return true;
}

bool ListaValoresPortada::quitar(qsizetype indice)
{
    if (indice < 0 || indice >= _valores.size())
        return false;
    // Later values move up one place, so indices held from before no longer match.
    _valores.removeAt(indice);
    return true;
}

QString ListaValoresPortada::textoRepetido()
{
    return u"Ese valor ya está en la portada"_s;
}

QString ListaValoresPortada::textoLleno()
{
    return u"Máximo 4 valores"_s;
}
