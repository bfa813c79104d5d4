#pragma once

// Los valores calculados del diagrama en las propiedades de la pantalla: una tarjeta por valor (nombre,
// fórmula y, con valores de prueba, su resultado), "Nuevo cálculo" y, mientras hay valores de prueba, el
// botón que los quita todos. No guarda nada: cada acción va al controlador.

#include "ElegirFuente.h"
#include "FilasPropiedades.h"

#include "Diagrama/Documento/ParametroCalculado.h"
#include "Kit/Pintores/IconoMaterial.h"

#include "app_export.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class EditorDiagramaController;
class QLabel;

namespace Propiedades {

class Accion;

// La tarjeta de un valor calculado: el signo de función, el nombre en negrita, la fórmula en gris y
// monoespaciada en una línea (cortada con puntos suspensivos), el resultado en verde si lo hay, y al final
// "Editar" y "Borrar".
class APP_EXPORT TarjetaCalculado : public QWidget
{
    Q_OBJECT
public:
    explicit TarjetaCalculado(QWidget* padre = nullptr);
    void fijar(const ParametroCalculado& calculado, const std::optional<QString>& resultado,
               std::function<void()> editar, std::function<void()> borrar);
    QString nombre() const;
    QString formula() const { return _formulaEntera; }
    // "= 12,5 ºC", o ninguno si no se ve.
    std::optional<QString> resultado() const;
    Accion* botonEditar() const { return _editar; }
    Accion* botonBorrar() const { return _borrar; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void cortarFormula();

    QLabel* _nombre;
    QLabel* _formula;
    QLabel* _resultado;
    QString _formulaEntera;
    Accion* _editar;
    Accion* _borrar;
    std::function<void()> _alEditar;
    std::function<void()> _alBorrar;
};

// Botón de texto en el acento con un icono delante; bajo el puntero, un velo del acento.
class APP_EXPORT BotonTextoIcono : public QAbstractButton
{
    Q_OBJECT
public:
    BotonTextoIcono(IconoMaterial icono, QString texto, QWidget* padre = nullptr);
    void fijar(std::function<void()> alPulsar) { _alPulsar = std::move(alPulsar); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    IconoMaterial _icono;
    std::function<void()> _alPulsar;
};

class APP_EXPORT SeccionCalculados
{
public:
    SeccionCalculados(EditorDiagramaController* controlador, ElegirFuente elegirFuente);

    // Las filas: el título "PARÁMETROS CALCULADOS" (abre su bloque), la ayuda, las tarjetas, "Nuevo
    // cálculo" y el botón de quitar los valores de prueba.
    QList<FilaPropiedades> filas() const;

    // "= " y el resultado con los decimales del valor (automáticos sin ellos) y su unidad; ninguno si no
    // tiene resultado con los valores de prueba.
    static std::optional<QString> textoResultado(const ParametroCalculado& calculado,
                                                 std::optional<double> valor);
    // La pregunta de borrar un valor que usan `usos` elementos (o valores calculados).
    static QString tituloBorrar(const QString& nombre);
    static QString mensajeBorrar(int usos);

    // Abre el diálogo del valor (o de uno nuevo) y guarda lo que responda.
    static QCoro::Task<> editar(QPointer<EditorDiagramaController> controlador, ElegirFuente elegirFuente,
                                QPointer<QWidget> contexto, std::optional<ParametroCalculado> calculado);
    // Lo borra en seguida si no lo usa nadie; si no, pregunta antes.
    static QCoro::Task<> borrar(QPointer<EditorDiagramaController> controlador, QPointer<QWidget> contexto,
                                ParametroCalculado calculado);

private:
    QPointer<EditorDiagramaController> _controlador;
    ElegirFuente _elegirFuente;
};

} // namespace Propiedades
