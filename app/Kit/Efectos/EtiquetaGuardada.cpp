#include "EtiquetaGuardada.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

EtiquetaGuardada::EtiquetaGuardada(QWidget* padre) : QLabel(padre) {}

EtiquetaGuardada::EtiquetaGuardada(const QString& texto, QWidget* padre) : QLabel(texto, padre) {}

EtiquetaGuardada::~EtiquetaGuardada() = default;

EtiquetaGuardada::Clave EtiquetaGuardada::claveActual() const
{
    Clave k;
    k.texto = text();
    k.imagen = pixmap().cacheKey();
    k.fuente = font();
    k.tamano = size();
    k.escala = devicePixelRatioF();
    k.paleta = palette().cacheKey();
    k.grupoColor = int(palette().currentColorGroup());
    k.alineacion = int(alignment());
    k.ajuste = wordWrap();
    k.formato = int(textFormat());
    k.margen = margin();
    k.sangria = indent();
    return k;
}

void EtiquetaGuardada::changeEvent(QEvent* evento)
{
    // Un estilo o un estado nuevos (lo que la clave no recoge) también se trazan de nuevo.
    if (evento->type() == QEvent::StyleChange || evento->type() == QEvent::EnabledChange ||
        evento->type() == QEvent::LayoutDirectionChange)
        _imagen = QPixmap();
    QLabel::changeEvent(evento);
}

// Pinta en la imagen lo que QLabel pinta con las propiedades de esta, por medio de la gemela (una etiqueta
// no puede pintarse a sí misma en otro lienzo mientras atiende su propio pintado).
void EtiquetaGuardada::trazar(const Clave& k)
{
    if (!_gemela) {
        _gemela = std::make_unique<QLabel>();
        _gemela->setAttribute(Qt::WA_DontShowOnScreen);
    }
    QLabel& g = *_gemela;
    // La paleta del grupo de colores en que está esta (la gemela nunca es la ventana activa).
    const QPalette propia = palette();
    QPalette paleta;
    for (int rol = 0; rol < QPalette::NColorRoles; ++rol)
        paleta.setBrush(QPalette::All, QPalette::ColorRole(rol),
                        propia.brush(propia.currentColorGroup(), QPalette::ColorRole(rol)));
    g.setPalette(paleta);
    g.setFont(k.fuente);
    g.setLayoutDirection(layoutDirection());
    g.setFrameStyle(frameStyle());
    g.setLineWidth(lineWidth());
    g.setMidLineWidth(midLineWidth());
    g.setContentsMargins(contentsMargins());
    g.setTextFormat(textFormat());
    g.setAlignment(alignment());
    g.setWordWrap(k.ajuste);
    g.setMargin(k.margen);
    g.setIndent(k.sangria);
    g.setScaledContents(hasScaledContents());
    if (!pixmap().isNull())
        g.setPixmap(pixmap());
    else
        g.setText(k.texto);
    g.resize(k.tamano);
    const QSize tam = (QSizeF(k.tamano) * k.escala).toSize();
    _imagen = QPixmap(tam);
    _imagen.setDevicePixelRatio(k.escala);
    _imagen.fill(Qt::transparent);
    g.render(&_imagen, QPoint(), QRegion(), QWidget::RenderFlags());
    _clave = k;
    ++_trazados;
}

void EtiquetaGuardada::paintEvent(QPaintEvent* evento)
{
    const Clave k = claveActual();
    if ((QSizeF(k.tamano) * k.escala).toSize().isEmpty())
        return;
    if (_imagen.isNull() || !(k == _clave))
        trazar(k);
    const QRect r = evento->rect().intersected(rect());
    if (r.isEmpty())
        return;
    const qreal dpr = k.escala;
    QPainter p(this);
    p.drawPixmap(QRectF(r), _imagen, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
}
