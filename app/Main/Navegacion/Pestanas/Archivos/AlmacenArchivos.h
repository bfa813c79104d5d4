#pragma once

#include "app_export.h"

#include "RegistrosArchivos.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/RespuestaBackend.h"
#include "Plataforma/Visores/EntradaGaleria.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

class QIODevice;

// Lo que el formulario de una carpeta raíz guarda.
struct APP_EXPORT DatosCarpetaRaiz
{
    QString nombre;
    QString descripcion;
    QString imagen;
    double escala = 1.0;
    bool verPorDefecto = true;
};

// Lo que el formulario de una subcarpeta guarda: el icono por su código guardado y los colores en ARGB.
struct APP_EXPORT DatosSubcarpeta
{
    QString nombre;
    int icono = 0;
    quint32 colorIcono = 0;
    quint32 colorFondo = 0;
    bool verPorDefecto = true;
};

// Un fallo al guardar un archivo subido: el error y si vino del almacenamiento (la subida del objeto) o de
// las tablas.
struct APP_EXPORT FalloSubida
{
    ErrorBackend error;
    bool delAlmacenamiento = false;
};

// Un fallo del borrado de una carpeta con todo su contenido: el error y el nombre de la carpeta en que paró.
struct APP_EXPORT FalloBorrado
{
    ErrorBackend error;
    QString carpeta;
};

// Lo que deja un cambio de sitio de un objeto (renombrar, mover, a la papelera) que ya cambió la fila: si
// el objeto viejo no se pudo quitar, el error (queda un objeto de más que el escaneo de integridad
// encuentra; ningún archivo se pierde).
struct APP_EXPORT ObjetoMovido
{
    std::optional<ErrorBackend> sinQuitar;
};

// El almacén de archivos en el backend: carpetas, archivos, derechos y los cubos "archivos" y "carpetas".
// Las pantallas del almacén hablan con el backend solo a través de él. Cada corrutina comprueba tras cada
// espera que el almacén sigue vivo y, si no, devuelve un error sin tocar nada más.
class APP_EXPORT AlmacenArchivos : public QObject
{
    Q_OBJECT
public:
    static inline const QString cuboArchivos = QStringLiteral("archivos");
    static inline const QString cuboCarpetas = QStringLiteral("carpetas");
    static inline const QString portadaPorDefecto = QStringLiteral("CarpetaDefecto.png");
    // Lo que toma el nombre de objeto de un nombre que no deja nada usable ("", ".", "..").
    static inline const QString raizNeutra = RegistrosArchivos::raizNeutra;

    explicit AlmacenArchivos(ClienteBackend* cliente, QObject* padre = nullptr);

    ClienteBackend* cliente() const;
    // Id del usuario con sesión, o vacío.
    QString usuarioId() const;

    // --- Nombres y rutas de objetos ---
    // El nombre de objeto de un nombre de archivo: sin tildes ni diacríticos (y æ, œ, ß, ø por sus letras),
    // los espacios como "_"; siempre un solo segmento de ruta ("/", "\" y los controles pasan a "_", y ".",
    // ".." o nada a `raizNeutra`). Aplicarla dos veces da lo mismo que una.
    static QString nombreSeguro(const QString& nombre);
    // "<carpeta>/<objeto>" y "papelera/<id>/<objeto>" del cubo "archivos".
    static QString rutaObjeto(const QString& carpetaId, const QString& nombreObjeto);
    static QString rutaPapelera(const QString& archivoId, const QString& nombreObjeto);
    // El nombre de objeto de una fila de `archivos`: su `safe_name`, o `nombreSeguro` de su `nombre`.
    static QString nombreObjetoDe(const nlohmann::ordered_json& fila);
    // Hora escrita por el cliente: su hora local en ISO 8601 sin zona, con milisegundos (y microsegundos
    // cuando no son cero).
    static QString textoHora(const QDateTime& momento, int microsegundos = 0);
    static QString textoAhora();

    // --- Derechos y carpetas raíz ---
    static MapaPermisos mapaPermisos(const nlohmann::ordered_json& filas);
    // `imagen_scale` de una fila (1 si falta o no es un número).
    static double escalaImagen(const nlohmann::ordered_json& fila);
    // Texto de una columna (vacío si falta o no es texto; un número, en decimal).
    static QString texto(const nlohmann::ordered_json& fila, const char* columna);
    // La descripción de un error para el usuario: su mensaje (o, sin él, su texto entero).
    static QString descripcion(const ErrorBackend& error);

    // `rol` del usuario: "admin" es administrador.
    QCoro::Task<ResultadoBackend<QString>> leerRol(QString usuarioId);
    // Los derechos efectivos del usuario (vacío: nadie).
    QCoro::Task<ResultadoBackend<MapaPermisos>> leerPermisos(QString usuarioId);
    // Las carpetas raíz que el usuario ve, en el orden del backend, cada una con "permisos".
    QCoro::Task<ResultadoBackend<QList<nlohmann::ordered_json>>> cargarCarpetasRaiz(QString usuarioId);

