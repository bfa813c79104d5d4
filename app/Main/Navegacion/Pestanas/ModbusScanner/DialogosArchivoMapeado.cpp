#include "DialogosArchivoMapeado.h"

#include "Plataforma/Sistema/DialogoArchivos.h"
#include "Plataforma/Toolkit/EsperaSenal.h"

#include <QFileDialog>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace DialogosArchivoMapeadoInterno {

// Sin bucle propio: la ventana sigue viva (la lectura en vivo, las animaciones) mientras se elige.
QCoro::Task<std::optional<QString>> elegir(QPointer<QWidget> padre, QFileDialog::AcceptMode modo,
                                           QString sugerido)
{
    QPointer<QFileDialog> dialogo = new QFileDialog(
        padre ? padre->window() : nullptr, QString(),
        DialogoArchivos::sugerido(DialogoArchivos::Clase::Documento, sugerido), u"Excel (*.xlsx)"_s);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->setOption(QFileDialog::DontUseNativeDialog);
    dialogo->setAcceptMode(modo);
    dialogo->setFileMode(modo == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialogo->open();
    const auto resultado = co_await esperarSenal(dialogo.data(), &QFileDialog::finished);
    if (!resultado || *resultado != QDialog::Accepted || !dialogo || dialogo->selectedFiles().isEmpty())
        co_return std::nullopt;
    DialogoArchivos::recordar(DialogoArchivos::Clase::Documento, dialogo->selectedFiles().constFirst());
    co_return dialogo->selectedFiles().constFirst();
}

} // namespace DialogosArchivoMapeadoInterno

DialogosArchivoMapeado Modbus::dialogosArchivoMapeado(QWidget* padre)
{
    using DialogosArchivoMapeadoInterno::elegir;
    QPointer<QWidget> vista(padre);
    DialogosArchivoMapeado d;
    d.guardar = [vista](QString sugerido) {
        return elegir(vista, QFileDialog::AcceptSave, std::move(sugerido));
    };
    d.abrir = [vista] { return elegir(vista, QFileDialog::AcceptOpen, QString()); };
    return d;
}
