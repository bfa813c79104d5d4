#pragma once

#include "app_export.h"

#include "FormularioReceptor.h"
#include "FormulariosPendientesRepositorio.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWidget>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// Los formularios que esperan al usuario ("Recibidos") y los que envió ("Enviados"), en dos pestañas con su
// cuenta: tarjetas en rejilla, selección múltiple con borrado, el reintento de un envío fallido, el PDF de
// uno completado y, al abrir un recibido, el formulario del receptor en lugar de las listas. `onActualizado`
// corre tras cada recibido completado (la pestaña vuelve a contar los que esperan).
class APP_EXPORT PantallaFormulariosPendientes : public QWidget
{
    Q_OBJECT
public:
    static constexpr int pasoEnviados = 30;
    static constexpr int anchoMaximoCelda = 360;
    static constexpr int espacioCeldas = 14;
    // El cuerpo (la carga, una pestaña u otra) cambia con un fundido cruzado de este tiempo.
    static constexpr std::chrono::milliseconds duracionFundidoCuerpo{300};
    // El pie de los enviados (nada, la carga o "Cargar más") cambia con un fundido cruzado.
    static constexpr std::chrono::milliseconds duracionFundidoPie{200};
    // Lo que tarda en entrar la tarjeta de esa posición de la rejilla: 250 ms y 40 ms más por posición, con
    // 250 ms más a lo sumo.
    static std::chrono::milliseconds duracionEntrada(int posicion);

    PantallaFormulariosPendientes(FormulariosPendientesRepositorio* repositorio,
                                  std::function<void()> onActualizado, QWidget* padre = nullptr);
    ~PantallaFormulariosPendientes() override;

    bool cargando() const { return _cargando; }
    const QList<BorradorPendiente>& pendientes() const { return _pendientes; }
    const QList<FormularioEnviado>& enviados() const { return _enviados; }
    // Los enviados que se ven: todos con "Mostrar hechos", si no los que no están completados.
    QList<FormularioEnviado> enviadosVisibles() const;
    int limiteEnviados() const { return _limiteEnviados; }
    bool hayMasEnviados() const { return _hayMasEnviados; }
    bool cargandoMas() const { return _cargandoMas; }
    bool mostrarHechos() const { return _mostrarHechos; }
    void setMostrarHechos(bool mostrar);
    bool modoSeleccion() const { return _modoSeleccion; }
    const QSet<QString>& seleccionados() const { return _seleccionados; }
    const QSet<QString>& reintentando() const { return _reintentando; }
    const std::optional<BorradorPendiente>& abierto() const { return _abierto; }
    FormularioReceptor* formularioReceptor() const { return _receptor; }
    // 0 "Recibidos", 1 "Enviados".
    int pestana() const { return _pestana; }
    void setPestana(int pestana);
    // Cuánto ha entrado la tarjeta `id` de la página que se ve: de 0 a 1 mientras entra, 1 ya entrada.
    double entradaTarjeta(const QString& id) const;
    // Cuánto lleva el fundido del cuerpo en curso (de 0 a 1), o nada si no hay.
    std::optional<double> fundidoCuerpo() const;
    // Algo de la pantalla se mueve aún: una tarjeta que entra o el fundido del cuerpo.
    bool animando() const;

    QCoro::Task<> _cargar();
    QCoro::Task<> _cargarPendientes();
    QCoro::Task<> _cargarEnviados();
    QCoro::Task<> _cargarMasEnviados();
    void _onTabChanged();
    void _toggleSeleccion(const QString& id);
    // Selección por pulsación larga: entra en selección con ese id solo (o lo alterna si ya se selecciona).
    void _pulsacionLarga(const QString& id);
    void _seleccionarTodosVisibles();
    void salirSeleccion();
    QCoro::Task<> _eliminarSeleccionados();
    QCoro::Task<> _reintentar(QString id);
    QCoro::Task<> _verPdf(QString id);
    // Abre el recibido `id` en el formulario del receptor; `volver` lo cierra sin recargar.
    void abrir(const QString& id);
    void volver();
    // Lo que corre tras guardar el receptor su parte: el procesado como receptor, el aviso al emisor, el
    // mensaje y la recarga.
    QCoro::Task<> _onEnviado();

    // Quién abre el PDF descargado (por omisión, el programa del sistema); las pruebas ponen el suyo.
    static void setAbridorPdf(std::function<bool(const QUrl&)> abridor);
    // La carpeta de la caché donde se dejan los PDF abiertos; se vacía al salir de la aplicación.
    static QString carpetaPdf();

signals:
    // El estado cambió (lo que se ve se rehízo).
    void cambiado();

private:
    // Lo que enseña el cuerpo: la carga, una de las dos pestañas o el formulario del receptor.
    enum class Vista
    {
        ninguna,
        carga,
        recibidos,
        enviados,
        receptor
    };
    struct Entrada
    {
        std::chrono::milliseconds inicio;
        std::chrono::milliseconds duracion;
    };
    Vista vistaActual() const;
    void terminarFundidoCuerpo();
    // La tarjeta de `id` en la posición dada entra (o sigue entrando si ya había empezado en esta vista).
    void entrar(QWidget* tarjeta, const QString& id, int posicion);
    void reconstruir();
    QWidget* paginaRecibidos();
    QWidget* paginaEnviados();
    QWidget* estadoVacio(char16_t icono, const QString& titulo, const QString& texto);
    QWidget* rejilla(const QList<QWidget*>& tarjetas, double proporcion);
    QWidget* tarjetaRecibida(const BorradorPendiente& b);
    QWidget* tarjetaEnviada(const FormularioEnviado& f);
    void mensaje(const QString& texto, char16_t icono, QRgb fondo);
    std::optional<FormularioEnviado> enviado(const QString& id) const;

    QPointer<FormulariosPendientesRepositorio> _repositorio;
    std::function<void()> _onActualizado;
    bool _cargando = true;
    QList<BorradorPendiente> _pendientes;
    QList<FormularioEnviado> _enviados;
    int _limiteEnviados = pasoEnviados;
    bool _hayMasEnviados = false;
    bool _cargandoMas = false;
    bool _mostrarHechos = false;
    bool _modoSeleccion = false;
    QSet<QString> _seleccionados;
    QSet<QString> _reintentando;
    std::optional<BorradorPendiente> _abierto;
    int _pestana = 0;
    Vista _vista = Vista::ninguna;
    // Cuándo empezó a entrar cada tarjeta de la vista (por id, en el reloj del proyecto) y en cuánto tiempo:
    // una tarjeta hecha de nuevo a media entrada (otra selección, un reintento) la sigue donde iba.
    QHash<QString, Entrada> _entradas;

    QVBoxLayout* _columna;
    QWidget* _cabecera;
    QToolButton* _botonRecibidos;
    QToolButton* _botonEnviados;
    QStackedWidget* _cuerpo;
    QPointer<QWidget> _pagina;
    // La foto de lo que había antes mientras el cuerpo se funde.
    QPointer<QWidget> _fotoCuerpo;
    QPointer<QWidget> _barraSeleccion;
    QPointer<FormularioReceptor> _receptor;
};
