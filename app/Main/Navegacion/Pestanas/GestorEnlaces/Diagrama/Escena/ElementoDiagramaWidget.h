#pragma once

#include "AplicarEstados.h"
#include "NodoDiagrama.h"
#include "PintoresTipos.h"

#include <QImage>

#include <functional>

#include <limits>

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
    const ResultadoEstados& estados() const { return _estados; }
    bool oculto() const { return _estados.oculto; }
    // Opacidad con la que se pinta en ese instante (estados, ocultación, parpadeo y su transición).
    double opacidadEn(qint64 ahoraMs) const;
    // Caja del candado en coordenadas propias; vacía si el elemento no lleva acción con contraseña.
    QRectF rectCandado() const;
    bool candadoCerrado() const;
    static double diametroCandado(QSizeF tamano);

    QTransform transformacion() const override;
    QRectF areaPintada() const override;
    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs) override;
    bool vivo() const override;
    bool animado(qint64 ahoraMs) const override;
    bool pendiente() const override { return _pendiente || NodoDiagrama::pendiente(); }
    void olvidarCaches() override;
    bool acierta(QPointF local) const override;
    QString claseVista() const override;

private:
    void resolver(qint64 ahoraMs, bool primera);
    EstiloCaja cajaEn(qint64 ahoraMs) const;
    void pintarMarco(QPainter& pintor, const ContextoPintura& contexto, const EstiloCaja& caja, double escala,
                     ParteVista parte = ParteVista::todo);
    // La parte viva de un tipo partido sobre su caché: el contenido sin caja ni recorte.
    void pintarParteViva(QPainter& pintor, const ContextoPintura& contexto);
    void pintarCandado(QPainter& pintor) const;
    QRectF areaCaja(const EstiloCaja& caja) const;

    PunteroElemento _original;
    const ContextoDiagrama* _contexto;
    const PintorTipo* _pintor;
    ResultadoEstados _estados;
    Resuelto _resuelto;
    // Huella de lo que se ve (estados aplicados, texto, valor y extra): otra huella, otra caché.
    quint64 _firma = 0;
    bool _conVistaViva = false;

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
    // Lo que decide la caché quieta: la huella sin el texto del valor en un tipo partido.
    quint64 _firmaQuieta = 0;
    bool _partido = false;
    bool _pendiente = false;
    // Último límite anotado, para no volver a anotarlo igual en cada fotograma.
    QPolygonF _limite;
    const LimitesPintados* _limitesDe = nullptr;
};
