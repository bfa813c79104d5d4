#pragma once

#include "app_export.h"

#include "Kit/Dialogos/DialogoEditor.h"
#include "Plataforma/Resultado.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>
#include <variant>

class QJsonValue;
class QWidget;
class VistaWeb;

// La imagen quieta (JPEG de 960 × 600) de un texto HTML, tomada de una vista web de 1280 × 800 que no sale a
// la pantalla: espera a que navegue (20 s), a sus fuentes (40 intentos), a `listo` si se da (una expresión de
// JavaScript, hasta `esperaListo`), deja asentarse la página 900 ms y la captura. Si la captura sale vacía,
// la hace la propia página con la html2canvas que viaja con la aplicación (25 s). Nada si no se pudo; la
// vista se deshace al terminar, pase lo que pase.
APP_EXPORT QCoro::Task<std::optional<QByteArray>>
miniaturaHtml(QString html, std::optional<QString> listo = std::nullopt,
              std::chrono::milliseconds esperaListo = std::chrono::seconds(45));

// La captura en curso de `miniaturaHtml`. Avisa una sola vez con `terminada`; la imagen queda en `resultado`
// (vacía si no la hubo).
class APP_EXPORT CapturaHtml : public QObject
{
    Q_OBJECT
public:
    static constexpr int ancho = 1280;
    static constexpr int alto = 800;
    static constexpr int limiteNavegacionMs = 20000;
    static constexpr int intentosFuentes = 40;
    static constexpr int asentarMs = 900;
    static constexpr int limiteHtml2canvasMs = 25000;

    CapturaHtml(QString html, std::optional<QString> listo, std::chrono::milliseconds esperaListo,
                QObject* padre = nullptr);
    ~CapturaHtml() override;

    void empezar();
    bool terminadaYa() const { return _terminada; }
    const QByteArray& resultado() const { return _resultado; }
    // Si la última captura salió de html2canvas (la de la vista vino vacía).
    bool conHtml2canvas() const { return _conHtml2canvas; }
    // Sin la captura de la vista: siempre por html2canvas (pruebas).
    static void fijarSoloHtml2canvas(bool solo);

signals:
    void terminada();

private:
    void alNavegado(bool correcta);
    void mirarFuentes(int intento);
    void mirarListo();
    void capturar();
    void conHtml2canvas();
    void alMensaje(const QJsonValue& mensaje);
    void despues(int ms, std::function<void()> accion);
    void terminar(const QByteArray& jpeg, const QString& fallo = {});

    QString _html;
    std::optional<QString> _listo;
    std::chrono::milliseconds _esperaListo;
    QPointer<VistaWeb> _web;
    QUrl _url;
    QObject* _plazo = nullptr;
    qint64 _finListo = 0;
    bool _navegada = false;
    bool _esperandoHtml2canvas = false;
    bool _conHtml2canvas = false;
    bool _terminada = false;
    QByteArray _resultado;
};

// Si una imagen no tiene nada: nula o de un solo color.
APP_EXPORT bool imagenVacia(const QImage& imagen);

// Un archivo HTML elegido: sus bytes y su nombre sin ".html" ni ".htm".
struct ArchivoHtml
{
    QByteArray bytes;
    QString nombre;
};

// El archivo elegido no es un HTML: "No es un HTML: ." y su extensión.
struct FormatoNoHtml
{
    QString mensaje;
    bool operator==(const FormatoNoHtml&) const = default;
};

// Por qué no se pudo usar un archivo: demasiado grande (50 MB), no es HTML, o no se pudo leer (el porqué).
using FalloArchivoHtml = std::variant<ArchivoDemasiadoGrande, FormatoNoHtml, QString>;

inline constexpr qint64 limiteArchivoHtml = 52428800;

// Lee un archivo HTML de disco con las reglas de la elección (tamaño, extensión, nombre).
APP_EXPORT Resultado<ArchivoHtml, FalloArchivoHtml> leerArchivoHtml(const QString& ruta);
// El nombre de un archivo sin un ".html" o ".htm" final (en cualquier caja); si no queda nada, el entero.
APP_EXPORT QString nombreArchivoHtml(const QString& nombreFichero);
// La descripción de un fallo para el usuario.
APP_EXPORT QString textoFalloArchivoHtml(const FalloArchivoHtml& fallo);

// Pide un archivo .html o .htm con el diálogo del sistema; nada si se cancela.
APP_EXPORT QCoro::Task<Resultado<std::optional<ArchivoHtml>, FalloArchivoHtml>>
elegirArchivoHtml(QWidget* contexto);
// Otra forma de elegir la ruta (pruebas); vacía vuelve al diálogo del sistema.
using SelectorArchivoHtml = std::function<std::optional<QString>(QWidget* contexto)>;
APP_EXPORT void fijarSelectorArchivoHtml(SelectorArchivoHtml selector);
