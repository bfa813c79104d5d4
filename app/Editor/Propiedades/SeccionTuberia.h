#pragma once

// La sección de una tubería o una flecha (`_SeccionTuberia`): cómo se ve, a qué está enganchado cada
// extremo (y soltarlo), el aspecto, cuándo y cómo corre el fluido, la etiqueta con sus valores y el color
// del fluido según un valor en una escala. No guarda nada: se rehace desde el elemento en cada aviso del
// controlador y cada control escribe una copia cambiada del elemento.

#include "FilasPropiedades.h"

#include "Diagrama/Documento/ElementoTuberia.h"

#include "app_export.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace Propiedades {
struct ContextoSeccion;
} // namespace Propiedades
class PantallaDiagrama;
class QLabel;

namespace Propiedades {

class Accion;

// ─── Las reglas, sin widgets ───────────────────────────────────────────────────────────────────

// Pasar a otro estilo: a flecha sin saltos y con grosor 4 si pasaba de 10; a tubería con saltos y con
// grosor 14 si no llegaba a 8; el mismo estilo, la misma tubería (nada cambia).
APP_EXPORT std::shared_ptr<const ElementoTuberia>
tuberiaConEstilo(const std::shared_ptr<const ElementoTuberia>& tuberia, EstiloConexion estilo);
// `_nombreDe`: el nombre del elemento de la pantalla al que se engancha el extremo ("En T con " delante si es
// otra tubería), o "Suelto" si no está enganchado o su elemento ya no está en la pantalla.
APP_EXPORT QString nombreExtremo(const std::optional<AnclajeTuberia>& anclaje,
                                 const PantallaDiagrama& pantalla);
// La ayuda de "CONEXIONES" de una flecha o de una tubería.
APP_EXPORT QString ayudaConexiones(bool flecha);
// Lo que dice la prueba de "Al revés si" al cumplirse y al no cumplirse, según corra ya al revés.
APP_EXPORT std::pair<QString, QString> textosAlReves(bool invertir);

// ─── Piezas ────────────────────────────────────────────────────────────────────────────────────

// Un extremo: el eslabón verde si está enganchado o el círculo gris si está suelto, "Inicio: " o "Final: "
// y el nombre en negrita cortado con puntos; enganchado, la acción "Soltar del equipo".
class APP_EXPORT FilaExtremo : public QWidget
{
    Q_OBJECT
public:
    explicit FilaExtremo(QWidget* padre = nullptr);
    void fijar(const QString& titulo, const QString& nombre, bool anclado, std::function<void()> alSoltar);
    bool anclado() const { return _anclado; }
    QString nombre() const { return _nombreCompleto; }
    QLabel* etiquetaNombre() const { return _nombre; }
    Accion* soltar() const { return _soltar; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void cortarNombre();

    QLabel* _titulo;
    QLabel* _nombre;
    Accion* _soltar;
    QString _nombreCompleto;
    bool _anclado = false;
    std::function<void()> _alSoltar;
};

// Las filas de la sección para la tubería `elemento`: una sola fila con sus propios bloques, de clave
// "tuberia_" y el id.
APP_EXPORT QList<FilaPropiedades> seccionTuberia(const ContextoSeccion& contexto,
                                                 const PunteroElemento& elemento);

} // namespace Propiedades
