#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <nlohmann/json.hpp>

class Animacion;

// Piezas de la lista de usuarios: el avatar con su inicial, la insignia "Admin", los botones cuadrados de
// la barra de búsqueda, el de solicitudes con su insignia de pendientes, la cabecera de una sección, la
// fila de un usuario con su menú y el indicador de carga.
namespace PiezasUsuarios {

// Círculo de 42 px con borde de 2: la foto de la URL recortada, o la inicial si no hay URL o no carga.
// Un administrador, sobre el rojo suave con el borde de marca al 30 %; los demás, en gris.
class APP_EXPORT UsuarioAvatar final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int lado = 42;
    UsuarioAvatar(QString url, QString inicial, bool esAdmin, QWidget* padre = nullptr);
    const QString& inicial() const { return _inicial; }
    // Se ve la foto (ya cargada), no la inicial.
    bool conFoto() const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QCoro::Task<> _cargar();
    QString _url;
    QString _inicial;
    bool _esAdmin;
};

// Píldora roja de marca con "Admin" en negrita de 10 del rojo suave.
class APP_EXPORT AdminBadge final : public QWidget
{
    Q_OBJECT
public:
    explicit AdminBadge(QWidget* padre = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
};

// Botón cuadrado de 44 px, gris claro con borde y radio 10, con el icono de 20 y su descripción emergente.
class APP_EXPORT BotonAccion : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int lado = 44;
    BotonAccion(IconoMaterial icono, const QString& descripcion, QWidget* padre = nullptr);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    bool encima() const { return _encima; }

private:
    IconoMaterial _icono;
    bool _encima = false;
};

// El botón de solicitudes pendientes: sobre su esquina de arriba a la derecha, 4 px por fuera, la insignia
// con la cuenta; con la cuenta en 0 se oculta (crece y se funde al volver). En reposo es un punto de 12 px;
// con el puntero encima, una píldora de 22 de alto con la cuenta ("99+" desde 100).
class APP_EXPORT BotonSolicitudes final : public BotonAccion
{
    Q_OBJECT
public:
    explicit BotonSolicitudes(QWidget* padre = nullptr);
    void setPendientes(int pendientes);
    int pendientes() const { return _pendientes; }
    // 0 oculta, 1 a la vista.
    double visibilidadInsignia() const;
    // El rectángulo de la insignia ahora (en coordenadas del botón), vacío si no se ve.
    QRectF rectInsignia() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    int _pendientes = 0;
    Animacion* _aparicion;
    Animacion* _apertura;
};

// Cabecera de sección: una barra roja de 4 × 18, el título y una píldora con la cuenta.
class APP_EXPORT CabeceraSeccion final : public QWidget
{
    Q_OBJECT
public:
    CabeceraSeccion(QString titulo, int cuenta, QWidget* padre = nullptr);
    const QString& titulo() const { return _titulo; }
    int cuenta() const { return _cuenta; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString _titulo;
    int _cuenta;
};

// Tarjeta redondeada que agrupa las filas de una sección; la de administradores lleva el borde de marca
// al 15 % y una sombra roja.
class APP_EXPORT TarjetaGrupo final : public QWidget
{
    Q_OBJECT
public:
    TarjetaGrupo(bool admins, QWidget* padre = nullptr);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    bool _admins;
};

// Fila de un usuario: avatar, nombre en negrita cortado con puntos suspensivos (con "Admin" detrás para un
// administrador), la empresa debajo y el botón de tres puntos de su menú. Pulsarla es "Editar".
class APP_EXPORT FilaUsuario final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int alto = 68;
    FilaUsuario(nlohmann::ordered_json fila, QString empresa, bool ultima, bool conPersonificar,
                QWidget* padre = nullptr);
    const nlohmann::ordered_json& fila() const { return _fila; }
    QString nombre() const;
    const QString& empresa() const { return _empresa; }
    bool conPersonificar() const { return _conPersonificar; }
    QAbstractButton* botonMenu() const { return _menu; }
    UsuarioAvatar* avatar() const { return _avatar; }
    // Abre el menú bajo su botón: "Editar", "Personificación" (si se ofrece) y "Eliminar".
    void abrirMenu();
    QSize sizeHint() const override;

signals:
    void editar();
    void personificar();
    void eliminar();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    nlohmann::ordered_json _fila;
    QString _empresa;
    bool _ultima;
    bool _conPersonificar;
    bool _encima = false;
    UsuarioAvatar* _avatar;
    AdminBadge* _insignia = nullptr;
    QAbstractButton* _menu;
};

// Indicador de carga circular en el rojo de marca.
class APP_EXPORT Cargando final : public QWidget
{
    Q_OBJECT
public:
    explicit Cargando(int lado = 40, QWidget* padre = nullptr);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    Animacion* _giro;
};

} // namespace PiezasUsuarios
