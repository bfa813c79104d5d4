#pragma once

#include "app_export.h"

#include "ReglasCarrusel.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/RespuestaBackend.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <QCoroTask>

// Las llamadas del gestor de carruseles: las filas de `carousel_imagenes` de un carrusel, la subida al cubo
// "carousel-imagenes", el alta y la baja de una fila (con su objeto), el orden en una sola transacción y el
// diseño de la tarjeta de Inicio (por `CarruselService`).
class APP_EXPORT GestorCarruselRepositorio : public QObject
{
    Q_OBJECT
public:
    explicit GestorCarruselRepositorio(ClienteBackend* cliente, QObject* padre = nullptr);

    ClienteBackend* cliente() const { return _cliente.data(); }

    // Todas las filas del carrusel, por `orden` ascendente.
    QCoro::Task<ResultadoBackend<QList<ImagenCarrusel>>> listar(QString pantalla);
    // Sube la imagen sin sobrescribir y da su URL pública.
    QCoro::Task<ResultadoBackend<QString>> subir(QString pantalla, ImagenComprobada imagen,
                                                 qint64 milisegundos);
    QCoro::Task<ResultadoBackend<Nada>> insertar(QString pantalla, QString url, int orden);
    // Borra la fila y, ya sin ella, su objeto del cubo si ninguna otra fila lo usa. Una fila que no se
    // borra (no existe o no se puede) es un error.
    QCoro::Task<ResultadoBackend<Nada>> eliminar(ImagenCarrusel fila);
    // El orden 0, 1, 2… de esos ids en una transacción: o todos o ninguno.
    QCoro::Task<ResultadoBackend<Nada>> ordenar(QString pantalla, QList<qint64> ids);
    QCoro::Task<QString> variante();
    QCoro::Task<ResultadoBackend<Nada>> guardarVariante(QString variante);

    // La URL pública de la raíz del cubo ("…/carousel-imagenes/").
    QString baseCubo() const;

private:
    QPointer<ClienteBackend> _cliente;
};
