#pragma once

// Las animaciones de un elemento en el panel: la de entrada, la de salida y la de "En bucle", cada una en
// su tarjeta con su vista previa viva, para uno o para varios elementos a la vez.

#include "FilasPropiedades.h"

#include "Diagrama/Documento/AnimacionContinua.h"
#include "Diagrama/Documento/AnimacionElemento.h"
#include "Diagrama/Documento/ElementoDiagrama.h"
#include "Diagrama/Escena/AnimacionesElemento.h"
#include "Kit/Pintores/IconoMaterial.h"

#include "app_export.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class Animacion;
class DesplegableEditor;
class EditorDiagramaController;
class QLabel;
class Reloj;
class TickerFotogramas;

namespace Propiedades {

class BarraDeslizador;
class BloqueAnimado;
class FilaColor;
class Segmentado;

// ─── Las reglas, sin widgets ───────────────────────────────────────────────────────────────────

namespace Animaciones {
// Los tipos de entrada y salida y los de bucle, en el orden en que se ofrecen.
APP_EXPORT const QList<TipoAnimacion>& tipos();
APP_EXPORT const QList<TipoAnimContinua>& tiposBucle();
APP_EXPORT IconoMaterial icono(TipoAnimacion tipo);
APP_EXPORT IconoMaterial icono(TipoAnimContinua tipo);
// Lo que se pone al elegir un tipo sin animación: fundido, normal, sin rebote ni retraso; en bucle, latir,
// normal, intensidad 0,5, sin desfase ni color. Siempre con el tipo elegido.
APP_EXPORT AnimacionElemento conTipo(const std::optional<AnimacionElemento>& actual, TipoAnimacion tipo);
APP_EXPORT AnimacionContinua conTipo(const std::optional<AnimacionContinua>& actual, TipoAnimContinua tipo);
// "No" sin rebote; si no, el porcentaje redondeado con "%".
APP_EXPORT QString textoRebote(double rebote);
// "No" sin retraso; si no, los segundos con un decimal y coma decimal, y " s".
APP_EXPORT QString textoRetraso(int retrasoMs);
// El retraso de una posición de la barra: en pasos de 50 ms.
APP_EXPORT int retrasoDe(double valor);
// Un porcentaje de la barra como fracción guardada: round(v) / 100.
APP_EXPORT double fraccionDe(double valor);
// Las claves de agrupación del historial de cada tarjeta.
APP_EXPORT QString claveRebote(bool entrada);
APP_EXPORT QString claveRetraso(bool entrada);
// El progreso en que se dibuja la muestra: 1 en reposo; si no, la curva de entrada (o 1 menos la de
// salida) con el rebote efectivo en el tiempo lineal `t`.
APP_EXPORT double progresoMuestra(bool entrada, const AnimacionElemento& animacion, bool enReposo, double t);
} // namespace Animaciones

// ─── Los widgets ─────────────────────────────────────────────────────────────────────────────────

// Una fila de deslizador de las tarjetas: la etiqueta en 70 px, la barra de 0 al máximo y el texto que da
// quien llama, a la derecha en 42 px. Cada movimiento comunica el valor de la barra sin redondear; no hay
// gesto ni valor escrito: un arrastre es un paso por la clave con que agrupa quien llama.
class APP_EXPORT DeslizadorAnimacion : public QWidget
{
    Q_OBJECT
public:
    explicit DeslizadorAnimacion(QString etiqueta, QWidget* padre = nullptr);
    void fijar(const QString& etiqueta, double valor, double maximo, const QString& texto,
               std::function<void(double)> alCambiar);
    BarraDeslizador* barra() const { return _barra; }
    QString etiqueta() const;
    QString texto() const;

private:
    QLabel* _etiqueta;
    BarraDeslizador* _barra;
    QLabel* _texto;
    std::function<void(double)> _alCambiar;
};

// La muestra de una entrada o salida: la ficha de ejemplo en una caja gris de 76 de alto, dibujada con la
// transformación del visor. Se reproduce al crearla, al tocarla y cuando cambian su tipo, su velocidad o
// su rebote (no su retraso); tras su duración se queda en el último fotograma y 900 ms después vuelve al
// reposo (la ficha en su sitio).
class APP_EXPORT MuestraAnimacion : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds espera{900};
    static constexpr int alto = 76;

    MuestraAnimacion(bool entrada, QWidget* padre = nullptr);
    ~MuestraAnimacion() override;
    void fijar(const AnimacionElemento& animacion);
    const std::optional<AnimacionElemento>& animacion() const { return _animacion; }
    // El progreso en que se dibuja ahora (1 en reposo).
    double progreso() const;
    bool enReposo() const;
    // Corre su animación (no en el retén del último fotograma ni en reposo).
    bool reproduciendo() const;
    std::chrono::milliseconds duracion() const;
    // Cuántas veces empezó a reproducirse.
    int reproducciones() const { return _reproducciones; }
    // El aspecto de la ficha que se dibuja ahora; nada en reposo.
    std::optional<AspectoAnimacion> aspecto() const;
    QSize sizeHint() const override { return {200, alto}; }

