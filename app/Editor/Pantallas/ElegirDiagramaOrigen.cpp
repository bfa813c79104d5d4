/*
 * Shows a dialog that lists diagrams and resolves to the one clicked, or to nothing when it is
 * cancelled. The entry coroutine hands the still pending list to a builder, which creates the
 * dialog and passes the task on to it. The dialog shows a spinner until the list arrives, then
 * rebuilds its rows from the stored result and the search text whenever either changes. Clicking a
 * row closes the dialog with that row's diagram as the value.
 */
#include "ElegirDiagramaOrigen.h"

#include "PiezasEleccion.h"

#include "Editor/Comun/NormalizarBusqueda.h"
#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Dialogos/TokensPantallasEditor.h"
#include "Kit/Tokens.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace ElegirDiagramaOrigenInterno {

namespace T = TokensPantallasEditor;

// The label is returned without a parent, so the caller has to place it somewhere that takes
// ownership.
QLabel* mensaje(const QString& texto)
{
    auto* l = new QLabel(texto);
    l->setObjectName(u"mensajeEleccion"_s);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setFont(Tokens::fuente(13));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(T::secundario));
    l->setPalette(p);
    return l;
}

// El diálogo con su estado: el campo de búsqueda y la lista que se rehace con cada cambio.
class DialogoDiagramas final : public QWidget
{
public:
    DialogoDiagramas(ContextoDialogoEditor d, std::optional<QString> cloud) : _d(d), _cloud(std::move(cloud))
    {
        setObjectName(u"dialogoDiagramas"_s);
        auto* cuerpo = new QWidget;
        // The fixed height keeps the dialog the same size whether it holds the spinner, a message
        // or many rows.
        cuerpo->setFixedHeight(ElegirDiagramaOrigen::altoContenido);
        auto* columna = new QVBoxLayout(cuerpo);
        columna->setContentsMargins(0, 0, 0, 0);
        columna->setSpacing(10);
        // The field comes back through the second argument, so this call has to run before the
        // connection and the focus proxy below, which use `_buscar`.
        columna->addWidget(campoBusquedaEleccion(u"Buscar instalación o enlace"_s, &_buscar));
        connect(_buscar, &QLineEdit::textChanged, this, [this] { rehacer(); });
        // El navegador da el foco al diálogo al acabar de entrar: que llegue al buscador.
        if (d.widget())
            d.widget()->setFocusProxy(_buscar);
        _area = new QScrollArea;
        _area->setObjectName(u"areaDiagramas"_s);
        _area->setFrameShape(QFrame::NoFrame);
        // The content stretches to the viewport, which lets the stretches around the spinner
        // centre it vertically.
        _area->setWidgetResizable(true);
        _area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        columna->addWidget(_area, 1);
        auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); });
        cancelar->setObjectName(u"cancelarDiagramas"_s);
        auto* marco =
            new MarcoDialogoEditor({.icono = IconoMaterial(0xeb61),
                                    .titulo = u"Traer pantallas de otro diagrama"_s,
                                    .subtitulo = u"Sus equipos se reasignan a los de esta instalación"_s,
                                    .contenido = cuerpo,
                                    .acciones = {cancelar},
                                    .anchoMaximo = ElegirDiagramaOrigen::anchoDialogo,
                                    .peligro = false});
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(marco);
        // Has to come after `_area` and `_buscar` are set, since it uses both. With no list yet,
        // it puts up the spinner.
        rehacer();
    }

    // Reanuda al llegar la lista; después solo sigue si el diálogo vive.
    QCoro::Task<> esperar(QCoro::Task<ListaDiagramasDeEnlaces> tarea)
    {
        // Taken before the wait, because the dialog can be closed and destroyed while the list
        // loads; after resuming, members are reached only through it.
        QPointer<DialogoDiagramas> yo(this);
        auto r = co_await std::move(tarea);
        if (!yo)
            co_return;
        // The result is kept whole, success or failure, and `rehacer` tells them apart.
        yo->_lista = std::move(r);
        yo->rehacer();
    }

    // Las filas que enseña ahora.
    QList<FilaEleccion*> filas() const
    {
        // Gives an empty list while the area holds the spinner or a message, since neither
        // contains rows.
        return _area->widget() ? _area->widget()->findChildren<FilaEleccion*>() : QList<FilaEleccion*>();
    }

