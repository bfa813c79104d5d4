#include "PestanasDetalle.h"

#include "Main/Dravium/AlarmasController.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/ControlesController.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace PestanasDetalle {

namespace {

QLabel* pagina(const QString& nombre, QWidget* padre)
{
    auto* etiqueta = new QLabel(padre);
    etiqueta->setObjectName(nombre);
    etiqueta->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    etiqueta->setMargin(24);
    etiqueta->setWordWrap(true);
    etiqueta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return etiqueta;
}

} // namespace

QWidget* paginaAlarmas(AlarmasController* controlador, QWidget* padre)
{
    QLabel* etiqueta = pagina(u"paginaAlarmas"_s, padre);
    auto pintar = [etiqueta, controlador] {
        QStringList lineas;
        lineas << (controlador->cargando() ? u"Cargando alarmas…"_s : u"Alarmas"_s);
        lineas << u"Alarmas en curso: "_s + QString::number(controlador->alarmasEnCurso());
        lineas << u"Alarmas leídas: "_s + QString::number(controlador->alarmas().size());
        if (controlador->error())
            lineas << u"No se pudieron leer las alarmas"_s;
        etiqueta->setText(lineas.join(u'\n'));
    };
    pintar();
    QObject::connect(controlador, &ControladorCloud::cambiado, etiqueta, pintar);
    return etiqueta;
}

QWidget* paginaControl(ControlesController* controlador, bool puedeEscribir, const PoliticaGraficas& politica,
                       QWidget* padre)
{
    Q_UNUSED(politica)
    QLabel* etiqueta = pagina(u"paginaControl"_s, padre);
    auto pintar = [etiqueta, controlador, puedeEscribir] {
        QStringList lineas;
        lineas << (controlador->cargando() ? u"Cargando controles…"_s : u"Controles"_s);
        for (const auto& control : controlador->controles())
            lineas << control.nombre + u": "_s +
                          QString::number(controlador->parametros().value(control.uuid).size()) +
                          u" parámetros"_s;
        if (controlador->sinConfigurar())
            lineas << u"Sin equipos configurados"_s;
        if (controlador->error())
            lineas << u"No se pudieron leer los controles"_s;
        lineas << (puedeEscribir ? u"Puede modificar los controles"_s : u"Solo lectura"_s);
        etiqueta->setText(lineas.join(u'\n'));
    };
    pintar();
    QObject::connect(controlador, &ControladorCloud::cambiado, etiqueta, pintar);
    return etiqueta;
}

QWidget* paginaActividad(std::optional<qint64> instalacionId, bool esAdmin, QWidget* padre)
{
    QLabel* etiqueta = pagina(u"paginaActividad"_s, padre);
    etiqueta->setText(u"Actividad de la instalación "_s +
                      (instalacionId ? QString::number(*instalacionId) : u"—"_s) +
                      (esAdmin ? u"\nAdmin"_s : QString()));
    return etiqueta;
}

} // namespace PestanasDetalle
