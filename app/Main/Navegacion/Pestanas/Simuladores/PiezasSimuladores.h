#pragma once

#include "app_export.h"

#include "Simulador.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

class Animacion;
class BibliotecaHtmlRepositorio;

// Las piezas que dibuja la pestaña de simuladores.
namespace PiezasSimuladores {

// Un botón de icono redondo con su descripción emergente.
class APP_EXPORT BotonIcono final : public QWidget
{
    Q_OBJECT
public:
    BotonIcono(IconoMaterial icono, QString descripcion, std::function<void()> accion,
               QWidget* padre = nullptr);
    QSize sizeHint() const override { return {40, 40}; }
    void pulsar();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    IconoMaterial _icono;
    std::function<void()> _accion;
    bool _encima = false;
};

// Un botón con icono y texto: plano (de texto) o relleno de la marca (el flotante de subir).
class APP_EXPORT BotonTexto final : public QWidget
{
    Q_OBJECT
public:
    BotonTexto(IconoMaterial icono, QString texto, bool relleno, std::function<void()> accion,
               QWidget* padre = nullptr);
    const QString& texto() const { return _texto; }
    QSize sizeHint() const override;
    void pulsar();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    IconoMaterial _icono;
    QString _texto;
    bool _relleno;
    std::function<void()> _accion;
};

// El indicador de carga de la lista: el arco circular que gira.
class APP_EXPORT CargandoSimuladores final : public QWidget
{
    Q_OBJECT
public:
    explicit CargandoSimuladores(QWidget* padre = nullptr);
    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    Animacion* _giro;
};

// La vista de un mensaje: icono en un azulejo, título, texto y, si lo hay, un botón.
class APP_EXPORT MensajeSimuladores final : public QWidget
{
    Q_OBJECT
public:
    MensajeSimuladores(IconoMaterial icono, QString titulo, QString texto, QWidget* boton,
                       QWidget* padre = nullptr);
    const QString& titulo() const { return _titulo; }

private:
    QString _titulo;
};

// La tarjeta de un simulador: miniatura, nombre, descripción, versión y fecha; para el administrador, el
// menú "Más". Sube 3 px bajo el puntero (200 ms) y entra al aparecer (380 ms + 45 por posición).
class APP_EXPORT TarjetaSimulador final : public QWidget
{
    Q_OBJECT
public:
    TarjetaSimulador(Simulador simulador, int posicion, bool admin, BibliotecaHtmlRepositorio* html,
                     QWidget* padre = nullptr);

    const Simulador& simulador() const { return _s; }
    bool conImagen() const { return !_imagen.isNull(); }
    double entrada() const;
    double encima() const;
    QWidget* botonMas() const { return _mas; }

    std::function<void()> alAbrir;
    // "editar", "miniatura" o "retirar".
    std::function<void(const QString& accion)> alMenu;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void cargarImagen();
    void abrirMenu();

    Simulador _s;
    QPointer<BibliotecaHtmlRepositorio> _html;
    QImage _imagen;
    Animacion* _entrada;
    Animacion* _encima;
    Animacion* _fundido;
    BotonIcono* _mas = nullptr;
};

// La rejilla de las tarjetas de un grupo: columnas según el ancho, 14 px entre celdas, celdas 0,98 veces tan
// altas como anchas.
class APP_EXPORT RejillaSimuladores final : public QWidget
{
    Q_OBJECT
public:
    explicit RejillaSimuladores(QWidget* padre = nullptr);
    void anadir(TarjetaSimulador* tarjeta);
    int columnas() const { return _columnas; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void colocar();

    QList<TarjetaSimulador*> _tarjetas;
    int _columnas = 1;
};

} // namespace PiezasSimuladores
