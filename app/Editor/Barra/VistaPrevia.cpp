/*
 * Opens the diagram being edited in a full-window modal viewer and waits until it closes.
 * `vistaPreviaEditor` creates the exporter, hands it to `Contenido` and suspends on the dialog;
 * once resumed, it schedules the exporter's deletion. `Contenido` gives the same exporter to the
 * viewer and starts exports from its button or, when asked, after its first paint. The exporter
 * has no parent, so its release depends on the coroutine's last step, while the widgets hold it
 * through a `QPointer`.
 */
#include "VistaPrevia.h"

#include "PiezasBarra.h"

#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Plataforma/Toolkit/Dialogos.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"
#include "TokensBarra.h"
#include "Vivo/Exportar/ExportadorDiagrama.h"
#include "Vivo/Visor/DiagramaVisor.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace VistaPreviaInterno {

namespace T = TokensBarra;

// Un botón redondo relleno de blanco translúcido con su icono blanco.
class BotonRedondo final : public QAbstractButton
{
public:
    // The fill depends on `underMouse()` at paint time, so no hover flag is stored; the enter and
    // leave handlers just have to request a repaint.
    BotonRedondo(IconoMaterial icono, const QString& consejo, QWidget* padre)
        : QAbstractButton(padre), _icono(icono)
    {
        setToolTip(consejo);
        setAccessibleName(consejo);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(44, 44);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(
            Tokens::conAlfa(T::sobreVista, underMouse() ? T::alfaBotonVistaEncima : T::alfaBotonVista));
        p.drawEllipse(QRectF(rect()));
        _icono.pintar(p, rect(), 22, QColor::fromRgba(T::sobreVista));
    }
    void enterEvent(QEnterEvent* e) override
    {
        update();
        QAbstractButton::enterEvent(e);
    }
    void leaveEvent(QEvent* e) override
    {
        update();
        QAbstractButton::leaveEvent(e);
    }

private:
    IconoMaterial _icono;
};

//   ┌ contenido (negro) ──────────────────────── [⇪] [✕] ┐  a 12 de arriba y de la derecha, 8 entre ellos
//   │ DiagramaVisor sobre negro, la ventana entera         │
//   └──────────────────────────────────────────────────────┘
class Contenido final : public QWidget
{
public:
    // The controller is read during construction and not kept, so the preview does not need it
    // afterwards.
    Contenido(const EditorDiagramaController& controlador, ExportadorDiagrama* exportador, bool exportar,
              LectorArchivosBoton* archivos)
        : _exportador(exportador), _exportar(exportar)
    {
        setObjectName(QString::fromUtf16(VistaPrevia::nombreContenido));
        // Tells Qt not to clear the background before painting. It obliges `paintEvent` to cover
        // the whole rectangle, which its black fill does.
        setAttribute(Qt::WA_OpaquePaintEvent);
        DiagramaVisor::Parametros p;
        p.diagrama = *controlador.diagrama();
        p.exportador = exportador;
        p.fondo = QColor::fromRgba(T::fondoVista);
        p.archivos = archivos;
        // Without `exportar` the starting screens are left at the viewer's default.
        if (exportar)
            p.pantallasIniciales = QStringList{controlador.pantalla().id()};
        auto* columna = new QVBoxLayout(this);
        columna->setContentsMargins(0, 0, 0, 0);
        _visor = new DiagramaVisor(std::move(p), this);
        _visor->setObjectName(QString::fromUtf16(VistaPrevia::nombreVisor));
        columna->addWidget(_visor);
        // The two round buttons stay out of the layout so they can float over the viewer;
        // `resizeEvent` places them.
        _exportarBoton = new BotonRedondo(IconosBarra::compartir, u"Exportar pantalla"_s, this);
        _exportarBoton->setObjectName(u"exportarVistaPrevia"_s);
        _cerrar = new BotonRedondo(IconosBarra::cerrar, u"Cerrar vista previa"_s, this);
        _cerrar->setObjectName(u"cerrarVistaPrevia"_s);
        QPointer<Contenido> yo(this);
        connect(_exportarBoton, &QAbstractButton::clicked, this, [yo] {
            if (yo)
                yo->_exportarAhora();
        });
        // Closing the dialog is what lets the coroutine waiting in `vistaPreviaEditor` continue.
        connect(_cerrar, &QAbstractButton::clicked, this, [yo] {
            if (yo)
                Dialogos::cerrar(yo);
        });
        // Un archivo o un recorrido abiertos tapan el diagrama con su propia barra y su botón de cerrar,
        // en la misma esquina: mientras están, los botones de la vista previa se apartan.
        connect(_visor, &DiagramaVisor::capasCambiadas, this, [yo] {
            if (!yo)
                return;
            const bool tapado = yo->_visor->archivoAbierto() || yo->_visor->recorridoAbierto();
            yo->_exportarBoton->setVisible(!tapado);
            yo->_cerrar->setVisible(!tapado);
        });
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        const int y = 12;
        // Places the buttons from the right edge inwards, so the close button must move first: the
        // other takes its position from it. In a window 1000 wide they land at x = 944 and x =
        // 892.
        _cerrar->move(width() - 12 - _cerrar->width(), y);
        _exportarBoton->move(_cerrar->x() - 8 - _exportarBoton->width(), y);
        // The viewer is a sibling filling the same area; raising both buttons keeps them on top of
        // it.
        _exportarBoton->raise();
        _cerrar->raise();
        QWidget::resizeEvent(e);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(T::fondoVista));
        // Con `exportar`, la exportación empieza tras el primer fotograma, si la vista sigue abierta.
        if (_exportar && !std::exchange(_primerFotograma, true)) {
            QPointer<Contenido> yo(this);
            Reloj::actual().programar(TickerFotogramas::intervaloFotograma, this, [yo] {
                if (yo && yo->isVisible())
                    yo->_exportarAhora();
            });
        }
    }

