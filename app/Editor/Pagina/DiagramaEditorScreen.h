#pragma once

#include "app_export.h"

#include "Editor/Pagina/AtajosEditor.h"
#include "Editor/Pagina/AvisoBorrador.h"
#include "Editor/Pagina/ColumnaIzquierda.h"
#include "Editor/Pagina/DependenciasEditor.h"
#include "Editor/Pagina/IndicadoresPagina.h"
#include "Editor/Plantillas/ComandosPlantillas.h"
#include "Vivo/Visor/PlanificacionEnlace.h"

#include "Editor/Medios/ImagenesDiagrama.h"

#include "Diagrama/Almacen/DiagramaRepositorio.h"
#include "Diagrama/Documento/ArchivoBoton.h"
#include "Diagrama/Documento/ElementoForma.h"
#include "Diagrama/Documento/ElementoGrafica.h"
#include "Editor/Barra/HerramientasEditor.h"
#include "Editor/Insercion/DialogosHuecos.h"
#include "Editor/Pantallas/SelectorEquipo.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>

class ArchivosDiagramaRepositorio;
class BibliotecaHtmlRepositorio;
class LectorArchivosBoton;
class AvisosPaginaReasignar;
class PlantillaDiagrama;
class PlantillasDiagrama;
class ClienteBackend;
class DestinosPantallas;
class EditorDiagramaController;
class FuentesEditor;
class LienzoEditor;
class PresenciaEdicion;
class QLabel;
class QStackedLayout;
class QVBoxLayout;
class SesionEdicionDiagrama;

namespace Propiedades {
class FocoTextoEditor;
}
namespace EditorPagina {
class AvisoBorrador;
class CuerpoEditor;
class GiradorPagina;
class LineaSubida;
} // namespace EditorPagina

// La página del editor del diagrama de un enlace: su sesión de edición; sin documento, la vista de carga y
// de error ("Reintentar"); con él, la barra arriba, el aviso del borrador, la línea de subida y el cuerpo
// (columna izquierda con sus pestañas y su tirador, lienzo y propiedades) con los atajos del editor.
// Anuncia su presencia a los otros editores del mismo diagrama y avisa de quien llega. Volver atrás con
// cambios sin publicar sale como "Salir del editor". Se cierra con verdadero si hubo alguna publicación.
class APP_EXPORT DiagramaEditorScreen : public QWidget
{
    Q_OBJECT
public:
    static constexpr double zoomMinimo = 0.25;
    static constexpr double zoomMaximo = 4;
    static constexpr int altoBarra = 60;

    // Empuja el editor en el navegador más cercano a `contexto` (320 ms al entrar y 220 ms al salir,
    // fundido y escala de 0,98 a 1 con curva de salida cúbica) y espera a que se cierre: verdadero si hubo
    // una publicación, falso si no o si se cerró sin valor. `leerInstalacion`: la ficha de la instalación
    // del enlace para los elementos que la piden.
    static QCoro::Task<bool> abrir(QWidget* contexto, DependenciasEditor dependencias, qint64 enlaceId,
                                   QString titulo, LectorInstalacion leerInstalacion = {});

    // Hace suyos los repositorios de `dependencias`.
    DiagramaEditorScreen(DependenciasEditor dependencias, qint64 enlaceId, QString titulo,
                         LectorInstalacion leerInstalacion = {}, QWidget* padre = nullptr);
    ~DiagramaEditorScreen() override;

    const QString& titulo() const { return _titulo; }
    SesionEdicionDiagrama* sesion() const { return _sesion; }
    // Los selectores de valores y de equipos que la página da al panel.
    FuentesEditor* fuentes() const { return _fuentes; }
    PresenciaEdicion* presencia() const;
    EditorDiagramaController* controlador() const;
    LienzoEditor* lienzo() const;
    EditorPagina::CuerpoEditor* cuerpo() const;
    EditorPagina::AvisoBorrador* avisoBorrador() const { return _aviso; }
    EditorPagina::LineaSubida* lineaSubida() const { return _lineaSubida; }
    // El sitio de la barra de arriba (60 px).
    QWidget* sitioBarra() const { return _barra; }
    Propiedades::FocoTextoEditor* focoTexto() const { return _focoTexto; }
    PlanificacionEnlace* planificacion() const { return _planificacion; }
    DestinosPantallas* destinos() const { return _destinos; }
    AvisosPaginaReasignar* avisosReasignar() const;
    // Las plantillas de la sesión (su almacén con el árbol de grupos).
    PlantillasDiagrama* plantillas() const { return _plantillas; }

