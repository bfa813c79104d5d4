#pragma once

// Las hojas de un contenedor (`_SeccionHojas`), como las hojas de un libro de Excel: la lista con el nombre,
// el orden, la regla de cuándo se ve y el borrado de cada hoja (`_FilaHoja`), el botón que divide en hojas o
// añade una y el aspecto de las pestañas (con `_SelectorPosicion`). No guarda nada del documento: cada
// cambio va por las operaciones de hojas del controlador.

#include "ElegirFuente.h"
#include "FilasPropiedades.h"
#include "ReglaHoja.h"

#include "Diagrama/Documento/ElementoContenedor.h"

#include "app_export.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class Animacion;
class EditorDiagramaController;
class QLineEdit;

namespace Propiedades {

class BloqueAnimado;
class MiniBoton;

// ─── Las reglas, sin widgets ───────────────────────────────────────────────────────────────────

// Cuántos elementos hay en los huecos de la hoja (los que se borrarían con ella).
APP_EXPORT int elementosEnHoja(const EditorDiagramaController& controlador,
                               const ElementoContenedor& contenedor, int hoja);
// La pregunta antes de borrar una hoja con `n` elementos dentro.
APP_EXPORT QString mensajeBorrarHoja(const QString& nombre, int n);

// ─── Piezas ────────────────────────────────────────────────────────────────────────────────────

// El botón del ojo de una hoja: relleno en el acento si es la que se ve, de contorno y gris si no.
class APP_EXPORT OjoHoja : public QAbstractButton
{
    Q_OBJECT
public:
    explicit OjoHoja(QWidget* padre = nullptr);
    void fijar(bool vista);
    bool vista() const { return _vista; }
    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    bool _vista = false;
};

struct APP_EXPORT EntradasFilaHoja
{
    QString nombre;
    bool vista = false;
    std::function<void()> alVer;
    std::function<void(const QString&)> alRenombrar;
    std::function<void()> alBorrar;
    // Ninguna en la primera (subir) o en la última (bajar).
    std::function<void()> alSubir;
    std::function<void()> alBajar;
    std::optional<CondicionHoja> regla;
    std::optional<double> valor;
    ElegirFuente elegirFuente;
    std::function<void(std::optional<CondicionHoja>)> alCambiarRegla;
    // Solo con regla.
    std::function<void(std::optional<double>)> alProbar;
};

// `_FilaHoja`: la caja redondeada (la hoja que se ve, sobre el acento al 6 % con borde del acento) con el
// ojo, el nombre, la regla, subir, bajar y quitar; debajo, con regla y desplegada, su editor.
class APP_EXPORT FilaHoja : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds duracionAspecto{180};

    explicit FilaHoja(QWidget* padre = nullptr);
    void fijar(EntradasFilaHoja entradas);

    bool abierta() const { return _abierta; }
    OjoHoja* ojo() const { return _ojo; }
    QLineEdit* nombre() const { return _nombre; }
    MiniBoton* botonRegla() const { return _regla; }
    MiniBoton* subir() const { return _subir; }
    MiniBoton* bajar() const { return _bajar; }
    MiniBoton* quitar() const { return _quitar; }
    BloqueAnimado* bloqueRegla() const { return _bloque; }
    // El editor de la regla a la vista (nulo si no lo hay).
    ReglaHoja* editorRegla() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QCoro::Task<> ponerRegla();
    void mostrarRegla();

    EntradasFilaHoja _e;
    bool _primera = true;
    bool _abierta = false;
    QWidget* _caja;
    OjoHoja* _ojo;
    QLineEdit* _nombre;
    MiniBoton* _regla;
    MiniBoton* _subir;
    MiniBoton* _bajar;
    MiniBoton* _quitar;
    BloqueAnimado* _bloque;
    Animacion* _aspecto;
};

// `_SelectorPosicion`: los cuatro lados en botones de 36 × 32; el actual, en el acento.
class APP_EXPORT SelectorPosicion : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds duracion{160};

    explicit SelectorPosicion(QWidget* padre = nullptr);
    void fijar(PosicionPestanas actual, std::function<void(PosicionPestanas)> alCambiar);
    QAbstractButton* boton(PosicionPestanas posicion) const { return _botones[static_cast<int>(posicion)]; }
    PosicionPestanas actual() const { return _actual; }
    // Cuánto se ve elegido ese lado ahora (0..1, con la animación).
    double eleccion(PosicionPestanas posicion) const;

private:
    PosicionPestanas _actual = PosicionPestanas::abajo;
    std::function<void(PosicionPestanas)> _alCambiar;
    QAbstractButton* _botones[4];
    Animacion* _anims[4];
};

// Las filas de la sección para el contenedor, con la hoja `vista` (la que muestra el editor). `contexto`
// es el widget sobre el que se pregunta antes de borrar una hoja con elementos.
APP_EXPORT FilaPropiedades seccionHojas(QPointer<EditorDiagramaController> controlador,
                                        std::shared_ptr<const ElementoContenedor> contenedor, int vista,
                                        ElegirFuente elegirFuente, QPointer<QWidget> contexto);

} // namespace Propiedades
