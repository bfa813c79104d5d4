#pragma once

#include "app_export.h"

#include "Plataforma/Resultado.h"
#include "Plataforma/Toolkit/Suceso.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace Conversor3D {

// Un modelo que la página encontró en el archivo (una isla): su miniatura PNG de 240 × 240 y sus
// triángulos.
struct ModeloEncontrado
{
    QByteArray miniatura;
    int triangulos = 0;
};

// El servidor local de la separación de un GLB en modelos: solo en 127.0.0.1, en un puerto libre. Sirve la
// página y el archivo, recibe las cajas de las piezas (y contesta con las islas), las miniaturas, el
// avance y los GLB de cada grupo, y retiene la petición de la elección hasta que el usuario elige.
//
// Como la conversión, cada separación lleva una clave al azar como primer tramo de la ruta de la página;
// todo lo que pide la página es relativo a ella y cualquier petición sin la clave responde 403.
class APP_EXPORT ServidorSeparar3D : public QObject
{
    Q_OBJECT

public:
    template <typename T> using Resultado3D = Resultado<T, QString>;
    using Grupos = QList<QList<int>>;
    using Pagina = std::function<QString(const QString& base)>;
    using AlRegistro = std::function<void(const QString& nivel, const QString& texto)>;
    // Sin un aviso de la página en este tiempo mientras exporta, la separación falla.
    static constexpr std::chrono::milliseconds limiteSilencio = std::chrono::seconds(120);

    explicit ServidorSeparar3D(QByteArray glb, QObject* padre = nullptr);
    ~ServidorSeparar3D() override;

    void fijarPagina(Pagina pagina) { _pagina = std::move(pagina); }
    void fijarRegistro(AlRegistro alRegistro) { _alRegistro = std::move(alRegistro); }
    void fijarBibliotecas(const QString& carpeta) { _bibliotecas = carpeta; }

    // La dirección de la página ("http://127.0.0.1:<puerto>/<clave>/"), o nada si no puede escuchar.
    std::optional<QString> iniciar();
    // Los grupos elegidos (cada uno, una lista de islas que dan un archivo); contesta a la página.
    void elegir(Grupos grupos);
    // Termina con el error lo que siga abierto: la entrada pedida, las islas, los modelos y los resultados.
    void fallar(const QString& error);
    // Cierra el servidor y corta las conexiones abiertas; lo que siga abierto termina con un error.
    void cerrar();

    const QByteArray& glb() const { return _glb; }
    QCoro::Task<Resultado3D<Nada>> pidioEntrada() const;
    QCoro::Task<Resultado3D<int>> islas() const;
    QCoro::Task<Resultado3D<QList<ModeloEncontrado>>> modelos() const;
    QCoro::Task<Resultado3D<QList<QByteArray>>> resultados() const;
    // El avance de la exportación (hecho, de), si la página ya lo dio.
    std::optional<std::pair<int, int>> progreso() const { return _progreso; }
    int esperados() const { return _esperados; }
    bool abierto() const;
    QString raiz() const;

signals:
    void progresoCambiado();

private:
    class Http;
    friend class Http;
    struct Respuesta
    {
        int estado = 200;
        QByteArray tipo;
        QByteArray cuerpo;
    };
    // Atiende una petición ya con la clave comprobada; `retener` guarda la respuesta de la elección.
    std::optional<Respuesta> _atender(const QByteArray& metodo, const QString& resto, const QString& consulta,
                                      const QByteArray& cuerpo, const std::function<void()>& retener);
    Respuesta _respuestaEleccion() const;
    void _vigilar();
    void _depurar(const QString& linea) const;

    QByteArray _glb;
    Pagina _pagina;
    AlRegistro _alRegistro;
    QString _bibliotecas;
    QString _clave;
    std::unique_ptr<Http> _http;
    Suceso<Resultado3D<Nada>> _pidioEntrada;
    Suceso<Resultado3D<int>> _islas;
    Suceso<Resultado3D<QList<ModeloEncontrado>>> _modelos;
    std::optional<Grupos> _eleccion;
    Suceso<Resultado3D<QList<QByteArray>>> _resultados;
    QMap<int, QByteArray> _partes;
    int _esperados = 0;
    std::optional<std::pair<int, int>> _progreso;
    // El plazo del silencio de la página: al borrarlo, el aviso del reloj ya no se da.
    QObject* _plazo = nullptr;
};

} // namespace Conversor3D
