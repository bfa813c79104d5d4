#pragma once

#include "app_export.h"

#include "ReglasCarrusel.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QAbstractButton>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <functional>

class Animacion;
class QLabel;

// Las piezas pequeñas del gestor de carruseles.
namespace PiezasGestorCarrusel {

// Una de las dos opciones del diseño de la tarjeta de Inicio: borde rojo de 1,4, fondo rojo pálido y la
// marca si está elegida; borde tenue y fondo blanco si no. El cambio se anima en 180 ms.
class APP_EXPORT OpcionVariante : public QAbstractButton
{
    Q_OBJECT
public:
    OpcionVariante(QString titulo, QString subtitulo, IconoMaterial icono, QWidget* padre = nullptr);

    void setSeleccionada(bool si);
    bool seleccionada() const { return _seleccionada; }
    const QString& titulo() const { return _titulo; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString _titulo;
    QString _subtitulo;
    IconoMaterial _icono;
    bool _seleccionada = false;
    Animacion* _seleccion;
};

// El botón rojo de añadir una imagen; mientras sube enseña un anillo blanco de 16 px y no atiende.
class APP_EXPORT BotonAnadir : public QAbstractButton
{
    Q_OBJECT
public:
    explicit BotonAnadir(QWidget* padre = nullptr);

    void setSubiendo(bool si);
    bool subiendo() const { return _subiendo; }
    QSize sizeHint() const override { return {40, 36}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    bool _subiendo = false;
    Animacion* _giro;
};

// La vista previa: una tira de 44 px con la lista dos veces seguidas que se desplaza una copia entera cada
// 16 s, sin fin. Solo mueve un desplazamiento: las imágenes se decodifican una vez.
class APP_EXPORT CarruselMarquee : public QWidget
{
    Q_OBJECT
public:
    static constexpr double anchoElemento = 120;
    static constexpr int alto = 44;

    explicit CarruselMarquee(QStringList referencias, QWidget* padre = nullptr);
    ~CarruselMarquee() override;

    void setReferencias(QStringList referencias);
    const QStringList& referencias() const { return _referencias; }
    // El valor del ciclo (0 a 1) y el desplazamiento a la izquierda en ese momento.
    double valor() const;
    double desplazamiento() const;
    QSize sizeHint() const override { return {480, alto}; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QCoro::Task<> cargarDeRed(QString url);
    const QImage* imagen(const QString& referencia);

    QStringList _referencias;
    Animacion* _controller;
    QHash<QString, QImage> _cargadas;
};

// Una fila de imagen: el asa de arrastre, la miniatura de 68 × 46, el nombre y el botón de borrar. Entra con
// un fundido que sube desde el 12 % de su alto en 240 ms tras (índice mod 10) × 20 ms.
class APP_EXPORT ItemCarrusel : public QWidget
{
    Q_OBJECT
public:
    ItemCarrusel(ImagenCarrusel fila, int indice, std::function<void()> alEliminar, QWidget* padre = nullptr);
    ~ItemCarrusel() override;

    const ImagenCarrusel& fila() const { return _fila; }
    QWidget* asa() const { return _asa; }
    QAbstractButton* botonEliminar() const { return _eliminar; }
    QString nombre() const;
    double entrada() const;
    bool encima() const { return _hover; }

signals:
    // El asa se pulsa, se arrastra (en coordenadas de la ventana) y se suelta.
    void arrastreEmpezado(QPoint global);
    void arrastreMovido(QPoint global);
    void arrastreSoltado(QPoint global);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QCoro::Task<> cargarMiniatura();

    ImagenCarrusel _fila;
    int _indice;
    QWidget* _asa;
    QLabel* _miniatura;
    QLabel* _nombre;
    QAbstractButton* _eliminar;
    bool _hover = false;
    bool _arrastrando = false;
    Animacion* _entrada = nullptr;
    Animacion* _sombra;
};

} // namespace PiezasGestorCarrusel