    void _reproducir();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    void cancelarEspera();

    bool _entrada;
    std::optional<AnimacionElemento> _animacion;
    Animacion* _controlador;
    std::optional<quint64> _pendiente;
    Reloj* _relojEspera = nullptr;
    int _reproducciones = 0;
};

// La muestra de un bucle: la misma ficha, movida sin parar por el efecto continuo del visor.
class APP_EXPORT MuestraBucle : public QWidget
{
    Q_OBJECT
public:
    explicit MuestraBucle(QWidget* padre = nullptr);
    void fijar(const AnimacionContinua& animacion);
    const AnimacionContinuaWidget& efecto() const { return _efecto; }
    // El aspecto de la ficha ahora.
    std::optional<AspectoContinuo> aspecto() const;
    QSize sizeHint() const override { return {200, MuestraAnimacion::alto}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    qint64 ahoraMs() const;

    AnimacionContinuaWidget _efecto;
    TickerFotogramas* _ticker;
};

// La tarjeta de la entrada o de la salida: cabecera con su icono, "Al entrar" o "Al salir" y el tipo; con
// una animación puesta, el cuerpo con la muestra, la velocidad, el rebote (o impulso) si el tipo lo admite
// y el retraso. La tarjeta se tiñe del acento mientras hay animación (180 ms).
class APP_EXPORT TarjetaAnimacion : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds duracionTinte{180};
    // La animación nueva (ninguna: quitarla) y la clave con que se agrupa en el historial.
    using Cambio = std::function<void(std::optional<AnimacionElemento>, std::optional<QString>)>;

    TarjetaAnimacion(bool entrada, QWidget* padre = nullptr);
    void fijar(const std::optional<AnimacionElemento>& animacion, Cambio alCambiar);
    bool entrada() const { return _entrada; }
    DesplegableEditor* tipo() const { return _tipo; }
    QLabel* titulo() const { return _titulo; }
    BloqueAnimado* cuerpo() const { return _cuerpo; }
    // Las filas del cuerpo a la vista (nulas si no están).
    MuestraAnimacion* muestra() const;
    Segmentado* velocidad() const;
    DeslizadorAnimacion* rebote() const;
    DeslizadorAnimacion* retraso() const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void cambiar(std::optional<AnimacionElemento> animacion,
                 std::optional<QString> clave = std::nullopt) const;

    bool _entrada;
    bool _fijada = false;
    std::optional<AnimacionElemento> _animacion;
    Cambio _alCambiar;
    QLabel* _icono;
    QLabel* _titulo;
    DesplegableEditor* _tipo;
    BloqueAnimado* _cuerpo;
    Animacion* _tinte;
};

// La tarjeta de "En bucle": la misma cabecera y, con un bucle puesto, la muestra, la velocidad, la
// intensidad (salvo al girar), el desfase, el color del resplandor y la ayuda.
class APP_EXPORT TarjetaBucle : public QWidget
{
    Q_OBJECT
public:
    using Cambio = std::function<void(std::optional<AnimacionContinua>, std::optional<QString>)>;

    explicit TarjetaBucle(QWidget* padre = nullptr);
    void fijar(const std::optional<AnimacionContinua>& animacion, Cambio alCambiar);
    DesplegableEditor* tipo() const { return _tipo; }
    BloqueAnimado* cuerpo() const { return _cuerpo; }
    MuestraBucle* muestra() const;
    Segmentado* velocidad() const;
    DeslizadorAnimacion* intensidad() const;
    DeslizadorAnimacion* desfase() const;
    FilaColor* color() const;

    static const QString ayuda;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void cambiar(std::optional<AnimacionContinua> animacion,
                 std::optional<QString> clave = std::nullopt) const;

    bool _fijada = false;
    std::optional<AnimacionContinua> _animacion;
    Cambio _alCambiar;
    QLabel* _icono;
    DesplegableEditor* _tipo;
    BloqueAnimado* _cuerpo;
    Animacion* _tinte;
};

// La sección: sus filas para la lista del panel. Muestra los valores de `elemento` y cada cambio de una
// tarjeta es una sola edición apuntada sobre todos los `ids`.
class APP_EXPORT SeccionAnimaciones
{
public:
    SeccionAnimaciones(QStringList ids, PunteroElemento elemento, EditorDiagramaController* controlador);

    QList<FilaPropiedades> filas() const;

    void _ponerEntrada(bool entrada, std::optional<AnimacionElemento> animacion,
                       std::optional<QString> clave) const;
    void _ponerBucle(std::optional<AnimacionContinua> animacion, std::optional<QString> clave) const;

    static const QString explicacion;
    static const QString notaContenedor;

private:
    QStringList _ids;
    PunteroElemento _elemento;
    QPointer<EditorDiagramaController> _controlador;
};

} // namespace Propiedades
