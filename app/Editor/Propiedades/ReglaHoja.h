#pragma once

// El editor de una condición sobre un valor vivo (`_ReglaHoja`): el valor que mira, el operador con su valor
// (o "Desde" y "Hasta"), si la hoja pasa al frente al cumplirse y el campo de prueba con su resultado. Lo
// usan la regla de una hoja de un contenedor y la condición que invierte una tubería, cada una con sus
// textos. No guarda nada: cada cambio entrega una condición entera nueva (o ninguna, al quitarla).

#include "ElegirFuente.h"

#include "Diagrama/Documento/CondicionHoja.h"

#include "app_export.h"

#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class DesplegableEditor;
class QLabel;

namespace Propiedades {

class Accion;
class CampoNumero;
class CampoPrueba;
class Interruptor;

// ─── Las reglas, sin widgets ───────────────────────────────────────────────────────────────────

// La condición con otro operador: `entre` conserva su segundo valor o, sin él, toma el primero + 10; los
// demás quitan el segundo valor.
APP_EXPORT CondicionHoja condicionConOperador(const CondicionHoja& condicion, OperadorRegla operador);
// El texto bajo la prueba: nada sin valor; si no, el de cumplirse o el de no cumplirse.
APP_EXPORT std::optional<QString> resultadoCondicion(const CondicionHoja& condicion,
                                                     std::optional<double> valor, const QString& siCumple,
                                                     const QString& siNoCumple);
// Un número tal como se escribió: entero si lo es.
APP_EXPORT Numero numeroEscrito(double valor);

struct APP_EXPORT EntradasReglaHoja
{
    CondicionHoja condicion{ReferenciaParametro()};
    // Ninguna: quitar la condición.
    std::function<void(std::optional<CondicionHoja>)> alCambiar;
    ElegirFuente elegirFuente;
    // El valor de prueba de la fuente, si tiene.
    std::optional<double> valor;
    // Sin él, no hay campo de prueba.
    std::function<void(std::optional<double>)> alProbar;
    QString prefijo;
    QString ayudaQuitar;
    bool conIrAElla = true;
    QString siCumple;
    QString siNoCumple;
};

// El nombre de la fuente subrayado de puntos; un clic pide otra.
class APP_EXPORT NombreFuenteRegla : public QAbstractButton
{
    Q_OBJECT
public:
    explicit NombreFuenteRegla(QWidget* padre = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
};

//   ┃ Se ve si  Temperatura ambiente ·········        ✕
//   ┃ [ >  Mayor que        ⌄ ] [ Valor  3 ]
//   ┃ Pasar a ella al cumplirse                     (o)
//   ┃ [⚗ Probar con valor        ]
//   ┃ → La hoja se ve
class APP_EXPORT ReglaHoja : public QWidget
{
    Q_OBJECT
public:
    explicit ReglaHoja(QWidget* padre = nullptr);
    void fijar(EntradasReglaHoja entradas);

    QLabel* prefijo() const { return _prefijo; }
    NombreFuenteRegla* fuente() const { return _fuente; }
    Accion* quitar() const { return _quitar; }
    DesplegableEditor* operador() const { return _operador; }
    // "Valor" (todos menos `entre`), "Desde" y "Hasta" (`entre`).
    CampoNumero* valor() const { return _valor; }
    CampoNumero* desde() const { return _desde; }
    CampoNumero* hasta() const { return _hasta; }
    Interruptor* irAElla() const { return _irAElla; }
    // Nulo sin acción de prueba.
    CampoPrueba* prueba() const { return _prueba; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void cambiar(const std::optional<CondicionHoja>& nueva);

    EntradasReglaHoja _e;
    QLabel* _prefijo;
    NombreFuenteRegla* _fuente;
    Accion* _quitar;
    DesplegableEditor* _operador;
    CampoNumero* _valor;
    CampoNumero* _desde;
    CampoNumero* _hasta;
    Interruptor* _irAElla;
    QWidget* _sitioPrueba;
    CampoPrueba* _prueba = nullptr;
    // La clave de la fuente del campo de prueba: otra fuente, otro campo (con su propio texto).
    QString _clavePrueba;
};

} // namespace Propiedades
