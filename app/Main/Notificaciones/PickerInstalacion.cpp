/*
 * Offers a searchable list of installations and hands back the one clicked as the result of a
 * modal dialog. The constructor stacks three pages (loading circle, no results, list) and starts
 * cargar, which waits for the repository and stores what can be offered. Both the end of that read
 * and each change in the search box go through filtrar, which picks the page and rebuilds the
 * rows. A clicked row closes the dialog with its id and name packed in a list, and elegir, waiting
 * on the other side, unpacks them in that same order.
 */
#include "PickerInstalacion.h"

#include "PiezasPreferenciasAvisos.h"
#include "TokensAvisos.h"

#include "Plataforma/Toolkit/Dialogos.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace PickerInstalacionInterno {

using namespace TokensAvisos;

// Una instalación de la lista: el edificio y su nombre; el puntero encima la tiñe.
class FilaInstalacion : public QAbstractButton
{
public:
    // Keeps its own copy of the installation, which visibles and fila read back from the row
    // later.
    FilaInstalacion(const InstalacionSilenciable& instalacion, QWidget* padre = nullptr)
        : QAbstractButton(padre), _instalacion(instalacion)
    {
        setText(instalacion.nombre);
        setAccessibleName(instalacion.nombre);
        setObjectName(u"instalacion-"_s + QString::number(instalacion.id));
        setCursor(Qt::PointingHandCursor);
        // Has Qt repaint the row when the pointer enters or leaves; paintEvent looks at
        // underMouse, so without it the tint could appear or vanish late.
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    const InstalacionSilenciable& instalacion() const { return _instalacion; }
    QSize sizeHint() const override { return {300, 46}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::conAlfa(destacado, 0.06));
            p.drawRoundedRect(QRectF(rect()).adjusted(0, 1, 0, -1), 10, 10);
        }
        Iconos::edificio.pintar(p, QRectF(10, 0, 24, height()), 20, QColor::fromRgba(destacado));
        p.setPen(QColor::fromRgba(textoFuerte));
        p.setFont(Tokens::fuente(14, 500));
        // The text starts at 44 (10 of margin, 24 of icon, 10 of gap) and stops 10 before the
        // right edge: in a row 300 wide it gets 246.
        const QRectF texto(44, 0, width() - 54, height());
        // The elision measures with the painter's font, so setFont has to come before it.
        p.drawText(texto, Qt::AlignVCenter | Qt::AlignLeft,
                   p.fontMetrics().elidedText(text(), Qt::ElideRight, qFloor(texto.width())));
    }

private:
    InstalacionSilenciable _instalacion;
};

QLabel* textoCentrado(const QString& texto)
{
    auto* l = new QLabel(texto);
    l->setFont(Tokens::fuente(13.5, 400));
    l->setStyleSheet(u"color: "_s + Tokens::css(textoGris));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace PickerInstalacionInterno

PickerInstalacion::PickerInstalacion(PreferenciasAvisosRepositorio* repositorio, QString usuarioId,
                                     QList<qint64> silenciadas, QWidget* padre)
    : QWidget(padre), _repositorio(repositorio), _usuarioId(std::move(usuarioId)),
      _silenciadas(std::move(silenciadas))
{
    using namespace PickerInstalacionInterno;
    setObjectName(u"pickerInstalacion"_s);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(20, 20, 20, 12);
    columna->setSpacing(12);
    auto* titulo = new QLabel(u"Silenciar una instalación"_s);
    titulo->setFont(Tokens::fuente(17, 700));
    titulo->setStyleSheet(u"color: "_s + Tokens::css(textoFuerte));
    columna->addWidget(titulo);
    _busqueda = new QLineEdit;
    _busqueda->setObjectName(u"buscarInstalacion"_s);
    _busqueda->setPlaceholderText(u"Buscar…"_s);
    _busqueda->setFont(Tokens::fuente(14, 400));
    _busqueda->setClearButtonEnabled(false);
    _busqueda->setStyleSheet(u"QLineEdit { border: 1px solid "_s + Tokens::css(bordeControl) +
                             u"; border-radius: 10px; padding: 9px 12px; background: "_s +
                             Tokens::css(fondoPreferencias) + u"; color: "_s + Tokens::css(textoFuerte) +
                             u"; } QLineEdit:focus { border-color: "_s + Tokens::css(destacado) + u"; }"_s);
    columna->addWidget(_busqueda);
    auto* cuerpo = new QWidget;
    _cuerpo = new QStackedLayout(cuerpo);
    _cargandoVista = new QWidget;
    auto* c = new QVBoxLayout(_cargandoVista);
    c->addStretch(1);
    c->addWidget(new CirculoCargandoAvisos, 0, Qt::AlignHCenter);
    // One part of stretch above and two below leave the circle at a third of the free height.
    c->addStretch(2);
    _sinResultados = textoCentrado(u"Sin resultados"_s);
    _sinResultados->setObjectName(u"sinResultados"_s);
    _area = new QScrollArea;
    _area->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, so with no horizontal bar a long name is
    // elided instead of scrolled.
    _area->setWidgetResizable(true);
    _area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // La lista sobre el blanco del diálogo, no sobre el gris de la paleta.
    QPalette blanco = _area->palette();
    blanco.setColor(QPalette::Window, QColor::fromRgba(TokensAvisos::blanco));
    blanco.setColor(QPalette::Base, QColor::fromRgba(TokensAvisos::blanco));
    _area->setPalette(blanco);
    _area->viewport()->setPalette(blanco);
    _area->viewport()->setAutoFillBackground(true);
    auto* contenido = new QWidget;
    contenido->setPalette(blanco);
    contenido->setAutoFillBackground(true);
    _lista = new QVBoxLayout(contenido);
    _lista->setContentsMargins(0, 0, 0, 0);
    _lista->setSpacing(0);
    // The stretch at the end keeps a short list against the top; filtrar removes it and adds it
    // again on each pass.
    _lista->addStretch(1);
    _area->setWidget(contenido);
    _cuerpo->addWidget(_cargandoVista);
    _cuerpo->addWidget(_sinResultados);
    _cuerpo->addWidget(_area);
    columna->addWidget(cuerpo, 1);
    connect(_busqueda, &QLineEdit::textChanged, this, &PickerInstalacion::filtrar);
    setFocusProxy(_busqueda);
    // Goes last because the task starts running at once and filtrar needs the pages and the list
    // already built. With a null repository it even finishes here, so cargado is emitted before a
    // caller can connect; cargando() tells that case.
    QCoro::connect(cargar(), this, [] {});
}

void PickerInstalacion::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    _busqueda->setFocus(Qt::OtherFocusReason);
}

