// La caché de medios que se destruye con descargas a medias (como al cerrar la aplicación con imágenes o
// teselas aún en camino): quien esperaba una imagen, unos bytes, un texto o la carga que compartía con otro
// vuelve sin nada, y su corrutina termina, en lugar de quedarse suspendida para siempre.

#include "Esperar.h"

#include "Plataforma/Mapa/CapaTeselas.h"
#include "Plataforma/Medios/CacheMedios.h"

#include <QCoreApplication>
#include <QNetworkReply>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace CacheMediosPrueba {

// Un servidor en 127.0.0.1 que acepta las conexiones y nunca contesta: las descargas se quedan a medias.
class ServidorMudo
{
public:
    ServidorMudo()
    {
        _servidor.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&_servidor, &QTcpServer::newConnection, &_servidor, [this] {
            while (QTcpSocket* s = _servidor.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    _recibido += s->readAll();
                    _peticiones = int(_recibido.count("GET "));
                });
            }
        });
    }
    QString url(const QString& ruta) const
    {
        return u"http://127.0.0.1:"_s + QString::number(_servidor.serverPort()) + u"/"_s + ruta;
    }
    int peticiones() const { return _peticiones; }
    quint16 puerto() const { return _servidor.serverPort(); }

private:
    QTcpServer _servidor;
    QByteArray _recibido;
    int _peticiones = 0;
};

template <typename T> QCoro::Task<> guardar(QCoro::Task<T> tarea, std::shared_ptr<std::optional<T>> destino)
{
    destino->emplace(co_await std::move(tarea));
}

} // namespace CacheMediosPrueba

using namespace CacheMediosPrueba;

TEST(CacheMediosDestruida, QuienEsperabaUnaDescargaAMediasVuelveSinNada)
{
    ServidorMudo servidor;
    QTemporaryDir disco;
    auto* cache = new CacheMedios(disco.path());
    // Dos vistas que piden la misma imagen (una sola carga compartida), unas teselas y un texto.
    auto imagen1 = std::make_shared<std::optional<std::optional<QImage>>>();
    auto imagen2 = std::make_shared<std::optional<std::optional<QImage>>>();
    auto bytes = std::make_shared<std::optional<std::optional<QByteArray>>>();
    auto acotados = std::make_shared<std::optional<std::optional<QByteArray>>>();
    auto texto = std::make_shared<std::optional<DescargaTexto>>();
    std::vector<QCoro::Task<>> tareas;
    tareas.push_back(guardar(cache->obtenerImagen(servidor.url(u"foto.png"_s)), imagen1));
    tareas.push_back(guardar(cache->obtenerImagen(servidor.url(u"foto.png"_s)), imagen2));
    tareas.push_back(guardar(cache->obtenerBytes(servidor.url(u"12/3/4.png"_s)), bytes));
    tareas.push_back(guardar(
        cache->obtenerBytesAcotados(servidor.url(u"video.mp4"_s), std::chrono::seconds(60), 1000), acotados));
    tareas.push_back(guardar(cache->obtenerTexto(servidor.url(u"plano.svg"_s), 1000), texto));
    ASSERT_TRUE(esperarQue([&] { return servidor.peticiones() == 4; }))
        << "llegaron " << servidor.peticiones() << " peticiones";
    for (const QCoro::Task<>& t : tareas)
        ASSERT_FALSE(t.isReady());

    delete cache;
    ASSERT_TRUE(esperarQue([&] {
        return std::all_of(tareas.begin(), tareas.end(), [](const QCoro::Task<>& t) { return t.isReady(); });
    })) << "alguien sigue esperando a la caché destruida";
    // Cada una volvió (el opcional de fuera) y sin nada (el de dentro).
    for (const auto& imagen : {imagen1, imagen2}) {
        ASSERT_TRUE(imagen->has_value());
        EXPECT_FALSE(imagen->value().has_value());
    }
    for (const auto& b : {bytes, acotados}) {
        ASSERT_TRUE(b->has_value());
        EXPECT_FALSE(b->value().has_value());
    }
    ASSERT_TRUE(texto->has_value());
    EXPECT_FALSE((*texto)->texto.has_value());
    EXPECT_FALSE((*texto)->estado.has_value());
}

TEST(CapaTeselasDestruida, CortaLasDescargasDeSusTeselasEnCurso)
{
    // Las teselas de una vista que se cierra (el diálogo del mapa) mientras el servidor no contesta: sin
    // cortarlas seguirían en marcha en el gestor de red de la aplicación hasta su límite de 15 s, o hasta el
    // cierre, con su hilo de red aún trabajando.
    ServidorMudo servidor;
    auto capa = std::make_unique<CapaTeselas>();
    capa->setPlantilla(PlantillaTeselas(servidor.url(u"{z}/{x}/{y}.png"_s)));
    capa->pedir(PosicionGeo{41.39, 2.17}, 12, QSizeF(300, 200));
    const int pedidas = capa->enCurso();
    ASSERT_GT(pedidas, 0);
    // El gestor abre pocas conexiones a la vez por servidor: las demás esperan en su cola, también en marcha.
    ASSERT_TRUE(esperarQue([&] { return servidor.peticiones() > 0; }));
    const auto enMarcha = [&] {
        int n = 0;
        for (QNetworkReply* r : CacheMedios::instancia().findChildren<QNetworkReply*>())
            if (r->isRunning() && r->url().port() == servidor.puerto())
                ++n;
        return n;
    };
    EXPECT_EQ(enMarcha(), pedidas);
    capa.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(enMarcha(), 0);
}
