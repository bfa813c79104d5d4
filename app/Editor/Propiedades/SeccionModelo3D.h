#pragma once

// Las filas de un modelo 3D en el panel de propiedades: el archivo, cómo se mueve y con qué vista empieza,
// "AL PULSAR" (lo construye quien llama) y el recorrido por dentro con su entrada, sus paradas y el tiempo
// de cada visita. Los diálogos que miran el modelo llegan como acciones de la página. No guarda nada: cada
// cambio va al controlador.

#include "FilasPropiedades.h"

#include "Diagrama/Documento/Elemento3D.h"
#include "Kit/Pintores/IconoMaterial.h"

#include "app_export.h"

#include <QWidget>

#include <functional>

namespace Propiedades {
struct ContextoSeccion;
} // namespace Propiedades
class QLabel;

namespace Propiedades {

class Accion;
class BotonTextoPanel;

// ─── Las reglas, sin widgets ───────────────────────────────────────────────────────────────────

// El nombre del archivo del modelo: el último tramo de la dirección, sin escapes; "Sin archivo" sin ella.
APP_EXPORT QString nombreArchivoModelo3D(const QString& url);
// La vista de inicio: "automática" sin ninguna, "elegida" si es el encuadre, y el nombre de la vista guardada
// si es una de ellas (una vista que ya no está cuenta como si no se hubiera elegido).
APP_EXPORT QString textoVistaInicial3D(const Elemento3D& modelo);
// "Sin paradas", "1 parada" o "N paradas".
APP_EXPORT QString textoParadasRecorrido(qsizetype paradas);

// "Etiquetas pegadas…" sin puntos; con ellos, cuántos y las etiquetas de los cuatro primeros ("·" el que no
// la tiene) y "…" si hay más.
APP_EXPORT QString resumenPuntos3D(const QList<PuntoModelo3D>& puntos);
// "Encuadres guardados…" sin vistas; con ellas, cuántas, todos sus nombres y, si el modelo tiene vista de
// inicio, " · empieza en «" y su nombre.
APP_EXPORT QString resumenVistas3D(const Elemento3D& modelo);
// La pieza nueva con su fuente: coloreada por una regla (igual a 1, en rojo), con unidad y la escala de 0 a
// 60 del azul al rojo.
APP_EXPORT VinculoSvg piezaNueva3D(const QString& pieza, const ReferenciaParametro& fuente);

// ─── Piezas ────────────────────────────────────────────────────────────────────────────────────

struct APP_EXPORT EntradasCajaModelo3D
{
    IconoMaterial icono;
    QString texto;
    // El icono en el acento (si no, gris).
    bool activo = false;
    // El botón de cerrar tras el texto, con su ayuda; sin función no se ve.
    std::function<void()> quitar;
    QString ayudaQuitar;
    // El botón de texto del final; sin función, desactivado (con `ayudaBoton` si la hay).
    QString boton;
    std::function<void()> pulsar;
    QString ayudaBoton;
};

// Una caja gris clara con un icono, un texto de una línea (cortado con "…"), quizá un botón de cerrar y un
// botón de texto: el archivo, la vista inicial, la entrada y las paradas del modelo.
class APP_EXPORT CajaModelo3D : public QWidget
{
    Q_OBJECT
public:
    explicit CajaModelo3D(QWidget* padre = nullptr);
    void fijar(EntradasCajaModelo3D entradas);
    // El texto entero (el que se ve puede ir cortado).
    QString texto() const { return _e.texto; }
    QLabel* etiqueta() const { return _texto; }
    Accion* quitar() const { return _quitar; }
    BotonTextoPanel* boton() const { return _boton; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void cortar();

    EntradasCajaModelo3D _e;
    QLabel* _icono;
    QLabel* _texto;
    Accion* _quitar;
    BotonTextoPanel* _boton;
};

// `_SeccionPuntos3D`: "PUNTOS DE INFORMACIÓN" (solo la ayuda del GLB para un .3dm o sin modelo), el resumen,
// el botón del diálogo y, con puntos, su color y sus tamaños.
APP_EXPORT QList<FilaPropiedades> seccionPuntos3D(const ContextoSeccion& contexto,
                                                  const std::shared_ptr<const Elemento3D>& modelo);
// `_SeccionPiezasVistas3D`: "COLOREAR PIEZAS" con una tarjeta por pieza, "Elegir pieza" y un campo de prueba
// por fuente, y "VISTAS DE CÁMARA" con su resumen, su botón y, con vistas, sus botones en el diagrama.
APP_EXPORT QList<FilaPropiedades> seccionPiezasVistas3D(const ContextoSeccion& contexto,
                                                        const std::shared_ptr<const Elemento3D>& modelo);

// Las filas del modelo 3D `elemento` (`_propiedadesModelo3D`), con su "AL PULSAR" ya hecho por quien llama.
APP_EXPORT QList<FilaPropiedades> propiedadesModelo3D(const ContextoSeccion& contexto,
                                                      const PunteroElemento& elemento,
                                                      FilaPropiedades alPulsar);

} // namespace Propiedades
