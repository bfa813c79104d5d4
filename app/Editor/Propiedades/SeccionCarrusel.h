#pragma once

// La sección de un carrusel de imágenes (`_SeccionCarrusel`): sus imágenes en orden (subir, mover y quitar),
// la forma, la dirección, el sentido y el movimiento, el aspecto de la cinta o del anillo, el encaje y lo
// que hace en el diagrama. No guarda nada: se rehace desde el elemento en cada aviso del controlador.

#include "FilasPropiedades.h"

#include "Diagrama/Documento/ElementoDiagrama.h"

#include "app_export.h"

#include <QWidget>

#include <functional>

namespace Propiedades {
struct ContextoSeccion;
} // namespace Propiedades
class QLabel;

namespace Propiedades {

class Accion;
class LienzoMedio;

// ─── Las reglas, sin widgets ───────────────────────────────────────────────────────────────────

// "Pausa (s)": en medios segundos.
APP_EXPORT double pausaCarrusel(double valor);
// "A la vista": un número entero.
APP_EXPORT int visiblesCarrusel(double valor);
// El nombre que se enseña de un medio o de un modelo por su dirección: el último tramo de su ruta sin los
// escapes "%"; sin tramo (o si no se lee como URI), la dirección entera igual. Un escape mal hecho se queda
// como está escrito.
APP_EXPORT QString nombreDeDireccion(const QString& direccion);
// La lista con la entrada `desde` llevada a `hasta` (nada cambia fuera de la lista).
APP_EXPORT QStringList moverImagen(QStringList imagenes, int desde, int hasta);

// ─── Piezas ────────────────────────────────────────────────────────────────────────────────────

// `_FilaImagenCarrusel`: la miniatura de 44 del medio (quieto, rellenando), el número y el nombre, y
// "Antes", "Después" y "Quitar".
class APP_EXPORT FilaImagenCarrusel : public QWidget
{
    Q_OBJECT
public:
    explicit FilaImagenCarrusel(QWidget* padre = nullptr);
    void fijar(const QString& direccion, int numero, std::function<void()> antes,
               std::function<void()> despues, std::function<void()> quitar);
    QString texto() const { return _textoCompleto; }
    LienzoMedio* miniatura() const { return _miniatura; }
    Accion* antes() const { return _antes; }
    Accion* despues() const { return _despues; }
    Accion* quitar() const { return _quitar; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void cortar();

    LienzoMedio* _miniatura;
    QLabel* _texto;
    QString _textoCompleto;
    Accion* _antes;
    Accion* _despues;
    Accion* _quitar;
};

// Las filas de la sección para el carrusel `elemento`: una sola fila con sus propios bloques.
APP_EXPORT QList<FilaPropiedades> seccionCarrusel(const ContextoSeccion& contexto,
                                                  const PunteroElemento& elemento);

} // namespace Propiedades
