#pragma once

#include "app_export.h"

#include "Plataforma/Conversor3D/ConversorNativo3D.h"
#include "Plataforma/Toolkit/Suceso.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace Conversor3D {

// El servidor local de una conversión en página web: solo en 127.0.0.1, en un puerto libre que da el
// sistema. Sirve la página, las bibliotecas que viajan con la aplicación (de la misma lista que el esquema
// propio) y el archivo de entrada, y recibe las fases, el registro, el error y el GLB terminado.
//
// Cada conversión lleva una clave al azar en la ruta de la página ("/<clave>/"): todo lo que pide la página
// es relativo a ella, y cualquier petición sin la clave responde 403, así que otro proceso del equipo no
// puede leer la entrada ni mandar un resultado. El servidor se cierra al acabar el trabajo.
class APP_EXPORT ServidorConversion3D : public QObject
{
    Q_OBJECT

public:
    using AlFase = std::function<void(FaseConversion)>;
    using AlRegistro = std::function<void(const QString& nivel, const QString& texto)>;
    // La página, dada la dirección base de la conversión ("http://127.0.0.1:<puerto>/<clave>/").
    using Pagina = std::function<QString(const QString& base)>;

    ServidorConversion3D(AlFase alFase, CalidadConversion calidad, bool es3dm, int nivel, QString entrada,
                         QObject* padre = nullptr);
    ~ServidorConversion3D() override;

    void fijarPagina(Pagina pagina) { _pagina = std::move(pagina); }
    void fijarRegistro(AlRegistro alRegistro) { _alRegistro = std::move(alRegistro); }
    // La carpeta de las bibliotecas (por omisión la de los activos, data/assets/web).
    void fijarBibliotecas(const QString& carpeta) { _bibliotecas = carpeta; }

    // Abre el servidor y da la dirección de la página; si no puede escuchar, cumple el resultado con un
    // error y no da nada.
    std::optional<QString> iniciar();
    void fallar(const ErrorConversion& error);
    // Cierra el servidor y corta las conexiones abiertas; no hace nada si no llegó a abrirse.
    void cerrar();
    QCoro::Task<ResultadoConversion> resultado() const;
    bool cumplido() const { return _resultado.cumplido(); }
    bool abierto() const;

    CalidadConversion calidad() const { return _calidad; }
    bool es3dm() const { return _es3dm; }
    int nivel() const { return _nivel; }
    QString entrada() const { return _entrada; }
    // "http://127.0.0.1:<puerto>/" (sin clave), vacía si no escucha.
    QString raiz() const;

private:
    struct Conexion;
    void _nuevaConexion();
    void _leer(QTcpSocket* socket);
    void _atender(QTcpSocket* socket, Conexion& c);
    void _despachar(QTcpSocket* socket, Conexion& c);
    // Lo que sigue a la clave en la ruta; nada si no empieza por ella.
    std::optional<QString> _tramoTrasClave(const QString& ruta) const;
    void _responder(QTcpSocket* socket, int estado, const QByteArray& tipo = {},
                    const QByteArray& cuerpo = {});
    void _enviarFichero(QTcpSocket* socket, const QString& ruta, const QByteArray& tipo);

    AlFase _alFase;
    AlRegistro _alRegistro;
    Pagina _pagina;
    CalidadConversion _calidad;
    bool _es3dm;
    int _nivel;
    QString _entrada;
    QString _bibliotecas;
    QString _clave;
    QPointer<QTcpServer> _servidor;
    QHash<QTcpSocket*, Conexion*> _conexiones;
    Suceso<ResultadoConversion> _resultado;
};

// El mensaje para el usuario del informe de error de la página (el cuerpo de "/error") y el tamaño de la
// entrada en bytes.
APP_EXPORT ErrorConversion _errorLegible(const QByteArray& cuerpo, qint64 tamanoEntrada);

} // namespace Conversor3D
