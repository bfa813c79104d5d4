#pragma once

#include "app_export.h"

#include "Editor/Sesion/SesionEdicionDiagrama.h"
#include "Kit/Pintores/IconoMaterial.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QRgb>
#include <QString>

#include <functional>
#include <optional>

// Lo que enseña el estado del borrador: la primera fila de la tabla que casa con el estado.
struct FilaEstadoGuardado
{
    IconoMaterial icono;
    QString texto;
    QRgb color = 0;
    QString consejo;
    // Pulsarlo reintenta el borrador (solo tras un fallo).
    bool reintenta = false;
    bool operator==(const FilaEstadoGuardado&) const = default;
};

// "Publicado", "Guardando…", "Borrador · HH:mm" (o "Borrador") o "Borrador sin guardar".
APP_EXPORT FilaEstadoGuardado filaEstadoGuardado(SesionEdicionDiagrama::EstadoBorrador estado,
                                                 bool cambiosSinPublicar,
                                                 const std::optional<QDateTime>& hora);

// `_EstadoGuardado`: icono de 16, 5 y el texto de 12 en un color, con su consejo; un cambio de texto funde
// lo de antes con lo nuevo en 200 ms. Tras un fallo, pulsarlo reintenta.
class APP_EXPORT EstadoGuardado final : public QAbstractButton
{
    Q_OBJECT
public:
    explicit EstadoGuardado(std::function<void()> reintentar, QWidget* padre = nullptr);

    void fijar(const FilaEstadoGuardado& fila);
    const FilaEstadoGuardado& fila() const { return _fila; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    FilaEstadoGuardado _fila;
    std::function<void()> _reintentar;
};
