#pragma once

// El diálogo "Mapa y pines" (`editarMapa`): el encuadre del mapa de un elemento y sus pines a la vez, a
// las proporciones del propio elemento, para que lo que se encuadra aquí sea lo que se ve en el diagrama.
// No toca el documento: devuelve el centro, el zoom y los pines nuevos a quien lo abre.

#include "app_export.h"

#include "Editor/Mapa/CuentasMapa.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ClienteBackend;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class VistaMapa;

// El selector de fuentes del editor: la fuente elegida, o ninguna si se cancela.
using ElegirFuenteMapa = std::function<QCoro::Task<std::optional<ReferenciaParametro>>()>;

// La lectura de las instalaciones con ubicación que ofrece "Añadir instalación".
using LecturaUbicaciones = QCoro::Task<ResultadoBackend<QList<UbicacionInstalacion>>>;
using LeerUbicaciones = std::function<LecturaUbicaciones()>;

class DialogoMapa;

// La tarjeta de un pin en la columna del diálogo: número, "Nombre", quitar, la línea de la instalación,
// el botón del icono y, sin icono, las seis muestras de color o, con él, el menú de su estado.
class APP_EXPORT TarjetaPin : public QWidget
{
    Q_OBJECT
public:
    TarjetaPin(DialogoMapa* dialogo, QWidget* padre = nullptr);
    // La muestra otra vez para ese pin en esa posición; el campo toma la etiqueta si difiere de su texto.
    void fijar(const PinMapa& pin, int numero, bool seleccionada);

    const QString& id() const { return _id; }
    int numero() const { return _numero; }
    bool seleccionada() const { return _seleccionada; }
    QLineEdit* nombre() const { return _nombre; }
    QWidget* quitar() const { return _quitar; }
    QWidget* botonIcono() const { return _botonIcono; }
    // El texto del botón del icono ("Icono: …" o "Usar un icono").
    QString textoIcono() const;
    QWidget* quitarIcono() const { return _quitarIcono; }
    // Las muestras de color (vacío con icono) y la marcada, si alguna.
    QList<QWidget*> muestras() const;
    std::optional<int> muestraMarcada() const;
    QWidget* botonEstado() const { return _botonEstado; }
    QString textoBotonEstado() const;
    QWidget* quitarEstado() const { return _quitarEstado; }
    QLabel* lineaInstalacion() const { return _instalacion; }

    // Las dos entradas del menú del estado.
    QCoro::Task<> _estadoParametro();
    void _estadoAlarmas();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QCoro::Task<> _elegirIcono();
    void _abrirMenuEstado();
    std::optional<PinMapa> _pin() const;

    QPointer<DialogoMapa> _dialogo;
    QString _id;
    int _numero = 0;
    bool _seleccionada = false;
    QLabel* _circulo;
    QLineEdit* _nombre;
    QWidget* _quitar;
    QLabel* _instalacion;
    QLabel* _iconoInstalacion;
    QWidget* _botonIcono;
    QWidget* _quitarIcono;
    QWidget* _filaColores;
    QList<QWidget*> _muestras;
    QWidget* _filaEstado;
    QWidget* _botonEstado;
    QWidget* _quitarEstado;
};

// El contenido del diálogo: el mapa a las proporciones del elemento y la columna de las tarjetas.
class APP_EXPORT DialogoMapa : public QWidget
{
    Q_OBJECT
public:
    DialogoMapa(std::shared_ptr<const ElementoMapa> elemento, LeerUbicaciones leer,
                ElegirFuenteMapa elegirFuente, QWidget* padre = nullptr);
    ~DialogoMapa() override;

    const QList<PinMapa>& pines() const { return _pines; }
    const std::optional<QString>& seleccionado() const { return _seleccionado; }
    double escala() const { return _escala; }
    bool mapaListo() const { return _listo; }
    VistaMapa* mapa() const { return _mapa; }
    QList<TarjetaPin*> tarjetas() const { return _tarjetas; }
    QWidget* marcador(const QString& id) const;
    QWidget* botonInstalacion() const { return _botonInstalacion; }
    QWidget* botonEncuadrar() const { return _botonEncuadrar; }
    const ElegirFuenteMapa& elegirFuente() const { return _elegirFuente; }

