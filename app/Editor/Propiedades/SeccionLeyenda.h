#pragma once

// La sección de una leyenda (`_SeccionLeyenda`): el título, las columnas, el tamaño y el color del texto, y
// sus entradas, cada una en su editor (`_EditorEntrada`) con la muestra de su tipo (color, punto, tubería,
// icono o escala); la lista se puede rellenar de una vez con las tuberías de la pantalla. No guarda nada: se
// rehace desde el elemento en cada aviso del controlador y cada control escribe una copia cambiada.

#include "FilasPropiedades.h"

#include "Diagrama/Documento/ElementoLeyenda.h"
#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Iconos/DefinicionIcono.h"

#include <QCoro/QCoroTask>

#include "app_export.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class DesplegableEditor;
namespace Propiedades {
struct ContextoSeccion;
} // namespace Propiedades
class PantallaDiagrama;
class QLabel;

namespace Propiedades {

class Accion;
class CampoTexto;
class ListaFilas;
class VistaIcono;

// ─── Las reglas, sin widgets ───────────────────────────────────────────────────────────────────

using TuberiasPantalla = QList<std::shared_ptr<const ElementoTuberia>>;
using CambioEntrada = std::function<EntradaLeyenda(const EntradaLeyenda&)>;

// La entrada que añade "Añadir entrada" a una lista de `cuantas`: "Entrada " y cuantas + 1, de color.
APP_EXPORT EntradaLeyenda entradaLeyendaNueva(qsizetype cuantas);
// Más y menos de los colores de una escala (de 2 a 4): el intermedio antes del último, o sin el penúltimo.
APP_EXPORT QList<QRgb> coloresEscalaConAnadido(const QList<QRgb>& colores);
APP_EXPORT QList<QRgb> coloresEscalaConQuitado(const QList<QRgb>& colores);
// La tubería de la pantalla a la que está enlazada la entrada, o ninguna (sin enlace o ya no está).
APP_EXPORT std::shared_ptr<const ElementoTuberia> tuberiaEnlazada(const EntradaLeyenda& entrada,
                                                                  const TuberiasPantalla& tuberias);
// Enlazar una entrada a una tubería: su id, el color de su fluido y sin trazos, en un cambio.
APP_EXPORT EntradaLeyenda entradaEnlazadaA(const EntradaLeyenda& entrada, const ElementoTuberia& tuberia);
// La lista con la entrada `indice` movida `paso` posiciones (-1 o +1); la misma fuera de rango.
APP_EXPORT QList<EntradaLeyenda> entradasMovidas(const QList<EntradaLeyenda>& entradas, int indice, int paso);
// Las tuberías y flechas de la pantalla, en su orden.
APP_EXPORT TuberiasPantalla tuberiasDePantalla(const PantallaDiagrama& pantalla);

// ─── Piezas ────────────────────────────────────────────────────────────────────────────────────

// El botón del icono de una entrada: su icono congelado de 22 y su nombre, o un icono genérico y "Elegir
// icono" sin icono conocido; con el contorno de los botones del panel.
class APP_EXPORT BotonIconoEntrada : public QAbstractButton
{
    Q_OBJECT
public:
    explicit BotonIconoEntrada(QWidget* padre = nullptr);
    void fijar(const PunteroIcono& definicion, const VarianteIcono* variante, std::function<void()> alPulsar);
    VistaIcono* vista() const { return _vista; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    VistaIcono* _vista;
    bool _conIcono = false;
    std::function<void()> _alPulsar;
};

// `_EditorEntrada`: la tarjeta de una entrada. Arriba el tipo, subir, bajar y quitar; "Qué significa"; y
// lo de su tipo, en una lista propia que conserva los campos mientras la entrada sigue en su sitio.
class APP_EXPORT EditorEntrada : public QWidget
{
    Q_OBJECT
public:
    struct Datos
    {
        EntradaLeyenda entrada;
        TuberiasPantalla tuberias;
        bool primera = false;
        bool ultima = false;
        // Cada edición entrega la función que hace ese cambio de la entrada.
        std::function<void(CambioEntrada)> alCambiar;
        std::function<void(int paso)> alMover;
        std::function<void()> alQuitar;
    };
    explicit EditorEntrada(QWidget* padre = nullptr);
    void fijar(Datos datos);
    DesplegableEditor* tipo() const { return _tipo; }
    Accion* subir() const { return _subir; }
    Accion* bajar() const { return _bajar; }
    Accion* quitar() const { return _quitar; }
    ListaFilas* lista() const { return _lista; }
    // Abre el selector de iconos con el de la entrada; el elegido se escribe sin variante.
    QCoro::Task<void> _elegirIcono();

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QList<FilaPropiedades> filas();

    Datos _d;
    DesplegableEditor* _tipo;
    Accion* _subir;
    Accion* _bajar;
    Accion* _quitar;
    ListaFilas* _lista;
};

// Los colores de una entrada de escala: "Colores", una muestra de 26 por color, menos y más.
class APP_EXPORT FilaColoresEscala : public QWidget
{
    Q_OBJECT
public:
    explicit FilaColoresEscala(QWidget* padre = nullptr);
    // `alColor` recibe la posición y el color elegido; quitar y añadir, la lista nueva.
    void fijar(const QList<QRgb>& colores, std::function<void(int, QRgb)> alColor,
               std::function<void(QList<QRgb>)> alCambiar);
    QList<QWidget*> muestras() const;
    QAbstractButton* menos() const;
    QAbstractButton* mas() const;

private:
    QWidget* _colores;
    QAbstractButton* _menos;
    QAbstractButton* _mas;
    QList<QRgb> _lista;
    std::function<void(QList<QRgb>)> _alCambiar;
};

// "Desde" y "Hasta" de una escala, uno al lado del otro; cada uno escribe al confirmar.
class APP_EXPORT ExtremosEscala : public QWidget
{
    Q_OBJECT
public:
    explicit ExtremosEscala(QWidget* padre = nullptr);
    void fijar(const QString& desde, const QString& hasta, std::function<void(const QString&)> alDesde,
               std::function<void(const QString&)> alHasta);
    CampoTexto* desde() const { return _desde; }
    CampoTexto* hasta() const { return _hasta; }

private:
    CampoTexto* _desde;
    CampoTexto* _hasta;
};

// Las filas de la sección para la leyenda `elemento`: una sola fila con sus bloques, de clave "leyenda_" y
// el id.
APP_EXPORT QList<FilaPropiedades> seccionLeyenda(const ContextoSeccion& contexto,
                                                 const PunteroElemento& elemento);

} // namespace Propiedades
