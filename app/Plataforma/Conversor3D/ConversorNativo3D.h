#pragma once

#include "app_export.h"

#include "Plataforma/Resultado.h"
#include "Plataforma/Sistema/Procesos.h"
#include "Plataforma/Toolkit/Suceso.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QTemporaryDir;
class QWidget;

// El conversor de modelos de Rhino (.3dm) a GLB comprimido: un programa aparte, "conversor3d", instalado
// junto a la aplicación (data/conversor3d/conversor3d). Aquí se le busca, se le piden las capas de un
// archivo, se corre una conversión con sus fases y su avance, se traducen sus fallos a mensajes y se
// cancela. Los tipos de valor son los de todas las vías de conversión (calidades, fases, capas, error).
namespace Conversor3D {

// El único error de las conversiones: un mensaje para el usuario, que se muestra tal cual.
struct ErrorConversion
{
    QString mensaje;
    bool operator==(const ErrorConversion&) const = default;
};

enum class CalidadConversion
{
    alta,
    equilibrada,
    ligera
};

// En el orden en que se ofrecen.
APP_EXPORT const QList<CalidadConversion>& calidadesConversion();
APP_EXPORT QString tituloCalidad(CalidadConversion calidad);
APP_EXPORT QString descripcionCalidad(CalidadConversion calidad);
// Fracción de triángulos que se conservan (1.0: todos, solo se comprime).
APP_EXPORT double ratioCalidad(CalidadConversion calidad);
// Error máximo de la simplificación (lo usa la conversión en página web; el programa recibe el ratio).
APP_EXPORT double errorCalidad(CalidadConversion calidad);
// El ratio como lo recibe el programa: el decimal más corto con una cifra tras el punto al menos ("0.5").
APP_EXPORT QString ratioTexto(CalidadConversion calidad);

enum class FaseConversion
{
    leyendo,
    interpretando,
    agrupando,
    exportando,
    comprimiendo,
    enviando
};

// El nombre con que la nombran los conversores ("leyendo"...) y su etiqueta ("Leyendo el archivo"...).
APP_EXPORT QString nombreFase(FaseConversion fase);
APP_EXPORT QString etiquetaFase(FaseConversion fase);
APP_EXPORT std::optional<FaseConversion> faseDeNombre(const QString& nombre);

// Una capa de un .3dm tal como la lista el conversor.
struct CapaRhino
{
    int indice = 0;  // el número de capa del conversor, el que vuelve en --sin-capas
    QString nombre;  // ruta completa: "Padre::Hija"
    int objetos = 0; // objetos que están directamente en esta capa
    bool visible = true;

    // Último tramo del nombre.
    APP_EXPORT QString corto() const;
    // Profundidad: cuántos "::" lleva el nombre (0 en una capa de arriba).
    APP_EXPORT int nivel() const;
    // Si `otra` es una subcapa suya, a cualquier profundidad.
    APP_EXPORT bool contiene(const CapaRhino& otra) const;