    // Crea una carpeta raíz con el derecho de ver y editar de quien la crea, en una transacción; otra
    // llamada con la misma `clave` devuelve la misma carpeta. Da la fila creada.
    QCoro::Task<ResultadoBackend<nlohmann::ordered_json>> crearCarpetaRaiz(DatosCarpetaRaiz datos,
                                                                           QUuid clave);
    QCoro::Task<ResultadoBackend<Nada>> actualizarCarpetaRaiz(QString id, DatosCarpetaRaiz datos);

    // Crea una subcarpeta de `padreId` (sin padre si está vacío o en blanco: una raíz, solo para un
    // administrador) con el derecho de ver y editar de quien la crea, en una transacción; otra llamada con
    // la misma `clave` devuelve la misma. Da la fila creada (con su "id").
    QCoro::Task<ResultadoBackend<nlohmann::ordered_json>> crearSubcarpeta(QString padreId,
                                                                          DatosSubcarpeta datos, QUuid clave);
    // Cambia nombre, icono, colores y visibilidad de una subcarpeta (su padre, descripción y creación
    // quedan).
    QCoro::Task<ResultadoBackend<Nada>> actualizarSubcarpeta(QString id, DatosSubcarpeta datos);

    // Los iconos favoritos (códigos guardados), los mismos para todos los usuarios.
    QCoro::Task<ResultadoBackend<QList<int>>> leerIconosFavoritos();
    QCoro::Task<ResultadoBackend<Nada>> marcarIconoFavorito(int codigo);
    // Quita todas las filas de ese icono.
    QCoro::Task<ResultadoBackend<Nada>> quitarIconoFavorito(int codigo);

    // Sube una portada (JPEG) a "carpetas/<ms>.jpg" y da su URL pública.
    QCoro::Task<ResultadoBackend<QString>> subirPortada(QByteArray jpeg);
    QString urlPortadaPorDefecto() const;
    // Quita del cubo la portada de esa URL si es una de las subidas ("carpetas/…") y ninguna carpeta la
    // usa ya (lo comprueba también el backend); un fallo solo se anota.
    QCoro::Task<> quitarPortada(QString url);

    // Envía a la papelera los archivos vivos del árbol de `carpetaId` (cada uno con la ruta de nombres
    // desde la raíz) y borra sus carpetas, cada hija antes que su madre. Un fallo de copia o de borrado
    // de un objeto se pasa por alto; un fallo de una petición de tabla para ahí: lo hecho queda hecho y
    // el archivo en curso sigue vivo con su objeto.
    QCoro::Task<ResultadoBackend<Nada>> eliminarCarpetaRecursiva(QString carpetaId, QStringList nombres);
    // El borrado de una subcarpeta con todo su contenido, en profundidad y en otro orden: primero los
    // archivos vivos de la carpeta a la papelera (uno tras otro),
    // después cada hija en el orden del backend, y la fila de la carpeta solo cuando ya no queda nada
    // debajo. Un fallo para ahí y dice en qué carpeta; lo enviado ya a la papelera se puede restaurar.
    QCoro::Task<Resultado<Nada, FalloBorrado>> eliminarSubcarpeta(QString carpetaId, QStringList nombres);

    // --- Operaciones sobre un archivo o una subcarpeta ---
    // Envía un archivo vivo a la papelera con la ruta de carpetas `ruta` (nombres unidos por " / "): copia
    // su objeto a "papelera/<id>/…", marca la fila y solo entonces quita el objeto vivo. Un objeto que ya
    // no está no impide marcar la fila; otro fallo de la copia para antes de tocarla.
    QCoro::Task<ResultadoBackend<ObjetoMovido>> enviarAPapelera(nlohmann::ordered_json fila, QString ruta);
    // Renombra un archivo vivo (`nuevoNombre` ya recortado). Si el nombre de objeto no cambia, solo cambia
    // la fila; si es el de otro archivo vivo de la carpeta, no se hace nada y falla; si no: copia, fila,
    // quitar el objeto viejo.
    QCoro::Task<ResultadoBackend<ObjetoMovido>> renombrarArchivo(nlohmann::ordered_json fila,
                                                                 QString nuevoNombre);
    // Lleva un archivo vivo a otra carpeta con su nombre de objeto: copia, fila, quitar el objeto viejo. Si
    // en el destino ese nombre de objeto ya es de otro archivo vivo, falla sin tocar nada.
    QCoro::Task<ResultadoBackend<ObjetoMovido>> moverArchivo(nlohmann::ordered_json fila, QString destinoId);
    // Si `destinoId` es `movidaId` o está debajo de ella: sube desde el destino, una consulta por nivel.
    QCoro::Task<ResultadoBackend<bool>> esCiclo(QString movidaId, QString destinoId);
    // Cuelga la subcarpeta de `destinoId` (lo que tiene dentro va con ella: los objetos nombran su carpeta,
    // no la ruta). Quien llama ha comprobado antes el ciclo.
    QCoro::Task<ResultadoBackend<Nada>> moverSubcarpeta(QString id, QString destinoId);

