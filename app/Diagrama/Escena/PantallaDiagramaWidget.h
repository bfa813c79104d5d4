#pragma once

#include "EscenaDiagrama.h"
#include "TransicionPantalla.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class Reloj;
class TickerFotogramas;

// Lienzo de una pantalla del diagrama: un único widget por vista que pinta la escena retenida. Ajusta
// la pantalla a su área (contener y centrar) con un acercamiento de 1 a 5, repinta solo lo sucio,
// acierta con la rejilla de la escena y compone las transiciones entre pantallas.
class PantallaDiagramaWidget : public QWidget
{
    Q_OBJECT
public:
    // Tiempo de rehacer cachés por fotograma en pantalla.
    static constexpr double presupuestoMs = 2.0;

    PantallaDiagramaWidget(PantallaDiagrama pantalla, ContextoDiagrama contexto, QWidget* padre = nullptr,
                           Reloj* reloj = nullptr);
    ~PantallaDiagramaWidget() override;

    EscenaDiagrama& escena() { return *_escena; }
    const EscenaDiagrama& escena() const { return *_escena; }

    // Los valores vivos cambiaron (el contexto los vuelve a consultar).
    void valoresCambiados();
    // Cambia a otra pantalla con la transición del documento.
    void cambiarPantalla(PantallaDiagrama pantalla, TransicionPantallas tipo, VelocidadTransicion velocidad,
                         bool atras);
    bool enTransicion() const { return _transicion.has_value(); }
    // El visor pone su fase sobre cada pantalla que muestra: los elementos entran (tras la transición
    // que la trae) y salen animados. Sin llamarla (editor, vistas quietas) nada entra ni sale.
    void usarFases();
    // La pantalla mostrada se va: corren las salidas.
    void salir();

    void fijarZoom(double zoom, QPointF centroPantalla = {});
    double zoom() const { return _zoom; }
    // De coordenadas del widget a unidades de diseño de la pantalla.
    QPointF aPantalla(QPointF punto) const;

    // Captura (exportar): la escena se pinta a su tamaño de diseño por `escala` (hacia arriba), sin el
    // acercamiento y sin presupuesto de cachés, y el widget muestra esa imagen ajustada a su área. Lo
    // que pasa en el visor (transiciones, entradas y salidas, el puntero) se pinta igual en ella.
    // `tiempo` lleva la hora del reloj del proyecto a la de los fotogramas (el inicio de su hueco en un
    // vídeo); sin ella, la hora tal cual.
    void empezarCaptura(double escala, std::function<qint64(qint64)> tiempo = {});
    // Solo cambia el paso de la hora (al arrancar el reloj de un vídeo).
    void fijarTiempoCaptura(std::function<qint64(qint64)> tiempo);
    void acabarCaptura();
    bool capturando() const { return _captura.has_value(); }
    // Tamaño en píxeles de la imagen de la captura de una pantalla de `tamano` a `escala`.
    static QSize tamanoCaptura(QSizeF tamano, double escala);
    // Pinta lo que haya cambiado hasta `tiempoMs` (hora del proyecto, ya llevada a la de un fotograma)
    // y da la imagen de la captura (nula sin captura). Es lo mismo que pintar entera la escena en ese
    // instante.
    const QImage& capturar(qint64 tiempoMs);
    // Hora del proyecto del último fotograma pintado.
    qint64 ultimoFotogramaMs() const { return _ultimoMs; }
    Reloj& reloj() const { return *_reloj; }

    QSize sizeHint() const override;

signals:
    // Un fotograma pintado (para quien exporta o mide).
    void pintado();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;

private:
    void ajustarVista();
    void fotograma();
    // Un fotograma a esa hora: lo sucio (o la transición compuesta) en la imagen y lo pintado a la vista.
    void pintarEn(qint64 t);
    // De coordenadas del widget a píxeles de `_lienzo`.
    QTransform aDispositivo() const;
    double presupuesto() const { return _captura ? 0.0 : presupuestoMs; }
    void programar();
    // Pide a la ventana lo que el plan acaba de pintar en el lienzo, salvo lo que ya está en `expuesto`
    // (lo que el repintado en curso va a copiar).
    void mostrar(const EscenaDiagrama::Plan& plan, const QRegion& expuesto);
    qint64 ahora() const;
    QTransform baseDe(const EscenaDiagrama& escena) const;
    // Pasa el evento a los gestos de los contenedores; verdadero si uno lo tomó.
    bool alAmbito(PunteroEscena::Tipo tipo, const QMouseEvent& evento);
    void fijarBajoPuntero(NodoDiagrama* nodo, QPointF pantalla);

    std::unique_ptr<EscenaDiagrama> _escena;
    Reloj* _reloj;
    TickerFotogramas* _ticker;
    // Lo que se ve: la escena pinta aquí lo sucio y el widget copia lo expuesto.
    QImage _lienzo;
    double _zoom = 1;
    QPointF _centroZoom;

    std::optional<TransicionEnCurso> _transicion;
    QImage _saliente;
    NodoDiagrama* _pulsado = nullptr;
    // Nodos que siguen al puntero: el de debajo y el que tomó una pulsación (recibe el arrastre).
    NodoDiagrama* _bajoPuntero = nullptr;
    NodoDiagrama* _arrastre = nullptr;
    bool _alPuntero(NodoDiagrama* nodo, EventoPuntero evento, QPointF punto);
    // Nodo bajo el puntero para sus efectos al pasar y si un gesto de contenedor tomó la pulsación.
    NodoDiagrama* _pasandoPor = nullptr;
    bool _gestoTomado = false;
    bool _conFases = false;

    struct Captura
    {
        double escala = 1;
        QSize tamano;
        std::function<qint64(qint64)> tiempo;
    };
    std::optional<Captura> _captura;
    qint64 _ultimoMs = 0;
    bool _pintadoAlgunaVez = false;
    // Oculta (otra página encima) no late: el fotograma que llega así la duerme hasta volver a verse.
    bool _dormida = false;
};
