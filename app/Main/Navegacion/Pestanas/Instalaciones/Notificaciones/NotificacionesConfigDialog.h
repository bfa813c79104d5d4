#pragma once

#include "app_export.h"

#include "NotificacionesRepositorio.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <QCoroTask>

#include <chrono>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QStackedWidget;
class QVBoxLayout;
class Temporizador;

namespace PiezasNotificaciones {
class Girador;
}

// Diálogo del resumen de planificación por correo: cada cuántos días sale, a quién, cuánto falta para el
// próximo envío automático (cuenta atrás en vivo sobre el reloj del proyecto) y "Enviar ahora". Cargar,
// guardar, añadir, enviar y cada borrado van por su cuenta; lo que acaba con el diálogo cerrado no lo toca.
class APP_EXPORT NotificacionesConfigDialog : public QWidget
{
    Q_OBJECT
public:
    explicit NotificacionesConfigDialog(NotificacionesRepositorio* repositorio, QWidget* padre = nullptr);
    ~NotificacionesConfigDialog() override;

    // Lo que da un mensaje corto: el texto, el glifo y si es error, éxito o aviso.
    enum class Tono
    {
        Ninguno,
        Error,
        Exito,
        Aviso,
    };
    struct Mensaje
    {
        QString texto;
        Tono tono = Tono::Ninguno;
        bool operator==(const Mensaje&) const = default;
    };

    // Sin último envío, ninguno; si no, último envío + intervalo − ahora, nunca negativo.
    static std::optional<std::chrono::seconds> _tiempoRestante(const std::optional<QDateTime>& ultimoEnvio,
                                                               qint64 intervaloHoras, const QDateTime& ahora);
    static QString _textoCuentaAtras(const std::optional<std::chrono::seconds>& restante);
    // Los días del campo: horas / 24 al entero más cercano (medios hacia fuera), entre 1 y 999999.
    static qint64 diasDeHoras(qint64 horas);
    // Los días escritos, sin blancos a los lados: un entero mayor que 0, o ninguno.
    static std::optional<qint64> leerDias(const QString& texto);
    // El mensaje de la respuesta de "notificar-planificacion".
    static Mensaje mensajeEnvio(const nlohmann::ordered_json& respuesta);

    bool cargando() const { return _cargando; }
    bool guardando() const { return _guardando; }
    bool enviando() const { return _enviando; }
    bool anadiendo() const { return _anadiendo; }
    qint64 intervaloHoras() const { return _intervaloHoras; }
    const QList<DestinatarioPlanificacion>& destinatarios() const { return _destinatarios; }
    bool borrando(qint64 id) const { return _borrando.contains(id); }
    QString textoCuentaAtras() const;

    // Lo que ocupa la sombra a cada lado de la tarjeta: quien coloca el diálogo le suma el doble.
    static constexpr int margenSombra = 16;
    // La tarjeta blanca: dentro del sitio de la sombra, centrada y del alto de lo que lleva.
    QRect tarjeta() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QCoro::Task<> _cargarDatos();
    QCoro::Task<> _guardarIntervalo();
    QCoro::Task<> _agregarEmail();
    QCoro::Task<> _eliminarEmail(qint64 id);
    QCoro::Task<> _enviarAhora();
    void _mostrar(const Mensaje& mensaje);
    QWidget* _construirContenido();
    void _pintarDestinatarios();
    void _pintarBotones();
    void _tic();
    void _colocar();

    QPointer<NotificacionesRepositorio> _repositorio;
    bool _cargando = true;
    bool _guardando = false;
    bool _enviando = false;
    bool _anadiendo = false;
    QList<DestinatarioPlanificacion> _destinatarios;
    QSet<qint64> _borrando;
    qint64 _intervaloHoras = 24;
    std::optional<QDateTime> _ultimoEnvio;

    Temporizador* _ticker = nullptr;
    QStackedWidget* _pila = nullptr;
    QScrollArea* _area = nullptr;
    QWidget* _contenido = nullptr;
    QScrollBar* _barra = nullptr;
    QLineEdit* _dias = nullptr;
    QLineEdit* _correo = nullptr;
    QPushButton* _guardar = nullptr;
    QPushButton* _anadir = nullptr;
    QPushButton* _enviar = nullptr;
    PiezasNotificaciones::Girador* _giroGuardar = nullptr;
    PiezasNotificaciones::Girador* _giroAnadir = nullptr;
    PiezasNotificaciones::Girador* _giroEnviar = nullptr;
    QLabel* _cuentaAtras = nullptr;
    QVBoxLayout* _filas = nullptr;
};
