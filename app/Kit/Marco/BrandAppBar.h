#pragma once

#include "app_export.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;

// Barra de título de marca de cada pestaña y de las páginas que se abren desde ellas: fondo rojo de
// marca, título (y subtítulo), flecha de volver opcional y los botones propios de la pantalla. Solo
// cambia de tamaño de letra (compacta o no): quien la usa crea otra cuando cambian título o acciones.
//
//   ┌──────────────────────────────────────────────────────────────┐
//   │ [<]  Título                              [acción]…[campana]  │ 56 px
//   │      subtítulo                                     ◯  ◯      │ (discos decorativos)
//   ├──────────────────────────────────────────────────────────────┤
//   │ franja inferior opcional                                     │ 2 px
//   └──────────────────────────────────────────────────────────────┘
class APP_EXPORT BrandAppBar : public QWidget
{
    Q_OBJECT
public:
    struct Opciones
    {
        QString titulo;
        std::optional<QString> subtitulo; // vacío cuenta como ninguno
        bool compacto = false;
        QList<QWidget*> acciones;       // pasan a ser hijos de la barra
        bool mostrarAtras = false;      // además oculta la campana de avisos
        std::function<void()> alVolver; // sin él, la flecha cierra la página del navegador
        qreal elevacion = 3;
        bool velo = false;
        QWidget* inferior = nullptr; // franja de 2 px bajo la barra
        QWidget* campana = nullptr;  // la campana de avisos, en su sitio (48 x 48) si no hay flecha
    };

    explicit BrandAppBar(Opciones opciones, QWidget* padre = nullptr);
    ~BrandAppBar() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Alto preferido: 56 px, más 2 con franja inferior.
    int altoPreferido() const;
    // Tamaños de letra en píxeles que resultan de las opciones.
    int tamanoTitulo() const;
    int tamanoSubtitulo() const;
    bool compacta() const { return _opciones.compacto; }
    // Las pantallas que cambian de disposición con el ancho pasan a la barra compacta y vuelven.
    void setCompacto(bool compacto);
    // Y, como la de inicio en estrecho, sin elevación y con velo.
    void setElevacion(qreal elevacion);
    void setVelo(bool velo);
    bool velo() const { return _opciones.velo; }
    qreal elevacion() const { return _opciones.elevacion; }

    QAbstractButton* botonAtras() const { return _atras; }
    QLabel* etiquetaTitulo() const { return _titulo; }
    QLabel* etiquetaSubtitulo() const { return _subtitulo; }
    // El sitio de la campana de avisos; nullptr con flecha.
    QWidget* sitioCampana() const { return _campana; }
    static constexpr int ladoCampana = 48;

    // El contenido se desplaza bajo la barra: eleva la sombra (6, o 0 si la elevación es 0).
    void setContenidoDebajo(bool debajo);

    // Pinta el fondo de marca (degradado, velo y discos) en `rect`.
    static void pintarFondo(QPainter& pintor, const QRectF& rect, bool velo);
    // Halo blanco de 40 px de un botón redondo de la barra, bajo el puntero o pulsado.
    static void pintarHaloBoton(QPainter& pintor, const QAbstractButton& boton);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void volver();
    void aplicarSombra(qreal elevacion);
    void aplicarFuentes();

    Opciones _opciones;
    QAbstractButton* _atras = nullptr;
    QLabel* _titulo = nullptr;
    QLabel* _subtitulo = nullptr;
    QWidget* _campana = nullptr;
};
