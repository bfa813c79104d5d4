#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <optional>
#include <span>

// Los diez tipos de campo, en el orden del menú de añadir campo. Se guardan por su nombre.
enum class ElementoTipo
{
    texto,
    descripcion,
    fecha,
    hora,
    switchCampo,
    archivo,
    telefono,
    desplegable,
    bloqueInformativo,
    firma
};

// Quién rellena un campo: quien envía el formulario o el receptor de uno colaborativo.
enum class RellenaPor
{
    emisor,
    receptor
};

// La fila de cada tipo: su nombre guardado y cómo se presenta en el editor.
struct APP_EXPORT FilaElementoTipo
{
    ElementoTipo tipo;
    const char* nombreGuardado;
    const char16_t* nombre;
    const char16_t* descripcion;
    IconoMaterial icono;
    const char16_t* etiquetaInicial;
};

APP_EXPORT std::span<const FilaElementoTipo> tiposElemento();
APP_EXPORT QString nombreGuardadoTipo(ElementoTipo tipo);
APP_EXPORT QString nombreTipo(ElementoTipo tipo);
APP_EXPORT QString descripcionTipo(ElementoTipo tipo);
APP_EXPORT IconoMaterial iconoTipo(ElementoTipo tipo);
APP_EXPORT QString etiquetaInicial(ElementoTipo tipo);
// El tipo cuyo nombre es exactamente el texto del valor (distingue mayúsculas); `texto` si no hay.
APP_EXPORT ElementoTipo tipoDesdeJson(const nlohmann::ordered_json* valor);
// `receptor` solo para el texto "receptor".
APP_EXPORT RellenaPor rellenaPorDesdeJson(const nlohmann::ordered_json* valor);

// El estilo del PDF que el backend hace de un formulario enviado.
struct APP_EXPORT PdfEstiloConfig
{
    static constexpr quint32 rojoPorDefecto = 0xFFBE2918u;

    quint32 colorCabecera = rojoPorDefecto;
    quint32 colorSeccion = rojoPorDefecto;
    QString subtitulo = QStringLiteral("Resumen del formulario (Consolidado)");
    QString nombreEmpresa;
    QString textoPie;
    QString logoPath;

    bool operator==(const PdfEstiloConfig&) const = default;
};

struct APP_EXPORT ElementoFormulario
{
    QString id;
    ElementoTipo tipo = ElementoTipo::texto;
    QString etiqueta;
    QString ayuda;
    bool obligatorio = false;
    quint32 fondoBloque = 0xFFFFF3CCu;
    QStringList opciones;
    std::optional<IconoMaterial> icono;
    RellenaPor rellenaPor = RellenaPor::emisor;

    bool operator==(const ElementoFormulario&) const = default;
};

struct APP_EXPORT SeccionFormulario
{
    QString id;
    QString titulo;
    QString descripcion;
    std::optional<IconoMaterial> icono;
    std::optional<quint32> colorCabecera;
    QList<ElementoFormulario> elementos;

    bool operator==(const SeccionFormulario&) const = default;
};

// El formulario que edita el constructor, entero: se guarda de una vez.
struct APP_EXPORT FormularioBuilderData
{
    FormularioBuilderData() = default;
    FormularioBuilderData(QString id, QString nombre, QList<SeccionFormulario> secciones,
                          bool generarPdfAlEnviar = false, bool flujoColaborativo = false,
                          PdfEstiloConfig pdfEstilo = {});

    QString id;
    QString nombre;
    bool generarPdfAlEnviar = false;
    bool flujoColaborativo = false;
    PdfEstiloConfig pdfEstilo;
    QList<SeccionFormulario> secciones;

    bool operator==(const FormularioBuilderData&) const = default;
};

// Ids del constructor. `nuevoId` da el prefijo, "_" y los microsegundos desde la época según el reloj del
// proyecto; dos llamadas seguidas nunca dan el mismo (si el reloj no avanzó, el siguiente microsegundo).
APP_EXPORT QString nuevoId(const QString& prefijo);
// Sin blancos a los lados, en minúscula, "á é í ó ú ñ" por "a e i o u n", cada racha de lo que no es
// "a-z" ni "0-9" por un "_", sin "_" a los lados; "formulario" si no queda nada.
APP_EXPORT QString normalizarId(const QString& texto);
// Un formulario con una sección ("seccion_<id>_principal") y un campo de texto obligatorio
// ("campo_<id>_texto"), los dos indicadores apagados y el estilo por defecto.
APP_EXPORT FormularioBuilderData crearFormularioBase(const QString& id, const QString& nombre);
// Los cuatro formularios base del constructor antes de cargar nada.
APP_EXPORT QList<FormularioBuilderData> formulariosIniciales();

// El lector del constructor y el único escritor del formato (del estado del constructor de formularios).
namespace SistemaDeEnviosFormato {
// Nada solo si la fila no es un objeto JSON. Un formulario que se queda sin secciones recibe las de
// `crearFormularioBase` para su id y nombre.
APP_EXPORT std::optional<FormularioBuilderData> _formularioFromRow(const nlohmann::ordered_json& fila);
APP_EXPORT SeccionFormulario _seccionFromJson(const nlohmann::ordered_json& valor);
APP_EXPORT ElementoFormulario _elementoFromJson(const nlohmann::ordered_json& valor);
APP_EXPORT PdfEstiloConfig _pdfEstiloFromJson(const nlohmann::ordered_json* valor);
// Una lista: la forma de texto de cada elemento tal cual (sin recortar, también los vacíos); un texto,
// `normalizarOpciones`; otra cosa, ninguna.
APP_EXPORT QStringList opcionesDesdeJson(const nlohmann::ordered_json* valor);
// El documento `estructura`, con todas sus claves siempre (nulo donde no hay nada).
APP_EXPORT nlohmann::ordered_json _toJson(const FormularioBuilderData& formulario);
// El id de un formulario nuevo: "nuevo_formulario", o con "_2", "_3"... el primero que no está en la lista.
APP_EXPORT QString _idUnico(const QList<FormularioBuilderData>& formularios);
} // namespace SistemaDeEnviosFormato
