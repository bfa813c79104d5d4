#pragma once

#include <QNetworkAccessManager>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

// Servidor de teselas del devstack para una prueba: lo arranca en un puerto libre con la clave dada y lo
// para al destruirse. `peticiones` y `olvidar` son síncronas.
class TeselasPrueba
{
public:
    explicit TeselasPrueba(const QString& clave = QStringLiteral("clave-pruebas"));
    ~TeselasPrueba();

    QUrl url() const { return _url; }
    // La plantilla del servicio: {s} es un tramo de la ruta (los subdominios no resuelven en local). Lleva
    // una marca de este servidor: la caché de disco de los medios dura toda la ejecución de las pruebas y un
    // puerto libre se repite, y con la misma URL otro caso encontraría ya guardadas las teselas que este
    // espera pedir.
    QString plantilla() const;
    // Teselas pedidas ("z/x/y@2x"), en orden de llegada.
    QStringList peticiones();
    QStringList subdominios();
    void olvidar();

private:
    QByteArray obtener(const QByteArray& metodo);

    QProcess _proceso;
    QNetworkAccessManager _http;
    QUrl _url;
    QString _clave;
    QString _marca;
};
