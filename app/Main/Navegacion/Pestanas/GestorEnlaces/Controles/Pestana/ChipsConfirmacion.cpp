/*
 * Builds the small chip that tells how the write of a parameter is going, and keeps its animation
 * going when the tab is rebuilt. Each call makes new widgets, so what must outlast them is kept by
 * parameter: the last phase shown with its animation, and the set of parameters whose gap opened
 * with the current phase. The phase in the record chooses colours, glyph and close button;
 * comparing it with the stored one decides whether the entry starts again or just continues on the
 * new widgets.
 */
#include "ChipsConfirmacion.h"

#include "PiezasControlesTab.h"

#include "Vivo/Controles/ComponentesControles.h"
#include "Vivo/Controles/DialogosEscritura.h"
#include "Vivo/Controles/InformeEscritura.h"
#include "Vivo/Controles/ValidacionControl.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Vivo/Controles/TokensControles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

QString ChipsConfirmacion::textoDe(const ConfirmacionEscritura& registro, const ParametroControl& parametro,
                                   const QString& prefijo)
{
    return textoConfirmacion(registro, parametro, prefijo);
}

QWidget* ChipsConfirmacion::construir(const ConfirmacionEscritura* registro, const ClaveParametro& clave,
                                      const ParametroControl& parametro, const QString& prefijo,
                                      std::function<void()> alDescartar, QWidget* padre)
{
    using namespace PiezasControlesTab;
    if (!registro) {
        // Sin chip: el siguiente que aparezca entra animado.
        if (auto it = _anim.find(clave); it != _anim.end())
            it->first = -1;
        return nullptr;
    }
    // These defaults are the look of the pending phase, which changes nothing in the switch. Its
    // icon stays empty because a spinner is placed instead.
    QRgb color = TokensControles::gris;
    QRgb fondo = TokensControles::fondoPendiente;
    bool cerrar = false;
    IconoMaterial icono{};
    switch (registro->fase) {
    case FaseConfirmacion::pendiente:
        break;
    case FaseConfirmacion::confirmada:
        color = TokensControles::verde;
        fondo = Tokens::conAlfa(TokensControles::verde, 0.10).rgba();
        icono = Iconos::check;
        break;
    case FaseConfirmacion::noAplicada:
        color = TokensControles::ambarTexto;
        fondo = TokensControles::ambarFondo;
        icono = DialogosEscritura::iconoAviso;
        cerrar = true;
        break;
    case FaseConfirmacion::sinConfirmar:
        color = TokensControles::ambarTexto;
        fondo = TokensControles::ambarFondo;
        icono = DialogosEscritura::iconoInfo;
        cerrar = true;
        break;
    }
    const QString t = textoDe(*registro, parametro, prefijo);
    const QString id = idDe(clave.controlUuid, clave.parametroId);
    auto* envoltura = new QWidget(padre);
    envoltura->setObjectName(u"confirmacion_"_s + id);
    auto* exterior = new QHBoxLayout(envoltura);
    exterior->setContentsMargins(0, 6, 0, 0);
    auto* chip = new QWidget(envoltura);
    chip->setObjectName(u"chip_"_s + id);
    chip->setProperty("fase", static_cast<int>(registro->fase));
    chip->setAttribute(Qt::WA_StyledBackground);
    // The rule names the chip by its object name, so the background and rounded corners do not
    // spread to its children.
    chip->setStyleSheet(u"#"_s + chip->objectName() + u" { background: "_s + Tokens::css(fondo) +
                        u"; border-radius: 9px; }"_s);
    auto* fila = new QHBoxLayout(chip);
    fila->setContentsMargins(8, 4, cerrar ? 4 : 10, 4);
    fila->setSpacing(6);
    if (registro->fase == FaseConfirmacion::pendiente)
        fila->addWidget(new Girador(12, TokensControles::gris, chip));
    else
        fila->addWidget(glifo(icono, 14, color, chip));
    auto* l = texto(t, Tokens::fuente(11.5, 600), color, chip);
    l->setObjectName(u"textoChip"_s);
    fila->addWidget(l, 1);
    if (cerrar) {
        auto* x = new QPushButton(QString(QChar(Iconos::cerrar.codigo())), chip);
        x->setObjectName(u"cerrarChip"_s);
        x->setFont(IconoMaterial::fuente(14));
        x->setFixedSize(20, 20);
        x->setCursor(Qt::PointingHandCursor);
        x->setStyleSheet(u"QPushButton { color: "_s + Tokens::css(color) +
                         u"; background: transparent; border: none; }"_s);
        connect(x, &QPushButton::clicked, this, [alDescartar = std::move(alDescartar)] {
            if (alDescartar)
                alDescartar();
        });
        fila->addWidget(x);
    }
    exterior->addWidget(chip);
    exterior->addStretch(1);

    // Una fase nueva entra fundiéndose y bajando desde un cuarto de su alto (240 ms, salida cúbica).
    auto& [fase, anim] = _anim[clave];
    // A new entry in the hash has phase 0 and no animation. Setting -1 keeps that 0 from passing
    // for a phase already shown.
    if (!anim) {
        anim = new Animacion(duracionChip, this);
        anim->setCurva(Curva::salidaCubica());
        fase = -1;
    }
    // Going from nothing to pendiente finds -1, so the gap opens and the chip enters; going on to
    // confirmada only makes the chip enter. A rebuild within the same phase restarts nothing.
    if (fase != static_cast<int>(registro->fase)) {
        // El hueco crece con el primer chip; entre fases su alto apenas cambia.
        if (fase == -1)
            _nacientes.insert(clave);
        else
            _nacientes.remove(clave);
        fase = static_cast<int>(registro->fase);
        arrancarDesdeCero(anim);
    }
    // Repeated on every build, because the new wrapper has to be attached to the animation already
    // under way.
    if (_nacientes.contains(clave))
        crecerDesdeArriba(envoltura, anim);
    if (anim->valor() < 1) {
        auto* efecto = new EfectoShell(chip);
        chip->setGraphicsEffect(efecto);
        const auto colocar = [chip, efecto, a = QPointer<Animacion>(anim)] {
            if (!a)
                return;
            const double v = std::clamp(a->valorCurvado(), 0.0, 1.0);
            if (v >= 1) {
                // Qt deletes an effect when it is removed, and this one is the context of the
                // connection below, so the calls end here.
                chip->setGraphicsEffect(nullptr);
                return;
            }
            efecto->setOpacidad(v);
            // With a curved value of 0.5, a chip 28 px high is drawn 3.5 px above its place.
            efecto->setDesplazamiento(QPointF(0, -(1 - v) * chip->height() / 4.0));
        };
        colocar();
        // With the effect as context, destroying the chip also cuts the connection, so the raw
        // pointers in the lambda are not used afterwards.
        connect(anim, &Animacion::cambiado, efecto, colocar);
    }
    return envoltura;
}
