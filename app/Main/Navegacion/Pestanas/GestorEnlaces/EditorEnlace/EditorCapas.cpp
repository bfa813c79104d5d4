/*
 * Draws the layers over the image band and turns mouse input into selecting, moving and resizing
 * them. A press records what was touched, moves pass through ReglasCapas, and a release without
 * movement selects. Geometry, painting, hit testing and the mask share cajaCapa and cajaAsa, so
 * they stay aligned. The owner supplies the band and the layers and hears about changes through
 * two callbacks; it may call ponerBanda and ponerCapas from inside them.
 */
#include "EditorCapas.h"

#include "TokensEditorEnlace.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/CapaEnlace.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

using ReglasCapas::Asa;

EditorCapas::EditorCapas(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("editorCapas"));
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
}

void EditorCapas::ponerCapas(const QList<CapaEnlace>& capas, const QHash<QString, QImage>& imagenes)
{
    _capas = capas;
    _imagenes = imagenes;
    // A selection beyond the new list is dropped without calling alSeleccionar; an index that
    // still exists is kept, even if it now names another layer.
    if (_seleccionada && *_seleccionada >= _capas.size())
        _seleccionada.reset();
    _ponerMascara();
    update();
}

void EditorCapas::_ponerMascara()
{
    QRegion region;
    if (_banda().width() > 0 && _banda().height() > 0) {
        // The mask clips painting as well as the pointer. The extra pixel leaves room for the half
        // of the 2 px selection border that falls outside the box.
        for (int i = 0; i < _capas.size(); ++i)
            region += cajaCapa(i).toAlignedRect().adjusted(-1, -1, 1, 1);
        if (_seleccionada)
            for (const Asa asa : {Asa::esquina, Asa::arriba, Asa::abajo, Asa::izquierda, Asa::derecha})
                region += cajaAsa(asa).toAlignedRect().adjusted(-1, -1, 1, 1);
    }
    // Una región vacía quitaría la máscara: sin nada que coger, el widget se esconde del puntero.
    setAttribute(Qt::WA_TransparentForMouseEvents, region.isEmpty());
    if (!region.isEmpty())
        setMask(region);
}

// The widget is larger than the band by margen on each side; _banda() subtracts it again.
void EditorCapas::ponerBanda(const QRect& banda)
{
    setGeometry(banda.adjusted(-margen, -margen, margen, margen));
    _ponerMascara();
    update();
}

void EditorCapas::seleccionar(std::optional<int> indice)
{
    // An index out of range counts as no selection. The list must therefore already hold a layer
    // before it is selected.
    if (indice && (*indice < 0 || *indice >= _capas.size()))
        indice.reset();
    if (indice == _seleccionada)
        return;
    _seleccionada = indice;
    _ponerMascara();
    update();
    // Called last, with selection and mask up to date, and only on a real change, so a listener
    // that selects the same index again does not loop.
    if (alSeleccionar)
        alSeleccionar(_seleccionada);
}

QRectF EditorCapas::cajaCapa(int indice) const
{
    const QSizeF b = _banda();
    const CapaEnlace& c = _capas.at(indice);
    // Layers are stored as fractions of the band. With a band 400 wide, x = 0.5 and ancho = 0.25
    // give a left edge of 20 + 200 = 220 and a width of 100.
    return {margen + c.x * b.width(), margen + c.y * b.height(), c.ancho * b.width(), c.alto * b.height()};
}

QRectF EditorCapas::cajaAsa(Asa asa) const
{
    if (!_seleccionada)
        return {};
    const QRectF r = cajaCapa(*_seleccionada);
    // Half a strip: its 14 px are split into 7 inside the layer and 7 outside.
    const double m = anchoTira / 2.0;
    switch (asa) {
    case Asa::derecha:
        return {r.right() - m, r.top(), anchoTira, r.height()};
    case Asa::izquierda:
        return {r.left() - m, r.top(), anchoTira, r.height()};
    case Asa::abajo:
        return {r.left(), r.bottom() - m, r.width(), anchoTira};
    case Asa::arriba:
        return {r.left(), r.top() - m, r.width(), anchoTira};
    case Asa::esquina: {
        // Centrada 9 px más allá de la esquina.
        const QPointF centro = r.bottomRight() + QPointF(diametroBola / 2.0, diametroBola / 2.0);
        // The box of the ball starts exactly at the layer's corner and extends 18 px outwards,
        // which fits in the margin of 20 when the layer ends at the edge of the band.
        return {centro.x() - diametroBola / 2.0, centro.y() - diametroBola / 2.0, diametroBola * 1.0,
                diametroBola * 1.0};
    }
    }
    return {};
}

