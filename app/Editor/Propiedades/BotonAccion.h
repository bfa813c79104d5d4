#pragma once

// Lo que hace un elemento al pulsarlo en el visor: "AL PULSAR" de los tipos que pueden hacer de botón
// (`seccionComoBoton`), la elección de la acción con el archivo que abre (`SelectorAccion`,
// `ArchivoDeBoton`) y la contraseña que la protege (`SeccionContrasena`). No guardan nada: cada cambio va a
// quien los usa, que lo escribe en su elemento como un paso.

#include "ElegirFuente.h"
#include "FilasPropiedades.h"

#include "Diagrama/Documento/AccionBoton.h"
#include "Diagrama/Documento/ArchivoBoton.h"
#include "Diagrama/Documento/ContrasenaBoton.h"

#include "app_export.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class Animacion;
class ClienteBackend;
class DesplegableEditor;
class EditorDiagramaController;
class QAbstractButton;
class QLabel;

namespace Propiedades {

class Ayuda;
class BotonContorno;
class ListaFilas;
class Interruptor;
class Segmentado;

// Abre el archivo como lo abre el visor.
using AbrirArchivoBoton = std::function<void(const ArchivoBoton&)>;

// Una pantalla que se ofrece como destino.
struct DestinoAccion
{
    QString id;
    QString nombre;
};

// La acción de "Actúa como botón" recién encendido: ir a una pantalla sin destino, en el diagrama.
APP_EXPORT AccionBoton accionNuevaBoton();
// El aviso bajo la elección: sin destino (ninguna pantalla del documento con su id) o sin archivo.
APP_EXPORT std::optional<QString> avisoAccion(const AccionBoton& accion,
                                              const QList<DestinoAccion>& pantallas);
// La línea bajo el nombre del archivo: la extensión en mayúsculas y, con tamaño, " · " y el legible.
APP_EXPORT QString lineaArchivoBoton(const ArchivoBoton& archivo);
// La acción de elegir la opción `valor` del desplegable ("pantalla:<id>", "volver" o "archivo").
APP_EXPORT AccionBoton accionElegida(const AccionBoton& actual, const QString& valor);

// El archivo de una acción "Abrir archivo": subiéndolo, sin él o con él (nombre, tipo, tamaño, "Abrir" y
// "Cambiar archivo"). Solo sube uno a la vez. Al pasar de un aspecto a otro se funde y cambia de alto en
// 220 ms.
class APP_EXPORT ArchivoDeBoton : public QWidget
{
    Q_OBJECT
public:
    explicit ArchivoDeBoton(QWidget* padre = nullptr);
    ~ArchivoDeBoton() override;
    void fijar(const std::optional<ArchivoBoton>& archivo, SubirArchivoBoton subir,
               std::function<void(ArchivoBoton)> alCambiar, AbrirArchivoBoton abrir);

    bool subiendo() const { return _subiendo; }
    // 0 subiendo, 1 sin archivo, 2 con archivo.
    int aspecto() const;
    BotonContorno* botonSubir() const { return _botonSubir; }
    QAbstractButton* botonAbrir() const { return _abrir; }
    QAbstractButton* botonCambiar() const { return _cambiar; }
    QLabel* nombre() const { return _nombre; }
    QLabel* linea() const { return _linea; }

    // "Subir archivo" y "Cambiar archivo".
    QCoro::Task<> _subir();
    // El alto del aspecto a la vista en el ancho de ahora (al que llega su cambio de alto).
    int altoNatural() const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void mostrarAspecto();

    std::optional<ArchivoBoton> _archivo;
    SubirArchivoBoton _subirArchivo;
    std::function<void(ArchivoBoton)> _alCambiar;
    AbrirArchivoBoton _abrirArchivo;
    bool _subiendo = false;
    // Los tres aspectos, uno a la vista: los ocultos no cuentan en el alto.
    QWidget* _aspectos[3];
    int _aspectoMostrado = -1;
    Animacion* _alto;
    int _altoDesde = 0;
    QWidget* _anillo;
    BotonContorno* _botonSubir;
    QLabel* _iconoTipo;
    QLabel* _nombre;
    QLabel* _linea;
    QAbstractButton* _abrir;
    QAbstractButton* _cambiar;
};

// "Al pulsar": el desplegable de las pantallas, "Volver atrás" y "Abrir archivo"; con un archivo, su caja,
// "Se abre en" y su ayuda; y el aviso de que el botón no hará nada.
class APP_EXPORT SelectorAccion : public QWidget
{
    Q_OBJECT
public:
    explicit SelectorAccion(QWidget* padre = nullptr);
    void fijar(const AccionBoton& accion, const QList<DestinoAccion>& pantallas, const QString& actual,
               std::function<void(AccionBoton)> alCambiar, SubirArchivoBoton subir, AbrirArchivoBoton abrir);

