#pragma once

#include "GeometriaLienzo.h"
#include "HojasLienzo.h"
#include "PiezasLienzo.h"

#include "Diagrama/Almacen/PlantillaDiagrama.h"
#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Documento/ElementoDiagrama.h"
#include "Diagrama/Documento/Marco.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Escena/EscenaDiagrama.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class BibliotecaHtmlRepositorio;
class ContenidoLienzo;
class Navegador;
class TickerFotogramas;
class QFrame;
class QRegion;

// El lienzo del editor: la pantalla que se edita como una hoja centrada en un área con barras de
// desplazamiento, ajustada al área y multiplicada por el zoom, pintada por la misma escena que el visor
// con el contexto de edición y con una pasada encima de lo que es del editor (cuadrícula, contornos,
// banda, guías, marco de selección, marcas). Convierte el puntero en llamadas al controlador; no guarda
// nada del documento: cada aviso del controlador pone la escena al día con la instantánea nueva.
class LienzoEditor : public QScrollArea
{
    Q_OBJECT
public:
    explicit LienzoEditor(EditorDiagramaController* controller, QWidget* padre = nullptr);
    ~LienzoEditor() override;

    // El zoom del usuario (1: la pantalla entera en el área). Lo da la pantalla del editor.
    void fijarZoom(double zoom);
    double zoom() const { return _zoom; }
    double escala() const;
    // De dónde leen sus páginas los elementos HTML: con ella, cada uno enseña su página viva (que no
    // responde al puntero); sin ella, su marcador.
    void fijarPaginasHtml(BibliotecaHtmlRepositorio* repositorio);
    // Lo que la pantalla del editor hace con lo que pide el lienzo. Sin `alCambiarZoom`, el lienzo pone
    // el zoom él mismo (limitado a 0.25..4).
    std::function<void(double zoom)> alCambiarZoom;
    std::function<void(const QString& contenedor, int hueco)> alRellenarHueco;
    std::function<void(const PunteroElemento& elemento)> alDobleClic;
    std::function<void(const QStringList& rutas, QPointF punto)> alSoltarArchivos;
    std::function<void(const PlantillaDiagrama& plantilla, QPointF punto)> alSoltarPlantilla;

    // Del punto global a coordenadas de la pantalla del diagrama; nada mientras no hay hoja colocada.
    std::optional<QPointF> aLienzo(QPointF global) const;
    // Del punto de la pantalla del diagrama a global.
    QPointF aGlobal(QPointF lienzo) const;
    ContenidoLienzo* contenido() const { return _contenido; }
    EditorDiagramaController* controller() const { return _controller; }
    bool archivosEncima() const { return _archivosEncima; }
    // La plantilla que se arrastra sobre la hoja y su punto en la pantalla del diagrama.
    const std::optional<std::pair<PlantillaDiagrama, QPointF>>& vistaPlantilla() const
    {
        return _vistaPlantilla;
    }

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void dragEnterEvent(QDragEnterEvent* evento) override;
    void dragMoveEvent(QDragMoveEvent* evento) override;
    void dragLeaveEvent(QDragLeaveEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;

private:
    friend class ContenidoLienzo;
    void recolocar();
    void pedirZoom(double zoom, QPointF global);
    void fijarArchivosEncima(bool encima);
    void fijarVistaPlantilla(std::optional<std::pair<PlantillaDiagrama, QPointF>> vista);
    // El punto del lienzo de una posición del área visible, si cae en la hoja.
    std::optional<QPointF> enHoja(QPointF posicion) const;
    // La rueda sin Ctrl desplaza el área, como sobre su vista.
    void desplazarConRueda(QWheelEvent* evento) { QScrollArea::wheelEvent(evento); }

    QPointer<EditorDiagramaController> _controller;
    ContenidoLienzo* _contenido;
    double _zoom = 1;
    // La corrección del zoom con la rueda: el punto del lienzo y dónde estaba el puntero.
    std::optional<std::pair<QPointF, QPointF>> _anclaZoom;
    bool _archivosEncima = false;
    std::optional<std::pair<PlantillaDiagrama, QPointF>> _vistaPlantilla;
};

// El contenido del área: una caja al menos del tamaño de lo visible con la hoja centrada y sus márgenes.
// Pinta la sombra de la hoja, la escena (en su imagen, por rectángulos sucios) y la capa del editor, y
// recibe el puntero.
class ContenidoLienzo : public QWidget
{
    Q_OBJECT
public:
    ContenidoLienzo(LienzoEditor* lienzo, EditorDiagramaController* controller);
    ~ContenidoLienzo() override;
    void fijarPaginasHtml(BibliotecaHtmlRepositorio* repositorio);

