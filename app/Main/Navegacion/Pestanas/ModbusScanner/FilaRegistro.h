#pragma once

#include "app_export.h"

#include "FilasRegistrosMapeado.h"
#include "InterpretacionModbus.h"
#include "LibreriaModbus.h"

#include "Bus/ElementosModbus.h"

#include <QColor>
#include <QCoroTask>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <variant>

class Animacion;
class EtiquetaDireccion;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

// Los textos y colores que comparten la fila de registro y la lista, sin widgets.
namespace FilaRegistroTexto {

// Vacío: ninguna; "0x…" en hexadecimal, si no decimal; lo que no se lee y el 0 tampoco dan máscara.
APP_EXPORT std::optional<int> mascaraDeTexto(const QString& texto);
// "" sin máscara (o 0); "0xFF" para 255.
APP_EXPORT QString mascaraATexto(std::optional<int> mascara);
// El multiplicador escrito, con "," como "."; 1 si no se lee.
APP_EXPORT double multiplicadorDeTexto(const QString& texto);
// El entero tecleado para escribir: decimal con signo opcional o hexadecimal con "0x"; ninguno si no lo es.
APP_EXPORT std::optional<qint64> enteroTecleado(const QString& texto);
// Si un registro de 16 bits puede llevar el número (0 a 65535).
APP_EXPORT bool cabeEnRegistro(qint64 valor);
APP_EXPORT QString nombreCortoCategoria(const QString& categoria);
APP_EXPORT QRgb colorCategoria(const QString& categoria);
APP_EXPORT std::optional<QRgb> colorEstadoComparacion(std::optional<EstadoComparacion> estado);

// El texto del valor de una fila y su unidad (vacía si no lleva).
struct TextoValor
{
    QString texto;
    QString unidad;
    bool conValor = false;
};
APP_EXPORT TextoValor textoValor(const ValorModbus& valor, bool esRegistro, int direccion,
                                 const std::optional<Interpretacion>& interpretacion,
                                 std::optional<int> valorSiguiente,
                                 std::optional<EstadoComparacion> comparacion, const LibraryPoint* punto);

} // namespace FilaRegistroTexto

// Un texto de una línea que, si no cabe en su ancho, se corta con una elipsis al pintarse (el texto entero
// sigue en `text()`).
class APP_EXPORT TextoConElipsis final : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
};

// El rótulo de la categoría de un punto de librería: su nombre corto en su color sobre un tinte claro.
class APP_EXPORT BadgeCategoriaLibreria final : public QLabel
{
    Q_OBJECT
public:
    explicit BadgeCategoriaLibreria(const QString& categoria, QWidget* padre = nullptr);
};

// La marca de comparación de una fila; sin estado no ocupa sitio. Un cambio de estado entra creciendo.
class APP_EXPORT IndicadorComparacion final : public QWidget
{
    Q_OBJECT
public:
    explicit IndicadorComparacion(QWidget* padre = nullptr);
    void fijar(std::optional<EstadoComparacion> estado);
    std::optional<EstadoComparacion> estado() const { return _estado; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    std::optional<EstadoComparacion> _estado;
    Animacion* _entrada;
};

// Lo que la lista da a una fila de registro.
struct EntradasFilaRegistro
{
    int tipo = 3;
    int direccion = 0;
    ValorModbus valor;
    bool esRegistro = true;
    double opacidadFondo = 0.72;
    std::optional<Interpretacion> interpretacion;
    std::optional<int> valorSiguiente;
    bool escribible = false;
    bool enGrafica = false;
    std::optional<QColor> colorGrafica;
    std::optional<EstadoComparacion> estadoComparacion;
    std::optional<LibraryPoint> puntoLibreria;
};

// Una línea de la lista de registros: la dirección, la marca de comparación y el valor interpretado (en
// una librería, con la categoría y el nombre del punto); escribe con un toque (una bobina) o tecleando (un
// registro de retención) y, en los registros, abre bajo ella la tira de su interpretación. No toca el bus
// ni guarda nada: pasa las escrituras y los cambios de interpretación a la ventana.
class APP_EXPORT FilaRegistro final : public QWidget
{
    Q_OBJECT
public:
    enum class EstadoEscritura
    {
        inactivo,
        escribiendo,
        exito,
        error
    };
    using ValorEscritura = std::variant<bool, qint64>;

    explicit FilaRegistro(QWidget* padre = nullptr);
    ~FilaRegistro() override;

    // "3-100-0": tipo, dirección y máscara. Una máscara nueva es otra fila.
    static QString identidad(int tipo, int direccion, const std::optional<Interpretacion>& interpretacion);

    std::function<void(const Interpretacion&)> alCambiarInterpretacion;
    std::function<QCoro::Task<bool>(ValorEscritura)> alEscribir;
    std::function<void(QPoint puntoPantalla)> alArrastrarAGrafica;
    // La fila cambió de alto (la tira se abre o se cierra).
    std::function<void()> alCambiarAlto;

    void fijar(const EntradasFilaRegistro& entradas);
    const EntradasFilaRegistro& entradas() const { return _e; }

    // Lo que se ve y se toca, para la lista y las pruebas.
    bool editorAbierto() const { return _editorAbierto; }
    bool editando() const { return _editando; }
    EstadoEscritura estadoEscritura() const { return _estadoEscritura; }
    QString textoMostrado() const;
    bool campoEnError() const { return _campoEnError; }
    QLineEdit* campoEdicion() const { return _campo; }
    QWidget* zonaValor() const { return _zonaValor; }
    EtiquetaDireccion* etiquetaDireccion() const { return _etiqueta; }
    QWidget* tira() const { return _tira; }
    Interpretacion borrador() const;
    int altoDeseado() const;

    void alternarEditor();
    void iniciarEdicion();
    // Lee el campo: un entero que cabe se escribe; letras no hacen nada; uno fuera de rango marca el campo.
    void aceptarCampo();
    void confirmarEscritura(ValorEscritura valor);
    void cancelarEdicion();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    void construirValor();
    void construirTira();
    void actualizarTira();
    void actualizar(const std::function<void()>& cambio);
    void tomarEditorDeInterpretacion();

    EntradasFilaRegistro _e;
    bool _editorAbierto = false;
    bool _editorTomado = false;
    bool _conSigno = false;
    int _bits = 16;
    bool _esFloat = false;
    QLineEdit* _multCtrl = nullptr;
    QLineEdit* _unidadCtrl = nullptr;
    QLineEdit* _maskCtrl = nullptr;
    bool _editando = false;
    EstadoEscritura _estadoEscritura = EstadoEscritura::inactivo;
    QString _edicionCtrl;
    std::optional<quint64> _temporizador;
    bool _campoEnError = false;

    QHBoxLayout* _linea;
    QWidget* _badge = nullptr;
    TextoConElipsis* _nombre = nullptr;
    EtiquetaDireccion* _etiqueta;
    IndicadorComparacion* _indicador;
    QWidget* _zonaValor;
    QLineEdit* _campo = nullptr;
    QWidget* _tira;
    QList<QPushButton*> _chips;
    // Lo que decide la forma de la zona del valor (estado, tecleo, si se toca); el texto no.
    QString _formaValor;
    QPointer<QLabel> _textoValor;
    Animacion* _animTira;
    std::optional<QString> _puntoMostrado;
};
