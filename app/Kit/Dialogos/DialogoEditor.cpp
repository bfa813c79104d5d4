#include "DialogoEditor.h"

#include "Kit/Efectos/SombraHorneada.h"
#include "TokensKitEditor.h"

#include "Plataforma/Toolkit/Dialogos.h"
#include "Plataforma/Toolkit/FondoModal.h"

#include <QChildEvent>
#include <QEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace DialogoEditorInterno {

constexpr std::chrono::milliseconds duracion{220};
constexpr double escalaInicial = 0.94;
constexpr double elevacion = 16;
constexpr double radioTarjeta = 24;

// El contenido de la ruta modal: aloja lo que construye quien llama, se mide con su tarjeta y pinta la
// sombra de esta sobre la barrera.
class AnfitrionDialogoEditor final : public QWidget, public PintaDetrasModal
{
public:
    AnfitrionDialogoEditor() { setAttribute(Qt::WA_TranslucentBackground); }

    void adoptar(QWidget* contenido)
    {
        _contenido = contenido;
        if (!contenido)
            return;
        contenido->setParent(this);
        contenido->installEventFilter(this);
        _marco = qobject_cast<MarcoDialogoEditor*>(contenido);
        if (!_marco)
            _marco = contenido->findChild<MarcoDialogoEditor*>();
        if (_marco && _marco != contenido)
            _marco->installEventFilter(this);
        contenido->show();
    }

    QSize sizeHint() const override
    {
        const QSize ventana = parentWidget() ? parentWidget()->size() : QSize(1280, 720);
        if (const auto* medida = dynamic_cast<const MedidaDialogoEditor*>(_contenido.data()))
            return medida->tamanoDialogo(ventana);
        // Un contenido con estado puede cambiar su tarjeta por otra (otra fase, otro ancho): vale la que
        // lleva ahora.
        if (_contenido && _marco && _marco != _contenido && !_contenido->isAncestorOf(_marco))
            _marco = _contenido->findChild<MarcoDialogoEditor*>();
        if (_marco)
            return _marco->tamanoEn(ventana);
        if (_contenido) {
            const int m = MarcoDialogoEditor::margenVentana;
            return _contenido->sizeHint().boundedTo(ventana - QSize(2 * m, 2 * m));
        }
        return {};
    }

    void pintarDetrasModal(QPainter& pintor, const QRect& caja, double progreso) const override
    {
        pintor.save();
        pintor.setOpacity(pintor.opacity() * progreso);
        SombraHorneada::pintarElevacion(pintor, QRectF(caja), radioTarjeta, elevacion,
                                        QColor::fromRgba(TokensKitEditor::sombraTarjeta),
                                        escalaInicial + (1.0 - escalaInicial) * progreso);
        pintor.restore();
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (_contenido)
            _contenido->setGeometry(rect());
    }

    // El contenido cambió de tamaño pedido (un cuerpo que crece): se vuelve a medir y a centrar.
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::LayoutRequest && (objeto == _contenido || objeto == _marco))
            recolocar();
        return QWidget::eventFilter(objeto, evento);
    }

public:
    // Lo que se pregunta antes de cerrar por la barrera o Escape.
    std::function<bool()> retener;

private:
    void recolocar()
    {
        QWidget* padre = parentWidget();
        if (!padre)
            return;
        QRect caja(QPoint(), sizeHint().boundedTo(padre->size()));
        caja.moveCenter(padre->rect().center());
        if (caja == geometry())
            return;
        setGeometry(caja);
        // La sombra de la tarjeta la pinta la barrera, fuera de esta caja: al encoger, la de antes no la
        // borra el repintado del hueco que deja la tarjeta.
        padre->update();
    }

    QPointer<QWidget> _contenido;
    mutable QPointer<MarcoDialogoEditor> _marco;
};

} // namespace DialogoEditorInterno

bool ContextoDialogoEditor::cerrarCon(std::optional<QVariant> valor) const
{
    if (!_dialogo)
        return false;
    return Dialogos::cerrar(_dialogo, std::move(valor));
}

void ContextoDialogoEditor::retenerCierre(std::function<bool()> retener) const
{
    if (auto* anfitrion = dynamic_cast<DialogoEditorInterno::AnfitrionDialogoEditor*>(_dialogo.data()))
        anfitrion->retener = std::move(retener);
}

QCoro::Task<std::optional<QVariant>> mostrarDialogoEditorVariante(QWidget* contexto,
                                                                  ConstructorDialogoEditor constructor,
                                                                  std::optional<QString> etiquetaBarrera)
{
    using namespace DialogoEditorInterno;
    auto* anfitrion = new AnfitrionDialogoEditor;
    anfitrion->setObjectName(u"DialogoEditor"_s);
    anfitrion->adoptar(constructor ? constructor(ContextoDialogoEditor(anfitrion)) : nullptr);

    OpcionesModal opciones;
    opciones.colorBarrera = QColor::fromRgba(TokensKitEditor::barrera);
    opciones.cerrarAlPulsarFuera = true;
    opciones.etiquetaBarrera = etiquetaBarrera.value_or(u"Cerrar"_s);
    opciones.transicion = Transicion::fundidoEscala(duracion, escalaInicial, Curva::salidaCubica());
    opciones.transicion.curvaInversa = Curva::entradaCubica();
    QPointer<AnfitrionDialogoEditor> vivo(anfitrion);
    opciones.retenerCierre = [vivo] { return vivo && vivo->retener && vivo->retener(); };
    co_return co_await Dialogos::mostrar(contexto, anfitrion, std::move(opciones), true);
}
