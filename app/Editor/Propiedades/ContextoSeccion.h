#pragma once

// Lo que una sección del panel de propiedades usa del panel: el controlador del editor, las acciones de la
// pantalla del editor y el widget sobre el que abre sus diálogos. Con él, una sección se construye (y se
// prueba) sin panel. Aquí están también las filas comunes que las secciones piden (caja, tipografía,
// tamaños, relleno) y las listas de cada caso que el panel muestra.

#include "ElegirFuente.h"
#include "FilasPropiedades.h"
#include "VistaImagen.h"

#include "Diagrama/Documento/ArchivoBoton.h"
#include "Diagrama/Documento/ElementoDiagrama.h"
#include "Diagrama/Documento/EstiloTexto.h"

#include "Editor/Medios/ImagenesDiagrama.h"

#include "app_export.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class ClienteBackend;
class EditorDiagramaController;
class ElementoContenedor;
class PantallaDiagrama;

namespace Propiedades {
class FocoTextoEditor;
} // namespace Propiedades

// Las operaciones de la pantalla del editor que usan las filas del panel.
struct AccionesPanelPropiedades
{
    // Copia la selección y la pega en todas las demás pantallas, en el mismo sitio (y avisa cuántas).
    std::function<void()> ponerEnTodas;
    // Copia la selección y la pega en las pantallas que elija el usuario.
    std::function<void()> ponerEnElegidas;
    // El foco "editor_diagrama_texto" de la pantalla del editor: lo toma el campo de texto principal del
    // elemento mostrado (texto, botón, tarjeta, valor).
    QPointer<Propiedades::FocoTextoEditor> focoTexto;
    // Los selectores de fuentes de la pantalla del editor: sin ellos, los botones que los piden quedan
    // desactivados.
    Propiedades::ElegirFuente elegirFuente;
    Propiedades::ElegirFuentes elegirFuentes;
    // El selector de un parámetro de la pantalla del editor (el origen de un valor); sin él, desactivado.
    Propiedades::ElegirParametro elegirParametro;
    // Los demás selectores de la pantalla del editor; sin ellos, los botones que los piden quedan
    // desactivados (el del modelo 3D con `Propiedades::sinBibliotecaModelos3D` como ayuda).
    Propiedades::ElegirEquipo elegirEquipo;
    Propiedades::PedirUbicacionInstalacion ubicacionInstalacion;
    Propiedades::ElegirModelo3D elegirModelo3D;
    // El diálogo de la vista inicial de un modelo 3D sobre la página: la vista elegida, o ninguna.
    Propiedades::ElegirVistaInicial3D elegirVistaInicial3D;
    // La entrada y las paradas del recorrido de un modelo 3D, en sus diálogos sobre la página.
    Propiedades::ElegirEntradaRecorrido elegirEntradaRecorrido;
    Propiedades::EditarParadasRecorrido editarParadasRecorrido;
    // Los puntos, las piezas y las vistas de un modelo 3D, en sus diálogos sobre la página.
    Propiedades::EditarPuntosModelo3D editarPuntosModelo3D;
    Propiedades::ElegirPieza3D elegirPieza3D;
    Propiedades::EditarVistas3D editarVistas3D;
    // La biblioteca de páginas HTML (sin ella, "Elegir" y "Cambiar" de la página quedan desactivados).
    Propiedades::ElegirHtml elegirHtml;
    Propiedades::AbrirBibliotecaDiagnosticos abrirBibliotecaDiagnosticos;
    // El cliente del backend de la sesión: "Añadir instalación" del mapa lee con él las instalaciones con
    // ubicación (sin él, queda desactivado).
    QPointer<ClienteBackend> cliente;
    // Las subidas de la pantalla del editor: un medio, varios (en su orden) y el archivo que abre un botón;
    // nada si se sube otra cosa, se cancela o falla (la pantalla ya avisó). Sin ellas, las filas que suben
    // quedan desactivadas.
    std::function<QCoro::Task<std::optional<ImagenSubida>>()> subirImagen;
    std::function<QCoro::Task<std::optional<QList<ImagenSubida>>>()> subirImagenes;
    std::function<QCoro::Task<std::optional<ArchivoBoton>>()> subirArchivoBoton;
    // "Guardar como plantilla" de un elemento, de la selección y de una pantalla (sin ellas, desactivados).
    std::function<void(const PunteroElemento&)> guardarComoPlantilla;
    std::function<void()> guardarSeleccionComoPlantilla;
    std::function<void(const PantallaDiagrama&)> guardarPantallaComoPlantilla;
    // Qué va en un hueco del contenedor (el id del contenedor y el número del hueco contando los de todas las
    // hojas): la pantalla del editor pregunta y lo hace; acaba cuando está hecho. Sin ella, "Añadir" de los
    // huecos queda desactivado.
    std::function<QCoro::Task<>(const QString& contenedor, int hueco)> rellenarHueco;
};

