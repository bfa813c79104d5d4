// Las transferencias largas del cliente (descargarEn, subirDesde) contra el servidor local, por un
// intermediario TCP de la propia prueba que deja pasar los bytes, corta la conexión a media respuesta o a
// media petición, o deja de pasarlos sin cerrar: una descarga cortada o parada no se da por completa, una
// subida cortada, parada o cancelada no deja objeto, y la que pasa entera llega con su avance hasta el total.

#include "ApoyoBackend.h"

#include "Plataforma/Backend/CuboAlmacenamiento.h"

#include <QBuffer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>

using namespace Qt::StringLiterals;
using namespace ApoyoBackend;

namespace TransferenciasBackendTest {

// Intermediario entre el cliente y el servidor local. Cuenta los bytes de cada sentido y, pasado el límite
// del modo, corta las dos conexiones o deja de pasar (y de leer) ese sentido.
class IntermediarioCortes
{
public:
    enum class Modo
    {
        pasar,
        cortarRespuesta,
        pararRespuesta,
        cortarPeticion,
        pararPeticion,
    };

    explicit IntermediarioCortes(quint16 destino) : _destino(destino)
    {
        _servidor.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&_servidor, &QTcpServer::newConnection, &_servidor, [this] {
            while (QTcpSocket* c = _servidor.nextPendingConnection())
                unir(c);
        });
    }

    // `alParar`, si se da, se llama una vez (después, desde el bucle de eventos) cuando un modo que para deja
    // de pasar bytes.
    void fijar(Modo modo, qint64 limite, std::function<void()> alParar = {})
    {
        _modo = modo;
        _limite = limite;
        _alParar = std::move(alParar);
        _peticion = 0;
        _respuesta = 0;
    }
    QString url() const { return u"http://127.0.0.1:"_s + QString::number(_servidor.serverPort()); }
    qint64 respuestaPasada() const { return _respuesta; }
    qint64 peticionPasada() const { return _peticion; }

private:
    void unir(QTcpSocket* c)
    {
        auto* s = new QTcpSocket(c);
        // Lo que no se lee se queda en el núcleo: el que envía se para de verdad.
        c->setReadBufferSize(64 * 1024);
        s->setReadBufferSize(64 * 1024);
        s->connectToHost(QHostAddress::LocalHost, _destino);
        QObject::connect(c, &QTcpSocket::readyRead, c,
                         [this, c, s] { pasar(c, s, _peticion, Modo::cortarPeticion, Modo::pararPeticion); });
        QObject::connect(s, &QTcpSocket::readyRead, c, [this, c, s] {
            pasar(s, c, _respuesta, Modo::cortarRespuesta, Modo::pararRespuesta);
        });
        QObject::connect(s, &QTcpSocket::disconnected, c, [c] { c->disconnectFromHost(); });
        QObject::connect(c, &QTcpSocket::disconnected, c, [c, s] {
            s->abort();
            c->deleteLater();
        });
    }

    void pasar(QTcpSocket* de, QTcpSocket* a, qint64& cuenta, Modo corta, Modo para)
    {
        const bool limitado = _modo == corta || _modo == para;
        if (limitado && cuenta >= _limite) {
            if (_modo == corta)
                cortar(de, a);
            return;
        }
        const qint64 cabe = limitado ? _limite - cuenta : de->bytesAvailable();
        const QByteArray trozo = de->read(std::min(cabe, de->bytesAvailable()));
        a->write(trozo);
        cuenta += trozo.size();
        if (limitado && cuenta >= _limite && _modo == corta) {
            a->flush();
            cortar(de, a);
        }
        if (limitado && cuenta >= _limite && _modo == para && _alParar)
            QMetaObject::invokeMethod(&_servidor, std::exchange(_alParar, {}), Qt::QueuedConnection);
    }
    static void cortar(QTcpSocket* uno, QTcpSocket* otro)
    {
        uno->abort();
        otro->abort();
    }

    QTcpServer _servidor;
    quint16 _destino;
    Modo _modo = Modo::pasar;
    qint64 _limite = 0;
    std::function<void()> _alParar;
    qint64 _peticion = 0;
    qint64 _respuesta = 0;
};

