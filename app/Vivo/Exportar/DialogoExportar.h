#pragma once

#include "Diagrama/Documento/PantallaDiagrama.h"
#include "Diagrama/Exportar/EleccionExportar.h"
#include "Diagrama/Exportar/OpcionesExportar.h"
#include "Kit/Dialogos/DialogoEditor.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <memory>
#include <optional>

class AvisoFuentesExportar;
class BotonDialogoPrincipal;
class FichaExportar;
class MarcoDialogoEditor;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class RejillaPantallasExportar;
class SeccionAnimada;
class TarjetaFormatoExportar;

// Pregunta qué exportar: las pantallas (de las ofrecidas, en el orden del diagrama), el formato, la
// escala y, para vídeo, si van juntas y cuánto dura cada una. Sale con las opciones aceptadas, o sin
// nada al cancelar o descartar el diálogo. Las últimas aceptadas rellenan el siguiente mientras viva el
// proceso. Reanuda en el hilo de la interfaz.
QCoro::Task<std::optional<OpcionesExportar>> pedirOpcionesExportar(QWidget* contexto, QString actualId,
                                                                   QList<PantallaDiagrama> ofrecidas);

// Las últimas opciones aceptadas en este proceso (`_ultimasOpciones`).
std::optional<OpcionesExportar>& ultimasOpcionesExportar();

// El diálogo (`_DialogoExportarState`): la tarjeta del kit del editor con su cuerpo, que se rehace con
// cada cambio de lo elegido.
//
//   ╭ Exportar 3 pantallas ────────────────────────╮
//   │ PANTALLAS                      Solo la actual │
//   │ [▦][▦][▦]   rejilla de miniaturas             │
//   │ [Imagen][Vectorial][Vídeo]                    │
//   │ RESOLUCIÓN  [960 × 540][1920 × 1080][…]       │
//   │ VÍDEOS / DURACIÓN / explicación  (solo MP4)   │
//   │                      Cancelar  [Guardar …]    │
//   ╰───────────────────────────────────────────────╯
class DialogoExportar final : public QWidget
{
    Q_OBJECT
public:
    // `resultado` recibe las opciones aceptadas (el diálogo se cierra entonces con verdadero).
    DialogoExportar(ContextoDialogoEditor contexto, QList<PantallaDiagrama> ofrecidas, QString actualId,
                    std::shared_ptr<std::optional<OpcionesExportar>> resultado, QWidget* padre = nullptr);

    const EleccionExportar& eleccion() const { return _eleccion; }
    MarcoDialogoEditor* marco() const { return _marco; }
    RejillaPantallasExportar* rejilla() const { return _rejilla; }
    BotonDialogoPrincipal* principal() const;
    // Las fichas que se ven ahora (de calidad, vídeos y duración), por su texto.
    QList<FichaExportar*> fichas() const;
    TarjetaFormatoExportar* tarjetaFormato(FormatoExportar formato) const;
    QPushButton* botonTodas() const { return _todas; }
    AvisoFuentesExportar* avisoFuentes() const { return _avisoFuentes; }
    // Las notas grises que se ven, por su texto.
    QStringList notas() const;

    void _alternar(const QString& id);
    void _aceptar();

    QSize sizeHint() const override;

private:
    void _rehacer();

    ContextoDialogoEditor _contexto;
    std::shared_ptr<std::optional<OpcionesExportar>> _resultado;
    EleccionExportar _eleccion;
    MarcoDialogoEditor* _marco = nullptr;
    QWidget* _cuerpo = nullptr;
    QWidget* _seccionPantallas = nullptr;
    QPushButton* _todas = nullptr;
    RejillaPantallasExportar* _rejilla = nullptr;
    QList<TarjetaFormatoExportar*> _formatos;
    QLabel* _etiquetaCalidad = nullptr;
    QHBoxLayout* _filaCalidad = nullptr;
    QList<FichaExportar*> _fichasCalidad;
    QWidget* _cajaSvg = nullptr;
    QLabel* _textoSvg = nullptr;
    SeccionAnimada* _seccionFuentes = nullptr;
    AvisoFuentesExportar* _avisoFuentes = nullptr;
    QLabel* _notaResolucion = nullptr;
    SeccionAnimada* _seccionVideo = nullptr;
    QWidget* _bloqueVideos = nullptr;
    QHBoxLayout* _filaVideos = nullptr;
    QList<FichaExportar*> _fichasVideos;
    QLabel* _notaProporcion = nullptr;
    QLabel* _etiquetaDuracion = nullptr;
    QHBoxLayout* _filaDuracion = nullptr;
    QList<FichaExportar*> _fichasDuracion;
    QLabel* _explicacion = nullptr;
    BotonDialogoPrincipal* _guardar = nullptr;
    BotonDialogoPrincipal* _grabar = nullptr;
};
