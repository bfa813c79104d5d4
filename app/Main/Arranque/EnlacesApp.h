#pragma once

#include "app_export.h"

#include "Plataforma/Enlaces/RegistroEsquema.h"

#include <QObject>
#include <QUrl>

#include <QCoroTask>

#include <functional>
#include <optional>

class EntregaEnlaces;

// Enlaces profundos velmora://instalacion/<id>: registra el esquema para el usuario actual y entrega
// el id de la instalación a quien abre instalaciones (la pantalla principal). Un enlace que llega sin
// manejador espera hasta que se ponga uno; solo queda el último.
class APP_EXPORT EnlacesApp : public QObject
{
    Q_OBJECT
public:
    using Manejador = std::function<void(qint64 instalacion)>;

    // `entrega` y `ajustes` por defecto: los de la aplicación (este programa, la carpeta del usuario).
    explicit EnlacesApp(EntregaEnlaces* entrega = nullptr,
                        std::optional<RegistroEsquema::Ajustes> ajustes = {},
                        RegistroEsquema::Ejecutor ejecutor = {}, QObject* padre = nullptr);

    static EnlacesApp& instancia();

    // Registra el esquema en segundo plano y empieza a escuchar; solo la primera vez.
    void iniciar();

    // Pone o quita (vacío) el manejador; si había un id pendiente se le entrega en el acto.
    void setAbrirInstalacion(Manejador manejador);
    bool tieneManejador() const { return static_cast<bool>(_abrirInstalacion); }
    std::optional<qint64> pendiente() const { return _pendiente; }

    // El id de instalación que nombra un enlace velmora://instalacion/<id>, o ninguno.
    static std::optional<qint64> instalacionDe(const QUrl& enlace);

    // Ajustes de registro de este programa.
    static RegistroEsquema::Ajustes ajustesAplicacion();

signals:
    // El registro en segundo plano terminó (bien o mal).
    void registroTerminado();

private:
    QCoro::Task<> registrarProtocolo();
    void recibir(const QUrl& enlace);

    EntregaEnlaces* _entrega;
    std::optional<RegistroEsquema::Ajustes> _ajustes;
    RegistroEsquema::Ejecutor _ejecutor;
    bool _escuchando = false;
    std::optional<qint64> _pendiente;
    Manejador _abrirInstalacion;
};
