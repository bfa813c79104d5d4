#pragma once

// La sección de un contenedor (`_SeccionContenedor`): la forma (rejilla o anillo) con el aspecto y el
// movimiento del anillo, el relleno de la caja, las hojas, el número de huecos, las columnas, la separación
// y el margen de la hoja que se edita, las uniones, el efecto bajo el ratón y la lista de los huecos con lo
// que tiene cada uno. No guarda nada: se rehace desde el elemento en cada aviso del controlador.

#include "FilasPropiedades.h"

#include "Diagrama/Documento/ElementoContenedor.h"
#include "Kit/Pintores/IconoMaterial.h"

#include "app_export.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class Animacion;
class EditorDiagramaController;
namespace Propiedades {
struct ContextoSeccion;
} // namespace Propiedades
class QLabel;

namespace Propiedades {

class BotonTextoPanel;
class MiniBoton;

// ─── Las reglas, sin widgets ───────────────────────────────────────────────────────────────────

// "Lo de dentro": el porcentaje en pasos de 5, como fracción (137 → 1.35, 138 → 1.4).
APP_EXPORT double tamanoHuecosDe(double porcentaje);
// Grosor del donut e intensidad del efecto: el porcentaje entero, como fracción.
APP_EXPORT double fraccionEntera(double porcentaje);
// Las columnas que se ofrecen para `huecos` huecos: "Automático" (valor 0), "1 columna" y "N columnas"
// hasta el menor de `huecos` y 12.
APP_EXPORT QList<std::pair<int, QString>> opcionesColumnas(int huecos);
// La opción que se ve: 0 (automático) o las columnas limitadas a 1..huecos.
APP_EXPORT int columnasVistas(const std::optional<int>& columnas, int huecos);
// El botón de separar: "Separar los huecos unidos" con una unión, "Separar las N uniones" con más.
APP_EXPORT QString textoSepararUniones(int uniones);
// Los efectos que se ofrecen para la forma y el movimiento ("Llevar arriba" solo en un anillo que se mueve).
APP_EXPORT QList<EfectoHoverContenedor> efectosOfrecidos(FormaContenedor forma,
                                                         MovimientoContenedor movimiento);
// El efecto que se ve: el guardado, o `ninguno` si no se ofrece.
APP_EXPORT EfectoHoverContenedor efectoVisto(const ElementoContenedor& contenedor);
// La ayuda de un efecto (vacía para `ninguno`).
APP_EXPORT QString ayudaEfecto(EfectoHoverContenedor efecto);

// Lo que la sección calcula antes de construir sus filas.
struct APP_EXPORT PreparacionContenedor
{
    int hoja = 0;                  // la que se edita
    int primero = 0;               // su primer hueco global
    QList<PunteroElemento> dentro; // lo de cada hueco de la hoja, en orden (nulo si está vacío)
    int ocupados = 0;
    int libres = 0; // huecos que no se traga una celda unida
    bool ultimoOcupado = false;
    QString sufijo; // " · " y el nombre de la hoja en mayúsculas, si hay más de una
};
APP_EXPORT PreparacionContenedor prepararContenedor(const EditorDiagramaController& controlador,
                                                    const ElementoContenedor& contenedor);

// ─── Piezas ────────────────────────────────────────────────────────────────────────────────────

// `_BotonPaso`: un botón redondo con un icono de 18; con acción, en el acento sobre gris claro; sin ella,
// apagado. Su ayuda es su texto en los dos casos.
class APP_EXPORT BotonPaso : public QAbstractButton
{
    Q_OBJECT
public:
    BotonPaso(IconoMaterial icono, QWidget* padre = nullptr);
    void fijar(const QString& ayuda, std::function<void()> alPulsar);
    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    IconoMaterial _icono;
    std::function<void()> _alPulsar;
};

// El número de huecos en negrita, centrado en 40: al cambiar (de número o de hoja) el viejo se encoge y el
// nuevo crece en 160 ms.
class APP_EXPORT CuentaHuecos : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds duracion{160};

    explicit CuentaHuecos(QWidget* padre = nullptr);
    void fijar(int hoja, int cuenta);
    int cuenta() const { return _cuenta; }
    bool animando() const;
    QSize sizeHint() const override { return {40, 28}; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString _identidad;
    int _cuenta = -1;
    int _anterior = -1;
    Animacion* _anim;
};

// "Número de huecos", menos, la cuenta y más.
class APP_EXPORT FilaNumeroHuecos : public QWidget
{
    Q_OBJECT
public:
    explicit FilaNumeroHuecos(QWidget* padre = nullptr);
    void fijar(int hoja, int huecos, bool ultimoOcupado, std::function<void()> alQuitar,
               std::function<void()> alAnadir);
    BotonPaso* menos() const { return _menos; }
    BotonPaso* mas() const { return _mas; }
    CuentaHuecos* cuenta() const { return _cuenta; }

private:
    BotonPaso* _menos;
    CuentaHuecos* _cuenta;
    BotonPaso* _mas;
};

// `_FilaHueco`: el número en su círculo y, ocupado, el icono y el nombre de lo que tiene con el botón de
// sacarlo (un clic en el resto lo elige); vacío, "Vacío" y "Añadir" (un clic en cualquier sitio lo rellena).
class APP_EXPORT FilaHueco : public QWidget
{
    Q_OBJECT
public:
    explicit FilaHueco(QWidget* padre = nullptr);
    void fijar(int numero, const PunteroElemento& elemento, std::function<void()> alRellenar,
               std::function<void()> alElegir, std::function<void()> alSacar);
    int numero() const { return _numero; }
    bool ocupado() const { return _ocupado; }
    QString nombre() const;
    MiniBoton* sacar() const { return _sacar; }
    BotonTextoPanel* anadir() const { return _anadir; }
    QSize sizeHint() const override { return {200, 34}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    int _numero = 0;
    bool _ocupado = false;
    IconoMaterial _icono;
    bool _iconoContorno = false;
    QLabel* _nombre;
    MiniBoton* _sacar;
    BotonTextoPanel* _anadir;
    std::function<void()> _alRellenar;
    std::function<void()> _alElegir;
    std::function<void()> _alSacar;
};

// Las filas de la sección para el contenedor `elemento`.
APP_EXPORT QList<FilaPropiedades> seccionContenedor(const ContextoSeccion& contexto,
                                                    const PunteroElemento& elemento);

} // namespace Propiedades
