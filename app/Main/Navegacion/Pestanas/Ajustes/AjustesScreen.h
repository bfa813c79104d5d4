#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/PantallaPestana.h"

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

class AjustesController;
class QLabel;
class QStackedLayout;

namespace AjustesScreenInterno {
class BotonesContenedor;
class PanelLogo;
class TarjetaUsuario;
} // namespace AjustesScreenInterno

// Pestaña de ajustes de la cuenta ("Ajustes"): el perfil (nombre editable, avatar, empresa, correo),
// la versión, el cierre de sesión (o de la personificación) y la baja de la cuenta. Desde 600 px de
// ancho, dos columnas; por debajo, una columna que se desplaza. Solo coloca y reenvía: el estado y
// las llamadas son de `AjustesController`.
class APP_EXPORT AjustesScreen : public PantallaPestana
{
    Q_OBJECT
public:
    struct ArchivoElegido
    {
        QString nombre;
        QByteArray bytes;
    };
    // El selector de una imagen; sin valor si el usuario cancela.
    using SelectorImagen = std::function<std::optional<ArchivoElegido>(QWidget* contexto)>;

    static constexpr double anchoMinimoEscritorio = 600;

    AjustesScreen(bool personificando, std::function<void()> onSalirPersonificacion,
                  QWidget* padre = nullptr);
    ~AjustesScreen() override;

    bool personificando() const { return _personificando; }
    const std::function<void()>& onSalirPersonificacion() const { return _onSalirPersonificacion; }
    AjustesController* controlador() const { return _controlador; }

    // Disposición de escritorio para ese ancho disponible.
    static bool esEscritorio(double anchoPx) { return anchoPx >= anchoMinimoEscritorio; }
    bool escritorio() const { return _escritorio; }
    bool eliminarVisible() const { return _mostrarEliminar; }

    // El selector que usan todas las pestañas (las pruebas lo sustituyen).
    static SelectorImagen& selectorImagen();

    // Acciones de la pestaña, también las de sus botones.
    QCoro::Task<> _editarCampo(QString campo, QString valorActual);
    QCoro::Task<> _cambiarImagenUsuario();
    void _toggleEliminar();
    void _gestionarBotonSesion();
    QCoro::Task<> _cerrarSesion();
    QCoro::Task<> _eliminarCuenta();

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void refrescar();
    void disponer();
    void volverAlInicio();
    void _mostrarError(const QString& mensaje);
    void _mostrarSnackOk(const QString& mensaje);

    bool _personificando;
    std::function<void()> _onSalirPersonificacion;
    AjustesController* _controlador;
    bool _escritorio = true;
    bool _dispuesto = false;
    bool _mostrarEliminar = false;
    QWidget* _contenido;
    QStackedLayout* _pila;
    QWidget* _ancha;
    QWidget* _estrecha;
    QWidget* _columnaEstrecha;
    AjustesScreenInterno::TarjetaUsuario* _tarjeta;
    AjustesScreenInterno::PanelLogo* _panel;
    AjustesScreenInterno::BotonesContenedor* _botones;
    // La tarjeta que abre las preferencias de avisos, entre el panel del logo y los botones de la cuenta.
    QWidget* _huecoNotificaciones;
    QWidget* _cargandoAncha;
    QWidget* _cargandoEstrecha;
    QLabel* _version;
};
