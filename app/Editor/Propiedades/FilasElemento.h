#pragma once

// Las filas propias de las propiedades de un elemento: las acciones de su cabecera, la fila de su grupo,
// la de la capa, los pares de campos numéricos del marco, la caja del hueco de contenedor y las filas de
// color de su caja.

#include "CamposPropiedades.h"

#include "app_export.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class MuestraColor;
class QLabel;
class QPushButton;

namespace Propiedades {

// Los botones de la cabecera de un elemento o de varios: guardarlo como plantilla (no el de un tipo
// desconocido), bloquear, duplicar, ponerlo en otras pantallas (según cuántas haya) y eliminar. Con varios,
// los textos hablan de todos ("Bloquear todos") y, si son un grupo entero, de guardar el grupo.
class APP_EXPORT AccionesElemento : public QWidget
{
    Q_OBJECT
public:
    struct Datos
    {
        bool bloqueado = false;
        int pantallas = 1;
        // Varios elementos (`bloqueado`: todos lo están) y si son un grupo entero.
        bool varios = false;
        bool grupoEntero = false;
        // Sin ella, no hay "Guardar como plantilla"; sin `guardarComoPlantilla`, está desactivado.
        bool conPlantilla = true;
        std::function<void()> guardarComoPlantilla;
        std::function<void()> alternarBloqueo;
        std::function<void()> duplicar;
        std::function<void()> ponerEnTodas;
        std::function<void()> ponerEnElegidas;
        std::function<void()> eliminar;
    };
    explicit AccionesElemento(QWidget* padre = nullptr);
    void fijar(const Datos& datos);
    // Nulo para un tipo que no se guarda como plantilla.
    Accion* plantilla() const { return _plantilla; }
    Accion* bloqueo() const { return _bloqueo; }
    Accion* duplicar() const { return _duplicar; }
    Accion* ponerEnTodas() const { return _todas; }
    Accion* ponerEnElegidas() const { return _elegidas; }
    Accion* eliminar() const { return _eliminar; }

private:
    QPointer<Accion> _plantilla;
    Accion* _bloqueo;
    Accion* _duplicar;
    Accion* _todas;
    Accion* _elegidas;
    Accion* _eliminar;
};

// «En el grupo «nombre»» con el botón "Sacar".
class APP_EXPORT FilaGrupo : public QWidget
{
    Q_OBJECT
public:
    explicit FilaGrupo(QWidget* padre = nullptr);
    void fijar(const QString& nombre, std::function<void()> sacar);
    QString texto() const;
    QPushButton* sacar() const { return _sacar; }

private:
    QLabel* _texto;
    QPushButton* _sacar;
    std::function<void()> _alSacar;
};

// "Capa" y los botones al fondo, bajar, subir y al frente.
class APP_EXPORT FilaCapa : public QWidget
{
    Q_OBJECT
public:
    struct Datos
    {
        std::function<void()> alFondo, bajar, subir, alFrente;
    };
    explicit FilaCapa(QWidget* padre = nullptr);
    void fijar(const Datos& datos);
    Accion* alFondo() const { return _alFondo; }
    Accion* bajar() const { return _bajar; }
    Accion* subir() const { return _subir; }
    Accion* alFrente() const { return _alFrente; }

private:
    Accion* _alFondo;
    Accion* _bajar;
    Accion* _subir;
    Accion* _alFrente;
};

// Dos campos numéricos en una fila, con 8 px entre ellos.
class APP_EXPORT ParCamposNumero : public QWidget
{
    Q_OBJECT
public:
    ParCamposNumero(QString etiquetaIzquierda, QString etiquetaDerecha, QWidget* padre = nullptr);
    CampoNumero* izquierdo() const { return _izquierdo; }
    CampoNumero* derecho() const { return _derecho; }

private:
    CampoNumero* _izquierdo;
    CampoNumero* _derecho;
};

// La caja de un elemento que está en un hueco de contenedor: qué hueco es y "Sacar".
class APP_EXPORT CajaHueco : public QWidget
{
    Q_OBJECT
public:
    explicit CajaHueco(QWidget* padre = nullptr);
    // `hueco`: el índice del hueco (se muestra contando desde 1).
    void fijar(int hueco, std::function<void()> sacar);
    QString texto() const;
    QPushButton* sacar() const { return _sacar; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QLabel* _texto;
    QPushButton* _sacar;
    std::function<void()> _alSacar;
};

// Una etiqueta y la muestra de un color (de 30 si no se dice otro tamaño) que abre el selector.
class APP_EXPORT FilaColor : public QWidget
{
    Q_OBJECT
public:
    FilaColor(QString etiqueta, bool permitirNinguno, int tamano = 30, QWidget* padre = nullptr);
    void fijar(std::optional<QRgb> color, std::function<void(std::optional<QRgb>)> alCambiar);
    MuestraColor* muestra() const { return _muestra; }

private:
    MuestraColor* _muestra;
    std::function<void(std::optional<QRgb>)> _alCambiar;
};

} // namespace Propiedades
