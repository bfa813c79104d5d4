#pragma once

// Los datos del selector de parámetros: lo leído del cloud para una instalación (el catálogo), la memoria
// que comparten todas sus aperturas (catálogos y último equipo visto, por usuario e instalación), los
// registros que devuelve y las reglas puras con que lista, cuenta, busca y resalta. Nada de esto es un
// widget: la vista y las pruebas lo usan igual.

#include "app_export.h"

#include "Diagrama/Almacen/DiagramaRepositorio.h"
#include "Dravium/ControlDravium.h"
#include "Dravium/ParametroControl.h"
#include "Dravium/ResultadoDravium.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <utility>

class AuthBackend;

namespace SelectorParametros {

// Una instalación enlazada al cloud: uuid del cloud, id en el backend y nombre.
using ReferenciaInstalacion = InstalacionConCloud;

// Lo que elige el usuario: el equipo, la instalación de donde viene (nada si es la de quien llama) y el
// parámetro, unido a su última lectura de estado si se leyó.
struct APP_EXPORT EleccionParametro
{
    ControlDravium control;
    std::optional<ReferenciaInstalacion> origen;
    ParametroControl parametro;
};

// Un parámetro listado de un equipo.
struct APP_EXPORT FilaSelector
{
    ControlDravium control;
    ParametroControl parametro;

    // uuid del equipo, "|" y el id del parámetro.
    QString clave() const;
    bool mismaQue(const FilaSelector& otra) const
    {
        return control.uuid == otra.control.uuid && parametro.id == otra.parametro.id;
    }
};

// Filtro por tipo de parámetro, en el orden de sus pastillas.
enum class Filtro
{
    todos,
    lecturas,
    consignas,
    comandos,
    configuracion,
    estado,
    alarmas,
};
inline constexpr std::array<Filtro, 7> filtros{Filtro::todos,    Filtro::lecturas,      Filtro::consignas,
                                               Filtro::comandos, Filtro::configuracion, Filtro::estado,
                                               Filtro::alarmas};
APP_EXPORT QString etiquetaFiltro(Filtro filtro);
// Si el filtro deja pasar la categoría del parámetro.
APP_EXPORT bool admite(Filtro filtro, const ParametroControl& parametro);

// Lo leído del cloud para un uuid de instalación. Lo comparten todas las aperturas del selector mientras
// no caduque: las respuestas que llegan después de cerrar un diálogo siguen llenándolo.
struct APP_EXPORT Catalogo
{
    using ResultadoParametros = ResultadoDravium<QList<ParametroControl>>;

    // Equipos en el orden de la respuesta.
    QList<ControlDravium> controles;
    // Por uuid de equipo, la respuesta a su lista de parámetros (éxito o error), en cuanto llega.
    QHash<QString, ResultadoParametros> parametros;
    // Por uuid de equipo, el texto de búsqueda de cada parámetro de su lista (nombre, un blanco y
    // descripción, normalizados), en el mismo orden: se calcula una vez, al llegar la lista.
    QHash<QString, QList<QString>> textosBusqueda;
    // Por uuid de equipo, id de parámetro → su lectura de estado; vacío: lectura en curso.
    QHash<QString, QHash<qint64, ParametroControl>> estados;
    // Hora local (del reloj del proyecto) en que se hizo.
    QDateTime creado;

    static constexpr qint64 vidaMicrosegundos = 300'000'000;
    // Más de 300 s desde `creado` (estrictamente).
    bool caducado() const;
    // Guarda la respuesta de un equipo con sus textos de búsqueda.
    void guardarParametros(const QString& equipo, ResultadoParametros respuesta);
};

// La memoria de los selectores durante la ejecución: catálogos y último equipo visto, por (usuario con
// sesión, uuid de instalación). No se guarda en disco ni se recorta; se vacía cuando la sesión pasa a
// otro usuario (también al cerrarla), para que nadie vea lo que leyó el anterior.
class APP_EXPORT MemoriaSelector : public QObject
{
    Q_OBJECT
public:
    static MemoriaSelector& instancia();

    // La sesión cuyo usuario forma parte de la clave (la fija quien hace las dependencias del editor); sin
    // ninguna, la clave no lleva usuario.
    void seguirSesion(AuthBackend* auth);
    // Id del usuario con sesión, vacío sin ella.
    QString usuario();
    // Cambia cada vez que la memoria se vacía: una respuesta pedida antes no se guarda después.
    quint64 generacion() const { return _generacion; }

    std::shared_ptr<Catalogo> catalogo(const QString& cloud);
    void guardar(const QString& cloud, std::shared_ptr<Catalogo> catalogo);
    std::optional<QString> ultimoEquipo(const QString& cloud);
    void recordarEquipo(const QString& cloud, const QString& equipo);
    // Olvida todo (el cambio de usuario; las pruebas).
    void vaciar();

signals:
    // Llegó algo más de `catalogo` (una lista de parámetros, una lectura de estado): lo repintan todos los
    // selectores que lo muestran, no solo el que lo pidió (uno reabierto antes de que llegara lo comparte).
    void catalogoCambiado(const Catalogo* catalogo);

private:
    MemoriaSelector() = default;
    void _alCambiarSesion();
    std::pair<QString, QString> _llave(const QString& cloud);

