#include "Editor/Conversor3D/MarcoPagina3D.h"

#include "Diagrama/Visor3D/PaginasModelo3D.h"
#include "Kit/Efectos/FundidoCruzado.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLayout>
#include <QWidget>

#include <cmath>

using namespace Qt::StringLiterals;

QString MarcoPagina3D::jsonEnScript(const QJsonObject& objeto)
{
    return QString::fromUtf8(QJsonDocument(objeto).toJson(QJsonDocument::Compact))
        .replace(u"</"_s, u"<\\/"_s);
}

QString MarcoPagina3D::pagina(const Partes& p)
{
    const QJsonObject mapa{
        {u"imports"_s, QJsonObject{{u"three"_s, QString(p.three + u"build/three.module.js"_s)},
                                   {u"three/addons/"_s, QString(p.three + u"examples/jsm/"_s)}}}};
    QString registro = jsRegistro3DServidor();
    registro.replace(u"fetch('/log'"_s, u"fetch('log'"_s);
    return u"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>"_s + p.titulo +
           u"</title>\n<script>"_s + registro + u"</script>\n<script>"_s + p.fallos.toString() +
           u"</script>\n<script type=\"importmap\">"_s + jsonEnScript(mapa) +
           u"</script>\n<script>window."_s + p.global + u" = "_s + jsonEnScript(p.valores) +
           u";</script>\n</head><body>\n<script type=\"module\">"_s + p.modulo +
           u"</script>\n</body></html>\n"_s;
}

MarcoDialogoEditor* MarcoPagina3D::cambiarTarjeta(QWidget* dialogo, MarcoDialogoEditor* anterior,
                                                  MarcoDialogoEditor::Opciones opciones, bool fundir)
{
    FundidoCruzado* fundido = nullptr;
    if (anterior && fundir && anterior->isVisible())
        fundido = FundidoCruzado::antesDeCambiar(anterior, std::chrono::milliseconds(220));
    auto* nueva = new MarcoDialogoEditor(std::move(opciones), dialogo);
    if (anterior) {
        delete dialogo->layout()->replaceWidget(anterior, nueva);
        anterior->hide();
        anterior->setParent(nullptr);
        anterior->deleteLater();
    } else {
        dialogo->layout()->addWidget(nueva);
    }
    if (fundido)
        fundido->seguir(nueva);
    return nueva;
}

void MarcoPagina3D::alojarPagina(QWidget* dialogo, QWidget* pagina)
{
    if (!pagina)
        return;
    if (pagina->parentWidget() != dialogo)
        pagina->setParent(dialogo);
    pagina->setAttribute(Qt::WA_TransparentForMouseEvents);
    pagina->setGeometry(0, 0, 2, 2);
    pagina->show();
    pagina->raise();
}

QLabel* MarcoPagina3D::texto(const QString& t, QRgb color, double px, bool negrita, QWidget* padre)
{
    auto* l = new QLabel(t, padre);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPixelSize(int(std::lround(px)));
    f.setBold(negrita);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(p);
    return l;
}
