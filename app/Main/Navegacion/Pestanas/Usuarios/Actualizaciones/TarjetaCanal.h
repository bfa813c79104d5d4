#pragma once

#include "app_export.h"

#include "HistorialVersionesRepositorio.h"
#include "PublicadorInstalador.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <chrono>
#include <optional>

class ClienteBackend;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedLayout;

// La tarjeta de un canal de publicación: versión, notas, notas de administradores, el manual de la
// versión escrita, el instalador (firmado, comprobado y subido como provisional hasta guardar), el envío
// del enlace por correo y "Guardar".
class APP_EXPORT TarjetaCanal final : public QWidget
{
    Q_OBJECT
public:
    struct Canal
    {
        QString codigo;
        QString etiqueta;
        QString objeto;
    };

    // Lo que tarda la línea de estado del manual en fundir su texto anterior con el nuevo.
    static constexpr std::chrono::milliseconds duracionEstadoManual{200};

    TarjetaCanal(ClienteBackend* cliente, Canal canal, QWidget* padre = nullptr);
    // Un instalador subido como provisional y nunca publicado se borra del cubo al irse la tarjeta.
    ~TarjetaCanal() override;

    const Canal& canal() const { return _canal; }
    bool cargando() const { return _cargando; }
    bool subiendo() const { return _subiendo; }
    bool guardando() const { return _guardando; }
    bool enviando() const { return _enviando; }
    const std::optional<QString>& url() const { return _url; }
    const std::optional<QString>& manualGuardado() const { return _manualGuardado; }
    const std::optional<ManualVersion>& manualPendiente() const { return _manualPendiente; }
    bool conInstaladorProvisional() const { return _provisional.has_value(); }

    QLineEdit* campoVersion() const { return _version; }
    QPlainTextEdit* campoNotas() const { return _notas; }
    QPlainTextEdit* campoNotasAdmin() const { return _notasAdmin; }
    QLineEdit* campoEmail() const { return _email; }
    QPushButton* botonSubir() const { return _subir; }
    QPushButton* botonCancelarSubida() const { return _cancelarSubida; }
    QPushButton* botonGuardar() const { return _guardar; }
    QPushButton* botonEnviar() const { return _enviar; }
    QPushButton* botonManual() const { return _elegirManualBoton; }
    QPushButton* botonVerManual() const { return _verManualBoton; }
    QLabel* estadoManual() const { return _estadoManual; }
    QLabel* textoInstalador() const { return _instalador; }

    QCoro::Task<> cargar();
    QCoro::Task<> cargarManual();
    // Con `ruta`, sin el diálogo de elegir el .exe.
    QCoro::Task<> subirInstalador(std::optional<QString> ruta = std::nullopt);
    QCoro::Task<> guardar();
    QCoro::Task<> verManual();
    QCoro::Task<> enviarPorCorreo();
    void elegirManual();
    void descartarManual();

signals:
    void estadoCambiado();

private:
    void _construir();
    void _refrescar();
    void _avisar(const QString& texto);
    void _avisarOk(const QString& texto);

    Canal _canal;
    QPointer<ClienteBackend> _cliente;
    PublicadorInstalador* _publicador;
    std::optional<HistorialVersionesRepositorio> _historial;
    HistorialVersionesRepositorio& historial();

    std::optional<QString> _url;
    std::optional<QString> _manualGuardado;
    std::optional<ManualVersion> _manualPendiente;
    std::optional<InstaladorProvisional> _provisional;
    QString _nombreProvisional;
    bool _cargando = true;
    bool _subiendo = false;
    bool _guardando = false;
    bool _enviando = false;

    QStackedLayout* _pila = nullptr;
    QLineEdit* _version = nullptr;
    QPlainTextEdit* _notas = nullptr;
    QPlainTextEdit* _notasAdmin = nullptr;
    QLineEdit* _email = nullptr;
    QLabel* _estadoManual = nullptr;
    QPushButton* _elegirManualBoton = nullptr;
    QPushButton* _verManualBoton = nullptr;
    QPushButton* _descartar = nullptr;
    QLabel* _instalador = nullptr;
    QPushButton* _subir = nullptr;
    QPushButton* _cancelarSubida = nullptr;
    QProgressBar* _progreso = nullptr;
    QPushButton* _enviar = nullptr;
    QPushButton* _guardar = nullptr;
};
