#pragma once

#include "app_export.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <coroutine>
#include <functional>
#include <optional>

class QNetworkAccessManager;

// Lo que dio la descarga de un texto: el cuerpo de una respuesta 200 ya decodificado, o el estado HTTP
// que vino en su lugar, o el fallo de red (sin estado).
struct DescargaTexto
{
    std::optional<QString> texto;
    std::optional<int> estado;
    QString error;
};

// Una carga en curso de una URL: quien pide la misma mientras tanto espera a `terminada`.
class APP_EXPORT CargaMedio : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // `co_await carga->esperar()`: lo que anuncia `terminada`, o falso si la carga se destruye sin
    // anunciarse. Quien espera reanuda dentro del anuncio (o de la destrucción), sin pasar por la cola de
    // eventos: así vuelve también cuando la caché se destruye al cerrarse la aplicación, cuando esa cola ya
    // no se atiende.
    class Espera
    {
    public:
        explicit Espera(CargaMedio* carga) : _carga(carga) {}
        bool await_ready() const noexcept { return !_carga; }
        void await_suspend(std::coroutine_handle<> quien)
        {
            _anuncio = QObject::connect(_carga.data(), &CargaMedio::terminada, [this, quien](bool guardada) {
                soltar();
                _guardada = guardada;
                quien.resume();
            });
            _fin = QObject::connect(_carga.data(), &QObject::destroyed, [this, quien] {
                soltar();
                quien.resume();
            });
        }
        bool await_resume() const noexcept { return _guardada; }

    private:
        void soltar()
        {
            QObject::disconnect(_anuncio);
            QObject::disconnect(_fin);
        }
        QPointer<CargaMedio> _carga;
        QMetaObject::Connection _anuncio;
        QMetaObject::Connection _fin;
        bool _guardada = false;
    };
    Espera esperar() { return Espera(this); }

signals:
    void terminada(bool guardada);
};

// Imágenes y SVG de la red que las vistas dibujan: las imágenes decodificadas a escala 1 y los SVG como
// texto, en memoria y por URL, sobre una caché de disco en la carpeta de cachés del usuario. Solo en el
// hilo de la interfaz; una carga fallida no guarda nada. Las peticiones a la vez de una misma imagen o
// de un mismo SVG comparten una sola carga. Al destruirse corta sus descargas: quien esperaba una vuelve
// en el acto sin nada.
class APP_EXPORT CacheMedios : public QObject
{
    Q_OBJECT
public:
    static constexpr int limiteMs = 30000;

    // `carpetaDisco` vacía: la de la aplicación ($XDG_CACHE_HOME/Velmora/medios).
    explicit CacheMedios(QString carpetaDisco = {}, QObject* padre = nullptr);
    ~CacheMedios() override;

    static CacheMedios& instancia();

    std::optional<QImage> imagen(const QString& url) const;
    bool tieneSvg(const QString& url) const { return _svgs.contains(url); }
    std::optional<QByteArray> svg(const QString& url) const;

    // Descarga (o lee del disco) y guarda; verdadero si quedó guardada. Reanuda en el hilo de la interfaz
    // y solo toca la caché si sigue viva. `limiteTransferenciaMs`: sin datos durante ese tiempo, la descarga
    // falla.
    QCoro::Task<bool> cargarImagen(QString url, int limiteTransferenciaMs = limiteMs);
    QCoro::Task<bool> cargarSvg(QString url);
    // La imagen guardada al momento, o la cargada con `cargarImagen`; vacía si no se pudo.
    QCoro::Task<std::optional<QImage>> obtenerImagen(QString url, int limiteTransferenciaMs = limiteMs);
    // Los bytes de la URL a través de la caché de disco, sin guardarlos en memoria (las teselas del mapa,
    // que su capa guarda decodificadas con su propio límite); vacío si no se pudo. Con `dueno`, la descarga
    // se corta en cuanto él se destruye (nadie más la quiere): no se queda en marcha tras la vista que la
    // pidió, hasta el cierre de la aplicación.
    QCoro::Task<std::optional<QByteArray>> obtenerBytes(QString url, int limiteTransferenciaMs = limiteMs,
                                                        QObject* dueno = nullptr);
    // Los bytes de una URL http o https con plazo y tope: el cuerpo de un 200 que llega entero antes de
    // `plazo` (reloj del proyecto, desde la petición) y no pasa de `limiteBytes`; nada si no (otro estado,
    // otro esquema, un fallo de red, tarde o de más). Sin guardarlos en memoria.
    QCoro::Task<std::optional<QByteArray>> obtenerBytesAcotados(QString url, std::chrono::milliseconds plazo,
                                                                qint64 limiteBytes);
    // El texto de la URL sin guardarlo en memoria (los SVG con partes vinculadas, que guarda su vista):
    // solo el cuerpo de un 200 de como mucho `limiteBytes`, decodificado por su marca de orden de bytes si
    // la lleva, si no con el charset que declara la respuesta o, si no declara ninguno, con la codificación
    // del propio XML (UTF-8 si nada).
    QCoro::Task<DescargaTexto> obtenerTexto(QString url, qint64 limiteBytes);
    // El cuerpo de un texto decodificado como lo hace `obtenerTexto`, con el tipo de contenido
    // ("Content-Type") que declaró la respuesta.
    static QString decodificarTexto(const QByteArray& cuerpo, const QByteArray& tipoContenido);

private:
    QCoro::Task<std::optional<QByteArray>> descargar(QString url, int limiteTransferenciaMs,
                                                     QPointer<QObject> dueno = {}, bool conDueno = false);
    QCoro::Task<bool> cargarImagenSola(QString url, int limiteTransferenciaMs);
    QCoro::Task<bool> cargarSvgSolo(QString url);
    // Espera a la carga en curso de `url` en `enCurso`, o lanza `cargar` y la anuncia al acabar.
    QCoro::Task<bool> compartida(QHash<QString, CargaMedio*>& enCurso, QString url,
                                 std::function<QCoro::Task<bool>()> cargar);

    QNetworkAccessManager* _red;
    QHash<QString, QImage> _imagenes;
    QHash<QString, QByteArray> _svgs;
    QHash<QString, CargaMedio*> _imagenesEnCurso;
    QHash<QString, CargaMedio*> _svgsEnCurso;
};