quint16 puertoServidor()
{
    return static_cast<quint16>(QUrl(ServidorBackendPrueba::instancia().url()).port());
}

QByteArray bytesDePrueba(qint64 tamano)
{
    QByteArray datos(tamano, Qt::Uninitialized);
    for (qint64 i = 0; i < tamano; ++i)
        datos[i] = static_cast<char>((i * 131 + i / 4096) & 0xff);
    return datos;
}

std::string objetosCon(const std::string& nombre)
{
    const auto f = BaseDatosPrueba::instancia().consultar(
        "SELECT count(*) FROM storage.objects WHERE bucket_id = 'diagrama-archivos' AND name = $1", {nombre});
    return f.empty() ? std::string() : f[0][0];
}

using Modo = IntermediarioCortes::Modo;

// Una descarga de 4 MB por el intermediario: entera llega igual con el avance hasta el total; cortada a 1 MB,
// parada a 1 MB (el tiempo límite la corta) o cortada desde quien la pidió, vuelve sin estado, con el error
// de red, y lo que llegó al destino no pasa de lo que el intermediario dejó pasar.
TEST(TransferenciasBackend, DescargaCortadaOParadaNoSeDaPorCompleta)
{
    auto cliente = clienteConSesion("descargas.transf@velmora.test", "Secreto-Transf1", "admin");
    const qint64 tamano = 4 << 20;
    const QByteArray datos = bytesDePrueba(tamano);
    CuboAlmacenamiento::OpcionesSubida opciones;
    opciones.sobrescribir = true;
    ASSERT_TRUE(
        esperar(cliente->cubo(u"diagrama-archivos"_s).subir(u"transferencias/grande.bin"_s, datos, opciones))
            .ok());
    auto firmada =
        esperar(cliente->cubo(u"diagrama-archivos"_s).crearUrlFirmada(u"transferencias/grande.bin"_s, 600));
    ASSERT_TRUE(firmada.ok()) << firmada.error().texto().toStdString();
    IntermediarioCortes intermediario(puertoServidor());
    const QString porIntermediario =
        QString(firmada.valor()).replace(ServidorBackendPrueba::instancia().url(), intermediario.url());
    ASSERT_NE(porIntermediario, firmada.valor());

    struct Caso
    {
        const char* nombre;
        Modo modo;
        bool cortePropio;
        bool completa;
    };
    for (const Caso& c : {Caso{"entera", Modo::pasar, false, true},
                          Caso{"cortada a media respuesta", Modo::cortarRespuesta, false, false},
                          Caso{"parada a media respuesta", Modo::pararRespuesta, false, false},
                          Caso{"cortada por quien la pidió", Modo::pararRespuesta, true, false}}) {
        SCOPED_TRACE(c.nombre);
        QBuffer destino;
        ASSERT_TRUE(destino.open(QIODevice::WriteOnly));
        auto corte = std::make_unique<QObject>();
        // Quien corta lo hace cuando el intermediario ya no pasa nada, y sin tiempo límite: solo el corte
        // acaba esa descarga (si no la acabara, la prueba no terminaría).
        intermediario.fijar(c.modo, 1 << 20, [&] {
            if (c.cortePropio)
                corte.reset();
        });
        ClienteBackend::OpcionesTransferencia o;
        o.tiempoLimiteMs = c.cortePropio ? 0 : 500;
        qint64 ultimo = 0;
        qint64 total = 0;
        o.progreso = [&](qint64 hechos, qint64 de) {
            ultimo = hechos;
            total = de;
        };
        o.corte = corte.get();
        const RespuestaHttpBackend r =
            esperar(cliente->descargarEn(QUrl::fromEncoded(porIntermediario.toUtf8()), &destino, o));
        if (c.completa) {
            EXPECT_EQ(r.estado, 200) << r.errorRed.toStdString();
            EXPECT_TRUE(destino.data() == datos) << destino.data().size();
            EXPECT_EQ(ultimo, tamano);
            EXPECT_EQ(total, tamano);
        } else {
            EXPECT_EQ(r.estado, 0) << "una descarga a medias no es un " << r.estado;
            EXPECT_FALSE(r.errorRed.isEmpty());
            EXPECT_LT(destino.data().size(), tamano);
            EXPECT_TRUE(datos.startsWith(destino.data())) << "lo que llegó no es el principio del objeto";
            EXPECT_LE(destino.data().size(), intermediario.respuestaPasada());
        }
    }
}

