#pragma once

#include "app_export.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

class AlmacenArchivos;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;

// Formulario de una carpeta raíz, para crearla o cambiarla: nombre, descripción, portada con su zoom y si
// la ven por defecto los usuarios nuevos. Cierra su diálogo con verdadero tras guardar y con falso al
// cerrarlo sin guardar.
//
//   ┌──────────────────────────────────────────────────────┐
//   │ Nueva carpeta                                     [×] │ cabecera en el acento
//   ├──────────────────────────────────────────────────────┤
//   │ Imagen                    │ Nombre                    │ ancho: 5 partes | 6 partes
//   │ ┌───────────────────────┐ │ [Ej: Contratos 2025     ] │ estrecho (< 700): uno sobre otro
//   │ │ portada     [Cambiar] │ │ Descripción               │
//   │ └───────────────────────┘ │ [                       ] │
//   │ Tamaño de la imagen  100% │ ───────────────────────── │
//   │ ───●──────────  30%–200%  │ Visible por defecto   (●) │
//   ├──────────────────────────────────────────────────────┤
//   │                              Cancelar   [+ Crear]     │
//   └──────────────────────────────────────────────────────┘
class APP_EXPORT FormularioCarpetaRaiz final : public QWidget
{
    Q_OBJECT
public:
    // Elige el fichero de la portada (sin él, el diálogo de ficheros); vacío si se cancela.
    using SelectorImagen = std::function<QString(QWidget* contexto)>;
    static void fijarSelectorImagen(SelectorImagen selector);

    static constexpr double escalaMinima = 0.3;
    static constexpr double escalaMaxima = 2.0;

    // `fila`: la carpeta a cambiar, o ninguna para una nueva. `ventana`: el tamaño de la ventana, que decide
    // la disposición.
    FormularioCarpetaRaiz(AlmacenArchivos* almacen, std::optional<nlohmann::ordered_json> fila, QSize ventana,
                          QWidget* padre = nullptr);

    bool edicion() const { return _fila.has_value(); }
    bool guardando() const { return _guardando; }
    double escala() const { return _escala; }
    bool verPorDefecto() const { return _verPorDefecto; }
    bool conPortada() const;
    const QImage& imagenElegida() const { return _elegida; }
    QLineEdit* campoNombre() const { return _nombre; }
    QPlainTextEdit* campoDescripcion() const { return _descripcion; }
    QSlider* deslizador() const { return _deslizador; }
    QLabel* porcentaje() const { return _porcentaje; }
    QAbstractButton* restablecer() const { return _restablecer; }
    QAbstractButton* interruptor() const { return _interruptor; }
    QAbstractButton* botonPrincipal() const { return _principal; }
    QAbstractButton* botonCancelar() const { return _cancelar; }
    QAbstractButton* botonCerrar() const { return _cerrar; }
    QWidget* marcoImagen() const { return _marco; }
    QSize tamanoDialogo(QSize ventana) const;

    void seleccionarImagen();
    QCoro::Task<> guardar();
    // El texto del porcentaje de una escala: la escala por 100, redondeada, y "%".
    static QString textoPorcentaje(double escala);
    // La portada elegida en JPEG (así el nombre ".jpg" guarda siempre bytes JPEG).
    static QByteArray comoJpeg(const QImage& imagen);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QCoro::Task<> _cargarPortada();
    void _construir(QSize ventana);
    void _actualizar();
    void _cerrarCon(bool guardado);
    QWidget* _bloqueImagen(bool estrecho);
    QWidget* _bloqueCampos();

    QPointer<AlmacenArchivos> _almacen;
    std::optional<nlohmann::ordered_json> _fila;
    QImage _elegida;
    double _escala = 1.0;
    bool _verPorDefecto = true;
    bool _guardando = false;
    // Una misma creación reintentada no hace otra carpeta.
    QUuid _clave = QUuid::createUuid();
    QWidget* _marco = nullptr;
    QLineEdit* _nombre = nullptr;
    QPlainTextEdit* _descripcion = nullptr;
    QSlider* _deslizador = nullptr;
    QLabel* _porcentaje = nullptr;
    QPushButton* _restablecer = nullptr;
    QAbstractButton* _interruptor = nullptr;
    QPushButton* _principal = nullptr;
    QPushButton* _cancelar = nullptr;
    QAbstractButton* _cerrar = nullptr;
};

// Abre el formulario en un diálogo sobre el fondo oscurecido; verdadero si guardó.
APP_EXPORT QCoro::Task<bool> mostrarFormularioCarpetaRaiz(QWidget* contexto, AlmacenArchivos* almacen,
                                                          std::optional<nlohmann::ordered_json> fila);
