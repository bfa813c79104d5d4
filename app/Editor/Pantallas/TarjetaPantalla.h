#pragma once

#include "app_export.h"

#include "Diagrama/Documento/PantallaDiagrama.h"
#include "Editor/Lienzo/DestinosPantallas.h"
#include "Kit/Pintores/IconoMaterial.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class Animacion;
class MiniaturaPantallaViva;
class QPainter;

// La tarjeta de una pantalla en el panel de pantallas: su caja en la lista (la clave que la registra como
// destino de lo que se suelta desde el lienzo) y su estado: puntero encima, si es el destino del arrastre
// del lienzo con su latido y su velo "Mover aquí", el destello de llegada y la miniatura viva. No recibe
// el puntero ni se pinta sola: la lista la pinta (puede crecer y dar resplandor fuera de su caja) y
// reparte el puntero.
//
//   ╭────────────────────────────╮  radio 14, borde y fondo según el estado
//   │ ╭────────────────────────╮ │  relleno 8
//   │ │ miniatura 16:9         │ │  capas: miniatura, velo "Mover aquí", destello
//   │ ╰────────────────────────╯ │
//   │ ⌂ Nombre de la pantalla … ⋯│  fila de 30: casa (inicial), nombre, "Opciones"
//   ╰────────────────────────────╯
class APP_EXPORT TarjetaPantalla : public QWidget
{
    Q_OBJECT
public:
    struct Datos
    {
        PantallaDiagrama pantalla;
        bool actual = false;
        bool inicial = false;
        bool unica = false;
    };
    struct EntradaMenu
    {
        QString valor;
        IconoMaterial icono;
        QString texto;
        bool peligro = false;
    };

    static constexpr int relleno = 8;
    static constexpr int altoFila = 30;
    static constexpr double radio = 14;
    static constexpr double radioMiniatura = 10;
    static constexpr double escalaDestino = 1.04;

    // `repintar`: la lista debe volver a pintar la tarjeta.
    TarjetaPantalla(const Datos& datos, std::function<void()> repintar, QWidget* lista);
    ~TarjetaPantalla() override;

    // Lo que recibe en cada reconstrucción del panel, con la pantalla a la que apunta el arrastre del
    // lienzo: vuelve a evaluar si es el destino y renueva su registro en el ámbito.
    void actualizar(const Datos& datos, const std::optional<QString>& objetivo);

    QString id() const { return _datos.pantalla.id(); }
    const PantallaDiagrama& pantalla() const { return _datos.pantalla; }
    bool esActual() const { return _datos.actual; }
    bool esInicial() const { return _datos.inicial; }
    bool esUnica() const { return _datos.unica; }
    bool esDestino() const { return _esDestino; }
    bool encima() const { return _encima; }
    void fijarEncima(bool encima);

    // Valores de sus animaciones ahora.
    double pulso() const;
    double recibir() const;
    bool recibiendo() const;
    double opacidadVelo() const;
    // La escala con que se pinta ahora (destino por llegada).
    double escala() const;
    // Llegadas que empezó a destellar.
    int llegadas() const { return _llegadas; }
    // El registro al que escucha (nulo fuera del editor).
    DestinosPantallas* destinos() const { return _destinos; }
    MiniaturaPantallaViva* miniatura() const { return _miniatura; }

    // El fondo, el borde y su grosor con que se pinta ahora (a medio animar si cambió hace poco).
    QColor fondo() const;
    QColor colorBorde() const;
    double grosorBorde() const;

    // Altura de una tarjeta de ese ancho.
    static int alto(int ancho);
    // En coordenadas de la tarjeta.
    QRectF rectMiniatura() const;
    QRectF rectOpciones() const;
    QRectF rectCasa() const;
    // Lo que dice la ayuda en ese punto de la tarjeta, si algo.
    std::optional<QString> ayudaEn(QPointF punto) const;
    // Las entradas de su menú, en orden, según su estado.
    QList<EntradaMenu> entradasMenu() const;

    // La pinta en el pintor de la lista (coordenadas de la lista) en su sitio más `desplazamiento`, con
    // `levantada` (0..1) la animación de levantarla al arrastrarla.
    void pintar(QPainter& pintor, QPointF desplazamiento, double levantada) const;

    // Curva elástica de salida (periodo 0,4), la del rebote de la llegada y del disco.
    static double elasticaSalida(double t);
    // La escala del rebote de llegada en el instante `t` (0..1) de `_recibir`.
    static double escalaLlegada(double t);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    enum class Aspecto
    {
        normal,
        encima,
        actual,
        destino
    };
    Aspecto aspecto() const;
    void cambiarAspecto();
    void suscribir();
    void alRecibir(const QString& pantalla);
    void pintarVelo(QPainter& p, const QRectF& caja) const;
    void pintarDestello(QPainter& p, const QRectF& caja) const;

    Datos _datos;
    std::function<void()> _repintar;
    bool _encima = false;
    bool _esDestino = false;
    int _llegadas = 0;
    Animacion* _pulso;
    Animacion* _recibir;
    Animacion* _escala;
    Animacion* _velo;
    Animacion* _transicion;
    Aspecto _aspectoAntes = Aspecto::normal;
    Aspecto _aspectoAhora = Aspecto::normal;
    QPointer<DestinosPantallas> _destinos;
    QMetaObject::Connection _escucha;
    MiniaturaPantallaViva* _miniatura;
};
