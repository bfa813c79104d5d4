#pragma once

#include "NodoDiagrama.h"

#include "Diagrama/Documento/ElementoTarjeta.h"
#include "Diagrama/Documento/EstiloCaja.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QTransform>

#include <memory>
#include <optional>
#include <vector>

class IconoAsignadoWidget;

// El instante de la animación de una tarjeta que reciben el marco, el fondo y el contenido. Todo a cero:
// la tarjeta en reposo.
struct FaseTarjeta
{
    // Cuánto está encima el puntero, por la curva de salida cúbica (0 en reposo, 1 del todo).
    double elevacion = 0;
    // Lo mismo por la curva que rebasa 1 mientras sube o al llegar; bajando, igual que `elevacion`.
    double rebote = 0;
    // Desplazamiento suavizado del puntero (cada eje en −1..1) si la tarjeta se inclina; si no, cero.
    QPointF inclinacion;
    double ciclo = 0;
    double barrido = 0;
    // El desplazamiento suavizado, con cualquier efecto.
    QPointF luz;

    bool operator==(const FaseTarjeta&) const = default;
};

// Un color llevado la fracción `t` hacia el blanco (aclarar) o hacia el negro (oscurecer), alfa incluido.
QColor aclararColor(QColor color, double t);
QColor oscurecerColor(QColor color, double t);

// La matriz que levanta e inclina la tarjeta de tamaño `tamano` (unidad `s`) en la fase dada, con el
// origen en su centro: perspectiva, subida y giros sobre x y sobre y. Identidad en reposo.
QTransform movimientoTarjeta(const FaseTarjeta& fase, QSizeF tamano, double s);

// Vista de una tarjeta: su fondo de uno de seis estilos, el contenido (icono, título con subrayado,
// centro, descripción y flecha) y el marco que la levanta, la inclina hacia el puntero y le pone brillo,
// destello, sombra y borde. En reposo se pinta desde una imagen por escala (sombra incluida); solo la
// tarjeta con el puntero encima, o que vuelve a reposo, se pinta de nuevo en cada fotograma. El centro se
// construye una vez por cada valor de su clave. El icono de la insignia es la vista viva del icono
// asignado: si se mueve solo, va en la capa en movimiento de la tarjeta (solo el cuadrado de la insignia
// en reposo se repinta en cada fotograma) y ni la caché en reposo ni la capa de fondo lo llevan.
class TarjetaDiagrama final : public NodoDiagrama
{
public:
    static constexpr qint64 subidaMs = 460;
    static constexpr qint64 bajadaMs = 620;
    static constexpr qint64 bucleMs = 2600;
    static constexpr qint64 destelloMs = 1000;

    struct Entradas
    {
        std::shared_ptr<const ElementoTarjeta> tarjeta;
        // Responde al puntero (el visor; no el lienzo del editor ni las miniaturas).
        bool interactiva = false;
        // Anima al pasar aun bajo el marcador de medios quietos (las miniaturas del selector de estilos).
        bool siempreAnimada = false;
    };

    // `contexto` vive más que el nodo (lo guarda la escena).
    TarjetaDiagrama(QRectF rect, Entradas entradas, const ContextoDiagrama& contexto, qint64 ahoraMs = 0);
    ~TarjetaDiagrama() override;

    // La tarjeta con sus estados aplicados, su caja y el valor que elige la variante del icono.
    const ElementoTarjeta& tarjeta() const { return *_actual; }
    const EstiloCaja& caja() const { return _actual->caja(); }
    std::optional<double> valor() const { return _valor; }
    // Responde al puntero: interactiva, con `animarAlPasar` y sin medios quietos (o siempre animada).
    bool animable() const { return _animable; }
    double unidad() const;

    // El puntero en coordenadas propias, en un instante del reloj del proyecto.
    void entrar(QPointF punto, qint64 ahoraMs);
    void mover(QPointF punto, qint64 ahoraMs);
    void salir(qint64 ahoraMs);
    bool encima() const { return _estado.encima; }
    // La fase en ese instante (avanza el suavizado del puntero hasta él).
    FaseTarjeta faseEn(qint64 ahoraMs) const;
    // El reloj que suaviza el puntero sigue en marcha.
    bool relojEnMarcha() const { return _estado.reloj; }
    // El centro, o nulo; se reconstruye solo cuando cambia su clave.
    NodoDiagrama* centro() const { return _centro.get(); }
    int centrosConstruidos() const { return _centrosConstruidos; }
    // La vista viva del icono de la insignia, o nula sin icono.
    IconoAsignadoWidget* icono() const { return _icono.get(); }
    // El icono se mueve solo (animado o con un morfo posible, con movimiento y sin medios quietos): se
    // pinta aparte, en la capa en movimiento.
    bool iconoAparte() const;
    // El cuadrado de la insignia en reposo, en coordenadas propias; vacío sin icono.
    QRectF cajaInsignia() const;

    // La tarjeta entera (sombras, cuerpo y movimiento) en la fase dada, sin cachés; `capaDetras` es lo
    // que hay pintado detrás en píxeles del dispositivo (para el desenfoque del cristal), o nula.
    void pintarEnFase(QPainter& pintor, const FaseTarjeta& fase, const ContextoPintura& contexto,
                      const QImage* capaDetras = nullptr);

