/*
 * Builds the common page of a tab, a title bar above a padded body, and turns requests from the
 * shortcut bus into counters, virtual hooks and one signal. `escuchar` creates a subscription
 * under the current key; when a request arrives its action runs `atender`, which counts it, calls
 * the hook of the derived page and then emits. `setClave` keeps existing subscriptions in step
 * with the key. The bar and the bottom margin can change later without rebuilding the body.
 */
#include "PantallaPestana.h"

#include "Kit/Marco/BrandAppBar.h"
#include "Kit/Marco/SuscripcionAtajos.h"
#include "Kit/Tokens.h"
#include "Main/Notificaciones/CampanaNotificaciones.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PantallaPestana::PantallaPestana(QString etiqueta, QWidget* padre)
    : QWidget(padre), _etiqueta(std::move(etiqueta)), _clave(_etiqueta)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    BrandAppBar::Opciones barra;
    barra.titulo = _etiqueta;
    barra.campana = new CampanaNotificaciones;
    barra.campana->setObjectName(u"campanaNotificaciones"_s);
    _barra = new BrandAppBar(std::move(barra), this);
    columna->addWidget(_barra);
    _cuerpo = new QVBoxLayout;
    _cuerpo->setContentsMargins(16, 16, 16, 16);
    _cuerpo->addStretch(1);
    columna->addLayout(_cuerpo, 1);
}

void PantallaPestana::setBarra(BrandAppBar::Opciones opciones)
{
    if (!opciones.mostrarAtras && !opciones.campana) {
        opciones.campana = new CampanaNotificaciones;
        opciones.campana->setObjectName(u"campanaNotificaciones"_s);
    }
    auto* nueva = new BrandAppBar(std::move(opciones), this);
    // The cast holds because the constructor installs a QVBoxLayout as the layout of the page.
    auto* columna = static_cast<QVBoxLayout*>(layout());
    // El elemento de la barra vieja que devuelve el cambio es nuestro.
    delete columna->replaceWidget(_barra, nueva);
    _barra->hide();
    // Deleted from the event loop, so a change of bar requested by the old bar itself can still
    // return into it.
    _barra->deleteLater();
    _barra = nueva;
}

void PantallaPestana::setInferiorCubierto(int alto)
{
    // Solo cambia el margen de abajo: los demás son los que la página eligió para su cuerpo.
    alto = qMax(0, alto);
    QMargins margenes = _cuerpo->contentsMargins();
    // Takes off the previous cover before adding the new one, so repeated calls don't pile up:
    // with a margin of 16, covering 80 gives 96, and going back to 0 gives 96 - 80 + 0 = 16.
    margenes.setBottom(margenes.bottom() - _inferiorCubierto + alto);
    _inferiorCubierto = alto;
    _cuerpo->setContentsMargins(margenes);
}

void PantallaPestana::setClave(QString clave)
{
    _clave = std::move(clave);
    // Subscriptions are direct children of the page, as `escuchar` creates them; those made later
    // take `_clave` on creation.
    for (auto* suscripcion : findChildren<SuscripcionAtajos*>(Qt::FindDirectChildrenOnly))
        suscripcion->setClave(_clave);
}

void PantallaPestana::escuchar(bool buscar, bool refrescar, bool volverRaiz)
{
    auto accion = [this](bool si, Atajo atajo) -> SuscripcionAtajos::Accion {
        if (!si)
            return {};
        return [this, atajo] { atender(atajo); };
    };
    new SuscripcionAtajos(_clave, this, accion(buscar, Atajo::Buscar), accion(refrescar, Atajo::Refrescar),
                          accion(volverRaiz, Atajo::VolverRaiz));
}

void PantallaPestana::atender(Atajo atajo)
{
    switch (atajo) {
    case Atajo::Buscar:
        // The counter goes up before the hook and the signal, so both already see this request in
        // `atendidas`.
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
    case Atajo::Buscar:
        return _buscar;
    case Atajo::Refrescar:
        return _refrescar;
    case Atajo::VolverRaiz:
        return _volverRaiz;
    case Atajo::Ninguno:
        break;
    }
    return 0;
}

void PantallaPestana::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(Tokens::fondoPagina));
}
