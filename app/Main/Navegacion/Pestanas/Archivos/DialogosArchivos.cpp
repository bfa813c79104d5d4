/*
 * Asks two small questions, each as a coroutine that builds its dialog in a callback and suspends
 * until the dialog closes. The buttons hand their answer to d.cerrar, and it comes back as an
 * optional that is empty when the dialog closed without a value.
 */
#include "DialogosArchivos.h"

#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Pintores/IconoMaterial.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace DialogosArchivos {

QCoro::Task<bool> confirmar(QWidget* contexto, QString texto, QString accion, bool peligro)
{
    const ConstructorDialogoEditor pregunta = [texto, accion, peligro](ContextoDialogoEditor d) -> QWidget* {
        auto* etiqueta = new QLabel(texto);
        etiqueta->setObjectName(u"textoConfirmar"_s);
        etiqueta->setWordWrap(true);
        auto* si = new BotonDialogoPrincipal(accion, [d] { d.cerrar(true); });
        si->setObjectName(u"confirmarAccion"_s);
        auto* no = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(false); });
        no->setObjectName(u"cancelarAccion"_s);
        return new MarcoDialogoEditor({.icono = peligro ? IconoMaterial(0xe92e) : IconoMaterial(0xe8b3),
                                       .titulo = u"Confirmar"_s,
                                       .contenido = etiqueta,
                                       .acciones = {no, si},
                                       .anchoMaximo = 440,
                                       .peligro = peligro});
    };
    const auto r = co_await mostrarDialogoEditor<bool>(contexto, pregunta);
    // Closing without either button leaves the optional empty, and that counts as a refusal just
    // like the false from Cancelar.
    co_return r.value_or(false);
}

QCoro::Task<std::optional<QString>> pedirNombre(QWidget* contexto, QString actual)
{
    const ConstructorDialogoEditor dialogo = [actual](ContextoDialogoEditor d) -> QWidget* {
        auto* campo = new QLineEdit(actual);
        campo->setObjectName(u"campoRenombrar"_s);
        // The text is read at the click, not when the dialog is built. An emptied field returns an
        // optional holding an empty string, which is not the same as the empty optional from
        // Cancelar.
        auto* guardar = new BotonDialogoPrincipal(u"Guardar"_s, [d, campo] { d.cerrar(campo->text()); });
        guardar->setObjectName(u"guardarRenombrar"_s);
        auto* marco = new MarcoDialogoEditor(
            {.icono = IconoMaterial(0xe3c9),
             .titulo = u"Renombrar archivo"_s,
             .contenido = decoracionCampoEditor(campo, u"Nombre"_s),
             .acciones = {new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); }), guardar},
             .anchoMaximo = 420});
        // Focus waits for the event loop because the field is not yet on screen here. With campo
        // as context, the call is dropped if the field is destroyed first.
        QTimer::singleShot(0, campo, [campo] { campo->setFocus(); });
        return marco;
    };
    co_return co_await mostrarDialogoEditor<QString>(contexto, dialogo);
}

} // namespace DialogosArchivos
