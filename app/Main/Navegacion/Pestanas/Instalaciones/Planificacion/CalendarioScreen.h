#pragma once

#include "app_export.h"

#include "VencimientosCalendario.h"

#include <QDate>
#include <QMap>
#include <QWidget>

#include <optional>

class Animacion;
class QAbstractButton;
class QLabel;
class QVBoxLayout;

// Mes del calendario de vencimientos, pintado: cabecera con el mes y sus dos chevrones, la fila de los días
// de la semana (de domingo a sábado, en español) y los días del mes con las marcas de sus vencimientos.
// Del 1 de enero de 2020 al 1 de enero de 2035; los días de los meses vecinos no se pintan.
//
//   (<)        Marzo 2025         (>)     cabecera de 44 px
//   dom  lun  mar  mié  jue  vie  sáb     fila de 24 px
//              1    2    3    4    5      celdas de 40 px; hoy con aro rojo,
//    6    7   (8)   9   10   11   12      el elegido en círculo relleno;
//             •• ...                      marcas a 5 px del borde de abajo
class APP_EXPORT MesCalendario : public QWidget
{
    Q_OBJECT
public:
    MesCalendario(const VencimientosCalendario::EventosPorDia* eventos, QWidget* padre = nullptr);

    static QDate primerDia() { return QDate(2020, 1, 1); }
    static QDate ultimoDia() { return QDate(2035, 1, 1); }

    QDate enfocado() const { return _enfocado; }
    std::optional<QDate> elegido() const { return _elegido; }
    void setEnfocado(const QDate& dia);
    void setElegido(std::optional<QDate> dia);
    // Un mes atrás o adelante, dentro del rango.
    void moverMes(int meses);
    // Rectángulo de la celda de un día del mes a la vista (vacío si no lo está).
    QRectF celda(const QDate& dia) const;
    std::optional<QDate> diaEncima() const { return _encima; }
    QAbstractButton* botonAnterior() const { return _anterior; }
    QAbstractButton* botonSiguiente() const { return _siguiente; }
    QSize sizeHint() const override;

signals:
    void diaPulsado(QDate dia);
    void mesCambiado(QDate dia);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    std::optional<QDate> diaEn(const QPointF& punto) const;
    void setEncima(std::optional<QDate> dia);
    Animacion* crecimiento(const QDate& dia);

    const VencimientosCalendario::EventosPorDia* _eventos;
    QDate _enfocado;
    std::optional<QDate> _elegido;
    std::optional<QDate> _encima;
    QMap<QDate, Animacion*> _crecimientos;
    QAbstractButton* _anterior;
    QAbstractButton* _siguiente;
};

// Calendario de vencimientos: el mes con las marcas y su leyenda en un panel blanco, y debajo los próximos
// vencimientos o los del día elegido. Los eventos se sacan una vez, al abrirse, de las instalaciones que
// recibe (también las de baja, que no dan ninguno).
class APP_EXPORT CalendarioScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CalendarioScreen(QList<Tarjeta> tarjetas, QWidget* padre = nullptr);

    const VencimientosCalendario::EventosPorDia& eventos() const { return _eventos; }
    QList<VencimientosCalendario::VencimientoEvent> eventosDelDia(const QDate& dia) const;
    QList<VencimientosCalendario::VencimientoEvent> eventosSeleccionados() const;
    // Lo que lista ahora: los próximos o los del día elegido.
    QList<VencimientosCalendario::VencimientoEvent> listados() const { return _listados; }
    MesCalendario* mes() const { return _mes; }
    QString encabezado() const;
    QAbstractButton* verTodos() const { return _verTodos; }

private:
    void alPulsarDia(const QDate& dia);
    void reconstruirLista();

    QList<Tarjeta> _tarjetas;
    VencimientosCalendario::EventosPorDia _eventos;
    QList<VencimientosCalendario::VencimientoEvent> _listados;
    MesCalendario* _mes;
    QLabel* _encabezado;
    QAbstractButton* _verTodos;
    QVBoxLayout* _lista;
    QWidget* _contenidoLista;
};
