#pragma once

#include "app_export.h"

#include "EstiloQr.h"
#include "TarjetaQr.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ErrorBackend.h"
#include "Plataforma/Backend/RespuestaBackend.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

// El texto de toda imagen QR: "https://", el servidor de aterrizaje (`Entorno::hostQr`), "/" y el código.
APP_EXPORT QString enlaceQr(const QString& codigo);
// El contexto del orden de un nivel: "raiz" sin grupo, "grupo:<id>" dentro de un grupo.
APP_EXPORT QString contextoQr(std::optional<qint64> grupoId);
// El código que ocupa el sitio del de verdad en la vista previa de un código aún sin crear.
inline constexpr char16_t codigoMuestraQr[] = u"MUESTRA0";

// ¿Admite el tipo de destino el registro de visitantes? Archivos y tarjetas sí; las direcciones web no.
APP_EXPORT bool admiteRegistroQr(const QString& tipo);

// Un código QR leído de `codigos_qr` con el archivo embebido y la cuenta de sus registros. Inmutable.
struct APP_EXPORT CodigoQr
{
    qint64 id = 0;
    QString codigo;
    QString nombre;
    QString tipo = QStringLiteral("url");
    std::optional<QString> url;
    std::optional<qint64> archivoId;
    std::optional<QString> archivoNombre;
    bool archivoActivo = false;
    bool activo = true;
    int escaneos = 0;
    std::optional<QDateTime> ultimoEscaneo;
    EstiloQr estilo;
    std::optional<TarjetaQr> tarjeta;
    std::optional<qint64> grupoId;
    std::optional<QDateTime> fijadoEn;
    bool registro = false;
    int registroRetraso = 0;
    int registros = 0;

    // Falla si `id` no es un número o `codigo` no es texto, o si el estilo no se puede leer.
    static Resultado<CodigoQr, ErrorQr> desdeFila(const nlohmann::ordered_json& fila);
    // La cuenta de "qr_registros(count)": el "count" del primer objeto de una lista; 0 en otro caso.
    static int _cuenta(const nlohmann::ordered_json& valor);

    QString enlace() const { return enlaceQr(codigo); }
    bool esArchivo() const { return tipo == u"archivo"; }
    bool esTarjeta() const { return tipo == u"tarjeta"; }
    bool pideRegistro() const { return registro && admiteRegistroQr(tipo); }
    // Apagado no funciona; el de un archivo, solo si el archivo está vivo.
    bool funciona() const;
    // El destino en una línea: el archivo ("Archivo borrado" sin él), la tarjeta o la dirección.
    QString destino() const;
};

struct APP_EXPORT GrupoQr
{
    qint64 id = 0;
    QString nombre;
    std::optional<qint64> padreId;
    std::optional<QDateTime> fijadoEn;

    static Resultado<GrupoQr, ErrorQr> desdeFila(const nlohmann::ordered_json& fila);
};

struct APP_EXPORT RegistroQr
{
    qint64 id = 0;
    QString empresa;
    QString nombre;
    QString email;
    QDateTime fecha;

    static Resultado<RegistroQr, ErrorQr> desdeFila(const nlohmann::ordered_json& fila);
};

// Un archivo que puede abrir un código QR, con el nombre de su carpeta ("" si no se encuentra).
struct APP_EXPORT ArchivoParaQr
{
    qint64 id = 0;
    QString nombre;
    QString carpeta;

    // Lo que se ve al escanear: PDF, imágenes y HTML (por la extensión; un nombre sin punto, entero).
    bool seVeEnQr() const;
};

// Lo que guarda `guardar`.
struct APP_EXPORT DatosCodigoQr
{
    QString nombre;
    QString tipo = QStringLiteral("url");
    QString url;
    std::optional<qint64> archivoId;
    bool activo = true;
    EstiloQr estilo;
    std::optional<TarjetaQr> tarjeta;
    std::optional<qint64> grupoId;
    bool registro = false;
    int registroRetraso = 0;
};