EditorCapas::Toque EditorCapas::_tocado(QPointF punto) const
{
    if (!(_banda().width() > 0) || !(_banda().height() > 0))
        return {};
    // Las asas de la elegida, de la de más arriba (la bola) a la de más abajo; luego las capas, de la
    // última a la primera.
    if (_seleccionada)
        for (const Asa asa : {Asa::esquina, Asa::arriba, Asa::abajo, Asa::izquierda, Asa::derecha})
            if (cajaAsa(asa).contains(punto))
                return {asa, _seleccionada};
    for (int i = static_cast<int>(_capas.size()) - 1; i >= 0; --i)
        if (cajaCapa(i).contains(punto))
            return {std::nullopt, i};
    return {};
}

void EditorCapas::_ponerCursor(const Toque& t)
{
    if (!t.capa) {
        unsetCursor();
        return;
    }
    if (!t.asa) {
        setCursor(Qt::SizeAllCursor);
        return;
    }
    switch (*t.asa) {
    case Asa::derecha:
    case Asa::izquierda:
        setCursor(Qt::SizeHorCursor);
        break;
    case Asa::arriba:
    case Asa::abajo:
        setCursor(Qt::SizeVerCursor);
        break;
    case Asa::esquina:
        setCursor(Qt::SizeFDiagCursor);
        break;
    }
}

// Only records the grab. Selecting waits for the release, because a drag moves a layer without
// selecting it.
void EditorCapas::mousePressEvent(QMouseEvent* evento)
{
    const Toque t = _tocado(evento->position());
    if (evento->button() != Qt::LeftButton || !t.capa) {
        // Fuera de toda capa el toque pasa a lo de debajo (el recortador, el área de la imagen).
        evento->ignore();
        return;
    }
    _arrastre = t;
    _ultimo = evento->position();
    _movido = false;
    evento->accept();
}

void EditorCapas::mouseMoveEvent(QMouseEvent* evento)
{
    // With no button held on a layer, a move only updates the cursor and goes on to the parent.
    if (!_arrastre) {
        _ponerCursor(_tocado(evento->position()));
        evento->ignore();
        return;
    }
    const QPointF delta = evento->position() - _ultimo;
    _ultimo = evento->position();
    // The list can shrink through ponerCapas during a drag, so the grabbed index is checked on
    // each move.
    if (delta.isNull() || !_arrastre->capa || *_arrastre->capa >= _capas.size())
        return;
    _movido = true;
    CapaEnlace& c = _capas[*_arrastre->capa];
    c = _arrastre->asa ? ReglasCapas::redimensionar(c, *_arrastre->asa, delta, _banda())
                       : ReglasCapas::mover(c, delta, _banda());
    // The mask must follow the layer; otherwise its new position would be clipped and would not
    // receive the pointer.
    _ponerMascara();
    update();
    if (alCambiar)
        alCambiar(_capas);
}

void EditorCapas::mouseReleaseEvent(QMouseEvent* evento)
{
    if (!_arrastre) {
        evento->ignore();
        return;
    }
    const Toque t = *_arrastre;
    // Cleared before selecting, so the callback already finds the drag finished.
    _arrastre.reset();
    // Un toque sin arrastre sobre una capa la elige.
    if (!_movido && !t.asa)
        seleccionar(t.capa);
    _ponerCursor(_tocado(evento->position()));
}

void EditorCapas::paintEvent(QPaintEvent*)
{
    if (!(_banda().width() > 0) || !(_banda().height() > 0))
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor acento = QColor::fromRgba(TokensEditorEnlace::acento);
    QColor blanco = QColor::fromRgba(TokensEditorEnlace::sobreOscuro);
    for (int i = 0; i < _capas.size(); ++i) {
        const QRectF r = cajaCapa(i);
        const QImage img = CapasOverlay::construirImagenCapa(_capas[i], _imagenes);
        // A 200x100 image in a 100x100 box is drawn at 200x100, centred, and the clip cuts 50 px
        // from each side.
        if (!img.isNull()) {
            // Cubre la caja, recortada al centro.
            const QSizeF t = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatioByExpanding);
            QRectF destino(QPointF(), t);
            destino.moveCenter(r.center());
            p.save();
            p.setClipRect(r);
            p.drawImage(destino, img);
            p.restore();
        }
        const bool elegida = _seleccionada == i;
        QColor borde = elegida ? acento : blanco;
        if (!elegida)
            borde.setAlphaF(0.75);
        p.setPen(QPen(borde, elegida ? 2 : 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    }
    if (!_seleccionada)
        return;
    // Painted after the layers so that it stays on top, matching _tocado, which tests the ball
    // first.
    const QRectF bola = cajaAsa(Asa::esquina);
    p.setPen(QPen(blanco, 2));
    p.setBrush(acento);
    p.drawEllipse(bola.adjusted(1, 1, -1, -1));
    p.setFont(IconoMaterial::fuente(11));
    p.setPen(blanco);
    p.drawText(bola, Qt::AlignCenter, QString(QChar(0xe5d0)));
}
