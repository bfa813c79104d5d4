#include "CapturaApp.h"

#include "Plataforma/Sistema/DialogoArchivos.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace CapturaAppInterno {

constexpr int escalaCaptura = 4;

std::function<QWidget*()>& limite()
{
    static std::function<QWidget*()> f;
    return f;
}

std::function<std::optional<QString>(const QString&)>& preguntar()
{
    static std::function<std::optional<QString>(const QString&)> f;
    return f;
}

std::optional<QString> dialogoSistema(QWidget* padre, const QString& sugerido)
{
    const QString ruta =
        DialogoArchivos::guardar(padre, QString(), sugerido, u"Imagen SVG (*.svg);;Imagen PNG (*.png)"_s,
                                 DialogoArchivos::Clase::Documento);
    if (ruta.isEmpty())
        return std::nullopt;
    return ruta;
}

Resultado<bool, QString> escribir(const QString& ruta, const QByteArray& datos)
{
    QSaveFile fichero(ruta);
    if (!fichero.open(QIODevice::WriteOnly))
        return Resultado<bool, QString>::fallo(fichero.errorString());
    if (fichero.write(datos) != datos.size() || !fichero.commit())
        return Resultado<bool, QString>::fallo(fichero.errorString());
    return Resultado<bool, QString>::exito(true);
}

} // namespace CapturaAppInterno

void CapturaApp::setLimite(std::function<QWidget*()> limite)
{
    CapturaAppInterno::limite() = std::move(limite);
}

void CapturaApp::setPreguntarDestino(std::function<std::optional<QString>(const QString&)> preguntar)
{
    CapturaAppInterno::preguntar() = std::move(preguntar);
}

QString CapturaApp::nombreSugerido(const QDateTime& hora)
{
    // El año con todas sus cifras y sin relleno; lo demás con dos.
    return u"Captura Velmora "_s + QString::number(hora.date().year()) + hora.toString(u"-MM-dd HH.mm.ss"_s) +
           u".svg"_s;
}

QByteArray CapturaApp::documentoSvg(const QByteArray& png, QSize tamano)
{
    const QString ancho = QString::number(tamano.width(), 'f', 1);
    const QString alto = QString::number(tamano.height(), 'f', 1);
    return (u"<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\""_s +
            ancho + u"\" height=\""_s + alto + u"\" viewBox=\"0 0 "_s + ancho + u" "_s + alto +
            u"\"><image width=\""_s + ancho + u"\" height=\""_s + alto +
            u"\" preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64,"_s)
               .toUtf8() +
           png.toBase64() + "\"/></svg>";
}

QCoro::Task<Resultado<std::optional<QString>, QString>> capturarAppEnArchivo()
{
    using R = Resultado<std::optional<QString>, QString>;
    QWidget* raiz = CapturaAppInterno::limite() ? CapturaAppInterno::limite()() : nullptr;
    if (!raiz)
        co_return R::fallo(u"No se encuentra la app a capturar"_s);
    // Cuatro píxeles de imagen por píxel lógico, sea cual sea la densidad de la pantalla. La imagen se
    // suelta en cuanto está codificada.
    const QSize tamano = raiz->size();
    QByteArray png;
    {
        QImage imagen(tamano * CapturaAppInterno::escalaCaptura, QImage::Format_ARGB32_Premultiplied);
        if (!imagen.isNull()) {
            imagen.setDevicePixelRatio(CapturaAppInterno::escalaCaptura);
            imagen.fill(Qt::transparent);
            {
                QPainter p(&imagen);
                raiz->render(&p, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
            }
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            imagen.save(&buffer, "PNG");
        }
    }
    if (png.isEmpty())
        co_return R::fallo(u"No se pudo codificar la imagen"_s);
    const QString sugerido = CapturaApp::nombreSugerido(Reloj::actual().ahora().toLocalTime());
    const auto ruta = CapturaAppInterno::preguntar() ? CapturaAppInterno::preguntar()(sugerido)
                                                     : CapturaAppInterno::dialogoSistema(raiz, sugerido);
    if (!ruta)
        co_return R::exito(std::nullopt);
    QString destino = *ruta;
    QByteArray datos = png;
    if (!destino.endsWith(u".png"_s, Qt::CaseInsensitive)) {
        if (!destino.endsWith(u".svg"_s, Qt::CaseInsensitive))
            destino += u".svg"_s;
        datos = CapturaApp::documentoSvg(png, tamano);
    }
    const auto escrito = CapturaAppInterno::escribir(destino, datos);
    if (!escrito)
        co_return R::fallo(escrito.error());
    co_return R::exito(destino);
}
