#pragma once

#include "app_export.h"

#include "CatalogoSelector.h"

#include <QCoroTask>

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class ControlesDravium;

namespace SelectorParametros {

// Da las instalaciones con uuid del cloud que puede ver el usuario
// (`DiagramaRepositorio::instalacionesConCloud`).
using CargadorInstalaciones = std::function<QCoro::Task<ResultadoBackend<QList<ReferenciaInstalacion>>>()>;

// Lo que recibe una apertura del selector.
struct APP_EXPORT OpcionesSelector
{
    std::optional<QString> cloud = std::nullopt;
    std::optional<QString> token = std::nullopt;
    std::optional<QString> modelo = std::nullopt;
    bool soloAjustables = false;
    CargadorInstalaciones otrasInstalaciones = {};
    bool multiple = false;
};

struct ConexionSelector;
struct LecturaEstado;

// El estado de una apertura del selector: qué instalación se mira, el catálogo mostrado, el equipo, el
// filtro, la búsqueda, la selección y las marcas, y las lecturas del cloud. La vista lo lee tras cada
// `cambiado` y le pasa lo que hace el usuario. Las respuestas del cloud siguen llenando el catálogo
// compartido aunque el diálogo se haya cerrado; solo tocan este estado mientras sigue abierto.
class APP_EXPORT EstadoSelectorParametro : public QObject
{
    Q_OBJECT
public:
    explicit EstadoSelectorParametro(OpcionesSelector opciones, QObject* padre = nullptr);
    ~EstadoSelectorParametro() override;

    const OpcionesSelector& opciones() const { return _opciones; }
    bool multiple() const { return _opciones.multiple; }
    bool abierto() const { return _abierto; }

    // uuid de la instalación mirada (la otra si se mira otra, si no la de quien llama), recortado.
    QString _clave() const;
    const std::optional<ReferenciaInstalacion>& origen() const { return _origen; }
    const std::shared_ptr<Catalogo>& catalogo() const { return _catalogo; }
    const std::optional<ErrorDravium>& error() const { return _error; }
    const std::optional<QString>& equipo() const { return _equipo; }
    Filtro filtro() const { return _filtro; }
    const QString& busqueda() const { return _busqueda; }
    const std::optional<FilaSelector>& seleccionada() const { return _seleccionada; }
    // Claves de las filas marcadas, en el orden en que se marcaron.
    const QList<QString>& marcadas() const { return _ordenMarcas; }
    bool _marcada(const FilaSelector& fila) const { return _marcas.contains(fila.clave()); }
    bool marcadaClave(const QString& clave) const { return _marcas.contains(clave); }

    Consulta consulta() const;
    // Recuento de lo que se ve ahora (vacío sin catálogo).
    const Recuento& recuento() const;
    // Las filas listadas, hechas (para quien las recorre todas; la lista pinta desde el recuento).
    const QList<FilaSelector>& _filas() const;
    QList<ControlDravium> _equipos() const;
    QList<ParametroControl> _de(const QString& equipo) const;
    int _cuantosFiltro(Filtro filtro) const;
    // La lectura de estado de un parámetro, si se leyó.
    std::optional<ParametroControl> lecturaDe(const FilaSelector& fila) const;
    // El parámetro de la fila unido a su lectura de estado, si la hay.
    ParametroControl _conEstado(const FilaSelector& fila) const;

    // ─── Lo que hace el usuario ───
    QCoro::Task<> _cargar(bool forzar = false);
    void _verEquipo(const QString& equipo);
    void _seleccionar(const FilaSelector& fila);
    void _alternarMarca(const FilaSelector& fila);
    void _alternarVisibles();
    void limpiarMarcas();
    void cambiarFiltro(Filtro filtro);
    // Texto del campo de búsqueda: quita la selección.
    void cambiarBusqueda(const QString& texto);
    // El botón de borrar del campo: vacía la búsqueda y deja la selección.
    void borrarBusqueda();
    // Devuelve la posición de la fila seleccionada (o nada si no hay filas).
    std::optional<int> _moverSeleccion(int paso);
    // Intro en el campo de búsqueda.
    void intro();
    QCoro::Task<> _usar(std::optional<FilaSelector> fila = std::nullopt);
    QCoro::Task<> _elegirInstalacion(QWidget* contexto);
    void _mirar(std::optional<ReferenciaInstalacion> instalacion);
    QCoro::Task<> _cargarEstado(std::optional<QString> equipo);

    // El diálogo se cierra: las respuestas dejan de tocar este estado y el cliente se cierra en cuanto
    // no le quede ninguna lista de parámetros del catálogo por recibir.
    void cerrar();

    // Para medir y probar el recuento sin cloud: muestra este catálogo como si se hubiera leído.
    void mostrarCatalogo(std::shared_ptr<Catalogo> catalogo);

signals:
    void cambiado();
    // La lista vuelve arriba (al ver otro equipo).
    void listaArriba();
    // La búsqueda se vació desde el estado (al elegir un equipo en la columna).
    void busquedaBorrada();
    // El campo de búsqueda recupera el foco (al mirar otra instalación).
    void focoBusqueda();
    // `_usar` acabó: el diálogo se cierra con estas elecciones.
    void elegido(QList<SelectorParametros::EleccionParametro> elecciones);

private:
    friend struct ConexionSelector;
    std::shared_ptr<ConexionSelector> _conexion();
    void _avisar();
    void _invalidar()
    {
        _recuentoValido = false;
        _filasValidas = false;
    }
    void _mostrar(std::shared_ptr<Catalogo> catalogo);
    // Termina una lectura de estado (éxito o fallo) y despierta a quien la espere.
    static QCoro::Task<> _leerEstado(std::shared_ptr<Catalogo> catalogo,
                                     std::shared_ptr<ConexionSelector> conexion, QString clave,
                                     QString equipo, std::shared_ptr<LecturaEstado> lectura,
                                     QPointer<EstadoSelectorParametro> estado);
    static QCoro::Task<> _pedirParametros(std::shared_ptr<Catalogo> catalogo,
                                          std::shared_ptr<ConexionSelector> conexion, QString clave,
                                          QString equipo);

    OpcionesSelector _opciones;
    bool _abierto = true;
    std::shared_ptr<ConexionSelector> _conexionActual;
    std::optional<ReferenciaInstalacion> _origen;
    std::shared_ptr<Catalogo> _catalogo;
    std::optional<ErrorDravium> _error;
    std::optional<QString> _equipo;
    Filtro _filtro = Filtro::todos;
    QString _busqueda;
    std::optional<FilaSelector> _seleccionada;
    QList<QString> _ordenMarcas;
    QHash<QString, FilaSelector> _marcas;
    QHash<QString, std::optional<ReferenciaInstalacion>> _origenes;
    QHash<QString, std::shared_ptr<LecturaEstado>> _lecturasEstado;
    bool _usando = false;
    mutable Recuento _recuento;
    mutable bool _recuentoValido = false;
    mutable QList<FilaSelector> _filasHechas;
    mutable bool _filasValidas = false;
};

} // namespace SelectorParametros
