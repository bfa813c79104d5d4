#pragma once

#include "app_export.h"

#include "Editor/FormularioPublicado.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

class ClienteBackend;
struct ArchivoSeleccionado;

// Lo que se sube de un envío: un archivo elegido (se lee de su ruta) o los bytes PNG de una firma.
struct APP_EXPORT AdjuntoPorSubir
{
    QString rutaObjeto;
    QString tipoContenido;
    // Archivo: su ruta y el tamaño que tenía al elegirlo; firma: sus bytes.
    QString rutaArchivo;
    qint64 tamano = 0;
    QByteArray bytes;
};

// Quien sube los adjuntos al cubo "formulario_adjuntos" (sobrescribiendo, caché "3600"). Las pruebas de la
// pantalla ponen uno propio.
class APP_EXPORT SubidorAdjuntos
{
public:
    virtual ~SubidorAdjuntos();
    virtual QCoro::Task<ResultadoBackend<Nada>> subir(AdjuntoPorSubir adjunto) = 0;
};

// El de la aplicación: sobre el cubo del cliente del backend. Un archivo se envía leyéndolo de su ruta a la
// vez (sin tenerlo entero en memoria) si sigue teniendo el tamaño elegido; una firma, con sus bytes. La
// subida se corta tras 30 s sin datos si el servidor deja de responder.
class APP_EXPORT SubidorCubo : public SubidorAdjuntos
{
public:
    explicit SubidorCubo(ClienteBackend* cliente);
    QCoro::Task<ResultadoBackend<Nada>> subir(AdjuntoPorSubir adjunto) override;

private:
    QPointer<ClienteBackend> _cliente;
};

// Las piezas del envío de un formulario que no dependen de la pantalla: rutas de los objetos, tipos de
// contenido, entradas de adjuntos, el objeto de respuestas y qué fallo es de red.
namespace EnvioFormulario {

inline constexpr const char* cubo = "formulario_adjuntos";
// Subidas a la vez de un mismo envío.
inline constexpr int subidasALaVez = 4;

// El tipo de contenido por la extensión (en minúsculas); lo que no está en la tabla,
// "application/octet-stream".
APP_EXPORT QString contentType(const QString& extension);
// Un tramo de ruta de objeto hecho de [a-z0-9_-]: los ids que ya son así quedan igual; cualquier otro se pasa
// a minúsculas, cada carácter fuera del conjunto se cambia por "-" y se añade "-" y ocho cifras hexadecimales
// del SHA-1 del id original, de modo que dos ids distintos no dan el mismo tramo. Vacío da "-".
APP_EXPORT QString tramoRuta(const QString& id);
// "." y la extensión en minúsculas sin lo que no es a-z ni 0-9; nada si queda vacía.
APP_EXPORT QString extensionRuta(const QString& extension);
APP_EXPORT QString rutaArchivo(const QString& formularioId, const QString& respuestaId,
                               const QString& campoId, int posicion, const QString& extension,
                               bool receptor = false);
APP_EXPORT QString rutaFirma(const QString& formularioId, const QString& respuestaId, const QString& campoId,
                             bool receptor = false);

// ¿Rellena quien envía este campo? En uno de una parte, todos; en uno de dos, los de su lado.
APP_EXPORT bool loRellena(const FormularioPublicado& formulario, const ElementoPublicado& elemento,
                          bool receptor = false);

// Los valores de un formulario tal como se envían.
struct APP_EXPORT Valores
{
    QHash<QString, QString> textos;
    QHash<QString, bool> interruptores;
    QHash<QString, QString> opciones;
    QHash<QString, QList<ArchivoSeleccionado>> archivos;
    QHash<QString, QByteArray> firmas;
};

// Un adjunto con su entrada ya escrita: lo que se sube y lo que se guarda en `adjuntos`.
struct APP_EXPORT Adjunto
{
    AdjuntoPorSubir subida;
    nlohmann::ordered_json entrada;
};

// Los adjuntos de un envío en el orden de secciones, campos y archivos.
APP_EXPORT QList<Adjunto> adjuntos(const FormularioPublicado& formulario, const Valores& valores,
                                   const QString& respuestaId, bool receptor = false);
APP_EXPORT int contarAdjuntos(const FormularioPublicado& formulario, const Valores& valores,
                              bool receptor = false);
// El objeto de respuestas en el orden de secciones y campos, con las entradas de los adjuntos subidos.
APP_EXPORT nlohmann::ordered_json respuestas(const FormularioPublicado& formulario, const Valores& valores,
                                             const nlohmann::ordered_json& entradas, bool receptor = false);

// Un fallo de red: sin respuesta HTTP, o un texto con "socketexception", "clientexception", "failed host
// lookup", "connection" o "timed out".
APP_EXPORT bool esErrorDeRed(const ErrorBackend& error);

// Sube todos los adjuntos con a lo sumo `subidasALaVez` a la vez; `alTerminarUna` tras cada subida que acaba
// bien. Devuelve las entradas en el orden de `adjuntos`, o el primer fallo (en ese orden).
APP_EXPORT QCoro::Task<ResultadoBackend<nlohmann::ordered_json>>
subirTodos(std::shared_ptr<SubidorAdjuntos> subidor, QList<Adjunto> adjuntos,
           std::function<void()> alTerminarUna);

} // namespace EnvioFormulario
