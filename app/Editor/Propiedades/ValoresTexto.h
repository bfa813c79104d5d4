#pragma once

// Los dos editores de listas de `ValorEnTexto` del panel de propiedades: los valores que un texto enseña en
// sus huecos "{clave}" (el de un texto y la etiqueta de una tubería) y los datos con nombre que una página
// HTML recibe. Ninguno toca el documento: cada uno entrega el texto y la lista nuevos a su dueño, que los
// aplica por el controlador en un solo cambio.

#include "ElegirFuente.h"
#include "FilasPropiedades.h"

#include "Diagrama/Documento/ValorEnTexto.h"

#include "app_export.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class Animacion;
class DesplegableEditor;
class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace Propiedades {

class Ayuda;
class BotonContorno;
class MiniBoton;

// ─── Las reglas, sin widgets ───────────────────────────────────────────────────────────────────

struct APP_EXPORT TextoYValores
{
    QString texto;
    QList<ValorEnTexto> valores;
};

// La clave de un valor nuevo: "V" y el menor entero desde 1 que no sea la clave de ninguno (comparando
// mayúsculas y minúsculas como distintas).
APP_EXPORT QString claveLibreValor(const QList<ValorEnTexto>& valores);
// Si el texto lleva el hueco "{clave}" tal cual.
APP_EXPORT bool huecoEnTexto(const QString& texto, const QString& clave);
// Añade la fuente con la clave libre, decimales automáticos, y su hueco al final del texto (tras un blanco
// si el texto no está vacío).
APP_EXPORT TextoYValores insertarValorTexto(const QString& texto, const QList<ValorEnTexto>& valores,
                                            const ReferenciaParametro& fuente);
// Quita el valor de esa posición y sus huecos del texto: primero " {clave}", después "{clave}". Las demás
// claves no cambian. Una posición fuera de la lista no cambia nada.
APP_EXPORT TextoYValores quitarValorTexto(const QString& texto, const QList<ValorEnTexto>& valores,
                                          int posicion);
// Los datos de una página con las fuentes elegidas añadidas, en el orden de la elección: se salta la que ya
// está (misma `clave` de fuente) o ya salió de esta elección; la clave es el nombre de la fuente recortado,
// o "V" en blanco, y si está tomada ese texto con "_2", "_3"… (el primero libre).
APP_EXPORT QList<ValorEnTexto> anadirDatosHtml(const QList<ValorEnTexto>& valores,
                                               const QList<ReferenciaParametro>& elegidas);

// ─── El editor de los valores de un texto ──────────────────────────────────────────────────────

struct APP_EXPORT EntradasValoresTexto
{
    QString texto;
    QList<ValorEnTexto> valores;
    // El texto y la lista nuevos, juntos: un solo cambio.
    std::function<void(const QString&, const QList<ValorEnTexto>&)> alCambiar;
    // Sin él, "Insertar valor" queda desactivado.
    ElegirFuente elegirFuente;
    // El título del bloque ("VALORES EN EL TEXTO"); la etiqueta de una tubería no lleva.
    std::optional<QString> titulo;
    // La ayuda mientras la lista está vacía.
    QString ayudaVacia;
};

// Las filas del editor para la lista de secciones del panel: su título (si lo hay) y el editor.
APP_EXPORT QList<FilaPropiedades> editorValoresTexto(const QString& clave, EntradasValoresTexto entradas);

// Una fila de valor: la marca "{clave}", el nombre de la fuente, los decimales y el botón de quitar. Si el
// texto no lleva su hueco, el borde va en el acento a media fuerza y el nombre explica qué falta.
class APP_EXPORT FilaValorTexto : public QWidget
{
    Q_OBJECT
public:
    explicit FilaValorTexto(QWidget* padre = nullptr);
    void fijar(const ValorEnTexto& valor, bool enTexto, std::function<void(std::optional<int>)> alDecimales,
               std::function<void()> alQuitar);
    bool enTexto() const { return _enTexto; }
    QLabel* marca() const { return _marca; }
    QLabel* nombre() const { return _nombre; }
    DesplegableEditor* decimales() const { return _decimales; }
    MiniBoton* quitar() const { return _quitar; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QLabel* _marca;
    QLabel* _nombre;
    DesplegableEditor* _decimales;
    MiniBoton* _quitar;
    bool _enTexto = true;
    std::optional<int> _decimalesActuales;
    std::function<void(std::optional<int>)> _alDecimales;
};

// La ayuda, una fila por valor y "Insertar valor".
class APP_EXPORT EditorValoresTexto : public QWidget
{
    Q_OBJECT
public:
    explicit EditorValoresTexto(QWidget* padre = nullptr);
    void fijar(EntradasValoresTexto entradas);
    QList<FilaValorTexto*> filas() const { return _filas; }
    QString ayuda() const;
    BotonContorno* insertar() const { return _insertar; }

private:
    QCoro::Task<void> anadir();

