#pragma once

// Las filas propias de las filas de cada tipo: el selector de figura de una forma, el botón de contorno,
// las filas de tipografía (fuente, tamaño con color y estilo, alineaciones), la fila de un tamaño que
// vuelve al automático, las tarjetas de la vista de un valor y el foco del campo de texto principal.

#include "CamposPropiedades.h"

#include "Diagrama/Documento/ElementoForma.h"
#include "Diagrama/Documento/ElementoParametro.h"
#include "Diagrama/Documento/EstiloTexto.h"

#include "app_export.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class Animacion;
class DesplegableEditor;
class MuestraColor;

namespace Propiedades {

namespace IconosPanel {
inline constexpr IconoMaterial negrita{0xe238};          // format_bold
inline constexpr IconoMaterial cursiva{0xe23f};          // format_italic
inline constexpr IconoMaterial alinearIzquierda{0xe236}; // format_align_left
inline constexpr IconoMaterial alinearCentro{0xe234};    // format_align_center
inline constexpr IconoMaterial alinearDerecha{0xe237};   // format_align_right
inline constexpr IconoMaterial alinearArriba{0xe25a};    // vertical_align_top
inline constexpr IconoMaterial alinearMedio{0xe259};     // vertical_align_center
inline constexpr IconoMaterial alinearAbajo{0xe258};     // vertical_align_bottom
inline constexpr IconoMaterial tamanoAutomatico{0xf053}; // restart_alt
inline constexpr IconoMaterial flechaNoreste{0xf1e1};    // north_east
inline constexpr IconoMaterial menos{0xe15b};            // remove
inline constexpr IconoMaterial mas{0xe145};              // add
inline constexpr IconoMaterial ninguno{0xe14b};          // block
} // namespace IconosPanel

// El foco "editor_diagrama_texto": la pantalla del editor lo pide para un elemento (tras insertar un texto
// o una tarjeta, o un doble clic) y lo toma el campo de texto principal de ese elemento, en el acto si ya se
// ve o al mostrarse. La petición es de una vez y solo de ese elemento: el campo de otro nunca la toma, y se
// pierde al ponerse el campo de otro elemento o con `cancelar`.
class APP_EXPORT FocoTextoEditor : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void pedir(const QString& elementoId);
    void cancelar();
    // El campo principal del elemento `elementoId` en la lista a la vista (lo pone el panel al construirla).
    void adjuntar(QWidget* campo, const QString& elementoId);
    QWidget* campo() const { return _campo; }
    bool pendiente() const { return _pendiente.has_value(); }
    const std::optional<QString>& elementoPendiente() const { return _pendiente; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Da el foco al campo si es el del elemento pedido y se ve; si aún no se ve, espera a que se muestre.
    void _intentar();

    QPointer<QWidget> _campo;
    QString _elementoCampo;
    std::optional<QString> _pendiente;
};

// La elección de figura de una forma: diez azulejos de 42 × 42 a 6 px, en filas que se parten, cada uno
// con el dibujo de su figura en 22 px y su nombre de ayuda. El elegido, en el acento con un borde de 1,6 y
// un fondo del acento al 8 %; los demás en gris. Los cambios se animan en 160 ms.
class APP_EXPORT SelectorFigura : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ladoAzulejo = 42;
    static constexpr int separacion = 6;
    static const QList<FiguraForma>& figuras();

