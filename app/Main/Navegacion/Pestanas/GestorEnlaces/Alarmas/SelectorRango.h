#pragma once

#include "app_export.h"

#include <QDate>
#include <QDateTime>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <chrono>
#include <optional>

class Animacion;
class QPushButton;
class TickerFotogramas;
class Temporizador;

// Un rango de días: inicio no posterior al fin.
struct APP_EXPORT RangoFechas
{
    QDateTime inicio;
    QDateTime fin;
    bool operator==(const RangoFechas&) const = default;
};

// Diálogo de rango de días: una lista vertical de meses (bloques de 260 px: título de 32 y 6 filas de
// 38; la lista mide 300) donde se toca un primer y un último día o se arrastra sobre ellos; cerca de
// los bordes la lista se desplaza sola mientras se arrastra.
class APP_EXPORT SelectorRangoDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr double altoBloque = 260;
    static constexpr double altoTitulo = 32;
    static constexpr double altoFila = 38;
    static constexpr double altoLista = 300;
    static constexpr double zonaBorde = 56;
    static constexpr double velocidadMaxima = 700; // px/s
    static constexpr std::chrono::milliseconds esperaArrastre{80};
    static constexpr int anchoMaximo = 380;

    SelectorRangoDialog(std::optional<RangoFechas> inicial, QDateTime primera, QString titulo,
                        QDateTime ultima, QWidget* padre = nullptr);
    ~SelectorRangoDialog() override;

    const std::optional<QDateTime>& inicio() const { return _inicio; }
    const std::optional<QDateTime>& fin() const { return _fin; }
    int totalMeses() const { return _totalMeses; }
    double scroll() const { return _scroll; }
    double scrollMaximo() const;
    void setScroll(double scroll);
    double velocidad() const { return _velocidad; }
    bool desplazandoSolo() const;
    QPushButton* botonAplicar() const { return _aplicar; }
    QWidget* lista() const { return _lista; }
    QSize sizeHint() const override;

    int _indiceDeMes(const QDate& dia) const;
    QDate _mesEnIndice(int indice) const;
    bool _habilitado(const QDate& dia) const;
    // Día bajo un punto de la lista (en sus coordenadas) de ancho `ancho`; nada fuera de un día
    // habilitado.
    std::optional<QDate> _diaEnPosicion(QPointF posicion, double ancho) const;
    void _seleccionar(const QDate& dia);
    void _iniciarArrastre(QPointF posicion, double ancho);
    void _actualizarArrastre(QPointF posicion, double ancho);
    void _actualizarPosicionArrastre(QPointF posicion, double ancho);
    void _terminarArrastre();
    void _recalcularSeleccionArrastre();
    void _tickAutoScroll(std::chrono::milliseconds transcurrido);

    // Día extremo, dentro del rango, o ninguno.
    bool esExtremo(const QDate& dia) const;
    bool estaDentro(const QDate& dia) const;
    double progresoBanda() const;
    double progresoCirculo() const;

private:
    friend class ListaMesesRango;
    void _cambiarSeleccion(std::optional<QDateTime> inicio, std::optional<QDateTime> fin);
    void _aplicarResultado();

    QDate _primera;
    QDate _ultima;
    QString _titulo;
    std::optional<QDateTime> _inicio;
    std::optional<QDateTime> _fin;
    int _totalMeses = 1;
    double _scroll = 0;
    std::optional<QDate> _ancla;
    std::optional<QPointF> _posicionArrastre;
    double _anchoRejilla = 0;
    double _velocidad = 0;
    TickerFotogramas* _ticker;
    std::optional<std::chrono::milliseconds> _ultimoTick;
    Animacion* _banda;
    Animacion* _circulo;
    QWidget* _lista = nullptr;
    QPushButton* _aplicar = nullptr;
};

// Abre el diálogo y espera el rango elegido (nada si se cierra sin aplicar). Reanuda en el bucle de
// eventos.
APP_EXPORT QCoro::Task<std::optional<RangoFechas>> mostrarSelectorRango(QWidget* contexto,
                                                                        std::optional<RangoFechas> inicial,
                                                                        QDateTime primera, QString titulo,
                                                                        QDateTime ultima);
