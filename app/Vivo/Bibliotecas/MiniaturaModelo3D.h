#pragma once

#include "app_export.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <optional>

class QJsonValue;
class VistaWeb;

// La imagen quieta (JPEG) de un modelo por su dirección, tal como la saca la propia página del visor (su
// mensaje "miniatura") en una vista web que no se ve en pantalla; nada si el modelo no carga a tiempo o la
// página no da imagen. La vista se deshace al terminar, pase lo que pase.
APP_EXPORT QCoro::Task<std::optional<QByteArray>>
miniaturaModelo3D(QString url, std::chrono::milliseconds esperaListo = std::chrono::seconds(60));

// La captura en curso: carga la página, espera a "cargado", deja asentarse la vista y pide la imagen. Avisa
// una sola vez con `terminada`; la imagen queda en `resultado` (vacía si no la hubo).
class APP_EXPORT CapturaModelo3D : public QObject
{
    Q_OBJECT
public:
    static constexpr int ancho = 960;
    static constexpr int alto = 600;
    static constexpr int asentarMs = 900;
    static constexpr int limiteImagenMs = 10000;

    CapturaModelo3D(QString url, std::chrono::milliseconds esperaListo, QObject* padre = nullptr);
    ~CapturaModelo3D() override;

    void empezar();
    bool terminadaYa() const { return _terminada; }
    // La imagen (vacía si no hubo) tras `terminada`.
    const QByteArray& resultado() const { return _resultado; }

signals:
    void terminada();

private:
    void alMensaje(const QJsonValue& mensaje);
    void terminar(const QByteArray& jpeg, const QString& fallo = {});

    QString _url;
    std::chrono::milliseconds _esperaListo;
    QPointer<VistaWeb> _web;
    QObject* _plazo = nullptr;
    bool _cargado = false;
    bool _terminada = false;
    QByteArray _resultado;
};
