#pragma once

#include "app_export.h"

#include "ArchivosOffline.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <vector>

class Caja;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class Temporizador;

namespace OfflineScreenInterno {
class EstadoConexion;
class VeloOcupado;
} // namespace OfflineScreenInterno

// Lo que se ve al arrancar sin conexión: la tarjeta de la conexión, que vuelve a probar la red sola
// cada 15 s o cuando se pide (y con red arranca la aplicación de nuevo, desde la carga), y debajo las
// copias locales de archivos de la caja "offline_files" para buscarlas, abrirlas y borrarlas. No habla
// con el backend: su única operación de red es la comprobación de la conexión.
class APP_EXPORT OfflineScreen : public QWidget
{
    Q_OBJECT
public:
    struct Opciones
    {
        // La caja abierta al arrancar ("offline_files" del almacén de la aplicación si no se da).
        Caja* caja = nullptr;
        // La carpeta donde se guardan las copias (la de documentos si no se da): solo se borran
        // ficheros de dentro.
        QString carpeta;
        // ¿Hay red? Sin ella, nunca la hay.
        std::function<QCoro::Task<bool>()> comprobarConexion;
        // La aplicación nueva que sustituye a la pantalla cuando vuelve la red.
        std::function<QWidget*()> nuevaApp;
    };

    static constexpr int segundosEspera = 15;
    static constexpr int anchoCompacto = 700;

    explicit OfflineScreen(Opciones opciones, QWidget* padre = nullptr);
    ~OfflineScreen() override;

    int segundosRestantes() const { return _segundos; }
    bool comprobando() const { return _comprobando; }
    bool conectado() const { return _conectado; }
    bool abriendo() const { return _abriendo; }
    bool compacto() const { return width() < anchoCompacto; }
    ArchivosOffline::Tipo filtro() const { return _filtro; }
    ArchivosOffline::Orden orden() const { return _orden; }
    const QString& consulta() const { return _consulta; }

    // Las copias de la última lectura de la caja y las que se ven con el filtro, la búsqueda y el orden.
    const std::vector<ArchivosOffline::Archivo>& _archivos() const { return _todos; }
    std::vector<ArchivosOffline::Archivo> _visibles(const std::vector<ArchivosOffline::Archivo>& todos) const;

    // Una comprobación de la conexión; `automatico` si la lanzó la cuenta atrás.
    QCoro::Task<> _comprobar(bool automatico = false);
    // Un paso de la cuenta atrás (cada segundo).
    void _tic();

    void setFiltro(ArchivosOffline::Tipo filtro);
    void setOrden(ArchivosOffline::Orden orden);
    QCoro::Task<> _abrir(ArchivosOffline::Archivo archivo, std::vector<ArchivosOffline::Archivo> visibles);
    QCoro::Task<> _borrar(ArchivosOffline::Archivo archivo, bool confirmado = false);
    QCoro::Task<bool> _confirmarBorrado(ArchivosOffline::Archivo archivo);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void _recargar();
    void _construirSeccion();
    void _construirLista();
    QWidget* _cabeceraArchivos();
    void _setAbriendo(bool abriendo);
    void _mostrarError(const QString& mensaje, char16_t icono);

    Opciones _opciones;
    QPointer<Caja> _caja;
    Temporizador* _cuentaAtras;
    int _segundos = segundosEspera;
    bool _comprobando = false;
    bool _conectado = false;
    bool _abriendo = false;
    bool _compacto = false;
    ArchivosOffline::Tipo _filtro = ArchivosOffline::Tipo::todos;
    // El filtro que mostraban los chips la última vez (para animar el cambio).
    std::optional<ArchivosOffline::Tipo> _filtroPintado;
    ArchivosOffline::Orden _orden = ArchivosOffline::Orden::recientes;
    QString _consulta;
    std::vector<ArchivosOffline::Archivo> _todos;

    QScrollArea* _desplazable;
    OfflineScreenInterno::EstadoConexion* _tarjeta;
    QWidget* _seccion;
    QVBoxLayout* _disposicionSeccion;
    QWidget* _cabecera = nullptr;
    QWidget* _lista = nullptr;
    QLineEdit* _buscador;
    OfflineScreenInterno::VeloOcupado* _velo;
};
