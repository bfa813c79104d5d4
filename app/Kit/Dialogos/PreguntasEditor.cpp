/*
 * Builds the two short dialogs and turns the value each one closes with into a coroutine result.
 * pedirTexto and confirmar move their texts into a builder function, hand it to
 * mostrarDialogoEditor and wait. The builder gets the dialog context, creates the widgets and
 * returns the framed card. The buttons, and Enter in the text field, answer through d.cerrar;
 * closing without a value leaves an empty optional, which pedirTexto passes on and confirmar turns
 * into false.
 */
#include "PreguntasEditor.h"

#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Tokens.h"
#include "TokensPantallasEditor.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace PreguntasEditorInterno {

// El campo del nombre: se abre con el foco y su texto entero seleccionado; Intro acepta.
class CampoNombre final : public QLineEdit
{
public:
    explicit CampoNombre(const QString& inicial)
    {
        setObjectName(u"campoPedirTexto"_s);
        setText(inicial);
        selectAll();
        // Cuando el diálogo ya está en la ventana: antes, el foco no tiene dónde ir.
        QTimer::singleShot(0, this, [this] {
            // The field is the timer's context object, so this never runs if the field is
            // destroyed before the event loop turns.
            setFocus(Qt::OtherFocusReason);
            selectAll();
        });
    }

    // Empty until construirPedirTexto assigns it; meanwhile Enter follows the normal QLineEdit
    // path.
    std::function<void()> alAceptar;

protected:
    void keyPressEvent(QKeyEvent* evento) override
    {
        if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && alAceptar) {
            // Returning without calling the base keeps returnPressed from being emitted, and the
            // event stays accepted, so Enter does not climb to the parent widgets as well.
            alAceptar();
            return;
        }
        QLineEdit::keyPressEvent(evento);
    }
};

QWidget* construirPedirTexto(ContextoDialogoEditor d, const QString& titulo,
                             const OpcionesPedirTexto& opciones)
{
    auto* campo = new CampoNombre(opciones.inicial);
    // The closure is shared by the field and the accept button, so it watches the field weakly and
    // does nothing once it is gone.
    QPointer<QLineEdit> vivo(campo);
    // Copied because the closure outlives this call, while `opciones` is only a reference. Without
    // a predicate any text is accepted, even an empty one.
    const auto aceptable = opciones.aceptable;
    const auto aceptar = [d, vivo, aceptable] {
        if (vivo && (!aceptable || aceptable(vivo->text())))
            d.cerrar(vivo->text());
    };
    campo->alAceptar = aceptar;
    // El navegador da el foco al diálogo al acabar de entrar: que llegue al campo (sin perder la selección).
    if (d.widget())
        d.widget()->setFocusProxy(campo);
    // Closes with no value, which keeps cancelling distinct from accepting an empty string.
    auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); });
    cancelar->setObjectName(u"cancelarPedirTexto"_s);
    auto* aceptarBoton = new BotonDialogoPrincipal(
        opciones.etiquetaAceptar.isEmpty() ? u"Aceptar"_s : opciones.etiquetaAceptar, aceptar);
    aceptarBoton->setObjectName(u"aceptarPedirTexto"_s);
    QWidget* contenido = decoracionCampoEditor(
        campo, opciones.etiqueta.isEmpty() ? u"Nombre"_s : opciones.etiqueta, opciones.pista);
    if (opciones.explicacion) {
        // La explicación, 12,5 en gris, sobre el campo.
        auto* caja = new QWidget;
        auto* capa = new QVBoxLayout(caja);
        capa->setContentsMargins(0, 0, 0, 0);
        capa->setSpacing(12);
        auto* explicacion = new QLabel(*opciones.explicacion);
        explicacion->setObjectName(u"explicacionPedirTexto"_s);
        explicacion->setWordWrap(true);
        // Any markup in the explanation is shown literally.
        explicacion->setTextFormat(Qt::PlainText);
        explicacion->setFont(Tokens::fuente(12.5));
        QPalette paleta = explicacion->palette();
        paleta.setColor(QPalette::WindowText, QColor::fromRgba(TokensPantallasEditor::mensaje));
        explicacion->setPalette(paleta);
        capa->addWidget(explicacion);
        capa->addWidget(contenido);
        // From here the box stands in for the bare field; its layout has already become the owner
        // of both widgets' placement.
        contenido = caja;
    }
    return new MarcoDialogoEditor({.icono = opciones.icono,
                                   .titulo = titulo,
                                   .subtitulo = opciones.subtitulo,
                                   .contenido = contenido,
                                   .acciones = {cancelar, aceptarBoton},
                                   .anchoMaximo = opciones.anchoMaximo,
                                   .peligro = false});
}