void PickerInstalacion::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(TokensAvisos::blanco));
    p.drawRoundedRect(QRectF(rect()), 20, 20);
}

// Reanuda tras las lecturas; solo sigue si el selector vive.
QCoro::Task<> PickerInstalacion::cargar()
{
    // The read may end after the dialog has been closed and the widget destroyed, so no member is
    // touched after the wait until this pointer has been checked.
    QPointer<PickerInstalacion> yo(this);
    if (!_repositorio) {
        _cargando = false;
        filtrar();
        emit cargado();
        co_return;
    }
    auto lectura = co_await _repositorio->silenciables(_usuarioId);
    if (!yo)
        co_return;
    // Has to be lowered before filtrar, which otherwise stays on the loading page.
    _cargando = false;
    // A failed read leaves the offered list empty, and filtrar then shows "Sin resultados" just as
    // it does for a search with no match.
    if (lectura)
        _ofrecidas = PreferenciasAvisosRepositorio::ofrecidas(lectura.valor(), _silenciadas);
    filtrar();
    emit cargado();
}

// Rebuilds every row from _ofrecidas with the text now in the search box, so what was typed while
// loading counts as soon as the read ends.
void PickerInstalacion::filtrar()
{
    using namespace PickerInstalacionInterno;
    if (_cargando) {
        _cuerpo->setCurrentWidget(_cargandoVista);
        return;
    }
    // The rows and their layout items are removed separately: deleting an item from takeAt does
    // not delete its widget. The second loop also takes out the final stretch, which would
    // otherwise pile up with each search.
    for (QWidget* f : std::as_const(_filas))
        f->deleteLater();
    _filas.clear();
    while (_lista->count() > 0)
        delete _lista->takeAt(0);
    const QString busqueda = _busqueda->text();
    for (const InstalacionSilenciable& i : std::as_const(_ofrecidas)) {
        if (!PreferenciasAvisosRepositorio::coincide(i.nombre, busqueda))
            continue;
        auto* fila = new FilaInstalacion(i);
        // Captures the installation by value, so the click does not depend on the loop variable or
        // on the list it came from.
        connect(fila, &QAbstractButton::clicked, this, [this, i] {
            Dialogos::cerrar(this, QVariantList{i.id, i.nombre});
        });
        _filas.append(fila);
        _lista->addWidget(fila);
    }
    _lista->addStretch(1);
    _cuerpo->setCurrentWidget(_filas.isEmpty() ? _sinResultados : static_cast<QWidget*>(_area));
}

// The cast holds because filtrar is the one place that fills _filas, and it puts only
// FilaInstalacion there. The order is that of _ofrecidas.
QList<InstalacionSilenciable> PickerInstalacion::visibles() const
{
    QList<InstalacionSilenciable> lista;
    for (QWidget* f : _filas)
        lista.append(static_cast<PickerInstalacionInterno::FilaInstalacion*>(f)->instalacion());
    return lista;
}

// Null while loading or when the search leaves that installation out. The pointer is good until
// the next filtrar, which discards the rows.
QWidget* PickerInstalacion::fila(qint64 id) const
{
    for (QWidget* f : _filas)
        if (static_cast<PickerInstalacionInterno::FilaInstalacion*>(f)->instalacion().id == id)
            return f;
    return nullptr;
}

QCoro::Task<std::optional<InstalacionSilenciable>>
PickerInstalacion::elegir(QWidget* contexto, PreferenciasAvisosRepositorio* repositorio, QString usuarioId,
                          QList<qint64> silenciadas)
{
    auto* picker = new PickerInstalacion(repositorio, std::move(usuarioId), std::move(silenciadas));
    OpcionesModal opciones;
    opciones.tamano = QSize(440, 560);
    const auto valor = co_await Dialogos::mostrar(contexto, picker, opciones);
    if (!valor)
        co_return std::nullopt;
    const QVariantList par = valor->toList();
    // Anything other than the pair sent by a row counts as no choice; a value that is not a list
    // converts to an empty one and ends here too. The pair {7, "Norte"} gives the installation
    // with id 7 and name "Norte".
    if (par.size() != 2)
        co_return std::nullopt;
    co_return InstalacionSilenciable{par[0].toLongLong(), par[1].toString()};
}
