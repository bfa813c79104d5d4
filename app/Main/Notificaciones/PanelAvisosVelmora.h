#pragma once

#include "app_export.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AlarmasVelmoraServicio;
class Animacion;
class ContadorAvisosVelmora;
class EfectoShell;
class QScrollArea;
class QVBoxLayout;
class VentanaAvisosVelmora;

// La barra del pie del panel: el logo con el número de avisos y el chevron; el clic y el arrastre los
// atiende el panel.
class APP_EXPORT PiePanelAvisosVelmora : public QWidget
{
    Q_OBJECT
public:
    explicit PiePanelAvisosVelmora(QWidget* padre = nullptr);

    void setTotal(int total);
    void setDesplegado(bool desplegado);
    int total() const { return _total; }
    ContadorAvisosVelmora* contador() const { return _contador; }
    // Lo que pasa de 0 (cerrada) a 1 (abierta) al abrir la lista.
    double apertura() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

    std::function<void()> alPulsar;
    std::function<void(QPointF)> alEmpezar;
    std::function<void(QPointF)> alMover;
    std::function<void()> alSoltar;
    // Su alto cambia (al abrirse o cerrarse la lista crece y mengua).
    std::function<void()> alCambiarAlto;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    void colocarContador();
    bool ancho() const { return width() >= 110; }

    int _total = 0;
    bool _encima = false;
    ContadorAvisosVelmora* _contador;
    Animacion* _t;
    Animacion* _giro;
    std::optional<QPointF> _pulsado;
    bool _arrastrado = false;
};

// Los avisos de las alarmas del producto al pie del menú lateral: la barra con el logo y el número, que abre
// y cierra la lista, y que arrastrada más de 56 px fuera del menú saca los avisos a la ventana flotante.
// Mientras flotan, el panel se esconde y deja pasar el puntero.
class APP_EXPORT PanelAvisosVelmora : public QWidget
{
    Q_OBJECT
public:
    static constexpr double umbralSacar = 56;

    // Sin servicio ni ventana, las instancias de la aplicación.
    PanelAvisosVelmora(bool colapsado, std::function<void()> expandir, std::function<void()> abrirAlarmas,
                       std::function<void(qint64)> abrirInstalacion, QWidget* padre = nullptr,
                       AlarmasVelmoraServicio* servicio = nullptr, VentanaAvisosVelmora* ventana = nullptr);

    bool colapsado() const { return _colapsado; }
    void setMenuColapsado(bool colapsado);
    const std::function<void(qint64)>& abrirInstalacion() const { return _abrirInstalacion; }
    bool desplegado() const { return _desplegado; }
    PiePanelAvisosVelmora* pie() const { return _pie; }
    // La lista abierta (nula sin avisos).
    QWidget* lista() const { return _lista; }
    // El texto de la ayuda de la barra.
    QString ayuda() const;

    // El clic en la barra.
    void alternar();
    void arrastreInicio(QPointF pantalla);
    void arrastreMovimiento(QPointF pantalla);
    void arrastreFin();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void alCambiarVentana();
    void reconstruirLista();
    void recolocar();
    void abrir(bool abrir);

    bool _colapsado;
    std::function<void()> _expandir;
    std::function<void()> _abrirAlarmas;
    std::function<void(qint64)> _abrirInstalacion;
    AlarmasVelmoraServicio* _servicio;
    VentanaAvisosVelmora* _ventana;
    PiePanelAvisosVelmora* _pie;
    QWidget* _marcoLista;
    QVBoxLayout* _columnaLista;
    QPointer<QWidget> _lista;
    EfectoShell* _efectoLista;
    Animacion* _presencia;
    Animacion* _despliegue;
    bool _desplegado = false;
    bool _flotante = false;
    bool _arrastrando = false;
    std::optional<QPointF> _inicio;
    QPointF _anterior;
    int _anchoColocado = -1;
};
