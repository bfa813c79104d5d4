#pragma once

#include "app_export.h"

#include <QDate>
#include <QTime>
#include <QWidget>

#include <functional>

class QCalendarWidget;
class QPushButton;
class QSpinBox;

// Los textos de una fecha y una hora de formulario: "dd/MM/yyyy" y "HH:mm" (24 horas, con ceros delante).
namespace TextoFechaHora {
APP_EXPORT QString deFecha(QDate fecha);
APP_EXPORT QString deHora(QTime hora);
} // namespace TextoFechaHora

// Ventana emergente con un calendario en español (lunes primero) entre el 1 de enero de 2000 y el 1 de enero
// de 2100, que empieza en `inicial`. Elegir un día la cierra con ese día; Escape o un clic fuera la cierran
// sin nada. Se borra sola al cerrarse.
class APP_EXPORT SelectorFecha : public QWidget
{
    Q_OBJECT
public:
    static const QDate primera;
    static const QDate ultima;

    SelectorFecha(QDate inicial, std::function<void(QDate)> alElegir, QWidget* padre);
    QCalendarWidget* calendario() const { return _calendario; }
    void abrirBajo(QWidget* ancla);

private:
    QCalendarWidget* _calendario;
    std::function<void(QDate)> _alElegir;
};

// Ventana emergente de una hora de 24 horas: hora y minuto, "Cancelar" y "Aceptar". Empieza en `inicial`.
class APP_EXPORT SelectorHora : public QWidget
{
    Q_OBJECT
public:
    SelectorHora(QTime inicial, std::function<void(QTime)> alElegir, QWidget* padre);
    QSpinBox* horas() const { return _horas; }
    QSpinBox* minutos() const { return _minutos; }
    QPushButton* aceptar() const { return _aceptar; }
    void abrirBajo(QWidget* ancla);

private:
    QSpinBox* _horas;
    QSpinBox* _minutos;
    QPushButton* _aceptar;
    std::function<void(QTime)> _alElegir;
};