    // Sale como el botón "Salir del editor" (pregunta si hay cambios sin publicar).
    QCoro::Task<> salir();
    // Cierra la página con ese valor.
    void cerrar(bool huboPublicacion);
    // La página puede cerrarse al volver sin preguntar (sin controlador o sin cambios sin publicar).
    bool puedeCerrarseDirectamente() const;

    // ── Lo que usa la barra ──
    double zoom() const { return _zoom; }
    // Fija el zoom (entre 0,25 y 4) y se lo da al lienzo; el lienzo lo pide al hacer zoom con la rueda.
    void _zoomA(double zoom);
    // Busca un elemento en el diagrama y salta a él.
    QCoro::Task<> _buscar();
    // Pega el portapapeles en las pantallas que se elijan (con `copiarAntes`, copia antes la selección).
    QCoro::Task<> _pegarEnElegidas(bool copiarAntes = false);
    // El aviso tras pegar en `n` otras pantallas.
    void _avisarPegado(int n);
    // Selecciona el siguiente elemento que aún apunta a un equipo de otra instalación.
    void _irAlSiguientePendiente();
    // ── Plantillas ──
    // Inserta una plantilla con su centro en `centro` (de la pantalla; sin él, el de la pantalla actual).
    void _insertarPlantilla(const PlantillaDiagrama& plantilla, std::optional<QPointF> centro = std::nullopt);
    // "Desde plantilla": desde 980 px la pestaña de plantillas; más estrecha, el diálogo "Plantillas".
    QCoro::Task<> _abrirPlantillas();
    ComandosPlantillas::Contexto _contextoPlantillas();
    // Abre el menú de insertar (lo pone la barra; sin él, "/" no hace nada).
    std::function<void()> abrirMenuInsertar;

    // ── Teclado ──
    // La tabla de atajos del estado de ahora, en su orden.
    QList<EditorPagina::AtajoEditor> _atajos();
    bool _alPulsarTecla(QKeyEvent* evento);
    // El control con el foco es un campo de texto editable del cuerpo.
    bool _escribiendoEnCampo() const;
    void _ctrlS();

    // ── Estado de la página ──
    double anchoIzquierda() const { return _anchoIzquierda; }
    EditorPagina::Pestana pestana() const { return _pestana; }
    void fijarPestana(EditorPagina::Pestana pestana);
    bool subiendo() const { return _subiendo; }
    void fijarSubiendo(bool subiendo);
    void _cargarAnchoIzquierda();
    void _guardarAnchoIzquierda();

    // Textos de los avisos de pegar.
    static QString textoPegado(int n, int pantallas);

    // ── Subidas de medios ──
    // Mientras se sube algo (`subiendo`), las tres primeras vuelven en el acto sin hacer nada.
    // Un archivo elegido y subido; nada si se sube otra cosa, se cancela o falla (con su aviso).
    QCoro::Task<std::optional<ImagenSubida>> _subirImagen();
    // Varios archivos elegidos y subidos, en su orden; nada si se sube otra cosa o no se eligió ninguno.
    QCoro::Task<std::optional<QList<ImagenSubida>>> _subirImagenes();
    // Los archivos soltados en el lienzo en `punto` (de la pantalla actual): los medios, uno tras otro, cada
    // uno en un elemento de imagen 40 más a la derecha y abajo que el anterior; todos en un solo paso.
    QCoro::Task<> _soltarArchivos(QStringList rutas, QPointF punto);
    // El archivo que abre un botón, elegido y subido (sin la marca de subida); nada si se cancela o falla.
    QCoro::Task<std::optional<ArchivoBoton>> _subirArchivoBoton();
    // El marco de una imagen nueva del medio centrada en `centro` de la pantalla actual.
    Marco _marcoImagen(QSizeF medio, QPointF centro) const;
    // La herramienta de insertar una imagen: una subida y su elemento en el centro de la pantalla.
    QCoro::Task<> _anadirImagen();
    // Los archivos del diagrama en el almacenamiento, los que recibió la página.
    ArchivosDiagramaRepositorio* archivos();
    // De dónde lee la vista previa los archivos de los botones (los de la página, por su repositorio).
    LectorArchivosBoton* lectorArchivos();

