#include "PantallaPestana.h"

#include "Main/EstiloShell.h"
#include "Main/SuscripcionAtajos.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace PantallaPestanaInterno {

// Barra de título de marca de 56 px con el título a la izquierda.
class BarraTitulo : public QWidget
{
public:
    BarraTitulo(const QString& titulo, QWidget* padre) : QWidget(padre), _titulo(titulo) { setFixedHeight(56); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        using namespace EstiloShell;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fondo(0, 0, width(), height());
        fondo.setColorAt(0, QColor::fromRgba(rojoMarcaClaro));
        fondo.setColorAt(1, QColor::fromRgba(rojoMarca));
        p.fillRect(rect(), fondo);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 13));
        p.drawEllipse(QRectF(width() + 30 - 120, -40, 120, 120));
        p.setBrush(QColor(255, 255, 255, 14));
        p.drawEllipse(QRectF(width() - 60 - 54, -20, 54, 54));
        p.setPen(Qt::white);
        p.setFont(fuente(20, 600, 0.1));
        p.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter, _titulo);
    }

private:
    QString _titulo;
};

} // namespace PantallaPestanaInterno

PantallaPestana::PantallaPestana(QString etiqueta, QWidget* padre)
    : QWidget(padre)
    , _etiqueta(std::move(etiqueta))
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    _barra = new PantallaPestanaInterno::BarraTitulo(_etiqueta, this);
    columna->addWidget(_barra);
    _cuerpo = new QVBoxLayout;
    _cuerpo->setContentsMargins(16, 16, 16, 16);
    _cuerpo->addStretch(1);
    columna->addLayout(_cuerpo, 1);
}

void PantallaPestana::escuchar(bool buscar, bool refrescar, bool volverRaiz)
{
    auto accion = [this](bool si, Atajo atajo) -> SuscripcionAtajos::Accion {
        if (!si)
            return {};
        return [this, atajo] { atender(atajo); };
    };
    new SuscripcionAtajos(_etiqueta, this, accion(buscar, Atajo::Buscar), accion(refrescar, Atajo::Refrescar),
                          accion(volverRaiz, Atajo::VolverRaiz));
}

void PantallaPestana::atender(Atajo atajo)
{
    switch (atajo) {
    case Atajo::Buscar:
        ++_buscar;
        alBuscar();
        break;
    case Atajo::Refrescar:
        ++_refrescar;
        alRefrescar();
        break;
    case Atajo::VolverRaiz:
        ++_volverRaiz;
        alVolverRaiz();
        break;
    case Atajo::Ninguno:
        return;
    }
    emit atajoAtendido(atajo);
}

int PantallaPestana::atendidas(Atajo atajo) const
{
    switch (atajo) {
    case Atajo::Buscar: return _buscar;
    case Atajo::Refrescar: return _refrescar;
    case Atajo::VolverRaiz: return _volverRaiz;
    case Atajo::Ninguno: break;
    }
    return 0;
}

void PantallaPestana::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(EstiloShell::fondoPagina));
}
