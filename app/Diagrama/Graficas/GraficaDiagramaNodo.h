#pragma once

#include "app_export.h"

#include "FuenteGrafica.h"
#include "PintorGrafica.h"

#include "Diagrama/Escena/ContextoDiagrama.h"
#include "Diagrama/Escena/NodoDiagrama.h"
#include "Diagrama/Escena/PunteroNodo.h"

#include "Plataforma/Toolkit/Curva.h"

#include <QImage>

#include <memory>

// Vista de un elemento de gráfica en la escena: líneas o anillo, con sus chips de rango, su leyenda y
// filtro de series, la barra de tiempo, la lectura bajo el puntero y las chinchetas de las notas. Sin
// fuente viva (FuenteGrafica) dibuja datos de muestra y no responde al puntero. La imagen de la gráfica se
// guarda y solo se rehace cuando cambian los datos, el puntero o la escala.
class IconoVivo;

// Un valor que va de donde está a otro en un tiempo, con su curva, en el reloj del proyecto.
struct TransicionGrafica
{
    double desde = 0, hasta = 0;
    qint64 inicio = 0, duracion = 0;
    Curva curva;

    double valor(qint64 ahoraMs) const;
    bool corre(qint64 ahoraMs) const { return duracion > 0 && ahoraMs < inicio + duracion; }
    // Hacia `objetivo` desde el valor de ahora; sin animar (`quieta`), llega ya.
    void ir(double objetivo, qint64 ahoraMs, qint64 ms, Curva c, bool quieta);
};

class APP_EXPORT GraficaDiagramaNodo final : public NodoDiagrama, public ReceptorRueda
{
public:
    GraficaDiagramaNodo(std::shared_ptr<const ElementoGrafica> elemento,
                        std::unique_ptr<FuenteGrafica> viva = nullptr, bool interactivo = false);
    ~GraficaDiagramaNodo() override;

    // La de la fila del tipo en la escena: la de muestra (editor, vistas previas, miniaturas).
    static std::unique_ptr<NodoDiagrama> deMuestra(const PunteroElemento& elemento,
                                                   const ContextoDiagrama& contexto);

    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs) override;
    bool vivo() const override { return _viva != nullptr; }
    bool animado(qint64 ahoraMs) const override;
    bool acierta(QPointF local) const override;
    bool pendiente() const override { return _pendiente; }
    QString claseVista() const override { return QStringLiteral("grafica"); }
    bool puntero(EventoPuntero evento, QPointF local, qint64 ahoraMs) override;
    std::optional<Qt::CursorShape> cursor(QPointF local) const override;
    // Sobre una insignia de comparación del anillo, lo que valía en el periodo anterior.
    QString ayudaEn(QPointF local) const override;
    // En el visor las chinchetas de las notas y las burbujas se pintan encima, sin el recorte de la caja.
    QRectF areaFueraDeCaja(QSizeF tamano) const override;
    void pintarFueraDeCaja(QPainter& pintor, const ContextoPintura& contexto) override;
    // La rueda sobre la leyenda del anillo en el visor la hace bajar o subir.
    bool rueda(QPointF local, double dy, qint64 ahoraMs) override;

    FuenteGrafica* viva() const { return _viva.get(); }
    // Lo que pinta ahora y dónde (pruebas, accesibilidad).
    const ModeloGrafica& modelo() const { return _modelo; }
    DisposicionGrafica disposicion() const { return PintorGrafica::disponer(_modelo, tamano()); }
    // Lo desenfocado de detrás de las burbujas de cristal (pruebas).
    const PintorGrafica::CacheCristal& cristal() const { return _cristal; }

