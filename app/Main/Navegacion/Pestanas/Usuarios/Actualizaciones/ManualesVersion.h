#pragma once

#include "app_export.h"

#include "HistorialVersionesRepositorio.h"

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

// Los manuales de las versiones: elegir uno de disco (limpio y comprobado), verlo en el visor de HTML
// (sobre la pantalla de publicación si la hay, o en una ruta propia) y exportarlo como ".html".
namespace ManualesVersion {

// Dónde se eligen los ficheros: el diálogo del sistema, u otra forma en las pruebas (vacía: el diálogo).
// `guardar` falso: abrir un fichero existente; verdadero: el destino de un fichero nuevo.
using SelectorFichero =
    std::function<std::optional<QString>(QWidget* contexto, bool guardar, const QString& sugerido)>;
APP_EXPORT void fijarSelector(SelectorFichero selector);
APP_EXPORT std::optional<QString> elegirFichero(QWidget* contexto, const QString& titulo,
                                                const QString& filtro, bool guardar = false,
                                                const QString& sugerido = {});

// El manual de un fichero .html o .htm; nada si se cancela o si no parece HTML (ya avisado).
APP_EXPORT std::optional<ManualVersion> elegirManual(QWidget* contexto);
// Lee y limpia el manual de `ruta`; error: el aviso para el usuario.
APP_EXPORT Resultado<ManualVersion, QString> leerManual(const QString& ruta);

// Muestra un manual: en la pantalla que lo acoge (un `AbridorManual` por encima) o en una ruta propia.
APP_EXPORT void verManual(QWidget* contexto, const QString& html, const QString& titulo);
// Exporta el HTML en UTF-8 al fichero que se elija; avisa del resultado.
APP_EXPORT void exportarManual(QWidget* contexto, const QString& html, const QString& nombre);

// Aviso de error de las pantallas del historial (rojo, 5 s).
APP_EXPORT void avisar(QWidget* contexto, const QString& texto);
APP_EXPORT void avisarOk(QWidget* contexto, const QString& texto);

} // namespace ManualesVersion

// Contenedor que abre los manuales pedidos desde dentro de él (la pantalla de publicación).
class APP_EXPORT AbridorManual : public QWidget
{
    Q_OBJECT
public:
    using Abrir = std::function<void(const QString& titulo, const QString& html)>;
    explicit AbridorManual(Abrir abrir, QWidget* padre = nullptr) : QWidget(padre), _abrir(std::move(abrir))
    {}

    void setAbrir(Abrir abrir) { _abrir = std::move(abrir); }

    // El más cercano por encima de `widget`, o nada.
    static AbridorManual* maybeOf(const QWidget* widget);
    void abrir(const QString& titulo, const QString& html) const
    {
        if (_abrir)
            _abrir(titulo, html);
    }

private:
    Abrir _abrir;
};
