#pragma once

// Los bloques plegables del panel de propiedades: el estado recordado de los bloques plegados
// (`EstadoSecciones`, uno para todo el proceso), la fila de título que pliega (`TituloDesplegable`), el
// bloque (`SeccionDesplegable`) y la lista que muestra una lista agrupada conservando los widgets de sus
// filas (`ListaFilas`, que es también la lista `Secciones` de las secciones con bloques propios).

#include "FilasPropiedades.h"

#include "Diagrama/Documento/ElementoDiagrama.h"

#include "app_export.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class AlmacenCajas;
class Animacion;
class QVBoxLayout;

namespace Propiedades {

// Los títulos de los bloques plegados, compartidos por todos los paneles, tipos y diagramas (la clave es
// solo el título), guardados en la caja "diagrama_editor_preferencias" bajo "seccionesCerradas". Todos
// los bloques empiezan desplegados. La caja sale de un almacén que se inyecta (el de la aplicación por
// defecto); sin almacén no se lee ni se escribe nada y el plegado vive solo en memoria.
class APP_EXPORT EstadoSecciones : public QObject
{
    Q_OBJECT
public:
    static inline const QString nombreCaja = QStringLiteral("diagrama_editor_preferencias");
    static inline const QString claveCerradas = QStringLiteral("seccionesCerradas");

    static EstadoSecciones& instancia();

    // Cambia de almacén (nulo: solo en memoria) y vuelve a empezar: nada plegado y sin cargar.
    void usarAlmacen(AlmacenCajas* almacen);
    void usarAlmacenDeLaAplicacion();

    // Lee una vez por ejecución los títulos guardados (no hay que esperarla: la caja se abre en el acto).
    void cargar();
    bool abierta(const QString& titulo) const { return !_cerradas.contains(titulo); }
    // Pliega o despliega, avisa y guarda la lista entera.
    void alternar(const QString& titulo);
    const QStringList& cerradas() const { return _cerradas; }
    // Sube tras cada carga que leyó una lista y tras cada alternar.
    int cambios() const { return _cambios; }

signals:
    void cambiado();

private:
    EstadoSecciones() = default;
    void guardar();

    QStringList _cerradas;
    int _cambios = 0;
    bool _cargado = false;
    bool _conAlmacen = true;
    QPointer<AlmacenCajas> _almacen;
};

// La fila de título de un bloque: el texto en 11 px negrita con un chevrón de 18 que gira a la derecha
// al plegarse; gris en reposo y gris oscuro con un fondo claro bajo el puntero. Un clic en cualquier
// punto de la fila llama a `alPulsar`.
class APP_EXPORT TituloDesplegable : public QWidget
{
    Q_OBJECT
public:
    TituloDesplegable(QString titulo, bool desplegado, std::function<void()> alPulsar,
                      QWidget* padre = nullptr);
    void fijar(const QString& titulo, bool desplegado);
    QString titulo() const { return _titulo; }
    bool desplegado() const { return _desplegado; }
    bool encima() const { return _encima; }
    // Giro del chevrón: 0 desplegado, 1 plegado (un cuarto de vuelta a la izquierda).
    double giro() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    QString _titulo;
    bool _desplegado;
    bool _encima = false;
    std::function<void()> _alPulsar;
    Animacion* _animEncima;
    Animacion* _animGiro;
};

class SeccionDesplegable;

// Una lista agrupada a la vista: columna de filas sueltas y bloques. Mientras una clave sigue en la
// lista su widget se conserva y solo se pone al día; las que salen se borran más tarde (puede estar
// corriendo el evento de uno de sus botones).
class APP_EXPORT ListaFilas : public QWidget
{
    Q_OBJECT
public:
    explicit ListaFilas(QWidget* padre = nullptr);
    void mostrar(const QList<ElementoLista>& elementos);
    // Agrupa y muestra.
    void mostrarFilas(const QList<FilaPropiedades>& filas) { mostrar(agruparSecciones(filas)); }
    // El widget de la fila o del bloque con esa clave, o nulo.
    QWidget* widget(const QString& clave) const { return _widgets.value(clave); }
    SeccionDesplegable* seccion(const QString& titulo) const;
    QStringList claves() const { return _orden; }
    // Cuántos widgets se crearon desde el principio (para ver que una reconstrucción no crea de más).
    int creados() const { return _creados; }

private:
    QVBoxLayout* _capa;
    QHash<QString, QWidget*> _widgets;
    QHash<QString, const char*> _tipos;
    QStringList _orden;
    int _creados = 0;
};

// Un bloque plegable: su cabecera (el título que pliega y, detrás, las acciones de la fila de título) y
// su cuerpo, que al plegarse o desplegarse cambia de alto en 260 ms y se funde en 200 ms.
class APP_EXPORT SeccionDesplegable : public QWidget
{
    Q_OBJECT
public:
    explicit SeccionDesplegable(QString titulo, QWidget* padre = nullptr);
    void mostrar(const BloquePropiedades& bloque);
    QString titulo() const { return _titulo; }
    bool desplegada() const { return _desplegada; }
    TituloDesplegable* cabecera() const { return _cabecera; }
    // Las acciones de la cabecera (el widget de la fila de título), o nulo.
    QWidget* acciones() const { return _acciones; }
    ListaFilas* cuerpo() const { return _cuerpo; }
    // Alto del cuerpo a la vista ahora (0 plegado, mientras se anima, lo que toca).
    int altoCuerpo() const;

private:
    void aplicarEstado(bool animar);
    void alPaso();

    QString _titulo;
    bool _desplegada = true;
    TituloDesplegable* _cabecera;
    QWidget* _filaCabecera;
    QWidget* _acciones = nullptr;
    const char* _tipoAcciones = "";
    QWidget* _recorte;
    ListaFilas* _cuerpo;
    Animacion* _anim;
};

// `Secciones`: una fila que agrupa sus propias filas en bloques (lleva la marca de las secciones con
// bloques propios, así que queda fuera de todo bloque de la lista en la que está).
APP_EXPORT FilaPropiedades filaSecciones(const QString& clave, std::function<QList<FilaPropiedades>()> filas);

// La sección con bloques propios de un elemento de tipo E: una sola fila `Secciones` (de clave `clave`) con
// las filas que da `filas` para él; ninguna si el elemento es de otro tipo.
template <class E, class Filas>
QList<FilaPropiedades> seccionDelTipo(const QString& clave, const PunteroElemento& elemento, Filas filas)
{
    auto propio = std::dynamic_pointer_cast<const E>(elemento);
    if (!propio)
        return {};
    return {filaSecciones(clave, [propio, filas] { return filas(propio); })};
}

} // namespace Propiedades
