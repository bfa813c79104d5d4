#pragma once

// La sección del icono vivo de un elemento (el de un icono, un botón, un valor o una tarjeta): qué icono del
// catálogo enseña, su color y qué estado muestra, siempre el mismo o según un valor, por los valores de sus
// estados y por las reglas que añade el usuario. Enseña el icono como se vería con los valores de prueba
// del editor y ofrece el campo de prueba de su valor. No guarda nada: se rehace con cada aviso del
// controlador y entrega cada cambio a su dueño como un `IconoAsignado` nuevo (o ninguno al quitarlo).

#include "ElegirFuente.h"
#include "FilasPropiedades.h"

#include "Diagrama/Documento/IconoAsignado.h"
#include "Diagrama/Iconos/DefinicionIcono.h"

#include "app_export.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class Animacion;
class DesplegableEditor;
class EditorDiagramaController;
class IconoVivo;
class QLabel;
class RegistroIconos;
class TickerFotogramas;

namespace Propiedades {

class Accion;
class BotonContorno;
class CampoNumero;
class ListaFilas;
class MiniBoton;

// ─── Las reglas, sin widgets ───────────────────────────────────────────────────────────────────

// El texto de la condición de un estado: su valor exacto; "desde–hasta"; "< hasta"; "≥ desde"; o nada.
APP_EXPORT QString _condicion(const VarianteIcono& variante);
// Lo que dice la ficha de un estado: la condición, " → " y el nombre; sin condición, el nombre.
APP_EXPORT QString textoChipEstado(const VarianteIcono& variante);
// La regla que añade "Añadir regla propia" tras `reglas`: igual a (el valor de la última redondeado abajo)
// + 1, o a 0 sin reglas, con el último estado del icono.
APP_EXPORT ReglaIcono reglaNueva(const QList<ReglaIcono>& reglas, const DefinicionIcono& definicion);
// La regla con otro operador: `entre` conserva su segundo valor o toma el primero + 10; los demás lo quitan.
APP_EXPORT ReglaIcono conOperador(const ReglaIcono& regla, OperadorRegla operador);
// El icono que entrega volver a elegir `id` en el selector: sin estado fijo, color ni reglas, con la fuente.
APP_EXPORT IconoAsignado iconoElegido(const std::optional<IconoAsignado>& antes, const QString& id);

// ─── Entradas de la sección ────────────────────────────────────────────────────────────────────

struct APP_EXPORT EntradasIcono
{
    QString titulo;
    // En gris bajo el título mientras no hay icono; vacía, ninguna.
    QString ayuda;
    std::optional<IconoAsignado> icono;
    // El icono nuevo (ninguno: quitarlo) y la clave de agrupar del deshacer, si la hay.
    std::function<void(std::optional<IconoAsignado>, std::optional<QString> agrupar)> alCambiar;
    QPointer<EditorDiagramaController> controlador;
    // Verdadero: el valor es la `fuente` del propio icono, que se elige aquí (con `elegirFuente`; sin él,
    // el botón queda desactivado). Falso: el valor es `fuenteFija` y no hay fila de fuente.
    bool fuentePropia = true;
    ElegirFuente elegirFuente;
    std::optional<ReferenciaParametro> fuenteFija;
    bool quitable = false;
};

// La fila de la sección para una lista del panel (agrupa sus propios bloques).
APP_EXPORT FilaPropiedades seccionIcono(const QString& clave, EntradasIcono entradas);

// ─── Piezas ────────────────────────────────────────────────────────────────────────────────────

// Un icono vivo de un estado en un cuadrado del lado dado, animado si se pide y el estado se mueve; sin
// estado, un signo de interrogación gris.
class APP_EXPORT VistaIcono : public QWidget
{
    Q_OBJECT
public:
    explicit VistaIcono(int lado, QWidget* padre = nullptr);
    ~VistaIcono() override;
    void fijar(const PunteroIcono& definicion, const VarianteIcono* variante, std::optional<QRgb> color,
               bool animado);
    const VarianteIcono* variante() const { return _variante; }
    bool animado() const;
    QSize sizeHint() const override { return {_lado, _lado}; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    int _lado;
    PunteroIcono _definicion;
    const VarianteIcono* _variante = nullptr;
    std::optional<QRgb> _color;
    bool _animado = false;
    std::unique_ptr<IconoVivo> _vivo;
    TickerFotogramas* _ticker;
};

// La caja gris de arriba: el azulejo blanco con el icono del estado que se ve, el nombre del icono (o
// "Icono desconocido"), el nombre del estado que se ve (con un fundido al cambiar) y "Cambiar icono" y, si
// se puede, "Quitar icono".
class APP_EXPORT CabeceraIcono : public QWidget
{
    Q_OBJECT
public:
    struct Datos
    {
        PunteroIcono definicion;
        const VarianteIcono* variante = nullptr;
        std::optional<QRgb> color;
        std::function<void()> cambiar;
        // Sin ella, no hay "Quitar icono".
        std::function<void()> quitar;
    };
    explicit CabeceraIcono(QWidget* padre = nullptr);
    void fijar(const Datos& datos);
    VistaIcono* vista() const { return _vista; }
    QLabel* nombre() const { return _nombre; }
    QLabel* estado() const { return _estado; }
    Accion* cambiar() const { return _cambiar; }
    Accion* quitar() const { return _quitar; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    VistaIcono* _vista;
    QLabel* _nombre;
    QLabel* _estado;
    Accion* _cambiar;
    Accion* _quitar;
    Animacion* _fundido;
};

// "Estado": "Según el valor" o "Siempre …" cada estado del icono.
class APP_EXPORT FilaEstadoIcono : public QWidget
{
    Q_OBJECT
public:
    explicit FilaEstadoIcono(QWidget* padre = nullptr);
    // Ninguna variante: "Según el valor".
    void fijar(const DefinicionIcono& definicion, std::optional<QString> actual,
               std::function<void(std::optional<QString>)> alElegir);
    DesplegableEditor* desplegable() const { return _desplegable; }

private:
    DesplegableEditor* _desplegable = nullptr;
    QStringList _ids;
    std::function<void(std::optional<QString>)> _alElegir;
};

// `_FuenteIcono`: sin fuente, "Elegir el parámetro"; con ella, su caja con el equipo, el nombre y las
// acciones "Cambiar parámetro" y "Sin parámetro".
class APP_EXPORT FuenteIcono : public QWidget
{
    Q_OBJECT
public:
    explicit FuenteIcono(QWidget* padre = nullptr);
    // Sin `elegir`, los botones de elegir quedan desactivados.
    void fijar(const std::optional<ReferenciaParametro>& fuente, std::function<void()> elegir,
               std::function<void()> quitar);
    BotonContorno* elegir() const { return _elegir; }
    QWidget* caja() const { return _caja; }
    QLabel* equipo() const { return _equipo; }
    QLabel* nombre() const { return _nombre; }
    Accion* cambiar() const { return _cambiar; }
    Accion* quitar() const { return _quitar; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    BotonContorno* _elegir;
    QWidget* _caja;
    QLabel* _tipo;
    QLabel* _equipo;
    QLabel* _nombre;
    Accion* _cambiar;
    Accion* _quitar;
    bool _calculado = false;
    std::function<void()> _alElegir;
    std::function<void()> _alQuitar;
};

// `_ChipEstado`: una píldora de solo lectura con el icono del estado y su texto; marcada, en el acento.
class APP_EXPORT ChipEstado : public QWidget
{
    Q_OBJECT
public:
    explicit ChipEstado(QWidget* padre = nullptr);
    void fijar(const QString& texto, const PunteroIcono& definicion, const VarianteIcono* variante,
               bool marcado);
    bool marcado() const { return _marcado; }
    QString texto() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    VistaIcono* _vista;
    QLabel* _texto;
    bool _marcado = false;
    Animacion* _marca;
};

// Las fichas de los estados en filas que se parten, a 6.
class APP_EXPORT ChipsEstado : public QWidget
{
    Q_OBJECT
public:
    explicit ChipsEstado(QWidget* padre = nullptr);
    struct Ficha
    {
        QString texto;
        const VarianteIcono* variante = nullptr;
        bool marcado = false;
    };
    void fijar(const PunteroIcono& definicion, const QList<Ficha>& fichas);
    QList<ChipEstado*> chips() const { return _chips; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    int colocar(int ancho, bool mover) const;

    QList<ChipEstado*> _chips;
};

// `_TarjetaReglaIcono`: "Si el valor es", el operador, el valor (o "Desde" y "Hasta"), el icono y el estado
// que enciende, y quitarla.
class APP_EXPORT TarjetaReglaIcono : public QWidget
{
    Q_OBJECT
public:
    explicit TarjetaReglaIcono(QWidget* padre = nullptr);
    void fijar(const ReglaIcono& regla, const PunteroIcono& definicion, bool decide,
               std::function<void(ReglaIcono)> alCambiar, std::function<void()> alQuitar);
    bool decide() const { return _decide; }
    DesplegableEditor* operador() const { return _operador; }
    CampoNumero* valor() const { return _valor; }
    CampoNumero* desde() const { return _desde; }
    CampoNumero* hasta() const { return _hasta; }
    DesplegableEditor* estado() const { return _estado; }
    VistaIcono* vista() const { return _vista; }
    MiniBoton* quitar() const { return _quitar; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void cambiar(const ReglaIcono& regla);

    DesplegableEditor* _operador;
    CampoNumero* _valor;
    CampoNumero* _desde;
    CampoNumero* _hasta;
    VistaIcono* _vista;
    DesplegableEditor* _estado = nullptr;
    QWidget* _filaEstado;
    QStringList _ids;
    MiniBoton* _quitar;
    ReglaIcono _regla;
    bool _decide = false;
    Animacion* _marca;
    std::function<void(ReglaIcono)> _alCambiar;
    std::function<void()> _alQuitar;
};

// `_SeccionIcono`: sus bloques en una lista propia, rehechos en cada `fijar`.
class APP_EXPORT SeccionIcono : public QWidget
{
    Q_OBJECT
public:
    explicit SeccionIcono(QWidget* padre = nullptr);
    void fijar(EntradasIcono entradas);
    const EntradasIcono& entradas() const { return _e; }
    ListaFilas* lista() const { return _lista; }

    // Abre el selector de iconos con el actual; el elegido (también el mismo) se entrega de nuevo.
    QCoro::Task<void> _elegir();
    // Abre el selector de fuentes; la elegida sustituye la fuente del icono.
    QCoro::Task<void> _elegirFuente();
    // Pone la regla en esa posición y entrega el icono con la lista nueva.
    void _cambiarRegla(int posicion, const ReglaIcono& regla, std::optional<QString> agrupar = std::nullopt);

private:
    QList<FilaPropiedades> filas();
    // Lo de un icono que cambia con el valor: su fuente, los estados que enciende cada valor, las reglas
    // propias (`decide`: la que se cumple, o -1) y la prueba de su valor.
    void _filasReglas(ConstructorFilas& f, const IconoAsignado& icono, const PunteroIcono& definicion,
                      const VarianteIcono* visto, std::optional<double> valor, int decide,
                      const std::optional<ReferenciaParametro>& fuente);
    void entregar(std::optional<IconoAsignado> icono, std::optional<QString> agrupar = std::nullopt);

    EntradasIcono _e;
    ListaFilas* _lista;
};

} // namespace Propiedades
