/*
 * Holds the picture of an account and paints it in a circle, falling back to a letter. The
 * constructor queues `cargar`, which waits for the image cache, stores a reduced copy and emits
 * `cambiado`; `pintar` uses whatever is stored at that moment. After a failed load the letter
 * stays and no signal is sent.
 */
#include "AvatarCuenta.h"

#include "Kit/Tokens.h"
#include "Main/Arranque/TokensLogin.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Medios/CacheMedios.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace AvatarCuentaInterno {

constexpr int limiteTransferenciaMs = 20000;

} // namespace AvatarCuentaInterno

AvatarCuenta::AvatarCuenta(std::optional<QString> imagen, QString letra, QObject* padre)
    : QObject(padre), _letra(std::move(letra))
{
    // La carga empieza en el bucle de eventos: el aviso llega siempre después de construirse.
    if (imagen && !imagen->isEmpty())
        QMetaObject::invokeMethod(
            this, [this, url = *imagen] { cargar(url); }, Qt::QueuedConnection);
}

// Reanuda en el hilo de la interfaz al llegar la respuesta; comprueba que el avatar siga vivo.
QCoro::Task<> AvatarCuenta::cargar(QString url)
{
    // The avatar may be destroyed during the wait, so `vivo` is tested before any member is
    // touched. `url` is taken by value because the coroutine outlives the caller's string.
    QPointer<AvatarCuenta> vivo(this);
    const auto foto =
        co_await CacheMedios::instancia().obtenerImagen(url, AvatarCuentaInterno::limiteTransferenciaMs);
    if (!vivo || !foto || foto->isNull() || foto->width() <= 0)
        co_return;
    // A 200x100 photo becomes 68x34; the minimum of 1 keeps a very wide one from getting height 0.
    _foto = foto->scaled(anchoDecodificado, std::max(1, foto->height() * anchoDecodificado / foto->width()),
                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    emit cambiado();
}

void AvatarCuenta::_iniciales(QPainter& pintor, const QRectF& circulo) const
{
    pintor.setFont(Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), 13, QFont::Bold));
    pintor.setPen(QColor::fromRgba(Tokens::rojoMarca));
    pintor.drawText(circulo, Qt::AlignCenter, _letra);
}

void AvatarCuenta::pintar(QPainter& pintor, const QRectF& circulo) const
{
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    // Sombra suave.
    pintor.setPen(Qt::NoPen);
    // Three discs, grown by 2.4, 1.6 and 0.8 px and lowered by 1 px, overlap towards the centre.
    for (int i = 3; i >= 1; --i) {
        pintor.setBrush(QColor::fromRgba(TokensLogin::sombraAvatar));
        pintor.drawEllipse(circulo.adjusted(-i * 0.8, -i * 0.8 + 1, i * 0.8, i * 0.8 + 1));
    }
    pintor.setBrush(QColor::fromRgba(Tokens::blanco));
    pintor.drawEllipse(circulo);
    // The inset leaves 1.5 px of white as the ring: a 34 px circle has a 31 px interior.
    const QRectF interior = circulo.adjusted(1.5, 1.5, -1.5, -1.5);
    pintor.setBrush(Tokens::conAlfa(Tokens::rojoMarca, 0.12));
    pintor.drawEllipse(interior);
    if (!_foto.isNull()) {
        QPainterPath recorte;
        recorte.addEllipse(interior);
        // Intersecting keeps any clip the caller has already set.
        pintor.setClipPath(recorte, Qt::IntersectClip);
        // La foto cubre el círculo (recortada por el lado largo).
        const QSizeF tam = QSizeF(_foto.size()).scaled(interior.size(), Qt::KeepAspectRatioByExpanding);
        QRectF destino(QPointF(), tam);
        destino.moveCenter(interior.center());
        pintor.setRenderHint(QPainter::SmoothPixmapTransform);
        pintor.drawImage(destino, _foto);
    } else {
        _iniciales(pintor, interior);
    }
    pintor.restore();
}
