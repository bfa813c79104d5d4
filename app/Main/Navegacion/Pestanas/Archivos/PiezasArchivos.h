#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QAbstractButton>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <vector>

class Animacion;

// Piezas de la pestaña de archivos: la tarjeta de una carpeta raíz, el menú de una tarjeta, los botones
// cuadrados de la tira de la ruta y el indicador de carga.
namespace PiezasArchivos {

// Esquina superior izquierda de un menú de `menu` abierto en `puntero` dentro de una ventana de `ventana`:
// a la derecha y debajo del puntero; a su izquierda si por la derecha se sale, encima si se sale por abajo,
// y nunca fuera por arriba ni por la izquierda.
APP_EXPORT QPointF posicionMenu(QPointF puntero, QSizeF menu, QSizeF ventana);

// Icono y color de la tesela de una carpeta sin portada, por su posición en la lista (módulo 5).
struct Tesela
{
    IconoMaterial icono;
    QRgb color;
};
APP_EXPORT Tesela teselaDe(int posicion);

// Tarjeta de una carpeta raíz: portada de 82 × 82 (o su tesela), nombre y descripción cortados con puntos
// suspensivos y el chevrón. Bajo el puntero se resalta en 180 ms.
//
//   ┌───┬──────────────────────────────────────────────────┐
//   │▌┌──────┐  Nombre…                                  › │  12 de relleno
//   │▌│portada│  Descripción…                               │  82 de alto la portada
//   │▌└──────┘                                              │
//   └───┴──────────────────────────────────────────────────┘
//   ▌: barra de acento de 3 px, solo bajo el puntero.
class APP_EXPORT TarjetaCarpetaRaiz final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ladoPortada = 82;
    static constexpr int relleno = 12;

    TarjetaCarpetaRaiz(nlohmann::ordered_json fila, int posicion, QWidget* padre = nullptr);

    const nlohmann::ordered_json& fila() const { return _fila; }
    QString nombre() const;
    QString descripcion() const;
    // Con portada: su `imagen` empieza por "http".
    bool conPortada() const;
    bool encima() const { return _encima; }
    // 0 en reposo, 1 resaltada.
    double resalte() const;
    QSize sizeHint() const override;

signals:
    void pulsada();
    // Clic secundario o pulsación larga: dónde, en coordenadas globales.
    void menuPedido(QPoint global);
    void encimaCambiado(bool encima);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;

private:
    QCoro::Task<> cargarPortada();
    void fijarEncima(bool encima);

    nlohmann::ordered_json _fila;
    int _posicion;
    bool _encima = false;
    Animacion* _resalte;
    QPoint _pulsadoEn;
    qint64 _pulsadoMs = -1;
    bool _largaHecha = false;
};

// Una entrada de un menú: la clave que devuelve, su icono, su texto y si es destructiva (en rojo).
struct APP_EXPORT EntradaMenu
{
    QString valor;
    IconoMaterial icono;
    QString texto;
    bool peligro = false;
};

// Menú de una tarjeta, dentro de la ventana: una capa transparente que lo cierra con un clic fuera y una
// tarjeta de 200 px de ancho con "Editar" y "Eliminar". Entra en 150 ms (fundido y escala desde su esquina).
class APP_EXPORT MenuCarpeta final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ancho = 200;

    // Lo abre en el overlay del navegador de `contexto`, en `global`; espera la entrada elegida ("editar",
    // "eliminar") o nada.
    static QCoro::Task<std::optional<QString>> elegir(QWidget* contexto, QPoint global);
    // Lo mismo con otras entradas, en su orden (una línea fina antes de "eliminar"); sin entradas, nada.
    static QCoro::Task<std::optional<QString>> elegir(QWidget* contexto, QPoint global,
                                                      std::vector<EntradaMenu> entradas);
    const std::vector<EntradaMenu>& entradas() const { return _entradas; }

    // La tarjeta del menú dentro de la capa.
    QRect tarjeta() const { return _tarjeta; }
    QRect rectEntrada(int fila) const;
    QSize tamanoTarjeta() const;

signals:
    void cerrado(std::optional<QString> valor);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    explicit MenuCarpeta(QWidget* padre);
    void colocar(QPoint local);
    void cerrar(std::optional<QString> valor);
    int entradaEn(QPoint p) const;

    std::vector<EntradaMenu> _entradas;
    QRect _tarjeta;
    int _encima = -1;
    bool _cerrado = false;
    Animacion* _entrada;
};

// Botón cuadrado de 40 × 40 con un icono; su texto es su ayuda emergente; se oscurece bajo el puntero.
class APP_EXPORT BotonCuadrado final : public QAbstractButton
{
    Q_OBJECT
public:
    BotonCuadrado(IconoMaterial icono, const QString& ayuda, QWidget* padre = nullptr);
    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    IconoMaterial _icono;
    bool _encima = false;
};

// Indicador de progreso que gira mientras se ve.
class APP_EXPORT CargandoArchivos final : public QWidget
{
    Q_OBJECT
public:
    explicit CargandoArchivos(int lado = 40, QWidget* padre = nullptr);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    Animacion* _giro;
};

} // namespace PiezasArchivos
