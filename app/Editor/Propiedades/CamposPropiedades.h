#pragma once

// El kit de campos de las filas del panel de propiedades y de las secciones de cada tipo. Cada componente
// muestra el valor que le da quien lo usa y le pasa lo que el usuario edita por una función; ninguno guarda
// estado del documento: quien llama convierte lo recibido en una edición del controlador, el panel se
// reconstruye y el componente recibe el valor nuevo por sus `fijar...`, que no tocan nada si el valor no
// cambió (una reconstrucción durante un arrastre solo repinta las filas cuyo valor cambió).

#include "Kit/Pintores/IconoMaterial.h"

#include "app_export.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class Animacion;
class CampoDecoradoEditor;
class QAction;
class QLabel;
class QPlainTextEdit;

namespace Propiedades {

// Una etiqueta de texto plano del panel, con su fuente y su color.
APP_EXPORT QLabel* etiquetaPanel(const QFont& fuente, QRgb color, QWidget* padre = nullptr);
// Cambia el color del texto de una etiqueta.
APP_EXPORT void colorEtiqueta(QLabel* etiqueta, QRgb color);

// Los iconos del panel (Material Symbols, por su nombre).
namespace IconosPanel {
inline constexpr IconoMaterial candadoAbierto{0xe898};  // lock_open
inline constexpr IconoMaterial candado{0xe897};         // lock
inline constexpr IconoMaterial duplicar{0xe2ec};        // copy_all
inline constexpr IconoMaterial ponerEnTodas{0xea14};    // dynamic_feed
inline constexpr IconoMaterial ponerEnElegidas{0xe9b7}; // library_add_check
inline constexpr IconoMaterial eliminar{0xe92e};        // delete_outline
inline constexpr IconoMaterial carpeta{0xe2c7};         // folder
inline constexpr IconoMaterial alFondo{0xe258};         // vertical_align_bottom
inline constexpr IconoMaterial bajar{0xe5db};           // arrow_downward
inline constexpr IconoMaterial subir{0xe5d8};           // arrow_upward
inline constexpr IconoMaterial alFrente{0xe25a};        // vertical_align_top
inline constexpr IconoMaterial hueco{0xe871};           // dashboard
inline constexpr IconoMaterial sacar{0xe9ba};           // logout
inline constexpr IconoMaterial desplegar{0xe5cf};       // expand_more
inline constexpr IconoMaterial matraz{0xea4b};          // science
inline constexpr IconoMaterial cerrar{0xe5cd};          // close
} // namespace IconosPanel

// Los números del campo numérico: enteros sin decimales (12, -3), los demás con uno y punto (12.5).
APP_EXPORT QString formatoCampoNumero(double numero);
// Regla de confirmación del campo numérico: el número que se comunica, o ninguno (ilegible o igual).
APP_EXPORT std::optional<double> confirmarCampoNumero(const QString& texto, double actual,
                                                      std::optional<double> minimo);
// Regla de confirmación del valor editable (limitado a minimo..maximo): el número comunicado o ninguno.
APP_EXPORT std::optional<double> confirmarValorEditable(const QString& texto, double actual, double minimo,
                                                        double maximo);
// Lectura del campo de prueba: recorta, "," por "." y lee un número; vacío o ilegible, ninguno.
APP_EXPORT std::optional<double> leerCampoPrueba(const QString& texto);

// Una etiqueta (todo el ancho libre) y su control al final, en una línea; si no caben los dos, el control
// pasa debajo de la etiqueta.
class APP_EXPORT Fila : public QWidget
{
    Q_OBJECT
public:
    Fila(QString etiqueta, QWidget* control, QWidget* padre = nullptr);
    void fijarEtiqueta(const QString& etiqueta);
    QWidget* control() const { return _control; }
    QString etiqueta() const;

private:
    QLabel* _etiqueta;
    QWidget* _control;
};

// Un texto de ayuda en gris en una caja gris clara.
class APP_EXPORT Ayuda : public QWidget
{
    Q_OBJECT
public:
    explicit Ayuda(QString texto, QWidget* padre = nullptr);
    void fijarTexto(const QString& texto);
    QString texto() const { return _texto; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString _texto;
    QLabel* _etiqueta;
};

// Una caja gris clara con esquinas de 12 y su icono de 18 en el acento, a 12 del borde y centrado en alto;
// lo de dentro lo pone cada caja (desde 12 + 18 + 10) y lo vuelve a cortar al cambiar de ancho.
class APP_EXPORT CajaIconoPanel : public QWidget
{
    Q_OBJECT
public:
    IconoMaterial icono() const { return _icono; }

protected:
    explicit CajaIconoPanel(QWidget* padre = nullptr);
    // Otro icono se repinta; el mismo, nada.
    void fijarIcono(IconoMaterial icono);
    // Corta el texto al ancho de ahora.
    virtual void cortar() = 0;
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    IconoMaterial _icono;
};

// Una etiqueta y un interruptor a 0,8 de su tamaño; sin función, desactivado.
class APP_EXPORT Interruptor : public QWidget
{
    Q_OBJECT
public:
    Interruptor(QString etiqueta, bool valor, std::function<void(bool)> alCambiar, QWidget* padre = nullptr);
    void fijar(const QString& etiqueta, bool valor, std::function<void(bool)> alCambiar);
    bool valor() const { return _valor; }
    QAbstractButton* boton() const { return _boton; }

private:
    QLabel* _etiqueta;
    QAbstractButton* _boton;
    bool _valor;
    std::function<void(bool)> _alCambiar;
};

// Un cuadrado de 32 con un icono de 18: elegido, en el acento sobre el acento al 10 %; si no, gris.
class APP_EXPORT Alternar : public QAbstractButton
{
    Q_OBJECT
public:
    Alternar(IconoMaterial icono, bool elegido, std::function<void()> alPulsar, QString ayuda = {},
             QWidget* padre = nullptr);
    void fijar(IconoMaterial icono, bool elegido, std::function<void()> alPulsar, const QString& ayuda = {});
    bool elegido() const { return _elegido; }
    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    IconoMaterial _icono;
    bool _elegido;
    std::function<void()> _alPulsar;
    Animacion* _anim;
};

// Un botón de icono (19 px) con su ayuda: en el acento si está activo o es de peligro; gris si no.
class APP_EXPORT Accion : public QAbstractButton
{
    Q_OBJECT
public:
    Accion(IconoMaterial icono, QString ayuda, std::function<void()> alPulsar, bool activo = false,
           bool peligro = false, QWidget* padre = nullptr);
    void fijar(IconoMaterial icono, const QString& ayuda, std::function<void()> alPulsar, bool activo = false,
               bool peligro = false);
    IconoMaterial icono() const { return _icono; }
    bool activo() const { return _activo; }
    bool peligro() const { return _peligro; }
    QColor colorIcono() const;
    QSize sizeHint() const override { return {30, 30}; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    IconoMaterial _icono;
    std::function<void()> _alPulsar;
    bool _activo;
    bool _peligro;
};

// Un botón de icono de 18 en una caja de 28 × 26; sin función, desactivado.
class APP_EXPORT MiniBoton : public QAbstractButton
{
    Q_OBJECT
public:
    MiniBoton(IconoMaterial icono, std::function<void()> alPulsar, bool activo = false,
              QWidget* padre = nullptr);
    void fijar(IconoMaterial icono, std::function<void()> alPulsar, bool activo = false);
    QSize sizeHint() const override { return {28, 26}; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    IconoMaterial _icono;
    std::function<void()> _alPulsar;
    bool _activo;
};

// Una elección entre opciones de igual ancho (190 × 32, menos si el panel no da para tanto) con un pulgar
// blanco que se desliza.
class APP_EXPORT Segmentado : public QWidget
{
    Q_OBJECT
public:
    struct Opcion
    {
        QVariant valor;
        QString texto;
    };
    Segmentado(QVariant actual, QList<Opcion> opciones, std::function<void(const QVariant&)> alCambiar,
               QWidget* padre = nullptr);
    void fijar(const QVariant& actual, const QList<Opcion>& opciones,
               std::function<void(const QVariant&)> alCambiar);
    // La primera opción con el valor actual; ninguna (-1) si no hay.
    int elegida() const;
    // Dónde está el pulgar ahora (índice de opción, con decimales mientras se desliza).
    double posicionPulgar() const;
    QRectF rectOpcion(int indice) const;
    const QList<Opcion>& opciones() const { return _opciones; }
    QSize sizeHint() const override { return {190, 32}; }
    // Lo justo para que el texto más largo quepa en cada opción (todas miden lo mismo).
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    void moverPulgar(bool animar);

