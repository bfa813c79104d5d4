#pragma once

#include "Plataforma/Backend/InvocadorFunciones.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;

// Doble de pruebas del invocador: POST "<base>/functions/v1/<nombre>" con "apikey" y "Authorization:
// Bearer <token>" (el que se le dio, o la clave pública sin él), sin refresco. El límite se mide con
// el reloj del proyecto.
class InvocadorFuncionesHttp : public QObject, public InvocadorFunciones
{
    Q_OBJECT
public:
    InvocadorFuncionesHttp(QUrl base, QString clavePublica, QObject* padre = nullptr);

    void setTokenAcceso(std::optional<QString> token) { _tokenAcceso = std::move(token); }

    QCoro::Task<RespuestaFuncion> invocar(QString nombre, nlohmann::ordered_json cuerpo,
                                          std::chrono::milliseconds limite) override;

private:
    QUrl _base;
    QString _clavePublica;
    std::optional<QString> _tokenAcceso;
    QNetworkAccessManager* _http;
};
