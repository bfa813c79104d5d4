#include "TextosCortados.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QToolButton>

#include <typeinfo>

using namespace Qt::StringLiterals;

namespace TextosCortados {
namespace {

// Un píxel de holgura: el redondeo de los anchos de las letras.
constexpr int holgura = 1;

QString ruta(const QWidget* w, const QWidget* raiz)
{
    QStringList partes;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        const QString nombre = p->objectName();
        partes.prepend(nombre.isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                        : QString::fromLatin1(p->metaObject()->className()) + u'#' + nombre);
        if (p == raiz)
            break;
    }
    return partes.join(u'/');
}

bool acortadoAProposito(const QString& texto)
{
    return texto.contains(u'…');
}

// Lo que se ve del widget: visible él y sus padres, con tamaño y con algo dentro de su ventana.
bool seVe(const QWidget* w)
{
    if (!w->isVisible() || w->width() <= 0 || w->height() <= 0)
        return false;
    const QWidget* ventana = w->window();
    return QRect(w->mapTo(ventana, QPoint()), w->size()).intersects(ventana->rect());
}

QString sinMnemonico(QString texto)
{
    texto.replace(u"&&"_s, u"\x01"_s);
    texto.remove(u'&');
    texto.replace(u'\x01', u'&');
    return texto;
}

// Ancho que pide el texto de una etiqueta (texto rico: su documento a lo ancho ideal).
int anchoTexto(const QLabel* l)
{
    const QString texto = l->text();
    const bool rico =
        l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(texto));
    if (rico) {
        QTextDocument doc;
        doc.setDefaultFont(l->font());
        doc.setDocumentMargin(0);
        doc.setHtml(texto);
        return qCeil(doc.idealWidth());
    }
    const QFontMetrics fm(l->font());
    int ancho = 0;
    for (const QString& linea : texto.split(u'\n'))
        ancho = std::max(ancho, fm.horizontalAdvance(linea));
    return ancho;
}

void mirarEtiqueta(const QLabel* l, const QWidget* raiz, QStringList& cortados)
{
    const QString texto = l->text();
    if (texto.trimmed().isEmpty() || acortadoAProposito(texto) || !l->pixmap().isNull())
        return;
    const QRect caja = l->contentsRect();
    const int margen = l->margin() * 2 + std::max(0, l->indent());
    const int tiene = caja.width() - margen;
    if (l->wordWrap()) {
        // Partido en líneas: lo que falta es alto. Una palabra más ancha que la caja también se corta.
        const int altoNecesario = l->heightForWidth(l->width());
        if (altoNecesario > l->height() + holgura)
            cortados << u"%1 «%2» (necesita %3 de alto, tiene %4)"_s.arg(ruta(l, raiz), texto)
                            .arg(altoNecesario)
                            .arg(l->height());
        return;
    }
    const int necesita = anchoTexto(l);
    if (necesita > tiene + holgura)
        cortados << u"%1 «%2» (necesita %3, tiene %4)"_s.arg(ruta(l, raiz), texto).arg(necesita).arg(tiene);
}

void mirarBoton(const QAbstractButton* b, const QWidget* raiz, QStringList& cortados)
{
    const QString texto = sinMnemonico(b->text());
    if (texto.trimmed().isEmpty() || acortadoAProposito(texto))
        return;
    const QFontMetrics fm(b->font());
    int necesita = fm.horizontalAdvance(texto);
    const auto* herramienta = qobject_cast<const QToolButton*>(b);
    if (herramienta && herramienta->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return;
    if (!b->icon().isNull()) {
        if (herramienta && herramienta->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
            necesita = std::max(necesita, b->iconSize().width());
        else
            necesita += b->iconSize().width() + 4;
    }
    if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b))
        necesita += b->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b);
    if (necesita > b->width() + holgura)
        cortados
            << u"%1 «%2» (necesita %3, tiene %4)"_s.arg(ruta(b, raiz), texto).arg(necesita).arg(b->width());
}

void mirarCampo(const QLineEdit* e, const QWidget* raiz, QStringList& cortados)
{
    // Lo tecleado se desplaza dentro del campo; lo que no debe cortarse es la pista del campo vacío.
    if (!e->text().isEmpty() || e->placeholderText().isEmpty() || acortadoAProposito(e->placeholderText()))
        return;
    QStyleOptionFrame opcion;
    opcion.initFrom(e);
    opcion.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcion, e) : 0;
    const QRect caja = e->style()->subElementRect(QStyle::SE_LineEditContents, &opcion, e);
    const QMargins m = e->textMargins();
    const int tiene = caja.width() - m.left() - m.right() - 4; // el margen horizontal que deja QLineEdit
    const int necesita = QFontMetrics(e->font()).horizontalAdvance(e->placeholderText());
    if (necesita > tiene + holgura)
        cortados << u"%1 «%2» (necesita %3, tiene %4)"_s.arg(ruta(e, raiz), e->placeholderText())
                        .arg(necesita)
                        .arg(tiene);
}

} // namespace

QStringList buscar(const QWidget* raiz)
{
    QStringList cortados;
    if (!raiz)
        return cortados;
    QList<const QWidget*> widgets{raiz};
    for (QWidget* w : raiz->findChildren<QWidget*>())
        widgets << w;
    for (const QWidget* w : widgets) {
        if (!seVe(w))
            continue;
        // Las clases propias que heredan de una etiqueta o de un botón pintan su texto ellas mismas (y lo
        // acortan con "…" si no cabe): solo se miran las de Qt tal cual, que lo cortan sin más.
        const std::type_info& tipo = typeid(*w);
        if (tipo == typeid(QLabel))
            mirarEtiqueta(static_cast<const QLabel*>(w), raiz, cortados);
        else if (tipo == typeid(QPushButton) || tipo == typeid(QToolButton) || tipo == typeid(QCheckBox) ||
                 tipo == typeid(QRadioButton))
            mirarBoton(static_cast<const QAbstractButton*>(w), raiz, cortados);
        else if (const auto* e = qobject_cast<const QLineEdit*>(w))
            mirarCampo(e, raiz, cortados);
    }
    return cortados;
}

void comprobar(const QWidget* raiz, const QString& paso)
{
    for (const QString& c : buscar(raiz))
        ADD_FAILURE() << "Texto cortado en «" << paso.toStdString() << "»: " << c.toStdString();
}

} // namespace TextosCortados
