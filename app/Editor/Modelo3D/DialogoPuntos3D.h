#pragma once

// "Puntos de información": los puntos de valor de un modelo 3D puestos con un clic sobre el propio modelo
// (girando o andando por él) y su columna de tarjetas: etiqueta, mover, quitar, el valor vivo y el icono.
// Trabaja con su copia; el elemento no cambia hasta que quien lo abre recibe la lista de "Aplicar".

#include "app_export.h"

#include "Diagrama/Documento/Elemento3D.h"
#include "Diagrama/Visor3D/PuntosModelo3D.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AreaModelo3D;
class PildoraPuntos3D;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class SelectorModoVisor3D;
struct PuntoVisor3D;
namespace Propiedades {
class VistaIcono;
}

// El selector de fuentes del editor, la muestra de un valor (una fuente y sus decimales a un texto, o
// nada) y el selector de iconos (el icono de ahora a uno nuevo, o nada).
using ElegirFuentePunto3D = std::function<QCoro::Task<std::optional<ReferenciaParametro>>()>;
using TextoPruebaPunto3D =
    std::function<std::optional<QString>(const ReferenciaParametro&, std::optional<int>)>;
using ElegirIconoPunto3D = std::function<QCoro::Task<std::optional<QString>>(std::optional<QString> actual)>;

namespace DialogoPuntos3DTextos {
inline constexpr int ancho = 1100;
inline constexpr int anchoColumna = 300;
// El alto del cuerpo: alto de la ventana − 260, entre 320 y 620.
APP_EXPORT int alto(int altoVentana);
// Lo que se manda al visor de los puntos de trabajo: el texto de prueba de su fuente o "—", nada sin
// fuente, y su icono.
APP_EXPORT QList<PuntoVisor3D> puntosDialogo(const Elemento3D& elemento, const QList<PuntoModelo3D>& puntos,
                                             const TextoPruebaPunto3D& textoPrueba);
// El texto del botón del valor: "Mostrar un valor" sin fuente; con ella, su nombre o "Parámetro".
APP_EXPORT QString textoValor(const std::optional<ReferenciaParametro>& fuente);
} // namespace DialogoPuntos3DTextos

class DialogoPuntos3D;

// Una tarjeta de la columna: número, "Etiqueta", mover y quitar; el valor; el icono.
class APP_EXPORT TarjetaPunto3D final : public QWidget
{
    Q_OBJECT
public:
    TarjetaPunto3D(DialogoPuntos3D* dialogo, const QString& id, QWidget* padre = nullptr);
    void fijar(const PuntoModelo3D& punto, int numero, bool seleccionada, bool moviendo);

    const QString& id() const { return _id; }
    int numero() const { return _numero; }
    bool seleccionada() const { return _seleccionada; }
    QLineEdit* etiqueta() const { return _etiqueta; }
    QWidget* mover() const { return _mover; }
    QWidget* quitar() const { return _quitar; }
    QWidget* botonValor() const { return _valor; }
    QString textoValor() const;
    QWidget* quitarValor() const { return _quitarValor; }
    QWidget* botonIcono() const { return _icono; }
    QString textoIcono() const;
    QWidget* quitarIcono() const { return _quitarIcono; }
    // El icono vivo del botón del icono (oculto sin icono o con uno desconocido).
    Propiedades::VistaIcono* iconoVivo() const { return _vivo; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QPointer<DialogoPuntos3D> _dialogo;
    QString _id;
    int _numero = 0;
    bool _seleccionada = false;
    QLabel* _insignia;
    QLineEdit* _etiqueta;
    QWidget* _mover;
    QWidget* _quitar;
    QWidget* _valor;
    QWidget* _quitarValor;
    QWidget* _icono;
    Propiedades::VistaIcono* _vivo;
    QWidget* _quitarIcono;
};

// El cuerpo del diálogo: el área del modelo con su píldora y el selector Girar/Recorrer, y la columna.
class APP_EXPORT DialogoPuntos3D final : public QWidget
{
    Q_OBJECT
public:
    DialogoPuntos3D(const Elemento3D& elemento, ElegirFuentePunto3D elegirFuente,
                    TextoPruebaPunto3D textoPrueba, ElegirIconoPunto3D elegirIcono, QWidget* padre = nullptr);
    ~DialogoPuntos3D() override;

    const QList<PuntoModelo3D>& puntos() const { return _estado.puntos; }
    const std::optional<QString>& seleccionado() const { return _estado.seleccionado; }
    const std::optional<QString>& moviendo() const { return _estado.moviendo; }
    bool modoRecorrido() const { return _modoRecorrido; }
    // El visor o el recorrido que se ve ahora.
    QWidget* vista() const;
    QList<TarjetaPunto3D*> tarjetas() const { return _tarjetas; }
    QLabel* vacia() const { return _vacia; }
    QString textoPildora() const;
    SelectorModoVisor3D* selector() const { return _selector; }

    void _alColocar(Vector3 posicion, Vector3 normal);
    void _seleccionar(const QString& id);
    void _mover(const QString& id);
    void _quitar(const QString& id);
    void _cambiarEtiqueta(const QString& id, const QString& etiqueta);
    QCoro::Task<> _elegirValor(QString id);
    void _quitarValor(const QString& id);
    QCoro::Task<> _elegirIcono(QString id);
    void _quitarIcono(const QString& id);
    void _fijarModo(bool recorrido);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void cambiarPunto(const QString& id, const std::function<PuntoModelo3D(const PuntoModelo3D&)>& cambio);
    void crearVista();
    void actualizar(bool pildora);
    void rehacerTarjetas();

    Elemento3D _elemento;
    ElegirFuentePunto3D _elegirFuente;
    TextoPruebaPunto3D _textoPrueba;
    ElegirIconoPunto3D _elegirIconoFn;
    EstadoPuntos3D _estado;
    bool _modoRecorrido = false;
    AreaModelo3D* _area;
    QPointer<QWidget> _vista;
    PildoraPuntos3D* _pildora;
    SelectorModoVisor3D* _selector;
    QScrollArea* _columna;
    QWidget* _listaTarjetas;
    QVBoxLayout* _capa;
    QLabel* _vacia;
    QList<TarjetaPunto3D*> _tarjetas;
};

// Abre "Puntos de información" y da la lista de "Aplicar", o nada si se cancela o se descarta.
APP_EXPORT QCoro::Task<std::optional<QList<PuntoModelo3D>>>
editarPuntosModelo3D(QWidget* contexto, ElegirFuentePunto3D elegirFuente, Elemento3D elemento,
                     TextoPruebaPunto3D textoPrueba, ElegirIconoPunto3D elegirIcono = {});
