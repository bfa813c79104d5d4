#pragma once

#include "app_export.h"

#include "Aviso.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class Animacion;
class Temporizador;

// Un aviso del centro de avisos: icono del tipo, píldora de la cabecera, hora relativa, instalación y
// hasta tres líneas, en una tarjeta teñida del color del aviso mientras no se ha leído. Pulsarla abre la
// instalación (con enlace) o la da por vista con una salida que la pliega; deslizarla a la izquierda la
// borra. La hora relativa se rehace sola al pasar cada minuto del reloj del proyecto.
class APP_EXPORT FilaAviso : public QWidget
{
    Q_OBJECT
public:
    struct Acciones
    {
        // Pulsación: con enlace, se cierra el centro y se abre; sin él, tras la salida se da por vista.
        std::function<void(const Aviso&)> abrir;
        std::function<void(const Aviso&)> marcarVisto;
        std::function<void(const Aviso&)> borrar;
    };

    FilaAviso(Aviso aviso, Acciones acciones, QWidget* padre = nullptr);
    ~FilaAviso() override;

    const Aviso& aviso() const { return _aviso; }
    bool conEnlace() const { return _aviso.enlace.has_value(); }

    // "ahora", "hace N min" o la hora "HH:mm" de `creado` vista desde `ahora`.
    static QString _hora(const QDateTime& creado, const QDateTime& ahora);
    QString textoHora() const { return _textoHora; }
    // La instalación sin los emojis, símbolos y espacios del principio.
    static QString sinEmojiInicial(const QString& texto);
    // Las líneas que se enseñan (hasta tres y "y N más").
    QStringList lineasVistas() const;
    bool saliendo() const;
    // Lo que se ha deslizado (negativo: a la izquierda).
    double desplazamiento() const { return _desplazamiento; }
    static constexpr int duracionSalidaMs = 320;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    void pulsar();
    void rehacerHora();
    int altoContenido() const;
    void pintarTarjeta(QPainter& p, const QRectF& tarjeta) const;

    Aviso _aviso;
    Acciones _acciones;
    QString _textoHora;
    Temporizador* _minuto;
    Animacion* _encima;
    Animacion* _pista;
    Animacion* _salida;
    Animacion* _vuelta;
    bool _pulsado = false;
    bool _deslizando = false;
    QPoint _inicioPulsacion;
    double _desplazamiento = 0;
    double _desplazamientoSoltado = 0;
};
