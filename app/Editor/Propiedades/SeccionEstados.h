#pragma once

// La sección "REGLAS" del panel: los estados condicionales de un elemento ("si este valor cumple esto,
// entonces cámbialo así"), una tarjeta por estado con su condición, sus efectos y los detalles de los
// efectos encendidos, y los campos de prueba de cada fuente con el resaltado de los estados que se cumplen
// con los valores de prueba del controlador. No guarda nada: cada edición es una llamada al controlador, y
// la sección se describe de nuevo en cada aviso.

#include "ElegirFuente.h"
#include "FilasPropiedades.h"
#include "OrdenTarjeta.h"

#include "Diagrama/Documento/ElementoDiagrama.h"
#include "Diagrama/Documento/EstadoElemento.h"
#include "Kit/Pintores/IconoMaterial.h"

#include "app_export.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class Animacion;
class DesplegableEditor;
class EditorDiagramaController;
class QLabel;
class ResolutorValores;

namespace Propiedades {

class BarraDeslizador;
class BloqueAnimado;
class BotonContorno;
class CampoNumero;
class CampoPrueba;
class CampoTexto;
class FilaColor;
class MiniBoton;

// ─── Las reglas, sin widgets ───────────────────────────────────────────────────────────────────

// Lo que puede cambiar un estado, en el orden de sus fichas.
enum class Efecto
{
    ocultar,
    parpadear,
    animacion,
    colorTexto,
    relleno,
    borde,
    opacidad,
    texto,
};

namespace Efectos {
APP_EXPORT QString etiqueta(Efecto efecto);
APP_EXPORT IconoMaterial icono(Efecto efecto);
// Los que se ofrecen para ese elemento: el color de texto solo con estilo de texto, el texto solo en
// textos y botones.
APP_EXPORT QList<Efecto> para(const ElementoDiagrama& elemento);
// Encendido: su marca a verdadero o su campo puesto.
APP_EXPORT bool activo(Efecto efecto, const EstadoElemento& estado);
// El estado con ese efecto cambiado: al encenderlo, siempre desde su valor de partida.
APP_EXPORT EstadoElemento alternar(Efecto efecto, const EstadoElemento& estado,
                                   const ElementoDiagrama& elemento);
} // namespace Efectos

// Los tipos de animación que ofrece un estado, en su orden.
APP_EXPORT const QList<TipoAnimContinua>& animacionesEstado();
APP_EXPORT IconoMaterial iconoAnimacion(TipoAnimContinua tipo);
// Los operadores en el orden del menú; la opción es el símbolo, dos espacios y su nombre.
APP_EXPORT const QList<OperadorRegla>& operadoresRegla();
APP_EXPORT QString opcionOperador(OperadorRegla operador);

// El estado nuevo tras `estados` con esa fuente: el operador del último (o `igual`), el valor del último
// redondeado hacia abajo más 1 (o 1), y el borde encendido.
APP_EXPORT EstadoElemento nuevoEstado(const QList<EstadoElemento>& estados,
                                      const ReferenciaParametro& fuente);
// Con otro operador: `entre` conserva `valor2` o lo siembra con `valor` + 10; los demás lo quitan.
APP_EXPORT EstadoElemento conOperador(const EstadoElemento& estado, OperadorRegla operador);
// La lista con el estado de `posicion` movido un paso (-1 o +1), dentro de la lista.
APP_EXPORT QList<EstadoElemento> moverEstado(const QList<EstadoElemento>& estados, int posicion, int paso);
// Si se cumple con los valores de `resolutor`: hace falta una fuente y un valor para ella.
APP_EXPORT bool estadoSeCumple(const EstadoElemento& estado, const ResolutorValores& resolutor);
// La pista de un campo de prueba con los números (desde 1) de los estados de su fuente que se cumplen.
APP_EXPORT QString pistaEstados(const QList<int>& numeros);
// Las claves distintas de las fuentes de los estados, en el orden en que aparecen, con su fuente.
APP_EXPORT QList<ReferenciaParametro> fuentesDistintas(const QList<EstadoElemento>& estados);

// ─── Los widgets ─────────────────────────────────────────────────────────────────────────────────

// La ficha de un efecto: icono de 14 y nombre de 11,5 seminegrita; encendida en el acento (fondo al 10 %,
// borde al 50 %), apagada en gris; 160 ms de transición. Un toque la cambia.
class APP_EXPORT ChipEfecto : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds duracion{160};

    ChipEfecto(Efecto efecto, QWidget* padre = nullptr);
    void fijar(bool activo, std::function<void()> alPulsar);
    Efecto efecto() const { return _efecto; }
    bool activo() const { return _activo; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    Efecto _efecto;
    bool _activo = false;
    std::function<void()> _alPulsar;
    Animacion* _anim;
};

// Una fila de porcentaje: el nombre en 70, la barra de 0 a 100 y el valor redondeado con "%" en 36. Cada
// movimiento comunica el valor de la barra sin redondear; no empieza gesto (las ediciones se agrupan por
// su clave).
class APP_EXPORT DeslizadorSimple : public QWidget
{
    Q_OBJECT
public:
    explicit DeslizadorSimple(QString etiqueta, QWidget* padre = nullptr);
    void fijar(double porcentaje, std::function<void(double)> alCambiar);
    BarraDeslizador* barra() const { return _barra; }
    QString textoValor() const;

private:
    BarraDeslizador* _barra;
    QLabel* _valor;
    std::function<void(double)> _alCambiar;
};

// El botón de la fuente de la cabecera de una tarjeta: el icono de su clase y su nombre.
class APP_EXPORT BotonFuenteEstado : public QAbstractButton
{
    Q_OBJECT
public:
    explicit BotonFuenteEstado(QWidget* padre = nullptr);
    void fijar(const std::optional<ReferenciaParametro>& fuente, std::function<void()> alPulsar);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    IconoMaterial _icono;
    std::function<void()> _alPulsar;
};

// Las fichas de los efectos, en líneas que se parten al ancho, a 4 una de otra.
class APP_EXPORT FlujoFichas : public QWidget
{
    Q_OBJECT
public:
    explicit FlujoFichas(QWidget* padre = nullptr);
    void ponerFichas(const QList<Efecto>& efectos);
    QList<ChipEfecto*> fichas() const { return _fichas; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, heightForWidth(width())}; }

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    int colocar(int ancho, bool mover) const;