    void alPasar(std::optional<QPointF> local) override;
    void pintar(QPainter& pintor, const ContextoPintura& contexto) override;
    bool actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs) override;
    bool vivo() const override;
    // En reposo va en la capa de fondo salvo que lea valores; con el puntero encima (o volviendo), despierta.
    bool vivoEnReposo() const override;
    bool despierto(qint64 ahoraMs) const override;
    bool animado(qint64 ahoraMs) const override;
    bool pendiente() const override { return _pendiente; }
    void olvidarCaches() override;
    QRectF areaFueraDeCaja(QSizeF tamano) const override;
    QRectF areaFueraDeCajaEnReposo(QSizeF tamano) const override { return areaConSombras(tamano, 0); }
    // Con el icono aparte: la insignia en reposo, lo único que se repinta mientras la tarjeta descansa.
    QList<QRectF> zonasMovimiento() const override;
    bool avanzarMovimiento(qint64 ahoraMs) override;
    // El icono en reposo, recortado a su insignia.
    void pintarMovimiento(QPainter& pintor, const ContextoPintura& contexto) override;
    QString claseVista() const override { return QStringLiteral("tarjeta"); }

    // Lo que cubre la sombra en una fase (coordenadas propias): para el área que puede pintar.
    QRectF areaConSombras(QSizeF tamano, double elevacion) const;

private:
    struct Estado
    {
        bool encima = false;
        // Animación de encima: valor lineal en `inicio`, sentido (+1, −1 o 0 parada).
        double hoverDesde = 0;
        qint64 hoverInicio = 0;
        int hoverSentido = 0;
        bool haciaDelante = false;
        bool bucle = false;
        double bucleDesde = 0;
        qint64 bucleInicio = 0;
        std::optional<qint64> destelloInicio;
        bool reloj = false;
        qint64 relojInicio = 0;
        double ultimo = 0;
        qint64 ultimoMs = 0;
        QPointF suave;
        QPointF objetivo;
        // El paso del puntero sin hora (`alPasar`): se aplica en el siguiente fotograma.
        std::vector<std::optional<QPointF>> sinHora;
    };
    struct Cache
    {
        QImage imagen;
        quint64 firma = 0;
        double escala = 0;
        QPointF origen;
    };

    void leer(const ContextoDiagrama& contexto, qint64 ahoraMs);
    void revisarCentro(const ContextoDiagrama& contexto);
    void avanzarA(qint64 ahoraMs) const;
    double hoverEn(qint64 ahoraMs) const;
    QPointF objetivoDe(QPointF punto) const;
    void arrancarReloj(qint64 ahoraMs) const;
    quint64 firmaReposo(double escala, const QRect& dispositivo, const QImage* detras) const;
    // `conIcono` falso deja fuera el icono de la insignia (su fondo sí).
    void pintarFase(QPainter& pintor, const FaseTarjeta& fase, const ContextoPintura& contexto,
                    const QImage* capaDetras, bool conIcono);
    // La vista del icono al día con la tarjeta, su valor y la asignación teñida de la fase.
    void revisarIcono(const IconoAsignado& asignado, qint64 ahoraMs);
    // Si el icono va aparte, tras un cambio de la tarjeta o del ambiente.
    void revisarAparte();
    // El icono (asignación ya teñida) en su cuadrado.
    void pintarIconoVivo(QPainter& pintor, const IconoAsignado& asignado, const QRectF& cuadro,
                         const ContextoPintura& contexto);
    // Máscaras desenfocadas de la caja (sombra en reposo, sombra encima y resplandor), por escala.
    const QImage& mascara(int cual, double escala);

    std::shared_ptr<const ElementoTarjeta> _tarjeta;
    std::shared_ptr<const ElementoTarjeta> _actual;
    Entradas _entradas;
    const ContextoDiagrama* _contexto;
    std::optional<double> _valor;
    bool _animable = false;
    quint64 _firmaEstados = 0;
    mutable Estado _estado;
    // La fase de la última pintura: el fotograma que lleva a reposo también se pinta.
    FaseTarjeta _pintada;

    std::unique_ptr<NodoDiagrama> _centro;
    QString _claveCentro;
    int _centrosConstruidos = 0;
    // El contexto del centro: el de la escena, sin toques ni interacción.
    std::unique_ptr<ContextoDiagrama> _contextoCentro;
    std::unique_ptr<IconoAsignadoWidget> _icono;
    // De qué asignación, tinta y valor es lo que lleva ahora la vista del icono.
    quint64 _firmaIcono = 0;
    bool _iconoAparte = false;

    Cache _reposo;
    QImage _cuerpo;
    QImage _mascaras[3];
    quint64 _firmaMascaras[3] = {0, 0, 0};
    // Lo de detrás del cristal, desenfocado, y de qué capa y rectángulo salió.
    QImage _detras;
    quint64 _firmaDetras = 0;
    bool _pendiente = false;
};

// La vista de un elemento de tarjeta (nula para otro tipo).
std::unique_ptr<NodoDiagrama> vistaTarjeta(const PunteroElemento& elemento, const ContextoDiagrama& contexto);
