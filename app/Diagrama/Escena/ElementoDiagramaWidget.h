#pragma once

#include "AnimacionesElemento.h"
#include "AplicarEstados.h"
#include "CandadoBoton.h"
#include "EnvolturaElemento.h"
#include "NodoDiagrama.h"
#include "PintoresTipos.h"
#include "PulsableDiagrama.h"

#include <QImage>

#include <functional>

#include <limits>

class IconoAsignadoWidget;
class QPainterPath;

// Nodo de un elemento de la pantalla: aplica sus estados, pinta la vista de su tipo por la columna de
// pintores y le pone el marco común (caja, relleno interior, candado, toque, parpadeo, opacidad u
// ocultación, límite para exportar y giro). Su parte quieta va en una caché de imagen por escala.
class ElementoDiagramaWidget final : public NodoDiagrama
{
public:
    // Duración de los cambios de caja, opacidad y texto que traen los estados.
    static constexpr qint64 duracionCambioMs = 350;
    // Cada medio ciclo del parpadeo (de 1.0 a 0.25 o vuelta).
    static constexpr qint64 medioParpadeoMs = 650;

    // `contexto` vive más que el nodo (lo guarda la escena).
    ElementoDiagramaWidget(PunteroElemento elemento, const ContextoDiagrama& contexto, qint64 ahoraMs = 0);
    // Con otra caja que su marco (miniatura de un elemento).
    ElementoDiagramaWidget(PunteroElemento elemento, const ContextoDiagrama& contexto, const QRectF& rect,
                           qint64 ahoraMs);

    const PunteroElemento& elemento() const { return _original; }
    // El mismo elemento en otro sitio (un arrastre del editor: solo cambió la esquina del marco): toma el
    // objeto nuevo y su caja y conserva las cachés, que no dependen de dónde está. Falso, sin cambiar
    // nada, si es de otra clase o cambió de tamaño o de giro.
    bool trasladar(const PunteroElemento& elemento, qint64 ahoraMs);
    const ResultadoEstados& estados() const { return _estados; }
    bool oculto() const { return _estados.oculto; }
    // Opacidad con la que se pinta en ese instante (estados, ocultación, parpadeo y su transición).
    double opacidadEn(qint64 ahoraMs) const;
    // Caja del candado en coordenadas propias; vacía si el elemento no lleva acción con contraseña.
    QRectF rectCandado() const;
    bool candadoCerrado() const;
    static double diametroCandado(QSizeF tamano);

    // Entrada y salida (las del elemento o las de su contenedor, con su marco como bloque).
    void fijarAnimador(AnimadorElemento animador) { _animador = std::move(animador); }
    // La fase del visor sobre la pantalla; nada: no hay (editor, miniaturas).
    void fijarFase(const std::optional<FaseAnimaciones>& fase, qint64 ahoraMs);
    const AnimadorElemento& animador() const { return _animador; }
    const AnimacionContinuaWidget& efectoContinuo() const { return _continua; }
    // Lo que pone alrededor un contenedor vivo (giro, efecto al pasar, animación de hoja), o nada.
    void fijarEnvoltura(std::shared_ptr<EnvolturaElemento> envoltura) { _envoltura = std::move(envoltura); }
    EnvolturaElemento* envoltura() const { return _envoltura.get(); }
    // La transformación de la envoltura en la última pintura (identidad sin envoltura).
    const QTransform& transformacionEnvoltura() const { return _aspectoEnvoltura.transformacion; }
    // Vista del contenido que da otro (la de un contenedor vivo) en lugar de la del tipo.
    void ponerVista(std::unique_ptr<NodoDiagrama> vista);

    QTransform transformacion() const override;
    QRectF areaPintada() const override;
    QRectF alcance() const override;
    QRectF alcanceEnReposo() const override;
    void alPasar(std::optional<QPointF> local) override;
    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs) override;
    bool vivo() const override;
    bool vivoEnReposo() const override;
    bool despierto(qint64 ahoraMs) const override;
    bool animado(qint64 ahoraMs) const override;
    bool pendiente() const override { return _pendiente || NodoDiagrama::pendiente(); }
    QList<QRectF> zonasPintadas() const override;
    void pintarMovimiento(QPainter& pintor, const ContextoPintura& contexto) override;
    void olvidarCaches() override;
    bool acierta(QPointF local) const override;
    QString claseVista() const override;
    void fijarPulsado(bool pulsado, qint64 ahoraMs) override;
    void fijarPunteroEncima(bool encima, qint64 ahoraMs) override;
    // Respuesta a la presión y al paso del puntero; solo con acción de toque en el visor.
    const std::optional<PulsableDiagrama>& pulsable() const { return _pulsable; }