    DesplegableEditor* desplegable() const { return _desplegable; }
    ArchivoDeBoton* archivo() const { return _archivo; }
    Segmentado* modo() const { return _modo; }
    Ayuda* ayudaModo() const { return _ayudaModo; }
    // El aviso que se ve, o ninguno.
    std::optional<QString> textoAviso() const;
    bool conArchivo() const { return _conArchivo; }

private:
    void elegir(const QString& valor);
    void animarAlto();

    AccionBoton _accion;
    std::function<void(AccionBoton)> _alCambiar;
    QList<DestinoAccion> _pantallas;
    QString _actual;
    DesplegableEditor* _desplegable = nullptr;
    QWidget* _filaDesplegable;
    QWidget* _parteArchivo;
    ArchivoDeBoton* _archivo;
    Segmentado* _modo;
    Ayuda* _ayudaModo;
    QWidget* _aviso;
    QLabel* _textoAviso;
    bool _conArchivo = false;
    std::optional<QString> _avisoActual;
    Animacion* _alto;
    int _altoDesde = 0;
};

// "CONTRASEÑA": sin ella, la ayuda y "Proteger con contraseña"; con ella, la caja teñida con "Cambiar la
// contraseña", "Quitar la contraseña" y "No volver a pedirla al acertarla". Los dos aspectos se funden y
// cada uno mide lo suyo.
class APP_EXPORT SeccionContrasena : public QWidget
{
    Q_OBJECT
public:
    explicit SeccionContrasena(QWidget* padre = nullptr);
    void fijar(const std::optional<ContrasenaBoton>& contrasena,
               std::function<void(std::optional<ContrasenaBoton>)> alCambiar);

    bool protegida() const { return _contrasena.has_value(); }
    BotonContorno* proteger() const { return _proteger; }
    QAbstractButton* cambiar() const { return _cambiar; }
    QAbstractButton* quitar() const { return _quitar; }
    Interruptor* recordar() const { return _recordar; }

    // "Proteger con contraseña" o "Cambiar la contraseña": el diálogo y, con una contraseña, su registro.
    QCoro::Task<> _pedir();

private:
    std::optional<ContrasenaBoton> _contrasena;
    std::function<void(std::optional<ContrasenaBoton>)> _alCambiar;
    QWidget* _sin;
    QWidget* _con;
    BotonContorno* _proteger;
    QAbstractButton* _cambiar;
    QAbstractButton* _quitar;
    Interruptor* _recordar;
};

// La fila de la sección de la contraseña de un elemento (agrupa su propio bloque).
APP_EXPORT FilaPropiedades seccionContrasena(const QString& clave,
                                             const std::optional<ContrasenaBoton>& contrasena,
                                             std::function<void(std::optional<ContrasenaBoton>)> alCambiar);

// Las pantallas del documento del controlador, en su orden.
APP_EXPORT QList<DestinoAccion> destinosAccion(const EditorDiagramaController* controlador);

// Lo que necesita "AL PULSAR".
struct APP_EXPORT EntradasComoBoton
{
    std::optional<AccionBoton> accion;
    std::optional<ContrasenaBoton> contrasena;
    QPointer<EditorDiagramaController> controlador;
    std::function<void(std::optional<AccionBoton>)> alAccion;
    std::function<void(std::optional<ContrasenaBoton>)> alContrasena;
    // Vacía: ninguna.
    QString ayuda;
    SubirArchivoBoton subir;
    AbrirArchivoBoton abrir;
};

// `_SeccionComoBoton`: "AL PULSAR" con "Actúa como botón" y, encendido, la acción, la ayuda y la contraseña;
// al encenderlo o apagarlo cambia de alto en 220 ms.
class APP_EXPORT SeccionComoBoton : public QWidget
{
    Q_OBJECT
public:
    explicit SeccionComoBoton(QWidget* padre = nullptr);
    void fijar(const QString& clave, EntradasComoBoton entradas);
    ListaFilas* lista() const { return _lista; }

private:
    QList<FilaPropiedades> filas(const QString& clave) const;

    EntradasComoBoton _e;
    bool _activo = false;
    bool _fijada = false;
    ListaFilas* _lista;
    Animacion* _alto;
    int _altoDesde = 0;
};

// La fila de la sección para una lista del panel (agrupa sus propios bloques).
APP_EXPORT FilaPropiedades seccionComoBoton(const QString& clave, EntradasComoBoton entradas);

// "Abrir" de un archivo de botón desde el editor: con el cliente de la sesión, como en el visor.
APP_EXPORT AbrirArchivoBoton abrirArchivoBotonEditor(QPointer<QWidget> contexto,
                                                     QPointer<ClienteBackend> cliente);

} // namespace Propiedades
