/*
 * Offers client names in a list under a text field and puts the chosen one in that field.
 * SugerenciasCliente drives it: presses on the field and its textChanged signal lead to
 * actualizarSugerenciasCliente, which filters the names and then opens, refills or closes the
 * list. SugerenciasClienteDropdown draws the card and builds one row per name, and a row reports
 * its name through the alElegir callback. The list is a child of the window, not of the field, so
 * colocar works out its place from the field's frame. An application-wide event filter is
 * installed on opening and removed on closing.
 */
#include "SugerenciasClienteDropdown.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Planificacion/TokensPlanificacion.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace SugerenciasClienteDropdownInterno {

namespace T = TokensPlanificacion;

// Una fila: el icono de persona en rojo de marca y el nombre cortado con elipsis.
class FilaSugerencia : public QWidget
{
public:
    FilaSugerencia(QString nombre, std::function<void()> alPulsar, bool separador, QWidget* padre)
        : QWidget(padre), _nombre(std::move(nombre)), _alPulsar(std::move(alPulsar)), _separador(separador)
    {
        setFixedHeight(SugerenciasClienteDropdown::altoFila);
        setCursor(Qt::PointingHandCursor);
        // Hover tracking makes Qt repaint the row when the pointer enters or leaves; the
        // underMouse() tint in paintEvent depends on it.
        setAttribute(Qt::WA_Hover);
        // The accessible name doubles as the key that SugerenciasClienteDropdown::fila compares
        // against.
        setAccessibleName(_nombre);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse())
            p.fillRect(rect(), Tokens::conAlfa(T::marca, 0.05));
        IconoMaterial(0xe7fd).pintar(p, QRectF(12, 0, 18, height()), 18, QColor::fromRgba(T::marca));
        QFont f;
        f.setPixelSize(13);
        f.setWeight(QFont::Medium);
        p.setFont(f);
        p.setPen(QColor::fromRgba(T::textoSugerencia));
        // The text starts 10 px after the icon (12 + 18 + 10) and leaves 12 px free on the right,
        // so a 300 px row has 248 px before the name is cut.
        const QRectF texto(40, 0, width() - 52, height());
        p.drawText(texto, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(f).elidedText(_nombre, Qt::ElideRight, texto.width()));
        if (_separador)
            p.fillRect(QRectF(0, height() - 1, width(), 1), QColor::fromRgba(T::separadorSugerencia));
    }
    // The action waits for a left-button release inside the row, so dragging out of it before
    // letting go does nothing.
    void mouseReleaseEvent(QMouseEvent* evento) override
    {
        if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) && _alPulsar)
            _alPulsar();
    }

private:
    QString _nombre;
    std::function<void()> _alPulsar;
    bool _separador;
};

} // namespace SugerenciasClienteDropdownInterno

SugerenciasClienteDropdown::SugerenciasClienteDropdown(int ancho,
                                                       std::function<void(const QString&)> alElegir,
                                                       QWidget* padre)
    : QWidget(padre), _alElegir(std::move(alElegir)), _entrada(new Animacion(340ms, this))
{
    setObjectName(u"sugerenciasCliente"_s);
    auto* columna = new QVBoxLayout(this);
    // Sitio para la sombra (elevación 8).
    columna->setContentsMargins(14, 8, 14, 18);
    _area = new QScrollArea;
    _area->setFrameShape(QFrame::NoFrame);
    _area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The inner widget follows the width of the area, so the rows stretch with it and setAncho
    // only has to size the outer widget.
    _area->setWidgetResizable(true);
    _filas = new QWidget;
    _columna = new QVBoxLayout(_filas);
    _columna->setContentsMargins(0, 0, 0, 0);
    _columna->setSpacing(0);
    _area->setWidget(_filas);
    QPalette pal = _area->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(SugerenciasClienteDropdownInterno::T::blanco));
    _area->setPalette(pal);
    _filas->setPalette(pal);
    _filas->setAutoFillBackground(true);
    columna->addWidget(_area);
    setAncho(ancho);
    connect(_entrada, &Animacion::cambiado, this, [this] { update(); });
    _entrada->adelante();
}