private:
    void rehacer()
    {
        // Picks one of three states from `_lista`: no value means still loading, a failed result
        // gives the error message, and a good one gives the filtered rows. Text typed during
        // loading is not lost, because the field is read again when the list arrives.
        QWidget* contenido = nullptr;
        if (!_lista) {
            contenido = new QWidget;
            auto* l = new QVBoxLayout(contenido);
            l->addStretch();
            l->addWidget(new GiradorEleccion, 0, Qt::AlignHCenter);
            l->addStretch();
        } else if (!_lista->ok()) {
            contenido = mensaje(u"No se pudieron leer los diagramas."_s);
        } else {
            const QList<DiagramaDeEnlace> vistos =
                ElegirDiagramaOrigen::filtrar(_lista->valor(), _buscar->text());
            if (vistos.isEmpty()) {
                // Looks at the unfiltered list to tell "there are none" from "the search hides
                // them".
                contenido = mensaje(_lista->valor().isEmpty() ? u"No hay otros diagramas."_s
                                                              : u"Nada coincide con la búsqueda."_s);
            } else {
                contenido = new QWidget;
                auto* l = new QVBoxLayout(contenido);
                l->setContentsMargins(0, 0, 4, 0);
                l->setSpacing(4);
                for (int i = 0; i < vistos.size(); ++i) {
                    const DiagramaDeEnlace& d = vistos[i];
                    auto* fila = new FilaEleccion({.icono = IconoMaterial(0xe97a),
                                                   .titulo = d.titulo.isEmpty() ? u"Diagrama"_s : d.titulo,
                                                   .subtitulo = ElegirDiagramaOrigen::subtitulo(d, _cloud),
                                                   .punto = std::nullopt,
                                                   .iconoAcento = false,
                                                   .cheuron = true});
                    fila->setObjectName(u"filaDiagrama_"_s + QString::number(d.enlaceId));
                    // The time grows 40 ms per row and stops growing at the ninth: row 0 gets 220
                    // ms, row 3 gets 340, and row 8 and later get 540, so a long list does not
                    // keep the last rows waiting.
                    fila->aparecer(std::chrono::milliseconds(220 + 40 * std::min(i, 8)));
                    const ContextoDialogoEditor dialogo = _d;
                    // Both captures are copies: `d` refers to an element of `vistos`, which is
                    // gone when this method returns, long before the click.
                    connect(fila, &QAbstractButton::clicked, fila, [dialogo, d] { dialogo.cerrar(d); });
                    l->addWidget(fila);
                }
                // Takes up the spare height so that a few rows stay at the top at their own size.
                l->addStretch();
            }
        }
        ponerEnArea(_area, contenido);
    }

    ContextoDialogoEditor _d;
    std::optional<QString> _cloud;
    QLineEdit* _buscar = nullptr;
    QScrollArea* _area = nullptr;
    // Empty until `esperar` receives the result.
    std::optional<ListaDiagramasDeEnlaces> _lista;
};

} // namespace ElegirDiagramaOrigenInterno

QList<DiagramaDeEnlace> ElegirDiagramaOrigen::filtrar(const QList<DiagramaDeEnlace>& lista,
                                                      const QString& consulta)
{
    // Trimming comes first, so a query of only spaces counts as empty and returns the whole list.
    const QString q = BusquedaEditor::_normalizar(consulta.trimmed());
    if (q.isEmpty())
        return lista;
    // Either field is enough and the match can fall anywhere in it; appending in turn keeps the
    // received order.
    QList<DiagramaDeEnlace> r;
    for (const DiagramaDeEnlace& d : lista)
        if (BusquedaEditor::_normalizar(d.instalacion).contains(q) ||
            BusquedaEditor::_normalizar(d.titulo).contains(q))
            r.append(d);
    return r;
}

QString ElegirDiagramaOrigen::subtitulo(const DiagramaDeEnlace& d, const std::optional<QString>& cloud)
{
    QStringList partes;
    if (!d.instalacion.isEmpty())
        partes << d.instalacion;
    // Both values must be present: comparing the optionals directly would also match when neither
    // has one. With installation "Norte" and equal values the result is "Norte · esta
    // instalación".
    if (d.cloud && cloud && *d.cloud == *cloud)
        partes << u"esta instalación"_s;
    return partes.join(u" · "_s);
}

namespace ElegirDiagramaOrigenInterno {

// El contenido del diálogo (fuera de la corrutina): la tarea pasa al diálogo cuando se construye, antes de
// la primera espera.
ConstructorDialogoEditor constructor(std::optional<QString> cloud, QCoro::Task<ListaDiagramasDeEnlaces> lista)
{
    // A task can be moved but not copied. The shared pointer keeps the lambda copyable and lets
    // its const call operator still move the task out.
    auto pendiente = std::make_shared<std::optional<QCoro::Task<ListaDiagramasDeEnlaces>>>(std::move(lista));
    return [cloud = std::move(cloud), pendiente](ContextoDialogoEditor d) -> QWidget* {
        auto* dialogo = new DialogoDiagramas(d, cloud);
        // Only the first call finds the task; resetting it keeps a later call from awaiting one
        // already moved away.
        if (*pendiente) {
            dialogo->esperar(std::move(**pendiente));
            pendiente->reset();
        }
        return dialogo;
    };
}

} // namespace ElegirDiagramaOrigenInterno

QCoro::Task<std::optional<DiagramaDeEnlace>> elegirDiagramaOrigen(QWidget* contexto,
                                                                  std::optional<QString> cloud,
                                                                  QCoro::Task<ListaDiagramasDeEnlaces> lista)
{
    // A dialog closed without a value comes through as an empty optional.
    co_return co_await mostrarDialogoEditor<DiagramaDeEnlace>(
        contexto, ElegirDiagramaOrigenInterno::constructor(std::move(cloud), std::move(lista)));
}