    EntradasValoresTexto _e;
    QVBoxLayout* _capa;
    Ayuda* _ayuda;
    QList<FilaValorTexto*> _filas;
    BotonContorno* _insertar;
};

// ─── El editor de los datos de una página HTML ─────────────────────────────────────────────────

struct APP_EXPORT EntradasDatosHtml
{
    QList<ValorEnTexto> valores;
    std::function<void(const QList<ValorEnTexto>&)> alCambiar;
    // Sin él, "Añadir parámetros" queda desactivado.
    ElegirFuentes elegirFuentes;
};

// Las filas del editor para la lista de secciones del panel: "DATOS EN VIVO" y el editor.
APP_EXPORT QList<FilaPropiedades> editorDatosHtml(const QString& clave, EntradasDatosHtml entradas);

// Un dato: su clave en el acento y monoespaciada, el equipo de la fuente en gris (si lo tiene) y quitar.
class APP_EXPORT FilaDatoHtml : public QWidget
{
    Q_OBJECT
public:
    explicit FilaDatoHtml(QWidget* padre = nullptr);
    void fijar(const ValorEnTexto& valor, std::function<void()> alQuitar);
    QLabel* clave() const { return _clave; }
    QLabel* equipo() const { return _equipo; }
    MiniBoton* quitar() const { return _quitar; }

private:
    QLabel* _clave;
    QLabel* _equipo;
    MiniBoton* _quitar;
};

// La ayuda, las filas (con más de 8 y la lista sin abrir, las 6 primeras y "Ver los n valores"; la lista
// crece o mengua en 260 ms) y "Añadir parámetros" con "Quitar todos". Abierta una vez, sigue abierta
// mientras exista el editor.
class APP_EXPORT EditorDatosHtml : public QWidget
{
    Q_OBJECT
public:
    static constexpr int duracionMs = 260;
    static constexpr int maximoPlegado = 8;
    static constexpr int filasPlegado = 6;

    explicit EditorDatosHtml(QWidget* padre = nullptr);
    void fijar(EntradasDatosHtml entradas);
    bool todos() const { return _todos; }
    QString ayuda() const;
    // Las filas a la vista (sin contar las que se están yendo).
    QList<FilaDatoHtml*> filas() const { return _filas; }
    QAbstractButton* verTodos() const { return _verTodos; }
    BotonContorno* anadir() const { return _anadir; }
    MiniBoton* quitarTodos() const { return _quitarTodos; }
    // El alto de la lista de filas ahora y al que va.
    int altoLista() const;
    int altoListaFinal() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    QCoro::Task<void> elegir();
    void reconstruir();
    void colocar();
    int altoNatural(int ancho) const;

    EntradasDatosHtml _e;
    bool _todos = false;
    Ayuda* _ayuda;
    QWidget* _lista;
    QList<FilaDatoHtml*> _filas;
    QAbstractButton* _verTodos;
    BotonContorno* _anadir;
    MiniBoton* _quitarTodos;
    QWidget* _pie;
    Animacion* _anim;
    int _altoDesde = 0;
    int _altoHasta = 0;
};

} // namespace Propiedades