// The message is escaped before its line breaks become tags; in the reverse order the tags
// themselves would be escaped and shown as text. For example, "a<b", a blank line and "c" become
// "a&lt;b<br><br>c".
QWidget* construirConfirmar(ContextoDialogoEditor d, const TextosConfirmar& textos)
{
    // 14 px, gris, interlineado 1,4.
    auto* mensaje = new QLabel(u"<div style=\"line-height:140%\">"_s +
                               textos.mensaje.toHtmlEscaped().replace(u'\n', u"<br>"_s) + u"</div>"_s);
    mensaje->setObjectName(u"mensajeConfirmar"_s);
    mensaje->setTextFormat(Qt::RichText);
    mensaje->setWordWrap(true);
    mensaje->setFont(Tokens::fuente(14));
    QPalette paleta = mensaje->palette();
    paleta.setColor(QPalette::WindowText, QColor::fromRgba(TokensPantallasEditor::mensaje));
    mensaje->setPalette(paleta);
    auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(false); });
    cancelar->setObjectName(u"cancelarConfirmar"_s);
    auto* si = new BotonDialogoPrincipal(textos.boton, [d] { d.cerrar(true); });
    si->setObjectName(u"aceptarConfirmar"_s);
    return new MarcoDialogoEditor({.icono = textos.icono,
                                   .titulo = textos.titulo,
                                   .subtitulo = textos.subtitulo,
                                   .contenido = mensaje,
                                   .acciones = {cancelar, si},
                                   .anchoMaximo = textos.anchoMaximo,
                                   .peligro = textos.peligro});
}

} // namespace PreguntasEditorInterno

namespace PreguntasEditorInterno {

// Los constructores, fuera de las corrutinas: su marco guarda solo la función.
ConstructorDialogoEditor constructorPedirTexto(QString titulo, OpcionesPedirTexto opciones)
{
    // The closure owns the title and options, so the references passed on stay valid for the whole
    // build, however late it is called.
    return [titulo = std::move(titulo), opciones = std::move(opciones)](ContextoDialogoEditor d) {
        return construirPedirTexto(d, titulo, opciones);
    };
}

ConstructorDialogoEditor constructorConfirmar(TextosConfirmar textos)
{
    return [textos = std::move(textos)](ContextoDialogoEditor d) { return construirConfirmar(d, textos); };
}

} // namespace PreguntasEditorInterno

QCoro::Task<std::optional<QString>> pedirTexto(QWidget* contexto, QString titulo, OpcionesPedirTexto opciones)
{
    co_return co_await mostrarDialogoEditor<QString>(
        contexto, PreguntasEditorInterno::constructorPedirTexto(std::move(titulo), std::move(opciones)));
}

QCoro::Task<bool> confirmar(QWidget* contexto, TextosConfirmar textos)
{
    const auto r = co_await mostrarDialogoEditor<bool>(
        contexto, PreguntasEditorInterno::constructorConfirmar(std::move(textos)));
    // Cancel gives false and closing without a button gives no value; both end as false.
    co_return r.value_or(false);
}