    QPointer<AuthBackend> _auth;
    QString _usuario;
    quint64 _generacion = 0;
    std::map<std::pair<QString, QString>, std::shared_ptr<Catalogo>> _cache;
    std::map<std::pair<QString, QString>, QString> _ultimoEquipo;
};

// ─── Reglas puras sobre un catálogo ─────────────────────────────────────────────────────────────

// Equipos ofrecidos: todos sin `modelo`; con él, los de esa librería exactamente.
APP_EXPORT QList<ControlDravium> equiposOfrecidos(const Catalogo& catalogo,
                                                  const std::optional<QString>& modelo);
// Parámetros de un equipo: su lista si llegó bien (si no, ninguno); con `soloAjustables`, solo consignas
// y configuración. Orden del cloud.
APP_EXPORT QList<ParametroControl> parametrosDeEquipo(const Catalogo& catalogo, const QString& equipo,
                                                      bool soloAjustables);
// El equipo con que abre: el recordado si se ofrece, si no el primero, si no ninguno.
APP_EXPORT std::optional<QString> equipoInicial(const QList<ControlDravium>& ofrecidos,
                                                const std::optional<QString>& recordado);
// `busqueda` ya normalizada: vacía, o contenida en el nombre, un blanco y la descripción normalizados.
APP_EXPORT bool coincide(const ParametroControl& parametro, const QString& busqueda);
// Normaliza y recorta el texto de un campo de búsqueda.
APP_EXPORT QString normalizarBusqueda(const QString& texto);

// Lo que se lista y se cuenta con un estado dado del selector.
struct APP_EXPORT Consulta
{
    std::optional<QString> modelo;
    bool soloAjustables = false;
    std::optional<QString> equipo;
    Filtro filtro = Filtro::todos;
    QString busqueda;
};
// Filas listadas: con búsqueda, de todos los equipos ofrecidos las que coinciden; sin ella, las del equipo;
// siempre con el filtro. Agrupadas por equipo y en el orden del cloud.
APP_EXPORT QList<FilaSelector> filasListadas(const Catalogo& catalogo, const Consulta& consulta);

// Todo lo que la vista cuenta y lista en una pasada sobre el catálogo. Las filas se guardan como índices
// (equipo ofrecido, parámetro en su lista) sobre copias compartidas de las listas: una búsqueda sobre miles
// de parámetros no copia ninguno, y solo se hace la fila de lo que se pinta o se elige.
struct APP_EXPORT Recuento
{
    // Filas listadas: (índice en `equipos`, índice en `listas` de ese equipo).
    QList<std::pair<int, int>> indices;
    // Por equipo ofrecido, su lista de parámetros tal como llegó (vacía si no llegó bien).
    QList<QList<ParametroControl>> listas;
    // Por filtro (índice en `filtros`): las filas que habría con ese filtro.
    std::array<int, 7> porFiltro{};
    // Por equipo ofrecido, en orden: coincidencias durante una búsqueda (sin filtro), si no sus parámetros.
    QList<int> porEquipo;
    // Por equipo ofrecido: si, durante una búsqueda, nada suyo coincide.
    QList<bool> atenuado;
    QList<ControlDravium> equipos;
    // Parámetros de todos los ofrecidos (sin filtro ni búsqueda).
    int parametros = 0;

    int numeroFilas() const { return static_cast<int>(indices.size()); }
    const ControlDravium& equipoDeFila(int i) const { return equipos[indices[i].first]; }
    const ParametroControl& parametroDeFila(int i) const
    {
        return listas[indices[i].first][indices[i].second];
    }
    FilaSelector fila(int i) const { return {equipoDeFila(i), parametroDeFila(i)}; }
    QString claveFila(int i) const;
    bool esFila(int i, const FilaSelector& otra) const
    {
        return equipoDeFila(i).uuid == otra.control.uuid && parametroDeFila(i).id == otra.parametro.id;
    }
    QList<FilaSelector> filas() const;
};
APP_EXPORT Recuento recontar(const Catalogo& catalogo, const Consulta& consulta);

// Un trozo de un texto resaltado por la búsqueda.
struct APP_EXPORT TrozoResaltado
{
    QString texto;
    bool coincidencia = false;
    bool operator==(const TrozoResaltado&) const = default;
};
// Sin búsqueda, o si normalizar cambia la longitud del texto, un solo trozo; si no, cada aparición de la
// búsqueda en el texto normalizado (desde el fin de la anterior) se marca con las letras del texto dado.
APP_EXPORT QList<TrozoResaltado> resaltado(const QString& texto, const QString& busqueda);

} // namespace SelectorParametros

Q_DECLARE_METATYPE(SelectorParametros::EleccionParametro)
Q_DECLARE_METATYPE(QList<SelectorParametros::EleccionParametro>)
