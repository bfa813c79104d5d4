#pragma once

#include "app_export.h"

#include "Main/Shell/IconoMaterial.h"

#include <QString>
#include <QVariant>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class QPushButton;
class QVBoxLayout;

// Piezas comunes de los diálogos de escritura en un equipo (valor y confirmación).

// Tarjeta de cristal redondeada de un ancho máximo dado con una columna dentro.
class APP_EXPORT MarcoEscritura : public QWidget
{
    Q_OBJECT
public:
    explicit MarcoEscritura(int anchoMaximo, QWidget* padre = nullptr);
    QVBoxLayout* columna() const { return _columna; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QVBoxLayout* _columna;
};

// Cabecera: icono en un cuadrado teñido, título de hasta dos líneas y subtítulo de una línea con el
// icono de un equipo (sin subtítulo si está vacío).
class APP_EXPORT CabeceraEscritura : public QWidget
{
    Q_OBJECT
public:
    CabeceraEscritura(IconoMaterial icono, const QString& titulo, const QString& subtitulo,
                      QWidget* padre = nullptr);
};

// Fila de botones: "Cancelar" y uno más ancho de aceptar con icono y texto.
class APP_EXPORT BotonesEscritura : public QWidget
{
    Q_OBJECT
public:
    BotonesEscritura(const QString& textoAceptar, IconoMaterial icono, std::function<void()> alCancelar,
                     std::function<void()> alAceptar, QWidget* padre = nullptr);
    QPushButton* cancelar() const { return _cancelar; }
    QPushButton* aceptar() const { return _aceptar; }

private:
    QPushButton* _cancelar;
    QPushButton* _aceptar;
};

namespace DialogosEscritura {
inline constexpr char nombreConfirmacion[] = "confirmacionEscritura";
inline constexpr IconoMaterial iconoAjustes{0xe429}; // tune
inline constexpr IconoMaterial iconoToque{0xe913};   // touch_app
inline constexpr IconoMaterial iconoEngranaje{0xe8b8};
inline constexpr IconoMaterial iconoEnviar{0xe163};
inline constexpr IconoMaterial iconoEquipo{0xe1b1}; // devices
inline constexpr IconoMaterial iconoFlecha{0xe5c8};
} // namespace DialogosEscritura

// Muestra `contenido` como diálogo modal sobre un fondo oscurecido (negro al 28 %) y desenfocado que un
// toque fuera cierra; entra en 260 ms. Da el valor con que se cierra, o nada. Reanuda en el hilo de la
// interfaz.
APP_EXPORT QCoro::Task<std::optional<QVariant>> mostrarDialogoEscritura(QWidget* contexto,
                                                                        QWidget* contenido);

// Pregunta antes de escribir en un equipo. Verdadero si se confirma, falso si se cancela y nada si se
// cierra desde fuera. Reanuda en el hilo de la interfaz.
APP_EXPORT QCoro::Task<std::optional<bool>>
confirmarEscritura(QWidget* contexto, QString accion, QString equipo, QString parametro, QString pregunta,
                   std::optional<QString> antes = std::nullopt, std::optional<QString> despues = std::nullopt,
                   bool comando = false);
