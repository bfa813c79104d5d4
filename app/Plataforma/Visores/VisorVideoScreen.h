#pragma once

#include "app_export.h"

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <functional>

class Animacion;
class QAudioOutput;
class QGraphicsOpacityEffect;
class QLabel;
class QMediaPlayer;
class QSlider;
class QToolButton;
class QVideoFrame;
class QVideoSink;

// Un vídeo desde sus bytes, con sonido. Dos disposiciones por el ancho que se le da: ancha (la barra de
// título lleva el avance con sus tiempos, reproducir/pausa y el volumen con su panel; teclas y clic en el
// vídeo) y estrecha (los controles en un panel abajo). Doble clic: el vídeo al doble, fijo el punto del
// clic. Los bytes van a un fichero temporal propio (una descarga propia de la aplicación, en la carpeta de
// cachés del usuario) que se borra con el visor.
class APP_EXPORT VisorVideoScreen : public QWidget
{
    Q_OBJECT
public:
    static constexpr int anchoEstrecho = 600;
    static constexpr qint64 saltoMs = 5000;
    static constexpr int pasosVolumen = 20;

    // `cerrar` vacío: volver cierra la ruta del visor.
    VisorVideoScreen(QByteArray bytes, const QString& nombre, std::function<void()> cerrar,
                     QWidget* padre = nullptr);
    ~VisorVideoScreen() override;

    QMediaPlayer* reproductor() const { return _reproductor; }
    const QString& fichero() const { return _fichero; }

    // Minutos dentro de la hora y segundos, "mm:ss" (una hora y cinco minutos se lee "05:00").
    static QString formatoDuracion(qint64 ms);

    bool cargando() const { return _cargando; }
    bool estrecho() const { return width() < anchoEstrecho; }
    double volumen() const { return _volumen; }
    bool panelVolumenAbierto() const { return _panelVolumenAbierto; }
    bool ampliado() const { return _ampliado; }
    // El punto fijo de la ampliación, x e y de −1 (izquierda, arriba) a 1.
    QPointF origenZoom() const { return _origenZoom; }
    // La escala a la que se pinta ahora la caja del vídeo (de 1 a 2 mientras anima).
    double escala() const;
    // La caja del vídeo sin ampliar.
    QRectF cajaVideo() const;
    QString textoPosicion() const;
    // El último fotograma que llegó (vacío hasta el primero).
    const QImage& fotograma() const { return _imagen; }
    QString textoDuracion() const;

    // Lo que hacen los controles (nada mientras carga).
    void alternarReproduccion();
    void saltar(qint64 ms);
    void fijarVolumen(double volumen);
    void alternarPanelVolumen();
    // Doble clic en `punto` (coordenadas de la pantalla): guarda el origen y cambia la ampliación.
    void alternarZoom(QPointF punto);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;

private:
    void alEstado();
    void alFallo(const QString& error);
    void alFotograma(const QVideoFrame& fotograma);
    void refrescar();
    void colocar();
    void volver();
    QToolButton* boton(char16_t glifo, const QString& nombre, const QString& objeto, QWidget* padre);

    QString _fichero;
    std::function<void()> _cerrar;
    QMediaPlayer* _reproductor;
    QAudioOutput* _audio;
    QVideoSink* _sumidero;
    QImage _imagen;
    QWidget* _barra;
    QLabel* _titulo;
    QWidget* _progresoAncho;
    QLabel* _posicionAncha;
    QSlider* _avanceAncho;
    QLabel* _duracionAncha;
    QToolButton* _pausaAncha;
    QToolButton* _botonVolumen;
    QWidget* _panelVolumen;
    QGraphicsOpacityEffect* _opacidadVolumen;
    QSlider* _deslizadorVolumen;
    QLabel* _valorVolumen;
    QWidget* _panelEstrecho;
    QToolButton* _pausaEstrecha;
    QSlider* _avanceEstrecho;
    QLabel* _posicionEstrecha;
    QLabel* _duracionEstrecha;
    Animacion* _animacionZoom;
    Animacion* _animacionVolumen;
    Animacion* _giro;
    bool _cargando = true;
    bool _fallido = false;
    bool _fijandoAvance = false;
    double _volumen = 1.0;
    bool _panelVolumenAbierto = false;
    bool _ampliado = false;
    QPointF _origenZoom;
    quint64 _clicPendiente = 0;
    bool _trasDobleClic = false;
};