    QVariant _actual;
    QList<Opcion> _opciones;
    std::function<void(const QVariant&)> _alCambiar;
    double _desde = 0;
    double _hasta = 0;
    Animacion* _anim;
};

// Campo de texto con la decoración del kit: de una línea o de 3 a 8; en vivo (cada cambio se comunica) o
// al confirmar (Intro, o al perder el foco si difiere). Con el foco, el texto del que llama nunca pisa lo
// que se está escribiendo.
class APP_EXPORT CampoTexto : public QWidget
{
    Q_OBJECT
public:
    CampoTexto(QString etiqueta, QString texto, std::function<void(const QString&)> alCambiar,
               bool multilinea = false, bool vivo = false, QWidget* padre = nullptr);
    void fijar(const QString& texto, std::function<void(const QString&)> alCambiar);
    QString texto() const;
    QWidget* editor() const;
    // La etiqueta puede cambiar con el elemento (la fila se conserva).
    void fijarEtiqueta(const QString& etiqueta);
    QString etiqueta() const;
    QLineEdit* linea() const { return _linea; }
    QPlainTextEdit* multilinea() const { return _multi; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool tieneFoco() const;
    void ponerTexto(const QString& texto);
    void ajustarAlto();

    CampoDecoradoEditor* _decorado = nullptr;
    QLineEdit* _linea = nullptr;
    QPlainTextEdit* _multi = nullptr;
    QString _actual;
    bool _vivo;
    bool _poniendo = false;
    std::function<void(const QString&)> _alCambiar;
};

// Campo numérico: solo signo, cifras, punto y coma; confirma con Intro o al perder el foco.
class APP_EXPORT CampoNumero : public QWidget
{
    Q_OBJECT
public:
    CampoNumero(QString etiqueta, double numero, std::function<void(double)> alConfirmar,
                std::optional<double> minimo = std::nullopt, QWidget* padre = nullptr);
    void fijar(double numero, std::function<void(double)> alConfirmar,
               std::optional<double> minimo = std::nullopt);
    QLineEdit* linea() const { return _linea; }
    double numero() const { return _numero; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void confirmar();

    QLineEdit* _linea;
    double _numero;
    std::optional<double> _minimo;
    std::function<void(double)> _alConfirmar;
};

// Número que se edita con un clic (52 × 30, a la derecha): se ve redondeado y con su sufijo; un clic lo
// cambia por un campo con todo seleccionado; Intro o perder el foco confirman, Escape no.
class APP_EXPORT ValorEditable : public QWidget
{
    Q_OBJECT
public:
    ValorEditable(double numero, QString sufijo, double minimo, double maximo,
                  std::function<void(double)> alConfirmar, QWidget* padre = nullptr);
    void fijar(double numero, const QString& sufijo, double minimo, double maximo,
               std::function<void(double)> alConfirmar);
    bool editando() const { return _editando; }
    // Lo que se ve sin editar: el número redondeado y el sufijo ("100 %").
    QString textoVisto() const;
    QLineEdit* linea() const { return _linea; }
    void empezarEdicion();
    QSize sizeHint() const override { return {52, 30}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void terminar(bool confirmarlo);

    double _numero;
    QString _sufijo;
    double _minimo;
    double _maximo;
    std::function<void(double)> _alConfirmar;
    bool _editando = false;
    QLineEdit* _linea;
    QLabel* _sufijoCampo;
    Animacion* _encima;
    Animacion* _aspecto; // 0: a la vista; 1: editando
};

// La barra de un deslizador: continua, pista de 3, parte llena en el acento, pulgar de radio 7.
class APP_EXPORT BarraDeslizador : public QWidget
{
    Q_OBJECT
public:
    explicit BarraDeslizador(QWidget* padre = nullptr);
    void fijar(double numero, double minimo, double maximo);
    // El valor del punto x (sin redondear, dentro del rango).
    double valorEn(double x) const;
    // La x del pulgar para el número actual (limitado al rango).
    double xPulgar() const;
    std::function<void()> alEmpezar;
    std::function<void(double)> alMover;
    bool arrastrando() const { return _arrastrando; }
    QSize sizeHint() const override { return {120, 30}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    double _numero = 0;
    double _minimo = 0;
    double _maximo = 1;
    bool _arrastrando = false;
};

// Fila de deslizador: la etiqueta en 110 px, la barra en el ancho libre y el valor editable. Al empezar un
// arrastre llama una vez a `alEmpezar` y en cada movimiento a `alCambiar` con el valor sin redondear; un
// valor escrito llama a `alEmpezar` y a `alCambiar` con él, limitado.
class APP_EXPORT Deslizador : public QWidget
{
    Q_OBJECT
public:
    Deslizador(QString etiqueta, double numero, double minimo, double maximo,
               std::function<void(double)> alCambiar, std::function<void()> alEmpezar, QString sufijo = {},
               QWidget* padre = nullptr);
    void fijar(double numero, double minimo, double maximo, std::function<void(double)> alCambiar,
               std::function<void()> alEmpezar, const QString& sufijo = {});
    BarraDeslizador* barra() const { return _barra; }
    ValorEditable* valor() const { return _valor; }
    double numero() const { return _numero; }

private:
    QLabel* _etiqueta;
    BarraDeslizador* _barra;
    ValorEditable* _valor;
    double _numero;
    std::function<void(double)> _alCambiar;
    std::function<void()> _alEmpezar;
};

// Campo del valor de prueba: un matraz delante, un botón "Dejar de probar" mientras hay texto y, debajo,
// la línea "→ " y el resultado que da quien llama. Cada cambio se comunica en seguida (ninguno si está
// vacío o no es un número). Guarda su propio texto: el número del que llama solo da el texto inicial.
class APP_EXPORT CampoPrueba : public QWidget
{
    Q_OBJECT
public:
    CampoPrueba(QString etiqueta, std::optional<double> numero,
                std::function<void(std::optional<double>)> alCambiar,
                std::optional<QString> resultado = std::nullopt, QWidget* padre = nullptr);
    void fijar(std::function<void(std::optional<double>)> alCambiar, const std::optional<QString>& resultado);
    QLineEdit* linea() const { return _linea; }
    // El botón "Dejar de probar" del final del campo (visible mientras hay texto).
    QAction* accionCerrar() const { return _cerrar; }
    std::optional<QString> resultado() const { return _resultado; }
    QLabel* lineaResultado() const { return _lineaResultado; }

private:
    void ajustarResultado(bool animar);

    QLineEdit* _linea;
    QAction* _cerrar;
    QLabel* _lineaResultado;
    QWidget* _cajaResultado;
    std::optional<QString> _resultado;
    std::function<void(std::optional<double>)> _alCambiar;
    Animacion* _altoResultado;
};

} // namespace Propiedades