    explicit SelectorFigura(QWidget* padre = nullptr);
    void fijar(FiguraForma actual, std::function<void(FiguraForma)> alElegir);
    FiguraForma actual() const { return _actual; }
    QRect rectAzulejo(int indice) const;
    // Cuánto se ve elegido el azulejo (0..1, con la animación).
    double eleccion(int indice) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;

protected:
    bool event(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    int columnas(int ancho) const;
    int indiceEn(QPoint punto) const;

    FiguraForma _actual = FiguraForma::rectangulo;
    std::function<void(FiguraForma)> _alElegir;
    std::vector<Animacion*> _anims;
};

// Botón de contorno: icono de 18 y texto en el acento, borde gris de 1, esquinas de 10.
class APP_EXPORT BotonContorno : public QAbstractButton
{
    Q_OBJECT
public:
    BotonContorno(IconoMaterial icono, QString texto, QWidget* padre = nullptr);
    void fijar(std::function<void()> alPulsar) { _alPulsar = std::move(alPulsar); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    IconoMaterial _icono;
    std::function<void()> _alPulsar;
};

// Cada edición de la tipografía comunica la función que hace ese único cambio del estilo.
using CambioEstiloTexto = std::function<void(std::function<EstiloTexto(const EstiloTexto&)>)>;

// Las fuentes que se ofrecen, en su orden: la primera, ninguna ("Predeterminada").
APP_EXPORT const QList<std::optional<QString>>& fuentesTipografia();

// "Fuente" con el desplegable de 170 de las fuentes, cada nombre en su letra. Una fuente que no está en la
// lista se ve como "Predeterminada".
class APP_EXPORT FilaFuente : public QWidget
{
    Q_OBJECT
public:
    explicit FilaFuente(QWidget* padre = nullptr);
    void fijar(const std::optional<QString>& fuente, CambioEstiloTexto alCambiar);
    DesplegableEditor* desplegable() const { return _desplegable; }

private:
    DesplegableEditor* _desplegable;
    CambioEstiloTexto _alCambiar;
};

// El tamaño (mínimo 4, todo el ancho libre), la muestra del color de 36 y "Negrita" y "Cursiva".
class APP_EXPORT FilaEstiloTexto : public QWidget
{
    Q_OBJECT
public:
    explicit FilaEstiloTexto(QWidget* padre = nullptr);
    void fijar(const EstiloTexto& estilo, CambioEstiloTexto alCambiar);
    CampoNumero* tamano() const { return _tamano; }
    MuestraColor* color() const { return _color; }
    Alternar* negrita() const { return _negrita; }
    Alternar* cursiva() const { return _cursiva; }

private:
    CampoNumero* _tamano;
    MuestraColor* _color;
    Alternar* _negrita;
    Alternar* _cursiva;
    CambioEstiloTexto _alCambiar;
};

// Izquierda, centro y derecha; un hueco; arriba, en medio y abajo. Pulsar la elegida también comunica.
class APP_EXPORT FilaAlineacion : public QWidget
{
    Q_OBJECT
public:
    explicit FilaAlineacion(QWidget* padre = nullptr);
    void fijar(const EstiloTexto& estilo, CambioEstiloTexto alCambiar);
    Alternar* horizontal(AlineacionHorizontal a) const { return _horizontales[static_cast<int>(a)]; }
    Alternar* vertical(AlineacionVertical a) const { return _verticales[static_cast<int>(a)]; }

private:
    Alternar* _horizontales[3];
    Alternar* _verticales[3];
};

// Un tamaño que puede ser automático: el deslizador con lo guardado (o el automático), limitado a su
// rango, y a la derecha el botón "Tamaño automático", visible solo si lo guardado difiere del automático
// (aparece y se va en 150 ms). Cada movimiento o valor escrito se redondea al entero (las mitades, lejos
// del cero); el botón comunica ninguno.
class APP_EXPORT FilaTamano : public QWidget
{
    Q_OBJECT
public:
    struct Datos
    {
        std::optional<double> guardado;
        double automatico = 0;
        double minimo = 0;
        double maximo = 100;
        std::function<void(std::optional<int>)> alCambiar;
    };
    static constexpr std::chrono::milliseconds duracionBoton{150};

    explicit FilaTamano(QString etiqueta, QWidget* padre = nullptr);
    void fijar(Datos datos);
    Deslizador* deslizador() const { return _deslizador; }
    QAbstractButton* reiniciar() const { return _reiniciar; }
    // Si el botón de volver al automático se ve y atiende.
    bool conReinicio() const;

    // La regla del redondeo de cada valor comunicado.
    static int redondear(double valor);

private:
    Deslizador* _deslizador;
    QAbstractButton* _reiniciar;
    std::function<void(std::optional<int>)> _alCambiar;
};

// La tarjeta de una vista de un valor: el pictograma de la vista (título al lado o encima del valor) y su
// nombre; en el acento cuando es la actual. Crece un 3 % bajo el puntero si no es la actual.
class APP_EXPORT TarjetaVista : public QAbstractButton
{
    Q_OBJECT
public:
    explicit TarjetaVista(VistaParametro vista, QWidget* padre = nullptr);
    void fijar(bool actual, std::function<void()> alPulsar);
    VistaParametro vista() const { return _vista; }
    bool actual() const { return _actual; }
    QSize sizeHint() const override { return {120, 70}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    VistaParametro _vista;
    bool _actual = false;
    std::function<void()> _alPulsar;
    Animacion* _eleccion;
    Animacion* _encima;
};

// `SelectorVistaParametro`: "Vista" y las dos tarjetas de igual ancho a 8 px, en línea y apilada.
class APP_EXPORT SelectorVistaParametro : public QWidget
{
    Q_OBJECT
public:
    explicit SelectorVistaParametro(QWidget* padre = nullptr);
    void fijar(VistaParametro actual, std::function<void(VistaParametro)> alCambiar);
    TarjetaVista* tarjeta(VistaParametro vista) const { return _tarjetas[static_cast<int>(vista)]; }

private:
    TarjetaVista* _tarjetas[2];
    std::function<void(VistaParametro)> _alCambiar;
};

// El nombre de una vista de un valor.
APP_EXPORT QString nombreVista(VistaParametro vista);

} // namespace Propiedades
