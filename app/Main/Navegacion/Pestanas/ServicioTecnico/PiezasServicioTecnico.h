#pragma once

#include "app_export.h"

#include "Editor/FormularioPublicado.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QToolButton>
#include <QWidget>

class Animacion;

// Los textos de resumen de un formulario: el de la lista ("2 secciones · 5 campos") y el de la cabecera
// ("5 campos · 3 obligatorios · genera PDF").
namespace ResumenFormulario {
APP_EXPORT QString deLista(const FormularioPublicado& formulario);
APP_EXPORT QString deCabecera(const FormularioPublicado& formulario);
// "9+" desde 10.
APP_EXPORT QString textoInsignia(int pendientes);
} // namespace ResumenFormulario

// Píldora azul de los formularios de dos partes: el icono de personas y, si no es compacta, "Colaborativo".
class APP_EXPORT ChipColaborativo : public QWidget
{
    Q_OBJECT
public:
    explicit ChipColaborativo(bool compacto, QWidget* padre = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    bool _compacto;
};

// La cabecera del formulario actual en la disposición de dos paneles:
//
//   ┌────┐ Nombre del formulario
//   │ ic │ 5 campos · 3 obligatorios · genera PDF  [Colaborativo]
//   └────┘
// Cambia de formulario con un fundido de 240 ms.
class APP_EXPORT CabeceraFormulario : public QWidget
{
    Q_OBJECT
public:
    explicit CabeceraFormulario(QWidget* padre = nullptr);
    void setFormulario(const FormularioPublicado& formulario, IconoMaterial icono);
    const QString& idFormulario() const { return _id; }
    QString resumen() const { return _resumen; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString _id;
    QString _nombre;
    QString _resumen;
    bool _colaborativo = false;
    IconoMaterial _icono;
    Animacion* _fundido;
    ChipColaborativo* _chip;
};

// Botón redondo blanco de la barra de marca con un glifo y, si se le da, la insignia ámbar de pendientes en
// su esquina de arriba a la derecha.
class APP_EXPORT BotonBarraServicio : public QToolButton
{
    Q_OBJECT
public:
    BotonBarraServicio(IconoMaterial icono, const QString& ayuda, QWidget* padre = nullptr);
    void setPendientes(int pendientes);
    int pendientes() const { return _pendientes; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    IconoMaterial _icono;
    int _pendientes = 0;
};

// El círculo que gira mientras carga.
class APP_EXPORT CargandoFormularios : public QWidget
{
    Q_OBJECT
public:
    explicit CargandoFormularios(int lado, QWidget* padre = nullptr);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    Animacion* _giro;
};

// Seis filas quietas de un cuadrado y dos barras cuyo gris late (1100 ms en cada sentido) mientras se ve.
class APP_EXPORT EsqueletoLista : public QWidget
{
    Q_OBJECT
public:
    explicit EsqueletoLista(QWidget* padre = nullptr);
    QSize sizeHint() const override;
    Animacion* latido() const { return _latido; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    Animacion* _latido;
};
