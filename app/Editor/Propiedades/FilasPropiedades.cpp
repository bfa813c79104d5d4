/*
 * Cuts a flat list of property rows into foldable blocks, and provides the builder that produces
 * such lists. The builder's methods append to one list and return the builder for chaining, and
 * the result then goes through agruparSecciones in a single pass.
 */
#include "FilasPropiedades.h"

namespace Propiedades {

// For example, title A, row 1, spacer, title B, row 2 gives block A with row 1, the loose spacer,
// then block B with row 2.
QList<ElementoLista> agruparSecciones(const QList<FilaPropiedades>& filas)
{
    QList<ElementoLista> resultado;
    resultado.reserve(filas.size());
    std::optional<BloquePropiedades> abierto;
    // Does nothing without an open block, so it can be called before any title and once more at
    // the end.
    const auto cerrar = [&] {
        if (!abierto)
            return;
        // Los espaciadores del final salen del bloque, en su orden.
        qsizetype fin = abierto->cuerpo.size();
        while (fin > 0 && abierto->cuerpo.at(fin - 1).espaciador())
            --fin;
        QList<FilaPropiedades> sobrantes = abierto->cuerpo.mid(fin);
        abierto->cuerpo.resize(fin);
        resultado.append(std::move(*abierto));
        for (FilaPropiedades& f : sobrantes)
            resultado.append(std::move(f));
        // Moving from the optional leaves it engaged, so it must be emptied by hand.
        abierto.reset();
    };
    for (const FilaPropiedades& f : filas) {
        if (const std::optional<QString> titulo = f.tituloDe()) {
            cerrar();
            abierto = BloquePropiedades{*titulo, f, {}};
        } else if (f.clase == FilaPropiedades::Clase::ConSecciones) {
            cerrar();
            resultado.append(f);
        } else if (abierto) {
            abierto->cuerpo.append(f);
        } else {
            resultado.append(f);
        }
    }
    cerrar();
    return resultado;
}

ConstructorFilas& ConstructorFilas::titulo(const QString& texto)
{
    FilaPropiedades f;
    f.clave = QStringLiteral("titulo_") + texto;
    f.clase = FilaPropiedades::Clase::Titulo;
    f.titulo = texto;
    _filas.append(std::move(f));
    return *this;
}

ConstructorFilas& ConstructorFilas::espacio(int alto)
{
    FilaPropiedades f;
    // The counter keeps spacer keys unique within this builder.
    f.clave = QStringLiteral("espacio_") + QString::number(_espacios++);
    f.clase = FilaPropiedades::Clase::Espaciador;
    f.alto = alto;
    _filas.append(std::move(f));
    return *this;
}

ConstructorFilas& ConstructorFilas::anadir(FilaPropiedades fila)
{
    _filas.append(std::move(fila));
    return *this;
}

ConstructorFilas& ConstructorFilas::anadir(const QList<FilaPropiedades>& filas)
{
    for (const FilaPropiedades& f : filas) {
        // Spacers coming from another list are numbered anew, since both lists may hold an
        // "espacio_0".
        if (f.espaciador())
            espacio(f.alto);
        else
            _filas.append(f);
    }
    return *this;
}

} // namespace Propiedades