    QList<ChipEfecto*> _fichas;
};

struct APP_EXPORT EntradasTarjetaEstado
{
    EstadoElemento estado;
    PunteroElemento elemento;
    int posicion = 0;
    int total = 1;
    bool cumple = false;
    // El estado nuevo y la clave con que se agrupa en el historial (ninguna: un paso propio).
    std::function<void(const EstadoElemento&, std::optional<QString>)> alCambiar;
    // Sin él, el botón de la fuente queda desactivado.
    std::function<void()> alElegirFuente;
    std::function<void(int)> alMover;
    std::function<void()> alQuitar;
};

// La tarjeta de un estado: cabecera ("1.  SI", la fuente, subir, bajar, quitar), condición, "ENTONCES", las
// fichas y los detalles de los efectos encendidos, que se abren y cierran. Resaltada en el acento mientras
// se cumple (180 ms).
class APP_EXPORT TarjetaEstado : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds duracionResalte{180};

    explicit TarjetaEstado(QWidget* padre = nullptr);
    void fijar(EntradasTarjetaEstado entradas);

    bool cumple() const { return _e.cumple; }
    QLabel* numero() const { return _numero; }
    BotonFuenteEstado* fuente() const { return _fuente; }
    MiniBoton* subir() const { return _orden.subir(); }
    MiniBoton* bajar() const { return _orden.bajar(); }
    MiniBoton* quitar() const { return _orden.quitar(); }
    DesplegableEditor* operador() const { return _operador; }
    CampoNumero* valor() const { return _valor; }
    // Visible solo con `entre`.
    CampoNumero* hasta() const { return _hasta; }
    QLabel* etiquetaValor() const { return _etiquetaValor; }
    ChipEfecto* ficha(Efecto efecto) const;
    QList<ChipEfecto*> fichas() const;
    // El widget de un detalle a la vista ("animacion", "intensidad", "colorTexto", "relleno", "borde",
    // "opacidad", "texto" o "ninguno"), o nulo.
    QWidget* detalle(const QString& clave) const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void cambiar(const EstadoElemento& estado, std::optional<QString> agrupar = std::nullopt) const;
    void ponerDetalles();

    EntradasTarjetaEstado _e;
    QLabel* _numero;
    BotonFuenteEstado* _fuente;
    OrdenTarjeta _orden;
    DesplegableEditor* _operador;
    QLabel* _etiquetaValor;
    CampoNumero* _valor;
    QWidget* _cajaHasta;
    CampoNumero* _hasta;
    FlujoFichas* _fichas;
    QList<Efecto> _ofrecidos;
    QList<BloqueAnimado*> _detalles;
    Animacion* _resalte;
};

// El campo de prueba de una fuente con su rótulo ("Probar con valor" o "Probar: " y el nombre) y la pista
// de los estados que se cumplen; otro rótulo crea otro campo.
class APP_EXPORT CampoPruebaEstados : public QWidget
{
    Q_OBJECT
public:
    explicit CampoPruebaEstados(QWidget* padre = nullptr);
    void fijar(const QString& rotulo, std::optional<double> numero,
               std::function<void(std::optional<double>)> alCambiar, std::optional<QString> pista);
    CampoPrueba* campo() const { return _campo; }
    const QString& rotulo() const { return _rotulo; }

private:
    QString _rotulo;
    QPointer<CampoPrueba> _campo;
};

// La sección de un elemento: sus filas para la lista del panel y las tres ediciones de la lista.
class APP_EXPORT SeccionEstados
{
public:
    SeccionEstados(PunteroElemento elemento, EditorDiagramaController* controlador,
                   ElegirFuente elegirFuente);

    QList<FilaPropiedades> filas() const;

    // Añade un estado tras el último (con su fuente, o la que elija el usuario si no hay); cancelar no
    // cambia nada.
    QCoro::Task<> _anadir() const;
    void _poner(const QList<EstadoElemento>& estados, std::optional<QString> agrupar = std::nullopt) const;
    void _cambiar(int posicion, const EstadoElemento& estado,
                  std::optional<QString> agrupar = std::nullopt) const;

    static const QString ayudaVacia;
    static const QString ayudaConEstados;

private:
    QList<EstadoElemento> estadosActuales() const;
    QCoro::Task<> elegirFuente(int posicion) const;

    PunteroElemento _elemento;
    QPointer<EditorDiagramaController> _controlador;
    ElegirFuente _elegirFuente;
};

} // namespace Propiedades
