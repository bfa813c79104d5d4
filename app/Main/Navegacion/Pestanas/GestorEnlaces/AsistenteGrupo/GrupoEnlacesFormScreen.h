#pragma once

#include "app_export.h"

#include "EstadoAsistenteGrupo.h"
#include "GrupoEnlacesController.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class BarraInferiorAsistente;
class CabeceraAsistente;
class ContenidoPasoAsistente;
class CuerpoAsistente;
class InsigniaAsistente;
class PastillaAsistente;
class ProgresoCompactoAsistente;
class RailAsistente;
class PasoGrupoWidget;

// Asistente de un grupo de enlaces en cuatro pasos (datos, enlaces, usuarios y resumen): carga lo que
// ofrecen los pasos, guarda el grupo entero en una llamada al backend y, al editar, lo borra; lo que
// pide al backend lo hace su controlador, del que la pantalla se queda.
//
//   ┌ cabecera: insignia | "Nuevo grupo" / "Editar grupo" | pastilla, menú | cerrar ┐
//   ├ riel (≥ 820 px) o progreso compacto | contenido del paso                        ┤
//   └ barra inferior: Atrás | siguiente | guardar                                     ┘
class APP_EXPORT GrupoEnlacesFormScreen : public QWidget
{
    Q_OBJECT
public:
    struct Opciones
    {
        // Elige un fichero de imagen y da sus bytes (nada si se cancela); sin ella, el diálogo del sistema.
        std::function<QCoro::Task<std::optional<QByteArray>>(QWidget*)> elegirFichero;
        // Responde a la confirmación de borrado; sin ella, el diálogo.
        std::function<QCoro::Task<bool>(QWidget*)> confirmarEliminar;
    };

    GrupoEnlacesFormScreen(GrupoEnlacesController* controlador, std::function<void()> onCancelar,
                           std::function<void()> onGuardado, QWidget* padre = nullptr);
    GrupoEnlacesFormScreen(GrupoEnlacesController* controlador, std::function<void()> onCancelar,
                           std::function<void()> onGuardado, Opciones opciones, QWidget* padre = nullptr);
    ~GrupoEnlacesFormScreen() override;

    EstadoAsistenteGrupo& estado() { return _estado; }
    const EstadoAsistenteGrupo& estado() const { return _estado; }
    GrupoEnlacesController* controlador() const { return _controlador; }

    // Operaciones del asistente (también para las pruebas).
    QCoro::Task<> cargarDatos();
    QCoro::Task<> guardar();
    QCoro::Task<> confirmarEliminar();
    QCoro::Task<> elegirImagen();
    void quitarImagen();
    void irA(PasoGrupo paso);
    void siguiente();
    void anterior();
    void alternarExpandirUsuario(const QString& usuario);
    QCoro::Task<> cargarPermisosUsuario(QString usuario);
    void mostrarPickerUsuario();
    // Redibuja cabecera, progreso, barra y el paso en curso a partir del estado.
    void refrescar();

    BarraInferiorAsistente* barra() const { return _barra; }
    RailAsistente* rail() const { return _rail; }
    ProgresoCompactoAsistente* progresoCompacto() const { return _compacto; }
    CabeceraAsistente* cabecera() const { return _cabecera; }
    PasoGrupoWidget* pasoWidget() const;
    QWidget* picker() const { return _picker; }

private:
    void _construir();
    void _ponerPaso();
    void _mensaje(const QString& texto, const QString& icono, QRgb fondo);

    // Hijo de la pantalla: vive lo que ella.
    GrupoEnlacesController* _controlador;
    EstadoAsistenteGrupo& _estado;
    std::function<void()> _onCancelar;
    std::function<void()> _onGuardado;
    Opciones _opciones;
    std::shared_ptr<bool> _vivo = std::make_shared<bool>(true);

    CabeceraAsistente* _cabecera = nullptr;
    InsigniaAsistente* _insignia = nullptr;
    PastillaAsistente* _pastillaDesactivado = nullptr;
    RailAsistente* _rail = nullptr;
    ProgresoCompactoAsistente* _compacto = nullptr;
    ContenidoPasoAsistente* _contenido = nullptr;
    BarraInferiorAsistente* _barra = nullptr;
    CuerpoAsistente* _cuerpo = nullptr;
    QPointer<PasoGrupoWidget> _paso;
    QPointer<QWidget> _picker;
};

// Abre el asistente en la ventana flotante; verdadero si guardó o borró.
APP_EXPORT QCoro::Task<bool>
mostrarGrupoFlotante(QWidget* contexto, std::optional<nlohmann::ordered_json> editar = std::nullopt);
