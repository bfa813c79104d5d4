/*
 * Replaces {key} gaps in one left-to-right pass that copies the stretch before each known gap,
 * then its value, and finally the tail. The two style functions find the catalogue row for the
 * element's class and delegate to it, so a class without a row has no style to read or change.
 */
#include "TextoConValores.h"

#include "CatalogoTipos.h"

#include <QHash>
#include <QRegularExpression>

QString textoConValores(const QString& texto, const QList<ValorEnTexto>& valores,
                        const FuncionTextoValor& textoValor)
{
    if (valores.isEmpty())
        return texto;
    QHash<QString, const ValorEnTexto*> porClave;
    // With a repeated key the last entry wins. The pointers lead into valores, which stays
    // untouched during the call.
    for (const auto& v : valores)
        porClave.insert(v.clave(), &v);

    static const QRegularExpression hueco(QStringLiteral("\\{([^{}]+)\\}"));
    QString resultado;
    qsizetype ultimo = 0;
    auto coincidencias = hueco.globalMatch(texto);
    while (coincidencias.hasNext()) {
        const auto m = coincidencias.next();
        const auto it = porClave.constFind(m.captured(1).trimmed());
        // ultimo stays put, so an unknown gap is copied literally with the next stretch.
        if (it == porClave.constEnd())
            continue;
        // With t worth 21, "T={t} C" copies "T=", adds 21, sets ultimo to 5 and leaves " C" for
        // the tail.
        resultado += QStringView(texto).mid(ultimo, m.capturedStart() - ultimo);
        std::optional<QString> valor;
        if (textoValor)
            valor = textoValor((*it)->fuente(), (*it)->decimales());
        resultado += valor ? *valor : QStringLiteral("—");
        ultimo = m.capturedEnd();
    }
    resultado += QStringView(texto).mid(ultimo);
    return resultado;
}

std::optional<EstiloTexto> estiloTextoDe(const ElementoDiagrama& e)
{
    const FilaTipo* fila = filaTipo(e.clase());
    return fila ? fila->estiloTexto(e) : std::nullopt;
}

PunteroElemento conEstiloTexto(const PunteroElemento& elemento, const EstiloTexto& estilo)
{
    const FilaTipo* fila = filaTipo(elemento->clase());
    return fila ? fila->conEstiloTexto(elemento, estilo) : elemento;
}