    // La fila viva de la carpeta que ya tiene ese nombre de objeto (fuera de `excepto`), si hay.
    QCoro::Task<ResultadoBackend<std::optional<qint64>>>
    duenoNombreObjeto(QString carpetaId, QString nombreObjeto, std::optional<qint64> excepto = std::nullopt);

    // --- Navegador de carpetas ---
    // La fila de `carpetas` (`id, nombre, parent_id`) de ese id, o nada si no existe o no se ve.
    QCoro::Task<ResultadoBackend<std::optional<nlohmann::ordered_json>>> leerCarpeta(QString id);
    // Los archivos vivos de la carpeta (todas las columnas), en el orden del backend.
    QCoro::Task<ResultadoBackend<QList<nlohmann::ordered_json>>> archivosDe(QString carpetaId);
    // Las subcarpetas de la carpeta (`id, nombre, ver_por_defecto, icono_codepoint, color_icono,
    // color_fondo_icono`), en el orden del backend.
    QCoro::Task<ResultadoBackend<QList<nlohmann::ordered_json>>> subcarpetasDe(QString carpetaId);
    // La URL firmada del objeto de un archivo vivo, válida `segundos`.
    QCoro::Task<ResultadoBackend<QString>> enlaceFirmado(nlohmann::ordered_json fila, qint64 segundos);
    // Descarga el objeto de un archivo vivo en `destino` (abierto para escribir) por su URL firmada, sin
    // tenerlo entero en memoria.
    QCoro::Task<ResultadoBackend<Nada>> descargarArchivo(nlohmann::ordered_json fila, QIODevice* destino,
                                                         ClienteBackend::OpcionesTransferencia opciones);

    // --- Subidas ---
    // Dos nombres son el mismo archivo si coinciden sin diacríticos y en minúsculas (espacios, "_" y lo
    // demás cuentan tal cual).
    static bool mismoNombre(const QString& a, const QString& b);
    // `nombreObjeto`, o, si ya es de otro archivo (`ocupados`), el primero libre con "_1", "_2"… delante
    // de la extensión.
    static QString nombreObjetoLibre(const QString& nombreObjeto, const QSet<QString>& ocupados);
    // El motivo corto de un fallo de subida para el usuario: del almacenamiento, su mensaje y su estado
    // ("… (413)"); de las tablas, su mensaje; de la red, su texto.
    static QString motivoError(const FalloSubida& fallo);
    // Guarda un archivo leído de `origen` en la carpeta con el nombre `nombre`, reemplazando al archivo
    // vivo del mismo nombre (la primera fila conserva su id; las demás del mismo nombre se borran). El
    // objeto nuevo se sube primero; después las filas cambian en una sola función del backend y solo
    // entonces se quitan los objetos viejos: un fallo en cualquier paso deja cada fila con su objeto. Un
    // nombre de objeto que ya es de otro archivo vivo (no el mismo por nombre) toma un sufijo numerado.
    // Da la fila escrita.
    QCoro::Task<Resultado<nlohmann::ordered_json, FalloSubida>>
    guardarArchivoSubido(QString carpetaId, QString nombre, QIODevice* origen,
                         ClienteBackend::OpcionesTransferencia opciones);

    // --- Galería de imágenes ---
    // Las filas de una carpeta que la galería enseña, en su orden: las de nombre acabado en jpg, jpeg, png o
    // gif (sin distinguir mayúsculas), cada una con su ruta de objeto.
    static QList<std::pair<EntradaGaleria, QString>> imagenesDe(const nlohmann::ordered_json& filas);
    // Las imágenes vivas de la carpeta por orden de id, con sus URL firmadas por una hora pedidas en una sola
    // petición (vacía la de una que el almacenamiento no firmó).
    QCoro::Task<ResultadoBackend<QList<EntradaGaleria>>> imagenesCarpeta(QString carpetaId);
    // Lo mismo para la galería: un fallo, con su descripción para el usuario.
    QCoro::Task<Resultado<QList<EntradaGaleria>, QString>> galeria(QString carpetaId);

private:
    // Copia `origen` en `destino`, cambia la fila con `cambios` y quita `origen`; si la fila no cambia, quita
    // la copia.
    QCoro::Task<ResultadoBackend<ObjetoMovido>> copiarCambiarQuitar(QString origen, QString destino,
                                                                    nlohmann::ordered_json idFila,
                                                                    nlohmann::ordered_json cambios);

    QPointer<ClienteBackend> _cliente;
};
