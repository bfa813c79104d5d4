#include "SelectorLista.h"

#include "Editor/Pantallas/PiezasEleccion.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/CampoEditor.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Dialogos/MarcoDialogoEditor.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace BibliotecaDiagnosticos {

namespace SelectorListaInterno {

// El contenido del elector, fuera de la corrutina.
ConstructorDialogoEditor constructorLista(OpcionesSelectorLista opciones)
{
    return [opciones = std::move(opciones)](ContextoDialogoEditor d) -> QWidget* {
        return new SelectorLista(d, opciones);
    };
}

} // namespace SelectorListaInterno

SelectorLista::SelectorLista(ContextoDialogoEditor d, OpcionesSelectorLista opciones, QWidget* padre)
    : QWidget(padre), _d(d), _opciones(std::move(opciones))
{
    setObjectName(u"selectorLista"_s);
    auto* cuerpo = new QWidget;
    cuerpo->setFixedHeight(440);
    auto* columna = new QVBoxLayout(cuerpo);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(10);
    columna->addWidget(campoBusquedaEleccion(u"Buscar"_s, &_buscar));
    connect(_buscar, &QLineEdit::textChanged, this, [this](const QString& t) {
        _filtro = t.trimmed().toLower();
        _rehacer();
    });
    if (d.widget())
        d.widget()->setFocusProxy(_buscar);
    _area = new QScrollArea;
    _area->setObjectName(u"areaLista"_s);
    _area->setFrameShape(QFrame::NoFrame);
    _area->setWidgetResizable(true);
    _area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    columna->addWidget(_area, 1);
    auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); });
    cancelar->setObjectName(u"cancelarLista"_s);
    auto* marco = new MarcoDialogoEditor({.icono = _opciones.icono,
                                          .titulo = _opciones.titulo,
                                          .subtitulo = _opciones.subtitulo,
                                          .contenido = cuerpo,
                                          .acciones = {cancelar},
                                          .anchoMaximo = 520,
                                          .peligro = false});
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(marco);
    _rehacer();
    _cargar();
}

QCoro::Task<> SelectorLista::_cargar()
{
    QPointer<SelectorLista> yo(this);
    std::optional<QList<QVariant>> lista;
    if (_opciones.cargar) {
        auto lectura = _opciones.cargar();
        lista = co_await std::move(lectura);
    }
    if (!yo)
        co_return;
    yo->_lista = std::move(lista);
    yo->_rehacer();
}

void SelectorLista::_rehacer()
{
    QWidget* contenido = nullptr;
    if (!_lista) {
        contenido = new QWidget;
        auto* l = new QVBoxLayout(contenido);
        l->addStretch();
        l->addWidget(new GiradorEleccion, 0, Qt::AlignHCenter);
        l->addStretch();
    } else if (!*_lista) {
        contenido = new Vacio(IconosBiblioteca::nubeTachada, u"No se pudo leer del cloud."_s);
    } else {
        QList<QVariant> vistos;
        for (const QVariant& v : **_lista)
            if (_filtro.isEmpty() || (_opciones.texto && _opciones.texto(v).toLower().contains(_filtro)))
                vistos.append(v);
        if (_opciones.menor)
            std::stable_sort(vistos.begin(), vistos.end(), _opciones.menor);
        if (vistos.isEmpty()) {
            contenido = new Vacio(IconosBiblioteca::lupaTachada,
                                  (*_lista)->isEmpty() ? _opciones.textoVacio : u"Sin resultados."_s);
        } else {
            contenido = new QWidget;
            auto* l = new QVBoxLayout(contenido);
            l->setContentsMargins(0, 0, 4, 0);
            l->setSpacing(4);
            for (const QVariant& v : vistos) {
                const FilaLista f = _opciones.fila ? _opciones.fila(v) : FilaLista{};
                auto* fila = new FilaEleccion({.icono = f.marcado ? Iconos::checkCirculo : f.icono,
                                               .titulo = f.titulo,
                                               .subtitulo = f.subtitulo,
                                               .punto = std::nullopt,
                                               .iconoAcento = f.marcado,
                                               .cheuron = false});
                fila->setObjectName(u"filaLista"_s);
                const ContextoDialogoEditor d = _d;
                connect(fila, &QAbstractButton::clicked, fila, [d, v] { d.cerrarCon(v); });
                l->addWidget(fila);
            }
            l->addStretch();
        }
    }
    if (QWidget* vieja = _area->takeWidget()) {
        vieja->hide();
        vieja->deleteLater();
    }
    ponerEnArea(_area, contenido);
}

QStringList SelectorLista::titulos() const
{
    QStringList r;
    if (QWidget* w = _area->widget())
        for (auto* f : w->findChildren<FilaEleccion*>(u"filaLista"_s))
            r << f->opciones().titulo;
    return r;
}

QList<QAbstractButton*> SelectorLista::filas() const
{
    QList<QAbstractButton*> r;
    if (QWidget* w = _area->widget())
        for (auto* f : w->findChildren<FilaEleccion*>(u"filaLista"_s))
            r << f;
    return r;
}

QString SelectorLista::aviso() const
{
    QWidget* w = _area->widget();
    const auto* v =
        w ? (qobject_cast<Vacio*>(w) ? qobject_cast<Vacio*>(w) : w->findChild<Vacio*>()) : nullptr;
    return v ? v->texto() : QString();
}

QCoro::Task<std::optional<QVariant>> elegirDeLista(QWidget* contexto, OpcionesSelectorLista opciones)
{
    auto dialogo =
        mostrarDialogoEditorVariante(contexto, SelectorListaInterno::constructorLista(std::move(opciones)));
    auto r = co_await std::move(dialogo);
    co_return r;
}

} // namespace BibliotecaDiagnosticos
