/*
 * Keeps headers matched without regard to case and builds the request URL, percent-encoding path
 * and query itself so that QUrl only parses finished bytes.
 */
#include "PeticionBackend.h"

void PeticionBackend::ponerCabecera(const QByteArray& nombre, const QByteArray& valor)
{
    for (auto& [n, v] : cabeceras) {
        if (n.compare(nombre, Qt::CaseInsensitive) == 0) {
            v = valor;
            return;
        }
    }
    cabeceras.emplace_back(nombre, valor);
}

QByteArray PeticionBackend::cabecera(const QByteArray& nombre) const
{
    for (const auto& [n, v] : cabeceras)
        if (n.compare(nombre, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

QByteArray PeticionBackend::codificar(const QString& texto)
{
    // The space in "a b" becomes "%20", not "+", and "&" or "=" inside a value cannot split the
    // pair.
    return texto.toUtf8().toPercentEncoding(",:()*", "");
}

QByteArray PeticionBackend::consultaCodificada() const
{
    QByteArray r;
    for (const auto& [clave, valor] : consulta) {
        if (!r.isEmpty())
            r += '&';
        r += codificar(clave);
        r += '=';
        r += codificar(valor);
    }
    return r;
}

QUrl PeticionBackend::url(const QString& base) const
{
    QByteArray texto = base.toUtf8();
    // A base of "x//" and a ruta of "/a" give "x/a"; ruta has to bring its own leading slash.
    while (texto.endsWith('/'))
        texto.chop(1);
    texto += ruta.toUtf8().toPercentEncoding("/:@!$&'()*+,;=-._~");
    const auto q = consultaCodificada();
    if (!q.isEmpty())
        texto += '?' + q;
    return QUrl::fromEncoded(texto, QUrl::StrictMode);
}