namespace Propiedades {
// La subida de un medio de la página vista solo por la dirección que deja (la vista previa de un medio y
// las reglas de imagen); vacía sin ella.
APP_EXPORT SubirImagenPanel urlDeSubida(std::function<QCoro::Task<std::optional<ImagenSubida>>()> subir);
} // namespace Propiedades

namespace Propiedades {

struct ContextoSeccion
{
    QPointer<EditorDiagramaController> controlador;
    AccionesPanelPropiedades acciones;
    // Sobre él se abren los diálogos de las secciones (el panel, en el editor); puede faltar.
    QPointer<QWidget> anfitrion;
};

// Las listas de cada caso, planas (sin agrupar): un elemento, la pantalla (nada seleccionado) y varios.
APP_EXPORT QList<FilaPropiedades> propiedadesElemento(const ContextoSeccion& contexto,
                                                      const PunteroElemento& elemento);
APP_EXPORT QList<FilaPropiedades> propiedadesPantalla(const ContextoSeccion& contexto);
APP_EXPORT QList<FilaPropiedades> propiedadesVarios(const ContextoSeccion& contexto);
// "TRANSICIÓN ENTRE PANTALLAS": estilo, velocidad y la muestra, del documento entero.
APP_EXPORT QList<FilaPropiedades> propiedadesTransicion(const ContextoSeccion& contexto);
// Las filas del estilo de caja. `cambiar` recibe la función que cambia la caja y si se apunta en el
// historial; quien llama la aplica a su elemento o a sus elementos.
using CambioCaja = std::function<void(std::function<EstiloCaja(const EstiloCaja&)>, bool registrar)>;
APP_EXPORT QList<FilaPropiedades> propiedadesCaja(const ContextoSeccion& contexto, const EstiloCaja& caja,
                                                  CambioCaja cambiar,
                                                  const QString& titulo = QStringLiteral("CAJA"));
// Las filas del tipo del elemento, entre su marco y sus estados: la columna de su tipo en la tabla de los
// tipos del panel (TiposPropiedades).
APP_EXPORT QList<FilaPropiedades> propiedadesDeTipo(const ContextoSeccion& contexto,
                                                    const PunteroElemento& elemento);
// "TIPOGRAFÍA": fuente, tamaño, color, negrita, cursiva y las dos alineaciones de `estilo`. Cada edición
// llama una vez a `cambiar` con la función que hace ese cambio; quien llama la aplica.
using CambioEstilo = std::function<void(std::function<EstiloTexto(const EstiloTexto&)>)>;
APP_EXPORT QList<FilaPropiedades> propiedadesTipografia(const EstiloTexto& estilo, CambioEstilo cambiar);
// "TAMAÑOS" tras 16 y las filas de tamaño dadas, en su orden; nada sin filas.
APP_EXPORT QList<FilaPropiedades> seccionTamanos(const QList<FilaPropiedades>& filas);
// La sección del relleno para sus otros dueños: el fondo de la pantalla actual (por `cambiarFondo`) y un
// contenedor (sin relleno en su caja, la base es el gris claro de los contenedores).
APP_EXPORT FilaPropiedades seccionRellenoFondo(const ContextoSeccion& contexto);
APP_EXPORT FilaPropiedades seccionRellenoContenedor(const ContextoSeccion& contexto,
                                                    const ElementoContenedor& contenedor);
// Las filas de estilo de varios elementos (se aplican a cada uno que tenga la propiedad) y sus filas de
// tamaño ("TAMAÑOS" con los miembros de cada fila).
APP_EXPORT QList<FilaPropiedades> propiedadesVariosEstilo(const ContextoSeccion& contexto,
                                                          const QList<PunteroElemento>& seleccionados);
APP_EXPORT QList<FilaPropiedades> tamanosVarios(const ContextoSeccion& contexto,
                                                const QList<PunteroElemento>& seleccionados);

} // namespace Propiedades