private:
    void rehacer();
    void cambiarPuntero(qint64 ahoraMs);
    void lecturaEn(QPointF local, bool toque);
    void avisarTramo();
    void colocarRuedaLeyenda(const DisposicionGrafica& d);
    void pintarIconoCentro(QPainter& pintor, const ContextoPintura& contexto, const DisposicionGrafica& d);
    // Los valores de las animaciones en `ahoraMs` al modelo; falso si nada cambió.
    bool animar(qint64 ahoraMs, bool quieta, const DisposicionGrafica& d);

    std::shared_ptr<const ElementoGrafica> _elemento;
    std::unique_ptr<FuenteGrafica> _viva;
    bool _interactivo;
    ModeloGrafica _modelo;
    QImage _cache;
    PintorGrafica::CapaLineas _capa;
    PintorGrafica::CacheCristal _cristal;
    // La de la última pintura: la ventana avanza de columna en columna del dispositivo.
    double _escala = 1;
    quint64 _version = 1, _versionCache = 0;
    qint64 _animarHasta = 0;
    bool _pendiente = false;
    std::function<void()> _repintar;
    // Puntero.
    qint64 _duracionAntes = 0;
    bool _pulsado = false, _arrastrando = false;
    QPointF _pulsadoEn;
    CalculosGrafica::Agarre _agarre;
    enum class Arrastre
    {
        nada,
        barra
    } _arrastre = Arrastre::nada;
    std::optional<CalculosGrafica::Tirador> _tiradorSobre;
    bool _sobreFranja = false;
    QList<bool> _conPuntos;
    // Hijo sin dibujo sobre la leyenda del anillo (solo en el visor).
    NodoDiagrama* _ruedaLeyenda = nullptr;
    // El icono vivo del centro del anillo y dónde está ahora (vacío: no se ve).
    std::unique_ptr<IconoVivo> _iconoCentro;
    QRectF _cajaIcono;
    // Animaciones: entrada del anillo, de cada chincheta y su crecimiento, tiradores y leyenda.
    TransicionGrafica _anillo;
    bool _anilloVisto = false;
    QHash<QString, TransicionGrafica> _entradas, _escalas;
    TransicionGrafica _escalaInicio, _escalaFin, _etiquetaInicio, _etiquetaFin, _subidaInicio, _subidaFin;
    // Chips de rango por rango: elección, ratón encima y pulsación.
    QHash<int, TransicionGrafica> _eleccionesChip, _encimasChip, _escalasChip;
    QHash<int, TransicionGrafica> _fondos, _realces, _fondosFila;
    QHash<QString, TransicionGrafica> _lineas;
    TransicionGrafica _burbuja, _atenuacion, _fundidoCentro;
    int _senaladaAntes = -1, _centroAnterior = -1;
    // Leyenda de líneas: elección, relleno del punto y opacidad de cada entrada; el chip «Todas».
    QHash<int, TransicionGrafica> _elecciones, _rellenos, _opacidades;
    TransicionGrafica _chipTodas;
    bool _chipVisto = false;
    // Cambio de datos de las líneas: hacia qué series va y desde qué valores parte.
    TransicionGrafica _cambioDatos{1, 1, 0, 0, Curva()};
    QList<DatosSerie> _visiblesObjetivo;
    std::shared_ptr<const QList<QList<double>>> _valoresDesde;
    std::pair<double, double> _limitesDesde{0, 1};
    // Fundido del área de líneas con su estado vacío.
    TransicionGrafica _fundidoArea{1, 1, 0, 0, Curva()};
    std::optional<bool> _conDatosAntes;
    std::shared_ptr<const ModeloGrafica> _areaAnterior;
    // Secciones del anillo por clave de porción.
    QHash<QString, TransicionGrafica> _barridos;
    bool _seccionesVistas = false;
    // Lo último pintado (con los valores a mitad de un cambio) y sus límites verticales.
    ModeloGrafica _dibujo;
    DisposicionGrafica _disposicionDibujo;
    std::pair<double, double> _limitesDibujados{0, 1};
    bool _hayDibujo = false;
    qint64 _animacionesHasta = 0;
};
