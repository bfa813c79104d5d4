#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// Las esperas compartidas del almacén de miniaturas: quien llega mientras otro carga la misma ruta (o
// pregunta si el usuario es administrador) espera su final en lugar de repetir la petición.
namespace BibliotecaHtmlInterno {

class CargaMiniatura : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    // Vacío: no se pudo.
    void terminada(QByteArray bytes);
};

class CargaPagina : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    // `error` vacío: salió bien.
    void terminada(QByteArray bytes, QString error);
};

class PreguntaAdmin : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void respondida(bool admin);
};

} // namespace BibliotecaHtmlInterno
