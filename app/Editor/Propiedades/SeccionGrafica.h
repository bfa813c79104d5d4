#pragma once

// La sección de una gráfica (`_SeccionGrafica`): la forma (líneas o circular), cómo reparte una circular
// (por parámetros o por estados de uno) y qué cuenta, las series con su color, su nombre y su fuente, o el
// parámetro y sus estados, el periodo y las opciones del visor, y el aspecto (relleno, curva, leyenda, ejes,
// cuadrícula y grosor de las líneas; semicírculo e icono del centro de la circular). No guarda nada: se
// rehace desde el elemento en cada aviso del controlador y cada control escribe una copia cambiada.

#include "ElegirFuente.h"
#include "FilasPropiedades.h"

#include "Diagrama/Documento/ElementoGrafica.h"
#include "Diagrama/Iconos/DefinicionIcono.h"
#include "TokensSeccionesPanel.h"

#include "app_export.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class Animacion;
class EditorDiagramaController;
class QGraphicsOpacityEffect;
namespace Propiedades {
struct ContextoSeccion;
} // namespace Propiedades
class QLabel;

namespace Propiedades {

class Accion;
class BotonTextoPanel;
class CampoNumero;
class CampoTexto;
class MuestraAlAbrir;
class VistaIcono;

// ─── Las reglas, sin widgets ───────────────────────────────────────────────────────────────────

// Los colores de las series y de los estados, en su orden (son del documento: se guardan en él).
inline constexpr std::array<QRgb, 6> paletaGrafica{
    TokensSeccionesPanel::serie1, TokensSeccionesPanel::serie2, TokensSeccionesPanel::serie3,
    TokensSeccionesPanel::serie4, TokensSeccionesPanel::serie5, TokensSeccionesPanel::serie6};
// El color de la serie única que deja elegir el parámetro de los estados.
inline constexpr QRgb colorSerieEstados = TokensSeccionesPanel::serie1;

// El color de una serie nueva: el primero de la paleta que no usa ninguna; con los seis en uso, el de la
// posición (número de series) módulo 6.
APP_EXPORT QRgb colorSerieNueva(const QList<SerieGrafica>& series);
// El estado nuevo: el menor entero desde 0 que no es el valor de ningún estado, "Estado " y ese número, y
// el color de la posición (número de estados) módulo 6.
APP_EXPORT EstadoCircular estadoNuevo(const QList<EstadoCircular>& estados);
// "Parado" (0) en gris y "En marcha" (1) en verde.
APP_EXPORT QList<EstadoCircular> estadosPorDefecto();
// Un valor de estado como se guarda: entero si no tiene fracción, real si la tiene.
APP_EXPORT Numero numeroDeEstado(double valor);
// "Reparto": el reparto elegido y, al pasar a estados sin ninguno, los dos de siempre en el mismo cambio.
APP_EXPORT std::shared_ptr<const ElementoGrafica> graficaConReparto(const ElementoGrafica& grafica,
                                                                    RepartoCircular reparto);
// El parámetro de los estados: una sola serie con esa fuente y, con opciones, un estado por opción en los
// colores de la paleta; sin opciones, los estados que había (o los dos de siempre si no había).
APP_EXPORT std::shared_ptr<const ElementoGrafica>
graficaConParametroEstados(const ElementoGrafica& grafica, const ReferenciaParametro& fuente,
                           const QList<std::pair<double, QString>>& opciones);
// Lo que se lee de una fuente: el equipo y el nombre con " · ", sin el equipo si está vacío.
APP_EXPORT QString textoFuenteGrafica(const ReferenciaParametro& fuente);
// La ayuda bajo "Cuenta" según el reparto y lo que se cuenta.
APP_EXPORT QString ayudaCuentaGrafica(RepartoCircular reparto, MedidaCircular medida);

// ─── Piezas ────────────────────────────────────────────────────────────────────────────────────

// Una serie: la muestra de su color, "Nombre en la leyenda" en vivo, debajo el icono y el texto de su
// fuente, y a la derecha cambiar la fuente y quitarla.
class APP_EXPORT TarjetaSerie : public QWidget
{
    Q_OBJECT
public:
    struct Datos
    {
        SerieGrafica serie;
        std::function<void(QRgb)> alColor;
        std::function<void(const QString&)> alNombre;
        // Sin ella, el botón de cambiar queda desactivado.
        std::function<void()> alCambiarFuente;
        std::function<void()> alQuitar;
    };
    explicit TarjetaSerie(QWidget* padre = nullptr);
    void fijar(const Datos& datos);
    MuestraAlAbrir* muestra() const { return _muestra; }
    CampoTexto* nombre() const { return _nombre; }
    QLabel* fuente() const { return _fuente; }
    Accion* cambiar() const { return _cambiar; }
    Accion* quitar() const { return _quitar; }
    bool calculado() const { return _calculado; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void cortarFuente();

    MuestraAlAbrir* _muestra;
    CampoTexto* _nombre;
    QLabel* _tipo;
    QLabel* _fuente;
    Accion* _cambiar;
    Accion* _quitar;
    QString _textoFuente;
    bool _calculado = false;
};

// Un estado de una circular por estados: la muestra de su color, "Nombre" en vivo, "Valor" (72 de ancho) y
// quitarlo.
class APP_EXPORT FilaEstadoGrafica : public QWidget
{
    Q_OBJECT
public:
    struct Datos
    {
        EstadoCircular estado;
        std::function<void(QRgb)> alColor;
        std::function<void(const QString&)> alNombre;
        std::function<void(double)> alValor;
        std::function<void()> alQuitar;
    };
    explicit FilaEstadoGrafica(QWidget* padre = nullptr);
    void fijar(const Datos& datos);
    MuestraAlAbrir* muestra() const { return _muestra; }
    CampoTexto* nombre() const { return _nombre; }
    CampoNumero* valor() const { return _valor; }
    Accion* quitar() const { return _quitar; }

private:
    MuestraAlAbrir* _muestra;
    CampoTexto* _nombre;
    CampoNumero* _valor;
    Accion* _quitar;
};

// El parámetro de una circular por estados: el medidor, el texto de la fuente (hasta dos líneas) o "Sin
// parámetro" en gris, y "Elegir" o "Cambiar".
class APP_EXPORT CajaParametroEstados : public QWidget
{
    Q_OBJECT
public:
    explicit CajaParametroEstados(QWidget* padre = nullptr);
    // Sin fuente, "Sin parámetro" y "Elegir"; sin `alElegir`, el botón queda desactivado.
    void fijar(const std::optional<ReferenciaParametro>& fuente, std::function<void()> alElegir);
    QLabel* texto() const { return _texto; }
    BotonTextoPanel* elegir() const { return _elegir; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QLabel* _texto;
    BotonTextoPanel* _elegir;
    std::function<void()> _alElegir;
};

// El icono del centro de una circular: el icono vivo de su variante de muestra (28, con su nombre de
// ayuda; el nuevo aparece en 200 ms al cambiar), "Elegir" o "Cambiar" y, con un icono conocido, quitarlo.
class APP_EXPORT IconoCentroGrafica : public QWidget
{
    Q_OBJECT
public:
    explicit IconoCentroGrafica(QWidget* padre = nullptr);
    // Sin definición, ni icono ni quitar, y "Elegir".
    void fijar(const PunteroIcono& definicion, std::function<void()> alElegir,
               std::function<void()> alQuitar);
    VistaIcono* vista() const { return _vista; }
    BotonTextoPanel* elegir() const { return _elegir; }
    Accion* quitar() const { return _quitar; }
    const PunteroIcono& definicion() const { return _definicion; }
    // Mientras el icono nuevo aparece.
    bool fundiendo() const;

private:
    VistaIcono* _vista;
    BotonTextoPanel* _elegir;
    Accion* _quitar;
    PunteroIcono _definicion;
    std::function<void()> _alElegir;
    Animacion* _fundido;
    QGraphicsOpacityEffect* _opacidad;
};

// Las filas de la sección para la gráfica `elemento`: una sola fila con sus propios bloques.
APP_EXPORT QList<FilaPropiedades> seccionGrafica(const ContextoSeccion& contexto,
                                                 const PunteroElemento& elemento);

} // namespace Propiedades