    // Las acciones del diálogo (las mismas que sus botones y gestos).
    void _anadirEn(QPointF punto);
    void _irA(const QString& id);
    void _seleccionar(const QString& id);
    bool _empezarArrastre(const QString& id, QPointF global);
    void _arrastrar(QPointF global);
    void _soltar();
    QCoro::Task<> _anadirInstalacion();
    void _encuadrarTodos();
    void _cambiarPin(const PinMapa& pin);
    void _quitarPin(const QString& id);
    ResultadoMapa _aplicar() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void _colocarMapa();
    void _rehacerMarcadores();
    void _rehacerTarjetas();

    std::shared_ptr<const ElementoMapa> _elemento;
    LeerUbicaciones _leer;
    ElegirFuenteMapa _elegirFuente;
    QList<PinMapa> _pines;
    std::optional<QString> _seleccionado;
    double _escala = 1;
    bool _listo = false;
    std::optional<QString> _arrastrado;
    QPointF _agarre;
    QWidget* _areaMapa;
    VistaMapa* _mapa;
    QWidget* _nota;
    QWidget* _botonInstalacion;
    QWidget* _botonEncuadrar;
    QScrollArea* _desplazable;
    QWidget* _listaTarjetas;
    QVBoxLayout* _capaTarjetas;
    QLabel* _vacio;
    QList<TarjetaPin*> _tarjetas;
    QList<QWidget*> _marcadores;
};

// El contenido del selector de instalaciones: el girador mientras lee, su mensaje o la búsqueda y la lista.
class APP_EXPORT ListaInstalaciones : public QWidget
{
    Q_OBJECT
public:
    ListaInstalaciones(std::shared_ptr<LecturaUbicaciones> lectura, QSet<qint64> enMapa,
                       std::function<void(UbicacionInstalacion)> alElegir, QWidget* padre = nullptr);

    bool cargando() const { return !_respuesta; }
    std::optional<QString> mensaje() const;
    QLineEdit* campo() const { return _campo; }
    // Las filas a la vista y el subtítulo de cada una ("Ya está en el mapa" o vacío).
    QList<QWidget*> filas() const;
    static QString subtitulo(const QWidget* fila);

private:
    QCoro::Task<> _leer(std::shared_ptr<LecturaUbicaciones> lectura);
    void _reconstruir();

    QSet<qint64> _enMapa;
    std::function<void(UbicacionInstalacion)> _alElegir;
    std::optional<ResultadoBackend<QList<UbicacionInstalacion>>> _respuesta;
    QLineEdit* _campo = nullptr;
    QVBoxLayout* _capa;
    QWidget* _cuerpo = nullptr;
};

namespace EditarMapa {
// "Añadir instalación": la elegida (también una que ya está en el mapa) o nada si se cancela.
APP_EXPORT QCoro::Task<std::optional<UbicacionInstalacion>>
_elegirInstalacion(QWidget* contexto, std::shared_ptr<LecturaUbicaciones> lectura, QSet<qint64> enMapa);
// Las instalaciones con ubicación, con `DiagramaRepositorio::instalacionesConUbicacion` sobre el cliente.
APP_EXPORT LecturaUbicaciones leerUbicaciones(QPointer<ClienteBackend> cliente);
} // namespace EditarMapa

// Abre "Mapa y pines" para el elemento; las instalaciones se leen con `leer` (sin él, "Añadir instalación"
// queda desactivado). Nada si se cancela o se descarta.
APP_EXPORT QCoro::Task<std::optional<ResultadoMapa>> editarMapa(QWidget* contexto, LeerUbicaciones leer,
                                                                ElegirFuenteMapa elegirFuente,
                                                                std::shared_ptr<const ElementoMapa> elemento);
// Lo mismo, leyendo con `DiagramaRepositorio::instalacionesConUbicacion` sobre ese cliente.
APP_EXPORT QCoro::Task<std::optional<ResultadoMapa>> editarMapa(QWidget* contexto,
                                                                QPointer<ClienteBackend> cliente,
                                                                ElegirFuenteMapa elegirFuente,
                                                                std::shared_ptr<const ElementoMapa> elemento);

Q_DECLARE_METATYPE(UbicacionInstalacion)
