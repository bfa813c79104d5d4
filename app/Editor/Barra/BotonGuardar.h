#pragma once

#include "app_export.h"

#include <QAbstractButton>

#include <chrono>
#include <functional>

class Animacion;
class TickerFotogramas;

// `_BotonGuardar`: relleno del color principal, radio 10 y relleno de 16 × 14. Publicando, desactivado (el
// acento al 50 %) y solo con un girador blanco de 18; si no, el icono de publicar (con borradores) o de
// guardar, 6, "Publicar" o "Guardar" y, con cambios sin publicar, un punto blanco de 7 a 8 del texto que
// crece y mengua en 200 ms. El paso entre el girador y el texto se funde en 200 ms. Sin cambios sigue
// activo.
//
//   ╭─────────────────────────╮
//   │  ⇪  Publicar  •         │  ← el punto, solo con cambios
//   ╰─────────────────────────╯
class APP_EXPORT BotonGuardar final : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds duracionPunto{200};

    explicit BotonGuardar(std::function<void()> guardar, QWidget* padre = nullptr);

    void fijar(bool publicando, bool cambiosSinPublicar, bool borradores);
    bool publicando() const { return _publicando; }
    bool conBorradores() const { return _borradores; }
    // Tamaño del punto, de 0 (sin cambios) a 1.
    double punto() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    std::function<void()> _guardar;
    bool _publicando = false;
    bool _cambios = false;
    bool _borradores = true;
    bool _primera = true;
    Animacion* _punto;
    TickerFotogramas* _ticker;
    double _ms = 0;
};
