#pragma once

#include "app_export.h"

#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class Animacion;
class EfectoTransformado;
class Temporizador;

// Tarjeta flotante arriba a la derecha de la ventana que pregunta si guardar las credenciales de
// un inicio de sesión. "Guardar" las guarda en el llavero; cerrarla de otro modo no guarda nada.
// Se puede arrastrar: hacia la derecha o hacia arriba, lejos o rápido, sale volando; si no, vuelve.
class APP_EXPORT SaveCredentialsCard : public QWidget
{
    Q_OBJECT
public:
    enum class Fase
    {
        entrando,
        visible,
        guardado,
        saliendo
    };

    static constexpr int ancho = 300;
    static constexpr int margen = 16;
    static constexpr std::chrono::milliseconds esperaCierre{12000};
    static constexpr std::chrono::milliseconds esperaTrasGuardar{1100};

    SaveCredentialsCard(QString email, QString password, std::optional<QString> nombre,
                        std::optional<QString> imagen, std::function<void()> alCerrar,
                        QWidget* padre = nullptr);
    ~SaveCredentialsCard() override;

    Fase fase() const { return _fase; }
    bool guardado() const { return _guardado; }
    // Hay un guardado en el llavero en curso.
    bool guardando() const { return _guardando; }
    // Desplazamiento por arrastre que se muestra y la suma de movimientos del puntero.
    QPointF desplazamientoMostrado() const { return _desplazamiento; }
    QPointF arrastreBruto() const { return _arrastre; }
    bool respirando() const;
    // Zonas de los controles, en coordenadas de la tarjeta.
    QRectF zonaCerrar() const;
    QRectF zonaNoGracias() const;
    QRectF zonaGuardar() const;
    const EfectoTransformado* efecto() const { return _efecto; }

    // Movimiento con resistencia: a la derecha y hacia arriba sin cambios; a la izquierda y hacia
    // abajo, d se queda en 16·d/(d+16) px.
    static QPointF _conResistencia(QPointF arrastre);

    // Arriba a la derecha de su padre, a `margen` px de los bordes.
    void colocar();
    // Captura lo que hay detrás (para el desenfoque) y lo refresca cada medio segundo.
    void empezarFondo();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    void _autoDismissTimer();
    QCoro::Task<> _guardar();
    QCoro::Task<> _cerrar();
    void _onPanStart();
    void _onPanUpdate(QPointF delta);
    void _onPanEnd(QPointF velocidad);
    QCoro::Task<> _arrastrarParaCerrar();
    QCoro::Task<> _rebotarAlCentro();
    QCoro::Task<> alEntrar();

    void _buildGlassCard(QPainter& pintor, const QRectF& caja);
    void _buildContenidoPregunta(QPainter& pintor, const QRectF& caja, double opacidad);
    void _buildContenidoGuardado(QPainter& pintor, const QRectF& caja, double opacidad);

    void aplicar();
    void capturarFondo();
    double altoActual() const;
    void setFase(Fase fase);

    QString _email;
    QString _password;
    std::optional<QString> _nombre;
    std::optional<QString> _imagen;
    std::function<void()> _alCerrar;

    Animacion* _entrada;
    Animacion* _salida;
    Animacion* _respiracion;
    Animacion* _arrastreController;
    Animacion* _cambioContenido;
    Animacion* _cambioAlto;
    Temporizador* _refrescoFondo;
    EfectoTransformado* _efecto;

    Fase _fase = Fase::entrando;
    bool _guardado = false;
    bool _guardando = false;
    // El plazo del cierre solo venció con un guardado en curso.
    bool _plazoVencido = false;
    std::optional<std::pair<QPointF, QPointF>> _tweenArrastre;
    double (*_curvaArrastre)(double) = nullptr;
    QPointF _desplazamiento;
    QPointF _arrastre;

    // Puntero: dónde se pulsó, si se arrastra y las últimas posiciones (para la velocidad).
    enum class Pulsado
    {
        Nada,
        Cerrar,
        NoGracias,
        Guardar,
        Tarjeta
    };
    Pulsado _pulsado = Pulsado::Nada;
    bool _arrastrando = false;
    QPointF _ultimoPunto;
    struct Muestra
    {
        std::chrono::milliseconds t;
        QPointF punto;
    };
    std::vector<Muestra> _muestras;

    QImage _fondo;
    bool _capturando = false;
};

// Muestra la tarjeta en la capa superior de la ventana de `contexto` y vuelve en seguida. La
// tarjeta vive por encima de todas las rutas y se quita a sí misma al cerrarse.
APP_EXPORT SaveCredentialsCard* showSaveCredentialsPrompt(QWidget* contexto, QString email, QString password,
                                                          std::optional<QString> nombre = std::nullopt,
                                                          std::optional<QString> imagen = std::nullopt);
