#pragma once

#include "app_export.h"

#include "TarjetaQr.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class BotonDialogoPrincipal;
class CodigosQrRepositorio;
class QAbstractButton;
class QLineEdit;
class QScrollArea;
class QSlider;
class QVBoxLayout;
class VistaPreviaTarjeta;

namespace PaginaTarjetaPiezas {
class Pestanas;
class Segmentos;
class ImagenTarjeta;
class Interruptor;
class FilaColor;
} // namespace PaginaTarjetaPiezas
class DesplegableEditor;

// La página del editor de una tarjeta de presentación: la barra (cerrar, el título, "Listo"), las pestañas
// "Datos" y "Diseño" con la vista previa a la derecha (ventana de 900 o más de ancho) o como tercera pestaña
// "Vista previa" (más estrecha). Trabaja sobre una copia de la tarjeta; al terminar pasa a `alTerminar` la
// tarjeta editada ("Listo") o nada (cerrar).
class APP_EXPORT PaginaTarjetaQr : public QWidget
{
    Q_OBJECT
public:
    PaginaTarjetaQr(const TarjetaQr& tarjeta, std::optional<QString> codigo,
                    CodigosQrRepositorio* repositorio, QWidget* padre = nullptr);
    ~PaginaTarjetaQr() override;

    void alTerminar(std::function<void(std::optional<TarjetaQr>)> f) { _alTerminar = std::move(f); }

    // La tarjeta de trabajo.
    const TarjetaQr& tarjeta() const { return _t; }

    static constexpr int anchoDosColumnas = 900;
    static constexpr int anchoColumna = 480;
    bool dosColumnas() const { return _dosColumnas; }
    QStringList pestanas() const;
    int pestanaActual() const;
    void elegirPestana(int indice);
    // La fila de las pestañas (se pulsan por su posición: cada una ocupa una parte igual del ancho).
    QWidget* barraPestanas() const;

    BotonDialogoPrincipal* botonListo() const { return _listoBoton; }
    QAbstractButton* botonCerrar() const { return _cerrarBoton; }
    // El campo de un dato ("bio" es un QPlainTextEdit; los demás, QLineEdit).
    QWidget* campo(const QString& clave) const { return _ctrl.value(clave); }
    // Los campos de texto y dirección de cada enlace de más, en orden.
    QList<QPair<QLineEdit*, QLineEdit*>> camposEnlaces() const;
    QAbstractButton* botonAnadirEnlace() const { return _anadirEnlace; }
    QList<QAbstractButton*> botonesQuitarEnlace() const;
    QList<QAbstractButton*> chipsTemas() const { return _chips; }
    VistaPreviaTarjeta* vistaPrevia() const { return _previa; }
    QWidget* panelDatos() const;
    QWidget* panelDiseno() const;
    QSlider* deslizadorRadio() const { return _radio; }
    // La elección en segmentos de una clave del diseño ("plantilla", "forma_foto", "botones", "logo").
    QWidget* segmentos(const QString& clave) const;
    // La imagen que se sube ahora (su clave), o ninguna.
    std::optional<QString> subiendo() const { return _subiendo; }

    // Lo que hacen los controles (también para las pruebas).
    void _aplicarTema(int indice);
    void _ponerDiseno(const char* clave, nlohmann::ordered_json valor);
    void _quitarImagen(const QString& clave);
    // Sube `bytes` como la imagen de `clave` ("foto", "portada" o "logo") y la guarda en los datos.
    QCoro::Task<> _subirImagen(QString clave, QByteArray bytes);
    QCoro::Task<> _elegirImagen(QString clave);
    void _listo();

    // La lectura de un color del diseño (gris #888888 si no es "#" y seis cifras) y su escritura.
    static QColor _hex(const nlohmann::ordered_json& valor);
    static QString _aHex(const QColor& color);

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    QWidget* _construirDatos();
    QWidget* _construirDiseno();
    void _anadirFilaEnlace(const QString& texto, const QString& url);
    void _reescribirEnlaces();
    void _cambio();
    void _refrescar();
    void _colocar();
    void _mostrarPanel();
    void _terminar(std::optional<TarjetaQr> resultado);
    // El selector de color de la aplicación con el color de la fila; lo aplicado, en mayúsculas.
    QCoro::Task<> _elegirColor(QString clave);

    TarjetaQr _t;
    QString _codigo;
    QPointer<CodigosQrRepositorio> _repositorio;
    std::function<void(std::optional<TarjetaQr>)> _alTerminar;
    bool _terminada = false;
    std::optional<QString> _subiendo;
    bool _dosColumnas = false;
    int _pestana = 0;

    QWidget* _barra = nullptr;
    QAbstractButton* _cerrarBoton = nullptr;
    BotonDialogoPrincipal* _listoBoton = nullptr;
    PaginaTarjetaPiezas::Pestanas* _pestanas = nullptr;
    QScrollArea* _datos = nullptr;
    QScrollArea* _diseno = nullptr;
    VistaPreviaTarjeta* _previa = nullptr;

    QHash<QString, QWidget*> _ctrl;
    struct FilaEnlace
    {
        QWidget* fila;
        QLineEdit* texto;
        QLineEdit* url;
        QAbstractButton* quitar;
    };
    QList<FilaEnlace> _enlaces;
    QVBoxLayout* _listaEnlaces = nullptr;
    QAbstractButton* _anadirEnlace = nullptr;

    QList<QAbstractButton*> _chips;
    QHash<QString, PaginaTarjetaPiezas::Segmentos*> _segmentos;
    QHash<QString, PaginaTarjetaPiezas::FilaColor*> _colores;
    QHash<QString, PaginaTarjetaPiezas::ImagenTarjeta*> _imagenes;
    QHash<QString, PaginaTarjetaPiezas::Interruptor*> _interruptores;
    DesplegableEditor* _fuenteTitulos = nullptr;
    DesplegableEditor* _fuenteTexto = nullptr;
    QSlider* _radio = nullptr;
    QWidget* _valorRadio = nullptr;
    QWidget* _ranuraLogo = nullptr;
};