// Una subida de 16 MB leída de un dispositivo, por el intermediario: cortada a 1 MB, parada a 1 MB (el tiempo
// límite la corta) o cancelada por quien la pidió no deja objeto; la que pasa entera sí, con sus bytes, y el
// avance llega al total.
TEST(TransferenciasBackend, SubidaCortadaParadaOCanceladaNoDejaObjeto)
{
    IntermediarioCortes intermediario(puertoServidor());
    auto& servidor = ServidorBackendPrueba::instancia();
    servidor.crearUsuario("subidas.transf@velmora.test", "Secreto-Transf2", "admin");
    ClienteBackend::Opciones opciones;
    opciones.almacen = std::make_shared<AlmacenMemoria>();
    opciones.tiempoLimiteMs = 10000;
    ClienteBackend cliente(intermediario.url(), servidor.claveAnon(), opciones);
    ASSERT_TRUE(esperar(cliente.auth()->iniciarSesionConContrasena(u"subidas.transf@velmora.test"_s,
                                                                   u"Secreto-Transf2"_s))
                    .ok());
    const qint64 tamano = 16 << 20;
    const QByteArray datos = bytesDePrueba(tamano);

    struct Caso
    {
        const char* nombre;
        Modo modo;
        bool cancelar;
        bool queda;
    };
    // Lo que dejó una pasada anterior de la prueba.
    QStringList anteriores;
    for (int i = 1; i <= 4; ++i)
        anteriores << u"transferencias/subida-%1.bin"_s.arg(i);
    ASSERT_TRUE(esperar(cliente.cubo(u"diagrama-archivos"_s).borrar(anteriores)).ok());
    int n = 0;
    for (const Caso& c : {Caso{"cortada a media petición", Modo::cortarPeticion, false, false},
                          Caso{"parada a media petición", Modo::pararPeticion, false, false},
                          Caso{"cancelada por quien la pidió", Modo::pararPeticion, true, false},
                          Caso{"entera", Modo::pasar, false, true}}) {
        SCOPED_TRACE(c.nombre);
        const std::string nombre = "transferencias/subida-" + std::to_string(++n) + ".bin";
        QBuffer origen;
        origen.setData(datos);
        ASSERT_TRUE(origen.open(QIODevice::ReadOnly));
        auto corte = std::make_unique<QObject>();
        // Quien cancela lo hace cuando el intermediario ha dejado de leer, y sin tiempo límite: solo la
        // cancelación acaba esa subida.
        intermediario.fijar(c.modo, 1 << 20, [&] {
            if (c.cancelar)
                corte.reset();
        });
        ClienteBackend::OpcionesTransferencia o;
        o.tiempoLimiteMs = c.cancelar ? 0 : 500;
        qint64 ultimo = 0;
        o.progreso = [&](qint64 hechos, qint64) { ultimo = std::max(ultimo, hechos); };
        o.corte = corte.get();
        CuboAlmacenamiento::OpcionesSubida so;
        auto r = esperar(
            cliente.cubo(u"diagrama-archivos"_s).subirDesde(QString::fromStdString(nombre), &origen, so, o));
        EXPECT_EQ(r.ok(), c.queda) << (r.ok() ? std::string() : r.error().texto().toStdString());
        // El servidor puede tardar un momento en ver la conexión cerrada: lo que quede lo diría ya.
        esperarQue([] { return false; }, 300);
        EXPECT_EQ(objetosCon(nombre), c.queda ? "1" : "0");
        if (c.queda) {
            EXPECT_EQ(ultimo, tamano);
            auto bajado =
                esperar(cliente.cubo(u"diagrama-archivos"_s).descargar(QString::fromStdString(nombre)));
            ASSERT_TRUE(bajado.ok());
            EXPECT_TRUE(bajado.valor() == datos) << bajado.valor().size();
        } else {
            EXPECT_LT(ultimo, tamano);
        }
    }
}

} // namespace TransferenciasBackendTest
