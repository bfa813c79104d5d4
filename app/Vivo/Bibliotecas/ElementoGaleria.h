#pragma once

#include "app_export.h"

#include "Plataforma/Resultado.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QWidget;

// Lo que la galería sabe de un elemento de una biblioteca compartida (un modelo 3D, una página HTML):
// nunca ve la biblioteca, solo esto. Los elementos son valores inmutables; cambiar uno da otro.
class APP_EXPORT ElementoGaleria
{
public:
    virtual ~ElementoGaleria() = default;

    // Único en su biblioteca: la elección, la cola de miniaturas y las marcas de "Nuevo" van por él.
    virtual QString id() const = 0;
    virtual QString nombre() const = 0;
    // Ruta de la miniatura en su cubo; nada sin miniatura. Con ".v2." es del dibujo actual.
    virtual std::optional<QString> miniatura() const = 0;
    virtual std::optional<QString> creadoPor() const = 0;
    // El nombre de quien lo subió, si se sabe.
    virtual std::optional<QString> autor() const = 0;
    virtual QDateTime creadoEn() const = 0;
    virtual qint64 tamano() const = 0;

    virtual std::shared_ptr<const ElementoGaleria> conNombre(QString nombre) const = 0;
    virtual std::shared_ptr<const ElementoGaleria> conMiniatura(std::optional<QString> miniatura) const = 0;
};

using ElementoGaleriaPtr = std::shared_ptr<const ElementoGaleria>;

// Un fallo que el usuario ha de leer: la galería enseña solo el mensaje.
struct APP_EXPORT ErrorGaleria
{
    QString mensaje;

    // "ErrorGaleria: " y el mensaje.
    QString texto() const { return QStringLiteral("ErrorGaleria: ") + mensaje; }
    bool operator==(const ErrorGaleria&) const = default;
};

// Cómo falla una subida: con un texto para el usuario, o de otra forma (el texto del registro).
using FalloSubidaGaleria = std::variant<ErrorGaleria, QString>;

// De qué es una biblioteca: decide los textos, los iconos y las vistas de la galería.
enum class TipoGaleria
{
    modelos3D,
    html,
};

// Una biblioteca tal como la usa la galería: sus elementos y sus operaciones. Los fallos son valores con
// el texto para el registro.
class APP_EXPORT FuenteGaleria
{
public:
    virtual ~FuenteGaleria() = default;

    virtual TipoGaleria tipo() const = 0;

    // Los elementos, los más nuevos primero.
    virtual QCoro::Task<Resultado<QList<ElementoGaleriaPtr>, QString>> listar() = 0;
    // El usuario con sesión, o nada.
    virtual std::optional<QString> uid() const = 0;
    virtual QCoro::Task<bool> esAdmin() = 0;
    // Pide el archivo y sube lo que salga de él; nada si el usuario cancela. `avisar` recibe los textos
    // que se ven mientras trabaja. `contexto` es la vista que lo pide (padre de sus diálogos).
    virtual QCoro::Task<Resultado<std::optional<QList<ElementoGaleriaPtr>>, FalloSubidaGaleria>>
    subir(QWidget* contexto, std::function<void(QString)> avisar) = 0;
    // La ruta de una miniatura nueva, o nada si no se pudo hacer.
    virtual QCoro::Task<Resultado<std::optional<QString>, QString>>
    rehacerMiniatura(ElementoGaleriaPtr elemento) = 0;
    // Cuántos diagramas lo usan.
    virtual QCoro::Task<Resultado<int, QString>> usos(QString id) = 0;
    virtual QCoro::Task<Resultado<Nada, QString>> retirar(QString id) = 0;
    virtual QCoro::Task<Resultado<Nada, QString>> renombrar(QString id, QString nombre) = 0;

    // Los bytes de una miniatura (memoria, disco o descarga), o nada.
    virtual QCoro::Task<std::optional<QByteArray>> miniaturaBytes(QString ruta) = 0;
    // Los que ya están en memoria, sin esperar.
    virtual std::optional<QByteArray> miniaturaEnMemoria(const QString& ruta) const = 0;

    // La vista viva de una tarjeta bajo el puntero (nada si el tipo no la tiene); `alCargado` avisa cuando
    // ya se ve. Y la vista grande de un elemento. Las dos quedan como hijas de `padre`.
    virtual QWidget* vistaViva(const ElementoGaleria& elemento, std::function<void()> alCargado,
                               QWidget* padre) = 0;
    virtual QWidget* vistaGrande(const ElementoGaleria& elemento, QWidget* padre) = 0;
};
