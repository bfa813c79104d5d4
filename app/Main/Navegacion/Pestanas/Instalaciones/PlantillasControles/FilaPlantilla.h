#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/PlantillaControles.h"

#include <QAbstractButton>
#include <QPoint>
#include <QWidget>

#include <functional>

class Animacion;
class Temporizador;
class QGraphicsOpacityEffect;

// Una etiqueta de la fila de una plantilla: un icono y el texto en un chip. Apagada, gris claro; con
// acción, en el acento sobre su tinte, con un chevrón al final, la mano del puntero y su ayuda.
class APP_EXPORT EtiquetaPlantilla final : public QWidget
{
    Q_OBJECT
public:
    EtiquetaPlantilla(IconoMaterial icono, QString texto, bool apagada, std::function<void()> alTocar,
                      QWidget* padre = nullptr);
    const QString& texto() const { return _texto; }
    bool apagada() const { return _apagada; }
    bool tocable() const { return static_cast<bool>(_alTocar); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    IconoMaterial _icono;
    QString _texto;
    bool _apagada;
    std::function<void()> _alTocar;
};

// El asa al principio de la fila: arrastra en cuanto el puntero pulsado se mueve.
class APP_EXPORT AsaPlantilla final : public QWidget
{
    Q_OBJECT
public:
    explicit AsaPlantilla(QWidget* padre = nullptr);
    QSize sizeHint() const override { return {28, 40}; }

signals:
    void movido(QPoint global);
    void soltado(QPoint global);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    bool _pulsada = false;
};

// La fila de una plantilla:
//
//   ┌──────────────────────────────────────────────────────────────────────┐
//   │ ⠿  (▦)  Nombre de la plantilla                                     ⋮ │ 68 de alto
//   │         [▣ Modelo] [☑ 4 parámetros] [🔗 3 equipos ›]                 │
//   └──────────────────────────────────────────────────────────────────────┘
//
// Tocarla la edita; la etiqueta de los equipos (si alguno la sigue) abre dónde se aplica. Se arrastra
// desde el asa en seguida o desde toda la fila tras 260 ms pulsada. Destacada entra en 250 ms y se va en
// 700; mientras se arrastra se pinta al 35 %.
class APP_EXPORT FilaPlantilla final : public QWidget
{
    Q_OBJECT
public:
    explicit FilaPlantilla(QWidget* padre = nullptr);

    void setPlantilla(const PlantillaControles& plantilla);
    const PlantillaControles& plantilla() const { return _plantilla; }
    void setDestacada(bool destacada);
    void setArrastrada(bool arrastrada);
    bool destacada() const { return _destacada; }
    bool arrastrada() const { return _arrastrada; }
    // El tinte de tener el puntero encima: el último punto que vio la fila ha de caer aún dentro de ella, que
    // al soltar un arrastre las filas cambian de sitio bajo un puntero quieto y a esas no les llega salida.
    bool encima() const;
    double opacidad() const;
    // De 0 (blanca) a 1 (el tinte del acento).
    double destaque() const;

    AsaPlantilla* asa() const { return _asa; }
    QAbstractButton* botonMenu() const { return _menu; }
    QList<EtiquetaPlantilla*> etiquetas() const;
    QSize sizeHint() const override { return {520, 68}; }

signals:
    void tocada();
    void usosPedidos();
    void menuPedido();
    // `desde`: el punto de la fila donde empezó, que la tarjeta flotante conserva bajo el puntero.
    void arrastreEmpezado(QPoint desde);
    void arrastreMovido(QPoint global);
    void arrastreSoltado(QPoint global);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    bool event(QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    void _colocar();
    void _reconstruirEtiquetas();

    PlantillaControles _plantilla;
    bool _encima = false;
    QPoint _puntero; // donde vio el puntero por última vez, en coordenadas de pantalla
    bool _destacada = false;
    bool _arrastrada = false;
    bool _arrastrando = false;
    bool _pulsada = false;
    QPoint _puntoPulsado;
    AsaPlantilla* _asa;
    QAbstractButton* _menu;
    QWidget* _etiquetas;
    Animacion* _animDestaque;
    Temporizador* _pulsacionLarga;
    QGraphicsOpacityEffect* _efecto = nullptr;
};

// Lo que pinta la tarjeta que va bajo el puntero al arrastrar: el icono y el nombre, girada un poco.
APP_EXPORT void pintarTarjetaArrastre(QPainter& p, const QRectF& caja, const QString& nombre);