    bool operator==(const CapaRhino&) const = default;
};

// Ruta del lanzador del conversor junto a la aplicación, solo si existe en este momento.
APP_EXPORT std::optional<QString> rutaConversorNativo();

// Capas del .3dm en el orden en que las da el programa; vacía ante cualquier fallo. Un conversor que no
// responde en `limite` se mata (y la lista queda vacía): el diálogo no espera para siempre.
APP_EXPORT QCoro::Task<QList<CapaRhino>>
listarCapasRhino(QString conversor, QString entrada,
                 std::chrono::milliseconds limite = std::chrono::milliseconds(60000));

// Las capas de lo que respondió el programa a --listar-capas; vacía ante cualquier fallo.
APP_EXPORT QList<CapaRhino> capasDeSalida(const Resultado<Procesos::Salida, QString>& salida);

// Lo que dice una línea de la salida del programa (un objeto JSON por línea).
struct LineaConversor
{
    bool utf8Roto = false;                        // no es UTF-8: no se lee nada más de esa salida
    QString texto;                                // la línea, sin el retorno de carro del final
    std::optional<nlohmann::ordered_json> objeto; // el objeto, si lo es
    std::optional<FaseConversion> fase;           // una fase que se conoce
    std::optional<double> progreso;               // entre 0 y 1
    bool error = false;                           // trae un "error" no nulo
};
APP_EXPORT LineaConversor leerLineaConversor(const QByteArray& bytes);

// La línea de depuración de un objeto que imprime el programa ("aviso", "materiales", "fin", "error").
APP_EXPORT void registrarLineaConversor(const nlohmann::ordered_json& linea);

// El error para el usuario de un código de fallo del programa y su detalle.
APP_EXPORT ErrorConversion errorNativoLegible(const QString& codigo, const QString& detalle);

// Si el texto habla de un disco lleno.
APP_EXPORT bool _sinEspacio(const QString& texto);

using ResultadoConversion = Resultado<QByteArray, ErrorConversion>;

// Un trabajo de conversión (`_Trabajo`), el del programa o el de la página web, como lo lleva el diálogo.
class APP_EXPORT TrabajoConversion
{
public:
    virtual ~TrabajoConversion() = default;
    // Lo arranca; no espera a que acabe.
    virtual QCoro::Task<> iniciar() = 0;
    // Se cumple una vez, con los bytes del GLB o con el error.
    virtual QCoro::Task<ResultadoConversion> resultado() = 0;
    // La vista que el diálogo muestra mientras trabaja, o ninguna.
    virtual QWidget* vista() const = 0;
    // Lo para y libera lo suyo; se puede llamar más de una vez.
    virtual QCoro::Task<> cerrar() = 0;
};

// Una ejecución del conversor.
class APP_EXPORT ConversorNativo3D : public QObject
{
    Q_OBJECT

public:
    using AlFase = std::function<void(FaseConversion)>;
    using AlProgreso = std::function<void(double)>;

    ConversorNativo3D(QString conversor, QString entrada, CalidadConversion calidad, QSet<int> sinCapas,
                      AlFase alFase, AlProgreso alProgreso, QObject* padre = nullptr);
    ~ConversorNativo3D() override;

    // Crea la carpeta temporal y arranca el programa; vuelve sin esperarlo.
    QCoro::Task<> iniciar();
    QCoro::Task<ResultadoConversion> resultado() const;
    // Mata el programa si sigue y borra su carpeta temporal. A partir de aquí no se cumple nada más mientras
    // viva: al destruirla, quien aún espera el resultado vuelve con un error.
    QCoro::Task<> cerrar();

    bool cerrado() const { return _cerrado; }
    // La carpeta temporal de esta ejecución mientras existe (vacía si no).
    QString carpetaTemporal() const;
    // Los argumentos con que se arranca (o se arrancó) el programa.
    QStringList argumentos() const { return _argumentos; }

private:
    void _arrancar();
    void _leerSalida();
    void _tratarLinea(const QByteArray& bytes);
    void _alTerminar(int codigo, QProcess::ExitStatus estado);
    void _noArranco(const QString& error);
    void _borrarCarpeta();

    QString _conversor;
    QString _entrada;
    CalidadConversion _calidad;
    QSet<int> _sinCapas;
    AlFase _alFase;
    AlProgreso _alProgreso;
    QPointer<QProcess> _proceso;
    std::unique_ptr<QTemporaryDir> _carpeta;
    QString _salida;
    QStringList _argumentos;
    Suceso<ResultadoConversion> _resultado;
    bool _cerrado = false;
    bool _iniciado = false;
    bool _terminado = false;
    bool _lecturaRota = false;
    QByteArray _pendiente;
    QByteArray _errores;
    std::optional<nlohmann::ordered_json> _ultimoError;
};

// El trabajo del programa (`_ConversionNativa`): una ejecución de ConversorNativo3D, sin vista.
class APP_EXPORT ConversionNativa : public TrabajoConversion
{
public:
    explicit ConversionNativa(std::unique_ptr<ConversorNativo3D> conversor);
    ~ConversionNativa() override;

    QCoro::Task<> iniciar() override;
    QCoro::Task<ResultadoConversion> resultado() override;
    QWidget* vista() const override { return nullptr; }
    QCoro::Task<> cerrar() override;

    ConversorNativo3D* conversor() const { return _conversor.get(); }

private:
    std::unique_ptr<ConversorNativo3D> _conversor;
};

} // namespace Conversor3D
