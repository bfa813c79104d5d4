#pragma once

#include "app_export.h"

#include "Plataforma/Resultado.h"
#include "Plataforma/Visores/EntradaGaleria.h"

#include <QImage>
#include <QList>
#include <QMatrix4x4>
#include <QWidget>

#include <QCoroTask>

#include <functional>

class Animacion;
class QLabel;
class QToolButton;

// La galería de las imágenes de una carpeta: una imagen grande cada vez con su entrada, la cabecera con la
// posición, las flechas, la tira de miniaturas (se esconde con su pestaña o arrastrando en vertical), el paso
// entre páginas arrastrando, la rueda y el doble clic para ampliar (transformaciones 4×4 interpoladas con el
// reloj del proyecto) y el desplazamiento de la imagen ampliada. Las imágenes y sus URL firmadas las da quien
// la abre (`CargaGaleria`); las imágenes se bajan por la caché de medios.
class APP_EXPORT VisorImagenScreen : public QWidget
{
    Q_OBJECT
public:
    using CargaGaleria = std::function<QCoro::Task<Resultado<QList<EntradaGaleria>, QString>>()>;

    enum class EstadoImagen
    {
        Cargando,
        Lista,
        Fallida
    };

    static constexpr int altoTira = 90;
    static constexpr int ladoMiniatura = 70;
    static constexpr int bajadaTira = 100;
    static constexpr double zoomMaximo = 5.0;

    // `alCerrar` vacío: volver cierra la ruta de la galería.
    VisorImagenScreen(CargaGaleria cargar, int indiceInicial, std::function<void()> alCerrar = {},
                      QWidget* padre = nullptr);
    ~VisorImagenScreen() override;

    bool cargando() const { return _cargando; }
    const QString& error() const { return _error; }
    const QList<EntradaGaleria>& galeria() const { return _galeria; }
    int indiceActual() const { return _indiceActual; }
    EstadoImagen estadoImagen(int indice) const;
    const QMatrix4x4& zoom() const { return _zoom; }
    // La mayor escala de la transformación en cualquier eje.
    double escalaZoom() const;
    bool tiraVisible() const { return _tiraVisible; }
    // Cuánto ha bajado la tira (0 a la vista, `bajadaTira` escondida).
    double bajadaActual() const;

    // Rectángulos en coordenadas de la pantalla: la caja de la imagen a la vista, una miniatura y la pestaña
    // de la tira.
    QRectF cajaImagen() const;
    QRectF rectMiniatura(int indice) const;
    QRectF rectPestana() const;

    void irA(int indice);
    void resetZoom();
    void zoomConRueda(QPointF punto, int movimientoVertical);
    void dobleTapZoom(QPointF enCaja);
    void alternarTira();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;

private:
    QCoro::Task<> cargarImagenes();
    QCoro::Task<> cargarImagen(int indice, QString url);
    void transicionZoom(const QMatrix4x4& destino);
    void alPaginar(int indice);
    void colocar();
    void volver();
    void pintarImagen(QPainter& p, int indice, QRectF caja, bool actual);
    QRectF cajaEnPagina(double desplazamientoPaginas) const;

    CargaGaleria _cargar;
    std::function<void()> _alCerrar;
    QList<EntradaGaleria> _galeria;
    QList<EstadoImagen> _estados;
    QList<QImage> _imagenes;
    bool _cargando = true;
    QString _error;
    int _indiceActual;
    // Posición de la vista de páginas en páginas (fraccionaria mientras se mueve).
    double _posicion = 0;
    QMatrix4x4 _zoom;
    QMatrix4x4 _zoomDesde;
    QMatrix4x4 _zoomHasta;
    bool _transicionZoom = false;
    bool _zoomDobleTap = false;
    bool _tiraVisible = true;
    Animacion* _animController;
    Animacion* _animPagina;
    Animacion* _animTira;
    Animacion* _giro;
    double _paginaDesde = 0;
    double _paginaHasta = 0;
    QToolButton* _volver;
    QToolButton* _izquierda;
    QToolButton* _derecha;
    QLabel* _nombre;
    QLabel* _posicionTexto;
    // Arrastre en curso.
    bool _pulsado = false;
    QPointF _inicioArrastre;
    QPointF _ultimoArrastre;
    bool _arrastreHorizontal = false;
    quint64 _generacion = 0;
};