// Todas las lecturas y escrituras de los códigos QR en el backend, con el cliente de la sesión. Sin caché ni
// más estado que el generador de códigos. Cada operación devuelve el error del backend tal cual, salvo el
// reintento de `guardar` cuando el código ya existe.
class APP_EXPORT CodigosQrRepositorio : public QObject
{
    Q_OBJECT
public:
    explicit CodigosQrRepositorio(ClienteBackend* cliente, QObject* padre = nullptr);

    // Intentos de inserción de un código nuevo mientras el código choca con uno que ya existe.
    static constexpr int intentosCodigo = 4;
    static constexpr char16_t alfabetoCodigos[] = u"abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";

    QCoro::Task<ResultadoBackend<QList<CodigoQr>>> listar();
    QCoro::Task<ResultadoBackend<QList<GrupoQr>>> grupos();
    QCoro::Task<ResultadoBackend<QHash<QString, QStringList>>> orden();
    // Sin `editado`, un código nuevo; con él, cambia su fila (el código impreso no cambia nunca).
    QCoro::Task<ResultadoBackend<Nada>> guardar(DatosCodigoQr datos, std::optional<CodigoQr> editado);
    QCoro::Task<ResultadoBackend<Nada>> guardarOrden(QString contexto, QStringList claves);
    QCoro::Task<ResultadoBackend<Nada>> fijarQr(CodigoQr qr, bool fijar);
    QCoro::Task<ResultadoBackend<Nada>> fijarGrupo(GrupoQr grupo, bool fijar);
    QCoro::Task<ResultadoBackend<Nada>> moverQr(CodigoQr qr, std::optional<qint64> grupoId);
    QCoro::Task<ResultadoBackend<Nada>> moverGrupo(GrupoQr grupo, std::optional<qint64> padreId);
    // La fila creada, tal como la devuelve la inserción (la de este usuario, aunque otro cree a la vez otra
    // del mismo nombre).
    QCoro::Task<ResultadoBackend<GrupoQr>> crearGrupo(QString nombre, std::optional<qint64> padreId);
    QCoro::Task<ResultadoBackend<Nada>> renombrarGrupo(GrupoQr grupo, QString nombre);
    QCoro::Task<ResultadoBackend<Nada>> eliminar(CodigoQr qr);
    QCoro::Task<ResultadoBackend<Nada>> eliminarGrupo(GrupoQr grupo);
    QCoro::Task<ResultadoBackend<Nada>> cambiarActivo(CodigoQr qr, bool activo);
    QCoro::Task<ResultadoBackend<Nada>> cambiarActivoVarios(QList<CodigoQr> codigos, bool activo);
    QCoro::Task<ResultadoBackend<QList<ArchivoParaQr>>> archivos();
    QCoro::Task<ResultadoBackend<QList<RegistroQr>>> registrosDe(CodigoQr qr);
    QCoro::Task<ResultadoBackend<Nada>> eliminarRegistro(RegistroQr registro);
    // Reduce la imagen (en otro hilo) y la sube sin pisar al cubo "tarjetas"; da su URL pública.
    QCoro::Task<ResultadoBackend<QString>> subirImagenTarjeta(QByteArray bytes, int maxLado, bool png);

    // Ocho caracteres del alfabeto, con el generador seguro del sistema.
    QString _codigoAleatorio() const;
    // Solo para pruebas: de dónde salen los códigos nuevos (vacío: `_codigoAleatorio`).
    void ponerGeneradorCodigosParaPruebas(std::function<QString()> generador);

    // La reducción de una imagen de tarjeta: orientación EXIF aplicada, el lado mayor hasta `maxLado`, PNG o
    // JPEG (calidad 85, u 82 con `maxLado` de 600 o menos). Falla con "No es una imagen válida".
    static Resultado<QByteArray, ErrorQr> _reducirImagen(const QByteArray& bytes, int maxLado, bool png);

private:
    QString codigoNuevo() const;
    // Fija (con la hora de ahora) o suelta la fila `id` de `tabla`.
    QCoro::Task<ResultadoBackend<Nada>> _fijarEn(QString tabla, qint64 id, bool fijar);

    QPointer<ClienteBackend> _cliente;
    std::function<QString()> _generadorPruebas;
};