private:
    void _exportarAhora()
    {
        // The pointer is guarded because the exporter is not owned here and may already be gone.
        if (_exportador)
            _exportador->exportar(this);
    }

    QPointer<ExportadorDiagrama> _exportador;
    bool _exportar;
    bool _primerFotograma = false;
    DiagramaVisor* _visor;
    BotonRedondo* _exportarBoton;
    BotonRedondo* _cerrar;
};

} // namespace VistaPreviaInterno

QCoro::Task<> vistaPreviaEditor(QWidget* contextoCrudo, EditorDiagramaController* controladorCrudo,
                                bool exportar, LectorArchivosBoton* archivos)
{
    using namespace VistaPreviaInterno;
    // Raw pointers are wrapped at once so both can be checked before use. After the suspension
    // neither is touched again, as the widget or the controller could have been destroyed while
    // the dialog was open.
    QPointer<QWidget> contexto(contextoCrudo);
    QPointer<EditorDiagramaController> controlador(controladorCrudo);
    if (!contexto || !controlador)
        co_return;
    // These early exits come before the exporter and the content are created, so there is nothing
    // to release on them.
    Navegador* navegador = Navegador::de(contexto);
    if (!navegador)
        co_return;
    QPointer<ExportadorDiagrama> exportador = new ExportadorDiagrama(true);
    auto* contenido = new Contenido(*controlador, exportador, exportar, archivos);
    OpcionesModal opciones;
    opciones.colorBarrera = QColor::fromRgba(T::barreraVista);
    // A stray click does not dismiss the preview; Escape and the close button do.
    opciones.cerrarAlPulsarFuera = false;
    opciones.cerrarConEscape = true;
    // The size is taken once, at opening, from the navigator that hosts the dialog.
    opciones.tamano = navegador->size();
    opciones.etiquetaBarrera = u"Cerrar vista previa"_s;
    (void)co_await Dialogos::mostrar(contexto, contenido, std::move(opciones));
    // El visor suelta el exportador al irse con el diálogo; el exportador, un fotograma después.
    if (exportador)
        Reloj::actual().programar(TickerFotogramas::intervaloFotograma, exportador, [exportador] {
            // The coroutine does not wait for this task: its caller resumes first and the exporter
            // goes about a frame later. If something else has destroyed it by then, the guarded
            // pointer is null and nothing happens.
            if (exportador)
                exportador->deleteLater();
        });
}
