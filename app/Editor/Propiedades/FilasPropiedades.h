#pragma once

// Las listas de filas del panel de propiedades: cada lista se describe de nuevo en cada reconstrucción
// como una lista plana de `FilaPropiedades` (quién es cada fila, cómo se crea su widget y cómo se pone al
// día) y se corta en bloques plegables por sus filas de título (`agruparSecciones`). Quien la muestra
// (`ListaFilas`) conserva el widget de cada fila mientras su clave siga en la lista y solo lo pone al día.

#include "app_export.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QWidget;

namespace Propiedades {

// Una fila de una lista del panel.
struct APP_EXPORT FilaPropiedades
{
    enum class Clase
    {
        Normal,
        // Una fila de título: abre un bloque plegable con su texto. Su widget, si tiene, son las acciones
        // que la cabecera del bloque pone tras el título (botones que no pliegan).
        Titulo,
        // Un hueco en blanco de `alto` píxeles, sin contenido.
        Espaciador,
        // Una sección que agrupa sus propias filas en bloques: queda fuera de todo bloque.
        ConSecciones,
    };

    // Única dentro de su lista: el widget de la fila se conserva mientras la clave siga en ella.
    QString clave;
    Clase clase = Clase::Normal;
    // El texto del título (solo en filas de título).
    QString titulo;
    int alto = 0;
    // Crea el widget (nulo en un espaciador o en un título sin acciones).
    std::function<QWidget*()> crear;
    // Lo pone al día con los datos de esta reconstrucción; se llama también justo tras crearlo.
    std::function<void(QWidget*)> actualizar;
    // El nombre de la clase del widget: una fila con la misma clave y otra clase se crea de nuevo.
    const char* tipo = "";

    // `_tituloDe`: el título que lleva la fila, o ninguno.
    std::optional<QString> tituloDe() const
    {
        if (clase == Clase::Titulo)
            return titulo;
        return std::nullopt;
    }
    bool espaciador() const { return clase == Clase::Espaciador; }
};

// Un bloque plegable: su título, la fila que lo llevaba (su cabecera) y las filas de su cuerpo.
struct APP_EXPORT BloquePropiedades
{
    QString titulo;
    FilaPropiedades cabecera;
    QList<FilaPropiedades> cuerpo;
    // "seccion_" y el título.
    QString clave() const { return QStringLiteral("seccion_") + titulo; }
};

// Un elemento de una lista agrupada: una fila suelta o un bloque.
using ElementoLista = std::variant<FilaPropiedades, BloquePropiedades>;

// Reagrupa una lista plana en bloques por sus títulos, en una pasada: una fila de título cierra el
// bloque abierto y abre otro (la fila es su cabecera, no parte del cuerpo); una sección con bloques
// propios cierra el bloque abierto y queda suelta; las demás van al cuerpo del bloque abierto o, sin
// bloque, sueltas. Al cerrar un bloque, los espaciadores de su final salen detrás de él, sueltos, para que
// el espacio siga viéndose con el bloque plegado.
APP_EXPORT QList<ElementoLista> agruparSecciones(const QList<FilaPropiedades>& filas);

// Lo que construye cada lista: filas con claves únicas y espaciadores numerados por orden.
class APP_EXPORT ConstructorFilas
{
public:
    // Un título sin más; con `crear`, el widget de los botones de su cabecera.
    ConstructorFilas& titulo(const QString& texto);
    template <class W>
    ConstructorFilas& titulo(const QString& texto, std::function<W*()> crear,
                             std::function<void(W&)> actualizar)
    {
        FilaPropiedades f =
            fila<W>(QStringLiteral("titulo_") + texto, std::move(crear), std::move(actualizar));
        f.clase = FilaPropiedades::Clase::Titulo;
        f.titulo = texto;
        _filas.append(std::move(f));
        return *this;
    }
    ConstructorFilas& espacio(int alto);
    template <class W>
    ConstructorFilas& anadir(const QString& clave, std::function<W*()> crear,
                             std::function<void(W&)> actualizar,
                             FilaPropiedades::Clase clase = FilaPropiedades::Clase::Normal)
    {
        FilaPropiedades f = fila<W>(clave, std::move(crear), std::move(actualizar));
        f.clase = clase;
        _filas.append(std::move(f));
        return *this;
    }
    ConstructorFilas& anadir(FilaPropiedades fila);
    ConstructorFilas& anadir(const QList<FilaPropiedades>& filas);

    QList<FilaPropiedades>& filas() { return _filas; }
    QList<FilaPropiedades> tomar() { return std::move(_filas); }

    template <class W>
    static FilaPropiedades fila(const QString& clave, std::function<W*()> crear,
                                std::function<void(W&)> actualizar)
    {
        FilaPropiedades f;
        f.clave = clave;
        f.tipo = W::staticMetaObject.className();
        f.crear = [crear = std::move(crear)]() -> QWidget* { return crear(); };
        f.actualizar = [actualizar = std::move(actualizar)](QWidget* w) { actualizar(*static_cast<W*>(w)); };
        return f;
    }

private:
    QList<FilaPropiedades> _filas;
    int _espacios = 0;
};

} // namespace Propiedades