private:
    void resolver(qint64 ahoraMs, bool primera);
    EstiloCaja cajaEn(qint64 ahoraMs) const;
    // Qué pinta `pintarMarco`: todo, solo la caja (sombra, relleno y borde) o solo lo de dentro (la vista
    // con el recorte de las esquinas y lo que pinta fuera de la caja).
    enum class PartesMarco
    {
        todo,
        caja,
        contenido
    };
    void pintarMarco(QPainter& pintor, const ContextoPintura& contexto, const EstiloCaja& caja, double escala,
                     ParteVista parte = ParteVista::todo, PartesMarco partes = PartesMarco::todo);
    // La sombra de la caja desenfocada a esa escala, de su caché (se rehace con otro tamaño, esquina,
    // sombra o escala).
    const QImage& sombraDe(const QPainterPath& forma, QSizeF tamano, double radio, double sombra,
                           double escala);
    // La parte viva de un tipo partido sobre su caché: el contenido sin caja ni recorte.
    void pintarParteViva(QPainter& pintor, const ContextoPintura& contexto);
    void pintarCandado(QPainter& pintor, qint64 ahoraMs);
    // Lo de siempre (marco, vista y candado, desde las cachés), sin animaciones.
    void pintarCuerpo(QPainter& pintor, const ContextoPintura& contexto);
    // Entrada, salida y efecto continuo sobre el cuerpo.
    void pintarAnimado(QPainter& pintor, const ContextoPintura& contexto);
    // Con la banda de luz de `brillo` encima de sus propios píxeles.
    void pintarConBrillo(QPainter& pintor, const ContextoPintura& contexto, const AspectoContinuo& efecto);
    void pintarResplandor(QPainter& pintor, const AspectoContinuo::Resplandor& resplandor);
    double radioEfecto() const;
    bool movimientoPermitido() const;
    QRectF areaCaja(const EstiloCaja& caja) const;
    QRectF areaPintadaEn(bool enReposo) const;

    AnimadorElemento _animador;
    CandadoBoton _candado;
    std::shared_ptr<EnvolturaElemento> _envoltura;
    // El aspecto de la envoltura en la última pintura (para acertar con el puntero).
    AspectoEnvoltura _aspectoEnvoltura;
    std::optional<FaseAnimaciones> _fase;
    AnimacionContinuaWidget _continua;
    std::optional<PulsableDiagrama> _pulsable;
    double _escalaPulsoPintada = 1;
    // Mientras una entrada o salida va por debajo de la mitad no toma el puntero.
    bool _tomaPorAnimacion = true;
    // Escala de la vista antes de las transformaciones de la animación (0: sin animación).
    double _escalaBase = 0;
    // Resplandor desenfocado una vez (al mayor desenfoque) y escalado en cada fotograma.
    QImage _resplandor;
    quint64 _firmaResplandor = 0;

    PunteroElemento _original;
    const ContextoDiagrama* _contexto;
    const PintorTipo* _pintor;
    ResultadoEstados _estados;
    Resuelto _resuelto;
    // Huella de lo que se ve (estados aplicados, texto, valor y extra): otra huella, otra caché.
    quint64 _firma = 0;
    bool _conVistaViva = false;
    // La vista viva de su icono asignado (uno de los hijos), o nula.
    IconoAsignadoWidget* _iconoVivo = nullptr;

    // Transiciones de 350 ms: caja y opacidad desde lo que se veía.
    EstiloCaja _cajaDesde;
    qint64 _inicioCaja = std::numeric_limits<qint64>::min() / 2;
    double _opacidadDesde = 1;
    double _opacidadObjetivo = 1;
    qint64 _inicioOpacidad = std::numeric_limits<qint64>::min() / 2;
    qint64 _inicioParpadeo = 0;

    // Caché de imagen por escala: la parte quieta y, en un tipo partido, la viva encima.
    struct CacheImagen
    {
        QImage imagen;
        double escala = 0;
        quint64 firma = 0;
        QPointF origen;
    };
    // Verdadero si queda al día (falso: sigue la vieja porque no quedaba presupuesto).
    static bool rehacerCache(CacheImagen& cache, quint64 firma, double escala, const QRectF& area,
                             const ContextoPintura& contexto, const std::function<void(QPainter&)>& pintar);
    static void dibujarCache(QPainter& pintor, const CacheImagen& cache, const QTransform& t, double escala);

    CacheImagen _quieta;
    CacheImagen _viva;
    // Con vista viva: su caja por escala, bajo la vista que se pinta directa en cada fotograma.
    CacheImagen _caja;
    QImage _sombra;
    quint64 _firmaSombra = 0;
    // Lo que decide la caché quieta: la huella sin el texto del valor en un tipo partido.
    quint64 _firmaQuieta = 0;
    bool _partido = false;
    bool _pendiente = false;
    // Último límite anotado, para no volver a anotarlo igual en cada fotograma.
    QPolygonF _limite;
    const LimitesPintados* _limitesDe = nullptr;
};
