#pragma once

#include "app_export.h"

#include "PasosTarjetaForm.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/GuardadoInstalaciones/Instalaciones.h"

#include <QAbstractButton>
#include <QHash>
#include <QSet>
#include <QWidget>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

class Animacion;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// Reglas del paso de accesos, sin widgets: los derechos que van juntos y los textos que se enseñan.
namespace ReglasAccesos {

enum class Derecho
{
    verAlarmas,
    verControles,
    modificarControles,
    verActividad
};
// Cambia un derecho: quitar "ver controles" quita "modificar controles" y poner este pone aquel.
APP_EXPORT void alternar(AccesoDirecto& acceso, Derecho derecho);
APP_EXPORT bool tiene(const AccesoDirecto& acceso, Derecho derecho);
// Con alguna de las tres restricciones de datos puesta.
APP_EXPORT bool restringido(const AccesoDirecto& acceso);
// "2 tipos de alarma · alarmas de 30 días · gráficas de 1 día", o "Sin restricciones".
APP_EXPORT QString resumenPolitica(const AccesoDirecto& acceso);
// Minutos como días, horas o minutos: "1 día", "3 h", "90 min".
APP_EXPORT QString duracion(int minutos);
// "Dar acceso a 1 usuario", "Dar acceso a 3 usuarios".
APP_EXPORT QString accionAcceso(int cuenta);
// "1 usuario", "0 usuarios".
APP_EXPORT QString cuentaUsuarios(int cuenta);

} // namespace ReglasAccesos

// Foto redonda de un usuario (de la red) o, sin ella, la inicial en rojo de marca sobre un rojo muy claro.
class APP_EXPORT AvatarAcceso : public QWidget
{
    Q_OBJECT
public:
    AvatarAcceso(QString nombre, QString url, int diametro, QWidget* padre = nullptr);
    // La letra que se ve sin foto: la primera del nombre en mayúscula, o "?".
    QString inicial() const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QCoro::Task<> _cargar();
    QString _nombre;
    QString _url;
};

// Chip de un derecho: rojo de marca con su marca blanca encendido, gris claro apagado (180 ms).
class APP_EXPORT ChipDerecho : public QAbstractButton
{
    Q_OBJECT
public:
    ChipDerecho(QString texto, bool encendido, QWidget* padre = nullptr);
    void setEncendido(bool encendido);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    Animacion* _color;
};

// Selector de usuarios del paso: buscador sin acentos por nombre y correo, elección de varios y el botón
// que los da. Se cierra con la lista elegida (ids, en el orden dado) o sin nada.
class APP_EXPORT PickerUsuariosDialog : public QWidget
{
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    PickerUsuariosDialog(QList<Json> usuarios, QString titulo, std::function<QString(int)> accion,
                         QWidget* padre = nullptr);

    // Los usuarios que casan con la búsqueda, en el orden dado.
    QList<Json> filtrados() const;
    void setBusqueda(const QString& texto);
    void alternar(const QString& id);
    const QSet<QString>& elegidos() const { return _elegidos; }
    // Los usuarios elegidos, en el orden dado.
    QList<Json> resultado() const;
    QLineEdit* buscador() const { return _buscador; }
    QPushButton* boton() const { return _boton; }

    // Lo abre sobre la ventana y espera: las filas elegidas, o nada si se cierra sin elegir.
    static QCoro::Task<std::optional<QList<Json>>>
    elegirEn(QWidget* contexto, QList<Json> usuarios, QString titulo, std::function<QString(int)> accion);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void _rellenar();
    void _actualizarBoton();

    QList<Json> _usuarios;
    std::function<QString(int)> _accion;
    QString _consulta;
    QSet<QString> _elegidos;
    mutable std::optional<QHash<QString, QString>> _indice;
    QLineEdit* _buscador;
    QVBoxLayout* _lista;
    QPushButton* _boton;
};

// El paso de accesos: acceso directo con sus derechos y su política, carpetas y la nota de administradores.
class APP_EXPORT PasoAccesos : public PasoTarjetaWidget
{
    Q_OBJECT
public:
    explicit PasoAccesos(TarjetaFormScreen* asistente);
    void refrescar() override;
    // Pide los usuarios, abre el selector y añade los elegidos.
    QCoro::Task<> anadirAcceso();

private:
    void _construir();
    QString _firma() const;

    QWidget* _cuerpo = nullptr;
    QString _firmaHecha;
};
