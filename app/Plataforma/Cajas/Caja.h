#pragma once

#include "app_export.h"

#include "ClaveCaja.h"
#include "ErrorCaja.h"
#include "Plataforma/Resultado.h"

#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class AlmacenCajas;
class QFile;
class QLockFile;

// Caja con nombre: pares clave → valor JSON guardados en un diario propio ("<nombre>.caja") al que
// cada escritura añade un registro, así que `poner` cuesta lo mismo sea cual sea el tamaño de la
// caja. Cada registro lleva su longitud y su CRC: si el proceso muere a media escritura, el último
// registro queda roto y se ignora al abrir, y el contenido anterior sigue ahí. El diario se compacta
// de vez en cuando reescribiéndolo entero con QSaveFile (escritura en otro fichero y cambio de
// nombre). La abre y la cierra `AlmacenCajas`; todo ocurre en el hilo de la interfaz.
class APP_EXPORT Caja : public QObject
{
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    ~Caja() override;

    QString nombre() const { return _nombre; }
    QString ruta() const { return _ruta; }
    bool abierta() const { return _archivo != nullptr; }

    std::optional<Json> obtener(const ClaveCaja& clave) const;
    // El valor guardado sin copiarlo (nullptr si no hay); vale hasta la siguiente escritura.
    const Json* ver(const ClaveCaja& clave) const;
    Json obtenerO(const ClaveCaja& clave, Json porDefecto) const;
    bool contiene(const ClaveCaja& clave) const;
    std::size_t tamano() const { return _entradas.size(); }
    bool vacia() const { return _entradas.empty(); }
    // Claves y valores en orden de clave (enteras primero).
    std::vector<ClaveCaja> claves() const;
    std::vector<Json> valores() const;

    Resultado<Nada, ErrorCaja> poner(const ClaveCaja& clave, Json valor);
    // Añade con clave automática: la mayor clave entera más uno (0 la primera). Devuelve la clave.
    Resultado<qint64, ErrorCaja> agregar(Json valor);
    Resultado<Nada, ErrorCaja> borrar(const ClaveCaja& clave);
    // Añade `elemento` al final de la lista guardada en `clave` (una lista nueva si no hay lista). El
    // diario solo recibe el elemento: el coste no depende del largo de la lista.
    Resultado<Nada, ErrorCaja> anexar(const ClaveCaja& clave, Json elemento);
    // Quita los `cuantos` primeros elementos de la lista guardada en `clave`.
    Resultado<Nada, ErrorCaja> quitarPrimeros(const ClaveCaja& clave, qint64 cuantos);
    Resultado<Nada, ErrorCaja> vaciar();
    // Reescribe el diario con solo lo vigente.
    Resultado<Nada, ErrorCaja> compactar();
    // Bytes del diario en disco.
    qint64 bytesDiario() const { return _bytesDiario; }

signals:
    void cambiada();

private:
    friend class AlmacenCajas;
    Caja(QString nombre, QString ruta, QObject* padre);
    Resultado<Nada, ErrorCaja> cargar();
    Resultado<Nada, ErrorCaja> anotar(const Json& registro);
    void cerrarArchivo();
    void compactarSiConviene();
    struct Entrada;
    void quitarDelPrincipio(Entrada& entrada, qint64 cuantos);

    struct Entrada
    {
        Json valor;
        qint64 bytes; // lo que ocupa su registro en el diario
    };
    QString _nombre;
    QString _ruta;
    std::map<ClaveCaja, Entrada> _entradas;
    std::unique_ptr<QFile> _archivo;
    std::unique_ptr<QLockFile> _cerrojo;
    qint64 _bytesDiario = 0;
    qint64 _bytesVivos = 0;
    qint64 _siguienteClave = 0;
};
