#pragma once

// El selector de parámetros del cloud: el diálogo en que el usuario elige uno o varios parámetros de
// los equipos de una instalación (o de otra enlazada al cloud). Lo usan el editor de diagramas, la
// biblioteca de reglas de diagnóstico, los valores de portada de un enlace y las reglas de alarma de
// producto; su interfaz es un contrato con todos ellos.
//
//   const auto eleccion = co_await mostrarSelectorParametro(this, cloud, token, {.otrasInstalaciones =
//       [repo] { return repo->instalacionesConCloud(); }});
//   if (!eleccion) co_return;              // cancelado
//   usar(eleccion->control, eleccion->parametro, eleccion->origen);

#include "app_export.h"

#include "CatalogoSelector.h"
#include "EstadoSelectorParametro.h"

#include <QCoroTask>

#include <QPointer>
#include <QWidget>

#include <optional>

class ContextoDialogoEditor;
class QLabel;
class QLineEdit;
class QAction;
class QVBoxLayout;
class QHBoxLayout;

namespace SelectorParametros {

class BotonIconoSelector;
class DetalleParametro;
class FilaDesplazable;
class FranjaOrigen;
class ListaParametrosSelector;
class PastillaFiltro;
class PastillaMarcarTodo;
class TarjetaEquipo;

// Lo que admite la variante de uno, además del contexto, el uuid del cloud y el token.
struct APP_EXPORT OpcionesUno
{
    std::optional<QString> modelo;
    CargadorInstalaciones otrasInstalaciones;
    bool soloAjustables = false;
};

// Elegir un parámetro. Responde la elección, o nada si el diálogo se cierra sin elegir.
APP_EXPORT QCoro::Task<std::optional<EleccionParametro>>
mostrarSelectorParametro(QWidget* contexto, std::optional<QString> cloud, std::optional<QString> token,
                         OpcionesUno opciones = {});

// Elegir varios. Responde las elecciones en el orden en que se marcaron, o nada si se cierra sin elegir.
APP_EXPORT QCoro::Task<std::optional<QList<EleccionParametro>>>
mostrarSelectorParametros(QWidget* contexto, std::optional<QString> cloud,
                          CargadorInstalaciones otrasInstalaciones, std::optional<QString> token);

// La tarjeta del selector en una ventana de ese tamaño: ancho de la ventana menos 48 entre 320 y 900,
// alto menos 48 entre 420 y 640.
APP_EXPORT QSize tamanoTarjetaSelector(QSize ventana);
// Por debajo de este ancho de tarjeta, la disposición estrecha.
inline constexpr int anchoEstrecho = 700;
// El subtítulo de la cabecera.
APP_EXPORT QString subtituloSelector(const EstadoSelectorParametro& estado);
// El texto del botón principal.
APP_EXPORT QString textoBotonPrincipal(const EstadoSelectorParametro& estado);

// La tarjeta del selector: cabecera con búsqueda, franja de la otra instalación, cuerpo y pie. Todo lo
// que enseña sale del estado en cada cambio.
class APP_EXPORT VistaSelectorParametro : public QWidget
{
    Q_OBJECT
public:
    // `cerrar` recibe las elecciones (o nada al cancelar).
    VistaSelectorParametro(OpcionesSelector opciones,
                           std::function<void(std::optional<QList<EleccionParametro>>)> cerrar,
                           QWidget* padre = nullptr);
    ~VistaSelectorParametro() override;

    EstadoSelectorParametro* estado() const { return _estado; }
    bool estrecha() const { return _estrecha; }
    QLineEdit* campo() const { return _campo; }
    QLabel* subtitulo() const { return _subtitulo; }
    QWidget* botonPrincipal() const { return _principal; }
    BotonIconoSelector* refrescar() const { return _refrescar; }
    QWidget* botonOtras() const { return _otras; }
    FranjaOrigen* franja() const { return _franja; }
    ListaParametrosSelector* lista() const { return _lista; }
    QList<PastillaFiltro*> pastillas() const { return _pastillas; }
    PastillaMarcarTodo* marcarTodo() const { return _marcarTodo; }
    QList<TarjetaEquipo*> tarjetas() const { return _tarjetas; }
    QList<QWidget*> chips() const;
    // El mensaje del cuerpo o de la lista a la vista, si hay: su título.
    std::optional<QString> mensaje() const;
    // El texto del área de información del pie.
    QString informacion() const;
    DetalleParametro* detalle() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    enum class Cuerpo
    {
        ninguno,
        sinCloud,
        error,
        cargando,
        sinEquipos,
        equipos
    };
    void _reconstruir();
    void _construirCuerpo(Cuerpo cuerpo);
    void _construirEquipos();
    void _actualizarEquipos();
    void _actualizarLista();
    void _actualizarPie();
    bool _tecla(QKeyEvent* evento);

    EstadoSelectorParametro* _estado;
    std::function<void(std::optional<QList<EleccionParametro>>)> _cerrar;
    bool _estrecha = false;
    Cuerpo _cuerpoActual = Cuerpo::ninguno;

    QLabel* _subtitulo;
    QWidget* _otras = nullptr;
    BotonIconoSelector* _refrescar;
    QLineEdit* _campo;
    QAction* _borrar;
    FranjaOrigen* _franja;
    QWidget* _cuerpo;
    QVBoxLayout* _capaCuerpo;
    QWidget* _pie;
    QWidget* _info;
    QHBoxLayout* _capaInfo;
    QWidget* _principal = nullptr;
    QWidget* _cancelar = nullptr;
    QWidget* _botones;

    // Partes del cuerpo con equipos (nulas fuera de él).
    QPointer<QWidget> _columna;
    QPointer<QLabel> _rotuloColumna;
    QList<TarjetaEquipo*> _tarjetas;
    QPointer<FilaDesplazable> _filaChips;
    QPointer<FilaDesplazable> _filaFiltros;
    QList<PastillaFiltro*> _pastillas;
    PastillaMarcarTodo* _marcarTodo = nullptr;
    QPointer<QWidget> _zonaLista;
    QVBoxLayout* _capaZonaLista = nullptr;
    ListaParametrosSelector* _lista = nullptr;
    QWidget* _avisoLista = nullptr;
    QString _firmaEquipos;
    QString _firmaAviso;
    QString _firmaPie;
};

} // namespace SelectorParametros
