#pragma once

#include "app_export.h"

#include "EstadoTarjetaForm.h"
#include "TarjetaFormController.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/EditorEnlace/EnlaceFormScreen.h"

#include <QDate>
#include <QDateTime>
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
class FichaSoloLectura;
class InsigniaAsistente;
class MenuAccionesAsistente;
class PasoTarjetaWidget;
class ProgresoCompactoAsistente;
class RailAsistente;

// Asistente de una instalación en ocho pasos (datos, ubicación, planificación, enlaces, controles, accesos,
// avisos y resumen), o su hoja de solo lectura: el marco alrededor de los pasos, la navegación, los
// errores, lo completo, las cargas al abrir, el guardado, el borrado y la baja. Lo que pide al backend lo
// hace su controlador, del que la pantalla se queda.
//
//   ┌ cabecera: insignia | "Nueva instalación" / "Editar instalación" | "Más opciones" | cerrar ┐
//   ├ riel (≥ 820 px) o progreso compacto | cabecera del paso y sus bloques                      ┤
//   └ barra inferior: Atrás | paso siguiente | crear o guardar                                   ┘
class APP_EXPORT TarjetaFormScreen : public QWidget
{
    Q_OBJECT
public:
    using Paso = EstadoTarjetaForm::Paso;

    // Los textos de una pregunta: el botón que confirma, el mensaje y el título.
    struct Pregunta
    {
        QString accion;
        QString mensaje;
        QString titulo;
        bool destructiva = false;
    };
    struct Opciones
    {
        // Responde a una pregunta; sin ella, el diálogo.
        std::function<QCoro::Task<bool>(QWidget*, Pregunta)> confirmar;
        // Elige un punto en el mapa (centro, punto ya elegido); sin ella, el diálogo del mapa.
        std::function<QCoro::Task<std::optional<PosicionGeo>>(QWidget*, PosicionGeo,
                                                              std::optional<PosicionGeo>)>
            elegirUbicacion;
        // Elige un día a partir del dado; sin ella, el calendario.
        std::function<QCoro::Task<std::optional<QDate>>(QWidget*, QDate)> elegirFecha;
        // Abre el editor de una tarjeta de enlace (su fila o nada, el uuid del cloud); sin ella, el diálogo.
        std::function<QCoro::Task<std::optional<ResultadoEnlace>>(
            QWidget*, std::optional<nlohmann::ordered_json>, QString)>
            editarEnlace;
    };

    // Abre la gestión de las plantillas de controles y acaba cuando se cierra (el selector de controles
    // vuelve a leer entonces lo que se cambió en ella).
    using AbrirPlantillas = std::function<QCoro::Task<>()>;

    // Centro del mapa para una instalación sin ubicación.
    static constexpr PosicionGeo centroPorDefecto{39.658178, -4.248219};

    TarjetaFormScreen(TarjetaFormController* controlador, std::function<void()> alCerrar,
                      std::function<void()> alGuardar, AbrirPlantillas abrirPlantillas = {},
                      Opciones opciones = {}, QWidget* padre = nullptr);
    ~TarjetaFormScreen() override;

    EstadoTarjetaForm& estado() { return _controlador->estado(); }
    const EstadoTarjetaForm& estado() const { return _controlador->estado(); }
    TarjetaFormController* controlador() const { return _controlador; }
    bool conPlantillas() const { return static_cast<bool>(_abrirPlantillas); }
    const AbrirPlantillas& abrirPlantillas() const { return _abrirPlantillas; }
    const Opciones& opciones() const { return _opciones; }

    // Operaciones del asistente (también para las pruebas).
    void irA(Paso paso);
    void siguiente();
    void anterior();
    QCoro::Task<> guardarFormulario();
    QCoro::Task<> eliminar();
    QCoro::Task<> alternarBaja();
    QCoro::Task<> abrirSelectorUbicacion();
    void quitarUbicacion();
    // Abre el calendario en `actual` (o en hoy) y, si se elige un día, da a `accion` su medianoche local y
    // redibuja; al cancelar no cambia nada. Acaba al cerrarse el calendario.
    QCoro::Task<> seleccionarFecha(std::function<void(QDateTime)> accion, std::optional<QDateTime> actual);
    QCoro::Task<> mostrarLeyenda();
    // Verdadero solo si se pulsó el botón que confirma.
    QCoro::Task<bool> confirmar(Pregunta pregunta);
    // Redibuja cabecera, riel, progreso, barra y el paso en curso a partir del estado.
    void refrescar();

    CabeceraAsistente* cabecera() const { return _cabecera; }
    InsigniaAsistente* insignia() const { return _insignia; }
    MenuAccionesAsistente* menuAcciones() const { return _menu; }
    RailAsistente* rail() const { return _rail; }
    ProgresoCompactoAsistente* progresoCompacto() const { return _compacto; }
    BarraInferiorAsistente* barra() const { return _barra; }
    ContenidoPasoAsistente* contenido() const { return _contenido; }
    CuerpoAsistente* cuerpo() const { return _cuerpo; }
    PasoTarjetaWidget* pasoWidget() const;

    // Textos y colores de la cabecera y de la barra, tal como los dan las reglas del asistente.
    QString titulo() const;
    QString subtitulo() const;
    QColor colorInsignia() const;
    std::optional<QString> textoGuardar() const;

private:
    void _construir();
    void _ponerPaso();
    void _mensaje(const QString& texto, const QString& icono, QRgb fondo);

    // Hijo de la pantalla: vive lo que ella.
    TarjetaFormController* _controlador;
    std::function<void()> _alCerrar;
    std::function<void()> _alGuardar;
    AbrirPlantillas _abrirPlantillas;
    Opciones _opciones;
    std::shared_ptr<bool> _vivo = std::make_shared<bool>(true);

    CabeceraAsistente* _cabecera = nullptr;
    InsigniaAsistente* _insignia = nullptr;
    MenuAccionesAsistente* _menu = nullptr;
    RailAsistente* _rail = nullptr;
    ProgresoCompactoAsistente* _compacto = nullptr;
    ContenidoPasoAsistente* _contenido = nullptr;
    BarraInferiorAsistente* _barra = nullptr;
    CuerpoAsistente* _cuerpo = nullptr;
    QPointer<PasoTarjetaWidget> _paso;
    QPointer<FichaSoloLectura> _ficha;
};
