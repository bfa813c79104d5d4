#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class Animacion;
class EfectoShell;

// Las piezas pequeñas del editor de reglas de alarma: el título de sección, la fila que abre una elección, la
// pastilla, la fila con casilla y el aviso teñido.

// Título de sección en versalitas pequeñas, grises y en negrita, con las letras separadas.
APP_EXPORT QLabel* tituloEditorAlarma(const QString& texto, QWidget* padre = nullptr);
// Texto gris pequeño (un rótulo como "Durante" o una nota), con saltos de línea.
APP_EXPORT QLabel* notaEditorAlarma(const QString& texto, QWidget* padre = nullptr);

// Una elección: el icono (rojo con valor), el rótulo pequeño gris y el valor en negrita o el marcador en gris
// claro; un cheurón a la derecha. Sin acción el cheurón se aclara y la fila no responde.
class APP_EXPORT FilaEleccionAlarma final : public QAbstractButton
{
    Q_OBJECT
public:
    FilaEleccionAlarma(IconoMaterial icono, QString rotulo, QWidget* padre = nullptr);
    // El valor (nada: el marcador) y la acción (nada: deshabilitada).
    void fijar(std::optional<QString> valor, QString marcador, std::function<void()> accion);
    std::optional<QString> valor() const { return _valor; }
    QString marcador() const { return _marcador; }
    QString rotulo() const { return _rotulo; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    IconoMaterial _icono;
    QString _rotulo;
    std::optional<QString> _valor;
    QString _marcador;
    std::function<void()> _accion;
    bool _encima = false;
};

// Una pastilla redondeada con su texto: elegida, fondo rojo teñido con borde y texto rojos (el cambio en
// 180 ms); sin acción, al 45 % y sin responder.
class APP_EXPORT PastillaAlarma final : public QAbstractButton
{
    Q_OBJECT
public:
    PastillaAlarma(QString texto, QWidget* padre = nullptr);
    void fijar(bool elegida, std::function<void()> accion);
    bool elegida() const { return _elegida; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    bool _elegida = false;
    std::function<void()> _accion;
    Animacion* _anim;
};

// Una fila con casilla de 18 px (rellena de rojo con la marca blanca si está marcada, en 160 ms), el título
// en una línea con puntos suspensivos y un subtítulo gris opcional; responde la fila entera.
class APP_EXPORT FilaCasillaAlarma final : public QAbstractButton
{
    Q_OBJECT
public:
    FilaCasillaAlarma(QString titulo, QString subtitulo, bool marcada, std::function<void()> accion,
                      QWidget* padre = nullptr);
    bool marcada() const { return _marcada; }
    void fijarMarcada(bool marcada);
    QString titulo() const { return _titulo; }
    QString subtitulo() const { return _subtitulo; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    QString _titulo;
    QString _subtitulo;
    bool _marcada;
    bool _encima = false;
    Animacion* _anim;
};

// Un aviso: el icono de información y el texto sobre una caja teñida de rojo.
class APP_EXPORT AvisoEditorAlarma final : public QWidget
{
    Q_OBJECT
public:
    explicit AvisoEditorAlarma(QWidget* padre = nullptr);
    void fijarTexto(const QString& texto);
    QString texto() const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QLabel* _texto;
};

// Enseña y oculta un bloque del formulario fundiéndolo en `entrada` (y en `salida`, si la tiene): al
// enseñarse ocupa ya su sitio (el diálogo crece con su propia animación) y pasa de transparente a opaco; al
// ocultarse se desvanece y solo entonces deja su sitio. Sin animación de salida se oculta en seguida. Con el
// formulario fuera de la vista o con «Reducir movimiento», de golpe. Acabada la entrada, el bloque se pinta
// sin el efecto, igual que uno nuevo.
class APP_EXPORT FundidoAlarma final : public QObject
{
    Q_OBJECT
public:
    FundidoAlarma(QWidget* bloque, std::chrono::milliseconds entrada,
                  std::optional<std::chrono::milliseconds> salida = std::nullopt);
    void fijarVisible(bool visible);
    // Lo pedido (el bloque puede seguir a la vista mientras se desvanece).
    bool visible() const { return _visible; }
    double opacidad() const;
    bool animando() const;

private:
    void aplicar();

    QPointer<QWidget> _bloque;
    Animacion* _anim;
    // Es del bloque (setGraphicsEffect).
    QPointer<EfectoShell> _efecto;
    bool _visible = false;
    bool _conSalida;
};

// Fila de pastillas que salta de línea cuando no caben.
class APP_EXPORT FilaPastillasAlarma final : public QWidget
{
    Q_OBJECT
public:
    explicit FilaPastillasAlarma(QWidget* padre = nullptr);
    void anadir(QWidget* pastilla);
    void vaciar();
    QList<QWidget*> piezas() const { return _piezas; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    int colocar(int ancho, bool mover) const;
    QList<QWidget*> _piezas;
};