SugerenciasClienteDropdown::~SugerenciasClienteDropdown() = default;

double SugerenciasClienteDropdown::entrada() const
{
    return _entrada->valor();
}

void SugerenciasClienteDropdown::setAncho(int ancho)
{
    // 28 is the sum of the two 14 px side margins: with ancho 300 the widget is 328 px wide and
    // the scroll area gets exactly 300.
    setFixedWidth(ancho + 28);
}

void SugerenciasClienteDropdown::setNombres(QStringList nombres)
{
    _nombres = std::move(nombres);
    reconstruir();
}

// With repeated names the first row wins, and nullptr means that no row has that name. The pointer
// is good only until the next setNombres, which deletes the rows and builds new ones.
QWidget* SugerenciasClienteDropdown::fila(const QString& nombre) const
{
    for (auto* w : _filas->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->accessibleName() == nombre)
            return w;
    return nullptr;
}

void SugerenciasClienteDropdown::reconstruir()
{
    using SugerenciasClienteDropdownInterno::FilaSugerencia;
    while (auto* item = _columna->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (qsizetype i = 0; i < _nombres.size(); ++i) {
        const QString nombre = _nombres[i];
        QPointer<SugerenciasClienteDropdown> vivo(this);
        // The last argument asks for the dividing line under the row: with three names the first
        // two get it and the last does not.
        _columna->addWidget(new FilaSugerencia(
            nombre,
            [vivo, nombre] {
                if (vivo && vivo->_alElegir)
                    vivo->_alElegir(nombre);
            },
            i + 1 < _nombres.size(), _filas));
    }
    // Three names give 120 px; six would need 240, so the area stays at 220 and scrolls. The 26 px
    // added below are the top and bottom margins, 8 + 18, giving 146 and 246 for the whole widget.
    const int alto = qMin<int>(altoMaximo, static_cast<int>(_nombres.size()) * altoFila);
    _area->setFixedHeight(alto);
    setFixedHeight(alto + 26);
}

void SugerenciasClienteDropdown::paintEvent(QPaintEvent*)
{
    namespace T = SugerenciasClienteDropdownInterno::T;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The white card reaches 6 px beyond the scroll area on each side, which keeps the square rows
    // clear of its rounded corners. With the area at (14, 8), the card starts at (8, 2).
    const QRectF tarjeta = QRectF(_area->geometry()).adjusted(-6, -6, 6, 6);
    // Four faint layers, from largest to smallest, add up to a shadow that darkens towards the
    // card. Each reaches further down than up: for i = 4 it grows 2 px at the top and 7 at the
    // bottom, within the margins left by the constructor.
    for (int i = 4; i >= 1; --i) {
        QPainterPath s;
        s.addRoundedRect(tarjeta.adjusted(-i, -i + 2, i, i + 3), 12 + i, 12 + i);
        p.fillPath(s, Tokens::conAlfa(T::negro, 0.25 / 8));
    }
    QPainterPath marco;
    marco.addRoundedRect(tarjeta, 12, 12);
    p.fillPath(marco, QColor::fromRgba(T::blanco));
}

// ── SugerenciasCliente ────────────────────────────────────────────────────────────────────────────────

SugerenciasCliente::SugerenciasCliente(QLineEdit* campo, std::function<QStringList()> nombres, QObject* padre)
    : QObject(padre), _campo(campo), _nombres(std::move(nombres))
{
    campo->installEventFilter(this);
    connect(campo, &QLineEdit::textChanged, this, [this] {
        if (abierta())
            actualizarSugerenciasCliente();
    });
}

// The list belongs to the window, so it would stay on screen after this object is gone if it were
// not closed here.
SugerenciasCliente::~SugerenciasCliente()
{
    cerrarSugerenciasCliente();
}

// For example, "  ANA " becomes "ana" and matches "Ana López" and "Mariana", but not "Ána".
QStringList SugerenciasCliente::filtrarClientes(const QStringList& nombres, const QString& texto)
{
    const QString consulta = texto.trimmed().toLower();
    if (consulta.isEmpty())
        return nombres;
    QStringList casan;
    for (const QString& n : nombres)
        if (n.toLower().contains(consulta))
            casan.append(n);
    return casan;
}

void SugerenciasCliente::actualizarSugerenciasCliente()
{
    if (!_campo)
        return;
    // The names are requested again on each update, so a list that arrives late is picked up at
    // the next press or keystroke. Without a source function the result is empty and the list
    // closes.
    const QStringList nombres = filtrarClientes(_nombres ? _nombres() : QStringList{}, _campo->text());
    if (nombres.isEmpty()) {
        cerrarSugerenciasCliente();
        return;
    }
    if (!_lista) {
        mostrarSugerenciasCliente(nombres);
        return;
    }
    _lista->setNombres(nombres);
    colocar();
}

// Expects a live field and no open list; actualizarSugerenciasCliente checks both before calling.
void SugerenciasCliente::mostrarSugerenciasCliente(const QStringList& nombres)
{
    QWidget* raiz = _campo->window();
    // A field that has not been laid out may still have no width, hence the 300. colocar then
    // replaces this value with the width of the frame.
    const int ancho = _campo->width() > 0 ? _campo->width() : 300;
    // El primer hijo de la ventana es su capa de arriba; la lista va sobre todo lo demás.
    QPointer<SugerenciasCliente> vivo(this);
    _lista = new SugerenciasClienteDropdown(
        ancho,
        [vivo](const QString& nombre) {
            if (vivo)
                vivo->elegir(nombre);
        },
        raiz);
    // Filling the list first gives it its fixed height before it is placed and shown.
    _lista->setNombres(nombres);
    qApp->installEventFilter(this);
    colocar();
    _lista->show();
    _lista->raise();
}

void SugerenciasCliente::cerrarSugerenciasCliente()
{
    if (!_lista)
        return;
    // Undoes the installation made on opening, so the presses of the whole application stop
    // passing through eventFilter.
    qApp->removeEventFilter(this);
    _lista->hide();
    // The widget is destroyed later, from the event loop, but clearing the pointer makes abierta()
    // false at once.
    _lista->deleteLater();
    _lista = nullptr;
}

void SugerenciasCliente::colocar()
{
    if (!_lista || !_campo)
        return;
    // El campo de texto va dentro de su marco: la lista se alinea con el marco entero (el padre del editor).
    QWidget* ancla = _campo->parentWidget() ? _campo->parentWidget() : _campo.data();
    // For a 300 px frame whose lower left corner is at (100, 200), the list moves to (86, 204)
    // with a width of 328, and its rows start at (100, 212), in line with the frame.
    const QPoint abajo = ancla->mapTo(_lista->parentWidget(), QPoint(0, ancla->height()));
    _lista->setAncho(ancla->width() > 0 ? ancla->width() : 300);
    // La tarjeta empieza 14 px a la derecha y 2 abajo de la esquina de la lista (su sombra).
    _lista->move(abajo + QPoint(-14, 6 - 2));
    _lista->setVisible(_campo->isVisible());
}

void SugerenciasCliente::elegir(const QString& nombre)
{
    if (!_campo)
        return;
    _campo->setText(nombre);
    _campo->setCursorPosition(static_cast<int>(nombre.size()));
    cerrarSugerenciasCliente();
}

// While the list is open, an event of the field comes through here twice, first by the application
// filter and then by the field's own, so what each case does has to bear repetition. The result is
// false on both paths: events are observed, not consumed.
bool SugerenciasCliente::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == _campo) {
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
            // La pulsación en el campo abre la lista (o la actualiza).
            actualizarSugerenciasCliente();
            break;
        case QEvent::Hide:
            cerrarSugerenciasCliente();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            colocar();
            break;
        default:
            break;
        }
        return false;
    }
    if (_lista && evento->type() == QEvent::MouseButtonPress) {
        // Una pulsación fuera de la lista y del campo la cierra y sigue su camino.
        auto* w = qobject_cast<QWidget*>(objeto);
        if (w && w != _campo && !_lista->isAncestorOf(w) && w != _lista)
            cerrarSugerenciasCliente();
    }
    return false;
}
