#pragma once

#include "ElegirFuente.h"
#include "FilasPropiedades.h"
#include "VistaImagen.h"

#include "Diagrama/Documento/ElementoDiagrama.h"
#include "Diagrama/Documento/EstiloTexto.h"
#include "Diagrama/Documento/PantallaDiagrama.h"

#include "Editor/Medios/ImagenesDiagrama.h"

#include "Diagrama/Documento/ArchivoBoton.h"

#include "app_export.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

class Animacion;
class ClienteBackend;
class PantallaDiagrama;
class EditorDiagramaController;
class QScrollArea;

class ElementoContenedor;

namespace Propiedades {
class FocoTextoEditor;
class ListaFilas;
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

// La columna derecha del editor: según el controlador, las propiedades de la pantalla (nada seleccionado),
// las de un elemento o las de varios, cortadas en bloques plegables. No guarda nada del documento: cada fila
// edita por el controlador, que avisa, y el panel se reconstruye. La lista lleva una clave (el id del
// elemento, "pantalla_" y el id de la pantalla, o "varios"): mientras no cambia, la lista se pone al día
// en su sitio (un campo con el foco lo conserva); cuando cambia, la nueva entra con un fundido cruzado.
class APP_EXPORT PanelPropiedades : public QWidget
{
    Q_OBJECT
public:
    static constexpr int duracionFundidoMs = 200;
    // Lo que la lista nueva llega desde la derecha, en fracción de su ancho.
    static constexpr double desplazamientoFundido = 0.03;

    PanelPropiedades(EditorDiagramaController* controlador, AccionesPanelPropiedades acciones = {},
                     QWidget* padre = nullptr);
    ~PanelPropiedades() override;

    // El título del bloque de un elemento: el nombre de su tipo en el catálogo, en mayúsculas ("TEXTO",
    // "TUBERÍA"...); "FLECHA" para una flecha y "ELEMENTO" para un tipo que no se conoce.
    static QString nombreTipo(const ElementoDiagrama& elemento);

    QString clave() const { return _clave; }
    // Cuántas veces se cambió la lista por otra (cambios de clave).
    int fundidos() const { return _fundidos; }
    // Progreso del fundido en curso (1 sin fundido).
    double progresoFundido() const;
    Propiedades::ListaFilas* lista() const { return _lista; }
    // Cuántas veces se reconstruyó desde el controlador.
    int reconstrucciones() const { return _reconstrucciones; }

    // Las listas de cada caso, planas (sin agrupar).
    QList<Propiedades::FilaPropiedades> propiedadesElemento(const PunteroElemento& elemento);
    QList<Propiedades::FilaPropiedades> propiedadesPantalla();
    QList<Propiedades::FilaPropiedades> propiedadesVarios();
    // "TRANSICIÓN ENTRE PANTALLAS": estilo, velocidad y la muestra, del documento entero.
    QList<Propiedades::FilaPropiedades> propiedadesTransicion();
    // Las filas del estilo de caja. `cambiar` recibe la función que cambia la caja y si se apunta en el
    // historial; quien llama la aplica a su elemento o a sus elementos.
    using CambioCaja = std::function<void(std::function<EstiloCaja(const EstiloCaja&)>, bool registrar)>;
    QList<Propiedades::FilaPropiedades> propiedadesCaja(const EstiloCaja& caja, CambioCaja cambiar,
                                                        const QString& titulo = QStringLiteral("CAJA"));
    // Las filas del tipo del elemento, entre su marco y sus estados: la columna de su tipo en la tabla de
    // los tipos del panel (TiposPropiedades).
    QList<Propiedades::FilaPropiedades> propiedadesDeTipo(const PunteroElemento& elemento);
    // "TIPOGRAFÍA": fuente, tamaño, color, negrita, cursiva y las dos alineaciones de `estilo`. Cada edición
    // llama una vez a `cambiar` con la función que hace ese cambio; quien llama la aplica.
    using CambioEstilo = std::function<void(std::function<EstiloTexto(const EstiloTexto&)>)>;
    QList<Propiedades::FilaPropiedades> propiedadesTipografia(const EstiloTexto& estilo,
                                                              CambioEstilo cambiar);
    // "TAMAÑOS" tras 16 y las filas de tamaño dadas, en su orden; nada sin filas.
    static QList<Propiedades::FilaPropiedades>
    seccionTamanos(const QList<Propiedades::FilaPropiedades>& filas);
    // La sección del relleno para sus otros dueños: el fondo de la pantalla actual (por `cambiarFondo`) y
    // un contenedor (sin relleno en su caja, la base es el gris claro de los contenedores).
    Propiedades::FilaPropiedades seccionRellenoFondo();
    Propiedades::FilaPropiedades seccionRellenoContenedor(const ElementoContenedor& contenedor);

    // Las filas de estilo de varios elementos (se aplican a cada uno que tenga la propiedad) y sus filas de
    // tamaño ("TAMAÑOS" con los miembros de cada fila).
    QList<Propiedades::FilaPropiedades> propiedadesVariosEstilo(const QList<PunteroElemento>& seleccionados);
    QList<Propiedades::FilaPropiedades> tamanosVarios(const QList<PunteroElemento>& seleccionados);

    EditorDiagramaController* controlador() const { return _controlador; }
    const AccionesPanelPropiedades& acciones() const { return _acciones; }

    // Vuelve a construir la lista desde el controlador (lo hace solo en cada aviso).
    void reconstruir();

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    QString clavePara() const;
    void reconstruirUnaVez();
    void cambiarLista(const QList<Propiedades::FilaPropiedades>& filas);
    void pasoFundido();

    QPointer<EditorDiagramaController> _controlador;
    AccionesPanelPropiedades _acciones;
    QScrollArea* _scroll;
    Propiedades::ListaFilas* _lista = nullptr;
    QString _clave;
    bool _primera = true;
    int _fundidos = 0;
    int _reconstrucciones = 0;
    bool _reconstruyendo = false;
    bool _repetir = false;
    // El fundido: la foto de la lista que se va, encima, y la nueva debajo, llegando.
    QWidget* _velo;
    QPixmap _saliente;
    Animacion* _fundido;
};
