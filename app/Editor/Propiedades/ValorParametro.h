#pragma once

// Las filas de un elemento de valor (un número vivo de un parámetro de un equipo o de un valor calculado):
// de dónde sale y su cambio, su etiqueta, su vista, los interruptores, los decimales, su icono, sus tamaños,
// si se puede escribir y su tipografía. Cada fila edita el elemento por el controlador.

#include "ElegirFuente.h"
#include "FilasPropiedades.h"

#include "Diagrama/Documento/ElementoParametro.h"

#include "app_export.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class Animacion;
class DesplegableEditor;
class EditorDiagramaController;
namespace Propiedades {
struct ContextoSeccion;
} // namespace Propiedades
class QLabel;

namespace Propiedades {

class BotonContorno;
class Interruptor;

// Lo que enseña la caja del origen.
struct APP_EXPORT DatosOrigen
{
    bool calculado = false;
    // De un equipo de otra instalación: el nombre de esa instalación (quizá vacío); si no, ninguno.
    std::optional<QString> otraInstalacion;
    QString equipo;
    // El nombre del parámetro o del calculado; de un calculado que ya no está, ninguno.
    std::optional<QString> nombre;
    QString formula;
    // Sin ella, "Cambiar parámetro" queda desactivado.
    std::function<void()> cambiar;
};

// La caja gris del origen y "Cambiar parámetro".
class APP_EXPORT CajaOrigen : public QWidget
{
    Q_OBJECT
public:
    explicit CajaOrigen(QWidget* padre = nullptr);
    void fijar(const DatosOrigen& datos);
    // La línea "De otra instalación…" (oculta si no viene de otra), el equipo, el nombre y la fórmula.
    QLabel* ajena() const { return _ajena; }
    QLabel* tipo() const { return _tipo; }
    QLabel* equipo() const { return _equipo; }
    QLabel* nombre() const { return _nombre; }
    QLabel* formula() const { return _formula; }
    BotonContorno* cambiar() const { return _cambiar; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QWidget* _caja;
    QWidget* _filaAjena;
    QLabel* _iconoAjena;
    QLabel* _ajena;
    QWidget* _filaTipo;
    QLabel* _iconoTipo;
    QLabel* _tipo;
    QLabel* _equipo;
    QLabel* _nombre;
    QLabel* _formula;
    BotonContorno* _cambiar;
    std::function<void()> _alCambiar;
};

// La tarjeta de "Permitir cambiar el valor" (o "Permitir enviar el comando"): título, explicación y el
// interruptor; encendida, la caja se tiñe y se bordea del acento (200 ms).
class APP_EXPORT TarjetaEscritura : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds duracion{200};
    explicit TarjetaEscritura(QWidget* padre = nullptr);
    void fijar(const QString& titulo, bool valor, std::function<void(bool)> alCambiar);
    QLabel* titulo() const { return _titulo; }
    Interruptor* interruptor() const { return _interruptor; }
    // Cuánto se ve encendida (0..1, con la animación).
    double tinte() const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QLabel* _titulo;
    Interruptor* _interruptor;
    Animacion* _anim;
    bool _valor = false;
};

// "Decimales": "Automático", "Sin decimales" y de 1 a 3.
class APP_EXPORT FilaDecimales : public QWidget
{
    Q_OBJECT
public:
    explicit FilaDecimales(QWidget* padre = nullptr);
    void fijar(std::optional<int> decimales, std::function<void(std::optional<int>)> alCambiar);
    DesplegableEditor* desplegable() const { return _desplegable; }

private:
    DesplegableEditor* _desplegable;
    std::function<void(std::optional<int>)> _alCambiar;
};

// El cambio de origen de "Cambiar parámetro": con calculados en el documento, primero el origen; después,
// el parámetro de un equipo. Cada cambio es un paso; cancelar no cambia nada.
APP_EXPORT QCoro::Task<void> cambiarOrigen(QPointer<EditorDiagramaController> controlador, QString id,
                                           ElegirParametro elegirParametro, QPointer<QWidget> contexto);

// Las filas del elemento de valor, en su orden.
APP_EXPORT QList<FilaPropiedades> propiedadesParametro(const ContextoSeccion& contexto,
                                                       const ElementoParametro& elemento);

} // namespace Propiedades
