#pragma once

#include "app_export.h"

#include "Caja.h"
#include "ErrorCaja.h"
#include "Plataforma/Resultado.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

// Las cajas de una carpeta: sus ficheros están directamente en ella. La aplicación usa la
// instancia única, con la carpeta de datos de la aplicación; las pruebas crean almacenes propios.
class APP_EXPORT AlmacenCajas : public QObject
{
    Q_OBJECT
public:
    explicit AlmacenCajas(QString carpeta, QObject* padre = nullptr);
    ~AlmacenCajas() override;

    // Instancia de la aplicación (carpeta de datos de la aplicación salvo que se cambie con `setCarpeta`).
    static AlmacenCajas& instancia();

    QString carpeta() const { return _carpeta; }
    // Cambia la carpeta: cierra antes las cajas abiertas.
    void setCarpeta(QString carpeta);

    // Abre la caja `nombre` (en minúsculas: letras, cifras, '_' y '-'), o devuelve la ya abierta.
    // Un fichero ilegible se aparta como "<nombre>.caja.ilegible-<fecha>" sin modificarlo y se
    // informa con `ErrorCaja::Ilegible`; la siguiente apertura empieza una caja vacía.
    Resultado<Caja*, ErrorCaja> abrir(const QString& nombre);
    // La caja abierta con ese nombre, o nullptr.
    Caja* caja(const QString& nombre) const;
    bool estaAbierta(const QString& nombre) const { return caja(nombre) != nullptr; }
    void cerrar(const QString& nombre);
    void cerrarTodas();

    // Trae a la carpeta del almacén las cajas que una versión anterior dejó en `antigua` (cada
    // "<nombre>.caja" y sus copias apartadas por ilegibles), antes de abrir ninguna. Se queda donde está,
    // sin tocarla, la caja que otro proceso tiene abierta y la que ya tiene aquí una del mismo nombre: no se
    // pierde nada. Devuelve los nombres de las que se trajeron.
    QStringList traerDe(const QString& antigua);

    // Nombre válido y en minúsculas, o vacío si no vale.
    static QString normalizarNombre(const QString& nombre);

private:
    QString _carpeta;
    QHash<QString, QPointer<Caja>> _cajas;
};