    double escala() const { return _escala; }
    // La hoja en coordenadas de este widget.
    QRectF hoja() const { return _hoja; }
    EscenaDiagrama* escena() const { return _escena.get(); }
    // Lo pintado de la escena (sin la capa del editor), en píxeles del dispositivo.
    const QImage& imagen() const { return _imagen; }
    // Lo que está bajo el puntero y el arrastre en curso, para las pruebas y la capa.
    const std::optional<QString>& encima() const { return _encima; }
    const std::optional<QRectF>& banda() const { return _banda; }
    bool redimensionando() const { return _redimensionando; }
    // Las piezas de encima de la escena (huecos, uniones, pestañas, asas de tubería, dibujo, avisos).
    const PiezasLienzo::CapaPiezas& piezas() const { return _piezas; }
    const HojasLienzo& hojasLienzo() const { return _hojasLienzo; }
    // Aplica ya el paso del puntero que espera al fotograma (lo hace también al soltar).
    void aplicarPendiente();
    // Pinta lo sucio de la escena en su imagen y pide a la ventana lo que cambió.
    void fotograma();
    // Los rectángulos de la capa del editor (coordenadas de este widget).
    QList<QRect> rectsCapa() const;
    QList<QRect> rectsPiezas() const;
    static bool invisible(const ElementoDiagrama& elemento);
    // Un diálogo del navegador de la página está encima: las vistas web de la escena (modelos 3D, páginas
    // HTML) se quitan mientras tanto, porque Chromium las compone por su cuenta y se verían sobre el diálogo.
    bool bajoDialogo() const { return _bajoDialogo; }
    // Si la acción del elemento no lleva a ningún sitio en ese documento.
    static bool accionRota(const ElementoDiagrama& elemento, const Diagrama& diagrama);
    // La marca de aviso de un elemento de la pantalla (referencias sin reasignar o acción rota): cuánto se ve
    // su contorno (0..1, en 520 ms desde que apareció) y el tamaño de su insignia (con su rebote).
    struct EstadoMarca
    {
        double aparicion = 1;
        double insignia = 1;
    };
    static constexpr qint64 duracionMarcaMs = 520;
    std::optional<EstadoMarca> marca(const QString& id) const;
    // El texto de ayuda de lo que hay bajo el punto (coordenadas de este widget): una pieza o la insignia de
    // una marca.
    std::optional<QString> ayudaEn(QPointF punto) const;

protected:
    bool event(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void keyReleaseEvent(QKeyEvent* evento) override;

private:
    friend class LienzoEditor;
    enum class Arrastre
    {
        elementos,
        tramo,
        extremo
    };
    // Lo que tomó la pulsación.
    enum class Objetivo
    {
        nada,
        fondo,
        elemento,
        asa,
        pieza
    };

    void colocar(double escala, QSize caja);
    // El navegador de la página (se busca al verse) y lo que dice de su ruta de arriba.
    void buscarNavegador();
    void actualizarBajoDialogo();
    // Quita las vistas web que se ven (bajo un diálogo) o devuelve las que quitó (sin él).
    void aplicarVistasWeb();
    void alCambiar();
    void sincronizarEscena();
    void pintarCapa(QPainter& pintor, const QRegion& region);
    // Las tiras del fondo con la sombra de la hoja alrededor de `tapado`, hechas de nuevo si cambió algo.
    void prepararSombra(const QRect& tapado);
    void pintarMarcas(QPainter& pintor, const PunteroElemento& elemento, bool seleccionado, bool multiple);
    void pintarMarco(QPainter& pintor, const ElementoDiagrama& elemento);
    void pintarFantasma(QPainter& pintor);
    void ensuciarCapa();
    QPointF aPantalla(QPointF local) const;
    std::optional<QString> elementoEn(QPointF punto) const;
    // La pieza de encima que toma el punto: las de un contenedor (huecos y pestañas) solo si ningún
    // elemento posterior lo tapa ahí.
    QString piezaEn(QPointF punto) const;
    void rehacerPiezas();
    // Las marcas de la pantalla de ahora: las nuevas empiezan su aparición, las que ya no están se olvidan.
    void rehacerMarcas();
    bool marcasAnimando(qint64 t) const;
    // Lo que se aleja hacia otra pantalla en el arrastre de ahora; en cada fotograma, su aspecto en la
    // escena.
    void sincronizarAlejados();
    bool aplicarAlejados(qint64 t);
    // Las teclas que acompañan al último evento del puntero o del teclado.
    bool conModificador() const;
    bool sinImanes() const;

    void alPulsar(const QString& id);
    void alSoltar(const QString& id);
    void empezar(const QString& id, QPointF global, QPointF punto);
    bool empezarEnTuberia(const QString& id, QPointF punto);
    void mover(QPointF global);
    void terminar(bool cancelado);
    void levantar(QSet<QString> ids);
    void avisarMovido(int cantidad, const QString& nombre, const QString& destino);

    LienzoEditor* _lienzo;
    QPointer<EditorDiagramaController> _controller;
    std::unique_ptr<EscenaDiagrama> _escena;
    QPointer<Navegador> _navegador;
    bool _bajoDialogo = false;
    QList<QPointer<QWidget>> _vistasQuitadas;
    ContextoDiagrama _contexto;
    QString _pantallaEscena;
    int _revisionEscena = -1;
    TickerFotogramas* _ticker;
    QImage _imagen;
    double _escala = 1;
    QRectF _hoja;
    QList<QRect> _capaAntes;
    // Desde cuándo (reloj del proyecto, ms) está cada marca: el id del elemento y el tipo ("#p" referencias
    // sin reasignar, "#r" acción rota).
    QHash<QString, qint64> _marcas;
    bool _marcasAnimadas = false;
    // El fondo con la sombra de la hoja ya pintada, por tiras (coordenadas de este widget), y de qué.
    struct ClaveSombra
    {
        QRectF hoja;
        QRect tapado;
        QSize tamano;
        bool destino = false;
        double dpr = 0;
        bool operator==(const ClaveSombra&) const = default;
    };
    ClaveSombra _claveSombra;
    QList<std::pair<QRect, QImage>> _sombra;

    // Pulsación y gesto en curso.
    Objetivo _objetivo = Objetivo::nada;
    QString _idPulsado;
    GeometriaLienzo::Asa _asa;
    QPointF _pulsacionGlobal;
    QPointF _pulsacionLocal;
    bool _modificadorAlPulsar = false;
    bool _arrastrando = false;
    Arrastre _modo = Arrastre::elementos;
    std::optional<QPointF> _inicioArrastre;
    std::optional<QPointF> _inicioExtremo;
    std::optional<QHash<QString, Marco>> _marcosInicio;
    std::optional<Marco> _marcoInicio;
    bool _redimensionando = false;
    std::optional<QPointF> _pendiente;
    // Banda de selección.
    std::optional<QPointF> _inicioBanda;
    std::optional<QRectF> _banda;
    QStringList _baseBanda;
    std::optional<QString> _encima;
    QPointer<QFrame> _aviso;
    Qt::KeyboardModifiers _modificadores;
    // La escena de la plantilla que se arrastra (su conjunto o su elemento solo), para su fantasma.
    std::unique_ptr<EscenaDiagrama> _fantasma;
    qint64 _plantillaFantasma = -1;
    PiezasLienzo::CapaPiezas _piezas;
    QString _pieza;
    bool _piezasAnimadas = false;
    // La animación de hoja de los elementos de los huecos y lo que se aleja hacia otra pantalla, por id.
    HojasLienzo _hojasLienzo;
    QHash<QString, AlejarseAPantalla> _alejados;
    QList<QRect> _piezasAntes;
};
