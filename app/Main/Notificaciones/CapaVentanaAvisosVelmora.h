#pragma once

#include "app_export.h"

#include <QImage>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <functional>

class AlarmasVelmoraServicio;
class Animacion;
class ContadorAvisosVelmora;
class EfectoShell;
class QStackedLayout;
class VentanaAvisosVelmora;

// Las medidas de la ventana flotante dentro de su capa, sin widgets.
namespace MedidasVentanaAvisos {
inline constexpr double anchoMinimo = 280;
inline constexpr double altoMinimo = 220;
// El tamaño que se dibuja: el pedido, al menos el mínimo y nunca mayor que la capa (una capa menor que el
// mínimo da su propio tamaño).
APP_EXPORT QSizeF tamano(QSizeF pedido, QSizeF area);
// La posición que se dibuja para ese tamaño: dentro de la capa.
APP_EXPORT QPointF acotar(QPointF posicion, QSizeF tamano, QSizeF area);
// El tamaño tras arrastrar un asa `delta` desde `tamano` con la esquina de arriba a la izquierda en
// `posicion`: crece hacia la derecha y hacia abajo hasta el borde de la capa, nunca por debajo del mínimo.
APP_EXPORT QSizeF redimensionar(QSizeF tamano, QPointF posicion, QPointF delta, QSizeF area);
} // namespace MedidasVentanaAvisos

// La ventana flotante de avisos: cristal esmerilado sobre lo que tiene debajo, cabecera con el logo, el
// número y el botón de volver al menú, la lista de avisos y las asas de los bordes y la esquina. Se mueve
// por la cabecera y se redimensiona por las asas; cada gesto se guarda una vez, al soltar.
class APP_EXPORT VentanaFlotanteAvisosVelmora : public QWidget
{
    Q_OBJECT
public:
    // Lo que el widget deja alrededor de la ventana para la sombra y las asas.
    static constexpr int margen = 48;

    VentanaFlotanteAvisosVelmora(QWidget* capa, AlarmasVelmoraServicio* servicio,
                                 VentanaAvisosVelmora* ventana, std::function<void()> abrirAlarmas,
                                 std::function<void(qint64)> abrirInstalacion);

    // La ventana tal como se dibuja, en coordenadas de la capa.
    QRectF rectangulo() const;
    QWidget* cabecera() const { return _cabecera; }
    QWidget* botonCerrar() const { return _cerrar; }
    QWidget* asaDerecha() const { return _asas[0]; }
    QWidget* asaInferior() const { return _asas[1]; }
    QWidget* asaEsquina() const { return _asas[2]; }
    ContadorAvisosVelmora* contador() const { return _contador; }
    bool moviendo() const { return _moviendo; }
    bool redimensionando() const { return _redimensionando; }
    double aparicion() const;
    // Lo de debajo desenfocado, a un octavo de su tamaño (nula sin capturar).
    const QImage& fondo() const { return _fondo; }
    // Vuelve a capturar y desenfocar lo que hay debajo.
    void capturarFondo();

    void mover(QPointF delta);
    void redimensionar(QPointF delta, Qt::Orientations ejes);

protected:
    void paintEvent(QPaintEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void alCambiar();
    void reconstruirLista();
    void recolocar();
    void aplicarAparicion();
    QSizeF area() const;

    QPointer<QWidget> _capa;
    AlarmasVelmoraServicio* _servicio;
    VentanaAvisosVelmora* _ventana;
    std::function<void()> _abrirAlarmas;
    std::function<void(qint64)> _abrirInstalacion;
    QWidget* _cabecera;
    QWidget* _cerrar;
    ContadorAvisosVelmora* _contador;
    QWidget* _cuerpo;
    QStackedLayout* _pila;
    QWidget* _asas[3];
    Animacion* _aparicionCtrl;
    Animacion* _levantar;
    Animacion* _borde;
    EfectoShell* _efecto;
    bool _moviendo = false;
    bool _redimensionando = false;
    bool _cerrandoVisto = false;
    QImage _fondo;
    bool _capturaPedida = false;
    bool _pintandoPropio = false;
    QPointF _anterior;
};

// La capa sobre todo el contenido de la pantalla principal: mientras los avisos flotan lleva la ventana;
// si no, está vacía y deja pasar el puntero. Fuera de la ventana el puntero también pasa (su máscara es la
// ventana).
class APP_EXPORT CapaVentanaAvisosVelmora : public QWidget
{
    Q_OBJECT
public:
    CapaVentanaAvisosVelmora(std::function<void()> abrirAlarmas, std::function<void(qint64)> abrirInstalacion,
                             QWidget* padre = nullptr, AlarmasVelmoraServicio* servicio = nullptr,
                             VentanaAvisosVelmora* ventana = nullptr);

    const std::function<void(qint64)>& abrirInstalacion() const { return _abrirInstalacion; }
    VentanaFlotanteAvisosVelmora* ventanaFlotante() const { return _flotante; }
    // Pone la máscara a lo que ocupa la ventana.
    void ajustarMascara();

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void actualizar();

    std::function<void()> _abrirAlarmas;
    std::function<void(qint64)> _abrirInstalacion;
    AlarmasVelmoraServicio* _servicio;
    VentanaAvisosVelmora* _ventana;
    QPointer<VentanaFlotanteAvisosVelmora> _flotante;
};