    // ── Insertar ──
    // Una operación por tipo: abre lo que el tipo necesita (un selector, una subida, la ubicación), hace el
    // elemento con sus valores por defecto, lo coloca en la pantalla que se edita y lo añade en un paso de
    // deshacer (o en el hueco que se esté llenando). Acaban cuando el elemento se añadió o se abandonó; tras
    // cada espera, si la página ya no se ve, no añaden nada.
    QCoro::Task<> _anadirTexto();
    QCoro::Task<> _anadirCarrusel();
    // Los modelos 3D (varios) y las páginas HTML (una) salen de sus galerías.
    QCoro::Task<> _anadirModelo3D();
    QCoro::Task<> _anadirHtml();
    QCoro::Task<> _anadirBoton();
    QCoro::Task<> _anadirTarjeta();
    QCoro::Task<> _anadirParametro();
    QCoro::Task<> _anadirCalculado();
    QCoro::Task<> _anadirGrafica(FormaGrafica forma = FormaGrafica::lineas);
    QCoro::Task<> _anadirGraficaCircular();
    QCoro::Task<> _anadirAlarmas();
    QCoro::Task<> _anadirMapa();
    QCoro::Task<> _anadirDiagnostico();
    QCoro::Task<> _anadirConexion();
    QCoro::Task<> _anadirAjustes();
    QCoro::Task<> _anadirTiempo();
    QCoro::Task<> _anadirVencimiento();
    QCoro::Task<> _anadirIcono();
    QCoro::Task<> _anadirContenedor();
    QCoro::Task<> _anadirForma(FiguraForma figura);
    QCoro::Task<> _anadirLeyenda();
    // Las operaciones para las herramientas de la barra.
    OperacionesInsertar _operacionesInsertar();
    // ── Huecos de contenedor ──
    // Las diecisiete cosas nuevas que se ofrecen para un hueco, cada una con su operación de insertar.
    QList<OpcionHueco> _opcionesHueco();
    // Pregunta qué va en ese hueco (contando los de todas las hojas) del contenedor y lo hace: mueve allí un
    // elemento de la pantalla o inserta algo nuevo en él. Acaba cuando está hecho.
    QCoro::Task<> _rellenarHueco(QString contenedor, int hueco);

signals:
    // Cambió algo que muestra la barra (el zoom, el estado de la sesión, la subida).
    void estadoCambiado();

protected:
    bool event(QEvent* evento) override;

private:
    void _actualizar();
    void _construirCuerpo(EditorDiagramaController* controlador);
    QWidget* _buildEstadoCarga();
    QCoro::Task<> _iniciarPresencia();
    bool _enVista() const;
    // Añade lo insertado si la página sigue a la vista con el mismo controlador; si no, nada.
    bool _anadir(const QPointer<EditorDiagramaController>& ctl, const QList<PunteroElemento>& elementos);
    // El controlador sigue siendo ese y la página se ve.
    bool _sigue(const QPointer<EditorDiagramaController>& ctl) const;
    // El campo de texto principal de ese elemento toma el foco tras el siguiente fotograma, si sigue
    // siendo el elegido y su campo está a la vista; si no, nada (la petición no queda para después).
    void _focoTextoTrasFotograma(const QString& elementoId);
    // Lo común de los elementos de un equipo (diagnóstico, conexión, ajustes): el acceso, el selector con
    // ese título y el elemento de lo elegido (nulo: nada).
    QCoro::Task<> _anadirDeEquipo(QString titulo,
                                  std::function<PunteroElemento(const EquipoElegido&, QSizeF)> construir);
    QCoro::Task<> _anadirDeUbicacion(
        std::function<PunteroElemento(const std::optional<UbicacionInstalacion>&, QSizeF)> construir);

    QString _titulo;
    QPointer<ClienteBackend> _cliente;
    SesionEdicionDiagrama* _sesion;
    FuentesEditor* _fuentes;
    QPointer<PresenciaEdicion> _presencia;
    PlanificacionEnlace* _planificacion;
    DestinosPantallas* _destinos;
    Propiedades::FocoTextoEditor* _focoTexto;
    QStackedLayout* _pila;
    QWidget* _carga;
    QLabel* _textoCarga;
    QWidget* _iconoError;
    EditorPagina::GiradorPagina* _girador;
    QWidget* _reintentar;
    QWidget* _columna;
    QVBoxLayout* _capaColumna;
    QWidget* _barra;
    EditorPagina::AvisoBorrador* _aviso;
    EditorPagina::LineaSubida* _lineaSubida;
    QPointer<EditorPagina::CuerpoEditor> _cuerpo;
    double _zoom = 1;
    double _anchoIzquierda = EditorPagina::anchoPorDefecto;
    EditorPagina::Pestana _pestana = EditorPagina::Pestana::pantallas;
    bool _subiendo = false;
    // Mayúsculas estaba pulsada en la tecla que se atiende.
    bool _shiftEnEvento = false;
    bool _cerrada = false;
    QPointer<ArchivosDiagramaRepositorio> _archivos;
    QPointer<BibliotecaHtmlRepositorio> _bibliotecaHtml;
    std::shared_ptr<LectorArchivosBoton> _lectorArchivos;
    // La píldora y el aviso del panel de las referencias pendientes (van con el controlador).
    QPointer<AvisosPaginaReasignar> _avisosReasignar;
    PlantillasDiagrama* _plantillas;
};
