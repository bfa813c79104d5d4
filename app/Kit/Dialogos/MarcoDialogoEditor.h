#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QScrollArea;
class QScrollBar;

// La tarjeta de todo diálogo del editor: cabecera (azulejo con el icono, título y subtítulo), cuerpo y
// fila de botones, todo dentro de un área que se desplaza si no cabe. Se construye una vez con sus
// opciones y no cambia; se queda con el contenido y los botones.
//
//   ╭────────────────────────────────────────╮  blanca, radio 24, elevación 16; a 24 px de los bordes
//   │ ┌────┐                                 │  de la ventana como mínimo
//   │ │ ic │  Título (17, negrita)           │  azulejo 38 × 38, radio 12, acento al 8 % (14 % peligro)
//   │ └────┘  Subtítulo (12,5; sin él, nada) │
//   │                     18                 │
//   │ contenido, a todo el ancho             │
//   │                     20                 │
//   │               [Secundario] [Principal] │  a la derecha, 8 entre botones y entre filas
//   ╰────────────────────────────────────────╯  relleno 22 a los lados y arriba, 16 abajo
class APP_EXPORT MarcoDialogoEditor : public QWidget
{
    Q_OBJECT
public:
    struct Opciones
    {
        IconoMaterial icono;
        QString titulo;
        // Una línea bajo el título; sin valor no se reserva ninguna.
        std::optional<QString> subtitulo;
        QWidget* contenido = nullptr;
        // La fila de botones: normalmente los secundarios y al final un principal.
        QList<QWidget*> acciones;
        // Tope del ancho, en píxeles lógicos (380 a 460 en preguntas y formularios cortos).
        double anchoMaximo = 400;
        // Pregunta destructiva o que pisa algo: solo oscurece el azulejo.
        bool peligro = false;
    };

    explicit MarcoDialogoEditor(Opciones opciones, QWidget* padre = nullptr);

    const Opciones& opciones() const { return _opciones; }

    // El tamaño de la tarjeta en una ventana de `ventana`: de ancho `anchoMaximo`, o la ventana menos
    // los dos márgenes si es menor; de alto, lo que pida su contenido a ese ancho, hasta la ventana menos
    // los márgenes.
    QSize tamanoEn(QSize ventana) const;
    // Lo que mide la columna entera (cabecera, cuerpo y botones con sus rellenos) a ese ancho de tarjeta.
    int altoNatural(int ancho) const;

    // El área que se desplaza (cabecera, cuerpo y botones van dentro).
    QScrollArea* area() const { return _area; }
    // La barra que se ve (la del área no ocupa sitio): visible solo si el contenido no cabe.
    QScrollBar* barra() const { return _barra; }
    QWidget* azulejo() const { return _azulejo; }
    QLabel* etiquetaTitulo() const { return _titulo; }
    // Nula sin subtítulo.
    QLabel* etiquetaSubtitulo() const { return _subtitulo; }

    static constexpr int margenVentana = 24;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    Opciones _opciones;
    QScrollArea* _area;
    QScrollBar* _barra;
    QWidget* _columna;
    QWidget* _azulejo;
    QLabel* _titulo;
    QLabel* _subtitulo = nullptr;
};
