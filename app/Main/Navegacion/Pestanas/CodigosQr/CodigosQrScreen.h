#pragma once

#include "app_export.h"

#include "CodigosQrController.h"
#include "CodigosQrRepositorio.h"
#include "NivelQr.h"

#include "Main/Navegacion/Pestanas/PantallaPestana.h"

#include <QByteArray>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

class GridReordenable;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QScrollArea;
class QHBoxLayout;
class QVBoxLayout;
class Animacion;

namespace CodigosQrScreenInterno {
class Miga;
}

// Pestaña de códigos QR ("Códigos QR"): los grupos y códigos de un nivel como azulejos, con la miga de pan
// hasta arriba, la búsqueda en todo el árbol, fijados y orden a mano, y lo que se suelta sobre un grupo o
// una miga. Atiende refrescar del bus de atajos.
class APP_EXPORT CodigosQrScreen : public PantallaPestana
{
    Q_OBJECT
public:
    // Qué enseña el cuerpo.
    enum class Estado
    {
        Cargando,
        Error,
        PrimeraVez,
        Vacio,
        SinResultados,
        Nivel
    };

    // Elige dónde guardar (sugerido: nombre con extensión; filtro "Etiqueta (*.ext)"); vacío: cancelado.
    using ElegirRuta = std::function<QCoro::Task<QString>(QWidget*, QString sugerido, QString filtro)>;

    // El repositorio lo da quien crea la pestaña; si llega sin dueño, es de la pantalla.
    explicit CodigosQrScreen(CodigosQrRepositorio* repositorio, QWidget* padre = nullptr);
    ~CodigosQrScreen() override;

    CodigosQrController* controlador() const { return _controlador; }
    Estado estado() const;
    const NivelQr& nivel() const { return _nivel; }
    QLineEdit* busqueda() const { return _busqueda; }
    GridReordenable* rejilla() const { return _rejilla; }
    QAbstractButton* botonNuevoGrupo() const { return _botonNuevoGrupo; }
    QAbstractButton* botonNuevoQr() const { return _nuevoQr; }
    // Los pasos de la miga de pan que se ven, de arriba al nivel actual.
    QList<QWidget*> migas() const;
    // Los azulejos del nivel, en su orden.
    QList<QWidget*> azulejos() const;
    QWidget* azulejo(const QString& clave) const;
    bool compacta() const;
    // Un guardado en curso (ZIP o imagen), para las pruebas.
    bool guardando() const { return _guardando > 0; }

    // Solo para pruebas: otro modo de elegir la ruta al guardar.
    void ponerElegirRutaParaPruebas(ElegirRuta elegir) { _elegirRuta = std::move(elegir); }

protected:
    void alRefrescar() override;
    // Dentro de un grupo, volver sube al grupo padre (arriba del todo si ya no se conoce).
    bool alAtras() override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    friend class CodigosQrScreenInterno::Miga;

    void _redibujar();
    void _construirCabecera();
    void _construirMigas();
    void _colocarBoton();
    QWidget* _mensaje(IconoMaterial icono, const QString& titulo, const QString& texto, QWidget* boton);

    QCoro::Task<> _cargar();
    void _abrir(std::optional<qint64> grupoId);
    QCoro::Task<> _editar(std::optional<CodigoQr> qr);
    QCoro::Task<> _ver(CodigoQr qr);
    QCoro::Task<> _copiar(CodigoQr qr);
    QCoro::Task<> _descargar(CodigoQr qr, bool svg);
    QCoro::Task<std::optional<QString>> _guardarBytes(QByteArray bytes, QString tipo, QString extension,
                                                      QString sugerido, QString exito);
    QCoro::Task<> _cambiarActivo(CodigoQr qr);
    QCoro::Task<> _moverQrA(CodigoQr qr);
    QCoro::Task<> _moverQr(CodigoQr qr, std::optional<qint64> destino);
    QCoro::Task<> _moverGrupo(GrupoQr grupo, std::optional<qint64> destino);
    void _meterEn(const QString& clave, std::optional<qint64> destino);
    bool _admite(const QString& clave, std::optional<qint64> destino) const;
    QCoro::Task<> _fijar(QString clave);
    QCoro::Task<> _reordenar(QString contexto, QStringList claves);
    QCoro::Task<> _eliminar(CodigoQr qr);
    QCoro::Task<> _hacer(QCoro::Task<ResultadoBackend<Nada>> accion, QString fallo,
                         std::optional<QString> ok);
    QCoro::Task<bool> _confirmar(QString accion, IconoMaterial icono, QString nombre, QString texto,
                                 QString titulo, bool peligro = false);
    void _error(const QString& texto);
    void _aviso(const QString& texto);
    QString _nombreNivel(std::optional<qint64> grupoId) const;
    QList<CodigoQr> _qrsDelSubarbol(qint64 grupoId) const;
    void _menuCodigo(const CodigoQr& qr, const QString& valor);
    QCoro::Task<> _verRegistros(CodigoQr qr);
    QCoro::Task<> _exportarRegistros(CodigoQr qr, QList<RegistroQr> registros);
    void _menuGrupo(const GrupoQr& grupo, const QString& valor);

    QCoro::Task<> _nuevoGrupo();
    QCoro::Task<> _renombrarGrupo(GrupoQr grupo);
    QCoro::Task<> _moverGrupoA(GrupoQr grupo);
    QCoro::Task<> _eliminarGrupo(GrupoQr grupo);
    QCoro::Task<> _activarGrupo(GrupoQr grupo, bool activo);
    QCoro::Task<> _descargarGrupo(GrupoQr grupo, bool svg);

    CodigosQrRepositorio* _repositorio;
    CodigosQrController* _controlador;
    NivelQr _nivel;
    ElegirRuta _elegirRuta;
    int _guardando = 0;

    QWidget* _marco;
    QVBoxLayout* _columna;
    QWidget* _cabecera;
    QLineEdit* _busqueda;
    QWidget* _campoBusqueda;
    QAbstractButton* _botonNuevoGrupo;
    QScrollArea* _tiraMigas;
    QWidget* _cajaMigas;
    QHBoxLayout* _filaMigas;
    Animacion* _alturaMigas;
    QWidget* _contenido;
    QVBoxLayout* _capaContenido;
    GridReordenable* _rejilla;
    QWidget* _otro = nullptr;
    QAbstractButton* _nuevoQr;
    QString _claveContenido;
};
